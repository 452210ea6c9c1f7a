// A road that a nation builds with its work units: the route's cells, each with the directions
// in which the road leaves it. The record is freed when every cell is built.
#pragma once
#include <vector>

#include "world/Hash.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

constexpr u8 kRoadCount = 100;  // index 100 = none
constexpr u8 kRoadOwnerFree = 80;

// One cell of a road's route.
struct CRoadCell {
  CMapPoint position;  // (-1, -1) until set
  u8 directions = 0;   // bit d: the road leaves toward the previous or next cell in direction d
  u8 spare = 0;        // saved with the cell, always 0

  bool operator==(const CRoadCell&) const = default;
};

class CRoad {
 public:
  // Owner 80 (free), no cells.
  CRoad() = default;

  // Owner 80; the cell array freed.
  void Reset();

  u8 Owner() const { return m_owner; }
  // Stores the nation index, 80 (free) for any value from 80 up.
  void SetOwner(u32 nation) { SetNationIndex(m_owner, nation); }
  bool InUse() const { return m_owner != kRoadOwnerFree; }

  u16 CellCount() const { return static_cast<u16>(m_cells.size()); }
  // Replaces the cell array by count fresh cells: position (-1, -1), no direction bits.
  void AllocateCells(u16 count);
  // Road cell i; null when i is not below the count.
  CRoadCell* Cell(u32 i) { return i < m_cells.size() ? &m_cells[i] : nullptr; }
  const CRoadCell* Cell(u32 i) const { return i < m_cells.size() ? &m_cells[i] : nullptr; }

  void Hash(CWorldHash& h) const;

 private:
  u8 m_owner = kRoadOwnerFree;
  std::vector<CRoadCell> m_cells;  // the count is its size, at most 65535
};
