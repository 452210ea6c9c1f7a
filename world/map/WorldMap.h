// The strategic map: 250 × 225 cells in staggered rows, cell (x, y) at index x + 250·y. Odd
// rows hold 249 cells; their storage slot x = 249 lies outside the map and nothing reads or
// writes it.
#pragma once
#include <array>

#include "world/Hash.h"
#include "world/Lists.h"
#include "world/map/MapCell.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CArea;
class CCity;
class CNation;
class CProduct;
class CRoad;
class CSeaRouteNode;
class CUnit;
class CWall;
struct CStepContext;
struct CPathRequest;

// ---- grid geometry ----

// Directions. Every step changes y by one, so the four neighbours lie diagonally on screen.
constexpr u8 kDirectionNorthEast = 0;
constexpr u8 kDirectionSouthEast = 1;
constexpr u8 kDirectionSouthWest = 2;
constexpr u8 kDirectionNorthWest = 3;
constexpr int kDirectionCount = 4;

struct CMapStep {
  s16 dx;
  s16 dy;
};

// The step offsets by the parity of the start row (0 even, 1 odd) and direction.
constexpr CMapStep kMapDirectionTable[2][kDirectionCount] = {
    {{0, -1}, {0, 1}, {-1, 1}, {-1, -1}},
    {{1, -1}, {1, 1}, {0, 1}, {0, -1}},
};

// A direction argument is reduced to its low byte, then modulo 4.
void StepMapXY(s16& x, s16& y, u32 direction);
void StepMapPoint(CMapPoint& point, u32 direction);

constexpr u8 ReverseDirection(u32 d) { return static_cast<u8>((d + 2) % 4); }
constexpr u8 NextDirection(u32 d) { return static_cast<u8>(d + 1 == 4 ? 0 : d + 1); }
constexpr u8 PreviousDirection(u32 d) { return static_cast<u8>(d == 0 ? 3 : d - 1); }

// The direction of the first step from a toward b, the row parity of a respected.
u8 DirectionToward(const CMapPoint& a, const CMapPoint& b);
// The same without the row parity: west when a.x > b.x, north when a.y > b.y.
u8 RoughDirectionToward(const CMapPoint& a, const CMapPoint& b);
// Up to n steps in the rough direction toward the target; lands on the target once it is
// nearer than the steps still allowed.
void MovePointToward(CMapPoint& point, const CMapPoint& target, int n);

// The 16-bit form of a point: (x AND 0xFF) × 256 OR y.
constexpr u16 PackMapPoint(const CMapPoint& p) {
  return static_cast<u16>(((static_cast<u16>(p.x) & 0xFFu) << 8) | (static_cast<u16>(p.y) & 0xFFu));
}
constexpr CMapPoint UnpackMapPoint(u16 v) { return CMapPoint(static_cast<s16>(v / 256), static_cast<s16>(v % 256)); }

// The map picture: 250 tiles of 64 pixels wide, 225 rows 16 pixels apart plus half a tile.
constexpr s32 kMapPixelWidth = 16000;
constexpr s32 kMapPixelHeight = 3616;
void MapPixelExtent(s32& width, s32& height);
// Moves the rectangle inside the map picture keeping its size; one wider (higher) than the
// picture gets its left (top) edge at 0.
void ClampRectToMap(CPixelRect& rect);
// The cell whose diamond holds the pixel (x, y) of the map picture. Cell (x, y) owns the
// 64 × 32 tile at ((2x + (y mod 2)) × 32, 16y) (CMapPoint::ToPixel). The result may lie off
// the map; callers test it with IsMapPointInMap.
CMapPoint MapCellAtPixel(s32 x, s32 y);

// ---- land-type tests of the cell at a point of the world's map; the point must lie inside it ----
bool IsSeaAt(const CMapPoint& p);
bool IsPlainAt(const CMapPoint& p);
bool IsDesertAt(const CMapPoint& p);
bool IsForestAt(const CMapPoint& p);
bool IsMarshAt(const CMapPoint& p);
bool IsMountainAt(const CMapPoint& p);
bool IsLakeAt(const CMapPoint& p);
bool IsBayAt(const CMapPoint& p);
bool IsRiverAt(const CMapPoint& p);

