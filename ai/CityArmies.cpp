// A city plan's armies: which stay, guard, move, plunder or assault, when new ones are formed
// and of what, and how idle units are called home.
#include <algorithm>
#include <vector>

#include "ai/CityPlan.h"
#include "ai/NationPlan.h"
#include "ai/Planner.h"
#include "units/army/ArmyUnit.h"
#include "world/Queries.h"
#include "world/map/CellRules.h"
#include "world/World.h"

// Gives a city's armies their orders and raises new ones. OrderArmies passes armies to OrderArmy,
// which tries its cases in priority order; when too few take an order, FormArmy raises more under
// free generals and sends those through OrderArmy as well. SurveyTarget, FindGuardCell and
// FindPlunderCell pick the cells and opponents for those cases. Cells chosen through MoveToCell or
// FindPlunderCell join unitCells, which steers later armies elsewhere. The assessment must already
// have set mode, target, threats and unitCells, since the choices here rest on them.
CPlannerTally g_PlannerTally;

namespace {

constexpr u32 kDirections = 4;

// Troop types of a new army.
constexpr u8 kInfantry = 0;
constexpr u8 kArchers = 1;
constexpr u8 kCavalry = 2;

// The branch lists of new armies; entry 0 is the fallback.
constexpr u8 kInfantryList[] = {0, 1, 2, 3, 4, 5, 6};
// Searches run from the last entry back, so the order is a preference: archers try branch 17 first
// and reach the fallback 0 last.
constexpr u8 kArcherList[] = {0, 7, 8, 9, 14, 15, 16, 17};
constexpr u8 kCavalryList[] = {0, 10, 11, 14, 18, 12, 15, 13, 16, 19, 17};
constexpr u8 kSpecialList[] = {0, 22, 20, 21, 23};
constexpr u8 kPerson2List[] = {0, 3};
constexpr u16 kPerson2 = 2;

// A view of one of the constant arrays above with its length, so lists of different sizes can be
// passed alike. It owns nothing.
struct CBranchList {
  const u8* entries;
  int count;
};
template <int N>
constexpr CBranchList ListOf(const u8 (&entries)[N]) {
  return {entries, N};
}
// Indexed by troop type, so the order must stay infantry, archers, cavalry to match the constants
// 0, 1 and 2.
constexpr CBranchList kTypeLists[3] = {ListOf(kInfantryList), ListOf(kArcherList), ListOf(kCavalryList)};

// The troop-aptitude bonuses of the specialties 6..11 (mobility, charge, volley, fire attack,
// siege, ambush) to infantry, archers and cavalry.
constexpr u8 kSpecialtyBonus[6][3] = {{0, 0, 1}, {1, 0, 0}, {0, 2, 1}, {0, 1, 1}, {1, 0, 0}, {1, 1, 0}};

bool IsArmy(const CUnit* unit) { return UnitKindOf(unit) == kUnitKindArmy; }

bool UsableNotActed(const CGeneral* leader) { return IsUsablePerson(leader) && !leader->HasActed(); }
// Lets units without a leader through as well; KeepMovesHome and ReturnIdleUnits use it so that
// such units can still be sent home.
bool AbsentOrUsableNotActed(const CGeneral* leader) { return !leader || UsableNotActed(leader); }

bool IsMovingToCity(const CUnit* unit) {
  return unit->HasStandingOrder() && unit->Action() == kUnitActionMove && unit->TargetKind() == kTargetKindCity;
}
bool IsAttackingUnownedCity(const CUnit* unit) {
  if (!unit->HasStandingOrder() || unit->Action() != kUnitActionAttack) return false;
  const CCity* target = unit->TargetCity();
  return target && target->IsUnowned();
}

bool Holds(const CMapPointList& cells, const CMapPoint& p) {
  return std::find(cells.begin(), cells.end(), p) != cells.end();
}

void ClearUnitOrder(CUnit* unit) { unit->ClearOrder(true); }

enum class ETally { kAttackCity, kAttackUnit, kPlunder, kMove, kGuard };

void Count(ETally what) {
  switch (what) {
    case ETally::kAttackCity: ++g_PlannerTally.attackCityOrders; break;
    case ETally::kAttackUnit: ++g_PlannerTally.attackUnitOrders; break;
    case ETally::kPlunder: ++g_PlannerTally.plunderOrders; break;
    case ETally::kMove: ++g_PlannerTally.moveOrders; break;
    case ETally::kGuard: ++g_PlannerTally.guardOrders; break;
  }
}

void GiveOrder(CUnit* unit, u8 action, u8 targetKind, u16 id, ETally what) {
  unit->EnterCityAndSetOrder(action, targetKind, id);
  Count(what);
}
// A cell off the map is never named by an order.
bool GiveOrderToCell(CUnit* unit, u8 action, const CMapPoint& cell, ETally what) {
  if (!IsMapPointInMap(cell)) return false;
  unit->EnterCityAndSetOrderTo(action, kTargetKindCell, cell);
  Count(what);
  return true;
}

// The unit goes to the city when it belongs to its nation.
bool SendTo(CUnit* unit, const CCity* city) {
  // A false result means no order was given and nothing was counted; a caller that cleared the old
  // order first leaves the unit without one.
  if (!city || !unit->IsOwnCity(city, false)) return false;
  GiveOrder(unit, kUnitActionMove, kTargetKindCity, g_World.IndexOf(city), ETally::kMove);
  return true;
}

// The attack on the unit when the army may attack it.
bool AttackUnit(CArmyUnit* army, CUnit* unit) {
  if (!unit || !army->CanAttackUnit(unit, false)) return false;
  u16 id = kUnitIdNone;
  unit->GlobalId(id);
  GiveOrder(army, kUnitActionAttack, UnitKindOf(unit), id, ETally::kAttackUnit);
  return true;
}

// The army enters the cell (a move order to it) and the cell joins the taken cells.
bool MoveToCell(CArmyUnit* army, const CMapPoint& cell, CMapPointList& taken, ETally what) {
  // The cell is recorded only after the order went through, so a refused move does not block the
  // cell for the next army.
  if (!army->CanEnterCell(cell, false) || !GiveOrderToCell(army, kUnitActionMove, cell, what)) return false;
  taken.AddCopy(cell);
  return true;
}

// Plunders its own cell when it may.
bool PlunderOwnCell(CArmyUnit* army) {
  const CMapPoint cell = army->Position();
  if (!army->CanAttackCell(cell) || !army->CanPlunderCell(cell, false)) return false;
  return GiveOrderToCell(army, kUnitActionPlunder, cell, ETally::kPlunder);
}

// Soldiers as a survey counts them: nine tenths of a disrupted army.
u32 CountedSoldiers(const CArmyUnit* army) {
  // For example 5005 soldiers in a disrupted army count as 5005 - 500 = 4505, the tenth being
  // rounded down.
  const u32 soldiers = army->SoldierCount();
  return army->HasDisruptedTroops() ? soldiers - soldiers / 10 : soldiers;
}

// The home city is owned by a nation the nation is hostile to.
bool HasHostileHome(const CUnit* unit, const CNation* nation) {
  const CCity* home = unit->HomeCity();
  return home && nation && !home->IsUnowned() && nation->IsHostileTo(home->OwnerNation());
}

bool FirstSlotHasSoldiers(const CArmyUnit* army) { return army->TroopSlot(CTroopSlotIndex(0)).HasSoldiers(); }

bool IsNeighbourCell(const CMapPoint& centre, const CMapPoint& p) {
  for (u32 d = 0; d < kDirections; ++d) {
    const CMapPoint cell = StepToNeighbour(centre, d);
    if (IsMapPointInMap(cell) && cell == p) return true;
  }
  return false;
}

// A snapshot for loops that give orders or disband units, so a change to the city's own list
// cannot upset the iteration. Such loops test IsUsed again, because a copied pointer may outlast
// its unit's use.
std::vector<CUnit*> CopyOf(const CUnitList& list) { return std::vector<CUnit*>(list.begin(), list.end()); }

// The nearest own placed city to the unit.
CCity* NearestOwnCity(const CUnit* unit) {
  const CNation* nation = unit->Nation();
  return nation ? nation->Cities().NearestTo(unit->Position(), nullptr) : nullptr;
}

}  // namespace

