// The army unit (kind 14): food and five troop slots. It is the only kind that fights: it
// attacks units and cities, plunders facilities and starts the wars the battle fights.
#pragma once
#include "units/army/TroopSlot.h"
#include "units/Unit.h"

class CCity;
class CTroopBranch;
class CUnitList;

// Food an army of that many soldiers eats in a season: soldiers / 22 + 20.
constexpr u32 ArmyFoodNeed(u32 soldiers) { return soldiers / 22 + 20; }

class CArmyUnit : public CUnit {
 public:
  static constexpr u8 kKind = kUnitKindArmy;
  static constexpr u16 kCount = 500;
  static constexpr u16 kIdBase = 0;
  static constexpr u32 kSlotCount = 5;
  static constexpr u16 kMaxFood = 3000;
  static constexpr u32 kNoMovePoints = 0xFFFFFFFFu;  // the movement of an army without soldiers

  CArmyUnit() : CUnit(kCount) {}

  // ---- virtual operations ----
  void Reset() override;
  // Returns the troops and the food to the home city with returnTroops, and the gold value of
  // the troops as well when the army stands inside its home city; then the base's disband.
  void Disband(bool returnTroops, bool leaveList) override;
  // The slots are cut to the leader's command limit, then the base's operation.
  void OnNationChanged() override;
  // One pass of the standing order (ArmyOrders.cpp): 1 when a battle has been started.
  int ExecuteOrder() override;
  // The smallest non-zero movement of the slots with soldiers; kNoMovePoints without any.
  u32 MovePoints() const override;
  u8& Kind(u8& out) const override { return out = kKind; }

  u16& FoodField() { return m_food; }  // 0..3000
  u16 Food() const { return m_food; }
  // Slot 0..4; the index none gives an empty spare slot that belongs to no army.
  CTroopSlot& TroopSlot(CTroopSlotIndex i);
  const CTroopSlot& TroopSlot(CTroopSlotIndex i) const;

  // ---- counts ----
  u16 SoldierCount() const;
  u32 FilledSlotCount() const;
  // The strength of the slots with soldiers, summed.
  u32 TotalStrength() const;
  // The fewest soldiers of a slot with soldiers; 1000 when none has any.
  u16 SmallestSlot() const;
  // The morale of the slots up to the first without soldiers, weighted by their soldiers.
  u8 AverageMorale() const;

  // ---- slots by index 0..4 ----
  u16 SlotSoldiers(CTroopSlotIndex i) const { return TroopSlot(i).Soldiers(); }
  u8 SlotMorale(CTroopSlotIndex i) const { return TroopSlot(i).Morale(); }
  CTroopBranch* SlotBranch(CTroopSlotIndex i) const { return TroopSlot(i).Branch(); }
  // The slot's troop kind; 0 for a slot without soldiers.
  u8& SlotBranchKind(u8& out, CTroopSlotIndex i) const;
  // The leader's aptitude for the slot's troop kind; 0 for an empty slot or without a leader.
  u8 SlotAptitude(CTroopSlotIndex i) const;

  // ---- changes by slot; a slot left without soldiers or morale is cleared ----
  // Soldiers − n, not below 0; the soldiers left.
  u16 LoseSlotSoldiers(CTroopSlotIndex i, u32 n);
  // Morale − n, not below 0; the morale left.
  u8 LowerSlotMorale(CTroopSlotIndex i, u32 n);
  // Morale + n, at most 100; the new morale.
  u8 RaiseSlotMorale(CTroopSlotIndex i, u32 n);
  void RaiseAllMorale(u32 n);

  // ---- slot order ----
  // Moves the slots with soldiers to the front in their order; the others are cleared.
  void CompactSlots();
  // Most soldiers first; slots of equal soldiers keep their order.
  void SortSlotsBySoldiers();

  // ---- branch and kind queries over the slots with soldiers ----
  bool IsAllOfBranch(u8 branch) const;  // true when no slot has soldiers
  u32 CountSlotsOfBranch(u8 branch) const;
  bool FirstSlotIsBranch(u8 branch) const;
  // More than one slot has soldiers and every one after slot 0 is of the branch.
  bool RestAreOfBranch(u8 branch) const;
  bool IsAllOfKind(u8 kind) const;  // true when no slot has soldiers
  u32 CountSlotsOfKind(u8 kind) const;
  bool FirstSlotIsKind(u8 kind) const;
  // In use, and a slot with soldiers is disrupted.
  bool HasDisruptedTroops() const;

