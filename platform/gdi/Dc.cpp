// Device contexts: their table and state, where they draw, clipping, shapes, fills and blits.
#include <algorithm>
#include <climits>
#include <type_traits>
#include <unordered_map>

#include "platform/gdi/GdiInternal.h"
#include "platform/Internal.h"

namespace {

// Never destroyed, as the object table.
std::unordered_map<std::uintptr_t, std::unique_ptr<DcObject>>& Dcs() {
  static auto* dcs = new std::unordered_map<std::uintptr_t, std::unique_ptr<DcObject>>;
  return *dcs;
}

// At 2^29 the span from -kHuge to kHuge is 2^30, which still fits a LONG and leaves room for
// adding a window's origin when the region is moved.
constexpr LONG kHuge = 1 << 29;  // the extent of a device without a clipping region
constexpr int kMaxPenWidth = 64;

// Each DcState, live or saved, has its own hold on the five selected objects, so every copy made
// needs a HoldState and every one dropped a LetGoState. The clip is kept by value and needs
// neither.
void HoldState(const DcState& s) {
  for (HGDIOBJ h : {static_cast<HGDIOBJ>(s.bitmap), static_cast<HGDIOBJ>(s.pen), static_cast<HGDIOBJ>(s.brush),
                    static_cast<HGDIOBJ>(s.font), static_cast<HGDIOBJ>(s.palette)})
    HoldObject(h);
}

void LetGoState(const DcState& s) {
  for (HGDIOBJ h : {static_cast<HGDIOBJ>(s.bitmap), static_cast<HGDIOBJ>(s.pen), static_cast<HGDIOBJ>(s.brush),
                    static_cast<HGDIOBJ>(s.font), static_cast<HGDIOBJ>(s.palette)})
    LetGoObject(h);
}

// Overlapping rectangles count once in the union. An empty list gives an empty region, so a window
// with nothing visible draws nothing.
Region RegionOfRects(const std::vector<RECT>& rects) {
  Region r;
  for (const RECT& rc : rects) r = Region::Combine(r, Region(rc), RGN_OR);
  return r;
}

// Logical coordinates of a device context to device coordinates and back.
POINT ToDevice(const DcObject& dc, LONG x, LONG y) {
  // Only shifts are needed, since MM_TEXT is the one mapping mode accepted. With the window origin
  // at x 10 and the viewport origin at x 100, logical 15 becomes device 105; ToLogical undoes
  // exactly this.
  return POINT{x - dc.state.windowOrg.x + dc.state.viewportOrg.x, y - dc.state.windowOrg.y + dc.state.viewportOrg.y};
}
POINT ToLogical(const DcObject& dc, LONG x, LONG y) {
  return POINT{x + dc.state.windowOrg.x - dc.state.viewportOrg.x, y + dc.state.windowOrg.y - dc.state.viewportOrg.y};
}
RECT RectToDevice(const DcObject& dc, const RECT& r) {
  const POINT a = ToDevice(dc, r.left, r.top), b = ToDevice(dc, r.right, r.bottom);
  // The corners are sorted, so a rectangle given with left and right or top and bottom swapped
  // still makes a proper clip rectangle.
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}
// Logical to surface coordinates: the shift a shape made in logical coordinates takes.
POINT Shift(const DcObject& dc, const DrawTarget& t) { return LogicalToSurface(dc, t, 0, 0); }

// Called after drawing. A memory context leaves t.screen false, so drawing into a bitmap does not
// ask for the screen to be presented.
void Done(const DrawTarget& t) {
  if (t.screen) MarkScreenDirty();
}

struct Pen {
  bool null = false;
  int width = 1;
  COLORREF color = 0;
};

Pen PenOf(const DcObject& dc) {
  Pen pen;
  // A handle that is no pen leaves the defaults, a black pen one pixel wide.
  if (const PenObject* p = FindPen(dc.state.pen)) {
    pen.null = p->style == PS_NULL;
    // Width 0 becomes 1. The upper bound also limits the work in Widen, which makes width times
    // width points for each point of a line.
    pen.width = std::clamp(p->width, 1, kMaxPenWidth);
    pen.color = p->color;
  }
  return pen;
}

// The brush's colour; false for the null brush.
bool BrushColor(HBRUSH h, COLORREF* color) {
  // False also covers a handle that is no brush, and *color is then left alone. Callers that must
  // tell a null brush (success, nothing drawn) from a bad handle (failure) call FindBrush first.
  const BrushObject* b = FindBrush(h);
  if (b == nullptr || b->style == BS_NULL) return false;
  *color = b->color;
  return true;
}

// The pixels a pen of this width covers around each point.
Region Widen(const std::vector<POINT>& points, int width) {
  if (width <= 1) return Region::FromPoints(points);
  std::vector<POINT> wide;
  // A line of 100 points at width 5 makes 2500 points, many of them the same; they merge when the
  // region is built.
  wide.reserve(points.size() * static_cast<std::size_t>(width) * static_cast<std::size_t>(width));
  // The square is centred on the point for odd widths and leans right and down for even ones:
  // width 3 covers -1 to +1, width 4 covers -1 to +2.
  const int before = (width - 1) / 2;
  for (const POINT& p : points)
    for (int dy = 0; dy < width; ++dy)
      for (int dx = 0; dx < width; ++dx) wide.push_back(POINT{p.x - before + dx, p.y - before + dy});
  return Region::FromPoints(std::move(wide));
}

// A line's points from (x0, y0) towards (x1, y1), leaving out the last.
void LinePoints(LONG x0, LONG y0, LONG x1, LONG y1, std::vector<POINT>& out) {
  // Bresenham's line, with absolute distances and separate step signs so that one loop serves all
  // directions. From (0, 0) to (3, 1) it gives (0, 0), (1, 0) and (2, 1). Equal end points give no
  // points.
  const LONG dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y1 - y0 : y0 - y1;
  const LONG sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  LONG err = dx - dy, x = x0, y = y0;
  while (x != x1 || y != y1) {
    out.push_back(POINT{x, y});
    // Taken once before both tests, so the change the x step makes to err does not affect the y
    // test and one pass can step diagonally.
    const LONG e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

// Paints a region given in surface coordinates through the target's clip.
void PaintOn(DrawTarget& t, const Region& shape, DWORD value, int rop2) {
  // The clip is applied here for lines, shapes and fills alike. It starts from the bitmap's bounds
  // or the window's visible rectangles, so shapes may reach outside them freely.
  PaintRegionValue(*t.surface, Region::Combine(shape, t.clip, RGN_AND), value, rop2);
}

void PaintColor(const DcObject& dc, DrawTarget& t, const Region& shape, COLORREF color, int rop2) {
  // The colour is resolved for each target, since a palette index may be stored as it is on an
  // indexed surface but has to become a colour elsewhere.
  PaintOn(t, shape, ResolveValue(dc, *t.surface, color), rop2);
}

// A shape outlined with the pen and filled with the brush; the shape function makes the
// filled area of a box (surface coordinates).
template <class MakeShape>
BOOL DrawShape(HDC hdc, int left, int top, int right, int bottom, MakeShape makeShape) {
  // A box without area becomes an empty region before the shape function sees it. The null pen's
  // smaller box and the hole inside a wide pen can both shrink to nothing.
  auto make = [&](LONG l, LONG t, LONG r, LONG b) { return r <= l || b <= t ? Region() : makeShape(l, t, r, b); };
  DcObject* dc = FindDc(hdc);
  DrawTarget t;
  // An unknown context is a failure; a known one with nothing to draw on, such as that of a window
  // that is gone, counts as success.
  if (dc == nullptr || !ResolveTarget(*dc, t)) return dc != nullptr;
  const POINT s = Shift(*dc, t);
  LONG l = std::min(left, right) + s.x, r = std::max(left, right) + s.x;
  LONG tp = std::min(top, bottom) + s.y, b = std::max(top, bottom) + s.y;
  const Pen pen = PenOf(*dc);
  COLORREF fill = 0;
  const bool filled = BrushColor(dc->state.brush, &fill);
  if (pen.null) {
    // Without a pen the filled area loses its last column and row: a box from 0 to 10 fills pixels
    // 0 to 8.
    if (filled) PaintColor(*dc, t, make(l, tp, r - 1, b - 1), fill, dc->state.rop2);
    Done(t);
    return TRUE;
  }
  Region outline;
  if (pen.width <= 1) {
    outline = OutlineOf(make(l, tp, r, b));
  } else {
    // The pen straddles the edge of the box. Width 5 gives out 2 and in 3, a band from 2 pixels
    // outside to 3 inside; width 4 gives 1 and 3. When the hole comes out empty, the outline is
    // the whole outer shape.
    const LONG out = (pen.width - 1) / 2, in = pen.width - out;
    outline =
        Region::Combine(make(l - out, tp - out, r + out, b + out), make(l + in, tp + in, r - in, b - in), RGN_DIFF);
  }
  // The outline is cut out of the fill so that no pixel is painted twice, which would show with
  // raster operations such as R2_XORPEN.
  if (filled) PaintColor(*dc, t, Region::Combine(make(l, tp, r, b), outline, RGN_DIFF), fill, dc->state.rop2);
  PaintColor(*dc, t, outline, pen.color, dc->state.rop2);
  Done(t);
  return TRUE;
}

// A region of logical coordinates painted in a colour.
BOOL PaintLogicalRegion(HDC hdc, HRGN hrgn, COLORREF color, int rop2) {
  DcObject* dc = FindDc(hdc);
  const RegionObject* rgn = FindRegion(hrgn);
  if (dc == nullptr || rgn == nullptr) return FALSE;
  DrawTarget t;
  if (!ResolveTarget(*dc, t)) return TRUE;
  // A copy is moved to surface coordinates, so the caller's region stays where it was.
  Region shape = rgn->region;
  const POINT s = Shift(*dc, t);
  shape.Offset(s.x, s.y);
  PaintColor(*dc, t, shape, color, rop2);
  Done(t);
  return TRUE;
}

// The part of the device that a clipping operation starts from when there is no region yet.
Region WholeDevice() { return Region(RECT{-kHuge, -kHuge, kHuge, kHuge}); }

// Reports the kind of the clip that drawing would really use, with the visible part of the window
// counted in. A clip region lying wholly outside that part therefore gives NULLREGION, as does a
// context with nothing to draw on.
int ClipKind(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr) return ERROR;
  DrawTarget t;
  if (!ResolveTarget(*dc, t)) return NULLREGION;
  return t.clip.Kind();
}

// Blits between two device contexts.
BOOL Blit(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc, int hSrc,
          DWORD rop, bool keyed, UINT key) {
  DcObject* dst = FindDc(hdcDest);
  if (dst == nullptr) return FALSE;
  const unsigned rop3 = (rop >> 16) & 0xFFu;
  // The operation byte is a truth table whose index has pattern as bit 2, source as bit 1 and
  // destination as bit 0. Entries two apart differ only in the source, so any difference means the
  // source matters: 0xCC (SRCCOPY) gives 0x33, 0xF0 (PATCOPY) gives 0.
  const bool usesSource = (((rop3 >> 2) ^ rop3) & 0x33u) != 0;
  // The same test for entries four apart, which differ only in the pattern: 0xF0 gives 0x0F, 0xCC
  // gives 0.
  const bool usesPattern = (((rop3 >> 4) ^ rop3) & 0x0Fu) != 0;
  // Looked up only when the operation reads it, so PatBlt can pass no source context and BitBlt
  // with BLACKNESS ignores the one it is given.
  DcObject* srcDc = usesSource ? FindDc(hdcSrc) : nullptr;
  if (usesSource && srcDc == nullptr) return FALSE;
  DrawTarget t;
  if (!ResolveTarget(*dst, t)) return TRUE;
  BlitSpec spec{};
  const POINT d = LogicalToSurface(*dst, t, xDest, yDest);
  spec.dx = d.x;
  spec.dy = d.y;
  spec.dw = wDest;
  spec.dh = hDest;
  spec.rop = rop;
  if (usesPattern) {
    COLORREF brush = 0;
    // With a null brush there is no pattern to combine, so nothing is drawn, not even the source
    // part, and the call still succeeds.
    if (!BrushColor(dst->state.brush, &brush)) return TRUE;
    spec.pattern = ResolveValue(*dst, *t.surface, brush);
  }
  const Surface* source = nullptr;
  // Declared outside the block because source may point into it: for a context on the screen the
  // surface is st's own screenView, and BlitSurface still reads it below.
  DrawTarget st;
  if (usesSource) {
    if (!ResolveTarget(*srcDc, st)) return TRUE;
    source = st.surface;
    const POINT s = LogicalToSurface(*srcDc, st, xSrc, ySrc);
    spec.sx = s.x;
    spec.sy = s.y;
    spec.sw = wSrc;
    spec.sh = hSrc;
    if (keyed) {
      spec.keyed = true;
      // A key made with PALETTEINDEX is compared as a raw index when the source is indexed, so
      // 0x01000005 drops only pixels of index 5 and keeps another index of the same colour. Other
      // keys are compared as colours.
      spec.keyIsIndex = (key & 0xFF000000u) == 0x01000000u && source->Indexed();
      spec.key = spec.keyIsIndex ? (key & 0xFFFFu) : RgbOf(key & 0x00FFFFFFu);
    }
  }
  // Only the destination's clip is passed on; the source context's clip does not limit what is
  // read.
  BlitSurface(*t.surface, t.clip, source, spec);
  Done(t);
  return TRUE;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The table.

DcObject* FindDc(HDC hdc) {
  if (hdc == nullptr) return nullptr;
  auto& dcs = Dcs();
  auto it = dcs.find(reinterpret_cast<std::uintptr_t>(hdc));
  // The pointer stays good while other contexts are added or removed, since the map owns each
  // object through its own allocation, but not past DestroyDc for this handle.
  return it == dcs.end() ? nullptr : it->second.get();
}

HDC MakeDc(DcObject::Kind kind, HWND hwnd) {
  auto dc = std::make_unique<DcObject>();
  dc->kind = kind;
  dc->hwnd = hwnd;
  DcState& s = dc->state;
  // Only a memory context draws into its selected bitmap. The others find their surface from the
  // screen, which is also why SelectObject refuses them a bitmap.
  if (kind == DcObject::kMemory) s.bitmap = StockBitmap();
  s.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  s.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  s.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  s.palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  // The stock objects are held like any others, so SelectObject and DestroyDc can let them go
  // without a special case.
  HoldState(s);
  // The handle is a number used as the map's key, not an address. It has to be looked up with
  // FindDc and must not be dereferenced.
  const std::uintptr_t n = NewGdiHandleNumber();
  Dcs().emplace(n, std::move(dc));
  return reinterpret_cast<HDC>(n);
}

void DestroyDc(HDC hdc) {
  auto& dcs = Dcs();
  auto it = dcs.find(reinterpret_cast<std::uintptr_t>(hdc));
  if (it == dcs.end()) return;
  // The context leaves the table before its objects are let go, so nothing that runs meanwhile can
  // find it half released; the local pointer keeps its state alive until the end.
  std::unique_ptr<DcObject> dc = std::move(it->second);
  dcs.erase(it);
  LetGoState(dc->state);
  // States still on the stack, from SaveDC without RestoreDC, have holds of their own that must go
  // as well.
  for (const DcState& s : dc->saved) LetGoState(s);
  ForgetWrappersOf(hdc);
}

// Works out afresh where a context draws: the surface, the surface position of its device origin,
// and the clip in surface coordinates. As nothing is kept between calls, a moved or covered window
// is taken into account by the next one. On false the target is only partly filled in and must not
// be used.
bool ResolveTarget(const DcObject& dc, DrawTarget& t) {
  t.origin = POINT{};
  t.screen = false;
  if (dc.kind == DcObject::kMemory) {
    BitmapObject* b = FindBitmap(dc.state.bitmap);
    if (b == nullptr || !b->surface.Valid()) return false;
    t.surface = &b->surface;
    t.clip = Region(b->surface.Bounds());
  } else {
    t.screenView = ScreenSurface();
    if (!t.screenView.Valid()) return false;
    // The surface pointer leads into t itself, so a copied DrawTarget would still point at the
    // original's view.
    t.surface = &t.screenView;
    t.screen = true;
    const RECT screen = t.screenView.Bounds();
    if (dc.kind == DcObject::kScreen) {
      t.clip = Region(screen);
    } else {
      const WndNode* n = NodeOf(dc.hwnd);
      if (n == nullptr) return false;
      std::vector<RECT> rects;
      if (dc.kind == DcObject::kWindow) {
        const RECT w = NodeScreenRect(n);
        t.origin = POINT{w.left, w.top};
        // A window context draws on the frame and the client area alike, so both lists of visible
        // rectangles are joined, while its origin is the window's corner and not the client's.
        VisibleRects(n, false, screen, rects);
        std::vector<RECT> client;
        VisibleRects(n, true, screen, client);
        rects.insert(rects.end(), client.begin(), client.end());
      } else {
        const RECT c = NodeClientScreenRect(n);
        t.origin = POINT{c.left, c.top};
        VisibleRects(n, true, screen, rects);
      }
      t.clip = RegionOfRects(rects);
      if (dc.kind == DcObject::kPaint) {
        // The paint area is kept in client coordinates. With the client at (200, 100), an area of
        // (0, 0, 50, 20) becomes (200, 100, 250, 120), and drawing outside it is cut off.
        RECT area = dc.paintArea;
        OffsetRect(&area, t.origin.x, t.origin.y);
        t.clip = t.clip.Intersect(area);
      }
    }
  }
  // The selected clip is relative to the context's origin and is moved into place on a copy at
  // each use, so it follows the window. It can only narrow the visible part.
  if (dc.state.clip) {
    Region c = *dc.state.clip;
    c.Offset(t.origin.x, t.origin.y);
    t.clip = Region::Combine(t.clip, c, RGN_AND);
  }
  return true;
}

DWORD ResolveRgb(const DcObject& dc, COLORREF color) {
  // A high byte of 1 marks a palette index in the low 16 bits. An index past the end falls back to
  // entry 0, and an empty or unknown palette gives black.
  if ((color & 0xFF000000u) == 0x01000000u) {
    const PaletteObject* p = FindPalette(dc.state.palette);
    if (p == nullptr || p->entries.empty()) return 0;
    const std::size_t i = (color & 0xFFFFu) < p->entries.size() ? (color & 0xFFFFu) : 0;
    const PALETTEENTRY& e = p->entries[i];
    // The result has red in the high byte and blue in the low one, the reverse of a COLORREF.
    return (static_cast<DWORD>(e.peRed) << 16) | (static_cast<DWORD>(e.peGreen) << 8) | e.peBlue;
  }
  return RgbOf(color & 0x00FFFFFFu);
}

DWORD ResolveValue(const DcObject& dc, const Surface& s, COLORREF color) {
  const DWORD rgb = ResolveRgb(dc, color);
  if (s.Indexed() && (color & 0xFF000000u) == 0x01000000u) {
    const DWORD i = color & 0xFFFFu;
    // The index is stored directly when the surface's own table has the same colour there, which
    // keeps the requested entry even if an earlier one has that colour too. Otherwise the entry is
    // chosen by colour.
    if (i < s.table.size() && s.ToRgb(i) == rgb) return i;
  }
  return s.FromRgb(rgb);
}

// ---------------------------------------------------------------------------------------
// Making and releasing device contexts.

HDC CreateCompatibleDC(HDC hdc) {
  // The given context is only checked; nothing is taken over from it. The new one starts with the
  // stock bitmap, so the caller selects a bitmap of its own before drawing.
  if (hdc != nullptr && FindDc(hdc) == nullptr) return nullptr;
  return MakeDc(DcObject::kMemory, nullptr);
}

BOOL DeleteDC(HDC hdc) {
  if (FindDc(hdc) == nullptr) return FALSE;
  DestroyDc(hdc);
  return TRUE;
}

HDC GetDC(HWND hWnd) {
  if (hWnd == nullptr) return MakeDc(DcObject::kScreen, nullptr);
  return NodeOf(hWnd) != nullptr ? MakeDc(DcObject::kClient, hWnd) : nullptr;
}

HDC GetWindowDC(HWND hWnd) {
  if (hWnd == nullptr) return MakeDc(DcObject::kScreen, nullptr);
  return NodeOf(hWnd) != nullptr ? MakeDc(DcObject::kWindow, hWnd) : nullptr;
}

int ReleaseDC(HWND, HDC hDC) {
  const DcObject* dc = FindDc(hDC);
  // A memory context is ended with DeleteDC, and a paint context is not released here either. The
  // window argument plays no part.
  if (dc == nullptr || dc->kind == DcObject::kMemory || dc->kind == DcObject::kPaint) return 0;
  DestroyDc(hDC);
  return 1;
}

HWND WindowFromDC(HDC hDC) {
  const DcObject* dc = FindDc(hDC);
  return dc != nullptr ? dc->hwnd : nullptr;
}

int SaveDC(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr) return 0;
  // The copy pushed next shares the selected objects with the live state, so it needs a second set
  // of holds. Without them, selecting another object could release one that RestoreDC brings back.
  HoldState(dc->state);
  dc->saved.push_back(dc->state);
  // The level is the count after the push, 1 for the first save, and is what RestoreDC takes.
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int nSavedDC) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr) return FALSE;
  const int count = static_cast<int>(dc->saved.size());
  // Negative numbers count back from the newest: with 3 saved, -1 means level 3 and -3 level 1.
  // Zero, or a number outside the stack, fails below and changes nothing.
  const int n = nSavedDC < 0 ? count + 1 + nSavedDC : nSavedDC;
  if (n < 1 || n > count) return FALSE;
  // Levels saved after the wanted one are dropped together with their holds.
  while (static_cast<int>(dc->saved.size()) > n) {
    LetGoState(dc->saved.back());
    dc->saved.pop_back();
  }
  // The live state gives up its holds before it is overwritten. The saved state brings its own
  // along, so no HoldState follows.
  LetGoState(dc->state);
  dc->state = std::move(dc->saved.back());
  dc->saved.pop_back();
  return TRUE;
}

