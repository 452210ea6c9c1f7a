/*
 * Checks what a battle's start leaves behind, for the most part before any tick. With nobody to
 * fight, the start settles the battle at once and the state stays idle; otherwise it builds one
 * army for each unit, picks the sides and decides whether the battle is shown, and the setup is
 * left to later ticks. The last tests call End straight after a start, to see which armies it
 * sends away.
 */
#include "battle/flow/flow_fixture.h"

namespace {

class BattleStartTest : public FlowTest {};

TEST_F(BattleStartTest, AnEmptyCityIsTakenWithoutAFight) {
  CArmyUnit* attacker = AttackerUnit({{0, 500}});
  CGeneral* inside = MakeGeneral(41, m_enemyCity);
  // The attacker is passed on its own, so a list without any unit still starts and succeeds.
  CUnitList none;
  CBattle& battle = g_World.Battle();
  ASSERT_TRUE(battle.Start(&none, attacker, m_enemyCity->Position()));
  EXPECT_EQ(battle.State(), kBattleIdle);
  EXPECT_EQ(battle.Outcome(), kOutcomeAttackersWon);
  EXPECT_EQ(battle.DefendingUnit(), nullptr);
  EXPECT_EQ(battle.DefenderCity(), m_enemyCity);
  EXPECT_EQ(battle.AttackerCity(), m_city);
  EXPECT_EQ(battle.SideNation(), m_enemy);
  // Find gives an index, so 0 already means found. The general is moved to the captives, which is
  // why the city's count drops to 0.
  EXPECT_GE(battle.AttackersCaptives().Find(inside), 0);
  EXPECT_EQ(m_enemyCity->GeneralCount(), 0);
  EXPECT_EQ(battle.ArmiesField(), nullptr);
  EXPECT_FALSE(battle.Tick());
}

TEST_F(BattleStartTest, AUnitNamedTwiceFightsOnceEvenInAShortList) {
  CArmyUnit* a = AttackerUnit({{0, 500}});
  CArmyUnit* d = DefenderUnit({{0, 500}});
  // Four entries name two units, and the start must make two armies of them.
  ASSERT_TRUE(Begin({a, d, a, d}, a, kBattleCell));
  CBattle& battle = g_World.Battle();
  EXPECT_EQ(battle.ArmiesField()->GetCount(), 2);
  EXPECT_EQ(battle.State(), kBattleSetUp);
  EXPECT_EQ(battle.DefendingUnit(), d);
  EXPECT_EQ(battle.DefenderCity(), m_enemyCity);
  EXPECT_EQ(Main(kSideAttackers)->General(), m_leader);
  EXPECT_EQ(Main(kSideDefenders)->Entry(), CWarArmy::kEntryOnBattleCell);
  EXPECT_FALSE(Main(kSideAttackers)->IsSupport());
}

TEST_F(BattleStartTest, APactLeadersArmyJoinsTheAttackers) {
  CNation* ally = MakeNation(2);
  CCity* allyCity = MakeCity(2, ally, P(30, 30));
  CGeneral* allyLeader = MakeGeneral(60, allyCity);
  // The pact is entered in both nations, the ally as leader and the attacker's nation as follower.
  ally->SetPactLeading(m_nation);
  m_nation->SetPactFollowing(ally);
  CArmyUnit* a = AttackerUnit({{0, 500}});
  CArmyUnit* d = DefenderUnit({{0, 500}});
  CArmyUnit* helper = Unit(20, allyLeader, {{0, 300}}, 1000, Step(kBattleCell, 1));
  // The helper comes first in the list, yet it is only support: the attacker argument picks the
  // main army, not the order.
  ASSERT_TRUE(Begin({helper, a, d}, a, kBattleCell));
  for (CWarArmy* army : *g_World.Battle().ArmiesField())
    if (army->General() == allyLeader) {
      EXPECT_TRUE(army->IsAttackerSide());
      EXPECT_TRUE(army->IsSupport());
    }
}

TEST_F(BattleStartTest, ABattleIsShownOnlyToAPlayerWhoWatches) {
  struct Case {
    const char* name;
    bool player;
    bool display;
    u32 option;
    std::vector<bool> answers;
    bool shown;
    size_t questions;
  };
  // The option is 0 to watch, 1 to be asked and 2 not to watch. It counts only when a player has
  // an army in the battle, so the first row stays hidden and asks nothing.
  const std::vector<Case> cases = {
      {"no human army, option watch", false, true, 0, {}, false, 0},
      {"a player who watches", true, true, 0, {}, true, 0},
      {"a player asked, yes", true, true, 1, {true}, true, 1},
      {"a player asked, no", true, true, 1, {false}, false, 1},
      {"a player who does not watch", true, true, 2, {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_World.Battle().CleanUp();
    if (c.display) OpenDisplay();
    if (c.player) MakePlayer(m_nation);
    g_World.SetOption(kOptionOwnWars, c.option);
    s_answers = c.answers;
    s_questions.clear();
    ASSERT_TRUE(BeginField({{0, 500}}, {{0, 500}}));
    CBattle& battle = g_World.Battle();
    EXPECT_EQ(battle.IsShown(), c.shown);
    EXPECT_EQ(s_questions.size(), c.questions);
    // In a hidden battle nobody can give commands, so all corps are delegated; in a shown one none
    // is at the start.
    for (CWarArmy* army : *battle.ArmiesField())
      for (CWarCorps* corps : army->CorpsList()) EXPECT_EQ(corps->IsDelegated(), !c.shown);
    g_World.RemovePlayerNation(m_nation);
  }
}

TEST_F(BattleStartTest, AFailingStartLeavesNothingBehind) {
  CArmyUnit* a = AttackerUnit({{0, 500}});
  // A transport cannot become an army. It stands after a good unit in the list, so the start fails
  // although its first entry was usable.
  CTransportUnit* notAnArmy = LaunchTransport(3, m_enemyLeader, kBattleCell);
  ASSERT_FALSE(Begin({a, notAnArmy}, a, kBattleCell));
  CBattle& battle = g_World.Battle();
  EXPECT_EQ(battle.ArmiesField(), nullptr);
  EXPECT_EQ(battle.CorpsField(), nullptr);
  EXPECT_EQ(battle.State(), kBattleIdle);
}

TEST_F(BattleStartTest, EndWithBothSidesOutLeavesEveryArmy) {
  ASSERT_TRUE(BeginField({{0, 500}}, {{0, 500}}));
  CBattle& battle = g_World.Battle();
  // The argument names the side that is out: 0 the defenders, 2 both. With both out nobody wins,
  // and the armies stay in the battle although it finishes.
  battle.End(2);
  EXPECT_EQ(battle.Outcome(), kOutcomeNoWinner);
  EXPECT_EQ(battle.State(), kBattleFinish);
  for (CWarArmy* army : *battle.ArmiesField()) EXPECT_TRUE(army->IsInBattle());
  EXPECT_TRUE(battle.Flags() & CBattle::kShowSoldiersMask);
}

TEST_F(BattleStartTest, EndWithOneSideOutSendsItsArmiesAway) {
  ASSERT_TRUE(BeginField({{0, 500}}, {{0, 500}}));
  CBattle& battle = g_World.Battle();
  // Here the loser's army leaves within the call itself, without a tick.
  battle.End(0);
  EXPECT_EQ(battle.Outcome(), kOutcomeAttackersWon);
  EXPECT_TRUE(Main(kSideAttackers)->IsInBattle());
  EXPECT_FALSE(Main(kSideDefenders)->IsInBattle());
}

}  // namespace
