// The nation's turn: merit at the start of the turn, the computer's command phase, the
// planner for entrusted cities, and the music of a player's turn.
#include <vector>

#include "world/city/city_fixture.h"
#include "world/World.h"

namespace {

// Globals, because the two hooks below are plain functions with no access to the fixture. SetUp
// clears both before each test.
std::vector<u8> g_planned;
int g_rounds = 0;

void FakePlanner(CNation* nation) { g_planned.push_back(g_World.IndexOf(nation)); }
// Reports action on the first and second calls and none on the third, so a complete run leaves
// g_rounds at 3.
int TwoRoundsAct(CNation*) { return ++g_rounds <= 2 ? 1 : 0; }

// Nation 1 has general 1 as king and owns city 0, whose lord is general 10. The king is not placed
// in the city here; tests that need a capital do that themselves.
class NationTurnTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    // The reset comes first, since it would wipe out the fake planner installed on the next line.
    ResetPhaseServices();
    g_PhaseServices.m_runPlanner = FakePlanner;
    g_planned.clear();
    g_rounds = 0;
    m_nation = MakeNation(1);
    m_city = MakeCity(0, m_nation, CMapPoint(20, 20));
    m_lord = MakeGeneral(10, m_city);
  }
  void TearDown() override {
    ResetPhaseServices();
    CityTest::TearDown();
  }
  CNation* m_nation = nullptr;
  CCity* m_city = nullptr;
  CGeneral* m_lord = nullptr;
};

TEST_F(NationTurnTest, LordMeritByPersonsInHisCity) {
  // City 0: the lord and two more (3 persons); city 1: a lord and eleven more (12); city 2:
  // a lord alone whose merit is near its top.
  for (u16 i = 0; i < 2; ++i) MakeGeneral(static_cast<u16>(20 + i), m_city);
  CGeneral* busy = MakeGeneral(30, MakeCity(1, m_nation, CMapPoint(40, 20)));
  for (u16 i = 0; i < 11; ++i) MakeGeneral(static_cast<u16>(31 + i), g_World.City(1));
  CGeneral* old = MakeGeneral(50, MakeCity(2, m_nation, CMapPoint(60, 20)));
  // Close to the top on purpose: the gain must stop at 255 and not wrap round to a small number.
  old->MeritField().Assign(250);
  m_nation->TurnMerit();
  EXPECT_EQ(m_lord->Merit(), 16);
  EXPECT_EQ(busy->Merit(), 30);
  EXPECT_EQ(old->Merit(), 255);
}

TEST_F(NationTurnTest, MeritOfUnitLeaders) {
  CGeneral* inside = MakeGeneral(11, m_city);
  MakeArmy(1, inside, 100);
  CGeneral* out = MakeGeneral(12, m_city);
  CArmyUnit* sent = MakeArmy(2, out, 100);
  // The general leaves the city while his army is added to its units, which makes it an army sent
  // out. The army of general 11 has its leader still in the city and earns 10 instead of 20.
  m_city->RemoveGeneral(out);
  m_city->AddUnit(sent);
  CGeneral* worker = MakeGeneral(13, m_city);
  CWorkUnit* work = g_World.WorkUnit(1);
  work->GeneralField() = g_World.IndexOf(worker);
  u16 id = 0;
  worker->SetUnit(work->GlobalId(id));
  m_nation->TurnMerit();
  EXPECT_EQ(inside->Merit(), 10);
  EXPECT_EQ(out->Merit(), 20);
  EXPECT_EQ(worker->Merit(), 0);
  EXPECT_EQ(g_World.General(1)->Merit(), 0);  // the king earns nothing
}

TEST_F(NationTurnTest, ComputerTurnPlansAndEndsTheCommandPhase) {
  g_World.PhaseField() = 3;
  g_World.ActingNationByte() = 1;
  m_nation->ComputerTurn();
  // The planner was called once, for nation 1.
  EXPECT_EQ(g_planned, std::vector<u8>{1});
  EXPECT_EQ(g_World.Phase(), 4);
  // An index equal to kNationCount stands for no nation, so nobody is acting once the command
  // phase is over.
  EXPECT_EQ(g_World.ActingNationByte(), kNationCount);

  MakePlayer(m_nation);
  g_World.PhaseField() = 3;
  m_nation->ComputerTurn();
  // Still one entry from the first call: for a player nation ComputerTurn neither plans nor moves
  // the phase on.
  EXPECT_EQ(g_planned.size(), 1u);
  EXPECT_EQ(g_World.Phase(), 3);
}

