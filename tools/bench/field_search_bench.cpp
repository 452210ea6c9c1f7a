// The battle field's searches on a generated siege field with ten corps, each beside a plain
// Dijkstra of the Boost Graph Library over the same cells and the same step costs, in the same
// process: the movement range (bounded by the allowance), the map from a corps over the whole
// field and the map toward the gate.
//
// The field is the generated city layout 77 with its walls, gate and palace; five attacking
// corps stand south of the castle and five defenders inside. Each benchmark runs the search
// once for every attacker: time per search is the time shown divided by 5. The library's
// search runs twice: "Boost" asks MoveStepCost for each edge it looks at, as ours does;
// "BoostTable" reads the same costs from its graph's weights, computed once beforehand, and
// so shows the cost of the search alone. Both are checked to find our distances first.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"
#include <boost/property_map/function_property_map.hpp>

#include "tools/bench/BenchWorld.h"
#include "tools/datagen/battle/WarMapWriter.h"
#include "world/World.h"

namespace {

using bench::CGraph;
using bench::CVertex;

// The field's cells with an edge for each of the four steps; an edge carries its step's
// direction, and its weight is the corps' step cost asked when the search looks at it.
using CFieldGraph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, u8>;
using CFieldEdge = boost::graph_traits<CFieldGraph>::edge_descriptor;
constexpr u32 kNoStep = std::numeric_limits<u32>::max();

constexpr int kLayout = 77;
constexpr u32 kMovement = 12;
constexpr int kCorpsPerSide = 5;

struct CBudgetSpent {};

// Stops the library's search once the settled cost passes the budget.
class CStopAtBudget : public boost::default_dijkstra_visitor {
 public:
  CStopAtBudget(const std::vector<u32>& distance, u32 budget) : m_distance(distance), m_budget(budget) {}
  template <class Graph>
  void examine_vertex(CVertex u, const Graph&) const {
    if (m_distance[u] > m_budget) throw CBudgetSpent();
  }

 private:
  const std::vector<u32>& m_distance;
  u32 m_budget;
};

class CFieldBench {
 public:
  CFieldBench() {
    SetUp();
    // The step costs depend on the threat marks of each corps' own range search.
    for (CWarCorps* corps : m_movers) {
      m_field.ComputeMoveRange(*corps);
      m_forward.push_back(BuildGraph(*corps, false));
      m_reverse.push_back(BuildGraph(*corps, true));
    }
    m_distance.resize(kWarCellCount);
    BuildFieldGraphs();
    CheckAgreement();
  }
  ~CFieldBench() {
    g_World.Battle().FieldField() = nullptr;
    g_World.Battle().ArmiesField() = nullptr;
    g_World.Battle().CorpsField() = nullptr;
    m_day.RemoveAll();
    m_armies.DeleteAll();
  }

  void Activate() {
    if (bench::BenchWorldOwner() == this) return;
    SetUp();
  }

  const std::vector<CWarCorps*>& Movers() const { return m_movers; }
  CWarField& Field() { return m_field; }

  // The library's distances, read by BoostDistance.
  auto DistanceMap(const CGraph& graph) {
    return boost::make_iterator_property_map(m_distance.begin(), get(boost::vertex_index, graph));
  }

  // The step costs of the corps as the graph's weights: none (infinite, so the searches add
  // them closed) for an impassable step, the size of a move-ending one. Reversed, an edge leads from the cell stepped to back to the cell
  // stepped from.
  auto StepWeights(const CWarCorps& corps, bool reversed) {
    const CFieldGraph* graph = reversed ? &m_reversedCells : &m_cells;
    const CWarCorps* mover = &corps;
    return boost::make_function_property_map<CFieldEdge, u32>([this, mover, graph, reversed](const CFieldEdge& e) {
      const int from = static_cast<int>(reversed ? boost::target(e, *graph) : boost::source(e, *graph));
      const s8 k = m_field.MoveStepCost(*mover, WarCellPoint(from), (*graph)[e]);
      return k == 0 ? kNoStep : static_cast<u32>(k < 0 ? -k : k);
    });
  }

