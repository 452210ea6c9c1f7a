// The 8-bit canvas: its primitives pixel for pixel on a small canvas, its frames against the
// masks, and its text against the font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "framework/pictures/DIB.h"
#include "platform/gdi/Font.h"

namespace {

const u8 kSmall[6] = {1, 0, 2, 3, 4, 0};          // 3 × 2
const u8 kMask10[4] = {0xA5, 0x80, 0xFF, 0xC0};  // 10 × 2: columns 0, 2, 5, 7, 8, then all
const std::vector<u8> kOnes(8 * 5, 1);
const std::vector<u8> kFives(8 * 2, 5);

std::vector<u8> Pattern() {
  std::vector<u8> p(32);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) p[8 * r + c] = static_cast<u8>((r + c) % 4);
  return p;
}
const std::vector<u8> kPattern = Pattern();

void Digits(CCanvas8& c) {
  for (int y = 0; y < c.m_nHeight; ++y)
    for (int x = 0; x < c.m_nWidth; ++x) *c.PixelAddress(static_cast<s16>(x), static_cast<s16>(y)) = static_cast<u8>(x + 1);
}
void RowNumbers(CCanvas8& c) {
  for (int y = 0; y < c.m_nHeight; ++y)
    for (int x = 0; x < c.m_nWidth; ++x) *c.PixelAddress(static_cast<s16>(x), static_cast<s16>(y)) = static_cast<u8>(y + 1);
}
void Clip(CCanvas8& c, int l, int t, int r, int b) {
  c.m_nClipLeft = l;
  c.m_nClipTop = t;
  c.m_nClipRight = r;
  c.m_nClipBottom = b;
}

struct PrimitiveCase {
  const char* name;
  u8 prefill;
  std::function<void(CCanvas8&)> draw;
  const char* expected;  // 5 rows of 8
};

const char* const kBlank = "........\n........\n........\n........\n........\n";
const char* const kNines = "99999999\n99999999\n99999999\n99999999\n99999999\n";

