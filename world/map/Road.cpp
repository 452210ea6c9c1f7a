/*
 * Tracks roads under construction as routes of cells and retires a record once the map shows its
 * whole route built. SetPath stores the route with its direction bits; from then on the map's own
 * road bits, read through IsRoadCellBuilt, decide what is finished, so no progress is stored here.
 * Completion ends in Clear, which drops the work orders and frees the slot. The free functions
 * walk the world's table and test InUse first, because a free record has no cells and would pass
 * as complete.
 */
#include "world/map/Road.h"

#include "units/work/WorkUnit.h"
#include "world/Lists.h"
#include "world/World.h"

void CRoad::Reset() {
  m_owner = kRoadOwnerFree;
  // Swapping with an empty temporary releases the memory; clear() would keep the capacity.
  std::vector<CRoadCell>().swap(m_cells);
}

void CRoad::AllocateCells(u16 count) { std::vector<CRoadCell>(count).swap(m_cells); }

u8 CRoad::Index(u8& out) const { return out = g_World.IndexOf(this); }

CNation* CRoad::OwnerNation() const { return InUse() ? g_World.Nation(m_owner) : nullptr; }

// The pointer returned leads into m_cells, so it dies with the next AllocateCells, SetPath, Reset
// or Clear.
CRoadCell* CRoad::FindCell(const CMapPoint& p, u32 bits, u16* index) {
  for (u16 i = 0; i < CellCount(); ++i) {
    if (m_cells[i].position == p && m_cells[i].directions == bits) {
      if (index) *index = i;
      return &m_cells[i];
    }
  }
  if (index) *index = CellCount();
  return nullptr;
}

CRoadCell* CRoad::FindCellAt(const CMapPoint& p, u16* index) {
  for (u16 i = 0; i < CellCount(); ++i) {
    if (m_cells[i].position == p) {
      if (index) *index = i;
      return &m_cells[i];
    }
  }
  if (index) *index = CellCount();
  return nullptr;
}

bool IsRoadCellBuilt(const CRoadCell* cell) {
  if (!cell) return false;
  const CWorldMap& map = g_World.Map();
  // Bays are settled first because RoadDirectionsAt reports 0 for them, which would fail the mask
  // test below.
  if (IsMapPointInMap(cell->position) && map.SeaRouteNodeAt(cell->position)) return true;
  // Extra roads on the map do no harm: a cell that needs bits 5 is built where the map has 7 (7 &
  // 5 = 5), but not where it has 4.
  return (map.RoadDirectionsAt(cell->position) & cell->directions) == cell->directions;
}

bool CRoad::IsCellBuilt(u32 i) const { return IsRoadCellBuilt(Cell(i)); }

bool CRoad::IsComplete() const {
  for (const CRoadCell& cell : m_cells)
    if (!IsRoadCellBuilt(&cell)) return false;
  return true;
}

u16 CRoad::BuiltCellCount() const {
  u16 n = 0;
  for (const CRoadCell& cell : m_cells) n = static_cast<u16>(n + IsRoadCellBuilt(&cell));
  return n;
}

// Leaves the owner alone unless it clears the record, so the caller has to set the nation itself.
int CRoad::SetPath(const CMapPointList& route) {
  const int count = route.GetCount();
  // A road joins two cells at least, and its count is saved in 16 bits.
  if (count < 2 || count > 0xFFFF) {
    Clear();
    return 0;
  }
  AllocateCells(static_cast<u16>(count));
  for (int i = 0; i < count; ++i) m_cells[static_cast<std::size_t>(i)].position = route.GetAt(i);
  // An end cell has one neighbour and so gets one bit; the loop below gives inner cells two. With
  // exactly two cells the loop does not run.
  m_cells.front().directions = RoadDirectionBitToward(route.GetAt(0), route.GetAt(1));
  m_cells.back().directions = RoadDirectionBitToward(route.GetAt(count - 1), route.GetAt(count - 2));
  for (int i = 1; i + 1 < count; ++i)
    m_cells[static_cast<std::size_t>(i)].directions =
        RoadDirectionBitsToward(route.GetAt(i - 1), route.GetAt(i), route.GetAt(i + 1));
  if (!IsComplete()) return 1;
  // The route is already built in full, so there is nothing to order and the slot is given back at
  // once.
  Clear();
  return 0;
}

