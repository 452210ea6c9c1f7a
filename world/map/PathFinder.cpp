#include "world/map/PathFinder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "world/World.h"

namespace {

using u64 = std::uint64_t;

u16 s_costs[kMapCellCount];
u16 s_open[kMapCellCount];

// Cells of the reachable-cell search already expanded at their present cost; a later entry of
// such a cell in the open list is stale and skipped.
constexpr int kBitWords = (kMapCellCount + 63) / 64;
u64 s_expanded[kBitWords];
// Scratch marks of the open list's compaction.
u64 s_waiting[kBitWords];

bool TestBit(const u64* bits, u32 i) { return (bits[i / 64] >> (i % 64)) & 1u; }
void SetBit(u64* bits, u32 i) { bits[i / 64] |= u64(1) << (i % 64); }
void ClearBit(u64* bits, u32 i) { bits[i / 64] &= ~(u64(1) << (i % 64)); }

CNation* NationOfUnitId(u16 id) {
  const CUnit* unit = g_World.UnitById(id);
  return unit ? unit->Nation() : nullptr;
}

// The search's view of one map: the cells and the mover's context, with the rules of the
// searches written over cell indexes.
class CSearch {
 public:
  CSearch(const CWorldMap& map, const CStepContext& context)
      : m_cells(map.Cells().data()), m_context(context) {}

  const CMapCell& At(u32 i) const { return m_cells[i]; }

  // CWorldMap::IsPassableForPath.
  bool IsPassable(u32 i) const {
    const CMapCell& cell = m_cells[i];
    if (cell.IsMountain()) return false;
    const u8 facility = cell.FacilityKindValue();
    if (facility == kFacilityWall && !cell.HasRoad() && !m_context.m_passesWalls) return false;
    if (facility == kFacilityCitySite && m_context.m_hostileCity[cell.TerritoryCityValue()]) return false;
    return true;
  }

  // CWorldMap::ThreatCost of the step onto cell (x, y).
  u16 Threat(s16 x, s16 y) const {
    for (int d = kDirectionCount - 1; d >= 0; --d) {
      s16 nx;
      s16 ny;
      if (!MapNeighbourXY(x, y, d, nx, ny)) continue;
      const CMapCell& cell = m_cells[MapCellIndex(nx, ny)];
      const u16 id = cell.UnitValue();
      const CUnit* other = id < kMapObjectNone ? g_World.UnitById(id) : nullptr;
      if (other && other != m_context.m_unit) {
        if (UnitKindOf(other) == kUnitKindArmy && NationIsHostileTo(m_context.m_nation, other->Nation()))
          return kThreatCost;
        continue;
      }
      if (cell.FacilityKindValue() == kFacilityCitySite && m_context.m_hostileCity[cell.TerritoryCityValue()])
        return kThreatCost;
    }
    return 0;
  }

  // CWorldMap::StepCost (far = false) and CWorldMap::FarStepCost (far = true) of the step from
  // cell f onto cell t at (tx, ty).
  u16 Step(u32 f, u32 t, s16 tx, s16 ty, bool far) const {
    return static_cast<u16>(BaseStepCostOfCells(m_context, m_cells[f], m_cells[t]) + Surcharge(f, t, tx, ty, far));
  }
  u32 Base(u32 f, u32 t) const { return BaseStepCostOfCells(m_context, m_cells[f], m_cells[t]); }
  // What the mover pays beyond the terrain: the ocean, the threat and a hostile unit on t.
  u32 Surcharge(u32 f, u32 t, s16 tx, s16 ty, bool far) const {
    const CMapCell& to = m_cells[t];
    u32 cost = 0;
    if (!m_context.m_canSail && to.LandTypeValue() == kLandOcean && m_cells[f].LandTypeValue() != kLandOcean)
      cost += far ? kOceanStepSurcharge / 2 : kOceanStepSurcharge;
    if (m_context.m_threat != 0) {
      const u16 threat = Threat(tx, ty);
      cost += far ? threat / 5 : threat;
    }
    if (!m_context.m_envoySpyOrMove) {
      const u16 id = to.UnitValue();
      if (id < kMapObjectNone && NationIsHostileTo(NationOfUnitId(id), m_context.m_nation))
        cost += far ? kHostileUnitSurcharge / 2 : kHostileUnitSurcharge;
    }
    return cost;
  }

