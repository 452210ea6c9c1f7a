// A planned city's recruiters, envoys, moved generals, banquets and spies.
#include "ai/domestic_fixture.h"
#include "units/diplomacy/SpyUnit.h"
#include "world/person/Wife.h"

namespace {

// Tests the orders that send persons out or entertain them. A test fills the plan's lists or
// flags, creates free generals with chosen skills and loyalty, calls one order method, and then
// reads the result from the units in g_World, the city's gold and the global order counters. The
// counters are cleared by the base SetUp and add up within a test. The enemy capital in city slot
// 1 serves as the target of envoys and spies.
class PersonsTest : public DomesticTest {
 protected:
  void SetUp() override {
    DomesticTest::SetUp();
    m_enemy = NationWithCapital(4, 1, CMapPoint(40, 20));
  }
  CCity* EnemyCapital() const { return g_World.City(1); }
  // Null while the person leads no unit. The static type is the base class, so a caller may cast
  // the result only when the order just given fixes the kind of unit.
  const CUnit* LedBy(const CGeneral* person) const { return person->Unit(); }
  int UsedEnvoys() const {
    int n = 0;
    for (u32 i = 0; i < kUnitTableCount; ++i) n += g_World.EnvoyUnit(i)->IsUsed() ? 1 : 0;
    return n;
  }
  // Consort i of the king, of the origin area.
  CWife* Consort(u8 i, u8 area) {
    CWife* consort = g_World.Wife(i);
    consort->StateAssign(CWife::kStateMarried);
    // The husband is stored as an index into the person table, not as a pointer.
    consort->SetHusband(g_World.IndexOf(m_king));
    consort->SetOriginArea(area);
    return consort;
  }
  // n guests of the loyalty in the home city, persons 20 on.
  std::vector<CGeneral*> Guests(int n, u8 loyalty) {
    std::vector<CGeneral*> guests;
    for (int i = 0; i < n; ++i) {
      CGeneral* guest = Free(static_cast<u16>(20 + i));
      // Replaces the loyalty of 60 that Free assigns.
      guest->LoyaltyField().Assign(loyalty);
      guests.push_back(guest);
    }
    return guests;
  }
  static int Raised(const std::vector<CGeneral*>& guests, u8 from) {
    int n = 0;
    // Counts an exact rise of 3, so a guest raised twice or by another amount is not counted. The
    // sum is computed as an int and cannot wrap around at 255.
    for (const CGeneral* guest : guests) n += guest->Loyalty() == from + 3 ? 1 : 0;
    return n;
  }

  CNation* m_enemy = nullptr;
};

TEST_F(PersonsTest, NoRecruitingWithoutSalaries) {
  m_plan->canPaySalaries = 0;
  EXPECT_FALSE(m_plan->RecruitFreePerson());
  EXPECT_FALSE(m_king->IsSentToRecruit());
  m_plan->canPaySalaries = 1;
  EXPECT_TRUE(m_plan->RecruitFreePerson());
  EXPECT_TRUE(m_king->IsSentToRecruit()) << "the idle lord goes himself";
  // One and not two: the refused call before it must leave the counter alone.
  EXPECT_EQ(g_DomesticOrderCounts.recruiters, 1u);
}

TEST_F(PersonsTest, TheRecruiterWithTheSpecialtyFirst) {
  m_plan->canPaySalaries = 1;
  // Takes the lord out of the choice, since an idle lord would go himself. What remains is
  // politics 90 without the specialty against politics 40 with it.
  m_king->SetActed(true);
  CGeneral* able = Free(10, 90);
  CGeneral* recruiter = Free(11, 40);
  recruiter->GainSpecialty(5);
  EXPECT_TRUE(m_plan->RecruitFreePerson());
  EXPECT_TRUE(recruiter->IsSentToRecruit());
  EXPECT_FALSE(able->IsSentToRecruit());
}

TEST_F(PersonsTest, BreaksAndThreatsCarryNoGift) {
  for (CCityList* list : {&m_nationPlan->breakList, &m_nationPlan->threatList}) {
    m_nationPlan->breakList.RemoveAll();
    m_nationPlan->threatList.RemoveAll();
    // The lists hold pairs, the sending city first and the foreign city after it. Both entries
    // must be added in this order, and SendEnvoy takes both out together.
    list->AddTail(m_city);
    list->AddTail(EnemyCapital());
    // Twelve turns on both sides, the home nation being number 3 and the enemy number 4; set again
    // for each list so that both passes start from the same treaty.
    m_nation->TreatyTurnsRef(4).Set(12);
    m_enemy->TreatyTurnsRef(3).Set(12);
    CGeneral* envoy = Free(10);
    m_city->GoldField() = 10000;
    ASSERT_TRUE(m_plan->SendEnvoy());
    const CAmbassadorUnit* unit = static_cast<const CAmbassadorUnit*>(LedBy(envoy));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->Gold(), 0);
    // An envoy's target is the person index of the foreign king, not the city from the list.
    EXPECT_EQ(unit->TargetId(), m_enemy->King()->Index());
    EXPECT_TRUE(list->IsEmpty());
    // The unit is dissolved before its leader leaves the city, so that person 10 can be created
    // afresh in the next pass.
    envoy->Unit()->Disband(false, true);
    m_city->RemoveGeneral(envoy);
  }
  EXPECT_EQ(g_DomesticOrderCounts.envoys[2], 1u);
  EXPECT_EQ(g_DomesticOrderCounts.envoys[3], 1u);
  EXPECT_EQ(g_DomesticOrderCounts.gifts, 0u);
}

