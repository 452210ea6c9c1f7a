// Sprites: colour keys, hit tests on pixels, phased sheets of cells.
#include <gtest/gtest.h>

#include "dib_bmp.h"
#include "framework/pictures/Sprite.h"

namespace {

bool Load(CDIB* image, const BmpFile& f) {
  const Bytes b = f.Build();
  return image->LoadFromMemory(b.data(), static_cast<DWORD>(b.size())) != FALSE;
}

// A 4 x 3 picture, index 0 around a block of 5 and one pixel of 6.
BmpFile Figure() {
  BmpFile f;
  f.width = 4;
  f.height = 3;
  f.pixel = [](int x, int y) -> DWORD {
    if (x == 3 && y == 2) return 6;
    return (x >= 1 && x <= 2 && y >= 1) ? 5 : 0;
  };
  return f;
}

TEST(Sprite, KeyComesFromTheTopLeftPixelAndStays) {
  CSprite sprite;
  EXPECT_EQ(sprite.m_nColorKey, CSprite::kKeyUnknown);
  ASSERT_TRUE(Load(&sprite, Figure()));
  EXPECT_EQ(sprite.m_nColorKey, 0);

  BmpFile other = Figure();
  other.pixel = [](int, int) { return 9u; };
  ASSERT_TRUE(Load(&sprite, other));
  EXPECT_EQ(sprite.m_nColorKey, 0);  // settled once
}

TEST(Sprite, BlitLeavesKeyedPixelsOut) {
  CSprite sprite;
  ASSERT_TRUE(Load(&sprite, Figure()));
  CDIB dest;
  ASSERT_TRUE(MakeImage(&dest, 6, 4, 8, 200));
  sprite.Blit(&dest, 1, 1, 4, 3, 0, 0, CDIB::kNoKey);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      DWORD expected = 200;
      if (x >= 1 && x < 5 && y >= 1) {
        DWORD v = 0;
        ASSERT_TRUE(sprite.GetPixelValue(x - 1, y - 1, &v));
        if (v != 0) expected = v;
      }
      EXPECT_EQ(PixelOf(dest, x, y), expected) << x << "," << y;
    }
  }
  // A key given by the caller wins over the sprite's.
  ASSERT_TRUE(MakeImage(&dest, 6, 4, 8, 200));
  sprite.Blit(&dest, 0, 0, 4, 3, 0, 0, 5);
  EXPECT_EQ(PixelOf(dest, 0, 0), 0u);
  EXPECT_EQ(PixelOf(dest, 1, 1), 200u);
}

