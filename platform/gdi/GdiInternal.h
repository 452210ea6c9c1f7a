// The drawing layer's own types (platform use only): surfaces, regions, the object table and
// device contexts.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/Gdi.h"

// ---------------------------------------------------------------------------------------
// Surfaces: pixel memory laid out as a DIB's. Pixel values are indexes for 8 bits or fewer,
// 5-5-5 words for 16 bits, 0x00RRGGBB for 24 and 32 bits; colours are 0x00RRGGBB.

struct Surface {
  int width = 0;
  int height = 0;
  int bpp = 0;
  bool topDown = false;
  int stride = 0;
  BYTE* bits = nullptr;
  std::vector<BYTE> storage;   // the pixels when the surface owns them
  std::vector<RGBQUAD> table;  // 2^bpp entries for indexed surfaces

  Surface() = default;
  Surface(const Surface& o) { *this = o; }
  Surface(Surface&&) = default;
  Surface& operator=(Surface&&) = default;
  // A copy of a surface that owns its pixels owns a copy of them; a view stays a view.
  Surface& operator=(const Surface& o) {
    if (this == &o) return *this;
    width = o.width;
    height = o.height;
    bpp = o.bpp;
    topDown = o.topDown;
    stride = o.stride;
    storage = o.storage;
    table = o.table;
    bits = o.bits != nullptr && !o.storage.empty() && o.bits == o.storage.data() ? storage.data() : o.bits;
    return *this;
  }

  static int StrideOf(int width, int bpp) { return ((width * bpp + 31) / 32) * 4; }
  bool Indexed() const { return bpp <= 8; }
  bool Valid() const { return bits != nullptr && width > 0 && height > 0; }
  RECT Bounds() const { return RECT{0, 0, width, height}; }
  DWORD Mask() const { return bpp >= 24 ? 0x00FFFFFFu : (1u << bpp) - 1u; }
  BYTE* Row(int y) const { return bits + static_cast<std::ptrdiff_t>(stride) * (topDown ? y : height - 1 - y); }
  DWORD Get(int x, int y) const;
  void Put(int x, int y, DWORD value);
  DWORD ToRgb(DWORD value) const;
  // The value that shows the colour: for indexed surfaces the nearest entry of the table.
  DWORD FromRgb(DWORD rgb) const;
};

// A surface that owns zeroed pixels; false when the size or depth is not supported.
bool AllocateSurface(Surface& s, int width, int height, int bpp, bool topDown);
// The screen as a surface over the platform's screen pixels (not valid when none runs).
Surface ScreenSurface();
void MarkScreenDirty();
// A surface over pixels in memory described by a header (not owning them); false for a
// header that cannot be drawn. With a palette and DIB_PAL_COLORS the table names its entries.
bool ViewDib(Surface& s, const BITMAPINFO* bmi, const void* bits, UINT usage, HPALETTE palette);
bool SameTable(const Surface& a, const Surface& b);

inline DWORD RgbOf(COLORREF c) {
  return (static_cast<DWORD>(GetRValue(c)) << 16) | (static_cast<DWORD>(GetGValue(c)) << 8) | GetBValue(c);
}
inline COLORREF ColorRefOf(DWORD rgb) {
  return RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
}

// ---------------------------------------------------------------------------------------
// Regions: disjoint horizontal bands, each a sorted list of disjoint spans [left, right).

class Region {
 public:
  struct Span {
    LONG left;
    LONG right;
    bool operator==(const Span&) const = default;
  };
  struct Band {
    LONG top;
    LONG bottom;
    std::vector<Span> spans;
  };

  Region() = default;
  explicit Region(const RECT& r);
  // Row y = top + i holds rows[i] (sorted, disjoint spans; empty rows allowed).
  static Region FromRows(LONG top, const std::vector<std::vector<Span>>& rows);
  static Region FromPoints(std::vector<POINT> points);
  static Region Combine(const Region& a, const Region& b, int mode);

  bool IsEmpty() const { return m_bands.empty(); }
  int Kind() const;  // NULLREGION, SIMPLEREGION, COMPLEXREGION
  RECT Box() const;
  bool Contains(LONG x, LONG y) const;
  bool Intersects(const RECT& r) const;
  void Offset(LONG dx, LONG dy);
  Region Intersect(const RECT& r) const { return Combine(*this, Region(r), RGN_AND); }
  const std::vector<Band>& Bands() const { return m_bands; }
  template <class F>
  void ForEachRect(F f) const {
    for (const Band& b : m_bands)
      for (const Span& s : b.spans) f(RECT{s.left, b.top, s.right, b.bottom});
  }
  bool operator==(const Region& o) const;

 private:
  void Append(LONG top, LONG bottom, std::vector<Span>&& spans);
  std::vector<Band> m_bands;
};

// The filled shape of an ellipse, or of a rectangle with w × h elliptic corners, in [l, r) × [t, b).
Region EllipseRegion(LONG l, LONG t, LONG r, LONG b);
Region RoundRectRegion(LONG l, LONG t, LONG r, LONG b, LONG w, LONG h);
// The outline of a filled shape: its pixels with a neighbour (of four) outside it.
Region OutlineOf(const Region& shape);

// ---------------------------------------------------------------------------------------
// Drawing objects.

enum class GdiKind { Bitmap, Palette, Pen, Brush, Region, Font };

