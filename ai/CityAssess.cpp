// The city assessment: lord and budget, market, survey, reserved generals, supplies, threats,
// the home region and the attack target; then the attack test, the mode and the needs.
#include <algorithm>
#include <cstdint>

#include "ai/NationPlan.h"
#include "ai/OrderKinds.h"
#include "world/Queries.h"
#include "world/World.h"

namespace {

// Works out a city's situation each time it is planned and turns it into a mode and a list of
// needs. Assess runs its steps in a fixed order, because each reads what earlier ones left: the
// budgets are taken out of the city's stocks before Survey measures them, the threats need the
// neighbours Survey sorted, and the target needs the threat state and home region. ChooseMode then
// weighs target and threats, and RegisterNeeds passes shortages to the nation plan through its
// lists.
constexpr int kNeighbourDistance = 80;
constexpr int kNearThreatDistance = 6;
constexpr int kSupportDistance = 40;
// The test is for food of at least this value, so 200 is already short and 201 is not.
constexpr u16 kShortOfFood = 201;
constexpr u32 kBudgetLimit = 4000;
constexpr u32 kConscriptionLimit = 40000;
constexpr u32 kMinimumTrade = 2000;

// The lord's score: loyalty and a weight by standing.
u32 LordScore(const CGeneral* person) {
  // Standing can outweigh loyalty: class 2 with loyalty 70 scores 155, class 4 with loyalty 80
  // only 135. Classes from 6 up get no weight.
  static constexpr u32 kWeights[6] = {100, 100, 85, 70, 55, 40};
  const u8 status = person->StatusClass();
  return person->Loyalty() + (status < 6 ? kWeights[status] : 0u);
}

bool IsPlayerOwned(const CCity* city) {
  const CNation* owner = city ? city->OwnerNation() : nullptr;
  return owner && owner->IsPlayer();
}

// The nation's placed city nearest to the position, the first of equals.
CCity* NearestPlacedCityOf(const CNation* nation, const CMapPoint& position) {
  if (!nation) return nullptr;
  CCity* best = nullptr;
  int bestDistance = 0;
  for (CCity* city : nation->Cities()) {
    if (!city->IsPlaced()) continue;
    const int d = MapDistance(city->Position(), position);
    if (!best || d < bestDistance) {
      best = city;
      bestDistance = d;
    }
  }
  return best;
}

// The unit is a transport with a usable leader under a standing supply order.
bool IsSupplying(const CUnit* unit) {
  u8 kind = 0;
  return unit->IsUsed() && unit->Kind(kind) == kUnitKindTransport && IsUsablePerson(unit->Leader()) &&
         unit->HasStandingOrder() && unit->Action() == kUnitActionSupply;
}

// The person, or the unit he leads and he with it, has acted.
void MarkActed(CGeneral* person) {
  if (CUnit* unit = person->Unit())
    unit->MarkActed();
  else
    person->SetActed();
}

}  // namespace

// ---- the assessment ----

void CCityPlan::Assess() {
  ChooseLordAndBudget();
  Survey();
  ReserveGenerals();
  FindUnsupplied();
  DetectThreats();
  CheckHomeRegion();
  ChooseAttackTarget();
}

