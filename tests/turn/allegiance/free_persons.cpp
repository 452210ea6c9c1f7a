// Free persons: the service offered to the city they stand on and the lord's answer, the
// nation founded on an empty city, the wandering destination in its order, and the debut of a
// son beside his father.
#include "turn/allegiance/allegiance_fixture.h"
#include "world/map/CellRules.h"

namespace {

class FreePersonTest : public AllegianceTest {
 protected:
  void SetUp() override {
    AllegianceTest::SetUp();
    m_free = MakeFreePerson(20, m_town->Position());
    OfCulture(m_free, 1);  // of another culture than the king: the computer never takes him by chance
  }
  // A seed whose draws are the values, in order, for the ranges given.
  static u32 SeedDrawing(const std::vector<std::pair<u16, u16>>& draws) {
    for (u32 seed = 1;; ++seed) {
      SeedRandom(seed);
      bool fits = true;
      for (const auto& [n, value] : draws) fits = fits && Random(n) == value;
      if (fits) return seed;
    }
  }

  CGeneral* m_free = nullptr;
};

TEST_F(FreePersonTest, TheOfferChanceByTiesAndCulture) {
  struct Case {
    u8 zone;
    bool tied;
    u16 chance;
  };
  CGeneral* father = MakeGeneral(11, m_town);
  for (const Case& c : {Case{0, false, 20}, Case{1, false, 20}, Case{2, false, 10}, Case{3, false, 10},
                        Case{6, false, 5}, Case{0, true, 80}, Case{3, true, 40}, Case{6, true, 20}}) {
    OfCulture(m_free, c.zone);
    m_free->FatherField() = c.tied ? father->Index() : CGeneral::kNoPerson;
    EXPECT_EQ(ServiceOfferChance(m_free, m_town), c.chance) << int(c.zone) << c.tied;
  }
  // A liege leading one of the city's units out on the map ties him too.
  m_free->FatherField() = CGeneral::kNoPerson;
  OfCulture(m_free, 0);
  CGeneral* leader = MakeGeneral(12, m_town);
  CArmyUnit* army = MakeArmy(0, leader, 50);
  army->LeaveHomeCity();
  m_free->SetLiege(leader->Index());
  EXPECT_EQ(ServiceOfferChance(m_free, m_town), 80);
}

TEST_F(FreePersonTest, NeverOfferedToTheNationHeLeft) {
  m_free->SetFormerNation(0);
  const u32 state = RandomState();
  OfferServiceAtCity(m_free, m_town);
  EXPECT_EQ(RandomState(), state);
  EXPECT_TRUE(m_free->IsFree());
}

TEST_F(FreePersonTest, ARefusalKeepsHimAwayAboutHalfTheTime) {
  // His father serves in the city (80 % to offer); nothing ties him to its lord or king, and
  // of another culture with abilities 1 the computer never takes him.
  m_free->FatherField() = MakeGeneral(11, m_town)->Index();
  SeedRandom(99);
  int kept = 0;
  for (int i = 0; i < 1000; ++i) {
    m_free->SetFormerNation(CGeneral::kNoNation);
    OfferServiceAtCity(m_free, m_town);
    ASSERT_TRUE(m_free->IsFree());
    kept += m_free->FormerNationIndex() == 0 ? 1 : 0;
  }
  EXPECT_GE(kept, 340);  // 80 % × 50 %
  EXPECT_LE(kept, 460);
}

TEST_F(FreePersonTest, TheComputerLordsAnswer) {
  CGeneral* liegeAtHome = MakeGeneral(12, m_city);
  CGeneral* liegeAbroad = MakeGeneral(13, m_enemyCity);
  struct Case {
    const char* what;
    u16 liege;
    u16 father;
    u8 zone;
    u8 ability;
    bool accepted;
  };
  const Case cases[] = {
      {"bound to the lord", 2, CGeneral::kNoPerson, 1, 1, true},
      {"bound to the king", 0, CGeneral::kNoPerson, 1, 1, true},
      {"the lord's son", CGeneral::kNoPerson, 2, 1, 1, true},
      {"the king's son", CGeneral::kNoPerson, 0, 1, 1, true},
      {"his liege serves the king", liegeAtHome->Index(), CGeneral::kNoPerson, 1, 1, true},
      {"his liege serves another king", liegeAbroad->Index(), CGeneral::kNoPerson, 1, 1, false},
      {"of the king's culture, abilities 300", CGeneral::kNoPerson, CGeneral::kNoPerson, 0, 100, true},
      {"of another culture, abilities 3", CGeneral::kNoPerson, CGeneral::kNoPerson, 1, 1, false},
  };
  for (const Case& c : cases) {
    m_free->SetLiege(c.liege);
    m_free->FatherField() = c.father;
    OfCulture(m_free, c.zone);
    for (u8* a : {&m_free->PoliticsField(), &m_free->BattleField(), &m_free->WitsField()}) *a = c.ability;
    EXPECT_EQ(ComputerLordAccepts(m_free, m_town, m_nation), c.accepted) << c.what;
  }
  // Otherwise abilities / 4, and 25 more for the king's culture: 25 % at abilities 3, and 75 %
  // at abilities 300 of another culture.
  auto accepted = [&](u8 zone, u8 ability) {
    OfCulture(m_free, zone);
    for (u8* a : {&m_free->PoliticsField(), &m_free->BattleField(), &m_free->WitsField()}) *a = ability;
    SeedRandom(5);
    int n = 0;
    for (int i = 0; i < 1000; ++i) n += ComputerLordAccepts(m_free, m_town, m_nation) ? 1 : 0;
    return n;
  };
  EXPECT_NEAR(accepted(0, 1), 250, 45);
  EXPECT_NEAR(accepted(1, 100), 750, 45);
  // A city without a lord takes nobody.
  m_free->SetLiege(0);
  m_town->RemoveGeneral(m_lord);
  EXPECT_FALSE(ComputerLordAccepts(m_free, m_town, m_nation));
}

TEST_F(FreePersonTest, APlayerAnswersInTheRecruitDialog) {
  MakePlayer(m_nation);
  m_free->FatherField() = MakeGeneral(11, m_town)->Index();
  // Declined: the king and he say so.
  std::string out = Run([&] { EXPECT_FALSE(PlayerLordDecides(m_free, m_town, m_nation)); });
  EXPECT_EQ(s_recruitDialogs, 1);
  EXPECT_EQ(Shown(out, 2121), 1);
  EXPECT_EQ(Shown(out, 2123), 1);
  // Accepted on an offer: he is a general of the city and they greet each other.
  s_recruitAnswer = 1;
  SeedRandom(SeedDrawing({{100, 0}}));
  out = Run([&] { OfferServiceAtCity(m_free, m_town); });
  EXPECT_TRUE(m_free->IsGeneral());
  EXPECT_EQ(m_free->City(), m_town);
  EXPECT_TRUE(m_town->HasGeneral(m_free));
  EXPECT_EQ(Shown(out, 2124), 1);
  EXPECT_EQ(Shown(out, 2125), 1);
  EXPECT_EQ(s_recruitDialogs, 2);
}

TEST_F(FreePersonTest, ANationFoundedOnAnEmptyCity) {
  CCity* empty = MakeCity(5, nullptr, CMapPoint(150, 150));
  empty->CultureItemSlotField(0) = 9;
  m_free->PositionField() = empty->Position();
  const std::string out = Run([&] { FoundNationOnEmptyCity(m_free); });
  CNation* nation = g_World.Nation(2);
  ASSERT_TRUE(nation->Exists());
  EXPECT_EQ(nation->King(), m_free);
  EXPECT_TRUE(m_free->IsKing());
  EXPECT_EQ(empty->OwnerNation(), nation);
  EXPECT_EQ(nation->Cities().Items(), std::vector<CCity*>{empty});
  EXPECT_EQ(empty->Lord(), m_free);
  EXPECT_TRUE(m_free->HasWife());
  EXPECT_TRUE(nation->OwnsCultureItem(9));
  EXPECT_EQ(nation->Friendship(m_nation), 5);  // a free person has no nation
  EXPECT_EQ(Shown(out, 2133), 1);
  EXPECT_EQ(Shown(out, 2138), 1);
}

TEST_F(FreePersonTest, NoNationOnACityThatIsNotEmptyOrForOneBoundAbroad) {
  CCity* empty = MakeCity(5, nullptr, CMapPoint(150, 150));
  m_free->PositionField() = empty->Position();
  CGeneral* liege = MakeFreePerson(21, CMapPoint(5, 5));
  liege->FatherField() = 1;  // a son of the king of nation 1
  const std::uint64_t before = g_World.Checksum();
  // Soldiers in the city.
  empty->SoldiersField() = 10;
  std::string out = Run([&] { FoundNationOnEmptyCity(m_free); });
  empty->SoldiersField() = 0;
  // Bound to a king; then bound to one whose relative is a king.
  m_free->SetLiege(1);
  out += Run([&] { FoundNationOnEmptyCity(m_free); });
  m_free->SetLiege(liege->Index());
  out += Run([&] { FoundNationOnEmptyCity(m_free); });
  m_free->SetLiege(CGeneral::kNoPerson);
  EXPECT_EQ(g_World.Checksum(), before);
  EXPECT_EQ(Shown(out, 2133), 0);
  // Every nation record in use: nothing is announced and nothing changes.
  for (u32 n = 2; n < kNationCount; ++n) g_World.Nation(n)->KingIdField() = 499;
  const std::uint64_t full = g_World.Checksum();
  out = Run([&] { FoundNationOnEmptyCity(m_free); });
  EXPECT_EQ(g_World.Checksum(), full);
  EXPECT_EQ(Shown(out, 2133), 0);
  EXPECT_EQ(Shown(out, 2138), 0);
  EXPECT_TRUE(m_free->IsFree());
}

TEST_F(FreePersonTest, TheWanderDestinationInItsOrder) {
  m_free->PositionField() = CMapPoint(10, 10);
  // A relative's city, unless the relative serves the nation he left.
  CGeneral* brother = MakeGeneral(11, m_enemyCity);
  brother->FatherField() = 800;
  m_free->FatherField() = 800;
  EXPECT_EQ(WanderDestination(m_free), m_enemyCity);
  m_free->SetFormerNation(1);
  // His liege's city, owned by another than the nation he left.
  m_free->SetLiege(m_lord->Index());
  EXPECT_EQ(WanderDestination(m_free), m_town);
  m_free->SetLiege(CGeneral::kNoPerson);
  brother->FatherField() = CGeneral::kNoPerson;
  m_free->SetFormerNation(CGeneral::kNoNation);
  // A warrior goes to the soldiers' city when its king or its region is of a culture near his;
  // otherwise the nearest cities are drawn (the nearest at once with this seed).
  m_enemyCity->SetTitle(CCity::kTechTactics, true);
  m_free->BattleField() = 70;
  OfCulture(m_free, 2);
  SeedRandom(SeedDrawing({{6, 1}}));
  EXPECT_EQ(WanderDestination(m_free), m_city);
  OfCulture(m_free, 1);
  EXPECT_EQ(WanderDestination(m_free), m_enemyCity);
  m_free->SetFormerNation(1);
  SeedRandom(SeedDrawing({{6, 1}}));
  EXPECT_EQ(WanderDestination(m_free), m_city);
  m_free->SetFormerNation(CGeneral::kNoNation);
  // A scholar, the city of learning, after his liege's.
  m_enemyCity->SetTitle(CCity::kTechTactics, false);
  m_town->SetTitle(CCity::kTechScholarship, true);
  m_free->PoliticsField() = 70;
  m_free->SetLiege(MakeGeneral(12, m_enemyCity)->Index());
  EXPECT_EQ(WanderDestination(m_free), m_enemyCity);
  m_free->SetLiege(CGeneral::kNoPerson);
  EXPECT_EQ(WanderDestination(m_free), m_town);
}

TEST_F(FreePersonTest, TheFifthNearestCityOnlyAfterFourWereSkippedOrNotDrawn) {
  m_free->PositionField() = CMapPoint(10, 10);
  // Cities by distance: 0 (50, 50), 2 (50, 80), 1 (90, 50), 5 (120, 120), then 6 and 7.
  MakeCity(5, nullptr, CMapPoint(120, 120));
  MakeCity(6, nullptr, CMapPoint(150, 150));
  MakeCity(7, nullptr, CMapPoint(200, 200));
  CCityList nearest;
  nearest.CollectByDistance(m_free->Position());
  ASSERT_EQ(nearest.GetAt(4), g_World.City(6));
  SeedRandom(SeedDrawing({{6, 0}, {5, 0}, {4, 0}, {3, 0}, {2, 1}}));
  EXPECT_EQ(WanderDestination(m_free), g_World.City(6));
  SeedRandom(SeedDrawing({{6, 0}, {5, 0}, {4, 0}, {3, 0}, {2, 0}}));
  EXPECT_EQ(WanderDestination(m_free), nullptr);
  SeedRandom(SeedDrawing({{6, 0}, {5, 3}}));
  EXPECT_EQ(WanderDestination(m_free), nearest.GetAt(1));
  // The four nearer cities skipped as the nation's he left: one draw, Random(2), for the fifth.
  for (int k = 0; k < 4; ++k) nearest.GetAt(k)->OwnerNationField() = 1;
  m_free->SetFormerNation(1);
  SeedRandom(SeedDrawing({{2, 1}}));
  EXPECT_EQ(WanderDestination(m_free), g_World.City(6));
  SeedRandom(SeedDrawing({{2, 0}}));
  EXPECT_EQ(WanderDestination(m_free), nullptr);
}

TEST_F(FreePersonTest, AWanderingStepOfTenToNineteenCells) {
  m_free->PositionField() = CMapPoint(10, 140);
  m_free->SetLiege(m_lord->Index());
  const CMapPoint from = m_free->Position();
  const int before = MapDistance(from, m_town->Position());
  WanderStep(m_free);
  const int walked = before - MapDistance(m_free->Position(), m_town->Position());
  EXPECT_GE(walked, 10);
  EXPECT_LE(walked, 19);
  // Near enough, he arrives.
  m_free->PositionField() = CMapPoint(52, 82);
  WanderStep(m_free);
  EXPECT_EQ(m_free->Position(), m_town->Position());
}

TEST_F(FreePersonTest, ADebutBesideTheFather) {
  auto waiting = [](u16 i, u16 father, u32 age) {
    CGeneral* p = g_World.General(i);
    p->Reset();
    p->KindAssign(CGeneral::kKindAwaitingDebut);
    p->FatherField() = father;
    p->SetOriginArea(0);
    p->SetBirthYear(g_World.Year() + 1 - age);
    return p;
  };
  // A free father: a grown son beside him, a child removed from the game.
  CGeneral* grown = waiting(30, m_free->Index(), 20);
  CGeneral* child = waiting(31, m_free->Index(), 5);
  DebutWithFather(grown, m_free);
  DebutWithFather(child, m_free);
  EXPECT_TRUE(grown->IsFree());
  EXPECT_LE(MapDistance(grown->Position(), m_free->Position()), 4);
  EXPECT_TRUE(child->IsFreeSlot());
  // A general father of a player: his city, the notice and the speech.
  MakePlayer(m_nation);
  CGeneral* son = waiting(32, m_lord->Index(), 20);
  CGeneral* little = waiting(33, m_lord->Index(), 5);
  std::string out = Run([&] { DebutWithFather(son, m_lord); });
  EXPECT_TRUE(son->IsGeneral());
  EXPECT_EQ(son->City(), m_town);
  EXPECT_EQ(Shown(out, 2016), 1);
  EXPECT_EQ(Shown(out, 2017), 1);
  out = Run([&] { DebutWithFather(little, m_lord); });
  EXPECT_TRUE(little->IsChild());
  EXPECT_EQ(little->Position(), m_town->Position());
  EXPECT_EQ(Shown(out, 2018), 1);
  // Any other father: nothing.
  CGeneral* late = waiting(34, 35, 20);
  waiting(35, CGeneral::kNoPerson, 50);
  DebutWithFather(late, g_World.General(35));
  EXPECT_TRUE(late->IsAwaitingDebut());
}

}  // namespace
