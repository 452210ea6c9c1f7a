// Route searches and the reachable-cell search on the generated map, each beside a plain
// Dijkstra of the Boost Graph Library over the same cells and step costs, in the same process.
//
// The world: the generator's map with the first scenario's layer, its city sites given to
// eight nations (nation 0, the mover's, has a treaty with nation 1 only) with territories
// around them, and 300 armies of the other nations standing on land. The mover is an army of nation 0 for
// the routes (threat term asked for), a work unit and an envoy for the reachable cells.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "tools/bench/BenchWorld.h"
#include "world/map/CellRules.h"
#include "world/map/PathFinder.h"
#include "world/World.h"

namespace {

using bench::CGoalReached;
using bench::CGraph;
using bench::CStopAtGoal;
using bench::CVertex;

// Draws one fixed set of start and goal cells and times the game's searches and the library's over
// it. The first call of Bench() sets up the world, picks the cells, turns the step costs into
// graphs and compares the two sides, aborting on a difference before the timed loops run. Each
// benchmark then gets the fixture through Bench(), which restores the world if another fixture has
// replaced it. The game's searches leave their costs in PathCosts() and the library's in
// m_distance, so a cost must be read before the next search overwrites it.
constexpr int kPairs = 512;
constexpr int kReachStarts = 512;
constexpr int kNations = 8;
constexpr int kEnemyArmies = 300;

// Carries no data: BoostReach catches it and reads the distances already written, because the
// library's search can be ended early only by an exception.
struct CBudgetSpent {};

// Stops the library's search once the settled cost passes the budget.
class CStopAtBudget : public boost::default_dijkstra_visitor {
 public:
  // The library copies visitors, so the distances are held by reference: each copy then sees what
  // the running search writes. The vector must outlive the search.
  CStopAtBudget(const std::vector<u32>& distance, u32 budget) : m_distance(distance), m_budget(budget) {}
  void examine_vertex(CVertex u, const CGraph&) const {
    // Vertices come off the queue in order of cost, so once one exceeds the budget all those left
    // do too. The test is strict: with a budget of 18, a cell at 18 is still expanded and one at
    // 19 ends the search.
    if (m_distance[u] > m_budget) throw CBudgetSpent();
  }

 private:
  const std::vector<u32>& m_distance;
  u32 m_budget;
};

bool IsLandType(u8 t) { return t >= kLandPlain && t <= kLandTypeLastRiver && t != kLandMountains && t != kLandLake; }

class CBench {
 public:
  CBench() {
    SetUpWorld();
    CWorldMap& map = g_World.Map();
    for (int i = 0; i < kMapCellCount; ++i) {
      // Cell index and point convert as index = x + kMapWidth * y throughout, and the graphs use
      // the same index as vertex number.
      const CMapPoint p(static_cast<s16>(i % kMapWidth), static_cast<s16>(i / kMapWidth));
      if (!IsMapPointInMap(p) || !IsLandType(map.Cell(p).LandTypeValue())) continue;
      // Passability is asked for m_army, so SetUpWorld must have run first. Enemy armies are not
      // placed yet, so this list also holds the cells they will occupy.
      if (map.Cell(p).FacilityKindValue() == kFacilityCitySite || !map.IsPassableForPath(p.x, p.y, m_army, false)) continue;
      m_land.push_back(p);
    }
    // Numbers start at 1 because army 0 is the mover.
    for (int a = 1; a <= kEnemyArmies; ++a) {
      const CMapPoint p = RandomLand();
      // A number whose drawn cell is already taken is skipped, not redrawn, so fewer than
      // kEnemyArmies may stand on the map.
      if (map.Cell(p).UnitValue() != kMapObjectNone) continue;
      m_enemyArmies.emplace_back(a, p);
      PlaceEnemyArmy(a, p);
    }
    bench::BenchWorldOwner() = this;

    // Pairs of land cells the army may stand on.
    while (static_cast<int>(m_pairs.size()) < kPairs) {
      const CMapPoint a = RandomLand();
      const CMapPoint b = RandomLand();
      if (a == b || map.Cell(a).UnitValue() != kMapObjectNone || map.Cell(b).UnitValue() != kMapObjectNone) continue;
      // Each pair goes into the full list and into exactly one of the near and far lists, split at
      // kFarSearchDistance, so those two sizes add up to kPairs.
      m_pairs.emplace_back(a, b);
      (MapDistance(a, b) < kFarSearchDistance ? m_nearPairs : m_farPairs).emplace_back(a, b);
    }
    // Short moves, as most orders are: goals within 20 steps.
    while (static_cast<int>(m_shortPairs.size()) < kPairs) {
      const CMapPoint a = RandomLand();
      // Offsets run from -10 to 10 in x and from -20 to 20 in y. From y = 50 a draw of 0 gives 30
      // and a draw of 40 gives 70. The box also holds points too far away or off the map, which
      // the next test drops before the cell is read.
      const CMapPoint b(static_cast<s16>(a.x - 10 + static_cast<int>(m_random() % 21)),
                        static_cast<s16>(a.y - 20 + static_cast<int>(m_random() % 41)));
      if (a == b || !IsMapPointInMap(b) || MapDistance(a, b) > 20) continue;
      // Unlike a, the goal was not drawn from m_land, so its terrain and passability are tested
      // here.
      if (!IsLandType(map.Cell(b).LandTypeValue()) || !map.IsPassableForPath(b.x, b.y, m_army, false)) continue;
      if (map.Cell(a).UnitValue() != kMapObjectNone || map.Cell(b).UnitValue() != kMapObjectNone) continue;
      m_shortPairs.emplace_back(a, b);
    }
    for (int i = 0; i < kReachStarts; ++i) m_starts.push_back(RandomLand());

    // The graphs are snapshots of the step costs, so they are built after the enemy armies are in
    // place and are not rebuilt by Activate.
    BuildRouteGraph(false, m_nearGraph);
    BuildRouteGraph(true, m_farGraph);
    BuildReachGraph(m_work, m_workGraph);
    BuildReachGraph(m_envoy, m_envoyGraph);
    // The property maps write through plain iterators and cannot grow the vectors, so both need
    // one entry per cell before CheckAgreement runs the first search.
    m_distance.resize(kMapCellCount);
    m_predecessor.resize(kMapCellCount);
    CheckAgreement();
  }