CMapPoint StepToNeighbour(const CMapPoint& cell, u32 direction) {
  // Rows are staggered: odd rows sit half a cell to the right, so the x step depends on the parity
  // of y. From (5,4) direction 0 leads to (4,5) and 3 to (5,3); from (5,5) they lead to (5,6) and
  // (6,4).
  static constexpr s16 kDx[kDirections] = {-1, -1, 0, 0};
  static constexpr s16 kDy[kDirections] = {1, -1, 1, -1};
  auto step = [&cell](u32 d) {
    const s16 odd = static_cast<s16>(cell.y & 1);
    return CMapPoint(static_cast<s16>(cell.x + kDx[d] + odd), static_cast<s16>(cell.y + kDy[d]));
  };
  direction %= kDirections;
  const CMapPoint p = step(direction);
  if (IsMapPointInMap(p)) return p;
  // Off the map, the opposite neighbour is returned instead (0 and 3, 1 and 2 are pairs), so at an
  // edge two directions can name the same cell. This one is not tested, which is why callers still
  // check IsMapPointInMap.
  return step(kDirections - 1 - direction);
}

// Picks the types for the two parts of a new army. Aptitudes {3,3,2} with everything available
// give archers first and infantry second, and the final swap turns that into infantry as main and
// archers as second.
void ChooseArmyTypes(const u32 (&aptitude)[3], const bool (&available)[3], u8& mainType, u8& secondType) {
  // The highest first, later types winning ties; then the highest of the other two.
  u8 best = 0;
  for (u8 t = 1; t < 3; ++t)
    if (aptitude[t] >= aptitude[best]) best = t;
  u8 next = best == 0 ? 1 : 0;
  for (u8 t = 0; t < 3; ++t)
    if (t != best && aptitude[t] >= aptitude[next]) next = t;
  mainType = best;
  secondType = next;

  // A missing main type is replaced by the second one, which can leave both types equal; the
  // archer rule below then splits such a pair again.
  if (!available[mainType]) mainType = available[secondType] ? secondType : kInfantry;
  if (mainType == kCavalry && secondType == kInfantry) secondType = kCavalry;
  if (mainType == kArchers && secondType == kArchers) {
    // Two archer parts at this point come from the replacement above, so a different partner is
    // looked for: cavalry if it can be raised and is at least as apt as infantry.
    secondType = available[kCavalry] && aptitude[kCavalry] >= aptitude[kInfantry] ? kCavalry : kInfantry;
  } else if (aptitude[mainType] > aptitude[secondType] + 2) {
    // A lead of three or more makes the army uniform: {1,4,1} gives archers for both parts, the
    // one way archers stay the main type.
    secondType = mainType;
  }
  if (mainType == kArchers && secondType != kArchers) std::swap(mainType, secondType);
}