void CRoad::Clear() {
  std::vector<CRoadCell>().swap(m_cells);
  u8 index = 0;
  // The work orders name the road by its index. A record outside the table gets index 100 and has
  // no orders to drop. The owner is freed only after the orders are gone.
  if (Index(index) < kRoadCount) CWorkUnit::DropRoadJobs(index);
  m_owner = kRoadOwnerFree;
}

// The bits must match the stored cell exactly, not just overlap it.
int CRoad::CompleteCell(const CMapPoint& p, u32 bits) {
  if (!FindCell(p, bits) || !IsComplete()) return 0;
  Clear();
  // The finished cell may also lie on other routes, so those may have become complete with it.
  // This record is already free and is skipped.
  RemoveCompletedRoads();
  return 1;
}

// Order does not count: a route stored from the other end has the same cells and the same bits,
// since a cell's bits join its previous and next directions alike.
bool CRoad::SameAs(const CRoad& other) const {
  if (m_owner != other.m_owner || CellCount() != other.CellCount()) return false;
  for (const CRoadCell& cell : m_cells) {
    bool found = false;
    for (const CRoadCell& o : other.m_cells) found = found || o == cell;
    if (!found) return false;
  }
  return true;
}

int CRoad::WorkerCount(const CGeneral* excluded) const {
  u8 index = 0;
  Index(index);
  return CountLeadersAimedAt(OwnerNation(), kTargetKindRoad, index, excluded);
}

void CRoad::Hash(CWorldHash& h) const {
  h.U8(m_owner);
  // The count goes in ahead of the cells, and the cells go in stored order, so a reversed route
  // hashes differently even though SameAs accepts it.
  h.U16(CellCount());
  for (const CRoadCell& cell : m_cells) {
    h.Point(cell.position);
    h.U8(cell.directions);
    h.U8(cell.spare);
  }
}

u8 RoadDirectionBitToward(const CMapPoint& a, const CMapPoint& b) {
  // Direction 2 gives 1 << 2 = 4; a cell left in directions 0 and 2 therefore carries 1 | 4 = 5.
  return static_cast<u8>(1u << DirectionToward(a, b));
}

u8 RoadDirectionBitsToward(const CMapPoint& previous, const CMapPoint& cell, const CMapPoint& next) {
  return static_cast<u8>(RoadDirectionBitToward(cell, previous) | RoadDirectionBitToward(cell, next));
}

// ---- the road table ----

void RemoveCompletedRoads() {
  for (u32 i = 0; i < kRoadCount; ++i)
    if (CRoad* road = g_World.Road(i); road->InUse() && road->IsComplete()) road->Clear();
}

void RemoveCompletedRoadsAt(const CMapPoint& p) {
  for (u32 i = 0; i < kRoadCount; ++i)
    if (CRoad* road = g_World.Road(i); road->InUse() && road->FindCellAt(p) && road->IsComplete()) road->Clear();
}

// A caller recognises "no duplicate" by getting its own pointer back, not by null.
CRoad* FindDuplicateRoad(CRoad* road) {
  if (!road) return nullptr;
  for (u32 i = 0; i < kRoadCount; ++i)
    if (CRoad* other = g_World.Road(i); other != road && other->InUse() && road->SameAs(*other)) return other;
  return road;
}

CRoad* FindRoadBetween(const CNation* nation, const CCity* a, const CCity* b) {
  if (!nation || !a || !b) return nullptr;
  const u8 owner = g_World.IndexOf(nation);
  const CWorldMap& map = g_World.Map();
  for (u32 i = 0; i < kRoadCount; ++i) {
    CRoad* road = g_World.Road(i);
    if (!road->InUse() || road->Owner() != owner || road->CellCount() == 0) continue;
    const CCity* first = map.CitySiteAt(road->Cell(0)->position);
    const CCity* last = map.CitySiteAt(road->Cell(road->CellCount() - 1u)->position);
    // An end without a city gives null, which cannot match because a and b were checked above.
    if ((first == a && last == b) || (first == b && last == a)) return road;
  }
  return nullptr;
}
