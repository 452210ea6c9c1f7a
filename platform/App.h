// The application object and its message loop.
//
// Run takes messages until the quit request; while none waits it calls OnIdle with a count
// that grows by one per pass and starts again at 0 after each message IsIdleMessage accepts.
// The base OnIdle runs the command-update handlers (WM_IDLEUPDATECMDUI to the main window and
// all its descendants) on pass 0 and asks for no more idle time after pass 1; an application
// that answers TRUE always is called again and again while the queue is empty.
//
// The game's idle tick must not run inside itself nor from a nested loop: it holds a
// CTickGuard, which is entered only when no tick runs and at most one message loop (Run) runs.
#pragma once
#include "platform/Pump.h"
#include "platform/Wnd.h"

class CWinApp : public CCmdTarget {
 public:
  CWnd* m_pMainWnd = nullptr;
  MSG m_msgCur;

  CWinApp();  // becomes the application object (there is one at a time)
  ~CWinApp() override;

  virtual BOOL InitInstance();
  virtual int ExitInstance();  // answers the exit code
  virtual int Run();
  virtual BOOL OnIdle(LONG lCount);
  virtual BOOL IsIdleMessage(MSG* pMsg);
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual BOOL PumpMessage();  // one message of Run; FALSE for the quit request

 private:
  POINT m_ptLastMouse{-1, -1};
  UINT m_nLastMouseMsg = 0;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// InitInstance, then Run (or ExitInstance when the start failed); answers the exit code.
int AfxWinMain();

class CTickGuard {
 public:
  CTickGuard();
  ~CTickGuard();
  CTickGuard(const CTickGuard&) = delete;
  CTickGuard& operator=(const CTickGuard&) = delete;
  explicit operator bool() const { return m_bEntered; }
  static BOOL InTick();

 private:
  bool m_bEntered = false;
};
