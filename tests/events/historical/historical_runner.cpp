#include <gtest/gtest.h>

#include "events/events_fixture.h"
#include "turn/Turn.h"
#include "turn/season/SeasonSteps.h"
#include "world/World.h"

namespace {

using HistoricalRunner = EventsTest;

TEST_F(HistoricalRunner, ADoneEventIsNotEvaluatedAgain) {
  g_World.SeasonField() = 0;
  FireHistoricalEvent(1);
  EXPECT_EQ(s_played, std::vector<u32>{1});
  g_World.MarkEventDone(1);
  FireHistoricalEvent(1);
  FireHistoricalEvent(256 + 1);  // only the low byte counts
  EXPECT_EQ(s_played, std::vector<u32>{1});
  // Event 7 would be finished by its condition (person 0 is missing): its bit decides first.
  g_World.MarkEventDone(7);
  g_World.EventDoneBits()[0] &= ~(1u << 7);
  FireHistoricalEvent(7);
  EXPECT_TRUE(g_World.IsEventDone(7));
  EXPECT_EQ(s_played, std::vector<u32>{1});
}

TEST_F(HistoricalRunner, TheRunnerSetsNoBitAndTheDisabledEventsNeverPlay) {
  g_World.SeasonField() = 1;
  for (u32 n : {3u, 5u, 10u, 19u, 28u, 34u, 36u, 37u, 41u, 43u, 47u, 53u}) FireHistoricalEvent(n);
  // 19, 28 and 37 always pass their conditions; their actions find nothing to do here.
  EXPECT_TRUE(s_played.empty());
  for (u32 n : {19u, 28u, 37u}) EXPECT_FALSE(g_World.IsEventDone(n));
}

TEST_F(HistoricalRunner, AnEventFinishedEarlierInTheSamePassIsSkipped) {
  SetScenario(1);
  g_World.SeasonField() = 0;
  g_HistoricalActionServices.m_play = [](u32 n) {
    s_played.push_back(n);
    if (n == 1) g_World.MarkEventDone(28);  // later in the list than event 1
  };
  SeasonStepSpecialEvents();
  // Event 28 is skipped; 37, 20 and 22 play their own actions, which find nothing to do.
  EXPECT_EQ(s_played, (std::vector<u32>{1}));
  EXPECT_TRUE(g_World.IsEventDone(28));
  for (u32 n : {20u, 22u, 37u}) EXPECT_FALSE(g_World.IsEventDone(n));
}

TEST_F(HistoricalRunner, ClearingTheBitLetsEventTwelvePlayAgain) {
  g_World.SeasonField() = 3;
  g_World.MarkEventDone(12);
  FireHistoricalEvent(12);  // nation 28 is missing, but the bit decides first
  g_World.ClearEventDone(12);
  FireHistoricalEvent(12);
  EXPECT_TRUE(g_World.IsEventDone(12));  // finished by its condition: nation 28 is missing
  EXPECT_TRUE(s_played.empty());
}

TEST_F(HistoricalRunner, Event6HasASingleChance) {
  SetScenario(1);
  Nation(24, 196, 27);  // person 196 lives: the condition fails
  FireHistoricalEventOnce(6);
  EXPECT_TRUE(g_World.IsEventDone(6));
  EXPECT_TRUE(s_played.empty());
  g_World.ClearEventDone(6);
  g_World.General(0)->IdField() = 5;  // person 196 gone
  FreePerson(199);
  FireHistoricalEventOnce(6);
  EXPECT_EQ(s_played, std::vector<u32>{6});
  EXPECT_TRUE(g_World.IsEventDone(6));
  s_played.clear();
  FireHistoricalEventOnce(6);
  EXPECT_TRUE(s_played.empty());
}

}  // namespace
