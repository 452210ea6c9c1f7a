// The general list: the cell texts and the compare by column, the state images, the column
// sets, the sort and the widths kept per set, and the dialog in its modal and modeless uses on
// the headless platform.
#include <string>
#include <vector>

#include "app/boxes/boxes_fixture.h"
#include "dialogs/person/GeneralList.h"
#include "platform/controls/CommCtrl.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "units/army/ArmyUnit.h"
#include "world/map/WorldMap.h"

namespace {

// Tests the general list on two levels: the static text, compare and image functions on single
// records, and the whole dialog with its sets, sort, widths and choice. SetUp places two generals
// in m_city whose values differ widely, so the expected orders follow from the numbers. Header
// clicks go in through ClickHeader, and Rows reads the resulting order from the record pointers in
// the item data. Modeless dialogs are created, filled and destroyed by the test itself, while
// modal ones get their steps through WhenShown before DoModal.
class GeneralListTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    // Of the last three numbers politics is first and wits last: 70 and 40 here against 20 and 90
    // for m_b. The two columns therefore order the generals in opposite ways.
    m_a = MakeGeneral(10, m_city, 70, 60, 40);
    m_a->SetName("을지문덕");
    m_a->LoyaltyField().Assign(90);
    m_b = MakeGeneral(11, m_city, 20, 80, 90);
    m_b->SetName("강감찬");
    m_b->LoyaltyField().Assign(40);
  }
  // Reduces a compare result to its sign, so the tests do not fix how large it is.
  static int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }
  static std::string Cell(const CGeneral* p, int id) { return CGeneralListCtrl::CellText(p, id); }
  // A click on header position column of the dialog's list, as the list control sends it.
  static void ClickHeader(CGeneralListDlg& dlg, int column) {
    NMLISTVIEW click{};
    click.hdr.hwndFrom = dlg.List().m_hWnd;
    click.hdr.idFrom = CGeneralListDlg::kListId;
    click.hdr.code = LVN_COLUMNCLICK;
    // A header click belongs to no row, so the item is -1 and only the subitem names the column.
    click.iItem = -1;
    click.iSubItem = column;
    dlg.SendMessage(WM_NOTIFY, CGeneralListDlg::kListId, reinterpret_cast<LPARAM>(&click));
  }
  static std::vector<CGeneral*> Rows(CGeneralListDlg& dlg) {
    std::vector<CGeneral*> rows;
    for (int r = 0; r < dlg.List().GetItemCount(); ++r) rows.push_back(reinterpret_cast<CGeneral*>(dlg.List().GetItemData(r)));
    return rows;
  }
  CGeneral* m_a = nullptr;
  CGeneral* m_b = nullptr;
};

