// The city assessment on small worlds: strength and garrison, the lord and the budget, the
// market, the survey, the reserved generals, armies short of food, threats, the home region
// and the attack target.
#include "ai/planner_fixture.h"

namespace {

class CityAssessTest : public PlannerTest {
 protected:
  void SetUp() override {
    PlannerTest::SetUp();
    MakeHome();
    m_plan = NationPlanOf(m_nation, 0);
  }

  std::unique_ptr<CCityPlan> Plan(bool entrusted = false) { return CityPlanOf(m_city, m_plan.get(), entrusted); }

  // An army of the general's with the soldiers spread over its slots, 1000 at most a slot.
  static CArmyUnit* ArmyOf(u16 i, CGeneral* leader, u32 soldiers) {
    CArmyUnit* army = MakeArmy(i, leader, 0);
    for (u32 s = 0; s < CArmyUnit::kSlotCount && soldiers > 0; ++s) {
      const u32 n = soldiers < 1000 ? soldiers : 1000;
      army->TroopSlot(CTroopSlotIndex(s)).BranchField().Assign(0);
      army->TroopSlot(CTroopSlotIndex(s)).SoldiersField().Assign(n);
      soldiers -= n;
    }
    return army;
  }

  std::unique_ptr<CNationPlan> m_plan;
};

// ---------------------------------------------------------------- strength

TEST_F(CityAssessTest, StrengthAndGarrisonCountArmiesInsideNearAndFar) {
  m_city->SoldiersField() = 1000;
  CGeneral* inside = MakeGeneral(10, m_city);
  MakeArmy(1, inside, 300);                                // inside: 300
  SendOut(MakeArmy(2, MakeGeneral(11, m_city), 400), CMapPoint(30, 20));  // at 20: 600
  SendOut(MakeArmy(3, MakeGeneral(12, m_city), 200), CMapPoint(30, 21));  // at 21: 300, not near
  SendOut(MakeTransport(4, MakeGeneral(13, m_city), 0, 0), CMapPoint(22, 20));  // 5 × 600
  MakeGeneral(14, m_city)->KindAssign(CGeneral::kKindFree);                     // not usable
  ASSERT_EQ(MapDistance(CMapPoint(30, 20), m_city->Position()), 20);
  ASSERT_EQ(MapDistance(CMapPoint(30, 21), m_city->Position()), 21);

  // Potential: the king 5 × 1000 and the transport's leader 5 × 600, cut to the garrison of
  // 1000 soldiers and the 300 of the army inside.
  EXPECT_EQ(CityGarrison(m_city), 1300u);
  EXPECT_EQ(CityStrength(m_city, false), 300u + 600u + 300u + 1300u);
  EXPECT_EQ(CityStrength(m_city, true), 300u + 600u + 1300u);

  // With a large garrison the potential counts whole.
  m_city->SoldiersField() = 20000;
  EXPECT_EQ(CityGarrison(m_city), 20300u);
  EXPECT_EQ(CityStrength(m_city, false), 1200u + 8000u);

  // A city without persons has no potential: its soldiers alone count for nothing.
  CCity* empty = MakeCity(5, m_nation, CMapPoint(60, 60));
  empty->SoldiersField() = 9000;
  EXPECT_EQ(CityGarrison(empty), 9000u);
  EXPECT_EQ(CityStrength(empty, true), 0u);
}

// ---------------------------------------------------------------- lord and budget

TEST_F(CityAssessTest, TheKingIsLordAndTheBudgetLeavesTheCity) {
  CGeneral* loyal = MakeGeneral(10, m_city);
  loyal->LoyaltyField().Assign(100);
  m_city->MakeLord(loyal);
  m_city->SoldiersField() = 7000;
  m_city->FoodRef() = 15000;
  m_city->GoldField() = 11000;  // no trade in the middle band
  auto plan = Plan();
  plan->ChooseLordAndBudget();
  EXPECT_EQ(plan->lord, m_king);
  EXPECT_EQ(m_city->Lord(), m_king);
  EXPECT_EQ(plan->generals, 255);  // the lord taken off before the survey counts
  EXPECT_EQ(plan->soldierBudget, 5000u);
  EXPECT_EQ(plan->foodBudget, 4000u);
  EXPECT_EQ(plan->goldBudget, 4000u);
  EXPECT_EQ(m_city->Soldiers(), 2000);
  EXPECT_EQ(m_city->Food(), 11000);
  EXPECT_EQ(m_city->Gold(), 7000);
  plan->Survey();
  EXPECT_EQ(plan->generals, 1);  // the loyal general; the king is the lord

  plan->Finish();
  EXPECT_EQ(m_city->Soldiers(), 7000);
  EXPECT_EQ(m_city->Food(), 15000);
  EXPECT_EQ(m_city->Gold(), 11000);
}

TEST_F(CityAssessTest, WithoutTheKingTheBestScoreIsLord) {
  // The king away: loyalty + 100 royal, 85 kin, 55 same culture, 40 other culture.
  m_city->RemoveGeneral(m_king);
  CGeneral* a = MakeGeneral(10, m_city);
  a->LoyaltyField().Assign(90);  // 145
  CGeneral* son = MakeGeneral(11, m_city);
  son->FatherField() = m_king->Index();
  son->LoyaltyField().Assign(40);  // 140
  CGeneral* b = MakeGeneral(12, m_city);
  b->LoyaltyField().Assign(90);  // 145, not higher than a
  m_city->SoldiersField() = 5000;
  auto plan = Plan();
  plan->ChooseLordAndBudget();
  EXPECT_EQ(plan->lord, a);
  EXPECT_EQ(m_city->Persons().GetAt(0), a);
  // Troop limit 600: a budget of 3000 soldiers.
  EXPECT_EQ(plan->soldierBudget, 3000u);
  EXPECT_FALSE(b->IsCityLord());
}

TEST_F(CityAssessTest, EntrustedCities) {
  MakePlayer(m_nation);
  CGeneral* head = MakeGeneral(10, m_city);
  m_city->MakeLord(head);
  m_city->SoldiersField() = 9000;
  m_city->FoodRef() = 2000;
  m_city->GoldField() = 30000;  // a trade unless the step is skipped

  // Active attack takes no budget, chooses no lord and never trades.
  m_city->PolicyAssign(CCity::kPolicyActiveAttack);
  auto attack = Plan(true);
  attack->ChooseLordAndBudget();
  EXPECT_EQ(attack->lord, nullptr);
  EXPECT_EQ(attack->soldierBudget + attack->foodBudget + attack->goldBudget, 0u);
  EXPECT_EQ(m_city->Gold(), 30000);

  // The other policies keep the head of the list as lord; the market comes before the
  // budget: 14000 gold buy 14000 food.
  m_city->PolicyAssign(CCity::kPolicyDomestic);
  auto domestic = Plan(true);
  domestic->ChooseLordAndBudget();
  EXPECT_EQ(domestic->lord, head);
  EXPECT_EQ(domestic->soldierBudget, 3000u);
  EXPECT_EQ(m_city->Food(), 12000);
  EXPECT_EQ(m_city->Gold(), 12000);
  domestic->Finish();
  EXPECT_EQ(m_city->Soldiers(), 9000);
  EXPECT_EQ(m_city->Food(), 16000);
  EXPECT_EQ(m_city->Gold(), 16000);

  // A head of the list who is no general is no lord to count off.
  head->KindAssign(CGeneral::kKindFree);
  auto headless = Plan(true);
  headless->ChooseLordAndBudget();
  headless->Survey();
  EXPECT_EQ(headless->lord, nullptr);
  EXPECT_EQ(headless->generals, 1);  // the king
  headless->Finish();
}

// ---------------------------------------------------------------- market

TEST_F(CityAssessTest, MarketTrade) {
  CGeneral* trader = MakeGeneral(10, m_city, 50, 30);  // 30 + 10 beats the king's 50 + 40
  struct Case {
    const char* what;
    u16 food, gold;
    u8 rate;
    bool commerce;
    u16 food2, gold2;
  };
  const Case cases[] = {
      {"buys food", 2000, 20000, 10, false, 11000, 11000},
      {"sells food", 30000, 5000, 10, false, 13334, 13333},
      {"buys, commerce", 2000, 20000, 10, true, 11473, 11475},
      {"sells, commerce", 30000, 5000, 10, true, 13873, 13870},
      {"sells exactly 2000", 10001, 4000, 10, false, 6001, 6000},
      {"both in the middle band", 20000, 30000, 10, false, 20000, 30000},
      {"poor and close", 8000, 12000, 10, false, 8000, 12000},
      {"rich and close", 45000, 30000, 10, false, 45000, 30000},
      {"below 2000", 9000, 14000, 100, false, 9000, 14000},
      {"a rate of 0 counts as 1", 2000, 20000, 0, false, 18363, 18364},
  };
  for (const Case& c : cases) {
    m_city->FoodRef() = c.food;
    m_city->GoldField() = c.gold;
    g_World.MarketRateField() = c.rate;
    trader->SetActed(false);
    if (c.commerce)
      trader->GainSpecialty(1);
    else
      trader->LoseSpecialty(1);
    auto plan = Plan();
    const u32 amount = plan->MarketTrade();
    EXPECT_EQ(m_city->Food(), c.food2) << c.what;
    EXPECT_EQ(m_city->Gold(), c.gold2) << c.what;
    EXPECT_EQ(trader->HasActed(), amount != 0) << c.what;
    EXPECT_FALSE(m_king->HasActed()) << c.what;
  }
}

TEST_F(CityAssessTest, MarketNeedsAnIdleTrader) {
  m_city->FoodRef() = 2000;
  m_city->GoldField() = 20000;
  m_king->SetActed();
  EXPECT_EQ(Plan()->MarketTrade(), 0u);
  EXPECT_EQ(m_city->Gold(), 20000);
  // A trader leading a unit marks the unit acted too.
  m_king->SetActed(false);
  CArmyUnit* army = MakeArmy(1, m_king, 100);
  EXPECT_EQ(Plan()->MarketTrade(), 9000u);
  EXPECT_TRUE(army->HasActed());
}

// ---------------------------------------------------------------- survey

TEST_F(CityAssessTest, SurveyOfWealthCountsAndNeighbours) {
  m_city->FoodRef() = 500;
  m_city->GoldField() = 1000;
  CGeneral* out = MakeGeneral(10, m_city);
  CArmyUnit* army = ArmyOf(1, out, 60);  // branch 0, cost unit 30: 60 soldiers cost 60 gold
  army->FoodField() = 700;
  SendOut(army, CMapPoint(24, 20));
  MakeGeneral(11, m_city)->KindAssign(CGeneral::kKindFree);
  MakeGeneral(12, m_city)->SetActed();

  // A transport of another city bringing supplies; one of this city's does not count.
  CNation* other = NationWithCapital(5, 1, CMapPoint(60, 20));
  CTransportUnit* coming = MakeTransport(1, MakeGeneral(20, g_World.City(1)), 300, 400);
  coming->SetOrder(2, kTargetKindCity, 0);
  CTransportUnit* own = MakeTransport(2, MakeGeneral(13, m_city), 5000, 5000);
  own->SetOrder(2, kTargetKindCity, 0);

  // Neighbours within 80, nearest first: another own city and two foreign ones.
  CCity* ownNear = MakeCity(2, m_nation, CMapPoint(40, 20));  // 40
  NationWithCapital(6, 3, CMapPoint(21, 30));                 // 10
  MakeCity(4, other, CMapPoint(20, 101));                     // 81: too far
  auto plan = Plan();
  plan->Survey();
  EXPECT_EQ(plan->goldWealth, 1000u + 60u + 300u);
  EXPECT_EQ(plan->foodWealth, 500u + 700u + 400u);
  EXPECT_EQ(plan->freePersons, 1);
  EXPECT_EQ(plan->generals, 4);      // the king, 12, 13 and the army's leader; no lord chosen
  EXPECT_EQ(plan->idleGenerals, 1);  // the king: 12 has acted, 13's transport has an order
  EXPECT_EQ(plan->unitCells.GetCount(), 1);
  ASSERT_EQ(plan->neighbours.GetCount(), 3);
  EXPECT_EQ(plan->neighbours.GetAt(0), g_World.City(3));
  EXPECT_EQ(plan->neighbours.GetAt(1), ownNear);
  EXPECT_EQ(plan->neighbours.GetAt(2), g_World.City(1));
  EXPECT_EQ(plan->ownNearCount, 1);
  EXPECT_EQ(plan->foreignNearCount, 2);
  EXPECT_EQ(plan->foreignNear[0], g_World.City(3));
  EXPECT_EQ(plan->canPaySalaries, 1u);
}

TEST_F(CityAssessTest, ConscriptionAndSalaries) {
  CGeneral* paid = MakeGeneral(10, m_city, 100, 100, 100);
  paid->MeritField().Assign(100);  // 210 + 200 gold a season, more than the city's income
  struct Case {
    u16 soldiers, food, gold;
    u32 soldierBudget;
    bool conscription;
    u32 canPay;
  };
  const Case cases[] = {
      {1000, 5000, 5000, 0, true, 1},    // food and gold enough
      {20000, 900, 5000, 0, false, 1},   // eats more than it harvests, under 1000 food
      {20000, 1000, 900, 0, true, 0},    // 1000 food is enough; salaries above income
      {35000, 5000, 1000, 5000, false, 1},  // 40000 with the budget
      {35000, 5000, 1000, 4999, true, 1},
  };
  for (const Case& c : cases) {
    m_city->SoldiersField() = c.soldiers;
    m_city->FoodRef() = c.food;
    m_city->GoldField() = c.gold;
    auto plan = Plan();
    plan->soldierBudget = c.soldierBudget;
    plan->Survey();
    EXPECT_EQ(m_city->Conscription(), c.conscription) << c.soldiers << " " << c.food;
    EXPECT_EQ(plan->canPaySalaries, c.canPay) << c.gold;
  }
}

TEST_F(CityAssessTest, ForeignNeighbourBeyondTheFirstFour) {
  // Four own cities nearer than the foreign one; this city is the nation's nearest to it.
  MakeCity(1, m_nation, CMapPoint(18, 20));
  MakeCity(2, m_nation, CMapPoint(16, 20));
  MakeCity(3, m_nation, CMapPoint(14, 20));
  MakeCity(4, m_nation, CMapPoint(12, 20));
  CCity* foreign = g_World.City(5);
  NationWithCapital(6, 5, CMapPoint(40, 20));
  auto plan = Plan();
  plan->Survey();
  EXPECT_EQ(plan->ownNearCount, 4);
  ASSERT_EQ(plan->foreignNearCount, 1);
  EXPECT_EQ(plan->foreignNear[0], foreign);
  // Seen from the farthest own city it stays out.
  auto far = CityPlanOf(g_World.City(4), m_plan.get());
  far->Survey();
  EXPECT_EQ(far->foreignNearCount, 0);
}

// ---------------------------------------------------------------- reserved generals

TEST_F(CityAssessTest, ReserveGeneralsByStyle) {
  for (u16 i = 0; i < 15; ++i) MakeGeneral(static_cast<u16>(10 + i), m_city);
  struct Case {
    u8 style;
    u8 generals;
    int reserved;
  };
  // The lord counts toward n but is not kept back himself.
  const Case cases[] = {{0, 9, 2}, {1, 9, 0}, {1, 10, 1}, {2, 15, 0}, {0, 15, 4}, {0, 30, 4}};
  for (const Case& c : cases) {
    auto plan = Plan();
    plan->style = c.style;
    plan->generals = c.generals;
    plan->lord = m_king;
    m_plan->playerCityCount = 1;
    plan->ReserveGenerals();
    int n = 0;
    for (CGeneral* p : plan->reserved)
      if (p) {
        EXPECT_EQ(p, m_city->Persons().GetAt(n + 1)) << int(c.style);
        ++n;
      }
    EXPECT_EQ(n, c.reserved) << int(c.style) << " " << int(c.generals);
  }

  // Without player cities, a nation holding more than a third of the cities makes everyone
  // keep a third back, style 2 too.
  m_plan->playerCityCount = 0;
  CNation* big = NationWithCapital(7, 1, CMapPoint(100, 100));
  MakeCity(2, big, CMapPoint(110, 100));
  auto plan = Plan();
  plan->style = 2;
  plan->generals = 9;
  plan->lord = m_king;
  plan->ReserveGenerals();
  EXPECT_EQ(plan->reserved[1], m_city->Persons().GetAt(2));
  EXPECT_TRUE(plan->IsKeptBack(m_city->Persons().GetAt(1)));
  EXPECT_FALSE(plan->IsFreeGeneral(m_city->Persons().GetAt(2)));
  EXPECT_TRUE(plan->IsFreeGeneral(m_city->Persons().GetAt(3)));
}

// ---------------------------------------------------------------- supplies

TEST_F(CityAssessTest, ArmiesShortOfFood) {
  CArmyUnit* hungry = MakeArmy(1, MakeGeneral(10, m_city), 100);
  hungry->FoodField() = 200;
  SendOut(hungry, CMapPoint(30, 20));
  CArmyUnit* fed = MakeArmy(2, MakeGeneral(11, m_city), 100);
  fed->FoodField() = 201;
  SendOut(fed, CMapPoint(31, 20));
  CArmyUnit* helped = MakeArmy(3, MakeGeneral(12, m_city), 100);
  SendOut(helped, CMapPoint(32, 20));
  CTransportUnit* transport = MakeTransport(1, MakeGeneral(13, m_city), 0, 500);
  u16 id = 0;
  transport->SetOrder(2, kUnitKindArmy, helped->GlobalId(id));
  SendOut(transport, CMapPoint(22, 20));
  auto plan = Plan();
  plan->FindUnsupplied();
  ASSERT_EQ(plan->unsupplied.GetCount(), 1);
  EXPECT_EQ(plan->unsupplied.GetAt(0), hungry);
}

// ---------------------------------------------------------------- threats

class ThreatTest : public CityAssessTest {
 protected:
  void SetUp() override {
    CityAssessTest::SetUp();
    m_city->DefenceField() = 500;
    m_city->ScaleRef() = m_city->ScaleFromDefense();
    ClaimTerritory(m_city);
    m_computer = NationWithCapital(8, 1, CMapPoint(100, 100));
    m_human = NationWithCapital(9, 2, CMapPoint(100, 150));
    MakePlayer(m_human);
  }

