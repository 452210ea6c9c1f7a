// What the city lists cost, headless, on scenario 1 of the generated data: the city list in its
// total layout (107 columns) over every city, filled; sorted by each of its columns; its tabs
// switched through (each a new layout and a fill with the scroll kept); and the trade page
// rebuilt for a city that stocks all 31 products (63 columns). The budget of each is one
// 60 Hz frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "app/dialogs/StandInDlg.h"
#include "dialogs/city/CityLists.h"
#include "dialogs/city/CityPages.h"
#include "platform/Platform.h"
#include "platform/backend/Headless.h"
#include "platform/files/Files.h"
#include "tools/datagen/world/MapWriter.h"
#include "tools/datagen/world/ScenarioWriter.h"
#include "turn/Turn.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"

namespace {

// Shared by the four benchmarks below, which use the same list window and the same trade page, so
// each sets the layout, tab or city it measures instead of relying on what an earlier one left.
struct CCityLists {
  std::string folder;
  CCityList cities;
  CCityListDlg* list = nullptr;
  CStandInDlg* host = nullptr;
  CCityTradePage* trade = nullptr;
  CCity* city = nullptr;
  // Becomes true only on the constructor's last line. An early return at any failed step leaves it
  // false, and each benchmark then skips with an error before touching the pointers, some of which
  // may still be null.
  bool ok = false;

  CCityLists() {
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp replaces the six X's in place, so the path has to be a writable string that ends in
    // them.
    std::string root = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/tarvas3-citybench-XXXXXX";
    if (mkdtemp(root.data()) == nullptr) return;
    folder = root;
    setenv("TARVAS3_DATA", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    const CGeneratedMap map = GenerateMap(kDefaultMapSeed);
    if (!WriteMapFiles(folder, map) || !WriteScenarioFile(folder, GenerateScenario(map, 0))) return;
    PlatformOptions options;
    options.nScreenWidth = 1280;
    options.nScreenHeight = 1024;
    PlatformInit(BackendKind::Headless, options);
    ReconstructWorld();
    g_World.SetOption(kOptionScenario, 0);
    if (!NewGameFromScenario(1)) return;
    // The cities can be collected only once the game has been started, and the list is filled from
    // this collection.
    cities.Collect(kCityQueryPlaced);
    list = new CCityListDlg(nullptr);
    if (!list->CreateWindowFor(nullptr)) return;
    list->MoveWindow(0, 0, 1200, 900, TRUE);
    if (!list->Fill(cities)) return;
    host = new CStandInDlg("", 0, "교역", nullptr);
    if (!host->CreateStandIn(nullptr)) return;
    host->MoveWindow(0, 0, 900, 600, TRUE);
    trade = new CCityTradePage(host);
    if (!trade->Create(CityPageTemplate(5), host)) return;
    city = cities.GetAt(0);
    for (u32 p = 0; p < CCity::kProductKinds; ++p) city->ProductStockField(static_cast<CProductIndex>(p)) = 10;
    // The loop doesn't leave out the city itself, so it's also passed to its own SetRoadLink.
    for (CCity* c : cities) city->SetRoadLink(c);
    ok = true;
  }
};

// The fixture is built on the first call. Each benchmark calls this before its timed loop, so the
// map generation and game start stay out of the measured time.
CCityLists& Lists() {
  static CCityLists lists;
  return lists;
}

void BM_CityListTotalFill(benchmark::State& state) {
  CCityLists& l = Lists();
  if (!l.ok) {
    state.SkipWithError("no game");
    return;
  }
  for (auto _ : state) {
    l.list->List().SetLayout(4, l.cities, "CL", 4, false);
    benchmark::DoNotOptimize(l.list->List().GetItemCount());
  }
  state.counters["rows"] = l.list->List().GetItemCount();
}
BENCHMARK(BM_CityListTotalFill)->Unit(benchmark::kMillisecond);

void BM_CityListSortEveryColumn(benchmark::State& state) {
  CCityLists& l = Lists();
  if (!l.ok) {
    state.SkipWithError("no game");
    return;
  }
  // Set once outside the loop, so that only the sorting is timed and an earlier benchmark's tab
  // doesn't matter.
  l.list->List().SetLayout(4, l.cities, "CL", 4, false);
  // One iteration sorts by every column in turn, so the reported time is for the whole round: 214
  // ms over 107 columns would be 2 ms a sort.
  for (auto _ : state)
    for (int c = 0; c < CCityListCtrl::kKeyCount; ++c) l.list->List().SortByColumn(c);
  state.counters["columns"] = CCityListCtrl::kKeyCount;
}
BENCHMARK(BM_CityListSortEveryColumn)->Unit(benchmark::kMillisecond);

void BM_CityListSwitchTabs(benchmark::State& state) {
  CCityLists& l = Lists();
  if (!l.ok) {
    state.SkipWithError("no game");
    return;
  }
  // One iteration is five switches, tabs 0 to 4. The next starts again at 0 after 4, so no tab is
  // selected twice running within the loop.
  for (auto _ : state)
    for (int tab = 0; tab < 5; ++tab) l.list->SelectTab(tab);
}
BENCHMARK(BM_CityListSwitchTabs)->Unit(benchmark::kMillisecond);

void BM_TradePageAllProducts(benchmark::State& state) {
  CCityLists& l = Lists();
  if (!l.ok) {
    state.SkipWithError("no game");
    return;
  }
  for (auto _ : state) {
    l.trade->SetCity(l.city);
    benchmark::DoNotOptimize(l.trade->KeyMap().size());
  }
  // Read after the loop, when the page holds the columns of the last SetCity.
  state.counters["columns"] = static_cast<double>(l.trade->KeyMap().size());
  state.counters["rows"] = l.trade->List().GetItemCount();
}
BENCHMARK(BM_TradePageAllProducts)->Unit(benchmark::kMillisecond);

}  // namespace
