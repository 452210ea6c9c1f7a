// The game view: scroll sizes and bars, scrolling, fitting the frame, movies, the navigator.
#include "framework/views/GameView.h"

#include <algorithm>

#include "framework/views/DIBPortView.h"
#include "framework/app/GameApp.h"
#include "framework/views/MovieCtrl.h"
#include "platform/window/FrameWnd.h"
#include "platform/loop/Pump.h"
#include "platform/controls/ScrollBar.h"

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

IMPLEMENT_DYNCREATE(CGameView, CVOWindow)

BEGIN_MESSAGE_MAP(CGameView, CVOWindow)
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_PALETTECHANGED()
  ON_WM_QUERYNEWPALETTE()
END_MESSAGE_MAP()

CGameView::CGameView() { m_nWindowId = kMainViewId; }

// Both calls do nothing when OnDestroy has already let the movie and the navigator go. They matter
// for a view deleted without that message.
CGameView::~CGameView() {
  DropMovie();
  SetNavigator(nullptr);
}

void CGameView::GetDefaultSize(SIZE* pSize) {
  if (CDIB* image = GetImage())
    *pSize = SIZE{image->GetWidth(), image->GetHeight()};
  else
    *pSize = SIZE{640, 480};
}

void CGameView::GetStartOrigin(POINT* pPoint) { *pPoint = POINT{0, 0}; }

BOOL CGameView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CVOWindow::PreCreateWindow(cs)) return FALSE;
  // Keeps the view's own painting out of its child windows, such as the movie control that covers
  // the client area.
  cs.style |= WS_CLIPCHILDREN;
  // The application's class name is taken when FindWindowClass knows it; otherwise the class the
  // base chose stands.
  if (auto* app = dynamic_cast<CGameApp*>(AfxGetApp()))
    if (LPCSTR name = app->GetWindowClassName(); name != nullptr && FindWindowClass(name) != nullptr) cs.lpszClass = name;
  return TRUE;
}

// Takes ownership: the navigator held before is destroyed and deleted. Passing the one already
// held returns at once, since going on would delete the very object being kept.
void CGameView::SetNavigator(CDIBPortView* pNavigator) {
  if (m_pNavigator == pNavigator) return;
  CDIBPortView* old = m_pNavigator;
  // The member changes before the old window is destroyed, so a view move or a nested call during
  // the destruction doesn't reach the dying navigator.
  m_pNavigator = pNavigator;
  if (old != nullptr) {
    if (old->m_hWnd != nullptr) old->DestroyWindow();
    delete old;
  }
  if (m_pNavigator != nullptr) m_pNavigator->SetFrame(m_rcView, TRUE);
}

// ---------------------------------------------------------------------------------------
// The picture and the first update.

void CGameView::OnInitialUpdate() {
  if (m_pMemDC != nullptr) RealizeOwnPalette(FALSE);
  CVOWindow::OnInitialUpdate();
  // Must be set before ResetBuffer, which does nothing and reports success until the flag is on.
  m_bInitialUpdateDone = TRUE;
  if (CDIB* image = GetImage()) ResetBuffer(image);
}

void CGameView::OnUpdate(CView*, LPARAM, CObject*) {}

