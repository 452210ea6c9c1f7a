// The syllable composer over many seeds, the name text, and the name file's blocks, whole and
// damaged.
#include <vector>

#include "turn/names/names_fixture.h"

// A single item has no neighbour, so it has to come out as one two-byte syllable with lead byte
// 0xC4, never a blank, even when blanks are allowed.
TEST(ComposeSyllables, OneItemIsOneSyllable) {
  for (u32 seed = 0; seed < 3000; ++seed) {
    for (bool spaced : {false, true}) {
      SeedRandom(seed);
      CNameText text;
      ComposeSyllables(text, 1, spaced);
      ASSERT_EQ(text.Length(), 2u) << seed;
      ASSERT_EQ(static_cast<u8>(text.Text()[0]), 0xC4) << seed;
    }
  }
}

TEST(ComposeSyllables, BlanksOnlyBetweenSyllablesAndTailsLast) {
  int blanks = 0, tails = 0, followers = 0;
  for (u32 seed = 0; seed < 3000; ++seed) {
    SeedRandom(seed);
    // The periods 3 and 8 share no factor, so any 24 consecutive seeds pair both spacing modes
    // with every length from 1 to 8.
    const bool spaced = seed % 3 != 0;
    const u32 n = 1 + seed % 8;
    CSyllableDraw draw(spaced);
    bool tail = false;
    // Starting from a blank means that no syllable precedes the first draw, so a follower drawn
    // first fails its check below.
    u8 last = kSyllableBlank;
    for (u32 k = 0; k < n; ++k) {
      const u8 i = draw.Next();
      if (i == kSyllableBlank) {
        ++blanks;
        ASSERT_TRUE(spaced) << seed;
        ASSERT_NE(k, 0u) << seed;
        ASSERT_NE(last, kSyllableBlank) << seed;
      } else {
        ASSERT_LT(i, kSyllableCount);
        // Indices from 63 up are tied to the syllable just before them: 63 to 65 need 17, 66 needs
        // 19 and the rest need 20. They are tested ahead of the tail rule, so 17 followed by 64
        // stays legal after a tail.
        if (i >= 63) {
          ++followers;
          ASSERT_EQ(last, i <= 65 ? 17 : i == 66 ? 19 : 20) << seed;
        } else if (tail) {
          ASSERT_LT(i, kSyllableTailFirst) << seed;  // after a tail syllable only 0 .. 44
        }
        // The flag is set after the check above, so the tail itself passes, and it is not reset by
        // a blank: a text holds at most one tail.
        if (i >= kSyllableTailFirst && i < 63) tail = true, ++tails;
        ASSERT_NE(i, last) << seed;
      }
      last = i;
    }
    // The text holds the same items.
    SeedRandom(seed);
    CNameText text;
    ComposeSyllables(text, n, spaced);
    // A blank counts as an item, so three syllables and one blank satisfy n = 4 in 7 bytes.
    ASSERT_TRUE(IsComposed(text.Text(), n, n)) << seed;
  }
  // Without these floors the rules above could pass simply because the special items were never
  // drawn.
  EXPECT_GT(blanks, 100);
  EXPECT_GT(tails, 100);
  EXPECT_GT(followers, 10);
}

TEST(NameText, AppendsStopAtTheEndAndCutsKeepWholeCharacters) {
  CNameText text;
  for (int i = 0; i < 40; ++i) text.Append("가");
  EXPECT_EQ(text.Length(), CNameText::kCapacity - 2);  // 31 characters; a 32nd would leave no terminator
  text.Clear();
  text.Append("ab가나");
  // Byte 5 falls inside the second double-byte character, which starts at offset 4, so 4 bytes
  // remain.
  text.CutTo(5);
  EXPECT_STREQ(text.Text(), "ab가");
  text.CutTo(3);
  EXPECT_STREQ(text.Text(), "ab");
  text.Clear();
  // Two characters here are 2 + 1 = 3 bytes.
  text.AppendBytes("나A카노", CharactersLength("나A카노", 2));
  EXPECT_STREQ(text.Text(), "나A");
  text.AppendBytes("가나", 3);  // never half of a character
  EXPECT_STREQ(text.Text(), "나A가");
  EXPECT_EQ(CharactersLength("원요리", 1), 2u);
  // Asking for more characters than the text has stops at its end.
  EXPECT_EQ(CharactersLength("a", 2), 1u);
  EXPECT_EQ(WholeCharactersWithin("가나다", 5), 4u);
}

