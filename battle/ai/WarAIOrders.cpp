// The tactician's commands and orders: the queueing of a corps' plan, the choice of the war
// command for a target, the commander's support commands and the rampaging corps' run.
#include <vector>

#include "battle/Battle.h"
#include "battle/ai/WarAI.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"
#include "battle/screen/BattleMessages.h"
#include "world/person/General.h"
#include "world/World.h"

namespace {

constexpr u32 kMessageNoRoom = 3093;

// The commands that act on a target: without one only the stop is queued.
bool NeedsTarget(u32 command) {
  // Relies on the order values from normal attack to assassination being consecutive, with all
  // those between needing a target.
  return (command >= kOrderNormalAttack && command <= kOrderAssassination) || command == kOrderConfusion ||
         command == kOrderBetrayal || command == kOrderGate;
}

bool HasFireSpecialty(const CWarCorps& k) {
  const CGeneral* general = k.General();
  return general != nullptr && general->HasFireAttackSpecialty();
}

bool IsDry() { return g_World.Battle().Weather() < 2; }

}  // namespace

// Queues a whole plan in a fixed order: a support command, then a move or turn, then the attack,
// then the stop. Without a queue nothing happens, and the done flag is not set either.
void CWarAIState::QueueCorpsOrder(CWarCorps& k, const CMapPoint* target, const CMapPoint* face, u32 command,
                                  WarOrderArg argument, bool markDone) {
  CWarOrderQueue* queue = g_World.Battle().Queue();
  if (queue == nullptr) return;
  if (NeedsTarget(command) && argument == 0) command = 0;
  if (command == kOrderConfusion || command == kOrderBetrayal || command == kOrderEncouragement) {
    queue->Enqueue(command, argument, &k);
    // Cleared so that the command is not queued a second time after the move.
    command = 0;
  }
  // A cell off the field, or the corps' own, is no move.
  if (target != nullptr && IsInsideWarField(*target) && !(*target == k.Position())) {
    CWarField& field = WarFieldOfBattle();
    // Leaves the trimmed path in the range list, which the next line reads. The range found by the
    // last search is lost, so callers must pick their cells first.
    TrimPathEnd(k, *target);
    queue->QueueMoveToward(field.RangeList(), face != nullptr ? *face : k.Position(), &k);
  } else if (face != nullptr && !(*face == k.Position())) {
    // A separate turn is queued only when there is no move, since a move carries the facing cell
    // with it.
    queue->QueueTurn(k.Facing(), WarDirection8To(k.Position(), *face), &k);
  }
  if (command > 0) queue->Enqueue(command, argument, &k);
  queue->Enqueue(kOrderStop, 0, &k);
  if (markDone) k.SetFlag(CWarCorps::kDoneMask, 1);
}

void CWarAIState::HoldAndFace(CWarCorps& k) {
  const CMapPoint face = FacingCell(k, k.Position());
  QueueCorpsOrder(k, nullptr, &face, 0, 0, false);
}

// The tests run in order of precedence. A corps able to charge never gets as far as assassination
// unless the target is burning or aboard.
u8 CWarAIState::AttackCommandFor(const CWarCorps& k, const CWarFieldObject* target, bool allowAllOut) {
  if (target != nullptr && target->Kind() == kWarObjectInstallation) return kOrderNormalAttack;
  if (allowAllOut && k.CanAllOutAttack()) return kOrderAllOutAttack;
  const CWarCorps* corps =
      target != nullptr && target->Kind() == kWarObjectCorps ? static_cast<const CWarCorps*>(target) : nullptr;
  if (k.CanCharge() && (target == nullptr || !target->HasMark(CWarFieldObject::kMarkBurning)) &&
      (corps == nullptr || !corps->IsAboard()))
    return kOrderCharge;
  if (k.BranchIndex() == 5 && corps != nullptr && corps->IsCommander()) return kOrderAssassination;
  return kOrderNormalAttack;
}

u8 CWarAIState::ArcheryCommand(const CWarCorps& k) {
  return IsDry() && HasFireSpecialty(k) ? kOrderFireArrows : kOrderArchery;
}

// The random draw comes last, so it is made only when a fire attack is otherwise possible, and
// then succeeds half the time.
u8 CWarAIState::MeleeFireCommand(const CWarCorps& k, const CWarFieldObject* target) {
  if (IsDry() && (target == nullptr || !target->HasMark(CWarFieldObject::kMarkBurning)) && !k.IsAboard() &&
      (HasFireSpecialty(k) || k.BranchKind() == 0) && Random(2) == 0)
    return kOrderFireAttack;
  return kOrderNormalAttack;
}

// A gate always qualifies, a palace half the time, so two calls for the same palace can give
// different commands.
u8 CWarAIState::InstallationFireCommand(const CWarCorps& k, const CWarInstallation& installation) {
  if (IsDry() && !installation.IsBurning() && HasFireSpecialty(k) &&
      (installation.IsGate() || (installation.IsPalace() && Random(2) == 0)))
    return kOrderFireArrows;
  return kOrderNormalAttack;
}