 private:
  const CMapCell* m_cells;
  const CStepContext& m_context;
};

// Walks a route back from the goal to the start, one predecessor a step, and appends it to the
// path only when the start is reached: a trace bounded by the number of cells, failing when a
// cell has no predecessor, leaves the list as it was and gives -1.
template <class Predecessor>
int TraceRoute(u32 start, u32 goal, CMapPointList& path, Predecessor predecessor) {
  u32 steps = 0;
  for (u32 cur = goal; cur != start; ++steps) {
    if (steps >= static_cast<u32>(kMapCellCount)) return -1;
    const s32 q = predecessor(cur);
    if (q < 0) return -1;
    cur = static_cast<u32>(q);
  }
  u32 cur = goal;
  for (u32 i = 0; i < steps; ++i) {
    path.AddCopy(CMapPoint(MapCellX(cur), MapCellY(cur)));
    cur = static_cast<u32>(predecessor(cur));
  }
  return path.GetCount();
}

// The near search's predecessor of cell cur: the first neighbour (d = 3, 2, 1, 0) with a
// cost from which the step onto cur gives cur's cost.
s32 NearPredecessor(const CSearch& search, CStepContext& context, u32 cur) {
  const s16 x = MapCellX(cur);
  const s16 y = MapCellY(cur);
  const u32 target = s_costs[cur];
  for (int d = kDirectionCount - 1; d >= 0; --d) {
    s16 qx;
    s16 qy;
    if (!MapNeighbourXY(x, y, d, qx, qy)) continue;
    const u16 q = MapCellIndex(qx, qy);
    if (s_costs[q] == kPathCostNone) continue;
    context.m_from.Set(qx, qy);
    context.m_to.Set(x, y);
    const u32 cost = std::min<u32>(u32(s_costs[q]) + search.Step(q, cur, x, y, false), kPathCostMax);
    if (cost == target) return q;
  }
  return -1;
}

// The far search's predecessor of cell cur: the neighbour of lowest cost below cur's (the
// first one found on equal costs).
s32 DescendingPredecessor(u32 cur) {
  const s16 x = MapCellX(cur);
  const s16 y = MapCellY(cur);
  u16 best = s_costs[cur];
  s32 found = -1;
  for (int d = kDirectionCount - 1; d >= 0; --d) {
    s16 qx;
    s16 qy;
    if (!MapNeighbourXY(x, y, d, qx, qy)) continue;
    const u16 q = MapCellIndex(qx, qy);
    if (s_costs[q] < best) {
      best = s_costs[q];
      found = q;
    }
  }
  return found;
}

bool IsUsableRequest(const CPathRequest& request) {
  return request.m_path != nullptr && IsMapPointInMap(request.m_from) && IsMapPointInMap(request.m_to);
}

}  // namespace

// ---- scratch and open list ----

u16* PathCosts() { return s_costs; }
u16* PathOpenEntries() { return s_open; }

void ResetPathScratch() {
  std::memset(s_costs, 0xFF, sizeof s_costs);
  std::memset(s_open, 0xFF, sizeof s_open);
}

void CPathOpenList::Start(u16 cell) {
  s_open[0] = cell;
  m_read = 0;
  m_write = 1;
}

bool CPathOpenList::InsertOrdered(u16 cell) {
  if (m_write >= kCapacity) return false;
  const u16 cost = s_costs[cell];
  // The waiting entries are in ascending cost: the new entry goes after the last one whose
  // cost is not above its own.
  u16* first = s_open + m_read;
  u16* last = s_open + m_write;
  u16* at = std::upper_bound(first, last, cost, [](u16 c, u16 entry) { return c < s_costs[entry]; });
  std::memmove(at + 1, at, static_cast<std::size_t>(last - at) * sizeof(u16));
  *at = cell;
  ++m_write;
  return true;
}

void CPathOpenList::MoveUpOrdered(u16 cell, u16 oldCost) {
  u16* first = s_open + m_read;
  u16* last = s_open + m_write;
  // The entry lies among the waiting entries that still read the old cost (the cell's own
  // entry now reads its new one, so the range ends at it at the latest).
  u16* from = std::lower_bound(first, last, oldCost, [cell](u16 entry, u16 c) {
    return entry != cell && s_costs[entry] < c;
  });
  u16* entry = std::find(from, last, cell);
  if (entry == last) return;
  const u16 cost = s_costs[cell];
  u16* at = std::upper_bound(first, entry, cost, [](u16 c, u16 e) { return c < s_costs[e]; });
  std::memmove(at + 1, at, static_cast<std::size_t>(entry - at) * sizeof(u16));
  *at = cell;
}

bool CPathOpenList::InsertScanning(u16 cell) {
  if (m_write >= kCapacity && !MakeRoom()) return false;
  const u16 cost = s_costs[cell];
  u32 at = m_write;
  while (at > 0 && cost < s_costs[s_open[at - 1]]) {
    s_open[at] = s_open[at - 1];
    --at;
  }
  s_open[at] = cell;
  ++m_write;
  return true;
}

