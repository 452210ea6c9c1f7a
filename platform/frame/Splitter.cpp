// The dynamic splitter: panes and shared bars, layout, split boxes and bars, the player's drags
// and keys.
#include "platform/frame/Splitter.h"

#include <algorithm>

#include "platform/gdi/Dc.h"
#include "platform/window/Look.h"
#include "platform/frame/FrameInternal.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_CAPTURECHANGED()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CSplitterWnd::CSplitterWnd() = default;

CSplitterWnd::~CSplitterWnd() { DestroyWindow(); }

BOOL CSplitterWnd::Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                          DWORD dwStyle, UINT nID) {
  if (pParentWnd == nullptr || pContext == nullptr || pContext->m_pNewViewClass == nullptr || m_hWnd != nullptr)
    return FALSE;
  m_nMaxRows = std::max(1, std::min(nMaxRows, 16));
  m_nMaxCols = std::max(1, std::min(nMaxCols, 16));
  m_pRowInfo.assign(static_cast<std::size_t>(m_nMaxRows), CRowColInfo{static_cast<int>(sizeMin.cy), 0, 0});
  m_pColInfo.assign(static_cast<std::size_t>(m_nMaxCols), CRowColInfo{static_cast<int>(sizeMin.cx), 0, 0});
  m_bHasHScroll = (dwStyle & WS_HSCROLL) != 0;
  m_bHasVScroll = (dwStyle & WS_VSCROLL) != 0;
  m_pDynamicViewClass = pContext->m_pNewViewClass;
  if (!CreateEx(0, nullptr, "", (dwStyle & ~(WS_HSCROLL | WS_VSCROLL)) | WS_CHILD, 0, 0, 0, 0, pParentWnd->m_hWnd,
                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID))))
    return FALSE;
  if (m_bHasHScroll && !CreateScrollBarCtrl(SBS_HORZ, AFX_IDW_HSCROLL_FIRST)) return FALSE;
  if (m_bHasVScroll && !CreateScrollBarCtrl(SBS_VERT, AFX_IDW_VSCROLL_FIRST)) return FALSE;
  if (m_bHasHScroll && m_bHasVScroll && !CreateScrollBarCtrl(SBS_SIZEBOX, AFX_IDW_SIZE_BOX)) return FALSE;
  m_nRows = m_nCols = 1;
  if (!CreateView(0, 0, m_pDynamicViewClass, CSize(0, 0), pContext)) {
    DestroyWindow();
    return FALSE;
  }
  RecalcLayout();
  return TRUE;
}

BOOL CSplitterWnd::CreateScrollBarCtrl(DWORD dwStyle, UINT nID) {
  return CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | dwStyle, 0, 0, 1, 1, m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), nullptr) != nullptr;
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const {
  cyCur = cyMin = 0;
  if (row < 0 || row >= m_nMaxRows) return;
  cyCur = m_pRowInfo[static_cast<std::size_t>(row)].nCurSize;
  cyMin = m_pRowInfo[static_cast<std::size_t>(row)].nMinSize;
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin) {
  if (row < 0 || row >= m_nMaxRows) return;
  m_pRowInfo[static_cast<std::size_t>(row)].nIdealSize = cyIdeal;
  m_pRowInfo[static_cast<std::size_t>(row)].nMinSize = cyMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
  cxCur = cxMin = 0;
  if (col < 0 || col >= m_nMaxCols) return;
  cxCur = m_pColInfo[static_cast<std::size_t>(col)].nCurSize;
  cxMin = m_pColInfo[static_cast<std::size_t>(col)].nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
  if (col < 0 || col >= m_nMaxCols) return;
  m_pColInfo[static_cast<std::size_t>(col)].nIdealSize = cxIdeal;
  m_pColInfo[static_cast<std::size_t>(col)].nMinSize = cxMin;
}

DWORD CSplitterWnd::GetScrollStyle() const { return (m_bHasHScroll ? WS_HSCROLL : 0) | (m_bHasVScroll ? WS_VSCROLL : 0); }

CWnd* CSplitterWnd::GetPane(int row, int col) const {
  if (row < 0 || col < 0 || row >= m_nRows || col >= m_nCols) return nullptr;
  return GetDlgItem(IdFromRowCol(row, col));
}