void CCityPlan::ChooseLordAndBudget() {
  // Under this policy no lord is chosen, no trade is made and no budget is set aside.
  if (entrusted && city->Policy() == CCity::kPolicyActiveAttack) return;
  if (entrusted) {
    // The head of the list; a head who is no general is not counted off as the lord.
    lord = IsUsablePerson(city->Lord()) ? city->Lord() : nullptr;
  } else {
    const CGeneral* king = city->OwnerKing();
    CGeneral* best = nullptr;
    u32 bestScore = 0;
    for (CGeneral* person : city->Persons()) {
      if (!IsUsablePerson(person)) continue;
      // The king is taken at once, whatever his score; otherwise the highest score wins and the
      // first of equals keeps the place.
      if (person == king) {
        best = person;
        break;
      }
      const u32 score = LordScore(person);
      if (score > bestScore) {
        best = person;
        bestScore = score;
      }
    }
    lord = best;
    if (lord) city->MakeLord(lord);
  }
  if (lord) {
    // Survey later adds the usable persons to this same counter, so taking one off here leaves the
    // lord out of the total.
    --generals;
    const u32 limit = 5u * lord->MaxSoldiers();
    // The budget is moved out of the city's own figure, so later steps see what is left. With
    // 12000 soldiers and a lord who leads 2000, 10000 are set aside and 2000 remain.
    soldierBudget = city->Soldiers() < limit ? city->Soldiers() : limit;
    city->SoldiersField() = static_cast<u16>(city->Soldiers() - soldierBudget);
  }
  // Must come before the food and gold budgets are taken, so that the trade balances the full
  // stocks.
  MarketTrade();
  foodBudget = city->Food() < kBudgetLimit ? city->Food() : kBudgetLimit;
  city->FoodRef() = static_cast<u16>(city->Food() - foodBudget);
  goldBudget = city->Gold() < kBudgetLimit ? city->Gold() : kBudgetLimit;
  city->GoldField() = static_cast<u16>(city->Gold() - goldBudget);
}

// Trades towards equal amounts of food and gold through the idle person with the lowest battle and
// status sum. Returns the food bought or the gold gained, or 0 when nothing was changed.
u32 CCityPlan::MarketTrade() {
  CGeneral* trader = nullptr;
  u32 lowest = 0;
  for (CGeneral* person : city->Persons()) {
    if (!IsIdlePerson(person)) continue;
    const u32 key = person->Battle() + StatusBonus(person);
    if (!trader || key < lowest) {
      trader = person;
      lowest = key;
    }
  }
  if (!trader) return 0;

  const std::int64_t food = city->Food();
  const std::int64_t gold = city->Gold();
  const std::int64_t gap = food > gold ? food - gold : gold - food;
  if (food > 10000 && food < 40000 && gold > 10000 && gold < 40000) return 0;
  // Small or large stocks are traded only if far apart: a gap of 5000 is needed when either is
  // 10000 or less, and 20000 when either is 40000 or more.
  if ((food <= 10000 || gold <= 10000) && gap < 5000) return 0;
  if ((food >= 40000 || gold >= 40000) && gap < 20000) return 0;

  // A rate of 0 (a damaged save) would make food free or divide by zero.
  const std::int64_t rate = g_World.MarketRateField() < 1 ? 1 : g_World.MarketRateField();
  const std::int64_t bonus = trader->HasCommerceSpecialty() ? 1 : 0;
  const std::int64_t buyRate = (10 - bonus) * rate;
  // The level at which both stocks meet after buying. At rate 5 without the specialty, 2000 food
  // and 20000 gold give (50 * 2000 + 100 * 20000) / 150 = 14000: 12000 food cost 6000 gold, and
  // both end at 14000.
  const std::int64_t balance = (buyRate * food + 100 * gold) / (buyRate + 100);
  std::int64_t amount = 0;
  u16 newFood = city->Food();
  u16 newGold = city->Gold();
  if (balance >= food) {
    amount = balance - food;
    const std::int64_t price = buyRate * amount / 100;
    newFood = static_cast<u16>(std::min<std::int64_t>(food + amount, CCity::kMaxAmount));
    newGold = static_cast<u16>(gold > price ? gold - price : 0);
  } else {
    const std::int64_t sellRate = (10 + bonus) * rate;
    // Here amount is gold. At rate 5, 30000 food and 5000 gold meet at 10000, so 5000 gold come in
    // for 5000 * 200 / 50 = 20000 food. The specialty raises the selling rate, as it lowers the
    // buying one.
    amount = ((sellRate * food + 200 * gold) / 10 * 10) / (sellRate + 200) - gold;
    const std::int64_t sold = amount * 200 / sellRate;
    newGold = static_cast<u16>(std::min<std::int64_t>(gold + amount, CCity::kMaxAmount));
    newFood = static_cast<u16>(food > sold ? food - sold : 0);
  }
  // Nothing has been written yet, so a trade that is too small costs neither goods nor the
  // trader's action.
  if (amount < kMinimumTrade) return 0;
  city->FoodRef() = newFood;
  city->GoldField() = newGold;
  MarkActed(trader);
  return static_cast<u32>(amount);
}

