// The dialogs other parts own that the city window opens, behind a table tests replace.
#include "dialogs/city/CityDlg.h"
#include "dialogs/trade/TradeDlgs.h"
#include "units/command/RoadListDlgs.h"

namespace {

constexpr CCityCommandServices kDefaults{RunMarketDialog, RunRoadStopDialog, RunWallStopDialog, RunCityMoveGenerals};

}  // namespace

CCityCommandServices g_CityCommandServices = kDefaults;

void ResetCityCommandServices() { g_CityCommandServices = kDefaults; }
