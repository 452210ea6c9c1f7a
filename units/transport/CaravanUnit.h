// The caravan unit (kind 20): trades a specialty product between its origin city and another
// and carries technology both ways. Its home is its origin city, not its leader's city; it may
// travel without a leader.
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
  static constexpr u8 kMaxAmount = 100;
  // A trade of this profit or more carries technology.
  static constexpr u32 kTechProfit = 300;

  CCaravanUnit() : CUnit(kCount) {}

  // Forms the caravan from the city (the gold and the goods settled against what it carried
  // before) and puts it out, led by the general or without one. Nothing for a city index out
  // of range.
  void Launch(const CMapPoint& point, CGeneral* general, u32 city, u32 gold, u32 product, u32 amount);

  void Reset() override;
  // With returnLoads and a home city, its gold and goods go back to the city.
  void Disband(bool returnLoads, bool leaveList) override;
  // The owner of the origin city; none for a free record.
  CNation* Nation() const override;
  // The origin city; none when its index is out of range.
  CCity* HomeCity() const override;
  // The caravan's home becomes the city; a trade order aimed at it turns homeward.
  void TransferToCity(CCity* city, bool join) override;
  int ExecuteOrder() override;
  u32 MovePoints() const override { return 20; }
  // It sets out with the home city's technology.
  void LeaveHomeCity() override;
  // Back home with gold, the home city learns and takes the gold; any other city ends the
  // order.
  void EnterCity(CCity* city) override;
  u8& Kind(u8& out) const override { return out = kKind; }

  // ---- trade tests ----
  // The city has an owner not hostile to the caravan's nation and is road-linked to the
  // home city; otherwise message 1055 with show.
  bool CheckTradeCity(const CCity* city, bool show) const;
  // Not hostile, road-linked, and something is carried.
  bool CanTradeWith(const CCity* city) const;
  // The first neighbour cell's city, north-east first, it can trade with; null when none.
  CCity* FindNeighbourTradeCity() const;
  // The order's target city is owned, not hostile and road-linked to the home city; with
  // announce a failure is reported (messages 2233 to 2236).
  bool CheckTradeRoute(bool announce);
  // Sells the load in the city for gold and exchanges technology; 1.
  int Trade(CCity* city, bool announce);
  // The home city learns from the carried levels.
  static void LearnTechnology(CCity* learner, const u8 (&levels)[kTechCount], const CGeneral* leader);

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
  const u8 (&Goods() const)[kTechCount] { return m_techLevels; }

  void Hash(CWorldHash& h) const override;

 private:
  // The owner of the city is hostile to the caravan's nation (an unowned city is not).
  bool IsHostileOwner(const CCity* city) const;
  // Inside the home city: the goods for the target city; false when nothing is loaded.
  bool LoadAtHome();
  void TradeStep();
  // The carried product goes back into the city's stock.
  void ReturnGoods(CCity* city);
  void CopyLevels(const CCity* city);

  u8 m_originCity = 0;
  u16 m_gold = 0;
  u8 m_product = 0;
  u8 m_amount = 0;
  u8 m_techLevels[kTechCount] = {};
  u8 m_spareGoods = 0;  // not part of the record
};