void CCityPlan::Survey() {
  u32 goldIncome = 0;
  u32 foodIncome = 0;
  city->Income(goldIncome, foodIncome, true);
  const u32 salaries = city->PaySalaries(true);
  const u32 consumption = city->FeedTroops(true);

  // Wealth covers more than the stores: it adds the cost of troops in the field, the food of
  // armies, and goods on the way here from other cities.
  goldWealth = city->Gold();
  foodWealth = city->Food();
  for (const CUnit* unit : city->Units()) {
    u8 kind = 0;
    if (unit->Kind(kind) != kUnitKindArmy || !IsUsablePerson(unit->Leader())) continue;
    const CArmyUnit* army = static_cast<const CArmyUnit*>(unit);
    for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i) goldWealth += army->TroopSlot(CTroopSlotIndex(i)).Cost(city, false);
    foodWealth += army->Food();
  }
  for (u32 i = 0; i < kUnitTableCount; ++i) {
    const CTransportUnit* transport = g_World.TransportUnit(i);
    if (!transport->IsUsed() || transport->HomeCity() == city || !transport->Leader()) continue;
    if (!transport->HasStandingOrder() || transport->Action() != kUnitActionSupply) continue;
    if (transport->TargetCity() != city) continue;
    goldWealth += transport->Gold();
    foodWealth += transport->Food();
  }

  strength = CityStrength(city, false);
  if (!entrusted) {
    const bool starving = consumption > foodIncome && city->Food() < 1000;
    // The soldiers set aside earlier are added back, so 32000 in the city and 8000 in the budget
    // reach the limit and stop conscription.
    const bool fullRanks = city->Soldiers() + soldierBudget >= kConscriptionLimit;
    city->ConscriptionRef().Set(starving || fullRanks ? 0 : 1);
  }
  canPaySalaries = salaries > goldIncome && city->Gold() < 1000 ? 0 : 1;
  defence = city->Defence();

  for (const CGeneral* person : city->Persons()) {
    if (person->IsFree()) ++freePersons;
    if (IsUsablePerson(person)) ++generals;
    if (IsFreeGeneral(person)) ++idleGenerals;
  }
  for (const CUnit* unit : city->Units()) {
    const CGeneral* leader = unit->Leader();
    if (!leader) continue;
    if (leader->IsFree()) ++freePersons;
    if (!IsUsablePerson(leader)) continue;
    ++generals;
    // These cells count as taken when armies are later given cells to guard, besiege or plunder.
    unitCells.AddCopy(unit->Position());
  }

  neighbours.CollectNear(kCityQueryPlaced | kCityQueryOwned, city->Position(), kNeighbourDistance);
  neighbours.Remove(city);
  const CMapPoint here = city->Position();
  SortPtrListByItemKey(neighbours, [&here](const CCity* c) { return static_cast<u32>(MapDistance(c->Position(), here)); },
                       false);

  foreignNearCount = ownNearCount = 0;
  // The two arrays share the first kNearCities neighbours, so neither can overflow.
  for (int i = 0; i < kNearCities && i < neighbours.GetCount(); ++i) {
    CCity* other = neighbours.GetAt(i);
    if (other->OwnerIndex() == city->OwnerIndex())
      ownNear[ownNearCount++] = other;
    else
      foreignNear[foreignNearCount++] = other;
  }
  // With no foreign city among the near ones, the first foreign one further down the list is
  // examined, and kept only if no other city of the nation lies closer to it. The search ends
  // there either way.
  if (foreignNearCount == 0) {
    for (int i = kNearCities; i < neighbours.GetCount(); ++i) {
      CCity* other = neighbours.GetAt(i);
      if (other->OwnerIndex() == city->OwnerIndex()) continue;
      if (NearestPlacedCityOf(city->OwnerNation(), other->Position()) == city) foreignNear[foreignNearCount++] = other;
      break;
    }
  }
}

