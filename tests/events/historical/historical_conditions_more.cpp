/*
 * Tests further event conditions for their answer of 1 or 0 and for whether they leave the event
 * open or finish it. Conditions with a chance are called repeatedly through ReadyCount, which
 * seeds the generator first so that the count is the same on every run. Two fixtures set up courts
 * shared by several scenario events, and the tests then remove a person, change the year or set
 * another event's bit. Where one event waits for another, the order of those steps matters.
 */
#include <gtest/gtest.h>

#include "events/events_fixture.h"
#include "world/World.h"

namespace {

using MoreConditions = EventsTest;

// How often the condition is ready in n tries under a fixed seed; the event stays open.
int ReadyCount(s32 (*condition)(), int n, u32 seed) {
  SeedRandom(seed);
  int ready = 0;
  // The sum is a count because a condition answers only 0 or 1. If a call finished the event, the
  // calls after it would add nothing, so callers also check that the bit is clear.
  for (int i = 0; i < n; ++i) ready += condition();
  return ready;
}

TEST_F(MoreConditions, Event11WaitsFor1307AndNeverFinishes) {
  CNation* n2 = Nation(2, 700, 2);
  City(3, n2);
  g_World.YearField() = 1306;
  EXPECT_EQ(CondEvent11(), 0);
  g_World.YearField() = 1307;
  EXPECT_EQ(CondEvent11(), 1);
  // The city can no longer be found, yet the event stays open, so this condition can become ready
  // again later.
  FindCityByCode(3)->CodeField() = 90;
  EXPECT_EQ(CondEvent11(), 0);
  EXPECT_FALSE(g_World.IsEventDone(11));
}

TEST_F(MoreConditions, Event13IsAThirtyPercentChanceOfAComputerNation19) {
  EXPECT_EQ(CondEvent13(), 0);
  EXPECT_TRUE(g_World.IsEventDone(13));  // nations 19 and 27 are missing
  g_World.ClearEventDone(13);
  CNation* n19 = Nation(19, 700, 25);
  for (u8 code : {40, 41, 42}) City(code, n19);
  Nation(27, 701, 30);
  // Thirty percent of 300 calls is 90, in the middle of the bounds 60 and 120.
  const int ready = ReadyCount(CondEvent13, 300, 11);
  EXPECT_GT(ready, 60);
  EXPECT_LT(ready, 120);
  MakePlayer(n19);
  EXPECT_EQ(ReadyCount(CondEvent13, 20, 11), 0);
  EXPECT_FALSE(g_World.IsEventDone(13));
}

TEST_F(MoreConditions, Event14WantsTheFreePersonFromNation37AndCity28Strong) {
  CNation* n37 = Nation(37, 700, 28);
  FindCityByCode(28)->DefenceField() = 150;
  CGeneral* p195 = FreePerson(195);
  // The former nation is kept as an index, so the code 37 must be turned into one first.
  p195->SetFormerNation(g_World.IndexOf(n37));
  EXPECT_GT(ReadyCount(CondEvent14, 300, 3), 10);
  // City 28 is strong enough at 150 and too weak at 100; the weakness only delays the event, while
  // the loss of person 195 below finishes it.
  FindCityByCode(28)->DefenceField() = 100;
  EXPECT_EQ(ReadyCount(CondEvent14, 50, 3), 0);
  EXPECT_FALSE(g_World.IsEventDone(14));
  p195->IdField() = 1;
  EXPECT_EQ(CondEvent14(), 0);
  EXPECT_TRUE(g_World.IsEventDone(14));
}

TEST_F(MoreConditions, Events16And18WantTheirPersonUnderAPlayer) {
  CNation* n = Nation(5, 700, 1);
  CCity* capital = n->Cities().GetAt(0);
  Person(267, capital);
  Person(229, capital);
  g_World.YearField() = 1280;
  EXPECT_EQ(ReadyCount(CondEvent16, 50, 2), 0);  // no player's
  MakePlayer(n);
  EXPECT_GT(ReadyCount(CondEvent16, 300, 2), 30);
  // One year separates the two events: 16 is ready in 1280 but not in 1279, while 18 can still be
  // ready in 1279.
  g_World.YearField() = 1279;
  EXPECT_EQ(ReadyCount(CondEvent16, 50, 2), 0);
  EXPECT_GT(ReadyCount(CondEvent18, 300, 2), 30);
  EXPECT_FALSE(g_World.IsEventDone(16));
  EXPECT_FALSE(g_World.IsEventDone(18));
  EXPECT_EQ(CondEvent15(), 0);
  EXPECT_TRUE(g_World.IsEventDone(15));  // person 282 is missing
}

TEST_F(MoreConditions, Events24To27WantAPlayersKingAsLordWithAnotherGeneral) {
  struct Case {
    u8 city;
    s32 (*condition)();
  } cases[] = {{35, CondEvent24}, {1, CondEvent25}, {15, CondEvent26}, {32, CondEvent27}};
  for (const Case& c : cases) {
    // Each round needs an empty world, since every case creates nation 3 with king 700 again. The
    // test framework has already called SetUp once and calls TearDown after the body, so the
    // fixture must bear these extra pairs.
    SetUp();
    CNation* n = Nation(3, 700, c.city, true);
    n->CultureField() = 1;
    g_World.Area(0)->CultureZoneField() = 1;
    EXPECT_EQ(c.condition(), 0) << int(c.city);  // no other general
    Person(800, n->Cities().GetAt(0));
    EXPECT_EQ(c.condition(), 1) << int(c.city);
    g_World.SetPlayerSlot(0, nullptr);
    EXPECT_EQ(c.condition(), 0) << int(c.city);
    TearDown();
  }
}

TEST_F(MoreConditions, Event30WantsThePlayerOfTheFirstCityAndItsGroupA) {
  CNation* n = Nation(4, 700, 0, true);
  CCity* capital = n->Cities().GetAt(0);
  Person(801, capital);
  Person(802, capital);
  EXPECT_EQ(CondEvent30(), 1);
  CNation* other = Nation(20, 701, 60);
  // The same court answered 1 a moment ago, so the other nation's city is what turns the answer to
  // 0.
  PutInArea(other->Cities().GetAt(0), 5, 12);  // a city of group A held by another
  EXPECT_EQ(CondEvent30(), 0);
  PutInArea(other->Cities().GetAt(0), 5, 14);
  n->CodeField() = 11;
  EXPECT_EQ(CondEvent30(), 0);
  EXPECT_FALSE(g_World.IsEventDone(30));
}

class Scenario2Court : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    SetScenario(2);
    m_n45 = Nation(45, 353, 1);
    m_capital = m_n45->Cities().GetAt(0);
    for (u16 id : {355, 356, 357, 359}) Person(id, m_capital);
    m_second = City(2, m_n45);
    // Person 360 is kept out of the capital on purpose, because event 35 wants him in another city
    // than 359.
    Person(360, m_second);
    Consort(0, 75, King(m_n45));
  }
  CNation* m_n45 = nullptr;
  CCity* m_capital = nullptr;
  CCity* m_second = nullptr;
};

