// The army unit (kind 14): food and five troop slots.
#pragma once
#include "units/TroopSlot.h"
#include "units/Unit.h"

class CArmyUnit : public CUnit {
 public:
  static constexpr u8 kKind = kUnitKindArmy;
  static constexpr u16 kCount = 500;
  static constexpr u16 kIdBase = 0;
  static constexpr u32 kSlotCount = 5;
  static constexpr u16 kMaxFood = 3000;

  CArmyUnit() : CUnit(kCount) {}

  void Reset() override;
  u32 MovePoints() const override;
  u8& Kind(u8& out) const override { return out = kKind; }

  u16& FoodField() { return m_food; }  // 0..3000
  u16 Food() const { return m_food; }
  // Slot 0..4; the index none gives an empty spare slot that belongs to no army.
  CTroopSlot& TroopSlot(CTroopSlotIndex i);
  const CTroopSlot& TroopSlot(CTroopSlotIndex i) const;

  // Queries over the slots with soldiers.
  u16 SoldierCount() const;
  u32 CountSlotsOfBranch(u8 branch) const;
  bool IsAllOfBranch(u8 branch) const;  // true when no slot has soldiers
  bool HasDisruptedTroops() const;
  // Moves the slots with soldiers to the front in their order; the others are cleared.
  void CompactSlots();
  // Every slot holding more soldiers than the leader's command limit is cut to it; the excess
  // goes back to the army's home city.
  void CutToCommandLimit();

  void Hash(CWorldHash& h) const override;

 private:
  u16 m_food = 0;
  CTroopSlot m_slots[kSlotCount];
  CTroopSlot m_spareSlot;  // not part of the record
};
