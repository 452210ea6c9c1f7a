#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <queue>
#include <set>
#include <utility>
#include <vector>

#include "world/map/path_fixture.h"

namespace {

using maptest::CBudgetMover;
using maptest::CMapTest;

class PathTest : public CMapTest {
 protected:
  void SetUp() override {
    CMapTest::SetUp();
    MakeSide(0);
    MakeSide(1);  // hostile to 0
  }

  // A route request of the unit, into the test's path list.
  CPathRequest Request(const CMapPoint& from, const CMapPoint& to, const CUnit* unit, u32 threat = 0) {
    CPathRequest r;
    r.m_from = from;
    r.m_to = to;
    r.m_unit = unit;
    r.m_path = &m_path;
    r.m_threat = threat;
    return r;
  }
  std::vector<CMapPoint> Route() const { return {m_path.begin(), m_path.end()}; }
  // Every cell of the route is a neighbour of the one before it, the last one of the start.
  void ExpectConnected(const CMapPoint& from) const {
    for (int i = 0; i + 1 < m_path.GetCount(); ++i)
      EXPECT_EQ(MapDistance(m_path.GetAt(i), m_path.GetAt(i + 1)), 1) << i;
    if (!m_path.IsEmpty()) {
      EXPECT_EQ(MapDistance(m_path.GetAt(m_path.GetCount() - 1), from), 1);
    }
  }
  // The cells a straight line of south-east steps from the start passes: the start first.
  static std::vector<CMapPoint> SouthEastLine(CMapPoint p, int n) {
    std::vector<CMapPoint> line{p};
    for (int i = 0; i < n; ++i) {
      StepMapPoint(p, kDirectionSouthEast);
      line.push_back(p);
    }
    return line;
  }
  // Mountains everywhere but the cells given.
  static void Corridor(const std::vector<CMapPoint>& cells, u8 land = kLandPlain) {
    Fill(kLandMountains);
    for (const CMapPoint& p : cells) At(p).LandTypeAssign(land);
  }

