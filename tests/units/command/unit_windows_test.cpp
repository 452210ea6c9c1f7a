// The unit windows on the headless platform: the unit controller opens them in a slot of the
// test as the frame does; the player clicks their buttons, pages, menus and the picture's
// markers. Screenshots go to $TARVAS3_SCREENSHOT_DIR when it is set:
//   TARVAS3_SCREENSHOT_DIR=/tmp/shots build/test/tests/test_units --gtest_filter='UnitWindows*'
#include <string>
#include <vector>

#include "app/boxes/boxes_fixture.h"
#include "dialogs/FacilityChoiceDlg.h"
#include "framework/visual/VOCtrl.h"
#include "framework/visual/VisualObject.h"
#include "platform/controls/Button.h"
#include "platform/controls/TabCtrl.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "units/army/ArmyUnit.h"
#include "units/command/UnitController.h"
#include "units/command/UnitDialogs.h"
#include "units/diplomacy/AmbassadorUnit.h"
#include "units/diplomacy/SpyUnit.h"
#include "world/map/MapCell.h"
#include "units/MoveUnit.h"
#include "units/transport/CaravanUnit.h"
#include "units/transport/TransportUnit.h"
#include "units/work/WorkUnit.h"
#include "world/map/WorldMap.h"

namespace {

// Runs real unit windows against the real controller and puts test functions in the services
// around them. Those functions keep the window in s_slot, record messages, questions, city choices
// and battle starts, and give canned answers. A test selects a unit, lets the messages run,
// presses controls and then reads the dialog, the unit and the records.
class UnitWindowsTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    // The tests recognise a message by its number: 1190, for example, arrives as the text M1190.
    LoadNumberedMessages({1024, 1186, 1188, 1190, 3058, 3059, 3060});
    ASSERT_TRUE(CVOCtrl::RegisterClass());
    MakePlayer(m_nation);
    g_World.ActingNationByte() = 0;
    g_World.PhaseField() = 3;
    // The records are static and outlive a test, so each one has to be cleared here.
    s_slot = nullptr;
    s_parent = &m_frame;
    s_messages.clear();
    s_portraits.clear();
    s_cityChoices.clear();
    s_chosenCity = nullptr;
    s_startCalls = 0;
    s_questions.clear();
    s_yes = true;
    // The services are global tables. They are reset first, so that whatever isn't replaced below
    // has its default and nothing is left from another test.
    ResetUnitControllerServices();
    ResetUnitDialogServices();
    ResetFacilityChoiceServices();
    ResetArmyBattleServices();
    g_UnitControllerServices.m_askYesNo = [](const char* text) {
      s_questions.emplace_back(text);
      return s_yes;
    };
    g_UnitControllerServices.m_askOkCancel = g_UnitControllerServices.m_askYesNo;
    // Commanding() is evaluated when the window opens, so the same unit can get a user window in
    // phase 3 and a plain panel in phase 4.
    g_UnitControllerServices.m_openUnitWindow = [] { ShowUnitWindowIn(s_slot, s_parent, Commanding()); };
    g_UnitControllerServices.m_closeUnitWindow = [] { CloseUnitWindowIn(s_slot); };
    g_UnitControllerServices.m_unitWindow = []() -> CUnitWindow* { return s_slot; };
    g_GameMessageServices.m_showGameMessage = [](const char* text, int kind, int) {
      s_messages.emplace_back(text);
      return GameMessageEscapeAnswer(kind);
    };
    g_GameMessageServices.m_portraitMessage = [](CGeneral*, CWife*, CDaughter*, const char* text, int, int) {
      s_portraits.emplace_back(text);
      return 1;
    };
    // Records the cities offered and returns s_chosenCity. Null, the value after set-up, plays a
    // list closed without a choice.
    g_GameMessageServices.m_chooseCity = [](CCityList& list, CCityList*, const char*, int, bool) {
      for (CCity* c : list) s_cityChoices.push_back(c);
      return s_chosenCity;
    };
    // Lists the attacker and then the target, so a war can go ahead without the rest of the battle
    // code.
    g_ArmyBattleServices.m_prepareUnitBattle = [](CArmyUnit* attacker, CUnit* target, CUnitList& list) {
      list.RemoveAll();
      list.AddTail(attacker);
      list.AddTail(target);
      return 1;
    };
    // Counts the start and keeps its cell, but runs no battle.
    g_ArmyBattleServices.m_startBattle = [](CUnitList*, CUnit*, const CMapPoint& cell) {
      ++s_startCalls;
      s_startCell = cell;
      return false;
    };
    m_leader = MakeGeneral(10, m_city);
    m_leader->SetName("을지문덕");
    m_foe = MakeGeneral(11, m_enemyCity);
    m_foe->SetName("적장");
    g_World.TroopBranch(0)->SetName("보병");
  }
  void TearDown() override {
    // The selection ends and the window closes while the test's services are still in place; the
    // resets come after, since closing goes through them.
    g_World.UnitController().EndSelection(false, false, 3, false);
    CloseUnitWindowIn(s_slot);
    HeadlessRunUntilIdle();
    ResetUnitControllerServices();
    ResetUnitDialogServices();
    ResetFacilityChoiceServices();
    ResetArmyBattleServices();
    BoxesTest::TearDown();
  }

  // The null check comes first, because the nation is read from the unit. A unit of another
  // nation, another phase or a computer's turn each make this false, and then the window gives no
  // commands.
  static bool Commanding() {
    CUnit* unit = CUnitDlg::Unit();
    CNation* acting = g_World.Nation(g_World.ActingNationByte());
    return unit != nullptr && g_World.Phase() == 3 && acting->IsPlayer() && unit->Nation() == acting;
  }
  static CUnitController& Controller() { return g_World.UnitController(); }
  // Null when no window is open, and also when the open one is a panel without commands.
  static CUserUnitDlg* User() { return dynamic_cast<CUserUnitDlg*>(s_slot); }

  // An army of the leader out on the map at the point with soldiers in its first slots.
  static CArmyUnit* FieldArmy(u16 i, CGeneral* leader, const CMapPoint& at, std::initializer_list<u16> soldiers) {
    CArmyUnit* army = g_World.ArmyUnit(i);
    // The unit slots are reused from test to test, so old troops are cleared before the new ones
    // go in.
    for (u32 k = 0; k < CArmyUnit::kSlotCount; ++k) army->TroopSlot(k).Clear();
    u32 k = 0;
    for (u16 s : soldiers) {
      CTroopSlot& slot = army->TroopSlot(k++);
      // A 0 leaves its slot empty but still counts it, so {100, 300, 0, 500} fills the first,
      // second and fourth slots.
      if (s == 0) continue;
      slot.BranchField().Assign(0);
      slot.SoldiersField().Assign(s);
      // k has already been advanced, so the first slot gets 40 + 20 × 1 = 60, the second 80 and
      // the fourth 120.
      slot.MoraleField().Assign(static_cast<u8>(40 + 20 * k));
    }
    army->FoodField() = 500;
    army->CUnit::Launch(at, leader);
    return army;
  }
  static CMapPoint Step(CMapPoint p, u32 direction) {
    StepMapPoint(p, direction);
    return p;
  }
  // Counts the picture's objects with this tag. Without a user window the count is 0.
  static int Markers(u32 tag) {
    int n = 0;
    if (CUserUnitDlg* dlg = User())
      for (const CPictureObject& p : dlg->PictureObjects()) n += p.tag == tag ? 1 : 0;
    return n;
  }
  // Returns the first object with this tag, or null. It points into the dialog's own list, so use
  // it before the markers change.
  static const CPictureObject* Marker(u32 tag) {
    if (CUserUnitDlg* dlg = User())
      for (const CPictureObject& p : dlg->PictureObjects())
        if (p.tag == tag) return &p;
    return nullptr;
  }
  // The page's button pressed as the player does.
  static void Press(int id) {
    ASSERT_NE(User(), nullptr);
    ASSERT_NE(User()->Page(), nullptr);
    ASSERT_TRUE(HeadlessClickControl(User()->Page(), static_cast<UINT>(id))) << id;
    // Lets posted messages run, so the effects of the press are complete when the helper returns.
    HeadlessRunUntilIdle();
  }
  static std::string Text(CWnd* wnd, int id) {
    char text[256] = {};
    wnd->GetDlgItemText(id, text, sizeof text);
    return text;
  }
  static bool PageEnabled(int id) {
    // A window, page or control that doesn't exist reads as disabled.
    CWnd* item = User() != nullptr && User()->Page() != nullptr ? User()->Page()->GetDlgItem(id) : nullptr;
    return item != nullptr && item->IsWindowEnabled();
  }
  // A click on a marked object of the picture, as the control reports it.
  static void ClickObject(const CPictureObject* p) {
    ASSERT_NE(p, nullptr);
    // Builds the notification by hand: the picture control's id and the event go into wParam and
    // the clicked object into lParam. The object is read before the message is sent, so the
    // handler is free to rebuild the list.
    User()->SendMessage(WM_COMMAND, MAKEWPARAM(1316, VOCN_LBUTTONDOWN), reinterpret_cast<LPARAM>(p->object));
    HeadlessRunUntilIdle();
  }

  CGeneral* m_leader = nullptr;
  CGeneral* m_foe = nullptr;
  // Static because the service functions capture nothing and have no fixture object to reach.
  static inline CUnitDlg* s_slot = nullptr;
  static inline CWnd* s_parent = nullptr;
  static inline std::vector<std::string> s_messages;
  static inline std::vector<std::string> s_portraits;
  static inline std::vector<std::string> s_questions;
  static inline std::vector<CCity*> s_cityChoices;
  static inline CCity* s_chosenCity = nullptr;
  static inline bool s_yes = true;
  static inline int s_startCalls = 0;
  static inline CMapPoint s_startCell;
};

