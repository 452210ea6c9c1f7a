#include "world/map/Wall.h"

void CWall::Reset() {
  m_owner = kWallOwnerFree;
  DeleteListItems(*this);
}

bool CWall::Contains(const CMapPoint& p) const {
  for (const CMapPoint& q : *this)
    if (q == p) return true;
  return false;
}

void CWall::Hash(CWorldHash& h) const {
  h.U8(m_owner);
  h.U16(static_cast<u16>(GetCount()));
  for (const CMapPoint& p : *this) h.Point(p);
}
