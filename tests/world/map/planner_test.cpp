#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/map/construction_fixture.h"

namespace {

using maptest::CConstructionTest;

class PlannerTest : public CConstructionTest {
 protected:
  void SetUp() override {
    CConstructionTest::SetUp();
    MakeSide(0);
    MakeSide(1);  // hostile to 0
  }

  int PlanRoad(const CMapPoint& a, const CMapPoint& b, bool portsOnly = false) {
    return Map().PlanRoadRoute(a, b, m_route, g_World.Nation(0), portsOnly);
  }

  // A band of the land type from x0 to x1 over every row.
  static void Band(s16 x0, s16 x1, u8 land) {
    for (s16 y = 0; y < kMapHeight; ++y)
      for (s16 x = x0; x <= x1; ++x) At(x, y).LandTypeAssign(land);
  }

  // No cell keeps a planned-wall bit; no cell that is not a bay keeps planned road directions.
  static void ExpectNoPlannedMarks(const std::string& when) {
    int walls = 0;
    int roads = 0;
    for (s16 y = 0; y < kMapHeight; ++y)
      for (s16 x = 0; x < kMapWidth - (y % 2); ++x) {
        walls += At(x, y).HasPlannedWall();
        roads += !At(x, y).IsBay() && At(x, y).PlannedRoadDirectionsValue() != 0;
      }
    EXPECT_EQ(walls, 0) << when;
    EXPECT_EQ(roads, 0) << when;
  }

