// A city plan's dealing: the quotas by mode and general count, the kinds on their levels, the
// rating adjustments, the quotas moved past empty levels, and the kinds run with what the
// earlier ones leave over.
#include <algorithm>
#include <string>
#include <vector>

#include "ai/OrderKinds.h"
#include "ai/OrderTable.h"
#include "ai/planner_fixture.h"

namespace {

struct CCall {
  u8 kind;
  u8 count;  // the count the routine was given
  bool operator==(const CCall&) const = default;
};

// The routines record what they are given and take what the test says.
std::vector<CCall> g_calls;
u8 g_take[kOrderKindCount];
bool g_succeed = true;

void Record(u8 kind, u8& count) {
  g_calls.push_back({kind, count});
  const u8 take = g_take[kind] < count ? g_take[kind] : count;
  count = static_cast<u8>(count - take);
}

class OrderDealingTest : public PlannerTest {
 protected:
  void SetUp() override {
    PlannerTest::SetUp();
    MakeHome();
    m_nationPlan = NationPlanOf(m_nation, 0);
    g_calls.clear();
    for (u8& t : g_take) t = 0;
    g_succeed = true;
    COrderRoutines& r = g_OrderRoutines;
    r.m_orderArmies = [](CCityPlan&, u8& count, u8 purpose) { Record(purpose == kArmiesHelpOthers ? 12 : 0, count); };
    r.m_orderWorks = [](CCityPlan&, u8& n, u8 group) { Record(static_cast<u8>(group == 2 ? 1 : group == 1 ? 2 : 3), n); };
    r.m_orderPortWorks = [](CCityPlan&, u8& count) { Record(4, count); };
    r.m_orderTechWorks = [](CCityPlan&, u8& count) { Record(5, count); };
    r.m_orderGoodsTransport = [](CCityPlan&, u8& count) { Record(10, count); };
    r.m_moveGenerals = [](CCityPlan&, u8& count) { Record(11, count); };
    r.m_orderSpies = [](CCityPlan&, u8& count) { Record(14, count); };
    r.m_recruitFreePerson = [](CCityPlan&) { return Once(6); };
    r.m_orderSettlers = [](CCityPlan&) { return Once(7); };
    r.m_orderRoads = [](CCityPlan&) { return Once(81); };
    r.m_orderCaravans = [](CCityPlan&) { return Once(82); };
    r.m_sendEnvoy = [](CCityPlan&) { return Once(9); };
    r.m_arrangeConsorts = [](CCityPlan&) { Once(13); };
  }
  static bool Once(u8 kind) {
    g_calls.push_back({kind, 1});
    return g_succeed;
  }

  // A plan of the home city with middling ratings.
  std::unique_ptr<CCityPlan> Plan(u8 style, u8 mode, u8 generals, bool entrusted = false) {
    auto plan = CityPlanOf(m_city, m_nationPlan.get(), entrusted);
    plan->style = style;
    plan->mode = mode;
    plan->generals = generals;
    plan->strength = plan->foodWealth = plan->goldWealth = 15000;
    plan->defence = 600;
    return plan;
  }

  // The kinds of a level in slot order.
  static std::vector<u8> Row(const CCityPlan& plan, int level) {
    return std::vector<u8>(plan.slotKind[level], plan.slotKind[level] + plan.slotCount[level]);
  }
  static int LevelOf(const CCityPlan& plan, u8 kind) {
    for (int l = 0; l < kPlanLevelCount; ++l)
      for (int j = 0; j < plan.slotCount[l]; ++j)
        if (plan.slotKind[l][j] == kind) return l;
    return -1;
  }
  static int Dealt(const CCityPlan& plan, int level) {
    int n = 0;
    for (int j = 0; j < plan.slotCount[level]; ++j) n += plan.slotGenerals[level][j];
    return n;
  }
  static void SetRow(CCityPlan& plan, int level, std::vector<std::pair<u8, u8>> kinds) {
    plan.slotCount[level] = static_cast<u8>(kinds.size());
    for (std::size_t j = 0; j < kinds.size(); ++j) {
      plan.slotKind[level][j] = kinds[j].first;
      plan.slotGenerals[level][j] = kinds[j].second;
    }
  }

