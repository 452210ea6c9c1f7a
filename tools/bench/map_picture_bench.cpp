// What scrolling the strategic map costs: the map picture's window moved by a line (64 × 32,
// what a scroll-bar arrow asks) and by a page, the cells it uncovers read from "LargeMap.bmp"
// through the document's tile grid.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/data/File.h"
#include "framework/pictures/BufferedDIB.h"
#include "platform/Platform.h"
#include "tools/datagen/world/MapWriter.h"
#include "tools/datagen/pictures/PictureWriter.h"

namespace {

struct CMapPicture {
  std::string folder;
  CFile file;
  CMapDIB image;
  bool ok = false;

  CMapPicture() {
    char root[] = "/tmp/tarvas3-bench-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so root must be a writable array; it is copied
    // to folder only after the call succeeds.
    if (mkdtemp(root) == nullptr) return;
    folder = root;
    setenv("TARVAS3_DATA", folder.c_str(), 1);
    PlatformOptions options;
    options.nScreenWidth = 1024;
    options.nScreenHeight = 768;
    PlatformInit(BackendKind::Headless, options);
    if (!WritePictures(folder, GenerateMap(kDefaultMapSeed))) return;
    image.SetGrid(kLargeMapWidth / kLargeMapCellWidth, kLargeMapHeight / kLargeMapCellHeight,
                  SIZE{kLargeMapCellWidth, kLargeMapCellHeight}, nullptr, FALSE);
    // Read runs only when the open succeeded. The file stays open as a member because later
    // scrolls still read the uncovered cells from it.
    ok = file.Open("LargeMap.bmp", CFile::modeRead | CFile::shareDenyWrite) && image.Read(&file);
  }
  // The file is closed before its folder is deleted.
  ~CMapPicture() {
    file.Close();
    PlatformShutdown();
    std::filesystem::remove_all(folder);
  }
};

CMapPicture& Picture() {
  static CMapPicture picture;
  return picture;
}

void Scroll(benchmark::State& state, int dx, int dy) {
  CMapPicture& p = Picture();
  if (!p.ok) {
    state.SkipWithError("the map picture could not be read");
    return;
  }
  // The direction turns after each 20 steps, so the requests go out and back: 20 line steps ask
  // for 1280 × 640 pixels one way, then the same in reverse. The picture is shared, so a benchmark
  // starts where the previous run left the window.
  int sign = 1;
  int steps = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(p.image.ScrollBuffer(sign * dx, sign * dy));
    if (++steps == 20) {
      steps = 0;
      sign = -sign;
    }
  }
}

void BM_MapScrollLine(benchmark::State& state) { Scroll(state, 64, 32); }
void BM_MapScrollPage(benchmark::State& state) { Scroll(state, 640, 400); }

}  // namespace

BENCHMARK(BM_MapScrollLine);
BENCHMARK(BM_MapScrollPage);
