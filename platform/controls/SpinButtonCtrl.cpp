// The "msctls_updown32" class and CSpinButtonCtrl.
#include "platform/controls/SpinButtonCtrl.h"

#include <algorithm>

#include "platform/loop/Clock.h"
#include "platform/gdi/Dc.h"
#include "platform/dialog/Dialog.h"
#include "platform/window/Look.h"
#include "platform/controls/ControlsInternal.h"
#include "platform/controls/ScrollBar.h"

namespace {

// Runs a pair of arrows that step a stored number and report each step to the parent window.
// SpinProc turns mouse, key and timer messages into calls of Step, which works out a delta, lets
// the parent change or refuse it, moves the position and sends the scroll notice. They share the
// SpinState made in WM_NCCREATE and look it up by window handle, because a parent's handler may
// destroy the window during a notice. A mouse press takes the capture and ends in EndPress when
// the capture goes. The CSpinButtonCtrl getters and setters only send messages to the window.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstDelay = 500;
constexpr UINT kRepeatDelay = 100;

// How far a held arrow steps once it has been held that long.
struct Accel {
  DWORD afterMs;
  int step;
};
// Must stay in ascending order of afterMs, since Step keeps the last entry that the held time has
// reached.
constexpr Accel kAccel[] = {{0, 1}, {2000, 5}, {5000, 20}};

enum Part { kNone = 0, kUp, kDown };

struct SpinState : WndState {
  int min = 100;  // the default range runs from 100 down to 0
  int max = 0;
  int pos = 0;
  int base = 10;
  int pressed = kNone;  // the arrow held by the mouse
  bool inside = false;  // ... with the mouse over it
  DWORD heldSince = 0;
  bool keyDown = false;
};

SpinState* StateOfSpin(HWND h) { return StateOf<SpinState>(h); }

bool Horizontal(HWND h) {
  WndNode* n = NodeOf(h);
  return n != nullptr && (n->style & UDS_HORZ) != 0;
}

DWORD StyleOf(HWND h) {
  WndNode* n = NodeOf(h);
  return n != nullptr ? n->style : 0;
}

// The minimum may be the larger number, as in the default 100 to 0, so clamping uses these two:
// there Low is 0 and High is 100.
int Low(const SpinState& st) { return std::min(st.min, st.max); }
int High(const SpinState& st) { return std::max(st.min, st.max); }

// The up (right) arrow and the down (left) one.
RECT PartRect(HWND h, int part) {
  const RECT c = ClientRectOf(h);
  if (Horizontal(h)) {
    const LONG mid = c.right / 2;
    return part == kUp ? RECT{mid, 0, c.right, c.bottom} : RECT{0, 0, mid, c.bottom};
  }
  const LONG mid = c.bottom / 2;
  return part == kUp ? RECT{0, 0, c.right, mid} : RECT{0, mid, c.right, c.bottom};
}

int PartAt(HWND h, POINT p) {
  for (int part : {kUp, kDown}) {
    const RECT r = PartRect(h, part);
    if (PtInRect(&r, p)) return part;
  }
  return kNone;
}

void Redraw(HWND h) { InvalidateRect(h, nullptr, TRUE); }

// Only the low 16 bits of the position fit beside the code in wParam, so 70000 arrives as 4464;
// UDM_GETPOS32 gives the full value.
void Scroll(HWND h, UINT code) {
  SpinState* st = StateOfSpin(h);
  const HWND parent = GetParent(h);
  if (st == nullptr || parent == nullptr) return;
  SendMessage(parent, Horizontal(h) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(st->pos)),
              reinterpret_cast<LPARAM>(h));
}

// One step of an arrow: the parent may change the delta or refuse; the scroll notice comes in
// any case.
void Step(HWND h, int part) {
  SpinState* st = StateOfSpin(h);
  if (st == nullptr) return;
  int step = 1;
  // Speeding up applies only while the mouse holds an arrow; otherwise a key steps by 1. The
  // unsigned difference stays right when the tick count wraps. Held for 2500 ms, the loop passes
  // the entries at 0 and 2000 and leaves a step of 5.
  if (st->pressed != kNone) {
    const DWORD held = GetTickCount() - st->heldSince;
    for (const Accel& a : kAccel)
      if (held >= a.afterMs) step = a.step;
  }
  const int toward = st->max < st->min ? -1 : 1;  // the up arrow goes toward the maximum
  NMUPDOWN nm;
  nm.iPos = st->pos;
  // In the default range toward is -1, so the up arrow proposes -1 and the down arrow +1. With a
  // range of 0 to 100 the signs are the other way round.
  nm.iDelta = (part == kUp ? step : -step) * toward;
  const LRESULT refused = SendNotify(h, UDN_DELTAPOS, &nm.hdr);
  // The parent may have destroyed the spin while handling the notice, so the old pointer can't be
  // used past this point.
  if ((st = StateOfSpin(h)) == nullptr) return;
  if (refused == 0 && nm.iDelta != 0) {
    // The parent can put any int in the delta, so the sum is made in 64 bits to keep it from
    // overflowing before the range test.
    long long pos = static_cast<long long>(st->pos) + nm.iDelta;
    if (pos < Low(*st) || pos > High(*st)) {
      if (StyleOf(h) & UDS_WRAP)
        pos = pos < Low(*st) ? High(*st) : Low(*st);
      else
        pos = std::max<long long>(Low(*st), std::min<long long>(pos, High(*st)));
    }
    st->pos = static_cast<int>(pos);
  }
  Scroll(h, SB_THUMBPOSITION);
}

