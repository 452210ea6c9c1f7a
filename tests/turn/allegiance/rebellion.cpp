// Rebellions: the side a rebel takes his city to, independence and its missing nation record,
// who follows the rebel, how those who do not follow leave, and what a city's defection tells
// the players and writes into their chronicles.
#include "turn/allegiance/allegiance_fixture.h"
#include "units/army/ArmyUnit.h"
#include "units/MoveUnit.h"
#include "units/UnitServices.h"
#include "world/map/CellRules.h"
#include "world/person/Wife.h"

namespace {

class RebelTest : public AllegianceTest {
 protected:
  void SetUp() override {
    AllegianceTest::SetUp();
    m_third = MakeNation(3);
    m_thirdCity = MakeCity(3, m_third, CMapPoint(120, 50));
    MakeGeneral(3, m_thirdCity);
  }

  // Person i, a general of the city with the loyalty.
  static CGeneral* MakeServing(u16 i, CCity* city, u8 loyalty) {
    CGeneral* p = MakeGeneral(i, city);
    p->LoyaltyField().Assign(loyalty);
    return p;
  }

  static u8 Action(const CUnit* unit) { return static_cast<u8>(unit->Order() & kOrderActionMask); }
  static bool Standing(const CUnit* unit) { return (unit->Order() & kOrderStandingMask) != 0; }

