// The program's one clock: real time on a screen, virtual time headless (where Sleep moves
// the clock on at once, and waits of the message loop jump it to the next timer).
#pragma once
#include "platform/WinTypes.h"

DWORD GetTickCount();
DWORD timeGetTime();
void Sleep(DWORD ms);

// The local date and time as the kernel gives it (month 1..12, day of the week 0 = Sunday).
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// The machine's local time on a screen. On the virtual clock it is a fixed time, 2000-01-01
// 00:00 unless SetFixedLocalTime chose another, so headless runs write the same files.
void GetLocalTime(SYSTEMTIME* time);
// From now on GetLocalTime answers this time on either clock; null goes back to the machine's
// time (the fixed default on the virtual clock). Tests and tools use it.
void SetFixedLocalTime(const SYSTEMTIME* time);
