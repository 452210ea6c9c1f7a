// Blits between surfaces of 8 and 32 bits: colour keys, clipping at every edge, stretching,
// pictures in memory, colour tables.
#include <array>

#include "platform/draw_helpers.h"

namespace {

// Distinct colours: entry i is (i, 7i, 255 - i).
std::vector<RGBQUAD> DistinctTable() {
  std::vector<RGBQUAD> t(256);
  // RGBQUAD is laid out blue, green, red, so each initialiser runs backwards from the order given
  // above. Green wraps but red alone tells the entries apart: entry 200 has red 200, green 1400 &
  // 255 = 120 and blue 55.
  for (int i = 0; i < 256; ++i)
    t[i] = RGBQUAD{static_cast<BYTE>(255 - i), static_cast<BYTE>((7 * i) & 255), static_cast<BYTE>(i), 0};
  return t;
}

// The value a 32-bit pixel holds, with blue in the lowest byte. The COLORREF of the next function
// has red there, so the two forms cannot stand in for each other.
DWORD TableRgb(const std::vector<RGBQUAD>& t, DWORD i) { return Rgb32(t[i].rgbRed, t[i].rgbGreen, t[i].rgbBlue); }
COLORREF ColorRef(const std::vector<RGBQUAD>& t, DWORD i) { return RGB(t[i].rgbRed, t[i].rgbGreen, t[i].rgbBlue); }

TEST(DrawSurface, DibSectionsKeepTheirRowsAsDibsDoAndStartBlack) {
  for (const bool topDown : {false, true}) {
    SCOPED_TRACE(topDown);
    DibDc d(5, 3, 8, topDown, GreyTable());
    // Rows are padded to a multiple of four bytes, so 5 pixels of one byte take 8. The loop below
    // therefore checks the padding for zero as well.
    const int stride = 8;
    for (int i = 0; i < stride * 3; ++i) EXPECT_EQ(d.bits()[i], 0);
    EXPECT_EQ(SetPixel(d.dc(), 1, 0, RGB(7, 7, 7)), RGB(7, 7, 7));
    EXPECT_EQ(d.bits()[(topDown ? 0 : 2 * stride) + 1], 7);  // the top row: first in memory only when top-down
    // GetObject returns the bytes it stored, so the size passed picks the answer: the full
    // DIBSECTION here, just its leading BITMAP part further down.
    DIBSECTION ds;
    ASSERT_EQ(GetObject(d.bitmap(), sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBits, d.bits());
    EXPECT_EQ(ds.dsBm.bmWidthBytes, stride);
    EXPECT_EQ(ds.dsBmih.biHeight, topDown ? -3 : 3);
    BITMAP bm;
    ASSERT_EQ(GetObject(d.bitmap(), sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 8);
  }
}

TEST(DrawSurface, CompressedAndOddHeadersAreRefused) {
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = 4;
  bmi.bmiHeader.biHeight = 4;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 8;
  // Starts as a non-null value, so that finding null after the first refused call proves the call
  // cleared it.
  void* bits = reinterpret_cast<void*>(1);
  bmi.bmiHeader.biCompression = BI_RLE8;
  EXPECT_EQ(CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  // Each step repairs the field spoilt before it and spoils another, so that every refusal has a
  // single cause.
  bmi.bmiHeader.biCompression = BI_RGB;
  bmi.bmiHeader.biBitCount = 7;
  EXPECT_EQ(CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  bmi.bmiHeader.biBitCount = 8;
  bmi.bmiHeader.biWidth = 0;
  EXPECT_EQ(CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

// Every destination pixel against a model: copied where the blit rectangle, the clipping
// rectangle, the destination and the source all hold it and the source pixel is not the key.
struct BlitCase {
  const char* name;
  // Destination corner, the size shared by both sides, and source corner. Corners may be negative
  // and rectangles may overrun either surface.
  int dx, dy, w, h, sx, sy;
  bool clip;  // clipping rectangle (2, 2)-(7, 6) on the destination
};

// Offsets are chosen for a source of 8 × 6 and a destination of 10 × 8. In "every corner"
// destination pixel (0, 0) reads source (0 + 4 - 1, 0 + 3 - 2) = (3, 1), and the source runs out
// after destination column 4 and row 4.
constexpr BlitCase kBlitCases[] = {
    {"inside", 1, 1, 8, 6, 0, 0, false},
    {"off the left", -3, 1, 8, 6, 0, 0, false},
    {"off the top", 1, -2, 8, 6, 0, 0, false},
    {"off the right", 5, 1, 8, 6, 0, 0, false},
    {"off the bottom", 1, 4, 8, 6, 0, 0, false},
    {"source left", 1, 1, 8, 6, -2, 0, false},
    {"source top", 1, 1, 8, 6, 0, -3, false},
    {"source right", 1, 1, 8, 6, 3, 0, false},
    {"source bottom", 1, 1, 8, 6, 0, 2, false},
    {"clipped", 0, 0, 8, 6, 0, 0, true},
    {"every corner", -4, -3, 14, 12, -1, -2, false},
    {"clipped corner", 4, 3, 8, 6, 1, 1, true},
};

TEST(DrawBlit, DepthsKeysAndClippingAtEveryEdge) {
  const std::vector<RGBQUAD> table = DistinctTable();
  constexpr int kSw = 8, kSh = 6, kDw = 10, kDh = 8;
  constexpr DWORD kKey = 200, kMarker = 255;
  // Ordinary pixels get 1 to 48, and column 3 gets the key in every row. Neither 200 nor 255 can
  // turn up by accident, so a kept marker is never mistaken for a copied pixel.
  auto sourceIndex = [](int x, int y) -> DWORD { return x == 3 ? kKey : static_cast<DWORD>(1 + x + kSw * y); };
  for (const int srcBpp : {8, 32})
    for (const int dstBpp : {8, 32})
      for (const int keyKind : {0, 1, 2})  // none, a colour, an index
        for (const BlitCase& c : kBlitCases) {
          // A key given as an index refers to the source's colour table, which a 32-bit source
          // does not have.
          if (keyKind == 2 && srcBpp != 8) continue;
          SCOPED_TRACE(testing::Message() << c.name << " " << srcBpp << "->" << dstBpp << " key " << keyKind);
          // The source is bottom-up and the destination top-down, so a blit that mixed up the row
          // order would fail in every combination.
          DibDc src(kSw, kSh, srcBpp, false, table);
          DibDc dst(kDw, kDh, dstBpp, true, table);
          for (int y = 0; y < kSh; ++y)
            for (int x = 0; x < kSw; ++x)
              src.Set(x, y, srcBpp == 8 ? sourceIndex(x, y) : TableRgb(table, sourceIndex(x, y)));
          // Pixels the blit must leave alone are recognised by this marker, which no source pixel
          // holds.
          dst.Fill(dstBpp == 8 ? kMarker : TableRgb(table, kMarker));
          if (c.clip) IntersectClipRect(dst.dc(), 2, 2, 7, 6);
          if (keyKind == 0) {
            ASSERT_TRUE(BitBlt(dst.dc(), c.dx, c.dy, c.w, c.h, src.dc(), c.sx, c.sy, SRCCOPY));
          } else {
            // An index key names the table entry itself, a colour key that entry's COLORREF. Both
            // mean the same pixels here because the table has no two equal colours.
            const UINT key = keyKind == 2 ? PALETTEINDEX(kKey) : ColorRef(table, kKey);
            ASSERT_TRUE(TransparentBlt(dst.dc(), c.dx, c.dy, c.w, c.h, src.dc(), c.sx, c.sy, c.w, c.h, key));
          }
          for (int y = 0; y < kDh; ++y)
            for (int x = 0; x < kDw; ++x) {
              // Maps the destination pixel back to the source. For "source right" (dx 1, sx 3)
              // destination column 5 reads source column 7, the last one, while column 6 would
              // read 8 and so keeps the marker.
              const int sx = x - c.dx + c.sx, sy = y - c.dy + c.sy;
              DWORD want = kMarker;
              const bool inBlit = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h;
              const bool inClip = !c.clip || (x >= 2 && x < 7 && y >= 2 && y < 6);
              // Without a key, column 3 is copied like the others and shows index 200. With one,
              // its pixels keep the marker.
              if (inBlit && inClip && sx >= 0 && sx < kSw && sy >= 0 && sy < kSh &&
                  !(keyKind != 0 && sourceIndex(sx, sy) == kKey))
                want = sourceIndex(sx, sy);
              // One expected index serves all depths: both surfaces use the same table of distinct
              // colours, so going from 32 bits to 8 finds an exact match and gets the original
              // index back.
              ASSERT_EQ(dst.At(x, y), dstBpp == 8 ? want : TableRgb(table, want)) << "at " << x << ", " << y;
            }
        }
}

TEST(DrawBlit, IndexesStayBetweenEqualTablesAndTakeTheNearestColourOtherwise) {
  std::vector<RGBQUAD> table = GreyTable();
  table[20] = table[10];  // two entries of one colour
  // The table of "same" equals that of "a", so index 20 has to arrive as 20. Matching by colour
  // could have turned it into 10, which looks the same.
  DibDc a(4, 1, 8, false, table), same(4, 1, 8, false, table), grey(4, 1, 8, false, GreyTable()), deep(4, 1, 32, false);
  a.Set(0, 0, 20);
  a.Set(1, 0, 10);
  a.Set(2, 0, 99);
  BitBlt(same.dc(), 0, 0, 4, 1, a.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(same.At(0, 0), 20u);
  EXPECT_EQ(same.At(1, 0), 10u);
  // Entries 3 to 255 stay black too, so the expected 0 below also shows that the lowest index wins
  // among equal colours. Grey 99 is 9 away from 90 in each channel but 99 away from black.
  std::vector<RGBQUAD> coarse(256);  // black, white and a dark grey
  coarse[1] = RGBQUAD{255, 255, 255, 0};
  coarse[2] = RGBQUAD{90, 90, 90, 0};
  DibDc few(4, 1, 8, false, coarse);
  BitBlt(few.dc(), 0, 0, 4, 1, a.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(few.At(0, 0), 0u);  // grey 10 is nearest to black
  EXPECT_EQ(few.At(2, 0), 2u);  // grey 99 to the dark grey
  deep.Set(3, 0, Rgb32(200, 200, 200));
  BitBlt(grey.dc(), 0, 0, 4, 1, deep.dc(), 0, 0, SRCCOPY);  // 32 bits onto 8: the nearest index
  EXPECT_EQ(grey.At(3, 0), 200u);
}

TEST(DrawBlit, ABlitWithinOneSurfaceReadsThePixelsAsTheyWere) {
  DibDc d(6, 1, 32);
  for (int x = 0; x < 6; ++x) d.Set(x, 0, static_cast<DWORD>(x + 1));
  // Source and destination overlap by four pixels. A plain copy from left to right would read
  // pixels it had just written and spread the first value, 1, over the whole row.
  BitBlt(d.dc(), 1, 0, 5, 1, d.dc(), 0, 0, SRCCOPY);
  for (int x = 1; x < 6; ++x) EXPECT_EQ(d.At(x, 0), static_cast<DWORD>(x));
}

TEST(DrawBlit, StretchTakesTheNearestPixelAndMirrorsOnOppositeSigns) {
  DibDc src(4, 4, 32), dst(8, 8, 32);
  // The value spells out where a pixel came from: 32 is row 3, column 2.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) src.Set(x, y, static_cast<DWORD>(10 * y + x));
  ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 8, 8, src.dc(), 0, 0, 4, 4, SRCCOPY));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(dst.At(x, y), static_cast<DWORD>(10 * (y / 2) + x / 2));
  // Halving samples at the centre of each destination pixel: 0.5 × 2 = 1 and 1.5 × 2 = 3, so
  // source pixels (1, 1) and (3, 3) are taken, not (0, 0) and (2, 2).
  ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 2, 2, src.dc(), 0, 0, 4, 4, SRCCOPY));  // pixel centres
  EXPECT_EQ(dst.At(0, 0), 11u);
  EXPECT_EQ(dst.At(1, 1), 33u);
  // A negative destination width runs leftwards from x = 4 and covers columns 0 to 3. As the
  // source width is positive, the row comes out mirrored: 3, 2, 1, 0.
  ASSERT_TRUE(StretchBlt(dst.dc(), 4, 0, -4, 1, src.dc(), 0, 0, 4, 1, SRCCOPY));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.At(x, 0), static_cast<DWORD>(3 - x));
}

// A 4 × 4 picture of 8 bits in memory whose row i (from the top) holds index 10 + i.
struct MemoryPicture {
  // BITMAPINFO declares a single colour, so a byte buffer makes room for all 256. It starts
  // zeroed, which leaves the compression at BI_RGB and the colour count at 0, meaning the full
  // table.
  explicit MemoryPicture(bool topDown) : info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)) {
    bmi()->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi()->bmiHeader.biWidth = 4;
    bmi()->bmiHeader.biHeight = topDown ? -4 : 4;
    bmi()->bmiHeader.biPlanes = 1;
    bmi()->bmiHeader.biBitCount = 8;
    const std::vector<RGBQUAD> grey = GreyTable();
    std::memcpy(bmi()->bmiColors, grey.data(), 256 * sizeof(RGBQUAD));
    // Four pixels fill a row of 4 bytes without padding. In a bottom-up picture the top row, i =
    // 0, goes to offset 12, the last row in memory.
    for (int i = 0; i < 4; ++i) std::memset(bits.data() + 4 * (topDown ? i : 3 - i), 10 + i, 4);
  }
  BITMAPINFO* bmi() { return reinterpret_cast<BITMAPINFO*>(info.data()); }
  std::vector<BYTE> info;
  std::array<BYTE, 16> bits{};
};

TEST(DrawBlit, PicturesInMemoryCountTheirSourceRowsFromTheirOrigin) {
  for (const bool topDown : {false, true}) {
    SCOPED_TRACE(topDown);
    MemoryPicture pic(topDown);
    DibDc dst(4, 4, 8, true, GreyTable());
    dst.Fill(0);
    // Source rows 0 and 1: the bottom two of a bottom-up picture, the top two of a top-down one.
    EXPECT_EQ(StretchDIBits(dst.dc(), 0, 0, 4, 2, 0, 0, 4, 2, pic.bits.data(), pic.bmi(), DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(dst.At(0, 0), topDown ? 10u : 12u);
    EXPECT_EQ(dst.At(0, 1), topDown ? 11u : 13u);
    EXPECT_EQ(dst.At(0, 2), 0u);
    // The whole picture 1:1, as images draw themselves.
    StretchDIBits(dst.dc(), 0, 0, 4, 4, 0, 0, 4, 4, pic.bits.data(), pic.bmi(), DIB_RGB_COLORS, SRCCOPY);
    // Drawn whole, both orientations give the same upright picture.
    for (int y = 0; y < 4; ++y) EXPECT_EQ(dst.At(3, y), static_cast<DWORD>(10 + y));
  }
}

TEST(DrawBlit, SetDIBitsToDeviceDrawsOnlyTheScanLinesGiven) {
  MemoryPicture pic(false);
  DibDc dst(4, 4, 8, false, GreyTable());
  dst.Fill(0);
  // The buffer holds scan lines 1 and 2 (counted from the bottom): picture rows 2 and 1.
  EXPECT_EQ(SetDIBitsToDevice(dst.dc(), 0, 0, 4, 4, 0, 0, 1, 2, pic.bits.data() + 4, pic.bmi(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(dst.At(0, 0), 0u);
  EXPECT_EQ(dst.At(0, 1), 11u);
  EXPECT_EQ(dst.At(0, 2), 12u);
  EXPECT_EQ(dst.At(0, 3), 0u);
}

TEST(DrawBlit, TheColourTableOfASectionDecidesWhatItsBlitsShow) {
  DibDc pic(2, 1, 8, false, GreyTable()), screen(2, 1, 32);
  pic.Set(0, 0, 100);
  pic.Set(1, 0, 200);
  RGBQUAD dark[256];
  ASSERT_EQ(GetDIBColorTable(pic.dc(), 0, 256, dark), 256u);
  for (RGBQUAD& q : dark)
    q = RGBQUAD{static_cast<BYTE>(q.rgbBlue / 2), static_cast<BYTE>(q.rgbGreen / 2), static_cast<BYTE>(q.rgbRed / 2),
                0};
  EXPECT_EQ(SetDIBColorTable(pic.dc(), 0, 256, dark), 256u);  // a fade's step
  // The pixels still hold 100 and 200. Only the table has changed, and the blit looks colours up
  // in the table as it is now.
  BitBlt(screen.dc(), 0, 0, 2, 1, pic.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(screen.At(0, 0), Rgb32(50, 50, 50));
  EXPECT_EQ(screen.At(1, 0), Rgb32(100, 100, 100));
  // Entries 250 to 255 exist, so 6 of the 10 are written.
  EXPECT_EQ(SetDIBColorTable(pic.dc(), 250, 10, dark), 6u);  // cut at the table's end
  EXPECT_EQ(SetDIBColorTable(screen.dc(), 0, 1, dark), 0u);  // a section without a table
}

TEST(DrawBlit, GetAndSetDIBitsCopyThePixelsOfASectionBothWays) {
  DibDc pic(3, 2, 8, false, GreyTable());
  pic.Set(0, 0, 5);  // top left
  pic.Set(2, 1, 9);  // bottom right
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
  // With the bit count left at 0 and no buffer, GetDIBits describes the bitmap in the header. The
  // next call uses that header as the format wanted, so the order of the two matters.
  bmi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  EXPECT_EQ(GetDIBits(pic.dc(), pic.bitmap(), 0, 2, nullptr, bmi, DIB_RGB_COLORS), 2);  // the header only
  EXPECT_EQ(bmi->bmiHeader.biWidth, 3);
  EXPECT_EQ(bmi->bmiHeader.biBitCount, 8);
  std::array<BYTE, 8> bits{};  // two rows of 4 bytes, bottom row first
  ASSERT_EQ(GetDIBits(pic.dc(), pic.bitmap(), 0, 2, bits.data(), bmi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(bits[2], 9);
  EXPECT_EQ(bits[4], 5);
  EXPECT_EQ(bmi->bmiColors[9].rgbRed, 9);
  bits[1] = 77;  // bottom row, second pixel
  // Start 0 and count 1 name the bottom scan line alone, so 77 lands at (1, 1), counted from the
  // top.
  ASSERT_EQ(SetDIBits(pic.dc(), pic.bitmap(), 0, 1, bits.data(), bmi, DIB_RGB_COLORS), 1);
  EXPECT_EQ(pic.At(1, 1), 77u);
  EXPECT_EQ(pic.At(0, 0), 5u);  // the top row was not given
}

}  // namespace
