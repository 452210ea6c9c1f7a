// The generator's map: the same world from the same seed, the files in their exact formats,
// and a world that holds together (regions, coasts, bays and nodes, cities, roads).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "tools/datagen/world/MapWriter.h"
#include "world/map/WorldMap.h"

namespace {

// Odd rows keep the full stride although ForEachCell gives them one cell less, so the slot after
// an odd row's last cell is a gap. With rows of 250, I(3, 2) is 503.
std::size_t I(int x, int y) { return static_cast<std::size_t>(x + kMapWidth * y); }

// The map is generated at the first call and then shared, so it must stay const; a test that needs
// another run calls GenerateMap itself.
const CGeneratedMap& Generated() {
  static const CGeneratedMap map = GenerateMap(kDefaultMapSeed);
  return map;
}

template <class F>
void ForEachCell(F f) {
  // y & 1 drops the last column of odd rows: with a width of 250, x runs to 249 in row 0 and to
  // 248 in row 1. A return or a failed ASSERT inside f leaves that one cell only, and the walk
  // goes on.
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth - (y & 1); ++x) f(x, y);
}

// River cells, 9 to 58, count as ground, while mountains (7) and lakes (8) do not; the seas lie
// below 2 and the bays from 59 up.
bool IsGround(u8 t) { return t >= 2 && t <= 58 && t != 7 && t != 8; }

std::vector<u8> ReadWholeFile(const std::string& path) {
  std::vector<u8> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    // An int keeps a byte 0xFF in the file apart from EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<u8>(c));
    std::fclose(f);
  }
  return bytes;
}

}  // namespace

TEST(MapWriter, SameSeedSameMap) {
  const CGeneratedMap& a = Generated();
  // A fresh run, because Generated() would hand back the same object and the comparison would
  // prove nothing.
  const CGeneratedMap again = GenerateMap(kDefaultMapSeed);
  EXPECT_EQ(MapFixImage(again), MapFixImage(a));
  for (int s = 0; s < kGeneratedScenarios; ++s) EXPECT_EQ(MapVarImage(again, s), MapVarImage(a, s));
  EXPECT_NE(GenerateMap(kDefaultMapSeed + 1).land, a.land);
}

TEST(MapWriter, FileFormats) {
  const CGeneratedMap& map = Generated();
  const std::vector<u8> fix = MapFixImage(map);
  // 11 bytes, 225 rows of 250 triples, 3 bytes and 256 records of 40 make 11 + 168750 + 3 + 10240
  // = 179004. The scenario file stops after the triples, at 168761.
  ASSERT_EQ(fix.size(), 179004u);
  const std::vector<u8> var = MapVarImage(map, 1);
  ASSERT_EQ(var.size(), 168761u);
  // Triples row by row from offset 11, 250 a row.
  const int x = map.citySites[0].x, y = map.citySites[0].y;
  EXPECT_EQ(fix[11 + 3 * I(x, y)], map.land[I(x, y)]);
  EXPECT_EQ(fix[11 + 3 * I(x, y) + 1], map.region[I(x, y)]);
  EXPECT_EQ(var[11 + 3 * I(x, y)], kFacilityCitySite);
  // The three bytes after the cells, then 256 records of 40 bytes: the nodes, then unused.
  EXPECT_EQ(fix[168761] | fix[168762] | fix[168763], 0);
  CSeaRouteFileRecord record;
  record.Read(&fix[168764 + 40 * 5]);
  EXPECT_EQ(record.x, map.nodes[5].x);
  EXPECT_EQ(record.linkY[0], map.nodes[5].linkY[0]);
  for (std::size_t n = 100; n < 256; ++n) {
    record.Read(&fix[168764 + 40 * n]);
    ASSERT_EQ(record.x, -1) << n;
  }
  // Little-endian signed values: x = -1 is four bytes 0xFF.
  EXPECT_EQ(fix[168764 + 40 * 255], 0xFF);
  EXPECT_EQ(fix[168764 + 40 * 255 + 3], 0xFF);
}