BOOL CSplitterWnd::IsChildPane(const CWnd* pWnd, int* pRow, int* pCol) const {
  if (pWnd == nullptr || pWnd->m_hWnd == nullptr || ::GetParent(pWnd->m_hWnd) != m_hWnd) return FALSE;
  const int id = pWnd->GetDlgCtrlID() - static_cast<int>(AFX_IDW_PANE_FIRST);
  if (id < 0 || id > 0xFF) return FALSE;
  const int row = id / 16, col = id % 16;
  if (row >= m_nRows || col >= m_nCols) return FALSE;
  if (pRow != nullptr) *pRow = row;
  if (pCol != nullptr) *pCol = col;
  return TRUE;
}

CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol) {
  CWnd* pane = nullptr;
  if (CFrameWnd* frame = GetParentFrame()) pane = frame->GetActiveView();
  if (!IsChildPane(pane, nullptr, nullptr)) pane = CWnd::GetFocus();
  if (!IsChildPane(pane, pRow, pCol)) return nullptr;
  return pane;
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd) {
  CWnd* pane = pWnd != nullptr ? pWnd : GetPane(row, col);
  if (pane == nullptr) return;
  if (CFrameWnd* frame = GetParentFrame()) frame->SetActiveView(pane);
  pane->SetFocus();
}

CScrollBar* CSplitterWnd::GetPaneScrollBar(const CWnd* pPane, int nBar) {
  if (pPane == nullptr) return nullptr;
  const auto* splitter = dynamic_cast<const CSplitterWnd*>(pPane->GetParent());
  int row = 0, col = 0;
  if (splitter == nullptr || !splitter->IsChildPane(pPane, &row, &col)) return nullptr;
  const UINT id = nBar == SB_HORZ ? AFX_IDW_HSCROLL_FIRST + static_cast<UINT>(col) : AFX_IDW_VSCROLL_FIRST + static_cast<UINT>(row);
  return dynamic_cast<CScrollBar*>(splitter->GetDlgItem(static_cast<int>(id)));
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext) {
  if (m_hWnd == nullptr || pViewClass == nullptr || row < 0 || col < 0 || row >= m_nMaxRows || col >= m_nMaxCols) return FALSE;
  if (GetDlgItem(IdFromRowCol(row, col)) != nullptr) return FALSE;  // the place is taken
  CObject* object = pViewClass->CreateObject();
  auto* pane = dynamic_cast<CWnd*>(object);
  if (pane == nullptr) {
    delete object;
    return FALSE;
  }
  m_pColInfo[static_cast<std::size_t>(col)].nIdealSize = sizeInit.cx;
  m_pRowInfo[static_cast<std::size_t>(row)].nIdealSize = sizeInit.cy;
  CCreateContext context;
  const bool later = pContext == nullptr;
  if (later) {  // from the active pane: the same class and document
    context.m_pNewViewClass = pViewClass;
    context.m_pCurrentFrame = GetParentFrame();
    pContext = &context;
  }
  if (!pane->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, std::max<int>(0, sizeInit.cx),
                      std::max<int>(0, sizeInit.cy), m_hWnd,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IdFromRowCol(row, col))), pContext)) {
    delete pane;
    return FALSE;
  }
  pane->m_bAutoDelete = TRUE;  // it goes with its window
  if (later) pane->SendMessage(WM_INITIALUPDATE);
  return TRUE;
}

void CSplitterWnd::DeleteView(int row, int col) {
  CWnd* pane = GetPane(row, col);
  if (pane == nullptr) return;
  if (GetActivePane() == pane) {
    // Another pane becomes active: the next in the same row or column.
    for (int r = 0; r < m_nRows; ++r)
      for (int c = 0; c < m_nCols; ++c)
        if ((r != row || c != col) && (r == row || c == col)) {
          SetActivePane(r, c);
          r = m_nRows;
          break;
        }
  }
  pane->DestroyWindow();
}

