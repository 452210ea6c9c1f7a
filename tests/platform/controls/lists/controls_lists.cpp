// List boxes and drop-list combo boxes: strings with item data and one selection, indexes
// past the items, the keys, the mouse and the wheel; the combo's list dropped over its dialog
// and closed by a choice, Escape or a click elsewhere.
#include <cstdio>
#include <string>

#include "platform/controls_fixture.h"
#include "platform/controls/lists/ComboBox.h"
#include "platform/controls/lists/ListBox.h"

namespace {

using ListBoxTest = HeadlessTest;

constexpr UINT kList = 40;

int Sel(HWND h) { return static_cast<int>(SendMessage(h, LB_GETCURSEL, 0, 0)); }

std::string Text(CListBox& box, int i) {
  std::string t;
  box.GetText(i, t);
  return t;
}

TEST_F(ListBoxTest, StringsWithDataAndOneSelectionAndIndexesPastTheItems) {
  CControlHost host;
  ASSERT_TRUE(host.Make());
  const HWND h = host.Add("ListBox", "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, RECT{10, 10, 150, 110}, kList);
  auto* box = dynamic_cast<CListBox*>(CWnd::FromHandle(h));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->AddString("b"), 0);
  EXPECT_EQ(box->AddString("a"), 1);
  EXPECT_EQ(box->InsertString(0, "c"), 0);
  EXPECT_EQ(box->InsertString(-1, "d"), 3);  // -1: at the end
  EXPECT_EQ(box->GetCount(), 4);
  EXPECT_EQ(Text(*box, 0), "c");
  EXPECT_EQ(Text(*box, 3), "d");
  EXPECT_EQ(box->SetItemData(2, 77), LB_OKAY);
  EXPECT_EQ(box->GetItemData(2), 77u);
  EXPECT_EQ(box->GetCurSel(), LB_ERR);
  EXPECT_EQ(box->SetCurSel(2), 2);
  EXPECT_EQ(box->InsertString(0, "e"), 0);  // the selection stays with its item
  EXPECT_EQ(box->GetCurSel(), 3);
  EXPECT_EQ(box->DeleteString(0), 4);
  EXPECT_EQ(box->GetCurSel(), 2);

  // Past the items: LB_ERR, and nothing changes.
  EXPECT_EQ(box->SetCurSel(4), LB_ERR);
  EXPECT_EQ(box->GetCurSel(), 2);
  EXPECT_EQ(box->InsertString(5, "x"), LB_ERR);
  EXPECT_EQ(box->DeleteString(4), LB_ERR);
  EXPECT_EQ(box->SetItemData(4, 1), LB_ERR);
  EXPECT_EQ(static_cast<LRESULT>(box->GetItemData(-2)), LB_ERR);
  std::string t = "kept";
  EXPECT_EQ(box->GetText(9, t), LB_ERR);
  EXPECT_EQ(t, "");
  EXPECT_EQ(box->SetTopIndex(4), LB_ERR);
  EXPECT_EQ(box->GetCount(), 4);
  // -1 is no selection; deleting the selected item leaves none.
  EXPECT_EQ(box->SetCurSel(-1), LB_ERR);
  EXPECT_EQ(box->GetCurSel(), LB_ERR);
  box->SetCurSel(1);
  box->DeleteString(1);
  EXPECT_EQ(box->GetCurSel(), LB_ERR);
  box->ResetContent();
  EXPECT_EQ(box->GetCount(), 0);
  EXPECT_TRUE(host.notices.empty() || host.Count(kList, LBN_SELCHANGE) == 0);  // messages never notify
}

class ListBoxInput : public ListBoxTest {
 protected:
  CControlHost host;
  HWND box = nullptr;
  void SetUp() override {
    ListBoxTest::SetUp();
    ASSERT_TRUE(host.Make());
    box = host.Add("ListBox", "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, RECT{10, 10, 150, 104}, kList);  // 5 rows
    for (int i = 0; i < 30; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "%c%02d", i < 10 ? 'a' : i < 20 ? 'b' : 'c', i);
      SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    SendMessage(box, LB_INSERTSTRING, 15, reinterpret_cast<LPARAM>("\xB0\xA1\xB3\xAA"));  // 가나 (code page 949)
  }
  // The screen point of a row that shows.
  POINT Row(int i) {
    const RECT r = ScreenRectOf(box);
    const int top = static_cast<int>(SendMessage(box, LB_GETTOPINDEX, 0, 0));
    return POINT{r.left + 30, r.top + 1 + (i - top) * 18 + 9};
  }
};

TEST_F(ListBoxInput, TheMouseAndTheKeysSelectAndTheParentHears) {
  ClickAt(Row(1));
  HeadlessRunUntilIdle();
  EXPECT_EQ(Sel(box), 1);
  EXPECT_EQ(GetFocus(), box);
  EXPECT_EQ(host.Count(kList, LBN_SELCHANGE), 1);
  HeadlessAdvanceClock(1000);  // no double click
  ClickAt(Row(1));             // the same row again: no change
  HeadlessRunUntilIdle();
  EXPECT_EQ(host.Count(kList, LBN_SELCHANGE), 1);
  HeadlessKeyPress(VK_DOWN);
  HeadlessRunUntilIdle();
  EXPECT_EQ(Sel(box), 2);
  HeadlessKeyPress(VK_END);
  HeadlessRunUntilIdle();
  EXPECT_EQ(Sel(box), 30);
  EXPECT_EQ(SendMessage(box, LB_GETTOPINDEX, 0, 0), 26);  // the last row shows at the bottom
  EXPECT_EQ(GetScrollPos(box, SB_VERT), 26);
  HeadlessKeyPress('B');  // no edit has the focus: the key types "b", the next item it begins
  HeadlessRunUntilIdle();
  EXPECT_EQ(Sel(box), 10);
  HeadlessTypeText("\xB0\xA1");  // 가
  HeadlessRunUntilIdle();
  EXPECT_EQ(Sel(box), 15);
  HeadlessKeyPress(VK_PRIOR);
  HeadlessRunUntilIdle();
  EXPECT_EQ(Sel(box), 11);
  EXPECT_EQ(host.Count(kList, LBN_SELCHANGE), 6);
  EXPECT_EQ(host.Count(kList, LBN_DBLCLK), 0);
  // A double click selects and then tells.
  const POINT p = Row(13);
  HeadlessDoubleClick(p.x, p.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(Sel(box), 13);
  const std::vector<UINT> codes = host.Codes(kList);
  ASSERT_GE(codes.size(), 2u);
  EXPECT_EQ(codes[codes.size() - 2], static_cast<UINT>(LBN_SELCHANGE));
  EXPECT_EQ(codes.back(), static_cast<UINT>(LBN_DBLCLK));
  EXPECT_EQ(host.Count(kList, LBN_DBLCLK), 1);
}

TEST_F(ListBoxInput, ScrollsWithItsOwnBarAndTheWheelWithinItsRows) {
  EXPECT_EQ(SendMessage(box, LB_SETTOPINDEX, 10, 0), LB_OKAY);
  EXPECT_EQ(SendMessage(box, LB_GETTOPINDEX, 0, 0), 10);
  SendMessage(box, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(SendMessage(box, LB_GETTOPINDEX, 0, 0), 13);
  SendMessage(box, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(SendMessage(box, LB_GETTOPINDEX, 0, 0), 26);  // 31 items, 5 rows
  SendMessage(box, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(SendMessage(box, LB_GETTOPINDEX, 0, 0), 26);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(box, SB_VERT, &si));
  EXPECT_EQ(si.nMax, 30);
  EXPECT_EQ(si.nPage, 5u);
  EXPECT_EQ(si.nPos, 26);
  EXPECT_EQ(Sel(box), LB_ERR);  // scrolling selects nothing
  // A click on a row shown at the bottom, then the rows scrolled back: the selection stays.
  ClickAt(Row(30));
  HeadlessRunUntilIdle();
  SendMessage(box, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(Sel(box), 30);
  RECT item;
  ASSERT_EQ(SendMessage(box, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item)), LB_OKAY);
  EXPECT_EQ(item.top, 36);
  EXPECT_EQ(item.bottom - item.top, 18);
}

// ---------------------------------------------------------------------------------------
// Combo boxes.

constexpr UINT kCombo = 50;

constexpr DialogItemTemplate kComboItems[] = {
    {"ComboBox", "", static_cast<int>(kCombo), 10, 10, 100, 80, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
    {"Button", "OK", IDOK, 120, 10, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
    {"Button", "Cancel", IDCANCEL, 120, 30, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
};
const DialogTemplate kComboDialog{301, "Combo", WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE, 0, 20, 20, 170, 60,
                                  "Test", 9, kComboItems, static_cast<int>(std::size(kComboItems))};

class CComboDlg : public CDialog {
 public:
  std::vector<Notice> notices;
  std::vector<UINT> clicked;

  int Count(UINT code) const {
    int n = 0;
    for (const Notice& x : notices)
      if (x.id == kCombo && x.code == code) ++n;
    return n;
  }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    notices.push_back(Notice{LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) != kCombo) {
      clicked.push_back(LOWORD(wParam));
      return TRUE;  // the dialog stays
    }
    return CDialog::OnCommand(wParam, lParam);
  }
};

class ComboBoxTest : public HeadlessTest {
 protected:
  CComboDlg dlg;
  HWND combo = nullptr;
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(dlg.CreateIndirect(&kComboDialog));
    combo = dlg.GetDlgItem(kCombo)->m_hWnd;
    const char* names[] = {"검", "창", "활", "도끼", "방패", "Bow", "Axe", "\xB0\xA9\xBF\xCA" /* 갑옷 */, "투구", "말"};
    for (const char* n : names) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n));
    HeadlessRunUntilIdle();
  }
  void TearDown() override {
    dlg.DestroyWindow();
    HeadlessTest::TearDown();
  }
  int Sel() const { return static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0)); }
  bool Dropped() const { return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
  RECT DropRect() const {
    RECT r{};
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  POINT DropRow(int i) const {
    const RECT r = DropRect();
    return POINT{r.left + 20, r.top + 1 + i * 18 + 9};
  }
  void Press(UINT vk, bool alt = false) {
    if (alt) HeadlessKeyDown(VK_MENU);
    HeadlessKeyPress(vk);
    if (alt) HeadlessKeyUp(VK_MENU);
    HeadlessRunUntilIdle();
  }
};

TEST_F(ComboBoxTest, TheBoxTakesTheFontsHeightAndTheListTheRestOfTheTemplates) {
  const RECT box = ScreenRectOf(combo);
  EXPECT_EQ(box.bottom - box.top, 22);
  EXPECT_EQ(box.right - box.left, 200);
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  HeadlessRunUntilIdle();
  ASSERT_TRUE(Dropped());
  const RECT list = DropRect();
  EXPECT_EQ(list.top, box.bottom);
  EXPECT_EQ(list.left, box.left);
  EXPECT_EQ(list.right - list.left, 200);
  EXPECT_EQ(list.bottom - list.top, 7 * 18 + 2);  // 160 - 22 pixels hold 7 rows of the 10
  EXPECT_EQ(GetActiveWindow(), dlg.m_hWnd);       // the list takes no activation
  EXPECT_EQ(dlg.Count(CBN_DROPDOWN), 1);
  SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_FALSE(Dropped());
  EXPECT_EQ(dlg.Count(CBN_CLOSEUP), 1);
  EXPECT_EQ(dlg.Count(CBN_SELCHANGE), 0);
}

TEST_F(ComboBoxTest, DroppedByTheMouseAndChosenByAClickOrADrag) {
  ClickAt(CentreOf(combo));
  HeadlessRunUntilIdle();
  ASSERT_TRUE(Dropped());
  EXPECT_EQ(GetFocus(), combo);
  const POINT third = DropRow(2);
  HeadlessMouseMove(third.x, third.y);
  HeadlessRunUntilIdle();
  // The row under the mouse lights up on the screen, over the dialog.
  EXPECT_EQ(GetScreenPixel(third.x + 60, third.y), GetSysColor(COLOR_HIGHLIGHT));
  ClickAt(third);
  HeadlessRunUntilIdle();
  EXPECT_FALSE(Dropped());
  EXPECT_EQ(Sel(), 2);
  EXPECT_EQ(dlg.Count(CBN_CLOSEUP), 1);
  EXPECT_EQ(dlg.Count(CBN_SELCHANGE), 1);
  EXPECT_EQ(CWnd::FromHandle(combo)->GetWindowText(), "활");
  // Pressed on the box, dragged into the list and let go over a row: that row.
  const POINT box = CentreOf(combo);
  HeadlessMouseDown(box.x, box.y);
  HeadlessRunUntilIdle();
  ASSERT_TRUE(Dropped());
  const POINT fifth = DropRow(4);
  HeadlessMouseMove(fifth.x, fifth.y);
  HeadlessMouseUp(fifth.x, fifth.y);
  HeadlessRunUntilIdle();
  EXPECT_FALSE(Dropped());
  EXPECT_EQ(Sel(), 4);
  EXPECT_EQ(dlg.Count(CBN_SELCHANGE), 2);
}

TEST_F(ComboBoxTest, AClickElsewhereClosesTheListAndGoesNoFurther) {
  ClickAt(CentreOf(combo));
  HeadlessRunUntilIdle();
  ASSERT_TRUE(Dropped());
  ClickAt(CentreOf(dlg.GetDlgItem(IDOK)->m_hWnd));
  HeadlessRunUntilIdle();
  EXPECT_FALSE(Dropped());
  EXPECT_EQ(Sel(), CB_ERR);
  EXPECT_TRUE(dlg.clicked.empty());  // the click that closed the list pressed nothing
  EXPECT_EQ(dlg.Count(CBN_SELCHANGE), 0);
  ClickAt(CentreOf(dlg.GetDlgItem(IDOK)->m_hWnd));
  HeadlessRunUntilIdle();
  EXPECT_EQ(dlg.clicked, (std::vector<UINT>{IDOK}));
}

TEST_F(ComboBoxTest, KeysOnTheClosedBoxAndOnTheDroppedList) {
  dlg.GotoDlgCtrl(CWnd::FromHandle(combo));
  Press(VK_DOWN);
  EXPECT_EQ(Sel(), 0);
  Press(VK_DOWN);
  EXPECT_EQ(Sel(), 1);
  Press(VK_END);
  EXPECT_EQ(Sel(), 9);
  Press('B');  // "Bow", whatever the case
  EXPECT_EQ(Sel(), 5);
  HeadlessTypeText("\xB0\xA9");  // 갑: 갑옷
  HeadlessRunUntilIdle();
  EXPECT_EQ(Sel(), 7);
  EXPECT_EQ(dlg.Count(CBN_SELCHANGE), 5);
  // F4 drops the list; the arrows move its light, Escape closes it and keeps the selection.
  Press(VK_F1 + 3);
  ASSERT_TRUE(Dropped());
  Press(VK_DOWN);
  Press(VK_DOWN);
  EXPECT_EQ(Sel(), 7);
  Press(VK_ESCAPE);
  EXPECT_FALSE(Dropped());
  EXPECT_EQ(Sel(), 7);
  EXPECT_TRUE(dlg.clicked.empty());  // Escape closed the list, not the dialog
  // Alt+Down drops it; Enter chooses the lit row.
  Press(VK_DOWN, true);
  ASSERT_TRUE(Dropped());
  Press(VK_UP);
  Press(VK_UP);
  Press(VK_RETURN);
  EXPECT_FALSE(Dropped());
  EXPECT_EQ(Sel(), 5);
  EXPECT_TRUE(dlg.clicked.empty());
  EXPECT_EQ(dlg.Count(CBN_SELCHANGE), 6);
  EXPECT_EQ(dlg.Count(CBN_DROPDOWN), 2);
  EXPECT_EQ(dlg.Count(CBN_CLOSEUP), 2);
  // Closed again, Enter is the dialog's.
  Press(VK_RETURN);
  EXPECT_EQ(dlg.clicked, (std::vector<UINT>{IDOK}));
  // The focus leaving closes a dropped list.
  Press(VK_F1 + 3);
  ASSERT_TRUE(Dropped());
  dlg.GotoDlgCtrl(dlg.GetDlgItem(IDCANCEL));
  EXPECT_FALSE(Dropped());
}

TEST_F(ComboBoxTest, IndexesPastTheItemsAnswerCbErrAndChangeNothing) {
  auto* box = dynamic_cast<CComboBox*>(CWnd::FromHandle(combo));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetCount(), 10);
  EXPECT_EQ(box->SetCurSel(3), 3);
  EXPECT_EQ(box->SetCurSel(10), CB_ERR);
  EXPECT_EQ(box->GetCurSel(), 3);
  EXPECT_EQ(box->InsertString(11, "x"), CB_ERR);
  EXPECT_EQ(box->DeleteString(10), CB_ERR);
  EXPECT_EQ(box->SetItemData(-2, 5), CB_ERR);
  std::string t = "kept";
  EXPECT_EQ(box->GetLBText(12, t), CB_ERR);
  EXPECT_EQ(t, "");
  EXPECT_EQ(box->GetCount(), 10);
  EXPECT_EQ(box->SetItemData(3, 808), CB_OKAY);
  EXPECT_EQ(box->GetItemData(3), 808u);
  EXPECT_EQ(box->InsertString(0, "칼"), 0);  // the selection stays with its item
  EXPECT_EQ(box->GetCurSel(), 4);
  EXPECT_EQ(box->GetItemData(4), 808u);
  EXPECT_EQ(box->GetWindowText(), "도끼");  // a drop list's text is its selection's
  EXPECT_EQ(box->DeleteString(4), 10);
  EXPECT_EQ(box->GetCurSel(), CB_ERR);
  EXPECT_EQ(box->SetCurSel(-1), CB_ERR);  // -1: none
  EXPECT_EQ(box->GetWindowText(), "");
  box->ResetContent();
  EXPECT_EQ(box->GetCount(), 0);
  EXPECT_EQ(dlg.Count(CBN_SELCHANGE), 0);  // messages never notify
}

}  // namespace
