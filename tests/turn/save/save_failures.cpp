// Damaged files never reach the world; a failed save keeps the previous one.
#include <functional>

#include "platform/file_size_limit.h"
#include "save_fixture.h"

using namespace savetest;

namespace {

// The two texts tell the failures apart: this one when a file cannot be opened or written, the
// other when its contents are refused.
const char kOpenFailed[] = "세이브 데이터를 여는데 실패했습니다.";
const char kDamaged[] = "세이브 데이터가 손상되었습니다.";

// Looks for the text anywhere in the collected messages, which may hold more than one.
bool Says(const std::string& messages, const char* text) { return messages.find(text) != std::string::npos; }

// A field of the second word of map cell i in a state file.
void SetCellWord(std::vector<u8>& b, std::size_t i, u32 mask, u32 v) {
  // A cell takes 8 bytes and its second word starts at byte 4, lowest byte first. The word is
  // read, changed under the mask and written back, so the cell's other fields keep their values
  // and only the tested one is wrong.
  const std::size_t at = kMapAt + 8 * i + 4;
  u32 word = b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<u32>(b[at + 3]) << 24);
  SetFieldU32(word, mask, v);
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<u8>(word >> (8 * k));
}
void SetCellUnit(std::vector<u8>& b, std::size_t i, u32 v) { SetCellWord(b, i, CMapCell::kMapObjectMask, v); }

// Each test starts with a good save of the fixture world in User1, whose bytes are kept in memory
// to damage or to compare with.
class SaveFailures : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    BuildFixtureWorld();
    ASSERT_TRUE(Save("User1.zd"));
    m_state = UserFile("User1.zdp");
    m_chronicle = UserFile("User1.zdc");
    // The damage below is done at fixed offsets, which fit only a state file of exactly this size.
    ASSERT_EQ(m_state.size(), kFixtureStateSize);
  }

  // A world that differs from the fixture's.
  static void OtherWorld() {
    // The year 1300 and the extra event set this world apart from the saved one of 1195, so a load
    // that changed anything, or left an event behind, can be seen.
    ReconstructWorld();
    g_World.YearField() = 1300;
    g_World.Chronicle().StoreEvent(1299, 1, kChronicleWorld, "another game", 255);
  }

  std::vector<u8> m_state;
  std::vector<u8> m_chronicle;
};

