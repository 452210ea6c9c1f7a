/*
 * Splits the map window into a grid of panes, where a cell holds a view, its own scroll bars and a
 * border. Control ids tie these windows to their row and column: lookups, scroll forwarding and
 * the renumbering after a deletion all work through them. A split makes the bars, then the views,
 * then sends the initial updates and lays out; a deletion removes a row or column, moves the later
 * ones up and lays out. RecalcLayout turns ideal sizes into current ones, and CellRect, on which
 * splitting and painting rest, reads the current ones, so it shows the state of the last layout.
 */
#include "app/map/LargeMapWnd.h"

#include <algorithm>
#include <vector>

#include "app/frame/Tarvas3View.h"
#include "platform/gdi/Dc.h"
#include "platform/window/Look.h"

IMPLEMENT_DYNAMIC(CLargeMapWnd, CSplitterWnd)

BEGIN_MESSAGE_MAP(CLargeMapWnd, CSplitterWnd)
  ON_WM_PAINT()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace {

int BarWidth() { return GetSystemMetrics(SM_CXVSCROLL); }
int BarHeight() { return GetSystemMetrics(SM_CYHSCROLL); }

}  // namespace

// Null before the window exists, outside the present grid or for a pane of another class, so
// callers may ask for a cell without checking first.
CTarvas3View* CLargeMapWnd::GetPaneSafe(int row, int col) const {
  if (m_hWnd == nullptr || row < 0 || col < 0 || row >= GetRowCount() || col >= GetColumnCount()) return nullptr;
  return dynamic_cast<CTarvas3View*>(GetPane(row, col));
}

CTarvas3View* CLargeMapWnd::GetActivePaneSafe(int* pRow, int* pCol) {
  if (m_hWnd == nullptr) return nullptr;
  return dynamic_cast<CTarvas3View*>(GetActivePane(pRow, pCol));
}

// The limit here is the largest grid, not the present one; a cell without a bar simply finds no
// control and gives null.
CScrollBar* CLargeMapWnd::GetHScrollBar(int row, int col) const {
  if (m_hWnd == nullptr || row < 0 || col < 0 || row >= m_nMaxRows || col >= m_nMaxCols) return nullptr;
  return dynamic_cast<CScrollBar*>(GetDlgItem(HScrollBarId(row, col)));
}

CScrollBar* CLargeMapWnd::GetVScrollBar(int row, int col) const {
  if (m_hWnd == nullptr || row < 0 || col < 0 || row >= m_nMaxRows || col >= m_nMaxCols) return nullptr;
  return dynamic_cast<CScrollBar*>(GetDlgItem(VScrollBarId(row, col)));
}

// Deleting from the highest index down leaves nothing behind to renumber, and pane (0, 0) is the
// one that survives. A grid of 2 by 2 loses row 1, then column 1.
void CLargeMapWnd::CollapseToOnePane() {
  if (m_hWnd == nullptr) return;
  for (int row = GetRowCount() - 1; row >= 1; --row) DeleteRow(row);
  for (int col = GetColumnCount() - 1; col >= 1; --col) DeleteColumn(col);
}

// DoKeyboardSplit and HitTest read the flag, so the user can start no new split; SplitRow and
// SplitColumn do not look at it.
void CLargeMapWnd::LockSinglePane() {
  m_bSplitAllowed = FALSE;
  CollapseToOnePane();
}

BOOL CLargeMapWnd::DoKeyboardSplit() { return m_bSplitAllowed ? CSplitterWnd::DoKeyboardSplit() : FALSE; }

// Answering noHit everywhere keeps the base class from finding a split box or split bar to drag.
int CLargeMapWnd::HitTest(CPoint pt) const { return m_bSplitAllowed ? CSplitterWnd::HitTest(pt) : noHit; }

void CLargeMapWnd::DeleteView(int row, int col) { CSplitterWnd::DeleteView(row, col); }

// ---------------------------------------------------------------------------------------
// Geometry.

void CLargeMapWnd::GetInsideRect(CRect& rect) const { GetClientRect(&rect); }

