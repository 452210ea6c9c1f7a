// The sage's advice: who may advise, the three scenes' scripts as played and what they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "events/EventScript.h"
#include "turn/evaluation/SageEvent.h"
#include "turn/Turn.h"
#include "turn/season/SeasonSteps.h"
#include "turn/season/season_fixture.h"
#include "world/map/Area.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

// Replaces the service that plays event scripts with a recorder, so that the sage's scenes can be
// compared line by line as text. The fixture makes three player nations, each with one city and a
// king, where nation, city and king share an index from 0 to 2. Tests call a single scene, the
// choice for one king, or the whole seasonal event, then check the recorded scripts and the marks
// left on cities. Where the outcome is drawn at random, they repeat the call and check bounds. The
// recorded scripts are static and outlive a fixture, so they are cleared before use.
class SageEventTest : public SeasonStepTest {
 protected:
  void SetUp() override {
    SeasonStepTest::SetUp();
    LoadNumberedMessages({7654, 7655, 7656, 7657, 7658, 7659, 7660, 7661, 7662, 7663, 7664, 7665, 7666, 7667, 7668,
                          7669, 7670, 7671, 7672, 7673, 7674, 7675, 7676, 7677, 7678});
    Scripts().clear();
    // The recorder captures nothing and therefore writes to the static list. It puts the music
    // number first, then one line per command.
    g_SageServices.m_playScript = [](CEventCommand* commands, int music) {
      std::vector<std::string> script{"music " + std::to_string(music)};
      // The end command is described before the loop stops, so a complete script closes with
      // "end". The list must hold one, as nothing else bounds the loop.
      for (CEventCommand* c = commands;; ++c) {
        script.push_back(Describe(*c));
        if (!c->IsNotEnd()) break;
      }
      Scripts().push_back(script);
      return 0;
    };
    for (u8 i : {0, 1, 2}) {
      // The cities stand at x 30, 70 and 110 on the same row, which is why king 0's scripts centre
      // the map on 30,30.
      CCity* city = MakeCity(i, MakeNation(i), CMapPoint(static_cast<s16>(30 + 40 * i), 30));
      MakeGeneral(i, city);
      MakePlayer(g_World.Nation(i));
    }
    g_World.SeasonField() = 3;
  }


 public:
  using SeasonStepTest::MakeGeneral;
  static std::vector<std::vector<std::string>>& Scripts() {
    static std::vector<std::vector<std::string>> scripts;
    return scripts;
  }

  static std::string Describe(const CEventCommand& c) {
    // People appear by their world index, and a missing person as "-", so the expected scripts can
    // be written without names.
    auto who = [](const CGeneral* p) { return p ? std::to_string(g_World.IndexOf(p)) : std::string("-"); };
    switch (c.Op()) {
      case CEventCommand::kOpCentreMap: return "map " + std::to_string(c.A()) + "," + std::to_string(c.B());
      case CEventCommand::kOpPersonCard1: return "card1 " + who(c.Person());
      case CEventCommand::kOpPersonCard2: return "card2 " + who(c.Person());
      case CEventCommand::kOpPlayEffect: return "effect " + std::to_string(c.A());
      case CEventCommand::kOpText: {
        const char* where[] = {"box", "ctr", "UL", "LR", "LRH"};
        return std::string(c.A() < 5 ? where[c.A()] : "?") + " " + c.Text();
      }
      case CEventCommand::kOpEnd: return "end";
      // An operation the tests don't know still leaves a line with its number, so an unexpected
      // command breaks the comparison instead of vanishing.
      default: return "op " + std::to_string(c.Op());
    }
  }

  static CNation* N(u8 i) { return g_World.Nation(i); }
  static CCity* C(u8 i) { return g_World.City(i); }

