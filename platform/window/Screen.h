// The one 32-bit screen surface that windows are composed on and the backend shows.
#pragma once
#include "platform/WinTypes.h"

int GetScreenWidth();
int GetScreenHeight();
// The colour at a screen point; CLR_NONE outside the screen.
COLORREF GetScreenPixel(int x, int y);
// The pixels, 0x00RRGGBB, rows top down, GetScreenWidth() to a row.
const DWORD* GetScreenBits();
// Writes what the screen shows to a 24-bit BMP file, through a temporary name beside it: the
// whole screen, or the part a window's rectangle covers (frame included, cut to the screen,
// with whatever shows over the window there). FALSE when the platform does not run, the window
// does not exist or lies off the screen, or the file cannot be written.
BOOL SaveScreenshot(const char* path, HWND window = nullptr);
