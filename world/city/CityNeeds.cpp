/*
 * Lowers a city's defence and gives a nation a culture item, each with its consequences: a smaller
 * scale redraws the territory and product sources, and a new item lifts a technology in the
 * nation's cities.
 */
#include "world/city/CityNeeds.h"

#include "app/Tarvas3App.h"
#include "world/World.h"

namespace CityNeeds {

void ReduceDefense(CCity* city, u32 n, bool notify) {
  if (!city) return;
  const u8 oldScale = city->ScaleFromDefense();
  city->DefenceField() = static_cast<u16>(n < city->Defence() ? city->Defence() - n : 1);
  const u8 scale = city->ScaleFromDefense();
  if (scale >= oldScale) return;
  city->ScaleRef() = scale;
  // The scale is already the smaller one here, so the old reach is released explicitly: from scale
  // 4, radius 6 goes before the new claim.
  city->ReleaseTerritory(oldScale + 2u);
  city->ClaimTerritory();
  city->RefreshProductSources();
  if (CNation* owner = city->OwnerNation()) owner->CheckWorkSites(notify);
  CTarvas3App::UpdatePanes(18, 13, city, 0);
}

bool AcquireCultureItem(CNation* nation, CCultureItem* item, bool announce, bool scene, const CCity* spared) {
  if (!nation || !item) return false;
  if (!announce) scene = false;
  const u8 index = g_World.IndexOf(item);
  if (index >= kCultureItemCount || nation->OwnsCultureItem(index)) return false;
  bool crossed = false;
  for (CCity* city : nation->Cities()) {
    if (city == spared || city->HasCultureItemRecord(item)) continue;
    // With |= the call still runs after crossed has become true, so later cities are raised too.
    crossed |= city->RaiseTech(item->Technology(), item->Amount(), announce, scene) != 0;
  }
  nation->GiveCultureItem(index);
  return crossed;
}

}  // namespace CityNeeds
