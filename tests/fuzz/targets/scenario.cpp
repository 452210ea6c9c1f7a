// The scenario files "SceDat1.zd" .. "SceDat4.zd": a new game of the first scenario from the
// input, as the new-game screen starts one (with the created rulers), on the map files the
// data folder lacks (their loader tells its own failure). A file that does not load leaves the
// world as it was; one that loads is then read through the world's checksum, which visits
// every table.
#include "tests/fuzz/FuzzSupport.h"
#include "turn/scenario/ScenarioFile.h"
#include "turn/Turn.h"
#include "world/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzStartHeadless();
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
