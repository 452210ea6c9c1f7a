// The map splitter: a dynamic splitter of up to 2 × 2 map panes (CTarvas3View) in which every
// pane has its own horizontal and vertical scroll bar, so that each pane scrolls on its own.
// It can be locked to one pane, as the battle display and the full-window pictures want.
//
// A pane's cell holds the pane, its vertical bar at the right and its horizontal bar at the
// bottom; where the two meet is a plain square, the size box at the bottom right. The split
// box of rows sits above the vertical bar of the top-right pane, that of columns left of the
// horizontal bar of the bottom-left pane.
#pragma once
#include "platform/frame/Splitter.h"

class CTarvas3View;

class CLargeMapWnd : public CSplitterWnd {
  DECLARE_DYNAMIC(CLargeMapWnd)

 public:
  static constexpr int kFirstHScrollBarId = 59904;
  static constexpr int kFirstVScrollBarId = 59920;
  static constexpr int kSizeBoxId = 59936;

  CLargeMapWnd() = default;

  // The pane, or null before the splitter has a window (or where there is none).
  CTarvas3View* GetPaneSafe(int row, int col) const;
  CTarvas3View* GetActivePaneSafe(int* pRow, int* pCol);
  // The ids of the pane's bars, and the bars (null when absent).
  int HScrollBarId(int row, int col) const { return kFirstHScrollBarId + row * m_nMaxCols + col; }
  int VScrollBarId(int row, int col) const { return kFirstVScrollBarId + row * m_nMaxCols + col; }
  CScrollBar* GetHScrollBar(int row, int col) const;
  CScrollBar* GetVScrollBar(int row, int col) const;
  // Deletes the rows from the last down to row 1, then the columns down to column 1.
  void CollapseToOnePane();
  // No more splitting, and one pane.
  void LockSinglePane();
  void AllowSplitting() { m_bSplitAllowed = TRUE; }
  BOOL IsSplitAllowed() const { return m_bSplitAllowed; }

  // A view of the splitter's view class for the place, over the active pane's document, that
  // shows the rectangle of the map; null when it cannot be made.
  CTarvas3View* CreatePane(int row, int col, const CRect& rect);

  void RecalcLayout() override;
  void DeleteView(int row, int col) override;
  BOOL SplitRow(int cyBefore) override;
  BOOL SplitColumn(int cxBefore) override;
  void DeleteRow(int rowDelete) override;
  void DeleteColumn(int colDelete) override;
  BOOL DoKeyboardSplit() override;
  int HitTest(CPoint pt) const override;

 protected:
  void GetInsideRect(CRect& rect) const override;
  CRect SplitBoxRect(bool rows) const override;
  // The cell of a pane (the pane with its bars) in client coordinates.
  CRect CellRect(int row, int col) const;
  // Each pane of the row (column) gets its bars; false (none left) when one cannot be made.
  bool CreatePaneBars(int row, int col);
  void DestroyPaneBars(int row, int col);

  void OnPaint();
  void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

 private:
  BOOL m_bSplitAllowed = TRUE;

  DECLARE_MESSAGE_MAP()
};