// ---- the shared helpers ----

bool CCityPlan::CanLeaveCity(u8 unitKind) const {
  // One neighbouring cell that accepts the unit kind is enough. FormArmy asks this before it
  // spends any effort on a new army.
  for (u32 d = 0; d < kDirections; ++d) {
    const CMapPoint cell = StepToNeighbour(city->Position(), d);
    if (IsMapPointInMap(cell) && g_World.Map().CanPlaceUnitAt(cell, unitKind, city)) return true;
  }
  return false;
}

void CCityPlan::ReturnUnitToCity(CUnit* unit) {
  if (!unit) return;
  const CMapPoint at = unit->Position();
  // Off the map or on a city site the unit simply enters the city; anywhere else it is disbanded
  // where it stands. The leader is read before Disband, and he is sent travelling only if he is in
  // use and no longer tied to a unit.
  if (IsMapPointInMap(at) && !g_World.Map().IsCitySite(at)) {
    // Disbanded out on the map: its leader walks home rather than standing nowhere.
    CGeneral* leader = unit->Leader();
    unit->Disband(true, true);
    if (leader && leader->IsInUse() && !leader->Unit()) leader->TravelInMoveUnit(true);
  } else {
    unit->EnterCity(city);
  }
  city->ClampSoldiers();
}

// ---- orders ----

