// The battle's one queue of orders: everything that happens on the field after a corps has
// been given its command, and the three opening orders of each day. Each order is a small step
// machine that does one phase of its work per pass; an animation it starts plays one frame per
// pass before its next phase.
#pragma once
#include <cstdint>

#include "battle/forces/WarLists.h"
#include "world/Lists.h"
#include "world/Values.h"

class CWarArmy;
class CWarCorps;
class CWarFieldObject;

// An order's argument: a field object, a corps list or an army list, a packed cell (x in bits
// 0-15, y in bits 16-31), a direction, a sound id, or 0. Wide enough for a pointer.
using WarOrderArg = std::uintptr_t;

enum WarOrderType : u16 {
  kOrderStop = 0,
  kOrderMove = 1,  // variants 3 and 4: the start and end events of a move
  kOrderNormalAttack = 2,
  kOrderAllOutAttack = 3,
  kOrderCharge = 4,
  kOrderFireAttack = 5,
  kOrderArchery = 6,
  kOrderFireArrows = 7,
  kOrderStones = 8,
  kOrderCannon = 9,
  kOrderFlame = 10,
  kOrderAssassination = 11,
  kOrderInformation = 12,  // never queued
  kOrderConfusion = 13,
  kOrderAmbush = 14,
  kOrderBetrayal = 15,
  kOrderEncouragement = 16,
  kOrderGate = 17,
  kOrderTurn = 18,
  kOrderWait = 19,
  kOrderRetreat = 20,
  kOrderReinforcement = 21,
  kOrderEngagement = 23,
  kOrderDayStart = 32,
  kOrderDayStatus = 33,
  kOrderFood = 34,
  kOrderRevealAmbushers = 48,
  kOrderSound = 49,
  kOrderSoundLoop = 50,
  kOrderSoundStop = 51,
  kOrderTypeCount = 52,
};

// The order type's variant: bits 16-31.
constexpr u32 kOrderVariantShift = 16;
constexpr u32 OrderWithVariant(u32 type, u32 variant) { return type | (variant << kOrderVariantShift); }
constexpr u32 kMoveStartVariant = 3;
constexpr u32 kMoveEndVariant = 4;

// The requests the queue hands to the action animator.
enum ActionEvent : u32 {
  kEventStep = 1,
  kEventNormalAttack = 2,
  kEventAllOutAttack = 3,
  kEventCharge = 4,
  kEventArchery = 6,
  kEventFireArrows = 7,
  kEventStones = 8,
  kEventCannon = 9,
  kEventFlame = 10,
  kEventHide = 14,  // a corps hides or is revealed
  kEventBetrayal = 15,
  kEventEncouragement = 16,
  kEventGate = 17,
  kEventTurn = 18,
  kEventInstallationFalls = 22,
  kEventEngagement = 23,
  kEventLeaveField = 24,
  kEventFiresOut = 25,
  kEventTripledBlow = 28,
  kEventHit = 65,
};

// A packed cell argument.
constexpr WarOrderArg PackCell(s32 x, s32 y) {
  return static_cast<WarOrderArg>((static_cast<u32>(x) & 0xFFFFu) | ((static_cast<u32>(y) & 0xFFFFu) << 16));
}

// The soft cap of the war commands' strengths and losses: v up to the limit, beyond it a tenth.
constexpr u32 SoftCap(u32 v, u32 limit) { return v <= limit ? v : v / 10 + limit; }

// One pending order.
class CWarOrder {
 public:
  CWarOrder(u32 type, WarOrderArg argument, CWarCorps* corps) : m_corps(corps), m_type(type), m_argument(argument) {}

  CWarCorps* m_corps;
  u32 m_type;
  WarOrderArg m_argument;
};

class CWarOrderQueue {
 public:
  static constexpr u16 kAnimationMask = 0x00FF;
  static constexpr u16 kPhaseMask = 0x0F00;
  static constexpr u32 kMaxPhase = 15;

  CWarOrderQueue() = default;
  ~CWarOrderQueue();
  CWarOrderQueue(const CWarOrderQueue&) = delete;
  CWarOrderQueue& operator=(const CWarOrderQueue&) = delete;

  // ---- the list ----
  void Enqueue(u32 type, WarOrderArg argument, CWarCorps* corps);
  void PushFront(u32 type, WarOrderArg argument, CWarCorps* corps);
  // The head order, unlinked (the caller deletes it); null when empty.
  CWarOrder* PopFront();
  // The stop order {no corps, 0, 0}.
  void EnqueueStop();
  // Every pending order deleted, the corps list emptied, phase 0; a pending animation stays.
  void Clear();
  int GetCount() const { return m_orders.GetCount(); }
  bool IsEmpty() const { return m_orders.IsEmpty(); }
  const CWarOrder* GetAt(int i) const { return m_orders.GetAt(i); }

