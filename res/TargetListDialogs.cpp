// The templates of the lists of targets over a map: the road and wall construction lists, the
// join list (347) and the stop list (764), whose dialog moves its controls round the map
// picture (the sizes here are the controls'); the city choice (691) and the nation choice
// (762). In dialog units (2 pixels each way).
#include <iterator>

#include "framework/visual/VOCtrl.h"
#include "platform/controls/Button.h"
#include "platform/controls/Static.h"
#include "platform/controls/lists/ListCtrl.h"
#include "platform/dialog/Dialog.h"
#include "res/Resource.h"

namespace {

constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kHiddenHelp = BS_PUSHBUTTON | BS_BITMAP | WS_DISABLED;
constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
constexpr DWORD kPicture = WS_VISIBLE | VOCS_ASKIMAGE | VOCS_ASKVOLIST;

// 347: join a road or wall in progress, or ask for a new one.
constexpr DialogItemTemplate kJoin[] = {
    {CVOCtrl::kClassName, "", 1272, 4, 4, 254, 117, kPicture, 0},
    {"Static", "진행중인 가도건설에 참가 또는 새로운 가도를 개척해 주십시오.", 1601, 4, 124, 254, 9, kLabel, 0},
    {"SysListView32", "", 1054, 4, 136, 208, 66, kList, 0},
    {"Button", "모든 가도를 표시", 1761, 216, 136, 42, 10, kCheck, 0},
    {"Button", "완성 구간을 표시", 1762, 216, 148, 42, 10, kCheck, 0},
    {"Button", "신규", 1062, 216, 162, 42, 13, kButton, 0},
    {"Button", "결정", IDOK, 216, 176, 42, 13, kDefButton, 0},
    {"Button", "중지", IDCANCEL, 216, 190, 42, 13, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 0, 0, 1, 1, kHiddenHelp, 0},
};

// 764: stop the construction of a chosen road or wall.
constexpr DialogItemTemplate kStop[] = {
    {CVOCtrl::kClassName, "", 1272, 4, 4, 254, 117, kPicture, 0},
    {"SysListView32", "", 1054, 4, 124, 208, 66, kList, 0},
    {"Button", "표시", 1761, 216, 124, 42, 10, kCheck, 0},
    {"Button", "완성", 1762, 216, 136, 42, 10, kCheck, 0},
    {"Button", "", 1701, 216, 150, 42, 30, kButton | BS_MULTILINE, 0},
    {"Button", "닫음", IDCANCEL, 216, 176, 42, 13, kDefButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 0, 0, 1, 1, kHiddenHelp, 0},
};

// 691: the city an order aims at.
constexpr DialogItemTemplate kTargetCity[] = {
    {CVOCtrl::kClassName, "", 1345, 5, 5, 337, 155, kPicture | VOCS_NOTIFY, 0},
    {"SysListView32", "", 1113, 5, 166, 286, 81, kList, 0},
    {"Button", "실행", IDOK, 297, 215, 46, 16, kDefButton, 0},
    {"Button", "중지", IDCANCEL, 297, 231, 34, 16, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 331, 231, 12, 16, kHiddenHelp, 0},
    {"Static", "", 1601, 5, 253, 338, 8, kLabel, 0},
};

// 762: the nation an order aims at.
constexpr DialogItemTemplate kTargetNation[] = {
    {CVOCtrl::kClassName, "", 1345, 5, 5, 337, 155, kPicture | VOCS_NOTIFY, 0},
    {"SysListView32", "", 1116, 5, 166, 286, 81, kList, 0},
    {"Button", "실행", IDOK, 297, 215, 46, 16, kDefButton, 0},
    {"Button", "중지", IDCANCEL, 297, 231, 34, 16, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 331, 231, 12, 16, kHiddenHelp, 0},
    {"Static", "", 1601, 5, 253, 338, 8, kLabel, 0},
};

const DialogTemplate kConstructionDialogs[] = {
    {IDD_CONSTRUCTION_JOIN, "가도 건설", kModal, 0, 0, 0, 262, 207, "굴림체", 9, kJoin, static_cast<int>(std::size(kJoin))},
    {IDD_CONSTRUCTION_STOP, "가도 건설", kModal, 0, 0, 0, 262, 195, "굴림체", 9, kStop, static_cast<int>(std::size(kStop))},
    {IDD_TARGET_CITY, "목표 도시 선택", kModal, 0, 0, 0, 348, 267, "굴림체", 9, kTargetCity,
     static_cast<int>(std::size(kTargetCity))},
    {IDD_TARGET_NATION, "목표국 선택", kModal, 0, 0, 0, 348, 267, "굴림체", 9, kTargetNation,
     static_cast<int>(std::size(kTargetNation))},
};

}  // namespace

const DialogTemplate* FindTargetListDialogTemplate(UINT id) {
  for (const DialogTemplate& t : kConstructionDialogs)
    if (t.id == id) return &t;
  return nullptr;
}
