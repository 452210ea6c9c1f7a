// The spy unit: its mark on the map, its target tests and checks, and the standing order that
// walks it to its target, checks the target and repeats or ends the mission.
#include "units/diplomacy/SpyUnit.h"

#include "app/boxes/GameMessages.h"
#include "battle/Battle.h"
#include "units/army/ArmyUnit.h"
#include "world/map/CellRules.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

int DecidePrisonerFate(CCity* holder, CGeneral* prisoner) {
  return HandleCaptive(holder, prisoner, false, false, nullptr);
}

CNation* ChooseNationToSetAgainst(CNationList& list, const char* prompt, CNation* reference) {
  return ChooseNation(list, prompt, reference, true);
}

constexpr CSpyServices kDefaultSpyServices = {DecidePrisonerFate, ChooseNationToSetAgainst};

void Show(bool show, u32 message) {
  if (show) GameMessage("%s", MessageText(message));
}

// Holds because the mission numbers run without a gap from 40 to 46; ExecuteOrder would ignore a
// mission numbered outside that span.
constexpr bool IsMission(u32 action) {
  return action >= kUnitActionBetrayal && action <= kUnitActionDisruption;
}

}  // namespace

CSpyServices g_SpyServices = kDefaultSpyServices;

void ResetSpyServices() { g_SpyServices = kDefaultSpyServices; }

// ---- target tests ----

bool CSpyUnit::IsHostile(const CNation* nation) const {
  // A null nation is not hostile, so callers that also accept an unowned city or cell must test
  // for that before they ask here.
  return nation && nation->Exists() && NationIsHostileTo(Nation(), nation);
}

bool CSpyUnit::CanWinOver(const CGeneral* person) const {
  return person && person->IsInUse() && person->IsGeneral() && IsHostile(person->Nation()) && !person->IsFree() &&
         !person->IsCommandingUnitInCity();
}

bool CSpyUnit::CanStirDispute(const CGeneral* person) const {
  return person && person->IsInUse() && person->IsKing() && IsHostile(person->Nation()) && !person->IsFree() &&
         !person->IsCommandingUnitInCity() && g_World.NationCount() >= 3;
}

bool CSpyUnit::CanAssassinate(const CGeneral* person) const {
  return person && person->IsInUse() && IsHostile(person->Nation()) && !person->IsFree() &&
         !person->IsCommandingUnitInCity();
}

bool CSpyUnit::CanSabotageCellAt(const CMapPoint& point) const {
  const CWorldMap& map = g_World.Map();
  if (!IsMapPointInMap(point) || !map.HasFacilityAt(point)) return false;
  if (map.FacilityKindAt(point) == kFacilityWall) return true;
  const CNation* territory = map.TerritoryNationAt(point);
  return !territory || IsHostile(territory);
}

// A defence of 1 counts as nothing left to destroy; CheckOrderTarget and FollowUp use the same
// limit to send the spy home.
bool CSpyUnit::CanSabotageCity(const CCity* city) const {
  return city && (city->IsUnowned() || IsHostile(city->OwnerNation())) && city->Defence() != 1;
}

bool CSpyUnit::CanDisrupt(const CUnit* unit) const {
  return unit && unit->IsUsed() && UnitKindOf(unit) == kUnitKindArmy && !unit->IsInHomeCity() &&
         IsHostile(unit->Nation());
}

CCity* CSpyUnit::FindNeighbourCityToSabotage() const {
  for (u8 d = 0; d < kDirectionCount; ++d)
    if (CCity* site = NeighbourCity(d); site && CanSabotageCity(site)) return site;
  return nullptr;
}

bool CSpyUnit::CanSabotageHere() const { return FindNeighbourCityToSabotage() || CanSabotageCellAt(Position()); }

int CSpyUnit::CollectArmiesToDisrupt(CUnitList& list) const {
  list.RemoveAll();
  // One pass more than there are directions: with four directions, passes 0 to 3 step to a
  // neighbour and pass 4 leaves p on the spy's own cell.
  for (u8 d = 0; d <= kDirectionCount; ++d) {
    CMapPoint p = Position();
    if (d < kDirectionCount) StepMapPoint(p, d);
    CUnit* unit = IsMapPointInMap(p) ? g_World.Map().UnitAt(p) : nullptr;
    if (CanDisrupt(unit)) list.AddTail(unit);
  }
  return list.GetCount();
}

// ---- target checks ----

bool CSpyUnit::CheckHostileNation(const CNation* nation, bool show, u32 notHostile, u32 own) const {
  // The own nation is sorted out first so that it gets its own message, for an army 1034 and not
  // the 1035 of other nations that are not hostile.
  if (nation == Nation()) {
    Show(show, own);
    return false;
  }
  if (!IsHostile(nation)) {
    Show(show, notHostile);
    return false;
  }
  return true;
}