  CMapPointList m_path;
};

TEST_F(PathTest, StartEqualToGoalAndPointsOffTheMap) {
  CUnit* army = MakeArmy(0, 0, CMapPoint(10, 10));
  m_path.AddCopy(CMapPoint(1, 1));
  EXPECT_EQ(Map().FindPath(Request(CMapPoint(10, 10), CMapPoint(10, 10), army)), 0);
  EXPECT_EQ(m_path.GetCount(), 1);
  EXPECT_EQ(Map().FindPath(Request(CMapPoint(10, 10), CMapPoint(249, 11), army)), -1);
  EXPECT_EQ(Map().FindPath(Request(CMapPoint(-1, 0), CMapPoint(3, 3), army)), -1);
  EXPECT_EQ(Map().FindPathFar(Request(CMapPoint(10, 10), CMapPoint(10, 225), army)), -1);
  EXPECT_EQ(m_path.GetCount(), 1);
}

TEST_F(PathTest, ThreeStepsGiveGoalFirstAndEndNextToTheStart) {
  CUnit* army = MakeArmy(0, 0, CMapPoint(10, 10));
  g_World.AddPlayerNation(g_World.Nation(0));
  const std::vector<CMapPoint> line = SouthEastLine(CMapPoint(10, 10), 3);
  m_path.AddCopy(CMapPoint(99, 99));  // the route is appended
  EXPECT_EQ(Map().FindPath(Request(line[0], line[3], army)), 4);
  EXPECT_EQ(Route(), (std::vector<CMapPoint>{CMapPoint(99, 99), line[3], line[2], line[1]}));
  EXPECT_EQ(CostAt(line[3].x, line[3].y), 9);
  m_path.RemoveAll();
  EXPECT_EQ(Map().FindPathFar(Request(line[0], line[3], army)), 3);
  EXPECT_EQ(Route(), (std::vector<CMapPoint>{line[3], line[2], line[1]}));
}

TEST_F(PathTest, RoutesGoAroundBlockedCellsAndReachBlockedGoals) {
  CUnit* army = MakeArmy(0, 0, CMapPoint(20, 20));
  g_World.AddPlayerNation(g_World.Nation(0));
  // A ridge across the straight way: mountains, a wall without roads and an enemy city, with
  // one gap of marsh at its north end. Every step changes 2x + (y mod 2) by one, so the cells
  // (25, y) of the even rows bar the way. Going round the ridge's ends is longer.
  const CMapPoint from(20, 20);
  const CMapPoint to(30, 20);
  const CMapPoint gap(25, 12);
  const CMapPoint wall(25, 20);
  const CMapPoint city(25, 22);
  for (s16 y = 0; y <= 36; y += 2) At(25, y).LandTypeAssign(kLandMountains);
  At(gap).LandTypeAssign(kLandMarsh);
  At(wall).LandTypeAssign(kLandPlain);
  At(wall).FacilityKindAssign(kFacilityWall);
  At(city).LandTypeAssign(kLandPlain);
  MakeCity(6, 1, city);
  for (auto search : {&CWorldMap::FindPath, &CWorldMap::FindPathNear, &CWorldMap::FindPathFar}) {
    m_path.RemoveAll();
    ASSERT_GT((Map().*search)(Request(from, to, army)), 0);
    EXPECT_EQ(m_path.GetAt(0), to);
    ExpectConnected(from);
    for (const CMapPoint& p : m_path) EXPECT_TRUE(p == gap || p.x != 25 || p.y % 2 == 1) << p.x << "," << p.y;
    EXPECT_TRUE(std::find(m_path.begin(), m_path.end(), gap) != m_path.end());
  }
  // The wall and the enemy city themselves can be goals.
  for (const CMapPoint& goal : {wall, city}) {
    m_path.RemoveAll();
    EXPECT_EQ(Map().FindPathNear(Request(CMapPoint(25, static_cast<s16>(goal.y - 1)), goal, army)), 1);
    EXPECT_EQ(m_path.GetAt(0), goal);
  }
  // A work unit passes the wall (3 for the wall against 6 for the marsh of the gap).
  CUnit* work = Place(g_World.WorkUnit(0), 0, from);
  m_path.RemoveAll();
  ASSERT_GT(Map().FindPathNear(Request(from, to, work)), 0);
  EXPECT_TRUE(std::find(m_path.begin(), m_path.end(), wall) != m_path.end());
  ExpectConnected(from);
}

TEST_F(PathTest, UnreachableGoalsFail) {
  CUnit* army = MakeArmy(0, 0, CMapPoint(100, 100));
  g_World.AddPlayerNation(g_World.Nation(0));
  // The goal's every neighbour is mountains.
  const CMapPoint goal(110, 100);
  for (u32 d = 0; d < 4; ++d) {
    CMapPoint n = goal;
    StepMapPoint(n, d);
    At(n).LandTypeAssign(kLandMountains);
  }
  m_path.AddCopy(CMapPoint(1, 2));
  EXPECT_EQ(Map().FindPathNear(Request(CMapPoint(100, 100), goal, army)), -1);
  // The near search expanded every cell it could reach.
  EXPECT_NE(CostAt(0, 0), kPathCostNone);
  EXPECT_NE(CostAt(248, 224), kPathCostNone);
  EXPECT_EQ(CostAt(goal.x, goal.y), kPathCostNone);
  EXPECT_EQ(Map().FindPathFar(Request(CMapPoint(100, 100), goal, army)), -1);
  EXPECT_EQ(m_path.GetCount(), 1);
}

TEST_F(PathTest, FarSearchGivesUpPastItsCostLimit) {
  // One winding way of marsh through the whole map: strips of two rows joined at alternate
  // ends, some 28,000 steps of 6 from one end to the other.
  Fill(kLandMountains);
  for (s16 k = 0; 4 * k + 1 < kMapHeight; ++k) {
    for (s16 r = 0; r < 2; ++r)
      for (s16 x = 0; x < kMapWidth - 1; ++x) At(x, static_cast<s16>(4 * k + r)).LandTypeAssign(kLandMarsh);
    const s16 x = k % 2 == 0 ? kMapWidth - 3 : 0;
    if (4 * k + 4 < kMapHeight) {
      At(x, static_cast<s16>(4 * k + 2)).LandTypeAssign(kLandMarsh);
      At(x, static_cast<s16>(4 * k + 3)).LandTypeAssign(kLandMarsh);
    }
  }
  CUnit* army = MakeArmy(0, 0, CMapPoint(0, 0));
  const CMapPoint goal(100, 221);
  m_path.AddCopy(CMapPoint(3, 3));
  EXPECT_EQ(Map().FindPathFar(Request(CMapPoint(0, 0), goal, army)), -1);
  EXPECT_EQ(CostAt(goal.x, goal.y), kPathCostNone);
  EXPECT_EQ(m_path.GetCount(), 1);
  // Halfway along, the same way is found.
  const CMapPoint near(100, 41);
  m_path.RemoveAll();
  EXPECT_GT(Map().FindPathFar(Request(CMapPoint(0, 0), near, army)), 10 * 2 * kMapWidth - 2 * kMapWidth);
  EXPECT_EQ(m_path.GetAt(0), near);
  ExpectConnected(CMapPoint(0, 0));
}

TEST_F(PathTest, OceanStepsCostMoreForUnitsThatCannotSail) {
  CUnit* army = MakeArmy(0, 0, CMapPoint(10, 10));
  g_World.AddPlayerNation(g_World.Nation(0));
  const std::vector<CMapPoint> line = SouthEastLine(CMapPoint(10, 10), 4);
  Corridor(line);
  At(line[1]).LandTypeAssign(kLandOcean);
  At(line[2]).LandTypeAssign(kLandOcean);
  At(line[3]).LandTypeAssign(kLandOcean);
  EXPECT_EQ(Map().FindPathNear(Request(line[0], line[4], army)), 4);
  EXPECT_EQ(CostAt(line[1].x, line[1].y), 82);
  EXPECT_EQ(CostAt(line[3].x, line[3].y), 86);  // ocean to ocean: the terrain alone
  EXPECT_EQ(CostAt(line[4].x, line[4].y), 89);
  m_path.RemoveAll();
  EXPECT_EQ(Map().FindPathFar(Request(line[0], line[4], army)), 4);
  EXPECT_EQ(CostAt(line[1].x, line[1].y), 42);
  // A home city with navigation 100 sails without the surcharge.
  g_World.City(0)->TechLevelField(CCity::kTechNavigation) = 100;
  m_path.RemoveAll();
  EXPECT_EQ(Map().FindPathNear(Request(line[0], line[4], army)), 4);
  EXPECT_EQ(CostAt(line[1].x, line[1].y), 2);
}

TEST_F(PathTest, RoutesCrossTheSea) {
  CUnit* army = MakeArmy(0, 0, CMapPoint(10, 10));
  g_World.AddPlayerNation(g_World.Nation(0));
  // Two plains joined only by a strait of ocean.
  Fill(kLandMountains);
  const std::vector<CMapPoint> sea = SouthEastLine(CMapPoint(10, 10), 6);
  for (const CMapPoint& p : sea) At(p).LandTypeAssign(kLandOcean);
  At(sea.front()).LandTypeAssign(kLandPlain);
  At(sea.back()).LandTypeAssign(kLandPlain);
  EXPECT_EQ(Map().FindPath(Request(sea.front(), sea.back(), army)), 6);
  EXPECT_EQ(m_path.GetAt(3), sea[3]);
  EXPECT_EQ(CostAt(sea.back().x, sea.back().y), 82 + 4 * 2 + 3);
}

TEST_F(PathTest, ComputerUnitsSeekRegionThreeWithTheFarSearch) {
  CUnit* army = MakeArmy(0, 0, CMapPoint(10, 10));
  const std::vector<CMapPoint> line = SouthEastLine(CMapPoint(10, 10), 2);
  Corridor(line);
  At(line[1]).LandTypeAssign(kLandOcean);
  At(line[2]).LandTypeAssign(kLandOcean);
  At(line[2]).AreaAssign(3);
  EXPECT_EQ(Map().FindPath(Request(line[0], line[2], army)), 2);
  EXPECT_EQ(CostAt(line[2].x, line[2].y), 42 + 2);  // far costs
  g_World.AddPlayerNation(g_World.Nation(0));
  m_path.RemoveAll();
  EXPECT_EQ(Map().FindPath(Request(line[0], line[2], army)), 2);
  EXPECT_EQ(CostAt(line[2].x, line[2].y), 82 + 2);  // near costs
}

TEST_F(PathTest, ThreatAndHostileUnitSurcharges) {
  CUnit* army = MakeArmy(0, 0, CMapPoint(10, 10));
  g_World.AddPlayerNation(g_World.Nation(0));
  const std::vector<CMapPoint> line = SouthEastLine(CMapPoint(10, 10), 3);
  Corridor(line);
  CMapPoint beside = line[2];
  StepMapPoint(beside, kDirectionNorthEast);  // next to line[2] only
  MakeArmy(5, 1, beside);
  struct Case {
    bool far;
    u32 threat;
    u16 expected;  // the cost at line[2]
  };
  for (const Case& c : std::vector<Case>{{false, 0, 6}, {false, 1, 46}, {true, 1, 14}, {true, 0, 6}}) {
    m_path.RemoveAll();
    const CPathRequest r = Request(line[0], line[3], army, c.threat);
    EXPECT_EQ(c.far ? Map().FindPathFar(r) : Map().FindPathNear(r), 3);
    EXPECT_EQ(CostAt(line[2].x, line[2].y), c.expected) << c.far << c.threat;
  }
  // The threat of a hostile city, and none of an army of a treaty partner.
  ReconstructWorld();
  Corridor(line);
  MakeSide(0);
  MakeSide(1);
  MakeSide(2);
  MakeTreaty(0, 2);
  army = MakeArmy(0, 0, line[0]);
  CStepContext context;
  FillStepContext(context, army, 1);
  context.m_from = line[1];
  context.m_to = line[2];
  MakeArmy(5, 2, beside);
  EXPECT_EQ(Map().ThreatCost(context), 0);
  At(beside).UnitAssign(kUnitIdNone);
  MakeCity(9, 1, beside);
  FillStepContext(context, army, 1);
  EXPECT_EQ(Map().ThreatCost(context), 40);
  EXPECT_EQ(Map().StepCost(context), 43);
  EXPECT_EQ(Map().FarStepCost(context), 11);
  // A hostile unit standing on the cell itself.
  context.m_to = line[3];
  context.m_from = line[2];
  MakeArmy(6, 1, line[3]);
  EXPECT_EQ(Map().StepCost(context), 43);
  EXPECT_EQ(Map().FarStepCost(context), 23);
  // Envoys pay no surcharge for units.
  CUnit* envoy = Place(g_World.EnvoyUnit(0), 0, line[0]);
  FillStepContext(context, envoy, 0);
  context.m_from = line[2];
  context.m_to = line[3];
  EXPECT_EQ(Map().StepCost(context), 3);
}

// ---- traces ----

TEST_F(PathTest, TracesFailWithoutAPredecessorAndLeaveTheListAlone) {
  CUnit* army = MakeArmy(0, 0, CMapPoint(10, 10));
  CStepContext context;
  FillStepContext(context, army, 0);
  m_path.AddCopy(CMapPoint(7, 7));
  u16* cost = PathCosts();
  auto set = [cost](s16 x, s16 y, u16 v) { cost[x + kMapWidth * y] = v; };

  // A goal with no lower neighbour.
  ResetPathScratch();
  set(10, 10, 0);
  set(20, 20, 5);
  EXPECT_EQ(Map().TraceDescendingPath(CMapPoint(10, 10), CMapPoint(20, 20), m_path), -1);
  EXPECT_EQ(Map().TracePathBack(CMapPoint(10, 10), CMapPoint(20, 20), m_path, context), -1);

  // An uncosted neighbour whose 0xFFFF plus the step would wrap round to the goal's cost.
  set(20, 20, 2);  // the step from any plain neighbour costs 3: 0xFFFF + 3 = 2 in 16 bits
  EXPECT_EQ(Map().TracePathBack(CMapPoint(10, 10), CMapPoint(20, 20), m_path, context), -1);

  // Two cells of land type 63 (no step cost) that name each other as predecessor.
  ResetPathScratch();
  set(10, 10, 0);
  At(20, 20).LandTypeAssign(63);
  At(20, 21).LandTypeAssign(63);
  set(20, 20, 10);
  set(20, 21, 10);
  EXPECT_EQ(Map().TracePathBack(CMapPoint(10, 10), CMapPoint(20, 20), m_path, context), -1);
  EXPECT_EQ(Map().TraceDescendingPath(CMapPoint(10, 10), CMapPoint(20, 20), m_path), -1);
  EXPECT_EQ(m_path.GetCount(), 1);
  EXPECT_EQ(m_path.GetAt(0), CMapPoint(7, 7));
}

TEST_F(PathTest, EqualCostsTakeTheFirstDirectionInTheTrace) {
  CUnit* army = MakeArmy(0, 0, CMapPoint(10, 10));
  g_World.AddPlayerNation(g_World.Nation(0));
  // Two steps east: over the north-east or the south-east neighbour, at equal cost. The
  // trace from the goal tries north-west (3) before south-west (2).
  const CMapPoint from(10, 10);
  const CMapPoint to(11, 10);
  ASSERT_EQ(Map().FindPathNear(Request(from, to, army)), 2);
  EXPECT_EQ(m_path.GetAt(1), CMapPoint(10, 9));
  m_path.RemoveAll();
  ASSERT_EQ(Map().FindPathFar(Request(from, to, army)), 2);
  EXPECT_EQ(m_path.GetAt(1), CMapPoint(10, 9));
}

// ---- reachable cells ----

// A plain Dijkstra over the same step costs and entry rules, for comparison.
std::vector<u32> ReachableCosts(const CUnit* unit, u32 budget) {
  std::vector<u32> cost(kMapCellCount, 0xFFFFFFFFu);
  CStepContext context;
  FillStepContext(context, unit, 0);
  using Item = std::pair<u32, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
  const CMapPoint& p = unit->Position();
  cost[p.x + kMapWidth * p.y] = 0;
  queue.push({0, p.x + kMapWidth * p.y});
  while (!queue.empty()) {
    const auto [c, i] = queue.top();
    queue.pop();
    if (c != cost[i]) continue;
    const CMapPoint cur(static_cast<s16>(i % kMapWidth), static_cast<s16>(i / kMapWidth));
    for (u32 d = 0; d < 4; ++d) {
      CMapPoint n = cur;
      StepMapPoint(n, d);
      if (!g_World.Map().CanUnitEnter(n.x, n.y, unit, cur, false)) continue;
      context.m_from = cur;
      context.m_to = n;
      const u32 v = c + g_World.Map().BaseStepCost(context);
      const int j = n.x + kMapWidth * n.y;
      if (v > budget || v >= cost[j]) continue;
      cost[j] = v;
      queue.push({v, j});
    }
  }
  return cost;
}

TEST_F(PathTest, ReachableCellsWithinTheBudget) {
  const CMapPoint start(50, 50);
  CUnit* transport = Place(g_World.TransportUnit(0), 0, start);  // 20 points: six plain steps
  Map().Highlights().AddCopy(CMapPoint(3, 3));
  At(3, 3).SetHighlighted(true);
  const int n = Map().MarkReachableCells(transport);
  EXPECT_FALSE(At(3, 3).IsHighlighted());
  std::set<std::pair<int, int>> expected;
  for (s16 y = 40; y <= 60; ++y)
    for (s16 x = 40; x <= 60; ++x)
      if (int d = MapDistance(start, CMapPoint(x, y)); d >= 1 && d <= 6) expected.insert({x, y});
  std::set<std::pair<int, int>> got;
  for (const CMapPoint& p : Map().Highlights()) {
    got.insert({p.x, p.y});
    EXPECT_TRUE(At(p).IsHighlighted());
  }
  EXPECT_EQ(n, static_cast<int>(expected.size()));
  EXPECT_EQ(got, expected);

  CBudgetMover still(0);
  Place(&still, 0, start);
  EXPECT_EQ(Map().MarkReachableCells(&still), 0);
  EXPECT_TRUE(Map().Highlights().IsEmpty());
}

TEST_F(PathTest, ReachableCellsStopNextToHostileArmies) {
  const std::vector<CMapPoint> line = SouthEastLine(CMapPoint(10, 10), 4);
  Corridor(line);
  CMapPoint beside = line[2];
  StepMapPoint(beside, kDirectionNorthEast);
  At(beside).LandTypeAssign(kLandPlain);
  MakeArmy(5, 1, beside);
  CUnit* transport = Place(g_World.TransportUnit(0), 0, line[0]);
  EXPECT_EQ(Map().MarkReachableCells(transport), 2);
  EXPECT_TRUE(At(line[2]).IsHighlighted());
  EXPECT_EQ(CostAt(line[2].x, line[2].y), 20);
  EXPECT_FALSE(At(line[3]).IsHighlighted());
  // Work units ignore the threat.
  CUnit* work = Place(g_World.WorkUnit(0), 0, line[0]);
  EXPECT_EQ(Map().MarkReachableCells(work), 4);
  EXPECT_TRUE(At(line[4]).IsHighlighted());
}

TEST_F(PathTest, ReachableCellsOnWaterAndInCities) {
  // The unit stands on land by the ocean; it may pass an allied city but not stop in it.
  MakeSide(2);
  MakeTreaty(0, 2);
  const std::vector<CMapPoint> line = SouthEastLine(CMapPoint(10, 10), 3);
  Corridor(line);
  At(line[1]).LandTypeAssign(kLandOcean);
  CBudgetMover mover(200);
  Place(&mover, 0, line[0]);
  EXPECT_EQ(Map().MarkReachableCells(&mover), 0);  // it cannot enter the ocean from land
  At(line[1]).LandTypeAssign(kLandPlain);
  MakeCity(12, 2, line[2]);
  EXPECT_EQ(Map().MarkReachableCells(&mover), 2);
  EXPECT_FALSE(At(line[2]).IsHighlighted());
  EXPECT_TRUE(At(line[3]).IsHighlighted());
}

// The open list of the reachable-cell search takes a new entry each time a cell's cost
// falls. A step's cost depends on the cell it leaves only for coastal sea (5 from land, 2 from
// the sea): on the whole map, striped with coastal sea, with varied land and an unbounded
// budget, more entries are made than the list holds.
TEST_F(PathTest, ReachableCellsOverTheWholeMapNeverOverflowTheOpenList) {
  SeedRandom(99);
  const u8 lands[] = {kLandPlain, kLandDesert, kLandForest, kLandMarsh, 30};
  for (s16 y = 0; y < kMapHeight; ++y)
    for (s16 x = 0; x < kMapWidth - (y % 2); ++x) {
      if ((2 * x + y % 2) % 4 < 2) {
        At(x, y).LandTypeAssign(kLandCoastalSea);
        continue;
      }
      At(x, y).LandTypeAssign(lands[Random(5)]);
      if (Random(4) == 0) At(x, y).RoadDirectionsAssign(15);
    }
  CBudgetMover mover(0xFFFF);
  Place(&mover, 0, CMapPoint(125, 112));
  const int n = Map().MarkReachableCells(&mover);
  EXPECT_EQ(n, kMapCellCount - kMapHeight / 2 - 1);
  const std::vector<u32> expected = ReachableCosts(&mover, 0xFFFF);
  int differing = 0;
  for (s16 y = 0; y < kMapHeight; ++y)
    for (s16 x = 0; x < kMapWidth - (y % 2); ++x) differing += CostAt(x, y) != expected[x + kMapWidth * y];
  EXPECT_EQ(differing, 0);
}

TEST(PathOpenList, ScanningInsertMakesRoomWhenFull) {
  ResetPathScratch();
  u16* cost = PathCosts();
  cost[0] = 0;
  cost[1] = 5;
  cost[2] = 7;
  CPathOpenList open;
  open.Start(0);
  // Fill the list with entries of two cells, in cost order.
  for (u32 i = 1; i < CPathOpenList::kCapacity; ++i)
    ASSERT_TRUE(open.InsertScanning(i < CPathOpenList::kCapacity / 2 ? 1 : 2));
  EXPECT_EQ(open.WritePosition(), CPathOpenList::kCapacity);
  // Full with every entry waiting: the later entries of each cell go.
  ASSERT_TRUE(open.InsertScanning(2));
  EXPECT_EQ(open.WritePosition(), 4u);
  EXPECT_EQ(PathOpenEntries()[0], 0);
  EXPECT_EQ(PathOpenEntries()[1], 1);
  EXPECT_EQ(PathOpenEntries()[2], 2);
  EXPECT_EQ(PathOpenEntries()[3], 2);
  // Full again after some were read: the read ones go.
  for (u32 i = open.WritePosition(); i < CPathOpenList::kCapacity; ++i) ASSERT_TRUE(open.InsertScanning(1));
  open.Advance();
  open.Advance();
  ASSERT_TRUE(open.InsertScanning(1));
  EXPECT_EQ(open.ReadPosition(), 0u);
  EXPECT_EQ(open.WritePosition(), CPathOpenList::kCapacity - 1);
}

TEST(PathOpenList, OrderedInsertKeepsEqualCostsFirstInFirstOut) {
  ResetPathScratch();
  u16* cost = PathCosts();
  CPathOpenList open;
  cost[0] = 0;
  open.Start(0);
  const std::vector<std::pair<u16, u16>> cells = {{1, 5}, {2, 3}, {3, 5}, {4, 3}, {5, 9}};
  for (const auto& [cell, c] : cells) {
    cost[cell] = c;
    ASSERT_TRUE(open.InsertOrdered(cell));
  }
  // Cell 5 falls to 5: it moves behind the earlier entries of cost 5.
  cost[5] = 5;
  open.MoveUpOrdered(5, 9);
  // Cell 3 falls to 3.
  cost[3] = 3;
  open.MoveUpOrdered(3, 5);
  std::vector<u16> order;
  for (; !open.IsEmpty(); open.Advance()) order.push_back(open.Current());
  EXPECT_EQ(order, (std::vector<u16>{0, 2, 4, 3, 1, 5}));
}

}  // namespace
