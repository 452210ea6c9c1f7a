// The message pumps the game waits with. They nest to any depth; each offers a message to
// PreTranslateMessage (the window and its parents, then the main window) before translating
// and dispatching it. A pump that takes the quit request posts it again and answers FALSE (or
// PumpResult::Quit), so the loops outside see it too. Headless, a pump that only waits jumps
// the virtual clock to the next timer or to its own deadline.
#pragma once
#include <functional>

#include "platform/loop/Message.h"

enum class PumpResult { Dispatched, Empty, Quit };

// Dispatches one waiting message, if there is one.
PumpResult PumpOneMessage();
// Dispatches every message waiting now (timers that are due and painting included).
BOOL PumpPending();
// Dispatches messages while ms milliseconds pass.
BOOL PumpWait(DWORD ms);
// Dispatches messages, waiting when none is there, while keepGoing() is true.
BOOL PumpWhile(const std::function<bool()>& keepGoing);
// Waits for one message and dispatches it; FALSE when it was the quit request (posted again).
BOOL AfxPumpMessage();

// The platform's PreTranslateMessage chain for a message; TRUE when someone took it.
BOOL AfxPreTranslateMessage(MSG* pMsg);
void AfxPostQuitMessage(int nExitCode);
// The number of message loops running now (the application's Run counts as one).
int AfxGetLoopDepth();

// Counts a message loop while it lives. The platform's loops hold one; a loop written by hand
// over PeekMessage and DispatchMessage holds one too, so that the tick guard sees it.
class CLoopScope {
 public:
  CLoopScope();
  ~CLoopScope();
  CLoopScope(const CLoopScope&) = delete;
  CLoopScope& operator=(const CLoopScope&) = delete;
};
