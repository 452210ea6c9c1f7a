// Dock bars with their rows of bars, the floating frames, and the player's drag of a bar.
#include <algorithm>

#include "platform/gdi/Dc.h"
#include "platform/window/Look.h"
#include "platform/frame/FrameInternal.h"

// Holds docked bars as rows of slots, where a slot is a bar and the place along the row it wants.
// A bar's slot and its m_pDockBar pointer are set and cleared together. LayOut turns slots into
// rectangles, driven by the frame's WM_SIZEPARENT for a side and by RecalcLayout for a small
// floating frame, whose dock bar holds one bar. During a drag CDockContext::Move picks a side or a
// floating place and outlines it, and the bar stays where it is until EndDrag commits the last
// choice.
IMPLEMENT_DYNAMIC(CDockBar, CControlBar)
IMPLEMENT_DYNAMIC(CMiniDockFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CFrameWnd)
  ON_WM_SYSCOMMAND()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

constexpr int kDockHitBand = 16;  // how near a side a dragged bar docks to an empty dock bar
constexpr int kOutline = 3;       // the drag outline's thickness
constexpr const char* kOutlineClass = "AfxDragOutline";

// A bar's size docked in that orientation.
CSize DockedSize(CControlBar* pBar, BOOL horz) {
  if (pBar->GetBarStyle() & CBRS_SIZE_DYNAMIC) return pBar->CalcDynamicLayout(-1, horz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK);
  return pBar->CalcFixedLayout(FALSE, horz);
}

// A floating bar's size in the orientation of the float style.
CSize FloatingSize(CControlBar* pBar, DWORD floatStyle) {
  const BOOL horz = (floatStyle & CBRS_ORIENT_VERT) == 0;
  if (pBar->GetBarStyle() & CBRS_SIZE_DYNAMIC) return pBar->CalcDynamicLayout(-1, (horz ? LM_HORZ : 0) | LM_MRUWIDTH);
  return pBar->CalcFixedLayout(FALSE, horz);
}

constexpr DWORD kMiniFrameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

}  // namespace

// Tests run top, bottom, left, right, so the first match decides when several bits are set; 0
// means no side.
UINT DockBarIdOf(DWORD align) {
  if (align & CBRS_ALIGN_TOP) return AFX_IDW_DOCKBAR_TOP;
  if (align & CBRS_ALIGN_BOTTOM) return AFX_IDW_DOCKBAR_BOTTOM;
  if (align & CBRS_ALIGN_LEFT) return AFX_IDW_DOCKBAR_LEFT;
  if (align & CBRS_ALIGN_RIGHT) return AFX_IDW_DOCKBAR_RIGHT;
  return 0;
}