  // One army of the nation at the point; the plan's threat state and threat count.
  std::pair<u8, int> Detect(CNation* enemy, const CMapPoint& at, u8 action = 50, u8 kind = 26, u16 id = 65535) {
    g_World.ResetArmyUnits(0);
    CArmyUnit* army = MakeArmy(1, MakeGeneral(30, enemy->Capital()), 500);
    PutOnMap(army, at);
    army->PositionField() = at;
    if (action != 50) army->SetOrder(action, kind, id);
    auto plan = Plan();
    plan->DetectThreats();
    const std::pair<u8, int> result(plan->threatState, plan->threats.GetCount());
    enemy->Capital()->RemoveGeneral(g_World.General(30));
    return result;
  }

  CNation* m_computer = nullptr;
  CNation* m_human = nullptr;
};

TEST_F(ThreatTest, ArmiesAtOneSixAndSeven) {
  ASSERT_EQ(Plan()->radius, 7);
  const CMapPoint at1(20, 21), at6(20, 26), at7(20, 27);
  ASSERT_EQ(MapDistance(at1, m_city->Position()), 1);
  ASSERT_EQ(MapDistance(at6, m_city->Position()), 6);
  ASSERT_EQ(MapDistance(at7, m_city->Position()), 7);
  using R = std::pair<u8, int>;
  EXPECT_EQ(Detect(m_computer, at1), R(1, 1));
  EXPECT_EQ(Detect(m_computer, at6), R(2, 0));
  EXPECT_EQ(Detect(m_computer, at7), R(255, 0));
  EXPECT_EQ(Detect(m_human, at1), R(1, 1));
  EXPECT_EQ(Detect(m_human, at6), R(1, 1));
  EXPECT_EQ(Detect(m_human, at7), R(2, 0));
  EXPECT_EQ(Detect(m_human, CMapPoint(20, 28)), R(255, 0));

  // Orders make an army within the radius a threat.
  const u16 cell = PackedTargetPoint(CMapPoint(21, 21));
  EXPECT_EQ(Detect(m_computer, at7, 0, kTargetKindCity, 0), R(1, 1));            // attacks the city
  EXPECT_EQ(Detect(m_computer, at7, 0, kTargetKindCity, 3), R(255, 0));          // another city
  EXPECT_EQ(Detect(m_computer, at7, kUnitActionMove, kTargetKindCell, cell), R(1, 1));
  EXPECT_EQ(Detect(m_computer, at7, 1, kTargetKindCell, cell), R(1, 1));          // plunder
  EXPECT_EQ(Detect(m_computer, CMapPoint(20, 28), 0, kTargetKindCity, 0), R(255, 0));  // beyond
  // A unit of the city as the target.
  CTransportUnit* transport = MakeTransport(1, MakeGeneral(10, m_city), 0, 0);
  u16 id = 0;
  EXPECT_EQ(Detect(m_computer, at7, 0, kUnitKindTransport, transport->GlobalId(id)), R(1, 1));
  // The action counts without the standing-order bit.
  g_World.ResetArmyUnits(0);
  CArmyUnit* army = MakeArmy(1, MakeGeneral(30, m_computer->Capital()), 500);
  army->PositionField() = at7;
  army->SetOrder(0, kTargetKindCity, 0);
  army->ClearStandingOrder();
  auto plan = Plan();
  plan->DetectThreats();
  EXPECT_EQ(plan->threatState, 1);
}

TEST_F(ThreatTest, ArmiesOfTreatyNationsAndFrontiers) {
  m_nation->SetTreatyTurns(m_computer, 10);
  EXPECT_EQ(Detect(m_computer, CMapPoint(20, 21)), std::make_pair(u8(255), 0));

  // A foreign city near: frontier when this city is the nation's nearest to it, else inner.
  CNation* neighbour = NationWithCapital(10, 3, CMapPoint(50, 20));
  auto plan = Plan();
  plan->Survey();
  plan->DetectThreats();
  EXPECT_EQ(plan->threatState, kThreatFrontier);
  MakeCity(4, m_nation, CMapPoint(45, 20));
  auto inner = Plan();
  inner->Survey();
  ASSERT_EQ(inner->foreignNear[0], neighbour->Capital());
  inner->DetectThreats();
  EXPECT_EQ(inner->threatState, kThreatInner);
}

// ---------------------------------------------------------------- home region and target

class TargetTest : public CityAssessTest {
 protected:
  void SetUp() override {
    CityAssessTest::SetUp();
    // Weak foreign cities (no persons, no strength) and a strong one.
    m_otherZone = Foreign(1, 11, CMapPoint(30, 20), 3);
    m_strong = Foreign(2, 12, CMapPoint(32, 20), 0);
    m_strong->SoldiersField() = 5000;
    MakeGeneral(40, m_strong);
    m_weak = Foreign(3, 13, CMapPoint(34, 20), 0);
  }

