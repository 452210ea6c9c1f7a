// The name file "NewName.zd": blocks of ready-made nation and city names by area, read by the
// namers when a new city or nation needs a name. Cities of every area with a block and nations
// with capitals there are named; every name must end within its field on a whole character.
#include <cstring>

#include "tests/fuzz/FuzzSupport.h"
#include "turn/names/NameBlock.h"
#include "turn/names/Namers.h"
#include "world/World.h"

namespace {

constexpr int kCities = 24;
constexpr int kNations = 6;

bool IsWholeWithin(const char* name, std::size_t field) {
  const std::size_t length = std::strlen(name);
  return length <= field && WholeCharactersWithin(name, length) == length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzSetUpFolders();
  ReconstructWorld();
  SeedRandom(size);
  FuzzWriteDataFile(kNameFileName, data, size);

  // Cities in turn in the areas 0..55, each on a cell of its own.
  for (int i = 0; i < kCities; ++i) {
    CCity* city = g_World.City(static_cast<u32>(i));
    const CMapPoint at(static_cast<s16>(20 + 7 * i), static_cast<s16>(30 + 5 * (i % 9)));
    city->Position() = at;
    g_World.Map().CellXY(at.x, at.y).AreaAssign(static_cast<u8>((i * 7) % kNameFileAreaCount));
    CCityNamer namer(city);
    FuzzCheck(IsWholeWithin(city->Name(), CCity::kNameSize), "a city's name ends within its field");
  }
  for (int i = 0; i < kNations; ++i) {
    CNation* nation = g_World.Nation(static_cast<u32>(i));
    CGeneral* king = g_World.General(static_cast<u32>(i));
    king->KindAssign(CGeneral::kKindKing);
    king->SetOriginArea(static_cast<u32>((i * 11) % kNameFileAreaCount));
    nation->KingIdField() = static_cast<u16>(i);
    CNationNamer namer(nation, g_World.City(static_cast<u32>(i * 3)), king);
    FuzzCheck(IsWholeWithin(nation->Name(), CNation::kNameSize), "a nation's name ends within its field");
  }
  return 0;
}