// Builds the back buffer for a picture, fits the frame to the default size, then shows the picture
// from the start origin. Before the first update it returns TRUE without work; OnInitialUpdate
// calls it again when there is a picture.
BOOL CGameView::ResetBuffer(CDIB* pImage) {
  if (!m_bInitialUpdateDone) return TRUE;
  // The view's own image is released once a different picture replaces it. When the same one is
  // passed in, it is about to be used again and must stay.
  if (m_pOwnImage != nullptr && m_pOwnImage != pImage) {
    m_pOwnImage->Release();
    m_pOwnImage = nullptr;
  }
  if (!CreateBackBuffer(pImage)) return FALSE;
  const SIZE image{pImage->GetWidth(), pImage->GetHeight()};
  SIZE size;
  GetDefaultSize(&size);
  // A default size below the picture's means a scroll bar, so its thickness is added, but not past
  // the picture. With a picture 800 wide, a default of 640 and bars of 17, the width becomes 657;
  // a default of 790 stops at 800.
  if (size.cx < image.cx && (m_nScrollBarMode & GVSB_HORZ))
    size.cx = std::min<LONG>(size.cx + GetSystemMetrics(SM_CXVSCROLL), image.cx);
  if (size.cy < image.cy && (m_nScrollBarMode & GVSB_VERT))
    size.cy = std::min<LONG>(size.cy + GetSystemMetrics(SM_CYHSCROLL), image.cy);
  SetRedraw(FALSE);
  // While this is set ComputeViewRect returns FALSE, so the size messages caused by fitting the
  // frame leave m_rcView alone.
  m_bResizing = TRUE;
  // The total is the wished window size for the moment, because ResizeParentToFit fits the frame
  // to m_sizeTotal. The picture's real size is put back once the frame has been fitted.
  SetScrollSizes(MM_TEXT_SCROLL, size);
  if (CFrameWnd* frame = GetParentFrame()) {
    frame->RecalcLayout();
    // The first pass may grow or shrink the frame; the second measures the result again and leaves
    // an axis alone where the client is no larger than the total.
    ResizeParentToFit(FALSE);
    ResizeParentToFit(TRUE);
  }
  if (size.cx != image.cx || size.cy != image.cy) SetScrollSizes(MM_TEXT_SCROLL, image);
  m_bResizing = FALSE;
  SetRedraw(TRUE);
  // The view rectangle wasn't followed during the fitting, so it is read afresh here, before the
  // start origin moves it and the scroll positions are taken from it.
  GetClientRect(&m_rcView);
  POINT origin;
  GetStartOrigin(&origin);
  SetViewOrigin(origin);
  SetScrollPos(SB_HORZ, m_rcView.left);
  SetScrollPos(SB_VERT, m_rcView.top);
  DrawRect(nullptr);
  Invalidate(TRUE);
  m_bContentChanged = TRUE;
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Scroll sizes and bars.

void CGameView::SetScrollSizes(int, SIZE sizeTotal, SIZE sizePage, SIZE sizeLine) {
  m_sizeTotal = SIZE{std::max<LONG>(sizeTotal.cx, 0), std::abs(sizeTotal.cy)};
  m_sizePage = SIZE{sizePage.cx, std::abs(sizePage.cy)};
  m_sizeLine = SIZE{sizeLine.cx, std::abs(sizeLine.cy)};
  if (m_sizePage.cx == 0) m_sizePage.cx = m_sizeTotal.cx / 10;
  if (m_sizePage.cy == 0) m_sizePage.cy = m_sizeTotal.cy / 10;
  if (m_sizeLine.cx == 0) m_sizeLine.cx = m_sizePage.cx / 10;
  if (m_sizeLine.cy == 0) m_sizeLine.cy = m_sizePage.cy / 10;
  if (m_hWnd != nullptr) UpdateBars();
}

void CGameView::SetScrollBarMode(UINT nMode) {
  m_nScrollBarMode = nMode & (GVSB_VERT | GVSB_HORZ);
  if (m_hWnd != nullptr) UpdateBars();
}

void CGameView::GetScrollBarSizes(SIZE* pSize) const {
  *pSize = SIZE{0, 0};
  const DWORD style = GetStyle();
  // A bar that exists as a separate control takes no room from the client area, so its size stays
  // 0.
  if ((m_nScrollBarMode & GVSB_VERT) && GetScrollBarCtrl(SB_VERT) == nullptr) {
    pSize->cx = GetSystemMetrics(SM_CXVSCROLL);
    // With a border style the bar overlaps the border by one border width, which is taken off.
    if (style & WS_BORDER) pSize->cx -= GetSystemMetrics(SM_CXBORDER);
  }
  if ((m_nScrollBarMode & GVSB_HORZ) && GetScrollBarCtrl(SB_HORZ) == nullptr) {
    pSize->cy = GetSystemMetrics(SM_CYHSCROLL);
    if (style & WS_BORDER) pSize->cy -= GetSystemMetrics(SM_CYBORDER);
  }
}

BOOL CGameView::GetTrueClientSize(SIZE* pSize, SIZE* pBars) const {
  RECT client;
  GetClientRect(&client);
  *pSize = SIZE{Width(client), Height(client)};
  GetScrollBarSizes(pBars);
  const DWORD style = GetStyle();
  // Whether a bar shows now is read from the window style. A client 623 wide beside a shown bar of
  // 17 counts as 640.
  if (pBars->cx != 0 && (style & WS_VSCROLL)) pSize->cx += pBars->cx;
  if (pBars->cy != 0 && (style & WS_HSCROLL)) pSize->cy += pBars->cy;
  // Both axes must be larger than the bars themselves; otherwise UpdateBars hides the bars instead
  // of working out ranges.
  return pSize->cx > pBars->cx && pSize->cy > pBars->cy;
}

// Works out which bars are needed, how far each axis can scroll and where the origin must lie.
// With bInsideClient each bar takes room from the other axis; without it the given size is used as
// it is.
void CGameView::GetScrollBarState(SIZE sizeClient, BOOL* pNeedH, BOOL* pNeedV, SIZE* pRange, POINT* pMove,
                                  BOOL bInsideClient) const {
  SIZE bars;
  GetScrollBarSizes(&bars);
  *pRange = SIZE{m_sizeTotal.cx - sizeClient.cx, m_sizeTotal.cy - sizeClient.cy};
  *pMove = GetViewOrigin();
  BOOL needH = pRange->cx > 0 && (m_nScrollBarMode & GVSB_HORZ);
  if (pRange->cx <= 0)
    pMove->x = 0;
  else if (needH && bInsideClient)
    pRange->cy += bars.cy;  // the bar takes room
  BOOL needV = pRange->cy > 0 && (m_nScrollBarMode & GVSB_VERT);
  if (pRange->cy <= 0)
    pMove->y = 0;
  else if (needV && bInsideClient)
    pRange->cx += bars.cx;
  // Example with bars of 17: total 640 x 480 in a client of 640 x 470 gives ranges 0 and 10. The
  // vertical bar raises the horizontal range to 17, so a horizontal bar is needed too, and the
  // vertical range grows to 27.
  if (needV && !needH && pRange->cx > 0 && (m_nScrollBarMode & GVSB_HORZ)) {
    // The vertical bar leaves too little width: a horizontal one after all.
    needH = TRUE;
    pRange->cy += bars.cy;
  }
  // Pulls an origin that lies beyond the end back to the last position that still fills the view.
  if (pRange->cx > 0 && pMove->x >= pRange->cx) pMove->x = pRange->cx;
  if (pRange->cy > 0 && pMove->y >= pRange->cy) pMove->y = pRange->cy;
  *pNeedH = needH;
  *pNeedV = needV;
}

void CGameView::UpdateBars() {
  // Showing or hiding a bar changes the client size and so sends WM_SIZE, whose handler calls this
  // method again. The flag stops that nested call, and each way out below must clear it.
  if (m_bUpdatingBars || m_hWnd == nullptr) return;
  m_bUpdatingBars = TRUE;
  if (m_nScrollBarMode == 0) {
    EnableScrollBarCtrl(SB_BOTH, FALSE);
    m_bUpdatingBars = FALSE;
    return;
  }
  RECT parentRect{0, 0, 0, 0};
  BOOL calcClient = TRUE;
  // A parent that answers with a non-zero result supplies the rectangle to use, and the bars are
  // then not counted as inside it.
  if (CWnd* parent = GetParent())
    if (parent->SendMessage(WM_RECALCPARENT, 0, reinterpret_cast<LPARAM>(&parentRect)) != 0) calcClient = FALSE;
  SIZE client, bars;
  if (calcClient) {
    if (!GetTrueClientSize(&client, &bars)) {
      RECT r;
      GetClientRect(&r);
      // A client area with no width or height keeps its bars as they are.
      if (r.right > 0 && r.bottom > 0) EnableScrollBarCtrl(SB_BOTH, FALSE);
      m_bUpdatingBars = FALSE;
      return;
    }
  } else {
    GetScrollBarSizes(&bars);
    client = SIZE{Width(parentRect), Height(parentRect)};
  }
  BOOL needH = FALSE, needV = FALSE;
  SIZE range;
  POINT move;
  GetScrollBarState(client, &needH, &needV, &range, &move, calcClient);
  // From here client is the part left beside the bars; it becomes the page size, and so the thumb
  // size, below.
  if (needH) client.cy -= bars.cy;
  if (needV) client.cx -= bars.cx;
  // The view moves back into range first.
  const POINT origin = GetViewOrigin();
  if (move.x != origin.x || move.y != origin.y) {
    // The rectangle is moved directly, so OnViewMoved is called by hand to keep the navigator's
    // frame in step.
    OffsetRect(&m_rcView, move.x - origin.x, move.y - origin.y);
    OnViewMoved();
    Invalidate(FALSE);
  }
  SCROLLINFO info;
  info.fMask = SIF_PAGE | SIF_RANGE;
  info.nMin = 0;
  if (!(m_nScrollBarMode & GVSB_HORZ)) needH = FALSE;
  if (!(m_nScrollBarMode & GVSB_VERT)) needV = FALSE;
  EnableScrollBarCtrl(SB_HORZ, needH);
  if (needH) {
    info.nPage = static_cast<UINT>(std::max<LONG>(client.cx, 0));
    // The range includes both ends, and Windows lets the thumb go as far as nMax - nPage + 1. A
    // total of 1000 with a page of 600 gives 999 - 600 + 1 = 400, which is the total less the
    // page.
    info.nMax = m_sizeTotal.cx - 1;
    SetScrollInfo(SB_HORZ, &info, TRUE);
  }
  EnableScrollBarCtrl(SB_VERT, needV);
  if (needV) {
    info.nPage = static_cast<UINT>(std::max<LONG>(client.cy, 0));
    info.nMax = m_sizeTotal.cy - 1;
    SetScrollInfo(SB_VERT, &info, TRUE);
  }
  if (GetScrollPos(SB_HORZ) != m_rcView.left) SetScrollPos(SB_HORZ, m_rcView.left);
  if (GetScrollPos(SB_VERT) != m_rcView.top) SetScrollPos(SB_VERT, m_rcView.top);
  m_bUpdatingBars = FALSE;
}

void CGameView::CalcWindowRect(RECT* lpClientRect, UINT nAdjustType) {
  if (nAdjustType == adjustOutside) {
    ::AdjustWindowRectEx(lpClientRect, 0, FALSE, GetExStyle() & ~WS_EX_CLIENTEDGE);
    // A rectangle too low for the total needs a vertical bar and so grows in width; one too narrow
    // grows in height. The comparison must come before either side is widened.
    const SIZE range{m_sizeTotal.cx - Width(*lpClientRect), m_sizeTotal.cy - Height(*lpClientRect)};
    SIZE bars;
    GetScrollBarSizes(&bars);
    if (range.cy > 0) lpClientRect->right += bars.cx;
    if (range.cx > 0) lpClientRect->bottom += bars.cy;
  } else {
    ::AdjustWindowRectEx(lpClientRect, GetStyle() & ~(WS_HSCROLL | WS_VSCROLL), FALSE,
                         GetExStyle() & ~WS_EX_CLIENTEDGE);
  }
}

// ---------------------------------------------------------------------------------------
// Scrolling.

BOOL CGameView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
  const POINT origin = GetViewOrigin();
  POINT to = origin;
  // Moves one axis by its own code. Codes without a case, among them the 0xFF that stands for no
  // movement, leave the value alone. The thumb gives an absolute position, the line and page codes
  // a relative one.
  const auto axis = [&](UINT code, LONG& value, LONG line, LONG page) {
    switch (code) {
      case SB_LINEUP:
        value -= line;
        break;
      case SB_LINEDOWN:
        value += line;
        break;
      case SB_PAGEUP:
        value -= page;
        break;
      case SB_PAGEDOWN:
        value += page;
        break;
      case SB_THUMBTRACK:
        value = static_cast<LONG>(nPos);
        break;
      case SB_TOP:
        value = 0;
        break;
      case SB_BOTTOM:
        // The largest LONG stands for the end; OnScrollBy cuts it down to the real limit.
        value = 0x7FFFFFFF;
        break;
      default:
        break;
    }
  };
  axis(nScrollCode & 0xFF, to.x, m_sizeLine.cx, m_sizePage.cx);
  axis((nScrollCode >> 8) & 0xFF, to.y, m_sizeLine.cy, m_sizePage.cy);
  const SIZE by{to.x - origin.x, to.y - origin.y};  // origins are never negative
  const BOOL moved = OnScrollBy(by, bDoScroll);
  // Paints the uncovered strip at once, so quick scrolling doesn't leave it waiting for the next
  // paint message.
  if (moved && bDoScroll) UpdateWindow();
  return moved;
}

