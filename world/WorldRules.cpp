/*
 * Builds two kinds of record from random draws and existing records: a free person shaped by a
 * city's technologies, and a city founded by a settlers' unit. It also steps to diagonal cells and
 * names the culture regions. CreateNewGeneral runs the draw helpers in a fixed order, because the
 * specialties read the politics and battle set before them and the personality reads the finished
 * abilities. NewCityFromMigration makes its checks first, then fills the city record, puts it on
 * the map, names it and ends the unit. The shared state lives in g_World.
 */
#include "world/WorldRules.h"

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "turn/Turn.h"
#include "units/transport/MigrationUnit.h"
#include "units/UnitServices.h"
#include "world/map/Road.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

const char* const kCultureRegionNames[kCultureRegionCount] = {"일본", "중국", "몽골", "인도",
                                                              "이슬람", "동유럽", "서유럽"};

}  // namespace

const char* CultureRegionName(u32 zone) { return zone < kCultureRegionCount ? kCultureRegionNames[zone] : ""; }

// ---- a new general ----

namespace {

constexpr u16 kBirthYearOfZero = 1100;
constexpr u32 kUniversity = CCity::kTechScholarship;  // facility 6
constexpr u32 kTrainingGround = CCity::kTechTactics;  // facility 3
constexpr u32 kHospital = CCity::kTechMedicine;       // facility 8

// The specialties of each group in the order they are tried, with the technology that
// teaches each.
struct CSpecialtyTrial {
  u8 specialty;
  u8 technology;
};
// Specialties 0 to 5 here and 6 to 11 below do not overlap, so writing one group leaves the other
// alone. The order counts: a full quota ends the trials, so early entries are likelier to be
// reached.
constexpr CSpecialtyTrial kPoliticalTrials[6] = {
    {0, CCity::kTechAgriculture}, {1, CCity::kTechCrafts}, {2, CCity::kTechArchitecture},
    {3, CCity::kTechArt},         {4, CCity::kTechScholarship}, {5, CCity::kTechMedicine}};
constexpr CSpecialtyTrial kBattleTrials[6] = {
    {6, CCity::kTechHerding}, {7, CCity::kTechAgriculture},  {8, CCity::kTechWeapons},
    {9, CCity::kTechCrafts},  {10, CCity::kTechArchitecture}, {11, CCity::kTechTactics}};

u32 Level(const CCity* city, u32 technology) { return city ? city->TechLevel(technology) : 0u; }
bool HasFacility(const CCity* city, u32 i) { return city && city->HasFacility(i); }

// The same draw for both groups: the ability decides the shift of the chance.
bool SpecialtyChance(const CCity* city, u32 ability, u32 technology, u32 academy) {
  // A technology's number is also its facility's number. Level 80 with the facility gives 20 + 20
  // = 40; an ability below 40 turns that into 20, 40 to 59 leaves it, and 60 or more makes it 50.
  const u32 p = Level(city, technology) / 4u + (HasFacility(city, technology) || HasFacility(city, academy) ? 20u : 0u);
  if (ability < 40) return Chance(static_cast<u16>(p > 20 ? p - 20 : 0));
  if (ability > 59) return Chance(static_cast<u16>(p + 10));
  return Chance(static_cast<u16>(p));
}

// Tries the group's specialties in order until n are granted; the group's bits are then
// written at once.
template <class Trial>
void GrantSpecialties(CGeneral* person, const CSpecialtyTrial (&trials)[6], Trial trial) {
  const u32 n = SpecialtyCount();
  u32 granted = 0;
  // There is one pass only, so a person can end with fewer than n, even none. With n = 2 and
  // successes at entries 0 and 3, entries 4 and 5 are not tried and are written as lost.
  bool gained[6] = {};
  for (int i = 0; i < 6 && granted < n; ++i) {
    if (!trial(trials[i].technology)) continue;
    gained[i] = true;
    ++granted;
  }
  for (int i = 0; i < 6; ++i) {
    if (gained[i])
      person->GainSpecialty(trials[i].specialty);
    else
      person->LoseSpecialty(trials[i].specialty);
  }
}

}  // namespace

u32 HighestTechLevel(const CCity* city, u32 a, u32 b, u32 c) {
  u32 best = Level(city, a);
  if (Level(city, b) > best) best = Level(city, b);
  if (Level(city, c) > best) best = Level(city, c);
  return best < CCity::kMaxTechLevel ? best : CCity::kMaxTechLevel;
}

