#include "world/WorldRules.h"

#include "app/Tarvas3App.h"
#include "turn/names/Namers.h"
#include "units/MigrationUnit.h"
#include "units/UnitServices.h"
#include "world/city/CultureItem.h"
#include "world/map/Road.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr u8 kCultureItemKindLast = 3;  // items of a kind above this stay in the home city
constexpr u8 kTechFloor = 20;
constexpr u32 kBranchBits = 0x00FFFFFFu;  // the 24 troop branches
constexpr int kPlacementRadius = 100;
constexpr u8 kChronicleFounding = 1;
constexpr u8 kChronicleNewCity = 2;

// The city takes its records from the home city: defence, technology, items, branches.
void InheritFromHome(CCity* city, const CCity* home, const CGeneral* leader) {
  const u32 politics = leader ? leader->Politics() / 2u : 1u;
  const u32 base = politics < 1 ? 1 : politics < CCity::kMaxDefence ? politics : CCity::kMaxDefence;
  const u32 defence = base + home->TechLevel(CCity::kTechArchitecture) / 10u;
  city->DefenceField() = static_cast<u16>(defence < CCity::kMaxDefence ? defence : CCity::kMaxDefence);
  for (u8 p = 0; p < CCity::kProductKinds; ++p) {
    city->ProductStockField(p) = 0;
    city->ProductStateField(p) = CCity::kSourceSupply;
  }
  for (u8 t = 0; t < CCity::kTechCount; ++t) city->TechLevelField(t) = static_cast<u8>(home->TechLevel(t) / 2u);
  u8& agriculture = city->TechLevelField(CCity::kTechAgriculture);
  u8& herding = city->TechLevelField(CCity::kTechHerding);
  if (agriculture < kTechFloor && herding < kTechFloor) (agriculture >= herding ? agriculture : herding) = kTechFloor;
  city->TitlesField() = 0;
  for (u32 i = 0; i < CCity::kCultureSlots; ++i) {
    const u8 item = home->CultureItemSlot(i);
    const bool kept = item < kCultureItemCount && g_World.CultureItem(item)->Amount() <= kCultureItemKindLast;
    city->CultureItemSlotField(i) = kept ? item : CCity::kNoCultureItem;
  }
  city->BranchesField() = home->Branches() & kBranchBits;
  city->ConscriptionRef().Set(home->Conscription() ? 1 : 0);
}

// Units left on the city's cell move to a free cell near it.
void ClearCitySite(const CMapPoint& site) {
  CUnitList units;
  g_World.Map().CollectUnitsAt(site, units);
  for (CUnit* unit : units) {
    CMapPoint cell;
    FindPlacementCell(cell, site, unit, kPlacementRadius);
    if (cell != site) unit->MoveTo(cell);
  }
}

}  // namespace

bool NewCityFromMigration(CCity* city, CMigrationUnit* unit) {
  if (!city || !unit || !unit->IsUsed()) return false;
  CNation* nation = unit->Nation();
  CCity* home = unit->HomeCity();
  if (!nation || !home) return false;
  CGeneral* leader = unit->Leader();
  const CMapPoint site = unit->Position();

  city->OwnerNationField() = g_World.IndexOf(nation);
  InheritFromHome(city, home, leader);
  city->SoldiersField() = 0;
  const u32 recruits = unit->Gold() / 4u + 10u * ((leader ? leader->Battle() : 0u) + 300u);
  const u32 troops = home->TotalTroops();
  city->AddSoldiers(recruits < troops ? recruits : troops);
  nation->AddCity(city);
  city->Position() = site;
  city->ClearDelegation();
  city->WoundedField() = 0;
  city->SetStyle(home->Style());
  SetWordMax50000(city->GoldField(), unit->Gold());
  SetWordMax50000(city->FoodRef(), unit->Food());
  city->ScaleRef() = city->ScaleFromDefense();
  g_World.Map().PlaceCity(site, city);
  { CCityNamer namer(city); }
  if (leader) {
    leader->PositionField() = site;
    leader->MeritField().Assign(AddCapU8(leader->Merit(), 200, 255));
  }
  g_World.CityList().AddTail(city);
  city->ClaimTerritory();

  unit->MarkActed();
  unit->EnterCity(city);
  unit->Disband(false, true);
  ClearCitySite(site);

  CTarvas3App::UpdatePanes(0, 0, nullptr, 0);
  if (g_World.Map().HasRoadExit(site) || city->PortCount(false) > 0) RebuildRoadLinks();
  city->RefreshProductSources();
  g_World.Chronicle().AddEvent(kChronicleFounding, MessageTextCN(9200, city, nation), nation);
  g_World.Chronicle().AddEvent(kChronicleNewCity, MessageTextC(9258, city), nation);
  return true;
}
