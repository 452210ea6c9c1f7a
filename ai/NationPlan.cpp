// The planner's turn for a nation: the nation plan, its city plans, the target, diplomacy,
// marriages, help between cities and idle roads.
#include "ai/NationPlan.h"

#include <algorithm>
#include <cstdint>

#include "ai/OrderKinds.h"
#include "ai/Planner.h"
#include "world/Queries.h"
#include "world/World.h"

namespace {

constexpr int kGiftReach = 40;
constexpr int kHelpReach = 100;
constexpr int kTrackedAttackers = 5;
constexpr u8 kTreatyForJointWar = 6;

// The first and the last action the proposal memory keeps; it stores action - 33, so that 0
// (a cleared relation) and 6 (forgotten) mean nothing.
constexpr u8 kFirstRemembered = kUnitActionAlliance;
constexpr u8 kLastRemembered = kUnitActionJointWar;
constexpr u8 kMemoryOffset = kFirstRemembered - 1;
constexpr u8 kMemoryForgotten = 6;

}  // namespace

// The plan lives for one call, so its lists and modes do not carry over to the next turn. What
// must last is written to the nation, such as its target and its proposal memory.
void RunPlanner(CNation* nation) {
  if (!nation) return;
  CNationPlan plan;
  plan.Build(nation);
  plan.RunSteps();
  plan.Finish();
}

u32 NationStrength(const CNation* nation, bool near) {
  u32 total = 0;
  // A null nation and one without placed cities both give 0, so a caller that divides by the
  // result must test it first, as PlanPeace does.
  if (nation)
    for (const CCity* city : nation->Cities())
      if (city->IsPlaced()) total += CityStrength(city, near);
  return total;
}

CNationPlan::~CNationPlan() { ClearPlans(); }

void CNationPlan::ClearPlans() {
  // The lists hold plain pointers to plans that m_storage owns, so they are emptied before the
  // plans are destroyed.
  cityPlans.RemoveAll();
  needArmies.RemoveAll();
  needGoods.RemoveAll();
  needGenerals.RemoveAll();
  m_storage.clear();
}

bool CNationPlan::InJointPact() const { return nation && nation->PactPartner() != CNation::kNoNation; }
bool CNationPlan::IsComputerNation() const { return nation && !nation->IsPlayer(); }

// ---- build, steps, finish ----

u32 CNationPlan::Build(CNation* planner) {
  nation = planner;
  target = nullptr;
  CNation* current = nation->Target();
  if (current && current->Exists()) {
    // Outside a pact the old target is dropped about one time in six, which lets ChooseTarget
    // settle on another. In a pact it is kept without a draw.
    if (InJointPact() || RandomRaw() % 6 != 0) target = current;
  }

  // Counted before the city plans, whose thresholds depend on it.
  playerCityCount = 0;
  for (u32 i = 0; i < kPlayerCount; ++i) {
    const CNation* player = g_World.PlayerSlot(i);
    if (player && player->Exists()) playerCityCount += static_cast<u32>(player->CityCount());
  }

  ClearPlans();
  const bool player = nation->IsPlayer();
  for (CCity* city : nation->Cities()) {
    if (!city->IsPlaced() || (player && !city->IsDelegated())) continue;
    auto cityPlan = std::make_unique<CCityPlan>();
    cityPlan->Init(city, this, player);
    cityPlan->InitStyle();
    // The pointer stays valid after the move into m_storage, because moving a unique_ptr does not
    // move the plan itself.
    cityPlans.AddTail(cityPlan.get());
    m_storage.push_back(std::move(cityPlan));
  }

  // Zero means not yet computed; OwnStrength fills it on first use.
  ownStrength = 0;
  allianceList.RemoveAll();
  breakList.RemoveAll();
  marriageList.RemoveAll();
  threatList.RemoveAll();
  jointWarList.RemoveAll();
  giftList.RemoveAll();
  return playerCityCount;
}

