// The field tactics: the all-out attack (1), the engagement (4) and the skirmish (5).
#include "battle/ai/TacticPlans.h"
#include "battle/ai/Tactics.h"
#include "battle/ai/TacticSteps.h"

// ---- steps several tactics share ----

void CommanderMeleeFromSafety(CTacticContext& c, const CMapPoint& destination) {
  // True means the betrayal has already queued its order, so the routine must end here; a further
  // plan would queue a second one.
  if (c.s.TryBetrayal(c.k)) return;
  const CWarCorpsList m0 = c.Marked(0);
  if (!m0.IsEmpty()) {
    bool allOut = false;
    // The search is made around the destination the caller chose; the commander does not leave his
    // safe cell to get at a better target.
    if (CWarCorps* t = c.s.BestAdjacentTarget(m0, c.k, destination, allOut)) {
      u8 command = CWarAIState::AttackCommandFor(c.k, t, allOut);
      // Only an all-out attack is kept. Another answer, such as an assassination, is replaced by
      // the normal attack.
      if (command != kOrderAllOutAttack) command = kOrderNormalAttack;
      c.Strike(destination, t, command);
      return;
    }
  }
  c.Support(destination);
}

void CommanderMissileFromSafety(CTacticContext& c) {
  if (c.s.TryBetrayal(c.k)) return;
  CMapPoint destination = c.SafestInRange();
  // The safest cell is handed in as the starting destination, and both the strike and the support
  // below use whatever the variable holds after this call.
  if (CWarCorps* t = c.s.ReachableMarkedTarget(c.k, c.Day(), destination)) {
    c.Strike(destination, t, c.MissileCommand());
    return;
  }
  c.Support(destination);
}

bool ShootAtMostEndangered(CTacticContext& c) {
  CWarCorpsList m1 = c.Marked(1);
  // False comes only from an empty mode 1 list. Past this point an order is queued in every case,
  // since Strike falls back by itself, so callers must stop on true.
  if (m1.IsEmpty()) return false;
  CWarCorps* t = c.s.TargetAtHighestDanger(m1);
  CMapPoint destination;
  c.s.ShootingPosition(c.range, c.k, t, destination);
  c.Strike(destination, t, c.MissileCommand());
  return true;
}

bool ChargeWithRoom(CTacticContext& c, bool alwaysCharge) {
  const CWarCorpsList m3 = c.Marked(3);
  if (m3.IsEmpty()) return false;
  CMapPoint destination;
  CWarCorps* t = c.s.CellBesideCorps(m3, &c.k, destination, false);
  if (t == nullptr) return false;
  // With alwaysCharge the command is fixed, as tactics 4 and 5 ask for; tactic 1 and the siege
  // tactics let AttackCommandFor choose, with the all-out flag off.
  c.Strike(destination, t, alwaysCharge ? u8(kOrderCharge) : CWarAIState::AttackCommandFor(c.k, t, false));
  return true;
}

void MoveSafeOrBeside(CTacticContext& c) {
  CMapPoint destination;
  if (c.s.SafestFreeCell(c.range, destination)) {
    c.Move(destination);
    return;
  }
  c.MoveBesideMarked();
}