int GetDeviceCaps(HDC, int index) {
  // The context is ignored, as all report the same device. Before the platform is running the
  // answers describe a screen of 800 by 600 with 32 bits.
  const bool running = PlatformReady();
  const int depth = running ? State().reportedDepth : 32;
  const bool palette = depth <= 8;  // a palette device, as a test may have the screen report
  switch (index) {
    case TECHNOLOGY:
      return DT_RASDISPLAY;
    case HORZRES:
      return running ? State().screenWidth : 800;
    case VERTRES:
      return running ? State().screenHeight : 600;
    case HORZSIZE:
      // Millimetres at 96 dots per inch, 25.4 / 96 written in whole numbers: 800 pixels give 211.
      return (running ? State().screenWidth : 800) * 254 / 960;
    case VERTSIZE:
      return (running ? State().screenHeight : 600) * 254 / 960;
    case BITSPIXEL:
      return depth;
    case PLANES:
      return 1;
    case NUMCOLORS:
      return palette ? 20 : -1;
    case NUMBRUSHES:
    case NUMPENS:
      return -1;
    case NUMFONTS:
      return 1;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
             (palette ? RC_PALETTE : 0);
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    case SIZEPALETTE:
      return palette ? 1 << depth : 0;
    case NUMRESERVED:
      return palette ? 20 : 0;
    case COLORRES:
      return palette ? 18 : 24;
    default:
      return 0;
  }
}

