// The evaluation records: the new year's operations, the point operations by kind of deed,
// the values computed from the nation, and the battle's score.
#include <gtest/gtest.h>

#include "turn/PlayerSlot.h"
#include "units/transport/CaravanUnit.h"
#include "world/city/city_fixture.h"

namespace {

// Awards points through the evaluation functions and reads them back as the numbered values 1 to
// 12 of a nation's yearly record. The fixture gives nation 0 a city, a first general and a player,
// then opens a record for the starting year, because the points need both a slot and a record to
// land in. Tests move the world's year by hand and open further records themselves. The battle
// score is one global object shared with the code under test, so it is reset before and after a
// test.
class EvaluationTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    m_nation = MakeNation(0);
    m_city = MakeCity(0, m_nation, CMapPoint(40, 40));
    MakeGeneral(0, m_city);  // the king
    MakePlayer(m_nation);
    // The slot can be looked up only once the player exists, and the year is opened after that, so
    // that Value and Field find a record.
    m_slot = g_World.PlayerSlotOf(m_nation);
    m_slot->OpenYear();
    g_BattleScore.Init();
  }
  void TearDown() override { g_BattleScore.Init(); }

  // Needs a record for the world's present year, since the pointer is used unchecked. A test that
  // moves the year without opening it must read through Year(index) instead.
  u32 Value(u32 n) const { return m_slot->CurrentYear()->Value(n); }
  // Gives a reference into the present year's record, so a test can set a starting value. Fetch it
  // anew after OpenYear, which can change the record that is current.
  u32& Field(u32 n) { return m_slot->CurrentYear()->ValueField(n); }
  u32 Total() const {
    u32 sum = 0;
    for (u32 n = 1; n <= 12; ++n) sum += m_slot->CurrentYear()->Value(n);
    return sum;
  }

  CNation* m_nation = nullptr;
  CCity* m_city = nullptr;
  CPlayerSlot* m_slot = nullptr;
};

}  // namespace

TEST_F(EvaluationTest, NothingWithoutSlotOrYearRecord) {
  // Nation 1 gets a city but no player, so it has no slot. The calls below must neither fail nor
  // write into another nation's slot.
  CNation* computer = MakeNation(1);
  MakeCity(1, computer, CMapPoint(80, 40));
  AddBattleScore(computer);
  AddClanScore(computer);
  AddItemScore(computer, 3);
  AddRecruitScore(computer, g_World.General(0));
  for (u32 i = 0; i < kPlayerCount; ++i) {
    const CPlayerSlot* slot = g_World.PlayerSlotRecord(i);
    for (u32 y = 0; y < CPlayerSlot::kYearCount; ++y)
      for (u32 n = 1; n <= 12; ++n) EXPECT_EQ(slot->Year(y)->Value(n), 0u);
  }
  // A player whose slot has no record of this year (it came in the middle of the year).
  g_World.YearField() = 1201;
  // Only the starting year was opened, so the lookup for 1201 finds nothing.
  EXPECT_EQ(m_slot->CurrentYear(), nullptr);
  AddBattleScore(m_nation);
  AddTradeScore(m_nation, 500, m_city);
  ComputeYearSnapshot(m_nation);
  // The points must not fall back into the older record. Record 0 is read directly because Value
  // would go through the null current record.
  for (u32 n = 1; n <= 12; ++n) EXPECT_EQ(m_slot->Year(0)->Value(n), 0u) << n;
}

TEST_F(EvaluationTest, TheFiftyFirstYearDropsTheOldest) {
  u32 index = 0;
  ASSERT_NE(m_slot->CurrentYear(index), nullptr);
  EXPECT_EQ(index, 0u);
  // The fixture's record plus these 49 fill the 50 places. Storing the year as value 1 lets the
  // later checks see whether a record's values move along with its year.
  for (u16 y = 1201; y < 1250; ++y) {
    g_World.YearField() = y;
    m_slot->OpenYear();
    Field(1) = y;
  }
  EXPECT_EQ(m_slot->Year(49)->Year(), 1249);
  // With no place left, the records shift down by one: 1201 moves from index 1 to 0, and 1250
  // takes index 49.
  g_World.YearField() = 1250;
  m_slot->OpenYear();
  EXPECT_EQ(m_slot->Year(0)->Year(), 1201);
  EXPECT_EQ(m_slot->Year(0)->Value(1), 1201u);
  EXPECT_EQ(m_slot->Year(48)->Year(), 1249);
  EXPECT_EQ(m_slot->CurrentYear(index), m_slot->Year(49));
  EXPECT_EQ(index, 49u);
  // The last place held 1249 before the shift, so a 0 proves that the new record was cleared.
  EXPECT_EQ(Value(1), 0u);
  g_World.YearField() = 1300;
  EXPECT_EQ(m_slot->CurrentYear(index), nullptr);
  // On a failed search the index ends one past the last record, so it must not be used without
  // checking the pointer.
  EXPECT_EQ(index, 50u);
}

