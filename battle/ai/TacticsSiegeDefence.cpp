// The siege defence tactics: the sally (3), which opens the gate against the besiegers, and
// holding the castle (7), which keeps to gate and palace, shoots from the walls and ambushes.
#include "battle/ai/TacticPlans.h"
#include "battle/ai/TacticSteps.h"
#include "battle/ai/Tactics.h"

namespace {

// An object serves one decision. OpenGate, ShootReachable, MeleeTarget and Ambush return true once
// they have issued a plan, so a caller must return at once on true, or the corps would get a
// second plan on top of the first.
class CSiegeDefence {
 public:
  CSiegeDefence(CWarAIState& state, CWarCorps& corps)
      : c(state, corps), m_gate(c.field.Gate()), m_palace(c.field.Palace()) {
    CWarCorpsList inside;
    // The null list makes the search run over the day's corps. Only the fact that somebody is
    // inside is kept; HoldMelee collects the list again when it needs the corps themselves.
    m_enemiesInside = CWarAIState::CollectEnemiesInside(c.k, nullptr, inside) > 0;
  }

  void Sally();
  void HoldCastle();

 private:
  bool GateClosed() const { return m_gate != nullptr && !m_gate->IsGateOpen(); }
  bool AtClosedGate() const { return c.Inside() && GateClosed(); }
  // The corps' own cell is written first, so even without an installation the caller gets a usable
  // destination. True means the found cell is next to the installation, not merely that a cell was
  // found.
  bool Approach(const CWarInstallation* installation, const CWarPointList& points, CMapPoint& out) {
    out = c.k.Position();
    return installation != nullptr && c.s.GateApproachCell(*installation, points, c.k, out, true);
  }
  // Drops the result of Approach: the caller gets a cell to move to even when it is still some way
  // from the installation.
  CMapPoint ApproachOf(const CWarInstallation* installation, const CWarPointList& points) {
    CMapPoint out;
    Approach(installation, points, out);
    return out;
  }
  CMapPoint GateApproach() { return ApproachOf(m_gate, c.range); }
  CMapPoint PalaceApproach() { return ApproachOf(m_palace, c.range); }
  // The gate's approach while it is closed, the palace's once it is open.
  CMapPoint CurrentApproach() { return GateClosed() ? GateApproach() : PalaceApproach(); }
  // False for every corps that is not the commander's, so the tests below pair it with the
  // commander flag before they treat false as weakness.
  bool Stronger() { return c.commander && CWarAIState::CompareSidePower(c.k); }
  // Enemies inside, nothing to strike: the commander to safety unless it alone outweighs its
  // side, the others to the palace.
  void MoveAgainstInside() {
    if (c.commander && !Stronger())
      c.Move(c.SafestInRange());
    else
      c.Move(PalaceApproach());
  }
  // The open-gate plan, when the gate's approach is beside it and it does not burn; false when
  // not possible (the destination is then the gate's approach).
  bool OpenGate(CMapPoint& destination) {
    // Approach must come first. It fills the destination that callers use after a failure, and its
    // false for a missing gate keeps the IsBurning call from a null pointer.
    if (!Approach(m_gate, c.range, destination) || m_gate->IsBurning()) return false;
    const CMapPoint face = m_gate->Position();
    // The final false leaves the done bit alone, so opening the gate does not by itself end the
    // corps' day.
    c.s.QueueCorpsOrder(c.k, &destination, &face, kOrderGate, ObjectArg(m_gate), false);
    return true;
  }
  bool ShootReachable(const CMapPoint& from) {
    // The search overwrites its start cell with the firing cell, so it works on a copy. After a
    // failure the caller can still move to the cell it passed in.
    CMapPoint destination = from;
    CWarCorps* t = c.s.ReachableMarkedTarget(c.k, c.Day(), destination);
    if (t == nullptr) return false;
    c.Strike(destination, t, c.MissileCommand());
    return true;
  }
  // A melee target of mode 0 struck with AttackCommandFor; false when none.
  bool MeleeTarget() {
    CWarCorpsList m0 = c.Marked(0);
    if (m0.IsEmpty()) return false;
    CMapPoint destination;
    bool allOut = false;
    // The list is a local copy because the choice moves its target to the head. The flag it
    // returns then decides whether AttackCommandFor may pick the all-out attack.
    CWarCorps* t = c.s.ChooseMeleeTarget(m0, c.k, destination, allOut);
    if (t == nullptr) return false;
    c.Strike(destination, t, CWarAIState::AttackCommandFor(c.k, t, allOut));
    return true;
  }
  // A BestAdjacentTarget of mode 0 beside the destination struck with 2 when the corps' power
  // exceeds the factor times its target's; else Move there.
  void StrikeWeakerOrMove(const CMapPoint& destination, u32 factor) {
    const CWarCorpsList m0 = c.Marked(0);
    bool allOut = false;
    CWarCorps* t = m0.IsEmpty() ? nullptr : c.s.BestAdjacentTarget(m0, c.k, destination, allOut);
    // The comparison is strict. With factor 10 and a target of power 30, a corps of power 301
    // strikes and one of 300 only moves; with factor 1 any advantage is enough.
    if (t != nullptr && c.Power() > factor * CTacticContext::PowerOf(t))
      c.Strike(destination, t, kOrderNormalAttack);
    else
      c.Move(destination);
  }
  bool Ambush() {
    CWarPointList open;
    // The open cells are collected last, after the cheap refusals, and an empty result refuses the
    // ambush too. A corps inside the castle therefore never ambushes.
    if (c.Inside() || !c.k.CanAmbush() || !CWarAIState::OpenCellsOf(c.range, open)) return false;
    const CMapPoint destination = ApproachOf(m_gate, open);
    c.MoveFaceCommandDone(destination, c.s.FacingCell(c.k, destination), kOrderAmbush, nullptr);
    return true;
  }
  void MoveHiddenToGate() {
    CWarPointList open;
    // The result is not tested: with no open cell the approach falls back to the corps' own cell,
    // so a hidden corps stays where it is instead of crossing other ground.
    CWarAIState::OpenCellsOf(c.range, open);
    c.Move(ApproachOf(m_gate, open));
  }

