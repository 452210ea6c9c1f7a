// The culture windows' templates: the item and product lists, the item, product and facility
// windows and the culture-item popup. In dialog units (2 pixels each way).
#include <iterator>

#include "platform/controls/Button.h"
#include "platform/controls/Static.h"
#include "platform/controls/lists/ListCtrl.h"
#include "platform/dialog/Dialog.h"
#include "res/Resource.h"

namespace {

// Supplies the window templates for the culture screens and finds one by its id. The style
// constants feed the control tables, the tables feed one template entry each through
// TARVAS3_TEMPLATE, and FindCultureDialogTemplate searches those entries. FindDialogTemplate in
// res/Dialogs.cpp calls this lookup for ids that its earlier tables do not know. All of it is
// constant data, so a returned pointer stays valid while the program runs.
constexpr DWORD kModeless = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
// Has no WS_SYSMENU, so a popup with a caption shows no close box.
constexpr DWORD kPopup = WS_POPUP | WS_BORDER | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
// Neither visible nor enabled: the button exists under its id but is not drawn and takes no input
// until code changes that.
constexpr DWORD kHiddenHelp = BS_PUSHBUTTON | BS_BITMAP | WS_DISABLED;
// One row at a time, and the selected row stays marked when the focus moves to a button.
constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kValue = WS_VISIBLE | SS_LEFT;
constexpr DWORD kText = WS_VISIBLE | WS_BORDER | SS_LEFT;
// SS_NOTIFY makes a static control report clicks to its parent; without it the pictures would be
// deaf to the mouse.
constexpr DWORD kPicture = WS_VISIBLE | SS_NOTIFY;

// 152 and 180: resizable; the window lays the list out.
constexpr DialogItemTemplate kItemList[] = {
    {"SysListView32", "", 1115, 5, 5, 170, 120, kList, 0},
    {"Button", "상세", IDOK, 40, 132, 44, 13, kDefButton, 0},
    {"Button", "닫음", IDCANCEL, 88, 132, 44, 13, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 136, 132, 12, 13, kHiddenHelp, 0},
};
// The item list made 35 units narrower, list and window alike (170 to 135, 180 to 145), with the
// three buttons moved 30 units left.
constexpr DialogItemTemplate kProductList[] = {
    {"SysListView32", "", 1120, 5, 5, 135, 120, kList, 0},
    {"Button", "상세", IDOK, 10, 132, 44, 13, kDefButton, 0},
    {"Button", "닫음", IDCANCEL, 58, 132, 44, 13, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 106, 132, 12, 13, kHiddenHelp, 0},
};

// 586: the item's picture, its description and what it raises.
constexpr DialogItemTemplate kCultureItem[] = {
    {"Static", "", 1107, 6, 6, 40, 40, kPicture, 0},
    {"Static", "", 1217, 52, 6, 150, 30, kText, 0},
    {"Static", "", 1601, 52, 40, 150, 30, kText, 0},
    {"Button", "닫음", IDCANCEL, 162, 76, 40, 14, kDefButton, 0},
};

// 587: the product's picture, value, technology and its two texts.
constexpr DialogItemTemplate kProduct[] = {
    {"Static", "", 1198, 6, 6, 40, 40, kPicture, 0},
    {"Static", "", 1217, 52, 6, 150, 9, kLabel, 0},
    {"Static", "기준가치", IDC_STATIC, 52, 20, 40, 9, kLabel, 0},
    {"Static", "", 1601, 96, 20, 40, 9, kValue, 0},
    {"Static", "영향문화", IDC_STATIC, 52, 32, 40, 9, kLabel, 0},
    {"Static", "", 1602, 96, 32, 40, 9, kValue, 0},
    {"Static", "", 1603, 6, 52, 196, 30, kText, 0},
    {"Button", "닫음", IDCANCEL, 162, 88, 40, 14, kDefButton, 0},
};

// 688: the facility's picture over its cell, its name, level and what it brings.
constexpr DialogItemTemplate kFacility[] = {
    {"Static", "", 1200, 6, 6, 40, 40, kPicture, 0},
    {"Static", "", 1601, 56, 6, 80, 9, kLabel, 0},
    {"Static", "", 1602, 140, 6, 50, 9, kLabel, 0},
    {"Static", "관련문화", IDC_STATIC, 56, 20, 44, 9, kLabel, 0},
    {"Static", "", 1603, 104, 20, 60, 9, kValue, 0},
    {"Static", "", 1604, 56, 32, 44, 9, kLabel, 0},
    {"Static", "", 1605, 104, 32, 60, 9, kValue, 0},
    {"Static", "징병수", IDC_STATIC, 56, 44, 44, 9, kLabel, 0},
    {"Static", "", 1606, 104, 44, 60, 9, kValue, 0},
    {"Button", "닫음", IDCANCEL, 150, 58, 40, 14, kDefButton, 0},
};

// 744: the item's picture and the event's text; closes at a click or by itself.
constexpr DialogItemTemplate kCultureItemPopup[] = {
    {"Static", "", 380, 6, 6, 40, 40, kPicture, 0},
    {"Static", "", 1601, 52, 6, 150, 40, kLabel, 0},
};

// The items argument must be a real array, since std::size takes the count from its type; a
// pointer would not compile. Adding a control to a table therefore needs no change here.
#define TARVAS3_TEMPLATE(id, caption, style, cx, cy, items) \
  {id, caption, style, 0, 0, 0, cx, cy, "굴림체", 10, items, static_cast<int>(std::size(items))}
// Each id should stand here once: the search stops at the first match, so a second entry with that
// id would never be reached.
const DialogTemplate kCultureDialogs[] = {
    TARVAS3_TEMPLATE(IDD_ITEM_LIST, "아이템 일람", kModeless | WS_THICKFRAME, 180, 150, kItemList),
    TARVAS3_TEMPLATE(IDD_PRODUCT_LIST, "특산품 일람", kModeless | WS_THICKFRAME, 145, 150, kProductList),
    TARVAS3_TEMPLATE(IDD_CULTURE_ITEM, "문화아이템 정보", kModeless, 208, 96, kCultureItem),
    TARVAS3_TEMPLATE(IDD_PRODUCT, "특산품 정보", kModeless, 208, 108, kProduct),
    TARVAS3_TEMPLATE(IDD_FACILITY, "시설정보", kModeless, 196, 78, kFacility),
    TARVAS3_TEMPLATE(IDD_CULTURE_ITEM_POPUP, "문화 아이템", kPopup | WS_CAPTION, 208, 52, kCultureItemPopup),
};
#undef TARVAS3_TEMPLATE

}  // namespace

// Returns null for an id that is not in the table, which lets the caller go on to its next lookup.
const DialogTemplate* FindCultureDialogTemplate(UINT id) {
  // The loop variable is a reference, so the address handed out is that of the table entry and not
  // of a local copy.
  for (const DialogTemplate& t : kCultureDialogs)
    if (t.id == id) return &t;
  return nullptr;
}
