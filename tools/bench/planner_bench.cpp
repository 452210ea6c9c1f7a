// The road and wall planners on the generated map, each beside a plain Dijkstra of the Boost
// Graph Library over the same cells, step costs and sea hops, in the same process; and one
// rebuild of the road links of every city.
//
// The world: the generator's map with the first scenario's layer, its city sites given to
// eight nations (nation 0, the planning nation, has a treaty with nation 1 only) with
// territories around them. Roads planned between every city and its nearest neighbour are
// built on the map; those to the second nearest stay road records under construction, and
// twenty walls are under construction too, so that the planners mark and clear their plans.
//
// Our planners cost each cell once (the first cost found is kept), so a route may be dearer
// than the library's optimum: the set-up checks that no route of ours is cheaper than the
// optimum (which would mean the two searches do not see the same graph), that the library
// finds every route we find, and that every route of ours steps only to neighbours or along
// sea links, then prints the mean ratio of the costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "tools/bench/BenchWorld.h"
#include "world/map/PathFinder.h"
#include "world/map/Planner.h"
#include "world/map/Road.h"
#include "world/map/SeaRouteNode.h"
#include "world/map/Wall.h"
#include "world/World.h"

namespace {

using bench::CGoalReached;
using bench::CGraph;
using bench::CStopAtGoal;
using bench::CVertex;
using CPairs = std::vector<std::pair<CMapPoint, CMapPoint>>;

constexpr int kPairs = 512;
constexpr int kNations = 8;
constexpr int kNearDistance = 30;
constexpr int kWalls = 20;

u32 IndexOf(const CMapPoint& p) { return static_cast<u32>(p.x + kMapWidth * p.y); }
CMapPoint PointOf(u32 i) { return CMapPoint(static_cast<s16>(i % kMapWidth), static_cast<s16>(i / kMapWidth)); }

class CBench {
 public:
  CBench() {
    SetUpWorld();
    CWorldMap& map = g_World.Map();
    m_nation = g_World.Nation(0);
    const int cities = g_World.CityList().GetCount();

    for (int i = 0; i < kMapCellCount; ++i) {
      const CMapPoint p = PointOf(static_cast<u32>(i));
      if (!IsMapPointInMap(p)) continue;
      if (IsRoadBuildableCell(p)) m_roadCells.push_back(p);
      if (map.CanBuildWallOn(p)) m_wallCells.push_back(p);
    }
    MakePairs(m_roadCells, m_roadPairs, m_roadNearPairs);
    MakePairs(m_wallCells, m_wallPairs, m_wallNearPairs);
    BuildRoadGraph();
    BuildWallGraph();
    m_distance.resize(kMapCellCount);
    m_predecessor.resize(kMapCellCount);
    Check("road, all pairs", true, m_roadPairs);
    Check("road, near pairs", true, m_roadNearPairs);
    Check("wall, all pairs", false, m_wallPairs);
    Check("wall, near pairs", false, m_wallNearPairs);
    RebuildRoadLinks();
    int links = 0;
    for (const CCity* a : g_World.CityList())
      for (const CCity* b : g_World.CityList()) links += a->IsRoadLinked(b);
    std::fprintf(stderr, "%d cities, %d roads built, %d under construction, %d walls; %d road links\n", cities,
                 m_roadsBuilt, m_roadsPlanned, kWalls, links / 2);
  }

  // The cities, roads and walls; the planners' marks are made and cleared by each plan.
  void SetUpWorld() {
    bench::SetUpBenchWorld(kNations);
    m_roadsBuilt = 0;
    m_roadsPlanned = 0;
    LayRoads();
    LayWalls();
    bench::BenchWorldOwner() = this;
  }

  // Puts this benchmark's world back when another one replaced it.
  void Activate() {
    if (bench::BenchWorldOwner() != this) SetUpWorld();
  }

