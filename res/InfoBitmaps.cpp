// The information windows' drawn bitmaps: the general list's five state images (696), each its
// own shape and colour. Built as 8-bit BMPs on first request.
#include <vector>

#include "platform/WinTypes.h"
#include "res/Resource.h"

namespace {

struct Rgb {
  BYTE r, g, b;
};
// 0 the transparent grey, then ink, green, dark green, blue, dark blue, shadow.
constexpr Rgb kColours[] = {{192, 192, 192}, {0, 0, 0},    {40, 168, 72}, {16, 96, 40},
                            {48, 96, 200},   {24, 48, 120}, {128, 128, 128}};
constexpr BYTE kGreen = 2, kDarkGreen = 3, kBlue = 4, kDarkBlue = 5, kShadow = 6;

void Put32(std::vector<BYTE>& b, std::size_t at, DWORD v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

std::vector<BYTE> Bmp(const std::vector<BYTE>& pixels, int width, int height) {
  const int stride = (width + 3) & ~3;
  const DWORD colours = static_cast<DWORD>(sizeof kColours / sizeof kColours[0]);
  const DWORD offBits = 14 + 40 + 4 * colours;
  const DWORD size = offBits + static_cast<DWORD>(stride * height);
  std::vector<BYTE> bmp(size, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  Put32(bmp, 2, size);
  Put32(bmp, 10, offBits);
  Put32(bmp, 14, 40);
  Put32(bmp, 18, static_cast<DWORD>(width));
  Put32(bmp, 22, static_cast<DWORD>(height));
  bmp[26] = 1;
  bmp[28] = 8;
  Put32(bmp, 34, static_cast<DWORD>(stride * height));
  Put32(bmp, 46, colours);
  for (DWORD i = 0; i < colours; ++i) {
    bmp[54 + 4 * i] = kColours[i].b;
    bmp[55 + 4 * i] = kColours[i].g;
    bmp[56 + 4 * i] = kColours[i].r;
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bmp[offBits + static_cast<std::size_t>(stride) * (height - 1 - y) + x] = pixels[static_cast<std::size_t>(y * width + x)];
  return bmp;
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
