// The nation window and the nation list in a generated game with the game's frame: opened by
// the frame's commands, the three pages, the relation fields by phase and viewer, the five
// buttons' windows and their closing, the refresh after the nation fell, and the nation
// choices behind ShowNationList and ChooseNation.
#include "dialogs/InfoWindows.h"
#include "dialogs/city/city_fixture.h"
#include "dialogs/nation/NationDlg.h"
#include "dialogs/nation/NationList.h"
#include "framework/visual/VOCtrl.h"
#include "res/Resource.h"
#include "units/command/MoveUnitDlg.h"
#include "units/command/TargetChoiceDlgs.h"
#include "units/command/UnitList.h"
#include "world/Queries.h"

namespace {

// Opens the nation window and nation list through the real frame and checks them against the
// generated world, so expected values are computed from the nations and not written down. Windows
// are reached through the frame's slots, which are filled when a window opens and null again once
// it has closed. Commands and closings may be queued, so the tests run the message loop until idle
// before reading a slot. The modal choices are driven from callbacks, which hand their pick back
// through static variables.
class NationWindowGameTest : public CityWindowTest {
 protected:
  void SetUp() override {
    CityWindowTest::SetUp();
    // The services are global and a test replaces one of them, so they are reset both before and
    // after each test.
    ResetNationDlgServices();
  }
  void TearDown() override {
    ResetNationDlgServices();
    CityWindowTest::TearDown();
  }
  CNationDlg* OpenNation(CNation* nation) {
    // Command 154 carries the nation's pointer in lParam; the result is null when no window was
    // opened.
    m_frame->SendMessage(WM_COMMAND, 154, reinterpret_cast<LPARAM>(nation));
    HeadlessRunUntilIdle();
    return m_frame->Slots().nationWindow;
  }
  CNation* Foreign() {
    CCity* city = ForeignCity();
    // Null when the generated world has no foreign city, so callers must assert the result before
    // using it.
    return city != nullptr ? city->OwnerNation() : nullptr;
  }
  static std::string Text(CWnd* w, int id) { return w->GetDlgItem(id)->GetWindowText(); }
};

TEST_F(NationWindowGameTest, ThePagesShowTheNationAndTheRelationsOnlyToAnotherViewer) {
  CNation* other = Foreign();
  ASSERT_NE(other, nullptr);
  other->SetFriendship(m_player, 11);
  CNationDlg* window = OpenNation(other);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_EQ(window->GetWindowText(), std::string("국가정보: ") + other->Name());
  ASSERT_NE(window->Page(), nullptr);
  // The page is chosen explicitly, since the window reopens on the page it was last left on.
  window->SelectPage(0);
  CNationPage* page = window->Page();
  EXPECT_EQ(Text(page, 1601), other->Name());
  EXPECT_EQ(Text(page, 1602), other->King()->Name());
  EXPECT_EQ(Text(page, 1603), other->Capital()->Name());
  EXPECT_EQ(Text(page, 1604), std::to_string(other->CityCount()));
  // GeneralCount leaves out the king, whom the page includes, hence the one added.
  EXPECT_EQ(Text(page, 1605), std::to_string(other->GeneralCount() + 1));
  EXPECT_EQ(Text(page, 1607), "11");
  EXPECT_EQ(Text(page, 1608), m_player->IsAlliedWith(other) ? "유" : "무");
  EXPECT_EQ(Text(page, 1609), "앞으로 " + std::to_string(m_player->TreatyTurnsLeft(other)) + " 턴");
  Shot("nation_159_general.bmp");
  // Outside the command phase, and for the viewer's own nation: dashes.
  struct Case {
    // Each case breaks one condition: phase 4 with a foreign nation, then phase 3 with the
    // viewer's own.
    int phase;
    CNation* shown;
  } cases[] = {{4, other}, {3, m_player}};
  for (const Case& c : cases) {
    g_World.SetPhase(c.phase);
    window->SetNation(c.shown, FALSE);
    EXPECT_EQ(Text(window->Page(), 1607), "―") << c.phase;
    EXPECT_EQ(Text(window->Page(), 1608), "―") << c.phase;
    EXPECT_EQ(Text(window->Page(), 1609), "――") << c.phase;
  }
  // The case loop left the viewer's own nation on show, so phase and nation are put back before
  // the other pages are read.
  g_World.SetPhase(3);
  window->SetNation(other, FALSE);
  window->SelectPage(1);
  ASSERT_NE(window->Page()->ItemList(), nullptr);
  int owned = 0;
  // Ownership is counted item by item over the whole range, independently of how the page fills
  // its list.
  for (u32 i = 0; i < kCultureItemCount; ++i) owned += other->OwnsCultureItem(i) ? 1 : 0;
  EXPECT_EQ(window->Page()->ItemList()->GetItemCount(), owned);
  Shot("nation_159_items.bmp");
  window->SelectPage(2);
  EXPECT_EQ(Text(window->Page(), 1395), std::to_string(other->Power()));
  Shot("nation_159_power.bmp");
  // The page is kept with the placement.
  m_frame->SendMessage(WM_COMMAND, 105, 0);
  EXPECT_EQ(m_frame->Slots().nationWindow, nullptr);
  window = OpenNation(other);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetCurrentPage(), 2);
}

