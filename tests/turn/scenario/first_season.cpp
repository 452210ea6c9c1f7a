// The first season of a new game: the 38 steps in order, then the nations' turns; the first
// year's evaluation of a player nation.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "turn/scenario/scenario_fixture.h"

namespace {

// Holds the step table as ResetPhaseServices() leaves it, so that the wrappers put into
// g_PhaseServices can still call the steps they replace.
CPhaseServices g_real;
std::vector<int> g_steps;

// The table takes plain function pointers, which carry no state, so the step index is a template
// argument and each index gets its own function.
template <int N>
void RecordedStep() {
  // The index is noted before the step runs, so g_steps shows the order in which steps began.
  g_steps.push_back(N);
  g_real.m_seasonSteps[N]();
}

template <int... N>
void RecordSteps(std::integer_sequence<int, N...>) {
  ((g_PhaseServices.m_seasonSteps[N] = &RecordedStep<N>), ...);
}

class FirstSeasonTest : public ScenarioTest {
 protected:
  // The table is global, so wrappers left in it would run in later tests too.
  void TearDown() override { ResetPhaseServices(); }
};

}  // namespace

TEST_F(FirstSeasonTest, StepsInOrderThenTheNationsTurns) {
  ASSERT_TRUE(Play(Generated(0)));
  CNation* player = g_World.Nation(3);
  ASSERT_TRUE(g_World.AddPlayerNation(player));
  const u16 start = g_World.Year();
  // The reset must come before the copy: if g_real held a wrapper, that wrapper would call itself
  // without end.
  ResetPhaseServices();
  g_real = g_PhaseServices;
  RecordSteps(std::make_integer_sequence<int, kSeasonStepCount>());
  g_steps.clear();
  g_World.BeginSeason();
  testing::internal::CaptureStderr();
  // The limit of 100 ticks lets a phase that never leaves 1 fail the checks below instead of
  // hanging the test.
  for (int pass = 0; pass < 100 && g_World.Phase() == 1; ++pass) g_World.Tick();
  testing::internal::GetCapturedStderr();

  std::vector<int> expected(kSeasonStepCount);
  for (int i = 0; i < kSeasonStepCount; ++i) expected[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(g_steps, expected);
  EXPECT_EQ(g_World.Phase(), 2);
  EXPECT_EQ(g_World.StepCounterField(), 0);
  EXPECT_EQ(g_World.Season(), 0);
  // A new game opens in season 5, so the first advance wraps to season 0, where the year goes up
  // by one.
  EXPECT_EQ(g_World.Year(), start + 1);
  EXPECT_EQ(g_World.YearsElapsedField(), 1);
  EXPECT_EQ(g_World.DisasterField() & 3, 3);  // no disaster in the first year
  // One year has elapsed, and titles are still withheld then.
  for (int c = 0; c < kCityCount; ++c) EXPECT_FALSE(g_World.City(c)->HasAnyTitle()) << c;
  int inOrder = 0;
  // An entry without a nation holds an index outside the nation table, so only real nations are
  // counted.
  for (int i = 0; i < CTurnOrder::kEntries; ++i) inOrder += g_World.TurnOrder().Entry(i) < kNationCount ? 1 : 0;
  EXPECT_EQ(inOrder, ScenarioNationCount(0));

  // The player's history: the year before the game, then the first year carried over.
  const CPlayerSlot* slot = g_World.PlayerSlotOf(player);
  ASSERT_NE(slot, nullptr);
  const CEvaluationYear& before = *slot->Year(0);
  const CEvaluationYear& first = *slot->Year(1);
  EXPECT_EQ(before.Year(), start);
  EXPECT_EQ(first.Year(), start + 1);
  EXPECT_FALSE(slot->Year(2)->IsUsed());
  u32 items = 0;
  for (u32 i = 0; i < kCultureItemCount; ++i) items += player->OwnsCultureItem(i) ? 1 : 0;
  EXPECT_EQ(before.Value(7), 2 * items);
  const CGeneral* king = player->King();
  EXPECT_GE(before.Value(12), static_cast<u32>(king->CountWives()));
  for (u32 v : {1u, 2u, 7u, 10u, 11u, 12u}) EXPECT_EQ(first.Value(v), before.Value(v)) << v;
  for (u32 v : {3u, 5u}) EXPECT_EQ(first.Value(v), 0u) << v;
  EXPECT_GT(first.Value(4), 0u);
  EXPECT_EQ(first.Value(4), before.Value(4));
  EXPECT_GE(first.Value(6), static_cast<u32>(player->CityCount()));
  EXPECT_GT(first.Value(8), 0u);
  // Nobody else has a history.
  for (u32 i = 0; i < kPlayerCount; ++i) {
    if (g_World.PlayerSlotRecord(i) == slot) continue;
    EXPECT_TRUE(g_World.PlayerSlotRecord(i)->IsFree()) << i;
  }
}