void CCityPlan::OrderArmies(u8& count, u8 purpose) {
  // On entry count is the number of armies wanted, on return the number that could not be
  // supplied. Existing armies are used first, new ones are formed for the rest.
  u32 ordered = 0;
  if (threatState == kThreatAttackedWhileAttacking) {
    std::vector<const CUnit*> done;
    // Each round tries one army, the nearest to the city not yet in done. A refused army stays out
    // of done and can be tried again after threatPosition has moved on, so the round limit is what
    // ends the loop: three threats allow at most five rounds.
    const int rounds = threats.GetCount() + 2;
    bool found = true;
    for (int round = 0; round < rounds && ordered < count && found; ++round) {
      found = false;
      CArmyUnit* nearest = nullptr;
      int best = 0;
      for (CUnit* unit : city->Units()) {
        if (!IsArmy(unit) || !UsableNotActed(unit->Leader())) continue;
        if (std::find(done.begin(), done.end(), unit) != done.end()) continue;
        const int d = MapDistance(unit->Position(), city->Position());
        if (!nearest || d < best) {
          nearest = static_cast<CArmyUnit*>(unit);
          best = d;
        }
      }
      if (!nearest) break;
      found = true;
      if (OrderArmy(nearest, nearest->Leader(), kArmiesCounterThreats)) {
        done.push_back(nearest);
        ++ordered;
      }
    }
  } else {
    for (CUnit* unit : CopyOf(city->Units())) {
      if (ordered >= count) break;
      if (!unit->IsUsed() || !IsArmy(unit) || !UsableNotActed(unit->Leader())) continue;
      if (OrderArmy(static_cast<CArmyUnit*>(unit), unit->Leader(), purpose)) ++ordered;
    }
  }

  // New armies under the free generals.
  while (ordered < count) {
    CGeneral* chosen = nullptr;
    u32 best = 0;
    for (CGeneral* person : city->Persons()) {
      if (!IsFreeGeneral(person)) continue;
      u32 value = 0;
      if (purpose == kArmiesHelpOthers) {
        // Highest value wins here: battle 80, status bonus 10 and two battle specialties give 240
        // + 30 + 100 = 370.
        value = 3u * person->Battle() + 3u * StatusBonus(person);
        for (u32 s = 0; s < 5; ++s)
          if (person->HasBattleSpecialty(s)) value += 50;
        if (!chosen || value > best) chosen = person, best = value;
      } else {
        // For other purposes the lowest sum of loyalty and status bonus is chosen, the reverse of
        // the branch above.
        value = person->Loyalty() + StatusBonus(person);
        if (!chosen || value < best) chosen = person, best = value;
      }
    }
    if (!chosen) break;
    // A chosen general who still leads a unit must be released from it before he can take over the
    // new army's record.
    if (CUnit* led = chosen->Unit()) {
      led->Disband(true, true);
      city->ClampSoldiers();
    }
    CUnit* record = g_World.FreeUnitSlot(kUnitKindArmy);
    // Ends the loop on any failure. A refusal before the launch leaves the city as it was, so
    // going on could pick the same general again without end.
    if (!record || !FormArmy(static_cast<CArmyUnit*>(record), chosen, purpose)) break;
    ++ordered;
  }
  count = ordered >= count ? 0 : static_cast<u8>(count - ordered);
}

