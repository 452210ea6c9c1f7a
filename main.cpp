// Until the application's own classes exist, the program opens its desktop window, constructs
// the world and reports it.
#include <cinttypes>
#include <cstdio>

#include "ai/CityPlan.h"
#include "platform/loop/App.h"
#include "platform/window/FrameWnd.h"
#include "platform/Platform.h"
#include "platform/loop/SingleInstance.h"
#include "world/World.h"

namespace {

CSingleInstance g_instance;

class CStartApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    auto* frame = new CFrameWnd;
    if (!frame->Create(nullptr, "tarvas3")) return FALSE;
    frame->SetBackgroundColor(RGB(0, 0, 64));
    frame->ShowWindow(SW_SHOW);
    m_pMainWnd = frame;
    g_instance.SetComeForwardCallback([] {
      if (CWnd* wnd = AfxGetMainWnd()) {
        wnd->ShowWindow(SW_RESTORE);
        wnd->SetForegroundWindow();  // the desktop window too: restored, raised, focused
      }
    });
    return TRUE;
  }
  BOOL OnIdle(LONG count) override {
    CWinApp::OnIdle(count);
    g_instance.Poll();
    // While no phase runs the tick does nothing: the loop rests until input, a timer or the
    // next frame instead of spinning.
    if (g_World.Phase() == -1) AfxIdleRest();
    g_World.Tick();  // guards itself against nested pumps
    return PlatformIsHeadless() ? FALSE : TRUE;
  }
};

void ReportWorld() {
  const CWorld& world = g_World;
  std::printf("tarvas3: the game's own windows are not built yet; this is its world as constructed.\n");
  std::printf("year %u, season %u, phase %d, options 0x%08" PRIx32 "\n", world.Year(), world.Season(),
              world.Phase(), world.Options());
  std::printf("nations %d, cities %d, persons %d, consorts %d, daughters %d\n", world.NationCount(),
              world.CityCount(), world.PersonCount(), world.WifeCount(), world.DaughterCount());
  std::printf("world checksum %016" PRIx64 "\n", world.Checksum());
}

}  // namespace

int main() {
  if (g_instance.Start() == CSingleInstance::kRunning) {
    std::printf("tarvas3 is already running; it was asked to come to the front.\n");
    return 0;
  }
  ReportWorld();
  if (!PlatformInit(PlatformDefaultBackend())) {
    std::printf("tarvas3: no display could be opened.\n");
    return 0;
  }
  int code = 0;
  if (!PlatformIsHeadless()) {
    // On a screen the planner's technology works reseed from the clock.
    g_PlannerServices.m_techSeed = PlannerClockSeed;
    CStartApp app;
    code = AfxWinMain();
  }
  PlatformShutdown();
  return code;
}