// The box from which a new row (top right) or column (bottom left) is dragged. It is empty without
// the dynamic style, without the bar it sits beside or when the grid is full; RecalcLayout
// shortens that bar by the same amount under matching conditions.
CRect CLargeMapWnd::SplitBoxRect(bool rows) const {
  if (!(GetStyle() & SPLS_DYNAMIC_SPLIT)) return CRect();
  CRect inside;
  GetInsideRect(inside);
  if (rows) {
    if (!m_bHasVScroll || m_nRows >= m_nMaxRows) return CRect();
    return CRect(inside.right - BarWidth(), inside.top, inside.right, inside.top + m_cySplitter);
  }
  if (!m_bHasHScroll || m_nCols >= m_nMaxCols) return CRect();
  return CRect(inside.left, inside.bottom - BarHeight(), inside.left + m_cxSplitter, inside.bottom);
}

// The whole cell, bars and border included, in client coordinates. With columns of 300 and 200 and
// a gap of 7, column 1 runs from 307 to 507.
CRect CLargeMapWnd::CellRect(int row, int col) const {
  CRect inside;
  GetInsideRect(inside);
  int x = inside.left, y = inside.top;
  for (int c = 0; c < col; ++c) x += m_pColInfo[static_cast<std::size_t>(c)].nCurSize + m_cxSplitterGap;
  for (int r = 0; r < row; ++r) y += m_pRowInfo[static_cast<std::size_t>(r)].nCurSize + m_cySplitterGap;
  return CRect(x, y, x + m_pColInfo[static_cast<std::size_t>(col)].nCurSize,
               y + m_pRowInfo[static_cast<std::size_t>(row)].nCurSize);
}

// Both bars or none: when the vertical one fails, the horizontal one already made is taken away
// again.
bool CLargeMapWnd::CreatePaneBars(int row, int col) {
  if (m_bHasHScroll && !CreateScrollBarCtrl(SBS_HORZ, static_cast<UINT>(HScrollBarId(row, col)))) return false;
  if (m_bHasVScroll && !CreateScrollBarCtrl(SBS_VERT, static_cast<UINT>(VScrollBarId(row, col)))) {
    DestroyPaneBars(row, col);
    return false;
  }
  return true;
}

void CLargeMapWnd::DestroyPaneBars(int row, int col) {
  if (CWnd* bar = GetDlgItem(HScrollBarId(row, col))) bar->DestroyWindow();
  if (CWnd* bar = GetDlgItem(VScrollBarId(row, col))) bar->DestroyWindow();
}

// ---------------------------------------------------------------------------------------
// Panes.

CTarvas3View* CLargeMapWnd::CreatePane(int row, int col, const CRect& rect) {
  // An id already in use means the cell is occupied, and the pane is refused.
  if (m_hWnd == nullptr || m_pDynamicViewClass == nullptr || row < 0 || col < 0 || row >= m_nMaxRows ||
      col >= m_nMaxCols || GetDlgItem(IdFromRowCol(row, col)) != nullptr)
    return nullptr;
  m_pColInfo[static_cast<std::size_t>(col)].nIdealSize = rect.Width();
  m_pRowInfo[static_cast<std::size_t>(row)].nIdealSize = rect.Height();
  CCreateContext context;
  context.m_pNewViewClass = m_pDynamicViewClass;
  context.m_pCurrentFrame = GetParentFrame();
  // The new view joins the document of the active pane, or of pane (0, 0) when none is active.
  // Sharing the document is what gives the view a window id distinct from its siblings'.
  auto* active = dynamic_cast<CView*>(GetActivePane());
  if (active == nullptr) active = dynamic_cast<CView*>(GetPane(0, 0));
  if (active != nullptr) context.m_pCurrentDoc = active->GetDocument();
  CObject* object = m_pDynamicViewClass->CreateObject();
  auto* view = dynamic_cast<CTarvas3View*>(object);
  if (view == nullptr) {
    delete object;
    return nullptr;
  }
  // The request is set before the window exists, so it is in place when the view first sets its
  // picture.
  view->SetRequestedViewRect(rect);
  // This also fails when the view's OnCreate returns -1, for instance with no window id left.
  // Until OwnPane the view belongs to this method, which therefore deletes it.
  if (!view->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, std::max(0, rect.Width()), std::max(0, rect.Height()),
                      m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IdFromRowCol(row, col))), &context)) {
    delete view;
    return nullptr;
  }
  OwnPane(view);  // it goes with its window
  return view;
}

