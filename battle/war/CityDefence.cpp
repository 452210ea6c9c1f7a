// A besieged city's defending army, and the fighting power and battle score of a prepared
// battle.
#include <algorithm>
#include <cstdint>

#include "app/boxes/GameMessages.h"
#include "battle/war/WarPreparation.h"
#include "turn/PlayerSlot.h"
#include "units/army/ArmyUnit.h"
#include "units/command/FormingDialogs.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/city/TroopBranch.h"
#include "world/map/CellRules.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

// Passed to ShowGeneralList when the player picks a defender.
constexpr int kDefenderColumns = 6;  // the general list's column set of the defence
constexpr u32 kMaxArmyFood = 3000;
constexpr u8 kSeaCultureItemCode = 98;
constexpr u32 kNavy = 3;
// From this many soldiers on, a city on the defender's cell makes the fight one step harder for
// the attacker in SetBattleScore.
constexpr u16 kGarrisonSoldiers = 10000;

// The base value of each troop branch's fighting power.
constexpr u8 kBranchBase[kTroopBranchCount] = {10, 10, 9,  9,  9,  9,  10, 10, 10, 10, 12, 12,
                                               12, 12, 11, 11, 12, 12, 11, 12, 12, 14, 9,  11};
// The branches a volley specialist strengthens.
constexpr bool IsVolleyBranch(u32 b) { return (b >= 7 && b <= 9) || b == 14 || b == 15 || b == 16 || b == 17 || b == 23; }

// 3 the king, 2 royal, 1 kin or son-in-law, 0 anyone else.
u32 StatusRank(const CUnit* unit) {
  // A missing unit or leader is given 255, which falls to the default case and ranks as 0.
  const CGeneral* leader = unit ? unit->Leader() : nullptr;
  switch (leader ? leader->StatusClass() : 255) {
    case 0:
      return 3;
    case 1:
      return 2;
    case 2:
    case 3:
      return 1;
    default:
      return 0;
  }
}

// A missing unit or leader counts as ability 0, so AbilityEdge can compare the two sides without
// further checks.
int LeaderBattle(const CUnit* unit) {
  const CGeneral* leader = unit ? unit->Leader() : nullptr;
  return leader ? leader->Battle() : 0;
}

// The player picks the general and forms his army; a cancelled form goes back to the list.
CArmyUnit* PlayerDefender(CCity* city, CGeneralList& candidates) {
  // A pass ends the loop when the list is left without a choice, when no unit slot is free, or
  // when an army is launched. Only a cancelled form starts another pass.
  for (;;) {
    CGeneral* general = ShowGeneralList(candidates, false, kDefenderColumns);
    if (!general) return nullptr;
    CUnit* old = general->Unit();
    // A general who already leads an army keeps that unit object. Otherwise a free slot is taken,
    // and a unit of another kind that he leads stays as it is until the form is accepted.
    CArmyUnit* army = UnitKindOf(old) == kUnitKindArmy ? static_cast<CArmyUnit*>(old)
                                                        : static_cast<CArmyUnit*>(g_World.FreeUnitSlot(kUnitKindArmy));
    if (!army) return nullptr;
    // The dialog works on this copy of branches, soldiers and food, so a cancelled form leaves the
    // real army unchanged.
    CArmyUnit scratch;
    for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i) {
      scratch.TroopSlot(i).Clear();
      scratch.TroopSlot(i).BranchField().Assign(army->TroopSlot(i).BranchIndex());
      scratch.TroopSlot(i).SoldiersField().Assign(army->TroopSlot(i).Soldiers());
    }
    scratch.FoodField() = army->Food();
    if (g_FormingDialogServices.m_army(scratch, general, city, false) == -1) continue;
    // Only a unit of another kind is disbanded here; when the general's own army is reused, old
    // and army are the same object.
    if (old && old != army) old->Disband(true, true);
    CTroopSlot slots[CArmyUnit::kSlotCount];
    for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i) slots[i].CopyFrom(scratch.TroopSlot(i));
    army->Launch(city->Position(), general, scratch.Food(), slots, false);
    return army;
  }
}