TEST_F(UnitWindowsTest, AnArmyBesideAnEnemyOpensOnCommandAndAMarkerClickStartsTheWar) {
  const CMapPoint at(60, 50);
  CArmyUnit* army = FieldArmy(0, m_leader, at, {300});
  // Beside the army, so the attack is possible from where it stands. South-east is position 1
  // among the picture's markers.
  CArmyUnit* enemy = FieldArmy(1, m_foe, Step(at, kDirectionSouthEast), {200});
  ASSERT_EQ(g_World.Map().UnitAt(enemy->Position()), enemy);
  Controller().Select(army, true);
  HeadlessRunUntilIdle();
  ASSERT_NE(User(), nullptr);
  EXPECT_NE(dynamic_cast<CUserArmyDlg*>(s_slot), nullptr);
  EXPECT_TRUE(s_slot->IsWindowVisible());
  EXPECT_EQ(User()->GetCurrentPage(), 0);
  EXPECT_TRUE(PageEnabled(1159));
  // The button doesn't attack yet. It makes the command pending and marks the enemies in reach,
  // and the click on a marker carries it out.
  Press(1159);
  EXPECT_EQ(User()->m_nPendingCommand, 1159);
  ASSERT_EQ(Markers(CUserUnitDlg::kTagArmyMarker), 1);
  EXPECT_EQ(Marker(CUserUnitDlg::kTagArmyMarker)->record, enemy);
  EXPECT_EQ(Marker(CUserUnitDlg::kTagArmyMarker)->position, 1);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(SaveScreenshot(ScreenshotPath("unit_army_markers_191.bmp").c_str(), s_slot->m_hWnd));
  ClickObject(Marker(CUserUnitDlg::kTagArmyMarker));
  EXPECT_EQ(s_startCalls, 1);
  EXPECT_EQ(s_startCell, enemy->Position());
  // The army has used its turn even though the battle service here returns false.
  EXPECT_TRUE(army->HasActed());
}

