// Names of nations and cities on a small world and small name files: the historical sites,
// the dynasties, the suffixes by the king's area, the fall-backs, and names cut to their fields.
#include <set>

#include "turn/names/names_fixture.h"

namespace {

const CNameTable* NT(int n) { return &NationTable(n); }

std::string NameNation(CNation* nation, CCity* capital, CGeneral* king, u32 seed) {
  SeedRandom(seed);
  CNationNamer namer(nation, capital, king);
  return nation->Name();
}

std::string NameCity(CCity* city, u32 seed) {
  SeedRandom(seed);
  CCityNamer namer(city);
  return city->Name();
}

bool IsWhole(const std::string& name, std::size_t max) {
  return name.size() <= max && WholeCharactersWithin(name.c_str(), max) == name.size();
}

}  // namespace

class PlaceNamerTest : public NamesTest {};

TEST_F(PlaceNamerTest, CitiesOnHistoricalSites) {
  CNameFileWriter writer;
  WriteNameFile(writer);
  CCity* kyoto = PlacedCity(0, 236, 46, 0);
  EXPECT_EQ(NameCity(kyoto, 1), "교토");
  // Once the site's name is taken, a name of the area's block.
  CCity* other = PlacedCity(1, 236, 46, 0);
  const std::string second = NameCity(other, 1);
  const std::vector<std::string>& block = writer.CityNames(0);
  EXPECT_NE(std::find(block.begin(), block.end(), second), block.end()) << second;
  // Without a block the site means nothing: composed syllables.
  CCity* lisbon = PlacedCity(2, 4, 80, 14);
  EXPECT_TRUE(IsComposed(NameCity(lisbon, 1), 2, 3)) << lisbon->Name();
  EXPECT_EQ(CCityNamer::IsNameInUse("교토"), kyoto);
  kyoto->Position() = CMapPoint(-1, -1);
  EXPECT_EQ(CCityNamer::IsNameInUse("교토"), nullptr);  // an unplaced city holds no name
}

TEST_F(PlaceNamerTest, NoNameFileMeansComposedNames) {
  CCity* kyoto = PlacedCity(0, 236, 46, 0);
  EXPECT_TRUE(IsComposed(NameCity(kyoto, 1), 2, 3)) << kyoto->Name();
  CNation* nation = g_World.Nation(0);
  CGeneral* king = Person(0, 12);
  const std::string name = NameNation(nation, kyoto, king, 1);
  EXPECT_TRUE(EndsWith(name, "국") && IsComposed(name.substr(0, name.size() - 2), 2, 3)) << name;
  // A damaged block is no block either.
  std::vector<u8> bytes = CNameFileWriter().Image();
  bytes[CityNameBlockOffset(0)] = 0;
  bytes[CityNameBlockOffset(0) + 1] = 0;
  WriteNameFileBytes(bytes);
  EXPECT_TRUE(IsComposed(NameCity(kyoto, 1), 2, 3)) << kyoto->Name();
}

TEST_F(PlaceNamerTest, DrawsInTheOrderOfTheRules) {
  CNameFileWriter writer;
  WriteNameFile(writer);
  CNation* nation = g_World.Nation(0);
  CGeneral* king = Person(0, 4);
  CCity* dynasty = PlacedCity(0, 100, 100, 1);
  CCity* capital = PlacedCity(1, 120, 100, 3);
  for (u32 seed = 0; seed < 20; ++seed) {
    const std::string a = NameNation(nation, dynasty, king, seed);
    SeedRandom(seed);
    std::string e = NT(6)->Entry(Random(4));
    e += NT(7)->Entry(Random(10));
    EXPECT_EQ(a, e);
    const std::string b = NameNation(nation, capital, king, seed);
    SeedRandom(seed);
    e = writer.NationNames(3)[Random(5)];
    e += NT(3)->Entry(Random(3));
    EXPECT_EQ(b, e);
    capital->SetName("");
    const std::string c = NameCity(capital, seed);
    SeedRandom(seed);
    EXPECT_EQ(c, writer.CityNames(3)[Random(20)]);
    capital->SetName("");
  }
}

TEST_F(PlaceNamerTest, DynastiesOfAreasOneAndTwo) {
  WriteNameFile();
  CCity* capital = PlacedCity(0, 100, 100, 1);
  CNation* nation = g_World.Nation(0);
  CGeneral* king = Person(0, 0);
  for (u32 seed = 0; seed < 20; ++seed)
    EXPECT_TRUE(IsMadeOf(NameNation(nation, capital, king, seed), {NT(6), NT(7)})) << nation->Name();
  CCity* south = PlacedCity(1, 120, 120, 2);
  EXPECT_TRUE(IsMadeOf(NameNation(nation, south, king, 3), {NT(8), NT(9)})) << nation->Name();
  // With every dynasty name of area 1 taken, composed syllables and "국" after 500 tries.
  std::set<std::string> taken;
  for (u32 a = 0; a < NT(6)->Count(); ++a)
    for (u32 b = 0; b < NT(7)->Count(); ++b) taken.insert(std::string(NT(6)->Entry(a)) + NT(7)->Entry(b));
  u32 n = 1;
  for (const std::string& name : taken) ExistingNation(n++, 3, name.c_str());
  const std::string last = NameNation(nation, capital, king, 5);
  EXPECT_TRUE(EndsWith(last, "국") && IsComposed(last.substr(0, last.size() - 2), 2, 3)) << last;
}

