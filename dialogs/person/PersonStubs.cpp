// Stand-ins for the consort windows the general window opens until they are built: the
// children window and the consort list show nothing.
#include "dialogs/person/GeneralDlg.h"

#include "app/boxes/FaceChoiceDlg.h"

namespace {

bool NothingToShow(CGeneral*, CWnd*, bool) { return false; }

constexpr CGeneralDlgServices kDefaults{NothingToShow, NothingToShow, ChoosePersonFace};

}  // namespace

CGeneralDlgServices g_GeneralDlgServices = kDefaults;

void ResetGeneralDlgServices() { g_GeneralDlgServices = kDefaults; }