void CCityPlan::ReserveGenerals() {
  // Style 0 holds back a third of the generals and style 1 a fifth: of 11 that is 3 or 2. Other
  // styles hold back none, unless the rule below applies.
  u32 divisor = style == 0 ? 3 : style == 1 ? 5 : 0;
  if (plan && plan->playerCityCount == 0) {
    const CNation* largest = nullptr;
    int most = 0;
    for (u32 i = 0; i < kNationCount; ++i) {
      const CNation* nation = g_World.Nation(i);
      if (nation->Exists() && nation->CityCount() > most) {
        largest = nation;
        most = nation->CityCount();
      }
    }
    // Once no player city is left, another nation with more than a third of the cities makes every
    // style reserve a third.
    if (largest && most * 3 > g_World.CityCount() && largest != city->OwnerNation()) divisor = 3;
  }
  if (divisor == 0) return;
  int n = generals / divisor;
  if (n > kReservedGenerals) n = kReservedGenerals;
  if (n > city->Persons().GetCount()) n = city->Persons().GetCount();
  int k = 0;
  for (int i = 0; i < n; ++i) {
    CGeneral* person = city->Persons().GetAt(i);
    // The lord is skipped without a replacement, so fewer than n may be reserved.
    if (person != lord) reserved[k++] = person;
  }
}

void CCityPlan::FindUnsupplied() {
  for (CUnit* unit : city->Units()) {
    u8 kind = 0;
    if (unit->Kind(kind) != kUnitKindArmy || !IsUsablePerson(unit->Leader())) continue;
    if (static_cast<const CArmyUnit*>(unit)->Food() >= kShortOfFood) continue;
    bool supplied = false;
    for (const CUnit* other : city->Units())
      if (IsSupplying(other) && other->TargetUnit() == unit) supplied = true;
    if (!supplied) unsupplied.AddTail(unit);
  }
}

// Lists hostile armies that threaten the city and sets the threat state. It needs foreignNear from
// Survey for the case in which nothing hostile is close.
void CCityPlan::DetectThreats() {
  threatState = kThreatNone;
  threats.RemoveAll();
  threatPosition = 0;
  const CNation* owner = city->OwnerNation();
  for (u32 i = 0; i < kUnitTableCount; ++i) {
    CArmyUnit* army = g_World.ArmyUnit(i);
    if (!army->IsUsed() || !army->Leader()) continue;
    const CCity* home = army->HomeCity();
    const CNation* enemy = home ? home->OwnerNation() : nullptr;
    if (!owner || !enemy || enemy == owner || !owner->IsHostileTo(enemy)) continue;

    const int d = MapDistance(army->Position(), city->Position());
    bool threatening = false;
    if (d <= radius) {
      const u8 action = army->Action();
      CMapPoint cell;
      const CCity* land = g_World.Map().TerritoryCityAt(army->TargetPoint(cell));
      const CUnit* aimed = army->TargetUnit();
      // Beside the city an army is a threat whatever it does. Further out its order decides:
      // moving into this city's land, attacking the city or one of its units, or plundering land
      // of any city of the nation.
      if (d < 2) {
        threatening = true;
      } else if (action == kUnitActionMove) {
        threatening = land == city;
      } else if (action == kUnitActionAttack) {
        threatening = army->TargetCity() == city || (aimed && aimed->IsUsed() && aimed->HomeCity() == city);
      } else if (action == kUnitActionPlunder) {
        threatening = land && land->OwnerNation() == owner;
      }
    }
    bool near = false;
    // A player's army within 6 steps is a threat even without a hostile order, while another
    // nation's is merely near.
    if (enemy->IsPlayer()) {
      if (d <= kNearThreatDistance)
        threatening = true;
      else if (d <= radius)
        near = true;
    } else if (d <= kNearThreatDistance) {
      near = true;
    }
    if (threatening) {
      threats.AddTail(army);
      threatState = kThreatAttacked;
    } else if (near && threatState == kThreatNone) {
      threatState = kThreatArmiesNear;
    }
  }
  if (threatState == kThreatNone && foreignNearCount > 0)
    threatState = NearestPlacedCityOf(owner, foreignNear[0]->Position()) == city ? kThreatFrontier : kThreatInner;
}

