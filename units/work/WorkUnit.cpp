// The work unit's record and its jobs: what each costs and takes, where it may be done, and
// how it starts.
#include "units/work/WorkUnit.h"

#include <cstdio>
#include <iterator>

#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "app/frame/Tarvas3App.h"
#include "world/map/Area.h"
#include "world/Store.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

// The first value past the real technologies 0 to 9. Callers test tech < kNoTech before they look
// up a level, so it must stay above the last valid one.
constexpr u8 kNoTech = 10;
constexpr u8 kTechNeeded = 20;
constexpr u16 kMaxDefence = 800;
constexpr u32 kHintUnit = 3;
constexpr int kEffectRefused = 1;
constexpr int kEffectStart = 4;

// By action 3..33: the skill group and the technology a facility needs.
constexpr u8 kSkillGroups[34] = {4, 4, 4, 2, 0, 0, 1, 2, 2, 3, 3, 3, 1, 1, 0, 1, 2,
                                 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
// Both tables are indexed by the action itself, not by action - 3, so they need 34 entries for 0
// to 33, and entries 0 to 2 only pad. Entry 4 is 0: fields need technology 0 at level 20.
constexpr u8 kFacilityTech[34] = {10, 10, 10, 10, 0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 10, 4, 10,
                                  10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};

// The culture spheres where fields may be laid in a marsh: 일본, 중국, 인도.
bool GrowsRiceIn(u8 sphere) { return sphere == 0 || sphere == 1 || sphere == 3; }

u8 SphereAt(const CMapPoint& p) { return g_World.Map().AreaAt(p)->CultureZone(); }

bool IsSeaOrLakeAt(const CMapPoint& p) {
  const u8 land = g_World.Map().LandTypeAt(p);
  return IsSeaLandType(land) || IsLakeLandType(land);
}

// Goes by action range and target alone, whatever the unit's nation, because the road or wall
// itself is what goes away. Both ends of the range are included.
void DropJobs(u32 firstAction, u32 lastAction, u32 targetKind, u32 targetId) {
  for (u32 i = 0; i < kUnitTableCount; ++i) {
    CWorkUnit* unit = g_World.WorkUnit(i);
    if (!unit->IsUsed()) continue;
    const u8 action = unit->Action();
    if (action < firstAction || action > lastAction) continue;
    if (unit->TargetKind() != targetKind || unit->TargetId() != targetId) continue;
    unit->ClearOrder(!unit->HasContinueFlag());
  }
}

}  // namespace

// The range starts at 18, so a removal job aimed at the road is dropped along with the pieces that
// build it.
void CWorkUnit::DropRoadJobs(u32 road) { DropJobs(kActionFirstRoadPiece, kActionLastRoadPiece, kTargetKindRoad, road); }

void CWorkUnit::DropWallJobs(u32 wall) { DropJobs(kActionBuildWall, kActionDemolishWall, kTargetKindWall, wall); }

int CountLeadersAimedAt(const CNation* nation, u32 targetKind, u32 targetId, const CGeneral* excluded) {
  if (!nation) return 0;
  int n = 0;
  for (u32 p = 0; p < kPersonCount; ++p) {
    const CGeneral* person = g_World.General(p);
    if (person == excluded || !person->IsInUse() || person->Nation() != nation) continue;
    const CUnit* unit = person->Unit();
    // The condition adds 1 or 0. A unit that has a matching target but no standing order is not
    // counted.
    n += unit && unit->HasStandingOrder() && unit->TargetKind() == targetKind && unit->TargetId() == targetId;
  }
  return n;
}

// ---- the record ----

void CWorkUnit::Launch(const CMapPoint& point, CGeneral* general) {
  m_jobWord = 0;
  CUnit::Launch(point, general);
}

void CWorkUnit::SetOrderTo(u32 action, u32 targetKind, const CMapPoint& point) {
  // Going from one work action to another keeps the flag, so a repeated job survives its next
  // order. The work left goes in either case, since it was measured for the old action and cell.
  if (!IsWorkAction(action)) SetContinueFlag(false);
  SetWorkLeft(0);
  CUnit::SetOrderTo(action, targetKind, point);
}

void CWorkUnit::SetOrder(u32 action, u32 targetKind, u16 id) {
  if (!IsWorkAction(action)) SetContinueFlag(false);
  SetWorkLeft(0);
  CUnit::SetOrder(action, targetKind, id);
}

void CWorkUnit::Reset() {
  // Takes only bits 0 to 9 of the job word; unlike Launch, this line leaves the continue and style
  // flags as they are.
  SetWorkLeft(0);
  CUnit::Reset();
}

