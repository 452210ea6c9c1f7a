// Start and end of the platform; the shared state.
#include "platform/Platform.h"

#include <cstdlib>
#include <cstring>

#include "platform/Internal.h"
#include "platform/window/Look.h"
#include "platform/menus/Accelerator.h"
#include "platform/menus/MenuInternal.h"

namespace {
// Owns the single platform state that State() hands out by reference, and brings the backend up
// and down around it. A start resets the state, sizes the screen and opens the backend before the
// running flag is set; a shutdown empties the window, menu and accelerator tables while the
// backend is still open.
PlatformState g_state;
bool g_running = false;
}  // namespace

PlatformState& State() { return g_state; }

bool PlatformReady() { return g_running; }

BOOL PlatformInit(BackendKind kind, const PlatformOptions& options) {
  if (g_running || options.nScreenWidth <= 0 || options.nScreenHeight <= 0) return FALSE;
  g_state = PlatformState();
  std::unique_ptr<CBackend> backend = kind == BackendKind::Sdl ? MakeSdlBackend() : MakeHeadlessBackend();
  ClockUseVirtual(backend->IsHeadless());
  // Must follow the state reset, which would wipe the size and pixels stored here.
  ScreenReset(options.nScreenWidth, options.nScreenHeight);
  if (!backend->Open(options.nScreenWidth, options.nScreenHeight, options.lpszTitle)) {
    // A failed open undoes the clock and state changes, so a later start begins afresh.
    ClockUseVirtual(false);
    g_state = PlatformState();
    return FALSE;
  }
  g_state.backend = std::move(backend);
  g_running = true;
  ResetSysColors();
  RegisterBuiltInClasses();
  return TRUE;
}

void PlatformShutdown() {
  if (!g_running) return;
  CloseAllMovieDevices();
  DestroyAllWindows();
  DestroyAllMenus();
  DestroyAllAccelerators();
  ResetQueue();
  g_state.backend->Close();
  g_running = false;
  // Replacing the state also frees the closed backend, which it owns.
  g_state = PlatformState();
  ClockUseVirtual(false);
}

BOOL PlatformIsRunning() { return g_running; }

BOOL PlatformIsHeadless() { return g_running && g_state.backend->IsHeadless(); }

BackendKind PlatformDefaultBackend() {
  const char* headless = std::getenv("TARVAS3_HEADLESS");
  return headless != nullptr && std::strcmp(headless, "1") == 0 ? BackendKind::Headless : BackendKind::Sdl;
}
