// Stand-ins for the road and wall lists until they are built: they cancel. The road shape's
// default is its dialog.
#include "units/command/RoadShapeDlg.h"
#include "units/command/UnitDialogs.h"

namespace {

int RoadShape(CUnit*) { return RunRoadShapeDialog(); }
int CancelRoadList(CGeneral*, CRoad*& road) {
  road = nullptr;
  return -1;
}
int CancelWallList(CGeneral*, CWall*& wall) {
  wall = nullptr;
  return -1;
}

constexpr CUnitDialogServices kDefaultUnitDialogServices = {RoadShape, CancelRoadList,
                                                            CancelWallList};

}  // namespace

CUnitDialogServices g_UnitDialogServices = kDefaultUnitDialogServices;

void ResetUnitDialogServices() { g_UnitDialogServices = kDefaultUnitDialogServices; }
