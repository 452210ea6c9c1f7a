// A shown battle on the real frame, headless: the player's corps awaits his command, a click on
// an enemy's picture opens the command menu and its item queues the attack; the information
// window's tabs, caption and gauges; the toolbar's presses; the situation, the corps list and
// the facing dialog; screenshots of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "battle/field/WarField.h"
#include "battle/flow/flow_fixture.h"
#include "battle/screen/WarMapView.h"
#include "battle/screen/WarWindows.h"
#include "framework/visual/VOCtrl.h"
#include "world/city/TroopBranch.h"
#include "framework/visual/VisualObject.h"
#include "platform/Platform.h"
#include "platform/backend/Headless.h"
#include "platform/controls/TabCtrl.h"
#include "platform/window/Screen.h"
#include "tools/datagen/pictures/SheetWriter.h"

namespace {

// Each test gets a fresh headless platform, application, document and main frame on top of what
// FlowTest sets up. A test calls PlayersTurn to bring a battle to the player's command, drives it
// with clicks or window messages, and pumps with HeadlessRunUntilIdle before it checks. Where a
// menu or dialog has to be answered while it is open, the answer is put into a HeadlessSchedule
// callback first and the opening call comes after.
class BattleWindowsTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    PlatformOptions options;
    options.nScreenWidth = 1024;
    options.nScreenHeight = 768;
    // Set before PlatformInit, so that a lookup of the user's configuration folder lands in the
    // test's own folder.
    setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    // The platform comes first because the steps below create windows on it. A failed ASSERT here
    // leaves SetUp early and skips the test body, but gtest still runs TearDown, which therefore
    // has to cope with a null m_frame.
    ASSERT_TRUE(PlatformInit(BackendKind::Headless, options));
    ASSERT_TRUE(WriteSheets(m_folder));
    ASSERT_TRUE(CVOCtrl::RegisterClass());
    m_app = std::make_unique<CTarvas3App>();
    m_app->AddDocTemplates();
    POSITION pos = m_app->GetFirstDocTemplatePosition();
    ASSERT_NE(pos, nullptr);
    m_doc = dynamic_cast<CTarvas3Doc*>(m_app->GetNextDocTemplate(pos)->OpenDocumentFile(nullptr));
    ASSERT_NE(m_doc, nullptr);
    m_frame = CTarvas3Frame::Main();
    ASSERT_NE(m_frame, nullptr);
    HeadlessRunUntilIdle();
    // The message services are replaced so that no message box waits for an answer. The portrait
    // message answers 1; the plain one reads s_answer at the moment of the call, so a test could
    // change the answer after SetUp.
    g_GameMessageServices.m_portraitMessage = [](CGeneral*, CWife*, CDaughter*, const char*, int, int) { return 1; };
    g_GameMessageServices.m_showGameMessage = [](const char*, int, int) { return s_answer; };
    s_answer = 1;
    MakePlayer(m_nation);
  }
  // Undoes SetUp from the inside out: the battle is cleaned up while the frame still exists, the
  // frame goes before the application that made it, and the platform goes after the windows. The
  // comparison with Main() avoids destroying a frame that is no longer the main one.
  void TearDown() override {
    g_World.Battle().CleanUp();
    g_World.Battle().StateField() = kBattleIdle;
    if (m_frame != nullptr && CTarvas3Frame::Main() == m_frame) m_frame->DestroyWindow();
    m_frame = nullptr;
    HeadlessRunUntilIdle();
    m_app.reset();
    g_World.RemovePlayerNation(m_nation);
    ResetGameMessageServices();
    PlatformShutdown();
    FlowTest::TearDown();
  }

  // The battle runs until the player's commander awaits his command; with a support army of
  // the player beside the battle cell when asked.
  CWarCorps* PlayersTurn(bool support = false) {
    if (support) {
      m_attacker = AttackerUnit({{0, 500}, {2, 300}});
      m_defender = DefenderUnit({{0, 400}});
      // The supporting unit stands one Step in direction 0 from the battle cell. It gives the
      // player a second army, which the delegation dialog shows as a second tab.
      CArmyUnit* second = Unit(1, MakeGeneral(11, m_city), {{0, 300}, {0, 200}}, 1000, Step(kBattleCell, 0));
      EXPECT_TRUE(Begin({m_attacker, second, m_defender}, m_attacker, kBattleCell));
    } else {
      EXPECT_TRUE(BeginField({{0, 500}, {2, 300}}, {{0, 400}}));
    }
    CBattle& battle = g_World.Battle();
    // The state is tested before each Tick, so the battle stops at the first moment the player's
    // corps awaits its command. The limit of 20000 turns makes a battle that never gets there fail
    // the checks below instead of hanging the run.
    for (int i = 0; i < 20000; ++i) {
      if (battle.State() == kBattleOrdersRun && battle.SubState() == kSubStateAwaitCommand &&
          battle.CurrentCorps() != nullptr && battle.CurrentCorps()->IsPlayerCorps())
        break;
      if (!battle.Tick()) break;
      HeadlessRunUntilIdle();
    }
    HeadlessRunUntilIdle();
    // A function that returns a value cannot use ASSERT, so these checks record a failure and
    // carry on. The returned corps may then be null, which is why the tests assert it before use.
    EXPECT_TRUE(battle.IsShown());
    EXPECT_EQ(battle.SubState(), kSubStateAwaitCommand);
    return battle.CurrentCorps();
  }
  CTarvas3View* Pane() { return m_frame->GetSplitter().GetPaneSafe(0, 0); }
  // The screen point of the middle of the corps' body on the pane.
  POINT BodyPoint(CWarCorps* corps) {
    CTarvas3View* pane = Pane();
    // The pictures are looked up by kind and by the address of their corps, so the pointer itself
    // is the key.
    CVisualObject* body = FindWarVO(pane->GetVOList(), kWarVOBody, reinterpret_cast<INT_PTR>(corps));
    EXPECT_NE(body, nullptr);
    RECT r{};
    if (body != nullptr) body->GetRect(&r);
    const POINT origin = pane->GetViewOrigin();
    // The rectangle is in the coordinates of the whole map picture; taking off the view origin
    // gives pane coordinates. With left 400, right 440 and an origin x of 300, the middle is 420 -
    // 300 = 120 on the pane, which ClientToScreen then turns into a screen point.
    POINT p{(r.left + r.right) / 2 - origin.x, (r.top + r.bottom) / 2 - origin.y};
    pane->ClientToScreen(&p);
    return p;
  }
  CWarCorps* Enemy() { return Main(kSideDefenders)->Corps(0); }
  void Shot(const char* name) {
    // Without the environment variable, or with an empty one, no picture is written, so ordinary
    // runs leave no screenshots behind.
    const char* dir = std::getenv("TARVAS3_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == 0) return;
    EXPECT_TRUE(SaveScreenshot((std::string(dir) + "/" + name).c_str()));
  }

  // Static because the message service lambda in SetUp has no capture to reach the fixture
  // through.
  static inline int s_answer = 1;
  std::unique_ptr<CTarvas3App> m_app;
  CTarvas3Doc* m_doc = nullptr;
  CTarvas3Frame* m_frame = nullptr;
};

