// The pumps, the PreTranslateMessage chain and modal loops.
#include "platform/loop/Pump.h"

#include "platform/loop/App.h"
#include "platform/Internal.h"

namespace {

// Takes one message, if one waits, and dispatches it.
PumpResult TakeOne() {
  MSG msg;
  if (!PeekQueue(&msg, nullptr, 0, 0, PM_REMOVE)) return PumpResult::Empty;
  if (msg.message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(msg.wParam));
    return PumpResult::Quit;
  }
  if (!AfxPreTranslateMessage(&msg)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return PumpResult::Dispatched;
}

}  // namespace

// TakeOne opens no CLoopScope itself, so a pump holds exactly one and AfxGetLoopDepth rises by one
// per running pump, however many messages it takes.
PumpResult PumpOneMessage() {
  CLoopScope loop;
  return TakeOne();
}

BOOL PumpPending() {
  CLoopScope loop;
  for (;;) {
    const PumpResult r = TakeOne();
    if (r == PumpResult::Quit) return FALSE;
    if (r == PumpResult::Empty) return TRUE;
  }
}

BOOL PumpWait(DWORD ms) {
  CLoopScope loop;
  const std::uint64_t deadline = ClockNow() + ms;
  for (;;) {
    for (;;) {
      const PumpResult r = TakeOne();
      if (r == PumpResult::Quit) return FALSE;
      // Tested after each take, so a full queue can hold the pump past the deadline by one handler
      // at most. With ms = 0 no more than one message goes out before the answer TRUE.
      if (ClockNow() >= deadline) return TRUE;
      if (r == PumpResult::Empty) break;
    }
    WaitForWork(deadline);
  }
}

BOOL PumpWhile(const std::function<bool()>& keepGoing) {
  CLoopScope loop;
  while (keepGoing()) {
    const PumpResult r = TakeOne();
    if (r == PumpResult::Quit) return FALSE;
    // An empty queue asks keepGoing again before sleeping, since a condition that has just turned
    // false must not wait for another event. It can therefore run twice in one pass.
    if (r == PumpResult::Dispatched || !keepGoing()) continue;
    WaitForWork(kNoDeadline);  // when nothing can come it asks to quit, which ends the loop next time
  }
  return TRUE;
}

BOOL AfxPumpMessage() {
  CLoopScope loop;
  MSG msg;
  const BOOL r = GetMessage(&msg, nullptr, 0, 0);
  // GetMessage has three answers: -1 is an error and leaves no quit code in msg, so -1 itself is
  // posted as the code.
  if (r == FALSE || r == -1) {
    PostQuitMessage(r == FALSE ? static_cast<int>(msg.wParam) : -1);
    return FALSE;
  }
  if (!AfxPreTranslateMessage(&msg)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return TRUE;
}

BOOL AfxPreTranslateMessage(MSG* pMsg) {
  // With an application object the whole walk is left to it. Without one, a message that has no
  // window skips the loop below and answers FALSE.
  if (CWinApp* app = AfxGetApp()) return app->PreTranslateMessage(pMsg);
  for (HWND h = pMsg->hwnd; h != nullptr; h = GetParent(h))
    if (CWnd* pWnd = CWnd::FromHandle(h); pWnd != nullptr && pWnd->PreTranslateMessage(pMsg)) return TRUE;
  return FALSE;
}

void AfxPostQuitMessage(int nExitCode) { PostQuitMessage(nExitCode); }

int AfxGetLoopDepth() { return State().loopDepth; }

CLoopScope::CLoopScope() { ++State().loopDepth; }

CLoopScope::~CLoopScope() { --State().loopDepth; }

// ---------------------------------------------------------------------------------------
// Modal loops.

int CWnd::RunModalLoop(DWORD dwFlags) {
  CLoopScope loop;
  const HWND h = m_hWnd;
  m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
  bool idle = true;
  LONG idleCount = 0;
  while (ContinueModal()) {
    MSG msg;
    if (PeekQueue(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        m_nModalResult = -1;
        break;
      }
      if (!AfxPreTranslateMessage(&msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      if (!IsWindow(h)) break;  // the window went while its loop ran
      CWinApp* app = AfxGetApp();
      if (app == nullptr || app->IsIdleMessage(&msg)) {
        idle = true;
        idleCount = 0;
      }
      continue;
    }
    // Idle work goes on until the window answers 0 to WM_KICKIDLE. If it answers nonzero to counts
    // 0 and 1 and zero to count 2, it gets three kicks, with the queue looked at before each, and
    // then the loop waits.
    if (idle && !(dwFlags & MLF_NOIDLEMSG)) {
      if (!::SendMessage(h, WM_KICKIDLE, 0, idleCount++)) idle = false;
      continue;
    }
    WaitForWork(kNoDeadline);
  }
  m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
  return m_nModalResult;
}

// Only marks the end: RunModalLoop sees the cleared flag at its next test, once the running
// handler has returned, and answers this result.
void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  m_nFlags &= ~WF_CONTINUEMODAL;
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }
