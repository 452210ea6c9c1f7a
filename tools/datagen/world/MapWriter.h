// The data-set generator's map: a small world on the full 250 × 225 grid, made from a seed,
// and its map files "MapFix.zd" and "MapVar1.zd" .. "MapVar4.zd" in the game's formats.
//
// The world: ocean around continents shaped by noise, coastal sea along the shores, lakes,
// mountain ridges on the heights, plains, deserts, forests, jungles and marshes by latitude
// and moisture, rivers running down to the water, bays on the coasts (every city by the sea
// has one, with a port), up to 100 sea-route nodes on bays linked through the water, 56
// regions (44 on land, the 12 codes 14..17 and 19..26 for the seas), 31 specialty products
// and 80 city sites. Scenario s uses the first GeneratedCityCount(s) city sites; its layer
// gives them fields, ranches, villages, other facilities, ports, a few walls and roads.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "world/map/MapFile.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

constexpr u32 kDefaultMapSeed = 1188;
constexpr int kGeneratedScenarios = 4;
constexpr int kGeneratedCitySites = 80;
constexpr int kGeneratedRegions = 56;

// The number of cities of scenario 0..3: the scenario file's count, so the scenario's cities
// stand on the sites its layer marks.
int GeneratedCityCount(int scenario);
// The twelve region codes of the seas.
bool IsGeneratedSeaRegion(u32 code);

struct CGeneratedMap {
  u32 seed = 0;
  // By cell index x + 250y; the odd rows' slot x = 249 holds 0 and is written as it is.
  std::vector<u8> land;     // land type 0..62
  std::vector<u8> region;   // region code 0..55
  std::vector<u8> product;  // product 0..30, 255 none
  // The sea-route records as the file holds them (records 0..99; x = -1 for an unused one).
  std::array<CSeaRouteFileRecord, kSeaRouteNodeCount> nodes;
  int nodeCount = 0;
  // Bays without a node, beyond the nodes' 100.
  std::vector<CMapPoint> baysWithoutNode;
  // Per region code: the landmass (land regions 1.., the seas 0) and the culture zone 0..6.
  std::array<u8, kGeneratedRegions> regionLandmass{};
  std::array<u8, kGeneratedRegions> regionCultureZone{};
  // The city sites, the first GeneratedCityCount(s) of them in scenario s.
  std::vector<CMapPoint> citySites;
  // Per scenario, by cell index: facility byte (255 none), level byte (0, 10, 20, 30) and
  // road byte (255 none, else the directions - 1).
  std::array<std::vector<u8>, kGeneratedScenarios> facility;
  std::array<std::vector<u8>, kGeneratedScenarios> level;
  std::array<std::vector<u8>, kGeneratedScenarios> roads;

  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(x + kMapWidth * y); }
  u8 LandAt(const CMapPoint& p) const { return land[Index(p.x, p.y)]; }
};

// The same seed gives the same map.
CGeneratedMap GenerateMap(u32 seed = kDefaultMapSeed);

// The file images.
std::vector<u8> MapFixImage(const CGeneratedMap& map);
std::vector<u8> MapVarImage(const CGeneratedMap& map, int scenario);

// Writes "MapFix.zd" and "MapVar1.zd" .. "MapVar4.zd" into the folder (made when missing).
// False when a file could not be written.
bool WriteMapFiles(const std::string& folder, const CGeneratedMap& map);
bool WriteMapFiles(const std::string& folder, u32 seed = kDefaultMapSeed);
// Writes one file image into the folder.
bool WriteMapFileImage(const std::string& folder, const char* name, const std::vector<u8>& image);

// Puts the map of a scenario straight into the world, as loading its files would: the
// regions get their codes, landmasses and culture zones first (the scenario file's part),
// then the images are decoded into the world's cells and sea-route nodes.
void BuildGeneratedMapInWorld(const CGeneratedMap& map, int scenario);
