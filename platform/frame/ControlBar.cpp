// Control bars: their layout among the frame's children, borders, gripper, delayed showing and
// update handlers; RepositionBars.
#include "platform/frame/ControlBar.h"

#include <algorithm>

#include "platform/gdi/Dc.h"
#include "platform/window/Look.h"
#include "platform/frame/FrameInternal.h"

// Turns a window into a strip that takes its own share of a frame's client area. RepositionBars
// passes one shared record from child to child; OnSizeParent cuts the bar's strip off its
// rectangle, so the child order decides who gets the outer edge, and the leftover child receives
// what remains. Delayed showing is kept in two flag bits that IsVisible already honours, so a
// layout counts the change before the idle handler applies it. The mouse and key handlers feed a
// drag context that exists from BeginDrag until EndDrag.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_NCCALCSIZE, OnNcCalcSize)
  ON_MESSAGE(WM_NCPAINT, OnNcPaint)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_CAPTURECHANGED()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
// OnNcPaint draws two one-pixel lines a side, so a larger value here would leave unpainted pixels
// and a smaller one would put lines over the client area.
constexpr int kBarBorder = 2;  // a CBRS_BORDER_ line: shadow and highlight
}  // namespace

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() {
  DestroyWindow();  // while the bar's own handlers still run
  delete m_pDockContext;
}

void CControlBar::SetBarStyle(DWORD dwStyle) {
  if (m_dwStyle == dwStyle) return;
  const DWORD old = m_dwStyle;
  // XOR leaves the bits that differ: going from CBRS_TOP (0x2800) to CBRS_LEFT (0x1400) gives
  // 0x3C00, and the border mask keeps 0x0C00, so the frame needs recomputing.
  const bool borders = ((m_dwStyle ^ dwStyle) & CBRS_BORDER_ANY) != 0;
  m_dwStyle = dwStyle;
  OnBarStyleChange(old, dwStyle);
  // Border lines live in the non-client area, and SWP_FRAMECHANGED is what makes OnNcCalcSize run
  // again; Invalidate alone repaints just the client area.
  if (borders && m_hWnd != nullptr)
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  Invalidate();
}

void CControlBar::OnBarStyleChange(DWORD, DWORD) {}

void CControlBar::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

BOOL CControlBar::IsFloating() const { return m_pDockBar != nullptr && m_pDockBar->m_bFloating; }

BOOL CControlBar::IsVisible() const {
  if (m_nStateFlags & kDelayHide) return FALSE;
  if (m_nStateFlags & kDelayShow) return TRUE;
  return m_hWnd != nullptr && (GetStyle() & WS_VISIBLE) != 0;
}

CFrameWnd* CControlBar::GetDockingFrame() const {
  if (m_pDockSite != nullptr) return m_pDockSite;
  return GetParentFrame();
}

void CControlBar::DelayShow(BOOL bShow) {
  // Both bits are dropped first so the last request wins: on a shown bar, hide followed by show
  // leaves no flag and the idle pass has nothing to apply.
  m_nStateFlags &= ~(kDelayShow | kDelayHide);
  const bool shown = m_hWnd != nullptr && (GetStyle() & WS_VISIBLE) != 0;
  if (bShow && !shown) m_nStateFlags |= kDelayShow;
  if (!bShow && shown) m_nStateFlags |= kDelayHide;
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
  m_cxLeftBorder = cxLeft;
  m_cyTopBorder = cyTop;
  m_cxRightBorder = cxRight;
  m_cyBottomBorder = cyBottom;
}

BOOL CControlBar::IsHorizontal() const {
  const DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
  return align == 0 || (align & CBRS_ORIENT_HORZ) != 0;
}

// A floating bar is dragged by its small frame's caption and draws no gripper; elsewhere a nonzero
// dock style is enough to get one, even without CBRS_GRIPPER.
bool CControlBar::ShowsGripper() const {
  return !IsFloating() && ((m_dwStyle & CBRS_GRIPPER) != 0 || m_dwDockStyle != 0);
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize size(0, 0);
  // 32767 means as long as possible; OnSizeParent clips it to the room that is left. The other
  // dimension stays 0, so a derived bar has to supply its thickness.
  if (bStretch) {
    if (bHorz)
      size.cx = 32767;
    else
      size.cy = 32767;
  }
  return size;
}

CSize CControlBar::CalcDynamicLayout(int, DWORD nMode) {
  return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
}

void CControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
  rect.left += m_cxLeftBorder;
  rect.top += m_cyTopBorder;
  rect.right -= m_cxRightBorder;
  rect.bottom -= m_cyBottomBorder;
  if (ShowsGripper()) {
    if (bHorz)
      rect.left += kGripperSize;
    else
      rect.top += kGripperSize;
  }
}

// With the default borders a floating 100 by 30 bar has its inside at (6, 2) to (94, 28): a click
// at (3, 10) drags, one at (50, 10) gets normal click handling.
BOOL CControlBar::CanDragAt(CPoint point) const {
  if (m_dwDockStyle == 0 && !IsFloating()) return FALSE;
  CRect inside;
  GetClientRect(&inside);
  CalcInsideRect(inside, IsHorizontal());
  return !inside.PtInRect(point);  // the borders and the gripper
}

void CControlBar::DoPaint(CDC* pDC) {
  CRect r;
  GetClientRect(&r);
  pDC->FillSolidRect(&r, GetSysColor(COLOR_3DFACE));
  if (ShowsGripper()) {
    // Two raised lines along the leading edge.
    const bool horz = IsHorizontal();
    for (int i = 0; i < 2; ++i) {
      RECT g = horz ? RECT{r.left + m_cxLeftBorder + 3 * i, r.top + m_cyTopBorder + 1, r.left + m_cxLeftBorder + 3 * i + 3,
                           r.bottom - m_cyBottomBorder - 1}
                    : RECT{r.left + m_cxLeftBorder + 1, r.top + m_cyTopBorder + 3 * i, r.right - m_cxRightBorder - 1,
                           r.top + m_cyTopBorder + 3 * i + 3};
      DrawEdge(pDC->m_hDC, &g, BDR_RAISEDINNER, BF_RECT);
    }
  }
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  if (layout == nullptr || !IsVisible()) return 0;
  const DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
  if (align == 0) return 0;
  CRect room(layout->rect);
  const BOOL horz = (align & CBRS_ORIENT_HORZ) != 0;
  CSize size = (m_dwStyle & CBRS_SIZE_DYNAMIC)
                   ? CalcDynamicLayout(horz ? room.Width() : room.Height(),
                                       (horz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK) | (layout->bStretch ? LM_STRETCH : 0))
                   : CalcFixedLayout(layout->bStretch, horz);
  // Clipping to the room turns a stretched 32767 into the real length and keeps the remaining
  // rectangle from turning inside out. With 640 by 480 left, a top bar asking for 32767 by 28 gets
  // 640 by 28, the room's top moves to 28 and sizeTotal.cy grows by 28.
  size.cx = std::max(0, std::min<int>(size.cx, room.Width()));
  size.cy = std::max(0, std::min<int>(size.cy, room.Height()));
  CRect rect = room;
  if (align & CBRS_ALIGN_TOP) {
    rect.bottom = rect.top + size.cy;
    rect.right = rect.left + size.cx;
    layout->rect.top += size.cy;
    layout->sizeTotal.cy += size.cy;
  } else if (align & CBRS_ALIGN_BOTTOM) {
    rect.top = rect.bottom - size.cy;
    rect.right = rect.left + size.cx;
    layout->rect.bottom -= size.cy;
    layout->sizeTotal.cy += size.cy;
  } else if (align & CBRS_ALIGN_LEFT) {
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    layout->rect.left += size.cx;
    layout->sizeTotal.cx += size.cx;
  } else {
    rect.left = rect.right - size.cx;
    rect.bottom = rect.top + size.cy;
    layout->rect.right -= size.cx;
    layout->sizeTotal.cx += size.cx;
  }
  MoveInLayout(layout, m_hWnd, rect);
  return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  if (m_nStateFlags & (kDelayShow | kDelayHide)) {
    const BOOL show = (m_nStateFlags & kDelayShow) != 0;
    // Cleared before the calls below, so IsVisible reads the real window style and a nested idle
    // pass does not apply the change twice.
    m_nStateFlags &= ~(kDelayShow | kDelayHide);
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    if (CFrameWnd* frame = IsFloating() ? GetParentFrame() : GetDockingFrame()) frame->RecalcLayout();
  }
  if (!(GetStyle() & WS_VISIBLE)) return 0;
  CFrameWnd* target = dynamic_cast<CFrameWnd*>(GetOwner());
  if (target == nullptr) target = GetDockingFrame();
  if (target != nullptr) OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
  return 0;
}

int CControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // A bar made in a frame belongs to it: its commands go there and the frame lays it out.
  if (m_pDockSite == nullptr) m_pDockSite = dynamic_cast<CFrameWnd*>(GetParent());
  // The list holds plain pointers; OnDestroy takes this one out again. A dock bar sets m_pDockSite
  // before its window is made, so the test above keeps that choice.
  if (m_pDockSite != nullptr) {
    if (m_hWndOwner == nullptr) SetOwner(m_pDockSite);
    auto& bars = m_pDockSite->m_listControlBars;
    if (std::find(bars.begin(), bars.end(), this) == bars.end()) bars.push_back(this);
  }
  return 0;
}

LRESULT CControlBar::OnNcCalcSize(WPARAM, LPARAM lParam) {
  // Default processing takes the window's own frame off first; the bar's border lines then come
  // off what is left. lParam works as a RECT for both forms of the message, because
  // NCCALCSIZE_PARAMS begins with that rectangle.
  Default();
  auto* r = reinterpret_cast<RECT*>(lParam);
  if (r == nullptr) return 0;
  if (m_dwStyle & CBRS_BORDER_LEFT) r->left += kBarBorder;
  if (m_dwStyle & CBRS_BORDER_TOP) r->top += kBarBorder;
  if (m_dwStyle & CBRS_BORDER_RIGHT) r->right -= kBarBorder;
  if (m_dwStyle & CBRS_BORDER_BOTTOM) r->bottom -= kBarBorder;
  r->right = std::max(r->left, r->right);
  r->bottom = std::max(r->top, r->bottom);
  return 0;
}

LRESULT CControlBar::OnNcPaint(WPARAM, LPARAM) {
  Default();
  if (!(m_dwStyle & CBRS_BORDER_ANY)) return 0;
  CDC* dc = GetWindowDC();
  if (dc == nullptr) return 0;
  CRect w;
  GetWindowRect(&w);
  // A window DC has its origin at the window's corner, so the screen rectangle is shifted to (0,
  // 0).
  w.OffsetRect(-w.left, -w.top);
  const COLORREF shadow = GetSysColor(COLOR_3DSHADOW), light = GetSysColor(COLOR_3DHILIGHT);
  if (m_dwStyle & CBRS_BORDER_TOP) {
    dc->FillSolidRect(CRect(w.left, w.top, w.right, w.top + 1), shadow);
    dc->FillSolidRect(CRect(w.left, w.top + 1, w.right, w.top + 2), light);
  }
  if (m_dwStyle & CBRS_BORDER_BOTTOM) {
    dc->FillSolidRect(CRect(w.left, w.bottom - 2, w.right, w.bottom - 1), shadow);
    dc->FillSolidRect(CRect(w.left, w.bottom - 1, w.right, w.bottom), light);
  }
  if (m_dwStyle & CBRS_BORDER_LEFT) {
    dc->FillSolidRect(CRect(w.left, w.top, w.left + 1, w.bottom), shadow);
    dc->FillSolidRect(CRect(w.left + 1, w.top, w.left + 2, w.bottom), light);
  }
  if (m_dwStyle & CBRS_BORDER_RIGHT) {
    dc->FillSolidRect(CRect(w.right - 2, w.top, w.right - 1, w.bottom), shadow);
    dc->FillSolidRect(CRect(w.right - 1, w.top, w.right, w.bottom), light);
  }
  ReleaseDC(dc);
  return 0;
}

void CControlBar::OnPaint() {
  CPaintDC dc(this);
  DoPaint(&dc);
}

BOOL CControlBar::OnEraseBkgnd(CDC*) { return TRUE; }  // DoPaint fills it all

void CControlBar::OnLButtonDown(UINT nFlags, CPoint point) {
  if (CanDragAt(point)) {
    CPoint screen = point;
    ClientToScreen(&screen);
    BeginDrag(screen);
    return;
  }
  CWnd::OnLButtonDown(nFlags, point);
}

void CControlBar::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_pDockContext != nullptr) {
    CPoint screen = point;
    ClientToScreen(&screen);
    m_pDockContext->Move(screen);
    return;
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CControlBar::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_pDockContext != nullptr) {
    CPoint screen = point;
    ClientToScreen(&screen);
    // A last Move brings target and rectangle up to the release point before EndDrag commits them
    // and deletes the context.
    m_pDockContext->Move(screen);
    EndDrag(this, true);
    return;
  }
  CWnd::OnLButtonUp(nFlags, point);
}