void Paint(HWND h, HDC hdc) {
  SpinState* st = StateOfSpin(h);
  WndNode* n = NodeOf(h);
  if (st == nullptr || n == nullptr) return;
  const bool enabled = NodeEnabled(n);
  const bool horizontal = Horizontal(h);
  for (int part : {kUp, kDown}) {
    RECT r = PartRect(h, part);
    const UINT glyph = horizontal ? (part == kUp ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT)
                                  : (part == kUp ? DFCS_SCROLLUP : DFCS_SCROLLDOWN);
    DrawFrameControl(hdc, &r, DFC_SCROLL,
                     glyph | (st->pressed == part && st->inside ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
  }
}

// Clearing pressed first makes a second call return at once, so a press sends SB_ENDSCROLL once.
// The notice goes last because the parent may destroy the window in it.
void EndPress(HWND h) {
  SpinState* st = StateOfSpin(h);
  if (st == nullptr || st->pressed == kNone) return;
  st->pressed = kNone;
  KillTimer(h, kRepeatTimer);
  Redraw(h);
  Scroll(h, SB_ENDSCROLL);
}

LRESULT SpinProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  SpinState* st = StateOfSpin(h);
  switch (message) {
    case WM_NCCREATE:
      MakeState<SpinState>(h);
      return DefWindowProc(h, message, wParam, lParam);
    case WM_PAINT:
      return PaintControl(h, [h](HDC hdc) { Paint(h, hdc); });
    case WM_ERASEBKGND:
      // Nothing needs erasing, as the two arrows painted by Paint cover the whole client area.
      return 1;
    case WM_GETDLGCODE:
      // DLGC_WANTARROWS keeps a dialog from using the arrow keys to move the focus, so they reach
      // WM_KEYDOWN here.
      return (StyleOf(h) & UDS_ARROWKEYS) ? DLGC_WANTARROWS : 0;
    case WM_SIZE:
    case WM_ENABLE:
      Redraw(h);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (st == nullptr) return 0;
      const int part = PartAt(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (part == kNone) return 0;
      // The press is fully recorded before Step runs, since Step reads pressed and heldSince, and
      // the parent's handler may take the capture away during it.
      st->pressed = part;
      st->inside = true;
      st->heldSince = GetTickCount();
      SetCapture(h);
      Redraw(h);
      Step(h, part);
      // Step may have destroyed the window. If it only ended the press, the timer still starts,
      // and its first tick finds pressed empty and stops it.
      if (IsWindow(h)) SetTimer(h, kRepeatTimer, kFirstDelay, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (st != nullptr && st->pressed != kNone) {
        // Leaving the arrow only pauses the repeat: pressed and heldSince stay, so coming back
        // after 5 seconds goes on in steps of 20.
        const bool inside = PartAt(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == st->pressed;
        if (inside != st->inside) {
          st->inside = inside;
          Redraw(h);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      // Releasing and losing the capture to another window take the same path, so the press is
      // closed in one place.
      if (GetCapture() == h) ReleaseCapture();  // WM_CAPTURECHANGED ends the press
      return 0;
    case WM_CAPTURECHANGED:
      EndPress(h);
      return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer) {
        if (st == nullptr || st->pressed == kNone) {
          KillTimer(h, kRepeatTimer);
          return 0;
        }
        // Setting the same timer id again replaces the longer first delay with the repeat delay.
        // It comes before Step, after which the window may be gone.
        SetTimer(h, kRepeatTimer, kRepeatDelay, nullptr);
        if (st->inside) Step(h, st->pressed);  // only while the mouse is over the arrow held
      }
      return 0;
    case WM_KEYDOWN: {
      if (st == nullptr || !(StyleOf(h) & UDS_ARROWKEYS)) return 0;
      const bool horizontal = Horizontal(h);
      int part = kNone;
      if (wParam == (horizontal ? VK_RIGHT : VK_UP)) part = kUp;
      if (wParam == (horizontal ? VK_LEFT : VK_DOWN)) part = kDown;
      if (part == kNone) return 0;
      // Set before Step for the same reason; it lets WM_KEYUP send the end notice only after a key
      // that stepped.
      st->keyDown = true;
      Step(h, part);
      return 0;
    }
    case WM_KEYUP:
      if (st != nullptr && st->keyDown) {
        st->keyDown = false;
        Scroll(h, SB_ENDSCROLL);
      }
      return 0;
    case UDM_SETRANGE:
    case UDM_SETRANGE32:
      if (st == nullptr) return 0;
      if (message == UDM_SETRANGE) {
        // The maximum is in the low word and the minimum in the high one. The cast to short
        // restores the sign, so 0xFFFF is read as -1.
        st->max = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        st->min = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
      } else {
        st->min = static_cast<int>(static_cast<std::intptr_t>(wParam));
        st->max = static_cast<int>(lParam);
      }
      // A position outside the new range moves to the nearest end without a notice: 80 becomes 50
      // when the range turns to 0 to 50.
      st->pos = std::max(Low(*st), std::min(st->pos, High(*st)));
      Redraw(h);
      return 0;
    case UDM_GETRANGE:
      return st != nullptr ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(st->max), static_cast<WORD>(st->min))) : 0;
    case UDM_GETRANGE32:
      if (st == nullptr) return 0;
      if (wParam != 0) *reinterpret_cast<int*>(wParam) = st->min;
      if (lParam != 0) *reinterpret_cast<int*>(lParam) = st->max;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      if (st == nullptr) return 0;
      const int old = st->pos;
      const int pos = message == UDM_SETPOS ? static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)))
                                            : static_cast<int>(lParam);
      // Out of range values are clamped, not refused: 150 in 0 to 100 is stored as 100. No notice
      // is sent, and no redraw is needed because the arrows look the same at any position.
      st->pos = std::max(Low(*st), std::min(pos, High(*st)));
      return message == UDM_SETPOS ? static_cast<LRESULT>(static_cast<WORD>(old)) : old;
    }
    case UDM_GETPOS:
      // A high word of 1 reports failure, here a window without state; a position that was read
      // has 0 there.
      return st != nullptr ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(st->pos), 0)) : MAKELONG(0, 1);
    case UDM_GETPOS32:
      // The optional flag is an error flag: TRUE means that the position could not be read.
      if (lParam != 0) *reinterpret_cast<BOOL*>(lParam) = st == nullptr;
      return st != nullptr ? st->pos : 0;
    case UDM_SETBASE: {
      // Only 10 and 16 are accepted; any other base leaves the old one in place and returns 0.
      if (st == nullptr || (wParam != 10 && wParam != 16)) return 0;
      const int old = st->base;
      st->base = static_cast<int>(wParam);
      return old;
    }
    case UDM_GETBASE:
      return st != nullptr ? st->base : 10;
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace

void RegisterUpDownClass() {
  RegisterWindowClass(WNDCLASSINFO{"msctls_updown32", CS_DBLCLKS, CLR_NONE,
                                   [] { return static_cast<CWnd*>(new CSpinButtonCtrl); }, SpinProc});
}

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("msctls_updown32", nullptr, dwStyle, rect, pParentWnd, nID);
}
int CSpinButtonCtrl::SetPos(int nPos) {
  // The 32-bit message brings the old position back with its sign; UDM_SETPOS would return -1 as
  // 65535.
  return static_cast<int>(::SendMessage(m_hWnd, UDM_SETPOS32, 0, nPos));
}
int CSpinButtonCtrl::GetPos() const { return static_cast<int>(::SendMessage(m_hWnd, UDM_GETPOS32, 0, 0)); }
void CSpinButtonCtrl::SetRange(int nLower, int nUpper) {
  ::SendMessage(m_hWnd, UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(nUpper), static_cast<WORD>(nLower)));
}
void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) {
  ::SendMessage(m_hWnd, UDM_SETRANGE32, static_cast<WPARAM>(static_cast<std::intptr_t>(nLower)), nUpper);
}
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  const auto r = static_cast<std::uintptr_t>(::SendMessage(m_hWnd, UDM_GETRANGE, 0, 0));
  // Each word is widened through short so that negative limits survive: -5 travels as 0xFFFB and
  // comes back as -5.
  lower = static_cast<short>(HIWORD(r));
  upper = static_cast<short>(LOWORD(r));
}
void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  ::SendMessage(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}
int CSpinButtonCtrl::SetBase(int nBase) { return static_cast<int>(::SendMessage(m_hWnd, UDM_SETBASE, static_cast<WPARAM>(nBase), 0)); }
UINT CSpinButtonCtrl::GetBase() const { return static_cast<UINT>(::SendMessage(m_hWnd, UDM_GETBASE, 0, 0)); }
