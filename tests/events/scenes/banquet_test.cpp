// The banquet: the conception chance, the favour's delta, stamina costs and the panels'
// buttons, the talk's gain, and whole banquets played headless on the virtual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "events/Events.h"
#include "events/scenes/BanquetPanels.h"
#include "events/scenes/BanquetScene.h"
#include "events/scenes/DinnerDlg.h"
#include "events/scenes/SceneFigure.h"
#include "platform/loop/Clock.h"
#include "platform/loop/Pump.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "tests/events/court_fixture.h"
#include "tests/events/scene_fixture.h"
#include "units/Unit.h"
#include "world/nation/Nation.h"
#include "world/person/Wife.h"

namespace {

// A banquet whose free part runs the test's script; the window then closes without the
// closing question.
class CScriptedBanquet : public CBanquetScene {
 public:
  using CBanquetScene::CBanquetScene;
  // Runs once, inside the open window, when the free part has begun; left empty, the banquet
  // closes at once.
  std::function<void(CScriptedBanquet&)> script;
  // The base call starts the banquet, then messages are pumped until the mode is free, so the
  // script finds the figures and panels in place. EndDialog goes straight to the window, which
  // lets DoModal in the fixture's Play return.
  void Play() override {
    CBanquetScene::Play();
    PumpWhile([this] { return Mode() != kModeFree; });
    if (script) script(*this);
    if (Window()) Window()->EndDialog(IDOK);
  }
};

// Gives each test a nation with its king and capital, and every area culture zone 0. The king
// comes from area 0, so a test changes the host's culture by writing that one area's zone.
class BanquetTest : public CourtTest {
 protected:
  void SetUp() override {
    CourtTest::SetUp();
    for (u32 i = 0; i < kAreaCount; ++i) g_World.Area(i)->CultureZoneField() = 0;
    m_nation = Nation(10, 10, 1, true);
    m_king = m_nation->King();
    m_city = m_nation->Capital();
    m_king->SetOriginArea(0);
  }
  // The window lives only for this call while the scene belongs to the caller, so its mode, nights
  // and counters can still be read after the banquet.
  void Play(CScriptedBanquet& scene) {
    CDinnerDlg window(&scene, 1, "연회", nullptr);
    window.DoModal();
  }
  // The cast relies on the first consort figure being a CConsortFigure. A scene without consorts
  // may give null, which the cast passes on.
  static CConsortFigure* ConsortFigure(CBanquetScene& scene) {
    return static_cast<CConsortFigure*>(scene.FirstConsortFigure());
  }
  // The exit button of the open scene window is clicked after the delay.
  static void ClickExitAfter(DWORD ms) {
    // The window is looked up when the delay is over, not when the click is planned, so this can
    // be called before the banquet opens. If no such window is open by then, nothing is clicked.
    HeadlessSchedule(ms, [] {
      if (CDialog* w = HeadlessFindDialog(IDD_DINNER)) HeadlessClickControl(w, CDinnerDlg::kExitButton);
    });
  }
  CNation* m_nation = nullptr;
  CGeneral* m_king = nullptr;
  CCity* m_city = nullptr;
};

// ---- the conception chance ----

TEST_F(BanquetTest, ConceptionChanceAcrossItsCases) {
  CWife* consort = Consort(0, 255, m_king);
  // One row of the table: the season, the king's age, how many sons he has, whether his nation
  // owns culture item 7, and the chance expected from these.
  struct Case {
    u8 season;
    u16 age;
    int sons;
    bool item;
    u16 chance;
  };
  // The item adds 10 to the same case without it: 40 becomes 50, and with thirty sons 0 becomes
  // 10. Three sons lower 40 to 36.
  g_World.CultureItem(7)->CodeField() = 71;
  for (const Case& c : {Case{1, 30, 0, false, 40}, Case{0, 25, 0, false, 30}, Case{5, 45, 0, false, 27},
                        Case{1, 30, 3, false, 36}, Case{1, 70, 0, false, 30}, Case{2, 12, 0, false, 48},
                        Case{1, 30, 0, true, 50}, Case{1, 30, 30, false, 0}, Case{1, 30, 30, true, 10}}) {
    g_World.SeasonField() = c.season;
    m_king->SetBirthYear(static_cast<u16>(g_World.Year() - c.age));
    // All thirty slots are rewritten for each case, the first c.sons as the king's sons and the
    // rest reset, so that sons of an earlier case do not count in a later one.
    for (int i = 0; i < 30; ++i) {
      CGeneral* son = g_World.General(200 + i);
      if (i < c.sons) {
        son->KindAssign(CGeneral::kKindGeneral);
        son->FatherField() = g_World.IndexOf(m_king);
      } else {
        son->Reset();
      }
    }
    if (c.item)
      m_nation->GiveCultureItem(7);
    else
      m_nation->TakeCultureItem(7);
    EXPECT_EQ(ConceptionChance(m_king, consort), c.chance) << int(c.season) << " " << c.age << " " << c.sons;
  }
  // A king's daughters count with his sons.
  for (int i = 0; i < 30; ++i) g_World.General(200 + i)->Reset();
  // Season 1, age 30 and no item are the first case again, worth 40 without children. Three
  // daughters must bring it to 36, just as three sons did.
  g_World.SeasonField() = 1;
  m_king->SetBirthYear(static_cast<u16>(g_World.Year() - 30));
  m_nation->TakeCultureItem(7);
  for (int i = 0; i < 3; ++i) Daughter(static_cast<u8>(i), consort, 5);
  EXPECT_EQ(ConceptionChance(m_king, consort), 36);
  // The named consorts and the hospital.
  consort->IdField() = 23;
  EXPECT_EQ(ConceptionChance(m_king, consort), 50);
  // For consort 23 the chance is 50 until event 23 is done and 100 from then on.
  g_World.MarkEventDone(23);
  EXPECT_EQ(ConceptionChance(m_king, consort), 100);
  consort->IdField() = 57;
  EXPECT_EQ(ConceptionChance(m_king, consort), 10);
  // The title on the capital lifts consort 57 from 10 to 100.
  m_city->SetTitle(8, true);
  EXPECT_EQ(ConceptionChance(m_king, consort), 100);
}

// ---- the weights, the delta and the costs ----

TEST_F(BanquetTest, FavourDeltaStaysInItsRangeForEveryCell) {
  CWife* consort = Consort(0, 255, m_king);
  CWifeList consorts;
  consorts.AddTail(consort);
  CGeneralList guests;
  // She comes from area 0 like the king, so the zone written in the loop sets the culture of both.
  consort->SetOriginArea(0);
  CBanquetScene scene(m_king, consorts, guests);
  CConsortFigure* her = ConsortFigure(scene);
  ASSERT_NE(her, nullptr);
  for (u32 culture = 0; culture < 7; ++culture) {
    g_World.Area(0)->CultureZoneField() = static_cast<u8>(culture);
    // The values lie in pairs on both sides of each band edge, 82 and 81, 62 and 61, 42 and 41, 22
    // and 21, with 100 and 2 near the ends.
    for (u32 stamina : {100u, 82u, 81u, 62u, 61u, 42u, 41u, 22u, 21u, 2u}) {
      // The host figure's mood is his stamina, so writing it puts the scene in the wanted band
      // without spending anything.
      scene.HostFigure()->Mood() = static_cast<u8>(stamina);
      for (u32 taste = 0; taste < 10; ++taste) {
        consort->SkillField().Assign(taste);
        for (u32 action = 0; action < 3; ++action) {
          // Whole-number arithmetic, in hundredths of a favour point. Weights 100 and 80 give 8000
          // * 3 / 4 = 6000, so the delta lies between 60 and (6000 + 1500 - 1) / 100 = 74.
          const u32 v = HostMoodWeight(stamina, consort->OriginCulture()) * ConsortTasteWeight(action, taste) * 3 / 4;
          // The delta has a random part, so each cell is drawn several times.
          for (int k = 0; k < 3; ++k) {
            const u32 d = FavourDelta(scene, her, action);
            EXPECT_GE(d, v / 100);
            // The random part stays below v / 4. When v / 4 is 0 nothing is taken off, because
            // with v at 0 the unsigned bound would wrap to a huge number and accept anything.
            EXPECT_LE(d, (v + v / 4 - (v / 4 ? 1 : 0)) / 100);
          }
        }
      }
    }
  }
  // The band edges and a few cells of the tables.
  EXPECT_EQ(HostMoodWeight(100, 3), 100u);
  EXPECT_EQ(HostMoodWeight(81, 1), 80u);
  EXPECT_EQ(HostMoodWeight(61, 1), 100u);
  EXPECT_EQ(HostMoodWeight(2, 5), 100u);
  // Stamina 0 falls in the same lowest band as 2, not outside the table.
  EXPECT_EQ(HostMoodWeight(0, 5), 100u);
  EXPECT_EQ(ConsortTasteWeight(0, 3), 80u);
  EXPECT_EQ(ConsortTasteWeight(2, 9), 80u);
  EXPECT_EQ(ConsortTasteWeight(1, 10), 40u);  // the empty record's taste
  // For consort 23 the delta is a fixed 100 and no draw between two bounds.
  consort->IdField() = 23;
  EXPECT_EQ(FavourDelta(scene, her, 1), 100u);
}

TEST_F(BanquetTest, StaminaCostsByCulture) {
  // Rows are the actions, columns the culture zone of the king's origin area. In zone 3 action 0
  // costs 5 and the other two cost 10, which the panel test further down depends on.
  const u32 costs[3][7] = {{10, 10, 10, 5, 5, 10, 5}, {10, 5, 5, 10, 10, 10, 10}, {5, 10, 10, 10, 10, 5, 10}};
  for (u32 culture = 0; culture < 7; ++culture) {
    g_World.Area(0)->CultureZoneField() = static_cast<u8>(culture);
    for (u32 a = 0; a < 3; ++a) EXPECT_EQ(ConsortActionCost(m_king, a), costs[a][culture]) << culture << " " << a;
  }
  CWifeList consorts;
  CGeneralList guests;
  CBanquetScene scene(m_king, consorts, guests);
  EXPECT_EQ(scene.Stamina(), 100);
  // Spending 30 leaves 70 and returns 0. The next 80 is more than what is left, so the call
  // returns 1 and the stamina stops at 0.
  EXPECT_EQ(scene.SpendStamina(30), 0);
  EXPECT_EQ(scene.SpendStamina(80), 1);
  EXPECT_EQ(scene.Stamina(), 0);
}

TEST_F(BanquetTest, TalkLoyaltyGain) {
  CGeneral* guest = Person(200, m_city);
  struct Case {
    u8 zone;
    u16 years;
    bool king;
    u32 low, high;
  };
  for (const Case& c : {Case{0, 1, true, 11, 13}, Case{0, 1, false, 5, 6}, Case{0, 9, true, 7, 9}, Case{6, 9, true, 1, 3}}) {
    g_World.Area(1)->CultureZoneField() = c.zone;
    guest->SetOriginArea(1);
    guest->ServiceYearField().Assign(g_World.Year() - c.years + 1);
    // The person asking is the same in every case; only his kind changes, since anyone but a king
    // gains half.
    m_king->KindAssign(c.king ? CGeneral::kKindKing : CGeneral::kKindGeneral);
    const u32 distance = m_king->CultureDistance(guest);
    // Each part is held at 0 by its comparison, as the unsigned difference would wrap. Distance 0
    // and one year of service give 7 + 4 = 11: a king gains 11 to 13, another host 5 to 6.
    const u32 base = (distance < 7 ? 7 - distance : 0) + (guest->YearsOfService() < 5 ? 5 - guest->YearsOfService() : 0);
    for (u32 seed = 1; seed <= 6; ++seed) {
      SeedRandom(seed);
      const u32 g = TalkLoyaltyGain(m_king, guest);
      EXPECT_GE(g, c.king ? base : base / 2);
      EXPECT_LE(g, c.king ? base + 2 : (base + 2) / 2);
    }
  }
  m_king->KindAssign(CGeneral::kKindKing);
}

// ---- whole banquets ----

TEST_F(BanquetTest, NoConsortAndNoGuestHoldsNoBanquet) {
  CWifeList consorts;
  CGeneralList guests;
  // The checksum shows that nothing in the world changed, neither the king's acted mark nor any
  // loyalty.
  const std::uint64_t before = g_World.Checksum();
  RunBanquet(m_king, consorts, guests);
  EXPECT_EQ(g_World.Checksum(), before);
  EXPECT_EQ(HeadlessFindDialog(IDD_DINNER), nullptr);
}

// Without consorts the banquet closes right after the closing question; a refused closing
// goes back to the free part.
TEST_F(BanquetTest, ClosingWithoutConsorts) {
  CGeneral* guest = Person(200, m_city);
  guest->LoyaltyField().Assign(50);
  CWifeList consorts;
  CGeneralList guests;
  guests.AddTail(guest);
  // The first click on the exit is refused and the second accepted, so the banquet has to outlast
  // the first.
  s_yes = {false, true};
  ClickExitAfter(60 * 660);
  ClickExitAfter(80 * 660);
  // Measured on the virtual clock, so the bounds do not depend on the machine's speed. At least 80
  // steps of 660 ms must pass, since the click at 60 is refused, and the end must follow within 10
  // more.
  const DWORD start = GetTickCount();
  RunBanquet(m_king, consorts, guests);
  const DWORD took = GetTickCount() - start;
  EXPECT_GE(took, 80u * 660);
  EXPECT_LT(took, 90u * 660);
  EXPECT_EQ(Boxes(7581), 2);
  EXPECT_EQ(Boxes(7593), 0);  // no night
  // No one talked with him, so these 3 points come from being at the banquet.
  EXPECT_EQ(guest->Loyalty(), 53);
  EXPECT_TRUE(guest->HasActed());
  EXPECT_TRUE(m_king->HasActed());
}

// The night: a consort of favour 49 never stays; at 50 about every second one does.
TEST_F(BanquetTest, NightChanceAtFavour49And50) {
  CWife* consort = Consort(0, 255, m_king);
  for (u8 favour : {49, 50}) {
    int nights = 0;
    // One consort can stay at most once in a banquet, so each seed adds 0 or 1 and the sum over
    // sixteen seeds shows how often she stays.
    for (u32 seed = 1; seed <= 16; ++seed) {
      SeedRandom(seed);
      // A banquet can leave its host marked as having acted, so each round starts with the mark
      // cleared.
      m_king->SetActed(false);
      CWifeList consorts;
      consorts.AddTail(consort);
      CGeneralList guests;
      CScriptedBanquet scene(m_king, consorts, guests);
      ConsortFigure(scene)->Mood() = favour;
      scene.script = [](CScriptedBanquet& s) {
        // The answer is queued for the closing question. CanExit is called by hand because the
        // script's own ending skips that question, and with it the way into the night.
        s_yes.push_back(true);
        s.CanExit();
      };
      Play(scene);
      EXPECT_EQ(scene.Mode(), CBanquetScene::kModeNight);
      nights += static_cast<int>(scene.Nights());
      // A conception must not carry over into the next round.
      consort->EndPregnancy();
    }
    if (favour == 49) {
      // Favour 49 comes first in the loop, so the boxes counted here belong to its sixteen rounds
      // alone.
      EXPECT_EQ(nights, 0);
      EXPECT_GE(Boxes(7593), 16);
    } else {
      // The bounds are wide around the expected eight of sixteen, so a different run of random
      // numbers does not fail the test.
      EXPECT_GT(nights, 2);
      EXPECT_LT(nights, 14);
    }
  }
}

// Disabled buttons by the stamina left: at 4 every action and the talk; at 5 a host of culture
// 3 may still speak.
TEST_F(BanquetTest, PanelsButtonsByStamina) {
  // The host's culture sets the prices: in zone 3 speaking costs 5, listening and the gift cost 10
  // each.
  g_World.Area(0)->CultureZoneField() = 3;
  CWife* consort = Consort(0, 255, m_king);
  CGeneral* guest = Person(200, m_city);
  CWifeList consorts;
  consorts.AddTail(consort);
  CGeneralList guests;
  guests.AddTail(guest);
  CScriptedBanquet scene(m_king, consorts, guests);
  // Set on the last line of the script. A failed ASSERT leaves only the lambda, so this flag also
  // shows that the script ran to its end.
  bool checked = false;
  scene.script = [&](CScriptedBanquet& s) {
    CBanquetConsortDlg* panel = s.ConsortPanel();
    ASSERT_NE(panel, nullptr);
    // The stamina is written before the panel is shown, because showing it sets the buttons.
    s.HostFigure()->Mood() = 4;
    panel->ShowConsort(ConsortFigure(s));
    EXPECT_TRUE(panel->IsShown());
    for (int id : {CBanquetConsortDlg::kSpeak, CBanquetConsortDlg::kListen, CBanquetConsortDlg::kGift})
      EXPECT_FALSE(panel->GetDlgItem(id)->IsWindowEnabled()) << id;
    EXPECT_TRUE(panel->GetDlgItem(CBanquetConsortDlg::kClose)->IsWindowEnabled());
    s.HostFigure()->Mood() = 5;
    // The panel does not follow a mood written directly, so the buttons are set again by hand.
    panel->EnableButtons();
    EXPECT_TRUE(panel->GetDlgItem(CBanquetConsortDlg::kSpeak)->IsWindowEnabled());
    EXPECT_FALSE(panel->GetDlgItem(CBanquetConsortDlg::kListen)->IsWindowEnabled());
    EXPECT_FALSE(panel->GetDlgItem(CBanquetConsortDlg::kGift)->IsWindowEnabled());
    panel->HidePanel();
    EXPECT_EQ(panel->Consort(), nullptr);
    CBanquetGeneralDlg* general = s.GeneralPanel();
    // The talk costs 10, so 9 is the last value at which its button is off.
    s.HostFigure()->Mood() = 9;
    general->ShowPerson(guest);
    EXPECT_FALSE(general->GetDlgItem(CBanquetGeneralDlg::kTalk)->IsWindowEnabled());
    s.HostFigure()->Mood() = 10;
    general->Refresh();
    EXPECT_TRUE(general->GetDlgItem(CBanquetGeneralDlg::kTalk)->IsWindowEnabled());
    general->HidePanel();
    EXPECT_EQ(general->Person(), nullptr);
    checked = true;
  };
  Play(scene);
  EXPECT_TRUE(checked);
  EXPECT_EQ(CBanquetConsortDlg::GaugeLevel(49), 49);
  EXPECT_EQ(CBanquetConsortDlg::GaugeLevel(50), 50);
  // The gauge stops at 50, the favour from which a consort may stay the night.
  EXPECT_EQ(CBanquetConsortDlg::GaugeLevel(100), 50);
}

// The quiz: at most ten questions in one banquet and none twice.
TEST_F(BanquetTest, QuizAtMostTenTimesNoQuestionTwice) {
  CWife* consort = Consort(0, 255, m_king);
  CWifeList consorts;
  consorts.AddTail(consort);
  CGeneralList guests;
  CScriptedBanquet scene(m_king, consorts, guests);
  // Static because the answering lambda captures nothing; cleared because it outlives the test.
  static std::vector<std::string> asked;
  asked.clear();
  g_QuizServices.m_answer = [](CWife*, const char* q, bool, bool timeLimit) {
    asked.emplace_back(q);
    EXPECT_FALSE(timeLimit);  // no guest: no time limit
    return 2;
  };
  // The set drops duplicates, so an equal size means that no question stands twice in the order.
  std::set<u32> order(scene.QuizOrder(), scene.QuizOrder() + CBanquetScene::kQuizQuestions);
  EXPECT_EQ(order.size(), CBanquetScene::kQuizQuestions);
  scene.script = [](CScriptedBanquet& s) {
    // Not every action brings a quiz, so up to 160 are tried, taking the three kinds in turn. The
    // stamina is refilled each time, or the host would soon be unable to act.
    for (int i = 0; i < 160 && s.QuizCount() < 10; ++i) {
      s.HostFigure()->Mood() = 100;
      ConsortAction(s, ConsortFigure(s), static_cast<u32>(i % 3));
    }
    // Forty more actions after the tenth quiz must not bring an eleventh.
    for (int i = 0; i < 40; ++i) {
      s.HostFigure()->Mood() = 100;
      ConsortAction(s, ConsortFigure(s), 0);
    }
  };
  SeedRandom(7);
  Play(scene);
  EXPECT_EQ(scene.QuizCount(), 10u);
  EXPECT_EQ(asked.size(), 10u);
  EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), asked.size());
}

