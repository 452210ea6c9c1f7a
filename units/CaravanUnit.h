// The caravan unit (kind 20): trades a specialty product between its origin city and another
// and carries technology both ways. Its home is its origin city, not its leader's city.
#pragma once
#include "units/Unit.h"

class CCaravanUnit : public CUnit {
 public:
  static constexpr u8 kKind = kUnitKindCaravan;
  static constexpr u16 kCount = 1000;
  static constexpr u16 kIdBase = 3000;
  static constexpr u8 kNoCity = 80;
  static constexpr u8 kNoProduct = 31;
  static constexpr u8 kTechCount = 10;

  CCaravanUnit() : CUnit(kCount) {}

  void Reset() override;
  u32 MovePoints() const override { return 20; }
  u8& Kind(u8& out) const override { return out = kKind; }

  u8& OriginCityField() { return m_originCity; }  // 80 = none
  u8 OriginCity() const { return m_originCity; }
  void SetOriginCity(u32 city) { SetNationIndex(m_originCity, city); }  // 80 and above store 80
  u16& GoldField() { return m_gold; }                                   // 0..50000
  u16 Gold() const { return m_gold; }
  CByteMax31 ProductField() { return CByteMax31(m_product); }  // 31 = none
  u8 Product() const { return m_product; }
  CByteMax100 AmountField() { return CByteMax100(m_amount); }
  u8 Amount() const { return m_amount; }
  // Byte i of the goods table: the carried level of technology i (city order, 0..200). The
  // index none gives a spare byte that reads 0.
  u8& GoodsField(CTechIndex i);
  u8 Goods(CTechIndex i) const { return i < kTechCount ? m_techLevels[i] : 0; }

  void Hash(CWorldHash& h) const override;

 private:
  u8 m_originCity = 0;
  u16 m_gold = 0;
  u8 m_product = 0;
  u8 m_amount = 0;
  u8 m_techLevels[kTechCount] = {};
  u8 m_spareGoods = 0;  // not part of the record
};
