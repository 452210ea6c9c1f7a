// The status bar control and CStatusBar.
#include "platform/frame/StatusBar.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/Dc.h"
#include "platform/gdi/Font.h"
#include "platform/window/Look.h"
#include "platform/window/Resource.h"
#include "platform/controls/ControlsInternal.h"

// Shows a row of text panes in two layers: StatusProc, a window procedure that keeps parts and
// paints them, and CStatusBar, which holds its own pane list and sends it down with SB_SETPARTS
// and SB_SETTEXT. The pane list is the master copy, since stretching, disabling and text widths
// are unknown to the control. UpdateAllPanes turns widths into right edges and must set the parts
// before the texts. Idle updates run the panes' command handlers, which come back through
// CStatusCmdUI into the pane setters. The window's text messages are answered from the first
// separator pane.
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_MESSAGE(WM_SETTEXT, OnSetText)
  ON_MESSAGE(WM_GETTEXT, OnGetText)
  ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()

namespace {

constexpr int kBorderY = 2;      // above and below the panes
constexpr int kPaneGap = 2;      // between two panes
// PaintStatus insets the text by a literal 3 on each side, so a change here needs the same change
// there.
constexpr int kPanePadding = 6;  // around a pane's text (3 on each side)

struct Part {
  // A client x coordinate, not a width; PartRect takes the left edge from the part before.
  int right = -1;  // -1: to the end
  std::string text;
  // Bits 0xFF00 of SB_SETTEXT's wParam, kept unshifted so that they compare directly with the SBT_
  // values.
  UINT kind = 0;   // SBT_
};

// Starts with one part that reaches to the end, so a text can be set before SB_SETPARTS has come.
struct StatusState : WndState {
  std::vector<Part> parts{Part{}};
  int minHeight = 0;
};

// A part's rectangle in the client area.
RECT PartRect(HWND h, const StatusState& s, int i) {
  // With right edges 100, 180 and -1 in a client area of 300 by 22, part 1 spans x 102 to 180 and
  // part 2 spans 182 to 300, both from y 2 to 20.
  WndNode* n = NodeOf(h);
  if (n == nullptr || i < 0 || static_cast<std::size_t>(i) >= s.parts.size()) return RECT{};
  const int width = n->client.right - n->client.left, height = n->client.bottom - n->client.top;
  const int left = i == 0 ? 0 : std::max(0, s.parts[static_cast<std::size_t>(i - 1)].right) + kPaneGap;
  int right = s.parts[static_cast<std::size_t>(i)].right;
  if (right < 0 || right > width) right = width;
  // The maxima keep the rectangle from turning inside out: a part that starts beyond the client
  // area comes out empty, and PaintStatus skips it.
  return RECT{left, kBorderY, std::max(left, right), std::max(kBorderY, height - kBorderY)};
}

// Leaves the device context as it found it: the font, background mode and text colour it replaces
// are put back at the end.
void PaintStatus(HWND h, HDC hdc, const StatusState& s) {
  WndNode* n = NodeOf(h);
  if (n == nullptr) return;
  RECT all{0, 0, n->client.right - n->client.left, n->client.bottom - n->client.top};
  FillRect(hdc, &all, GetSysColorBrush(COLOR_3DFACE));
  const HGDIOBJ font = SelectControlFont(h, hdc);
  const int mode = SetBkMode(hdc, TRANSPARENT);
  const COLORREF color = SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  for (std::size_t i = 0; i < s.parts.size(); ++i) {
    RECT r = PartRect(h, s, static_cast<int>(i));
    if (IsRectEmpty(&r)) continue;
    const Part& p = s.parts[i];
    if (!(p.kind & SBT_NOBORDERS)) DrawEdge(hdc, &r, (p.kind & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    RECT text = r;
    InflateRect(&text, -3, 0);
    // The clip stops a long text one pixel inside the part's edge. Restoring the saved state lifts
    // it again, otherwise the next part would be clipped to this one.
    const int saved = SaveDC(hdc);
    IntersectClipRect(hdc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    DrawText(hdc, p.text.data(), static_cast<int>(p.text.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    RestoreDC(hdc, saved);
  }
  SetTextColor(hdc, color);
  SetBkMode(hdc, mode);
  SelectObject(hdc, font);
}

// The state is made at WM_NCCREATE; a message that finds no state goes to the default procedure,
// so the cases below may use s unchecked.
LRESULT StatusProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  StatusState* s = StateOf<StatusState>(h);
  if (s == nullptr && message != WM_NCCREATE) return DefWindowProc(h, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE:
      MakeState<StatusState>(h);
      return DefWindowProc(h, message, wParam, lParam);
    case SB_SETPARTS: {
      const int count = static_cast<int>(wParam);
      const auto* rights = reinterpret_cast<const int*>(lParam);
      if (count <= 0 || count > 255 || rights == nullptr) return FALSE;
      // Resizing keeps the texts and kinds of the parts that remain; new parts start empty.
      s->parts.resize(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) s->parts[static_cast<std::size_t>(i)].right = rights[i];
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETPARTS: {
      auto* rights = reinterpret_cast<int*>(lParam);
      // Copies at most wParam edges but answers the full count, so a caller can ask with a null
      // pointer first and then size its array.
      for (std::size_t i = 0; rights != nullptr && i < s->parts.size() && i < wParam; ++i) rights[i] = s->parts[i].right;
      return static_cast<LRESULT>(s->parts.size());
    }
    case SB_SETTEXT: {
      // The low byte is the part and the next byte its kind: 0x0203 means part 3 with SBT_POPOUT.
      const std::size_t i = wParam & 0xFF;
      if (i >= s->parts.size()) return FALSE;
      Part& p = s->parts[i];
      p.kind = static_cast<UINT>(wParam & 0xFF00);
      p.text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
      RECT r = PartRect(h, *s, static_cast<int>(i));
      InvalidateRect(h, &r, TRUE);
      return TRUE;
    }
    case SB_GETTEXTLENGTH: {
      const std::size_t i = wParam & 0xFF;
      if (i >= s->parts.size()) return 0;
      const Part& p = s->parts[i];
      // A text of 5 bytes in a popped-out part gives 0x02000005; the length has only 16 bits here.
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(p.text.size()), static_cast<WORD>(p.kind)));
    }
    case SB_GETRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r == nullptr || wParam >= s->parts.size()) return FALSE;
      *r = PartRect(h, *s, static_cast<int>(wParam));
      return TRUE;
    }
    case SB_GETBORDERS: {
      auto* b = reinterpret_cast<int*>(lParam);
      if (b == nullptr) return FALSE;
      b[0] = 0;
      b[1] = kBorderY;
      b[2] = kPaneGap;
      return TRUE;
    }
    case SB_SETMINHEIGHT:
      s->minHeight = static_cast<int>(wParam);
      return 0;
    case SB_SIMPLE:
      return 0;
    // The wParam of 0 below also means no kind bits, so the first part goes back to the plain
    // sunken edge.
    case WM_SETTEXT:  // the first part's text
      DefWindowProc(h, message, wParam, lParam);
      return SendMessage(h, SB_SETTEXT, 0, lParam);
    case WM_PAINT:
      return PaintControl(h, [&](HDC hdc) { PaintStatus(h, hdc, *s); });
    // PaintStatus fills the whole client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND:
      return 1;
    // Parts that run to the end, and the height of each part, follow the client size, so a partial
    // repaint would leave old edges behind.
    case WM_SIZE:
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

// A pane's state for its update handler.
class CStatusCmdUI : public CCmdUI {
 public:
  CStatusBar* m_pBar = nullptr;
  // A disabled pane keeps its text in the bar while the control is given an empty one, so enabling
  // it brings the text back.
  void Enable(BOOL bOn = TRUE) override {
    m_bEnableChanged = TRUE;
    const UINT style = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex));
    m_pBar->SetPaneStyle(static_cast<int>(m_nIndex), bOn ? style & ~SBPS_DISABLED : style | SBPS_DISABLED);
  }
  // Any nonzero check raises the pane; the value 2 has no look of its own here.
  void SetCheck(int nCheck = 1) override {
    const UINT style = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex));
    m_pBar->SetPaneStyle(static_cast<int>(m_nIndex), nCheck != 0 ? style | SBPS_POPOUT : style & ~SBPS_POPOUT);
  }
  void SetText(LPCSTR lpszText) override { m_pBar->SetPaneText(static_cast<int>(m_nIndex), lpszText); }
};

}  // namespace

