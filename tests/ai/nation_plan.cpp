// The nation plan: the proposal memory, the target, the diplomatic planners with a seeded
// generator, help between cities, idle roads and the marriage of the king's daughters.
#include <set>

#include "ai/Planner.h"
#include "ai/planner_fixture.h"
#include "world/Queries.h"

namespace {

class NationPlanTest : public PlannerTest {
 protected:
  void SetUp() override {
    PlannerTest::SetUp();
    MakeHome();
  }

};

// ---------------------------------------------------------------- the proposal memory

TEST_F(NationPlanTest, ProposalMemoryRoundTrip) {
  auto plan = NationPlanOf(m_nation, 0);
  // Each action is held toward each nation, in the nation's stance bits, until forgotten.
  for (u8 action = 34; action <= 38; ++action) {
    m_nation->ClearStances();
    for (u32 i = 0; i < kNationCount; ++i) plan->RememberProposal(action, g_World.Nation(i));
    for (u32 i = 0; i < kNationCount; ++i) {
      const CNation* other = g_World.Nation(i);
      EXPECT_EQ(m_nation->Stance(i), action - 33) << int(action) << " " << i;
      const u32 state = RandomState();
      EXPECT_FALSE(plan->WasProposed(action == 38 ? 34 : action + 1, other, 1));  // no draw
      EXPECT_EQ(RandomState(), state);
    }
  }
  // A remembered proposal holds until a draw forgets it; then it stays forgotten.
  CNation* other = g_World.Nation(7);
  plan->RememberProposal(34, other);
  int held = 0;
  while (plan->WasProposed(34, other, 3) && held < 100) ++held;
  EXPECT_LT(held, 100);
  EXPECT_EQ(m_nation->Stance(7), 6);
  const u32 state = RandomState();
  EXPECT_FALSE(plan->WasProposed(34, other, 3));
  EXPECT_EQ(RandomState(), state);
  // n = 1 forgets at once.
  plan->RememberProposal(36, other);
  EXPECT_FALSE(plan->WasProposed(36, other, 1));
  // Only 34..38 are stored; 0 from a relation reset and 6 mean nothing.
  m_nation->ClearStances();
  plan->RememberProposal(39, other);
  plan->RememberProposal(33, other);
  EXPECT_EQ(m_nation->Stance(7), 0);
  for (u8 action = 34; action <= 39; ++action) EXPECT_FALSE(plan->WasProposed(action, other, 1));
  plan->ForgetProposal(other);
  EXPECT_EQ(m_nation->Stance(7), 6);
  for (u8 action = 34; action <= 39; ++action) EXPECT_FALSE(plan->WasProposed(action, other, 1));
}

// ---------------------------------------------------------------- building the plan

TEST_F(NationPlanTest, BuildCountsThePlayersCitiesBeforeTheThresholds) {
  CNation* player = NationWithCapital(5, 1, CMapPoint(80, 80));
  for (u8 i = 2; i <= 4; ++i) MakeCity(i, player, CMapPoint(static_cast<s16>(80 + 4 * i), 90));
  MakePlayer(player);
  CNation* gone = MakeNation(6);  // a player slot whose nation no longer exists counts nothing
  MakePlayer(gone);
  gone->KingIdField() = CNation::kNoKing;
  m_king->PersonalityAssign(0);
  MakeCity(5, m_nation, CMapPoint(30, 30));
  CNationPlan plan;
  EXPECT_EQ(plan.Build(m_nation), 4u);
  ASSERT_EQ(plan.cityPlans.GetCount(), 2);
  // 135 × 200 / 100 in the first year, then × 95 / 100 for 4 player cities.
  EXPECT_EQ(plan.cityPlans.GetAt(0)->threshold, 256u);
  EXPECT_EQ(plan.cityPlans.GetAt(1)->city, g_World.City(5));
  plan.Finish();

  // A player's plan holds only the cities entrusted to the computer.
  player->Cities().GetAt(2)->PolicyAssign(CCity::kPolicyPassiveAttack);
  CNationPlan own;
  own.Build(player);
  ASSERT_EQ(own.cityPlans.GetCount(), 1);
  EXPECT_EQ(own.cityPlans.GetAt(0)->city, player->Cities().GetAt(2));
  EXPECT_EQ(own.cityPlans.GetAt(0)->entrusted, 1u);
  EXPECT_EQ(own.cityPlans.GetAt(0)->style, 2);
  own.Finish();
}

// ---------------------------------------------------------------- the target

TEST_F(NationPlanTest, ChooseTargetAmongTheCitiesTargets) {
  // Two candidates by the cities' choices: x's key 1 × 3000, y's 2 × 3000, z's 0 (no city).
  CNation* x = NationWithCapital(5, 1, CMapPoint(40, 20));
  CNation* y = NationWithCapital(6, 2, CMapPoint(60, 20));
  for (CNation* n : {x, y}) {
    n->Capital()->SoldiersField() = 3000;
    MakeGeneral(static_cast<u16>(g_World.IndexOf(n) + 20), n->Capital());
  }
  m_nation->SetFriendship(x, 1);
  m_nation->SetFriendship(y, 2);
  auto plan = NationPlanOf(m_nation, 0);
  CCityPlan a, b, c;
  a.target = y->Capital();
  b.target = nullptr;
  c.target = x->Capital();
  for (CCityPlan* p : {&a, &b, &c}) plan->cityPlans.AddTail(p);
  plan->ChooseTarget();
  EXPECT_EQ(plan->target, x);
  // A treaty with the first choice turns to the second.
  m_nation->SetTreatyTurns(x, 5);
  plan->target = nullptr;
  plan->ChooseTarget();
  EXPECT_EQ(plan->target, y);
  // ... unless there is a treaty with it too.
  m_nation->SetTreatyTurns(y, 5);
  plan->target = nullptr;
  plan->ChooseTarget();
  EXPECT_EQ(plan->target, x);
  // A target among the candidates stays; with no candidate nothing changes.
  plan->target = y;
  plan->ChooseTarget();
  EXPECT_EQ(plan->target, y);
  a.target = c.target = nullptr;
  plan->target = g_World.Nation(9);
  plan->ChooseTarget();
  EXPECT_EQ(plan->target, g_World.Nation(9));
  plan->cityPlans.RemoveAll();
}

TEST_F(NationPlanTest, APactNationKeepsItsTargetForEverySeed) {
  CNation* target = NationWithCapital(5, 1, CMapPoint(60, 20));
  CNation* partner = NationWithCapital(6, 2, CMapPoint(60, 60));
  partner->FormPact(m_nation);
  m_nation->SetTarget(target);
  ASSERT_NE(m_nation->PactPartner(), CNation::kNoNation);
  for (u32 seed = 0; seed < 200; ++seed) {
    SeedRandom(seed);
    RunPlanner(m_nation);
    ASSERT_EQ(m_nation->Target(), target) << seed;
  }
  // Out of the pact, one turn in six drops the target (no city finds another).
  m_nation->PactPartnerField() = CNation::kNoNation;
  int kept = 0;
  for (u32 seed = 0; seed < 200; ++seed) {
    m_nation->SetTarget(target);
    SeedRandom(seed);
    RunPlanner(m_nation);
    if (m_nation->Target() == target) ++kept;
  }
  EXPECT_GT(kept, 130);
  EXPECT_LT(kept, 200);
}

TEST_F(NationPlanTest, APlayersTargetIsNeverWritten) {
  CNation* target = NationWithCapital(5, 1, CMapPoint(60, 20));
  MakePlayer(m_nation);
  m_city->PolicyAssign(CCity::kPolicyDomestic);
  m_nation->SetTarget(target);
  for (u32 seed = 0; seed < 60; ++seed) {
    SeedRandom(seed);
    RunPlanner(m_nation);
    ASSERT_EQ(m_nation->Target(), target) << seed;
  }
}

// ---------------------------------------------------------------- the diplomatic planners

// The planning nation (own strength 2000 once its budget is out) with a weak target under a
// treaty, a partner of middling strength between them, a strong player close by, an enemy
// whose army attacks the capital, and a young daughter of the king.
class DiplomacyTest : public NationPlanTest {
 protected:
  void SetUp() override {
    NationPlanTest::SetUp();
    m_city->SoldiersField() = 7000;
    m_city->FoodRef() = m_city->GoldField() = 15000;
    MakeGeneral(10, m_city);
    m_target = NationWithCapital(1, 1, CMapPoint(60, 20));
    m_partner = NationWithCapital(2, 2, CMapPoint(40, 40));
    m_partner->Capital()->SoldiersField() = 5000;
    m_player = NationWithCapital(4, 3, CMapPoint(20, 36));
    m_player->Capital()->SoldiersField() = 20000;
    for (u16 i = 11; i <= 14; ++i) MakeGeneral(i, m_player->Capital());
    MakePlayer(m_player);
    m_enemy = NationWithCapital(5, 4, CMapPoint(20, 100));
    m_enemy->Capital()->SoldiersField() = 20000;
    for (u16 i = 15; i <= 19; ++i) MakeGeneral(i, m_enemy->Capital());
    MakeArmy(1, g_World.General(15), 100)->SetOrder(0, kTargetKindCity, 0);
    m_nation->SetTreatyTurns(m_target, 10);

    CWife* queen = g_World.Wife(0);
    queen->HusbandField() = m_king->Index();
    queen->StateAssign(CWife::kStateMarried);
    CDaughter* daughter = g_World.Daughter(0);
    daughter->MotherField() = 0;
    daughter->StateAssign(CDaughter::kStateChild);
  }

