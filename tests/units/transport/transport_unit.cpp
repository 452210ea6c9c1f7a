/*
 * Checks how a transport hands gold and food to armies and cities, both when told to directly and
 * under a standing order that runs over several seasons. A supply first tests the target, then
 * moves what fits below the receiver's cap or leaves the amounts to a dialog, and finally marks
 * the unit as having acted. The dialogs are reached through global hooks, which are reset around
 * each test. Under an order the transport walks until it is beside the target, supplies it and is
 * then sent home. Loads are charged to the home city at launch and can be returned to it on
 * disbanding.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/boxes/GameMessages.h"
#include "units/unit_fixture.h"

namespace {

class TransportTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    // The dialog hooks are global and would outlast the test that set them, so they are reset both
    // here and in TearDown.
    ResetGameMessageServices();
    LoadNumberedMessages({1020, 1065, 1066, 1068, 2186, 2187, 2188, 2189});
    MakePlayer(m_nation);
  }
  void TearDown() override {
    ResetGameMessageServices();
    UnitTest::TearDown();
  }

  // An army of the nation out on the map at the point, with that much food.
  CArmyUnit* FieldArmy(u16 index, u16 person, const CMapPoint& at, u16 food) {
    CArmyUnit* army = MakeArmy(index, MakeGeneral(person, m_city), 100);
    army->Launch(at, g_World.General(person));
    // Food is written after the launch, so the army holds exactly this amount whatever the launch
    // did.
    army->FoodField() = food;
    return army;
  }
  // The loads are written straight into the launched unit, so a test can pick amounts without
  // stocking the home city. Record 0 and person 10 are used on each call, so a loop has to disband
  // the unit before asking for the next one.
  CTransportUnit* Transport(const CMapPoint& at, u16 gold, u16 food) {
    CGeneral* leader = MakeGeneral(10, m_city);
    leader->SetActed(false);
    CTransportUnit* unit = LaunchTransport(0, leader, at);
    unit->GoldField() = gold;
    unit->FoodField() = food;
    return unit;
  }

  // The dialog hooks are lambdas without captures, so the count and the answer they use have to be
  // static. They keep their values between tests, and a test must set them before use.
  static inline int s_dialogs = 0;
  static inline int s_answer = 0;
};

// ---------------------------------------------------------------- what fits

TEST_F(TransportTest, AnArmyTakesWhatFitsBelowItsCap) {
  // An army holds up to 3000 food and the rest stays aboard. With 1801 in the army 1199 fits, so
  // 801 of 2000 remains, and the merit is 1199 / 100 + 1 = 12 in whole numbers.
  const struct {
    u16 armyFood, carried;
    u16 armyAfter, carriedAfter;
    u8 merit;
  } cases[] = {
      {2950, 500, 3000, 450, 1},  // 50 moved: 50 / 100 + 1
      {0, 1000, 1000, 0, 11},
      {1801, 2000, 3000, 801, 12},  // 1199 moved
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.armyFood);
    CArmyUnit* army = FieldArmy(1, 20, P(60, 60), c.armyFood);
    CTransportUnit* unit = Transport(P(60, 61), 0, c.carried);
    // The same general leads in each case, so merit starts from 0 to show the award of this one
    // supply.
    g_World.General(10)->MeritField().Assign(0);
    EXPECT_TRUE(unit->CanSupplyArmyHere(army));
    // With both flags false the goods move at once, without a dialog.
    EXPECT_EQ(unit->SupplyArmy(army, false, false), 1);
    EXPECT_EQ(army->Food(), c.armyAfter);
    EXPECT_EQ(unit->Food(), c.carriedAfter);
    EXPECT_EQ(g_World.General(10)->Merit(), c.merit);
    EXPECT_TRUE(unit->HasActed());
    // Both records are used again by the next row; the loads are dropped, not returned.
    unit->Disband(false, true);
    army->Disband(false, true);
  }
}

TEST_F(TransportTest, ACityTakesWhatFitsBelowItsCaps) {
  CCity* other = MakeCity(2, m_nation, P(60, 60));
  // Gold and food are each capped at 50000 and fitted separately, so in the last row full gold
  // does not stop 1000 food from going in. Merit counts both together at a lower rate than for an
  // army: 3000 + 1000 gives 4000 / 2000 + 1 = 3.
  const struct {
    u16 cityGold, cityFood, gold, food;
    u16 cityGoldAfter, cityFoodAfter, goldAfter, foodAfter;
    u8 merit;
  } cases[] = {
      {49990, 0, 100, 100, 50000, 100, 90, 0, 1},  // (10 + 100) / 2000 + 1
      {0, 0, 3000, 1000, 3000, 1000, 0, 0, 3},
      {50000, 49000, 500, 4000, 50000, 50000, 500, 3000, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cityGold);
    other->GoldField() = c.cityGold;
    other->FoodRef() = c.cityFood;
    CTransportUnit* unit = Transport(P(61, 61), c.gold, c.food);
    g_World.General(10)->MeritField().Assign(0);
    EXPECT_EQ(unit->SupplyCity(other, false, false), 1);
    EXPECT_EQ(other->Gold(), c.cityGoldAfter);
    EXPECT_EQ(other->Food(), c.cityFoodAfter);
    EXPECT_EQ(unit->Gold(), c.goldAfter);
    EXPECT_EQ(unit->Food(), c.foodAfter);
    EXPECT_EQ(g_World.General(10)->Merit(), c.merit);
    unit->Disband(false, true);
  }
  // A city at both caps has no room: refused, nothing acted.
  CTransportUnit* unit = Transport(P(61, 61), 10, 10);
  // This relies on the last row having left the city at 50000 of both; with another row last there
  // would be room.
  EXPECT_FALSE(unit->CanSupplyCityHere(other));
  EXPECT_EQ(unit->SupplyCity(other, false, false), -1);
  EXPECT_FALSE(unit->HasActed());
}

TEST_F(TransportTest, TargetsOfASupply) {
  CArmyUnit* army = FieldArmy(1, 20, P(60, 60), 0);
  CTransportUnit* unit = Transport(P(60, 61), 500, 0);
  // Gold without food supplies no army.
  EXPECT_FALSE(unit->CanSupplyArmyHere(army));
  EXPECT_FALSE(unit->IsSupplyTargetArmy(army));
  testing::internal::CaptureStderr();
  // The refusal is told because of the true flag; the later checks with false ask only for the
  // verdict.
  EXPECT_FALSE(unit->CheckArmyTarget(army, true));
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 1020), 1);
  EXPECT_EQ(unit->SupplyArmy(army, true, false), -1);
  // A refused supply does not use up the unit's action.
  EXPECT_FALSE(unit->HasActed());

  unit->FoodField() = 100;
  EXPECT_TRUE(unit->CheckArmyTarget(army, false));
  CUnitList near;
  // Only armies that can be supplied right now are counted, so the same army drops out below once
  // it is full.
  EXPECT_EQ(unit->CollectNeighbourArmies(near), 1);
  army->FoodField() = 3000;  // full: a target still, but nothing to take
  EXPECT_TRUE(unit->IsSupplyTargetArmy(army));
  EXPECT_FALSE(unit->CanSupplyArmyHere(army));
  EXPECT_EQ(unit->CollectNeighbourArmies(near), 0);

  // An army of another nation, and an army inside its home city, are no targets.
  CArmyUnit* foreign = MakeArmy(2, MakeGeneral(30, m_enemyCity), 100);
  // The foreign army is out on the map near the transport, so its nation is what rules it out.
  foreign->Launch(P(59, 61), g_World.General(30));
  EXPECT_FALSE(unit->IsSupplyTargetArmy(foreign));
  EXPECT_FALSE(unit->CheckArmyTarget(foreign, false));
  CArmyUnit* inside = MakeArmy(3, MakeGeneral(21, m_city), 100);
  InsideCity(inside, g_World.General(21));
  EXPECT_FALSE(unit->IsSupplyTargetArmy(inside));
  // The direct call refuses the army as well, and again the action is not used up.
  EXPECT_EQ(unit->SupplyArmy(inside, false, false), -1);
  EXPECT_FALSE(unit->HasActed());

  // Cities: the nation's own, with something carried.
  CCity* other = MakeCity(2, m_nation, Step(unit->Position(), kDirectionSouthWest));
  EXPECT_TRUE(unit->IsSupplyTargetCity(other));
  EXPECT_EQ(unit->FindNeighbourCity(), other);
  EXPECT_FALSE(unit->IsSupplyTargetCity(m_enemyCity));
  EXPECT_FALSE(unit->CheckCityTarget(m_enemyCity, false));
  // With nothing aboard, even the nation's own city on the next cell is no target, and the
  // neighbour search finds none.
  unit->GoldField() = 0;
  unit->FoodField() = 0;
  EXPECT_FALSE(unit->IsSupplyTargetCity(other));
  EXPECT_EQ(unit->FindNeighbourCity(), nullptr);
  // A transport whose city lost its owner has no nation to serve, nor has the army.
  unit->FoodField() = 100;
  army->FoodField() = 0;
  // Transport and army both get their nation through this home city, so one write takes it from
  // both. Two missing nations must not pass as the same nation. The transport carries food and the
  // army has room, so neither of those explains the refusal.
  m_city->OwnerNationField() = 80;
  EXPECT_FALSE(unit->IsSupplyTargetArmy(army));
  EXPECT_FALSE(unit->CheckArmyTarget(army, false));
  EXPECT_FALSE(unit->IsSupplyTargetCity(m_city));
}

// ---------------------------------------------------------------- the dialog

TEST_F(TransportTest, TheDialogDecidesAnInteractiveSupply) {
  CArmyUnit* army = FieldArmy(1, 20, P(60, 60), 0);
  CTransportUnit* unit = Transport(P(60, 61), 0, 500);
  s_dialogs = 0;
  // Each hook counts its opening and returns the prepared answer, 0 for cancel or 1 for confirm,
  // without touching the loads.
  g_GameMessageServices.m_supplyArmy = [](CUnit*, CUnit*) { return ++s_dialogs, s_answer; };
  g_GameMessageServices.m_supplyCity = [](CUnit*, CCity*) { return ++s_dialogs, s_answer; };
  s_answer = 0;  // cancelled
  testing::internal::CaptureStderr();
  // Cancelling returns -1 just as a refused target does, and leaves the loads and the acted mark
  // alone.
  EXPECT_EQ(unit->SupplyArmy(army, true, true), -1);
  EXPECT_EQ(unit->SupplyCity(m_city, true, true), -1);
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 1066), 0);
  EXPECT_EQ(s_dialogs, 2);
  EXPECT_FALSE(unit->HasActed());
  EXPECT_EQ(army->Food(), 0);
  EXPECT_EQ(unit->Food(), 500);

  s_answer = 1;  // confirmed: the dialog moved whatever it moved
  testing::internal::CaptureStderr();
  // After a confirmation the supply only reports and marks the unit as acted. Moving the goods is
  // the dialog's part, so the 500 food is still aboard.
  EXPECT_EQ(unit->SupplyArmy(army, true, true), 1);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Shown(told, 1066), 1);
  EXPECT_TRUE(unit->HasActed());
  EXPECT_EQ(unit->Food(), 500);  // the stand-in dialog moved nothing
  // A refused target never opens the dialog.
  EXPECT_EQ(unit->SupplyCity(m_enemyCity, true, true), -1);
  // Two cancelled dialogs and one confirmed make 3; the refused city adds none.
  EXPECT_EQ(s_dialogs, 3);
}

// ---------------------------------------------------------------- launch and disband

TEST_F(TransportTest, ReLaunchingSettlesOnlyTheChange) {
  CGeneral* leader = MakeGeneral(10, m_city);
  m_city->GoldField() = 1000;
  m_city->FoodRef() = 1000;
  CTransportUnit* unit = g_World.TransportUnit(0);
  // The request for 60000 food is cut to the unit's cap of 50000. The city has only 1000, and its
  // stock stops at 0 instead of wrapping round as an unsigned value would.
  unit->Launch(P(51, 51), leader, 300, 60000);
  EXPECT_EQ(unit->Gold(), 300);
  EXPECT_EQ(unit->Food(), 50000);
  EXPECT_EQ(m_city->Gold(), 700);
  EXPECT_EQ(m_city->Food(), 0);  // never below 0
  // Going into the city keeps the loads aboard, so the next launch settles differences: 300 to 100
  // gold returns 200, and 50000 to 49000 food returns 1000.
  unit->GoIntoCity(m_city);  // re-formed inside the city
  unit->Launch(P(51, 51), leader, 100, 49000);
  EXPECT_EQ(unit->Gold(), 100);
  EXPECT_EQ(m_city->Gold(), 900);  // 200 back
  EXPECT_EQ(m_city->Food(), 1000);
  // The unit was already in the city's list, and launching again must not enter it twice.
  EXPECT_EQ(m_city->Units().Find(unit), 0);
  EXPECT_EQ(m_city->Units().GetCount(), 1);

  // Returned loads respect the city's cap: 49950 + 100 gold stops at 50000, while 1000 + 49000
  // food reaches it exactly.
  m_city->GoldField() = 49950;
  unit->Disband(true, true);
  EXPECT_EQ(m_city->Gold(), 50000);
  EXPECT_EQ(m_city->Food(), 50000);
  EXPECT_FALSE(unit->IsUsed());
  EXPECT_EQ(unit->Gold(), 0);

  // Without the return flag the loads are lost.
  unit->Launch(P(51, 51), leader, 100, 0);
  // The city's gold is cleared after the launch has been paid, so a refund would show up as more
  // than 0.
  m_city->GoldField() = 0;
  unit->Disband(false, true);
  EXPECT_EQ(m_city->Gold(), 0);
}

// ---------------------------------------------------------------- the standing order

TEST_F(TransportTest, AnEntrustedTransportSuppliesAnArmyAndGoesHome) {
  CArmyUnit* army = FieldArmy(1, 20, P(60, 50), 1000);
  CTransportUnit* unit = Transport(P(52, 50), 0, 500);
  u16 id = 0;
  unit->SetOrder(kUnitActionSupply, kUnitKindArmy, army->GlobalId(id));
  int seasons = 0;
  std::string told;
  // One pass is one season. The loop ends when the order changes, and the limit of 6 keeps a
  // transport that never arrives from hanging the test.
  while (unit->Action() == kUnitActionSupply && seasons < 6) {
    // The acted mark set by the last season has to be cleared before the unit is run again.
    unit->ClearActedBit();
    testing::internal::CaptureStderr();
    EXPECT_EQ(unit->ExecuteOrder(), 0);
    // The capture is restarted each season, so the texts are joined to check that the supply was
    // reported once over the whole journey.
    told += testing::internal::GetCapturedStderr();
    EXPECT_TRUE(unit->HasActed());
    ++seasons;
  }
  EXPECT_GE(seasons, 2);  // sixteen steps of plain at 3 points each, six steps a season
  EXPECT_LT(seasons, 6);
  EXPECT_EQ(MapDistance(unit->Position(), army->Position()), 1);
  EXPECT_EQ(army->Food(), 1500);
  EXPECT_EQ(unit->Food(), 0);
  EXPECT_EQ(Shown(told, 2187), 1);
  // The finished supply is replaced by a move to the home city that is itself a standing order, so
  // later seasons carry on with the walk.
  EXPECT_EQ(unit->Action(), kUnitActionMove);  // going home
  EXPECT_EQ(unit->TargetCity(), m_city);
  EXPECT_TRUE(unit->HasStandingOrder());
}

TEST_F(TransportTest, AnArmyGoneOrFullEndsTheOrder) {
  CArmyUnit* army = FieldArmy(1, 20, P(60, 50), 3000);
  CTransportUnit* unit = Transport(Step(P(60, 50), kDirectionSouthWest), 0, 500);
  u16 id = 0;
  unit->SetOrder(kUnitActionSupply, kUnitKindArmy, army->GlobalId(id));
  testing::internal::CaptureStderr();
  unit->ExecuteOrder();
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 1065), 1);  // full: nothing needed
  EXPECT_EQ(unit->Action(), kUnitActionMove);
  // The load stays aboard for the way home.
  EXPECT_EQ(unit->Food(), 500);

  // The army gone into its city is no target any more.
  unit->SetOrder(kUnitActionSupply, kUnitKindArmy, army->GlobalId(id));
  // The army goes in after the order was given, so the lost target is only noticed when the order
  // runs.
  army->GoIntoCity(m_city);
  unit->ClearActedBit();
  testing::internal::CaptureStderr();
  unit->ExecuteOrder();
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 2186), 1);
  // Unlike a full army, a lost one leaves the transport without an order, and it is not sent home.
  EXPECT_EQ(unit->Action(), kUnitActionNone);
  EXPECT_FALSE(unit->HasStandingOrder());
  EXPECT_TRUE(unit->HasActed());
}

TEST_F(TransportTest, AnEntrustedTransportSuppliesACity) {
  CCity* other = MakeCity(2, m_nation, P(56, 50));
  // There is room for only 1000 of the 2000 gold. A partial delivery still completes the order,
  // and the other 1000 travels home.
  other->GoldField() = 49000;
  other->FoodRef() = 100;
  CTransportUnit* unit = Transport(P(51, 51), 2000, 300);
  unit->SetOrder(kUnitActionSupply, kTargetKindCity, g_World.IndexOf(other));
  std::string told;
  for (int season = 0; season < 3 && unit->Action() == kUnitActionSupply; ++season) {
    unit->ClearActedBit();
    testing::internal::CaptureStderr();
    unit->ExecuteOrder();
    told += testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(other->Gold(), 50000);
  EXPECT_EQ(other->Food(), 400);
  EXPECT_EQ(unit->Gold(), 1000);
  EXPECT_EQ(Shown(told, 2189), 1);
  EXPECT_EQ(unit->Action(), kUnitActionMove);

  // The city lost: reported, and the walk home starts at once.
  unit->SetOrder(kUnitActionSupply, kTargetKindCity, g_World.IndexOf(m_enemyCity));
  // The order was accepted for an enemy city, which serves here as a city that was lost; ownership
  // is tested when the order runs.
  unit->ClearActedBit();
  const CMapPoint before = unit->Position();
  testing::internal::CaptureStderr();
  unit->ExecuteOrder();
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 2188), 1);
  // The distance home shrinks within this same call, so the new move does not wait for another
  // season.
  EXPECT_LT(MapDistance(unit->Position(), m_city->Position()), MapDistance(before, m_city->Position()));
  EXPECT_TRUE(unit->HasActed());
}

TEST_F(TransportTest, BesideTheArmyButInsideItsCityTheTransportWaits) {
  CArmyUnit* army = FieldArmy(1, 20, Step(m_city->Position(), kDirectionNorthEast), 0);
  CPointsTransport unit;  // outside the tables, with no movement points
  // Without movement points the unit cannot leave the city, which keeps it in the one situation
  // this test needs.
  unit.m_points = 0;
  CGeneral* leader = MakeGeneral(10, m_city);
  InsideCity(&unit, leader);
  unit.FoodField() = 500;
  u16 id = 0;
  unit.SetOrder(kUnitActionSupply, kUnitKindArmy, army->GlobalId(id));
  // Being one cell from the army is not enough: from inside the city nothing is handed over, and
  // the order is kept for a later season.
  EXPECT_EQ(MapDistance(unit.Position(), army->Position()), 1);
  ASSERT_TRUE(unit.IsInHomeCity());
  unit.ExecuteOrder();
  EXPECT_EQ(army->Food(), 0);
  EXPECT_EQ(unit.Action(), kUnitActionSupply);
  EXPECT_TRUE(unit.HasActed());
  // Without a target the order only marks it acted.
  unit.ClearOrder(false);
  unit.ClearActedBit();
  EXPECT_EQ(unit.ExecuteOrder(), 0);
  EXPECT_TRUE(unit.HasActed());
  // The leader's record outlives this local unit, so the link is cut before the unit goes out of
  // scope.
  leader->SetUnit(kUnitIdNone);
}

}  // namespace
