// The map splitter: a dynamic splitter of up to 2 × 2 map panes (CTarvas3View) that can be
// locked to one pane, as the battle display and the full-window pictures want. Its panes
// share the splitter's scroll bars by row and column so far.
#pragma once
#include "platform/frame/Splitter.h"

class CTarvas3View;

class CLargeMapWnd : public CSplitterWnd {
  DECLARE_DYNAMIC(CLargeMapWnd)

 public:
  CLargeMapWnd() = default;

  // The pane, or null before the splitter has a window (or where there is none).
  CTarvas3View* GetPaneSafe(int row, int col) const;
  CTarvas3View* GetActivePaneSafe(int* pRow, int* pCol);
  // Deletes the rows from the last down to row 1, then the columns down to column 1.
  void CollapseToOnePane();
  // No more splitting, and one pane.
  void LockSinglePane();
  void AllowSplitting() { m_bSplitAllowed = TRUE; }
  BOOL IsSplitAllowed() const { return m_bSplitAllowed; }

  BOOL DoKeyboardSplit() override;
  int HitTest(CPoint pt) const override;

 private:
  BOOL m_bSplitAllowed = TRUE;
};
