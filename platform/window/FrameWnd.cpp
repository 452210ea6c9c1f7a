// The frame window: creation for a document, its view, layout, idle work, closing, command
// routing, its menus' update handlers and status texts.
#include "platform/window/FrameWnd.h"

#include "platform/loop/App.h"
#include "platform/window/DocTemplate.h"
#include "platform/window/Document.h"
#include "platform/window/Resource.h"
#include "platform/menus/Menu.h"

// Carries a frame window from creation to closing. LoadFrame and Create hand the CCreateContext to
// OnCreate, which makes the view, and InitialUpdateFrame then updates, shows and activates it. The
// active view, kept as a window handle, is asked first for commands, receives the focus and names
// the document used for the title and for closing. Title and layout work is marked in m_nIdleFlags
// and done in OnIdleUpdateCmdUI. The frame deletes itself when its window ends, so methods that
// call out keep the handle in a local and test it before touching members again.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUIMessage)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_CLOSE()
  ON_WM_SETFOCUS()
  ON_WM_INITMENUPOPUP()
  ON_WM_MENUSELECT()
  ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
  ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT* pRect,
                       CWnd* pParentWnd, CCreateContext* pContext) {
  RECT r;
  if (pRect != nullptr)
    r = *pRect;
  else
    SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
  // A title already set, as LoadFrame does from the resource string, is not replaced by the window
  // name.
  if (lpszWindowName != nullptr && m_strTitle.empty()) m_strTitle = lpszWindowName;
  // WS_CHILD is removed because a child window would take the menu argument as its control id. The
  // rectangle becomes a position and size: left 100, right 740 gives a width of 640.
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle & ~WS_CHILD, r.left, r.top, r.right - r.left,
                  r.bottom - r.top, pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, m_hMenuDefault, pContext);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  std::string title;
  if (LoadDocTemplateString(nIDResource, 0, title)) m_strTitle = title;
  // A copy, so the pointer given to Create stays valid even if the title changes or the frame is
  // deleted during creation.
  const std::string name = m_strTitle;
  // The menu of the id is the window's from its creation on (OnCreate may put another).
  const HMENU menu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
  m_hMenuDefault = menu;
  // A failed creation may already have deleted this frame, so the failure path uses locals only.
  if (!Create(nullptr, name.c_str(), dwDefaultStyle, nullptr, pParentWnd, pContext)) {
    // A window that was made took its menu with it; one never made leaves it here.
    if (::IsMenu(menu)) ::DestroyMenu(menu);
    return FALSE;
  }
  // An accelerator table loaded during creation is kept.
  if (m_hAccelTable == nullptr) LoadAccelTable(nIDResource);
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  auto* context = lpCreateStruct != nullptr ? static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams) : nullptr;
  // Returning -1 makes the window's creation fail, so a frame whose view cannot be made does not
  // come into being.
  if (context != nullptr && !OnCreateClient(lpCreateStruct, context)) return -1;
  m_nIdleFlags |= idleTitle | idleLayout;
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  // Having no view class is a success: the frame simply starts without a view.
  if (pContext == nullptr || pContext->m_pNewViewClass == nullptr) return TRUE;
  return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  if (pContext == nullptr || pContext->m_pNewViewClass == nullptr) return nullptr;
  CObject* object = pContext->m_pNewViewClass->CreateObject();
  auto* view = dynamic_cast<CWnd*>(object);
  // Either CreateObject gave nothing, for which the delete does nothing, or the object is not a
  // window.
  if (view == nullptr) {
    delete object;
    return nullptr;
  }
  RECT client{0, 0, 0, 0};
  if (m_hWnd != nullptr) GetClientRect(&client);
  // A view whose window fails is deleted by the window's end (views delete themselves), so it
  // is not touched again; another window object is deleted here.
  const bool deletesItself = dynamic_cast<CView*>(view) != nullptr;
  // The context travels on to the view, whose OnCreate joins the document named there. The kind of
  // object is determined beforehand because a failed Create may leave nothing to examine.
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, nID, pContext)) {
    if (!deletesItself) delete view;
    return nullptr;
  }
  return view;
}

CWnd* CFrameWnd::GetActiveView() const { return CWnd::FromHandle(m_hWndViewActive); }

void CFrameWnd::SetActiveView(CWnd* pViewNew, BOOL bNotify) {
  CWnd* pViewOld = GetActiveView();
  if (pViewNew == pViewOld) return;
  // Cleared before the old view is told, so that a view it activates from its handler can be
  // recognised below and is not overwritten.
  m_hWndViewActive = nullptr;
  // Views hear of it: the old one always, the new one when asked.
  if (auto* pOld = dynamic_cast<CView*>(pViewOld)) pOld->OnActivateView(FALSE, dynamic_cast<CView*>(pViewNew), pOld);
  if (m_hWndViewActive != nullptr) return;  // the old view chose another meanwhile
  // Set before the new view is told, so GetActiveView already answers with it inside
  // OnActivateView.
  m_hWndViewActive = pViewNew != nullptr ? pViewNew->m_hWnd : nullptr;
  if (auto* pNew = dynamic_cast<CView*>(pViewNew); pNew != nullptr && bNotify)
    pNew->OnActivateView(TRUE, pNew, dynamic_cast<CView*>(pViewOld));
}

