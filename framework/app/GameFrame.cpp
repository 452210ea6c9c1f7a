// The framework's main frame.
#include "framework/app/GameFrame.h"

#include <algorithm>

#include "framework/app/GameApp.h"
#include "framework/app/GameDoc.h"
#include "framework/views/GameView.h"

IMPLEMENT_DYNCREATE(CGameFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CGameFrame, CFrameWnd)
  ON_WM_QUERYNEWPALETTE()
  ON_WM_PALETTECHANGED()
  ON_WM_GETMINMAXINFO()
  ON_WM_ACTIVATEAPP()
END_MESSAGE_MAP()

BOOL CGameFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // The application's class name is used only once that class is registered; otherwise the class
  // already in cs stands.
  if (auto* app = dynamic_cast<CGameApp*>(AfxGetApp()))
    if (LPCSTR name = app->GetWindowClassName(); name != nullptr && FindWindowClass(name) != nullptr) cs.lpszClass = name;
  return CFrameWnd::PreCreateWindow(cs);
}

CGameDoc* CGameFrame::GetGameDoc() { return dynamic_cast<CGameDoc*>(GetActiveDocument()); }

BOOL CGameFrame::OnQueryNewPalette() {
  CGameDoc* doc = GetGameDoc();
  return doc != nullptr ? static_cast<BOOL>(doc->SendToWindows(WM_QUERYNEWPALETTE, 0, 0, CGameDoc::kAllWindows)) : FALSE;
}

void CGameFrame::OnPaletteChanged(CWnd* pFocusWnd) {
  // The handle travels as wParam so that SendToWindows can recognise a change made by one of its
  // own windows.
  if (CGameDoc* doc = GetGameDoc())
    doc->SendToWindows(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(pFocusWnd != nullptr ? pFocusWnd->m_hWnd : nullptr),
                       0, CGameDoc::kAllWindows);
}

void CGameFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  // The frame's own limits come first and remain when no game view can tell its full size.
  CFrameWnd::OnGetMinMaxInfo(lpMMI);
  auto* view = dynamic_cast<CGameView*>(GetActiveView());
  SIZE full;
  if (view == nullptr || !view->GetFullFrameSize(&full)) return;
  lpMMI->ptMaxTrackSize = POINT{full.cx, full.cy};
  // With a full-screen width of 1024, a frame 1008 or wider is placed at -1 when maximised; at
  // 1007 the position stays as it was.
  if (full.cx >= GetSystemMetrics(SM_CXFULLSCREEN) - 16) lpMMI->ptMaxPosition.x = -1;
  if (full.cy >= GetSystemMetrics(SM_CYFULLSCREEN) - 16) lpMMI->ptMaxPosition.y = -1;
}

void CGameFrame::OnActivateApp(BOOL bActive, DWORD dwThreadID) {
  CFrameWnd::OnActivateApp(bActive, dwThreadID);
  if (!bActive) return;
  if (auto* app = dynamic_cast<CGameApp*>(AfxGetApp())) {
    app->SetEUDCFont(app->GetEUDCFontName());
    OnQueryNewPalette();
  }
}

void CGameFrame::OnIdleUpdateCmdUI() {
  if ((m_nIdleFlags & GVIDLE_PLACEMENT) && IsZoomed()) {
    auto* view = dynamic_cast<CGameView*>(GetActiveView());
    if (view != nullptr && view->IsClientSmallerThanImage()) {
      // Maximised again with the limits as they are now, from where the frame stands.
      RECT now;
      GetWindowRect(&now);
      MINMAXINFO mmi{};
      // Filled with the screen size beforehand, because the handler may leave the limits
      // untouched.
      mmi.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
      mmi.ptMaxTrackSize = mmi.ptMaxSize;
      SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
      // The smaller limit counts: a screen 1280 wide and a track limit of 1000 give 1000.
      const LONG w = std::min(mmi.ptMaxSize.x, mmi.ptMaxTrackSize.x);
      const LONG h = std::min(mmi.ptMaxSize.y, mmi.ptMaxTrackSize.y);
      // Drawing is held back during the resize, then the whole frame is painted once.
      SetRedraw(FALSE);
      SetWindowPos(nullptr, now.left, now.top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
      SetRedraw(TRUE);
      Invalidate(TRUE);
    }
  }
  CFrameWnd::OnIdleUpdateCmdUI();
}
