// One whole computer season of a generated scenario after five years of autoplay: every
// nation planned, the standing orders run, the wars they start fought. Each run plays the
// five years again and times the season after them alone; the planners' share is counted
// apart ("planner_ms"). Run with --benchmark_repetitions for the median.
#include <benchmark/benchmark.h>

#include <time.h>

#include <string>

#include "ai/Planner.h"
#include "tools/autoplay/Autoplay.h"
#include "world/World.h"

namespace {

// Seconds of the monotonic clock (the library's chrono cannot be compiled to code page 949).
double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

constexpr int kYearsBefore = 5;
constexpr int kSeasonsBefore = 6 * kYearsBefore;

double g_plannerSeconds = 0;

void TimedPlanner(CNation* nation) {
  const double start = Now();
  RunPlanner(nation);
  g_plannerSeconds += Now() - start;
}

void BM_ComputerSeason(benchmark::State& state) {
  const u32 scenario = static_cast<u32>(state.range(0));
  double planner = 0;
  for (auto _ : state) {
    double start = 0;
    double seconds = 0;
    CAutoplayOptions options;
    options.scenario = scenario;
    options.seed = 1;
    options.seasons = kSeasonsBefore + 1;
    options.afterSeason = [&](int season) {
      if (season == kSeasonsBefore) {
        g_PhaseServices.m_runPlanner = TimedPlanner;
        g_plannerSeconds = 0;
        start = Now();
      } else if (season == kSeasonsBefore + 1) {
        seconds = Now() - start;
      }
    };
    std::string output, error;
    if (RunAutoplay(options, output, error) != 0) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(seconds);
    planner += g_plannerSeconds;
  }
  state.counters["planner_ms"] = benchmark::Counter(1000 * planner / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ComputerSeason)->DenseRange(0, 3)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
