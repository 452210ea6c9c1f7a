// Movement: a planned move queued as turns and steps, the step itself (blocked cells, the
// rampaging bump, the wall, the arrival), the hidden enemies beside the new cell and their strike.
#include "app/frame/Tarvas3App.h"
#include "battle/Battle.h"
#include "battle/commands/WarOrderQueue.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/screen/BattleMessages.h"
#include "battle/screen/WarScreens.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

// Turns a planned path into queued orders and carries them out one cell at a time. QueuePath lays
// turns and steps between a start and an end order; DoMove makes a single step and either leaves
// the remaining queue alone or replaces it with what the obstacle calls for. A corps may pass
// through a cell held by its own side, so m_heldBy, m_heldX and m_heldY remember the last cell it
// really occupied, and SettleMover takes it back there when the move stops. Hidden enemies met on
// the way strike through DoEngagement, which runs in phases.
constexpr u8 kWallDefenceItemCode = 34;
constexpr u32 kWallFailedVariant = 2;
constexpr u32 kMessageWallFailed = 3096;
constexpr u32 kMessageRunIntoAmbush = 3094;
constexpr u32 kMessageAmbushStrikes = 3095;
constexpr int kEffectWallFailed = 1;
constexpr u8 kSiegeEngineBranch = 23;
constexpr u8 kShipBranch = 7;
constexpr u32 kHintWarCorps = 21;
constexpr u32 kHintCorpsVisibility = 2;
constexpr u32 kHintAllFlags = 0xFFFFFFFFu;

WarOrderArg Arg(const void* p) { return reinterpret_cast<WarOrderArg>(p); }

// x lies in the low 16 bits and y in the next 16, so 0x00050003 is x 3, y 5. The casts to s16
// bring back a negative coordinate as such, in time for the field check in DoMove.
CMapPoint UnpackCell(WarOrderArg cell) {
  return CMapPoint(static_cast<s16>(cell & 0xFFFFu), static_cast<s16>((cell >> 16) & 0xFFFFu));
}

CWarCorps* CorpsOn(const CWarCell& cell) {
  CWarFieldObject* o = cell.Occupant();
  return o && o->Kind() == kWarObjectCorps ? static_cast<CWarCorps*>(o) : nullptr;
}

bool IsHiddenEnemy(const CWarCorps* o, const CWarCorps* corps) {
  return o != nullptr && o->IsHidden() && !o->IsSameSide(corps);
}

bool IsRampaging(const CWarCorps& c) { return c.State() == CWarCorps::kRampaging; }

}  // namespace

// ---- queueing a move ----

void CWarOrderQueue::QueueMoveToward(CMapPointList& path, const CMapPoint& face, CWarCorps* corps) {
  if (corps == nullptr) {
    path.RemoveAll();
    return;
  }
  const CMapPoint last = path.IsEmpty() ? corps->Position() : path.GetAt(path.GetCount() - 1);
  // A face point equal to the last cell gives no direction, so the corps is to end with the facing
  // it had before the move, even if the path turned it.
  const u32 direction = face == last ? corps->Facing() : WarDirectionTo(last, face);
  QueuePath(path, direction, corps);
}

