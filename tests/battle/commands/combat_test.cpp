// Close combat: the exchange of the three commands, the all-out attack's shares, the charge that
// fails into a normal attack, and the fall of the gate and the palace.
#include "battle/commands/commands_fixture.h"

namespace {

// Checks close combat both as bare arithmetic and as orders run through the queue. The table calls
// CombatExchange directly. The queue tests take CommandPower of both sides, pass it to
// CombatExchange and expect the soldiers to fall by exactly those losses. They place the corps,
// enqueue an order whose argument is the target, and call Step pass by pass, changing marks or
// flags between passes. The all-out tests also depend on the battle's current corps, which is
// global state.
class CloseCombatTest : public CommandsTest {
 protected:
  // The attacker A0 on (6, 7) facing north at the target on (6, 6).
  void Face(CWarCorps* target) {
    // y falls towards the north, so the two stand on adjacent cells looking at each other. MoveTo
    // frees the cell a corps leaves before placing it.
    MoveTo(A(0), CMapPoint(6, 7));
    A(0)->SetFacing(kWarNorth);
    MoveTo(target, CMapPoint(6, 6));
    target->SetFacing(kWarSouth);
  }
  // Hands the new object to the field's list and returns the pointer from AddTail. Callers pass a
  // defence of 1, so one normal attack brings it to 0.
  CWarInstallation* Installation(u32 code, u32 defence, const CMapPoint& at) {
    CWarInstallation* i = m_field->Installations().AddTail(new CWarInstallation(*m_field));
    i->SetVariant(code);
    i->PlaceAt(at);
    i->SetDefence(defence);
    return i;
  }
  static WarOrderArg Arg(const void* p) { return reinterpret_cast<WarOrderArg>(p); }
};

}  // namespace

TEST_F(CloseCombatTest, TheExchangeOfTheThreeCommands) {
  struct Case {
    const char* what;
    u32 command;
    u32 p;
    u32 q;
    u32 n;
    u16 first;
    u16 second;
  };
  // p is the target's strength and q the attacker's; first is the target's loss and second the
  // attacker's. So 120 against 10 costs the attacker 331, and raising p to 1000 lifts that only to
  // 340.
  const Case cases[] = {
      {"equal strengths: the target is the weaker", kOrderNormalAttack, 40, 40, 1, 145, 150},
      {"the charge on equal strengths", kOrderCharge, 40, 40, 1, 194, 205},
      {"a base of 120 is 62, the loss capped", kOrderNormalAttack, 120, 10, 1, 20, 331},
      {"q at its cap", kOrderNormalAttack, 1000, 10, 1, 20, 340},
      {"q at its cap, the weaker first", kOrderNormalAttack, 10, 1000, 1, 340, 20},
      {"the charge's cap of 400", kOrderCharge, 10, 2000, 1, 462, 25},
      {"the tripled strength", kOrderNormalAttack, 60, 3 * 40, 1, 182, 156},
      {"all out, the target the weaker", kOrderAllOutAttack, 100, 300, 3, 195, 123},
      {"all out, the attackers the weaker", kOrderAllOutAttack, 400, 90, 3, 100, 228},
      {"all out, the attackers' total not capped", kOrderAllOutAttack, 5000, 3, 1, 13, 805},
  };
  for (const Case& c : cases) {
    const CWarOrderQueue::CExchange e = CWarOrderQueue::CombatExchange(c.p, c.q, c.command, c.n);
    EXPECT_EQ(e.first, c.first) << c.what;
    EXPECT_EQ(e.second, c.second) << c.what;
  }
}

