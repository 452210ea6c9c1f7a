// A generated game played some seasons, saved, and loaded into a fresh world.
#include <gtest/gtest.h>

#include <vector>

#include "platform/loop/Clock.h"
#include "turn/save/SaveGame.h"
#include "turn/save/save_fixture.h"
#include "turn/scenario/scenario_fixture.h"

namespace {

// Plays a generated game for nine seasons, saves it, builds a fresh world and loads the save, then
// demands the same lists, checksums and random state and, from a second save, the same bytes.
// Everything runs on the global g_World, whose phase counts in the comparison: the checksums are
// taken in phase 9, and the loaded world is put back there before they are compared. PlaySeasons
// drives the ticks, and Lists turns the pointer lists into plain numbers.
class SaveGeneratedGame : public ScenarioTest {
 protected:
  void TearDown() override {
    for (const char* name : {"User2.zdp", "User2.zdc"}) std::remove((s_folder + "/share/tarvas3/" + name).c_str());
    std::remove((s_folder + "/share/tarvas3").c_str());
    std::remove((s_folder + "/share").c_str());
    SetFixedLocalTime(nullptr);
  }

  // Plays until the given number of seasons have begun anew.
  static void PlaySeasons(int seasons) {
    testing::internal::CaptureStderr();
    g_World.BeginSeason();
    int begun = 0;
    // The tick limit ends the loop if the game gets stuck. A season counts when the phase changes
    // to 1, so further ticks within phase 1 do not count again.
    for (long tick = 0; tick < 2000000 && begun < seasons; ++tick) {
      const s32 before = g_World.Phase();
      g_World.Tick();
      if (g_World.Phase() == 1 && before != 1) ++begun;
    }
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(begun, seasons) << "phase " << g_World.Phase();
  }

  static std::vector<u8> ReadAll(const std::string& path) { return savetest::ReadBytes(path); }

  // Every city's persons and units and every nation's cities, as table indexes.
  static std::vector<int> Lists() {
    std::vector<int> out;
    for (u32 c = 0; c < kCityCount; ++c) {
      for (const CGeneral* g : g_World.City(c)->Persons()) out.push_back(g_World.IndexOf(g));
      // Negative end marks cannot be mistaken for an index and keep neighbouring lists apart.
      // Persons 7 and 5 with unit 0 give 7, 5, -1, 0, -2.
      out.push_back(-1);
      for (const CUnit* u : g_World.City(c)->Units()) {
        u16 id = 0;
        out.push_back(u->GlobalId(id));
      }
      out.push_back(-2);
    }
    for (u32 n = 0; n < kNationCount; ++n) {
      for (const CCity* c : g_World.Nation(n)->Cities()) out.push_back(g_World.IndexOf(c));
      out.push_back(-3);
    }
    for (const CCity* c : g_World.CityList()) out.push_back(g_World.IndexOf(c));
    return out;
  }
};

TEST_F(SaveGeneratedGame, PlayedSeasonsComeBackTheSameAndSaveToTheSameBytes) {
  // With the clock fixed, both saves carry the same time in their header; otherwise their bytes
  // could differ.
  const SYSTEMTIME time = {2001, 2, 1, 3, 4, 5, 0, 0};
  SetFixedLocalTime(&time);
  ASSERT_TRUE(Play(Generated(1)));
  ASSERT_NO_FATAL_FAILURE(PlaySeasons(9));
  // The save phase, asked from the season's beginning.
  g_World.SetPhase(9);
  const std::uint64_t world = g_World.Checksum();
  const std::uint64_t saved = SavedStateChecksum();
  const std::vector<int> lists = Lists();
  const u32 random = RandomState();
  ASSERT_TRUE(SaveGame("User2.zd"));
  const std::vector<u8> state = ReadAll(s_folder + "/share/tarvas3/User2.zdp");
  const std::vector<u8> chronicle = ReadAll(s_folder + "/share/tarvas3/User2.zdc");
  ASSERT_GE(state.size(), kStateFileFixedSize);

  ReconstructWorld();
  ASSERT_TRUE(LoadGame("User2.zd"));
  EXPECT_EQ(RandomState(), random);
  EXPECT_EQ(g_World.Phase(), 1);
  EXPECT_EQ(g_World.PreviousPhase(), 9);
  EXPECT_EQ(Lists(), lists);
  for (u32 c = 0; c < kCityCount; ++c) {
    const CCity* city = g_World.City(c);
    if (city->IsPlaced() && city->Lord()) {
      EXPECT_EQ(city->Lord()->CityIndex(), c) << c;
    }
  }
  // The load left phase 1 with 9 as the previous one. This turns the pair round again, to the
  // state in which both checksums were taken.
  g_World.SetPhase(9);
  EXPECT_EQ(SavedStateChecksum(), saved);
  EXPECT_EQ(g_World.Checksum(), world);
  ASSERT_TRUE(SaveGame("User2.zd"));
  EXPECT_TRUE(ReadAll(s_folder + "/share/tarvas3/User2.zdp") == state);
  EXPECT_TRUE(ReadAll(s_folder + "/share/tarvas3/User2.zdc") == chronicle);
}

}  // namespace