const PrimitiveCase kPrimitives[] = {
    {"point", 0, [](CCanvas8& c) { c.DrawLine(2, 2, 2, 2); }, "........\n........\n..1.....\n........\n........\n"},
    {"four across two down", 0, [](CCanvas8& c) { c.DrawLine(0, 0, 4, 2); },
     "1.......\n.11.....\n...11...\n........\n........\n"},
    {"four across two down backwards", 0, [](CCanvas8& c) { c.DrawLine(4, 2, 0, 0); },
     "11......\n..11....\n....1...\n........\n........\n"},
    {"steep down", 0, [](CCanvas8& c) { c.DrawLine(1, 0, 2, 4); },
     ".1......\n.1......\n..1.....\n..1.....\n..1.....\n"},
    {"steep up", 0, [](CCanvas8& c) { c.DrawLine(2, 4, 1, 0); },
     ".1......\n.1......\n.1......\n..1.....\n..1.....\n"},
    {"shallow leftwards across both edges", 0, [](CCanvas8& c) { c.DrawLine(9, 3, -2, 1); },
     "........\n11......\n..1111..\n......11\n........\n"},
    {"rectangle outlined", 0, [](CCanvas8& c) { c.DrawRect(1, 1, 4, 3, 0); },
     "........\n.11111..\n.1...1..\n.1...1..\n.11111..\n"},
    {"rectangle filled", 0, [](CCanvas8& c) { c.DrawRect(1, 1, 4, 3, 1); },
     "........\n.1111...\n.1111...\n.1111...\n........\n"},
    {"rectangle filled without width", 0, [](CCanvas8& c) { c.DrawRect(1, 1, 0, 3, 1); }, kBlank},
    {"copy transparent", 0, [](CCanvas8& c) { c.Blit(2, 1, 3, 2, kSmall, 1); },
     "........\n..1.2...\n..34....\n........\n........\n"},
    {"copy opaque", 9, [](CCanvas8& c) { c.Blit(2, 1, 3, 2, kSmall, 0); },
     "99999999\n991.2999\n9934.999\n99999999\n99999999\n"},
    {"copy left of the canvas", 0, [](CCanvas8& c) { c.Blit(-1, 1, 3, 2, kSmall, 1); }, kBlank},
    {"copy above the canvas", 0, [](CCanvas8& c) { c.Blit(2, -1, 3, 2, kSmall, 1); },
     "..34....\n........\n........\n........\n........\n"},
    {"copy past the right edge", 0, [](CCanvas8& c) { c.Blit(6, 1, 3, 2, kSmall, 1); },
     "........\n......1.\n......34\n........\n........\n"},
    {"copy past the bottom", 0, [](CCanvas8& c) { c.Blit(2, 4, 3, 2, kSmall, 1); },
     "........\n........\n........\n........\n..1.2...\n"},
    {"copy cut to the clip rectangle", 0,
     [](CCanvas8& c) {
       Clip(c, 1, 1, 5, 3);
       c.Blit(0, 0, 8, 5, kOnes.data(), 1);
     },
     "........\n.11111..\n.11111..\n.11111..\n........\n"},
    {"mask", 0, [](CCanvas8& c) { c.DrawMask(0, 1, 10, 2, kMask10, 1); },
     "........\n1.1..1.1\n11111111\n........\n........\n"},
    {"mask opaque", 0, [](CCanvas8& c) { c.DrawMask(0, 1, 10, 2, kMask10, 0); },
     "........\n11111111\n11111111\n........\n........\n"},
    {"mask left of the canvas", 0, [](CCanvas8& c) { c.DrawMask(-1, 1, 10, 2, kMask10, 1); }, kBlank},
    {"mask above the canvas", 0, [](CCanvas8& c) { c.DrawMask(0, -1, 10, 2, kMask10, 1); },
     "11111111\n........\n........\n........\n........\n"},
    {"mask past the clip rectangle", 0,
     [](CCanvas8& c) {
       Clip(c, 0, 0, 4, 4);
       c.DrawMask(0, 1, 10, 2, kMask10, 1);
     },
     "........\n1.1.....\n11111...\n........\n........\n"},
    {"pattern from its own corner, past the right edge", 0,
     [](CCanvas8& c) { c.FillPattern(1, 0, 10, 5, kPattern.data(), 1); },
     "..123.12\n.123.123\n.23.123.\n.3.123.1\n..123.12\n"},
    {"pattern above the canvas", 0, [](CCanvas8& c) { c.FillPattern(0, -1, 8, 3, kPattern.data(), 1); },
     "123.123.\n23.123.1\n........\n........\n........\n"},
    {"pattern left of the canvas", 0, [](CCanvas8& c) { c.FillPattern(-2, 0, 8, 3, kPattern.data(), 1); }, kBlank},
    {"pattern opaque", 9, [](CCanvas8& c) { c.FillPattern(0, 0, 3, 1, kPattern.data(), 0); },
     ".1299999\n99999999\n99999999\n99999999\n99999999\n"},
    {"checker across the clip edges", 9,
     [](CCanvas8& c) {
       Clip(c, 0, 0, 3, 2);
       c.ShadeChecker(1, 1, 6, 3);
     },
     "99999999\n9.9.9o99\n99.9o9o9\n99999999\n99999999\n"},
    {"checker past the right edge", 9, [](CCanvas8& c) { c.ShadeChecker(4, 0, 6, 2); },
     "9999.9.9\n99999.9.\n99999999\n99999999\n99999999\n"},
    {"checker left of the canvas", 9, [](CCanvas8& c) { c.ShadeChecker(-1, 0, 4, 4); }, kNines},
    {"dissolve level 0", 0, [](CCanvas8& c) { c.DissolveBlit(0, 0, 8, 2, kFives.data(), 0); }, kBlank},
    {"dissolve level 1", 0, [](CCanvas8& c) { c.DissolveBlit(0, 0, 8, 2, kFives.data(), 1); },
     "...5...5\n5...5...\n........\n........\n........\n"},
    {"dissolve level 3", 0, [](CCanvas8& c) { c.DissolveBlit(0, 0, 8, 2, kFives.data(), 3); },
     ".5.5.5.5\n5.5.5.5.\n........\n........\n........\n"},
    {"dissolve level 4", 0, [](CCanvas8& c) { c.DissolveBlit(0, 0, 8, 2, kFives.data(), 4); },
     "55.555.5\n5.555.55\n........\n........\n........\n"},
    {"dissolve level 5", 0, [](CCanvas8& c) { c.DissolveBlit(0, 0, 8, 2, kFives.data(), 5); },
     "55555555\n55555555\n........\n........\n........\n"},
    {"dissolve past the last level", 0, [](CCanvas8& c) { c.DissolveBlit(0, 0, 8, 2, kFives.data(), 6); },
     "55555555\n55555555\n........\n........\n........\n"},
    {"dissolve below the first level", 0, [](CCanvas8& c) { c.DissolveBlit(0, 0, 8, 2, kFives.data(), -1); },
     "55555555\n55555555\n........\n........\n........\n"},
    {"mirror of odd width", 0,
     [](CCanvas8& c) {
       Digits(c);
       c.MirrorRect(1, 1, 5, 2);
     },
     "12345678\n16543278\n16543278\n12345678\n12345678\n"},
    {"mirror of even width", 0,
     [](CCanvas8& c) {
       Digits(c);
       c.MirrorRect(0, 0, 4, 1);
     },
     "43215678\n12345678\n12345678\n12345678\n12345678\n"},
    {"mirror past the edge leaves the rows", 0,
     [](CCanvas8& c) {
       Digits(c);
       c.MirrorRect(5, 1, 5, 3);
     },
     "12345678\n12345678\n12345678\n12345678\n12345678\n"},
    {"flip of odd height", 0,
     [](CCanvas8& c) {
       RowNumbers(c);
       c.FlipVertical();
     },
     "55555555\n44444444\n33333333\n22222222\n11111111\n"},
};

