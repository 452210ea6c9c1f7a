// Stand-ins for the prompt windows, the road shape dialog and the road and wall lists until they are built: the prompts are the least windows of their captions, the
// dialogs cancel.
#include "units/command/UnitDialogs.h"

namespace {

int CancelRoadShape(CUnit*) { return 16; }
int CancelRoadList(CGeneral*, CRoad*& road) {
  road = nullptr;
  return -1;
}
int CancelWallList(CGeneral*, CWall*& wall) {
  wall = nullptr;
  return -1;
}

constexpr CUnitDialogServices kDefaultUnitDialogServices = {CancelRoadShape, CancelRoadList,
                                                            CancelWallList};

}  // namespace

CUnitDialogServices g_UnitDialogServices = kDefaultUnitDialogServices;

void ResetUnitDialogServices() { g_UnitDialogServices = kDefaultUnitDialogServices; }

CPromptStandIn::CPromptStandIn(UINT id, const char* caption, int constructed, CWnd* parent)
    : CStandInDlg("TG", id, caption, parent), m_nConstructed(constructed) {}

void CPromptStandIn::SetValue(int value, int flag) {
  m_nValue = value;
  SetStandInRecord(nullptr, "", flag);
}

void CPromptStandIn::SetText(const char* text, int flag) {
  m_strText = text != nullptr ? text : "";
  SetStandInRecord(nullptr, "", flag);
}

CTargetDlg::CTargetDlg(CWnd* parent) : CPromptStandIn(245, "목표 지정", 0, parent) {}
CTargetRoadDlg::CTargetRoadDlg(int value, CWnd* parent) : CPromptStandIn(316, "목표 지정", value, parent) {}
CTargetWallDlg::CTargetWallDlg(int value, CWnd* parent) : CPromptStandIn(316, "목표 지정", value, parent) {}
CNewCityDlg::CNewCityDlg(CWnd* parent) : CPromptStandIn(516, "지도 이동 설정", 0, parent) {}
CFavoriteDlg::CFavoriteDlg(int bookmark, CWnd* parent) : CPromptStandIn(516, "지도 이동 설정", bookmark, parent) {}
