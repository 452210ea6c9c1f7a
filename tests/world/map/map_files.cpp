// Loading the map files: good files of every scenario, missing, short and damaged files, the
// sea-route nodes and their links.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "tools/datagen/world/MapWriter.h"
#include "world/map/MapFile.h"
#include "world/World.h"

namespace {

// The loader writes these to the standard error stream and ExpectFailure searches for them, so
// they must match its text byte for byte. Each file has one message for failing to open and one
// for failing to read.
const char kMapFixOpenError[] = "マップ固定デ―タファイルが開けません！";
const char kMapFixReadError[] = "マップ固定デ―タファイルが讀みこめません！";
const char kMapVarOpenError[] = "マップ可變デ―タファイルが開けません！";
const char kMapVarReadError[] = "マップ可變デ―タファイルが讀みこめません！";
// Scenario s reads MapVar(s + 1).zd beside the shared MapFix.zd. TearDown deletes exactly these
// names, so a test that writes another file would leave its folder behind.
const char* const kFileNames[] = {"MapFix.zd", "MapVar1.zd", "MapVar2.zd", "MapVar3.zd", "MapVar4.zd"};

CMapPoint P(int x, int y) { return CMapPoint(static_cast<s16>(x), static_cast<s16>(y)); }
// Rows are kMapWidth slots apart even when odd, so each odd row has one slot, x = 249, that is no
// cell of the map.
std::size_t I(int x, int y) { return static_cast<std::size_t>(x + kMapWidth * y); }

// The map is generated once and shared by all tests. Tests that need damage change images made
// from it, never the map itself.
const CGeneratedMap& Generated() {
  static const CGeneratedMap map = GenerateMap(kDefaultMapSeed);
  return map;
}

// Both kinds of file hold three bytes per slot after the header: land, region and product in the
// fixed file, and facility, level and roads in a scenario's file. With 250 slots to a row, (0,
// 101) starts 3 * 25250 = 75750 bytes after the header.
void SetTriple(std::vector<u8>& image, int x, int y, u8 a, u8 b, u8 c) {
  u8* triple = &image[kMapFileHeaderSize + 3 * I(x, y)];
  triple[0] = a;
  triple[1] = b;
  triple[2] = c;
}

void SetRecord(std::vector<u8>& image, u32 n, const CSeaRouteFileRecord& record) {
  record.Write(&image[kSeaRouteRecordOffset + kSeaRouteRecordSize * n]);
}

// Coordinates stay int so that a record can hold values outside 16 bits. Link slots beyond the
// given list keep the record's defaults, and the list must not be longer than the record's slots.
CSeaRouteFileRecord Record(int x, int y, std::vector<CMapPoint> links) {
  CSeaRouteFileRecord r;
  r.x = x;
  r.y = y;
  for (std::size_t k = 0; k < links.size(); ++k) {
    r.linkX[k] = links[k].x;
    r.linkY[k] = links[k].y;
  }
  return r;
}

std::uint64_t MapAndNodesHash() {
  CWorldHash h;
  g_World.Map().Hash(h);
  // The bound is inclusive so that the spare node at kSeaRouteNodeCount is hashed too.
  for (u32 n = 0; n <= kSeaRouteNodeCount; ++n) g_World.SeaRouteNode(n)->Hash(h);
  return h.Result();
}

// Each test works in its own temporary folder and points the data paths at it, so a test sees only
// the map files it has written itself.
class MapFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    const char* tmp = std::getenv("TMPDIR");
    // An unset and an empty TMPDIR both fall back to /tmp. The random numbers in the name keep
    // runs at the same time out of each other's folders.
    m_root = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarvas3-mapfiles-" + std::to_string(seed()) + std::to_string(seed());
    m_data = m_root + "/data";
    ASSERT_TRUE(MakeFolders(m_data));
    // The variable must be set before anything is loaded; the last argument replaces a value that
    // is already there.
    setenv("TARVAS3_DATA", m_data.c_str(), 1);
    setenv("XDG_DATA_HOME", (m_root + "/share").c_str(), 1);
    FreshWorld();
  }
  void TearDown() override {
    // Removing a folder succeeds only when it is empty, so the files go first and then the folders
    // from the inside out. Files that a test never wrote fail to be removed, and that is ignored.
    for (const char* name : kFileNames) std::remove((m_data + "/" + name).c_str());
    std::remove(m_data.c_str());
    std::remove((m_root + "/share/tarvas3").c_str());
    std::remove((m_root + "/share").c_str());
    std::remove(m_root.c_str());
  }

  // A new world whose regions carry the generated culture zones, as the scenario gives them.
  static void FreshWorld() {
    // The zones have to be put back after each reconstruction. They are not in the map files, but
    // loading takes the style of every facility from them.
    ReconstructWorld();
    for (u32 code = 0; code < kGeneratedRegions; ++code)
      g_World.Area(code)->CultureZoneField() = Generated().regionCultureZone[code];
  }

  // A failed ASSERT leaves only this helper: the test is marked as failed but goes on.
  void Write(const char* name, const std::vector<u8>& image) { ASSERT_TRUE(WriteMapFileImage(m_data, name, image)); }
  void WriteAll() { ASSERT_TRUE(WriteMapFiles(m_data, Generated())); }

  // Loads and returns the result with the text written to the standard error stream.
  static int Load(u32 scenario, std::string* messages) {
    // Capturing starts just before the load and must be ended by the matching get call, or the
    // next capture would fail.
    testing::internal::CaptureStderr();
    const int result = LoadMapFiles(scenario);
    *messages = testing::internal::GetCapturedStderr();
    return result;
  }

  // Loading fails with the message and leaves the world as it was.
  static void ExpectFailure(u32 scenario, const char* message) {
    // The checksum is taken over the whole world, so a load that fails halfway must not have
    // changed the map, the nodes or anything else.
    const std::uint64_t before = g_World.Checksum();
    std::string messages;
    EXPECT_EQ(Load(scenario, &messages), 0);
    EXPECT_NE(messages.find(message), std::string::npos) << messages;
    EXPECT_EQ(g_World.Checksum(), before);
  }

  std::string m_root;
  std::string m_data;
};

}  // namespace

