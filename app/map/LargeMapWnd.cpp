#include "app/map/LargeMapWnd.h"

#include "app/frame/Tarvas3View.h"

IMPLEMENT_DYNAMIC(CLargeMapWnd, CSplitterWnd)

CTarvas3View* CLargeMapWnd::GetPaneSafe(int row, int col) const {
  if (m_hWnd == nullptr || row < 0 || col < 0 || row >= GetRowCount() || col >= GetColumnCount()) return nullptr;
  return dynamic_cast<CTarvas3View*>(GetPane(row, col));
}

CTarvas3View* CLargeMapWnd::GetActivePaneSafe(int* pRow, int* pCol) {
  if (m_hWnd == nullptr) return nullptr;
  return dynamic_cast<CTarvas3View*>(GetActivePane(pRow, pCol));
}

void CLargeMapWnd::CollapseToOnePane() {
  if (m_hWnd == nullptr) return;
  for (int row = GetRowCount() - 1; row >= 1; --row) DeleteRow(row);
  for (int col = GetColumnCount() - 1; col >= 1; --col) DeleteColumn(col);
}

void CLargeMapWnd::LockSinglePane() {
  m_bSplitAllowed = FALSE;
  CollapseToOnePane();
}

BOOL CLargeMapWnd::DoKeyboardSplit() { return m_bSplitAllowed ? CSplitterWnd::DoKeyboardSplit() : FALSE; }

int CLargeMapWnd::HitTest(CPoint pt) const { return m_bSplitAllowed ? CSplitterWnd::HitTest(pt) : noHit; }
