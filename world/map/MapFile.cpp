#include "world/map/MapFile.h"

#include <memory>
#include <vector>

#include "app/boxes/GameMessages.h"
#include "platform/files/Files.h"
#include "world/World.h"

// The standard message box with the exclamation icon (the message boxes' module).

namespace {

// The messages are the game's Japanese notices, written with the characters that code page
// 949 has.
const char kMapFixOpenError[] = "マップ固定デ―タファイルが開けません！";
const char kMapFixReadError[] = "マップ固定デ―タファイルが讀みこめません！";
const char kMapVarOpenError[] = "マップ可變デ―タファイルが開けません！";
const char kMapVarReadError[] = "マップ可變デ―タファイルが讀みこめません！";

const char* const kMapVarFileNames[4] = {"MapVar1.zd", "MapVar2.zd", "MapVar3.zd", "MapVar4.zd"};

// Entry v gives the directions v + 1; the last entry none.
constexpr u8 kRoadTable[kMapFileRoadTableSize] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};

s32 ReadS32(const u8* p) {
  return static_cast<s32>(static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
                          static_cast<u32>(p[3]) << 24);
}

void WriteS32(u8* p, s32 v) {
  const u32 u = static_cast<u32>(v);
  p[0] = static_cast<u8>(u);
  p[1] = static_cast<u8>(u >> 8);
  p[2] = static_cast<u8>(u >> 16);
  p[3] = static_cast<u8>(u >> 24);
}

bool IsInMap(s32 x, s32 y) {
  return x >= 0 && x < kMapWidth && y >= 0 && y < kMapHeight && IsMapXYInMap(static_cast<s16>(x), static_cast<s16>(y));
}

std::size_t CellIndex(int x, int y) { return static_cast<std::size_t>(x + kMapWidth * y); }

const u8* CellTriple(const u8* buffer, int x, int y) { return buffer + kMapFileHeaderSize + 3 * CellIndex(x, y); }

// The node index that a bay of the stage holds; none for any other cell or a cell off the map.
u8 StagedNodeAt(const CMapStage& stage, s32 x, s32 y) {
  if (!IsInMap(x, y)) return kSeaRouteLinkNone;
  const CMapCell& cell = stage.cells[CellIndex(x, y)];
  return cell.IsBay() ? cell.SeaRouteNodeValue() : kSeaRouteLinkNone;
}

// Reads up to count bytes; the number read.
DWORD ReadWhole(HANDLE file, u8* buffer, DWORD count) {
  DWORD total = 0;
  while (total < count) {
    DWORD got = 0;
    if (!ReadFile(file, buffer + total, count - total, &got, nullptr) || got == 0) break;
    total += got;
  }
  return total;
}

// 1 when the file was opened, 2 when it was read whole, 0 when it could not be opened.
int ReadMapFile(const char* name, std::vector<u8>& buffer) {
  HANDLE file = CreateFile(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  const DWORD size = static_cast<DWORD>(buffer.size());
  const DWORD got = ReadWhole(file, buffer.data(), size);
  CloseHandle(file);
  return got == size ? 2 : 1;
}

}  // namespace

u8 MapFileRoadDirections(u8 value) { return value < kMapFileRoadTableSize ? kRoadTable[value] : 0; }

void CSeaRouteFileRecord::Read(const u8* bytes) {
  x = ReadS32(bytes);
  y = ReadS32(bytes + 4);
  for (int k = 0; k < kSeaRouteLinkCount; ++k) {
    linkX[k] = ReadS32(bytes + 8 + 8 * k);
    linkY[k] = ReadS32(bytes + 12 + 8 * k);
  }
}

void CSeaRouteFileRecord::Write(u8* bytes) const {
  WriteS32(bytes, x);
  WriteS32(bytes + 4, y);
  for (int k = 0; k < kSeaRouteLinkCount; ++k) {
    WriteS32(bytes + 8 + 8 * k, linkX[k]);
    WriteS32(bytes + 12 + 8 * k, linkY[k]);
  }
}

void CMapStage::CopyFromWorld() {
  cells = g_World.Map().Cells();
  for (u32 n = 0; n <= kSeaRouteNodeCount; ++n) nodes[n] = *g_World.SeaRouteNode(n);
}

void CMapStage::CopyToWorld() const {
  g_World.Map().Cells() = cells;
  for (u32 n = 0; n <= kSeaRouteNodeCount; ++n) *g_World.SeaRouteNode(n) = nodes[n];
}

