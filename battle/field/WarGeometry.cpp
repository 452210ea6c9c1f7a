/*
 * Works out directions between cells, the flank factor built on them, and the isometric projection
 * with its inverse, plus two small drawing helpers. The functions keep no state. The projection
 * and its inverse share the same origin and cell size, so a change to one must be matched in the
 * other.
 */
#include "battle/field/WarGeometry.h"

#include <cstdlib>

u8 WarDirection8To(const CMapPoint& a, const CMapPoint& b) {
  // The difference runs from b back to a, so a positive y means b lies north: (5, 5) to (7, 3)
  // gives (-2, 2), north-east.
  const CMapPoint d = SubtractMapPoints(a, b);
  const int ax = std::abs(static_cast<int>(d.x));
  const int ay = std::abs(static_cast<int>(d.y));
  if (ax == 0 && ay == 0) return kWarSameCell8;
  if (ax == 0) return d.y > 0 ? kWarNorth : kWarSouth;
  if (ay == 0) return d.x > 0 ? kWarWest : kWarEast;
  if (ax > ay) return d.x > 0 ? kWarWest : kWarEast;
  if (ax < ay) return d.y > 0 ? kWarNorth : kWarSouth;
  if (d.y > 0) return d.x < 0 ? kWarNorthEast : kWarNorthWest;
  return d.x > 0 ? kWarSouthWest : kWarSouthEast;
}

u8 AttackAngleFactor(const CMapPoint& attacker, const CMapPoint& target, u8 targetFacing) {
  // Indexed by how far the attack direction differs from the facing: 0 strikes from behind, 2
  // head-on; 1 and 3 are both sides, since west (3) adjoins north (0).
  static constexpr u8 kFactors[4] = {2, 1, 0, 1};
  const int difference = std::abs(static_cast<int>(WarDirectionTo(attacker, target)) - targetFacing);
  // Attacker and target never share a cell; a facing out of range counts as a side attack.
  return difference < 4 ? kFactors[difference] : 1;
}

void CellToScreen(s32& x, s32& y) {
  // Both results need both inputs, so they are copied before x is overwritten. Cell (0, 0) gives
  // (768, 48).
  const s32 cx = x;
  const s32 cy = y;
  x = (cx - cy + 16) * (kWarCellWidth / 2);
  y = (cx + cy + 2) * (kWarCellHeight / 2);
}

CMapPoint CellToScreenPoint(const CMapPoint& cell) {
  s32 x = cell.x;
  s32 y = cell.y;
  CellToScreen(x, y);
  return CMapPoint(static_cast<s16>(x), static_cast<s16>(y));
}

bool ScreenToCell(s32& x, s32& y) {
  constexpr long long kSpan = 15LL * 96 * 96;
  const long long a = static_cast<long long>(x) - 96;
  const long long b = static_cast<long long>(y) - 48;
  const long long u = (a + 2 * b - 720) * 96;
  const long long v = (2 * b + 720 - a) * 96;
  // Negatives must be rejected before dividing, as truncation toward zero would put pixels just
  // outside into row or column 0.
  if (u < 0 || u >= kSpan || v < 0 || v >= kSpan) return false;
  x = static_cast<s32>(u / (96 * 96));
  y = static_cast<s32>(v / (96 * 96));
  return true;
}

void CenterRectOn(const RECT& reference, RECT& rect) {
  const LONG cx = (reference.left + reference.right) / 2 - (rect.left + rect.right) / 2;
  const LONG cy = (reference.top + reference.bottom) / 2 - (rect.top + rect.bottom) / 2;
  OffsetRect(&rect, cx, cy);
}

s32 MakeDrawKey(s32& key, s32 value, s32 subOrder) {
  if (value < 0) return -1;
  // The unsigned cast turns a negative sub-order into 31. Value 100 with sub-order 5 gives 96 | 5
  // = 101.
  const u32 order = static_cast<u32>(subOrder) < 31u ? static_cast<u32>(subOrder) : 31u;
  key = static_cast<s32>((static_cast<u32>(value) & ~31u) | order);
  return key;
}
