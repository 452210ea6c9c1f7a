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

class CGeneral;

// The map's road directions at the cell's position hold all of its bits, or a sea-route node
// stands there (every bay has one); false for no cell.
bool IsRoadCellBuilt(const CRoadCell* cell);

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

  // The record's index 0..99; 100 for the spare record and an address outside the table.
  u8 Index() const;
  bool IsCellBuilt(u32 i) const { return IsRoadCellBuilt(Cell(i)); }
  u16 BuiltCellCount() const;
  // The persons in use of the owner nation, other than the excluded one, who lead a unit with
  // a standing order on this road.
  int WorkerCount(const CGeneral* excluded) const;
  // The work units working on the road lose that order; the cells go and the record is free.
  void Clear();

  void Hash(CWorldHash& h) const;

 private:
  u8 m_owner = kRoadOwnerFree;
  std::vector<CRoadCell> m_cells;  // the count is its size, at most 65535
};
