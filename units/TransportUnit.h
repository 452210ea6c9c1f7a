// The transport unit (kind 15): gold and food for an army or a city of its nation.
#pragma once
#include "units/Unit.h"

class CTransportUnit : public CUnit {
 public:
  static constexpr u8 kKind = kUnitKindTransport;
  static constexpr u16 kCount = 500;
  static constexpr u16 kIdBase = 500;

  CTransportUnit() : CUnit(kCount) {}

  void Reset() override;
  u32 MovePoints() const override { return 20; }
  u8& Kind(u8& out) const override { return out = kKind; }

  u16& GoldField() { return m_gold; }  // 0..50000
  u16 Gold() const { return m_gold; }
  u16& FoodField() { return m_food; }  // 0..50000
  u16 Food() const { return m_food; }

  void Hash(CWorldHash& h) const override;

 private:
  u16 m_gold = 0;
  u16 m_food = 0;
};
