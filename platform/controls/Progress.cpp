// The "msctls_progress32" class and CProgressCtrl.
#include <algorithm>

#include "platform/window/Look.h"
#include "platform/controls/ControlsInternal.h"
#include "platform/controls/ProgressCtrl.h"

namespace {

// Keeps a progress bar's range, position, step and colours, and paints them as a filled strip.
// Each window has its own ProgressState, made at WM_NCCREATE and found again through StateOf. The
// CProgressCtrl members only send PBM_ messages; ProgressProc changes the state and invalidates
// the window, and Paint turns the state into pixels at the next WM_PAINT. Handlers that change the
// range or the position end with ClampPos, and Paint relies on that for a fill no longer than the
// bar.
struct ProgressState : WndState {
  int min = 0;
  int max = 100;
  int pos = 0;
  int step = 10;
  COLORREF bar = CLR_DEFAULT;
  COLORREF back = CLR_DEFAULT;
};

// A range may be given backwards: min and max stay as set, so PBM_GETRANGE answers them unchanged,
// and the arithmetic goes through Low and High. With min 100 and max 0, Low is 0 and High is 100.
int Low(const ProgressState& s) { return std::min(s.min, s.max); }
int High(const ProgressState& s) { return std::max(s.min, s.max); }
int ClampPos(const ProgressState& s, long long pos) {
  // The position comes in as 64 bits, so a sum past the int limits is still whole here; the result
  // fits an int because both bounds do.
  return static_cast<int>(std::max<long long>(Low(s), std::min<long long>(pos, High(s))));
}

void Paint(HWND h, HDC hdc) {
  WndNode* n = NodeOf(h);
  ProgressState* st = StateOf<ProgressState>(h);
  if (n == nullptr || st == nullptr) return;
  RECT r{0, 0, n->client.right - n->client.left, n->client.bottom - n->client.top};
  DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  const HBRUSH back = st->back == CLR_DEFAULT ? GetSysColorBrush(COLOR_3DFACE) : CreateSolidBrush(st->back);
  FillRect(hdc, &r, back);
  // Only a brush made here is freed; the one from GetSysColorBrush belongs to the system.
  if (st->back != CLR_DEFAULT) DeleteObject(back);
  InflateRect(&r, -1, -1);
  const bool vertical = (n->style & PBS_VERTICAL) != 0;
  const int length = vertical ? r.bottom - r.top : r.right - r.left;
  const int range = High(*st) - Low(*st);
  if (length <= 0 || range <= 0) return;
  // Multiplied in 64 bits before dividing. Position 30 of 0..100 over 196 pixels fills 30 * 196 /
  // 100 = 58.
  const int filled = static_cast<int>(static_cast<long long>(st->pos - Low(*st)) * length / range);
  const COLORREF color = st->bar == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : st->bar;
  const COLORREF old = SetBkColor(hdc, color);
  const bool smooth = (n->style & PBS_SMOOTH) != 0;
  const int thickness = vertical ? r.right - r.left : r.bottom - r.top;
  // A smooth bar is one block as long as the bar, so the loop runs at most once. Otherwise a
  // thickness of 14 gives blocks of 9 with gaps of 2: for 58 filled pixels they start at 0, 11,
  // 22, 33, 44 and 55, and the last is cut at 58.
  const int block = smooth ? length : std::max(2, thickness * 2 / 3);
  const int gap = smooth ? 0 : 2;
  for (int at = 0; at < filled; at += block + gap) {
    const int end = std::min(filled, at + block);
    RECT b = vertical ? RECT{r.left, r.bottom - end, r.right, r.bottom - at} : RECT{r.left + at, r.top, r.left + end, r.bottom};
    // With ETO_OPAQUE and no characters this just fills b with the background colour, which is why
    // that colour is set before the loop and put back after it.
    ExtTextOut(hdc, 0, 0, ETO_OPAQUE, &b, "", 0, nullptr);
  }
  SetBkColor(hdc, old);
}

LRESULT ProgressProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  ProgressState* st = StateOf<ProgressState>(h);
  switch (message) {
    case WM_NCCREATE:
      MakeState<ProgressState>(h);
      return DefWindowProc(h, message, wParam, lParam);
    case WM_PAINT:
      return PaintControl(h, [h](HDC hdc) { Paint(h, hdc); });
    case WM_ERASEBKGND:
      // Paint covers the whole client area itself, so erasing first would only add flicker.
      return 1;
    case WM_NCHITTEST:
      return HTCLIENT;
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      if (st == nullptr) return 0;
      // Only the low 16 bits of each old bound fit in the answer: an old maximum of 70000 comes
      // back as 4464. PBM_GETRANGE gives the full values.
      const LRESULT old = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(st->min), static_cast<WORD>(st->max)));
      if (message == PBM_SETRANGE) {
        st->min = LOWORD(static_cast<std::uintptr_t>(lParam));
        st->max = HIWORD(static_cast<std::uintptr_t>(lParam));
      } else {
        st->min = static_cast<int>(wParam);
        st->max = static_cast<int>(lParam);
      }
      st->pos = ClampPos(*st, st->pos);
      InvalidateRect(h, nullptr, TRUE);
      return old;
    }
    case PBM_GETRANGE:
      if (st == nullptr) return 0;
      if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) {
        range->iLow = st->min;
        range->iHigh = st->max;
      }
      return wParam != 0 ? st->min : st->max;
    case PBM_SETPOS:
    case PBM_DELTAPOS:
    case PBM_STEPIT: {
      if (st == nullptr) return 0;
      const int old = st->pos;
      long long pos = message == PBM_SETPOS ? static_cast<long long>(static_cast<int>(wParam))
                    : message == PBM_DELTAPOS ? static_cast<long long>(old) + static_cast<int>(wParam)
                                              : static_cast<long long>(old) + st->step;
      if (message == PBM_STEPIT && (pos > High(*st) || pos < Low(*st))) {  // past an end: it starts over
        const long long span = High(*st) - Low(*st);
        // The remainder is taken twice so that a negative step wraps too. In 0..100, 90 with step
        // 30 gives 120 and lands on 20; 5 with step -10 gives -5, then 95. Landing exactly on an
        // end does not wrap, and an empty range goes to Low.
        pos = span > 0 ? Low(*st) + (((pos - Low(*st)) % span) + span) % span : Low(*st);
      }
      st->pos = ClampPos(*st, pos);
      if (st->pos != old) InvalidateRect(h, nullptr, TRUE);
      return old;
    }
    case PBM_SETSTEP: {
      if (st == nullptr) return 0;
      const int old = st->step;
      st->step = static_cast<int>(wParam);
      return old;
    }
    case PBM_GETPOS:
      return st != nullptr ? st->pos : 0;
    case PBM_SETBARCOLOR:
    case PBM_SETBKCOLOR: {
      if (st == nullptr) return 0;
      COLORREF& c = message == PBM_SETBARCOLOR ? st->bar : st->back;
      const COLORREF old = c;
      c = static_cast<COLORREF>(lParam);
      InvalidateRect(h, nullptr, TRUE);
      return static_cast<LRESULT>(old);
    }
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace

