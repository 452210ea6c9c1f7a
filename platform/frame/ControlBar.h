// Control bars: the toolbars and the status bar of a frame, which dock along its sides or float
// in small frames of their own.
//
// - A frame lays itself out (CFrameWnd::RecalcLayout, RepositionBars): each visible bar among
//   its children, in z order, takes its height (or width) from its side of what is left of the
//   client area, and the child with id AFX_IDW_PANE_FIRST gets the rest. Bars answer
//   WM_SIZEPARENT for that.
// - CFrameWnd::EnableDocking makes a dock bar for each side asked (ids AFX_IDW_DOCKBAR_TOP ...).
//   A docked bar is a child of its dock bar, which keeps its bars in rows (DockControlBar at a
//   rectangle puts a bar into the row and at the place that rectangle names) and is as high as
//   its rows of visible bars. FloatControlBar puts a bar alone into a small frame (a
//   CMiniDockFrameWnd owned by the frame, captioned with the bar's text; its close box hides the
//   bar), horizontal or vertical.
// - The player drags a docked bar by its gripper (or a floating one by its frame's caption): an
//   outline follows the mouse; let go over a side the bar and the frame both allow it docks
//   there, anywhere else it floats. Escape takes the drag back.
// - A bar's update handlers run on idle (WM_IDLEUPDATECMDUI) with its owner frame as the
//   target; a bar's commands and notices go to its owner (the frame that made it).
#pragma once
#include <vector>

#include "platform/window/FrameWnd.h"

// Bar styles (CControlBar::m_dwStyle), apart from the window's style.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_FLOAT_MULTI = 0x0040;
constexpr DWORD CBRS_BORDER_3D = 0x0080;
constexpr DWORD CBRS_HIDE_INPLACE = 0x0008;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
constexpr DWORD CBRS_FLOATING = 0x0001;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
constexpr DWORD CBRS_ORIENT_ANY = CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT;
constexpr DWORD CBRS_ALL = 0x0040FFFF;
constexpr DWORD CBRS_NOALIGN = 0x00000000;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// The id of a separator among a toolbar's buttons and of a status bar's plain pane.
constexpr UINT ID_SEPARATOR = 0;

// Dock bars.
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
constexpr UINT AFX_IDW_DOCKBAR_FLOAT = 0xE81F;

// Layout modes of CalcDynamicLayout.
constexpr DWORD LM_STRETCH = 0x01;
constexpr DWORD LM_HORZ = 0x02;
constexpr DWORD LM_MRUWIDTH = 0x04;
constexpr DWORD LM_HORZDOCK = 0x08;
constexpr DWORD LM_VERTDOCK = 0x10;
constexpr DWORD LM_LENGTHY = 0x20;
constexpr DWORD LM_COMMIT = 0x40;

// The layout's question to each bar (WM_SIZEPARENT, lParam): the room left (the bar takes its
// part from its side), the size taken so far, and the batch the bars move in.
struct AFX_SIZEPARENTPARAMS {
  HDWP hDWP = nullptr;  // null: a query, nothing moves
  RECT rect{};
  SIZE sizeTotal{};
  BOOL bStretch = TRUE;
};

