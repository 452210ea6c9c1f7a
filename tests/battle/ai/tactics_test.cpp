// The eight tactics on small fields: the orders each queues for a corps by its kind and whether
// it is the commander's.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/ai/TacticPlans.h"
#include "battle/ai/Tactics.h"
#include "battle/ai/ai_fixture.h"
#include "battle/forces/WarArmy.h"

namespace {

using Tactic = void (*)(CWarAIState&, CWarCorps&);

// These are branch numbers, not kinds; the tests pass them when they set up a corps. Two archers
// are needed because the tactics give them different commands against the gate.
constexpr u8 kInfantry = 0;
constexpr u8 kArcher = 2;       // kind 1
constexpr u8 kArcher7 = 9;      // kind 7
constexpr u8 kCavalry = 6;      // kind 2: charges
constexpr u8 kClass3 = 13;      // kind 3
constexpr u8 kEngine = 8;       // kind 6

// Runs a tactic on a small field and reads back the queued orders as strings. Decide prepares the
// corps in a fixed sequence, and Has and Commands pick out the part of the orders that a test
// cares about. The done flag is the second result to watch: in most tactics a strike leaves the
// corps free to act again, while a move ends its day.
class TacticsTest : public AITest {
 protected:
  // The corps' range and marks as its turn gives them, the danger map, then the tactic.
  std::vector<std::string> Decide(Tactic tactic, CWarCorps* k) {
    // Orders and marks of an earlier call go first. The tactics read the target marks that
    // ComputeMoveRange sets, so a stale mark would offer a target that is no longer in reach. This
    // also lets a test call Decide again on the same field.
    Queue().Clear();
    for (CWarCorps* c : m_day) c->ResetMarks();
    m_field->ComputeMoveRange(*k);
    // Called for the danger map it builds. The tactic it returns is ignored, since the test names
    // its own.
    m_ai.AssessForces(*k, false);
    tactic(m_ai, *k);
    return Orders();
  }
  // A prefix test, so the number needs its colon when a longer number begins with the same digit.
  static bool Has(const std::vector<std::string>& orders, const std::string& prefix) {
    return std::any_of(orders.begin(), orders.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
  }
  // The commands of the orders (neither moves, turns nor the stop).
  static std::vector<std::string> Commands(const std::vector<std::string>& orders) {
    std::vector<std::string> v;
    for (const std::string& s : orders)
      if (s != "0" && s.rfind("1:", 0) != 0 && s.rfind("18:", 0) != 0) v.push_back(s);
    return v;
  }
  // The enemy's soldiers set so that its normal-attack power equals the corps'; false when
  // none does.
  static bool EqualPower(CWarCorps* k, CWarCorps* enemy) {
    // Stops at the first match and leaves the enemy with that many soldiers. Power need not pass
    // through every value, so callers assert the result before they rely on a tie.
    for (u16 s = 1; s <= 1000; ++s) {
      SlotOf(enemy).SoldiersField().Assign(s);
      if (enemy->CommandPower(kWarCommandNormalAttack) == k->CommandPower(kWarCommandNormalAttack)) return true;
    }
    return false;
  }
  // A castle seven cells wide with the palace at (8, 2) and the gate at (7, 4), the cells that
  // appear in the orders as "@8,2" and "@7,4". The siege is set before the field is built.
  void Castle() {
    SetSiege(true);
    Fresh({"...............", "....ccccccc....", "....ccccPcc....", "....ccccccc....", "....cccGccc...."});
  }
};

}  // namespace

TEST_F(TacticsTest, WithoutAttacksAndRoomEveryTacticHolds) {
  // The number of a tactic is its index plus one.
  const Tactic tactics[8] = {TacticAllOutAttack, TacticStormCastle, TacticSally,         TacticEngage,
                             TacticSkirmish,     TacticCautiousSiege, TacticHoldCastle, TacticWithdraw};
  for (int t = 0; t < 8; ++t)
    for (u8 branch : {kInfantry, kArcher, kClass3, kEngine})
      for (bool commander : {true, false}) {
        SCOPED_TRACE("tactic " + std::to_string(t + 1) + " branch " + std::to_string(branch) +
                     (commander ? " commander" : ""));
        // Tactics 2, 3, 6 and 7 are tried in a siege, the others in the field.
        SetSiege(t == 1 || t == 2 || t == 5 || t == 6);
        Fresh();
        // Sally, hold and withdraw are tried for the defenders, the rest for the attackers. Both
        // corps have neither movement nor attacks.
        std::vector<CWarCorps*> own = Side(t == 2 || t == 6 || t == 7 ? false : true,
                                           {{kInfantry, P(0, 7)}, {branch, P(7, 7)}}, 0, 0);
        CWarCorps* k = commander ? own[0] : own[1];
        // The commander's corps is the first of its side, so it cannot simply be the second one.
        // Instead it takes over the branch under test and the middle cell, and its companion moves
        // away.
        if (commander) {
          m_field->Cell(k->Position()).OccupantField() = nullptr;
          // The branch is held both in the unit's slot and in the corps, so both are changed
          // together.
          SlotOf(k).BranchField().Assign(branch);
          k->SetBranchIndex(branch);
          Place(k, P(7, 7));
          Place(own[1], P(3, 3));
        }
        One(!k->IsAttackerSide(), kInfantry, P(7, 2));
        // Facing away from the enemy, so the tactic may well queue a turn. A turn is allowed here;
        // a command or a move is not.
        k->SetFacing(kWarSouth);
        const std::vector<std::string> orders = Decide(tactics[t], k);
        EXPECT_TRUE(Commands(orders).empty());
        EXPECT_FALSE(Has(orders, "1:"));
        // Holding does not end the day by itself. A corps that holds twice with nothing changed is
        // finished by the decision, not by the tactic.
        EXPECT_FALSE(k->IsDone());
      }
  SetSiege(false);
}

TEST_F(TacticsTest, AllOutAttackCommanderStrikesWithANormalAttack) {
  // A charging or an assassinating commander's corps beside a weaker enemy (its commander), a
  // stronger friend at its side.
  for (u8 branch : {kCavalry, u8(5)}) {
    SCOPED_TRACE(branch);
    Fresh();
    std::vector<CWarCorps*> own = Side(true, {{branch, P(7, 7)}, {kInfantry, P(2, 2)}}, 0, 1);
    // The strong friend keeps the commander from outweighing its own side, which the second
    // assertion below confirms.
    SlotOf(own[1]).SoldiersField().Assign(1000);
    CWarCorps* e = One(false, kInfantry, P(7, 6));
    SlotOf(e).SoldiersField().Assign(50);
    const u8 special = branch == kCavalry ? kOrderCharge : kOrderAssassination;
    // Left to the usual choice the corps would charge or assassinate. Checking this first shows
    // that the plain "2:#0" comes from the commander's rule and not from the target.
    ASSERT_EQ(CWarAIState::AttackCommandFor(*own[0], e, false), special);
    ASSERT_FALSE(CWarAIState::CompareSidePower(*own[0]));
    const std::vector<std::string> orders = Decide(TacticAllOutAttack, own[0]);
    EXPECT_EQ(Commands(orders), std::vector<std::string>{"2:#0"});
    EXPECT_FALSE(own[0]->IsDone());
  }
  // Any other corps charges.
  Fresh();
  // The cavalry is now second in its side and so not the commander's.
  std::vector<CWarCorps*> own = Side(true, {{kInfantry, P(2, 2)}, {kCavalry, P(7, 7)}}, 0, 1);
  One(false, kInfantry, P(7, 6));
  EXPECT_EQ(Commands(Decide(TacticAllOutAttack, own[1])), std::vector<std::string>{"4:#0"});
}

TEST_F(TacticsTest, EngageCommanderLeavesAnEqualTargetWhileAnAllyCanFight) {
  // The commander has both movement and an attack left, so leaving the enemy beside it alone is a
  // choice and not a lack of means.
  std::vector<CWarCorps*> own = Side(true, {{kInfantry, P(7, 7)}, {kInfantry, P(2, 2)}}, 4, 1);
  CWarCorps* e = One(false, kInfantry, P(7, 6));
  ASSERT_TRUE(EqualPower(own[0], e));
  std::vector<std::string> orders = Decide(TacticEngage, own[0]);
  EXPECT_TRUE(Commands(orders).empty());
  EXPECT_TRUE(own[0]->IsDone());  // a Move
  // Alone, it strikes all the same.
  Fresh();
  CWarCorps* k = One(true, kInfantry, P(7, 7), 4, 1);
  e = One(false, kInfantry, P(7, 6));
  ASSERT_TRUE(EqualPower(k, e));
  orders = Decide(TacticEngage, k);
  EXPECT_EQ(Commands(orders).size(), 1u);
  // Both attack commands are accepted; what matters is that the lone commander strikes at an
  // equal.
  EXPECT_TRUE(Has(orders, "2:#0") || Has(orders, "4:#0"));
  EXPECT_FALSE(k->IsDone());  // a Strike
}

TEST_F(TacticsTest, EngageClassThreeAlwaysCharges) {
  std::vector<CWarCorps*> own = Side(true, {{kInfantry, P(2, 2)}, {kClass3, P(7, 7)}}, 4, 1);
  // Two cells away, so the corps has to close in before it can charge.
  One(false, kInfantry, P(7, 5));
  const std::vector<std::string> orders = Decide(TacticEngage, own[1]);
  EXPECT_EQ(Commands(orders), std::vector<std::string>{"4:#0"});
  EXPECT_FALSE(own[1]->IsDone());
}

// An enemy stands next to the corps and an attack is left, so being hidden is the one thing that
// holds it back. It spends its turn on a move and is done.
TEST_F(TacticsTest, SkirmishHiddenCorpsNeverAttack) {
  for (u8 branch : {kInfantry, kArcher}) {
    SCOPED_TRACE(branch);
    Fresh();
    std::vector<CWarCorps*> own = Side(true, {{kInfantry, P(2, 2)}, {branch, P(7, 7)}}, 6, 1);
    One(false, kInfantry, P(7, 6));
    own[1]->SetFlag(CWarCorps::kHiddenMask, 1);
    const std::vector<std::string> orders = Decide(TacticSkirmish, own[1]);
    EXPECT_TRUE(Commands(orders).empty());
    EXPECT_TRUE(own[1]->IsDone());
  }
}

TEST_F(TacticsTest, SkirmishEqualStrengthIsNotAttacked) {
  std::vector<CWarCorps*> own = Side(true, {{kInfantry, P(2, 2)}, {kInfantry, P(7, 7)}}, 0, 1);
  CWarCorps* e = One(false, kInfantry, P(7, 6));
  ASSERT_TRUE(EqualPower(own[1], e));
  EXPECT_TRUE(Commands(Decide(TacticSkirmish, own[1])).empty());
  // The same two corps as before, now with ten enemy soldiers. The tie was the reason not to
  // attack.
  SlotOf(e).SoldiersField().Assign(10);
  EXPECT_EQ(Commands(Decide(TacticSkirmish, own[1])), std::vector<std::string>{"2:#0"});
  // Equal, but a friend already engages it: all-out.
  Fresh();
  // The third corps stands on the far side of the enemy, in contact with it. That support turns
  // the tie from no attack into command 3.
  own = Side(true, {{kInfantry, P(2, 2)}, {kInfantry, P(7, 7)}, {kInfantry, P(7, 5)}}, 0, 1);
  e = One(false, kInfantry, P(7, 6));
  ASSERT_TRUE(EqualPower(own[1], e));
  EXPECT_EQ(Commands(Decide(TacticSkirmish, own[1])), std::vector<std::string>{"3:#0"});
}

// Whether the skirmisher confuses or withdraws to a safe cell is drawn at random, so the test
// walks through seeds until confusion comes up. The other outcome is checked on the way.
TEST_F(TacticsTest, SkirmishConfusionOrderHasNoMoveOrTurn) {
  bool ordered = false;
  for (u32 seed = 1; seed < 64 && !ordered; ++seed) {
    Fresh();
    CWarCorps* k = One(true, kInfantry, P(7, 7), 4, 1);
    One(false, kInfantry, P(7, 1));
    // Seeded after the setup, so the draws of the tactic start from a known state whatever the
    // setup used.
    SeedRandom(seed);
    const std::vector<std::string> orders = Decide(TacticSkirmish, k);
    if (Has(orders, "13:")) {
      ordered = true;
      // The full list is compared, which rules out a move or a turn beside the confusion.
      EXPECT_EQ(orders, (std::vector<std::string>{"13:#0", "0"}));
      EXPECT_FALSE(k->IsDone());
    } else {
      EXPECT_TRUE(k->IsDone());  // to its safest cell
    }
  }
  // Without this the test could pass on withdrawals alone.
  EXPECT_TRUE(ordered);
  // No enemy that can act: never confusion.
  for (u32 seed = 1; seed < 16; ++seed) {
    Fresh();
    CWarCorps* k = One(true, kInfantry, P(7, 7), 4, 1);
    CWarCorps* e = One(false, kInfantry, P(7, 1));
    // A confused enemy cannot act, and there is no other one to confuse.
    e->SetState(CWarCorps::kConfused);
    SeedRandom(seed);
    EXPECT_FALSE(Has(Decide(TacticSkirmish, k), "13:"));
    EXPECT_TRUE(k->IsDone());
  }
}

// The enemy is nine cells away and the corps has movement 6, so there is nothing to strike. It
// ends the day in ambush, and like a move this marks it done.
TEST_F(TacticsTest, SkirmishAmbushEndsWithCommandFourteen) {
  // Branch 5 may lie in ambush.
  std::vector<CWarCorps*> own = Side(true, {{kInfantry, P(2, 2)}, {5, P(7, 10)}}, 6, 1);
  One(false, kInfantry, P(7, 1));
  ASSERT_TRUE(own[1]->CanAmbush());
  const std::vector<std::string> orders = Decide(TacticSkirmish, own[1]);
  EXPECT_EQ(Commands(orders), std::vector<std::string>{"14"});
  EXPECT_EQ(orders.back(), "0");
  EXPECT_TRUE(own[1]->IsDone());
}

TEST_F(TacticsTest, StormMeleeAttacksTheClosedGateOnlyFromBesideIt) {
  Castle();
  CWarInstallation* gate = m_field->Gate();
  ASSERT_NE(gate, nullptr);
  ASSERT_FALSE(gate->IsGateOpen());
  // The commander stands in the far corner; the corps under test begins right below the gate.
  std::vector<CWarCorps*> own = Side(true, {{kInfantry, P(0, 14)}, {kInfantry, P(7, 5)}}, 0, 1);
  One(false, kInfantry, P(8, 2));
  std::vector<std::string> orders = Decide(TacticStormCastle, own[1]);
  EXPECT_EQ(Commands(orders), std::vector<std::string>{"2:@7,4"});
  EXPECT_FALSE(own[1]->IsDone());
  // One cell further: it closes in and is done.
  Castle();
  // Without movement the corps stays where it is, but the plan is still a move and ends its day.
  own = Side(true, {{kInfantry, P(0, 14)}, {kInfantry, P(7, 6)}}, 0, 1);
  One(false, kInfantry, P(8, 2));
  orders = Decide(TacticStormCastle, own[1]);
  EXPECT_TRUE(Commands(orders).empty());
  EXPECT_TRUE(own[1]->IsDone());
  SetSiege(false);
}

TEST_F(TacticsTest, StormOnceTheGateIsOpenAimsAtThePalace) {
  Castle();
  // An open gate is no obstacle any more, and an attack on it would waste the turn.
  m_field->Gate()->OpenGate();
  std::vector<CWarCorps*> own = Side(true, {{kInfantry, P(0, 14)}, {kInfantry, P(7, 6)}}, 10, 1);
  One(false, kInfantry, P(12, 1));
  const std::vector<std::string> orders = Decide(TacticStormCastle, own[1]);
  EXPECT_FALSE(Has(orders, "2:@7,4"));
  const std::vector<std::string> commands = Commands(orders);
  // The field does not fix whether the corps gets to strike this turn. If it does, the target must
  // be the palace, by command 2 or 5. The empty case is tested first, so commands[0] is never read
  // from an empty list.
  EXPECT_TRUE(commands.empty() || commands[0] == "2:@8,2" || commands[0] == "5:@8,2");
  SetSiege(false);
}

TEST_F(TacticsTest, StormArchersHitTheGateByTheirClass) {
  struct Case {
    u8 branch;
    const char* command;
  };
  // Both archers serve the same general with this specialty, so the different commands come from
  // their branch alone.
  m_leader->GainSpecialty(9);
  for (const Case& c : {Case{kArcher7, "2:@7,4"}, Case{kArcher, "7:@7,4"}}) {
    SCOPED_TRACE(c.branch);
    Castle();
    std::vector<CWarCorps*> own = Side(true, {{kInfantry, P(0, 14)}, {c.branch, P(7, 5)}}, 0, 1);
    One(false, kInfantry, P(12, 1));
    EXPECT_EQ(Commands(Decide(TacticStormCastle, own[1])), std::vector<std::string>{c.command});
  }
  SetSiege(false);
}

TEST_F(TacticsTest, StormSiegeEngineStrikesTheGateOnlyWithItsRangedMark) {
  Castle();
  std::vector<CWarCorps*> own = Side(true, {{kInfantry, P(0, 14)}, {kEngine, P(7, 8)}}, 0, 1);
  One(false, kInfantry, P(12, 1));
  std::vector<std::string> orders = Decide(TacticStormCastle, own[1]);
  // Read after Decide, which resets the marks and sets them anew. The test then ties the outcome
  // to the mark: marked means one command and not done, unmarked means no command and done.
  const bool marked = m_field->Gate()->HasMark(CWarFieldObject::kMarkRangedTarget);
  EXPECT_EQ(Commands(orders).size(), marked ? 1u : 0u);
  EXPECT_EQ(own[1]->IsDone(), !marked);
  // Out of reach: it only closes in.
  Castle();
  // Ten cells from the gate and without movement.
  own = Side(true, {{kInfantry, P(0, 14)}, {kEngine, P(7, 14)}}, 0, 1);
  One(false, kInfantry, P(12, 1));
  orders = Decide(TacticStormCastle, own[1]);
  EXPECT_FALSE(m_field->Gate()->HasMark(CWarFieldObject::kMarkRangedTarget));
  EXPECT_TRUE(Commands(orders).empty());
  EXPECT_TRUE(own[1]->IsDone());
  SetSiege(false);
}

TEST_F(TacticsTest, CautiousSiegeLeavesAnEqualEnemyAlone) {
  Castle();
  std::vector<CWarCorps*> own = Side(true, {{kInfantry, P(0, 14)}, {kInfantry, P(10, 10)}}, 0, 1);
  CWarCorps* e = One(false, kInfantry, P(10, 9));
  ASSERT_TRUE(EqualPower(own[1], e));
  // Only the attack on this enemy is ruled out; other orders are left open.
  EXPECT_FALSE(Has(Decide(TacticCautiousSiege, own[1]), "2:#0"));
  SlotOf(e).SoldiersField().Assign(10);
  EXPECT_TRUE(Has(Decide(TacticCautiousSiege, own[1]), "2:#0"));
  SetSiege(false);
}

TEST_F(TacticsTest, SallyOpensTheClosedGateUnlessItBurnsHoldNeverDoes) {
  struct Case {
    Tactic tactic;
    bool burning;
    bool opens;
  };
  for (const Case& c : {Case{TacticSally, false, true}, Case{TacticSally, true, false}, Case{TacticHoldCastle, false, false}}) {
    SCOPED_TRACE(std::string(c.tactic == TacticSally ? "sally" : "hold") + (c.burning ? " burning" : ""));
    Castle();
    // The second corps, the one that decides, stands on the gate itself. Command 17 with the
    // gate's cell is the order to open it.
    std::vector<CWarCorps*> own = Side(false, {{kInfantry, P(8, 2)}, {kInfantry, P(7, 4)}, {kInfantry, P(5, 2)}}, 0, 1);
    One(true, kInfantry, P(7, 12));
    if (c.burning) m_field->Gate()->SetBurning(true);
    const std::vector<std::string> orders = Decide(c.tactic, own[1]);
    EXPECT_EQ(Has(orders, "17:@7,4"), c.opens);
  }
  SetSiege(false);
}

TEST_F(TacticsTest, HoldCastleArchersShootFromCastleCellsOnly) {
  Castle();
  std::vector<CWarCorps*> own = Side(false, {{kInfantry, P(8, 2)}, {kArcher, P(7, 4)}}, 0, 1);
  CWarCorps* e = One(true, kInfantry, P(7, 6));
  std::vector<std::string> orders = Decide(TacticHoldCastle, own[1]);
  // The shot is required only when the range really marked the enemy.
  if (e->HasMark(CWarFieldObject::kMarkRangedTarget)) {
    EXPECT_EQ(Commands(orders).size(), 1u);
    EXPECT_TRUE(Has(orders, "6:#0") || Has(orders, "7:#0"));
  }
  // From outside the castle nothing is shot from the walls; it moves to the gate.
  Castle();
  // The enemy is two cells away, so the archer holds its shot because of where it stands and not
  // for want of a near target.
  own = Side(false, {{kInfantry, P(8, 2)}, {kArcher, P(7, 9)}}, 0, 1);
  One(true, kInfantry, P(7, 11));
  orders = Decide(TacticHoldCastle, own[1]);
  EXPECT_FALSE(Has(orders, "6:") || Has(orders, "7:"));
  SetSiege(false);
}

TEST_F(TacticsTest, HoldCastleCommanderStrikesOnlyAtMoreThanTenTimes) {
  Castle();
  // A stronger friend: the commander's corps does not outweigh its side.
  std::vector<CWarCorps*> side = Side(false, {{kInfantry, P(8, 3)}, {kInfantry, P(12, 1)}}, 0, 1);
  SlotOf(side[1]).SoldiersField().Assign(1000);
  CWarCorps* k = side[0];
  CWarCorps* e = One(true, kInfantry, P(9, 3));
  ASSERT_FALSE(CWarAIState::CompareSidePower(*k));
  const u16 own = k->CommandPower(kWarCommandNormalAttack);
  // Exactly a tenth is not weak enough.
  bool found = false;
  // Looks for the weakest enemy whose power times ten reaches the commander's. With a power of 500
  // the loop ends at the first enemy power of 50 or more; 500 is not greater than 10 * 50, so the
  // commander must not strike.
  for (u16 s = 1; s <= 1000 && !found; ++s) {
    SlotOf(e).SoldiersField().Assign(s);
    found = 10u * e->CommandPower(kWarCommandNormalAttack) >= own;
  }
  ASSERT_TRUE(found);
  const bool tenfold = own > 10u * e->CommandPower(kWarCommandNormalAttack);
  EXPECT_EQ(Has(Decide(TacticHoldCastle, k), "2:#0"), tenfold);
  SlotOf(e).SoldiersField().Assign(1);
  // The power of a single soldier is checked before the strike is expected, because it is not
  // known to be below a tenth.
  if (own > 10u * e->CommandPower(kWarCommandNormalAttack)) {
    EXPECT_TRUE(Has(Decide(TacticHoldCastle, k), "2:#0"));
  }
  SetSiege(false);
}

TEST_F(TacticsTest, WithdrawDefendingCommanderOnTheBorderRetreats) {
  // Withdrawal may start with a random attempt at confusion. Those seeds are skipped, and the
  // others must give exactly the retreat, command 20, and the stop.
  for (u32 seed = 1; seed < 8; ++seed) {
    Fresh();
    CWarCorps* k = One(false, kInfantry, P(0, 7), 6, 1);
    One(true, kInfantry, P(7, 7));
    SeedRandom(seed);
    const std::vector<std::string> orders = Decide(TacticWithdraw, k);
    if (Has(orders, "13:")) continue;  // the confusion came first
    EXPECT_EQ(orders, (std::vector<std::string>{"20", "0"}));
    EXPECT_TRUE(k->IsDone());
  }
  // On the border without attacks and without room it holds: no retreat that day.
  Fresh();
  // Same border cell, but no attacks and no movement. Holding comes before the retreat and leaves
  // the corps not done.
  CWarCorps* stuck = One(false, kInfantry, P(0, 7), 0, 0);
  One(true, kInfantry, P(7, 7));
  const std::vector<std::string> held = Decide(TacticWithdraw, stuck);
  EXPECT_FALSE(Has(held, "20"));
  EXPECT_TRUE(Commands(held).empty());
  EXPECT_FALSE(stuck->IsDone());
  // The attacking commander never retreats.
  Fresh();
  // On the same border cell with the sides exchanged. One setup serves all the seeds, since Decide
  // clears the queue before each run.
  CWarCorps* k = One(true, kInfantry, P(0, 7), 6, 1);
  One(false, kInfantry, P(7, 7));
  for (u32 seed = 1; seed < 8; ++seed) {
    SeedRandom(seed);
    EXPECT_FALSE(Has(Decide(TacticWithdraw, k), "20"));
  }
}

TEST_F(TacticsTest, WithdrawArchersThatShootAreDone) {
  // The archer cannot move, and the enemy two cells away is within its range.
  std::vector<CWarCorps*> own = Side(false, {{kInfantry, P(0, 0)}, {7, P(7, 9)}}, 0, 1);
  CWarCorps* e = One(true, kInfantry, P(7, 7));
  const std::vector<std::string> orders = Decide(TacticWithdraw, own[1]);
  ASSERT_TRUE(e->HasMark(CWarFieldObject::kMarkRangedTarget));
  EXPECT_EQ(Commands(orders).size(), 1u);
  EXPECT_TRUE(Has(orders, "6:#0") || Has(orders, "7:#0"));
  // Under withdrawal a shot ends the day, unlike the strikes of the attacking tactics above.
  EXPECT_TRUE(own[1]->IsDone());
}

TEST_F(TacticsTest, AStrikeAtNoTargetOrFromOffTheFieldMovesTowardTheEnemyOrHolds) {
  for (bool noTarget : {true, false})
    for (bool canMove : {true, false}) {
      SCOPED_TRACE(std::string(noTarget ? "no target" : "off the field") + (canMove ? ", can move" : ", cannot move"));
      Fresh();
      CWarCorps* k = One(true, kInfantry, P(7, 7), canMove ? 4 : 0, 1);
      CWarCorps* e = One(false, kInfantry, P(7, 1));
      // The preparation of a turn is done by hand here, because Strike is called on the context
      // and not through a tactic.
      Queue().Clear();
      m_field->ComputeMoveRange(*k);
      m_ai.AssessForces(*k, false);
      CTacticContext c(m_ai, *k);
      // One argument is spoiled at a time: a good cell with a null target, or a real target with a
      // cell off the field. Either way the strike is dropped. With movement left it becomes a move
      // and ends the day; without movement the corps holds and is not done.
      c.Strike(noTarget ? P(7, 6) : CMapPoint(-1, -1), noTarget ? nullptr : e, kOrderNormalAttack);
      const std::vector<std::string> orders = Orders();
      EXPECT_TRUE(Commands(orders).empty());
      EXPECT_EQ(Has(orders, "1:"), canMove);
      EXPECT_EQ(k->IsDone(), canMove);
    }
}

TEST_F(TacticsTest, AMeleeTargetWithoutRoomBesideItIsNeverStruck) {
  // The enemy shut in by trees: no cell beside it to strike from.
  const Tactic tactics[] = {TacticAllOutAttack, TacticEngage, TacticSkirmish};
  for (Tactic tactic : tactics)
    for (bool shut : {false, true}) {
      SCOPED_TRACE(shut ? "shut in" : "open");
      if (shut)
        Fresh({"......TTT......", "......T.T......", "......TTT......"});
      else
        Fresh();
      // Movement 10 is enough to reach the enemy in the open, so distance is not what prevents the
      // strike.
      std::vector<CWarCorps*> own = Side(true, {{kInfantry, P(2, 12)}, {kInfantry, P(7, 5)}}, 10, 1);
      CWarCorps* e = One(false, kInfantry, P(7, 1));
      // Weak enough for all three tactics to attack, the skirmish included, which leaves an equal
      // enemy alone.
      SlotOf(e).SoldiersField().Assign(20);
      const std::vector<std::string> orders = Decide(tactic, own[1]);
      // In the open the weak enemy is struck.
      EXPECT_EQ(Commands(orders).empty(), shut);
      // Shut in, no cell toward it is nearer than its own: a Move that stays, done.
      if (shut) {
        EXPECT_EQ(orders, std::vector<std::string>{"0"});
        EXPECT_TRUE(own[1]->IsDone());
      }
    }
}
