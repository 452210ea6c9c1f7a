// The siege attack tactics: storming the castle (2) and the cautious siege (6), which follows
// the storm step by step but for its commander and its strength test.
#include "battle/ai/TacticPlans.h"
#include "battle/ai/TacticSteps.h"
#include "battle/ai/Tactics.h"

namespace {

// Plays one corps for both siege tactics, with m_cautious marking where they differ. Run sends a
// corps without attacks on a plain move; otherwise it lets the commander encourage, keeps the
// storm's weaker commander in safety and passes on to Melee or Missiles. Those two try enemy corps
// first, then the commander's stratagem, then a building: the gate while the corps is outside and
// the gate closed, else the palace. Each step that queues an order ends the routine.
class CSiegeAttack {
 public:
  CSiegeAttack(CWarAIState& state, CWarCorps& corps, bool cautious)
      : c(state, corps), m_cautious(cautious), m_gate(c.field.Gate()), m_palace(c.field.Palace()) {}

  void Run();

 private:
  // A field without a gate counts as not closed, which sends the corps to the palace. When this is
  // true m_gate is not null, and the code behind OutsideClosed relies on that to dereference it.
  bool GateClosed() const { return m_gate != nullptr && !m_gate->IsGateOpen(); }
  bool OutsideClosed() const { return !c.Inside() && GateClosed(); }
  // GateApproachCell into the destination; true when it is next to the installation.
  bool Approach(const CWarInstallation* installation, const CWarPointList& points, bool strict, CMapPoint& out) {
    // Set first, so that a missing installation leaves the corps' own cell. Run and Melee read
    // that cell as "no approach found".
    out = c.k.Position();
    return installation != nullptr && c.s.GateApproachCell(*installation, points, c.k, out, strict);
  }
  CMapPoint ApproachCell(const CWarInstallation* installation, const CWarPointList& points, bool strict) {
    CMapPoint out;
    Approach(installation, points, strict, out);
    return out;
  }
  // Move there, face the palace, no command, done.
  void TowardPalace(const CMapPoint& destination) {
    if (m_palace == nullptr) {
      c.Fallback();
      return;
    }
    c.MoveFaceCommandDone(destination, m_palace->Position(), 0, nullptr);
  }
  // The approach over the range's cells away from the enemy, else beside a marked corps.
  void MoveApproachAway(const CWarInstallation* installation, bool strict) {
    CWarPointList away;
    if (c.AwayCells(away))
      c.Move(ApproachCell(installation, away, strict));
    else
      c.MoveBesideMarked();
  }
  void MissileNoAttacks(bool mayClimb);
  void Melee();
  void Missiles();
  // The commander's betrayal (and, cautious, its confusion); true when it queued.
  bool CommanderStratagem() {
    if (!c.commander) return false;
    if (c.s.TryBetrayal(c.k)) return true;
    return m_cautious && c.ConfusionChance();
  }

