// What the general list costs, headless: 500 persons in use, the list opened on the general
// data (14 columns) and on everything (35 columns), a sort by every column of the widest set,
// the tabs switched; and the relatives list over a full table of related persons. The budget:
// each within one 60 Hz frame.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "dialogs/person/GeneralDlg.h"
#include "dialogs/person/GeneralList.h"
#include "platform/Platform.h"
#include "platform/backend/Headless.h"
#include "platform/window/FrameWnd.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/person/General.h"

namespace {

class CHostFrame : public CFrameWnd {
 public:
  // CFrameWnd's own version ends in "delete this", which must not happen to a frame that is a
  // plain member of CAllPersons; the empty override leaves its lifetime to the fixture.
  void PostNcDestroy() override {}
};

// The flag ok is set only at the end of the constructor, once the windows exist and the persons
// are collected, so an early return leaves it false and each benchmark skips with an error.
struct CAllPersons {
  CHostFrame host;
  CGeneralListCtrl list;
  CRelationListCtrl relatives;
  CGeneralList persons;
  bool ok = false;

  CAllPersons() {
    PlatformOptions options;
    options.nScreenWidth = 1024;
    options.nScreenHeight = 768;
    PlatformInit(BackendKind::Headless, options);
    ReconstructWorld();
    if (!host.Create(nullptr, "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE)) return;
    if (!list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 1000, 700), &host, 1114)) return;
    if (!relatives.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 400, 300), &host, 1821)) return;
    // The fixed seed and the fixed order of draws make the persons repeatable; a Random call added
    // or moved below changes the values drawn after it.
    SeedRandom(7);
    char name[16];
    for (u32 i = 0; i < kPersonCount; ++i) {
      CGeneral* p = g_World.General(i);
      p->KindAssign(i % 50 == 0 ? CGeneral::kKindKing : CGeneral::kKindGeneral);
      std::snprintf(name, sizeof name, "P%03u", static_cast<unsigned>(Random(1000)));
      p->SetName(name);
      p->SetPolitics(1 + Random(100));
      p->SetBattle(1 + Random(100));
      p->SetWits(1 + Random(100));
      p->LoyaltyField().Assign(Random(101));
      p->SetTroopAptitude(Random(4), Random(6));
      p->SetProficiency(Random(4), 1 + Random(10));
      p->GainSpecialty(Random(12));
      p->SetActed(Random(2) == 1);
      // Every person a son of one of the first twenty: large families for the relatives list.
      if (i >= 20) p->FatherField() = static_cast<u16>(Random(20));
    }
    // Collected after the loop, which gives the persons their kinds; a count other than
    // kPersonCount leaves ok false, so no shorter list is timed.
    persons.Collect(kPersonQueryInUse);
    ok = persons.GetCount() == static_cast<int>(kPersonCount);
  }
  // The child windows go before their host, while the member objects are still alive. A null
  // handle is skipped because the constructor may have returned before creating that window.
  ~CAllPersons() {
    if (relatives.m_hWnd != nullptr) relatives.DestroyWindow();
    if (list.m_hWnd != nullptr) list.DestroyWindow();
    if (host.m_hWnd != nullptr) host.DestroyWindow();
    ReconstructWorld();
  }
};

CAllPersons& World() {
  static CAllPersons world;
  return world;
}

void BM_GeneralListOpen(benchmark::State& state) {
  CAllPersons& w = World();
  if (!w.ok) {
    state.SkipWithError("no world");
    return;
  }
  const int set = static_cast<int>(state.range(0));
  // Measuring set 0 fills set 5 first, and measuring set 5 fills set 0 first, so the time shown
  // covers two fills.
  for (auto _ : state) {
    w.list.Fill(w.persons, set == 0 ? 5 : 0, nullptr);  // another set first: the columns are rebuilt
    w.list.Fill(w.persons, set, nullptr);
  }
  state.counters["persons"] = static_cast<double>(w.persons.GetCount());
}
BENCHMARK(BM_GeneralListOpen)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GeneralListSortEveryColumn(benchmark::State& state) {
  CAllPersons& w = World();
  if (!w.ok) {
    state.SkipWithError("no world");
    return;
  }
  w.list.Fill(w.persons, 5, nullptr);
  const int column = static_cast<int>(state.range(0));
  // The fill above is not timed. From the second iteration on, the sort starts from what the
  // previous one left, not from a fresh list.
  for (auto _ : state) w.list.SortByColumn(column);
}
// DenseRange includes both ends, so 0 to 34 gives 35 runs, one for each column of set 5.
BENCHMARK(BM_GeneralListSortEveryColumn)->DenseRange(0, 34)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_GeneralListTabSwitch(benchmark::State& state) {
  CAllPersons& w = World();
  if (!w.ok) {
    state.SkipWithError("no world");
    return;
  }
  int set = 0;
  for (auto _ : state) {
    // The step comes before the fill, so the first tab shown is set 1 and set 0 returns at the
    // wrap.
    set = (set + 1) % CGeneralListCtrl::kStandardSets;
    w.list.Fill(w.persons, set, nullptr, true);
  }
}
BENCHMARK(BM_GeneralListTabSwitch)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RelativesList(benchmark::State& state) {
  CAllPersons& w = World();
  if (!w.ok) {
    state.SkipWithError("no world");
    return;
  }
  // Person 3 is one of the twenty that fathers are drawn from; persons 20 to 499 make 480
  // children, about 480 / 20 = 24 for each father.
  CGeneral* father = g_World.General(3);
  for (auto _ : state) w.relatives.Fill(father);
  state.counters["rows"] = static_cast<double>(w.relatives.GetItemCount());
}
BENCHMARK(BM_RelativesList)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
