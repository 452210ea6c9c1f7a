// The map files of a new game: "MapFix.zd", the same for every scenario, gives each cell's
// land type, region and specialty product and the 100 sea-route nodes; "MapVar1.zd" ..
// "MapVar4.zd", one per scenario, give each cell's roads and facility.
#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "world/map/MapCell.h"
#include "world/map/MapPoint.h"
#include "world/map/SeaRouteNode.h"
#include "world/Values.h"

// "MapFix.zd": an 11-byte header, 225 rows × 250 cell triples (land type, region, product;
// the triple of x = 249 on an odd row is present and skipped), 3 unread bytes, then 256
// sea-route records of 40 bytes, of which records 0..99 are read.
constexpr std::size_t kMapFileHeaderSize = 11;
constexpr std::size_t kMapCellTripleBytes = 3 * kMapCellCount;  // 168,750
constexpr std::size_t kSeaRouteRecordOffset = 168764;
constexpr std::size_t kSeaRouteRecordSize = 40;
constexpr std::size_t kSeaRouteRecordCount = 256;
constexpr std::size_t kMapFixFileSize = kSeaRouteRecordOffset + kSeaRouteRecordSize * kSeaRouteRecordCount;  // 179,004
// "MapVar": the header and the cell triples (facility kind, level, roads).
constexpr std::size_t kMapVarFileSize = kMapFileHeaderSize + kMapCellTripleBytes;  // 168,761

// Byte values of the cell triples.
constexpr u8 kMapFileNoRegion = 56;      // also 255
constexpr u8 kMapFileNoProduct = 32;     // also 255
constexpr u8 kMapFileNoRoads = 255;
constexpr u8 kMapFileRoadTableSize = 16;

// The road directions that a road byte 0..15 of a "MapVar" file stands for: v + 1 for
// v = 0..14, none for 15. Any other byte gives no road information.
u8 MapFileRoadDirections(u8 value);

// One sea-route record: little-endian signed 32-bit values, the node's cell (x = -1: record
// not used) and the cells of up to four linked nodes (x = -1 ends the links).
struct CSeaRouteFileRecord {
  s32 x = -1;
  s32 y = -1;
  s32 linkX[kSeaRouteLinkCount] = {-1, -1, -1, -1};
  s32 linkY[kSeaRouteLinkCount] = {-1, -1, -1, -1};

  // Position (-1, -1) and no links.
  CSeaRouteFileRecord() = default;
  void Read(const u8* bytes);
  void Write(u8* bytes) const;
};

// The map as the files fill it: the cells and the sea-route nodes (the spare node last).
// Loading decodes into such a staging copy and gives it to the world only when both files
// were read and decoded whole.
struct CMapStage {
  std::array<CMapCell, kMapCellCount> cells;
  std::array<CSeaRouteNode, kSeaRouteNodeCount + 1> nodes;

  // A copy of the world's map and nodes.
  void CopyFromWorld();
  // Replaces the world's cells and nodes with this copy.
  void CopyToWorld() const;
};

// Decodes a "MapFix.zd" image into the stage: every cell inside the map is constructed and
// gets its land type, region and product; every bay's node field is set to none; the nodes
// of the used records are placed (those outside the map, off a bay or on a bay that an earlier
// record took are skipped) and their
// links resolved, a link whose cell holds no placed node becoming none (100). False, and
// the stage untouched, when the image is shorter than the file.
bool DecodeMapFix(const u8* buffer, std::size_t size, CMapStage& stage);
// Decodes a "MapVar" image into the stage's cells: roads and facilities with their level and
// the building style of the cell's region. Road bytes on bays are ignored (their road bits
// hold the node). False, and the stage untouched, when the image is shorter than the file.
bool DecodeMapVar(const u8* buffer, std::size_t size, CMapStage& stage);

// The two map files of a scenario as read whole, not decoded yet.
struct CMapImages {
  std::vector<u8> fix;
  std::vector<u8> var;
};
// Reads "MapFix.zd" and the scenario's "MapVar" file (scenario 0..3) whole; false after the
// file's message. Changes nothing of the world, so a new game reads them before it starts.
bool ReadMapImages(u32 scenario, CMapImages& images);
// Decodes images read whole into the world's map and sea-route nodes (a "MapVar" file's cells
// take the building style of their region's area as the world holds it now).
void LoadMapImages(const CMapImages& images);

// Reads "MapFix.zd" and the scenario's "MapVar" file (scenario 0..3 reads "MapVar1.zd" ..
// "MapVar4.zd") into the world's map and sea-route nodes. 1 when both were read whole and
// decoded; 0 after the file's message, the world's map and nodes left as they were. A file
// shorter than its size is unreadable.
int LoadMapFiles(u32 scenario);