BOOL CSplitterWnd::SplitRow(int cyBefore) {
  if (!(GetStyle() & SPLS_DYNAMIC_SPLIT) || m_nRows >= m_nMaxRows || m_pDynamicViewClass == nullptr) return FALSE;
  const int last = m_nRows - 1;
  CRect inside;
  GetInsideRect(inside);
  int top = inside.top;
  for (int r = 0; r < last; ++r) top += m_pRowInfo[static_cast<std::size_t>(r)].nCurSize + m_cySplitterGap;
  CRowColInfo& split = m_pRowInfo[static_cast<std::size_t>(last)];
  const int before = cyBefore - top - m_cyBorder;
  const int after = split.nCurSize - before - m_cySplitterGap;
  if (before < split.nMinSize || after < m_pRowInfo[static_cast<std::size_t>(m_nRows)].nMinSize) return FALSE;
  const int rowNew = m_nRows;
  if (m_bHasVScroll && !CreateScrollBarCtrl(SBS_VERT, AFX_IDW_VSCROLL_FIRST + static_cast<UINT>(rowNew))) return FALSE;
  for (int col = 0; col < m_nCols; ++col) {
    if (!CreateView(rowNew, col, m_pDynamicViewClass, CSize(m_pColInfo[static_cast<std::size_t>(col)].nCurSize, after), nullptr)) {
      while (col > 0) {
        --col;
        if (CWnd* made = GetDlgItem(IdFromRowCol(rowNew, col))) made->DestroyWindow();
      }
      if (CWnd* bar = GetDlgItem(static_cast<int>(AFX_IDW_VSCROLL_FIRST) + rowNew)) bar->DestroyWindow();
      return FALSE;
    }
  }
  m_pRowInfo[static_cast<std::size_t>(last)].nIdealSize = before;
  m_pRowInfo[static_cast<std::size_t>(rowNew)].nIdealSize = after;
  m_nRows++;
  RecalcLayout();
  return TRUE;
}

BOOL CSplitterWnd::SplitColumn(int cxBefore) {
  if (!(GetStyle() & SPLS_DYNAMIC_SPLIT) || m_nCols >= m_nMaxCols || m_pDynamicViewClass == nullptr) return FALSE;
  const int last = m_nCols - 1;
  CRect inside;
  GetInsideRect(inside);
  int left = inside.left;
  for (int c = 0; c < last; ++c) left += m_pColInfo[static_cast<std::size_t>(c)].nCurSize + m_cxSplitterGap;
  CRowColInfo& split = m_pColInfo[static_cast<std::size_t>(last)];
  const int before = cxBefore - left - m_cxBorder;
  const int after = split.nCurSize - before - m_cxSplitterGap;
  if (before < split.nMinSize || after < m_pColInfo[static_cast<std::size_t>(m_nCols)].nMinSize) return FALSE;
  const int colNew = m_nCols;
  if (m_bHasHScroll && !CreateScrollBarCtrl(SBS_HORZ, AFX_IDW_HSCROLL_FIRST + static_cast<UINT>(colNew))) return FALSE;
  for (int row = 0; row < m_nRows; ++row) {
    if (!CreateView(row, colNew, m_pDynamicViewClass, CSize(after, m_pRowInfo[static_cast<std::size_t>(row)].nCurSize), nullptr)) {
      while (row > 0) {
        --row;
        if (CWnd* made = GetDlgItem(IdFromRowCol(row, colNew))) made->DestroyWindow();
      }
      if (CWnd* bar = GetDlgItem(static_cast<int>(AFX_IDW_HSCROLL_FIRST) + colNew)) bar->DestroyWindow();
      return FALSE;
    }
  }
  m_pColInfo[static_cast<std::size_t>(last)].nIdealSize = before;
  m_pColInfo[static_cast<std::size_t>(colNew)].nIdealSize = after;
  m_nCols++;
  RecalcLayout();
  return TRUE;
}

