/*
 * Moves gold and food from a home city to an army or a city of the same nation. Launch settles the
 * load against the home city, and Disband can give it back. A supply order runs in steps: the
 * target is checked, the unit walks to a free cell beside it, and once at distance 1 it hands over
 * what fits and is ordered home. SupplyArmy and SupplyCity serve both this order and direct use
 * through a dialog, and they mark the unit as acted only on success, so the step methods do it on
 * the other paths.
 */
#include "units/transport/TransportUnit.h"

#include <algorithm>

#include "app/boxes/GameMessages.h"
#include "units/army/ArmyUnit.h"
#include "world/map/CellRules.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr int kDialogConfirmed = 1;

// The carried amount becomes min(amount, 50000); the city pays the difference or takes it back.
void SettleLoad(u16& carried, u32 amount, u16* cityField) {
  // The limit is applied before the cast to 16 bits. Cast first, an amount of 70000 would turn
  // into 4464 instead of 50000.
  const u16 load = static_cast<u16>(amount < CTransportUnit::kMaxLoad ? amount : CTransportUnit::kMaxLoad);
  // With 1000 carried, an amount of 3000 takes 2000 from the city and an amount of 400 puts 600
  // back, the city's stock being capped at 50000. Without a city the load is simply set.
  if (cityField) {
    if (load > carried)
      *cityField = SubMinU16(*cityField, static_cast<u16>(load - carried), 0);
    else
      *cityField = AddCapU16(*cityField, static_cast<u16>(carried - load), CTransportUnit::kMaxLoad);
  }
  carried = load;
}

// Room left below a cap; none when the field already reaches it.
u16 RoomBelow(u16 field, u16 cap) { return SubSatU16(cap, field); }

}  // namespace

// The old m_gold and m_food must still be in the record on entry, since only the difference is
// settled. Without a general nothing changes.
void CTransportUnit::Launch(const CMapPoint& point, CGeneral* general, u32 gold, u32 food) {
  if (!general) return;
  CCity* city = general->City();
  SettleLoad(m_gold, gold, city ? &city->GoldField() : nullptr);
  SettleLoad(m_food, food, city ? &city->FoodRef() : nullptr);
  CUnit::Launch(point, general);
}

void CTransportUnit::Reset() {
  m_gold = 0;
  m_food = 0;
  CUnit::Reset();
}

// The loads go back before they are zeroed, and they are zeroed before the base class disbands the
// unit.
void CTransportUnit::Disband(bool returnLoads, bool leaveList) {
  CCity* home = HomeCity();
  if (home && returnLoads) {
    CWordMax50000(home->GoldField()).Add(m_gold);
    CWordMax50000(home->FoodRef()).Add(m_food);
  }
  m_gold = 0;
  m_food = 0;
  CUnit::Disband(returnLoads, leaveList);
}

// ---- targets ----

bool CTransportUnit::IsSupplyTargetArmy(const CUnit* unit) const {
  const CNation* nation = Nation();
  // The army's own food is left out on purpose of this test: a full army remains a target while
  // the unit walks, and ArmyNeedsFood looks at it on arrival.
  return m_food > 0 && unit && unit->IsUsed() && UnitKindOf(unit) == kUnitKindArmy && !unit->IsInHomeCity() &&
         nation && unit->Nation() == nation;
}

bool CTransportUnit::CanSupplyArmyHere(const CUnit* unit) const {
  // The cast relies on the kind check in IsSupplyTargetArmy, so that call has to stay on the left.
  return IsSupplyTargetArmy(unit) && static_cast<const CArmyUnit*>(unit)->Food() != CArmyUnit::kMaxFood;
}

bool CTransportUnit::IsSupplyTargetCity(const CCity* city) const {
  const CNation* nation = Nation();
  return (m_gold > 0 || m_food > 0) && city && nation && city->OwnerNation() == nation;
}

bool CTransportUnit::CanSupplyCityHere(const CCity* city) const {
  const CNation* nation = Nation();
  if (!city || !nation || city->OwnerNation() != nation) return false;
  // One matching good is enough, but it must be carried: a unit with only gold is refused by a
  // city holding 50000 gold, however little food the city has.
  return (m_food > 0 && city->Food() < kMaxLoad) || (m_gold > 0 && city->Gold() < kMaxLoad);
}

bool CTransportUnit::CheckArmyTarget(const CUnit* unit, bool show) const {
  const CNation* nation = Nation();
  if (m_food > 0 && unit && UnitKindOf(unit) == kUnitKindArmy && nation && unit->Nation() == nation) return true;
  if (show) GameMessage("%s", MessageText(1020));
  return false;
}

bool CTransportUnit::CheckCityTarget(const CCity* city, bool show) const {
  if (IsSupplyTargetCity(city)) return true;
  if (show) GameMessage("%s", MessageText(1020));
  return false;
}

int CTransportUnit::CollectNeighbourArmies(CUnitList& list) const {
  list.RemoveAll();
  for (u8 d = 0; d < kDirectionCount; ++d)
    if (CUnit* unit = NeighbourUnit(d); CanSupplyArmyHere(unit)) list.AddTail(unit);
  return list.GetCount();
}

CCity* CTransportUnit::FindNeighbourCity() const {
  for (u8 d = 0; d < kDirectionCount; ++d)
    if (CCity* city = NeighbourCity(d); city && CanSupplyCityHere(city)) return city;
  return nullptr;
}

// ---- supply ----

