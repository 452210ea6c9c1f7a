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

constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
constexpr DWORD kPanel = WS_CHILD | DS_CONTROL | DS_SETFONT;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kValue = WS_VISIBLE | SS_RIGHT;
constexpr DWORD kHelp = WS_VISIBLE | BS_PUSHBUTTON | BS_BITMAP;
constexpr DWORD kPicture = WS_VISIBLE | SS_LEFT;
constexpr DWORD kClickPicture = WS_VISIBLE | SS_LEFT | SS_NOTIFY;
constexpr DWORD kBar = WS_VISIBLE | PBS_SMOOTH;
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
    {"Static", "", 1428, 82, 6, 12, 12, kPicture, 0},
    {"Static", "", 1429, 82, 20, 12, 12, kPicture, 0},
    {"Static", "", 1430, 82, 34, 12, 12, kPicture, 0},
    {"Button", "<", 1703, 96, 6, 10, 12, kSmall, 0},
    {"Button", "<", 1704, 96, 20, 10, 12, kSmall, 0},
    {"Button", "<", 1705, 96, 34, 10, 12, kSmall, 0},
    {"msctls_progress32", "", 1831, 108, 8, 60, 8, kBar, 0},
    {"msctls_progress32", "", 1832, 108, 22, 60, 8, kBar, 0},
    {"msctls_progress32", "", 1833, 108, 36, 60, 8, kBar, 0},
    {"Button", ">", 1706, 170, 6, 10, 12, kSmall, 0},
    {"Button", ">", 1707, 170, 20, 10, 12, kSmall, 0},
    {"Button", ">", 1708, 170, 34, 10, 12, kSmall, 0},
    {"Static", "", 1600, 182, 8, 16, 9, kValue, 0},
    {"Static", "", 1601, 182, 22, 16, 9, kValue, 0},
    {"Static", "", 1602, 182, 36, 16, 9, kValue, 0},
    // The points left.
    {"Static", "", 1421, 206, 4, 110, 9, kLabel, 0},
    {"Static", "", 1422, 206, 14, 110, 9, kLabel, 0},
    {"Static", "", 1423, 206, 24, 110, 9, kLabel, 0},
    {"Button", "능력자동", 1424, 206, 34, 52, 12, kButton, 0},
    {"Button", "이전설정", 1425, 262, 34, 52, 12, kButton, 0},
    // Infantry, archers, cavalry, navy.
    {"Static", "", 1391, 82, 50, 14, 10, kPicture, 0},
    {"Static", "", 1392, 82, 61, 14, 10, kPicture, 0},
    {"Static", "", 1393, 82, 72, 14, 10, kPicture, 0},
    {"Static", "", 1394, 82, 83, 14, 10, kPicture, 0},
    {"Button", "<", 1709, 98, 50, 10, 10, kSmall, 0},
    {"Button", "<", 1710, 98, 61, 10, 10, kSmall, 0},
    {"Button", "<", 1711, 98, 72, 10, 10, kSmall, 0},
    {"Button", "<", 1712, 98, 83, 10, 10, kSmall, 0},
    {"Static", "", 1951, 110, 50, 14, 10, kPicture, 0},
    {"Static", "", 1952, 110, 61, 14, 10, kPicture, 0},
    {"Static", "", 1953, 110, 72, 14, 10, kPicture, 0},
    {"Static", "", 1954, 110, 83, 14, 10, kPicture, 0},
    {"Button", ">", 1713, 126, 50, 10, 10, kSmall, 0},
    {"Button", ">", 1714, 126, 61, 10, 10, kSmall, 0},
    {"Button", ">", 1715, 126, 72, 10, 10, kSmall, 0},
    {"Button", ">", 1716, 126, 83, 10, 10, kSmall, 0},
    // The twelve specialties, two rows of six.
    {"Static", "", 1406, 146, 52, 26, 16, kClickPicture, 0},
    {"Static", "", 1407, 174, 52, 26, 16, kClickPicture, 0},
    {"Static", "", 1408, 202, 52, 26, 16, kClickPicture, 0},
    {"Static", "", 1409, 230, 52, 26, 16, kClickPicture, 0},
    {"Static", "", 1410, 258, 52, 26, 16, kClickPicture, 0},
    {"Static", "", 1411, 286, 52, 26, 16, kClickPicture, 0},
    {"Static", "", 1412, 146, 74, 26, 16, kClickPicture, 0},
    {"Static", "", 1413, 174, 74, 26, 16, kClickPicture, 0},
    {"Static", "", 1414, 202, 74, 26, 16, kClickPicture, 0},
    {"Static", "", 1415, 230, 74, 26, 16, kClickPicture, 0},
    {"Static", "", 1416, 258, 74, 26, 16, kClickPicture, 0},
    {"Static", "", 1417, 286, 74, 26, 16, kClickPicture, 0},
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
    {"Static", "", 1428, 4, 52, 10, 10, kPicture, 0},
    {"Static", "", 1429, 4, 64, 10, 10, kPicture, 0},
    {"Static", "", 1430, 4, 76, 10, 10, kPicture, 0},
    {"Static", "", 1415, 16, 53, 14, 9, kValue, 0},
    {"Static", "", 1416, 16, 65, 14, 9, kValue, 0},
    {"Static", "", 1417, 16, 77, 14, 9, kValue, 0},
    {"msctls_progress32", "", 1831, 32, 54, 68, 7, kBar, 0},
    {"msctls_progress32", "", 1832, 32, 66, 68, 7, kBar, 0},
    {"msctls_progress32", "", 1833, 32, 78, 68, 7, kBar, 0},
};

#define TARVAS3_TEMPLATE(id, caption, style, cx, cy, items) \
  {id, caption, style, 0, 0, 0, cx, cy, "굴림체", 10, items, static_cast<int>(std::size(items))}
const DialogTemplate kNewRulerDialogs[] = {
    TARVAS3_TEMPLATE(IDD_NEW_RULER, "신군주 작성", kModal, 330, 253, kNewRuler),
    TARVAS3_TEMPLATE(IDD_NEW_KING, "", kPanel, 320, 96, kNewKing),
    TARVAS3_TEMPLATE(IDD_NEW_GENERAL, "", kPanel, 104, 88, kNewGeneral),
};
#undef TARVAS3_TEMPLATE

}  // namespace

const DialogTemplate* FindNewRulerDialogTemplate(UINT id) {
  for (const DialogTemplate& t : kNewRulerDialogs)
    if (t.id == id) return &t;
  return nullptr;
}
