// A seeded soak of the tactician: random armies on every generated field layout, the castle
// layouts of the city sites as sieges with random defences, played unseen to their end by the
// computer on both sides; every battle ends by the rules, the autoplayer's battle checks hold
// after every corps' turn, and the same seed fights the same battle.
#include <string>
#include <vector>

#include "battle/flow/flow_fixture.h"
#include "tools/autoplay/WorldChecks.h"
#include "tools/datagen/battle/WarMapWriter.h"
#include "world/Hash.h"

namespace {

constexpr int kFirstCastleLayout = 71;
constexpr int kLastCastleLayout = 91;

class TacticianSoakTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    ResetWarAIServices();  // the tactician itself decides
    m_hooks = g_BattleHooks;
    g_BattleHooks.m_afterCorpsTurn = CheckAfterTurn;
    s_failure.clear();
    s_turns = 0;
  }
  void TearDown() override {
    g_BattleHooks = m_hooks;
    FlowTest::TearDown();
  }

  static void CheckAfterTurn(CWarCorps*) {
    ++s_turns;
    if (!s_failure.empty()) return;
    std::string check, problem;
    if (!CheckBattle(check, problem)) s_failure = check + ": " + problem;
  }

  // The battle pack with the one layout in every field type's entry: whatever the cell, the
  // battle is fought on it.
  void UseLayout(int type) {
    const std::vector<u8> layout = GenerateWarLayout(kDefaultWarMapSeed, type);
    const std::vector<std::vector<u8>> entries(kWarMapLayouts, layout);
    ASSERT_TRUE(WriteBattlePack(m_folder, "WarMap.zd", entries));
  }

  // One to five random troops, random food now and then short.
  static CArmyUnit* RandomArmy(u16 record, CGeneral* leader, const CMapPoint& at) {
    const u16 food = Random(4) == 0 ? static_cast<u16>(20 + Random(200)) : 1000;
    CArmyUnit* army = Unit(record, leader, {}, food, at);
    const u32 troops = 1 + Random(5);
    for (u32 k = 0; k < troops; ++k) {
      CTroopSlot& slot = army->TroopSlot(k);
      slot.BranchField().Assign(Random(kTroopBranchCount));
      slot.SoldiersField().Assign(50 + Random(900));
      slot.MoraleField().Assign(40 + Random(61));
      slot.StrengthField().Assign(30 + Random(71));
    }
    return army;
  }

  // The battle of the seed on the layout to its end; the checksum of what it left, 0 when it
  // did not start.
  std::uint64_t Fight(int layout, u32 seed) {
    const bool siege = layout >= kFirstCastleLayout && layout <= kLastCastleLayout;
    g_World.Battle().CleanUp();
    SeedRandom(seed);
    if (siege) m_enemyCity->DefenceField() = Random(CCity::kMaxDefence + 1);
    const CMapPoint cell = siege ? m_enemyCity->Position() : kBattleCell;
    m_attacker = RandomArmy(0, m_leader, Step(cell, 3));
    m_defender = RandomArmy(9, m_enemyLeader, cell);
    if (!Begin({m_attacker, m_defender}, m_attacker, cell)) return 0;
    EXPECT_EQ(g_World.Battle().IsSiege(), siege);
    RunToEnd(400000);
    CWorldHash h;
    h.U32(RandomState());
    for (const CArmyUnit* a : {m_attacker, m_defender}) {
      h.U32(a->Food());
      for (u32 k = 0; k < CArmyUnit::kSlotCount; ++k) a->TroopSlot(k).Hash(h);
    }
    g_World.Battle().Hash(h);
    return h.Result() | 1;
  }

  CBattleHooks m_hooks{};
  static inline std::string s_failure;
  static inline int s_turns = 0;
};

}  // namespace

TEST_F(TacticianSoakTest, RandomArmiesOnEveryLayoutEndByTheRulesWithTheChecksHolding) {
  int sieges = 0;
  int ended[3] = {0, 0, 0};
  for (int layout = 0; layout < kWarMapLayouts; ++layout) {
    SCOPED_TRACE("layout " + std::to_string(layout));
    UseLayout(layout);
    const u32 seed = 1000u + static_cast<u32>(layout) * 7u;
    const std::uint64_t sum = Fight(layout, seed);
    ASSERT_NE(sum, 0u) << "the battle did not start";
    const CBattle& battle = g_World.Battle();
    EXPECT_EQ(battle.State(), kBattleIdle);
    ASSERT_LE(battle.Outcome(), kOutcomeNoWinner);
    EXPECT_GE(battle.DayCounter(), 1);
    EXPECT_LE(battle.DayCounter(), 10);
    if (battle.Outcome() == kOutcomeNoWinner) {
      EXPECT_EQ(battle.DayCounter(), 10);
    }
    ++ended[battle.Outcome()];
    sieges += battle.IsSiege() ? 1 : 0;
    ASSERT_EQ(s_failure, "") << "seed " << seed;
    // Every seventh layout again: the same seed, the same battle.
    if (layout % 7 == 0) {
      EXPECT_EQ(Fight(layout, seed), sum);
    }
  }
  EXPECT_EQ(sieges, kLastCastleLayout - kFirstCastleLayout + 1);
  EXPECT_GT(s_turns, 1000);
  // Both sides win somewhere, and some battles last their ten days.
  EXPECT_GT(ended[kOutcomeDefendersWon], 0);
  EXPECT_GT(ended[kOutcomeAttackersWon], 0);
  EXPECT_GT(ended[kOutcomeNoWinner], 0);
}
