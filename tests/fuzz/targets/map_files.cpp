// The map files: "MapFix.zd" and "MapVar1.zd" read by LoadMapFiles as a new game reads them.
// A map that loads must keep its sea routes whole (each placed node on its bay, each link to a
// placed node), and routes are then found over it the way units look for them.
//
// Input: the first 179,004 bytes are "MapFix.zd", the rest "MapVar1.zd"; a shorter input is a
// cut "MapFix.zd" and no "MapVar1.zd".
#include <utility>
#include <vector>

#include "tests/fuzz/FuzzSupport.h"
#include "world/Lists.h"
#include "world/map/MapFile.h"
#include "world/map/PathFinder.h"
#include "world/World.h"

namespace {

void CheckSeaRoutes() {
  for (u32 n = 0; n < kSeaRouteNodeCount; ++n) {
    const CSeaRouteNode* node = g_World.SeaRouteNode(n);
    if (!node->IsPlaced()) continue;
    const CMapCell& cell = g_World.Map().CellXY(node->Position().x, node->Position().y);
    FuzzCheck(cell.IsBay() && cell.SeaRouteNodeValue() == n, "a placed node stands on its bay");
    for (u32 k = 0; k < kSeaRouteLinkCount; ++k) {
      const CSeaRouteNode* linked = node->LinkedNode(k);
      FuzzCheck(linked == nullptr || linked->IsPlaced(), "a link names a placed node");
    }
  }
}

// A unit of nation 0 at the point, as units stand on the map.
CUnit* PlaceUnit(CUnit* unit, const CMapPoint& at) {
  unit->CultureField().Assign(0);
  unit->GeneralField() = 0;
  unit->PositionField() = at;
  u16 id = kUnitIdNone;
  unit->GlobalId(id);
  if (id != kUnitIdNone) g_World.Map().CellXY(at.x, at.y).UnitAssign(id);
  return unit;
}

void WalkRoutes() {
  // The first land cell and the last one, found from both ends of the map.
  CMapPoint first(-1, -1);
  CMapPoint last(-1, -1);
  for (s16 y = 0; y < kMapHeight && first.x < 0; ++y)
    for (s16 x = 0; x < kMapWidth - (y % 2) && first.x < 0; ++x)
      if (IsPlainLandType(g_World.Map().CellXY(x, y).LandTypeValue())) first = CMapPoint(x, y);
  for (s16 y = kMapHeight - 1; y >= 0 && last.x < 0; --y)
    for (s16 x = static_cast<s16>(kMapWidth - 1 - (y % 2)); x >= 0 && last.x < 0; --x)
      if (IsPlainLandType(g_World.Map().CellXY(x, y).LandTypeValue())) last = CMapPoint(x, y);
  if (first.x < 0) return;

  CUnit* army = PlaceUnit(g_World.ArmyUnit(0), first);
  CUnit* transport = PlaceUnit(g_World.TransportUnit(0), first);
  // Near routes for both kinds, one far route across the map (the far search is the slow one).
  const CMapPoint near(static_cast<s16>(first.x + 5), static_cast<s16>(first.y + 3));
  const std::pair<CMapPoint, const CUnit*> routes[] = {{near, army}, {near, transport}, {last, army}};
  for (const auto& [goal, unit] : routes) {
    {
      CMapPointList path;
      CPathRequest request;
      request.m_from = first;
      request.m_to = goal;
      request.m_unit = unit;
      request.m_path = &path;
      const s32 steps = g_World.Map().FindPath(request);
      FuzzCheck(steps < 0 || path.GetCount() > 0 || MapDistance(first, goal) == 0, "a route found has cells");
      for (int i = 0; i + 1 < path.GetCount(); ++i) {
        FuzzCheck(MapDistance(path.GetAt(i), path.GetAt(i + 1)) == 1, "a route's cells are neighbours");
      }
    }
  }
  const int reachable = g_World.Map().MarkReachableCells(transport);
  FuzzCheck(reachable == g_World.Map().Highlights().GetCount(), "every reachable cell is listed once");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzSetUpFolders();
  ReconstructWorld();
  SeedRandom(1188);
  g_World.Nation(0)->KingIdField() = 0;
  g_World.City(0)->OwnerNationField() = 0;
  g_World.General(0)->KindAssign(CGeneral::kKindGeneral);
  g_World.General(0)->SetCity(0);

  const std::size_t fixSize = size < kMapFixFileSize ? size : kMapFixFileSize;
  FuzzWriteDataFile("MapFix.zd", data, fixSize);
  if (size > kMapFixFileSize) {
    FuzzWriteDataFile("MapVar1.zd", data + kMapFixFileSize, size - kMapFixFileSize);
  } else {
    FuzzRemoveDataFile("MapVar1.zd");
  }
  // A fresh world is the same world every time.
  static const std::uint64_t before = g_World.Checksum();
  if (LoadMapFiles(0) != 1) {
    FuzzCheck(g_World.Checksum() == before, "a map that does not load leaves the world as it was");
    return 0;
  }
  CheckSeaRoutes();
  WalkRoutes();
  return 0;
}
