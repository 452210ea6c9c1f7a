// Season step 31: every city of the world's list of cities in play redraws its territory, and
// every nation brings its work units in line with the new borders.
#include "turn/Turn.h"
#include "world/Lists.h"
#include "world/World.h"

void SeasonStepNationRefresh() {
  CCityList cities;
  for (CCity* city : g_World.CityList()) cities.AddTail(city);
  for (CCity* city : cities) {
    city->RecomputeTerritory();
    city->ClaimTerritory();
  }
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* nation = g_World.Nation(i);
    if (nation->Exists()) nation->CheckWorkSites(true);
  }
}