struct GdiObject {
  explicit GdiObject(GdiKind k) : kind(k) {}
  virtual ~GdiObject() = default;
  GdiKind kind;
  bool stock = false;
  int selected = 0;            // device contexts holding it
  bool deletePending = false;  // deleted while selected: goes when the last one lets it go
};

struct BitmapObject : GdiObject {
  BitmapObject() : GdiObject(GdiKind::Bitmap) {}
  Surface surface;
  bool dibSection = false;
};

struct PaletteObject : GdiObject {
  PaletteObject() : GdiObject(GdiKind::Palette) {}
  std::vector<PALETTEENTRY> entries;
};

struct PenObject : GdiObject {
  PenObject() : GdiObject(GdiKind::Pen) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct BrushObject : GdiObject {
  BrushObject() : GdiObject(GdiKind::Brush) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
};

struct RegionObject : GdiObject {
  RegionObject() : GdiObject(GdiKind::Region) {}
  Region region;
};

struct FontObject : GdiObject {
  FontObject() : GdiObject(GdiKind::Font) {}
  LOGFONT logFont;
};

// Drawing objects and device contexts share one run of handle numbers.
std::uintptr_t NewGdiHandleNumber();
HGDIOBJ AddObject(std::unique_ptr<GdiObject> object);
GdiObject* FindObject(HGDIOBJ h);  // null for a handle that names nothing
template <class T>
T* FindObjectOf(HGDIOBJ h, GdiKind kind) {
  GdiObject* o = FindObject(h);
  return o != nullptr && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
inline BitmapObject* FindBitmap(HGDIOBJ h) { return FindObjectOf<BitmapObject>(h, GdiKind::Bitmap); }
inline PaletteObject* FindPalette(HGDIOBJ h) { return FindObjectOf<PaletteObject>(h, GdiKind::Palette); }
inline PenObject* FindPen(HGDIOBJ h) { return FindObjectOf<PenObject>(h, GdiKind::Pen); }
inline BrushObject* FindBrush(HGDIOBJ h) { return FindObjectOf<BrushObject>(h, GdiKind::Brush); }
inline RegionObject* FindRegion(HGDIOBJ h) { return FindObjectOf<RegionObject>(h, GdiKind::Region); }
inline FontObject* FindFont(HGDIOBJ h) { return FindObjectOf<FontObject>(h, GdiKind::Font); }
// A device context takes or lets go of an object (which may then go, when it was deleted).
void HoldObject(HGDIOBJ h);
void LetGoObject(HGDIOBJ h);
// The stock 1 × 1 monochrome bitmap every new memory device context holds.
HBITMAP StockBitmap();

// The class library's wrappers of a handle are dropped when it goes (Dc.cpp's classes).
void ForgetWrappersOf(void* handle);

// ---------------------------------------------------------------------------------------
// Device contexts.

struct DcState {
  HBITMAP bitmap = nullptr;  // memory device contexts only
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HPALETTE palette = nullptr;
  std::optional<Region> clip;  // device coordinates
  POINT position;              // logical
  int rop2 = R2_COPYPEN;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int stretchMode = BLACKONWHITE;
  POINT viewportOrg;
  POINT windowOrg;
};

struct DcObject {
  enum Kind { kMemory, kClient, kWindow, kPaint, kScreen } kind = kMemory;
  HWND hwnd = nullptr;
  RECT paintArea;  // a paint device context draws only here (device coordinates)
  DcState state;
  std::vector<DcState> saved;
};

DcObject* FindDc(HDC hdc);
HDC MakeDc(DcObject::Kind kind, HWND hwnd);
void DestroyDc(HDC hdc);

// Where a device context draws now: the surface, where its device origin lies on it, and the
// part of the surface that may be drawn (the window's visible part, the clipping region).
struct DrawTarget {
  DrawTarget() = default;
  DrawTarget(const DrawTarget&) = delete;
  DrawTarget& operator=(const DrawTarget&) = delete;
  Surface* surface = nullptr;  // the bitmap's surface, or screenView
  Surface screenView;
  POINT origin;
  Region clip;
  bool screen = false;
};
bool ResolveTarget(const DcObject& dc, DrawTarget& target);
inline POINT LogicalToSurface(const DcObject& dc, const DrawTarget& t, LONG x, LONG y) {
  return POINT{x - dc.state.windowOrg.x + dc.state.viewportOrg.x + t.origin.x,
               y - dc.state.windowOrg.y + dc.state.viewportOrg.y + t.origin.y};
}
// A colour in the device context's terms: PALETTEINDEX through its palette.
DWORD ResolveRgb(const DcObject& dc, COLORREF color);
// The surface value that draws a colour of the device context.
DWORD ResolveValue(const DcObject& dc, const Surface& s, COLORREF color);
// Paints the region (surface coordinates, already clipped) with a value through a ROP2 mode.
// Drawing onto the screen marks it for the next present.
void PaintRegionValue(Surface& s, const Region& region, DWORD value, int rop2);

struct BlitSpec {
  LONG dx, dy, dw, dh;  // destination rectangle on the surface; negative sizes mirror
  LONG sx, sy, sw, sh;  // source rectangle on the source surface
  DWORD rop = SRCCOPY;
  bool keyed = false;
  bool keyIsIndex = false;
  DWORD key = 0;      // the colour (or index) of the source that is not copied
  DWORD pattern = 0;  // the brush as a destination value
};
// Copies between surfaces (the source may be the destination itself); the clip is in
// destination surface coordinates.
void BlitSurface(Surface& dst, const Region& clip, const Surface* src, const BlitSpec& spec);
