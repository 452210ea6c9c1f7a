// The join dialog on the headless screen: its slots, the check-box rules, the player's choice
// and its screenshot (into $TARVAS3_SCREENSHOT_DIR when set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "battle/screen/JoinWarDlg.h"
#include "battle/war/WarPreparation.h"
#include "platform/Platform.h"
#include "platform/backend/Headless.h"
#include "platform/controls/Button.h"
#include "platform/window/Screen.h"
#include "units/army/army_fixture.h"

namespace {

// The dialog is modal, so each test first schedules a callback and then runs it; the callback
// finds the dialog from inside its loop, reads and clicks the controls and ends it with OK. Units
// are placed round the target, and the direction in which a unit stands is the number of its slot.
// The chosen units come back in the result list, and the return value is how many there are. The
// platform is started for each test and shut down before the army fixture is torn down.
class JoinWarDlgTest : public ArmyTest {
 protected:
  void SetUp() override {
    ArmyTest::SetUp();
    PlatformOptions options;
    options.nScreenWidth = 1024;
    options.nScreenHeight = 768;
    ASSERT_TRUE(PlatformInit(BackendKind::Headless, options));
    HeadlessRunUntilIdle();
    m_third = MakeNation(2);
    m_third->SetName("제삼국");
    m_nation->SetName("고려");
    m_enemy->SetName("금");
    m_thirdCity = MakeCity(2, m_third, CMapPoint(130, 50));
    g_World.TroopBranch(0)->SetName("보병");
    g_World.TroopBranch(7)->SetName("궁병");
  }
  void TearDown() override {
    PlatformShutdown();
    ArmyTest::TearDown();
  }
  CArmyUnit* Army(u16 i, CCity* city, const CMapPoint& at, std::initializer_list<Slot> slots, const char* name) {
    CGeneral* leader = MakeGeneral(static_cast<u16>(100 + i), city);
    leader->SetName(name);
    return FieldArmy(i, leader, at, slots);
  }
  // The dialog itself: RunJoinWarDialog shows it only under the game's main frame.
  static int Run(int side, CUnit* target, CUnit* attacker, CUnitList& a, CUnitList& d, CUnitList& result) {
    CJoinWarDlg dlg(side, target, attacker, a, d, &result);
    return static_cast<int>(dlg.DoModal());
  }
  // A control that does not exist counts as hidden.
  static bool Visible(CDialog* dlg, int id) {
    CWnd* w = dlg->GetDlgItem(id);
    return w && w->IsWindowVisible();
  }
  static std::string Text(CDialog* dlg, int id) {
    char text[64] = "";
    dlg->GetDlgItemText(id, text, sizeof text);
    return text;
  }

