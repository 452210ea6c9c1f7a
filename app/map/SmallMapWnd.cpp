/*
 * Paints a reduced map with a coloured frame for each attached view, and moves a view when its
 * frame is dragged or the map is double-clicked. A record per view keeps its visible rectangle in
 * full-size map pixels, and FrameRect scales that down for drawing and hit tests. UpdateViewRect
 * brings a view's position in; MoveFrameTo and ScrollToPoint carry one out. The drag flag, the
 * record's grab offset and the mouse capture belong together, so whatever ends a drag must reset
 * them all.
 */
#include "app/map/SmallMapWnd.h"

#include <algorithm>

#include "app/frame/Tarvas3View.h"
#include "framework/pictures/DIB.h"
#include "platform/frame/Splitter.h"
#include "platform/gdi/Dc.h"
#include "world/map/WorldMap.h"

BEGIN_MESSAGE_MAP(CSmallMapWnd, CDIBPortView)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_ENABLE()
  ON_WM_SHOWWINDOW()
  ON_WM_KEYDOWN()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------------------
// A pane's record.

CRect CViewInfo::FrameRect() const {
  // The corners are inclusive, hence the - 1. If the scale were 10, a view from 0 to 640 would
  // give a frame from 0 to 63.
  return CRect(m_rcView.left / CSmallMapWnd::kScaleX, m_rcView.top / CSmallMapWnd::kScaleY,
               (m_rcView.right - 1) / CSmallMapWnd::kScaleX, (m_rcView.bottom - 1) / CSmallMapWnd::kScaleY);
}

// Turns a client point into the map origin the view would have, and writes it back into point.
// Outside the client area it returns FALSE and leaves point alone.
BOOL CViewInfo::OriginFromPoint(CWnd* wnd, POINT& point) const {
  RECT client{};
  wnd->GetClientRect(&client);
  if (!PtInRect(&client, point)) return FALSE;
  const CRect frame = FrameRect();
  POINT corner = point;
  // An offset of (-1, -1) means no drag, and the frame is centred on the point. In a drag the
  // grabbed spot stays under the cursor: at scale 10, point 100 with a grab of 12 gives corner 88
  // and map x 880.
  if (m_ptDrag.x != -1 || m_ptDrag.y != -1) {
    corner.x -= m_ptDrag.x;
    corner.y -= m_ptDrag.y;
  } else {
    corner.x -= (frame.right - frame.left) / 2;
    corner.y -= (frame.bottom - frame.top) / 2;
  }
  CPixelRect rect;
  rect.left = corner.x * CSmallMapWnd::kScaleX;
  rect.top = corner.y * CSmallMapWnd::kScaleY;
  // The full view size is set before clamping, so the limit applies to the whole view and not just
  // its corner.
  rect.right = rect.left + (m_rcView.right - m_rcView.left);
  rect.bottom = rect.top + (m_rcView.bottom - m_rcView.top);
  ClampRectToMap(rect);
  point = POINT{rect.left, rect.top};
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// The window.

CSmallMapWnd::CSmallMapWnd(CWnd* parent) : m_pOwner(parent) {}

CSmallMapWnd::~CSmallMapWnd() {
  // Destroying the window runs OnDestroy, which already empties the list. The loop below serves a
  // window that was not created.
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) DestroyWindow();
  for (CViewInfo* info : m_views) delete info;
  m_views.clear();
  if (m_pSmallImage != nullptr) m_pSmallImage->Release();
  m_pSmallImage = nullptr;
}

