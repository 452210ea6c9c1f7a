// The status bar: the common control "msctls_statusbar32" (a row of sunken panes with texts)
// and the class library's CStatusBar over it.
//
// CStatusBar keeps each pane's id, style and text width: an indicator pane (an id with a
// string) is as wide as its string and runs its update handler on idle; a separator pane (id
// ID_SEPARATOR) gets its width from SetPaneInfo; SBPS_STRETCH panes share what is left. The
// window's text (WM_SETTEXT, the frame's fly-by help) is the first separator pane's text.
// SetPaneText draws the pane at once.
#pragma once
#include <string>
#include <vector>

#include "platform/frame/ControlBar.h"

constexpr const char* STATUSCLASSNAME = "msctls_statusbar32";

// Common control styles.
constexpr DWORD CCS_TOP = 0x01;
constexpr DWORD CCS_NOMOVEY = 0x02;
constexpr DWORD CCS_BOTTOM = 0x03;
constexpr DWORD CCS_NORESIZE = 0x04;
constexpr DWORD CCS_NOPARENTALIGN = 0x08;
constexpr DWORD CCS_ADJUSTABLE = 0x20;
constexpr DWORD CCS_NODIVIDER = 0x40;
constexpr DWORD SBARS_SIZEGRIP = 0x0100;

// Messages of the control.
constexpr UINT SB_SETTEXT = WM_USER + 1;        // wParam part | SBT_ kind, lParam text
constexpr UINT SB_GETTEXTLENGTH = WM_USER + 3;  // answers MAKELONG(length, kind)
constexpr UINT SB_SETPARTS = WM_USER + 4;       // wParam count, lParam the parts' right edges (-1: to the end)
constexpr UINT SB_GETPARTS = WM_USER + 6;
constexpr UINT SB_GETBORDERS = WM_USER + 7;
constexpr UINT SB_SETMINHEIGHT = WM_USER + 8;
constexpr UINT SB_SIMPLE = WM_USER + 9;
constexpr UINT SB_GETRECT = WM_USER + 10;
constexpr UINT SBT_NOBORDERS = 0x0100;
constexpr UINT SBT_POPOUT = 0x0200;
constexpr UINT SBT_OWNERDRAW = 0x1000;

// Pane styles of CStatusBar.
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_OWNERDRAW = 0x1000;
constexpr UINT SBPS_DISABLED = 0x04000000;  // the text is not shown
constexpr UINT SBPS_STRETCH = 0x08000000;   // shares the room the other panes leave

class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)

 public:
  CStatusBar();
  ~CStatusBar() override;

  // The control in the parent (CCS_NOPARENTALIGN, CCS_NORESIZE, CCS_NODIVIDER: the frame's
  // layout places it), no size grip.
  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

  int GetCount() const { return static_cast<int>(m_panes.size()); }
  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  void GetItemRect(int nIndex, RECT* lpRect) const;
  void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  UINT GetPaneStyle(int nIndex) const;
  void SetPaneStyle(int nIndex, UINT nStyle);
  std::string GetPaneText(int nIndex) const;
  BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  void DoPaint(CDC*) override {}  // the control paints itself

 protected:
  // The panes' widths, kinds and texts given to the control.
  void UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* pDC);
  void OnSize(UINT nType, int cx, int cy);
  LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);

  struct Pane {
    UINT id = 0;
    UINT style = 0;
    int cxText = 0;
    std::string text;
  };
  std::vector<Pane> m_panes;

  DECLARE_MESSAGE_MAP()
};

void RegisterStatusBarClass();