BOOL GdiFlush() {
  if (!PlatformReady()) return FALSE;
  PlatformState& s = State();
  // Nothing is presented while the backend is being polled, so it is not entered a second time;
  // the call still succeeds and the screen stays dirty.
  if (s.screenDirty && !s.inBackendPoll) s.backend->Present();
  return TRUE;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  const DcObject* dc = FindDc(hdc);
  if (dc == nullptr) return nullptr;
  switch (type) {
    case OBJ_PEN:
      return dc->state.pen;
    case OBJ_BRUSH:
      return dc->state.brush;
    case OBJ_FONT:
      return dc->state.font;
    case OBJ_PAL:
      return dc->state.palette;
    case OBJ_BITMAP:
      return dc->state.bitmap;
    default:
      return nullptr;
  }
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  DcObject* dc = FindDc(hdc);
  GdiObject* o = FindObject(h);
  if (dc == nullptr || o == nullptr) return nullptr;
  auto swap = [&](auto& slot) -> HGDIOBJ {
    using Handle = std::remove_reference_t<decltype(slot)>;
    const HGDIOBJ old = slot;
    // The new object is held before the old one is let go. Selecting the object that is already
    // selected would otherwise drop its last hold in between.
    HoldObject(h);
    slot = static_cast<Handle>(h);
    LetGoObject(old);
    return old;
  };
  switch (o->kind) {
    case GdiKind::Bitmap:
      return dc->kind == DcObject::kMemory ? swap(dc->state.bitmap) : nullptr;
    case GdiKind::Pen:
      return swap(dc->state.pen);
    case GdiKind::Brush:
      return swap(dc->state.brush);
    case GdiKind::Font:
      return swap(dc->state.font);
    case GdiKind::Region:
      // A region has no previous handle to return; the result is the kind of the new clip. The
      // region is copied, so the caller may change or delete it afterwards.
      return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(h))));
    case GdiKind::Palette:
      // A palette is not selected through this call; the context's palette stays as it is.
      return nullptr;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Coordinates.

