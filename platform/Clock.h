// The program's one clock: real time on a screen, virtual time headless.
#pragma once
#include "platform/WinTypes.h"

DWORD GetTickCount();
DWORD timeGetTime();
void Sleep(DWORD ms);