TEST_F(UnitWindowsTest, TheOpeningTabFollowsTheStandingBit) {
  // A unit with a standing order opens on page 1, which shows that order; one without opens on
  // page 0.
  struct Case {
    bool standing;
    int page;
  } cases[] = {{false, 0}, {true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.standing);
    CMoveUnit* unit = g_World.MoveUnit(0);
    CTransportUnit* transport = g_World.TransportUnit(0);
    // Launched anew in each round, as the round before ended by disbanding it.
    transport->Launch(CMapPoint(60, 52), m_leader, 0, 0);
    transport->SetOrder(kUnitActionMove, kTargetKindCity, 0);
    if (c.standing)
      transport->SetStandingOrder();
    else
      transport->ClearStandingOrder();
    (void)unit;
    Controller().Select(transport, true);
    HeadlessRunUntilIdle();
    ASSERT_NE(User(), nullptr);
    EXPECT_EQ(User()->GetCurrentPage(), c.page);
    if (c.standing) {
      EXPECT_EQ(Text(User()->Page(), 1601), UnitActionName(kUnitActionMove));
      EXPECT_EQ(Text(User()->Page(), 1602), m_city->Name());
      EXPECT_EQ(Text(User()->Page(), 1152), "도시");
    }
    // True cancels without a question. The window has to be gone before the next round selects
    // again.
    Controller().Cancel(true);
    HeadlessRunUntilIdle();
    EXPECT_EQ(s_slot, nullptr);
    transport->Disband(false, true);
  }
}

TEST_F(UnitWindowsTest, OneButtonTwiceRemovesItsMarkersAnotherSwitchesAndUnchecksTheFirst) {
  const CMapPoint at(60, 50);
  CArmyUnit* army = FieldArmy(0, m_leader, at, {300});
  FieldArmy(1, m_foe, Step(at, kDirectionNorthWest), {200});
  Controller().Select(army, true);
  HeadlessRunUntilIdle();
  Press(1159);
  EXPECT_EQ(Markers(CUserUnitDlg::kTagArmyMarker), 1);
  // The same button again withdraws the command: no markers and nothing pending.
  Press(1159);
  EXPECT_EQ(Markers(CUserUnitDlg::kTagArmyMarker), 0);
  EXPECT_EQ(User()->m_nPendingCommand, 0);
  Controller().Cancel(true);
  HeadlessRunUntilIdle();

  // The spy's two buttons: the second switches the markers and unchecks the first.
  CSpyUnit* spy = g_World.SpyUnit(0);
  spy->CUnit::Launch(CMapPoint(70, 50), m_leader);
  Controller().Select(spy, true);
  HeadlessRunUntilIdle();
  ASSERT_NE(dynamic_cast<CUserSpyDlg*>(s_slot), nullptr);
  // The command is called directly and not by a click, so the button doesn't check itself. The
  // next line does that by hand, which gives the second command something to uncheck.
  User()->OnPageCommand(1162);
  User()->Page()->CheckDlgButton(1162, 1);
  EXPECT_EQ(User()->m_nPendingCommand, 1162);
  User()->OnPageCommand(1167);
  EXPECT_EQ(User()->m_nPendingCommand, 1167);
  EXPECT_EQ(User()->Page()->IsDlgButtonChecked(1162), 0u);
  // 결정 while a command is pending: message 1190 and nothing written.
  HeadlessClickControl(User(), IDOK);
  HeadlessRunUntilIdle();
  ASSERT_FALSE(s_messages.empty());
  EXPECT_EQ(s_messages.back(), "M1190");
  // The refused decision leaves the window open, so the player can finish or withdraw the command.
  EXPECT_NE(s_slot, nullptr);
}

