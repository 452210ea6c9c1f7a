// Stand-ins for the dialogs other subsystems own that the city window opens: the market, the
// road and wall stop lists and the move of generals; each is called off until it is built.
#include "dialogs/city/CityDlg.h"

namespace {

int CancelMarket(int, CCity*, bool, CWnd*) { return IDCANCEL; }
int CancelStop(CNation*, LPCSTR, CWnd*) { return IDCANCEL; }
int CancelMove(CCity*, CUnitList&, CWnd*) { return IDCANCEL; }

constexpr CCityCommandServices kDefaults{CancelMarket, CancelStop, CancelStop, CancelMove};

}  // namespace

CCityCommandServices g_CityCommandServices = kDefaults;

void ResetCityCommandServices() { g_CityCommandServices = kDefaults; }
