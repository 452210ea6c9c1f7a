// The nation list: the cell texts and the compare seen from a viewpoint, the column sets, the
// widths and sort kept per set, and the dialog modal and modeless on the headless platform.
#include <cstdio>
#include <string>
#include <vector>

#include "app/boxes/boxes_fixture.h"
#include "dialogs/nation/NationDlg.h"
#include "dialogs/nation/NationList.h"
#include "platform/controls/CommCtrl.h"
#include "res/Resource.h"
#include "world/nation/Nation.h"

namespace {

// Exercises the nation list from its static text and compare functions up to whole dialogs. SetUp
// builds on the two nations of the base fixture and adds a third with its own city and king, so a
// viewpoint can have both a partner and an outsider. Game messages go into s_said instead of a
// window. The dialog tests either send notifications and commands directly to a modeless list, or
// drive a modal one from callbacks while DoModal runs. Placement names such as "NL" tie one
// dialog's kept settings to the next.
class NationListTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    m_nation->SetName("고려");
    m_enemy->SetName("원");
    m_third = MakeNation(2);
    m_third->SetName("송");
    m_thirdCity = MakeCity(2, m_third, CMapPoint(120, 50));
    MakeGeneral(2, m_thirdCity)->SetName("송왕");
    // s_said is static so that the captureless message stub can reach it; it outlives each test
    // and has to be emptied here.
    s_said.clear();
    g_GameMessageServices.m_showGameMessage = [](const char* text, int kind, int) {
      s_said.emplace_back(text);
      return GameMessageEscapeAnswer(kind);
    };
  }
  // Compare promises only an order, so its results are reduced to -1, 0 or 1 before they are
  // checked.
  static int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }
  static void ClickHeader(CNationListDlg& dlg, int column) {
    NMLISTVIEW click{};
    click.hdr.hwndFrom = dlg.List().m_hWnd;
    click.hdr.idFrom = CNationListDlg::kListId;
    click.hdr.code = LVN_COLUMNCLICK;
    // A column click belongs to no row, hence item -1; the column travels in iSubItem.
    click.iItem = -1;
    click.iSubItem = column;
    dlg.SendMessage(WM_NOTIFY, CNationListDlg::kListId, reinterpret_cast<LPARAM>(&click));
  }
  CNationList All() {
    CNationList list;
    list.Collect(kNationQueryExists);
    return list;
  }
  static inline std::vector<std::string> s_said;
  CNation* m_third = nullptr;
  CCity* m_thirdCity = nullptr;
};

TEST_F(NationListTest, CellTextsSeenFromAViewpointAndWithoutOne) {
  m_enemy->SetFriendship(m_nation, 12);
  m_nation->FormAlliance(m_enemy);
  // The expected text for column 4 is built below from TreatyTurnsLeft, so the test does not
  // depend on how 40 is counted down.
  m_nation->SetTreatyTurns(m_enemy, 40);
  m_nation->FormPact(m_enemy);  // 고려 leads, 원 follows
  // The target is set on the leader. Seen from the leader, the follower's row shows 송 in column 7,
  // while the leader's row seen from the follower shows dashes.
  m_nation->SetTarget(m_third);
  m_nation->PowerField() = 321;
  struct Case {
    const CNation* n;
    const CNation* v;
    int column;
    std::string text;
  } cases[] = {
      {m_enemy, m_nation, 0, "원"},      {m_enemy, m_nation, 1, "적왕"},    {m_enemy, m_nation, 2, "12"},
      {m_enemy, m_nation, 3, "유"},      {m_third, m_nation, 3, "무"},      {m_enemy, m_nation, 5, "○"},
      {m_enemy, m_nation, 6, "×"},       {m_nation, m_enemy, 6, "○"},       {m_nation, m_enemy, 5, "×"},
      {m_enemy, m_nation, 7, "송"},      {m_third, m_nation, 7, "―――"},     {m_nation, m_enemy, 7, "―――"},
      // Without a viewpoint, and with the nation as its own viewpoint: dashes.
      {m_enemy, nullptr, 2, "―"},        {m_enemy, nullptr, 3, "―"},        {m_enemy, nullptr, 4, "―"},
      {m_enemy, nullptr, 5, "―"},        {m_enemy, nullptr, 6, "―"},        {m_enemy, nullptr, 7, "―――"},
      {m_nation, m_nation, 2, "―"},      {m_nation, m_nation, 4, "―"},      {m_nation, m_nation, 7, "―――"},
      // The generals count the king; the power and the counts in their widths.
      {m_nation, nullptr, 8, " 1"},      {m_nation, nullptr, 9, "  1"},     {m_nation, nullptr, 13, "  321"},
  };
  // Columns 5 and 6 are mirror images: the follower seen from the leader gives ○ and ×, the leader
  // seen from the follower gives × and ○.
  for (const Case& c : cases) EXPECT_EQ(CNationListCtrl::CellText(c.n, c.v, c.column), c.text) << c.column;
  char turns[8];
  std::snprintf(turns, sizeof turns, "%3d", m_nation->TreatyTurnsLeft(m_enemy));
  EXPECT_EQ(CNationListCtrl::CellText(m_enemy, m_nation, 4), turns);
  // With the king alone the count was 1, so one more general makes it 2, padded to three places.
  MakeGeneral(10, m_city);
  EXPECT_EQ(CNationListCtrl::CellText(m_nation, nullptr, 9), "  2");
  // A pact partner whose leader has no target.
  m_nation->SetTarget(nullptr);
  EXPECT_EQ(CNationListCtrl::CellText(m_enemy, m_nation, 7), "―――");
}