void RegisterStatusBarClass() {
  RegisterWindowClass(WNDCLASSINFO{STATUSCLASSNAME, 0, CLR_NONE, [] { return static_cast<CWnd*>(new CStatusBar); }, StatusProc});
}

CStatusBar::CStatusBar() { SetBorders(0, 0, 0, 0); }

// Destroyed here, while the object is still a CStatusBar; in a base destructor this class's
// overrides would no longer be reached.
CStatusBar::~CStatusBar() { DestroyWindow(); }

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  // The CBRS_ bits are kept apart for CalcFixedLayout and taken out of the window style, where the
  // CCS_ bits added next use the same low bits.
  m_dwStyle = dwStyle & CBRS_ALL;
  const DWORD style = (dwStyle & ~CBRS_ALL) | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE | WS_CHILD;
  return CreateEx(0, STATUSCLASSNAME, nullptr, style, 0, 0, 0, 0, pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

// Bad arguments leave the old panes alone. A string that cannot be loaded does not stop the loop:
// the pane is still added and the result is FALSE at the end.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  if (nIDCount < 0 || nIDCount > 255 || (nIDCount > 0 && lpIDArray == nullptr)) return FALSE;
  m_panes.clear();
  bool ok = true;
  for (int i = 0; i < nIDCount; ++i) {
    Pane p;
    p.id = lpIDArray[i];
    if (p.id != ID_SEPARATOR) {
      if (!LoadString(p.id, p.text)) ok = false;
      // Measured once from the resource string; a later SetPaneText does not widen the pane.
      p.cxText = FontTextWidth(p.text.data(), static_cast<int>(p.text.size()));
    }
    m_panes.push_back(std::move(p));
  }
  UpdateAllPanes(TRUE, TRUE);
  return ok ? TRUE : FALSE;
}

