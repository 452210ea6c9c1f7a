// Scroll bars: the geometry and drawing every bar shares, the "ScrollBar" control, the
// functions over a window's own bars and CWnd's scroll members.
#include "platform/controls/ScrollBar.h"

#include <algorithm>

#include "platform/gdi/Dc.h"
#include "platform/dialog/Dialog.h"
#include "platform/window/Look.h"
#include "platform/controls/ControlsInternal.h"

namespace {

// Lays out, paints and drives scroll bars from ScrollData records, held in a window's node for its
// own two bars and in ScrollBarState for a control. ScrollLayoutOf turns a record and a rectangle
// into arrows, track and thumb, and both painting and the control's hit testing use that layout.
// Mouse and keys never change the position: the control sends WM_HSCROLL or WM_VSCROLL and the
// parent has to set the new one. A mouse action starts in MouseDown, lives on capture and a timer,
// and ends in EndAction through WM_CAPTURECHANGED. The functions over bars send SBM_ messages for
// SB_CTL and otherwise reach the record through BarOf.
constexpr UINT_PTR kRepeatTimer = 1;
// Milliseconds: a held arrow or track area acts at once, again after 300, then every 50.
constexpr UINT kFirstDelay = 300;
constexpr UINT kRepeatDelay = 50;
constexpr int kMinThumb = 8;

// Counts the positions with both ends included: 0..99 gives 100.
int Range(const ScrollData& d) { return d.max >= d.min ? d.max - d.min + 1 : 0; }

// The order matters, since each step uses the ones before: the page is cut to the range, and
// ScrollLimit needs the final maximum and page. With 0..99, page 20 and position 95, the limit is
// 99 - 19 = 80 and the position becomes 80. A backwards range shrinks to its minimum.
void Clamp(ScrollData& d) {
  if (d.max < d.min) d.max = d.min;
  d.page = std::max(0, std::min(d.page, Range(d)));
  d.pos = std::max(d.min, std::min(d.pos, ScrollLimit(d)));
  d.trackPos = std::max(d.min, std::min(d.trackPos, ScrollLimit(d)));
}

// The control's state: its values, and the mouse or key action going on.
struct ScrollBarState : WndState {
  ScrollData data;
  // Stays the same for the whole action, while data.pressedPart, the part drawn as pushed, drops
  // to none when the pointer slides off.
  int part = kPartNone;  // held by the mouse
  // Distance from the thumb's leading edge to the point pressed, so the thumb does not jump to the
  // pointer when a drag starts.
  int thumbOffset = 0;
  // Set by a key that scrolled, so that WM_KEYUP sends SB_ENDSCROLL only after such a key.
  bool keyDown = false;
};

bool Vertical(HWND h) {
  WndNode* n = NodeOf(h);
  return n != nullptr && (n->style & SBS_VERT) != 0;
}

bool IsSizeBox(HWND h) {
  WndNode* n = NodeOf(h);
  return n != nullptr && (n->style & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0;
}

// The node is used without a null test, so h must be a live window. Disabling both arrows makes
// the whole bar inactive; disabling one does not.
ScrollLayout ControlLayout(HWND h, const ScrollData& d) {
  WndNode* n = NodeOf(h);
  RECT r{0, 0, n->client.right - n->client.left, n->client.bottom - n->client.top};
  return ScrollLayoutOf(r, Vertical(h), d, NodeEnabled(n) && d.disabledArrows != ESB_DISABLE_BOTH);
}

void SendScroll(HWND h, UINT code, int pos) {
  const HWND parent = GetParent(h);
  if (parent == nullptr) return;
  // The position travels in 16 bits, so 65540 arrives as 4. During a drag the parent can read the
  // full value with GetScrollInfo and SIF_TRACKPOS.
  SendMessage(parent, Vertical(h) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
              reinterpret_cast<LPARAM>(h));
}

void Redraw(HWND h) { InvalidateRect(h, nullptr, FALSE); }

void PaintBar(HWND h, HDC hdc) {
  ScrollBarState* st = StateOf<ScrollBarState>(h);
  WndNode* n = NodeOf(h);
  if (st == nullptr || n == nullptr) return;
  RECT r{0, 0, n->client.right - n->client.left, n->client.bottom - n->client.top};
  if (IsSizeBox(h)) {
    DrawFrameControl(hdc, &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    return;
  }
  ControlColors(h, hdc, WM_CTLCOLORSCROLLBAR);
  PaintScrollBar(hdc, r, Vertical(h), st->data, NodeEnabled(n) && st->data.disabledArrows != ESB_DISABLE_BOTH);
}

void Act(HWND h, int part) {
  const int code = ScrollCodeOfPart(part);
  // The thumb and kPartNone have no code (-1) and send nothing from here; thumb messages come from
  // MouseMove and EndAction.
  if (code >= 0) SendScroll(h, static_cast<UINT>(code), 0);
}

void MouseDown(HWND h, POINT p) {
  ScrollBarState* st = StateOf<ScrollBarState>(h);
  if (st == nullptr) return;
  if (IsSizeBox(h)) {  // the grip sizes the top-level window from its corner
    WndNode* top = TopLevelOf(NodeOf(h));
    if (top != nullptr && (top->style & WS_THICKFRAME)) {
      POINT screen = p;
      // WM_SYSCOMMAND takes the pointer in screen coordinates, while p is in the client area of
      // the grip.
      MapWindowPoints(h, nullptr, &screen, 1);
      SendMessage(top->hwnd, WM_SYSCOMMAND, SC_SIZE | 8, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    }
    return;
  }
  const ScrollLayout l = ControlLayout(h, st->data);
  const int part = ScrollPartAt(l, p);
  if (!l.active || part == kPartNone) return;
  if (NodeOf(h)->style & WS_TABSTOP) SetFocus(h);
  // SetFocus runs focus handlers, which may destroy this window, so the state is looked up again
  // before it is used.
  if ((st = StateOf<ScrollBarState>(h)) == nullptr) return;
  // Capture is taken before part is set: with no action recorded yet, EndAction ignores a
  // WM_CAPTURECHANGED that arrives meanwhile.
  SetCapture(h);
  st->part = part;
  if (part == kPartThumb) {
    st->thumbOffset = (l.vertical ? p.y - l.thumb.top : p.x - l.thumb.left);
    // While tracking is on, the layout places the thumb by trackPos instead of pos. Starting
    // trackPos at pos keeps the thumb still until the mouse moves.
    st->data.tracking = true;
    st->data.trackPos = st->data.pos;
  } else {
    st->data.pressedPart = part;
    // The timer is started before Act because Act runs the parent's handler to its end; that
    // handler may end the action or destroy the window, so st is not touched afterwards.
    SetTimer(h, kRepeatTimer, kFirstDelay, nullptr);
    Act(h, part);
  }
  Redraw(h);
}

void MouseMove(HWND h, POINT p) {
  ScrollBarState* st = StateOf<ScrollBarState>(h);
  if (st == nullptr || st->part == kPartNone || GetCapture() != h) return;
  const ScrollLayout l = ControlLayout(h, st->data);
  if (st->part == kPartThumb) {
    const int pos = ScrollPosFromThumb(l, st->data, (l.vertical ? p.y : p.x) - st->thumbOffset);
    // Several pixels can map to one position, so the parent hears only of real changes. trackPos
    // is stored before the message goes out, so a parent asking for it in its handler gets the new
    // value.
    if (pos != st->data.trackPos) {
      st->data.trackPos = pos;
      Redraw(h);
      SendScroll(h, SB_THUMBTRACK, pos);
    }
    return;
  }
  // Sliding off the held part lets it spring back without ending the action; sliding back on
  // presses it again. Repeat makes the same test, so scrolling pauses in between.
  const int pressed = ScrollPartAt(l, p) == st->part ? st->part : kPartNone;
  if (pressed != st->data.pressedPart) {
    st->data.pressedPart = pressed;
    Redraw(h);
  }
}

// Everything needed is copied and the state reset before any message goes out: a nested call then
// finds kPartNone and returns, and st is not used once the parent has run. A drag sends
// SB_THUMBPOSITION and then SB_ENDSCROLL; arrows and page areas send only SB_ENDSCROLL. The thumb
// is laid out from pos again, so it falls back unless the parent stores the new position.
void EndAction(HWND h, bool send) {
  ScrollBarState* st = StateOf<ScrollBarState>(h);
  if (st == nullptr || st->part == kPartNone) return;
  const int part = st->part;
  const int trackPos = st->data.trackPos;
  st->part = kPartNone;
  st->data.tracking = false;
  st->data.pressedPart = 0;
  KillTimer(h, kRepeatTimer);
  Redraw(h);
  if (!send) return;
  if (part == kPartThumb) SendScroll(h, SB_THUMBPOSITION, trackPos);
  SendScroll(h, SB_ENDSCROLL, 0);
}

void Repeat(HWND h) {
  ScrollBarState* st = StateOf<ScrollBarState>(h);
  if (st == nullptr || st->part == kPartNone || st->part == kPartThumb) {
    KillTimer(h, kRepeatTimer);
    return;
  }
  // Setting a timer under the same id replaces it, which turns the long first delay into the short
  // one.
  SetTimer(h, kRepeatTimer, kRepeatDelay, nullptr);
  POINT p;
  GetCursorPos(&p);
  MapWindowPoints(nullptr, h, &p, 1);
  // The layout is taken afresh at each tick, because the parent may have moved the thumb. Paging
  // therefore stops once the thumb has come under the pointer.
  const ScrollLayout l = ControlLayout(h, st->data);
  if (ScrollPartAt(l, p) == st->part) Act(h, st->part);
}

void KeyDown(HWND h, UINT vk) {
  const bool vertical = Vertical(h);
  UINT code;
  switch (vk) {
    case VK_UP:
    case VK_LEFT:
      code = SB_LINEUP;
      break;
    case VK_DOWN:
    case VK_RIGHT:
      code = SB_LINEDOWN;
      break;
    case VK_PRIOR:
      code = SB_PAGEUP;
      break;
    case VK_NEXT:
      code = SB_PAGEDOWN;
      break;
    case VK_HOME:
      code = SB_TOP;
      break;
    case VK_END:
      code = SB_BOTTOM;
      break;
    default:
      return;
  }
  // On a vertical bar VK_LEFT fails the first test (false against true) and is an arrow, so it is
  // dropped; VK_UP matches and goes on. Page keys, Home and End are no arrows and work on either
  // kind of bar.
  if ((vk == VK_UP || vk == VK_DOWN) != vertical && (vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT))
    return;  // arrows across the bar do nothing
  if (ScrollBarState* st = StateOf<ScrollBarState>(h)) st->keyDown = true;
  SendScroll(h, code, 0);
}

LRESULT ScrollBarProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace

// ---------------------------------------------------------------------------------------
// Geometry and drawing.

int ScrollLimit(const ScrollData& d) { return std::max(d.min, d.max - std::max(d.page - 1, 0)); }

// A page of 0 means no page size is set. Otherwise the page must be smaller than the number of
// positions: in 0..99 a page of 100 shows everything and cannot scroll, while a page of 99 can, by
// one.
bool ScrollCanScroll(const ScrollData& d) { return d.max > d.min && (d.page == 0 || d.page <= d.max - d.min); }

ScrollLayout ScrollLayoutOf(const RECT& bar, bool vertical, const ScrollData& d, bool enabled) {
  ScrollLayout l;
  l.vertical = vertical;
  const int thickness = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  const int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  const int start = vertical ? bar.top : bar.left;
  // Arrows are square until the bar gets too short, then they share its length: a bar 16 thick and
  // 20 long has two arrows of 10 and no track.
  const int arrow = std::max(0, std::min(thickness, length / 2));
  l.trackStart = start + arrow;
  l.trackLength = std::max(0, length - 2 * arrow);
  if (vertical) {
    l.up = RECT{bar.left, bar.top, bar.right, bar.top + arrow};
    l.down = RECT{bar.left, bar.bottom - arrow, bar.right, bar.bottom};
    l.track = RECT{bar.left, l.up.bottom, bar.right, l.down.top};
  } else {
    l.up = RECT{bar.left, bar.top, bar.left + arrow, bar.bottom};
    l.down = RECT{bar.right - arrow, bar.top, bar.right, bar.bottom};
    l.track = RECT{l.up.right, bar.top, l.down.left, bar.bottom};
  }
  l.active = enabled && ScrollCanScroll(d);
  // An inactive bar still has its arrow and track rectangles, which PaintScrollBar needs to draw
  // it greyed.
  if (!l.active) return l;
  const int range = Range(d);
  // The thumb covers the same share of the track as the page does of the range, but at least
  // kMinThumb: a track of 168 with page 20 of 100 gives 33. Without a page the system's thumb size
  // is used.
  l.thumbLength = d.page == 0 ? GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB)
                              : std::max(kMinThumb, static_cast<int>(static_cast<long long>(l.trackLength) * d.page / range));
  if (l.thumbLength > l.trackLength) return l;  // no room for a thumb: the arrows still act
  const int span = l.trackLength - l.thumbLength;
  const int posRange = ScrollLimit(d) - d.min;
  const int shown = d.tracking ? d.trackPos : d.pos;
  // Maps the reachable positions onto the free part of the track. With track 168, thumb 33 and
  // positions 0..80, the span is 135, and position 40 gives 40 * 135 / 80 = 67.
  const int offset = posRange > 0 ? static_cast<int>(static_cast<long long>(shown - d.min) * span / posRange) : 0;
  l.thumbShown = true;
  const int t0 = l.trackStart + std::max(0, std::min(offset, span));
  if (vertical)
    l.thumb = RECT{bar.left, t0, bar.right, t0 + l.thumbLength};
  else
    l.thumb = RECT{t0, bar.top, t0 + l.thumbLength, bar.bottom};
  return l;
}

// PtInRect leaves out the right and bottom edges, so a pixel where two parts meet belongs to one
// of them only. The track answers only when a thumb is shown, since the page areas are defined as
// before and after it.
int ScrollPartAt(const ScrollLayout& l, POINT p) {
  if (!l.active) return kPartNone;
  if (PtInRect(&l.up, p)) return kPartLineUp;
  if (PtInRect(&l.down, p)) return kPartLineDown;
  if (!PtInRect(&l.track, p)) return kPartNone;
  if (!l.thumbShown) return kPartNone;
  if (PtInRect(&l.thumb, p)) return kPartThumb;
  const int along = l.vertical ? p.y : p.x;
  return along < (l.vertical ? l.thumb.top : l.thumb.left) ? kPartPageUp : kPartPageDown;
}

// The reverse of the offset in ScrollLayoutOf. Adding half the span rounds to the nearest
// position, which makes up for the rounding down there: with span 135 and 80 positions, offset 67
// gives (5360 + 67) / 135 = 40 again.
int ScrollPosFromThumb(const ScrollLayout& l, const ScrollData& d, int thumbStart) {
  const int span = l.trackLength - l.thumbLength;
  const int posRange = ScrollLimit(d) - d.min;
  if (!l.thumbShown || span <= 0 || posRange <= 0) return d.min;
  const int offset = std::max(0, std::min(thumbStart - l.trackStart, span));
  return d.min + static_cast<int>((static_cast<long long>(offset) * posRange + span / 2) / span);
}

// The same codes serve horizontal bars, because the left and right codes have the values of the up
// and down ones.
int ScrollCodeOfPart(int part) {
  switch (part) {
    case kPartLineUp:
      return SB_LINEUP;
    case kPartPageUp:
      return SB_PAGEUP;
    case kPartPageDown:
      return SB_PAGEDOWN;
    case kPartLineDown:
      return SB_LINEDOWN;
    default:
      return -1;
  }
}

void PaintScrollBar(HDC hdc, const RECT& bar, bool vertical, const ScrollData& d, bool enabled) {
  const ScrollLayout l = ScrollLayoutOf(bar, vertical, d, enabled);
  const bool upOff = !l.active || (d.disabledArrows & ESB_DISABLE_LTUP);
  const bool downOff = !l.active || (d.disabledArrows & ESB_DISABLE_RTDN);
  RECT up = l.up, down = l.down;
  DrawFrameControl(hdc, &up, DFC_SCROLL, (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | (upOff ? DFCS_INACTIVE : 0) |
                                            (d.pressedPart == kPartLineUp ? DFCS_PUSHED : 0));
  DrawFrameControl(hdc, &down, DFC_SCROLL, (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) |
                                               (downOff ? DFCS_INACTIVE : 0) |
                                               (d.pressedPart == kPartLineDown ? DFCS_PUSHED : 0));
  // The track: a fine check of highlight and face; a held page area shows dark.
  const COLORREF light = GetSysColor(COLOR_3DHILIGHT), face = GetSysColor(COLOR_SCROLLBAR);
  const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
  RECT pageUp = l.track, pageDown = l.track;
  if (l.thumbShown) {
    if (vertical) {
      pageUp.bottom = l.thumb.top;
      pageDown.top = l.thumb.bottom;
    } else {
      pageUp.right = l.thumb.left;
      pageDown.left = l.thumb.right;
    }
  }
  // With a thumb there are two areas, before and after it, and each can be held by itself; without
  // one, a single pass covers the whole track.
  for (int k = 0; k < (l.thumbShown ? 2 : 1); ++k) {
    const RECT& r = l.thumbShown ? (k == 0 ? pageUp : pageDown) : l.track;
    const bool held = l.thumbShown && d.pressedPart == (k == 0 ? kPartPageUp : kPartPageDown);
    FillRect(hdc, &r, GetSysColorBrush(COLOR_SCROLLBAR));
    if (IsRectEmpty(&r)) continue;
    HDC mem = CreateCompatibleDC(hdc);
    HBITMAP tile = CreateCompatibleBitmap(hdc, 8, 8);
    HGDIOBJ old = SelectObject(mem, tile);
    // The pattern repeats every two pixels, so 8 by 8 tiles join without a seam. A held area is
    // plain dark.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) SetPixelV(mem, x, y, held ? dark : ((x + y) & 1) != 0 ? face : light);
    // The last row and column of tiles are cut to the area, so they do not run over the thumb or
    // an arrow.
    for (LONG y = r.top; y < r.bottom; y += 8)
      for (LONG x = r.left; x < r.right; x += 8)
        BitBlt(hdc, x, y, std::min<LONG>(8, r.right - x), std::min<LONG>(8, r.bottom - y), mem, 0, 0, SRCCOPY);
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(mem, old);
    DeleteObject(tile);
    DeleteDC(mem);
  }
  if (l.thumbShown) {
    RECT thumb = l.thumb;
    DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
}

// Clamping waits until all the masked fields are in. Going from 0..10 to 0..99 with position 50 in
// one call gives 50; clamped against the old range it would have stopped at 10.
int ApplyScrollInfo(ScrollData& d, const SCROLLINFO& si) {
  if (si.fMask & SIF_RANGE) {
    d.min = si.nMin;
    d.max = si.nMax;
  }
  // Capped before the cast, as a larger unsigned page would turn negative.
  if (si.fMask & SIF_PAGE) d.page = static_cast<int>(std::min<UINT>(si.nPage, 0x7FFFFFFF));
  if (si.fMask & SIF_POS) d.pos = si.nPos;
  Clamp(d);
  return d.pos;
}

void ReadScrollInfo(const ScrollData& d, SCROLLINFO* si) {
  if (si == nullptr) return;
  if (si->fMask & SIF_RANGE) {
    si->nMin = d.min;
    si->nMax = d.max;
  }
  if (si->fMask & SIF_PAGE) si->nPage = static_cast<UINT>(d.page);
  if (si->fMask & SIF_POS) si->nPos = d.pos;
  if (si->fMask & SIF_TRACKPOS) si->nTrackPos = d.tracking ? d.trackPos : d.pos;
}

// ---------------------------------------------------------------------------------------
// The control.

namespace {

LRESULT ScrollBarProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      ScrollBarState* st = MakeState<ScrollBarState>(h);
      st->data.min = st->data.max = 0;  // a control's range starts empty
      return DefWindowProc(h, message, wParam, lParam);
    }
    case WM_PAINT:
      return PaintControl(h, [h](HDC hdc) { PaintBar(h, hdc); });
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick presses arrives as a double click; it
    // must act as a press or fast clicking would lose every other step.
    case WM_LBUTTONDBLCLK:
      MouseDown(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSEMOVE:
      MouseMove(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == h) {
        ReleaseCapture();  // WM_CAPTURECHANGED ends the action
        return 0;
      }
      return 0;
    // Reached after the button goes up and also when another window takes the capture, so both
    // finish the action in the same way.
    case WM_CAPTURECHANGED:
      EndAction(h, true);
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer) Repeat(h);
      return 0;
    case WM_KEYDOWN:
      KeyDown(h, static_cast<UINT>(wParam));
      return 0;
    case WM_KEYUP:
      if (ScrollBarState* st = StateOf<ScrollBarState>(h); st != nullptr && st->keyDown) {
        st->keyDown = false;
        SendScroll(h, SB_ENDSCROLL, 0);
      }
      return 0;
    case WM_GETDLGCODE:
      // Keeps a dialog from using the arrow keys to move the focus, so they reach KeyDown.
      return DLGC_WANTARROWS;
    case WM_ENABLE:
      Redraw(h);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return 0;
    case SBM_SETPOS:
    case SBM_GETPOS:
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
    case SBM_GETRANGE:
    case SBM_ENABLE_ARROWS:
    case SBM_SETSCROLLINFO:
    case SBM_GETSCROLLINFO: {
      ScrollBarState* st = StateOf<ScrollBarState>(h);
      if (st == nullptr) return 0;
      ScrollData& d = st->data;
      switch (message) {
        case SBM_SETPOS: {
          const int old = d.pos;
          d.pos = static_cast<int>(wParam);
          Clamp(d);
          if (lParam != 0) Redraw(h);
          return old;
        }
        case SBM_GETPOS:
          return d.pos;
        case SBM_SETRANGE:
        case SBM_SETRANGEREDRAW: {
          const int old = d.pos;
          d.min = static_cast<int>(wParam);
          d.max = static_cast<int>(lParam);
          Clamp(d);
          if (message == SBM_SETRANGEREDRAW) Redraw(h);
          return old;
        }
        case SBM_GETRANGE:
          if (wParam != 0) *reinterpret_cast<int*>(wParam) = d.min;
          if (lParam != 0) *reinterpret_cast<int*>(lParam) = d.max;
          return 0;
        case SBM_ENABLE_ARROWS:
          d.disabledArrows = static_cast<UINT>(wParam) & ESB_DISABLE_BOTH;
          Redraw(h);
          return TRUE;
        case SBM_SETSCROLLINFO: {
          const auto* si = reinterpret_cast<const SCROLLINFO*>(lParam);
          if (si == nullptr) return d.pos;
          const int pos = ApplyScrollInfo(d, *si);
          if (wParam != 0) Redraw(h);
          return pos;
        }
        default:  // SBM_GETSCROLLINFO
          ReadScrollInfo(d, reinterpret_cast<SCROLLINFO*>(lParam));
          return lParam != 0;
      }
    }
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

// The bar of a window (SB_HORZ, SB_VERT) or the control (SB_CTL); null when there is none.
ScrollData* BarOf(HWND h, int nBar) {
  WndNode* n = NodeOf(h);
  if (n == nullptr) return nullptr;
  if (nBar == SB_CTL) {
    ScrollBarState* st = StateOf<ScrollBarState>(h);
    return st != nullptr ? &st->data : nullptr;
  }
  // The pointer leads into the window's node, so it must not be kept beyond the window's life.
  if (nBar == SB_HORZ) return &n->hscroll;
  if (nBar == SB_VERT) return &n->vscroll;
  return nullptr;
}

void RedrawBar(HWND h, int nBar) {
  if (nBar == SB_CTL) {
    Redraw(h);
  } else if (WndNode* n = NodeOf(h)) {
    // A window's own bar lies outside the client area, where InvalidateRect does not reach, so the
    // frame is marked for painting instead.
    n->ncDirty = true;
    State().paintPending = true;
  }
}

// Shows or hides a window's own bar; the client area changes with it.
void ShowOwnBar(HWND h, int nBar, bool show) {
  WndNode* n = NodeOf(h);
  if (n == nullptr) return;
  const DWORD bit = nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
  // Nothing to do when the bar is already as asked; this spares a new frame calculation at each
  // SetScrollInfo.
  if (((n->style & bit) != 0) == show) return;
  if (show)
    n->style |= bit;
  else
    n->style &= ~bit;
  // SWP_FRAMECHANGED has the client area worked out again with the style bit just changed; the
  // other flags leave size, place, order and activation alone.
  SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

void RegisterScrollBarClass() {
  RegisterWindowClass(WNDCLASSINFO{"ScrollBar", CS_DBLCLKS, CLR_NONE, [] { return static_cast<CWnd*>(new CScrollBar); },
                                   ScrollBarProc});
}

// ---------------------------------------------------------------------------------------
// The functions over bars.

int SetScrollInfo(HWND hWnd, int nBar, const SCROLLINFO* lpsi, BOOL redraw) {
  if (lpsi == nullptr) return 0;
  if (nBar == SB_CTL) return static_cast<int>(SendMessage(hWnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(lpsi)));
  ScrollData* d = BarOf(hWnd, nBar);
  if (d == nullptr) return 0;
  // The result is kept in pos because ShowOwnBar below can run the window's handlers, which may
  // change the record again.
  const int pos = ApplyScrollInfo(*d, *lpsi);
  // Setting only the position never shows or hides the bar.
  if (lpsi->fMask & (SIF_RANGE | SIF_PAGE)) {
    // A bar with nothing to scroll goes away, or stays disabled when asked.
    const bool need = ScrollCanScroll(*d);
    if (lpsi->fMask & SIF_DISABLENOSCROLL) {
      d->disabledArrows = need ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
      // With 0..99 and page 100 the bar is shown but disabled. With 0..0 it is disabled and its
      // visibility stays as it was.
      if (need || d->max > d->min) ShowOwnBar(hWnd, nBar, true);
    } else {
      ShowOwnBar(hWnd, nBar, need);
    }
  }
  if (redraw) RedrawBar(hWnd, nBar);
  return pos;
}

BOOL GetScrollInfo(HWND hWnd, int nBar, SCROLLINFO* lpsi) {
  if (lpsi == nullptr) return FALSE;
  if (nBar == SB_CTL) return static_cast<BOOL>(SendMessage(hWnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(lpsi)));
  ScrollData* d = BarOf(hWnd, nBar);
  if (d == nullptr) return FALSE;
  ReadScrollInfo(*d, lpsi);
  return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
  if (nBar == SB_CTL) return static_cast<int>(SendMessage(hWnd, SBM_SETPOS, static_cast<WPARAM>(nPos), bRedraw));
  ScrollData* d = BarOf(hWnd, nBar);
  if (d == nullptr) return 0;
  const int old = d->pos;
  d->pos = nPos;
  Clamp(*d);
  if (bRedraw) RedrawBar(hWnd, nBar);
  return old;
}

int GetScrollPos(HWND hWnd, int nBar) {
  if (nBar == SB_CTL) return static_cast<int>(SendMessage(hWnd, SBM_GETPOS, 0, 0));
  ScrollData* d = BarOf(hWnd, nBar);
  return d != nullptr ? d->pos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  si.nMin = nMinPos;
  si.nMax = nMaxPos;
  if (nBar == SB_CTL) {
    SendMessage(hWnd, bRedraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(nMinPos), nMaxPos);
    return TRUE;
  }
  // Tested here because SetScrollInfo answers 0 both for a missing bar and for position 0.
  if (BarOf(hWnd, nBar) == nullptr) return FALSE;
  // The mask holds only SIF_RANGE, so page and position are kept and then clamped to the new
  // range; the bar may appear or go away as a result.
  SetScrollInfo(hWnd, nBar, &si, bRedraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  if (!GetScrollInfo(hWnd, nBar, &si)) return FALSE;
  if (lpMinPos != nullptr) *lpMinPos = si.nMin;
  if (lpMaxPos != nullptr) *lpMaxPos = si.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow) {
  if (NodeOf(hWnd) == nullptr) return FALSE;
  if (wBar == SB_CTL) {
    // A control is a window of its own, so it is shown or hidden whole, with no change to its
    // parent's frame.
    ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  if (wBar == SB_HORZ || wBar == SB_BOTH) ShowOwnBar(hWnd, SB_HORZ, bShow != 0);
  if (wBar == SB_VERT || wBar == SB_BOTH) ShowOwnBar(hWnd, SB_VERT, bShow != 0);
  return TRUE;
}

BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows) {
  if (wSBflags == static_cast<UINT>(SB_CTL)) return static_cast<BOOL>(SendMessage(hWnd, SBM_ENABLE_ARROWS, wArrows, 0));
  bool any = false;
  for (int bar : {SB_HORZ, SB_VERT}) {
    // SB_BOTH lets both bars through; a single flag skips the other one.
    if (wSBflags != static_cast<UINT>(bar) && wSBflags != static_cast<UINT>(SB_BOTH)) continue;
    if (ScrollData* d = BarOf(hWnd, bar)) {
      d->disabledArrows = wArrows & ESB_DISABLE_BOTH;
      RedrawBar(hWnd, bar);
      any = true;
    }
  }
  return any;
}

// ---------------------------------------------------------------------------------------
// CScrollBar and CWnd's members.

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("ScrollBar", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CScrollBar::GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
void CScrollBar::GetScrollRange(int* lpMinPos, int* lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) {
  ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
}
void CScrollBar::ShowScrollBar(BOOL bShow) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
BOOL CScrollBar::EnableScrollBar(UINT nArrowFlags) { return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags); }
BOOL CScrollBar::SetScrollInfo(SCROLLINFO* lpScrollInfo, BOOL bRedraw) {
  if (lpScrollInfo == nullptr) return FALSE;
  ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
  return TRUE;
}
BOOL CScrollBar::GetScrollInfo(SCROLLINFO* lpScrollInfo, UINT nMask) {
  if (lpScrollInfo == nullptr) return FALSE;
  // The caller's own mask is overwritten: nMask alone decides which fields are filled.
  lpScrollInfo->fMask = nMask;
  return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
}
int CScrollBar::GetScrollLimit() {
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE;
  if (!::GetScrollInfo(m_hWnd, SB_CTL, &si)) return 0;
  // The last position that still shows a full page, as in ScrollLimit: 0..99 with page 20 gives
  // 80. A page of 0 or 1 gives the maximum.
  return std::max(si.nMin, si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0));
}

// With null the members below work on the window's own bars. Where a control is answered instead,
// those that ask here pass the call on to it.
CScrollBar* CWnd::GetScrollBarCtrl(int) const { return nullptr; }

int CWnd::SetScrollInfo(int nBar, SCROLLINFO* lpScrollInfo, BOOL bRedraw) {
  if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return ::SetScrollInfo(bar->m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
  return ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
}

BOOL CWnd::GetScrollInfo(int nBar, SCROLLINFO* lpScrollInfo, UINT nMask) const {
  if (lpScrollInfo == nullptr) return FALSE;
  lpScrollInfo->fMask = nMask;
  if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return ::GetScrollInfo(bar->m_hWnd, SB_CTL, lpScrollInfo);
  return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

int CWnd::GetScrollLimit(int nBar) const {
  SCROLLINFO si;
  // The limit is worked out from the values read back, so it holds for an own bar and for a
  // control alike; 0 also stands for no bar.
  if (!GetScrollInfo(nBar, &si, SIF_RANGE | SIF_PAGE)) return 0;
  return std::max(si.nMin, si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0));
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
  if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return bar->SetScrollPos(nPos, bRedraw);
  return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

int CWnd::GetScrollPos(int nBar) const {
  if (CScrollBar* bar = GetScrollBarCtrl(nBar)) return bar->GetScrollPos();
  return ::GetScrollPos(m_hWnd, nBar);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  if (CScrollBar* bar = GetScrollBarCtrl(nBar))
    bar->SetScrollRange(nMinPos, nMaxPos, bRedraw);
  else
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const {
  if (CScrollBar* bar = GetScrollBarCtrl(nBar))
    bar->GetScrollRange(lpMinPos, lpMaxPos);
  else
    ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}

// Works on the window's own bars without asking GetScrollBarCtrl.
void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) { ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow); }

// The two cases differ: a control stays visible and is enabled or disabled, while an own bar is
// shown or hidden.
void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable) {
  if (CScrollBar* bar = GetScrollBarCtrl(nBar))
    bar->EnableWindow(bEnable);
  else
    ::ShowScrollBar(m_hWnd, nBar, bEnable);
}

BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags) {
  return ::EnableScrollBar(m_hWnd, static_cast<UINT>(nSBFlags), nArrowFlags);
}