TEST_F(SaveFailures, ADamagedStateFileLeavesTheWorldUntouched) {
  // The second road starts after the first one's 3 leading bytes and its 3 cells of 6 bytes, 21
  // bytes in. Its count is the two bytes after its first.
  const std::size_t road1 = kRoadsAt + 3 + 3 * 6;
  const std::size_t city0Persons = kCitiesAt + 138;
  const std::size_t city0Units = kCitiesAt + 1138;
  const std::size_t tail = kAfterMapAt + 5;
  // Marks the rows that test only the refusal and not where the check stops. Zero is free for this
  // because a real position is counted from the start of the file and so lies past the header.
  constexpr std::size_t kAnywhere = 0;
  // Many rows use the first value out of range, such as 501 for a person, 81 for a city or 6 for
  // the season, so a limit that is off by one shows. Player nation 5 is different: the number is
  // in range, but the fixture has no such nation.
  const struct {
    const char* what;
    std::size_t at;  // the field the check stops at, in the file
    std::function<void(std::vector<u8>&)> damage;
  } cases[] = {
      {"cut in the header", kAnywhere, [](std::vector<u8>& b) { b.resize(30); }},
      {"no 'B' in the header", kAnywhere, [](std::vector<u8>& b) { b[13] = 'A'; }},
      {"cut in a table", kPersonsAt + 1000, [](std::vector<u8>& b) { b.resize(kPersonsAt + 1000); }},
      {"one byte short", kFixtureStateSize - 1, [](std::vector<u8>& b) { b.pop_back(); }},
      {"one byte too many", kFixtureStateSize, [](std::vector<u8>& b) { b.push_back(0); }},
      {"a road count past the end", kAnywhere, [road1](std::vector<u8>& b) { PutU16(b, road1 + 1, 65535); }},
      {"a road cell off the map", kRoadsAt + 3, [](std::vector<u8>& b) { PutU16(b, kRoadsAt + 3 + 2, 225); }},
      {"a wall count past its points", kAnywhere, [](std::vector<u8>& b) { PutU16(b, kWallsAt + 1, 60000); }},
      {"a person index of a city", city0Persons + 2, [city0Persons](std::vector<u8>& b) { PutU16(b, city0Persons + 2, 501); }},
      {"a unit id of a city", city0Units, [city0Units](std::vector<u8>& b) { PutU16(b, city0Units, 4081); }},
      {"a person's city", kPersonsAt + 7 * 57 + 22, [](std::vector<u8>& b) { b[kPersonsAt + 7 * 57 + 22] = 81; }},
      {"a person's father between none and the dead ids", kPersonsAt + 31,
       [](std::vector<u8>& b) { PutU16(b, kPersonsAt + 31, 600); }},
      {"a unit's leader", kArmiesAt + 1, [](std::vector<u8>& b) { PutU16(b, kArmiesAt + 1, 501); }},
      {"a troop slot's branch", kArmiesAt + 11, [](std::vector<u8>& b) { b[kArmiesAt + 11] = 25; }},
      {"an order's city target", kArmiesAt + 9, [](std::vector<u8>& b) { PutU16(b, kArmiesAt + 9, 81); }},
      {"a nation's city list", kNationsAt + 3 * 348 + 227, [](std::vector<u8>& b) { b[kNationsAt + 3 * 348 + 227] = 90; }},
      {"a player byte", 65, [](std::vector<u8>& b) { b[65] = 81; }},
      {"a player nation that does not exist", kAnywhere, [](std::vector<u8>& b) { b[65] = 5; }},
      {"the turn position past the order", 63, [](std::vector<u8>& b) { b[63] = 81; }},
      {"a cell's unit", kMapAt + 8 * 5 + 4, [](std::vector<u8>& b) { SetCellUnit(b, 5, 4090); }},
      {"a cell's city", kMapAt + 8 * 6 + 4, [](std::vector<u8>& b) { SetCellWord(b, 6, CMapCell::kTerritoryCityMask, 81); }},
      {"the season", 60, [](std::vector<u8>& b) { b[60] = 6; }},
      {"the phase", tail, [tail](std::vector<u8>& b) { b[tail] = 14; }},
      {"the step counter", tail + 8 + 81 + 2, [tail](std::vector<u8>& b) { b[tail + 8 + 81 + 2] = 38; }},
      {"the acting nation", tail + 8 + 81 + 6, [tail](std::vector<u8>& b) { b[tail + 8 + 81 + 6] = 81; }},
      {"a turn-order entry", tail + 8 + 5, [tail](std::vector<u8>& b) { b[tail + 8 + 5] = 200; }},
      {"the world's city order", kFixtureStateSize - 79, [](std::vector<u8>& b) { b[b.size() - 79] = 80 + 1; }},
  };
  for (const auto& c : cases) {
    // Each row damages its own copy, so one row's damage cannot hide another's.
    std::vector<u8> damaged = m_state;
    c.damage(damaged);
    if (c.at != kAnywhere) {
      std::size_t at = 0;
      // The check is given the data behind the header and reports a position within it. The
      // header's size is added back to compare with the row's file offset.
      EXPECT_FALSE(CheckGameState(damaged.data() + kSaveHeaderSize, damaged.size() - kSaveHeaderSize, &at)) << c.what;
      EXPECT_EQ(at + kSaveHeaderSize, c.at) << c.what;
    }
    PutUserFile("User3.zdp", damaged);
    // The chronicle beside the damaged state is a good one, so the refusal can only come from the
    // state file.
    PutUserFile("User3.zdc", m_chronicle);
    OtherWorld();
    // The checksum is taken after the other world is set up and must be the same after the load:
    // the file has to be refused before any of it reaches the world.
    const std::uint64_t before = g_World.Checksum();
    std::string messages;
    EXPECT_FALSE(Load("User3.zd", &messages)) << c.what;
    EXPECT_TRUE(Says(messages, kDamaged)) << c.what << ": " << messages;
    EXPECT_EQ(g_World.Checksum(), before) << c.what;
  }
  // The undamaged copy loads.
  PutUserFile("User3.zdp", m_state);
  // The same slot and chronicle with the good state must load. This shows that the refusals above
  // came from the damage and not from the way the files were put there.
  EXPECT_TRUE(Load("User3.zd"));
  EXPECT_EQ(g_World.Year(), 1195);
}

TEST_F(SaveFailures, AMissingStateFileIsAnOpenFailure) {
  OtherWorld();
  const std::uint64_t before = g_World.Checksum();
  std::string messages;
  // No save was made under this name. A null name must be refused as well, and neither call may
  // change the world.
  EXPECT_FALSE(Load("User9.zd", &messages));
  EXPECT_TRUE(Says(messages, kOpenFailed)) << messages;
  EXPECT_FALSE(Load(nullptr));
  EXPECT_EQ(g_World.Checksum(), before);
}

