#include "world/city/CityNeeds.h"

#include "app/Tarvas3App.h"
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

void MoveToCity(CGeneral* person, CCity* city) {
  if (!person) return;
  CCity* present = person->City();
  if (!present) {
    if (!city) return;
    person->SetCity(g_World.IndexOf(city));
    city->AddGeneral(person, false);
    return;
  }
  CUnit* unit = person->Unit();
  if (unit && present->Units().Find(unit) >= 0) {
    unit->TransferToCity(city, true);
    person->SetCity(city ? g_World.IndexOf(city) : kCityCount);
  } else if (present->HasGeneral(person)) {
    present->RemoveGeneral(person);
    if (city) {
      city->AddGeneral(person, false);
      if (unit) unit->TransferToCity(city, false);
    }
    person->SetCity(city ? g_World.IndexOf(city) : kCityCount);
  }
  if (city && person->IsKing()) {
    city->ClearDelegation();
    CTarvas3App::UpdatePanes(3, 13, city, 0);
  }
}

void ReduceDefense(CCity* city, u32 n, bool notify) {
  if (!city) return;
  const u8 oldScale = city->ScaleFromDefense();
  city->DefenceField() = static_cast<u16>(n < city->Defence() ? city->Defence() - n : 1);
  const u8 scale = city->ScaleFromDefense();
  if (scale >= oldScale) return;
  city->ScaleRef() = scale;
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
    crossed |= city->RaiseTech(item->Technology(), item->Amount(), announce, scene) != 0;
  }
  nation->GiveCultureItem(index);
  return crossed;
}

}  // namespace CityNeeds
