// The road and wall construction lists over the strategic frame, headless: the join list's
// rows and answers, the stop list's confirmation and changed flag, the picture's objects, and
// the settings keys kept from one opening to the next. They open through their callers'
// defaults: the work unit's road and wall lists and the city window's stop lists.
// Screenshots go to $TARVAS3_SCREENSHOT_DIR when it is set.
#include <functional>

#include "dialogs/city/CityDlg.h"
#include "platform/controls/Button.h"
#include "platform/controls/lists/ListCtrl.h"
#include "res/Resource.h"
#include "tools/datagen/pictures/MiniMapWriter.h"
#include "units/command/RoadListDlgs.h"
#include "units/command/UnitDialogs.h"
#include "units/command/UnitController.h"
#include "units/command/prompt_bars_fixture.h"
#include "units/work/WorkUnit.h"
#include "world/city/City.h"
#include "world/person/General.h"

namespace {

using namespace promptbars;

// Questions put through m_askYesNo, oldest first; SetUp empties the list.
std::vector<std::string> g_asked;
// What the next question is answered with. SetUp puts it back to yes, and a test may change it
// while the dialog is open.
bool g_answer = true;

bool RecordQuestion(const char* text) {
  g_asked.emplace_back(text);
  return g_answer;
}

// A click on the dialog's control, and what it leads to.
void Press(CWnd* dlg, int id) {
  // The id is streamed into the failure, since many presses in a test share this one line.
  EXPECT_TRUE(HeadlessClickControl(dlg, static_cast<UINT>(id))) << id;
  HeadlessRunUntilIdle();
}

// Runs the action once the dialog of the template shows.
void WhenShown(UINT id, std::function<void(CConstructionDlg*)> action, int tries = 200) {
  // Must be called before the dialog is opened, because the opening call returns only once the
  // dialog is closed. It looks every 10 ticks and reschedules itself with one try fewer: 200 tries
  // make 201 looks at most. After that it gives up silently and the action never runs. The lambda
  // captures by copy since it outlives this call.
  HeadlessSchedule(10, [id, action, tries] {
    if (auto* dlg = dynamic_cast<CConstructionDlg*>(HeadlessFindDialog(id))) {
      // Lets the dialog finish its pending messages, so the action meets it fully set up.
      HeadlessRunUntilIdle();
      action(dlg);
      return;
    }
    if (tries > 0) WhenShown(id, action, tries - 1);
  });
}

class ConstructionListsTest : public PromptBarsTest {
 protected:
  // The base comes first: it creates m_root, where the mini maps are written, and installs its own
  // message hook, to which the question hook is added here.
  void SetUp() override {
    PromptBarsTest::SetUp();
    ASSERT_TRUE(WriteMiniMaps(m_root, GenerateMap(kDefaultMapSeed)));
    ResetUnitDialogServices();
    ResetCityCommandServices();
    g_asked.clear();
    g_answer = true;
    g_GameMessageServices.m_askYesNo = RecordQuestion;
    g_World.City(0)->SetName("개경");
    g_World.Area(1)->SetName("요동");
    // Road 1 from the city five cells east, worked on by the selected unit's own leader; road
    // 2 elsewhere, two cells built, worked on by another general; road 3 of another nation.
    m_east = MakeRoad(1, 0, Walk(kCity, {{kDirectionSouthEast, 1}, {kDirectionNorthEast, 1}, {kDirectionSouthEast, 1},
                                          {kDirectionNorthEast, 1}, {kDirectionSouthEast, 1}}));
    // Action 18 on road 1 with a standing order makes the selected worker count as building the
    // east road. The join list leaves him out of its count, while the stop list would count him.
    m_worker->SetOrder(18, kTargetKindRoad, 1);
    m_worker->SetStandingOrder();
    // Three steps from (40, 40) give a course of four cells, of which the first three are handed
    // to BuildRoad.
    const std::vector<CMapPoint> south = Walk(CMapPoint(40, 40), {{kDirectionSouthEast, 3}});
    m_south = MakeRoad(2, 0, south);
    BuildRoad({south[0], south[1], south[2]});
    At(kCity).FacilityKindAssign(kFacilityCitySite);
    // A second worker of the same nation on road 2, so that the south road has one general to show
    // and to release.
    MakeWorker(1, 1, 0, 18, kTargetKindRoad, 2)->SetStandingOrder();
    MakeRoad(3, 1, Walk(CMapPoint(60, 40), {{kDirectionSouthEast, 2}}));
    m_wall = g_World.Wall(0);
    // Two steps give a wall of three cells, the "  3" its list shows. SetPath answers 1 when the
    // path is taken.
    EXPECT_EQ(m_wall->SetPath(g_World.Nation(0), ListOf(Walk(CMapPoint(26, 28), {{kDirectionSouthEast, 2}}))), 1);
  }
  // The mini maps have to go before the base runs, because it removes the root directory and that
  // works only when nothing is left inside.
  void TearDown() override {
    ResetUnitDialogServices();
    ResetCityCommandServices();
    for (const char* name : {"SmallMap.bmp", "MidMap.bmp", "BlankMap.bmp", "AreaMap.bmp", "MaskMap.bmp"})
      std::remove((m_root + "/" + name).c_str());
    PromptBarsTest::TearDown();
  }
  static std::string Cell(CListCtrl& list, int row, int column) { return std::string(list.GetItemText(row, column)); }
  // A row's item data is the record's address, so the lookup still holds after a sort or a
  // removal. It gives -1 when the record has no row.
  static int RowOf(CListCtrl& list, const void* record) {
    for (int i = 0; i < list.GetItemCount(); ++i)
      if (list.GetItemData(i) == reinterpret_cast<DWORD_PTR>(record)) return i;
    return -1;
  }
  // The record must have a row, as the result of RowOf is not checked. Rows selected earlier are
  // not cleared here.
  static void Select(CListCtrl& list, const void* record) {
    list.SetItemState(RowOf(list, record), LVIS_SELECTED, LVIS_SELECTED);
  }
  // Schedules the action first, then opens the list through the work unit's service, which blocks
  // until the action closes it. The return value is the dialog's answer, and the picked road comes
  // back in chosen.
  int JoinRoad(std::function<void(CConstructionDlg*)> action, CRoad*& chosen) {
    WhenShown(IDD_CONSTRUCTION_JOIN, std::move(action));
    return g_UnitDialogServices.m_roadList(m_worker->Leader(), chosen);
  }