bool CPathOpenList::MakeRoom() {
  // The expanded entries before the read position are never read again.
  if (m_read > 0) {
    std::memmove(s_open, s_open + m_read, (m_write - m_read) * sizeof(u16));
    m_write -= m_read;
    m_read = 0;
    return true;
  }
  // Every entry waits: keep the first waiting entry of each cell; it is expanded at the
  // cell's present cost before any later one.
  std::memset(s_waiting, 0, sizeof s_waiting);
  u32 kept = 0;
  for (u32 i = 0; i < m_write; ++i) {
    const u16 c = s_open[i];
    if (TestBit(s_waiting, c)) continue;
    SetBit(s_waiting, c);
    s_open[kept++] = c;
  }
  const bool room = kept < m_write;
  m_write = kept;
  return room;
}

// ---- step costs ----

u16 CWorldMap::StepCost(const CStepContext& context) const {
  if (!IsMapPointInMap(context.m_from) || !IsMapPointInMap(context.m_to)) return BaseStepCost(context);
  CSearch search(*this, context);
  const CMapPoint& t = context.m_to;
  return search.Step(MapCellIndex(context.m_from.x, context.m_from.y), MapCellIndex(t.x, t.y), t.x, t.y, false);
}

u16 CWorldMap::FarStepCost(const CStepContext& context) const {
  if (!IsMapPointInMap(context.m_from) || !IsMapPointInMap(context.m_to)) return BaseStepCost(context);
  CSearch search(*this, context);
  const CMapPoint& t = context.m_to;
  return search.Step(MapCellIndex(context.m_from.x, context.m_from.y), MapCellIndex(t.x, t.y), t.x, t.y, true);
}

u16 CWorldMap::ThreatCost(const CStepContext& context) const {
  if (!IsMapPointInMap(context.m_to)) return 0;
  CSearch search(*this, context);
  return search.Threat(context.m_to.x, context.m_to.y);
}

// ---- route builders ----

int CWorldMap::TracePathBack(const CMapPoint& from, const CMapPoint& to, CMapPointList& path,
                             CStepContext& context) const {
  if (!IsMapPointInMap(from) || !IsMapPointInMap(to) || s_costs[MapCellIndex(to.x, to.y)] == kPathCostNone) return -1;
  const CSearch search(*this, context);
  return TraceRoute(MapCellIndex(from.x, from.y), MapCellIndex(to.x, to.y), path,
                    [&](u32 cur) { return NearPredecessor(search, context, cur); });
}

int CWorldMap::TraceDescendingPath(const CMapPoint& from, const CMapPoint& to, CMapPointList& path) const {
  if (!IsMapPointInMap(from) || !IsMapPointInMap(to) || s_costs[MapCellIndex(to.x, to.y)] == kPathCostNone) return -1;
  return TraceRoute(MapCellIndex(from.x, from.y), MapCellIndex(to.x, to.y), path,
                    [](u32 cur) { return DescendingPredecessor(cur); });
}

// ---- searches ----

s32 CWorldMap::FindPath(const CPathRequest& request) {
  if (request.m_from == request.m_to) return 0;
  if (!IsUsableRequest(request)) return -1;
  if (!(request.m_unit && request.m_unit->IsPlayerUnit())) {
    u8 index = 0;
    AreaAt(request.m_to)->Index(index);
    if (index == kFarSearchArea) return FindPathFar(request);
  }
  if (MapDistance(request.m_from, request.m_to) >= kFarSearchDistance) return FindPathFar(request);
  return FindPathNear(request);
}

s32 CWorldMap::FindPathNear(const CPathRequest& request) {
  if (request.m_from == request.m_to) return 0;
  if (!IsUsableRequest(request)) return -1;
  CStepContext context;
  FillStepContext(context, request.m_unit, request.m_threat);
  const CSearch search(*this, context);
  ResetPathScratch();
  const u16 start = MapCellIndex(request.m_from.x, request.m_from.y);
  const u16 goal = MapCellIndex(request.m_to.x, request.m_to.y);
  CPathOpenList open;
  open.Start(start);
  s_costs[start] = 0;
  u32 goalCost = 0x10000;  // none yet
  for (; !open.IsEmpty(); open.Advance()) {
    const u16 cur = open.Current();
    const u16 c = s_costs[cur];
    const s16 x = MapCellX(cur);
    const s16 y = MapCellY(cur);
    for (int d = kDirectionCount - 1; d >= 0; --d) {
      s16 nx;
      s16 ny;
      if (!MapNeighbourXY(x, y, d, nx, ny)) continue;
      const u16 n = MapCellIndex(nx, ny);
      const u16 old = s_costs[n];
      if (old <= c) continue;  // no step costs less than nothing
      if (n != goal && !search.IsPassable(n)) continue;
      const u32 base = c + search.Base(cur, n);
      if (base >= old) continue;  // the surcharges only add
      const u16 cost = static_cast<u16>(std::min<u32>(base + search.Surcharge(cur, n, nx, ny, false), kPathCostMax));
      if (cost >= old) continue;
      s_costs[n] = cost;
      if (goalCost <= c) return TracePathBack(request.m_from, request.m_to, *request.m_path, context);
      if (n == goal) goalCost = cost;
      if (old == kPathCostNone)
        open.InsertOrdered(n);
      else
        open.MoveUpOrdered(n, old);
    }
  }
  if (goalCost > 0xFFFF) return -1;
  return TracePathBack(request.m_from, request.m_to, *request.m_path, context);
}