int SetMapMode(HDC hdc, int iMode) {
  // Any other mode is refused, which is what lets the coordinate functions above get by with
  // shifts.
  if (FindDc(hdc) == nullptr || iMode != MM_TEXT) return 0;
  return MM_TEXT;
}

int GetMapMode(HDC hdc) { return FindDc(hdc) != nullptr ? MM_TEXT : 0; }

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* lppt) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr) return FALSE;
  // The old origin is written before the new one is set, so that it can be put back later. A null
  // pointer skips this.
  if (lppt != nullptr) *lppt = dc->state.viewportOrg;
  dc->state.viewportOrg = POINT{x, y};
  return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, POINT* lppoint) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr || lppoint == nullptr) return FALSE;
  *lppoint = dc->state.viewportOrg;
  return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, POINT* lppt) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr) return FALSE;
  if (lppt != nullptr) *lppt = dc->state.viewportOrg;
  dc->state.viewportOrg.x += x;
  dc->state.viewportOrg.y += y;
  return TRUE;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* lppt) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr) return FALSE;
  if (lppt != nullptr) *lppt = dc->state.windowOrg;
  dc->state.windowOrg = POINT{x, y};
  return TRUE;
}

BOOL GetWindowOrgEx(HDC hdc, POINT* lppoint) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr || lppoint == nullptr) return FALSE;
  *lppoint = dc->state.windowOrg;
  return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* lppt, int c) {
  DcObject* dc = FindDc(hdc);
  // A null array is accepted as long as there are no points to convert.
  if (dc == nullptr || (lppt == nullptr && c > 0)) return FALSE;
  for (int i = 0; i < c; ++i) lppt[i] = ToLogical(*dc, lppt[i].x, lppt[i].y);
  return TRUE;
}