  // ---- the executor ----
  // One pass: true while busy, false when the queue ran dry or reached a stop order.
  bool Step();
  // The quarter turns from facing f toward d (0..3, or 4..7 the diagonal after d - 4).
  void QueueTurn(u32 facing, u32 wanted, CWarCorps* corps);
  // When the battle is shown, the animator gets the event; true when shown.
  bool PlayEvent(u32 type, WarOrderArg argument, CWarCorps* corps);
  // Order 18: the corps turns when it stands with morale and soldiers.
  void DoTurn(WarOrderArg direction, CWarCorps* corps);

  // ---- shared by the war commands ----
  // After a blow between x and y with the soldiers each lost: the morale changes.
  static void MoraleExchange(CWarCorps* x, u16 xLost, CWarCorps* y, u16 yLost);
  // The target catches fire from the fire-bringing corps' command (5, 7, 9 or 10).
  static bool IgniteChance(const CWarCorps* fireCorps, const CWarCorps* target, u32 command);
  // The removal phases. Collect: event 24 when corps are marked to leave. Remove: the listed
  // corps leave, the after-hit checks run, and when more are marked event 24 again and the
  // phase stays (once: the phase moves on all the same). End: the listed corps leave, the end
  // check with the armies, phase 0.
  void CollectStep();
  void RemoveStep(void (*afterHit)(CWarOrderQueue&), bool once);
  void EndStep(CWarArmy* x, CWarArmy* y, CWarCorpsList* l);

  // ---- the war commands: built by the command issues ----
  void DoMove(WarOrderArg cell, CWarCorps* corps);
  void DoAttack(WarOrderArg target, CWarCorps* corps);
  void DoAllOutAttack(WarOrderArg target, CWarCorps* corps);
  void DoCharge(WarOrderArg target, CWarCorps* corps);
  void DoFireAttack(WarOrderArg target, CWarCorps* corps);
  void DoArchery(WarOrderArg target, CWarCorps* corps);
  void DoFireArrows(WarOrderArg target, CWarCorps* corps);
  void DoStones(WarOrderArg target, CWarCorps* corps);
  void DoCannon(WarOrderArg target, CWarCorps* corps);
  void DoFlame(WarOrderArg target, CWarCorps* corps);
  void DoAssassination(WarOrderArg target, CWarCorps* corps);
  void DoConfusion(WarOrderArg target, CWarCorps* corps);
  void DoAmbush(WarOrderArg argument, CWarCorps* corps);
  void DoBetrayal(WarOrderArg target, CWarCorps* corps);
  void DoEncouragement(WarOrderArg argument, CWarCorps* corps);
  void DoGate(WarOrderArg gate, CWarCorps* corps);
  void DoRetreat(WarOrderArg argument, CWarCorps* corps);
  void DoEngagement(WarOrderArg mover, CWarCorps* corps);
  // The hidden enemies next to the corps across passable edges, by descending initiative;
  // true when there are any.
  bool CollectAmbushers(const CWarCorps* corps, CWarCorpsList& out) const;
  // The moves along the path, then the final direction (0..3, 4 keeps the facing).
  void QueuePath(const CMapPointList& path, u32 direction, CWarCorps* corps);
  // The moves along the path ending turned toward the point (the facing kept when the point is
  // the path's last cell, or the corps' cell for an empty path). Built with the movement;
  // called by the battle's computer player.
  void QueueMoveToward(const CMapPointList& path, const CMapPoint& face, CWarCorps* corps);

  // ---- the status word ----
  u16 Status() const { return m_status; }
  u8 AnimationPending() const { return static_cast<u8>(m_status & kAnimationMask); }
  void SetAnimationPending(u32 v) { m_status = static_cast<u16>((m_status & ~kAnimationMask) | (v < 255 ? v : 255)); }
  u8 Phase() const { return static_cast<u8>((m_status & kPhaseMask) >> 8); }
  void SetPhase(u32 phase) {
    m_status = static_cast<u16>((m_status & ~kPhaseMask) | ((phase < kMaxPhase ? phase : kMaxPhase) << 8));
  }
  // min(phase + 1, 15).
  void NextPhase() { SetPhase(Phase() + 1u); }
  u32 CurrentType() const { return m_currentType; }
  WarOrderArg CurrentArgument() const { return m_currentArgument; }
  CWarCorps* ActingCorps() const { return m_actingCorps; }
  CWarCorpsList& CorpsList() { return m_corpsList; }

 private:
  void Dispatch(u32 type, WarOrderArg argument, CWarCorps* corps);

  CTypedPtrList<CWarOrder> m_orders;
  u32 m_currentType = 0;
  WarOrderArg m_currentArgument = 0;
  u16 m_status = 0;
  CWarCorpsList m_corpsList;
  CWarCorps* m_actingCorps = nullptr;
};
