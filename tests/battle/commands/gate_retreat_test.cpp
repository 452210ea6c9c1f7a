// The gate command: each use toggles the gate at the cost of an attack and unmasks an attacker
// in ambush before it; the retreat of a main army and of a support army.
#include <string>

#include "battle/commands/war_command_fixture.h"

namespace {

// The armies are raw pointers fetched anew for each test, and each has two corps of 500 men.
class GateRetreatTest : public WarCommandTest {
 protected:
  void SetUp() override {
    WarCommandTest::SetUp();
    GateField({7, 5}, 100);
    m_a = Attackers({{0, 500}, {0, 500}});
    m_d = Defenders({{0, 500}, {0, 500}});
  }
  // Reads the edge south of the gate's own cell, so a test can compare the way through with what
  // IsGateOpen reports. A missing edge reads as impassable.
  bool Passable(const CWarInstallation* gate) const {
    const CWarEdge* edge = m_field->EdgeAt(gate->Position(), kWarSouth);
    return edge && edge->Has(CWarEdge::kPassable);
  }

  CWarArmy* m_a = nullptr;
  CWarArmy* m_d = nullptr;
};

}  // namespace

TEST_F(GateRetreatTest, EachUseTogglesTheGateAndUsesOneAttack) {
  CWarInstallation* gate = m_field->Gate();
  ASSERT_NE(gate, nullptr);
  CWarCorps* c = At(m_d, 0, {7, 4});
  c->SetFlag(CWarCorps::kAttacksLeftMask, 2);
  ASSERT_FALSE(gate->IsGateOpen());
  EXPECT_EQ(Run(kOrderGate, gate, c), 2);
  EXPECT_TRUE(gate->IsGateOpen());
  EXPECT_TRUE(Passable(gate));
  EXPECT_EQ(c->AttacksLeft(), 1);
  EXPECT_EQ(Run(kOrderGate, gate, c), 2);
  EXPECT_FALSE(gate->IsGateOpen());
  EXPECT_FALSE(Passable(gate));
  EXPECT_EQ(c->AttacksLeft(), 0);
}

TEST_F(GateRetreatTest, ShuttingTheGateRevealsAHiddenAttackerBeforeItButNotADefender) {
  SetShown(true);
  CWarInstallation* gate = m_field->Gate();
  CWarCorps* c = At(m_d, 0, {7, 4});
  gate->OpenGate();
  // Rows grow to the south: the gate is on (7, 5), the defender working it on (7, 4) and the
  // ambusher on (7, 6), just beyond the gate's south edge.
  CWarCorps* attacker = At(m_a, 1, {7, 6});
  attacker->SetFlag(CWarCorps::kHiddenMask, 1);
  std::string portraits = Portraits([&] { Run(kOrderGate, gate, c); });
  EXPECT_FALSE(gate->IsGateOpen());
  EXPECT_FALSE(attacker->IsHidden());
  EXPECT_EQ(Count(portraits, 3143), 1);

  m_field->Cell({7, 6}).OccupantField() = nullptr;
  CWarCorps* defender = At(m_d, 1, {7, 6});
  defender->SetFlag(CWarCorps::kHiddenMask, 1);
  // The first order left the gate shut. Without opening it here the next order would open it, and
  // the case of shutting it before a hidden defender would go untested.
  gate->OpenGate();
  portraits = Portraits([&] { Run(kOrderGate, gate, c); });
  EXPECT_TRUE(defender->IsHidden());
  EXPECT_EQ(Count(portraits, 3143), 0);
  SetShown(false);
}

TEST_F(GateRetreatTest, AGateOnTheLastRowLooksAtItsOwnCell) {
  // Puts the gate on (7, 14) instead of SetUp's (7, 5). With no row to the south, the hidden
  // attacker stands on the gate's own cell. The order opens the gate here, so the reveal is not
  // tied to shutting it.
  GateField({7, 14}, 100);
  CWarInstallation* gate = m_field->Gate();
  ASSERT_NE(gate, nullptr);
  CWarCorps* c = At(m_d, 0, {7, 13});
  CWarCorps* attacker = At(m_a, 1, {7, 14});
  attacker->SetFlag(CWarCorps::kHiddenMask, 1);
  EXPECT_EQ(Run(kOrderGate, gate, c), 2);
  EXPECT_TRUE(gate->IsGateOpen());
  EXPECT_FALSE(attacker->IsHidden());
}

