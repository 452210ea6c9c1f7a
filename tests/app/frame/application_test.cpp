// The application on the generated data, headless: the start through its hooks to the title,
// the scenario and two rulers chosen to the strategic map, the close that asks and ends on the logo; with a screenshot of
// the frame in mode 0 (into $TARVAS3_SCREENSHOT_DIR, else a temporary folder):
//   TARVAS3_SCREENSHOT_DIR=/tmp/shots build/test/tests/test_app --gtest_filter='Application*'
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "framework/pictures/BufferedDIB.h"
#include "platform/dialog/Dialog.h"
#include "platform/files/Files.h"
#include "platform/loop/App.h"
#include "platform/loop/Clock.h"
#include "platform/window/Cursor.h"
#include "platform/window/Input.h"
#include "platform/window/Screen.h"
#include "tools/datagen/world/MapWriter.h"
#include "tools/datagen/MediaWriter.h"
#include "tools/datagen/MessageWriter.h"
#include "tools/datagen/world/NameFileWriter.h"
#include "tools/datagen/pictures/PictureWriter.h"
#include "tools/datagen/world/ScenarioWriter.h"
#include "turn/title/GameSelectDlg.h"
#include "turn/title/ScenarioSelectDlg.h"
#include "world/World.h"
#include "world/nation/Nation.h"

namespace {

// The generated data set, written once for the test program.
std::string g_dataFolder;

void RemoveGeneratedData() {
  if (!g_dataFolder.empty()) std::filesystem::remove_all(g_dataFolder);
}

const std::string& GeneratedData() {
  if (!g_dataFolder.empty()) return g_dataFolder;
  char root[] = "/tmp/tarvas3-appdata-XXXXXX";
  if (mkdtemp(root) == nullptr) return g_dataFolder;
  const std::string folder(root);
  const CGeneratedMap map = GenerateMap();
  CMovieSpec movie;
  movie.frames = 3;
  const std::vector<u8> avi = AviMovieImage(movie);
  const bool ok = WriteDefaultMessageFile(folder.c_str()) && WriteMapFiles(folder, map) &&
                  WriteDefaultNameFile(folder.c_str()) && WriteScenarioFiles(folder, map) && WritePictures(folder, map) &&
                  WriteFileReplacingAtPath(folder + "/Op.avi", avi.data(), avi.size());
  g_dataFolder = folder;
  std::atexit(RemoveGeneratedData);
  if (!ok) RemoveGeneratedData();
  if (!ok) g_dataFolder.clear();
  return g_dataFolder;
}

// The application with every hook noted as it is called.
class CNotingApp : public CTarvas3App {
 public:
  std::vector<std::string> hooks;
  LPCSTR GetWindowClassName() override {
    hooks.emplace_back("GetWindowClassName");
    return CTarvas3App::GetWindowClassName();
  }
  BOOL RegisterWindowClass() override {
    hooks.emplace_back("RegisterWindowClass");
    return CTarvas3App::RegisterWindowClass();
  }
  void AddDocTemplates() override {
    hooks.emplace_back("AddDocTemplates");
    CTarvas3App::AddDocTemplates();
  }
  LPCSTR GetEUDCFontName() override {
    hooks.emplace_back("GetEUDCFontName");
    return CTarvas3App::GetEUDCFontName();
  }
  BOOL CheckEnvironment(CCommandLineInfo& info) override {
    hooks.emplace_back("CheckEnvironment");
    return CTarvas3App::CheckEnvironment(info);
  }
  BOOL OnStart() override {
    hooks.emplace_back("OnStart");
    return CTarvas3App::OnStart();
  }
};

class ApplicationTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_FALSE(GeneratedData().empty());
    setenv("TARVAS3_DATA", GeneratedData().c_str(), 1);
    setenv("XDG_DATA_HOME", m_root.c_str(), 1);
  }
  void TearDown() override {
    g_World.SetPhase(-1);
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->m_hWnd != nullptr) main->DestroyWindow();
    HeadlessRunUntilIdle();
    unsetenv("TARVAS3_DATA");
    AppTest::TearDown();
  }
  static CRect ScreenRectOf(const CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    return r;
  }
};

