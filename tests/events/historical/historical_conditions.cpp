/*
 * Tests the conditions that decide whether a historical event may play. A condition answers 1 for
 * ready and 0 otherwise, and it can also set the event's done bit when the event is over for good.
 * A 0 therefore has two meanings, and the tests read the done bit beside it to tell an open event
 * from a finished one. Each test builds a small world from the fixture's nations, cities and
 * persons, then changes one fact at a time. Conditions with a chance run many times under a fixed
 * seed and are held to wide bounds.
 */
#include <gtest/gtest.h>

#include "events/events_fixture.h"
#include "world/World.h"

namespace {

using HistoricalConditions = EventsTest;

// ---- event 0: the proclamation of person 32 ----

class Event0 : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    g_World.StoryBits() = 1u << 3;
    // The arguments are the nation's code, its king's person id, the code of its capital and
    // whether a player holds it.
    m_n19 = Nation(19, 32, 21, true);
    City(22, m_n19);
    City(33, m_n19);
    Person(33, m_n19->Cities().GetAt(0));  // the best general in the capital
  }
  CNation* m_n19 = nullptr;
};

TEST_F(Event0, ExitsInOrder) {
  struct Case {
    u16 year;
    u32 storyBits;
    bool player;
    s32 result;
    bool done;
  } cases[] = {
      {1206, 0, true, 0, false},        // chain 1 not done: open
      {1207, 1u << 3, true, 0, true},   // too late: finished
      {1206, 1u << 3, false, 0, false},  // a computer's nation: open
      {1206, 1u << 3, true, 1, false},   // the last year: whatever the draw
  };
  for (const Case& c : cases) {
    // The second case finishes the event, and a bit left set would make the fourth case answer 0
    // instead of 1.
    g_World.ClearEventDoneBits();
    g_World.YearField() = c.year;
    g_World.StoryBits() = c.storyBits;
    // The slot is emptied for this case only; the end of the loop body hands the nation back to
    // the player, which the last case needs.
    if (!c.player) g_World.SetPlayerSlot(0, nullptr);
    for (u32 seed = 1; seed <= 4; ++seed) {  // 1206 is ready whatever the draw
      SeedRandom(seed);
      EXPECT_EQ(CondEvent0(), c.result) << c.year << " seed " << seed;
    }
    EXPECT_EQ(g_World.IsEventDone(0), c.done) << c.year;
    if (!c.player) MakePlayer(m_n19);
  }
}

TEST_F(Event0, OneInFourBefore1206UnderAFixedSeed) {
  g_World.YearField() = 1200;
  int ready = 0;
  SeedRandom(99);
  // Each ready call adds 1, so one in four of 400 gives about 100, well inside 60 to 140. A failed
  // draw must not set the done bit, or the count would stop growing.
  for (int i = 0; i < 400; ++i) ready += CondEvent0();
  EXPECT_GT(ready, 60);
  EXPECT_LT(ready, 140);
  EXPECT_FALSE(g_World.IsEventDone(0));
}

TEST_F(Event0, AMissingCityFinishesIt) {
  g_World.YearField() = 1206;
  // With a new code the city can no longer be found by 33, although it still exists and has the
  // same owner. The year is one in which the event would otherwise be ready.
  FindCityByCode(33)->CodeField() = 99;
  EXPECT_EQ(CondEvent0(), 0);
  EXPECT_TRUE(g_World.IsEventDone(0));
}

// ---- single-test events ----

TEST_F(HistoricalConditions, Event6NeedsPerson196GoneAndPerson199Free) {
  CNation* n24 = Nation(24, 196, 1);
  EXPECT_EQ(CondEvent6(), 0);
  EXPECT_TRUE(g_World.IsEventDone(6));  // person 196 still lives
  g_World.ClearEventDone(6);
  // Changing the id makes person 196 disappear while the nation keeps its king. The bit is cleared
  // before each step because the failed condition has just set it.
  King(n24)->IdField() = 1;
  EXPECT_EQ(CondEvent6(), 0);
  EXPECT_TRUE(g_World.IsEventDone(6));  // no person 199
  g_World.ClearEventDone(6);
  FreePerson(199);
  EXPECT_EQ(CondEvent6(), 1);
  EXPECT_FALSE(g_World.IsEventDone(6));
}

