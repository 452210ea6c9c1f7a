/*
 * Drives story chains 8, 9 and 11 to 13 from their opening through a capture, an execution or a
 * death, and checks which bits and scenes result. Chain k keeps two story bits, 2k while it is
 * open and 2k + 1 once it is closed, so chain 8 uses 16 and 17. An opening must run before the
 * follow-up, and most tests then clear s_shown so that the log holds only what the follow-up
 * plays. A chain whose conditions fail still closes, but shows nothing.
 */
#include <gtest/gtest.h>

#include "dialogs/Chronicle.h"
#include "events/later_events_fixture.h"
#include "events/stories/LateStoryChains.h"
#include "events/stories/Stories.h"

namespace {

class LateStoryChains : public LaterEventsTest {
 protected:
  static bool Bit(u32 k) { return g_World.IsStoryBitSet(k); }
  // Carries out a capture in full before the story code hears of it: the old owner loses the city,
  // the new one is entered on both sides, and a nation left without cities loses its king. Only
  // then does StoryOnCityTaken run, so it sees the final state.
  static void Take(CCity* city, CNation* by) {
    CNation* before = city->OwnerNation();
    // The code has to be read before the transfer, since afterwards OwnerNation gives the new
    // owner. 255 stands for a city that had none.
    const u8 code = before ? before->Code() : 255;
    if (before) before->RemoveCity(city);
    city->OwnerNationField() = g_World.IndexOf(by);
    by->AddCity(city);
    if (before && before->CityCount() == 0) before->KingIdField() = CNation::kNoKing;  // it falls
    StoryOnCityTaken(code, city);
  }
};

// Scenario 2, chain 8: nation 45 under person 353; nation 23 falls with its last city.
TEST_F(LateStoryChains, Chain8WaitsForTheFallOfNation23) {
  SetScenario(2);
  CNation* n45 = Nation(45, 353, 40, true);
  CGeneral* p354 = Person(354, n45->Capital());
  p354->PoliticsField() = 99;  // the first by rank
  Person(370, n45->Capital());  // the newcomer
  CNation* n23 = Nation(23, 347, 41);
  // With a second city the first capture leaves nation 23 standing, so the chain must stay open.
  // Only the next one, of its last city, may trigger the follow-up.
  CCity* second = City(42, n23);
  StoryOpening(8);
  EXPECT_TRUE(Bit(16));
  s_shown.clear();
  Take(second, n45);  // nation 23 keeps a city
  EXPECT_TRUE(Bit(16));
  EXPECT_TRUE(s_shown.empty());
  Take(n23->Cities().GetAt(0), n45);
  EXPECT_FALSE(Bit(16));
  EXPECT_TRUE(Bit(17));
  ASSERT_GE(s_shown.size(), 3u);
  EXPECT_EQ(s_shown[0], "msg M10272");
  EXPECT_EQ(s_shown[1], "talk 83 x x - - - - - - x");
  EXPECT_GT(g_LateStoryCounts.followUps[8], 0u);
}

TEST_F(LateStoryChains, Chain8WithoutANewcomerEndsUnseen) {
  SetScenario(2);
  CNation* n45 = Nation(45, 353, 40, true);
  Person(354, n45->Capital());
  Person(355, n45->Capital());
  StoryOpening(8);
  s_shown.clear();
  // The follow-up is called directly, without a capture, so the city is null. Persons 354 and 355
  // do not count as newcomers, and the chain closes with nothing shown.
  StoryFollowUp(8, 23, nullptr);
  EXPECT_TRUE(Bit(17));
  EXPECT_TRUE(s_shown.empty());
}

TEST_F(LateStoryChains, Chain9ClosesWhenCity36IsGone) {
  SetScenario(2);
  // Nation 23 sits in city 41 here and city 36 is not set up. In the next test its capital is city
  // 36, and the same capture plays the scene.
  CNation* n23 = Nation(23, 347, 41, true);
  Person(327, n23->Capital());
  CNation* n45 = Nation(45, 353, 40);
  CCity* taken = City(50, n45);
  StoryOpening(9);
  EXPECT_TRUE(Bit(18));
  s_shown.clear();
  Take(taken, n23);
  EXPECT_TRUE(Bit(19));
  EXPECT_FALSE(Bit(18));
  EXPECT_TRUE(s_shown.empty());
}

TEST_F(LateStoryChains, Chain9RewardsBothMen) {
  SetScenario(2);
  CNation* n23 = Nation(23, 347, 36, true);
  CGeneral* p327 = Person(327, n23->Capital());
  CNation* n45 = Nation(45, 353, 40);
  CCity* taken = City(50, n45);
  StoryOpening(9);
  s_shown.clear();
  const u8 politics = p327->Politics();
  Take(taken, n23);
  EXPECT_TRUE(Bit(19));
  EXPECT_EQ(p327->Politics(), politics + 3);
  EXPECT_TRUE(Has(10329));
  EXPECT_STREQ(g_World.Chronicle().Event(0)->Text(), "M9217");
}

TEST_F(LateStoryChains, Chain11ClosesWhenConsort59HasAnotherHusband) {
  SetScenario(2);
  CNation* n1 = Nation(1, 396, 1, true);
  Person(400, n1->Capital());
  CNation* rival = Nation(9, 90, 60);
  // The consort is bound to the rival's king before the opening. The capture then still closes the
  // chain, but without a scene.
  Consort(0, 59, King(rival));
  CCity* taken = City(61, rival);
  StoryOpening(11);
  EXPECT_TRUE(Bit(22));
  s_shown.clear();
  Take(taken, n1);
  EXPECT_TRUE(Bit(23));
  EXPECT_TRUE(s_shown.empty());
}

// Scenario 3, chain 12: nation 48 under person 451 with cities 16 and 34; nation 34 under an
// heir with person 446 among its men.
class Chain12 : public LateStoryChains {
 protected:
  void SetUp() override {
    LateStoryChains::SetUp();
    SetScenario(3);
    m_n48 = Nation(48, 451, 16, true);
    // City 34 and nation 34 are separate numbers: the city belongs to nation 48, while nation 34
    // has its capital in city 70.
    City(34, m_n48);
    Person(460, m_n48->Capital());
    m_n34 = Nation(34, 440, 70);
    m_p446 = Person(446, m_n34->Capital());
    m_p443 = FreePerson(443);
    m_consort = Consort(0, 100, King(m_n34));
  }
  CNation* m_n48 = nullptr;
  CNation* m_n34 = nullptr;
  CGeneral* m_p446 = nullptr;
  CGeneral* m_p443 = nullptr;
  CWife* m_consort = nullptr;
};

TEST_F(Chain12, TheOpeningCrownsPerson446AndGivesHimArionna) {
  StoryOpening(12);
  EXPECT_TRUE(Bit(24));
  EXPECT_EQ(m_n34->King(), m_p446);
  EXPECT_TRUE(m_p446->IsKing());
  EXPECT_TRUE(m_p443->IsGeneral());
  EXPECT_EQ(m_p443->Loyalty(), 65);
  // The consort's record is kept but its id changes from 100 to 255. A search by the old id finds
  // nothing, so the test reads the record through its pointer.
  EXPECT_EQ(FindWifeById(100), nullptr);
  EXPECT_STREQ(m_consort->Name(), "아리오나");
  EXPECT_EQ(m_consort->Id(), 255);
  EXPECT_EQ(m_consort->Husband(), m_p446);
  EXPECT_EQ(Count("script:"), 3);
  EXPECT_EQ(Count("talk 90"), 1);
}

TEST_F(Chain12, TheOpeningSkipsTheChangesOfMissingRecords) {
  // Three records the opening would change are taken away: the consort, person 443 and the king of
  // nation 34. The chain must open all the same and leave the rest alone, so 446 is not crowned
  // and the free slot is not filled.
  m_consort->Clear();
  m_p443->KindAssign(CGeneral::kKindFreeSlot);
  m_n34->KingIdField() = CNation::kNoKing;  // nation 34 is gone
  StoryOpening(12);
  EXPECT_TRUE(Bit(24));
  EXPECT_FALSE(m_p446->IsKing());
  EXPECT_TRUE(m_p443->IsFreeSlot());
}

TEST_F(Chain12, TheExecutionPlaysScriptAAndLeavesTheChainOpen) {
  StoryOpening(12);
  s_shown.clear();
  // Code 34 with a null city is the execution case. It plays its script and writes the chronicle
  // but leaves bit 24 set, unlike the capture in the next test, which closes the chain.
  StoryFollowUp(12, 34, nullptr);
  EXPECT_TRUE(Bit(24));
  EXPECT_FALSE(Bit(25));
  ASSERT_FALSE(s_shown.empty());
  EXPECT_NE(s_shown[0].find("M10446"), std::string::npos);
  EXPECT_STREQ(g_World.Chronicle().Event(0)->Text(), "M9220");
}

TEST_F(Chain12, TheCaptureThatEndsNation34PlaysScriptB) {
  StoryOpening(12);
  s_shown.clear();
  CCity* last = m_n34->Cities().GetAt(0);
  // Take itself moves no persons, so 446 is taken out first and is not left standing in a city
  // that nation 48 now owns.
  last->RemoveGeneral(m_p446);
  Take(last, m_n48);
  EXPECT_TRUE(Bit(25));
  EXPECT_FALSE(Bit(24));
  ASSERT_FALSE(s_shown.empty());
  EXPECT_NE(s_shown[0].find("M10436"), std::string::npos);
  EXPECT_TRUE(Has(10445));
}

TEST_F(Chain12, Person446RemovedClosesTheChainWithoutAScene) {
  StoryOpening(12);
  s_shown.clear();
  // No story function is called after the opening; the death alone has to lead to the closed bit.
  m_p446->Die(nullptr, false);
  EXPECT_TRUE(Bit(25));
  EXPECT_FALSE(Bit(24));
}

TEST_F(LateStoryChains, Chain13EndsByWhetherNation48Stands) {
  for (bool n48Stands : {true, false}) {
    // Each pass builds its own world and tears it down at the end, so the nation 48 of the first
    // pass cannot be met in the second.
    SetUp();
    SetScenario(3);
    CNation* n50 = Nation(50, 299, 57, true);
    for (u8 code : {u8(58), u8(48), u8(37)}) City(code, n50);
    CGeneral* p418 = Person(418, n50->Capital());
    if (n48Stands) Nation(48, 451, 16);
    StoryOpening(13);
    s_shown.clear();
    const u8 battle = p418->Battle();
    StoryFollowUp(13, 37, nullptr);
    EXPECT_TRUE(Bit(27));
    ASSERT_FALSE(s_shown.empty());
    // Exactly one of the two scripts may play: M10476 if nation 48 stands, M10482 if it does not.
    // Comparing both searches with the flag also catches a script that holds both texts.
    EXPECT_EQ(s_shown[0].find("M10476") != std::string::npos, n48Stands);
    EXPECT_EQ(s_shown[0].find("M10482") != std::string::npos, !n48Stands);
    EXPECT_EQ(p418->Battle(), battle + 5);
    TearDown();
  }
}

}  // namespace
