// Tab controls: tabs with texts and data, the chosen tab, indexes past the tabs, the display
// area both ways; clicks, arrows and Ctrl+Tab asking before they change (a refused change
// keeps the tab); a page inside that the dialog's keys reach; tabs that do not fit.
#include "platform/controls_fixture.h"
#include "platform/controls/TabCtrl.h"

namespace {

using TabTest = HeadlessTest;

constexpr UINT kTabs = 1851, kOutside = 70, kInPage = 71;

TEST_F(TabTest, TabsWithTextsAndDataTheChosenOneAndIndexesPastThem) {
  CControlHost host;
  ASSERT_TRUE(host.Make());
  auto* tabs = dynamic_cast<CTabCtrl*>(CWnd::FromHandle(host.Add("SysTabControl32", "", 0, RECT{10, 10, 310, 210}, kTabs)));
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->GetCurSel(), -1);
  EXPECT_EQ(tabs->InsertItem(0, "one"), 0);
  EXPECT_EQ(tabs->GetCurSel(), 0);  // a tab control with tabs has one chosen
  EXPECT_EQ(tabs->InsertItem(1, "three"), 1);
  EXPECT_EQ(tabs->InsertItem(1, "two"), 1);
  EXPECT_EQ(tabs->InsertItem(4, "far"), -1);
  EXPECT_EQ(tabs->GetItemCount(), 3);
  TCITEM item;
  item.mask = TCIF_TEXT | TCIF_PARAM;
  item.pszText = const_cast<LPSTR>("TWO");
  item.lParam = 42;
  EXPECT_TRUE(tabs->SetItem(1, &item));
  EXPECT_FALSE(tabs->SetItem(3, &item));
  char text[3];  // room for two bytes: the text is cut and terminated
  TCITEM out;
  out.mask = TCIF_TEXT | TCIF_PARAM;
  out.pszText = text;
  out.cchTextMax = sizeof text;
  ASSERT_TRUE(tabs->GetItem(1, &out));
  EXPECT_STREQ(text, "TW");
  EXPECT_EQ(out.lParam, 42);
  // Choosing by message answers the tab before and tells nobody.
  EXPECT_EQ(tabs->SetCurSel(2), 0);
  EXPECT_EQ(tabs->SetCurSel(3), -1);
  EXPECT_EQ(tabs->GetCurSel(), 2);
  EXPECT_TRUE(tabs->DeleteItem(0));  // the chosen tab moves down with its index
  EXPECT_EQ(tabs->GetCurSel(), 1);
  EXPECT_FALSE(tabs->DeleteItem(2));
  EXPECT_EQ(tabs->SetCurSel(-1), 1);  // -1: no tab
  EXPECT_EQ(tabs->GetCurSel(), -1);
  EXPECT_TRUE(host.notifies.empty());
  // The display area and back.
  RECT r{0, 0, 300, 200};
  tabs->AdjustRect(FALSE, &r);
  EXPECT_EQ(r.left, 4);
  EXPECT_EQ(r.top, 24);
  EXPECT_EQ(r.right, 296);
  EXPECT_EQ(r.bottom, 196);
  tabs->AdjustRect(TRUE, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 200);
  EXPECT_TRUE(tabs->DeleteAllItems());
  EXPECT_EQ(tabs->GetItemCount(), 0);
  EXPECT_EQ(tabs->GetCurSel(), -1);
}

// A dialog with a tab control, a page inside it and a button; it may refuse a change of tab.
constexpr DialogItemTemplate kTabItems[] = {
    {"SysTabControl32", "", static_cast<int>(kTabs), 5, 5, 150, 80, WS_VISIBLE | WS_TABSTOP, 0},
    {"Button", "Out", static_cast<int>(kOutside), 5, 90, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
};
const DialogTemplate kTabDialog{302, "Tabs", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 10, 10, 160, 110, "Test", 9,
                                kTabItems, static_cast<int>(std::size(kTabItems))};
constexpr DialogItemTemplate kPageItems[] = {
    {"Button", "In", static_cast<int>(kInPage), 10, 10, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0},
};
const DialogTemplate kPage{303, "", WS_CHILD | WS_VISIBLE | DS_CONTROL, 0, 0, 0, 120, 50, "Test", 9, kPageItems,
                           static_cast<int>(std::size(kPageItems))};

class CTabsDlg : public CDialog {
 public:
  std::vector<UINT> codes;
  bool refuse = false;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr->idFrom == kTabs && (hdr->code == TCN_SELCHANGING || hdr->code == TCN_SELCHANGE)) {
      codes.push_back(hdr->code);
      *pResult = hdr->code == TCN_SELCHANGING && refuse;
      return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
  }
};