TEST_F(MapFilesTest, GoodFilesOfEveryScenario) {
  WriteAll();
  const CGeneratedMap& gen = Generated();
  for (int s = 0; s < kGeneratedScenarios; ++s) {
    // Loading keeps some values that a file leaves open, such as roads for byte 255, so leftovers
    // of the previous scenario would show without a new world.
    FreshWorld();
    std::string messages;
    ASSERT_EQ(Load(static_cast<u32>(s), &messages), 1) << messages;
    EXPECT_EQ(messages, "");
    const CWorldMap& map = g_World.Map();
    int cities = 0;
    // Odd rows are one cell shorter, which the y & 1 in the inner bound takes off.
    for (int y = 0; y < kMapHeight; ++y)
      for (int x = 0; x < kMapWidth - (y & 1); ++x) {
        const CMapCell& cell = map.CellXY(static_cast<s16>(x), static_cast<s16>(y));
        const std::size_t i = I(x, y);
        ASSERT_EQ(cell.LandTypeValue(), gen.land[i]);
        ASSERT_EQ(cell.AreaValue(), gen.region[i]);
        ASSERT_EQ(cell.ProductValue(), gen.product[i] == 255 ? kProductNone : gen.product[i]);
        // The files say nothing of territory or units; after loading every cell has none of
        // either.
        ASSERT_EQ(cell.TerritoryCityValue(), kTerritoryCityNone);
        ASSERT_EQ(cell.UnitValue(), kMapObjectNone);
        const u8 kind = gen.facility[static_cast<std::size_t>(s)][i];
        ASSERT_EQ(cell.FacilityKindValue(), kind < kFacilityNone ? kind : kFacilityNone);
        if (kind >= kFacilityNone) {
          ASSERT_EQ(cell.StyleValue(), kStyleNone);
          ASSERT_EQ(cell.FacilityLevelValue(), 0);
        } else {
          // The style is not in the file: it is the culture zone of the cell's region.
          ASSERT_EQ(cell.StyleValue(), gen.regionCultureZone[gen.region[i]]);
          // Level bytes 10, 20 and 30 stand for levels 1 to 3. Walls read as level 0 whatever
          // their byte says.
          const u8 level = gen.level[static_cast<std::size_t>(s)][i] / 10;
          ASSERT_EQ(cell.FacilityLevelValue(), kind == kFacilityWall ? 0 : level);
        }
        // On a bay the road bits hold the node, so the road check does not apply there. The city
        // count below therefore covers only cells that are no bays.
        if (cell.IsBay()) continue;
        const u8 road = gen.roads[static_cast<std::size_t>(s)][i];
        // Road bytes 0 to 14 stand for the direction sets 1 to 15, and 255 for no road. A city
        // site has all four directions whatever its byte.
        const u8 roads = kind == kFacilityCitySite ? 15 : road == 255 ? 0 : road + 1;
        ASSERT_EQ(cell.RoadDirectionsValue(), roads) << x << "," << y;
        cities += kind == kFacilityCitySite;
      }
    EXPECT_EQ(cities, GeneratedCityCount(s));
  }

  // Each node stands on its bay, and its links name the nodes on the linked cells.
  for (int n = 0; n < gen.nodeCount; ++n) {
    const CSeaRouteNode* node = g_World.SeaRouteNode(static_cast<u32>(n));
    const CSeaRouteFileRecord& record = gen.nodes[static_cast<std::size_t>(n)];
    ASSERT_EQ(node->Position(), P(record.x, record.y));
    // Node and cell have to agree both ways: the node knows its position and the cell there leads
    // back to the same node.
    ASSERT_EQ(g_World.Map().SeaRouteNodeAt(node->Position()), node);
    for (int k = 0; k < kSeaRouteLinkCount; ++k) {
      if (record.linkX[k] == -1) {
        EXPECT_EQ(node->LinkedNode(static_cast<u32>(k)), nullptr);
        continue;
      }
      const CSeaRouteNode* linked = node->LinkedNode(static_cast<u32>(k));
      ASSERT_NE(linked, nullptr);
      EXPECT_EQ(linked->Position(), P(record.linkX[k], record.linkY[k]));
    }
  }
  // The range runs from the first number the generator did not use up to and including the spare
  // node.
  for (int n = gen.nodeCount; n <= kSeaRouteNodeCount; ++n) EXPECT_FALSE(g_World.SeaRouteNode(static_cast<u32>(n))->IsPlaced());

  // Building the map in memory gives the same cells and nodes.
  const std::uint64_t loaded = MapAndNodesHash();
  FreshWorld();
  // The world still holds the last scenario of the loop above, so the same one must be built here
  // for the hashes to match.
  BuildGeneratedMapInWorld(gen, kGeneratedScenarios - 1);
  EXPECT_EQ(MapAndNodesHash(), loaded);
}