  // The nations, their generals, the movers and (when they were chosen) the enemy armies.
  void SetUpWorld() {
    bench::SetUpBenchWorld(kNations);
    for (int n = 0; n < kNations; ++n) {
      CGeneral* person = g_World.General(static_cast<u32>(n));
      person->KindAssign(CGeneral::kKindGeneral);
      person->SetCity(static_cast<u32>(n));
    }
    g_World.AddPlayerNation(g_World.Nation(0));
    m_army = g_World.ArmyUnit(0);
    m_army->CultureField().Assign(0);
    m_army->GeneralField() = 0;
    m_army->TroopSlot(0).BranchField().Assign(0);
    m_army->TroopSlot(0).SoldiersField().Assign(100);
    m_work = g_World.WorkUnit(0);
    m_work->CultureField().Assign(0);
    m_work->GeneralField() = 0;
    m_envoy = g_World.EnvoyUnit(0);
    m_envoy->CultureField().Assign(0);
    m_envoy->GeneralField() = 0;
    // Empty on the constructor's first call, since the cells are not drawn yet. On later calls it
    // puts the recorded armies back on the same cells, which keeps the stored pairs and graphs
    // valid.
    for (const auto& [a, p] : m_enemyArmies) PlaceEnemyArmy(a, p);
  }

  static void PlaceEnemyArmy(int a, const CMapPoint& p) {
    CArmyUnit* army = g_World.ArmyUnit(static_cast<u32>(a));
    army->CultureField().Assign(0);
    // Spreads the armies over generals 1 to 7 and leaves out 0, the mover's: army 6 gets 7, army 7
    // gets 1, army 8 gets 2.
    army->GeneralField() = static_cast<u16>(1 + a % (kNations - 1));
    army->PositionField() = p;
    army->TroopSlot(0).BranchField().Assign(0);
    army->TroopSlot(0).SoldiersField().Assign(100);
    // The army's position and the cell's unit number describe the same fact and have to be set
    // together.
    g_World.Map().CellXY(p.x, p.y).UnitAssign(static_cast<u32>(a));
  }

  // Puts this benchmark's world back when another one replaced it.
  void Activate() {
    if (bench::BenchWorldOwner() == this) return;
    // Draws no random numbers, so the pairs, starts and graphs stay as the constructor made them;
    // the unit pointers are fetched again.
    SetUpWorld();
    bench::BenchWorldOwner() = this;
  }

  // Needs a filled m_land, since the draw is taken modulo its size.
  CMapPoint RandomLand() { return m_land[m_random() % m_land.size()]; }

