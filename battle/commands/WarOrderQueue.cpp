/*
 * Runs the battle's orders one at a time from a list that owns them. Step first plays out a
 * pending animation; at phase 0 it then takes the head order and calls the handler that a constant
 * table holds for its type. A handler that needs more passes raises the phase, and Step calls it
 * again with the same stored order until the phase is back at 0. The removal steps at the end are
 * closing phases shared by the war commands, which hand on the leaving corps in the queue's corps
 * list.
 */
#include "battle/commands/WarOrderQueue.h"

#include "battle/Battle.h"
#include "battle/field/WarCell.h"
#include "battle/forces/WarCorps.h"
#include "battle/screen/WarScreens.h"
#include "world/World.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

constexpr u8 kFlameCultureItem = 86;

// The orders that the battle itself carries out.
class CDailyOrders {
 public:
  // The argument is a list pointer held as an integer, and the cast checks nothing: a corps list
  // here and in DayStatus, an army list in Food. The queue does not own these lists, so they must
  // outlive the order.
  static void DayStart(CWarOrderQueue&, WarOrderArg list, CWarCorps*) {
    g_World.Battle().StartBattleDay(reinterpret_cast<CWarCorpsList*>(list));
  }
  static void DayStatus(CWarOrderQueue&, WarOrderArg list, CWarCorps*) {
    g_World.Battle().DailyCorpsStatus(reinterpret_cast<CWarCorpsList*>(list));
  }
  static void Food(CWarOrderQueue&, WarOrderArg list, CWarCorps*) {
    g_World.Battle().ConsumeFood(reinterpret_cast<CWarArmyList*>(list));
  }
  static void Reveal(CWarOrderQueue&, WarOrderArg, CWarCorps* corps) { g_World.Battle().RevealAmbushers(corps); }
  static void Wait(CWarOrderQueue&, WarOrderArg, CWarCorps*) {}
  static void Sound(CWarOrderQueue& q, WarOrderArg sound, CWarCorps*) { q.PlayEvent(q.CurrentType(), sound, nullptr); }
  static void SoundStop(CWarOrderQueue& q, WarOrderArg, CWarCorps*) { q.PlayEvent(kOrderSoundStop, 0, nullptr); }
};

using Handler = void (*)(CWarOrderQueue&, WarOrderArg, CWarCorps*);

using WarOrderHandler = void (CWarOrderQueue::*)(WarOrderArg, CWarCorps*);

template <WarOrderHandler H>
void Member(CWarOrderQueue& q, WarOrderArg argument, CWarCorps* corps) {
  (q.*H)(argument, corps);
}

// The order table: the handler of each type; null where a type has none.
struct COrderTable {
  Handler handlers[kOrderTypeCount] = {};
  constexpr COrderTable() {
    handlers[kOrderMove] = Member<&CWarOrderQueue::DoMove>;
    handlers[kOrderNormalAttack] = Member<&CWarOrderQueue::DoAttack>;
    handlers[kOrderAllOutAttack] = Member<&CWarOrderQueue::DoAllOutAttack>;
    handlers[kOrderCharge] = Member<&CWarOrderQueue::DoCharge>;
    handlers[kOrderFireAttack] = Member<&CWarOrderQueue::DoFireAttack>;
    handlers[kOrderArchery] = Member<&CWarOrderQueue::DoArchery>;
    handlers[kOrderFireArrows] = Member<&CWarOrderQueue::DoFireArrows>;
    handlers[kOrderStones] = Member<&CWarOrderQueue::DoStones>;
    handlers[kOrderCannon] = Member<&CWarOrderQueue::DoCannon>;
    handlers[kOrderFlame] = Member<&CWarOrderQueue::DoFlame>;
    handlers[kOrderAssassination] = Member<&CWarOrderQueue::DoAssassination>;
    handlers[kOrderConfusion] = Member<&CWarOrderQueue::DoConfusion>;
    handlers[kOrderAmbush] = Member<&CWarOrderQueue::DoAmbush>;
    handlers[kOrderBetrayal] = Member<&CWarOrderQueue::DoBetrayal>;
    handlers[kOrderEncouragement] = Member<&CWarOrderQueue::DoEncouragement>;
    handlers[kOrderGate] = Member<&CWarOrderQueue::DoGate>;
    handlers[kOrderTurn] = Member<&CWarOrderQueue::DoTurn>;
    handlers[kOrderWait] = CDailyOrders::Wait;
    handlers[kOrderRetreat] = Member<&CWarOrderQueue::DoRetreat>;
    handlers[kOrderReinforcement] = CDailyOrders::Wait;  // completed when it is issued
    handlers[kOrderEngagement] = Member<&CWarOrderQueue::DoEngagement>;
    handlers[kOrderDayStart] = CDailyOrders::DayStart;
    handlers[kOrderDayStatus] = CDailyOrders::DayStatus;
    handlers[kOrderFood] = CDailyOrders::Food;
    handlers[kOrderRevealAmbushers] = CDailyOrders::Reveal;
    handlers[kOrderSound] = CDailyOrders::Sound;
    handlers[kOrderSoundLoop] = CDailyOrders::Sound;
    handlers[kOrderSoundStop] = CDailyOrders::SoundStop;
  }
};
constexpr COrderTable kOrderTable;