void CSplitterWnd::DeleteRow(int rowDelete) {
  if (m_nRows <= 1 || rowDelete < 0 || rowDelete >= m_nRows) return;
  int activeRow = -1, activeCol = -1;
  if (GetActivePane(&activeRow, &activeCol) != nullptr && activeRow == rowDelete)
    SetActivePane(rowDelete + 1 < m_nRows ? rowDelete + 1 : 0, activeCol);
  for (int col = 0; col < m_nCols; ++col) DeleteView(rowDelete, col);
  if (m_bHasVScroll)
    if (CWnd* bar = GetDlgItem(static_cast<int>(AFX_IDW_VSCROLL_FIRST) + rowDelete)) bar->DestroyWindow();
  // The rows below move up: their panes and bars are numbered again.
  for (int row = rowDelete + 1; row < m_nRows; ++row) {
    for (int col = 0; col < m_nCols; ++col)
      if (CWnd* pane = GetDlgItem(IdFromRowCol(row, col))) pane->SetDlgCtrlID(IdFromRowCol(row - 1, col));
    if (m_bHasVScroll)
      if (CWnd* bar = GetDlgItem(static_cast<int>(AFX_IDW_VSCROLL_FIRST) + row))
        bar->SetDlgCtrlID(static_cast<int>(AFX_IDW_VSCROLL_FIRST) + row - 1);
  }
  const int minSize = m_pRowInfo[static_cast<std::size_t>(rowDelete)].nMinSize;
  m_pRowInfo.erase(m_pRowInfo.begin() + rowDelete);
  m_pRowInfo.push_back(CRowColInfo{minSize, 0, 0});
  m_nRows--;
  m_pRowInfo[static_cast<std::size_t>(m_nRows - 1)].nIdealSize = 0;  // the last takes the rest
  RecalcLayout();
}

void CSplitterWnd::DeleteColumn(int colDelete) {
  if (m_nCols <= 1 || colDelete < 0 || colDelete >= m_nCols) return;
  int activeRow = -1, activeCol = -1;
  if (GetActivePane(&activeRow, &activeCol) != nullptr && activeCol == colDelete)
    SetActivePane(activeRow, colDelete + 1 < m_nCols ? colDelete + 1 : 0);
  for (int row = 0; row < m_nRows; ++row) DeleteView(row, colDelete);
  if (m_bHasHScroll)
    if (CWnd* bar = GetDlgItem(static_cast<int>(AFX_IDW_HSCROLL_FIRST) + colDelete)) bar->DestroyWindow();
  for (int col = colDelete + 1; col < m_nCols; ++col) {
    for (int row = 0; row < m_nRows; ++row)
      if (CWnd* pane = GetDlgItem(IdFromRowCol(row, col))) pane->SetDlgCtrlID(IdFromRowCol(row, col - 1));
    if (m_bHasHScroll)
      if (CWnd* bar = GetDlgItem(static_cast<int>(AFX_IDW_HSCROLL_FIRST) + col))
        bar->SetDlgCtrlID(static_cast<int>(AFX_IDW_HSCROLL_FIRST) + col - 1);
  }
  const int minSize = m_pColInfo[static_cast<std::size_t>(colDelete)].nMinSize;
  m_pColInfo.erase(m_pColInfo.begin() + colDelete);
  m_pColInfo.push_back(CRowColInfo{minSize, 0, 0});
  m_nCols--;
  m_pColInfo[static_cast<std::size_t>(m_nCols - 1)].nIdealSize = 0;
  RecalcLayout();
}

void CSplitterWnd::GetInsideRect(CRect& rect) const {
  GetClientRect(&rect);
  if (m_bHasVScroll) rect.right -= GetSystemMetrics(SM_CXVSCROLL);
  if (m_bHasHScroll) rect.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  rect.right = std::max(rect.left, rect.right);
  rect.bottom = std::max(rect.top, rect.bottom);
}

CRect CSplitterWnd::SplitBoxRect(bool rows) const {
  if (!(GetStyle() & SPLS_DYNAMIC_SPLIT)) return CRect();
  CRect inside;
  GetInsideRect(inside);
  if (rows) {
    if (!m_bHasVScroll || m_nRows >= m_nMaxRows) return CRect();
    return CRect(inside.right, inside.top, inside.right + GetSystemMetrics(SM_CXVSCROLL), inside.top + m_cySplitter);
  }
  if (!m_bHasHScroll || m_nCols >= m_nMaxCols) return CRect();
  return CRect(inside.left, inside.bottom, inside.left + m_cxSplitter, inside.bottom + GetSystemMetrics(SM_CYHSCROLL));
}

