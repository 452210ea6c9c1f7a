// The new-ruler editor: the frame, the king's panel and a general's panel, in dialog units.
#include <iterator>

#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ProgressCtrl.h"
#include "platform/controls/SliderCtrl.h"
#include "platform/controls/Static.h"
#include "platform/controls/lists/ComboBox.h"
#include "platform/dialog/Dialog.h"
#include "res/Resource.h"

namespace {

// Supplies the layouts of the new-ruler editor: a modal frame with the names, the type and the
// closing buttons, and two child panels for the king and for one general. The frame's items do not
// include the panels, so the code that opens the frame has to create and place them. Control ids
// are reused between the three templates, so a control must be looked up in the window that owns
// it: 1703 is a "<" arrow in the king's panel but "삭제" in a general's, and 1415 is a specialty
// picture in one and an ability's value in the other.
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
// WS_CHILD ties a panel to the frame, and DS_CONTROL lets Tab pass through the panel's controls as
// if they were the frame's own.
constexpr DWORD kPanel = WS_CHILD | DS_CONTROL | DS_SETFONT;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// Used once, for "실행", so Enter in the frame means IDOK. Escape sends IDCANCEL, the same command
// as "중지".
constexpr DWORD kDefButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
// Right alignment keeps the units digits of the numbers in one column whatever their length.
constexpr DWORD kValue = WS_VISIBLE | SS_RIGHT;
// BS_BITMAP makes the button show a picture, hence its empty caption. It has no tab stop and is
// reached with the mouse.
constexpr DWORD kHelp = WS_VISIBLE | BS_PUSHBUTTON | BS_BITMAP;
// The same bits as kLabel. No bitmap or icon style is set, so the template itself does not supply
// or announce a picture.
constexpr DWORD kPicture = WS_VISIBLE | SS_LEFT;
// SS_NOTIFY is what lets the twelve specialty pictures report clicks to the panel; with plain
// kPicture they would stay silent.
constexpr DWORD kClickPicture = WS_VISIBLE | SS_LEFT | SS_NOTIFY;
// PBS_SMOOTH asks for a continuous fill instead of blocks, so small changes of an ability show.
// The range is not part of the template.
constexpr DWORD kBar = WS_VISIBLE | PBS_SMOOTH;
// Leaves out WS_TABSTOP so that Tab does not stop at the fourteen arrows of the king's panel.
// Their ids run in parallel with the rows: for the second ability, "<" is 1703 + 1 = 1704, the bar
// 1832, ">" 1707 and the value 1601. The four aptitudes follow the same pattern from 1709, 1713
// and 1951, so a row inserted in the middle would break the sequence.
constexpr DWORD kSmall = WS_VISIBLE | BS_PUSHBUTTON;

// 828: the frame: the names, the type, the buttons; the panels are its children.
constexpr DialogItemTemplate kNewRuler[] = {
    {"Button", "국명", 1701, 4, 4, 30, 12, kButton, 0},
    {"Static", "", 1375, 38, 6, 76, 9, kLabel, 0},
    {"Button", "도시명", 1702, 116, 4, 34, 12, kButton, 0},
    {"Static", "", 1376, 154, 6, 76, 9, kLabel, 0},
    {"Button", "타입", 1377, 232, 4, 26, 12, kButton, 0},
    {"ComboBox", "", IDC_CHOICE_COMBO, 260, 4, 66, 60, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0},
    {"Button", "실행", IDOK, 196, 236, 46, 14, kDefButton, 0},
    {"Button", "중지", IDCANCEL, 246, 236, 46, 14, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 312, 237, 12, 12, kHelp, 0},
};

// 829: the king: face, name and age; abilities, aptitudes and specialties against the points.
constexpr DialogItemTemplate kNewKing[] = {
    {"Static", "", 1382, 4, 4, 32, 40, kPicture, 0},
    {"Static", "", 1375, 4, 46, 74, 9, kLabel, 0},
    {"Button", "이름", 1701, 4, 56, 30, 12, kButton, 0},
    {"Button", "얼굴변경", 1702, 36, 56, 42, 12, kButton, 0},
    {"Static", "연령", 1376, 4, 72, 20, 9, kLabel, 0},
    {"Edit", "", 1792, 26, 70, 20, 12, WS_VISIBLE | WS_BORDER | ES_READONLY | ES_RIGHT, 0},
    {"msctls_updown32", "", 1721, 46, 70, 8, 12, WS_VISIBLE, 0},
    {"msctls_trackbar32", "", 1771, 4, 84, 74, 10, WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_BOTTOM, 0},
    // Politics, battle, wits.
    {"Static", "", 1428, 82, 6, 20, 12, kPicture, 0},
    {"Static", "", 1429, 82, 20, 20, 12, kPicture, 0},
    {"Static", "", 1430, 82, 34, 20, 12, kPicture, 0},
    {"Button", "<", 1703, 104, 6, 10, 12, kSmall, 0},
    {"Button", "<", 1704, 104, 20, 10, 12, kSmall, 0},
    {"Button", "<", 1705, 104, 34, 10, 12, kSmall, 0},
    {"msctls_progress32", "", 1831, 116, 8, 54, 8, kBar, 0},
    {"msctls_progress32", "", 1832, 116, 22, 54, 8, kBar, 0},
    {"msctls_progress32", "", 1833, 116, 36, 54, 8, kBar, 0},
    {"Button", ">", 1706, 172, 6, 10, 12, kSmall, 0},
    {"Button", ">", 1707, 172, 20, 10, 12, kSmall, 0},
    {"Button", ">", 1708, 172, 34, 10, 12, kSmall, 0},
    {"Static", "", 1600, 184, 8, 16, 9, kValue, 0},
    {"Static", "", 1601, 184, 22, 16, 9, kValue, 0},
    {"Static", "", 1602, 184, 36, 16, 9, kValue, 0},
    // The points left.
    {"Static", "", 1421, 206, 4, 110, 9, kLabel, 0},
    {"Static", "", 1422, 206, 14, 110, 9, kLabel, 0},
    {"Static", "", 1423, 206, 24, 110, 9, kLabel, 0},
    {"Button", "능력자동", 1424, 206, 34, 52, 12, kButton, 0},
    {"Button", "이전설정", 1425, 262, 34, 52, 12, kButton, 0},
    // Infantry, archers, cavalry, navy.
    {"Static", "", 1391, 82, 48, 20, 12, kPicture, 0},
    {"Static", "", 1392, 82, 60, 20, 12, kPicture, 0},
    {"Static", "", 1393, 82, 72, 20, 12, kPicture, 0},
    {"Static", "", 1394, 82, 84, 20, 12, kPicture, 0},
    {"Button", "<", 1709, 104, 48, 10, 12, kSmall, 0},
    {"Button", "<", 1710, 104, 60, 10, 12, kSmall, 0},
    {"Button", "<", 1711, 104, 72, 10, 12, kSmall, 0},
    {"Button", "<", 1712, 104, 84, 10, 12, kSmall, 0},
    {"Static", "", 1951, 116, 48, 36, 12, kPicture, 0},
    {"Static", "", 1952, 116, 60, 36, 12, kPicture, 0},
    {"Static", "", 1953, 116, 72, 36, 12, kPicture, 0},
    {"Static", "", 1954, 116, 84, 36, 12, kPicture, 0},
    {"Button", ">", 1713, 154, 48, 10, 12, kSmall, 0},
    {"Button", ">", 1714, 154, 60, 10, 12, kSmall, 0},
    {"Button", ">", 1715, 154, 72, 10, 12, kSmall, 0},
    {"Button", ">", 1716, 154, 84, 10, 12, kSmall, 0},
    // The twelve specialties, two rows of six.
    {"Static", "", 1406, 168, 52, 20, 12, kClickPicture, 0},
    {"Static", "", 1407, 190, 52, 20, 12, kClickPicture, 0},
    {"Static", "", 1408, 212, 52, 20, 12, kClickPicture, 0},
    {"Static", "", 1409, 234, 52, 20, 12, kClickPicture, 0},
    {"Static", "", 1410, 256, 52, 20, 12, kClickPicture, 0},
    {"Static", "", 1411, 278, 52, 20, 12, kClickPicture, 0},
    {"Static", "", 1412, 168, 74, 20, 12, kClickPicture, 0},
    {"Static", "", 1413, 190, 74, 20, 12, kClickPicture, 0},
    {"Static", "", 1414, 212, 74, 20, 12, kClickPicture, 0},
    {"Static", "", 1415, 234, 74, 20, 12, kClickPicture, 0},
    {"Static", "", 1416, 256, 74, 20, 12, kClickPicture, 0},
    {"Static", "", 1417, 278, 74, 20, 12, kClickPicture, 0},
};

// 830: one general: face, name, the buttons, the prince box and the abilities.
constexpr DialogItemTemplate kNewGeneral[] = {
    {"Static", "", 1382, 4, 4, 32, 40, kPicture, 0},
    {"Static", "", 1375, 40, 4, 62, 9, kLabel, 0},
    {"Button", "이름", 1701, 40, 15, 28, 12, kButton, 0},
    {"Button", "얼굴변경", 1702, 70, 15, 32, 12, kButton, 0},
    {"Button", "삭제", 1703, 40, 29, 28, 12, kButton, 0},
    {"Button", "능력변경", 1704, 70, 29, 32, 12, kButton, 0},
    {"Button", "왕자", 1761, 40, 43, 40, 10, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
    {"Static", "", 1428, 4, 52, 20, 12, kPicture, 0},
    {"Static", "", 1429, 4, 64, 20, 12, kPicture, 0},
    {"Static", "", 1430, 4, 76, 20, 12, kPicture, 0},
    {"Static", "", 1415, 26, 54, 14, 9, kValue, 0},
    {"Static", "", 1416, 26, 66, 14, 9, kValue, 0},
    {"Static", "", 1417, 26, 78, 14, 9, kValue, 0},
    {"msctls_progress32", "", 1831, 42, 55, 58, 7, kBar, 0},
    {"msctls_progress32", "", 1832, 42, 67, 58, 7, kBar, 0},
    {"msctls_progress32", "", 1833, 42, 79, 58, 7, kBar, 0},
};

// The count comes from std::size, so adding a control to an array needs no other change. Width and
// height are in dialog units and do not grow with the items, so a control placed further out needs
// a larger size here.
#define TARVAS3_TEMPLATE(id, caption, style, cx, cy, items) \
  {id, caption, style, 0, 0, 0, cx, cy, "굴림체", 10, items, static_cast<int>(std::size(items))}
// The frame leaves the height from 16, below its top row, to 236, above its buttons: 220 units.
// The king's panel and one general's panel under it take 96 + 88 = 184 of them. In width, three
// general panels need 3 * 104 = 312 of the frame's 330.
const DialogTemplate kNewRulerDialogs[] = {
    TARVAS3_TEMPLATE(IDD_NEW_RULER, "신군주 작성", kModal, 330, 253, kNewRuler),
    TARVAS3_TEMPLATE(IDD_NEW_KING, "", kPanel, 320, 96, kNewKing),
    TARVAS3_TEMPLATE(IDD_NEW_GENERAL, "", kPanel, 104, 88, kNewGeneral),
};
#undef TARVAS3_TEMPLATE

}  // namespace

// Covers the three templates of this table alone; an id of another dialog gives null.
const DialogTemplate* FindNewRulerDialogTemplate(UINT id) {
  // A linear search is enough for so few entries, and their order does not matter while the ids
  // differ.
  for (const DialogTemplate& t : kNewRulerDialogs)
    if (t.id == id) return &t;
  return nullptr;
}