BOOL LPtoDP(HDC hdc, POINT* lppt, int c) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr || (lppt == nullptr && c > 0)) return FALSE;
  for (int i = 0; i < c; ++i) lppt[i] = ToDevice(*dc, lppt[i].x, lppt[i].y);
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Clipping.

int SelectClipRgn(HDC hdc, HRGN hrgn) { return ExtSelectClipRgn(hdc, hrgn, RGN_COPY); }

// The region is taken in device coordinates, unaffected by the window and viewport origins, while
// IntersectClipRect and ExcludeClipRect take logical ones and convert them.
int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  const RegionObject* rgn = FindRegion(hrgn);
  // A handle that is not null but names no region must fail; otherwise it would be taken as the
  // request to remove the clip.
  if (hrgn != nullptr && rgn == nullptr) return ERROR;
  if (rgn == nullptr) {
    if (mode != RGN_COPY) return ERROR;
    dc->state.clip.reset();
  } else if (mode == RGN_COPY) {
    dc->state.clip = rgn->region;
  } else {
    // Having no clip region counts as the whole device, so RGN_DIFF leaves everything but the
    // region and RGN_AND just the region.
    const Region current = dc->state.clip ? *dc->state.clip : WholeDevice();
    dc->state.clip = Region::Combine(current, rgn->region, mode);
  }
  return ClipKind(hdc);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr) return ERROR;
  const Region r(RectToDevice(*dc, RECT{left, top, right, bottom}));
  // Without a clip region the rectangle becomes the clip, the same result as cutting it out of the
  // whole device.
  dc->state.clip = dc->state.clip ? Region::Combine(*dc->state.clip, r, RGN_AND) : r;
  return ClipKind(hdc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr) return ERROR;
  const Region r(RectToDevice(*dc, RECT{left, top, right, bottom}));
  // Subtracting needs something to subtract from, so a missing clip region is replaced by the
  // whole device.
  dc->state.clip = Region::Combine(dc->state.clip ? *dc->state.clip : WholeDevice(), r, RGN_DIFF);
  return ClipKind(hdc);
}

int OffsetClipRgn(HDC hdc, int x, int y) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr) return ERROR;
  if (dc->state.clip) dc->state.clip->Offset(x, y);
  return ClipKind(hdc);
}

