// The battle's dialog templates, in dialog units (2 pixels each way).
#include <iterator>

#include "framework/visual/VOCtrl.h"
#include "platform/controls/Button.h"
#include "platform/controls/Static.h"
#include "platform/controls/lists/ListCtrl.h"
#include "platform/dialog/Dialog.h"
#include "res/Resource.h"

namespace {

// The battle windows are described by constant arrays of controls, and a table gives each of them
// its id, caption, style and size. FindWarDialogTemplate looks an id up in that table and returns
// the entry, which refers to the control array without copying it. The two information pages are
// templates of their own, in child style, beside the window whose tabs they belong to. Control ids
// have meaning within one template: 1601 is a value on the general page but a label on the gate
// panel.
constexpr DWORD kModeless = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
// Unlike the modeless style, this one adds the fixed dialog frame and DS_CENTER, so the window
// opens centred. DS_SETFONT, present in all three window styles, says that the template names its
// own font and size.
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
// WS_CHILD places the page inside its parent, and DS_CONTROL makes its controls part of the
// parent's keyboard navigation.
constexpr DWORD kPage = WS_CHILD | DS_CONTROL | DS_SETFONT;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
// Figures are right-aligned so that their digits line up below each other; names and captions use
// kLabel.
constexpr DWORD kValue = WS_VISIBLE | SS_RIGHT;
// Visible from the start, but no tab stop. The facing choice spells out its own help style without
// WS_VISIBLE, so there the button begins hidden.
constexpr DWORD kHelp = WS_VISIBLE | BS_PUSHBUTTON | BS_BITMAP;
constexpr DWORD kFrame = WS_VISIBLE | BS_GROUPBOX;
constexpr DWORD kPicture = WS_VISIBLE | VOCS_ASKIMAGE;  // the window gives the picture
// For the progress bars, which show a value and take no input, hence no tab stop.
constexpr DWORD kGauge = WS_VISIBLE | WS_BORDER;
constexpr DWORD kTabs = WS_VISIBLE | WS_TABSTOP;
// LVS_SHOWSELALWAYS keeps the chosen row marked when the focus moves to a button. Single selection
// is not part of this style; the lists that want it add LVS_SINGLESEL themselves.
constexpr DWORD kReport = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;

// 311: the information window: the two pages under the tabs.
constexpr DialogItemTemplate kWarInfo[] = {
    {"SysTabControl32", "", 1851, 4, 4, 160, 108, kTabs, 0},
    {"Button", "닫음", IDOK, 124, 116, 40, 13, kDefButton, 0},
    {"Button", "", IDCANCEL, 0, 0, 1, 1, BS_PUSHBUTTON, 0},
};

// 678: the corps page.
constexpr DialogItemTemplate kWarInfoCorps[] = {
    {CVOCtrl::kClassName, "", 1875, 4, 4, 48, 40, kPicture, 0},
    {"Static", "공격횟수", 1701, 58, 4, 40, 9, kLabel, 0},
    {"Static", "", 1159, 100, 4, 48, 9, kValue, 0},
    {"Static", "이동력", 1702, 58, 15, 40, 9, kLabel, 0},
    {"Static", "", 1076, 100, 15, 48, 9, kValue, 0},
    {"Static", "상태", 1703, 58, 26, 40, 9, kLabel, 0},
    {"Static", "", 1270, 100, 26, 48, 9, kValue, 0},
    {"Static", "병사수", 1704, 4, 48, 34, 9, kLabel, 0},
    {"Static", "", 1150, 38, 48, 24, 9, kValue, 0},
    {"msctls_progress32", "", 1831, 66, 48, 82, 9, kGauge, 0},
    {"Static", "공격력", 1705, 4, 59, 34, 9, kLabel, 0},
    {"Static", "", 1151, 38, 59, 24, 9, kValue, 0},
    {"msctls_progress32", "", 1832, 66, 59, 82, 9, kGauge, 0},
    {"Static", "사기", 1706, 4, 70, 34, 9, kLabel, 0},
    {"Static", "", 1149, 38, 70, 24, 9, kValue, 0},
    {"msctls_progress32", "", 1833, 66, 70, 82, 9, kGauge, 0},
    {"Static", "", 1602, 4, 82, 80, 9, kLabel, 0},
};

// 679: the general page.
constexpr DialogItemTemplate kWarInfoGeneral[] = {
    {CVOCtrl::kClassName, "", 1931, 4, 4, 32, 40, kPicture, 0},
    {"Static", "전투", 1701, 42, 4, 24, 9, kLabel, 0},
    {"Static", "", 1601, 68, 4, 16, 9, kValue, 0},
    {"Static", "지모", 1702, 42, 15, 24, 9, kLabel, 0},
    {"Static", "", 1602, 68, 15, 16, 9, kValue, 0},
    {"Static", "충성", 1703, 42, 26, 24, 9, kLabel, 0},
    {"Static", "", 1603, 68, 26, 16, 9, kValue, 0},
    {CVOCtrl::kClassName, "", 1861, 4, 50, 16, 8, kPicture, 0},
    {CVOCtrl::kClassName, "", 1862, 40, 50, 16, 8, kPicture, 0},
    {CVOCtrl::kClassName, "", 1863, 76, 50, 16, 8, kPicture, 0},
    {CVOCtrl::kClassName, "", 1864, 112, 50, 16, 8, kPicture, 0},
    {CVOCtrl::kClassName, "", 1865, 22, 50, 12, 8, kPicture, 0},
    {CVOCtrl::kClassName, "", 1866, 58, 50, 12, 8, kPicture, 0},
    {CVOCtrl::kClassName, "", 1867, 94, 50, 12, 8, kPicture, 0},
    {CVOCtrl::kClassName, "", 1868, 130, 50, 12, 8, kPicture, 0},
    {CVOCtrl::kClassName, "", 1869, 4, 64, 20, 12, kPicture, 0},
    {CVOCtrl::kClassName, "", 1870, 28, 64, 20, 12, kPicture, 0},
    {CVOCtrl::kClassName, "", 1871, 52, 64, 20, 12, kPicture, 0},
    {CVOCtrl::kClassName, "", 1872, 76, 64, 20, 12, kPicture, 0},
    {CVOCtrl::kClassName, "", 1873, 100, 64, 20, 12, kPicture, 0},
    {CVOCtrl::kClassName, "", 1874, 124, 64, 20, 12, kPicture, 0},
};

// 313: the gate or palace panel.
constexpr DialogItemTemplate kWarGate[] = {
    {"Button", "성문", 1600, 4, 4, 112, 48, kFrame, 0},
    {"Static", "방어도", 1702, 10, 14, 40, 9, kLabel, 0},
    {"Static", "", 1271, 60, 14, 48, 9, kValue, 0},
    {"Static", "상태", 1601, 10, 25, 40, 9, kLabel, 0},
    {"Static", "", 1270, 60, 25, 48, 9, kValue, 0},
    {"Static", "불타고 있음", 1602, 10, 36, 96, 9, kLabel, 0},
    {"Button", "닫음", IDOK, 76, 56, 40, 13, kDefButton, 0},
};

// 314: the facing choice: the picture, "중지".
constexpr DialogItemTemplate kWarDirection[] = {
    {CVOCtrl::kClassName, "", 1200, 2, 2, 96, 64, WS_VISIBLE | VOCS_NOTIFY | VOCS_ASKIMAGE, 0},
    {"Button", "중지", IDCANCEL, 58, 68, 40, 13, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 2, 68, 12, 13, BS_PUSHBUTTON | BS_BITMAP, 0},
    {"Button", "", IDOK, 0, 0, 1, 1, BS_PUSHBUTTON, 0},
};

// 413: the corps selection.
constexpr DialogItemTemplate kWarCorpsSelect[] = {
    {"SysTabControl32", "", 1851, 4, 4, 292, 14, kTabs, 0},
    {"SysListView32", "", 1301, 4, 20, 292, 120, kReport | LVS_SINGLESEL, 0},
    {"Button", "전 선택", 32824, 4, 144, 48, 13, kButton, 0},
    {"Button", "실행", IDOK, 196, 144, 40, 13, kDefButton, 0},
    {"Button", "중지", IDCANCEL, 240, 144, 40, 13, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 284, 144, 12, 13, kHelp, 0},
};

// 683: the corps list.
constexpr DialogItemTemplate kWarCorpsList[] = {
    {"SysTabControl32", "", 1851, 4, 4, 292, 14, kTabs, 0},
    {"SysListView32", "", 1317, 4, 20, 292, 120, kReport | LVS_SINGLESEL, 0},
    {"Button", "실행", IDOK, 196, 144, 40, 13, kDefButton | WS_DISABLED, 0},
    {"Button", "중지", IDCANCEL, 240, 144, 40, 13, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 284, 144, 12, 13, kHelp, 0},
};

// 684: the war situation: the attackers left, the defenders right.
constexpr DialogItemTemplate kWarSituation[] = {
    {CVOCtrl::kClassName, "", 1933, 20, 4, 32, 40, kPicture, 0},
    {"Static", "VS", 1701, 86, 20, 16, 9, WS_VISIBLE | SS_CENTER, 0},
    {CVOCtrl::kClassName, "", 1934, 136, 4, 32, 40, kPicture, 0},
    {"Static", "국명", 1702, 76, 48, 36, 9, WS_VISIBLE | SS_CENTER, 0},
    {"Static", "", 1926, 4, 48, 70, 9, kLabel, 0},
    {"Static", "", 1927, 114, 48, 70, 9, kValue, 0},
    {"Static", "장군", 1703, 76, 59, 36, 9, WS_VISIBLE | SS_CENTER, 0},
    {"Static", "", 1928, 4, 59, 70, 9, kLabel, 0},
    {"Static", "", 1929, 114, 59, 70, 9, kValue, 0},
    {"Static", "총병사수", 1704, 76, 70, 36, 9, WS_VISIBLE | SS_CENTER, 0},
    {"Static", "", 1771, 4, 70, 70, 9, kLabel, 0},
    {"Static", "", 1772, 114, 70, 70, 9, kValue, 0},
    {"Static", "본대 군량", 1705, 76, 81, 36, 9, WS_VISIBLE | SS_CENTER, 0},
    {"Static", "", 1266, 4, 81, 70, 9, kLabel, 0},
    {"Static", "", 1267, 114, 81, 70, 9, kValue, 0},
    {"Button", "닫음", IDCANCEL, 74, 94, 40, 13, kDefButton, 0},
};

// Taking the array by reference keeps its length in the type, so the count comes from the
// declaration: 17 for kWarInfoCorps. A plain pointer does not compile here, which stops a wrong
// count from slipping in. The parameter has no name because its type is all that is used.
template <std::size_t N>
constexpr int Count(const DialogItemTemplate (&)[N]) {
  return static_cast<int>(N);
}

// Each entry names its array twice, once for the pointer and once inside Count, and the two must
// agree: a longer count would read past the end of the controls. The two corps windows add
// WS_THICKFRAME to their base style, so they can be resized. An id may appear once, as the search
// takes the first match.
const DialogTemplate kWarDialogs[] = {
    {IDD_WAR_INFO, "정보", kModeless, 0, 0, 0, 168, 133, "굴림체", 10, kWarInfo, Count(kWarInfo)},
    {IDD_WAR_INFO_CORPS, "", kPage, 0, 0, 0, 152, 92, "굴림체", 10, kWarInfoCorps, Count(kWarInfoCorps)},
    {IDD_WAR_INFO_GENERAL, "", kPage, 0, 0, 0, 152, 80, "굴림체", 10, kWarInfoGeneral, Count(kWarInfoGeneral)},
    {IDD_WAR_GATE, "정보", kModeless, 0, 0, 0, 120, 73, "굴림체", 10, kWarGate, Count(kWarGate)},
    {IDD_WAR_DIRECTION, "방향 전환", kModal, 0, 0, 0, 100, 84, "굴림체", 10, kWarDirection, Count(kWarDirection)},
    {IDD_WAR_CORPS_SELECT, "부대 선택", kModal | WS_THICKFRAME, 0, 0, 0, 300, 161, "굴림체", 10, kWarCorpsSelect,
     Count(kWarCorpsSelect)},
    {IDD_WAR_CORPS_LIST, "부대 일람", kModeless | WS_THICKFRAME, 0, 0, 0, 300, 161, "굴림체", 10, kWarCorpsList,
     Count(kWarCorpsList)},
    {IDD_WAR_SITUATION, "전황", kModeless, 0, 0, 0, 188, 111, "굴림체", 10, kWarSituation, Count(kWarSituation)},
};

}  // namespace

// Returns the entry itself, which stays valid for the whole run and belongs to the table. The scan
// is linear, which is enough for eight entries.
const DialogTemplate* FindWarDialogTemplate(UINT id) {
  // Bound by reference so that the address handed back is that of the table entry and not of a
  // temporary copy.
  for (const DialogTemplate& t : kWarDialogs)
    if (t.id == id) return &t;
  // An id outside this table is an ordinary outcome and gives null, so the caller has to check
  // before using the result.
  return nullptr;
}
