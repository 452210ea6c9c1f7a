// The unit base: the record fields every unit kind shares, the order byte and the virtual
// operations of the eight kinds.
#pragma once
#include "world/Hash.h"
#include "world/Lists.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

// Unit kinds; the same numbers are the kinds of objects on the map and of order targets.
constexpr u8 kUnitKindArmy = 14;
constexpr u8 kUnitKindTransport = 15;
constexpr u8 kUnitKindWork = 16;
constexpr u8 kUnitKindEnvoy = 17;
constexpr u8 kUnitKindSpy = 18;
constexpr u8 kUnitKindMove = 19;
constexpr u8 kUnitKindCaravan = 20;
constexpr u8 kUnitKindMigration = 21;
constexpr u8 kFirstUnitKind = kUnitKindArmy;
constexpr u8 kUnitKindCount = 8;

constexpr u16 kUnitIdNone = 4080;   // global unit id of no unit
constexpr u8 kUnitActionNone = 50;  // action code of no action
constexpr u8 kUnitActionMove = 49;
constexpr u8 kTargetKindNone = 26;
constexpr u16 kTargetIdNone = 65535;
constexpr u8 kUnitCultureFree = 7;  // culture byte of a free record
constexpr u16 kUnitLeaderNone = 500;

// Target kinds of an order besides the unit kinds.
constexpr u8 kTargetKindGeneral = 0;
constexpr u8 kTargetKindCell = 7;
constexpr u8 kTargetKindRoad = 8;
constexpr u8 kTargetKindCity = 13;
constexpr u8 kTargetKindWall = 25;

// The order byte.
constexpr u8 kOrderActionMask = 0x3F;    // bits 0-5: action 0..50
constexpr u8 kOrderStandingMask = 0x40;  // bit 6: standing order (entrusted, carried out in phase 4)
constexpr u8 kOrderActedMask = 0x80;     // bit 7: acted this season

constexpr bool IsUnitKind(u32 kind) { return kind >= kFirstUnitKind && kind < kFirstUnitKind + kUnitKindCount; }
// First global id of a kind and the number of records of its table (0 for other kinds).
u16 UnitKindIdBase(u32 kind);
u16 UnitKindTableSize(u32 kind);

constexpr bool IsEnvoySpyOrMoveKind(u32 kind) { return kind >= kUnitKindEnvoy && kind <= kUnitKindMove; }
// The actions during which a work unit shows its working picture.
constexpr bool IsWorkingActionCode(u32 action) { return action >= 3 && action <= 33; }

// Names of a kind, at sea and of its group; empty for other kinds.
const char* UnitKindName(u32 kind);
const char* UnitShipName(u32 kind);
const char* UnitGroupName(u32 kind);
// Name of an action code; code 50 and codes beyond have the empty name.
const char* UnitActionName(u32 action);

// The 16-bit form of a map cell in an order target.
constexpr u16 PackedTargetPoint(const CMapPoint& p) {
  return static_cast<u16>(((static_cast<u16>(p.x) & 0xFFu) << 8) | static_cast<u16>(p.y));
}

class CUnit {
 public:
  virtual ~CUnit() = default;

  // ---- virtual operations, in slot order ----
  virtual void SetOrderTo(u32 action, u32 targetKind, const CMapPoint& point);
  virtual void SetOrder(u32 action, u32 targetKind, u16 id);
  // Index of the record in its kind's table; the table's count for a record outside it.
  virtual u16 Index() const { return m_index; }
  virtual void Reset();
  virtual void Disband(bool returnTroops, bool leaveList);
  virtual CNation* Nation() const;
  virtual CCity* HomeCity() const;
  virtual void OnNationChanged();
  virtual void TransferToCity(CCity* city, bool join);
  // Non-zero while the unit is busy with its standing order (it started a battle).
  virtual int ExecuteOrder() { return 0; }
  // Movement points per season (the movement allowance).
  virtual u32 MovePoints() const = 0;
  virtual void SetPosition(const CMapPoint& point);
  virtual void MoveTo(const CMapPoint& point);
  virtual void RemoveFromMap();
  // The unit goes out of its home city (also called sending it out of its city).
  virtual void LeaveHomeCity();
  virtual void EnterCity(CCity* city);
  virtual void GoIntoCity(CCity* city);
  virtual void ClearOrder(bool withAction);
  virtual CMapPoint FindFreeCellNear(const CMapPoint& destination) const;
  // Writes the kind code 14..21 into the byte and returns it.
  virtual u8& Kind(u8& out) const = 0;

  // ---- record ----
  // The world stores each record's index in its table; it is capped at the table's count.
  void SetIndex(u16 index);
  bool IsUsed() const { return m_culture != kUnitCultureFree; }
  // Kind base + index, 4080 for a record outside its table.
  u16 GlobalId(u16& out) const;
  bool IsEnvoySpyOrMove() const;

  const char* KindName() const;
  const char* ShipName() const;
  const char* GroupName() const;

  // The leading person; null without one.
  CGeneral* Leader() const;
  // Asks the main map view to scroll to the unit (command 146; 246 with force, which moves
  // the view even when the unit is in sight).
  void CentreView(bool force) const;
  // The standing order to move to its home city: target cleared, action 49, target the home
  // city, standing-order bit set.
  void OrderReturnHome();

  CByteMax7 CultureField() { return CByteMax7(m_culture); }  // 0..6, 7 = free record
  u8 Culture() const { return m_culture; }
  u16& GeneralField() { return m_general; }  // leading person, 500 = none
  u16 GeneralId() const { return m_general; }
  CMapPoint& PositionField() { return m_position; }
  const CMapPoint& Position() const { return m_position; }
  u8& OrderField() { return m_order; }
  u8 Order() const { return m_order; }
  u8& TargetKindField() { return m_targetKind; }
  u8 TargetKind() const { return m_targetKind; }
  u16& TargetIdRef() { return m_targetId; }
  u16 TargetId() const { return m_targetId; }
  // Gold and food carried; null for a kind that carries none.
  u16* GoldCargoField();
  u16* FoodCargoField();

  // ---- order byte ----
  u8 Action() const { return GetFieldU8(m_order, kOrderActionMask); }
  void SetAction(u32 action) {
    SetFieldU8(m_order, kOrderActionMask, action < kUnitActionNone ? action : kUnitActionNone);
  }
  bool HasStandingOrder() const { return GetFieldU8(m_order, kOrderStandingMask) != 0; }
  void SetStandingOrder() { SetFieldU8(m_order, kOrderStandingMask, 1); }
  void ClearStandingOrder() { SetFieldU8(m_order, kOrderStandingMask, 0); }
  bool HasActed() const { return GetFieldU8(m_order, kOrderActedMask) != 0; }
  // The order byte's half of marking a unit acted, and the season's clearing of it.
  void SetActedBit() { SetFieldU8(m_order, kOrderActedMask, 1); }
  void ClearActedBit() { SetFieldU8(m_order, kOrderActedMask, 0); }

  // The common fields in record order; each kind adds its own.
  virtual void Hash(CWorldHash& h) const;

 protected:
  explicit CUnit(u16 index);
  CUnit(const CUnit&) = default;
  CUnit& operator=(const CUnit&) = default;

 private:
  void StoreOrder(u32 action, u32 targetKind, u16 id);

  u8 m_culture = kUnitCultureFree;
  u16 m_general = 0;
  CMapPoint m_position;
  u8 m_order = 0;
  u8 m_targetKind = 0;
  u16 m_targetId = 0;
  u16 m_index = 0;  // not part of the record: the place of the record in its table
};