void CWorkUnit::Disband(bool returnTroops, bool leaveList) {
  SetWorkLeft(0);
  CUnit::Disband(returnTroops, leaveList);
}

void CWorkUnit::OnNationChanged() {
  // The job was allowed by the former nation's territory, so no work may carry over to the new
  // one.
  SetWorkLeft(0);
  CUnit::OnNationChanged();
}

// Called with !HasContinueFlag(), as DropJob does, it leaves a set flag alone, and the action
// stays for the next site. ClearOrder(true) ends the repetition as well, which RoadStep and
// WallStep use for single pieces.
void CWorkUnit::ClearOrder(bool withAction) {
  SetWorkLeft(0);
  if (withAction) SetContinueFlag(false);
  CUnit::ClearOrder(withAction);
}

// Callers hand the result to CitySiteAt untested, (-1, -1) included, and rely on CanExtendFromHere
// to refuse a null city. A unit between two cities always gets the one in the lower direction.
CMapPoint CWorkUnit::AdjacentCitySite() const {
  for (u8 d = 0; d < kDirectionCount; ++d)
    if (NeighbourCity(d)) return NeighbourCell(d);
  return CMapPoint(-1, -1);
}

CMapPoint CWorkUnit::TargetCell() const {
  CMapPoint p;
  return TargetPoint(p);
}

void CWorkUnit::Hash(CWorldHash& h) const {
  CUnit::Hash(h);
  // The flags are hashed together with the work left, so two worlds that differ only in a continue
  // or style flag can be told apart.
  h.U16(m_jobWord);
}

// ---- what a job takes ----

u8 CWorkUnit::RoadActionOf(u32 bits) {
  // Bits 6 give action 24. Bits 0 give no action rather than 18, so an empty piece cannot turn
  // into a road removal.
  return bits >= 1 && bits <= 15 ? static_cast<u8>(kActionFirstRoadPiece + bits) : kUnitActionNone;
}

u8 CWorkUnit::SkillGroupOf(u32 action) { return action < std::size(kSkillGroups) ? kSkillGroups[action] : kSkillNone; }

// Past the table the answer is kNoTech, which callers read as no requirement, not as a refusal.
u8 CWorkUnit::TechnologyFor(u32 action) { return action < std::size(kFacilityTech) ? kFacilityTech[action] : kNoTech; }

u16 CWorkUnit::JobCost(u32 action) {
  if (IsFacilityAction(action)) return kFacilityCost;
  if (IsWallAction(action)) return kWallCost;
  if (IsRoadAction(action)) return kRoadCost;
  // An extension is free at its start because ExtendCityStep takes its gold season by season.
  return 0;
}

u32 CWorkUnit::JobBase(u32 action, const CMapPoint& p) {
  if (!IsMapPointInMap(p)) return 0;
  const CMapCell& cell = g_World.Map().Cell(p);
  const u8 land = cell.LandTypeValue();
  const bool built = cell.HasFacility();
  const bool plain = IsPlainLandType(land);
  const bool desert = IsDesertLandType(land);
  const bool forest = IsForestLandType(land);
  const bool jungle = IsJungleLandType(land);
  const bool marsh = IsMarshLandType(land);
  // The order of the tests decides. For fields and the other facilities a built cell counts first:
  // fields on a plain with a facility take 131, not 100. Ranches, walls and roads look at the land
  // first, and built matters only on land not listed before it.
  if (action == kActionFields) return built ? 131 : plain ? 100 : forest ? 138 : marsh ? 70 : 0;
  if (action >= 6 && action <= 12) return built ? 230 : plain ? 165 : desert ? 244 : forest ? 198 : 0;
  if (action == kActionDowntown || action == kActionVillage) return built ? 110 : plain ? 80 : desert ? 120 : forest ? 100 : 0;
  if (action == kActionRanch) return plain ? 100 : forest ? 138 : built ? 90 : 0;
  if (action == kActionPort) return IsBayLandType(land) ? 197 : 0;
  if (IsWallAction(action))
    return plain ? 80 : desert ? 90 : forest ? 110 : jungle ? 150 : marsh ? 110 : built ? 110 : 0;
  // Removal is shut out by the strict comparison; JobWorkAt gives it a fixed amount before asking
  // for a base.
  if (action > kActionRemoveRoad && action <= kActionLastRoadPiece)
    return plain ? 50 : desert ? 60 : forest ? 70 : jungle ? 100 : marsh ? 70 : built ? 50 : 0;
  return 0;
}