  const CMapPoint kCity{30, 30};
  CRoad* m_east = nullptr;
  CRoad* m_south = nullptr;
  CWall* m_wall = nullptr;
};

TEST_F(ConstructionListsTest, TheJoinListShowsTheNationsRoadsWithoutTheLeadersOwnUnit) {
  CRoad* chosen = nullptr;
  const int answer = JoinRoad(
      [this](CConstructionDlg* dlg) {
        auto& list = static_cast<CRoadDlg*>(dlg)->RoadList();
        char text[128] = {};
        dlg->GetWindowText(text, sizeof text);
        EXPECT_STREQ(text, "가도건설");
        dlg->GetDlgItemText(kConstructionPrompt, text, sizeof text);
        EXPECT_STREQ(text, "진행중인 가도에 추가로 이어질 새로운 가도를 건설해 주십시오.");
        EXPECT_EQ(CWnd::GetFocus(), dlg->GetDlgItem(IDCANCEL));
        ASSERT_EQ(list.GetItemCount(), 2);  // the other nation's road is not offered
        const int east = RowOf(list, m_east), south = RowOf(list, m_south);
        // The name joins the city at the road's start with the region at its end; both were named
        // in SetUp.
        EXPECT_EQ(Cell(list, east, 0), "개경 → 요동");
        // Five steps from the city make six cells. Numbers are padded to three characters, so the
        // blanks belong to the expected text.
        EXPECT_EQ(Cell(list, east, 1), "  6");
        EXPECT_EQ(Cell(list, east, 3), "  0");  // only the leader's own unit works on it
        EXPECT_EQ(Cell(list, south, 2), "  2");
        EXPECT_EQ(Cell(list, south, 3), "  1");
        // Every road has its object on the picture; none is selected yet.
        ASSERT_NE(dlg->FindObject(kConstructionRoadTag, m_east), nullptr);
        // An object lies at height 1 while unselected and is raised to 2 when its road is
        // selected.
        EXPECT_EQ(dlg->FindObject(kConstructionRoadTag, m_east)->GetZ(), 1);
        EXPECT_EQ(dlg->FindObject(kConstructionAllTag, nullptr), nullptr);
        // This marks the road on the picture without selecting its row, which is why the "결정"
        // below still asks for a choice.
        dlg->SelectRecord(m_south);
        EXPECT_EQ(dlg->FindObject(kConstructionRoadTag, m_south)->GetZ(), 2);
        HeadlessRunUntilIdle();
        EXPECT_TRUE(SaveScreenshot(ScreenshotPath("road_join_347.bmp").c_str(), dlg->m_hWnd));
        // "결정" without a row: the message, and the dialog stays.
        Press(dlg, IDOK);
        EXPECT_EQ(g_messages, std::vector<std::string>{"가도의 건설을\n선택해 주십시오."});
        EXPECT_NE(HeadlessFindDialog(IDD_CONSTRUCTION_JOIN), nullptr);
        // With a row selected the same button closes the dialog and hands the road back.
        Select(list, m_south);
        Press(dlg, IDOK);
      },
      chosen);
  // 1 means that an existing road was picked; the other answers are 0 for a new one and -1 for
  // none.
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(chosen, m_south);
}

TEST_F(ConstructionListsTest, NewStopAndTheCloseBoxAnswerTheirCodes) {
  // One opening of the list per entry: the action that closes it and the code it must answer.
  struct Case {
    const char* what;
    std::function<void(CConstructionDlg*)> action;
    int answer;
  };
  const Case cases[] = {
      {"신규", [](CConstructionDlg* dlg) { Press(dlg, kConstructionNew); }, 0},
      {"중지", [](CConstructionDlg* dlg) { Press(dlg, IDCANCEL); }, -1},
      {"close box", [](CConstructionDlg* dlg) { dlg->SendMessage(WM_CLOSE); }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts as a real road, so the null expected below proves that the dialog clears it and does
    // not merely leave it alone.
    CRoad* chosen = m_east;
    EXPECT_EQ(JoinRoad(c.action, chosen), c.answer);
    EXPECT_EQ(chosen, nullptr);
  }
  // Leaving the join list by any of these ways must not touch the roads themselves.
  EXPECT_TRUE(m_east->InUse());
  EXPECT_TRUE(m_south->InUse());
}

TEST_F(ConstructionListsTest, AnEmptyJoinListAlwaysAsksForARow) {
  // With both roads of nation 0 reset only road 3 is left, and that belongs to nation 1, so the
  // list has no rows.
  m_east->Reset();
  m_south->Reset();
  CRoad* chosen = nullptr;
  EXPECT_EQ(JoinRoad(
                [](CConstructionDlg* dlg) {
                  EXPECT_EQ(static_cast<CRoadDlg*>(dlg)->RoadList().GetItemCount(), 0);
                  // Each press shows the message and keeps the dialog open, so two presses leave
                  // two messages; only the stop button then ends it with -1.
                  Press(dlg, IDOK);
                  Press(dlg, IDOK);
                  Press(dlg, IDCANCEL);
                },
                chosen),
            -1);
  EXPECT_EQ(g_messages.size(), 2u);
}

TEST_F(ConstructionListsTest, TheStopListAsksThenClearsAndAnswersWhetherItChanged) {
  const std::string ask0 = "선택된\n가도의 건설을 중단하고\n장군 0명의 위임을\n취소합니다.\n괜찮습니까?";
  // Takes the selected worker off road 1, so the question about it names 0 generals.
  m_worker->SetOrder(0, 0, 0);  // nobody works on the east road now
  // "no" keeps everything; the stop button without a row asks nothing.
  WhenShown(IDD_CONSTRUCTION_STOP, [this](CConstructionDlg* dlg) {
    Press(dlg, kConstructionStop);
    EXPECT_TRUE(g_asked.empty());
    // Set only after the press without a row, which must not reach the question at all.
    g_answer = false;
    Select(static_cast<CRoadDlg*>(dlg)->RoadList(), m_east);
    Press(dlg, kConstructionStop);
    EXPECT_EQ(static_cast<CRoadDlg*>(dlg)->RoadList().GetItemCount(), 2);
    Press(dlg, IDCANCEL);
  });
  // IDCANCEL tells the city window that nothing changed, although a question was asked and
  // refused.
  EXPECT_EQ(g_CityCommandServices.m_roadStop(g_World.Nation(0), "CRL", nullptr), IDCANCEL);
  EXPECT_EQ(g_asked, std::vector<std::string>{ask0});
  EXPECT_TRUE(m_east->InUse());
  // "yes" twice: both roads go, rows and objects; closing answers that something changed.
  g_asked.clear();
  g_answer = true;
  // Second opening, now answered with yes. The first one kept both roads, so both are still there
  // to be stopped.
  WhenShown(IDD_CONSTRUCTION_STOP, [this](CConstructionDlg* dlg) {
    auto& list = static_cast<CRoadDlg*>(dlg)->RoadList();
    char text[64] = {};
    dlg->GetDlgItemText(kConstructionStop, text, sizeof text);
    EXPECT_STREQ(text, "선택된 가도의\n건설을 중지");
    HeadlessRunUntilIdle();
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("road_stop_764.bmp").c_str(), dlg->m_hWnd));
    // After each yes the row and the picture object must both be gone while the dialog stays open
    // for the next road.
    for (CRoad* road : {m_east, m_south}) {
      Select(list, road);
      Press(dlg, kConstructionStop);
      EXPECT_EQ(RowOf(list, road), -1);
      EXPECT_EQ(dlg->FindObject(kConstructionRoadTag, road), nullptr);
    }
    EXPECT_TRUE(dlg->Changed());
    // Closing by the box still answers IDOK, because the answer depends on Changed() and not on
    // how the dialog was closed.
    dlg->SendMessage(WM_CLOSE);
  });
  EXPECT_EQ(g_CityCommandServices.m_roadStop(g_World.Nation(0), "CRL", nullptr), IDOK);
  ASSERT_EQ(g_asked.size(), 2u);
  EXPECT_EQ(g_asked[0], ask0);
  // Road 2 still had the second worker from SetUp, hence one general here against none for road 1.
  EXPECT_EQ(g_asked[1], "선택된\n가도의 건설을 중단하고\n장군 1명의 위임을\n취소합니다.\n괜찮습니까?");
  EXPECT_FALSE(m_east->InUse());
  EXPECT_FALSE(m_south->InUse());
  EXPECT_TRUE(g_World.Road(3)->InUse());  // the other nation's
}

