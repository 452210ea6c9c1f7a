// Service and rank: the loyalty with which each way into service starts, the crown taken and
// laid down, debuts, changing city and the escape from a caught unit.
#include <gtest/gtest.h>

#include <algorithm>

#include "units/army/ArmyUnit.h"
#include "units/transport/TransportUnit.h"
#include "world/map/CellRules.h"
#include "world/person/life_fixture.h"

namespace {

// The fixture adds two helpers to the shared life fixture: one gives a person's home area a chosen
// culture zone, the other foretells a random draw, so that the tests can state exact loyalties
// instead of ranges.
class PersonServiceTest : public PersonLifeTest {
 protected:
  // Area i of the culture zone.
  static u8 AreaOfCulture(u8 i, u8 zone) {
    // The zone is written into the world's area, so people who share area i share the change. The
    // index comes back so that the call can stand inside SetOriginArea.
    g_World.Area(i)->CultureZoneField() = zone;
    return i;
  }
  // The draw Random(n) that the seed gives first.
  static u16 FirstDraw(u32 seed, u16 n) {
    // Seeding again after the draw rewinds the generator, so the code under test meets the same
    // number. This holds only while its first draw has the same n; an earlier draw, or one with
    // another range, would break the expected loyalty.
    SeedRandom(seed);
    const u16 r = Random(n);
    SeedRandom(seed);
    return r;
  }
};

TEST_F(PersonServiceTest, LoyaltyOfANewServiceAfterTheCityChangedHands) {
  struct Case {
    const char* name;
    u8 culture;
    bool former;
    u32 base;  // before Random(10)
    bool liege;
  };
  // The last column follows from the loyalty: from 80 up he takes the king, person 0, as his
  // liege. In the second case even a draw of 9 gives only 69 + 9 = 78, and in the third 70 + 9 =
  // 79, so both stay without one.
  const Case cases[] = {
      {"his culture, back to his former nation", 0, true, 80, true},
      {"distance 1, former nation", 1, true, 69, false},  // 60 + 9: below 80 whatever is drawn
      {"his culture, a new nation", 0, false, 70, false},
      {"distance 6, a new nation", 6, false, 10, false},
  };
  u32 seed = 11;
  for (const Case& c : cases) {
    CGeneral* p = MakeGeneral(5, m_city);
    p->SetOriginArea(AreaOfCulture(3, c.culture));
    p->SetFormerNation(c.former ? 0 : 1);
    p->SetLiege(CGeneral::kNoPerson);
    // The three marks and the merit are set beforehand so that the checks below show
    // EnterNewService clearing them.
    p->SetIncited(true);
    p->SetSentToRecruit(true);
    p->SetSonInLaw(true);
    p->MeritField().Assign(90);
    // Foretold as the last step before the call, so that no setup step can use up the draw. The
    // seed moves on with each case.
    const u16 r = FirstDraw(++seed, 10);
    p->EnterNewService(m_nation);
    EXPECT_EQ(p->Loyalty(), c.base + r) << c.name;
    EXPECT_EQ(p->LiegeIndex(), c.liege ? 0 : CGeneral::kNoPerson) << c.name;
    EXPECT_EQ(p->FormerNationIndex(), CGeneral::kNoNation) << c.name;
    EXPECT_FALSE(p->IsIncited() || p->IsSentToRecruit() || p->IsSonInLaw()) << c.name;
    EXPECT_EQ(p->Merit(), 0) << c.name;
    EXPECT_EQ(p->ServiceYear(), g_World.Year()) << c.name;
    // Person 5 is built anew in the next round, so he must not stay in the city's list.
    m_city->RemoveGeneral(p);
  }
  // The new king himself changes nothing.
  m_king->LoyaltyField().Assign(40);
  m_king->EnterNewService(m_nation);
  EXPECT_EQ(m_king->Loyalty(), 40);
}

TEST_F(PersonServiceTest, LoyaltyOfARecruitByHisTiesAndCulture) {
  // Person 5 plays two parts: the father in the first case and the liege in the second. Both ties
  // lead to a general who serves in the city joined.
  CGeneral* father = MakeGeneral(5, m_city);
  CGeneral* foreignKing = g_World.General(1);
  struct Case {
    const char* name;
    u16 fatherLink;
    u8 culture;
    u16 liege;
    u16 n;
    u32 base;
    u16 liegeAfter;
  };
  // n is the range of the draw added to the base, so a draw of 19 gives a man with a tie 99 and a
  // draw of 9 gives one of another culture 69. A liege who serves there is kept, while the foreign
  // king, person 1, gives way to king 0.
  const Case cases[] = {
      {"his father serves there", 5, 0, CGeneral::kNoPerson, 20, 80, 0},
      {"his liege serves there", CGeneral::kNoPerson, 0, 5, 20, 80, 5},
      {"of the king's culture", CGeneral::kNoPerson, 0, CGeneral::kNoPerson, 30, 60, 0},
      {"of another culture", CGeneral::kNoPerson, 4, CGeneral::kNoPerson, 10, 60, 0},
      {"bound to a foreign king", CGeneral::kNoPerson, 0, 1, 30, 60, 0},
  };
  u32 seed = 30;
  for (const Case& c : cases) {
    CGeneral* p = MakeFreePerson(6, CMapPoint(60, 60));
    p->FatherField() = c.fatherLink;
    p->SetOriginArea(AreaOfCulture(4, c.culture));
    p->SetLiege(c.liege);
    const u16 r = FirstDraw(++seed, c.n);
    p->JoinAsGeneral(m_city);
    EXPECT_EQ(p->Loyalty(), c.base + r) << c.name;
    EXPECT_EQ(p->LiegeIndex(), c.liegeAfter) << c.name;
    EXPECT_TRUE(p->IsGeneral()) << c.name;
    EXPECT_TRUE(m_city->HasGeneral(p)) << c.name;
    EXPECT_TRUE(p->HasActed()) << c.name;
    m_city->RemoveGeneral(p);
  }
  // The table rests on these two kinds: the tie must lead to a serving general, and the bond in
  // the last case to a king of another nation.
  EXPECT_TRUE(father->IsGeneral());
  EXPECT_TRUE(foreignKing->IsKing());
}

TEST_F(PersonServiceTest, ARecruitersRecruitWalksToHisCity) {
  CGeneral* recruiter = MakeGeneral(5, m_city, 80);
  // Standing on the recruiter's city: he is in at once, with no unit.
  CGeneral* near = MakeFreePerson(6, m_city->Position());
  // The halving drops the remainder: a draw of 39 adds 19, so this recruit starts with 40 to 59.
  const u16 r = FirstDraw(7, 40);
  near->JoinRecruiter(recruiter);
  EXPECT_EQ(near->Loyalty(), 40 + r / 2);
  EXPECT_TRUE(m_city->HasGeneral(near));
  EXPECT_EQ(near->Unit(), nullptr);
  EXPECT_TRUE(near->HasActed());

  // Standing elsewhere, recruited by a general sent to recruit: he walks home in a move unit.
  recruiter->SetSentToRecruit(true);
  CGeneral* far = MakeFreePerson(7, CMapPoint(70, 50));
  far->SetOriginArea(AreaOfCulture(5, 2));
  const u16 r2 = FirstDraw(8, 40);
  far->JoinRecruiter(recruiter);
  // The 2 is the culture zone given to his home area. Without the cap a draw of 39 would make 40 +
  // 2 + 19 + 45 = 106, so the limit of 100 is within reach here.
  EXPECT_EQ(far->Loyalty(), std::min(100, 40 + 2 + r2 / 2 + 45));
  ASSERT_NE(far->Unit(), nullptr);
  EXPECT_EQ(UnitKindOf(far->Unit()), kUnitKindMove);
  EXPECT_EQ(far->Unit()->TargetCity(), m_city);
  EXPECT_TRUE(far->Unit()->HasActed());
  // While he walks he belongs to the city by his city index and through its list of units, but he
  // does not yet count among the generals present.
  EXPECT_FALSE(m_city->HasGeneral(far));
  EXPECT_GE(m_city->Units().Find(far->Unit()), 0);
  EXPECT_EQ(far->CityIndex(), 0);
}

TEST_F(PersonServiceTest, ADefectorsLoyaltyAndHisUnit) {
  struct Case {
    u8 before;
    u8 culture;
    u8 after;
  };
  // A man with little loyalty to his old nation serves the new one better: 20 becomes 100 where
  // 100 becomes 30. Five steps of culture lower both results, to 80 and to 0.
  const Case cases[] = {{100, 0, 30}, {100, 5, 0}, {20, 0, 100}, {20, 5, 80}};
  for (const Case& c : cases) {
    CGeneral* p = MakeGeneral(5, m_enemyCity);
    p->SetOriginArea(AreaOfCulture(6, c.culture));
    p->LoyaltyField().Assign(c.before);
    p->Defect(m_city, false);
    EXPECT_EQ(p->Loyalty(), c.after) << int(c.before) << " " << int(c.culture);
    EXPECT_EQ(p->FormerNationIndex(), 1);
    EXPECT_EQ(p->CityIndex(), 0);
    // Without a unit he travels in a move unit to his new city.
    ASSERT_NE(p->Unit(), nullptr);
    EXPECT_EQ(p->Unit()->TargetCity(), m_city);
    // The move unit is dissolved so that the next round can build person 5 again without a unit
    // left over from this one.
    p->Unit()->Disband(true, true);
  }

  // An army inside its city goes out beside him and keeps its place with keepUnitThere.
  CGeneral* p = MakeGeneral(6, m_enemyCity);
  CArmyUnit* army = MakeArmy(0, p, 300);
  // Standing on the city's own cell is what makes the army count as inside. Defect has to put it
  // on a neighbouring cell, hence the distance of 1 below.
  army->PositionField() = m_enemyCity->Position();
  p->Defect(m_city, true);
  EXPECT_EQ(p->Unit(), army);
  EXPECT_EQ(MapDistance(army->Position(), m_enemyCity->Position()), 1);
  EXPECT_GE(m_city->Units().Find(army), 0);
  EXPECT_FALSE(m_city->HasGeneral(p));
  // With true as the second argument the army gets no target and so does not set out for the new
  // city, although it is already listed there.
  EXPECT_EQ(army->TargetKind(), kTargetKindNone);
}

TEST_F(PersonServiceTest, BecomingKingStartsANewReign) {
  CGeneral* heir = MakeGeneral(5, m_city);
  heir->LoyaltyField().Assign(60);
  heir->MeritField().Assign(200);
  heir->SetSonInLaw(true);
  CGeneral* waiting = MakeChild(6, heir, 1180);
  // A child who still awaits his debut is the one relative whom the accession removes. His slot is
  // free afterwards, so he is missing from the count of children.
  waiting->KindAssign(CGeneral::kKindAwaitingDebut);
  CGeneral* son = MakeGeneral(7, m_city);
  son->FatherField() = 5;
  MakeChild(8, heir, 1196);
  CWife* consort = MakeConsort(0, heir);
  MakeDaughter(0, consort);
  // The figures of the old reign are set to values other than their cleared ones, or the checks
  // after BecomeKing would pass without any reset.
  m_nation->PowerField() = 900;
  m_nation->EpithetField() = 7;
  m_nation->WarsWonField() = 12;
  m_nation->ReignStatistic1Field() = 3;
  m_nation->WarsWonUnderKingField() = 2;
  m_city->PolicyAssign(CCity::kPolicyDomestic);
  // A year other than the fixture's 1200 shows that the service year and the accession year come
  // from the world's current date.
  g_World.YearField() = 1234;
  // The nation names its new king before BecomeKing runs. The test keeps that order: first the
  // king's index, then the accession.
  m_nation->KingIdField() = 5;

  heir->BecomeKing();

  EXPECT_TRUE(heir->IsKing());
  EXPECT_EQ(heir->Loyalty(), 100);
  EXPECT_EQ(heir->Merit(), 0);
  EXPECT_EQ(heir->ServiceYear(), 1234);
  EXPECT_TRUE(heir->IsSonInLaw());  // kept
  EXPECT_TRUE(waiting->IsFreeSlot());
  EXPECT_EQ(m_nation->Power(), 0);
  EXPECT_EQ(m_nation->Epithet(), CNation::kNoEpithet);
  EXPECT_EQ(m_nation->WarsWonField(), 0);
  EXPECT_EQ(m_nation->ReignStatistic1Field(), 0);
  EXPECT_EQ(m_nation->WarsWonUnderKingField(), 0);
  EXPECT_EQ(m_nation->ChildrenAtAccessionField(), 3);  // a general, a child and a daughter
  EXPECT_EQ(m_nation->AccessionYearField(), 1234);
  EXPECT_EQ(m_city->Policy(), CCity::kPolicyDirect);
  EXPECT_TRUE(son->IsGeneral());
}

TEST_F(PersonServiceTest, AReleasedKingStepsDownFirst) {
  CWife* consort = MakeConsort(0, m_king);
  // The king's household is prepared to show what his release undoes: the pregnancy ends and the
  // daughter's slot is freed, while the marriage lasts. The prince loses his tutor.
  consort->PregnancyAssign(3);
  consort->SetExpectsSon(true);
  CDaughter* daughter = MakeDaughter(0, consort);
  CGeneral* prince = MakeChild(5, m_king, 1196);
  prince->SetTutor(1);
  CArmyUnit* army = MakeArmy(0, m_king, 500);
  army->PositionField() = m_city->Position();
  m_king->SetActed(true);

  m_king->Release(true, true);

  EXPECT_TRUE(m_king->IsFree());
  EXPECT_EQ(m_king->Loyalty(), 100);
  EXPECT_EQ(m_king->ServiceYear(), CGeneral::kNotInService);
  EXPECT_EQ(m_king->CityIndex(), CGeneral::kNoCity);
  EXPECT_FALSE(m_king->HasActed());
  EXPECT_FALSE(m_city->HasGeneral(m_king));
  EXPECT_FALSE(army->IsUsed());
  EXPECT_FALSE(consort->IsPregnant());
  EXPECT_FALSE(consort->ExpectsSon());
  EXPECT_TRUE(consort->IsMarried());
  EXPECT_TRUE(daughter->IsFreeSlot());
  EXPECT_EQ(prince->TutorIndex(), CGeneral::kNoPerson);
}

TEST_F(PersonServiceTest, DebutsAtSevenAndAtEight) {
  // The year of birth counts as the first year of life: 1200 - 1194 + 1 = 7. One year more, at 8,
  // and the debut makes him a general instead of a child.
  CGeneral* young = MakeChild(5, nullptr, 1194);  // 7 in 1200
  young->KindAssign(CGeneral::kKindAwaitingDebut);
  young->SetLiege(0);
  young->DebutAtCity(m_city);
  EXPECT_TRUE(young->IsChild());
  EXPECT_EQ(young->CityIndex(), CGeneral::kNoCity);
  // At seven he stands on the city's cell but belongs to no city, so the position alone does not
  // tell whether somebody serves there.
  EXPECT_EQ(young->Position(), m_city->Position());
  EXPECT_EQ(young->LiegeIndex(), CGeneral::kNoPerson);
  EXPECT_FALSE(m_city->HasGeneral(young));

  CGeneral* grown = MakeChild(6, nullptr, 1193);  // 8
  grown->KindAssign(CGeneral::kKindAwaitingDebut);
  grown->DebutAtCity(m_city);
  EXPECT_TRUE(grown->IsGeneral());
  EXPECT_EQ(grown->City(), m_city);
  EXPECT_TRUE(m_city->HasGeneral(grown));
  EXPECT_EQ(grown->ServiceYear(), 1200);
  EXPECT_EQ(grown->Position(), m_city->Position());

  // A free debut two diagonal steps away, or on the point itself when none is on the map.
  CGeneral* wanderer = MakeChild(7, nullptr, 1170);
  wanderer->KindAssign(CGeneral::kKindAwaitingDebut);
  wanderer->DebutAsFreePerson(CMapPoint(20, 20));
  EXPECT_TRUE(wanderer->IsFree());
  // A diagonal step counts as one in MapDistance, so two of them give 2.
  EXPECT_EQ(MapDistance(wanderer->Position(), CMapPoint(20, 20)), 2);
  // The first debut has made him a free person, so he must be put back to waiting before the
  // second.
  wanderer->KindAssign(CGeneral::kKindAwaitingDebut);
  wanderer->DebutAsFreePerson(CMapPoint(-10, -10));
  EXPECT_EQ(wanderer->Position(), CMapPoint(-10, -10));
}

TEST_F(PersonServiceTest, MovingWithoutAnyCityChangesNothing) {
  CGeneral* p = MakeFreePerson(5, CMapPoint(60, 60));
  p->MoveToCity(nullptr);
  EXPECT_EQ(p->CityIndex(), CGeneral::kNoCity);
  // A general's unit sent out moves with him to the new city's units.
  CGeneral* g = MakeGeneral(6, m_enemyCity);
  CArmyUnit* army = MakeArmy(0, g, 100);
  // The army is entered in the old city's list by hand, so that the move can be seen to take it
  // out there and put it into the new one.
  m_enemyCity->AddUnit(army);
  g->MoveToCity(m_city);
  EXPECT_EQ(g->City(), m_city);
  EXPECT_GE(m_city->Units().Find(army), 0);
  EXPECT_LT(m_enemyCity->Units().Find(army), 0);
  // A king moving ends the new city's delegation.
  m_enemyCity->PolicyAssign(CCity::kPolicyTransport);
  // An ordinary general goes first as the counterpart: his arrival leaves the policy alone, which
  // shows that the change afterwards is due to the king.
  MakeGeneral(10, m_city)->MoveToCity(m_enemyCity);
  EXPECT_EQ(m_enemyCity->Policy(), CCity::kPolicyTransport);
  m_king->MoveToCity(m_enemyCity);
  EXPECT_EQ(m_enemyCity->Policy(), CCity::kPolicyDirect);
  EXPECT_TRUE(m_enemyCity->HasGeneral(m_king));
}

// The fixture places a general's army at (54, 50) with an enemy army on two neighbouring cells.
// The tests then set the chance draw right at the border of the expected odds, once to fail and
// once to succeed.
class TryEscapeTest : public PersonServiceTest {
 protected:
  void SetUp() override {
    PersonServiceTest::SetUp();
    m_general = MakeGeneral(5, m_city, 40, 30, 20);
    m_army = MakeArmy(0, m_general, 600);
    // The second troop of 200 has no morale, in contrast to the 600 with morale 50. This
    // difference decides which soldiers stay when the army survives the escape.
    m_army->TroopSlot(1).BranchField().Assign(0);
    m_army->TroopSlot(1).SoldiersField().Assign(200);
    m_army->TroopSlot(0).MoraleField().Assign(50);
    m_army->TroopSlot(1).MoraleField().Assign(0);
    m_army->LeaveHomeCity();
    m_army->MoveTo(m_spot);
    // Two enemy armies beside him; the cell is his own nation's territory.
    CGeneral* foe1 = MakeGeneral(8, m_enemyCity);
    CGeneral* foe2 = MakeGeneral(9, m_enemyCity);
    m_foe = MakeArmy(1, foe1, 100);
    m_foe->LeaveHomeCity();
    m_foe->MoveTo(Step(m_spot, 0));
    CArmyUnit* other = MakeArmy(2, foe2, 100);
    other->LeaveHomeCity();
    other->MoveTo(Step(m_spot, 2));
    At(m_spot).TerritoryCityAssign(0);
  }
  static CMapPoint Step(CMapPoint p, u32 direction) {
    StepMapPoint(p, direction);
    return p;
  }
  // The escape with the generator set so that its chance draw gives the value.
  bool EscapeDrawing(u16 draw, bool withdrawing, bool alone) {
    // The state is set directly before the call so that the draw meets the chance itself. The
    // escape succeeds when the draw is below the percentage.
    SetRandomState(StateDrawing(100, draw));
    return m_general->TryEscape(m_foe, withdrawing, alone);
  }

