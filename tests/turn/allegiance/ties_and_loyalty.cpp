// The searches for ties abroad, the years-of-service draw, the expected loyalty, the loyalty
// tests of lords and generals, and the friendship with which new nations begin.
#include "turn/allegiance/allegiance_fixture.h"
#include "units/army/ArmyUnit.h"

namespace {

class TiesTest : public AllegianceTest {
 protected:
  // How often the test holds over n draws from a fixed seed.
  template <class Test>
  static int Passes(int n, Test test) {
    SeedRandom(4711);
    int passes = 0;
    for (int i = 0; i < n; ++i) passes += test() ? 1 : 0;
    return passes;
  }
};

TEST_F(TiesTest, TheYearsOfServiceDraw) {
  const u16 expected[] = {0, 0, 20, 50, 100, 100};
  for (u32 y = 0; y < 6; ++y) EXPECT_EQ(YearsOfServiceChance(y), expected[y]) << y;
  EXPECT_EQ(YearsOfServiceChance(60000), 100);
}

TEST_F(TiesTest, ExpectedLoyaltyByStanding) {
  CGeneral* royal = MakeGeneral(3, m_town);
  royal->FatherField() = 0;  // the king's son
  CGeneral* kin = MakeGeneral(4, m_town);
  m_king->FatherField() = 700;  // a dead father whom both share: the king's brother
  kin->FatherField() = 700;
  CGeneral* sonInLaw = MakeGeneral(5, m_town);
  sonInLaw->SetSonInLaw(true);
  CGeneral* sameCulture = MakeGeneral(6, m_town);
  CGeneral* otherCulture = MakeGeneral(7, m_town);
  OfCulture(otherCulture, 3);
  struct Case {
    const CGeneral* person;
    u8 expected;
  };
  const Case cases[] = {{m_king, 0},       {royal, 100},       {kin, 85},      {sonInLaw, 70},
                        {sameCulture, 55}, {otherCulture, 40}, {MakeFreePerson(8, CMapPoint(5, 5)), 100}};
  for (const Case& c : cases) EXPECT_EQ(ExpectedLoyalty(c.person), c.expected) << c.person->Index();
}

TEST_F(TiesTest, TiesAbroadInTableOrderOutsideTheNation) {
  CGeneral* p = m_lord;
  // No father record and no liege: no tie at all, whoever would be tied.
  EXPECT_EQ(FindRelativeKingAbroad(p, m_nation), nullptr);
  EXPECT_EQ(FindLiegeKingAbroad(p, m_nation), nullptr);

  // Kings 1 and 3 are his sons; king 0 too, but he is of p's own nation.
  CNation* third = MakeNation(3);
  MakeCity(3, third, CMapPoint(120, 50));
  MakeGeneral(3, g_World.City(3));
  for (u16 son : {0, 1, 3}) g_World.General(son)->FatherField() = p->Index();
  EXPECT_EQ(FindRelativeKingAbroad(p, m_nation), nullptr) << "p has no father record";
  p->FatherField() = 800;
  EXPECT_EQ(FindRelativeKingAbroad(p, m_nation), g_World.General(1));
  EXPECT_EQ(FindRelativeKingAbroad(p, m_enemy), m_king);
  EXPECT_EQ(FindRelativeKingAbroad(p, nullptr), m_king);
  EXPECT_EQ(FindRelativeGeneralAbroad(p, m_nation), nullptr);

  // A son who is a general of nation 1.
  CGeneral* general = MakeGeneral(10, m_enemyCity);
  general->FatherField() = p->Index();
  EXPECT_EQ(FindRelativeGeneralAbroad(p, m_nation), general);
  EXPECT_EQ(FindRelativeGeneralAbroad(p, m_enemy), nullptr);

  // Bound to king 3, then to the general.
  p->SetLiege(3);
  EXPECT_EQ(FindLiegeKingAbroad(p, m_nation), g_World.General(3));
  EXPECT_EQ(FindLiegeKingAbroad(p, third), nullptr);
  EXPECT_EQ(FindLiegeGeneralAbroad(p, m_nation), nullptr);
  p->SetLiege(10);
  EXPECT_EQ(FindLiegeGeneralAbroad(p, m_nation), general);
  EXPECT_EQ(FindLiegeKingAbroad(p, m_nation), nullptr);
  // Never he himself.
  p->SetLiege(p->Index());
  EXPECT_EQ(FindLiegeGeneralAbroad(p, nullptr), nullptr);
}

TEST_F(TiesTest, ALordOfTheKingsCityNeverRebels) {
  CGeneral* general = MakeGeneral(3, m_city);
  m_city->MakeLord(general);
  ServeYears(general, 10);
  general->LoyaltyField().Assign(0);
  const u32 state = RandomState();
  EXPECT_FALSE(RebellionTest(general));
  EXPECT_EQ(RandomState(), state);
}

TEST_F(TiesTest, TheLoyaltyDrawByYearsOfService) {
  // Of the king's culture (55 expected) with loyalty 0: 45 % once the years let him.
  m_lord->LoyaltyField().Assign(0);
  struct Case {
    u32 years;
    int low, high;
  };
  // 1000 tests: 0 % in the first year, 20 % × 45 % in the second, 50 % × 45 %, then 45 %.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{2, 60, 120}, Case{3, 185, 265}, Case{4, 410, 490},
                        Case{9, 410, 490}}) {
    ServeYears(m_lord, c.years);
    const int passes = Passes(1000, [&] { return RebellionTest(m_lord); });
    EXPECT_GE(passes, c.low) << c.years;
    EXPECT_LE(passes, c.high) << c.years;
  }
  // At loyalty 45 only incitement is left: 100 − 55 − y.
  m_lord->LoyaltyField().Assign(45);
  ServeYears(m_lord, 5);
  EXPECT_EQ(Passes(1000, [&] { return RebellionTest(m_lord); }), 0);
  m_lord->SetIncited(true);
  const int incited = Passes(1000, [&] { return RebellionTest(m_lord); });
  EXPECT_GE(incited, 360);  // 40 %
  EXPECT_LE(incited, 440);
}