  CNation* m_target = nullptr;
  CNation* m_partner = nullptr;
  CNation* m_player = nullptr;
  CNation* m_enemy = nullptr;
};

TEST_F(DiplomacyTest, AtMostOnePairFromEachPlanner) {
  ASSERT_EQ(NationStrength(m_partner, true), 5000u);
  ASSERT_EQ(NationStrength(m_player, false), 17000u);
  std::set<const CCity*> allianceCapitals;
  int threats = 0, gifts = 0, breaks = 0, marriages = 0;
  for (u32 seed = 0; seed < 400; ++seed) {
    m_nation->SetTarget(m_target);
    m_nation->ClearStances();
    SeedRandom(seed);
    CNationPlan plan;
    plan.Build(m_nation);
    plan.RunSteps();
    ASSERT_EQ(plan.OwnStrength(), 2000u);
    EXPECT_LE(plan.threatList.GetCount(), 2) << seed;
    EXPECT_LE(plan.giftList.GetCount(), 2) << seed;
    EXPECT_LE(plan.breakList.GetCount(), 2) << seed;
    EXPECT_LE(plan.marriageList.GetCount(), 2) << seed;
    EXPECT_EQ(plan.jointWarList.GetCount(), 0) << seed;
    EXPECT_LE(plan.allianceList.GetCount() + plan.marriageList.GetCount(), 4) << seed;
    // Pairs: the sending city, then the other nation's capital.
    for (const CCityList* list : {&plan.threatList, &plan.giftList, &plan.breakList, &plan.allianceList})
      for (int i = 0; i < list->GetCount(); i += 2) EXPECT_EQ(list->GetAt(i), m_city);
    if (plan.threatList.GetCount()) {
      EXPECT_EQ(plan.threatList.GetAt(1), m_target->Capital());
    }
    if (plan.giftList.GetCount()) {
      EXPECT_EQ(plan.giftList.GetAt(1), m_player->Capital());
    }
    if (plan.breakList.GetCount()) {
      EXPECT_EQ(plan.breakList.GetAt(1), m_target->Capital());
    }
    for (int i = 1; i < plan.allianceList.GetCount(); i += 2) allianceCapitals.insert(plan.allianceList.GetAt(i));
    threats += plan.threatList.GetCount() / 2;
    gifts += plan.giftList.GetCount() / 2;
    breaks += plan.breakList.GetCount() / 2;
    marriages += plan.marriageList.GetCount() / 2;
    plan.Finish();
  }
  // Every planner proposes on some seeds: the alliance to the partner, peace to the enemy.
  EXPECT_GT(threats, 0);
  EXPECT_GT(gifts, 0);
  EXPECT_GT(breaks, 0);
  EXPECT_GT(marriages, 0);
  EXPECT_EQ(allianceCapitals, (std::set<const CCity*>{m_partner->Capital(), m_enemy->Capital()}));
}

TEST_F(DiplomacyTest, APartnerUnderTreatyIsAskedToAJointWar) {
  m_nation->SetTreatyTurns(m_partner, 7);
  int jointWars = 0;
  for (u32 seed = 0; seed < 200; ++seed) {
    m_nation->SetTarget(m_target);
    SeedRandom(seed);
    CNationPlan plan;
    plan.Build(m_nation);
    plan.RunSteps();
    EXPECT_LE(plan.jointWarList.GetCount(), 2);
    if (plan.jointWarList.GetCount()) {
      EXPECT_EQ(plan.jointWarList.GetAt(1), m_partner->Capital());
    }
    for (int i = 1; i < plan.allianceList.GetCount(); i += 2) EXPECT_NE(plan.allianceList.GetAt(i), m_partner->Capital());
    jointWars += plan.jointWarList.GetCount() / 2;
    plan.Finish();
  }
  EXPECT_GT(jointWars, 0);
  EXPECT_EQ(m_nation->Stance(g_World.IndexOf(m_partner)), 0);  // a joint war is not remembered
}

TEST_F(DiplomacyTest, ARememberedAllianceIsHeldBack) {
  // Turns with the memory cleared each time against turns that keep it: a remembered
  // proposal is made again only once a draw in four has forgotten it.
  auto asked = [this](bool forgetEachTurn) {
    int n = 0;
    m_nation->ClearStances();
    for (u32 seed = 0; seed < 400; ++seed) {
      if (forgetEachTurn) m_nation->ClearStances();
      m_nation->SetTarget(m_target);
      SeedRandom(seed);
      CNationPlan plan;
      plan.Build(m_nation);
      for (CCityPlan* cityPlan : plan.cityPlans) cityPlan->Assess();
      plan.PlanAlliance();
      if (plan.allianceList.GetCount()) {
        EXPECT_EQ(m_nation->Stance(g_World.IndexOf(m_partner)), 1);
        ++n;
      }
      plan.Finish();
    }
    return n;
  };
  const int fresh = asked(true);
  const int held = asked(false);
  EXPECT_GT(fresh, 20);
  EXPECT_GT(held, 0);
  EXPECT_LT(held * 2, fresh);
}

TEST_F(DiplomacyTest, NoPeaceWithoutOwnStrength) {
  m_city->SoldiersField() = 0;
  for (u32 seed = 0; seed < 100; ++seed) {
    SeedRandom(seed);
    CNationPlan plan;
    plan.Build(m_nation);
    plan.RunSteps();
    ASSERT_EQ(plan.OwnStrength(), 0u);
    for (int i = 1; i < plan.allianceList.GetCount(); i += 2) EXPECT_NE(plan.allianceList.GetAt(i), m_enemy->Capital());
    plan.Finish();
  }
}

// ---------------------------------------------------------------- help between cities

class HelpersTest : public NationPlanTest {
 protected:
  // A helper in city 0 that can help in every way, a needy plan in city 1 at the point.
  void Make(const CMapPoint& needyAt) {
    MakeCity(1, m_nation, needyAt);
    m_plan = NationPlanOf(m_nation, 0);
    m_helper = CityPlanOf(m_city, m_plan.get());
    m_helper->mode = kPlanModeDevelop;
    m_helper->threatState = kThreatInner;
    m_helper->generals = 6;
    m_helper->strength = m_helper->foodWealth = m_helper->goldWealth = 30000;
    m_needy = CityPlanOf(g_World.City(1), m_plan.get());
    m_needy->mode = kPlanModeAttack;
    m_needy->threatState = kThreatNone;
    m_needy->generals = 1;
    for (CCityPlan* p : {m_helper.get(), m_needy.get()}) m_plan->cityPlans.AddTail(p);
    for (CCityPlanList* needs : {&m_plan->needArmies, &m_plan->needGoods, &m_plan->needGenerals})
      needs->AddTail(m_needy.get());
  }
  void TearDown() override {
    if (m_plan) m_plan->cityPlans.RemoveAll();
    NationPlanTest::TearDown();
  }

