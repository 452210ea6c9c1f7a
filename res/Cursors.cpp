// The edge-scroll cursors 812..819: a black arrow with a white edge pointing right, left, up,
// down, up-right, up-left, down-right and down-left, its hot spot at the tip.
#include <array>
#include <cmath>
#include <string>

#include "platform/window/Cursor.h"
#include "res/Resource.h"

namespace {

// Draws eight arrow cursors as text rows from one shape formula and finds them by id. MakeArrow
// turns each pixel into the arrow's own axes and asks Inside about it, then Arrows gathers the
// results and links the row pointers. The set is built once, on the first lookup, and kept.
constexpr int kSize = 24;

// The text owns the characters; rows and the resource merely point at them, so the text must not
// change once they are linked.
struct Arrow {
  std::array<std::string, kSize> text;
  std::array<const char*, kSize> rows{};
  CursorResource resource{};
};

// u runs along the arrow and v across it. The head narrows from a half width of 8.5 at u = 1 to
// nothing at u = 11; at u = 5 it is 5.1. The shaft reaches back to u = -10.
bool Inside(double u, double v) {
  if (u >= 1.0 && u <= 11.0) return std::fabs(v) <= (11.0 - u) * 0.85;
  return u >= -10.0 && u < 1.0 && std::fabs(v) <= 2.5;
}

Arrow MakeArrow(UINT id, int dx, int dy) {
  Arrow a;
  // Diagonals have length 1.41, so dividing by it keeps all eight arrows the same size. A
  // direction of (0, 0) would divide by zero.
  const double length = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  const double ux = dx / length, uy = dy / length;
  const double c = (kSize - 1) / 2.0;
  auto inside = [&](int x, int y) {
    const double px = x - c, py = y - c;
    // For up-right, pixel (18, 5) lies 6.5 right of and 6.5 above the centre, giving u = 9.19 and
    // v = 0: inside the head.
    return Inside(px * ux + py * uy, -px * uy + py * ux);
  };
  for (int y = 0; y < kSize; ++y) {
    std::string& row = a.text[static_cast<std::size_t>(y)];
    row.assign(kSize, ' ');
    for (int x = 0; x < kSize; ++x) {
      if (inside(x, y)) {
        row[static_cast<std::size_t>(x)] = '#';
        continue;
      }
      // A pixel outside the arrow becomes edge if one of its eight neighbours is inside; the
      // bounds test keeps the search on the picture.
      for (int ny = y - 1; ny <= y + 1; ++ny)
        for (int nx = x - 1; nx <= x + 1; ++nx)
          if (nx >= 0 && ny >= 0 && nx < kSize && ny < kSize && inside(nx, ny)) row[static_cast<std::size_t>(x)] = '+';
    }
  }
  // The hot spot is the point at u = 10. For the right arrow that is 11.5 + 10 = 21.5, rounded to
  // 22, at row 12.
  const int tipX = static_cast<int>(std::lround(c + ux * 10.0));
  const int tipY = static_cast<int>(std::lround(c + uy * 10.0));
  a.resource = CursorResource{id, kSize, kSize, POINT{tipX, tipY}, nullptr};
  return a;
}

const std::array<Arrow, 8>& Arrows() {
  static const std::array<Arrow, 8> arrows = [] {
    std::array<Arrow, 8> made = {
        MakeArrow(IDC_EDGE_RIGHT, 1, 0),     MakeArrow(IDC_EDGE_LEFT, -1, 0),   MakeArrow(IDC_EDGE_UP, 0, -1),
        MakeArrow(IDC_EDGE_DOWN, 0, 1),      MakeArrow(IDC_EDGE_UP_RIGHT, 1, -1), MakeArrow(IDC_EDGE_UP_LEFT, -1, -1),
        MakeArrow(IDC_EDGE_DOWN_RIGHT, 1, 1), MakeArrow(IDC_EDGE_DOWN_LEFT, -1, 1),
    };
    // The rows point into the texts where they now stand.
    for (Arrow& a : made) {
      for (int y = 0; y < kSize; ++y) a.rows[static_cast<std::size_t>(y)] = a.text[static_cast<std::size_t>(y)].c_str();
      a.resource.rows = a.rows.data();
    }
    return made;
  }();
  return arrows;
}

}  // namespace

// Returns null for an id that is none of the eight.
const CursorResource* FindCursorResource(UINT id) {
  for (const Arrow& a : Arrows())
    if (a.resource.id == id) return &a.resource;
  return nullptr;
}