TEST_F(MapFilesTest, BaysWithoutANodeReadNone) {
  WriteAll();
  std::string messages;
  ASSERT_EQ(Load(0, &messages), 1);
  const CGeneratedMap& gen = Generated();
  ASSERT_FALSE(gen.baysWithoutNode.empty());
  for (const CMapPoint bay : gen.baysWithoutNode) {
    EXPECT_EQ(g_World.Map().Cell(bay).SeaRouteNodeValue(), kSeaRouteNodeNone);
    // The spare node is returned here, a real object that is not placed and has no links.
    const CSeaRouteNode* node = g_World.Map().SeaRouteNodeAt(bay);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->IsPlaced());
    for (u32 k = 0; k < kSeaRouteLinkCount; ++k) EXPECT_EQ(node->LinkedNode(k), nullptr);
  }
  // Every bay names either the node placed on it or none: node 0 appears only on its own bay.
  int bays = 0;
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth - (y & 1); ++x) {
      const CMapCell& cell = g_World.Map().CellXY(static_cast<s16>(x), static_cast<s16>(y));
      // The node number may be read only after this check, since on other cells the same bits are
      // roads.
      if (!cell.IsBay()) continue;
      ++bays;
      const u8 n = cell.SeaRouteNodeValue();
      if (n != kSeaRouteNodeNone) {
        ASSERT_EQ(g_World.SeaRouteNode(n)->Position(), P(x, y));
      }
    }
  // Together with the check in the loop this accounts for every bay on the map: each is either the
  // place of one node or in the generator's list without one.
  EXPECT_EQ(bays, gen.nodeCount + static_cast<int>(gen.baysWithoutNode.size()));
}