// Only a general can pass. A king always fails, but with a message, 1022 for the own one and 1026
// for another's; a person who is neither fails silently.
bool CSpyUnit::CheckGeneralTarget(const CGeneral* person, bool show) const {
  if (!person || !person->IsInUse()) return false;
  const CNation* theirs = person->Nation();
  if (person->IsGeneral()) return CheckHostileNation(theirs, show, 1023);
  if (person->IsKing()) Show(show, theirs == Nation() ? 1022 : 1026);
  return false;
}

bool CSpyUnit::CheckKingTarget(const CGeneral* person, bool show) const {
  if (!person || !person->IsInUse()) return false;
  if (!person->IsKing()) {
    Show(show, 1029);
    return false;
  }
  // A king who is free or commands a unit fails here without a message. The number of nations is
  // not tested, as ExecuteOrder does that on arrival with its own message.
  return CheckHostileNation(person->Nation(), show, 1028) && !person->IsFree() && !person->IsCommandingUnitInCity();
}

bool CSpyUnit::CheckRulerTarget(const CGeneral* person, bool show) const {
  if (!person || !person->IsInUse() || (!person->IsKing() && !person->IsGeneral())) return false;
  return CheckHostileNation(person->Nation(), show, 1023);
}

bool CSpyUnit::CheckCellTarget(const CMapPoint& point, bool show) const {
  const CWorldMap& map = g_World.Map();
  if (!IsMapPointInMap(point) || map.IsCitySite(point)) return false;
  if (!map.HasFacilityAt(point)) {
    Show(show, 1030);
    return false;
  }
  const CNation* territory = map.TerritoryNationAt(point);
  return !territory || CheckHostileNation(territory, show, 1032, 1031);
}

// Defence is not looked at, so a city already at 1 passes here and is turned away later by
// CheckOrderTarget with message 2202.
bool CSpyUnit::CheckCityTarget(const CCity* city, bool show) const {
  if (city && (city->IsUnowned() || IsHostile(city->OwnerNation()))) return true;
  Show(show, 1030);
  return false;
}

bool CSpyUnit::CheckArmyTarget(const CUnit* unit, bool show) const {
  if (!unit || !unit->IsUsed() || UnitKindOf(unit) != kUnitKindArmy) {
    Show(show, 1036);
    return false;
  }
  return CheckHostileNation(unit->Nation(), show, 1035, 1034);
}

// ---- the standing order ----

int CSpyUnit::RunMission() {
  switch (Action()) {
    case kUnitActionBetrayal: return Betrayal(TargetGeneral());
    case kUnitActionRevolt: return Revolt(TargetGeneral());
    case kUnitActionRumour: return Rumour(TargetGeneral());
    case kUnitActionDispute: return Dispute(TargetGeneral());
    case kUnitActionAssassination: return Assassination(TargetGeneral());
    case kUnitActionSabotage: {
      if (TargetKind() == kTargetKindCity) return SabotageCity(TargetCity());
      CMapPoint cell;
      return SabotageCell(TargetPoint(cell));
    }
    case kUnitActionDisruption: {
      CUnit* unit = TargetUnit();
      // The cast is unchecked, so the kind is compared first and any other unit goes on as null.
      return Disruption(UnitKindOf(unit) == kUnitKindArmy ? static_cast<CArmyUnit*>(unit) : nullptr);
    }
    default: return -1;
  }
}

// Runs each time a mission order is carried out, since owners, treaties and facilities may change
// while the spy walks. Sabotage is settled in its own branch, and the other missions at the end.
int CSpyUnit::CheckOrderTarget() {
  CGeneral* leader = Leader();
  const CWorldMap& map = g_World.Map();
  const u32 action = Action();
  if (action == kUnitActionSabotage) {
    if (TargetKind() == kTargetKindCity) {
      CCity* city = TargetCity();
      if (!city) return 1;
      if (!city->IsUnowned() && !IsHostile(city->OwnerNation())) {
        ReportWithEffect1(MessageTextPC(2203, leader, city), true, true);
        return 2;
      }
      if (city->Defence() == 1) {
        ReportWithEffect1(MessageTextPC(2202, leader, city), true, true);
        return 2;
      }
      return 0;
    }
    CMapPoint cell;
    TargetPoint(cell);
    // Another kind of target, or a cell off the map: a damaged order.
    if (TargetKind() != kTargetKindCell || !IsMapPointInMap(cell)) return 1;
    if (!map.HasFacilityAt(cell)) {
      ReportWithEffect1(MessageTextP(2200, leader), true, true);
      return 1;
    }
    if (map.FacilityKindAt(cell) == kFacilityWall) return 1;
    const CNation* territory = map.TerritoryNationAt(cell);
    // A cell order whose cell is a city site becomes a city order through SetTargetCity and stays
    // valid, provided the city may be sabotaged and the territory is hostile or nobody's.
    if (CCity* site = map.CitySiteAt(cell)) {
      if (CanSabotageCity(site) && (!territory || IsHostile(territory))) {
        ReportWithEffect1(MessageTextPC(2198, leader, site), true, true);
        SetTargetCity(site);
        return 0;
      }
      ReportWithEffect1(MessageTextP(2197, leader), true, true);
      return 1;
    }
    if (territory && !IsHostile(territory)) {
      ReportWithEffect1(MessageTextP(2201, leader), true, true);
      return 1;
    }
    return 0;
  }
  bool valid = false;
  u32 message = 0;
  // The message set beside each verdict is used only on failure. The default stands for
  // disruption, because ExecuteOrder lets only missions through and sabotage has returned above.
  switch (action) {
    case kUnitActionBetrayal: valid = CanWinOver(TargetGeneral()), message = 2190; break;
    case kUnitActionRevolt: valid = CanIncite(TargetGeneral()), message = 2191; break;
    case kUnitActionRumour: valid = CanIncite(TargetGeneral()), message = 2192; break;
    case kUnitActionDispute: valid = CheckKingTarget(TargetGeneral(), false), message = 2194; break;
    case kUnitActionAssassination: valid = CanAssassinate(TargetGeneral()), message = 2196; break;
    default: valid = CanDisrupt(TargetUnit()), message = 2205; break;
  }
  if (valid) return 0;
  ReportWithEffect1(MessageTextP(message, leader), true, true);
  return 2;
}

