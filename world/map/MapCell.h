// One cell of the strategic map: two packed 32-bit words. The save game writes the words as
// they stand, so every bit position below is part of the save format.
#pragma once
#include "world/Hash.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

// Land types 0..63; the map file stores 0..62.
constexpr u8 kLandTypeCount = 64;
constexpr u8 kLandTypeFirstRiver = 9;   // 9..58: a terrain crossed by a river
constexpr u8 kLandTypeFirstBay = 59;    // 59..62: bays
constexpr u8 kLandTypeLastBay = 62;

// Facility kinds 0..13; 14 = none.
constexpr u8 kFacilityCitySite = 0;
constexpr u8 kFacilityPort = 12;
constexpr u8 kFacilityWall = 13;
constexpr u8 kFacilityNone = 14;
constexpr u8 kFacilityLevelMax = 3;
constexpr u8 kStyleNone = 7;
constexpr u8 kProductNone = 31;
constexpr u8 kRoadDirectionsAll = 15;
constexpr u8 kSeaRouteNodeNone = 100;
constexpr u8 kCellAreaLast = 55;        // a read above 55 gives 56 = none
constexpr u8 kCellAreaNone = 56;
constexpr u8 kTerritoryCityNone = 80;
constexpr u16 kMapObjectNone = 4080;

// Land-type classes. The terrains 9..58 are the five land terrains crossed by a river, the
// terrain cycling fastest: (t - 9) mod 5 is 0 plain, 1 desert, 2 forest, 3 jungle, 4 marsh.
constexpr u8 kLandOcean = 0;
constexpr u8 kLandCoastalSea = 1;
constexpr u8 kLandPlain = 2;
constexpr u8 kLandDesert = 3;
constexpr u8 kLandForest = 4;
constexpr u8 kLandJungle = 5;
constexpr u8 kLandMarsh = 6;
constexpr u8 kLandMountains = 7;
constexpr u8 kLandLake = 8;
constexpr u8 kLandTypeLastRiver = 58;
constexpr u8 kRiverForms = 10;

constexpr bool IsRiverLandType(u32 t) { return t >= kLandTypeFirstRiver && t <= kLandTypeLastRiver; }
// True for the terrain itself (2..6) and for its ten river forms.
constexpr bool IsTerrainOrItsRiver(u32 t, u32 terrain) {
  return t == terrain || (IsRiverLandType(t) && (t - kLandTypeFirstRiver) % 5 == terrain - kLandPlain);
}
constexpr bool IsSeaLandType(u32 t) { return t == kLandOcean || t == kLandCoastalSea; }
constexpr bool IsPlainLandType(u32 t) { return IsTerrainOrItsRiver(t, kLandPlain); }
constexpr bool IsDesertLandType(u32 t) { return IsTerrainOrItsRiver(t, kLandDesert); }
constexpr bool IsForestLandType(u32 t) { return IsTerrainOrItsRiver(t, kLandForest); }
constexpr bool IsJungleLandType(u32 t) { return IsTerrainOrItsRiver(t, kLandJungle); }
constexpr bool IsMarshLandType(u32 t) { return IsTerrainOrItsRiver(t, kLandMarsh); }
constexpr bool IsMountainLandType(u32 t) { return t == kLandMountains; }
constexpr bool IsLakeLandType(u32 t) { return t == kLandLake; }
constexpr bool IsBayLandType(u32 t) { return t >= kLandTypeFirstBay && t <= kLandTypeLastBay; }
// Ocean, coastal sea and lake.
constexpr bool IsWaterLandType(u32 t) { return IsSeaLandType(t) || IsLakeLandType(t); }

// The name shown for a land type; null for 63 and above (never stored).
const char* LandTypeName(u32 landType);
// The name of a facility kind; null for 14 (none) and above.
const char* FacilityKindName(u32 kind);

class CMapCell {
 public:
  // First word.
  static constexpr u32 kLandTypeMask = BitsMask<u32>(0, 5);
  static constexpr u32 kFacilityKindMask = BitsMask<u32>(6, 9);
  static constexpr u32 kFacilityLevelMask = BitsMask<u32>(10, 11);
  static constexpr u32 kStyleMask = BitsMask<u32>(12, 14);
  static constexpr u32 kProductMask = BitsMask<u32>(15, 19);
  static constexpr u32 kRoadDirectionsMask = BitsMask<u32>(20, 23);
  static constexpr u32 kPlannedRoadDirectionsMask = BitsMask<u32>(24, 27);
  static constexpr u32 kSeaRouteNodeMask = BitsMask<u32>(20, 27);  // bays only: shares the road bits
  static constexpr u32 kHighlightMask = BitsMask<u32>(28, 28);
  static constexpr u32 kMoveUnitMask = BitsMask<u32>(31, 31);
  // Second word.
  static constexpr u32 kAreaMask = BitsMask<u32>(0, 5);
  static constexpr u32 kTerritoryCityMask = BitsMask<u32>(6, 12);
  static constexpr u32 kMapObjectMask = BitsMask<u32>(13, 24);
  static constexpr u32 kBumperHarvestMask = BitsMask<u32>(25, 25);
  static constexpr u32 kPoorHarvestMask = BitsMask<u32>(26, 26);
  static constexpr u32 kColdWaveMask = BitsMask<u32>(27, 27);
  static constexpr u32 kSpyMask = BitsMask<u32>(28, 28);
  static constexpr u32 kEnvoyMask = BitsMask<u32>(29, 29);
  static constexpr u32 kDisasterHitMask = BitsMask<u32>(30, 30);
  static constexpr u32 kPlannedWallMask = BitsMask<u32>(31, 31);

