// The unit windows through the map pane and the frame's own slot, on the generated data after a
// game started: a click on the player's army beside an enemy opens its dialog on 명령, 공격
// marks the enemy in the picture and a click on the marker starts the war (the battle's
// services answered here); a move unit is entrusted a move to a cell clicked on the map.
// Screenshots go to $TARVAS3_SCREENSHOT_DIR when it is set.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/game_start_fixture.h"
#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "framework/visual/VOCtrl.h"
#include "framework/visual/VisualObject.h"
#include "platform/files/Files.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "tools/datagen/world/MapWriter.h"
#include "tools/datagen/MediaWriter.h"
#include "tools/datagen/MessageWriter.h"
#include "tools/datagen/world/NameFileWriter.h"
#include "tools/datagen/pictures/PictureWriter.h"
#include "tools/datagen/world/ScenarioWriter.h"
#include "turn/title/GameSelectDlg.h"
#include "turn/title/ScenarioSelectDlg.h"
#include "units/army/ArmyUnit.h"
#include "units/command/UnitController.h"
#include "units/command/UnitDialogs.h"
#include "units/MoveUnit.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/CellRules.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

// Drives the whole app without a screen: SetUp starts a game on generated data and swaps the
// battle and message services for lambdas, and the tests then put units on the map and click cells
// and dialog controls. Clicks go in as screen points worked out from map cells; results are read
// back from the frame's unit window slot and from the shared world. The war starter only writes to
// the two variables here, so a test can tell that a war was asked for without a battle running.
// Because the world is global, each test disbands its units and gives up its player nation at its
// end.
int g_startCalls = 0;
// Only the counter is zeroed in SetUp, so this cell means something only once the counter has gone
// up.
CMapPoint g_startCell;

class UnitWindowMapTest : public AppTest {
 protected:
  UnitWindowMapTest() {
    // Set in the constructor because the test framework runs it before SetUp, so AppTest::SetUp
    // already sees the size.
    m_width = 1024;
    m_height = 768;
  }
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_FALSE(game_start::GeneratedData().empty());
    // Both variables are set before the app object exists, so start-up already finds the generated
    // data and the test's own folder.
    setenv("TARVAS3_DATA", game_start::GeneratedData().c_str(), 1);
    setenv("XDG_DATA_HOME", m_root.c_str(), 1);
    m_app = std::make_unique<CTarvas3App>();
    m_app->SetInstanceFolder(m_root);
    CTarvas3App::WriteSettingInt("TB3", 0);
    // Scheduled ahead of InitInstance, so the click can arrive while start-up is still running.
    game_start::ScheduleMovieClick();
    ASSERT_TRUE(m_app->InitInstance());
    game_start::StartGame();
    m_frame = CTarvas3Frame::Main();
    ASSERT_NE(m_frame, nullptr);
    m_pane = m_frame->GetSplitter().GetPaneSafe(0, 0);
    ASSERT_NE(m_pane, nullptr);
    g_startCalls = 0;
    ResetArmyBattleServices();
    // Stands in for the gathering of the fighters: the list is rebuilt as attacker, then target,
    // and 1 is returned.
    g_ArmyBattleServices.m_prepareUnitBattle = [](CArmyUnit* attacker, CUnit* target, CUnitList& list) {
      list.RemoveAll();
      list.AddTail(attacker);
      list.AddTail(target);
      return 1;
    };
    g_ArmyBattleServices.m_startBattle = [](CUnitList*, CUnit*, const CMapPoint& cell) {
      ++g_startCalls;
      g_startCell = cell;
      return false;
    };
    // Both message services answer at once, so no message box waits for a player who is not there.
    g_GameMessageServices.m_showGameMessage = [](const char*, int kind, int) { return GameMessageEscapeAnswer(kind); };
    g_GameMessageServices.m_portraitMessage = [](CGeneral*, CWife*, CDaughter*, const char*, int, int) { return 1; };
  }
  void TearDown() override {
    // The selection is ended and pending work run while the frame still lives; only then are the
    // services put back, the main window destroyed and the app released. The window test allows
    // for a SetUp that stopped before there was one.
    g_World.UnitController().EndSelection(false, false, 3, false);
    HeadlessRunUntilIdle();
    ResetArmyBattleServices();
    ResetGameMessageServices();
    g_World.SetPhase(-1);
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->m_hWnd != nullptr) main->DestroyWindow();
    HeadlessRunUntilIdle();
    m_app->OnExit();
    m_app.reset();
    unsetenv("TARVAS3_DATA");
    AppTest::TearDown();
  }

  POINT ScreenOfCell(const CMapPoint& cell) const {
    s32 px = 0, py = 0;
    cell.ToPixel(px, py);
    // ToPixel gives map pixels. The point is moved 32 right and 16 down, then made relative to the
    // pane by taking off the view's corner: with px 640 and a view starting at 500, x is 640 + 32
    // - 500 = 172. The cell has to be in view, so tests call CentreOn first.
    POINT p{px + 32 - m_pane->GetViewRect().left, py + 16 - m_pane->GetViewRect().top};
    m_pane->ClientToScreen(&p);
    return p;
  }
  void ClickCell(const CMapPoint& cell) {
    // Moving the clock on keeps this click from pairing with an earlier one as a double click.
    HeadlessAdvanceClock(1000);
    const POINT p = ScreenOfCell(cell);
    HeadlessClick(p.x, p.y);
    HeadlessRunUntilIdle();
  }
  // The player's nation: the first city's owner, acting in its command phase.
  CCity* PlayersCity() {
    for (u32 i = 0; i < kCityCount; ++i) {
      CCity* city = g_World.City(i);
      if (city->IsPlaced() && !city->IsUnowned()) {
        // The world is changed only once a city is found; the caller must later call
        // RemovePlayerNation for its owner.
        g_World.AddPlayerNation(city->OwnerNation());
        g_World.ActingNationByte() = static_cast<u8>(g_World.IndexOf(city->OwnerNation()));
        g_World.PhaseField() = 3;
        return city;
      }
    }
    return nullptr;
  }
  static CGeneral* GeneralOf(CNation* nation, bool same, CGeneral* besides = nullptr) {
    for (u32 i = 0; i < kPersonCount; ++i) {
      CGeneral* p = g_World.General(i);
      if (p == besides || p->City() == nullptr || p->Nation() == nullptr || p->IsKing()) continue;
      // With same true this takes a general of the nation, with same false one of any other
      // nation. Kings and generals without a city or nation were passed over above.
      if ((p->Nation() == nation) == same) return p;
    }
    return nullptr;
  }
  // A land cell near the city, free of cities and units, whose south-east neighbour is too.
  static CMapPoint FreePair(const CCity* city) {
    const CWorldMap& map = g_World.Map();
    // Tries rows 4 to 18 below the city in steps of two and 13 columns in each, so at most 104
    // cells.
    for (s16 dy = 4; dy < 20; dy += 2)
      for (s16 dx = -6; dx <= 6; ++dx) {
        CMapPoint a(static_cast<s16>(city->Position().x + dx), static_cast<s16>(city->Position().y + dy));
        CMapPoint b = a;
        StepMapPoint(b, kDirectionSouthEast);
        auto free = [&map](const CMapPoint& p) {
          // IsValid comes first, so the map is never asked about a cell outside it.
          return p.IsValid() && map.UnitAt(p) == nullptr && map.CitySiteAt(p) == nullptr && !map.Cell(p).IsWater();
        };
        if (free(a) && free(b)) return a;
      }
    // Nothing free was found; the tests check IsValid on the result before they use it.
    return CMapPoint();
  }
  // Read from the frame at each call, since the slot changes as windows open and close; null means
  // no unit window.
  CUnitDlg* Window() const { return m_frame->Slots().unitWindow; }

  std::unique_ptr<CTarvas3App> m_app;
  // The frame and pane are borrowed from the app and must not be used after TearDown destroys the
  // main window.
  CTarvas3Frame* m_frame = nullptr;
  CTarvas3View* m_pane = nullptr;
};

