// The dialog templates, in dialog units (2 pixels each way).
#include <iterator>

#include "platform/Dialog.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Static.h"
#include "res/Resource.h"

namespace {

constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kHelp = WS_VISIBLE | BS_PUSHBUTTON | BS_BITMAP;
constexpr DWORD kShape = WS_VISIBLE | BS_AUTORADIOBUTTON | BS_PUSHLIKE | BS_BITMAP;
constexpr short kShapeW = 26, kShapeH = 16, kShapeGap = 4;

constexpr short ShapeX(int i) { return static_cast<short>(13 + (i % 6) * (kShapeW + kShapeGap)); }
constexpr short ShapeY(int i) { return static_cast<short>(19 + (i / 6) * (kShapeH + kShapeGap)); }

// 240: the road shapes, two rows of six pushed-in picture buttons.
constexpr DialogItemTemplate kRoadShape[] = {
    {"Button", "가도를 선택하세요", IDC_STATIC, 7, 5, 188, 56, WS_VISIBLE | BS_GROUPBOX, 0},
    {"Button", "", 1741, ShapeX(0), ShapeY(0), kShapeW, kShapeH, kShape | WS_GROUP | WS_TABSTOP, 0},
    {"Button", "", 1742, ShapeX(1), ShapeY(1), kShapeW, kShapeH, kShape, 0},
    {"Button", "", 1743, ShapeX(2), ShapeY(2), kShapeW, kShapeH, kShape, 0},
    {"Button", "", 1744, ShapeX(3), ShapeY(3), kShapeW, kShapeH, kShape, 0},
    {"Button", "", 1745, ShapeX(4), ShapeY(4), kShapeW, kShapeH, kShape, 0},
    {"Button", "", 1746, ShapeX(5), ShapeY(5), kShapeW, kShapeH, kShape, 0},
    {"Button", "", 1747, ShapeX(6), ShapeY(6), kShapeW, kShapeH, kShape, 0},
    {"Button", "", 1748, ShapeX(7), ShapeY(7), kShapeW, kShapeH, kShape, 0},
    {"Button", "", 1749, ShapeX(8), ShapeY(8), kShapeW, kShapeH, kShape, 0},
    {"Button", "", 1750, ShapeX(9), ShapeY(9), kShapeW, kShapeH, kShape, 0},
    {"Button", "", 1751, ShapeX(10), ShapeY(10), kShapeW, kShapeH, kShape, 0},
    {"Button", "", 1752, ShapeX(11), ShapeY(11), kShapeW, kShapeH, kShape, 0},
    {"Button", "결정", IDOK, 97, 67, 46, 14, kDefButton | WS_GROUP, 0},
    {"Button", "중지", IDCANCEL, 149, 67, 46, 14, kButton, 0},
};

// 831: a name typed or drawn at random (nation, capital, king, general of a new ruler).
constexpr DialogItemTemplate kNameEntry[] = {
    {"Static", "이름을 입력하세요", IDC_NAME_PROMPT, 6, 4, 190, 9, kLabel, 0},
    {"Edit", "", IDC_NAME_EDIT, 6, 15, 122, 13, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0},
    {"Static", "", IDC_NAME_HINT, 134, 17, 76, 9, kLabel, 0},
    {"Button", "임의", IDC_RANDOM_NAME, 6, 30, 40, 12, kButton, 0},
    {"Button", "결정", IDOK, 122, 30, 42, 12, kDefButton, 0},
    {"Button", "중지", IDCANCEL, 168, 30, 42, 12, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 200, 2, 12, 12, kHelp, 0},
};

// 859: a person of the running game named; it closes only with a name.
constexpr DialogItemTemplate kGeneralName[] = {
    {"Static", "장군 이름을 정하세요", IDC_NAME_PROMPT, 6, 4, 190, 9, kLabel, 0},
    {"Edit", "", IDC_NAME_EDIT, 6, 15, 122, 13, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0},
    {"Static", "(8글자 이내)", IDC_NAME_HINT, 134, 17, 76, 9, kLabel, 0},
    {"Button", "임의", IDC_RANDOM_NAME, 6, 30, 40, 12, kButton, 0},
    {"Button", "결정", IDOK, 168, 30, 42, 12, kDefButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 200, 2, 12, 12, kHelp, 0},
};

const DialogTemplate kDialogs[] = {
    {IDD_ROAD_SHAPE, "가도건설", kModal, 0, 0, 0, 202, 88, "굴림체", 10, kRoadShape, static_cast<int>(std::size(kRoadShape))},
    // The message box makes its own controls and size.
    {IDD_MESSAGE_BOX, "정보", kModal, 0, 0, 0, 120, 40, "굴림체", 10, nullptr, 0},
    {IDD_NAME_ENTRY, "이름 변경", kModal, 0, 0, 0, 216, 44, "굴림체", 10, kNameEntry, static_cast<int>(std::size(kNameEntry))},
    {IDD_GENERAL_NAME, "이름 설정", kModal, 0, 0, 0, 216, 44, "굴림체", 10, kGeneralName,
     static_cast<int>(std::size(kGeneralName))},
};

}  // namespace

const DialogTemplate* FindDialogTemplate(UINT id) {
  for (const DialogTemplate& t : kDialogs)
    if (t.id == id) return &t;
  return nullptr;
}
