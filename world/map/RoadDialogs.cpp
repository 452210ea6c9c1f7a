/*
 * Builds the texts, sort order and stop action for the lists of roads and walls under
 * construction. Roads and walls share the templates FillRow and StopConstruction, which is why
 * both classes offer WorkerCount and Clear with the same meaning. A row is a snapshot: its counts
 * are taken from the map and the units when it is made, while its record pointer leads to the live
 * entry, so the rows have to be made again after a change.
 */
#include "world/map/RoadDialogs.h"

#include <cstdio>

#include "app/boxes/GameMessages.h"
#include "world/map/Road.h"
#include "world/map/Wall.h"
#include "world/World.h"

namespace {

// The name of the city standing on the cell, or else of the cell's region.
const char* EndName(const CMapPoint& p) {
  // Tested first, since the region lookup below needs a cell on the map.
  if (!IsMapPointInMap(p)) return "";
  const CWorldMap& map = g_World.Map();
  if (const CCity* city = map.CitySiteAt(p)) return city->Name();
  return map.AreaAt(p)->Name();
}

template <class Record>
void FillRow(CConstructionRow<Record>& row, const CMapPoint* first, const CMapPoint* last, int cells, int built,
             int generals) {
  // A record without cells has no ends; its section text then stays empty from the row's
  // initialiser. snprintf cuts long names to the column's buffer.
  if (first && last)
    std::snprintf(row.text[kConstructionSection], kConstructionTextSize, "%s → %s", EndName(*first), EndName(*last));
  std::snprintf(row.text[kConstructionCells], kConstructionTextSize, "%3d", cells);
  std::snprintf(row.text[kConstructionBuilt], kConstructionTextSize, "%3d", built);
  std::snprintf(row.text[kConstructionGenerals], kConstructionTextSize, "%3d", generals);
}

// The sort direction bit set: a − b; clear: b − a.
int Ordered(int a, int b, bool directionBit) { return directionBit ? a - b : b - a; }

// Asks with the number of generals working on the record; clears it on yes.
template <class Record>
bool StopConstruction(Record* record, const char* format) {
  // Null is tested before the record is used. The question counts every general at work, with
  // nobody excluded, because Clear ends the orders of them all; the number can thus exceed the one
  // in a row made with an excluded person.
  if (!record || !GameAskYesNo(format, record->WorkerCount(nullptr))) return false;
  record->Clear();
  return true;
}

}  // namespace

CRoadRow MakeRoadRow(CRoad& road, const CGeneral* excluded) {
  CRoadRow row;
  row.record = &road;
  const u16 n = road.CellCount();
  // Cell(0) is null for an empty road, so the count is tested before either end is read. A single
  // cell serves as both ends.
  FillRow(row, n ? &road.Cell(0)->position : nullptr, n ? &road.Cell(n - 1u)->position : nullptr, n,
          road.BuiltCellCount(), road.WorkerCount(excluded));
  return row;
}

CWallRow MakeWallRow(CWall& wall, const CGeneral* excluded) {
  CWallRow row;
  row.record = &wall;
  const int n = wall.Count();
  FillRow(row, n ? &wall.GetAt(0) : nullptr, n ? &wall.GetAt(n - 1) : nullptr, n, wall.BuiltCount(),
          wall.WorkerCount(excluded));
  return row;
}

// The built and worker counts are worked out afresh for each comparison, walking the route or the
// nation's leaders each time.
int CompareRoadRows(const CRoad& a, const CRoad& b, u32 column, bool directionBit, const CGeneral* excluded) {
  switch (column) {
    case kConstructionCells: return Ordered(a.CellCount(), b.CellCount(), directionBit);
    case kConstructionBuilt: return Ordered(a.BuiltCellCount(), b.BuiltCellCount(), directionBit);
    case kConstructionGenerals: return Ordered(a.WorkerCount(excluded), b.WorkerCount(excluded), directionBit);
    default: return 0;
  }
}

int CompareWallRows(const CWall& a, const CWall& b, u32 column, bool directionBit, const CGeneral* excluded) {
  switch (column) {
    case kConstructionCells: return Ordered(a.Count(), b.Count(), directionBit);
    case kConstructionBuilt: return Ordered(a.BuiltCount(), b.BuiltCount(), directionBit);
    case kConstructionGenerals: return Ordered(a.WorkerCount(excluded), b.WorkerCount(excluded), directionBit);
    default: return 0;
  }
}

bool StopRoadConstruction(CRoad* road) {
  return StopConstruction(road, "선택된\n가도의 건설을 중단하고\n장군 %d명의 위임을\n취소합니다.\n괜찮습니까?");
}

bool StopWallConstruction(CWall* wall) {
  return StopConstruction(wall, "선택된\n방벽의 건설을 중단하고\n장군 %d명의 위임을\n취소합니다.\n괜찮습니까?");
}