  // Must stay declared ahead of the two installation pointers: members are initialized in
  // declaration order, and both pointers are read from c.field.
  CTacticContext c;
  const bool m_cautious;
  CWarInstallation* m_gate;
  CWarInstallation* m_palace;
};

void CSiegeAttack::MissileNoAttacks(bool mayClimb) {
  if (OutsideClosed()) {
    if (mayClimb) {
      const u8 d = c.s.WallBreachDirection(c.k, c.k.Position());
      // Directions are 0 to 3; a larger value means there is no wall to breach from this cell, and
      // the corps makes for the gate instead.
      if (d < 4) {
        CMapPoint n = c.k.Position();
        StepWarCell(n, d);
        c.Move(n);
        return;
      }
    }
    MoveApproachAway(m_gate, false);
    return;
  }
  MoveApproachAway(m_palace, true);
}

void CSiegeAttack::Run() {
  if (!c.HasAttacks()) {
    if (!c.CanMove()) {
      c.Hold();
      return;
    }
    if (c.kind == CTacticContext::kMelee) {
      CMapPoint destination;
      if (c.Inside()) {
        TowardPalace(ApproachCell(m_palace, c.range, true));
      } else if (GateClosed()) {
        // A corps without free allies goes for the gate. With allies about, it first tries a
        // single step through a breach direction and turns to the gate only when there is none.
        if (!c.AnyFreeAlly()) {
          destination = ApproachCell(m_gate, c.range, true);
        } else {
          const u8 d = c.s.WallBreachDirection(c.k, c.k.Position());
          destination = c.k.Position();
          if (d < 4)
            StepWarCell(destination, d);
          else
            destination = ApproachCell(m_gate, c.range, false);
        }
        c.Move(destination);
      } else {
        destination = ApproachCell(m_palace, c.range, true);
        // Getting its own cell back means that the palace cannot be approached, so the corps takes
        // the safest cell rather than standing still.
        if (destination == c.k.Position())
          c.Move(c.SafestInRange());
        else
          TowardPalace(destination);
      }
      return;
    }
    // Only the archer kind may step over the wall; class 3 and siege engines must wait for the
    // gate.
    MissileNoAttacks(c.kind == CTacticContext::kArcher);
    return;
  }
  if (c.commander && c.s.EncourageIfLowMorale(c.k)) return;
  if (!m_cautious && c.commander && !CWarAIState::CompareSidePower(c.k)) {
    if (c.kind == CTacticContext::kMelee)
      CommanderMeleeFromSafety(c, c.SafestInRange());
    else
      CommanderMissileFromSafety(c);
    return;
  }
  if (c.kind == CTacticContext::kMelee)
    Melee();
  else
    Missiles();
}

void CSiegeAttack::Melee() {
  CWarCorpsList m0 = c.Marked(0);
  if (!m0.IsEmpty()) {
    CMapPoint destination;
    bool allOut = false;
    if (CWarCorps* t = c.s.ChooseMeleeTarget(m0, c.k, destination, allOut)) {
      // The storm strikes its chosen target at any odds. The cautious siege wants an all-out
      // attack or strictly greater power, and otherwise goes on to the stratagem and the
      // buildings.
      if (!m_cautious) {
        c.Strike(destination, t, CWarAIState::AttackCommandFor(c.k, t, allOut));
        return;
      }
      if (allOut) {
        c.Strike(destination, t, kOrderAllOutAttack);
        return;
      }
      if (c.Power() > CTacticContext::PowerOf(t)) {
        c.Strike(destination, t, kOrderNormalAttack);
        return;
      }
    }
  }
  if (CommanderStratagem()) return;
  CMapPoint destination;
  if (OutsideClosed()) {
    CWarPointList outside;
    CWarAIState::OutsideCellsOf(c.range, outside);
    Approach(m_gate, outside, true, destination);
    // The strike needs a cell directly beside the gate, at distance 1. From distance 2 or more the
    // corps only moves closer, without a command, and is done.
    if (WarCellDistance(destination, m_gate->Position()) == 1)
      c.Strike(destination, m_gate, kOrderNormalAttack);
    else
      c.MoveFaceCommandDone(destination, c.s.FacingCell(c.k, destination), 0, nullptr);
    return;
  }
  bool ok = Approach(m_palace, c.range, false, destination);
  // Only a destination one step away is tested for a wall. Going from (5,5) to (5,4), the step
  // back along CameFrom lands on (5,5), so a wall on that edge cancels the strike. If the path
  // came round by another cell, the step back ends elsewhere and the strike stands.
  if (ok && WarCellDistance(destination, c.k.Position()) == 1) {
    // A first step across a wall is no way to strike the palace.
    CMapPoint back = destination;
    const u8 came = c.field.Cell(destination).CameFrom();
    if (StepWarCell(back, came) && back == c.k.Position()) {
      const CWarEdge* edge = c.field.EdgeAt(destination, came);
      if (edge != nullptr && edge->Has(CWarEdge::kWall)) ok = false;
    }
  }
  if (ok) {
    c.Strike(destination, m_palace, CWarAIState::MeleeFireCommand(c.k, m_palace));
    return;
  }
  // The strike was ruled out, so the approach is searched again with the strict flag, this time
  // just to move nearer.
  destination = ApproachCell(m_palace, c.range, true);
  if (destination == c.k.Position())
    c.Move(c.SafestInRange());
  else
    TowardPalace(destination);
}

void CSiegeAttack::Missiles() {
  const bool class3 = c.kind == CTacticContext::kClass3;
  const bool engine = c.kind == CTacticContext::kSiegeEngine;
  // A commander of class 3 never charges here (the storm's commander with the side's power
  // behind it, and every commander of the cautious siege).
  if (class3 && !c.commander && ChargeWithRoom(c, false)) return;
  if (ShootAtMostEndangered(c)) return;
  if (CommanderStratagem()) return;
  CMapPoint destination;
  if (engine) {
    CWarInstallation* aim = OutsideClosed() ? m_gate : m_palace;
    // The null test covers a field without a palace. An engine whose building lacks the ranged
    // mark moves instead of firing.
    if (aim != nullptr && aim->HasMark(CWarFieldObject::kMarkRangedTarget)) {
      c.s.ShootingPosition(c.range, c.k, aim, destination);
      c.Strike(destination, aim, c.MissileCommand());
      return;
    }
    MoveApproachAway(aim, aim == m_palace);
    return;
  }
  if (OutsideClosed()) {
    CWarPointList outside;
    CWarAIState::OutsideCellsOf(c.range, outside);
    if (Approach(m_gate, outside, true, destination)) {
      // Class 7 is of the archer kind but attacks the gate plainly, as class 3 does; class 1 gets
      // the command chosen for the installation.
      const bool plain = class3 || c.kindClass == 7;
      c.Strike(destination, m_gate, plain ? u8(kOrderNormalAttack) : CWarAIState::InstallationFireCommand(c.k, *m_gate));
      return;
    }
    // No cell next to the gate can be reached, so a cell to shoot from is sought among the same
    // outside cells.
    if (c.s.SiegeEngineTargetCell(c.k, *m_gate, outside, destination)) {
      c.Strike(destination, m_gate, kOrderFireArrows);
      return;
    }
    MoveApproachAway(m_gate, false);
    return;
  }
  if (Approach(m_palace, c.range, true, destination)) {
    c.Strike(destination, m_palace,
             class3 ? u8(kOrderNormalAttack) : CWarAIState::InstallationFireCommand(c.k, *m_palace));
    return;
  }
  MoveApproachAway(m_palace, true);
}

}  // namespace

void TacticStormCastle(CWarAIState& state, CWarCorps& corps) { CSiegeAttack(state, corps, false).Run(); }

void TacticCautiousSiege(CWarAIState& state, CWarCorps& corps) { CSiegeAttack(state, corps, true).Run(); }