// Answers the first match, which is what makes the first of several separators the message pane.
int CStatusBar::CommandToIndex(UINT nIDFind) const {
  for (std::size_t i = 0; i < m_panes.size(); ++i)
    if (m_panes[i].id == nIDFind) return static_cast<int>(i);
  return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].id : 0;
}

// The rectangle comes from the control, so it reflects the edges last sent by UpdateAllPanes; it
// stays empty for a bad index or before the window exists.
void CStatusBar::GetItemRect(int nIndex, RECT* lpRect) const {
  if (lpRect == nullptr) return;
  *lpRect = RECT{};
  if (nIndex < 0 || nIndex >= GetCount() || m_hWnd == nullptr) return;
  ::SendMessage(m_hWnd, SB_GETRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
  if (nIndex < 0 || nIndex >= GetCount()) {
    nID = nStyle = 0;
    cxWidth = 0;
    return;
  }
  const Pane& p = m_panes[static_cast<std::size_t>(nIndex)];
  nID = p.id;
  nStyle = p.style;
  cxWidth = p.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  Pane& p = m_panes[static_cast<std::size_t>(nIndex)];
  // Only the width and the stretch bit move edges; the XOR leaves just the style bits that differ.
  const bool rects = p.cxText != cxWidth || ((p.style ^ nStyle) & SBPS_STRETCH) != 0;
  p.id = nID;
  p.style = nStyle;
  p.cxText = std::max(0, cxWidth);
  UpdateAllPanes(rects ? TRUE : FALSE, TRUE);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].style : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  Pane& p = m_panes[static_cast<std::size_t>(nIndex)];
  // Update handlers set styles again on each idle pass, so an unchanged style must not cause a
  // repaint.
  if (p.style == nStyle) return;
  const bool rects = ((p.style ^ nStyle) & SBPS_STRETCH) != 0;
  p.style = nStyle;
  UpdateAllPanes(rects ? TRUE : FALSE, TRUE);
}

std::string CStatusBar::GetPaneText(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<std::size_t>(nIndex)].text : std::string();
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate) {
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  Pane& p = m_panes[static_cast<std::size_t>(nIndex)];
  const std::string text = lpszNewText != nullptr ? lpszNewText : "";
  // Spares the redraw when a handler sets the same text again; that still counts as success.
  if (p.text == text) return TRUE;
  p.text = text;
  if (m_hWnd == nullptr) return TRUE;
  // These SBPS_ values equal the SBT_ values, so they go into wParam as they are, above the pane
  // index, which SetIndicators keeps below 255.
  const UINT kind = p.style & (SBPS_NOBORDERS | SBPS_POPOUT | SBPS_OWNERDRAW);
  ::SendMessage(m_hWnd, SB_SETTEXT, static_cast<WPARAM>(nIndex) | kind,
                reinterpret_cast<LPARAM>((p.style & SBPS_DISABLED) ? "" : p.text.c_str()));
  if (bUpdate) UpdateWindow();  // drawn now
  return TRUE;
}

