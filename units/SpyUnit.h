// The spy unit (kind 18): the envoy's record, with a bribe fund.
#pragma once
#include "units/Unit.h"

class CSpyUnit : public CUnit {
 public:
  static constexpr u8 kKind = kUnitKindSpy;
  static constexpr u16 kCount = 500;
  static constexpr u16 kIdBase = 2000;

  CSpyUnit() : CUnit(kCount) {}

  void Reset() override;
  u32 MovePoints() const override { return 30; }
  u8& Kind(u8& out) const override { return out = kKind; }

  u16& GoldField() { return m_gold; }  // the bribe fund, 0..50000
  u16 Gold() const { return m_gold; }

  void Hash(CWorldHash& h) const override;

 private:
  u16 m_gold = 0;
};
