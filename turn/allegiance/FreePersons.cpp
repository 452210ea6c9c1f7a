// Free persons: the service they offer to the city they stand on, the nation one founds on an
// empty city, their wandering toward a city that suits them, and the debut of a son whose
// father is alive.
#include "turn/allegiance/Allegiance.h"
#include "turn/allegiance/AllegianceSupport.h"
#include "turn/Turn.h"
#include "world/Queries.h"
#include "world/map/Area.h"
#include "world/map/WorldMap.h"
#include "world/person/Wife.h"
#include "world/text/Message.h"

using namespace allegiance;

namespace {

// DebutWithFather compares the age with this when the father is free: a son of 8 enters play, one
// of 7 does not.
constexpr u8 kChildAge = 8;
constexpr u8 kTitleSoldiers = CCity::kTechTactics;      // "군인의 도시"
constexpr u8 kTitleLearning = CCity::kTechScholarship;  // "학문의 도시"
constexpr u8 kGreatAbility = 70;
constexpr u16 kGreatAbilitySum = 200;
// WanderDestination passes 6 - k to Random, so this limit also bounds that argument. With 5 it
// runs from 6 down to 2; a limit of 7 would bring it to 0.
constexpr int kNearestCitiesLooked = 5;

bool IsServing(const CGeneral* p) { return p && (p->IsGeneral() || p->IsKing()); }

// The city's owner is the nation; a person's former nation none is owned by nobody.
bool OwnedBy(const CCity* city, const CNation* nation) { return nation && city->OwnerNation() == nation; }

// A title city he would go to: owned, not by his former nation, and its king or its region
// of a culture near his.
bool TitleCitySuits(const CCity* city, const CGeneral* person, const CNation* former) {
  // The former nation is ruled out before culture is looked at, so a near culture cannot bring him
  // back to it.
  if (!city || city->IsUnowned() || OwnedBy(city, former)) return false;
  const CGeneral* king = city->OwnerKing();
  if (king && person->CultureDistance(king) < 2) return true;
  const CArea* area = city->Area();
  if (!area) return false;
  const int zone = area->CultureZone();
  const int own = person->OriginCulture();
  // The ternary takes the absolute difference, so only the same or an adjoining culture number
  // passes: zone 3 against origin 4 gives 1 and suits, zone 3 against 5 gives 2 and does not.
  return (zone > own ? zone - own : own - zone) < 2;
}

}  // namespace

// ---- service offered on a city ----

u16 ServiceOfferChance(const CGeneral* person, const CCity* city) {
  // The added 1 keeps the divisor above zero. A culture distance of 0 or 1 divides by 1, and a
  // distance of 4 divides by 3, which turns the 80 below into 26 and the 20 into 6.
  const u32 divisor = person->CultureDistance(city->OwnerKing()) / 2u + 1u;
  CGeneralList persons;
  persons.CollectInCity(city, kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryKindKing);
  // One relative or bound person in the city is enough for the higher chance; further ones add
  // nothing. The person himself is left out of the comparison.
  for (const CGeneral* p : persons)
    if (p != person && (person->IsRelative(p) || person->IsBoundTo(p))) return static_cast<u16>(80u / divisor);
  return static_cast<u16>(20u / divisor);
}

// Ties decide first and without a draw: a bond or kinship with the lord or the king, then a liege
// who serves with either of them. Only a person without such ties depends on ability and culture.
bool ComputerLordAccepts(CGeneral* person, CCity* city, CNation* owner) {
  const CGeneral* lord = city->Lord();
  const CGeneral* king = owner->King();
  // A city without a lord has nobody to accept him, even if he is tied to the king.
  if (!lord) return false;
  if (person->IsBoundTo(lord) || person->IsBoundTo(king) || person->IsRelative(lord) || person->IsRelative(king))
    return true;
  if (const CGeneral* liege = person->Liege(); liege && (liege->ServesSameKing(lord) || liege->ServesSameKing(king)))
    return true;
  // An ability sum of 200 gives 50, and sharing the king's culture raises it to 75.
  const u32 chance = person->AbilitySum() / 4u + (person->IsSameCulture(king) ? 25u : 0u);
  return Chance(static_cast<u16>(chance));
}

// The player's answer replaces the whole test of ComputerLordAccepts. The words of refusal are
// spoken here, while those of acceptance wait in OfferServiceAtCity until the person has joined.
bool PlayerLordDecides(CGeneral* person, CCity* city, CNation* owner) {
  CGeneral* king = owner->King();
  city->NotifyMainWindow(false);
  if (ShowRecruitDialog(person, king, true) != 0) return true;
  Say(king, MessageTextPP(2121, king, person));
  Say(person, MessageTextPP(2123, person, king));
  return false;
}

void OfferServiceAtCity(CGeneral* person, CCity* city) {
  // A null city yields a null owner, so the next line stops for a missing city and an unowned one
  // alike.
  CNation* owner = city ? city->OwnerNation() : nullptr;
  if (!person || !person->IsFree() || !owner || person->FormerNation() == owner) return;
  // Two hurdles follow each other: this draw decides whether he offers himself at all, and only
  // then is the lord or the player asked.
  if (!Chance(ServiceOfferChance(person, city))) return;
  const bool accepted = owner->IsPlayer() ? PlayerLordDecides(person, city, owner) : ComputerLordAccepts(person, city, owner);
  if (!accepted) {
    // A nonzero draw makes the refusing nation his former nation. The test at the top then stops
    // further offers to it, and WanderDestination avoids its cities.
    if (Random(2) != 0) person->SetFormerNation(owner->Index());
    return;
  }
  person->JoinAsGeneral(city);
  if (owner->IsPlayer()) {
    CGeneral* king = owner->King();
    Say(king, MessageTextPP(2124, king, person));
    Say(person, MessageTextPP(2125, person, king));
  }
}