TEST(MapWriter, WritesTheFilesIntoAFolder) {
  std::random_device seed;
  const char* tmp = std::getenv("TMPDIR");
  // The random number keeps runs apart, and neither the folder nor its parent exists yet, so the
  // writer has to create both levels.
  const std::string folder =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/tarvas3-mapwriter-" + std::to_string(seed()) + "/data";
  ASSERT_TRUE(WriteMapFiles(folder, Generated()));
  const char* const names[] = {"MapFix.zd", "MapVar1.zd", "MapVar2.zd", "MapVar3.zd", "MapVar4.zd"};
  EXPECT_EQ(ReadWholeFile(folder + "/MapFix.zd"), MapFixImage(Generated()));
  for (int s = 0; s < kGeneratedScenarios; ++s)
    EXPECT_EQ(ReadWholeFile(folder + "/" + names[s + 1]), MapVarImage(Generated(), s)) << s;
  for (const char* name : names) std::remove((folder + "/" + name).c_str());
  std::remove(folder.c_str());
  // Dropping the 5 characters of "/data" leaves the parent. A folder can be removed only when
  // empty, hence the files first, then the inner folder, then this one.
  std::remove(folder.substr(0, folder.size() - 5).c_str());
}

TEST(MapWriter, TheWorldHoldsTogether) {
  const CGeneratedMap& map = Generated();
  std::set<u8> kinds;
  std::vector<int> regionCells(kGeneratedRegions, 0);
  ForEachCell([&](int x, int y) {
    const std::size_t i = I(x, y);
    const u8 t = map.land[i];
    ASSERT_LE(t, 62);
    // Rivers fold into 9 and bays into 59, so the set asks for one cell of each class and not for
    // every shape: 23 counts as 9, 61 as 59.
    kinds.insert(t <= 8 ? t : t <= 58 ? 9 : 59);
    // The map's edge is ocean; the seas have their own regions.
    if (y == 0 || y == kMapHeight - 1 || x == 0) {
      ASSERT_EQ(t, kLandOcean) << x << "," << y;
    }
    // Checked both ways: a sea region holds no land cell, and a land region holds no sea cell.
    ASSERT_EQ(IsGeneratedSeaRegion(map.region[i]), IsSeaLandType(t)) << x << "," << y;
    ++regionCells[map.region[i]];
    // Coastal sea borders land or lies two steps off it; ocean never touches land.
    if (t == kLandOcean)
      for (u32 d = 0; d < 4; ++d) {
        // StepMapXY moves its arguments in place, so each direction starts from a fresh copy of
        // the cell.
        s16 nx = static_cast<s16>(x), ny = static_cast<s16>(y);
        StepMapXY(nx, ny, d);
        if (IsMapXYInMap(nx, ny)) {
          ASSERT_FALSE(IsGround(map.land[I(nx, ny)])) << x << "," << y;
        }
      }
    // 255 marks a cell without a product; a real product is 0 to 30.
    if (map.product[i] != 255) {
      ASSERT_LT(map.product[i], 31);
      ASSERT_TRUE(IsGround(t));
    }
  });
  // Ocean, coastal sea, the five terrains, mountains, lakes, rivers and bays.
  EXPECT_EQ(kinds, (std::set<u8>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 59}));
  for (int r = 0; r < kGeneratedRegions; ++r) EXPECT_GT(regionCells[static_cast<std::size_t>(r)], 0) << r;
  for (int r = 0; r < kGeneratedRegions; ++r) {
    EXPECT_LT(map.regionCultureZone[static_cast<std::size_t>(r)], 7);
    // Landmass 0 is kept for the sea regions, so a land region must have a number above it.
    EXPECT_EQ(map.regionLandmass[static_cast<std::size_t>(r)] == 0, IsGeneratedSeaRegion(static_cast<u32>(r))) << r;
  }

  // 80 distinct city sites on ground; scenario s has the first ones.
  ASSERT_EQ(map.citySites.size(), 80u);
  // Two sites on one cell would pack to the same value and leave the set smaller than 80.
  std::set<u16> sites;
  for (const CMapPoint& p : map.citySites) {
    EXPECT_TRUE(IsGround(map.LandAt(p)));
    sites.insert(PackMapPoint(p));
  }
  EXPECT_EQ(sites.size(), 80u);
  for (int s = 0; s < kGeneratedScenarios; ++s) {
    int cities = 0;
    for (u8 kind : map.facility[static_cast<std::size_t>(s)]) cities += kind == kFacilityCitySite;
    EXPECT_EQ(cities, GeneratedCityCount(s));
  }
  EXPECT_LT(GeneratedCityCount(3), 80);  // room for cities founded in play
}