TEST_F(Scenario2Court, Event31IsTheSageAtTheKingsSide) {
  EXPECT_EQ(CondEvent31(), 1);
  // The wrong scenario only holds the event back, whereas a consort without her husband finishes
  // it further down.
  SetScenario(0);
  EXPECT_EQ(CondEvent31(), 0);
  EXPECT_FALSE(g_World.IsEventDone(31));
  SetScenario(2);
  g_World.Wife(0)->SetHusband(0);
  g_World.Wife(0)->SetHusband(kPersonCount);
  EXPECT_EQ(CondEvent31(), 0);
  EXPECT_TRUE(g_World.IsEventDone(31));
}

TEST_F(Scenario2Court, Event33FinishesForAPlayersNation45) {
  EXPECT_EQ(CondEvent33(), 1);
  MakePlayer(m_n45);
  EXPECT_EQ(CondEvent33(), 0);
  EXPECT_TRUE(g_World.IsEventDone(33));
}

TEST_F(Scenario2Court, Event35NeedsBit34AndKing360ApartFrom359) {
  EXPECT_EQ(CondEvent35(), 0);
  EXPECT_FALSE(g_World.IsEventDone(35));
  g_World.MarkEventDone(34);
  // King 360 of nation 45 with 359, 356 and 41 under him, in another city than 359.
  King(m_n45)->IdField() = 9000;
  g_World.General(0)->KindAssign(CGeneral::kKindGeneral);
  CGeneral* p360 = FindGeneralById(360);
  // The king's field holds the person's index, not the id 360.
  m_n45->KingIdField() = p360->Index();
  p360->KindAssign(CGeneral::kKindKing);
  Person(41, m_capital);
  // The bounds allow roughly 2 to 9 ready calls in a hundred.
  const int ready = ReadyCount(CondEvent35, 1000, 4);
  EXPECT_GT(ready, 20);
  EXPECT_LT(ready, 90);
  EXPECT_FALSE(g_World.IsEventDone(35));
}