BOOL CGameView::OnScrollBy(SIZE sizeScroll, BOOL bDoScroll) {
  const POINT origin = GetViewOrigin();
  SIZE limits;
  GetScrollLimits(&limits);
  // The sum is made in 64 bits so that a huge step cannot overflow. From 350 a step of 100 with a
  // limit of 400 ends at 400. The limit must not be negative, as std::clamp needs its bounds in
  // order.
  const auto clampAxis = [](LONG from, LONG by, LONG limit) {
    const long long to = static_cast<long long>(from) + by;
    return static_cast<LONG>(std::clamp<long long>(to, 0, limit));
  };
  const POINT to{clampAxis(origin.x, sizeScroll.cx, limits.cx), clampAxis(origin.y, sizeScroll.cy, limits.cy)};
  if (to.x == origin.x && to.y == origin.y) return FALSE;
  // Without bDoScroll the call just answers whether the view would move.
  if (!bDoScroll) return TRUE;
  // What was queued is painted at its new place from the back buffer.
  const std::deque<RECT> queued = m_dirty;
  // Flushing stays suspended until the origin, the window's pixels and the queued rectangles agree
  // again.
  SetFlushSuspended(TRUE);
  SetViewOrigin(to);
  // The pixels move against the origin: going from 100 to 130 shifts them by -30. SW_INVALIDATE
  // marks the uncovered strip for painting.
  ScrollWindowEx(origin.x - to.x, origin.y - to.y, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
  for (RECT r : queued) {
    // Queued rectangles are in picture coordinates, so the new origin is taken off to get client
    // ones: a left edge of 500 at origin 130 becomes 370.
    OffsetRect(&r, -to.x, -to.y);
    InvalidateRect(&r, FALSE);
  }
  // Inside a batch (or faded out) the back buffer is drawn when it ends: what waits, stays.
  if (!m_bBatchOpen && !m_bFadedOut) RemoveAllDirty();
  SetFlushSuspended(FALSE);
  if (to.x != origin.x) SetScrollPos(SB_HORZ, to.x);
  if (to.y != origin.y) SetScrollPos(SB_VERT, to.y);
  return TRUE;
}

void CGameView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // The movie covers the client area, so the view beneath it doesn't scroll while it plays.
  if (IsMoviePlaying()) return;
  if (pScrollBar != nullptr && pScrollBar != GetScrollBarCtrl(SB_HORZ)) return;  // a control's, not the view's
  // The 0xFF in the high byte leaves the vertical axis alone.
  OnScroll(MAKEWORD(static_cast<BYTE>(nSBCode), 0xFF), nPos, TRUE);
}

