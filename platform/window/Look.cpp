// System colours, 3-D edges, frame-control glyphs and embossed drawing.
#include "platform/window/Look.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/Internal.h"

namespace {

// The grey desktop.
constexpr COLORREF kDefaultColors[kSysColorCount] = {
    RGB(192, 192, 192),  // scroll bar
    RGB(0, 128, 128),    // desktop
    RGB(0, 0, 128),      // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(192, 192, 192),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // 3-D face
    RGB(128, 128, 128),  // 3-D shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(192, 192, 192),  // inactive caption text
    RGB(255, 255, 255),  // 3-D highlight
    RGB(0, 0, 0),        // 3-D dark shadow
    RGB(223, 223, 223),  // 3-D light
    RGB(0, 0, 0),        // tip text
    RGB(255, 255, 225),  // tip background
};

// The current colours, shared by the drawing code below and the cached brushes. They hold zeros
// until EnsureColors or ResetSysColors copies the defaults, so read them through GetSysColor.
COLORREF g_colors[kSysColorCount] = {};
bool g_colorsSet = false;
HBRUSH g_brushes[kSysColorCount] = {};  // made once; the object table outlives the platform

// The flag is needed because an unfilled entry looks the same as black. Once set, later calls
// leave colours changed by SetSysColors alone.
void EnsureColors() {
  if (g_colorsSet) return;
  std::memcpy(g_colors, kDefaultColors, sizeof g_colors);
  g_colorsSet = true;
}

// Paints the opaque background of a text of no characters, so no brush has to be made. The DC's
// background colour is put back, and a rectangle without width or height draws nothing.
void Fill(HDC hdc, const RECT& r, COLORREF c) {
  if (IsRectEmpty(&r)) return;
  const COLORREF old = SetBkColor(hdc, c);
  ExtTextOut(hdc, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr);
  SetBkColor(hdc, old);
}

// One border of an edge: top and left lines in one colour, bottom and right in the other.
void Border(HDC hdc, const RECT& r, COLORREF topLeft, COLORREF bottomRight, UINT sides) {
  // Top and left stop one pixel short, so the bottom and right colour owns the two shared corners.
  // In a 10 by 10 box at the origin the top covers x 0 to 8, and the right line takes (9, 0).
  if (sides & BF_TOP) Fill(hdc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
  if (sides & BF_LEFT) Fill(hdc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
  if (sides & BF_BOTTOM) Fill(hdc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  if (sides & BF_RIGHT) Fill(hdc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

// Shrinks just the sides that were drawn, so the next ring or the fill reaches the edge where a
// side was left open.
void Deflate(RECT& r, UINT sides) {
  if (sides & BF_LEFT) ++r.left;
  if (sides & BF_TOP) ++r.top;
  if (sides & BF_RIGHT) --r.right;
  if (sides & BF_BOTTOM) --r.bottom;
}

// A glyph drawn from rows of '#' in one colour, its top-left at (x, y).
void Glyph(HDC hdc, int x, int y, const char* const* rows, int count, COLORREF c) {
  // Rows end at their terminating zero and pixels without '#' are left alone, so the background
  // shows through.
  for (int r = 0; r < count; ++r)
    for (int col = 0; rows[r][col] != '\0'; ++col)
      if (rows[r][col] == '#') SetPixelV(hdc, x + col, y + r, c);
}

void GlyphState(HDC hdc, int x, int y, const char* const* rows, int count, bool inactive) {
  if (inactive) {
    // The highlight goes down first, one pixel right and down; the shadow must follow, since it
    // covers the overlap and leaves a light rim.
    Glyph(hdc, x + 1, y + 1, rows, count, GetSysColor(COLOR_3DHILIGHT));
    Glyph(hdc, x, y, rows, count, GetSysColor(COLOR_3DSHADOW));
  } else {
    Glyph(hdc, x, y, rows, count, GetSysColor(COLOR_BTNTEXT));
  }
}

// Callers pass the number of rows and centre by widths written as numbers, so a picture of another
// size needs those changed too.
constexpr const char* kCheckMark[] = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};
constexpr const char* kCloseMark[] = {"##....##", ".##..##.", "..####..", "...##...", "..####..", ".##..##.", "##....##"};
constexpr const char* kArrowUp[] = {"...#...", "..###..", ".#####.", "#######"};
constexpr const char* kArrowDown[] = {"#######", ".#####.", "..###..", "...#..."};
constexpr const char* kArrowLeft[] = {"...#", "..##", ".###", "####", ".###", "..##", "...#"};
constexpr const char* kArrowRight[] = {"#...", "##..", "###.", "####", "###.", "##..", "#..."};
constexpr const char* kBullet[] = {".##.", "####", "####", ".##."};

void DrawCheckBox(HDC hdc, RECT r, UINT state) {
  const int size = 13;
  // The box sits at the left and is centred in height: in a 20 pixel high rectangle at 0 it runs
  // from 3 to 16.
  RECT box{r.left, r.top + (r.bottom - r.top - size) / 2, r.left + size, 0};
  box.bottom = box.top + size;
  // BF_ADJUST leaves the inside in box: two rings take 13 pixels down to 9, which holds the 7
  // pixel mark with one pixel around it.
  DrawEdge(hdc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  const bool inactive = (state & DFCS_INACTIVE) != 0;
  // A face-coloured inside marks a disabled box, one being pressed, or the checked third state.
  const bool grey = inactive || (state & DFCS_PUSHED) || (state & DFCS_BUTTON3STATE && state & DFCS_CHECKED);
  Fill(hdc, box, GetSysColor(grey ? COLOR_3DFACE : COLOR_WINDOW));
  if (state & DFCS_CHECKED) {
    const COLORREF ink = GetSysColor(inactive || (state & DFCS_BUTTON3STATE) ? COLOR_3DSHADOW : COLOR_WINDOWTEXT);
    Glyph(hdc, box.left + 1, box.top + 1, kCheckMark, 7, ink);
  }
}

void DrawRadio(HDC hdc, RECT r, UINT state) {
  const int size = 12;
  const int x0 = r.left;
  const int y0 = r.top + (r.bottom - r.top - size) / 2;
  const bool inactive = (state & DFCS_INACTIVE) != 0;
  const COLORREF inside = GetSysColor(inactive || (state & DFCS_PUSHED) ? COLOR_3DFACE : COLOR_WINDOW);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The centre lies between pixels 5 and 6, so the circle is symmetric over 12. Pixel (0, 5)
      // has d of about 5.5 and falls in the outer ring; (0, 0) has about 7.8 and keeps the
      // background.
      const double dx = x - 5.5, dy = y - 5.5;
      const double d = std::sqrt(dx * dx + dy * dy);
      // Splits the rings along the diagonal for the light from the upper left; points exactly on
      // it count as lower right.
      const bool upperLeft = dx + dy < 0;
      COLORREF c;
      if (d >= 6.0) continue;
      if (d >= 5.0)
        c = GetSysColor(upperLeft ? COLOR_3DSHADOW : COLOR_3DHILIGHT);
      else if (d >= 4.0)
        c = GetSysColor(upperLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT);
      else if ((state & DFCS_CHECKED) && d < 2.0)
        c = GetSysColor(inactive ? COLOR_3DSHADOW : COLOR_WINDOWTEXT);
      else
        c = inside;
      SetPixelV(hdc, x0 + x, y0 + y, c);
    }
}

void DrawButtonFace(HDC hdc, RECT r, bool pushed, bool flat) {
  // Flat matters just for a pushed button: one shadow line instead of the sunken edge. Unpushed,
  // it is raised like the others.
  if (pushed && flat) {
    Border(hdc, r, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DSHADOW), BF_RECT);
    Deflate(r, BF_RECT);
    Fill(hdc, r, GetSysColor(COLOR_3DFACE));
    return;
  }
  DrawEdge(hdc, &r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

}  // namespace

COLORREF GetSysColor(int nIndex) {
  // An unknown index reads as black, while GetSysColorBrush answers null for it.
  if (nIndex < 0 || nIndex >= kSysColorCount) return 0;
  EnsureColors();
  return g_colors[nIndex];
}

HBRUSH GetSysColorBrush(int nIndex) {
  if (nIndex < 0 || nIndex >= kSysColorCount) return nullptr;
  EnsureColors();
  // The brush is cached per index, and made again when its handle no longer names a brush.
  if (g_brushes[nIndex] == nullptr || FindBrush(g_brushes[nIndex]) == nullptr) {
    g_brushes[nIndex] = CreateSolidBrush(g_colors[nIndex]);
    // Marked as stock because the same handle is handed to every caller asking for this index.
    if (GdiObject* o = FindObject(g_brushes[nIndex])) o->stock = true;
  }
  return g_brushes[nIndex];
}

namespace {
// Changes the colour inside the existing brushes, so handles callers already hold paint the new
// colour without being fetched again.
void ApplyColors() {
  for (int i = 0; i < kSysColorCount; ++i)
    if (g_brushes[i] != nullptr)
      if (BrushObject* b = FindBrush(g_brushes[i])) b->color = g_colors[i];
}
}  // namespace

// Restores the defaults and the brushes, but tells no window and repaints nothing, unlike
// SetSysColors.
void ResetSysColors() {
  std::memcpy(g_colors, kDefaultColors, sizeof g_colors);
  g_colorsSet = true;
  ApplyColors();
}

BOOL SetSysColors(int cElements, const int* lpaElements, const COLORREF* lpaRgbValues) {
  if (cElements < 0 || (cElements > 0 && (lpaElements == nullptr || lpaRgbValues == nullptr))) return FALSE;
  EnsureColors();
  // Unknown indexes are skipped without failing the call, and the mask keeps just the three colour
  // bytes: 0x02FF8000 is stored as 0xFF8000.
  for (int i = 0; i < cElements; ++i)
    if (lpaElements[i] >= 0 && lpaElements[i] < kSysColorCount) g_colors[lpaElements[i]] = lpaRgbValues[i] & 0xFFFFFF;
  ApplyColors();
  // Before the platform has a desktop the colours are still set; there is just nobody to tell.
  if (!PlatformReady() || State().desktop == nullptr) return TRUE;
  // Handles are gathered first, because a window's handler may create or destroy top-level windows
  // and change the list being walked.
  std::vector<HWND> tops;
  for (WndNode* t : State().desktop->children) tops.push_back(t->hwnd);
  for (HWND h : tops) SendMessage(h, WM_SYSCOLORCHANGE, 0, 0);
  InvalidateScreenArea(RECT{0, 0, State().screenWidth, State().screenHeight});
  return TRUE;
}

// Draws up to two one-pixel rings from the outside in, shrinking a working copy after each. A 20
// by 20 box with EDGE_RAISED leaves an inside from 2 to 18. The fill covers what remains, and the
// caller's rectangle changes just under BF_ADJUST.
BOOL DrawEdge(HDC hdc, RECT* qrc, UINT edge, UINT grfFlags) {
  if (qrc == nullptr) return FALSE;
  RECT r = *qrc;
  const UINT sides = grfFlags & BF_RECT;
  const bool mono = (grfFlags & BF_MONO) != 0;
  const bool flat = (grfFlags & BF_FLAT) != 0;
  const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
  const COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
  if (edge & BDR_OUTER) {
    COLORREF tl, br;
    if (mono) {
      // Mono takes precedence over flat when both are set.
      tl = br = black;
    } else if (flat) {
      tl = br = shadow;
    } else if (edge & BDR_RAISEDOUTER) {
      // The raised outer ring uses the softer light and the darkest shadow; the inner one below
      // has the bright highlight and the mid shadow, which gives the rounded look.
      tl = GetSysColor(COLOR_3DLIGHT);
      br = GetSysColor(COLOR_3DDKSHADOW);
    } else {
      tl = shadow;
      br = GetSysColor(COLOR_3DHILIGHT);
    }
    Border(hdc, r, tl, br, sides);
    Deflate(r, sides);
  }
  if (edge & BDR_INNER) {
    COLORREF tl, br;
    if (mono || flat) {
      // The inner ring takes the face colour, so a flat or mono edge shows a single line but keeps
      // the two-pixel thickness of a full edge.
      tl = br = GetSysColor(COLOR_3DFACE);
    } else if (edge & BDR_RAISEDINNER) {
      tl = GetSysColor(COLOR_3DHILIGHT);
      br = shadow;
    } else {
      tl = GetSysColor(COLOR_3DDKSHADOW);
      br = GetSysColor(COLOR_3DLIGHT);
    }
    Border(hdc, r, tl, br, sides);
    Deflate(r, sides);
  }
  if (grfFlags & BF_MIDDLE) Fill(hdc, r, GetSysColor(mono ? COLOR_WINDOW : COLOR_3DFACE));
  if (grfFlags & BF_ADJUST) *qrc = r;
  return TRUE;
}

BOOL DrawFrameControl(HDC hdc, RECT* lprc, UINT uType, UINT uState) {
  if (lprc == nullptr) return FALSE;
  RECT r = *lprc;
  const bool pushed = (uState & DFCS_PUSHED) != 0;
  const bool inactive = (uState & DFCS_INACTIVE) != 0;
  const int w = r.right - r.left, h = r.bottom - r.top;
  switch (uType) {
    case DFC_BUTTON:
      if (uState & DFCS_BUTTONPUSH) {
        // A checked push button looks the same as one held down.
        DrawButtonFace(hdc, r, pushed || (uState & DFCS_CHECKED), (uState & DFCS_FLAT) != 0);
      } else if (uState & DFCS_BUTTONRADIO) {
        DrawRadio(hdc, r, uState);
      } else {
        DrawCheckBox(hdc, r, uState);
      }
      return TRUE;
    case DFC_CAPTION: {
      DrawButtonFace(hdc, r, pushed, false);
      // A pushed button moves its picture one pixel right and down with the face.
      const int d = pushed ? 1 : 0;
      GlyphState(hdc, r.left + (w - 8) / 2 + d, r.top + (h - 7) / 2 + d, kCloseMark, 7, inactive);
      return TRUE;
    }
    case DFC_SCROLL: {
      // The low four bits are one number, not separate flags, so they are compared as a whole.
      const UINT kind = uState & 0xF;
      if (kind == DFCS_SCROLLSIZEGRIP) {
        Fill(hdc, r, GetSysColor(COLOR_3DFACE));
        // Three diagonals run from the bottom edge up to the right edge, with o = 2, 6 and 10. For
        // o = 2 the highlight goes from (right - 3, bottom - 1) to (right - 1, bottom - 3), with
        // shadow pixels to its right. The k limits stop it in a box smaller than the diagonal.
        for (int i = 0; i < 3; ++i) {
          const int o = 4 * i + 2;
          for (int k = 0; k < o + 1 && k < w && k < h; ++k) {
            SetPixelV(hdc, r.right - 1 - o + k, r.bottom - 1 - k, GetSysColor(COLOR_3DHILIGHT));
            SetPixelV(hdc, r.right - o + k, r.bottom - 1 - k, GetSysColor(COLOR_3DSHADOW));
            SetPixelV(hdc, r.right + 1 - o + k, r.bottom - 1 - k, GetSysColor(COLOR_3DSHADOW));
          }
        }
        return TRUE;
      }
      DrawButtonFace(hdc, r, pushed, true);
      const int d = pushed ? 1 : 0;
      // The up arrow is the default; sideways arrows swap the 7 by 4 size to 4 by 7, so both the
      // centring and the row count must follow.
      const char* const* rows = kArrowUp;
      int gw = 7, gh = 4;
      if (kind == DFCS_SCROLLDOWN) rows = kArrowDown;
      if (kind == DFCS_SCROLLLEFT || kind == DFCS_SCROLLRIGHT) {
        rows = kind == DFCS_SCROLLLEFT ? kArrowLeft : kArrowRight;
        gw = 4;
        gh = 7;
      }
      GlyphState(hdc, r.left + (w - gw) / 2 + d, r.top + (h - gh) / 2 + d, rows, gh, inactive);
      return TRUE;
    }
    case DFC_MENU: {
      // Menu marks use the DC's text colour, so the caller sets it to match the item's text, such
      // as on a highlighted line.
      const COLORREF ink = GetTextColor(hdc);
      const UINT kind = uState & 0xF;
      if (kind == DFCS_MENUCHECK)
        Glyph(hdc, r.left + (w - 7) / 2, r.top + (h - 7) / 2, kCheckMark, 7, ink);
      else if (kind == DFCS_MENUBULLET)
        Glyph(hdc, r.left + (w - 4) / 2, r.top + (h - 4) / 2, kBullet, 4, ink);
      else
        Glyph(hdc, r.left + (w - 4) / 2, r.top + (h - 7) / 2, kArrowRight, 7, ink);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

int DrawTextState(HDC hdc, LPCSTR text, int count, RECT* rc, UINT format, BOOL bDisabled) {
  if (rc == nullptr) return 0;
  // Measuring ignores the disabled look: the size answered is that of the plain text, without the
  // extra pixel of the highlight.
  if (!bDisabled || (format & DT_CALCRECT)) return DrawText(hdc, text, count, rc, format);
  // Must be transparent, or the background of the second text would wipe out the highlight drawn
  // under it.
  const int oldMode = SetBkMode(hdc, TRANSPARENT);
  const COLORREF oldColor = SetTextColor(hdc, GetSysColor(COLOR_3DHILIGHT));
  // The highlight uses a shifted copy, so the caller's rectangle and the returned height belong to
  // the unshifted text.
  RECT moved = *rc;
  OffsetRect(&moved, 1, 1);
  DrawText(hdc, text, count, &moved, format);
  SetTextColor(hdc, GetSysColor(COLOR_3DSHADOW));
  const int height = DrawText(hdc, text, count, rc, format);
  SetTextColor(hdc, oldColor);
  SetBkMode(hdc, oldMode);
  return height;
}

BOOL DrawBitmapState(HDC hdc, HBITMAP bitmap, int x, int y, BOOL bDisabled) {
  BITMAP bm;
  // GetObject answers 0 for a handle that is not a bitmap, which ends the call before a DC is
  // made.
  if (bitmap == nullptr || GetObject(bitmap, sizeof bm, &bm) == 0) return FALSE;
  HDC mem = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(mem, bitmap);
  if (!bDisabled) {
    BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  } else {
    // The picture's dark pixels, embossed: highlight one pixel down and right, then shadow.
    std::vector<bool> ink(static_cast<std::size_t>(bm.bmWidth) * static_cast<std::size_t>(bm.bmHeight));
    for (int py = 0; py < bm.bmHeight; ++py)
      for (int px = 0; px < bm.bmWidth; ++px) {
        const COLORREF c = GetPixel(mem, px, py);
        // Weighted brightness from 0 to 255. Grey 128 gives 128 and becomes ink; the button face
        // grey 192 gives 192 and stays clear, as does a pixel that cannot be read.
        const int lum = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
        ink[static_cast<std::size_t>(py) * bm.bmWidth + px] = c != CLR_INVALID && lum < 160;
      }
    // One complete pass per colour: mixing them would let a later highlight pixel cover a shadow
    // already drawn.
    for (int pass = 0; pass < 2; ++pass) {
      const COLORREF c = GetSysColor(pass == 0 ? COLOR_3DHILIGHT : COLOR_3DSHADOW);
      const int d = pass == 0 ? 1 : 0;
      for (int py = 0; py < bm.bmHeight; ++py)
        for (int px = 0; px < bm.bmWidth; ++px)
          if (ink[static_cast<std::size_t>(py) * bm.bmWidth + px]) SetPixelV(hdc, x + px + d, y + py + d, c);
    }
  }
  // The old bitmap goes back first, so the caller's is no longer selected when the DC is deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
  return TRUE;
}

// Handles bitmaps and the two text kinds; other kinds answer FALSE. The brush and the callback are
// not used, and a bitmap is drawn at its own size whatever cx and cy say.
BOOL DrawState(HDC hdc, HBRUSH, void*, LPARAM lData, WPARAM wData, int x, int y, int cx, int cy, UINT uFlags) {
  const UINT kind = uFlags & 0x000F;
  const BOOL disabled = (uFlags & DSS_DISABLED) != 0;
  if (kind == DST_BITMAP) return DrawBitmapState(hdc, reinterpret_cast<HBITMAP>(lData), x, y, disabled);
  if (kind != DST_TEXT && kind != DST_PREFIXTEXT) return FALSE;
  const auto* text = reinterpret_cast<LPCSTR>(lData);
  // A length of 0 means the text runs to its terminating zero; null text counts as empty.
  const int len = wData != 0 ? static_cast<int>(wData) : (text != nullptr ? static_cast<int>(std::strlen(text)) : 0);
  SIZE size{};
  GetTextExtentPoint32(hdc, text, len, &size);
  // A width or height of 0 or less takes the measured size. Right alignment therefore shows just
  // when cx is wider than the text.
  RECT r{x, y, x + (cx > 0 ? cx : size.cx), y + (cy > 0 ? cy : size.cy)};
  // Plain text keeps its '&' characters; prefix text turns them into underlines.
  const UINT format = DT_SINGLELINE | DT_NOCLIP | (kind == DST_TEXT ? DT_NOPREFIX : 0) | (uFlags & DSS_RIGHT ? DT_RIGHT : 0);
  // Set here for the enabled case, which DrawTextState draws in whatever background mode it finds.
  const int mode = SetBkMode(hdc, TRANSPARENT);
  DrawTextState(hdc, text, len, &r, format, disabled);
  SetBkMode(hdc, mode);
  return TRUE;
}