bool CWorkUnit::HasJobSpecialty(u32 action) const {
  const CGeneral* leader = Leader();
  const u8 group = SkillGroupOf(action);
  return leader && group < kSkillNone && leader->HasSpecialty(group);
}

u8 CWorkUnit::JobProficiency(u32 action) const {
  const CGeneral* leader = Leader();
  const u8 group = SkillGroupOf(action);
  return leader && group < kSkillNone ? leader->Proficiency(group) : u8(0);
}

void CWorkUnit::TrainJobSkill(u32 action, u32 n) {
  CGeneral* leader = Leader();
  if (!leader) return;
  // An action whose group is kSkillNone falls to the default and trains nothing.
  switch (SkillGroupOf(action)) {
    case kSkillAgriculture: leader->TrainAgriculture(n); break;
    case kSkillCommerce: leader->TrainCommerce(n); break;
    case kSkillConstruction: leader->TrainConstruction(n); break;
    case kSkillCulture: leader->TrainCulture(n); break;
    default: break;
  }
}

u32 CWorkUnit::ExtensionRate() const {
  const CGeneral* leader = Leader();
  const u32 battle = leader ? leader->Battle() : 0;
  // A specialist with proficiency 2 and battle 80 gives 25 + 40 + 80 + 5 = 150; without a leader 5
  // remains. ExtendCityStep turns a higher rate into a smaller divisor.
  return (HasJobSpecialty(kActionExtendCity) ? 25u : 0u) + 20u * JobProficiency(kActionExtendCity) + battle + 5u;
}

u32 CWorkUnit::WorkAmountFor(u32 action, u32 base) const {
  const CGeneral* leader = Leader();
  const CCity* home = HomeCity();
  const u32 proficiency = JobProficiency(action);
  const u32 politics = leader ? leader->Politics() : 0;
  const u32 architecture = home ? home->TechLevel(CCity::kTechArchitecture) : 0;
  // The sum runs from 100 to 500 and the result is base * sum / 400, rounded down. Proficiency 3,
  // politics 80, no specialty and architecture 60 give 100 + 70 + 20 + 100 + 70 = 360; a base of
  // 165 then makes 148, which is three seasons. A missing leader or home city counts as the worst
  // case for its terms.
  const u32 sum = 100u + SubSatU32(100, 10 * proficiency) + SubSatU32(100, politics) +
                  (HasJobSpecialty(action) ? 0u : 100u) + SubSatU32(100, architecture / 2);
  return sum * base * 50u / 20000u;
}

u32 CWorkUnit::JobWorkAt(u32 action, const CMapPoint& p) const {
  if (IsExtendCityAction(action)) return kFullWork;
  if (action == kActionRemoveRoad) return kRoadRemovalWork;
  if (!IsWorkAction(action)) return 0;
  // Comes before the demolition surcharge, so tearing down a wall in foreign territory also takes
  // 255. A cell that belongs to no nation is measured like an own one.
  if (IsWallAction(action)) {
    const CNation* owner = g_World.Map().TerritoryNationAt(p);
    if (owner && owner != Nation()) return kForeignWallWork;
  }
  u32 work = WorkAmountFor(action, JobBase(action, p));
  if (work > kFullWork) work = kFullWork;
  // An amount of 72 becomes 72 + 14 = 86. The cap is applied again afterwards because the extra
  // fifth can pass 1000.
  if (action == kActionDemolishWall) work += work / 5;
  return work < kFullWork ? work : kFullWork;
}

// The starts call this after their other refusals, because gold once taken is not given back
// there. Without a home city nothing can be paid, so the job is refused.
bool CWorkUnit::PayJobCost(u32 action) {
  CCity* home = HomeCity();
  const u16 cost = JobCost(action);
  if (!home || home->Gold() < cost) return false;
  home->GoldField() = static_cast<u16>(home->Gold() - cost);
  return true;
}

// ---- where a job may be done ----

bool CWorkUnit::CanExtendFromHere(const CCity* city) const {
  const CNation* nation = Nation();
  return IsMapPointInMap(Position()) && !IsSeaOrLakeAt(Position()) && city && nation &&
         city->OwnerNation() == nation && city->Defence() < kMaxDefence;
}