TEST_F(UnitWindowsTest, DecideUnchangedShowsNoPortraitAndDecideAfterCancelClearsTheOrder) {
  CTransportUnit* transport = g_World.TransportUnit(0);
  transport->Launch(CMapPoint(60, 52), m_leader, 0, 0);
  transport->SetOrder(kUnitActionMove, kTargetKindCity, 0);
  transport->SetStandingOrder();
  Controller().Select(transport, true);
  HeadlessRunUntilIdle();
  ASSERT_NE(User(), nullptr);
  // Confirms without touching anything: the order stays, the window closes and the leader has
  // nothing to say.
  HeadlessClickControl(User(), IDOK);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(s_portraits.empty());
  EXPECT_EQ(s_slot, nullptr);
  EXPECT_TRUE(transport->HasStandingOrder());
  EXPECT_EQ(transport->Action(), kUnitActionMove);

  Controller().Select(transport, true);
  HeadlessRunUntilIdle();
  ASSERT_NE(User(), nullptr);
  // Cancelling clears the order in the dialog, and the decision then carries that to the unit: no
  // standing order, no action and no target.
  Press(1129);  // 취소
  HeadlessClickControl(User(), IDOK);
  HeadlessRunUntilIdle();
  EXPECT_FALSE(transport->HasStandingOrder());
  EXPECT_EQ(transport->Action(), kUnitActionNone);
  EXPECT_EQ(transport->TargetKind(), kTargetKindNone);
  EXPECT_EQ(transport->TargetId(), kTargetIdNone);
  EXPECT_TRUE(s_portraits.empty());
}

TEST_F(UnitWindowsTest, MoveToACityListsOwnCitiesAndACancelledListKeepsThePendingAction) {
  CCity* second = MakeCity(2, m_nation, CMapPoint(40, 40));
  second->SetName("서경");
  CTransportUnit* transport = g_World.TransportUnit(0);
  transport->Launch(CMapPoint(60, 52), m_leader, 0, 0);
  Controller().Select(transport, true);
  HeadlessRunUntilIdle();
  User()->SetCurrentPage(1);
  // 행동 → 이동 → 도시 → the list closed without a choice.
  WhenShown(IDD_TRANSPORT_ACTIONS, [](CDialog* menu) {
    // The inner handler is set before the click on 1173, because that click opens the question and
    // waits for it. Set afterwards, it would come too late.
    WhenShown(IDD_TARGET_KIND, [](CDialog* ask) { HeadlessClickControl(ask, 1701); });
    HeadlessClickControl(menu, 1173);
  });
  Press(1130);
  // The player's two cities; the enemy's isn't offered.
  EXPECT_EQ(s_cityChoices.size(), 2u);
  for (CCity* c : s_cityChoices) EXPECT_EQ(c->OwnerNation(), m_nation);
  // A closed list drops the target but not the action, so the target button can ask again without
  // a new choice of action.
  EXPECT_EQ(User()->m_nPendingAction, kUnitActionMove);
  // 목표 asks again; 중지 in the question drops the pending action.
  WhenShown(IDD_TARGET_KIND, [](CDialog* ask) { HeadlessClickControl(ask, IDCANCEL); });
  Press(1152);
  EXPECT_EQ(User()->m_nPendingAction, kUnitActionNone);
  // Chosen this time: the city is the target.
  s_chosenCity = second;
  WhenShown(IDD_TRANSPORT_ACTIONS, [](CDialog* menu) {
    WhenShown(IDD_TARGET_KIND, [](CDialog* ask) { HeadlessClickControl(ask, 1701); });
    HeadlessClickControl(menu, 1173);
  });
  Press(1130);
  // The chosen order is in the dialog's fields at this point. The decision further down puts it on
  // the unit.
  EXPECT_EQ(User()->m_nOrderAction, kUnitActionMove);
  EXPECT_EQ(User()->m_nTargetKind, kTargetKindCity);
  EXPECT_EQ(User()->m_nTargetId, 2);
  HeadlessClickControl(User(), IDOK);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(transport->HasStandingOrder());
  EXPECT_EQ(transport->TargetCity(), second);
  ASSERT_EQ(s_portraits.size(), 1u);
  EXPECT_EQ(s_portraits[0], "M1188");
}

