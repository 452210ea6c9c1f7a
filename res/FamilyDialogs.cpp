// The family windows' templates: the consort window, the consort list, the children window and
// the princess choice. In dialog units (2 pixels each way); the lists lay themselves out.
#include <iterator>

#include "platform/controls/Button.h"
#include "platform/controls/Static.h"
#include "platform/controls/lists/ListCtrl.h"
#include "platform/dialog/Dialog.h"
#include "res/Resource.h"

namespace {

// Describes four family windows as constant tables and finds a template by dialog id. Shared
// styles and a label-and-value macro build the item arrays, a second macro wraps each array with
// its size and font, and the lookup returns the matching entry. Three windows add WS_THICKFRAME to
// the modeless style or the modal one; the consort window keeps a fixed frame.
constexpr DWORD kModeless = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
// Without WS_VISIBLE and with WS_DISABLED the button starts hidden and takes no input until code
// shows and enables it.
constexpr DWORD kHiddenHelp = BS_PUSHBUTTON | BS_BITMAP | WS_DISABLED;
// LVS_SHOWSELALWAYS keeps the chosen row marked when focus moves to a button; LVS_SINGLESEL allows
// one row at a time.
constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kPicture = WS_VISIBLE | SS_NOTIFY;

// Expands to two items with no trailing comma, so a use is written like one item. The labels share
// IDC_STATIC, so only the value has an id to look up. Rows 10 units apart leave 1 unit between the
// 9-unit texts.
#define TARVAS3_FIELD(label, id, y) \
  {"Static", label, IDC_STATIC, 46, y, 40, 9, kLabel, 0}, {"Static", "", id, 88, y, 100, 9, kLabel, 0}

// 160: one consort, her face on the left.
constexpr DialogItemTemplate kWife[] = {
    {"Static", "", 1259, 6, 6, 32, 40, kPicture, 0},
    {"Static", "", 1217, 46, 6, 140, 9, kLabel, 0},
    TARVAS3_FIELD("소속국", 1112, 18),
    TARVAS3_FIELD("출신지역", 1300, 28),
    TARVAS3_FIELD("문화권", 1363, 38),
    TARVAS3_FIELD("아버지", 1099, 48),
    TARVAS3_FIELD("부", 1320, 58),
    TARVAS3_FIELD("결혼년수", 1369, 68),
    {"Button", "얼굴변경", 1380, 4, 52, 36, 14, kButton, 0},
    {"Button", "닫음", IDCANCEL, 150, 84, 40, 14, kDefButton, 0},
};
#undef TARVAS3_FIELD

// 179: the consorts, resizable.
constexpr DialogItemTemplate kWifeList[] = {
    {"SysListView32", "", 1119, 5, 5, 320, 130, kList, 0},
    {"Button", "상세", IDOK, 190, 142, 44, 13, kDefButton, 0},
    {"Button", "닫음", IDCANCEL, 238, 142, 44, 13, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 286, 142, 12, 13, kHiddenHelp, 0},
};

// 694: a person's sons and daughters, resizable.
constexpr DialogItemTemplate kChildren[] = {
    {"SysListView32", "", 1347, 5, 5, 190, 110, kList, 0},
    {"Button", "닫음", IDCANCEL, 150, 122, 44, 13, kDefButton, 0},
};

// 178: the princesses to choose from, resizable.
constexpr DialogItemTemplate kDaughterList[] = {
    {"SysListView32", "", 1119, 5, 5, 240, 120, kList, 0},
    {"Button", "결정", IDOK, 110, 132, 44, 13, kDefButton, 0},
    {"Button", "중지", IDCANCEL, 158, 132, 44, 13, kButton, 0},
};

// The items argument must be the array itself, since std::size rejects a pointer; kWife counts 16,
// its six field rows giving 12.
#define TARVAS3_TEMPLATE(id, caption, style, cx, cy, items) \
  {id, caption, style, 0, 0, 0, cx, cy, "굴림체", 10, items, static_cast<int>(std::size(items))}
const DialogTemplate kFamilyDialogs[] = {
    TARVAS3_TEMPLATE(IDD_WIFE, "비정보", kModeless, 196, 104, kWife),
    TARVAS3_TEMPLATE(IDD_WIFE_LIST, "비 일람", kModeless | WS_THICKFRAME, 330, 160, kWifeList),
    TARVAS3_TEMPLATE(IDD_CHILDREN, "아이 일람", kModeless | WS_THICKFRAME, 200, 140, kChildren),
    TARVAS3_TEMPLATE(IDD_DAUGHTER_LIST, "비선택", kModal | WS_THICKFRAME, 250, 150, kDaughterList),
};
#undef TARVAS3_TEMPLATE

}  // namespace

// Returns null for an id not in the table, else a pointer that stays valid for the whole run.
const DialogTemplate* FindFamilyDialogTemplate(UINT id) {
  for (const DialogTemplate& t : kFamilyDialogs)
    if (t.id == id) return &t;
  return nullptr;
}
