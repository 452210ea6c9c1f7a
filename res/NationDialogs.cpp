// The nation windows' templates: the nation list, the nation window with its three pages and
// the relations window. In dialog units (2 pixels each way).
#include <iterator>

#include "platform/controls/Button.h"
#include "platform/controls/Static.h"
#include "platform/controls/lists/ListCtrl.h"
#include "platform/dialog/Dialog.h"
#include "res/Resource.h"

namespace {

// Describes the nation windows as constant data: styles, then one control array per window or
// page, then an index table that gives each template its id, caption, size and font.
// FindNationDialogTemplate searches that index and hands out a pointer to the entry. The tabbed
// windows and their pages are separate templates, so the code that opens a window also has to look
// up its pages.
constexpr DWORD kModeless = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
// DS_CONTROL lets a page work as a part of its parent window, so Tab can move between the page's
// controls and the parent's.
constexpr DWORD kPage = WS_CHILD | DS_CONTROL | DS_SETFONT;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// Enter presses this button. In the list that is "상세" with IDOK, but in the relations and nation
// windows it is "닫음" with IDCANCEL, so Enter closes them.
constexpr DWORD kDefButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
// Without WS_VISIBLE and with WS_DISABLED the button keeps its id and place but is neither seen
// nor clickable.
constexpr DWORD kHiddenHelp = BS_PUSHBUTTON | BS_BITMAP | WS_DISABLED;
constexpr DWORD kTabs = WS_VISIBLE | WS_TABSTOP;
// LVS_SHOWSELALWAYS keeps the chosen row marked when the focus moves to a button such as "상세".
constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kValue = WS_VISIBLE | SS_RIGHT;
// SS_NOTIFY makes the static control report clicks to its parent, which it otherwise would not do.
constexpr DWORD kPicture = WS_VISIBLE | SS_NOTIFY;

// 150: the nation list, resizable; the window lays the list out.
constexpr DialogItemTemplate kNationList[] = {
    {"SysTabControl32", "", IDC_LIST_TABS, 5, 5, 390, 170, kTabs, 0},
    {"SysListView32", "", 1116, 10, 22, 380, 148, kList, 0},
    {"Button", "상세", IDOK, 250, 180, 44, 13, kDefButton, 0},
    {"Button", "닫음", IDCANCEL, 298, 180, 44, 13, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 346, 180, 12, 13, kHiddenHelp, 0},
};

// 748: 국교, resizable.
constexpr DialogItemTemplate kRelations[] = {
    {"SysListView32", "", 1116, 5, 5, 350, 140, kList, 0},
    {"Button", "닫음", IDCANCEL, 310, 150, 44, 13, kDefButton, 0},
};

// 159: the pages over a row of five buttons (the window spaces them) and the close button.
constexpr DialogItemTemplate kNation[] = {
    {"SysTabControl32", "", IDC_LIST_TABS, 4, 4, 262, 150, kTabs, 0},
    {"Button", "국교", 1125, 4, 158, 50, 14, kButton, 0},
    {"Button", "도시", 1124, 56, 158, 50, 14, kButton, 0},
    {"Button", "장군", 1106, 108, 158, 50, 14, kButton, 0},
    {"Button", "유닛", 151, 160, 158, 50, 14, kButton, 0},
    {"Button", "아이", 1427, 212, 158, 50, 14, kButton, 0},
    {"Button", "닫음", IDCANCEL, 214, 178, 52, 14, kDefButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 198, 178, 12, 14, kHiddenHelp, 0},
};

// ---- the pages, 250 × 128 ----

constexpr short Row(int i) { return static_cast<short>(8 + 13 * i); }
// Expands to two items, a label and its value, so one use adds two to the array's size. Row 8 lies
// at 8 + 13 * 8 = 112 and ends at 121, inside the page's 128. The pages repeat ids such as 1601,
// which works because each page is its own dialog.
#define TARVAS3_FIELD(row, label, id, width, style)                       \
  {"Static", label, IDC_STATIC, 52, Row(row), 40, 9, kLabel, 0},        \
  {                                                                       \
    "Static", "", id, 96, Row(row), width, 9, style, 0                    \
  }

// 758: 일반.
constexpr DialogItemTemplate kGeneral[] = {
    {"Static", "", 1218, 8, 8, 32, 40, kPicture, 0},
    TARVAS3_FIELD(0, "국명", 1601, 140, kLabel),
    TARVAS3_FIELD(1, "국왕", 1602, 140, kLabel),
    TARVAS3_FIELD(2, "수도", 1603, 140, kLabel),
    TARVAS3_FIELD(3, "도시", 1604, 40, kValue),
    TARVAS3_FIELD(4, "장군", 1605, 40, kValue),
    TARVAS3_FIELD(5, "병사", 1606, 40, kValue),
    TARVAS3_FIELD(6, "우호", 1607, 40, kValue),
    TARVAS3_FIELD(7, "혼인", 1608, 40, kValue),
    TARVAS3_FIELD(8, "동맹", 1609, 80, kLabel),
};

// 759: 아이템.
constexpr DialogItemTemplate kItems[] = {
    {"SysListView32", "", 1115, 4, 4, 242, 120, kList, 0},
};

// 834: 파워업.
constexpr DialogItemTemplate kPower[] = {
    {"Static", "", 1218, 8, 8, 32, 40, kPicture, 0},
    TARVAS3_FIELD(0, "국명", 1601, 140, kLabel),
    TARVAS3_FIELD(1, "국왕", 1602, 140, kLabel),
    TARVAS3_FIELD(3, "국력", 1395, 40, kValue),
    TARVAS3_FIELD(4, "칭호", 1396, 140, kLabel),
};
#undef TARVAS3_FIELD

// The items argument must be the array itself, since std::size does not accept a pointer. The font
// also affects the layout, because dialog units are derived from it.
#define TARVAS3_TEMPLATE(id, caption, style, cx, cy, items) \
  {id, caption, style, 0, 0, 0, cx, cy, "굴림체", 10, items, static_cast<int>(std::size(items))}
// A page of 250 × 128 fits the nation window's tab control of 262 × 150, leaving 22 units of
// height for the tabs and edges.
const DialogTemplate kNationDialogs[] = {
    TARVAS3_TEMPLATE(IDD_NATION_LIST, "국일람", kModeless | WS_THICKFRAME, 400, 198, kNationList),
    TARVAS3_TEMPLATE(IDD_NATION_RELATIONS, "국교", kModeless | WS_THICKFRAME, 360, 168, kRelations),
    TARVAS3_TEMPLATE(IDD_NATION, "국가정보", kModeless, 270, 196, kNation),
    TARVAS3_TEMPLATE(IDD_NATION_GENERAL, "", kPage, 250, 128, kGeneral),
    TARVAS3_TEMPLATE(IDD_NATION_ITEMS, "", kPage, 250, 128, kItems),
    TARVAS3_TEMPLATE(IDD_NATION_POWER, "", kPage, 250, 128, kPower),
};
#undef TARVAS3_TEMPLATE

}  // namespace

const DialogTemplate* FindNationDialogTemplate(UINT id) {
  // Taken by reference so that the returned address is that of the table's entry.
  for (const DialogTemplate& t : kNationDialogs)
    if (t.id == id) return &t;
  return nullptr;
}
