// A created ruler on the player's path, through the game's own windows on the generated data:
// the created row of the game-select dialog, the new-city bar of the capital's site with the
// mark that follows the cursor and the click, the editor, back to the title with the ruler
// listed, and the game started with him.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_fixture.h"
#include "events/Events.h"
#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "app/map/SmallMapWnd.h"
#include "events/scenes/DinnerDlg.h"
#include "platform/loop/App.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "tools/datagen/world/MapWriter.h"
#include "tools/datagen/MessageWriter.h"
#include "tools/datagen/world/NameFileWriter.h"
#include "tools/datagen/pictures/PictureWriter.h"
#include "tools/datagen/world/ScenarioWriter.h"
#include "tools/datagen/SceneWriter.h"
#include "turn/newruler/NewRulerDlg.h"
#include "turn/newruler/NewRulerStore.h"
#include "units/command/TargetDlgs.h"
#include "turn/title/GameSelectDlg.h"
#include "turn/title/ScenarioSelectDlg.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

std::string g_data;

void RemoveData() {
  if (!g_data.empty()) std::filesystem::remove_all(g_data);
}

const std::string& Data() {
  if (!g_data.empty()) return g_data;
  const char* tmp = std::getenv("TMPDIR");
  std::string root = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/tarvas3-newruler-XXXXXX";
  if (mkdtemp(root.data()) == nullptr) return g_data;
  const CGeneratedMap map = GenerateMap();
  const bool ok = WriteDefaultMessageFile(root.c_str()) && WriteMapFiles(root, map) && WriteDefaultNameFile(root.c_str()) &&
                  WriteScenarioFiles(root, map) && WritePictures(root, map) && WriteSceneFiles(root);
  g_data = root;
  std::atexit(RemoveData);
  if (!ok) {
    RemoveData();
    g_data.clear();
  }
  return g_data;
}

std::string g_asked;
bool AnswerYes(const char* text) {
  g_asked += text;
  g_asked += "|";
  return true;
}

// Runs the action once the dialog of the template shows (looking every 10 ms).
void WhenShown(UINT id, std::function<void(CDialog*)> action, int tries = 300) {
  HeadlessSchedule(10, [id, action, tries] {
    if (CDialog* dlg = HeadlessFindDialog(id)) {
      action(dlg);
      return;
    }
    if (tries > 0) WhenShown(id, action, tries - 1);
  });
}

// The row's check box of the game-select dialog clicked.
void CheckRow(CGameSelectDlg* rulers, int row) {
  RECT r{};
  rulers->m_list.EnsureVisible(row, FALSE);
  HeadlessRunUntilIdle();
  ASSERT_TRUE(rulers->m_list.GetItemRect(row, &r, LVIR_BOUNDS));
  POINT p{r.left + 6, (r.top + r.bottom) / 2};
  rulers->m_list.ClientToScreen(&p);
  HeadlessClick(p.x, p.y);
  HeadlessRunUntilIdle();
}

// The scenario decided, then the action in the game-select dialog.
void AtTheTitle(std::function<void(CGameSelectDlg*)> action) {
  WhenShown(CScenarioSelectDlg::kTemplate, [action](CDialog* scenario) {
    WhenShown(CGameSelectDlg::kTemplate, [action](CDialog* dlg) {
      auto* rulers = dynamic_cast<CGameSelectDlg*>(dlg);
      ASSERT_NE(rulers, nullptr);
      action(rulers);
    });
    HeadlessClickControl(scenario, CScenarioSelectDlg::kDecideId);
  });
}

class NewRulerPathTest : public AppTest {
 protected:
  NewRulerPathTest() {
    m_width = 1024;
    m_height = 768;
  }
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_FALSE(Data().empty());
    setenv("TARVAS3_DATA", Data().c_str(), 1);
    setenv("XDG_DATA_HOME", m_root.c_str(), 1);
    g_asked.clear();
    g_GameMessageServices.m_askYesNo = AnswerYes;
    // No storied site is offered: the capital is placed under the bar.
    g_EncounterServices.m_hasStore = [] { return false; };
    m_app = std::make_unique<CTarvas3App>();
    m_app->SetInstanceFolder(m_root);
    CTarvas3App::WriteSettingInt("TB3", 0);
  }
  void TearDown() override {
    g_World.SetPhase(-1);
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->m_hWnd != nullptr) main->DestroyWindow();
    HeadlessRunUntilIdle();
    m_app->OnExit();
    m_app.reset();
    ResetGameMessageServices();
    ResetEncounterServices();
    unsetenv("TARVAS3_DATA");
    AppTest::TearDown();
  }
  std::unique_ptr<CTarvas3App> m_app;
};

