/*
 * Checks how a unit carries out its order on the map: the walk itself, what stops or bends it, and
 * when the order ends. An order is an action with a target kind and id; WalkToTarget or
 * ExecuteOrder makes one season's walk towards it and marks the unit as acted, and the tests clear
 * that mark to begin another season. Messages 2172 to 2177 are counted to tell the endings apart.
 * The corridor helpers force a known route, so a stopping place can be named by its step number.
 */
#include <gtest/gtest.h>

#include <string>

#include "units/unit_fixture.h"
#include "world/map/PathFinder.h"

namespace {

class UnitWalkTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    LoadNumberedMessages({2172, 2173, 2174, 2175, 2176, 2177, 2227, 2228, 2229, 2230, 2231});
    MakePlayer(m_nation);
  }

  // Mountains everywhere around, but a zig-zag corridor going east from (10, 50):
  // (10, 50) (10, 51) (11, 50) (11, 51) ... and the pocket (11, 49) above its third cell.
  void Corridor(int cells) {
    // The mountains cover x 5 to 30 and y 45 to 56, leaving the corridor and its pocket as the
    // only ground inside. Cell i has x 10 + i / 2 and lies in row 50 for even i, 51 for odd, so
    // cell 6 is (13, 50).
    for (int y = 45; y <= 56; ++y)
      for (int x = 5; x <= 30; ++x) At(P(x, y)).LandTypeAssign(kLandMountains);
    CMapPoint p = P(10, 50);
    for (int i = 0; i < cells; ++i) {
      At(p).LandTypeAssign(kLandPlain);
      StepMapPoint(p, i % 2 == 0 ? kDirectionSouthEast : kDirectionNorthEast);
    }
    At(P(11, 49)).LandTypeAssign(kLandPlain);
  }
  // Cell i of the corridor.
  static CMapPoint CorridorCell(int i) {
    // Repeats the alternating steps of Corridor; the two must change together.
    CMapPoint p = P(10, 50);
    for (int k = 0; k < i; ++k) StepMapPoint(p, k % 2 == 0 ? kDirectionSouthEast : kDirectionNorthEast);
    return p;
  }
};

// ---------------------------------------------------------------- the walk

TEST_F(UnitWalkTest, ADestinationAtTheOwnPositionAsksNoRoute) {
  CMoveUnit* unit = LaunchMove(0, MakeGeneral(10, m_city), P(60, 60));
  unit->SetOrderTo(49, 7, P(60, 60));
  PathCosts()[0] = 7;  // a route search would reset the scratch
  testing::internal::CaptureStderr();
  EXPECT_EQ(unit->ExecuteOrder(), 0);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(PathCosts()[0], 7);
  EXPECT_EQ(unit->Position(), P(60, 60));
  EXPECT_TRUE(unit->HasActed());
  EXPECT_TRUE(g_World.General(10)->HasActed());
  EXPECT_FALSE(unit->HasStandingOrder());  // it has arrived
  EXPECT_EQ(Shown(told, 2174), 1);
}

TEST_F(UnitWalkTest, AStepNextToAHostileArmyStopsTheKindsThatHeedIt) {
  Corridor(8);
  PutOnMap(MakeArmy(9, MakeGeneral(40, m_enemyCity), 100), P(11, 49));  // beside cells 2 and 4
  struct Case {
    const char* what;
    CUnit* unit;
    bool stops;
  };
  const Case cases[] = {
      {"army", g_World.ArmyUnit(0), true},       {"transport", g_World.TransportUnit(0), true},
      {"caravan", g_World.CaravanUnit(0), true}, {"migration", g_World.MigrationUnit(0), true},
      {"work", g_World.WorkUnit(0), false},      {"envoy", g_World.EnvoyUnit(0), false},
      {"spy", g_World.SpyUnit(0), false},        {"move", g_World.MoveUnit(0), false},
  };
  u16 person = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGeneral* leader = MakeGeneral(person++, m_city);
    if (c.unit == g_World.ArmyUnit(0)) MakeArmy(0, leader, 100);
    c.unit->Launch(CorridorCell(0), leader);
    // Cell 6 lies past both cells beside the army. The kinds that heed it halt at cell 2, the
    // first of them, and keep the order since they have not arrived; the others reach cell 6 and
    // their order ends.
    c.unit->SetOrderTo(49, 7, CorridorCell(6));
    c.unit->WalkToTarget();
    EXPECT_EQ(c.unit->Position(), c.stops ? CorridorCell(2) : CorridorCell(6));
    EXPECT_TRUE(c.unit->HasActed());
    EXPECT_EQ(c.unit->HasStandingOrder(), c.stops);
    // Frees the corridor, so that the next kind starts on the same empty route.
    c.unit->Disband(false, true);
  }
}