void CCityPlan::CheckHomeRegion() {
  homeRegion = 0;
  const CNation* owner = city->OwnerNation();
  if (!owner || (owner->Culture() != 0 && owner->Culture() != 2)) return;
  u32 own = 0;
  u32 others = 0;
  for (u32 i = 0; i < kCityCount; ++i) {
    const CCity* other = g_World.City(i);
    if (!other->IsPlaced() || other->IsUnowned() || other->Style() != owner->Culture()) continue;
    if (other->OwnerNation() == owner)
      ++own;
    else
      ++others;
  }
  // Stays set until the nation holds more than three times as many cities of its style as the
  // others: 9 against 3 keeps it, 10 against 3 clears it.
  homeRegion = own <= 3 * others ? 1 : 0;
}

void CCityPlan::ChooseAttackTarget() {
  if (entrusted) {
    const u8 policy = city->Policy();
    if (policy == CCity::kPolicyActiveAttack || policy == CCity::kPolicyPassiveAttack) target = city->DelegationTarget();
    return;
  }
  target = nullptr;
  if (threatState == kThreatInner) return;
  bool ok[kNearCities] = {};
  for (int i = 0; i < foreignNearCount; ++i) ok[i] = CanAttack(foreignNear[i], threshold);
  const u32 playerCities = plan ? plan->playerCityCount : 0;
  if (playerCities <= 20) {
    if (foreignNearCount > 0 && ok[0] && IsPlayerOwned(foreignNear[0])) target = foreignNear[0];
  } else {
    // There is no break, so when both of the two nearest qualify the second one is taken.
    for (int i = 0; i < 2 && i < foreignNearCount; ++i)
      if (ok[i] && IsPlayerOwned(foreignNear[i])) target = foreignNear[i];
  }
  if (target) return;
  if (homeRegion) {
    for (int i = 0; i < foreignNearCount; ++i)
      if (ok[i] && foreignNear[i]->Style() == city->Style()) {
        target = foreignNear[i];
        return;
      }
    // While the home region is unfinished, a city of another style is not considered at all.
    return;
  }
  if (foreignNearCount > 0 && ok[0])
    target = foreignNear[0];
  else if (foreignNearCount > 1 && ok[1])
    target = foreignNear[1];
}

// ---- what the nation plan asks of a city plan ----

bool CCityPlan::CanAttack(const CCity* targetCity, u32 attackThreshold) const {
  if (!targetCity || StrengthRating() == 1 || GoldRating() == 1 || FoodRating() == 1) return false;
  std::uint64_t own = strength;
  if (const CNation* owner = city->OwnerNation())
    for (const CCity* other : owner->Cities())
      if (other != city && other->IsPlaced() && MapDistance(other->Position(), targetCity->Position()) < kSupportDistance)
        own += CityStrength(other, false);
  std::uint64_t enemy = CityStrength(targetCity, true);
  if (plan && plan->playerCityCount >= 1 && (targetCity->IsUnowned() || IsPlayerOwned(targetCity)))
    enemy = enemy * 75 / 100;
  // At a threshold of 120, an enemy strength of 20000 needs more than 24000 on the own side, which
  // includes own cities within 40 steps of the target. The cut to three quarters above lowers that
  // to 18000.
  return enemy * attackThreshold / 100 < own;
}

void CCityPlan::TakeAttackMode() {
  const CNation* owner = city->OwnerNation();
  const CNation* aim = plan ? plan->target : nullptr;
  // Cleared first, so the old target is lost even if no near city of the nation's aim is found;
  // the mode then stays as it was.
  target = nullptr;
  if (!owner || !aim) return;
  for (int i = 0; i < foreignNearCount; ++i) {
    const CNation* holder = foreignNear[i]->OwnerNation();
    if (holder == aim && owner->TreatyTurns(holder) == 0) {
      target = foreignNear[i];
      mode = kPlanModeAttack;
      return;
    }
  }
}