TEST(Canvas8Test, PrimitivesPixelForPixel) {
  for (const PrimitiveCase& t : kPrimitives) {
    CCanvas8 c(8, 5);
    c.Fill(t.prefill);
    c.m_nColor = 1;
    t.draw(c);
    EXPECT_EQ(Picture(c), t.expected) << t.name;
  }
}

TEST(Canvas8Test, ConstructionStrideClipAndAddresses) {
  CCanvas8 c(10, 3);
  EXPECT_EQ(c.m_nStride, 12);
  EXPECT_EQ(c.m_bOwned, 1u);
  EXPECT_EQ(c.m_nColor, 0);
  EXPECT_EQ(c.m_nClipRight, 9);
  EXPECT_EQ(c.m_nClipBottom, 2);
  for (int i = 0; i < 36; ++i) EXPECT_EQ(c.m_pPixels[i], 0);
  EXPECT_EQ(c.PixelAddress(9, 2), c.m_pPixels + 2 * 12 + 9);
  EXPECT_EQ(c.PixelAddress(10, 0), nullptr);
  EXPECT_EQ(c.PixelAddress(0, 3), nullptr);
  EXPECT_EQ(c.PixelAddress(-1, 0), nullptr);
  EXPECT_EQ(c.PixelAddress(0, -1), nullptr);
  c.m_nColor = 4;
  EXPECT_EQ(c.PutPixel(9, 2), 1);
  EXPECT_EQ(c.PutPixel(10, 2), 0);
  EXPECT_EQ(c.PutPixel(-1, 0), 0);
  // The row padding takes a fill too, and the current colour stays.
  c.Fill(7);
  EXPECT_EQ(c.m_pPixels[11], 7);
  EXPECT_EQ(c.m_pPixels[35], 7);
  EXPECT_EQ(c.m_nColor, 4);

  // Over a caller's buffer: not cleared, not freed.
  std::vector<u8> buffer(8 * 2, 3);
  {
    CCanvas8 over(5, 2, buffer.data());
    EXPECT_EQ(over.m_bOwned, 0u);
    EXPECT_EQ(over.m_nStride, 8);
    EXPECT_EQ(At(over, 4, 1), 3);
    over.m_nColor = 9;
    over.PutPixel(4, 1);
  }
  EXPECT_EQ(buffer[12], 9);

  // No size, no pixels: every operation is a no-op.
  CCanvas8 none(0, 5);
  EXPECT_EQ(none.m_pPixels, nullptr);
  none.Fill(1);
  none.DrawRect(0, 0, 4, 4, 1);
  none.FlipVertical();
  EXPECT_EQ(none.MakeDIB(nullptr), nullptr);
}

