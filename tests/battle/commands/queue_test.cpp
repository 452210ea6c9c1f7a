/*
 * Runs the order queue inside a started battle, where each call of Step is one pass and its result
 * says whether to go on. The phase and the pending animation are the state carried from pass to
 * pass. Combat rules that need no queue, the soft cap, the morale exchange and the chance of fire,
 * are checked as tables. ReadyField has to come before a test touches the queue or a corps. Random
 * results are pinned by reading the coming draws or seeding for a wanted one, so a change in the
 * order of draws breaks these tests.
 */
#include "battle/flow/flow_fixture.h"

namespace {

class OrderQueueTest : public FlowTest {
 protected:
  // Ticks the battle to the start of a day and then drops whatever was queued on the way. A failed
  // ASSERT leaves this helper only, and the calling test still goes on.
  void ReadyField() {
    ASSERT_TRUE(BeginField({{0, 500}}, {{0, 500}}));
    ASSERT_TRUE(TickUntil(kBattleDayStart));
    Queue().Clear();
  }
  // Reads the arguments front to back without removing an order. They are cut to 32 bits, which is
  // enough for directions and small numbers but not for pointers.
  static std::vector<u32> Arguments(const CWarOrderQueue& q) {
    std::vector<u32> v;
    for (int i = 0; i < q.GetCount(); ++i) v.push_back(static_cast<u32>(q.GetAt(i)->m_argument));
    return v;
  }
};

TEST_F(OrderQueueTest, AStopOrderDiscardsEveryOrderBehindIt) {
  ReadyField();
  CWarOrderQueue& q = Queue();
  CWarCorps* corps = Main(kSideAttackers)->Corps(0);
  q.Enqueue(kOrderWait, 0, corps);
  q.EnqueueStop();
  q.Enqueue(kOrderTurn, 2, corps);
  q.Enqueue(kOrderWait, 0, corps);
  EXPECT_TRUE(q.Step());
  EXPECT_EQ(q.ActingCorps(), corps);
  // The second pass meets the stop order: it returns false and empties the queue, so the turn and
  // the wait behind it never run.
  EXPECT_FALSE(q.Step());
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_FALSE(q.Step());
}

TEST_F(OrderQueueTest, EdgeCasesOfTheList) {
  ReadyField();
  CWarOrderQueue& q = Queue();
  EXPECT_FALSE(q.Step()) << "an empty queue is dry";
  EXPECT_EQ(q.PopFront(), nullptr);
  q.Enqueue(kOrderWait, 1, nullptr);
  q.PushFront(kOrderWait, 2, nullptr);
  EXPECT_EQ(Arguments(q), (std::vector<u32>{2, 1}));
  CWarOrder* head = q.PopFront();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->m_argument, 2u);
  // A popped order belongs to the caller, who has to delete it.
  delete head;
  // An order type without a handler ends the step.
  q.Clear();
  q.Enqueue(40, 0, nullptr);
  EXPECT_FALSE(q.Step());
  // Clearing keeps a pending animation.
  q.SetAnimationPending(300);
  // Both values stop at their maximum instead of wrapping: 300 becomes 255, and a phase of 20
  // becomes 15, where NextPhase leaves it.
  EXPECT_EQ(q.AnimationPending(), 255);
  q.SetPhase(20);
  EXPECT_EQ(q.Phase(), 15);
  q.NextPhase();
  EXPECT_EQ(q.Phase(), 15);
  q.Clear();
  EXPECT_EQ(q.Phase(), 0);
  EXPECT_EQ(q.AnimationPending(), 255);
  q.SetAnimationPending(0);
}

TEST_F(OrderQueueTest, WaitAndReinforcementTakeOnePassAndChangeNothing) {
  ReadyField();
  CWarOrderQueue& q = Queue();
  CWarCorps* corps = Main(kSideAttackers)->Corps(0);
  const u32 flags = corps->Flags();
  const u32 state = RandomState();
  for (u32 type : {kOrderWait, kOrderReinforcement}) {
    q.Enqueue(type, 0, corps);
    EXPECT_TRUE(q.Step());
    EXPECT_EQ(q.Phase(), 0);
    EXPECT_FALSE(q.Step());
  }
  EXPECT_EQ(corps->Flags(), flags);
  EXPECT_EQ(RandomState(), state);
}