TEST_F(Scenario2Court, Event39HasItsYears) {
  Nation(29, 119, 39);
  g_World.YearField() = 1239;
  EXPECT_EQ(CondEvent39(), 0);
  EXPECT_FALSE(g_World.IsEventDone(39));
  g_World.YearField() = 1246;
  EXPECT_EQ(CondEvent39(), 0);
  EXPECT_TRUE(g_World.IsEventDone(39));
}

class Scenario3Ming : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    SetScenario(3);
    m_n50 = Nation(50, 299, 1);
    for (u16 id : {419, 422, 425, 426}) Person(id, m_n50->Cities().GetAt(0));
    g_World.YearField() = 1380;
  }
  CNation* m_n50 = nullptr;
};

TEST_F(Scenario3Ming, Event40IsFinishedByAFailedDraw) {
  g_World.YearField() = 1391;
  EXPECT_EQ(CondEvent40(), 0);
  EXPECT_FALSE(g_World.IsEventDone(40));  // inside 1391-1420: open
  g_World.YearField() = 1380;
  // The loop looks for the first seed whose Chance(20) fails, then seeds again so that the
  // condition meets the same draw. It depends on that being the condition's first draw.
  for (u32 seed = 1;; ++seed) {
    SeedRandom(seed);
    if (Chance(20)) continue;
    SeedRandom(seed);
    EXPECT_EQ(CondEvent40(), 0);
    EXPECT_TRUE(g_World.IsEventDone(40));
    break;
  }
  // The failed draw has finished the event, so the bit must go before a lucky seed can give 1.
  g_World.ClearEventDone(40);
  for (u32 seed = 1;; ++seed) {
    SeedRandom(seed);
    if (!Chance(20)) continue;
    SeedRandom(seed);
    EXPECT_EQ(CondEvent40(), 1);
    break;
  }
}

TEST_F(Scenario3Ming, Event42WaitsForBit41) {
  EXPECT_EQ(CondEvent42(), 0);
  EXPECT_FALSE(g_World.IsEventDone(42));
  g_World.MarkEventDone(41);
  EXPECT_EQ(CondEvent42(), 0);
  EXPECT_TRUE(g_World.IsEventDone(42));  // no king 509
}

TEST_F(Scenario3Ming, Events46And48WantAPlayersNation52) {
  EXPECT_EQ(CondEvent46(), 0);
  EXPECT_TRUE(g_World.IsEventDone(46));
  EXPECT_EQ(CondEvent48(), 0);
  EXPECT_FALSE(g_World.IsEventDone(48));  // bits 46 and 47 first: 47 is clear
  // Bit 46 was set by the failed condition at the top, so 47 is the last one event 48 waits for.
  // After that the absent nation 52 finishes it.
  g_World.MarkEventDone(47);
  EXPECT_EQ(CondEvent48(), 0);
  EXPECT_TRUE(g_World.IsEventDone(48));
}

}  // namespace