s32 CWorldMap::FindPathFar(const CPathRequest& request) {
  if (request.m_from == request.m_to) return 0;
  if (!IsUsableRequest(request)) return -1;
  CStepContext context;
  FillStepContext(context, request.m_unit, request.m_threat);
  const CSearch search(*this, context);
  ResetPathScratch();
  const u16 start = MapCellIndex(request.m_from.x, request.m_from.y);
  const u16 goal = MapCellIndex(request.m_to.x, request.m_to.y);
  CPathOpenList open;
  open.Start(start);
  s_costs[start] = 0;
  for (; !open.IsEmpty(); open.Advance()) {
    const u16 cur = open.Current();
    const u32 c = s_costs[cur];
    const s16 x = MapCellX(cur);
    const s16 y = MapCellY(cur);
    for (int d = kDirectionCount - 1; d >= 0; --d) {
      s16 nx;
      s16 ny;
      if (!MapNeighbourXY(x, y, d, nx, ny)) continue;
      const u16 n = MapCellIndex(nx, ny);
      if (s_costs[n] != kPathCostNone) continue;
      if (n != goal && !search.IsPassable(n)) continue;
      const u32 cost = c + search.Step(cur, n, nx, ny, true);
      if (cost > kFarSearchCostLimit) return -1;
      s_costs[n] = static_cast<u16>(cost);
      if (n == goal) return TraceDescendingPath(request.m_from, request.m_to, *request.m_path);
      open.InsertOrdered(n);
    }
  }
  return -1;
}

int CWorldMap::MarkReachableCells(const CUnit* unit) {
  ClearHighlights();
  if (!unit || !IsMapPointInMap(unit->Position())) return 0;
  const u32 budget = static_cast<u16>(unit->MovePoints());
  const u8 kind = UnitKindOf(unit);
  const bool threatRule = !IsEnvoySpyOrMoveKind(kind) && kind != kUnitKindWork;
  CStepContext context;
  FillStepContext(context, unit, threatRule ? 1 : 0);
  const CSearch search(*this, context);
  ResetPathScratch();
  std::memset(s_expanded, 0, sizeof s_expanded);
  const CMapPoint& position = unit->Position();
  const u16 start = MapCellIndex(position.x, position.y);
  CPathOpenList open;
  open.Start(start);
  s_costs[start] = 0;
  for (; !open.IsEmpty(); open.Advance()) {
    const u16 cur = open.Current();
    if (TestBit(s_expanded, cur)) continue;  // a stale entry: the cell was expanded at its cost
    SetBit(s_expanded, cur);
    const u32 c = s_costs[cur];
    const s16 x = MapCellX(cur);
    const s16 y = MapCellY(cur);
    const CMapPoint from(x, y);
    for (int d = kDirectionCount - 1; d >= 0; --d) {
      s16 nx;
      s16 ny;
      if (!MapNeighbourXY(x, y, d, nx, ny)) continue;
      if (!CanUnitEnter(nx, ny, unit, from, false)) continue;
      const u16 n = MapCellIndex(nx, ny);
      u32 cost = c + BaseStepCostOfCells(context, search.At(cur), search.At(n));
      if (cost > budget) continue;
      if (threatRule && search.Threat(nx, ny) != 0) cost = budget;
      if (cost >= s_costs[n]) continue;
      if (s_costs[n] == kPathCostNone && CanStopAt(nx, ny, x, y, unit, context.m_canSail)) {
        m_cells[n].SetHighlighted(true);
        m_highlights.AddCopy(CMapPoint(nx, ny));
      }
      s_costs[n] = static_cast<u16>(cost);
      ClearBit(s_expanded, n);
      if (!open.InsertScanning(n)) return m_highlights.GetCount();
    }
  }
  return m_highlights.GetCount();
}
