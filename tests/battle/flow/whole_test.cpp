/*
 * Plays complete hidden battles from set-up to idle and checks the states entered, the outcome and
 * the records left behind. Fight resets the leaders' merit and the cities' wounded, seeds the
 * generator, stores both units in the fixture and runs to the end; Checksum then folds those
 * units, the battle and the merits into one number. It must follow Fight, because it reads the
 * units stored there. Equal seeds have to give equal sums.
 */
#include "battle/flow/flow_fixture.h"
#include "world/Hash.h"

namespace {

class WholeBattleTest : public FlowTest {
 protected:
  static constexpr std::initializer_list<Troop> kFive = {{0, 400}, {1, 300}, {2, 300}, {6, 200}, {0, 100}};

  // A hidden battle of two armies of five corps from its start to the end; the states entered.
  std::vector<int> Fight(bool siege, u32 seed) {
    // Merit goes into the checksum, so a second run starting from the merit of the first could not
    // give the same sum.
    m_leader->MeritField().Assign(0);
    m_enemyLeader->MeritField().Assign(0);
    m_city->WoundedField() = 0;
    m_enemyCity->WoundedField() = 0;
    SeedRandom(seed);
    const CMapPoint cell = siege ? m_enemyCity->Position() : kBattleCell;
    m_attacker = Unit(0, m_leader, kFive, 1000, Step(cell, 3));
    m_defender = Unit(9, m_enemyLeader, kFive, 1000, cell);
    // An empty list tells the caller that the battle could not begin; it asserts on this before it
    // indexes the states.
    if (!Begin({m_attacker, m_defender}, m_attacker, cell)) return {};
    return RunToEnd();
  }
  // The records the battle touched.
  std::uint64_t Checksum() {
    CWorldHash h;
    // With the generator's state in the sum, two runs that took a different number of draws differ
    // even if their records agree.
    h.U32(RandomState());
    for (CUnit* u : {static_cast<CUnit*>(m_attacker), static_cast<CUnit*>(m_defender)}) {
      const CArmyUnit* a = static_cast<const CArmyUnit*>(u);
      h.U32(a->Food());
      for (u32 k = 0; k < CArmyUnit::kSlotCount; ++k) a->TroopSlot(k).Hash(h);
    }
    g_World.Battle().Hash(h);
    h.U32(m_leader->Merit());
    h.U32(m_enemyLeader->Merit());
    return h.Result();
  }
};

TEST_F(WholeBattleTest, AHiddenFieldBattleAndSiegeRunFromTheStartToTheEnd) {
  for (bool siege : {false, true}) {
    SCOPED_TRACE(siege ? "siege" : "field");
    std::uint64_t sums[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
      g_World.Battle().CleanUp();
      const std::vector<int> states = Fight(siege, 99);
      ASSERT_FALSE(states.empty());
      // Set-up, then days of opening orders and corps' turns, the finish, idle.
      EXPECT_EQ(states[0], kBattleSetUp);
      EXPECT_EQ(states[1], kBattleDayStart);
      EXPECT_EQ(states[2], kBattleOrdersRun);
      EXPECT_EQ(states[3], kBattleNextCorps);
      EXPECT_EQ(states[4], kBattleCorpsTurn);
      EXPECT_EQ(states[states.size() - 2], kBattleFinish);
      EXPECT_EQ(states.back(), kBattleIdle);
      // Index 0 is pinned above, so the walk starts at 1. A state with no entry as a left side,
      // such as idle in the middle, fails too.
      for (size_t i = 1; i + 1 < states.size(); ++i) {
        const int s = states[i];
        const int next = states[i + 1];
        const bool allowed = (s == kBattleDayStart && (next == kBattleOrdersRun || next == kBattleFinish)) ||
                             (s == kBattleOrdersRun && (next == kBattleNextCorps || next == kBattleCorpsTurnAgain ||
                                                        next == kBattleFinish)) ||
                             (s == kBattleNextCorps && (next == kBattleCorpsTurn || next == kBattleDayStart)) ||
                             ((s == kBattleCorpsTurn || s == kBattleCorpsTurnAgain) &&
                              (next == kBattleOrdersRun || next == kBattleNextCorps)) ||
                             (s == kBattleFinish && next == kBattleIdle);
        EXPECT_TRUE(allowed) << s << " -> " << next;
      }
      CBattle& battle = g_World.Battle();
      EXPECT_EQ(battle.DayCounter(), 10);
      EXPECT_EQ(battle.Outcome(), kOutcomeNoWinner);
      // 1300 soldiers eat 21 food a day.
      EXPECT_EQ(m_attacker->Food(), 1000 - 10 * 21);
      EXPECT_EQ(battle.FieldField(), nullptr);
      EXPECT_EQ(battle.ArmiesField(), nullptr);
      sums[run] = Checksum();
    }
    EXPECT_EQ(sums[0], sums[1]);
  }
}

TEST_F(WholeBattleTest, ABattleWithoutFoodEndsWhenTheFoodIsOut) {
  SeedRandom(5);
  // At 21 food a day the 50 go to 29, then to 8, which cannot feed the third day; the defenders
  // have plenty.
  m_attacker = Unit(0, m_leader, kFive, 50, Step(kBattleCell, 3));
  m_defender = Unit(9, m_enemyLeader, kFive, 1000, kBattleCell);
  ASSERT_TRUE(Begin({m_attacker, m_defender}, m_attacker, kBattleCell));
  RunToEnd();
  CBattle& battle = g_World.Battle();
  // 50 food: gone on the third day.
  EXPECT_EQ(battle.DayCounter(), 3);
  EXPECT_EQ(battle.Outcome(), kOutcomeDefendersWon);
  EXPECT_EQ(battle.SideNation(), m_nation);
}

}  // namespace
