// The main frame's first map pane after a game started through the title, on the generated data,
// with the map windows' services recording what they were asked.
#pragma once
#include <cstdlib>
#include <memory>
#include <string>

#include "app/app_fixture.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "app/game_start_fixture.h"
#include "app/map/MapWindows.h"
#include "platform/backend/Headless.h"
#include "world/World.h"
#include "world/city/City.h"

namespace map_pane {

// What the scripted frame windows were asked.
struct CAsked {
  std::string tooltip;
  CCity* cityWindow = nullptr;
  int bookmarkPrompt = -1;
  int promptsClosed = 0;
  CMapPoint cellInfo;
};
inline CAsked g_asked;

class MapPaneTest : public AppTest {
 protected:
  MapPaneTest() {
    m_width = 1024;
    m_height = 768;
  }
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_FALSE(game_start::GeneratedData().empty());
    setenv("TARVAS3_DATA", game_start::GeneratedData().c_str(), 1);
    setenv("XDG_DATA_HOME", m_root.c_str(), 1);
    g_asked = CAsked{};
    g_MapWindowServices.m_showTooltip = [](const char* text) { g_asked.tooltip = text; };
    g_MapWindowServices.m_openCityWindow = [](CCity* city) { g_asked.cityWindow = city; };
    g_MapWindowServices.m_bookmarkPrompt = [] { return g_asked.bookmarkPrompt; };
    g_MapWindowServices.m_closePromptWindow = [] { ++g_asked.promptsClosed, g_asked.bookmarkPrompt = -1; };
    g_MapWindowServices.m_showCellInfo = [](const CMapPoint& cell) { g_asked.cellInfo = cell; };
    m_app = std::make_unique<CTarvas3App>();
    m_app->SetInstanceFolder(m_root);
    CTarvas3App::WriteSettingInt("TB3", 0);
    game_start::ScheduleMovieClick();
    ASSERT_TRUE(m_app->InitInstance());
    game_start::StartGame();
    m_frame = CTarvas3Frame::Main();
    ASSERT_NE(m_frame, nullptr);
    m_pane = m_frame->GetSplitter().GetPaneSafe(0, 0);
    ASSERT_NE(m_pane, nullptr);
    ASSERT_EQ(m_app->FindDocument()->DisplayMode(), CTarvas3Doc::kDisplayStrategic);
  }
  void TearDown() override {
    g_World.SetPhase(-1);
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->m_hWnd != nullptr) main->DestroyWindow();
    HeadlessRunUntilIdle();
    m_app->OnExit();  // as the program ends: the sound manager and the messages go
    m_app.reset();    // the application before the platform
    ResetMapWindowServices();
    unsetenv("TARVAS3_DATA");
    AppTest::TearDown();
  }
  // The client point of the pane that shows the image point.
  POINT ClientOf(int ix, int iy) const {
    return POINT{ix - m_pane->GetViewRect().left, iy - m_pane->GetViewRect().top};
  }
  POINT ScreenOf(POINT client) const {
    m_pane->ClientToScreen(&client);
    return client;
  }
  // The client point at the middle of the city's sprite.
  POINT CityPoint(const CCity* city) const {
    s32 px = 0, py = 0;
    city->Position().ToPixel(px, py);
    return ClientOf(px + 32, py + 16);
  }
  int CountObjects(int tag) const {
    CObList found;
    m_pane->GetVOList()->CollectByTag(&found, tag, 0);
    return static_cast<int>(found.GetCount());
  }
  CCity* FirstCity() const {
    for (u32 i = 0; i < kCityCount; ++i)
      if (g_World.City(i)->IsPlaced() && !g_World.City(i)->IsUnowned()) return g_World.City(i);
    return nullptr;
  }

  std::unique_ptr<CTarvas3App> m_app;
  CTarvas3Frame* m_frame = nullptr;
  CTarvas3View* m_pane = nullptr;
};

}  // namespace map_pane
