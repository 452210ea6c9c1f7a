// Walking toward an order's target: the route asked of the path finder, simulated with the
// season's movement points to find where the unit may stop, then walked step by step.
#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "units/Unit.h"
#include "world/map/CellRules.h"
#include "world/map/PathFinder.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr u32 kHintMoved = 6;

// The route's cells from the first step (its tail) toward the destination (its head).
int FirstStepIndex(const CMapPointList& route) { return route.GetCount() - 1; }

}  // namespace

// The answer goes both to the path finder and to the step context, so the route and the walk weigh
// threats alike.
bool CUnit::HeedsThreats() const {
  const u8 kind = UnitKindOf(this);
  return kind != kUnitKindWork && !IsEnvoySpyOrMoveKind(kind);
}

// Pays for one step out of points, and makes it only when move is true: PlanRoute rehearses with
// false, WalkToward walks with true. A refused step returns 0 and leaves points as they were.
int CUnit::StepTo(const CMapPoint& from, const CMapPoint& to, u32& points, CStepContext& context, bool move) {
  CWorldMap& map = g_World.Map();
  if (!map.CanUnitEnter(to.x, to.y, this, m_position, false)) return 0;
  // WalkToward passes m_position itself as from, so both cells are copied before MoveTo changes
  // it; the threat test below still needs the old one.
  context.m_from = from;
  context.m_to = to;
  const u32 cost = map.BaseStepCost(context) & 0xFFFFu;
  if (points < cost) return 0;
  points -= cost;
  if (move) {
    if (IsInHomeCity()) LeaveHomeCity();
    MoveTo(to);
    u8 kind = 0;
    CTarvas3App::UpdatePanes(kHintMoved, Kind(kind), this, 0);
  }
  // A threatened cell can be entered but ends the walk there: with 10 points and a step costing 3,
  // the 7 left become 0.
  if (context.m_threat != 0 && map.ThreatCost(context) != 0) points = 0;
  return 1;
}

// Takes the first neighbour, in direction order, where the unit may stay and which is no city
// site; the destination comes back unchanged if none fits.
CMapPoint CUnit::SideStep(const CMapPoint& destination) const {
  const CWorldMap& map = g_World.Map();
  for (u8 d = 0; d < kDirectionCount; ++d) {
    CMapPoint p = m_position;
    StepMapPoint(p, d);
    if (map.CanUnitEnter(p.x, p.y, this, m_position, true) && !map.IsCitySite(p)) return p;
  }
  return destination;
}

// Keeps two neighbouring units of one nation from blocking each other when each is bound for the
// other's cell: this one aims at a side cell instead. Envoys, spies and move units keep their
// destination.
CMapPoint CUnit::AdjustDestination(const CMapPoint& destination) const {
  if (IsEnvoySpyOrMove() || MapDistance(m_position, destination) != 1) return destination;
  const CUnit* other = g_World.Map().UnitAt(destination);
  if (!other || other == this || other->Nation() != Nation()) return destination;
  CMapPoint aim;
  if (other->TargetPoint(aim) != m_position) return destination;
  return SideStep(destination);
}

// A stop equal to the unit's own cell means no walk, and the route is then left empty. Otherwise
// the route keeps its full length, even past the stop.
CMapPoint& CUnit::PlanRoute(CMapPoint& stop, CMapPointList& route, const CMapPoint& destination,
                            const CCity* acceptedCity, CStepContext& context) {
  stop = m_position;
  const CMapPoint aim = AdjustDestination(destination);
  if (aim == m_position) return stop;
  CPathRequest request;
  request.m_from = m_position;
  request.m_to = aim;
  request.m_unit = this;
  request.m_path = &route;
  request.m_threat = HeedsThreats() ? 1 : 0;
  CWorldMap& map = g_World.Map();
  if (map.FindPath(request) < 0 || route.IsEmpty()) {
    DeleteListItems(route);
    return stop;
  }
  // Simulate the season's walk: the last cell paid for, or the first step when none is.
  u32 points = MovePoints();
  // Index 0 is the destination. In a route of five cells the walk starts at index 4; if the points
  // pay for three steps, last becomes 2. Should cell 2 be taken and cell 3 free, the stop is cell
  // 3.
  int last = FirstStepIndex(route);
  CMapPoint previous = m_position;
  for (int i = FirstStepIndex(route); i >= 0 && points > 0; --i) {
    const CMapPoint& next = route.GetAt(i);
    if (!StepTo(previous, next, points, context, false)) break;
    last = i;
    previous = next;
  }
  // Back from there toward the start, the first cell the unit may stay on.
  for (int i = last; i <= FirstStepIndex(route); ++i) {
    const CMapPoint& p = route.GetAt(i);
    if (!map.CanUnitEnter(p.x, p.y, this, m_position, true)) continue;
    const CCity* site = map.CitySiteAt(p);
    // A city site counts as a stop only when it is the accepted city; with a null acceptedCity the
    // unit never stops on one.
    if (site && site != acceptedCity) continue;
    stop = p;
    break;
  }
  if (stop == m_position) DeleteListItems(route);
  return stop;
}

