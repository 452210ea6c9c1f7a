// A season of work: the extension of a city and the countdown of facility, road and wall jobs,
// with what a finished job writes into the map, the records and the leader.
#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "app/frame/Tarvas3App.h"
#include "turn/PlayerSlot.h"
#include "units/work/WorkUnit.h"
#include "world/map/Road.h"
#include "world/map/Wall.h"
#include "world/map/CellRules.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr u32 kHintUnit = 3;
// Has to agree with kMaxDefence in WorkUnit.cpp: CanExtendFromHere refuses a city at 800, so the
// season that reaches 800 is the one that must report completion.
constexpr u16 kCompleteDefence = 800;

// Every work unit of the nation on the action aimed at the target loses its order; with the
// continue flag it keeps the action.
void DropJobsAimedAt(const CNation* nation, u32 action, u32 targetKind, u16 targetId) {
  // Without this test a null nation would match work units that have no nation.
  if (!nation) return;
  for (u32 i = 0; i < kUnitTableCount; ++i) {
    CWorkUnit* unit = g_World.WorkUnit(i);
    if (!unit->IsUsed() || unit->Nation() != nation || unit->Action() != action) continue;
    if (unit->TargetKind() != targetKind || unit->TargetId() != targetId) continue;
    unit->ClearOrder(!unit->HasContinueFlag());
  }
}

u32 PoliticsOf(const CGeneral* leader) { return leader ? leader->Politics() : 0; }

}  // namespace

// A query with a side effect: work left under a non-work action is cleared through DropJob, so the
// action has to be read after this call, as DoSeasonWork does.
bool CWorkUnit::HasJobInHand() {
  if (WorkLeft() == 0) return false;
  if (!IsWorkAction(Action())) {
    DropJob();
    return false;
  }
  return HasTarget();
}

void CWorkUnit::DoSeasonWork() {
  if (!HasJobInHand()) return;
  const u8 action = Action();
  if (IsExtendCityAction(action))
    ExtendCityStep();
  else if (IsRoadAction(action))
    RoadStep();
  else if (IsWallAction(action))
    WallStep();
  else if (IsFacilityAction(action))
    FacilityStep();
}

void CWorkUnit::Announce(const char* text) {
  if (!IsPlayerCommanded(true)) return;
  CGeneral* leader = Leader();
  if (leader) leader->NotifyMapView(true);
  theSoundManager.PlayEffect(0, FALSE, 1, 0);
  if (leader)
    leader->Say(text);
  else
    GameMessage("%s", text ? text : "");
}

bool CWorkUnit::CountDownWork() {
  // The subtraction stops at 0, so a remainder below 50 still costs a full season: 255 runs 205,
  // 155, 105, 55, 5, 0 and takes six.
  SetWorkLeft(SubSatU16(WorkLeft(), kWorkPerSeason));
  return WorkLeft() == 0;
}

// The work left is not counted down here: the job lasts until the defence is complete, and gold is
// taken each season. A season without enough gold changes nothing and leaves the job in hand for
// the next one.
int CWorkUnit::ExtendCityStep() {
  CCity* city = g_World.Map().CitySiteAt(AdjacentCitySite());
  if (!CanExtendFromHere(city)) return 0;
  CGeneral* leader = Leader();
  const u32 cost = u32(city->Scale()) * kExtensionCostPerScale;
  if (city->Gold() < cost) {
    if (IsPlayerUnit() && !HasStandingOrder()) ReportWithEffect1(MessageTextPC(1135, leader, city), false, true);
    return 0;
  }
  // Kept from before AddDefense, because the training below depends on whether the scale rose this
  // season.
  const u8 scale = city->Scale();
  const u32 rate = ExtensionRate();
  const u32 divisor = SubSatU32(45, rate / 8);
  // With defence 300, rate 150 and architecture 40 the divisor is 45 - 18 = 27 and the gain 500 /
  // 27 + 42 / 2 = 18 + 21 = 39. The architecture part is at least 1, so the gain does not die out
  // near 800. A rate of 360 or more brings the divisor to 0, hence the fallback to 1.
  const u32 gain = SubSatU32(kCompleteDefence, city->Defence()) / (divisor > 0 ? divisor : 1) +
                   (city->TechLevel(CCity::kTechArchitecture) + 2u) / 2u;
  city->GoldField() = SubSatU16(city->Gold(), static_cast<u16>(cost));
  city->AddDefense(gain);
  AddLeaderMerit(20);
  if (city->Scale() > scale && Chance(static_cast<u16>((leader ? leader->Battle() : 0) / 2 + 1)))
    TrainJobSkill(kActionExtendCity, 1);
  if (city->Defence() >= kCompleteDefence) {
    // This unit's own order ends here too, matched by the target city that StartExtendCity set.
    DropJobsAimedAt(Nation(), kActionExtendCity, kTargetKindCity, g_World.IndexOf(city));
    Announce(MessageTextPC(2168, leader, city));
    CTarvas3App::UpdatePanes(0, 0, nullptr, 0);
  }
  return 1;
}

