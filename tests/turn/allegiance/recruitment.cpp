// Recruiters: the chance of a recruit by branch, new talent found without a free person, the
// search of a general sent to recruit on both sides, the appeal of a recruiting specialist
// at the edges of P² and the approach he makes.
#include "turn/allegiance/allegiance_fixture.h"
#include "units/army/ArmyUnit.h"
#include "world/map/CellRules.h"

namespace {

class RecruitTest : public AllegianceTest {
 protected:
  void SetUp() override {
    AllegianceTest::SetUp();
    m_free = MakeFreePerson(20, CMapPoint(52, 82));
    m_lord->PoliticsField() = 60;
  }
  // Areas 1..6 are of culture zones 1..6: a person of area z stands z away from area 0.
  static void Zones() {
    for (u8 z = 1; z < 7; ++z) g_World.Area(z)->CultureZoneField() = z;
  }
  static void Everyone(u32 n) {
    for (u32 i = 0; i < n; ++i)
      if (g_World.General(i)->IsFreeSlot()) g_World.General(i)->KindAssign(CGeneral::kKindAwaitingDebut);
  }

  CGeneral* m_free = nullptr;
};

TEST_F(RecruitTest, TheChanceByBranch) {
  Zones();
  CGeneral* uncle = MakeGeneral(11, m_city);
  MakeFreePerson(21, CMapPoint(5, 5));  // a liege out of service
  CGeneral* foreignLiege = MakeGeneral(13, m_enemyCity);
  CGeneral* brotherAbroad = MakeGeneral(14, m_enemyCity);
  struct Case {
    const char* what;
    u8 former;
    u16 liege;
    u16 father;
    u8 zone;        // of the free person
    u8 liegeZone;   // of the foreign liege
    bool specialty;
    u16 chance;
  };
  constexpr u16 kNone = CGeneral::kNoPerson;
  const Case cases[] = {
      {"he left the recruiter's nation", 0, 0, kNone, 0, 0, true, 0},
      {"his liege is its king", 80, 0, kNone, 3, 0, false, 100},
      {"his father serves it", 80, kNone, 11, 3, 0, false, 100},
      {"a liege not in service: 7 - d", 80, 21, kNone, 3, 0, true, 4},
      {"a liege abroad: 30 + 7 × 6 - 7 × 5", 80, 13, kNone, 1, 3, false, 37},
      {"and with the specialty", 80, 13, kNone, 1, 3, true, 82},
      {"never below 0", 80, 13, kNone, 6, 6, false, 0},
      {"a brother abroad: 12 + 2 × 5", 80, kNone, 800, 2, 0, false, 22},
      {"and with the specialty", 80, kNone, 800, 2, 0, true, 44},
      {"anyone else, of the lord's culture: 0 + 14 + 30", 80, kNone, kNone, 0, 0, false, 44},
      {"and with the specialty", 80, kNone, kNone, 0, 0, true, 89},
      {"of culture 7 away", 80, kNone, kNone, 6, 0, false, 32},
  };
  for (const Case& c : cases) {
    m_free->SetFormerNation(c.former);
    m_free->SetLiege(c.liege);
    m_free->FatherField() = c.father;
    m_free->SetOriginArea(c.zone);
    foreignLiege->SetOriginArea(c.liegeZone);
    uncle->FatherField() = CGeneral::kNoPerson;
    if (c.father == 11) m_free->FatherField() = uncle->Index();
    brotherAbroad->FatherField() = c.father == 800 ? 800 : kNone;
    if (c.specialty)
      m_lord->GainSpecialty(5);
    else
      m_lord->LoseSpecialty(5);
    EXPECT_EQ(RecruitChance(m_lord, m_free), c.chance) << c.what;
  }
  // The base by the recruiter's standing: king 20, royal 15, kin 10, son-in-law 5.
  m_free->SetFormerNation(CGeneral::kNoNation);
  m_free->SetLiege(kNone);
  m_free->FatherField() = kNone;
  m_free->SetOriginArea(0);
  m_lord->LoseSpecialty(5);
  m_king->PoliticsField() = 60;
  EXPECT_EQ(RecruitChance(m_king, m_free), 64);
  m_lord->FatherField() = 0;
  EXPECT_EQ(RecruitChance(m_lord, m_free), 59);
  m_king->FatherField() = 700;
  m_lord->FatherField() = 700;
  EXPECT_EQ(RecruitChance(m_lord, m_free), 54);
  m_lord->FatherField() = kNone;
  m_lord->SetSonInLaw(true);
  EXPECT_EQ(RecruitChance(m_lord, m_free), 49);
}

TEST_F(RecruitTest, NewTalentDividesByOneInACityWithoutPersons) {
  CCity* empty = MakeCity(5, m_nation, CMapPoint(150, 150));
  m_lord->PoliticsField() = 100;
  m_lord->GainSpecialty(5);
  // (100 + 100 + 100) / (3 × 1): found every time.
  CGeneral* found = FindNewTalent(m_lord, empty);
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(found->IsFree());
  EXPECT_EQ(found->Position(), empty->Position());
  // Without a free record nobody is made, and nothing is drawn.
  Everyone(kPersonCount);
  const u32 state = RandomState();
  EXPECT_EQ(FindNewTalent(m_lord, empty), nullptr);
  EXPECT_EQ(RandomState(), state);
}

TEST_F(RecruitTest, AComputerRecruiterWinsTheFreePersonHeMeets) {
  m_free->SetLiege(0);  // bound to the recruiter's king: 100 %
  m_lord->SetSentToRecruit(true);
  m_lord->MeritField().Assign(240);
  m_free->SetIncited(true);
  m_free->SetFormerNation(1);
  m_free->MeritField().Assign(9);
  const std::string out = Run([&] { RecruitSearch(m_lord, m_town, m_free); });
  EXPECT_TRUE(m_free->IsGeneral());
  EXPECT_EQ(m_free->City(), m_town);
  EXPECT_TRUE(m_town->HasGeneral(m_free));
  EXPECT_EQ(m_free->Position(), m_town->Position());
  EXPECT_EQ(m_free->LiegeIndex(), 0);
  EXPECT_EQ(m_free->FormerNationIndex(), CGeneral::kNoNation);
  EXPECT_FALSE(m_free->IsIncited());
  EXPECT_TRUE(m_free->HasActed());
  EXPECT_EQ(m_free->Merit(), 0);
  EXPECT_EQ(m_free->YearsOfService(), 1);
  // 40 + 0 + Random(30) / 2 + 45 for a recruiter sent out.
  EXPECT_GE(m_free->Loyalty(), 85);
  EXPECT_LE(m_free->Loyalty(), 99);
  EXPECT_EQ(m_lord->Merit(), 255);
  EXPECT_TRUE(out.empty());
}

TEST_F(RecruitTest, WithoutAFreePersonInTheTerritoryATalentMayBeFound) {
  m_lord->PoliticsField() = 100;
  m_lord->GainSpecialty(5);
  m_lord->SetSentToRecruit(true);
  // The town holds the lord alone: (300) / 3 is sure; his chance, 0 + 14 + 45 + 50, too.
  const int before = CountPersonsInUse();
  Run([&] { RecruitSearch(m_lord, m_town, nullptr); });
  EXPECT_EQ(CountPersonsInUse(), before + 1);
  EXPECT_EQ(m_town->Persons().GetCount(), 2);
  CGeneral* recruit = m_town->Persons().GetAt(1);
  EXPECT_TRUE(recruit->IsGeneral());
  EXPECT_EQ(recruit->LiegeIndex(), 0);

  // A free person who took service meanwhile is no longer met: a talent is sought instead.
  CGeneral* taken = MakeGeneral(21, m_city);
  Run([&] { RecruitSearch(m_lord, m_town, taken); });
  EXPECT_EQ(taken->City(), m_city);
  EXPECT_EQ(m_town->Persons().GetCount(), 3);
}

TEST_F(RecruitTest, APlayersRecruiterAsksAndIsAnswered) {
  MakePlayer(m_nation);
  m_lord->PoliticsField() = 100;
  m_lord->GainSpecialty(5);
  // No talent to be found: he says so.
  Everyone(kPersonCount);
  std::string out = Run([&] { RecruitSearch(m_lord, m_town, nullptr); });
  EXPECT_EQ(Shown(out, 1206), 1);
  EXPECT_EQ(s_recruitDialogs, 0);
  g_World.ResetPersons(30);
  // A talent found but declined by the player is gone again.
  const int before = CountPersonsInUse();
  out = Run([&] { RecruitSearch(m_lord, m_town, nullptr); });
  EXPECT_EQ(Shown(out, 1203), 1);
  EXPECT_EQ(s_recruitDialogs, 1);
  EXPECT_EQ(CountPersonsInUse(), before);
  EXPECT_EQ(m_town->Persons().GetCount(), 1);
  // Accepted, the free person he met who left the nation never follows.
  s_recruitAnswer = 1;
  m_free->SetFormerNation(0);
  out = Run([&] { RecruitSearch(m_lord, m_town, m_free); });
  EXPECT_TRUE(m_free->IsFree());
  for (u32 n : {1209u, 1213u, 1217u, 1221u}) EXPECT_EQ(Shown(out, n), 1) << n;
  // One bound to the king does.
  m_free->SetFormerNation(CGeneral::kNoNation);
  m_free->SetLiege(0);
  out = Run([&] { RecruitSearch(m_lord, m_town, m_free); });
  EXPECT_TRUE(m_free->IsGeneral());
  for (u32 n : {1209u, 1211u, 1215u, 1220u}) EXPECT_EQ(Shown(out, n), 1) << n;
}

TEST_F(RecruitTest, TheAppealAtTheEdgesOfPSquared) {
  Zones();
  CGeneral* liege = MakeGeneral(13, m_enemyCity);
  struct Case {
    const char* what;
    bool relativeKing, liegeInUse;
    u8 zone;
    u8 politics;
    bool approached;
  };
  const Case cases[] = {
      {"a relative king, same culture", true, false, 0, 14, false},
      {"a relative king, same culture", true, false, 0, 15, true},
      {"a relative king, another culture", true, false, 1, 19, false},
      {"a relative king, another culture", true, false, 1, 20, true},
      {"a liege, same culture", false, true, 0, 11, false},
      {"a liege, same culture", false, true, 0, 12, true},
      {"a liege, another culture", false, true, 1, 16, false},
      {"a liege, another culture", false, true, 1, 17, true},
      {"nobody, same culture", false, false, 0, 9, false},
      {"nobody, same culture", false, false, 0, 10, true},
      {"nobody, another culture", false, false, 1, 14, false},
      {"nobody, another culture", false, false, 1, 15, true},
  };
  for (const Case& c : cases) {
    m_free->FatherField() = c.relativeKing ? 1 : CGeneral::kNoPerson;  // a son of the king of nation 1
    m_free->SetLiege(c.liegeInUse ? liege->Index() : CGeneral::kNoPerson);
    m_free->SetOriginArea(c.zone);
    m_lord->PoliticsField() = c.politics;
    EXPECT_EQ(RecruiterAppeal(m_lord, m_free) != 0, c.approached) << c.what << " " << int(c.politics);
  }
}

TEST_F(RecruitTest, ARecruitingSpecialistApproachesTheFirstFreePersonNearHim) {
  CGeneral* recruiter = MakeGeneral(10, m_town);
  recruiter->GainSpecialty(5);
  recruiter->PoliticsField() = 50;
  CArmyUnit* army = MakeArmy(0, recruiter, 100);
  army->LeaveHomeCity();
  army->MoveTo(CMapPoint(60, 100));
  recruiter->PositionField() = army->Position();
  MakeCity(5, nullptr, CMapPoint(61, 101));
  MakeFreePerson(21, CMapPoint(63, 100));  // 3 cells away
  MakeFreePerson(22, CMapPoint(61, 101));  // on a city site
  CGeneral* leaver = MakeFreePerson(23, CMapPoint(60, 101));
  leaver->SetFormerNation(0);
  CGeneral* first = MakeFreePerson(24, CMapPoint(59, 99));
  CGeneral* second = MakeFreePerson(25, CMapPoint(60, 98));
  m_free->PositionField() = CMapPoint(200, 200);
  CGeneralList near;
  FreePersonsNear(recruiter, near);
  EXPECT_EQ(near.Items(), (std::vector<CGeneral*>{first, second}));
  Run([&] { RecruiterSeeks(recruiter); });
  EXPECT_TRUE(first->IsGeneral());
  EXPECT_EQ(first->City(), m_town);
  ASSERT_NE(first->Unit(), nullptr);  // on his way in a move unit
  EXPECT_EQ(UnitKindOf(first->Unit()), kUnitKindMove);
  EXPECT_TRUE(second->IsFree());
}

TEST_F(RecruitTest, APlayersSpecialistAsksBeforeHeApproaches) {
  MakePlayer(m_nation);
  CGeneral* recruiter = MakeGeneral(10, m_town);
  std::string out = Run([&] { RecruiterApproaches(recruiter, m_free); });
  EXPECT_TRUE(m_free->IsFree());
  EXPECT_EQ(Shown(out, 2126), 1);
  EXPECT_EQ(Shown(out, 2127), 1);
  s_recruitAnswer = 1;
  out = Run([&] { RecruiterApproaches(recruiter, m_free); });
  EXPECT_TRUE(m_free->IsGeneral());
  for (u32 n : {2126u, 2128u, 2129u, 2131u, 2132u}) EXPECT_EQ(Shown(out, n), 1) << n;
  EXPECT_EQ(s_recruitDialogs, 2);
}

}  // namespace