TEST_F(EvaluationTest, CarryOverOfTheCarriedValues) {
  // A different number for each value, 101 to 112, makes a value copied to the wrong place show
  // up.
  for (u32 n = 1; n <= 12; ++n) Field(n) = 100 + n;
  g_World.YearField() = 1201;
  // CarryOver depends on the elapsed years as well as on the previous record: with 0 here it would
  // copy nothing, as the second half shows.
  g_World.YearsElapsedField() = 1;
  m_slot->OpenYear();
  m_slot->CarryOver();
  for (u32 n = 1; n <= 12; ++n) {
    const bool carried = n == 1 || n == 2 || n == 7 || n == 10 || n == 11 || n == 12;
    EXPECT_EQ(Value(n), carried ? 100 + n : 0u) << n;
  }
  // Before the first year nothing is carried.
  CPlayerSlot fresh;
  // A slot outside the world's own, with a 9 in its earlier record, so that there is something to
  // carry and only the elapsed years can prevent it.
  fresh.SetNationIndex(0);
  fresh.OpenYear();
  fresh.CurrentYear()->ValueField(1) = 9;
  g_World.YearField() = 1202;
  fresh.OpenYear();
  g_World.YearsElapsedField() = 0;
  fresh.CarryOver();
  EXPECT_EQ(fresh.CurrentYear()->Value(1), 0u);
}

TEST_F(EvaluationTest, FirstYearCountsTheKingsFamilyAndItems) {
  CGeneral* king = g_World.General(0);
  CGeneral* son = MakeGeneral(1, m_city);
  // The father is given as a person index, and 0 is the king. The same link makes person 2 his
  // child below.
  son->FatherField() = 0;
  CGeneral* child = g_World.General(2);
  child->KindAssign(CGeneral::kKindChild);
  child->FatherField() = 0;
  MakeGeneral(3, m_city);  // no kin
  CWife* consort = g_World.Wife(0);
  consort->StateAssign(CWife::kStateMarried);
  consort->SetHusband(0);
  m_nation->GiveCultureItem(4);
  m_nation->GiveCultureItem(70);
  ASSERT_TRUE(king->IsKing());
  m_slot->InitFirstYear();
  // One consort, one son still a child, one relative among the generals.
  EXPECT_EQ(Value(12), 3u);
  // The two items held at the start count 4 together.
  EXPECT_EQ(Value(7), 4u);
}

// The expected points are a third of rating, opponent points and day points, rounded down and kept
// within 1 to 5. The day points in the table fit half of what the days lack of 10, or of 12 with
// the player flag: 6 days with the flag give (12 − 6) / 2 = 3.
TEST_F(EvaluationTest, VictoryPoints) {
  CArmyUnit* ours = MakeArmy(0, g_World.General(0), 100);
  CNation* enemy = MakeNation(1);
  CCity* theirCity = MakeCity(1, enemy, CMapPoint(80, 40));
  CArmyUnit* theirs = MakeArmy(1, MakeGeneral(5, theirCity), 100);
  struct Case {
    bool attacking;
    u16 days, rating, opponentTally, opponentCap;
    bool player;
    u32 points;
  };
  // Opponent points: 5 − what the opponent's tally still lacks of its cap, not below 0.
  const Case cases[] = {
      {true, 10, 0, 0, 10, false, 1},  // nothing at all: still 1
      {true, 10, 3, 0, 10, false, 1},  // 3 / 3
      {true, 10, 3, 0, 0, false, 2},   // (3 + 5) / 3
      {true, 2, 10, 5, 5, false, 5},   // (10 + 5 + 4) / 3 = 6, at most 5
      {true, 0, 4, 5, 10, true, 3},    // (4 + 0 + 5) / 3: 12 day points halved, at most 5
      {false, 6, 9, 8, 10, true, 5},   // (9 + 3 + 3) / 3
      {false, 10, 6, 0, 10, false, 2}, // (6 + 0 + 0) / 3
  };
  for (const Case& c : cases) {
    g_BattleScore.Init();
    g_BattleScore.m_days = c.days;
    // The cast gives both branches one pointer type. The nation's side is found from the owner of
    // these units, so swapping them turns the same nation from attacker into defender.
    g_BattleScore.m_attacker = c.attacking ? static_cast<CUnit*>(ours) : theirs;
    g_BattleScore.m_defender = c.attacking ? static_cast<CUnit*>(theirs) : ours;
    (c.attacking ? g_BattleScore.m_attackerRating : g_BattleScore.m_defenderRating) = c.rating;
    if (c.attacking) {
      // The cap goes in before the tally, because the addition is held at the cap. For an attacker
      // the opponent's figures are the second pair, for a defender the first.
      g_BattleScore.m_secondCap = c.opponentCap;
      g_BattleScore.AddSecond(c.opponentTally);
    } else {
      g_BattleScore.m_firstCap = c.opponentCap;
      g_BattleScore.AddFirst(c.opponentTally);
    }
    // Points are added to what the field holds, so each case starts from 0.
    Field(1) = 0;
    AddVictoryScore(m_nation, c.player);
    EXPECT_EQ(Value(1), c.points) << c.days << " " << c.rating;
  }
  // A winner in no unit of the battle gets the least.
  g_BattleScore.m_attacker = g_BattleScore.m_defender = theirs;
  Field(1) = 0;
  // The last case's defender rating of 6 is still in the score and would be worth 2, so the 1
  // comes from the nation having no unit there.
  AddVictoryScore(m_nation, true);
  EXPECT_EQ(Value(1), 1u);
}