TEST_F(SaveFailures, AMissingOrDamagedChronicleLoadsTheStateAndClearsTheChronicle) {
  std::vector<u8> state;
  BuildFixtureWorld();
  // These bytes are the reference for both rounds. They are written before OtherWorld replaces the
  // fixture world.
  WriteGameState(state);
  // Round 0 removes the chronicle and expects the open message; round 1 writes it back one byte
  // short and expects the damage message.
  for (int damaged = 0; damaged < 2; ++damaged) {
    if (damaged) PutUserFile("User1.zdc", std::vector<u8>(m_chronicle.begin(), m_chronicle.end() - 1));
    else std::remove((m_user + "/User1.zdc").c_str());
    OtherWorld();
    std::string messages;
    // The load succeeds although it shows a message, because the state file alone decides the
    // result.
    EXPECT_TRUE(Load("User1.zd", &messages)) << damaged;
    EXPECT_TRUE(Says(messages, damaged ? kDamaged : kOpenFailed)) << messages;
    // No record of the other game's chronicle stays.
    for (u32 i = 0; i < CChronicle::kEventCount; ++i) ASSERT_TRUE(g_World.Chronicle().Event(i)->IsFree()) << i;
    for (u32 i = 0; i < CChronicle::kReignCount; ++i) ASSERT_TRUE(g_World.Chronicle().Reign(i)->IsFree()) << i;
    // Both phase fields are set to 9 and 3 before the world is written out again, so the
    // comparison with the reference bytes is about the rest of the state.
    g_World.PhaseField() = 9;
    g_World.PreviousPhaseField() = 3;
    std::vector<u8> loaded;
    WriteGameState(loaded);
    EXPECT_TRUE(loaded == state) << damaged;
  }
}

TEST_F(SaveFailures, AFailedWriteKeepsThePreviousSave) {
  g_World.YearField() = 1250;
  std::string messages;
  {
    // The limit is 1048576 bytes. It holds only within this block, so the checks and the load
    // below run without it.
    CFileSizeLimit limit(1 << 20);  // below the state file, above a log of the test's output
    EXPECT_FALSE(Save("User1.zd", &messages));
  }
  EXPECT_TRUE(Says(messages, kOpenFailed)) << messages;
  // The slot's two files must be alone in the folder, so a failed save may leave no half-written
  // file of its own.
  EXPECT_EQ(UserFiles(), (std::vector<std::string>{"User1.zdc", "User1.zdp"}));
  EXPECT_TRUE(UserFile("User1.zdp") == m_state);
  EXPECT_TRUE(UserFile("User1.zdc") == m_chronicle);
  // Loading into an empty world shows that the kept files are still usable and not merely present.
  ReconstructWorld();
  ASSERT_TRUE(Load("User1.zd"));
  EXPECT_EQ(g_World.Year(), 1195);
}

TEST_F(SaveFailures, ASecondRenameThatFailsLeavesNoNewStateBesideTheOldChronicle) {
  // The chronicle's name is taken by a folder, so its rename fails after the state's.
  std::remove((m_user + "/User1.zdc").c_str());
  // The folder lets the state's rename go through and makes the chronicle's fail, so the save has
  // to undo a step it has already done.
  ASSERT_TRUE(MakeFolders(m_user + "/User1.zdc"));
  g_World.YearField() = 1250;
  std::string messages;
  EXPECT_FALSE(Save("User1.zd", &messages));
  EXPECT_TRUE(Says(messages, kOpenFailed)) << messages;
  // The old state must be back under its name. Otherwise the slot would pair the state of 1250
  // with a chronicle from another save.
  EXPECT_TRUE(UserFile("User1.zdp") == m_state);
  // The chronicle's name in this list is the folder made above.
  EXPECT_EQ(UserFiles(), (std::vector<std::string>{"User1.zdc", "User1.zdp"}));
  std::remove((m_user + "/User1.zdc").c_str());
}

// Null, an empty name and a name with a path are refused both before and without touching the
// folder: "../" would lead out of the user's folder. Loading refuses such a path too, and the
// files of the first save remain the only ones.
TEST_F(SaveFailures, ABaseNameThatIsNoFileNameIsRefused) {
  std::string messages;
  EXPECT_FALSE(Save(nullptr, &messages));
  EXPECT_TRUE(Says(messages, kOpenFailed));
  EXPECT_FALSE(Save("", &messages));
  EXPECT_FALSE(Save("../User1.zd", &messages));
  EXPECT_FALSE(Load("../User1.zd", &messages));
  EXPECT_EQ(UserFiles(), (std::vector<std::string>{"User1.zdc", "User1.zdp"}));
}

}  // namespace
