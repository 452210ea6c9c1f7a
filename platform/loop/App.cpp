// The application object, its message loop and the tick guard.
#include "platform/loop/App.h"

#include "platform/window/DocTemplate.h"
#include "platform/Internal.h"

namespace {
// Runs the program around one application object, which registers itself here when constructed.
// AfxWinMain initialises it and enters Run, which alternates between idle passes while the queue
// is empty and pumping messages while there are some. Each message is offered to the windows from
// its target upwards before it is translated and dispatched. The two flags carry state between
// calls: one lets an idle pass ask for a rest, the other keeps the tick from being entered twice.
CWinApp* g_app = nullptr;
bool g_inTick = false;
bool g_idleRest = false;  // the idle pass running now found nothing to do
}  // namespace

CWinApp* AfxGetApp() { return g_app; }

void AfxIdleRest() { g_idleRest = true; }

CWnd* AfxGetMainWnd() { return g_app != nullptr ? g_app->m_pMainWnd : nullptr; }

CWinApp::CWinApp() { g_app = this; }

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinApp::~CWinApp() {
  for (CDocTemplate* t : m_templates) delete t;
  m_templates.clear();
  if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

// After the quit message this is the exit code that was posted with it; PumpMessage puts -1 there
// when GetMessage fails.
int CWinApp::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

int CWinApp::Run() {
  CLoopScope loop;
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  for (;;) {
    while (bIdle && !::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
      // Cleared before each pass, so that a rest asked for in an earlier pass does not slow this
      // one.
      g_idleRest = false;
      if (!OnIdle(lIdleCount++))
        bIdle = FALSE;
      else if (g_idleRest)
        WaitForWork(ClockNow() + kIdleRestMs);
    }
    // Pumps at least once: when idling has ended with an empty queue, GetMessage blocks here until
    // something arrives.
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL CWinApp::PumpMessage() {
  const BOOL r = ::GetMessage(&m_msgCur, nullptr, 0, 0);
  if (r == FALSE || r == -1) {
    if (r == -1) m_msgCur.wParam = static_cast<WPARAM>(-1);
    return FALSE;
  }
  if (!PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessage(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinApp::OnIdle(LONG lCount) {
  if (lCount <= 0) {
    CWnd* pMain = m_pMainWnd;
    if (pMain != nullptr && pMain->m_hWnd != nullptr && pMain->IsWindowVisible()) {
      // The handle is kept because a handler may destroy the window object; it is looked up again
      // before the descendants are updated.
      const HWND hMain = pMain->m_hWnd;
      pMain->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
      if (CWnd* main = CWnd::FromHandle(hMain)) main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
      // Windows the main window owns (floating bars) update too.
      std::vector<HWND> owned;
      // Handles are collected first, as the handlers called below may change the desktop's list of
      // children.
      if (WndNode* desktop = State().desktop)
        for (WndNode* t : desktop->children)
          if (t->owner == hMain && NodeVisible(t)) owned.push_back(t->hwnd);
      for (HWND h : owned) {
        ::SendMessage(h, WM_IDLEUPDATECMDUI, TRUE, 0);
        if (CWnd* w = CWnd::FromHandle(h)) w->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
      }
    }
  }
  return lCount < 1;
}

BOOL CWinApp::IsIdleMessage(MSG* pMsg) {
  if (pMsg->message == WM_MOUSEMOVE) {
    // A repeated move at the same position does not restart the idle count.
    if (pMsg->pt.x == m_ptLastMouse.x && pMsg->pt.y == m_ptLastMouse.y && m_nLastMouseMsg == pMsg->message) return FALSE;
    m_ptLastMouse = pMsg->pt;
    m_nLastMouseMsg = pMsg->message;
    return TRUE;
  }
  return pMsg->message != WM_PAINT;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->hwnd == nullptr) return FALSE;  // a thread message
  CWnd* pMain = AfxGetMainWnd();
  const HWND hStop = pMain != nullptr ? pMain->m_hWnd : nullptr;
  for (HWND h = pMsg->hwnd; h != nullptr; h = ::GetParent(h)) {
    CWnd* pWnd = CWnd::FromHandle(h);
    if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg)) return TRUE;
    // The climb ends at the main window, which has had its look by then.
    if (h == hStop) return FALSE;
  }
  // A window outside the main window's tree: the main window still gets its look.
  pMain = AfxGetMainWnd();
  // Fetched anew because the handlers above may have replaced or closed the main window.
  return pMain != nullptr && pMain->m_hWnd != nullptr ? pMain->PreTranslateMessage(pMsg) : FALSE;
}

int AfxWinMain() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return -1;
  if (!app->InitInstance()) {
    if (app->m_pMainWnd != nullptr) app->m_pMainWnd->DestroyWindow();
    return app->ExitInstance();
  }
  return app->Run();
}

CTickGuard::CTickGuard() {
  if (!g_inTick && AfxGetLoopDepth() <= 1) {
    g_inTick = true;
    m_bEntered = true;
  }
}

CTickGuard::~CTickGuard() {
  // A guard that was refused must leave the flag alone, since the outer tick is still running.
  if (m_bEntered) g_inTick = false;
}

BOOL CTickGuard::InTick() { return g_inTick; }
