// The family windows' drawn bitmaps: the children window's two state images (740), a son's
// blue triangle and a daughter's rose diamond. Built as an 8-bit BMP on first request.
#include <cstdlib>
#include <iterator>
#include <vector>

#include "platform/WinTypes.h"
#include "res/Resource.h"
#include "res/ToolBarPictures.h"

namespace {

// 0 the transparent grey, then ink, blue, rose.
constexpr BmpColour kColours[] = {{192, 192, 192}, {0, 0, 0}, {40, 80, 200}, {216, 72, 128}};
constexpr BYTE kInk = 1, kBlue = 2, kRose = 3;

std::vector<BYTE> ChildrenStates() {
  constexpr int w = 32, h = 16;
  std::vector<BYTE> p(static_cast<std::size_t>(w * h), 0);
  auto set = [&p](int x, int y, BYTE c) { p[static_cast<std::size_t>(y * w + x)] = c; };
  for (int y = 2; y <= 13; ++y) {
    // The son: a triangle pointing up, its rim inked.
    const int half = (y - 2) / 2;
    for (int x = 8 - half; x <= 8 + half; ++x) set(x, y, x == 8 - half || x == 8 + half || y == 13 ? kInk : kBlue);
    // The daughter: a diamond.
    const int reach = 6 - std::abs(y - 8);
    for (int x = 24 - reach; x <= 24 + reach; ++x) set(x, y, x == 24 - reach || x == 24 + reach ? kInk : kRose);
  }
  return Bmp8File(kColours, std::size(kColours), p, w, h);
}

}  // namespace

std::vector<BYTE> BuildFamilyBitmap(UINT id) {
  if (id == IDB_CHILDREN_STATES) return ChildrenStates();
  return {};
}
