// Timers, delivered through the message queue as WM_TIMER.
//
// A due timer yields one WM_TIMER when the queue is taken from and nothing of higher rank
// waits; while that message has not been taken the timer is not counted again (at most one
// pending WM_TIMER per timer). After it is taken the timer is due again one interval later.
// Timers fire in any loop, nested pumps and modal loops included.
#pragma once
#include "platform/WinTypes.h"

using TIMERPROC = void (*)(HWND hWnd, UINT message, UINT_PTR idEvent, DWORD dwTime);

constexpr UINT USER_TIMER_MINIMUM = 10;  // shorter intervals are raised to this

// With a window: (window, id) names the timer, and setting it again restarts it; the answer is
// the id. Without a window the id is ignored and a fresh one is answered. With a procedure,
// DispatchMessage calls it instead of the window procedure. 0 on failure.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
// After KillTimer no WM_TIMER of that timer is taken any more, even one that was due.
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);
