// The fade palette: colour tables taken from images, fade levels, the palette file record.
#include <gtest/gtest.h>

#include <vector>

#include "dib_bmp.h"
#include "framework/pictures/FadePalette.h"
#include "platform/Platform.h"

namespace {

// Checks how CFadePalette takes colours from an image or a file record, scales them for a fade and
// puts them back. The palette keeps a saved set of full colours beside the ones it shows;
// ApplyLevel shows scaled colours and Restore returns to the full ones. With no device context the
// change is read from the palette itself, and with one from the colour table of the image's DIB
// section. This fixture starts the headless platform before each of its tests and shuts it down
// afterwards, while the arithmetic test runs without it.
class FadeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(PlatformInit(BackendKind::Headless)); }
  void TearDown() override { PlatformShutdown(); }
};

// Flags are left out because they vary with an entry's place in the palette; the tests compare
// them separately.
bool SameColour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// The two structures order their channels differently, blue first against red first, so the fields
// are matched by name.
PALETTEENTRY Colour(int i) {
  const RGBQUAD c = TableColour(i);
  return PALETTEENTRY{c.rgbRed, c.rgbGreen, c.rgbBlue, 0};
}

std::vector<PALETTEENTRY> Entries(const CPalette& palette) {
  std::vector<PALETTEENTRY> e(256);
  // The vector shrinks to the number of entries returned, so a palette that is too small fails the
  // size check instead of passing with zeros.
  e.resize(palette.GetPaletteEntries(0, 256, e.data()));
  return e;
}

// Lays out a record as two low-byte-first words, version and count, then four bytes an entry. The
// shift is added to the red values to tell records apart; it wraps in a byte, so with a shift of 1
// entry 255 has red 0.
Bytes Record(WORD version, WORD count, int shift = 0) {
  Bytes b{static_cast<BYTE>(version), static_cast<BYTE>(version >> 8), static_cast<BYTE>(count),
          static_cast<BYTE>(count >> 8)};
  for (int i = 0; i < count; ++i) b.insert(b.end(), {static_cast<BYTE>(i + shift), 2, 3, 0});
  return b;
}

TEST(FadeArithmetic, FirstMiddleAndLastSteps) {
  const PALETTEENTRY white{255, 255, 255, PC_RESERVED};
  const PALETTEENTRY mixed{201, 100, 3, 0};
  struct {
    int level, steps;
    PALETTEENTRY from, expected;
  } cases[] = {
      {0, 32, white, {0, 0, 0, PC_RESERVED}},       // the fade in starts black
      {1, 32, white, {7, 7, 7, PC_RESERVED}},       // 255 x 1 / 32, truncated
      {16, 32, white, {127, 127, 127, PC_RESERVED}},
      {31, 32, mixed, {194, 96, 2, 0}},
      {32, 32, mixed, mixed},                       // full colour at the last step
      {8, 16, mixed, {100, 50, 1, 0}},              // 32 steps halved on a deep screen: half way
      {1, 16, mixed, {12, 6, 0, 0}},
      {16, 16, white, white},
      {40, 32, mixed, mixed},                       // past the last step stays full
      {3, 0, mixed, mixed},                         // no steps: nothing to scale
  };
  for (const auto& c : cases) {
    // Each channel is multiplied by the level, divided by the steps and truncated: at 31 of 32,
    // 201 gives 6231 / 32 = 194.
    const PALETTEENTRY got = CFadePalette::ScaleEntry(c.from, c.level, c.steps);
    EXPECT_TRUE(SameColour(got, c.expected)) << c.level << "/" << c.steps << ": " << int(got.peRed) << ","
                                             << int(got.peGreen) << "," << int(got.peBlue);
    EXPECT_EQ(got.peFlags, c.from.peFlags);
  }
}

TEST_F(FadeTest, MadeFromAnImagesColourTable) {
  CDIB image;
  ASSERT_TRUE(MakeImage(&image, 4, 4, 8));
  CFadePalette palette;
  ASSERT_TRUE(palette.CreateFromDIB(&image));
  EXPECT_EQ(palette.GetEntryCount(), 256);
  const std::vector<PALETTEENTRY> e = Entries(palette);
  ASSERT_EQ(e.size(), 256u);
  for (int i = 0; i < 256; ++i) {
    EXPECT_TRUE(SameColour(e[i], Colour(i))) << i;
    EXPECT_TRUE(SameColour(palette.GetSavedEntries()[i], Colour(i))) << i;
    // Entries 10 to 246 carry the flag; the first ten and the last nine do not.
    const BYTE flags = (i >= 10 && i <= 246) ? PC_NOCOLLAPSE : 0;
    EXPECT_EQ(e[i].peFlags, flags) << i;
  }

  CDIB deep;
  // A 24-bit image has no colour table to take, so the palette stays empty.
  ASSERT_TRUE(MakeImage(&deep, 2, 2, 24));
  CFadePalette none;
  EXPECT_FALSE(none.CreateFromDIB(&deep));
  EXPECT_EQ(none.GetEntryCount(), 0);
  EXPECT_FALSE(none.CreateFromDIB(nullptr));

  CFadePalette copy;
  ASSERT_TRUE(copy.CopyFrom(&palette));
  EXPECT_EQ(copy.GetEntryCount(), 256);
  EXPECT_TRUE(SameColour(copy.GetSavedEntries()[77], Colour(77)));
}

