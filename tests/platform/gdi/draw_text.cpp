// Text through a device context: glyph pixels, background modes, alignment, DrawText's layout.
#include <cstring>
#include <set>
#include <utility>

#include "platform/draw_helpers.h"
#include "platform/gdi/Font.h"

namespace {

// Text is drawn onto small in-memory surfaces and the result is checked pixel by pixel. Ink
// collects the positions a surface shows in kInk, and Glyphs collects those the font reports for
// the same text at an expected origin. Comparing the two sets therefore catches misplaced, missing
// and stray pixels alike. A surface is filled with 0 before it is reused, since ink left from an
// earlier drawing would join the next set.
constexpr DWORD kInk = 0x00FFFFFF;
constexpr DWORD kPaper = 0x000000FF;
const char kMixed[] = "A\xB0\xA1";  // "A가" in code page 949

using Points = std::set<std::pair<int, int>>;

Points Ink(const DibDc& d, int w, int h) {
  Points p;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (d.At(x, y) == kInk) p.insert({x, y});
  return p;
}

Points Glyphs(int x, int y, const char* text) {
  Points p;
  // The clip reaches far past the surfaces used here, so a glyph pixel that falls off one stays in
  // the set and fails the comparison.
  FontForEachPixel(x, y, text, static_cast<int>(std::strlen(text)), RECT{-1000, -1000, 1000, 1000},
                   [&](int px, int py) {
                     p.insert({px, py});
                   });
  return p;
}

TEST(DrawText, TextOutDrawsTheFontsGlyphsOverItsBackgroundCells) {
  DibDc d(40, 24, 32);
  CDC* dc = CDC::FromHandle(d.dc());
  EXPECT_EQ(dc->GetTextExtent(kMixed), CSize(24, 16));
  dc->SetTextColor(RGB(255, 255, 255));
  // Blue is the high byte of a COLORREF but the low byte of a 32-bit pixel, so this reads back as
  // kPaper.
  dc->SetBkColor(RGB(0, 0, 255));
  ASSERT_TRUE(dc->TextOut(3, 2, kMixed));
  EXPECT_EQ(Ink(d, 40, 24), Glyphs(3, 2, kMixed));
  EXPECT_EQ(d.Count(kPaper) + d.Count(kInk), 24 * 16);  // opaque: the cells take the background
  // The cells span x 3..26 and y 2..17; this pixel and the next lie just outside.
  EXPECT_EQ(d.At(2, 2), 0u);
  EXPECT_EQ(d.At(27, 17), 0u);

  d.Fill(0);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextAlign(TA_RIGHT | TA_BOTTOM);
  dc->TextOut(30, 20, kMixed, 3);
  // The point is now the bottom right corner: 30 - 24 = 6, 20 - 16 = 4.
  EXPECT_EQ(Ink(d, 40, 24), Glyphs(6, 4, kMixed));
  EXPECT_EQ(d.Count(kPaper), 0);
  TEXTMETRIC tm;
  ASSERT_TRUE(dc->GetTextMetrics(&tm));
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmAveCharWidth, 8);
  EXPECT_EQ(tm.tmMaxCharWidth, 16);
}

TEST(DrawText, TextOnAnIndexedSurfaceTakesTheNearestEntry) {
  DibDc d(16, 16, 8, false, GreyTable());
  SetTextColor(d.dc(), RGB(200, 201, 202));
  SetBkMode(d.dc(), TRANSPARENT);
  TextOut(d.dc(), 0, 0, "\xB0\xA1", 2);
  // Grey 201 misses the three channels by 1, 0 and 1, closer than 200 or 202.
  EXPECT_GT(d.Count(201), 0);
  EXPECT_EQ(d.Count(201) + d.Count(0), 256);
}

TEST(DrawText, DrawTextAlignsMeasuresWrapsAndCutsLines) {
  DibDc d(64, 48, 32);
  CDC* dc = CDC::FromHandle(d.dc());
  dc->SetTextColor(RGB(255, 255, 255));
  dc->SetBkMode(TRANSPARENT);
  CRect box(0, 0, 64, 48);
  // A vertically centred line returns its bottom offset: (48 - 16) / 2 above it plus its height.
  EXPECT_EQ(dc->DrawText("AB", -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER), 16 + 16);
  EXPECT_EQ(Ink(d, 64, 48), Glyphs(24, 16, "AB"));

  CRect measure(0, 0, 40, 0);
  EXPECT_EQ(dc->DrawText("aaaa bbbb", -1, &measure, DT_WORDBREAK | DT_CALCRECT), 32);
  // The space at the break adds no width: 4 * 8 = 32.
  EXPECT_EQ(measure, CRect(0, 0, 32, 32));
  CRect korean(0, 0, 40, 0);  // breaks between double-byte characters
  dc->DrawText("\xB0\xA1\xB0\xA1\xB0\xA1", -1, &korean, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(korean, CRect(0, 0, 32, 32));
  CRect spaced(0, 0, 40, 0);  // a space is the better place
  dc->DrawText("\xB0\xA1 \xB0\xA1\xB0\xA1", -1, &spaced, DT_WORDBREAK | DT_CALCRECT);
  // Breaking after the second character would give a first line of 16 + 8 + 16 = 40.
  EXPECT_EQ(spaced, CRect(0, 0, 32, 32));
  CRect lines(0, 0, 100, 0);
  dc->DrawText("one\ntwo\r\nthree", -1, &lines, DT_CALCRECT);
  EXPECT_EQ(lines, CRect(0, 0, 40, 48));

  d.Fill(0);
  dc->DrawText("a&Bc&&", -1, &box, DT_LEFT);  // B underlined, the doubled mark drawn once
  Points want = Glyphs(0, 0, "aBc&");
  // B fills columns 8..15; its underline is the cell's last row.
  for (int x = 8; x < 16; ++x) want.insert({x, 15});
  EXPECT_EQ(Ink(d, 64, 48), want);

  d.Fill(0);
  CRect narrow(0, 0, 48, 16);
  dc->DrawText("abcdefghij", -1, &narrow, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  // Six cells fit in 48 pixels, and the dots take three.
  EXPECT_EQ(Ink(d, 64, 48), Glyphs(0, 0, "abc..."));
  d.Fill(0);
  dc->DrawText("abcdefghij", -1, &narrow, DT_SINGLELINE);  // cut at the rectangle
  Points cut;
  for (const auto& p : Glyphs(0, 0, "abcdefghij"))
    if (p.first < 48) cut.insert(p);
  EXPECT_EQ(Ink(d, 64, 48), cut);
}

}  // namespace
