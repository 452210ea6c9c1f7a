// Stand-ins for the dialogs other subsystems own that the city window opens: the market is
// called off until it is built; the road and wall stop lists and the move of generals are real.
#include "dialogs/city/CityDlg.h"
#include "units/command/RoadListDlgs.h"

namespace {

int CancelMarket(int, CCity*, bool, CWnd*) { return IDCANCEL; }

constexpr CCityCommandServices kDefaults{CancelMarket, RunRoadStopDialog, RunWallStopDialog, RunCityMoveGenerals};

}  // namespace

CCityCommandServices g_CityCommandServices = kDefaults;

void ResetCityCommandServices() { g_CityCommandServices = kDefaults; }