// ---------------------------------------------------------------------------------------
// Dock bars.

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  // One DWORD carries both kinds of style: the CBRS_ALL bits stay with the bar, the rest go to the
  // window.
  m_dwStyle = dwStyle & CBRS_ALL;
  SetBorders(0, 0, 0, 0);
  // Set before CreateEx, because OnCreate runs inside it and registers the bar with this frame.
  if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(pParentWnd)) m_pDockSite = frame;
  return CreateEx(0, nullptr, "", (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                  pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

void CDockBar::DockControlBar(CControlBar* pBar, const RECT* lpRect) {
  if (pBar == nullptr || m_hWnd == nullptr) return;
  // Taken out first, even from this same dock bar, so the bar has one slot at most and the row
  // indices below are computed without it.
  if (pBar->m_pDockBar != nullptr) pBar->m_pDockBar->RemoveControlBar(pBar);
  // The bar takes this side's orientation; docked bars draw no border lines of their own.
  DWORD style = pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING | CBRS_BORDER_ANY);
  if (m_bFloating)
    style |= (pBar->m_dwMRUFloatStyle & CBRS_ALIGN_ANY) | CBRS_FLOATING;
  else
    style |= m_dwStyle & CBRS_ALIGN_ANY;
  // Set before SetBarStyle, so IsFloating already gives the new answer when OnBarStyleChange runs.
  pBar->m_pDockBar = this;
  if (pBar->GetParent() != this) pBar->SetParent(this);
  pBar->SetBarStyle(style);
  if (m_bFloating) {
    m_rows.assign(1, std::vector<Slot>{Slot{pBar, 0}});
    return;
  }
  const BOOL horz = IsHorizontal();
  std::size_t row = m_rows.size();
  int pos = 0;
  if (lpRect != nullptr) {
    CRect r(*lpRect);
    ScreenToClient(&r);
    // The middle of the rectangle picks the row. With two rows 28 thick, a rectangle from 20 to 46
    // has its middle at 33: past the first row's 28, before the second's 56, so row 1. Rows
    // without a visible bar have thickness 0 and cannot be picked.
    const int mid = horz ? (r.top + r.bottom) / 2 : (r.left + r.right) / 2;
    pos = std::max(0, static_cast<int>(horz ? r.left : r.top));
    int edge = 0;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
      int thick = 0;
      for (const Slot& s : m_rows[i])
        if (s.bar->IsVisible()) {
          const CSize size = DockedSize(s.bar, horz);
          thick = std::max(thick, static_cast<int>(horz ? size.cy : size.cx));
        }
      if (thick > 0 && mid < edge + thick) {
        row = i;
        break;
      }
      edge += thick;
    }
  } else if (!m_rows.empty()) {
    row = m_rows.size() - 1;
    int end = 0;
    for (const Slot& s : m_rows[row])
      if (s.bar->IsVisible()) {
        const CSize size = DockedSize(s.bar, horz);
        end = std::max(end, s.pos) + (horz ? size.cx : size.cy);
      }
    pos = end;
  }
  if (row == m_rows.size()) m_rows.emplace_back();
  auto& slots = m_rows[row];
  // Keeps the row sorted by pos, which LayOut relies on as it walks from one end; an equal pos
  // goes after the bar already there.
  const auto at = std::find_if(slots.begin(), slots.end(), [pos](const Slot& s) { return s.pos > pos; });
  slots.insert(at, Slot{pBar, pos});
}

BOOL CDockBar::RemoveControlBar(CControlBar* pBar) {
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    auto& slots = m_rows[i];
    const auto it = std::find_if(slots.begin(), slots.end(), [pBar](const Slot& s) { return s.bar == pBar; });
    if (it == slots.end()) continue;
    slots.erase(it);
    // Empty rows are not kept. Erasing here does not disturb the loop, since the function returns
    // right after.
    if (slots.empty()) m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(i));
    if (pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;
    return TRUE;
  }
  return FALSE;
}

int CDockBar::GetDockedCount() const {
  int count = 0;
  for (const auto& row : m_rows) count += static_cast<int>(row.size());
  return count;
}

int CDockBar::GetDockedVisibleCount() const {
  int count = 0;
  for (const auto& row : m_rows)
    for (const Slot& s : row) count += s.bar->IsVisible() ? 1 : 0;
  return count;
}

// Returns a copy of the structure, so a caller can go on iterating while its calls change the
// rows.
std::vector<std::vector<CControlBar*>> CDockBar::GetRows() const {
  std::vector<std::vector<CControlBar*>> rows;
  for (const auto& row : m_rows) {
    rows.emplace_back();
    for (const Slot& s : row) rows.back().push_back(s.bar);
  }
  return rows;
}

CSize CDockBar::LayOut(int length, BOOL bMove) {
  if (m_bFloating) {
    if (m_rows.empty() || m_rows[0].empty()) return CSize(0, 0);
    CControlBar* bar = m_rows[0][0].bar;
    const CSize size = FloatingSize(bar, bar->m_dwStyle);
    if (bMove) bar->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    return size;
  }
  const BOOL horz = IsHorizontal();
  int across = 0, longest = 0;
  for (const auto& row : m_rows) {
    int at = 0, thick = 0;
    for (const Slot& s : row) {
      if (!s.bar->IsVisible()) continue;
      const CSize size = DockedSize(s.bar, horz);
      const int along = horz ? size.cx : size.cy;
      // A bar goes where it wants or right after the one before. If it would run past length it is
      // pulled back, but not over its neighbour: with length 400, pos 350, size 100 and a previous
      // end of 120 it lands at 300; with a previous end of 330 it goes to 330 and sticks out by
      // 30. s.pos is kept, so the bar returns to its place when there is room again.
      int p = std::max(s.pos, at);
      if (length > 0 && p + along > length) p = std::max(at, length - along);
      const RECT r = horz ? RECT{p, across, p + size.cx, across + size.cy} : RECT{across, p, across + size.cx, p + size.cy};
      if (bMove) {
        WndNode* n = NodeOf(s.bar->m_hWnd);
        if (n != nullptr && !EqualRect(&n->rect, &r))
          s.bar->SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
      }
      at = p + along;
      thick = std::max(thick, static_cast<int>(horz ? size.cy : size.cx));
    }
    longest = std::max(longest, at);
    across += thick;
  }
  const int l = length > 0 ? length : longest;
  return horz ? CSize(l, across) : CSize(across, l);
}

