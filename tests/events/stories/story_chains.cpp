/*
 * Follows story chains 0, 1 and 12 through opening, follow-up, closing and abandonment. The
 * fixture replaces the script, message and talk services with recorders, so a test reads what was
 * played as lines in s_shown, while the state of a chain is read from its two story bits, 2k for
 * open and 2k + 1 for closed. Captures go through Take, which changes the owner first and then
 * reports to the story code. A closed chain has its second bit set, whereas an abandoned one has
 * neither.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/EventScript.h"
#include "events/events_fixture.h"
#include "events/scenes/TalkScene.h"
#include "events/stories/Stories.h"
#include "turn/save/SaveGame.h"
#include "world/World.h"

namespace {

// What the chains showed: "script:<items>", "talk <n>" and "msg <text>", in order. A script
// item is its op, with the text of the text ops.
class StoryChains : public EventsTest {
 protected:
  // The recorders capture nothing and therefore write to the static s_shown. As that outlives a
  // single test, it is emptied here.
  void SetUp() override {
    EventsTest::SetUp();
    s_shown.clear();
    g_StoryServices.m_playScript = [](CEventCommand* commands, int) {
      std::string line = "script:";
      // The walk stops at the end command, so a script without one would be read past its last
      // item.
      for (CEventCommand* c = commands; c->IsNotEnd(); ++c) {
        line += " " + std::to_string(c->Op());
        // A text item adds a slash, its A value and the text: op 0 with A 2 and text M4260 becomes
        // "0/2M4260". Other ops give their number alone.
        if (c->Op() == CEventCommand::kOpText) line += std::string("/") + std::to_string(c->A()) + c->Text();
      }
      s_shown.push_back(line);
    };
    g_StoryServices.m_message = [](const char* text) { s_shown.push_back(std::string("msg ") + text); };
    g_TalkSceneServices.m_run = [](u32 scene, const TalkSceneCast& cast) {
      std::string line = "talk " + std::to_string(scene);
      // Each cast slot shows as x if it is filled and as - if it is null, so missing persons can
      // be seen by position.
      for (const void* w : cast.words) line += w ? " x" : " -";
      s_shown.push_back(line);
    };
    std::vector<u32> numbers;
    for (u32 n = 4257; n <= 4480; ++n) numbers.push_back(n);
    for (u32 n : {9208u, 9209u, 9210u, 9211u, 9212u, 9213u, 9214u, 9215u}) numbers.push_back(n);
    for (u32 n = 9290; n <= 9297; ++n) numbers.push_back(n);
    m_texts.clear();
    // Each text is M and its own number, so an expected line names the text number directly. The
    // list is completed before any c_str() is taken below, because a later push_back could move
    // the strings and leave those pointers dangling.
    for (u32 n : numbers) m_texts.push_back("M" + std::to_string(n));
    std::vector<std::pair<u32, const char*>> texts;
    for (std::size_t k = 0; k < numbers.size(); ++k) texts.emplace_back(numbers[k], m_texts[k].c_str());
    LoadTexts(texts);
  }
  void TearDown() override {
    // The services are global, so the recorders must be taken out again or they would stay active
    // in later tests.
    ResetStoryServices();
    ResetTalkSceneServices();
    EventsTest::TearDown();
  }
  static bool Bit(u32 k) { return g_World.IsStoryBitSet(k); }
  static int Count(const std::string& prefix) {
    int n = 0;
    // rfind with position 0 matches only at the start of the string, which makes this a prefix
    // test.
    for (const std::string& s : s_shown) n += s.rfind(prefix, 0) == 0;
    return n;
  }

  // Scenario 0's chain 0: nation 28 under person 0 (a player's) in city 29, with city 35, his
  // men 4 and 7, a son (kin) and city 51 of nation 5.
  void MakeChain0() {
    m_n28 = Nation(28, 0, 29, true);
    CCity* capital = m_n28->Cities().GetAt(0);
    Person(4, capital);
    Person(7, capital);
    CGeneral* son = Person(8, capital);
    // The father is stored as the index of his record and not as his person id.
    son->FatherField() = King(m_n28)->Index();
    City(35, m_n28);
    m_other = Nation(5, 500, 40);
    m_c51 = City(51, m_other);
  }
  void Take(CCity* city, CNation* by) {
    // The old owner's code is needed by StoryOnCityTaken and can no longer be read from the city
    // once the transfer is made.
    const u8 before = city->OwnerNation() ? city->OwnerNation()->Code() : 255;
    city->OwnerNation()->RemoveCity(city);
    city->OwnerNationField() = g_World.IndexOf(by);
    by->AddCity(city);
    StoryOnCityTaken(before, city);
  }

  static inline std::vector<std::string> s_shown;
  std::vector<std::string> m_texts;
  CNation* m_n28 = nullptr;
  CNation* m_other = nullptr;
  CCity* m_c51 = nullptr;
};

TEST_F(StoryChains, OnlyThePlayersNationsChainOpens) {
  Nation(28, 0, 29);
  Nation(19, 32, 21, true);
  StoryRunOpenings();
  // The whole bit field is compared, so this also proves that chain 0 stayed shut: nation 28
  // exists but is not a player's.
  EXPECT_EQ(g_World.StoryBits(), StoryOpenBit(1));
  ASSERT_EQ(s_shown.size(), 5u);
  EXPECT_EQ(s_shown[0], "msg M4283");
  EXPECT_EQ(s_shown[3], "talk 68 x - - - - - - - -");  // the persons named are missing
  EXPECT_EQ(s_shown[4], "msg M4295");
}

TEST_F(StoryChains, AnOpeningSkipsTheCardsAndLinesOfMissingPersons) {
  Nation(28, 0, 29, true);
  StoryOpening(0);
  EXPECT_TRUE(Bit(0));
  ASSERT_EQ(s_shown.size(), 1u);
  // Map, three boxes, card 1, his line, no card 2 and none of its lines, his line, a box.
  EXPECT_EQ(s_shown[0], "script: 2 0/0M4257 0/0M4258 0/0M4259 3 0/2M4260 0/2M4264 0/0M4265");
}

TEST_F(StoryChains, TheFollowUpPlaysAtTheCityAndFinishesEvent7) {
  MakeChain0();
  StoryOpening(0);
  s_shown.clear();
  Take(m_c51, m_n28);
  EXPECT_FALSE(Bit(0));
  EXPECT_TRUE(Bit(1));
  EXPECT_EQ(s_shown, (std::vector<std::string>{"msg M4266", "talk 67 x - - - - - - - -", "msg M4281", "msg M4282"}));
  EXPECT_STREQ(m_n28->Name(), "가마쿠라 막부");
  EXPECT_TRUE(g_World.IsEventDone(7));
  EXPECT_EQ(King(m_n28)->Politics(), 55);
  const CChronicle& c = g_World.Chronicle();
  // The follow-up writes two chronicle entries: one for the world, with nation code 255, and one
  // for nation 28, marked as both nation and war.
  EXPECT_STREQ(c.Event(0)->Text(), "M9208");
  EXPECT_EQ(c.Event(0)->Kind(), kChronicleWorld);
  EXPECT_EQ(c.Event(0)->NationCode(), 255);
  EXPECT_STREQ(c.Event(1)->Text(), "M9290");
  EXPECT_EQ(c.Event(1)->Kind(), kChronicleNation | kChronicleWar);
  EXPECT_EQ(c.Event(1)->NationCode(), 28);
}

TEST_F(StoryChains, ARulerInAnotherNationClosesTheChainWithoutAScene) {
  MakeChain0();
  StoryOpening(0);
  s_shown.clear();
  // Person 0 now serves nation 5; nation 28 has a new king.
  CGeneral* p0 = FindGeneralById(0);
  // The old record gives up id 0 before a new person takes it. Otherwise two records would share
  // the id and a search could still find the ruler in nation 28.
  p0->IdField() = 3000;
  CGeneral* servant = Person(0, m_other->Cities().GetAt(0));
  EXPECT_EQ(servant->Nation(), m_other);
  Take(m_c51, m_n28);
  EXPECT_FALSE(Bit(0));
  EXPECT_TRUE(Bit(1));
  EXPECT_TRUE(s_shown.empty());
  EXPECT_TRUE(g_World.Chronicle().Event(0)->IsFree());
}

TEST_F(StoryChains, WithoutBothCitiesTheChainClosesUnseen) {
  MakeChain0();
  // City 35 passes to nation 5 before the opening. Taking city 51 then meets only half of the
  // condition, so the chain closes, shows nothing and leaves event 7 undone.
  FindCityByCode(35)->OwnerNationField() = g_World.IndexOf(m_other);
  StoryOpening(0);
  s_shown.clear();
  Take(m_c51, m_n28);
  EXPECT_TRUE(Bit(1));
  EXPECT_FALSE(Bit(0));
  EXPECT_TRUE(s_shown.empty());
  EXPECT_FALSE(g_World.IsEventDone(7));
}

TEST_F(StoryChains, AnotherCityLeavesTheChainOpen) {
  MakeChain0();
  StoryOpening(0);
  CCity* other = City(60, m_other);
  Take(other, m_n28);
  EXPECT_TRUE(Bit(0));
  EXPECT_FALSE(Bit(1));
}

TEST_F(StoryChains, Chain1WaitsForTheWholeOfRegion4) {
  CNation* n19 = Nation(19, 32, 21, true);
  CNation* rival = Nation(6, 501, 22);
  CCity* held = FindCityByCode(22);
  // City 22 is placed in region 4 through its map tile. As long as the rival holds it the region
  // is not complete, so taking city 23 leaves the chain open.
  At(held->Position()).AreaAssign(4);
  StoryOpening(1);
  CCity* taken = City(23, rival);
  Take(taken, n19);
  EXPECT_TRUE(Bit(2));
  EXPECT_FALSE(Bit(3));
  // The whole region with three of the eight listed persons: closed, no scene.
  for (u16 id : {37, 53, 40}) Person(id, n19->Cities().GetAt(0));
  s_shown.clear();
  Take(held, n19);
  EXPECT_TRUE(Bit(3));
  EXPECT_FALSE(Bit(2));
  EXPECT_TRUE(s_shown.empty());
}

TEST_F(StoryChains, TheRulersDeathAbandonsTheChain) {
  MakeChain0();
  StoryOpening(0);
  StoryOnRulerDeath(King(m_n28));
  EXPECT_FALSE(Bit(0));
  EXPECT_FALSE(Bit(1));
  // With neither bit set, the capture that would have played the follow-up has no effect and
  // writes nothing to the chronicle.
  Take(m_c51, m_n28);
  EXPECT_FALSE(Bit(1));
  EXPECT_TRUE(g_World.Chronicle().Event(0)->IsFree());
}

TEST_F(StoryChains, TheNationsFallAbandonsTheChain) {
  MakeChain0();
  StoryOpening(0);
  // The fall of a nation that does not own the chain must leave it open; only that of nation 28
  // abandons it.
  StoryOnNationFall(m_other);
  EXPECT_TRUE(Bit(0));
  StoryOnNationFall(m_n28);
  EXPECT_FALSE(Bit(0));
  EXPECT_FALSE(Bit(1));
}

TEST_F(StoryChains, Person446DyingNaturallyClosesChain12InAnyScenario) {
  CNation* n = Nation(3, 700, 1);
  CGeneral* p = Person(446, n->Cities().GetAt(0));
  // The open bit is set directly, so no opening plays and no scenario is chosen.
  g_World.StoryBits() = StoryOpenBit(12);
  p->Die(nullptr, true);
  EXPECT_TRUE(Bit(25));
  EXPECT_FALSE(Bit(24));
}

TEST_F(StoryChains, TheExecutionHookAsksForTheFollowUpOnlyForNation48TakingKing446) {
  CNation* n34 = Nation(34, 446, 1);
  CNation* n48 = Nation(48, 451, 2);
  CGeneral* king = FindGeneralById(446);
  g_World.StoryBits() = StoryOpenBit(12);
  // True asks the caller to play the follow-up, and the chain stays open for it.
  EXPECT_TRUE(StoryExecutionHook(king, n48->Cities().GetAt(0), 0));
  EXPECT_TRUE(Bit(24));
  EXPECT_FALSE(StoryExecutionHook(king, n48->Cities().GetAt(0), 1));  // another argument: nothing
  EXPECT_TRUE(Bit(24));
  // The city belongs to nation 34 and not to 48, so no follow-up is asked for and the hook closes
  // the chain itself.
  EXPECT_FALSE(StoryExecutionHook(king, n34->Cities().GetAt(0), 0));
  EXPECT_FALSE(Bit(24));
  EXPECT_TRUE(Bit(25));
}

TEST_F(StoryChains, ASaveBetweenOpeningAndFollowUpKeepsTheChain) {
  MakeChain0();
  StoryOpening(0);
  std::vector<u8> state;
  WriteGameState(state);
  // The bits are wiped after saving, so an open chain afterwards can only come from the saved
  // state.
  g_World.StoryBits() = 0;
  ASSERT_TRUE(ReadGameState(state.data(), state.size()));
  EXPECT_TRUE(Bit(0));
  s_shown.clear();
  // City and nation are looked up again by code, as pointers taken before the load need not fit
  // the records read back.
  CCity* c51 = FindCityByCode(51);
  CNation* n28 = FindNationByCode(28);
  ASSERT_TRUE(c51 && n28);
  Take(c51, n28);
  EXPECT_TRUE(Bit(1));
  EXPECT_EQ(Count("talk 67"), 1);
}

TEST_F(StoryChains, ChainsOfAnotherScenarioAreNotLookedAt) {
  MakeChain0();
  StoryOpening(0);
  // Chain 0 belongs to scenario 0. After the switch the capture that normally completes it must
  // leave both bits as they were.
  SetScenario(1);
  Take(m_c51, m_n28);
  EXPECT_TRUE(Bit(0));
  EXPECT_FALSE(Bit(1));
}

TEST_F(StoryChains, RaiseWithNoticeCapsAt100) {
  CNation* n = Nation(3, 700, 1);
  CGeneral* king = King(n);
  // 98 + 5 would be 103, so the cap applies; the notice is shown all the same.
  king->PoliticsField() = 98;
  RaisePoliticsWithNotice(king, 5, "up");
  EXPECT_EQ(king->Politics(), 100);
  EXPECT_EQ(s_shown, std::vector<std::string>{"msg up"});
}

}  // namespace
