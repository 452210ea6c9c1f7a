// The main frame's status bar.
#include "app/frame/Tarvas3Bar.h"

#include "app/frame/Tarvas3Doc.h"
#include "world/World.h"

// Creates the status bar's window, empties its panes and, on each timer message, refreshes the
// hover text that fits the document's display mode.
IMPLEMENT_DYNAMIC(CTarvas3Bar, CStatusBar)

BEGIN_MESSAGE_MAP(CTarvas3Bar, CStatusBar)
  ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CTarvas3Bar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  // CreateEx needs the control's window class, so it is registered first if it is missing.
  if (FindWindowClass(STATUSCLASSNAME) == nullptr) RegisterStatusBarClass();
  m_dwStyle = dwStyle & CBRS_ALL;
  // The CBRS bits lie in the low word, where the control would read them as its own styles, so
  // only the high word is passed on.
  const DWORD style = (dwStyle & 0xFFFF0000) | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER;
  return CreateEx(0, STATUSCLASSNAME, nullptr, style, 0, 0, 0, 0, pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

void CTarvas3Bar::ClearPanes() {
  for (int i = 0; i < 3; ++i) SetPaneText(i, "");
}

void CTarvas3Bar::OnTimer(UINT_PTR nIDEvent) {
  // Without a document, or in another display mode, no hover text is refreshed.
  if (const CTarvas3Doc* doc = g_World.DocumentField()) {
    if (doc->DisplayMode() == CTarvas3Doc::kDisplayStrategic)
      RefreshHover();
    else if (doc->DisplayMode() == CTarvas3Doc::kDisplayBattle)
      RefreshWarHover();
  }
  CStatusBar::OnTimer(nIDEvent);
}