void CGameView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (IsMoviePlaying()) return;
  if (pScrollBar != nullptr && pScrollBar != GetScrollBarCtrl(SB_VERT)) return;
  OnScroll(MAKEWORD(0xFF, static_cast<BYTE>(nSBCode)), nPos, TRUE);
}

void CGameView::ScrollToPoint(int x, int y) {
  SIZE limits;
  GetScrollLimits(&limits);
  // A point outside the limits is ignored, not moved to the nearest valid one as OnScrollBy does.
  if (x < 0 || y < 0 || x > limits.cx || y > limits.cy) return;
  SetScrollPos(SB_HORZ, x);
  SetScrollPos(SB_VERT, y);
  const POINT before = GetViewOrigin();
  // The old origin is saved first because the pixel shift below is the difference between the two.
  SetViewOrigin(POINT{x, y});
  if (m_hWnd != nullptr) ScrollWindow(before.x - x, before.y - y);
}

void CGameView::OnViewMoved() {
  CVOWindow::OnViewMoved();
  // The navigator's window can be gone while the view still owns the object, so the handle is
  // checked as well as the pointer.
  if (m_pNavigator != nullptr && m_pNavigator->m_hWnd != nullptr) m_pNavigator->SetFrame(m_rcView, TRUE);
}

// ---------------------------------------------------------------------------------------
// Sizes.