// Second-word marks that CWorldMap::ClearCellMarks clears.
constexpr u32 kCellMarkBumperHarvest = CMapCell::kBumperHarvestMask;
constexpr u32 kCellMarkPoorHarvest = CMapCell::kPoorHarvestMask;
constexpr u32 kCellMarkColdWave = CMapCell::kColdWaveMask;
constexpr u32 kCellMarkDisasterHit = CMapCell::kDisasterHitMask;
constexpr u32 kCellMarksClearable = kCellMarkBumperHarvest | kCellMarkPoorHarvest | kCellMarkColdWave | kCellMarkDisasterHit;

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

  // ---- readers of other tables; null (7 for the style, false for IsCitySite) for a point
  // outside the map, except AreaAt, whose point must lie inside ----
  // The region record of the cell; the spare record (none) for a field above 55.
  CArea* AreaAt(const CMapPoint& p) const { return AreaAtXY(p.x, p.y); }
  CArea* AreaAtXY(s16 x, s16 y) const;
  // The city standing on the cell: null unless the facility kind is 0 (a city site).
  CCity* CitySiteAt(const CMapPoint& p) const { return CitySiteAtXY(p.x, p.y); }
  CCity* CitySiteAtXY(s16 x, s16 y) const;
  bool IsCitySite(const CMapPoint& p) const { return IsCitySiteXY(p.x, p.y); }
  bool IsCitySiteXY(s16 x, s16 y) const { return CitySiteAtXY(x, y) != nullptr; }
  // The city whose territory holds the cell.
  CCity* TerritoryCityAt(const CMapPoint& p) const { return TerritoryCityAtXY(p.x, p.y); }
  CCity* TerritoryCityAtXY(s16 x, s16 y) const;
  // The owner nation of that city; null when it has none.
  CNation* TerritoryNationAt(const CMapPoint& p) const { return TerritoryNationAtXY(p.x, p.y); }
  CNation* TerritoryNationAtXY(s16 x, s16 y) const;
  // On a bay, the node whose index the cell holds (the spare node 100 for none); null on
  // other cells.
  CSeaRouteNode* SeaRouteNodeAt(const CMapPoint& p) const { return SeaRouteNodeAtXY(p.x, p.y); }
  CSeaRouteNode* SeaRouteNodeAtXY(s16 x, s16 y) const;
  // The unit of the map-object field.
  CUnit* UnitAt(const CMapPoint& p) const { return UnitAtXY(p.x, p.y); }
  CUnit* UnitAtXY(s16 x, s16 y) const;
  // The specialty product of the cell.
  CProduct* ProductAt(const CMapPoint& p) const { return ProductAtXY(p.x, p.y); }
  CProduct* ProductAtXY(s16 x, s16 y) const;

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
  // Makes the cell the city's site: facility 0 at level 0, the city's style and territory,
  // roads in all four directions (not on a bay, whose road bits hold its node), and the
  // panes add the city's picture.
  void PlaceCity(const CMapPoint& p, CCity* city) { PlaceCityXY(p.x, p.y, city); }
  void PlaceCityXY(s16 x, s16 y, CCity* city);
  // Kind, level and style, each clamped (14, 3, 7); the panes add the facility's picture.
  void PlaceFacility(const CMapPoint& p, u32 kind, u32 level, u32 style) { PlaceFacilityXY(p.x, p.y, kind, level, style); }
  void PlaceFacilityXY(s16 x, s16 y, u32 kind, u32 level, u32 style);
  void SetStyleXY(s16 x, s16 y, u32 style) { CellXY(x, y).StyleAssign(style); }
  // Lowers the facility by amount (a wall falls at once) and the territory city's governing
  // technology with it; a facility left at level 0 is removed. Returns the level left.
  u8 DamageFacility(const CMapPoint& p, u32 amount) { return DamageFacilityXY(p.x, p.y, amount); }
  u8 DamageFacilityXY(s16 x, s16 y, u32 amount);
  // Damage by the cell's whole level.
  u8 DestroyFacility(const CMapPoint& p);
  // bits = 0 clears the built roads; otherwise they are ORed in (at most 15). The caller
  // passes a cell that is not a bay.
  void AddRoadDirections(const CMapPoint& p, u32 bits);
  // level = min(level + amount, 3)
  void RaiseFacilityLevel(const CMapPoint& p, u32 amount);
  // On a cell that is not a bay: planned road directions = built directions OR bits (at most 15).
  void AddPlannedRoadDirections(const CMapPoint& p, u32 bits);
  void SetBumperHarvestMark(const CMapPoint& p) { Cell(p).SetBumperHarvestMark(true); }
  void SetPoorHarvestMark(const CMapPoint& p) { Cell(p).SetPoorHarvestMark(true); }
  // Clears the second-word marks of mask (bits 25, 26, 27 and 30; others are ignored) on
  // every cell, or on the cells of one region when it is given.
  void ClearCellMarks(u32 mask, const CArea* region);
  // Stores the unit's global id in the cell at its position unless a unit holds the cell.
  void SetUnitAt(const CUnit* unit);
  // Empties the cell's map-object field when it holds this unit.
  void ClearUnitAt(const CUnit* unit);
  void SetMoveUnitFlag(const CMapPoint& p) { Cell(p).SetMoveUnitFlag(true); }
  void SetSpyUnitFlag(const CMapPoint& p) { Cell(p).SetSpyUnitFlag(true); }
  void SetEnvoyUnitFlag(const CMapPoint& p) { Cell(p).SetEnvoyUnitFlag(true); }
  // Called when such a unit leaves the cell: the flag stays while two or more units of the
  // kind (the leaving one still counted) stand there, sent out of their home cities.
  void ClearMoveUnitFlag(const CMapPoint& p);
  void ClearSpyUnitFlag(const CMapPoint& p);
  void ClearEnvoyUnitFlag(const CMapPoint& p);
  // Appends the units on the cell (not emptying the list): the move units, spies and envoys
  // whose flags are set, then the unit of the map-object field. Returns the list's count.
  int CollectUnitsAt(const CMapPoint& p, CUnitList& list) const;

  // ---- cell rules (world/map/CellRules.cpp) ----
  u8 FacilityValue(u32 kind, u32 level, s16 x, s16 y) const;
  u8 CellValueAt(const CMapPoint& p) const { return CellValueAtXY(p.x, p.y); }
  u8 CellValueAtXY(s16 x, s16 y) const;
  u16 BaseStepCost(const CStepContext& context) const;
  bool CanUnitEnter(s16 x, s16 y, const CUnit* unit, const CMapPoint& from, bool stop) const;
  bool CanStopAt(s16 x, s16 y, s16 fromX, s16 fromY, const CUnit* unit, bool canSail) const;
  bool IsPassableForPath(s16 x, s16 y, const CUnit* unit, bool canSail) const;
  bool CanPlaceUnitAt(const CMapPoint& p, u32 kind, const CCity* city) const { return CanPlaceUnitAtXY(p.x, p.y, kind, city); }
  bool CanPlaceUnitAtXY(s16 x, s16 y, u32 kind, const CCity* city) const;
  bool AreRoadConnected(const CMapPoint& a, const CMapPoint& b) const;
  bool AreRoadOrPlanConnected(const CMapPoint& a, const CMapPoint& b) const;
  bool HasRoadExit(const CMapPoint& p) const;
  bool CanRoadPassFor(const CMapPoint& p, const CNation* nation) const;

  // ---- path finder (world/map/PathFinder.cpp) ----
  s32 FindPath(const CPathRequest& request);
  s32 FindPathNear(const CPathRequest& request);
  s32 FindPathFar(const CPathRequest& request);
  u16 StepCost(const CStepContext& context) const;
  u16 FarStepCost(const CStepContext& context) const;
  u16 ThreatCost(const CStepContext& context) const;
  int TracePathBack(const CMapPoint& from, const CMapPoint& to, CMapPointList& path, CStepContext& context) const;
  int TraceDescendingPath(const CMapPoint& from, const CMapPoint& to, CMapPointList& path) const;
  int MarkReachableCells(const CUnit* unit);

  // ---- road and wall planners (world/map/Planner.cpp) ----
  // The route of a new road from a to b into the route list (emptied first): a first, b last,
  // over cells that may carry a road and hops between linked sea-route nodes (not from a bay
  // in the territory of a nation the planning nation is hostile to; with ports only, from a
  // port to a port). Returns the route's count, 0 when no route was found.
  int PlanRoadRoute(const CMapPoint& a, const CMapPoint& b, CMapPointList& route, const CNation* nation, bool portsOnly);
  // Whether the nation may lay road at the cell: never off the map or where no road may lie;
  // on a city site only when the city is not another nation's; on a sea-route node only in
  // the nation's territory and with a port.
  bool CanBuildRoadAt(const CMapPoint& p, const CNation* nation) const;
  // The same for a wall, over cells on which a wall may stand.
  int PlanWallRoute(const CMapPoint& a, const CMapPoint& b, CMapPointList& route);
  // The road step from a onto its neighbour b; the wall step onto p.
  u16 RoadStepCost(const CMapPoint& a, const CMapPoint& b) const;
  u16 WallStepCost(const CMapPoint& p) const;
  // A wall may run over the cell; false for a point outside the map.
  bool CanBuildWallOn(const CMapPoint& p) const;
  // The cells of every road in use get their direction bits as planned road directions; the
  // clear empties the planned road directions of every cell that is not a bay (on a bay those
  // bits belong to its sea-route node).
  void MarkPlannedRoads();
  void MarkPlannedRoad(const CRoad& road);
  void ClearPlannedRoads();
  // The cells of every wall in use get the planned-wall bit; the clear resets it everywhere.
  void MarkPlannedWalls();
  void MarkPlannedWall(const CWall& wall);
  void ClearPlannedWalls();
  // Read the planner's costs back from the goal down to the start and append the route, goal
  // first. At most one step per cell of the map: a trace that finds no lower neighbour or
  // runs out of steps appends nothing and gives 0; otherwise the route's count.
  int TraceRoadRoute(const CMapPoint& start, const CMapPoint& goal, CMapPointList& route, bool portsOnly) const;
  int TraceWallRoute(const CMapPoint& start, const CMapPoint& goal, CMapPointList& route) const;

  // ---- road links (world/map/RoadLinks.cpp) ----
  // A road route (roads joined cell to cell, and sea routes between ports) joins the cells of
  // the two cities.
  bool AreCitiesRoadLinked(const CCity* a, const CCity* b);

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
