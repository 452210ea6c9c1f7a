// The city window's drawn bitmaps: its ground (415), the city list's three state marks (695), the ten unit
// buttons' pictures (770..809), four looks each (normal, pressed, focused, disabled), every
// kind its own shape and colour. Built as 8-bit BMPs on first request.
#include <cstdlib>
#include <iterator>
#include <vector>

#include "platform/WinTypes.h"
#include "res/Resource.h"
#include "res/ToolBarPictures.h"

namespace {

// 0 face, 1 light, 2 shadow, 3 highlight, 4 ink, 5 greyed, then the kinds' colours.
constexpr BmpColour kColours[] = {
    {192, 192, 192}, {223, 223, 223}, {128, 128, 128}, {255, 255, 255}, {0, 0, 0},     {160, 160, 160},
    {176, 32, 32},   {40, 96, 176},   {150, 100, 40},  {120, 40, 150},  {30, 30, 30},  {32, 136, 64},
    {200, 150, 20},  {60, 150, 150},  {200, 80, 20},   {100, 100, 100},
};
constexpr BYTE kFace = 0, kLight = 1, kShadow = 2, kWhite = 3, kInk = 4, kGreyed = 5;

std::vector<BYTE> Bmp(const std::vector<BYTE>& pixels, int width, int height) {
  return Bmp8File(kColours, std::size(kColours), pixels, width, height);
}

class Canvas {
 public:
  Canvas(int w, int h, BYTE fill) : m_w(w), m_h(h), m_pixels(static_cast<std::size_t>(w * h), fill) {}
  void Set(int x, int y, BYTE c) {
    if (x >= 0 && y >= 0 && x < m_w && y < m_h) m_pixels[static_cast<std::size_t>(y * m_w + x)] = c;
  }
  void Fill(int x0, int y0, int x1, int y1, BYTE c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Set(x, y, c);
  }
  void Disc(int cx, int cy, int r, BYTE c) {
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x)
        if (x * x + y * y <= r * r) Set(cx + x, cy + y, c);
  }
  void Line(int x0, int y0, int x1, int y1, BYTE c, int thick) {
    const int steps = std::abs(x1 - x0) > std::abs(y1 - y0) ? std::abs(x1 - x0) : std::abs(y1 - y0);
    for (int i = 0; i <= steps; ++i) {
      const int x = steps != 0 ? x0 + (x1 - x0) * i / steps : x0;
      const int y = steps != 0 ? y0 + (y1 - y0) * i / steps : y0;
      Fill(x - thick / 2, y - thick / 2, x - thick / 2 + thick, y - thick / 2 + thick, c);
    }
  }
  void Triangle(int cx, int top, int half, int height, BYTE c) {
    for (int y = 0; y < height; ++y) {
      const int w = half * y / (height > 0 ? height : 1);
      Fill(cx - w, top + y, cx + w + 1, top + y + 1, c);
    }
  }
  const std::vector<BYTE>& Pixels() const { return m_pixels; }

 private:
  int m_w, m_h;
  std::vector<BYTE> m_pixels;
};

// The ten buttons in their table order: the first bitmap of each look.
struct ButtonBitmaps {
  UINT normal, pressed, focused, disabled;
};
constexpr ButtonBitmaps kButtons[] = {
    {808, 770, 771, 772}, {805, 806, 807, 809}, {789, 790, 791, 792}, {793, 794, 795, 796}, {785, 786, 787, 788},
    {773, 774, 775, 776}, {801, 802, 803, 804}, {777, 778, 779, 780}, {797, 798, 799, 800}, {781, 782, 783, 784},
};