TEST_F(NationListTest, TheCompareByColumnSeenFromTheViewpoint) {
  m_enemy->SetFriendship(m_nation, 9);
  m_third->SetFriendship(m_nation, 3);
  m_nation->FormAlliance(m_third);
  m_nation->FormPact(m_enemy);
  m_enemy->PowerField() = 50;
  m_third->PowerField() = 70;
  // Gold is set on the cities, and column 11 compares the nations by it, so 900 against 100 gives
  // a positive sign.
  m_enemyCity->GoldField() = 900;
  m_thirdCity->GoldField() = 100;
  struct Case {
    const CNation* a;
    const CNation* b;
    const CNation* v;
    int column;
    int sign;
  } cases[] = {
      {m_enemy, m_third, nullptr, 0, 1},    // 원 after 송
      {m_enemy, m_third, m_nation, 2, 1},   // friendship 9 and 3
      {m_enemy, m_third, nullptr, 2, 0},    // no viewpoint: equal
      {m_enemy, m_third, m_nation, 3, -1},  // allied with 송 only
      {m_enemy, m_third, nullptr, 3, 0},
      {m_enemy, m_third, m_nation, 5, 1},   // 원 follows
      {m_enemy, m_third, m_nation, 6, 0},
      {m_enemy, m_third, m_nation, 7, 1},   // the partner first
      {m_third, m_enemy, m_nation, 7, -1},
      {m_third, m_third, m_nation, 7, 0},
      {m_enemy, m_third, nullptr, 7, 0},
      {m_enemy, m_third, nullptr, 11, 1},   // gold 900 and 100
      {m_enemy, m_third, nullptr, 13, -1},  // power 50 and 70
  };
  // Without a viewpoint the relation columns 2, 3 and 7 compare equal, while name, gold and power
  // still order the nations.
  for (const Case& c : cases) EXPECT_EQ(Sign(CNationListCtrl::Compare(c.a, c.b, c.v, c.column)), c.sign) << c.column;
}

TEST_F(NationListTest, TheSetsColumns) {
  struct Case {
    int set;
    std::vector<std::string> titles;
  } cases[] = {
      {0, {"이름", "국왕", "우호", "혼인", "동맹", "공투상", "공투국", "공동목표"}},
      {1, {"이름", "도시", "장군", "상비병", "금", "식량"}},
      {2, {"이름", "국왕", "국력", "칭호"}},
  };
  for (const Case& c : cases) {
    int count = 0;
    // SetColumns returns the column ids and writes their number through the pointer; Column turns
    // each id into its title, so the order of titles is checked as well.
    const BYTE* ids = CNationListCtrl::SetColumns(c.set, &count);
    std::vector<std::string> titles;
    for (int i = 0; i < count; ++i) titles.emplace_back(CNationListCtrl::Column(ids[i]).title);
    EXPECT_EQ(titles, c.titles) << c.set;
  }
  int count = 0;
  EXPECT_NE(CNationListCtrl::SetColumns(3, &count), nullptr);
  EXPECT_EQ(count, 15);
  EXPECT_EQ(CNationListCtrl::SetColumns(4, &count), nullptr);
  // The count still held 15 from set 3, so 0 proves that an unknown set clears it as well as
  // returning null.
  EXPECT_EQ(count, 0);
  EXPECT_STREQ(CNationListCtrl::SetName(3), "총일람");
}

