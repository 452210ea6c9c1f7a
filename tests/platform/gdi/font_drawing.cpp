// Drawing text with the program's font onto 32-bit and 8-bit pixels.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/Font.h"

namespace {

constexpr std::uint32_t kBack = 0x00112233;
constexpr std::uint32_t kInk = 0x00FFEE00;
constexpr std::uint32_t kGuard = 0xDEADBEEF;

// Pixels with a stride wider than the picture; the spare columns must stay untouched.
template <class Pixel>
struct Pixels {
  int width;
  int height;
  int stride;
  std::vector<Pixel> data;
  Pixels(int w, int h, int spare, Pixel back, Pixel guard)
      : width(w), height(h), stride(w + spare), data(static_cast<std::size_t>((w + spare) * h), back) {
    for (int y = 0; y < h; ++y)
      for (int x = w; x < stride; ++x) data[y * stride + x] = guard;
  }
  Pixel At(int x, int y) const { return data[y * stride + x]; }
};

const std::string kText = "A\xC7\xD1" "b";  // A한b

TEST(FontDrawTest, HangulSyllableIsDrawnWhereExpected) {
  Pixels<std::uint32_t> p(40, 24, 3, kBack, kGuard);
  FontDrawText(p.data.data(), p.stride, p.width, p.height, 5, 3, "\xC7\xD1", 2, kInk, RECT{0, 0, 40, 24});
  const FontGlyph han = FontGlyphAt("\xC7\xD1", 2);
  // Unifont's 한: the top bar of ㅎ is row 2, columns 1..7; the final ㄴ's base is row 14, columns 4..12.
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(p.At(5 + c, 3 + 2), kInk) << c;
  for (int c = 4; c <= 12; ++c) EXPECT_EQ(p.At(5 + c, 3 + 14), kInk) << c;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const bool inGlyph = x >= 5 && x < 21 && y >= 3 && y < 19;
      const bool ink = inGlyph && han.Pixel(x - 5, y - 3);
      ASSERT_EQ(p.At(x, y), ink ? kInk : kBack) << x << "," << y;
    }
  }
}

TEST(FontDrawTest, MixedTextPlacesEachCharacterAfterTheLast) {
  Pixels<std::uint32_t> p(40, 16, 0, kBack, kGuard);
  FontDrawText(p.data.data(), p.stride, p.width, p.height, 0, 0, kText.data(), 4, kInk, RECT{0, 0, 40, 16});
  const FontGlyph glyphs[] = {FontGlyphAt("A", 1), FontGlyphAt("\xC7\xD1", 2), FontGlyphAt("b", 1)};
  const int lefts[] = {0, 8, 24};
  for (int i = 0; i < 3; ++i)
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < glyphs[i].width; ++c)
        ASSERT_EQ(p.At(lefts[i] + c, r), glyphs[i].Pixel(c, r) ? kInk : kBack) << i << ":" << c << "," << r;
  for (int r = 0; r < 16; ++r)
    for (int x = 32; x < 40; ++x) ASSERT_EQ(p.At(x, r), kBack);
}

TEST(FontDrawTest, LoneLeadByteDrawsANarrowBoxAndNothingAfterIt) {
  Pixels<std::uint32_t> p(32, 16, 0, kBack, kGuard);
  FontDrawText(p.data.data(), p.stride, p.width, p.height, 0, 0, "a\xC7", 2, kInk, RECT{0, 0, 32, 16});
  const FontGlyph box = FontGlyphAt("\xC7", 1);
  int ink = 0;
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 8; ++c) ASSERT_EQ(p.At(8 + c, r), box.Pixel(c, r) ? kInk : kBack);
    for (int x = 16; x < 32; ++x) ASSERT_EQ(p.At(x, r), kBack);
    for (int c = 0; c < 8; ++c) ink += p.At(8 + c, r) == kInk;
  }
  EXPECT_GT(ink, 0);
}

