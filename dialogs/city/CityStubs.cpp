// Stand-ins for the dialogs other subsystems own that the city window opens: the market and
// the move of generals, each called off until it is built. The road and wall stop lists are
// the real ones.
#include "dialogs/city/CityDlg.h"
#include "units/command/RoadListDlgs.h"

namespace {

int CancelMarket(int, CCity*, bool, CWnd*) { return IDCANCEL; }
int CancelMove(CCity*, CUnitList&, CWnd*) { return IDCANCEL; }

constexpr CCityCommandServices kDefaults{CancelMarket, RunRoadStopDialog, RunWallStopDialog, CancelMove};

}  // namespace

CCityCommandServices g_CityCommandServices = kDefaults;

void ResetCityCommandServices() { g_CityCommandServices = kDefaults; }
