/*
 * Gives a map pane its window id, picture, visual object list and scroll sizes. On creation the
 * pane takes a window id that no other pane of the document holds, and the document later finds
 * the pane's picture by that id. The document's display mode decides whether battle or map objects
 * are built and animated, and how far a line scrolls. A rectangle requested before the picture is
 * set supplies the start origin in ResetBuffer, which must run after the initial update to have an
 * effect.
 */
#include "app/frame/Tarvas3View.h"

#include <algorithm>

#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/map/LargeMapWnd.h"
#include "app/map/MapWindows.h"
#include "framework/views/MovieCtrl.h"
#include "platform/frame/Splitter.h"

namespace {

// Null without a main frame or while the small map is closed, so callers test the result.
CSmallMapWnd* FrameSmallMap() {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  return frame != nullptr ? frame->Slots().smallMap : nullptr;
}

}  // namespace

IMPLEMENT_DYNCREATE(CTarvas3View, CGameView)

BEGIN_MESSAGE_MAP(CTarvas3View, CGameView)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONDBLCLK()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CTarvas3View::CTarvas3View() : m_sink(this) {}

// OnDestroy has normally freed the list and nulled the pointer; this serves a view whose window
// never came to be or failed midway.
CTarvas3View::~CTarvas3View() {
  if (m_pList != nullptr) {
    m_pList->RemoveAll(TRUE);
    delete m_pList;
  }
}

const char* CTarvas3View::MapPictureName() { return "LargeMap.bmp"; }

CTarvas3Doc* CTarvas3View::GetDocument() const { return dynamic_cast<CTarvas3Doc*>(m_pDocument); }

BOOL CTarvas3View::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CGameView::PreCreateWindow(cs)) return FALSE;
  cs.style &= ~(WS_HSCROLL | WS_VSCROLL);  // the splitter's bars serve
  return TRUE;
}

// Null means the view has no separate control: either the bar belongs to the window's own style,
// or the splitter does not know the view as a pane.
CScrollBar* CTarvas3View::GetScrollBarCtrl(int nBar) const {
  const DWORD style = GetStyle();
  if ((nBar == SB_HORZ && (style & WS_HSCROLL)) || (nBar == SB_VERT && (style & WS_VSCROLL))) return nullptr;
  // The map splitter gives each pane its own pair.
  if (const auto* splitter = dynamic_cast<const CLargeMapWnd*>(GetParent())) {
    int row = 0, col = 0;
    if (!splitter->IsChildPane(this, &row, &col)) return nullptr;
    return nBar == SB_HORZ ? splitter->GetHScrollBar(row, col) : splitter->GetVScrollBar(row, col);
  }
  return CSplitterWnd::GetPaneScrollBar(this, nBar);
}

// Returning -1 makes the window creation fail, which CLargeMapWnd::CreatePane answers by refusing
// the pane.
int CTarvas3View::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CGameView::OnCreate(lpCreateStruct) == -1) return -1;
  CTarvas3Doc* doc = GetDocument();
  // The first pane id no other view of the document has.
  UINT id = kFirstWindowId;
  if (doc != nullptr) {
    for (; id <= kLastWindowId; ++id) {
      bool used = false;
      for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;) {
        auto* other = dynamic_cast<CTarvas3View*>(doc->GetNextView(pos));
        if (other != nullptr && other != this && other->GetWindowId() == id) used = true;
      }
      if (!used) break;
    }
    // The ids run from 59648 to 59651, so a document serves four panes at once and a fifth is
    // refused.
    if (id > kLastWindowId) return -1;
  }
  SetWindowId(id);
  m_pList = new CVisualObjectList;
  m_pList->SetSink(&m_sink);
  // The picture is loaded under this pane's id, the same key GetImage asks with.
  if (doc != nullptr && doc->DisplayMode() == CTarvas3Doc::kDisplayStrategic &&
      doc->LoadImage(MapPictureName(), TRUE, id) == nullptr)
    return -1;
  return 0;
}

void CTarvas3View::OnDestroy() {
  // The small map lets go of the view before the base class and the list are torn down.
  if (CSmallMapWnd* map = FrameSmallMap()) map->DetachView(this);
  CGameView::OnDestroy();
  if (m_pList != nullptr) {
    m_pList->RemoveAll(TRUE);
    delete m_pList;
    m_pList = nullptr;
  }
}

void CTarvas3View::OnInitialUpdate() {
  CGameView::OnInitialUpdate();
  if (CSmallMapWnd* map = FrameSmallMap()) map->AttachView(this);
}

// The document's picture for this pane id comes first; the view's own picture is the fallback.
CDIB* CTarvas3View::GetImage() {
  if (CTarvas3Doc* doc = GetDocument())
    if (CDIB* image = doc->CGameDoc::GetImage(GetWindowId())) return image;
  return m_pOwnImage;
}

CVisualObjectList* CTarvas3View::GetVOList() { return m_pList; }

