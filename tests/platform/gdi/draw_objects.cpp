// Palettes carrying colours on the true-colour screen, the device's report, and the lifetime of
// drawing objects and their class-library wrappers.
#include <array>

#include "platform/draw_helpers.h"

namespace {

// A palette of 256 entries: entry i is (i, 255 - i, 0) with the flags given.
struct Palette256 {
  // LOGPALETTE already contains one entry, so room for 255 more makes 256.
  explicit Palette256(BYTE flags = 0) : info(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY)) {
    auto* lp = reinterpret_cast<LOGPALETTE*>(info.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    for (int i = 0; i < 256; ++i)
      lp->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 0, flags};
  }
  LOGPALETTE* get() { return reinterpret_cast<LOGPALETTE*>(info.data()); }
  std::vector<BYTE> info;
};

TEST(DrawPalette, PalettesKeepTheirEntriesAndAnimateOnlyReservedOnes) {
  Palette256 lp;
  lp.get()->palPalEntry[20].peFlags = PC_RESERVED;
  CPalette pal;
  ASSERT_TRUE(pal.CreatePalette(lp.get()));
  EXPECT_EQ(pal.GetEntryCount(), 256);
  PALETTEENTRY e[2];
  // Five entries are asked for from 254 on, but only 254 and 255 exist. The array of two is large
  // enough because of that cut.
  EXPECT_EQ(pal.GetPaletteEntries(254, 5, e), 2u);  // cut at the end
  EXPECT_EQ(e[1].peRed, 255);
  const PALETTEENTRY black[2] = {};
  // The call covers entries 19 and 20, of which only 20 carries PC_RESERVED. Entry 19 must come
  // through unchanged.
  pal.AnimatePalette(19, 2, black);
  EXPECT_EQ(pal.GetPaletteEntries(19, 2, e), 2u);
  EXPECT_EQ(e[0].peRed, 19);  // not reserved: kept
  EXPECT_EQ(e[1].peRed, 0);
  EXPECT_EQ(pal.SetPaletteEntries(30, 1, black), 1u);
  // Entry 30 has just been made black by SetPaletteEntries, which needs no reserved flag. Entry 31
  // is (31, 224, 0), an exact match.
  EXPECT_EQ(pal.GetNearestPaletteIndex(RGB(31, 224, 0)), 31u);
  EXPECT_TRUE(pal.ResizePalette(16));
  EXPECT_EQ(pal.GetEntryCount(), 16);

  lp.get()->palVersion = 0x200;
  EXPECT_EQ(CreatePalette(lp.get()), nullptr);
  // The version is put right before the count is spoilt, so that the second refusal is due to the
  // empty palette.
  lp.get()->palVersion = 0x300;
  lp.get()->palNumEntries = 0;
  EXPECT_EQ(CreatePalette(lp.get()), nullptr);
}

TEST(DrawPalette, APaletteIndexColourIsTheSelectedPalettesEntry) {
  Palette256 lp;
  // Entries 6 and 7 are now both (6, 249, 0). A search by colour could not tell them apart, which
  // is what the indexed surface checks below.
  lp.get()->palPalEntry[7] = lp.get()->palPalEntry[6];  // two entries of one colour
  CPalette pal;
  ASSERT_TRUE(pal.CreatePalette(lp.get()));
  std::vector<RGBQUAD> table(256);
  for (int i = 0; i < 256; ++i) {
    const PALETTEENTRY& p = lp.get()->palPalEntry[i];
    // The table repeats the palette entry by entry, with red and blue swapped round because
    // RGBQUAD starts with blue.
    table[i] = RGBQUAD{p.peBlue, p.peGreen, p.peRed, 0};
  }
  DibDc deep(4, 1, 32), indexed(4, 1, 8, false, table);
  for (DibDc* d : {&deep, &indexed}) {
    CDC* dc = CDC::FromHandle(d->dc());
    CPalette* old = dc->SelectPalette(&pal, TRUE);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->m_hObject, GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(dc->RealizePalette(), 0u);  // a true-colour screen maps nothing
    // On the 32-bit surface the index becomes the palette entry's colour. On the 8-bit one it is
    // stored as the pixel.
    dc->FillSolidRect(0, 0, 1, 1, PALETTEINDEX(7));
    dc->SetPixel(1, 0, PALETTEINDEX(40));
    dc->SelectPalette(old, TRUE);
  }
  EXPECT_EQ(deep.At(0, 0), Rgb32(6, 249, 0));
  EXPECT_EQ(deep.At(1, 0), Rgb32(40, 215, 0));
  EXPECT_EQ(indexed.At(0, 0), 7u);  // the entry itself, though entry 6 has its colour too
  EXPECT_EQ(indexed.At(1, 0), 40u);
}

TEST(DrawPalette, ASectionMadeWithPaletteIndexesTakesThePalettesColours) {
  Palette256 lp;
  CPalette pal;
  ASSERT_TRUE(pal.CreatePalette(lp.get()));
  DibDc screen(1, 1, 32);
  // The palette has to be selected before the section is made, because DIB_PAL_COLORS indexes are
  // resolved through the device context's palette.
  SelectPalette(screen.dc(), pal, FALSE);
  // With DIB_PAL_COLORS the header is followed by 16-bit palette indexes in place of RGBQUADs,
  // hence the smaller buffer.
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(WORD));
  auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
  bmi->bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1, 1, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
  auto* indexes = reinterpret_cast<WORD*>(info.data() + sizeof(BITMAPINFOHEADER));
  // The order is reversed so that the indirection shows: pixel 10 leads to palette entry 245,
  // which is (245, 10, 0). Indexes equal to their position would hide a table that was ignored.
  for (int i = 0; i < 256; ++i) indexes[i] = static_cast<WORD>(255 - i);
  void* bits = nullptr;
  const HBITMAP section = CreateDIBSection(screen.dc(), bmi, DIB_PAL_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  static_cast<BYTE*>(bits)[0] = 10;
  const HDC mem = CreateCompatibleDC(screen.dc());
  const HGDIOBJ old = SelectObject(mem, section);
  RGBQUAD q;
  ASSERT_EQ(GetDIBColorTable(mem, 10, 1, &q), 1u);
  EXPECT_EQ(q.rgbRed, 245);  // palette entry 245
  BitBlt(screen.dc(), 0, 0, 1, 1, mem, 0, 0, SRCCOPY);
  EXPECT_EQ(screen.At(0, 0), Rgb32(245, 10, 0));
  // The section is let go before it is deleted, since an object still selected would outlive its
  // DeleteObject.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(section);
}