void CSplitterWnd::RecalcLayout() {
  if (m_hWnd == nullptr || m_nRows <= 0 || m_nCols <= 0) return;
  CRect inside;
  GetInsideRect(inside);
  // Each row (column) takes its ideal size, none below its minimum (that pane is not shown), the
  // last the rest; what does not fit shrinks.
  const auto layOut = [](std::vector<CRowColInfo>& infos, int count, int room, int gap) {
    int left = room;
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

  HDWP batch = BeginDeferWindowPos(m_nRows * m_nCols + m_nRows + m_nCols + 1);
  const auto place = [&](int id, const CRect& r) {
    if (CWnd* w = GetDlgItem(id))
      batch = DeferWindowPos(batch, w->m_hWnd, nullptr, r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()),
                             SWP_NOZORDER | SWP_NOACTIVATE);
  };
  const int vw = GetSystemMetrics(SM_CXVSCROLL), hh = GetSystemMetrics(SM_CYHSCROLL);
  if (m_bHasHScroll && m_bHasVScroll) place(AFX_IDW_SIZE_BOX, CRect(inside.right, inside.bottom, inside.right + vw, inside.bottom + hh));
  int y = inside.top;
  for (int row = 0; row < m_nRows; ++row) {
    const int cy = m_pRowInfo[static_cast<std::size_t>(row)].nCurSize;
    int x = inside.left;
    for (int col = 0; col < m_nCols; ++col) {
      const int cx = m_pColInfo[static_cast<std::size_t>(col)].nCurSize;
      CRect cell(x, y, x + cx, y + cy);
      cell.DeflateRect(m_cxBorder, m_cyBorder);
      if (cell.right < cell.left) cell.right = cell.left;
      if (cell.bottom < cell.top) cell.bottom = cell.top;
      place(IdFromRowCol(row, col), cell);
      x += cx + m_cxSplitterGap;
    }
    if (m_bHasVScroll) {
      CRect bar(inside.right, y, inside.right + vw, y + cy);
      if (row == 0 && m_nRows < m_nMaxRows && (GetStyle() & SPLS_DYNAMIC_SPLIT)) bar.top += m_cySplitter;
      place(static_cast<int>(AFX_IDW_VSCROLL_FIRST) + row, bar);
    }
    y += cy + m_cySplitterGap;
  }
  if (m_bHasHScroll) {
    int x = inside.left;
    for (int col = 0; col < m_nCols; ++col) {
      const int cx = m_pColInfo[static_cast<std::size_t>(col)].nCurSize;
      CRect bar(x, inside.bottom, x + cx, inside.bottom + hh);
      if (col == 0 && m_nCols < m_nMaxCols && (GetStyle() & SPLS_DYNAMIC_SPLIT)) bar.left += m_cxSplitter;
      place(static_cast<int>(AFX_IDW_HSCROLL_FIRST) + col, bar);
      x += cx + m_cxSplitterGap;
    }
  }
  if (batch != nullptr) EndDeferWindowPos(batch);
  Invalidate();
}

int CSplitterWnd::HitTest(CPoint pt) const {
  if (SplitBoxRect(true).PtInRect(pt)) return vSplitterBox;
  if (SplitBoxRect(false).PtInRect(pt)) return hSplitterBox;
  CRect inside;
  GetInsideRect(inside);
  if (!inside.PtInRect(pt)) return noHit;
  int rowBar = -1, colBar = -1;
  int y = inside.top;
  for (int row = 0; row + 1 < m_nRows; ++row) {
    y += m_pRowInfo[static_cast<std::size_t>(row)].nCurSize;
    if (pt.y >= y && pt.y < y + m_cySplitterGap) rowBar = row;
    y += m_cySplitterGap;
  }
  int x = inside.left;
  for (int col = 0; col + 1 < m_nCols; ++col) {
    x += m_pColInfo[static_cast<std::size_t>(col)].nCurSize;
    if (pt.x >= x && pt.x < x + m_cxSplitterGap) colBar = col;
    x += m_cxSplitterGap;
  }
  if (rowBar >= 0 && colBar >= 0) return splitterIntersection1 + rowBar * 15 + colBar;
  if (rowBar >= 0) return vSplitterBar1 + rowBar;
  if (colBar >= 0) return hSplitterBar1 + colBar;
  return noHit;
}

