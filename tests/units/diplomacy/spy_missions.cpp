/*
 * Checks what a spy's missions do to persons, cities, cells, armies and nations once the spy
 * stands at its target. Where the outcome hangs on chance, the random draws are fixed beforehand,
 * a method of CSpyUnit is called directly, and the world's records are read for the result. A
 * predicate given to DrawsWillBe has to draw in the same order as the spy's code: the mission's
 * own draws first, then the leader's and the noticer's draws of Discovered. The tests share one
 * spy launched in SetUp, so a test that uses up the spy or its fund must renew it before going on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "units/army/ArmyUnit.h"
#include "units/MoveUnit.h"
#include "units/diplomacy/diplomacy_fixture.h"
#include "world/city/CultureItem.h"
#include "world/map/CellRules.h"

namespace {

// The missions of a computer nation's spy beside the enemy city, against its persons.
class SpyMissionTest : public DiplomacyTest {
 protected:
  void SetUp() override {
    DiplomacyTest::SetUp();
    // The base set-up has to come first, because the launch already needs m_city and m_enemyCity.
    // The spy starts with 1000 gold, enough for five attempts at a bribe of 200.
    m_spy = LaunchSpy(0, 10, m_city, Near(m_enemyCity->Position()), 1000);
    m_leader = m_spy->Leader();
    m_target = MakeGeneral(40, m_enemyCity, 50, 50, 50);
  }

  // The draws of Discovered against the person: a from the leader, b from the noticer.
  u16 LeaderDraw() const { return Random(static_cast<u16>(m_leader->Battle() + m_leader->Wits())); }
  // The garrison sharpens the noticer's eye: 20000 soldiers add 40 to the bound of the draw, while
  // fewer than 500 add nothing because the division drops the rest. The noticer must belong to a
  // city.
  static u16 NoticerDraw(const CGeneral* noticer) {
    return Random(static_cast<u16>(noticer->Wits() + noticer->City()->Soldiers() / 500));
  }
  // After the draws already made, the spy is captured (driven off, unnoticed).
  bool Captured(const CGeneral* noticer) const {
    // The leader's draw must come before the noticer's. Both take from the same random sequence,
    // so swapping them would describe a different outcome than the one Discovered reaches.
    const u16 a = LeaderDraw();
    const u16 b = NoticerDraw(noticer);
    return a < b / 2;
  }
  // The three predicates split the possible draws without gap or overlap. With b = 9, half of it
  // is 4, so a = 0 to 3 is a capture, 4 to 8 drives the spy off, and 9 or more passes unnoticed.
  bool DrivenOff(const CGeneral* noticer) const {
    const u16 a = LeaderDraw();
    const u16 b = NoticerDraw(noticer);
    return a >= b / 2 && a < b;
  }
  // A tie favours the spy, so a noticer who draws 0 can never notice anyone.
  bool Unnoticed(const CGeneral* noticer) const {
    const u16 a = LeaderDraw();
    const u16 b = NoticerDraw(noticer);
    return a >= b;
  }

  CSpyUnit* m_spy = nullptr;
  // Kept apart from m_spy because the tests go on looking at the leader after the spy's record has
  // been freed.
  CGeneral* m_leader = nullptr;
  CGeneral* m_target = nullptr;
};

// ---------------------------------------------------------------- draw windows

TEST_F(SpyMissionTest, DrawWindows) {
  // The high values leave room for a capture: with 100 wits and 50000 soldiers the target's draw
  // as noticer has a bound of 100 + 100 = 200.
  m_leader->WitsField() = 100;
  m_enemyCity->SoldiersField() = 50000;
  m_target->WitsField() = 100;
  // Betrayal at chance 30: its loyalty sets the chance.
  m_target->LoyaltyField().Assign(0);
  // 200 is the bribe a mission spends, so this is the chance the mission itself will meet.
  const u32 open = CSpyUnit::BetrayalChance(m_leader, m_target, 200);
  ASSERT_GE(open, 30u);
  // Relies on each point of loyalty taking one point off the chance. If the chance is 55 at
  // loyalty 0, a loyalty of 25 brings it to 30; the assertion inside the loop confirms it.
  const u8 betrayalLoyalty = static_cast<u8>(open - 30);
  // A royal target cannot be incited: revolt at chance 0.
  CGeneral* prince = MakeGeneral(41, m_enemyCity, 50, 50, 100);
  prince->FatherField() = m_enemyKing->Index();
  // A very loyal, long-serving target: the rumour's chance is positive, its effect 0.
  CGeneral* loyal = MakeGeneral(42, m_enemyCity, 50, 50, 100);
  loyal->LoyaltyField().Assign(100);
  loyal->ServiceYearField().Assign(g_World.Year() - 10);

  // kNearMiss is a failure that nobody notices, while kCaptured stands for a failure that leads to
  // discovery and ends with the leader in the enemy city's hands.
  enum Outcome { kSuccess, kNearMiss, kCaptured };
  using Mission = std::function<int(CGeneral*)>;
  const Mission betrayal = [this](CGeneral* p) { return m_spy->Betrayal(p); };
  const Mission revolt = [this](CGeneral* p) { return m_spy->Revolt(p); };
  const Mission rumour = [this](CGeneral* p) { return m_spy->Rumour(p); };
  struct Case {
    const char* what;
    Mission mission;
    CGeneral* person;
    u16 draw;
    Outcome outcome;
  };
  // Each pair of rows brackets an edge. At chance 30 success ends between 14 and 15, half the
  // chance, and discovery starts between 34 and 35, five above it. At chance 0 a draw of 0 still
  // succeeds and discovery starts at 21. The rumour row shows that even the best draw leads to
  // discovery when the rumour would change nothing.
  const Case cases[] = {
      {"betrayal 0", betrayal, m_target, 0, kSuccess},
      {"betrayal 14", betrayal, m_target, 14, kSuccess},
      {"betrayal 15", betrayal, m_target, 15, kNearMiss},
      {"betrayal 34", betrayal, m_target, 34, kNearMiss},
      {"betrayal 35", betrayal, m_target, 35, kCaptured},
      {"betrayal 99", betrayal, m_target, 99, kCaptured},
      {"revolt at chance 0, draw 0", revolt, prince, 0, kSuccess},
      {"revolt at chance 0, draw 1", revolt, prince, 1, kNearMiss},
      {"revolt at chance 0, draw 20", revolt, prince, 20, kNearMiss},
      {"revolt at chance 0, draw 21", revolt, prince, 21, kCaptured},
      {"rumour without effect, draw 0", rumour, loyal, 0, kCaptured},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A success moves the person to the other nation and a capture frees the spy, so every case
    // starts from rebuilt records. The city's unit list is emptied along with the tables, or it
    // would keep pointers to units that were reset.
    g_World.ResetSpyUnits(0);
    g_World.ResetMoveUnits(0);
    m_city->Units().RemoveAll();
    s_captives.clear();
    m_spy = LaunchSpy(0, 10, m_city, Near(m_enemyCity->Position()), 1000);
    m_leader->WitsField() = 100;
    m_target->LoyaltyField().Assign(betrayalLoyalty);
    m_target->SetCity(1);
    // A person won over in an earlier case has left this list, so it is emptied and filled again
    // with all four. Emptying it first also keeps those who stayed from being listed twice.
    m_enemyCity->Persons().RemoveAll();
    for (CGeneral* p : {m_enemyKing, m_target, prince, loyal}) {
      m_enemyCity->AddGeneral(p, false);
      p->SetIncited(false);
      p->SetCity(1);
      p->SetUnit(kUnitIdNone);
    }
    // The draws in the table only mean what their rows say at exactly this chance, so a change to
    // the formula stops the test here rather than showing up as a wrong outcome.
    ASSERT_EQ(CSpyUnit::BetrayalChance(m_leader, m_target, 200), 30u);
    ASSERT_GT(CSpyUnit::RumourChance(m_leader, loyal, 200), 0u);
    const u8 loyalty = c.person->Loyalty();
    // A capture takes three draws: the mission's, the leader's and the noticer's. For the other
    // outcomes the mission's draw alone settles the result.
    if (c.outcome == kCaptured)
      DrawsWillBe([&] { return Random(100) == c.draw && Captured(c.person); });
    else
      NextDrawIs(100, c.draw);
    const int result = c.mission(c.person);
    switch (c.outcome) {
      case kSuccess:
        EXPECT_EQ(result, 1);
        // Betrayal changes the person's nation at once, whereas a revolt only marks him as
        // incited, so either one counts as success.
        EXPECT_TRUE(c.person->Nation() == m_nation || c.person->IsIncited());
        break;
      case kNearMiss:
        EXPECT_EQ(result, 0);
        EXPECT_EQ(c.person->Nation(), m_enemy);
        // A near miss may cost the person some loyalty but must not raise it.
        EXPECT_LE(c.person->Loyalty(), loyalty);
        EXPECT_FALSE(c.person->IsIncited());
        EXPECT_TRUE(s_captives.empty());
        break;
      case kCaptured:
        // Missions return 2 when the spy was discovered and caught, unlike Discovered itself,
        // which returns 1 for that.
        EXPECT_EQ(result, 2);
        ASSERT_EQ(s_captives.size(), 1u);
        EXPECT_EQ(s_captives[0].holder, m_enemyCity);
        EXPECT_EQ(s_captives[0].prisoner, m_leader);
        break;
    }
  }
}

TEST_F(SpyMissionTest, AKingIsHarderToAssassinateAndPerson446CannotBe) {
  m_leader->BattleField() = 100;
  m_leader->WitsField() = 100;
  // The king and his general alike, both in the city's generals with the king as lord.
  for (CGeneral* p : {m_enemyKing, m_target}) {
    p->WitsField() = 20;
    p->BattleField() = 20;
    p->SetBirthYear(g_World.Year() - 30);
  }
  const u32 general = CSpyUnit::AssassinationChance(m_leader, m_target, 200);
  // Above 2, so that the king's halved chance below is at least 1 and the comparison cannot pass
  // as 0 against 0.
  ASSERT_GT(general, 2u);
  EXPECT_EQ(CSpyUnit::AssassinationChance(m_leader, m_enemyKing, 200), general / 2);
  // Only the id of the same general changes, with his abilities as before, so the drop to 0 can
  // come from nothing else.
  m_target->IdField() = 446;
  EXPECT_EQ(CSpyUnit::AssassinationChance(m_leader, m_target, 200), 0u);
  // Without a bribe nothing but an unowned city can fall.
  m_target->IdField() = 1040;
  EXPECT_EQ(CSpyUnit::AssassinationChance(m_leader, m_target, 0), 0u);
  EXPECT_EQ(CSpyUnit::CitySabotageChance(MakeCity(3, nullptr, P(70, 70)), m_leader, 0), 100u);
}

// ---------------------------------------------------------------- discovery

TEST_F(SpyMissionTest, ACapturedSpysGoldGoesToTheCityAndItsLeaderToItsFate) {
  m_spy->GoldField() = 120;
  // The city's gold stops at 50000: 49950 + 120 would be 50070, so the last 70 are lost.
  m_enemyCity->GoldField() = 49950;
  // Adds 40 to the noticer's bound, which widens the range of draws that lead to a capture.
  m_enemyCity->SoldiersField() = 20000;
  // The cell and the merit are read beforehand, since the capture frees the spy's record and
  // rewards the general who noticed it.
  const CMapPoint cell = m_spy->Position();
  const u8 merit = m_target->Merit();
  // Discovered is called directly here, so there is no mission draw to account for before the
  // leader's and the noticer's.
  DrawsWillBe([&] { return Captured(m_target); });
  EXPECT_EQ(m_spy->Discovered(m_target), 1);
  EXPECT_EQ(m_enemyCity->Gold(), 50000);
  EXPECT_GT(m_target->Merit(), merit);
  // The record is free before the prisoner is handed over.
  EXPECT_FALSE(m_spy->IsUsed());
  EXPECT_EQ(m_spy->Gold(), 0);
  EXPECT_FALSE(Map().HasSpyUnit(cell));
  // Find gives the position in the list, or -1 when the unit is not in it.
  EXPECT_EQ(m_city->Units().Find(m_spy), -1);
  EXPECT_EQ(m_leader->UnitId(), kUnitIdNone);
  ASSERT_EQ(s_captives.size(), 1u);
  EXPECT_EQ(s_captives[0].holder, m_enemyCity);
  EXPECT_EQ(s_captives[0].prisoner, m_leader);
}

// The holder's player releases him in the prisoner dialog (its default answer).
TEST_F(SpyMissionTest, ACapturedLeaderReleasedByTheHolderWalksHome) {
  ResetSpyServices();
  MakePlayer(m_enemy);
  m_enemyCity->SoldiersField() = 20000;
  DrawsWillBe([&] { return Captured(m_target); });
  EXPECT_EQ(m_spy->Discovered(m_target), 1);
  g_World.ClearPlayerNations();
  EXPECT_FALSE(m_spy->IsUsed());
  // The spy's own record is gone by now, so the leader must have been given a separate move unit,
  // which his home city lists among its units.
  CUnit* unit = m_leader->Unit();
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(UnitKindOf(unit), kUnitKindMove);
  EXPECT_EQ(unit->TargetCity(), m_city);
  EXPECT_GE(m_city->Units().Find(unit), 0);
}

TEST_F(SpyMissionTest, ADrivenOffSpyLosesItsFundAndItsLeaderWalksHome) {
  // Equal to a known amount so that a refund would show: if the spy's 1000 gold came back, the
  // city would hold 2000.
  m_city->GoldField() = 1000;
  m_enemyCity->SoldiersField() = 20000;
  DrawsWillBe([&] { return DrivenOff(m_target); });
  EXPECT_EQ(m_spy->Discovered(m_target), 1);
  EXPECT_FALSE(m_spy->IsUsed());
  EXPECT_EQ(m_city->Gold(), 1000);
  EXPECT_TRUE(s_captives.empty());
  CUnit* unit = m_leader->Unit();
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(UnitKindOf(unit), kUnitKindMove);
  EXPECT_EQ(unit->Action(), kUnitActionMove);
  EXPECT_EQ(unit->TargetCity(), m_city);
  EXPECT_GE(m_city->Units().Find(unit), 0);
  // While he is on the road he belongs to the move unit and is not yet among the generals present
  // in the city.
  EXPECT_FALSE(m_city->HasGeneral(m_leader));
}

TEST_F(SpyMissionTest, WithoutAFreeMoveUnitADrivenOffLeaderGoesStraightHome) {
  // A move unit with culture 0 counts as taken, so this fills the whole table and leaves no record
  // for the walk home.
  for (u32 i = 0; i < kUnitTableCount; ++i) g_World.MoveUnit(i)->CultureField().Assign(0);
  m_enemyCity->SoldiersField() = 20000;
  DrawsWillBe([&] { return DrivenOff(m_target); });
  EXPECT_EQ(m_spy->Discovered(m_target), 1);
  EXPECT_EQ(m_leader->UnitId(), kUnitIdNone);
  EXPECT_TRUE(m_city->HasGeneral(m_leader));
  EXPECT_EQ(m_leader->Position(), m_city->Position());
}

TEST_F(SpyMissionTest, AnUnnoticedSpyStaysAsItWas) {
  // Discovered returns 0 only when nobody noticed. Its 1 covers both capture and driving off,
  // which the tests above tell apart by s_captives and by the leader's unit.
  DrawsWillBe([&] { return Unnoticed(m_target); });
  EXPECT_EQ(m_spy->Discovered(m_target), 0);
  EXPECT_TRUE(m_spy->IsUsed());
  EXPECT_EQ(m_spy->Gold(), 1000);
  EXPECT_EQ(m_leader->Unit(), m_spy);
}

// ---------------------------------------------------------------- the missions' effects

TEST_F(SpyMissionTest, AWonOverGeneralServesTheSpysNationAndWalksToItsCity) {
  m_leader->WitsField() = 100;
  m_target->LoyaltyField().Assign(0);
  CArmyUnit* army = MakeArmy(3, m_target, 400);  // inside his city
  m_enemyCity->SoldiersField() = 0;
  NextDrawIs(100, 0);
  EXPECT_EQ(m_spy->Betrayal(m_target), 1);
  EXPECT_FALSE(army->IsUsed());  // the army he left behind was disbanded
  EXPECT_EQ(m_target->City(), m_city);
  EXPECT_EQ(m_target->Nation(), m_nation);
  // He changes city and nation at once but arrives later: until then neither the old city nor the
  // new one has him present, and only the move unit carries him.
  EXPECT_FALSE(m_enemyCity->HasGeneral(m_target));
  CUnit* unit = m_target->Unit();
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(UnitKindOf(unit), kUnitKindMove);
  EXPECT_EQ(unit->TargetCity(), m_city);
  EXPECT_TRUE(unit->HasActed());
  EXPECT_GT(m_leader->Merit(), 0);
  // One attempt costs 200 of the 1000 gold.
  EXPECT_EQ(m_spy->Gold(), 800);
  EXPECT_TRUE(m_spy->HasActed());

  // Without a free move unit he goes straight into his new city.
  CGeneral* other = MakeGeneral(41, m_enemyCity);
  other->LoyaltyField().Assign(0);
  for (u32 i = 0; i < kUnitTableCount; ++i) g_World.MoveUnit(i)->CultureField().Assign(0);
  NextDrawIs(100, 0);
  // The spy has already acted, yet the mission goes through: the acted bit does not stop a mission
  // that is called directly.
  EXPECT_EQ(m_spy->Betrayal(other), 1);
  EXPECT_TRUE(m_city->HasGeneral(other));
  EXPECT_EQ(other->UnitId(), kUnitIdNone);
  EXPECT_EQ(other->Position(), m_city->Position());
}

TEST_F(SpyMissionTest, AnAssassinationKillsAndCountsForTheNationsScore) {
  m_leader->BattleField() = 100;
  m_leader->WitsField() = 100;
  m_target->WitsField() = 1;
  m_target->BattleField() = 1;
  ASSERT_GT(CSpyUnit::AssassinationChance(m_leader, m_target, 200), 0u);
  // Taken before the attempt, because the victim's record is released by the kill and the leader's
  // merit is a sixth of this sum.
  const u16 sum = m_target->AbilitySum();
  NextDrawIs(100, 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(m_spy->Assassination(m_target), 1);
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 1102), 1);  // detailed news
  EXPECT_FALSE(m_target->IsInUse());
  EXPECT_FALSE(m_enemyCity->HasGeneral(m_target));
  EXPECT_EQ(m_nation->ReignStatistic2Field(), 501);
  EXPECT_EQ(m_leader->Merit(), sum / 6);
  // A failed attempt still counts one.
  m_enemyKing->WitsField() = 100;
  m_enemyKing->BattleField() = 100;
  // The worst draw leads to failure and possibly on to discovery, whose draws are not fixed here.
  // That is why the result of the call is left unchecked and only the count and the king's
  // survival are.
  NextDrawIs(100, 99);
  m_spy->Assassination(m_enemyKing);
  EXPECT_EQ(m_nation->ReignStatistic2Field(), 502);
  EXPECT_TRUE(m_enemyKing->IsInUse());
}

TEST_F(SpyMissionTest, ASawmillCityNeverFallsAnUnownedOneAlwaysButOnlyLightly) {
  m_leader->BattleField() = 100;
  m_leader->WitsField() = 60;
  m_enemyCity->SetTitle(5, true);  // a sawmill
  m_enemyCity->Persons().RemoveAll();  // no lord to notice
  CCity* unowned = MakeCity(3, nullptr, P(70, 70), 500);
  for (u32 seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    // Neither result may depend on luck, so thirty different sequences are tried instead of one
    // chosen draw.
    SeedRandom(seed);
    m_enemyCity->DefenceField() = 300;
    EXPECT_EQ(m_spy->SabotageCity(m_enemyCity), 0);
    EXPECT_EQ(m_enemyCity->Defence(), 300);
    unowned->DefenceField() = 500;
    // At scale 5 the share is 100 / 10 = 10 percent, so 500 loses 50. The defence must be set
    // again each round, or the next loss would be reckoned from 450.
    unowned->ScaleRef() = 5;
    EXPECT_EQ(m_spy->SabotageCity(unowned), 1);
    // Light damage: defence × (100 / (2 × 5)) / 100.
    EXPECT_EQ(unowned->Defence(), 450);
    // Each attempt on the unowned city spends 200, so without a refill the fund would be empty
    // long before the thirtieth round.
    m_spy->GoldField() = 1000;
  }
}

TEST_F(SpyMissionTest, HeavyDamageToACapitalStealsItsLeastItem) {
  m_leader->BattleField() = 100;
  m_leader->WitsField() = 100;
  // With wits 1 and no garrison the king's draw as noticer has a bound of just 1, which keeps
  // discovery out of this test.
  m_enemyKing->WitsField() = 1;
  m_enemyCity->SoldiersField() = 0;
  for (u8 i = 3; i <= 5; ++i) {
    CCultureItem* item = g_World.CultureItem(i);
    item->CodeField() = i;
    item->AttributesField() = static_cast<u8>(i == 3 ? 2 : 1);  // grade 2, 1, 1
  }
  m_enemyCity->CultureItemSlotField(0) = 3;
  m_enemyCity->CultureItemSlotField(1) = 4;
  m_enemyCity->CultureItemSlotField(2) = 5;
  ASSERT_TRUE(m_enemyCity->IsCapital());
  EXPECT_EQ(m_spy->PickCultureItemToSteal(m_enemyCity), g_World.CultureItem(4));  // the first of equals
  // An item the spy's own nation already owns is passed over, which moves the choice from item 4
  // to the equally graded item 5.
  m_nation->GiveCultureItem(4);
  EXPECT_EQ(m_spy->PickCultureItemToSteal(m_enemyCity), g_World.CultureItem(5));
  EXPECT_EQ(m_spy->PickCultureItemToSteal(m_city), nullptr);  // a capital without items
  EXPECT_EQ(m_spy->PickCultureItemToSteal(MakeCity(3, m_enemy, P(70, 70))), nullptr);  // not a capital

  m_enemyCity->DefenceField() = 100;
  m_enemyCity->ScaleRef() = 1;
  const u32 chance = CSpyUnit::CitySabotageChance(m_enemyCity, m_leader, 200);
  ASSERT_GT(chance, 0u);
  // Two draws decide the attempt: the first, below the chance, makes it succeed, and the second,
  // below 20, makes the damage heavy, which is what opens the way to the theft.
  DrawsWillBe([&] { return Random(100) < chance && Random(100) < 20; });
  EXPECT_EQ(m_spy->SabotageCity(m_enemyCity), 1);
  EXPECT_EQ(m_enemyCity->Defence(), 50);  // heavy: defence × (100 / 2) / 100
  EXPECT_TRUE(m_nation->OwnsCultureItem(5));
  EXPECT_EQ(m_leader->Merit(), 50);
}

TEST_F(SpyMissionTest, OnlyADestroyedPortRebuildsTheRoadLinks) {
  const CMapPoint farm = P(120, 120);
  const CMapPoint port = P(120, 124);
  Map().PlaceFacility(farm, 1, 1, 0);
  Map().PlaceFacility(port, kFacilityPort, 1, 0);
  // The stale link serves as a probe: a rebuild finds no road behind it and drops it, so it
  // survives exactly as long as no rebuild takes place.
  m_city->SetRoadLink(m_enemyCity);  // a link no road holds any more
  // The farm has to come first, because the port's destruction clears the link that shows the farm
  // left the links alone. Both cells lie in no territory, where sabotage succeeds without a fixed
  // draw.
  EXPECT_EQ(m_spy->SabotageCell(farm), 1);
  EXPECT_FALSE(Map().HasFacilityAt(farm));
  EXPECT_TRUE(m_city->IsRoadLinked(m_enemyCity));
  EXPECT_EQ(m_spy->SabotageCell(port), 1);
  EXPECT_FALSE(Map().HasFacilityAt(port));
  EXPECT_FALSE(m_city->IsRoadLinked(m_enemyCity));
}

TEST_F(SpyMissionTest, DisruptionLeavesASlotAtMorale9AsItWas) {
  m_leader->WitsField() = 100;
  CGeneral* general = MakeGeneral(45, m_enemyCity, 50, 50, 1);
  CArmyUnit* army = FieldArmy(0, general, Near(m_spy->Position()), {{0, 1000}, {0, 1000}, {0, 1000}});
  for (u32 i = 0; i < 3; ++i) army->TroopSlot(i).MoraleField().Assign(i == 0 ? 9 : 50);
  army->TroopSlot(2).FlagsField() = CTroopSlot::kDisruptedMask;
  EXPECT_EQ(m_spy->Disruption(army), 1);  // every chance is above 100
  EXPECT_TRUE(army->TroopSlot(0).IsDisrupted());
  // Low morale protects only the morale: the slot is still marked as disrupted.
  EXPECT_EQ(army->TroopSlot(0).Morale(), 9);
  EXPECT_TRUE(army->TroopSlot(1).IsDisrupted());
  // The loss is drawn, not fixed: from 50 it takes 3 to 7 points.
  EXPECT_GE(army->TroopSlot(1).Morale(), 43);
  EXPECT_LE(army->TroopSlot(1).Morale(), 47);
  EXPECT_EQ(army->TroopSlot(2).Morale(), 50);  // already disrupted: not tried again
}

TEST_F(SpyMissionTest, ADisputeSetsTheKingsNationAgainstTheNationItChooses) {
  CNation* nearEnemy = MakeNation(2);
  CCity* a = MakeCity(2, nearEnemy, P(86, 50));
  CNation* nearHome = MakeNation(3);
  CCity* b = MakeCity(3, nearHome, P(54, 50));
  // Of the two candidates the one whose city has the larger garrison is chosen: 200 against 100
  // picks nearHome, and raising the other to 300 turns the choice around.
  a->SoldiersField() = 100;
  b->SoldiersField() = 200;
  EXPECT_EQ(m_spy->ChooseDisputeNation(m_enemyKing), nearHome);
  a->SoldiersField() = 300;
  EXPECT_EQ(m_spy->ChooseDisputeNation(m_enemyKing), nearEnemy);
  g_World.CityList().Remove(b);
  EXPECT_EQ(m_spy->ChooseDisputeNation(m_enemyKing), nearEnemy);  // the one city near both

  m_leader->WitsField() = 100;
  NextDrawIs(100, 0);
  EXPECT_EQ(m_spy->Dispute(m_enemyKing), 1);
  EXPECT_EQ(m_enemy->Target(), nearEnemy);
  EXPECT_EQ(m_leader->Merit(), m_enemyKing->Wits() / 2);
  g_World.CityList().Remove(a);
  // -1 keeps the case where there is nobody to set the king against apart from 0, a failed
  // attempt.
  EXPECT_EQ(m_spy->Dispute(m_enemyKing), -1);  // no nation to choose
}

TEST_F(SpyMissionTest, AWiseGeneralWarnsAPlayerOfThePlot) {
  MakePlayer(m_enemy);
  CGeneral* wise = MakeGeneral(41, m_enemyCity, 50, 50, 80);
  struct Case {
    u32 action;
    u8 wits;
    int warnings;
  };
  // The warning needs wits of at least 70: 70 warns and 69 does not. Action 43 brings none even at
  // 80.
  for (const Case c : {Case{40, 80, 1}, Case{41, 70, 1}, Case{42, 69, 0}, Case{43, 80, 0}, Case{44, 80, 1}}) {
    SCOPED_TRACE(c.action);
    wise->WitsField() = c.wits;
    // Keeps the king below the threshold, so that a warning can be put down to the wise general.
    m_enemyKing->WitsField() = 60;
    testing::internal::CaptureStderr();
    m_spy->WarnTargetNation(m_target, c.action);
    EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 1069), c.warnings);
  }
}

}  // namespace
