// The migration unit (kind 21): settlers with gold and food who found a city; the
// transport's fields.
#pragma once
#include "units/Unit.h"

class CMigrationUnit : public CUnit {
 public:
  static constexpr u8 kKind = kUnitKindMigration;
  static constexpr u16 kCount = 80;
  static constexpr u16 kIdBase = 4000;

  CMigrationUnit() : CUnit(kCount) {}

  void Reset() override;
  u32 MovePoints() const override { return 18; }
  u8& Kind(u8& out) const override { return out = kKind; }

  u16& GoldField() { return m_gold; }  // 0..50000, the new city's treasury
  u16 Gold() const { return m_gold; }
  u16& FoodField() { return m_food; }  // 0..50000, the new city's stores
  u16 Food() const { return m_food; }

  void Hash(CWorldHash& h) const override;

 private:
  u16 m_gold = 0;
  u16 m_food = 0;
};