  static CCity* Foreign(u8 i, u8 nation, const CMapPoint& at, u8 zone) {
    CCity* city = MakeCity(i, MakeNation(nation), at);
    city->StyleField() = zone;
    return city;
  }

  // A plan rich enough to attack, its threshold 1000 %, with the given near cities.
  std::unique_ptr<CCityPlan> Ready(std::initializer_list<CCity*> near, bool homeRegion) {
    auto plan = Plan();
    plan->strength = plan->foodWealth = plan->goldWealth = 12000;
    plan->threshold = 1000;
    plan->threatState = kThreatNone;
    plan->homeRegion = homeRegion ? 1 : 0;
    for (CCity* city : near) plan->foreignNear[plan->foreignNearCount++] = city;
    return plan;
  }

  CCity* m_otherZone = nullptr;
  CCity* m_strong = nullptr;
  CCity* m_weak = nullptr;
};

TEST_F(TargetTest, CanAttack) {
  auto plan = Ready({}, false);
  EXPECT_TRUE(plan->CanAttack(m_weak, 1000));
  EXPECT_FALSE(plan->CanAttack(m_strong, 1000));  // 3000 × 10 against 12000
  EXPECT_TRUE(plan->CanAttack(m_strong, 399));
  EXPECT_FALSE(plan->CanAttack(m_strong, 400));
  EXPECT_FALSE(plan->CanAttack(nullptr, 1000));
  // Cities of the owner within 40 of the target add their strength.
  CCity* helper = MakeCity(5, m_nation, CMapPoint(40, 20));
  helper->SoldiersField() = 3000;
  MakeGeneral(41, helper);
  EXPECT_TRUE(plan->CanAttack(m_strong, 499));
  EXPECT_FALSE(plan->CanAttack(m_strong, 500));
  // With players in the game a player's city counts 75 %.
  m_plan->playerCityCount = 1;
  MakePlayer(m_strong->OwnerNation());
  EXPECT_TRUE(plan->CanAttack(m_strong, 666));
  EXPECT_FALSE(plan->CanAttack(m_strong, 667));
  // A poor rating forbids any attack.
  plan->goldWealth = 7999;
  EXPECT_FALSE(plan->CanAttack(m_weak, 1));
}

TEST_F(TargetTest, HomeRegionRule) {
  // In the home region only a city of the own zone is a target.
  auto plan = Ready({m_otherZone, m_strong, m_weak}, true);
  plan->ChooseAttackTarget();
  EXPECT_EQ(plan->target, m_weak);
  plan = Ready({m_otherZone, m_strong}, true);
  plan->ChooseAttackTarget();
  EXPECT_EQ(plan->target, nullptr);
  // Outside it the first or the second near city.
  plan = Ready({m_otherZone, m_strong}, false);
  plan->ChooseAttackTarget();
  EXPECT_EQ(plan->target, m_otherZone);
  plan = Ready({m_strong, m_weak, m_otherZone}, false);
  plan->ChooseAttackTarget();
  EXPECT_EQ(plan->target, m_weak);
  plan = Ready({m_strong, m_strong, m_weak}, false);
  plan->ChooseAttackTarget();
  EXPECT_EQ(plan->target, nullptr);
  // An inner city chooses none.
  plan = Ready({m_weak}, false);
  plan->threatState = kThreatInner;
  plan->ChooseAttackTarget();
  EXPECT_EQ(plan->target, nullptr);
}

TEST_F(TargetTest, PlayersCitiesFirst) {
  MakePlayer(m_otherZone->OwnerNation());
  MakePlayer(m_weak->OwnerNation());
  // Up to 20 player cities: the first near city when a player holds it, even out of zone.
  auto plan = Ready({m_otherZone, m_weak}, true);
  plan->ChooseAttackTarget();
  EXPECT_EQ(plan->target, m_otherZone);
  // Above 20: the last of the first two that a player holds.
  m_plan->playerCityCount = 21;
  plan = Ready({m_otherZone, m_weak}, true);
  plan->ChooseAttackTarget();
  EXPECT_EQ(plan->target, m_weak);
  plan = Ready({m_strong, m_otherZone, m_weak}, false);
  plan->ChooseAttackTarget();
  EXPECT_EQ(plan->target, m_otherZone);
}

TEST_F(TargetTest, HomeRegionCount) {
  // Nation culture 0: its cities of zone 0 against everyone else's.
  m_nation->CultureField() = 0;
  auto plan = Plan();
  plan->CheckHomeRegion();
  EXPECT_EQ(plan->homeRegion, 1);  // 1 own, 2 others
  MakeCity(6, m_nation, CMapPoint(60, 60))->StyleField() = 0;
  MakeCity(7, m_nation, CMapPoint(62, 60))->StyleField() = 0;
  MakeCity(8, m_nation, CMapPoint(64, 60))->StyleField() = 0;
  MakeCity(9, m_nation, CMapPoint(66, 60))->StyleField() = 0;
  MakeCity(10, m_nation, CMapPoint(68, 60))->StyleField() = 0;
  plan->CheckHomeRegion();
  EXPECT_EQ(plan->homeRegion, 1);  // 6 = 3 × 2
  MakeCity(11, m_nation, CMapPoint(70, 60))->StyleField() = 0;
  plan->CheckHomeRegion();
  EXPECT_EQ(plan->homeRegion, 0);
  // Other cultures never have a home region.
  m_nation->CultureField() = 1;
  plan->CheckHomeRegion();
  EXPECT_EQ(plan->homeRegion, 0);
}

// Entrusted cities attack their policy's target.
TEST_F(TargetTest, EntrustedTarget) {
  m_city->SetDelegationTarget(m_strong);
  for (u8 policy = 1; policy <= 4; ++policy) {
    m_city->PolicyAssign(policy);
    auto plan = Plan(true);
    plan->ChooseAttackTarget();
    EXPECT_EQ(plan->target, policy <= 2 ? m_strong : nullptr) << int(policy);
  }
}

}  // namespace