  CMapPointList m_route;
};

TEST_F(PlannerTest, TwoPlainCellsTwoStepsApartInOneRow) {
  const CMapPoint a(10, 10);
  const CMapPoint b(11, 10);
  ASSERT_EQ(MapDistance(a, b), 2);
  EXPECT_EQ(PlanRoad(a, b), 3);
  ASSERT_EQ(m_route.GetCount(), 3);
  EXPECT_EQ(m_route.GetAt(0), a);
  EXPECT_EQ(MapDistance(m_route.GetAt(1), a), 1);
  EXPECT_EQ(MapDistance(m_route.GetAt(1), b), 1);
  EXPECT_EQ(m_route.GetAt(2), b);
  EXPECT_EQ(CostAt(a.x, a.y), 4 + 4);

  EXPECT_EQ(Map().PlanWallRoute(a, b, m_route), 3);
  EXPECT_EQ(m_route.GetAt(0), a);
  EXPECT_EQ(m_route.GetAt(2), b);
  EXPECT_EQ(CostAt(a.x, a.y), 4 + 4);
}

TEST_F(PlannerTest, StepCostTables) {
  const CMapPoint a(20, 20);
  const CMapPoint b(20, 21);  // south-east of a
  struct Case {
    const char* name;
    void (*set)(CMapCell& from, CMapCell& to);
    u16 road;
    u16 wall;  // of entering b
  };
  const Case cases[] = {
      {"plain", [](CMapCell&, CMapCell&) {}, 4, 4},
      {"desert", [](CMapCell&, CMapCell& t) { t.LandTypeAssign(kLandDesert); }, 6, 4},
      {"marsh", [](CMapCell&, CMapCell& t) { t.LandTypeAssign(kLandMarsh); }, 6, 4},
      {"forest", [](CMapCell&, CMapCell& t) { t.LandTypeAssign(kLandForest); }, 8, 4},
      {"jungle", [](CMapCell&, CMapCell& t) { t.LandTypeAssign(kLandJungle); }, 8, 4},
      {"river", [](CMapCell&, CMapCell& t) { t.LandTypeAssign(kLandTypeLastRiver); }, 10, 5},
      {"bay", [](CMapCell&, CMapCell& t) { t.LandTypeAssign(kLandTypeFirstBay); }, 640, 4},
      {"road on b", [](CMapCell&, CMapCell& t) { t.RoadDirectionsAssign(1); }, 2, 5},
      {"planned road on b", [](CMapCell&, CMapCell& t) { t.PlannedRoadDirectionsAssign(1); }, 2, 4},
      {"joined by road", [](CMapCell& f, CMapCell& t) { f.RoadDirectionsAssign(2); t.RoadDirectionsAssign(8); }, 1, 5},
      {"joined by plan", [](CMapCell& f, CMapCell& t) { f.PlannedRoadDirectionsAssign(2); t.RoadDirectionsAssign(8); }, 1, 5},
      {"joined to a port", [](CMapCell& f, CMapCell& t) {
         f.RoadDirectionsAssign(2);
         t.LandTypeAssign(kLandTypeFirstBay);
         t.FacilityKindAssign(kFacilityPort);
       }, 1, 6},
      {"a wall on b", [](CMapCell&, CMapCell& t) { t.FacilityKindAssign(kFacilityWall); }, 4, 1},
      {"a planned wall on b", [](CMapCell&, CMapCell& t) { t.SetPlannedWall(true); t.FacilityKindAssign(1); }, 4, 1},
      {"fields on b", [](CMapCell&, CMapCell& t) { t.FacilityKindAssign(1); }, 4, 6},
  };
  for (const Case& c : cases) {
    At(a) = CMapCell();
    At(b) = CMapCell();
    At(a).LandTypeAssign(kLandPlain);
    At(b).LandTypeAssign(kLandPlain);
    c.set(At(a), At(b));
    EXPECT_EQ(Map().RoadStepCost(a, b), c.road) << c.name;
    EXPECT_EQ(Map().WallStepCost(b), c.wall) << c.name;
  }
}

TEST_F(PlannerTest, WhereRoadsAndWallsMayRun) {
  const CMapPoint p(30, 30);
  struct Case {
    const char* name;
    void (*set)(CMapCell&);
    bool road;
    bool wall;
  };
  const Case cases[] = {
      {"plain", [](CMapCell&) {}, true, true},
      {"river forest", [](CMapCell& c) { c.LandTypeAssign(kLandTypeFirstRiver + 2); }, true, true},
      {"ocean", [](CMapCell& c) { c.LandTypeAssign(kLandOcean); }, false, false},
      {"coastal sea", [](CMapCell& c) { c.LandTypeAssign(kLandCoastalSea); }, false, false},
      {"mountains", [](CMapCell& c) { c.LandTypeAssign(kLandMountains); }, false, false},
      {"lake", [](CMapCell& c) { c.LandTypeAssign(kLandLake); }, false, false},
      {"bay", [](CMapCell& c) { c.LandTypeAssign(kLandTypeFirstBay + 3); }, true, false},
      {"city site", [](CMapCell& c) { c.FacilityKindAssign(kFacilityCitySite); }, true, false},
      {"product", [](CMapCell& c) { c.ProductAssign(4); }, true, false},
      {"wall", [](CMapCell& c) { c.FacilityKindAssign(kFacilityWall); }, true, true},
  };
  for (const Case& c : cases) {
    At(p) = CMapCell();
    At(p).LandTypeAssign(kLandPlain);
    c.set(At(p));
    EXPECT_EQ(IsRoadBuildableCell(p), c.road) << c.name;
    EXPECT_EQ(Map().CanBuildWallOn(p), c.wall) << c.name;
  }
  EXPECT_FALSE(IsRoadBuildableCell(CMapPoint(249, 1)));
  EXPECT_FALSE(Map().CanBuildWallOn(CMapPoint(-1, 4)));
}

TEST_F(PlannerTest, EndsOffTheMapOrEqualGiveNoRoute) {
  m_route.AddCopy(CMapPoint(3, 3));
  EXPECT_EQ(PlanRoad(CMapPoint(5, 5), CMapPoint(5, 5)), 0);
  EXPECT_TRUE(m_route.IsEmpty());
  EXPECT_EQ(PlanRoad(CMapPoint(5, 5), CMapPoint(249, 5)), 0);
  EXPECT_EQ(Map().PlanWallRoute(CMapPoint(5, -1), CMapPoint(5, 5), m_route), 0);
  EXPECT_TRUE(m_route.IsEmpty());
}

// From a the road goes north-east twice, south-east seven times, south-west five times, then
// south-west and north-west in turn down to b: eighteen steps where the straight way takes ten.
TEST_F(PlannerTest, RoutesFollowBuiltAndPlannedRoads) {
  const std::vector<CMapPoint> road =
      Walk(CMapPoint(10, 10), {{kDirectionNorthEast, 2}, {kDirectionSouthEast, 7}, {kDirectionSouthWest, 5},
                               {kDirectionSouthWest, 1}, {kDirectionNorthWest, 1}, {kDirectionSouthWest, 1},
                               {kDirectionNorthWest, 1}});
  const CMapPoint a = road.front();
  const CMapPoint b = road.back();
  ASSERT_EQ(b, CMapPoint(10, 20));
  ASSERT_EQ(MapDistance(a, b), 10);

  BuildRoad(road);
  EXPECT_EQ(PlanRoad(a, b), 19);
  EXPECT_EQ(Cells(m_route), road);
  EXPECT_EQ(CostAt(a.x, a.y), 18);

  // The same course as a road under construction: its cells are planned while the planner runs.
  for (const CMapPoint& p : road) At(p).RoadDirectionsAssign(0);
  MakeRoad(0, 0, road);
  EXPECT_EQ(PlanRoad(a, b), 19);
  EXPECT_EQ(Cells(m_route), road);
  EXPECT_EQ(CostAt(a.x, a.y), 18);
  ExpectNoPlannedMarks("after a plan along a planned road");
}

TEST_F(PlannerTest, WaterIsCrossedOnlyBetweenLinkedNodes) {
  const CMapPoint a(40, 50);
  const CMapPoint b(10, 50);
  for (const u8 water : {kLandOcean, kLandCoastalSea, kLandLake, kLandMountains}) {
    Band(20, 30, water);
    EXPECT_EQ(PlanRoad(a, b), 0) << int(water);
    EXPECT_TRUE(m_route.IsEmpty());
  }
  Band(20, 30, kLandOcean);
  PlaceNode(0, CMapPoint(19, 50), {1});
  PlaceNode(1, CMapPoint(31, 50), {0});
  ASSERT_GT(PlanRoad(a, b), 0);
  EXPECT_EQ(m_route.GetAt(0), a);
  EXPECT_EQ(m_route.GetAt(m_route.GetCount() - 1), b);
  ExpectConnected(m_route);
  int hops = 0;
  for (int i = 0; i < m_route.GetCount(); ++i) {
    EXPECT_TRUE(IsRoadBuildableCell(m_route.GetAt(i))) << i;
    hops += i > 0 && MapDistance(m_route.GetAt(i - 1), m_route.GetAt(i)) > 1;
  }
  EXPECT_EQ(hops, 1);
  // Seventeen plains and the bay on b's side, the hop at 6 per step of its 24, eighteen plains.
  EXPECT_EQ(CostAt(a.x, a.y), 17 * 4 + 640 + 6 * 24 + 18 * 4);
}

TEST_F(PlannerTest, PortsOnlyNeedAPortAtBothEnds) {
  const CMapPoint a(40, 50);
  const CMapPoint b(10, 50);
  Band(20, 30, kLandOcean);
  struct Case {
    bool portB;
    bool portA;
    bool found;
  };
  for (const Case& c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                        Case{true, true, true}}) {
    PlaceNode(0, CMapPoint(19, 50), {1}, c.portB);
    PlaceNode(1, CMapPoint(31, 50), {0}, c.portA);
    EXPECT_EQ(PlanRoad(a, b, true) > 0, c.found) << c.portB << c.portA;
    EXPECT_GT(PlanRoad(a, b, false), 0) << c.portB << c.portA;
    At(19, 50).FacilityKindAssign(kFacilityNone);
    At(31, 50).FacilityKindAssign(kFacilityNone);
  }
}

