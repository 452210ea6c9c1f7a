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
#pragma once
#include <string>

#include "platform/Wnd.h"

class CDocument;
class CView;
struct CCreateContext;

// The class library's window ids of a frame's children.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;  // 59648: the view, or a splitter's first pane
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
  // The frame of a resource id: its title (the string of the id up to "\n") and the frame made
  // with the context for its view. FALSE when the window cannot be made.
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

  // The layout: the view (the child of id AFX_IDW_PANE_FIRST) takes the client area.
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  // Layout, title and menu again on the next idle pass.
  void DelayRecalcLayout(BOOL bNotify = TRUE);
  void DelayUpdateFrameTitle() { m_nIdleFlags |= idleTitle; }
  void DelayUpdateFrameMenu() { m_nIdleFlags |= idleMenu; }

  // The active view, then the frame's own handlers, then the application.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void PostNcDestroy() override;  // deletes the frame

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

  HWND m_hWndViewActive = nullptr;
  UINT m_nIDHelp = 0;  // the resource id LoadFrame was given
  std::string m_strTitle;
  BOOL m_bInRecalcLayout = FALSE;

  DECLARE_MESSAGE_MAP()
};