// Divides the last row at cyBefore, a client coordinate. A last cell at top 0 with height 600, a
// gap of 7 and cyBefore 400 gives 400 above and 193 below. FALSE leaves the number of rows as it
// was.
BOOL CLargeMapWnd::SplitRow(int cyBefore) {
  if (!(GetStyle() & SPLS_DYNAMIC_SPLIT) || m_nRows >= m_nMaxRows || m_pDynamicViewClass == nullptr) return FALSE;
  const int last = m_nRows - 1;
  const CRect cell = CellRect(last, 0);
  const int bars = m_bHasHScroll ? BarHeight() : 0;
  const int before = cyBefore - cell.top;
  const int after = cell.Height() - before - m_cySplitterGap;
  // The minimum applies to the height left above the horizontal bar: with a bar of 17, the 193
  // below counts as 176.
  if (before - bars < m_pRowInfo[static_cast<std::size_t>(last)].nMinSize ||
      after - bars < m_pRowInfo[static_cast<std::size_t>(m_nRows)].nMinSize)
    return FALSE;
  const int rowNew = m_nRows;
  // When column 2 fails, the bars of columns 1 and 0 are destroyed; CreatePaneBars has already
  // cleared up its own.
  for (int col = 0; col < m_nCols; ++col)
    if (!CreatePaneBars(rowNew, col)) {
      while (col-- > 0) DestroyPaneBars(rowNew, col);
      return FALSE;
    }
  // The count grows before the views are made, so the failure path below has to take it back.
  m_nRows++;
  std::vector<CTarvas3View*> made;
  for (int col = 0; col < m_nCols; ++col) {
    // The new pane shows what its source showed where the new pane now lies.
    const CRect source = CellRect(last, col);
    // No layout has run since the split began, so source is still the undivided cell. Bars and
    // border come off to give the size of the pane itself.
    const int width = source.Width() - (m_bHasVScroll ? BarWidth() : 0) - 2 * m_cxBorder;
    const int height = after - bars - 2 * m_cyBorder;
    CRect rect(0, 0, std::max(0, width), std::max(0, height));
    if (CTarvas3View* from = GetPaneSafe(last, col)) {
      const RECT& seen = from->GetViewRect();
      // The map stays still under the split: a view starting at image row 1000, cut at 400 with a
      // gap of 7, gives a new pane starting at 1407.
      rect.OffsetRect(seen.left, seen.top + before + m_cySplitterGap);
    }
    CTarvas3View* view = CreatePane(rowNew, col, rect);
    if (view == nullptr) {
      // A failed pane undoes the whole row: the views made so far, the bars of every column, the
      // count and the ideal size.
      for (CTarvas3View* v : made) v->DestroyWindow();
      for (int c = 0; c < m_nCols; ++c) DestroyPaneBars(rowNew, c);
      m_nRows--;
      m_pRowInfo[static_cast<std::size_t>(rowNew)].nIdealSize = 0;
      RecalcLayout();
      return FALSE;
    }
    made.push_back(view);
  }
  // The initial updates wait until every pane of the row exists, so a split that fails never
  // attaches a view to the small map.
  for (CTarvas3View* view : made) view->SendMessage(WM_INITIALUPDATE);
  // RecalcLayout uses the upper size; the new last row takes what remains, which comes to the same
  // as after.
  m_pRowInfo[static_cast<std::size_t>(last)].nIdealSize = before;
  m_pRowInfo[static_cast<std::size_t>(rowNew)].nIdealSize = after;
  RecalcLayout();
  return TRUE;
}