class TabInput : public TabTest {
 protected:
  CTabsDlg dlg;
  CDialog page;
  CTabCtrl* tabs = nullptr;
  void SetUp() override {
    TabTest::SetUp();
    ASSERT_TRUE(dlg.CreateIndirect(&kTabDialog));
    tabs = dynamic_cast<CTabCtrl*>(dlg.GetDlgItem(kTabs));
    ASSERT_NE(tabs, nullptr);
    for (const char* t : {"first", "second", "third"}) tabs->InsertItem(tabs->GetItemCount(), t);
    ASSERT_TRUE(page.CreateIndirect(&kPage, tabs));
    RECT r;
    tabs->GetClientRect(&r);
    tabs->AdjustRect(FALSE, &r);
    page.MoveWindow(r.left, r.top, 200, 100);
    HeadlessRunUntilIdle();
  }
  void TearDown() override {
    dlg.DestroyWindow();
    TabTest::TearDown();
  }
  POINT TabCentre(int i) {
    RECT r;
    tabs->GetItemRect(i, &r);
    tabs->ClientToScreen(&r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void Keys(std::initializer_list<UINT> held, UINT vk) {
    for (UINT k : held) HeadlessKeyDown(k);
    HeadlessKeyPress(vk);
    for (UINT k : held) HeadlessKeyUp(k);
    HeadlessRunUntilIdle();
  }
};

TEST_F(TabInput, ClicksArrowsAndCtrlTabAskBeforeTheyChange) {
  ClickAt(TabCentre(2));
  HeadlessRunUntilIdle();
  EXPECT_EQ(tabs->GetCurSel(), 2);
  EXPECT_EQ(GetFocus(), tabs->m_hWnd);
  EXPECT_EQ(dlg.codes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
  Keys({}, VK_RIGHT);  // at the last tab: nothing
  EXPECT_EQ(tabs->GetCurSel(), 2);
  Keys({}, VK_LEFT);
  EXPECT_EQ(tabs->GetCurSel(), 1);
  // Ctrl+Tab from a control of the page turns the tabs, going round.
  page.GetDlgItem(kInPage)->SetFocus();
  Keys({VK_CONTROL}, VK_TAB);
  EXPECT_EQ(tabs->GetCurSel(), 2);
  Keys({VK_CONTROL}, VK_TAB);
  EXPECT_EQ(tabs->GetCurSel(), 0);
  Keys({VK_CONTROL, VK_SHIFT}, VK_TAB);
  EXPECT_EQ(tabs->GetCurSel(), 2);
  EXPECT_EQ(GetFocus(), page.GetDlgItem(kInPage)->m_hWnd);  // the focus stays where it was
  EXPECT_EQ(dlg.codes.size(), 10u);
  // A refused change keeps the tab: TCN_SELCHANGING only.
  dlg.refuse = true;
  dlg.codes.clear();
  ClickAt(TabCentre(0));
  Keys({VK_CONTROL}, VK_TAB);
  HeadlessRunUntilIdle();
  EXPECT_EQ(tabs->GetCurSel(), 2);
  EXPECT_EQ(dlg.codes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGING}));
}

TEST_F(TabInput, TheDialogsTabKeyGoesFromTheTabsIntoThePage) {
  tabs->SetFocus();
  Keys({}, VK_TAB);
  EXPECT_EQ(GetFocus(), page.GetDlgItem(kInPage)->m_hWnd);
  Keys({}, VK_TAB);
  EXPECT_EQ(GetFocus(), dlg.GetDlgItem(kOutside)->m_hWnd);
  Keys({}, VK_TAB);
  EXPECT_EQ(GetFocus(), tabs->m_hWnd);
  Keys({VK_SHIFT}, VK_TAB);
  EXPECT_EQ(GetFocus(), dlg.GetDlgItem(kOutside)->m_hWnd);
}

TEST_F(TabTest, TabsThatDoNotFitScrollWithTheirArrows) {
  CControlHost host;
  ASSERT_TRUE(host.Make());
  auto* tabs = dynamic_cast<CTabCtrl*>(CWnd::FromHandle(host.Add("SysTabControl32", "", 0, RECT{10, 10, 210, 110}, kTabs)));
  ASSERT_NE(tabs, nullptr);
  for (int i = 0; i < 8; ++i) tabs->InsertItem(i, "a long title");
  RECT first, last;
  tabs->GetItemRect(0, &first);
  EXPECT_EQ(first.left, 2);
  tabs->SetCurSel(7);  // the chosen tab is brought into the row, left of the arrows
  tabs->GetItemRect(7, &last);
  EXPECT_GT(last.left, 0);
  EXPECT_LE(last.right, 200 - 32);
  tabs->GetItemRect(0, &first);
  EXPECT_TRUE(IsRectEmpty(&first));  // scrolled out
  // The left arrow brings the tabs back one by one.
  const RECT screen = ScreenRectOf(tabs->m_hWnd);
  const int before = [&] {
    TCHITTESTINFO hit;
    hit.pt = POINT{10, 10};
    return tabs->HitTest(&hit);
  }();
  HeadlessClick(screen.right - 24, screen.top + 12);
  HeadlessRunUntilIdle();
  TCHITTESTINFO hit;
  hit.pt = POINT{10, 10};
  EXPECT_EQ(tabs->HitTest(&hit), before - 1);
  EXPECT_EQ(hit.flags, TCHT_ONITEMLABEL);
  EXPECT_EQ(tabs->GetCurSel(), 7);
}

}  // namespace