  // Person i with the scenario id, a general in the city's list.
  static CGeneral* Sage(u16 i, u16 id, CCity* city, u8 wits = 50) {
    CGeneral* p = MakeGeneral(i, city, 50, 50, wits);
    p->IdField() = id;
    return p;
  }
  // Fills the four places in the order of kSageIds, with null for an id nobody has or whose holder
  // is no general. TrySageAdvice gets this array, so a free person is already ruled out here.
  static void Found(CGeneral* (&sages)[4]) {
    for (int i = 0; i < 4; ++i) {
      CGeneral* p = FindGeneralById(kSageIds[i]);
      sages[i] = p && p->IsGeneral() ? p : nullptr;
    }
  }
  // The slot is the item's place in the world's table and the code is what the item is. The tests
  // put codes 28 and 29 into the same slot 5.
  static void GiveItemCode(CNation* nation, u8 slot, u8 code) {
    g_World.CultureItem(slot)->CodeField() = code;
    nation->GiveCultureItem(slot);
  }
  static CGeneral* Son(u16 i, u8 father, u8 politics, u8 battle, u8 wits) {
    CGeneral* son = MakeChild(i, father, 12);
    son->PoliticsField() = politics;
    son->BattleField() = battle;
    son->WitsField() = wits;
    return son;
  }
  // Only the cell under the city changes its area, which is enough for the scenes to take the city
  // as lying there.
  static void PutInArea(CCity* city, u8 area, const char* name) {
    At(city->Position()).AreaAssign(area);
    g_World.Area(area)->SetName(name);
  }
};

}  // namespace

TEST_F(SageEventTest, WhoMayAdviseTheKing) {
  struct Case {
    const char* what;
    // A plain function pointer, so the arrangements can't capture and get the fixture as an
    // argument.
    void (*arrange)(SageEventTest& t);
    int playsOf40;  // -1: some but not all
  };
  const Case cases[] = {
      {"a sage in the capital", [](SageEventTest& t) { t.Sage(10, 129, C(0)); }, 40},
      {"a sage of another city", [](SageEventTest& t) { t.Sage(10, 129, C(1)); }, 0},
      {"a sage leading one of the capital's units only",
       [](SageEventTest& t) {
         CGeneral* p = t.Sage(10, 12, C(1));
         // The sage leaves one city's list and is not added to the other's. Only the person's own
         // city number points to the capital, and that must not count as being at court.
         C(1)->RemoveGeneral(p);
         p->SetCity(g_World.IndexOf(C(0)));
       }, 0},
      {"a sage who is no serving general",
       [](SageEventTest& t) { t.Sage(10, 183, C(0))->KindAssign(CGeneral::kKindFree); }, 0},
      {"item 28 and wits 79 at court",
       [](SageEventTest& t) {
         // The item is there but the wits are one short of 80; the next case has 80 and does get
         // advice at times.
         GiveItemCode(N(0), 5, 28);
         t.MakeGeneral(10, C(0), 50, 50, 79);
       }, 0},
      {"item 29 and wits 80 at court, one time in four",
       [](SageEventTest& t) {
         GiveItemCode(N(0), 5, 29);
         t.MakeGeneral(10, C(0), 50, 50, 80);
       }, -1},
      {"wits 95 at court without the items", [](SageEventTest& t) { t.MakeGeneral(10, C(0), 50, 50, 95); }, 0},
      {"the king outside his capital's territory",
       [](SageEventTest& t) {
         t.Sage(10, 173, C(0));
         // The sage is in the capital, so the king's distance from his city at 30,30 is the only
         // thing that stops the advice.
         g_World.General(0)->PositionField() = CMapPoint(200, 100);
       }, 0},
  };
  for (const Case& c : cases) {
    // Rebuilds the world by hand between cases, so that a sage or item of one case can't qualify
    // the next. The framework itself does this only once around the whole test.
    TearDown();
    SetUp();
    c.arrange(*this);
    CGeneral* sages[4];
    Found(sages);
    int plays = 0;
    for (int i = 0; i < 40; ++i) {
      // A warning leaves this mark behind, so it is taken off to give all forty tries the same
      // start.
      C(0)->EventMarkRef(kCityMarkPlagueWarning).Set(0);
      if (TrySageAdvice(N(0), sages)) ++plays;
    }
    if (c.playsOf40 < 0) {
      // At one chance in four, forty tries without a play come about once in 100,000 runs, so
      // these bounds hardly ever fail by chance.
      EXPECT_GT(plays, 0) << c.what;
      EXPECT_LT(plays, 40) << c.what;
    } else {
      EXPECT_EQ(plays, c.playsOf40) << c.what;
    }
    // A play must send exactly one script, and a refusal none.
    EXPECT_EQ(static_cast<int>(Scripts().size()), plays) << c.what;
  }
}

