// The work unit's standing order: the target checked, the next site chosen in continue mode,
// the cell to stand on, the walk there and the start of the job.
#include <vector>

#include "app/frame/Tarvas3App.h"
#include "units/work/WorkUnit.h"
#include "world/map/Road.h"
#include "world/map/Wall.h"
#include "world/map/CellRules.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr u16 kCompleteDefence = 800;
constexpr int kExtendersPerCity = 4;  // a city already aimed at by this many is passed over
// Scores of the neighbours of a city to extend from.
constexpr u32 kSiteMountains = 0;
constexpr u32 kSiteWater = 1;
constexpr u32 kSiteOtherExtender = 2;
constexpr u32 kSiteStranger = 10;
constexpr u32 kSiteFree = 50;
constexpr u32 kSiteOwn = 100;

bool IsSeaOrLake(u8 land) { return IsSeaLandType(land) || IsLakeLandType(land); }

// The work units in use of the nation other than the unit.
template <class F>
void ForOtherWorkUnits(const CWorkUnit* self, const CNation* nation, F&& visit) {
  // Without a nation nothing is visited, so callers may pass a null one.
  if (!nation) return;
  for (u32 i = 0; i < kUnitTableCount; ++i) {
    const CWorkUnit* unit = g_World.WorkUnit(i);
    if (unit != self && unit->IsUsed() && unit->Nation() == nation) visit(unit);
  }
}

}  // namespace

// A 0 from PrepareOrder means the unit is finished for this call. Otherwise an order that is no
// work is a plain walk, and work goes through GoToWork.
int CWorkUnit::ExecuteOrder() {
  if (PrepareOrder() == 0) return 0;
  if (!IsWorkAction(Action())) return WalkToTarget();
  GoToWork();
  return 0;
}

// Returns 1 when the order should be carried out now, and 0 when the unit has been dealt with
// here. A job in progress comes first, so no target is rechecked or replaced while work is left.
int CWorkUnit::PrepareOrder() {
  if (WorkLeft() > 0) {
    MarkActed();
    return 0;
  }
  // This may drop the target, so HasTarget must be asked afterwards; a dropped target leads on to
  // PickNextTarget below.
  RecheckTarget();
  if (HasTarget()) return 1;
  if (HasStandingOrder() && !HasContinueFlag()) {
    MarkActed();
    return 0;
  }
  if (Action() == kUnitActionMove) {
    ClearOrderAndMarkActed(true);
    return 0;
  }
  if (!HasContinueFlag()) return 1;
  if (PickNextTarget()) return 1;
  // Nothing is left to pick, so continue mode ends together with the order.
  SetContinueFlag(false);
  ClearOrderAndMarkActed(true);
  return 0;
}

// Applies in continue mode only, and only to city extension and facilities; wall and road targets
// pass through unchanged.
void CWorkUnit::RecheckTarget() {
  if (!HasContinueFlag() || !HasTarget()) return;
  const u8 action = Action();
  bool drop = false;
  if (IsExtendCityAction(action)) {
    const CCity* city = TargetCity();
    drop = !city || !city->IsPlaced() || city->Defence() >= kCompleteDefence;
  } else if (IsFacilityAction(action)) {
    const CMapPoint cell = TargetCell();
    const CWorldMap& map = g_World.Map();
    const CCity* territory = IsMapPointInMap(cell) ? map.TerritoryCityAt(cell) : nullptr;
    const CNation* nation = Nation();
    drop = !territory || !nation || territory->OwnerNation() != nation;
    if (!drop) {
      const CUnit* there = map.UnitAt(cell);
      // This unit may be the one standing there, but PrepareOrder has returned already if it has
      // work left, so only another unit can cause the drop.
      drop = there && UnitKindOf(there) == kUnitKindWork && static_cast<const CWorkUnit*>(there)->WorkLeft() > 0;
    }
    if (!drop)
      ForOtherWorkUnits(this, nation, [&](const CWorkUnit* other) {
        // Kind and id are compared together because an id alone does not tell a cell from a city.
        // The other unit's action is not considered.
        drop = drop || (other->TargetKind() == TargetKind() && other->TargetId() == TargetId());
      });
  }
  // PrepareOrder now finds no target and goes on to PickNextTarget, which reads Action() again to
  // choose the kind of search.
  if (drop) ClearOrder(false);
}

