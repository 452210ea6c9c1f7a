// Stand-ins for the dialogs other subsystems own that the city window opens: the road and wall
// stop lists and the move of generals; each is called off until it is built. The market is real.
#include "dialogs/city/CityDlg.h"
#include "dialogs/trade/TradeDlgs.h"

namespace {

int CancelStop(CNation*, LPCSTR, CWnd*) { return IDCANCEL; }
int CancelMove(CCity*, CUnitList&, CWnd*) { return IDCANCEL; }

constexpr CCityCommandServices kDefaults{RunMarketDialog, CancelStop, CancelStop, CancelMove};

}  // namespace

CCityCommandServices g_CityCommandServices = kDefaults;

void ResetCityCommandServices() { g_CityCommandServices = kDefaults; }
