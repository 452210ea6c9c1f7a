/*
 * Keeps one nation's record and answers questions about its cities and persons. Each nation stores
 * its own side of a relation: friendship, treaty turns and alliance bit are read by mask from one
 * relation word per other nation. The plain setters change one side only, while the Mutual methods
 * and those that make or end a truce, alliance or pact write both records. King, target and pact
 * partner are held as indexes and resolved through g_World, with kNoKing and kNoNation for none.
 * Totals and person lists are worked out anew on each call from the city list or a query over the
 * persons and armies.
 */
#include "world/nation/Nation.h"

#include <cstring>

#include "dialogs/Dialogs.h"
#include "world/Queries.h"
#include "world/World.h"

// The king starts as none, but the code, target and pact partner start at 0; Reset is what stores
// kNoCode and kNoNation in them.
CNation::CNation()
    : m_code(0),
      m_name{},
      m_king(kNoKing),
      m_culture(0),
      m_relations{},
      m_stances{},
      m_pactState(0),
      m_pactPartner(0),
      m_cultureItems{},
      m_target(0),
      m_power(0),
      m_epithet(0),
      m_reignStatistic1(0),
      m_reignStatistic2(0),
      m_reignStatistic3(0),
      m_reignStatistic4(0),
      m_generalsDismissed(0),
      m_reignStatistic5(0),
      m_citiesAbandoned(0),
      m_warsFought(0),
      m_warsWon(0),
      m_reignStatistic6(0),
      m_warsFoughtUnderKing(0),
      m_warsWonUnderKing(0),
      m_successionRelation(0),
      m_predecessorName{},
      m_childrenAtAccession(0),
      m_accessionYear(0),
      m_reignSeasons(0) {}

void CNation::ClearReignStatistics() {
  m_reignStatistic1 = 0;
  m_reignStatistic2 = 0;
  StoreByte(m_reignStatistic3, 0);
  StoreByte(m_reignStatistic4, 0);
  StoreByte(m_generalsDismissed, 0);
  StoreByte(m_reignStatistic5, 0);
  StoreByte(m_citiesAbandoned, 0);
  m_warsFought = 0;
  m_warsWon = 0;
  m_reignStatistic6 = 0;
  StoreByte(m_warsFoughtUnderKing, 0);
  StoreByte(m_warsWonUnderKing, 0);
}

// Empties this record only. What other nations hold about this one, such as their friendship,
// treaty turns, alliance bit, target or pact partner, is not touched here.
void CNation::Reset() {
  m_code = kNoCode;
  SetName(nullptr);
  m_king = kNoKing;
  for (u32 i = 0; i < kRelationCount; ++i) {
    FriendshipRef(i).Set(0);
    TreatyTurnsRef(i).Set(0);
    AllianceBitRef(i).Set(0);
  }
  ClearStances();
  m_pactState = kPactNone;
  m_pactPartner = kNoNation;
  ClearCultureItems();
  m_target = kNoNation;
  m_cities.RemoveAll();
  m_power = 0;
  m_epithet = kNoEpithet;
  ClearReignStatistics();
  m_successionRelation = 0;
  SetPredecessorName(nullptr);
  StoreByte(m_childrenAtAccession, 0);
  m_accessionYear = 0;
  StoreCappedAt30(m_reignSeasons, 0);
}

// A stance is a 3-bit number split over three bytes: each group of eight nations has three bytes
// in a row, and byte k holds bit k of the value for all eight. For other = 10 the group is 1 and
// the bit is 2, so bytes 3, 4 and 5 are read; bit 2 set in bytes 3 and 5 gives 1 + 4 = 5, before
// the cap at kMaxStance.
u8 CNation::Stance(u32 other) const {
  if (other >= kRelationCount) return 0;
  const u32 group = other / 8;
  const u32 bit = other % 8;
  u8 value = 0;
  for (u32 k = 0; k < 3; ++k)
    if ((m_stances[3 * group + k] >> bit) & 1u) value = static_cast<u8>(value | (1u << k));
  return value < kMaxStance ? value : kMaxStance;
}