// Clipping against the clip rectangle and the surface's edges: every pixel is either what an
// unclipped drawing puts there, inside both, or untouched.
template <class Pixel>
void CheckClipping(Pixel back, Pixel ink, Pixel guard, bool bottomUp) {
  constexpr int kW = 20;
  constexpr int kH = 10;
  constexpr int kOx = 40;  // where the reference drawing starts on its large canvas
  constexpr int kOy = 20;
  Pixels<Pixel> ref(100, 60, 0, back, guard);
  FontDrawText(ref.data.data(), ref.stride, ref.width, ref.height, kOx, kOy, kText.data(), 4, ink,
               RECT{0, 0, 100, 60});

  struct Case {
    int x, y;
    RECT clip;
  };
  const Case cases[] = {
      {2, 1, {0, 0, kW, kH}},          // wider than the surface: cut at the right and bottom
      {-5, -7, {0, 0, kW, kH}},        // off the left and top
      {-30, -15, {-100, -100, 100, 100}},  // a clip larger than the surface
      {0, 0, {3, 2, 15, 8}},           // inside the surface
      {-9, 0, {0, 0, kW, kH}},         // the double-byte character cut through
      {15, 4, {-5, -5, kW + 5, kH + 5}},
      {0, 0, {10, 0, 10, kH}},         // an empty clip
      {0, 0, {kW, kH, 0, 0}},          // an inverted clip
      {kW, 0, {0, 0, kW, kH}},         // just past the right edge
      {0, -16, {0, 0, kW, kH}},        // just above the top
      {INT_MAX - 4, INT_MIN, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
      {INT_MIN, 3, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
  };
  for (const Case& c : cases) {
    Pixels<Pixel> p(kW, kH, 4, back, guard);
    Pixel* top = p.data.data();
    int stride = p.stride;
    if (bottomUp) {  // rows kept from the bottom up: point at the top row and step backwards
      top += (kH - 1) * p.stride;
      stride = -p.stride;
    }
    FontDrawText(top, stride, kW, kH, c.x, c.y, kText.data(), 4, ink, c.clip);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < p.stride; ++x) {
        const int row = bottomUp ? kH - 1 - y : y;
        const Pixel got = p.At(x, row);
        if (x >= kW) {
          ASSERT_EQ(got, guard) << c.x << "," << c.y << " spare column " << x;
          continue;
        }
        const bool inside = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
        const long long rx = static_cast<long long>(x) - c.x + kOx;
        const long long ry = static_cast<long long>(y) - c.y + kOy;
        const bool onRef = rx >= 0 && rx < ref.width && ry >= 0 && ry < ref.height;
        const Pixel want = inside && onRef ? ref.At(static_cast<int>(rx), static_cast<int>(ry)) : back;
        ASSERT_EQ(got, want) << "case " << c.x << "," << c.y << " pixel " << x << "," << y;
      }
    }
  }
}

TEST(FontDrawTest, ClipsAtTheClipRectangleAndEverySurfaceEdge) {
  CheckClipping<std::uint32_t>(kBack, kInk, kGuard, false);
  CheckClipping<std::uint32_t>(kBack, kInk, kGuard, true);
  CheckClipping<std::uint8_t>(3, 200, 0xEE, false);
  CheckClipping<std::uint8_t>(3, 200, 0xEE, true);
}

TEST(FontDrawTest, EightBitPixelsTakeTheColourIndex) {
  Pixels<std::uint8_t> p8(24, 16, 0, 7, 0);
  Pixels<std::uint32_t> p32(24, 16, 0, kBack, kGuard);
  FontDrawText(p8.data.data(), p8.stride, 24, 16, 0, 0, "\xC7\xD1" "b", 3, std::uint8_t{42}, RECT{0, 0, 24, 16});
  FontDrawText(p32.data.data(), p32.stride, 24, 16, 0, 0, "\xC7\xD1" "b", 3, kInk, RECT{0, 0, 24, 16});
  int ink = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 24; ++x) {
      ASSERT_EQ(p8.At(x, y), p32.At(x, y) == kInk ? 42 : 7) << x << "," << y;
      ink += p8.At(x, y) == 42;
    }
  }
  EXPECT_GT(ink, 20);
}

TEST(FontDrawTest, NothingIsDrawnOntoPixelsThatCannotHoldIt) {
  Pixels<std::uint32_t> p(20, 16, 0, kBack, kGuard);
  const RECT all{0, 0, 20, 16};
  FontDrawText(p.data.data(), 10, 20, 16, 0, 0, "A", 1, kInk, all);  // stride shorter than a row
  FontDrawText(p.data.data(), p.stride, 0, 16, 0, 0, "A", 1, kInk, all);
  FontDrawText(p.data.data(), p.stride, 20, -1, 0, 0, "A", 1, kInk, all);
  FontDrawText(static_cast<std::uint32_t*>(nullptr), 20, 20, 16, 0, 0, "A", 1, kInk, all);
  FontDrawText(p.data.data(), p.stride, 20, 16, 0, 0, nullptr, 5, kInk, all);
  FontDrawText(p.data.data(), p.stride, 20, 16, 0, 0, "A", -3, kInk, all);
  for (std::uint32_t v : p.data) ASSERT_EQ(v, kBack);
}

}  // namespace
