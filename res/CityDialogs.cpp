// The city window's templates: the commanding and the read-only window, the seven pages, the
// city list and the four command dialogs of a city. In dialog units (2 pixels each way).
#include <iterator>

#include "platform/controls/Button.h"
#include "platform/controls/Static.h"
#include "platform/controls/lists/ListCtrl.h"
#include "platform/dialog/Dialog.h"
#include "res/Resource.h"

namespace {

// Neither this style nor the two below has WS_VISIBLE, so a window made from it with CreateDialog
// semantics stays hidden until the creating code shows it, which leaves time to fill the controls
// first. The two city windows use it as it stands, and the city list adds WS_THICKFRAME for a
// sizing border. DS_SETFONT says that the template carries a font, which each row of the table at
// the end supplies.
constexpr DWORD kModeless = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
// Used by the four command dialogs. DS_CENTER places the dialog in the middle of the screen's
// working area, so the template needs no position of its own.
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
// A page is a child of another window and has no caption or border, which is why its caption in
// the table is empty. DS_CONTROL lets the Tab key walk from the parent's controls into the page's
// controls and back; without it keyboard users would not get through a page in the normal order.
constexpr DWORD kPage = WS_CHILD | DS_CONTROL | DS_SETFONT;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// The button that Enter presses when no other push button has the focus. Each window or dialog
// here has exactly one, and the pages have none. Delegation, banquet and marriage put it on
// IDCANCEL, so a stray Enter backs out instead of carrying out the command; the banish dialog and
// the city list have it on IDOK.
constexpr DWORD kDefButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
// Right-aligned so that numbers of different length line up on their last digit. Names and other
// text use kLabel instead, even where they are filled in at run time.
constexpr DWORD kValue = WS_VISIBLE | SS_RIGHT;
// A group box is only a drawn frame and takes no tab stop. In the item lists it stands before the
// controls it surrounds.
constexpr DWORD kFrame = WS_VISIBLE | BS_GROUPBOX;
// SS_NOTIFY makes the static control report clicks to its parent; a plain static lets the mouse
// through. The style names no bitmap or icon type, so the image does not come from the template.
constexpr DWORD kPicture = WS_VISIBLE | SS_NOTIFY;
// Lacks WS_VISIBLE and has WS_DISABLED, so the button starts out neither seen nor usable: code
// that wants it must both show and enable it. Each window and dialog has one, the pages do not.
constexpr DWORD kHiddenHelp = BS_PUSHBUTTON | BS_BITMAP | WS_DISABLED;
constexpr DWORD kTabs = WS_VISIBLE | WS_TABSTOP;
// LVS_SHOWSELALWAYS keeps the chosen rows marked after the list loses the focus, which happens as
// soon as a button beside it is clicked. Several rows may be selected at once, as in the city list
// and the four banquet lists; the pages add LVS_SINGLESEL to allow one.
constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
// Not the automatic kind: a click only notifies the parent, and the dialog code itself has to
// check the new button and clear the old one. In the delegation dialog the ids run from 1741 to
// 1745 without a gap, and WS_GROUP on the first radio and on the button after the last bounds the
// set for the arrow keys.
constexpr DWORD kRadio = WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON;

// Left edge of command column i. Buttons are 36 wide, so a step of 39 leaves a gap of 3. Col(0) is
// 4 and Col(6) is 238, so the seventh button ends at 274, just inside the tab control's right edge
// at 276; an eighth column would run into the controls that start at 282.
constexpr short Col(int i) { return static_cast<short>(4 + 39 * i); }

// 153: the player's city: the pages, two rows of commands under them, the unit buttons (made
// by the window) and the rest on the right.
constexpr DialogItemTemplate kUserCity[] = {
    {"SysTabControl32", "", IDC_LIST_TABS, 4, 4, 272, 168, kTabs, 0},
    {"Button", "국가", 1112, Col(0), 176, 36, 14, kButton, 0},
    {"Button", "장군", 1106, Col(1), 176, 36, 14, kButton, 0},
    {"Button", "유닛", 151, Col(2), 176, 36, 14, kButton, 0},
    {"Button", "위임", 1111, Col(3), 176, 36, 14, kButton, 0},
    {"Button", "영주", 1064, Col(4), 176, 36, 14, kButton, 0},
    {"Button", "매각", 1313, Col(5), 176, 36, 14, kButton, 0},
    {"Button", "구입", 1312, Col(6), 176, 36, 14, kButton, 0},
    {"Button", "추방", 1103, Col(0), 192, 36, 14, kButton, 0},
    {"Button", "등용", 1080, Col(1), 192, 36, 14, kButton, 0},
    {"Button", "혼인", 1061, Col(2), 192, 36, 14, kButton, 0},
    {"Button", "연회", 1105, Col(3), 192, 36, 14, kButton, 0},
    {"Button", "폐도", 1107, Col(4), 192, 36, 14, kButton, 0},
    {"Button", "양위", 1108, Col(5), 192, 36, 14, kButton, 0},
    {"Button", "가도", 1134, Col(6), 192, 36, 14, kButton, 0},
    {"Button", "징병", 1262, 282, 108, 52, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
    {"Button", "방벽", 1136, 282, 122, 52, 14, kButton, 0},
    {"Button", "＜", 1096, 282, 158, 25, 14, kButton, 0},
    {"Button", "＞", 1097, 309, 158, 25, 14, kButton, 0},
    {"Button", "닫음", IDCANCEL, 282, 192, 52, 14, kDefButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 282, 176, 12, 14, kHiddenHelp, 0},
};

// 155: the city of another, shown only.
constexpr DialogItemTemplate kCompCity[] = {
    {"SysTabControl32", "", IDC_LIST_TABS, 4, 4, 272, 168, kTabs, 0},
    {"Button", "국가", 1112, 282, 8, 52, 14, kButton, 0},
    {"Button", "장군", 1106, 282, 26, 52, 14, kButton, 0},
    {"Button", "유닛", 151, 282, 44, 52, 14, kButton, 0},
    {"Button", "＜", 1096, 282, 122, 25, 14, kButton, 0},
    {"Button", "＞", 1097, 309, 122, 25, 14, kButton, 0},
    {"Button", "닫음", IDCANCEL, 282, 158, 52, 14, kDefButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 282, 140, 12, 14, kHiddenHelp, 0},
};

// ---- the pages, 260 × 146 ----

constexpr short Row(int i) { return static_cast<short>(10 + 12 * i); }

// 646: 일반.
constexpr DialogItemTemplate kOverview[] = {
    {"Static", "", 1219, 8, 8, 32, 40, kPicture, 0},
    {"Static", "", 1353, 8, 56, 12, 12, kPicture, 0},
    {"Static", "", 1354, 24, 56, 12, 12, kPicture, 0},
    {"Static", "명칭", IDC_STATIC, 52, Row(0), 40, 9, kLabel, 0},
    {"Static", "", 1217, 96, Row(0), 100, 9, kLabel, 0},
    {"Static", "국명", IDC_STATIC, 52, Row(1), 40, 9, kLabel, 0},
    {"Static", "", 1112, 96, Row(1), 100, 9, kLabel, 0},
    {"Static", "영주", IDC_STATIC, 52, Row(2), 40, 9, kLabel, 0},
    {"Static", "", 1064, 96, Row(2), 100, 9, kLabel, 0},
    {"Static", "장군", IDC_STATIC, 52, Row(3), 40, 9, kLabel, 0},
    {"Static", "", 1601, 96, Row(3), 56, 9, kValue, 0},
    {"Static", "규모", IDC_STATIC, 52, Row(4), 40, 9, kLabel, 0},
    {"Static", "", 1602, 96, Row(4), 56, 9, kValue, 0},
    {"Static", "부상병", IDC_STATIC, 52, Row(5), 40, 9, kLabel, 0},
    {"Static", "", 1603, 96, Row(5), 56, 9, kValue, 0},
    {"Static", "방어도", IDC_STATIC, 52, Row(6), 40, 9, kLabel, 0},
    {"Static", "", 1604, 96, Row(6), 56, 9, kValue, 0},
    {"Static", "금", IDC_STATIC, 160, Row(3), 36, 9, kLabel, 0},
    {"Static", "", 1605, 196, Row(3), 56, 9, kValue, 0},
    {"Static", "병사", IDC_STATIC, 160, Row(4), 36, 9, kLabel, 0},
    {"Static", "", 1606, 196, Row(4), 56, 9, kValue, 0},
    {"Static", "군량", IDC_STATIC, 160, Row(5), 36, 9, kLabel, 0},
    {"Static", "", 1607, 196, Row(5), 56, 9, kValue, 0},
    {"Static", "특산품", IDC_STATIC, 160, Row(6), 36, 9, kLabel, 0},
    {"Static", "", 1608, 196, Row(6), 56, 9, kValue, 0},
};

// 649: 문화, the ten levels on the left and the chart on the right.
#define TARVAS3_TECH_ROW(i, name)                                                              \
  {"Static", name, IDC_STATIC, 8, Row(i), 30, 9, kLabel, 0},                                  \
      {"Static", "", 1601 + (i), 40, Row(i), 24, 9, kValue, 0},                               \
  {                                                                                            \
    "Static", "", 1941 + (i), 68, static_cast<short>(Row(i) - 1), 10, 10, kPicture, 0          \
  }
// Each macro use expands to three items: name, value and picture. Row 3, for example, sits at y 46
// with value id 1604 and picture id 1944, the picture one unit higher because it is 10 tall
// against 9 for the text. The last row ends at 127, inside the page's 146. Ids from 1601 on also
// occur in other templates, so a control must be looked up through its own page. The chart item
// 1314 has style 0 and is therefore created invisible.
constexpr DialogItemTemplate kTech[] = {
    TARVAS3_TECH_ROW(0, "농경"), TARVAS3_TECH_ROW(1, "목축"), TARVAS3_TECH_ROW(2, "무기"),
    TARVAS3_TECH_ROW(3, "전술"), TARVAS3_TECH_ROW(4, "항해"), TARVAS3_TECH_ROW(5, "건축"),
    TARVAS3_TECH_ROW(6, "학술"), TARVAS3_TECH_ROW(7, "예술"), TARVAS3_TECH_ROW(8, "의술"),
    TARVAS3_TECH_ROW(9, "공예"),
    {"Static", "", 1314, 104, 6, 140, 134, 0, 0},
};
#undef TARVAS3_TECH_ROW

// 647: 수지.
constexpr DialogItemTemplate kFinance[] = {
    {"Static", "보유", IDC_STATIC, 60, 14, 50, 9, WS_VISIBLE | SS_CENTER, 0},
    {"Static", "수입", IDC_STATIC, 120, 14, 50, 9, WS_VISIBLE | SS_CENTER, 0},
    {"Static", "지출", IDC_STATIC, 180, 14, 50, 9, WS_VISIBLE | SS_CENTER, 0},
    {"Static", "금", IDC_STATIC, 16, 34, 36, 9, kLabel, 0},
    {"Static", "", 1601, 60, 34, 50, 9, kValue, 0},
    {"Static", "", 1602, 120, 34, 50, 9, kValue, 0},
    {"Static", "", 1603, 180, 34, 50, 9, kValue, 0},
    {"Static", "군량", IDC_STATIC, 16, 54, 36, 9, kLabel, 0},
    {"Static", "", 1604, 60, 54, 50, 9, kValue, 0},
    {"Static", "", 1605, 120, 54, 50, 9, kValue, 0},
    {"Static", "", 1606, 180, 54, 50, 9, kValue, 0},
    {"Static", "병사", IDC_STATIC, 16, 74, 36, 9, kLabel, 0},
    {"Static", "", 1607, 60, 74, 50, 9, kValue, 0},
    {"Static", "", 1608, 120, 74, 50, 9, kValue, 0},
    {"Static", "――", IDC_STATIC, 180, 74, 50, 9, kValue, 0},
};

// This page and the next three hold nothing but one list, 252 by 138 at 4,4, which leaves a margin
// of 4 on all sides of the 260 by 146 page. They differ only in the list's id. They are still
// arrays, of one element, because the table macro takes its count with std::size.
constexpr DialogItemTemplate kProductPage[] = {{"SysListView32", "", 1120, 4, 4, 252, 138, kList | LVS_SINGLESEL, 0}};
constexpr DialogItemTemplate kItemPage[] = {{"SysListView32", "", 1115, 4, 4, 252, 138, kList | LVS_SINGLESEL, 0}};
constexpr DialogItemTemplate kTradePage[] = {{"SysListView32", "", 1113, 4, 4, 252, 138, kList | LVS_SINGLESEL, 0}};
constexpr DialogItemTemplate kConscriptPage[] = {{"SysListView32", "", 1346, 4, 4, 252, 138, kList | LVS_SINGLESEL, 0}};

// 145: the city list, resizable; the window lays the list out.
constexpr DialogItemTemplate kCityList[] = {
    {"SysTabControl32", "", IDC_LIST_TABS, 5, 5, 310, 170, kTabs, 0},
    {"SysListView32", "", 1821, 10, 22, 300, 148, kList, 0},
    {"Button", "상세", IDOK, 180, 180, 44, 13, kDefButton, 0},
    {"Button", "닫음", IDCANCEL, 228, 180, 44, 13, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 276, 180, 12, 13, kHiddenHelp, 0},
};

// 518: 도시 위임.
constexpr DialogItemTemplate kDelegation[] = {
    {"Button", "위임방침", IDC_STATIC, 6, 4, 110, 86, kFrame, 0},
    {"Button", "안한다", 1741, 14, 16, 96, 11, kRadio | WS_GROUP, 0},
    {"Button", "적극공격", 1742, 14, 30, 96, 11, kRadio, 0},
    {"Button", "소극공격", 1743, 14, 44, 96, 11, kRadio, 0},
    {"Button", "수송중시", 1744, 14, 58, 96, 11, kRadio, 0},
    {"Button", "내정중시", 1745, 14, 72, 96, 11, kRadio, 0},
    {"Button", "목표도시", 1701, 124, 8, 60, 14, kButton | WS_GROUP, 0},
    {"Static", "", 1601, 124, 28, 76, 9, WS_VISIBLE | WS_BORDER | SS_LEFT, 0},
    {"Button", "실행", IDOK, 124, 76, 38, 14, kButton, 0},
    {"Button", "중지", IDCANCEL, 164, 76, 38, 14, kDefButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 190, 8, 12, 14, kHiddenHelp, 0},
};

// 514: 추방.
constexpr DialogItemTemplate kBanish[] = {
    {"Static", "", 1306, 6, 6, 32, 40, kPicture, 0},
    {"Static", "", 1601, 46, 6, 80, 9, kLabel, 0},
    {"Static", "연령", IDC_STATIC, 46, 18, 30, 9, kLabel, 0},
    {"Static", "", 1602, 80, 18, 20, 9, kValue, 0},
    {"Static", "정치", IDC_STATIC, 46, 28, 30, 9, kLabel, 0},
    {"Static", "", 1603, 80, 28, 20, 9, kValue, 0},
    {"Static", "전투", IDC_STATIC, 46, 38, 30, 9, kLabel, 0},
    {"Static", "", 1604, 80, 38, 20, 9, kValue, 0},
    {"Static", "지모", IDC_STATIC, 106, 18, 30, 9, kLabel, 0},
    {"Static", "", 1605, 136, 18, 20, 9, kValue, 0},
    {"Static", "이 자를 추방하겠습니까？", IDC_STATIC, 6, 54, 150, 9, kLabel, 0},
    {"Button", "상세", IDC_DETAILS, 6, 68, 38, 14, kButton, 0},
    {"Button", "실행", IDOK, 78, 68, 38, 14, kDefButton, 0},
    {"Button", "중지", IDCANCEL, 120, 68, 38, 14, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 46, 68, 12, 14, kHiddenHelp, 0},
};

// 517: 연회 준비: who may come on the left, who is invited on the right.
constexpr DialogItemTemplate kBanquetPrep[] = {
    {"SysListView32", "", 1821, 6, 6, 130, 60, kList, 0},
    {"SysListView32", "", 1822, 6, 70, 130, 80, kList, 0},
    {"Button", "참\n가\n\n>>", 1701, 140, 40, 20, 40, kButton | BS_MULTILINE, 0},
    {"Button", "중\n지\n\n<<", 1702, 140, 86, 20, 40, kButton | BS_MULTILINE, 0},
    {"SysListView32", "", 1823, 164, 6, 130, 60, kList, 0},
    {"SysListView32", "", 1824, 164, 70, 130, 80, kList, 0},
    {"Static", "참가", IDC_STATIC, 6, 156, 24, 9, kLabel, 0},
    {"Static", "", 1601, 30, 156, 24, 9, kValue, 0},
    {"Static", "경비", IDC_STATIC, 60, 156, 24, 9, kLabel, 0},
    {"Static", "", 1602, 84, 156, 34, 9, kValue, 0},
    {"Static", "도시상비금", IDC_STATIC, 124, 156, 44, 9, kLabel, 0},
    {"Static", "", 1603, 168, 156, 34, 9, kValue, 0},
    {"Button", "상세", IDC_DETAILS, 6, 170, 38, 14, kButton, 0},
    {"Button", "실행", IDOK, 214, 170, 38, 14, kButton, 0},
    {"Button", "중지", IDCANCEL, 256, 170, 38, 14, kDefButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 196, 170, 12, 14, kHiddenHelp, 0},
};

// 515: 혼인: the husband on the left, the princess on the right.
constexpr DialogItemTemplate kMarriage[] = {
    {"Button", "", IDC_STATIC, 4, 2, 120, 94, kFrame, 0},
    {"Static", "", 1307, 10, 12, 32, 40, kPicture, 0},
    {"Static", "", 1601, 48, 12, 72, 9, kLabel, 0},
    {"Static", "", 1602, 48, 24, 72, 9, kLabel, 0},
    {"Static", "연령", IDC_STATIC, 48, 36, 30, 9, kLabel, 0},
    {"Static", "", 1603, 80, 36, 20, 9, kValue, 0},
    {"Static", "정치", IDC_STATIC, 10, 58, 30, 9, kLabel, 0},
    {"Static", "", 1604, 40, 58, 20, 9, kValue, 0},
    {"Static", "전투", IDC_STATIC, 62, 58, 30, 9, kLabel, 0},
    {"Static", "", 1605, 92, 58, 20, 9, kValue, 0},
    {"Static", "지모", IDC_STATIC, 10, 70, 30, 9, kLabel, 0},
    {"Static", "", 1606, 40, 70, 20, 9, kValue, 0},
    {"Button", "변경", 1701, 80, 80, 38, 13, kButton, 0},
    {"Button", "", IDC_STATIC, 128, 2, 120, 94, kFrame, 0},
    {"Static", "", 1308, 134, 12, 32, 40, kPicture, 0},
    {"Static", "", 1607, 172, 12, 72, 9, kLabel, 0},
    {"Static", "어머니", IDC_STATIC, 172, 24, 30, 9, kLabel, 0},
    {"Static", "", 1608, 172, 36, 72, 9, kLabel, 0},
    {"Static", "연령", IDC_STATIC, 172, 48, 30, 9, kLabel, 0},
    {"Static", "", 1609, 204, 48, 20, 9, kValue, 0},
    {"Button", "변경", 1702, 204, 80, 38, 13, kButton, 0},
    {"Button", "실행", IDOK, 168, 100, 38, 14, kButton, 0},
    {"Button", "중지", IDCANCEL, 210, 100, 38, 14, kDefButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 150, 100, 12, 14, kHiddenHelp, 0},
};

// The item count comes from the array itself, so adding or removing a control needs no second
// edit. The items argument must be a real array, since std::size does not accept a pointer. The
// template keeps only the array's address, which stays valid because the arrays have static
// storage. Font and size are the same for all, so the dialog units mean the same in each.
#define TARVAS3_TEMPLATE(id, caption, style, cx, cy, items) \
  {id, caption, style, 0, 0, 0, cx, cy, "굴림체", 10, items, static_cast<int>(std::size(items))}
// Rows are found by id, so their order is free, but an id must occur once: a second row with the
// same id would never be reached. The seven pages share one size, 260 by 146, so that any of them
// fits the same place inside the 272 by 168 tab control. When controls are moved, cx and cy here
// must still enclose them: in the player's window the right column ends at 334 of 340 and the
// lower row at 206 of 210.
const DialogTemplate kCityDialogs[] = {
    TARVAS3_TEMPLATE(IDD_USER_CITY, "도시정보", kModeless, 340, 210, kUserCity),
    TARVAS3_TEMPLATE(IDD_COMP_CITY, "도시정보", kModeless, 340, 176, kCompCity),
    TARVAS3_TEMPLATE(IDD_CITY_OVERVIEW, "", kPage, 260, 146, kOverview),
    TARVAS3_TEMPLATE(IDD_CITY_TECH, "", kPage, 260, 146, kTech),
    TARVAS3_TEMPLATE(IDD_CITY_FINANCE, "", kPage, 260, 146, kFinance),
    TARVAS3_TEMPLATE(IDD_CITY_PRODUCTS, "", kPage, 260, 146, kProductPage),
    TARVAS3_TEMPLATE(IDD_CITY_ITEMS, "", kPage, 260, 146, kItemPage),
    TARVAS3_TEMPLATE(IDD_CITY_TRADE, "", kPage, 260, 146, kTradePage),
    TARVAS3_TEMPLATE(IDD_CITY_CONSCRIPT, "", kPage, 260, 146, kConscriptPage),
    TARVAS3_TEMPLATE(IDD_CITY_LIST, "도시일람", kModeless | WS_THICKFRAME, 320, 198, kCityList),
    TARVAS3_TEMPLATE(IDD_DELEGATION, "도시 위임", kModal, 208, 96, kDelegation),
    TARVAS3_TEMPLATE(IDD_BANISH, "추방", kModal, 164, 88, kBanish),
    TARVAS3_TEMPLATE(IDD_BANQUET_PREP, "연회 준비", kModal, 300, 190, kBanquetPrep),
    TARVAS3_TEMPLATE(IDD_MARRIAGE, "혼인", kModal, 252, 120, kMarriage),
};
#undef TARVAS3_TEMPLATE

}  // namespace

// Returns a pointer into the constant table above. It stays valid for the whole run and must not
// be freed.
const DialogTemplate* FindCityDialogTemplate(UINT id) {
  // The loop variable has to be a reference: with a copy, the returned address would point to a
  // local that is gone after the return.
  for (const DialogTemplate& t : kCityDialogs)
    if (t.id == id) return &t;
  // An id that belongs to none of these templates gives null, so the result must be tested before
  // use.
  return nullptr;
}
