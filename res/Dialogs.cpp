// The dialog templates, in dialog units (2 pixels each way).
#include <array>
#include <iterator>

#include "platform/dialog/Dialog.h"
#include "platform/controls/Button.h"
#include "platform/controls/lists/ComboBox.h"
#include "platform/controls/lists/ListCtrl.h"
#include "platform/controls/Edit.h"
#include "platform/controls/SliderCtrl.h"
#include "platform/controls/SpinButtonCtrl.h"
#include "platform/controls/Static.h"
#include "framework/visual/VOCtrl.h"
#include "res/Resource.h"

namespace {

// Holds constexpr tables of controls and the lookup that turns a dialog id into its template.
// Plain dialogs are written out as arrays; repeated groups such as amount sliders, supply columns
// and battle slots come from builder functions that move a group to a position and give it ids.
// kDialogs ties an id, caption, style and size to one of these tables, and several entries may
// share a table. FindDialogTemplate searches kDialogs and the lookups of the other dialog groups
// in a fixed order, where the first match wins. A match in kDialogs is returned as a pointer into
// static data.
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
// WS_TABSTOP puts the button on the Tab key's round. Controls without it, such as the labels, are
// passed over.
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// The default button is the one that Enter presses, so a dialog should give this style to one
// button at most.
constexpr DWORD kDefButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
// This help button is shown from the start. Several tables below write out a variant with
// WS_DISABLED and without WS_VISIBLE, which stays hidden until code shows it.
constexpr DWORD kHelp = WS_VISIBLE | BS_PUSHBUTTON | BS_BITMAP;
// A radio button drawn as a push button: the chosen one stays pressed and the others of its group
// come up. BS_BITMAP makes it show a picture, which is why the shape buttons carry no text.
constexpr DWORD kShape = WS_VISIBLE | BS_AUTORADIOBUTTON | BS_PUSHLIKE | BS_BITMAP;
constexpr short kShapeW = 26, kShapeH = 16, kShapeGap = 4;

// The column is i % 6 and one step is 26 + 4 = 30 units. Shape 7 is in column 1, so x = 13 + 30 =
// 43. The last column starts at 163 and ends at 189, inside the group box that ends at 195.
constexpr short ShapeX(int i) { return static_cast<short>(13 + (i % 6) * (kShapeW + kShapeGap)); }
// The row is i / 6 in whole numbers and one step is 16 + 4 = 20 units: shapes 0 to 5 are at y = 19
// and shapes 6 to 11 at y = 39. A third row would start at 59 and run out of the group box, which
// ends at 61.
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

// The amount dialogs' pieces: a slider with its bounds under it, the edit and its spin button
// between the bounds.
constexpr DWORD kSlider = WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_BOTTOM;
// ES_NUMBER refuses typed characters that are not digits, so no minus sign can be typed. It does
// not check the range; the bounds beside the edit are labels and limit nothing by themselves.
constexpr DWORD kAmount = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_RIGHT | ES_AUTOHSCROLL;
// No up-down style is set, neither for finding a buddy nor for writing the number into it. The
// tables merely place the spin button against its edit; linking the two is left to the dialog's
// code.
constexpr DWORD kSpin = WS_VISIBLE;
// The same value as kLabel, under a name of its own for the lower bound, which starts at the
// slider's left end.
constexpr DWORD kBound = WS_VISIBLE | SS_LEFT;
// Right alignment makes the upper bound end under the slider's right end however many digits it
// has.
constexpr DWORD kBoundRight = WS_VISIBLE | SS_RIGHT;
// A group box is a button class control, so the frames below are "Button" entries although they
// cannot be pressed.
constexpr DWORD kFrame = WS_VISIBLE | BS_GROUPBOX;

// One side of the supply at x (dialog units): its name, its gold and its food.
struct SupplySide {
  // The ids are filled by position from a braced list, and since all are int, a swapped pair
  // compiles without a word. Note the order within a resource: slider, lower bound, upper bound,
  // edit, spin, first for gold and then for food.
  int name, goldSlider, goldMin, goldMax, goldEdit, goldSpin, foodSlider, foodMin, foodMax, foodEdit, foodSpin;
};

// Builds one column of 14 controls from its left edge. The two columns stand at x = 6 and x = 138;
// each is 126 wide, so the first ends at 132, six units before the second starts, and the second
// ends at 264 in a dialog 270 wide.
constexpr std::array<DialogItemTemplate, 14> SupplyColumn(short x, const SupplySide& s) {
  // The food controls repeat the gold ones 33 units lower: the sliders at 28 and 61, the edits at
  // 43 and 76, the bounds at 45 and 78. Moving one row means moving its partner by the same
  // amount. The outer braces are the std::array, the inner ones the array it holds.
  return {{
      {"Button", "", IDC_STATIC, x, 4, 126, 92, kFrame, 0},
      {"Static", "", s.name, static_cast<short>(x + 6), 14, 114, 9, kLabel, 0},
      {"Static", "금", IDC_STATIC, static_cast<short>(x + 6), 31, 18, 9, kLabel, 0},
      {"msctls_trackbar32", "", s.goldSlider, static_cast<short>(x + 24), 28, 98, 14, kSlider, 0},
      {"Static", "0", s.goldMin, static_cast<short>(x + 26), 45, 24, 9, kBound, 0},
      {"Edit", "0", s.goldEdit, static_cast<short>(x + 52), 43, 34, 12, kAmount, 0},
      {"msctls_updown32", "", s.goldSpin, static_cast<short>(x + 86), 43, 8, 12, kSpin, 0},
      {"Static", "0", s.goldMax, static_cast<short>(x + 96), 45, 24, 9, kBoundRight, 0},
      {"Static", "군량", IDC_STATIC, static_cast<short>(x + 6), 64, 18, 9, kLabel, 0},
      {"msctls_trackbar32", "", s.foodSlider, static_cast<short>(x + 24), 61, 98, 14, kSlider, 0},
      {"Static", "0", s.foodMin, static_cast<short>(x + 26), 78, 24, 9, kBound, 0},
      {"Edit", "0", s.foodEdit, static_cast<short>(x + 52), 76, 34, 12, kAmount, 0},
      {"msctls_updown32", "", s.foodSpin, static_cast<short>(x + 86), 76, 8, 12, kSpin, 0},
      {"Static", "0", s.foodMax, static_cast<short>(x + 96), 78, 24, 9, kBoundRight, 0},
  }};
}

// Joins two tables into one at compile time, with the new length in the type. The supply dialog
// uses it twice: 14 + 14 controls for the columns, then 3 more, makes 31. The order of a and b
// matters, because the controls' order in the table is also their Tab order.
template <std::size_t A, std::size_t B>
constexpr std::array<DialogItemTemplate, A + B> Join(const std::array<DialogItemTemplate, A>& a,
                                                     const std::array<DialogItemTemplate, B>& b) {
  // The braces give the elements a value at once; before C++20 a constexpr function may not
  // declare a local without one.
  std::array<DialogItemTemplate, A + B> all{};
  for (std::size_t i = 0; i < A; ++i) all[i] = a[i];
  // The second table starts at index A, directly behind the first, so no element is left empty or
  // written twice.
  for (std::size_t i = 0; i < B; ++i) all[A + i] = b[i];
  return all;
}

// 274: the supply: a transport unit's gold and food go to a city or an army; the left column
// is the transport unit's side (1601 its leader), the right one the city's or the army's (1602).
constexpr auto kSupply = Join(
    Join(SupplyColumn(6, {IDC_INFO1, IDC_AMOUNT_SLIDER1, IDC_INFO3, IDC_INFO4, IDC_AMOUNT_EDIT1, IDC_AMOUNT_SPIN1,
                          IDC_AMOUNT_SLIDER2, IDC_INFO7, IDC_INFO8, IDC_AMOUNT_EDIT2, IDC_AMOUNT_SPIN2}),
         SupplyColumn(138, {IDC_INFO2, IDC_AMOUNT_SLIDER3, IDC_INFO5, IDC_INFO6, IDC_AMOUNT_EDIT3, IDC_AMOUNT_SPIN3,
                            IDC_AMOUNT_SLIDER4, IDC_INFO9, IDC_INFO10, IDC_AMOUNT_EDIT4, IDC_AMOUNT_SPIN4})),
    std::array<DialogItemTemplate, 3>{{
        {"Static", "수송 유닛으로부터 금과 군량을 이동하겠습니다.", IDC_STATIC, 6, 102, 180, 9, kLabel, 0},
        {"Button", "실행", IDOK, 166, 116, 46, 14, kDefButton, 0},
        {"Button", "중지", IDCANCEL, 218, 116, 46, 14, kButton, 0},
    }});

// 585: the gift an envoy offers: a culture item from the list, or gold.
constexpr DialogItemTemplate kGift[] = {
    {"Static", "", IDC_INFO3, 6, 5, 200, 9, kLabel, 0},
    {"Button", "문화 아이템", IDC_GIFT_ITEM, 8, 21, 58, 10, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0},
    {"ComboBox", "", IDC_CHOICE_COMBO, 70, 19, 136, 84, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
    {"Button", "금", IDC_GIFT_GOLD, 8, 39, 58, 10, WS_VISIBLE | BS_AUTORADIOBUTTON, 0},
    {"msctls_trackbar32", "", IDC_AMOUNT_SLIDER1, 68, 36, 88, 14, kSlider | WS_GROUP, 0},
    {"Edit", "0", IDC_AMOUNT_EDIT1, 160, 37, 36, 12, kAmount, 0},
    {"msctls_updown32", "", IDC_AMOUNT_SPIN1, 196, 37, 8, 12, kSpin, 0},
    {"Static", "0", IDC_INFO1, 70, 52, 30, 9, kBound, 0},
    {"Static", "0", IDC_INFO2, 124, 52, 30, 9, kBoundRight, 0},
    {"Button", "실행", IDOK, 108, 66, 46, 14, kDefButton | WS_GROUP, 0},
    {"Button", "불필요", IDCANCEL, 160, 66, 46, 14, kButton, 0},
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

// 292: the support units round the target, one corner a direction (0 top right, 1 bottom
// right, 2 bottom left, 3 top left), the target in the middle.
constexpr short kJoinBoxW = 136, kJoinBoxH = 66;
// Slots 0 and 1 are the right column, 2 and 3 the left, 4 the middle. In the 428 wide dialog the
// right boxes end at 285 + 136 = 421, leaving the same margin of 7 as on the left, and 146 centres
// the target: (428 - 136) / 2.
constexpr short JoinBoxX(int slot) { return slot == 4 ? 146 : slot == 0 || slot == 1 ? 285 : 7; }
// The rows follow a different pair than the columns: slots 1 and 2 are below, 0 and 3 above. The
// lower boxes end at 143 + 66 = 209 in a height of 216, and 75 is again the centre, (216 - 66) /
// 2.
constexpr short JoinBoxY(int slot) { return slot == 4 ? 75 : slot == 1 || slot == 2 ? 143 : 7; }

// One slot's pieces: its group box, nation text, face and five rows of numeral, branch and
// soldiers; the target's (slot 4) have ids of their own and no check box.
constexpr std::array<DialogItemTemplate, 19> JoinSlot(int slot) {
  // All positions in the slot are offsets from this corner, so moving a box takes its contents
  // along.
  const short x = JoinBoxX(slot), y = JoinBoxY(slot);
  // Three id runs of five, one id a slot: 1841 to 1845 for the boxes, 1926 to 1930 for the nations
  // and 1931 to 1935 for the faces. The last two touch, so a sixth slot would make a nation's id
  // collide with the first face.
  const int box = 1841 + slot, nation = 1926 + slot, face = 1931 + slot;
  // A slot takes 15 ids for its rows: slot 0 has 1601 to 1615, slot 3 has 1646 to 1660, and the
  // target follows with 1661 to 1675.
  const int rows = slot == 4 ? 1661 : 1601 + 15 * slot;
  std::array<DialogItemTemplate, 19> items{};
  items[0] = {"Button", "", box, x, y, kJoinBoxW, kJoinBoxH, kFrame, 0};
  items[1] = {"Static", "", nation, static_cast<short>(x + 6), static_cast<short>(y + 10), 36, 9, kLabel, 0};
  items[2] = {"Static", "", face, static_cast<short>(x + 6), static_cast<short>(y + 21), 32, 40, WS_VISIBLE | SS_BITMAP, 0};
  // The table runs row by row, while the ids run column by column: five numerals, then five
  // branches, then five soldier counts. Code that fills a slot can thus step through one column
  // with consecutive ids.
  for (int j = 0; j < 5; ++j) {
    // The rows are 11 units apart and 9 high. The fifth starts at y + 54 and ends at y + 63, just
    // inside the box of height 66.
    const short ry = static_cast<short>(y + 10 + 11 * j);
    items[3 + 3 * j] = {"Static", "", rows + j, static_cast<short>(x + 46), ry, 10, 9, kLabel, 0};
    items[4 + 3 * j] = {"Static", "", rows + 5 + j, static_cast<short>(x + 58), ry, 44, 9, kLabel, 0};
    // For slot 1 and row 2 the soldiers' id is 1616 + 10 + 2 = 1628. The text is right aligned so
    // that the digits of the five counts line up.
    items[5 + 3 * j] = {"Static", "", rows + 10 + j, static_cast<short>(x + 104), ry, 28, 9, WS_VISIBLE | SS_RIGHT, 0};
  }
  return items;
}

// The length in the return type has to agree with what the body appends: for each of the four
// corners a slot's array and its check box, then the target's array and three closing controls, 4
// * 20 + 19 + 3 = 102.
constexpr std::array<DialogItemTemplate, 4 * 20 + 19 + 3> JoinWarItems() {
  std::array<DialogItemTemplate, 4 * 20 + 19 + 3> items{};
  // Next free index. It moves with each append, so the blocks below can be extended without
  // renumbering, provided the array length grows too.
  std::size_t n = 0;
  for (int slot = 0; slot < 4; ++slot) {
    // A slot's controls go in before its check box, so the box follows the group frame whose top
    // line it is placed on.
    for (const DialogItemTemplate& item : JoinSlot(slot)) items[n++] = item;
    // Ids 1761 to 1764, the slot number added to the base. The box starts 84 units into the frame
    // and is 48 wide, so it ends 4 units before the frame's right edge.
    items[n++] = {"Button", "참전", 1761 + slot, static_cast<short>(JoinBoxX(slot) + 84),
                  static_cast<short>(JoinBoxY(slot) + 0), 48, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0};
  }
  // The target is appended without a check box: it is the one being supported and cannot be
  // chosen.
  for (const DialogItemTemplate& item : JoinSlot(4)) items[n++] = item;
  // The prompt and the button stand in the gap between the two lower boxes, which runs from 143 to
  // 285. The \n breaks the label into its two lines.
  items[n++] = {"Static", "전투에 참가할\n장수를 선택", IDC_STATIC, 160, 150, 70, 20, kLabel, 0};
  items[n++] = {"Button", "결정", IDOK, 232, 154, 40, 14, kDefButton | WS_GROUP, 0};
  // Fits in the gap between the upper boxes: 272 + 12 = 284, one unit short of the right box.
  items[n++] = {"Button", "", IDC_HELP_BUTTON, 272, 2, 12, 12, kHelp, 0};
  return items;
}
// Being constexpr, the table is worked out by the compiler, and a write past its end would stop
// the build instead of spoiling memory.
constexpr auto kJoinWar = JoinWarItems();

// The portrait dialogs lay themselves out around the face and the balloon; the sizes here
// are the controls' own.
constexpr DWORD kFace = WS_VISIBLE | VOCS_ASKIMAGE;  // the dialog gives the picture
// Right aligned, unlike the constant of the same name in res/CultureDialogs.cpp. Both are in
// unnamed namespaces, so each file sees its own.
constexpr DWORD kValue = WS_VISIBLE | SS_RIGHT;

// 294: the portrait popup: the face; the box makes its buttons.
constexpr DialogItemTemplate kPortraitMessage[] = {
    {"VOCtrl", "", 1060, 5, 5, 32, 40, kFace, 0},
};

// 215: a notice: its picture over its text (four lines).
constexpr DialogItemTemplate kDisasterNotice[] = {
    {"VOCtrl", "", 1352, 5, 5, 140, 80, kFace, 0},
    {"Static", "", IDC_INFO1, 5, 90, 140, 32, kLabel, 0},
};

// 512: a name entered beside the speaker.
constexpr DialogItemTemplate kPortraitName[] = {
    {"VOCtrl", "", 1060, 5, 5, 32, 40, kFace, 0},
    {"Static", "", IDC_INFO1, 48, 5, 100, 9, kLabel, 0},
    {"Edit", "", IDC_NAME_EDIT, 48, 60, 100, 13, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0},
    {"Button", "임의", IDC_MESSAGE_BUTTON1, 48, 76, 40, 13, kButton, 0},
    {"Button", "결정", IDOK, 92, 76, 40, 13, kDefButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 136, 76, 12, 12, kHelp, 0},
};

// The four values of a person beside the balloon.
#define TARVAS3_PERSON_VALUES                                          \
  {"Static", "", IDC_INFO1, 48, 5, 100, 9, kLabel, 0},                 \
  {"Static", "", IDC_INFO2, 180, 5, 14, 9, kValue, 0},                 \
  {"Static", "", IDC_INFO3, 180, 15, 14, 9, kValue, 0},                \
  {"Static", "", IDC_INFO4, 180, 25, 14, 9, kValue, 0},                \
  {"Static", "", IDC_INFO5, 180, 35, 14, 9, kValue, 0},                \
  {"Static", "연령", IDC_INFO6, 160, 5, 18, 9, kLabel, 0},             \
  {"Static", "정치", IDC_INFO7, 160, 15, 18, 9, kLabel, 0},            \
  {"Static", "전투", IDC_INFO8, 160, 25, 18, 9, kLabel, 0},            \
  {"Static", "지모", IDC_INFO9, 160, 35, 18, 9, kLabel, 0},            \
  {"Static", "", IDC_INFO10, 5, 50, 190, 18, kLabel, 0}

// 513: recruiting the candidate.
constexpr DialogItemTemplate kRecruit[] = {
    {"VOCtrl", "", 1060, 5, 5, 32, 40, kFace, 0},
    TARVAS3_PERSON_VALUES,
    {"Button", "실행", IDOK, 40, 72, 40, 13, kDefButton, 0},
    {"Button", "중지", IDCANCEL, 84, 72, 40, 13, kButton, 0},
    {"Button", "상세", 1319, 128, 72, 40, 13, kButton, 0},
};

// 519: what becomes of a prisoner.
constexpr DialogItemTemplate kPrisoner[] = {
    {"VOCtrl", "", 1060, 5, 5, 32, 40, kFace, 0},
    TARVAS3_PERSON_VALUES,
    {"Button", "석방", IDC_MESSAGE_BUTTON1, 5, 72, 36, 13, kButton, 0},
    {"Button", "참수", IDC_MESSAGE_BUTTON2, 45, 72, 36, 13, kButton, 0},
    {"Button", "등용", IDC_MESSAGE_BUTTON3, 85, 72, 36, 13, kButton, 0},
    {"Button", "상세", 1319, 125, 72, 36, 13, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 165, 72, 12, 12, kHelp, 0},
};
#undef TARVAS3_PERSON_VALUES

// 747: the culture a prince is raised in: the father's, the mother's, or left to chance.
constexpr DialogItemTemplate kEducation[] = {
    {"VOCtrl", "", 1060, 5, 5, 32, 40, kFace, 0},
    {"Static", "", IDC_INFO1, 48, 5, 100, 9, kLabel, 0},
    {"Button", "", IDC_MESSAGE_BUTTON1, 5, 60, 40, 13, kButton, 0},
    {"Button", "", IDC_MESSAGE_BUTTON2, 49, 60, 40, 13, kButton, 0},
    {"Button", "임의", IDC_MESSAGE_BUTTON3, 93, 60, 40, 13, kButton, 0},
};

// 751: the tutorial notice.
constexpr DialogItemTemplate kTutorial[] = {
    {"VOCtrl", "", 1060, 5, 5, 32, 40, kFace, 0},
    {"Button", "실행", IDOK, 40, 60, 40, 13, WS_DISABLED | BS_PUSHBUTTON, 0},
    {"Button", "닫기", IDCANCEL, 84, 60, 40, 13, kDefButton, 0},
    {"Button", "다음에도 표시", 1761, 5, 78, 80, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
};

// 825: the face choice: six by five faces a page.
constexpr DialogItemTemplate kFaceChoice[] = {
    {"Static", "변경할 얼굴을 선택하세요", 1375, 5, 5, 120, 9, kLabel, 0},
    {"Static", "xx/xx", 1376, 180, 5, 24, 9, WS_VISIBLE | SS_RIGHT, 0},
    {"VOCtrl", "", 1374, 5, 16, 199, 206, WS_VISIBLE | VOCS_NOTIFY | VOCS_NOTIFYOBJECT | VOCS_ASKIMAGE | VOCS_ASKVOLIST, 0},
    {"Button", "앞으로", IDC_MESSAGE_BUTTON1, 5, 226, 36, 13, kButton, 0},
    {"Button", "뒤로", IDC_MESSAGE_BUTTON2, 45, 226, 36, 13, kButton, 0},
    {"Button", "실행", IDOK, 100, 226, 40, 13, kDefButton, 0},
    {"Button", "중지", IDCANCEL, 144, 226, 40, 13, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 190, 226, 12, 12, kHelp, 0},
};

// ---- the forming dialogs ----

// One amount at (x, y): slider, its bounds under it, the edit and its spin at its right.
constexpr std::array<DialogItemTemplate, 5> FormAmount(short x, short y, int slider, int edit, int spin, int lo,
                                                       int hi) {
  // The order is part of the contract: ArmyItems reaches back into these five by position, the
  // lower bound at 1 and the upper bound at 2. The block is 148 wide (slider 100, gap 4, edit 36,
  // spin 8) and 24 high. The zeros are placeholder texts.
  return {{
      {"msctls_trackbar32", "", slider, x, y, 100, 14, kSlider, 0},
      {"Static", "0", lo, x, static_cast<short>(y + 15), 40, 9, kBound, 0},
      {"Static", "0", hi, static_cast<short>(x + 60), static_cast<short>(y + 15), 40, 9, kBoundRight, 0},
      {"Edit", "0", edit, static_cast<short>(x + 104), y, 36, 12, kAmount, 0},
      {"msctls_updown32", "", spin, static_cast<short>(x + 140), y, 8, 12, kSpin, 0},
  }};
}

// The general's qualities and aptitudes at the top of the army and corps dialogs.
#define TARVAS3_FORMING_GENERAL                                                  \
  {"Static", "", 1601, 6, 5, 80, 9, kLabel, 0},                                  \
  {"Static", "정치", IDC_STATIC, 90, 5, 18, 9, kLabel, 0},                        \
  {"Static", "", 1602, 110, 5, 16, 9, kBoundRight, 0},                           \
  {"Static", "전투", IDC_STATIC, 130, 5, 18, 9, kLabel, 0},                       \
  {"Static", "", 1603, 150, 5, 16, 9, kBoundRight, 0},                           \
  {"Static", "지모", IDC_STATIC, 170, 5, 18, 9, kLabel, 0},                       \
  {"Static", "", 1604, 190, 5, 16, 9, kBoundRight, 0},                           \
  {"Static", "보병", IDC_STATIC, 90, 15, 18, 9, kLabel, 0},                       \
  {"Static", "", 1605, 110, 15, 10, 9, kLabel, 0},                               \
  {"Static", "궁병", IDC_STATIC, 124, 15, 18, 9, kLabel, 0},                      \
  {"Static", "", 1606, 144, 15, 10, 9, kLabel, 0},                               \
  {"Static", "기병", IDC_STATIC, 158, 15, 18, 9, kLabel, 0},                      \
  {"Static", "", 1607, 178, 15, 10, 9, kLabel, 0},                               \
  {"Static", "수군", IDC_STATIC, 192, 15, 18, 9, kLabel, 0},                      \
  {"Static", "", 1608, 212, 15, 10, 9, kLabel, 0}

// Shows a chosen branch in an edit field that cannot be typed in. It has no WS_TABSTOP, so Tab
// goes past it to the button beside it.
constexpr DWORD kReadOnly = WS_VISIBLE | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL;

// 267: five corps (branch, soldiers, cost) and the food, with the totals.
constexpr std::array<DialogItemTemplate, 15 + 5 * 9 + 7 + 16 + 5> ArmyItems() {
  // The length is spelled out as its blocks: 15 for the general, five corps of 9, 7 for the food,
  // 16 for the totals and 5 buttons, 88 in all. Keep it in step with the appends: one too many
  // does not compile, while one too few leaves an empty entry that the dialog's count still
  // includes.
  std::array<DialogItemTemplate, 15 + 5 * 9 + 7 + 16 + 5> all{};
  std::size_t n = 0;
  // The macro expands to a bare list of initialisers, so it needs an array to land in before the
  // items can be appended one by one.
  const DialogItemTemplate head[] = {TARVAS3_FORMING_GENERAL};
  for (const DialogItemTemplate& item : head) all[n++] = item;
  for (int i = 0; i < 5; ++i) {
    // The corps are 26 units apart, from y = 30 to y = 134. An amount block is 24 high, so the
    // last one ends at 158, before the food at 162.
    const short y = static_cast<short>(30 + i * 26);
    const char* const corps[] = {"제 1부대", "제 2부대", "제 3부대", "제 4부대", "제 5부대"};
    all[n++] = {"Static", corps[i], IDC_STATIC, 4, static_cast<short>(y + 2), 36, 9, kLabel, 0};
    // The branch fields are 1797 to 1801, directly above the amount edits 1791 to 1795 and the
    // food's 1796. A sixth corps would run into these ids, since the runs have no gaps.
    all[n++] = {"Edit", "", 1797 + i, 42, y, 46, 12, kReadOnly, 0};
    all[n++] = {"Button", "선택", 1702 + i, 90, y, 26, 12, kButton, 0};
    // Slider, edit and spin ids grow with the corps: the third has 1773, 1793 and 1723. The bounds
    // cannot, so the same two ids go in each time and are taken away again just below.
    for (const DialogItemTemplate& item : FormAmount(120, y, 1771 + i, 1791 + i, 1721 + i, 1609, 1610))
      all[n++] = item;
    // After the append, n - 5 is the slider of this block, so + 1 is its lower and + 2 its upper
    // bound. For the first corps n is 23, which makes them 19 and 20. The two labels stay as blank
    // statics; with their ids left on, 1609 and 1610 would each occur six times in the dialog.
    all[n - 5 + 1].id = IDC_STATIC;  // the bounds are the general's 1609/1610 once, below
    all[n - 5 + 1].text = "";
    all[n - 5 + 2].id = IDC_STATIC;
    all[n - 5 + 2].text = "";
    // The cost of this corps, ids 1611 to 1615. It is the ninth control of the block, which the 5
    // * 9 in the array length counts on.
    all[n++] = {"Static", "0", 1611 + i, 272, static_cast<short>(y + 2), 40, 9, kBoundRight, 0};
  }
  // Food.
  all[n++] = {"Static", "식량", IDC_STATIC, 6, 164, 30, 9, kLabel, 0};
  // The food continues the corps' runs as a sixth member: 1776, 1796 and 1726. Its bounds have ids
  // of their own, so they stay visible under the slider and need no blanking.
  for (const DialogItemTemplate& item : FormAmount(120, 162, 1776, 1796, 1726, 1621, 1622)) all[n++] = item;
  all[n++] = {"Static", "", 1623, 272, 164, 40, 9, kBoundRight, 0};
  // Totals.
  const char* const names[] = {"비용", "남은 금", "병사", "남은 병사", "남은 식량", "하한", "병사 한계", ""};
  // Matched with names by index, so the two lists must be reordered together. 1609 and 1610 come
  // after 1620 because the general's soldier bounds are shown as the sixth and seventh totals.
  const int ids[] = {1616, 1617, 1618, 1619, 1620, 1609, 1610, IDC_STATIC};
  // Four cells a row, each a label and a value of 36 units. Cell 6 is in column 2 of the second
  // row: x = 6 + 2 * 78 = 162, y = 190 + 11 = 201, with its value at x = 198.
  for (int i = 0; i < 8; ++i) {
    const short x = static_cast<short>(6 + (i % 4) * 78), y = static_cast<short>(190 + (i / 4) * 11);
    all[n++] = {"Static", names[i], IDC_STATIC, x, y, 36, 9, kLabel, 0};
    all[n++] = {"Static", "0", ids[i], static_cast<short>(x + 36), y, 36, 9, kBoundRight, 0};
  }
  // There are seven totals for eight cells. This turns the value of the eighth into a control
  // without size or style, so that its "0" is not seen; removing the entry instead would break the
  // count of 16.
  all[n - 1] = {"Static", "", IDC_STATIC, 0, 0, 0, 0, 0, 0};
  // The ids 1701 and 1707 enclose the five branch buttons, 1702 to 1706, so a range test on those
  // buttons must leave out both ends.
  all[n++] = {"Button", "최대", 1701, 6, 216, 40, 14, kButton, 0};
  all[n++] = {"Button", "병과 일괄선택", 1707, 50, 216, 64, 14, kButton, 0};
  // WS_GROUP starts a new group here, so the arrow keys do not carry on from the controls above
  // into the closing buttons.
  all[n++] = {"Button", "실행", IDOK, 214, 216, 46, 14, kDefButton | WS_GROUP, 0};
  all[n++] = {"Button", "중지", IDCANCEL, 266, 216, 46, 14, kButton, 0};
  // Hidden and disabled at the start, but still counted among the 5 closing controls.
  all[n++] = {"Button", "", IDC_HELP_BUTTON, 196, 216, 12, 12, BS_PUSHBUTTON | BS_BITMAP | WS_DISABLED, 0};
  return all;
}
// The entry in kDialogs takes the length from size(), so the table's length is stated just once,
// in the builder's return type.
constexpr auto kCreateArmy = ArmyItems();

// 573: one corps in battle.
constexpr std::array<DialogItemTemplate, 15 + 3 + 5 + 6 + 3> CorpsItems() {
  // The blocks are the general's 15, 3 for the branch, 5 for the amount, 6 for three totals and 3
  // buttons, 32 in all.
  std::array<DialogItemTemplate, 15 + 3 + 5 + 6 + 3> all{};
  std::size_t n = 0;
  const DialogItemTemplate head[] = {TARVAS3_FORMING_GENERAL};
  for (const DialogItemTemplate& item : head) all[n++] = item;
  all[n++] = {"Static", "병과", IDC_STATIC, 6, 32, 24, 9, kLabel, 0};
  // Ids do not mean the same in the two forming dialogs. 1792 is the branch field here but the
  // second corps' amount in ArmyItems, and 1701 selects the branch here but is the button for the
  // maximum there. Code serving both must know which dialog it has.
  all[n++] = {"Edit", "", 1792, 32, 30, 60, 12, kReadOnly, 0};
  all[n++] = {"Button", "선택", 1701, 96, 30, 30, 12, kButton, 0};
  // With a single amount the bounds 1609 and 1610 occur once, so they stay under the slider and
  // are not blanked as in ArmyItems.
  for (const DialogItemTemplate& item : FormAmount(6, 48, 1771, 1791, 1721, 1609, 1610)) all[n++] = item;
  const char* const names[] = {"비용", "남은 금", "남은 병사"};
  // Three lines at y = 76, 87 and 98, ids 1611 to 1613: the cost, the gold left and the soldiers
  // left. In ArmyItems the same three ids are the costs of the first three corps.
  for (int i = 0; i < 3; ++i) {
    const short y = static_cast<short>(76 + i * 11);
    all[n++] = {"Static", names[i], IDC_STATIC, 6, y, 40, 9, kLabel, 0};
    all[n++] = {"Static", "0", 1611 + i, 50, y, 40, 9, kBoundRight, 0};
  }
  all[n++] = {"Button", "실행", IDOK, 118, 112, 46, 14, kDefButton | WS_GROUP, 0};
  all[n++] = {"Button", "중지", IDCANCEL, 168, 112, 46, 14, kButton, 0};
  all[n++] = {"Button", "", IDC_HELP_BUTTON, 100, 112, 12, 12, BS_PUSHBUTTON | BS_BITMAP | WS_DISABLED, 0};
  return all;
}
// The template in kDialogs that uses this has an empty caption, so the title has to come from the
// dialog's code.
constexpr auto kCreateCorps = CorpsItems();

// 269 and 272: the unit's gold and food on the left, the city's on the right.
constexpr std::array<DialogItemTemplate, 4 + 4 * 5 + 4 + 3> LoadItems() {
  // The blocks are 4 for the names and frames, four amounts of 5, 4 labels and 3 buttons, 31 in
  // all.
  std::array<DialogItemTemplate, 4 + 4 * 5 + 4 + 3> all{};
  std::size_t n = 0;
  all[n++] = {"Static", "", 1601, 6, 5, 140, 9, kLabel, 0};
  all[n++] = {"Static", "", 1602, 166, 5, 140, 9, kLabel, 0};
  // The frames go in before the controls that lie within them. They have IDC_STATIC as their id,
  // so code cannot tell them apart by it; it has no need to as long as their texts stay fixed.
  all[n++] = {"Button", "유닛", IDC_STATIC, 4, 16, 156, 64, kFrame, 0};
  all[n++] = {"Button", "도시", IDC_STATIC, 164, 16, 156, 64, kFrame, 0};
  // The bounds do not run along with the sliders. Sliders 1771 and 1772 are the unit's gold and
  // food, 1773 and 1774 the city's, but the bounds 1603 to 1606 are gold for unit and city and
  // 1607 to 1610 are food. So slider 1772 belongs to 1607 and 1608, not to 1605 and 1606.
  for (const auto& item : FormAmount(8, 28, 1771, 1791, 1721, 1603, 1604)) all[n++] = item;
  for (const auto& item : FormAmount(8, 54, 1772, 1792, 1722, 1607, 1608)) all[n++] = item;
  // The city's side is the unit's side moved 160 units to the right, frames, labels and amounts
  // alike.
  for (const auto& item : FormAmount(168, 28, 1773, 1793, 1723, 1605, 1606)) all[n++] = item;
  for (const auto& item : FormAmount(168, 54, 1774, 1794, 1724, 1609, 1610)) all[n++] = item;
  // The labels are 8 units high and end exactly where their sliders begin: 20 + 8 = 28 and 46 + 8
  // = 54. The usual height of 9 would overlap.
  all[n++] = {"Static", "금", IDC_STATIC, 8, 20, 20, 8, kLabel, 0};
  all[n++] = {"Static", "식량", IDC_STATIC, 8, 46, 20, 8, kLabel, 0};
  all[n++] = {"Static", "금", IDC_STATIC, 168, 20, 20, 8, kLabel, 0};
  all[n++] = {"Static", "식량", IDC_STATIC, 168, 46, 20, 8, kLabel, 0};
  all[n++] = {"Button", "실행", IDOK, 222, 86, 46, 14, kDefButton | WS_GROUP, 0};
  all[n++] = {"Button", "중지", IDCANCEL, 274, 86, 46, 14, kButton, 0};
  all[n++] = {"Button", "", IDC_HELP_BUTTON, 4, 86, 12, 12, BS_PUSHBUTTON | BS_BITMAP | WS_DISABLED, 0};
  return all;
}
// Two entries in kDialogs, the transport and the migration unit, point at this one table, so a
// change to it shows in both dialogs.
constexpr auto kCreateLoad = LoadItems();

// 270, 271 and 273: one quantity, the unit's and the city's side; the caravan's product above.
constexpr std::array<DialogItemTemplate, 4 + 2 * 5 + 3 + 3> OneItems(bool product) {
  // Both forms return the same type, so they need the same length: 4 + 2 * 5 + 3 + 3 = 20 whether
  // or not there is a product.
  std::array<DialogItemTemplate, 4 + 2 * 5 + 3 + 3> all{};
  std::size_t n = 0;
  all[n++] = {"Static", "", 1601, 6, 5, 140, 9, kLabel, 0};
  all[n++] = {"Static", "", 1602, 166, 5, 140, 9, kLabel, 0};
  all[n++] = {"Button", "유닛", IDC_STATIC, 4, 30, 156, 40, kFrame, 0};
  all[n++] = {"Button", "도시", IDC_STATIC, 164, 30, 156, 40, kFrame, 0};
  // With one amount a side the ids simply run on: the city has 1772, 1792 and 1722 here. In
  // LoadItems those three are the unit's food, so the city's side cannot be addressed alike in
  // both.
  for (const auto& item : FormAmount(8, 44, 1771, 1791, 1721, 1603, 1604)) all[n++] = item;
  for (const auto& item : FormAmount(168, 44, 1772, 1792, 1722, 1605, 1606)) all[n++] = item;
  // The line above the frames has three controls in the product form and one in the gold form. The
  // height of 84 given for the combo box includes its dropped list; closed, it takes one line.
  if (product) {
    all[n++] = {"Static", "특산품", IDC_STATIC, 6, 18, 30, 9, kLabel, 0};
    all[n++] = {"ComboBox", "", 1811, 40, 16, 100, 84, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0};
    all[n++] = {"Static", "", 1607, 166, 18, 100, 9, kLabel, 0};
  } else {
    all[n++] = {"Static", "금", IDC_STATIC, 6, 18, 30, 9, kLabel, 0};
    // Two blanks without size or style bring the gold form up to three controls as well. Without
    // them n would end at 18 and two empty entries would stand at the end of the table.
    all[n++] = {"Static", "", IDC_STATIC, 0, 0, 0, 0, 0, 0};
    all[n++] = {"Static", "", IDC_STATIC, 0, 0, 0, 0, 0, 0};
  }
  all[n++] = {"Button", "실행", IDOK, 222, 76, 46, 14, kDefButton | WS_GROUP, 0};
  all[n++] = {"Button", "중지", IDCANCEL, 274, 76, 46, 14, kButton, 0};
  all[n++] = {"Button", "", IDC_HELP_BUTTON, 4, 76, 12, 12, BS_PUSHBUTTON | BS_BITMAP | WS_DISABLED, 0};
  return all;
}
// Shared by the envoy and the spy, which differ in id and caption alone.
constexpr auto kCreateGold = OneItems(false);
// Used by the caravan. It has a combo box 1811 and a text 1607 that the gold form lacks, so code
// common to both forms must allow for their absence.
constexpr auto kCreateProduct = OneItems(true);

// 409: the cursor tip, a borderless pop-up sized to its text.
constexpr DWORD kTip = WS_POPUP | DS_SETFONT;

// ---- the scenes ----
// No caption: the scene windows end only through their scenes. The stages fill the windows,
// which size themselves to their pictures.
constexpr DWORD kStageWindow = WS_POPUP | WS_BORDER | DS_SETFONT;
// The scenes add VOCS_ASKIMAGE and VOCS_ASKVOLIST where they use this, so what a stage shows is
// not written in the template.
constexpr DWORD kStage = WS_VISIBLE | VOCS_NOTIFY;
// 401: the scene window, its 640 × 480 stage.
constexpr DialogItemTemplate kDinner[] = {
    {CVOCtrl::kClassName, "", IDC_SCENE_STAGE, 2, 2, 320, 240, kStage | VOCS_NOTIFYOBJECT | VOCS_ASKIMAGE | VOCS_ASKVOLIST, 0},
    {"Button", "종료(&X)", IDC_SCENE_EXIT, 267, 245, 40, 16, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 308, 245, 12, 16, kHelp, 0},
    {"Static", "", IDC_SCENE_GAUGE_HOST, 44, 245, 216, 16, WS_VISIBLE | SS_LEFT, 0},
    {CVOCtrl::kClassName, "", IDC_SCENE_SIDE, 8, 245, 32, 16, WS_VISIBLE, 0},
};
// 402: the scene's gauge; the scene window makes it its child.
constexpr DialogItemTemplate kSceneGauge[] = {
    {CVOCtrl::kClassName, "", IDC_SCENE_GAUGE, 0, 0, 216, 16, WS_VISIBLE | VOCS_ASKIMAGE | VOCS_ASKVOLIST, 0},
};
// 411 and 412: the banquet's panels, children of the scene window; faces of 64 × 80.
// Popups in the table; the banquet makes them children of its window.
constexpr DWORD kPanel = WS_POPUP | WS_BORDER | WS_CAPTION | DS_SETFONT;
// The panel and the consort's share the ids for the name, the action button and cancel. A control
// must therefore be looked up in its own panel and not by id across both. The help button is kept
// as a single hidden, disabled unit.
constexpr DialogItemTemplate kBanquetGeneral[] = {
    {CVOCtrl::kClassName, "", IDC_BANQUET_GENERAL_FACE, 4, 8, 32, 40, WS_VISIBLE | VOCS_ASKIMAGE | VOCS_ASKVOLIST, 0},
    {"Static", "", IDC_BANQUET_NAME, 40, 4, 104, 9, WS_VISIBLE | SS_LEFT, 0},
    {"Static", "", IDC_BANQUET_ORIGIN, 40, 14, 104, 9, WS_VISIBLE | SS_LEFT, 0},
    {"Static", "", IDC_BANQUET_SERVICE, 40, 24, 104, 9, WS_VISIBLE | SS_LEFT, 0},
    {"Static", "", IDC_BANQUET_LOYALTY, 40, 34, 104, 9, WS_VISIBLE | SS_LEFT, 0},
    {"Static", "", IDC_BANQUET_AGE, 40, 44, 104, 9, WS_VISIBLE | SS_LEFT, 0},
    {"Button", "대화한다", IDC_BANQUET_ACTION, 40, 56, 50, 12, kButton, 0},
    {"Button", "그만둔다", IDCANCEL, 94, 56, 50, 12, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 0, 0, 1, 1, BS_PUSHBUTTON | WS_DISABLED, 0},
};
// Two of the four buttons carry the bare ids 4 and 5, and the fourth is IDCANCEL, so these values
// must not be given to other controls of the panel. The three upper buttons step by 40 units, and
// the last sits in a second row under the third.
constexpr DialogItemTemplate kBanquetConsort[] = {
    {CVOCtrl::kClassName, "", IDC_BANQUET_CONSORT_FACE, 4, 8, 32, 40, WS_VISIBLE | VOCS_ASKIMAGE | VOCS_ASKVOLIST, 0},
    {"Static", "", IDC_BANQUET_NAME, 40, 4, 120, 9, WS_VISIBLE | SS_LEFT, 0},
    {"Static", "호감도", IDC_BANQUET_FAVOUR_LABEL, 40, 15, 40, 9, WS_VISIBLE | SS_LEFT, 0},
    {"Static", "", IDC_SCENE_GAUGE_HOST, 40, 26, 116, 16, WS_VISIBLE | SS_LEFT, 0},
    {"Button", "말한다", IDC_BANQUET_ACTION, 40, 48, 38, 12, kButton, 0},
    {"Button", "듣는다", 4, 80, 48, 38, 12, kButton, 0},
    {"Button", "선물", 5, 120, 48, 38, 12, kButton, 0},
    {"Button", "그만둔다", IDCANCEL, 120, 62, 38, 12, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 0, 0, 1, 1, BS_PUSHBUTTON | WS_DISABLED, 0},
};
// 682: the event picture window, its 404 × 272 stage.
constexpr DialogItemTemplate kEventPicture[] = {
    {CVOCtrl::kClassName, "", IDC_EVENT_STAGE, 0, 0, 202, 136, kStage | VOCS_ASKIMAGE | VOCS_ASKVOLIST, 0},
};
// 847: the two-choice box; it lays its controls out from its texts.
constexpr DialogItemTemplate kChoice[] = {
    {"Static", "", IDC_NAME_PROMPT, 5, 5, 100, 8, kLabel, 0},
    {"Button", "", IDC_MESSAGE_BUTTON1, 5, 18, 100, 16, kDefButton, 0},
    {"Button", "", IDC_MESSAGE_BUTTON2, 5, 39, 100, 16, kButton, 0},
};
// ---- end of the scenes ----


// ---- the title: the scenario, the rulers to play, the save slots ----

constexpr DWORD kRadio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
// Leaves out LVS_SINGLESEL, so several rows can be marked, as when more than one general is to be
// moved. The save slots add LVS_SINGLESEL themselves, since one slot is saved or loaded at a time.
constexpr DWORD kReportList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;

// 849: the four scenarios, the story of the one checked over the map.
constexpr DialogItemTemplate kScenarioSelect[] = {
    {CVOCtrl::kClassName, "", 1409, 7, 7, 276, 118, WS_VISIBLE | VOCS_ASKIMAGE | VOCS_ASKVOLIST, 0},
    {"Button", "오리지널 시나리오", 1410, 7, 128, 136, 44, kFrame, 0},
    {"Button", "", 1741, 13, 140, 126, 12, kRadio | WS_GROUP, 0},
    {"Button", "", 1742, 13, 155, 126, 12, kRadio, 0},
    {"Button", "새로운 시나리오", 1411, 147, 128, 136, 44, kFrame, 0},
    {"Button", "", 1743, 153, 140, 126, 12, kRadio, 0},
    {"Button", "", 1744, 153, 155, 126, 12, kRadio, 0},
    {"Button", "불러오기", 1703, 7, 178, 60, 14, kButton | WS_GROUP, 0},
    {"Button", "결정", 1702, 160, 178, 60, 14, kButton, 0},
    {"Button", "중지", 1701, 223, 178, 60, 14, kButton, 0},
};

// 130: the scenario's map and the rulers one can play.
constexpr DialogItemTemplate kGameSelect[] = {
    {"Button", "", 1841, 4, 2, 266, 182, kFrame, 0},
    {"Static", "", 1408, 10, 12, 254, 10, kLabel, 0},
    {"Static", "", 1051, 10, 24, 254, 36, kLabel, 0},
    {CVOCtrl::kClassName, "", 373, 10, 62, 254, 117, WS_VISIBLE | VOCS_NOTIFY | VOCS_ASKIMAGE | VOCS_ASKVOLIST, 0},
    {"SysListView32", "", 1053, 4, 188, 266, 66, kReportList | LVS_SHAREIMAGELISTS, 0},
    {"Button", "", 1842, 274, 2, 110, 182, kFrame, 0},
    {CVOCtrl::kClassName, "", 1060, 282, 12, 32, 40, kFace, 0},
    {"Static", "", 1217, 282, 56, 96, 10, kLabel, 0},
    {"Static", "", 1138, 282, 68, 96, 110, kLabel, 0},
    {"Static", "플레이할 시나리오와 국왕을 선택해 주십시오.", 1601, 274, 190, 110, 28, kLabel, 0},
    {"Button", "불러오기", 1000, 274, 220, 46, 14, kButton, 0},
    {"Button", "시작", IDOK, 288, 238, 46, 14, kDefButton | WS_GROUP, 0},
    {"Button", "중지", IDCANCEL, 338, 238, 46, 14, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 274, 238, 12, 14, BS_PUSHBUTTON | BS_BITMAP | WS_DISABLED, 0},
};

// 216: the save slots, for saving or loading.
constexpr DialogItemTemplate kSerialize[] = {
    {"SysListView32", "", 1821, 5, 5, 382, 125, kReportList | LVS_SINGLESEL, 0},
    {"Static", "", 1601, 5, 135, 230, 15, kLabel, 0},
    {"Button", "결정", IDOK, 241, 135, 61, 15, kDefButton | WS_GROUP, 0},
    {"Button", "중지", IDCANCEL, 308, 135, 61, 15, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 375, 135, 12, 15, kHelp, 0},
};

// 760 and 761: the region and city popups, a miniature of the map and the message below it.
constexpr DialogItemTemplate kAreaMapPopup[] = {
    {"VOCtrl", "", IDC_AREA_MINIMAP, 5, 5, 254, 117, WS_VISIBLE | VOCS_NOTIFY | VOCS_ASKIMAGE | VOCS_ASKVOLIST, 0},
    {"Static", "", IDC_INFO1, 5, 127, 254, 8, kLabel, 0},
};
// The region popup with a message three times as high, 24 units instead of 8. Its template is
// taller by the same 16 units, 156 against 140, which keeps the margin of 5 below the text.
constexpr DialogItemTemplate kCityMapPopup[] = {
    {"VOCtrl", "", IDC_CITY_MINIMAP, 5, 5, 254, 117, WS_VISIBLE | VOCS_NOTIFY | VOCS_ASKIMAGE | VOCS_ASKVOLIST, 0},
    {"Static", "", IDC_INFO1, 5, 127, 254, 24, kLabel, 0},
};

// 279: the middle map, its tabs above the switches and the region's name; 404-407 its pages.
constexpr DWORD kSwitch = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// The tab control comes first and ends at y = 141; the switches begin at 144, below it, so that
// they stay in view whichever page is open. The help button lies over the tab control's lower
// edge, but it is hidden and disabled.
constexpr DialogItemTemplate kMiddleMap[] = {
    {"SysTabControl32", "", IDC_MIDDLE_MAP_TABS, 5, 5, 264, 136, WS_VISIBLE | WS_TABSTOP, 0},
    {"Button", "표시", IDC_SHOW_GROUP, 5, 144, 150, 22, kFrame, 0},
    {"Button", "도시", IDC_SHOW_CITIES, 10, 153, 32, 10, kSwitch, 0},
    {"Button", "가도", IDC_SHOW_ROADS, 45, 153, 32, 10, kSwitch, 0},
    {"Button", "방벽", IDC_SHOW_WALLS, 80, 153, 32, 10, kSwitch, 0},
    {"Button", "해로", IDC_SHOW_SEA_ROUTES, 115, 153, 32, 10, kSwitch, 0},
    {"Button", "지역", IDC_REGION_GROUP, 160, 144, 70, 22, kFrame, 0},
    {"Static", "", IDC_REGION_NAME, 165, 153, 60, 9, kLabel, 0},
    {"Button", "닫음", IDCANCEL, 235, 152, 34, 14, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 235, 138, 14, 12, WS_DISABLED | BS_PUSHBUTTON | BS_BITMAP, 0},
};
// One table for all four pages, so the picture has the same id on each and must be looked up
// through its page window. Its size equals the page's, 254 by 117, and leaves 5 units of the tab
// control free at either side.
constexpr DialogItemTemplate kMiddleMapPage[] = {
    {"VOCtrl", "", IDC_PAGE_MAP, 0, 0, 254, 117, WS_VISIBLE | VOCS_NOTIFY | VOCS_ASKIMAGE | VOCS_ASKVOLIST, 0},
};
// WS_CHILD instead of WS_POPUP: a page lives inside another window and moves with it. It has no
// caption or border, since the tab control frames it.
constexpr DWORD kPageStyle = WS_CHILD | DS_SETFONT;

// ---- the prompt bars over the map ----
constexpr DWORD kBar = WS_POPUP | WS_CAPTION | DS_SETFONT;
// 245: a target on the map.
constexpr DialogItemTemplate kTarget[] = {
    {"Static", "", 1601, 5, 5, 158, 15, kLabel, 0},
    {"Button", "중지", IDCANCEL, 54, 25, 59, 15, kButton, 0},
};
// 316: a road's or a wall's course.
constexpr DialogItemTemplate kTargetRoute[] = {
    {"Static", "", 1601, 7, 5, 156, 15, kLabel, 0},
    {"Button", "결정", IDOK, 7, 25, 48, 15, kButton, 0},
    {"Button", "뒤로", 3, 61, 25, 48, 15, kButton, 0},
    {"Button", "중지", IDCANCEL, 115, 25, 48, 15, kButton, 0},
};
// 516: a position on the map (a bookmark, a new capital).
constexpr DialogItemTemplate kMapPosition[] = {
    {"Static", "", 1601, 5, 5, 153, 16, kLabel, 0},
    {"Button", "중지", IDCANCEL, 49, 27, 65, 15, kButton, 0},
};
// ---- end of the prompt bars ----

// 687: the generals of a city sent to other cities, the picture of the cities above.
constexpr DialogItemTemplate kMoveUnit[] = {
    {CVOCtrl::kClassName, "", 1351, 5, 5, 254, 117, WS_VISIBLE | VOCS_NOTIFY | VOCS_ASKIMAGE, 0},
    {"SysListView32", "", 1114, 5, 127, 150, 80, kReportList | LVS_SHOWSELALWAYS, 0},
    {"Static", "이동할 장군과 \n이동할 도시를 선택", 1601, 160, 127, 99, 18, kLabel, 0},
    {"Button", "선택된 장군의\n이동 도시를 취소", 1701, 160, 148, 99, 22, kButton | BS_MULTILINE, 0},
    {"Button", "실행", IDOK, 160, 176, 48, 14, kDefButton | WS_GROUP, 0},
    {"Button", "중지", IDCANCEL, 211, 176, 48, 14, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 160, 193, 12, 14, BS_PUSHBUTTON | BS_BITMAP | WS_DISABLED, 0},
};

// 846: the consort's question; the dialog lays its controls out itself. No close box.
constexpr DWORD kQuizStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
// None of the three answers is IDOK or IDCANCEL, and none is a default button, so Enter is tied to
// no answer in advance. The positions are starting values.
constexpr DialogItemTemplate kQuiz[] = {
    {"VOCtrl", "", IDC_FACE, 5, 5, 32, 40, kFace, 0},
    {"Static", "", IDC_INFO1, 5, 5, 100, 9, kLabel, 0},
    {"Button", "", IDC_MESSAGE_BUTTON1, 48, 50, 104, 16, kButton, 0},
    {"Button", "", IDC_MESSAGE_BUTTON2, 48, 68, 104, 16, kButton, 0},
    {"Button", "", IDC_MESSAGE_BUTTON3, 48, 86, 104, 16, kButton, 0},
};

// One entry a dialog. The number before the font name is the height in dialog units, and the
// pointer and count at the end must describe the same table: std::size for plain arrays, data()
// and size() for std::array. The entries with null and 0 have no controls in their template. The
// search takes the first entry with an id, so ids must not repeat.
const DialogTemplate kDialogs[] = {
    {IDD_DISASTER_NOTICE, "", kModal, 0, 0, 0, 150, 127, "굴림체", 10, kDisasterNotice,
     static_cast<int>(std::size(kDisasterNotice))},
    {IDD_PORTRAIT_MESSAGE, "메시지", kModal, 0, 0, 0, 120, 50, "굴림체", 10, kPortraitMessage,
     static_cast<int>(std::size(kPortraitMessage))},
    {IDD_QUIZ, "질문", kQuizStyle, 0, 0, 0, 200, 110, "굴림체", 10, kQuiz, static_cast<int>(std::size(kQuiz))},
    {IDD_CURSOR_TIP, "", kTip, 0, 0, 0, 40, 10, "굴림체", 9, nullptr, 0},
    {IDD_PORTRAIT_NAME, "", kModal, 0, 0, 0, 160, 92, "굴림체", 10, kPortraitName,
     static_cast<int>(std::size(kPortraitName))},
    {IDD_RECRUIT, "등용", kModal, 0, 0, 0, 200, 90, "굴림체", 10, kRecruit, static_cast<int>(std::size(kRecruit))},
    {IDD_PRISONER, "포로 처우", kModal, 0, 0, 0, 200, 90, "굴림체", 10, kPrisoner, static_cast<int>(std::size(kPrisoner))},
    {IDD_EDUCATION, "교육 방침", kModal, 0, 0, 0, 150, 78, "굴림체", 10, kEducation,
     static_cast<int>(std::size(kEducation))},
    {IDD_TUTORIAL, "알림", kModal, 0, 0, 0, 150, 92, "굴림체", 10, kTutorial, static_cast<int>(std::size(kTutorial))},
    {IDD_FACE_CHOICE, "얼굴선택", kModal, 0, 0, 0, 209, 244, "굴림체", 10, kFaceChoice,
     static_cast<int>(std::size(kFaceChoice))},
    {IDD_ROAD_SHAPE, "가도건설", kModal, 0, 0, 0, 202, 88, "굴림체", 10, kRoadShape, static_cast<int>(std::size(kRoadShape))},
    // The message box makes its own controls and size.
    {IDD_SUPPLY, "보급", kModal, 0, 0, 0, 270, 136, "굴림체", 10, kSupply.data(), static_cast<int>(kSupply.size())},
    {IDD_JOIN_WAR, "지원부대선택", kModal, 0, 0, 0, 428, 216, "굴림체", 10, kJoinWar.data(),
     static_cast<int>(kJoinWar.size())},
    {IDD_MESSAGE_BOX, "정보", kModal, 0, 0, 0, 120, 40, "굴림체", 10, nullptr, 0},
    {IDD_GIFT, "증정", kModal, 0, 0, 0, 212, 86, "굴림체", 10, kGift, static_cast<int>(std::size(kGift))},
    {IDD_NAME_ENTRY, "이름 변경", kModal, 0, 0, 0, 216, 44, "굴림체", 10, kNameEntry, static_cast<int>(std::size(kNameEntry))},
    {IDD_GENERAL_NAME, "이름 설정", kModal, 0, 0, 0, 216, 44, "굴림체", 10, kGeneralName,
     static_cast<int>(std::size(kGeneralName))},
    // The scenes.
    {IDD_DINNER, "", kStageWindow | WS_CAPTION, 0, 0, 0, 325, 263, "굴림체", 10, kDinner, static_cast<int>(std::size(kDinner))},
    {IDD_SCENE_GAUGE, "", WS_POPUP | DS_SETFONT, 0, 0, 0, 216, 16, "굴림체", 10, kSceneGauge, static_cast<int>(std::size(kSceneGauge))},
    {IDD_BANQUET_GENERAL, "장군", kPanel, 0, 0, 0, 150, 72, "굴림체", 10, kBanquetGeneral,
     static_cast<int>(std::size(kBanquetGeneral))},
    {IDD_BANQUET_CONSORT, "왕비", kPanel, 0, 0, 0, 164, 78, "굴림체", 10, kBanquetConsort,
     static_cast<int>(std::size(kBanquetConsort))},
    {IDD_EVENT_PICTURE, "", kStageWindow, 0, 0, 0, 202, 136, "굴림체", 10, kEventPicture,
     static_cast<int>(std::size(kEventPicture))},
    {IDD_CHOICE, "선택", kModal, 0, 0, 0, 110, 60, "굴림체", 10, kChoice, static_cast<int>(std::size(kChoice))},

    {IDD_SCENARIO_SELECT, "시나리오 선택", kModal, 0, 0, 0, 290, 198, "굴림체", 10, kScenarioSelect,
     static_cast<int>(std::size(kScenarioSelect))},
    {IDD_GAME_SELECT, "게임선택", kModal, 0, 0, 0, 388, 258, "굴림체", 10, kGameSelect,
     static_cast<int>(std::size(kGameSelect))},
    {IDD_SERIALIZE, "", kModal, 0, 0, 0, 392, 155, "굴림체", 10, kSerialize, static_cast<int>(std::size(kSerialize))},
    // The forming dialogs.
    {IDD_CREATE_ARMY, "군대 유닛 작성", kModal, 0, 0, 0, 318, 236, "굴림체", 10, kCreateArmy.data(),
     static_cast<int>(kCreateArmy.size())},
    {IDD_CREATE_CORPS, "", kModal, 0, 0, 0, 222, 132, "굴림체", 10, kCreateCorps.data(),
     static_cast<int>(kCreateCorps.size())},
    {IDD_CREATE_TRANSPORT, "수송 유닛 작성", kModal, 0, 0, 0, 324, 106, "굴림체", 10, kCreateLoad.data(),
     static_cast<int>(kCreateLoad.size())},
    {IDD_CREATE_MIGRATION, "이주 유닛", kModal, 0, 0, 0, 324, 106, "굴림체", 10, kCreateLoad.data(),
     static_cast<int>(kCreateLoad.size())},
    {IDD_CREATE_ENVOY, "사신 유닛 작성", kModal, 0, 0, 0, 324, 96, "굴림체", 10, kCreateGold.data(),
     static_cast<int>(kCreateGold.size())},
    {IDD_CREATE_SPY, "간첩 유닛 작성", kModal, 0, 0, 0, 324, 96, "굴림체", 10, kCreateGold.data(),
     static_cast<int>(kCreateGold.size())},
    {IDD_CREATE_CARAVAN, "대상 유닛 편성", kModal, 0, 0, 0, 324, 96, "굴림체", 10, kCreateProduct.data(),
     static_cast<int>(kCreateProduct.size())},
    // The middle map and its pages.
    {IDD_MIDDLE_MAP, "중지도", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 274, 170, "굴림체",
     10, kMiddleMap, static_cast<int>(std::size(kMiddleMap))},
    {IDD_LAND_TYPE_PAGE, "", kPageStyle, 0, 0, 0, 254, 117, "굴림체", 10, kMiddleMapPage,
     static_cast<int>(std::size(kMiddleMapPage))},
    {IDD_AREA_PAGE, "", kPageStyle, 0, 0, 0, 254, 117, "굴림체", 10, kMiddleMapPage,
     static_cast<int>(std::size(kMiddleMapPage))},
    {IDD_RULE_PAGE, "", kPageStyle, 0, 0, 0, 254, 117, "굴림체", 10, kMiddleMapPage,
     static_cast<int>(std::size(kMiddleMapPage))},
    {IDD_BLANK_PAGE, "", kPageStyle, 0, 0, 0, 254, 117, "굴림체", 10, kMiddleMapPage,
     static_cast<int>(std::size(kMiddleMapPage))},
    // The map popups.
    {IDD_AREA_MAP_POPUP, "", kModal, 0, 0, 0, 264, 140, "굴림체", 10, kAreaMapPopup,
     static_cast<int>(std::size(kAreaMapPopup))},
    {IDD_CITY_MAP_POPUP, "", kModal, 0, 0, 0, 264, 156, "굴림체", 10, kCityMapPopup,
     static_cast<int>(std::size(kCityMapPopup))},
    {IDD_MOVE_UNIT, "이동 유닛 작성", kModal, 0, 0, 0, 264, 212, "굴림체", 10, kMoveUnit, static_cast<int>(std::size(kMoveUnit))},
    // The prompt bars.
    {IDD_TARGET, "", kBar, 0, 0, 0, 168, 45, "굴림체", 10, kTarget, static_cast<int>(std::size(kTarget))},
    {IDD_TARGET_ROUTE, "", kBar, 0, 0, 0, 168, 45, "굴림체", 10, kTargetRoute, static_cast<int>(std::size(kTargetRoute))},
    {IDD_MAP_POSITION, "지도 이동 설정", kBar, 0, 0, 0, 163, 47, "굴림체", 10, kMapPosition,
     static_cast<int>(std::size(kMapPosition))},
};

}  // namespace

// These lookups are declared here by hand and must stay outside the unnamed namespace: declared
// inside it, they would be functions private to this file and would not reach the definitions
// named beside them. If a parameter changes in a definition, the mismatch comes up when linking.
const DialogTemplate* FindCityDialogTemplate(UINT id);  // res/CityDialogs.cpp
const DialogTemplate* FindUnitDialogTemplate(UINT id);  // res/UnitDialogs.cpp
const DialogTemplate* FindWarDialogTemplate(UINT id);   // res/WarDialogs.cpp
const DialogTemplate* FindTargetListDialogTemplate(UINT id);  // res/TargetListDialogs.cpp
const DialogTemplate* FindEvaluationDialogTemplate(UINT id);  // res/EvaluationDialogs.cpp
const DialogTemplate* FindReportDialogTemplate(UINT id);  // res/ReportDialogs.cpp
const DialogTemplate* FindInfoDialogTemplate(UINT id);  // res/InfoDialogs.cpp
// Defined in res/CultureDialogs.cpp. It returns null for an id it does not have, which is what
// lets the chain below carry on.
const DialogTemplate* FindCultureDialogTemplate(UINT id);  // res/CultureDialogs.cpp
const DialogTemplate* FindNewRulerDialogTemplate(UINT id);  // res/NewRulerDialogs.cpp
const DialogTemplate* FindTroopBranchDialogTemplate(UINT id);  // res/TroopBranchDialog.cpp
const DialogTemplate* FindFamilyDialogTemplate(UINT id);  // res/FamilyDialogs.cpp
const DialogTemplate* FindNationDialogTemplate(UINT id);  // res/NationDialogs.cpp

// Asks one table after the other and stops at the first that knows the id. The order matters when
// an id stands in two tables: the earlier one hides the later without any warning, so a new
// template needs an id unused in all of them.
const DialogTemplate* FindDialogTemplate(UINT id) {
  // The war and evaluation lookups come before this file's own table. An id they answer never
  // reaches kDialogs, so changing an entry there would have no effect for it.
  if (const DialogTemplate* war = FindWarDialogTemplate(id)) return war;
  if (const DialogTemplate* evaluation = FindEvaluationDialogTemplate(id)) return evaluation;
  // A plain walk over the table, comparing ids. The reference matters: the address returned is the
  // entry's own, which outlives the call.
  for (const DialogTemplate& t : kDialogs)
    if (t.id == id) return &t;
  // Reached when kDialogs has no match. Each of these lines declares its own t, limited to that
  // if, so a null result is dropped and the next lookup starts afresh.
  if (const DialogTemplate* t = FindCityDialogTemplate(id)) return t;
  if (const DialogTemplate* t = FindTargetListDialogTemplate(id)) return t;
  if (const DialogTemplate* t = FindReportDialogTemplate(id)) return t;
  if (const DialogTemplate* t = FindInfoDialogTemplate(id)) return t;
  if (const DialogTemplate* t = FindCultureDialogTemplate(id)) return t;
  if (const DialogTemplate* t = FindNewRulerDialogTemplate(id)) return t;
  if (const DialogTemplate* t = FindTroopBranchDialogTemplate(id)) return t;
  if (const DialogTemplate* t = FindFamilyDialogTemplate(id)) return t;
  if (const DialogTemplate* t = FindNationDialogTemplate(id)) return t;
  // The last lookup has no test: its result is returned as it is and settles the answer for an id
  // that no earlier table knew. A new lookup has to be added above this line.
  return FindUnitDialogTemplate(id);
}