void CNationPlan::RunSteps() {
  for (CCityPlan* cityPlan : cityPlans) cityPlan->Assess();
  if (IsComputerNation()) {
    // The order matters. ChooseTarget reads the city plans' targets, and the steps after it read
    // its result. PlanPeace checks the list PlanAlliance may have filled, and PlanMarriageProposal
    // takes its pair from that list.
    ChooseTarget();
    PlanThreat();
    PlanGift();
    PlanBreak();
    PlanAlliance();
    PlanPeace();
    PlanMarriageProposal();
    MarryPrincess();
    for (CCityPlan* cityPlan : cityPlans) cityPlan->TakeAttackMode();
  }
  const bool severalCities = nation->CityCount() > 1;
  // Every mode must be chosen before MatchHelpers runs, since it compares the modes of needy and
  // helper. Act comes last, when the help lists are complete.
  for (CCityPlan* cityPlan : cityPlans) {
    cityPlan->ChooseMode();
    if (severalCities) cityPlan->RegisterNeeds();
  }
  MatchHelpers();
  DropIdleRoads();
  for (CCityPlan* cityPlan : cityPlans) cityPlan->Act();
}

// A player's target is his own: the planner never writes it.
void CNationPlan::Finish() {
  // A computer nation in a joint pact keeps its stored target. Outside one, a turn that ended
  // without a target writes null.
  if (IsComputerNation() && !InJointPact()) nation->SetTarget(target);
  for (CCityPlan* cityPlan : cityPlans) cityPlan->Finish();
  ClearPlans();
}

// ---- queries ----

CCity* CNationPlan::NearestPlannedCity(const CMapPoint& cell) const {
  CCity* best = nullptr;
  int bestDistance = 0;
  for (const CCityPlan* cityPlan : cityPlans) {
    const int d = MapDistance(cityPlan->city->Position(), cell);
    // On equal distance the earlier plan wins. Without any plan the result is null, which AddPair
    // turns into false.
    if (!best || d < bestDistance) {
      best = cityPlan->city;
      bestDistance = d;
    }
  }
  return best;
}

u32 CNationPlan::OwnStrength() {
  // A nation whose strength really is 0 is counted again on each call, with no harm beyond the
  // work. Otherwise the first result holds until the next Build.
  if (ownStrength == 0) ownStrength = NationStrength(nation, false);
  return ownStrength;
}

namespace {

// The action the memory toward the other nation holds; 0 for none.
u8 RecalledProposal(const CNation* nation, const CNation* other) {
  const u8 value = nation->StanceToward(other);
  // Stored values start at 1 for the first remembered action. Anything outside the range, the
  // forgotten mark included, reads as 0 and so matches no proposal.
  return value >= 1 && value <= kLastRemembered - kMemoryOffset ? static_cast<u8>(value + kMemoryOffset) : u8(0);
}

}  // namespace

bool CNationPlan::WasProposed(u8 action, const CNation* other, u16 n) {
  if (!other) return false;
  // The question can change the memory: with n = 4 a matching proposal is forgotten about one time
  // in four, and the answer is then false, so it may be made again. With n = 0 it is not forgotten
  // here.
  if (RecalledProposal(nation, other) == action && n != 0 && RandomRaw() % n == 0) ForgetProposal(other);
  return RecalledProposal(nation, other) == action;
}

void CNationPlan::RememberProposal(u8 action, const CNation* other) {
  // There is one value for each other nation, so a new proposal overwrites the last one. Actions
  // outside the range are ignored.
  if (action >= kFirstRemembered && action <= kLastRemembered) nation->SetStanceToward(other, action - kMemoryOffset);
}

void CNationPlan::ForgetProposal(const CNation* other) { nation->SetStanceToward(other, kMemoryForgotten); }

bool CNationPlan::AddPair(CCityList& list, const CNation* other) {
  // The lists are flat: sender, then receiving capital, two entries to a pair. Both cities are
  // found before anything is added, so a failure leaves no half pair behind.
  CCity* capital = other ? other->Capital() : nullptr;
  CCity* sender = capital ? NearestPlannedCity(capital->Position()) : nullptr;
  if (!sender) return false;
  list.AddTail(sender);
  list.AddTail(capital);
  return true;
}

// ---- the target ----