TEST_F(PersonsTest, AGiftNeverPassesTwentyThousand) {
  // Every gift would be taken: the search halves its way down from the top.
  g_NegotiationEvaluation.m_giftValue = [](const CNegotiationScene&, u32 gold, u32) { return gold; };
  for (u32 seed = 1; seed <= 12; ++seed) {
    m_nationPlan->giftList.RemoveAll();
    m_nationPlan->giftList.AddTail(m_city);
    m_nationPlan->giftList.AddTail(EnemyCapital());
    // Refilled for each seed and far above 20000, so the limit checked below cannot come from a
    // short purse.
    m_city->GoldField() = 50000;
    CGeneral* envoy = Free(10);
    // Seeded right before the call, so that the draws made inside SendEnvoy depend on the seed
    // alone.
    SeedRandom(seed);
    ASSERT_TRUE(m_plan->SendEnvoy()) << seed;
    const CAmbassadorUnit* unit = static_cast<const CAmbassadorUnit*>(LedBy(envoy));
    EXPECT_GT(unit->Gold(), 0);
    EXPECT_LE(unit->Gold(), 20000);
    EXPECT_EQ(unit->Gold() % 100, 0);
    EXPECT_EQ(unit->Action(), kUnitActionGift);
    envoy->Unit()->Disband(false, true);
    m_city->RemoveGeneral(envoy);
  }
  // Refused at every price only the one-in-four thousand goes.
  ResetNegotiationEvaluation();
  g_NegotiationEvaluation.m_giftValue = [](const CNegotiationScene&, u32, u32) { return 0u; };
  g_NegotiationEvaluation.m_diplomacyBonus = [](const CNegotiationScene&) { return 0u; };
  int sent = 0;
  // The gold is not refilled in this loop: 50000 less a last gift of at most 20000 leaves plenty
  // for twelve gifts of 1000.
  for (u32 seed = 1; seed <= 12; ++seed) {
    m_nationPlan->giftList.RemoveAll();
    m_nationPlan->giftList.AddTail(m_city);
    m_nationPlan->giftList.AddTail(EnemyCapital());
    CGeneral* envoy = Free(10);
    SeedRandom(seed);
    if (m_plan->SendEnvoy()) {
      ++sent;
      EXPECT_EQ(static_cast<const CAmbassadorUnit*>(LedBy(envoy))->Gold(), 1000);
      envoy->Unit()->Disband(false, true);
    }
    // Outside the branch because the general is created in each pass, whether or not he was sent.
    m_city->RemoveGeneral(envoy);
  }
  // With a chance of one in four about three of the twelve seeds should send. The two bounds only
  // require that the draw goes both ways.
  EXPECT_GT(sent, 0);
  EXPECT_LT(sent, 12);
  ResetNegotiationEvaluation();
}

