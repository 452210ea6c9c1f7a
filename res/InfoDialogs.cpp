// The information windows' templates: the general list. In dialog units (2 pixels each way).
#include <iterator>

#include "platform/controls/Button.h"
#include "platform/controls/lists/ListCtrl.h"
#include "platform/dialog/Dialog.h"
#include "res/Resource.h"

namespace {

constexpr DWORD kModeless = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kHiddenHelp = BS_PUSHBUTTON | BS_BITMAP | WS_DISABLED;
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

#define TARVAS3_TEMPLATE(id, caption, style, cx, cy, items) \
  {id, caption, style, 0, 0, 0, cx, cy, "굴림체", 10, items, static_cast<int>(std::size(items))}
const DialogTemplate kInfoDialogs[] = {
    TARVAS3_TEMPLATE(IDD_GENERAL_LIST, "장군일람", kModeless | WS_THICKFRAME, 400, 198, kGeneralList),
};
#undef TARVAS3_TEMPLATE

}  // namespace

const DialogTemplate* FindInfoDialogTemplate(UINT id) {
  for (const DialogTemplate& t : kInfoDialogs)
    if (t.id == id) return &t;
  return nullptr;
}
