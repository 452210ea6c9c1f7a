// The autumn harvest: the year is good, poor or ordinary, and the cities, drawn in a shuffled
// order, get bumper or poor harvest marks on their territories until the winter clears them.
#include <utility>
#include <vector>

#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "dialogs/Dialogs.h"
#include "turn/Turn.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr u16 kYearChance = 30;
// City flag bit 5: an event protects the city this season.
constexpr u32 kProtectedMark = 1;
constexpr u16 kDrawnBase = 10;
constexpr u16 kDrawnSpread = 11;

enum class CYear { kOrdinary, kGood, kPoor };

CYear DrawYear() {
  if (Chance(kYearChance)) {
    theSoundManager.PlayEffect(0, FALSE, 1, 0);
    GameMessage("%s", MessageText(2038));
    return CYear::kGood;
  }
  if (Chance(kYearChance)) {
    theSoundManager.PlayEffect(1, FALSE, 1, 0);
    GameMessage("%s", MessageText(2039));
    return CYear::kPoor;
  }
  return CYear::kOrdinary;
}

}  // namespace

void AutumnHarvest() {
  const CYear year = DrawYear();
  std::vector<CCity*> cities(g_World.CityList().begin(), g_World.CityList().end());
  const u16 count = static_cast<u16>(cities.size());
  for (u16 k = 0; k < count; ++k) {
    const u16 a = Random(count);
    const u16 b = Random(count);
    if (a != b) std::swap(cities[a], cities[b]);
  }
  const u16 limit = static_cast<u16>(kDrawnBase + Random(kDrawnSpread));

  for (u16 j = 0; j < count; ++j) {
    CCity* city = cities[j];
    if (city->EventMark(kProtectedMark)) {
      if (city->HasBlightedCell()) ClearPoorHarvest(city);
      city->MarkBumperHarvest();
    } else if (city->HasBlightedCell()) {
      city->MarkPoorHarvest();
    } else if (j < limit) {
      if (year == CYear::kGood && !city->IsPlagued())
        city->MarkBumperHarvest();
      else if (year == CYear::kPoor && !city->HasFacility(CCity::kTechAgriculture) &&
               !city->HasFacility(CCity::kTechHerding))
        city->MarkPoorHarvest();
    }
  }
  ShowHarvestReport();
}