// SplitRow turned sideways: cxBefore is a client x, and the vertical bar's width counts against
// the minimum. A last column 800 wide from x 0, cut at 500 with a gap of 7, leaves 293 for the new
// one.
BOOL CLargeMapWnd::SplitColumn(int cxBefore) {
  if (!(GetStyle() & SPLS_DYNAMIC_SPLIT) || m_nCols >= m_nMaxCols || m_pDynamicViewClass == nullptr) return FALSE;
  const int last = m_nCols - 1;
  const CRect cell = CellRect(0, last);
  const int bars = m_bHasVScroll ? BarWidth() : 0;
  const int before = cxBefore - cell.left;
  const int after = cell.Width() - before - m_cxSplitterGap;
  if (before - bars < m_pColInfo[static_cast<std::size_t>(last)].nMinSize ||
      after - bars < m_pColInfo[static_cast<std::size_t>(m_nCols)].nMinSize)
    return FALSE;
  const int colNew = m_nCols;
  // Bars come first here too; a failure at one row removes those of the rows before it.
  for (int row = 0; row < m_nRows; ++row)
    if (!CreatePaneBars(row, colNew)) {
      while (row-- > 0) DestroyPaneBars(row, colNew);
      return FALSE;
    }
  m_nCols++;
  std::vector<CTarvas3View*> made;
  for (int row = 0; row < m_nRows; ++row) {
    const CRect source = CellRect(row, last);
    const int width = after - bars - 2 * m_cxBorder;
    const int height = source.Height() - (m_bHasHScroll ? BarHeight() : 0) - 2 * m_cyBorder;
    CRect rect(0, 0, std::max(0, width), std::max(0, height));
    if (CTarvas3View* from = GetPaneSafe(row, last)) {
      const RECT& seen = from->GetViewRect();
      // Only the horizontal start moves on, past the left part and the gap; the new pane keeps the
      // top edge of its source.
      rect.OffsetRect(seen.left + before + m_cxSplitterGap, seen.top);
    }
    CTarvas3View* view = CreatePane(row, colNew, rect);
    // The same undoing as in SplitRow, down to a fresh layout for the old columns.
    if (view == nullptr) {
      for (CTarvas3View* v : made) v->DestroyWindow();
      for (int r = 0; r < m_nRows; ++r) DestroyPaneBars(r, colNew);
      m_nCols--;
      m_pColInfo[static_cast<std::size_t>(colNew)].nIdealSize = 0;
      RecalcLayout();
      return FALSE;
    }
    made.push_back(view);
  }
  // Sent once the column is complete and before the layout, as in SplitRow.
  for (CTarvas3View* view : made) view->SendMessage(WM_INITIALUPDATE);
  m_pColInfo[static_cast<std::size_t>(last)].nIdealSize = before;
  m_pColInfo[static_cast<std::size_t>(colNew)].nIdealSize = after;
  RecalcLayout();
  return TRUE;
}

// Removes a row in a fixed order: move the activation, delete the views, collect the bars,
// renumber the rest, drop the size record, destroy the bars, lay out. The only remaining row
// cannot be deleted.
void CLargeMapWnd::DeleteRow(int rowDelete) {
  if (m_hWnd == nullptr || m_nRows <= 1 || rowDelete < 0 || rowDelete >= m_nRows) return;
  // The activation leaves the row before its views go, to the row below or else to row 0. Deleting
  // row 1 of two activates row 0.
  int activeRow = -1, activeCol = -1;
  if (GetActivePane(&activeRow, &activeCol) != nullptr && activeRow == rowDelete)
    SetActivePane(rowDelete + 1 < m_nRows ? rowDelete + 1 : 0, activeCol);
  for (int col = 0; col < m_nCols; ++col) DeleteView(rowDelete, col);
  // The bars are collected while their ids still name this row; after the renumbering the same ids
  // belong to the row that moved up.
  std::vector<CWnd*> gone;
  for (int col = 0; col < m_nCols; ++col) {
    if (CWnd* bar = GetDlgItem(HScrollBarId(rowDelete, col))) gone.push_back(bar);
    if (CWnd* bar = GetDlgItem(VScrollBarId(rowDelete, col))) gone.push_back(bar);
  }
  // The rows below move up: their panes and bars are numbered again.
  std::vector<std::pair<CWnd*, int>> moves;
  // All windows are looked up before any id changes. Renumbering during the search could let a
  // lookup by id meet a window that has already moved.
  for (int row = rowDelete + 1; row < m_nRows; ++row)
    for (int col = 0; col < m_nCols; ++col) {
      if (CWnd* pane = GetDlgItem(IdFromRowCol(row, col))) moves.emplace_back(pane, IdFromRowCol(row - 1, col));
      if (CWnd* bar = GetDlgItem(HScrollBarId(row, col))) moves.emplace_back(bar, HScrollBarId(row - 1, col));
      if (CWnd* bar = GetDlgItem(VScrollBarId(row, col))) moves.emplace_back(bar, VScrollBarId(row - 1, col));
    }
  // A moved bar briefly shares its id with one about to be destroyed, which is why both lists hold
  // pointers.
  for (auto& [wnd, id] : moves) wnd->SetDlgCtrlID(id);
  const int minSize = m_pRowInfo[static_cast<std::size_t>(rowDelete)].nMinSize;
  m_pRowInfo.erase(m_pRowInfo.begin() + rowDelete);
  // The record goes back on at the end with its minimum, so the vector keeps its length and a
  // later SplitRow finds a minimum for the next row.
  m_pRowInfo.push_back(CRowColInfo{minSize, 0, 0});
  m_nRows--;
  m_pRowInfo[static_cast<std::size_t>(m_nRows - 1)].nIdealSize = 0;  // the last takes the rest
  for (CWnd* bar : gone) bar->DestroyWindow();
  RecalcLayout();
}