bool CWorkUnit::PickNextTarget() {
  const u8 action = Action();
  if (IsExtendCityAction(action)) return PickCityToExtend();
  if (IsFacilityAction(action)) return PickFacilitySite();
  if (IsWallAction(action)) return PickWall();
  return PickRoad();
}

bool CWorkUnit::PickCityToExtend() {
  const CNation* nation = Nation();
  CCity* best = nullptr;
  int bestDistance = 0;
  if (nation) {
    for (CCity* city : nation->Cities()) {
      if (city->OwnerNation() != nation || city->Defence() >= kCompleteDefence) continue;
      const u8 index = g_World.IndexOf(city);
      int aiming = 0;
      ForOtherWorkUnits(this, nation, [&](const CWorkUnit* other) {
        // Only others are counted, so a city with three of them still accepts this unit as the
        // fourth.
        aiming += other->Action() == kActionExtendCity && other->TargetKind() == kTargetKindCity &&
                  other->TargetId() == index;
      });
      if (aiming >= kExtendersPerCity) continue;
      const int distance = MapDistance(Position(), city->Position());
      // The nearest city wins; at equal distance the one earlier in the nation's list stays.
      if (best && distance >= bestDistance) continue;
      best = city;
      bestDistance = distance;
    }
  }
  if (!best) {
    ReportWithEffect1(MessageTextP(2223, Leader()), true, true);
    return false;
  }
  SetTargetCity(best);
  return true;
}

bool CWorkUnit::PickFacilitySite() {
  const CNation* nation = Nation();
  const u8 action = Action();
  CMapPointList cells;
  cells.CollectTerritory(nation);
  // The cells other units of the nation out on the map are already sent to for this job.
  std::vector<u16> taken;
  ForOtherWorkUnits(this, nation, [&](const CWorkUnit* other) {
    if (!other->IsInHomeCity() && other->Action() == action && other->TargetKind() == kTargetKindCell)
      taken.push_back(other->TargetId());
  });
  const CWorldMap& map = g_World.Map();
  // Facility kinds are numbered three below their actions, so the two numberings must be changed
  // together.
  const u8 kind = static_cast<u8>(action - 3);
  bool found = false;
  u32 bestScore = 0;
  CMapPoint best;
  for (const CMapPoint& cell : cells) {
    if (map.HasFacilityAt(cell) || !CanWorkAt(cell, action, true)) continue;
    // The lowest score wins. A cell at distance 4 with value 30 scores 4 + 2 * (50 - 30) = 44;
    // values of 50 and above add nothing. Being occupied costs 100 and being another unit's target
    // 500, so such cells are still possible when nothing better exists.
    u32 score = static_cast<u32>(MapDistance(Position(), cell));
    const u16 packed = PackedTargetPoint(cell);
    for (u16 id : taken)
      if (id == packed) {
        score += 500;
        // The 500 is added once, however many units aim at the cell.
        break;
      }
    if (map.IsOccupied(cell)) score += 100;
    score += 2 * SubSatU32(50, map.FacilityValue(kind, 1, cell.x, cell.y));
    // A tie is settled by a draw against the best so far, so among several equal cells the later
    // ones are favoured: of three, the last wins half the time.
    if (found && (score > bestScore || (score == bestScore && Random(2) == 0))) continue;
    found = true;
    bestScore = score;
    best = cell;
  }
  // The list's cells are released here; best is a copy and stays valid for SetTargetPoint.
  DeleteListItems(cells);
  if (!found) {
    ClearOrder(false);
    return false;
  }
  SetTargetPoint(best);
  return true;
}

// Takes the first road in table order that is in use and owned by the nation; distance plays no
// part. PickWall works the same way.
bool CWorkUnit::PickRoad() {
  const u8 owner = g_World.IndexOf(Nation());
  for (u32 i = 0; i < kRoadCount; ++i) {
    CRoad* road = g_World.Road(i);
    if (!road->InUse() || road->Owner() != owner) continue;
    SetTargetRoad(road);
    return true;
  }
  return false;
}