TEST_F(MapFilesTest, MissingFiles) {
  ExpectFailure(0, kMapFixOpenError);
  Write("MapFix.zd", MapFixImage(Generated()));
  // The fixed layer was good, but without the scenario's file the map stays as it was.
  ExpectFailure(2, kMapVarOpenError);
  Write("MapVar3.zd", MapVarImage(Generated(), 2));
  // The fixed file and one scenario file are good by now, yet an unknown scenario still fails with
  // the open message and changes nothing.
  ExpectFailure(4, kMapVarOpenError);  // no file has that number
  std::string messages;
  EXPECT_EQ(Load(2, &messages), 1);
}

TEST_F(MapFilesTest, ShortFilesAreUnreadable) {
  std::vector<u8> fix = MapFixImage(Generated());
  std::vector<u8> var = MapVarImage(Generated(), 0);
  // One missing byte is enough to make the file unreadable; nothing of the rest is used.
  Write("MapFix.zd", std::vector<u8>(fix.begin(), fix.end() - 1));
  Write("MapVar1.zd", var);
  ExpectFailure(0, kMapFixReadError);
  // An empty file can be opened, so it gives the read message and not the open message.
  Write("MapFix.zd", {});
  ExpectFailure(0, kMapFixReadError);
  Write("MapFix.zd", fix);
  Write("MapVar1.zd", std::vector<u8>(var.begin(), var.begin() + 12));
  ExpectFailure(0, kMapVarReadError);
  // Bytes past the size are not read.
  var.resize(var.size() + 100, 0xEE);
  Write("MapVar1.zd", var);
  std::string messages;
  EXPECT_EQ(Load(0, &messages), 1) << messages;
}

