// Before a battle starts: the nations' counters, the evaluation's battle score, the support
// units around the target that take a side, and a besieged city's defending army.
// PrepareUnitBattle and PrepareCityBattle themselves are declared in battle/Battle.h.
#pragma once
#include "world/Lists.h"
#include "world/Values.h"

class CArmyUnit;
class CCity;
class CGeneral;
class CNation;
class CUnit;

// The units standing on the four cells round the target take the attacker's or the target's
// side; participants := the attacker's side that joined (the attacker last), then the
// target's side (the target last). Always 1.
int CollectParticipants(CArmyUnit* attacker, CUnit* target, CUnitList& participants);
// Whether the computer unit joins the battle of the leader unit's side.
bool WillJoin(CUnit* candidate, CUnit* leader);
// out := every candidate other than the leader that will join, in the candidates' order.
void ChooseSupportUnits(CUnit* leader, const CUnitList& candidates, CUnitList& out);
// The computer units of the list other than the leader are asked; those that refuse leave it.
// The number of units left.
int ConfirmSupportUnits(CUnit* leader, CUnitList& chosen);
void SupportUnitAgrees(CUnit* leader, CUnit* unit);
void SupportUnitRefuses(CUnit* leader, CUnit* unit);

// The army the attacked city sends out, or none: a player's city (not delegated) lets him pick
// the general and form the army; any other city sends its best general with what it can pay.
CArmyUnit* RaiseCityDefender(CCity* city);
// The city's person with the highest defence key (the first of equals), or none.
CGeneral* BestDefenceGeneral(CCity* city);

// The fighting power of the army for the evaluation's battle score.
u32 UnitBattlePower(const CUnit* unit, bool siege, bool sea);
struct BattlePowers {
  u32 attackers = 0;  // units of nations the attacking nation is not hostile to
  u32 defenders = 0;
  u16 attackerSlots = 0;  // filled troop slots
  u16 defenderSlots = 0;
};
BattlePowers SumBattlePowers(const CNation* attackingNation, const CUnitList& participants, bool siege, bool sea);
// The battle score record's difficulties, units and troop slots.
void SetBattleScore(CUnit* attacker, CUnit* defender, const BattlePowers& powers);
// How hard the fight is for a against b (by standing and battle ability).
u32 BattleEdge(const CUnit* a, const CUnit* b);
u32 StatusEdge(const CUnit* a, const CUnit* b);
u32 AbilityEdge(const CUnit* a, const CUnit* b);

// What the preparations of the run came to, for the autoplayer's summary.
struct CPreparationTally {
  u32 attackerSupports = 0;  // support units that joined the attacker's side
  u32 defenderSupports = 0;
  u32 stayedOut = 0;           // candidates of either side that did not join
  u32 undefendedCities = 0;    // attacked cities that fielded no army
  u32 defendersRaised = 0;
};
extern CPreparationTally g_PreparationTally;

// The join dialog of the side (0 the attacker's, 1 the target's) puts the chosen units into
// result and returns their count. Tests replace it.
using JoinWarDialogFn = int (*)(int side, CUnit* target, CUnit* attacker, CUnitList& attackerCandidates,
                                CUnitList& defenderCandidates, CUnitList& result);
extern JoinWarDialogFn g_RunJoinWarDialog;
int RunJoinWarDialog(int side, CUnit* target, CUnit* attacker, CUnitList& attackerCandidates,
                     CUnitList& defenderCandidates, CUnitList& result);
