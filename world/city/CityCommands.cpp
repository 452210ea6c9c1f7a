// The commands that belong to a city itself: giving it up, banquets, sending a person out to
// recruit, and the test of a city hemmed in by enemy armies.
#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Frame.h"
#include "events/Events.h"
#include "events/scenes/BanquetScene.h"
#include "turn/Turn.h"
#include "units/MoveUnit.h"
#include "units/UnitServices.h"
#include "units/work/WorkUnit.h"
#include "world/map/Road.h"
#include "world/Queries.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr int kPlacementRadius = 100;
constexpr u8 kChronicleAbandoned = 3;
constexpr u8 kCountMax = 255;
constexpr u8 kBanquetLoyalty = 3;
// The king's consorts a banquet may bring: in use, married, not expecting.
constexpr u32 kBanquetConsorts = kWifeQueryInUse | kWifeQueryMarried | kWifeQueryNotPregnant;

u8 KindOf(const CUnit* unit) {
  u8 kind = 0;
  return unit->Kind(kind);
}

// The person, through his unit when he leads one, has acted this season.
void MarkActed(CGeneral* person) {
  if (CUnit* unit = person->Unit())
    unit->MarkActed();
  else
    person->SetActed();
}

// The abandoned city's persons and units go to the chosen city: units sent out with their
// leaders or alone, persons inside walking there with their units or in move units.
void MoveEveryoneTo(CCity* city, CCity* chosen) {
  CUnitList units;
  for (CUnit* unit : city->Units()) units.AddTail(unit);
  for (CUnit* unit : units) {
    if (CGeneral* leader = unit->Leader()) {
      leader->MoveToCity(chosen);
    } else {
      city->RemoveUnit(unit);
      unit->TransferToCity(chosen, true);
    }
    if (KindOf(unit) == kUnitKindWork) static_cast<CWorkUnit*>(unit)->SetWorkLeft(0);
  }

  CGeneralList persons;
  for (CGeneral* person : city->Persons()) persons.AddTail(person);
  for (CGeneral* person : persons) {
    CUnit* unit = person->Unit();
    if (unit) {
      CMapPoint cell;
      FindPlacementCell(cell, city->Position(), unit, kPlacementRadius);
      unit->LeaveHomeCity();
      unit->MoveTo(cell);
    } else if ((unit = CreateMoveUnitFor(person)) != nullptr) {
      person->LeaveCityWithUnit(unit);
    }
    person->MoveToCity(chosen);
    if (unit) {
      unit->OrderReturnHome();
    } else {
      // No move unit could be made: he goes straight into the chosen city.
      person->PositionField() = chosen->Position();
    }
  }
}

// The road directions of an empty cell: toward each neighbour on the map whose road points
// back, and toward bays.
u8 RoadsTowardNeighbours(const CMapPoint& p) {
  const CWorldMap& map = g_World.Map();
  u8 bits = 0;
  for (u8 d = 0; d < kDirectionCount; ++d) {
    CMapPoint q = p;
    StepMapPoint(q, d);
    if (!IsMapPointInMap(q)) continue;
    const CMapCell& cell = map.Cell(q);
    const u8 back = static_cast<u8>(1u << ReverseDirection(d));
    if (cell.IsBay() || (cell.RoadDirectionsValue() & back) != 0) bits = static_cast<u8>(bits | (1u << d));
  }
  return bits;
}

void ClearSite(const CMapPoint& p) {
  CMapCell& cell = g_World.Map().Cell(p);
  cell.TerritoryCityAssign(kTerritoryCityNone);
  cell.FacilityKindAssign(kFacilityNone);
  cell.FacilityLevelAssign(0);
  cell.StyleAssign(kStyleNone);
  // A bay's road bits hold its sea-route node.
  if (!cell.IsBay()) cell.RoadDirectionsAssign(RoadsTowardNeighbours(p));
}

}  // namespace

// ---- giving a city up ----

