// The message queue: posted messages, the quit request, input, painting and timers.
#include "platform/loop/Message.h"

#include <algorithm>
#include <cstdio>

#include "platform/loop/App.h"
#include "platform/loop/Clock.h"
#include "platform/Internal.h"
#include "platform/controls/ToolTip.h"

namespace {

// Both bounds zero means no filter; otherwise both ends count. With 0x0100 to 0x0108, WM_KEYDOWN
// (0x0100) passes and WM_PAINT (0x000F) does not.
bool InRange(UINT message, UINT filterMin, UINT filterMax) {
  return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

bool ForWindow(HWND filter, HWND hWnd) { return filter == nullptr || hWnd == filter || IsChild(filter, hWnd); }

MSG MakeMsg(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg;
  msg.hwnd = hWnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = GetTickCount();
  msg.pt = State().cursor;
  return msg;
}

bool TimerIsDue(const TimerEntry& t, std::uint64_t now) { return t.due <= now; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Taking messages.

void PollBackend() {
  PlatformState& s = State();
  // The flag turns away a nested call, so Poll is not entered again while it is still running.
  if (!PlatformReady() || s.inBackendPoll) return;
  s.inBackendPoll = true;
  s.backend->Poll();
  s.inBackendPoll = false;
}

// Tries the sources in a fixed order and stops at the first match. Without PM_REMOVE the posted
// message, the quit request or the timer's due time stays as it was, so the next call can find it
// again.
bool PeekQueue(MSG* pMsg, HWND hWnd, UINT filterMin, UINT filterMax, UINT flags) {
  if (!PlatformReady() || pMsg == nullptr) return false;
  PollBackend();
  PlatformState& s = State();
  const bool remove = (flags & PM_REMOVE) != 0;

  for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
    if (!InRange(it->message, filterMin, filterMax)) continue;
    // A message without a window passes only when the caller gave no window filter.
    if (it->hwnd == nullptr ? hWnd != nullptr : !ForWindow(hWnd, it->hwnd)) continue;
    *pMsg = *it;
    if (remove) {
      // The message was copied out first because erase invalidates the iterator; the loop is left
      // right after for the same reason.
      s.posted.erase(it);
      s.lastMessageTime = pMsg->time;
      s.lastMessagePos = pMsg->pt;
    }
    return true;
  }

  // A caller filtering by window does not see the quit request. Posted messages that the filter
  // refuses do not hold it back.
  if (s.quit && hWnd == nullptr && InRange(WM_QUIT, filterMin, filterMax)) {
    *pMsg = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0);
    if (remove) s.quit = false;
    return true;
  }

  if (TakeInput(pMsg, hWnd, filterMin, filterMax, remove)) return true;

  // Nothing is marked as done here, even with PM_REMOVE: the message is made anew as long as
  // FindWindowToPaint returns a window.
  if (InRange(WM_PAINT, filterMin, filterMax))
    if (WndNode* n = FindWindowToPaint(hWnd)) {
      *pMsg = MakeMsg(n->hwnd, WM_PAINT, 0, 0);
      return true;
    }

  if (InRange(WM_TIMER, filterMin, filterMax)) {
    const std::uint64_t now = ClockNow();
    TimerEntry* best = nullptr;
    for (TimerEntry& t : s.timers) {
      if (!TimerIsDue(t, now)) continue;
      if (t.hwnd == nullptr ? hWnd != nullptr : !ForWindow(hWnd, t.hwnd)) continue;
      // The timer overdue longest wins; on a tie the earlier one in the list is kept.
      if (best == nullptr || t.due < best->due) best = &t;
    }
    if (best != nullptr) {
      *pMsg = MakeMsg(best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc));
      if (remove) {
        // Counts from now, not from the old due time, so missed periods collapse into one message:
        // interval 10, due at 100, taken at 135 gives 145 next.
        best->due = now + best->interval;
        s.lastMessageTime = pMsg->time;
        s.lastMessagePos = pMsg->pt;
      }
      return true;
    }
  }
  return false;
}

// Applies no window or message filter, so it can be true when a filtered PeekQueue finds nothing.
bool QueueHasWork() {
  PlatformState& s = State();
  if (!s.posted.empty() || s.quit || !s.input.empty() || FindWindowToPaint(nullptr) != nullptr) return true;
  const std::uint64_t now = ClockNow();
  return std::any_of(s.timers.begin(), s.timers.end(), [now](const TimerEntry& t) { return TimerIsDue(t, now); });
}

std::uint64_t NextTimerDue() {
  std::uint64_t next = kNoDeadline;
  for (const TimerEntry& t : State().timers) next = std::min(next, t.due);
  return next;
}

