// The troop-branch choice (826): the caption line, the grid of branch pictures, the chosen
// branch's line and the two buttons. The dialog sizes itself round its grid (one row here). In
// dialog units (2 pixels each way).
#include <iterator>

#include "framework/visual/VOCtrl.h"
#include "platform/controls/Button.h"
#include "platform/controls/Static.h"
#include "platform/dialog/Dialog.h"
#include "res/Resource.h"

namespace {

constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kGrid = WS_VISIBLE | VOCS_NOTIFY | VOCS_NOTIFYOBJECT | VOCS_ASKIMAGE | VOCS_ASKVOLIST;

constexpr DialogItemTemplate kTroopBranch[] = {
    {"Static", "병과선택", 1375, 4, 4, 100, 8, kLabel, 0},
    {CVOCtrl::kClassName, "", 1381, 4, 14, 295, 50, kGrid, 0},
    {"Static", "공격력 xx 이동력 xx 공격횟수 x회", 1376, 4, 70, 180, 8, kLabel, 0},
    {"Button", "실행", IDOK, 199, 68, 48, 14, kDefButton | WS_GROUP, 0},
    {"Button", "중지", IDCANCEL, 251, 68, 48, 14, kButton, 0},
};

const DialogTemplate kTroopBranchDialogs[] = {
    {IDD_TROOP_BRANCH, "병과선택", kModal, 0, 0, 0, 303, 86, "굴림체", 10, kTroopBranch,
     static_cast<int>(std::size(kTroopBranch))},
};

}  // namespace

const DialogTemplate* FindTroopBranchDialogTemplate(UINT id) {
  for (const DialogTemplate& t : kTroopBranchDialogs)
    if (t.id == id) return &t;
  return nullptr;
}