void CCityPlan::ChooseMode() {
  if (entrusted) {
    const bool pressed = threatState == kThreatAttacked || threatState == kThreatArmiesNear;
    switch (city->Policy()) {
      case CCity::kPolicyActiveAttack:
      // The threat state is stored directly as a mode, so the values of the two sets of constants
      // must be kept in step.
      case CCity::kPolicyPassiveAttack: mode = pressed ? threatState : kPlanModeAttack; break;
      case CCity::kPolicyTransport: mode = pressed ? threatState : kPlanModeProsper; break;
      default: mode = pressed ? threatState : kPlanModeDevelop; break;
    }
    return;
  }
  // Also covers a missing target, since CanAttack refuses null.
  if (mode == kPlanModeAttack && !CanAttack(target, threshold)) mode = kPlanModeAlert;
  // Recasting the threat keeps the attack going: being attacked would otherwise turn the mode to
  // defence in the next test. OrderArmies reads the new state to send the nearest armies against
  // the threats.
  if (mode == kPlanModeAttack) {
    if (threatState == kThreatAttacked)
      threatState = kThreatAttackedWhileAttacking;
    else if (threatState == kThreatArmiesNear)
      threatState = kThreatFrontier;
  }
  if (threatState == kThreatAttacked) mode = kPlanModeDefend;
  if (mode <= kPlanModeAlert) return;
  const bool thriving = FoodRating() >= 2 && GoldRating() >= 2 && StrengthRating() >= 2 && DefenceRating() >= 2;
  mode = threatState == kThreatInner && thriving && idleGenerals >= 2 ? kPlanModeProsper : kPlanModeDevelop;
}

bool CCityPlan::CheckLoyalty() {
  const CGeneral* king = city->OwnerKing();
  u32 sum = 0;
  u32 count = 0;
  u32 loyal = 0;
  auto weigh = [&](const CGeneral* person) {
    if (!IsUsablePerson(person) || person == king) return;
    const u32 loyalty = person->Loyalty();
    // Leaders of armies weigh half as much again in the average, 80 counting as 120, but the count
    // of loyal persons uses the plain value.
    sum += LedArmy(person) ? loyalty + loyalty / 2 : loyalty;
    ++count;
    if (loyalty >= 90) ++loyal;
  };
  for (const CGeneral* person : city->Persons()) weigh(person);
  for (const CUnit* unit : city->Units()) weigh(unit->Leader());
  if (count == 0) return false;
  // Either test is enough. The third is rounded down, so ten persons need three loyal ones, and
  // with one or two the second test holds by itself.
  if (sum / count > 80 || loyal >= count / 3) return true;
  ArrangeConsorts();
  return false;
}

void CCityPlan::RegisterNeeds() {
  if (!plan) return;
  u32 threatSoldiers = 0;
  for (const CUnit* unit : threats) threatSoldiers += static_cast<const CArmyUnit*>(unit)->SoldierCount();
  // The three tests stand apart: a plan may enter the list twice.
  if (mode == kPlanModeAttack && generals < 20) plan->needArmies.AddTail(this);
  if (mode == kPlanModeDefend && generals < 8 && strength < threatSoldiers + 5000) plan->needArmies.AddTail(this);
  if ((mode == kPlanModeAlert || threatState == kThreatFrontier) && generals < 8) plan->needArmies.AddTail(this);
  if (mode <= kPlanModeAlert && (FoodRating() == 1 || GoldRating() == 1)) plan->needGoods.AddTail(this);
  if ((generals < 6 && mode <= kPlanModeDefend) || generals < 4) plan->needGenerals.AddTail(this);
}

void CCityPlan::AddEntrustedTransport() {
  if (!entrusted || city->Policy() != CCity::kPolicyTransport) return;
  if (OrderKindLevel(kPlanStyleEntrusted, kOrderGoodsTransport, mode) == kLevelUnused) return;
  // One of the two goods in sufficient supply is enough to send a transport.
  if (FoodRating() <= 1 && GoldRating() <= 1) return;
  CCity* destination = city->DelegationTarget();
  if (!destination) return;
  // A supply unit already bound for the destination holds back the next, so they go one at a time.
  for (const CUnit* unit : city->Units())
    if (IsSupplying(unit) && unit->TargetCity() == destination) return;
  goodsHelp.AddTail(destination);
}