TEST_F(NationTurnTest, EntrustedCitiesArePlannedOncePerTurn) {
  MakePlayer(m_nation);
  g_PhaseServices.m_runStandingOrders = TwoRoundsAct;
  g_World.TurnOrder().Clear();
  g_World.TurnOrder().SetEntry(0, 1);
  g_World.TurnPositionField() = 0;
  // Phase 4 entered from phase 3 is the starting point for both halves of this test. It is set
  // again below because Tick can move the phase on.
  g_World.PhaseField() = 4;
  g_World.PreviousPhaseField() = 3;
  g_World.Tick();
  EXPECT_TRUE(g_planned.empty());  // direct rule: no planning

  EXPECT_FALSE(m_nation->HasEntrustedCity());
  m_city->PolicyAssign(CCity::kPolicyDomestic);
  EXPECT_TRUE(m_nation->HasEntrustedCity());
  // The first Tick may have used up rounds of the hook, so the count starts over for the entrusted
  // city.
  g_rounds = 0;
  g_World.PhaseField() = 4;
  g_World.PreviousPhaseField() = 3;
  for (int i = 0; i < 3; ++i) g_World.Tick();
  // Two rounds with action and a third without fill the three ticks. The planner ran once over
  // that whole stretch, and the phase then moved on to 2.
  EXPECT_EQ(g_rounds, 3);
  EXPECT_EQ(g_planned, std::vector<u8>{1});
  EXPECT_EQ(g_World.Phase(), 2);
}

TEST_F(NationTurnTest, TurnMusic) {
  MakePlayer(m_nation);
  // Places the king in city 0, which gives the nation a capital.
  g_World.General(1)->SetCity(0);
  m_city->StyleField() = 2;

  g_World.SetOption(kOptionMusic, 3);
  EXPECT_EQ(m_nation->PlayTurnMusic(true), -1);
  g_World.SetOption(kOptionMusic, 8);
  EXPECT_EQ(m_nation->PlayTurnMusic(true), 3);  // the Mongolian region's music
  // Adds 38 cities to the one it has, making 39, the last count that still gets the region's
  // music. The 40th switches it to 4. Appending to the list is enough, as the count is what
  // matters here.
  for (u8 i = 1; i < 39; ++i) m_nation->Cities().AddTail(g_World.City(i));
  EXPECT_EQ(m_nation->CityCount(), 39);
  EXPECT_EQ(m_nation->PlayTurnMusic(true), 3);
  m_nation->Cities().AddTail(g_World.City(39));
  EXPECT_EQ(m_nation->PlayTurnMusic(true), 4);

  CNation* computer = MakeNation(2);
  EXPECT_EQ(computer->PlayTurnMusic(true), -1);
  EXPECT_EQ(g_World.Nation(5)->PlayTurnMusic(false), -1);  // does not exist
}

}  // namespace