void CWarOrderQueue::QueuePath(CMapPointList& path, u32 direction, CWarCorps* corps) {
  if (corps == nullptr) {
    path.RemoveAll();
    return;
  }
  CBattle& battle = g_World.Battle();
  int sound = battle.IsShown() ? corps->MoveSound() : -1;
  if (battle.IsSiege() && path.GetCount() == 1) {
    const CMapPoint& from = corps->Position();
    const CWarEdge* edge = WarFieldOfBattle().EdgeAt(from, WarDirectionTo(from, path.GetAt(0)));
    // A lone step over a wall in a siege is a climb, and the start and end orders then carry no
    // move sound.
    if (edge && edge->Has(CWarEdge::kWall)) sound = -1;
  }
  u32 f = corps->Facing();
  if (path.IsEmpty()) {
    // The real directions are 0 to 3; 4 means that no closing turn is wanted.
    if (direction != 4) QueueTurn(f, direction, corps);
    return;
  }
  // Going through u32 keeps -1 as 0xFFFFFFFF. Widening the int directly would also fill the upper
  // half where the argument has 64 bits.
  const WarOrderArg soundArg = static_cast<WarOrderArg>(static_cast<u32>(sound));
  Enqueue(OrderWithVariant(kOrderMove, kMoveStartVariant), soundArg, corps);
  CMapPoint p = corps->Position();
  for (const CMapPoint& n : path) {
    // The turn is queued before its step, and f follows the facing the corps will have by then,
    // not its present one. The queued cell is p moved by one step, not n itself, so the orders
    // lead from neighbour to neighbour as DoMove demands.
    const u32 d = WarDirectionTo(p, n);
    QueueTurn(f, d, corps);
    StepWarCell(p, d);
    Enqueue(kOrderMove, PackCell(p.x, p.y), corps);
    f = d;
  }
  if (direction != 4) QueueTurn(f, direction, corps);
  Enqueue(OrderWithVariant(kOrderMove, kMoveEndVariant), soundArg, corps);
  // DoMove does not look for ambushers beside a rampaging corps, so this order behind the last
  // step has to do it.
  if (IsRampaging(*corps)) Enqueue(kOrderRevealAmbushers, 0, corps);
  path.RemoveAll();
}

// ---- the step ----

u16 CWarOrderQueue::WallCrossingChance(const CWarCorps* corps, const CMapPoint& target) {
  if (corps == nullptr) return 0;
  // An enemy hidden on the target cell leaves no chance for the climb; DoMove reveals that corps
  // when the climb has failed.
  if (IsHiddenEnemy(CorpsOn(WarFieldOfBattle().Cell(target)), corps)) return 0;
  const CGeneral* general = corps->General();
  const s32 aptitude = general ? general->TroopAptitude(0) : 0;
  // Movement 4 and aptitude 3 give 7 * 9 - 27 = 36, or 18 when the item below halves it. A sum of
  // 3 or less gives 0. The value is signed so that a negative result can be caught before the cast
  // to u16.
  s32 q = (static_cast<s32>(corps->MovementLeft()) + aptitude) * 9 - 27;
  if (q < 0) q = 0;
  const CNation* defenders = g_World.Battle().SideNation();
  if (defenders && defenders->OwnsCultureItemByCode(kWallDefenceItemCode)) q /= 2;
  return static_cast<u16>(q);
}

bool CWarOrderQueue::MoreStepsOf(const CWarCorps* corps) const {
  for (int i = 0; i < m_orders.GetCount(); ++i) {
    const CWarOrder* o = m_orders.GetAt(i);
    // Steps queued behind a stop order do not count. The mask finds a stop order whatever its
    // variant, while the next test compares the whole type, so the start and end orders of a move
    // are not taken for steps.
    if ((o->m_type & 0xFFFFu) == kOrderStop) return false;
    if (o->m_type == kOrderMove && o->m_corps == corps) return true;
  }
  return false;
}

void CWarOrderQueue::SettleMover(CWarCorps* corps) {
  if (corps == nullptr || corps != m_heldBy || !corps->IsOnField()) return;
  CWarField& field = WarFieldOfBattle();
  // Suppose a corps leaves (3,3), enters (3,4) where a friend stands and finds (3,5) blocked. Its
  // position is then (3,4), but that cell still names the friend, so the corps goes back to (3,3).
  // If the cell names the corps itself, there is nothing to settle.
  if (field.Cell(corps->Position()).Occupant() == corps) return;
  const CMapPoint held(m_heldX, m_heldY);
  CWarCell& cell = field.Cell(held);
  // The remembered cell was given up when the corps stepped off, so another may stand there by
  // now. The corps then stays where it is, and the other keeps its place in the cell.
  if (cell.Occupant() != nullptr && cell.Occupant() != corps) return;
  cell.OccupantField() = corps;
  corps->PlaceAt(held);
  if (!g_World.Battle().IsShown()) corps->SetFlag(CWarCorps::kAboardMask, cell.IsWater() ? 1 : 0);
}