// Stores only the low three bits of value, so 9 is kept as 1. Nothing is capped here; Stance
// applies kMaxStance when it reads. The other seven nations that share each byte keep their bits.
void CNation::SetStance(u32 other, u32 value) {
  if (other >= kRelationCount) return;
  const u32 group = other / 8;
  const u8 bit = static_cast<u8>(1u << (other % 8));
  for (u32 k = 0; k < 3; ++k) {
    u8& byte = m_stances[3 * group + k];
    byte = static_cast<u8>((value >> k) & 1u ? byte | bit : byte & ~bit);
  }
}

void CNation::ClearStances() { std::memset(m_stances, 0, sizeof m_stances); }

// One bit per item, 16 to a word: item 20 is bit 4 of word 1. An index past the last word counts
// as not owned, and the give and take methods ignore it.
bool CNation::OwnsCultureItem(u32 item) const {
  return item < 16u * kCultureItemWords && (m_cultureItems[item / 16] >> (item % 16)) & 1u;
}

void CNation::GiveCultureItem(u32 item) {
  if (item >= 16u * kCultureItemWords) return;
  m_cultureItems[item / 16] = static_cast<u16>(m_cultureItems[item / 16] | (1u << (item % 16)));
}

void CNation::TakeCultureItem(u32 item) {
  if (item >= 16u * kCultureItemWords) return;
  m_cultureItems[item / 16] = static_cast<u16>(m_cultureItems[item / 16] & ~(1u << (item % 16)));
}

void CNation::ClearCultureItems() { std::memset(m_cultureItems, 0, sizeof m_cultureItems); }

// ---- identity ----

CNation* FindNationByCode(u8 code) {
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* nation = g_World.Nation(i);
    // The first record with the code decides: if that nation does not exist the result is null,
    // and later records are not tried.
    if (nation->Code() == code) return nation->Exists() ? nation : nullptr;
  }
  return nullptr;
}

u8 CNation::Index() const { return g_World.IndexOf(this); }

u8& CNation::Index(u8& out) const { return out = Index(); }

bool CNation::IsPlayer() const {
  if (!Exists()) return false;
  for (u32 i = 0; i < kPlayerCount; ++i)
    if (g_World.PlayerSlot(i) == this) return true;
  return false;
}

CGeneral* CNation::King() const { return Exists() && m_king < kNoKing ? g_World.General(m_king) : nullptr; }

// The capital is not stored: it is the city the king's record names, so it changes whenever the
// king's city index does. Null without a king or while that index is not a city's.
CCity* CNation::Capital() const {
  const CGeneral* king = King();
  return king && king->CityIndex() < kCityCount ? g_World.City(king->CityIndex()) : nullptr;
}

CNation* CNation::Target() const {
  return Exists() && m_target < kNoNation ? g_World.Nation(m_target) : nullptr;
}

// A null nation clears the target. Only this record changes, so a pact follower keeps the target
// it copied earlier.
void CNation::SetTarget(const CNation* nation) {
  if (Exists()) m_target = nation ? nation->Index() : kNoNation;
}

// ---- relations ----

namespace {

constexpr u8 kFriendshipMax = 15;
// kTreatyMax is the ceiling for the stored counter; the two limits below are what TreatyLimit
// allows by alliance. Raising the allied limit alone would have no effect, as the setters still
// cut at kTreatyMax.
constexpr u8 kTreatyMax = 120;
constexpr u8 kTreatyLimitAllied = 120;
constexpr u8 kTreatyLimitOther = 36;
constexpr u32 kTruceTurns = 36;

// The first nation must not be null, since it is asked at once; the second may be.
bool BothExist(const CNation* a, const CNation* b) { return a->Exists() && b && b->Exists(); }

}  // namespace

u8 CNation::Friendship(const CNation* other) const {
  if (!Exists() || !other) return 0;
  return static_cast<u8>(GetFieldU16(RelationWord(other->Index()), kFriendshipMask));
}