namespace {

// Tactic 1 step 3 past the melee target: the commander's betrayal and support, else on.
void CommanderSupportOrOn(CTacticContext& c) {
  // Betrayal and support belong to the commander alone. Without a free ally he has nobody to
  // support and advances like the other corps.
  if (c.commander) {
    if (c.s.TryBetrayal(c.k)) return;
    if (c.AnyFreeAlly()) {
      c.Support(c.SafestInRange());
      return;
    }
  }
  c.Move(c.TowardEnemy());
}

bool MeleeTarget(CTacticContext& c) {
  CWarCorpsList m0 = c.Marked(0);
  if (m0.IsEmpty()) return false;
  CMapPoint destination;
  bool allOut = false;
  // One call fills three results that belong together: the target, the cell to strike from and
  // whether the attack should be all-out. The flag must reach AttackCommandFor unchanged.
  CWarCorps* t = c.s.ChooseMeleeTarget(m0, c.k, destination, allOut);
  if (t == nullptr) return false;
  c.Strike(destination, t, CWarAIState::AttackCommandFor(c.k, t, allOut));
  return true;
}

void AllOutNoAttacks(CTacticContext& c) {
  // The caller has already checked that the corps can move, so each branch here ends in a move and
  // none has to consider Hold.
  if (c.kind != CTacticContext::kMelee) {
    MoveSafeOrBeside(c);
    return;
  }
  if (c.commander) {
    // The commander keeps to safety only while a free ally remains; the last one standing goes
    // toward the enemy.
    c.Move(c.AnyFreeAlly() ? c.SafestInRange() : c.TowardEnemy());
    return;
  }
  const CWarCorpsList m2 = c.Marked(2);
  if (!m2.IsEmpty())
    c.MoveBeside(m2, true);
  else
    c.Move(c.TowardEnemy());
}

// Tactic 4's commander with missiles: the first clear shot, else from safety.
void EngageMissileCommander(CTacticContext& c) {
  // The caller has made sure that the mode 1 list is not empty. This copy is consumed by
  // FirstClearShot.
  CWarCorpsList m1 = c.Marked(1);
  CMapPoint destination;
  if (CWarCorps* t = c.FirstClearShot(m1, destination)) {
    c.Strike(destination, t, c.MissileCommand());
    return;
  }
  if (c.s.TryBetrayal(c.k)) return;
  // The failed search removed its targets from m1, so the list is collected anew for the last
  // resort at the end of the routine.
  m1 = c.Marked(1);
  if (c.AnyMainOfSide()) {
    destination = c.SafestInRange();
    if (CWarCorps* t = c.s.ReachableMarkedTarget(c.k, c.Day(), destination))
      c.Strike(destination, t, c.MissileCommand());
    else
      c.Move(destination);
    return;
  }
  // Reached when AnyMainOfSide is false: the commander goes for the target at the highest danger
  // although the search above found no clear shot.
  CWarCorps* t = c.s.TargetAtHighestDanger(m1);
  c.s.ShootingPosition(c.range, c.k, t, destination);
  c.Strike(destination, t, c.MissileCommand());
}

// Tactic 4 step 3: nothing in close reach.
void EngageNothingInReach(CTacticContext& c) {
  if (c.commander) {
    if (c.s.TryBetrayal(c.k)) return;
    // The commander stays back only while AnyMainOfSide holds; otherwise he advances as his
    // subordinates do.
    c.Move(c.AnyMainOfSide() ? c.SafestInRange() : c.TowardEnemy());
    return;
  }
  c.Move(c.TowardEnemy());
}

// ---- the skirmish's moves ----

void MoveHidden(CTacticContext& c) {
  CWarPointList open;
  // A hidden corps chooses only among the cells OpenCellsOf takes from its range, and it moves
  // without a command even when it has attacks left.
  CWarAIState::OpenCellsOf(c.range, open);
  CMapPoint destination;
  c.s.MostDangerousOtherCell(open, c.k, destination);
  c.Move(destination);
}

void TowardCommander(CTacticContext& c) {
  CWarCorps* enemy = c.EnemyCommander();
  if (enemy == nullptr) {
    c.Fallback();
    return;
  }
  CWarCorpsList only;
  // A list holding just the enemy commander makes TowardEnemy aim at him rather than at whichever
  // enemy of the day's list it would pick.
  only.AddTail(enemy);
  c.Move(c.TowardEnemy(only));
}

void AmbushOrTowardCommander(CTacticContext& c) {
  CWarPointList open;
  // Both conditions are needed: the corps must be able to ambush and its range must offer an open
  // cell. If either fails it marches on the enemy commander instead.
  if (c.k.CanAmbush() && CWarAIState::OpenCellsOf(c.range, open)) {
    CMapPoint destination;
    c.s.MostDangerousOtherCell(open, c.k, destination);
    c.MoveFaceCommandDone(destination, c.s.FacingCell(c.k, destination), kOrderAmbush, nullptr);
    return;
  }
  TowardCommander(c);
}

void MoveAwayOrBeside(CTacticContext& c) {
  CWarPointList away;
  // Cells away from the enemy come first, and the safest of them is taken. Only when there are
  // none does the corps seek cover beside a marked corps of mode 2.
  if (c.AwayCells(away)) {
    c.Move(c.s.SafestCellInRange(away, c.k));
    return;
  }
  c.MoveBesideMarked();
}

// The skirmishing commander's missiles: the first clear shot, else betrayal, confusion, and
// from safety.
void SkirmishMissileCommander(CTacticContext& c, bool reachable) {
  CWarCorpsList m1 = c.Marked(1);
  CMapPoint destination;
  if (CWarCorps* t = c.FirstClearShot(m1, destination)) {
    c.Strike(destination, t, c.MissileCommand());
    return;
  }
  // Betrayal goes before confusion, and each ends the routine when it returns true because its
  // order is then queued. The confusion succeeds at most one time in four, so the steps below stay
  // the usual outcome.
  if (c.s.TryBetrayal(c.k)) return;
  if (c.ConfusionChance()) return;
  destination = c.SafestInRange();
  // Class 3 passes false and so skips this second search: with no clear shot and no stratagem its
  // commander simply withdraws to the safest cell.
  if (reachable)
    if (CWarCorps* t = c.s.ReachableMarkedTarget(c.k, c.Day(), destination)) {
      c.Strike(destination, t, c.MissileCommand());
      return;
    }
  c.Move(destination);
}

}  // namespace