// The list is emptied in every mode, so a display that is neither battle nor strategic ends with
// no objects.
BOOL CTarvas3View::RebuildVOs() {
  if (m_pList != nullptr) m_pList->RemoveAll(TRUE);
  if (CTarvas3Doc* doc = GetDocument(); doc && doc->DisplayMode() == CTarvas3Doc::kDisplayBattle) return RebuildWarVOs();
  if (IsStrategic()) return BuildMapVOs() ? TRUE : FALSE;
  return TRUE;
}

void CTarvas3View::AnimateStep() {
  CTarvas3Doc* doc = GetDocument();
  // The animation rests while the player holds an edge scroll.
  if (doc == nullptr || m_bEdgeScroll) return;
  if (doc->DisplayMode() == CTarvas3Doc::kDisplayBattle) AnimateWarVOs();
  else if (IsStrategic()) AnimateMapVOs();
}

// The requested rectangle wins, then the picture cut to the client area, then the full screen. A
// picture of 1600 by 400 in a client of 800 by 600 gives 800 by 400. The height is taken absolute
// because a top-down bitmap has a negative one.
void CTarvas3View::GetDefaultSize(SIZE* pSize) {
  if (!IsRectEmpty(&m_rcRequested)) {
    *pSize = SIZE{m_rcRequested.right - m_rcRequested.left, m_rcRequested.bottom - m_rcRequested.top};
    return;
  }
  if (CDIB* image = GetImage()) {
    RECT client{};
    if (m_hWnd != nullptr) GetClientRect(&client);
    *pSize = SIZE{std::min<LONG>(client.right, image->GetWidth()), std::min<LONG>(client.bottom, std::abs(image->GetHeight()))};
    return;
  }
  *pSize = SIZE{GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)};
}

void CTarvas3View::GetStartOrigin(POINT* pPoint) { *pPoint = POINT{m_rcRequested.left, m_rcRequested.top}; }

void CTarvas3View::UpdateScrollSizes() {
  CTarvas3Doc* doc = GetDocument();
  const int mode = doc != nullptr ? doc->DisplayMode() : CTarvas3Doc::kDisplayNone;
  if (mode == CTarvas3Doc::kDisplayMovie || mode == CTarvas3Doc::kDisplayNone) {
    RECT client{};
    if (m_hWnd != nullptr) GetClientRect(&client);
    // With the total equal to the client area there is nothing to scroll.
    SetScrollSizes(MM_TEXT_SCROLL, SIZE{client.right, client.bottom});
    return;
  }
  CDIB* image = GetImage();
  if (image == nullptr) return;
  const SIZE total{image->GetWidth(), std::abs(image->GetHeight())};
  // A page is two thirds of the visible part: a view 900 pixels wide pages by 600, so a third
  // stays in sight.
  const SIZE page{(m_rcView.right - m_rcView.left) * 2 / 3, (m_rcView.bottom - m_rcView.top) * 2 / 3};
  SIZE line{0, 0};
  if (mode == CTarvas3Doc::kDisplayStrategic) line = SIZE{64, 32};
  if (mode == CTarvas3Doc::kDisplayBattle) line = SIZE{96, 48};
  SetScrollSizes(MM_TEXT_SCROLL, total, page, line);
}

BOOL CTarvas3View::ResetBuffer(CDIB* pImage) {
  // Before the initial update the call does nothing and still counts as success.
  if (!m_bInitialUpdateDone) return TRUE;
  if (pImage == nullptr || !CreateBackBuffer(pImage)) return FALSE;
  RECT client{};
  GetClientRect(&client);
  // UpdateScrollSizes takes its page from m_rcView, so it is measured now and again below, once
  // the layout and the bars may have changed the client area.
  GetClientRect(&m_rcView);
  if (pImage->GetWidth() >= client.right && std::abs(pImage->GetHeight()) >= client.bottom) {
    UpdateScrollSizes();
  } else {
    // A picture smaller than the pane: no bars.
    SetRedraw(FALSE);
    UpdateScrollSizes();
    if (CFrameWnd* frame = GetParentFrame()) frame->RecalcLayout();
    for (int bar : {SB_HORZ, SB_VERT})
      if (CScrollBar* control = GetScrollBarCtrl(bar)) control->ShowWindow(SW_HIDE);
    SetRedraw(TRUE);
  }
  GetClientRect(&m_rcView);
  POINT origin;
  GetStartOrigin(&origin);
  SetViewOrigin(origin);
  // The thumbs are read from m_rcView, so they must follow SetViewOrigin.
  SetScrollPos(SB_HORZ, m_rcView.left);
  SetScrollPos(SB_VERT, m_rcView.top);
  DrawRect(nullptr);
  Invalidate(FALSE);
  m_bContentChanged = TRUE;
  return TRUE;
}

BOOL CTarvas3View::PlayMovie(LPCSTR lpszPath, UINT nFlags) {
  return CGameView::PlayMovie(lpszPath, nFlags, MVO_WINDOW, nullptr, 1000);
}