TEST_F(NationWindowGameTest, TheButtonsRowAndTheOwnedWindows) {
  CNationDlg* window = OpenNation(m_player);
  ASSERT_NE(window, nullptr);
  // One row, a fifth of the tabs' width each.
  CRect tabs, first, last;
  window->GetDlgItem(CNationDlg::kTabsId)->GetWindowRect(&tabs);
  window->GetDlgItem(1125)->GetWindowRect(&first);
  window->GetDlgItem(1427)->GetWindowRect(&last);
  EXPECT_EQ(first.Width(), tabs.Width() / 5);
  // The pixels lost by the whole-number division are split between both ends. A tab width of 403
  // gives buttons of 80 with 3 left over, so the row starts 1 pixel in.
  EXPECT_EQ(first.left, tabs.left + tabs.Width() % 5 / 2);
  EXPECT_EQ(last.top, first.top);
  // Four widths separate the first and fifth buttons, which leaves no gaps between them.
  EXPECT_EQ(last.left, first.left + 4 * first.Width());
  // The buttons follow the nation's state: 151 needs units, 1427 needs a child of the king.
  EXPECT_EQ(Enabled(window, 151), m_player->HasUnits());
  EXPECT_EQ(Enabled(window, 1427), KingHasChildren(m_player));

  Click(window, 1125);
  ASSERT_NE(window->Relations(), nullptr);
  CNationRelationDlg* relations = window->Relations();
  EXPECT_TRUE(relations->IsWindowVisible());
  EXPECT_EQ(relations->GetWindowText(), "국교");
  // The relations are seen from the nation on show, and the list still holds every existing
  // nation, that one included.
  EXPECT_EQ(relations->List().Viewpoint(), m_player);
  CNationList all;
  all.Collect(kNationQueryExists);
  EXPECT_EQ(relations->List().GetItemCount(), all.GetCount());
  EXPECT_EQ(relations->List().GetHeaderCtrl()->GetItemCount(), 8);
  Shot("nation_relations_748.bmp");
  Click(window, 1124);
  ASSERT_NE(window->CityList(), nullptr);
  EXPECT_EQ(window->CityList()->List().GetItemCount(), m_player->CityCount());
  Click(window, 1106);
  ASSERT_NE(window->GeneralList(), nullptr);
  CGeneralList persons;
  persons.CollectOfNation(m_player, kPersonQueryInUse);
  EXPECT_EQ(window->GeneralList()->List().GetItemCount(), persons.GetCount());
  // A person chosen in the owned list opens the frame's general window.
  window->GeneralList()->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  Click(window->GeneralList(), IDOK);
  // The choice travels to the frame as a command, so the general window exists only after the loop
  // has run.
  HeadlessRunUntilIdle();
  ASSERT_NE(m_frame->Slots().generalWindow, nullptr);
  // Hiding the window hides what it owns.
  window->Hide();
  EXPECT_FALSE(relations->IsWindowVisible());
  window->Show();
  EXPECT_TRUE(relations->IsWindowVisible());
  // Each window's close comes back as its command.
  Click(relations, IDCANCEL);
  Click(window->CityList(), IDCANCEL);
  Click(window->GeneralList(), IDCANCEL);
  // The nation window drops its pointers when it receives the close commands; until then they may
  // still be set.
  HeadlessRunUntilIdle();
  EXPECT_EQ(window->Relations(), nullptr);
  EXPECT_EQ(window->CityList(), nullptr);
  EXPECT_EQ(window->GeneralList(), nullptr);
  // The children window is the consort windows'; here it reports nothing to show.
  static int s_asked = 0;
  s_asked = 0;
  // The stub counts its calls and returns null, so OpenChildren must cope with getting no window.
  g_NationDlgServices.m_children = [](CNation*, CWnd*) -> CTarvas3Dlg* {
    ++s_asked;
    return nullptr;
  };
  // Called directly, so the step does not depend on button 1427, which is disabled when the king
  // has no children.
  window->OpenChildren();
  EXPECT_EQ(s_asked, 1);
  EXPECT_EQ(window->Children(), nullptr);
  // Closing the nation window closes what it owns.
  Click(window, 1125);
  ASSERT_NE(window->Relations(), nullptr);
  Click(window, IDCANCEL);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().nationWindow, nullptr);
}

