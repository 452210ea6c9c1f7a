// Device-independent bitmaps and device contexts: drawing images, drawing onto them, images
// made from a palette.
#include <gtest/gtest.h>

#include <vector>

#include "dib_bmp.h"
#include "framework/pictures/DIB.h"
#include "framework/pictures/Sprite.h"
#include "platform/gdi/Dc.h"
#include "platform/Platform.h"

namespace {

// Starts the headless platform before each test body and shuts it down afterwards. Images and
// palettes are locals of the test bodies, so they are destroyed before TearDown runs.
class DibDrawTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(PlatformInit(BackendKind::Headless)); }
  void TearDown() override { PlatformShutdown(); }
};

// Gives a table colour as PixelOf reads it from a 24-bit image, blue highest. Index 77 is blue 77,
// green 178, red 231.
DWORD Value24Of(int index) {
  const RGBQUAD c = TableColour(index);
  return (static_cast<DWORD>(c.rgbBlue) << 16) | (static_cast<DWORD>(c.rgbGreen) << 8) | c.rgbRed;
}

TEST_F(DibDrawTest, DrawsOneToOneWhereAsked) {
  CDIB source;
  BmpFile f;
  f.width = 3;
  f.height = 2;
  const Bytes b = f.Build();
  ASSERT_TRUE(source.LoadFromMemory(b.data(), static_cast<DWORD>(b.size())));
  CDIB target;
  ASSERT_TRUE(MakeImage(&target, 8, 6, 24, 0x010203));
  CDC* dc = target.GetMemoryDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(target.GetMemoryDC(nullptr), dc);  // one device context for the image's life
  source.Draw(dc, 4, 3);

  // A top-down copy draws the same way up.
  CDIB topDown;
  ASSERT_TRUE(topDown.CreateLike(source.GetHeader(), 3, -2, 0));
  source.Blit(&topDown, 0, 0, 3, 2, 0, 0, CDIB::kNoKey);
  topDown.Draw(dc, 0, 0);
  // The tests that draw through a device context make this call before they read the image with
  // PixelOf.
  target.GetBitsFromBitmap();

  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      DWORD expected = 0x010203;
      // The two drawn areas, columns 4..6 of rows 3..4 and columns 0..2 of rows 0..1, do not
      // overlap, so the order of these checks does not matter. Everything else must keep the
      // background.
      if (x >= 4 && x < 7 && y >= 3 && y < 5) expected = Value24Of((x - 4) + 10 * (y - 3));
      if (x < 3 && y < 2) expected = Value24Of(x + 10 * y);
      EXPECT_EQ(PixelOf(target, x, y), expected) << x << "," << y;
    }
  }
  target.ReleaseMemoryDC();
  // Releasing the context is not final: the next request has to supply one again.
  EXPECT_NE(target.GetMemoryDC(nullptr), nullptr);
}

TEST_F(DibDrawTest, DrawingOntoAnEightBitImageTakesItsColours) {
  CDIB image;
  ASSERT_TRUE(MakeImage(&image, 6, 4, 8, 1));
  CDC* dc = image.GetMemoryDC(nullptr);
  ASSERT_NE(dc, nullptr);
  const RGBQUAD c = TableColour(77);
  // The fill is given as a colour and must come back as index 77. Blue equals the index in the
  // test table, so no other entry matches exactly. The rectangle covers columns 1..2 and rows
  // 0..2.
  dc->FillSolidRect(1, 0, 2, 3, RGB(c.rgbRed, c.rgbGreen, c.rgbBlue));
  image.GetBitsFromBitmap();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(PixelOf(image, x, y), (x >= 1 && x < 3 && y < 3) ? 77u : 1u) << x << "," << y;
}

TEST_F(DibDrawTest, PhasedSpriteDrawsItsCurrentCell) {
  BmpFile f;
  f.width = 4;
  f.height = 2;
  // Two cells of 2 x 2 side by side: the left holds indexes 3 and 4 by row, the right 5 and 6, so
  // the pixels tell which cell was drawn.
  f.pixel = [](int x, int y) { return static_cast<DWORD>(x < 2 ? 3 + y : 5 + y); };
  const Bytes b = f.Build();
  CPhasedSprite sheet;
  sheet.m_nColorKey = CDIB::kNoKey;
  ASSERT_TRUE(sheet.LoadFromMemory(b.data(), static_cast<DWORD>(b.size())));
  ASSERT_TRUE(sheet.SetColumnCount(2));
  ASSERT_EQ(sheet.SetPhase(1), 1);
  CDIB target;
  ASSERT_TRUE(MakeImage(&target, 4, 2, 24, 0));
  CDC* dc = target.GetMemoryDC(nullptr);
  ASSERT_NE(dc, nullptr);
  sheet.Draw(dc, 0, 0);
  target.GetBitsFromBitmap();
  EXPECT_EQ(PixelOf(target, 0, 0), Value24Of(5));
  EXPECT_EQ(PixelOf(target, 1, 1), Value24Of(6));
  // Column 2 lies past the cell's width; a draw of the whole sheet would have coloured it.
  EXPECT_EQ(PixelOf(target, 2, 0), 0u);
}

TEST_F(DibDrawTest, ImagesFromAPalette) {
  // Room for a LOGPALETTE with 256 entries: two WORDs of header, then two WORDs for each four-byte
  // entry.
  std::vector<WORD> record(2 + 2 * 256);
  auto* log = reinterpret_cast<LOGPALETTE*>(record.data());
  log->palVersion = 0x300;
  log->palNumEntries = 256;
  auto* entries = reinterpret_cast<PALETTEENTRY*>(record.data() + 2);
  // Red rises while blue falls, so a swap of the two shows. PALETTEENTRY starts with red and
  // RGBQUAD with blue; entry 10 must read red 10, blue 245.
  for (int i = 0; i < 256; ++i) entries[i] = PALETTEENTRY{static_cast<BYTE>(i), 9, static_cast<BYTE>(255 - i), 0};
  CPalette palette;
  ASSERT_TRUE(palette.CreatePalette(log));

  CDIB image;
  ASSERT_TRUE(image.CreateWithPalette(&palette, 5, -3, 42));
  EXPECT_TRUE(image.IsTopDown());
  EXPECT_EQ(image.GetColorCount(), 256);
  EXPECT_EQ(image.GetColorTable()[10].rgbRed, 10);
  EXPECT_EQ(image.GetColorTable()[10].rgbBlue, 245);
  EXPECT_EQ(image.GetColorTable()[10].rgbGreen, 9);
  EXPECT_EQ(image.GetColorTable()[10].rgbReserved, 0);
  EXPECT_EQ(PixelOf(image, 4, 2), 42u);
  // Five one-byte pixels are padded to the next multiple of four.
  EXPECT_EQ(image.GetStride(), 8);

  CDIB header;
  ASSERT_TRUE(MakeImage(&header, 2, 2, 8));
  ASSERT_TRUE(header.MakeHeaderFromPalette(7, 7, &palette));
  EXPECT_TRUE(header.IsEmpty());  // a header alone: the old pixels are gone
  EXPECT_EQ(header.GetWidth(), 7);
  EXPECT_EQ(header.GetPixelAddress(0, 0), nullptr);
  EXPECT_FALSE(image.CreateWithPalette(nullptr, 5, 3, 0));
  // The refused call with a null palette must leave the earlier pixels in place.
  EXPECT_EQ(PixelOf(image, 4, 2), 42u);
}

}  // namespace