  std::unique_ptr<CNationPlan> m_nationPlan;
};

TEST_F(OrderDealingTest, QuotasByModeAndGeneralCount) {
  struct Case {
    u8 mode, generals, q0, q1, q2;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0},    {0, 1, 1, 0, 0},    {0, 7, 6, 1, 0},     {0, 12, 11, 1, 0},  {0, 19, 17, 2, 0},
      {0, 255, 230, 25, 0},                                                               // 25 tens and 5
      {1, 3, 2, 1, 0},    {1, 9, 6, 3, 0},    {1, 13, 8, 5, 0},    {1, 40, 24, 16, 0},
      {2, 7, 4, 2, 1},    {3, 9, 4, 3, 2},    {4, 29, 14, 9, 6},   {3, 100, 50, 30, 20},
      {4, 255, 128, 77, 50},
  };
  for (const Case& c : cases) {
    auto plan = Plan(0, c.mode, c.generals);
    plan->SetQuotas();
    EXPECT_EQ(plan->quota[0], c.q0) << int(c.mode) << " " << int(c.generals);
    EXPECT_EQ(plan->quota[1], c.q1) << int(c.mode) << " " << int(c.generals);
    EXPECT_EQ(plan->quota[2], c.q2) << int(c.mode) << " " << int(c.generals);
    EXPECT_EQ(plan->quota[3], 0);
    EXPECT_EQ(plan->quota[4], 0);
  }
}

TEST_F(OrderDealingTest, TwelveGeneralsOfAnAttackingStyle1City) {
  auto plan = Plan(1, kPlanModeAttack, 12);
  plan->SetQuotas();
  plan->DealKinds();
  EXPECT_EQ(Row(*plan, 0), std::vector<u8>{0});
  EXPECT_EQ(plan->slotGenerals[0][0], 11);
  std::vector<u8> row1 = Row(*plan, 1);
  std::sort(row1.begin(), row1.end());
  EXPECT_EQ(row1, (std::vector<u8>{1, 2, 9}));
  EXPECT_EQ(Dealt(*plan, 1), 1);
  EXPECT_EQ(plan->slotGenerals[1][0], 1);  // the first of the shuffled row
  std::vector<u8> row2 = Row(*plan, 2);
  std::sort(row2.begin(), row2.end());
  EXPECT_EQ(row2, (std::vector<u8>{5, 10, 11, 12, 14}));
  EXPECT_EQ(Dealt(*plan, 2), 0);
  plan->CountMilitaryOrders();
  EXPECT_EQ(plan->militaryOrders, plan->slotKind[1][0] == 9 ? 0 : 1);
}

TEST_F(OrderDealingTest, APoorRatingMakesItsKindMoreUrgent) {
  // Style 0 in mode 3: kinds 1, 2 and 4 on level 1, kind 3 on level 2, kind 10 on level 0.
  struct Case {
    const char* rating;
    u8 kind;
  };
  const Case cases[] = {{"strength", 1}, {"food", 2}, {"defence", 3}, {"gold", 4}};
  for (const Case& c : cases) {
    auto plan = Plan(0, kPlanModeDevelop, 5);
    const std::string r = c.rating;
    if (r == "strength") plan->strength = 100;
    if (r == "food") plan->foodWealth = 100;
    if (r == "defence") plan->defence = 100;
    if (r == "gold") plan->goldWealth = 100;
    plan->DealKinds();
    const int usual = OrderKindLevel(0, c.kind, kPlanModeDevelop);
    EXPECT_EQ(LevelOf(*plan, c.kind), usual - 1) << c.rating;
    for (u8 other = 1; other <= 4; ++other)
      if (other != c.kind) {
        EXPECT_EQ(LevelOf(*plan, other), OrderKindLevel(0, other, kPlanModeDevelop)) << c.rating;
      }
  }
  // Level 0 stays: style 1 in mode 3 has kind 1 on level 1, kind 10 on level 0; all ratings poor.
  auto poor = Plan(1, kPlanModeDevelop, 5);
  poor->strength = poor->foodWealth = poor->goldWealth = 0;
  poor->defence = 0;
  poor->DealKinds();
  EXPECT_EQ(LevelOf(*poor, 1), 0);
  EXPECT_EQ(LevelOf(*poor, 10), 0);
}

TEST_F(OrderDealingTest, AnEmptyLevelPassesItsQuotaOn) {
  // Style 1 in mode 1: nothing on level 1; five generals give quotas 3 and 2.
  auto plan = Plan(1, kPlanModeDefend, 5);
  plan->SetQuotas();
  ASSERT_EQ(plan->quota[1], 2);
  plan->DealKinds();
  EXPECT_EQ(plan->slotCount[1], 0);
  EXPECT_EQ(plan->quota[0], 3);
  EXPECT_EQ(plan->quota[1], 0);
  EXPECT_EQ(plan->quota[2], 2);
  EXPECT_EQ(Dealt(*plan, 0), 3);
  EXPECT_EQ(Dealt(*plan, 2), 2);
}