  std::unique_ptr<CNationPlan> m_plan;
  std::unique_ptr<CCityPlan> m_helper;
  std::unique_ptr<CCityPlan> m_needy;
};

TEST_F(HelpersTest, AtDistance100) {
  Make(CMapPoint(70, 20));
  ASSERT_EQ(MapDistance(m_city->Position(), CMapPoint(70, 20)), 100);
  m_plan->needArmies.AddTail(m_needy.get());  // entered twice
  m_plan->MatchHelpers();
  ASSERT_EQ(m_helper->armyHelp.GetCount(), 2);
  EXPECT_EQ(m_helper->armyHelp.GetAt(0), g_World.City(1));
  EXPECT_EQ(m_helper->goodsHelp.GetCount(), 1);
  EXPECT_EQ(m_helper->generalHelp.GetCount(), 1);
  // A plan never helps itself, and the need lists are emptied.
  EXPECT_TRUE(m_needy->armyHelp.IsEmpty());
  EXPECT_TRUE(m_plan->needArmies.IsEmpty());
  EXPECT_TRUE(m_plan->needGoods.IsEmpty());
  EXPECT_TRUE(m_plan->needGenerals.IsEmpty());
}

TEST_F(HelpersTest, NotAtDistance101) {
  Make(CMapPoint(70, 21));
  ASSERT_EQ(MapDistance(m_city->Position(), CMapPoint(70, 21)), 101);
  m_plan->MatchHelpers();
  EXPECT_TRUE(m_helper->armyHelp.IsEmpty());
  EXPECT_TRUE(m_helper->goodsHelp.IsEmpty());
  EXPECT_TRUE(m_helper->generalHelp.IsEmpty());
}

TEST_F(HelpersTest, WhoHelpsWithWhat) {
  Make(CMapPoint(30, 20));
  const CCityPlan& h = *m_helper;
  const CCityPlan& n = *m_needy;
  EXPECT_TRUE(CNationPlan::HelpsWithArmies(h, n));
  m_helper->generals = 3;  // armies need more than 3, goods 4, generals 6
  EXPECT_FALSE(CNationPlan::HelpsWithArmies(h, n));
  m_helper->generals = 4;
  EXPECT_TRUE(CNationPlan::HelpsWithArmies(h, n));
  EXPECT_TRUE(CNationPlan::HelpsWithGoods(h, n));
  EXPECT_FALSE(CNationPlan::HelpsWithGenerals(h, n));
  m_helper->generals = 6;
  m_helper->foodWealth = 0;  // armies need every rating above 1, goods food or gold
  EXPECT_FALSE(CNationPlan::HelpsWithArmies(h, n));
  EXPECT_TRUE(CNationPlan::HelpsWithGoods(h, n));
  m_helper->goldWealth = 0;
  EXPECT_FALSE(CNationPlan::HelpsWithGoods(h, n));
  EXPECT_TRUE(CNationPlan::HelpsWithGenerals(h, n));
  // Every style uses the three kinds in every mode; a plan without a mode uses none.
  m_helper->foodWealth = m_helper->goldWealth = 30000;
  m_helper->mode = kPlanModeUndecided;
  EXPECT_FALSE(CNationPlan::HelpsWithArmies(h, n));
  EXPECT_FALSE(CNationPlan::HelpsWithGoods(h, n));
  EXPECT_FALSE(CNationPlan::HelpsWithGenerals(h, n));
}

TEST(UrgencyLevels, ByThreatGeneralsAndMode) {
  struct Case {
    u8 threat, generals, mode, level;
  };
  const Case cases[] = {{255, 1, 3, 0}, {4, 1, 3, 2}, {4, 1, 0, 1}, {255, 2, 0, 1}, {255, 2, 1, 1},
                        {3, 2, 3, 3},   {3, 2, 2, 3}, {255, 2, 2, 4}, {4, 5, 4, 255}, {4, 5, 3, 255}};
  for (const Case& c : cases) {
    CCityPlan plan;
    plan.threatState = c.threat;
    plan.generals = c.generals;
    plan.mode = c.mode;
    EXPECT_EQ(CNationPlan::UrgencyLevel(plan), c.level) << int(c.threat) << " " << int(c.generals) << " " << int(c.mode);
  }
  // A helper in mode 0 or 1 helps only the most urgent; one short of generals nobody.
  CCityPlan needy, helper;
  needy.threatState = 255;
  needy.generals = 1;
  helper.threatState = 4;
  helper.generals = 5;
  helper.mode = 0;
  EXPECT_TRUE(CNationPlan::IsMoreUrgent(needy, helper));
  needy.generals = 2;
  needy.mode = 0;
  EXPECT_FALSE(CNationPlan::IsMoreUrgent(needy, helper));
  helper.threatState = 255;
  helper.generals = 1;
  needy.generals = 1;
  EXPECT_FALSE(CNationPlan::IsMoreUrgent(needy, helper));
}

TEST_F(HelpersTest, NothingForAOneCityNation) {
  Make(CMapPoint(30, 20));
  m_nation->RemoveCity(g_World.City(1));
  ASSERT_EQ(m_nation->CityCount(), 1);
  m_plan->MatchHelpers();
  EXPECT_TRUE(m_helper->armyHelp.IsEmpty());
  EXPECT_TRUE(m_helper->goodsHelp.IsEmpty());
  EXPECT_TRUE(m_helper->generalHelp.IsEmpty());
}

// ---------------------------------------------------------------- roads

class IdleRoadsTest : public NationPlanTest {
 protected:
  // Road i of the nation from the point two cells east.
  static CRoad* MakeRoad(u8 i, const CNation* owner, const CMapPoint& from) {
    CRoad* road = g_World.Road(i);
    road->SetOwner(g_World.IndexOf(owner));
    road->AllocateCells(2);
    road->Cell(0)->position = from;
    road->Cell(1)->position = CMapPoint(static_cast<s16>(from.x + 1), from.y);
    road->Cell(0)->directions = 0x2;
    road->Cell(1)->directions = 0x8;
    return road;
  }
};

TEST_F(IdleRoadsTest, RoadsWithNothingBuiltAndNobodyWorking) {
  CNation* other = NationWithCapital(5, 1, CMapPoint(80, 80));
  CRoad* idle = MakeRoad(0, m_nation, CMapPoint(30, 30));
  CRoad* built = MakeRoad(1, m_nation, CMapPoint(30, 34));
  g_World.Map().AddRoadDirections(built->Cell(1)->position, 0xF);
  CRoad* worked = MakeRoad(2, m_nation, CMapPoint(30, 38));
  CWorkUnit* worker = g_World.WorkUnit(3);
  worker->CultureField().Assign(0);
  CGeneral* leader = MakeGeneral(10, m_city);
  worker->GeneralField() = leader->Index();
  u16 id = 0;
  leader->SetUnit(worker->GlobalId(id));
  worker->SetOrder(18, kTargetKindRoad, 2);
  CRoad* foreign = MakeRoad(3, other, CMapPoint(30, 42));

  EXPECT_EQ(idle->BuiltCellCount(), 0);
  EXPECT_EQ(built->BuiltCellCount(), 1);
  EXPECT_EQ(worked->WorkerCount(nullptr), 1);
  EXPECT_EQ(worked->WorkerCount(leader), 0);
  EXPECT_EQ(idle->WorkerCount(nullptr), 0);

  auto plan = NationPlanOf(m_nation, 0);
  for (u8 season : {1, 2, 4, 5}) {
    g_World.SeasonField() = season;
    plan->DropIdleRoads();
    EXPECT_TRUE(idle->InUse()) << int(season);
  }
  g_World.SeasonField() = 3;
  plan->DropIdleRoads();
  EXPECT_FALSE(idle->InUse());
  EXPECT_EQ(idle->CellCount(), 0);
  EXPECT_TRUE(built->InUse());
  EXPECT_TRUE(worked->InUse());
  EXPECT_TRUE(foreign->InUse());

  // A player's roads stay.
  idle = MakeRoad(0, m_nation, CMapPoint(30, 30));
  MakePlayer(m_nation);
  g_World.SeasonField() = 0;
  plan->DropIdleRoads();
  EXPECT_TRUE(idle->InUse());

  // Clearing a road takes its workers' orders away.
  worked->Clear();
  EXPECT_FALSE(worked->InUse());
  EXPECT_FALSE(worker->HasStandingOrder());
  EXPECT_EQ(worker->TargetKind(), kTargetKindNone);
}

// ---------------------------------------------------------------- the king's daughters

class PrincessTest : public NationPlanTest {
 protected:
  void SetUp() override {
    NationPlanTest::SetUp();
    CWife* queen = g_World.Wife(0);
    queen->HusbandField() = m_king->Index();
    queen->StateAssign(CWife::kStateMarried);
    queen->SetOriginArea(0);
    m_daughter = g_World.Daughter(0);
    m_daughter->SetName("Princess");
    m_daughter->MotherField() = 0;
    m_daughter->StateAssign(CDaughter::kStateGrown);
    g_World.Area(1)->CultureZoneField() = 4;
    m_plain = MakeGeneral(10, m_city, 50, 50, 50);
    m_best = MakeGeneral(11, m_city, 80, 80, 80);
    m_best->SetOriginArea(1);
    m_best->LoyaltyField().Assign(10);
    m_best->SetIncited(true);
    m_son = MakeGeneral(12, m_city, 100, 100, 100);
    m_son->FatherField() = m_king->Index();
  }