TEST_F(MapFilesTest, CellBytesOutOfRange) {
  std::vector<u8> fix = MapFixImage(Generated());
  std::vector<u8> var = MapVarImage(Generated(), 0);
  const struct {
    // Values past the end are brought to the last one allowed: land 63 and 200 become 62, region
    // 56 and 255 become 55, and product 32 and 255 become 31.
    u8 land, region, product;
    u8 landOut, regionOut, productOut;
  } fixCases[] = {
      {63, 56, 32, 62, 55, 31}, {200, 255, 255, 62, 55, 31}, {62, 57, 40, 62, 55, 31},
      {7, 55, 30, 7, 55, 30},   {0, 0, 0, 0, 0, 0},
  };
  const struct {
    // Level byte 25 is none of 10, 20 and 30, so the new cell keeps its 0. Kind 200 becomes none,
    // and its level byte 10 is then dropped.
    u8 facility, level, roads;
    u8 kindOut, levelOut, roadsOut;
  } varCases[] = {
      {1, 10, 14, 1, 1, 15},   {2, 20, 15, 2, 2, 0},   {3, 30, 255, 3, 3, 0},  {4, 25, 0, 4, 0, 1},
      {13, 30, 3, 13, 0, 4},   // a wall has level 0
      {0, 30, 3, 0, 3, 15},    // a city site has every road
      {14, 10, 6, 14, 0, 7},   {200, 10, 200, 14, 0, 0},  // a road byte past the table: no road information
  };
  for (std::size_t k = 0; k < std::size(fixCases); ++k) {
    const auto& c = fixCases[k];
    SetTriple(fix, static_cast<int>(k), 100, c.land, c.region, c.product);
    // Row 100 tests only the fixed layer, so the scenario's file gives these cells no facility and
    // no road.
    SetTriple(var, static_cast<int>(k), 100, 255, 0, 255);
  }
  for (std::size_t k = 0; k < std::size(varCases); ++k) {
    const auto& c = varCases[k];
    // Land 2 is plain, so the road bytes are not skipped as on a bay, and region 4 supplies the
    // style checked below.
    SetTriple(fix, static_cast<int>(k), 102, 2, 4, 255);
    SetTriple(var, static_cast<int>(k), 102, c.facility, c.level, c.roads);
  }
  // The odd rows' 250th triple is consumed without effect.
  SetTriple(fix, 249, 101, 7, 9, 9);
  SetTriple(var, 249, 101, 0, 30, 14);
  // The 50 odd rows above each have an unused triple. If the reader did not pass over them, these
  // values would not arrive at (0, 101).
  SetTriple(fix, 0, 101, 4, 8, 255);
  Write("MapFix.zd", fix);
  Write("MapVar1.zd", var);
  FreshWorld();
  // The zone is set after FreshWorld, which would overwrite it, and before the load, which reads
  // it.
  g_World.Area(4)->CultureZoneField() = 5;
  std::string messages;
  ASSERT_EQ(Load(0, &messages), 1);
  const CWorldMap& map = g_World.Map();
  for (std::size_t k = 0; k < std::size(fixCases); ++k) {
    const CMapCell& cell = map.CellXY(static_cast<s16>(k), 100);
    EXPECT_EQ(cell.LandTypeValue(), fixCases[k].landOut) << k;
    EXPECT_EQ(cell.AreaValue(), fixCases[k].regionOut) << k;
    EXPECT_EQ(cell.ProductValue(), fixCases[k].productOut) << k;
  }
  for (std::size_t k = 0; k < std::size(varCases); ++k) {
    const CMapCell& cell = map.CellXY(static_cast<s16>(k), 102);
    EXPECT_EQ(cell.FacilityKindValue(), varCases[k].kindOut) << k;
    EXPECT_EQ(cell.FacilityLevelValue(), varCases[k].levelOut) << k;
    EXPECT_EQ(cell.RoadDirectionsValue(), varCases[k].roadsOut) << k;
    // Kinds below none take zone 5 from region 4; the cell whose kind became none gets no style.
    EXPECT_EQ(cell.StyleValue(), varCases[k].kindOut < kFacilityNone ? 5 : kStyleNone) << k;
  }
  const CMapCell& next = map.CellXY(0, 101);
  EXPECT_EQ(next.LandTypeValue(), 4);
  EXPECT_EQ(next.AreaValue(), 8);
  EXPECT_EQ(map.Cells()[I(249, 101)], CMapCell(0, 0));  // the slot outside the map is not touched
}

TEST_F(MapFilesTest, DecodersKeepWhatTheFileLeavesAndRejectShortImages) {
  const std::vector<u8> fix = MapFixImage(Generated());
  std::vector<u8> var = MapVarImage(Generated(), 0);
  // The decoders write to a stage, a working copy of the map, and not to the world. That is how a
  // bad second file can leave the world unchanged after a good first one.
  auto stage = std::make_unique<CMapStage>();
  stage->CopyFromWorld();
  // The size is checked before anything is written, so a refused image leaves the stage as it was.
  EXPECT_FALSE(DecodeMapFix(fix.data(), fix.size() - 1, *stage));
  EXPECT_FALSE(DecodeMapVar(var.data(), var.size() - 1, *stage));
  EXPECT_FALSE(DecodeMapFix(nullptr, fix.size(), *stage));
  EXPECT_EQ(stage->cells[I(10, 10)], CMapCell(0, 0));  // untouched
  // The fixed layer goes first: decoding a scenario depends on the land types, which tell the
  // bays, and on the nodes already set on them.
  ASSERT_TRUE(DecodeMapFix(fix.data(), fix.size(), *stage));

  // Road bytes 255 and past the table, and level bytes other than 10, 20, 30, keep the cell's.
  const CMapPoint land = Generated().citySites[0];
  CMapCell& cell = stage->cells[I(land.x, land.y)];
  cell.RoadDirectionsAssign(5);
  cell.FacilityLevelAssign(2);
  // Kind 1 replaces the city site here, because a site would get all roads and hide whether 5 was
  // kept.
  SetTriple(var, land.x, land.y, 1, 11, 255);
  ASSERT_TRUE(DecodeMapVar(var.data(), var.size(), *stage));
  EXPECT_EQ(cell.RoadDirectionsValue(), 5);
  EXPECT_EQ(cell.FacilityLevelValue(), 2);
  SetTriple(var, land.x, land.y, 1, 0, 99);
  ASSERT_TRUE(DecodeMapVar(var.data(), var.size(), *stage));
  EXPECT_EQ(cell.RoadDirectionsValue(), 5);

  // A road byte on a bay would overwrite its node: it is ignored, also for a city site.
  const CSeaRouteFileRecord& record = Generated().nodes[7];
  CMapCell& bay = stage->cells[I(record.x, record.y)];
  ASSERT_EQ(bay.SeaRouteNodeValue(), 7);
  // Byte 14 would store 15 over the node's bits. The facility is still taken, so only the roads
  // are skipped.
  SetTriple(var, record.x, record.y, 12, 20, 14);
  ASSERT_TRUE(DecodeMapVar(var.data(), var.size(), *stage));
  EXPECT_EQ(bay.SeaRouteNodeValue(), 7);
  EXPECT_EQ(bay.FacilityKindValue(), kFacilityPort);
  // Kind 0 gives a cell every road on land, so this is the second way in which the node could be
  // lost.
  SetTriple(var, record.x, record.y, 0, 0, 14);
  ASSERT_TRUE(DecodeMapVar(var.data(), var.size(), *stage));
  EXPECT_EQ(bay.SeaRouteNodeValue(), 7);
}

