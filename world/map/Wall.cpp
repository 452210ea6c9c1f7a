/*
 * Keeps the cells of walls under construction and frees a record once the map shows a wall on each
 * of them. The inherited point list holds the wall's own copies of the route, and progress is read
 * from the map's facilities on demand. SetPath fills a record and Clear ends it; the table
 * functions skip free records, whose empty lists would pass as complete.
 */
#include "world/map/Wall.h"

#include "units/work/WorkUnit.h"
#include "world/World.h"

void CWall::Reset() {
  m_owner = kWallOwnerFree;
  DeleteListItems(*this);
}

u8 CWall::Index(u8& out) const { return out = g_World.IndexOf(this); }

CNation* CWall::OwnerNation() const { return InUse() ? g_World.Nation(m_owner) : nullptr; }

bool IsWallCellBuilt(const CMapPoint& p) {
  const CWorldMap& map = g_World.Map();
  // Both tests are needed: a wall facility on ground that cannot carry one does not count.
  return map.CanBuildWallOn(p) && map.FacilityKindAt(p) == kFacilityWall;
}

int CWall::BuiltCount() const {
  int n = 0;
  for (const CMapPoint& p : *this) n += IsWallCellBuilt(p);
  return n;
}

bool CWall::Contains(const CMapPoint& p) const {
  for (const CMapPoint& q : *this)
    if (q == p) return true;
  return false;
}

bool CWall::IsComplete() const {
  for (const CMapPoint& p : *this)
    if (!IsWallCellBuilt(p)) return false;
  return true;
}

// Unlike CRoad::SetPath this sets the owner too. An empty route counts as complete, so it clears
// the record and gives 0.
int CWall::SetPath(const CNation* nation, const CMapPointList& route) {
  SetOwner(g_World.IndexOf(nation));
  DeleteListItems(*this);
  for (const CMapPoint& p : route) AddCopy(p);
  if (!IsComplete()) return 1;
  Clear();
  return 0;
}

void CWall::Clear() {
  u8 index = 0;
  // The orders are dropped while the owner and points are still in place. Index 50, a record
  // outside the table, has no orders to drop.
  if (Index(index) < kWallCount) CWorkUnit::DropWallJobs(index);
  m_owner = kWallOwnerFree;
  DeleteListItems(*this);
}

// Position in the list is ignored, so the same wall planned from the other end matches.
bool CWall::SameAs(const CWall& other) const {
  if (Count() != other.Count() || m_owner != other.m_owner) return false;
  for (const CMapPoint& p : other)
    if (!Contains(p)) return false;
  return true;
}

int CWall::WorkerCount(const CGeneral* excluded) const {
  u8 index = 0;
  Index(index);
  return CountLeadersAimedAt(OwnerNation(), kTargetKindWall, index, excluded);
}

void CWall::Hash(CWorldHash& h) const {
  h.U8(m_owner);
  h.U16(static_cast<u16>(GetCount()));
  for (const CMapPoint& p : *this) h.Point(p);
}

// Getting the same pointer back means that no duplicate exists.
CWall* FindDuplicateWall(CWall* wall) {
  if (!wall) return nullptr;
  for (u32 i = 0; i < kWallCount; ++i)
    if (CWall* other = g_World.Wall(i); other != wall && other->InUse() && wall->SameAs(*other)) return other;
  return wall;
}

void RemoveCompletedWalls() {
  for (u32 i = 0; i < kWallCount; ++i)
    if (CWall* wall = g_World.Wall(i); wall->InUse() && wall->IsComplete()) wall->Clear();
}