TEST_F(TiesTest, ARoyalGeneralNeverRebelsOrDefectsByTheLoyaltyDraw) {
  m_lord->FatherField() = 0;  // the king's son
  m_lord->LoyaltyField().Assign(0);
  ServeYears(m_lord, 8);
  CGeneral* brother = MakeGeneral(3, m_town);
  brother->FatherField() = 0;
  brother->LoyaltyField().Assign(0);
  ServeYears(brother, 8);
  CGeneral* armyLeader = MakeGeneral(4, m_town);
  armyLeader->FatherField() = 0;
  armyLeader->LoyaltyField().Assign(0);
  ServeYears(armyLeader, 8);
  CArmyUnit* army = MakeArmy(0, armyLeader, 20);
  army->FoodField() = 3000;
  for (bool incited : {false, true}) {
    for (CGeneral* p : {m_lord, brother, armyLeader}) p->SetIncited(incited);
    EXPECT_EQ(Passes(300, [&] { return RebellionTest(m_lord); }), 0);
    EXPECT_EQ(Passes(300, [&] { return DefectionTest(brother); }), 0);
  }
  // The army's own draw is by its food, not by standing: a fed royal army may go.
  armyLeader->SetIncited(false);
  EXPECT_EQ(Passes(100, [&] { return ArmyDefectionTest(armyLeader); }), 100);
}

TEST_F(TiesTest, AnArmyWithoutFoodNeverDefectsByTheFoodDraw) {
  CGeneral* leader = MakeGeneral(3, m_town);
  leader->LoyaltyField().Assign(0);
  ServeYears(leader, 6);
  CArmyUnit* army = MakeArmy(0, leader, 400);
  army->FoodField() = 0;
  EXPECT_EQ(Passes(500, [&] { return ArmyDefectionTest(leader); }), 0);
  // 100 × (100 / (400 / 20)) − 10² = 400: 40 %.
  army->FoodField() = 100;
  leader->LoyaltyField().Assign(10);
  const int fed = Passes(1000, [&] { return ArmyDefectionTest(leader); });
  EXPECT_GE(fed, 360);
  EXPECT_LE(fed, 440);
  // Not an army: never.
  leader->SetUnit(kUnitIdNone);
  EXPECT_EQ(Passes(50, [&] { return ArmyDefectionTest(leader); }), 0);
}

TEST_F(TiesTest, InitialFriendshipOfTwoKings) {
  CGeneral* free = MakeFreePerson(10, CMapPoint(5, 5));
  EXPECT_EQ(InitialFriendship(free, m_king), 5);
  struct Case {
    u8 friendship, zone;
    bool relatives;
    u8 expected;
  };
  const Case cases[] = {
      {0, 0, false, 5}, {10, 0, false, 10}, {10, 3, false, 8}, {15, 0, true, 14}, {7, 6, true, 7}, {0, 6, false, 2},
  };
  for (const Case& c : cases) {
    m_nation->FriendshipRef(1).Set(c.friendship);
    OfCulture(g_World.General(1), c.zone);
    g_World.General(1)->FatherField() = c.relatives ? 0 : CGeneral::kNoPerson;
    EXPECT_EQ(InitialFriendship(m_king, g_World.General(1)), c.expected)
        << int(c.friendship) << " " << int(c.zone) << " " << c.relatives;
  }
}

}  // namespace