CSize CDockBar::CalcFixedLayout(BOOL, BOOL) { return LayOut(-1, FALSE); }

CRect CDockBar::DockRectAt(CControlBar* pBar, POINT topLeft) const {
  const BOOL horz = IsHorizontal();
  const CSize size = DockedSize(pBar, horz);
  CRect area;
  GetWindowRect(&area);
  // Across the side: on the row under the point, or after the last row.
  int edge = horz ? area.top : area.left;
  const int probe = horz ? topLeft.y + size.cy / 2 : topLeft.x + size.cx / 2;
  int start = edge;
  bool found = false;
  for (const auto& row : m_rows) {
    int thick = 0;
    // The dragged bar is left out because docking removes it before the rows are searched.
    for (const Slot& s : row)
      if (s.bar != pBar && s.bar->IsVisible()) {
        const CSize sz = DockedSize(s.bar, horz);
        thick = std::max(thick, static_cast<int>(horz ? sz.cy : sz.cx));
      }
    if (thick > 0 && probe < edge + thick) {
      start = edge;
      found = true;
      break;
    }
    edge += thick;
  }
  if (!found) start = edge;
  int along = horz ? topLeft.x : topLeft.y;
  const int lo = horz ? area.left : area.top, hi = horz ? area.right : area.bottom;
  const int extent = horz ? size.cx : size.cy;
  // Kept within the side: on one from 0 to 400, a bar 100 long dropped at 350 starts at 300. For a
  // bar longer than the side the max is applied last, so it begins at the side's start.
  along = std::max(lo, std::min(along, hi - extent));
  return horz ? CRect(CPoint(along, start), size) : CRect(CPoint(start, along), size);
}

LRESULT CDockBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  if (layout == nullptr || !(GetStyle() & WS_VISIBLE) || m_bFloating) return 0;
  const DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
  CRect room(layout->rect);
  const BOOL horz = IsHorizontal();
  CSize size = LayOut(horz ? room.Width() : room.Height(), TRUE);
  size.cx = std::max(0, std::min<int>(size.cx, room.Width()));
  size.cy = std::max(0, std::min<int>(size.cy, room.Height()));
  // Unlike a plain bar, the strip keeps the full length of its side; the thickness alone is cut.
  // Two rows of 28 take 56 from the room, and a dock bar with no visible bars takes 0.
  CRect rect = room;
  if (align & CBRS_ALIGN_TOP) {
    rect.bottom = rect.top + size.cy;
    layout->rect.top += size.cy;
  } else if (align & CBRS_ALIGN_BOTTOM) {
    rect.top = rect.bottom - size.cy;
    layout->rect.bottom -= size.cy;
  } else if (align & CBRS_ALIGN_LEFT) {
    rect.right = rect.left + size.cx;
    layout->rect.left += size.cx;
  } else {
    rect.left = rect.right - size.cx;
    layout->rect.right -= size.cx;
  }
  if (horz)
    layout->sizeTotal.cy += size.cy;
  else
    layout->sizeTotal.cx += size.cx;
  MoveInLayout(layout, m_hWnd, rect);
  return 0;
}

void CDockBar::DoPaint(CDC* pDC) {
  CRect r;
  GetClientRect(&r);
  pDC->FillSolidRect(&r, GetSysColor(COLOR_3DFACE));
}

void CDockBar::OnDestroy() {
  // Bars destroyed later would otherwise call RemoveControlBar through a stale pointer in their
  // OnDestroy.
  for (const auto& row : m_rows)
    for (const Slot& s : row)
      if (s.bar->m_pDockBar == this) s.bar->m_pDockBar = nullptr;
  m_rows.clear();
  CControlBar::OnDestroy();
}

void CDockBar::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

// ---------------------------------------------------------------------------------------
// Floating frames.

