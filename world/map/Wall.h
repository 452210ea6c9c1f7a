// A wall that a nation fortifies with its work units: its cells in route order. The record is
// freed when every cell carries a finished wall.
#pragma once
#include "world/Hash.h"
#include "world/Lists.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

constexpr u8 kWallCount = 50;  // index 50 = none
constexpr u8 kWallOwnerFree = 80;

class CGeneral;
class CNation;

class CWall : public CMapPointList {
 public:
  // An empty list, owner 80 (free).
  CWall() = default;

  // Owner 80; the points deleted. (The world's reset; Clear also ends the work orders.)
  void Reset();

  // The record's index 0..49 in the world's table, 50 for the spare record or one outside
  // the table; written to out and returned.
  u8 Index(u8& out) const;

  CMapPointList& Points() { return *this; }
  const CMapPointList& Points() const { return *this; }

  u8 Owner() const { return m_owner; }
  // Stores the nation index, 80 (free) for any value from 80 up.
  void SetOwner(u32 nation) { SetNationIndex(m_owner, nation); }
  bool InUse() const { return m_owner != kWallOwnerFree; }
  // The owner's nation record; null when the wall is free.
  CNation* OwnerNation() const;

  int Count() const { return GetCount(); }
  // The points whose wall is built (IsWallCellBuilt).
  int BuiltCount() const;
  // Some point of the wall equals p.
  bool Contains(const CMapPoint& p) const;
  // Every point is built (true without points).
  bool IsComplete() const;

  // The owner becomes the nation; the points are replaced by copies of the route's. 1 when
  // some cell is still to be built; 0 when every cell already carries a wall (the record is
  // then cleared).
  int SetPath(const CNation* nation, const CMapPointList& route);
  // The work orders on this wall end (CWorkUnit::DropWallJobs); owner 80; the points deleted.
  void Clear();
  // The same count and owner, and every point of the other wall is one of this one's.
  bool SameAs(const CWall& other) const;
  // The persons in use, other than the excluded one, of the owner nation who lead a unit
  // with a standing order aimed at this wall; 0 for a free wall.
  int WorkerCount(const CGeneral* excluded) const;

  void Hash(CWorldHash& h) const;

 private:
  u8 m_owner = kWallOwnerFree;
};

// A wall may stand on the cell (CWorldMap::CanBuildWallOn) and one does.
bool IsWallCellBuilt(const CMapPoint& p);

// ---- the wall table ----
// Another wall in use that the given one is the same as (CWall::SameAs of the given wall
// with it); the given wall when there is none.
CWall* FindDuplicateWall(CWall* wall);
// Every wall in use that is complete is cleared.
void RemoveCompletedWalls();
