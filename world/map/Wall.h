// A wall that a nation fortifies with its work units: its cells in route order. The record is
// freed when every cell carries a finished wall.
#pragma once
#include "world/Hash.h"
#include "world/Lists.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

constexpr u8 kWallCount = 50;  // index 50 = none
constexpr u8 kWallOwnerFree = 80;

class CWall : public CMapPointList {
 public:
  // An empty list, owner 80 (free).
  CWall() = default;

  // Owner 80; the points deleted.
  void Reset();

  CMapPointList& Points() { return *this; }
  const CMapPointList& Points() const { return *this; }

  u8 Owner() const { return m_owner; }
  // Stores the nation index, 80 (free) for any value from 80 up.
  void SetOwner(u32 nation) { SetNationIndex(m_owner, nation); }
  bool InUse() const { return m_owner != kWallOwnerFree; }

  int Count() const { return GetCount(); }
  // Some point of the wall equals p.
  bool Contains(const CMapPoint& p) const;

  void Hash(CWorldHash& h) const;

 private:
  u8 m_owner = kWallOwnerFree;
};