TEST_F(SageEventTest, ThePlagueWarningScriptAndItsMark) {
  CGeneral* sage = Sage(10, 12, C(0));
  ASSERT_EQ(PlagueWarningScene(N(0), sage), 1);
  // King 0 is on the first card and sage 10 on the second, with the map centred on the capital.
  const std::vector<std::string> expected = {"music 16", "map 30,30", "card1 0", "card2 10", "LR M7654",
                                             "UL M7655", "LR M7656", "LR M7657", "UL M7658", "UL M7659",
                                             "effect 0", "end"};
  ASSERT_EQ(Scripts().size(), 1u);
  EXPECT_EQ(Scripts()[0], expected);
  EXPECT_TRUE(C(0)->EventMark(kCityMarkPlagueWarning));
  // The warning must not set the marks for the plague itself or for an area event, which belong to
  // the foreign city scene.
  EXPECT_FALSE(C(0)->EventMark(kCityMarkPlague));
  EXPECT_FALSE(C(0)->EventMark(kCityMarkAreaEvent));
}

TEST_F(SageEventTest, NoWarningWhileTheAreaIsPlaguedOrACellBlighted) {
  CGeneral* sage = Sage(10, 12, C(0));
  C(0)->Area()->PlagueField() = 1;
  EXPECT_EQ(PlagueWarningScene(N(0), sage), 0);
  // The plague is lifted before a cell is blighted, so the second refusal has the poor harvest
  // mark as its only cause.
  C(0)->Area()->PlagueField() = 0;
  const CMapPoint farm = AddFacility(C(0), 1, 0, 1);
  Map().SetPoorHarvestMark(farm);
  EXPECT_EQ(PlagueWarningScene(N(0), sage), 0);
  EXPECT_TRUE(Scripts().empty());
  EXPECT_FALSE(C(0)->EventMark(kCityMarkPlagueWarning));
}

TEST_F(SageEventTest, ASonIsTaughtAnAbilityBelowTheTop) {
  CGeneral* sage = Sage(10, 12, C(0));
  EXPECT_EQ(TeachSonScene(N(0), sage), 0);  // no son
  CGeneral* full = Son(20, 0, 100, 100, 100);
  EXPECT_EQ(TeachSonScene(N(0), sage), 0);
  // One point below the top in one ability is enough for a lesson. The usual rise of 3 to 5 would
  // reach at least 102, so the result of 100 also proves the cap.
  full->PoliticsField() = 99;  // 299 in all
  full->BattleField() = 100;
  full->WitsField() = 100;
  ASSERT_EQ(TeachSonScene(N(0), sage), 1);
  EXPECT_EQ(full->Politics(), 100);  // the only one below 100, capped
  EXPECT_EQ(Scripts().back()[8], "LR M7664");
  // Removes the first son, so that the rounds below have only person 21 to teach.
  full->Reset();
  int battle = 0, wits = 0;
  for (int round = 0; round < 30; ++round) {
    // Made anew in each round, which puts the abilities back to 100, 50 and 60. Politics at the
    // top must never be picked.
    CGeneral* son = Son(21, 0, 100, 50, 60);
    Scripts().clear();
    ASSERT_EQ(TeachSonScene(N(0), sage), 1);
    EXPECT_EQ(son->Politics(), 100);
    // Adding both rises works because only one ability may change, which the check on taughtBattle
    // below confirms.
    const int rise = (son->Battle() - 50) + (son->Wits() - 60);
    EXPECT_GE(rise, 3);
    EXPECT_LE(rise, 5);
    const bool taughtBattle = son->Battle() != 50;
    EXPECT_TRUE(taughtBattle != (son->Wits() != 60));
    (taughtBattle ? battle : wits)++;
    const std::vector<std::string> expected = {"music 16", "map 30,30", "card1 0", "card2 10", "LR M7660",
                                               "UL M7661", "LR M7662", "UL M7663",
                                               taughtBattle ? "LR M7665" : "LR M7666",
                                               taughtBattle ? "box M7669" : "box M7670", "UL M7667",
                                               "effect 0", "end"};
    ASSERT_EQ(Scripts().size(), 1u);
    EXPECT_EQ(Scripts()[0], expected);
  }
  // Both abilities must turn up within the thirty rounds, or the choice would not be a draw.
  EXPECT_GT(battle, 0);
  EXPECT_GT(wits, 0);
}