TEST(MapWriter, BaysNodesAndTheirLinks) {
  const CGeneratedMap& map = Generated();
  EXPECT_EQ(map.nodeCount, kSeaRouteNodeCount);
  EXPECT_FALSE(map.baysWithoutNode.empty());
  // The cells of all nodes are gathered before the links are looked at, since a link may name a
  // node later in the list.
  std::set<std::pair<int, int>> nodeCells;
  for (int n = 0; n < map.nodeCount; ++n) {
    const CSeaRouteFileRecord& r = map.nodes[static_cast<std::size_t>(n)];
    ASSERT_TRUE(IsBayLandType(map.land[I(r.x, r.y)])) << n;
    nodeCells.insert({r.x, r.y});
  }
  EXPECT_EQ(nodeCells.size(), static_cast<std::size_t>(map.nodeCount));
  int links = 0;
  for (int n = 0; n < map.nodeCount; ++n) {
    const CSeaRouteFileRecord& r = map.nodes[static_cast<std::size_t>(n)];
    // The links fill the record from the front: the first -1 ends them, unless all places are
    // taken.
    for (int k = 0; k < kSeaRouteLinkCount && r.linkX[k] != -1; ++k) {
      ++links;
      EXPECT_TRUE(nodeCells.count({r.linkX[k], r.linkY[k]})) << n;
      EXPECT_FALSE(r.linkX[k] == r.x && r.linkY[k] == r.y) << n;
    }
  }
  // Links are counted per record, so two nodes that name each other add two; the average must be
  // at least two a node.
  EXPECT_GE(links, 2 * map.nodeCount);
  // A bay lies on the sea beside ground, and every bay by a city of a scenario holds its port.
  for (int s = 0; s < kGeneratedScenarios; ++s)
    ForEachCell([&](int x, int y) {
      const u8 kind = map.facility[static_cast<std::size_t>(s)][I(x, y)];
      if (IsBayLandType(map.land[I(x, y)])) {
        ASSERT_TRUE(kind == 255 || kind == kFacilityPort);
        // This leaves the lambda for the current cell only: a bay without a port has nothing more
        // to prove.
        if (kind != kFacilityPort) return;
        bool byCity = false;
        for (u32 d = 0; d < 4; ++d) {
          s16 nx = static_cast<s16>(x), ny = static_cast<s16>(y);
          StepMapXY(nx, ny, d);
          byCity = byCity || (IsMapXYInMap(nx, ny) && map.facility[static_cast<std::size_t>(s)][I(nx, ny)] == kFacilityCitySite);
        }
        ASSERT_TRUE(byCity) << x << "," << y;
      } else if (kind == kFacilityPort) {
        FAIL() << "a port off a bay at " << x << "," << y;
      }
    });
}

TEST(MapWriter, RoadsRunBothWays) {
  const CGeneratedMap& map = Generated();
  for (int s = 0; s < kGeneratedScenarios; ++s) {
    const std::vector<u8>& roads = map.roads[static_cast<std::size_t>(s)];
    const std::vector<u8>& facility = map.facility[static_cast<std::size_t>(s)];
    int roadCells = 0;
    ForEachCell([&](int x, int y) {
      const u8 road = roads[I(x, y)];
      if (road == 255) return;
      ++roadCells;
      ASSERT_LT(road, 15);
      ASSERT_TRUE(IsGround(map.land[I(x, y)]));
      ASSERT_NE(facility[I(x, y)], kFacilityWall);  // a wall stands where no road runs
      // The stored byte is the set of direction bits less one, which leaves 255 free for no road.
      // A value of 4 gives 5, so roads leave in directions 0 and 2; a road cell has at least one
      // direction.
      const u8 dirs = static_cast<u8>(road + 1);
      for (u32 d = 0; d < 4; ++d) {
        if (!(dirs & (1u << d))) continue;
        s16 nx = static_cast<s16>(x), ny = static_cast<s16>(y);
        StepMapXY(nx, ny, d);
        ASSERT_TRUE(IsMapXYInMap(nx, ny));
        const u8 other = roads[I(nx, ny)];
        ASSERT_NE(other, 255) << x << "," << y;
        // The neighbour must hold the bit of the opposite direction, or the road could be followed
        // one way only.
        ASSERT_TRUE((other + 1) & (1u << ReverseDirection(d))) << x << "," << y;
      }
    });
    // Without a minimum, a scenario with no roads at all would pass the checks above.
    EXPECT_GT(roadCells, 100) << s;
  }
}