TEST_F(BattleWindowsTest, AClickOnAnEnemysPictureOpensTheMenuAndItsItemQueuesTheAttack) {
  CWarCorps* corps = PlayersTurn();
  ASSERT_NE(corps, nullptr);
  CBattle& battle = g_World.Battle();
  CWarInfoDlg* info = battle.InfoDlg();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(info->HasWindow());
  // The enemy counts as in contact.
  Enemy()->SetMark(CWarFieldObject::kMarkContactTarget, true);
  const POINT at = BodyPoint(Enemy());
  // The starting values matter if the callback never runs: offered stays false and fails the test,
  // while noMissiles stays true and so means something only together with offered.
  bool offered = false, noMissiles = true;
  HeadlessSchedule(10, [&] {
    RECT item{};
    offered = HeadlessMenuItemRect(0, "통상 공격", &item) != FALSE;
    RECT other{};
    noMissiles = HeadlessMenuItemRect(0, "궁시", &other) == FALSE;
    Shot("battle_menu.bmp");
    // Clicks the middle of the item found. If the item was not offered, its rectangle is still
    // empty and a click would land at the screen's corner.
    if (offered) HeadlessClick((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  });
  HeadlessClick(at.x, at.y);
  HeadlessRunUntilIdle();
  HeadlessAdvanceClock(50);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(offered);
  EXPECT_TRUE(noMissiles);
  EXPECT_EQ(info->Selected(), Enemy());
  EXPECT_EQ(battle.SubState(), kSubStateOrdersSet);
  const CWarOrderQueue& queue = info->Queue();
  // Guards the index below. The order is checked from the end: with two entries the attack is at 0
  // and the stop at 1, and entries queued ahead of the attack would not disturb the test.
  ASSERT_GE(queue.GetCount(), 2);
  EXPECT_EQ(queue.GetAt(queue.GetCount() - 2)->m_type, static_cast<u32>(kWarAttack));
  EXPECT_EQ(queue.GetAt(queue.GetCount() - 1)->m_type, static_cast<u32>(kOrderStop));
}

TEST_F(BattleWindowsTest, TheInformationWindowShowsTheCorpsOnItsTabs) {
  CWarCorps* corps = PlayersTurn();
  ASSERT_NE(corps, nullptr);
  CWarInfoDlg* info = g_World.Battle().InfoDlg();
  ASSERT_NE(info, nullptr);
  // Selects the corps directly, without the click and menu of the test above.
  info->SelectedField() = corps;
  // An order's command id is kWarCommandBase plus the order. With lParam 0 this one shows the
  // information window; the corps list test sends the same id with lParam 1 and gets the list.
  info->SendMessage(WM_COMMAND, kWarCommandBase + kWarInfo, 0);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(info->IsWindowVisible());
  char caption[64] = {};
  info->GetWindowText(caption, sizeof caption);
  const char* const numerals[] = {"１", "２", "３", "４", "５"};
  // The number is a zero-based index that wraps after five: Number() 2 gives "제 ３부대", and 5 gives
  // "제 １부대" again. A substring search leaves the rest of the caption free.
  EXPECT_NE(std::string(caption).find(std::string("제 ") + numerals[corps->Number() % 5] + "부대"), std::string::npos);
  char tab[32] = {};
  TCITEM item{};
  item.mask = TCIF_TEXT;
  // GetItem copies the label into this buffer, and cchTextMax keeps it within its 32 bytes.
  item.pszText = tab;
  item.cchTextMax = sizeof tab;
  ASSERT_TRUE(info->Tabs().GetItem(1, &item));
  EXPECT_STREQ(tab, corps->General()->Name());
  ASSERT_NE(info->CorpsPage(), nullptr);
  EXPECT_EQ(info->CorpsPage()->m_soldiers.GetPos(), corps->Soldiers());
  EXPECT_EQ(info->CorpsPage()->m_morale.GetPos(), corps->Morale());
  Shot("battle_info.bmp");
  // The general's page.
  info->Tabs().SetCurSel(1);
  info->ShowPage(1);
  ASSERT_NE(info->GeneralPage(), nullptr);
  EXPECT_TRUE(info->GeneralPage()->IsWindowVisible());
  EXPECT_FALSE(info->CorpsPage()->IsWindowVisible());
  // Closing the window keeps the corps selected and awaiting its command.
  info->SendMessage(WM_CLOSE, 0, 0);
  HeadlessRunUntilIdle();
  EXPECT_FALSE(info->IsWindowVisible());
  EXPECT_EQ(info->Selected(), corps);
  EXPECT_EQ(g_World.Battle().SubState(), kSubStateAwaitCommand);
}

// The corps whose turn it is names the command toolbar and, while the bar floats, its frame.
TEST_F(BattleWindowsTest, TheCommandToolbarIsCaptionedWithTheCorpsWhoseTurnItIs) {
  CWarCorps* corps = PlayersTurn();
  ASSERT_NE(corps, nullptr);
  const char* const numerals[] = {"１", "２", "３", "４", "５", "６", "７", "８", "９", "１０"};
  // Unlike the information window's caption, this one has no space after "제", wraps after ten and
  // includes the branch name. Number() 0 gives "제１", then the branch name if there is one, then
  // "부대".
  const std::string expected = std::string("제") + numerals[corps->Number() % 10] +
                               (corps->Branch() != nullptr ? corps->Branch()->Name() : "") + "부대";
  CToolBar& bar = m_frame->GetToolbar(10);
  EXPECT_EQ(bar.GetWindowText(), expected);
  // A docked bar would have the main frame as its parent frame, so the caption checks below make
  // sense only while it floats.
  ASSERT_TRUE(bar.IsFloating());
  CFrameWnd* floating = bar.GetParentFrame();
  ASSERT_NE(floating, nullptr);
  EXPECT_EQ(floating->GetWindowText(), expected);
  EXPECT_EQ(floating->GetTitle(), expected);  // what the frame's idle title update shows
}

TEST_F(BattleWindowsTest, ToolbarPressesActOnlyWhileTheCorpsAwaitsItsCommand) {
  CWarCorps* corps = PlayersTurn();
  ASSERT_NE(corps, nullptr);
  CBattle& battle = g_World.Battle();
  CWarInfoDlg* info = battle.InfoDlg();
  // The situation window opens in any sub-state.
  battle.SubStateField() = kSubStateOrdersSet;
  m_frame->SendMessage(WM_COMMAND, 32972, 0);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(info->IsSituationVisible());
  Shot("battle_situation.bmp");
  // The corps list does not while the queue runs.
  m_frame->SendMessage(WM_COMMAND, 32823, 0);
  HeadlessRunUntilIdle();
  EXPECT_FALSE(info->IsCorpsListVisible());
  battle.SubStateField() = kSubStateAwaitCommand;
  // The same command as above, now accepted, which shows that the sub-state alone made the
  // difference.
  m_frame->SendMessage(WM_COMMAND, 32823, 0);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(info->IsCorpsListVisible());
  EXPECT_GT(info->CorpsListDlg().List().GetItemCount(), 0);
  Shot("battle_corps_list.bmp");
  // The retreat is disabled off the border; waiting ends the turn.
  m_frame->SendMessage(WM_COMMAND, 32942, 0);
  HeadlessRunUntilIdle();
  // An empty queue is the sign that the retreat command was ignored.
  EXPECT_TRUE(info->Queue().IsEmpty());
  m_frame->SendMessage(WM_COMMAND, 32946, 0);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(corps->IsDone());
  EXPECT_EQ(battle.SubState(), kSubStateOrdersSet);
}

TEST_F(BattleWindowsTest, TheFacingDialogTurnsTheCorpsByTheMouseAndAClickChooses) {
  CWarCorps* corps = PlayersTurn();
  ASSERT_NE(corps, nullptr);
  CWarInfoDlg* info = g_World.Battle().InfoDlg();
  u8 chosen = 9;
  std::vector<u8> seen;
  std::vector<std::string> shots;
  // Run does not return until a facing is chosen or the dialog ends, so everything done inside the
  // dialog has to be scheduled before it is called.
  HeadlessSchedule(10, [&] {
    CDialog* dlg = HeadlessFindDialog(CWarDirectionDlg::kTemplate);
    ASSERT_NE(dlg, nullptr);
    auto* facing = static_cast<CWarDirectionDlg*>(dlg);
    CWnd* picture = dlg->GetDlgItem(1200);
    ASSERT_NE(picture, nullptr);
    // Each point lies in a different quarter of the picture: upper left gives west, lower left
    // south and upper right north. The click further down takes the lower right quarter, which is
    // east.
    for (POINT p : {POINT{10, 10}, POINT{10, 100}, POINT{150, 10}}) {
      POINT s = p;
      picture->ClientToScreen(&s);
      HeadlessMouseMove(s.x, s.y);
      HeadlessRunUntilIdle();
      seen.push_back(facing->Chosen());
      // The picture's pixels as the corps faces now.
      std::string pixels;
      // Inside this if, picture is the bitmap and hides the window of the same name. Its rows are
      // copied one at a time through their own addresses, so nothing depends on how they lie in
      // memory. With no bitmap the string stays empty, which the check on shots[0] catches.
      if (CDIB* picture = facing->Picture())
        for (int y = 0; y < CWarDirectionDlg::kHeight; ++y)
          pixels.append(reinterpret_cast<const char*>(picture->GetPixelAddress(0, y)), CWarDirectionDlg::kWidth);
      shots.push_back(pixels);
    }
    Shot("battle_facing.bmp");
    // The picture's pixels turn with the corps.
    POINT s{150, 100};
    picture->ClientToScreen(&s);
    HeadlessClick(s.x, s.y);
  });
  chosen = info->DirectionDlg().Run(corps, corps->Position());
  EXPECT_EQ(seen, (std::vector<u8>{kWarWest, kWarSouth, kWarNorth}));
  // Asserted before the indexing below, since shots stays short if the callback left early.
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_FALSE(shots[0].empty());
  EXPECT_NE(shots[0], shots[1]) << "the corps turned in the picture";
  EXPECT_NE(shots[1], shots[2]);
  EXPECT_EQ(chosen, kWarEast);
}

TEST_F(BattleWindowsTest, TheFacingDialogCancelledQueuesNothing) {
  CWarCorps* corps = PlayersTurn();
  ASSERT_NE(corps, nullptr);
  CWarInfoDlg* info = g_World.Battle().InfoDlg();
  HeadlessSchedule(10, [&] {
    CDialog* dlg = HeadlessFindDialog(CWarDirectionDlg::kTemplate);
    ASSERT_NE(dlg, nullptr);
    dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  // Goes through the turn command rather than calling Run directly, so the test covers what the
  // command does with a cancelled dialog.
  info->SendMessage(WM_COMMAND, kWarCommandBase + kWarTurn, 0);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(info->Queue().IsEmpty());
  EXPECT_EQ(g_World.Battle().SubState(), kSubStateAwaitCommand);
}

TEST_F(BattleWindowsTest, TheMainWindowClosedInsideTheFacingDialogEndsItCancelled) {
  CWarCorps* corps = PlayersTurn();
  ASSERT_NE(corps, nullptr);
  CWarInfoDlg* info = g_World.Battle().InfoDlg();
  bool open = false;
  HeadlessSchedule(10, [&] {
    open = HeadlessFindDialog(CWarDirectionDlg::kTemplate) != nullptr;
    // Destroys the main frame while the dialog is still running inside the SendMessage below. That
    // call has to come back by itself, or the test never reaches its checks.
    m_frame->DestroyWindow();
  });
  info->SendMessage(WM_COMMAND, kWarCommandBase + kWarTurn, 0);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(open);
  EXPECT_EQ(HeadlessFindDialog(CWarDirectionDlg::kTemplate), nullptr);
  EXPECT_TRUE(info->Queue().IsEmpty());
  EXPECT_EQ(g_World.Battle().SubState(), kSubStateAwaitCommand);
  // The frame is already destroyed, so TearDown must not touch it through this pointer.
  m_frame = nullptr;
}

TEST_F(BattleWindowsTest, TheDelegationByTheMenuHandsThePlayersCorpsToTheComputerOrKeepsThem) {
  CWarCorps* corps = PlayersTurn();
  ASSERT_NE(corps, nullptr);
  CWarArmy* army = Main(kSideAttackers);
  // Counts afresh at each call, so the same lambda serves before and after the dialog.
  auto delegated = [&] {
    int n = 0;
    for (CWarCorps* c : army->CorpsList()) n += c->IsDelegated() ? 1 : 0;
    return n;
  };
  ASSERT_EQ(delegated(), 0);
  // "중지" after ticking every corps leaves them as they were.
  std::string before, after;
  HeadlessSchedule(10, [&] {
    CDialog* dlg = HeadlessFindDialog(CWarCorpsSelectDlg::kTemplate);
    ASSERT_NE(dlg, nullptr);
    char text[16] = {};
    dlg->GetDlgItemText(32824, text, sizeof text);
    before = text;
    // Inside this dialog 32824 is the select-all button, whose label flips between "전 선택" and "전
    // 해제" with each press. The same number sent to the main frame opens the dialog itself.
    dlg->SendMessage(WM_COMMAND, 32824, 0);
    dlg->GetDlgItemText(32824, text, sizeof text);
    after = text;
    dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  // The dialog opens within this call, so the callback above must already be scheduled.
  EXPECT_TRUE(HeadlessMenuPick(m_frame, {"위임(&C)"}));
  HeadlessRunUntilIdle();
  EXPECT_EQ(before, "전 선택");
  EXPECT_EQ(after, "전 해제");
  EXPECT_EQ(delegated(), 0);
  // "실행" after the select-all hands them over.
  HeadlessSchedule(10, [&] {
    CDialog* dlg = HeadlessFindDialog(CWarCorpsSelectDlg::kTemplate);
    ASSERT_NE(dlg, nullptr);
    dlg->SendMessage(WM_COMMAND, 32824, 0);
    HeadlessRunUntilIdle();
    Shot("battle_delegation.bmp");
    dlg->SendMessage(WM_COMMAND, IDOK, 0);
  });
  EXPECT_TRUE(HeadlessMenuPick(m_frame, {"위임(&C)"}));
  HeadlessRunUntilIdle();
  EXPECT_EQ(delegated(), static_cast<int>(army->CorpsList().GetCount()));
}

TEST_F(BattleWindowsTest, TheCorpsListsChoiceShowsTheCorpsAndLeavesTheListOpen) {
  CWarCorps* corps = PlayersTurn();
  ASSERT_NE(corps, nullptr);
  CWarInfoDlg* info = g_World.Battle().InfoDlg();
  info->SendMessage(WM_COMMAND, kWarCommandBase + kWarInfo, 1);
  HeadlessRunUntilIdle();
  ASSERT_TRUE(info->IsCorpsListVisible());
  CWarCorpsListCtrl& list = info->CorpsListDlg().List();
  // The row is searched for by its corps, so the list's sort order does not matter; -1 remains if
  // the enemy is not listed.
  int row = -1;
  for (int i = 0; i < list.GetItemCount(); ++i)
    if (list.CorpsAt(i) == Enemy()) row = i;
  ASSERT_GE(row, 0);
  list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  info->CorpsListDlg().SendMessage(WM_COMMAND, IDOK, 0);
  HeadlessRunUntilIdle();
  // Moves the clock on far enough for the blinking to end, so that the picture's final place can
  // be compared.
  HeadlessAdvanceClock(1000);
  HeadlessRunUntilIdle();
  EXPECT_EQ(info->Selected(), Enemy());
  EXPECT_EQ(info->ShownObject(), Enemy());
  EXPECT_TRUE(info->IsCorpsListVisible());
  EXPECT_TRUE(info->IsWindowVisible());
  // The enemy stands where it stood after its blinks.
  CVisualObject* body = FindWarVO(Pane()->GetVOList(), kWarVOBody, reinterpret_cast<INT_PTR>(Enemy()));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetX(), Enemy()->PicturePosition().x);
  // The check above would also pass if the corps and its picture shared a far-off x, so the value
  // is bounded as well.
  EXPECT_LT(Enemy()->PicturePosition().x, 32767);
}

TEST_F(BattleWindowsTest, CancellingTheDelegationUndoesWhatATabSwitchApplied) {
  CWarCorps* corps = PlayersTurn(true);
  ASSERT_NE(corps, nullptr);
  CBattle& battle = g_World.Battle();
  auto delegated = [&] {
    int n = 0;
    // Goes through every army of the battle, since a tab switch may apply ticks to an army other
    // than the one now shown.
    for (CWarArmy* army : *battle.ArmiesField())
      for (CWarCorps* c : army->CorpsList()) n += c->IsDelegated() ? 1 : 0;
    return n;
  };
  ASSERT_EQ(delegated(), 0);
  // No count can be -1, so a callback that never ran cannot be mistaken for a result.
  int tabs = 0, afterSwitch = -1;
  HeadlessSchedule(10, [&] {
    auto* dlg = static_cast<CWarCorpsSelectDlg*>(HeadlessFindDialog(CWarCorpsSelectDlg::kTemplate));
    ASSERT_NE(dlg, nullptr);
    tabs = dlg->Tabs().GetItemCount();
    dlg->SendMessage(WM_COMMAND, 32824, 0);  // every corps of the first army ticked
    // SetCurSel sends no notifications, so the test sends both by hand in the order a user's click
    // produces them: TCN_SELCHANGING while the first tab is still current, then the new selection,
    // then TCN_SELCHANGE.
    NMHDR header;
    header.hwndFrom = dlg->Tabs().m_hWnd;
    header.idFrom = 1851;
    header.code = TCN_SELCHANGING;
    dlg->SendMessage(WM_NOTIFY, 1851, reinterpret_cast<LPARAM>(&header));
    dlg->Tabs().SetCurSel(1);
    header.code = TCN_SELCHANGE;
    dlg->SendMessage(WM_NOTIFY, 1851, reinterpret_cast<LPARAM>(&header));
    afterSwitch = delegated();
    dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  m_frame->SendMessage(WM_COMMAND, 32824, 0);
  HeadlessRunUntilIdle();
  EXPECT_EQ(tabs, 2);
  // Each of the player's two units was built from two entries, so 2 means that one army was handed
  // over and the other was left alone.
  EXPECT_EQ(afterSwitch, 2) << "the switch applied the first tab's ticks";
  EXPECT_EQ(delegated(), 0) << "the cancel undid them";
}

TEST_F(BattleWindowsTest, TheToolbarsWaitButtonActsOnlyWhileTheCorpsAwaitsItsCommand) {
  CWarCorps* corps = PlayersTurn();
  ASSERT_NE(corps, nullptr);
  CBattle& battle = g_World.Battle();
  CToolBar& bar = m_frame->GetToolbar(7);
  for (u8 sub : {kSubStateChoosingTarget, kSubStateOrdersSet}) {
    battle.SubStateField() = sub;
    // The result is not checked here, because the press may be refused at the button or ignored
    // later; what counts is that the corps is not done. The refused presses come first, as the
    // accepted one ends the turn.
    HeadlessPressToolBarButton(&bar, 32946);
    HeadlessRunUntilIdle();
    EXPECT_FALSE(corps->IsDone()) << int(sub);
  }
  battle.SubStateField() = kSubStateAwaitCommand;
  ASSERT_TRUE(HeadlessPressToolBarButton(&bar, 32946));
  HeadlessRunUntilIdle();
  EXPECT_TRUE(corps->IsDone());
  EXPECT_EQ(battle.State(), kBattleNextCorps);
}

}  // namespace

namespace {

// One animation frame on the real frame: an arrow's picture follows its offset, then the
// arrow and its picture are gone.
TEST_F(BattleWindowsTest, AnAnimationFrameMovesAnEffectsPictureAndItsEndDeletesIt) {
  CWarCorps* corps = PlayersTurn();
  ASSERT_NE(corps, nullptr);
  CWarAnimator* animator = g_World.Battle().AnimatorField();
  ASSERT_NE(animator, nullptr);
  // The type packs two numbers into one: 3 in the low byte and 6 in the next, 1539 together. The
  // corps is handed over as an address, and the arrow's picture is later expected relative to that
  // corps.
  CWarEffect* arrow = animator->Effects().AddEffect(3 + 256 * 6, CMapPoint(0, 0), reinterpret_cast<std::uintptr_t>(corps));
  // The arrow's address as a number is both the target of the steps and the key its picture is
  // found by.
  const auto object = reinterpret_cast<std::uintptr_t>(arrow);
  // The steps form two frames. The first PlayAnimationStep runs up to the (100, 255) step and
  // returns true with the arrow in place; the second runs the 66 step, which removes the arrow,
  // and returns false at (0, 255).
  animator->AppendStep(object, 65, 0, CMapPoint(1, 2));
  animator->AppendStep(object, 1, 1, CMapPoint(30, 40));
  animator->AppendStep(100, 255, 0);
  animator->AppendStep(object, 66, 0);
  animator->AppendStep(0, 255, 0);
  EXPECT_TRUE(animator->PlayAnimationStep());
  CVisualObjectList* list = Pane()->GetVOList();
  CVisualObject* vo = FindWarVO(list, kWarVOEffectMark, static_cast<INT_PTR>(object));
  ASSERT_NE(vo, nullptr);
  EXPECT_EQ(vo->GetX(), corps->PicturePosition().x + 30);
  EXPECT_EQ(vo->GetY(), corps->PicturePosition().y + 40);
  // The draw key counts four parts to a cell, and the (1, 2) of the 65 step is added in those
  // parts. A corps at (5, 7) gives 4 * 5 + 1 = 21 and 4 * 7 + 2 = 30.
  EXPECT_EQ(vo->GetZ(), MakeCellDrawKey(CMapPoint(static_cast<s16>(4 * corps->Position().x + 1),
                                                  static_cast<s16>(4 * corps->Position().y + 2)), 17));
  EXPECT_FALSE(animator->PlayAnimationStep());
  // The arrow is deleted by now, so its pointer serves only as a value to compare and must not be
  // followed.
  EXPECT_EQ(animator->Effects().Find(arrow), -1) << "deleted by its frame";
  EXPECT_EQ(FindWarVO(list, kWarVOEffectMark, static_cast<INT_PTR>(object)), nullptr);
}

}  // namespace