u32 RandomAbility(const CCity* city, u32 level) {
  u32 v = (Random(3) + 1u) * 10u;
  v += Random(20);
  v += Level(city, CCity::kTechScholarship) / 6u;
  // Level 100 adds 0 to 24 here. A level below 4 makes the bound 0, which Random has to accept.
  v += Random(static_cast<u16>(level / 4u));
  if (HasFacility(city, kUniversity) && v < 60) v += Random(20);
  if (v >= 100) {
    const u32 fall = Random(30);
    v = fall < 98 ? 98 - fall : 0;
  } else if (v >= 90) {
    // 90 to 99 becomes 84 to 93, so a result of 94 to 98 can come only from the branch above.
    v -= 6;
  }
  return v;
}

u32 RandomTroopAptitude(const CCity* city, u32 technology) {
  u32 a = Random(3) + Level(city, technology) / 40u;
  // The extra draw is skipped at 3 and above, so it lifts weak results only: level 40 with a first
  // draw of 1 gives 2, and the extra draw may make it 3.
  if ((HasFacility(city, technology) || HasFacility(city, kUniversity)) && a < 3) a += Random(2);
  return a < 4 ? a : 4;
}

u32 SpecialtyCount() {
  // Of the 100 values 5 give four, 15 give three, 50 give two and 30 give one. This is a quota,
  // not a promise, since the trials may grant fewer.
  const u16 draw = Random(100);
  if (draw < 5) return 4;
  if (draw < 20) return 3;
  if (draw < 70) return 2;
  return 1;
}

bool PoliticalSpecialtyChance(const CCity* city, const CGeneral* person, u32 technology) {
  return SpecialtyChance(city, person ? person->Politics() : 0u, technology, kUniversity);
}

bool BattleSpecialtyChance(const CCity* city, const CGeneral* person, u32 technology) {
  return SpecialtyChance(city, person ? person->Battle() : 0u, technology, kTrainingGround);
}

u32 RandomPersonality(const CGeneral* person) {
  if (!person) return Random(8);
  // Each rule draws only when its ability or age test passes, so reordering the rules changes both
  // the odds and the number of random draws used. Results 0 and 4 come only from a plain
  // Random(8).
  if (person->AbilitySum() > 150 && Random(2) != 0) return 3;
  if (person->Politics() > 60 && Chance(40)) return 1;
  if (person->Wits() > 60 && Chance(40)) return 6;
  if (person->Age() > 40 && Chance(30)) return 5;
  if (person->Battle() > 60 && Chance(40)) return 2;
  if (Chance(30)) return 7;
  return Random(8);
}

CGeneral* CreateNewGeneral(CCity* city) {
  if (!city) return nullptr;
  CGeneral* person = g_World.FreePersonSlot();
  if (!person) return nullptr;
  person->Reset();
  person->IdField() = CGeneral::kIdMadeInPlay;
  const CArea* area = city->Area();
  person->SetOriginArea(area ? g_World.IndexOf(area) : CGeneral::kNoArea);

  person->SetBirthSeason(Random(6));
  const u32 years = 20u + Random(10) + Random(10);
  // In an early year the unsigned subtraction would wrap, so it stops at 0 and the birth year
  // becomes 1100. Year 1200 less 25 gives 1175.
  const u32 year = g_World.Year() > years ? g_World.Year() - years : 0u;
  person->SetBirthYear(year == 0 ? kBirthYearOfZero : year);

  // Medicine 100 takes 2 off the draw: a 7 becomes 5, and a hospital brings that to 2. The age
  // test below needs the birth year already set.
  const u32 medicine = city->TechLevel(CCity::kTechMedicine) / 45u;
  const u32 draw = Random(8);
  u32 mortality = draw > medicine ? draw - medicine : 0u;
  if (city->HasFacility(kHospital) && mortality >= 3) mortality -= 3;
  if (person->Age() >= 30 && mortality == 7) mortality = 6;
  person->MortalityAssign(mortality);

  person->SetPolitics(RandomAbility(
      city, HighestTechLevel(city, CCity::kTechAgriculture, CCity::kTechArchitecture, CCity::kTechMedicine)));
  person->SetBattle(
      RandomAbility(city, HighestTechLevel(city, CCity::kTechHerding, CCity::kTechWeapons, CCity::kTechTactics)));
  person->SetWits(
      RandomAbility(city, HighestTechLevel(city, CCity::kTechNavigation, CCity::kTechArt, CCity::kTechCrafts)));

  person->FaceField() = person->PickFace();
  person->LoyaltyField().Assign(0);
  person->KindAssign(CGeneral::kKindFree);
  person->MeritField().Assign(0);
  person->SetCity(CGeneral::kNoCity);

  person->SetTroopAptitude(0, RandomTroopAptitude(city, CCity::kTechTactics));
  person->SetTroopAptitude(1, RandomTroopAptitude(city, CCity::kTechHerding));
  person->SetTroopAptitude(2, RandomTroopAptitude(city, CCity::kTechWeapons));
  person->SetTroopAptitude(3, RandomTroopAptitude(city, CCity::kTechNavigation));

  person->ServiceYearField().Assign(CGeneral::kNotInService);
  person->PositionField() = city->Position();

  // Politics and battle must be set before these two calls, as the chances read them from the
  // person.
  GrantSpecialties(person, kPoliticalTrials,
                   [&](u32 t) { return PoliticalSpecialtyChance(city, person, t); });
  GrantSpecialties(person, kBattleTrials, [&](u32 t) { return BattleSpecialtyChance(city, person, t); });

  person->PersonalityAssign(RandomPersonality(person));
  person->FatherField() = CGeneral::kNoPerson;
  person->GrandfatherField() = CGeneral::kNoPerson;
  person->SetTutor(CGeneral::kNoPerson);
  person->SetIncited(false);
  person->SetSonInLaw(false);
  person->SetTroopType(Random(7));
  for (u32 i = 0; i < CGeneral::kProficiencyCount; ++i) person->SetProficiency(i, 1);
  // Constructing the namer is what gives the person a name; the object is not used again.
  CGeneralNamer namer(person);
  return person;
}