CDocument* CFrameWnd::GetActiveDocument() {
  auto* view = dynamic_cast<CView*>(GetActiveView());
  return view != nullptr ? view->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible) {
  // The first pane becomes active without notice; its OnActivateView follows below, once the frame
  // is shown and can take the focus.
  if (GetActiveView() == nullptr)
    if (auto* view = dynamic_cast<CView*>(GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)))) SetActiveView(view, FALSE);
  const HWND self = m_hWnd;
  if (bMakeVisible) {
    // Sent before the frame is shown, so views have had their first update by then. A handler may
    // destroy the frame, hence the tests of the saved handle.
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    if (!::IsWindow(self)) return;
    CWinApp* app = AfxGetApp();
    // Only the main window follows the program's start-up show command; -1 lets ActivateFrame
    // choose.
    ActivateFrame(app != nullptr && app->m_pMainWnd == this ? app->m_nCmdShow : -1);
    if (!::IsWindow(self)) return;
    if (auto* view = dynamic_cast<CView*>(GetActiveView())) view->OnActivateView(TRUE, view, view);
  }
  if (::IsWindow(self)) OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
  // For -1, a hidden frame is shown normally, a minimized one restored, and one already visible
  // just shown.
  if (nCmdShow == -1) nCmdShow = !IsWindowVisible() ? SW_SHOWNORMAL : IsIconic() ? SW_RESTORE : SW_SHOW;
  ShowWindow(nCmdShow);
  if (m_hWnd != nullptr) BringWindowToTop();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  if (m_hWnd == nullptr) return;
  std::string text = m_strTitle;
  CDocument* doc = GetActiveDocument();
  // With the frame title "Editor" and the document title "Map1" the caption becomes "Map1 -
  // Editor"; without FWS_ADDTOTITLE or a document title it stays "Editor".
  if (bAddToTitle && (GetStyle() & FWS_ADDTOTITLE) && doc != nullptr && !doc->GetTitle().empty())
    text = text.empty() ? doc->GetTitle() : doc->GetTitle() + " - " + text;
  // Comparing first spares the caption a needless change when an update finds the same text.
  if (GetWindowText() != text) SetWindowText(text.c_str());
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The order is active view, frame, application; the first that returns TRUE ends the search, so
  // a view can override a command of the frame.
  if (CWnd* pView = GetActiveView(); pView != nullptr && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  // Accelerator commands go to the frame's window even while a view has the focus. FALSE lets the
  // message continue on its normal way.
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable != nullptr)
    return ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg);
  return FALSE;
}

// Frames must therefore be made with new, and pointers to one are dead once its window has ended.
void CFrameWnd::PostNcDestroy() { delete this; }

BOOL CFrameWnd::LoadAccelTable(UINT nIDResource) {
  m_hAccelTable = ::LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
  return m_hAccelTable != nullptr;
}

void CFrameWnd::OnIdleUpdateCmdUI() {
  // Read once: a layout first requested during this pass is not done now but kept for the next.
  const UINT flags = m_nIdleFlags;
  const HWND self = m_hWnd;
  if (flags & idleTitle) OnUpdateFrameTitle(TRUE);
  if (!::IsWindow(self)) return;
  if (flags & idleLayout) {
    RecalcLayout((flags & idleNotify) != 0);
    if (!::IsWindow(self)) return;
    UpdateWindow();
  }
  // A layout asked for meanwhile (RecalcLayout clears its own) waits for the next pass.
  const UINT pending = m_nIdleFlags & (idleLayout | idleNotify);
  // The title bit is dropped, and idleNotify survives only together with idleLayout.
  m_nIdleFlags = (pending & idleLayout) != 0 ? pending : 0u;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUIMessage(WPARAM, LPARAM) {
  OnIdleUpdateCmdUI();
  return 0;
}

void CFrameWnd::OnClose() {
  const HWND self = m_hWnd;
  CDocument* doc = GetActiveDocument();
  // A refusal, such as SaveModified returning FALSE, must come before anything is closed.
  if (doc != nullptr && !doc->CanCloseFrame(this)) return;
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_pMainWnd == this) {
    // The main window closes every document, whose frames go with them.
    app->CloseAllDocuments(FALSE);
    // The frame object went with its window, so no member may be used from here.
    if (!::IsWindow(self)) return;
  } else if (doc != nullptr && doc->m_bAutoDelete) {
    // The last frame of a document closes the document.
    BOOL other = FALSE;
    for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;) {
      CView* view = doc->GetNextView(pos);
      // A view without a parent frame also counts as shown elsewhere and keeps the document open.
      if (view->GetParentFrame() != this) other = TRUE;
    }
    if (!other) {
      doc->OnCloseDocument();
      if (!::IsWindow(self)) return;
    }
  }
  // Reached when closing documents did not already take this window: there was no document,
  // another frame still shows it, or it does not delete itself.
  DestroyWindow();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
  // Passes the focus on, so that keys reach the active view instead of the frame.
  if (CWnd* pView = GetActiveView())
    pView->SetFocus();
  else
    CWnd::OnSetFocus(pOldWnd);
}