  // The library's searches asking the step costs as they go, as ours do.
  void LazyRange(std::size_t k) {
    const CVertex s = static_cast<CVertex>(WarCellIndex(m_movers[k]->Position()));
    try {
      boost::dijkstra_shortest_paths(m_cells, s,
                                     boost::weight_map(StepWeights(*m_movers[k], false))
                                         .distance_map(DistanceMap(m_forward[k]))
                                         .distance_combine(boost::closed_plus<u32>(kNoStep))
                                         .visitor(CStopAtBudget(m_distance, kMovement)));
    } catch (const CBudgetSpent&) {
    }
  }
  void LazyFrom(std::size_t k) {
    const CVertex s = static_cast<CVertex>(WarCellIndex(m_movers[k]->Position()));
    boost::dijkstra_shortest_paths(m_cells, s,
                                   boost::weight_map(StepWeights(*m_movers[k], false))
                                       .distance_map(DistanceMap(m_forward[k]))
                                       .distance_combine(boost::closed_plus<u32>(kNoStep)));
  }
  void LazyTo(std::size_t k) {
    const CVertex s = static_cast<CVertex>(WarCellIndex(m_field.Gate()->Position()));
    boost::dijkstra_shortest_paths(m_reversedCells, s,
                                   boost::weight_map(StepWeights(*m_movers[k], true))
                                       .distance_map(DistanceMap(m_forward[k]))
                                       .distance_combine(boost::closed_plus<u32>(kNoStep)));
  }

  // The library's range over the weights read from the table: Dijkstra from the corps' cell,
  // stopped past its allowance.
  void BoostRange(std::size_t k) {
    const CVertex s = static_cast<CVertex>(WarCellIndex(m_movers[k]->Position()));
    try {
      boost::dijkstra_shortest_paths(m_forward[k], s,
                                     boost::distance_map(DistanceMap(m_forward[k])).visitor(CStopAtBudget(m_distance, kMovement)));
    } catch (const CBudgetSpent&) {
    }
  }
  void BoostFrom(std::size_t k) {
    const CVertex s = static_cast<CVertex>(WarCellIndex(m_movers[k]->Position()));
    boost::dijkstra_shortest_paths(m_forward[k], s, boost::distance_map(DistanceMap(m_forward[k])));
  }
  void BoostTo(std::size_t k) {
    const CVertex s = static_cast<CVertex>(WarCellIndex(m_field.Gate()->Position()));
    boost::dijkstra_shortest_paths(m_reverse[k], s, boost::distance_map(DistanceMap(m_reverse[k])));
  }
  u32 BoostDistance(int cell) const { return m_distance[static_cast<std::size_t>(cell)]; }

 private:
  void SetUp() {
    m_day.RemoveAll();
    m_armies.DeleteAll();
    m_movers.clear();
    const CGeneratedMap& generated = bench::SetUpBenchWorld(2);
    CBattle& battle = g_World.Battle();
    SetFieldU32(battle.FlagsField(), CBattle::kSiegeMask, 1);
    SetFieldU32(battle.FlagsField(), CBattle::kWeatherMask, 0);
    battle.FieldField() = &m_field;
    battle.ArmiesField() = &m_armies;
    battle.CorpsField() = &m_day;
    const std::vector<u8> layout = GenerateWarLayout(kDefaultWarMapSeed, kLayout);
    CWarFieldChoice choice;
    choice.fieldType = kLayout;
    choice.houseLevel = 3;
    choice.palaceDefence = 300;
    choice.gateDefence = 200;
    m_field.BuildFromLayout(layout.data(), choice);

    const u8 branches[kCorpsPerSide] = {0, 7, 6, 22, 0};
    const CMapPoint attackers[kCorpsPerSide] = {{5, 13}, {7, 13}, {9, 13}, {3, 12}, {11, 12}};
    const CMapPoint defenders[kCorpsPerSide] = {{6, 8}, {7, 8}, {8, 8}, {5, 5}, {9, 5}};
    for (int side = 0; side < 2; ++side) {
      CGeneral* general = g_World.General(static_cast<u32>(side));
      general->KindAssign(CGeneral::kKindGeneral);
      general->SetCity(static_cast<u32>(side));
      CArmyUnit* unit = g_World.ArmyUnit(static_cast<u32>(side));
      for (int k = 0; k < kCorpsPerSide; ++k) {
        CTroopSlot& slot = unit->TroopSlot(static_cast<u32>(k));
        slot.BranchField().Assign(branches[k]);
        slot.SoldiersField().Assign(300);
        slot.MoraleField().Assign(80);
        slot.StrengthField().Assign(50);
      }
      unit->FoodField() = 1000;
      unit->CUnit::Launch(generated.citySites[static_cast<std::size_t>(side)], general);
      if (!m_armies.AddArmy(unit, CWarArmy::kEntryOnBattleCell, side == 0, false)) std::abort();
    }
    for (CWarArmy* army : m_armies) {
      for (CWarCorps* corps : army->CorpsList()) {
        const CMapPoint at = FreeCellNear((army->IsAttackerSide() ? attackers : defenders)[corps->Number()]);
        corps->PlaceAt(at);
        m_field.Cell(at).OccupantField() = corps;
        corps->SetFlag(CWarCorps::kDayMovementMask, kMovement);
        corps->SetFlag(CWarCorps::kMovementLeftMask, kMovement);
        corps->SetFlag(CWarCorps::kAttacksLeftMask, 1);
        m_day.AddTail(corps);
        if (army->IsAttackerSide()) m_movers.push_back(corps);
      }
    }
    if (m_movers.size() != kCorpsPerSide || m_field.Gate() == nullptr) std::abort();
    bench::BenchWorldOwner() = this;
  }