// ---- a nation founded on an empty city ----

void FoundNationOnEmptyCity(CGeneral* person) {
  if (!person || !person->IsFree()) return;
  // A null nation excludes no nation from the search, so a liege who is king anywhere keeps him
  // from founding his own. The next line extends this to a king related to his liege.
  if (FindLiegeKingAbroad(person, nullptr)) return;
  if (const CGeneral* liege = person->Liege(); liege && FindRelativeKingAbroad(liege, nullptr)) return;
  CCity* city = person->CityStandingIn();
  // No owner is not enough: a lord or soldiers left in the city also prevent the founding.
  if (!city || !city->IsUnowned() || city->Lord() || city->Soldiers() != 0) return;
  // Without a free nation record no nation can be founded: nothing is announced.
  if (!NationRecordFree()) return;
  person->NotifyMapView(false);
  person->Say(MessageTextPC(2133, person, city));
  ShowText(MessageTextPC(2138, person, city));
  CNation* nation = FoundNationFor(person, city);
  if (!nation) return;
  // FoundNationFor has only filled the nation's record. The city is given to it before the person
  // moves in and is crowned, as in Independence.
  city->SetOwner(nation, true);
  person->MoveToCity(city);
  person->PositionField() = city->Position();
  person->BecomeKing();
  GivesWifeIfNone(person);
}

// ---- wandering ----

CCity* WanderDestination(const CGeneral* person) {
  // The destinations are tried in order of preference: cities of relatives, the liege's city, a
  // title city that fits his abilities, then the nearest cities. The first step to yield a city
  // ends the search.
  const CNation* former = person->FormerNation();

  CGeneralList relatives;
  relatives.CollectRelatives(person, kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryKindKing);
  CCityList cities;
  for (const CGeneral* relative : relatives) {
    CCity* city = relative->City();
    // The Find test enters each city once, so several relatives in one city do not give it several
    // places in the random pick.
    if (city && relative->Nation() != former && cities.Find(city) < 0) cities.AddTail(city);
  }
  if (CCity* city = cities.RandomPick(former)) return city;

  // A liege who is neither general nor king is passed over, as is one whose city belongs to the
  // former nation.
  if (const CGeneral* liege = person->Liege(); IsServing(liege))
    if (CCity* city = liege->City(); city && !OwnedBy(city, former)) return city;

  if (person->Battle() >= kGreatAbility)
    if (CCity* city = FindCityWithFacility(kTitleSoldiers); TitleCitySuits(city, person, former)) return city;

  // Any one of the three marks is enough, so Politics of 70 qualifies with an ability sum below
  // 200. A strong fighter reaches this step too when the soldiers' city did not suit him.
  if (person->AbilitySum() >= kGreatAbilitySum || person->Politics() >= kGreatAbility || person->Wits() >= kGreatAbility)
    if (CCity* city = FindCityWithFacility(kTitleLearning); TitleCitySuits(city, person, former)) return city;

  CCityList nearest;
  nearest.CollectByDistance(person->Position());
  for (int k = 0; k < kNearestCitiesLooked && k < nearest.GetCount(); ++k) {
    CCity* city = nearest.GetAt(k);
    // A city of the former nation still uses up one of the five looks.
    if (OwnedBy(city, former)) continue;
    // A zero draw passes the city over. When this happens to every candidate, the result is null
    // and WanderStep leaves him where he is.
    if (Random(static_cast<u16>(6 - k)) != 0) return city;
  }
  return nullptr;
}

void WanderStep(CGeneral* person) {
  if (!person || !person->IsFree()) return;
  // The destination is worked out afresh in each step and stored nowhere, so his aim can change
  // along the way.
  const CCity* destination = WanderDestination(person);
  if (!destination) return;
  MovePointToward(person->PositionField(), destination->Position(), Random(10) + 10);
}

// ---- a debut beside the father ----

void DebutWithFather(CGeneral* person, CGeneral* father) {
  if (!person || !father) return;
  // The father's state decides the debut. A serving father brings his son into his own city, a
  // free father has him appear where he stands, and a father who is neither leaves the son
  // unchanged.
  if (IsServing(father)) {
    CCity* city = father->City();
    if (!city) return;
    person->DebutAtCity(city);
    if (!father->IsUnderPlayer()) return;
    // The king is read after the debut, because the son has to be placed in the city before his
    // own king can be named in the message.
    CGeneral* king = person->King();
    city->NotifyMainWindow(false);
    PlayEffect(kEffectGood);
    ShowText(MessageTextPPPC(2016, person, king, nullptr, city));
    if (person->IsChild())
      father->Say(MessageTextPPP(2018, father, father->King(), person));
    else
      person->Say(MessageTextPP(2017, person, king));
    return;
  }
  if (father->IsFree()) {
    if (person->Age() >= kChildAge)
      person->DebutAsFreePerson(father->Position());
    else
      person->Die(nullptr, false);
  }
}
