/*
 * Checks what the end of a battle writes back into the world: merit, disorder, navigation skill,
 * captives, city defence and a damaged facility, with the message for an undecided battle.
 * ReadyField and ReadySiege bring a battle to the start of its first day; the test then adjusts
 * records and calls Finish. The tests share the one battle in g_World, so those that loop over
 * cases clean it up before each set-up. The facility test calls the damage step directly, so that
 * its seeded draw decides.
 */
#include "battle/flow/flow_fixture.h"
#include "world/map/Road.h"

namespace {

class WriteBackTest : public FlowTest {
 protected:
  // Returns void because a failing ASSERT_TRUE leaves the function with a bare return.
  void ReadyField(std::initializer_list<Troop> attackers, std::initializer_list<Troop> defenders) {
    ASSERT_TRUE(BeginField(attackers, defenders));
    ASSERT_TRUE(TickUntil(kBattleDayStart));
  }
  void ReadySiege(u16 defence) {
    const CMapPoint city = m_enemyCity->Position();
    m_enemyCity->DefenceField() = defence;
    m_attacker = Unit(0, m_leader, {{0, 900}}, 1000, Step(city, 3));
    m_defender = Unit(9, m_enemyLeader, {{0, 200}}, 1000, city);
    ASSERT_TRUE(Begin({m_attacker, m_defender}, m_attacker, city));
    ASSERT_TRUE(TickUntil(kBattleDayStart));
  }
  // Forces the finish state, so a single tick does the write-back; its false result tells that the
  // battle is over.
  static void Finish(u8 outcome) {
    CBattle& battle = g_World.Battle();
    battle.SetOutcome(outcome);
    battle.StateField() = kBattleFinish;
    EXPECT_FALSE(battle.Tick());
  }
};

TEST_F(WriteBackTest, MeritByOutcome) {
  struct Case {
    u8 outcome;
    bool attackerGains;
    bool defenderGains;
  };
  for (const Case& c : std::vector<Case>{{kOutcomeNoWinner, true, true}, {kOutcomeAttackersWon, true, false}}) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    g_World.Battle().CleanUp();
    ReadyField({{0, 500}}, {{0, 500}});
    // Zeroed after the set-up, so that merit above 0 can come only from the end of the battle.
    m_leader->MeritField().Assign(0);
    m_enemyLeader->MeritField().Assign(0);
    if (c.outcome != kOutcomeNoWinner) g_World.Battle().End(0);
    Finish(c.outcome);
    EXPECT_EQ(m_leader->Merit() > 0, c.attackerGains);
    EXPECT_EQ(m_enemyLeader->Merit() > 0, c.defenderGains);
    EXPECT_EQ(g_World.Battle().SideNation(), c.outcome == kOutcomeAttackersWon ? m_enemy : nullptr);
  }
}

TEST_F(WriteBackTest, TheWinnersLoseTheirConfusionAndANavalBattleTeachesTheirCity) {
  // The cell becomes sea before the battle is set up on it, which makes this a naval battle.
  SetMapCell(kBattleCell, kLandCoastalSea);
  ReadyField({{0, 500}, {0, 300}}, {{0, 500}});
  SlotOf(Main(kSideAttackers)->Corps(1)).FlagRef().Set(1);
  m_city->TechLevelField(CCity::kTechNavigation) = 199;
  m_enemyCity->TechLevelField(CCity::kTechNavigation) = 10;
  g_World.Battle().End(0);
  Finish(kOutcomeAttackersWon);
  EXPECT_FALSE(m_attacker->TroopSlot(1).IsDisrupted());
  EXPECT_EQ(m_city->TechLevel(CCity::kTechNavigation), 200);
  EXPECT_EQ(m_enemyCity->TechLevel(CCity::kTechNavigation), 10);
}

TEST_F(WriteBackTest, CaptivesGoToTheListOfTheBattleMark) {
  ReadyField({{0, 500}}, {{0, 500}});
  CGeneral* taken = MakeGeneral(42, m_enemyCity);
  CGeneral* marked = MakeGeneral(43, m_enemyCity);
  marked->SetBattleMark(true);
  CWarArmy* a = Main(kSideAttackers);
  a->Captives().AddTail(taken);
  a->Captives().AddTail(marked);
  Finish(kOutcomeNoWinner);
  CBattle& battle = g_World.Battle();
  EXPECT_GE(battle.Released().Find(taken), 0);
  EXPECT_GE(battle.AttackersCaptives().Find(marked), 0);
}

