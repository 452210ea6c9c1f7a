// Until the application's windows exist, the game starts its world headless and reports it.
#include <cinttypes>
#include <cstdio>

#include "world/World.h"

int main() {
  CWorld& world = g_World;
  std::printf("tarvas3: the application's windows are not built yet; the world runs headless.\n");
  std::printf("year %u, season %u, phase %d, options 0x%08" PRIx32 "\n", world.Year(), world.Season(),
              world.Phase(), world.Options());
  std::printf("nations %d, cities %d, persons %d, consorts %d, daughters %d\n", world.NationCount(),
              world.CityCount(), world.PersonCount(), world.WifeCount(), world.DaughterCount());
  std::printf("world checksum %016" PRIx64 "\n", world.Checksum());
  return 0;
}