bool CWarAIState::EncourageIfLowMorale(CWarCorps& k) {
  if (k.Army() == nullptr || !k.Army()->CorpsList().AnyNeedsEncouragement(30, false)) return false;
  QueueCorpsOrder(k, nullptr, nullptr, kOrderEncouragement, 0, false);
  return true;
}

bool CWarAIState::CommanderOrders(CWarCorps& k) {
  if (k.Army() == nullptr) return false;
  u32 command = 0;
  WarOrderArg argument = 0;
  if (k.Army()->CorpsList().AnyNeedsEncouragement(30, false)) {
    command = kOrderEncouragement;
  } else if (const CWarCorpsList* day = g_World.Battle().CorpsField(); day != nullptr && !k.IsSupport()) {
    CWarCorpsList targets;
    if (day->CollectBetrayalTargets(targets, &k) > 0) {
      command = kOrderBetrayal;
      // The pointer is turned into its base type before becoming a number, so the argument holds
      // the address of the field object. A null target gives 0, which QueueCorpsOrder reduces to a
      // plain stop.
      argument = reinterpret_cast<WarOrderArg>(static_cast<CWarFieldObject*>(targets.LowestLoyalty()));
    }
  }
  if (command == 0) return false;
  QueueCorpsOrder(k, nullptr, nullptr, command, argument, false);
  return true;
}

bool CWarAIState::TryBetrayal(CWarCorps& k) {
  const CWarCorpsList* day = g_World.Battle().CorpsField();
  if (k.IsSupport() || day == nullptr) return false;
  CWarCorpsList targets;
  if (day->CollectBetrayalTargets(targets, &k) == 0) return false;
  QueueCorpsOrder(k, nullptr, nullptr, kOrderBetrayal,
                  reinterpret_cast<WarOrderArg>(static_cast<CWarFieldObject*>(targets.LowestLoyalty())), false);
  return true;
}

// Queues nothing: the command goes to outCommand and the target is returned. Null is also the
// result for encouragement, so the caller must look at the command first.
CWarCorps* CWarAIState::SupportCommand(const CWarCorps& k, u32& outCommand) {
  outCommand = 0;
  // Encouragement is considered in three cases out of four; in the fourth the corps goes straight
  // on to confusion.
  if (Random(4) != 0 && k.Army() != nullptr && k.Army()->CorpsList().AnyNeedsEncouragement(99, false)) {
    outCommand = kOrderEncouragement;
    return nullptr;
  }
  const CWarCorpsList* day = g_World.Battle().CorpsField();
  if (k.IsSupport() || day == nullptr) return nullptr;
  CWarCorpsList enemies;
  if (day->CollectActiveEnemies(enemies, &k) == 0) return nullptr;
  outCommand = kOrderConfusion;
  return TargetAtHighestDanger(enemies);
}

bool CWarAIState::CompareSidePower(const CWarCorps& k) {
  // A support corps is compared within its own army's list, any other within the corps of the
  // whole day.
  if (k.IsSupport()) return k.Army() != nullptr && k.Army()->CorpsList().IsStrongerSide(&k);
  const CWarCorpsList* day = g_World.Battle().CorpsField();
  return day != nullptr && day->IsStrongerSide(&k);
}

void CWarAIState::MoveUncontrolledCorps(CWarCorps& k) {
  CWarField& field = WarFieldOfBattle();
  const CWarCorpsList* day = g_World.Battle().CorpsField();
  CWarCorpsList marked;
  if (day != nullptr && day->CollectMarked(marked, 3) > 0) {
    // The count is above 0 here, so the random index is valid.
    CWarCorps* t = marked.GetAt(Random(static_cast<u16>(marked.GetCount())));
    CWarPointList cells;
    FreeNeighbourCells(cells, t->Position(), &k, false);
    const CMapPoint face = t->Position();
    const WarOrderArg argument = reinterpret_cast<WarOrderArg>(static_cast<CWarFieldObject*>(t));
    if (cells.IsEmpty()) {
      QueueCorpsOrder(k, nullptr, &face, kOrderCharge, argument, false);
      return;
    }
    CMapPoint h = cells.GetAt(0);
    // The list comes sorted with danger weighed in, but this corps ignores that and takes the cell
    // with the shortest distance.
    for (const CMapPoint& p : cells)
      if (field.Distance(p) < field.Distance(h)) h = p;
    QueueCorpsOrder(k, &h, &face, kOrderCharge, argument, false);
    return;
  }
  // Only gives notice; the corps still goes through the choice below.
  if (!CanMove()) {
    char number[16];
    ShowBattleNotice(kMessageNoRoom, FormatCorpsNumber(number, sizeof number, k));
  }
  const CMapPointList& range = field.RangeList();
  if (range.IsEmpty()) {
    QueueCorpsOrder(k, nullptr, nullptr, 0, 0, true);
    return;
  }
  // Copied out of the range list, because queueing the move overwrites that list. If the draw is
  // the corps' own cell, no move is queued and it simply stops.
  const CMapPoint cell = range.GetAt(Random(static_cast<u16>(range.GetCount())));
  QueueCorpsOrder(k, &cell, nullptr, 0, 0, true);
}