// Returns true when the army counts as dealt with, which includes keeping its old order. The steps
// are a priority list, and a step that applies normally ends the method even when its order is
// refused; false makes OrderArmies look for another army.
bool CCityPlan::OrderArmy(CArmyUnit* army, CGeneral* leader, u8 purpose) {
  // 1. On the way to a city, or against an unowned one: it keeps its order.
  if (IsMovingToCity(army) || IsAttackingUnownedCity(army)) return true;

  // 2. Short of food or disrupted: home.
  if (army->Food() < 200 || army->HasDisruptedTroops()) {
    ClearUnitOrder(army);
    return SendTo(army, city);
  }

  // 3. The expedition against an unowned city.
  if (expedition == 1 && expeditionTarget) {
    ClearUnitOrder(army);
    if (!army->CanAttackCity(expeditionTarget, false)) return false;
    GiveOrder(army, kUnitActionAttack, kTargetKindCity, g_World.IndexOf(expeditionTarget), ETally::kAttackCity);
    return true;
  }

  // 4. Help for another city.
  if (purpose == kArmiesHelpOthers && !army->HasStandingOrder()) {
    const int n = armyHelp.GetCount();
    if (n == 0) return false;
    // Needy cities are served in turn: with three in the list, position 2 serves the last and
    // wraps to 0. The test first covers a list that has become shorter than the stored position.
    if (armyHelpPosition >= n) armyHelpPosition = 0;
    CCity* needy = armyHelp.GetAt(armyHelpPosition);
    armyHelpPosition = armyHelpPosition + 1 < n ? armyHelpPosition + 1 : 0;
    return SendTo(army, needy);
  }

  // 5. Defence against the threats.
  if (threatState == kThreatAttacked || (threatState == kThreatAttackedWhileAttacking && purpose == kArmiesCounterThreats)) {
    ClearUnitOrder(army);
    if (army->SoldierCount() < 2000 || army->Food() < 500) return SendTo(army, city);
    CUnit* threat = nullptr;
    const int n = threats.GetCount();
    if (n > 0) {
      if (threatPosition >= n) threatPosition = 0;
      int at = threatPosition;
      // Starting where the last search stopped, looks for a hostile army no larger than this one.
      // If none is found, threat holds the last one examined, so the attack can still be tried
      // against a stronger army.
      for (int i = 0; i < n; ++i, at = (at + 1) % n) {
        threat = threats.GetAt(at);
        if (IsArmy(threat) && static_cast<CArmyUnit*>(threat)->SoldierCount() <= army->SoldierCount()) break;
      }
      threatPosition = (at + 1) % n;
    }
    const CGuardSurvey guard = FindGuardCell(army);
    // guards leaves this army out, while next says it already stands beside the city. One other
    // guard frees an army further off to attack; an army already beside the city needs two others
    // before it leaves.
    if ((guard.guards >= 1 && !guard.next) || (guard.guards >= 2 && guard.next)) return AttackUnit(army, threat);
    if (guard.hasCell && FirstSlotHasSoldiers(army)) return MoveToCell(army, guard.cell, unitCells, ETally::kGuard);
    return AttackUnit(army, threat);
  }

  // 6. Hostile armies near: guard the city.
  if (threatState == kThreatArmiesNear) {
    if (army->HasStandingOrder()) return true;
    if (army->SoldierCount() < 2000 || army->Food() < 500) return SendTo(army, city);
    const CGuardSurvey guard = FindGuardCell(army);
    // Enough guards stand around the city, so the army gets no order and is not counted as used.
    if ((guard.guards >= 1 && !guard.next) || (guard.guards >= 2 && guard.next)) return false;
    return guard.hasCell && MoveToCell(army, guard.cell, unitCells, ETally::kGuard);
  }

  // 7. Only an attacking city with a target goes on.
  if (mode != kPlanModeAttack || !target) return false;

  // 8. The attack on the target city.
  CCity* const t = target;
  // An army too weak for the siege plunders the target's land instead, or goes home if no cell can
  // be plundered. A target without a lord, or with 1500 soldiers or fewer, is still approached
  // normally.
  if (army->SoldierCount() < 1500 && t->Soldiers() > 1500 && t->Lord()) {
    ClearUnitOrder(army);
    CMapPoint cell;
    if (FindPlunderCell(army, t, cell) && army->CanPlunderCell(cell, false))
      return GiveOrderToCell(army, kUnitActionPlunder, cell, ETally::kPlunder);
    return SendTo(army, city);
  }

  CTargetSurvey survey = SurveyTarget(army, t);
  // Nothing to do beside the target, so the owner's nearest unit is taken as the opponent, but
  // only within two steps of the army.
  if (!survey.unit && !survey.next && !survey.hasFreeCell && !t->IsUnowned()) {
    CUnitList owned;
    owned.CollectAll(0x50B, t->OwnerNation());
    CUnit* nearest = nullptr;
    int best = 0;
    for (CUnit* unit : owned) {
      const int d = MapDistance(unit->Position(), army->Position());
      if (!nearest || d < best) nearest = unit, best = d;
    }
    if (nearest && best < 3) survey.unit = nearest;
  }

  // An army beside the target always weighs an assault. One that is further off does so only if
  // each condition holds, and a leader with 70 wits passes 30 to Chance. Capping wits at 100 keeps
  // the unsigned subtraction from wrapping.
  const bool considered = survey.next || (!entrusted && !g_World.Map().IsCitySite(army->Position()) &&
                                          survey.hasFreeCell && !assaultOrdered && Chance(static_cast<u16>(100 - std::min<u32>(leader ? leader->Wits() : 0, 100))));
  if (considered) {
    u32 bar = 0;
    if (t->Lord()) {
      // With a lord present the besiegers must outnumber the defending armies by at least 3500.
      // Without one the bar stays 0 and an earlier assault no longer holds others back.
      bar = survey.defenders + Random(3000) + 3500;
      if (assaultOrdered && Random(20) == 0) assaultOrdered = 0;
    } else {
      assaultOrdered = 0;
    }
    // assaultOrdered lets one army at a time make the assault; the others fall through to
    // plundering until it is cleared.
    if (survey.attackers > bar && !assaultOrdered) {
      ClearUnitOrder(army);
      if (army->CanAttackCity(t, false)) {
        GiveOrder(army, kUnitActionAttack, kTargetKindCity, g_World.IndexOf(t), ETally::kAttackCity);
        assaultOrdered = 1;
        ++g_PlannerTally.assaults;
        return true;
      }
    }
    // Counts as ordered whether or not the plundering was possible, so the army stays in place
    // around the target.
    PlunderOwnCell(army);
    return true;
  }

  if (survey.hasFreeCell) {
    ClearUnitOrder(army);
    return MoveToCell(army, survey.freeCell, unitCells, ETally::kMove);
  }
  // Soldiers of a third nation beside the target block this attack; the army then plunders or
  // heads for the fallback cell.
  if (survey.unit && survey.others == 0) {
    ClearUnitOrder(army);
    return AttackUnit(army, survey.unit);
  }
  if (FirstSlotHasSoldiers(army)) {
    if (Random(static_cast<u16>(style + 1)) > 0 && PlunderOwnCell(army)) return true;
    ClearUnitOrder(army);
    // The fallback is the target's neighbour in direction 0. It is not added to unitCells, so
    // several armies may be sent towards it.
    return army->CanEnterCell(survey.fallback, false) &&
           GiveOrderToCell(army, kUnitActionMove, survey.fallback, ETally::kMove);
  }
  ClearUnitOrder(army);
  return AttackUnit(army, survey.unit);
}