TEST_F(PlannerTest, NoHopFromABayInHostileTerritory) {
  // The search starts at b: the bay on b's side is where the hop would start.
  const CMapPoint a(40, 50);
  const CMapPoint b(10, 50);
  Band(20, 30, kLandOcean);
  PlaceNode(0, CMapPoint(19, 50), {1});
  PlaceNode(1, CMapPoint(31, 50), {0});
  MakeNation(2);
  MakeCity(2, 2);
  MakeCity(3, CCity::kNoNation);
  struct Case {
    const char* name;
    u8 territory;  // the city whose territory holds the bay
    bool found;
  };
  const Case cases[] = {
      {"own territory", 0, true},
      {"no territory", kTerritoryCityNone, true},
      {"unowned city", 3, true},
      {"hostile nation", 1, false},
      {"nation at treaty", 2, true},
  };
  MakeTreaty(0, 2);
  for (const Case& c : cases) {
    At(19, 50).TerritoryCityAssign(c.territory);
    EXPECT_EQ(PlanRoad(a, b) > 0, c.found) << c.name;
  }
  // A hostile bay where the hop would end does not stop it.
  At(19, 50).TerritoryCityAssign(kTerritoryCityNone);
  At(31, 50).TerritoryCityAssign(1);
  EXPECT_GT(PlanRoad(a, b), 0);
}