// DeleteRow turned sideways, with the same order of steps and the same refusal for the last
// remaining column.
void CLargeMapWnd::DeleteColumn(int colDelete) {
  if (m_hWnd == nullptr || m_nCols <= 1 || colDelete < 0 || colDelete >= m_nCols) return;
  int activeRow = -1, activeCol = -1;
  // The activation passes to the column on the right, or to column 0 when the last one goes.
  if (GetActivePane(&activeRow, &activeCol) != nullptr && activeCol == colDelete)
    SetActivePane(activeRow, colDelete + 1 < m_nCols ? colDelete + 1 : 0);
  for (int row = 0; row < m_nRows; ++row) DeleteView(row, colDelete);
  std::vector<CWnd*> gone;
  for (int row = 0; row < m_nRows; ++row) {
    if (CWnd* bar = GetDlgItem(HScrollBarId(row, colDelete))) gone.push_back(bar);
    if (CWnd* bar = GetDlgItem(VScrollBarId(row, colDelete))) gone.push_back(bar);
  }
  std::vector<std::pair<CWnd*, int>> moves;
  // The columns on the right shift by one; pointers and new ids are again gathered before any id
  // is set.
  for (int col = colDelete + 1; col < m_nCols; ++col)
    for (int row = 0; row < m_nRows; ++row) {
      if (CWnd* pane = GetDlgItem(IdFromRowCol(row, col))) moves.emplace_back(pane, IdFromRowCol(row, col - 1));
      if (CWnd* bar = GetDlgItem(HScrollBarId(row, col))) moves.emplace_back(bar, HScrollBarId(row, col - 1));
      if (CWnd* bar = GetDlgItem(VScrollBarId(row, col))) moves.emplace_back(bar, VScrollBarId(row, col - 1));
    }
  for (auto& [wnd, id] : moves) wnd->SetDlgCtrlID(id);
  const int minSize = m_pColInfo[static_cast<std::size_t>(colDelete)].nMinSize;
  m_pColInfo.erase(m_pColInfo.begin() + colDelete);
  m_pColInfo.push_back(CRowColInfo{minSize, 0, 0});
  m_nCols--;
  // The column now last takes the rest of the width, so its old ideal size no longer counts.
  m_pColInfo[static_cast<std::size_t>(m_nCols - 1)].nIdealSize = 0;
  for (CWnd* bar : gone) bar->DestroyWindow();
  RecalcLayout();
}

// ---------------------------------------------------------------------------------------
// Layout and paint.