// A quiz that times out: a guest tells the answer; with none the consort does.
TEST_F(BanquetTest, QuizTimedOut) {
  for (bool withGuest : {true, false}) {
    CWife* consort = Consort(0, 255, m_king);
    CWifeList consorts;
    consorts.AddTail(consort);
    CGeneralList guests;
    if (withGuest) guests.AddTail(Person(static_cast<u16>(200), m_city));
    CScriptedBanquet scene(m_king, consorts, guests);
    // An answer of -1 means that the time ran out.
    g_QuizServices.m_answer = [](CWife*, const char*, bool, bool) { return -1; };
    // No result of the quiz is expected to be -2, so it shows up if the script never ran.
    int result = -2;
    scene.script = [&](CScriptedBanquet& s) {
      // Effects from the start of the banquet are dropped, so the first one left belongs to the
      // quiz.
      s_effects.clear();
      result = AskQuiz(s, ConsortFigure(s));
    };
    Play(scene);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(s_effects.front(), 1);
    // Effect 37 goes with the guest's answer, so it must be there with a guest and missing without
    // one.
    const bool guestSpoke = std::find(s_effects.begin(), s_effects.end(), 37) != s_effects.end();
    EXPECT_EQ(guestSpoke, withGuest);
  }
}

// A banquet with the gauge and the consort panel, as the player sees it.
TEST_F(BanquetTest, Screenshot) {
  CWife* consort = Consort(0, 255, m_king);
  consort->SetName("연화");
  CGeneral* guest = Person(200, m_city);
  guest->SetName("을지문덕");
  m_king->SetName("홍길동");
  m_city->StyleField() = 1;
  CWifeList consorts;
  consorts.AddTail(consort);
  CGeneralList guests;
  guests.AddTail(guest);
  CScriptedBanquet scene(m_king, consorts, guests);
  bool shot = false;
  scene.script = [&](CScriptedBanquet& s) {
    s.SpendStamina(35);
    ConsortFigure(s)->Mood() = 30;
    s.ConsortPanel()->ShowConsort(ConsortFigure(s));
    // A few steps pass so that the changed gauge and the panel are drawn before the picture is
    // taken.
    s.Wait(3);
    const char* dir = std::getenv("TARVAS3_SCREENSHOT_DIR");
    // With a folder given the picture is kept there. Otherwise it gets a temporary name, and the
    // clean-up at program end removes the .bmp along with the folder of that name.
    const std::string path = dir && *dir ? std::string(dir) + "/banquet.bmp" : scenetest::TempFolder("banquet") + ".bmp";
    shot = SaveScreenshot(path.c_str(), s.Window()->m_hWnd) != FALSE;
  };
  Play(scene);
  EXPECT_TRUE(shot);
}

}  // namespace