namespace {

class WorkSiteTest : public NationTurnTest {
 protected:
  // Work unit 1 of the lord's city, at the point, on a job with work left.
  CWorkUnit* MakeWork(const CMapPoint& at, u8 action) {
    // Units are numbered from 1 in the order of the calls, and their leaders from 16, so several
    // sites can exist in one test.
    CGeneral* leader = MakeGeneral(static_cast<u16>(15 + m_nextWork), m_city);
    CWorkUnit* work = g_World.WorkUnit(m_nextWork++);
    work->CultureField().Assign(0);
    work->GeneralField() = g_World.IndexOf(leader);
    u16 id = 0;
    leader->SetUnit(work->GlobalId(id));
    work->PositionField() = at;
    SetFieldU8(work->OrderField(), kOrderActionMask, action);
    // 40 units of work left and no other bit set, so a later comparison with 40 shows that the
    // whole word is unchanged.
    work->JobWordField() = 40;
    return work;
  }
  u16 m_nextWork = 1;
};

TEST_F(WorkSiteTest, ExtendingACityAnotherNationTookTurnsHome) {
  CNation* other = MakeNation(2);
  CCity* taken = MakeCity(1, other, CMapPoint(40, 40));
  CMapPoint next = taken->Position();
  // The unit stands on the cell beside the city, not on the city itself.
  StepMapPoint(next, kDirectionSouthWest);
  CWorkUnit* work = MakeWork(next, 3);
  m_nation->CheckWorkSites(false);
  EXPECT_EQ(work->JobWord() & CWorkUnit::kWorkLeftMask, 0);
  EXPECT_NE(work->Action(), 3);

  // Next to a city of its own it keeps working.
  taken->OwnerNationField() = g_World.IndexOf(m_nation);
  // The first check changed the action and emptied the work left, so both are put back before the
  // second one.
  SetFieldU8(work->OrderField(), kOrderActionMask, 3);
  work->JobWordField() = 40;
  m_nation->CheckWorkSites(false);
  EXPECT_EQ(work->JobWord(), 40);
  EXPECT_EQ(work->Action(), 3);
}

TEST_F(WorkSiteTest, BuildingOnNobodysCellLosesProgressButKeepsItsOrder) {
  CWorkUnit* work = MakeWork(CMapPoint(80, 60), 5);
  // Makes sure that the cell has no owner, which is the condition under test.
  ASSERT_EQ(g_World.Map().TerritoryNationAt(work->Position()), nullptr);
  m_nation->CheckWorkSites(true);
  EXPECT_EQ(work->JobWord() & CWorkUnit::kWorkLeftMask, 0);
  EXPECT_EQ(work->Action(), 5);

  // On its own territory nothing changes; other actions are left alone.
  CWorkUnit* home = MakeWork(m_city->Position(), 5);
  m_nation->CheckWorkSites(true);
  EXPECT_EQ(home->JobWord(), 40);
  // The same unit now stands on nobody's cell with action 20. It keeps its 40, so the loss depends
  // on the action as well as on the place.
  SetFieldU8(home->OrderField(), kOrderActionMask, 20);
  home->PositionField() = CMapPoint(80, 60);
  m_nation->CheckWorkSites(true);
  EXPECT_EQ(home->JobWord(), 40);
}

TEST_F(WorkSiteTest, PlayersAreToldUnlessTheUnitSeeksItsNextSite) {
  LoadNumberedMessages({2167});
  MakePlayer(m_nation);
  CWorkUnit* told = MakeWork(CMapPoint(80, 60), 5);
  CWorkUnit* seeking = MakeWork(CMapPoint(82, 60), 5);
  // With this bit set the unit looks for its next site by itself, so of the two units just one
  // causes a message.
  seeking->JobWordField() |= CWorkUnit::kContinueMask;
  testing::internal::CaptureStderr();
  m_nation->CheckWorkSites(true);
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 2167), 1);
  testing::internal::CaptureStderr();
  // The first check took this work away, so it is restored. Passing false suppresses the message
  // but not the loss of progress.
  told->JobWordField() = 40;
  m_nation->CheckWorkSites(false);
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 2167), 0);
  EXPECT_EQ(told->JobWord() & CWorkUnit::kWorkLeftMask, 0);
}

TEST_F(WorkSiteTest, AdjacentCitySiteIsTheFirstSiteInDirectionOrder) {
  CWorkUnit* work = MakeWork(CMapPoint(60, 60), 3);
  // The point (-1, -1) means that no neighbouring cell holds a city.
  EXPECT_EQ(work->AdjacentCitySite(), CMapPoint(-1, -1));
  CMapPoint sw = work->Position();
  StepMapPoint(sw, kDirectionSouthWest);
  CMapPoint ne = work->Position();
  StepMapPoint(ne, 0);
  MakeCity(2, nullptr, sw);
  EXPECT_EQ(work->AdjacentCitySite(), sw);
  // Direction 0 is searched before the south-west, so this city wins although the other was there
  // first. Neither has an owner, which does not matter to the search.
  MakeCity(3, nullptr, ne);
  EXPECT_EQ(work->AdjacentCitySite(), ne);
}

// ---- education of princes ----