bool CWorkUnit::PickWall() {
  const u8 owner = g_World.IndexOf(Nation());
  for (u32 i = 0; i < kWallCount; ++i) {
    CWall* wall = g_World.Wall(i);
    if (!wall->InUse() || wall->Owner() != owner) continue;
    SetTargetWall(wall);
    return true;
  }
  return false;
}

// Returns 0 when work may go on, 1 when the target is refused and the refusal has been reported,
// and 2 when a city of the unit's own nation stands on the facility cell. GoToWork treats 2 as a
// walk that ends beside the city.
int CWorkUnit::CheckTarget() {
  const u8 action = Action();
  CGeneral* leader = Leader();
  const CNation* nation = Nation();
  const auto report = [this](const char* text) {
    ReportWithEffect1(text, true, true);
    return 1;
  };
  if (IsExtendCityAction(action)) {
    CCity* city = TargetCity();
    if (!city || !city->OwnerNation() || city->OwnerNation() != nation) return report(MessageTextPC(2222, leader, city));
    return 0;
  }
  if (IsFacilityAction(action)) {
    const CMapPoint cell = TargetCell();
    const CWorldMap& map = g_World.Map();
    const CCity* territory = IsMapPointInMap(cell) ? map.TerritoryCityAt(cell) : nullptr;
    if (!territory) return report(MessageTextP(2220, leader));
    // Asked before the territory's owner, so the nation's own city gives 2 even if the cell lies
    // in another nation's territory.
    if (const CCity* site = map.CitySiteAt(cell)) {
      if (nation && site->OwnerNation() == nation) return 2;
      return report(MessageTextP(2219, leader));
    }
    if (!nation || territory->OwnerNation() != nation) return report(MessageTextP(2220, leader));
    if (map.ProductAt(cell)) return report(MessageTextP(2221, leader));
    return 0;
  }
  if (IsWallAction(action)) {
    const CWall* wall = TargetWall();
    return wall && wall->InUse() ? 0 : report(MessageTextP(9002, leader));
  }
  if (IsRoadAction(action)) {
    const CRoad* road = TargetRoad();
    return road && road->InUse() ? 0 : report(MessageTextP(2224, leader));
  }
  return 0;
}

// For a city this is the best neighbour cell, for a facility the target cell, and for walls and
// roads the next unbuilt cell. The road case also changes the unit's action, so the action must be
// read again after this call.
CMapPoint CWorkUnit::WorkSite() {
  const u8 action = Action();
  if (IsExtendCityAction(action)) {
    const CCity* city = TargetCity();
    if (!city) return CMapPoint(-1, -1);
    const CWorldMap& map = g_World.Map();
    const CNation* nation = Nation();
    CMapPoint best(-1, -1);
    u32 bestScore = 0;
    for (u8 d = 0; d < kDirectionCount; ++d) {
      CMapPoint p = city->Position();
      StepMapPoint(p, d);
      if (!IsMapPointInMap(p)) continue;
      const u8 land = map.LandTypeAt(p);
      u32 score = kSiteFree;
      if (IsMountainLandType(land)) {
        score = kSiteMountains;
      } else if (IsSeaOrLake(land)) {
        score = kSiteWater;
      } else if (const CUnit* there = map.UnitAt(p)) {
        // Staying put scores 100 against 50 for a free cell, so a unit already in place does not
        // shift around the city. Mountain and water are tested earlier and override this.
        if (there == this)
          score = kSiteOwn;
        else if (UnitKindOf(there) != kUnitKindWork || there->Nation() != nation)
          score = kSiteStranger;
        else if (there->Action() == kActionExtendCity)
          score = kSiteOtherExtender;
      }
      // The comparison is strict and starts at 0, so a mountain cell is never chosen, and a water
      // cell only when nothing better is found. With mountains all round the result is (-1, -1).
      if (score > bestScore) {
        bestScore = score;
        best = p;
      }
    }
    return best;
  }
  if (IsFacilityAction(action)) return TargetCell();
  if (IsWallAction(action)) return NextWallCell();
  return NextRoadCell();
}