TEST_F(ConstructionListsTest, TheWallListsSayTheirOwnTextsAndStopTheirWall) {
  CWall* chosen = nullptr;
  // The join template serves walls too. Only the texts, the list and the object tag differ from
  // the road version.
  WhenShown(IDD_CONSTRUCTION_JOIN, [this](CConstructionDlg* dlg) {
    char text[128] = {};
    dlg->GetWindowText(text, sizeof text);
    EXPECT_STREQ(text, "방벽건설");
    dlg->GetDlgItemText(kConstructionShowAll, text, sizeof text);
    EXPECT_STREQ(text, "전체방벽");
    auto& list = static_cast<CWallDlg*>(dlg)->WallList();
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(Cell(list, 0, 1), "  3");
    EXPECT_NE(dlg->FindObject(kConstructionWallTag, m_wall), nullptr);
    // No row is selected yet, so this press only adds the message checked further down; the second
    // one picks the wall.
    Press(dlg, IDOK);
    Select(list, m_wall);
    Press(dlg, IDOK);
  });
  EXPECT_EQ(g_UnitDialogServices.m_wallList(m_worker->Leader(), chosen), 1);
  EXPECT_EQ(chosen, m_wall);
  EXPECT_EQ(g_messages, std::vector<std::string>{"방벽의 건설을\n선택해 주십시오."});
  WhenShown(IDD_CONSTRUCTION_STOP, [this](CConstructionDlg* dlg) {
    Select(static_cast<CWallDlg*>(dlg)->WallList(), m_wall);
    Press(dlg, kConstructionStop);
    // The wall was stopped before this press, so even the cancel button answers IDOK to the
    // caller.
    Press(dlg, IDCANCEL);
  });
  EXPECT_EQ(g_CityCommandServices.m_wallStop(g_World.Nation(0), "CCL", nullptr), IDOK);
  // Nobody was ordered to work on the wall, so the count is 0.
  EXPECT_EQ(g_asked, std::vector<std::string>{"선택된\n방벽의 건설을 중단하고\n장군 0명의 위임을\n취소합니다.\n괜찮습니까?"});
  EXPECT_FALSE(m_wall->InUse());
}