TEST_F(NationListTest, WidthsAndSortAreKeptPerSetOverACloseAndReopen) {
  {
    // The inner scope ends the first dialog's life before the second is built, so the values can
    // only come back through what was stored under "NL".
    CNationListDlg dlg(&m_frame, "NL");
    ASSERT_TRUE(dlg.CreateWindowFor(&m_frame));
    ASSERT_TRUE(dlg.ShowNations(m_nation));
    EXPECT_EQ(dlg.List().GetItemCount(), 3);
    EXPECT_EQ(dlg.GetWindowText(), "국일람");
    EXPECT_EQ(dlg.List().GetColumnWidth(1), 112);
    // Column 1 is 국왕 in set 0 and 도시 in set 1. Giving it 77 in one set and 55 in the other shows
    // that the widths do not overwrite each other.
    dlg.List().SetColumnWidth(1, 77);
    ClickHeader(dlg, 2);
    // Changing the tab replaces the header's columns, so the width and sort of set 0 must be kept
    // at this point, before the window closes.
    dlg.SelectTab(1);
    EXPECT_EQ(dlg.List().GetHeaderCtrl()->GetItemCount(), 6);
    EXPECT_EQ(dlg.List().GetColumnWidth(1), 36);
    dlg.List().SetColumnWidth(1, 55);
    dlg.DestroyWindow();
  }
  CNationListDlg again(&m_frame, "NL");
  ASSERT_TRUE(again.CreateWindowFor(&m_frame));
  ASSERT_TRUE(again.ShowNations(nullptr));
  EXPECT_EQ(again.CurrentTab(), 1);  // the page of the last time
  EXPECT_EQ(again.List().GetColumnWidth(1), 55);
  again.SelectTab(0);
  EXPECT_EQ(again.List().GetColumnWidth(1), 77);
  EXPECT_EQ(again.List().SortColumn(), 2);
  again.DestroyWindow();
}

TEST_F(NationListTest, TheModelessListOpensTheNationWindowAndAsksToClose) {
  static std::vector<std::pair<UINT, LPARAM>> s_commands;
  s_commands.clear();
  struct CRecorder : CFrameWnd {
    // The base class deletes the frame object here; this owner lives on the stack, so the override
    // must do nothing.
    void PostNcDestroy() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      // Only the command id and lParam are kept; the message still goes on to the base class.
      if (message == WM_COMMAND) s_commands.emplace_back(LOWORD(wParam), lParam);
      return CFrameWnd::WindowProc(message, wParam, lParam);
    }
  } owner;
  ASSERT_TRUE(owner.Create(nullptr, "owner", WS_OVERLAPPEDWINDOW));
  CNationListDlg dlg(&owner, "NL");
  ASSERT_TRUE(dlg.CreateWindowFor(&owner));
  ASSERT_TRUE(dlg.ShowNations(m_nation));
  EXPECT_EQ(dlg.GetDlgItem(IDOK)->GetWindowText(), "상세");
  auto click = [&dlg](int id) {
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dlg.GetDlgItem(id)->m_hWnd));
  };
  click(IDOK);  // nothing selected
  EXPECT_TRUE(s_commands.empty());
  dlg.List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  // Each row carries its nation's pointer as item data, and the same value is expected as lParam
  // of command 154.
  const LPARAM chosen = static_cast<LPARAM>(dlg.List().GetItemData(1));
  click(IDOK);
  click(IDCANCEL);
  // Lets queued commands reach the owner before the record is compared; 154 for the details must
  // come ahead of 131 for the close.
  HeadlessRunUntilIdle();
  EXPECT_EQ(s_commands, (std::vector<std::pair<UINT, LPARAM>>{{154, chosen}, {131, 0}}));
  dlg.DestroyWindow();
  owner.DestroyWindow();
}

