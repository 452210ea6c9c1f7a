// The prince's education, the succession, the abdication and the victory dinner, headless on
// the virtual clock with their choices answered through the list launchers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dialogs/Chronicle.h"
#include "events/Events.h"
#include "events/scenes/AbdicationScene.h"
#include "events/scenes/DinnerDlg.h"
#include "events/scenes/SceneFigure.h"
#include "events/scenes/SuccessionScene.h"
#include "events/scenes/VictoryDinner.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "tests/events/court_fixture.h"
#include "tests/events/scene_fixture.h"
#include "world/nation/Nation.h"
#include "world/person/Wife.h"

namespace {

// Replaces the list of generals with a handler that notes how it was called and returns the next
// person from s_pick. An empty queue returns null, as if the player had chosen nobody. The notes
// and the queue are static because the handler captures nothing.
class CourtScenesTest : public CourtTest {
 protected:
  void SetUp() override {
    CourtTest::SetUp();
    for (u32 i = 0; i < kAreaCount; ++i) g_World.Area(i)->CultureZoneField() = 0;
    // The rebellion case needs nation code 19 and king 32, so these two numbers cannot be changed
    // freely.
    m_nation = Nation(19, 32, 1, true);
    m_king = m_nation->King();
    m_city = m_nation->Capital();
    s_pick.clear();
    s_lists = 0;
    g_GameMessageServices.m_generalList = [](CGeneralList& list, bool withCancel, int value) -> CGeneral* {
      ++s_lists;
      s_lastValue = value;
      s_lastCancel = withCancel;
      s_lastList.RemoveAll();
      for (CGeneral* g : list) s_lastList.AddTail(g);
      if (s_pick.empty()) return nullptr;
      CGeneral* p = s_pick.front();
      s_pick.pop_front();
      return p;
    };
  }
  // A general of the nation who is the person's son.
  CGeneral* Son(u16 id, CGeneral* father, u8 ability = 50) {
    // The father is stored as an index into the world's persons. All three abilities get the same
    // value, so the ability sum is three times it.
    CGeneral* p = Person(id, m_city);
    p->FatherField() = g_World.IndexOf(father);
    p->PoliticsField() = ability;
    p->BattleField() = ability;
    p->WitsField() = ability;
    return p;
  }
  static inline std::deque<CGeneral*> s_pick;
  static inline int s_lists = 0;
  static inline int s_lastValue = 0;
  static inline bool s_lastCancel = false;
  static inline CGeneralList s_lastList;
  CNation* m_nation = nullptr;
  CGeneral* m_king = nullptr;
  CCity* m_city = nullptr;
};

// ---- education ----

TEST_F(CourtScenesTest, BestTutorAndTheAbilityTaught) {
  CGeneral* weak = Son(200, m_king, 40);
  CGeneral* strong = Son(201, m_king, 90);
  CGeneral* twin = Son(202, m_king, 90);
  CGeneralList list;
  EXPECT_EQ(CollectTutorCandidates(list, m_nation, false), 4);  // the king and his three sons
  // The king starts from 300 and a son of his from 600, so the weak son with 3 * 40 reaches 720.
  EXPECT_EQ(TutorScore(m_king), 300u + m_king->AbilitySum());
  EXPECT_EQ(TutorScore(weak), 600u + 120u);
  // Both reach 600 + 270 = 870, so the order of the list decides.
  EXPECT_EQ(PickBestTutor(list), strong);  // the first of equal scores
  (void)twin;
  CGeneralList empty;
  EXPECT_EQ(PickBestTutor(empty), nullptr);
  // A tutor already teaching stays out when asked.
  CGeneral* child = Son(203, m_king);
  child->KindAssign(CGeneral::kKindChild);
  child->SetTutor(g_World.IndexOf(strong));
  // The list still holds the four from before, so the missing tutor also shows that collecting
  // starts by emptying it.
  CollectTutorCandidates(list, m_nation, true);
  EXPECT_LT(list.Find(strong), 0);
  EXPECT_GE(list.Find(twin), 0);
  // Politics, battle and wits, then the ability taught: 0 for politics, 1 for battle, 2 for wits.
  struct Case {
    u8 p, b, w;
    u32 taught;
  };
  // The highest ability is taught. Every tie listed here gives battle, even 70, 50, 70, where
  // battle is the lowest of the three.
  for (const Case& c : {Case{80, 50, 50, 0}, Case{50, 50, 80, 2}, Case{50, 80, 50, 1}, Case{70, 50, 70, 1},
                        Case{70, 70, 50, 1}, Case{50, 70, 70, 1}, Case{60, 60, 60, 1}}) {
    weak->PoliticsField() = c.p;
    weak->BattleField() = c.b;
    weak->WitsField() = c.w;
    EXPECT_EQ(TaughtAbility(weak), c.taught) << int(c.p) << " " << int(c.b) << " " << int(c.w);
  }
}

TEST_F(CourtScenesTest, TheSuggestedTutorPicked) {
  CGeneral* best = Son(201, m_king, 90);
  // Loyalty and the incited mark are set beforehand, so that both effects of being chosen can be
  // seen: 2 points gained and the mark gone.
  best->LoyaltyField().Assign(70);
  best->SetIncited(true);
  CGeneral* son = Son(210, m_king);
  son->KindAssign(CGeneral::kKindChild);
  s_pick = {best};
  EducatePrince(son);
  EXPECT_EQ(son->Tutor(), best);
  EXPECT_EQ(best->Loyalty(), 72);
  EXPECT_FALSE(best->IsIncited());
  EXPECT_EQ(s_lastValue, 19);
  EXPECT_TRUE(s_lastCancel);
  EXPECT_EQ(Boxes(9354), 1);
  EXPECT_EQ(Boxes(9355), 1);
  // The order matters here: the answer to the suggested choice comes before the closing words.
  EXPECT_LT(IndexOfBox(9357), IndexOfBox(9360));
}

TEST_F(CourtScenesTest, ATutorWithAPupilIsRefusedAndAnotherTaken) {
  CGeneral* best = Son(201, m_king, 90);
  CGeneral* busy = Son(202, m_king, 40);
  CGeneral* pupil = Son(203, m_king);
  pupil->KindAssign(CGeneral::kKindChild);
  pupil->SetTutor(g_World.IndexOf(busy));
  CGeneral* son = Son(210, m_king);
  son->KindAssign(CGeneral::kKindChild);
  // The busy one is refused with 9366 and the list opens a second time, where the king is taken.
  s_pick = {busy, m_king};
  EducatePrince(son);
  EXPECT_EQ(Boxes(9366), 1);
  EXPECT_EQ(s_lists, 2);
  EXPECT_EQ(son->Tutor(), m_king);
  // Any other pick than the suggested one only says 9360.
  EXPECT_EQ(Boxes(9357), 0);
  EXPECT_EQ(Boxes(9360), 1);
  (void)best;
}

TEST_F(CourtScenesTest, NoTutorOnlyAfterTheQuestion) {
  Son(201, m_king, 90);
  CGeneral* son = Son(210, m_king);
  son->KindAssign(CGeneral::kKindChild);
  // Nobody is queued for the list, so it returns null both times. The first "no" brings the list
  // back, the second answer ends the matter without a tutor.
  s_yes = {false, true};
  EducatePrince(son);
  EXPECT_EQ(s_lists, 2);
  EXPECT_EQ(son->Tutor(), nullptr);
  EXPECT_EQ(Boxes(9364), 1);
  EXPECT_EQ(Boxes(9360), 0);
}

TEST_F(CourtScenesTest, TheTeachingJudged) {
  CGeneral* tutor = Son(201, m_king, 40);
  CGeneral* son = Son(210, m_king, 30);
  // A poor tutor: nothing learned, the link cleared all the same.
  son->SetTutor(g_World.IndexOf(tutor));
  // The tutor has something to pass on, so unchanged talents mean that the poor teaching failed
  // and not that there was nothing to learn.
  tutor->GainSpecialty(4);
  const u16 talents = son->Talents();
  FinishEducation(son);
  EXPECT_EQ(Boxes(9372), 1);
  EXPECT_EQ(son->Talents(), talents);
  EXPECT_EQ(son->Tutor(), nullptr);
  // A good one passes something on in some games.
  tutor->PoliticsField() = 90;
  int learned = 0;
  // Whether anything is learned depends on chance, so thirty seeds are tried and at least one must
  // succeed.
  for (u32 seed = 1; seed <= 30; ++seed) {
    SeedRandom(seed);
    // What a round may have changed is put back: the politics, the specialty and the link to the
    // tutor, which FinishEducation clears.
    son->PoliticsField() = 30;
    son->LoseSpecialty(4);
    son->SetTutor(g_World.IndexOf(tutor));
    FinishEducation(son);
    EXPECT_EQ(son->Tutor(), nullptr);
    EXPECT_GE(son->Politics(), 30);
    learned += son->HasSpecialty(4) ? 1 : 0;
  }
  EXPECT_GT(learned, 0);
  // Each of the thirty rounds ends in exactly one of these four messages. The poor result above
  // used another number and is not in the sum.
  EXPECT_EQ(Boxes(9381) + Boxes(9378) + Boxes(9382) + Boxes(9375), 30);
  // Without a tutor nothing is said.
  s_shown.clear();
  FinishEducation(son);
  EXPECT_TRUE(s_shown.empty());
}

// ---- succession ----

TEST_F(CourtScenesTest, SuccessionCourtLimits) {
  CGeneral* heir = Son(200, m_king);
  // More people are offered than fit: ten persons and five consorts for a court of eight, at most
  // three of them consorts, so five persons get a place.
  for (u16 i = 0; i < 10; ++i) Person(static_cast<u16>(220 + i), m_city);
  for (u8 i = 0; i < 5; ++i) Consort(i, 255, m_king);
  CGeneralList candidates;
  candidates.AddTail(heir);
  CSuccessionScene scene(m_king, m_nation, candidates);
  // The successor has to be known before the court is built, since he is placed as the general and
  // left out of the persons.
  scene.SetSuccessor(heir);
  scene.BuildCourt();
  EXPECT_EQ(scene.CountConsortFigures(), 3);
  EXPECT_EQ(scene.CountConsortFigures() + scene.CountPersonFigures(), 8);
  for (CSceneFigure* f : scene.Figures()) {
    // The cast below holds only for person figures, so the others are passed over.
    if (f->FigureType() != CSceneFigure::kPerson) continue;
    CGeneral* p = static_cast<CPersonFigure*>(f)->Person();
    EXPECT_NE(p, m_king);
    EXPECT_NE(p, heir);
  }
  EXPECT_EQ(static_cast<CGeneralFigure*>(scene.FirstGeneralFigure())->Person(), heir);
  // The consorts passed to the successor.
  EXPECT_EQ(g_World.Wife(0)->Husband(), heir);
}

// The list cannot be cancelled; the first candidate asks when the capital has no general.
TEST_F(CourtScenesTest, SuccessionWithoutAChoiceTakesTheFirstCandidate) {
  CGeneral* a = Son(200, m_king);
  CGeneral* b = Son(201, m_king);
  CGeneralList candidates;
  candidates.AddTail(a);
  candidates.AddTail(b);
  // One choice for two scenes: the first run takes b, the second finds the queue empty and falls
  // back to the first candidate.
  s_pick = {b};
  {
    CSuccessionScene scene(m_king, m_nation, candidates);
    EXPECT_EQ(scene.Run(), b);
  }
  EXPECT_FALSE(s_lastCancel);
  EXPECT_EQ(s_lastValue, 0);
  EXPECT_EQ(Boxes(196), 1);
  CSuccessionScene again(m_king, m_nation, candidates);
  EXPECT_EQ(again.Run(), a);
}

TEST_F(CourtScenesTest, RebellionPredicateAndNight) {
  CGeneral* heir = Son(200, m_king);
  CGeneral* rebel = Person(35, m_city);
  CGeneralList candidates;
  candidates.AddTail(heir);
  candidates.AddTail(rebel);
  // The rebellion needs event 2 done and event 3 not yet done.
  g_World.MarkEventDone(2);
  // A new scene for each question, so the answer comes from the world as it is at that moment.
  const auto holds = [&](CGeneral* successor) {
    CSuccessionScene scene(m_king, m_nation, candidates);
    scene.SetSuccessor(successor);
    return scene.IsRebellionCase();
  };
  EXPECT_TRUE(holds(heir));
  // He has no reason to rebel when he is the successor himself.
  EXPECT_FALSE(holds(rebel));
  struct Change {
    std::function<void()> set, undo;
  };
  // Each entry breaks one condition: the scenario, event 2, event 3, the king, the nation, and the
  // rebel being grown up.
  const std::vector<Change> changes = {
      {[] { g_World.SetOption(kOptionScenario, 1); }, [] { g_World.SetOption(kOptionScenario, 0); }},
      {[] { g_World.ClearEventDone(2); }, [] { g_World.MarkEventDone(2); }},
      {[] { g_World.MarkEventDone(3); }, [] { g_World.ClearEventDone(3); }},
      {[&] { m_king->IdField() = 33; }, [&] { m_king->IdField() = 32; }},
      {[&] { m_nation->CodeField() = 18; }, [&] { m_nation->CodeField() = 19; }},
      {[&] { rebel->KindAssign(CGeneral::kKindChild); }, [&] { rebel->KindAssign(CGeneral::kKindGeneral); }},
  };
  for (const Change& c : changes) {
    c.set();
    EXPECT_FALSE(holds(heir));
    c.undo();
    // Asked again after the undo, so that the next change starts from a case that holds and is the
    // only thing wrong.
    EXPECT_TRUE(holds(heir));
  }
  // The night: he leaves, a free person whose former nation is the player's.
  s_pick = {heir};
  {
    CSuccessionScene scene(m_king, m_nation, candidates);
    EXPECT_EQ(scene.Run(), heir);
  }
  EXPECT_TRUE(rebel->IsFree());
  EXPECT_EQ(rebel->FormerNation(), m_nation);
  // The done mark is one of the conditions above, so the night cannot come a second time.
  EXPECT_TRUE(g_World.IsEventDone(3));
  EXPECT_EQ(Boxes(4056), 1);
}

// The successor's court as the player sees it.
TEST_F(CourtScenesTest, SuccessorsCourtScreenshot) {
  m_city->StyleField() = 3;
  CGeneral* heir = Son(200, m_king);
  heir->SetName("왕자");
  for (u16 i = 0; i < 4; ++i) Person(static_cast<u16>(220 + i), m_city);
  Consort(0, 255, m_king)->SetName("왕비");
  CGeneralList candidates;
  candidates.AddTail(heir);
  s_pick = {heir};
  bool shot = false;
  // The homage begins some ticks after the choice.
  HeadlessSchedule(40 * 660, [&] {
    CDialog* w = HeadlessFindDialog(IDD_DINNER);
    ASSERT_NE(w, nullptr);
    const char* dir = std::getenv("TARVAS3_SCREENSHOT_DIR");
    const std::string path = dir && *dir ? std::string(dir) + "/succession.bmp" : scenetest::TempFolder("succession") + ".bmp";
    shot = SaveScreenshot(path.c_str(), w->m_hWnd) != FALSE;
  });
  CSuccessionScene scene(m_king, m_nation, candidates);
  EXPECT_EQ(scene.Run(), heir);
  EXPECT_TRUE(shot);
}

// ---- abdication ----

TEST_F(CourtScenesTest, AbdicationWithoutASon) {
  Person(220, m_city);
  CAbdicationScene scene(m_king, m_nation);
  scene.Run();
  EXPECT_EQ(scene.Heir(), nullptr);
  // Without a son the scene ends before a list is opened or the first words are said.
  EXPECT_EQ(s_lists, 0);
  EXPECT_EQ(Boxes(10680), 0);
}

TEST_F(CourtScenesTest, AbdicationCourtsAndTheHeirsNewWife) {
  CGeneral* heir = Son(200, m_king);
  for (u16 i = 0; i < 9; ++i) Person(static_cast<u16>(220 + i), m_city);
  Consort(0, 255, m_king);
  Consort(1, 255, m_king);
  {
    // The old court is built and taken down by hand first. Of two consorts one is shown, and of
    // the people in the capital seven.
    CAbdicationScene scene(m_king, m_nation);
    scene.BuildOldCourt();
    EXPECT_EQ(scene.CountConsortFigures(), 1);
    EXPECT_EQ(scene.CountPersonFigures(), 7);
    scene.TearDownStage();
    EXPECT_TRUE(scene.Figures().empty());
  }
  // He must be unmarried before the run, or the wife found afterwards would prove nothing.
  EXPECT_FALSE(heir->HasWife());
  s_pick = {heir};
  CAbdicationScene scene(m_king, m_nation);
  scene.Run();
  EXPECT_EQ(scene.Heir(), heir);
  EXPECT_TRUE(s_lastCancel);
  EXPECT_TRUE(heir->HasWife());
  // The new court keeps the same limits; its one consort is the heir's new wife.
  EXPECT_EQ(scene.CountConsortFigures(), 1);
  EXPECT_EQ(scene.CountPersonFigures(), 7);
  for (CSceneFigure* f : scene.Figures()) {
    if (f->FigureType() == CSceneFigure::kPerson) {
      EXPECT_NE(static_cast<CPersonFigure*>(f)->Person(), heir);
    }
  }
  // Her homage: effect 49 and pose 2.
  EXPECT_NE(std::find(s_effects.begin(), s_effects.end(), 49), s_effects.end());
  EXPECT_EQ(scene.FirstConsortFigure()->Pose(), 2);
}

// ---- the victory dinner ----

TEST_F(CourtScenesTest, DinnerSpeakersForEveryCount) {
  // Rows are the number of persons at the dinner, columns the five roles, values the place in the
  // list of persons, -1 for nobody. With too few people some speak twice: two persons fill the
  // roles as 0, 1, 0, 1, 0.
  const int expected[6][5] = {{-1, -1, -1, -1, -1}, {0, 0, -1, -1, 0}, {0, 1, 0, 1, 0},
                              {0, 1, 2, 0, 2},      {0, 1, 2, 3, 2},   {0, 1, 2, 3, 4}};
  for (int n = 0; n <= 5; ++n) {
    // Each round clears the people and founds a nation with numbers of its own, so that nobody
    // from the round before is chosen.
    g_World.ResetPersons(0);
    m_nation = Nation(static_cast<u8>(40 + n), static_cast<u16>(40 + n), static_cast<u8>(40 + n), true);
    for (int i = 0; i < n; ++i) Person(static_cast<u16>(300 + i), m_nation->Capital());
    CDinnerScene scene(m_nation);
    EXPECT_EQ(scene.Chosen(), static_cast<u32>(n));
    CGeneral* roles[5];
    scene.Roles(roles);
    for (int r = 0; r < 5; ++r) {
      CGeneral* want = expected[n][r] < 0 ? nullptr : scene.Persons().GetAt(expected[n][r]);
      EXPECT_EQ(roles[r], want) << n << " " << r;
    }
  }
}

TEST_F(CourtScenesTest, DinnerOrderAndTheKingsCityKept) {
  // His own style's hall stands in his second city.
  m_city->StyleField() = 2;
  CCity* second = City(2, m_nation);
  second->StyleField() = 0;
  m_king->SetOriginArea(0);
  CGeneral* son = Son(200, m_king);
  CGeneral* old = Person(201, m_city);
  // Forty years of service put him ahead of the others, but still behind the king's son.
  old->ServiceYearField().Assign(g_World.Year() - 40);
  for (u8 i = 0; i < 4; ++i) Consort(i, 255, m_king);
  CDinnerScene scene(m_nation);
  EXPECT_EQ(scene.Persons().GetAt(0), son);
  EXPECT_EQ(scene.Persons().GetAt(1), old);
  EXPECT_EQ(scene.Consorts().GetCount(), 3);
  // The dinner may use the hall of another city, so the king's own city is noted and must be the
  // same afterwards.
  const u8 city = m_king->CityIndex();
  EXPECT_TRUE(CelebrateVictory(m_nation));
  EXPECT_EQ(m_king->CityIndex(), city);
  int victory = 0;
  // Empty and free entries are passed over. The victory must stand in the chronicle exactly once,
  // with the text of message 9238.
  for (u32 i = 0; i < 20; ++i) {
    const CChronicleEvent* e = g_World.Chronicle().Event(i);
    if (e && !e->IsFree() && std::string(e->Text()) == "M9238") {
      ++victory;
      EXPECT_EQ(e->Kind(), 3);
    }
  }
  EXPECT_EQ(victory, 1);
  // A computer nation has no dinner.
  g_World.ClearPlayerNations();
  EXPECT_FALSE(CelebrateVictory(m_nation));
}

}  // namespace
