// The envoy unit (kind 17): carries gold to another nation's king and negotiates.
#pragma once
#include "units/Unit.h"

class CAmbassadorUnit : public CUnit {
 public:
  static constexpr u8 kKind = kUnitKindEnvoy;
  static constexpr u16 kCount = 500;
  static constexpr u16 kIdBase = 1500;

  CAmbassadorUnit() : CUnit(kCount) {}

  void Reset() override;
  u32 MovePoints() const override { return 30; }
  u8& Kind(u8& out) const override { return out = kKind; }

  u16& GoldField() { return m_gold; }  // 0..50000, used by the gift
  u16 Gold() const { return m_gold; }

  void Hash(CWorldHash& h) const override;

 private:
  u16 m_gold = 0;
};