class EducationTest : public NationTurnTest {
 protected:
  void SetUp() override {
    NationTurnTest::SetUp();
    // Placing the king in city 0 makes it the capital, where the tutors below are created too.
    m_king = MakeGeneral(1, m_city);  // the king in the capital
    m_prince = g_World.General(30);
    m_prince->KindAssign(CGeneral::kKindChild);
    m_prince->FatherField() = 1;
    m_prince->PoliticsField() = 20;
    m_prince->BattleField() = 20;
    SetAge(m_prince, 5);
  }
  // The year of birth counts as age 1: in the year 1200 an age of 5 gives 1200 + 1 - 5 = 1196.
  static void SetAge(CGeneral* p, u32 age) { p->SetBirthYear(g_World.Year() + 1 - age); }
  CGeneral* Tutor(u16 i, u8 politics, u8 battle, u32 age = 45) {
    CGeneral* p = MakeGeneral(i, m_city, politics, battle);
    SetAge(p, age);
    return p;
  }
  CGeneral* m_king = nullptr;
  CGeneral* m_prince = nullptr;
};

TEST_F(EducationTest, TheStrongerTeachingWins) {
  ASSERT_EQ(m_nation->Capital(), m_city);
  Tutor(40, 80, 30);
  Tutor(41, 30, 60);
  m_nation->EducatePrinces();
  // A lesson adds a fifth of the difference, rounded down, plus 1: 60 / 5 + 1 = 13. The politics
  // tutor's 80 beats the battle tutor's 60, so battle gets no lesson this time.
  EXPECT_EQ(m_prince->Politics(), 20 + (80 - 20) / 5 + 1);  // 33
  EXPECT_EQ(m_prince->Battle(), 20);
  EXPECT_EQ(m_prince->TutorIndex(), CGeneral::kNoPerson);  // no tutor link of its own

  // A battle above the politics: the battle tutor teaches.
  Tutor(42, 30, 95);
  m_nation->EducatePrinces();
  EXPECT_EQ(m_prince->Politics(), 33);
  EXPECT_EQ(m_prince->Battle(), 20 + 75 / 5 + 1);  // 36
}

TEST_F(EducationTest, NoTutorOfFortyOrNoPrinceOfAgeTeachesNothing) {
  Tutor(40, 80, 80, 39);  // m_lord is 31
  m_nation->EducatePrinces();
  EXPECT_EQ(m_prince->Politics(), 20);
  EXPECT_EQ(m_prince->Battle(), 20);

  // This tutor is 45 and would qualify, so now the prince's age of 4 is what prevents the lesson.
  // At 7 he gains the usual 13.
  Tutor(41, 80, 30);
  SetAge(m_prince, 4);
  m_nation->EducatePrinces();
  EXPECT_EQ(m_prince->Politics(), 20);
  SetAge(m_prince, 7);
  m_nation->EducatePrinces();
  EXPECT_EQ(m_prince->Politics(), 33);
}

TEST_F(EducationTest, AWeakerTutorGivesNothingAndAnOldTutorIsNamed) {
  LoadNumberedMessages({2050});
  CGeneral* old = Tutor(40, 10, 10, 50);
  m_prince->SetTutor(g_World.IndexOf(old));
  m_prince->PoliticsField() = 90;
  CGeneral* tutor = Tutor(41, 60, 10);
  testing::internal::CaptureStderr();
  m_prince->TeachPolitics(tutor);
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 2050), 1);
  EXPECT_EQ(m_prince->Politics(), 90);
  // The lesson announces the change from the old tutor but leaves the prince's stored tutor as it
  // was.
  EXPECT_EQ(m_prince->Tutor(), old);

  // The same tutor again is no change of tutor; the ability stops at 100.
  m_prince->SetTutor(g_World.IndexOf(tutor));
  m_prince->PoliticsField() = 2;
  tutor->PoliticsField() = 100;
  m_prince->BattleField() = 100;  // equal: a gain of 1, kept at 100
  tutor->BattleField() = 100;
  testing::internal::CaptureStderr();
  m_prince->TeachBattle(tutor);
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 2050), 0);
  // Equal abilities give 0 / 5 + 1 = 1, and 100 + 1 is held at 100.
  EXPECT_EQ(m_prince->Battle(), 100);
}

}  // namespace
