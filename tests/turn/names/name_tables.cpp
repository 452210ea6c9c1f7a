// The fixed name data: every table's size, the sites, the syllables, and the longest name each
// person rule can make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "turn/names/NameTables.h"
#include "world/person/General.h"

namespace {

// Checks the fixed name tables for content, with exact counts and sample entries, and for length,
// by adding the longest parts of each naming rule. Longest gives the length of a table's longest
// entry, or 0 for an empty table, and L applies it to a person table by number. Lengths are in
// bytes, not characters, and a Korean syllable takes two, so the sums can be compared directly
// with the size of a person's name field. A longer entry in one table can therefore break a rule
// that uses it.
std::size_t Longest(const CNameTable& table) {
  std::size_t n = 0;
  for (u32 i = 0; i < table.Count(); ++i) n = std::max(n, std::strlen(table.Entry(i)));
  return n;
}
// Table numbers start at 1, as in the rule list further down.
std::size_t L(int n) { return Longest(PersonTable(n)); }
// n composed items: at most n syllables of two bytes.
std::size_t Composed(std::size_t n) { return 2 * n; }

}  // namespace

TEST(NameTables, EveryTableHoldsItsEntries) {
  // The size comes from the constant, so a surplus number doesn't compile and a missing one
  // becomes 0 and fails the count.
  const u16 persons[kPersonNameTableCount] = {30, 11, 11, 11, 8,  7,  7,  7,  5,  10, 5,  10, 8,  50, 5,
                                              5,  20, 20, 25, 25, 25, 30, 30, 25, 25, 35, 10, 5,  25, 25,
                                              35, 25, 25, 15, 15, 50, 13, 13, 13, 14, 35, 10, 8,  8,  15,
                                              20, 35, 87, 13, 13, 10, 4,  4,  5,  5,  70, 70};
  for (int n = 1; n <= kPersonNameTableCount; ++n) EXPECT_EQ(PersonTable(n).Count(), persons[n - 1]) << "P" << n;
  const u16 nations[kNationNameTableCount] = {3, 5, 3, 3, 8, 4, 10, 4, 10};
  for (int n = 1; n <= kNationNameTableCount; ++n) EXPECT_EQ(NationTable(n).Count(), nations[n - 1]) << "N" << n;
  EXPECT_STREQ(PersonTable(1).Entry(29), "스즈키");
  // Index 30 is one past the last of 30 entries and gives an empty string, not a read beyond the
  // table.
  EXPECT_STREQ(PersonTable(1).Entry(30), "");
}

TEST(NameTables, EntriesKeepTheirBlanksEmptiesAndRepeats) {
  EXPECT_STREQ(PersonTable(9).Entry(0), "");
  EXPECT_STREQ(PersonTable(20).Entry(6), "");
  // The blanks belong to the data: parts are joined as they are, so a leading or trailing blank is
  // what separates two words of a name. Trimming the entries would run them together.
  EXPECT_STREQ(PersonTable(2).Entry(0), " 요리");
  EXPECT_STREQ(PersonTable(21).Entry(0), "장 ");
  EXPECT_STREQ(PersonTable(47).Entry(33), "한스 ");
  EXPECT_STREQ(NationTable(1).Entry(0), " 막부");
  // "이" and "왕" stand twice in P4, "금" once.
  int counts[3] = {};
  // Repeats act as weights. P4 has 11 entries, so one that stands twice is drawn 2 times in 11,
  // and removing the double would change how often the name occurs.
  for (u32 i = 0; i < PersonTable(4).Count(); ++i) {
    const std::string e = PersonTable(4).Entry(i);
    counts[0] += e == "이";
    counts[1] += e == "왕";
    counts[2] += e == "금";
  }
  EXPECT_EQ(counts[0], 2);
  EXPECT_EQ(counts[1], 2);
  EXPECT_EQ(counts[2], 1);
}

TEST(NameTables, PickDrawsEveryEntryAboutEquallyOften) {
  // The fixed seed makes the draws the same in each run.
  SeedRandom(7);
  int suzuki = 0;
  for (int i = 0; i < 30000; ++i) suzuki += std::string(PersonTable(1).Pick()) == "스즈키";
  // 30000 picks from 30 entries make 1000 expected hits. The spread is about 31, so 150 is nearly
  // five times that.
  EXPECT_NEAR(suzuki, 1000, 150);
  const u32 before = RandomState();
  PersonTable(5).Pick();
  const u32 after = RandomState();
  // Going back to the earlier state and drawing once must end in the same state as Pick did. A
  // second draw inside Pick would shift all later random results.
  SetRandomState(before);
  RandomRaw();
  EXPECT_EQ(RandomState(), after);  // one pick, one draw
}

