// The season steps that keep the world: the harvest, the market rate, the treaties, the
// territories, the products, the entrusted cities' targets and the acted marks.
#include "app/boxes/GameMessages.h"
#include "app/frame/MainFrame.h"
#include "turn/Turn.h"
#include "turn/season/SeasonSteps.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/map/CellRules.h"
#include "world/map/Road.h"
#include "world/text/Message.h"

namespace {

constexpr u8 kChronicleTreaty = 6;
constexpr u32 kSeasonsOfWarning = 6;  // a year of seasons left on the treaty

// The message takes the side's own king first and the other king second, so RunDownTreaty calls
// this once for each side with the two swapped.
void TellTreaty(u32 message, CNation* side, CNation* other) {
  if (!side->IsPlayer()) return;
  GameMessage("%s", MessageTextPPP(message, side->King(), other->King(), nullptr));
}

void ExpireTreaty(CNation* side, CNation* other) {
  if (!side->IsPlayer()) return;
  TellTreaty(2155, side, other);
  g_World.Chronicle().AddEvent(kChronicleTreaty, MessageTextN(9247, other), side);
}

// Each nation keeps its own count, so both are reduced by one divisor read beforehand, and a's
// count then speaks for the pair. The warning compares with six times the divisor: at a divisor of
// 2 it comes when exactly 12 turns are left. At 0 both sides are told first, and then the treaty
// is broken.
void RunDownTreaty(CNation* a, CNation* b) {
  const u8 divisor = a->TreatyDivisor(b);
  a->ReduceTreatyTurns(b, divisor);
  b->ReduceTreatyTurns(a, divisor);
  const u32 left = a->TreatyTurns(b);
  if (left == kSeasonsOfWarning * divisor) {
    TellTreaty(2156, a, b);
    TellTreaty(2156, b, a);
  } else if (left == 0) {
    ExpireTreaty(a, b);
    ExpireTreaty(b, a);
    a->BreakTreaty(b);
  }
}

bool IsAttackPolicy(u8 policy) { return policy == CCity::kPolicyActiveAttack || policy == CCity::kPolicyPassiveAttack; }

}  // namespace

// A normal harvest moves the old rate; the other two trends ignore it and draw near one end of the
// range. In a normal year a rate of 18 with a draw of 9 gives 18 + 9 − 5 = 22, which is held at
// 20.
u8 NextMarketRate(u8 rate, int trend) {
  s32 next = 0;
  if (trend == 0)
    next = static_cast<s32>(rate) + static_cast<s32>(Random(11)) - 5;
  else if (trend == 1)
    next = 13 - static_cast<s32>(Random(4));
  else
    next = 17 + static_cast<s32>(Random(4));
  if (next > kMarketRateHigh - 1) return kMarketRateHigh;
  if (next < kMarketRateLow + 1) return kMarketRateLow;
  return static_cast<u8>(next);
}

bool DelegationTargetHolds(const CCity* city) {
  const u8 policy = city->Policy();
  if (policy == CCity::kPolicyDirect || policy == CCity::kPolicyDomestic) return true;
  const CCity* target = city->DelegationTarget();
  if (!target || !target->IsPlaced()) return false;
  const CNation* owner = city->OwnerNation();
  const CNation* targetOwner = target->OwnerNation();
  // The null test comes first because an unowned target has no nation to ask about a treaty.
  if (IsAttackPolicy(policy)) return !targetOwner || (targetOwner != owner && !targetOwner->HasTreatyWith(owner));
  return targetOwner == owner;
}

void SeasonStepAutumnHarvest() {
  if (g_World.Season() == 4) AutumnHarvest();
}

void SeasonStepMarketRate() {
  u8& rate = g_World.MarketRateField();
  rate = NextMarketRate(rate, HarvestTrend());
  StatusShowMarketRate();
}

void SeasonStepTreaties() {
  CNationList nations;
  nations.Collect(kNationQueryExists);
  // j starts above i, so a pair is met once; RunDownTreaty already reduces both sides, and a
  // second meeting would take the turns twice.
  for (int i = 0; i < nations.GetCount(); ++i)
    for (int j = i + 1; j < nations.GetCount(); ++j) {
      CNation* a = nations.GetAt(i);
      CNation* b = nations.GetAt(j);
      if (a->HasTreatyWith(b)) RunDownTreaty(a, b);
    }
  RebuildRoadLinks();
}

// Every city of the world's list of cities in play redraws its territory, and every nation
// brings its work units in line with the new borders.
void SeasonStepNationRefresh() {
  CCityList cities;
  for (CCity* city : g_World.CityList()) cities.AddTail(city);
  for (CCity* city : cities) {
    city->RecomputeTerritory();
    city->ClaimTerritory();
  }
  // Work sites are checked after the whole city loop, since a border can still move while cities
  // are claiming land.
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* nation = g_World.Nation(i);
    if (nation->Exists()) nation->CheckWorkSites(true);
  }
}

void SeasonStepNationUpkeep() {
  CNationList nations;
  nations.Collect(kNationQueryExists);
  for (CNation* nation : nations) nation->SeasonCityProducts();
}

void SeasonStepCityLinks() {
  CCityList cities;
  for (CCity* city : g_World.CityList())
    if (city->IsPlaced() && city->IsDelegated()) cities.AddTail(city);
  for (CCity* city : cities) {
    // A city whose target no longer fits falls back to the domestic policy, which
    // DelegationTargetHolds accepts without looking at a target.
    if (DelegationTargetHolds(city)) continue;
    city->ClearDelegation();
    city->SetDomesticPolicy();
  }
}

void SeasonStepClearActed() {
  CGeneralList persons;
  persons.Collect(kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryKindKing);
  for (CGeneral* person : persons) person->SetActed(false);
  CUnitList units;
  units.CollectAll(kUnitQueryInUse);
  for (CUnit* unit : units) unit->ClearActedBit();
}
