// What the forming dialogs compute, apart from their windows: the bounds, costs and shares a
// player may choose. Each works on the caller's copy and changes neither the city nor the unit.
#pragma once
#include <string>
#include <vector>

#include <cstdint>

#include "world/Values.h"

using s64 = std::int64_t;

class CArmyUnit;
class CCaravanUnit;
class CCity;
class CGeneral;
class CTroopSlot;

// Soldiers one slot of the general's army may hold; 1000 without a general.
u32 FormingSoldierLimit(const CGeneral* general);

// One corps raised during a battle, at the emergency price.
class CCorpsFormingModel {
 public:
  CCorpsFormingModel(const CGeneral* general, const CCity* city);

  u32 Branch() const { return m_branch; }
  void SetBranch(u32 branch);
  u32 Soldiers() const { return m_soldiers; }
  // Clamped to 0 .. the upper bound; the value kept.
  u32 SetSoldiers(s64 n);
  // min(city soldiers, the general's limit, the soldiers the city's gold buys dear).
  u32 UpperBound() const;
  u32 Cost() const;
  s64 GoldLeft() const;
  s64 SoldiersLeft() const;
  // The branches "선택" offers: the chosen one and every one the city may raise, in order.
  std::vector<u32> Branches() const;
  // Empty when "실행" may write, else the game's message.
  std::string Refusal() const;
  void WriteTo(CTroopSlot& slot) const;

 private:
  const CCity* m_city;
  u32 m_limit;
  u32 m_branch = 0;
  u32 m_soldiers = 0;
};

// An army formed or re-formed in its city: five slots and the food.
class CArmyFormingModel {
 public:
  static constexpr u32 kSlots = 5;
  static constexpr u32 kMaxFood = 3000;

  CArmyFormingModel(const CArmyUnit& copy, const CGeneral* general, const CCity* city);

  u32 Branch(u32 i) const { return m_branch[i]; }
  u32 Soldiers(u32 i) const { return m_soldiers[i]; }
  u32 Food() const { return m_food; }
  u32 Limit() const { return m_limit; }

  // The soldiers in the copy's slots that hold a branch and the city's soldiers.
  u32 Available() const;
  u32 FoodMin() const;
  u32 FoodMax() const;
  // The gold the slot's change costs; negative when it gives back.
  s64 SlotCost(u32 i) const;
  s64 TotalCost() const;
  u32 TotalSoldiers() const;
  s64 GoldLeft() const;
  s64 SoldiersLeft() const;
  s64 FoodLeft() const;
  // Seasons of food the chosen food lasts.
  u32 FoodSeasons() const;
  u32 SlotMin(u32 i) const;
  u32 SlotMax(u32 i) const;

  // Each clamps to its bounds and returns the value kept.
  u32 SetSoldiers(u32 i, s64 n);
  u32 SetFood(s64 n);
  // A new branch for the slot; its soldiers are clamped again.
  void SetBranch(u32 i, u32 branch);
  void SetAllBranches(u32 branch);
  // "최대": every slot at the general's limit, the food at its maximum.
  void Maximum();

  // A slot's branches: the chosen one and every one the city may raise; without a slot, only
  // those the city may raise.
  std::vector<u32> Branches(int slot) const;
  // Empty when "실행" may write, else the game's message.
  std::string Refusal() const;
  void WriteTo(CArmyUnit& copy) const;

 private:
  s64 Cost(u32 branch, s64 n) const;
  const CCity* m_city;
  u32 m_limit;
  u32 m_oldBranch[kSlots];
  u32 m_oldSoldiers[kSlots];
  u32 m_oldFood;
  u32 m_branch[kSlots];
  u32 m_soldiers[kSlots];
  u32 m_food = 0;
};

// One quantity split between a unit and its city: the unit takes its share, the city keeps
// the rest of the total, neither side above its cap.
class CShareModel {
 public:
  CShareModel() = default;
  CShareModel(u32 total, u32 unitCap, u32 cityCap);

  u32 Total() const { return m_total; }
  u32 Unit() const { return m_unit; }
  u32 City() const { return m_total - m_unit; }
  u32 UnitMin() const;
  u32 UnitMax() const;
  u32 CityMin() const;
  u32 CityMax() const;
  // Clamped to the side's range; false when nothing changed (unless forced).
  bool SetUnit(s64 v, bool forced = false);
  bool SetCity(s64 v, bool forced = false);

 private:
  u32 m_total = 0;
  u32 m_unitCap = 0;
  u32 m_cityCap = 0;
  u32 m_unit = 0;
};

constexpr u32 kLoadCap = 50000;
constexpr u32 kCaravanUnitCap = 100;
constexpr u32 kCaravanCityCap = 200;

// The gold (or food) a re-formed unit may carry: its load and the city's amount together.
CShareModel LoadShare(u32 unitLoad, u32 cityAmount);
// A migration takes from the city's amount alone.
CShareModel MigrationShare(u32 unitLoad, u32 cityAmount);

// The caravan's product: the products the city holds and the one it carries.
class CCaravanFormingModel {
 public:
  CCaravanFormingModel(const CCaravanUnit& copy, const CCity* city);

  const std::vector<u32>& Products() const { return m_products; }
  // The product chosen; 31 for none.
  u32 Product() const { return m_product; }
  void SelectProduct(u32 product);
  CShareModel& Share() { return m_share; }
  const CShareModel& Share() const { return m_share; }
  void WriteTo(CCaravanUnit& copy) const;

 private:
  const CCity* m_city;
  u32 m_carried;
  u32 m_carriedAmount;
  std::vector<u32> m_products;
  u32 m_product = 31;
  CShareModel m_share;
};

// The yes/no questions of "실행" on empty shares; empty when none is asked.
std::string TransportQuestion(u32 gold, u32 food);
std::string MigrationQuestion(u32 gold, u32 food);
std::string EnvoyQuestion(u32 gold);
std::string CaravanQuestion(u32 amount);