TEST(Canvas8Test, RectangleOfThePartsSize) {
  CCanvas8 c(20, 20);
  c.m_nColor = 1;
  c.DrawRect(10, 10, 4, 3, 0);
  int minX = 99, maxX = -1, minY = 99, maxY = -1;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      if (At(c, x, y) != 0) {
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  EXPECT_EQ(minX, 10);
  EXPECT_EQ(maxX, 14);
  EXPECT_EQ(minY, 10);
  EXPECT_EQ(maxY, 13);
  c.Fill(0);
  c.DrawRect(10, 10, 4, 3, 1);
  int count = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      if (At(c, x, y) != 0) {
        ++count;
        EXPECT_TRUE(x >= 10 && x <= 13 && y >= 10 && y <= 12) << x << "," << y;
      }
  EXPECT_EQ(count, 12);
}

TEST(Canvas8Test, TileAndCheckerPattern) {
  u8 pattern[32];
  MakeCheckerPattern(8, 4, pattern, 6);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) EXPECT_EQ(pattern[8 * r + c], (r + c) % 2 == 0 ? 6 : 0);
  // Tiled over an odd-sized canvas: every pixel whose x + y is even, to the last column and row.
  CCanvas8 c(13, 7);
  c.TileImage(8, 4, pattern, 1);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x) EXPECT_EQ(At(c, x, y), (x + y) % 2 == 0 ? 6 : 0) << x << "," << y;
  c.TileImage(0, 4, pattern, 1);  // no tile size: nothing
}

TEST(Canvas8Test, PictureOverThePixels) {
  CCanvas8 c(6, 3);
  c.m_nColor = 2;
  c.PutPixel(5, 2);
  CDIB* dib = c.MakeDIB(nullptr);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->GetWidth(), 6);
  EXPECT_EQ(dib->GetHeight(), 3);
  EXPECT_EQ(dib->GetBits(), c.m_pPixels);
  EXPECT_EQ(dib->GetPixelAddress(5, 2), c.PixelAddress(5, 2));
  c.PutPixel(0, 0);
  DWORD value = 0;
  ASSERT_TRUE(dib->GetPixelValue(0, 0, &value));
  EXPECT_EQ(value, 2u);
  delete dib;
}

// ---- frames ----

TEST(Canvas8Test, FrameOfTwoByTwoIsTheFourCorners) {
  CCanvas8 c(32, 32);
  c.DrawFrame(0, 0, 32, 32);
  const auto tl = TopLeftCorner();
  Expected e(32, 32);
  e.Paint(0, 0, tl);
  e.Paint(16, 0, {tl.first.Mirrored(), tl.second.Mirrored()});
  e.Paint(0, 16, {tl.first.Upside(), tl.second.Upside()});
  e.Paint(16, 16, {tl.first.Mirrored().Upside(), tl.second.Mirrored().Upside()});
  ExpectPixels(c, e);
  EXPECT_EQ(c.m_nColor, 223);
}

TEST(Canvas8Test, FramesOfOneRowAndOneColumn) {
  const auto tl = TopLeftCorner();
  {
    // One row: only the top corners are rounded; the middle takes both edges.
    CCanvas8 c(48, 16);
    c.DrawFrame(0, 0, 48, 16);
    Expected e(48, 16);
    e.Paint(0, 0, tl);
    e.Middle(16, 0, true, true, false, false);
    e.Paint(32, 0, {tl.first.Mirrored(), tl.second.Mirrored()});
    ExpectPixels(c, e);
  }
  {
    // One column: the left corners, and the middle takes both sides.
    CCanvas8 c(16, 48);
    c.DrawFrame(0, 0, 16, 48);
    Expected e(16, 48);
    e.Paint(0, 0, tl);
    e.Middle(0, 16, false, false, true, true);
    e.Paint(0, 32, {tl.first.Upside(), tl.second.Upside()});
    ExpectPixels(c, e);
  }
  {
    // A width of 24 rounds up to two columns; 8 to one.
    CCanvas8 c(40, 16);
    c.DrawFrame(0, 0, 24, 16);
    EXPECT_EQ(At(c, 31, 8), 223);
    EXPECT_EQ(At(c, 32, 8), 0);
  }
}

TEST(Canvas8Test, FrameTooLowOrTooNarrowDrawsNothing) {
  CCanvas8 c(64, 64);
  c.m_nColor = 5;
  c.DrawFrame(0, 0, 64, 15);
  c.DrawFrame(0, 0, 0, 64);
  c.DrawFrame(0, 0, -8, 64);
  EXPECT_EQ(Picture(c), Picture(CCanvas8(64, 64)));
  EXPECT_EQ(c.m_nColor, 223);
}