  CNation* m_third = nullptr;
  CCity* m_thirdCity = nullptr;
};

TEST_F(RebelTest, ARelativeKingAbroadComesBeforeALiegeKing) {
  m_lord->FatherField() = 800;
  g_World.General(1)->FatherField() = 800;  // the king of nation 1 is his brother
  m_lord->SetLiege(3);                      // and he is bound to the king of nation 3
  const std::string out = Run([&] { Rebel(m_lord, true, true); });
  EXPECT_EQ(m_town->OwnerNation(), m_enemy);
  EXPECT_GE(m_enemy->Cities().Find(m_town), 0);
  EXPECT_LT(m_nation->Cities().Find(m_town), 0);
  EXPECT_EQ(m_lord->Nation(), m_enemy);
  EXPECT_TRUE(m_lord->IsGeneral());
  EXPECT_EQ(Shown(out, 2088), 1);
  EXPECT_EQ(s_popups, std::vector<std::string>{"2 M2095 모반"});
}

TEST_F(RebelTest, ALiegeKingThenALiegeGeneralsKing) {
  m_lord->SetLiege(3);
  Run([&] { Rebel(m_lord, false, true); });
  EXPECT_EQ(m_town->OwnerNation(), m_third);
  EXPECT_TRUE(s_popups.empty());  // not announced

  // Another city's lord bound to a general of nation 1 takes his city to nation 1.
  CCity* fort = MakeCity(4, m_nation, CMapPoint(20, 80));
  CGeneral* lord = MakeGeneral(4, fort);
  CGeneral* general = MakeGeneral(10, m_enemyCity);
  lord->SetLiege(general->Index());
  Run([&] { Rebel(lord, false, true); });
  EXPECT_EQ(fort->OwnerNation(), m_enemy);
}

TEST_F(RebelTest, WithoutATieTheRebelBreaksAwayAsANewNation) {
  m_nation->FriendshipRef(1).Set(6);
  m_nation->GiveCultureItem(5);
  m_town->CultureItemSlotField(0) = 7;
  m_nation->SetTreatyTurns(m_enemy, 20);
  m_nation->PowerField() = 321;
  m_nation->AccessionYearField() = static_cast<u16>(g_World.Year() - 10);
  const std::string out = Run([&] { Rebel(m_lord, true, true); });
  CNation* rebel = g_World.Nation(2);  // the first free record
  ASSERT_TRUE(rebel->Exists());
  EXPECT_EQ(rebel->King(), m_lord);
  EXPECT_TRUE(m_lord->IsKing());
  EXPECT_EQ(m_town->OwnerNation(), rebel);
  EXPECT_EQ(rebel->Cities().GetCount(), 1);
  EXPECT_LT(m_nation->Cities().Find(m_town), 0);
  EXPECT_STRNE(rebel->Name(), "");
  EXPECT_EQ(rebel->Culture(), m_lord->OriginCulture());
  // Friendship 0 with the old nation both ways; toward nation 1 (6 + 10 − 0) / 2.
  EXPECT_EQ(rebel->Friendship(m_nation), 0);
  EXPECT_EQ(m_nation->Friendship(rebel), 0);
  EXPECT_EQ(rebel->Friendship(m_enemy), 8);
  EXPECT_EQ(m_enemy->Friendship(rebel), 8);
  EXPECT_FALSE(rebel->HasTreatyWith(m_enemy));
  EXPECT_TRUE(m_nation->HasTreatyWith(m_enemy));
  // The old nation's items and the city's own.
  EXPECT_TRUE(rebel->OwnsCultureItem(5));
  EXPECT_TRUE(rebel->OwnsCultureItem(7));
  EXPECT_TRUE(m_nation->OwnsCultureItem(5));
  EXPECT_TRUE(m_lord->HasWife());
  EXPECT_EQ(rebel->AccessionYearField(), g_World.Year());
  // The crown opens the new nation's reign; the old nation's record is its own still.
  EXPECT_EQ(m_nation->Power(), 321);
  EXPECT_EQ(m_nation->AccessionYearField(), g_World.Year() - 10);
  EXPECT_EQ(m_nation->King(), m_king);
  EXPECT_EQ(Shown(out, 2096), 1);
  EXPECT_EQ(Shown(out, 2097), 0);  // the old king is no player's
  EXPECT_EQ(s_popups, std::vector<std::string>{"2 M2101 독립"});
  EXPECT_EQ(ChronicleTexts(), std::vector<std::string>{"1 255 M9198"});
}

TEST_F(RebelTest, APlayersLordBreakingAwayIsToldAndWritten) {
  MakePlayer(m_nation);
  MakeServing(5, m_city, 100);  // the best other general of the capital
  CGeneral* pupil = MakeChild(20, m_king, g_World.Year() - 3);
  pupil->SetTutor(m_lord->Index());
  const std::string out = Run([&] { Rebel(m_lord, true, true); });
  ASSERT_TRUE(m_lord->IsKing());
  EXPECT_EQ(Shown(out, 2096), 1);
  EXPECT_EQ(Shown(out, 2097), 1);
  EXPECT_EQ(Shown(out, 2098), 1);
  EXPECT_EQ(Shown(out, 9385), 1);
  EXPECT_EQ(ChronicleTexts(), (std::vector<std::string>{"1 255 M9198", "2 0 M9242"}));
}

TEST_F(RebelTest, WithoutAFreeNationRecordNothingHappens) {
  for (u32 n = 4; n < kNationCount; ++n) g_World.Nation(n)->KingIdField() = 499;
  g_World.Nation(2)->KingIdField() = 498;
  ASSERT_EQ(g_World.FreeNationSlot(), nullptr);
  MakeServing(5, m_town, 95);  // would leave
  const std::uint64_t before = g_World.Checksum();
  const u32 state = RandomState();
  const std::string out = Run([&] { Rebel(m_lord, true, true); });
  EXPECT_EQ(g_World.Checksum(), before);
  EXPECT_EQ(RandomState(), state);
  EXPECT_EQ(Shown(out, 2096), 0);
  EXPECT_TRUE(s_popups.empty());
  EXPECT_EQ(m_town->Persons().GetCount(), 2);
  // Independence called directly keeps the same test.
  Run([&] { Independence(m_lord, true); });
  EXPECT_EQ(g_World.Checksum(), before);
}

TEST_F(RebelTest, WouldFollowTheLeader) {
  CGeneral* inCity = MakeServing(11, m_town, 50);  // a liege who lives in the city
  CGeneral* elsewhere = MakeServing(12, m_city, 50);
  CGeneral* abroad = MakeServing(13, m_enemyCity, 50);
  CGeneral* cityless = MakeFreePerson(14, CMapPoint(5, 5));
  CGeneral* q = MakeServing(10, m_town, 50);
  struct Case {
    const char* what;
    u8 loyalty;
    u16 father;
    bool sonInLaw;
    u8 zone;
    const CGeneral* liege;
    bool follows;
  };
  const Case cases[] = {
      {"no liege", 89, CGeneral::kNoPerson, false, 0, nullptr, true},
      {"loyalty 90", 90, CGeneral::kNoPerson, false, 0, nullptr, false},
      {"royal", 10, 0, false, 0, nullptr, false},
      {"kin", 10, 700, false, 0, nullptr, false},
      {"son-in-law", 10, CGeneral::kNoPerson, true, 0, nullptr, false},
      {"other culture", 10, CGeneral::kNoPerson, false, 1, nullptr, false},
      {"bound to the king", 10, CGeneral::kNoPerson, false, 0, m_king, false},
      {"bound abroad", 10, CGeneral::kNoPerson, false, 0, abroad, true},
      {"bound to a cityless person", 10, CGeneral::kNoPerson, false, 0, cityless, true},
      {"bound to one of his city", 10, CGeneral::kNoPerson, false, 0, inCity, true},
      {"bound to one of another city", 10, CGeneral::kNoPerson, false, 0, elsewhere, false},
  };
  m_king->FatherField() = 700;
  for (const Case& c : cases) {
    q->LoyaltyField().Assign(c.loyalty);
    q->FatherField() = c.father;
    q->SetSonInLaw(c.sonInLaw);
    OfCulture(q, c.zone);
    q->SetLiege(c.liege ? c.liege->Index() : CGeneral::kNoPerson);
    EXPECT_EQ(WouldFollow(q, m_lord), c.follows) << c.what;
  }
}

TEST_F(RebelTest, KingsAndTutorsLeaveTheLordStays) {
  CGeneral* tutor = MakeServing(10, m_town, 10);
  MakeChild(20, m_king, g_World.Year() - 3)->SetTutor(10);
  CGeneral* bound = MakeServing(11, m_town, 50);
  bound->SetLiege(m_lord->Index());
  CGeneral* loyal = MakeServing(12, m_town, 95);
  CGeneral* boundAbroad = MakeServing(13, m_town, 50);
  boundAbroad->SetLiege(MakeGeneral(14, m_enemyCity)->Index());
  MakeChild(21, m_king, g_World.Year() - 2)->SetTutor(m_lord->Index());  // the lord tutors, and stays
  CGeneralList persons;
  for (CGeneral* p : {tutor, m_lord, m_king, bound, loyal}) persons.AddTail(p);
  CGeneralList join;
  CGeneralList leave;
  const u32 state = RandomState();
  SplitCityPersons(persons, join, leave, m_lord, true);
  EXPECT_EQ(RandomState(), state);  // nobody was left to chance
  EXPECT_EQ(join.Items(), (std::vector<CGeneral*>{m_lord, bound}));
  EXPECT_EQ(leave.Items(), (std::vector<CGeneral*>{tutor, m_king, loyal}));

  // Going over to a king: one bound to a general of that king follows without a draw.
  persons.RemoveAll();
  persons.AddTail(boundAbroad);
  SplitCityPersons(persons, join, leave, g_World.General(1), false);
  EXPECT_EQ(join.Items(), std::vector<CGeneral*>{boundAbroad});
  EXPECT_EQ(RandomState(), state);
}

TEST_F(RebelTest, LeaversGoToTheirKingsCityByMoveUnitOrTheirUnitsOrder) {
  m_lord->SetLiege(3);  // the town goes to nation 3
  CGeneral* walker = MakeServing(10, m_town, 95);
  CGeneral* fieldLeader = MakeServing(11, m_town, 95);
  CArmyUnit* field = MakeArmy(0, fieldLeader, 200);
  field->LeaveHomeCity();
  field->MoveTo(CMapPoint(55, 85));
  CGeneral* insideLeader = MakeServing(12, m_town, 95);
  MakeArmy(1, insideLeader, 100);
  Run([&] { Rebel(m_lord, false, true); });
  ASSERT_EQ(m_town->OwnerNation(), m_third);

  // On foot: a move unit ordered home to the king's city.
  EXPECT_EQ(walker->City(), m_city);
  EXPECT_FALSE(m_town->HasGeneral(walker));
  ASSERT_NE(walker->Unit(), nullptr);
  EXPECT_EQ(UnitKindOf(walker->Unit()), kUnitKindMove);
  EXPECT_EQ(walker->Unit()->TargetCity(), m_city);
  EXPECT_EQ(Action(walker->Unit()), kUnitActionMove);
  EXPECT_TRUE(Standing(walker->Unit()));
  EXPECT_GE(m_city->Units().Find(walker->Unit()), 0);
  // His army out on the map turns for home.
  EXPECT_EQ(fieldLeader->City(), m_city);
  EXPECT_EQ(fieldLeader->Unit(), field);
  EXPECT_GE(m_city->Units().Find(field), 0);
  EXPECT_LT(m_town->Units().Find(field), 0);
  EXPECT_EQ(field->TargetCity(), m_city);
  EXPECT_EQ(Action(field), kUnitActionMove);
  EXPECT_TRUE(Standing(field));
  EXPECT_EQ(field->Nation(), m_nation);
  // An army inside the city is dissolved; he walks.
  EXPECT_FALSE(g_World.ArmyUnit(1)->IsUsed());
  ASSERT_NE(insideLeader->Unit(), nullptr);
  EXPECT_EQ(UnitKindOf(insideLeader->Unit()), kUnitKindMove);
  EXPECT_EQ(insideLeader->City(), m_city);
  // The lord stayed and serves the new nation.
  EXPECT_EQ(m_town->Lord(), m_lord);
  EXPECT_EQ(m_town->Persons().GetCount(), 1);
}

TEST_F(RebelTest, WithoutMoveRecordsALeaverStandsInHisDestinationAtOnce) {
  CGeneral* walker = MakeServing(10, m_town, 95);
  UseEveryMoveUnit();
  LeaveRebelCity(walker);
  EXPECT_EQ(walker->City(), m_city);
  EXPECT_TRUE(m_city->HasGeneral(walker));
  EXPECT_FALSE(m_town->HasGeneral(walker));
  EXPECT_EQ(walker->Position(), m_city->Position());
  EXPECT_EQ(walker->Unit(), nullptr);
}

TEST_F(RebelTest, WithNoOtherCityOfHisNationALeaverStaysAFreePerson) {
  // A general of the king's own city whose nation keeps no other city.
  m_town->SetOwner(m_enemy, false);
  CGeneral* general = MakeServing(10, m_city, 95);
  MakeArmy(0, general, 100);
  LeaveRebelCity(general);
  EXPECT_TRUE(general->IsFree());
  EXPECT_EQ(general->CityIndex(), CGeneral::kNoCity);
  EXPECT_FALSE(m_city->HasGeneral(general));
  EXPECT_EQ(general->Position(), m_city->Position());
  EXPECT_EQ(general->Unit(), nullptr);
  EXPECT_FALSE(g_World.ArmyUnit(0)->IsUsed());
}

TEST_F(RebelTest, ACityDefectionToldToBothPlayersAndWritten) {
  MakePlayer(m_nation);
  MakePlayer(m_enemy);
  MakeServing(5, m_city, 100);
  m_lord->FatherField() = 800;
  g_World.General(1)->FatherField() = 800;
  m_lord->SetLiege(0);
  m_town->CultureItemSlotField(0) = 7;
  m_town->CultureItemSlotField(1) = 8;
  m_enemy->GiveCultureItem(8);
  MakeChild(20, m_king, g_World.Year() - 3)->SetTutor(m_lord->Index());
  const std::string out = Run([&] { Rebel(m_lord, true, true); });
  ASSERT_EQ(m_town->OwnerNation(), m_enemy);
  for (u32 n : {2088u, 2089u, 2090u, 2092u, 9385u}) EXPECT_EQ(Shown(out, n), 1) << n;
  EXPECT_EQ(Shown(out, 2091), 0);  // the enemy's capital has no other general
  EXPECT_EQ(s_popups, std::vector<std::string>{"2 M2095 모반"});
  EXPECT_EQ(ChronicleTexts(), (std::vector<std::string>{"6 0 M9243", "6 1 M9244"}));
  EXPECT_TRUE(m_enemy->OwnsCultureItem(7));
  EXPECT_TRUE(m_enemy->OwnsCultureItem(8));
  EXPECT_EQ(m_lord->LiegeIndex(), CGeneral::kNoPerson);
  EXPECT_EQ(g_World.General(20)->TutorIndex(), CGeneral::kNoPerson);
}

}  // namespace