int GetClipBox(HDC hdc, RECT* lprect) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr || lprect == nullptr) return ERROR;
  DrawTarget t;
  if (!ResolveTarget(*dc, t) || t.clip.IsEmpty()) {
    *lprect = RECT{};
    return NULLREGION;
  }
  RECT box = t.clip.Box();
  // The box comes in surface coordinates and is moved back to logical ones. With a shift of (200,
  // 100), a box of (210, 100, 260, 150) is returned as (10, 0, 60, 50).
  const POINT s = Shift(*dc, t);
  OffsetRect(&box, -s.x, -s.y);
  *lprect = box;
  return t.clip.Kind();
}

int GetClipRgn(HDC hdc, HRGN hrgn) {
  DcObject* dc = FindDc(hdc);
  RegionObject* rgn = FindRegion(hrgn);
  if (dc == nullptr || rgn == nullptr) return -1;
  // Only the region the program selected is returned, in device coordinates and without the
  // window's visible part. With none selected the result is 0 and the given region is left alone.
  if (!dc->state.clip) return 0;
  rgn->region = *dc->state.clip;
  return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  DcObject* dc = FindDc(hdc);
  DrawTarget t;
  if (dc == nullptr || !ResolveTarget(*dc, t)) return FALSE;
  const POINT p = LogicalToSurface(*dc, t, x, y);
  // The test is against the effective clip, so a point under another window counts as not visible
  // even when no clip region is selected.
  return t.clip.Contains(p.x, p.y);
}

BOOL RectVisible(HDC hdc, const RECT* lprect) {
  DcObject* dc = FindDc(hdc);
  DrawTarget t;
  if (dc == nullptr || lprect == nullptr || !ResolveTarget(*dc, t)) return FALSE;
  RECT r = *lprect;
  const POINT s = Shift(*dc, t);
  OffsetRect(&r, s.x, s.y);
  return t.clip.Intersects(r);
}

// ---------------------------------------------------------------------------------------
// Drawing state.

namespace {

// The member function returns a reference into the state, which is both read and overwritten here.
// The setters check their value first, since nothing is checked at this point.
template <class T, class Get>
T Exchange(HDC hdc, T value, T failure, Get member) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr) return failure;
  T& slot = member(dc->state);
  const T old = slot;
  slot = value;
  return old;
}

template <class T, class Get>
T Read(HDC hdc, T failure, Get member) {
  DcObject* dc = FindDc(hdc);
  return dc != nullptr ? member(dc->state) : failure;
}

}  // namespace

int SetROP2(HDC hdc, int rop2) {
  // Rejected values and unknown contexts both give 0, which is not a raster operation, so the
  // caller can tell it from an earlier setting.
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  return Exchange(hdc, rop2, 0, [](DcState& s) -> int& { return s.rop2; });
}
int GetROP2(HDC hdc) {
  return Read(hdc, 0, [](DcState& s) { return s.rop2; });
}

int SetBkMode(HDC hdc, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return Exchange(hdc, mode, 0, [](DcState& s) -> int& { return s.bkMode; });
}
int GetBkMode(HDC hdc) {
  return Read(hdc, 0, [](DcState& s) { return s.bkMode; });
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  // The colour is stored as given and not resolved, so a palette index keeps its meaning until it
  // is used.
  return Exchange(hdc, color, CLR_INVALID, [](DcState& s) -> COLORREF& { return s.bkColor; });
}
COLORREF GetBkColor(HDC hdc) {
  return Read(hdc, CLR_INVALID, [](DcState& s) { return s.bkColor; });
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  return Exchange(hdc, color, CLR_INVALID, [](DcState& s) -> COLORREF& { return s.textColor; });
}
COLORREF GetTextColor(HDC hdc) {
  return Read(hdc, CLR_INVALID, [](DcState& s) { return s.textColor; });
}

UINT SetTextAlign(HDC hdc, UINT align) {
  // Failure is GDI_ERROR because 0 is a valid alignment (TA_LEFT).
  return Exchange(hdc, align, static_cast<UINT>(GDI_ERROR), [](DcState& s) -> UINT& { return s.textAlign; });
}
UINT GetTextAlign(HDC hdc) {
  return Read(hdc, static_cast<UINT>(GDI_ERROR), [](DcState& s) { return s.textAlign; });
}

int SetStretchBltMode(HDC hdc, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return Exchange(hdc, mode, 0, [](DcState& s) -> int& { return s.stretchMode; });
}
int GetStretchBltMode(HDC hdc) {
  return Read(hdc, 0, [](DcState& s) { return s.stretchMode; });
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* lppt) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr) return FALSE;
  if (lppt != nullptr) *lppt = dc->state.position;
  dc->state.position = POINT{x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* lppt) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr || lppt == nullptr) return FALSE;
  *lppt = dc->state.position;
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Lines and shapes.