TEST_F(NationWindowGameTest, ARefreshAfterTheNationFellClosesTheWindow) {
  CNation* other = Foreign();
  ASSERT_NE(other, nullptr);
  ASSERT_NE(OpenNation(other), nullptr);
  // The first refresh is the control: with the king still in place the window stays open, so the
  // later closing is due to the missing king.
  CTarvas3Frame::RefreshInfoWindows(false, other);
  HeadlessRunUntilIdle();
  ASSERT_NE(m_frame->Slots().nationWindow, nullptr);
  other->KingIdField() = CNation::kNoKing;
  CTarvas3Frame::RefreshInfoWindows(false, other);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().nationWindow, nullptr);
}

TEST_F(NationWindowGameTest, TheFramesListThroughItsMenuCommand) {
  // The display mode is set before the menu command is sent.
  m_frame->GetDocument()->SetDisplayMode(CTarvas3Doc::kDisplayStrategic);
  m_frame->SendMessage(WM_COMMAND, 32868, 0);
  HeadlessRunUntilIdle();
  CNationListDlg* list = m_frame->Slots().nationList;
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->IsWindowVisible());
  CNationList all;
  all.Collect(kNationQueryExists);
  EXPECT_EQ(list->List().GetItemCount(), all.GetCount());
  EXPECT_EQ(list->Viewpoint(), m_player);
  Shot("nation_list_150.bmp");
  list->SelectTab(3);
  Shot("nation_list_150_all.bmp");
  // The player's own row shows dashes; 상세 opens the nation window.
  for (int r = 0; r < list->List().GetItemCount(); ++r) {
    // The player's row is found by its item data, as its position depends on the list's order.
    auto* n = reinterpret_cast<CNation*>(list->List().GetItemData(r));
    if (n != m_player) continue;
    EXPECT_EQ(std::string(list->List().GetItemText(r, 2)), "―");
    list->List().SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }
  Click(list, IDOK);
  HeadlessRunUntilIdle();
  ASSERT_NE(m_frame->Slots().nationWindow, nullptr);
  EXPECT_EQ(m_frame->Slots().nationWindow->GetRecord(), m_player);
  // The same command works as a switch: sent while the list is open, it closes it.
  m_frame->SendMessage(WM_COMMAND, 32868, 0);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().nationList, nullptr);
}

TEST_F(NationWindowGameTest, WhileNoNationActsTheListShowsDashes) {
  // kNationCount in the acting byte stands for no nation, and the list then gets a null viewpoint.
  g_World.ActingNationByte() = kNationCount;
  g_World.SetPhase(4);
  CTarvas3Frame::OpenNationList();
  CNationListDlg* list = m_frame->Slots().nationList;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Viewpoint(), nullptr);
  // Column 7 is left out because its text without a viewpoint is three dashes, not one.
  for (int r = 0; r < list->List().GetItemCount(); ++r)
    for (int c : {2, 3, 4, 5, 6}) EXPECT_EQ(std::string(list->List().GetItemText(r, c)), "―") << r << " " << c;
  CTarvas3Frame::CloseNationList();
}

