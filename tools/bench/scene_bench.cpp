// The scene window's drawing: one stage command's redraw (a figure updated on a court of
// figures and tables) and a full background wipe (240 flushes), headless on the generated
// pictures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "events/scenes/DinnerDlg.h"
#include "events/scenes/Scene.h"
#include "events/scenes/SceneFigure.h"
#include "platform/backend/Headless.h"
#include "platform/Platform.h"
#include "res/Resource.h"
#include "tools/datagen/SceneWriter.h"
#include "world/city/City.h"
#include "world/person/General.h"

namespace {

// Times two kinds of redraw on one dinner window that both benchmarks share. The first call of
// Bench() writes the picture files, points the data folder variable at them and starts the
// platform, in that order, then fills the scene, opens the window and runs pending work until
// idle, so that this is not timed. Pose and background carry over from one benchmark to the next.
struct CSceneBench {
  CSceneBench() {
    const std::string folder = "/tmp/tarvas3-scene-bench-" + std::to_string(getpid());
    WriteSceneFiles(folder);
    setenv("TARVAS3_DATA", folder.c_str(), 1);
    PlatformInit(BackendKind::Headless);
    hall.SetStyle(1);
    for (u32 i = 0; i < 8; ++i) scene.AddFigure(new CPersonFigure(&guest, 9 + i));
    scene.AddSeats(&hall, 4);
    window = std::make_unique<CDinnerDlg>(&scene, 1, "", nullptr);
    window->Create(IDD_DINNER, nullptr);
    window->ShowWindow(SW_SHOW);
    window->SetBackground(1);
    HeadlessRunUntilIdle();
  }
  CGeneral guest;
  CCity hall;
  CScene scene;
  // Declared last so that it is destroyed first, while the scene it points to still exists.
  std::unique_ptr<CDinnerDlg> window;
};

CSceneBench& Bench() {
  static CSceneBench bench;
  return bench;
}

void BM_StageCommandRedraw(benchmark::State& state) {
  CSceneBench& b = Bench();
  CSceneFigure* figure = b.scene.Figures()[3];
  for (auto _ : state) {
    // Flipping the lowest bit gives a different pose on each pass, such as 0, 1, 0.
    figure->SetPose(static_cast<u8>(figure->Pose() ^ 1));
    benchmark::DoNotOptimize(b.window->StageCommand(StageCommand{kStageUpdate, kStageFigure, figure, 0}));
  }
}
BENCHMARK(BM_StageCommandRedraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BackgroundWipe(benchmark::State& state) {
  CSceneBench& b = Bench();
  u32 id = 0;
  // Cycles through 0 to 6, so each wipe after the first goes to a different background than the
  // one before.
  for (auto _ : state) b.window->SetBackground(id++ % 7);
}
BENCHMARK(BM_BackgroundWipe)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
