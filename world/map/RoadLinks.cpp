// Which cities a road route joins: cells joined by road in both directions, and the sea routes
// between ports.
#include "world/map/PathFinder.h"
#include "world/map/Road.h"
#include "world/map/SeaRouteNode.h"
#include "world/World.h"

namespace {

// The cost search over road joins and port links from the cell, whose cost the caller has set
// to 0 in a scratch whose other costs are none. With a goal: true as soon as the goal's cell
// is reached. With none (-1): every cell the roads reach gets a cost and an entry in the open
// list, and the result is false.
bool SearchRoads(const CWorldMap& map, u16 from, s32 goal, CPathOpenList& open) {
  const CMapCell* cells = map.Cells().data();
  u16* cost = PathCosts();
  open.Start(from);
  for (; !open.IsEmpty(); open.Advance()) {
    const u16 cur = open.Current();
    const u32 c = cost[cur];
    const CMapCell& here = cells[cur];
    const bool reached = AnyNeighbourOf(cur, [&](u32 d, u16 n) {
      if (cost[n] != kPathCostNone || !AreCellsRoadJoined(here, cells[n], d, false)) return false;
      cost[n] = AddPathCost(c, 1);
      if (n == goal) return true;
      open.InsertOrdered(n);
      return false;
    });
    if (reached) return true;
    if (!here.HasPort()) continue;
    const CSeaRouteNode* node = SeaRouteNodeOfCell(here);
    if (!node) continue;
    for (u32 k = 0; k < kSeaRouteLinkCount; ++k) {
      const s32 linked = LinkedNodeCellIndex(*node, k);
      if (linked == -1) break;
      if (linked < 0) continue;
      const u16 m = static_cast<u16>(linked);
      if (!cells[m].HasPort() || cost[m] != kPathCostNone) continue;
      cost[m] = AddPathCost(c, static_cast<u32>(MapCellDistance(m, cur)));
      if (m == goal) return true;
      open.InsertOrdered(m);
    }
  }
  return false;
}

bool HasCellOnMap(const CCity* city) { return city && IsMapPointInMap(city->Position()); }
u16 CellOf(const CCity* city) { return MapCellIndex(city->Position().x, city->Position().y); }

void Link(CCity* a, CCity* b) {
  a->SetRoadLink(b);
  b->SetRoadLink(a);
}

}  // namespace

bool CWorldMap::AreCitiesRoadLinked(const CCity* a, const CCity* b) {
  if (!HasCellOnMap(a) || !HasCellOnMap(b)) return false;
  ResetPathScratch();
  const u16 from = CellOf(a);
  PathCosts()[from] = 0;
  CPathOpenList open;
  return SearchRoads(*this, from, CellOf(b), open);
}

// One search per city answers every later city at once: the cells one search reaches are
// those the search toward any one of them would pass before giving up, so a city is linked
// exactly when the pairwise search would link it. Only the costs a search set are reset
// before the next.
void RebuildRoadLinks() {
  CWorldMap& map = g_World.Map();
  std::vector<CCity*>& cities = g_World.CityList().Items();
  const std::size_t n = cities.size();
  // Per city: its owner (null when unowned) and whether a road leaves its cell.
  std::vector<const CNation*> owner(n, nullptr);
  std::vector<bool> hasExit(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    CCity* city = cities[i];
    city->ClearRoadLinks();
    owner[i] = city->OwnerNation();
    hasExit[i] = map.HasRoadExit(city->Position());
  }
  ResetPathScratch();
  u16* cost = PathCosts();
  const u16* entries = PathOpenEntries();
  CPathOpenList open;
  for (std::size_t i = 0; i < n; ++i) {
    if (!owner[i] || !hasExit[i]) continue;
    CCity* ci = cities[i];
    const auto friendly = [&](std::size_t j) { return owner[j] && !owner[i]->IsHostileTo(owner[j]); };
    // Shortcut through earlier cities linked to both.
    for (std::size_t m = 0; m < i; ++m) {
      if (!cities[m]->IsRoadLinked(ci)) continue;
      for (std::size_t j = i + 1; j < n; ++j)
        if (friendly(j) && cities[m]->IsRoadLinked(cities[j])) Link(ci, cities[j]);
    }
    bool wanted = false;
    for (std::size_t j = i + 1; j < n && !wanted; ++j)
      wanted = hasExit[j] && friendly(j) && !ci->IsRoadLinked(cities[j]);
    if (!wanted || !HasCellOnMap(ci)) continue;
    const u16 from = CellOf(ci);
    cost[from] = 0;
    SearchRoads(map, from, -1, open);
    for (std::size_t j = i + 1; j < n; ++j) {
      CCity* cj = cities[j];
      if (!hasExit[j] || !friendly(j) || ci->IsRoadLinked(cj) || !HasCellOnMap(cj)) continue;
      const u16 to = CellOf(cj);
      if (to != from && cost[to] != kPathCostNone) Link(ci, cj);
    }
    for (u32 e = 0; e < open.WritePosition(); ++e) cost[entries[e]] = kPathCostNone;
  }
}