TEST_F(ConstructionListsTest, TheCheckBoxesAreKeptUnderEachDialogsOwnKeys) {
  CRoad* chosen = nullptr;
  JoinRoad(
      [](CConstructionDlg* dlg) {
        // Both boxes start off because the settings under the fresh temporary root hold no keys
        // yet.
        EXPECT_FALSE(dlg->ShowAll());
        Press(dlg, kConstructionShowAll);
        Press(dlg, kConstructionShowBuilt);
        EXPECT_TRUE(dlg->ShowAll());
        EXPECT_TRUE(dlg->ShowBuilt());
        // The object for all roads belongs to no single record, so it is looked up with null. It
        // exists only while the box is on.
        EXPECT_NE(dlg->FindObject(kConstructionAllTag, nullptr), nullptr);
        Press(dlg, kConstructionShowAll);  // off again: the object goes
        HeadlessRunUntilIdle();
        EXPECT_EQ(dlg->FindObject(kConstructionAllTag, nullptr), nullptr);
        // Switched on once more so that 1 is the state kept at closing. Cancelling the dialog does
        // not discard the boxes.
        Press(dlg, kConstructionShowAll);
        Press(dlg, IDCANCEL);
      },
      chosen);
  // The road join list keeps its boxes under ARM and CRM. ARD belongs to the stop list, which has
  // not been opened, so it still reads as the default 0.
  EXPECT_EQ(CTarvas3App::GetSettingInt("ARM", 0), 1);
  EXPECT_EQ(CTarvas3App::GetSettingInt("CRM", 0), 1);
  EXPECT_EQ(CTarvas3App::GetSettingInt("ARD", 0), 0);
  // The join list opens with both on; the stop list with its own keys, both off.
  JoinRoad(
      [](CConstructionDlg* dlg) {
        EXPECT_TRUE(dlg->ShowAll());
        EXPECT_TRUE(dlg->ShowBuilt());
        EXPECT_EQ(dlg->IsDlgButtonChecked(kConstructionShowAll), static_cast<UINT>(BST_CHECKED));
        EXPECT_NE(dlg->FindObject(kConstructionAllTag, nullptr), nullptr);
        Press(dlg, IDCANCEL);
      },
      chosen);
  // Had the two dialogs shared keys, both boxes would be on here after the join list left them so.
  WhenShown(IDD_CONSTRUCTION_STOP, [](CConstructionDlg* dlg) {
    EXPECT_FALSE(dlg->ShowAll());
    EXPECT_FALSE(dlg->ShowBuilt());
    Press(dlg, kConstructionShowBuilt);
    Press(dlg, IDCANCEL);
  });
  // Ticking a box is no change to the roads, so the answer stays IDCANCEL although CRD is now
  // stored as 1.
  EXPECT_EQ(g_CityCommandServices.m_roadStop(g_World.Nation(0), "CRL", nullptr), IDCANCEL);
  EXPECT_EQ(CTarvas3App::GetSettingInt("CRD", 0), 1);
  EXPECT_EQ(CTarvas3App::GetSettingInt("ARD", 0), 0);
  // Neither road list has written this key, so the default comes back.
  EXPECT_EQ(CTarvas3App::GetSettingInt("AWM", 0), 0);
}