bool DecodeMapFix(const u8* buffer, std::size_t size, CMapStage& stage) {
  if (!buffer || size < kMapFixFileSize) return false;
  for (int y = 0; y < kMapHeight; ++y) {
    for (int x = 0; x < kMapWidth; ++x) {
      if (!IsInMap(x, y)) continue;  // the odd rows' 250th triple
      const u8* triple = CellTriple(buffer, x, y);
      CMapCell& cell = stage.cells[CellIndex(x, y)];
      cell = CMapCell();
      cell.LandTypeAssign(triple[0] < kLandTypeLastBay ? triple[0] : kLandTypeLastBay);
      const u8 region = triple[1];
      cell.AreaAssign(region == kMapFileNoRegion || region == 255 || region > kCellAreaLast ? kCellAreaLast : region);
      const u8 product = triple[2];
      cell.ProductAssign(product == kMapFileNoProduct || product == 255 ? kProductNone : product);
      // A bay holds no node until one is placed on it.
      if (cell.IsBay()) cell.SeaRouteNodeAssign(kSeaRouteNodeNone);
    }
  }

  CSeaRouteFileRecord records[kSeaRouteNodeCount];
  for (u32 n = 0; n < kSeaRouteNodeCount; ++n) records[n].Read(buffer + kSeaRouteRecordOffset + kSeaRouteRecordSize * n);

  // Nodes: each on the bay its record names; one off the map, off a bay or on a bay that an
  // earlier node took is not placed (a bay names one node).
  for (u32 n = 0; n < kSeaRouteNodeCount; ++n) {
    const CSeaRouteFileRecord& record = records[n];
    if (record.x == -1 || !IsInMap(record.x, record.y)) continue;
    CMapCell& cell = stage.cells[CellIndex(record.x, record.y)];
    if (!cell.IsBay() || cell.SeaRouteNodeValue() != kSeaRouteNodeNone) continue;
    stage.nodes[n].Position().Set(static_cast<s16>(record.x), static_cast<s16>(record.y));
    cell.SeaRouteNodeAssign(n);
  }

  // Links: the node on each linked cell; none when the cell holds no node.
  for (u32 n = 0; n < kSeaRouteNodeCount; ++n) {
    CSeaRouteNode& node = stage.nodes[n];
    if (!node.IsPlaced()) continue;
    const CSeaRouteFileRecord& record = records[n];
    for (int k = 0; k < kSeaRouteLinkCount; ++k) {
      if (record.linkX[k] == -1) break;
      node.SetLink(static_cast<u32>(k), StagedNodeAt(stage, record.linkX[k], record.linkY[k]));
    }
  }
  return true;
}

bool DecodeMapVar(const u8* buffer, std::size_t size, CMapStage& stage) {
  if (!buffer || size < kMapVarFileSize) return false;
  for (int y = 0; y < kMapHeight; ++y) {
    for (int x = 0; x < kMapWidth; ++x) {
      if (!IsInMap(x, y)) continue;
      const u8* triple = CellTriple(buffer, x, y);
      CMapCell& cell = stage.cells[CellIndex(x, y)];
      const bool bay = cell.IsBay();
      if (triple[2] < kMapFileRoadTableSize && !bay) cell.RoadDirectionsAssign(MapFileRoadDirections(triple[2]));
      if (triple[0] >= kFacilityNone) {
        cell.FacilityKindAssign(kFacilityNone);
        continue;
      }
      const u8 kind = triple[0];
      cell.FacilityKindAssign(kind);
      if (kind == kFacilityCitySite && !bay) cell.RoadDirectionsAssign(kRoadDirectionsAll);
      cell.StyleAssign(g_World.Area(cell.AreaValue())->CultureZone());
      switch (triple[1]) {
        case 10: cell.FacilityLevelAssign(1); break;
        case 20: cell.FacilityLevelAssign(2); break;
        case 30: cell.FacilityLevelAssign(3); break;
        default: break;  // the level stays
      }
      if (kind == kFacilityWall) cell.FacilityLevelAssign(0);
    }
  }
  return true;
}

bool ReadMapImages(u32 scenario, CMapImages& images) {
  // The record area starts as unused records, as the file's own would read.
  images.fix.assign(kMapFixFileSize, 0);
  const CSeaRouteFileRecord unused;
  for (std::size_t n = 0; n < kSeaRouteRecordCount; ++n)
    unused.Write(&images.fix[kSeaRouteRecordOffset + kSeaRouteRecordSize * n]);
  switch (ReadMapFile("MapFix.zd", images.fix)) {
    case 0: GameMessageBox(kMapFixOpenError); return false;
    case 1: GameMessageBox(kMapFixReadError); return false;
    default: break;
  }
  if (scenario >= 4) {  // no file has this scenario's number
    GameMessageBox(kMapVarOpenError);
    return false;
  }
  images.var.assign(kMapVarFileSize, 0);
  switch (ReadMapFile(kMapVarFileNames[scenario], images.var)) {
    case 0: GameMessageBox(kMapVarOpenError); return false;
    case 1: GameMessageBox(kMapVarReadError); return false;
    default: break;
  }
  return true;
}

void LoadMapImages(const CMapImages& images) {
  auto stage = std::make_unique<CMapStage>();
  stage->CopyFromWorld();
  if (!DecodeMapFix(images.fix.data(), images.fix.size(), *stage)) return;
  if (!DecodeMapVar(images.var.data(), images.var.size(), *stage)) return;
  stage->CopyToWorld();
}

int LoadMapFiles(u32 scenario) {
  CMapImages images;
  if (!ReadMapImages(scenario, images)) return 0;
  LoadMapImages(images);
  return 1;
}
