#include "world/map/Road.h"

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