TEST_F(EvaluationTest, RecruitScoreByStanding) {
  // Eleven generals; the best in battle has a scenario id.
  for (u16 i = 1; i <= 11; ++i) MakeGeneral(i, m_city, 10, static_cast<u8>(20 + i), 10);
  CGeneral* best = g_World.General(11);
  best->IdField() = 40;
  CGeneral* generated = g_World.General(1);
  generated->IdField() = CGeneral::kIdMadeInPlay;
  generated->BattleField() = 1;
  generated->PoliticsField() = generated->WitsField() = 1;
  for (u16 i = 12; i <= 25; ++i) MakeGeneral(i, m_city, 60, 60, 60);  // the ten best elsewhere
  // Raised after the fourteen generals of 60 are made, so this one stands above them and is among
  // the ten best.
  best->BattleField() = 99;
  AddRecruitScore(m_nation, best);
  // The three recruits differ step by step: 3 for a scenario id among the ten best, 1 for a weak
  // general made in play, and 2 for a scenario id outside the ten best.
  EXPECT_EQ(Value(3), 3u);
  AddRecruitScore(m_nation, generated);
  EXPECT_EQ(Value(3), 4u);
  // This general's battle value of 22 lies below the fourteen of 60, so the scenario id alone
  // lifts the award from 1 to 2.
  CGeneral* scenarioPerson = g_World.General(2);
  scenarioPerson->IdField() = 7;
  AddRecruitScore(m_nation, scenarioPerson);
  EXPECT_EQ(Value(3), 6u);
}

TEST_F(EvaluationTest, DiplomacyAndThreats) {
  CNation* ally = MakeNation(1);
  CNation* foe = MakeNation(2);
  m_nation->SetTreatyTurnsMutual(ally, 20);
  ASSERT_TRUE(m_nation->HasTreatyWith(ally));
  struct Case {
    const CNation* other;
    u32 before, after;
  };
  // A threat against a treaty partner costs 4 and against another nation 1. The rows with 2 and 0
  // check that the loss stops at 0, since the unsigned value would otherwise wrap to a huge score.
  const Case cases[] = {{ally, 10, 6}, {ally, 2, 0}, {foe, 10, 9}, {foe, 0, 0}};
  for (const Case& c : cases) {
    Field(10) = c.before;
    ReduceDiplomacyScoreForThreat(m_nation, 37, c.other);
    EXPECT_EQ(Value(10), c.after) << c.before;
  }
  Field(10) = 0;
  AddDiplomacyScore(m_nation, 37);  // the threat succeeds
  EXPECT_EQ(Value(10), 1u);
  for (u32 action : {34u, 35u, 38u}) AddDiplomacyScore(m_nation, action);
  EXPECT_EQ(Value(10), 4u);
  // These actions earn nothing, though 36 does cost a point when passed to ReduceDiplomacyScore
  // below.
  for (u32 action : {36u, 33u, 39u}) AddDiplomacyScore(m_nation, action);
  EXPECT_EQ(Value(10), 4u);
  ReduceDiplomacyScore(m_nation, 36);
  EXPECT_EQ(Value(10), 3u);
  Field(10) = 0;
  ReduceDiplomacyScore(m_nation, 36);
  EXPECT_EQ(Value(10), 0u);
}