BOOL Polyline(HDC hdc, const POINT* apt, int cpt) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr || apt == nullptr || cpt < 2) return FALSE;
  const Pen pen = PenOf(*dc);
  DrawTarget t;
  // A null pen draws nothing and is no error.
  if (pen.null || !ResolveTarget(*dc, t)) return TRUE;
  const POINT s = Shift(*dc, t);
  // The points of all segments go into one region painted once, so with an inverting raster
  // operation the places where the line crosses itself do not cancel out.
  std::vector<POINT> points;
  // Each segment leaves out its end, which the next one starts with. The very last point of the
  // polyline therefore stays unpainted.
  for (int i = 0; i + 1 < cpt; ++i)
    LinePoints(apt[i].x + s.x, apt[i].y + s.y, apt[i + 1].x + s.x, apt[i + 1].y + s.y, points);
  PaintColor(*dc, t, Widen(points, pen.width), pen.color, dc->state.rop2);
  Done(t);
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  DcObject* dc = FindDc(hdc);
  if (dc == nullptr) return FALSE;
  const POINT line[2] = {dc->state.position, POINT{x, y}};
  Polyline(hdc, line, 2);
  // The position moves even when nothing was drawn, for instance with a null pen. It is kept in
  // logical coordinates, so a later change of origin moves the start of the next line.
  dc->state.position = POINT{x, y};
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  return DrawShape(hdc, left, top, right, bottom, [](LONG l, LONG t, LONG r, LONG b) {
    return Region(RECT{l, t, r, b});
  });
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  return DrawShape(hdc, left, top, right, bottom, EllipseRegion);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  return DrawShape(hdc, left, top, right, bottom, [width, height](LONG l, LONG t, LONG r, LONG b) {
    return RoundRectRegion(l, t, r, b, width, height);
  });
}

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  DcObject* dc = FindDc(hDC);
  COLORREF color = 0;
  if (dc == nullptr || lprc == nullptr || FindBrush(hbr) == nullptr) return 0;
  DrawTarget t;
  // A null brush is a valid brush that paints nothing, so the call reports success; a handle that
  // is no brush has already failed above.
  if (!BrushColor(hbr, &color) || !ResolveTarget(*dc, t)) return 1;
  RECT r = *lprc;
  const POINT s = Shift(*dc, t);
  OffsetRect(&r, s.x, s.y);
  // The context's raster operation is ignored; the brush's colour replaces what was there.
  PaintColor(*dc, t, Region(r), color, R2_COPYPEN);
  Done(t);
  return 1;
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  DcObject* dc = FindDc(hDC);
  COLORREF color = 0;
  if (dc == nullptr || lprc == nullptr || FindBrush(hbr) == nullptr) return 0;
  DrawTarget t;
  if (!BrushColor(hbr, &color) || !ResolveTarget(*dc, t)) return 1;
  RECT r = *lprc;
  const POINT s = Shift(*dc, t);
  OffsetRect(&r, s.x, s.y);
  RECT inner = r;
  // Taking the inset rectangle away leaves a border one pixel wide inside the given one: 10 by 10
  // leaves a hole of 8 by 8 and paints 36 pixels.
  InflateRect(&inner, -1, -1);
  PaintColor(*dc, t, Region::Combine(Region(r), Region(inner), RGN_DIFF), color, R2_COPYPEN);
  Done(t);
  return 1;
}

BOOL InvertRect(HDC hDC, const RECT* lprc) {
  DcObject* dc = FindDc(hDC);
  if (dc == nullptr || lprc == nullptr) return FALSE;
  DrawTarget t;
  if (!ResolveTarget(*dc, t)) return TRUE;
  RECT r = *lprc;
  const POINT s = Shift(*dc, t);
  OffsetRect(&r, s.x, s.y);
  // R2_NOT reads only the destination, so the value 0 has no effect. Inverting the same rectangle
  // again restores the picture.
  PaintOn(t, Region(r), 0, R2_NOT);
  Done(t);
  return TRUE;
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc) {
  DcObject* dc = FindDc(hDC);
  if (dc == nullptr || lprc == nullptr) return FALSE;
  DrawTarget t;
  if (!ResolveTarget(*dc, t)) return TRUE;
  RECT r = *lprc;
  const POINT s = Shift(*dc, t);
  OffsetRect(&r, s.x, s.y);
  // An empty rectangle has no last row or column, and the right - 1 and bottom - 1 below would put
  // dots outside it.
  if (IsRectEmpty(&r)) return TRUE;
  std::vector<POINT> dots;
  // Every second pixel is taken, counted from the left edge for the rows and from the top for the
  // columns.
  for (LONG x = r.left; x < r.right; x += 2) {
    dots.push_back(POINT{x, r.top});
    dots.push_back(POINT{x, r.bottom - 1});
  }
  for (LONG y = r.top; y < r.bottom; y += 2) {
    dots.push_back(POINT{r.left, y});
    dots.push_back(POINT{r.right - 1, y});
  }
  // Corner dots are listed twice but appear once in the region, so they are inverted once like the
  // rest. Drawing the same rectangle again removes it, which holds only while the rectangle is
  // unchanged.
  PaintOn(t, Region::FromPoints(std::move(dots)), 0, R2_NOT);
  Done(t);
  return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
  COLORREF color = 0;
  if (FindBrush(hbr) == nullptr) return FALSE;
  // With a null brush nothing is painted, and the result only tells whether the context and the
  // region exist.
  if (!BrushColor(hbr, &color)) return FindDc(hdc) != nullptr && FindRegion(hrgn) != nullptr;
  return PaintLogicalRegion(hdc, hrgn, color, R2_COPYPEN);
}

BOOL PaintRgn(HDC hdc, HRGN hrgn) {
  DcObject* dc = FindDc(hdc);
  COLORREF color = 0;
  if (dc == nullptr || FindRegion(hrgn) == nullptr) return FALSE;
  if (!BrushColor(dc->state.brush, &color)) return TRUE;
  // Painted with the context's own brush and raster operation, where FillRgn takes a brush from
  // the caller and simply overwrites.
  return PaintLogicalRegion(hdc, hrgn, color, dc->state.rop2);
}

BOOL InvertRgn(HDC hdc, HRGN hrgn) { return PaintLogicalRegion(hdc, hrgn, 0, R2_NOT); }

BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h) {
  const RegionObject* rgn = FindRegion(hrgn);
  COLORREF color = 0;
  if (FindDc(hdc) == nullptr || rgn == nullptr || FindBrush(hbr) == nullptr || w < 1 || h < 1) return FALSE;
  if (!BrushColor(hbr, &color)) return TRUE;
  // A pixel is inside when its neighbours w to the left and right and h above and below are in the
  // region too. For a square from 0 to 10 with w and h 2, the four moved copies leave 2 to 8, so
  // the frame is 2 pixels thick.
  Region inner = rgn->region;
  for (const POINT d : {POINT{w, 0}, POINT{-w, 0}, POINT{0, h}, POINT{0, -h}}) {
    Region moved = rgn->region;
    moved.Offset(d.x, d.y);
    inner = Region::Combine(inner, moved, RGN_AND);
  }
  // PaintLogicalRegion takes a handle, so the frame is put into a temporary region, deleted after
  // painting.
  const HRGN frame = CreateRectRgn(0, 0, 0, 0);
  FindRegion(frame)->region = Region::Combine(rgn->region, inner, RGN_DIFF);
  const BOOL ok = PaintLogicalRegion(hdc, frame, color, R2_COPYPEN);
  DeleteObject(frame);
  return ok;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DcObject* dc = FindDc(hdc);
  DrawTarget t;
  if (dc == nullptr || !ResolveTarget(*dc, t)) return CLR_INVALID;
  const POINT p = LogicalToSurface(*dc, t, x, y);
  // Put is given only points inside the clip, so a covered or outside pixel is left alone and
  // reported as CLR_INVALID.
  if (!t.clip.Contains(p.x, p.y)) return CLR_INVALID;
  const DWORD value = ResolveValue(*dc, *t.surface, color);
  t.surface->Put(p.x, p.y, value);
  Done(t);
  // The colour returned is the one actually stored, which on an indexed surface can differ from
  // the one asked for.
  return ColorRefOf(t.surface->ToRgb(value));
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC hdc, int x, int y) {
  DcObject* dc = FindDc(hdc);
  DrawTarget t;
  if (dc == nullptr || !ResolveTarget(*dc, t)) return CLR_INVALID;
  const POINT p = LogicalToSurface(*dc, t, x, y);
  if (!t.clip.Contains(p.x, p.y)) return CLR_INVALID;
  return ColorRefOf(t.surface->ToRgb(t.surface->Get(p.x, p.y)));
}

// ---------------------------------------------------------------------------------------
// Blits.

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  const unsigned rop3 = (rop >> 16) & 0xFFu;
  // Operations that read a source, such as SRCCOPY, are refused here, since Blit would have no
  // source context to look up.
  if ((((rop3 >> 2) ^ rop3) & 0x33u) != 0) return FALSE;  // no source here
  return Blit(hdc, x, y, w, h, nullptr, 0, 0, 0, 0, rop, false, 0);
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  // The same size is passed for both sides, so nothing is stretched.
  return Blit(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop, false, 0);
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop) {
  return Blit(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop, false, 0);
}

BOOL TransparentBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                    int hSrc, UINT crTransparent) {
  // Negative sizes are refused here, while StretchBlt hands them on to the blit.
  if (wDest < 0 || hDest < 0 || wSrc < 0 || hSrc < 0) return FALSE;
  return Blit(hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, SRCCOPY, true, crTransparent);
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc, int SrcWidth,
                  int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
  DcObject* dc = FindDc(hdc);
  Surface source;
  if (dc == nullptr || !ViewDib(source, lpbmi, lpBits, iUsage, dc->state.palette)) return 0;
  DrawTarget t;
  // The number of scan lines is returned even when there was nothing to draw on, as 0 means
  // failure.
  if (!ResolveTarget(*dc, t)) return SrcHeight < 0 ? -SrcHeight : SrcHeight;
  BlitSpec spec{};
  const POINT d = LogicalToSurface(*dc, t, xDest, yDest);
  spec.dx = d.x;
  spec.dy = d.y;
  spec.dw = DestWidth;
  spec.dh = DestHeight;
  spec.sx = xSrc;
  // With a height of 100, ySrc 10 and SrcHeight 20, the copy starts at row 70 from the top.
  spec.sy = source.topDown ? ySrc : source.height - ySrc - SrcHeight;  // a bottom-up DIB counts from its bottom
  spec.sw = SrcWidth;
  spec.sh = SrcHeight;
  spec.rop = rop;
  COLORREF brush = 0;
  // A null brush leaves the pattern at its initial value and the copy goes ahead, unlike in Blit,
  // where an operation using the pattern then draws nothing.
  if (BrushColor(dc->state.brush, &brush)) spec.pattern = ResolveValue(*dc, *t.surface, brush);
  BlitSurface(*t.surface, t.clip, &source, spec);
  Done(t);
  return SrcHeight < 0 ? -SrcHeight : SrcHeight;
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan, UINT cLines,
                      const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse) {
  DcObject* dc = FindDc(hdc);
  Surface source;
  // The sizes arrive unsigned and are cast to LONG below, so values above INT_MAX, which would
  // turn negative, are refused.
  if (dc == nullptr || cLines == 0 || w > static_cast<DWORD>(INT_MAX) || h > static_cast<DWORD>(INT_MAX) ||
      !ViewDib(source, lpbmi, lpvBits, ColorUse, dc->state.palette))
    return 0;
  LONG top = ySrc;
  if (!source.topDown) {  // the buffer holds the scan lines StartScan.. counted from the bottom
    // The count is checked first so that the subtraction cannot wrap below zero. Adding StartScan
    // and cLines instead could overflow and let a bad band through.
    if (cLines > static_cast<UINT>(source.height) || StartScan > static_cast<UINT>(source.height) - cLines) return 0;
    // The surface is cut down to the lines in the buffer, so rows of the full picture that were
    // not handed over cannot be read.
    source.height = static_cast<int>(cLines);
    top = static_cast<LONG>(StartScan + cLines) - (ySrc + static_cast<LONG>(h));
  }
  DrawTarget t;
  if (!ResolveTarget(*dc, t)) return static_cast<int>(cLines);
  BlitSpec spec{};
  const POINT d = LogicalToSurface(*dc, t, xDest, yDest);
  spec.dx = d.x;
  spec.dy = d.y;
  spec.dw = static_cast<LONG>(w);
  spec.dh = static_cast<LONG>(h);
  spec.sx = xSrc;
  // Rows of the picture that lie in other bands fall outside the band's height here; top is
  // negative when the wanted part begins above the band.
  spec.sy = top;
  spec.sw = static_cast<LONG>(w);
  spec.sh = static_cast<LONG>(h);
  BlitSurface(*t.surface, t.clip, &source, spec);
  Done(t);
  return static_cast<int>(cLines);
}
