#include "world/city/CityNeeds.h"

#include "world/World.h"

namespace CityNeeds {

void LeaveCityWithUnit(CGeneral* person, CUnit* unit) {
  if (!person) return;
  person->SetSentToRecruit(false);
  if (CCity* city = person->City()) {
    const bool wasLord = city->Lord() == person;
    city->RemoveGeneral(person);
    if (unit) city->AddUnit(unit);
    if (wasLord) city->SortGenerals();
  }
  if (!unit) return;
  if (person->HasActed()) unit->SetActedBit();
  person->PositionField() = unit->Position();
}

bool AcquireCultureItem(CNation* nation, CCultureItem* item, bool announce, bool scene, const CCity* spared) {
  if (!nation || !item) return false;
  if (!announce) scene = false;
  const u8 index = g_World.IndexOf(item);
  if (index >= kCultureItemCount || nation->OwnsCultureItem(index)) return false;
  bool crossed = false;
  for (CCity* city : nation->Cities()) {
    if (city == spared || city->HasCultureItemRecord(item)) continue;
    crossed |= city->RaiseTech(item->Technology(), item->Amount(), announce, scene) != 0;
  }
  nation->GiveCultureItem(index);
  return crossed;
}

}  // namespace CityNeeds