// The value is cut to 16 bits and then capped at 15, so 20 is stored as 15. The other nation need
// not exist, only be non-null; the Mutual form demands both.
void CNation::SetFriendship(const CNation* other, u32 value) {
  if (!Exists() || !other) return;
  const u16 v = static_cast<u16>(value);
  FriendshipRef(other->Index()).Set(v < kFriendshipMax ? v : kFriendshipMax);
}

void CNation::SetFriendshipMutual(CNation* other, u32 value) {
  if (!BothExist(this, other)) return;
  SetFriendship(other, value);
  other->SetFriendship(this, value);
}

void CNation::AddFriendship(const CNation* other, u32 n) {
  if (!Exists() || !other) return;
  FriendshipRef(other->Index()).Set(AddCapU32Safe(Friendship(other), n, kFriendshipMax));
}

void CNation::AddFriendshipMutual(CNation* other, u32 n) {
  if (!BothExist(this, other)) return;
  AddFriendship(other, n);
  other->AddFriendship(this, n);
}

void CNation::ReduceFriendship(const CNation* other, u32 n) {
  if (!Exists() || !other) return;
  FriendshipRef(other->Index()).Set(SubSatU32(Friendship(other), n));
}

void CNation::ReduceFriendshipMutual(CNation* other, u32 n) {
  if (!BothExist(this, other)) return;
  ReduceFriendship(other, n);
  other->ReduceFriendship(this, n);
}

u8 CNation::TreatyTurns(const CNation* other) const {
  if (!Exists() || !other) return 0;
  return static_cast<u8>(GetFieldU16(RelationWord(other->Index()), kTreatyMask));
}

// Depends on the alliance bit in this nation's own word, so an alliance has to be formed before a
// treaty longer than 36 turns can be set.
u8 CNation::TreatyLimit(const CNation* other) const {
  if (!BothExist(this, other)) return 0;
  return IsAlliedWith(other) ? kTreatyLimitAllied : kTreatyLimitOther;
}

void CNation::SetTreatyTurns(const CNation* other, s32 value) {
  if (!BothExist(this, other)) return;
  const s32 limit = TreatyLimit(other);
  // A value over the limit gives 0 and is not cut down to it: 40 turns are stored as 40 toward an
  // ally, but as 0 toward any other nation. AddTreatyTurns differs, as it stops at the limit.
  const s32 v = value < 0 || value > limit ? 0 : value < kTreatyMax ? value : kTreatyMax;
  TreatyTurnsRef(other->Index()).Set(static_cast<u32>(v));
}

void CNation::SetTreatyTurnsMutual(CNation* other, s32 value) {
  if (!BothExist(this, other)) return;
  SetTreatyTurns(other, value);
  other->SetTreatyTurns(this, value);
}

void CNation::AddTreatyTurns(const CNation* other, u32 n) {
  if (!BothExist(this, other)) return;
  const u32 v = AddCapU32Safe(TreatyTurns(other), n, TreatyLimit(other));
  TreatyTurnsRef(other->Index()).Set(v < kTreatyMax ? v : kTreatyMax);
}

void CNation::AddTreatyTurnsMutual(CNation* other, u32 n) {
  if (!BothExist(this, other)) return;
  AddTreatyTurns(other, n);
  other->AddTreatyTurns(this, n);
}

// Needs only this nation to exist, so the counter toward a nation that is gone can still run down;
// the Mutual form does nothing in that case.
void CNation::ReduceTreatyTurns(const CNation* other, u32 n) {
  if (!Exists() || !other) return;
  TreatyTurnsRef(other->Index()).Set(SubSatU32(TreatyTurns(other), n));
}

void CNation::ReduceTreatyTurnsMutual(CNation* other, u32 n) {
  if (!BothExist(this, other)) return;
  ReduceTreatyTurns(other, n);
  other->ReduceTreatyTurns(this, n);
}

// Reads this nation's counter alone. The two sides agree only as long as both records were changed
// together.
bool CNation::HasTreatyWith(const CNation* other) const {
  return BothExist(this, other) && other != this && TreatyTurns(other) > 0;
}