void CUnit::WalkToward(const CMapPoint& destination, const CCity* acceptedCity) {
  if (destination == m_position) return;
  CStepContext context;
  FillStepContext(context, this, HeedsThreats() ? 1 : 0);
  CMapPointList route;
  CMapPoint stop;
  PlanRoute(stop, route, destination, acceptedCity, context);
  if (stop != m_position) {
    // The points are counted afresh, because the rehearsal spent its own copy. Comparing with stop
    // keeps the unit from going on to cells it could pay for but not stay on.
    u32 points = MovePoints();
    for (int i = FirstStepIndex(route); i >= 0 && points > 0 && m_position != stop; --i) {
      const CMapPoint next = route.GetAt(i);
      if (!StepTo(m_position, next, points, context, true)) break;
    }
  }
  DeleteListItems(route);
}

// The handlers return 0 in every case, as does a target kind not known here.
int CUnit::WalkToTarget() {
  switch (m_targetKind) {
    case kTargetKindCell: return WalkToCell();
    case kTargetKindCity: return WalkToCity();
    default: return IsUnitKind(m_targetKind) ? WalkToUnit() : 0;
  }
}

// An order to a free cell ends on arrival, and one to a city site ends beside it. If the unit
// falls short, the order stays, so a later call can carry on from the new cell.
int CUnit::WalkToCell() {
  CMapPoint target;
  TargetPoint(target);
  // A cell off the map (a damaged order) is nowhere to go.
  if (!IsMapPointInMap(target)) {
    ClearOrderAndMarkActed(true);
    return 0;
  }
  CWorldMap& map = g_World.Map();
  CGeneral* leader = Leader();
  CCity* site = map.CitySiteAt(target);
  if (site && NationIsHostileTo(Nation(), site->OwnerNation())) {
    ReportWithEffect1(leader ? MessageTextP(2173, leader) : MessageText(2228), true, true);
    ClearOrderAndMarkActed(true);
    return 0;
  }
  const CMapPoint destination =
      map.CanUnitEnter(target.x, target.y, this, m_position, true) ? target : FindFreeCellNear(target);
  WalkToward(destination, nullptr);
  // Marked even when no step was possible, so a blocked unit still uses up its action.
  MarkActed();
  if (site) {
    // WalkToward was given no accepted city, so the site itself cannot be the stop and distance 1
    // counts as having arrived.
    if (MapDistance(m_position, target) == 1) {
      ReportWithEffect1(leader ? MessageTextP(2172, leader) : MessageText(2227), true, true);
      ClearOrder(true);
    }
  } else if (m_position == destination) {
    ClearOrder(true);
    if (IsPlayerCommanded(true)) {
      if (leader)
        leader->Say(MessageTextP(2174, leader));
      else
        GameMessage("%s", MessageText(2229));
    }
  }
  return 0;
}

// The order is kept after the walk, and the destination is worked out anew from the target's
// current position on each call. A target that is no longer in use or is inside its home city ends
// it.
int CUnit::WalkToUnit() {
  const CUnit* target = TargetUnit();
  if (!target || !target->IsUsed() || target->IsInHomeCity()) {
    CGeneral* leader = Leader();
    ReportWithEffect1(leader ? MessageTextP(2175, leader) : MessageText(2230), true, true);
    ClearOrderAndMarkActed(true);
    return 0;
  }
  // Envoys, spies and move units head for the target's own cell; other kinds head for a cell near
  // it.
  const CMapPoint destination = IsEnvoySpyOrMove() ? target->Position() : FindFreeCellNear(target->Position());
  WalkToward(destination, nullptr);
  MarkActed();
  return 0;
}

int CUnit::WalkToCity() {
  CCity* city = TargetCity();
  // A city id out of range (a damaged order) ends the order.
  if (!city) {
    ClearOrderAndMarkActed(true);
    return 0;
  }
  // Already inside the target city: the order ends with no walk and no message.
  if (IsInHomeCity() && g_World.Map().CitySiteAt(m_position) == city) {
    ClearOrderAndMarkActed(true);
    return 0;
  }
  CGeneral* leader = Leader();
  const CNation* nation = Nation();
  if (!nation || city->OwnerNation() != nation) {
    ReportWithEffect1(leader ? MessageTextPC(2176, leader, city) : MessageTextC(2231, city), true, true);
    ClearOrderAndMarkActed(true);
    return 0;
  }
  // Passing the city as the accepted one is what lets the route stop on its site.
  WalkToward(city->Position(), city);
  MarkActed();
  // Short of the city the order stays for a later call. On arrival it ends before EnterCity, so
  // even a caravan's trade order, which SettleInCity would keep, is not carried inside.
  if (m_position == city->Position()) {
    ClearOrder(true);
    if (IsPlayerCommanded(true) && leader) leader->Say(MessageTextPC(2177, leader, city));
    EnterCity(city);
  }
  return 0;
}