BOOL CGameView::ComputeViewRect(SIZE size, RECT* pRect) {
  if (m_pMemDC == nullptr || m_bResizing) return FALSE;
  RECT r{m_rcView.left, m_rcView.top, m_rcView.left + size.cx, m_rcView.top + size.cy};
  // Slides a range back inside the total, and cuts it when it is longer. With a total of 800, 300
  // to 900 becomes 200 to 800; 300 to 1200 would slide to -100, so it becomes 0 to 800.
  const auto fit = [](LONG& low, LONG& high, LONG total) {
    const LONG over = high - total;
    if (over <= 0) return;
    if (low - over >= 0) {
      low -= over;
      high -= over;
    } else {
      low = 0;
      high = total;
    }
  };
  fit(r.left, r.right, m_sizeTotal.cx);
  fit(r.top, r.bottom, m_sizeTotal.cy);
  *pRect = r;
  return TRUE;
}

void CGameView::OnSize(UINT nType, int cx, int cy) {
  RECT view;
  if (nType != SIZE_MINIMIZED && ComputeViewRect(SIZE{cx, cy}, &view)) {
    const BOOL changed = !EqualRect(&view, &m_rcView);
    if (changed) SetViewRect(view);
    CFrameWnd* frame = GetParentFrame();
    // The surplus beyond the picture: a client 900 wide on a total of 800 gives back 100. A total
    // of 0 means no size is set yet, and nothing is given back.
    const int overX = m_sizeTotal.cx > 0 ? std::max(cx - m_sizeTotal.cx, 0) : 0;
    const int overY = m_sizeTotal.cy > 0 ? std::max(cy - m_sizeTotal.cy, 0) : 0;
    if (overX > 0 || overY > 0) {
      // Larger than the picture: the view and its frame give the difference back.
      RECT own;
      GetWindowRect(&own);
      SetWindowPos(nullptr, 0, 0, Width(own) - overX, Height(own) - overY,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (frame != nullptr && frame != GetParent()) frame = nullptr;  // a splitter's pane leaves the frame be
      // A maximised frame keeps its size; just the view shrinks.
      if (frame != nullptr && !frame->IsZoomed()) {
        RECT outer;
        frame->GetWindowRect(&outer);
        frame->SetWindowPos(nullptr, 0, 0, Width(outer) - overX, Height(outer) - overY,
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      if (CFrameWnd* f = GetParentFrame()) f->DelayRecalcLayout();
    } else if (changed && frame != nullptr && frame->IsZoomed()) {
      frame->m_nIdleFlags |= GVIDLE_PLACEMENT;
    }
  }
  if (m_pMovie != nullptr && m_pMovie->m_hWnd != nullptr) m_pMovie->MoveWindow(0, 0, cx, cy, TRUE);
  // Calls CView directly, passing over CVOWindow, because the view rectangle has already been set
  // above.
  CView::OnSize(nType, cx, cy);
  // Comes last, since the bars take their positions from the view rectangle updated above.
  UpdateBars();
}

void CGameView::ResizeParentToFit(BOOL bShrinkOnly) {
  CFrameWnd* frame = GetParentFrame();
  if (frame == nullptr || m_hWnd == nullptr) return;
  // The client area as it would be without scroll bars.
  RECT window;
  GetWindowRect(&window);
  RECT outer = window;
  CalcWindowRect(&outer);
  // CalcWindowRect enlarges the window rectangle by its borders, and the same amount is taken off
  // to get the client size. A window 660 wide that grows to 664 has a client of 656.
  RECT client{0, 0, Width(window) - (Width(outer) - Width(window)), Height(window) - (Height(outer) - Height(window))};
  RECT wanted{0, 0, m_sizeTotal.cx, m_sizeTotal.cy};
  if (bShrinkOnly) {
    if (client.right <= m_sizeTotal.cx) wanted.right = client.right;
    if (client.bottom <= m_sizeTotal.cy) wanted.bottom = client.bottom;
  }
  CalcWindowRect(&wanted, adjustOutside);
  OffsetRect(&wanted, -wanted.left, -wanted.top);
  // The outside adjustment may have added room for bars. Where the client already is no larger
  // than the total, that is undone, or a shrink-only call would grow the frame: a client of 500
  // would become 517 with bars of 17.
  if (bShrinkOnly) {
    if (client.right <= m_sizeTotal.cx) wanted.right = client.right;
    if (client.bottom <= m_sizeTotal.cy) wanted.bottom = client.bottom;
  }
  frame->RecalcLayout();
  RECT frameRect;
  frame->GetWindowRect(&frameRect);
  // The frame changes by the difference between the wanted and the present client size, so
  // whatever else it holds keeps its room.
  const int w = Width(frameRect) + wanted.right - client.right;
  const int h = Height(frameRect) + wanted.bottom - client.bottom;
  frame->SetWindowPos(nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CGameView::GetFullFrameSize(SIZE* pSize) {
  CFrameWnd* frame = GetParentFrame();
  if (frame == nullptr || frame->IsIconic() || m_hWnd == nullptr) return FALSE;
  RECT frameRect;
  frame->GetWindowRect(&frameRect);
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT both;
  if (!IntersectRect(&both, &frameRect, &screen)) return FALSE;
  RECT work;
  if (!SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0))
    work = RECT{0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN) - GetSystemMetrics(SM_CYCAPTION)};
  // What the frame holds beside the view's client area and its bars.
  RECT client;
  GetClientRect(&client);
  SIZE bars;
  GetScrollBarSizes(&bars);
  const DWORD style = GetStyle();
  const int shownV = (style & WS_VSCROLL) ? bars.cx : 0;
  const int shownH = (style & WS_HSCROLL) ? bars.cy : 0;
  // Everything in the frame that isn't picture or scroll bar, such as borders and caption. It is
  // taken as constant while the size is worked out.
  const SIZE extra{Width(frameRect) - Width(client) - shownV, Height(frameRect) - Height(client) - shownH};
  BOOL needH = FALSE, needV = FALSE;
  SIZE size{};
  // A bar on one axis can force one on the other, so this repeats until nothing changes. With a
  // work area of 1000 x 700, extra 10 x 50, bars of 17 and a total of 980 x 800, the first round
  // finds the vertical bar, the second finds 973 left for 980 and adds the horizontal one, and the
  // third settles at 1000 x 700.
  for (int round = 0; round < 10; ++round) {
    size = SIZE{std::min<LONG>(extra.cx + m_sizeTotal.cx + (needV ? bars.cx : 0), Width(work)),
                std::min<LONG>(extra.cy + m_sizeTotal.cy + (needH ? bars.cy : 0), Height(work))};
    const BOOL h = bars.cy != 0 && size.cx - extra.cx - (needV ? bars.cx : 0) < m_sizeTotal.cx;
    const BOOL v = bars.cx != 0 && size.cy - extra.cy - (needH ? bars.cy : 0) < m_sizeTotal.cy;
    if (h == needH && v == needV) break;
    needH = h;
    needV = v;
  }
  *pSize = size;
  return TRUE;
}

BOOL CGameView::IsClientSmallerThanImage() {
  if (m_hWnd == nullptr) return FALSE;
  RECT client;
  GetClientRect(&client);
  return Width(client) < m_sizeTotal.cx || Height(client) < m_sizeTotal.cy;
}

// ---------------------------------------------------------------------------------------
// Movies.

BOOL CGameView::PlayMovie(LPCSTR lpszPath, UINT nFlags, DWORD dwOptions, const RECT* pDestination, DWORD dwSpeed) {
  DropMovie();
  if (m_hWnd == nullptr) return FALSE;
  if (IsClientSmallerThanImage()) {
    RECT client;
    GetClientRect(&client);
    // A total equal to the client leaves nothing to scroll, so the bars disappear and the movie
    // gets the whole area.
    SetScrollSizes(MM_TEXT_SCROLL, SIZE{Width(client), Height(client)});
    ResizeParentToFit(TRUE);
  }
  RECT client;
  GetClientRect(&client);
  auto* movie = new CMovieCtrl;
  if (!movie->Create(WS_CHILD | WS_VISIBLE | MVCS_NOTIFY | MVCS_AUTOPLAY, client, this, kMovieId)) {
    delete movie;
    return FALSE;
  }
  // Set before Open, because OnCommand handles the control's notices just while this pointer is
  // set, and they may arrive during the opening.
  m_pMovie = movie;
  m_nMovieFlags = GVMF_PLAYING;
  movie->SetOptions(dwOptions, pDestination, dwSpeed);
  const HWND self = m_hWnd;
  // Messages handled during Open can destroy the view or drop the movie, so success also needs a
  // living window and the same control still in place.
  if (movie->Open(lpszPath) && ::IsWindow(self) && m_pMovie == movie) {
    // The caller's replay and stop flags take effect once the movie is open.
    m_nMovieFlags |= nFlags;
    return TRUE;
  }
  if (::IsWindow(self) && m_pMovie == movie) DropMovie();
  m_nMovieFlags = 0;
  return FALSE;
}

void CGameView::DropMovie() {
  CMovieCtrl* movie = m_pMovie;
  // Cleared before the control is closed, so that a notice or a nested call during the closing
  // finds no movie and doesn't delete it twice.
  m_pMovie = nullptr;
  m_nMovieFlags = 0;
  if (movie == nullptr) return;
  movie->Close();
  if (movie->m_hWnd != nullptr) movie->DestroyWindow();
  // A control whose window is going with the view's goes with it.
  if (movie->m_hWnd != nullptr && ::IsWindow(movie->m_hWnd))
    movie->DeleteWithWindow();
  else
    delete movie;
}

void CGameView::StopMovie() {
  // Makes repeated stops harmless, for instance when a click and the end of the movie both ask for
  // one.
  if (!(m_nMovieFlags & GVMF_PLAYING)) return;
  DropMovie();
  if (m_hWnd != nullptr) {
    // The area the movie covered has to be painted again with the picture.
    Invalidate(TRUE);
    UpdateWindow();
  }
}

BOOL CGameView::WaitForMovie() {
  const HWND self = m_hWnd;
  // The window is tested before the flag, so that once the view is destroyed the condition ends
  // without reading its members.
  const BOOL pumped = PumpWhile([this, self] { return ::IsWindow(self) && IsMoviePlaying(); });
  return pumped;
}

BOOL CGameView::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kMovieId && m_pMovie != nullptr) {
    switch (HIWORD(wParam)) {
      case MVN_LBUTTONDOWN:
        // A click notice counts as handled whether or not its flag lets it stop the movie.
        if (m_nMovieFlags & GVMF_STOP_ON_LEFT) StopMovie();
        return TRUE;
      case MVN_RBUTTONDOWN:
        if (m_nMovieFlags & GVMF_STOP_ON_RIGHT) StopMovie();
        return TRUE;
      case MVN_ENDED:
        if (m_nMovieFlags & GVMF_REPLAY) return TRUE;  // the control plays it again
        StopMovie();
        return FALSE;
      default:
        break;
    }
  }
  return CVOWindow::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------------------------------
// Messages.

void CGameView::OnDestroy() {
  // The movie control and the navigator go while the view's window still exists, ahead of the base
  // class's own teardown.
  StopMovie();
  SetNavigator(nullptr);
  CVOWindow::OnDestroy();
}

void CGameView::OnPaletteChanged(CWnd* pFocusWnd) {
  // While a movie plays its control handles the palette messages, and the view's own palette
  // handling is skipped.
  if (IsMoviePlaying() && m_pMovie != nullptr && m_pMovie->m_hWnd != nullptr) {
    m_pMovie->SendMessage(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(pFocusWnd != nullptr ? pFocusWnd->m_hWnd : nullptr));
    return;
  }
  CVOWindow::OnPaletteChanged(pFocusWnd);
}

BOOL CGameView::OnQueryNewPalette() {
  // The control's answer is passed back as the view's own.
  if (IsMoviePlaying() && m_pMovie != nullptr && m_pMovie->m_hWnd != nullptr)
    return static_cast<BOOL>(m_pMovie->SendMessage(WM_QUERYNEWPALETTE));
  return CVOWindow::OnQueryNewPalette();
}
