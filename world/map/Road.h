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

class CCity;
class CGeneral;
class CMapPointList;
class CNation;

class CRoad {
 public:
  // Owner 80 (free), no cells.
  CRoad() = default;

  // Owner 80; the cell array freed. (The world's reset; Clear also ends the work orders.)
  void Reset();

  // The record's index 0..99 in the world's table, 100 for the spare record or one outside
  // the table; written to out and returned.
  u8 Index(u8& out) const;

  u8 Owner() const { return m_owner; }
  // Stores the nation index, 80 (free) for any value from 80 up.
  void SetOwner(u32 nation) { SetNationIndex(m_owner, nation); }
  bool InUse() const { return m_owner != kRoadOwnerFree; }
  // The owner's nation record; null when the road is free.
  CNation* OwnerNation() const;

  u16 CellCount() const { return static_cast<u16>(m_cells.size()); }
  // Replaces the cell array by count fresh cells: position (-1, -1), no direction bits.
  void AllocateCells(u16 count);
  // Road cell i; null when i is not below the count.
  CRoadCell* Cell(u32 i) { return i < m_cells.size() ? &m_cells[i] : nullptr; }
  const CRoadCell* Cell(u32 i) const { return i < m_cells.size() ? &m_cells[i] : nullptr; }
  // The first cell at the position with exactly those direction bits (FindCellAt: with any
  // bits), its index into index when given; null (index = the count) when there is none.
  CRoadCell* FindCell(const CMapPoint& p, u32 bits, u16* index = nullptr);
  CRoadCell* FindCellAt(const CMapPoint& p, u16* index = nullptr);

  // Cell i is built (IsRoadCellBuilt); false past the count.
  bool IsCellBuilt(u32 i) const;
  // Every cell is built (true without cells).
  bool IsComplete() const;
  u16 BuiltCellCount() const;

  // Takes the route (the planner's, both ends included): the cells in list order, each with
  // the directions toward its neighbours on the route. 1 when some cell is still to be
  // built; 0 when every cell already is, or when the route has fewer than two cells or more
  // than 65,535: the record is then cleared.
  int SetPath(const CMapPointList& route);
  // The work orders on this road end (CWorkUnit::DropRoadJobs); the cells freed; owner 80.
  void Clear();
  // A work unit finished the cell at p with these bits: when that cell is one of the road's
  // and the road is now complete, the record is cleared, every other complete road too
  // (RemoveCompletedRoads), and the result is 1; else 0.
  int CompleteCell(const CMapPoint& p, u32 bits);
  // The same owner and cell count, and every cell of this road is one of the other's, with
  // the same position and bits.
  bool SameAs(const CRoad& other) const;
  // The persons in use, other than the excluded one, of the owner nation who lead a unit
  // with a standing order aimed at this road; 0 for a free road.
  int WorkerCount(const CGeneral* excluded) const;

  void Hash(CWorldHash& h) const;

 private:
  u8 m_owner = kRoadOwnerFree;
  std::vector<CRoadCell> m_cells;  // the count is its size, at most 65535
};

// The map's road directions at the cell's position hold all its bits, or the cell lies on a
// bay (every bay counts as built: its road bits hold its sea-route node). False for no cell.
bool IsRoadCellBuilt(const CRoadCell* cell);

// The direction bit of the first step from a toward b.
u8 RoadDirectionBitToward(const CMapPoint& a, const CMapPoint& b);
// The bits toward the previous and toward the next cell.
u8 RoadDirectionBitsToward(const CMapPoint& previous, const CMapPoint& cell, const CMapPoint& next);

// ---- the road table ----
// Every road in use that is complete is cleared.
void RemoveCompletedRoads();
// The same for the roads in use with a cell at the point.
void RemoveCompletedRoadsAt(const CMapPoint& p);
// Another road in use that the given one is the same as; the given road when there is none.
CRoad* FindDuplicateRoad(CRoad* road);
// The first road in use of the nation, with cells, whose first and last cells are the sites
// of the two cities (in either order); null when there is none.
CRoad* FindRoadBetween(const CNation* nation, const CCity* a, const CCity* b);

// ---- road links (RoadLinks.cpp) ----
// Recomputes every city's road-link set: the cities of one nation or of nations at treaty
// that a road route joins, both ways; hostile pairs are never linked.
void RebuildRoadLinks();
