/*
 * Keeps a yearly score sheet for each human player's nation. Game events call the Add and Reduce
 * functions, which go from the nation to its slot and from there to the record stamped with the
 * world's current year; without such a record the points are dropped. OpenYear therefore has to
 * run before InitFirstYear, CarryOver or the points of that year. ComputeYearSnapshot derives
 * further values from the nation's state instead of counting events. The victory points also read
 * g_BattleScore, so they have to be given before Init clears that battle.
 */
#include "turn/PlayerSlot.h"

#include <cstdint>

#include "units/transport/CaravanUnit.h"
#include "units/Unit.h"
#include "world/Queries.h"
#include "world/World.h"

void CEvaluationYear::Clear() {
  m_year = kUnusedYear;
  for (u32& v : m_values) v = 0;
}

u32& CEvaluationYear::ValueField(u32 n) {
  if (n >= 1 && n <= kValueCount) return m_values[n - 1];
  m_spare = 0;
  return m_spare;
}

// The pairs do not all run in one direction: category 0 view 0 reads value 1, but category 1 view
// 0 reads value 4 and its view 1 value 3.
u32 CEvaluationYear::CategoryValue(u32 category, u32 view) const {
  // The value numbers of view 0 and view 1 of each category.
  static constexpr u8 kValues[kCategoryCount][2] = {{1, 2}, {4, 3},  {6, 5},
                                                    {8, 7}, {9, 10}, {12, 11}};
  if (category >= kCategoryCount || view > 1) return 0;
  return Value(kValues[category][view]);
}

// m_spare stays out, so a write through a bad value number does not change the world hash.
void CEvaluationYear::Hash(CWorldHash& h) const {
  h.U16(m_year);
  h.Array(m_values);
}

void CPlayerSlot::Reset() {
  m_nation = kFreeNation;
  for (CEvaluationYear& y : m_years) y.Clear();
}

void CPlayerSlot::Hash(CWorldHash& h) const {
  h.U8(m_nation);
  for (const CEvaluationYear& y : m_years) y.Hash(h);
}

// ---- the slot's years ----

CNation* CPlayerSlot::Nation() const { return IsFree() ? nullptr : g_World.Nation(m_nation); }

CEvaluationYear* CPlayerSlot::CurrentYear(u32& index) {
  const u16 year = g_World.Year();
  for (u32 i = 0; i < kYearCount; ++i) {
    if (m_years[i].IsUsed() && m_years[i].Year() == year) {
      index = i;
      return &m_years[i];
    }
  }
  index = kYearCount;
  return nullptr;
}

// Call it once a year: a second call would take another record, which CurrentYear does not reach
// because it stops at the first match.
void CPlayerSlot::OpenYear() {
  for (CEvaluationYear& y : m_years) {
    if (!y.IsUsed()) {
      y.YearField() = g_World.Year();
      return;
    }
  }
  // Moves from the front so that a record is copied down before it is overwritten. The last one
  // then still holds last year's values, hence the Clear.
  for (u32 i = 1; i < kYearCount; ++i) m_years[i - 1] = m_years[i];
  m_years[kYearCount - 1].Clear();
  m_years[kYearCount - 1].YearField() = g_World.Year();
}

void CPlayerSlot::InitFirstYear() {
  CEvaluationYear* year = CurrentYear();
  CNation* nation = Nation();
  if (!year || !nation) return;
  if (const CGeneral* king = nation->King()) {
    CGeneralList relatives;
    relatives.CollectRelatives(king, kPersonQueryInUse | kPersonQueryKindGeneral, nation);
    year->ValueField(12) = static_cast<u32>(king->CountWives() + king->CountSons(true) + king->CountDaughters(true) +
                                            relatives.GetCount());
  }
  u32 items = 0;
  for (u32 i = 0; i < kCultureItemCount; ++i) items += nation->OwnsCultureItem(i) ? 1 : 0;
  year->ValueField(7) = 2 * items;
}

// Index 0 has no record before it. The six values are overwritten, so this belongs before the new
// year's first points; the others start from 0 or come from ComputeYearSnapshot.
void CPlayerSlot::CarryOver() {
  u32 index = 0;
  CEvaluationYear* year = CurrentYear(index);
  if (!year || g_World.YearsElapsedField() == 0 || index == 0) return;
  const CEvaluationYear& before = m_years[index - 1];
  for (u32 n : {1u, 2u, 7u, 10u, 11u, 12u}) year->ValueField(n) = before.Value(n);
}