// ---- a city from settlers ----

namespace {

constexpr u8 kLesserItemKindLast = 3;       // items of a higher kind stay in the home city
constexpr u8 kTechFloor = 20;               // agriculture or herding, whichever leads
constexpr u32 kBranchBits = 0x00FFFFFFu;    // the 24 troop branches
constexpr int kPlacementRadius = 100;
constexpr u8 kMeritForFounding = 200;
constexpr u8 kChronicleFounding = 1;
constexpr u8 kChronicleNewCity = 2;

void InheritTechnology(CCity* city, const CCity* home) {
  for (u8 t = 0; t < CCity::kTechCount; ++t) SetByteMax200(city->TechLevelField(t), home->TechLevel(t) / 2u);
  u8& agriculture = city->TechLevelField(CCity::kTechAgriculture);
  u8& herding = city->TechLevelField(CCity::kTechHerding);
  // This works on the halved levels. Home levels of 30 and 34 become 15 and 17, so herding is
  // raised to 20; a tie raises agriculture.
  if (agriculture < kTechFloor && herding < kTechFloor) (agriculture >= herding ? agriculture : herding) = kTechFloor;
}

void InheritCultureItems(CCity* city, const CCity* home) {
  for (u32 i = 0; i < CCity::kCultureSlots; ++i) {
    const u8 item = home->CultureItemSlot(i);
    // The range test guards the lookup after it. Items are copied to the same slot, and the home
    // city keeps its own.
    const bool kept = item < kCultureItemCount && g_World.CultureItem(item)->Amount() <= kLesserItemKindLast;
    city->CultureItemSlotField(i) = kept ? item : CCity::kNoCultureItem;
  }
}

// Every unit standing on the new city's cell steps aside to a free cell near it.
void ClearCitySite(const CMapPoint& site) {
  CUnitList units;
  // The list is filled before the first unit moves, because each move changes who stands on the
  // cell.
  g_World.Map().CollectUnitsAt(site, units);
  for (CUnit* unit : units) {
    CMapPoint cell;
    unit->MoveTo(FindPlacementCell(cell, site, unit, kPlacementRadius));
  }
}

}  // namespace

