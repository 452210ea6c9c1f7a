// The prompt bars' world: a headless strategic frame over one landmass, the nation 0 of the
// player with its city at (30, 30) and a work unit selected beside it, picking on the map; the
// unit window the bars hand their record to records what it is given.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "platform/backend/Headless.h"
#include "platform/dialog/Dialog.h"
#include "platform/Platform.h"
#include "platform/window/DocTemplate.h"
#include "platform/window/Screen.h"
#include "tools/datagen/pictures/SheetWriter.h"
#include "turn/newruler/NewRulerStore.h"
#include "units/command/TargetDlgs.h"
#include "units/command/UnitController.h"
#include "units/command/UnitWindow.h"
#include "world/map/Area.h"
#include "world/map/construction_fixture.h"
#include "world/nation/Nation.h"
#include "world/text/Message.h"

namespace promptbars {

using maptest::CConstructionTest;

// The unit window the bars hand their record to.
class CRecordingUnitWindow : public CUnitWindow {
 public:
  // Counts the openings too: the fixture's m_openUnitWindow hook calls Refresh(true) instead of
  // creating a window.
  void Refresh(bool) override { ++refreshes; }
  void SetTargetRoad(CRoad* r) override { road = r; }
  void SetTargetWall(CWall* w) override { wall = w; }
  int refreshes = 0;
  CRoad* road = nullptr;
  CWall* wall = nullptr;
};

// Lets the capture-less hooks installed in SetUp reach the running test's m_window. It points into
// the fixture object, so it is set only between SetUp and TearDown.
inline CRecordingUnitWindow* g_window = nullptr;
inline std::vector<std::string> g_messages;
inline std::vector<std::tuple<u32, u32, u32>> g_hints;

// A null text is stored as an empty string, so a test can still count the call. The answer is
// always 1 and both numbers are dropped.
inline int RecordMessage(const char* text, int, int) {
  g_messages.emplace_back(text != nullptr ? text : "");
  return 1;
}
// Keeps the hint, tag and flags in that order; the pointer argument is left out of the record.
inline void RecordHint(u32 hint, u32 tag, const void*, u32 flags) { g_hints.emplace_back(hint, tag, flags); }

class PromptBarsTest : public CConstructionTest {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char root[] = "/tmp/tarvas3-bars-XXXXXX";
    ASSERT_NE(mkdtemp(root), nullptr);
    m_root = root;
    // These are set before PlatformInit and before the app is created, so settings and data are
    // looked up under the temporary root and not in the user's own directories.
    setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
    setenv("XDG_DATA_HOME", m_root.c_str(), 1);
    setenv("TARVAS3_DATA", m_root.c_str(), 1);
    PlatformOptions options;
    options.nScreenWidth = 800;
    options.nScreenHeight = 600;
    ASSERT_TRUE(PlatformInit(BackendKind::Headless, options));
    ASSERT_TRUE(WriteSheets(m_root));
    CConstructionTest::SetUp();
    // One landmass of region code 8 everywhere; region 2 (code 9) borders it, region 3 (code
    // 13) does not, region 4 lies on another landmass.
    const u8 codes[] = {0, 8, 9, 13, 10};
    for (u32 a = 1; a <= 4; ++a) {
      g_World.Area(a)->CodeField() = codes[a];
      g_World.Area(a)->LandmassField() = a == 4 ? 1 : 0;
    }
    // Odd rows hold one cell fewer than even rows, hence the bound: x stops at kMapWidth - 1 on
    // even rows and at kMapWidth - 2 on odd ones.
    for (s16 y = 0; y < kMapHeight; ++y)
      for (s16 x = 0; x < kMapWidth - (y % 2); ++x) At(x, y).AreaAssign(1);
    MakeSide(0);
    g_World.SetPlayerSlot(0, g_World.Nation(0));
    g_World.ActingNationByte() = 0;
    // City 0 gets the 11 by 11 block of cells centred on (30, 30).
    for (s16 y = 25; y <= 35; ++y)
      for (s16 x = 25; x <= 35; ++x) At(x, y).TerritoryCityAssign(0);
    g_World.City(0)->Position() = CMapPoint(30, 30);
    m_app = std::make_unique<CTarvas3App>();
    m_app->AddDocTemplates();
    POSITION pos = m_app->GetFirstDocTemplatePosition();
    ASSERT_NE(pos, nullptr);
    ASSERT_NE(m_app->GetNextDocTemplate(pos)->OpenDocumentFile(nullptr), nullptr);
    m_frame = CTarvas3Frame::Main();
    ASSERT_NE(m_frame, nullptr);
    m_frame->GetDocument()->SetDisplayMode(CTarvas3Doc::kDisplayStrategic);
    g_World.SetPhase(3);
    HeadlessRunUntilIdle();
    // The records are globals and outlive a test, so what an earlier one left is dropped before
    // the recorders go in.
    g_messages.clear();
    g_hints.clear();
    g_window = &m_window;
    g_GameMessageServices.m_showGameMessage = RecordMessage;
    g_UnitControllerServices.m_unitWindow = [] { return static_cast<CUnitWindow*>(g_window); };
    g_UnitControllerServices.m_openUnitWindow = [] { g_window->Refresh(true); };
    m_worker = MakeWorker(0, 0, 0, 0, 0, 0);
    Place(m_worker, 0, CMapPoint(30, 31));
    // The hint recorder is installed only after this command has begun, so g_hints starts a test
    // empty.
    Controller().BeginCommand(m_worker, 0);
    Map().DisplayStateField() |= CWorldMap::kDisplayPicking;
    CTarvas3Frame::s_paneRecorder = RecordHint;
  }
  // Undoes SetUp roughly backwards. The hooks are reset before g_window becomes null because they
  // dereference it, and the frame is destroyed while the app still exists.
  void TearDown() override {
    CTarvas3Frame::s_paneRecorder = nullptr;
    CTargetDlg::s_bFailCreate = false;
    ResetGameMessageServices();
    ResetUnitControllerServices();
    g_window = nullptr;
    // A test may already have closed the frame; m_frame would then dangle, so it is used only
    // while it is still the main one.
    if (CTarvas3Frame::Main() == m_frame) m_frame->DestroyWindow();
    HeadlessRunUntilIdle();
    m_app.reset();
    g_World.SetPhase(-1);
    ReconstructWorld();
    // std::remove deletes a directory only when it is empty, so the files go first, then tarvas3,
    // and the root last of all.
    for (const auto& sheet : kGeneratedSheets) std::remove((m_root + "/" + sheet.name).c_str());
    std::remove((m_root + "/MainCG.zd").c_str());
    unsetenv("TARVAS3_DATA");
    SetDialogBuilder(nullptr);
    PlatformShutdown();
    std::remove((m_root + "/tarvas3/settings.ini").c_str());
    std::remove((m_root + "/tarvas3").c_str());
    for (const std::string& shot : m_shots) std::remove(shot.c_str());
    std::remove(m_root.c_str());
  }
  // With the variable set the picture is kept in that directory. Otherwise it goes under the
  // temporary root and is noted in m_shots, so that TearDown can delete it before the root.
  std::string ScreenshotPath(const char* name) {
    const char* dir = std::getenv("TARVAS3_SCREENSHOT_DIR");
    if (dir != nullptr && dir[0] != '\0') return std::string(dir) + "/" + name;
    m_shots.push_back(m_root + "/" + name);
    return m_shots.back();
  }
  // A click on the control of the window, and what it leads to.
  static void Click(CWnd* window, int id) {
    EXPECT_TRUE(HeadlessClickControl(window, static_cast<UINT>(id))) << id;
    HeadlessRunUntilIdle();
  }
  static CUnitController& Controller() { return g_World.UnitController(); }
  // Null when the prompt slot is empty or holds another kind of bar. Enabled and PromptLine
  // dereference the result, so they need an open bar.
  CTargetRouteDlg* Bar() { return dynamic_cast<CTargetRouteDlg*>(m_frame->Slots().prompt); }
  bool Enabled(int id) { return Bar()->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  std::string PromptLine() {
    char text[128] = {};
    Bar()->GetDlgItemText(1601, text, sizeof text);
    return text;
  }
  // A copy of the map's highlighted cells in course order; it stays valid after the highlights
  // change.
  static std::vector<CMapPoint> Course() { return Cells(Map().Highlights()); }

  std::string m_root;
  std::vector<std::string> m_shots;
  std::unique_ptr<CTarvas3App> m_app;
  CTarvas3Frame* m_frame = nullptr;
  CRecordingUnitWindow m_window;
  CWorkUnit* m_worker = nullptr;
};

}  // namespace promptbars