TEST_F(OrderQueueTest, QueueTurnAsTables) {
  struct Case {
    u32 from;
    u32 to;
    std::vector<u32> turns;
  };
  // A half turn goes through a quarter, 0 to 2 by way of 3. The value 4 lies between 0 and 1: a
  // corps facing either of them does not turn, one facing 2 turns to 1 and one facing 3 turns to
  // 0. The value 8 queues nothing.
  const std::vector<Case> cases = {
      {0, 2, {3, 2}}, {3, 0, {0}}, {0, 1, {1}}, {1, 0, {0}}, {2, 2, {}}, {1, 3, {0, 3}},
      {0, 4, {}},     {2, 4, {1}}, {3, 4, {0}}, {1, 4, {}},  {0, 7, {}}, {1, 7, {0}}, {2, 5, {}}, {0, 8, {}},
  };
  ReadyField();
  CWarOrderQueue& q = Queue();
  for (const Case& c : cases) {
    q.Clear();
    q.QueueTurn(c.from, c.to, nullptr);
    EXPECT_EQ(Arguments(q), c.turns) << c.from << " to " << c.to;
    for (int i = 0; i < q.GetCount(); ++i) EXPECT_EQ(q.GetAt(i)->m_type, kOrderTurn);
  }
}

TEST_F(OrderQueueTest, ATurnTurnsAStandingCorps) {
  ReadyField();
  CWarOrderQueue& q = Queue();
  CWarCorps* corps = Main(kSideAttackers)->Corps(0);
  q.Enqueue(kOrderTurn, 2, corps);
  q.Step();
  EXPECT_EQ(corps->Facing(), 2);
  // With morale at 0 the order is still taken from the queue, but the corps keeps facing 2.
  SlotOf(corps).MoraleField().Assign(0);
  q.Enqueue(kOrderTurn, 1, corps);
  q.Step();
  EXPECT_EQ(corps->Facing(), 2) << "a corps without morale stays as it is";
}

TEST_F(OrderQueueTest, EventsAnimateOnlyWhenShown) {
  // The hooks build an animation for any event but type 18 and end it on its third frame.
  CScriptedAnimator::s_build = [](const CWarOrder& order) -> BOOL { return order.m_type != 18; };
  CScriptedAnimator::s_step = []() -> BOOL { return ++s_frames < 3; };
  ReadyField();
  CWarOrderQueue& q = Queue();
  CWarCorps* corps = Main(kSideAttackers)->Corps(0);
  EXPECT_FALSE(q.PlayEvent(kEventHit, 0, corps));
  EXPECT_EQ(q.AnimationPending(), 0);

  SetShown(true);
  g_World.Battle().AnimatorField() = new CScriptedAnimator;
  EXPECT_TRUE(q.PlayEvent(kEventTurn, 0, corps));
  EXPECT_EQ(q.AnimationPending(), 0) << "an event without an animation leaves nothing pending";
  EXPECT_TRUE(q.PlayEvent(kEventHit, 0, corps));
  EXPECT_EQ(q.AnimationPending(), 1);
  // Every pass plays one frame before the next order runs.
  q.Enqueue(kOrderWait, 0, corps);
  // The first two passes each play a frame and leave the wait in the queue. The third plays the
  // last frame and clears the pending count, and only the fourth runs the wait.
  EXPECT_TRUE(q.Step());
  EXPECT_TRUE(q.Step());
  EXPECT_EQ(q.GetCount(), 1);
  EXPECT_TRUE(q.Step());
  EXPECT_EQ(s_frames, 3);
  EXPECT_EQ(q.AnimationPending(), 0);
  EXPECT_TRUE(q.Step());
  EXPECT_TRUE(q.IsEmpty());
  SetShown(false);
}

TEST(SoftCapTest, AboveTheLimitATenthCounts) {
  struct Case {
    u32 v, limit, capped;
  };
  // Above the limit a tenth of the whole value is added, not of the excess: 51 gives 50 + 5 = 55
  // and 1000 gives 300 + 100 = 400. The result therefore jumps from 50 to 55 just past the limit.
  for (const Case& c : std::vector<Case>{{0, 50, 0}, {50, 50, 50}, {51, 50, 55}, {59, 50, 55}, {60, 50, 56},
                                         {300, 300, 300}, {1000, 300, 400}, {5000, 400, 900}})
    EXPECT_EQ(SoftCap(c.v, c.limit), c.capped) << c.v << " " << c.limit;
}

