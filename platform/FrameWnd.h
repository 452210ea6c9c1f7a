// The frame window: a top-level window that routes commands to its active view, itself and
// the application, and deletes itself when destroyed.
#pragma once
#include "platform/Wnd.h"

class CFrameWnd : public CWnd {
 public:
  CFrameWnd() = default;
  // A null rectangle takes the screen's work area.
  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
              const RECT* pRect = nullptr, CWnd* pParentWnd = nullptr);
  using CWnd::Create;

  virtual CWnd* GetActiveView() const;  // null when none (or it was destroyed)
  // The old view (a CView) hears of it through OnActivateView, the new one when bNotify is set.
  virtual void SetActiveView(CWnd* pViewNew, BOOL bNotify = TRUE);

  // The active view, then the frame's own handlers, then the application.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void PostNcDestroy() override;  // deletes the frame

 protected:
  // The frame's own idle work, on every WM_IDLEUPDATECMDUI; nothing in the base.
  virtual void OnIdleUpdateCmdUI();
  LRESULT OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM lParam);
  void OnSetFocus(CWnd* pOldWnd);

  HWND m_hWndViewActive = nullptr;

  DECLARE_MESSAGE_MAP()
};
