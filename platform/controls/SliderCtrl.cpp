// The "msctls_trackbar32" class and CSliderCtrl.
#include "platform/controls/SliderCtrl.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/Dc.h"
#include "platform/dialog/Dialog.h"
#include "platform/window/Look.h"
#include "platform/controls/ControlsInternal.h"

namespace {

constexpr UINT_PTR kPageTimer = 1;
constexpr UINT kFirstDelay = 400;
constexpr UINT kRepeatDelay = 100;
constexpr int kThumbWidth = 11;  // across the channel's length
constexpr int kTickLength = 3;

// Per-window state, reached by handle through StateOfSlider. Clamp and MoveTo keep pos between min
// and max. A mouse action sets either dragging or paging, and EndAction clears both. The functions
// test for a null state because the window may not have one yet, or may lose it while a message is
// being handled.
struct SliderState : WndState {
  int min = 0;
  int max = 100;
  int pos = 0;
  int line = 1;
  int page = 20;
  bool pageSet = false;  // until set, the page is a fifth of the range
  int freq = 1;
  // Holds the ticks added by TBM_SETTIC, in the order they came and unsorted. The ticks at the two
  // ends and those from freq are worked out when painting and are not stored here.
  std::vector<int> tics;
  bool focus = false;
  bool dragging = false;
  // How far from the thumb's centre it was grabbed, along the slider. MouseMove subtracts it so
  // that the thumb does not jump to centre itself on the mouse.
  int dragOffset = 0;
  int paging = 0;       // -1, +1 while a page area is held
  bool keyDown = false;  // a key acted: its release ends the action
};

SliderState* StateOfSlider(HWND h) { return StateOf<SliderState>(h); }

DWORD StyleOf(HWND h) {
  WndNode* n = NodeOf(h);
  return n != nullptr ? n->style : 0;
}

bool Vertical(HWND h) { return (StyleOf(h) & TBS_VERT) != 0; }

// Restores the invariants after pos or the range was written directly: max is at least min, and
// pos lies between them. An unset page follows the range, so 0..100 gives 20, while 0..3 gives 1
// rather than 0, which would make paging stand still.
void Clamp(SliderState& st) {
  if (st.max < st.min) st.max = st.min;
  st.pos = std::max(st.min, std::min(st.pos, st.max));
  if (!st.pageSet) st.page = std::max(1, (st.max - st.min) / 5);
}

// The geometry along the slider (x for a horizontal one) and across it.
struct Geometry {
  int length = 0;   // the client's length along
  int across = 0;   // and across
  int start = 0;    // where the channel's positions begin and end, along
  int end = 0;
  int thumbTop = 0;  // the thumb across
  int thumbLen = 0;
};

// Computed afresh from the client size and style at each call, so nothing has to be updated when
// either changes. The margin of half a thumb plus 4 keeps the thumb inside the client at both
// ends: with length 200, start is 9 and end is 191, and the thumb covers 4..15 at the minimum and
// 186..197 at the maximum.
Geometry GeometryOf(HWND h) {
  const RECT c = ClientRectOf(h);
  const bool vertical = Vertical(h);
  Geometry g;
  g.length = vertical ? c.bottom : c.right;
  g.across = vertical ? c.right : c.bottom;
  g.start = kThumbWidth / 2 + 4;
  g.end = std::max(g.start, g.length - kThumbWidth / 2 - 4);
  const DWORD style = StyleOf(h);
  // Ticks lie on the far side (below or right) unless TBS_TOP moves them to the near side;
  // TBS_BOTH gives both. TBS_NOTICKS overrides all of these.
  const bool ticksBefore = !(style & TBS_NOTICKS) && (style & (TBS_TOP | TBS_BOTH));
  const bool ticksAfter = !(style & TBS_NOTICKS) && (!(style & TBS_TOP) || (style & TBS_BOTH));
  // Each row of ticks takes its length plus a gap of 2. With 30 across and ticks on both sides,
  // room is 30 - 4 - 5 - 5 = 16, so the thumb covers 7..23, with ticks at 2..5 and 25..28.
  const int room = g.across - 4 - (ticksBefore ? kTickLength + 2 : 0) - (ticksAfter ? kTickLength + 2 : 0);
  g.thumbLen = std::max(6, std::min(21, room));
  g.thumbTop = 2 + (ticksBefore ? kTickLength + 2 : 0);
  return g;
}

// Maps a position to a pixel, rounding down. With a channel of 9..191 and a range of 0..100,
// position 50 gives 9 + 50 * 182 / 100 = 100. The product is taken in 64 bits because a wide range
// times the span can exceed an int. An empty range puts the thumb at the start and avoids dividing
// by zero.
int Along(const SliderState& st, const Geometry& g, int pos) {
  const long long range = static_cast<long long>(st.max) - st.min;
  if (range <= 0) return g.start;
  return g.start + static_cast<int>((static_cast<long long>(pos) - st.min) * (g.end - g.start) / range);
}

// The inverse of Along, rounded to the nearest position by adding half the span. With the same
// channel and range, pixel 69 is 60 in, and (60 * 100 + 91) / 182 gives 33, the position that
// Along draws there. Pixels beyond the channel are held to its ends, so the result is within the
// range.
int PosAt(const SliderState& st, const Geometry& g, int along) {
  const long long range = static_cast<long long>(st.max) - st.min;
  const int span = g.end - g.start;
  if (range <= 0 || span <= 0) return st.min;
  const int off = std::max(0, std::min(along - g.start, span));
  return st.min + static_cast<int>((off * range + span / 2) / span);
}

// Lets the drawing and hit-test code work in along and across terms: a0..a1 runs along the slider
// and c0..c1 across it, and x and y are swapped here for a vertical one.
RECT Oriented(HWND h, int a0, int c0, int a1, int c1) {
  return Vertical(h) ? RECT{c0, a0, c1, a1} : RECT{a0, c0, a1, c1};
}

RECT ThumbRect(HWND h, const SliderState& st) {
  const Geometry g = GeometryOf(h);
  const int a = Along(st, g, st.pos) - kThumbWidth / 2;
  return Oriented(h, a, g.thumbTop, a + kThumbWidth, g.thumbTop + g.thumbLen);
}

// A strip 4 thick, centred on the thumb's middle and reaching 2 past the first and last positions.
RECT ChannelRect(HWND h) {
  const Geometry g = GeometryOf(h);
  const int mid = g.thumbTop + g.thumbLen / 2;
  return Oriented(h, g.start - 2, mid - 2, g.end + 2, mid + 2);
}

// Tells the parent by WM_HSCROLL or WM_VSCROLL, with the slider's handle in lParam. The position
// travels in a 16-bit half of wParam, so an owner with a wider range reads it with TBM_GETPOS. The
// parent's handler runs before this returns and may change or destroy the slider, so a state
// pointer from before the call must not be used after it.
void Notify(HWND h, UINT code, int pos = 0) {
  const HWND parent = GetParent(h);
  if (parent == nullptr) return;
  SendMessage(parent, Vertical(h) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
              reinterpret_cast<LPARAM>(h));
}

void Redraw(HWND h) { InvalidateRect(h, nullptr, TRUE); }

// Moves to the nearest position in the range and tells whether anything changed. It does not
// notify: callers do that afterwards, so the owner already finds the new position when it asks.
bool MoveTo(HWND h, int pos) {
  SliderState* st = StateOfSlider(h);
  if (st == nullptr) return false;
  pos = std::max(st->min, std::min(pos, st->max));
  if (pos == st->pos) return false;
  st->pos = pos;
  Redraw(h);
  return true;
}

void Paint(HWND h, HDC hdc) {
  WndNode* n = NodeOf(h);
  if (n == nullptr || StateOfSlider(h) == nullptr) return;
  const HBRUSH brush = ControlColors(h, hdc, WM_CTLCOLORSTATIC);
  // Looked up after ControlColors, so that no state pointer is held across that call.
  SliderState* st = StateOfSlider(h);
  if (st == nullptr) return;
  const RECT c = ClientRectOf(h);
  FillControlBackground(h, hdc, c, brush);
  RECT channel = ChannelRect(h);
  // BF_ADJUST shrinks the rectangle to the inside of the edge, so the fill that follows leaves the
  // border intact.
  DrawEdge(hdc, &channel, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillRect(hdc, &channel, GetSysColorBrush(COLOR_WINDOW));
  const DWORD style = n->style;
  if (!(style & TBS_NOTICKS)) {
    const Geometry g = GeometryOf(h);
    // The two ends are put in here, so added and automatic ticks are taken strictly between them.
    std::vector<int> at{st->min, st->max};
    for (int t : st->tics)
      if (t > st->min && t < st->max) at.push_back(t);
    if ((style & TBS_AUTOTICKS) && st->freq > 0)
      for (long long t = static_cast<long long>(st->min) + st->freq; t < st->max; t += st->freq) at.push_back(static_cast<int>(t));
    const HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
    const bool before = (style & (TBS_TOP | TBS_BOTH)) != 0, after = !(style & TBS_TOP) || (style & TBS_BOTH);
    int last = -1;
    // Sorting puts ticks that share a pixel next to each other, which the comparison with last
    // relies on.
    std::sort(at.begin(), at.end());
    for (int t : at) {
      const int a = Along(*st, g, t);
      if (a == last) continue;  // ticks closer than a pixel draw once
      last = a;
      if (before) {
        RECT r = Oriented(h, a, g.thumbTop - 2 - kTickLength, a + 1, g.thumbTop - 2);
        FillRect(hdc, &r, ink);
      }
      if (after) {
        RECT r = Oriented(h, a, g.thumbTop + g.thumbLen + 2, a + 1, g.thumbTop + g.thumbLen + 2 + kTickLength);
        FillRect(hdc, &r, ink);
      }
    }
  }
  if (!(style & TBS_NOTHUMB)) {
    RECT thumb = ThumbRect(h, *st);
    DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
  if (st->focus) {
    RECT f = c;
    DrawFocusRect(hdc, &f);
  }
}

// Makes one page step, on the first press and again on each timer tick. The mouse is read anew, so
// moving it while holding changes the target. With position 0, page 20 and the mouse at 50, the
// steps go 20, 40, 50 and then stop. Once the thumb is there, or the mouse has crossed to its
// other side, nothing moves and nothing is sent.
void PageStep(HWND h) {
  SliderState* st = StateOfSlider(h);
  if (st == nullptr || st->paging == 0) return;
  POINT p;
  GetCursorPos(&p);
  MapWindowPoints(nullptr, h, &p, 1);
  const Geometry g = GeometryOf(h);
  const int target = PosAt(*st, g, Vertical(h) ? p.y : p.x);
  // The thumb walks toward the mouse a page at a time and stops where it reaches it.
  if ((st->paging < 0 && st->pos <= target) || (st->paging > 0 && st->pos >= target)) return;
  const int pos = st->paging < 0 ? std::max(target, st->pos - st->page) : std::min(target, st->pos + st->page);
  MoveTo(h, pos);
  Notify(h, st->paging < 0 ? TB_PAGEUP : TB_PAGEDOWN);
}

// Finishes a drag or a page hold however it ended, since both a button release and a capture taken
// by another window arrive as WM_CAPTURECHANGED. The flags are cleared before anything is sent, so
// a nested call finds no action and does not report the end twice. A drag sends its final position
// first, then TB_ENDTRACK.
void EndAction(HWND h) {
  SliderState* st = StateOfSlider(h);
  if (st == nullptr) return;
  const bool dragging = st->dragging, paging = st->paging != 0;
  st->dragging = false;
  st->paging = 0;
  KillTimer(h, kPageTimer);
  if (!dragging && !paging) return;
  Redraw(h);
  if (dragging) Notify(h, TB_THUMBPOSITION, st->pos);
  Notify(h, TB_ENDTRACK);
}

void MouseDown(HWND h, POINT p) {
  if (GetFocus() != h) SetFocus(h);
  // Fetched only now because SetFocus runs focus handlers first, and again after SetCapture for
  // the same reason. The action flags are set after the capture is taken, so a WM_CAPTURECHANGED
  // caused by taking it cannot cancel the new action.
  SliderState* st = StateOfSlider(h);
  if (st == nullptr) return;
  const RECT thumb = ThumbRect(h, *st);
  const bool vertical = Vertical(h);
  SetCapture(h);
  if ((st = StateOfSlider(h)) == nullptr) return;
  if (PtInRect(&thumb, p) && !(StyleOf(h) & TBS_NOTHUMB)) {
    st->dragging = true;
    // With the thumb at 95..106 its centre is 100; grabbing it at 103 stores 3, and moving to 140
    // then counts as 137.
    st->dragOffset = (vertical ? p.y - (thumb.top + thumb.bottom) / 2 : p.x - (thumb.left + thumb.right) / 2);
    Redraw(h);
    return;
  }
  const int along = vertical ? p.y : p.x;
  st->paging = along < (vertical ? thumb.top : thumb.left) ? -1 : 1;
  PageStep(h);
  SetTimer(h, kPageTimer, kFirstDelay, nullptr);
}

void MouseMove(HWND h, POINT p) {
  SliderState* st = StateOfSlider(h);
  if (st == nullptr || !st->dragging || GetCapture() != h) return;
  const int pos = PosAt(*st, GeometryOf(h), (Vertical(h) ? p.y : p.x) - st->dragOffset);
  // Sends TB_THUMBTRACK only when the position changes, so small mouse moves within one position
  // stay silent. PosAt already keeps pos in range, so the value sent is the one stored.
  if (MoveTo(h, pos)) Notify(h, TB_THUMBTRACK, pos);
}

// Left and Up decrease the position, Right and Down increase it, whichever way the slider lies.
// The code is sent even when the position is already at its limit. Other keys return before
// keyDown is set, so their release sends no TB_ENDTRACK.
void KeyDown(HWND h, UINT vk) {
  SliderState* st = StateOfSlider(h);
  if (st == nullptr) return;
  int pos = st->pos;
  UINT code;
  switch (vk) {
    case VK_LEFT:
    case VK_UP:
      code = TB_LINEUP;
      pos -= st->line;
      break;
    case VK_RIGHT:
    case VK_DOWN:
      code = TB_LINEDOWN;
      pos += st->line;
      break;
    case VK_PRIOR:
      code = TB_PAGEUP;
      pos -= st->page;
      break;
    case VK_NEXT:
      code = TB_PAGEDOWN;
      pos += st->page;
      break;
    case VK_HOME:
      code = TB_TOP;
      pos = st->min;
      break;
    case VK_END:
      code = TB_BOTTOM;
      pos = st->max;
      break;
    default:
      return;
  }
  // Set before Notify, after which st may no longer be valid.
  st->keyDown = true;
  MoveTo(h, pos);
  Notify(h, code);
}

// The window procedure. st is null until WM_NCCREATE has made the state, which is why the cases
// test it.
LRESULT SliderProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  SliderState* st = StateOfSlider(h);
  switch (message) {
    case WM_NCCREATE:
      MakeState<SliderState>(h);
      return DefWindowProc(h, message, wParam, lParam);
    case WM_PAINT:
      return PaintControl(h, [h](HDC hdc) { Paint(h, hdc); });
    case WM_ERASEBKGND:
      // Reports the background as erased, since Paint fills the whole client itself; erasing as
      // well would only add flicker.
      return 1;
    case WM_GETDLGCODE:
      // Asks a dialog to leave the arrow keys to the slider instead of moving the focus with them.
      return DLGC_WANTARROWS;
    case WM_SIZE:
    case WM_ENABLE:
      Redraw(h);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (st != nullptr) st->focus = message == WM_SETFOCUS;
      Redraw(h);
      return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so a quick second press arrives as a double click and must act as
    // an ordinary press.
    case WM_LBUTTONDBLCLK:
      MouseDown(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSEMOVE:
      MouseMove(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == h) ReleaseCapture();  // WM_CAPTURECHANGED ends the action
      return 0;
    case WM_CAPTURECHANGED:
      EndAction(h);
      return 0;
    case WM_TIMER:
      if (wParam == kPageTimer && st != nullptr) {
        if (st->paging == 0) {
          KillTimer(h, kPageTimer);
        } else {
          // Setting the same timer again replaces the first long delay with the short repeat. It
          // comes before PageStep because the owner's handler may end the action there, and a
          // timer set afterwards would outlive the KillTimer in EndAction.
          SetTimer(h, kPageTimer, kRepeatDelay, nullptr);
          PageStep(h);
        }
      }
      return 0;
    case WM_KEYDOWN:
      KeyDown(h, static_cast<UINT>(wParam));
      return 0;
    case WM_KEYUP:
      if (st != nullptr && st->keyDown) {
        st->keyDown = false;
        Notify(h, TB_ENDTRACK);
      }
      return 0;
    case TBM_GETPOS:
      return st != nullptr ? st->pos : 0;
    case TBM_GETRANGEMIN:
      return st != nullptr ? st->min : 0;
    case TBM_GETRANGEMAX:
      return st != nullptr ? st->max : 0;
    // Sends no notification, so an owner can set the position from its own scroll handler without
    // calling itself again.
    case TBM_SETPOS:
      if (st != nullptr) {
        st->pos = static_cast<int>(lParam);
        Clamp(*st);
        Redraw(h);
      }
      return 0;
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
      if (st == nullptr) return 0;
      if (message == TBM_SETRANGE) {
        // Both limits are packed as unsigned 16-bit halves, so this message covers 0..65535; the
        // separate minimum and maximum messages take a full int.
        st->min = LOWORD(static_cast<std::uintptr_t>(lParam));
        st->max = HIWORD(static_cast<std::uintptr_t>(lParam));
      } else if (message == TBM_SETRANGEMIN) {
        st->min = static_cast<int>(lParam);
      } else {
        st->max = static_cast<int>(lParam);
      }
      // When the limits cross, a new minimum pushes the maximum up, and otherwise the minimum is
      // pulled down. From 0..100, setting the minimum to 150 gives 150..150, and setting the
      // maximum to -10 gives -10..-10.
      if (st->max < st->min && message == TBM_SETRANGEMIN) st->max = st->min;
      if (st->max < st->min) st->min = st->max;
      Clamp(*st);
      Redraw(h);
      return 0;
    case TBM_SETLINESIZE:
    case TBM_SETPAGESIZE: {
      if (st == nullptr) return 0;
      int& size = message == TBM_SETLINESIZE ? st->line : st->page;
      const int old = size;
      size = std::max(0, static_cast<int>(lParam));
      // From here on Clamp no longer derives the page from the range.
      if (message == TBM_SETPAGESIZE) st->pageSet = true;
      return old;
    }
    case TBM_GETLINESIZE:
      return st != nullptr ? st->line : 0;
    case TBM_GETPAGESIZE:
      return st != nullptr ? st->page : 0;
    case TBM_SETTICFREQ:
      if (st != nullptr) st->freq = std::max(1, static_cast<int>(wParam));
      Redraw(h);
      return 0;
    case TBM_SETTIC: {
      const int t = static_cast<int>(lParam);
      if (st == nullptr || t < st->min || t > st->max) return FALSE;
      st->tics.push_back(t);
      Redraw(h);
      return TRUE;
    }
    // Indexes the ticks added by TBM_SETTIC, in the order added; the end ticks and automatic ones
    // are not reachable this way.
    case TBM_GETTIC: {
      const int i = static_cast<int>(static_cast<std::intptr_t>(wParam));
      if (st == nullptr || i < 0 || i >= static_cast<int>(st->tics.size())) return -1;
      return st->tics[static_cast<std::size_t>(i)];
    }
    case TBM_CLEARTICS:
      if (st != nullptr) st->tics.clear();
      if (wParam != 0) Redraw(h);
      return 0;
    case TBM_GETNUMTICS: {
      if (st == nullptr || (StyleOf(h) & TBS_NOTICKS)) return 0;
      // Counts the two ends, the added ticks and the automatic ones strictly between the ends. For
      // 0..100 with a frequency of 10 that is 2 + 99 / 10 = 11 when none were added.
      long long n = 2 + static_cast<long long>(st->tics.size());
      if ((StyleOf(h) & TBS_AUTOTICKS) && st->freq > 0 && st->max > st->min)
        n += std::max(0LL, (static_cast<long long>(st->max) - st->min - 1) / st->freq);
      return static_cast<LRESULT>(n);
    }
    case TBM_GETTHUMBRECT:
    case TBM_GETCHANNELRECT:
      if (st == nullptr || lParam == 0) return 0;
      *reinterpret_cast<RECT*>(lParam) = message == TBM_GETTHUMBRECT ? ThumbRect(h, *st) : ChannelRect(h);
      return 0;
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace

void RegisterTrackBarClass() {
  RegisterWindowClass(WNDCLASSINFO{"msctls_trackbar32", CS_DBLCLKS, CLR_NONE,
                                   [] { return static_cast<CWnd*>(new CSliderCtrl); }, SliderProc});
}

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("msctls_trackbar32", nullptr, dwStyle, rect, pParentWnd, nID);
}
// This and the methods below hold no values of their own: they ask the window by message, so
// m_hWnd must already be a created slider.
int CSliderCtrl::GetLineSize() const { return static_cast<int>(::SendMessage(m_hWnd, TBM_GETLINESIZE, 0, 0)); }
int CSliderCtrl::SetLineSize(int nSize) { return static_cast<int>(::SendMessage(m_hWnd, TBM_SETLINESIZE, 0, nSize)); }
int CSliderCtrl::GetPageSize() const { return static_cast<int>(::SendMessage(m_hWnd, TBM_GETPAGESIZE, 0, 0)); }
int CSliderCtrl::SetPageSize(int nSize) { return static_cast<int>(::SendMessage(m_hWnd, TBM_SETPAGESIZE, 0, nSize)); }
int CSliderCtrl::GetRangeMax() const { return static_cast<int>(::SendMessage(m_hWnd, TBM_GETRANGEMAX, 0, 0)); }
int CSliderCtrl::GetRangeMin() const { return static_cast<int>(::SendMessage(m_hWnd, TBM_GETRANGEMIN, 0, 0)); }
void CSliderCtrl::GetRange(int& nMin, int& nMax) const {
  nMin = GetRangeMin();
  nMax = GetRangeMax();
}
void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw) { ::SendMessage(m_hWnd, TBM_SETRANGEMIN, bRedraw, nMin); }
void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw) { ::SendMessage(m_hWnd, TBM_SETRANGEMAX, bRedraw, nMax); }
// Sends the limits as two messages because one TBM_SETRANGE cannot carry a negative or larger
// limit. The position is clamped after each: going from 0..100 at 50 to 200..300 passes through
// 0..300 and ends at position 200.
void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw) {
  if (nMin > GetRangeMax()) {  // the maximum first, so that the minimum is not pushed back
    SetRangeMax(nMax, FALSE);
    SetRangeMin(nMin, bRedraw);
  } else {
    SetRangeMin(nMin, FALSE);
    SetRangeMax(nMax, bRedraw);
  }
}
void CSliderCtrl::GetChannelRect(RECT* lprc) const { ::SendMessage(m_hWnd, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(lprc)); }
void CSliderCtrl::GetThumbRect(RECT* lprc) const { ::SendMessage(m_hWnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(lprc)); }
int CSliderCtrl::GetPos() const { return static_cast<int>(::SendMessage(m_hWnd, TBM_GETPOS, 0, 0)); }
void CSliderCtrl::SetPos(int nPos) { ::SendMessage(m_hWnd, TBM_SETPOS, TRUE, nPos); }
UINT CSliderCtrl::GetNumTics() const { return static_cast<UINT>(::SendMessage(m_hWnd, TBM_GETNUMTICS, 0, 0)); }
BOOL CSliderCtrl::SetTic(int nTic) { return static_cast<BOOL>(::SendMessage(m_hWnd, TBM_SETTIC, 0, nTic)); }
void CSliderCtrl::SetTicFreq(int nFreq) { ::SendMessage(m_hWnd, TBM_SETTICFREQ, static_cast<WPARAM>(std::max(1, nFreq)), 0); }
void CSliderCtrl::ClearTics(BOOL bRedraw) { ::SendMessage(m_hWnd, TBM_CLEARTICS, bRedraw, 0); }
