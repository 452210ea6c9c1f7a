// The program: the platform on its screen, the game's application object and its message loop.
#include <cstdio>

#include "ai/CityPlan.h"
#include "app/frame/Tarvas3App.h"
#include "platform/loop/App.h"
#include "platform/Platform.h"
#include "platform/window/DocTemplate.h"

namespace {

CTarvas3App theApp;

}  // namespace

int main(int argc, char** argv) {
  AfxSetCommandLine(argc - 1, argv + 1);
  PlatformOptions options;
  options.nScreenWidth = 1024;
  options.nScreenHeight = 768;
  if (!PlatformInit(PlatformDefaultBackend(), options)) {
    std::fprintf(stderr, "tarvas3: no display could be opened.\n");
    return 1;
  }
  // Headless, nothing would ever answer the opening movie: the program only starts its platform.
  // On a screen the planner's technology works reseed from the clock.
  if (!PlatformIsHeadless()) g_PlannerServices.m_techSeed = PlannerClockSeed;
  const int code = PlatformIsHeadless() ? 0 : AfxWinMain();
  PlatformShutdown();
  return code;
}
