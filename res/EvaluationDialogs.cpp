// The evaluation dialogs' templates, in dialog units (2 pixels each way); the dialogs place
// their controls in pixels when they open.
#include <iterator>

#include "framework/visual/VOCtrl.h"
#include "platform/controls/Button.h"
#include "platform/controls/Static.h"
#include "platform/dialog/Dialog.h"
#include "res/Resource.h"

namespace {

// Holds the fixed layouts of two modal dialogs and finds them by dialog id. The style constants
// feed the item arrays, the arrays go with their lengths into one table, and the lookup returns a
// pointer into that table. It is all constant data in static storage, so a lookup changes nothing.
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;
// WS_GROUP starts a new radio group that runs, in item order, to the next item with WS_GROUP. So
// 1741 to 1746 exclude one another and 1429 and 1430 form a second set; moving a radio across 1429
// would change its group.
constexpr DWORD kFirstRadio = kRadio | WS_GROUP | WS_TABSTOP;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kValue = WS_VISIBLE | SS_RIGHT;
constexpr DWORD kHelp = WS_VISIBLE | BS_PUSHBUTTON | BS_BITMAP;
constexpr DWORD kPicture = WS_VISIBLE | VOCS_ASKIMAGE;  // the dialog gives the picture

// 857: the evaluation graph.
constexpr DialogItemTemplate kEvaluation[] = {
    {"Button", "", 1741, 40, 4, 32, 12, kFirstRadio, 0},
    {"Button", "", 1742, 72, 4, 32, 12, kRadio, 0},
    {"Button", "", 1743, 104, 4, 32, 12, kRadio, 0},
    {"Button", "", 1744, 136, 4, 32, 12, kRadio, 0},
    {"Button", "", 1745, 168, 4, 32, 12, kRadio, 0},
    {"Button", "", 1746, 200, 4, 32, 12, kRadio, 0},
    {CVOCtrl::kClassName, "", 1428, 40, 20, 264, 185, kPicture, 0},
    {"Static", "", 1606, 4, 35, 32, 12, kValue, 0},
    {"Static", "", 1607, 4, 115, 32, 12, kValue, 0},
    {"Static", "현재의", 1604, 308, 24, 32, 8, kLabel, 0},
    {"Static", "", 1601, 308, 32, 32, 8, kLabel, 0},
    {"Static", "", 1608, 308, 44, 32, 12, kValue, 0},
    {"Static", "현재의", 1605, 308, 64, 32, 8, kLabel, 0},
    {"Static", "", 1602, 308, 72, 32, 8, kLabel, 0},
    {"Static", "", 1609, 308, 84, 32, 12, kValue, 0},
    {"Button", "", 1429, 40, 217, 48, 12, kFirstRadio, 0},
    {"Button", "", 1430, 88, 217, 48, 12, kRadio, 0},
    {"Static", "", 1603, 138, 217, 160, 12, kLabel, 0},
    {"Button", "닫음", 1701, 300, 217, 32, 12, kDefButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 332, 217, 8, 12, kHelp, 0},
    {"Button", "", IDCANCEL, 0, 0, 1, 1, BS_PUSHBUTTON, 0},
};

// 858: the last year's evaluation; the six panels are made by the dialog.
constexpr DialogItemTemplate kLastYearEvaluation[] = {
    {"Static", "", 1601, 4, 4, 160, 8, kLabel, 0},
    {"Button", "닫음", IDCANCEL, 110, 174, 32, 12, kButton, 0},
};

// N is deduced from the array type, so kEvaluation gives 21 and a plain pointer does not compile.
template <class T, std::size_t N>
constexpr int Count(const T (&)[N]) {
  return static_cast<int>(N);
}

const DialogTemplate kEvaluationDialogs[] = {
    {IDD_EVALUATION, "평가", kModal, 0, 0, 0, 344, 233, "굴림체", 10, kEvaluation, Count(kEvaluation)},
    {IDD_LAST_YEAR_EVALUATION, "평가", kModal, 0, 0, 0, 252, 192, "굴림체", 10, kLastYearEvaluation,
     Count(kLastYearEvaluation)},
};

}  // namespace

// Scans the table in order; the caller gets a pointer to static data, which it must not free, or
// null for an unlisted id.
const DialogTemplate* FindEvaluationDialogTemplate(UINT id) {
  // The reference matters: with a copy, &t would point at a loop variable that is gone after the
  // return.
  for (const DialogTemplate& t : kEvaluationDialogs)
    if (t.id == id) return &t;
  return nullptr;
}
