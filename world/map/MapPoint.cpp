/*
 * Does the grid arithmetic for map points, with distance and pixel position both resting on a
 * doubled column that absorbs the odd rows' half-cell shift.
 */
#include "world/map/MapPoint.h"

#include <cstdlib>

int MapDistance(const CMapPoint& a, const CMapPoint& b) {
  // Same-row neighbours differ by 2 here, diagonal ones by 1: (3,1) to (4,1) gives 2, to (4,2)
  // gives 1.
  const int xa = 2 * a.x + (a.y % 2);
  const int xb = 2 * b.x + (b.y % 2);
  const int dx = std::abs(xa - xb);
  const int dy = std::abs(a.y - b.y);
  return dx > dy ? dx : dy;
}

int CMapPoint::DistanceTo(const CMapPoint& other) const { return MapDistance(*this, other); }

bool CMapPoint::IsValid() const { return IsMapPointInMap(*this); }

void CMapPoint::ToPixel(s32& px, s32& py) const {
  px = (2 * x + (y % 2)) * 32;
  py = 16 * y;
}

CPixelRect CMapPoint::ToPixelRect() const {
  CPixelRect r;
  ToPixel(r.left, r.top);
  r.right = r.left + 64;
  r.bottom = r.top + 32;
  return r;
}

// Works on raw columns, ignoring the stagger: (0,1) + (0,1) gives (0,2), half a cell left of the
// doubled offset.
CMapPoint AddMapPoints(const CMapPoint& a, const CMapPoint& b) {
  return {static_cast<s16>(a.x + b.x), static_cast<s16>(a.y + b.y)};
}

CMapPoint SubtractMapPoints(const CMapPoint& a, const CMapPoint& b) {
  return {static_cast<s16>(a.x - b.x), static_cast<s16>(a.y - b.y)};
}

CMapPoint ScaleMapPoint(const CMapPoint& a, s16 n) {
  return {static_cast<s16>(a.x * n), static_cast<s16>(a.y * n)};
}

CMapPoint DivideMapPoint(const CMapPoint& a, s16 n) {
  if (n == 0) return a;  // no division by zero; the point stays
  // Truncates toward zero, so -3 / 2 gives -1.
  return {static_cast<s16>(a.x / n), static_cast<s16>(a.y / n)};
}
