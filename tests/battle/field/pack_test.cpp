// Reading entries of a battle pack: the first and last entries, empty entries, a buffer of
// the entry's size and damaged containers.
#include <gtest/gtest.h>

#include <vector>

#include "battle/field/BattlePack.h"
#include "framework/data/File.h"
#include "tools/datagen/battle/WarMapWriter.h"

namespace {

void PutU32(std::vector<u8>& image, std::size_t at, u32 v) {
  for (int k = 0; k < 4; ++k) image[at + static_cast<std::size_t>(k)] = static_cast<u8>(v >> (8 * k));
}

const std::vector<std::vector<u8>> kEntries = {{1, 2, 3}, {}, {4, 5, 6, 7, 8}, {9}, {}};

}  // namespace

TEST(BattlePack, EntriesAtTheOffsetEdges) {
  const std::vector<u8> image = BattlePackImage(kEntries);
  ASSERT_EQ(image.size(), 4 + 4 * 6 + 9u);
  CMemFile file(image.data(), static_cast<UINT>(image.size()));
  for (u32 n = 0; n < kEntries.size(); ++n) {
    u8 buffer[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(ReadPackEntry(file, n, buffer, sizeof buffer), static_cast<s32>(kEntries[n].size())) << n;
    EXPECT_TRUE(std::equal(kEntries[n].begin(), kEntries[n].end(), buffer)) << n;
    EXPECT_EQ(buffer[kEntries[n].size()], 0xEE) << n;  // nothing written past the entry

    std::vector<u8> entry{42};  // a buffer of the entry's size is made
    EXPECT_EQ(ReadPackEntry(file, n, entry), static_cast<s32>(kEntries[n].size())) << n;
    EXPECT_EQ(entry, kEntries[n]) << n;
  }
  // The last entry ends exactly at the file's end; the next number is past the count.
  std::vector<u8> entry{42};
  EXPECT_EQ(ReadPackEntry(file, 5, entry), kPackEntryDamaged);
  EXPECT_TRUE(entry.empty());
}

TEST(BattlePack, ABufferTooSmallOrMissingIsRefusedUntouched) {
  const std::vector<u8> image = BattlePackImage(kEntries);
  CMemFile file(image.data(), static_cast<UINT>(image.size()));
  u8 buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(ReadPackEntry(file, 2, buffer, 4), kPackEntryDamaged);
  for (u8 b : buffer) EXPECT_EQ(b, 0xEE);
  EXPECT_EQ(ReadPackEntry(file, 2, nullptr, 100), kPackEntryDamaged);
  EXPECT_EQ(ReadPackEntry(file, 1, nullptr, 0), 0);  // an empty entry needs no buffer
}

TEST(BattlePack, DamagedContainers) {
  const std::vector<u8> good = BattlePackImage(kEntries);
  const std::size_t tableEnd = 4 + 4 * 6;
  struct Case {
    const char* name;
    std::vector<u8> image;
    u32 entry;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, 0});
  cases.push_back({"short count", {5, 0}, 0});
  cases.push_back({"count without a table", {5, 0, 0, 0}, 0});
  {
    std::vector<u8> image = good;
    PutU32(image, 0, 0x40000000);  // a table past the file
    cases.push_back({"huge count", image, 0});
  }
  {
    std::vector<u8> image = good;
    PutU32(image, 0, 0);
    cases.push_back({"no entries", image, 0});
  }
  {
    std::vector<u8> image = good;
    PutU32(image, 4 + 4 * 3, 5);  // entry 2 would end before it begins
    cases.push_back({"offsets out of order", image, 2});
  }
  {
    std::vector<u8> image = good;
    PutU32(image, 4 + 4 * 5, static_cast<u32>(image.size() + 1));
    cases.push_back({"offset past the end", image, 4});
  }
  {
    std::vector<u8> image = good;
    PutU32(image, 4, 2);  // entry 0 begins inside the table
    cases.push_back({"offset inside the table", image, 0});
  }
  {
    std::vector<u8> image = good;
    PutU32(image, 4 + 4 * 3, 0xFFFFFFF0u);
    cases.push_back({"offset far past the end", image, 3});
  }
  {
    std::vector<u8> image = good;
    image.resize(tableEnd + 2);  // entry 0's bytes cut short
    cases.push_back({"cut entry", image, 0});
  }
  for (const Case& c : cases) {
    CMemFile file(c.image.data(), static_cast<UINT>(c.image.size()));
    u8 buffer[16] = {};
    EXPECT_EQ(ReadPackEntry(file, c.entry, buffer, sizeof buffer), kPackEntryDamaged) << c.name;
    std::vector<u8> entry{42};
    EXPECT_EQ(ReadPackEntry(file, c.entry, entry), kPackEntryDamaged) << c.name;
    EXPECT_TRUE(entry.empty()) << c.name;
  }
}
