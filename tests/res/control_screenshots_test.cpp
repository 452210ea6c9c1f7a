// A record list and the amount dialogs on the screen, saved as screenshots (into
// $TARVAS3_SCREENSHOT_DIR, else a temporary folder):
//   TARVAS3_SCREENSHOT_DIR=/tmp/shots build/test/tests/test_res --gtest_filter='ControlScreenshot*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dialog/Dialog.h"
#include "platform/backend/Headless.h"
#include "platform/window/Look.h"
#include "platform/Platform.h"
#include "platform/window/Screen.h"
#include "platform/controls/Button.h"
#include "platform/controls/lists/ComboBox.h"
#include "platform/controls/lists/ListCtrl.h"
#include "platform/controls/SliderCtrl.h"
#include "platform/controls/SpinButtonCtrl.h"
#include "res/Resource.h"

namespace {

// Builds controls and dialogs on the headless backend, fills them with sample data and saves what
// they paint, for a person to look at. No picture is compared with another; the expectations check
// only state, such as the sorted order, the selection or the dropped list. Each test starts the
// platform and shuts it down again, so no window carries over. Within a test the messages must run
// until idle before a screenshot, because painting waits for them.
class ControlScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PlatformInit(BackendKind::Headless));
    HeadlessRunUntilIdle();
  }
  void TearDown() override { PlatformShutdown(); }
  // The variable wins whenever it is set, even if empty. The temporary string from TempDir lives
  // until the end of the whole expression, so its characters are still there when they are copied.
  static std::string PathOf(const char* name) {
    const char* dir = std::getenv("TARVAS3_SCREENSHOT_DIR");
    return std::string(dir != nullptr ? dir : ::testing::TempDir().c_str()) + "/" + name;
  }
};

// The check-box pictures of a record list: unchecked and checked, the face grey transparent.
HBITMAP CheckImages() {
  HDC screen = GetDC(nullptr);
  // Made to match the screen, not the memory context: a new memory context holds a monochrome
  // bitmap, and one made to match it would have no colours.
  HBITMAP strip = CreateCompatibleBitmap(screen, 32, 16);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, strip);
  RECT all{0, 0, 32, 16};
  // The same grey is given as the mask colour when the strip is added to the image list; if the
  // two differed, the face would show as a square.
  HBRUSH face = CreateSolidBrush(RGB(192, 192, 192));
  FillRect(dc, &all, face);
  DeleteObject(face);
  RECT box{2, 2, 15, 15};
  DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK);
  // The second cell is the first moved 16 to the right: 2 becomes 18 and 15 becomes 31.
  box = RECT{18, 2, 31, 15};
  DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  // The strip is taken out of the context before that is deleted, so the caller gets a bitmap
  // selected nowhere.
  SelectObject(dc, old);
  DeleteDC(dc);
  // The caller owns the strip; the list test hands it to a CBitmap.
  return strip;
}

struct General {
  const char* name;
  const char* nation;
  int soldiers;
  int loyalty;
  bool checked;
};

// The first two values are the items' own parameters, here row numbers in the table, and the third
// is the table passed to SortItems. A negative result puts a first: 6000 against 5100 gives -900.
// Counts this small cannot overflow the subtraction.
int BySoldiersDescending(LPARAM a, LPARAM b, LPARAM table) {
  const auto* g = reinterpret_cast<const General*>(table);
  return g[b].soldiers - g[a].soldiers;
}