bool CWorkUnit::CanWorkAt(const CMapPoint& p, u32 action, bool withTechnology) const {
  if (!IsMapPointInMap(p)) return false;
  const CWorldMap& map = g_World.Map();
  if (withTechnology && IsFacilityAction(action)) {
    const u8 tech = TechnologyFor(action);
    const CCity* home = HomeCity();
    if (tech < kNoTech && (!home || home->TechLevel(tech) < kTechNeeded)) return false;
  }
  if (IsExtendCityAction(action)) {
    const CCity* site = map.CitySiteAt(p);
    // The cell must belong to the same city that AdjacentCitySite finds; being next to some other
    // city is not enough.
    return site && map.CitySiteAt(AdjacentCitySite()) == site && CanExtendFromHere(site);
  }
  const u8 land = map.LandTypeAt(p);
  if (IsFacilityAction(action)) {
    const CCity* territory = map.TerritoryCityAt(p);
    const CNation* nation = Nation();
    if (map.IsCitySite(p) || !territory || !nation || territory->OwnerNation() != nation || map.ProductAt(p))
      return false;
    const u8 kind = map.FacilityKindAt(p);
    // Only the same kind is refused. A different facility may be built over, and FacilityStep
    // destroys the old one when the work is done.
    if (kind == action - 3) return false;
    if (action == kActionPort) return IsBayLandType(land);
    if (IsRiverLandType(land)) return false;
    if (action == kActionFields)
      return land == kLandPlain || land == kLandForest || (land == kLandMarsh && GrowsRiceIn(SphereAt(p)));
    if (action == kActionRanch) return land == kLandPlain || land == kLandForest;
    return land == kLandPlain || land == kLandDesert || land == kLandForest;
  }
  if (action == kActionRemoveRoad) return map.RoadDirectionsAt(p) != 0;
  if (IsRoadAction(action)) {
    if (IsSeaLandType(land) || IsMountainLandType(land) || IsBayLandType(land) || IsLakeLandType(land)) return false;
    const u8 bits = static_cast<u8>(action - kActionFirstRoadPiece);
    // Allowed while at least one wanted direction is missing. On a cell with bits 5, a piece with
    // bits 4 is refused and one with bits 6 is accepted.
    return (map.RoadDirectionsAt(p) & bits) != bits;
  }
  return false;
}

// The tests go from the particular reason to the general one, since the first that fails picks the
// message. CanWorkAt has the last word on the cell.
bool CWorkUnit::ValidateWorkOrder(u32 action, const CMapPoint& p, bool show) const {
  const auto refuse = [show](const char* text) {
    if (show) GameMessage("%s", text);
    return false;
  };
  const CWorldMap& map = g_World.Map();
  const CNation* nation = Nation();
  if (IsExtendCityAction(action)) {
    const CCity* site = map.CitySiteAt(p);
    if (!site) return false;
    if (!nation || site->OwnerNation() != nation) return refuse(MessageText(1048));
    if (site->Defence() >= kMaxDefence) return refuse(MessageText(1051));
    // The unit has to stand beside the city, so one neighbouring cell on the map that is neither
    // water nor mountain is enough. If there is none, the refusal gives no message.
    for (u8 d = 0; d < kDirectionCount; ++d) {
      CMapPoint q = p;
      StepMapPoint(q, d);
      if (!IsMapPointInMap(q)) continue;
      const u8 land = map.LandTypeAt(q);
      if (!IsWaterLandType(land) && !IsMountainLandType(land)) return true;
    }
    return false;
  }
  // Road orders pass without a look at the cell; StartRoadJob tests it when the work begins.
  if (IsRoadAction(action) || !IsWorkAction(action)) return true;
  // The message number counts facilities from 0: fields, action 4, give 0 and a port, action 15,
  // gives 11.
  const u16 number = static_cast<u16>(action - 4);
  if (!nation || map.TerritoryNationAt(p) != nation) return refuse(MessageText(1047));
  if (map.IsCitySite(p)) return refuse(MessageTextV(1042, number));
  if (map.FacilityKindAt(p) == action - 3) return refuse(MessageTextV(1046, number));
  // Product and technology get their own messages only on an unbuilt cell. On a built one
  // CanWorkAt still tests both, and a failure ends in the general message.
  if (!map.HasFacilityAt(p)) {
    if (map.ProductAt(p)) return refuse(MessageText(1045));
    const u8 tech = TechnologyFor(action);
    const CCity* home = HomeCity();
    if (tech < kNoTech && (!home || home->TechLevel(tech) < kTechNeeded)) return refuse(MessageText(1040));
  }
  if (CanWorkAt(p, action, true)) return true;
  if (action == kActionFields && map.LandTypeAt(p) == kLandMarsh && !GrowsRiceIn(SphereAt(p)))
    return refuse(MessageText(1041));
  return refuse(MessageTextV(1042, number));
}

// ---- starting a job ----

int CWorkUnit::BeginJob(u32 action, u32 work) {
  SetAction(action);
  SetWorkLeft(work);
  MarkActed();
  return 1;
}