TEST_F(UnitWindowMapTest, AClickOnTheArmyOpensItsCommandPageAndAMarkerClickStartsTheWar) {
  CCity* city = PlayersCity();
  ASSERT_NE(city, nullptr);
  CNation* nation = city->OwnerNation();
  CGeneral* own = GeneralOf(nation, true);
  CGeneral* foe = GeneralOf(nation, false);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(foe, nullptr);
  const CMapPoint at = FreePair(city);
  ASSERT_TRUE(at.IsValid());
  CMapPoint there = at;
  StepMapPoint(there, kDirectionSouthEast);
  auto field = [](CArmyUnit* army, CGeneral* leader, const CMapPoint& p) {
    // Every slot is emptied first, so slot 0 with its 400 soldiers is the whole army, whatever the
    // unit held before.
    for (u32 k = 0; k < CArmyUnit::kSlotCount; ++k) army->TroopSlot(k).Clear();
    army->TroopSlot(0).BranchField().Assign(0);
    army->TroopSlot(0).SoldiersField().Assign(400);
    army->TroopSlot(0).MoraleField().Assign(70);
    army->FoodField() = 300;
    army->CUnit::Launch(p, leader);
  };
  CArmyUnit* army = g_World.ArmyUnit(390);
  CArmyUnit* enemy = g_World.ArmyUnit(391);
  field(army, own, at);
  field(enemy, foe, there);
  army->ClearActedBit();
  m_pane->CentreOn(at, true);
  // The units were launched directly in the world, so the pane is told of each by hand, with the
  // unit's address as the message parameter.
  m_pane->OnUpdateHint(1, kUnitKindArmy, reinterpret_cast<LPARAM>(army), 0);
  m_pane->OnUpdateHint(1, kUnitKindArmy, reinterpret_cast<LPARAM>(enemy), 0);
  HeadlessRunUntilIdle();
  // The first click shows where it can go; the second on the army opens its window.
  ClickCell(at);
  EXPECT_EQ(g_World.UnitController().SelectedUnit(), army);
  EXPECT_TRUE(g_World.Map().IsDisplayBit0Set());
  HeadlessAdvanceClock(1000);  // not a double click
  ClickCell(at);
  EXPECT_FALSE(g_World.Map().IsDisplayBit0Set());
  ASSERT_NE(Window(), nullptr);
  // The slot holds the base type; the cast proves that the player's own army dialog opened and not
  // some other unit window.
  auto* dlg = dynamic_cast<CUserArmyDlg*>(Window());
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->GetCurrentPage(), 0);
  ASSERT_NE(dlg->Page(), nullptr);
  ASSERT_TRUE(HeadlessClickControl(dlg->Page(), 1159));
  HeadlessRunUntilIdle();
  const CPictureObject* marker = nullptr;
  // The picture may hold other objects, so the marker is found by its tag; its record must then be
  // the enemy.
  for (const CPictureObject& p : dlg->PictureObjects())
    if (p.tag == CUserUnitDlg::kTagArmyMarker) marker = &p;
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->record, enemy);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(SaveScreenshot(ScreenshotPath("unit_window_over_map.bmp").c_str(), nullptr));
  EXPECT_TRUE(SaveScreenshot(ScreenshotPath("unit_army_dialog_markers.bmp").c_str(), dlg->m_hWnd));
  // A click on the marker in the picture control.
  CRect picture;
  dlg->GetDlgItem(1316)->GetWindowRect(&picture);
  RECT object{};
  marker->object->GetRect(&object);
  // The marker's rectangle is relative to the picture control, so its centre is added to the
  // control's screen corner: edges 100 and 140 give 120 from the left.
  HeadlessClick(picture.left + (object.left + object.right) / 2, picture.top + (object.top + object.bottom) / 2);
  HeadlessRunUntilIdle();
  EXPECT_EQ(g_startCalls, 1);
  EXPECT_EQ(g_startCell, enemy->Position());
  for (CArmyUnit* a : {army, enemy}) a->Disband(false, true);
  g_World.RemovePlayerNation(nation);
}

