// Window chrome: the frame, the caption with its text and close box, client edges and a
// window's own scroll bars; where a point lies on them; moving by the caption, sizing by the
// frame, pressing the close box and scrolling with the own bars.
#include <algorithm>

#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/Internal.h"
#include "platform/window/Look.h"
#include "platform/controls/ControlsInternal.h"
#include "platform/menus/MenuInternal.h"

namespace {

// The eight codes run in the same order as the hit codes HTLEFT to HTBOTTOMRIGHT, because
// NcButtonDown converts one to the other by subtraction. They travel in the low four bits of
// SC_SIZE, so a value must stay between 1 and 15.
constexpr UINT WMSZ_LEFT = 1;
constexpr UINT WMSZ_RIGHT = 2;
constexpr UINT WMSZ_TOP = 3;
constexpr UINT WMSZ_TOPLEFT = 4;
constexpr UINT WMSZ_TOPRIGHT = 5;
constexpr UINT WMSZ_BOTTOM = 6;
constexpr UINT WMSZ_BOTTOMLEFT = 7;
constexpr UINT WMSZ_BOTTOMRIGHT = 8;
// The first delay and the repeat delay share this timer id, so setting the timer again replaces
// the running one instead of adding a second.
constexpr UINT_PTR kScrollRepeatTimer = 0xFFF0;
constexpr UINT kScrollFirstDelay = 300;
constexpr UINT kScrollRepeatDelay = 50;

// The parts of a window's frame, in window coordinates (its top-left at 0, 0).
struct Layout {
  RECT window;
  int frame = 0;  // border width of each side
  bool caption = false;
  // One pixel shorter than SM_CYCAPTION; NcPaint draws the remaining row as a line in the face
  // colour.
  RECT captionBand;
  RECT closeBox;  // empty without a system menu
  RECT menuBand;  // the menu bar, under the caption; empty without one
  RECT edge;      // inside the frame, caption and menu bar: where client edges are drawn
  RECT vscroll;   // empty without the bar
  RECT hscroll;
  RECT sizeBox;   // the corner between two bars
  RECT client;
};

// The widest style wins. WS_CAPTION contains the WS_DLGFRAME bit, so a captioned window without
// WS_THICKFRAME gets the dialog frame's width, not the thin border.
int FrameWidth(const WndNode* n) {
  if (n->style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if ((n->style & WS_DLGFRAME) || (n->exStyle & WS_EX_DLGMODALFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
  if (n->style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

// Works from the outside in: r is the space still free, and each part cuts its share from it.
// Measuring the client area, painting and hit testing all use this result, so a change here moves
// all three together. Only the size of windowRect matters, not its position.
Layout LayoutOf(const WndNode* n, const RECT& windowRect) {
  Layout l;
  l.window = RECT{0, 0, windowRect.right - windowRect.left, windowRect.bottom - windowRect.top};
  l.frame = FrameWidth(n);
  RECT r = l.window;
  InflateRect(&r, -l.frame, -l.frame);
  // WS_CAPTION is two bits, so both must be present; a window with WS_BORDER alone has no caption.
  l.caption = (n->style & WS_CAPTION) == WS_CAPTION;
  if (l.caption) {
    const int height = GetSystemMetrics(SM_CYCAPTION);
    l.captionBand = RECT{r.left, r.top, r.right, r.top + height - 1};
    if (n->style & WS_SYSMENU) {
      // The box is centred in the band and ends two pixels before its right end. With SM_CXSIZE
      // and SM_CYSIZE at 18 and a caption height of 19, it is 16 by 14 and starts (18 - 14) / 2 =
      // 2 pixels down.
      const int w = GetSystemMetrics(SM_CXSIZE) - 2, h = GetSystemMetrics(SM_CYSIZE) - 4;
      const int top = l.captionBand.top + (height - 1 - h) / 2;
      l.closeBox = RECT{l.captionBand.right - 2 - w, top, l.captionBand.right - 2, top + h};
    }
    r.top += height;
  }
  if (!n->IsChild() && MenuOf(n->menu) != nullptr) {
    // The bar gets at most the height that is left, and never a negative one, so a very low window
    // cannot push r.top past r.bottom here.
    const int height = std::min(MenuBarHeight(n->menu, r.right - r.left), std::max(0, static_cast<int>(r.bottom - r.top)));
    l.menuBand = RECT{r.left, r.top, r.right, r.top + height};
    r.top += height;
  }
  l.edge = r;
  // These insets must equal what DrawEdge takes for the same styles in NcPaint: two pixels for the
  // sunken edge and one for the static edge. With both styles they add up to three.
  if (n->exStyle & WS_EX_CLIENTEDGE) InflateRect(&r, -2, -2);
  if (n->exStyle & WS_EX_STATICEDGE) InflateRect(&r, -1, -1);
  const int sv = GetSystemMetrics(SM_CXVSCROLL), sh = GetSystemMetrics(SM_CYHSCROLL);
  // Both bars are tested before either takes space, so one bar cannot make the other vanish. For
  // an area of 100 by 80 and bars 16 thick, the vertical bar is 16 by 64, the horizontal one 84 by
  // 16, the corner 16 by 16 and the client area 84 by 64.
  const bool v = (n->style & WS_VSCROLL) != 0 && r.right - r.left >= sv;
  const bool h = (n->style & WS_HSCROLL) != 0 && r.bottom - r.top >= sh;
  if (v) l.vscroll = RECT{r.right - sv, r.top, r.right, r.bottom - (h ? sh : 0)};
  if (h) l.hscroll = RECT{r.left, r.bottom - sh, r.right - (v ? sv : 0), r.bottom};
  if (v && h) l.sizeBox = RECT{r.right - sv, r.bottom - sh, r.right, r.bottom};
  if (v) r.right -= sv;
  if (h) r.bottom -= sh;
  // When the frame parts need more room than the window has, the client area becomes empty rather
  // than inverted.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  l.client = r;
  return l;
}

// A child window counts as active when the top-level window above it is the active one.
bool IsActiveFrame(const WndNode* n) {
  const WndNode* top = TopLevelOf(const_cast<WndNode*>(n));
  return top != nullptr && top->hwnd == State().active;
}

// Paints nothing itself: it marks the frame as dirty and flags that painting is pending. A handle
// without a node is ignored.
void InvalidateFrame(HWND h) {
  if (WndNode* n = NodeOf(h)) {
    n->ncDirty = true;
    State().paintPending = true;
  }
}

// Returns a reference into the node, so callers change the bar's live state. Any value other than
// SB_HORZ selects the vertical bar.
ScrollData& BarData(WndNode* n, int bar) { return bar == SB_HORZ ? n->hscroll : n->vscroll; }

// The bar's layout on the screen.
bool ScreenBar(const WndNode* n, int bar, RECT* out, ScrollLayout* layout) {
  // Without a visible bar the outputs stay untouched, so callers must check the result before
  // using them.
  if (!NcScrollBarRect(n, bar, out)) return false;
  const ScrollData& d = bar == SB_HORZ ? n->hscroll : n->vscroll;
  *layout = ScrollLayoutOf(*out, bar == SB_VERT, d, NodeEnabled(n) && d.disabledArrows != ESB_DISABLE_BOTH);
  return true;
}

// Posted rather than sent, so the window's scroll handler does not run inside the tracking code.
// The position is cut to 16 bits: 70000 arrives as 4464.
void PostScroll(HWND h, int bar, UINT code, int pos) {
  PostMessage(h, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
              0);
}

// Timer callback that repeats a held arrow or page area. It posts another step only while the
// cursor is over the part first pressed; elsewhere it shows the part released but keeps ticking,
// so moving back resumes the scrolling. Once the track has ended or belongs to another window, it
// stops its own timer.
void ScrollRepeat(HWND h, UINT, UINT_PTR, DWORD) {
  FrameTrack& t = State().track;
  WndNode* n = NodeOf(h);
  if (n == nullptr || t.kind != FrameTrack::kScroll || t.hwnd != h) {
    KillTimer(h, kScrollRepeatTimer);
    return;
  }
  RECT r;
  ScrollLayout l;
  POINT cursor;
  GetCursorPos(&cursor);
  if (ScreenBar(n, t.edge, &r, &l) && ScrollPartAt(l, cursor) == t.part) {
    PostScroll(h, t.edge, static_cast<UINT>(ScrollCodeOfPart(t.part)), 0);
    BarData(n, t.edge).pressedPart = t.part;
  } else {
    BarData(n, t.edge).pressedPart = 0;
  }
  InvalidateFrame(h);
  // Replaces the longer first delay with the short one; later ticks just set the same interval
  // again.
  SetTimer(h, kScrollRepeatTimer, kScrollRepeatDelay, ScrollRepeat);
}

// Fills in defaults, then lets the window change them through WM_GETMINMAXINFO. The default
// maximum exceeds the screen by a border on each side: with a border of 4, a 1024 by 768 screen
// gives 1032 by 776 at (-4, -4).
MINMAXINFO TrackLimits(HWND h) {
  MINMAXINFO mmi{};
  const int border = GetSystemMetrics(SM_CXFRAME);
  mmi.ptMaxSize = POINT{State().screenWidth + 2 * border, State().screenHeight + 2 * border};
  mmi.ptMaxPosition = POINT{-border, -border};
  mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi.ptMaxTrackSize = mmi.ptMaxSize;
  SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  return mmi;
}

// Computes the new rectangle from the one at the start of the drag and the total mouse distance,
// so clamping on one move leaves no error for the next.
void TrackSize(HWND h, const FrameTrack& t, POINT pt) {
  const MINMAXINFO mmi = TrackLimits(h);
  const int dx = pt.x - t.start.x, dy = pt.y - t.start.y;
  RECT r = t.startRect;
  const UINT e = static_cast<UINT>(t.edge);
  const bool left = e == WMSZ_LEFT || e == WMSZ_TOPLEFT || e == WMSZ_BOTTOMLEFT;
  const bool right = e == WMSZ_RIGHT || e == WMSZ_TOPRIGHT || e == WMSZ_BOTTOMRIGHT;
  const bool top = e == WMSZ_TOP || e == WMSZ_TOPLEFT || e == WMSZ_TOPRIGHT;
  const bool bottom = e == WMSZ_BOTTOM || e == WMSZ_BOTTOMLEFT || e == WMSZ_BOTTOMRIGHT;
  // The upper limit is raised to the lower one if it is smaller, so the minimum size wins when the
  // two conflict.
  const auto clampSize = [](LONG size, LONG lo, LONG hi) { return std::max(lo, std::min(size, std::max(lo, hi))); };
  // The right side stays put and the left one follows from the clamped width. With sides at 100
  // and 300, a drag of 150 to the right and a minimum of 112, the width of 50 becomes 112 and the
  // left side stops at 188.
  if (left) r.left = r.right - clampSize(t.startRect.right - (t.startRect.left + dx), mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
  if (right) r.right = r.left + clampSize(t.startRect.right + dx - t.startRect.left, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
  if (top) r.top = r.bottom - clampSize(t.startRect.bottom - (t.startRect.top + dy), mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
  if (bottom) r.bottom = r.top + clampSize(t.startRect.bottom + dy - t.startRect.top, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
  SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void StartTrack(FrameTrack::Kind kind, HWND h, int edge, POINT pt) {
  WndNode* n = NodeOf(h);
  if (n == nullptr) return;
  // A track still running is finished as if the button had been released, so its bar state and
  // closing messages are dealt with before the record is overwritten.
  EndFrameTrack(false);
  FrameTrack& t = State().track;
  t = FrameTrack();
  t.kind = kind;
  t.hwnd = h;
  t.edge = edge;
  t.start = pt;
  t.startRect = n->rect;
  // Sent last, when the track is already recorded. EndFrameTrack sends the matching
  // WM_EXITSIZEMOVE.
  if (kind == FrameTrack::kMove || kind == FrameTrack::kSize) SendMessage(h, WM_ENTERSIZEMOVE, 0, 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------

void NcCalcSize(const WndNode* n, RECT* rect) {
  const Layout l = LayoutOf(n, *rect);
  // The layout is relative to the window, so the original corner is kept to shift the result back.
  // A window at (100, 50) whose client area starts at (4, 23) yields (104, 73).
  const RECT base = *rect;
  *rect = l.client;
  OffsetRect(rect, base.left, base.top);
}

// The band is in window coordinates, as in the layout, not in screen coordinates.
RECT MenuBarBand(const WndNode* n) { return LayoutOf(n, n->rect).menuBand; }

// Returns false and leaves screenRect alone when the bar is missing or too small to exist.
bool NcScrollBarRect(const WndNode* n, int bar, RECT* screenRect) {
  const RECT wr = NodeScreenRect(n);
  const Layout l = LayoutOf(n, wr);
  RECT r = bar == SB_HORZ ? l.hscroll : l.vscroll;
  if (IsRectEmpty(&r)) return false;
  OffsetRect(&r, wr.left, wr.top);
  *screenRect = r;
  return true;
}

void NcPaint(WndNode* n) {
  const HWND h = n->hwnd;
  const Layout l = LayoutOf(n, n->rect);
  // The client area covers the whole window, so there is no frame to draw.
  if (EqualRect(&l.client, &l.window)) return;
  const HDC hdc = GetWindowDC(h);
  if (hdc == nullptr) return;
  RECT client = n->client;  // the client area as the window computed it: never painted over here
  ExcludeClipRect(hdc, client.left, client.top, client.right, client.bottom);
  RECT r = l.window;
  if (l.frame >= 3) {
    // The raised edge uses two pixels and BF_ADJUST shrinks r past them; the loop fills the rest
    // ring by ring. A frame of 4 gets two rings.
    DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    HBRUSH face = GetSysColorBrush(IsActiveFrame(n) ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    for (int i = 2; i < l.frame; ++i) {
      FrameRect(hdc, &r, face);
      InflateRect(&r, -1, -1);
    }
  } else if (l.frame == 1) {
    FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
  }
  if (l.caption) {
    const bool active = IsActiveFrame(n);
    FillRect(hdc, &l.captionBand, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    RECT line{l.captionBand.left, l.captionBand.bottom, l.captionBand.right, l.captionBand.bottom + 1};
    FillRect(hdc, &line, GetSysColorBrush(COLOR_3DFACE));
    RECT text = l.captionBand;
    text.left += 4;
    if (!IsRectEmpty(&l.closeBox)) text.right = l.closeBox.left - 2;
    // The previous mode and colour are put back after the text, so the menu bar and scroll bars
    // drawn later on this DC do not inherit them.
    const int mode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF color = SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawText(hdc, n->text.data(), static_cast<int>(n->text.size()), &text,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SetTextColor(hdc, color);
    SetBkMode(hdc, mode);
    if (!IsRectEmpty(&l.closeBox)) {
      const FrameTrack& t = State().track;
      // The box looks pressed only while this window's close track is running and the cursor is
      // over it.
      const bool pressed = t.kind == FrameTrack::kClose && t.hwnd == h && t.inside;
      RECT box = l.closeBox;
      DrawFrameControl(hdc, &box, DFC_CAPTION, DFCS_CAPTIONCLOSE | (pressed ? DFCS_PUSHED : 0));
    }
  }
  if (!IsRectEmpty(&l.menuBand)) PaintMenuBar(hdc, n, l.menuBand);
  RECT edge = l.edge;
  if (n->exStyle & WS_EX_CLIENTEDGE) DrawEdge(hdc, &edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (n->exStyle & WS_EX_STATICEDGE) DrawEdge(hdc, &edge, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  const bool enabled = NodeEnabled(n);
  if (!IsRectEmpty(&l.vscroll))
    PaintScrollBar(hdc, l.vscroll, true, n->vscroll, enabled && n->vscroll.disabledArrows != ESB_DISABLE_BOTH);
  if (!IsRectEmpty(&l.hscroll))
    PaintScrollBar(hdc, l.hscroll, false, n->hscroll, enabled && n->hscroll.disabledArrows != ESB_DISABLE_BOTH);
  if (!IsRectEmpty(&l.sizeBox)) {
    RECT box = l.sizeBox;
    // The grip appears only if the corner touches the inside of a sizable frame. A client edge
    // moves the corner inwards, so such a window gets a plain filled square.
    if ((n->style & WS_THICKFRAME) && box.right == l.window.right - l.frame && box.bottom == l.window.bottom - l.frame)
      DrawFrameControl(hdc, &box, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    else
      FillRect(hdc, &box, GetSysColorBrush(COLOR_3DFACE));
  }
  ReleaseDC(h, hdc);
}

// Takes a screen point. The tests go from the client area to the frame and then inwards, and the
// order matters where areas overlap.
LRESULT NcHitTest(const WndNode* n, POINT pt) {
  const RECT wr = NodeScreenRect(n);
  if (!PtInRect(&wr, pt)) return HTNOWHERE;
  const RECT cr = NodeClientScreenRect(n);
  if (PtInRect(&cr, pt)) return HTCLIENT;
  const Layout l = LayoutOf(n, wr);
  const POINT p{pt.x - wr.left, pt.y - wr.top};
  RECT inner = l.window;
  InflateRect(&inner, -l.frame, -l.frame);
  if (!PtInRect(&inner, p)) {
    if (!(n->style & WS_THICKFRAME)) return HTBORDER;
    // Corners reach along the sides beyond the frame's own width, which makes them easier to grab.
    // With a caption height of 19 and a frame of 4, a point on the left border less than 23 pixels
    // from the top sizes the top-left corner.
    const int corner = GetSystemMetrics(SM_CYCAPTION) + l.frame;
    const bool nearTop = p.y < corner, nearBottom = p.y >= l.window.bottom - corner;
    const bool nearLeft = p.x < corner, nearRight = p.x >= l.window.right - corner;
    if (p.x < inner.left) return nearTop ? HTTOPLEFT : nearBottom ? HTBOTTOMLEFT : HTLEFT;
    if (p.x >= inner.right) return nearTop ? HTTOPRIGHT : nearBottom ? HTBOTTOMRIGHT : HTRIGHT;
    if (p.y < inner.top) return nearLeft ? HTTOPLEFT : nearRight ? HTTOPRIGHT : HTTOP;
    return nearLeft ? HTBOTTOMLEFT : nearRight ? HTBOTTOMRIGHT : HTBOTTOM;
  }
  // Must come before the caption test, since the menu band also lies above edge.top.
  if (PtInRect(&l.menuBand, p)) return HTMENU;
  if (l.caption && p.y < l.edge.top) return PtInRect(&l.closeBox, p) ? HTCLOSE : HTCAPTION;
  if (PtInRect(&l.vscroll, p)) return HTVSCROLL;
  if (PtInRect(&l.hscroll, p)) return HTHSCROLL;
  if (PtInRect(&l.sizeBox, p)) return (n->style & WS_THICKFRAME) ? HTGROWBOX : HTBORDER;
  return HTBORDER;
}

// Turns most hits into WM_SYSCOMMAND, so the window procedure sees the command before any tracking
// starts. The close box is tracked directly and sends its command only on release.
void NcButtonDown(HWND h, LRESULT hit, POINT pt) {
  WndNode* n = NodeOf(h);
  if (n == nullptr) return;
  const LPARAM lp = MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
  switch (hit) {
    case HTCAPTION:
      SendMessage(h, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lp);
      break;
    case HTMENU:
      SendMessage(h, WM_SYSCOMMAND, SC_MOUSEMENU, lp);
      break;
    case HTCLOSE:
      StartTrack(FrameTrack::kClose, h, 0, pt);
      // Set after StartTrack, which resets the whole record.
      State().track.inside = true;
      InvalidateFrame(h);
      break;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
      // For example HTBOTTOMRIGHT is 17 and HTLEFT is 10, so the code is 17 - 10 + 1 = 8,
      // WMSZ_BOTTOMRIGHT.
      SendMessage(h, WM_SYSCOMMAND, SC_SIZE | static_cast<WPARAM>(hit - HTLEFT + WMSZ_LEFT), lp);
      break;
    case HTGROWBOX:
      SendMessage(h, WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, lp);
      break;
    case HTVSCROLL:
      SendMessage(h, WM_SYSCOMMAND, SC_VSCROLL | HTVSCROLL, lp);
      break;
    case HTHSCROLL:
      SendMessage(h, WM_SYSCOMMAND, SC_HSCROLL | HTHSCROLL, lp);
      break;
    default:
      break;
  }
}

void NcSysCommand(HWND h, WPARAM command, POINT pt) {
  WndNode* n = NodeOf(h);
  if (n == nullptr) return;
  // The low four bits carry a detail such as the side to size, so they are masked off before
  // comparing.
  switch (command & 0xFFF0) {
    case SC_MOVE:
      if (!n->zoomed && !n->iconic) StartTrack(FrameTrack::kMove, h, 0, pt);
      break;
    case SC_SIZE:
      if ((n->style & WS_THICKFRAME) && !n->zoomed && !n->iconic)
        StartTrack(FrameTrack::kSize, h, static_cast<int>(command & 0x000F), pt);
      break;
    case SC_VSCROLL:
    case SC_HSCROLL: {
      const int bar = (command & 0xFFF0) == SC_VSCROLL ? SB_VERT : SB_HORZ;
      RECT r;
      ScrollLayout l;
      if (!ScreenBar(n, bar, &r, &l) || !l.active) break;
      const int part = ScrollPartAt(l, pt);
      if (part == kPartNone) break;
      // Comes before the bar's state is set, because ending an earlier track on the same bar
      // clears pressedPart and tracking.
      StartTrack(FrameTrack::kScroll, h, bar, pt);
      FrameTrack& t = State().track;
      t.part = part;
      ScrollData& d = BarData(n, bar);
      if (part == kPartThumb) {
        // Remembers where on the thumb it was grabbed, so it does not jump to the cursor. Grabbed
        // at 146 with its top at 140, the offset is 6, and a cursor at 160 puts the top at 154.
        t.thumbOffset = bar == SB_VERT ? pt.y - l.thumb.top : pt.x - l.thumb.left;
        d.tracking = true;
        d.trackPos = d.pos;
      } else {
        d.pressedPart = part;
        // The first step happens at once; the timer adds more after the first delay.
        PostScroll(h, bar, static_cast<UINT>(ScrollCodeOfPart(part)), 0);
        SetTimer(h, kScrollRepeatTimer, kScrollFirstDelay, ScrollRepeat);
      }
      InvalidateFrame(h);
      break;
    }
    default:
      break;
  }
}

void EndFrameTrack(bool cancel) {
  PlatformState& s = State();
  // Works on a copy and clears the shared track first, so code run by the messages below finds no
  // track, and a nested call returns at once.
  FrameTrack t = s.track;
  if (t.kind == FrameTrack::kNone) return;
  s.track = FrameTrack();
  WndNode* n = NodeOf(t.hwnd);
  if (n == nullptr) return;
  switch (t.kind) {
    case FrameTrack::kMove:
    case FrameTrack::kSize:
      if (cancel)
        SetWindowPos(t.hwnd, nullptr, t.startRect.left, t.startRect.top, t.startRect.right - t.startRect.left,
                     t.startRect.bottom - t.startRect.top, SWP_NOZORDER | SWP_NOACTIVATE);
      // Moving the window back can run its own code, so the handle is looked up again before the
      // message is sent.
      if (NodeOf(t.hwnd) != nullptr) SendMessage(t.hwnd, WM_EXITSIZEMOVE, 0, 0);
      break;
    case FrameTrack::kScroll: {
      KillTimer(t.hwnd, kScrollRepeatTimer);
      ScrollData& d = BarData(n, t.edge);
      // The final position is posted before SB_ENDSCROLL. The bar's pos is not changed here; the
      // window receives the position in the message.
      if (t.part == kPartThumb && !cancel) PostScroll(t.hwnd, t.edge, SB_THUMBPOSITION, d.trackPos);
      d.tracking = false;
      d.pressedPart = 0;
      PostScroll(t.hwnd, t.edge, SB_ENDSCROLL, 0);
      InvalidateFrame(t.hwnd);
      break;
    }
    case FrameTrack::kClose:
      InvalidateFrame(t.hwnd);
      // Releasing outside the box or pressing Escape closes nothing. The message carries the point
      // of the press, not of the release.
      if (t.inside && !cancel)
        PostMessage(t.hwnd, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(static_cast<WORD>(t.start.x), static_cast<WORD>(t.start.y)));
      break;
    default:
      break;
  }
}

// Returns true when the event was used up by the running track, false when it should go on to
// normal handling.
bool FrameTrackInput(const InputEvent& ev) {
  FrameTrack& t = State().track;
  if (t.kind == FrameTrack::kNone) return false;
  WndNode* n = NodeOf(t.hwnd);
  if (n == nullptr) {
    t = FrameTrack();
    return false;
  }
  switch (ev.kind) {
    case InputEvent::kMouseMove:
      switch (t.kind) {
        case FrameTrack::kMove:
          // Adds the total mouse distance to the starting position; SWP_NOSIZE makes the two zero
          // sizes irrelevant.
          SetWindowPos(t.hwnd, nullptr, t.startRect.left + ev.pt.x - t.start.x, t.startRect.top + ev.pt.y - t.start.y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
          break;
        case FrameTrack::kSize:
          TrackSize(t.hwnd, t, ev.pt);
          break;
        case FrameTrack::kClose: {
          const RECT wr = NodeScreenRect(n);
          const Layout l = LayoutOf(n, wr);
          RECT box = l.closeBox;
          OffsetRect(&box, wr.left, wr.top);
          const bool inside = PtInRect(&box, ev.pt) != 0;
          // Repaints only when the cursor crosses the box's border, not on every move.
          if (inside != t.inside) {
            t.inside = inside;
            InvalidateFrame(t.hwnd);
          }
          break;
        }
        case FrameTrack::kScroll: {
          RECT r;
          ScrollLayout l;
          if (!ScreenBar(n, t.edge, &r, &l)) break;
          ScrollData& d = BarData(n, t.edge);
          if (t.part == kPartThumb) {
            const int along = t.edge == SB_VERT ? ev.pt.y : ev.pt.x;
            const int pos = ScrollPosFromThumb(l, d, along - t.thumbOffset);
            // Moves that leave the position unchanged post no message. d.trackPos is also what
            // EndFrameTrack reports on release.
            if (pos != d.trackPos) {
              d.trackPos = pos;
              PostScroll(t.hwnd, t.edge, SB_THUMBTRACK, pos);
              InvalidateFrame(t.hwnd);
            }
          } else {
            // Only the pressed look changes here; ScrollRepeat does its own cursor test before it
            // posts a step.
            const int pressed = ScrollPartAt(l, ev.pt) == t.part ? t.part : 0;
            if (pressed != d.pressedPart) {
              d.pressedPart = pressed;
              InvalidateFrame(t.hwnd);
            }
          }
          break;
        }
        default:
          break;
      }
      return true;
    case InputEvent::kButtonUp:
      // Releasing another button is swallowed but leaves the track running.
      if (ev.button == VK_LBUTTON) EndFrameTrack(false);
      return true;
    case InputEvent::kButtonDown:
      return true;
    case InputEvent::kKeyDown:
      // Escape cancels the track; other keys are swallowed, so typing does not reach a window
      // during a drag.
      if (ev.vk == VK_ESCAPE) EndFrameTrack(true);
      return true;
    case InputEvent::kKeyUp:
    case InputEvent::kChar:
      return true;
    default:
      return false;
  }
}