CMapPoint CWorkUnit::NextWallCell() const {
  const CWall* wall = TargetWall();
  CMapPoint best(-1, -1);
  if (!wall || !wall->InUse()) return best;
  const CWorldMap& map = g_World.Map();
  const CNation* nation = Nation();
  bool found = false;
  u32 bestScore = 0;
  for (const CMapPoint& p : wall->Points()) {
    if (IsWallCellBuilt(p)) continue;
    u32 score = static_cast<u32>(MapDistance(Position(), p));
    // The lowest score wins, and an occupied cell is a detour: 30 extra if the unit there works on
    // a wall, 50 for a stranger otherwise, 180 for one of the nation's own. An own idle unit 2
    // cells away scores 182 and loses to a free cell 100 away.
    if (const CUnit* there = map.UnitAt(p); there && there != this) {
      score += 30;
      if (!IsWallAction(there->Action())) score += there->Nation() == nation ? 150 : 20;
    }
    if (found && score >= bestScore) continue;
    found = true;
    bestScore = score;
    best = p;
  }
  return best;
}

CMapPoint CWorkUnit::NextRoadCell() {
  const CRoad* road = TargetRoad();
  CMapPoint best(-1, -1);
  u8 bits = 0;
  if (road && road->InUse()) {
    const CWorldMap& map = g_World.Map();
    const CNation* nation = Nation();
    bool found = false;
    u32 bestScore = 0;
    for (u32 i = 0; i < road->CellCount(); ++i) {
      if (road->IsCellBuilt(i)) continue;
      const CRoadCell* cell = road->Cell(i);
      u32 score = static_cast<u32>(MapDistance(Position(), cell->position));
      // The map is asked for a unit only when the road cell lies inside it. The scoring is that of
      // NextWallCell, with road work in place of wall work.
      if (const CUnit* there = IsMapPointInMap(cell->position) ? map.UnitAt(cell->position) : nullptr;
          there && there != this) {
        score += 30;
        if (!IsRoadAction(there->Action())) score += there->Nation() == nation ? 150 : 20;
      }
      if (found && score >= bestScore) continue;
      found = true;
      bestScore = score;
      best = cell->position;
      bits = cell->directions;
    }
  }
  // The action follows the directions of the chosen cell, so it can change from one cell to the
  // next. If no cell is left, bits is 0 and the (-1, -1) returned makes GoToWork clear the order.
  SetAction(RoadActionOf(bits));
  return best;
}

void CWorkUnit::GoToWork() {
  const int check = CheckTarget();
  if (check == 1) {
    ClearOrderAndMarkActed(!HasContinueFlag());
    return;
  }
  // Must come before StartJobHere, since for roads it also sets the action.
  const CMapPoint site = WorkSite();
  if (!IsMapPointInMap(site)) {
    ClearOrderAndMarkActed(!HasContinueFlag());
    return;
  }
  WalkToward(site, nullptr);
  // Distance 1 is enough because the site is the city's own cell. Farther away, the unit falls
  // through to MarkActed and keeps walking on later calls.
  if (check == 2 && MapDistance(Position(), site) <= 1) {
    if (!HasContinueFlag()) ReportWithEffect1(MessageTextP(2218, Leader()), true, true);
    ClearOrderAndMarkActed(!HasContinueFlag());
    return;
  }
  const CWorldMap& map = g_World.Map();
  if (IsExtendCityAction(Action())) {
    const CCity* city = TargetCity();
    // Any neighbour cell of the city that is not water will do, even if the walk stopped short of
    // the chosen site. The job is started on the city's position, not the unit's.
    if (city && MapDistance(Position(), city->Position()) == 1 && !IsSeaOrLake(map.LandTypeAt(Position())) &&
        StartJobHere(city->Position()) == 1)
      return;
  } else if (Position() == site && StartJobHere(Position()) == 1) {
    return;
  }
  // Reached while still on the way or when the job could not start; the order stays and is tried
  // again on the next call.
  MarkActed();
}