TEST_F(UnitWindowsTest, EntrustMoveToACellPickedOnTheMapWritesTheOrder) {
  CMoveUnit* unit = g_World.MoveUnit(0);
  unit->Launch(CMapPoint(60, 52), m_leader);
  Controller().Select(unit, true);
  HeadlessRunUntilIdle();
  ASSERT_NE(dynamic_cast<CUserMoveDlg*>(s_slot), nullptr);
  WhenShown(IDD_MOVE_ACTIONS, [](CDialog* menu) {
    WhenShown(IDD_TARGET_KIND, [](CDialog* ask) { HeadlessClickControl(ask, 1702); });
    HeadlessClickControl(menu, 1173);
  });
  // The button sits on the dialog itself in this window, not on a page, so Press wouldn't find it.
  HeadlessClickControl(User(), 1130);
  HeadlessRunUntilIdle();
  // Choosing a cell as the target starts picking on the map. The window hides meanwhile but stays
  // in its slot, to take the click and show again.
  EXPECT_TRUE(g_World.Map().IsDisplayBit2Set());
  EXPECT_FALSE(s_slot->IsWindowVisible());
  // The map click on a cell, as the view gives it to the controller.
  const CMapPoint target(66, 52);
  CUnitList none;
  EXPECT_TRUE(Controller().OnLeftClick(nullptr, none, target));
  HeadlessRunUntilIdle();
  EXPECT_FALSE(g_World.Map().IsDisplayBit2Set());
  ASSERT_NE(User(), nullptr);
  EXPECT_TRUE(s_slot->IsWindowVisible());
  EXPECT_EQ(Text(s_slot, 1601), UnitActionName(kUnitActionMove));
  HeadlessClickControl(User(), IDOK);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(unit->HasStandingOrder());
  EXPECT_EQ(unit->Action(), kUnitActionMove);
  EXPECT_EQ(unit->TargetKind(), kTargetKindCell);
  // A cell target is stored as one packed number in the target id.
  EXPECT_EQ(unit->TargetId(), PackedTargetPoint(target));
  EXPECT_EQ(Controller().SelectedUnit(), nullptr);
  // The order phase walks it toward the cell.
  const CMapPoint before = unit->Position();
  // Runs the order once, to show that the packed target can be read back: the unit must end nearer
  // to the cell.
  unit->ExecuteOrder();
  EXPECT_LT(unit->Position().DistanceTo(target), before.DistanceTo(target));
}

TEST_F(UnitWindowsTest, LeaveAndDisbandOnlyInsideTheCityAndNotActed) {
  CArmyUnit* army = MakeArmy(0, m_leader, 100);
  army->PositionField() = m_city->Position();
  // The order of the cases matters: the last one takes the army out of the city and nothing brings
  // it back.
  struct Case {
    bool inside, acted, enabled;
  } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inside << c.acted);
    if (!c.inside) {
      // The general leaves the city's list first, then the army leaves its home, and then it moves
      // out to the open cell.
      m_city->RemoveGeneral(m_leader);
      army->LeaveHomeCity();
      army->MoveTo(CMapPoint(60, 50));
    }
    // The bit carries over from the case before, so it is written in both directions.
    if (c.acted)
      army->SetActedBit();
    else
      army->ClearActedBit();
    ASSERT_EQ(army->IsInHomeCity(), c.inside);
    Controller().Select(army, true);
    HeadlessRunUntilIdle();
    ASSERT_NE(User(), nullptr);
    EXPECT_EQ(User()->GetDlgItem(1132)->IsWindowEnabled() != FALSE, c.enabled);
    EXPECT_EQ(User()->GetDlgItem(1133)->IsWindowEnabled() != FALSE, c.enabled);
    if (c.inside) {
      ASSERT_FALSE(User()->PictureObjects().empty());
      bool cityAtCentre = false;
      // Position 4 is the middle of the picture, the unit's own cell. For a unit inside a city,
      // that object has to be the city.
      for (const CPictureObject& p : User()->PictureObjects())
        cityAtCentre = cityAtCentre || (p.position == 4 && p.record == m_city);
      EXPECT_TRUE(cityAtCentre);
    }
    Controller().Cancel(true);
    HeadlessRunUntilIdle();
  }
}

TEST_F(UnitWindowsTest, DisbandInsideTheCityEndsTheSelection) {
  CArmyUnit* army = MakeArmy(0, m_leader, 100);
  army->PositionField() = m_city->Position();
  Controller().Select(army, true);
  HeadlessRunUntilIdle();
  ASSERT_NE(User(), nullptr);
  HeadlessClickControl(User(), 1133);
  HeadlessRunUntilIdle();
  EXPECT_FALSE(army->IsUsed());
  // The button ends the whole command: the selection and the window go with the unit, without a
  // cancel from the test.
  EXPECT_EQ(Controller().SelectedUnit(), nullptr);
  EXPECT_EQ(s_slot, nullptr);
}