TEST_F(NationListTest, TheChoiceWithoutCancelHasNoWayOut) {
  CNationList list = All();
  static CNation* s_row = nullptr;
  s_row = nullptr;
  // The third argument says whether the choice may be cancelled; false hides the cancel button and
  // removes the system menu.
  CNationListDlg dlg(list, m_nation, false, "NS", &m_frame);
  WhenShown(IDD_NATION_LIST, [](CDialog* d) {
    auto* n = static_cast<CNationListDlg*>(d);
    EXPECT_EQ(d->GetWindowText(), "국선택");
    EXPECT_EQ(d->GetDlgItem(IDOK)->GetWindowText(), "결정");
    EXPECT_FALSE(d->GetDlgItem(IDCANCEL)->IsWindowVisible());
    EXPECT_EQ(d->GetStyle() & WS_SYSMENU, 0u);
    EXPECT_EQ(n->CurrentTab(), 0);
    EXPECT_EQ(n->Viewpoint(), g_World.Nation(0));
    // Closing, Escape and OK without a selection are tried in turn, and the scheduled step then
    // finds the dialog still open.
    d->SendMessage(WM_CLOSE);
    HeadlessKeyPress(VK_ESCAPE);
    HeadlessClickControl(d, IDOK);  // nothing selected
    HeadlessSchedule(20, [d, n] {
      EXPECT_NE(HeadlessFindDialog(IDD_NATION_LIST), nullptr);
      n->List().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
      s_row = reinterpret_cast<CNation*>(n->List().GetItemData(2));
      HeadlessClickControl(d, IDOK);
    });
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // Checked first, because two null pointers would make the next comparison pass without a choice.
  ASSERT_NE(s_row, nullptr);
  EXPECT_EQ(dlg.Chosen(), s_row);
}

TEST_F(NationListTest, TheChoiceWithCancelEndsWithNone) {
  CNationList list = All();
  CNationListDlg dlg(list, nullptr, true, "NS", &m_frame);
  WhenShown(IDD_NATION_LIST, [](CDialog* d) {
    EXPECT_TRUE(d->GetDlgItem(IDCANCEL)->IsWindowVisible());
    HeadlessClickControl(d, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.Chosen(), nullptr);
}

TEST_F(NationListTest, TheChildrenButtonWantsASonOrADaughterOfTheKing) {
  // No child has been set up yet, and a null nation is answered with false as well.
  EXPECT_FALSE(KingHasChildren(m_nation));
  EXPECT_FALSE(KingHasChildren(nullptr));
  // A son of another man, then of the king.
  CGeneral* boy = MakeGeneral(20, m_city);
  boy->KindAssign(CGeneral::kKindChild);
  // The boy is first given the other king as father, which shows that living in the nation's city
  // is not enough.
  boy->FatherField() = m_enemy->KingId();
  EXPECT_FALSE(KingHasChildren(m_nation));
  boy->FatherField() = m_nation->KingId();
  EXPECT_TRUE(KingHasChildren(m_nation));
  EXPECT_FALSE(KingHasChildren(m_enemy));
  // A daughter by his consort.
  boy->FatherField() = CGeneral::kNoPerson;
  CWife* consort = g_World.Wife(0);
  consort->Clear();
  // The daughter reaches the king in two steps: her mother is the consort, and the consort's
  // husband is the king.
  consort->SetHusband(m_king->Index());
  consort->StateAssign(CWife::kStateMarried);
  CDaughter* girl = g_World.Daughter(0);
  girl->Clear();
  girl->SetMother(consort->Index());
  EXPECT_FALSE(KingHasChildren(m_nation));  // the slot is free
  girl->StateAssign(CDaughter::kStateChild);
  EXPECT_TRUE(KingHasChildren(m_nation));
  // A nation that fell has none.
  m_nation->KingIdField() = CNation::kNoKing;
  EXPECT_FALSE(KingHasChildren(m_nation));
}

TEST_F(NationListTest, AnEmptyListSaysSoAndKeepsWhatItHad) {
  CNationList empty;
  EXPECT_EQ(ShowNationList(empty, nullptr, false), nullptr);
  CNationListDlg dlg(&m_frame, "NL");
  ASSERT_TRUE(dlg.CreateWindowFor(&m_frame));
  ASSERT_TRUE(dlg.ShowNations(nullptr));
  // A refused fill returns false and leaves the three rows alone; together with the refused
  // ShowNationList above it accounts for the two messages.
  EXPECT_FALSE(dlg.Fill(empty, nullptr));
  EXPECT_EQ(dlg.List().GetItemCount(), 3);
  EXPECT_EQ(s_said, (std::vector<std::string>{"국가가 없습니다", "국가가 없습니다"}));
  dlg.DestroyWindow();
  // Without the game's frame the choice takes the first nation unless it may be cancelled.
  CNationList list = All();
  EXPECT_EQ(RunNationListChoice(list, nullptr, false), m_nation);
  EXPECT_EQ(RunNationListChoice(list, nullptr, true), nullptr);
}

}  // namespace
