// Generals changing lord on their own: the target they go over to, defecting alone to the
// nearest city of the other side or leaving service, and going over with an army.
#include "turn/allegiance/allegiance_fixture.h"
#include "units/army/ArmyUnit.h"
#include "world/map/CellRules.h"

namespace {

class DefectorTest : public AllegianceTest {
 protected:
  void SetUp() override {
    AllegianceTest::SetUp();
    m_third = MakeNation(3);
    MakeCity(3, m_third, CMapPoint(120, 50));
    MakeGeneral(3, g_World.City(3));
    m_general = MakeGeneral(10, m_town);
    m_general->LoyaltyField().Assign(40);
  }
  // The king of nation 1 is his brother.
  void BrotherOfTheEnemyKing() {
    m_general->FatherField() = 800;
    g_World.General(1)->FatherField() = 800;
  }

  CNation* m_third = nullptr;
  CGeneral* m_general = nullptr;
};

TEST_F(DefectorTest, TheTargetByKinshipLiegeOrLiegeGeneralNeverTheFormerNation) {
  EXPECT_EQ(FindDefectionTarget(m_general), nullptr);
  BrotherOfTheEnemyKing();
  m_general->SetLiege(3);
  EXPECT_EQ(FindDefectionTarget(m_general), g_World.General(1));
  m_general->SetFormerNation(1);
  EXPECT_EQ(FindDefectionTarget(m_general), g_World.General(3));
  m_general->SetFormerNation(3);
  EXPECT_EQ(FindDefectionTarget(m_general), g_World.General(1));
  // Bound to a general of nation 1: that general's king, unless nation 1 is the one he left.
  CGeneral* liege = MakeGeneral(11, m_enemyCity);
  m_general->FatherField() = CGeneral::kNoPerson;
  m_general->SetLiege(liege->Index());
  m_general->SetFormerNation(CGeneral::kNoNation);
  EXPECT_EQ(FindDefectionTarget(m_general), g_World.General(1));
  m_general->SetFormerNation(1);
  EXPECT_EQ(FindDefectionTarget(m_general), nullptr);
}

TEST_F(DefectorTest, AloneToTheNearestCityOfTheOtherSide) {
  BrotherOfTheEnemyKing();
  CCity* near = MakeCity(4, m_enemy, CMapPoint(60, 82));
  ServeYears(m_general, 6);
  std::string out = Run([&] { DefectAlone(m_general); });
  EXPECT_EQ(m_general->City(), near);
  EXPECT_EQ(m_general->Nation(), m_enemy);
  EXPECT_FALSE(m_town->HasGeneral(m_general));
  ASSERT_NE(m_general->Unit(), nullptr);
  EXPECT_EQ(UnitKindOf(m_general->Unit()), kUnitKindMove);
  EXPECT_EQ(m_general->FormerNationIndex(), 0);
  EXPECT_EQ(m_general->Loyalty(), 90);  // 130 − 40, of the new king's culture
  EXPECT_EQ(m_general->YearsOfService(), 1);
  EXPECT_EQ(Shown(out, 2108), 1);  // other nations' news in full
  EXPECT_TRUE(ChronicleTexts().empty());

  // Told briefly, a defection between computer nations is not shown.
  CGeneral* other = MakeGeneral(12, m_town);
  other->FatherField() = 800;
  g_World.SetOption(kOptionBriefInfo, 1);
  out = Run([&] { DefectAlone(other); });
  EXPECT_EQ(other->Nation(), m_enemy);
  EXPECT_EQ(Shown(out, 2108), 0);
}

TEST_F(DefectorTest, APlayersGeneralDefectingIsToldAndWritten) {
  MakePlayer(m_nation);
  BrotherOfTheEnemyKing();
  MakeChild(20, m_king, g_World.Year() - 3)->SetTutor(m_general->Index());
  const std::string out = Run([&] { DefectAlone(m_general); });
  EXPECT_EQ(m_general->Nation(), m_enemy);
  EXPECT_EQ(Shown(out, 2106), 0);  // nobody else in the capital:
  EXPECT_EQ(Shown(out, 2108), 1);  // the game's box tells it instead
  EXPECT_EQ(Shown(out, 2107), 1);
  EXPECT_EQ(Shown(out, 2104), 0);  // the other side is no player's
  EXPECT_EQ(Shown(out, 9385), 1);
  EXPECT_EQ(ChronicleTexts(), std::vector<std::string>{"6 0 M9246"});
  EXPECT_EQ(g_World.General(20)->TutorIndex(), CGeneral::kNoPerson);
}

TEST_F(DefectorTest, WithoutATargetHeLeavesServiceNearWhereHeStood) {
  MakePlayer(m_nation);
  m_general->SetLiege(0);
  m_general->SetIncited(true);
  MakeArmy(0, m_general, 100);
  MakeChild(20, m_king, g_World.Year() - 3)->SetTutor(m_general->Index());
  const std::string out = Run([&] { DefectAlone(m_general); });
  EXPECT_TRUE(m_general->IsFree());
  EXPECT_EQ(m_general->CityIndex(), CGeneral::kNoCity);
  EXPECT_FALSE(m_town->HasGeneral(m_general));
  EXPECT_EQ(m_general->FormerNationIndex(), 0);
  EXPECT_EQ(m_general->LiegeIndex(), CGeneral::kNoPerson);
  EXPECT_FALSE(m_general->IsIncited());
  EXPECT_FALSE(g_World.ArmyUnit(0)->IsUsed());
  EXPECT_LE(MapDistance(m_general->Position(), m_town->Position()), 3);
  EXPECT_TRUE(IsMapPointInMap(m_general->Position()));
  for (u32 n : {2109u, 2110u, 9384u}) EXPECT_EQ(Shown(out, n), 1) << n;
  EXPECT_EQ(ChronicleTexts(), std::vector<std::string>{"6 0 M9245"});

  // A liege who serves another king stays his liege.
  CGeneral* other = MakeGeneral(12, m_town);
  other->SetLiege(MakeGeneral(13, m_enemyCity)->Index());
  Run([&] { LeaveService(other); });
  EXPECT_EQ(other->LiegeIndex(), 13);
}

TEST_F(DefectorTest, AnArmyGoesOverWithItsLeader) {
  BrotherOfTheEnemyKing();
  m_general->SetLiege(0);
  m_general->SetIncited(true);
  CArmyUnit* army = MakeArmy(0, m_general, 300);
  // Standing in his city with the army inside: nothing.
  const std::uint64_t before = g_World.Checksum();
  Run([&] { ArmyDefects(m_general); });
  EXPECT_EQ(g_World.Checksum(), before);

  army->LeaveHomeCity();
  army->MoveTo(CMapPoint(60, 70));
  const std::string out = Run([&] { ArmyDefects(m_general); });
  EXPECT_EQ(m_general->City(), m_enemyCity);  // the king's city
  EXPECT_EQ(m_general->Nation(), m_enemy);
  EXPECT_EQ(m_general->Unit(), army);
  EXPECT_GE(m_enemyCity->Units().Find(army), 0);
  EXPECT_LT(m_town->Units().Find(army), 0);
  EXPECT_EQ(army->Nation(), m_enemy);
  EXPECT_EQ(army->Position(), CMapPoint(60, 70));
  EXPECT_EQ(m_general->Loyalty(), 90);
  EXPECT_EQ(m_general->FormerNationIndex(), 0);
  EXPECT_EQ(m_general->LiegeIndex(), CGeneral::kNoPerson);
  EXPECT_FALSE(m_general->IsIncited());
  EXPECT_EQ(m_general->YearsOfService(), 1);
  EXPECT_EQ(Shown(out, 2117), 1);
}

TEST_F(DefectorTest, OfAnotherCultureTheDefectorStartsThirtyLower) {
  BrotherOfTheEnemyKing();
  OfCulture(m_general, 2);
  m_general->LoyaltyField().Assign(20);
  CArmyUnit* army = MakeArmy(0, m_general, 300);
  army->LeaveHomeCity();
  army->MoveTo(CMapPoint(60, 70));
  Run([&] { ArmyDefects(m_general); });
  EXPECT_EQ(m_general->Loyalty(), 80);  // min(100, 110 − 30)
}

}  // namespace