BOOL CMiniDockFrameWnd::Create(CFrameWnd* pParent, DWORD dwBarStyle) {
  if (pParent == nullptr) return FALSE;
  if (!CreateEx(WS_EX_TOOLWINDOW, nullptr, "", kMiniFrameStyle, 0, 0, 64, 48, pParent->m_hWnd, nullptr)) return FALSE;
  if (!m_wndDockBar.Create(this, WS_CHILD | WS_VISIBLE | (dwBarStyle & CBRS_ALIGN_ANY), AFX_IDW_DOCKBAR_FLOAT)) return FALSE;
  m_wndDockBar.m_pDockSite = pParent;
  return TRUE;
}

void CMiniDockFrameWnd::RecalcLayout(BOOL) {
  if (m_hWnd == nullptr || m_wndDockBar.m_hWnd == nullptr) return;
  // Works from the inside out: the bar gets its size, the dock bar wraps it, and
  // AdjustWindowRectEx adds caption and borders. That can make r.left and r.top negative, so the
  // outer size is taken as differences.
  const CSize size = m_wndDockBar.LayOut(-1, TRUE);
  m_wndDockBar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT r{0, 0, size.cx, size.cy};
  AdjustWindowRectEx(&r, GetStyle(), FALSE, GetExStyle());
  SetWindowPos(nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMiniDockFrameWnd::OnSysCommand(UINT nID, LPARAM lParam) {
  if ((nID & 0xFFF0) == SC_CLOSE) {
    OnClose();
    return;
  }
  CFrameWnd::OnSysCommand(nID, lParam);
}

void CMiniDockFrameWnd::OnClose() {
  // The close box hides the bar, which stays in its frame for the next showing.
  const auto rows = m_wndDockBar.GetRows();
  // Hidden at once, without the delay. The base OnClose is not called, so the frame window is not
  // destroyed here.
  for (const auto& row : rows)
    for (CControlBar* bar : row)
      if (CFrameWnd* site = bar->m_pDockSite) site->ShowControlBar(bar, FALSE, FALSE);
}

void CMiniDockFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  if (nHitTest == HTCAPTION) {
    const auto rows = m_wndDockBar.GetRows();
    if (!rows.empty() && !rows[0].empty()) {
      ActivateTopLevel(NodeOf(m_hWnd), WA_CLICKACTIVE);
      // A caption press starts the bar's own drag in place of the system's window move, so the
      // base handler is skipped. Non-client mouse messages give the point in screen coordinates,
      // as BeginDrag expects.
      rows[0][0]->BeginDrag(point);
      return;
    }
  }
  CFrameWnd::OnNcLButtonDown(nHitTest, point);
}

// ---------------------------------------------------------------------------------------
// The drag.

CDockContext::CDockContext(CControlBar* pBar, POINT start) : m_pBar(pBar), m_start(start) {
  CRect r;
  pBar->GetWindowRect(&r);
  // A floating bar is dragged by its frame, so the grip offset is measured from the frame's
  // corner.
  if (pBar->IsFloating())
    if (CWnd* frame = pBar->GetParentFrame()) frame->GetWindowRect(&r);
  m_offset = CSize(start.x - r.left, start.y - r.top);
  m_floatStyle = pBar->IsFloating() ? (pBar->m_dwStyle & CBRS_ALIGN_ANY) : (pBar->m_dwMRUFloatStyle & CBRS_ALIGN_ANY);
  if (m_floatStyle == 0) m_floatStyle = CBRS_ALIGN_TOP;
  Move(start);
}

CDockContext::~CDockContext() {
  for (HWND& h : m_outline) {
    if (h != nullptr) DestroyWindow(h);
    h = nullptr;
  }
}

void CDockContext::Move(POINT pt) {
  CFrameWnd* frame = m_pBar->m_pDockSite;
  if (frame == nullptr) return;
  m_pTarget = nullptr;
  static constexpr DWORD kSides[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
  // The first side that contains the point wins, so at a corner top and bottom come before left
  // and right.
  for (DWORD side : kSides) {
    CDockBar* db = frame->GetDockBar(DockBarIdOf(side));
    if (db == nullptr || db->m_hWnd == nullptr || !(m_pBar->m_dwDockStyle & side)) continue;
    CRect hit;
    db->GetWindowRect(&hit);
    // An empty dock bar has no thickness to hit, so the hit area is widened inward to at least 16
    // pixels: a top side lying at y 50 to 50 accepts 50 to 65.
    if (side == CBRS_ALIGN_TOP) hit.bottom = std::max<LONG>(hit.bottom, hit.top + kDockHitBand);
    if (side == CBRS_ALIGN_BOTTOM) hit.top = std::min<LONG>(hit.top, hit.bottom - kDockHitBand);
    if (side == CBRS_ALIGN_LEFT) hit.right = std::max<LONG>(hit.right, hit.left + kDockHitBand);
    if (side == CBRS_ALIGN_RIGHT) hit.left = std::min<LONG>(hit.left, hit.right - kDockHitBand);
    if (!hit.PtInRect(pt)) continue;
    m_pTarget = db;
    m_rect = db->DockRectAt(m_pBar, POINT{pt.x - m_offset.cx, pt.y - m_offset.cy});
    break;
  }
  if (m_pTarget == nullptr) {
    const CSize size = FloatingSize(m_pBar, m_floatStyle);
    RECT r{0, 0, size.cx, size.cy};
    AdjustWindowRectEx(&r, kMiniFrameStyle, FALSE, WS_EX_TOOLWINDOW);
    m_rect = RECT{pt.x - m_offset.cx, pt.y - m_offset.cy, pt.x - m_offset.cx + (r.right - r.left),
                  pt.y - m_offset.cy + (r.bottom - r.top)};
  }
  ShowOutline(m_rect);
}

void CDockContext::ShowOutline(const RECT& r) {
  // Top and bottom strips span the full width and the side strips fit between them: for a 100 by
  // 50 rectangle they cover y 0 to 3, 47 to 50 and 3 to 47.
  const RECT strips[4] = {
      {r.left, r.top, r.right, r.top + kOutline},
      {r.left, r.bottom - kOutline, r.right, r.bottom},
      {r.left, r.top + kOutline, r.left + kOutline, r.bottom - kOutline},
      {r.right - kOutline, r.top + kOutline, r.right, r.bottom - kOutline},
  };
  for (int i = 0; i < 4; ++i) {
    const RECT& s = strips[i];
    const int w = std::max<int>(0, s.right - s.left), h = std::max<int>(0, s.bottom - s.top);
    if (m_outline[i] == nullptr || !IsWindow(m_outline[i]))
      m_outline[i] = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kOutlineClass, "", WS_POPUP, s.left, s.top, w, h,
                                    nullptr, nullptr, nullptr);
    if (m_outline[i] == nullptr) continue;
    // Neither this nor SW_SHOWNA activates the strip; the focus must stay with the bar, which
    // waits for Escape.
    SetWindowPos(m_outline[i], nullptr, s.left, s.top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    if (!IsWindowVisible(m_outline[i])) ShowWindow(m_outline[i], SW_SHOWNA);
  }
}

void CDockContext::Commit() {
  CFrameWnd* frame = m_pBar->m_pDockSite;
  if (frame == nullptr) return;
  if (m_pTarget != nullptr)
    frame->DockControlBar(m_pBar, m_pTarget, &m_rect);
  else
    frame->FloatControlBar(m_pBar, CPoint(m_rect.left, m_rect.top), m_floatStyle);
}

void EndDrag(CControlBar* pBar, bool commit) {
  CDockContext* context = pBar->m_pDockContext;
  if (context == nullptr) return;
  // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise re-enter through
  // OnCaptureChanged, cancel the drag and delete the context in use here.
  pBar->m_pDockContext = nullptr;
  if (GetCapture() == pBar->m_hWnd) ReleaseCapture();
  // The bar has not been moved during the drag, so a cancel has nothing to undo. The context must
  // outlive Commit, which reads its target and rectangle; deleting it removes the outline.
  if (commit) context->Commit();
  delete context;
}

namespace {
LRESULT DragOutlineProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCHITTEST) return HTTRANSPARENT;
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  return DefWindowProc(hWnd, message, wParam, lParam);
}
}  // namespace

// Has to run before the first drag: without the class the strips cannot be created and ShowOutline
// skips them.
void RegisterDragOutlineClass() {
  RegisterWindowClass(WNDCLASSINFO{kOutlineClass, 0, RGB(0, 0, 0), [] { return new CWnd; }, DragOutlineProc});
}
