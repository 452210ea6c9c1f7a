// The culture lists' state images (699): one for each of the ten technologies, each its own
// shape and colour. Built as an 8-bit BMP on first request.
#include <cstdlib>
#include <iterator>
#include <vector>

#include "platform/WinTypes.h"
#include "res/Resource.h"
#include "res/ToolBarPictures.h"

namespace {

// 0 the transparent grey, then the ink and one colour a technology.
constexpr BmpColour kColours[] = {{192, 192, 192}, {0, 0, 0},     {200, 168, 40}, {150, 96, 48}, {176, 176, 190},
                                  {200, 40, 40},   {40, 96, 200}, {120, 72, 24},  {40, 40, 140}, {200, 64, 160},
                                  {240, 240, 240}, {40, 160, 80}};
constexpr BYTE kInk = 1, kFirstTech = 2;

// Technology t: a filled shape of its own (disc, square, diamond, triangle, bars, cross...) in
// its colour with a dark outline.
bool Inside(int t, int x, int y) {
  const int dx = x - 8, dy = y - 8;
  switch (t) {
    case 0: return dx * dx + dy * dy <= 30;                          // 농경: a disc
    case 1: return x >= 3 && x <= 12 && y >= 3 && y <= 12;           // 목축: a square
    case 2: return std::abs(dx) + std::abs(dy) <= 6;                 // 무기: a diamond
    case 3: return y >= 3 && y <= 13 && std::abs(dx) * 2 <= y - 2;   // 전술: a triangle
    case 4: return y >= 9 && y <= 13 && x >= 2 && x <= 13;           // 항해: a hull
    case 5: return (x >= 3 && x <= 5) || (x >= 10 && x <= 12) ? y >= 3 && y <= 13 : y >= 3 && y <= 5 && x >= 3 && x <= 12;
    case 6: return std::abs(dx) <= 1 || std::abs(dy) <= 1 ? std::abs(dx) <= 6 && std::abs(dy) <= 6 : false;  // 학술: a cross
    case 7: return dx * dx + dy * dy <= 36 && dx * dx + dy * dy >= 12;                                     // 예술: a ring
    case 8: return (std::abs(dx) <= 2 && std::abs(dy) <= 6) || (std::abs(dy) <= 2 && std::abs(dx) <= 6);  // 의술: a plus
    case 9: return std::abs(dx) <= 6 && std::abs(dy) <= 3;                                                 // 공예: a bar
    default: return false;
  }
}

std::vector<BYTE> TechnologyStates() {
  constexpr int w = 160, h = 16;
  std::vector<BYTE> p(static_cast<std::size_t>(w * h), 0);
  for (int t = 0; t < 10; ++t)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < 16; ++x) {
        if (!Inside(t, x, y)) continue;
        const bool edge = !Inside(t, x - 1, y) || !Inside(t, x + 1, y) || !Inside(t, x, y - 1) || !Inside(t, x, y + 1);
        p[static_cast<std::size_t>(y * w + 16 * t + x)] = edge ? kInk : static_cast<BYTE>(kFirstTech + t);
      }
  return Bmp8File(kColours, std::size(kColours), p, w, h);
}

}  // namespace

std::vector<BYTE> BuildCultureBitmap(UINT id) {
  if (id == IDB_TECH_STATES) return TechnologyStates();
  return {};
}