void CLargeMapWnd::RecalcLayout() {
  if (m_hWnd == nullptr || m_nRows <= 0 || m_nCols <= 0) return;
  CRect inside;
  GetInsideRect(inside);
  // Each row (column) takes its ideal size, none below its minimum (that pane is not shown), the
  // last the rest; what does not fit shrinks.
  const auto layOut = [](std::vector<CRowColInfo>& infos, int count, int room, int gap) {
    int left = room;
    // With a room of 600, a gap of 7 and ideal sizes 400 and 193, the first gets 400 and the last
    // 600 - 400 - 7 = 193. A first row with ideal 10 and minimum 20 gets 0, but its gap is still
    // taken, leaving 593.
    for (int i = 0; i < count; ++i) {
      CRowColInfo& info = infos[static_cast<std::size_t>(i)];
      int size = i == count - 1 ? left : info.nIdealSize;
      if (i < count - 1 && size < info.nMinSize) size = 0;
      size = std::max(0, std::min(size, left));
      info.nCurSize = size;
      left -= size;
      if (i < count - 1) left = std::max(0, left - gap);
    }
  };
  layOut(m_pRowInfo, m_nRows, inside.Height(), m_cySplitterGap);
  layOut(m_pColInfo, m_nCols, inside.Width(), m_cxSplitterGap);

  const int vw = m_bHasVScroll ? BarWidth() : 0, hh = m_bHasHScroll ? BarHeight() : 0;
  const bool dynamic = (GetStyle() & SPLS_DYNAMIC_SPLIT) != 0;
  // Room for a pane and two bars in each cell plus the size box: 13 windows for a grid of 2 by 2.
  // The batch moves them together.
  HDWP batch = BeginDeferWindowPos(3 * m_nRows * m_nCols + 1);
  const auto place = [&](CWnd* w, const CRect& r) {
    if (w == nullptr) return;
    // A bar squeezed below its own thickness is framed instead of flat.
    if (dynamic_cast<CScrollBar*>(w) != nullptr) {
      const bool tight = r.Width() < BarWidth() || r.Height() < BarHeight();
      w->ModifyStyle(tight ? 0 : WS_BORDER, tight ? WS_BORDER : 0);
    }
    // Each call may return another handle, which the next must use; a null one means failure and
    // is tested before the batch ends.
    batch = DeferWindowPos(batch, w->m_hWnd, nullptr, r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()),
                           SWP_NOZORDER | SWP_NOACTIVATE);
  };
  if (CWnd* box = GetDlgItem(kSizeBoxId)) {
    const CRect cell = CellRect(m_nRows - 1, m_nCols - 1);
    // The size box shows only where both bars meet in the last cell and that cell can hold it.
    const bool room = vw > 0 && hh > 0 && cell.Width() >= vw && cell.Height() >= hh;
    place(box, CRect(cell.right - vw, cell.bottom - hh, cell.right, cell.bottom));
    box->ShowWindow(room ? SW_SHOWNA : SW_HIDE);
  }
  for (int row = 0; row < m_nRows; ++row)
    for (int col = 0; col < m_nCols; ++col) {
      const CRect cell = CellRect(row, col);
      if (m_bHasHScroll) {
        CRect bar(cell.left, cell.bottom - hh, cell.right - vw, cell.bottom);
        // The bar gives way to the split box that SplitBoxRect places at the bottom left; once the
        // grid has its full number of columns the bar takes the whole width.
        if (row == m_nRows - 1 && col == 0 && m_nCols < m_nMaxCols && dynamic) bar.left += m_cxSplitter;
        place(GetDlgItem(HScrollBarId(row, col)), bar);
      }
      if (m_bHasVScroll) {
        CRect bar(cell.right - vw, cell.top, cell.right, cell.bottom - hh);
        // The same for the box at the top right, which offers a new row.
        if (row == 0 && col == m_nCols - 1 && m_nRows < m_nMaxRows && dynamic) bar.top += m_cySplitter;
        place(GetDlgItem(VScrollBarId(row, col)), bar);
      }
      CRect pane(cell.left, cell.top, cell.right - vw, cell.bottom - hh);
      pane.DeflateRect(m_cxBorder, m_cyBorder);
      // In a cell narrower than its bar and border the rectangle turns inside out; it is brought
      // back to zero size.
      if (pane.right < pane.left) pane.right = pane.left;
      if (pane.bottom < pane.top) pane.bottom = pane.top;
      place(GetDlgItem(IdFromRowCol(row, col)), pane);
    }
  if (batch != nullptr) EndDeferWindowPos(batch);
  // The views measure their client area for the scroll sizes, so this waits until the batch has
  // really moved them.
  for (int row = 0; row < m_nRows; ++row)
    for (int col = 0; col < m_nCols; ++col)
      if (CTarvas3View* view = GetPaneSafe(row, col)) view->UpdateScrollSizes();
  Invalidate();
}