TEST_F(HistoricalConditions, Event7WaitsForTheThreeCitiesOfAComputerNation28) {
  CNation* n28 = Nation(28, 0, 29);
  City(35, n28);
  CCity* c51 = City(51, nullptr);
  EXPECT_EQ(CondEvent7(), 0);
  EXPECT_FALSE(g_World.IsEventDone(7));
  // The owner is stored as the nation's index in the world, not as its code 28.
  c51->OwnerNationField() = g_World.IndexOf(n28);
  EXPECT_EQ(CondEvent7(), 1);
  MakePlayer(n28);
  EXPECT_EQ(CondEvent7(), 0);
  EXPECT_FALSE(g_World.IsEventDone(7));
  c51->CodeField() = 98;
  g_World.SetPlayerSlot(0, nullptr);
  EXPECT_EQ(CondEvent7(), 0);
  EXPECT_TRUE(g_World.IsEventDone(7));
}

// Both ends of the range count: 1304 and 1321 are ready, 1303 is too early and leaves the event
// open, and 1322 finishes it.
TEST_F(HistoricalConditions, Event17HasItsYearBounds) {
  CNation* n = Nation(5, 500, 3, true);
  City(6, n);
  City(41, n);
  struct {
    u16 year;
    s32 result;
    bool done;
  } cases[] = {{1303, 0, false}, {1304, 1, false}, {1321, 1, false}, {1322, 0, true}};
  for (const auto& c : cases) {
    g_World.ClearEventDoneBits();
    g_World.YearField() = c.year;
    EXPECT_EQ(CondEvent17(), c.result) << c.year;
    EXPECT_EQ(g_World.IsEventDone(17), c.done) << c.year;
  }
}

TEST_F(HistoricalConditions, Event29CountsNations19To21) {
  Nation(19, 500, 50);
  CNation* n20 = Nation(20, 501, 21, true);
  Person(600, n20->Cities().GetAt(0));
  Person(601, n20->Cities().GetAt(0));
  EXPECT_EQ(CondEvent29(), 0);
  EXPECT_FALSE(g_World.IsEventDone(29));  // two exist: open
  // Nation 19 was created first and so sits in slot 0. Without a king it no longer counts, which
  // leaves one of the three nations, and that is what the condition wants.
  g_World.Nation(0)->KingIdField() = CNation::kNoKing;
  EXPECT_EQ(CondEvent29(), 1);
  n20->KingIdField() = CNation::kNoKing;
  EXPECT_EQ(CondEvent29(), 0);
  EXPECT_TRUE(g_World.IsEventDone(29));  // none exists
}

TEST_F(HistoricalConditions, Event32FinishesWhenNation45HoldsTwoCitiesInArea11) {
  SetScenario(2);
  CNation* n45 = Nation(45, 353, 1);
  CCity* capital = n45->Cities().GetAt(0);
  for (u16 id : {359, 360, 356, 41}) Person(id, capital);
  PutInArea(capital, 11, 11);
  EXPECT_EQ(CondEvent32(), 1);
  CCity* second = City(2, n45);
  PutInArea(second, 11, 11);
  EXPECT_EQ(CondEvent32(), 0);
  EXPECT_TRUE(g_World.IsEventDone(32));
  // Moving the second city away brings back the position that answered 1 above, so this 0 can come
  // only from the done bit.
  PutInArea(second, 4, 12);
  EXPECT_EQ(CondEvent32(), 0);  // its bit is tested first
}

TEST_F(HistoricalConditions, Event38FinishesIn1232WithoutItsChance) {
  SetScenario(2);
  Nation(45, 353, 1);
  g_World.YearField() = 1229;
  EXPECT_EQ(CondEvent38(), 0);
  EXPECT_FALSE(g_World.IsEventDone(38));
  g_World.YearField() = 1232;
  EXPECT_EQ(CondEvent38(), 0);
  EXPECT_TRUE(g_World.IsEventDone(38));
}

TEST_F(HistoricalConditions, Event44SkipsNewSpringInItsFirstTwoYears) {
  SetScenario(3);
  CNation* n0 = Nation(0, 501, 0);
  CCity* c0 = n0->Cities().GetAt(0);
  Person(502, c0);
  Person(503, c0);
  g_World.YearsElapsedField() = 1;
  g_World.SeasonField() = 0;
  // An unchanged random state proves that the condition left before it made any draw, not that a
  // draw happened to fail.
  const u32 before = RandomState();
  EXPECT_EQ(CondEvent44(), 0);
  EXPECT_EQ(RandomState(), before);
  g_World.SeasonField() = 2;
  int ready = 0;
  SeedRandom(5);
  // One in ten of 500 calls gives about 50, and the bounds of 25 and 80 leave room on both sides.
  for (int i = 0; i < 500; ++i) ready += CondEvent44();
  EXPECT_GT(ready, 25);  // about one in ten
  EXPECT_LT(ready, 80);
  EXPECT_FALSE(g_World.IsEventDone(44));
}