void RegisterProgressClass() {
  RegisterWindowClass(WNDCLASSINFO{"msctls_progress32", 0, CLR_NONE,
                                   [] { return static_cast<CWnd*>(new CProgressCtrl); }, ProgressProc});
}

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("msctls_progress32", nullptr, dwStyle, rect, pParentWnd, nID);
}
void CProgressCtrl::SetRange(short nLower, short nUpper) {
  ::SendMessage(m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(nLower), static_cast<WORD>(nUpper)));
}
void CProgressCtrl::SetRange32(int nLower, int nUpper) {
  ::SendMessage(m_hWnd, PBM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper);
}
void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
  // Both fields start at 0, so the caller gets 0 and 0 if the message leaves the struct unfilled.
  PBRANGE range;
  ::SendMessage(m_hWnd, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
  nLower = range.iLow;
  nUpper = range.iHigh;
}
int CProgressCtrl::SetPos(int nPos) { return static_cast<int>(::SendMessage(m_hWnd, PBM_SETPOS, static_cast<WPARAM>(nPos), 0)); }
int CProgressCtrl::GetPos() const { return static_cast<int>(::SendMessage(m_hWnd, PBM_GETPOS, 0, 0)); }
int CProgressCtrl::OffsetPos(int nPos) {
  return static_cast<int>(::SendMessage(m_hWnd, PBM_DELTAPOS, static_cast<WPARAM>(nPos), 0));
}
int CProgressCtrl::SetStep(int nStep) { return static_cast<int>(::SendMessage(m_hWnd, PBM_SETSTEP, static_cast<WPARAM>(nStep), 0)); }
int CProgressCtrl::StepIt() { return static_cast<int>(::SendMessage(m_hWnd, PBM_STEPIT, 0, 0)); }
COLORREF CProgressCtrl::SetBarColor(COLORREF clrBar) {
  return static_cast<COLORREF>(::SendMessage(m_hWnd, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(clrBar)));
}
COLORREF CProgressCtrl::SetBkColor(COLORREF clrNew) {
  return static_cast<COLORREF>(::SendMessage(m_hWnd, PBM_SETBKCOLOR, 0, static_cast<LPARAM>(clrNew)));
}