BOOL CSplitterWnd::DoKeyboardSplit() {
  int ht = noHit;
  const bool dynamic = (GetStyle() & SPLS_DYNAMIC_SPLIT) != 0;
  if (m_nRows > 1 && m_nCols > 1)
    ht = splitterIntersection1;
  else if (m_nRows > 1)
    ht = vSplitterBar1;
  else if (m_nCols > 1)
    ht = hSplitterBar1;
  else if (dynamic && m_nMaxRows > 1 && m_nMaxCols > 1)
    ht = bothSplitterBox;
  else if (dynamic && m_nMaxRows > 1)
    ht = vSplitterBox;
  else if (dynamic && m_nMaxCols > 1)
    ht = hSplitterBox;
  if (ht == noHit) return FALSE;
  m_bKeyboard = TRUE;
  StartTracking(ht);
  return m_bTracking;
}

void CSplitterWnd::StartTracking(int ht) {
  if (ht == noHit || m_bTracking) return;
  CRect inside;
  GetInsideRect(inside);
  m_rectLimit = inside;
  m_bTracking2 = FALSE;
  const CPoint centre = inside.CenterPoint();
  const auto rowLine = [&](int top) { return CRect(inside.left, top, inside.right, top + m_cySplitterGap); };
  const auto colLine = [&](int left) { return CRect(left, inside.top, left + m_cxSplitterGap, inside.bottom); };
  int rowTop = inside.top, colLeft = inside.left;
  if (ht >= vSplitterBar1 && ht < hSplitterBar1)
    rowTop += m_pRowInfo[static_cast<std::size_t>(ht - vSplitterBar1)].nCurSize;
  if (ht >= hSplitterBar1 && ht < splitterIntersection1)
    colLeft += m_pColInfo[static_cast<std::size_t>(ht - hSplitterBar1)].nCurSize;
  if (ht >= splitterIntersection1) {
    rowTop += m_pRowInfo[0].nCurSize;
    colLeft += m_pColInfo[0].nCurSize;
  }
  switch (ht) {
    case vSplitterBox:
      m_rectTracker = rowLine(m_bKeyboard ? centre.y : inside.top);
      break;
    case hSplitterBox:
      m_rectTracker = colLine(m_bKeyboard ? centre.x : inside.left);
      break;
    case bothSplitterBox:
      m_rectTracker = rowLine(centre.y);
      m_rectTracker2 = colLine(centre.x);
      m_bTracking2 = TRUE;
      break;
    default:
      if (ht >= splitterIntersection1) {
        m_rectTracker = rowLine(rowTop);
        m_rectTracker2 = colLine(colLeft);
        m_bTracking2 = TRUE;
      } else if (ht >= hSplitterBar1) {
        m_rectTracker = colLine(colLeft);
      } else {
        m_rectTracker = rowLine(rowTop);
      }
      break;
  }
  m_htTrack = ht;
  m_bTracking = TRUE;
  const CPoint cursor = m_ptDown;
  // The point the mouse (or the keys) moves: from where the tracker starts.
  const bool horzLine = ht == vSplitterBox || (ht >= vSplitterBar1 && ht < hSplitterBar1);
  const bool vertLine = ht == hSplitterBox || (ht >= hSplitterBar1 && ht < splitterIntersection1);
  m_ptKey = CPoint(m_bTracking2 ? m_rectTracker2.left : (vertLine ? m_rectTracker.left : centre.x),
                   m_bTracking2 || horzLine ? m_rectTracker.top : centre.y);
  m_ptTrackOffset = m_bKeyboard ? CPoint(0, 0) : CPoint(cursor.x - m_ptKey.x, cursor.y - m_ptKey.y);
  if (m_bKeyboard) {
    m_hWndFocusBefore = ::GetFocus();
    SetFocus();
  }
  SetCapture();
  InvertTracker(m_rectTracker);
  if (m_bTracking2) InvertTracker(m_rectTracker2);
}

