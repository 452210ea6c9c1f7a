// The tactics' plans over QueueCorpsOrder and what every tactic reads of the acting corps.
#include "battle/ai/TacticPlans.h"

#include "battle/Battle.h"
#include "battle/forces/WarArmy.h"
#include "world/World.h"

namespace {

// Turns a tactic's decision into a QueueCorpsOrder call and supplies the lists, cells and powers
// the decision rests on. A tactic builds one context for one corps, reads through it and finishes
// with a plan. Strike and MoveBeside drop to Fallback when they lack a target or a cell, and
// Fallback ends in Hold or Move. The day's list is never null to callers: an absent one is
// replaced by a static empty list.
const CWarCorpsList& EmptyList() {
  static const CWarCorpsList kEmpty;
  return kEmpty;
}

}  // namespace

CTacticContext::Kind CTacticContext::KindOf(u8 kindClass) {
  // Classes 1 and 7 share one kind, so code that must tell them apart reads kindClass instead. A
  // value not listed here plays as melee.
  switch (kindClass) {
    case 1:
    case 7: return kArcher;
    case 3: return kClass3;
    case 6: return kSiegeEngine;
    default: return kMelee;
  }
}

CTacticContext::CTacticContext(CWarAIState& state, CWarCorps& corps)
    : s(state),
      k(corps),
      field(WarFieldOfBattle()),
      commander(corps.IsCommander()),
      kindClass(corps.KindClass()),
      kind(KindOf(corps.KindClass())) {
  // The range is copied once, so the field's range list must already be that of this corps when
  // the context is built.
  for (const CMapPoint& p : field.RangeList()) range.AddTailCopy(p);
}

// ---- the plans ----

void CTacticContext::Hold() { s.HoldAndFace(k); }

void CTacticContext::Move(const CMapPoint& destination) {
  // An order is queued even for a cell off the field: no move, no facing, but the done flag set,
  // so the corps still ends its day.
  if (!IsInsideWarField(destination)) {
    s.QueueCorpsOrder(k, nullptr, nullptr, 0, 0, true);
    return;
  }
  const CMapPoint face = s.FacingCell(k, destination);
  s.QueueCorpsOrder(k, &destination, &face, 0, 0, true);
}

void CTacticContext::Strike(const CMapPoint& destination, CWarFieldObject* target, u32 command) {
  // The target is tested before its position is read below, so callers may pass on a null result
  // from a target search.
  if (target == nullptr || !IsInsideWarField(destination)) {
    Fallback();
    return;
  }
  const CMapPoint face = target->Position();
  s.QueueCorpsOrder(k, &destination, &face, command, ObjectArg(target), false);
}

void CTacticContext::Support(const CMapPoint& destination) {
  u32 command = 0;
  CWarCorps* target = s.SupportCommand(k, command);
  // Confusion without a target becomes command 0, which also turns the last argument true: the
  // corps is then done instead of holding an order aimed at nobody.
  if (command == kOrderConfusion && target == nullptr) command = 0;
  const CMapPoint face = s.FacingCell(k, destination);
  s.QueueCorpsOrder(k, IsInsideWarField(destination) ? &destination : nullptr, &face, command, ObjectArg(target),
                    command == 0);
}

void CTacticContext::Order(u32 command, CWarFieldObject* target) {
  s.QueueCorpsOrder(k, nullptr, nullptr, command, ObjectArg(target), false);
}

void CTacticContext::MoveFaceCommandDone(const CMapPoint& destination, const CMapPoint& face, u32 command,
                                         CWarFieldObject* target) {
  s.QueueCorpsOrder(k, IsInsideWarField(destination) ? &destination : nullptr, &face, command, ObjectArg(target),
                    true);
}

void CTacticContext::Fallback() {
  if (!CanMove()) {
    Hold();
    return;
  }
  Move(TowardEnemy());
}

// ---- what the tactics read ----

const CWarCorpsList& CTacticContext::Day() const {
  const CWarCorpsList* day = g_World.Battle().CorpsField();
  return day != nullptr ? *day : EmptyList();
}

CWarCorpsList CTacticContext::Marked(u32 mode) const {
  CWarCorpsList out;
  Day().CollectMarked(out, mode);
  return out;
}

CMapPoint CTacticContext::TowardEnemy(const CWarCorpsList& list) {
  // Starting from the corps' own cell means that a search which leaves out untouched yields "stay
  // here".
  CMapPoint out = k.Position();
  s.CellTowardEnemy(list, k, out);
  return out;
}

void CTacticContext::MoveBeside(const CWarCorpsList& list, bool flag) {
  CMapPoint destination;
  if (s.CellBesideCorps(list, &k, destination, flag) == nullptr) {
    Fallback();
    return;
  }
  Move(destination);
}

u8 CTacticContext::MissileCommand() const {
  return kind == kSiegeEngine ? k.SiegeEngineCommand() : CWarAIState::ArcheryCommand(k);
}

u16 CTacticContext::PowerOf(const CWarFieldObject* target) {
  // Null and installations count as power 0. The kind test is also what makes the cast below
  // valid.
  if (target == nullptr || target->Kind() != kWarObjectCorps) return 0;
  return static_cast<const CWarCorps*>(target)->CommandPower(kWarCommandNormalAttack);
}

CWarCorps* CTacticContext::FirstClearShot(CWarCorpsList& list, CMapPoint& destination) {
  // Each blocked target is removed, so the loop ends, but the caller's list is used up: after a
  // failure by exhaustion it is empty and must be collected again before reuse.
  while (!list.IsEmpty()) {
    CWarCorps* target = s.TargetAtHighestDanger(list);
    if (target == nullptr) return nullptr;
    if (s.ShootingPosition(range, k, target, destination)) return target;
    list.Remove(target);
  }
  return nullptr;
}

bool CTacticContext::ConfusionChance() {
  // The draw comes before the search for enemies, so a random number is spent even when there is
  // nobody to confuse.
  if (Random(4) != 0) return false;
  CWarCorpsList enemies;
  if (Day().CollectActiveEnemies(enemies, &k) == 0) return false;
  Order(kOrderConfusion, s.TargetAtHighestDanger(enemies));
  return true;
}

CWarCorps* CTacticContext::EnemyCommander() const {
  return CWarAIState::EnemyCommanderCorps(k.IsAttackerSide() ? kSideDefenders : kSideAttackers, nullptr);
}

bool CTacticContext::NearestToEnemyCommander(const CWarPointList& points, CMapPoint& out) {
  const CWarCorps* enemy = EnemyCommander();
  // Even on failure out is a usable cell, the corps' own, so a caller may ignore the result and
  // simply stay.
  if (enemy == nullptr || points.IsEmpty()) {
    out = k.Position();
    return false;
  }
  return CWarAIState::NearestOfList(points, enemy->Position(), &k, out);
}
