// The one 32-bit screen surface that windows are composed on and the backend shows.
#pragma once
#include "platform/WinTypes.h"

int GetScreenWidth();
int GetScreenHeight();
// The colour at a screen point; CLR_NONE outside the screen.
COLORREF GetScreenPixel(int x, int y);
// The pixels, 0x00RRGGBB, rows top down, GetScreenWidth() to a row.
const DWORD* GetScreenBits();