// Loads the picture and its palette before making the window. After a later failure the picture
// stays in m_pSmallImage, to be released by the next call or the destructor.
BOOL CSmallMapWnd::Create(CWnd* reference) {
  if (m_pOwner == nullptr) m_pOwner = reference;
  auto* picture = new CDIB;
  if (!picture->LoadFromFile("SmallMap.bmp")) {
    delete picture;
    return FALSE;
  }
  // From here on the picture is counted and must be released, not deleted.
  picture->AddRef();
  if (m_pSmallImage != nullptr) m_pSmallImage->Release();
  m_pSmallImage = picture;
  auto palette = std::make_unique<CFadePalette>();
  if (!palette->CreateFromDIB(picture)) return FALSE;
  m_pPalette = std::move(palette);
  POINT corner{0, 0};
  // The window opens at the top left of the reference window's client area.
  if (reference != nullptr && reference->m_hWnd != nullptr) reference->ClientToScreen(&corner);
  const HWND owner = reference != nullptr ? reference->m_hWnd : nullptr;
  // The height of a DIB is negative when its rows run top down, hence the absolute value.
  if (!CreateEx(0, nullptr, "소지도", WS_CAPTION | WS_SYSMENU, corner.x, corner.y, picture->GetWidth() + 1,
                std::abs(picture->GetHeight()) + 1, owner, nullptr))
    return FALSE;
  FitWindowToImage();
  return TRUE;
}

CViewInfo* CSmallMapWnd::Find(const CTarvas3View* view) const {
  for (CViewInfo* info : m_views)
    if (info->m_pView == view) return info;
  return nullptr;
}

const CViewInfo* CSmallMapWnd::InfoOf(const CTarvas3View* view) const { return Find(view); }

// Finds the record whose grab offset is set. There is at most one, since OnLButtonDown starts no
// second drag.
CViewInfo* CSmallMapWnd::Dragged() const {
  if (!m_bDragging) return nullptr;
  for (CViewInfo* info : m_views)
    if (info->m_ptDrag.x != -1 || info->m_ptDrag.y != -1) return info;
  return nullptr;
}

std::vector<CTarvas3View*> CSmallMapWnd::AttachedViews() const {
  std::vector<CTarvas3View*> views;
  for (const CViewInfo* info : m_views) views.push_back(info->m_pView);
  return views;
}

// Attaching a view twice returns its existing record. This window owns the record, not the view.
CViewInfo* CSmallMapWnd::AttachView(CTarvas3View* view) {
  if (view == nullptr) return nullptr;
  if (CViewInfo* info = Find(view)) return info;
  auto* info = new CViewInfo(view);
  m_views.push_back(info);
  // While hidden the rectangle is left unset; ShowWindow fetches it later.
  if (m_hWnd != nullptr && IsWindowVisible()) UpdateViewRect(view, view->GetViewRect());
  return info;
}

void CSmallMapWnd::DetachView(CTarvas3View* view) {
  const auto it = std::find_if(m_views.begin(), m_views.end(), [view](CViewInfo* info) { return info->m_pView == view; });
  if (it == m_views.end()) return;
  // The drag is ended before the record goes, because Dragged searches the records. The view is
  // not asked for its position here, unlike in EndDrag.
  if (*it == Dragged()) {
    m_bDragging = FALSE;
    if (GetCapture() == this) ::ReleaseCapture();
  }
  delete *it;
  m_views.erase(it);
  if (m_hWnd != nullptr) {
    Invalidate();
    UpdateWindow();
  }
}

void CSmallMapWnd::InvalidateFrameOf(const CRect& frame, int by) {
  if (m_hWnd == nullptr) return;
  // The frame's right and bottom lines are part of it, but a rectangle excludes its last column
  // and row, hence the + 1. A frame from 10 to 20 with a border of 1 gives 9 to 22.
  CRect r(frame.left - by, frame.top - by, frame.right + 1 + by, frame.bottom + 1 + by);
  InvalidateRect(&r, FALSE);
}

BOOL CSmallMapWnd::UpdateViewRect(CTarvas3View* view, const RECT& rect) {
  if (rect.right - rect.left == 0 || rect.bottom - rect.top == 0) return FALSE;
  CViewInfo* info = Find(view);
  if (info == nullptr) return FALSE;
  SetFrame(rect, FALSE);
  // The old frame is marked before the record changes and the new one after it, or the old lines
  // would stay on screen.
  InvalidateFrameOf(info->FrameRect(), 1);
  info->m_rcView = rect;
  InvalidateFrameOf(info->FrameRect(), 1);
  if (m_hWnd != nullptr) UpdateWindow();
  return TRUE;
}