void CWorkUnit::ShowNoGold(u32 message) {
  CentreView(false);
  theSoundManager.PlayEffect(kEffectRefused, FALSE, 1, 0);
  GameMessage("%s", MessageText(message));
}

void CWorkUnit::SayStart(const char* text) {
  theSoundManager.PlayEffect(kEffectStart, FALSE, 1, 0);
  if (CGeneral* leader = Leader()) leader->Say(text);
}

int CWorkUnit::StartExtendCity(const CMapPoint&, bool show) {
  // The point is ignored: the city comes from where the unit stands.
  CCity* city = g_World.Map().CitySiteAt(AdjacentCitySite());
  // Only from beside an own city that is not yet complete.
  if (!CanExtendFromHere(city)) return -1;
  if (show) SayStart(MessageTextPC(1140, Leader(), city));
  // ExtendCityStep finds the units to release by this target when the city is complete.
  SetTargetCity(city);
  return BeginJob(kActionExtendCity, kFullWork);
}

int CWorkUnit::StartFacilityJob(const CMapPoint& p, u32 job, bool show) {
  if (!IsFacilityAction(job) || !CanWorkAt(p, job, true)) return -1;
  if (!PayJobCost(job)) {
    if (show) ShowNoGold(1134);
    return -1;
  }
  if (show) SayStart(MessageTextPS(1138, Leader(), FacilityKindName(job - 3)));
  SetTargetPoint(p);
  return BeginJob(job, JobWorkAt(job, p));
}

int CWorkUnit::StartWallJob(const CMapPoint& p, bool show, bool setTarget) {
  if (!IsMapPointInMap(p)) return -1;
  const CWorldMap& map = g_World.Map();
  // The cell decides, not the action the unit holds: where a wall stands the job is a demolition,
  // otherwise a building job that CanBuildWallOn must allow.
  const u8 action = map.FacilityKindAt(p) == kFacilityWall ? kActionDemolishWall : kActionBuildWall;
  if (action == kActionBuildWall && !map.CanBuildWallOn(p)) return -1;
  if (!PayJobCost(action)) {
    if (show) ShowNoGold(1137);
    return -1;
  }
  if (show) SayStart(MessageTextP(action == kActionDemolishWall ? 9005 : 9003, Leader()));
  // StartJobHere passes false so that an order aimed at a whole wall keeps its target, which
  // WallStep reads through TargetWall.
  if (setTarget) SetTargetPoint(p);
  return BeginJob(action, JobWorkAt(action, p));
}

int CWorkUnit::StartRoadJob(const CMapPoint& p, u32 action, bool show, bool setTarget) {
  if (!IsRoadAction(action) || !CanWorkAt(p, action, false)) return -1;
  if (!PayJobCost(action)) {
    if (show) ShowNoGold(1136);
    return -1;
  }
  if (show) SayStart(MessageTextP(action == kActionRemoveRoad ? 1144 : 1142, Leader()));
  // Left alone for an order aimed at a road: RoadStep needs TargetRoad to mark the cell as
  // complete.
  if (setTarget) SetTargetPoint(p);
  return BeginJob(action, JobWorkAt(action, p));
}

int CWorkUnit::StartJobHere(const CMapPoint& p) {
  const u8 action = Action();
  int result = -1;
  if (IsRoadAction(action))
    result = StartRoadJob(p, action, false, false);
  else if (IsWallAction(action))
    result = StartWallJob(p, false, false);
  else if (IsExtendCityAction(action))
    result = StartExtendCity(p, false);
  else if (IsFacilityAction(action))
    result = StartFacilityJob(p, action, false);
  // A refused start, or an action that is no job, stays at -1 and leaves the panes untouched.
  if (result != -1) CTarvas3App::UpdatePanes(kHintUnit, kKind, this, 0);
  return result;
}

bool CWorkUnit::WorkStatusText(char* buffer, std::size_t capacity) const {
  char text[64] = "";
  const bool working = IsWorkAction(Action());
  if (working) {
    // No work left under a work action means the unit is still on its way or between sites. The
    // turns are rounded up to match CountDownWork: 148 left gives (148 + 49) / 50 = 3.
    if (WorkLeft() == 0)
      std::snprintf(text, sizeof text, "%s", "작업준비중");
    else if (IsExtendCityAction(Action()))
      std::snprintf(text, sizeof text, "%s", "작업중");
    else
      std::snprintf(text, sizeof text, "작업종료까지 앞으로 %d턴", (WorkLeft() + kWorkPerSeason - 1) / kWorkPerSeason);
  }
  if (buffer && capacity > 0) StoreName(buffer, capacity, text);
  return working;
}