TEST_F(PlannerTest, WallRoutesAvoidForbiddenCellsAndPreferWalls) {
  const CMapPoint a(10, 10);
  const CMapPoint b(10, 20);
  // A goal where no wall may stand is never reached.
  At(a).FacilityKindAssign(kFacilityCitySite);
  EXPECT_EQ(Map().PlanWallRoute(a, b, m_route), 0);
  At(a).FacilityKindAssign(kFacilityNone);
  At(a).ProductAssign(3);
  EXPECT_EQ(Map().PlanWallRoute(a, b, m_route), 0);
  At(a).ProductAssign(kProductNone);

  // Standing walls and walls under construction cost 1 a cell: the route keeps to them.
  const std::vector<CMapPoint> line =
      Walk(a, {{kDirectionSouthEast, 4}, {kDirectionSouthWest, 4}, {kDirectionSouthEast, 1}, {kDirectionSouthWest, 1}});
  ASSERT_EQ(line.back(), b);
  for (std::size_t i = 0; i < line.size(); i += 2) At(line[i]).FacilityKindAssign(kFacilityWall);
  CWall* wall = g_World.Wall(4);
  CMapPointList odd;
  for (std::size_t i = 1; i < line.size(); i += 2) odd.AddCopy(line[i]);
  EXPECT_EQ(wall->SetPath(g_World.Nation(0), odd), 1);
  EXPECT_EQ(Map().PlanWallRoute(a, b, m_route), static_cast<int>(line.size()));
  EXPECT_EQ(Cells(m_route), line);
  EXPECT_EQ(CostAt(a.x, a.y), static_cast<u16>(line.size() - 1));
  ExpectNoPlannedMarks("after a wall plan");
  // Mountains across the way: no route.
  Band(0, 40, kLandMountains);
  At(a).LandTypeAssign(kLandPlain);
  EXPECT_EQ(Map().PlanWallRoute(a, b, m_route), 0);
}

TEST_F(PlannerTest, NoPlannedMarksAreLeftAfterAnyPlan) {
  // A bay whose node index fills the bits the planned road directions use on other cells.
  PlaceNode(0x5A, CMapPoint(60, 60), {});
  const std::vector<CMapPoint> course = Walk(CMapPoint(58, 56), {{kDirectionSouthEast, 4}, {kDirectionSouthWest, 3}});
  ASSERT_EQ(course[4], CMapPoint(60, 60));
  MakeRoad(3, 1, course);
  MakeRoad(7, 0, Walk(CMapPoint(100, 100), {{kDirectionNorthEast, 5}}));
  CWall* wall = g_World.Wall(0);
  EXPECT_EQ(wall->SetPath(g_World.Nation(1), ListOf(Walk(CMapPoint(120, 40), {{kDirectionSouthEast, 6}}))), 1);

  const auto check = [&](const char* when) {
    ExpectNoPlannedMarks(when);
    EXPECT_EQ(At(60, 60).SeaRouteNodeValue(), 0x5A) << when;
  };
  EXPECT_GT(PlanRoad(CMapPoint(50, 50), CMapPoint(70, 70)), 0);
  EXPECT_GT(Map().PlanWallRoute(CMapPoint(50, 50), CMapPoint(70, 70), m_route), 0);
  check("found");

  // A goal closed in by mountains on a small island of plains: not found.
  Fill(kLandMountains);
  PlaceNode(0x5A, CMapPoint(60, 60), {});
  for (const CMapPoint& p : Walk(CMapPoint(30, 30), {{kDirectionSouthEast, 20}})) At(p).LandTypeAssign(kLandPlain);
  EXPECT_EQ(PlanRoad(CMapPoint(10, 10), CMapPoint(30, 30)), 0);
  EXPECT_EQ(Map().PlanWallRoute(CMapPoint(10, 10), CMapPoint(30, 30), m_route), 0);
  check("not found");

  // The goal closed in, everything else open: the search stops at its expansion limit.
  Fill(kLandPlain);
  PlaceNode(0x5A, CMapPoint(60, 60), {});
  for (int d = 0; d < kDirectionCount; ++d) {
    CMapPoint n(200, 200);
    StepMapPoint(n, static_cast<u32>(d));
    At(n).LandTypeAssign(kLandMountains);
  }
  EXPECT_EQ(PlanRoad(CMapPoint(200, 200), CMapPoint(10, 10)), 0);
  int costed = 0;
  for (int i = 0; i < kMapCellCount; ++i) costed += PathCosts()[i] != kPathCostNone;
  EXPECT_GT(costed, static_cast<int>(kPlanExpansionLimit));
  EXPECT_LT(costed, kMapCellCount / 2);
  EXPECT_EQ(Map().PlanWallRoute(CMapPoint(200, 200), CMapPoint(10, 10), m_route), 0);
  check("at the expansion limit");
}