void CNationPlan::ChooseTarget() {
  if (InJointPact()) return;
  std::vector<CNation*> candidates;
  for (const CCityPlan* cityPlan : cityPlans) {
    // Cities without an owner nation give no candidate, and a nation aimed at by several city
    // plans is entered once.
    CNation* owner = cityPlan->target ? cityPlan->target->OwnerNation() : nullptr;
    if (owner && std::find(candidates.begin(), candidates.end(), owner) == candidates.end()) candidates.push_back(owner);
  }
  if (candidates.empty()) return;
  // A target that some city plan still aims at is kept, so the nation does not switch from turn to
  // turn.
  if (std::find(candidates.begin(), candidates.end(), target) != candidates.end()) return;

  std::vector<std::pair<CNation*, std::uint64_t>> keyed;
  for (CNation* candidate : candidates)
    keyed.emplace_back(candidate, std::uint64_t(nation->Friendship(candidate)) * NationStrength(candidate, true));
  // The lowest product of friendship and strength comes first: 50 * 1000 = 50000 goes before 20 *
  // 3000 = 60000. The product is 64 bits wide because two 32-bit values could overflow, and ties
  // keep the order of the city plans.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  CNation* first = keyed[0].first;
  CNation* second = keyed.size() > 1 ? keyed[1].first : nullptr;
  // The runner-up is taken just when the first is under a treaty and the runner-up is not. If both
  // are, the first stays the target.
  target = nation->TreatyTurns(first) > 0 && second && nation->TreatyTurns(second) == 0 ? second : first;
}

// ---- diplomacy: at most one pair from each planner ----

void CNationPlan::PlanThreat() {
  if (RandomRaw() % 3 != 0 || !target) return;
  const u32 own = OwnStrength();
  // With own strength 10000 a player is threatened below 2000, a computer nation below 250.
  const u32 limit = target->IsPlayer() ? own / 5 : own / 40;
  if (NationStrength(target, true) >= limit) return;
  if (WasProposed(kUnitActionThreat, target, 20)) return;
  AddPair(threatList, target);
}

void CNationPlan::PlanGift() {
  if (RandomRaw() % 3 == 0) return;
  CNation* strongest = nullptr;
  u32 most = 0;
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* other = g_World.Nation(i);
    if (other == nation || !other->Exists() || !other->IsPlayer()) continue;
    const u32 total = NationStrength(other, false);
    if (total > most) {
      strongest = other;
      most = total;
    }
  }
  const CCity* capital = strongest ? strongest->Capital() : nullptr;
  const CCity* sender = capital ? NearestPlannedCity(capital->Position()) : nullptr;
  // Without a capital or a planned city there is no sender, and this test must come before the
  // distance is read.
  if (!sender || MapDistance(sender->Position(), capital->Position()) >= kGiftReach) return;
  if (InJointPact() && target == strongest) return;
  // Widened to 64 bits so that eight times the own strength cannot wrap round. With strength 100
  // the gift needs a player above 800.
  if (std::uint64_t(most) <= 8 * std::uint64_t(OwnStrength())) return;
  if (WasProposed(kUnitActionGift, strongest, 20)) return;
  AddPair(giftList, strongest);
}

void CNationPlan::PlanBreak() {
  if (RandomRaw() % 10 != 0 || !target) return;
  if (nation->TreatyTurns(target) <= kTreatyForJointWar) return;
  if (WasProposed(kUnitActionBreak, target, 12)) return;
  AddPair(breakList, target);
}

void CNationPlan::PlanAlliance() {
  if (RandomRaw() % 8 != 0 || !target) return;
  const CCity* ownCapital = nation->Capital();
  const CCity* targetCapital = target->Capital();
  if (!ownCapital || !targetCapital) return;
  CNation* partner = nullptr;
  int nearest = 0;
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* other = g_World.Nation(i);
    if (other == nation || other == target || !other->Exists()) continue;
    const CCity* capital = other->Capital();
    if (!capital) continue;
    // The partner is the nation whose capital has the smallest sum of distances to both capitals,
    // which favours one lying between this nation and the target.
    const int d = MapDistance(capital->Position(), ownCapital->Position()) +
                  MapDistance(capital->Position(), targetCapital->Position());
    if (!partner || d < nearest) {
      partner = other;
      nearest = d;
    }
  }
  if (!partner) return;
  const std::uint64_t own = OwnStrength();
  const std::uint64_t total = NationStrength(partner, true);
  // The partner must be stronger, but less than five times so: for strength 1000 that is 1001 to
  // 4999. With strength 0 no total passes, so nothing is proposed.
  if (total <= own || total >= 5 * own) return;
  // A treaty with more than six turns left leads to a joint war proposal instead of an alliance.
  if (nation->TreatyTurns(partner) <= kTreatyForJointWar) {
    if (WasProposed(kUnitActionAlliance, partner, 4)) return;
    if (AddPair(allianceList, partner)) RememberProposal(kUnitActionAlliance, partner);
  } else {
    if (WasProposed(kUnitActionJointWar, partner, 6)) return;
    AddPair(jointWarList, partner);
  }
}