TEST_F(ApplicationTest, StartsToTheTitleTheScenarioAndTwoRulersShowTheMapAndClosingAsksThenShowsTheLogo) {
  CNotingApp app;
  app.SetInstanceFolder(m_root);
  CTarvas3App::WriteSettingInt("TB3", 0);
  // The opening movie plays again and again until a click.
  HeadlessSchedule(400, [] { HeadlessClick(400, 300); });
  ASSERT_TRUE(app.InitInstance());
  // The class name is asked first and again by the registration and the windows of the class.
  std::vector<std::string> order;
  for (const std::string& hook : app.hooks)
    if (std::find(order.begin(), order.end(), hook) == order.end()) order.push_back(hook);
  EXPECT_EQ(order, (std::vector<std::string>{"GetWindowClassName", "RegisterWindowClass", "AddDocTemplates",
                                             "GetEUDCFontName", "CheckEnvironment", "OnStart"}));
  EXPECT_EQ(app.hooks[2], "GetWindowClassName");
  EXPECT_EQ(app.hooks.back(), "OnStart");
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  ASSERT_NE(frame, nullptr);
  CTarvas3Doc* doc = app.FindDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(g_World.DocumentField(), doc);
  EXPECT_EQ(frame->GetWindowText(), "tarvas3");
  // Menu 128, the status bar on top, every toolbar hidden with its setting kept.
  ASSERT_NE(frame->GetMenu(), nullptr);
  EXPECT_EQ(frame->GetMenu()->GetMenuString(0, MF_BYPOSITION), "파일(&F)");
  CRect client;
  frame->GetClientRect(&client);
  frame->ClientToScreen(&client);
  EXPECT_EQ(ScreenRectOf(frame->GetStatusBar()).top, client.top);
  for (int i = 0; i < CTarvas3Frame::kToolbarCount; ++i) EXPECT_FALSE(frame->GetToolbar(i).IsWindowVisible()) << i;
  for (int i = 0; i < CTarvas3Frame::kCommandBar; ++i) EXPECT_EQ(frame->GetSavedToolbarFlag(i), i != 2) << i;
  // The title, mode 3, centred on a field of its bottom-left pixel.
  EXPECT_EQ(doc->DisplayMode(), CTarvas3Doc::kDisplayTitle);
  EXPECT_EQ(g_World.Phase(), 0);
  CTarvas3View* pane = frame->GetSplitter().GetPaneSafe(0, 0);
  ASSERT_NE(pane, nullptr);
  CDIB* shown = pane->GetImage();
  ASSERT_NE(shown, nullptr);
  CDIB title;
  ASSERT_TRUE(title.LoadFromFile("ZD.bmp"));
  RECT paneClient;
  pane->GetClientRect(&paneClient);
  const int W = shown->GetWidth();
  const int H = std::abs(shown->GetHeight());
  EXPECT_EQ(W, std::max<int>(paneClient.right, 640));
  EXPECT_EQ(H, std::max<int>(paneClient.bottom, 480));
  const int dx = (shown->GetStride() - 640) / 2;
  const int dy = H - 480 - (H - 480) / 2;
  DWORD a = 0, b = 0, corner = 0, field = 0;
  ASSERT_TRUE(title.GetPixelValue(320, 240, &a));
  ASSERT_TRUE(shown->GetPixelValue(dx + 320, dy + 240, &b));
  EXPECT_EQ(a, b);
  ASSERT_TRUE(title.GetPixelValue(0, 479, &corner));
  ASSERT_TRUE(shown->GetPixelValue(0, 0, &field));
  EXPECT_EQ(corner, field);

  // The scenario dialog over the title: "결정" on the first scenario, then two rulers checked
  // in the ruler list and "시작": mode 0, the strategic toolbars (not the one set off), the map
  // picture through the tile grid, those two nations played by humans.
  std::vector<u8> chosen;
  HeadlessSchedule(200, [&chosen] {
    CDialog* scenario = HeadlessFindDialog(CScenarioSelectDlg::kTemplate);
    ASSERT_NE(scenario, nullptr);
    HeadlessSchedule(100, [&chosen] {
      auto* rulers = dynamic_cast<CGameSelectDlg*>(HeadlessFindDialog(CGameSelectDlg::kTemplate));
      ASSERT_NE(rulers, nullptr);
      // The three created rulers' rows come first.
      for (int row : {3, 4}) {
        rulers->m_list.EnsureVisible(row, FALSE);
        HeadlessRunUntilIdle();
        RECT r{};
        ASSERT_TRUE(rulers->m_list.GetItemRect(row, &r, LVIR_BOUNDS));
        POINT p{r.left + 6, (r.top + r.bottom) / 2};
        rulers->m_list.ClientToScreen(&p);
        HeadlessClick(p.x, p.y);
        HeadlessRunUntilIdle();
        chosen.push_back(rulers->NationOfKing(reinterpret_cast<const CGeneral*>(rulers->m_list.GetItemData(row))));
      }
      HeadlessClickControl(rulers, IDOK);
    });
    HeadlessClickControl(scenario, CScenarioSelectDlg::kDecideId);
  });
  g_World.Tick();
  EXPECT_EQ(doc->DisplayMode(), CTarvas3Doc::kDisplayStrategic);
  EXPECT_EQ(g_World.Phase(), 1);
  EXPECT_EQ(g_World.Option(kOptionScenario), 0u);
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(g_World.PlayerNationCount(), 2);
  for (u8 n : chosen) EXPECT_TRUE(g_World.Nation(n)->IsPlayer()) << int(n);
  for (int i = 0; i <= 6; ++i) EXPECT_EQ(frame->GetToolbar(i).IsVisible(), i != 2) << i;
  for (int i = 7; i < CTarvas3Frame::kToolbarCount; ++i) EXPECT_FALSE(frame->GetToolbar(i).IsVisible()) << i;
  EXPECT_FALSE(frame->IsBusy());
  auto* map = dynamic_cast<CMapDIB*>(pane->GetImage());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetWidth(), 16000);
  EXPECT_EQ(std::abs(map->GetHeight()), 3616);
  DWORD sea = 0;
  ASSERT_TRUE(map->GetPixelValue(10, 10, &sea));
  EXPECT_EQ(sea, MapLandColourIndex(0));
  EXPECT_EQ(frame->GetMenu()->m_hMenu, frame->GetMainMenu().m_hMenu);
  // The splitter's bars scroll over the whole map, also after idle passes.
  g_World.SetPhase(-1);
  for (LONG count = 0; count < 3; ++count) app.OnIdle(count);
  HeadlessRunUntilIdle();
  CScrollBar* bar = pane->GetScrollBarCtrl(SB_HORZ);
  ASSERT_NE(bar, nullptr);
  int low = 0, high = 0;
  bar->GetScrollRange(&low, &high);
  EXPECT_EQ(high, 15999);
  EXPECT_TRUE(bar->IsWindowEnabled());
  // The screenshot over land: the pane brought to the first city site.
  const CMapPoint site = GenerateMap().citySites[0];
  pane->CentreOn(site);
  EXPECT_NE(pane->GetViewOrigin().x, 0);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(SaveScreenshot(ScreenshotPath("application_strategic_map.bmp").c_str()));

  // The class library's "new" (Ctrl+N) empties the one document; the pane keeps its window.
  frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
  HeadlessRunUntilIdle();
  EXPECT_EQ(app.FindDocument(), doc);
  pane->RedrawAll();
  pane->Invalidate(TRUE);
  pane->ScrollTo(POINT{0, 0}, SIZE{64, 32}, FALSE);
  HeadlessRunUntilIdle();

  // Closing asks; "예" shows the logo for its time, then the frame goes.
  int modeDuringClose = -1;
  HeadlessSchedule(300, [] { HeadlessKeyPress(VK_RETURN); });
  HeadlessSchedule(2500, [&] {
    if (CTarvas3Doc* d = g_World.DocumentField()) modeDuringClose = d->DisplayMode();
  });
  const HWND main = frame->m_hWnd;
  ::SendMessage(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(modeDuringClose, CTarvas3Doc::kDisplayClosingLogo);
  EXPECT_FALSE(::IsWindow(main));
  EXPECT_EQ(g_World.DocumentField(), nullptr);
  // The settings keep what was recorded: the toolbar set off stays off.
  EXPECT_EQ(CTarvas3App::GetSettingInt("TB3", 1), 0);
  EXPECT_EQ(CTarvas3App::GetSettingInt("TB4", 0), 1);
  app.ExitInstance();
}

}  // namespace
