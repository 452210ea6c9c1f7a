// The generator's "WarMap.zd": the container, the same bytes from the same seed, the field
// picture, and layouts that fit their field types.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "battle/field/WarTerrain.h"
#include "platform/files/Files.h"
#include "tools/datagen/battle/WarMapWriter.h"

namespace {

// Generated once and shared, as the tests only read it. Entries 0 to 182 are layouts and entry 183
// is the field picture.
const std::vector<std::vector<u8>>& Entries() {
  static const std::vector<std::vector<u8>> entries = WarMapEntries();
  return entries;
}

// Lowest byte first. Each byte is widened before its shift, so a high byte of 0x80 or more does
// not run into the sign of an int.
u32 U32At(const std::vector<u8>& bytes, std::size_t at) {
  return static_cast<u32>(bytes[at]) | static_cast<u32>(bytes[at + 1]) << 8 | static_cast<u32>(bytes[at + 2]) << 16 |
         static_cast<u32>(bytes[at + 3]) << 24;
}

// What a layout holds: cells by terrain class, installation and ground codes.
struct CLayoutCounts {
  std::array<int, 256> terrainClass{};
  std::array<int, 256> terrain{};
  std::array<int, 16> installation{};
  std::array<int, 16> ground{};
};

CLayoutCounts Count(const std::vector<u8>& layout) {
  CLayoutCounts c;
  // A cell is four bytes: the terrain, then the installation and the ground in the low halves of
  // the next two. The fourth is not counted. 900 bytes make 225 cells, a field of 15 by 15.
  for (std::size_t i = 0; i < layout.size(); i += 4) {
    ++c.terrainClass[WarTerrainClass(layout[i])];
    ++c.terrain[layout[i]];
    ++c.installation[layout[i + 1] & 15];
    ++c.ground[layout[i + 2] & 15];
  }
  return c;
}

// Cells run row by row, so (14, 7) is cell 7 * 15 + 14 = 119 and its terrain is byte 476.
bool IsWaterAt(const std::vector<u8>& layout, int x, int y) {
  return WarTerrainClass(layout[static_cast<std::size_t>(4 * (y * 15 + x))]) == kWarClassWater;
}

}  // namespace

TEST(WarMapWriter, ContainerOf184EntriesFromTheSeed) {
  const std::vector<std::vector<u8>>& entries = Entries();
  ASSERT_EQ(entries.size(), 184u);
  for (int n = 0; n < kWarMapLayouts; ++n) EXPECT_EQ(entries[static_cast<std::size_t>(n)].size(), 900u) << n;
  EXPECT_EQ(entries[183].size(), 1632u * 816u);

  const std::vector<u8> image = BattlePackImage(entries);
  ASSERT_EQ(U32At(image, 0), 184u);
  // After the count come 185 offsets, one more than the entries, so the first entry starts at 4 +
  // 4 * 185 = 744.
  EXPECT_EQ(U32At(image, 4), 4u + 4u * 185u);
  for (u32 n = 0; n < 184; ++n)
    EXPECT_EQ(U32At(image, 8 + 4 * n) - U32At(image, 4 + 4 * n), entries[n].size()) << n;
  // The extra offset is the end of the last entry, which lets each size be taken as the difference
  // of two neighbours.
  EXPECT_EQ(U32At(image, 4 + 4 * 184), image.size());

  EXPECT_EQ(WarMapEntries(kDefaultWarMapSeed), entries);
  const std::vector<std::vector<u8>> other = WarMapEntries(kDefaultWarMapSeed + 1);
  int differing = 0;
  // The picture is left out of this count, which takes in the layouts alone.
  for (int n = 0; n < kWarMapLayouts; ++n) differing += other[static_cast<std::size_t>(n)] != entries[static_cast<std::size_t>(n)];
  EXPECT_GT(differing, 150);
}

TEST(WarMapWriter, WritesThePackIntoTheFolder) {
  std::random_device seed;
  const char* tmp = std::getenv("TMPDIR");
  // Neither the random folder nor "data" below it is made here, so the writer has to create both.
  const std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarvas3-warmap-" + std::to_string(seed()) + "/data";
  ASSERT_TRUE(WriteWarMap(folder));
  std::vector<u8> bytes;
  // If the file cannot be opened, bytes stays empty and the comparison below fails.
  if (FILE* f = std::fopen((folder + "/WarMap.zd").c_str(), "rb")) {
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<u8>(c));
    std::fclose(f);
  }
  EXPECT_EQ(bytes, BattlePackImage(Entries()));
  std::remove((folder + "/WarMap.zd").c_str());
  std::remove(folder.c_str());
  // Cuts the 5 characters of "/data" to get the outer folder, which can go only after the inner
  // one.
  std::remove(folder.substr(0, folder.size() - 5).c_str());
}