void CNationPlan::PlanPeace() {
  CNation* attackers[kTrackedAttackers] = {};
  int attacks[kTrackedAttackers] = {};
  int tracked = 0;
  for (u32 i = 0; i < kUnitTableCount; ++i) {
    const CArmyUnit* army = g_World.ArmyUnit(i);
    if (!army->IsUsed() || !army->Leader()) continue;
    CNation* attacker = army->Nation();
    if (!attacker || attacker == nation || attacker == target || nation->HasTreatyWith(attacker)) continue;
    if (!army->HasStandingOrder() || army->Action() != kUnitActionAttack) continue;
    const CUnit* aimed = army->TargetKind() == kUnitKindArmy ? army->TargetUnit() : nullptr;
    const CCity* city = army->TargetCity();
    // An attack counts when it is aimed at one of this nation's armies in use or at a city it
    // owns.
    if (!(aimed && aimed->IsUsed() && aimed->Nation() == nation) && !(city && city->OwnerNation() == nation)) continue;
    int k = 0;
    while (k < tracked && attackers[k] != attacker) ++k;
    if (k < tracked) {
      ++attacks[k];
    } else if (tracked < kTrackedAttackers) {
      // When five nations are tracked, attacks by a sixth are ignored; those already tracked still
      // count up.
      attackers[tracked] = attacker;
      attacks[tracked++] = 1;
    }
  }
  if (tracked == 0) return;
  int chosen = 0;
  for (int k = 1; k < tracked; ++k)
    if (attacks[k] > attacks[chosen]) chosen = k;
  CNation* enemy = attackers[chosen];
  // PlanAlliance may already have listed this enemy. The sender cities in the list cannot match,
  // because the nation itself was left out of the attackers.
  for (const CCity* city : allianceList)
    if (city->OwnerNation() == enemy) return;
  // A nation without strength has nothing to weigh the enemy against.
  const u32 own = OwnStrength();
  if (own == 0) return;
  const u32 base = enemy->IsPlayer() ? 10 : 40;
  // The stronger the enemy, the likelier the offer. A computer nation of equal strength gives 40 /
  // 2 + 1 = 21, so 1 in 21; at three times the strength it is 40 / 4 + 1 = 11. A player of equal
  // strength gives 10 / 2 + 1 = 6.
  const u32 odds = base / (NationStrength(enemy, true) / own + 1) + 1;
  if (RandomRaw() % odds != 0) return;
  if (WasProposed(kUnitActionAlliance, enemy, 4)) return;
  if (AddPair(allianceList, enemy)) RememberProposal(kUnitActionAlliance, enemy);
}

void CNationPlan::PlanMarriageProposal() {
  if (allianceList.GetCount() < 2) return;
  CDaughterList daughters;
  if (daughters.Collect(kDaughterQueryInUse, nation) == 0) return;
  // Entry 1 is the receiving capital of the first pair, so its owner is the nation being courted.
  const CNation* other = allianceList.GetAt(1)->OwnerNation();
  const u16 n = other && other->IsPlayer() ? 2 : 8;
  if (RandomRaw() % n != 0) return;
  std::vector<CCity*>& pairs = allianceList.Items();
  marriageList.AddTail(pairs[0]);
  marriageList.AddTail(pairs[1]);
  // The pair is moved, not copied, so the marriage proposal replaces the alliance proposal. Both
  // entries must go together or the later pairs would fall out of step.
  pairs.erase(pairs.begin(), pairs.begin() + 2);
}

void CNationPlan::MarryPrincess() {
  if (!nation->CanMarryOffPrincess() || Random(6) != 0) return;
  CGeneralList generals;
  generals.CollectOfNation(nation, kPersonQueryInUse | kPersonQueryKindGeneral);
  generals.SortByKey(5, true);
  for (CGeneral* person : generals) {
    if (!nation->CanMarryPrincess(person)) continue;
    CDaughterList daughters;
    if (nation->CollectMarriageableDaughters(daughters, person) == 0) continue;
    // One marriage ends the step; a general for whom no daughter was collected is passed over.
    nation->MarryPrincess(person, daughters.GetAt(0));
    return;
  }
}