// The city keeps the smaller of its own defence and palace plus gate: 100 + 50 = 150 out of 300,
// but 20 where 30 + 40 = 70.
TEST_F(WriteBackTest, ASiegeLeavesTheCityTheDefenceOfItsPalaceAndGate) {
  struct Case {
    u16 defence;
    u16 palace;
    u16 gate;
    u16 left;
  };
  // A city weaker than its palace and gate loses nothing: the sum does not wrap.
  for (const Case& c : std::vector<Case>{{300, 100, 50, 150}, {0, 1, 0, 0}, {20, 30, 40, 20}}) {
    SCOPED_TRACE(c.defence);
    g_World.Battle().CleanUp();
    ReadySiege(c.defence);
    CWarField& field = *g_World.Battle().FieldField();
    ASSERT_NE(field.Palace(), nullptr);
    ASSERT_NE(field.Gate(), nullptr);
    field.Palace()->SetDefence(c.palace);
    field.Gate()->SetDefence(c.gate);
    // Assigned again after the set-up, so the write-back meets exactly the case's value.
    m_enemyCity->DefenceField() = c.defence;
    Finish(kOutcomeDefendersWon);
    EXPECT_EQ(m_enemyCity->Defence(), c.left);
  }
}

TEST_F(WriteBackTest, TakenCitysPersonsBecomeTheAttackersCaptives) {
  CGeneral* inside = MakeGeneral(44, m_enemyCity);
  ReadySiege(100);
  g_World.Battle().End(0);
  Finish(kOutcomeAttackersWon);
  EXPECT_GE(g_World.Battle().AttackersCaptives().Find(inside), 0);
}

TEST_F(WriteBackTest, AFieldBattleMayDamageTheFacilityOnItsCell) {
  struct Case {
    u8 outcome;
    u8 politics;
    u16 chance;
  };
  // Outcome 0: (121 - d) / 4; 1: (121 - a) / 2; 2: (121 - (a + d) / 2) / 3.
  for (const Case& c : std::vector<Case>{{0, 41, 20}, {1, 41, 40}, {2, 41, 26}}) {
    for (bool hit : {true, false}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(c.outcome) << " hit " << hit);
      g_World.Battle().CleanUp();
      ReadyField({{0, 500}}, {{0, 500}});
      // Placed anew for each round, since a hit in the round before removes it.
      g_World.Map().PlaceFacility(kBattleCell, kFacilityPort, 1, 0);
      m_leader->PoliticsField() = c.politics;
      m_enemyLeader->PoliticsField() = c.politics;
      g_World.Battle().SetOutcome(c.outcome);
      // The defenders' unit may be gone by now: the battle cell is what counts.
      if (hit) m_defender->Disband(false, true);
      // A draw below the chance hits. For outcome 0, (121 - 41) / 4 = 20, so 19 destroys the port
      // and 20 spares it.
      SeedForDraw(100, hit ? static_cast<u16>(c.chance - 1) : c.chance);
      g_World.Battle().DamageFieldFacility(Main(kSideAttackers), Main(kSideDefenders));
      EXPECT_EQ(g_World.Map().HasFacilityAt(kBattleCell), !hit);
    }
  }
}

TEST_F(WriteBackTest, AnUndecidedBattleIsToldUnlessBriefAndNoPlayer) {
  struct Case {
    bool brief;
    bool player;
    bool told;
  };
  for (const Case& c : std::vector<Case>{{false, false, true}, {true, false, false}, {true, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.brief << c.player);
    g_World.Battle().CleanUp();
    g_World.SetOption(kOptionBriefInfo, c.brief ? 1 : 0);
    if (c.player) MakePlayer(m_nation);
    ReadyField({{0, 500}}, {{0, 500}});
    s_boxes.clear();
    Finish(kOutcomeNoWinner);
    bool told = false;
    // Searches the boxes instead of comparing the whole list, as the finish may show others too.
    for (const std::string& b : Boxes()) told = told || b == "3075/-1";
    EXPECT_EQ(told, c.told);
    // Player nations and options live in g_World and would carry over into the next case.
    g_World.RemovePlayerNation(m_nation);
    g_World.SetOption(kOptionBriefInfo, 0);
  }
}

}  // namespace