int CSpyUnit::ExecuteOrder() {
  if (TargetKind() == kTargetKindNone || TargetId() == kTargetIdNone) {
    MarkActed();
    return 0;
  }
  if (Action() == kUnitActionMove) return WalkToTarget();
  if (!IsMission(Action())) return 0;

  switch (CheckOrderTarget()) {
    case 1:
      ClearOrderAndMarkActed(true);
      return 0;
    case 2:
      OrderReturnHome();
      WalkToCity();
      return 0;
    default:
      break;
  }
  // Read only after CheckOrderTarget, which may have turned a cell order into a city order; read
  // earlier, it would demand that the spy stand on the city's own cell.
  const bool onCell = Action() == kUnitActionSabotage && TargetKind() == kTargetKindCell;
  CMapPoint destination;
  if (const CGeneral* person = TargetGeneral()) {
    destination = person->Position();
  } else if (const CCity* city = TargetCity()) {
    // Next to the city the spy's own cell becomes the destination, so the walk is skipped and the
    // distance comes out as 0.
    destination = MapDistance(Position(), city->Position()) > 1 ? city->Position() : Position();
  } else if (const CUnit* unit = TargetUnit()) {
    destination = unit->Position();
  } else {
    TargetPoint(destination);
  }
  const CMapPoint start = Position();
  if (MapDistance(start, destination) != 0) WalkToward(destination, nullptr);
  // Measured again because the walk may end short of the target. At distance 1 an army or a
  // general is in reach while a facility is not; at distance 2 the spy only marks itself acted and
  // keeps its order.
  const int distance = MapDistance(Position(), destination);
  // Sabotage of a facility needs the spy on the cell itself.
  if ((distance != 0 && onCell) || distance > 1) {
    MarkActed();
    return 0;
  }
  // The count may have dropped below three since the order was given, and CheckKingTarget does not
  // notice that.
  if (Action() == kUnitActionDispute && g_World.NationCount() < 3) {
    ReportWithEffect1(MessageTextP(2195, Leader()), true, true);
    HeadHome(start);
    return 0;
  }
  const int result = RunMission();
  if (result == 2) return 0;
  if (result == -1) {
    OrderReturnHome();
    MarkActed();
    return 0;
  }
  FollowUp(result);
  return 0;
}

// After one attempt: an empty fund or a success sends the spy home; a failure tries again next
// season; a rumour goes on while it may, a sabotage while there is something left to destroy.
void CSpyUnit::FollowUp(int result) {
  // The target is read into locals before the first OrderReturnHome, since that call changes the
  // order and the switch below still needs the old target.
  const u32 action = Action();
  const bool onCity = TargetKind() == kTargetKindCity;
  CCity* city = TargetCity();
  CMapPoint cell;
  TargetPoint(cell);
  CGeneral* person = TargetGeneral();
  if (Gold() == 0) OrderReturnHome();
  switch (action) {
    case kUnitActionRumour:
      // After a success the chance is worked out anew with the next bribe. A fund of 350 has paid
      // 200 for this attempt, so the remaining 150 goes in; the spy leaves when the roll exceeds
      // the chance. A failure skips the roll.
      if (result != 0 && RumourChance(Leader(), person, Gold() < kBribe ? Gold() : kBribe) < Random(10))
        OrderReturnHome();
      break;
    case kUnitActionSabotage:
      if (onCity) {
        // Any defence other than 1 keeps the order for another attempt. At 1 the city is reported
        // as finished, while a target city that is gone ends the mission without a report.
        if (city && city->Defence() != 1) break;
        if (city) ReportWithEffect1(MessageTextPC(2204, Leader(), city), true, true);
        OrderReturnHome();
      } else if (!IsMapPointInMap(cell) || !g_World.Map().HasFacilityAt(cell)) {
        OrderReturnHome();
      }
      break;
    default:
      if (result != 0) OrderReturnHome();
      break;
  }
}