// ---- points ----

namespace {

// The current-year record of the nation's slot; null when there is none.
CEvaluationYear* RecordOf(const CNation* nation) {
  if (!nation) return nullptr;
  CPlayerSlot* slot = g_World.PlayerSlotOf(nation);
  return slot ? slot->CurrentYear() : nullptr;
}

void Add(const CNation* nation, u32 value, u32 n) {
  if (CEvaluationYear* year = RecordOf(nation)) {
    u32& field = year->ValueField(value);
    // An unsigned sum that wraps is smaller than where it began: 0xFFFFFFFE + 3 comes out as 1, so
    // the field stops at the maximum instead.
    field = field + n < field ? 0xFFFFFFFFu : field + n;
  }
}

void Reduce(CEvaluationYear& year, u32 value, u32 n) {
  u32& field = year.ValueField(value);
  field = field > n ? field - n : 0;
}

// The ability rankings: among the ten best of all persons in politics, battle or wits.
bool IsRanked(const CGeneral* person) { return person && person->IsTopTenInAny(); }

bool IsUnitInUseOf(const CUnit* unit, const CNation* nation) {
  return unit && unit->IsUsed() && unit->Nation() == nation;
}

}  // namespace

void AddBattleScore(CNation* nation) { Add(nation, 2, 1); }

// For an attacker rated 6, with m_days 4 and a player taking part, the days give (6 + 2) / 2 = 4;
// a defender with 2 remaining gives 3, so the war is worth (6 + 3 + 4) / 3 = 4 points.
void AddVictoryScore(CNation* nation, bool playerTookPart) {
  CEvaluationYear* year = RecordOf(nation);
  if (!year) return;
  const CBattleScore& b = g_BattleScore;
  u32 d = b.m_days < 10 ? 10u - b.m_days : 0u;
  if (playerTookPart) d += 2;
  const u32 dayPoints = d / 2 < 5 ? d / 2 : 5;
  const bool attackerInUse = b.m_attacker && b.m_attacker->IsUsed();
  const bool defenderInUse = b.m_defender && b.m_defender->IsUsed();
  u32 points = 0;
  if (IsUnitInUseOf(b.m_attacker, nation)) {
    const u32 opponent = defenderInUse && b.RemainingSecond() < 5 ? 5u - b.RemainingSecond() : 0u;
    points = (b.m_attackerRating + opponent + dayPoints) / 3;
  } else if (IsUnitInUseOf(b.m_defender, nation)) {
    const u32 opponent = attackerInUse && b.RemainingFirst() < 5 ? 5u - b.RemainingFirst() : 0u;
    points = (b.m_defenderRating + opponent + dayPoints) / 3;
  }
  if (points > 5) points = 5;
  // A nation owning neither unit arrives here with 0 and still gets 1.
  if (points < 2) points = 1;
  Add(nation, 1, points);
}

void AddRecruitScore(CNation* nation, CGeneral* person) {
  if (!RecordOf(nation)) return;
  u32 points = 1;
  if (person && person->Id() < CGeneral::kIdMadeInPlay) ++points;
  if (IsRanked(person)) ++points;
  Add(nation, 3, points);
}

void AddFacilityScore(CNation* nation, u32 kind, const CMapPoint& place) {
  if (!RecordOf(nation)) return;
  u32 points = 2;
  if (kind == kFacilityWall) {
    points = 1;
  } else if (kind != 10 && kind != 11) {
    const u8 land = g_World.Map().LandTypeAt(place);
    if (IsDesertLandType(land) || IsForestLandType(land)) points = 3;
  }
  Add(nation, 5, points);
}

void AddRoadScore(CNation* nation) { Add(nation, 5, 1); }
void AddNewCityScore(CNation* nation) { Add(nation, 5, 20); }
void AddItemScore(CNation* nation, u32 n) { Add(nation, 7, n); }

void AddTradeScore(CNation* nation, u32 amount, const CCity* city) {
  if (!RecordOf(nation)) return;
  u32 points = 1;
  if (amount >= 300) ++points;
  if (!city || city->OwnerNation() != nation) ++points;
  Add(nation, 9, points);
}

