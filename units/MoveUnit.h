// The move unit (kind 19): carries its general to a city. It has only the common fields and
// the base's reset.
#pragma once
#include "units/Unit.h"

class CMoveUnit : public CUnit {
 public:
  static constexpr u8 kKind = kUnitKindMove;
  static constexpr u16 kCount = 500;
  static constexpr u16 kIdBase = 2500;

  CMoveUnit() : CUnit(kCount) {}

  u32 MovePoints() const override { return 30; }
  u8& Kind(u8& out) const override { return out = kKind; }
};

// A new move unit for the person, placed on a free cell near his city; null when none can be
// made.
CMoveUnit* CreateMoveUnitFor(CGeneral* person);
