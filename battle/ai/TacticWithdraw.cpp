// The withdrawal (8): the defending commander makes for the border and orders the retreat
// there, the attacking one keeps to safety; the others cover him toward the enemy commander.
#include "battle/ai/TacticPlans.h"
#include "battle/ai/Tactics.h"

namespace {

bool OnBorder(const CMapPoint& p) {
  return p.x == 0 || p.y == 0 || p.x == kWarFieldSize - 1 || p.y == kWarFieldSize - 1;
}

// The commander's way out; false when the retreat was queued in its place.
bool WayOut(CTacticContext& c, CMapPoint& out) {
  if (c.k.IsAttackerSide()) {
    out = c.SafestInRange();
    return true;
  }
  if (OnBorder(c.k.Position())) {
    c.s.QueueCorpsOrder(c.k, nullptr, nullptr, kOrderRetreat, 0, true);
    return false;
  }
  out = c.s.EscapePath(c.k);
  return true;
}

// The cell of the points nearest to the enemy commander, else the corps' own.
CMapPoint NearestToCommander(CTacticContext& c, const CWarPointList& points) {
  CMapPoint out;
  c.NearestToEnemyCommander(points, out);
  return out;
}

bool Ambush(CTacticContext& c) {
  CWarPointList open;
  if (!c.k.CanAmbush() || !CWarAIState::OpenCellsOf(c.range, open)) return false;
  const CMapPoint destination = NearestToCommander(c, open);
  c.MoveFaceCommandDone(destination, c.s.FacingCell(c.k, destination), kOrderAmbush, nullptr);
  return true;
}

// The commander's first steps: his orders, a confusion by chance, his way out; false when the
// routine is over.
bool CommanderOpening(CTacticContext& c, CMapPoint& destination) {
  if (c.s.CommanderOrders(c.k)) return false;
  if (c.ConfusionChance()) return false;
  return WayOut(c, destination);
}

}  // namespace

void TacticWithdraw(CWarAIState& state, CWarCorps& corps) {
  CTacticContext c(state, corps);
  const bool hidden = c.k.IsHidden() && c.kind != CTacticContext::kSiegeEngine;
  CMapPoint destination;
  if (!c.HasAttacks()) {
    if (!c.CanMove()) {
      c.Hold();
      return;
    }
    if (c.commander) {
      if (WayOut(c, destination)) c.Move(destination);
      return;
    }
    if (c.kind == CTacticContext::kSiegeEngine) {
      CWarCorpsList only;
      if (CWarCorps* enemy = c.EnemyCommander()) only.AddTail(enemy);
      c.Move(c.TowardEnemy(only));
      return;
    }
    CWarPointList points;
    if (hidden) {
      CWarAIState::OpenCellsOf(c.range, points);
    } else {
      points.AppendAll(c.range);
    }
    c.Move(NearestToCommander(c, points));
    return;
  }
  if (hidden) {
    CWarPointList away;
    CWarAIState::CellsAwayFromEnemyOf(c.range, away);
    c.Move(NearestToCommander(c, away));
    return;
  }
  if (c.kind == CTacticContext::kMelee) {
    if (c.commander) {
      if (!CommanderOpening(c, destination)) return;
      const CWarCorpsList m0 = c.Marked(0);
      bool allOut = false;
      CWarCorps* t = m0.IsEmpty() ? nullptr : c.s.BestAdjacentTarget(m0, c.k, destination, allOut);
      if (t != nullptr && c.Power() > 10u * CTacticContext::PowerOf(t))
        c.Strike(destination, t, kOrderNormalAttack);
      else
        c.Move(destination);
      return;
    }
    if (Ambush(c)) return;
    destination = NearestToCommander(c, c.range);
    const CWarCorpsList m0 = c.Marked(0);
    bool allOut = false;
    CWarCorps* t = m0.IsEmpty() ? nullptr : c.s.BestAdjacentTarget(m0, c.k, destination, allOut);
    if (t != nullptr && c.Power() > CTacticContext::PowerOf(t))
      c.Strike(destination, t, kOrderNormalAttack);
    else
      c.Move(destination);
    return;
  }
  // Archers, class 3 and siege engines.
  if (c.commander) {
    if (!CommanderOpening(c, destination)) return;
    CWarCorps* t = c.Marked(1).IsEmpty() ? nullptr : c.s.ReachableMarkedTarget(c.k, c.Day(), destination);
    if (t != nullptr)
      c.Strike(destination, t, c.MissileCommand());
    else
      c.Move(destination);
    return;
  }
  if (c.kind != CTacticContext::kSiegeEngine && Ambush(c)) return;
  destination = NearestToCommander(c, c.range);
  if (CWarCorps* t = c.s.ReachableMarkedTarget(c.k, c.Day(), destination)) {
    c.MoveFaceCommandDone(destination, t->Position(), c.MissileCommand(), t);
    return;
  }
  c.Move(destination);
}