TEST_F(EvaluationTest, FacilitiesTradesAndTheRest) {
  const CMapPoint forest(44, 40);
  // The cell's land is changed because kind 6 earns 3 in forest but 2 on the other cell.
  At(forest).LandTypeAssign(kLandForest);
  struct Case {
    u32 kind;
    CMapPoint place;
    u32 points;
  };
  const Case cases[] = {{13, CMapPoint(42, 40), 1}, {11, forest, 2}, {10, CMapPoint(42, 40), 2},
                        {6, forest, 3},             {6, CMapPoint(42, 40), 2}};
  for (const Case& c : cases) {
    Field(5) = 0;
    AddFacilityScore(m_nation, c.kind, c.place);
    EXPECT_EQ(Value(5), c.points) << c.kind;
  }
  Field(5) = 0;
  AddRoadScore(m_nation);
  AddNewCityScore(m_nation);
  // Only the sum of the road and the new city is checked here, not the share of each.
  EXPECT_EQ(Value(5), 21u);

  CCity* foreign = MakeCity(1, MakeNation(1), CMapPoint(80, 40));
  // 299 in the nation's own city earns 1, while 300 in a foreign city adds 3, for 4 in all.
  AddTradeScore(m_nation, 299, m_city);
  EXPECT_EQ(Value(9), 1u);
  AddTradeScore(m_nation, 300, foreign);
  EXPECT_EQ(Value(9), 4u);

  AddItemScore(m_nation, 3);
  AddConsortScore(m_nation, 2, 1);
  AddClanScore(m_nation);
  AddBattleScore(m_nation);
  EXPECT_EQ(Value(7), 3u);
  EXPECT_EQ(Value(11), 3u);
  EXPECT_EQ(Value(12), 1u);
  EXPECT_EQ(Value(2), 1u);
  // At the largest 32-bit value one more point must leave the field as it is, not wrap it to 0.
  Field(12) = 0xFFFFFFFFu;
  AddClanScore(m_nation);
  EXPECT_EQ(Value(12), 0xFFFFFFFFu);
}

TEST_F(EvaluationTest, ValuesOfTheNewYear) {
  CCity* second = MakeCity(1, m_nation, CMapPoint(80, 40));
  // Abilities of 10 are low, but with so few generals in this world they still rank among the ten
  // best.
  CGeneral* master = MakeGeneral(1, second, 10, 10, 10);
  master->TalentsField() = 0x0FFF;  // both groups whole
  master->SetTroopAptitude(0, 5);
  master->SetTroopAptitude(2, 5);
  CGeneral* child = g_World.General(2);
  child->KindAssign(CGeneral::kKindChild);  // not a general
  // Two productive cells of level 2 and more, one of level 1.
  AddFacility(m_city, 1, 0, 1, 2);
  AddFacility(m_city, 0, 2, 5, 3);
  AddFacility(second, 1, 0, 1, 1);
  m_city->TechLevelField(0) = 25;
  m_city->TechLevelField(1) = 19;
  m_city->SetTitle(4, true);
  second->TechLevelField(9) = 9;
  CCaravanUnit* caravan = g_World.CaravanUnit(3);
  caravan->CultureField().Assign(0);
  caravan->GeneralField() = 1;
  caravan->SetOriginCity(g_World.IndexOf(m_city));  // a caravan belongs to its origin city's owner
  // A starting 2 shows that the snapshot adds the caravan to the trade points already earned, 2 +
  // 1 = 3, and does not replace them.
  Field(9) = 2;

  ComputeYearSnapshot(m_nation);
  // The generals (the king is none): the master, among the ten best, with two aptitudes of 5
  // and both groups of specialties whole.
  EXPECT_EQ(Value(4), 1u + 2 + 2 + 10);
  EXPECT_EQ(Value(6), 2u + 2);
  EXPECT_EQ(Value(8), 4u + 4 + 0);
  EXPECT_EQ(Value(9), 3u);
  // The snapshot of every slot in use.
  Field(9) = 0;
  // Does the same work through the slots, without being given a nation, so the caravan counts 1
  // again from 0.
  UpdateEvaluationSnapshots();
  EXPECT_EQ(Value(9), 1u);
}

TEST_F(EvaluationTest, BattleScoreTalliesNeverWrapBelowTheCap) {
  CBattleScore b;
  EXPECT_EQ(b.m_days, 10);
  b.m_firstCap = 60000;
  b.m_firstTally = 59000;
  EXPECT_EQ(b.AddFirst(7000), 60000);  // a 16-bit sum would have wrapped to 464
  EXPECT_EQ(b.RemainingFirst(), 0);
  b.m_secondCap = 10;
  EXPECT_EQ(b.AddSecond(3), 3);
  EXPECT_EQ(b.AddSecond(4), 7);
  EXPECT_EQ(b.RemainingSecond(), 3);
  // 7 plus this amount would wrap to 6 even in 32 bits, so the amount must be held to the
  // remaining 3 and not checked after adding.
  EXPECT_EQ(b.AddSecond(0xFFFFFFFFu), 10);
  b.Init();
  EXPECT_EQ(b.m_days, 10);
  EXPECT_EQ(b.m_secondTally, 0);
  EXPECT_EQ(b.m_attacker, nullptr);
}