TEST_F(GeneralListTest, CellTextsOfAKingAGeneralAndARecordNotInUse) {
  // Troop aptitudes start at column 15, so index 0 shows there and index 3 at column 18. Value 5
  // gives the best letter in this test and 0 gives Ｅ.
  m_a->SetTroopAptitude(0, 5);
  m_a->SetTroopAptitude(3, 0);
  // Specialty 7 puts the circle into column 26, while its neighbour 25 keeps the cross.
  m_a->GainSpecialty(7);
  m_a->SetProficiency(2, 9);
  m_a->SetActed(true);
  // A default record is not in use. Its name is still shown, but the other columns tested stay
  // empty.
  CGeneral unused;
  unused.SetName("장군없음");
  struct Case {
    const CGeneral* p;
    int id;
    std::string text;
  } cases[] = {
      {m_king, 3, "―"},      {m_king, 4, "―"},       {m_a, 3, " 90"},     {m_king, 1, "국왕"},
      {m_a, 9, "제"},        {m_b, 9, "미"},         {m_a, 15, "Ｓ"},     {m_a, 18, "Ｅ"},
      {m_a, 26, "○"},        {m_a, 25, "×"},         {m_a, 33, " 9"},     {m_a, 5, " 70"},
      {m_a, 8, "―"},         {m_a, 12, "개경"},      {m_a, 14, ""},       {&unused, 0, "장군없음"},
      {&unused, 10, ""},     {&unused, 3, ""},       {&unused, 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Cell(c.p, c.id), c.text) << c.id;
  // Without a nation and a city: dashes.
  CGeneral* loner = MakeFreePerson(20, CMapPoint(70, 70));
  EXPECT_EQ(Cell(loner, 10), "―――");
  EXPECT_EQ(Cell(loner, 12), "―――");
  EXPECT_EQ(Cell(loner, 1), "―");
  // A unit's kind name.
  MakeArmy(0, m_a, 100);
  // The qualified call runs CUnit's own Launch without virtual dispatch. It puts m_a in the field,
  // so column 8 changes from the dash to the kind of his unit.
  g_World.ArmyUnit(0)->CUnit::Launch(CMapPoint(60, 50), m_a);
  EXPECT_EQ(Cell(m_a, 8), g_World.ArmyUnit(0)->KindName());
}

// Missing values still need a fixed place in the order, so the cases pair ordinary generals with a
// king, a person without nation or city, and a record not in use. Loyalty is tried in both
// directions: the king's 101 against 90.
TEST_F(GeneralListTest, TheCompareByColumnValuesBothPersonsByOneRule) {
  CGeneral* loner = MakeFreePerson(20, CMapPoint(70, 70));
  loner->SetName("가");
  CGeneral unused;
  struct Case {
    const CGeneral* a;
    const CGeneral* b;
    int id;
    int sign;
  } cases[] = {
      {m_a, m_b, 5, 1},          // politics 70 and 20
      {m_a, m_b, 7, -1},         // wits 40 and 90
      {m_king, m_a, 3, 1},       // a king counts 101
      {m_a, m_king, 3, -1},
      {m_king, m_a, 4, 1},       // and 256 for merit
      {loner, m_a, 10, -1},      // without a nation first
      {m_a, loner, 12, 1},       // with a city after
      {m_a, loner, 13, 1},       // at a city site after open land
      {&unused, m_a, 5, -1},     // not in use: before
      {m_a, &unused, 0, 1},
      {&unused, &unused, 0, 0},
      {m_king, m_a, 1, 1},       // standing: the class of b minus a's, the king's 0
  };
  for (const Case& c : cases) EXPECT_EQ(Sign(CGeneralListCtrl::Compare(c.a, c.b, c.id)), c.sign) << c.id;
}

TEST_F(GeneralListTest, StateImagesByPhaseActingNationAndActed) {
  CGeneral* loner = MakeFreePerson(20, CMapPoint(70, 70));
  CGeneral* enemy = g_World.General(1);
  // Makes nation 0 the acting one, so m_a and m_b count as its generals and the enemy does not.
  g_World.ActingNationByte() = 0;
  g_World.PhaseField() = 3;
  m_b->SetActed(true);
  EXPECT_EQ(CGeneralListCtrl::StateImageOf(m_a), 1);
  EXPECT_EQ(CGeneralListCtrl::StateImageOf(m_b), 2);
  EXPECT_EQ(CGeneralListCtrl::StateImageOf(enemy), 3);
  EXPECT_EQ(CGeneralListCtrl::StateImageOf(loner), 5);
  // Only the phase changes, and the same two records go from images 1 and 2 to 3 and 4. Having
  // acted moves the image up by one in both phases.
  g_World.PhaseField() = 4;
  EXPECT_EQ(CGeneralListCtrl::StateImageOf(m_a), 3);
  EXPECT_EQ(CGeneralListCtrl::StateImageOf(m_b), 4);
}

TEST_F(GeneralListTest, TheArmySetsColumnsAndEverySetStartsWithTheName) {
  int count = 0;
  // Gives the ids in header order; the titles are looked up by id and not by position.
  const BYTE* ids = CGeneralListCtrl::SetColumns(6, &count);
  std::vector<std::string> titles;
  for (int c = 0; c < count; ++c) titles.emplace_back(CGeneralListCtrl::Column(ids[c]).title);
  const std::vector<std::string> expected = {"이름", "유닛", "신분", "충성", "전투", "지모", "보병", "궁병",
                                             "기병", "수군", "기동", "돌격", "연사", "화공", "공성", "복병"};
  EXPECT_EQ(titles, expected);
  for (int s = 0; s < CGeneralListCtrl::kSetCount; ++s) {
    ids = CGeneralListCtrl::SetColumns(s, &count);
    ASSERT_GT(count, 0) << s;
    EXPECT_EQ(ids[0], 0) << s;
  }
  // Set 5 has id 34 at position 34, which agrees with the 35 header columns counted in a later
  // test.
  EXPECT_EQ(CGeneralListCtrl::SetColumns(5, &count)[34], 34);
  EXPECT_EQ(CGeneralListCtrl::SetColumns(20, &count), nullptr);
  EXPECT_EQ(count, 0);
}

TEST_F(GeneralListTest, LoyaltySortsKingsLastAscendingAndFirstDescending) {
  CGeneralList list;
  list.AddTail(m_king);
  list.AddTail(m_a);
  list.AddTail(m_b);
  CGeneralListDlg dlg(&m_frame, "GL");
  ASSERT_TRUE(dlg.CreateWindowFor(&m_frame));
  ASSERT_TRUE(dlg.Fill(list));
  ASSERT_EQ(dlg.List().GetItemCount(), 3);
  EXPECT_EQ(dlg.List().GetHeaderCtrl()->GetItemCount(), 14);
  ClickHeader(dlg, 3);  // 충성
  const std::vector<CGeneral*> first = Rows(dlg);
  ClickHeader(dlg, 3);
  const std::vector<CGeneral*> second = Rows(dlg);
  const std::vector<CGeneral*> up = {m_b, m_a, m_king}, down = {m_king, m_a, m_b};
  // Which direction the first click gives is left open; the second must reverse it. The loyalties
  // 40, 90 and 101 put m_b, m_a and the king in ascending order.
  EXPECT_TRUE((first == up && second == down) || (first == down && second == up));
  dlg.DestroyWindow();
}

// Column 2 starts at 36 in both sets and is given 77 in set 0 and 55 in set 5. Finding both again
// shows that the widths are kept apart.
TEST_F(GeneralListTest, WidthsAndSortAreKeptPerSetOverACloseAndReopen) {
  CGeneralList list;
  list.AddTail(m_a);
  list.AddTail(m_b);
  {
    // The inner scope ends this dialog completely, so whatever the second one restores must have
    // been kept outside the object.
    CGeneralListDlg dlg(&m_frame, "GL");
    ASSERT_TRUE(dlg.CreateWindowFor(&m_frame));
    ASSERT_TRUE(dlg.Fill(list));
    EXPECT_EQ(dlg.CurrentSet(), 0);
    EXPECT_EQ(dlg.List().GetColumnWidth(2), 36);
    dlg.List().SetColumnWidth(2, 77);
    ClickHeader(dlg, 5);
    dlg.SelectTab(5);
    EXPECT_EQ(dlg.List().GetHeaderCtrl()->GetItemCount(), 35);
    // The width of 77 set in the other set must not carry over to this one.
    EXPECT_EQ(dlg.List().GetColumnWidth(2), 36);
    dlg.List().SetColumnWidth(2, 55);
    dlg.DestroyWindow();
  }
  // Uses the same name, GL, as the first dialog.
  CGeneralListDlg again(&m_frame, "GL");
  ASSERT_TRUE(again.CreateWindowFor(&m_frame));
  ASSERT_TRUE(again.Fill(list));
  EXPECT_EQ(again.CurrentTab(), 5);  // the page of the last time
  EXPECT_EQ(again.List().GetColumnWidth(2), 55);
  again.SelectTab(0);
  EXPECT_EQ(again.List().GetColumnWidth(2), 77);
  EXPECT_EQ(again.List().SortColumn(), 5);
  again.DestroyWindow();
}

TEST_F(GeneralListTest, TheModalChoiceOffersTheSpecialSetFirstAndGivesTheRow) {
  CGeneralList list;
  list.AddTail(m_a);
  list.AddTail(m_b);
  // The arguments allow cancel and ask for set 6.
  CGeneralListDlg dlg(list, true, 6, "GS", &m_frame);
  WhenShown(IDD_GENERAL_LIST, [](CDialog* d) {
    auto* g = static_cast<CGeneralListDlg*>(d);
    EXPECT_EQ(d->GetWindowText(), "장군선택");
    EXPECT_EQ(d->GetDlgItem(IDOK)->GetWindowText(), "결정");
    EXPECT_EQ(g->CurrentSet(), 6);
    EXPECT_EQ(g->List().GetHeaderCtrl()->GetItemCount(), 16);
    // The requested set takes the first tab, which moves the ordinary set 0 to the second.
    g->SelectTab(1);
    EXPECT_EQ(g->CurrentSet(), 0);
    HeadlessClickControl(d, IDOK);  // nothing selected: nothing happens
    // The check runs as a later step, so the click on OK without a selection has been handled by
    // then and the dialog must still be open.
    HeadlessSchedule(20, [d, g] {
      EXPECT_NE(HeadlessFindDialog(IDD_GENERAL_LIST), nullptr);
      g->List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
      HeadlessClickControl(d, IDOK);
    });
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.Chosen(), m_b);
}

TEST_F(GeneralListTest, AChoiceThatMayNotBeCancelledHidesCancelAndIgnoresEscape) {
  CGeneralList list;
  list.AddTail(m_a);
  // The false here forbids cancelling, so a selected row confirmed with OK is the way out this
  // test uses.
  CGeneralListDlg dlg(list, false, 0, "GS", &m_frame);
  WhenShown(IDD_GENERAL_LIST, [](CDialog* d) {
    auto* g = static_cast<CGeneralListDlg*>(d);
    EXPECT_FALSE(d->GetDlgItem(IDCANCEL)->IsWindowVisible());
    // Closing the window and pressing Escape are separate ways to cancel, so both are tried before
    // the later step looks for the dialog.
    d->SendMessage(WM_CLOSE);
    HeadlessKeyPress(VK_ESCAPE);
    HeadlessSchedule(20, [d, g] {
      EXPECT_NE(HeadlessFindDialog(IDD_GENERAL_LIST), nullptr);
      g->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      HeadlessClickControl(d, IDOK);
    });
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.Chosen(), m_a);
}

// Both entrances are covered: ShowGeneralList returns null, and Fill returns false on a dialog
// that already has a row. Each gives the message once, hence two entries.
TEST_F(GeneralListTest, AnEmptyListSaysSoAndIsNotOpened) {
  static std::vector<std::string> s_said;
  s_said.clear();
  g_GameMessageServices.m_showGameMessage = [](const char* text, int kind, int) {
    s_said.emplace_back(text);
    return GameMessageEscapeAnswer(kind);
  };
  CGeneralList empty;
  EXPECT_EQ(ShowGeneralList(empty, false, 0), nullptr);
  CGeneralListDlg dlg(&m_frame, "GL");
  ASSERT_TRUE(dlg.CreateWindowFor(&m_frame));
  CGeneralList one;
  one.AddTail(m_a);
  ASSERT_TRUE(dlg.Fill(one));
  EXPECT_FALSE(dlg.Fill(empty));
  EXPECT_EQ(dlg.List().GetItemCount(), 1);  // kept as it was
  EXPECT_EQ(s_said, (std::vector<std::string>{"장군이 없습니다", "장군이 없습니다"}));
  dlg.DestroyWindow();
}

TEST_F(GeneralListTest, TheTopRowStaysInViewAcrossSets) {
  CGeneralList list;
  // Sixty generals, from slot 30 to 89, make the list long enough that row 50 has to be scrolled
  // into view.
  for (u16 i = 30; i < 90; ++i) list.AddTail(MakeGeneral(i, m_city));
  CGeneralListDlg dlg(&m_frame, "GL");
  ASSERT_TRUE(dlg.CreateWindowFor(&m_frame));
  ASSERT_TRUE(dlg.Fill(list));
  dlg.Show();
  HeadlessRunUntilIdle();
  dlg.List().EnsureVisible(50, FALSE);
  const int top = dlg.List().GetTopIndex();
  // Without this check a list that never scrolled would pass, since 0 would equal 0 after each
  // change of set.
  ASSERT_GT(top, 0);
  // Set 5 has other columns than set 0, so the change is made in both directions and the top row
  // has to survive each.
  dlg.SelectTab(5);
  EXPECT_EQ(dlg.List().GetTopIndex(), top);
  dlg.SelectTab(0);
  EXPECT_EQ(dlg.List().GetTopIndex(), top);
  dlg.DestroyWindow();
}

}  // namespace