// Looks only at the front action, so the list must be kept ordered by due time.
bool RunDueAction() {
  PlatformState& s = State();
  if (s.actions.empty() || s.actions.front().due > ClockNow()) return false;
  // The action is moved out and its entry erased before it runs, so it may itself change the list.
  std::function<void()> action = std::move(s.actions.front().action);
  s.actions.erase(s.actions.begin());
  if (action) action();
  return true;
}

// True means the caller should look at the queue again, not that a message is surely there: an
// action may have run or the time may just have passed.
bool WaitForWork(std::uint64_t deadline) {
  if (!PlatformReady()) return false;
  PlatformState& s = State();
  PollBackend();
  if (QueueHasWork()) return true;
  if (!s.backend->IsHeadless()) {
    s.backend->Wait(std::min(NextTimerDue(), deadline));
    return true;
  }
  if (RunDueAction()) return true;
  // The nearest of timer, deadline and action decides: 500, 300 and 200 wait until 200.
  std::uint64_t next = std::min(NextTimerDue(), deadline);
  if (!s.actions.empty()) next = std::min(next, s.actions.front().due);
  // Reached only with no timer, no action and no deadline. The quit request set here lets a loop
  // without filters end with exit code -1.
  if (next == kNoDeadline) {
    std::fputs("headless: the program waits for input that cannot come; it is asked to quit\n", stderr);
    PostQuitMessage(-1);
    return false;
  }
  s.backend->Wait(next);
  return true;
}

void ResetQueue() {
  PlatformState& s = State();
  s.posted.clear();
  s.input.clear();
  s.timers.clear();
  s.actions.clear();
  s.quit = false;
  s.quitCode = 0;
}

// ---------------------------------------------------------------------------------------
// The Windows functions.

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WndNode* n = NodeOf(hWnd);
  return n != nullptr ? SendToNode(n, message, wParam, lParam) : 0;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!PlatformReady() || (hWnd != nullptr && NodeOf(hWnd) == nullptr)) return FALSE;
  // Time and cursor position are those of posting, not of taking.
  State().posted.push_back(MakeMsg(hWnd, message, wParam, lParam));
  return TRUE;
}

BOOL PeekMessage(MSG* pMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  if (PeekQueue(pMsg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg)) return TRUE;
  // Headless, a poll that finds nothing lets 1 ms pass, unless a scheduled action was due.
  if (PlatformReady() && ClockIsVirtual() && !RunDueAction()) ClockAdvanceTo(ClockNow() + 1);
  return FALSE;
}

BOOL GetMessage(MSG* pMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (!PlatformReady() || pMsg == nullptr) return -1;
  for (;;) {
    if (PeekQueue(pMsg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE)) return pMsg->message != WM_QUIT;
    // After a failed wait, a caller whose filter admits WM_QUIT goes round again to take it; any
    // other gets -1, since the request could never pass its filter.
    if (!WaitForWork(kNoDeadline) && (hWnd != nullptr || !InRange(WM_QUIT, wMsgFilterMin, wMsgFilterMax))) return -1;
  }
}

LRESULT DispatchMessage(const MSG* pMsg) {
  if (pMsg == nullptr) return 0;
  // PeekQueue put the timer's callback in lParam. The timer is looked up again, so one killed or
  // given another callback since then calls nothing.
  if (pMsg->message == WM_TIMER && pMsg->lParam != 0) {
    for (const TimerEntry& t : State().timers)
      if (t.hwnd == pMsg->hwnd && t.id == pMsg->wParam && reinterpret_cast<LPARAM>(t.proc) == pMsg->lParam) {
        // The callback may set or kill timers, which can invalidate t, so it is copied first and
        // the loop ends after the call.
        const TIMERPROC proc = t.proc;
        proc(pMsg->hwnd, WM_TIMER, pMsg->wParam, GetTickCount());
        break;
      }
    return 0;
  }
  WndNode* n = NodeOf(pMsg->hwnd);
  if (n == nullptr) return 0;
  if ((pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST) ||
      (pMsg->message >= WM_NCMOUSEMOVE && pMsg->message <= WM_NCRBUTTONDBLCLK)) {
    RelayToSubclassTips(*pMsg);  // tool tips watching their tools
    // Relaying may have destroyed the window, so the node is looked up afresh before use.
    if ((n = NodeOf(pMsg->hwnd)) == nullptr) return 0;
  }
  if (pMsg->message == WM_PAINT) {
    PaintWindow(n);
    return 0;
  }
  return SendToNode(n, pMsg->message, pMsg->wParam, pMsg->lParam);
}