  // The step costs of the route searches (near or far) as edge weights: an edge onto every
  // cell the path may pass.
  void BuildRouteGraph(bool far, CGraph& graph) const {
    CWorldMap& map = g_World.Map();
    CStepContext context;
    // The last argument matches the m_threat of 1 in OurRoute; if they differed, the graph would
    // hold other costs than the search uses.
    FillStepContext(context, m_army, 1);
    std::vector<std::pair<CVertex, CVertex>> edges;
    std::vector<u32> weights;
    for (int i = 0; i < kMapCellCount; ++i) {
      const CMapPoint u(static_cast<s16>(i % kMapWidth), static_cast<s16>(i / kMapWidth));
      if (!IsMapPointInMap(u)) continue;
      for (int d = 3; d >= 0; --d) {
        CMapPoint v = u;
        StepMapPoint(v, static_cast<u32>(d));
        // The test is on the cell entered, not on the one left. An impassable cell may have
        // outgoing edges but gets no incoming ones, so no route leads through it.
        if (!map.IsPassableForPath(v.x, v.y, m_army, false)) continue;
        context.m_from = u;
        context.m_to = v;
        edges.emplace_back(i, v.x + kMapWidth * v.y);
        // Weights pair with edges by position, so each edge added needs exactly one weight.
        weights.push_back(far ? map.FarStepCost(context) : map.StepCost(context));
      }
    }
    // The constructor goes over the edge range more than once, which the vectors allow. Sizing the
    // graph by kMapCellCount keeps vertex numbers equal to cell indices, even for cells without
    // edges.
    graph = CGraph(boost::edges_are_unsorted_multi_pass, edges.begin(), edges.end(), weights.begin(), kMapCellCount);
  }

  // The reachable-cell search's steps: an edge onto every cell the unit may enter from the
  // cell, weighted by the terrain cost.
  void BuildReachGraph(const CUnit* unit, CGraph& graph) const {
    CWorldMap& map = g_World.Map();
    CStepContext context;
    FillStepContext(context, unit, 0);
    std::vector<std::pair<CVertex, CVertex>> edges;
    std::vector<u32> weights;
    for (int i = 0; i < kMapCellCount; ++i) {
      const CMapPoint u(static_cast<s16>(i % kMapWidth), static_cast<s16>(i / kMapWidth));
      if (!IsMapPointInMap(u)) continue;
      for (int d = 3; d >= 0; --d) {
        CMapPoint v = u;
        StepMapPoint(v, static_cast<u32>(d));
        // Entry is asked with the cell left as well as the cell entered, so a step may be allowed
        // from one side and refused from another.
        if (!map.CanUnitEnter(v.x, v.y, unit, u, false)) continue;
        context.m_from = u;
        context.m_to = v;
        edges.emplace_back(i, v.x + kMapWidth * v.y);
        weights.push_back(map.BaseStepCost(context));
      }
    }
    graph = CGraph(boost::edges_are_unsorted_multi_pass, edges.begin(), edges.end(), weights.begin(), kMapCellCount);
  }

  // Every library search writes to this one vector, whichever graph it runs on.
  auto DistanceMap(const CGraph& graph) {
    return boost::make_iterator_property_map(m_distance.begin(), get(boost::vertex_index, graph));
  }
  auto PredecessorMap(const CGraph& graph) {
    return boost::make_iterator_property_map(m_predecessor.begin(), get(boost::vertex_index, graph));
  }

  // The library's search from a to b; the route into the list, goal first as ours.
  int BoostRoute(const CGraph& graph, const CMapPoint& a, const CMapPoint& b, CMapPointList& path) {
    const CVertex s = static_cast<CVertex>(a.x + kMapWidth * a.y);
    const CVertex t = static_cast<CVertex>(b.x + kMapWidth * b.y);
    bool reached = false;
    try {
      boost::dijkstra_shortest_paths(graph, s,
                                     boost::predecessor_map(PredecessorMap(graph))
                                         .distance_map(DistanceMap(graph))
                                         .visitor(CStopAtGoal(t)));
    } catch (const CGoalReached&) {
      reached = true;
    }
    // Without the exception the queue ran empty and the goal cannot be reached; -1 keeps that
    // apart from the 0 returned when a equals b.
    if (!reached) return -1;
    // Follows the predecessors back from the goal and leaves out the start, so the count is the
    // number of steps: for s, x, t the list is t, x and the result 2. The caller must pass an
    // empty list, as older points would be counted too.
    for (CVertex v = t; v != s; v = m_predecessor[v])
      path.AddCopy(CMapPoint(static_cast<s16>(v % kMapWidth), static_cast<s16>(v / kMapWidth)));
    return path.GetCount();
  }