TEST_F(NationWindowGameTest, ShowNationListRunsTheModalList) {
  ResetGameMessageServices();
  g_GameMessageServices.m_showGameMessage = RecordMessage;
  CNationList all;
  all.Collect(kNationQueryExists);
  static CNation* s_row = nullptr;
  s_row = nullptr;
  WhenShown(IDD_NATION_LIST, [](CDialog* d) {
    auto* n = static_cast<CNationListDlg*>(d);
    n->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    s_row = reinterpret_cast<CNation*>(n->List().GetItemData(0));
    HeadlessClickControl(d, IDOK);
  });
  // EXPECT_EQ takes s_row by reference, so it is compared after the modal run has filled it; the
  // next check rules out two nulls.
  EXPECT_EQ(ShowNationList(all, nullptr, true), s_row);
  EXPECT_NE(s_row, nullptr);
}

TEST_F(NationWindowGameTest, ChooseNationRunsTheTargetNationChoice) {
  ResetGameMessageServices();
  g_GameMessageServices.m_showGameMessage = RecordMessage;
  CNationList offered;
  offered.Collect(kNationQueryExists);
  // The player is taken out of the offer, so the player's own cities can serve below as places
  // where a click must select nothing.
  offered.Remove(m_player);
  static CNation* s_player = nullptr;
  s_player = m_player;
  static CNation* s_picked = nullptr;
  s_picked = nullptr;
  static std::string s_shot;
  s_shot = ScreenshotPath("target_nation_762.bmp");
  WhenShown(IDD_TARGET_NATION, [](CDialog* d) {
    auto* dlg = static_cast<CTargetNationDlg*>(d);
    HeadlessRunUntilIdle();
    EXPECT_EQ(d->GetWindowText(), "목표국 선택");
    EXPECT_EQ(dlg->List().Viewpoint(), s_player);
    EXPECT_EQ(dlg->GetStyle() & WS_SYSMENU, 0u);
    EXPECT_TRUE(SaveScreenshot(s_shot.c_str(), d->m_hWnd));
    // A city of the player's, not offered: nothing; a city of an offered nation: its row.
    for (CCity* c : dlg->MapCities()) EXPECT_NE(c->OwnerNation(), s_player);
    CCity* own = s_player->Capital();
    // A map cell is two pixels wide, odd rows are shifted by one, and 3 is added both ways. A city
    // at (120, 50) is clicked at (243, 53), one at (120, 51) at (244, 54).
    dlg->OnMapMouse(VOCN_LBUTTONDOWN, 2 * own->Position().x + (own->Position().y & 1) + 3, own->Position().y + 3);
    DWORD_PTR data = 0;
    // Another city may cover the same pixel, so the empty selection is checked only when the
    // player's capital is really the one hit.
    if (CityAtMapPixel(2 * own->Position().x + (own->Position().y & 1) + 3, own->Position().y + 3) == own) {
      EXPECT_LT(dlg->List().GetFirstSelectedData(&data), 0);
    }
    CCity* target = dlg->MapCities().GetAt(0);
    const int x = 2 * target->Position().x + (target->Position().y & 1) + 3, y = target->Position().y + 3;
    // The city is looked up from the pixel instead of taking target for granted, because a
    // neighbour may lie on top; its owner is the expected answer.
    CCity* under = CityAtMapPixel(x, y);
    ASSERT_NE(under, nullptr);
    s_picked = under->OwnerNation();
    // The double click both selects the nation and ends the dialog, so no OK is needed.
    dlg->OnMapMouse(VOCN_LBUTTONDBLCLK, x, y);
  });
  EXPECT_EQ(ChooseNation(offered, "목표국을 선택하십시오.", nullptr, false), s_picked);
  EXPECT_NE(s_picked, nullptr);
}

}  // namespace
