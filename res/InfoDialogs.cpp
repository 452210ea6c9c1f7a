// The information windows' templates: the general list, the general window and its six pages.
// In dialog units (2 pixels each way). Each picture control of a page exists twice, one for
// modal and one for modeless use; the page hides the other.
#include <iterator>

#include "platform/controls/Button.h"
#include "platform/controls/Static.h"
#include "platform/controls/lists/ListBox.h"
#include "platform/controls/lists/ListCtrl.h"
#include "platform/dialog/Dialog.h"
#include "res/Resource.h"

namespace {

// Lays out the general list, two general windows, the six pages shown in them and the facility
// choice, and finds each layout by dialog id. The windows are popups, while the pages are child
// dialogs sized to fit inside the tab control of a general window. Styles and macros build the
// item arrays, which the table at the end pairs with a caption, style, size and font. Control ids
// repeat between layouts, 1831 for instance in both the ability and the domestic page, so a
// control must be looked up in its own page's window.
constexpr DWORD kModeless = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
// DS_CENTER makes the 0, 0 position in the table irrelevant for the modal dialog; the modeless
// style has no such flag, so those windows start from the template position unless code moves
// them.
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// Enter presses the default button. In the two general windows that is the IDCANCEL button, so
// Enter and Escape both lead to closing; in the list and the facility choice it is IDOK.
constexpr DWORD kDefButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
// Starts hidden and disabled, so the 12-unit gap it takes in the button row stays blank until code
// shows it.
constexpr DWORD kHiddenHelp = BS_PUSHBUTTON | BS_BITMAP | WS_DISABLED;
// With no tab style given, the control draws its tabs along the top, which is why the general list
// starts at y 22 while its tab control starts at y 5.
constexpr DWORD kTabs = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;

// 147: the general list, resizable; the window lays the list out.
constexpr DialogItemTemplate kGeneralList[] = {
    {"SysTabControl32", "", IDC_LIST_TABS, 5, 5, 390, 170, kTabs, 0},
    {"SysListView32", "", 1114, 10, 22, 380, 148, kList, 0},
    {"Button", "상세", IDOK, 250, 180, 44, 13, kDefButton, 0},
    {"Button", "닫음", IDCANCEL, 298, 180, 44, 13, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 346, 180, 12, 13, kHiddenHelp, 0},
};

// WS_CHILD makes a page live inside another window, and DS_CONTROL lets the Tab key move between
// its controls and those of the parent. WS_VISIBLE is left out, so a new page stays hidden until
// it is shown; otherwise pages sharing the same area would appear over one another.
constexpr DWORD kPage = WS_CHILD | DS_CONTROL | DS_SETFONT;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kValue = WS_VISIBLE | SS_RIGHT;
// SS_NOTIFY makes a static control report clicks to its parent; a plain static would send none.
// WS_VISIBLE is set on both controls of a pair, so both show until the page hides one.
constexpr DWORD kPicture = WS_VISIBLE | SS_NOTIFY;
// Only the frame is set here. The template carries no range or position for a progress bar, so the
// page has to fill it in.
constexpr DWORD kGauge = WS_VISIBLE | WS_BORDER;

// 172: the player's own general: the six pages above the commands.
constexpr DialogItemTemplate kUserGeneral[] = {
    {"SysTabControl32", "", 1851, 4, 4, 262, 156, kTabs, 0},
    {"Button", "혼인", 1061, 4, 166, 36, 14, kButton, 0},
    {"Button", "추방", 1103, 42, 166, 36, 14, kButton, 0},
    {"Button", "아이", 1348, 80, 166, 36, 14, kButton, 0},
    {"Button", "왕비", 1122, 118, 166, 36, 14, kButton, 0},
    {"Button", "유닛", 151, 156, 166, 36, 14, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 196, 166, 12, 14, kHiddenHelp, 0},
    {"Button", "닫음", IDCANCEL, 230, 166, 36, 14, kDefButton, 0},
};
// 173: any other person's, to look at only.
constexpr DialogItemTemplate kCompGeneral[] = {
    {"SysTabControl32", "", 1851, 4, 4, 262, 156, kTabs, 0},
    {"Button", "아이", 1348, 80, 166, 36, 14, kButton, 0},
    {"Button", "왕비", 1122, 118, 166, 36, 14, kButton, 0},
    {"Button", "유닛", 151, 156, 166, 36, 14, kButton, 0},
    {"Button", "닫음", IDCANCEL, 230, 166, 36, 14, kDefButton, 0},
};

// The two face controls, 396 and 397, share one rectangle and open all six pages. Other pairs work
// the same way with a fixed id distance: 3 for the ability icons (1861 and 1864), 4 for the
// proficiency, troop and grade icons (1867 and 1871), 12 for the specialties (1901 and 1913). The
// specialties run on from the domestic page, 1901 to 1906, into the battle page, 1907 to 1912, so
// a new id must not break that sequence.
#define TARVAS3_FACES {"Static", "", 396, 6, 6, 32, 40, kPicture, 0}, {"Static", "", 397, 6, 6, 32, 40, kPicture, 0}
// Yields a label and its value as two items. The label ends at x 86 and the value starts at 88, so
// a label wider than 40 units would be cut off or wrapped rather than push the value aside.
#define TARVAS3_FIELD(label, id, y) \
  {"Static", label, IDC_STATIC, 46, y, 40, 9, kLabel, 0}, {"Static", "", id, 88, y, 100, 9, kLabel, 0}

// 755: 일반.
constexpr DialogItemTemplate kProfile[] = {
    TARVAS3_FACES,
    {"Static", "", 1217, 46, 6, 140, 9, kLabel, 0},
    TARVAS3_FIELD("소속도시", 1124, 18),
    TARVAS3_FIELD("소속국", 1112, 28),
    TARVAS3_FIELD("출신지역", 1300, 38),
    TARVAS3_FIELD("문화권", 1363, 48),
    TARVAS3_FIELD("신분", 1364, 58),
    {"Static", "훈공", IDC_STATIC, 46, 72, 30, 9, kLabel, 0},
    {"Static", "", 1365, 76, 72, 20, 9, kValue, 0},
    {"Static", "충성", IDC_STATIC, 110, 72, 30, 9, kLabel, 0},
    {"Static", "", 1366, 140, 72, 20, 9, kValue, 0},
    {"Static", "연령", IDC_STATIC, 46, 84, 30, 9, kLabel, 0},
    {"Static", "", 1367, 76, 84, 20, 9, kValue, 0},
    {"Static", "봉직년", IDC_STATIC, 110, 84, 30, 9, kLabel, 0},
    {"Static", "", 1368, 140, 84, 20, 9, kValue, 0},
    {"Button", "얼굴변경", 1380, 6, 52, 36, 14, kButton, 0},
};

// 754: 능력: the three abilities as gauges.
constexpr DialogItemTemplate kAbilities[] = {
    TARVAS3_FACES,
    {"Static", "", 1861, 46, 10, 16, 16, kPicture, 0}, {"Static", "", 1864, 46, 10, 16, 16, kPicture, 0},
    {"Static", "", 1862, 46, 34, 16, 16, kPicture, 0}, {"Static", "", 1865, 46, 34, 16, 16, kPicture, 0},
    {"Static", "", 1863, 46, 58, 16, 16, kPicture, 0}, {"Static", "", 1866, 46, 58, 16, 16, kPicture, 0},
    {"msctls_progress32", "", 1831, 68, 14, 130, 9, kGauge, 0},
    {"msctls_progress32", "", 1832, 68, 38, 130, 9, kGauge, 0},
    {"msctls_progress32", "", 1833, 68, 62, 130, 9, kGauge, 0},
    {"Static", "", 1601, 204, 14, 20, 9, kValue, 0},
    {"Static", "", 1602, 204, 38, 20, 9, kValue, 0},
    {"Static", "", 1603, 204, 62, 20, 9, kValue, 0},
};

// 757: 내정: four proficiencies and the six domestic specialties.
constexpr DialogItemTemplate kDomestic[] = {
    TARVAS3_FACES,
    {"Static", "", 1867, 46, 6, 16, 16, kPicture, 0},  {"Static", "", 1871, 46, 6, 16, 16, kPicture, 0},
    {"Static", "", 1868, 46, 24, 16, 16, kPicture, 0}, {"Static", "", 1872, 46, 24, 16, 16, kPicture, 0},
    {"Static", "", 1869, 46, 42, 16, 16, kPicture, 0}, {"Static", "", 1873, 46, 42, 16, 16, kPicture, 0},
    {"Static", "", 1870, 46, 60, 16, 16, kPicture, 0}, {"Static", "", 1874, 46, 60, 16, 16, kPicture, 0},
    {"msctls_progress32", "", 1831, 68, 10, 150, 9, kGauge, 0},
    {"msctls_progress32", "", 1832, 68, 28, 150, 9, kGauge, 0},
    {"msctls_progress32", "", 1833, 68, 46, 150, 9, kGauge, 0},
    {"msctls_progress32", "", 1834, 68, 64, 150, 9, kGauge, 0},
    {"Static", "", 1901, 46, 84, 24, 24, kPicture, 0},  {"Static", "", 1913, 46, 84, 24, 24, kPicture, 0},
    {"Static", "", 1902, 74, 84, 24, 24, kPicture, 0},  {"Static", "", 1914, 74, 84, 24, 24, kPicture, 0},
    {"Static", "", 1903, 102, 84, 24, 24, kPicture, 0}, {"Static", "", 1915, 102, 84, 24, 24, kPicture, 0},
    {"Static", "", 1904, 130, 84, 24, 24, kPicture, 0}, {"Static", "", 1916, 130, 84, 24, 24, kPicture, 0},
    {"Static", "", 1905, 158, 84, 24, 24, kPicture, 0}, {"Static", "", 1917, 158, 84, 24, 24, kPicture, 0},
    {"Static", "", 1906, 186, 84, 24, 24, kPicture, 0}, {"Static", "", 1918, 186, 84, 24, 24, kPicture, 0},
};

// 636: 전투: the four troop types with their grades and the six battle specialties.
constexpr DialogItemTemplate kBattle[] = {
    TARVAS3_FACES,
    {"Static", "", 1875, 46, 8, 16, 16, kPicture, 0},   {"Static", "", 1879, 46, 8, 16, 16, kPicture, 0},
    {"Static", "", 1876, 90, 8, 16, 16, kPicture, 0},   {"Static", "", 1880, 90, 8, 16, 16, kPicture, 0},
    {"Static", "", 1877, 134, 8, 16, 16, kPicture, 0},  {"Static", "", 1881, 134, 8, 16, 16, kPicture, 0},
    {"Static", "", 1878, 178, 8, 16, 16, kPicture, 0},  {"Static", "", 1882, 178, 8, 16, 16, kPicture, 0},
    {"Static", "", 1951, 64, 8, 16, 16, kPicture, 0},   {"Static", "", 1955, 64, 8, 16, 16, kPicture, 0},
    {"Static", "", 1952, 108, 8, 16, 16, kPicture, 0},  {"Static", "", 1956, 108, 8, 16, 16, kPicture, 0},
    {"Static", "", 1953, 152, 8, 16, 16, kPicture, 0},  {"Static", "", 1957, 152, 8, 16, 16, kPicture, 0},
    {"Static", "", 1954, 196, 8, 16, 16, kPicture, 0},  {"Static", "", 1958, 196, 8, 16, 16, kPicture, 0},
    {"Static", "", 1907, 46, 60, 24, 24, kPicture, 0},  {"Static", "", 1919, 46, 60, 24, 24, kPicture, 0},
    {"Static", "", 1908, 74, 60, 24, 24, kPicture, 0},  {"Static", "", 1920, 74, 60, 24, 24, kPicture, 0},
    {"Static", "", 1909, 102, 60, 24, 24, kPicture, 0}, {"Static", "", 1921, 102, 60, 24, 24, kPicture, 0},
    {"Static", "", 1910, 130, 60, 24, 24, kPicture, 0}, {"Static", "", 1922, 130, 60, 24, 24, kPicture, 0},
    {"Static", "", 1911, 158, 60, 24, 24, kPicture, 0}, {"Static", "", 1923, 158, 60, 24, 24, kPicture, 0},
    {"Static", "", 1912, 186, 60, 24, 24, kPicture, 0}, {"Static", "", 1924, 186, 60, 24, 24, kPicture, 0},
};

// 637: 열전.
constexpr DialogItemTemplate kBiography[] = {
    TARVAS3_FACES,
    {"Static", "", 1217, 46, 6, 190, 9, kLabel, 0},
    {"Static", "", 1138, 46, 20, 196, 110, WS_VISIBLE | WS_BORDER | SS_LEFT, 0},
};

// 756: 혈연.
constexpr DialogItemTemplate kRelatives[] = {
    TARVAS3_FACES,
    {"SysListView32", "", 1821, 46, 6, 196, 124, kList, 0},
};
// 239: 시설선택: the facilities on the left, the preview and its text on the right.
constexpr DialogItemTemplate kFacilityChoice[] = {
    {"ListBox", "", 1135, 6, 6, 80, 112, WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0},
    {"Static", "", 1318, 94, 6, 48, 48, kPicture, 0},
    {"Static", "", 1601, 94, 60, 110, 40, WS_VISIBLE | SS_LEFT, 0},
    {"Button", "", 1761, 94, 102, 110, 18, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE, 0},
    {"Button", "결정", IDOK, 118, 124, 40, 14, kDefButton, 0},
    {"Button", "중지", IDCANCEL, 162, 124, 40, 14, kButton, 0},
};
#undef TARVAS3_FACES
#undef TARVAS3_FIELD

// The three zeros and the font are the same for every entry here, so only the differing parts are
// passed. The item count comes from the array itself and follows when a control is added or
// removed.
#define TARVAS3_TEMPLATE(id, caption, style, cx, cy, items) \
  {id, caption, style, 0, 0, 0, cx, cy, "굴림체", 10, items, static_cast<int>(std::size(items))}
// The pages are 250 by 136 units and the tab control of both general windows is 262 by 156, which
// leaves 12 units across and 20 down for the borders and the tab row; enlarging a page means
// enlarging both windows. Pages have an empty caption because their style has no title bar.
const DialogTemplate kInfoDialogs[] = {
    TARVAS3_TEMPLATE(IDD_GENERAL_LIST, "장군일람", kModeless | WS_THICKFRAME, 400, 198, kGeneralList),
    TARVAS3_TEMPLATE(IDD_USER_GENERAL, "장군정보", kModeless, 270, 184, kUserGeneral),
    TARVAS3_TEMPLATE(IDD_COMP_GENERAL, "장군정보", kModeless, 270, 184, kCompGeneral),
    TARVAS3_TEMPLATE(IDD_GENERAL_PROFILE, "", kPage, 250, 136, kProfile),
    TARVAS3_TEMPLATE(IDD_GENERAL_ABILITIES, "", kPage, 250, 136, kAbilities),
    TARVAS3_TEMPLATE(IDD_GENERAL_DOMESTIC, "", kPage, 250, 136, kDomestic),
    TARVAS3_TEMPLATE(IDD_GENERAL_BATTLE, "", kPage, 250, 136, kBattle),
    TARVAS3_TEMPLATE(IDD_GENERAL_BIOGRAPHY, "", kPage, 250, 136, kBiography),
    TARVAS3_TEMPLATE(IDD_GENERAL_RELATIVES, "", kPage, 250, 136, kRelatives),
    TARVAS3_TEMPLATE(IDD_FACILITY_CHOICE, "시설선택", kModal, 210, 144, kFacilityChoice),
};
#undef TARVAS3_TEMPLATE

}  // namespace

// Compares the id with each entry in turn and stops at the first match, so a second entry with the
// same id would never be reached. The result points into the static table and is not the caller's
// to free.
const DialogTemplate* FindInfoDialogTemplate(UINT id) {
  // Binding by reference keeps &t the address of the table entry itself.
  for (const DialogTemplate& t : kInfoDialogs)
    if (t.id == id) return &t;
  // Null means the id belongs to none of these ten layouts, so the caller must test the result
  // before using it.
  return nullptr;
}