TEST_F(OrderDealingTest, ACityWithoutGeneralsRunsNoKind) {
  for (u8 mode = 0; mode < kPlanModeCount; ++mode) {
    auto plan = Plan(0, mode, 0);
    plan->SetQuotas();
    plan->DealKinds();
    plan->RunOrders();
    for (int l = 0; l < kPlanLevelCount; ++l) EXPECT_EQ(Dealt(*plan, l), 0);
  }
  // Kinds that draw run nothing either: only routines handed a count are called, with 0.
  for (const CCall& c : g_calls) EXPECT_EQ(c.count, 0) << int(c.kind);
}

TEST_F(OrderDealingTest, AnAttackingCityOfDisloyalPersonsStaysOnGuard) {
  struct Case {
    u8 mode;
    u8 loyalty;  // of the three generals beside the king
    u8 after;
  };
  const Case cases[] = {{kPlanModeAttack, 50, kPlanModeAlert}, {kPlanModeAttack, 90, kPlanModeAttack},
                        {kPlanModeDevelop, 50, kPlanModeDevelop}};
  std::vector<CGeneral*> generals;
  for (u16 i = 0; i < 3; ++i) generals.push_back(MakeGeneral(static_cast<u16>(50 + i), m_city));
  for (const Case& c : cases) {
    for (CGeneral* general : generals) general->LoyaltyField().Assign(c.loyalty);
    auto plan = Plan(0, c.mode, 3);
    plan->Act();
    EXPECT_EQ(plan->mode, c.after) << int(c.mode) << " " << int(c.loyalty);
  }
  // The king alone cannot attack.
  for (CGeneral* general : generals) m_city->RemoveGeneral(general);
  auto alone = Plan(0, kPlanModeAttack, 0);
  alone->Act();
  EXPECT_EQ(alone->mode, kPlanModeAlert);
}

TEST_F(OrderDealingTest, LeftoversGoRoundTheLevelThenTheNext) {
  auto plan = Plan(0, kPlanModeDevelop, 0);
  SetRow(*plan, 0, {{10, 3}, {14, 0}, {4, 1}});
  SetRow(*plan, 1, {{5, 0}, {11, 0}});
  g_take[10] = 1;
  plan->RunOrders();
  // 10 leaves 2: one to 14, one to 4; 14 passes its one to 4; 4 passes 3 round level 1, two
  // to 5 and one to 11; 5 passes its two to 11.
  const std::vector<CCall> expected = {{10, 3}, {14, 1}, {4, 3}, {5, 2}, {11, 3}};
  EXPECT_EQ(g_calls, expected);
}

TEST_F(OrderDealingTest, LeftoversAreLostAtAnEmptyNextLevel) {
  auto plan = Plan(0, kPlanModeDevelop, 0);
  SetRow(*plan, 0, {{10, 2}});
  SetRow(*plan, 2, {{14, 0}});
  plan->RunOrders();
  EXPECT_EQ(g_calls, (std::vector<CCall>{{10, 2}}));
  EXPECT_EQ(plan->slotGenerals[2][0], 0);
  // The last slot of level 4 drops them.
  g_calls.clear();
  auto last = Plan(0, kPlanModeDevelop, 0);
  SetRow(*last, 4, {{10, 2}});
  last->RunOrders();
  EXPECT_EQ(g_calls, (std::vector<CCall>{{10, 2}}));
}

TEST_F(OrderDealingTest, WorksTakeAtMostThreeAndTheExtensionTwo) {
  auto plan = Plan(0, kPlanModeDevelop, 0);
  SetRow(*plan, 0, {{1, 5}, {3, 0}, {10, 0}});
  g_take[1] = 1;
  g_take[3] = 1;
  plan->RunOrders();
  // Kind 1 is given 3 of 5 and uses 1: 4 pass on, 2 to kind 3 and 2 to 10; kind 3 is given 2
  // and uses 1: 1 more for 10.
  EXPECT_EQ(g_calls, (std::vector<CCall>{{1, 3}, {3, 2}, {10, 3}}));

  // A city of scale 8 calls the extension with none and passes the whole share on.
  g_calls.clear();
  m_city->ScaleRef() = 8;
  auto big = Plan(0, kPlanModeDevelop, 0);
  SetRow(*big, 0, {{3, 4}, {10, 0}});
  big->RunOrders();
  EXPECT_EQ(g_calls, (std::vector<CCall>{{3, 0}, {10, 4}}));
}

