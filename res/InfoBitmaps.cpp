// The information windows' drawn bitmaps: the general list's five state images (696), each its
// own shape and colour. Built as 8-bit BMPs on first request.
#include <iterator>
#include <vector>

#include "platform/WinTypes.h"
#include "res/Resource.h"
#include "res/ToolBarPictures.h"

namespace {

// 0 the transparent grey, then ink, green, dark green, blue, dark blue, shadow.
constexpr BmpColour kColours[] = {{192, 192, 192}, {0, 0, 0},    {40, 168, 72}, {16, 96, 40},
                                  {48, 96, 200},   {24, 48, 120}, {128, 128, 128}};
constexpr BYTE kGreen = 2, kDarkGreen = 3, kBlue = 4, kDarkBlue = 5, kShadow = 6;

std::vector<BYTE> Bmp(const std::vector<BYTE>& pixels, int width, int height) {
  return Bmp8File(kColours, std::size(kColours), pixels, width, height);
}

// Acting nation: a green disc (not acted), a green ring (acted); others: a blue square, a blue
// frame; none: a grey bar.
std::vector<BYTE> GeneralStates() {
  constexpr int w = 80, h = 16;
  std::vector<BYTE> p(static_cast<std::size_t>(w * h), 0);
  auto set = [&p](int x, int y, BYTE c) {
    if (x >= 0 && y >= 0 && x < w && y < h) p[static_cast<std::size_t>(y * w + x)] = c;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 16; ++x) {
      const int dx = x - 8, dy = y - 8, d = dx * dx + dy * dy;
      if (d <= 25) set(x, y, kGreen);
      if (d <= 25 && d >= 10) set(16 + x, y, kDarkGreen);
      if (x >= 3 && x <= 12 && y >= 3 && y <= 12) {
        set(32 + x, y, kBlue);
        if (x <= 4 || x >= 11 || y <= 4 || y >= 11) set(48 + x, y, kDarkBlue);
      }
      if (x >= 3 && x <= 12 && y >= 7 && y <= 9) set(64 + x, y, kShadow);
    }
  return Bmp(p, w, h);
}

}  // namespace

std::vector<BYTE> BuildInfoBitmap(UINT id) {
  if (id == IDB_GENERAL_STATES) return GeneralStates();
  return {};
}