// Adds up the armies beside the target, then looks for one thing to do there. The passes run from
// best to worst choice and return at the first hit, so the result holds either an opponent or a
// free cell, never both.
CCityPlan::CTargetSurvey CCityPlan::SurveyTarget(const CArmyUnit* army, const CCity* t) const {
  CTargetSurvey s;
  CMapPoint cells[kDirections];
  for (u32 d = 0; d < kDirections; ++d) cells[d] = StepToNeighbour(t->Position(), d);
  s.fallback = cells[0];
  const CNation* mine = city->OwnerNation();
  const CNation* owner = t->OwnerNation();
  const CWorldMap& map = g_World.Map();

  for (const CMapPoint& cell : cells) {
    if (!IsMapPointInMap(cell)) continue;
    const CUnit* unit = map.UnitAt(cell);
    if (!unit) continue;
    if (unit == army) s.next = true;
    if (!IsArmy(unit)) continue;
    const CNation* nation = unit->Nation();
    const u32 soldiers = CountedSoldiers(static_cast<const CArmyUnit*>(unit));
    // Armies of nations this one leads in a pact count as attackers too, so allied troops help to
    // reach the assault bar.
    if (nation && (nation == mine || (mine && mine->LeadsPactWith(nation)))) {
      s.attackers += soldiers;
      ++s.attackerArmies;
    } else if (nation && nation == owner) {
      s.defenders += soldiers;
    } else {
      s.others += soldiers;
    }
  }

  for (const CMapPoint& cell : cells) {
    if (!IsMapPointInMap(cell) || Holds(unitCells, cell)) continue;
    CUnit* unit = map.UnitAt(cell);
    if (unit) {
      const u8 kind = UnitKindOf(unit);
      if (kind != kUnitKindArmy && !IsEnvoySpyOrMoveKind(kind) && HasHostileHome(unit, mine)) {
        s.unit = unit;
        return s;
      }
    } else if (army->CanEnterCell(cell, false)) {
      s.hasFreeCell = true;
      s.freeCell = cell;
      return s;
    }
  }
  for (const CMapPoint& cell : cells) {
    if (!IsMapPointInMap(cell) || Holds(unitCells, cell)) continue;
    CUnit* unit = map.UnitAt(cell);
    if (unit && IsArmy(unit) && HasHostileHome(unit, mine)) {
      s.unit = unit;
      return s;
    }
  }
  // Last resort: cells already promised to other armies are accepted if the army can enter them
  // now.
  for (const CMapPoint& cell : cells) {
    if (army->CanEnterCell(cell, false)) {
      s.hasFreeCell = true;
      s.freeCell = cell;
      return s;
    }
  }
  return s;
}

CCityPlan::CGuardSurvey CCityPlan::FindGuardCell(const CArmyUnit* army) const {
  CGuardSurvey s;
  const CNation* nation = city->OwnerNation();
  for (u32 d = 0; d < kDirections; ++d) {
    const CMapPoint cell = StepToNeighbour(city->Position(), d);
    if (!IsMapPointInMap(cell)) continue;
    if (const CUnit* unit = g_World.Map().UnitAt(cell)) {
      if (unit == army)
        s.next = true;
      else if (IsArmy(unit) && nation && unit->Nation() == nation)
        ++s.guards;
    }
    // The first neighbour not in unitCells is offered even if a unit stands on it; MoveToCell
    // makes the real test of entry.
    if (!s.hasCell && !Holds(unitCells, cell)) {
      s.hasCell = true;
      s.cell = cell;
    }
  }
  return s;
}

bool CCityPlan::FindPlunderCell(const CArmyUnit* army, const CCity* t, CMapPoint& out) {
  CMapPointList cells;
  t->CollectTerritory(cells, false);
  const CWorldMap& map = g_World.Map();
  bool found = false;
  u32 best = 0;
  for (const CMapPoint& cell : cells) {
    if (!IsMapPointInMap(cell) || Holds(unitCells, cell)) continue;
    const u8 kind = map.FacilityKindAt(cell);
    if (kind < 1 || kind > 12 || !army->CanAttackCell(cell)) continue;
    // Kinds 1 and 2 win up to nine steps further away: kind 2 at distance 9 scores 91 against 100
    // for kind 5 at distance 0, but at distance 10 it scores 101 and loses.
    const u32 key = (kind <= 2 ? 1u : 100u) + 10u * static_cast<u32>(MapDistance(army->Position(), cell));
    if (!found || key < best) {
      found = true;
      best = key;
      out = cell;
    }
  }
  // Reserved at once, so the next army looks for a different cell.
  if (found) unitCells.AddCopy(out);
  return found;
}

