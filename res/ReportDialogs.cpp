// The information reports' templates, in dialog units (2 pixels each way). The windows lay
// their pictures out in pixels when they open.
#include <iterator>

#include "framework/visual/VOCtrl.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/SliderCtrl.h"
#include "platform/controls/Static.h"
#include "platform/controls/lists/ListBox.h"
#include "platform/dialog/Dialog.h"
#include "res/Resource.h"

namespace {

// Keeps the templates of the reports and of a few small dialogs: the chronicle and its text
// export, the two rankings, the market, the harvest report and the about box. The styles feed the
// control arrays, the arrays feed one index table, and FindReportDialogTemplate returns an entry
// of that table by id. The culture ranking needs two lookups, one for the window with the tabs and
// one for the page shown inside it.
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
// Used for the culture ranking alone. Without DS_CENTER the template's position counts, and that
// is 0, 0, so a better place has to come from the code that opens it.
constexpr DWORD kModeless = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
constexpr DWORD kPage = WS_CHILD | DS_CONTROL | DS_SETFONT;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// In the chronicle this button has its own id, IDC_CHRONICLE_CLOSE, so Enter and Escape arrive as
// different commands: Escape sends IDCANCEL. In the rankings the default button is IDCANCEL
// itself, and both keys do the same.
constexpr DWORD kDefButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kValue = WS_VISIBLE | SS_RIGHT;
// Neither visible nor enabled, so the control exists but takes no part in the dialog until code
// changes both states. The chronicle's export button is also created hidden and disabled, though
// it has a tab stop.
constexpr DWORD kHiddenHelp = BS_PUSHBUTTON | BS_BITMAP | WS_DISABLED;
// Radio buttons drawn as push buttons: the chosen history stays pressed, and the system releases
// the others of its group. The group starts at "세계사" with WS_GROUP and ends before "앞으로", which
// carries the next WS_GROUP. Without that second flag, the group would run on into the buttons
// below the page.
constexpr DWORD kHistory = WS_VISIBLE | BS_AUTORADIOBUTTON | BS_PUSHLIKE;
// The VOCS bits belong to the CVOCtrl window class, so this style must not be given to a "Static"
// item, where the same bits would mean something else. The harvest map adds VOCS_NOTIFY to it.
constexpr DWORD kPicture = WS_VISIBLE | VOCS_ASKIMAGE | VOCS_ASKVOLIST;
// Carries no range, so the limits of gold and food have to be set at run time, before the slider's
// position can mean an amount.
constexpr DWORD kSlider = WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_BOTTOM;
// ES_NUMBER keeps letters and a minus sign from being typed but sets no upper limit. The spin
// controls beside these fields have WS_VISIBLE alone, so the template does not link them to the
// edit or the slider; that is left to the dialog's code.
constexpr DWORD kAmount = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_RIGHT | ES_AUTOHSCROLL;
// Used by the culture page's rows, built by a macro that adds four items for each k from 0 to 9,
// 40 in all. Row 9 lies at 6 + 15 * 9 = 141 and ends at 150, inside the page's 156. Each control's
// id is a base plus k, so the four bases must be at least ten apart or the ids would overlap.
constexpr DWORD kBar = WS_VISIBLE;

// 851: the chronicle; its page and buttons are placed in pixels by the dialog.
constexpr DialogItemTemplate kChronicle[] = {
    {"Static", "", IDC_CHRONICLE_PAGE_NO, 332, 4, 48, 8, kLabel, 0},
    {"Button", "세계사", 1741, 4, 4, 40, 8, kHistory | WS_GROUP | WS_TABSTOP, 0},
    {"Button", "자국사", 1742, 44, 4, 40, 8, kHistory, 0},
    {"Button", "전쟁사", 1743, 84, 4, 40, 8, kHistory, 0},
    {"Button", "문화사", 1744, 124, 4, 40, 8, kHistory, 0},
    {"Button", "국왕사", 1745, 164, 4, 40, 8, kHistory, 0},
    {CVOCtrl::kClassName, "", IDC_CHRONICLE_PAGE, 4, 16, 376, 216, kPicture, 0},
    {"Button", "앞으로", IDC_CHRONICLE_PREVIOUS, 4, 236, 32, 14, kButton | WS_GROUP, 0},
    {"Button", "뒤로", IDC_CHRONICLE_NEXT, 38, 236, 32, 14, kButton, 0},
    {"Button", "텍스트 출력", IDC_CHRONICLE_EXPORT, 284, 236, 60, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 0},
    {"Button", "닫음", IDC_CHRONICLE_CLOSE, 346, 236, 32, 14, kDefButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 380, 236, 8, 14, kHiddenHelp, 0},
};

// 853: the export's file choice: a name of the user's folder, the texts already there.
constexpr DialogItemTemplate kChronicleSave[] = {
    {"Static", "파일 이름", IDC_STATIC, 6, 6, 40, 9, kLabel, 0},
    {"Edit", "", IDC_SAVE_NAME, 48, 4, 146, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0},
    {"ListBox", "", IDC_SAVE_FILES, 6, 20, 188, 72, WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0},
    {"Button", "저장", IDOK, 96, 96, 46, 14, kDefButton | WS_GROUP, 0},
    {"Button", "취소", IDCANCEL, 148, 96, 46, 14, kButton, 0},
};

// 854: the power ranking: the board and the two buttons under it.
constexpr DialogItemTemplate kPowerRank[] = {
    {CVOCtrl::kClassName, "", IDC_POWER_BOARD, 0, 0, 196, 224, kPicture, 0},
    {"Button", "닫음", IDCANCEL, 144, 228, 32, 14, kDefButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 180, 228, 8, 14, kHiddenHelp, 0},
};

// 689: the culture ranking, ten tabs round its page.
constexpr DialogItemTemplate kCultureRank[] = {
    {"SysTabControl32", "", IDC_RANK_TABS, 4, 4, 292, 186, WS_VISIBLE | WS_TABSTOP, 0},
    {"Button", "닫음", IDCANCEL, 250, 194, 46, 14, kDefButton, 0},
};

// 690: the page: per row the rank, the city, the level and its bar.
constexpr DialogItemTemplate kCultureRankPage[] = {
#define TARVAS3_RANK_ROW(k)                                                                                          \
  {"Static", "", IDC_RANK_NUMBER + (k), 6, static_cast<short>(6 + 15 * (k)), 16, 9, kValue, 0},                     \
      {"Static", "", IDC_RANK_NAME + (k), 28, static_cast<short>(6 + 15 * (k)), 80, 9, kLabel, 0},                  \
      {"Static", "", IDC_RANK_LEVEL + (k), 110, static_cast<short>(6 + 15 * (k)), 20, 9, kValue, 0},                \
      {"msctls_progress32", "", IDC_RANK_BAR + (k), 136, static_cast<short>(6 + 15 * (k)), 134, 9, kBar, 0},
    TARVAS3_RANK_ROW(0) TARVAS3_RANK_ROW(1) TARVAS3_RANK_ROW(2) TARVAS3_RANK_ROW(3) TARVAS3_RANK_ROW(4)
    TARVAS3_RANK_ROW(5) TARVAS3_RANK_ROW(6) TARVAS3_RANK_ROW(7) TARVAS3_RANK_ROW(8) TARVAS3_RANK_ROW(9)
#undef TARVAS3_RANK_ROW
};

// 309: the market: gold above, food below, the trade's text.
constexpr DialogItemTemplate kMarket[] = {
    {"Static", "", IDC_INFO5, 6, 5, 200, 9, kLabel, 0},
    {"Static", "금", IDC_STATIC, 6, 23, 20, 9, kLabel, 0},
    {"msctls_trackbar32", "", IDC_AMOUNT_SLIDER1, 28, 20, 110, 14, kSlider, 0},
    {"Edit", "0", IDC_AMOUNT_EDIT1, 142, 21, 44, 12, kAmount, 0},
    {"msctls_updown32", "", IDC_AMOUNT_SPIN1, 186, 21, 8, 12, WS_VISIBLE, 0},
    {"Static", "0", IDC_INFO1, 30, 36, 40, 9, kLabel, 0},
    {"Static", "0", IDC_INFO2, 96, 36, 40, 9, kValue, 0},
    {"Static", "식량", IDC_STATIC, 6, 53, 20, 9, kLabel, 0},
    {"msctls_trackbar32", "", IDC_AMOUNT_SLIDER2, 28, 50, 110, 14, kSlider, 0},
    {"Edit", "0", IDC_AMOUNT_EDIT2, 142, 51, 44, 12, kAmount, 0},
    {"msctls_updown32", "", IDC_AMOUNT_SPIN2, 186, 51, 8, 12, WS_VISIBLE, 0},
    {"Static", "0", IDC_INFO3, 30, 66, 40, 9, kLabel, 0},
    {"Static", "0", IDC_INFO4, 96, 66, 40, 9, kValue, 0},
    {"Button", "실행", IDOK, 96, 82, 46, 14, kDefButton | WS_GROUP, 0},
    {"Button", "중지", IDCANCEL, 148, 82, 46, 14, kButton, 0},
    {"Button", "", IDC_HELP_BUTTON, 198, 82, 8, 14, kHiddenHelp, 0},
};

// 382: the harvest report: the map, the three markers with their labels, the line.
constexpr DialogItemTemplate kHarvestReport[] = {
    {CVOCtrl::kClassName, "", IDC_HARVEST_MAP, 0, 0, 254, 117, kPicture | VOCS_NOTIFY, 0},
    {"Static", "", IDC_HARVEST_MARKER, 4, 122, 4, 4, WS_VISIBLE, 0},
    {"Static", "풍작", IDC_INFO2, 10, 121, 24, 9, kLabel, 0},
    {"Static", "", IDC_HARVEST_MARKER + 1, 40, 122, 4, 4, WS_VISIBLE, 0},
    {"Static", "흉년", IDC_INFO3, 46, 121, 24, 9, kLabel, 0},
    {"Static", "", IDC_HARVEST_MARKER + 2, 76, 122, 4, 4, WS_VISIBLE, 0},
    {"Static", "평작", IDC_INFO4, 82, 121, 24, 9, kLabel, 0},
    {"Static", "가을입니다. 봉록을 지급합니다.", IDC_INFO1, 120, 121, 130, 9, kLabel, 0},
};

// 100: the about box.
constexpr DialogItemTemplate kAbout[] = {
    {"Static", "tarvas3", IDC_INFO1, 10, 10, 140, 9, kLabel, 0},
    {"Static", "12세기에서 14세기까지의 유라시아", IDC_INFO2, 10, 24, 140, 9, kLabel, 0},
    {"Button", "확인", IDOK, 57, 42, 46, 14, kDefButton | WS_GROUP, 0},
};

// These entries are written out without a macro, so an array's name stands twice, as the pointer
// and inside std::size, and both must be changed together; a mismatch would give the wrong count.
// The market's caption is empty, so its title bar stays blank unless the window sets a text.
const DialogTemplate kReportDialogs[] = {
    {IDD_ABOUT, "버전 정보", kModal, 0, 0, 0, 160, 62, "굴림체", 10, kAbout, static_cast<int>(std::size(kAbout))},
    {IDD_CHRONICLE, "견문록", kModal, 0, 0, 0, 392, 254, "굴림체", 10, kChronicle, static_cast<int>(std::size(kChronicle))},
    {IDD_CHRONICLE_SAVE, "텍스트 출력", kModal, 0, 0, 0, 200, 116, "굴림체", 10, kChronicleSave,
     static_cast<int>(std::size(kChronicleSave))},
    {IDD_POWER_RANK, "국력 Best 5", kModal, 0, 0, 0, 196, 244, "굴림체", 10, kPowerRank, static_cast<int>(std::size(kPowerRank))},
    {IDD_CULTURE_RANK, "문화 레벨 Best 10", kModeless, 0, 0, 0, 300, 212, "굴림체", 10, kCultureRank,
     static_cast<int>(std::size(kCultureRank))},
    {IDD_CULTURE_RANK_PAGE, "", kPage, 0, 0, 0, 276, 156, "굴림체", 10, kCultureRankPage,
     static_cast<int>(std::size(kCultureRankPage))},
    {IDD_MARKET, "", kModal, 0, 0, 0, 212, 100, "굴림체", 10, kMarket, static_cast<int>(std::size(kMarket))},
    {IDD_HARVEST_REPORT, "수확", kModal, 0, 0, 0, 254, 132, "굴림체", 10, kHarvestReport,
     static_cast<int>(std::size(kHarvestReport))},
};

}  // namespace

// The pointer refers to static data and may be kept, but the template is const and cannot be
// adjusted through it for a single window.
const DialogTemplate* FindReportDialogTemplate(UINT id) {
  for (const DialogTemplate& t : kReportDialogs)
    if (t.id == id) return &t;
  // Reached when no entry matches, which includes the ids of the nation and new-ruler dialogs,
  // since those have their own lookups.
  return nullptr;
}