TEST_F(PlannerTest, TracesFailWithoutALowerNeighbour) {
  const CMapPoint start(10, 10);
  const CMapPoint goal(10, 14);
  CMapPoint next = goal;
  StepMapPoint(next, kDirectionNorthWest);
  m_route.AddCopy(CMapPoint(1, 1));
  // No costed neighbour at all.
  ResetPathScratch();
  PathCosts()[start.x + kMapWidth * start.y] = 0;
  PathCosts()[goal.x + kMapWidth * goal.y] = 9;
  EXPECT_EQ(Map().TraceRoadRoute(start, goal, m_route, false), 0);
  EXPECT_EQ(Map().TraceWallRoute(start, goal, m_route), 0);
  // Two cells of equal cost and nothing lower: the trace steps back and forth until its
  // bound and fails.
  PathCosts()[next.x + kMapWidth * next.y] = 9;
  EXPECT_EQ(Map().TraceRoadRoute(start, goal, m_route, false), 0);
  EXPECT_EQ(Map().TraceWallRoute(start, goal, m_route), 0);
  EXPECT_EQ(Cells(m_route), std::vector<CMapPoint>{CMapPoint(1, 1)});
  // A goal the search never costed.
  EXPECT_EQ(Map().TraceWallRoute(start, CMapPoint(40, 40), m_route), 0);
}

TEST_F(PlannerTest, AHopToANodeWithoutALinkBackGivesNoRoute) {
  const CMapPoint a(40, 50);
  const CMapPoint b(10, 50);
  Band(20, 30, kLandOcean);
  PlaceNode(0, CMapPoint(19, 50), {1});
  PlaceNode(1, CMapPoint(31, 50), {});  // the trace cannot follow the hop back
  m_route.AddCopy(CMapPoint(1, 1));
  EXPECT_EQ(PlanRoad(a, b), 0);
  EXPECT_TRUE(m_route.IsEmpty());
}

TEST_F(PlannerTest, CostsSaturateInsteadOfWrapping) {
  // A corridor of 120 bays, 640 each: the costs stop at 0xFFFE.
  Fill(kLandMountains);
  std::vector<CMapPoint> cells;
  CMapPoint p(100, 2);
  for (int i = 0; i < 121; ++i) {
    cells.push_back(p);
    StepMapPoint(p, i % 2 == 0 ? kDirectionSouthEast : kDirectionSouthWest);
  }
  for (const CMapPoint& c : cells) At(c).LandTypeAssign(kLandTypeFirstBay);
  const CMapPoint a = cells.back();
  const CMapPoint b = cells.front();
  const int n = PlanRoad(a, b);
  EXPECT_EQ(CostAt(a.x, a.y), kPathCostMax);
  EXPECT_EQ(CostAt(cells[50].x, cells[50].y), 50 * 640);
  for (std::size_t i = 1; i < cells.size(); ++i)
    EXPECT_GE(CostAt(cells[i].x, cells[i].y), CostAt(cells[i - 1].x, cells[i - 1].y)) << i;
  // The trace either walks the corridor or gives up on the plateau of saturated costs.
  if (n != 0) {
    EXPECT_EQ(n, 121);
    ExpectConnected(m_route);
  }
}

}  // namespace
