// The unit windows' dialogs by default: the road shape and the road and wall join lists.
#include "units/command/RoadListDlgs.h"
#include "units/command/RoadShapeDlg.h"
#include "units/command/UnitDialogs.h"

namespace {

int RoadShape(CUnit*) { return RunRoadShapeDialog(); }

constexpr CUnitDialogServices kDefaultUnitDialogServices = {RoadShape, RunRoadJoinDialog, RunWallJoinDialog};

}  // namespace

CUnitDialogServices g_UnitDialogServices = kDefaultUnitDialogServices;

void ResetUnitDialogServices() { g_UnitDialogServices = kDefaultUnitDialogServices; }