// The phase reads 1, 2, 3 and, once the order has ended, 0 again. The generator moves in the
// second pass alone, by two draws; a draw added to another pass breaks the list.
TEST_F(CloseCombatTest, ANormalAttackTakesOnePhaseAPassAndItsDraws) {
  CWarCorps* t = D(0);
  Face(t);
  // Both burning: no shock is rolled.
  t->SetMark(CWarFieldObject::kMarkBurning, true);
  A(0)->SetMark(CWarFieldObject::kMarkBurning, true);
  // Both strengths are taken before the first pass, while each side still has its 500 soldiers.
  const u32 p = t->CommandPower(kWarCommandNormalAttack, A(0));
  const u32 q = A(0)->CommandPower(kWarCommandNormalAttack);
  const CWarOrderQueue::CExchange e = CWarOrderQueue::CombatExchange(p, q, kOrderNormalAttack);
  Queue().Enqueue(kOrderNormalAttack, Arg(t), A(0));
  Queue().EnqueueStop();
  std::vector<int> draws;
  std::vector<int> phases;
  for (int i = 0; i < 4; ++i) {
    const u32 before = RandomState();
    EXPECT_TRUE(Queue().Step());
    // DrawsBetween replays the generator from the earlier state to the later one and then restores
    // it, so counting does not disturb the next pass.
    draws.push_back(DrawsBetween(before, RandomState()));
    phases.push_back(Queue().Phase());
  }
  EXPECT_EQ(draws, (std::vector<int>{0, 2, 0, 0}));
  EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(t->Soldiers(), 500 - e.first);
  EXPECT_EQ(A(0)->Soldiers(), 500 - e.second);
  EXPECT_EQ(A(0)->AttacksLeft(), 1);
  EXPECT_FALSE(Queue().Step());
}

TEST_F(CloseCombatTest, TheQueueWaitsOutTheAnimatorsFrames) {
  CWarCorps* t = D(0);
  Face(t);
  SetShown(true);
  static int s_frames;
  s_frames = 0;
  CScriptedAnimator::s_build = [](const CWarOrder&) {
    s_frames = 3;
    return TRUE;
  };
  // With 3 frames the answers are TRUE, TRUE, FALSE. The pass that gets FALSE still reports the
  // old phase and the one after it moves on, which makes three waiting passes per animation.
  CScriptedAnimator::s_step = [] { return --s_frames > 0 ? TRUE : FALSE; };
  Queue().Enqueue(kOrderNormalAttack, Arg(t), A(0));
  Queue().EnqueueStop();
  std::vector<int> phases;
  std::string shown = Portraits([&] {
    while (Queue().Step()) phases.push_back(Queue().Phase());
  });
  // Phase 0 shows its event; three frames; phase 1 and its hit; three frames; the remove and end steps.
  EXPECT_EQ(phases, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3, 0}));
  EXPECT_EQ(Count(shown, "M3101"), 1);
}

// The flag is set after the first pass because the second one strikes. CommandPower does not
// contain the tripling, so the test multiplies q itself; the strike must also use up the flag.
TEST_F(CloseCombatTest, ThePendingStrikeTriplesTheNormalAttack) {
  CWarCorps* t = D(0);
  Face(t);
  t->SetMark(CWarFieldObject::kMarkBurning, true);
  A(0)->SetMark(CWarFieldObject::kMarkBurning, true);
  Queue().Enqueue(kOrderNormalAttack, Arg(t), A(0));
  Queue().Step();
  A(0)->SetFlag(CWarCorps::kPendingMask, 1);
  const u32 p = t->CommandPower(kWarCommandNormalAttack, A(0));
  const u32 q = A(0)->CommandPower(kWarCommandNormalAttack);
  const CWarOrderQueue::CExchange e = CWarOrderQueue::CombatExchange(p, 3 * q, kOrderNormalAttack);
  Queue().Step();
  EXPECT_EQ(t->Soldiers(), 500 - e.first);
  EXPECT_EQ(A(0)->Soldiers(), 500 - e.second);
  EXPECT_FALSE(A(0)->Has(CWarCorps::kPendingMask));
}

