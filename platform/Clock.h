// The program's one clock: real time on a screen, virtual time headless (where Sleep moves
// the clock on at once, and waits of the message loop jump it to the next timer).
#pragma once
#include "platform/WinTypes.h"

DWORD GetTickCount();
DWORD timeGetTime();
void Sleep(DWORD ms);