TEST_F(UnitWalkTest, AFirstStepDearerThanThePointsMovesNothing) {
  Corridor(4);
  CGeneral* leader = MakeGeneral(10, m_city);
  CPointsTransport unit;  // outside the tables: it holds no cell's map-object field
  // At 3 points a plain step, 2 points buy no step, 3 buy one, and 8 buy two with 2 left over; a
  // step is not begun on points that do not cover it. Cell 3 stays out of reach in each case.
  for (const u32 points : {2u, 3u, 8u}) {
    SCOPED_TRACE(points);
    unit.m_points = points;
    unit.Launch(CorridorCell(0), leader, 0, 0);
    unit.WalkToward(CorridorCell(3), nullptr);
    EXPECT_EQ(unit.Position(), CorridorCell(points / 3));  // 3 a plain step
    unit.Disband(false, true);
  }
}

TEST_F(UnitWalkTest, FriendsThatWouldSwapCellsSideStepNorthEastFirst) {
  CGeneral* a = MakeGeneral(10, m_city);
  CGeneral* b = MakeGeneral(11, m_city);
  const CMapPoint pa = P(60, 60);
  const CMapPoint pb = Step(pa, kDirectionSouthWest);
  CTransportUnit* first = LaunchTransport(0, a, pa);
  CTransportUnit* second = LaunchTransport(1, b, pb);
  // The two would now trade places: the first stands on (60, 60) and is sent to (59, 61), where
  // the second stands and wants (60, 60). The first gives way to (60, 59), or to (60, 61) when
  // that is blocked.
  second->SetOrderTo(49, 7, pa);
  EXPECT_EQ(first->AdjustDestination(pb), Step(pa, kDirectionNorthEast));
  At(Step(pa, kDirectionNorthEast)).LandTypeAssign(kLandMountains);
  EXPECT_EQ(first->AdjustDestination(pb), Step(pa, kDirectionSouthEast));
  // Not when the other unit aims elsewhere, is of another nation, or is two steps away.
  second->SetOrderTo(49, 7, P(10, 10));
  EXPECT_EQ(first->AdjustDestination(pb), pb);
  second->SetOrderTo(49, 7, pa);
  EXPECT_EQ(first->AdjustDestination(P(61, 62)), P(61, 62));
  // An envoy, spy or move unit shares cells and never side-steps.
  CMoveUnit* mover = LaunchMove(0, MakeGeneral(12, m_city), pa);
  EXPECT_EQ(mover->AdjustDestination(pb), pb);

  // The north-east cell is still a mountain, so the real walk ends on the south-east side step
  // that AdjustDestination answered above.
  first->WalkToward(pb, nullptr);
  EXPECT_EQ(first->Position(), Step(pa, kDirectionSouthEast));
  EXPECT_EQ(second->Position(), pb);
}

// ---------------------------------------------------------------- orders and their ends

TEST_F(UnitWalkTest, ACellOrderAtAHostileCityIsRefused) {
  CGeneral* leader = MakeGeneral(10, m_city);
  CTransportUnit* unit = LaunchTransport(0, leader, P(85, 50));
  unit->SetOrderTo(49, 7, m_enemyCity->Position());
  testing::internal::CaptureStderr();
  // The refusal comes before any step, yet it still uses up the unit's season.
  unit->WalkToTarget();
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 2173), 1);
  EXPECT_EQ(unit->Position(), P(85, 50));
  EXPECT_EQ(unit->Action(), 50);
  EXPECT_TRUE(unit->HasActed());
}

TEST_F(UnitWalkTest, ACellOrderAtAFriendlyCityEndsBesideIt) {
  CCity* second = MakeCity(2, m_nation, P(62, 50));
  CTransportUnit* unit = LaunchTransport(0, MakeGeneral(10, m_city), P(60, 50));
  // Kind 7 names the cell and not the city, so the unit does not go in: it stops one step short
  // and the order counts as done.
  unit->SetOrderTo(49, 7, second->Position());
  testing::internal::CaptureStderr();
  unit->WalkToTarget();
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 2172), 1);
  EXPECT_EQ(MapDistance(unit->Position(), second->Position()), 1);
  EXPECT_FALSE(unit->HasStandingOrder());
  EXPECT_FALSE(unit->IsInHomeCity());
}

TEST_F(UnitWalkTest, ACellOrderOffTheMapEnds) {
  CTransportUnit* unit = LaunchTransport(0, MakeGeneral(10, m_city), P(58, 50));
  unit->SetOrder(49, 7, 0xFA00);  // x 250
  unit->WalkToTarget();
  EXPECT_EQ(unit->Position(), P(58, 50));
  EXPECT_EQ(unit->Action(), 50);
  EXPECT_TRUE(unit->HasActed());
}

TEST_F(UnitWalkTest, ACityOrder) {
  CCity* second = MakeCity(2, m_nation, P(58, 50));
  CGeneral* leader = MakeGeneral(10, m_city);
  CMoveUnit* unit = LaunchMove(0, leader, P(54, 50));

  // Another nation's city ends the order.
  unit->SetOrder(49, 13, 1);
  testing::internal::CaptureStderr();
  unit->ExecuteOrder();
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 2176), 1);
  EXPECT_FALSE(unit->HasStandingOrder());
  EXPECT_EQ(unit->Position(), P(54, 50));

  // An own city: the unit walks there and enters it.
  unit->ClearActedBit();
  unit->SetOrder(49, 13, 2);
  testing::internal::CaptureStderr();
  unit->ExecuteOrder();
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 2177), 1);
  EXPECT_TRUE(unit->IsInHomeCity());
  EXPECT_EQ(leader->City(), second);
  EXPECT_TRUE(second->HasGeneral(leader));
  EXPECT_FALSE(Map().HasMoveUnit(second->Position()));
  EXPECT_FALSE(unit->HasStandingOrder());

  // Inside the city it is ordered to: the order ends at once.
  unit->ClearActedBit();
  unit->SetOrder(49, 13, 2);
  unit->ExecuteOrder();
  EXPECT_FALSE(unit->HasStandingOrder());
  EXPECT_TRUE(unit->HasActed());
  EXPECT_TRUE(second->HasGeneral(leader));

  // An id out of range ends the order too.
  unit->ClearActedBit();
  unit->SetOrder(49, 13, 80);
  unit->ExecuteOrder();
  EXPECT_FALSE(unit->HasStandingOrder());
}

TEST_F(UnitWalkTest, AUnitOrderFollowsItsTargetUntilItGoes) {
  CTransportUnit* target = LaunchTransport(1, MakeGeneral(20, m_enemyCity), P(70, 50));
  CTransportUnit* unit = LaunchTransport(0, MakeGeneral(10, m_city), P(67, 50));
  // Id 501 is transport 1, as transport ids start at 500. Unlike a cell order, this one stays
  // after the unit has come up beside its target, so it can go on following.
  unit->SetOrder(49, 15, 501);
  unit->WalkToTarget();
  EXPECT_EQ(MapDistance(unit->Position(), target->Position()), 1);
  EXPECT_TRUE(unit->HasStandingOrder());  // the order stays

  target->Disband(false, true);  // which clears the order aimed at it
  // Given again after the disbanding, which would have cleared it; the order now names a record
  // that is not in use.
  unit->SetOrder(49, 15, 501);
  unit->ClearActedBit();
  testing::internal::CaptureStderr();
  unit->WalkToTarget();
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 2175), 1);
  EXPECT_FALSE(unit->HasStandingOrder());
  EXPECT_TRUE(unit->HasActed());
}

// ---------------------------------------------------------------- phase 4

TEST_F(UnitWalkTest, PhaseFourWalksEveryStandingOrderOnce) {
  CCity* second = MakeCity(2, m_nation, P(66, 56));  // 32 steps from the city: four seasons
  CMoveUnit* out = LaunchMove(0, MakeGeneral(10, m_city), P(54, 50));
  out->SetOrderTo(49, 7, P(70, 60));  // 32 steps
  // Not launched, so it is not yet among the city's units sent out. The pass must find it all the
  // same, and leaving the city puts it on that list.
  CMoveUnit* inside = g_World.MoveUnit(1);
  InsideCity(inside, MakeGeneral(11, m_city));
  inside->SetOrder(49, 13, 2);
  CMoveUnit* idle = LaunchMove(2, MakeGeneral(12, m_city), P(56, 56));

  EXPECT_EQ(m_city->RunUnitOrders(), 0);
  EXPECT_TRUE(out->HasActed());
  EXPECT_TRUE(inside->HasActed());
  EXPECT_FALSE(idle->HasActed());
  EXPECT_FALSE(inside->IsInHomeCity());  // it left the city on its first step
  EXPECT_GE(m_city->Units().Find(inside), 0);
  const CMapPoint outAt = out->Position();
  const CMapPoint insideAt = inside->Position();
  EXPECT_NE(outAt, P(54, 50));
  EXPECT_NE(insideAt, m_city->Position());

  // A second pass: nothing more this season.
  EXPECT_EQ(m_nation->RunStandingOrders(), 0);
  EXPECT_EQ(out->Position(), outAt);
  EXPECT_EQ(inside->Position(), insideAt);

  // Next season both go on; the one bound for the city arrives.
  for (int season = 0; season < 3; ++season) {
    out->ClearActedBit();
    inside->ClearActedBit();
    m_nation->RunStandingOrders();
  }
  EXPECT_EQ(out->Position(), P(70, 60));
  EXPECT_TRUE(inside->IsInHomeCity());
  EXPECT_EQ(inside->HomeCity(), second);
}

}  // namespace
