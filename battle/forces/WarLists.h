// The lists of corps and armies, their queries by side, position and state, the day's acting
// order and the battle's music. A corps list owns its corps only where it says so (an army's
// list, through DeleteAll); the battle's army list owns its armies the same way.
#pragma once
#include "world/Lists.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CWarArmy;
class CWarCorps;
class CUnit;

// Every query that fills an output list empties it first and returns its count.
class CWarCorpsList : public CTypedPtrList<CWarCorps> {
 public:
  // By descending initiative; at equal initiative an attacker passes a defender behind it,
  // else the higher order class goes first, and equal classes in random order.
  void SortByInitiative();

  // The corps of the list on k's four neighbours (north, east, south, west) of the other side,
  // across an edge open to contact; with allOutOnly those able to attack all out.
  int CollectAdjacent(CWarCorpsList& out, const CWarCorps* k, bool allOutOnly) const;
  // which 0: mark 0x1; 1: mark 0x2; 2: mark 0x8; 3: mark 0x1, not aboard ships, not burning.
  int CollectMarked(CWarCorpsList& out, u32 which) const;
  // When p's cell carries the search flag 0x200: the corps with mark 0x8 next to p across a
  // passable edge.
  int CollectMarkedBeside(CWarCorpsList& out, const CMapPoint& p) const;
  // None for a corps of a support army; else the corps of the other side (every corps for
  // null) that can act.
  int CollectActiveEnemies(CWarCorpsList& out, const CWarCorps* k) const;
  int CollectBetrayalTargets(CWarCorpsList& out, const CWarCorps* k) const;
  int CollectLeaving(CWarCorpsList& out) const;
  // The corps whose general is least loyal; of equals a later one is taken at Random(2) = 0.
  // Null for an empty list.
  CWarCorps* LowestLoyalty() const;
  CWarCorps* FindByNumber(u32 n) const;

  bool AnyNeedsEncouragement(u32 threshold, bool excludeUncontrolled) const;
  bool AnyActiveEnemyOf(const CWarCorps* k) const;
  // Another corps of k's side in normal state and not done for the day.
  bool AnyFreeAlly(const CWarCorps* k) const;
  // Another corps of k's side of a support army or other than a commander's corps.
  bool AnyMainOfSide(const CWarCorps* k) const;
  // The soldiers of the standing corps, as 16 bits.
  u16 SoldiersOnField() const;
  // k's strength for its standard attack exceeds the sum of the others' of its side.
  bool IsStrongerSide(const CWarCorps* k) const;

  void SetDelegated(bool on);
  void MarkAllLeaving();
  void AllLeaveField();
  // The slots' soldiers 0 (an army out of food), the object states 0.
  void ClearSlots();
  // The standing corps' slots lose the confusion mark.
  void ClearConfusion();
  void MoveToHead(CWarCorps* corps);
  // False when not listed; else unlinked (and deleted with destroy).
  bool RemoveCorps(CWarCorps* corps, bool destroy);
  void DeleteAll();
};

class CWarArmyList : public CTypedPtrList<CWarArmy> {
 public:
  // A new army inserted: a support army at the tail, the attacker's main army at the head, the
  // defender's main army after a first main army, else at the head. False when the unit is no
  // army with a leader.
  bool AddArmy(CUnit* unit, u32 entry, bool attackerSide, bool support);
  // The first main army of the side (1 attackers, 0 defenders); null when none.
  CWarArmy* MainArmyOfSide(u32 side) const;
  // Some army's general serves a human player.
  bool AnyPlayerArmy() const;
  int CollectBeaten(CWarArmyList& out) const;
  bool AnyBetrayalCandidate(const CWarCorps* k) const;
  // Over the armies of human players' units: 255 none, 0 defenders only, 1 attackers only,
  // 2 both.
  u8 PlayerSides() const;
  // The first main army of the side in battle withdraws.
  void WithdrawMainOfSide(u32 side);
  // Every other army in battle on a's side withdraws.
  void WithdrawSide(const CWarArmy& a);
  void DeleteAll();
};

// The music of the battle: 11 a siege, 12 on fields 0, 1, 19 and 70, else 9 with a human
// player's army among the attackers and 10 without.
int ChooseBattleMusic();