TEST(Canvas8Test, FrameWithLeftPointerInTheMiddle) {
  CCanvas8 c(64, 32);
  c.DrawFrameLeft(0, 0, 64, 32, -1);
  const auto tl = TopLeftCorner();
  Expected e(64, 32);
  e.Paint(16, 0, tl);
  e.Middle(32, 0, true, false, false, false);
  e.Paint(48, 0, {tl.first.Mirrored(), tl.second.Mirrored()});
  e.Paint(16, 16, {tl.first.Upside(), tl.second.Upside()});
  e.Middle(32, 16, false, true, false, false);
  e.Paint(48, 16, {tl.first.Mirrored().Upside(), tl.second.Mirrored().Upside()});
  e.Paint(0, 8, LeftPointer());  // 32 / 2 + 0 - 8
  ExpectPixels(c, e);
  EXPECT_EQ(c.m_nColor, 223);
}

TEST(Canvas8Test, FrameWithRightPointerGivenItsHeight) {
  CCanvas8 c(64, 32);
  c.DrawFrameRight(0, 0, 64, 32, 3);
  const auto tl = TopLeftCorner();
  Expected e(64, 32);
  e.Paint(0, 0, tl);
  e.Middle(16, 0, true, false, false, false);
  e.Paint(32, 0, {tl.first.Mirrored(), tl.second.Mirrored()});
  e.Paint(0, 16, {tl.first.Upside(), tl.second.Upside()});
  e.Middle(16, 16, false, true, false, false);
  e.Paint(32, 16, {tl.first.Mirrored().Upside(), tl.second.Mirrored().Upside()});
  const auto left = LeftPointer();
  e.Paint(32, 3, {left.first.Mirrored(), left.second.Mirrored()});  // (max(0 + 64 - 16, 0) - 16, 3)
  ExpectPixels(c, e);
}

TEST(Canvas8Test, FrameWithDownPointer) {
  CCanvas8 c(48, 48);
  c.DrawFrameDown(0, 0, 48, 48, -1);
  const auto tl = TopLeftCorner();
  Expected e(48, 48);
  e.Paint(0, 0, tl);
  e.Middle(16, 0, true, false, false, false);
  e.Paint(32, 0, {tl.first.Mirrored(), tl.second.Mirrored()});
  e.Paint(0, 16, {tl.first.Upside(), tl.second.Upside()});
  e.Middle(16, 16, false, true, false, false);
  e.Paint(32, 16, {tl.first.Mirrored().Upside(), tl.second.Mirrored().Upside()});
  e.Paint(16, 16, DownPointer());  // (48 / 2 + 0 - 8, max(0 + 48 - 16, 0) - 16)
  ExpectPixels(c, e);
}

// ---- text ----

TEST(Canvas8Test, GlyphRowsAreTheFontsAndDrawnEmboldened) {
  CCanvas8 c(40, 16);
  ASSERT_TRUE(CanvasFontAvailable());
  u8 rows[32];
  ASSERT_TRUE(RenderGlyph('A', rows));
  const FontGlyph a = FontGlyphAt("A", 1);
  ASSERT_EQ(a.width, 8);
  for (int r = 0; r < 16; ++r) EXPECT_EQ(rows[r], a.rows[r]) << r;
  const char* ga = "가";
  ASSERT_TRUE(RenderGlyph(static_cast<u16>(static_cast<u8>(ga[0]) * 256 + static_cast<u8>(ga[1])), rows));
  const FontGlyph g = FontGlyphAt(ga, 2);
  ASSERT_EQ(g.width, 16);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(rows[i], g.rows[i]) << i;

  u8 bold[16] = {0x81, 0x41};  // the top bit shifted out is dropped
  EmboldenGlyph(bold, 1);
  EXPECT_EQ(bold[0], 0x83);
  EXPECT_EQ(bold[1], 0xC3);
  u8 wide[32] = {0x80, 0x81};  // one 16-bit row: the second byte's top bit moves into the first
  EmboldenGlyph(wide, 2);
  EXPECT_EQ(wide[0], 0x81);
  EXPECT_EQ(wide[1], 0x83);

  c.m_nColor = 7;
  c.DrawText(0, 0, "A가");
  Expected e(40, 16);
  PaintBoldGlyph(e, 0, 0, "A", 1, 7);
  PaintBoldGlyph(e, 8, 0, ga, 2, 7);
  ExpectPixels(c, e);
}

// The text drawn, against the glyphs placed by hand.
struct TextCase {
  const char* name;
  s16 x, y;
  const char* text;
  std::vector<std::pair<int, int>> glyphs;  // where each of the text's characters stands
  std::vector<const char*> chars;
};