TEST_F(UnitWindowsTest, APanelOfALeaderlessUnitAndTheArmysMoraleUpToTheFirstEmptySlot) {
  // Outside phase 3 the windows come up as panels, even for a unit of the player's own.
  g_World.PhaseField() = 4;
  CArmyUnit* army = FieldArmy(0, m_foe, CMapPoint(60, 50), {100, 300, 0, 500});
  Controller().Select(army, true);
  HeadlessRunUntilIdle();
  ASSERT_NE(dynamic_cast<CCompArmyDlg*>(s_slot), nullptr);
  EXPECT_EQ(Text(s_slot, 1603), g_World.TroopBranch(0)->Name());
  EXPECT_EQ(Text(s_slot, 1609), "300");
  EXPECT_EQ(Text(s_slot, 1605), "");
  EXPECT_EQ(Text(s_slot, 1610), "");
  // A slot behind the empty one is still shown, but it doesn't count for the morale. With it the
  // average would be (6000 + 24000 + 500 × 120) / 900 = 100 and not 75.
  EXPECT_EQ(Text(s_slot, 1611), "500");
  // Slots 1 and 2 only: (60 × 100 + 80 × 300) / 400.
  EXPECT_EQ(Text(s_slot, 1149), "75");
  EXPECT_EQ(Text(s_slot, 1357), "―――");
  EXPECT_EQ(Text(s_slot, 1217), "적장");
  HeadlessRunUntilIdle();
  EXPECT_TRUE(SaveScreenshot(ScreenshotPath("unit_panel_205.bmp").c_str(), s_slot->m_hWnd));
  HeadlessClickControl(s_slot, IDOK);
  HeadlessRunUntilIdle();
  EXPECT_EQ(s_slot, nullptr);

  CTransportUnit* transport = g_World.TransportUnit(0);
  transport->Launch(CMapPoint(62, 50), m_leader, 0, 0);
  // Set after the launch, which needs a leader. The panel must then show its text for no general
  // and disable the button 1106.
  transport->GeneralField() = kUnitLeaderNone;
  transport->GoldField() = 77;
  Controller().Select(transport, true);
  HeadlessRunUntilIdle();
  ASSERT_NE(dynamic_cast<CCompTransportDlg*>(s_slot), nullptr);
  EXPECT_EQ(Text(s_slot, 1217), "장군이 없습니다");
  EXPECT_FALSE(s_slot->GetDlgItem(1106)->IsWindowEnabled());
  EXPECT_EQ(Text(s_slot, 1265), "77");
}

TEST_F(UnitWindowsTest, AMenuClosedByItsBoxAnswersNoActionAndNoTargetChoiceFollows) {
  CArmyUnit* army = FieldArmy(0, m_leader, CMapPoint(60, 50), {300});
  Controller().Select(army, true);
  HeadlessRunUntilIdle();
  User()->SetCurrentPage(1);
  // Closes the menu by its box and not by a button. That has to count as no action, so neither a
  // target question nor map picking may follow.
  WhenShown(IDD_ARMY_ACTIONS, [](CDialog* menu) { menu->SendMessage(WM_CLOSE); });
  Press(1130);
  EXPECT_EQ(User()->m_nPendingAction, kUnitActionNone);
  EXPECT_FALSE(g_World.Map().IsDisplayBit2Set());
  EXPECT_TRUE(s_messages.empty());
}

TEST_F(UnitWindowsTest, ACancelledFacilityChoiceKeepsTheWorkMenuOpen) {
  static int s_choices = 0;
  s_choices = 0;
  // The first call returns 14, which counts as cancelled, and the second returns facility 2.
  // Setting checked makes the order carry the flag 0x800.
  g_FacilityChoiceServices.m_choose = [](CGeneral*, int mode, bool& checked) {
    EXPECT_EQ(mode, 1);
    checked = true;
    return ++s_choices == 1 ? 14 : 2;
  };
  CWorkUnit* work = g_World.WorkUnit(0);
  work->CUnit::Launch(CMapPoint(60, 50), m_leader);
  Controller().Select(work, true);
  HeadlessRunUntilIdle();
  ASSERT_NE(dynamic_cast<CUserWorkDlg*>(s_slot), nullptr);
  User()->SetCurrentPage(1);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(SaveScreenshot(ScreenshotPath("unit_work_entrust_199.bmp").c_str(), s_slot->m_hWnd));
  static bool s_openAfterCancel = false;
  WhenShown(IDD_WORK_ACTIONS, [](CDialog* menu) {
    // The same button twice. After the first press the menu must still be open, and this is noted
    // here because the menu is gone once Press returns.
    HeadlessClickControl(menu, 1135);
    HeadlessRunUntilIdle();
    s_openAfterCancel = menu->IsWindowVisible() != FALSE;
    HeadlessClickControl(menu, 1135);
  });
  Press(1130);
  EXPECT_TRUE(s_openAfterCancel);
  EXPECT_EQ(s_choices, 2);
  EXPECT_EQ(User()->m_nPendingAction, 5);  // facility 2 is action 5, picked on the map next
  EXPECT_EQ(dynamic_cast<CUserWorkDlg*>(s_slot)->m_nPendingFacilityFlag, 0x800u);
  EXPECT_TRUE(g_World.Map().IsDisplayBit2Set());
}

