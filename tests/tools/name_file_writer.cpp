// The generator's name file: every block at the offset the game reads it from, with its count;
// plausible names, none twice; fixture blocks for tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <string>

#include "platform/files/Files.h"
#include "tools/datagen/world/NameFileWriter.h"
#include "turn/names/NameBlock.h"

namespace {

// The counts of the blocks by area, nations then cities; 0 for none.
int ExpectedNationCount(u32 area) {
  // Area 0 is tested before the ranges. An area that no line names, such as 1, 2, 14 or 26,
  // reaches the last line and gets 0, which the read-back test takes as no block at all.
  if (area == 0) return 4;
  if ((area >= 3 && area <= 13) || area == 18 || (area >= 27 && area <= 30) || (area >= 32 && area <= 36)) return 5;
  if (area == 31 || area == 37) return 6;
  if (area == 40 || area == 47) return 3;
  if (area == 55) return 1;
  // 40, 47 and 55 have already returned, so this range gives 2 only to the other areas from 38 to
  // 54.
  return area >= 38 && area <= 54 ? 2 : 0;
}

int ExpectedCityCount(u32 area) {
  switch (area) {
    case 0: return 17;
    case 1: return 19;
    case 40: case 54: return 5;
    case 42: case 47: return 3;
    case 45: case 49: case 51: case 52: return 1;
    case 55: return kDefaultLastCityBlockCount;
    default: break;
  }
  // The switch has taken the single areas out of these ranges first: 45 lies within 38..53 but has
  // returned 1, and 54 has returned 5, which is why the range ends at 53.
  if ((area >= 2 && area <= 13) || area == 18 || (area >= 27 && area <= 37)) return 20;
  return area >= 38 && area <= 53 ? 2 : 0;
}

// Code page 949: a lead byte 0x81..0xFE and a trail byte 0x41..0xFE, or a printable single byte.
bool IsCodePage949(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const u8 b = static_cast<u8>(text[i]);
    if (b < 0x80) {
      if (b < 0x20) return false;
      continue;
    }
    // 0x80 and 0xFF cannot lead, and a lead byte at the very end means the name was cut in
    // mid-character.
    if (b < 0x81 || b > 0xFE || i + 1 >= text.size()) return false;
    // Stepping i here consumes the trail byte, so the loop does not judge it again as a lead or a
    // single byte.
    const u8 t = static_cast<u8>(text[++i]);
    if (t < 0x41 || t > 0xFE) return false;
  }
  return true;
}

class NameFileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    const char* tmp = std::getenv("TMPDIR");
    // Two random draws keep parallel runs out of each other's folders. An unset or empty TMPDIR
    // falls back to /tmp.
    m_folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarvas3-namefile-" + std::to_string(seed()) +
               std::to_string(seed());
    setenv("TARVAS3_DATA", m_folder.c_str(), 1);
    setenv("XDG_DATA_HOME", (m_folder + "/share").c_str(), 1);
  }
  void TearDown() override {
    // The file goes first because a folder can be removed only when empty. A test that wrote
    // nothing makes this call fail harmlessly.
    std::remove((m_folder + "/NewName.zd").c_str());
    std::remove(m_folder.c_str());
  }
  std::string m_folder;
};

}  // namespace

TEST_F(NameFileWriterTest, EveryBlockReadsBackAtItsOffset) {
  std::string error;
  ASSERT_TRUE(WriteDefaultNameFile(m_folder.c_str(), &error)) << error;
  const CNameFileWriter writer;
  // Only the last city block varies in length: 2 bytes and then 21 a name, so two names give 14806
  // + 2 + 42 = 14850.
  EXPECT_EQ(writer.Image().size(), 14806u + 2 + kDefaultLastCityBlockCount * 21);
  // One set for all areas and both kinds, so a city may not repeat a nation's name either.
  std::set<std::string> seen;
  for (u32 area = 0; area < kNameFileAreas; ++area) {
    struct Kind {
      s32 offset;
      u32 size;
      int expected;
      const std::vector<std::string>& names;
    } kinds[] = {
        {NationNameBlockOffset(area), kNationNameRecordSize, ExpectedNationCount(area), writer.NationNames(area)},
        {CityNameBlockOffset(area), kCityNameRecordSize, ExpectedCityCount(area), writer.CityNames(area)},
    };
    for (const Kind& k : kinds) {
      ASSERT_EQ(static_cast<int>(k.names.size()), k.expected) << area;
      // A negative offset stands for no block. Reading there must then fail and leave a count of
      // 0.
      ASSERT_EQ(k.offset < 0, k.expected == 0) << area;
      CNameBlock block;
      ASSERT_EQ(block.Read(k.offset, k.size), k.expected != 0) << area;
      ASSERT_EQ(block.Count(), k.expected) << area;
      for (int i = 0; i < k.expected; ++i) {
        const std::string name = block.Record(static_cast<u32>(i));
        EXPECT_EQ(name, k.names[static_cast<std::size_t>(i)]) << area;
        // A name stays shorter than its record, which leaves at least one byte over. Four bytes
        // are two double-byte characters.
        EXPECT_TRUE(name.size() >= 4 && name.size() < k.size) << name;
        EXPECT_TRUE(IsCodePage949(name)) << area;
        EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
      }
    }
  }
}

TEST_F(NameFileWriterTest, FixtureBlocks) {
  CNameFileWriter writer;
  std::string error;
  // Area 0 keeps its 17 records, so two names are repeated in turn: index 2 gets the first again
  // and index 3 the second.
  ASSERT_TRUE(writer.SetCityNames(0, {"가나", "다라"}, &error)) << error;
  ASSERT_EQ(writer.CityNames(0).size(), 17u);
  EXPECT_EQ(writer.CityNames(0)[2], "가나");
  EXPECT_EQ(writer.CityNames(0)[3], "다라");
  ASSERT_TRUE(writer.SetCityNames(55, {"가", "나"}));
  EXPECT_EQ(writer.CityNames(55).size(), 2u);  // the last block takes its names as they are
  EXPECT_EQ(writer.Image().size(), 14806u + 2 + 2 * 21);
  // 18 bytes is the longest nation name accepted; 19 is refused below.
  ASSERT_TRUE(writer.SetNationNames(55, {std::string(18, 'N')}));

  // Kept to show that a refused call leaves the block as it was.
  const std::vector<std::string> before = writer.NationNames(3);
  EXPECT_FALSE(writer.SetNationNames(1, {"가나"}, &error));  // area 1 has no nation block
  EXPECT_FALSE(writer.SetCityNames(14, {"가나"}, &error));
  EXPECT_FALSE(writer.SetNationNames(3, {}, &error));
  EXPECT_FALSE(writer.SetNationNames(3, {""}, &error));
  EXPECT_FALSE(writer.SetNationNames(3, {std::string(19, 'N')}, &error));
  EXPECT_FALSE(writer.SetCityNames(3, {std::string(21, 'C')}, &error));
  EXPECT_FALSE(writer.SetCityNames(56, {"가나"}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(writer.NationNames(3), before);
  EXPECT_TRUE(writer.NationNames(56).empty());
}