TEST_F(PersonsTest, AnIdleEnvoyIsCalledHomeAndThePairIsLost) {
  m_nationPlan->threatList.AddTail(m_city);
  m_nationPlan->threatList.AddTail(EnemyCapital());
  CGeneral* idle = Free(10);
  CAmbassadorUnit* envoy = g_World.EnvoyUnit(0);
  envoy->CultureField().Assign(0);
  // Unit and leader must point at each other: the unit keeps the person's index, the person the
  // unit's global id, which GlobalId works out with the help of id.
  envoy->GeneralField() = g_World.IndexOf(idle);
  u16 id = 0;
  idle->SetUnit(envoy->GlobalId(id));
  SendOut(envoy, CMapPoint(30, 30));
  // A second free general who could be sent. The count of one envoy below shows that he stays,
  // although SendEnvoy reports success and uses up the pair.
  Free(11);
  ASSERT_TRUE(m_plan->SendEnvoy());
  EXPECT_TRUE(envoy->HasStandingOrder());
  EXPECT_EQ(envoy->Action(), kUnitActionMove);
  EXPECT_EQ(envoy->TargetCity(), m_city);
  EXPECT_TRUE(m_nationPlan->threatList.IsEmpty());
  EXPECT_EQ(UsedEnvoys(), 1);
  EXPECT_FALSE(m_plan->SendEnvoy()) << "no pair is left";
}