TEST_F(PlaceNamerTest, SuffixesByTheKingsArea) {
  CNameFileWriter writer;
  ASSERT_TRUE(writer.SetNationNames(3, {"가나"}));
  WriteNameFile(writer);
  CCity* capital = PlacedCity(0, 50, 50, 3, "교토");
  CNation* nation = g_World.Nation(0);
  struct Case {
    u32 kingArea;
    int table;
  } cases[] = {{0, 1}, {5, 2}, {45, 2}, {4, 3}, {34, 4}, {12, 5}, {55, 5}};
  for (const Case& c : cases) {
    CGeneral* king = Person(0, c.kingArea);
    for (u32 seed = 0; seed < 10; ++seed) {
      const std::string name = NameNation(nation, capital, king, seed);
      // A king of area 0 takes the capital's own name on his first tries.
      const char* base = c.kingArea == 0 ? "교토" : "가나";
      EXPECT_TRUE(StartsWith(name, base) && IsMadeOf(name.substr(std::strlen(base)), {NT(c.table)}))
          << c.kingArea << " " << name;
    }
  }
  // A capital's name of 12 bytes or more is not taken.
  capital->SetName("가나다라마바");
  EXPECT_TRUE(IsMadeOf(NameNation(nation, capital, Person(0, 0), 2).substr(4), {NT(1)})) << nation->Name();
  EXPECT_TRUE(StartsWith(nation->Name(), "가나"));
  // A king without origin area: the base, composed syllables and "국".
  for (u32 kingArea : {56u, 14u, 26u}) {
    const std::string name = NameNation(nation, capital, Person(0, kingArea), 8);
    ASSERT_TRUE(StartsWith(name, "가나") && EndsWith(name, "국")) << name;
    EXPECT_TRUE(IsComposed(name.substr(4, name.size() - 6), 2, 3)) << name;
  }
}

// A name held only by a fallen nation is free.
TEST_F(PlaceNamerTest, NamesOfFallenNationsAreFree) {
  CNameFileWriter writer;
  ASSERT_TRUE(writer.SetNationNames(3, {"가나"}));
  WriteNameFile(writer);
  CCity* capital = PlacedCity(0, 50, 50, 3);
  CNation* nation = g_World.Nation(0);
  CGeneral* king = Person(0, 4);
  CNation* rivals[] = {ExistingNation(1, 4, "가나 제국"), ExistingNation(2, 4, "가나 왕국"),
                       ExistingNation(3, 4, "가나 연합")};
  EXPECT_EQ(CNationNamer::IsNameInUse("가나 왕국"), rivals[1]);
  const std::string fallBack = NameNation(nation, capital, king, 6);
  EXPECT_TRUE(EndsWith(fallBack, "국") && IsComposed(fallBack.substr(0, fallBack.size() - 2), 2, 3)) << fallBack;
  rivals[1]->KingIdField() = CNation::kNoKing;
  EXPECT_EQ(CNationNamer::IsNameInUse("가나 왕국"), nullptr);
  EXPECT_EQ(NameNation(nation, capital, king, 6), "가나 왕국");
  // The empty name is never in use.
  ExistingNation(4, 4, "");
  EXPECT_EQ(CNationNamer::IsNameInUse(""), nullptr);
}

TEST_F(PlaceNamerTest, FiftySecondCityTryAppendsSyllables) {
  CNameFileWriter writer;
  ASSERT_TRUE(writer.SetCityNames(5, {"가나다"}));
  WriteNameFile(writer);
  CCity* unplaced = g_World.City(2);
  unplaced->SetName("가나다");
  CCity* city = PlacedCity(0, 60, 60, 5);
  EXPECT_EQ(NameCity(city, 1), "가나다");  // the unplaced city's name is free
  PlacedCity(1, 62, 60, 5, "가나다");
  city->SetName("");
  const std::string name = NameCity(city, 1);
  EXPECT_TRUE(StartsWith(name, "가나다") && IsComposed(name.substr(6), 2, 3)) << name;
  city->SetName("");
  EXPECT_EQ(NameCity(city, 1), name);  // one seed, one name
}

// Candidates are tested as they are stored: cut to the field at a whole character, two long
// names that cut to one are never both taken.
TEST_F(PlaceNamerTest, LongNamesAreCutToTheirFields) {
  CNameFileWriter writer;
  const std::string nation18 = "가나다라마바사아자";          // 18 bytes
  const std::string odd = "A가나다라마바사";                  // 15 bytes
  const std::string city20 = "가나다라마바사아자차";          // 20 bytes
  ASSERT_TRUE(writer.SetNationNames(3, {nation18}));
  ASSERT_TRUE(writer.SetNationNames(4, {odd}));
  ASSERT_TRUE(writer.SetCityNames(5, {city20}));
  WriteNameFile(writer);
  CCity* capital = PlacedCity(0, 50, 50, 3);
  CGeneral* king = Person(0, 4);
  const std::string first = NameNation(ExistingNation(1, 4), capital, king, 1);
  EXPECT_EQ(first, nation18);  // the suffix did not fit
  const std::string second = NameNation(g_World.Nation(2), capital, king, 1);
  EXPECT_NE(second, first);
  EXPECT_TRUE(IsWhole(second, 18)) << second;
  // A single-byte character shifts the cut: never half of a double-byte one.
  CCity* capital4 = PlacedCity(1, 70, 70, 4);
  for (u32 seed = 0; seed < 20; ++seed) {
    const std::string name = NameNation(g_World.Nation(3), capital4, Person(3, 7), seed);
    EXPECT_TRUE(StartsWith(name, odd) && IsWhole(name, 18)) << name;
  }

  CCity* a = PlacedCity(2, 60, 60, 5);
  EXPECT_EQ(NameCity(a, 1), city20);
  CCity* b = PlacedCity(3, 62, 60, 5);
  const std::string cut = NameCity(b, 1);
  EXPECT_TRUE(StartsWith(cut, city20.substr(0, 14)) && IsComposed(cut.substr(14), 2, 3)) << cut;
  EXPECT_TRUE(IsWhole(cut, 20));
}