TEST(WarMapWriter, TheFieldPictureIsStoredBottomRowFirst) {
  const std::vector<u8>& picture = Entries()[183];
  // Takes y from the top as seen and turns it over: y = 815 is the first stored row and y = 0 the
  // last.
  auto at = [&](int x, int y) { return picture[static_cast<std::size_t>((815 - y) * 1632 + x)]; };
  EXPECT_EQ(at(0, 0), 1);
  EXPECT_EQ(at(816, 48), 2);   // the field's top corner
  EXPECT_EQ(at(816, 767), 2);  // its bottom corner
  EXPECT_EQ(at(816, 20), 1);
  // This point and the next lie on either side of the field's left edge on the middle row: 1 is
  // outside the field and 2 inside.
  EXPECT_EQ(at(50, 408), 1);
  EXPECT_EQ(at(100, 408), 2);
}

TEST(WarMapWriter, LayoutsFitTheirFieldTypes) {
  const std::vector<std::vector<u8>>& e = Entries();
  // 225 is the whole field, so type 0 is nothing but sea; type 1 must keep some land.
  EXPECT_EQ(Count(e[0]).terrain[kWarTerrainSea], 225);
  EXPECT_GT(Count(e[1]).terrain[kWarTerrainSea], 100);
  EXPECT_LT(Count(e[1]).terrain[kWarTerrainSea], 225);
  for (int type = 2; type <= 8; ++type) EXPECT_GT(Count(e[static_cast<std::size_t>(type)]).terrainClass[kWarClassPlain], 150) << type;
  EXPECT_GT(Count(e[9]).terrainClass[kWarClassDesert], 150);
  for (int type = 10; type <= 16; ++type)
    EXPECT_GT(Count(e[static_cast<std::size_t>(type)]).ground[1] + Count(e[static_cast<std::size_t>(type)]).ground[2], 15) << type;
  EXPECT_GT(Count(e[18]).terrainClass[kWarClassRough], 80);
  EXPECT_GT(Count(e[19]).terrain[kWarTerrainLake], 40);
  EXPECT_GT(Count(e[63]).terrainClass[kWarClassStone] + Count(e[63]).ground[3] + Count(e[63]).ground[4] + Count(e[63]).ground[5], 15);
  // Type 70 has water at the middle of its west side and none at the middle of its east side.
  EXPECT_TRUE(IsWaterAt(e[70], 0, 7));
  EXPECT_FALSE(IsWaterAt(e[70], 14, 7));

  // The river forms: the river reaches the sides its form names (north, east, south, west).
  const u8 forms[10] = {0x3, 0x5, 0x9, 0x6, 0xA, 0xC, 0x1, 0x2, 0x4, 0x8};
  for (int type = 20; type <= 69; ++type) {
    const std::vector<u8>& layout = e[static_cast<std::size_t>(type)];
    // Each form covers five types in a row: 37 gives (37 - 20) / 5 = 3, so 0x6, a river reaching
    // east and south.
    const u8 sides = type == 63 ? 0x4 : forms[(type - 20) / 5];
    // The middle cell of each side is checked both ways, so water on a side the form does not name
    // fails too.
    EXPECT_EQ(IsWaterAt(layout, 7, 0), (sides & 1) != 0) << type;
    EXPECT_EQ(IsWaterAt(layout, 14, 7), (sides & 2) != 0) << type;
    EXPECT_EQ(IsWaterAt(layout, 7, 14), (sides & 4) != 0) << type;
    EXPECT_EQ(IsWaterAt(layout, 0, 7), (sides & 8) != 0) << type;
  }

  for (int type = 71; type <= 91; ++type) {
    const CLayoutCounts c = Count(e[static_cast<std::size_t>(type)]);
    // Exactly one cell each of installations 1 and 15, while the wall codes 5 to 12 are added up
    // whatever their shape.
    EXPECT_EQ(c.installation[1], 1) << type;
    EXPECT_EQ(c.installation[15], 1) << type;
    int walls = 0;
    for (int k = 5; k <= 12; ++k) walls += c.installation[static_cast<std::size_t>(k)];
    EXPECT_GE(walls, 20) << type;
    for (int g = 10; g <= 12; ++g) EXPECT_GT(c.ground[static_cast<std::size_t>(g)], 0) << type << " house " << g;
  }
  for (int type = 92; type <= 119; ++type) EXPECT_GT(Count(e[static_cast<std::size_t>(type)]).ground[6], 0) << type;
  for (int type = 120; type <= 140; ++type) {
    const CLayoutCounts c = Count(e[static_cast<std::size_t>(type)]);
    EXPECT_GT(c.ground[7] + c.ground[8] + c.ground[9], 0) << type;
  }
  for (int type = 141; type <= 182; ++type) {
    const CLayoutCounts c = Count(e[static_cast<std::size_t>(type)]);
    EXPECT_GT(c.ground[6] + c.ground[7], 0) << type;
    EXPECT_GT(c.installation[2] + c.installation[3] + c.installation[4], 0) << type;
    // Ground codes 10 to 12, required in types 71 to 91, must not occur here.
    for (int g = 10; g <= 12; ++g) EXPECT_EQ(c.ground[static_cast<std::size_t>(g)], 0) << type;
  }
}