  void SallyMelee();
  void SallyMissiles();
  void HoldMelee();
  void HoldMissiles();
  void HoldCommanderOnWatch();
  void HoldMissileCommander();

  CTacticContext c;
  CWarInstallation* m_gate;
  CWarInstallation* m_palace;
  bool m_enemiesInside = false;
};

// ---- tactic 3 ----

void CSiegeDefence::Sally() {
  // Without attacks only a move is left to decide, and a corps that cannot move either just holds.
  // Everything in this branch returns, so the morale check and the attack plans below run only for
  // corps that can still attack.
  if (!c.HasAttacks()) {
    if (!c.CanMove()) {
      c.Hold();
      return;
    }
    // These two kinds move like fighters, towards the enemy or the palace. The other kinds look
    // for cells away from the enemy first.
    const bool meleeMoves = c.kind == CTacticContext::kMelee || c.kind == CTacticContext::kClass3;
    if (m_enemiesInside) {
      if (meleeMoves) {
        MoveAgainstInside();
        return;
      }
      CWarPointList away;
      if (!c.AwayCells(away)) {
        c.MoveBesideMarked();
        return;
      }
      CWarPointList castle;
      // Castle cells are preferred, but when none of the distant cells lies in the castle the
      // whole distant list is used, so the choice below never starts from an empty list.
      const CWarPointList& cells = CWarAIState::CastleCellsOf(away, castle) ? castle : away;
      c.Move(c.kind == CTacticContext::kArcher ? ApproachOf(m_palace, cells) : c.s.SafestCellInRange(cells, c.k));
      return;
    }
    // The commander is tested first, so it waits by the gate or the palace and is not sent towards
    // the enemy with the rest. Corps shut in behind a closed gate gather at it next, whatever
    // their kind.
    if (c.commander)
      c.Move(CurrentApproach());
    else if (AtClosedGate())
      c.Move(GateApproach());
    else if (meleeMoves)
      c.Move(c.TowardEnemy());
    else
      MoveSafeOrBeside(c);
    return;
  }
  // True means the encouragement was this decision's action, so no attack may follow it.
  if (c.commander && c.s.EncourageIfLowMorale(c.k)) return;
  if (c.kind == CTacticContext::kMelee)
    SallyMelee();
  else
    SallyMissiles();
}

void CSiegeDefence::SallyMelee() {
  // A commander that does not outweigh its side acts from the safest cell. The others strike if
  // they can, and with no target they fall through to the plans below.
  if (m_enemiesInside) {
    if (c.commander && !Stronger()) {
      CommanderMeleeFromSafety(c, c.SafestInRange());
      return;
    }
    if (MeleeTarget()) return;
  }
  CMapPoint destination;
  // Without a free ally the corps thinks only of the palace: it strikes just those contact targets
  // that stand beside the palace approach. Failing that, a commander may try betrayal, and
  // otherwise the corps holds and does not go out.
  if (!c.AnyFreeAlly()) {
    destination = PalaceApproach();
    CWarCorpsList beside;
    c.Day().CollectMarkedBeside(beside, destination);
    CWarCorpsList candidates;
    for (CWarCorps* x : beside)
      if (x->HasMark(CWarFieldObject::kMarkContactTarget)) candidates.AddTail(x);
    bool allOut = false;
    // The choice replaces the palace approach in destination with the free cell beside its target,
    // so the strike starts from there.
    if (!candidates.IsEmpty())
      if (CWarCorps* t = c.s.ChooseMeleeTarget(candidates, c.k, destination, allOut)) {
        c.Strike(destination, t, kOrderNormalAttack);
        return;
      }
    if (c.commander && c.s.TryBetrayal(c.k)) return;
    c.Hold();
    return;
  }
  if (AtClosedGate()) {
    // OpenGate has already set the destination when it returns false, so the corps walks to the
    // gate's approach and can open it in a later decision.
    if (!OpenGate(destination)) c.Move(destination);
    return;
  }
  if (c.commander && !Stronger()) {
    CommanderMeleeFromSafety(c, CurrentApproach());
    return;
  }
  // Reached only with the gate open or missing, or by a corps outside. Betrayal is tried after
  // this, so a commander with something to strike does not spend its action on it.
  if (MeleeTarget()) return;
  if (c.commander) {
    if (c.s.TryBetrayal(c.k)) return;
    c.Move(CurrentApproach());
    return;
  }
  c.Move(c.TowardEnemy());
}

void CSiegeDefence::SallyMissiles() {
  const bool class3 = c.kind == CTacticContext::kClass3;
  const bool weakCommander = c.commander && !Stronger();
  if (m_enemiesInside) {
    // Charging comes before shooting for this kind, but a weak commander is kept out of it and
    // goes on to the shooting test.
    if (class3 && !weakCommander && ChargeWithRoom(c, false)) return;
    if (ShootAtMostEndangered(c)) return;
    if (!c.AnyFreeAlly()) {
      const CMapPoint destination = PalaceApproach();
      if (class3) {
        CWarCorpsList beside;
        c.Day().CollectMarkedBeside(beside, destination);
        // A charge needs an enemy that is both beside the palace approach and in the mode 3 list.
        // The first match is taken without ranking, and the corps charges from the approach
        // itself.
        const CWarCorpsList m3 = c.Marked(3);
        for (CWarCorps* x : beside)
          if (m3.Find(x) >= 0) {
            c.Strike(destination, x, kOrderCharge);
            return;
          }
      }
      if (ShootReachable(destination)) return;
      if (c.commander && c.s.TryBetrayal(c.k)) return;
      if (class3)
        c.Move(c.SafestInRange());
      else
        c.Hold();
      return;
    }
  }
  CMapPoint destination;
  if (AtClosedGate()) {
    // Opening the gate comes before shooting. If it fails, destination holds the gate's approach,
    // which serves as the start of the shooting search and then as the goal of the plain move.
    if (OpenGate(destination)) return;
    if (ShootReachable(destination)) return;
    c.Move(destination);
    return;
  }
  if (class3 && weakCommander) {
    if (c.s.TryBetrayal(c.k)) return;
    destination = CurrentApproach();
    if (!ShootReachable(destination)) c.Move(destination);
    return;
  }
  // A commander of this kind never charges here: the weak one has left above and the strong one
  // goes on to shoot.
  if (class3 && !c.commander && ChargeWithRoom(c, true)) return;
  if (ShootAtMostEndangered(c)) return;
  if (c.commander) {
    if (c.s.TryBetrayal(c.k)) return;
    c.Move(CurrentApproach());
    return;
  }
  c.Move(c.TowardEnemy());
}

// ---- tactic 7 ----

void CSiegeDefence::HoldCastle() {
  // A siege engine is never treated as hidden, so it keeps its own movement rule below.
  const bool hidden = c.k.IsHidden() && c.kind != CTacticContext::kSiegeEngine;
  if (!c.HasAttacks()) {
    if (!c.CanMove()) {
      c.Hold();
      return;
    }
    if (c.kind == CTacticContext::kSiegeEngine) {
      CWarPointList away;
      if (!c.AwayCells(away)) {
        c.MoveBesideMarked();
        return;
      }
      CWarPointList castle;
      // Castle cells are looked up only with enemies inside. In the other case the castle list
      // stays empty, and the flag keeps it from being used.
      const bool useCastle = m_enemiesInside && CWarAIState::CastleCellsOf(away, castle);
      c.Move(ApproachOf(m_palace, useCastle ? castle : away));
      return;
    }
    if (m_enemiesInside) {
      MoveAgainstInside();
      return;
    }
    if (hidden) {
      if (c.kind == CTacticContext::kMelee) {
        MoveHiddenToGate();
      } else {
        CWarPointList away;
        // As with the open cells, an empty list needs no test: the approach is then the corps' own
        // cell.
        CWarAIState::CellsAwayFromEnemyOf(c.range, away);
        c.Move(ApproachOf(m_gate, away));
      }
      return;
    }
    c.Move(c.commander ? PalaceApproach() : GateApproach());
    return;
  }
  if (c.commander && c.s.EncourageIfLowMorale(c.k)) return;
  if (c.kind == CTacticContext::kMelee)
    HoldMelee();
  else
    HoldMissiles();
}

// Betrayal and confusion are tried before any move because each of them, when it succeeds, is the
// whole action. After that the commander strikes from its post only with more than ten times the
// target's power.
void CSiegeDefence::HoldCommanderOnWatch() {
  if (c.s.TryBetrayal(c.k)) return;
  if (c.ConfusionChance()) return;
  StrikeWeakerOrMove(c.AnyMainOfSide() ? c.SafestInRange() : PalaceApproach(), 10);
}

void CSiegeDefence::HoldMelee() {
  if (m_enemiesInside) {
    if (c.commander && !Stronger()) {
      if (c.s.TryBetrayal(c.k)) return;
      StrikeWeakerOrMove(c.SafestInRange(), 10);
      return;
    }
    CWarCorpsList inside;
    CWarAIState::CollectEnemiesInside(c.k, nullptr, inside);
    CWarCorpsList candidates;
    for (CWarCorps* x : inside)
      if (x->HasMark(CWarFieldObject::kMarkContactTarget)) candidates.AddTail(x);
    if (candidates.IsEmpty()) {
      if (c.commander)
        HoldCommanderOnWatch();
      else
        c.Move(PalaceApproach());
      return;
    }
    CMapPoint destination;
    bool allOut = false;
    CWarCorps* t = c.s.ChooseMeleeTarget(candidates, c.k, destination, allOut);
    // Only an all-out attack is accepted from this first choice. Otherwise both target and cell
    // are chosen anew below, so that the power test and the strike refer to the same pair.
    if (t != nullptr && allOut) {
      c.Strike(destination, t, kOrderAllOutAttack);
      return;
    }
    t = c.s.CellBesideCorps(candidates, &c.k, destination, false);
    // Turns an assassination into a normal attack and forbids the all-out attack, leaving the
    // other commands as chosen.
    const auto plain = [&](CWarCorps* x) {
      const u8 command = CWarAIState::AttackCommandFor(c.k, x, false);
      return command == kOrderAssassination ? u8(kOrderNormalAttack) : command;
    };
    if (t != nullptr && c.Power() > CTacticContext::PowerOf(t)) {
      c.Strike(destination, t, c.commander ? u8(kOrderNormalAttack) : plain(t));
      return;
    }
    if (c.commander) {
      HoldCommanderOnWatch();
      return;
    }
    // A corps that is not stronger still strikes an enemy standing next to the palace, since
    // holding the palace matters more than the odds. The commander has already left above and
    // takes no such risk.
    if (t != nullptr && m_palace != nullptr && WarCellDistance(t->Position(), m_palace->Position()) == 1) {
      c.Strike(destination, t, plain(t));
      return;
    }
    StrikeWeakerOrMove(PalaceApproach(), 10);
    return;
  }
  if (c.k.IsHidden()) {
    MoveHiddenToGate();
    return;
  }
  if (c.commander) {
    HoldCommanderOnWatch();
    return;
  }
  if (Ambush()) return;
  CWarPointList away;
  const bool useAway = c.Inside() && c.AwayCells(away);
  // Inside, the corps prefers cells away from the enemy and uses its full range if there are none.
  // Factor 1 lets it strike any weaker enemy beside its post.
  StrikeWeakerOrMove(ApproachOf(m_gate, useAway ? away : c.range), 1);
}

void CSiegeDefence::HoldMissileCommander() {
  if (c.s.TryBetrayal(c.k)) return;
  if (c.ConfusionChance()) return;
  const CMapPoint destination = c.AnyMainOfSide() ? c.SafestInRange() : PalaceApproach();
  if (!ShootReachable(destination)) c.Move(destination);
}

void CSiegeDefence::HoldMissiles() {
  const bool engine = c.kind == CTacticContext::kSiegeEngine;
  if (m_enemiesInside) {
    CWarCorpsList m1 = c.Marked(1);
    if (m1.IsEmpty()) {
      if (c.commander)
        HoldMissileCommander();
      else
        c.Move(PalaceApproach());
      return;
    }
    CWarCorps* t = c.s.TargetAtHighestDanger(m1);
    CMapPoint destination;
    const bool clear = c.s.ShootingPosition(c.range, c.k, t, destination);
    const bool byPalace = m_palace != nullptr && WarCellDistance(t->Position(), m_palace->Position()) == 1;
    // A commander shoots only from a cell with no enemy beside it, unless the target threatens the
    // palace directly. The other corps accept a cell in contact.
    if (clear || !c.commander || byPalace) {
      c.Strike(destination, t, c.MissileCommand());
      return;
    }
    HoldMissileCommander();
    return;
  }
  if (!engine && c.k.IsHidden()) {
    MoveHiddenToGate();
    return;
  }
  // Shooting from the walls: only from castle cells of the range.
  CWarCorpsList outside;
  if (c.Inside() && CWarAIState::CollectEnemiesOutside(c.k, nullptr, outside) > 0) {
    CWarCorpsList m1 = c.Marked(1);
    CWarPointList castle;
    if (!m1.IsEmpty() && CWarAIState::CastleCellsOf(c.range, castle)) {
      // Targets are tried from the highest danger down. One that no castle cell can fire at yields
      // the cell (15, 15), fails the field test and is removed, so the loop ends at the latest
      // when the list is empty.
      while (!m1.IsEmpty()) {
        CWarCorps* t = c.s.TargetAtHighestDanger(m1);
        CMapPoint destination;
        c.s.ShootingPosition(castle, c.k, t, destination);
        if (IsInsideWarField(destination)) {
          c.Strike(destination, t, c.MissileCommand());
          return;
        }
        m1.Remove(t);
      }
    }
  }
  if (c.commander) {
    HoldMissileCommander();
    return;
  }
  // With no shot from the walls the corps closes up to the gate. The ambush and the shooting on
  // the way below are thus left to corps outside.
  if (c.Inside()) {
    c.Move(GateApproach());
    return;
  }
  if (!engine && Ambush()) return;
  const CMapPoint destination = GateApproach();
  if (!ShootReachable(destination)) c.Move(destination);
}

}  // namespace

void TacticSally(CWarAIState& state, CWarCorps& corps) { CSiegeDefence(state, corps).Sally(); }

void TacticHoldCastle(CWarAIState& state, CWarCorps& corps) { CSiegeDefence(state, corps).HoldCastle(); }
