// A city plan's mode, its attack mode, its needs, the loyalty check and the entrusted
// transport.
#include "ai/OrderKinds.h"
#include "ai/planner_fixture.h"

namespace {

// Drives a city plan directly: a test writes the plan's ratings and state by hand, runs a decision
// method and reads back the fields or lists it changed. Plan builds a fresh city plan at each
// call, but they all hang on the one nation plan made in SetUp, so a need registered by one city
// plan stays in the nation's lists until it is removed. The nation plan comes after MakeHome
// because it is built from the home nation.
class CityModeTest : public PlannerTest {
 protected:
  void SetUp() override {
    PlannerTest::SetUp();
    MakeHome();
    m_plan = NationPlanOf(m_nation, 0);
    // A weak foreign city that any plan with middling ratings may attack.
    m_enemy = NationWithCapital(4, 1, CMapPoint(40, 20));
  }

  std::unique_ptr<CCityPlan> Plan(bool entrusted = false) { return CityPlanOf(m_city, m_plan.get(), entrusted); }

  CNation* m_enemy = nullptr;
  std::unique_ptr<CNationPlan> m_plan;
};

TEST_F(CityModeTest, ComputerModes) {
  struct Case {
    const char* what;
    u8 mode, threat;
    bool canAttack;
    u16 defence;
    u8 idle;
    u8 mode2, threat2;
  };
  // Rows seven to nine share mode 5 and threat 4 and differ in one value each: defence 600 with
  // two idle generals gives mode 4, while one idle general or defence 500 falls back to mode 3. An
  // attack that goes ahead also rewrites the threat, 1 to 0 and 2 to 3; in the other rows the
  // threat stays as it was.
  const Case cases[] = {
      {"attack fails: alert", 0, 255, false, 600, 2, 2, 255},
      {"attacks while attacked", 0, 1, true, 600, 2, 0, 0},
      {"attacks with armies near", 0, 2, true, 600, 2, 0, 3},
      {"failed attack, attacked", 0, 1, false, 600, 2, 1, 1},
      {"attacked", 5, 1, false, 600, 2, 1, 1},
      {"armies near", 5, 2, false, 600, 2, 3, 2},
      {"inner and thriving", 5, 4, false, 600, 2, 4, 4},
      {"inner, one idle general", 5, 4, false, 600, 1, 3, 4},
      {"inner, weak walls", 5, 4, false, 500, 2, 3, 4},
      {"frontier", 5, 3, false, 700, 5, 3, 3},
      {"no threat", 5, 255, false, 700, 5, 3, 255},
  };
  for (const Case& c : cases) {
    auto plan = Plan();
    plan->strength = plan->foodWealth = plan->goldWealth = 15000;
    plan->defence = c.defence;
    plan->idleGenerals = c.idle;
    plan->mode = c.mode;
    plan->threatState = c.threat;
    // The target decides whether the attack is possible: the weak enemy's capital can be attacked
    // with the ratings set above, a null target cannot.
    plan->target = c.canAttack ? g_World.City(1) : nullptr;
    // Checks the premise of the row before ChooseMode runs, since a wrong answer here would make
    // the expected mode meaningless.
    ASSERT_EQ(plan->CanAttack(plan->target, plan->threshold), c.canAttack) << c.what;
    plan->ChooseMode();
    EXPECT_EQ(plan->mode, c.mode2) << c.what;
    EXPECT_EQ(plan->threatState, c.threat2) << c.what;
  }
}

TEST_F(CityModeTest, EntrustedModesFollowThePolicy) {
  struct Case {
    u8 policy, threat, mode;
  };
  // Threats 1 and 2 override the policy, and the mode then equals the threat. With the other
  // threats the policy decides: 1 and 2 give mode 0, 3 gives mode 4 and 4 gives mode 3.
  const Case cases[] = {{1, 255, 0}, {1, 1, 1}, {2, 2, 2}, {2, 4, 0}, {3, 3, 4},
                        {3, 1, 1}, {3, 2, 2}, {4, 4, 3}, {4, 1, 1}, {4, 2, 2}};
  for (const Case& c : cases) {
    m_city->PolicyAssign(c.policy);
    auto plan = Plan(true);
    plan->threatState = c.threat;
    plan->ChooseMode();
    EXPECT_EQ(plan->mode, c.mode) << int(c.policy) << " " << int(c.threat);
  }
}

TEST_F(CityModeTest, TakeAttackModeAimsAtTheNationsTarget) {
  CNation* other = NationWithCapital(5, 2, CMapPoint(30, 30));
  auto plan = Plan();
  // The nation's target stands second in the list and the plan already aims at the first entry, so
  // neither the list order nor the old target can produce the expected result.
  plan->foreignNear[plan->foreignNearCount++] = other->Capital();
  plan->foreignNear[plan->foreignNearCount++] = g_World.City(1);
  plan->target = other->Capital();
  // The nation plan's target is a nation, the city plan's a city. It is set after the city plan
  // was built, so TakeAttackMode has to read it at the time of the call.
  m_plan->target = m_enemy;
  plan->TakeAttackMode();
  EXPECT_EQ(plan->target, g_World.City(1));
  EXPECT_EQ(plan->mode, kPlanModeAttack);

  // A treaty with the target nation, or no target at all, leaves the city without one.
  m_nation->SetTreatyTurns(m_enemy, 3);
  plan = Plan();
  plan->foreignNear[plan->foreignNearCount++] = g_World.City(1);
  // Set beforehand so that the null expected below proves the old target was cleared and not
  // merely left unset.
  plan->target = g_World.City(1);
  plan->TakeAttackMode();
  EXPECT_EQ(plan->target, nullptr);
  EXPECT_EQ(plan->mode, kPlanModeUndecided);
  m_plan->target = nullptr;
  plan->target = other->Capital();
  plan->TakeAttackMode();
  EXPECT_EQ(plan->target, nullptr);
}

TEST_F(CityModeTest, RegisterNeedsMayEnterAPlanTwice) {
  auto plan = Plan();
  plan->mode = kPlanModeAttack;
  plan->threatState = kThreatFrontier;
  plan->generals = 5;
  plan->strength = 15000;  // food and gold poor
  plan->RegisterNeeds();
  // Only one city plan has registered, so a count of two means the same plan stands in the list
  // twice. Code that walks this list must cope with duplicates.
  EXPECT_EQ(m_plan->needArmies.GetCount(), 2);
  EXPECT_EQ(m_plan->needGoods.GetCount(), 1);
  EXPECT_EQ(m_plan->needGenerals.GetCount(), 1);

  struct Case {
    u8 mode, threat, generals;
    u32 strength, threatSoldiers;
    int armies, goods, generalsNeeded;
  };
  // Neighbouring rows sit on either side of a limit. In mode 0 an army is wanted with 19 generals
  // but not with 20. In mode 1, with 7 generals and 500 threatening soldiers, strength 5499 asks
  // for an army and 5500 does not, while 8 generals ask for none even at strength 0. A general is
  // wanted there with 5 but not with 6.
  const Case cases[] = {
      {0, 255, 19, 30000, 0, 1, 1, 0},  {0, 255, 20, 30000, 0, 0, 1, 0},
      {1, 1, 7, 5499, 500, 1, 1, 0},    {1, 1, 7, 5500, 500, 0, 1, 0},
      {1, 1, 8, 0, 500, 0, 1, 0},       {2, 255, 7, 30000, 0, 1, 1, 0},
      {3, 3, 7, 30000, 0, 1, 0, 0},     {3, 3, 8, 30000, 0, 0, 0, 0},
      {4, 4, 3, 30000, 0, 0, 0, 1},     {1, 255, 5, 30000, 0, 0, 1, 1},
      {1, 255, 6, 30000, 0, 0, 1, 0},
  };
  CGeneral* enemyGeneral = MakeGeneral(40, g_World.City(1));
  for (const Case& c : cases) {
    // RegisterNeeds only adds to the shared nation plan, so without this the counts of earlier
    // cases, and of the block above, would add up.
    m_plan->needArmies.RemoveAll();
    m_plan->needGoods.RemoveAll();
    m_plan->needGenerals.RemoveAll();
    // Army slot 1 is used again by each case with threatening soldiers, so the table is reset
    // first.
    g_World.ResetArmyUnits(0);
    auto needy = Plan();
    needy->mode = c.mode;
    needy->threatState = c.threat;
    needy->generals = c.generals;
    needy->strength = c.strength;
    if (c.threatSoldiers) {
      CArmyUnit* army = MakeArmy(1, enemyGeneral, static_cast<u16>(c.threatSoldiers));
      needy->threats.AddTail(army);
    }
    needy->RegisterNeeds();
    EXPECT_EQ(m_plan->needArmies.GetCount(), c.armies) << int(c.mode) << " " << int(c.generals);
    EXPECT_EQ(m_plan->needGoods.GetCount(), c.goods) << int(c.mode);
    EXPECT_EQ(m_plan->needGenerals.GetCount(), c.generalsNeeded) << int(c.mode) << " " << int(c.generals);
  }
}

TEST_F(CityModeTest, LoyaltyCheck) {
  CGeneral* king = m_nation->King();
  king->LoyaltyField().Assign(0);  // the king never counts
  // One plan serves the whole test although the generals are made later, so CheckLoyalty has to
  // look at the city's persons and their loyalty anew at each call.
  auto plan = Plan();
  // Nobody but the king: the check fails.
  EXPECT_FALSE(plan->CheckLoyalty());
  // One or two persons always pass (a third of them is none).
  CGeneral* a = MakeGeneral(10, m_city);
  a->LoyaltyField().Assign(10);
  EXPECT_TRUE(plan->CheckLoyalty());
  CGeneral* b = MakeGeneral(11, m_city);
  b->LoyaltyField().Assign(10);
  CGeneral* c = MakeGeneral(12, m_city);
  c->LoyaltyField().Assign(90);
  EXPECT_TRUE(plan->CheckLoyalty());  // one of three at 90
  // A third of three is one person, and 89 misses the 90 that person needs. The average does not
  // help either: 10 + 10 + 89 = 109, a third of which is 36.
  c->LoyaltyField().Assign(89);
  EXPECT_FALSE(plan->CheckLoyalty());
  // An average above 80 passes; an army leader counts one and a half times.
  a->LoyaltyField().Assign(80);
  b->LoyaltyField().Assign(80);
  c->LoyaltyField().Assign(82);  // 242 / 3 = 80
  EXPECT_FALSE(plan->CheckLoyalty());
  MakeArmy(1, c, 100);  // 80 + 80 + 123 = 283 / 3 = 94
  EXPECT_TRUE(plan->CheckLoyalty());
}

TEST_F(CityModeTest, EntrustedTransportToThePolicyTarget) {
  MakePlayer(m_nation);
  CCity* own = MakeCity(5, m_nation, CMapPoint(30, 20));
  m_city->PolicyAssign(CCity::kPolicyTransport);
  m_city->SetDelegationTarget(own);
  auto plan = Plan(true);
  plan->mode = kPlanModeDevelop;
  // The gold rating is left as built: one middling rating is enough, and 8000 is the lowest that
  // counts, as 7999 below shows.
  plan->foodWealth = 8000;  // middling
  plan->AddEntrustedTransport();
  ASSERT_EQ(plan->goodsHelp.GetCount(), 1);
  EXPECT_EQ(plan->goodsHelp.GetAt(0), own);

  // Poor in both, or already sending a transport there, or another policy: nothing.
  plan->goodsHelp.RemoveAll();
  plan->foodWealth = 7999;
  plan->AddEntrustedTransport();
  EXPECT_TRUE(plan->goodsHelp.IsEmpty());
  plan->foodWealth = 8000;
  CTransportUnit* transport = MakeTransport(1, MakeGeneral(10, m_city), 1000, 1000);
  transport->SetOrder(2, kTargetKindCity, g_World.IndexOf(own));
  SendOut(transport, CMapPoint(22, 20));
  plan->AddEntrustedTransport();
  EXPECT_TRUE(plan->goodsHelp.IsEmpty());
  // Sent to another city, the transport no longer stands in the way, so the policy alone must
  // explain the empty list that follows.
  transport->SetOrder(2, kTargetKindCity, 7);
  m_city->PolicyAssign(CCity::kPolicyDomestic);
  plan->AddEntrustedTransport();
  EXPECT_TRUE(plan->goodsHelp.IsEmpty());
  m_city->PolicyAssign(CCity::kPolicyTransport);
  plan->AddEntrustedTransport();
  EXPECT_EQ(plan->goodsHelp.GetCount(), 1);
  // Asks that the order table has a level for goods transport in this style and mode, the one the
  // plan above was given.
  ASSERT_NE(OrderKindLevel(kPlanStyleEntrusted, kOrderGoodsTransport, kPlanModeDevelop), kLevelUnused);
}

}  // namespace
