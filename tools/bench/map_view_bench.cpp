// What the strategic map's pane costs, headless: a pane of 1024 × 768 on scenario 1 of the
// generated data, centred on a city with a crowd of units sent out around it; a full redraw
// (the objects built again, the back buffer drawn, the pane copied to the screen), one scroll
// step (a line, with its rebuild and redraw), a disaster's sprite frame on four panes and one
// step of the earthquake's shaking. The budget of each is one 60 Hz frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "platform/Platform.h"
#include "platform/backend/Headless.h"
#include "platform/files/Files.h"
#include "tools/datagen/world/MapWriter.h"
#include "tools/datagen/MediaWriter.h"
#include "tools/datagen/MessageWriter.h"
#include "tools/datagen/world/NameFileWriter.h"
#include "tools/datagen/pictures/PictureWriter.h"
#include "tools/datagen/world/ScenarioWriter.h"
#include "turn/title/GameSelectDlg.h"
#include "turn/title/ScenarioSelectDlg.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"
#include "world/city/City.h"

namespace {

struct CMapPane {
  std::string folder;
  CTarvas3App app;
  CTarvas3View* pane = nullptr;
  bool ok = false;

  CMapPane() {
    const char* tmp = std::getenv("TMPDIR");
    std::string root = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/tarvas3-mapbench-XXXXXX";
    if (mkdtemp(root.data()) == nullptr) return;
    folder = root;
    setenv("TARVAS3_DATA", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    const CGeneratedMap map = GenerateMap();
    const std::vector<u8> avi = AviMovieImage(CMovieSpec{});
    if (!WriteDefaultMessageFile(folder.c_str()) || !WriteMapFiles(folder, map) || !WriteDefaultNameFile(folder.c_str()) ||
        !WriteScenarioFiles(folder, map) || !WritePictures(folder, map) ||
        !WriteFileReplacingAtPath(folder + "/Op.avi", avi.data(), avi.size()))
      return;
    PlatformOptions options;
    options.nScreenWidth = 1400;
    options.nScreenHeight = 1100;
    PlatformInit(BackendKind::Headless, options);
    app.SetInstanceFolder(folder);
    HeadlessSchedule(400, [] { HeadlessClick(400, 300); });
    if (!app.InitInstance()) return;
    // The first scenario and its first ruler start the game.
    HeadlessSchedule(200, [] {
      CDialog* scenario = HeadlessFindDialog(CScenarioSelectDlg::kTemplate);
      if (scenario == nullptr) return;
      HeadlessSchedule(100, [] {
        auto* rulers = dynamic_cast<CGameSelectDlg*>(HeadlessFindDialog(CGameSelectDlg::kTemplate));
        if (rulers == nullptr) return;
        RECT r{};
        if (!rulers->m_list.GetItemRect(0, &r, LVIR_BOUNDS)) return;
        POINT p{r.left + 6, (r.top + r.bottom) / 2};
        rulers->m_list.ClientToScreen(&p);
        HeadlessClick(p.x, p.y);
        HeadlessRunUntilIdle();
        HeadlessClickControl(rulers, IDOK);
      });
      HeadlessClickControl(scenario, CScenarioSelectDlg::kDecideId);
    });
    g_World.Tick();
    g_World.SetPhase(-1);
    HeadlessRunUntilIdle();
    CTarvas3Frame* frame = CTarvas3Frame::Main();
    if (frame == nullptr || (pane = frame->GetSplitter().GetPaneSafe(0, 0)) == nullptr) return;
    // The frame sized so that the pane's client area is 1024 × 768.
    RECT client, outer;
    pane->GetClientRect(&client);
    frame->GetWindowRect(&outer);
    frame->MoveWindow(0, 0, outer.right - outer.left + 1024 - client.right, outer.bottom - outer.top + 768 - client.bottom, TRUE);
    HeadlessRunUntilIdle();
    // A crowd: units of the first city sent out onto the cells around it.
    CCity* city = nullptr;
    for (u32 i = 0; i < kCityCount && city == nullptr; ++i)
      if (g_World.City(i)->IsPlaced() && !g_World.City(i)->IsUnowned()) city = g_World.City(i);
    if (city == nullptr) return;
    for (u32 i = 0; i < 60; ++i) {
      CArmyUnit* army = g_World.ArmyUnit(300 + i);
      army->CultureField().Assign(i % 7);
      army->TroopSlot(0).BranchField().Assign(static_cast<u8>(i % 8));
      army->TroopSlot(0).SoldiersField().Assign(100);
      army->PositionField() = CMapPoint(static_cast<s16>(city->Position().x - 5 + static_cast<s16>(i % 10)),
                                        static_cast<s16>(city->Position().y - 12 + static_cast<s16>(i / 10) * 4));
      city->Units().AddTail(army);
    }
    pane->CentreOn(city->Position(), true);
    HeadlessRunUntilIdle();
    ok = true;
  }
  ~CMapPane() {
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->m_hWnd != nullptr) main->DestroyWindow();
    HeadlessRunUntilIdle();
    PlatformShutdown();
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
};

CMapPane& Pane() {
  static CMapPane pane;
  return pane;
}

void BM_MapPaneFullRedraw(benchmark::State& state) {
  CMapPane& p = Pane();
  if (!p.ok) {
    state.SkipWithError("the map pane could not be made");
    return;
  }
  for (auto _ : state) {
    p.pane->RebuildVOs();
    p.pane->DrawRect(nullptr);
    p.pane->RemoveAllDirty();
    p.pane->Blit(nullptr, nullptr);
  }
  RECT client;
  p.pane->GetClientRect(&client);
  state.counters["width"] = client.right;
  state.counters["height"] = client.bottom;
  state.counters["objects"] = static_cast<double>(p.pane->GetVOList()->GetCount());
  CObList armies;
  p.pane->GetVOList()->CollectByTag(&armies, 14, 0);
  state.counters["armies"] = static_cast<double>(armies.GetCount());
}

void BM_MapPaneScrollLine(benchmark::State& state) {
  CMapPane& p = Pane();
  if (!p.ok) {
    state.SkipWithError("the map pane could not be made");
    return;
  }
  int sign = 1;
  int steps = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(p.pane->ScrollMapBy(sign * 64, 0));
    if (++steps == 10) {
      steps = 0;
      sign = -sign;
    }
  }
  state.counters["objects"] = static_cast<double>(p.pane->GetVOList()->GetCount());
}

// ---- the disasters on the pane ----

// One frame of a walking disaster as four panes take it: the sprite hint (9 for the first
// pane, which centres it, 10 for the others) and a redraw with the copy to the screen, four
// times over the one pane the harness has. The walk's frames come every 128 ms.
void BM_DisasterFrame(benchmark::State& state) {
  CMapPane& p = Pane();
  if (!p.ok) {
    state.SkipWithError("the map pane could not be made");
    return;
  }
  CMapPoint at = p.pane->CentreCell();
  s32 picture = 242;
  for (auto _ : state) {
    for (int k = 0; k < 4; ++k) {
      p.pane->OnUpdateHint(k == 0 ? 9u : 10u, 22u, &at, static_cast<u32>(picture));
      p.pane->DrawRect(nullptr);
      p.pane->RemoveAllDirty();
      p.pane->Blit(nullptr, nullptr);
    }
    picture = picture == 244 ? 242 : picture + 1;
  }
  p.pane->OnUpdateHint(2u, 22u, nullptr, 0u);
  state.counters["objects"] = static_cast<double>(p.pane->GetVOList()->GetCount());
}

// One step of the earthquake's shaking: the pane scrolled 10 pixels off its origin and back,
// each with its redraw; the steps come every 100 ms.
void BM_ShakeStep(benchmark::State& state) {
  CMapPane& p = Pane();
  if (!p.ok) {
    state.SkipWithError("the map pane could not be made");
    return;
  }
  RECT visible{};
  p.pane->GetVisibleRect(&visible);
  const int y = visible.top < 10 ? visible.top + 10 : visible.top - 10;
  for (auto _ : state) {
    p.pane->ScrollTo(visible.left, y, false);
    p.pane->ScrollTo(visible.left, visible.top, true);
  }
}

}  // namespace

BENCHMARK(BM_MapPaneFullRedraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MapPaneScrollLine)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DisasterFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ShakeStep)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