class NameFileTest : public NamesTest {};

TEST_F(NameFileTest, BlocksAtTheirOffsets) {
  CNameFileWriter writer;
  ASSERT_TRUE(writer.SetCityNames(0, {"가나", "다라"}));
  WriteNameFile(writer);
  CNameBlock block;
  ASSERT_TRUE(block.Read(CityNameBlockOffset(0), kCityNameRecordSize));
  // Two names fill 17 records by repeating in turn, so the even record 16 holds the first name
  // again.
  EXPECT_EQ(block.Count(), 17);
  EXPECT_STREQ(block.Record(0), "가나");
  EXPECT_STREQ(block.Record(16), "가나");
  EXPECT_STREQ(block.Record(17), "");
  SeedRandom(3);
  const std::string picked = block.Pick();
  EXPECT_TRUE(picked == "가나" || picked == "다라");
  // A failed read also drops the block loaded before, which the empty state below confirms.
  EXPECT_FALSE(block.Read(NationNameBlockOffset(1), kNationNameRecordSize));  // area 1 has none
  EXPECT_EQ(NationNameBlockOffset(56), -1);
  EXPECT_EQ(CityNameBlockOffset(200), -1);
  EXPECT_TRUE(block.IsEmpty());
  SeedRandom(3);
  const u32 before = RandomState();
  EXPECT_STREQ(block.Pick(), "");
  // Picking from an empty block makes no draw, so later names from the same seed do not shift.
  EXPECT_EQ(RandomState(), before);
}

// A missing or short file, a count of 0 or one that runs past the end: no block.
TEST_F(NameFileTest, DamagedFilesGiveNoBlock) {
  CNameBlock block;
  EXPECT_FALSE(block.Read(0, kNationNameRecordSize));  // no file yet
  std::vector<u8> bytes = CNameFileWriter().Image();
  // This block ends the file, so losing one byte or counting one record too many already overruns
  // it.
  const s32 last = CityNameBlockOffset(55);
  struct Case {
    const char* what;
    std::size_t length;  // the file cut to this length
    int count;           // -1 keeps the count of the block at `last`
    bool readable;
  } cases[] = {
      {"whole", bytes.size(), -1, true},
      {"cut inside the last record", bytes.size() - 1, -1, false},
      {"cut inside the count", static_cast<std::size_t>(last) + 1, -1, false},
      {"ends before the block", static_cast<std::size_t>(last), -1, false},
      {"count 0", bytes.size(), 0, false},
      {"count past the end", bytes.size(), 0xFFFF, false},
      {"count one too many", bytes.size(), kDefaultLastCityBlockCount + 1, false},
  };
  for (const Case& c : cases) {
    std::vector<u8> file(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.length));
    // The count is stored low byte first. Cases that replace it keep the full length, so both
    // bytes exist.
    if (c.count >= 0) {
      file[last] = static_cast<u8>(c.count & 0xFF);
      file[last + 1] = static_cast<u8>(c.count >> 8);
    }
    WriteNameFileBytes(file);
    EXPECT_EQ(block.Read(last, kCityNameRecordSize), c.readable) << c.what;
    EXPECT_EQ(block.IsEmpty(), !c.readable) << c.what;
  }
  // The blocks before a damaged end still read.
  EXPECT_TRUE(block.Read(CityNameBlockOffset(54), kCityNameRecordSize));
}

TEST_F(NameFileTest, EveryRecordEndsInAZero) {
  std::vector<u8> file = {2, 0};
  // No zero follows the letters in the file, so the reader has to end each record itself, or the
  // first would run into the second.
  file.insert(file.end(), 2 * kNationNameRecordSize, 'A');
  WriteNameFileBytes(file);
  CNameBlock block;
  ASSERT_TRUE(block.Read(0, kNationNameRecordSize));
  EXPECT_EQ(std::string(block.Record(0)), std::string(18, 'A'));
  EXPECT_EQ(std::string(block.Record(1)), std::string(18, 'A'));
}