TEST_F(MapFilesTest, SeaRouteRecordsOutsideTheMapAreSkipped) {
  const CGeneratedMap& gen = Generated();
  std::vector<u8> fix = MapFixImage(gen);
  const CSeaRouteFileRecord& good = gen.nodes[3];
  const CMapPoint goodBay = P(good.x, good.y);
  const CMapPoint freeBay = gen.baysWithoutNode[0];
  const CMapPoint land = gen.citySites[1];
  // Node 3 lies off the map in several ways; node 5 on a cell that is no bay; node 6 links
  // cells off the map, a bay without a node, a land cell and node 3's former bay (now none).
  SetRecord(fix, 3, Record(300, 5, {goodBay}));
  SetRecord(fix, 4, Record(5, -3, {goodBay}));
  SetRecord(fix, 5, Record(land.x, land.y, {goodBay}));
  const CSeaRouteFileRecord& six = gen.nodes[6];
  SetRecord(fix, 6, Record(six.x, six.y, {P(-1, 7), freeBay, land, goodBay}));
  // Positions must be checked as full integers: cut to 16 bits, this record would land on (5, 2),
  // a cell of the map.
  CSeaRouteFileRecord wrapped = Record(65536 + 5, 2, {});
  SetRecord(fix, 7, wrapped);  // 65541 would be 5 as a 16-bit value
  // Only the parity of the row puts this one outside, since (249, 0) would be a cell.
  SetRecord(fix, 8, Record(249, 1, {}));
  Write("MapFix.zd", fix);
  Write("MapVar1.zd", MapVarImage(gen, 0));
  std::string messages;
  ASSERT_EQ(Load(0, &messages), 1);

  for (u32 n : {3u, 4u, 5u, 7u, 8u}) EXPECT_FALSE(g_World.SeaRouteNode(n)->IsPlaced()) << n;
  // Node 3's record was the one that claimed this bay; with that record off the map, the bay is
  // left without a node.
  EXPECT_EQ(g_World.Map().Cell(goodBay).SeaRouteNodeValue(), kSeaRouteNodeNone);
  EXPECT_EQ(g_World.Map().Cell(land).RoadDirectionsValue(), 15);  // the city's roads, no node bits
  EXPECT_EQ(g_World.Map().CellXY(5, 2).LandTypeValue(), gen.land[I(5, 2)]);

  const CSeaRouteNode* node = g_World.SeaRouteNode(6);
  ASSERT_TRUE(node->IsPlaced());
  // The link x of -1 ends the list at once: the node keeps its constructed links.
  for (u32 k = 0; k < kSeaRouteLinkCount; ++k) EXPECT_EQ(node->Link(k), kSeaRouteLinkNone) << k;

  // Without the early end, every link that resolves to nothing stores none.
  SetRecord(fix, 6, Record(six.x, six.y, {P(250, 7), freeBay, land, goodBay}));
  const CSeaRouteFileRecord& nine = gen.nodes[9];
  SetRecord(fix, 9, Record(nine.x, nine.y, {P(six.x, six.y), P(0, 300), P(nine.x, nine.y)}));
  Write("MapFix.zd", fix);
  FreshWorld();
  // The links start at 50 so that the test can tell a none written by the loader from a slot it
  // left alone.
  for (u32 k = 0; k < kSeaRouteLinkCount; ++k) g_World.SeaRouteNode(6)->SetLink(k, 50);
  ASSERT_EQ(Load(0, &messages), 1);
  // The pointer was taken before FreshWorld; it holds because the world is reconstructed in place.
  for (u32 k = 0; k < kSeaRouteLinkCount; ++k) EXPECT_EQ(node->Link(k), kSeaRouteLinkNone) << k;
  const CSeaRouteNode* ninth = g_World.SeaRouteNode(9);
  // Links are given as cells and stored as the number of the node on that cell, so the linked bay
  // must already have its node when links are resolved.
  EXPECT_EQ(ninth->Link(0), 6);
  EXPECT_EQ(ninth->Link(1), kSeaRouteLinkNone);
  EXPECT_EQ(ninth->Link(2), 9);  // a link to itself resolves like any other
  EXPECT_EQ(ninth->Link(3), kSeaRouteLinkNone);
}