TEST(NameTables, HistoricalSitesAndSyllables) {
  // A set keeps equal positions once, so the count of 80 below shows that no two of the 80 sites
  // share a place.
  std::set<std::pair<int, int>> positions;
  for (const CHistoricalCitySite& site : HistoricalCitySites) {
    positions.insert({site.x, site.y});
    EXPECT_GT(std::strlen(site.name), 0u);
    // Twenty bytes hold at most ten Korean syllables.
    EXPECT_LE(std::strlen(site.name), 20u) << site.name;
  }
  EXPECT_EQ(positions.size(), 80u);
  EXPECT_EQ(HistoricalCitySites[0].x, 227);
  EXPECT_EQ(HistoricalCitySites[0].y, 13);
  EXPECT_STREQ(HistoricalCitySites[0].name, "에조");
  EXPECT_EQ(HistoricalCitySites[9].x, 236);
  EXPECT_STREQ(HistoricalCitySites[9].name, "교토");
  EXPECT_STREQ(HistoricalCitySites[79].name, "아비시니아");
  for (u32 i = 0; i < kSyllableCount; ++i) {
    ASSERT_EQ(std::strlen(g_Syllables[i]), 2u) << i;
    // The cast is needed because plain char may be signed, and 0xC4 would then compare as −60. The
    // shared first byte means that the syllables differ only in their second byte.
    EXPECT_EQ(static_cast<u8>(g_Syllables[i][0]), 0xC4) << i;
  }
  EXPECT_STREQ(g_Syllables[0], "퀴");
  EXPECT_STREQ(g_Syllables[17], "치");
  EXPECT_STREQ(g_Syllables[62], "코");
  EXPECT_STREQ(g_Syllables[66], "캐");
  EXPECT_STREQ(g_Syllables[67], "칠");
}

// The longest name of each rule, from its parts' longest entries, fits a person's field.
TEST(NameTables, NoPersonRuleMakesMoreThanSixteenBytes) {
  // Two characters of two bytes each.
  const std::size_t fatherTwo = 4;  // two whole characters of a father's name
  // Where a rule has alternatives, the longest counts, and parts that are joined are added. M14,
  // for example, has seven composed items as one choice, 2 × 7 = 14 bytes. Change a row here
  // whenever its rule changes, since the rules themselves are not run.
  const std::size_t male[] = {
      std::max(L(1), fatherTwo) + L(2) + L(3),                                            // M1
      std::max({fatherTwo + L(5) + std::max(L(6), L(8)), L(4) + L(7) + L(8), L(4) + L(5) + L(6)}),  // M2
      Composed(3) + L(9),                                                                 // M3
      Composed(3) + L(10),                                                                // M4
      Composed(4) + L(11),                                                                // M5
      Composed(4) + L(12),                                                                // M6
      L(13) + L(14),                                                                      // M7
      Composed(4) + L(15),                                                                // M8
      Composed(3) + L(16),                                                                // M9
      L(17) + L(18),                                                                      // M10
      L(19) + L(20),                                                                      // M11
      std::max(L(23), L(21) + L(22)),                                                     // M12
      std::max(L(26), L(24) + L(25)),                                                     // M13
      std::max(Composed(3) + L(27), Composed(7)),                                         // M14
      Composed(4) + L(28),                                                                // M15
      std::max(L(31), L(29) + L(30)),                                                     // M16
      std::max({L(36), L(32) + L(33), L(34) + L(35)}),                                    // M17
      std::max({L(41), L(37) + L(38), L(39) + L(40)}),                                    // M18
      std::max<std::size_t>(2, L(42)) + L(43) + L(44),                                    // M19
      std::max(L(47), L(45) + L(46)),                                                     // M20
      Composed(3),                                                                        // default
      4 + std::max(L(43) + L(44), L(5) + L(6)),                                           // the special families
  };
  // One byte of the field is kept for the closing zero.
  for (std::size_t r = 0; r < std::size(male); ++r) EXPECT_LE(male[r], kPersonNameSize - 1) << "rule " << r + 1;
  // At least one rule reaches exactly 16 bytes, so the limit is met in full and a longer entry in
  // that rule's tables has no room left.
  EXPECT_EQ(*std::max_element(std::begin(male), std::end(male)), 16u);
  const std::size_t title = 4;  // "공주", "부인", "왕비"
  // The female rules in the same form. The last one gives four composed items and a title, 8 + 4 =
  // 12 bytes.
  const std::size_t female[] = {
      L(48) + title,           L(49) + L(50) + title, Composed(2) + L(51), Composed(3) + L(52),
      Composed(3) + L(53),     std::max(L(57), Composed(2) + L(55)),    std::max(L(56), Composed(3) + L(54)),
      Composed(4) + title,
  };
  for (std::size_t r = 0; r < std::size(female); ++r) EXPECT_LE(female[r], kPersonNameSize - 1) << "rule F" << r + 1;
}