  // Between every city and its nearest other city a road is planned and built; toward the
  // second nearest one it is planned and left under construction.
  void LayRoads() {
    CWorldMap& map = g_World.Map();
    CMapPointList route;
    u32 record = 0;
    for (const CCity* city : g_World.CityList()) {
      std::vector<std::pair<int, const CCity*>> near;
      for (const CCity* other : g_World.CityList())
        if (other != city) near.emplace_back(MapDistance(city->Position(), other->Position()), other);
      std::sort(near.begin(), near.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
      for (std::size_t k = 0; k < 2 && k < near.size(); ++k) {
        CNation* owner = g_World.Nation(city->OwnerIndex());
        if (map.PlanRoadRoute(city->Position(), near[k].second->Position(), route, owner, false) < 2) continue;
        CRoad* road = g_World.Road(record);
        if (record >= kRoadCount || road->SetPath(route) == 0) continue;
        if (k == 0) {
          for (u16 i = 0; i < road->CellCount(); ++i) {
            const CRoadCell* cell = road->Cell(i);
            if (!map.Cell(cell->position).IsBay()) map.AddRoadDirections(cell->position, cell->directions);
          }
          road->Clear();
          ++m_roadsBuilt;
        } else {
          road->SetOwner(g_World.IndexOf(owner));
          ++record;
          ++m_roadsPlanned;
        }
      }
    }
  }

  void LayWalls() {
    CWorldMap& map = g_World.Map();
    CMapPointList route;
    int laid = 0;
    for (const CCity* city : g_World.CityList()) {
      if (laid == kWalls) break;
      CMapPoint a = city->Position();
      CMapPoint b = city->Position();
      a.y = static_cast<s16>(a.y - 6);
      b.y = static_cast<s16>(b.y + 6);
      if (!map.CanBuildWallOn(a) || !map.CanBuildWallOn(b) || map.PlanWallRoute(a, b, route) == 0) continue;
      if (g_World.Wall(static_cast<u32>(laid))->SetPath(g_World.Nation(city->OwnerIndex()), route) == 1) ++laid;
    }
  }

  void MakePairs(const std::vector<CMapPoint>& cells, CPairs& all, CPairs& near) {
    while (static_cast<int>(all.size()) < kPairs) {
      const CMapPoint a = cells[m_random() % cells.size()];
      const CMapPoint b = cells[m_random() % cells.size()];
      if (a != b) all.emplace_back(a, b);
    }
    while (static_cast<int>(near.size()) < kPairs) {
      const CMapPoint a = cells[m_random() % cells.size()];
      const CMapPoint b(static_cast<s16>(a.x - kNearDistance / 2 + static_cast<int>(m_random() % (kNearDistance + 1))),
                        static_cast<s16>(a.y - kNearDistance + static_cast<int>(m_random() % (2 * kNearDistance + 1))));
      if (a == b || !IsMapPointInMap(b) || MapDistance(a, b) > kNearDistance) continue;
      if (std::find(cells.begin(), cells.end(), b) == cells.end()) continue;
      near.emplace_back(a, b);
    }
  }

  // A graph with the edges that edgesFrom(u, add) adds for every cell u of the map through
  // add(v, weight).
  template <class EdgesFrom>
  static CGraph BuildGraph(EdgesFrom edgesFrom) {
    std::vector<std::pair<CVertex, CVertex>> edges;
    std::vector<u32> weights;
    for (int i = 0; i < kMapCellCount; ++i) {
      const CMapPoint u = PointOf(static_cast<u32>(i));
      if (!IsMapPointInMap(u)) continue;
      edgesFrom(u, [&](const CMapPoint& v, u32 weight) {
        edges.emplace_back(i, IndexOf(v));
        weights.push_back(weight);
      });
    }
    return CGraph(boost::edges_are_unsorted_multi_pass, edges.begin(), edges.end(), weights.begin(), kMapCellCount);
  }

  // The road planner's steps: onto every neighbour that may carry a road, at the road step
  // cost with the roads under construction planned, and the sea hops it allows the planning
  // nation.
  void BuildRoadGraph() {
    CWorldMap& map = g_World.Map();
    map.MarkPlannedRoads();
    m_roadGraph = BuildGraph([&](const CMapPoint& u, const auto& add) {
      for (u32 d = 0; d < kDirectionCount; ++d) {
        CMapPoint v = u;
        StepMapPoint(v, d);
        if (IsRoadBuildableCell(v)) add(v, map.RoadStepCost(u, v));
      }
      const CSeaRouteNode* node = SeaRouteNodeOfCell(map.Cell(u));
      if (!node || NationIsHostileTo(m_nation, map.TerritoryNationAt(u))) return;
      for (u32 k = 0; k < kSeaRouteLinkCount; ++k) {
        const s32 m = LinkedNodeCellIndex(*node, k);
        if (m == -1) break;
        const CMapPoint v = PointOf(static_cast<u32>(m));
        if (m >= 0 && IsRoadBuildableCell(v)) add(v, kSeaHopCostPerStep * static_cast<u32>(MapDistance(u, v)));
      }
    });
    map.ClearPlannedRoads();
  }

  // The wall planner's steps: onto every neighbour on which a wall may stand, at the wall
  // step cost of that cell with the walls under construction planned.
  void BuildWallGraph() {
    CWorldMap& map = g_World.Map();
    map.MarkPlannedWalls();
    m_wallGraph = BuildGraph([&](const CMapPoint& u, const auto& add) {
      for (u32 d = 0; d < kDirectionCount; ++d) {
        CMapPoint v = u;
        StepMapPoint(v, d);
        if (map.CanBuildWallOn(v)) add(v, map.WallStepCost(v));
      }
    });
    map.ClearPlannedWalls();
  }

  // The library's search from b toward a, as our planners search; the cost, or none.
  u32 BoostCost(const CGraph& graph, const CMapPoint& a, const CMapPoint& b) {
    const CVertex s = IndexOf(b);
    const CVertex t = IndexOf(a);
    try {
      boost::dijkstra_shortest_paths(
          graph, s,
          boost::predecessor_map(boost::make_iterator_property_map(m_predecessor.begin(), get(boost::vertex_index, graph)))
              .distance_map(boost::make_iterator_property_map(m_distance.begin(), get(boost::vertex_index, graph)))
              .visitor(CStopAtGoal(t)));
    } catch (const CGoalReached&) {
      return m_distance[t];
    }
    return 0xFFFFFFFFu;
  }

  int Ours(bool road, const CMapPoint& a, const CMapPoint& b, CMapPointList& route) {
    CWorldMap& map = g_World.Map();
    return road ? map.PlanRoadRoute(a, b, route, m_nation, false) : map.PlanWallRoute(a, b, route);
  }

  void Check(const char* name, bool road, const CPairs& pairs) {
    CMapPointList route;
    int ours = 0;
    int theirs = 0;
    double ratio = 0;
    for (const auto& [a, b] : pairs) {
      const bool found = Ours(road, a, b, route) > 0;
      const u32 ourCost = PathCosts()[IndexOf(a)];
      if (found) CheckRoute(road, route, a, b);
      const u32 theirCost = BoostCost(road ? m_roadGraph : m_wallGraph, a, b);
      theirs += theirCost != 0xFFFFFFFFu;
      if (!found) continue;
      ++ours;
      if (theirCost == 0xFFFFFFFFu || ourCost < theirCost) {
        std::fprintf(stderr, "%s: our cost %u, the library's %u\n", name, ourCost, theirCost);
        std::abort();
      }
      ratio += theirCost ? static_cast<double>(ourCost) / theirCost : 1.0;
    }
    std::fprintf(stderr, "%-18s found: ours %3d, the library %3d of %d; mean cost ratio ours/optimum %.4f\n", name,
                 ours, theirs, static_cast<int>(pairs.size()), ours ? ratio / ours : 0.0);
  }

  // A route from a to b over cells that may carry it, each step to a neighbour or along a
  // sea link.
  static void CheckRoute(bool road, const CMapPointList& route, const CMapPoint& a, const CMapPoint& b) {
    const CWorldMap& map = g_World.Map();
    bool good = route.GetAt(0) == a && route.GetAt(route.GetCount() - 1) == b;
    for (int i = 0; i < route.GetCount(); ++i) {
      const CMapPoint& p = route.GetAt(i);
      good = good && (road ? IsRoadBuildableCell(p) : i == route.GetCount() - 1 || map.CanBuildWallOn(p));
      if (i == 0 || MapDistance(route.GetAt(i - 1), p) == 1) continue;
      // The trace follows the links of the cell it leaves.
      const CSeaRouteNode* node = road ? SeaRouteNodeOfCell(map.Cell(route.GetAt(i - 1))) : nullptr;
      bool linked = false;
      for (u32 k = 0; node && k < kSeaRouteLinkCount; ++k)
        linked = linked || LinkedNodeCellIndex(*node, k) == static_cast<s32>(IndexOf(p));
      good = good && linked;
    }
    if (!good) {
      std::fprintf(stderr, "a route from (%d, %d) to (%d, %d) is broken\n", a.x, a.y, b.x, b.y);
      std::abort();
    }
  }

  std::mt19937 m_random{1188};
  CNation* m_nation = nullptr;
  std::vector<CMapPoint> m_roadCells;
  std::vector<CMapPoint> m_wallCells;
  CPairs m_roadPairs;
  CPairs m_roadNearPairs;
  CPairs m_wallPairs;
  CPairs m_wallNearPairs;
  CGraph m_roadGraph;
  CGraph m_wallGraph;
  std::vector<u32> m_distance;
  std::vector<CVertex> m_predecessor;
  int m_roadsBuilt = 0;
  int m_roadsPlanned = 0;
};

CBench& Bench() {
  static CBench bench;
  bench.Activate();
  return bench;
}

// set: 0 all pairs of the kind's cells, 1 pairs at most 30 steps apart.
const CPairs& PairsOf(bool road, int set) {
  CBench& b = Bench();
  if (road) return set == 0 ? b.m_roadPairs : b.m_roadNearPairs;
  return set == 0 ? b.m_wallPairs : b.m_wallNearPairs;
}

void RunOurs(benchmark::State& state, bool road) {
  CBench& b = Bench();
  const CPairs& pairs = PairsOf(road, static_cast<int>(state.range(0)));
  CMapPointList route;
  std::size_t i = 0;
  int found = 0;
  for (auto _ : state) {
    const auto& [from, to] = pairs[i++ % pairs.size()];
    found += b.Ours(road, from, to, route) > 0;
    benchmark::DoNotOptimize(route);
  }
  state.counters["found%"] = 100.0 * found / static_cast<double>(state.iterations());
}

void RunBoost(benchmark::State& state, bool road) {
  CBench& b = Bench();
  const CPairs& pairs = PairsOf(road, static_cast<int>(state.range(0)));
  std::size_t i = 0;
  int found = 0;
  for (auto _ : state) {
    const auto& [from, to] = pairs[i++ % pairs.size()];
    found += b.BoostCost(road ? b.m_roadGraph : b.m_wallGraph, from, to) != 0xFFFFFFFFu;
  }
  state.counters["found%"] = 100.0 * found / static_cast<double>(state.iterations());
}

void BM_PlanRoadRoute(benchmark::State& state) { RunOurs(state, true); }
void BM_BoostRoadRoute(benchmark::State& state) { RunBoost(state, true); }
void BM_PlanWallRoute(benchmark::State& state) { RunOurs(state, false); }
void BM_BoostWallRoute(benchmark::State& state) { RunBoost(state, false); }

void BM_RebuildRoadLinks(benchmark::State& state) {
  Bench();
  for (auto _ : state) RebuildRoadLinks();
}

}  // namespace

BENCHMARK(BM_PlanRoadRoute)->ArgName("pairs")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostRoadRoute)->ArgName("pairs")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlanWallRoute)->ArgName("pairs")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostWallRoute)->ArgName("pairs")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildRoadLinks)->Unit(benchmark::kMicrosecond);