  // An empty cell: no facility, style, product, territory or unit; region 55.
  constexpr CMapCell() {
    SetFieldU32(m_firstWord, kFacilityKindMask, kFacilityNone);
    SetFieldU32(m_firstWord, kStyleMask, kStyleNone);
    SetFieldU32(m_firstWord, kProductMask, kProductNone);
    SetFieldU32(m_secondWord, kAreaMask, kCellAreaLast);
    SetFieldU32(m_secondWord, kTerritoryCityMask, kTerritoryCityNone);
    SetFieldU32(m_secondWord, kMapObjectMask, kMapObjectNone);
  }
  // A cell from its two words as the save game holds them.
  constexpr CMapCell(u32 firstWord, u32 secondWord) : m_firstWord(firstWord), m_secondWord(secondWord) {}

  constexpr u32 FirstWord() const { return m_firstWord; }
  constexpr u32 SecondWord() const { return m_secondWord; }
  constexpr void SetWords(u32 firstWord, u32 secondWord) {
    m_firstWord = firstWord;
    m_secondWord = secondWord;
  }

  // ---- first word ----
  constexpr u8 LandTypeValue() const { return static_cast<u8>(GetFieldU32(m_firstWord, kLandTypeMask)); }
  constexpr void LandTypeAssign(u32 v) { SetFieldU32(m_firstWord, kLandTypeMask, v < 63 ? v : 63); }
  constexpr bool IsBay() const { return IsBayLandType(LandTypeValue()); }
  constexpr bool IsBayCell() const { return IsBay(); }
  constexpr bool IsSea() const { return IsSeaLandType(LandTypeValue()); }
  constexpr bool IsPlain() const { return IsPlainLandType(LandTypeValue()); }
  constexpr bool IsDesert() const { return IsDesertLandType(LandTypeValue()); }
  constexpr bool IsForest() const { return IsForestLandType(LandTypeValue()); }
  constexpr bool IsJungle() const { return IsJungleLandType(LandTypeValue()); }
  constexpr bool IsMarsh() const { return IsMarshLandType(LandTypeValue()); }
  constexpr bool IsMountain() const { return IsMountainLandType(LandTypeValue()); }
  constexpr bool IsLake() const { return IsLakeLandType(LandTypeValue()); }
  constexpr bool IsRiver() const { return IsRiverLandType(LandTypeValue()); }
  constexpr bool IsWater() const { return IsWaterLandType(LandTypeValue()); }

  constexpr u8 FacilityKindValue() const { return static_cast<u8>(GetFieldU32(m_firstWord, kFacilityKindMask)); }
  constexpr void FacilityKindAssign(u32 v) {
    SetFieldU32(m_firstWord, kFacilityKindMask, v < kFacilityNone ? v : kFacilityNone);
  }
  constexpr bool HasFacility() const { return FacilityKindValue() != kFacilityNone; }
  constexpr bool HasPort() const { return FacilityKindValue() == kFacilityPort; }
  const char* FacilityName() const { return FacilityKindName(FacilityKindValue()); }

  constexpr u8 FacilityLevelValue() const { return static_cast<u8>(GetFieldU32(m_firstWord, kFacilityLevelMask)); }
  constexpr void FacilityLevelAssign(u32 v) {
    SetFieldU32(m_firstWord, kFacilityLevelMask, v < kFacilityLevelMax ? v : kFacilityLevelMax);
  }

  constexpr u8 StyleValue() const { return static_cast<u8>(GetFieldU32(m_firstWord, kStyleMask)); }
  constexpr void StyleAssign(u32 v) { SetFieldU32(m_firstWord, kStyleMask, v < kStyleNone ? v : kStyleNone); }

  constexpr u8 ProductValue() const { return static_cast<u8>(GetFieldU32(m_firstWord, kProductMask)); }
  constexpr void ProductAssign(u32 v) { SetFieldU32(m_firstWord, kProductMask, v < kProductNone ? v : kProductNone); }

