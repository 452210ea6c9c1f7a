// The disasters and a visit on the screens, headless, after Enter started a game on the
// generated data: the storm's sprite on four map panes and gone after the walk, the panes
// shaken and back at their origins, and the visitor's question over the event picture window,
// each with a screenshot (into $TARVAS3_SCREENSHOT_DIR, else a temporary folder).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/app_fixture.h"
#include "app/game_start_fixture.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "events/Events.h"
#include "events/disasters/Disasters.h"
#include "events/stories/Visitors.h"
#include "platform/files/Files.h"
#include "platform/loop/App.h"
#include "platform/loop/Clock.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "tools/datagen/world/MapWriter.h"
#include "tools/datagen/MediaWriter.h"
#include "tools/datagen/MessageWriter.h"
#include "tools/datagen/world/NameFileWriter.h"
#include "tools/datagen/pictures/PictureWriter.h"
#include "tools/datagen/world/ScenarioWriter.h"
#include "tools/datagen/SceneWriter.h"
#include "tools/datagen/pictures/SpriteWriter.h"
#include "turn/title/GameSelectDlg.h"
#include "turn/title/ScenarioSelectDlg.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

bool WriteScenes(const std::string& folder) { return WriteSceneFiles(folder); }

class DisasterScreens : public AppTest {
 protected:
  DisasterScreens() {
    m_width = 1024;
    m_height = 768;
  }
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_FALSE(game_start::GeneratedData(WriteScenes).empty());
    setenv("TARVAS3_DATA", game_start::GeneratedData(WriteScenes).c_str(), 1);
    setenv("XDG_DATA_HOME", m_root.c_str(), 1);
    m_app = std::make_unique<CTarvas3App>();
    m_app->SetInstanceFolder(m_root);
    CTarvas3App::WriteSettingInt("TB3", 0);
    game_start::ScheduleMovieClick();
    ASSERT_TRUE(m_app->InitInstance());
    game_start::StartGame();
    m_frame = CTarvas3Frame::Main();
    ASSERT_NE(m_frame, nullptr);
    ASSERT_NE(m_frame->GetSplitter().GetPaneSafe(0, 0), nullptr);
    ASSERT_EQ(m_app->FindDocument()->DisplayMode(), CTarvas3Doc::kDisplayStrategic);
  }
  void TearDown() override {
    g_World.SetPhase(-1);
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->m_hWnd != nullptr) main->DestroyWindow();
    HeadlessRunUntilIdle();
    m_app->OnExit();
    m_app.reset();
    ResetVisitorServices();
    unsetenv("TARVAS3_DATA");
    AppTest::TearDown();
  }
  CTarvas3View* Pane(int row, int col) const { return m_frame->GetSplitter().GetPaneSafe(row, col); }
  static int Sprites(CTarvas3View* pane) {
    if (pane == nullptr || pane->GetVOList() == nullptr) return 0;
    CObList found;
    pane->GetVOList()->CollectByTag(&found, 22, 0);
    return static_cast<int>(found.GetCount());
  }
  // A sea cell a few steps from a placed city, the city's own cell when none.
  static CMapPoint SeaNearACity() {
    for (u32 i = 0; i < kCityCount; ++i) {
      const CCity* city = g_World.City(i);
      if (!city->IsPlaced()) continue;
      CMapPointList near;
      near.CollectWithin(city->Position(), 4);
      for (const CMapPoint& p : near)
        if (IsMapPointInMap(p) && IsSeaAt(p)) return p;
    }
    return g_World.City(0)->Position();
  }

  std::unique_ptr<CTarvas3App> m_app;
  CTarvas3Frame* m_frame = nullptr;
};

