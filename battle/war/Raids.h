// An army's attack on a transport, a work unit, a caravan or a migration: no battle, the raid
// is settled at once.
#pragma once

class CArmyUnit;
class CCaravanUnit;
class CUnit;

// The raid; 0: no battle follows.
int RaidNonCombatUnit(CArmyUnit* raider, CUnit* target);
// The target is caught: a work unit always, another by the leaders' battle abilities.
bool CaptureRoll(CArmyUnit* raider, CUnit* target);
// The caught target's cargo goes to the raider and the target is disbanded; its leader gets
// away or becomes the raider's captive. 0.
int CaptureNonCombatUnit(CArmyUnit* raider, CUnit* target);
// A transport's or a migration's gold and food: the raider takes the food it can carry, its
// home city the gold and the rest of the food, up to their limits.
void SeizeCargo(CArmyUnit* raider, CUnit* target);
// A caravan's money and goods go to the raider's home city.
void SeizeGoods(CArmyUnit* raider, CCaravanUnit* caravan);