TEST_F(ConstructionListsTest, AColumnSortFlipsItsDirectionAndTheSectionLeavesTheOrder) {
  CRoad* chosen = nullptr;
  JoinRoad(
      [this](CConstructionDlg* dlg) {
        auto& list = static_cast<CRoadDlg*>(dlg)->RoadList();
        // There are two rows, so the position of one road is enough to tell the whole order.
        const int before = RowOf(list, m_east);
        list.SortByColumn(0);
        // Sorting by the section column moves nothing.
        EXPECT_EQ(RowOf(list, m_east), before);
        list.SortByColumn(2);  // built cells
        const int first = RowOf(list, m_south);
        // The first sort may put the south road at either end. Repeating it on the same column
        // must reverse the order, so only the difference is checked.
        list.SortByColumn(2);
        EXPECT_NE(RowOf(list, m_south), first);
        Press(dlg, IDCANCEL);
      },
      chosen);
}

}  // namespace

// The work unit's own window in the frame's unit slot: the course it lays in the road bar by
// clicks on the map becomes its order's target.
class WorkCourseTest : public PromptBarsTest {
 protected:
  // Takes back part of the base's setup: the default services replace the recording window so that
  // the real one opens, and the running command and the picking bit are cleared so that the test
  // starts from an unselected unit.
  void SetUp() override {
    PromptBarsTest::SetUp();
    ResetUnitControllerServices();
    ResetUnitDialogServices();
    Controller().EndSelection(false, false, 3, false);
    Map().DisplayStateField() &= ~CWorldMap::kDisplayPicking;
    // A window class has to be registered before a window of that class can be created, so this
    // precedes the unit window.
    ASSERT_TRUE(CVOCtrl::RegisterClass());
    HeadlessRunUntilIdle();
  }
  // The selection ends and the unit window closes while the frame still stands; the base destroys
  // it afterwards.
  void TearDown() override {
    Controller().EndSelection(false, false, 3, false);
    CTarvas3Frame::CloseUnitWindow();
    HeadlessRunUntilIdle();
    ResetUnitDialogServices();
    PromptBarsTest::TearDown();
  }
  // Null when the slot is empty or holds the window of another kind of unit.
  static CUserWorkDlg* Window() { return dynamic_cast<CUserWorkDlg*>(CTarvas3Frame::UnitWindow()); }
  // A left click on the cell of the map, as the map view hands it to the controller.
  static void ClickCell(const CMapPoint& cell) {
    // No unit and an empty list stand for a click on bare ground, so the controller has only the
    // cell to go by.
    CUnitList none;
    Controller().OnLeftClick(nullptr, none, cell);
    HeadlessRunUntilIdle();
  }
};

