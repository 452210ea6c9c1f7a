// What the benchmarks share: the library's graph over the map's cells, a visitor that stops
// its search at the goal, and the world they run on.
#pragma once
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include "tools/datagen/world/MapWriter.h"
#include "world/World.h"

namespace bench {

// One vertex per cell index x + 250·y; the weight of an edge is the cost of the step.
using CGraph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property,
                                                  boost::property<boost::edge_weight_t, u32>>;
using CVertex = boost::graph_traits<CGraph>::vertex_descriptor;

struct CGoalReached {};

// Stops the library's search once the goal is settled.
class CStopAtGoal : public boost::default_dijkstra_visitor {
 public:
  explicit CStopAtGoal(CVertex goal) : m_goal(goal) {}
  void examine_vertex(CVertex u, const CGraph&) const {
    if (u == m_goal) throw CGoalReached();
  }

 private:
  CVertex m_goal;
};

// The benchmarks of each file keep their own world in the one g_World: the owner is the one
// that set it up last, and each sets its world up again when it finds another owner.
inline const void*& BenchWorldOwner() {
  static const void* owner = nullptr;
  return owner;
}

inline const CGeneratedMap& BenchGeneratedMap() {
  static const CGeneratedMap map = GenerateMap(kDefaultMapSeed);
  return map;
}

// A fresh world on the generator's map with the first scenario's layer: its city sites given
// to the nations in turn (nation 0 has a treaty with nation 1 only), in the world's city list,
// each with the cells within two steps as its territory. Returns the generated map.
inline const CGeneratedMap& SetUpBenchWorld(int nations) {
  ReconstructWorld();
  const CGeneratedMap& generated = BenchGeneratedMap();
  BuildGeneratedMapInWorld(generated, 0);
  CWorldMap& map = g_World.Map();
  for (int n = 0; n < nations; ++n) g_World.Nation(static_cast<u32>(n))->KingIdField() = static_cast<u16>(n);
  g_World.Nation(0)->TreatyTurnsRef(1).Set(20);
  g_World.Nation(1)->TreatyTurnsRef(0).Set(20);
  const int cities = GeneratedCityCount(0);
  for (int c = 0; c < cities; ++c) {
    CCity* city = g_World.City(static_cast<u32>(c));
    city->OwnerNationField() = static_cast<u8>(c % nations);
    city->Position() = generated.citySites[static_cast<std::size_t>(c)];
    g_World.CityList().AddTail(city);
    const CMapPoint site = city->Position();
    for (s16 y = static_cast<s16>(site.y - 4); y <= site.y + 4; ++y)
      for (s16 x = static_cast<s16>(site.x - 2); x <= site.x + 2; ++x)
        if (IsMapXYInMap(x, y) && MapDistance(site, CMapPoint(x, y)) <= 2)
          map.CellXY(x, y).TerritoryCityAssign(static_cast<u32>(c));
  }
  return generated;
}

}  // namespace bench