void CWarOrderQueue::DoMove(WarOrderArg cell, CWarCorps* corps) {
  CBattle& battle = g_World.Battle();
  if (corps == nullptr || !corps->IsOnField()) {
    SetPhase(0);
    return;
  }
  if (Phase() == 2) {
    // The failed climb: the player hears of it; the stop order at the head comes next.
    if (corps->ArmyUnit() && corps->ArmyUnit()->IsPlayerUnit()) {
      char number[16];
      PlayBattleEffect(kEffectWallFailed, false);
      ShowBattleNotice(kMessageWallFailed, FormatCorpsNumber(number, sizeof number, *corps));
      StopBattleEffect(kEffectWallFailed);
    }
    SetPhase(0);
    return;
  }
  // Reset first, so the returns below end the order after this one run; just the failed climb sets
  // phase 2 to get another.
  SetPhase(0);
  const CMapPoint target = UnpackCell(cell);
  CWarField& field = WarFieldOfBattle();
  const CMapPoint p = corps->Position();
  if (!IsInsideWarField(target) || WarCellDistance(p, target) != 1) return;
  // While the corps shares a friend's cell the remembered one must not change, or SettleMover
  // would send it to a cell that is not its own.
  if (m_heldBy != corps || field.Cell(p).Occupant() == corps) {
    m_heldBy = corps;
    m_heldX = p.x;
    m_heldY = p.y;
  }
  CWarCell& to = field.Cell(target);
  CWarFieldObject* occupant = to.Occupant();
  CWarCorps* other = CorpsOn(to);
  const int sound = battle.IsShown() ? corps->MoveSound() : -1;
  const WarOrderArg soundArg = static_cast<WarOrderArg>(static_cast<u32>(sound));

  // Blocked by a visible enemy (or anything that is not a corps).
  if (occupant != nullptr && (other == nullptr || (!other->IsSameSide(corps) && !other->IsHidden()))) {
    // Settling is needed because the steps that would have led the corps off a friend's cell are
    // about to be dropped. The new orders have to follow Clear, which would otherwise remove them
    // as well.
    SettleMover(corps);
    Clear();
    if (battle.IsShown()) Enqueue(OrderWithVariant(kOrderMove, kMoveEndVariant), soundArg, corps);
    EnqueueStop();
    return;
  }
  // A rampaging corps runs into whatever stands there.
  if (IsRampaging(*corps) && occupant != nullptr) {
    SettleMover(corps);
    Clear();
    // The test above has dealt with visible enemies and objects that are not corps, so the
    // occupant here is a corps of the own side or a hidden enemy. Without an attack left there is
    // no charge, and the move is closed off instead.
    if (corps->AttacksLeft() > 0) {
      Enqueue(kOrderCharge, Arg(occupant), corps);
    } else {
      Enqueue(kOrderRevealAmbushers, 0, corps);
      Enqueue(OrderWithVariant(kOrderMove, kMoveEndVariant), soundArg, corps);
    }
    EnqueueStop();
    return;
  }
  const u32 d = WarDirectionTo(p, target);
  const CWarEdge* edge = field.EdgeAt(p, d);
  const bool wall = edge && edge->Has(CWarEdge::kWall);
  // A hidden enemy on the cell is not walked into: it shows itself and strikes.
  if (!wall && IsHiddenEnemy(other, corps)) {
    other->SetFlag(CWarCorps::kHiddenMask, 0);
    PlayEvent(kEventHide, 0, other);
    SettleMover(corps);
    Clear();
    if (corps->Army()) corps->Army()->SetMessageMark(true);
    Enqueue(kOrderEngagement, Arg(corps), other);
    EnqueueStop();
    return;
  }

  s32 cost = corps->StepCost(target, p);
  u32 variant = 0;
  // A negative cost marks a step that takes everything: hiding ends, the attacks drop to 0 and all
  // the movement left is spent. Over a wall the climbing roll comes on top, except for a defender
  // who starts inside the castle.
  if (cost < 0) {
    corps->SetFlag(CWarCorps::kHiddenMask, 0);
    cost = corps->MovementLeft();
    corps->SetFlag(CWarCorps::kAttacksLeftMask, 0);
    if (wall) {
      const bool inside = !corps->IsAttackerSide() && field.Cell(p).IsCastleInterior();
      if (!inside && !Chance(WallCrossingChance(corps, target))) {
        corps->SetFlag(CWarCorps::kMovementLeftMask, 0);
        corps->SetFlag(CWarCorps::kDoneMask, 1);
        SettleMover(corps);
        // The stop goes to the head of the queue, before the steps still waiting there, while
        // phase 2 keeps this order going for the notice. Movement was set to 0 directly because
        // this way out does not reach SpendMovePoints.
        PushFront(kOrderStop, 0, nullptr);
        PlayEvent(OrderWithVariant(kEventStep, kWallFailedVariant), cell, corps);
        if (IsHiddenEnemy(other, corps)) {
          other->SetFlag(CWarCorps::kHiddenMask, 0);
          PlayEvent(kEventHide, 0, other);
        }
        SetPhase(2);
        return;
      }
      variant = 1;
    }
  }

  corps->SpendMovePoints(static_cast<s8>(cost));
  PlayEvent(OrderWithVariant(kEventStep, variant), cell, corps);
  // An occupied cell keeps its occupant: a corps passing through a friend has its position there
  // but no claim to the cell.
  if (to.Occupant() == nullptr) to.OccupantField() = corps;
  CWarCell& from = field.Cell(p);
  if (from.Occupant() == corps) from.OccupantField() = nullptr;
  corps->PlaceAt(target);
  if (to.Occupant() == corps) {
    m_heldX = target.x;
    m_heldY = target.y;
  }
  if (!battle.IsShown()) {
    corps->SetFlag(CWarCorps::kAboardMask, to.IsWater() ? 1 : 0);
    if (battle.IsSiege() && corps->TroopSlot().BranchIndex() == kSiegeEngineBranch)
      corps->SetBranchIndex(corps->IsAboard() ? kShipBranch : kSiegeEngineBranch);
  }

  if (!IsRampaging(*corps)) {
    CWarCorpsList ambushers;
    // On water the hidden neighbours are merely revealed and the move goes on. On land the rest of
    // the move is dropped and the ambushers get engagement orders in the sequence of the list.
    if (CollectAmbushers(corps, ambushers)) {
      if (to.IsWater()) {
        battle.RevealAmbushers(corps);
      } else {
        SettleMover(corps);
        if (corps->Army()) corps->Army()->SetMessageMark(true);
        Clear();
        for (CWarCorps* a : ambushers) Enqueue(kOrderEngagement, Arg(corps), a);
        EnqueueStop();
        return;
      }
    }
  }
  if (corps->IsHidden() && !field.IsOpenCell(corps->Position())) {
    corps->SetFlag(CWarCorps::kHiddenMask, 0);
    if (battle.IsShown()) CTarvas3App::UpdatePanes(kHintWarCorps, kHintCorpsVisibility, corps, kHintAllFlags);
  }
  // Between steps a corps may stand on a friend's cell; once no step of its own is left it needs a
  // cell to itself.
  if (!MoreStepsOf(corps)) SettleMover(corps);
}