int CWorkUnit::FacilityStep() {
  const CMapPoint cell = Position();
  // Copied first, since DropJob may clear the action while later lines still need it.
  const u8 action = Action();
  // Tested again each season because the territory or the cell can change during the job.
  // Technology is left out, so a paid job does not stop over it. The gold paid at the start is not
  // returned here.
  if (!CanWorkAt(cell, action, false)) {
    DropJob();
    return 0;
  }
  if (!CountDownWork()) return 1;
  CWorldMap& map = g_World.Map();
  const u8 kind = static_cast<u8>(action - 3);
  if (map.HasFacilityAt(cell)) map.DestroyFacility(cell);
  CCity* territory = map.TerritoryCityAt(cell);
  CGeneral* leader = Leader();
  const u8 style = HasLeaderStyleFlag() || !territory ? (leader ? leader->OriginCulture() : kStyleNone) : territory->Style();
  map.PlaceFacility(cell, kind, 1, style);
  CNation* nation = Nation();
  if (NationIsPlayer(nation)) AddFacilityScore(nation, kind, cell);
  // The level rises in the city whose territory holds the cell, which need not be the unit's home
  // city, and stops at 200. The null test covers kinds that have no technology.
  if (territory)
    if (u8* level = territory->TechForCellKind(kind)) SetByteMax200(*level, *level + 1u);
  DropJob();
  CTarvas3App::UpdatePanes(kHintUnit, kKind, this, 0);
  Announce(MessageTextPS(2169, leader, FacilityKindName(kind)));
  AddLeaderMerit(50);
  DropJobsAimedAt(nation, action, kTargetKindCell, PackedTargetPoint(cell));
  if (Chance(static_cast<u16>(PoliticsOf(leader) / 2 + 1))) TrainJobSkill(action, 1);
  return 1;
}

int CWorkUnit::RoadStep() {
  const CMapPoint cell = Position();
  const u8 action = Action();
  if (!CountDownWork()) return 1;
  CWorldMap& map = g_World.Map();
  CGeneral* leader = Leader();
  // A bay's road bits hold its sea-route node: no road is written there.
  const bool bay = IsBayAt(cell);
  if (action == kActionRemoveRoad) {
    if (!bay) map.AddRoadDirections(cell, 0);
    Announce(MessageTextP(2171, leader));
    ClearOrder(true);
  } else {
    const u8 bits = static_cast<u8>(action - kActionFirstRoadPiece);
    if (!bay) map.AddRoadDirections(cell, bits);
    CNation* nation = Nation();
    if (NationIsPlayer(nation)) AddRoadScore(nation);
    CTarvas3App::UpdatePanes(kHintUnit, kKind, this, 0);
    // Without a road in use the job was a single piece, and the order ends together with its
    // action. Otherwise the order is kept here with work left 0, so the unit can go on to another
    // cell of the road.
    CRoad* road = TargetRoad();
    if (!road || !road->InUse()) {
      Announce(MessageTextPS(2169, leader, "가도"));
      ClearOrder(true);
    } else {
      if (road->CompleteCell(cell, bits) == 1) Announce(MessageTextP(2170, leader));
      RemoveCompletedRoadsAt(cell);
    }
  }
  AddLeaderMerit(10);
  if (Chance(static_cast<u16>(PoliticsOf(leader) / 8 + 1))) TrainJobSkill(action, 1);
  return 1;
}

int CWorkUnit::WallStep() {
  const CMapPoint cell = Position();
  const u8 action = Action();
  if (!CountDownWork()) return 1;
  CWorldMap& map = g_World.Map();
  CGeneral* leader = Leader();
  CNation* nation = Nation();
  if (action == kActionDemolishWall) {
    map.DestroyFacility(cell);
    CTarvas3App::UpdatePanes(kHintUnit, kKind, this, 0);
    Announce(MessageTextP(9000, leader));
    ClearOrder(true);
  } else {
    const CCity* home = HomeCity();
    map.PlaceFacility(cell, kFacilityWall, 0, home ? home->Style() : kStyleNone);
    if (NationIsPlayer(nation)) AddFacilityScore(nation, kFacilityWall, cell);
    CTarvas3App::UpdatePanes(kHintUnit, kKind, this, 0);
    // Unlike a road, the wall is not told which cell was built, so IsComplete is asked only after
    // PlaceFacility has changed the map.
    CWall* wall = TargetWall();
    if (!wall || !wall->InUse()) {
      Announce(MessageTextPS(2169, leader, "방벽"));
      ClearOrder(true);
    } else if (wall->IsComplete()) {
      Announce(MessageTextP(9001, leader));
      wall->Clear();
    }
  }
  RemoveCompletedWalls();
  AddLeaderMerit(50);
  DropJobsAimedAt(nation, action, kTargetKindCell, PackedTargetPoint(cell));
  if (Chance(static_cast<u16>(PoliticsOf(leader) / 2 + 1))) TrainJobSkill(action, 1);
  return 1;
}
