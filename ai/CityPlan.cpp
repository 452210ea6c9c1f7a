// The city plan's set-up and tear-down, its ratings, and how the planner weighs persons and
// strength.
#include "ai/CityPlan.h"

#include <cstddef>
#include <vector>

#include "ai/NationPlan.h"
#include "world/World.h"

namespace {

// Opens and closes a city's planning record and supplies the measures the planner judges it by.
// Init needs a non-null city and clears the results of the last run before it works out the
// threshold and the shuffled territory. Between Init and Finish the budgets are held outside the
// city's own stocks, and Finish pays back what is left. The tests of persons build on each other:
// free means idle and not kept back, and idle means usable and without orders. The strength
// figures count real soldiers first and then what leaders could still raise.
constexpr int kNearArmyDistance = 20;

// By the years elapsed, counted from 1 in the first year; the fifteenth and later take the
// last entry.
constexpr u32 kYearFactors[15] = {200, 160, 140, 120, 110, 100, 90, 80, 70, 60, 50, 40, 40, 40, 40};

// By the king's personality 0..7.
constexpr u32 kPersonalityThresholds[8] = {135, 115, 95, 135, 95, 115, 95, 115};
constexpr u32 kThresholdWithoutKing = 115;

// A percentage that Init applies last, so the threshold falls as the players' cities grow in
// number: 3 cities leave it whole, 4 take it to 95 percent, 41 to 85.
u32 PlayerCityFactor(u32 playerCities) {
  if (playerCities <= 3) return 100;
  if (playerCities <= 20) return 95;
  if (playerCities <= 40) return 90;
  return 85;
}

// Nation codes of style 1 and of style 2; every other code plans in style 0.
constexpr u8 kStyle1Codes[] = {0, 2, 4, 6, 9, 13, 14, 16, 21, 32, 35, 36, 37, 41, 42, 51, 52};
constexpr u8 kStyle2Codes[] = {1, 12, 19, 28, 45, 47, 48, 50, 53, 54, 55};

// The table's length is deduced from the argument, so the style lists may grow or shrink without a
// count to keep in step.
template <std::size_t N>
bool Holds(const u8 (&codes)[N], u8 code) {
  for (u8 c : codes)
    if (c == code) return true;
  return false;
}

// 1 below the low bound, 3 above the high one, else 2.
u8 Rating(u32 value, u32 low, u32 high) { return value < low ? 1 : value > high ? 3 : 2; }

void AddCapped(u16& field, u32 n) { CWordMax50000(field).Add(n); }

}  // namespace

// ---- persons ----

bool IsUsablePerson(const CGeneral* person) { return person && (person->IsGeneral() || person->IsKing()); }

bool IsIdlePerson(const CGeneral* person) {
  if (!IsUsablePerson(person) || person->HasActed()) return false;
  const CUnit* unit = person->Unit();
  return !unit || !unit->HasStandingOrder();
}

// A null person is read as having no status and so earns 0.
u32 StatusBonus(const CGeneral* person) {
  switch (person ? person->StatusClass() : CGeneral::kStatusNone) {
    case CGeneral::kStatusKing:
    case CGeneral::kStatusRoyal: return 40;
    case CGeneral::kStatusKin: return 30;
    case CGeneral::kStatusSonInLaw: return 20;
    case CGeneral::kStatusSameCulture: return 10;
    default: return 0;
  }
}

CArmyUnit* LedArmy(const CGeneral* person) {
  CUnit* unit = person ? person->Unit() : nullptr;
  u8 kind = 0;
  // The downcast is valid only because the unit has just reported itself as an army; keep the test
  // in front of it.
  return unit && unit->Kind(kind) == kUnitKindArmy ? static_cast<CArmyUnit*>(unit) : nullptr;
}

// ---- strength ----

u32 CityStrength(const CCity* city, bool near) {
  if (!city) return 0;
  u32 armies = 0;
  u32 potential = 0;
  for (const CGeneral* person : city->Persons()) {
    if (!IsUsablePerson(person)) continue;
    // A person with an army counts by its real soldiers, anyone else by five times his troop
    // limit, so nobody is counted both ways in this loop.
    if (const CArmyUnit* army = LedArmy(person))
      armies += army->SoldierCount();
    else
      potential += 5u * person->MaxSoldiers();
  }
  for (const CUnit* unit : city->Units()) {
    const CGeneral* leader = unit->Leader();
    if (!leader) continue;
    u8 kind = 0;
    if (unit->Kind(kind) == kUnitKindArmy) {
      // An army exactly 20 away still counts. Without near, distance is ignored.
      if (near && MapDistance(unit->Position(), city->Position()) > kNearArmyDistance) continue;
      const u32 soldiers = static_cast<const CArmyUnit*>(unit)->SoldierCount();
      armies += soldiers + soldiers / 2;
    } else {
      potential += 5u * leader->MaxSoldiers();
    }
  }
  const u32 garrison = CityGarrison(city);
  // Leaders without soldiers to command add nothing: two generals with limits of 1000 give a
  // potential of 10000, but a garrison of 6000 cuts it to 6000.
  return armies + (potential < garrison ? potential : garrison);
}

u32 CityGarrison(const CCity* city) {
  if (!city) return 0;
  u32 soldiers = city->Soldiers();
  for (const CGeneral* person : city->Persons())
    if (IsUsablePerson(person))
      if (const CArmyUnit* army = LedArmy(person)) soldiers += army->SoldierCount();
  return soldiers;
}