bool NewCityFromMigration(CCity* city, CMigrationUnit* unit) {
  // This test and the two below come before Reset(), so a refusal leaves the city record and the
  // unit as they were.
  if (!city || city->IsPlaced() || g_World.IndexOf(city) >= kCityCount || !unit || !unit->IsUsed()) return false;
  CNation* nation = unit->Nation();
  CCity* home = unit->HomeCity();
  CGeneral* leader = unit->Leader();
  if (!nation || !home || !leader) return false;
  const CMapPoint site = unit->Position();
  if (!IsMapPointInMap(site)) return false;

  city->Reset();
  city->OwnerNationField() = nation->Index();
  const u32 politics = leader->Politics() / 2u;
  // Politics 80 gives 40, and architecture 60 in the home city adds 6, for a defence of 46.
  // Politics of 0 or 1 still gives a base of 1.
  const u32 base = politics < 1 ? 1u : politics < CCity::kMaxDefence ? politics : CCity::kMaxDefence;
  const u32 defence = base + home->TechLevel(CCity::kTechArchitecture) / 10u;
  city->DefenceField() = static_cast<u16>(defence < CCity::kMaxDefence ? defence : CCity::kMaxDefence);
  for (u8 p = 0; p < CCity::kProductKinds; ++p) {
    city->ProductStockField(p) = 0;
    city->ProductStateField(p) = CCity::kSourceSupply;
  }
  city->SoldiersField() = 0;
  // Gold 2000 and battle 70 give 500 + 3700 = 4200 recruits. The home city's troops are only a
  // ceiling here, none are deducted, and AddSoldiers caps the figure again.
  const u32 recruits = unit->Gold() / 4u + 10u * (leader->Battle() + 300u);
  const u32 troops = home->TotalTroops();
  city->AddSoldiers(recruits < troops ? recruits : troops);
  nation->AddCity(city);
  city->Position() = site;
  city->ClearDelegation();
  city->WoundedField() = 0;
  city->SetStyle(home->Style());
  InheritTechnology(city, home);
  city->TitlesField() = 0;
  InheritCultureItems(city, home);
  city->BranchesField() = home->Branches() & kBranchBits;
  city->ConscriptionRef().Set(home->Conscription() ? 1 : 0);
  SetWordMax50000(city->GoldField(), unit->Gold());
  SetWordMax50000(city->FoodRef(), unit->Food());
  // The defence was written through its field, which leaves the scale at the 1 from Reset(), so
  // the scale is derived here. TerritoryRadius() depends on it.
  city->ScaleRef() = city->ScaleFromDefense();
  g_World.Map().PlaceCity(site, city);

  // Named first, so that the city has a name even when the player's dialog does not run.
  { CCityNamer namer(city); }
  if (unit->IsPlayerUnit()) {
    unit->CentreView(false);
    if (AskCityName(city, leader) == 0) GameMessage("%s", MessageTextS(231, city->Name()));
  }

  leader->PositionField() = site;
  g_World.CityList().AddTail(city);
  SeasonStepNationRefresh();
  // The sum stops at 255, so a leader with merit 100 gains 155, not 200.
  leader->MeritField().Assign(AddCapU8(leader->Merit(), kMeritForFounding, 255));

  unit->MarkActed();
  // The unit's position, cargo, nation and leader have been read by now; nothing uses the unit
  // after Disband.
  unit->EnterCity(city);
  unit->Disband(false, true);
  ClearCitySite(site);

  CTarvas3App::UpdatePanes(0, 0, nullptr, 0);
  if (city->HasRoadExit() || city->PortCount(false) > 0) RebuildRoadLinks();
  city->RefreshProductSources();
  g_World.Chronicle().AddEvent(kChronicleFounding, MessageTextCN(9200, city, nation), nullptr);
  g_World.Chronicle().AddEvent(kChronicleNewCity, MessageTextC(9258, city), nation);
  return true;
}

// ---- neighbour cells ----

CMapPoint NeighbourCellOrOpposite(const CMapPoint& position, CCornerDirection direction) {
  static constexpr s16 kDx[4] = {-1, -1, 0, 0};
  static constexpr s16 kDy[4] = {1, -1, 1, -1};
  const u32 d = static_cast<u32>(direction) & 3u;
  // Odd rows lie half a cell to the right, so their diagonal neighbours have x one higher.
  // South-west of (10, 4) is (9, 5), but of (10, 5) it is (10, 6).
  const s16 odd = static_cast<s16>(position.y & 1);
  const auto neighbour = [&](u32 k) {
    return CMapPoint(static_cast<s16>(position.x + kDx[k] + odd), static_cast<s16>(position.y + kDy[k]));
  };
  const CMapPoint p = neighbour(d);
  if (p.x >= 0 && p.x < kMapWidth && p.y >= 0 && p.y < kMapHeight) return p;
  // 3 - d pairs 0 with 3 and 1 with 2. From (0, 0) north-west falls back to (0, 1), but south-west
  // falls back to (0, -1), so callers near an edge must check the result.
  return neighbour(3u - d);
}