int CTransportUnit::SupplyArmy(CArmyUnit* army, bool announce, bool interactive) {
  if (!CanSupplyArmyHere(army)) return -1;
  CGeneral* leader = Leader();
  if (interactive) {
    if (ShowSupplyDialog(this, army) != kDialogConfirmed) return -1;
  } else {
    // An army at 2800 of 3000 met by a unit with 500 food takes 200; the unit keeps 300 and the
    // leader earns 200 / 100 + 1 = 3 merit.
    const u16 amount = std::min(m_food, RoomBelow(army->Food(), CArmyUnit::kMaxFood));
    if (amount == 0) return -1;
    AddLeaderMerit(amount / 100u + 1u);
    army->FoodField() = AddCapU16(army->Food(), amount, CArmyUnit::kMaxFood);
    m_food = SubSatU16(m_food, amount);
  }
  if (announce && leader) leader->Say(MessageTextPPP(1066, leader, army->Leader(), nullptr));
  MarkActed();
  return 1;
}

int CTransportUnit::SupplyCity(CCity* city, bool announce, bool interactive) {
  if (!CanSupplyCityHere(city)) return -1;
  CGeneral* leader = Leader();
  if (interactive) {
    if (ShowSupplyDialogFor(this, city) != kDialogConfirmed) return -1;
  } else {
    const u16 gold = std::min(m_gold, RoomBelow(city->Gold(), kMaxLoad));
    const u16 food = std::min(m_food, RoomBelow(city->Food(), kMaxLoad));
    // The u16 values are added as int, so two large loads cannot wrap to 0 here.
    if (gold + food == 0) return -1;
    // Gold and food count together: 3000 gold and 1500 food give 4500 / 2000 + 1 = 3 merit, and
    // the smallest delivery gives 1.
    AddLeaderMerit((u32(gold) + food) / 2000u + 1u);
    CWordMax50000(city->GoldField()).Add(gold);
    CWordMax50000(city->FoodRef()).Add(food);
    m_gold = SubSatU16(m_gold, gold);
    m_food = SubSatU16(m_food, food);
  }
  if (announce && leader) leader->Say(MessageTextPC(1068, leader, city));
  MarkActed();
  return 1;
}

bool CTransportUnit::ArmyNeedsFood(const CArmyUnit* army) {
  if (army->Food() != CArmyUnit::kMaxFood) return true;
  ReportWithEffect1(MessageText(1065), true, true);
  return false;
}

bool CTransportUnit::CityHasRoom(const CCity* city) {
  if ((m_food > 0 && city->Food() < kMaxLoad) || (m_gold > 0 && city->Gold() < kMaxLoad)) return true;
  ReportWithEffect1(MessageText(1065), true, true);
  return false;
}

// ---- the standing order ----

int CTransportUnit::ExecuteOrder() {
  if (!HasTarget()) {
    MarkActed();
    return 0;
  }
  switch (Action()) {
    case kUnitActionSupply:
      if (TargetKind() == kTargetKindCity)
        SupplyCityStep(TargetCity());
      else if (IsUnitKind(TargetKind()))
        SupplyArmyStep(TargetUnit());
      return 0;
    case kUnitActionMove:
      return WalkToTarget();
    default:
      return 0;
  }
}

void CTransportUnit::SupplyArmyStep(CUnit* target) {
  if (!target || !target->IsUsed() || !IsSupplyTargetArmy(target)) {
    ClearOrderAndMarkActed(true);
    ReportWithEffect1(MessageTextP(2186, Leader()), true, true);
    return;
  }
  CArmyUnit* army = static_cast<CArmyUnit*>(target);
  // The army's own cell is taken, so the walk aims at a free cell near it. The cell is looked up
  // afresh on each call and so follows an army that moves.
  WalkToward(FindFreeCellNear(army->Position()), nullptr);
  // Not yet beside the army, or still inside the home city: the order is kept and the walk goes on
  // at the next call.
  if (MapDistance(army->Position(), Position()) != 1 || IsInHomeCity()) {
    MarkActed();
    return;
  }
  // A refusal leaves the unit not acted, so this branch marks it. On success SupplyArmy has done
  // so already.
  if (!ArmyNeedsFood(army) || SupplyArmy(army, false, false) != 1) {
    OrderReturnHome();
    MarkActed();
    return;
  }
  ReportWithEffect0(MessageTextP(2187, Leader()), true, true);
  OrderReturnHome();
}

void CTransportUnit::SupplyCityStep(CCity* city) {
  // Unlike a lost army target, a lost city sends the unit homeward within this same call. The city
  // may be null here.
  if (!IsSupplyTargetCity(city)) {
    ReportWithEffect1(MessageTextPC(2188, Leader(), city), true, true);
    OrderReturnHome();
    WalkToCity();
    return;
  }
  WalkToward(FindFreeCellNear(city->Position()), nullptr);
  if (MapDistance(city->Position(), Position()) != 1 || IsInHomeCity()) {
    MarkActed();
    return;
  }
  // CityHasRoom runs first because it reports why nothing is delivered; SupplyCity would refuse in
  // silence.
  if (!CityHasRoom(city) || SupplyCity(city, false, false) != 1) {
    OrderReturnHome();
    MarkActed();
    return;
  }
  ReportWithEffect0(MessageTextPC(2189, Leader(), city), true, true);
  OrderReturnHome();
}

void CTransportUnit::Hash(CWorldHash& h) const {
  CUnit::Hash(h);
  h.U16(m_gold);
  h.U16(m_food);
}
