// The save slots the dialog lists, the slot a new save takes, the columns and their sort.
#include <cstring>

#include "save_fixture.h"
#include "turn/save/SaveArchive.h"
#include "turn/save/SaveSlots.h"
#include "world/Store.h"

using namespace savetest;

namespace {

// Checks how save slots are found, numbered, shown and sorted. Most tests write short state files
// that hold just the header and the first fields, then ask the slot functions what they see; one
// test lists a real save instead. The sorting and name tests work on records in memory and need no
// files. The slot number comes from the name inside the header, so a file has to carry the name of
// its own slot to be listed.
class SaveSlots : public SaveTest {
 protected:
  // The first 62 bytes of a state file of slot n, enough for the list.
  static std::vector<u8> SlotBytes(const char* baseName, u16 year = 1200, u8 season = 1, char mark = 'B') {
    CSaveSlotItem item;
    StoreName(item.Header().NameField(), CSaveHeader::kNameSize, baseName);
    item.Header().MarkField() = static_cast<u8>(mark);
    item.Header().Time().year = 1999;
    item.YearField() = year;
    item.SeasonField() = season;
    std::vector<u8> bytes;
    // The record writes itself through its own Fields, which appends to bytes, so these short
    // files have the same layout as the record that the list reads.
    CSaveWriter writer(bytes, g_World);
    item.Fields(writer);
    return bytes;
  }
  void PutSlot(int n, u16 year = 1200) const {
    char baseName[16];
    SaveSlotBaseName(n, baseName);
    PutUserFile((std::string(baseName) + "p").c_str(), SlotBytes(baseName, year));
  }
  static std::vector<int> SlotNumbers(const std::vector<CSaveSlotItem>& rows) {
    std::vector<int> numbers;
    for (const CSaveSlotItem& row : rows) numbers.push_back(row.Header().SlotNumber());
    return numbers;
  }
  static std::string NewBaseName() {
    char name[16];
    NewSaveBaseName(name);
    return name;
  }
};

TEST_F(SaveSlots, TheSlotsSavedAreListedAndANewSaveTakesTheFirstGap) {
  // It starts at -1 to show that the count sets it even when there is no save at all: the first
  // free slot is then 1.
  int firstFree = -1;
  EXPECT_EQ(CountSaveSlots(firstFree), 0);
  EXPECT_EQ(firstFree, 1);
  EXPECT_TRUE(SaveSlotRows(false).empty());

  for (int n : {1, 2, 4}) PutSlot(n);
  EXPECT_EQ(CountSaveSlots(firstFree), 3);
  EXPECT_EQ(firstFree, 3);
  EXPECT_EQ(SlotNumbers(SaveSlotRows(false)), (std::vector<int>{1, 2, 4}));
  const std::vector<CSaveSlotItem> rows = SaveSlotRows(true);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(rows[0].IsNewEntry());
  EXPECT_STREQ(rows[0].Header().Name(), kNewSaveEntryName);
  EXPECT_EQ(rows[0].Header().SlotNumber(), 0);
  EXPECT_EQ(NewBaseName(), "User3.zd");
}

TEST_F(SaveSlots, PastSlotTwentyTheScanFollowsAnUnbrokenRun) {
  for (int n = 1; n <= 25; ++n) PutSlot(n);
  PutSlot(27);  // after a gap past 20: not seen
  int firstFree = 0;
  EXPECT_EQ(CountSaveSlots(firstFree), 25);
  EXPECT_EQ(firstFree, 26);
  EXPECT_EQ(SaveSlotRows(false).size(), 25u);
  EXPECT_EQ(NewBaseName(), "User26.zd");

  // Below 21 every slot is tried, gaps or not.
  std::remove((m_user + "/User3.zdp").c_str());
  // Together with slot 3 above, this leaves 1, 2 and 4. Slot 21 is then added alone: it is the
  // first one past 20, so the run is not broken before it and it is still found.
  for (int n = 5; n <= 27; ++n) std::remove((m_user + "/User" + std::to_string(n) + ".zdp").c_str());
  PutSlot(21);
  EXPECT_EQ(SlotNumbers(SaveSlotRows(false)), (std::vector<int>{1, 2, 4, 21}));
}

TEST_F(SaveSlots, ASlotCountsOnlyWithItsOwnNameAndTheMark) {
  PutSlot(1);
  PutSlot(2);
  // Slot 2's file copied to slot 5 still names slot 2.
  PutUserFile("User5.zdp", UserFile("User2.zdp"));
  // The year and season are passed only to reach the mark, the one thing wrong with this file.
  PutUserFile("User3.zdp", SlotBytes("User3.zd", 1200, 0, 'A'));
  std::vector<u8> cut = SlotBytes("User4.zd");
  cut.pop_back();
  PutUserFile("User4.zdp", cut);
  // A null item asks just whether the slot counts, without taking its contents.
  EXPECT_TRUE(ReadSaveSlot(2, nullptr));
  EXPECT_FALSE(ReadSaveSlot(3, nullptr));  // no 'B'
  EXPECT_FALSE(ReadSaveSlot(4, nullptr));  // shorter than 62 bytes
  EXPECT_FALSE(ReadSaveSlot(5, nullptr));
  EXPECT_EQ(SlotNumbers(SaveSlotRows(false)), (std::vector<int>{1, 2}));
  // Saves beside the data count too.
  WriteBytes(m_data + "/User6.zdp", SlotBytes("User6.zd"));
  EXPECT_TRUE(ReadSaveSlot(6, nullptr));
}

TEST_F(SaveSlots, ARealSaveIsListedWithItsColumns) {
  BuildFixtureWorld();
  ASSERT_TRUE(Save("User1.zd"));
  const std::vector<CSaveSlotItem> rows = SaveSlotRows(true);
  ASSERT_EQ(rows.size(), 2u);
  // The row for a new save fills the name column alone. The real one shows the file name with its
  // "p", king and nation of the acting nation 3, the two players, year and season, and the time
  // fixed in SetUp.
  const char* const expected[2][kSaveSlotColumnCount] = {
      {"신규 작성", "", "", "", "", ""},
      {"User1.zdp", "왕해", "고려", "2", "1195/늦여름", "1998/7/15/21:45"},
  };
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < kSaveSlotColumnCount; ++c) {
      char text[64];
      SaveSlotColumnText(rows[static_cast<std::size_t>(r)], c, text, sizeof text);
      EXPECT_STREQ(text, expected[r][c]) << r << " " << c;
    }
  }
  int weights = 0;
  for (const CSaveSlotColumn& column : kSaveSlotColumns) weights += column.weight;
  // The weights are pinned by their sum, so widening one column means narrowing another or
  // changing this number.
  EXPECT_EQ(weights, 84);
}