TEST_F(MapFilesTest, ABayHoldsTheFirstNodeThatNamesIt) {
  const CGeneratedMap& gen = Generated();
  std::vector<u8> fix = MapFixImage(gen);
  const CSeaRouteFileRecord& first = gen.nodes[2];
  const CSeaRouteFileRecord& other = gen.nodes[11];
  // Nodes 2 and 40 name the same bay; node 11 links to that bay.
  SetRecord(fix, 40, Record(first.x, first.y, {P(other.x, other.y)}));
  // The link is looked up through the bay's cell and not through the records, so it finds
  // whichever node holds the bay.
  SetRecord(fix, 11, Record(other.x, other.y, {P(first.x, first.y)}));
  Write("MapFix.zd", fix);
  Write("MapVar1.zd", MapVarImage(gen, 0));
  std::string messages;
  ASSERT_EQ(Load(0, &messages), 1);
  // Records are taken in rising order and a bay that is already held is not given away, so 2 wins
  // over 40.
  EXPECT_EQ(g_World.Map().CellXY(static_cast<s16>(first.x), static_cast<s16>(first.y)).SeaRouteNodeValue(), 2);
  EXPECT_TRUE(g_World.SeaRouteNode(2)->IsPlaced());
  // The later node stays unplaced although its record is valid in itself.
  EXPECT_FALSE(g_World.SeaRouteNode(40)->IsPlaced());
  EXPECT_EQ(g_World.SeaRouteNode(11)->Link(0), 2);
}

TEST_F(MapFilesTest, UnusedRecordsKeepTheirNodes) {
  std::vector<u8> fix = MapFixImage(Generated());
  SetRecord(fix, 20, CSeaRouteFileRecord());
  Write("MapFix.zd", fix);
  Write("MapVar2.zd", MapVarImage(Generated(), 1));
  CSeaRouteNode* node = g_World.SeaRouteNode(20);
  // These values are put in before loading; an unused record must leave both the position and the
  // links alone.
  node->Position().Set(1, 2);
  node->SetLink(1, 44);
  std::string messages;
  ASSERT_EQ(Load(1, &messages), 1);
  EXPECT_EQ(node->Position(), P(1, 2));
  EXPECT_EQ(node->Link(1), 44);
  // An unused record does not end the table: the next one is still read.
  EXPECT_EQ(g_World.SeaRouteNode(21)->Position(), P(Generated().nodes[21].x, Generated().nodes[21].y));
}
