// The message file "Message.zd", loaded by the message engine as the game starts and then
// formatted: the first messages of every block, each with persons, cities, nations, strings,
// numbers and consorts in its slots. Every message must end within its bound and give at most
// the engine's text limit.
#include <cstring>

#include "tests/fuzz/FuzzSupport.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr u32 kMessagesPerBlockFormatted = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool started = false;
  if (!started) {
    FuzzSetUpFolders();
    ReconstructWorld();
    g_World.YearField() = 1188;
    started = true;
  }
  SeedRandom(1188);  // the chance queries draw from the generator
  FuzzWriteDataFile("Message.zd", data, size);
  const bool loaded = g_MessageEngine.Init();
  FuzzCheck(loaded == g_MessageEngine.HasData() && (!loaded || g_MessageEngine.DataSize() == size),
            "the engine holds the whole file or nothing");

  CGeneral* persons[CMessageEngine::kSlotCount];
  CCity* cities[CMessageEngine::kSlotCount];
  CNation* nations[CMessageEngine::kSlotCount];
  CWife* consorts[CMessageEngine::kSlotCount];
  const char* strings[CMessageEngine::kSlotCount] = {"Temujin", "\xB0\xA1\xB3\xAA", "", "x", "\xB0", "long"};
  u16 numbers[CMessageEngine::kSlotCount] = {0, 1, 1188, 65535, 7, 42};
  for (int i = 0; i < CMessageEngine::kSlotCount; ++i) {
    persons[i] = g_World.General(static_cast<u32>(i + 1));
    cities[i] = g_World.City(static_cast<u32>(i));
    nations[i] = g_World.Nation(static_cast<u32>(i));
    consorts[i] = g_World.Wife(static_cast<u32>(i));
  }
  for (int block = 0; block < CMessageEngine::kBlockCount; ++block) {
    for (u32 entry = 0; entry < kMessagesPerBlockFormatted; ++entry) {
      const u32 number = static_cast<u32>(block) * CMessageEngine::kMessagesPerBlock + entry;
      const char* text = g_MessageEngine.Format(number, persons, cities, nations, strings, numbers, consorts);
      FuzzCheck(std::strlen(text) <= static_cast<std::size_t>(CMessageEngine::kTextLimit), "a message fits its limit");
      // The same slots once more, as the typed wrappers leave them.
      text = MessageTextPC(number, persons[0], cities[1]);
      FuzzCheck(std::strlen(text) <= static_cast<std::size_t>(CMessageEngine::kTextLimit), "a message fits its limit");
    }
  }
  g_MessageEngine.Free();
  return 0;
}
