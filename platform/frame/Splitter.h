// The splitter window (CSplitterWnd): a dynamic splitter of up to 2 × 2 panes over one view
// class, as a frame's client.
//
// - Pane (row, col) has the id AFX_IDW_PANE_FIRST + 16 × row + col. Panes are made by CreateView
//   from a runtime class (the first with the creation context of Create, later ones from the
//   active pane's, and those get WM_INITIALUPDATE).
// - With WS_HSCROLL / WS_VSCROLL the splitter keeps scroll-bar controls that the panes share:
//   one horizontal bar a column (AFX_IDW_HSCROLL_FIRST + col) and one vertical bar a row
//   (AFX_IDW_VSCROLL_FIRST + row), and the size box AFX_IDW_SIZE_BOX where they meet. A pane
//   reaches its bars through GetPaneScrollBar (its GetScrollBarCtrl answers with it), and a
//   bar's scroll messages go to every pane of its column (row).
// - The player splits by dragging a split box (above the first vertical bar for rows, left of
//   the first horizontal bar for columns) into the panes, or with the keys after
//   DoKeyboardSplit (arrows, Enter, Escape); moves a split bar between panes; drags a split bar
//   to the splitter's edge (below a pane's minimum size) to delete its row or column. A split
//   that would leave a pane below its minimum size is refused.
// - Layout (RecalcLayout) follows the rows' and columns' ideal sizes; the last takes the rest.
//   The panes, bars and box move in one deferred batch.
#pragma once
#include <vector>

#include "platform/window/FrameWnd.h"
#include "platform/controls/ScrollBar.h"

constexpr DWORD SPLS_DYNAMIC_SPLIT = 0x0001;  // window style: the player may split

class CSplitterWnd : public CWnd {
  DECLARE_DYNAMIC(CSplitterWnd)

 public:
  CSplitterWnd();
  ~CSplitterWnd() override;

  // A dynamic splitter with its first pane (pContext->m_pNewViewClass); sizeMin is the smallest
  // pane a split leaves.
  BOOL Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
              DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | SPLS_DYNAMIC_SPLIT,
              UINT nID = AFX_IDW_PANE_FIRST);

  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  int GetMaxRowCount() const { return m_nMaxRows; }
  int GetMaxColumnCount() const { return m_nMaxCols; }
  void GetRowInfo(int row, int& cyCur, int& cyMin) const;
  void SetRowInfo(int row, int cyIdeal, int cyMin);
  void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
  void SetColumnInfo(int col, int cxIdeal, int cxMin);
  DWORD GetScrollStyle() const;

  CWnd* GetPane(int row, int col) const;
  BOOL IsChildPane(const CWnd* pWnd, int* pRow, int* pCol) const;
  int IdFromRowCol(int row, int col) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + 16 * row + col; }
  // The active pane: the frame's active view when it is a pane, else the focused pane.
  virtual CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr);
  virtual void SetActivePane(int row, int col, CWnd* pWnd = nullptr);
  // The bar a pane shares (SB_HORZ, SB_VERT); null when the pane is not one of a splitter or
  // the splitter has no such bars.
  static CScrollBar* GetPaneScrollBar(const CWnd* pPane, int nBar);

  virtual BOOL CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);
  virtual void DeleteView(int row, int col);
  // A new row whose top is y pixels down (a new column x pixels across); FALSE when a pane
  // would be smaller than its minimum, when no more rows fit, or when a view cannot be made.
  virtual BOOL SplitRow(int cyBefore);
  virtual BOOL SplitColumn(int cxBefore);
  virtual void DeleteRow(int rowDelete);
  virtual void DeleteColumn(int colDelete);
  virtual void RecalcLayout();
  // Begins a split with the keys; FALSE when nothing can be split.
  virtual BOOL DoKeyboardSplit();
  // What a client point is on (the values below).
  virtual int HitTest(CPoint pt) const;

  enum HitTestValue {
    noHit = 0,
    vSplitterBox = 1,  // splits rows
    hSplitterBox = 2,  // splits columns
    bothSplitterBox = 3,
    vSplitterBar1 = 101,  // + row: the bar under that row
    hSplitterBar1 = 201,  // + col: the bar right of that column
    splitterIntersection1 = 301,
  };

 protected:
  struct CRowColInfo {
    int nMinSize = 0;
    int nIdealSize = 0;
    int nCurSize = 0;
  };

  BOOL CreateScrollBarCtrl(DWORD dwStyle, UINT nID);
  // A pane made by a derived splitter goes with its window too.
  static void OwnPane(CWnd* pPane) { pPane->m_bAutoDelete = TRUE; }
  // The room the panes share (the client area less the shared bars) and where a split box is
  // (empty when it is not shown): a splitter that keeps other bars places them otherwise.
  virtual void GetInsideRect(CRect& rect) const;
  virtual CRect SplitBoxRect(bool rows) const;
  void StartTracking(int ht);
  void StopTracking(BOOL bAccept);
  void MoveTracker(CPoint pt);
  void InvertTracker(const CRect& rect);
  virtual void TrackRowSize(int y, int row);
  virtual void TrackColumnSize(int x, int col);

  void OnPaint();
  BOOL OnEraseBkgnd(CDC* pDC);
  void OnSize(UINT nType, int cx, int cy);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnCaptureChanged(CWnd* pWnd);
  void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

  const CRuntimeClass* m_pDynamicViewClass = nullptr;
  int m_nMaxRows = 1, m_nMaxCols = 1;
  int m_nRows = 0, m_nCols = 0;
  std::vector<CRowColInfo> m_pRowInfo;
  std::vector<CRowColInfo> m_pColInfo;
  int m_cxSplitter = 7, m_cySplitter = 7;        // a split box's size
  int m_cxSplitterGap = 7, m_cySplitterGap = 7;  // a split bar's width
  int m_cxBorder = 2, m_cyBorder = 2;            // the sunken edge around each pane
  BOOL m_bHasHScroll = FALSE, m_bHasVScroll = FALSE;

  // The drag (or the keys) moving a split.
  BOOL m_bTracking = FALSE;
  BOOL m_bTracking2 = FALSE;  // a second tracker: both ways at once
  BOOL m_bKeyboard = FALSE;
  int m_htTrack = noHit;
  CRect m_rectTracker, m_rectTracker2, m_rectLimit;
  CPoint m_ptTrackOffset;
  CPoint m_ptKey;   // where the keys have moved the split to
  CPoint m_ptDown;  // where the mouse took the split
  HWND m_hWndFocusBefore = nullptr;

  DECLARE_MESSAGE_MAP()
};