Handler HandlerOf(u32 type) { return type < kOrderTypeCount ? kOrderTable.handlers[type] : nullptr; }

// The counter-clockwise and the clockwise neighbour of a direction.
u32 CounterClockwise(u32 f) { return f == 0 ? 3 : f - 1; }
u32 Clockwise(u32 f) { return (f + 1) & 3u; }

}  // namespace

CWarOrderQueue::~CWarOrderQueue() { Clear(); }

// ---- the list ----

void CWarOrderQueue::Enqueue(u32 type, WarOrderArg argument, CWarCorps* corps) {
  m_orders.AddTail(new CWarOrder(type, argument, corps));
}

void CWarOrderQueue::PushFront(u32 type, WarOrderArg argument, CWarCorps* corps) {
  m_orders.InsertAt(0, new CWarOrder(type, argument, corps));
}

CWarOrder* CWarOrderQueue::PopFront() {
  if (m_orders.IsEmpty()) return nullptr;
  CWarOrder* order = m_orders.GetAt(0);
  m_orders.Items().erase(m_orders.Items().begin());
  return order;
}

void CWarOrderQueue::EnqueueStop() { Enqueue(kOrderStop, 0, nullptr); }

void CWarOrderQueue::Clear() {
  for (CWarOrder* order : m_orders) delete order;
  m_orders.RemoveAll();
  m_corpsList.RemoveAll();
  m_objectList.RemoveAll();
  SetPhase(0);
}

// ---- the executor ----

bool CWarOrderQueue::Step() {
  if (AnimationPending() != 0) {
    CWarAnimator* animator = g_World.Battle().AnimatorField();
    SetAnimationPending(animator && animator->PlayAnimationStep() ? 1u : 0u);
    return true;
  }
  // Phase 0 means that no order is under way. In a later phase the stored order goes on, so its
  // handler must end by setting the phase to 0.
  if (Phase() == 0) {
    if (m_orders.IsEmpty()) return false;
    CWarOrder* order = PopFront();
    if (order == nullptr) {
      Clear();
      m_actingCorps = nullptr;
      return false;
    }
    // Copied because the order is deleted at once, while later phases still need its fields.
    m_currentType = order->m_type;
    m_currentArgument = order->m_argument;
    m_actingCorps = order->m_corps;
    delete order;
  }
  const u32 type = m_currentType & 0xFFFFu;
  if (type == kOrderStop) {
    Clear();
    return false;
  }
  Handler handler = HandlerOf(type);
  if (handler == nullptr) return false;
  // Type 0x30001 is a move (1) with variant 3, a mere event for the animator. The phase stays 0,
  // so the next order follows once the animation is over.
  if (type == kOrderMove) {
    const u32 variant = m_currentType >> kOrderVariantShift;
    if (variant == kMoveStartVariant || variant == kMoveEndVariant) {
      PlayEvent(m_currentType, m_currentArgument, m_actingCorps);
      return true;
    }
  }
  handler(*this, m_currentArgument, m_actingCorps);
  return true;
}

// Each quarter turn becomes an order of its own, the shorter way round. From 3 to 0 the difference
// is 3, so one clockwise turn; a half turn from 0 to 2 goes counter-clockwise through 3.
void CWarOrderQueue::QueueTurn(u32 facing, u32 wanted, CWarCorps* corps) {
  u32 f = facing & 3u;
  if (wanted <= 3) {
    while (f != wanted) {
      const s32 diff = static_cast<s32>(f) - static_cast<s32>(wanted);
      f = (diff == -1 || diff == 3) ? Clockwise(f) : CounterClockwise(f);
      Enqueue(kOrderTurn, f, corps);
    }
    return;
  }
  if (wanted > 7) return;
  // Facing either neighbour of the diagonal is enough. Wanted 5 lies between 1 and 2: from 3 the
  // difference is -2, and one counter-clockwise turn gives 2.
  const s32 diff = static_cast<s32>(wanted - 4) - static_cast<s32>(f);
  if (diff == 1 || diff == -3)
    Enqueue(kOrderTurn, Clockwise(f), corps);
  else if (diff == 2 || diff == -2)
    Enqueue(kOrderTurn, CounterClockwise(f), corps);
}