TEST_F(SaveSlots, SortingByColumns) {
  const auto item = [](const char* name, const char* king, u16 year, u8 season, u16 saveYear, u8 minute) {
    CSaveSlotItem i;
    StoreName(i.Header().NameField(), CSaveHeader::kNameSize, name);
    StoreName(i.Header().KingField(), CSaveHeader::kKingSize, king);
    i.YearField() = year;
    i.SeasonField() = season;
    i.Header().Time().year = saveYear;
    i.Header().Time().minute = minute;
    return i;
  };
  // As text "User10" would come before "User9", since '1' is less than '9'; by number 9 comes
  // before 10.
  const CSaveSlotItem nine = item("User9.zd", "alfred", 1200, 3, 1999, 30);
  const CSaveSlotItem ten = item("User10.zd", "Alfred", 1200, 4, 1999, 5);
  // Column 0 by the slot number, not by the text; the direction bit turns the order round.
  EXPECT_LT(CompareSaveSlotItems(nine, ten, 0, true), 0);
  EXPECT_GT(CompareSaveSlotItems(nine, ten, 0, false), 0);
  // A tie stays 0 although the slots, seasons and times differ: no other column is used to break
  // it.
  EXPECT_EQ(CompareSaveSlotItems(nine, ten, 1, true), 0);  // case does not count
  EXPECT_LT(CompareSaveSlotItems(nine, ten, 4, true), 0);  // same year, earlier season
  EXPECT_GT(CompareSaveSlotItems(nine, ten, 5, true), 0);  // saved later in the hour
  EXPECT_EQ(CompareSaveSlotItems(nine, nine, 5, true), 0);
}

TEST_F(SaveSlots, NamesCompareWithoutCaseButDoubleByteCharactersAsTheyStand) {
  EXPECT_EQ(CompareNamesIgnoringCase("King Ab", "KING aB"), 0);
  EXPECT_LT(CompareNamesIgnoringCase("abc", "ABD"), 0);
  // When one name is the beginning of the other, the shorter one comes first.
  EXPECT_LT(CompareNamesIgnoringCase("ab", "abc"), 0);
  // Two characters whose trail bytes are 'A' and 'a' are two different characters.
  EXPECT_NE(CompareNamesIgnoringCase("\x81\x41", "\x81\x61"), 0);
  // A Latin letter behind double-byte characters is still compared without case.
  EXPECT_EQ(CompareNamesIgnoringCase("고려a", "고려A"), 0);
  EXPECT_NE(CompareNamesIgnoringCase("고려", "고구"), 0);
}

TEST(SaveHeaderRecord, SlotNumbersAndTimes) {
  // The number is made of the digits right before the dot, at most the last five: "User123456.z"
  // gives 23456. The text before them does not matter, as "7.zd" shows, and a name without such
  // digits gives 0.
  const struct {
    const char* name;
    int number;
  } cases[] = {{"User3.zd", 3}, {"User12345.zd", 12345}, {"User123456.z", 23456}, {"Us123456.zd", 23456},
               {"신규 작성", 0}, {"User.zd", 0}, {"7.zd", 7}, {"", 0}};
  for (const auto& c : cases) {
    CSaveHeader h;
    StoreName(h.NameField(), CSaveHeader::kNameSize, c.name);
    EXPECT_EQ(h.SlotNumber(), c.number) << c.name;
  }
  CSaveHeader h;
  // A fresh header already carries the valid mark, which is why the slot test above has to set 'A'
  // to get a file refused.
  EXPECT_TRUE(h.IsMarkedValid());
  EXPECT_EQ(h.Time().year, 0);
  // Times compare from the year down to the minute. Against b the year decides although a is
  // larger in every other field; against c only the minute, 59 to 58, is left to decide.
  const CSaveTime a = {1999, 12, 31, 23, 59};
  const CSaveTime b = {2000, 1, 1, 0, 0};
  const CSaveTime c = {1999, 12, 31, 23, 58};
  EXPECT_LT(CompareSaveTimes(a, b), 0);
  EXPECT_GT(CompareSaveTimes(a, c), 0);
  EXPECT_EQ(CompareSaveTimes(a, a), 0);
}

}  // namespace
