// The rules of the road and wall planners: where a road or a wall may run and what each step
// of a planned route costs. The planners themselves are members of CWorldMap (Planner.cpp);
// they search over the path finder's scratch, from the route's end toward its start, and cost
// every cell once: the first cost found for a cell is kept.
#pragma once
#include "world/map/CellRules.h"
#include "world/map/MapCell.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

// A plan gives up after expanding this many cells (about two fifths of the map).
constexpr u32 kPlanExpansionLimit = 22500;
// A hop between linked sea-route nodes costs this much per step of map distance.
constexpr u16 kSeaHopCostPerStep = 6;

// Road steps.
constexpr u16 kRoadStepJoined = 1;  // the two cells are joined by built or planned road
constexpr u16 kRoadStepOntoBay = 640;
constexpr u16 kRoadStepOntoRoad = 2;  // the cell entered has built or planned roads
constexpr u16 kRoadStepPlain = 4;
constexpr u16 kRoadStepDesertOrMarsh = 6;
constexpr u16 kRoadStepForestOrJungle = 8;
constexpr u16 kRoadStepRiver = 10;

// Wall steps, by the cell entered.
constexpr u16 kWallStepPlanned = 1;  // a planned wall or a wall already standing
constexpr u16 kWallStepFacility = 6;
constexpr u16 kWallStepRoad = 5;
constexpr u16 kWallStepLand = 4;
constexpr u16 kWallStepRiver = 5;

// A road may be laid on every land type but ocean, coastal sea, mountains and lake.
constexpr bool IsRoadBuildableLandType(u32 t) { return !IsWaterLandType(t) && !IsMountainLandType(t); }
// The point lies inside the world's map and its cell may carry a road.
bool IsRoadBuildableCell(const CMapPoint& p);

// A wall may run over the cell: no city site, no mountains, lake, bay or sea, no product.
constexpr bool CanCellCarryWall(const CMapCell& cell) {
  const u8 land = cell.LandTypeValue();
  return cell.FacilityKindValue() != kFacilityCitySite && !IsMountainLandType(land) && !IsWaterLandType(land) &&
         !IsBayLandType(land) && cell.ProductValue() == kProductNone;
}

// The cost of a road step onto a cell that is not joined by road to the cell left.
constexpr u16 RoadStepCostOnto(const CMapCell& to) {
  if (to.IsBay()) return kRoadStepOntoBay;
  if (to.RoadDirectionsValue() != 0 || to.PlannedRoadDirectionsValue() != 0) return kRoadStepOntoRoad;
  const u8 land = to.LandTypeValue();
  if (land == kLandDesert || land == kLandMarsh) return kRoadStepDesertOrMarsh;
  if (land == kLandForest || land == kLandJungle) return kRoadStepForestOrJungle;
  if (IsRiverLandType(land)) return kRoadStepRiver;
  return kRoadStepPlain;
}
// The cost of the road step from one cell onto the neighbour in direction d.
constexpr u16 RoadStepCostOfCells(const CMapCell& from, const CMapCell& to, u32 d) {
  return AreCellsRoadJoined(from, to, d, true) ? kRoadStepJoined : RoadStepCostOnto(to);
}

// The cost of a wall step onto the cell.
constexpr u16 WallStepCostOfCell(const CMapCell& cell) {
  if (cell.HasPlannedWall()) return kWallStepPlanned;
  const u8 facility = cell.FacilityKindValue();
  if (facility == kFacilityWall) return kWallStepPlanned;
  if (facility < kFacilityWall) return kWallStepFacility;
  if (cell.HasRoad()) return kWallStepRoad;
  return IsRiverLandType(cell.LandTypeValue()) ? kWallStepRiver : kWallStepLand;
}