  // ---- forming, supplies, the leader's limit, the name ----
  u32 FoodNeed() const { return ArmyFoodNeed(SoldierCount()); }
  // The base's launch: the army as it is, bound to the general and put out at the point.
  using CUnit::Launch;
  // Forms or re-forms the army in the general's city from the five new slots and the food,
  // settling food, gold and soldiers with the city (the caller has checked that it can pay),
  // and puts it out at the position.
  void Launch(const CMapPoint& position, CGeneral* general, u32 food, const CTroopSlot (&slots)[kSlotCount],
              bool surcharge);
  // Every slot holding more soldiers than the leader's command limit is cut to it; the excess
  // goes back to the army's home city.
  void CutToCommandLimit();
  // A season in the field: the army eats; hunger costs soldiers (the last one dissolves the
  // army and sends its leader home); disrupted troops may recover.
  void ConsumeSupplies();
  // The name of the army's formation as if it stood at the point ((-1, -1): where it stands).
  const char* FormationName(const CMapPoint& point = CMapPoint(-1, -1)) const;

  // ---- orders and attacks (ArmyOrders.cpp) ----
  // The checks of the command pages and the computer player; a refusal shows its message
  // with show.
  bool CanAttackCity(const CCity* city, bool show) const;
  bool CanAttackUnit(const CUnit* unit, bool show) const;
  // A facility 1..12 on a cell of no city, an unowned city or a hostile city's territory.
  bool CanAttackCell(const CMapPoint& point) const;
  bool CanPlunderCell(const CMapPoint& point, bool show) const;
  // No slot with soldiers is disrupted.
  bool IsReadyToAttack() const;
  // Not an envoy, spy or move unit, out on the map, of a hostile nation; an army only while
  // this one carries food.
  bool IsAttackableUnit(const CUnit* unit) const;
  // Unowned, or of a hostile nation while this army carries food.
  bool IsAttackableCity(const CCity* city) const;
  // The attackable units on the four neighbouring cells, north-east first; none inside the
  // home city. The count.
  int CollectAttackableNeighbours(CUnitList& out) const;
  // The first attackable city site among the four neighbours; none when there is none.
  CCity* AttackableNeighbourCity() const;
  // The computer's reading of whether attacking the unit suits its plans.
  bool WantsToAttack(const CUnit* unit) const;
  // One of the candidates, drawn by weight among those it wants to attack; a single one is
  // taken as it is. None when no weight is left.
  CUnit* PickAttackTarget(const CUnitList& candidates) const;
  // An army on the march meets enemies on the neighbouring cells; 1 when a battle started.
  int AttackNeighbour();
  // -1 the cell cannot be attacked, 0 repelled, 1 plundered.
  int Plunder(const CMapPoint& point);
  // The loyalty of the army's nation falls after a plunder of the cell.
  void PlunderLoyaltyLoss(const CMapPoint& point);
  // The start of a war against a unit or a city: 1 when a battle has been started (the phase
  // has changed), else 0.
  int AttackUnit(CUnit* defender);
  int AttackCity(CCity* city);
  // The leaders' words before a battle with a player's army in it.
  void AnnounceUnitBattle(CUnit* defender);
  void AnnounceCityBattle(CCity* city);

  void Hash(CWorldHash& h) const override;

 private:
  // The standing orders' marches.
  int PursueUnit();
  int MarchOnCity();
  int MarchToPlunder();
  // Starts the prepared battle and switches the phase (to the aftermath with skip); 1, or 0
  // when the battle cannot start.
  int BeginWar(CUnitList& participants, const CMapPoint& cell, bool skip);
  // The last soldier starved: the army is dissolved and its leader sent home.
  void DissolveStarved(u32 lost);

  u16 m_food = 0;
  CTroopSlot m_slots[kSlotCount];
  CTroopSlot m_spareSlot;  // not part of the record
};

// The battle as the army's attacks reach it. The defaults are the battle's own preparation
// and start; tests replace entries, and ResetArmyBattleServices puts the defaults back.
struct CArmyBattleServices {
  // 0 no battle, 1 a battle with the participants, 2 no fight is needed.
  int (*m_prepareUnitBattle)(CArmyUnit* attacker, CUnit* target, CUnitList& participants);
  int (*m_prepareCityBattle)(CArmyUnit* attacker, CCity* city, CUnitList& participants);
  bool (*m_startBattle)(CUnitList* participants, CUnit* attacker, const CMapPoint& cell);
};
extern CArmyBattleServices g_ArmyBattleServices;
void ResetArmyBattleServices();