void CSplitterWnd::MoveTracker(CPoint pt) {
  const bool rows = m_htTrack == vSplitterBox || m_htTrack == bothSplitterBox ||
                    (m_htTrack >= vSplitterBar1 && m_htTrack < hSplitterBar1) || m_htTrack >= splitterIntersection1;
  const bool cols = m_htTrack == hSplitterBox || m_htTrack == bothSplitterBox ||
                    (m_htTrack >= hSplitterBar1 && m_htTrack < splitterIntersection1) || m_htTrack >= splitterIntersection1;
  CRect rowTracker = m_rectTracker, colTracker = m_bTracking2 ? m_rectTracker2 : m_rectTracker;
  if (rows) {
    const int top = std::max<int>(m_rectLimit.top, std::min<int>(pt.y, m_rectLimit.bottom - rowTracker.Height()));
    rowTracker.OffsetRect(0, top - rowTracker.top);
  }
  if (cols) {
    const int left = std::max<int>(m_rectLimit.left, std::min<int>(pt.x, m_rectLimit.right - colTracker.Width()));
    colTracker.OffsetRect(left - colTracker.left, 0);
  }
  InvertTracker(m_rectTracker);
  if (m_bTracking2) InvertTracker(m_rectTracker2);
  if (m_bTracking2) {
    m_rectTracker = rowTracker;
    m_rectTracker2 = colTracker;
  } else {
    m_rectTracker = rows ? rowTracker : colTracker;
  }
  InvertTracker(m_rectTracker);
  if (m_bTracking2) InvertTracker(m_rectTracker2);
}

void CSplitterWnd::InvertTracker(const CRect& rect) {
  CRect r = rect;
  ClientToScreen(&r);
  const HDC dc = ::GetDC(nullptr);  // over the panes too
  InvertRect(dc, &r);
  ::ReleaseDC(nullptr, dc);
}

void CSplitterWnd::StopTracking(BOOL bAccept) {
  if (!m_bTracking) return;
  InvertTracker(m_rectTracker);
  if (m_bTracking2) InvertTracker(m_rectTracker2);
  m_bTracking = FALSE;
  const bool keyboard = m_bKeyboard != FALSE;
  m_bKeyboard = FALSE;
  if (GetCapture() == this) ReleaseCapture();
  if (keyboard && ::IsWindow(m_hWndFocusBefore)) ::SetFocus(m_hWndFocusBefore);
  m_hWndFocusBefore = nullptr;
  if (!bAccept) return;
  const int ht = m_htTrack;
  const CRect t = m_rectTracker, t2 = m_rectTracker2;
  if (ht == vSplitterBox) {
    SplitRow(t.top);
  } else if (ht == hSplitterBox) {
    SplitColumn(t.left);
  } else if (ht == bothSplitterBox) {
    SplitRow(t.top);
    SplitColumn(t2.left);
  } else if (ht >= splitterIntersection1) {
    TrackRowSize(t.top, (ht - splitterIntersection1) / 15);
    TrackColumnSize(t2.left, (ht - splitterIntersection1) % 15);
  } else if (ht >= hSplitterBar1) {
    TrackColumnSize(t.left, ht - hSplitterBar1);
  } else if (ht >= vSplitterBar1) {
    TrackRowSize(t.top, ht - vSplitterBar1);
  }
  RecalcLayout();
}

void CSplitterWnd::TrackRowSize(int y, int row) {
  if (row < 0 || row + 1 >= m_nRows) return;
  CRect inside;
  GetInsideRect(inside);
  int top = inside.top;
  for (int r = 0; r < row; ++r) top += m_pRowInfo[static_cast<std::size_t>(r)].nCurSize + m_cySplitterGap;
  CRowColInfo& info = m_pRowInfo[static_cast<std::size_t>(row)];
  const CRowColInfo& next = m_pRowInfo[static_cast<std::size_t>(row + 1)];
  const int size = y - top;
  info.nIdealSize = size;
  if (size < info.nMinSize) {  // dragged up to the edge: the row goes
    info.nIdealSize = 0;
    if (GetStyle() & SPLS_DYNAMIC_SPLIT) DeleteRow(row);
  } else if (info.nCurSize + next.nCurSize < size + next.nMinSize) {  // no room left below
    if (GetStyle() & SPLS_DYNAMIC_SPLIT) DeleteRow(row + 1);
  }
}

void CSplitterWnd::TrackColumnSize(int x, int col) {
  if (col < 0 || col + 1 >= m_nCols) return;
  CRect inside;
  GetInsideRect(inside);
  int left = inside.left;
  for (int c = 0; c < col; ++c) left += m_pColInfo[static_cast<std::size_t>(c)].nCurSize + m_cxSplitterGap;
  CRowColInfo& info = m_pColInfo[static_cast<std::size_t>(col)];
  const CRowColInfo& next = m_pColInfo[static_cast<std::size_t>(col + 1)];
  const int size = x - left;
  info.nIdealSize = size;
  if (size < info.nMinSize) {
    info.nIdealSize = 0;
    if (GetStyle() & SPLS_DYNAMIC_SPLIT) DeleteColumn(col);
  } else if (info.nCurSize + next.nCurSize < size + next.nMinSize) {
    if (GetStyle() & SPLS_DYNAMIC_SPLIT) DeleteColumn(col + 1);
  }
}

void CSplitterWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_3DFACE));
  for (int row = 0; row < m_nRows; ++row)
    for (int col = 0; col < m_nCols; ++col)
      if (CWnd* pane = GetPane(row, col)) {
        CRect r;
        pane->GetWindowRect(&r);
        ScreenToClient(&r);
        r.InflateRect(m_cxBorder, m_cyBorder);
        DrawEdge(dc.m_hDC, &r, EDGE_SUNKEN, BF_RECT);
      }
  for (const bool rows : {true, false}) {
    CRect box = SplitBoxRect(rows);
    if (!box.IsRectEmpty()) DrawEdge(dc.m_hDC, &box, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
}

BOOL CSplitterWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CSplitterWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CSplitterWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_bTracking) return;
  const int ht = HitTest(point);
  if (ht != noHit) {
    m_bKeyboard = FALSE;
    m_ptDown = point;
    StartTracking(ht);
    return;
  }
  CWnd::OnLButtonDown(nFlags, point);
}

void CSplitterWnd::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void CSplitterWnd::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_bTracking) {
    MoveTracker(CPoint(point.x - m_ptTrackOffset.x, point.y - m_ptTrackOffset.y));
    return;
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_bTracking) {
    MoveTracker(CPoint(point.x - m_ptTrackOffset.x, point.y - m_ptTrackOffset.y));
    StopTracking(TRUE);
    return;
  }
  CWnd::OnLButtonUp(nFlags, point);
}

void CSplitterWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!m_bTracking) {
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    return;
  }
  const int step = (GetKeyState(VK_CONTROL) & 0x8000) != 0 ? 1 : 8;
  switch (nChar) {
    case VK_RETURN:
      StopTracking(TRUE);
      return;
    case VK_ESCAPE:
      StopTracking(FALSE);
      return;
    case VK_LEFT:
      m_ptKey.x -= step;
      break;
    case VK_RIGHT:
      m_ptKey.x += step;
      break;
    case VK_UP:
      m_ptKey.y -= step;
      break;
    case VK_DOWN:
      m_ptKey.y += step;
      break;
    default:
      return;
  }
  MoveTracker(m_ptKey);
}

void CSplitterWnd::OnCaptureChanged(CWnd* pWnd) {
  if (m_bTracking && pWnd != this) StopTracking(FALSE);
  CWnd::OnCaptureChanged(pWnd);
}

void CSplitterWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  const int col = pScrollBar != nullptr ? pScrollBar->GetDlgCtrlID() - static_cast<int>(AFX_IDW_HSCROLL_FIRST) : -1;
  if (pScrollBar == nullptr || col < 0 || col >= m_nCols || pScrollBar->GetParent() != this) {
    CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
    return;
  }
  for (int row = 0; row < m_nRows; ++row)  // every pane of the column
    if (CWnd* pane = GetPane(row, col))
      pane->SendMessage(WM_HSCROLL, MAKEWPARAM(static_cast<WORD>(nSBCode), static_cast<WORD>(nPos)),
                        reinterpret_cast<LPARAM>(pScrollBar->m_hWnd));
}

void CSplitterWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  const int row = pScrollBar != nullptr ? pScrollBar->GetDlgCtrlID() - static_cast<int>(AFX_IDW_VSCROLL_FIRST) : -1;
  if (pScrollBar == nullptr || row < 0 || row >= m_nRows || pScrollBar->GetParent() != this) {
    CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
    return;
  }
  for (int col = 0; col < m_nCols; ++col)
    if (CWnd* pane = GetPane(row, col))
      pane->SendMessage(WM_VSCROLL, MAKEWPARAM(static_cast<WORD>(nSBCode), static_cast<WORD>(nPos)),
                        reinterpret_cast<LPARAM>(pScrollBar->m_hWnd));
}
