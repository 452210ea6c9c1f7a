// A position on the strategic map and the grid's geometry: 250 × 225 cells in staggered rows,
// odd rows shifted right by half a cell and holding 249 cells.
#pragma once
#include "world/Values.h"

constexpr int kMapWidth = 250;
constexpr int kMapHeight = 225;
constexpr int kMapCellCount = kMapWidth * kMapHeight;

struct CPixelRect {
  s32 left = 0;
  s32 top = 0;
  s32 right = 0;
  s32 bottom = 0;
};

struct CMapPoint {
  s16 x = -1;
  s16 y = -1;

  constexpr CMapPoint() = default;
  constexpr CMapPoint(s16 px, s16 py) : x(px), y(py) {}

  constexpr void SetBoth(s16 v) { x = y = v; }
  constexpr void Set(s16 px, s16 py) {
    x = px;
    y = py;
  }
  constexpr void Assign(const CMapPoint& other) { *this = other; }
  constexpr bool operator==(const CMapPoint&) const = default;

  constexpr bool IsNone() const { return x == -1 && y == -1; }
  int DistanceTo(const CMapPoint& other) const;
  bool IsAdjacentTo(const CMapPoint& other) const { return DistanceTo(other) == 1; }
  bool IsValid() const;
  // Top-left pixel of the cell's 64 × 32 tile; rows lie 16 pixels apart.
  void ToPixel(s32& px, s32& py) const;
  CPixelRect ToPixelRect() const;
};

constexpr bool IsMapXYInMap(s16 x, s16 y) {
  return y >= 0 && y < kMapHeight && x >= 0 && x < kMapWidth - (y % 2);
}
constexpr bool IsMapPointInMap(const CMapPoint& p) { return IsMapXYInMap(p.x, p.y); }

// Steps between two cells: max(|ΔX|, |Δy|) with X = 2x + (y mod 2).
int MapDistance(const CMapPoint& a, const CMapPoint& b);

CMapPoint AddMapPoints(const CMapPoint& a, const CMapPoint& b);
CMapPoint SubtractMapPoints(const CMapPoint& a, const CMapPoint& b);
CMapPoint ScaleMapPoint(const CMapPoint& a, s16 n);
CMapPoint DivideMapPoint(const CMapPoint& a, s16 n);