TEST_F(ControlScreenshotTest, RecordListWithChecksASortedColumnAndASelection) {
  static const General kGenerals[] = {
      {"을지문덕", "고구려", 4200, 91, true},  {"강감찬", "고려", 5100, 97, false},   {"서희", "고려", 1800, 88, true},
      {"윤관", "고려", 3900, 85, false},       {"척준경", "고려", 2600, 64, false},   {"김부식", "고려", 1200, 72, true},
      {"야율대석", "요", 4800, 80, false},     {"완안아골타", "금", 6000, 100, false}, {"악비", "송", 4400, 99, true},
      {"한세충", "송", 3300, 90, false},       {"테무진", "몽골", 5600, 100, false},  {"무칼리", "몽골", 3700, 95, true},
  };
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "장군 일람", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 440, 286, nullptr, nullptr));
  frame.SetBackgroundColor(GetSysColor(COLOR_3DFACE));
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, RECT{8, 8, 424, 250},
                          &frame, 1117));
  // A changed edge style takes effect only when the frame is calculated again, which
  // SWP_FRAMECHANGED asks for.
  list.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
  CImageList checks;
  ASSERT_TRUE(checks.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 0));
  CBitmap strip;
  ASSERT_TRUE(strip.Attach(CheckImages()));
  ASSERT_EQ(checks.Add(&strip, RGB(192, 192, 192)), 0);
  list.SetImageList(&checks, LVSIL_STATE);
  list.InsertColumn(0, "지휘 장군", LVCFMT_LEFT, 128);
  list.InsertColumn(1, "소속국", LVCFMT_LEFT, 96);
  list.InsertColumn(2, "병력", LVCFMT_RIGHT, 72);
  list.InsertColumn(3, "충성도", LVCFMT_CENTER, 80);
  for (int i = 0; i < static_cast<int>(std::size(kGenerals)); ++i) {
    const General& g = kGenerals[i];
    // State images count from 1, as 0 means none: 1 is the empty box and 2 the checked one. The
    // last argument keeps the table row with the item, so it still finds its general after sorting
    // has moved it.
    list.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, i, g.name, INDEXTOSTATEIMAGEMASK(g.checked ? 2 : 1),
                    LVIS_STATEIMAGEMASK, 0, i);
    char number[16];
    std::snprintf(number, sizeof number, "%d", g.soldiers);
    list.SetItemText(i, 1, g.nation);
    list.SetItemText(i, 2, number);
    std::snprintf(number, sizeof number, "%d", g.loyalty);
    list.SetItemText(i, 3, number);
  }
  ASSERT_TRUE(list.SortItems(BySoldiersDescending, reinterpret_cast<DWORD_PTR>(kGenerals)));
  EXPECT_EQ(list.GetItemText(0, 0), "완안아골타");
  list.SetFocus();
  // Rows are counted after sorting: row 2 is the general with 5100 soldiers and row 4 the one with
  // 4400, which also takes the focus.
  list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(4, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  HeadlessRunUntilIdle();
  EXPECT_EQ(list.GetSelectedCount(), 2u);
  EXPECT_TRUE(SaveScreenshot(PathOf("record_list.bmp").c_str(), frame.m_hWnd));
  // The image list is declared after the list control and so is destroyed before it; the control
  // must let go of it first.
  list.SetImageList(nullptr, LVSIL_STATE);
  frame.DestroyWindow();
}

