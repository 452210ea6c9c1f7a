#include "world/map/Planner.h"

#include "world/map/PathFinder.h"
#include "world/map/Road.h"
#include "world/map/SeaRouteNode.h"
#include "world/map/Wall.h"
#include "world/World.h"

namespace {

// The trace's direction orders; the trace turns to the next order before each step, so the
// first step tries 3, 2, 1, 0, the next 2, 3, 1, 0, then 1, 0, 3, 2, then 0, 1, 2, 3.
constexpr int kTraceOrder[4][kDirectionCount] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 3, 1, 0}, {1, 0, 3, 2}};

// The cells of a trace, goal first; a trace takes at most one step per cell of the map.
u16 s_trace[kMapCellCount + 1];

// The planners' search from b toward a: every cell is costed once, when the cell being
// expanded first offers it, and expanded in the order of the open list. expand(cur, offer)
// offers the cells that may follow cur with the cost of the step, offer(n, step) giving true
// once a is costed. True when a was reached; false when the open list ran out or the
// expansions reached their limit.
template <class Expand>
bool SearchPlan(u16 b, u16 a, Expand expand) {
  u16* cost = PathCosts();
  ResetPathScratch();
  CPathOpenList open;
  open.Start(b);
  cost[b] = 0;
  u16 c = 0;
  const auto offer = [&](u16 n, u32 step) {
    cost[n] = AddPathCost(c, step);
    if (n == a) return true;
    open.InsertOrdered(n);
    return false;
  };
  for (u32 expansions = 0; !open.IsEmpty(); open.Advance(), ++expansions) {
    if (expansions >= kPlanExpansionLimit) return false;
    const u16 cur = open.Current();
    c = cost[cur];
    if (expand(cur, offer)) return true;
  }
  return false;
}

// The road planner's search from b: true when it reached a.
bool SearchRoadRoute(const CWorldMap& map, u16 b, u16 a, const CNation* nation, bool portsOnly) {
  const CMapCell* cells = map.Cells().data();
  const u16* cost = PathCosts();
  return SearchPlan(b, a, [&](u16 cur, const auto& offer) {
    const CMapCell& from = cells[cur];
    const bool reached = AnyNeighbourOf(cur, [&](u32 d, u16 n) {
      const CMapCell& to = cells[n];
      return cost[n] == kPathCostNone && IsRoadBuildableLandType(to.LandTypeValue()) &&
             offer(n, RoadStepCostOfCells(from, to, d));
    });
    if (reached) return true;
    const CSeaRouteNode* node = SeaRouteNodeOfCell(from);
    if (!node || NationIsHostileTo(nation, map.TerritoryNationAtXY(MapCellX(cur), MapCellY(cur)))) return false;
    if (portsOnly && !from.HasPort()) return false;
    for (u32 k = 0; k < kSeaRouteLinkCount; ++k) {
      const s32 linked = LinkedNodeCellIndex(*node, k);
      if (linked == -1) break;
      if (linked < 0) continue;
      const u16 m = static_cast<u16>(linked);
      const CMapCell& to = cells[m];
      if ((portsOnly && !to.HasPort()) || !IsRoadBuildableLandType(to.LandTypeValue()) || cost[m] != kPathCostNone)
        continue;
      if (offer(m, kSeaHopCostPerStep * static_cast<u32>(MapCellDistance(m, cur)))) return true;
    }
    return false;
  });
}

// The wall planner's search from b: true when it reached a.
bool SearchWallRoute(const CWorldMap& map, u16 b, u16 a) {
  const CMapCell* cells = map.Cells().data();
  const u16* cost = PathCosts();
  return SearchPlan(b, a, [&](u16 cur, const auto& offer) {
    return AnyNeighbourOf(cur, [&](u32, u16 n) {
      return cost[n] == kPathCostNone && CanCellCarryWall(cells[n]) && offer(n, WallStepCostOfCell(cells[n]));
    });
  });
}

// Reads the costs back from the goal to the start: each step goes to the lowest-cost
// neighbour (or, with sea links, linked node) whose cost is not above the current cell's, a
// later one winning ties. Appends the route when the start is reached within one step per
// cell; 0 when a cell has no such neighbour or the steps run out.
int TraceRoute(const CWorldMap& map, const CMapPoint& start, const CMapPoint& goal, CMapPointList& route,
               bool seaLinks, bool portsOnly) {
  if (!IsMapPointInMap(start) || !IsMapPointInMap(goal)) return 0;
  const CMapCell* cells = map.Cells().data();
  const u16* cost = PathCosts();
  const u16 first = MapCellIndex(start.x, start.y);
  u16 cur = MapCellIndex(goal.x, goal.y);
  if (cost[cur] == kPathCostNone) return 0;
  u32 count = 0;
  s_trace[count++] = cur;
  u16 best = cost[cur];
  int r = 0;
  while (cur != first) {
    if (count > static_cast<u32>(kMapCellCount)) return 0;
    r = (r + 1) % 4;
    s32 candidate = -1;
    const s16 x = MapCellX(cur);
    const s16 y = MapCellY(cur);
    for (int k = 0; k < kDirectionCount; ++k) {
      s16 qx;
      s16 qy;
      if (!MapNeighbourXY(x, y, kTraceOrder[r][k], qx, qy)) continue;
      const u16 q = MapCellIndex(qx, qy);
      if (cost[q] <= best) {
        best = cost[q];
        candidate = q;
      }
    }
    const CSeaRouteNode* node = seaLinks ? SeaRouteNodeOfCell(cells[cur]) : nullptr;
    if (node && (!portsOnly || cells[cur].HasPort())) {
      for (u32 k = 0; k < kSeaRouteLinkCount; ++k) {
        const s32 linked = LinkedNodeCellIndex(*node, k);
        if (linked == -1) break;
        if (linked < 0 || (portsOnly && !cells[linked].HasPort())) continue;
        if (cost[linked] <= best) {
          best = cost[linked];
          candidate = linked;
        }
      }
    }
    if (candidate < 0) return 0;
    cur = static_cast<u16>(candidate);
    s_trace[count++] = cur;
  }
  for (u32 i = 0; i < count; ++i) route.AddCopy(CMapPoint(MapCellX(s_trace[i]), MapCellY(s_trace[i])));
  return static_cast<int>(count);
}

}  // namespace