class CDockBar;
class CDockContext;

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)

 public:
  CControlBar();
  ~CControlBar() override;

  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD dwStyle);
  // The sides the bar may dock to (CBRS_ALIGN_ bits; 0: none, it only floats).
  void EnableDocking(DWORD dwDockStyle);
  DWORD GetDockStyle() const { return m_dwDockStyle; }
  BOOL IsFloating() const;
  BOOL IsVisible() const;  // shown, or shown on the next idle pass
  CFrameWnd* GetDockingFrame() const;
  CDockBar* GetDockBar() const { return m_pDockBar; }
  // A show or hide applied on the next idle pass (ShowControlBar with its delay flag).
  void DelayShow(BOOL bShow);
  void SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom);
  RECT GetBorders() const { return RECT{m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder}; }

  // The bar's size docked (horizontal or vertical); bStretch fills the whole side.
  virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
  // The bar's size for a layout mode (LM_ bits); nLength is a length to fit (-1: its own).
  virtual CSize CalcDynamicLayout(int nLength, DWORD nMode);
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);
  // The area inside the bar's borders (and gripper).
  virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;
  // Whether a left click at that point (client coordinates) begins dragging the bar.
  virtual BOOL CanDragAt(CPoint point) const;
  // The bar drawn: its face, borders and gripper; derived bars draw their content after.
  virtual void DoPaint(CDC* pDC);

  // Told when SetBarStyle changes the style.
  virtual void OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle);

  // The player's drag: begun at a screen point (by the bar or by its floating frame's caption).
  void BeginDrag(POINT screenPoint);
  BOOL IsDragging() const { return m_pDockContext != nullptr; }

 protected:
  BOOL IsHorizontal() const;
  bool ShowsGripper() const;
  LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcPaint(WPARAM wParam, LPARAM lParam);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* pDC);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnCaptureChanged(CWnd* pWnd);
  void OnDestroy();
  void PostNcDestroy() override;

  DWORD m_dwStyle = 0;
  DWORD m_dwDockStyle = 0;
  CFrameWnd* m_pDockSite = nullptr;  // the frame whose sides it docks to
  CDockBar* m_pDockBar = nullptr;    // the dock bar holding it, floating ones included
  CDockContext* m_pDockContext = nullptr;  // the drag in progress
  int m_cxLeftBorder = 6;
  int m_cxRightBorder = 6;
  int m_cyTopBorder = 2;
  int m_cyBottomBorder = 2;
  enum : UINT { kDelayShow = 1, kDelayHide = 2 };
  UINT m_nStateFlags = 0;
  DWORD m_dwMRUFloatStyle = CBRS_ALIGN_TOP;  // the orientation it floated in last
  CPoint m_ptMRUFloatPos{-1, -1};

  friend class CFrameWnd;
  friend class CDockBar;
  friend class CDockContext;
  friend class CMiniDockFrameWnd;
  friend void EndDrag(CControlBar* pBar, bool commit);
  DECLARE_MESSAGE_MAP()
};

// A side of a frame (or the inside of a floating frame) holding bars in rows.
class CDockBar : public CControlBar {
  DECLARE_DYNAMIC(CDockBar)

 public:
  explicit CDockBar(BOOL bFloating = FALSE) : m_bFloating(bFloating) {}
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

  // Docks the bar (made its child): into the row and place the screen rectangle names, or at
  // the end of the last row.
  void DockControlBar(CControlBar* pBar, const RECT* lpRect = nullptr);
  // Takes the bar out (it keeps its window; the caller gives it a new parent).
  BOOL RemoveControlBar(CControlBar* pBar);
  int GetDockedCount() const;
  int GetDockedVisibleCount() const;
  // The bars in rows, in their order.
  std::vector<std::vector<CControlBar*>> GetRows() const;
  // The rectangle a bar would take docked here with its top-left near the screen point.
  CRect DockRectAt(CControlBar* pBar, POINT screenPoint) const;
  // Lays the rows out in the given width (height for a vertical bar) and moves the bars.
  CSize LayOut(int length, BOOL bMove);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
  BOOL CanDragAt(CPoint) const override { return FALSE; }
  void DoPaint(CDC* pDC) override;

  BOOL m_bFloating;

 protected:
  LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  void OnDestroy();
  void PostNcDestroy() override;  // the frame's dock bars are its own: they delete themselves

  struct Slot {
    CControlBar* bar;
    int pos;  // where along the row it wants to be
  };
  std::vector<std::vector<Slot>> m_rows;

  friend class CFrameWnd;
  DECLARE_MESSAGE_MAP()
};

// The small frame a floating bar lives in.
class CMiniDockFrameWnd : public CFrameWnd {
  DECLARE_DYNAMIC(CMiniDockFrameWnd)

 public:
  CMiniDockFrameWnd() : m_wndDockBar(TRUE) {}
  BOOL Create(CFrameWnd* pParent, DWORD dwBarStyle);
  CDockBar* GetDockBar() { return &m_wndDockBar; }
  // The frame's size follows its bar's.
  void RecalcLayout(BOOL bNotify = TRUE) override;

 protected:
  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnNcLButtonDown(UINT nHitTest, CPoint point);
  void OnClose();

  CDockBar m_wndDockBar;
  DECLARE_MESSAGE_MAP()
};
