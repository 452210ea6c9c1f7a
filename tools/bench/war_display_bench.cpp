// What drawing the battle field costs: composing the field picture from the packs once, a
// full redraw of a 1024 × 768 pane of a generated siege (the picture, 20 corps with banners
// and soldier counts, the castle's installations and obstacles, rain), and one frame of a volley
// in flight (twenty arrows moved, then the pane redrawn). TARVAS3_BENCH_SHOT=<folder> saves
// the last redraws there as "siege.raw" and "volley.raw".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "battle/field/WarGeometry.h"
#include "battle/screen/WarGraphics.h"
#include "battle/screen/WarMapView.h"
#include "framework/visual/VisualObject.h"
#include "platform/Platform.h"
#include "tools/datagen/battle/WarMapWriter.h"
#include "tools/datagen/battle/WarPackWriter.h"
#include "world/World.h"
#include "world/city/City.h"

namespace {

constexpr int kPaneWidth = 1024;
constexpr int kPaneHeight = 768;

// The generated siege and the pane it is drawn into. The constructor works in a fixed order:
// folder, platform, packs, world, field, graphics, objects. A failed step returns with ok still
// false, and the benchmarks test ok before they touch anything else.
struct CSiegeScreen {
  std::string folder;
  CWarField field;
  CWarGraphics* graphics = nullptr;
  CVisualObjectList list;
  CDIB pane;
  RECT origin{};
  std::vector<CVisualObject*> arrows;
  bool ok = false;

  CSiegeScreen() {
    // A writable array, because mkdtemp puts the folder's real name over the X's.
    char root[] = "/tmp/tarvas3-war-bench-XXXXXX";
    if (mkdtemp(root) == nullptr) return;
    folder = root;
    // Set before the platform starts and before anything is loaded, so that code reading the
    // variable finds the folder the packs are written to.
    setenv("TARVAS3_DATA", folder.c_str(), 1);
    PlatformOptions options;
    options.nScreenWidth = kPaneWidth;
    options.nScreenHeight = kPaneHeight;
    PlatformInit(BackendKind::Headless, options);
    if (!WriteWarMap(folder) || !WriteWarPicturePacks(folder)) return;
    ReconstructWorld();
    // A city of defence 300 on the battle cell.
    const CMapPoint at(40, 40);
    CMapCell cell;
    cell.LandTypeAssign(kLandPlain);
    cell.FacilityKindAssign(kFacilityCitySite);
    cell.StyleAssign(2);
    cell.AreaAssign(3);
    cell.TerritoryCityAssign(0);
    g_World.Map().Cell(at) = cell;
    CCity* city = g_World.City(0);
    city->Position() = at;
    city->DefenceField() = 300;
    // The cell, the city and the battle's position are in place before LoadField runs, since the
    // field is that of a siege on this cell.
    g_World.Battle().Cell() = at;
    if (!field.LoadField()) return;
    g_World.Battle().FieldField() = &field;
    graphics = new CWarGraphics;
    // This reference is the screen's own; the destructor gives it back with Release.
    graphics->AddRef();
    g_World.Battle().GraphicsField() = graphics;
    if (!graphics->BuildFieldPicture()) return;
    // Centres the pane on the picture. Right and bottom are left 0 here and derived from left and
    // top in the next two lines.
    origin = RECT{(kWarPictureWidth - kPaneWidth) / 2, (kWarPictureHeight - kPaneHeight) / 2, 0, 0};
    origin.right = origin.left + kPaneWidth;
    origin.bottom = origin.top + kPaneHeight;
    pane.CreateLike(graphics->GetHeader(), kPaneWidth, kPaneHeight, 0);
    for (CWarObstacle* o : field.Obstacles()) CreateWarVOs(&list, kWarVOObstacle, reinterpret_cast<INT_PTR>(o), 0);
    for (CWarInstallation* i : field.Installations()) CreateWarVOs(&list, kWarVOInstallation, reinterpret_cast<INT_PTR>(i), 0);
    // Twenty corps in two lines across the middle of the field, banners and soldier counts.
    for (int n = 0; n < 20; ++n) {
      // Columns 3 to 12, ten corps to a row: n = 13 stands at column 6 of row 10, n = 3 at the
      // same column of row 5.
      const CMapPoint p(static_cast<s16>(3 + n % 10), static_cast<s16>(n < 10 ? 5 : 10));
      const CMapPoint screen = CellToScreenPoint(p);
      const u32 graphic = static_cast<u32>(n % 8);
      const u32 facing = n < 10 ? 1u : 3u;
      CDIB* body = graphics->GetSprite(CorpsSpriteCode(graphic, 0, facing, 1), kWarSpriteCorps);
      // A missing body gives up the whole screen, while a missing banner or number below only
      // leaves that object out.
      if (body == nullptr) return;
      const s32 key = MakeFineDrawKey(p, 7);
      AddWarVO(&list, body, kWarVOFlagBody, kWarVOBody, 0, screen.x + 28, screen.y - 32, key);
      CDIB* banner = graphics->GetSprite(static_cast<u16>((n < 10 ? 80 : 78) + 18), kWarSpriteMark);
      // Setting bits in the key can only raise it, so the banner never sorts before the body it
      // belongs to. The sprite code is 98 for the first row and 96 for the second.
      if (banner) AddWarVO(&list, banner, kWarVOFlagBanner, kWarVOBanner, 0, screen.x + 51, screen.y - 29, key | 9);
      // Spreads the soldier counts from 100 (n = 0) to 803 (n = 19), so the labels differ from
      // corps to corps.
      CDIB* number = graphics->GetSprite(static_cast<u16>(100 + 37 * n), kWarSpriteNumber);
      if (number)
        AddWarVO(&list, number, kWarVOFlagNumber | kWarVOFlagSoldiers, kWarVOLabel, 0, screen.x + 38, screen.y + 22, kWarVOTop);
    }
    CreateWarVOs(&list, kWarVOWeather, 0, 0);
    ok = true;
  }
  ~CSiegeScreen() {
    // The objects draw sprites fetched from the graphics, so they go before the reference is
    // released. The world's two pointers are cleared in between, because the world would otherwise
    // keep pointing at a field and graphics that end with this screen.
    list.RemoveAll(TRUE);
    g_World.Battle().GraphicsField() = nullptr;
    g_World.Battle().FieldField() = nullptr;
    if (graphics) graphics->Release();
    // The files go first: a folder can be removed only when it is empty.
    for (const char* f : {"WarMap.zd", "WLandCG.zd", "WHurdCG.zd", "WInstCG.zd", "WMarkCG.zd", "WCorpsCG.zd"})
      std::remove((folder + "/" + f).c_str());
    std::remove(folder.c_str());
  }