bool IsRoadBuildableCell(const CMapPoint& p) {
  return IsMapPointInMap(p) && IsRoadBuildableLandType(g_World.Map().LandTypeAt(p));
}

bool CWorldMap::CanBuildRoadAt(const CMapPoint& p, const CNation* nation) const {
  if (!IsRoadBuildableCell(p)) return false;
  if (const CCity* site = CitySiteAt(p)) {
    if (site->IsUnowned()) return true;
    if (site->OwnerNation() != nation) return false;
  }
  const CSeaRouteNode* node = SeaRouteNodeAt(p);
  if (!node || g_World.IndexOf(node) >= kSeaRouteNodeCount || !node->IsPlaced() || node->Position() != p) return true;
  return nation && TerritoryNationAt(p) == nation && FacilityKindAt(p) == kFacilityPort;
}

// ---- steps ----

u16 CWorldMap::RoadStepCost(const CMapPoint& a, const CMapPoint& b) const {
  return AreRoadOrPlanConnected(a, b) ? kRoadStepJoined : RoadStepCostOnto(Cell(b));
}

u16 CWorldMap::WallStepCost(const CMapPoint& p) const { return WallStepCostOfCell(Cell(p)); }

bool CWorldMap::CanBuildWallOn(const CMapPoint& p) const { return IsMapPointInMap(p) && CanCellCarryWall(Cell(p)); }

// ---- planned marks ----

void CWorldMap::MarkPlannedRoad(const CRoad& road) {
  for (u16 i = 0; i < road.CellCount(); ++i) {
    const CRoadCell* cell = road.Cell(i);
    if (IsMapPointInMap(cell->position)) AddPlannedRoadDirections(cell->position, cell->directions);
  }
}

void CWorldMap::MarkPlannedRoads() {
  for (u32 i = 0; i < kRoadCount; ++i)
    if (const CRoad* road = g_World.Road(i); road->InUse()) MarkPlannedRoad(*road);
}

void CWorldMap::ClearPlannedRoads() {
  for (s16 y = 0; y < kMapHeight; ++y)
    for (s16 x = 0; x < kMapWidth - (y % 2); ++x) {
      CMapCell& cell = m_cells[MapCellIndex(x, y)];
      if (!cell.IsBay()) cell.PlannedRoadDirectionsAssign(0);
    }
}

void CWorldMap::MarkPlannedWall(const CWall& wall) {
  for (const CMapPoint& p : wall.Points())
    if (IsMapPointInMap(p)) Cell(p).SetPlannedWall(true);
}

void CWorldMap::MarkPlannedWalls() {
  for (u32 i = 0; i < kWallCount; ++i)
    if (const CWall* wall = g_World.Wall(i); wall->InUse()) MarkPlannedWall(*wall);
}

void CWorldMap::ClearPlannedWalls() {
  for (s16 y = 0; y < kMapHeight; ++y)
    for (s16 x = 0; x < kMapWidth - (y % 2); ++x) m_cells[MapCellIndex(x, y)].SetPlannedWall(false);
}

// ---- planners ----

int CWorldMap::PlanRoadRoute(const CMapPoint& a, const CMapPoint& b, CMapPointList& route, const CNation* nation,
                             bool portsOnly) {
  route.RemoveAll();
  // A route needs two cells on the map; a search from a cell to itself never ends at it.
  if (!IsMapPointInMap(a) || !IsMapPointInMap(b) || a == b) return 0;
  MarkPlannedRoads();
  const bool found = SearchRoadRoute(*this, MapCellIndex(b.x, b.y), MapCellIndex(a.x, a.y), nation, portsOnly);
  ClearPlannedRoads();
  return found ? TraceRoadRoute(b, a, route, portsOnly) : 0;
}

int CWorldMap::PlanWallRoute(const CMapPoint& a, const CMapPoint& b, CMapPointList& route) {
  route.RemoveAll();
  if (!IsMapPointInMap(a) || !IsMapPointInMap(b) || a == b) return 0;
  MarkPlannedWalls();
  const bool found = SearchWallRoute(*this, MapCellIndex(b.x, b.y), MapCellIndex(a.x, a.y));
  ClearPlannedWalls();
  return found ? TraceWallRoute(b, a, route) : 0;
}

int CWorldMap::TraceRoadRoute(const CMapPoint& start, const CMapPoint& goal, CMapPointList& route,
                              bool portsOnly) const {
  return TraceRoute(*this, start, goal, route, true, portsOnly);
}

int CWorldMap::TraceWallRoute(const CMapPoint& start, const CMapPoint& goal, CMapPointList& route) const {
  return TraceRoute(*this, start, goal, route, false, false);
}
