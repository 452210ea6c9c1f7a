// The save game's state file "User1.zdp", read by LoadGame as a chosen slot is loaded, beside a
// chronicle file that stays the same. A file that is refused leaves the world as it was; one
// that loads saves to a state that loads again, and to the same bytes.
#include <vector>

#include "tests/fuzz/FuzzSupport.h"
#include "turn/Turn.h"
#include "turn/save/SaveGame.h"
#include "world/World.h"

namespace {

// The state as a save in the save phase would write it: a load swaps the two phase words.
std::vector<u8> SavedState() {
  CWorld& w = g_World;
  std::swap(w.PhaseField(), w.PreviousPhaseField());
  std::vector<u8> state;
  WriteGameState(state);
  std::swap(w.PhaseField(), w.PreviousPhaseField());
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool started = false;
  if (!started) {
    FuzzSetUpFolders();
    ReconstructWorld();
    std::vector<u8> chronicle;
    WriteChronicle(chronicle);
    FuzzWriteDataFile("User1.zdc", chronicle.data(), chronicle.size());
    started = true;
  }
  FuzzWriteDataFile("User1.zdp", data, size);
  const std::uint64_t before = g_World.Checksum();
  if (!LoadGame("User1.zd")) {
    FuzzCheck(g_World.Checksum() == before, "a refused file leaves the world as it was");
    return 0;
  }
  const std::vector<u8> once = SavedState();
  FuzzCheck(ReadGameState(once.data(), once.size()), "a loaded game saves to a state that loads");
  FuzzCheck(SavedState() == once, "loaded again, it saves to the same bytes");
  return 0;
}