void CSmallMapWnd::UpdateAll() {
  for (CViewInfo* info : m_views) UpdateViewRect(info->m_pView, info->m_pView->GetViewRect());
}

// Moves the frame without changing its size. A drag passes FALSE for scroll, so the view waits for
// the button to come up; a double click passes TRUE. An unchanged origin returns FALSE without
// redrawing.
BOOL CSmallMapWnd::MoveFrameTo(CTarvas3View* view, POINT origin, BOOL scroll) {
  CViewInfo* info = Find(view);
  if (info == nullptr || (info->m_rcView.left == origin.x && info->m_rcView.top == origin.y)) return FALSE;
  InvalidateFrameOf(info->FrameRect(), 2);
  OffsetRect(&info->m_rcView, origin.x - info->m_rcView.left, origin.y - info->m_rcView.top);
  InvalidateFrameOf(info->FrameRect(), 2);
  if (scroll && view->m_hWnd != nullptr) view->ScrollToPoint(origin.x, origin.y);
  if (m_hWnd != nullptr) UpdateWindow();
  return TRUE;
}

BOOL CSmallMapWnd::ShowWindow(int nCmdShow) {
  if (nCmdShow == SW_SHOW) {
    // Brings the records up to date directly; one Invalidate for the whole window replaces marking
    // single frames.
    for (CViewInfo* info : m_views)
      if (info->m_pView->m_hWnd != nullptr) info->m_rcView = info->m_pView->GetViewRect();
    Invalidate();
  }
  return CDIBPortView::ShowWindow(nCmdShow);
}

// Breaks off a drag: the frame returns to where its view really is, whereas OnLButtonUp moves the
// view to the frame.
void CSmallMapWnd::EndDrag() {
  CViewInfo* info = Dragged();
  if (!m_bDragging) return;
  if (info != nullptr) {
    if (info->m_pView->m_hWnd != nullptr) UpdateViewRect(info->m_pView, info->m_pView->GetViewRect());
    info->m_ptDrag = POINT{-1, -1};
  }
  if (GetCapture() == this) ::ReleaseCapture();
  m_bDragging = FALSE;
}

COLORREF CSmallMapWnd::FrameColour(int row, int col) {
  static const COLORREF kColours[4] = {RGB(255, 255, 255), RGB(0, 255, 255), RGB(255, 0, 255), RGB(255, 255, 0)};
  // Numbers the panes of a two by two split: row 1, column 0 gives 2, magenta. An index outside 0
  // to 3 falls back to white.
  const int index = col + 2 * row;
  return index >= 0 && index < 4 ? kColours[index] : kColours[0];
}

void CSmallMapWnd::OnPaint() {
  CPaintDC dc(this);
  CPalette* before = m_pPalette != nullptr ? dc.SelectPalette(m_pPalette.get(), FALSE) : nullptr;
  if (m_pPalette != nullptr) dc.RealizePalette();
  if (m_pSmallImage != nullptr) m_pSmallImage->Draw(&dc, 0, 0);
  for (const CViewInfo* info : m_views) {
    int row = 0, col = 0;
    const auto* splitter = info->m_pView->m_hWnd != nullptr ? dynamic_cast<CSplitterWnd*>(info->m_pView->GetParent()) : nullptr;
    // A view outside a splitter is drawn as pane (0, 0).
    if (splitter == nullptr || !splitter->IsChildPane(info->m_pView, &row, &col)) row = col = 0;
    CPen pen(PS_SOLID, 1, FrameColour(row, col));
    CPen* old = dc.SelectObject(&pen);
    const CRect f = info->FrameRect();
    dc.MoveTo(f.left, f.top);
    // LineTo leaves out its end point, but the next line starts there, so the closed loop has no
    // gaps.
    dc.LineTo(f.right, f.top);
    dc.LineTo(f.right, f.bottom);
    dc.LineTo(f.left, f.bottom);
    dc.LineTo(f.left, f.top);
    // The pen must leave the device context before it is destroyed at the end of this pass.
    dc.SelectObject(old);
  }
  if (before != nullptr) dc.SelectPalette(before, TRUE);
}