void Shape(Canvas& c, int kind, int dx, int dy, BYTE colour) {
  const int cx = 22 + dx, cy = 17 + dy;
  switch (kind) {
    case 0:  // army: crossed swords
      c.Line(cx - 9, cy - 9, cx + 9, cy + 9, colour, 3);
      c.Line(cx + 9, cy - 9, cx - 9, cy + 9, colour, 3);
      break;
    case 1:  // transport: a cart
      c.Fill(cx - 11, cy - 6, cx + 11, cy + 4, colour);
      c.Disc(cx - 6, cy + 7, 3, colour);
      c.Disc(cx + 6, cy + 7, 3, colour);
      break;
    case 2:  // work: a hammer
      c.Fill(cx - 9, cy - 9, cx + 9, cy - 3, colour);
      c.Fill(cx - 2, cy - 3, cx + 2, cy + 11, colour);
      break;
    case 3:  // envoy: a flag
      c.Fill(cx - 8, cy - 10, cx - 5, cy + 11, colour);
      c.Fill(cx - 5, cy - 10, cx + 9, cy - 1, colour);
      break;
    case 4:  // spy: an eye
      c.Disc(cx, cy, 9, colour);
      c.Disc(cx, cy, 4, kWhite);
      c.Disc(cx, cy, 2, kInk);
      break;
    case 5:  // move: an arrow right
      c.Fill(cx - 11, cy - 3, cx + 2, cy + 3, colour);
      for (int i = 0; i < 10; ++i) c.Fill(cx + 2 + i, cy - 9 + i, cx + 3 + i, cy + 10 - i, colour);
      break;
    case 6:  // caravan: a camel's humps
      c.Disc(cx - 5, cy - 2, 6, colour);
      c.Disc(cx + 6, cy - 1, 5, colour);
      c.Fill(cx - 11, cy + 2, cx + 12, cy + 6, colour);
      c.Fill(cx - 9, cy + 6, cx - 6, cy + 12, colour);
      c.Fill(cx + 6, cy + 6, cx + 9, cy + 12, colour);
      break;
    case 7:  // migration: a house
      c.Triangle(cx, cy - 11, 11, 10, colour);
      c.Fill(cx - 8, cy - 1, cx + 9, cy + 11, colour);
      break;
    case 8:  // sortie: a gate with an arrow out
      c.Fill(cx - 12, cy - 10, cx - 8, cy + 11, colour);
      c.Fill(cx - 4, cy - 2, cx + 6, cy + 2, colour);
      for (int i = 0; i < 7; ++i) c.Fill(cx + 6 + i, cy - 7 + i, cx + 7 + i, cy + 8 - i, colour);
      break;
    default:  // disband: a cross
      c.Line(cx - 9, cy - 9, cx + 9, cy + 9, colour, 5);
      c.Line(cx + 9, cy - 9, cx - 9, cy + 9, colour, 5);
      break;
  }
}

std::vector<BYTE> ButtonBitmap(int kind, int look) {
  constexpr int w = 45, h = 36;
  Canvas c(w, h, kFace);
  const bool pressed = look == 1;
  const BYTE topLeft = pressed ? kShadow : kWhite, bottomRight = pressed ? kWhite : kShadow;
  c.Fill(0, 0, w, 1, topLeft);
  c.Fill(0, 0, 1, h, topLeft);
  c.Fill(0, h - 1, w, h, bottomRight);
  c.Fill(w - 1, 0, w, h, bottomRight);
  c.Fill(1, h - 2, w - 1, h - 1, pressed ? kLight : kShadow);
  const int shift = pressed ? 1 : 0;
  Shape(c, kind, shift, shift, look == 3 ? kGreyed : static_cast<BYTE>(6 + kind));
  if (look == 2)
    for (int x = 3; x < w - 3; x += 2) {
      c.Set(x, 3, kInk);
      c.Set(x, h - 4, kInk);
    }
  if (look == 2)
    for (int y = 3; y < h - 3; y += 2) {
      c.Set(3, y, kInk);
      c.Set(w - 4, y, kInk);
    }
  return Bmp(c.Pixels(), w, h);
}

// Own (a filled mark), own and delegated (a ring), another's (a small grey square).
std::vector<BYTE> CityStates() {
  Canvas c(48, 16, kFace);
  c.Disc(8, 8, 5, 7);
  c.Disc(24, 8, 5, 11);
  c.Disc(24, 8, 2, kFace);
  c.Fill(36, 4, 44, 12, kShadow);
  return Bmp(c.Pixels(), 48, 16);
}

}  // namespace

std::vector<BYTE> BuildCityBitmap(UINT id) {
  if (id == IDB_CITY_STATES) return CityStates();
  if (id == IDB_CITY_BACKGROUND) return Bmp(Canvas(16, 16, kFace).Pixels(), 16, 16);  // the window's plain ground
  for (int kind = 0; kind < 10; ++kind) {
    const ButtonBitmaps& b = kButtons[kind];
    const UINT looks[4] = {b.normal, b.pressed, b.focused, b.disabled};
    for (int look = 0; look < 4; ++look)
      if (looks[look] == id) return ButtonBitmap(kind, look);
  }
  return {};
}