// The computer's defence: the best general with every slot the city can equip.
CArmyUnit* ComputerDefender(CCity* city) {
  CGeneral* general = BestDefenceGeneral(city);
  // The armies inside go before the city's means are checked, so they are disbanded even when no
  // defender comes of it.
  city->DisbandInsideArmies();
  if (!general || !city->CanPayOneTroop(false)) return nullptr;
  if (CUnit* unit = general->Unit()) unit->Disband(true, false);
  auto* army = static_cast<CArmyUnit*>(g_World.FreeUnitSlot(kUnitKindArmy));
  if (!army) return nullptr;
  // The slots are cleared first because filling may stop early: the slots behind the break must be
  // empty for FilledSlotCount and the power sums.
  for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i) army->TroopSlot(i).Clear();
  for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i)
    if (!city->FillTroopSlot(army->TroopSlot(i), general, 0)) break;
  if (army->FilledSlotCount() == 0) return nullptr;
  // Food follows the headcount: 6000 soldiers get 11 * 6000 / 60 = 1100. The minimum of 1 is
  // applied before the city's stock, so a city with no food still sends the army out with 0.
  u32 food = 11u * army->SoldierCount() / 60;
  food = std::max<u32>(food, 1);
  food = std::min<u32>(food, city->Food());
  food = std::min<u32>(food, kMaxArmyFood);
  // The subtraction cannot wrap, since food was limited to the city's stock above.
  city->FoodRef() = static_cast<u16>(city->Food() - food);
  army->FoodField() = static_cast<u16>(food);
  // Slots and food are already written in place, so the base class's Launch is called by its
  // qualified name instead of the army's version that takes them as arguments.
  army->CUnit::Launch(city->Position(), general);
  return army;
}

}  // namespace

CArmyUnit* RaiseCityDefender(CCity* city) {
  if (!city) return nullptr;
  city->DisbandInsideUnits(kUnitKindArmy);
  CGeneralList candidates;
  city->ArmyLeaderCandidates(candidates, false, false);
  // No candidate means no defender, for a computer city as well; the armies inside have been
  // disbanded by then.
  if (candidates.IsEmpty()) return nullptr;
  // Nobody can form the army when the dialog would have no main frame to open over: the city
  // then fields its defender as the computer does (a game played headless).
  const bool playerForms = GameMainFrameUp() || g_FormingDialogServices.m_army != RunCreateArmyDialog;
  // A replaced m_army dialog needs no main frame, so the player's path stays open for it.
  if (city->IsPlayerCity() && !city->IsDelegated() && playerForms) return PlayerDefender(city, candidates);
  return ComputerDefender(city);
}

// Scores each person of the city by battle ability times soldier limit, plus bonuses for
// specialties and the four aptitudes. Battle 80 with a limit of 5000 gives 40000 before bonuses,
// so the product usually outweighs them at such values. A person whose key is 0 is never chosen.
CGeneral* BestDefenceGeneral(CCity* city) {
  if (!city) return nullptr;
  CGeneral* best = nullptr;
  u32 bestKey = 0;
  for (CGeneral* person : city->Persons()) {
    u32 key = u32(person->Battle()) * person->MaxSoldiers() / 10;
    if (person->HasMobilitySpecialty()) key += 100;
    if (person->HasChargeSpecialty()) key += 500;
    if (person->HasFireAttackSpecialty()) key += 1000;
    if (person->HasAmbushSpecialty()) key += 500;
    // Aptitude 1 counts here and again in the loop below: with a value of 3, a volley specialist
    // gains 1500 + 300.
    if (person->HasVolleySpecialty()) key += 500u * person->TroopAptitude(1);
    for (u32 t = 0; t < 4; ++t) key += 100u * person->TroopAptitude(t);
    if (key > bestKey) {
      bestKey = key;
      best = person;
    }
  }
  return best;
}

// Adds up the slots' power from soldiers, branch, leader and aptitude. Each division truncates, so
// the order of the steps matters. An army without a leader comes to 0, because the last factor is
// multiplied by his battle ability.
u32 UnitBattlePower(const CUnit* unit, bool siege, bool sea) {
  if (UnitKindOf(unit) != kUnitKindArmy) return 0;
  const auto* army = static_cast<const CArmyUnit*>(unit);
  const CGeneral* leader = army->Leader();
  const CNation* nation = army->Nation();
  const u32 b = leader ? leader->Battle() : 0;
  u32 total = 0;
  for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i) {
    const CTroopSlot& slot = army->TroopSlot(i);
    if (!slot.HasSoldiers() || slot.BranchIndex() >= kTroopBranchCount) continue;
    const u32 branch = slot.BranchIndex();
    u32 base = kBranchBase[branch];
    // The chain grants at most one bonus per slot. Branch 23 under a volley specialist in a siege
    // gets 2, not 4.
    if (IsVolleyBranch(branch) && leader && leader->HasVolleySpecialty())
      base += 2;
    else if (siege && branch == 23)
      base += 2;
    else if (sea && branch == 4)
      base += 2;
    else if (sea && nation && nation->OwnsCultureItemByCode(kSeaCultureItemCode))
      base += 2;
    else if (siege && branch == 21)
      base += 1;
    // The cap takes effect for branch 21 at sea with the culture item: 14 + 2 = 16 becomes 15.
    base = std::min<u32>(base, 15);
    u32 apt = 0;
    if (leader) {
      // At sea one aptitude serves all branches; on land the branch's class picks it, and a class
      // above 2 leaves it at 0.
      if (sea) {
        apt = leader->TroopAptitude(kNavy);
      } else if (const CTroopBranch* record = slot.Branch()) {
        const u32 cls = record->KindClass();
        if (cls <= 2) apt = leader->TroopAptitude(cls);
      }
    }
    const u32 s = slot.Soldiers();
    // With 1000 soldiers, battle 80, base 10 and aptitude 3: 101 * 90 * 10 / 100 = 909, then 909 *
    // 64 / 100 = 581. Adding 10 before the division lets even a single soldier count as one group.
    u32 value = ((s + 10) / 10) * (b / 2 + 50) * base / 100;
    value = value * ((apt + 5) * b * 10 / 100) / 100;
    if (slot.IsDisrupted()) value /= 2;
    total += value;
  }
  return total;
}

