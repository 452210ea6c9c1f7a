// The rules that interpret a map cell: step costs by terrain and facility, which cells a unit
// may enter, pass, stop on or be placed on, road joins, harvest counts and random cells. The
// rules themselves are members of CWorldMap (CellRules.cpp); this header gives the step
// context, the cost tables and the free functions.
#pragma once
#include "world/map/MapCell.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CArea;
class CCity;
class CNation;
class CUnit;

// The troop branch of the camel troops ("낙타병"); an army of them crosses plain desert cheaply.
constexpr u8 kTroopBranchCamel = 18;
// A city whose navigation reaches this level sends units onto the ocean.
constexpr u8 kNavigationToSail = 100;

// Facility step cost by facility kind 0..14; 0 means the facility has no cost of its own.
constexpr u16 kFacilityStepCost[kFacilityNone + 1] = {1, 3, 3, 0, 0, 0, 0, 0, 0, 0, 2, 2, 3, 3, 0};

// Terrain step cost by land type 0..63.
constexpr u16 TerrainStepCostOf(u32 landType) {
  if (landType <= kLandCoastalSea) return 2;
  if (IsRiverLandType(landType)) return 6;
  if (IsBayLandType(landType)) return 2;
  switch (landType) {
    case kLandPlain: return 3;
    case kLandDesert: return 6;
    case kLandForest: return 4;
    case kLandJungle: return 4;
    case kLandMarsh: return 6;
    case kLandLake: return 2;
    default: return 0;  // mountains and 63
  }
}
struct CTerrainStepCosts {
  u16 m_cost[kLandTypeCount];
  constexpr CTerrainStepCosts() : m_cost{} {
    for (u32 t = 0; t < kLandTypeCount; ++t) m_cost[t] = TerrainStepCostOf(t);
  }
};
inline constexpr CTerrainStepCosts kTerrainStepCosts;

// What the cost of a step needs to know about the mover and the step. A search fills it once
// (FillStepContext) and sets the two cells for every step it costs.
struct CStepContext {
  bool m_army = false;         // the mover is an army unit
  bool m_camelTroops = false;  // an army whose every troop slot with soldiers is camel troops
  bool m_canSail = false;      // the home city's navigation lets the mover onto the ocean
  bool m_harbour = false;      // the home city holds the port title
  CNation* m_nation = nullptr;
  CMapPoint m_from;
  CMapPoint m_to;
  const CUnit* m_unit = nullptr;
  u32 m_threat = 0;            // steps next to hostile armies and cities cost more

  // Filled by FillStepContext from the mover's nation: for every value of a cell's 7-bit
  // territory-city field, whether the mover's nation is hostile to that city's owner (false
  // for no city and an unowned one).
  bool m_hostileCity[128] = {};
  u8 m_kind = 0;  // the mover's kind code 14..21, 0 for none
  bool m_envoySpyOrMove = false;
  bool m_passesWalls = false;  // work units, envoys, spies and move units pass unroaded walls
};

// The terrain cost of the step from one cell onto another (CWorldMap::BaseStepCost).
inline u16 BaseStepCostOfCells(const CStepContext& context, const CMapCell& from, const CMapCell& to) {
  u16 extra = to.HasColdWaveMark() ? 2 : 0;
  const u8 facility = to.FacilityKindValue();
  if (facility == kFacilityCitySite) return static_cast<u16>(extra + 1);
  if (facility < kFacilityNone && context.m_army && context.m_hostileCity[to.TerritoryCityValue()])
    extra = static_cast<u16>(extra + 2);
  if (to.HasRoad()) return static_cast<u16>(extra + 1);
  if (kFacilityStepCost[facility] > 0) return static_cast<u16>(extra + kFacilityStepCost[facility]);
  const u8 land = to.LandTypeValue();
  u16 cost = kTerrainStepCosts.m_cost[land];
  if (context.m_camelTroops && land == kLandDesert) return static_cast<u16>(extra + 3);
  if (land == kLandCoastalSea) {
    const u8 fromLand = from.LandTypeValue();
    if (fromLand >= kLandPlain && fromLand <= kLandTypeLastRiver) cost = 5;
  }
  if (context.m_harbour && IsWaterLandType(land)) cost = static_cast<u16>(cost / 2);
  return static_cast<u16>(extra + cost);
}

// ---- road joins ----
// The road bits of one side of a join: a bay counts as roaded all round when it holds a port;
// with plans, the planned road directions count too.
constexpr u8 RoadJoinBits(const CMapCell& cell, bool withPlans) {
  if (cell.IsBay()) return cell.FacilityKindValue() == kFacilityPort ? kRoadDirectionsAll : 0;
  const u8 bits = cell.RoadDirectionsValue();
  return withPlans ? static_cast<u8>(bits | cell.PlannedRoadDirectionsValue()) : bits;
}
// Cell b, which lies in direction d from cell a, and a are joined by road: a's road leaves
// toward b and b's toward a.
constexpr bool AreCellsRoadJoined(const CMapCell& a, const CMapCell& b, u32 d, bool withPlans) {
  return (RoadJoinBits(a, withPlans) >> (d % 4) & 1u) != 0 && (RoadJoinBits(b, withPlans) >> ((d + 2) % 4) & 1u) != 0;
}

// Fills the context from the mover (null for a mover of no kind, nation or home city) and the
// request's threat flag; the two cells are left as they are.
void FillStepContext(CStepContext& context, const CUnit* unit, u32 threat);
// Recomputes the hostility table after the context's nation was changed by hand.
void RefreshStepContextNation(CStepContext& context);

// ---- the mover's relations, as the rules use them ----
// A treaty runs from the nation toward the other: both exist, they differ, and the treaty
// counter toward the other is above 0.
bool NationHasTreatyWith(const CNation* nation, const CNation* other);
// The other is given, is not the nation, and no treaty runs toward it. A mover without a
// nation is hostile to every nation.
bool NationIsHostileTo(const CNation* nation, const CNation* other);
// The nation exists and is one of the eight player nations.
bool NationIsPlayer(const CNation* nation);
// The kind code 14..21 of the unit; 0 for none.
u8 UnitKindOf(const CUnit* unit);

// ---- counts and random cells ----
// The owned cities of the world's city list with at least one territory cell bearing the
// bumper-harvest (poor-harvest) mark.
int CountBumperHarvestCities();
int CountPoorHarvestCities();
// The year's harvest over the world's city list: 0 when the cities of neither mark are at
// least as many as those of each mark, else 1 when the bumper ones are at least as many as
// the poor ones, else 2.
int HarvestTrend();
// A random cell inside the map.
void RandomMapPoint(CMapPoint& out);
// A random cell of the land type, taken from the first row (from a random one on, wrapping)
// that has any; (0, 0) when no cell has it.
void RandomCellOfLandType(CMapPoint& out, u32 landType);
// The same over the cells of the region; (0, 0) for the region none or a region without cells.
void RandomCellOfArea(CMapPoint& out, const CArea* region);
