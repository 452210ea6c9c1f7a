// The scenario files "SceDat1.zd" .. "SceDat4.zd": a new game of the first scenario from the
// input, as the new-game screen starts one (with the created rulers), on map files of plain
// land written once (a new game refuses to start without readable map files). A file that does
// not load leaves the world as it was; one that loads is then read through the world's
// checksum, which visits every table.
#include <vector>

#include "tests/fuzz/FuzzSupport.h"
#include "turn/scenario/ScenarioFile.h"
#include "turn/Turn.h"
#include "world/map/MapCell.h"
#include "world/map/MapFile.h"
#include "world/World.h"

namespace {

// "MapFix.zd": plain land of region 0 without products, no sea-route node; "MapVar1.zd": no
// facility and no road.
void WriteMapFiles() {
  std::vector<u8> fix(kMapFixFileSize, 0);
  for (std::size_t i = 0; i < kMapCellTripleBytes; i += 3) {
    fix[kMapFileHeaderSize + i] = kLandPlain;
    fix[kMapFileHeaderSize + i + 2] = kMapFileNoProduct;
  }
  const CSeaRouteFileRecord unused;
  for (std::size_t n = 0; n < kSeaRouteRecordCount; ++n) unused.Write(&fix[kSeaRouteRecordOffset + kSeaRouteRecordSize * n]);
  const std::vector<u8> var(kMapVarFileSize, 0xFF);
  FuzzWriteDataFile("MapFix.zd", fix.data(), fix.size());
  FuzzWriteDataFile("MapVar1.zd", var.data(), var.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzStartHeadless();
  static const bool mapWritten = (WriteMapFiles(), true);
  (void)mapWritten;
  ReconstructWorld();
  SeedRandom(1188);
  FuzzWriteDataFile(ScenarioFileName(0), data, size);
  static const std::uint64_t fresh = g_World.Checksum();
  if (!NewGameFromScenario(1)) {
    FuzzCheck(g_World.Checksum() == fresh, "a scenario that does not load leaves the world as it was");
    return 0;
  }
  g_World.Checksum();
  return 0;
}