bool AbandonCity(CCity* city) {
  if (!city || !city->IsPlaced()) return false;
  CNation* nation = city->OwnerNation();
  CCityList others;
  if (nation)
    for (CCity* other : nation->Cities())
      if (other != city) others.AddTail(other);

  CCity* chosen = nullptr;
  if (!city->Persons().IsEmpty() || !city->Units().IsEmpty()) {
    chosen = ChooseCity(others, nullptr, "장군을 이동할 도시를 선택하세요.", 0, true);
    if (!chosen) return false;
  }
  if (!GameAskYesNo("%s", MessageTextC(9007, city))) return false;

  CTarvas3Frame::CloseCityWindow(city);
  if (nation) nation->CitiesAbandonedField() = AddCapU8(nation->CitiesAbandonedField(), 1, kCountMax);

  if (chosen) MoveEveryoneTo(city, chosen);
  // Caravans waiting inside have nobody to follow: they go whether or not a city was chosen.
  CCaravanUnitList caravans;
  caravans.Collect(kFieldUnitQueryInUse | kFieldUnitQueryInsideHome, nullptr, city);
  for (CCaravanUnit* caravan : caravans) caravan->Disband(true, false);

  CUnitList aimed;
  aimed.CollectAll(kUnitQueryInUse);
  for (CUnit* unit : aimed) {
    if (unit->TargetCity() != city) continue;
    const bool keepsAction = KindOf(unit) == kUnitKindWork && static_cast<CWorkUnit*>(unit)->HasContinueFlag();
    unit->ClearOrder(!keepsAction);
  }

  const CMapPoint site = city->Position();
  ClearSite(site);
  city->ReleaseTerritory(city->TerritoryRadius());
  g_World.CityList().Remove(city);
  if (nation) nation->RemoveCity(city);
  RebuildRoadLinks();
  g_World.Chronicle().AddEvent(kChronicleAbandoned, MessageTextC(9259, city), nation);
  SeasonStepNationRefresh();
  SpecialEventAfterAbandon(nation, city);

  const u8 zone = city->Style();
  city->Reset();
  city->SetStyle(zone);
  CTarvas3App::UpdatePanes(0, 0, nullptr, 0);
  CTarvas3Frame::RefreshInfoWindows(true);

  const u8 index = g_World.IndexOf(city);
  for (CCity* other : g_World.CityList()) {
    if (!other->IsPlaced() || other->DelegationTargetIndex() != index) continue;
    other->SetDelegationTargetIndex(CCity::kNoCity);
    if (other->IsDelegated()) {
      other->ClearDelegation();
      other->SetDomesticPolicy();
    }
  }
  city->OwnerNationField() = CCity::kNoNation;
  return true;
}

// ---- banquets ----

bool CCity::CanHoldBanquet() const {
  const CGeneral* lord = Lord();
  if (!lord || lord->HasActed()) return false;
  CGeneralList guests;
  if (GuestsInReach(guests) > 0) return true;
  return lord->IsKing();
}

void CCity::HoldBanquet() {
  if (!CanHoldBanquet()) return;
  CGeneral* lord = Lord();
  CWifeList consorts;
  if (lord->IsKing()) consorts.Collect(kBanquetConsorts, nullptr, lord);
  CGeneralList guests;
  GuestsInReach(guests);
  if (ShowBanquetPreparation(this, consorts, guests) == 0) return;
  if (!consorts.IsEmpty())
    if (CNation* owner = OwnerNation()) owner->SetReignSeasons(0);
  RunBanquet(lord, consorts, guests);
  CTarvas3App::UpdatePanes(0, 0, nullptr, 0);
}

void CCity::HoldComputerBanquet(CWifeList& consorts, CGeneralList& guests) {
  CGeneral* lord = Lord();
  if (!lord || (consorts.IsEmpty() && guests.IsEmpty())) return;
  if (!consorts.IsEmpty())
    if (CNation* owner = OwnerNation()) owner->SetReignSeasons(0);
  ++g_BanquetTally.computerBanquets;
  for (CWife* consort : consorts)
    if (Chance(ConceptionChance(lord, consort))) {
      consort->Conceive();
      ++g_BanquetTally.conceptions;
    }
  for (CGeneral* guest : guests) {
    guest->LoyaltyField().Assign(static_cast<u32>(guest->Loyalty()) + kBanquetLoyalty);
    MarkActed(guest);
  }
  MarkActed(lord);
}

// ---- recruiting and the surrounded test ----

void CCity::AssignRecruiter(CGeneral* person) {
  if (!person) return;
  person->SetSentToRecruit(true);
  if (IsPlayerCity() && !IsDelegated()) person->Say(MessageTextPP(1201, person, person->King()));
  MarkActed(person);
}

bool CCity::CheckNotSurrounded() const {
  if (HasOpenSide()) return true;
  if (IsPlayerCity() && !IsDelegated()) GameMessage("%s", MessageText(1226));
  return false;
}