TEST_F(FadeTest, FileRecord) {
  CFadePalette palette;
  Bytes full = Record(0x300, 256, 1);
  CMemFile in(full.data(), static_cast<UINT>(full.size()));
  ASSERT_TRUE(palette.Read(&in));
  EXPECT_EQ(palette.GetEntryCount(), 256);
  EXPECT_EQ(palette.GetSavedEntries()[5].peRed, 6);  // a whole palette becomes the saved colours

  CMemFile out;
  ASSERT_TRUE(palette.Write(&out));
  EXPECT_EQ(out.GetData(), full);

  // Reds here run from 100 to 115. Had this short record replaced the saved colours, entry 5 would
  // read 105 and not 6.
  const Bytes small = Record(0x300, 16, 100);
  CMemFile smallIn(small.data(), static_cast<UINT>(small.size()));
  ASSERT_TRUE(palette.Read(&smallIn));
  EXPECT_EQ(palette.GetEntryCount(), 16);
  EXPECT_EQ(palette.GetSavedEntries()[5].peRed, 6);  // sixteen entries leave them

  // In turn: a wrong version, a count of zero, and a record that ends after its version word.
  const Bytes refused[] = {Record(0x200, 16), Record(0x300, 0), Bytes{0x00, 0x03}};
  for (const Bytes& b : refused) {
    CMemFile f(b.data(), static_cast<UINT>(b.size()));
    EXPECT_FALSE(palette.Read(&f));
  }
  // One byte is missing from the 68 of a sixteen-entry record, so the header is good and only the
  // entries fall short.
  Bytes cut = Record(0x300, 16);
  cut.pop_back();
  CMemFile f(cut.data(), static_cast<UINT>(cut.size()));
  EXPECT_FALSE(palette.Read(&f));
  EXPECT_EQ(palette.GetEntryCount(), 16);  // the palette held stays
}

TEST_F(FadeTest, AnimationChangesOnlyTheMiddleEntries) {
  CDIB image;
  ASSERT_TRUE(MakeImage(&image, 4, 4, 8));
  CFadePalette palette;
  ASSERT_TRUE(palette.CreateFromDIB(&image));
  palette.PrepareAnimation();
  // Without a device context the scaled colours go into the palette, after PrepareAnimation has
  // been called.
  palette.ApplyLevel(nullptr, 1, 32);
  std::vector<PALETTEENTRY> e = Entries(palette);
  for (int i = 0; i < 256; ++i) {
    const bool animated = i >= 10 && i <= 245;
    const PALETTEENTRY expected = animated ? CFadePalette::ScaleEntry(Colour(i), 1, 32) : Colour(i);
    EXPECT_TRUE(SameColour(e[i], expected)) << i;
  }
  // Entry 246 has the no-collapse flag but lies just past the animated range, which ends at 245.
  EXPECT_TRUE(SameColour(e[246], Colour(246)));

  palette.Restore(nullptr);
  e = Entries(palette);
  for (int i = 10; i <= 245; ++i) {
    EXPECT_TRUE(SameColour(e[i], Colour(i))) << i;
    // Restore has to bring back the flags as well as the colours.
    EXPECT_EQ(e[i].peFlags, PC_NOCOLLAPSE) << i;
  }
}

TEST_F(FadeTest, LevelsGoIntoTheColourTableOfADibSection) {
  CDIB image;
  ASSERT_TRUE(MakeImage(&image, 4, 4, 8));
  CFadePalette palette;
  ASSERT_TRUE(palette.CreateFromDIB(&image));
  CDC* dc = image.GetMemoryDC(nullptr);
  ASSERT_NE(dc, nullptr);
  RGBQUAD table[256];
  // Starting from black matters: level 16 can come out right only if it is scaled from the saved
  // colours and not from the table just blackened.
  for (int level : {0, 16, 32}) {
    palette.ApplyLevel(dc, level, 32);
    ASSERT_EQ(GetDIBColorTable(dc->GetSafeHdc(), 0, 256, table), 256u);
    // Entries 0, 9, 246 and 255 are outside the range animated in the palette, yet a DIB section's
    // table is scaled for them too.
    for (int i : {0, 9, 10, 200, 246, 255}) {
      const PALETTEENTRY expected = CFadePalette::ScaleEntry(Colour(i), level, 32);
      EXPECT_EQ(table[i].rgbRed, expected.peRed) << level << " " << i;
      EXPECT_EQ(table[i].rgbGreen, expected.peGreen) << level << " " << i;
      EXPECT_EQ(table[i].rgbBlue, expected.peBlue) << level << " " << i;
    }
  }
  // The loop ended at full colour, so the table is blackened first to give Restore something to
  // undo.
  palette.ApplyLevel(dc, 0, 32);
  palette.Restore(dc);
  ASSERT_EQ(GetDIBColorTable(dc->GetSafeHdc(), 0, 256, table), 256u);
  EXPECT_EQ(table[200].rgbRed, Colour(200).peRed);
  EXPECT_EQ(table[5].rgbGreen, Colour(5).peGreen);
}

}  // namespace