TEST(DrawDevice, EveryDeviceContextReportsTheTrueColourScreen) {
  DibDc indexed(2, 2, 8, false, GreyTable());
  const HDC screen = GetDC(nullptr);
  // The second context has an 8-bit section selected and must still describe the screen, not its
  // bitmap.
  for (const HDC dc : {screen, indexed.dc()}) {
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), -1);
    EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 0);
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_STRETCHDIB, 0);
  }
  std::array<PALETTEENTRY, 256> sys{};
  EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 256, sys.data()), 256u);
  // Entry 7 is the light grey (192, 192, 192) and entry 255 white. The entries between the two
  // static groups, such as 100, are black.
  EXPECT_EQ(sys[7].peRed, 192);  // the static colours at both ends
  EXPECT_EQ(sys[255].peBlue, 255);
  EXPECT_EQ(sys[100].peRed, 0);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST(DrawObjects, AnObjectDeletedWhileSelectedGoesWhenLetGo) {
  DibDc d(2, 1, 32);
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const HGDIOBJ old = SelectObject(d.dc(), red);
  // The call succeeds at once, but the brush lives on until another is selected. The PatBlt below
  // proves that it still paints.
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_EQ(GetObjectType(red), OBJ_BRUSH);  // still selected
  PatBlt(d.dc(), 0, 0, 1, 1, PATCOPY);
  EXPECT_EQ(d.At(0, 0), 0x00FF0000u);
  SelectObject(d.dc(), old);
  EXPECT_EQ(GetObjectType(red), 0u);
  // Once destroyed, the handle is refused both for a second deletion and for selection.
  EXPECT_FALSE(DeleteObject(red));
  EXPECT_EQ(SelectObject(d.dc(), red), nullptr);

  const HGDIOBJ stock = GetStockObject(BLACK_BRUSH);
  EXPECT_TRUE(DeleteObject(stock));  // stock objects stay
  EXPECT_EQ(GetObjectType(stock), OBJ_BRUSH);
  const HBRUSH next = CreateSolidBrush(0);
  EXPECT_NE(next, red);  // handles are not used again
  DeleteObject(next);

  const HDC mem = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetObjectType(mem), OBJ_MEMDC);
  EXPECT_EQ(ReleaseDC(nullptr, mem), 0);  // a memory device context is deleted, not released
  EXPECT_TRUE(DeleteDC(mem));
  EXPECT_FALSE(DeleteDC(mem));
  // Drawing on a deleted device context fails by return value, in the form each function uses:
  // FALSE here, CLR_INVALID for the colour.
  EXPECT_FALSE(Rectangle(mem, 0, 0, 1, 1));
  EXPECT_EQ(SetBkColor(mem, 0), CLR_INVALID);
}

TEST(DrawObjects, WrappersOwnTheirHandlesAndTemporariesLastAsLongAsTheHandle) {
  // Declared outside the block so that the handle's value can still be looked up after the wrapper
  // is gone.
  HPEN handle;
  {
    CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
    // Copies the handle's value only. The pen object remains the owner and deletes it at the end
    // of the block.
    handle = pen;
    EXPECT_EQ(CPen::FromHandle(handle), &pen);
    LOGPEN lp;
    EXPECT_EQ(pen.GetLogPen(&lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  }
  EXPECT_EQ(GetObjectType(handle), 0u);  // the object deleted its pen
  EXPECT_EQ(CPen::FromHandle(handle), nullptr);

  const HBRUSH raw = CreateSolidBrush(RGB(9, 9, 9));
  // A handle without a wrapper of its own gets a temporary one, and later lookups return that same
  // object, through the base class too. The pointer must not be used after the handle is deleted.
  CBrush* temporary = CBrush::FromHandle(raw);
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(CBrush::FromHandle(raw), temporary);
  EXPECT_EQ(CGdiObject::FromHandle(raw), temporary);
  DeleteObject(raw);  // the temporary goes with it, leaving nothing behind

  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
  EXPECT_EQ(CDC::FromHandle(mem.m_hDC), &mem);
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(nullptr, 4, 4));  // the screen's depth
  BITMAP bm;
  bmp.GetBitmap(&bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  CBitmap* stock = mem.SelectObject(&bmp);
  ASSERT_NE(stock, nullptr);
  stock->GetBitmap(&bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);  // a new memory device context holds a monochrome 1 × 1
  // Putting the stock bitmap back frees bmp, which is destroyed before mem because it was declared
  // later.
  EXPECT_EQ(mem.SelectObject(stock), &bmp);
  const HDC window = GetDC(nullptr);
  CDC* dc = CDC::FromHandle(window);
  ASSERT_NE(dc, nullptr);
  ReleaseDC(nullptr, window);
  // Releasing the window's context drops its temporary wrapper, so the lookup finds nothing and dc
  // is a dead pointer from here on.
  EXPECT_EQ(CDC::FromHandle(window), nullptr);
}

}  // namespace
