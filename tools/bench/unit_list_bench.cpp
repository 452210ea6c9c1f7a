// What the all-units list costs, headless: a world with every unit record of the eight kinds in
// use, the list of all units filled on its widest tab (27 columns), and one column sort. The
// budgets: a fill within 100 ms, a sort within one 60 Hz frame.
#include <benchmark/benchmark.h>

#include "platform/Platform.h"
#include "platform/backend/Headless.h"
#include "platform/controls/lists/ListCtrl.h"
#include "platform/window/FrameWnd.h"
#include "units/army/ArmyUnit.h"
#include "units/command/UnitList.h"
#include "world/Queries.h"
#include "world/World.h"

namespace {

// The empty override keeps the end of the window from running MFC's usual "delete this": this
// frame is a member of CAllUnits and was not made with new.
class CHostFrame : public CFrameWnd {
 public:
  void PostNcDestroy() override {}
};

struct CAllUnits {
  CHostFrame host;
  CUnitListCtrl list;
  CUnitList units;
  bool ok = false;

  CAllUnits() {
    PlatformOptions options;
    options.nScreenWidth = 1024;
    options.nScreenHeight = 768;
    if (!PlatformInit(BackendKind::Headless, options)) return;
    if (!host.Create(nullptr, "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE)) return;
    if (!list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 1000, 700), &host, 1117)) return;
    // A fixed seed, so that repeated runs fill and sort the same records.
    SeedRandom(7);
    for (u8 kind = kFirstUnitKind; kind < kFirstUnitKind + kUnitKindCount; ++kind) {
      for (u16 i = 0; i < UnitKindTableSize(kind); ++i) {
        CUnit* unit = g_World.UnitById(UnitKindIdBase(kind) + i);
        if (unit == nullptr) continue;
        unit->CultureField().Assign(static_cast<u8>(Random(7)));
        unit->GeneralField() = kUnitLeaderNone;
        unit->PositionField() = CMapPoint(static_cast<s16>(Random(100)), static_cast<s16>(Random(100)));
        unit->SetAction(Random(51));
        if (kind == kUnitKindArmy) {
          auto* army = static_cast<CArmyUnit*>(unit);
          army->TroopSlot(0).BranchField().Assign(static_cast<u8>(Random(24)));
          // The added 1 keeps a draw of 0 from leaving an army's first troop without soldiers.
          army->TroopSlot(0).SoldiersField().Assign(static_cast<u16>(1 + Random(999)));
        }
      }
    }
    // Collected after the loop above, so the query sees the records with their final values.
    units.CollectAll(kUnitQueryInUse);
    list.SetTab(2, nullptr);
    // An early return above leaves ok false, and both benchmarks then skip with an error.
    ok = units.GetCount() > 0;
  }
  ~CAllUnits() {
    // The child goes before its parent, and both before PlatformShutdown: the member destructors
    // run only after this body, when the platform is already down. The handle tests cover a
    // constructor that gave up halfway.
    if (list.m_hWnd != nullptr) list.DestroyWindow();
    if (host.m_hWnd != nullptr) host.DestroyWindow();
    PlatformShutdown();
  }
};

// Built on the first call and shared by both benchmarks, so the set-up stays out of the timed
// loops.
CAllUnits& World() {
  static CAllUnits world;
  return world;
}

void BM_UnitListFill(benchmark::State& state) {
  CAllUnits& w = World();
  if (!w.ok) {
    state.SkipWithError("no world");
    return;
  }
  for (auto _ : state) w.list.Fill(w.units, nullptr);
  state.counters["units"] = static_cast<double>(w.units.GetCount());
}
BENCHMARK(BM_UnitListFill)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UnitListSortByPlace(benchmark::State& state) {
  CAllUnits& w = World();
  if (!w.ok) {
    state.SkipWithError("no world");
    return;
  }
  // Filled outside the loop so that the sort alone is timed. From the second iteration on, the
  // rows have already been through a sort by this column.
  w.list.Fill(w.units, nullptr);
  for (auto _ : state) w.list.SortByColumn(7);
}
BENCHMARK(BM_UnitListSortByPlace)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
