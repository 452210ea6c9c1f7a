/*
 * Clears the orders of work units aimed at one road or wall, and counts a nation's leaders whose
 * units are aimed at one target; both scan a whole world table and match the target by kind and id
 * together.
 */
#include "units/WorkUnit.h"

#include "world/World.h"

namespace {

void DropJobs(u32 firstAction, u32 lastAction, u32 targetKind, u32 targetId) {
  for (u32 i = 0; i < kUnitTableCount; ++i) {
    CWorkUnit* unit = g_World.WorkUnit(i);
    if (!unit->IsUsed()) continue;
    const u8 action = unit->Action();
    // Both ends of the range count: road jobs are actions 18 to 33, wall jobs 16 and 17.
    if (action < firstAction || action > lastAction) continue;
    if (unit->TargetKind() != targetKind || unit->TargetId() != targetId) continue;
    unit->ClearOrder(!unit->HasContinueFlag());
  }
}

}  // namespace

void CWorkUnit::DropRoadJobs(u32 road) { DropJobs(kActionFirstRoadPiece, kActionLastRoadPiece, kTargetKindRoad, road); }

void CWorkUnit::DropWallJobs(u32 wall) { DropJobs(kActionBuildWall, kActionDemolishWall, kTargetKindWall, wall); }

int CountLeadersAimedAt(const CNation* nation, u32 targetKind, u32 targetId, const CGeneral* excluded) {
  if (!nation) return 0;
  int n = 0;
  for (u32 p = 0; p < kPersonCount; ++p) {
    const CGeneral* person = g_World.General(p);
    if (person == excluded || !person->IsInUse() || person->Nation() != nation) continue;
    const CUnit* unit = person->Unit();
    n += unit && unit->HasStandingOrder() && unit->TargetKind() == targetKind && unit->TargetId() == targetId;
  }
  return n;
}