// ---- set-up ----

void CCityPlan::Init(CCity* planned, CNationPlan* owner, bool isEntrusted) {
  city = planned;
  plan = owner;
  entrusted = isEntrusted ? 1 : 0;
  target = nullptr;
  lord = nullptr;
  for (CGeneral*& person : reserved) person = nullptr;
  homeRegion = 0;
  idleGenerals = 0;
  freePersons = 0;
  strength = 0;
  defence = 0;
  foodWealth = goldWealth = 0;
  foodBudget = goldBudget = soldierBudget = 0;
  canPaySalaries = 0;
  expedition = 0;
  expeditionTarget = nullptr;
  assaultOrdered = 0;
  armyHelpPosition = 0;
  // Only the counts are reset, not the arrays of near cities, so entries at or beyond a count must
  // not be read.
  foreignNearCount = ownNearCount = 0;
  militaryOrders = 0;
  techChoice = CCity::kNoTech;
  mode = kPlanModeUndecided;
  threatState = 0;
  generals = 0;
  style = 0;
  for (int level = 0; level < 5; ++level) {
    quota[level] = 0;
    slotCount[level] = 0;
    for (int j = 0; j < 16; ++j) {
      slotGenerals[level][j] = 0;
      slotKind[level][j] = 255;
    }
  }

  // An entrusted city takes a fixed percentage; the years and the players' cities do not change
  // it.
  if (entrusted) {
    threshold = city->Policy() == CCity::kPolicyActiveAttack ? 10 : 80;
  } else {
    const CGeneral* king = city->OwnerKing();
    // The mask keeps the index within the table's eight entries.
    threshold = king ? kPersonalityThresholds[king->Personality() & 7] : kThresholdWithoutKing;
    const u32 years = g_World.YearsElapsedField();
    const u32 entry = years == 0 ? 0 : years - 1;
    // Each division drops the fraction. Personality 0 in year 2 with 4 player cities gives 135 *
    // 160 / 100 = 216, then 216 * 95 / 100 = 205.
    threshold = threshold * kYearFactors[entry < 14 ? entry : 14] / 100;
    threshold = threshold * PlayerCityFactor(plan ? plan->playerCityCount : 0) / 100;
  }

  // The territory in random order: each cell drawn from what is left of a copy.
  CMapPointList cells;
  city->CollectTerritory(cells, false);
  territory.RemoveAll();
  radius = 0;
  std::vector<CMapPoint> left(cells.begin(), cells.end());
  // The loop test also keeps the modulo from dividing by zero. Each cell costs one random draw, so
  // a change here shifts the draws that follow.
  while (!left.empty()) {
    const std::size_t r = RandomRaw() % left.size();
    territory.AddCopy(left[r]);
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(r));
  }
  for (const CMapPoint& p : territory) {
    const s32 d = MapDistance(city->Position(), p);
    if (d > radius) radius = d;
  }

  neighbours.RemoveAll();
  threats.RemoveAll();
  threatPosition = 0;
  unsupplied.RemoveAll();
  unitCells.RemoveAll();
  targetGenerals.RemoveAll();
  targetGeneralPosition = 0;
  armyHelp.RemoveAll();
  goodsHelp.RemoveAll();
  generalHelp.RemoveAll();
  generalHelpPosition = 0;
}

void CCityPlan::InitStyle() {
  if (IsPlayerNation()) {
    style = kPlanStyleEntrusted;
    return;
  }
  const CNation* owner = city->OwnerNation();
  const u8 code = owner ? owner->Code() : CNation::kNoCode;
  // No code stands in both lists, so the order of the two tests does not matter.
  style = Holds(kStyle1Codes, code) ? 1 : Holds(kStyle2Codes, code) ? 2 : 0;
}

void CCityPlan::Finish() {
  territory.RemoveAll();
  AddCapped(city->FoodRef(), foodBudget);
  AddCapped(city->GoldField(), goldBudget);
  AddCapped(city->SoldiersField(), soldierBudget);
  city->ClampSoldiers();
  // Cleared once paid back, so a second call would not pay the city twice.
  foodBudget = goldBudget = soldierBudget = 0;
  unitCells.RemoveAll();
}

// ---- ratings and persons ----

u8 CCityPlan::StrengthRating() const { return Rating(strength, 12000, 20000); }
// Both bounds belong to the middle rating: 8000 and 20000 give 2, 7999 gives 1 and 20001 gives 3.
u8 CCityPlan::FoodRating() const { return Rating(foodWealth, 8000, 20000); }
u8 CCityPlan::DefenceRating() const { return Rating(defence, 501, 699); }
u8 CCityPlan::GoldRating() const { return Rating(goldWealth, 8000, 20000); }

bool CCityPlan::IsKeptBack(const CGeneral* person) const {
  // With no lord set, a null person matches here too. IsFreeGeneral avoids that by asking
  // IsIdlePerson first, which rejects null.
  if (person == lord) return true;
  for (const CGeneral* kept : reserved)
    if (kept && kept == person) return true;
  return false;
}

bool CCityPlan::IsFreeGeneral(const CGeneral* person) const { return IsIdlePerson(person) && !IsKeptBack(person); }

bool CCityPlan::IsPlayerNation() const {
  const CNation* owner = city ? city->OwnerNation() : nullptr;
  return owner && owner->IsPlayer();
}