// ---- help between cities ----

u8 CNationPlan::UrgencyLevel(const CCityPlan& plan) {
  // Lower is more urgent, and the order of the tests sets the rank: a threatened city with fewer
  // than two generals comes before one that is attacking or defending, while an inner one that
  // short ranks 2.
  if (plan.threatState != kThreatInner && plan.generals < 2) return 0;
  if (plan.mode == kPlanModeAttack || plan.mode == kPlanModeDefend) return 1;
  if (plan.generals < 2) return 2;
  if (plan.threatState == kThreatFrontier) return 3;
  if (plan.mode == kPlanModeAlert) return 4;
  return 255;
}

// The rules for the helper read level by level are "the needy is more urgent than the helper".
bool CNationPlan::IsMoreUrgent(const CCityPlan& needy, const CCityPlan& helper) {
  // Equal levels do not help each other: an alert city at 4 helps a frontier city at 3, but two
  // attacking cities at 1 send each other nothing.
  return UrgencyLevel(needy) < UrgencyLevel(helper);
}

namespace {

bool UsesKind(const CCityPlan& plan, u8 kind) { return OrderKindLevel(plan.style, kind, plan.mode) != kLevelUnused; }

int HelpDistance(const CCityPlan& helper, const CCityPlan& needy) {
  return MapDistance(helper.city->Position(), needy.city->Position());
}

// Each needy plan's city goes to the help list of every other plan the test admits.
template <class Test>
void Match(CCityPlanList& needs, const CCityPlanList& plans, CCityList CCityPlan::*helpList, Test helps) {
  // One needy city may land on several help lists, and one helper may collect several cities;
  // nothing here limits the number.
  for (CCityPlan* needy : needs)
    for (CCityPlan* helper : plans)
      if (helper != needy && helps(*helper, *needy)) (helper->*helpList).AddTail(needy->city);
  // Emptied once matched, so the needs are not handed out a second time.
  needs.RemoveAll();
}

}  // namespace

bool CNationPlan::HelpsWithArmies(const CCityPlan& helper, const CCityPlan& needy) {
  return UsesKind(helper, kOrderHelpArmies) && helper.generals > 3 && helper.FoodRating() > 1 &&
         helper.GoldRating() > 1 && helper.StrengthRating() > 1 && HelpDistance(helper, needy) <= kHelpReach &&
         IsMoreUrgent(needy, helper);
}

bool CNationPlan::HelpsWithGoods(const CCityPlan& helper, const CCityPlan& needy) {
  // Goods are refused when both ratings are 1; one better rating is enough, whereas help with
  // armies needs food, gold and strength all above 1.
  return UsesKind(helper, kOrderGoodsTransport) && helper.generals >= 4 &&
         !(helper.FoodRating() == 1 && helper.GoldRating() == 1) && HelpDistance(helper, needy) <= kHelpReach &&
         IsMoreUrgent(needy, helper);
}

bool CNationPlan::HelpsWithGenerals(const CCityPlan& helper, const CCityPlan& needy) {
  return UsesKind(helper, kOrderMoveGenerals) && helper.generals >= 6 && HelpDistance(helper, needy) <= kHelpReach &&
         IsMoreUrgent(needy, helper);
}

void CNationPlan::MatchHelpers() {
  if (nation->CityCount() <= 1) return;
  Match(needArmies, cityPlans, &CCityPlan::armyHelp, HelpsWithArmies);
  Match(needGoods, cityPlans, &CCityPlan::goodsHelp, HelpsWithGoods);
  for (CCityPlan* cityPlan : cityPlans) cityPlan->AddEntrustedTransport();
  Match(needGenerals, cityPlans, &CCityPlan::generalHelp, HelpsWithGenerals);
}

void CNationPlan::DropIdleRoads() {
  const u8 season = g_World.Season();
  // Roads are cleared in seasons 0 and 3 alone, and not for a player's nation, whose unbuilt roads
  // are left to him.
  if (!IsComputerNation() || (season != 0 && season != 3)) return;
  CRoadList roads;
  roads.Collect(kRoadQueryInUse, nation);
  // A road goes when it has neither a built cell nor a worker, so one that is just being started
  // with workers on it survives.
  for (CRoad* road : roads)
    if (road->BuiltCellCount() == 0 && road->WorkerCount(nullptr) == 0) road->Clear();
}
