// The unit base: the record fields every unit kind shares, the order byte and the virtual
// operations of the eight kinds.
#pragma once
#include <cstddef>

#include "world/Hash.h"
#include "world/Lists.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

struct CStepContext;
class CRoad;
class CWall;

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
constexpr u8 kUnitActionSettle = 47;
constexpr u8 kUnitActionTrade = 48;
constexpr u8 kUnitActionMove = 49;
constexpr u8 kUnitActionAttack = 0;
constexpr u8 kUnitActionPlunder = 1;
constexpr u8 kUnitActionSupply = 2;
// The envoys' actions toward another nation.
constexpr u8 kUnitActionAlliance = 34;
constexpr u8 kUnitActionMarriage = 35;
constexpr u8 kUnitActionBreak = 36;
constexpr u8 kUnitActionThreat = 37;
constexpr u8 kUnitActionJointWar = 38;
constexpr u8 kUnitActionGift = 39;
// The spies' missions.
constexpr u8 kUnitActionBetrayal = 40;
constexpr u8 kUnitActionRevolt = 41;
constexpr u8 kUnitActionRumour = 42;
constexpr u8 kUnitActionDispute = 43;
constexpr u8 kUnitActionAssassination = 44;
constexpr u8 kUnitActionSabotage = 45;
constexpr u8 kUnitActionDisruption = 46;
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

// Classes of action codes: extending a city (3), every work (3..33), a facility (4..15), a
// road piece (18..33), a wall (16 build, 17 demolish).
constexpr bool IsExtendCityAction(u32 action) { return action == 3; }
constexpr bool IsWorkAction(u32 action) { return action >= 3 && action <= 33; }
constexpr bool IsFacilityAction(u32 action) { return action >= 4 && action <= 15; }
constexpr bool IsRoadAction(u32 action) { return action >= 18 && action <= 33; }
constexpr bool IsWallAction(u32 action) { return action == 16 || action == 17; }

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

