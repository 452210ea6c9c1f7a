// What the road and wall dialogs decide, apart from their windows: which road shapes the shape
// dialog offers, the rows of the construction lists and their order, and stopping a
// construction.
#pragma once
#include "world/Values.h"

class CGeneral;
class CRoad;
class CWall;

// ---- the road shape dialog ----

// One shape button: its control id, its bitmap and the road directions it lays.
struct CRoadShapeButton {
  u16 id;
  u16 bitmap;
  u8 bits;
};
constexpr int kRoadShapeButtonCount = 12;
inline constexpr CRoadShapeButton kRoadShapeButtons[kRoadShapeButtonCount] = {
    {1741, 306, 5},  {1742, 305, 10}, {1743, 304, 3},  {1744, 303, 6},  {1745, 302, 12}, {1746, 301, 9},
    {1747, 300, 11}, {1748, 299, 7},  {1749, 298, 14}, {1750, 297, 13}, {1751, 296, 15}, {1752, 295, 0},
};
constexpr u8 kRoadShapeNoSelection = 12;  // the selected button before the player picks one
constexpr u8 kRoadShapeCancelled = 16;    // the dialog's result for "중지"

// A shape may only add directions to the roads already on the cell: the button is enabled
// unless its bits equal the cell's roads, or are not 0 and lack one of them. The shape without
// road is offered whenever the cell has roads.
constexpr bool IsRoadShapeEnabled(u32 shapeBits, u32 roadBits) {
  if (shapeBits == roadBits) return false;
  return shapeBits == 0 || (shapeBits & roadBits) == roadBits;
}

// ---- the construction lists ----

// The list's columns: the section between the two ends, the cells, the built cells and the
// generals working on it.
enum EConstructionColumn : u8 {
  kConstructionSection,
  kConstructionCells,
  kConstructionBuilt,
  kConstructionGenerals,
  kConstructionColumnCount
};
enum EColumnAlignment : u8 { kColumnAlignLeft, kColumnAlignCentre };
struct CConstructionColumn {
  const char* title;
  u8 share;  // of kConstructionWidthShares of the list's width, when no width is stored
  EColumnAlignment alignment;
};
constexpr int kConstructionWidthShares = 34;
inline constexpr CConstructionColumn kConstructionColumns[kConstructionColumnCount] = {
    {"구간", 22, kColumnAlignLeft},
    {"거리", 4, kColumnAlignCentre},
    {"완성", 4, kColumnAlignCentre},
    {"장군", 4, kColumnAlignCentre},
};

constexpr int kConstructionTextSize = 64;

// One row: the record (the list item's data) and the text of each column.
template <class Record>
struct CConstructionRow {
  Record* record = nullptr;
  char text[kConstructionColumnCount][kConstructionTextSize] = {};
};
using CRoadRow = CConstructionRow<CRoad>;
using CWallRow = CConstructionRow<CWall>;

// The row of a road or wall: "first end → last end", each end named by the city standing on
// it or else by its region; the cell count, the built cells and the generals working on it
// (the excluded person's own unit not counted), each "%3d".
CRoadRow MakeRoadRow(CRoad& road, const CGeneral* excluded);
CWallRow MakeWallRow(CWall& wall, const CGeneral* excluded);

// The list's sort callbacks: 0 under the section column; otherwise a − b of the column's
// count when the column's sort direction bit is set, b − a when it is not.
int CompareRoadRows(const CRoad& a, const CRoad& b, u32 column, bool directionBit, const CGeneral* excluded);
int CompareWallRows(const CWall& a, const CWall& b, u32 column, bool directionBit, const CGeneral* excluded);

// The stop dialog's action on the selected record (null: nothing): asks whether the
// construction stops and the entrustment of the generals working on it is cancelled; on yes
// the record is cleared. True when it stopped.
bool StopRoadConstruction(CRoad* road);
bool StopWallConstruction(CWall* wall);
