// Services on units that many callers share: a free cell to put a unit on, the clearing of
// the orders aimed at a unit that goes away, and the cut of a nation's armies to what their
// leaders may command. A general's own move unit is CreateMoveUnitFor (MoveUnit.h).
#pragma once
#include "world/map/MapPoint.h"

class CNation;
class CUnit;

// The centre when the map lets a unit of the unit's kind from its home city stand there, else
// the first such cell of the rings around it, nearest ring first, up to the radius; the
// centre when none is found. The answer is written to out and returned.
CMapPoint& FindPlacementCell(CMapPoint& out, const CMapPoint& centre, const CUnit* unit, int radius);
// Every unit in use whose order aims at the unit ends that order, its action included.
void ClearOrdersAimedAt(const CUnit* unit);
// Every army in use of the nation is cut to its leader's command limit.
void CapNationArmiesToLeaders(const CNation* nation);
// The main view shows the battle map rather than the strategic map.
bool IsBattleDisplayShown();