// The character goes to the back of the posted messages; the key message itself is left for the
// caller to dispatch.
BOOL TranslateMessage(const MSG* pMsg) {
  if (pMsg == nullptr) return FALSE;
  if (pMsg->message == WM_SYSKEYDOWN) {  // Alt with a letter or a digit: a mnemonic
    const WPARAM k = pMsg->wParam;
    // Key codes of letters are the capitals, so 'A' (0x41) is sent as 'a' (0x61); digits and space
    // go unchanged.
    if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9') || k == VK_SPACE)
      return PostMessage(pMsg->hwnd, WM_SYSCHAR, k >= 'A' && k <= 'Z' ? k - 'A' + 'a' : k == VK_SPACE ? ' ' : k,
                         pMsg->lParam);
    return FALSE;
  }
  if (pMsg->message != WM_KEYDOWN) return FALSE;
  WPARAM ch = 0;
  switch (pMsg->wParam) {
    case VK_RETURN:
      ch = '\r';
      break;
    case VK_ESCAPE:
      ch = 0x1B;
      break;
    case VK_BACK:
      ch = '\b';
      break;
    case VK_TAB:
      ch = '\t';
      break;
    default: {
      const WPARAM k = pMsg->wParam;
      const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
      // Ctrl with a letter gives its control code: Ctrl+A is 1, Ctrl+C is 3, Ctrl+Z is 26.
      if (k >= 'A' && k <= 'Z' && ctrl) {
        ch = k - 'A' + 1;
      } else if (!ctrl && !TextInputRunning()) {
        // Without the desktop's text input (no edit has the focus) the keys make the characters:
        // letters, digits and space, for mnemonics and lists.
        const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        const bool caps = (GetKeyState(VK_CAPITAL) & 0x0001) != 0;
        // Shift and Caps Lock cancel each other: exactly one of them gives a capital. A digit with
        // Shift leaves ch at 0, so no character is posted.
        if (k >= 'A' && k <= 'Z')
          ch = shift != caps ? k : k - 'A' + 'a';
        else if ((k >= '0' && k <= '9' && !shift) || k == VK_SPACE)
          ch = k;
      }
      break;
    }
  }
  if (ch == 0) return FALSE;
  return PostMessage(pMsg->hwnd, WM_CHAR, ch, pMsg->lParam);
}

void PostQuitMessage(int nExitCode) {
  PlatformState& s = State();
  // A second call before the request is taken just replaces the exit code.
  s.quit = true;
  s.quitCode = nExitCode;
}

BOOL WaitMessage() { return WaitForWork(kNoDeadline) ? TRUE : FALSE; }

// The finite deadline keeps a headless wait from asking the program to quit; running out of time
// also returns TRUE.
BOOL WaitMessageTimeout(DWORD ms) { return WaitForWork(ClockNow() + ms) ? TRUE : FALSE; }

DWORD GetMessageTime() { return State().lastMessageTime; }

DWORD GetMessagePos() {
  const POINT p = State().lastMessagePos;
  // Only the low 16 bits of each coordinate are kept, so -5 becomes 0xFFFB and must be read back
  // as a signed short.
  return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// ---------------------------------------------------------------------------------------
// Timers.

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  if (!PlatformReady() || (hWnd != nullptr && NodeOf(hWnd) == nullptr)) return 0;
  PlatformState& s = State();
  const UINT interval = std::max(uElapse, USER_TIMER_MINIMUM);
  // Without a window the caller's id is ignored and a new one is handed out; the caller needs the
  // returned id for KillTimer.
  if (hWnd == nullptr) nIDEvent = s.nextTimerId++;
  const std::uint64_t due = ClockNow() + interval;
  auto it = std::find_if(s.timers.begin(), s.timers.end(),
                         [&](const TimerEntry& t) { return t.hwnd == hWnd && t.id == nIDEvent; });
  // The same window and id restart the existing timer with the new interval and callback instead
  // of adding a second one.
  if (it != s.timers.end()) {
    it->interval = interval;
    it->proc = lpTimerFunc;
    it->due = due;
  } else {
    s.timers.push_back(TimerEntry{hWnd, nIDEvent, interval, lpTimerFunc, due});
  }
  // Zero means failure, so a window's timer with id 0 reports 1, though it is stored, and must be
  // killed, under 0.
  return nIDEvent != 0 ? nIDEvent : 1;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  auto& timers = State().timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const TimerEntry& t) { return t.hwnd == hWnd && t.id == uIDEvent; });
  if (it == timers.end()) return FALSE;
  // No queue cleanup is needed, because PeekQueue makes WM_TIMER only from timers still in this
  // list.
  timers.erase(it);
  return TRUE;
}

void KillWindowTimers(HWND hWnd) {
  auto& timers = State().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(), [hWnd](const TimerEntry& t) { return t.hwnd == hWnd; }),
               timers.end());
}