// The failed charge becomes a normal attack within the same order: one pass later the queue stands
// at phase 1 with the attack paid and morale lowered. A pending flag set after that must leave the
// strike at q, not 3 * q.
TEST_F(CloseCombatTest, AFailedChargeGoesOnAsANormalAttackWithoutTripling) {
  CWarCorps* t = D(0);
  Face(t);
  SetShown(true);
  m_leader->BattleField() = 0;
  t->SetMark(CWarFieldObject::kMarkBurning, false);
  // The breakthrough's draw comes out at 99: it fails.
  for (u32 seed = 1;; ++seed) {
    SeedRandom(seed);
    // Ahead previews the coming draw without using it up, so the order itself then rolls this 99.
    if (Ahead({100})[0] == 99) break;
  }
  Queue().Enqueue(kOrderCharge, Arg(t), A(0));
  Queue().EnqueueStop();
  std::string shown = Portraits([&] { Queue().Step(); });
  EXPECT_EQ(Count(shown, "M3105"), 1);
  EXPECT_EQ(Count(shown, "M3104"), 1);
  EXPECT_EQ(Queue().CurrentType(), kOrderNormalAttack);
  EXPECT_EQ(Queue().Phase(), 1);
  EXPECT_EQ(A(0)->AttacksLeft(), 1);
  EXPECT_LT(A(0)->Morale(), 80);
  A(0)->SetFlag(CWarCorps::kPendingMask, 1);
  t->SetMark(CWarFieldObject::kMarkBurning, true);
  A(0)->SetMark(CWarFieldObject::kMarkBurning, true);
  // Taken only now, because the failed charge has already lowered A(0)'s morale and the strike
  // works with the corps as it stands.
  const u32 p = t->CommandPower(kWarCommandNormalAttack, A(0));
  const u32 q = A(0)->CommandPower(kWarCommandNormalAttack);
  const CWarOrderQueue::CExchange e = CWarOrderQueue::CombatExchange(p, q, kOrderNormalAttack);
  Portraits([&] { Queue().Step(); });
  EXPECT_EQ(t->Soldiers(), 500 - e.first);
  EXPECT_EQ(A(0)->Soldiers(), 500 - e.second);
  Portraits([&] {
    while (Queue().Step()) {
    }
  });
  EXPECT_EQ(A(0)->AttacksLeft(), 1) << "no second attack";
}

// Messages are switched on, so their absence comes from the rampaging state. The test takes a
// single pass and therefore needs no stop order.
TEST_F(CloseCombatTest, ARampagingChargeShowsNoMessageAndRevealsAHiddenTarget) {
  CWarCorps* t = D(0);
  Face(t);
  Hide(t);
  SetShown(true);
  A(0)->SetState(CWarCorps::kRampaging);
  Queue().Enqueue(kOrderCharge, Arg(t), A(0));
  std::string shown = Portraits([&] { Queue().Step(); });
  EXPECT_EQ(Count(shown, "M3105"), 0);
  EXPECT_EQ(Count(shown, "M3104"), 0);
  EXPECT_FALSE(t->IsHidden());
}

// Calls DistributeLosses without an order. A loss of 200 falls as 100 on the current corps A(0)
// and 50 on each of the other two, so the current corps must be set first. Morale moves by random
// amounts and is checked by range.
TEST_F(CloseCombatTest, AllOutSharesAndTheirMorale) {
  CWarCorps* t = D(0);
  for (u32 i = 0; i < 3; ++i) SlotOf(A(i)).MoraleField().Assign(50);
  SlotOf(t).MoraleField().Assign(50);
  g_World.Battle().CurrentCorpsField() = A(0);
  CWarCorpsList list;
  for (u32 i = 0; i < 3; ++i) list.AddTail(A(i));
  // The target loses more: the attackers gain 0..5, the target loses 5..10.
  Queue().DistributeLosses(list, 200, t, 300);
  EXPECT_EQ(A(0)->Soldiers(), 400);
  EXPECT_EQ(A(1)->Soldiers(), 450);
  EXPECT_EQ(A(2)->Soldiers(), 450);
  EXPECT_EQ(t->Soldiers(), 200);
  for (u32 i = 0; i < 3; ++i) {
    EXPECT_GE(A(i)->Morale(), 50);
    EXPECT_LE(A(i)->Morale(), 55);
  }
  EXPECT_GE(t->Morale(), 40);
  EXPECT_LE(t->Morale(), 45);
  // The attackers lose more: the target -5..+3, the attackers 5..10.
  std::vector<int> before;
  // The first call left random values, so the second is measured against what each corps has now.
  for (u32 i = 0; i < 3; ++i) before.push_back(A(i)->Morale());
  const int targetBefore = t->Morale();
  Queue().DistributeLosses(list, 200, t, 100);
  EXPECT_EQ(A(0)->Soldiers(), 300);
  EXPECT_EQ(t->Soldiers(), 100);
  for (u32 i = 0; i < 3; ++i) {
    EXPECT_LE(A(i)->Morale(), before[i] - 5);
    EXPECT_GE(A(i)->Morale(), before[i] - 10);
  }
  // With the smaller loss, the target may end from 3 below to 5 above its earlier morale.
  EXPECT_GE(t->Morale(), targetBefore - 3);
  EXPECT_LE(t->Morale(), targetBefore + 5);
  // g_World outlives the test, so the pointer to this test's corps is taken out again.
  g_World.Battle().CurrentCorpsField() = nullptr;
}

