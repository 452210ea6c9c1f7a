// The route searches over the map and the reachable-cell search. The searches are members of
// CWorldMap (PathFinder.cpp); this header gives the request, the shared search scratch and
// its open list.
//
// The scratch is two arrays of 56,250 16-bit values, one per cell index x + 250·y: the cost
// found so far for each cell (0xFFFF = none yet) and the open list, cell indexes in ascending
// cost. They are global and reused by every search of the map, roads and walls; only one
// search runs at a time, and the searches allocate nothing.
#pragma once
#include "world/map/CellRules.h"
#include "world/map/MapPoint.h"
#include "world/map/WorldMap.h"
#include "world/Values.h"

class CMapPointList;
class CUnit;

// A route wanted for one unit. The route is appended to the path list: the goal first, then
// each cell back toward the start, ending with the cell next to the start; the start itself is
// not in it.
struct CPathRequest {
  CMapPoint m_from;
  CMapPoint m_to;
  const CUnit* m_unit = nullptr;
  CMapPointList* m_path = nullptr;
  u32 m_threat = 0;  // not 0: steps next to hostile armies and cities cost more
};

constexpr u16 kPathCostNone = 0xFFFF;
// The highest cost a cell takes: a longer route keeps this cost rather than wrap around.
constexpr u16 kPathCostMax = 0xFFFE;
// From this map distance on, FindPath takes the far search.
constexpr int kFarSearchDistance = 70;
// The far search gives up past this cost.
constexpr u32 kFarSearchCostLimit = 65000;
// The region whose cells the computer player's units always seek with the far search.
constexpr u8 kFarSearchArea = 3;
// Surcharges of the near search; the far search takes half the ocean surcharge and a fifth of
// the threat.
constexpr u16 kOceanStepSurcharge = 80;
constexpr u16 kThreatCost = 40;
constexpr u16 kHostileUnitSurcharge = 40;

// The cell index x + 250·y of a point inside the map, and back.
constexpr u16 MapCellIndex(s16 x, s16 y) { return static_cast<u16>(x + kMapWidth * y); }
constexpr s16 MapCellX(u32 i) { return static_cast<s16>(i % kMapWidth); }
constexpr s16 MapCellY(u32 i) { return static_cast<s16>(i / kMapWidth); }
// The neighbour of (x, y) in direction d (0..3); false when it lies outside the map. (The
// grid's StepMapXY without the direction's reduction, for the searches' inner loops.)
inline bool MapNeighbourXY(s16 x, s16 y, int d, s16& nx, s16& ny) {
  const CMapStep& step = kMapDirectionTable[y & 1][d];
  nx = static_cast<s16>(x + step.dx);
  ny = static_cast<s16>(y + step.dy);
  return IsMapXYInMap(nx, ny);
}
// MapDistance between the cells of two cell indexes.
inline int MapCellDistance(u32 a, u32 b) {
  return MapDistance(CMapPoint(MapCellX(a), MapCellY(a)), CMapPoint(MapCellX(b), MapCellY(b)));
}
// Calls f(d, n) for each neighbour n (a cell index) of cell cur inside the map, d = 0..3,
// until f returns true; true when it did.
template <class F>
bool AnyNeighbourOf(u32 cur, F f) {
  const s16 x = MapCellX(cur);
  const s16 y = MapCellY(cur);
  for (int d = 0; d < kDirectionCount; ++d) {
    s16 nx;
    s16 ny;
    if (MapNeighbourXY(x, y, d, nx, ny) && f(static_cast<u32>(d), MapCellIndex(nx, ny))) return true;
  }
  return false;
}
// A cost with a step added, saturated at kPathCostMax.
constexpr u16 AddPathCost(u32 cost, u32 step) {
  return static_cast<u16>(cost + step < kPathCostMax ? cost + step : kPathCostMax);
}

// The two arrays of the scratch.
u16* PathCosts();
u16* PathOpenEntries();
// Fills both arrays with 0xFFFF.
void ResetPathScratch();

// The open list over the scratch: a read position marks the next cell to expand, a write
// position the end. Entries are kept in ascending cost of their cells; a new entry goes after
// every entry of lower or equal cost (first in, first out among equal costs).
class CPathOpenList {
 public:
  static constexpr u32 kCapacity = kMapCellCount;

  // The list holds the one cell.
  void Start(u16 cell);
  bool IsEmpty() const { return m_read >= m_write; }
  u16 Current() const { return PathOpenEntries()[m_read]; }
  void Advance() { ++m_read; }
  u32 ReadPosition() const { return m_read; }
  u32 WritePosition() const { return m_write; }

  // For lists whose waiting entries are in ascending cost (each cell's cost final once it is
  // expanded): inserts the cell, whose cost is already set; false when the list is full.
  bool InsertOrdered(u16 cell);
  // Moves the waiting entry of the cell toward the front after its cost fell from old cost.
  void MoveUpOrdered(u16 cell, u16 oldCost);
  // For lists whose entries may be out of order: inserts by moving entries toward the end
  // while the cell's cost is lower than the cost of the entry before it. When the list is
  // full, the expanded entries before the read position are dropped first, then the later of
  // two waiting entries of one cell; false when even that makes no room.
  bool InsertScanning(u16 cell);

 private:
  bool MakeRoom();

  u32 m_read = 0;
  u32 m_write = 0;
};