TEST_F(HistoricalConditions, Events50And51WantTheirYearsAndAFreeName) {
  g_World.YearField() = 1189;
  EXPECT_EQ(CondEvent50(), 1);
  CGeneral* son = FreePerson(7);
  son->SetName("툴루이");
  EXPECT_EQ(CondEvent50(), 0);
  g_World.YearField() = 1238;
  EXPECT_EQ(CondEvent51(), 1);
  g_World.YearField() = 1241;
  EXPECT_EQ(CondEvent51(), 0);
  EXPECT_FALSE(g_World.IsEventDone(51));
}

// The whole prefix must be there: a longer name that starts with it passes, while a name that
// breaks off after two syllables does not.
TEST_F(HistoricalConditions, SwedenIsTheNamesBeginning) {
  CNation* n = Nation(3, 500, 1);
  n->SetName("스웨덴 왕국");
  EXPECT_TRUE(NationNameIsSweden(n));
  n->SetName("스웨");
  EXPECT_FALSE(NationNameIsSweden(n));
}

// ---- event 12: a fleet turned back ----

class Event12 : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    m_target = Nation(28, 900, 29);
    City(35, m_target);
    // Each enemy gets an army that belongs to its capital's unit list and stands on an ocean cell
    // of area 9, at (40, 60) and (46, 60). Both nations have the same target, so either fleet can
    // be chosen.
    for (int k = 0; k < 2; ++k) {
      CNation* enemy = Nation(static_cast<u8>(60 + k), static_cast<u16>(910 + k), static_cast<u8>(70 + k));
      enemy->CultureField() = 1;
      enemy->SetTarget(m_target);
      m_enemies[k] = enemy;
      CCity* home = enemy->Cities().GetAt(0);
      const CMapPoint sea(static_cast<s16>(40 + 6 * k), 60);
      At(sea).LandTypeAssign(kLandOcean);
      At(sea).AreaAssign(9);
      CArmyUnit* army = MakeArmy(static_cast<u16>(k), King(enemy), 100);
      home->Units().AddTail(army);
      PutOnMap(army, sea);
      m_armies[k] = army;
    }
    // The area is recognised by its code 26 and not by its slot 9, which is why a test can switch
    // the event off by changing the code alone.
    g_World.Area(9)->CodeField() = 26;
    LoadNumberedMessages({4214, 4215, 4216, 4217});
  }
  CNation* m_target = nullptr;
  CNation* m_enemies[2] = {};
  CArmyUnit* m_armies[2] = {};
};

TEST_F(Event12, OneFleetOfTheTwoNationsGoesHomeAndOnlyItsNationLosesItsTarget) {
  // A trial draw tells which nation will be hit, and seeding again lets the condition repeat it.
  // This holds only while Random(2) is the first draw the condition makes.
  SeedRandom(3);
  const u16 pick = Random(2);
  SeedRandom(3);
  // The answer is 0 although something happened: the condition itself takes away the target and
  // finishes the event, so no action is left to play.
  EXPECT_EQ(CondEvent12(), 0);
  EXPECT_TRUE(g_World.IsEventDone(12));
  EXPECT_EQ(m_enemies[pick]->Target(), nullptr);
  EXPECT_EQ(m_enemies[1 - pick]->Target(), m_target);
}

TEST_F(Event12, StaysOpenWithoutAFleetInArea26) {
  g_World.Area(9)->CodeField() = 25;
  EXPECT_EQ(CondEvent12(), 0);
  EXPECT_FALSE(g_World.IsEventDone(12));
  EXPECT_EQ(m_enemies[0]->Target(), m_target);
}

TEST_F(Event12, FinishesWithoutItsNation) {
  m_target->KingIdField() = CNation::kNoKing;
  EXPECT_EQ(CondEvent12(), 0);
  EXPECT_TRUE(g_World.IsEventDone(12));
}

}  // namespace
