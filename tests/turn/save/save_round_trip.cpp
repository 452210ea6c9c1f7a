// Saving and loading again: the same world, the same lists, the same bytes; the layout of the
// two files.
#include <cstring>

#include "app/sound/SoundManager.h"
#include "save_fixture.h"

using namespace savetest;

namespace {

using SaveRoundTrip = SaveTest;

std::vector<u16> PersonIndexes(const CGeneralList& list) {
  std::vector<u16> out;
  for (const CGeneral* g : list) out.push_back(g_World.IndexOf(g));
  return out;
}

std::vector<u16> UnitIds(const CUnitList& list) {
  std::vector<u16> out;
  for (const CUnit* u : list) {
    u16 id = 0;
    out.push_back(u->GlobalId(id));
  }
  return out;
}

std::vector<u8> CityIndexes(const CCityList& list) {
  std::vector<u8> out;
  for (const CCity* c : list) out.push_back(g_World.IndexOf(c));
  return out;
}

TEST_F(SaveRoundTrip, AFixtureOfEveryTableComesBackTheSameAndSavesToTheSameBytes) {
  BuildFixtureWorld();
  const std::uint64_t before = g_World.Checksum();
  const std::uint64_t savedBefore = SavedStateChecksum();
  const u32 random = RandomState();
  ASSERT_TRUE(Save("User1.zd"));
  const std::vector<u8> state = UserFile("User1.zdp");
  const std::vector<u8> chronicle = UserFile("User1.zdc");
  EXPECT_EQ(UserFiles(), (std::vector<std::string>{"User1.zdc", "User1.zdp"}));

  ReconstructWorld();
  ASSERT_TRUE(Load("User1.zd"));
  EXPECT_EQ(RandomState(), random);  // neither drew a number
  // The game resumes in the phase the save was asked from, coming from the save phase.
  EXPECT_EQ(g_World.Phase(), 3);
  EXPECT_EQ(g_World.PreviousPhase(), 9);

  // The lists in their order: the lord first, the units sent out, the nations' and the
  // world's city lists, the player places with their gap.
  EXPECT_EQ(PersonIndexes(g_World.City(0)->Persons()), (std::vector<u16>{7, 5}));
  EXPECT_EQ(g_World.City(0)->Lord(), g_World.General(7));
  EXPECT_EQ(PersonIndexes(g_World.City(2)->Persons()), (std::vector<u16>{9}));
  EXPECT_EQ(UnitIds(g_World.City(0)->Units()), (std::vector<u16>{0}));
  EXPECT_EQ(UnitIds(g_World.City(1)->Units()), (std::vector<u16>{3000}));
  EXPECT_EQ(CityIndexes(g_World.Nation(3)->Cities()), (std::vector<u8>{0, 1}));
  EXPECT_EQ(CityIndexes(g_World.CityList()), (std::vector<u8>{2, 0, 1}));
  EXPECT_EQ(g_World.PlayerSlot(0), g_World.Nation(3));
  EXPECT_EQ(g_World.PlayerSlot(1), nullptr);
  EXPECT_EQ(g_World.PlayerSlot(2), g_World.Nation(0));
  EXPECT_EQ(g_World.Road(0)->CellCount(), 3);
  EXPECT_EQ(g_World.Wall(0)->Count(), 2);
  EXPECT_EQ(g_World.CaravanUnit(0)->Product(), CCaravanUnit::kNoProduct);
  EXPECT_EQ(g_World.WorkUnit(0)->JobWord(), 0x0C00 | 300);
  EXPECT_FALSE(g_World.ArmyUnit(0)->TroopSlot(1).HasSoldiers());
  EXPECT_TRUE(g_World.ArmyUnit(0)->TroopSlot(2).IsDisrupted());
  EXPECT_STREQ(g_World.Chronicle().Event(1)->Text(), "대기근");

  // Back in the save phase, it is the same world and saves to the same bytes.
  g_World.PhaseField() = 9;
  g_World.PreviousPhaseField() = 3;
  EXPECT_EQ(g_World.Checksum(), before);
  EXPECT_EQ(SavedStateChecksum(), savedBefore);
  ASSERT_TRUE(Save("User1.zd"));
  EXPECT_TRUE(UserFile("User1.zdp") == state);
  EXPECT_TRUE(UserFile("User1.zdc") == chronicle);
}

TEST_F(SaveRoundTrip, TextBytesBehindTheTerminatorComeBackAsRead) {
  BuildFixtureWorld();
  char* name = g_World.City(0)->NameField();
  std::memcpy(name + 10, "junk", 4);  // behind the name's terminator
  char* text = g_World.Chronicle().Event(0)->TextField();
  std::memcpy(text + 70, "old", 3);
  const std::uint64_t before = SavedStateChecksum();
  ASSERT_TRUE(Save("User1.zd"));
  ReconstructWorld();
  ASSERT_TRUE(Load("User1.zd"));
  EXPECT_EQ(std::memcmp(g_World.City(0)->NameField() + 10, "junk", 4), 0);
  EXPECT_EQ(std::memcmp(g_World.Chronicle().Event(0)->TextField() + 70, "old", 3), 0);
  g_World.PhaseField() = 9;
  g_World.PreviousPhaseField() = 3;
  EXPECT_EQ(SavedStateChecksum(), before);
}

TEST_F(SaveRoundTrip, TheFilesFollowTheLayout) {
  BuildFixtureWorld();
  ASSERT_TRUE(Save("User12.zd"));
  const std::vector<u8> state = UserFile("User12.zdp");
  ASSERT_EQ(state.size(), kFixtureStateSize);
  EXPECT_EQ(kStateFileFixedSize, kSaveHeaderSize + 47 + kTableBytesWithoutCells + 450000 + 182);
  EXPECT_EQ(UserFile("User12.zdc").size(), kChronicleFileSize);

  // The header: the base name, 'B', the local time, the acting nation's king and name, the players.
  EXPECT_STREQ(reinterpret_cast<const char*>(&state[0]), "User12.zd");
  EXPECT_EQ(state[13], 'B');
  EXPECT_EQ(GetU16(state, 14), 1998);
  EXPECT_EQ((std::vector<u8>(state.begin() + 16, state.begin() + 20)), (std::vector<u8>{7, 15, 21, 45}));
  EXPECT_STREQ(reinterpret_cast<const char*>(&state[20]), "왕해");
  EXPECT_STREQ(reinterpret_cast<const char*>(&state[37]), "고려");
  EXPECT_EQ(state[56], 2);
  EXPECT_EQ(state[57], 0);

  // The fixed sections, the player places with 80 for the gap.
  EXPECT_EQ(GetU16(state, 58), 1195);
  EXPECT_EQ(state[60], 3);
  EXPECT_EQ((std::vector<u8>(state.begin() + 64, state.begin() + 72)), (std::vector<u8>{3, 80, 0, 80, 80, 80, 80, 80}));
  EXPECT_EQ(state[kTablesAt], 0);      // area 0's code
  EXPECT_EQ(state[kTablesAt + 20], 1);  // area 1's code

  // A culture item: name, then code.
  const std::size_t item5 = kCultureItemsAt + 5 * 26;
  EXPECT_STREQ(reinterpret_cast<const char*>(&state[item5]), "청자");
  EXPECT_EQ(state[item5 + 23], 41);
  EXPECT_EQ(state[item5 + 25], 0x35);

  // Person 2: the dead id of his father as it stands.
  EXPECT_EQ(GetU16(state, kPersonsAt + 2 * 57 + 31), 650);

  // Road 0: owner, count, cells of 6 bytes with a zero byte at the end.
  EXPECT_EQ(state[kRoadsAt], 3);
  EXPECT_EQ(GetU16(state, kRoadsAt + 1), 3);
  EXPECT_EQ(GetU16(state, kRoadsAt + 3 + 6), 41);
  EXPECT_EQ(state[kRoadsAt + 3 + 6 + 4], 2);
  EXPECT_EQ(state[kRoadsAt + 3 + 6 + 5], 0);
  EXPECT_EQ(state[kRoadsAt + 21], 80);  // road 1 is free

  // Army 0: five slots of 6 bytes, the gap slots with branch 24, then the food.
  EXPECT_EQ(state[kArmiesAt + 11], 3);
  EXPECT_EQ(state[kArmiesAt + 11 + 6], 24);
  EXPECT_EQ(GetU16(state, kArmiesAt + 11 + 12 + 1), 302);
  EXPECT_EQ(GetU16(state, kArmiesAt + 41), 2500);
  EXPECT_EQ(state[kArmiesAt + 43], 7);  // army 1 is free

  // City 0: its persons in list order, the lord first, then 500; its units sent out.
  const std::size_t persons = kCitiesAt + 138;
  EXPECT_EQ(GetU16(state, persons), 7);
  EXPECT_EQ(GetU16(state, persons + 2), 5);
  EXPECT_EQ(GetU16(state, persons + 4), 500);
  EXPECT_EQ(GetU16(state, persons + 998), 500);
  EXPECT_EQ(GetU16(state, kCitiesAt + 1138), 0);
  EXPECT_EQ(GetU16(state, kCitiesAt + 1140), 4080);

  // Nation 3: its city list, then 80.
  const std::size_t nation3 = kNationsAt + 3 * 348;
  EXPECT_EQ((std::vector<u8>(state.begin() + nation3 + 226, state.begin() + nation3 + 229)), (std::vector<u8>{0, 1, 80}));

  // Wall 0: owner, count, points of x and y.
  EXPECT_EQ(state[kWallsAt], 3);
  EXPECT_EQ(GetU16(state, kWallsAt + 1), 2);
  EXPECT_EQ(GetU16(state, kWallsAt + 3 + 4), 46);

  // The tail: the previous phase before the current one, the turn order, the four pieces with
  // the end kind and the acting nation twice, the world's city order.
  const std::size_t tail = kAfterMapAt + 5;
  EXPECT_EQ(GetS32(state, tail), 3);
  EXPECT_EQ(GetS32(state, tail + 4), 9);
  EXPECT_EQ(state[tail + 8], 3);
  EXPECT_EQ(state[tail + 9], 80);
  const std::size_t pieces = tail + 8 + 81;
  EXPECT_EQ((std::vector<u8>(state.begin() + pieces, state.begin() + pieces + 8)),
            (std::vector<u8>{652 & 0xFF, 652 >> 8, 0, 0, 0, 3, 3, 0}));
  EXPECT_EQ((std::vector<u8>(state.begin() + pieces + 8, state.end())).size(), 80u);
  EXPECT_EQ((std::vector<u8>(state.begin() + pieces + 8, state.begin() + pieces + 12)), (std::vector<u8>{2, 0, 1, 80}));
}

TEST_F(SaveRoundTrip, AMusicOffOptionTurnsTheMusicOffOnLoad) {
  BuildFixtureWorld();
  g_World.SetOption(kOptionMusic, 0);
  g_World.SetOption(kOptionSoundEffects, 0);
  ASSERT_TRUE(Save("User1.zd"));
  theSoundManager.SetMusicOn(TRUE);
  theSoundManager.SetEffectsOn(TRUE);
  ReconstructWorld();
  ASSERT_TRUE(Load("User1.zd"));
  EXPECT_FALSE(theSoundManager.IsMusicOn());
  EXPECT_FALSE(theSoundManager.IsEffectsOn());
  g_World.SetOption(kOptionMusic, 8);
  g_World.SetOption(kOptionSoundEffects, 1);
  ASSERT_TRUE(Save("User1.zd"));
  ASSERT_TRUE(Load("User1.zd"));
  EXPECT_TRUE(theSoundManager.IsMusicOn());
  EXPECT_TRUE(theSoundManager.IsEffectsOn());
}

TEST_F(SaveRoundTrip, ASaveBesideTheDataIsReadWhenTheUserFolderHasNone) {
  BuildFixtureWorld();
  const std::uint64_t saved = SavedStateChecksum();
  ASSERT_TRUE(Save("User7.zd"));
  WriteBytes(m_data + "/User7.zdp", UserFile("User7.zdp"));
  WriteBytes(m_data + "/User7.zdc", UserFile("User7.zdc"));
  std::remove((m_user + "/User7.zdp").c_str());
  std::remove((m_user + "/User7.zdc").c_str());
  ReconstructWorld();
  ASSERT_TRUE(Load("User7.zd"));
  g_World.PhaseField() = 9;
  g_World.PreviousPhaseField() = 3;
  EXPECT_EQ(SavedStateChecksum(), saved);
}

}  // namespace