  CNation* m_third = nullptr;
  CCity* m_thirdCity = nullptr;
};

TEST_F(JoinWarDlgTest, APlayerPicksHisSupportUnitsAndAsksAnotherNations) {
  const CMapPoint at = P(100, 100);
  CArmyUnit* target = Army(1, m_enemyCity, at, {{0, 800}, {7, 300}}, "완안종필");
  // Step(at, 3) puts the unit beside the target in direction 3, and the dialog shows it in slot 3;
  // the other units take slots 2, 0 and 1 the same way.
  CArmyUnit* attacker = Army(0, m_city, Step(at, 3), {{0, 1000}}, "윤관");
  CArmyUnit* own = Army(2, m_city, Step(at, 2), {{0, 500}, {7, 200}, {0, 100}}, "척준경");
  CArmyUnit* ally = Army(3, m_thirdCity, Step(at, 0), {{7, 1000}}, "오연총");
  CArmyUnit* enemySupport = Army(4, m_enemyCity, Step(at, 1), {{0, 600}}, "아골타");
  MakePlayer(m_nation);
  CUnitList attackers, defenders, result;
  attackers.AddTail(ally);
  attackers.AddTail(own);
  defenders.AddTail(enemySupport);

  // Filled inside the callback and compared at the end, so the test also fails if the callback did
  // not run.
  std::vector<std::string> seen;
  // Scheduled before Run, because DoModal does not return until the callback has pressed OK.
  HeadlessSchedule(10, [&] {
    CDialog* dlg = HeadlessFindDialog(CJoinWarDlg::kTemplate);
    ASSERT_NE(dlg, nullptr);
    char caption[64];
    dlg->GetWindowText(caption, sizeof caption);
    seen.emplace_back(caption);
    // Slot 3 is the attacker: ticked and disabled; slot 2 his own unit, his to tick; slot 0
    // another nation's, which he can only ask; slot 1 the other side's, without a box.
    EXPECT_EQ(dlg->IsDlgButtonChecked(CJoinWarDlg::kFirstCheck + 3), BST_CHECKED);
    EXPECT_FALSE(dlg->GetDlgItem(CJoinWarDlg::kFirstCheck + 3)->IsWindowEnabled());
    EXPECT_TRUE(Visible(dlg, CJoinWarDlg::kFirstCheck + 2));
    EXPECT_EQ(Text(dlg, CJoinWarDlg::kFirstCheck + 2), "참전");
    EXPECT_EQ(Text(dlg, CJoinWarDlg::kFirstCheck + 0), "참전요청");
    EXPECT_FALSE(Visible(dlg, CJoinWarDlg::kFirstCheck + 1));
    EXPECT_EQ(Text(dlg, CJoinWarDlg::kFirstBox + 2), "공격측 척준경");
    EXPECT_EQ(Text(dlg, CJoinWarDlg::kFirstBox + 1), "방어측 아골타");
    EXPECT_EQ(Text(dlg, 1845), "완안종필");
    EXPECT_EQ(Text(dlg, CJoinWarDlg::kFirstNation + 0), "제삼국");
    // Slot 2's rows: three troop slots with soldiers.
    EXPECT_EQ(Text(dlg, 1601 + 30 + 1), "②");
    // Controls are numbered 15 to a slot and 5 to a column: 1606 + 30 + 1 is the branch of row 1
    // in slot 2. The target's rows follow the four slots, from 1601 + 60 = 1661, and 1671 is its
    // first soldier count.
    EXPECT_EQ(Text(dlg, 1606 + 30 + 1), "궁병");
    EXPECT_EQ(Text(dlg, 1611 + 30 + 1), "200");
    EXPECT_EQ(Text(dlg, 1661 + 1), "②");
    EXPECT_EQ(Text(dlg, 1671), "800");
    // Ticked in the order own, ally, while the result lists ally before own: it does not follow
    // the clicks.
    HeadlessClickControl(dlg, CJoinWarDlg::kFirstCheck + 2);
    HeadlessClickControl(dlg, CJoinWarDlg::kFirstCheck + 0);
    HeadlessRunUntilIdle();
    const char* dir = std::getenv("TARVAS3_SCREENSHOT_DIR");
    if (dir && dir[0]) {
      EXPECT_TRUE(SaveScreenshot((std::string(dir) + "/join_war_292.bmp").c_str(), dlg->m_hWnd));
    }
    // Escape and the close box do nothing.
    dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    dlg->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_NE(HeadlessFindDialog(CJoinWarDlg::kTemplate), nullptr);
    HeadlessClickControl(dlg, IDOK);
  });
  EXPECT_EQ(Run(0, target, attacker, attackers, defenders, result), 2);
  EXPECT_EQ(seen, std::vector<std::string>{"공격측 지원부대선택"});
  EXPECT_EQ(std::vector<CUnit*>(result.begin(), result.end()), (std::vector<CUnit*>{ally, own}));
}

TEST_F(JoinWarDlgTest, AComputerNationsOwnUnitsAreChosenWithoutABox) {
  const CMapPoint at = P(100, 100);
  CArmyUnit* target = Army(1, m_enemyCity, at, {{0, 800}}, "완안종필");
  CArmyUnit* attacker = Army(0, m_city, Step(at, 3), {{0, 1000}}, "윤관");
  CArmyUnit* own = Army(2, m_enemyCity, Step(at, 2), {{0, 500}}, "아골타");
  CArmyUnit* ally = Army(3, m_thirdCity, Step(at, 0), {{7, 1000}}, "오연총");
  MakePlayer(m_third);  // the player's ally stands beside a computer target
  CUnitList attackers, defenders, result;
  defenders.AddTail(ally);
  defenders.AddTail(own);
  HeadlessSchedule(10, [&] {
    CDialog* dlg = HeadlessFindDialog(CJoinWarDlg::kTemplate);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(Visible(dlg, CJoinWarDlg::kFirstCheck + 2));  // chosen at once
    EXPECT_TRUE(Visible(dlg, CJoinWarDlg::kFirstCheck + 0));   // the player's own to tick
    EXPECT_EQ(Text(dlg, CJoinWarDlg::kFirstCheck + 0), "참전");
    EXPECT_FALSE(Visible(dlg, CJoinWarDlg::kFirstCheck + 3));  // the attacker's side
    // The player's box is left unticked, so the result holds the computer's own unit alone.
    HeadlessClickControl(dlg, IDOK);
  });
  EXPECT_EQ(Run(1, target, attacker, attackers, defenders, result), 1);
  EXPECT_EQ(std::vector<CUnit*>(result.begin(), result.end()), (std::vector<CUnit*>{own}));
  // Without the game's main frame nobody answers: nothing is chosen and nothing waits.
  result.RemoveAll();
  // The list was emptied first, since it still held own from the run above and the check for
  // emptiness needs a clean start.
  EXPECT_EQ(RunJoinWarDialog(1, target, attacker, attackers, defenders, result), 0);
  EXPECT_TRUE(result.IsEmpty());
}

}  // namespace
