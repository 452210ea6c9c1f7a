// Stand-ins for the dialogs other subsystems own that the city window opens: the market and the
// road and wall stop lists are called off until they are built; the move of generals is real.
#include "dialogs/city/CityDlg.h"

namespace {

int CancelMarket(int, CCity*, bool, CWnd*) { return IDCANCEL; }
int CancelStop(CNation*, LPCSTR, CWnd*) { return IDCANCEL; }

constexpr CCityCommandServices kDefaults{CancelMarket, CancelStop, CancelStop, RunCityMoveGenerals};

}  // namespace

CCityCommandServices g_CityCommandServices = kDefaults;

void ResetCityCommandServices() { g_CityCommandServices = kDefaults; }