// Writes the name of an order's target into the buffer of the capacity (whole characters
// only, always terminated; empty for a target that names no record) and returns the word of
// its category: "상대" a person, "장소" a cell, "행정" a road or wall, "도시", "유닛", and
// "목표" for no target.
const char* UnitTargetText(u32 targetKind, u16 id, char* buffer, std::size_t capacity);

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
  // One season's step of the standing order: 0 when the unit is done for this pass (it has
  // normally marked itself acted), non-zero when it started a battle.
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

  // Binds the free record to the general (his origin culture, his unit field) and puts it out
  // at the point: he leaves his city's generals and the unit joins its units sent out.
  void Launch(const CMapPoint& point, CGeneral* general);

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
  // The unit and its leader have acted this season.
  void MarkActed();
  // The leader's merit rises by n, up to 255; nothing without a leader.
  void AddLeaderMerit(u32 n);
  void ClearOrderAndMarkActed(bool withAction);
  // Used by the computer player: a unit out on the map that has not acted and stands on a
  // city site first enters that city; then the order is set. Returns 1.
  int EnterCityAndSetOrder(u32 action, u32 targetKind, u16 id);
  int EnterCityAndSetOrderTo(u32 action, u32 targetKind, const CMapPoint& point);

  // ---- the order's target ----
  // A target is set: its kind is not none and its id is not 65535.
  bool HasTarget() const { return m_targetKind != kTargetKindNone && m_targetId != kTargetIdNone; }
  void SetTargetCity(const CCity* city);
  void SetTargetPoint(const CMapPoint& point);
  void SetTargetRoad(const CRoad* road);
  void SetTargetWall(const CWall* wall);
  // Null ((-1, -1) for the point) unless the target kind matches and the id names a record of
  // that table (a unit of that kind, a cell on the map).
  CGeneral* TargetGeneral() const;
  CMapPoint& TargetPoint(CMapPoint& out) const;
  CRoad* TargetRoad() const;
  CCity* TargetCity() const;
  CUnit* TargetUnit() const;
  CWall* TargetWall() const;

  // ---- the four cells next to the unit, north-east first ----
  // The cell in the direction (0..3); it may lie off the map.
  CMapPoint NeighbourCell(u32 direction) const;
  // The city whose site that cell is, and the unit of its map-object field; null off the map
  // or without one.
  CCity* NeighbourCity(u32 direction) const;
  CUnit* NeighbourUnit(u32 direction) const;

  // ---- predicates ----
  // The unit's nation exists and is a human player's.
  bool IsPlayerUnit() const;
  bool IsOnWater() const;
  // The home city's navigation lets the unit onto the ocean.
  bool CanSail() const;
  // In use and not in its home city's list of units sent out.
  bool IsInHomeCity() const;
  // Whether the acting player may see the unit; without allKinds armies, transports, work
  // units, caravans and migrations are always seen.
  bool IsShownToPlayer(bool allKinds) const;
  // A player's unit whose home city is not entrusted to the computer; with centre the view
  // then moves to it.
  bool IsPlayerCommanded(bool centre) const;
  // On the map, no city site, no mountains, ocean only when it can sail; with show a refusal
  // for the land shows message 1012.
  bool CanEnterCell(const CMapPoint& point, bool show) const;
  // The other unit is used and out on the map, is not this one (message 1191 with show), and
  // is of the same nation or not an envoy, spy or move unit.
  bool CanTargetUnit(const CUnit* other, bool show) const;
  // The city belongs to the unit's nation; otherwise message 1012 with show.
  bool IsOwnCity(const CCity* city, bool show) const;

  // ---- reports ----
  // Nothing when onlyIfPlayerCommanded is set and the player does not command the unit;
  // otherwise the view moves to the unit, sound effect 1 (0) plays with sound, and the leader
  // says the text (or the game message box shows it).
  void ReportWithEffect1(const char* text, bool onlyIfPlayerCommanded, bool sound);
  void ReportWithEffect0(const char* text, bool onlyIfPlayerCommanded, bool sound);

  // ---- walking (UnitWalk.cpp) ----
  // Walks toward the order's target by its kind (a cell, a city, a unit); 0.
  int WalkToTarget();
  int WalkToCell();
  int WalkToCity();
  int WalkToUnit();
  // Walks this season's movement points along a route toward the destination; a city site on
  // the way is a stop only when it is the accepted city.
  void WalkToward(const CMapPoint& destination, const CCity* acceptedCity);
  // The cell where this season's walk will stop; when it is not the unit's position, the
  // route (destination first, first step last) is the one to walk.
  CMapPoint& PlanRoute(CMapPoint& stop, CMapPointList& route, const CMapPoint& destination,
                       const CCity* acceptedCity, CStepContext& context);
  // A destination one step away held by a friendly unit that would take this unit's cell
  // becomes a side step.
  CMapPoint AdjustDestination(const CMapPoint& destination) const;
  // The first neighbour, north-east first, that the unit may stop on and that holds no city
  // site; the destination when there is none.
  CMapPoint SideStep(const CMapPoint& destination) const;
  // Pays one step from a cell to the next out of the points (and makes it with move); a step
  // next to a hostile army or city uses the rest of the points for a unit that heeds threats.
  // 1 when paid, 0 when refused.
  int StepTo(const CMapPoint& from, const CMapPoint& to, u32& points, CStepContext& context, bool move);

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
  void Report(const char* text, bool onlyIfPlayerCommanded, bool sound, int effect);
  // The by-kind end of entering a city.
  void SettleInCity(CCity* city);
  // A walk stops next to hostile armies and cities: every kind but work, envoy, spy and move
  // units.
  bool HeedsThreats() const;

  u8 m_culture = kUnitCultureFree;
  u16 m_general = 0;
  CMapPoint m_position;
  u8 m_order = 0;
  u8 m_targetKind = 0;
  u16 m_targetId = 0;
  u16 m_index = 0;  // not part of the record: the place of the record in its table
};