TEST_F(OrderDealingTest, AnEntrustedCityRunsNoComputerKind) {
  CNation* player = m_nation;
  MakePlayer(player);
  m_city->PolicyAssign(CCity::kPolicyTransport);
  auto plan = Plan(kPlanStyleEntrusted, kPlanModeAlert, 0, true);
  plan->armyHelp.AddTail(m_city);
  SetRow(*plan, 0, {{6, 1}, {7, 1}, {9, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 0}});
  plan->RunOrders();
  // The six generals come to the spies.
  EXPECT_EQ(g_calls, (std::vector<CCall>{{14, 6}}));
}

TEST_F(OrderDealingTest, AComputerCityRunsThem) {
  m_nation->SetTarget(nullptr);
  for (u16 i = 0; i < 10; ++i) MakeGeneral(static_cast<u16>(50 + i), m_city);  // 10 generals, 1 city: p = 64
  auto plan = Plan(0, kPlanModeAlert, 0);
  plan->armyHelp.AddTail(m_city);
  plan->armyHelp.AddTail(m_city);
  SetRow(*plan, 0, {{6, 1}, {9, 1}, {11, 2}, {12, 3}});
  g_take[11] = 1;
  g_take[12] = 1;
  plan->RunOrders();
  // Kind 12 is given at most as many as the help list holds; 11's leftover goes to 12.
  EXPECT_EQ(g_calls, (std::vector<CCall>{{6, 1}, {9, 1}, {11, 2}, {12, 2}}));
}

TEST_F(OrderDealingTest, SettlersByTheNationsSpareGenerals) {
  struct Case {
    int extraGenerals;  // beyond the king; one city
    bool regionShared;
  };
  const Case cases[] = {{0, false}, {6, false}, {12, false}, {12, true}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    for (int i = 0; i < c.extraGenerals; ++i) MakeGeneral(static_cast<u16>(50 + i), m_city);
    if (c.regionShared) NationWithCapital(5, 1, CMapPoint(30, 30));
    const int spare = m_nation->GeneralCount() - 6;
    const u16 p = static_cast<u16>(spare > 0 ? (16 * spare < 100 ? 16 * spare : 100) : 0);
    SeedRandom(99);
    const bool chance = Chance(p);
    auto plan = Plan(0, kPlanModeAlert, 0);
    SetRow(*plan, 0, {{7, 1}});
    SeedRandom(99);
    plan->RunOrders();
    const bool called = !g_calls.empty();
    EXPECT_EQ(called, chance && !c.regionShared) << c.extraGenerals << " " << c.regionShared;
  }
}

TEST_F(OrderDealingTest, RoadsOrCaravansFirstByADraw) {
  for (u32 seed = 1; seed <= 6; ++seed) {
    g_calls.clear();
    SeedRandom(seed);
    const bool caravansFirst = RandomRaw() % 2 != 0;
    auto plan = Plan(0, kPlanModeAlert, 0);
    SetRow(*plan, 0, {{8, 2}});
    SeedRandom(seed);
    plan->RunOrders();
    const std::vector<CCall> expected =
        caravansFirst ? std::vector<CCall>{{82, 1}, {81, 1}} : std::vector<CCall>{{81, 1}, {82, 1}};
    EXPECT_EQ(g_calls, expected) << seed;
  }
  // One general: one try.
  g_calls.clear();
  auto one = Plan(0, kPlanModeAlert, 0);
  SetRow(*one, 0, {{8, 1}});
  one->RunOrders();
  EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(OrderDealingTest, ConsortsThreeTimesInTen) {
  int held = 0;
  for (u32 seed = 1; seed <= 200; ++seed) {
    g_calls.clear();
    SeedRandom(seed);
    const bool expected = RandomRaw() % 100 < 30;
    auto plan = Plan(0, kPlanModeAlert, 0);
    SetRow(*plan, 0, {{13, 2}, {14, 0}});
    SeedRandom(seed);
    plan->RunOrders();
    // Whether or not a banquet is held one general is used.
    ASSERT_EQ(g_calls.front().kind, expected ? 13 : 14) << seed;
    EXPECT_EQ(g_calls.back(), (CCall{14, static_cast<u8>(expected ? 1 : 2)})) << seed;
    held += expected ? 1 : 0;
  }
  EXPECT_GT(held, 40);
  EXPECT_LT(held, 80);
}

}  // namespace
