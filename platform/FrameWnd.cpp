// The frame window and its command routing.
#include "platform/FrameWnd.h"

#include "platform/App.h"
#include "platform/Document.h"

// Keeps track of one active view and lets it act for the frame: commands are offered to it first,
// and keyboard focus given to the frame is passed on to it. The view is held as a window handle
// and looked up on each use, so the frame keeps no pointer to it.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUIMessage)
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT* pRect,
                       CWnd* pParentWnd) {
  RECT r;
  if (pRect != nullptr)
    r = *pRect;
  else
    SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle & ~WS_CHILD, r.left, r.top, r.right - r.left,
                  r.bottom - r.top, pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, nullptr);
}

CWnd* CFrameWnd::GetActiveView() const { return CWnd::FromHandle(m_hWndViewActive); }

void CFrameWnd::SetActiveView(CWnd* pViewNew, BOOL bNotify) {
  CWnd* pViewOld = GetActiveView();
  if (pViewNew == pViewOld) return;
  // Cleared before the old view is told, so that a nested SetActiveView call from its
  // OnActivateView can be recognised below; that later choice wins over pViewNew.
  m_hWndViewActive = nullptr;
  // Views hear of it: the old one always, the new one when asked.
  if (auto* pOld = dynamic_cast<CView*>(pViewOld)) pOld->OnActivateView(FALSE, dynamic_cast<CView*>(pViewNew), pOld);
  if (m_hWndViewActive != nullptr) return;  // the old view chose another meanwhile
  m_hWndViewActive = pViewNew != nullptr ? pViewNew->m_hWnd : nullptr;
  if (auto* pNew = dynamic_cast<CView*>(pViewNew); pNew != nullptr && bNotify)
    pNew->OnActivateView(TRUE, pNew, dynamic_cast<CView*>(pViewOld));
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd* pView = GetActiveView(); pView != nullptr && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The frame must be allocated with new, and nothing may touch the object once its window has been
// destroyed.
void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::OnIdleUpdateCmdUI() {}

LRESULT CFrameWnd::OnIdleUpdateCmdUIMessage(WPARAM, LPARAM) {
  OnIdleUpdateCmdUI();
  return 0;
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
  if (CWnd* pView = GetActiveView())
    pView->SetFocus();
  else
    CWnd::OnSetFocus(pOldWnd);
}
