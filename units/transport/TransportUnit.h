// The transport unit (kind 15): gold and food for an army or a city of its nation. The
// migration unit shares its record, its launch and its disband.
#pragma once
#include "units/Unit.h"

class CArmyUnit;

class CTransportUnit : public CUnit {
 public:
  static constexpr u8 kKind = kUnitKindTransport;
  static constexpr u16 kCount = 500;
  static constexpr u16 kIdBase = 500;
  static constexpr u16 kMaxLoad = 50000;

  CTransportUnit() : CUnit(kCount) {}

  // Loads the unit from the general's city, settling only the difference against what the
  // record carried before (a re-formed unit moves only the change), then puts it out.
  void Launch(const CMapPoint& point, CGeneral* general, u32 gold, u32 food);
  void Reset() override;
  // With returnLoads and a home city, what the unit carries goes back to the city's stores.
  void Disband(bool returnLoads, bool leaveList) override;
  int ExecuteOrder() override;
  u32 MovePoints() const override { return 20; }
  u8& Kind(u8& out) const override { return out = kKind; }

  // ---- targets ----
  // The unit carries food and the other is a used army of its nation, out of its home city,
  // with less than 3000 food (IsSupplyTargetArmy: whatever its food).
  bool CanSupplyArmyHere(const CUnit* unit) const;
  bool IsSupplyTargetArmy(const CUnit* unit) const;
  // The city is its nation's and has room for what is carried (IsSupplyTargetCity: the unit
  // carries something).
  bool CanSupplyCityHere(const CCity* city) const;
  bool IsSupplyTargetCity(const CCity* city) const;
  // The same for an order being given; a refusal shows message 1020 with show.
  bool CheckArmyTarget(const CUnit* unit, bool show) const;
  bool CheckCityTarget(const CCity* city, bool show) const;
  // Empties the list and appends the units on the four neighbour cells it can supply; the
  // count.
  int CollectNeighbourArmies(CUnitList& list) const;
  // The first neighbour cell's city, north-east first, that it can supply; null when none.
  CCity* FindNeighbourCity() const;

  // ---- supply: 1 done, -1 refused (nothing changed, the unit not acted) ----
  // Interactive, the supply dialog moves the loads; otherwise what fits moves and the leader
  // earns merit. With announce the leader reports it.
  int SupplyArmy(CArmyUnit* army, bool announce, bool interactive);
  int SupplyCity(CCity* city, bool announce, bool interactive);

  u16& GoldField() { return m_gold; }  // 0..50000
  u16 Gold() const { return m_gold; }
  u16& FoodField() { return m_food; }  // 0..50000
  u16 Food() const { return m_food; }

  void Hash(CWorldHash& h) const override;

 protected:
  explicit CTransportUnit(u16 count) : CUnit(count) {}

 private:
  void SupplyArmyStep(CUnit* target);
  void SupplyCityStep(CCity* city);
  // Reports message 1065 (the target needs nothing) when they fail.
  bool ArmyNeedsFood(const CArmyUnit* army);
  bool CityHasRoom(const CCity* city);

  u16 m_gold = 0;
  u16 m_food = 0;
};