// The first pass gathers the corps beside the target and turns them towards it: A(1), on its west
// side, to the east and A(2), on its east side, to the west.
TEST_F(CloseCombatTest, AnAllOutAttackOfTheCorpsAround) {
  CWarCorps* t = D(0);
  Face(t);
  MoveTo(A(1), CMapPoint(5, 6));
  MoveTo(A(2), CMapPoint(7, 6));
  g_World.Battle().CurrentCorpsField() = A(0);
  Queue().Enqueue(kOrderAllOutAttack, Arg(t), A(0));
  Queue().EnqueueStop();
  Queue().Step();
  ASSERT_EQ(Queue().CorpsList().GetCount(), 3);
  EXPECT_EQ(A(1)->Facing(), kWarEast);
  EXPECT_EQ(A(2)->Facing(), kWarWest);
  Run();
  EXPECT_LT(t->Soldiers(), 500);
  EXPECT_LT(A(0)->Soldiers(), 500);
  EXPECT_EQ(A(0)->AttacksLeft(), 1);
  g_World.Battle().CurrentCorpsField() = nullptr;
}

// The confused A(0) is left out of the gathering and the other two stand far off, so the list is
// empty. A(0) still strikes, and pays one attack.
TEST_F(CloseCombatTest, AnAllOutAttackWithNoOneToJoinIsANormalAttack) {
  CWarCorps* t = D(0);
  Face(t);
  // The only corps beside the target cannot attack all out.
  A(0)->SetState(CWarCorps::kConfused);
  A(0)->SetFlag(CWarCorps::kAttacksLeftMask, 2);
  Queue().Enqueue(kOrderAllOutAttack, Arg(t), A(0));
  Queue().EnqueueStop();
  Queue().Step();
  EXPECT_TRUE(Queue().CorpsList().IsEmpty());
  EXPECT_EQ(Queue().CurrentType(), kOrderNormalAttack);
  Run();
  EXPECT_LT(t->Soldiers(), 500);
  EXPECT_EQ(A(0)->AttacksLeft(), 1);
}

// The gate comes first: the fall of the palace takes the defenders off the field, after which D(0)
// could not show that a fallen gate leaves them there.
TEST_F(CloseCombatTest, ThePalaceFallsAndTheDefendersWithdrawTheGateOnlyEnds) {
  MoveTo(A(0), CMapPoint(6, 7));
  CWarInstallation* gate = Installation(15, 1, CMapPoint(6, 6));
  Queue().Enqueue(kOrderNormalAttack, Arg(gate), A(0));
  Queue().EnqueueStop();
  Run();
  EXPECT_EQ(gate->Defence(), 0);
  EXPECT_TRUE(D(0)->IsOnField());
  CWarInstallation* palace = Installation(1, 1, CMapPoint(5, 7));
  ASSERT_TRUE(palace->IsPalace());
  // The gate has cost one attack, so the count is set back to 2 for the palace on A(0)'s west
  // side.
  A(0)->SetFlag(CWarCorps::kAttacksLeftMask, 2);
  Queue().Enqueue(kOrderNormalAttack, Arg(palace), A(0));
  Queue().EnqueueStop();
  Run();
  EXPECT_EQ(palace->Defence(), 0);
  for (u32 i = 0; i < 3; ++i) EXPECT_FALSE(D(i)->IsOnField());
  EXPECT_TRUE(A(0)->IsOnField());
}

// For each type, three orders with one defect apiece: a target off the field, no target, no corps.
// Each is used up in one pass at phase 0, without a draw, a loss or a spent attack.
TEST_F(CloseCombatTest, AnOrderWithoutItsTargetOrCorpsChangesNothing) {
  CWarCorps* t = D(0);
  Face(t);
  t->SetFlag(CWarCorps::kOnFieldMask, 0);
  const u32 state = RandomState();
  for (u32 type : {kOrderNormalAttack, kOrderAllOutAttack, kOrderCharge, kOrderArchery, kOrderFireArrows,
                   kOrderStones, kOrderCannon}) {
    SCOPED_TRACE(type);
    Queue().Enqueue(type, Arg(t), A(0));
    Queue().Enqueue(type, 0, A(0));
    Queue().Enqueue(type, Arg(D(1)), nullptr);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(Queue().Step());
      EXPECT_EQ(Queue().Phase(), 0);
    }
  }
  EXPECT_EQ(RandomState(), state);
  EXPECT_EQ(A(0)->AttacksLeft(), 2);
  EXPECT_EQ(t->Soldiers(), 500);
}