TEST(Canvas8Test, TextTabsLineFeedsAndReturns) {
  const TextCase cases[] = {
      {"tab just before a multiple of 64", 63, 0, "\tA", {{64, 0}}, {"A"}},
      {"tab on a multiple of 64", 64, 0, "\tA", {{128, 0}}, {"A"}},
      {"tab just after one", 65, 0, "\tA", {{128, 0}}, {"A"}},
      {"line feed back to the text's start", 10, 0, "AB\nC", {{10, 0}, {18, 0}, {10, 16}}, {"A", "B", "C"}},
      {"return over the line", 10, 0, "AB\rC", {{10, 0}, {18, 0}, {10, 0}}, {"A", "B", "C"}},
      {"double byte then single", 0, 0, "가A", {{0, 0}, {16, 0}}, {"가", "A"}},
      {"a lone lead byte at the end draws nothing", 0, 0, "A\xB0", {{0, 0}}, {"A"}},
  };
  for (const TextCase& t : cases) {
    CCanvas8 c(200, 32);
    c.m_nColor = 3;
    c.DrawText(t.x, t.y, t.text);
    Expected e(200, 32);
    for (std::size_t i = 0; i < t.chars.size(); ++i)
      PaintBoldGlyph(e, t.glyphs[i].first, t.glyphs[i].second, t.chars[i], static_cast<int>(std::strlen(t.chars[i])), 3);
    SCOPED_TRACE(t.name);
    ExpectPixels(c, e);
  }
}

TEST(Canvas8Test, LoneLeadByteDoesNotCarryIntoTheNextText) {
  CCanvas8 c(32, 32);
  c.m_nColor = 3;
  c.DrawText(0, 0, "\xB0");
  c.DrawText(0, 16, "\xA1" "A");
  Expected e(32, 32);
  // 0xA1 is a lead byte of its own now, and takes the A as its second byte.
  const char pair[2] = {'\xA1', 'A'};
  PaintBoldGlyph(e, 0, 16, pair, 2, 3);
  ExpectPixels(c, e);
}

TEST(Canvas8Test, OutlinedTextIsTheEightNeighboursThenTheText) {
  CCanvas8 c(40, 20);
  c.m_nColor = 9;
  c.DrawOutlinedText(4, 2, "가b", 1, 2);
  EXPECT_EQ(c.m_nColor, 9);
  CCanvas8 e(40, 20);
  e.m_nColor = 2;
  const int around[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  for (const auto& d : around) e.DrawText(static_cast<s16>(4 + d[0]), static_cast<s16>(2 + d[1]), "가b");
  e.m_nColor = 1;
  e.DrawText(4, 2, "가b");
  EXPECT_EQ(Picture(c), Picture(e));
  EXPECT_NE(Picture(c).find('1'), std::string::npos);
  EXPECT_NE(Picture(c).find('2'), std::string::npos);
}

TEST(Canvas8Test, FailedGlyphSourceLeavesOtherDrawingAndIsTriedAfterTheLastCanvas) {
  ASSERT_EQ(CanvasFontReferences(), 0);
  FailNextCanvasFont(true);
  {
    CCanvas8 a(32, 16);
    EXPECT_FALSE(CanvasFontAvailable());
    EXPECT_EQ(CanvasFontReferences(), 1);
    a.m_nColor = 1;
    a.DrawText(0, 0, "AB");
    a.DrawGlyph(16, 0, 'C');
    EXPECT_EQ(Picture(a), Picture(CCanvas8(32, 16)));
    a.DrawRect(0, 0, 4, 4, 1);
    a.DrawFrame(16, 0, 16, 16);
    EXPECT_EQ(At(a, 3, 3), 1);
    EXPECT_EQ(At(a, 24, 0), 223);
    // While a canvas lives the source is not tried again.
    CCanvas8 b(16, 16);
    EXPECT_EQ(CanvasFontReferences(), 2);
    EXPECT_FALSE(CanvasFontAvailable());
  }
  EXPECT_EQ(CanvasFontReferences(), 0);
  CCanvas8 c(16, 16);
  EXPECT_TRUE(CanvasFontAvailable());
  c.m_nColor = 1;
  c.DrawText(0, 0, "A");
  EXPECT_NE(Picture(c).find('1'), std::string::npos);
}

}  // namespace