  // Seeds the generator so that the next Random(6) is 0.
  static void SeedForSix() {
    for (u32 seed = 1;; ++seed) {
      SeedRandom(seed);
      if (Random(6) == 0) {
        SeedRandom(seed);
        return;
      }
    }
  }

  CDaughter* m_daughter = nullptr;
  CGeneral* m_plain = nullptr;
  CGeneral* m_best = nullptr;
  CGeneral* m_son = nullptr;
};

TEST_F(PrincessTest, TheAblestEligibleGeneralMarries) {
  ASSERT_TRUE(m_nation->CanMarryOffPrincess());
  EXPECT_FALSE(m_nation->CanMarryPrincess(m_son));
  EXPECT_FALSE(m_nation->CanMarryPrincess(m_king));
  EXPECT_TRUE(m_nation->CanMarryPrincess(m_best));
  auto plan = NationPlanOf(m_nation, 0);
  SeedForSix();
  plan->MarryPrincess();
  EXPECT_TRUE(m_best->IsSonInLaw());
  EXPECT_EQ(m_best->Loyalty(), 10 + 30 + 7 * 4);
  EXPECT_FALSE(m_best->IsIncited());
  EXPECT_FALSE(m_daughter->IsInUse());
  CWife* consort = g_World.Wife(1);
  EXPECT_TRUE(consort->IsMarried());
  EXPECT_EQ(consort->Husband(), m_best);
  EXPECT_EQ(consort->FatherIndex(), m_king->Index());
  EXPECT_STREQ(consort->Name(), "Princess");
  EXPECT_FALSE(m_plain->IsSonInLaw());
  // No grown daughter is left.
  EXPECT_FALSE(m_nation->CanMarryOffPrincess());
}

TEST_F(PrincessTest, WhenNoMarriageHappens) {
  auto plan = NationPlanOf(m_nation, 0);
  // Five draws in six marry nobody.
  for (u32 seed = 1; seed < 40; ++seed) {
    SeedRandom(seed);
    if (Random(6) == 0) continue;
    SeedRandom(seed);
    plan->MarryPrincess();
    ASSERT_TRUE(m_daughter->IsInUse());
  }
  // A general whose own daughter is the king's consort may not marry the king's daughter,
  // and the daughter may not marry her mother's father.
  g_World.Wife(0)->FatherField() = m_best->Index();
  EXPECT_FALSE(m_nation->CanMarryPrincess(m_best));
  EXPECT_FALSE(m_daughter->MayMarry(m_best));
  EXPECT_TRUE(m_daughter->MayMarry(m_plain));
  EXPECT_FALSE(m_daughter->MayMarry(m_son));  // her father's son
  CDaughterList list;
  EXPECT_EQ(m_nation->CollectMarriageableDaughters(list, m_plain), 1);
  EXPECT_EQ(m_nation->CollectMarriageableDaughters(list, m_son), 0);
  // With every consort record in use nobody marries.
  for (u32 i = 1; i < kWifeCount; ++i) g_World.Wife(i)->StateAssign(CWife::kStateMarried);
  EXPECT_FALSE(m_nation->CanMarryOffPrincess());
  EXPECT_EQ(m_daughter->MarryTo(m_plain), nullptr);
  EXPECT_TRUE(m_daughter->IsInUse());
}

TEST_F(PrincessTest, LoyaltyRisesToAtMost100) {
  m_plain->LoyaltyField().Assign(80);
  m_nation->MarryPrincess(m_plain, m_daughter);
  EXPECT_EQ(m_plain->Loyalty(), 100);
  EXPECT_TRUE(m_plain->IsSonInLaw());
}

}  // namespace