  // The library's search from p up to the budget; the number of cells reached.
  int BoostReach(const CGraph& graph, const CMapPoint& p, u32 budget) {
    const CVertex s = static_cast<CVertex>(p.x + kMapWidth * p.y);
    try {
      boost::dijkstra_shortest_paths(graph, s,
                                     boost::predecessor_map(PredecessorMap(graph))
                                         .distance_map(DistanceMap(graph))
                                         .visitor(CStopAtBudget(m_distance, budget)));
    } catch (const CBudgetSpent&) {
    }
    int n = 0;
    // The search first sets all distances to the maximum, so untouched cells fail the upper test,
    // as do queued cells beyond the budget. The lower test drops the start at 0. With a budget of
    // 18, distances 0, 5, 18 and 19 count as 2.
    for (u32 d : m_distance) n += d >= 1 && d <= budget;
    return n;
  }

  // For which, 0 calls FindPath, 1 the near search and other values the far search. The list is
  // not emptied here, so callers do that first; they take a result above 0 as a route found.
  s32 OurRoute(const CMapPoint& a, const CMapPoint& b, CMapPointList& path, int which) {
    CPathRequest request;
    request.m_from = a;
    request.m_to = b;
    request.m_unit = m_army;
    request.m_path = &path;
    request.m_threat = 1;
    CWorldMap& map = g_World.Map();
    return which == 0 ? map.FindPath(request) : which == 1 ? map.FindPathNear(request) : map.FindPathFar(request);
  }

  // The near search and the library agree on every near pair's cost; both find the same
  // pairs reachable.
  void CheckAgreement() {
    CMapPointList path;
    int disagreements = 0;
    // Far pairs are left out because the comparison is between the near search and the near graph.
    std::vector<std::pair<CMapPoint, CMapPoint>> checked = m_nearPairs;
    checked.insert(checked.end(), m_shortPairs.begin(), m_shortPairs.end());
    for (const auto& [a, b] : checked) {
      path.RemoveAll();
      const s32 ours = OurRoute(a, b, path, 1);
      // A pair without a route gets the largest value on both sides, so it agrees if neither finds
      // one and counts as a disagreement if just one does.
      const u32 ourCost = ours > 0 ? PathCosts()[b.x + kMapWidth * b.y] : 0xFFFFFFFFu;
      path.RemoveAll();
      const int theirs = BoostRoute(m_nearGraph, a, b, path);
      const u32 theirCost = theirs > 0 ? m_distance[static_cast<std::size_t>(b.x + kMapWidth * b.y)] : 0xFFFFFFFFu;
      disagreements += ourCost != theirCost;
    }
    int reachDisagreements = 0;
    for (int i = 0; i < 32; ++i) {
      // MarkReachableCells takes no start cell, so the unit has to be moved there first.
      m_work->PositionField() = m_starts[static_cast<std::size_t>(i)];
      g_World.Map().MarkReachableCells(m_work);
      BoostReach(m_workGraph, m_starts[static_cast<std::size_t>(i)], m_work->MovePoints());
      for (int c = 0; c < kMapCellCount; ++c) {
        // Costs over the budget are turned into 0xFFFF, the value expected in PathCosts() for a
        // cell not reached. With 18 points, a distance of 18 stays and 19 becomes 0xFFFF. This
        // also covers tentative costs left behind when the search stopped early.
        const u32 theirs = m_distance[static_cast<std::size_t>(c)] <= m_work->MovePoints() ? m_distance[static_cast<std::size_t>(c)] : 0xFFFF;
        reachDisagreements += PathCosts()[c] != theirs;
      }
    }
    std::fprintf(stderr,
                 "map: %zu land cells; pairs: %zu near, %zu far, %zu short; cost disagreements: routes %d, reach %d\n",
                 m_land.size(), m_nearPairs.size(), m_farPairs.size(), m_shortPairs.size(), disagreements,
                 reachDisagreements);
    // The counts are printed first so that they can be seen when the run ends here.
    if (disagreements != 0 || reachDisagreements != 0) std::abort();
  }