void AddDiplomacyScore(CNation* nation, u32 action) {
  if (action == 34 || action == 35 || action == 37 || action == 38) Add(nation, 10, 1);
}

void ReduceDiplomacyScore(CNation* nation, u32) {
  if (CEvaluationYear* year = RecordOf(nation)) Reduce(*year, 10, 1);
}

void ReduceDiplomacyScoreForThreat(CNation* nation, u32, const CNation* other) {
  CEvaluationYear* year = RecordOf(nation);
  if (!year) return;
  Reduce(*year, 10, 1);
  // Reduce stops at 0 both times, so a value of 3 goes to 2 and then to 0.
  if (!nation->IsHostileTo(other)) Reduce(*year, 10, 3);
}

void AddConsortScore(CNation* nation, u32 visits, u32 pregnancies) { Add(nation, 11, visits + pregnancies); }
void AddClanScore(CNation* nation) { Add(nation, 12, 1); }

// ---- the values of the new year ----

void ComputeYearSnapshot(CNation* nation) {
  CEvaluationYear* year = RecordOf(nation);
  if (!year) return;

  CGeneralList persons;
  persons.Collect(kPersonQueryInUse | kPersonQueryKindGeneral, nation);
  // One point for each person, then the extras: a ranked one with two top aptitudes and one full
  // talent group is worth 1 + 2 + 2 + 5 = 10. A group lacking a single talent adds nothing.
  u32 worth = static_cast<u32>(persons.GetCount());
  for (const CGeneral* p : persons) {
    if (IsRanked(p)) worth += 2;
    for (u32 t = 0; t < CGeneral::kTroopTypeCount; ++t) worth += p->TroopAptitude(t) == CGeneral::kAptitudeMax ? 1 : 0;
    const u16 talents = p->Talents();
    if ((talents & BitsMask<u16>(0, 5)) == BitsMask<u16>(0, 5)) worth += 5;
    if ((talents & BitsMask<u16>(6, 11)) == BitsMask<u16>(6, 11)) worth += 5;
  }
  year->ValueField(4) = worth;

  u32 held = 0;
  u32 culture = 0;
  for (const CCity* city : nation->Cities()) {
    ++held;
    CMapPointList cells;
    city->CollectTerritory(cells, true);
    for (const CMapPoint& cell : cells) held += g_World.Map().Cell(cell).FacilityLevelValue() >= 2 ? 1 : 0;
    // The division is per city, so remainders are lost: two cities with a tech total of 19 add 1
    // each, not 3 together.
    culture += city->TechTotal() / 10 + 4 * static_cast<u32>(city->FacilityCount());
  }
  year->ValueField(6) = held;
  year->ValueField(8) = culture;

  CCaravanUnitList caravans;
  // Added, since trades may already have scored here. Unlike the three values above, a second run
  // in the same year would count the caravans again.
  year->ValueField(9) += static_cast<u32>(caravans.Collect(kFieldUnitQueryInUse, nation));
}

void UpdateEvaluationSnapshots() {
  for (u32 i = 0; i < kPlayerCount; ++i) {
    CPlayerSlot* slot = g_World.PlayerSlotRecord(i);
    if (!slot->IsFree()) ComputeYearSnapshot(slot->Nation());
  }
}

// ---- the battle's score ----

CBattleScore g_BattleScore;

void CBattleScore::Init() {
  m_days = 10;
  m_attackerRating = m_defenderRating = 0;
  m_attacker = m_defender = nullptr;
  // While a cap is 0, its tally stays 0 whatever is added, so the caps have to be set before
  // counting starts.
  m_firstCap = m_secondCap = 0;
  m_firstTally = m_secondTally = 0;
}

namespace {
u16 AddCapped(u16& tally, u32 n, u16 cap) {
  const std::uint64_t sum = static_cast<std::uint64_t>(tally) + n;
  tally = sum >= cap ? cap : static_cast<u16>(sum);
  return tally;
}
}  // namespace

u16 CBattleScore::AddFirst(u32 n) { return AddCapped(m_firstTally, n, m_firstCap); }
u16 CBattleScore::AddSecond(u32 n) { return AddCapped(m_secondTally, n, m_secondCap); }