void CControlBar::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (m_pDockContext != nullptr && nChar == VK_ESCAPE) {
    EndDrag(this, false);
    return;
  }
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CControlBar::OnCaptureChanged(CWnd* pWnd) {
  // Losing the capture to another window cancels the drag. EndDrag clears m_pDockContext before
  // releasing the capture, so its own release does not come back here as a cancel.
  if (m_pDockContext != nullptr && pWnd != this) EndDrag(this, false);
  CWnd::OnCaptureChanged(pWnd);
}

void CControlBar::BeginDrag(POINT screenPoint) {
  // A second drag is refused, and so is a bar without a frame to dock to, since CDockContext::Move
  // finds its targets through that frame.
  if (m_pDockContext != nullptr || m_pDockSite == nullptr) return;
  m_pDockContext = new CDockContext(this, screenPoint);
  SetCapture();
  SetFocus();  // Escape comes here
}

void CControlBar::OnDestroy() {
  // The drag goes first, while the window and the dock links are still there; then the dock bar
  // and the frame's list drop their pointers to this bar.
  if (m_pDockContext != nullptr) EndDrag(this, false);
  if (m_pDockBar != nullptr) m_pDockBar->RemoveControlBar(this);
  if (m_pDockSite != nullptr && IsWindow(m_pDockSite->m_hWnd)) {
    auto& bars = m_pDockSite->m_listControlBars;
    bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
  }
  CWnd::OnDestroy();
}

void CControlBar::PostNcDestroy() { CWnd::PostNcDestroy(); }

// ---------------------------------------------------------------------------------------

void MoveInLayout(AFX_SIZEPARENTPARAMS* layout, HWND hWnd, const RECT& rect) {
  WndNode* n = NodeOf(hWnd);
  if (n == nullptr) return;
  if (EqualRect(&n->rect, &rect)) return;
  // DeferWindowPos may return a new handle, so the result is stored back. If it fails the handle
  // becomes null and later moves are skipped, just as in a query.
  if (layout->hDWP != nullptr)
    layout->hDWP = DeferWindowPos(layout->hDWP, hWnd, nullptr, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, RECT* lpRectParam,
                          const RECT* lpRectClient, BOOL bStretch) {
  AFX_SIZEPARENTPARAMS layout;
  layout.bStretch = bStretch;
  if (lpRectClient != nullptr)
    layout.rect = *lpRectClient;
  else
    GetClientRect(&layout.rect);
  layout.hDWP = nFlag == reposQuery ? nullptr : BeginDeferWindowPos(8);
  HWND leftOver = nullptr;
  std::vector<HWND> children;
  for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  // The children were gathered first, so a handler that changes their order cannot upset the walk.
  for (HWND c : children) {
    const UINT id = static_cast<UINT>(::GetDlgCtrlID(c));
    // Tested before the range, so the leftover child is not asked as a bar even if its id lies
    // within it.
    if (id == nIDLeftOver)
      leftOver = c;
    else if (id >= nIDFirst && id <= nIDLast)
      ::SendMessage(c, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  }
  if (nFlag == reposQuery) {
    if (lpRectParam != nullptr) {
      // In a 640 by 480 client with 28 taken at the top and 20 at the bottom, a stretched query
      // yields (0, 28, 640, 460) and the other one (0, 0, 0, 48).
      if (bStretch)
        *lpRectParam = layout.rect;
      else
        *lpRectParam = RECT{0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy};
    }
    return;
  }
  if (leftOver != nullptr) {
    RECT rest = layout.rect;
    // Here lpRectParam holds margins to take off the four sides, not a rectangle.
    if (nFlag == reposExtra && lpRectParam != nullptr) {
      rest.left += lpRectParam->left;
      rest.top += lpRectParam->top;
      rest.right -= lpRectParam->right;
      rest.bottom -= lpRectParam->bottom;
    }
    rest.right = std::max(rest.left, rest.right);
    rest.bottom = std::max(rest.top, rest.bottom);
    MoveInLayout(&layout, leftOver, rest);
  }
  if (layout.hDWP != nullptr) EndDeferWindowPos(layout.hDWP);
}