TEST_F(UnitWindowsTest, ContinueOffWithoutATargetClearsTheOrderAndAnUnchangedOrderKeepsItsWorkLeft) {
  CWorkUnit* work = g_World.WorkUnit(0);
  work->CUnit::Launch(CMapPoint(60, 50), m_leader);
  work->SetOrder(5, kTargetKindCell, PackedTargetPoint(CMapPoint(61, 50)));
  work->SetStandingOrder();
  // Work already under way. Confirming the same order again must not start it over, so 40 has to
  // survive the first decision.
  work->SetWorkLeft(40);
  Controller().Select(work, true);
  HeadlessRunUntilIdle();
  auto* dlg = dynamic_cast<CUserWorkDlg*>(s_slot);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetCurrentPage(), 1);
  HeadlessClickControl(dlg, IDOK);
  HeadlessRunUntilIdle();
  EXPECT_EQ(work->WorkLeft(), 40);
  EXPECT_TRUE(work->HasStandingOrder());

  // The second part needs a unit that can still be commanded, whatever the first decision did to
  // the bit.
  work->ClearActedBit();
  Controller().Select(work, true);
  HeadlessRunUntilIdle();
  // The first window has closed, so the old pointer is no longer valid and has to be fetched
  // again.
  dlg = dynamic_cast<CUserWorkDlg*>(s_slot);
  ASSERT_NE(dlg, nullptr);
  // Removes the order and its target, and the next line turns continue on by hand. The press on
  // 225 then switches it off with no target set, the case under test.
  dlg->CancelOrder();
  dlg->m_bContinue = true;
  Press(225);  // 계속 off, and no target: the order goes
  EXPECT_FALSE(dlg->m_bContinue);
  EXPECT_EQ(dlg->m_nOrderAction, kUnitActionNone);
  HeadlessClickControl(dlg, IDOK);
  HeadlessRunUntilIdle();
  EXPECT_FALSE(work->HasStandingOrder());
  // With the order gone, the work left goes too, from 40 to 0.
  EXPECT_EQ(work->WorkLeft(), 0);
}

TEST_F(UnitWindowsTest, AUnitDisbandedWhileItsWindowShowsTakesTheWindowWithIt) {
  CArmyUnit* army = FieldArmy(0, m_leader, CMapPoint(60, 50), {300});
  Controller().Select(army, true);
  HeadlessRunUntilIdle();
  ASSERT_NE(s_slot, nullptr);
  // Disbands the unit directly, without the controller, so the window still shows a unit that is
  // no longer in use.
  army->Disband(false, true);  // a war or an event ends it
  ASSERT_FALSE(army->IsUsed());
  // The refresh has to notice this, close the window and end the selection, and not draw the dead
  // unit.
  g_UnitControllerServices.m_unitWindow()->Refresh(true);  // as the war's aftermath does
  HeadlessRunUntilIdle();
  EXPECT_EQ(s_slot, nullptr);
  EXPECT_EQ(Controller().SelectedUnit(), nullptr);
}

// The saved copy of an army belongs to the selection that saved it: cancelling an army selected
// in a battle phase (nothing saved) writes nothing back.
TEST_F(UnitWindowsTest, ASavedArmyIsRestoredOnlyByTheSelectionThatSavedIt) {
  CArmyUnit* army = FieldArmy(0, m_leader, CMapPoint(60, 50), {300});
  Controller().Select(army, true);  // phase 3: saved
  HeadlessRunUntilIdle();
  Controller().Cancel(true);
  HeadlessRunUntilIdle();
  // In this phase the selection saves nothing, while the copy from phase 3, with 300 soldiers, may
  // still be about.
  g_World.PhaseField() = 6;
  army->TroopSlot(0).SoldiersField().Assign(120);  // the battle's losses
  Controller().Select(army, true);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(Controller().Cancel(true));
  // The losses stand. Writing the older copy back would raise 120 to 300 again.
  EXPECT_EQ(army->SlotSoldiers(0), 120);
  EXPECT_EQ(army->Position(), CMapPoint(60, 50));
}