// ---- tactic 1 ----

void TacticAllOutAttack(CWarAIState& state, CWarCorps& corps) {
  CTacticContext c(state, corps);
  if (!c.HasAttacks()) {
    if (!c.CanMove())
      c.Hold();
    else
      AllOutNoAttacks(c);
    return;
  }
  // The side comparison is made for the commander alone. For other corps stronger stays false and
  // is not read.
  const bool stronger = c.commander && CWarAIState::CompareSidePower(c.k);
  if (c.commander) {
    // Encouragement outranks the fight: when it returns true its order is queued and the
    // commander's turn is over, whatever targets are in reach.
    if (c.s.EncourageIfLowMorale(c.k)) return;
    // The commander of a side that fails the comparison does not join the assault; he acts from a
    // safe cell. The switch below therefore sees him only when his side passed it.
    if (!stronger) {
      if (c.kind == CTacticContext::kMelee)
        CommanderMeleeFromSafety(c, c.SafestInRange());
      else
        CommanderMissileFromSafety(c);
      return;
    }
  }
  switch (c.kind) {
    case CTacticContext::kMelee:
      if (MeleeTarget(c)) return;
      CommanderSupportOrOn(c);
      return;
    case CTacticContext::kClass3:
      // A class 3 corps that finds nobody to charge falls through and shoots like archers and
      // siege engines. Its commander skips the charge and starts with the shot.
      if (!c.commander && ChargeWithRoom(c, false)) return;
      [[fallthrough]];
    default:
      if (ShootAtMostEndangered(c)) return;
      CommanderSupportOrOn(c);
      return;
  }
}

// ---- tactic 4 ----

void TacticEngage(CWarAIState& state, CWarCorps& corps) {
  CTacticContext c(state, corps);
  if (!c.HasAttacks()) {
    if (!c.CanMove()) {
      c.Hold();
    } else if (c.kind == CTacticContext::kMelee) {
      if (c.commander) {
        // Unlike in the all-out attack, the commander with no attacks left seeks safety whether or
        // not a free ally remains.
        c.Move(c.SafestInRange());
      } else {
        const CWarCorpsList m2 = c.Marked(2);
        if (!m2.IsEmpty())
          c.MoveBeside(m2, true);
        else
          c.Move(c.TowardEnemy());
      }
    } else if (c.kind == CTacticContext::kSiegeEngine) {
      CWarPointList away;
      // A siege engine with no cell away from the enemy goes toward the marked corps of mode 2,
      // not toward the enemy in general.
      if (c.AwayCells(away))
        c.Move(c.s.SafestCellInRange(away, c.k));
      else
        c.Move(c.TowardEnemy(c.Marked(2)));
    } else {
      MoveSafeOrBeside(c);
    }
    return;
  }
  if (c.commander && c.s.EncourageIfLowMorale(c.k)) return;
  if (c.kind == CTacticContext::kMelee) {
    CWarCorpsList m0 = c.Marked(0);
    CMapPoint destination;
    bool allOut = false;
    CWarCorps* t = m0.IsEmpty() ? nullptr : c.s.ChooseMeleeTarget(m0, c.k, destination, allOut);
    if (t == nullptr) {
      EngageNothingInReach(c);
      return;
    }
    const u8 command = CWarAIState::AttackCommandFor(c.k, t, allOut);
    // Ordinary corps strike whatever the odds, and so does the commander when the attack is
    // all-out. Only his other attacks go through the strength test below.
    if (allOut || !c.commander) {
      c.Strike(destination, t, command);
      return;
    }
    // The commander does not carry out an assassination himself; he makes a normal attack instead.
    const u8 plain = command == kOrderAssassination ? u8(kOrderNormalAttack) : command;
    // The comparison is strict: with 300 against 300 the commander does not strike here but goes
    // on to the betrayal.
    if (c.Power() > CTacticContext::PowerOf(t)) {
      c.Strike(destination, t, plain);
      return;
    }
    if (c.s.TryBetrayal(c.k)) return;
    // While AnyMainOfSide holds, the weaker commander withdraws; otherwise he strikes the stronger
    // target after all.
    if (c.AnyMainOfSide())
      c.Move(c.SafestInRange());
    else
      c.Strike(destination, t, plain);
    return;
  }
  // The class 3 commander is kept out of this branch, so he never charges and follows the missile
  // rules below.
  if (c.kind == CTacticContext::kClass3 && !c.commander) {
    if (ChargeWithRoom(c, true)) return;
    if (ShootAtMostEndangered(c)) return;
    c.Move(c.TowardEnemy());
    return;
  }
  if (c.Marked(1).IsEmpty()) {
    EngageNothingInReach(c);
    return;
  }
  if (!c.commander) {
    // The result can be ignored: the list was just found not empty, so an order is certain to be
    // queued.
    ShootAtMostEndangered(c);
    return;
  }
  EngageMissileCommander(c);
}

