// The object table, stock objects, pens, brushes, fonts, bitmaps and the DIB functions.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/gdi/GdiInternal.h"

namespace {

// Keeps GDI objects in one table keyed by handle number and builds the pens, brushes, fonts and
// bitmaps that go into it. The create functions fill in an object and pass its ownership to
// AddObject; later calls turn the handle back into a pointer through FindObject. An object dies
// through DeleteObject or, if it was selected at that moment, when LetGoObject drops the last
// hold. Stock objects are made together on first demand and survive DeleteObject. The DIB
// functions describe the caller's memory as a Surface with ViewDib and let BlitSurface move pixels
// between it and the bitmap.
struct ObjectTable {
  std::unordered_map<std::uintptr_t, std::unique_ptr<GdiObject>> objects;
  // Counts up and is not wound back, so the number of a deleted object is not handed out again to
  // a new one. Starting above zero keeps a null handle from matching an entry.
  std::uintptr_t next = 0x1000000;
  // Indexed by the stock constants; an index that MakeStockObjects does not fill stays null.
  HGDIOBJ stock[DEFAULT_GUI_FONT + 1] = {};
  HBITMAP stockBitmap = nullptr;
};

// Never destroyed: objects of static lifetime may still delete their handles at exit.
ObjectTable& Table() {
  static ObjectTable* table = new ObjectTable;
  return *table;
}

// A handle is a table key dressed as a pointer; it must not be dereferenced.
std::uintptr_t NumberOf(HGDIOBJ h) { return reinterpret_cast<std::uintptr_t>(h); }

// Erasing the entry destroys the object, so pointers got earlier from FindObject dangle
// afterwards. Removal goes through here so that ForgetWrappersOf is told as well.
void Remove(HGDIOBJ h) {
  Table().objects.erase(NumberOf(h));
  ForgetWrappersOf(h);
}

// The flag is what makes DeleteObject leave the object alone, so it is set before ownership passes
// to the table.
HGDIOBJ AddStock(std::unique_ptr<GdiObject> object) {
  object->stock = true;
  return AddObject(std::move(object));
}

HGDIOBJ StockBrush(UINT style, COLORREF color) {
  auto b = std::make_unique<BrushObject>();
  b->style = style;
  b->color = color;
  return AddStock(std::move(b));
}

HGDIOBJ StockPen(int style, COLORREF color) {
  auto p = std::make_unique<PenObject>();
  p->style = style;
  p->color = color;
  return AddStock(std::move(p));
}

HGDIOBJ StockFont(const char* face) {
  auto f = std::make_unique<FontObject>();
  f->logFont.lfHeight = 16;
  f->logFont.lfWidth = 8;
  f->logFont.lfWeight = FW_NORMAL;
  f->logFont.lfCharSet = HANGUL_CHARSET;
  std::strncpy(f->logFont.lfFaceName, face, LF_FACESIZE - 1);
  return AddStock(std::move(f));
}

// The twenty static colours of a 256-colour display: the first ten, then the last ten.
constexpr BYTE kStaticColours[20][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},     {128, 0, 128},   {0, 128, 128},
    {192, 192, 192}, {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
    {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

// Runs its body once: the first slot filled, WHITE_BRUSH, doubles as the mark that the work has
// been done. The functions that hand out stock objects call it first, so nothing depends on
// start-up order.
void MakeStockObjects() {
  ObjectTable& t = Table();
  if (t.stock[WHITE_BRUSH] != nullptr) return;
  t.stock[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
  t.stock[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
  t.stock[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
  t.stock[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
  t.stock[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
  t.stock[NULL_BRUSH] = StockBrush(BS_NULL, 0);
  t.stock[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
  t.stock[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
  t.stock[NULL_PEN] = StockPen(PS_NULL, 0);
  const HGDIOBJ system = StockFont("System");
  // Seven font indexes share one handle, so comparing handles cannot tell these stock fonts apart.
  for (int i : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT,
                DEFAULT_GUI_FONT})
    t.stock[i] = system;
  auto palette = std::make_unique<PaletteObject>();
  for (const auto& c : kStaticColours) palette->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
  t.stock[DEFAULT_PALETTE] = AddStock(std::move(palette));
  auto mono = std::make_unique<BitmapObject>();
  // A 1 × 1 bitmap of one bit per pixel. Entry 1 of its colour table is set to white here.
  AllocateSurface(mono->surface, 1, 1, 1, true);
  mono->surface.table[1] = RGBQUAD{255, 255, 255, 0};
  t.stockBitmap = static_cast<HBITMAP>(AddStock(std::move(mono)));
}

BITMAPINFOHEADER HeaderOf(const Surface& s) {
  BITMAPINFOHEADER h;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = s.width;
  // A negative height is the DIB convention for rows stored top-down; a 100-line top-down surface
  // gives -100.
  h.biHeight = s.topDown ? -s.height : s.height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(s.bpp);
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(s.stride) * static_cast<DWORD>(s.height);
  h.biClrUsed = static_cast<DWORD>(s.table.size());
  return h;
}

// Falls back to the default palette when the handle names no DC, so the DIB functions also work
// with a null hdc.
HPALETTE PaletteOfDc(HDC hdc) {
  const DcObject* dc = FindDc(hdc);
  return dc != nullptr ? dc->state.palette : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
}

// Gives null unless the handle is a memory DC, which makes the colour table functions return 0 for
// other DCs.
BitmapObject* SelectedBitmap(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  return dc != nullptr && dc->kind == DcObject::kMemory ? FindBitmap(dc->state.bitmap) : nullptr;
}

// Counts the colour table entries that follow a header. At 4 bits, biClrUsed 10 gives 10, while 0
// gives the full 16; at 8 bits, 300 is cut to 256. Above 8 bits no entries are counted, whatever
// biClrUsed says.
std::size_t TableEntriesOf(const BITMAPINFOHEADER& h) {
  if (h.biBitCount > 8) return 0;
  const std::size_t full = std::size_t{1} << h.biBitCount;
  return h.biClrUsed != 0 && h.biClrUsed < full ? h.biClrUsed : full;
}

}  // namespace

// Takes a number without adding an object, so a caller can label something held elsewhere without
// clashing with a handle in this table.
std::uintptr_t NewGdiHandleNumber() { return Table().next++; }

HGDIOBJ AddObject(std::unique_ptr<GdiObject> object) {
  ObjectTable& t = Table();
  const std::uintptr_t n = NewGdiHandleNumber();
  t.objects.emplace(n, std::move(object));
  return reinterpret_cast<HGDIOBJ>(n);
}

// The pointer stays owned by the table. It survives later insertions, since the map holds
// unique_ptrs and only these move, but not the removal of its object.
GdiObject* FindObject(HGDIOBJ h) {
  if (h == nullptr) return nullptr;
  auto& objects = Table().objects;
  auto it = objects.find(NumberOf(h));
  return it == objects.end() ? nullptr : it->second.get();
}

// Counts holds rather than setting a flag, because one object may be selected in several places.
// Each hold needs a matching LetGoObject.
void HoldObject(HGDIOBJ h) {
  if (GdiObject* o = FindObject(h)) ++o->selected;
}

// Finishes a deletion that DeleteObject had to put off. With two holds and a pending delete, the
// first call goes from 2 to 1 and keeps the object; the second reaches 0 and removes it.
void LetGoObject(HGDIOBJ h) {
  GdiObject* o = FindObject(h);
  if (o == nullptr) return;
  if (o->selected > 0) --o->selected;
  if (o->selected == 0 && o->deletePending) Remove(h);
}

HBITMAP StockBitmap() {
  MakeStockObjects();
  return Table().stockBitmap;
}

HGDIOBJ GetStockObject(int i) {
  MakeStockObjects();
  return i >= 0 && i <= DEFAULT_GUI_FONT ? Table().stock[i] : nullptr;
}

// TRUE does not mean the object is gone: stock objects are left untouched, and a held one is only
// marked and stays findable until its last hold ends.
BOOL DeleteObject(HGDIOBJ h) {
  GdiObject* o = FindObject(h);
  if (o == nullptr) return FALSE;
  if (o->stock) return TRUE;
  if (o->selected > 0) {
    o->deletePending = true;
    return TRUE;
  }
  Remove(h);
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ h) {
  // DCs have their own lookup, and their kind decides between the two DC types; the switch below
  // covers just the kinds of GdiObject.
  if (const DcObject* dc = FindDc(static_cast<HDC>(h))) return dc->kind == DcObject::kMemory ? OBJ_MEMDC : OBJ_DC;
  const GdiObject* o = FindObject(h);
  if (o == nullptr) return 0;
  switch (o->kind) {
    case GdiKind::Bitmap:
      return OBJ_BITMAP;
    case GdiKind::Palette:
      return OBJ_PAL;
    case GdiKind::Pen:
      return OBJ_PEN;
    case GdiKind::Brush:
      return OBJ_BRUSH;
    case GdiKind::Region:
      return OBJ_REGION;
    case GdiKind::Font:
      return OBJ_FONT;
  }
  return 0;
}

int GetObject(HGDIOBJ h, int cbBuffer, LPVOID lpvObject) {
  GdiObject* o = FindObject(h);
  if (o == nullptr || cbBuffer < 0) return 0;
  // Shared size rules: a null buffer asks for the size needed, a buffer that is too small gets
  // nothing and returns 0, and otherwise exactly size bytes are written.
  auto give = [&](const void* data, int size) {
    if (lpvObject == nullptr) return size;
    if (cbBuffer < size) return 0;
    std::memcpy(lpvObject, data, static_cast<std::size_t>(size));
    return size;
  };
  switch (o->kind) {
    case GdiKind::Bitmap: {
      const auto* b = static_cast<BitmapObject*>(o);
      const Surface& s = b->surface;
      DIBSECTION ds;
      ds.dsBm.bmWidth = s.width;
      ds.dsBm.bmHeight = s.height;
      ds.dsBm.bmWidthBytes = s.stride;
      ds.dsBm.bmPlanes = 1;
      ds.dsBm.bmBitsPixel = static_cast<WORD>(s.bpp);
      // The pixel address is given out only for DIB sections; for other bitmaps the field is null.
      ds.dsBm.bmBits = b->dibSection ? s.bits : nullptr;
      ds.dsBmih = HeaderOf(s);
      // A DIB section is described in full if the buffer has room or only the size is asked for. A
      // caller passing just sizeof(BITMAP) still succeeds and gets the BITMAP part below.
      if (b->dibSection && (lpvObject == nullptr || cbBuffer >= static_cast<int>(sizeof(DIBSECTION))))
        return give(&ds, sizeof(DIBSECTION));
      return give(&ds.dsBm, sizeof(BITMAP));
    }
    case GdiKind::Palette: {
      // For a palette the data is the number of entries, not the entries, so the return value is
      // the size of a WORD.
      const WORD count = static_cast<WORD>(static_cast<PaletteObject*>(o)->entries.size());
      return give(&count, sizeof(WORD));
    }
    case GdiKind::Pen: {
      const auto* p = static_cast<PenObject*>(o);
      // LOGPEN carries the width in the x of a POINT; y is unused and set to 0.
      LOGPEN lp{static_cast<UINT>(p->style), POINT{p->width, 0}, p->color};
      return give(&lp, sizeof(LOGPEN));
    }
    case GdiKind::Brush: {
      const auto* b = static_cast<BrushObject*>(o);
      LOGBRUSH lb{b->style, b->color, 0};
      return give(&lb, sizeof(LOGBRUSH));
    }
    case GdiKind::Font:
      return give(&static_cast<FontObject*>(o)->logFont, sizeof(LOGFONT));
    case GdiKind::Region:
      return 0;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------
// Pens, brushes, fonts.

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
  // The style must lie in the range from PS_SOLID to PS_INSIDEFRAME; anything outside it yields a
  // null handle.
  if (iStyle < PS_SOLID || iStyle > PS_INSIDEFRAME) return nullptr;
  auto p = std::make_unique<PenObject>();
  p->style = iStyle;
  // Zero and negative widths become 1, so a pen made here is at least one pixel wide.
  p->width = std::max(cWidth, 1);
  p->color = color;
  return static_cast<HPEN>(AddObject(std::move(p)));
}

// Only the x of lopnWidth counts; the checks on style and width are left to CreatePen.
HPEN CreatePenIndirect(const LOGPEN* plpen) {
  return plpen != nullptr ? CreatePen(static_cast<int>(plpen->lopnStyle), plpen->lopnWidth.x, plpen->lopnColor)
                          : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_unique<BrushObject>();
  b->color = color;
  return static_cast<HBRUSH>(AddObject(std::move(b)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush) {
  // Solid and null brushes are the two styles accepted, which is why lbHatch is not read.
  if (plbrush == nullptr || (plbrush->lbStyle != BS_SOLID && plbrush->lbStyle != BS_NULL)) return nullptr;
  auto b = std::make_unique<BrushObject>();
  b->style = plbrush->lbStyle;
  b->color = plbrush->lbColor;
  return static_cast<HBRUSH>(AddObject(std::move(b)));
}

HFONT CreateFontIndirect(const LOGFONT* lplf) {
  if (lplf == nullptr) return nullptr;
  auto f = std::make_unique<FontObject>();
  f->logFont = *lplf;
  // The caller's face name may fill the whole array without a terminator, so the last byte is
  // forced to zero before the name is used as a string.
  f->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
  return static_cast<HFONT>(AddObject(std::move(f)));
}

HFONT CreateFont(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                 DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                 DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName) {
  LOGFONT lf;
  lf.lfHeight = cHeight;
  lf.lfWidth = cWidth;
  lf.lfEscapement = cEscapement;
  lf.lfOrientation = cOrientation;
  lf.lfWeight = cWeight;
  // The DWORD arguments from here on keep just their low eight bits, as the LOGFONT fields are
  // bytes.
  lf.lfItalic = static_cast<BYTE>(bItalic);
  lf.lfUnderline = static_cast<BYTE>(bUnderline);
  lf.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
  lf.lfCharSet = static_cast<BYTE>(iCharSet);
  lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
  lf.lfQuality = static_cast<BYTE>(iQuality);
  lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
  if (pszFaceName != nullptr) std::strncpy(lf.lfFaceName, pszFaceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

// ---------------------------------------------------------------------------------------
// Bitmaps.

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection, DWORD) {
  // Cleared first, so that the caller sees null on each failure path below.
  if (ppvBits != nullptr) *ppvBits = nullptr;
  Surface format;
  static const BYTE kAny = 0;
  // ViewDib is used here to check the header and read out its format, so a one-byte dummy stands
  // in for the pixels. Only size, depth, direction and colour table are taken from the result.
  // Section handles are refused.
  if (hSection != nullptr || !ViewDib(format, pbmi, &kAny, usage, PaletteOfDc(hdc))) return nullptr;
  auto b = std::make_unique<BitmapObject>();
  if (!AllocateSurface(b->surface, format.width, format.height, format.bpp, format.topDown)) return nullptr;
  b->surface.table = format.table;
  b->dibSection = true;
  // Read before the move, after which b is null. The address stays good because moving the
  // unique_ptr does not move the object.
  void* bits = b->surface.bits;
  const HBITMAP h = static_cast<HBITMAP>(AddObject(std::move(b)));
  if (ppvBits != nullptr) *ppvBits = bits;
  return h;
}

// Takes its depth and colour table from the bitmap selected in a memory DC, and is 32 bits deep
// otherwise, including for a null hdc. A memory DC holding a one-bit bitmap therefore gives a
// one-bit result.
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  const DcObject* dc = FindDc(hdc);
  if (hdc != nullptr && dc == nullptr) return nullptr;
  auto b = std::make_unique<BitmapObject>();
  // A zero size is not an error: it gives a 1 × 1 monochrome bitmap like the stock one.
  if (cx == 0 || cy == 0) {
    AllocateSurface(b->surface, 1, 1, 1, true);
    b->surface.table[1] = RGBQUAD{255, 255, 255, 0};
    return static_cast<HBITMAP>(AddObject(std::move(b)));
  }
  const BitmapObject* selected =
      dc != nullptr && dc->kind == DcObject::kMemory ? FindBitmap(dc->state.bitmap) : nullptr;
  const int bpp = selected != nullptr ? selected->surface.bpp : 32;
  if (!AllocateSurface(b->surface, cx, cy, bpp, true)) return nullptr;
  if (selected != nullptr) b->surface.table = selected->surface.table;
  return static_cast<HBITMAP>(AddObject(std::move(b)));
}

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
  auto b = std::make_unique<BitmapObject>();
  if (nPlanes != 1 || !AllocateSurface(b->surface, nWidth, nHeight, static_cast<int>(nBitCount), true)) return nullptr;
  Surface& s = b->surface;
  const std::size_t n = s.table.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Spreads the entries evenly from black to white: two entries give 0 and 255, sixteen give
    // steps of 17. The test on n avoids dividing by zero.
    const BYTE v = static_cast<BYTE>(n > 1 ? i * 255 / (n - 1) : 0);
    s.table[i] = RGBQUAD{v, v, v, 0};
  }
  if (lpBits != nullptr) {
    // Source rows are padded to 16 bits, so they are copied one at a time into rows found by the
    // surface itself. Ten pixels at 1 bit give (10 + 15) / 16 = 1 word, or 2 bytes; three pixels
    // at 24 bits give 5 words, or 10 bytes.
    const int srcStride = ((nWidth * static_cast<int>(nBitCount) + 15) / 16) * 2;
    for (int y = 0; y < nHeight; ++y)
      std::memcpy(s.Row(y), static_cast<const BYTE*>(lpBits) + static_cast<std::size_t>(srcStride) * y,
                  static_cast<std::size_t>(srcStride));
  }
  return static_cast<HBITMAP>(AddObject(std::move(b)));
}

// Works in two ways: without a buffer it fills in the header and returns the bitmap's height, and
// with one it copies scan lines and returns how many.
int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, BITMAPINFO* lpbmi, UINT usage) {
  BitmapObject* b = FindBitmap(hbm);
  if (b == nullptr || lpbmi == nullptr) return 0;
  const Surface& src = b->surface;
  BITMAPINFOHEADER& h = lpbmi->bmiHeader;
  if (lpvBits == nullptr) {
    // A zero bit count asks for the bitmap's own format. Just the header is written, with a
    // positive height even if the surface is top-down, and no colour table.
    if (h.biBitCount == 0) {
      h = HeaderOf(src);
      h.biHeight = src.height;
      h.biClrUsed = 0;
      return src.height;
    }
    const WORD bpp = h.biBitCount;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = src.width;
    // A height the caller has set is kept, along with its sign.
    if (h.biHeight == 0) h.biHeight = src.height;
    h.biPlanes = 1;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(Surface::StrideOf(src.width, bpp)) * static_cast<DWORD>(src.height);
    if (bpp <= 8 && src.Indexed()) {
      const std::size_t n = TableEntriesOf(h);
      for (std::size_t i = 0; i < n; ++i) lpbmi->bmiColors[i] = i < src.table.size() ? src.table[i] : RGBQUAD{};
    }
    return src.height;
  }
  if (h.biSize < sizeof(BITMAPINFOHEADER) || start >= static_cast<UINT>(src.height)) return 0;
  // The check on start above keeps this unsigned subtraction from wrapping. For a height of 100,
  // start 90 and 20 lines asked for, 10 are copied.
  const int lines = static_cast<int>(std::min<UINT>(cLines, static_cast<UINT>(src.height) - start));
  if (lines <= 0) return 0;
  if (h.biBitCount <= 8 && src.Indexed()) {  // the bitmap's colours become the table asked for
    const std::size_t n = TableEntriesOf(h);
    for (std::size_t i = 0; i < n; ++i) lpbmi->bmiColors[i] = i < src.table.size() ? src.table[i] : RGBQUAD{};
  }
  const LONG height = h.biHeight;
  // Changed just for the ViewDib call and put back right after it, before the result is tested, so
  // the caller's height survives failure too.
  h.biHeight = height < 0 ? -lines : lines;  // the buffer holds the lines asked for
  Surface dst;
  const bool viewed = ViewDib(dst, lpbmi, lpvBits, usage, PaletteOfDc(hdc));
  h.biHeight = height;
  if (!viewed) return 0;
  // Scan lines count from the bottom unless the buffer is top-down. With height 100, start 10 and
  // 20 lines, a bottom-up buffer takes surface rows 70 to 89, a top-down one rows 10 to 29.
  const int top = dst.topDown ? static_cast<int>(start) : src.height - static_cast<int>(start) - lines;
  const LONG w = std::min(src.width, dst.width);
  BlitSurface(dst, Region(dst.Bounds()), &src, BlitSpec{0, 0, w, lines, 0, top, w, lines});
  return lines;
}

// The reverse of GetDIBits: the caller's memory is the source, and the lines land in the bitmap at
// the place start names.
int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi, UINT usage) {
  BitmapObject* b = FindBitmap(hbm);
  if (b == nullptr || lpbmi == nullptr || lpBits == nullptr) return 0;
  Surface& dst = b->surface;
  if (start >= static_cast<UINT>(dst.height) || lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  const int lines = static_cast<int>(std::min<UINT>(cLines, static_cast<UINT>(dst.height) - start));
  if (lines <= 0) return 0;
  BITMAPINFOHEADER header = lpbmi->bmiHeader;
  header.biHeight = header.biHeight < 0 ? -lines : lines;
  // A copy of the header with the lines given, followed by the caller's colour table.
  const std::size_t tableBytes = TableEntriesOf(header) * (usage == DIB_PAL_COLORS ? 2 : sizeof(RGBQUAD));
  // The caller's header is const, so the height is changed in a copy. With a 40-byte header, 8
  // bits and biClrUsed 0, the copy takes 40 + 1024 bytes, or 40 + 512 when the table holds 16-bit
  // palette indexes.
  std::vector<BYTE> info(lpbmi->bmiHeader.biSize + tableBytes);
  std::memcpy(info.data(), lpbmi, info.size());
  // Must follow the full copy, which would otherwise bring back the caller's height.
  std::memcpy(info.data(), &header, sizeof(header));
  Surface src;
  if (!ViewDib(src, reinterpret_cast<const BITMAPINFO*>(info.data()), lpBits, usage, PaletteOfDc(hdc))) return 0;
  const int top = src.topDown ? static_cast<int>(start) : dst.height - static_cast<int>(start) - lines;
  const LONG w = std::min(src.width, dst.width);
  BlitSurface(dst, Region(dst.Bounds()), &src, BlitSpec{0, top, w, lines, 0, 0, w, lines});
  return lines;
}

// Changes colours without touching pixel values, and only for an indexed DIB section selected in a
// memory DC. Returns the number of entries set.
UINT SetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, const RGBQUAD* prgbq) {
  BitmapObject* b = SelectedBitmap(hdc);
  if (b == nullptr || prgbq == nullptr || !b->dibSection || !b->surface.Indexed()) return 0;
  std::vector<RGBQUAD>& table = b->surface.table;
  if (iStart >= table.size()) return 0;
  // Trims the run at the table's end: from entry 250 of 256, a request for 20 sets 6.
  const UINT n = std::min<UINT>(cEntries, static_cast<UINT>(table.size()) - iStart);
  std::copy(prgbq, prgbq + n, table.begin() + iStart);
  return n;
}

UINT GetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, RGBQUAD* prgbq) {
  BitmapObject* b = SelectedBitmap(hdc);
  if (b == nullptr || prgbq == nullptr || !b->dibSection || !b->surface.Indexed()) return 0;
  const std::vector<RGBQUAD>& table = b->surface.table;
  if (iStart >= table.size()) return 0;
  const UINT n = std::min<UINT>(cEntries, static_cast<UINT>(table.size()) - iStart);
  std::copy(table.begin() + iStart, table.begin() + iStart + n, prgbq);
  return n;
}