  // Built roads: bit d for a road leaving in direction d. Not meaningful on a bay, whose
  // bits 20-27 hold its sea-route node.
  constexpr u8 RoadDirectionsValue() const { return static_cast<u8>(GetFieldU32(m_firstWord, kRoadDirectionsMask)); }
  constexpr void RoadDirectionsAssign(u32 v) {
    SetFieldU32(m_firstWord, kRoadDirectionsMask, v < kRoadDirectionsAll ? v : kRoadDirectionsAll);
  }
  constexpr u8 PlannedRoadDirectionsValue() const {
    return static_cast<u8>(GetFieldU32(m_firstWord, kPlannedRoadDirectionsMask));
  }
  constexpr void PlannedRoadDirectionsAssign(u32 v) {
    SetFieldU32(m_firstWord, kPlannedRoadDirectionsMask, v < kRoadDirectionsAll ? v : kRoadDirectionsAll);
  }
  // Not a bay, and roads leave the cell.
  constexpr bool HasRoad() const { return !IsBay() && RoadDirectionsValue() != 0; }

  // The sea-route node of a bay; a value above 100 reads as the spare node 100.
  constexpr u8 SeaRouteNodeValue() const {
    const u32 v = GetFieldU32(m_firstWord, kSeaRouteNodeMask);
    return static_cast<u8>(v < kSeaRouteNodeNone ? v : kSeaRouteNodeNone);
  }
  constexpr void SeaRouteNodeAssign(u32 v) {
    SetFieldU32(m_firstWord, kSeaRouteNodeMask, v < kSeaRouteNodeNone ? v : kSeaRouteNodeNone);
  }

  constexpr bool IsHighlighted() const { return (m_firstWord & kHighlightMask) != 0; }
  constexpr void SetHighlighted(bool on) { SetFlag(m_firstWord, kHighlightMask, on); }
  constexpr bool HasMoveUnit() const { return (m_firstWord & kMoveUnitMask) != 0; }
  constexpr void SetMoveUnitFlag(bool on) { SetFlag(m_firstWord, kMoveUnitMask, on); }

  // ---- second word ----
  CFieldRef32 AreaRef() { return CFieldRef32(m_secondWord, kAreaMask); }
  // The region index; a stored value above 55 reads as 56 = none.
  constexpr u8 AreaValue() const {
    const u32 v = GetFieldU32(m_secondWord, kAreaMask);
    return static_cast<u8>(v <= kCellAreaLast ? v : kCellAreaNone);
  }
  constexpr void AreaAssign(u32 v) { SetFieldU32(m_secondWord, kAreaMask, v < kCellAreaNone ? v : kCellAreaNone); }

  constexpr u8 TerritoryCityValue() const { return static_cast<u8>(GetFieldU32(m_secondWord, kTerritoryCityMask)); }
  constexpr void TerritoryCityAssign(u32 v) {
    SetFieldU32(m_secondWord, kTerritoryCityMask, v < kTerritoryCityNone ? v : kTerritoryCityNone);
  }

  // The global id of the unit that occupies the cell (armies, transports, work units,
  // caravans, migrations); 4080 = none.
  constexpr u16 UnitValue() const { return static_cast<u16>(GetFieldU32(m_secondWord, kMapObjectMask)); }
  constexpr void UnitAssign(u32 v) { SetFieldU32(m_secondWord, kMapObjectMask, v < kMapObjectNone ? v : kMapObjectNone); }

  constexpr bool HasBumperHarvestMark() const { return (m_secondWord & kBumperHarvestMask) != 0; }
  constexpr void SetBumperHarvestMark(bool on) { SetFlag(m_secondWord, kBumperHarvestMask, on); }
  constexpr bool HasPoorHarvestMark() const { return (m_secondWord & kPoorHarvestMask) != 0; }
  constexpr void SetPoorHarvestMark(bool on) { SetFlag(m_secondWord, kPoorHarvestMask, on); }
  constexpr bool HasColdWaveMark() const { return (m_secondWord & kColdWaveMask) != 0; }
  constexpr void SetColdWaveMark(bool on) { SetFlag(m_secondWord, kColdWaveMask, on); }
  constexpr bool HasSpyUnit() const { return (m_secondWord & kSpyMask) != 0; }
  constexpr void SetSpyUnitFlag(bool on) { SetFlag(m_secondWord, kSpyMask, on); }
  constexpr bool HasEnvoyUnit() const { return (m_secondWord & kEnvoyMask) != 0; }
  constexpr void SetEnvoyUnitFlag(bool on) { SetFlag(m_secondWord, kEnvoyMask, on); }
  constexpr bool HasDisasterHitMark() const { return (m_secondWord & kDisasterHitMask) != 0; }
  constexpr void SetDisasterHitMark(bool on) { SetFlag(m_secondWord, kDisasterHitMask, on); }
  constexpr bool HasPlannedWall() const { return (m_secondWord & kPlannedWallMask) != 0; }
  constexpr void SetPlannedWall(bool on) { SetFlag(m_secondWord, kPlannedWallMask, on); }

  // The position of this cell in the world's map; (-1, -1) for a cell that is not one of it.
  CMapPoint GetPosition() const;

  void Hash(CWorldHash& h) const {
    h.U32(m_firstWord);
    h.U32(m_secondWord);
  }

  constexpr bool operator==(const CMapCell&) const = default;

 private:
  static constexpr void SetFlag(u32& word, u32 mask, bool on) { SetFieldU32(word, mask, on ? 1u : 0u); }

  u32 m_firstWord = 0;
  u32 m_secondWord = 0;
};