TEST_F(UnitWindowsTest, TheEnvoysMarkersIncludeKingsOnItsOwnCellWhileItsButtonsStayDisabled) {
  CGeneral* king = g_World.Nation(1)->King();
  ASSERT_NE(king, nullptr);
  CAmbassadorUnit* envoy = g_World.EnvoyUnit(0);
  envoy->CUnit::Launch(m_enemyCity->Position(), m_leader);  // on the king's own cell
  Controller().Select(envoy, true);
  HeadlessRunUntilIdle();
  ASSERT_NE(dynamic_cast<CUserAmbassadorDlg*>(s_slot), nullptr);
  for (int id : {1154, 1153, 1155, 1156, 1157, 1158}) EXPECT_FALSE(PageEnabled(id)) << id;
  // Called directly, because the button is disabled and a click on it would do nothing. The
  // markers are built all the same.
  User()->OnPageCommand(1156);  // 협박
  ASSERT_EQ(Markers(CUserUnitDlg::kTagEnvoyMarker), 1);
  EXPECT_EQ(Marker(CUserUnitDlg::kTagEnvoyMarker)->record, king);
  // Position 4 is the envoy's own cell, so the search for kings covers that cell as well as its
  // neighbours.
  EXPECT_EQ(Marker(CUserUnitDlg::kTagEnvoyMarker)->position, 4);
  Controller().Cancel(true);
  HeadlessRunUntilIdle();

  // Next to the king's city the threat may be made from the page; the menu offers it from afar.
  CMapPoint beside = m_enemyCity->Position();
  StepMapPoint(beside, kDirectionNorthWest);
  // One step from the king's city, where the page offers the threat as an immediate command.
  envoy->MoveTo(beside);
  Controller().Select(envoy, true);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(PageEnabled(1156));
  Controller().Cancel(true);
  HeadlessRunUntilIdle();
  envoy->MoveTo(CMapPoint(20, 20));
  Controller().Select(envoy, true);
  HeadlessRunUntilIdle();
  User()->SetCurrentPage(1);
  static bool s_threatOffered = false;
  WhenShown(IDD_AMBASSADOR_ACTIONS, [](CDialog* menu) {
    // Read inside the handler, while the menu exists. Far from any king the page can't threaten,
    // but the menu can order it for later.
    s_threatOffered = menu->GetDlgItem(1156)->IsWindowEnabled() != FALSE;
    menu->SendMessage(WM_CLOSE);
  });
  Press(1130);
  EXPECT_TRUE(s_threatOffered);
  EXPECT_EQ(User()->m_nPendingAction, kUnitActionNone);
}

TEST_F(UnitWindowsTest, AWorkUnitOnAWallOffersToDemolishIt) {
  const CMapPoint at(60, 50);
  // Set before the selection, so the wall is there when the window opens and names its buttons.
  g_World.Map().Cell(at).FacilityKindAssign(kFacilityWall);
  CWorkUnit* work = g_World.WorkUnit(0);
  work->CUnit::Launch(at, m_leader);
  Controller().Select(work, true);
  HeadlessRunUntilIdle();
  ASSERT_NE(dynamic_cast<CUserWorkDlg*>(s_slot), nullptr);
  ASSERT_NE(User()->Page(), nullptr);
  EXPECT_EQ(Text(User()->Page(), 1136), "방벽철거");
  EXPECT_TRUE(PageEnabled(1136));
  // The map belongs to the global world, so the cell is put back.
  g_World.Map().Cell(at).FacilityKindAssign(0);
}

}  // namespace

TEST_F(UnitWindowsTest, ACaravanBesideTwoCitiesTradesWithTheSecondWhereTheFirstMayNot) {
  LoadNumberedMessages({1150});
  const CMapPoint at(70, 60);
  CCity* first = MakeCity(2, m_nation, Step(at, kDirectionNorthEast));  // no road from home
  CCity* second = MakeCity(3, m_nation, Step(at, kDirectionSouthEast));
  // The road link is what separates the two cities: second gets one from the caravan's home and
  // first gets none. The assertions below confirm it before the window is tried.
  m_city->SetRoadLink(second);
  CCaravanUnit* caravan = g_World.CaravanUnit(0);
  caravan->Launch(at, m_leader, g_World.IndexOf(m_city), 0, 0, 10);
  ASSERT_FALSE(caravan->CanTradeWith(first));
  ASSERT_TRUE(caravan->CanTradeWith(second));
  Controller().Select(caravan, true);
  HeadlessRunUntilIdle();
  ASSERT_NE(dynamic_cast<CUserCaravanDlg*>(s_slot), nullptr);
  EXPECT_TRUE(PageEnabled(1079));
  Press(1079);  // 교역
  // One marker for two neighbouring cities. The search must go on past the first, which may not
  // trade, to reach the second at position 1.
  ASSERT_EQ(Markers(CUserUnitDlg::kTagCaravanMarker), 1);
  EXPECT_EQ(Marker(CUserUnitDlg::kTagCaravanMarker)->record, second);
  EXPECT_EQ(Marker(CUserUnitDlg::kTagCaravanMarker)->position, 1);
  ClickObject(Marker(CUserUnitDlg::kTagCaravanMarker));
  // The trade empties the caravan, uses its turn and brings up one portrait message.
  EXPECT_EQ(caravan->Amount(), 0);
  EXPECT_TRUE(caravan->HasActed());
  EXPECT_EQ(s_portraits.size(), 1u);
}