// ---- new armies ----

bool CCityPlan::FormArmy(CArmyUnit* record, CGeneral* general, u8 purpose) {
  if (!record || !general || !CanLeaveCity(kUnitKindArmy)) return false;

  u32 aptitude[3];
  for (u8 t = 0; t < 3; ++t) aptitude[t] = general->TroopAptitude(t);
  for (u32 s = 0; s < 6; ++s)
    if (general->HasSpecialty(CGeneral::kBattleSpecialtyFirst + s))
      for (u8 t = 0; t < 3; ++t) aptitude[t] += kSpecialtyBonus[s][t];
  const u32 bestAptitude = std::max({aptitude[0], aptitude[1], aptitude[2]});

  auto raisable = [this](u8 branch) { return city->CanRaiseBranch(branch, false); };
  auto anyRaisable = [&raisable](const CBranchList& list) {
    // Stops before entry 0, since the fallback says nothing about whether the type itself can be
    // raised.
    for (int i = list.count - 1; i >= 1; --i)
      if (raisable(list.entries[i])) return true;
    return false;
  };
  const bool available[3] = {true, anyRaisable(kTypeLists[kArchers]), anyRaisable(kTypeLists[kCavalry])};
  bool special = anyRaisable(ListOf(kSpecialList)) && threatState > kThreatArmiesNear && bestAptitude <= 3;
  if (special && RandomRaw() % 2 == 0) special = false;

  u8 mainType = kInfantry, secondType = kInfantry;
  ChooseArmyTypes(aptitude, available, mainType, secondType);

  // Searches the two lists for branches and soldiers the city can pay for.
  u8 mainBranch = 0, secondBranch = 0;
  u32 soldiers = 0;
  // Both indices start at the preferred end and move down in turn. For each pair of branches the
  // largest affordable slot size is taken, so a better branch with fewer men beats a poorer one
  // with more.
  auto attempt = [&](const CBranchList& first, const CBranchList& second) {
    int a = first.count - 1, b = second.count - 1;
    bool stepFirst = true;
    for (;;) {
      while (a >= 0 && !raisable(first.entries[a])) --a;
      while (b >= 0 && !raisable(second.entries[b])) --b;
      if (a < 0 || b < 0) return false;
      for (u32 s = general->MaxSoldiers(); s >= 600; s -= 50) {
        // s is the size of one slot: three slots get the first branch and two the second. At s =
        // 1000 the city needs 5000 soldiers and the gold for 3000 plus 2000 of them. These factors
        // must match the slot filling below.
        if (city->Soldiers() >= 5 * s &&
            city->BranchCost(first.entries[a], 3 * s, false) + city->BranchCost(second.entries[b], 2 * s, false) <=
                city->Gold()) {
          mainBranch = first.entries[a];
          secondBranch = second.entries[b];
          soldiers = s;
          return true;
        }
      }
      if (a == 0 && b == 0) return false;
      // An index already at 0 is not stepped further; the other one moves instead. Both at 0 has
      // already ended the search.
      if ((stepFirst && a > 0) || b == 0)
        --a;
      else
        --b;
      stepFirst = !stepFirst;
    }
  };
  const bool person2 = general->Id() == kPerson2;
  bool found = false;
  if (special || person2) {
    CBranchList first = kTypeLists[mainType], second = ListOf(kSpecialList);
    if (RandomRaw() % 5 == 0) first = ListOf(kSpecialList);
    if (person2) first = second = ListOf(kPerson2List);
    found = attempt(first, second);
  }
  // An ordinary army is the second choice when the special one cannot be paid for, but the general
  // tested by person2 gets no such second try.
  if (!found && !person2) found = attempt(kTypeLists[mainType], kTypeLists[secondType]);
  if (!found) return false;

  // Food for the march: by the distance to the target when attacking.
  u32 high = 12, low = 6;
  if (mode == kPlanModeAttack && target) {
    // A target 23 steps away gives 23 / 5 + 1 = 5, so the factor runs from 100 down to 50.
    const u32 days = static_cast<u32>(MapDistance(city->Position(), target->Position())) / 5 + 1;
    high = 20 * days;
    low = 10 * days;
  }
  const u32 q = 54 * soldiers / 1000;
  u32 food = 0;
  bool fed = false;
  // Takes the largest ration the city can cover. Slots of 1000 give q = 54, so without a target
  // the wish is 5 * 12 * 54 = 3240 and the least accepted is 1620.
  for (u32 factor = high; factor >= low && factor > 0; --factor) {
    food = std::min<u32>(5 * factor * q, CArmyUnit::kMaxFood);
    if (city->Food() >= food) {
      fed = true;
      break;
    }
  }
  if (!fed) return false;

  CTroopSlot slots[CArmyUnit::kSlotCount];
  for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i) {
    slots[i].BranchField().Assign(i < 3 ? mainBranch : secondBranch);
    slots[i].SoldiersField().Assign(soldiers);
  }
  // Food is rounded down to full hundreds, 3240 becoming 3200. The record is launched before it
  // gets an order because OrderArmy reads its position, soldiers and food; if no order fits, it is
  // returned to the city.
  record->Launch(city->Position(), general, food / 100 * 100, slots, false);
  ++g_PlannerTally.armiesFormed;
  if (OrderArmy(record, general, purpose)) return true;
  ReturnUnitToCity(record);
  return false;
}