  void BuildFieldGraphs() {
    std::vector<std::pair<CVertex, CVertex>> edges;
    std::vector<std::pair<CVertex, CVertex>> reversed;
    std::vector<u8> directions;
    for (int i = 0; i < kWarCellCount; ++i)
      for (u8 d = 0; d < 4; ++d) {
        CMapPoint v = WarCellPoint(i);
        if (!StepWarCell(v, d)) continue;
        edges.emplace_back(static_cast<CVertex>(i), static_cast<CVertex>(WarCellIndex(v)));
        reversed.emplace_back(static_cast<CVertex>(WarCellIndex(v)), static_cast<CVertex>(i));
        directions.push_back(d);
      }
    m_cells = CFieldGraph(boost::edges_are_unsorted_multi_pass, edges.begin(), edges.end(), directions.begin(), kWarCellCount);
    m_reversedCells =
        CFieldGraph(boost::edges_are_unsorted_multi_pass, reversed.begin(), reversed.end(), directions.begin(), kWarCellCount);
  }

  // The cell when it is passable and free, else the nearest such cell of the same castle side.
  CMapPoint FreeCellNear(const CMapPoint& p) {
    for (int r = 0; r < kWarFieldSize * 2; ++r)
      for (int i = 0; i < kWarCellCount; ++i) {
        const CMapPoint q = WarCellPoint(i);
        const CWarCell& cell = m_field.Cell(q);
        if (WarCellDistance(p, q) == r && !cell.IsImpassable() && cell.Occupant() == nullptr &&
            cell.IsCastleInterior() == m_field.Cell(p).IsCastleInterior())
          return q;
      }
    std::abort();
  }

  // An edge for every step the corps can make, weighted by its cost; reversed, an edge from
  // the cell stepped to back to the cell stepped from (the maps toward a target).
  CGraph BuildGraph(const CWarCorps& corps, bool reverse) {
    std::vector<std::pair<CVertex, CVertex>> edges;
    std::vector<u32> weights;
    for (int i = 0; i < kWarCellCount; ++i) {
      const CMapPoint u = WarCellPoint(i);
      for (u8 d = 0; d < 4; ++d) {
        CMapPoint v = u;
        if (!StepWarCell(v, d)) continue;
        const s8 k = m_field.MoveStepCost(corps, u, d);
        if (k == 0) continue;
        const u32 w = static_cast<u32>(k < 0 ? -k : k);
        const CVertex a = static_cast<CVertex>(i);
        const CVertex b = static_cast<CVertex>(WarCellIndex(v));
        edges.emplace_back(reverse ? b : a, reverse ? a : b);
        weights.push_back(w);
      }
    }
    return CGraph(boost::edges_are_unsorted_multi_pass, edges.begin(), edges.end(), weights.begin(), kWarCellCount);
  }

  // Both find the same distances (the layout has no water, and the attackers cannot breach,
  // so no step ends a move); the map toward the gate reads 4094 where the library has none.
  void CheckAgreement() {
    int mismatches = 0;
    for (std::size_t k = 0; k < m_movers.size(); ++k) {
      const CWarCorps& corps = *m_movers[k];
      for (int lazy = 0; lazy < 2; ++lazy) {
        m_field.ComputeMoveRange(*m_movers[k]);
        lazy ? LazyRange(k) : BoostRange(k);
        for (int i = 0; i < kWarCellCount; ++i) {
          const u32 ours = m_field.Distances()[static_cast<std::size_t>(i)];
          const u32 theirs = m_distance[static_cast<std::size_t>(i)];
          if ((ours <= kMovement || theirs <= kMovement) && ours != theirs) ++mismatches;
        }
      }
      for (int lazy = 0; lazy < 2; ++lazy) {
        m_field.DistanceMapFrom(corps, true);
        lazy ? LazyFrom(k) : BoostFrom(k);
        for (int i = 0; i < kWarCellCount; ++i) {
          const u32 ours = m_field.Distances()[static_cast<std::size_t>(i)];
          const u32 theirs = m_distance[static_cast<std::size_t>(i)];
          if (ours != (theirs == kNoStep ? CWarField::kUnreached : theirs)) ++mismatches;
        }
      }
      for (int lazy = 0; lazy < 2; ++lazy) {
        m_field.DistanceMapTo(corps, *m_field.Gate());
        lazy ? LazyTo(k) : BoostTo(k);
        for (int i = 0; i < kWarCellCount; ++i) {
          const u32 ours = m_field.Distances()[static_cast<std::size_t>(i)];
          const u32 theirs = m_distance[static_cast<std::size_t>(i)];
          if (ours == 4094 || ours == CWarField::kUnreached) continue;
          if (ours != theirs) ++mismatches;
        }
      }
    }
    if (mismatches != 0) {
      std::fprintf(stderr, "field searches: %d distances differ from the library's\n", mismatches);
      std::abort();
    }
  }