TEST_F(SageEventTest, TheForeignCityIsOfTheKingsStyleInAnAreaWithoutHisCities) {
  CGeneral* sage = Sage(10, 12, C(0));
  PutInArea(C(0), 0, "Home");
  PutInArea(C(1), 0, "Home");                                     // shares the king's area
  PutInArea(C(2), 1, "Far");                                      // the one to point at
  CCity* otherStyle = MakeCity(3, MakeNation(3), CMapPoint(150, 60));
  // This city has an owner and an area of its own, so its style is the only thing that rules it
  // out.
  otherStyle->StyleField() = 2;
  PutInArea(otherStyle, 2, "Style");
  // The king's second city closes area 3 to the scene, which rules out the foreign city beside it.
  // With the unowned city also out, only city 2 remains.
  CCity* own = MakeCity(4, N(0), CMapPoint(30, 90));
  PutInArea(own, 3, "Own");
  CCity* beside = MakeCity(5, MakeNation(5), CMapPoint(70, 90));
  PutInArea(beside, 3, "Own");
  MakeCity(6, nullptr, CMapPoint(110, 90));                        // unowned
  PutInArea(C(6), 4, "Empty");
  int plagues = 0;
  for (int round = 0; round < 24; ++round) {
    Scripts().clear();
    // Both marks are cleared in each round, so the check for exactly one of them sees this round's
    // draw alone.
    C(2)->EventMarkRef(kCityMarkPlague).Set(0);
    C(2)->EventMarkRef(kCityMarkAreaEvent).Set(0);
    ASSERT_EQ(ForeignCityScene(N(0), sage), 1);
    const std::vector<std::string> expected = {"music 16", "map 30,30", "card1 0", "card2 10", "LR M7671",
                                               "UL M7672", "LR M7673", "LR M7674", "UL M7675", "LR M7676",
                                               "UL M7677", "UL M7678", "end"};
    ASSERT_EQ(Scripts().size(), 1u);
    EXPECT_EQ(Scripts()[0], expected);
    EXPECT_TRUE(C(2)->EventMark(kCityMarkPlague) != C(2)->EventMark(kCityMarkAreaEvent));
    plagues += C(2)->EventMark(kCityMarkPlague) ? 1 : 0;
    for (CCity* c : {C(0), C(1), otherStyle, own, beside, C(6)})
      EXPECT_FALSE(c->EventMark(kCityMarkPlague) || c->EventMark(kCityMarkAreaEvent));
  }
  // Plague must be drawn in more than half of the rounds but not in all, so the area event has to
  // occur too.
  EXPECT_GT(plagues, 12);
  EXPECT_LT(plagues, 24);
  g_World.Area(1)->PlagueField() = 1;
  C(2)->EventMarkRef(kCityMarkPlague).Set(0);
  C(2)->EventMarkRef(kCityMarkAreaEvent).Set(0);
  // The marks are not cleared between these eight rounds, so a single plague draw would still show
  // afterwards. In an area already plagued only the area event may be chosen.
  for (int round = 0; round < 8; ++round) ASSERT_EQ(ForeignCityScene(N(0), sage), 1);
  EXPECT_FALSE(C(2)->EventMark(kCityMarkPlague));
  EXPECT_TRUE(C(2)->EventMark(kCityMarkAreaEvent));
  // Moves the last candidate into an area where the king holds a city, so the scene finds no
  // target and returns 0.
  PutInArea(C(2), 3, "Own");
  EXPECT_EQ(ForeignCityScene(N(0), sage), 0);
}

TEST_F(SageEventTest, AtMostOneNationASeasonAndOnlyWithAPlayer) {
  // All three kings have a sage at court, so more than one nation could be advised in the same
  // season.
  for (u8 i : {0, 1, 2}) Sage(static_cast<u16>(10 + i), kSageIds[i], C(i));
  int played = 0;
  for (int season = 0; season < 200; ++season) {
    Scripts().clear();
    for (u8 i : {0, 1, 2}) C(i)->EventMarkRef(kCityMarkPlagueWarning).Set(0);
    const bool any = TrySageEvent();
    EXPECT_EQ(Scripts().size(), any ? 1u : 0u);
    int marked = 0;
    for (u8 i : {0, 1, 2}) marked += C(i)->EventMark(kCityMarkPlagueWarning) ? 1 : 0;
    // With the marks cleared beforehand, a play must mark one city and a quiet season none.
    EXPECT_EQ(marked, any ? 1 : 0);
    played += any ? 1 : 0;
  }
  // About 11 in a hundred makes some 22 plays in 200 seasons, and the bounds are wide enough for
  // chance.
  EXPECT_GT(played, 5);    // about 11 in a hundred
  EXPECT_LT(played, 60);
  // The sages stay where they are, so the silence comes from there being no player nation.
  g_World.ClearPlayerNations();
  Scripts().clear();
  for (int season = 0; season < 100; ++season) EXPECT_FALSE(TrySageEvent());
  EXPECT_TRUE(Scripts().empty());
}