bool CWarOrderQueue::CollectAmbushers(const CWarCorps* corps, CWarCorpsList& out) const {
  out.RemoveAll();
  if (corps == nullptr) return false;
  const CWarField& field = WarFieldOfBattle();
  const CMapPoint& p = corps->Position();
  for (u32 d = 0; d < 4; ++d) {
    CMapPoint n = p;
    if (!StepWarCell(n, d) || !IsEdgePassable(field.EdgeAt(p, d), true)) continue;
    CWarCorps* e = CorpsOn(field.Cell(n));
    if (e == nullptr || e == corps || !IsHiddenEnemy(e, corps)) continue;
    // Sorts by falling initiative. The >= keeps an earlier find ahead of an equal later one, so
    // initiatives 5, 8, 5 come out as 8, 5, 5.
    int i = 0;
    while (i < out.GetCount() && out.GetAt(i)->Initiative() >= e->Initiative()) ++i;
    out.InsertAt(i, e);
  }
  return !out.IsEmpty();
}

// ---- the ambush strikes ----

void CWarOrderQueue::DoEngagement(WarOrderArg mover, CWarCorps* corps) {
  CBattle& battle = g_World.Battle();
  CWarCorps* m = reinterpret_cast<CWarCorps*>(mover);
  CWarCorps* a = corps;
  switch (Phase()) {
    case 0:
      // Several ambushers may be queued against one mover, and an earlier strike can have brought
      // it down. The remaining orders then end here without effect.
      if (m == nullptr || a == nullptr || !m->IsStanding() || !a->IsOnField()) {
        SetPhase(0);
        return;
      }
      a->SetFlag(CWarCorps::kHiddenMask, 0);
      if (battle.IsShown()) {
        if (m->IsHidden()) {
          m->SetFlag(CWarCorps::kHiddenMask, 0);
          PlayEvent(kEventHide, 0, m);
        }
        ScrollBattleViewTo(a, 0);
        a->SetFacing(WarDirectionTo(a->Position(), m->Position()));
        PlayEvent(kEventEngagement, 0, a);
      } else {
        m->SetFlag(CWarCorps::kHiddenMask, 0);
      }
      NextPhase();
      return;
    case 1:
      if (battle.IsShown() && m->Army() && m->Army()->HasMessageMark())
        ShowBattleTalkSound(m->General(), kMessageRunIntoAmbush, m->General(), a->General(), -1);
      // Cleared at the first of the queued strikes, so the mover's general speaks of the ambush
      // once, while the ambushers each have their own line.
      if (m->Army()) m->Army()->SetMessageMark(false);
      ShowBattleTalkSound(a->General(), kMessageAmbushStrikes, a->General(), m->General(), -1);
      PlayEvent(kEventEngagement, mover, a);
      NextPhase();
      return;
    case 2: {
      m->SetFlag(CWarCorps::kDoneMask, 1);
      const u32 power = m->CommandPower(kWarCommandNormalAttack, a);
      const u32 d = a->CommandPower(kWarCommandNormalAttack);
      u32 b = SoftCap(d, 50);
      // An ambusher of power 90 against 44 has q = 90 / 45 = 2 and adds 22 * 9 = 198; with the
      // powers swapped it adds 165 - 30 = 135. The + 1 keeps the divisor above 0. Stopping q at 10
      // keeps the unsigned 165 - 15 * q from dropping below 15 and wrapping.
      if (power > d) {
        const u32 q = power / (d + 1);
        b += 165 - 15 * (q < 10 ? q : 10);
      } else {
        const u32 q = d / (power + 1);
        b += 22 * ((q < 10 ? q : 10) + 7);
      }
      u32 loss = SoftCap(b, 400);
      if (loss > m->Soldiers()) loss = m->Soldiers();
      MoraleExchange(a, 0, m, static_cast<u16>(loss));
      m->ShockRoll(kWarCommandAmbushEngagement, loss, a);
      m->SetFacing(OppositeWarDirection(a->Facing()));
      PlayEvent(kEventHit, 0, m);
      CollectStep();
      NextPhase();
      return;
    }
    case 3:
      RemoveStep(
          [](CWarOrderQueue& q) {
            CWarCorps* moved = reinterpret_cast<CWarCorps*>(q.CurrentArgument());
            if (moved) moved->AfterHit(q.ActingCorps());
          },
          false);
      return;
    default:
      EndStep(m ? m->Army() : nullptr, a ? a->Army() : nullptr, nullptr);
      return;
  }
}