  const CMapPoint m_spot = CMapPoint(54, 50);
  CGeneral* m_general = nullptr;
  CArmyUnit* m_army = nullptr;
  CArmyUnit* m_foe = nullptr;
};

TEST_F(TryEscapeTest, TheOddsOfAFightingArmy) {
  // Score 5 × 20 + 10 × 30 = 400 over pressure 20 + 10 = 30: 13 percent.
  EXPECT_FALSE(EscapeDrawing(13, false, false));
  EXPECT_EQ(m_general->Unit(), m_army);
  EXPECT_TRUE(m_army->IsUsed());
  EXPECT_TRUE(EscapeDrawing(12, false, false));
  // Half the soldiers go home wounded, the army is gone and he walks home.
  EXPECT_EQ(m_city->Wounded(), 400);
  EXPECT_FALSE(m_army->IsUsed());
  ASSERT_NE(m_general->Unit(), nullptr);
  EXPECT_EQ(UnitKindOf(m_general->Unit()), kUnitKindMove);
  EXPECT_EQ(m_general->Unit()->TargetCity(), m_city);
  EXPECT_GE(m_city->Units().Find(m_general->Unit()), 0);
}

TEST_F(TryEscapeTest, ASupportArmyLeftAloneKeepsItsTroopsWithMorale) {
  // Score 10 × 20 + 10 × 30 = 500 over 30: 16 percent.
  EXPECT_FALSE(EscapeDrawing(16, false, true));
  EXPECT_TRUE(EscapeDrawing(15, false, true));
  EXPECT_EQ(m_general->Unit(), m_army);
  EXPECT_EQ(m_army->TroopSlot(0).Soldiers(), 600);
  EXPECT_FALSE(m_army->TroopSlot(1).HasSoldiers());
  // The army itself survives here, so no half of it goes home. The 200 soldiers without morale are
  // simply gone and do not appear among the wounded.
  EXPECT_EQ(m_city->Wounded(), 0);
}

TEST_F(TryEscapeTest, WithdrawingAndNonFightingUnits) {
  // Withdrawing: 2 × (5 × 30 + 40 + 4 × 20) = 540 over 30: 18 percent.
  EXPECT_FALSE(EscapeDrawing(18, true, false));
  EXPECT_TRUE(EscapeDrawing(17, true, false));
  // A king in a transport always gets away.
  m_king->PoliticsField() = m_king->BattleField() = m_king->WitsField() = 1;
  CTransportUnit* transport = g_World.TransportUnit(0);
  // Directions 0 and 2 are taken by the enemy armies, so the transport starts on the cell in
  // direction 1.
  transport->Launch(Step(m_spot, 1), m_king, 0, 0);
  SetRandomState(StateDrawing(100, 99));
  EXPECT_TRUE(m_king->TryEscape(m_foe, false, false));
  EXPECT_FALSE(transport->IsUsed());
}

TEST_F(TryEscapeTest, WithoutAMoveUnitHeIsBackInHisCity) {
  // With the pool of move units used up nobody can walk home, so the escape, the recruiting and
  // the defection must each place the man straight into his city.
  UseEveryMoveUnit();
  EXPECT_TRUE(EscapeDrawing(0, false, false));
  EXPECT_EQ(m_general->Unit(), nullptr);
  EXPECT_TRUE(m_city->HasGeneral(m_general));
  EXPECT_EQ(m_general->Position(), m_city->Position());

  // The recruit and the defector likewise stand in their new city.
  CGeneral* recruit = MakeFreePerson(6, CMapPoint(70, 50));
  recruit->JoinRecruiter(m_king);
  EXPECT_EQ(recruit->Unit(), nullptr);
  EXPECT_TRUE(m_city->HasGeneral(recruit));
  CGeneral* defector = MakeGeneral(7, m_enemyCity);
  defector->Defect(m_city, false);
  EXPECT_EQ(defector->Unit(), nullptr);
  EXPECT_TRUE(m_city->HasGeneral(defector));
  EXPECT_EQ(defector->Position(), m_city->Position());
}

}  // namespace