  // The pane's back buffer drawn again: the picture's part, then every object in key order.
  void Redraw() {
    // The picture's part covers the full pane, so the last frame needs no clearing. The loop after
    // it has no step of its own because GetNext moves pos on.
    graphics->Blit(&pane, 0, 0, kPaneWidth, kPaneHeight, origin.left, origin.top, CDIB::kNoKey);
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
      static_cast<CVisualObject*>(list.GetNext(pos))->Draw(&pane, &origin, &origin);
  }
  // Adds the arrows to the same list as the other objects, so Redraw draws them too; the vector
  // only keeps their pointers for moving them. Columns repeat after ten, so n = 4 and n = 14 both
  // start at column 7. Their key lies one below that of the soldier counts.
  void StartVolley() {
    CDIB* arrow = graphics->GetSprite(27, kWarSpriteMark);
    for (int n = 0; n < 20; ++n) {
      const CMapPoint screen = CellToScreenPoint(CMapPoint(static_cast<s16>(3 + n % 10), 6));
      arrows.push_back(AddWarVO(&list, arrow, kWarVOFlagEffect, kWarVOEffectMark, 0, screen.x + 30, screen.y, kWarVOTop - 1));
    }
  }
  // One step is 2 pixels right and 12 down, with the phase running 0, 1, 2, 0. BM_VolleyFrame
  // relies on these two distances when it sets the arrows back.
  void VolleyFrame(int frame) {
    for (CVisualObject* a : arrows) {
      a->SetPos(a->GetX() + 2, a->GetY() + 12);
      a->SetPhase(frame % 3);
    }
    Redraw();
  }
  // The pane as a plain file: width and height (u16 each), the 256 colours (RGB), the rows
  // top first.
  void Shot(const char* name) {
    const char* to = std::getenv("TARVAS3_BENCH_SHOT");
    if (to == nullptr) return;
    std::FILE* f = std::fopen((std::string(to) + "/" + name).c_str(), "wb");
    if (f == nullptr) return;
    // Written in the machine's own byte order. The whole file is 4 + 768 + 1024 × 768 = 787204
    // bytes.
    const u16 size[2] = {kPaneWidth, kPaneHeight};
    std::fwrite(size, sizeof size, 1, f);
    const RGBQUAD* colours = pane.GetColorTable();
    for (int i = 0; i < 256; ++i) {
      const u8 rgb[3] = {colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue};
      std::fwrite(rgb, 3, 1, f);
    }
    // Row by row through GetPixelAddress, so the file does not depend on how the picture orders or
    // pads its rows in memory. A pixel is one byte, an index into the colours above.
    for (int y = 0; y < kPaneHeight; ++y) std::fwrite(pane.GetPixelAddress(0, y), 1, kPaneWidth, f);
    std::fclose(f);
  }
};

// One screen for the three benchmarks, built on the first call. Arrows added by the volley
// therefore stay in the list for whatever is drawn later.
CSiegeScreen& Screen() {
  static CSiegeScreen screen;
  return screen;
}

void BM_BuildFieldPicture(benchmark::State& state) {
  CSiegeScreen& s = Screen();
  if (!s.ok) {
    state.SkipWithError("no field");
    return;
  }
  // The constructor has built the picture once already, so this times building it again on the
  // same graphics object.
  for (auto _ : state) benchmark::DoNotOptimize(s.graphics->BuildFieldPicture());
}
BENCHMARK(BM_BuildFieldPicture)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SiegeRedraw(benchmark::State& state) {
  CSiegeScreen& s = Screen();
  if (!s.ok) {
    state.SkipWithError("no field");
    return;
  }
  for (auto _ : state) s.Redraw();
  state.counters["objects"] = static_cast<double>(s.list.GetCount());
  // After the loop, so the file is outside the measured time. A later repetition writes over the
  // file of the one before.
  s.Shot("siege.raw");
}
BENCHMARK(BM_SiegeRedraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_VolleyFrame(benchmark::State& state) {
  CSiegeScreen& s = Screen();
  if (!s.ok) {
    state.SkipWithError("no field");
    return;
  }
  // The library calls this function several times, and the screen outlives each call; without the
  // test each call would add twenty more arrows.
  if (s.arrows.empty()) s.StartVolley();
  int frame = 0;
  for (auto _ : state) {
    // Eight steps move an arrow by 8 × 2 = 16 and 8 × 12 = 96 pixels, which is what is taken off
    // here, so a long run does not carry the arrows out of the pane. At frame 0 nothing has moved
    // yet.
    if (frame > 0 && frame % 8 == 0) {
      for (CVisualObject* a : s.arrows) a->SetPos(a->GetX() - 16, a->GetY() - 96);
    }
    s.VolleyFrame(frame++);
  }
  s.Shot("volley.raw");
}
BENCHMARK(BM_VolleyFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