void CSmallMapWnd::OnLButtonDown(UINT, CPoint point) {
  if (m_bDragging) return;
  for (CViewInfo* info : m_views) {
    const CRect f = info->FrameRect();
    // The far edges count as inside, matching the drawn lines. Where frames overlap, the view
    // attached first is taken.
    if (point.x >= f.left && point.x <= f.right && point.y >= f.top && point.y <= f.bottom) {
      // The offset can't be negative here, so it can't be mistaken for the (-1, -1) of no drag.
      info->m_ptDrag = POINT{point.x - f.left, point.y - f.top};
      m_bDragging = TRUE;
      SetCapture();
      return;
    }
  }
}

void CSmallMapWnd::OnMouseMove(UINT, CPoint point) {
  CViewInfo* info = Dragged();
  if (info == nullptr) return;
  POINT origin = point;
  // Past the window's edge the frame stays where the last point inside put it.
  RECT client{};
  GetClientRect(&client);
  // Capture also delivers points outside the window, which OriginFromPoint would refuse. In a
  // client area 300 wide, x 350 is taken as 299 while y still follows. The inner max keeps the
  // upper limit from falling below 0.
  origin.x = std::clamp<LONG>(origin.x, 0, std::max<LONG>(0, client.right - 1));
  origin.y = std::clamp<LONG>(origin.y, 0, std::max<LONG>(0, client.bottom - 1));
  if (info->OriginFromPoint(this, origin)) MoveFrameTo(info->m_pView, origin, FALSE);
}

void CSmallMapWnd::OnLButtonUp(UINT, CPoint) {
  CViewInfo* info = Dragged();
  if (!m_bDragging) return;
  if (info != nullptr) {
    // The view scrolls once, to where the frame was dropped.
    if (info->m_pView->m_hWnd != nullptr) info->m_pView->ScrollToPoint(info->m_rcView.left, info->m_rcView.top);
    info->m_ptDrag = POINT{-1, -1};
  }
  if (GetCapture() == this) ::ReleaseCapture();
  m_bDragging = FALSE;
}

void CSmallMapWnd::OnLButtonDblClk(UINT, CPoint point) {
  if (m_views.empty()) return;
  // A double click moves the view attached first, whichever frame lies under the cursor.
  CViewInfo* info = m_views.front();
  const POINT drag = info->m_ptDrag;
  // Clearing the grab offset makes OriginFromPoint centre the frame on the point; the old value is
  // put back afterwards.
  info->m_ptDrag = POINT{-1, -1};
  POINT origin = point;
  if (info->OriginFromPoint(this, origin)) MoveFrameTo(info->m_pView, origin, TRUE);
  info->m_ptDrag = drag;
}

void CSmallMapWnd::OnEnable(BOOL bEnable) {
  // A disabled window gets no button release, so the drag must end here.
  if (!bEnable) EndDrag();
  Default();
}

void CSmallMapWnd::OnShowWindow(BOOL bShow, UINT) {
  if (!bShow) EndDrag();
  Default();
}

void CSmallMapWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_ESCAPE) {
    if (m_pOwner != nullptr && m_pOwner->m_hWnd != nullptr) m_pOwner->SendMessage(WM_COMMAND, kCloseCommand, 0);
    return;
  }
  CDIBPortView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CSmallMapWnd::OnClose() {
  // The window stays open until the owner acts on the command, as the base handler is not called.
  if (m_pOwner != nullptr && m_pOwner->m_hWnd != nullptr) m_pOwner->SendMessage(WM_COMMAND, kCloseCommand, 0);
}

void CSmallMapWnd::OnDestroy() {
  // Frees the records, not the views. After this, views must be attached again.
  for (CViewInfo* info : m_views) delete info;
  m_views.clear();
  m_bDragging = FALSE;
  CDIBPortView::OnDestroy();
}