TEST_F(ControlScreenshotTest, GiftDialogWithItsComboDropped) {
  CDialog dlg(IDD_GIFT);
  ASSERT_TRUE(dlg.Create(IDD_GIFT));
  dlg.SetDlgItemText(IDC_INFO3, "고려 국왕에게 무엇을 헌상합니까?");
  auto* items = dynamic_cast<CComboBox*>(dlg.GetDlgItem(IDC_CHOICE_COMBO));
  ASSERT_NE(items, nullptr);
  const char* names[] = {"고려청자", "팔만대장경", "금동미륵반가상", "직지심체요절", "나전칠기", "화각함", "금관", "상감운학문매병", "석굴암 본존불 모형"};
  // The data goes to the index AddString returns, wherever the string landed. Starting at 10 keeps
  // it apart from the row number, so the third row must answer 12 below.
  for (int i = 0; i < static_cast<int>(std::size(names)); ++i) items->SetItemData(items->AddString(names[i]), 10 + i);
  auto* gold = dynamic_cast<CSliderCtrl*>(dlg.GetDlgItem(IDC_AMOUNT_SLIDER1));
  ASSERT_NE(gold, nullptr);
  gold->SetRange(0, 3200);
  gold->SetPos(1200);
  dlg.SetDlgItemText(IDC_AMOUNT_EDIT1, "1200");
  dlg.SetDlgItemText(IDC_INFO2, "3200");
  dlg.CheckRadioButton(IDC_GIFT_ITEM, IDC_GIFT_GOLD, IDC_GIFT_ITEM);
  dlg.ShowWindow(SW_SHOW);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(SaveScreenshot(PathOf("gift_585.bmp").c_str(), dlg.m_hWnd));
  HeadlessClickControl(&dlg, IDC_CHOICE_COMBO);
  HeadlessRunUntilIdle();
  ASSERT_TRUE(items->GetDroppedState());
  RECT dropped;
  items->GetDroppedControlRect(&dropped);
  // One pixel in, two rows of 18 passed and half a row more: with the top at 100 this is 146, the
  // middle of the third row.
  const int row = (dropped.top + 1) + 2 * 18 + 9;  // the third row lit under the mouse
  HeadlessMouseMove((dropped.left + dropped.right) / 2, row);
  HeadlessRunUntilIdle();
  // No window is named this time, because a dropped list is a window of its own and is not
  // confined to the dialog.
  EXPECT_TRUE(SaveScreenshot(PathOf("gift_585_dropped.bmp").c_str()));
  HeadlessClick((dropped.left + dropped.right) / 2, row);
  HeadlessRunUntilIdle();
  EXPECT_FALSE(items->GetDroppedState());
  EXPECT_EQ(items->GetCurSel(), 2);
  EXPECT_EQ(items->GetItemData(items->GetCurSel()), 12u);
  dlg.DestroyWindow();
}

TEST_F(ControlScreenshotTest, SupplyDialogWithItsFourAmounts) {
  CDialog dlg(IDD_SUPPLY);
  ASSERT_TRUE(dlg.Create(IDD_SUPPLY));
  dlg.SetDlgItemText(IDC_INFO1, "수송 유닛    :  서희");
  dlg.SetDlgItemText(IDC_INFO2, "개경");
  // The label numbers do not follow the sliders' order: the second pair is 7 and 8, the third 5
  // and 6. The positions show a thumb at the high end (2500), at the low end (8000) and twice in
  // between.
  const struct {
    int slider, edit, low, high, lowText, highText, pos;
  } amounts[] = {
      {IDC_AMOUNT_SLIDER1, IDC_AMOUNT_EDIT1, 0, 3000, IDC_INFO3, IDC_INFO4, 1800},
      {IDC_AMOUNT_SLIDER2, IDC_AMOUNT_EDIT2, 0, 2500, IDC_INFO7, IDC_INFO8, 2500},
      {IDC_AMOUNT_SLIDER3, IDC_AMOUNT_EDIT3, 12000, 15000, IDC_INFO5, IDC_INFO6, 13200},
      {IDC_AMOUNT_SLIDER4, IDC_AMOUNT_EDIT4, 8000, 10500, IDC_INFO9, IDC_INFO10, 8000},
  };
  for (const auto& a : amounts) {
    auto* slider = dynamic_cast<CSliderCtrl*>(dlg.GetDlgItem(a.slider));
    ASSERT_NE(slider, nullptr);
    // The range comes before the position, since a slider keeps its position within its range and
    // 13200 could otherwise be cut.
    slider->SetRange(a.low, a.high);
    slider->SetPos(a.pos);
    // A plain CDialog does not tie the edit to the slider, so the number is written separately.
    dlg.SetDlgItemInt(a.edit, static_cast<UINT>(a.pos));
    dlg.SetDlgItemInt(a.lowText, static_cast<UINT>(a.low));
    dlg.SetDlgItemInt(a.highText, static_cast<UINT>(a.high));
  }
  dlg.ShowWindow(SW_SHOW);
  // Keeps the focus, and with it the caret, out of the amount edits in the picture.
  dlg.GetDlgItem(IDCANCEL)->SetFocus();
  HeadlessRunUntilIdle();
  EXPECT_TRUE(SaveScreenshot(PathOf("supply_274.bmp").c_str(), dlg.m_hWnd));
  dlg.DestroyWindow();
}

}  // namespace
