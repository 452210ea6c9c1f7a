// Whole hidden battles played by the tactician: every tactic of the table reached, and random
// armies on the generated fields and in sieges played to their end, the same seed the same
// battle.
#include <gtest/gtest.h>

#include <set>

#include "battle/flow/flow_fixture.h"
#include "world/Hash.h"
#include "world/map/MapCell.h"

namespace {

// Plays whole battles with the tactician deciding for the corps and notes each tactic it chooses.
// SetUp wraps the tactician's decision in one that records the tactic afterwards; Fight then sets
// up two armies, starts the battle and runs it to its end. Tests look at the recorded tactics, the
// closing state of the battle, or a checksum that must match when the same seed is played again.
class TacticianBattleTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    s_tactics.clear();
    // The tactician's own decision, not the flow tests' waiting.
    ResetWarAIServices();
    // Taken after the reset, so it is the tactician's own function, and before the next line, so
    // the wrapper does not end up calling itself.
    s_tactician = g_WarAIServices.m_decideCorpsAction;
    g_WarAIServices.m_decideCorpsAction = [](CWarAIState* state, CWarCorps* corps) {
      s_tactician(state, corps);
      // Read after the decision, when the tactic is set; 0 is left out.
      if (state != nullptr && state->Tactic() != 0) s_tactics.insert(state->Tactic());
    };
  }

  // Static because the wrapper is a plain function pointer and can capture nothing.
  static inline void (*s_tactician)(CWarAIState*, CWarCorps*) = nullptr;

  // One battle to its end (or the bound); false when it did not start.
  bool Fight(bool siege, std::initializer_list<Troop> attackers, std::initializer_list<Troop> defenders,
             u16 attackerFood = 1000, u16 defenderFood = 1000) {
    // Clears away the battle before, as one test fights many in a row.
    g_World.Battle().CleanUp();
    const CMapPoint cell = siege ? m_enemyCity->Position() : kBattleCell;
    m_attacker = Unit(0, m_leader, attackers, attackerFood, Step(cell, 3));
    m_defender = Unit(9, m_enemyLeader, defenders, defenderFood, cell);
    if (!Begin({m_attacker, m_defender}, m_attacker, cell)) return false;
    RunToEnd(400000);
    return true;
  }
  std::uint64_t Checksum() const {
    CWorldHash h;
    // The random state is included, so one draw more or less shows even when the armies end alike.
    h.U32(RandomState());
    for (const CArmyUnit* a : {m_attacker, m_defender}) {
      h.U32(a->Food());
      for (u32 k = 0; k < CArmyUnit::kSlotCount; ++k) a->TroopSlot(k).Hash(h);
    }
    g_World.Battle().Hash(h);
    return h.Result();
  }
  static void ExpectEndedByTheRules() {
    const CBattle& battle = g_World.Battle();
    // Idle means the battle really ended and did not merely run into the bound on steps.
    EXPECT_EQ(battle.State(), kBattleIdle);
    EXPECT_LE(battle.Outcome(), kOutcomeNoWinner);
    EXPECT_LE(battle.DayCounter(), 10);
  }

  static inline std::set<int> s_tactics;
};

}  // namespace

TEST_F(TacticianBattleTest, EveryTacticOfTheTableIsReached) {
  struct Case {
    const char* what;
    u16 attackers;
    u16 defenders;
  };
  // Rows by the balance, field and siege; the columns are the two sides' corps.
  const Case rows[] = {{"attackers far stronger", 1000, 60}, {"attackers stronger", 600, 250},
                       {"even", 400, 400},                    {"defenders stronger", 250, 600},
                       {"defenders far stronger", 60, 1000}};
  std::set<int> seen;
  for (bool siege : {false, true})
    for (const Case& c : rows) {
      SCOPED_TRACE(std::string(siege ? "siege, " : "field, ") + c.what);
      s_tactics.clear();
      SeedRandom(11);
      ASSERT_TRUE(Fight(siege, {{0, c.attackers}, {1, c.attackers}}, {{0, c.defenders}, {1, c.defenders}}));
      ExpectEndedByTheRules();
      EXPECT_FALSE(s_tactics.empty());
      seen.insert(s_tactics.begin(), s_tactics.end());
    }
  // Compared as a whole set: a tactic never reached fails, and so does one outside 1 to 8.
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(TacticianBattleTest, RandomArmiesOnEveryFieldPlayToTheirEndTheSameWayTwice) {
  const u8 lands[] = {kLandPlain, kLandDesert, kLandForest, kLandJungle, kLandMarsh, kLandMountains};
  for (u32 seed = 1; seed <= 8; ++seed) {
    // Seeds 3 and 6 are sieges. The land index goes 1 to 5, then 0, so the first six seeds cover
    // all six lands.
    const bool siege = seed % 3 == 0;
    const u8 land = lands[seed % 6];
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::uint64_t sums[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
      SetMapCell(kBattleCell, land);
      // Seeded anew before the armies are drawn, so both runs get the same troops and the same
      // battle.
      SeedRandom(seed * 7919u);
      Troop a[5];
      Troop d[5];
      for (int i = 0; i < 5; ++i) {
        a[i] = {static_cast<u8>(Random(24)), static_cast<u16>(50 + Random(900))};
        d[i] = {static_cast<u8>(Random(24)), static_cast<u16>(50 + Random(900))};
      }
      const u32 n = 1 + seed % 5;
      bool started = false;
      switch (n) {
        case 1: started = Fight(siege, {a[0]}, {d[0], d[1]}); break;
        case 2: started = Fight(siege, {a[0], a[1]}, {d[0]}); break;
        // Seeds 2 and 7 come here, with attackers short of food; the next case starves the
        // defenders instead.
        case 3: started = Fight(siege, {a[0], a[1], a[2]}, {d[0], d[1], d[2]}, 40, 1000); break;
        case 4: started = Fight(siege, {a[0], a[1], a[2], a[3]}, {d[0], d[1]}, 1000, 30); break;
        default: started = Fight(siege, {a[0], a[1], a[2], a[3], a[4]}, {d[0], d[1], d[2], d[3], d[4]}); break;
      }
      ASSERT_TRUE(started);
      ExpectEndedByTheRules();
      sums[run] = Checksum();
    }
    EXPECT_EQ(sums[0], sums[1]);
  }
  // The map is shared, so the plain is put back for later tests.
  SetMapCell(kBattleCell, kLandPlain);
}
