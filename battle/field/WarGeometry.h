// The battle field's geometry: 15 × 15 cells, four directions, steps and distances, the
// direction from one cell toward another, the flank factor of an attack and the isometric
// projection between cells and the 1632 × 816 field picture.
//
// A field position is a CMapPoint with x and y in 0..14; its cell index is y × 15 + x. North
// is y − 1, east x + 1, south y + 1, west x − 1; on the screen north points up-right, east
// down-right, south down-left and west up-left. Cell (0, 0) is the picture's top corner.
#pragma once
#include "platform/WinTypes.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

constexpr int kWarFieldSize = 15;
constexpr int kWarCellCount = kWarFieldSize * kWarFieldSize;

// WarDirection: 0..3; 4 "the same cell" in the results of WarDirectionTo.
constexpr u8 kWarNorth = 0;
constexpr u8 kWarEast = 1;
constexpr u8 kWarSouth = 2;
constexpr u8 kWarWest = 3;
constexpr u8 kWarSameCell = 4;
// WarDirection8: 0..3 as above, then the diagonals; 8 the same cell.
constexpr u8 kWarNorthEast = 4;
constexpr u8 kWarSouthEast = 5;
constexpr u8 kWarSouthWest = 6;
constexpr u8 kWarNorthWest = 7;
constexpr u8 kWarSameCell8 = 8;

// The field picture and each cell's 96 × 48 box in it.
constexpr int kWarPictureWidth = 1632;
constexpr int kWarPictureHeight = 816;
constexpr int kWarCellWidth = 96;
constexpr int kWarCellHeight = 48;

constexpr int WarCellIndex(const CMapPoint& p) { return p.y * kWarFieldSize + p.x; }
constexpr CMapPoint WarCellPoint(int index) {
  return CMapPoint(static_cast<s16>(index % kWarFieldSize), static_cast<s16>(index / kWarFieldSize));
}

// The searches ask these for every step: they are inline.
inline bool IsInsideWarField(const CMapPoint& p) {
  return p.x >= 0 && p.x < kWarFieldSize && p.y >= 0 && p.y < kWarFieldSize;
}
// The neighbour in that direction lies inside; only the low byte of the direction counts and
// any value other than 0..3 gives false.
inline bool CanStepWarCell(const CMapPoint& p, u32 direction) {
  switch (direction & 0xFFu) {
    case kWarNorth: return p.y > 0;
    case kWarEast: return p.x < kWarFieldSize - 1;
    case kWarSouth: return p.y < kWarFieldSize - 1;
    case kWarWest: return p.x > 0;
    default: return false;
  }
}
// Moves the position one cell when CanStepWarCell holds; otherwise leaves it.
inline bool StepWarCell(CMapPoint& p, u32 direction) {
  if (!CanStepWarCell(p, direction)) return false;
  switch (direction & 0xFFu) {
    case kWarNorth: --p.y; break;
    case kWarEast: ++p.x; break;
    case kWarSouth: ++p.y; break;
    default: --p.x; break;
  }
  return true;
}
constexpr u8 OppositeWarDirection(u32 d) { return static_cast<u8>((d + 2) & 3); }
constexpr u8 NextWarDirection(u32 d) { return static_cast<u8>(d < 3 ? d + 1 : 0); }
// |Δx| + |Δy|, the differences taken as signed 16-bit values.
inline int WarCellDistance(const CMapPoint& a, const CMapPoint& b) {
  const int dx = static_cast<s16>(a.x - b.x);
  const int dy = static_cast<s16>(a.y - b.y);
  return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
}
// Four-way direction from a toward b; a tie of |Δx| and |Δy| goes to north or south.
inline u8 WarDirectionTo(const CMapPoint& a, const CMapPoint& b) {
  const int dx = static_cast<s16>(a.x - b.x);
  const int dy = static_cast<s16>(a.y - b.y);
  if (dx == 0 && dy == 0) return kWarSameCell;
  if (dx == 0) return dy > 0 ? kWarNorth : kWarSouth;
  if (dy == 0) return dx > 0 ? kWarWest : kWarEast;
  if ((dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy)) return dx > 0 ? kWarWest : kWarEast;
  return dy > 0 ? kWarNorth : kWarSouth;
}
// Eight-way direction from a toward b; only an exact diagonal gives 4..7.
u8 WarDirection8To(const CMapPoint& a, const CMapPoint& b);
// The flank factor of an attack from the attacker's cell on a target that faces the given
// WarDirection: 2 from behind, 0 head-on, 1 from either side.
u8 AttackAngleFactor(const CMapPoint& attacker, const CMapPoint& target, u8 targetFacing);

// The top-left corner of the cell's box in the field picture.
void CellToScreen(s32& x, s32& y);
CMapPoint CellToScreenPoint(const CMapPoint& cell);
// The cell whose diamond holds the picture pixel: true with the cell in (x, y), false with
// both left as they were when the pixel lies off the field. A diamond's top vertex belongs to
// its cell, the left vertex to the southern and the right vertex to the eastern neighbour.
bool ScreenToCell(s32& x, s32& y);

// Moves the rectangle so that its centre is the reference's centre (each centre truncated
// toward zero).
void CenterRectOn(const RECT& reference, RECT& rect);
// The battle map's ordering key: the value with its low five bits replaced by the sub-order
// (unsigned, at most 31). A negative value leaves the key and gives -1.
s32 MakeDrawKey(s32& key, s32 value, s32 subOrder);