TEST_F(PersonsTest, LoyalGeneralsStay) {
  CCity* needy = MakeCity(2, m_nation, CMapPoint(20, 40));
  m_plan->generalHelp.AddTail(needy);
  CGeneral* loyal = Free(10);
  loyal->LoyaltyField().Assign(86);
  u8 count = 2;
  // The count is passed by pointer as the number of persons still to be used: it stays at 2 when
  // nobody goes and drops by one for a general who is moved.
  m_plan->MoveGenerals(&count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(loyal->Unit(), nullptr);

  CGeneral* mover = Free(11);
  mover->LoyaltyField().Assign(85);
  m_plan->MoveGenerals(&count);
  EXPECT_EQ(count, 1);
  ASSERT_NE(mover->Unit(), nullptr);
  EXPECT_EQ(mover->Unit()->TargetCity(), needy);
  EXPECT_EQ(loyal->Unit(), nullptr);
  EXPECT_EQ(g_DomesticOrderCounts.generalsMoved, 1u);
}

TEST_F(PersonsTest, ABanquetInvitesEightAtMost) {
  const std::vector<CGeneral*> guests = Guests(10, 50);
  m_city->GoldField() = 5000;
  m_plan->ArrangeConsorts();
  EXPECT_EQ(Raised(guests, 50), 8);
  EXPECT_EQ(m_city->Gold(), 5000) << "the banquet costs the city nothing";
  EXPECT_TRUE(m_king->HasActed());
  EXPECT_EQ(g_DomesticOrderCounts.banquets, 1u);
}

TEST_F(PersonsTest, TwoHundredAndFiftyGoldInviteTwoGuestsAndNoConsort) {
  // Loyal guests on average: the consorts would come first, but 250 gold do not reach one.
  const std::vector<CGeneral*> guests = Guests(4, 80);
  Consort(0, 0);
  // A consort at a banquet sets the reign seasons back to 0, so a starting value other than 0 is
  // needed to tell whether one came.
  m_nation->SetReignSeasons(5);
  m_city->GoldField() = 250;
  m_plan->ArrangeConsorts();
  EXPECT_EQ(Raised(guests, 80), 2);
  EXPECT_EQ(m_nation->ReignSeasons(), 5) << "no consort at the banquet";
  EXPECT_EQ(m_city->Gold(), 250);
}

TEST_F(PersonsTest, ConsortsAloneMakeNoBanquet) {
  // Guests at loyalty 100 have nothing to gain. The home city still has its 10000 gold, so the
  // missing banquet is not a matter of money.
  const std::vector<CGeneral*> guests = Guests(3, 100);
  Consort(0, 0);
  m_nation->SetReignSeasons(5);
  m_plan->ArrangeConsorts();
  EXPECT_EQ(Raised(guests, 100), 0);
  EXPECT_EQ(m_nation->ReignSeasons(), 5);
  EXPECT_FALSE(m_king->HasActed());
  EXPECT_EQ(g_DomesticOrderCounts.banquets, 0u);
}

TEST_F(PersonsTest, TheConsortRoundEndsWhenEveryDifferenceIsNaught) {
  // Consorts of the lord's own culture, gold for more of them than there are: the round
  // takes them all and ends.
  const std::vector<CGeneral*> guests = Guests(2, 90);
  Consort(0, 0);
  Consort(1, 0);
  m_nation->SetReignSeasons(5);
  m_city->GoldField() = 20000;
  // If the round did not end once both consorts are taken, the test would hang here instead of
  // failing.
  m_plan->ArrangeConsorts();
  EXPECT_EQ(m_nation->ReignSeasons(), 0) << "consorts came";
  EXPECT_EQ(Raised(guests, 90), 2);
}

TEST_F(PersonsTest, NoSpiesInModesThreeAndFour) {
  m_plan->target = EnemyCapital();
  MakeGeneral(30, EnemyCapital());
  Free(10);
  for (u8 mode : {kPlanModeDevelop, kPlanModeProsper}) {
    // A target, a person in its city and a free general are all there, so the mode alone keeps the
    // spies at home.
    m_plan->mode = mode;
    u8 count = 2;
    m_plan->OrderSpies(&count);
    EXPECT_EQ(count, 2);
  }
  for (u32 i = 0; i < kUnitTableCount; ++i) EXPECT_FALSE(g_World.SpyUnit(i)->IsUsed());
}

TEST_F(PersonsTest, SpiesGoAgainstTheTarget) {
  m_plan->target = EnemyCapital();
  m_plan->mode = kPlanModeAttack;
  CGeneral* a = MakeGeneral(30, EnemyCapital());
  a->LoyaltyField().Assign(20);
  Free(10);
  Free(11);
  u8 count = 1;
  m_plan->OrderSpies(&count);
  u32 sent = 0;
  // The kind of mission is left open, so the counters of all kinds are added up.
  for (u32 n : g_DomesticOrderCounts.spies) sent += n;
  EXPECT_EQ(sent, 1u);
  EXPECT_EQ(count, 0);
  for (u32 i = 0; i < kUnitTableCount; ++i) {
    const CSpyUnit* spy = g_World.SpyUnit(i);
    if (!spy->IsUsed()) continue;
    EXPECT_GE(spy->Action(), kUnitActionBetrayal);
    EXPECT_LE(spy->Action(), kUnitActionSabotage);
    EXPECT_EQ(spy->Gold(), CSpyUnit::kBribe);
  }
}

TEST_F(PersonsTest, TheSpySkillTable) {
  CGeneral* p = Free(10, 60, 80, 70);  // politics, battle, wits
  p->LoyaltyField().Assign(90);
  // The first year counts as a full one: from Year - 4 up to now makes five. The birth year below
  // is reckoned the same way.
  p->ServiceYearField().Assign(g_World.Year() - 4);  // five years of service
  p->SetBirthYear(g_World.Year() - 39);              // forty years old
  const u32 weight = p->StatusWeight();
  struct Case {
    u8 action;
    u32 skill;
  };
  // Wits 70 are the base of each row but action 44, which takes 80 / 8 + 40 / 5 + 70 / 2 = 10 + 8
  // + 35 = 53 from battle, age and wits. The 15 stands for the five years of service, three for
  // each.
  const Case cases[] = {
      {40, 70 + 15 + 30},
      {41, 70 + 20 + weight + 15 + 30},
      {42, 70 + weight + 15},
      {43, 70},
      {44, 80 / 8 + 40 / 5 + 70 / 2},
      {45, 70},
      {46, 70},
  };
  for (const Case& c : cases) EXPECT_EQ(PlannerSpySkill(p, c.action), c.skill) << +c.action;
  // Twenty years of service at three each would give 60, but the share stops at 30.
  p->ServiceYearField().Assign(g_World.Year() - 19);  // the years count up to 30
  EXPECT_EQ(PlannerSpySkill(p, 42), 70 + weight + 30);
}

}  // namespace