// ---- tactic 5 ----

void TacticSkirmish(CWarAIState& state, CWarCorps& corps) {
  CTacticContext c(state, corps);
  const bool hidden = c.k.IsHidden();
  switch (c.kind) {
    case CTacticContext::kMelee: {
      if (!c.HasAttacks()) {
        if (!c.CanMove())
          c.Hold();
        else if (hidden)
          MoveHidden(c);
        else if (c.commander)
          c.Move(c.SafestInRange());
        else
          TowardCommander(c);
        return;
      }
      // Hiding comes before fighting and before encouragement: a hidden corps with attacks left
      // still gives up its strike to move among open cells.
      if (hidden) {
        MoveHidden(c);
        return;
      }
      if (c.commander && c.s.EncourageIfLowMorale(c.k)) return;
      CWarCorpsList m0 = c.Marked(0);
      if (!m0.IsEmpty()) {
        CMapPoint destination;
        bool allOut = false;
        if (CWarCorps* t = c.s.ChooseMeleeTarget(m0, c.k, destination, allOut)) {
          // An all-out attack needs no strength test; the rules below apply to the other attacks
          // only.
          if (allOut) {
            c.Strike(destination, t, kOrderAllOutAttack);
            return;
          }
          const bool stronger = c.Power() > CTacticContext::PowerOf(t);
          // The commander always takes on an enemy commander but must be strictly stronger than
          // anyone else. At 200 against 200 he strikes a commander and leaves an ordinary corps
          // alone.
          if (c.commander && (t->IsCommander() || stronger)) {
            c.Strike(destination, t, kOrderNormalAttack);
            return;
          }
          // An ordinary corps that is not stronger refuses the fight and goes on to the ambush
          // below.
          if (!c.commander && stronger) {
            c.Strike(destination, t, CWarAIState::AttackCommandFor(c.k, t, false));
            return;
          }
        }
      }
      if (c.commander) {
        if (c.s.TryBetrayal(c.k)) return;
        if (c.ConfusionChance()) return;
        c.Move(c.SafestInRange());
        return;
      }
      AmbushOrTowardCommander(c);
      return;
    }
    case CTacticContext::kArcher: {
      if (!c.HasAttacks()) {
        if (!c.CanMove())
          c.Hold();
        else if (hidden)
          MoveHidden(c);
        else
          MoveAwayOrBeside(c);
        return;
      }
      if (hidden) {
        MoveHidden(c);
        return;
      }
      if (c.commander && c.s.EncourageIfLowMorale(c.k)) return;
      // With nothing to shoot at, the archers' commander goes straight to safety, with no try at
      // betrayal or confusion; the others lay an ambush if they can.
      if (c.Marked(1).IsEmpty()) {
        if (c.commander)
          c.Move(c.SafestInRange());
        else
          AmbushOrTowardCommander(c);
        return;
      }
      if (!c.commander) {
        ShootAtMostEndangered(c);
        return;
      }
      SkirmishMissileCommander(c, true);
      return;
    }
    case CTacticContext::kClass3: {
      if (!c.HasAttacks()) {
        if (!c.CanMove())
          c.Hold();
        else
          MoveAwayOrBeside(c);
        return;
      }
      // No test for an empty mode 1 list is needed here, since FirstClearShot returns null for one
      // and the commander goes on to his stratagems.
      if (c.commander) {
        if (c.s.EncourageIfLowMorale(c.k)) return;
        SkirmishMissileCommander(c, false);
        return;
      }
      if (ChargeWithRoom(c, true)) return;
      if (ShootAtMostEndangered(c)) return;
      TowardCommander(c);
      return;
    }
    // Siege engines are the one kind left. They are not tested for hiding and lay no ambush;
    // without a target they head for the enemy commander.
    default: {
      if (!c.HasAttacks()) {
        if (!c.CanMove())
          c.Hold();
        else
          MoveAwayOrBeside(c);
        return;
      }
      if (c.commander && c.s.EncourageIfLowMorale(c.k)) return;
      if (c.Marked(1).IsEmpty()) {
        if (c.commander) {
          if (c.s.TryBetrayal(c.k)) return;
          if (c.ConfusionChance()) return;
          c.Move(c.SafestInRange());
        } else {
          TowardCommander(c);
        }
        return;
      }
      if (!c.commander) {
        ShootAtMostEndangered(c);
        return;
      }
      SkirmishMissileCommander(c, true);
      return;
    }
  }
}