// ---- the act's other steps ----

void CCityPlan::KeepMovesHome() {
  const CNation* nation = city->OwnerNation();
  for (CUnit* unit : CopyOf(city->Units())) {
    if (!unit->IsUsed() || !AbsentOrUsableNotActed(unit->Leader()) || !IsArmy(unit)) continue;
    if (!IsMovingToCity(unit) || unit->TargetCity() != city) continue;
    // Only a move to this city that passes within one step of another own city is given afresh;
    // other moves stay untouched.
    bool otherNear = false;
    if (nation)
      for (const CCity* other : nation->Cities())
        if (other != city && other->IsPlaced() && MapDistance(other->Position(), unit->Position()) <= 1) otherNear = true;
    if (!otherNear) continue;
    ClearUnitOrder(unit);
    SendTo(unit, city);
  }
}

void CCityPlan::RecallWorkers() {
  if (mode != kPlanModeAttack && mode != kPlanModeDefend) return;
  if (city->Gold() < 2000 || city->Food() < 2000) return;
  bool armyFree = false;
  for (const CUnit* unit : city->Units())
    if (IsArmy(unit) && UsableNotActed(unit->Leader()) && !IsMovingToCity(unit) && !IsAttackingUnownedCity(unit))
      armyFree = true;
  if (!armyFree) return;
  for (CUnit* unit : CopyOf(city->Units())) {
    if (!unit->IsUsed() || !UsableNotActed(unit->Leader())) continue;
    const u8 kind = UnitKindOf(unit);
    // Work units are skipped while they extend the city, and every other kind except caravans is
    // skipped altogether.
    if (kind == kUnitKindWork ? IsExtendCityAction(unit->Action()) : kind != kUnitKindCaravan) continue;
    ClearUnitOrder(unit);
    SendTo(unit, city);
  }
}

void CCityPlan::SendExpedition() {
  if (expedition != 0) return;
  // Set before the search, so the search runs once even if it finds nothing. The value 1 marks a
  // found target, which OrderArmy reads together with expeditionTarget; both must be set before
  // OrderArmies is called.
  expedition = 255;
  CCity* nearest = nullptr;
  int best = 0;
  for (CCity* other : g_World.CityList()) {
    if (!other->IsPlaced() || !other->IsUnowned()) continue;
    const int d = MapDistance(other->Position(), city->Position());
    if (d > 49) continue;
    if (!nearest || d < best) nearest = other, best = d;
  }
  if (!nearest) return;
  expedition = 1;
  expeditionTarget = nearest;
  ++g_PlannerTally.expeditions;
  u8 one = 1;
  OrderArmies(one, kArmiesOperations);
}

void CCityPlan::ReturnIdleUnits() {
  for (CUnit* unit : CopyOf(city->Units())) {
    if (!unit->IsUsed() || !AbsentOrUsableNotActed(unit->Leader())) continue;
    if (IsMovingToCity(unit) || (IsArmy(unit) && IsAttackingUnownedCity(unit))) continue;
    if (IsArmy(unit)) {
      // Armies of an attacking city are never called back here. In defence those beside the city
      // or attacking a listed threat stay out; otherwise an idle army beside the city stays while
      // hostile armies are near.
      if (mode == kPlanModeAttack) continue;
      if (mode == kPlanModeDefend) {
        if (MapDistance(unit->Position(), city->Position()) <= 1) continue;
        if (unit->Action() == kUnitActionAttack && unit->HasStandingOrder()) {
          const CUnit* aimed = unit->TargetUnit();
          if (aimed && threats.Find(aimed) >= 0) continue;
        }
      } else if (threatState == kThreatArmiesNear && !unit->HasStandingOrder() &&
                 IsNeighbourCell(city->Position(), unit->Position())) {
        continue;
      }
      ClearUnitOrder(unit);
      SendTo(unit, NearestOwnCity(unit));
    } else if (!unit->HasStandingOrder()) {
      SendTo(unit, NearestOwnCity(unit));
    }
  }
}
