// What the chronicle window costs, headless, over a full store: 2500 events of one nation in
// every history and one reign. Opening the window (the five lists collected, the pictures
// made, the world history's lines built and drawn), paging (a change of history and a page
// down the scroll bar) and the export of all five histories to a file of the user's folder.
// The budget of opening and paging is one 60 Hz frame, of the export 100 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dialogs/reports/ChronicleDlg.h"
#include "platform/Platform.h"
#include "platform/backend/Headless.h"
#include "platform/controls/ScrollBar.h"
#include "res/Resource.h"
#include "tools/datagen/pictures/ReportWriter.h"
#include "world/World.h"
#include "world/nation/Nation.h"

namespace {

struct CChronicleBench {
  std::string folder;
  CNation* nation = nullptr;
  bool ok = false;

  CChronicleBench() {
    const char* tmp = std::getenv("TMPDIR");
    std::string root = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/tarvas3-chroniclebench-XXXXXX";
    if (mkdtemp(root.data()) == nullptr) return;
    folder = root;
    setenv("TARVAS3_DATA", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    if (!WriteReportPictures(folder)) return;
    PlatformOptions options;
    options.nScreenWidth = 1024;
    options.nScreenHeight = 768;
    PlatformInit(BackendKind::Headless, options);
    nation = g_World.Nation(0);
    nation->SetName("고려");
    nation->CodeField() = 1;
    CChronicle& c = g_World.Chronicle();
    c.Clear();
    const u8 all = kChronicleWorld | kChronicleNation | kChronicleWar | kChronicleCulture;
    for (int i = 0; i < CChronicle::kEventCount; ++i)
      c.StoreEvent(static_cast<u16>(1200 + i / 6), static_cast<u8>(i % 6), all,
                   "고려의 군대가 몽골의 도시를 공격하여 성문을 부수고 성안으로 들어갔습니다", 1);
    CChronicleReign& r = c.TakeReignSlot();
    r.NationCodeField() = 1;
    r.SetName("태조");
    r.EndReasonField() = 1;
    r.SetSummary("나라를 세웠다\n도읍을 옮겼다");
    g_ChronicleExportServices.m_chooseFile = [](CWnd*, const std::string&, std::string* name) {
      *name = "bench.txt";
      return true;
    };
    ok = true;
  }
  ~CChronicleBench() {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }
};

CChronicleBench& Bench() {
  static CChronicleBench bench;
  return bench;
}

void BM_ChronicleOpen(benchmark::State& state) {
  CChronicleBench& b = Bench();
  if (!b.ok) {
    state.SkipWithError("no store");
    return;
  }
  for (auto _ : state) {
    auto* dlg = new CChronicleDlg(b.nation, nullptr);
    if (!dlg->Create(IDD_CHRONICLE, nullptr)) state.SkipWithError("no window");
    benchmark::DoNotOptimize(dlg->Lines().size());
    dlg->DestroyWindow();
    delete dlg;
  }
}
BENCHMARK(BM_ChronicleOpen)->Unit(benchmark::kMillisecond);

void BM_ChroniclePaging(benchmark::State& state) {
  CChronicleBench& b = Bench();
  if (!b.ok) {
    state.SkipWithError("no store");
    return;
  }
  auto* dlg = new CChronicleDlg(b.nation, nullptr);
  dlg->Create(IDD_CHRONICLE, nullptr);
  CWnd* scroll = dlg->GetDlgItem(IDC_CHRONICLE_SCROLL);
  int history = 0;
  for (auto _ : state) {
    history = 1 - history;
    dlg->SelectHistory(history);
    dlg->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), reinterpret_cast<LPARAM>(scroll->m_hWnd));
    benchmark::DoNotOptimize(dlg->Position());
  }
  dlg->DestroyWindow();
  delete dlg;
}
BENCHMARK(BM_ChroniclePaging)->Unit(benchmark::kMillisecond);

void BM_ChronicleExport(benchmark::State& state) {
  CChronicleBench& b = Bench();
  if (!b.ok) {
    state.SkipWithError("no store");
    return;
  }
  for (auto _ : state) {
    if (!ExportChronicle(g_World.Chronicle(), nullptr, b.nation, kChronicleAllHistories)) state.SkipWithError("not written");
  }
}
BENCHMARK(BM_ChronicleExport)->Unit(benchmark::kMillisecond);

}  // namespace