TEST_F(UnitWindowMapTest, AMoveUnitEntrustedAMoveToAClickedCellHasItsOrderWritten) {
  CCity* city = PlayersCity();
  ASSERT_NE(city, nullptr);
  CNation* nation = city->OwnerNation();
  CGeneral* own = GeneralOf(nation, true);
  ASSERT_NE(own, nullptr);
  const CMapPoint at = FreePair(city);
  ASSERT_TRUE(at.IsValid());
  CMoveUnit* unit = g_World.MoveUnit(390);
  unit->Launch(at, own);
  unit->SetActedBit();  // no move range: the click opens the window at once
  m_pane->CentreOn(at, true);
  m_pane->OnUpdateHint(1, kUnitKindMove, reinterpret_cast<LPARAM>(unit), 0);
  HeadlessRunUntilIdle();
  ClickCell(at);
  auto* dlg = dynamic_cast<CUserMoveDlg*>(Window());
  ASSERT_NE(dlg, nullptr);
  // The answers are scheduled before the click that needs them, because a click that opens a
  // dialog may not return until that dialog is closed. The inner one is likewise set up before the
  // menu is clicked.
  HeadlessSchedule(50, [] {
    if (CDialog* menu = HeadlessFindDialog(IDD_MOVE_ACTIONS)) {
      HeadlessSchedule(50, [] {
        if (CDialog* ask = HeadlessFindDialog(IDD_TARGET_KIND)) HeadlessClickControl(ask, 1702);
      });
      HeadlessClickControl(menu, 1173);
    }
  });
  ASSERT_TRUE(HeadlessClickControl(dlg, 1130));
  HeadlessRunUntilIdle();
  // The dialogs have led to picking a cell: the map is in its picking display and the prompt is
  // open until the next click.
  EXPECT_TRUE(g_World.Map().IsDisplayBit2Set());
  EXPECT_TRUE(CTarvas3Frame::IsPromptOpen());
  CMapPoint target = at;
  for (int i = 0; i < 3; ++i) StepMapPoint(target, kDirectionNorthEast);
  ClickCell(target);
  EXPECT_FALSE(g_World.Map().IsDisplayBit2Set());
  // The same dialog comes back after the pick; it was not replaced by a new one.
  ASSERT_EQ(Window(), dlg);
  EXPECT_TRUE(dlg->IsWindowVisible());
  ASSERT_TRUE(HeadlessClickControl(dlg, IDOK));
  HeadlessRunUntilIdle();
  EXPECT_TRUE(unit->HasStandingOrder());
  EXPECT_EQ(unit->Action(), kUnitActionMove);
  EXPECT_EQ(unit->TargetKind(), kTargetKindCell);
  // The order carries the clicked cell packed into a single value, three steps north-east of the
  // unit.
  EXPECT_EQ(unit->TargetId(), PackedTargetPoint(target));
  EXPECT_EQ(Window(), nullptr);
  unit->Disband(false, true);
  g_World.RemovePlayerNation(nation);
}

}  // namespace