TEST_F(OrderQueueTest, MoraleExchangeAsSeededTable) {
  struct Case {
    u16 xLost, yLost;
    std::vector<u16> ranges;
    s32 xBase, yBase;
  };
  // Equal losses count against x, as if it had lost more. In the first row x ends between 52 and
  // 54 and y between 46 and 48, from draws of 0 to 2.
  const std::vector<Case> cases = {
      {10, 20, {3, 3}, -4, 2},  // the other lost more: x gains, y loses
      {20, 10, {3, 5}, 3, -2},
      {10, 10, {3, 5}, 3, -2},
  };
  ReadyField();
  CWarCorps* x = Main(kSideAttackers)->Corps(0);
  CWarCorps* y = Main(kSideDefenders)->Corps(0);
  for (const Case& c : cases) {
    SlotOf(x).MoraleField().Assign(50);
    SlotOf(y).MoraleField().Assign(50);
    SlotOf(x).SoldiersField().Assign(500);
    SlotOf(y).SoldiersField().Assign(500);
    // The draws are read ahead before the exchange uses them; x takes the first and y the second.
    const std::vector<u16> draws = Ahead({c.ranges[0], c.ranges[1]});
    CWarOrderQueue::MoraleExchange(x, c.xLost, y, c.yLost);
    EXPECT_EQ(SlotOf(x).Morale(), 50 - (c.xBase + draws[0]));
    EXPECT_EQ(SlotOf(y).Morale(), 50 - (c.yBase + draws[1]));
    EXPECT_EQ(SlotOf(x).Soldiers(), 500 - c.xLost);
    EXPECT_EQ(SlotOf(y).Soldiers(), 500 - c.yLost);
  }
}

TEST_F(OrderQueueTest, IgniteChanceAsSeededTable) {
  struct Case {
    const char* name;
    u16 soldiers;
    u8 wc, wt;
    u32 command;
    bool confused;
    bool standing;
    u16 v;  // (s + 10) / b + wC - wT
    u16 a;  // 0: never
  };
  // p = v × (k + t) / a, t the fire class of the target's cell, k 1 for a corps out of order.
  const std::vector<Case> cases = {
      {"fire attack", 90, 50, 40, 5, false, true, 10 + 10, 4},
      {"cannon on a confused corps", 90, 50, 40, 9, true, true, 10 + 10, 4},
      {"fire arrows", 290, 50, 20, 7, false, true, 30 + 30, 6},
      {"flame", 90, 50, 40, 10, false, true, 20 + 10, 4},
      {"wits below the target's", 90, 10, 90, 5, false, true, 0, 0},
      {"a target without morale", 90, 50, 40, 5, false, false, 0, 0},
  };
  ReadyField();
  CWarCorps* c = Main(kSideAttackers)->Corps(0);
  CWarCorps* t = Main(kSideDefenders)->Corps(0);
  // The class is read from the target's real cell, so the expected chance follows the terrain.
  const u8 fireClass = t->Cell().EffectClass(5);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SlotOf(c).SoldiersField().Assign(k.soldiers);
    m_leader->WitsField() = k.wc;
    m_enemyLeader->WitsField() = k.wt;
    t->SetFlag(CWarCorps::kRampageMask, 0);
    SlotOf(t).FlagRef().Set(k.confused ? 1 : 0);
    SlotOf(t).MoraleField().Assign(k.standing ? 80 : 0);
    // For the fire attack v is (90 + 10) / 10 + 50 - 40 = 20; on a cell of class 2 that would give
    // 20 × 2 / 4 = 10, and 15 for a confused corps.
    const u16 p = static_cast<u16>(k.a ? k.v * ((k.confused ? 1 : 0) + fireClass) / k.a : 0);
    // A chance of 0 is handled apart, because p - 1 would wrap to 65535 and could not be seeded. A
    // target without morale is turned down before any draw is made.
    if (p == 0) {
      const u32 state = RandomState();
      EXPECT_FALSE(CWarOrderQueue::IgniteChance(c, t, k.command));
      if (!k.standing) {
        EXPECT_EQ(RandomState(), state);
      }
      continue;
    }
    // Tests both sides of the limit: of 100, a draw of p - 1 sets the fire and a draw of p does
    // not.
    SeedForDraw(100, static_cast<u16>(p - 1));
    EXPECT_TRUE(CWarOrderQueue::IgniteChance(c, t, k.command));
    SeedForDraw(100, p);
    EXPECT_FALSE(CWarOrderQueue::IgniteChance(c, t, k.command));
  }
}

}  // namespace
