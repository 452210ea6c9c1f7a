// The evaluation history of a human player: the slot of a player nation and its yearly
// records of twelve values in six categories of two.
#pragma once
#include "world/Hash.h"
#include "world/Values.h"
#include "world/map/MapPoint.h"

class CCity;
class CGeneral;
class CNation;
class CUnit;

// One year of a player's evaluation. Values are numbered 1 to 12:
//  1 wars won, 2 battles (battle); 3 persons gained, 4 generals' worth (generals);
//  5 built, 6 held (facilities); 7 items, 8 culture level (culture);
//  9 trade, 10 diplomacy (exchange); 11 consorts, 12 family (kinship).
class CEvaluationYear {
 public:
  static constexpr u16 kUnusedYear = 65535;
  static constexpr int kValueCount = 12;
  static constexpr int kCategoryCount = 6;

  // Cleared.
  CEvaluationYear() { Clear(); }

  // Year 65535, every value 0.
  void Clear();
  bool IsUsed() const { return m_year != kUnusedYear; }

  u16& YearField() { return m_year; }
  u16 Year() const { return m_year; }
  // Value n (1..12); 0 for any other n.
  u32 Value(u32 n) const { return n >= 1 && n <= kValueCount ? m_values[n - 1] : 0; }
  // Value n (1..12). Any other n gives a spare word that reads 0 and keeps nothing written
  // to it.
  u32& ValueField(u32 n);
  // Category 0..5 (battle, generals, facilities, culture, exchange, kinship), view 0 or 1;
  // 0 for any other category or view.
  u32 CategoryValue(u32 category, u32 view) const;

  void Hash(CWorldHash& h) const;

 private:
  u16 m_year;
  u32 m_values[kValueCount];
  u32 m_spare = 0;
};

class CPlayerSlot {
 public:
  static constexpr u8 kFreeNation = 80;
  static constexpr int kYearCount = 50;

  // Free: nation 80, every record cleared.
  CPlayerSlot() { Reset(); }

  // Nation 80, every record cleared.
  void Reset();

  u8& NationField() { return m_nation; }
  u8 NationIndex() const { return m_nation; }
  // Stores the nation index, 80 (free) for any value from 80 up.
  void SetNationIndex(u32 nation) { ::SetNationIndex(m_nation, nation); }
  bool IsFree() const { return m_nation == kFreeNation; }

  // Record i (0..49), the used records first in the order of their years; null past them.
  CEvaluationYear* Year(u32 i) { return i < kYearCount ? &m_years[i] : nullptr; }
  const CEvaluationYear* Year(u32 i) const { return i < kYearCount ? &m_years[i] : nullptr; }

  // The nation's record; null when the slot is free.
  CNation* Nation() const;
  // The used record of the world's current year and its index 0..49; null and index 50 when
  // there is none.
  CEvaluationYear* CurrentYear(u32& index);
  CEvaluationYear* CurrentYear() {
    u32 index = 0;
    return CurrentYear(index);
  }

  // ---- the new year ----
  // The first unused record gets the current year; with all 50 used the oldest is dropped and
  // the last record is the current year's.
  void OpenYear();
  // The first year of a game: the king's family (value 12) and the culture items (value 7).
  void InitFirstYear();
  // After the first year: the carried values 1, 2, 7, 10, 11 and 12 come from the year before.
  void CarryOver();

  void Hash(CWorldHash& h) const;

 private:
  u8 m_nation = kFreeNation;
  CEvaluationYear m_years[kYearCount];
};

// ---- the point operations: each counts in the current-year record of the nation's player
// slot, and does nothing for a nation without a slot or a slot without that record ----

// A battle taken part in (value 2).
void AddBattleScore(CNation* nation);
// A won war (value 1): 1 to 5 points by the ratings, the opponent's losses and the days of the
// battle of g_BattleScore.
void AddVictoryScore(CNation* nation, bool playerTookPart);
// A person gained (value 3): 1, one more for a person of the scenario, one more for one among
// the ten best of an ability.
void AddRecruitScore(CNation* nation, CGeneral* person);
// A facility (value 5): a wall 1, a market street or a village 2, any other 2, or 3 on desert
// or forest land.
void AddFacilityScore(CNation* nation, u32 kind, const CMapPoint& place);
// A road finished (value 5 + 1); a city founded (value 5 + 20).
void AddRoadScore(CNation* nation);
void AddNewCityScore(CNation* nation);
// Culture items gained (value 7 + n).
void AddItemScore(CNation* nation, u32 n);
// A trade (value 9): 1, one more for an amount of 300 or more, one more in another nation's
// city.
void AddTradeScore(CNation* nation, u32 amount, const CCity* city);
// A negotiation that succeeded (value 10 + 1 for the envoy actions 34, 35, 37 and 38).
void AddDiplomacyScore(CNation* nation, u32 action);
// A break of relations (value 10 − 1, not below 0).
void ReduceDiplomacyScore(CNation* nation, u32 action);
// A threat (value 10 − 1, and − 3 more when the two nations have a treaty; not below 0).
void ReduceDiplomacyScoreForThreat(CNation* nation, u32 action, const CNation* other);
// The king's evening with his consorts (value 11 + visits + pregnancies).
void AddConsortScore(CNation* nation, u32 visits, u32 pregnancies);
// The king's family prospers (value 12 + 1).
void AddClanScore(CNation* nation);

// The values computed from the state of the nation at the new year (4, 6, 8; 9 counts the
// caravans out).
void ComputeYearSnapshot(CNation* nation);
// ComputeYearSnapshot for the nation of every slot that is not free.
void UpdateEvaluationSnapshots();

// The battle in progress, as the evaluation counts it.
class CBattleScore {
 public:
  CBattleScore() { Init(); }

  // Days 10, everything else 0.
  void Init();

  // Tally + n, or the cap when the sum reaches it; the new tally. The sum is formed wide, so
  // it never wraps below the cap.
  u16 AddFirst(u32 n);
  u16 AddSecond(u32 n);
  // Cap − tally; 0 once the tally has reached the cap.
  u16 RemainingFirst() const { return m_firstTally < m_firstCap ? static_cast<u16>(m_firstCap - m_firstTally) : u16(0); }
  u16 RemainingSecond() const {
    return m_secondTally < m_secondCap ? static_cast<u16>(m_secondCap - m_secondTally) : u16(0);
  }

  u16 m_days = 10;
  u16 m_attackerRating = 0;  // 0..10
  u16 m_defenderRating = 0;
  CUnit* m_attacker = nullptr;
  CUnit* m_defender = nullptr;
  u16 m_firstCap = 0;
  u16 m_secondCap = 0;
  u16 m_firstTally = 0;  // corps of the attacking side
  u16 m_secondTally = 0;
};

extern CBattleScore g_BattleScore;
