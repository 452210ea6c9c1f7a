// What the tactics share: the acting corps with its range, kind class and marked lists, and
// the five plans (Hold, Move, Strike, Support, Order) over QueueCorpsOrder.
#pragma once
#include "battle/ai/WarAI.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"

class CTacticContext {
 public:
  enum Kind : u8 { kMelee, kArcher, kClass3, kSiegeEngine };

  CTacticContext(CWarAIState& state, CWarCorps& corps);

  CWarAIState& s;
  CWarCorps& k;
  CWarField& field;
  CWarPointList range;  // the acting corps' movement range
  const bool commander;
  const u8 kindClass;
  const Kind kind;

  // ---- the plans ----
  void Hold();
  // Move to the destination, face FacingCell there, done for the day.
  void Move(const CMapPoint& destination);
  // Move, face the target, the command on it; not done. With no target, or from no cell on the
  // field, it falls back (Fallback).
  void Strike(const CMapPoint& destination, CWarFieldObject* target, u32 command);
  // Move with SupportCommand's encouragement or confusion; done when there is none.
  void Support(const CMapPoint& destination);
  // The command on the target, without a move or a turn; not done.
  void Order(u32 command, CWarFieldObject* target);
  // Move, face the point, the command, done: the ambush and the withdrawal's shot.
  void MoveFaceCommandDone(const CMapPoint& destination, const CMapPoint& face, u32 command, CWarFieldObject* target);
  // Toward the enemy when the corps can move, else Hold: the plan when a routine found no
  // target or no cell.
  void Fallback();

  // ---- what the tactics read ----
  bool HasAttacks() const { return k.AttacksLeft() != 0; }
  bool CanMove() const { return CWarAIState::CanMove(); }
  bool Inside() const { return k.Cell().IsCastleInterior(); }
  CWarCorpsList Marked(u32 mode) const;
  const CWarCorpsList& Day() const;
  CMapPoint SafestInRange() { return s.SafestCellInRange(range, k); }
  CMapPoint TowardEnemy(const CWarCorpsList& list);
  CMapPoint TowardEnemy() { return TowardEnemy(Day()); }
  // Move beside a corps of the list (CellBesideCorps with the flag), else Fallback.
  void MoveBeside(const CWarCorpsList& list, bool flag);
  void MoveBesideMarked() { MoveBeside(Marked(2), true); }
  // The range's cells away from the enemy; false when none.
  bool AwayCells(CWarPointList& out) const { return CWarAIState::CellsAwayFromEnemyOf(range, out); }
  u8 MissileCommand() const;
  bool AnyFreeAlly() const { return Day().AnyFreeAlly(&k); }
  bool AnyMainOfSide() const { return Day().AnyMainOfSide(&k); }
  u16 Power() const { return k.CommandPower(kWarCommandNormalAttack); }
  static u16 PowerOf(const CWarFieldObject* target);
  // The targets in the order of TargetAtHighestDanger: the first for which ShootingPosition is
  // true, with its cell; those for which it is false leave the list.
  CWarCorps* FirstClearShot(CWarCorpsList& list, CMapPoint& destination);
  // With chance one quarter, confusion on the most endangered active enemy; true when ordered.
  bool ConfusionChance();
  CWarCorps* EnemyCommander() const;
  // Toward the enemy commander: the point of the list nearest to it; false for none.
  bool NearestToEnemyCommander(const CWarPointList& points, CMapPoint& out);

 private:
  static Kind KindOf(u8 kindClass);
};
