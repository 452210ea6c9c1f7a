// The frame window: a top-level window that routes commands to its active view, itself and
// the application, and deletes itself when destroyed.
//
// A document's frame is made by its template (DocTemplate.h): LoadFrame creates it with the
// resource id's title, and OnCreateClient makes its view from the CCreateContext (the child of
// id AFX_IDW_PANE_FIRST). InitialUpdateFrame gives the views their first update and shows it.
// Closing asks the document first (CanCloseFrame); the main window closes every document.
//
// Idle work: the frame remembers what it must redo (m_nIdleFlags: its layout, title, menu) and
// does it on the next WM_IDLEUPDATECMDUI, so many requests in one pass cost one layout.
//
// Its menus: before a pop-up of its menu bar shows, every item's update handler runs (found
// through the frame's command routing); an item without one is greyed when no command handler
// exists either (m_bAutoMenuEnable). The item the menu loop selects shows its status text
// ("status text\ntip" string of its command) in the message pane of the frame's status bar
// (id AFX_IDW_STATUS_BAR), and the pane gets its text back when the menu closes; toolbars with
// fly-by help do the same through WM_SETMESSAGESTRING and WM_POPMESSAGESTRING.
// Its keys go through its accelerator table (LoadAccelTable) first.
#pragma once
#include <string>
#include <vector>

#include "platform/window/Wnd.h"
#include "platform/menus/Accelerator.h"

class CDocument;
class CMenu;
class CView;
class CControlBar;
class CDockBar;
struct CCreateContext;

// The class library's window ids of a frame's furniture.
constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;
constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;     // 59392
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;  // 59393
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;  // 59648: the view, or a splitter's first pane
constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;
constexpr UINT AFX_IDW_HSCROLL_FIRST = 0xEA00;  // 59904
constexpr UINT AFX_IDW_VSCROLL_FIRST = 0xEA10;  // 59920
constexpr UINT AFX_IDW_SIZE_BOX = 0xEA20;       // 59936
// The class library's messages of a frame's furniture.
constexpr UINT WM_SETMESSAGESTRING = 0x0362;  // wParam a string id, or 0 and lParam the text
constexpr UINT WM_POPMESSAGESTRING = 0x0375;  // the message pane gets back what it showed

// LoadFrame's style: the document's title goes into the frame's.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)

 public:
  CFrameWnd() = default;
  // A null rectangle takes the screen's work area.
  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
              const RECT* pRect = nullptr, CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  using CWnd::Create;
  // The frame of a resource id: its title (the string of the id up to "\n"), the frame made
  // with the context for its view, the menu and the accelerator table of the id when the
  // resources hold them. FALSE when the window cannot be made.
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  UINT GetResourceId() const { return m_nIDHelp; }

  virtual CWnd* GetActiveView() const;  // null when none (or it was destroyed)
  // The old view (a CView) hears of it through OnActivateView, the new one when bNotify is set.
  virtual void SetActiveView(CWnd* pViewNew, BOOL bNotify = TRUE);
  // The active view's document; null without one.
  virtual CDocument* GetActiveDocument();
  // Makes the view of the context (id nID); null when it cannot be made.
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
  // The view of id AFX_IDW_PANE_FIRST becomes active; with bMakeVisible the views get their
  // first update (WM_INITIALUPDATE) and the frame shows.
  virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  // Shows the frame (-1: restored when minimised, else as it is) and brings it to the top.
  virtual void ActivateFrame(int nCmdShow = -1);

  // The title: the frame's own, with the document's after it under FWS_ADDTOTITLE.
  const std::string& GetTitle() const { return m_strTitle; }
  void SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle != nullptr ? lpszTitle : ""; }
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);

  // The layout: the bars take their sides of the client area (frame/FrameLayout.cpp) and the
  // view (the child of id AFX_IDW_PANE_FIRST) the rest.
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  // Layout, title and menu again on the next idle pass.
  void DelayRecalcLayout(BOOL bNotify = TRUE);
  BOOL IsLayoutPending() const { return (m_nIdleFlags & idleLayout) != 0; }
  void DelayUpdateFrameTitle() { m_nIdleFlags |= idleTitle; }
  void DelayUpdateFrameMenu() { m_nIdleFlags |= idleMenu; }

  // The active view, then the frame's own handlers, then the application.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;  // the accelerator table
  void PostNcDestroy() override;  // deletes the frame

  BOOL LoadAccelTable(UINT nIDResource);
  HACCEL GetDefaultAccelerator() const { return m_hAccelTable; }

  // The message pane: the status bar's (the first child with AFX_IDW_STATUS_BAR among the
  // frame's descendants); null when there is none.
  virtual CWnd* GetMessageBar();
  void SetMessageText(LPCSTR lpszText);
  void SetMessageText(UINT nID);
  // The status text of a command: its string up to "\n".
  virtual void GetMessageString(UINT nID, std::string& rMessage) const;

  // Bars (frame/ControlBar.h). EnableDocking makes the dock bars of the sides asked
  // (CBRS_ALIGN_ bits); a bar docks into a side (nDockBarID, or 0: the first its dock style and
  // the frame allow, top, bottom, left, right) at a screen rectangle, or floats with its
  // top-left at a screen point, horizontal or (CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT) vertical.
  void EnableDocking(DWORD dwDockStyle);
  void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, const RECT* lpRect = nullptr);
  void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, const RECT* lpRect = nullptr);
  void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = 0x2000 /* CBRS_ALIGN_TOP */);
  // Shows or hides the bar (and its floating frame); with bDelay on the next idle pass.
  void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
  CControlBar* GetControlBar(UINT nID) const;
  CDockBar* GetDockBar(UINT nDockBarID) const;
  const std::vector<CControlBar*>& GetControlBars() const { return m_listControlBars; }

  BOOL m_bAutoMenuEnable = TRUE;
  CRect m_rectBorder;  // kept free around the pane

  // What the idle pass redoes.
  enum IdleFlags : UINT { idleMenu = 0x01, idleTitle = 0x02, idleNotify = 0x04, idleLayout = 0x08 };
  UINT m_nIdleFlags = 0;

 protected:
  // The frame's own idle work, on every WM_IDLEUPDATECMDUI: what m_nIdleFlags asks for, the flags
  // cleared afterwards (a layout asked for meanwhile stays).
  virtual void OnIdleUpdateCmdUI();
  LRESULT OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM lParam);
  // Makes the view of the context; FALSE ends the frame's creation.
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void OnSize(UINT nType, int cx, int cy);
  void OnClose();
  void OnSetFocus(CWnd* pOldWnd);
  void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
  void OnDestroy();

  HWND m_hWndViewActive = nullptr;
  UINT m_nIDHelp = 0;  // the resource id LoadFrame was given
  HMENU m_hMenuDefault = nullptr;  // the menu LoadFrame created the window with
  std::string m_strTitle;
  BOOL m_bInRecalcLayout = FALSE;
  HACCEL m_hAccelTable = nullptr;

  DECLARE_MESSAGE_MAP()

 private:
  void ShowFlyBy(const std::string& text);
  void EndFlyBy();

  bool m_bFlyBy = false;        // the message pane shows a status text
  std::string m_strFlyBySaved;  // what it showed before
  std::vector<CControlBar*> m_listControlBars;
  CDockBar* m_pDockBars[4] = {};  // top, bottom, left, right

  friend class CControlBar;
};
