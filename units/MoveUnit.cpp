/*
 * Keeps a move unit, its general and the map's move-unit flag on the same cell while the unit
 * walks its order.
 */
#include "units/MoveUnit.h"

#include "world/World.h"

int CMoveUnit::ExecuteOrder() {
  if (!HasTarget()) {
    MarkActed();
    return 0;
  }
  return WalkToTarget();
}

void CMoveUnit::SetPosition(const CMapPoint& point) {
  PositionField() = point;
  if (CGeneral* leader = Leader()) leader->PositionField() = point;
  g_World.Map().SetMoveUnitFlag(point);
}

void CMoveUnit::MoveTo(const CMapPoint& point) {
  // The old cell's flag must go first: SetPosition overwrites the position and only sets a flag.
  if (IsUsed()) g_World.Map().ClearMoveUnitFlag(Position());
  SetPosition(point);
}

void CMoveUnit::RemoveFromMap() { g_World.Map().ClearMoveUnitFlag(Position()); }