// Paints what the child windows leave open: the gaps between cells, the corners between bars, the
// sunken edge round each pane and the split boxes.
void CLargeMapWnd::OnPaint() {
  CPaintDC dc(this);
  const COLORREF face = GetSysColor(COLOR_3DFACE);
  const int vw = m_bHasVScroll ? BarWidth() : 0, hh = m_bHasHScroll ? BarHeight() : 0;
  const auto fill = [&](CRect r) { dc.FillSolidRect(&r, face); };
  // The split bars between the cells.
  CRect client;
  GetClientRect(&client);
  // A gap runs across the whole client area, so the first cell of each row, and below of each
  // column, is enough to place it.
  for (int row = 0; row + 1 < m_nRows; ++row) {
    const CRect cell = CellRect(row, 0);
    fill(CRect(client.left, cell.bottom, client.right, cell.bottom + m_cySplitterGap));
  }
  for (int col = 0; col + 1 < m_nCols; ++col) {
    const CRect cell = CellRect(0, col);
    fill(CRect(cell.right, client.top, cell.right + m_cxSplitterGap, client.bottom));
  }
  for (int row = 0; row < m_nRows; ++row)
    for (int col = 0; col < m_nCols; ++col) {
      const CRect cell = CellRect(row, col);
      // Where the pane's two bars meet (the bottom-right one is the size box).
      if (vw > 0 && hh > 0 && (row != m_nRows - 1 || col != m_nCols - 1))
        fill(CRect(cell.right - vw, cell.bottom - hh, cell.right, cell.bottom));
      // The edge lies in the border strip that RecalcLayout keeps free by deflating the pane.
      CRect edge(cell.left, cell.top, cell.right - vw, cell.bottom - hh);
      if (edge.Width() > 0 && edge.Height() > 0) DrawEdge(dc.m_hDC, &edge, EDGE_SUNKEN, BF_RECT);
    }
  for (const bool rows : {true, false}) {
    CRect box = SplitBoxRect(rows);
    if (box.IsRectEmpty()) continue;
    dc.FillSolidRect(&box, face);
    DrawEdge(dc.m_hDC, &box, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
}

// ---------------------------------------------------------------------------------------
// A bar's scroll goes to its own pane.

void CLargeMapWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // The bar's id gives its cell, counted row by row over the largest grid: with at most 2 columns,
  // n = 3 is row 1, column 1. A bar that is not this window's own goes to the default handling.
  const int n = pScrollBar != nullptr ? pScrollBar->GetDlgCtrlID() - kFirstHScrollBarId : -1;
  if (pScrollBar == nullptr || pScrollBar->GetParent() != this || n < 0 || n >= m_nMaxRows * m_nMaxCols) {
    CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
    return;
  }
  // The pane receives the message as if its own bar had sent it, with the bar's handle alongside.
  // Without a pane in that cell the scroll is dropped.
  if (CWnd* pane = GetPane(n / m_nMaxCols, n % m_nMaxCols))
    pane->SendMessage(WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(nSBCode), static_cast<WORD>(nPos)),
                      reinterpret_cast<LPARAM>(pScrollBar->m_hWnd));
}

void CLargeMapWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // As in OnHScroll, but counted from the first vertical bar id: with at most 2 columns, n = 1 is
  // row 0, column 1.
  const int n = pScrollBar != nullptr ? pScrollBar->GetDlgCtrlID() - kFirstVScrollBarId : -1;
  if (pScrollBar == nullptr || pScrollBar->GetParent() != this || n < 0 || n >= m_nMaxRows * m_nMaxCols) {
    CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
    return;
  }
  if (CWnd* pane = GetPane(n / m_nMaxCols, n % m_nMaxCols))
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(static_cast<WORD>(nSBCode), static_cast<WORD>(nPos)),
                      reinterpret_cast<LPARAM>(pScrollBar->m_hWnd));
}