  CWarField m_field;
  CWarArmyList m_armies;
  CWarCorpsList m_day;
  std::vector<CWarCorps*> m_movers;
  CFieldGraph m_cells;
  CFieldGraph m_reversedCells;
  std::vector<CGraph> m_forward;
  std::vector<CGraph> m_reverse;
  std::vector<u32> m_distance;
};

CFieldBench& Bench() {
  static CFieldBench bench;
  bench.Activate();
  return bench;
}

void BM_FieldMoveRange(benchmark::State& state) {
  CFieldBench& b = Bench();
  for (auto _ : state)
    for (CWarCorps* corps : b.Movers()) {
      b.Field().ComputeMoveRange(*corps);
      benchmark::DoNotOptimize(b.Field().Distances().data());
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(b.Movers().size()));
}
BENCHMARK(BM_FieldMoveRange);

void BM_FieldMoveRangeBoost(benchmark::State& state) {
  CFieldBench& b = Bench();
  for (auto _ : state)
    for (std::size_t k = 0; k < b.Movers().size(); ++k) {
      b.LazyRange(k);
      benchmark::DoNotOptimize(b.BoostDistance(0));
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(b.Movers().size()));
}
BENCHMARK(BM_FieldMoveRangeBoost);

void BM_FieldMoveRangeBoostTable(benchmark::State& state) {
  CFieldBench& b = Bench();
  for (auto _ : state)
    for (std::size_t k = 0; k < b.Movers().size(); ++k) {
      b.BoostRange(k);
      benchmark::DoNotOptimize(b.BoostDistance(0));
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(b.Movers().size()));
}
BENCHMARK(BM_FieldMoveRangeBoostTable);

void BM_FieldDistanceMapFrom(benchmark::State& state) {
  CFieldBench& b = Bench();
  for (auto _ : state)
    for (CWarCorps* corps : b.Movers()) {
      b.Field().DistanceMapFrom(*corps, false);
      benchmark::DoNotOptimize(b.Field().Distances().data());
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(b.Movers().size()));
}
BENCHMARK(BM_FieldDistanceMapFrom);

void BM_FieldDistanceMapFromBoost(benchmark::State& state) {
  CFieldBench& b = Bench();
  for (auto _ : state)
    for (std::size_t k = 0; k < b.Movers().size(); ++k) {
      b.LazyFrom(k);
      benchmark::DoNotOptimize(b.BoostDistance(0));
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(b.Movers().size()));
}
BENCHMARK(BM_FieldDistanceMapFromBoost);

void BM_FieldDistanceMapFromBoostTable(benchmark::State& state) {
  CFieldBench& b = Bench();
  for (auto _ : state)
    for (std::size_t k = 0; k < b.Movers().size(); ++k) {
      b.BoostFrom(k);
      benchmark::DoNotOptimize(b.BoostDistance(0));
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(b.Movers().size()));
}
BENCHMARK(BM_FieldDistanceMapFromBoostTable);

void BM_FieldDistanceMapTo(benchmark::State& state) {
  CFieldBench& b = Bench();
  for (auto _ : state)
    for (CWarCorps* corps : b.Movers()) {
      b.Field().DistanceMapTo(*corps, *b.Field().Gate());
      benchmark::DoNotOptimize(b.Field().Distances().data());
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(b.Movers().size()));
}
BENCHMARK(BM_FieldDistanceMapTo);

void BM_FieldDistanceMapToBoost(benchmark::State& state) {
  CFieldBench& b = Bench();
  for (auto _ : state)
    for (std::size_t k = 0; k < b.Movers().size(); ++k) {
      b.LazyTo(k);
      benchmark::DoNotOptimize(b.BoostDistance(0));
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(b.Movers().size()));
}
BENCHMARK(BM_FieldDistanceMapToBoost);

void BM_FieldDistanceMapToBoostTable(benchmark::State& state) {
  CFieldBench& b = Bench();
  for (auto _ : state)
    for (std::size_t k = 0; k < b.Movers().size(); ++k) {
      b.BoostTo(k);
      benchmark::DoNotOptimize(b.BoostDistance(0));
    }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(b.Movers().size()));
}
BENCHMARK(BM_FieldDistanceMapToBoostTable);

}  // namespace