TEST_F(WorkCourseTest, ACourseLaidThroughTheRoadBarByMapClicksBecomesTheTarget) {
  const CMapPoint start(30, 32), next(32, 32);
  Controller().Select(m_worker, true);
  HeadlessRunUntilIdle();
  ASSERT_EQ(Controller().SelectedUnit(), m_worker);
  ASSERT_NE(Window(), nullptr);
  Window()->SetCurrentPage(1);
  HeadlessRunUntilIdle();
  // Scheduled ahead of the press that opens the menu, since the menu has to be answered while that
  // press is still being handled.
  HeadlessSchedule(10, [] {
    if (CDialog* menu = HeadlessFindDialog(IDD_WORK_ACTIONS)) HeadlessClickControl(menu, 1134);  // 가도건설
  });
  Press(Window()->Page(), 1130);  // 행동
  ASSERT_NE(Bar(), nullptr);
  // The unit window is hidden, not closed, while the bar is open, and must be visible again once
  // the bar is gone.
  EXPECT_FALSE(Window()->IsWindowVisible());
  EXPECT_TRUE(Map().IsDisplayBit2Set());
  // The first click sets the start of the course and the second extends it to (32, 32), two
  // columns along the same row.
  ClickCell(start);
  ClickCell(next);
  ASSERT_NE(Bar(), nullptr);
  EXPECT_EQ(Course().front(), start);
  EXPECT_EQ(Course().back(), next);
  // Taken before the bar closes, to be compared with the road made from it.
  const std::vector<CMapPoint> course = Course();
  Click(Bar(), IDOK);
  EXPECT_EQ(m_frame->Slots().prompt, nullptr);
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->IsWindowVisible());
  // Confirming the bar only brings the course back to the window. The order is checked after the
  // window's own OK.
  Press(Window(), IDOK);
  EXPECT_TRUE(m_worker->HasStandingOrder());
  EXPECT_EQ(m_worker->Action(), 18);
  EXPECT_EQ(m_worker->TargetKind(), kTargetKindRoad);
  CRoad* road = m_worker->TargetRoad();
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->Owner(), 0);
  // The road must have as many cells as the highlighted course, in the same direction: its first
  // cell is the first click and its last cell the second.
  ASSERT_EQ(road->CellCount(), course.size());
  EXPECT_EQ(road->Cell(0)->position, start);
  EXPECT_EQ(road->Cell(road->CellCount() - 1u)->position, next);
}
