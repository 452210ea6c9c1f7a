// What the unit controller asks of the window in the frame's unit-window slot: the player's
// dialog of the selected unit or its read-only panel. The unit dialogs implement it; what a
// panel does not do answers no.
#pragma once
#include "world/map/MapPoint.h"

class CCity;
class CRoad;
class CWall;
class CUnit;

class CUnitWindow {
 public:
  virtual ~CUnitWindow() = default;

  // Shows the selected unit again; with update the window repaints at once.
  virtual void Refresh(bool update) = 0;

  // While a target is picked on the map: the clicked city, unit or cell offered as the target
  // of the action being given; true when the dialog took it (its messages shown).
  virtual bool OnTargetCity(CCity*) { return false; }
  virtual bool OnTargetUnit(CUnit*) { return false; }
  virtual bool OnTargetCell(const CMapPoint&) { return false; }
  // The same tests without taking the target, with their messages only when show is set.
  virtual bool CheckTargetCity(CCity*, bool /*show*/) { return false; }
  virtual bool CheckTargetUnit(CUnit*, bool /*show*/) { return false; }
  virtual bool CheckTargetCell(const CMapPoint&, bool /*show*/) { return false; }

  // The work unit's dialog: clears the road of the unit's standing order when the unit is its
  // only worker; the road record the dialog is laying for a new order (null when none).
  virtual void DropLoneOrderRoad() {}
  virtual CRoad* NewRoad() const { return nullptr; }

  // The work unit's dialog: the course laid under the road or wall bar becomes the target of
  // the new order.
  virtual void SetTargetRoad(CRoad*) {}
  virtual void SetTargetWall(CWall*) {}
};
