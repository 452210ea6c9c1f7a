// The unit windows' templates, in dialog units: the player's dialogs and the read-only panels of
// the eight kinds, their command and entrust pages, the action menus and the target question.
#include <array>
#include <iterator>

#include "framework/visual/VOCtrl.h"
#include "platform/controls/Button.h"
#include "platform/controls/Static.h"
#include "platform/controls/lists/ListCtrl.h"
#include "platform/dialog/Dialog.h"
#include "res/Resource.h"

namespace {

// Window layouts are put together at compile time as arrays of control records, and one table
// pairs each layout with an id, caption, style and size. Small builders such as UserBase, CompBase
// and Entrust return the parts several windows share, Join glues the parts together, and
// FindUnitDialogTemplate hands out the table entry for an id. An entry keeps a pointer to its
// controls and a count, not a copy, so the arrays have to live as long as the table; as
// namespace-scope constants they do. Control ids repeat freely between windows but must stay
// distinct inside one, apart from IDC_STATIC.
constexpr DWORD kWindow = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
// A page is a child window without a caption. DS_CONTROL lets the Tab key of the parent dialog
// walk on into the page's own controls.
constexpr DWORD kPage = WS_CHILD | DS_CONTROL | DS_SETFONT;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
// BS_PUSHLIKE draws the check box as a button that stays down while checked, so the button itself
// shows whether its order is chosen.
constexpr DWORD kCheckPush = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE;
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kValue = WS_VISIBLE | SS_RIGHT;
constexpr DWORD kFrame = WS_VISIBLE | BS_GROUPBOX;
// WS_VISIBLE is left out, so the button starts hidden, and without WS_TABSTOP the Tab key passes
// it by.
constexpr DWORD kHelpHidden = BS_PUSHBUTTON | BS_BITMAP;

using Item = DialogItemTemplate;

// Both lengths are part of the types, so the length of the result is known to the compiler and a
// forgotten item cannot leave a wrong count. Joining the 12 items of UserBase with the 20 of
// ArmyFigures gives 32, with the first figure at index 12. Calls nest to join three parts.
template <std::size_t A, std::size_t B>
constexpr std::array<Item, A + B> Join(const std::array<Item, A>& a, const std::array<Item, B>& b) {
  // The braces matter: before C++20 a constexpr function may not declare a local without
  // initialising it.
  std::array<Item, A + B> all{};
  for (std::size_t i = 0; i < A; ++i) all[i] = a[i];
  // The second part starts at index A, behind the last item of the first part, so the order within
  // both parts is kept.
  for (std::size_t i = 0; i < B; ++i) all[A + i] = b[i];
  return all;
}

// ---- the player's dialogs: the picture, the leader and nation, the tab, the buttons ----

constexpr std::array<Item, 12> UserBase(bool withTab) {
  // The seventh item is either the tab control 1851 or a group box captioned 위임, in the same
  // rectangle. The choice is made inside the item instead of leaving it out because the return
  // type fixes the length at 12. Whatever the caller joins on goes to the right of it, from x =
  // 180, or inside the frame.
  return {{
      {CVOCtrl::kClassName, "", 1316, 6, 6, 64, 44, WS_VISIBLE | VOCS_NOTIFY | VOCS_NOTIFYOBJECT | VOCS_ASKVOLIST | VOCS_ASKIMAGE, 0},
      {"Static", "장군", IDC_STATIC, 76, 8, 24, 9, kLabel, 0},
      {"Static", "", 1217, 102, 8, 72, 9, kLabel, 0},
      {"Static", "소속", IDC_STATIC, 76, 20, 24, 9, kLabel, 0},
      {"Static", "", 1112, 102, 20, 72, 9, kLabel, 0},
      {"Button", "장군", 1106, 76, 34, 40, 14, kButton, 0},
      {withTab ? "SysTabControl32" : "Button", withTab ? "" : "위임", withTab ? 1851 : IDC_STATIC, 6, 56, 168, 98,
       withTab ? (WS_VISIBLE | WS_TABSTOP) : kFrame, 0},
      {"Button", "출성", 1132, 6, 160, 40, 14, kButton, 0},
      {"Button", "해체", 1133, 50, 160, 40, 14, kButton, 0},
      {"Button", "결정", IDOK, 190, 160, 44, 14, kDefButton, 0},
      {"Button", "중지", IDCANCEL, 238, 160, 44, 14, kButton, 0},
      {"Button", "", IDC_HELP_BUTTON, 286, 160, 12, 14, kHelpHidden, 0},
  }};
}

// The read-only panels: the leader, the nation, 장군 and 닫음.
constexpr std::array<Item, 6> CompBase(short bottom) {
  // The parameter is the top of the two buttons, since the height of the panel depends on what
  // stands beside this block. They end at x = 114, which fits the plain 120-wide panels; wider
  // panels put their figures at x = 120.
  return {{
      {"Static", "장군", IDC_STATIC, 6, 8, 24, 9, kLabel, 0},
      {"Static", "", 1217, 32, 8, 80, 9, kLabel, 0},
      {"Static", "소속", IDC_STATIC, 6, 20, 24, 9, kLabel, 0},
      {"Static", "", 1112, 32, 20, 80, 9, kLabel, 0},
      {"Button", "장군", 1106, 6, bottom, 44, 14, kButton, 0},
      {"Button", "닫음", IDOK, 70, bottom, 44, 14, kDefButton, 0},
  }};
}

// The army's troop lines, morale, food and confusion at column x, row y.
constexpr std::array<Item, 20> ArmyFigures(short x, short y) {
  // The 20 places are 5 troop lines of 3 items, at indexes 0 to 14, and 5 more items at 15 to 19.
  // Changing the number of lines means moving the fixed indexes below and the length in the return
  // type.
  std::array<Item, 20> a{};
  constexpr const char* kLabels[5] = {"1부대", "2부대", "3부대", "4부대", "5부대"};
  for (int i = 0; i < 5; ++i) {
    // Lines are 11 units apart: with y = 8 they stand at 8, 19, 30, 41 and 52. The cast is needed
    // because short arithmetic yields int, and a braced initialiser refuses to narrow it back.
    const short row = static_cast<short>(y + i * 11);
    a[i * 3] = {"Static", kLabels[i], IDC_STATIC, x, row, 26, 9, kLabel, 0};
    a[i * 3 + 1] = {"Static", "", 1603 + i, static_cast<short>(x + 28), row, 40, 9, kLabel, 0};
    a[i * 3 + 2] = {"Static", "", 1608 + i, static_cast<short>(x + 70), row, 24, 9, kValue, 0};
  }
  // The last troop line ends at y + 53, so this row starts clear of it. With y = 8 the three rows
  // below stand at 65, 76 and 87.
  a[15] = {"Static", "사기", IDC_STATIC, x, static_cast<short>(y + 57), 26, 9, kLabel, 0};
  a[16] = {"Static", "", 1149, static_cast<short>(x + 70), static_cast<short>(y + 57), 24, 9, kValue, 0};
  a[17] = {"Static", "군량", IDC_STATIC, x, static_cast<short>(y + 68), 26, 9, kLabel, 0};
  // Food gets a wider field than morale but starts further left, so both end at x + 94 and their
  // digits line up.
  a[18] = {"Static", "", 1266, static_cast<short>(x + 62), static_cast<short>(y + 68), 32, 9, kValue, 0};
  a[19] = {"Static", "", 1357, x, static_cast<short>(y + 79), 94, 9, kLabel, 0};
  return a;
}

// The amount is right-aligned and ends at x + 80, the same edge as in Food and Product, so the
// blocks can be stacked at one x.
constexpr std::array<Item, 2> Gold(short x, short y) {
  return {{{"Static", "금", IDC_STATIC, x, y, 26, 9, kLabel, 0},
           {"Static", "", 1265, static_cast<short>(x + 40), y, 40, 9, kValue, 0}}};
}
// The value has id 1266, which ArmyFigures uses as well, so a window takes one of the two blocks
// but not both.
constexpr std::array<Item, 2> Food(short x, short y) {
  return {{{"Static", "군량", IDC_STATIC, x, y, 26, 9, kLabel, 0},
           {"Static", "", 1266, static_cast<short>(x + 40), y, 40, 9, kValue, 0}}};
}
// Two rows 11 units apart: the name of the product, left-aligned as text, and below it the amount.
// Below a Gold block at y = 8 it is placed at y = 20.
constexpr std::array<Item, 4> Product(short x, short y) {
  return {{{"Static", "특산품", IDC_STATIC, x, y, 30, 9, kLabel, 0},
           {"Static", "", 1198, static_cast<short>(x + 32), y, 48, 9, kLabel, 0},
           {"Static", "수량", IDC_STATIC, x, static_cast<short>(y + 11), 30, 9, kLabel, 0},
           {"Static", "", 1268, static_cast<short>(x + 40), static_cast<short>(y + 11), 40, 9, kValue, 0}}};
}
// The entrust controls: 행동, 목표, 취소 and the action and target lines at (x, y).
constexpr std::array<Item, 5> Entrust(short x, short y) {
  // The rows are 20 units apart and the text lines sit 3 lower than their buttons, which centres
  // 9-unit text against a 14-unit button. The block is 144 wide and 54 high: at (8, 6) it ends at
  // (152, 60), inside the 160 by 64 page.
  return {{
      {"Button", "행동", 1130, x, y, 40, 14, kButton, 0},
      {"Static", "", 1601, static_cast<short>(x + 44), static_cast<short>(y + 3), 100, 9, kLabel, 0},
      {"Button", "목표", 1152, x, static_cast<short>(y + 20), 40, 14, kButton, 0},
      {"Static", "", 1602, static_cast<short>(x + 44), static_cast<short>(y + 23), 100, 9, kLabel, 0},
      {"Button", "취소", 1129, x, static_cast<short>(y + 40), 40, 14, kButton, 0},
  }};
}

// The sort button goes at y = 100 because the figures, started at y = 8, reach down to 96.
constexpr auto kUserArmy = Join(Join(UserBase(true), ArmyFigures(180, 8)),
                                std::array<Item, 1>{{{"Button", "정렬", 1108, 180, 100, 40, 14, kButton, 0}}});
// Two table entries, 197 and 193, use this layout and differ in id and caption, so a change here
// shows in both windows.
constexpr auto kUserTransport = Join(Join(UserBase(true), Gold(180, 8)), Food(180, 20));
constexpr auto kUserGold = Join(UserBase(true), Gold(180, 8));
constexpr auto kUserCaravan = Join(Join(UserBase(true), Gold(180, 8)), Product(180, 20));
// The two text lines have the ids 1601 and 1602 that Entrust also uses. That works because the
// entrust controls of this unit sit on a page of their own, kWorkEntrustPage, and not in this
// window.
constexpr auto kUserWork = Join(UserBase(true), std::array<Item, 4>{{
                                                    {"Static", "작업", IDC_STATIC, 180, 8, 30, 9, kLabel, 0},
                                                    {"Static", "", 1601, 180, 20, 80, 9, kLabel, 0},
                                                    {"Static", "상태", IDC_STATIC, 180, 32, 30, 9, kLabel, 0},
                                                    {"Static", "", 1602, 180, 44, 80, 9, kLabel, 0},
                                                }});
// This window has no tab control; the entrust controls stand directly in the frame that
// UserBase(false) puts in its place. From (14, 70) they reach (158, 124), within the frame's right
// edge of 174 and bottom edge of 154.
constexpr auto kUserMove = Join(UserBase(false), Entrust(14, 70));

// The buttons are pushed down to 110 to clear the figures, which end at 96. The other panels need
// two or three short rows and keep them at 40.
constexpr auto kCompArmy = Join(CompBase(110), ArmyFigures(120, 8));
constexpr auto kCompTransport = Join(Join(CompBase(40), Gold(120, 8)), Food(120, 20));
constexpr auto kCompGold = Join(CompBase(40), Gold(120, 8));
constexpr auto kCompCaravan = Join(Join(CompBase(40), Gold(120, 8)), Product(120, 20));
constexpr auto kCompPlain = CompBase(40);

// ---- the command pages: two columns of buttons ----

constexpr Item PageButton(int i, int id, const char* text, bool push) {
  // Buttons fill a row from left to right and then go down: i = 3 gives x = 8 + 72 = 80 and y = 8
  // + 18 = 26. The fourth row, i = 6 and 7, ends at 62 + 14 = 76, the full height of the page, so
  // eight buttons are the limit. push picks a plain button; otherwise the button stays down when
  // clicked.
  return {"Button", text, id, static_cast<short>(8 + (i % 2) * 72), static_cast<short>(8 + (i / 2) * 18), 64, 14,
          push ? kButton : kCheckPush, 0};
}
constexpr Item kArmyPage[] = {PageButton(0, 1159, "공격", false), PageButton(1, 1277, "약탈", true)};
constexpr Item kTransportPage[] = {PageButton(0, 1072, "보급", false)};
constexpr Item kSpyPage[] = {PageButton(0, 1162, "배반", false), PageButton(1, 1163, "반란", false),
                             PageButton(2, 1165, "유언", false), PageButton(3, 1167, "분쟁", false),
                             PageButton(4, 1169, "암살", false), PageButton(5, 1160, "파괴", false),
                             PageButton(6, 1171, "교란", false)};
constexpr Item kEnvoyPage[] = {PageButton(0, 1154, "동맹", false), PageButton(1, 1153, "혼인", false),
                               PageButton(2, 1155, "단교", false), PageButton(3, 1156, "협박", false),
                               PageButton(4, 1157, "증정", false), PageButton(5, 1158, "공동", false)};
constexpr Item kWorkPage[] = {PageButton(0, 1135, "시설", true), PageButton(1, 1137, "증축", true),
                              PageButton(2, 1134, "가도", true), PageButton(3, 1136, "방벽건설", true)};
constexpr Item kCaravanPage[] = {PageButton(0, 1079, "교역", true)};
constexpr Item kMigrationPage[] = {PageButton(0, 1161, "정주", true)};

constexpr auto kEntrustPage = Entrust(8, 6);
// The check box is set at the height of the cancel button, which ends at x = 48, so the page needs
// no extra row for it.
constexpr auto kWorkEntrustPage =
    Join(Entrust(8, 6), std::array<Item, 1>{{{"Button", "계속", 225, 60, 46, 50, 10, kCheck, 0}}});

// ---- the action menus: a column of buttons ending with 중지 ----

struct MenuRow {
  // Becomes the control id of the button, so it tells the owner of the menu which row was clicked.
  int id;
  const char* text;
};
// N is deduced from the row array, so a new row lengthens the menu without a second number to keep
// in step. Row i is placed at y = 6 + 17i, for example 57 for the fourth.
template <std::size_t N>
constexpr std::array<Item, N> Menu(const MenuRow (&rows)[N]) {
  std::array<Item, N> a{};
  for (std::size_t i = 0; i < N; ++i)
    a[i] = {"Button", rows[i].text, rows[i].id, 8, static_cast<short>(6 + i * 17), 60, 14, kButton, 0};
  return a;
}
// The last row carries IDCANCEL, the id that Escape and the close box also report under Win32, so
// all three ways out look the same to the dialog.
constexpr MenuRow kArmyRows[] = {{1173, "이동"}, {1159, "공격"}, {1277, "약탈"}, {IDCANCEL, "중지"}};
constexpr MenuRow kTransportRows[] = {{1173, "이동"}, {1172, "보급"}, {IDCANCEL, "중지"}};
constexpr MenuRow kWorkRows[] = {{1173, "이동"}, {1135, "시설"}, {1137, "증축"},
                                 {1134, "가도"}, {1136, "방벽"}, {IDCANCEL, "중지"}};
constexpr MenuRow kEnvoyRows[] = {{1173, "이동"}, {1154, "동맹"}, {1153, "혼인"}, {1155, "단교"},
                                  {1156, "협박"}, {1157, "증정"}, {1158, "공동"}, {IDCANCEL, "중지"}};
constexpr MenuRow kSpyRows[] = {{1173, "이동"}, {1162, "배반"}, {1163, "반란"}, {1165, "유언"}, {1167, "분쟁"},
                                {1169, "암살"}, {1160, "파괴"}, {1171, "교란"}, {IDCANCEL, "중지"}};
constexpr MenuRow kMoveRows[] = {{1173, "이동"}, {IDCANCEL, "중지"}};
constexpr MenuRow kCaravanRows[] = {{1173, "이동"}, {1079, "교역"}, {IDCANCEL, "중지"}};
constexpr MenuRow kMigrationRows[] = {{1173, "이동"}, {1161, "정주"}, {IDCANCEL, "중지"}};
constexpr auto kArmyMenu = Menu(kArmyRows);
constexpr auto kTransportMenu = Menu(kTransportRows);
constexpr auto kWorkMenu = Menu(kWorkRows);
constexpr auto kEnvoyMenu = Menu(kEnvoyRows);
constexpr auto kSpyMenu = Menu(kSpyRows);
constexpr auto kMoveMenu = Menu(kMoveRows);
constexpr auto kCaravanMenu = Menu(kCaravanRows);
constexpr auto kMigrationMenu = Menu(kMigrationRows);
// Follows the spacing in Menu and must change with it. Four rows give 8 + 68 = 76 while the last
// button ends at 57 + 14 = 71, so 5 units remain below it whatever the number of rows.
constexpr short MenuHeight(std::size_t rows) { return static_cast<short>(8 + rows * 17); }

// 317: the two kinds of target.
constexpr Item kTargetKind[] = {
    {"Static", "목표는 어디입니까？", IDC_STATIC, 8, 6, 120, 9, kLabel, 0},
    {"Button", "", 1701, 8, 20, 60, 14, kButton, 0},
    {"Button", "", 1702, 72, 20, 60, 14, kButton, 0},
    {"Button", "중지", IDCANCEL, 72, 40, 60, 14, kButton, 0},
};

// 149: the unit list, resizable: the tab control round the list, 결정, 중지 and help.
constexpr Item kUnitList[] = {
    {"SysTabControl32", "", 1851, 5, 5, 390, 170, WS_VISIBLE | WS_TABSTOP, 0},
    {"SysListView32", "", 1117, 10, 22, 380, 148, WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0},
    {"Button", "결정", IDOK, 250, 180, 44, 13, kDefButton, 0},
    {"Button", "중지", IDCANCEL, 298, 180, 44, 13, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 346, 180, 12, 13, WS_VISIBLE | BS_PUSHBUTTON | BS_BITMAP, 0},
};

// std::size takes both plain arrays and std::array, and the table holds both kinds.
template <class A>
constexpr int Count(const A& a) {
  return static_cast<int>(std::size(a));
}
// One name yields both the pointer and the count, so an entry cannot pair the controls of one
// layout with the length of another. std::data is needed because std::array does not decay to a
// pointer.
#define TARVAS3_ITEMS(a) std::data(a), Count(a)

// Ids have to be unique here: the search stops at the first match, so a second entry with the same
// id could not be reached. The order of the entries has no other effect.
const DialogTemplate kUnitDialogs[] = {
    {191, "군대 유닛 정보", kWindow, 0, 0, 0, 300, 180, "굴림체", 10, TARVAS3_ITEMS(kUserArmy)},
    {197, "수송 유닛 정보", kWindow, 0, 0, 0, 300, 180, "굴림체", 10, TARVAS3_ITEMS(kUserTransport)},
    {198, "노동 유닛 정보", kWindow, 0, 0, 0, 300, 180, "굴림체", 10, TARVAS3_ITEMS(kUserWork)},
    {190, "사신 유닛 정보", kWindow, 0, 0, 0, 300, 180, "굴림체", 10, TARVAS3_ITEMS(kUserGold)},
    {196, "간첩 유닛 정보", kWindow, 0, 0, 0, 300, 180, "굴림체", 10, TARVAS3_ITEMS(kUserGold)},
    {194, "이동 유닛 정보", kWindow, 0, 0, 0, 300, 180, "굴림체", 10, TARVAS3_ITEMS(kUserMove)},
    {192, "대상 유닛 정보", kWindow, 0, 0, 0, 300, 180, "굴림체", 10, TARVAS3_ITEMS(kUserCaravan)},
    {193, "이주 유닛 정보", kWindow, 0, 0, 0, 300, 180, "굴림체", 10, TARVAS3_ITEMS(kUserTransport)},
    {205, "군대 유닛 정보", kWindow, 0, 0, 0, 220, 130, "굴림체", 10, TARVAS3_ITEMS(kCompArmy)},
    {211, "수송 유닛 정보", kWindow, 0, 0, 0, 206, 60, "굴림체", 10, TARVAS3_ITEMS(kCompTransport)},
    {212, "노동 유닛 정보", kWindow, 0, 0, 0, 120, 60, "굴림체", 10, TARVAS3_ITEMS(kCompPlain)},
    {206, "사신 유닛 정보", kWindow, 0, 0, 0, 206, 60, "굴림체", 10, TARVAS3_ITEMS(kCompGold)},
    {210, "간첩 유닛 정보", kWindow, 0, 0, 0, 206, 60, "굴림체", 10, TARVAS3_ITEMS(kCompGold)},
    {209, "이동 유닛 정보", kWindow, 0, 0, 0, 120, 60, "굴림체", 10, TARVAS3_ITEMS(kCompPlain)},
    {207, "대상 유닛 정보", kWindow, 0, 0, 0, 206, 60, "굴림체", 10, TARVAS3_ITEMS(kCompCaravan)},
    {208, "이주 유닛 정보", kWindow, 0, 0, 0, 206, 60, "굴림체", 10, TARVAS3_ITEMS(kCompTransport)},
    {574, "", kPage, 0, 0, 0, 152, 76, "굴림체", 10, TARVAS3_ITEMS(kArmyPage)},
    {579, "", kPage, 0, 0, 0, 152, 76, "굴림체", 10, TARVAS3_ITEMS(kTransportPage)},
    {580, "", kPage, 0, 0, 0, 152, 76, "굴림체", 10, TARVAS3_ITEMS(kWorkPage)},
    {576, "", kPage, 0, 0, 0, 152, 76, "굴림체", 10, TARVAS3_ITEMS(kEnvoyPage)},
    {578, "", kPage, 0, 0, 0, 152, 76, "굴림체", 10, TARVAS3_ITEMS(kSpyPage)},
    {577, "", kPage, 0, 0, 0, 152, 76, "굴림체", 10, TARVAS3_ITEMS(kCaravanPage)},
    {581, "", kPage, 0, 0, 0, 152, 76, "굴림체", 10, TARVAS3_ITEMS(kMigrationPage)},
    {242, "", kPage, 0, 0, 0, 160, 64, "굴림체", 10, TARVAS3_ITEMS(kEntrustPage)},
    {199, "", kPage, 0, 0, 0, 160, 64, "굴림체", 10, TARVAS3_ITEMS(kWorkEntrustPage)},
    {259, "군대", kModal, 0, 0, 0, 76, MenuHeight(kArmyMenu.size()), "굴림체", 10, TARVAS3_ITEMS(kArmyMenu)},
    {257, "수송", kModal, 0, 0, 0, 76, MenuHeight(kTransportMenu.size()), "굴림체", 10, TARVAS3_ITEMS(kTransportMenu)},
    {244, "노동", kModal, 0, 0, 0, 76, MenuHeight(kWorkMenu.size()), "굴림체", 10, TARVAS3_ITEMS(kWorkMenu)},
    {255, "사신", kModal, 0, 0, 0, 76, MenuHeight(kEnvoyMenu.size()), "굴림체", 10, TARVAS3_ITEMS(kEnvoyMenu)},
    {258, "간첩", kModal, 0, 0, 0, 76, MenuHeight(kSpyMenu.size()), "굴림체", 10, TARVAS3_ITEMS(kSpyMenu)},
    {262, "이동", kModal, 0, 0, 0, 76, MenuHeight(kMoveMenu.size()), "굴림체", 10, TARVAS3_ITEMS(kMoveMenu)},
    {260, "대상", kModal, 0, 0, 0, 76, MenuHeight(kCaravanMenu.size()), "굴림체", 10, TARVAS3_ITEMS(kCaravanMenu)},
    {261, "이주", kModal, 0, 0, 0, 76, MenuHeight(kMigrationMenu.size()), "굴림체", 10, TARVAS3_ITEMS(kMigrationMenu)},
    {149, "유닛 일람", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT, 0, 0, 0, 400, 200, "굴림체", 10,
     TARVAS3_ITEMS(kUnitList)},
    {317, "", kModal, 0, 0, 0, 140, 60, "굴림체", 10, TARVAS3_ITEMS(kTargetKind)},
};
#undef TARVAS3_ITEMS

}  // namespace

// Gives a pointer into the table, valid for the whole run and not to be freed, or null when the id
// is not one of these windows. The caller has to test for null.
const DialogTemplate* FindUnitDialogTemplate(UINT id) {
  // The loop variable must be a reference. With a copy, the returned address would point at a
  // local that is gone after the return.
  for (const DialogTemplate& t : kUnitDialogs)
    if (t.id == id) return &t;
  return nullptr;
}