TEST_F(NewRulerPathTest, FromTheCreatedRowThroughTheSiteAndTheEditorToHisGame) {
  // The title: the first created row checked, its creation confirmed.
  HeadlessSchedule(400, [] { HeadlessClick(400, 300); });
  AtTheTitle([](CGameSelectDlg* rulers) { CheckRow(rulers, 0); });
  ASSERT_TRUE(m_app->InitInstance());
  g_GameMessageServices.m_askYesNo = AnswerYes;
  CNewRulerStore* store = g_World.NewRulerStore();
  ASSERT_NE(store, nullptr);
  g_World.Tick();
  HeadlessRunUntilIdle();
  EXPECT_NE(g_asked.find("신국왕을 작성해도"), std::string::npos);
  ASSERT_EQ(g_World.Phase(), 11);
  g_World.Tick();  // phase 11: the bar opens
  HeadlessRunUntilIdle();
  EXPECT_EQ(store->Selected(), 0);
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->Slots().prompt, nullptr);  // the new-city bar
  // Later passes of the phase keep the small map open where it is, under the bar: the bar's
  // "중지" stays the window under its own centre.
  CSmallMapWnd* small = frame->Slots().smallMap;
  ASSERT_NE(small, nullptr);
  for (int pass = 0; pass < 3; ++pass) {
    g_World.Tick();
    HeadlessRunUntilIdle();
    EXPECT_EQ(frame->Slots().smallMap, small) << pass;
    EXPECT_TRUE(small->IsWindowVisible()) << pass;
    CWnd* stop = frame->Slots().prompt->GetDlgItem(IDCANCEL);
    ASSERT_NE(stop, nullptr);
    CRect r;
    stop->GetWindowRect(&r);
    EXPECT_EQ(WindowFromPoint(r.CenterPoint()), stop->m_hWnd) << pass;
  }
  CTarvas3View* pane = frame->GetSplitter().GetPaneSafe(0, 0);
  ASSERT_NE(pane, nullptr);
  // A valid cell, brought into the pane's view.
  CMapPoint site(-1, -1);
  for (s16 y = 20; y < kMapHeight - 20 && !site.IsValid(); ++y)
    for (s16 x = 20; x < kMapWidth - 20 && !site.IsValid(); ++x)
      if (CNewRulerStore::SiteRefusal(CMapPoint(x, y)) == nullptr) site = CMapPoint(x, y);
  ASSERT_TRUE(site.IsValid());
  {
    s32 sx = 0, sy = 0;
    site.ToPixel(sx, sy);
    pane->ScrollTo(std::max(0, sx - 200), std::max(0, sy - 150), true);
    HeadlessRunUntilIdle();
  }
  const CRect view = pane->GetViewRect();
  s32 px = 0, py = 0;
  site.ToPixel(px, py);
  POINT at{px + 32 - view.left, py + 16 - view.top};
  pane->ClientToScreen(&at);
  HeadlessMouseMove(at.x, at.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(store->MarkerPane(), pane);
  EXPECT_EQ(store->MarkerPoint(), site);
  EXPECT_EQ(store->MarkerValid(), 1);
  EXPECT_TRUE(SaveScreenshot(ScreenshotPath("new_ruler_site.bmp").c_str(), frame->m_hWnd));
  HeadlessClick(at.x, at.y);
  HeadlessRunUntilIdle();
  EXPECT_NE(g_asked.find("이 장소로 좋습니까?"), std::string::npos);
  ASSERT_EQ(g_World.Phase(), 12);
  EXPECT_EQ(store->City(0)->Position(), site);

  // The editor with its pictures: no picture covers a button, a bar or a value of its panel.
  // Then OK (the unspent points confirmed).
  int panels = 0;
  WhenShown(IDD_NEW_RULER, [&panels](CDialog* editor) {
    auto* dlg = dynamic_cast<CNewRulerDlg*>(editor);
    ASSERT_NE(dlg, nullptr);
    CWnd* parts[] = {&dlg->KingPanel(), &dlg->GeneralPanel(0), &dlg->GeneralPanel(1), &dlg->GeneralPanel(2)};
    for (CWnd* panel : parts) {
      ++panels;
      std::vector<std::pair<int, CRect>> shown;
      for (HWND h = ::GetWindow(panel->m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CWnd* child = CWnd::FromHandle(h);
        if (child == nullptr || !child->IsWindowVisible()) continue;
        CRect r;
        child->GetWindowRect(&r);
        shown.emplace_back(child->GetDlgCtrlID(), r);
      }
      for (std::size_t a = 0; a < shown.size(); ++a)
        for (std::size_t b = a + 1; b < shown.size(); ++b) {
          CRect both;
          EXPECT_FALSE(both.IntersectRect(&shown[a].second, &shown[b].second))
              << panels << ": " << shown[a].first << " and " << shown[b].first;
        }
    }
    HeadlessClickControl(editor, IDOK);
  });
  g_World.Tick();
  HeadlessRunUntilIdle();
  EXPECT_EQ(panels, 4);
  EXPECT_EQ(g_World.Phase(), 0);
  ASSERT_TRUE(store->IsSlotUsed(0));
  const std::string king = store->King(0)->Name();
  const std::string nationName = store->Nation(0)->Name();
  EXPECT_FALSE(king.empty());

  // Back at the title: his row is listed and checked; 시작.
  std::string listed;
  // The scenario is kept: the game-select dialog comes at once.
  WhenShown(CGameSelectDlg::kTemplate, [&listed](CDialog* dlg) {
    auto* rulers = dynamic_cast<CGameSelectDlg*>(dlg);
    ASSERT_NE(rulers, nullptr);
    const auto* first = reinterpret_cast<const CGeneral*>(rulers->m_list.GetItemData(0));
    if (first != nullptr) listed = first->Name();
    if (!rulers->m_list.IsChecked(0)) CheckRow(rulers, 0);
    HeadlessClickControl(rulers, IDOK);
  });
  g_World.Tick();
  HeadlessRunUntilIdle();
  EXPECT_EQ(listed, king);
  const CNation* nation = FindNationByCode(53);
  ASSERT_NE(nation, nullptr);
  EXPECT_EQ(nationName, nation->Name());
  ASSERT_NE(nation->King(), nullptr);
  EXPECT_EQ(king, nation->King()->Name());
  EXPECT_TRUE(nation->IsPlayer());

  // His first new year: the court scene gives him a queen; a frame of it with her at court.
  CGeneral* ruler = nation->King();
  bool shown = false, shot = false;
  const std::string frameShot = ScreenshotPath("new_ruler_first_year.bmp");
  // Looked at every tick until the queen stands at court.
  std::function<void()> look = [&] {
    CDialog* w = HeadlessFindDialog(IDD_DINNER);
    if (w == nullptr) return;
    const CScene* scene = CurrentScene();
    if (scene != nullptr && scene->CountConsortFigures() > 0) {
      // A tick later, once the stage has faded in.
      HeadlessSchedule(CDinnerDlg::kTickMs, [&] {
        if (CDialog* d = HeadlessFindDialog(IDD_DINNER)) shot = SaveScreenshot(frameShot.c_str(), d->m_hWnd) != FALSE;
      });
      return;
    }
    HeadlessSchedule(CDinnerDlg::kTickMs, look);
  };
  for (int tick = 0; tick < 12 && ruler->CountWives() == 0; ++tick) {
    WhenShown(
        IDD_DINNER,
        [&](CDialog*) {
          shown = true;
          HeadlessSchedule(CDinnerDlg::kTickMs, look);
        },
        100);
    g_World.Tick();
    HeadlessRunUntilIdle();
  }
  EXPECT_TRUE(shown);
  EXPECT_TRUE(shot);
  ASSERT_EQ(ruler->CountWives(), 1);
  EXPECT_EQ(g_World.YearsElapsedField(), 1);
  EXPECT_EQ(HeadlessFindDialog(IDD_DINNER), nullptr);
}

}  // namespace
