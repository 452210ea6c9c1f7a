// The strategic map: 250 × 225 cells in staggered rows, cell (x, y) at index x + 250·y. Odd
// rows hold 249 cells; their storage slot x = 249 lies outside the map and nothing reads or
// writes it.
#pragma once
#include <array>

#include "world/Hash.h"
#include "world/Lists.h"
#include "world/MapCell.h"
#include "world/MapPoint.h"
#include "world/Values.h"

class CWorldMap {
 public:
  // Display-state bits: 0 while placement cells are shown, 2 while a target is picked on the
  // map. Bit 1 is read by the main view but never set.
  static constexpr u8 kDisplayPlacement = 0x01;
  static constexpr u8 kDisplayBit1 = 0x02;
  static constexpr u8 kDisplayPicking = 0x04;

  // The cells start zeroed, not constructed: the map reader constructs every cell inside the
  // map before it fills it.
  CWorldMap();

  // ---- cells ----
  // A point outside the map gives a spare cell that reads as empty (region none); what is
  // written to it is dropped.
  CMapCell& Cell(const CMapPoint& p) { return CellXY(p.x, p.y); }
  const CMapCell& Cell(const CMapPoint& p) const { return CellXY(p.x, p.y); }
  CMapCell& CellXY(s16 x, s16 y);
  const CMapCell& CellXY(s16 x, s16 y) const;
  // All 56,250 storage slots in index order, as the save game holds them.
  std::array<CMapCell, kMapCellCount>& Cells() { return m_cells; }
  const std::array<CMapCell, kMapCellCount>& Cells() const { return m_cells; }
  // The point (i mod 250, i div 250) of the cell with index i; (-1, -1) for a cell that is
  // not one of this map's.
  CMapPoint PointOfCell(const CMapCell& cell) const;

  // ---- readers; a point outside the map reads the spare cell unless stated ----
  u8 LandTypeAt(const CMapPoint& p) const { return Cell(p).LandTypeValue(); }
  u8 LandTypeAtXY(s16 x, s16 y) const { return CellXY(x, y).LandTypeValue(); }
  u8 FacilityKindAt(const CMapPoint& p) const { return Cell(p).FacilityKindValue(); }
  u8 FacilityKindAtXY(s16 x, s16 y) const { return CellXY(x, y).FacilityKindValue(); }
  bool HasFacilityAt(const CMapPoint& p) const { return Cell(p).HasFacility(); }
  bool HasFacilityAtXY(s16 x, s16 y) const { return CellXY(x, y).HasFacility(); }
  u8 FacilityLevelAt(const CMapPoint& p) const { return Cell(p).FacilityLevelValue(); }
  u8 FacilityLevelAtXY(s16 x, s16 y) const { return CellXY(x, y).FacilityLevelValue(); }
  // The building style 0..7; 7 for a point outside the map.
  void StyleAt(const CMapPoint& p, u8& style) const { StyleAtXY(p.x, p.y, style); }
  void StyleAtXY(s16 x, s16 y, u8& style) const;
  // The built road directions; 0 on a bay.
  u8 RoadDirectionsAt(const CMapPoint& p) const;
  bool HasMoveUnit(const CMapPoint& p) const { return Cell(p).HasMoveUnit(); }
  bool HasMoveUnitXY(s16 x, s16 y) const { return CellXY(x, y).HasMoveUnit(); }
  bool HasSpyUnit(const CMapPoint& p) const { return Cell(p).HasSpyUnit(); }
  bool HasSpyUnitXY(s16 x, s16 y) const { return CellXY(x, y).HasSpyUnit(); }
  bool HasEnvoyUnit(const CMapPoint& p) const { return Cell(p).HasEnvoyUnit(); }
  bool HasEnvoyUnitXY(s16 x, s16 y) const { return CellXY(x, y).HasEnvoyUnit(); }
  // A move-unit, spy or envoy flag is set, or a unit holds the map-object field.
  bool IsOccupied(const CMapPoint& p) const { return IsOccupiedXY(p.x, p.y); }
  bool IsOccupiedXY(s16 x, s16 y) const;
  bool HasBumperHarvestMark(const CMapPoint& p) const { return Cell(p).HasBumperHarvestMark(); }
  bool HasPoorHarvestMark(const CMapPoint& p) const { return Cell(p).HasPoorHarvestMark(); }
  bool HasDisasterMark27(const CMapPoint& p) const { return Cell(p).HasColdWaveMark(); }

  bool IsDisplayBit0Set() const { return (m_displayState & kDisplayPlacement) != 0; }
  bool IsDisplayBit1Set() const { return (m_displayState & kDisplayBit1) != 0; }
  bool IsDisplayBit2Set() const { return (m_displayState & kDisplayPicking) != 0; }
  u8& DisplayStateField() { return m_displayState; }

  // ---- writers ----
  void SetStyleXY(s16 x, s16 y, u32 style) { CellXY(x, y).StyleAssign(style); }
  // level = min(level + amount, 3)
  void RaiseFacilityLevel(const CMapPoint& p, u32 amount);
  // On a cell that is not a bay: planned road directions = built directions OR bits (at most 15).
  void AddPlannedRoadDirections(const CMapPoint& p, u32 bits);
  void SetBumperHarvestMark(const CMapPoint& p) { Cell(p).SetBumperHarvestMark(true); }
  void SetPoorHarvestMark(const CMapPoint& p) { Cell(p).SetPoorHarvestMark(true); }
  void SetMoveUnitFlag(const CMapPoint& p) { Cell(p).SetMoveUnitFlag(true); }
  void SetSpyUnitFlag(const CMapPoint& p) { Cell(p).SetSpyUnitFlag(true); }
  void SetEnvoyUnitFlag(const CMapPoint& p) { Cell(p).SetEnvoyUnitFlag(true); }

  // ---- highlighted cells ----
  CMapPointList& Highlights() { return m_highlights; }
  const CMapPointList& Highlights() const { return m_highlights; }
  // Clears the highlight bit of every listed cell, then empties the list.
  void ClearHighlights();

  // The cells in index order. The highlight list and the display byte are screen state,
  // not part of the save game, and are left out.
  void Hash(CWorldHash& h) const;

 private:
  static CMapCell SpareCell();

  std::array<CMapCell, kMapCellCount> m_cells;
  CMapPointList m_highlights;
  u8 m_displayState = 0;
  CMapCell m_spareCell;  // the cell given for a point outside the map
};