// True means shown, even when no animation came of it. A battle that is not shown leaves the
// pending flag alone, so its orders run on without waiting.
bool CWarOrderQueue::PlayEvent(u32 type, WarOrderArg argument, CWarCorps* corps) {
  CBattle& battle = g_World.Battle();
  if (!battle.IsShown()) return false;
  const CWarOrder order(type, argument, corps);
  CWarAnimator* animator = battle.AnimatorField();
  SetAnimationPending(animator && animator->BuildActionAnimation(order) ? 1u : 0u);
  return true;
}

void CWarOrderQueue::DoTurn(WarOrderArg direction, CWarCorps* corps) {
  if (corps == nullptr || !corps->IsStanding()) return;
  corps->SetFacing(direction < 3 ? static_cast<u32>(direction) : 3u);
  PlayEvent(kEventTurn, direction, corps);
}

// ---- shared by the war commands ----

void CWarOrderQueue::MoraleExchange(CWarCorps* x, u16 xLost, CWarCorps* y, u16 yLost) {
  // Callers must keep x and y in order: equal losses take the second branch, and the rolls differ
  // for the two corps. A null corps is skipped.
  s16 xChange = 0;
  s16 yChange = 0;
  if (yLost > xLost) {
    xChange = static_cast<s16>(Random(3) - 4);
    yChange = static_cast<s16>(Random(3) + 2);
  } else {
    xChange = static_cast<s16>(Random(3) + 3);
    yChange = static_cast<s16>(Random(5) - 2);
  }
  if (x) x->TakeLosses(xChange, xLost);
  if (y) y->TakeLosses(yChange, yLost);
}

// Soldiers and the lead in wits make a strength, which the target's state and cell then scale.
// With 990 soldiers, wits 80 against 70, a normal target and effect class 1, a fire attack gives
// 100 + 10 = 110, then 110 * 1 / 4 = 27.
bool CWarOrderQueue::IgniteChance(const CWarCorps* fireCorps, const CWarCorps* target, u32 command) {
  if (fireCorps == nullptr || target == nullptr || !target->IsStanding()) return false;
  const s32 s = fireCorps->Soldiers();
  const CGeneral* cg = fireCorps->General();
  const CGeneral* tg = target->General();
  const s32 wc = cg ? cg->Wits() : 0;
  const s32 wt = tg ? tg->Wits() : 0;
  const s32 t = target->Cell().EffectClass(5);
  const s32 k = target->State() != CWarCorps::kNormal ? 1 : 0;
  s32 a = 4;
  s32 b = 10;
  if (command == kOrderFireArrows) {
    a = 6;
  } else if (command == kOrderFlame) {
    b = 5;
    const CNation* nation = cg ? cg->Nation() : nullptr;
    a = nation && nation->OwnsCultureItemByCode(kFlameCultureItem) ? 2 : 4;
  }
  s32 v = (s + 10) / b + wc - wt;
  // A negative strength would otherwise become a huge u16 in the cast below.
  if (v < 0) v = 0;
  const s32 p = v * (k + t) / a;
  return Chance(static_cast<u16>(p < 0xFFFF ? p : 0xFFFF));
}

void CWarOrderQueue::CollectStep() {
  if (g_World.Battle().AnyCorpsLeaving(m_corpsList))
    PlayEvent(kEventLeaveField, reinterpret_cast<WarOrderArg>(&m_corpsList), nullptr);
}

// Call this in a phase above 0. Without once the phase repeats while corps are still marked to
// leave; at phase 0 Step would take the next order instead.
void CWarOrderQueue::RemoveStep(void (*afterHit)(CWarOrderQueue&), bool once) {
  CBattle& battle = g_World.Battle();
  u32 f = 0;
  if (!m_corpsList.IsEmpty()) {
    battle.AllLeaveFieldOf(m_corpsList);
    f = 1;
  }
  // Runs after the removal and before the new search, so that corps the check marks are caught in
  // this pass.
  if (afterHit) afterHit(*this);
  if (battle.AnyCorpsLeaving(m_corpsList)) {
    PlayEvent(OrderWithVariant(kEventLeaveField, f), reinterpret_cast<WarOrderArg>(&m_corpsList), nullptr);
    if (once) NextPhase();
    return;
  }
  NextPhase();
}

void CWarOrderQueue::EndStep(CWarArmy* x, CWarArmy* y, CWarCorpsList* l) {
  CBattle& battle = g_World.Battle();
  // Corps listed by the last step go first, so that the end check sees the field without them.
  // Phase 0 then lets Step take the next order.
  battle.AllLeaveFieldOf(m_corpsList);
  battle.CheckBattleEnd(x, y, l);
  SetPhase(0);
}