TEST(Sprite, WithoutKeyEveryPixelIsCopiedAndHit) {
  CSprite sprite;
  sprite.m_nColorKey = CDIB::kNoKey;
  ASSERT_TRUE(Load(&sprite, Figure()));
  EXPECT_EQ(sprite.m_nColorKey, CDIB::kNoKey);
  CDIB dest;
  ASSERT_TRUE(MakeImage(&dest, 4, 3, 8, 200));
  sprite.Blit(&dest, 0, 0, 4, 3, 0, 0, CDIB::kNoKey);
  EXPECT_EQ(PixelOf(dest, 0, 0), 0u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(sprite.HitTest(x, y));
}

TEST(Sprite, HitTestLooksAtThePixel) {
  CSprite sprite;
  ASSERT_TRUE(Load(&sprite, Figure()));
  const struct {
    int x, y;
    bool hit;
  } cases[] = {{0, 0, false}, {1, 1, true}, {2, 2, true}, {3, 2, true}, {3, 1, false},
               {-1, 1, false}, {4, 1, false}, {1, 3, false}, {1, -1, false}};
  for (const auto& c : cases) EXPECT_EQ(sprite.HitTest(c.x, c.y) != FALSE, c.hit) << c.x << "," << c.y;
  sprite.m_bPixelHitTest = FALSE;
  EXPECT_TRUE(sprite.HitTest(0, 0));
  EXPECT_FALSE(sprite.HitTest(4, 0));
}

TEST(Sprite, KeysOfDeeperSprites) {
  BmpFile f;
  f.width = 2;
  f.height = 1;
  f.colours = 0;
  f.bits = 24;
  f.pixel = [](int x, int) { return x == 0 ? 0x0000FFu : 0xFF0000u; };
  CSprite sprite24;
  ASSERT_TRUE(Load(&sprite24, f));
  EXPECT_EQ(sprite24.m_nColorKey, 0x0000FF);  // red in the third byte: the low byte of the value
  EXPECT_FALSE(sprite24.HitTest(0, 0));
  EXPECT_TRUE(sprite24.HitTest(1, 0));

  f.bits = 16;
  f.pixel = [](int x, int) { return x == 0 ? 0x7C1Fu : 0x03E0u; };
  CSprite sprite16;
  ASSERT_TRUE(Load(&sprite16, f));
  EXPECT_EQ(sprite16.m_nColorKey, 0x7C1F);
  CDIB dest;
  ASSERT_TRUE(MakeImage(&dest, 2, 1, 24, 0x111111));
  sprite16.Blit(&dest, 0, 0, 2, 1, 0, 0, CDIB::kNoKey);
  EXPECT_EQ(PixelOf(dest, 0, 0), 0x111111u);
  EXPECT_EQ(PixelOf(dest, 1, 0), 0x00F800u);  // green only

  f.bits = 4;
  f.colours = 16;
  f.pixel = [](int x, int) { return x == 0 ? 3u : 12u; };
  CSprite sprite4;
  ASSERT_TRUE(Load(&sprite4, f));
  EXPECT_EQ(sprite4.m_nColorKey, 3);
  EXPECT_FALSE(sprite4.HitTest(0, 0));
  EXPECT_TRUE(sprite4.HitTest(1, 0));
}

// A 64 x 96 sheet of 3 rows and 2 columns; every pixel tells its cell: 10 x row + column + 1,
// except the cells' top-left pixels, which are 0.
BmpFile Sheet() {
  BmpFile f;
  f.width = 64;
  f.height = 96;
  f.pixel = [](int x, int y) -> DWORD {
    if (x % 32 == 0 && y % 32 == 0) return 0;
    return static_cast<DWORD>(10 * (y / 32) + x / 32 + 1);
  };
  return f;
}

TEST(PhasedSprite, CellsAndPhases) {
  CPhasedSprite sheet;
  ASSERT_TRUE(Load(&sheet, Sheet()));
  EXPECT_EQ(sheet.GetPhaseCount(), 1);
  EXPECT_EQ(sheet.GetWidth(), 64);
  ASSERT_TRUE(sheet.SetRowCount(3));
  ASSERT_TRUE(sheet.SetColumnCount(2));
  EXPECT_EQ(sheet.GetWidth(), 32);
  EXPECT_EQ(sheet.GetHeight(), 32);
  EXPECT_EQ(sheet.GetPhaseCount(), 6);
  RECT r;
  sheet.GetRect(&r);
  EXPECT_EQ(r.right, 32);
  EXPECT_EQ(r.bottom, 32);

  EXPECT_EQ(sheet.SetPhase(5), 5);
  EXPECT_EQ(sheet.GetRow(), 2);
  EXPECT_EQ(sheet.GetColumn(), 1);
  EXPECT_EQ(PixelOf(sheet, 5, 5), 22u);  // coordinates inside the current cell
  EXPECT_EQ(sheet.SetPhase(-1), 0);
  EXPECT_EQ(sheet.GetPhase(), 0);
  EXPECT_EQ(sheet.SetPhase(-1), 1);
  EXPECT_EQ(sheet.SetPhase(3), 3);
  EXPECT_EQ(sheet.SetPhase(6), -1);  // row 3 does not exist
  EXPECT_EQ(sheet.GetPhase(), 3);

  // Counts that leave no pixel to a cell change nothing.
  EXPECT_FALSE(sheet.SetRowCount(0));
  EXPECT_FALSE(sheet.SetRowCount(97));
  EXPECT_FALSE(sheet.SetColumnCount(65));
  EXPECT_EQ(sheet.GetRowCount(), 3);
  EXPECT_EQ(sheet.GetHeight(), 32);
  EXPECT_FALSE(sheet.SetRow(3));
  EXPECT_FALSE(sheet.SetColumn(-1));
  EXPECT_TRUE(sheet.SetRowCount(96));  // one-pixel rows
  EXPECT_EQ(sheet.GetHeight(), 1);
}

TEST(PhasedSprite, HitTestAndBlitUseTheCurrentCell) {
  CPhasedSprite sheet;
  ASSERT_TRUE(Load(&sheet, Sheet()));
  ASSERT_TRUE(sheet.SetRowCount(3));
  ASSERT_TRUE(sheet.SetColumnCount(2));
  EXPECT_EQ(sheet.m_nColorKey, 0);
  ASSERT_EQ(sheet.SetPhase(4), 4);  // row 2, column 0
  EXPECT_FALSE(sheet.HitTest(0, 0));
  EXPECT_TRUE(sheet.HitTest(31, 31));
  EXPECT_FALSE(sheet.HitTest(32, 0));  // the next cell is outside

  CDIB dest;
  ASSERT_TRUE(MakeImage(&dest, 40, 40, 8, 99));
  sheet.Blit(&dest, 4, 4, 64, 64, 0, 0, CDIB::kNoKey);  // clipped to the cell
  EXPECT_EQ(PixelOf(dest, 4, 4), 99u);   // the cell's keyed corner
  EXPECT_EQ(PixelOf(dest, 5, 4), 21u);
  EXPECT_EQ(PixelOf(dest, 35, 35), 21u);
  EXPECT_EQ(PixelOf(dest, 36, 36), 99u);
}

TEST(PhasedSprite, CopiesOfCellsAndSheets) {
  CPhasedSprite sheet;
  ASSERT_TRUE(Load(&sheet, Sheet()));
  ASSERT_TRUE(sheet.SetRowCount(3));
  ASSERT_TRUE(sheet.SetColumnCount(2));
  ASSERT_EQ(sheet.SetPhase(3), 3);

  CDIB cell;  // a plain image takes the current cell, keyed pixels 0
  ASSERT_TRUE(cell.CopyFrom(&sheet));
  EXPECT_EQ(cell.GetWidth(), 32);
  EXPECT_EQ(cell.GetHeight(), 32);
  EXPECT_EQ(PixelOf(cell, 0, 0), 0u);
  EXPECT_EQ(PixelOf(cell, 31, 31), 12u);

  CSprite sprite;  // so does a sprite, which takes the key too
  sprite.m_nColorKey = 44;
  ASSERT_TRUE(sprite.CopyFrom(&sheet));
  EXPECT_EQ(sprite.GetWidth(), 32);
  EXPECT_EQ(sprite.m_nColorKey, 0);

  CPhasedSprite copy;  // a phased sprite copies the whole sheet and its phase
  ASSERT_TRUE(copy.CopyFrom(&sheet));
  EXPECT_EQ(copy.GetPhaseCount(), 6);
  EXPECT_EQ(copy.GetPhase(), 3);
  EXPECT_EQ(PixelOf(copy, 1, 1), 12u);
  EXPECT_NE(copy.GetBits(), sheet.GetBits());
}

TEST(PhasedSprite, ReloadingKeepsTheCountsAndRecomputesTheCells) {
  CPhasedSprite sheet;
  ASSERT_TRUE(Load(&sheet, Sheet()));
  ASSERT_TRUE(sheet.SetRowCount(3));
  ASSERT_TRUE(sheet.SetColumnCount(2));
  BmpFile smaller = Sheet();
  smaller.width = 32;
  smaller.height = 48;
  ASSERT_TRUE(Load(&sheet, smaller));
  EXPECT_EQ(sheet.GetWidth(), 16);
  EXPECT_EQ(sheet.GetHeight(), 16);
}

}  // namespace