BattlePowers SumBattlePowers(const CNation* attackingNation, const CUnitList& participants, bool siege, bool sea) {
  BattlePowers sums;
  for (CUnit* unit : participants) {
    const u32 power = UnitBattlePower(unit, siege, sea);
    const u32 slots = UnitKindOf(unit) == kUnitKindArmy ? static_cast<CArmyUnit*>(unit)->FilledSlotCount() : 0;
    // The side follows from hostility, not from the order of the list. Without an attacking nation
    // all units count as attackers.
    const bool attackers = !(attackingNation && attackingNation->IsHostileTo(unit->Nation()));
    u32& sum = attackers ? sums.attackers : sums.defenders;
    u16& count = attackers ? sums.attackerSlots : sums.defenderSlots;
    sum += power;
    count = static_cast<u16>(count + slots);
  }
  return sums;
}

void SetBattleScore(CUnit* attacker, CUnit* defender, const BattlePowers& powers) {
  // The powers are widened to 64 bits so that five times a large sum cannot overflow in the
  // comparisons.
  const std::uint64_t pa = powers.attackers;
  const std::uint64_t pd = powers.defenders;
  u32 a = 2, d = 0;
  // Powers of 1000 against 400 reach the second case and give 1 and 4. When both are 0 the first
  // case applies, as 0 >= 0.
  if (pa >= 5 * pd) {
    a = 0, d = 5;
  } else if (pa >= 2 * pd) {
    a = 1, d = 4;
  } else if (pd >= 5 * pa) {
    a = 4, d = 1;
  } else if (pd >= 2 * pa) {
    a = 3, d = 2;
  }
  const CCity* city = defender ? g_World.Map().CitySiteAt(defender->Position()) : nullptr;
  // The garrison shifts the ratings by one step, so 1 and 4 become 2 and 3. The tests keep a from
  // passing 4 and the unsigned d from wrapping below 0.
  if (city && city->Soldiers() >= kGarrisonSoldiers) {
    if (a < 4) ++a;
    if (d > 0) --d;
  }
  g_BattleScore.m_attackerRating = static_cast<u16>(std::min<u32>(a + BattleEdge(attacker, defender), 10));
  g_BattleScore.m_defenderRating = static_cast<u16>(std::min<u32>(d + BattleEdge(defender, attacker), 10));
  g_BattleScore.m_attacker = attacker;
  g_BattleScore.m_defender = defender;
  g_BattleScore.m_firstCap = powers.attackerSlots;
  g_BattleScore.m_secondCap = powers.defenderSlots;
}

// Equal ranks give 1 and a king against an unranked leader gives 4. The test also protects the
// unsigned difference from wrapping when a ranks lower.
u32 StatusEdge(const CUnit* a, const CUnit* b) {
  const u32 ra = StatusRank(a), rb = StatusRank(b);
  return ra >= rb ? ra - rb + 1 : 0;
}

// Runs from 1, far abler than the opponent, to 7, far weaker. Battle 80 against 65 gives 2 and the
// reverse gives 6; equal abilities give 5.
u32 AbilityEdge(const CUnit* a, const CUnit* b) {
  const int x = LeaderBattle(a), y = LeaderBattle(b);
  if (x > y) {
    const int d = x - y;
    return d >= 31 ? 1 : d >= 11 ? 2 : 4;
  }
  const int d = y - x;
  return d <= 10 ? 5 : d <= 30 ? 6 : 7;
}

// The half is rounded down. The largest sum is 4 + 7, so the edge is at most 5.
u32 BattleEdge(const CUnit* a, const CUnit* b) { return (StatusEdge(a, b) + AbilityEdge(a, b)) / 2; }