// Hostility is the lack of treaty turns, so an ally with 0 turns left counts as hostile, and so
// does a record that does not exist. Null and the nation itself are never hostile.
bool CNation::IsHostileTo(const CNation* other) const { return other && other != this && !HasTreatyWith(other); }

// Both nations drop each other as target, then each side gains 36 turns up to its limit. With 10
// turns left, allies come to 46, while nations that are not allied stop at 36. Returns 0 with
// nothing changed when either does not exist.
int CNation::MakeTruce(CNation* other) {
  if (!BothExist(this, other)) return 0;
  const u8 me = Index();
  const u8 them = other->Index();
  if (m_target == them) m_target = kNoNation;
  AddTreatyTurns(other, kTruceTurns);
  if (other->m_target == me) other->m_target = kNoNation;
  other->AddTreatyTurns(this, kTruceTurns);
  return 1;
}

// Sets the turns of both sides to 0 and ends a pact between the two, whichever of them leads it.
// Friendship and the alliance bits stay as they are.
int CNation::BreakTreaty(CNation* other) {
  if (!BothExist(this, other)) return 0;
  SetTreatyTurns(other, 0);
  other->SetTreatyTurns(this, 0);
  if (PactFollower() == other) EndPact();
  // EndPact acts only on the leading nation, so when this one is the follower the call must go to
  // the other.
  if (PactLeader() == other) other->EndPact();
  return 1;
}

u8 CNation::TreatyDivisor(const CNation* other) const {
  if (!BothExist(this, other)) return 0;
  return m_culture == other->m_culture ? 1 : 2;
}

// Divides the turns by 1 within the same culture and by 2 across cultures, rounding up: 7 turns
// across cultures give (7 + 2 - 1) / 2 = 4. Thus a running treaty never shows as 0. The early
// return also keeps a divisor of 0 out of the division.
u8 CNation::TreatyTurnsLeft(const CNation* other) const {
  const u8 divisor = TreatyDivisor(other);
  if (divisor == 0) return 0;
  return static_cast<u8>((TreatyTurns(other) + divisor - 1) / divisor);
}

bool CNation::SameGroup(const CNation* other) const { return Exists() && other && m_culture == other->m_culture; }

// Sets the alliance bit on both sides and drops mutual targets, but adds no treaty turns. The bit
// raises the treaty limit to 120; peace itself still rests on the turns, which the caller sets
// separately.
void CNation::FormAlliance(CNation* other) {
  if (!BothExist(this, other)) return;
  const u8 me = Index();
  const u8 them = other->Index();
  if (m_target == them) m_target = kNoNation;
  other->AllianceBitRef(me).Set(1);
  if (other->m_target == me) other->m_target = kNoNation;
  AllianceBitRef(them).Set(1);
}

bool CNation::IsAlliedWith(const CNation* other) const {
  return BothExist(this, other) && other != this && GetFieldU16(RelationWord(other->Index()), kAllianceMask) != 0;
}

// Clears both bits and leaves the treaty turns alone, so more than 36 may remain afterwards.
// Returns 1 even if the two were not allied.
int CNation::EndAllianceWith(CNation* other) {
  if (!BothExist(this, other) || other == this) return 0;
  AllianceBitRef(other->Index()).Set(0);
  other->AllianceBitRef(Index()).Set(0);
  return 1;
}

// ---- stances by record ----

u8 CNation::StanceToward(const CNation* other) const { return other ? Stance(other->Index()) : u8(0); }

void CNation::SetStanceToward(const CNation* other, u32 value) {
  if (other) SetStance(other->Index(), value);
}

// ---- joint pact ----

CNation* CNation::PactLeader() const {
  // Gives a nation only while this one follows; PactFollower is its mirror for the leading side.
  // The partner index means nothing without the state, so the two must be written together.
  return Exists() && m_pactState == kPactFollows && m_pactPartner < kNoNation ? g_World.Nation(m_pactPartner) : nullptr;
}

