// The framework's main frame: the application's window class, maximising limited to what shows
// the view's whole picture, and the palette messages passed to the document's windows.
#pragma once
#include "platform/window/FrameWnd.h"

class CGameDoc;

class CGameFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CGameFrame)

 public:
  CGameFrame() = default;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  CGameDoc* GetGameDoc();  // the active document when it is a CGameDoc

 protected:
  // Besides the frame's own: a maximised frame whose game view shows less than its picture is
  // maximised again from where it stands (GVIDLE_PLACEMENT).
  void OnIdleUpdateCmdUI() override;
  BOOL OnQueryNewPalette();
  void OnPaletteChanged(CWnd* pFocusWnd);
  void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  void OnActivateApp(BOOL bActive, DWORD dwThreadID);

  DECLARE_MESSAGE_MAP()
};