// ---------------------------------------------------------------------------------------
// Menus.

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
  if (bSysMenu || pPopupMenu == nullptr) return;
  CMenuCmdUI state;
  state.m_pMenu = pPopupMenu;
  const HMENU h = pPopupMenu->m_hMenu;
  for (int i = 0; i < ::GetMenuItemCount(h); ++i) {
    const UINT id = ::GetMenuItemID(h, i);
    if (id == 0) continue;  // a separator
    state.m_nIndex = static_cast<UINT>(i);
    // Taken before the handler runs. If the handler for item 2 puts three items in its place, the
    // count grows by 2, i becomes 4 and the loop goes on at 5, behind the new items.
    const int countBefore = ::GetMenuItemCount(h);
    if (id == static_cast<UINT>(-1)) {
      // A pop-up: the handler of its first item decides whether it is enabled; never greyed alone.
      CMenu* sub = pPopupMenu->GetSubMenu(i);
      const UINT first = sub != nullptr ? sub->GetMenuItemID(0) : 0;
      // A pop-up that is empty or starts with a separator or another pop-up has no command to ask
      // about and stays as it is.
      if (first == 0 || first == static_cast<UINT>(-1)) continue;
      state.m_nID = first;
      state.m_pSubMenu = sub;
      state.DoUpdate(this, FALSE);
    } else {
      state.m_nID = id;
      state.m_pSubMenu = nullptr;
      // The second argument is TRUE only with m_bAutoMenuEnable set and an id below 0xF000;
      // ID_FILE_OPEN, 0xE101, qualifies.
      state.DoUpdate(this, m_bAutoMenuEnable && id < 0xF000);
    }
    // A handler may destroy the menu; the local handle allows the test without using pPopupMenu.
    if (!::IsMenu(h)) return;
    // A handler that added or removed items moves the walk with them.
    i += ::GetMenuItemCount(h) - countBefore;
  }
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU) {
  // Windows sends these flags when the menu closes, so the text from before the menu returns.
  if (nFlags == 0xFFFF) {
    EndFlyBy();
    return;
  }
  std::string text;
  // Pop-ups, separators and the system menu show an empty text, which clears the prompt of the
  // item selected before.
  if (!(nFlags & (MF_POPUP | MF_SEPARATOR | MF_SYSMENU))) GetMessageString(nItemID, text);
  ShowFlyBy(text);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  std::string text;
  // A nonzero id wins over the text pointer; with both zero the bar is emptied.
  if (wParam != 0)
    GetMessageString(static_cast<UINT>(wParam), text);
  else if (lParam != 0)
    text = reinterpret_cast<LPCSTR>(lParam);
  ShowFlyBy(text);
  return 0;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM, LPARAM) {
  EndFlyBy();
  return 0;
}

void CFrameWnd::ShowFlyBy(const std::string& text) {
  CWnd* bar = GetMessageBar();
  if (bar == nullptr) return;
  // Only the first text of a run saves the bar: after "Ready", "Open" and "Save" the saved text is
  // still "Ready".
  if (!m_bFlyBy) {
    m_strFlyBySaved = bar->GetWindowText();
    m_bFlyBy = true;
  }
  bar->SetWindowText(text.c_str());
}

void CFrameWnd::EndFlyBy() {
  // Without a text showing, a pop message must not overwrite the bar with an old saved string.
  if (!m_bFlyBy) return;
  m_bFlyBy = false;
  if (CWnd* bar = GetMessageBar()) bar->SetWindowText(m_strFlyBySaved.c_str());
}

// Searches the window tree anew on each call, so no pointer to a destroyed bar is kept. The
// frame's direct children are all tested before deeper windows.
CWnd* CFrameWnd::GetMessageBar() {
  std::vector<HWND> stack{m_hWnd};
  while (!stack.empty()) {
    const HWND h = stack.back();
    stack.pop_back();
    for (HWND c = ::GetWindow(h, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
      if (static_cast<UINT>(::GetDlgCtrlID(c)) == AFX_IDW_STATUS_BAR) return CWnd::FromHandle(c);
      stack.push_back(c);
    }
  }
  return nullptr;
}

void CFrameWnd::SetMessageText(LPCSTR lpszText) {
  if (CWnd* bar = GetMessageBar()) bar->SetWindowText(lpszText != nullptr ? lpszText : "");
}

void CFrameWnd::SetMessageText(UINT nID) {
  std::string text;
  GetMessageString(nID, text);
  SetMessageText(text.c_str());
}

void CFrameWnd::GetMessageString(UINT nID, std::string& rMessage) const {
  rMessage.clear();
  // Takes the part before the first newline: "Open a file\nOpen" gives "Open a file". An unknown
  // id leaves the message empty.
  if (const char* text = FindStringResource(nID)) AfxExtractSubString(rMessage, text, 0);
}