// Example: a client width of 400, a stretching pane of text width 0 and a pane of 30. The fixed
// room is 8 + 38 = 46, the extra is 402 - 46 = 356, and the right edges become 362 and 400.
void CStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText) {
  if (m_hWnd == nullptr || m_panes.empty()) return;
  if (bUpdateRects) {
    CRect client;
    GetClientRect(&client);
    int fixed = 0, stretchy = 0;
    for (const Pane& p : m_panes) {
      fixed += p.cxText + kPanePadding + kPaneGap;
      if (p.style & SBPS_STRETCH) ++stretchy;
    }
    // The loop counted a gap after the last pane too, so one gap is given back. When the panes do
    // not fit, extra is 0 and PartRect cuts them at the client edge.
    const int extra = std::max(0, client.Width() + kPaneGap - fixed);
    std::vector<int> rights;
    int x = 0;
    for (const Pane& p : m_panes) {
      int width = p.cxText + kPanePadding;
      // Whole-number division: up to stretchy - 1 pixels stay unused at the right end.
      if ((p.style & SBPS_STRETCH) && stretchy > 0) width += extra / stretchy;
      x += width;
      rights.push_back(x);
      x += kPaneGap;
    }
    ::SendMessage(m_hWnd, SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
  }
  // Comes after SB_SETPARTS because the control refuses a text for a part it does not have yet.
  if (bUpdateText)
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
      const Pane& p = m_panes[i];
      const UINT kind = p.style & (SBPS_NOBORDERS | SBPS_POPOUT | SBPS_OWNERDRAW);
      ::SendMessage(m_hWnd, SB_SETTEXT, i | kind, reinterpret_cast<LPARAM>((p.style & SBPS_DISABLED) ? "" : p.text.c_str()));
    }
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  // The height follows from the font alone: with both borders it is kFontHeight + 10. The width is
  // left to the base class.
  int cy = kFontHeight + 2 * kBorderY + 2;
  if (m_dwStyle & CBRS_BORDER_TOP) cy += 2;
  if (m_dwStyle & CBRS_BORDER_BOTTOM) cy += 2;
  CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
  size.cy = cy;
  return size;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
  CStatusCmdUI state;
  state.m_pBar = this;
  for (int i = 0; i < GetCount(); ++i) {
    const UINT id = m_panes[static_cast<std::size_t>(i)].id;
    if (id == ID_SEPARATOR) continue;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nID = id;
    state.DoUpdate(pTarget, FALSE);  // panes are never greyed for want of a handler
  }
}

void CStatusBar::OnPaint() { Default(); }  // the control's drawing

BOOL CStatusBar::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }

void CStatusBar::OnSize(UINT nType, int cx, int cy) {
  CControlBar::OnSize(nType, cx, cy);
  // A new width moves the stretching panes' edges, while the texts stay as they are.
  UpdateAllPanes(TRUE, FALSE);
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
  const int i = CommandToIndex(ID_SEPARATOR);
  if (i < 0) return FALSE;  // no message pane
  return SetPaneText(i, reinterpret_cast<LPCSTR>(lParam));
}

// Reads the bar's own copy, so a disabled pane still answers with its text. A wParam of 10 allows
// 9 bytes and the terminator; the test for 0 keeps wParam - 1 from wrapping round.
LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
  const int i = CommandToIndex(ID_SEPARATOR);
  if (wParam == 0 || lParam == 0) return 0;
  const std::string text = i >= 0 ? m_panes[static_cast<std::size_t>(i)].text : std::string();
  const std::size_t len = FitTextBytes(text.data(), text.size(), wParam - 1);
  std::memcpy(reinterpret_cast<char*>(lParam), text.data(), len);
  reinterpret_cast<char*>(lParam)[len] = '\0';
  return static_cast<LRESULT>(len);
}

// Uses the same pane and copy as OnGetText, so a buffer of this length plus one holds the whole
// text.
LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) {
  const int i = CommandToIndex(ID_SEPARATOR);
  return i >= 0 ? static_cast<LRESULT>(m_panes[static_cast<std::size_t>(i)].text.size()) : 0;
}