namespace {

// The special encounter: only for a king of the first scenario with person 12 about; in any
// other case event 5 is marked done at once, so it can never run.
TEST_F(BanquetTest, SpecialEncounterOnlyOnce) {
  CGeneral* he = Person(12, m_city);
  CGeneral* other = Person(13, m_city);
  CWifeList consorts;
  CGeneralList guests;
  guests.AddTail(he);
  CBanquetScene scene(m_king, consorts, guests);
  EXPECT_TRUE(SpecialEncounterApplies(scene, he));
  EXPECT_FALSE(SpecialEncounterApplies(scene, other));
  // Asking about the wrong guest does not use up the event while person 12 is present.
  EXPECT_FALSE(g_World.IsEventDone(5));
  g_World.SetOption(kOptionScenario, 2);
  EXPECT_FALSE(SpecialEncounterApplies(scene, he));
  EXPECT_TRUE(g_World.IsEventDone(5));
  // Going back to the first scenario does not help, since the done mark stays.
  g_World.SetOption(kOptionScenario, 0);
  EXPECT_FALSE(SpecialEncounterApplies(scene, he));
}

}  // namespace

namespace {

// Talking with a guest: his loyalty rises, the host's stamina falls by ten.
TEST_F(BanquetTest, TalkWithAGuest) {
  CGeneral* guest = Person(200, m_city);
  guest->LoyaltyField().Assign(60);
  CWifeList consorts;
  CGeneralList guests;
  guests.AddTail(guest);
  CScriptedBanquet scene(m_king, consorts, guests);
  scene.script = [&](CScriptedBanquet& s) {
    s.GeneralPanel()->ShowPerson(guest);
    HeadlessClickControl(s.GeneralPanel(), CBanquetGeneralDlg::kTalk);
    // The click starts the talk, and the falling stamina is the sign that it was charged.
    PumpWhile([&] { return s.Stamina() == 100; });
    EXPECT_EQ(s.Stamina(), 90);
    EXPECT_TRUE(s.GeneralPanel()->IsShown());
    EXPECT_EQ(s.GeneralPanel()->Person(), guest);
  };
  Play(scene);
  EXPECT_GT(guest->Loyalty(), 60);
  // The largest gain is 7 for culture, 5 for short service and 2 by chance, 14 together.
  EXPECT_LE(guest->Loyalty(), 60 + 14);
}

// A consort won over through her panel takes pose 2; the buttons follow the stamina left.
TEST_F(BanquetTest, AConsortWonOver) {
  CWife* consort = Consort(0, 23, m_king);
  CWifeList consorts;
  consorts.AddTail(consort);
  CGeneralList guests;
  CScriptedBanquet scene(m_king, consorts, guests);
  g_QuizServices.m_answer = [](CWife*, const char*, bool, bool) { return 0; };
  scene.script = [&](CScriptedBanquet& s) {
    CConsortFigure* her = ConsortFigure(s);
    // Below 50 she is not yet won, so the pose checked later must come from the speaking.
    her->Mood() = 40;
    CBanquetConsortDlg* panel = s.ConsortPanel();
    panel->ShowConsort(her);
    // In culture zone 0 speaking costs 10, so six tries use at most 60 of the 100 and the button
    // stays enabled.
    for (int i = 0; i < 6 && her->Mood() < 50; ++i) {
      // Kept from before the click; the pump runs until the stamina differs from it.
      const u8 stamina = s.Stamina();
      HeadlessClickControl(panel, CBanquetConsortDlg::kSpeak);
      PumpWhile([&] { return s.Stamina() == stamina; });
    }
    EXPECT_GE(her->Mood(), 50);
    EXPECT_EQ(her->Pose(), 2);
    EXPECT_EQ(panel->Gauge()->Level(), 50);
  };
  Play(scene);
}

// Eight nights: the host's last word is 7595; the consort score counts nights and conceptions.
TEST_F(BanquetTest, EightNights) {
  CWifeList consorts;
  for (u8 i = 0; i < 8; ++i) consorts.AddTail(Consort(i, 255, m_king));
  CGeneralList guests;
  CScriptedBanquet scene(m_king, consorts, guests);
  scene.script = [](CScriptedBanquet& s) {
    for (CSceneFigure* f : s.Figures())
      if (f->FigureType() == CSceneFigure::kConsort) f->Mood() = 100;
    s_yes.push_back(true);
    s.CanExit();
  };
  Play(scene);
  EXPECT_EQ(scene.Nights(), 8u);
  EXPECT_EQ(Boxes(7595), 1);
  EXPECT_EQ(Boxes(7596), 0);
  int pregnant = 0;
  for (u8 i = 0; i < 8; ++i) pregnant += g_World.Wife(i)->IsPregnant() ? 1 : 0;
  // Each conception of the night must be found again as a pregnancy in the world, and none may be
  // counted twice.
  EXPECT_EQ(static_cast<u32>(pregnant), scene.Conceptions());
}

}  // namespace