  // The fixed seed repeats the same draws in each run. Armies, pairs, short pairs and starts share
  // this sequence in that order, so changing one of the earlier counts changes everything drawn
  // after it.
  std::mt19937 m_random{1188};
  std::vector<CMapPoint> m_land;
  std::vector<std::pair<CMapPoint, CMapPoint>> m_pairs;
  std::vector<std::pair<CMapPoint, CMapPoint>> m_nearPairs;
  std::vector<std::pair<CMapPoint, CMapPoint>> m_farPairs;
  std::vector<std::pair<CMapPoint, CMapPoint>> m_shortPairs;
  std::vector<CMapPoint> m_starts;
  std::vector<std::pair<int, CMapPoint>> m_enemyArmies;
  // The three units belong to g_World, and SetUpWorld sets these pointers each time it runs.
  CArmyUnit* m_army = nullptr;
  CWorkUnit* m_work = nullptr;
  CAmbassadorUnit* m_envoy = nullptr;
  CGraph m_nearGraph;
  CGraph m_farGraph;
  CGraph m_workGraph;
  CGraph m_envoyGraph;
  // Scratch space of the library's searches, kept between calls so that no search has to allocate
  // it.
  std::vector<u32> m_distance;
  std::vector<CVertex> m_predecessor;
};

// The set-up runs once, on the first call. Benchmarks call this before their loop, so neither
// set-up nor restoring is timed.
CBench& Bench() {
  static CBench bench;
  bench.Activate();
  return bench;
}

const std::vector<std::pair<CMapPoint, CMapPoint>>& PairsOf(int set) {
  CBench& b = Bench();
  return set == 0 ? b.m_pairs : set == 1 ? b.m_nearPairs : set == 2 ? b.m_farPairs : b.m_shortPairs;
}

// set: 0 all pairs (FindPath chooses), 1 near pairs (distance below 70), 2 far pairs,
// 3 short pairs (distance up to 20).
void BM_FindPath(benchmark::State& state) {
  CBench& b = Bench();
  const int set = static_cast<int>(state.range(0));
  const auto& pairs = PairsOf(set);
  CMapPointList path;
  std::size_t i = 0;
  int found = 0;
  for (auto _ : state) {
    const auto& [from, to] = pairs[i++ % pairs.size()];
    // Emptying the list is part of the timed work here and in the library's benchmark alike.
    path.RemoveAll();
    found += b.OurRoute(from, to, path, 0) > 0;
    benchmark::DoNotOptimize(path);
  }
  state.counters["found%"] = 100.0 * found / static_cast<double>(state.iterations());
}

void BM_BoostDijkstraRoute(benchmark::State& state) {
  CBench& b = Bench();
  const int set = static_cast<int>(state.range(0));
  const auto& pairs = PairsOf(set);
  CMapPointList path;
  std::size_t i = 0;
  int found = 0;
  for (auto _ : state) {
    const auto& [from, to] = pairs[i++ % pairs.size()];
    path.RemoveAll();
    // Far costs are used for set 2 alone. In set 0 the library takes the near graph for distant
    // pairs too.
    found += b.BoostRoute(set == 2 ? b.m_farGraph : b.m_nearGraph, from, to, path) > 0;
    benchmark::DoNotOptimize(path);
  }
  state.counters["found%"] = 100.0 * found / static_cast<double>(state.iterations());
}

// unit: 0 the work unit (18 points), 1 the envoy (30 points).
void BM_MarkReachableCells(benchmark::State& state) {
  CBench& b = Bench();
  CUnit* unit = state.range(0) == 0 ? static_cast<CUnit*>(b.m_work) : b.m_envoy;
  std::size_t i = 0;
  long cells = 0;
  for (auto _ : state) {
    // The move to the next start is timed, as the search reads its start from the unit.
    unit->PositionField() = b.m_starts[i++ % b.m_starts.size()];
    cells += g_World.Map().MarkReachableCells(unit);
  }
  state.counters["cells"] = static_cast<double>(cells) / static_cast<double>(state.iterations());
}

void BM_BoostDijkstraReach(benchmark::State& state) {
  CBench& b = Bench();
  const CUnit* unit = state.range(0) == 0 ? static_cast<const CUnit*>(b.m_work) : b.m_envoy;
  const CGraph& graph = state.range(0) == 0 ? b.m_workGraph : b.m_envoyGraph;
  std::size_t i = 0;
  long cells = 0;
  // The start is passed as an argument, so the unit supplies just its move points and stays where
  // it is.
  for (auto _ : state) cells += b.BoostReach(graph, b.m_starts[i++ % b.m_starts.size()], unit->MovePoints());
  state.counters["cells"] = static_cast<double>(cells) / static_cast<double>(state.iterations());
}

}  // namespace

// The arguments are the set numbers that PairsOf understands, so a new set needs a change in both
// places.
BENCHMARK(BM_FindPath)->ArgName("pairs")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostDijkstraRoute)->ArgName("pairs")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarkReachableCells)->ArgName("unit")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostDijkstraReach)->ArgName("unit")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