TEST_F(GateRetreatTest, NoGateOrADestroyedGateChangesNothing) {
  CWarInstallation* gate = m_field->Gate();
  CWarCorps* c = At(m_d, 0, {7, 4});
  c->SetFlag(CWarCorps::kAttacksLeftMask, 2);
  // A null target, a corps in place of an installation and a null acting corps each give 1, where
  // an order that works the gate gives 2 in the tests above.
  EXPECT_EQ(Run(kOrderGate, nullptr, c), 1);
  EXPECT_EQ(Run(kOrderGate, c, c), 1);
  EXPECT_EQ(Run(kOrderGate, gate, nullptr), 1);
  // Defence 0 puts the gate in its destroyed state, which leaves the edge passable; the order must
  // neither change that nor cost an attack.
  gate->SetDefence(0);
  ASSERT_EQ(gate->State(), CWarInstallation::kGateDestroyed);
  EXPECT_EQ(Run(kOrderGate, gate, c), 1);
  EXPECT_TRUE(Passable(gate)) << "a destroyed gate is never shut again";
  EXPECT_EQ(c->AttacksLeft(), 2);
}

TEST_F(GateRetreatTest, TheAttackersMainArmyTakesItsSupportsAlongAndTheBattleEnds) {
  CGeneral* helper = MakeGeneral(42, m_city, 50, 50, 50);
  CWarArmy* support = Join(Unit(5, helper, {{0, 300}}, 1000, P(69, 60)), true, true);
  CWarCorps* c = At(m_a, 0, {3, 3});
  At(m_a, 1, {3, 4});
  At(support, 0, {4, 4});
  At(m_d, 0, {10, 10});
  CWarOrderQueue& q = Queue();
  q.Clear();
  q.Enqueue(kOrderRetreat, 0, c);
  q.Enqueue(kOrderWait, 0, c);
  q.EnqueueStop();
  // The loop's limit of 100 makes the test fail instead of hang if the queue never runs dry.
  int passes = 0;
  while (q.Step() && passes < 100) ++passes;
  EXPECT_EQ(passes, 2) << "the orders behind the retreat are dropped";
  for (CWarArmy* army : {m_a, support})
    for (CWarCorps* corps : army->CorpsList()) EXPECT_FALSE(corps->IsOnField());
  EXPECT_TRUE(m_a->HasRetreated());
  EXPECT_EQ(g_World.Battle().State(), kBattleFinish);
  EXPECT_EQ(g_World.Battle().Outcome(), kOutcomeDefendersWon);
  EXPECT_TRUE(m_d->Corps(0)->IsOnField());
}

TEST_F(GateRetreatTest, ASupportArmysRetreatRemovesOnlyItself) {
  CGeneral* helper = MakeGeneral(42, m_city, 100, 100, 100);
  CWarArmy* support = Join(Unit(5, helper, {{0, 300}, {0, 300}}, 1000, P(69, 60)), true, true);
  CWarCorps* c = At(support, 0, {4, 4});
  At(support, 1, {4, 5});
  At(m_a, 0, {3, 3});
  At(m_d, 0, {10, 10});
  // The running state is set first so that the later check can tell an untouched battle from one
  // ended by the retreat, as happens with the main army.
  g_World.Battle().StateField() = kBattleOrdersRun;
  EXPECT_EQ(Run(kOrderRetreat, nullptr, c), 2);
  for (CWarCorps* corps : support->CorpsList()) EXPECT_FALSE(corps->IsOnField());
  EXPECT_FALSE(support->IsInBattle());
  EXPECT_TRUE(support->HasRetreated());
  EXPECT_TRUE(m_a->IsInBattle());
  EXPECT_TRUE(m_a->Corps(0)->IsOnField());
  EXPECT_TRUE(m_d->IsInBattle());
  EXPECT_EQ(g_World.Battle().State(), kBattleOrdersRun) << "the battle goes on";
  EXPECT_LT(m_d->Captives().Find(helper), 0) << "he withdrew and got away";
  // g_World is shared with later tests, so the state is put back to idle.
  g_World.Battle().StateField() = kBattleIdle;
}
