// The move unit (kind 19): carries its general to a city. It has only the common fields and
// the base's reset; it marks its cell with the move-unit flag instead of taking the cell's
// map-object field.
#pragma once
#include "units/Unit.h"

class CMoveUnit : public CUnit {
 public:
  static constexpr u8 kKind = kUnitKindMove;
  static constexpr u16 kCount = 500;
  static constexpr u16 kIdBase = 2500;

  CMoveUnit() : CUnit(kCount) {}

  // The base's launch: bound to the general and put out at the point.
  void Launch(const CMapPoint& point, CGeneral* general) { CUnit::Launch(point, general); }
  // Without a target the unit only marks itself acted; otherwise it walks toward it.
  int ExecuteOrder() override;
  u32 MovePoints() const override { return 30; }
  void SetPosition(const CMapPoint& point) override;
  void MoveTo(const CMapPoint& point) override;
  void RemoveFromMap() override;
  u8& Kind(u8& out) const override { return out = kKind; }
};

// A new move unit for the person on a free cell near where he stands (his acted mark and his
// recruiting mark follow); null when every move-unit record is in use.
CMoveUnit* CreateMoveUnitFor(CGeneral* person);