CNation* CNation::PactFollower() const {
  return Exists() && m_pactState == kPactLeads && m_pactPartner < kNoNation ? g_World.Nation(m_pactPartner) : nullptr;
}

// The follower takes over the leader's target as it stands at this moment; later changes of the
// leader's target are not passed on here. A null leader ends the following and also clears the
// target.
void CNation::SetPactFollowing(const CNation* leader) {
  if (!Exists()) return;
  if (leader) {
    m_target = leader->m_target;
    m_pactState = kPactFollows;
    m_pactPartner = leader->Index();
  } else {
    m_pactState = kPactNone;
    m_pactPartner = kNoNation;
    m_target = kNoNation;
  }
}

// Unlike SetPactFollowing, this leaves the nation's own target as it was.
void CNation::SetPactLeading(const CNation* follower) {
  if (!Exists()) return;
  m_pactState = follower ? kPactLeads : kPactNone;
  m_pactPartner = follower ? follower->Index() : kNoNation;
}

void CNation::FormPact(CNation* follower) {
  // Releases the present follower first; otherwise that nation would still name this one as its
  // leader after the partner index is overwritten.
  if (m_pactState == kPactLeads) EndPact();
  SetPactLeading(follower);
  if (follower) follower->SetPactFollowing(this);
}

void CNation::EndPact() {
  if (m_pactState != kPactLeads) return;
  // The follower has to be fetched before the next call: PactFollower gives null once the state is
  // no longer kPactLeads, and the follower's record would then keep its side of the pact.
  CNation* follower = PactFollower();
  SetPactLeading(nullptr);
  if (follower) follower->SetPactFollowing(nullptr);
}

// True only when both records agree, each naming the other in its matching role.
bool CNation::LeadsPactWith(const CNation* other) const {
  return other && PactFollower() == other && other->PactLeader() == this;
}

// ---- culture items by record and by code ----

bool CNation::OwnsCultureItemRecord(const CCultureItem* item) const {
  return item && OwnsCultureItem(g_World.IndexOf(item));
}

bool CNation::OwnsCultureItemByCode(u8 code) const { return OwnsCultureItemRecord(FindCultureItemByCode(code)); }

// Walks the item codes 0 to 133 and stops at the first item the other nation owns and this one
// does not. A new item with a higher code is not seen until kLastItemCode is raised.
bool CNation::LacksCultureItemOf(const CNation* other) const {
  if (!other) return false;
  constexpr u8 kLastItemCode = 133;
  for (u32 code = 0; code <= kLastItemCode; ++code) {
    const CCultureItem* item = FindCultureItemByCode(static_cast<u8>(code));
    if (item && other->OwnsCultureItemRecord(item) && !OwnsCultureItemRecord(item)) return true;
  }
  return false;
}

// ---- totals ----

int CNation::GeneralCount() const {
  if (!Exists()) return 0;
  int n = 0;
  for (const CCity* city : m_cities) n += city->Persons().GetCount() + city->Units().CountLed();
  return n - 1;  // the king
}

// Adds the soldiers of the nation's army units in use to those in its cities; WoundedCount, by
// contrast, counts the cities only.
u32 CNation::SoldierCount() const {
  if (!Exists()) return 0;
  u32 n = 0;
  for (const CCity* city : m_cities) n += city->Soldiers();
  CArmyUnitList armies;
  armies.Collect(kArmyQueryInUse, this);
  for (const CArmyUnit* army : armies) n += army->SoldierCount();
  return n;
}

u32 CNation::WoundedCount() const {
  if (!Exists()) return 0;
  u32 n = 0;
  for (const CCity* city : m_cities) n += city->Wounded();
  return n;
}

u32 CNation::GoldTotal() const {
  if (!Exists()) return 0;
  u32 n = 0;
  for (const CCity* city : m_cities) n += city->Gold();
  return n;
}

u32 CNation::FoodTotal() const {
  if (!Exists()) return 0;
  u32 n = 0;
  for (const CCity* city : m_cities) n += city->Food();
  return n;
}

