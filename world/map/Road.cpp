#include "world/map/Road.h"

#include "world/World.h"

void CRoad::Reset() {
  m_owner = kRoadOwnerFree;
  std::vector<CRoadCell>().swap(m_cells);
}

void CRoad::AllocateCells(u16 count) { std::vector<CRoadCell>(count).swap(m_cells); }

void CRoad::Hash(CWorldHash& h) const {
  h.U8(m_owner);
  h.U16(CellCount());
  for (const CRoadCell& cell : m_cells) {
    h.Point(cell.position);
    h.U8(cell.directions);
    h.U8(cell.spare);
  }
}

bool IsRoadCellBuilt(const CRoadCell* cell) {
  if (!cell) return false;
  const CWorldMap& map = g_World.Map();
  if (map.SeaRouteNodeAt(cell->position)) return true;
  return (map.RoadDirectionsAt(cell->position) & cell->directions) == cell->directions;
}

u8 CRoad::Index() const { return g_World.IndexOf(this); }

u16 CRoad::BuiltCellCount() const {
  u16 n = 0;
  for (const CRoadCell& cell : m_cells)
    if (IsRoadCellBuilt(&cell)) ++n;
  return n;
}

int CRoad::WorkerCount(const CGeneral* excluded) const {
  const CNation* owner = InUse() ? g_World.Nation(m_owner) : nullptr;
  if (!owner) return 0;
  int n = 0;
  for (u32 i = 0; i < kPersonCount; ++i) {
    const CGeneral* person = g_World.General(i);
    if (person == excluded || !person->IsInUse() || person->Nation() != owner) continue;
    const CUnit* unit = person->Unit();
    if (unit && unit->HasStandingOrder() && unit->TargetRoad() == this) ++n;
  }
  return n;
}

void CRoad::Clear() {
  for (u32 i = 0; i < kUnitTableCount; ++i) {
    CWorkUnit* unit = g_World.WorkUnit(i);
    if (unit->IsUsed() && unit->HasStandingOrder() && unit->TargetRoad() == this) unit->ClearOrder(true);
  }
  Reset();
}
