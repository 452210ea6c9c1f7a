// Starting and stopping the platform on one of its backends.
//
// SDL shows the game's screen in one resizable desktop window (the screen scaled to the
// window) and takes the desktop's mouse, keyboard and text input; time is real. Headless keeps
// the same screen surface in memory, takes input only from the helpers of Headless.h, and runs
// a virtual clock that jumps when the program only waits. Init and shutdown may repeat.
#pragma once
#include "platform/WinTypes.h"

enum class BackendKind { Headless, Sdl };

struct PlatformOptions {
  int nScreenWidth = 800;
  int nScreenHeight = 600;
  LPCSTR lpszTitle = "tarvas3";  // the desktop window's title (UTF-8)
};

// FALSE when the backend cannot start (no display) or the platform already runs.
BOOL PlatformInit(BackendKind kind, const PlatformOptions& options = PlatformOptions());
// Destroys every window left, stops the backend and forgets all queued messages and timers.
void PlatformShutdown();
BOOL PlatformIsRunning();
BOOL PlatformIsHeadless();
// Headless when the environment sets TARVAS3_HEADLESS=1, otherwise SDL.
BackendKind PlatformDefaultBackend();