// The screenshot on the one pane the splitter starts with; then the same storm's frames go to
// four panes, and none keeps a sprite after the walk.
TEST_F(DisasterScreens, AStormOnThePanesAndTheScreenshot) {
  const bool split = std::getenv("TARVAS3_SPLIT_PANES") != nullptr;
  if (split) {
    CLargeMapWnd& splitter = m_frame->GetSplitter();
    RECT client{};
    splitter.GetClientRect(&client);
    ASSERT_TRUE(splitter.SplitRow(client.bottom / 2));
    ASSERT_TRUE(splitter.SplitColumn(client.right / 2));
    HeadlessRunUntilIdle();
  }
  const int panes = Pane(1, 1) != nullptr ? 4 : 1;
  const CMapPoint start = SeaNearACity();
  for (int k = 0; k < panes; ++k) Pane(k / 2, k % 2)->CentreOn(start, true);
  HeadlessRunUntilIdle();
  int seen[4] = {-1, -1, -1, -1};
  bool shot = false;
  const std::string path = ScreenshotPath("storm_on_four_panes.bmp");
  // After the storm's message: a few frames into the walk.
  int framesSeen = 0;
  std::function<void()> poll;
  poll = [&] {
    if (Sprites(Pane(0, 0)) > 0 && ++framesSeen == 4) {
      for (int k = 0; k < panes; ++k) seen[k] = Sprites(Pane(k / 2, k % 2));
      shot = SaveScreenshot(path.c_str()) != FALSE;
      return;
    }
    if (!shot) HeadlessSchedule(128, poll);
  };
  HeadlessSchedule(10, poll);
  SeedRandom(11);
  const DWORD before = GetTickCount();
  RunStorm(start, 4);
  EXPECT_TRUE(shot);
  EXPECT_GE(seen[0], 1);
  for (int k = 0; k < panes; ++k) EXPECT_EQ(Sprites(Pane(k / 2, k % 2)), 0) << "pane " << k;
  // One frame a step at the frame's minimum delay.
  EXPECT_GE(GetTickCount() - before, 128u * g_DisasterTally.lastWalkSteps);
  HeadlessRunUntilIdle();
}

TEST_F(DisasterScreens, TheShakenPanesComeBackToTheirOrigins) {
  CTarvas3View* pane = Pane(0, 0);
  const CMapPoint at = g_World.City(0)->Position();
  pane->CentreOn(at, true);
  HeadlessRunUntilIdle();
  RECT before{};
  pane->GetVisibleRect(&before);
  RECT during{};
  HeadlessSchedule(50, [&] { pane->GetVisibleRect(&during); });
  ShakeMapPanes(at);
  RECT after{};
  pane->GetVisibleRect(&after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(during.left, before.left);
  EXPECT_EQ(std::abs(during.top - before.top), 10);
}

TEST_F(DisasterScreens, TheVisitorsQuestionOverThePictureWindow) {
  CNation* nation = g_World.PlayerSlot(0);
  ASSERT_NE(nation, nullptr);
  g_World.YearField() = 1100;  // three chances in forty
  ASSERT_NE(nation->Capital(), nullptr);
  nation->Capital()->GoldField() = 40000;
  ASSERT_TRUE(nation->King()->IsInCityGenerals());
  ASSERT_NE(ChooseVisitorOffer(nation), kVisitorOfferNone);
  u32 seed = 1;
  for (; seed < 500; ++seed) {
    SeedRandom(seed);
    if (VisitorChance()) break;
  }
  bool asked = false;
  bool shot = false;
  bool done = false;
  const std::string path = ScreenshotPath("visitor_question.bmp");
  std::function<void()> poll;
  // The question is the box over the picture window that waits for its answer: the others
  // close by themselves within their reading time.
  DWORD openSince = 0;
  poll = [&] {
    CDialog* box = HeadlessFindDialog(IDD_MESSAGE_BOX);
    CDialog* picture = HeadlessFindDialog(IDD_EVENT_PICTURE);
    if (box == nullptr || picture == nullptr) {
      openSince = 0;
    } else if (openSince == 0) {
      openSince = GetTickCount();
    } else if (GetTickCount() - openSince > 20000) {
      asked = true;
      shot = SaveScreenshot(path.c_str()) != FALSE;
      HeadlessKeyPress(VK_ESCAPE);
      return;
    }
    if (!asked && !done) HeadlessSchedule(100, poll);
  };
  HeadlessSchedule(100, poll);
  SeedRandom(seed);
  RunVisitorEvent(nation);
  done = true;
  HeadlessRunUntilIdle();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(shot);
  const CVisitorTally& v = g_VisitorTally;
  EXPECT_EQ(v.offers[0][0] + v.offers[1][0] + v.offers[2][0] + v.offers[3][0], 1u);
}

}  // namespace