// A city's own unit list is checked first, and the query for units inside their home city runs
// only when that list is empty. The first find ends the search.
bool CNation::HasUnits() const {
  if (!Exists()) return false;
  for (const CCity* city : m_cities) {
    if (!city->Units().IsEmpty()) return true;
    CUnitList inside;
    if (inside.CollectAll(kUnitQueryInUse | kUnitQueryInsideHome, nullptr, city) > 0) return true;
  }
  return false;
}

// Lists each area once, in the order its first city appears. The list is emptied even when the
// nation does not exist.
int CNation::CollectAreas(CTypedPtrList<CArea>& list) const {
  list.RemoveAll();
  if (!Exists()) return 0;
  for (const CCity* city : m_cities) {
    CArea* area = city->Area();
    if (area && list.Find(area) < 0) list.AddTail(area);
  }
  return list.GetCount();
}

// ---- persons ----

namespace {

constexpr u32 kGeneralsInUse = kPersonQueryInUse | kPersonQueryKindGeneral;
constexpr u32 kAbilitySumKey = 5;
constexpr u32 kKinshipRankKey = 7;

CGeneral* BestPersonBy(const CNation* nation, u32 flags, u32 minimumAge, u8 (CGeneral::*ability)() const) {
  if (!nation->Exists()) return nullptr;
  CGeneralList persons;
  persons.Collect(flags, nation);
  CGeneral* best = nullptr;
  u32 bestKey = 0;
  for (CGeneral* p : persons) {
    if (p->Age() < minimumAge) continue;
    // Ability decides and age breaks ties: ability 80 at age 45 gives 8045, ahead of 80 at 30
    // (8030) and 79 at 60 (7960). This holds while ages stay below 100. On equal keys the person
    // collected first stays.
    const u32 key = (p->*ability)() * 100u + p->Age();
    if (!best || key > bestKey) {
      best = p;
      bestKey = key;
    }
  }
  return best;
}

}  // namespace

// Looks only at persons listed in the king's present city, and the king is not left out unless he
// is passed as except. On equal ability sums the one listed first wins.
CGeneral* CNation::BestGeneralInCapital(const CGeneral* except) const {
  const CCity* capital = Capital();
  if (!capital) return nullptr;
  CGeneral* best = nullptr;
  for (CGeneral* p : capital->Persons()) {
    if (p == except || !p->IsInUse() || !p->IsGeneral()) continue;
    if (!best || p->AbilitySum() > best->AbilitySum()) best = p;
  }
  return best;
}

// Searches the whole nation, not just the capital: the generals are sorted by ability sum and the
// first who is not one of the two exceptions is returned.
CGeneral* CNation::StrongestGeneral(const CGeneral* except1, const CGeneral* except2) const {
  if (!Exists()) return nullptr;
  CGeneralList generals;
  generals.CollectOfNation(this, kGeneralsInUse | kPersonQueryAmongGenerals);
  generals.SortByKey(kAbilitySumKey, true);
  for (CGeneral* p : generals)
    if (p != except1 && p != except2) return p;
  return nullptr;
}

CGeneral* CNation::BestPersonByPolitics(u32 flags, u32 minimumAge) const {
  return BestPersonBy(this, flags, minimumAge, &CGeneral::Politics);
}

CGeneral* CNation::BestPersonByBattle(u32 flags, u32 minimumAge) const {
  return BestPersonBy(this, flags, minimumAge, &CGeneral::Battle);
}

int CNation::CollectGeneralsByKinship(CGeneralList& list, u32 maximumClass, int n, const CGeneral* except1,
                                      const CGeneral* except2, const CGeneral* except3,
                                      const CGeneral* except4) const {
  list.RemoveAll();
  if (!Exists() || n <= 0) return 0;
  CGeneralList generals;
  generals.CollectOfNation(this, kGeneralsInUse);
  generals.SortByKey(kKinshipRankKey, false);
  for (CGeneral* p : generals) {
    if (p == except1 || p == except2 || p == except3 || p == except4) continue;
    // Stopping here relies on the sort above putting lower status classes first; with another sort
    // key, persons further down who still qualify would be missed. Excepted persons are skipped
    // earlier and do not count toward n.
    if (p->StatusClass() > maximumClass) break;
    list.AddTail(p);
    if (list.GetCount() >= n) break;
  }
  return list.GetCount();
}

bool CNation::IsOwnGeneral(const CGeneral* person) const {
  return Exists() && person && person != King() && person->IsInUse() && person->IsGeneral() &&
         person->Nation() == this;
}

bool CNation::HasRankedGeneral() const {
  if (!Exists()) return false;
  CGeneralList mine;
  // Leaves before the list of generals of all nations is collected and sorted when the nation has
  // none of its own.
  if (mine.CollectOfNation(this, kGeneralsInUse) == 0) return false;
  // Every general stands in the ranking list himself, so one list, sorted by politics, then
  // again by battle, then again by wits, ranks them all.
  CGeneralList ranking;
  ranking.Collect(kGeneralsInUse);
  for (u32 ability = 0; ability < 3; ++ability) {
    ranking.SortByKey(ability, true);
    // One own general among the first ten in any one of the three abilities is enough, so later
    // sorts are skipped once he is found.
    for (const CGeneral* p : mine)
      if (p->IsAmongFirst(ranking, 10)) return true;
  }
  return false;
}

int CNation::CollectKingsSons(CGeneralList& list) const {
  list.RemoveAll();
  // Without the king test, a nation lacking a king would go on to match persons whose father index
  // equals kNoKing. Sons who now belong to another nation are left out below.
  if (!Exists() || m_king >= kNoKing) return 0;
  for (u32 i = 0; i < kPersonCount; ++i) {
    CGeneral* p = g_World.General(i);
    if (p->IsInUse() && p->IsGeneral() && p->FatherIndex() == m_king && p->Nation() == this) list.AddTail(p);
  }
  return list.GetCount();
}

bool CNation::HasSonGeneral() const {
  CGeneralList sons;
  return CollectKingsSons(sons) != 0;
}

// The first match wins, so a son who is also royal gives 1, not 5. The codes are not in test
// order: 3 is tried before 2. 0 stands both for no relation and for the king himself. The person's
// nation is not checked.
u8 CNation::SuccessionRelation(const CGeneral* person) const {
  const CGeneral* king = King();
  if (!king || !person || person == king) return 0;
  if (king->IsSon(person)) return 1;
  if (king->IsGrandson(person)) return 3;
  if (king->IsFather(person)) return 2;
  if (king->IsGrandfather(person)) return 4;
  if (person->IsRoyal()) return 5;
  if (person->IsKinOfKing()) return 6;
  if (king->IsSonInLaw(person)) return 7;
  return 0;
}

// Feeds the fields in a fixed order and width, so moving a line or changing a width changes the
// hash of an unchanged nation. The city list is not included; a new value field must be added here
// to count.
void CNation::Hash(CWorldHash& h) const {
  h.U8(m_code);
  h.Bytes(m_name, kNameSize);
  h.U16(m_king);
  h.U8(m_culture);
  h.Array(m_relations);
  h.Array(m_stances);
  h.U8(m_pactState);
  h.U8(m_pactPartner);
  h.Array(m_cultureItems);
  h.U8(m_target);
  h.U16(m_power);
  h.U8(m_epithet);
  h.U16(m_reignStatistic1);
  h.U16(m_reignStatistic2);
  h.U8(m_reignStatistic3);
  h.U8(m_reignStatistic4);
  h.U8(m_generalsDismissed);
  h.U8(m_reignStatistic5);
  h.U8(m_citiesAbandoned);
  h.U16(m_warsFought);
  h.U16(m_warsWon);
  h.U16(m_reignStatistic6);
  h.U8(m_warsFoughtUnderKing);
  h.U8(m_warsWonUnderKing);
  h.U8(m_successionRelation);
  h.Bytes(m_predecessorName, kPredecessorNameSize);
  h.U8(m_childrenAtAccession);
  h.U16(m_accessionYear);
  h.U8(m_reignSeasons);
}
