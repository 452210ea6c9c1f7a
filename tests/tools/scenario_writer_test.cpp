// The generator's scenarios: the same map gives the same files, and every record fits the game
// and the generated map.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/Codepage.h"
#include "tools/datagen/world/MapWriter.h"
#include "tools/datagen/world/ScenarioWriter.h"
#include "turn/scenario/ScenarioFile.h"
#include "world/city/City.h"
#include "world/map/MapCell.h"

namespace {

// Built on the first call and shared by the tests here, so the default map is generated once.
// Callers get a const reference that stays valid until the program ends.
const CGeneratedMap& Map() {
  static const CGeneratedMap map = GenerateMap(kDefaultMapSeed);
  return map;
}

// A name of code page 949: whole characters only, at most limit bytes, not empty.
void ExpectName(const std::string& name, std::size_t limit, const char* what) {
  // The limit counts bytes of the code page, not characters: 14 bytes hold seven double-byte
  // characters.
  EXPECT_FALSE(name.empty()) << what;
  EXPECT_LE(name.size(), limit) << what << " " << Cp949ToUtf8(name);
  // These three bytes are U+FFFD in UTF-8, the mark a conversion leaves for bytes it cannot read,
  // such as half a character at a cut end.
  EXPECT_EQ(Cp949ToUtf8(name).find("\xEF\xBF\xBD"), std::string::npos) << what;
}

}  // namespace

// Each scenario is generated twice from the one map and compared as file bytes, so any hidden
// state carried from one call to the next would show. The size must also agree with the layout for
// that scenario number.
TEST(ScenarioWriter, SameMapSameScenarios) {
  for (int s = 0; s < kGeneratedScenarios; ++s) {
    const std::vector<u8> image = ScenarioImage(GenerateScenario(Map(), s));
    EXPECT_EQ(image, ScenarioImage(GenerateScenario(Map(), s))) << s;
    EXPECT_EQ(image.size(), ScenarioLayout(static_cast<u32>(s)).size) << s;
  }
  // A map of another seed must give another file, or the scenario would not depend on its map.
  EXPECT_NE(ScenarioImage(GenerateScenario(Map(), 0)), ScenarioImage(GenerateScenario(GenerateMap(7), 0)));
}

TEST(ScenarioWriter, RecordsFitTheGameAndTheMap) {
  // Counted over all the scenarios and checked after the loop, so a single scenario may have no
  // treaty or no marriage.
  int treaties = 0, marriages = 0;
  for (int s = 0; s < kGeneratedScenarios; ++s) {
    SCOPED_TRACE(s);
    const CScenarioData d = GenerateScenario(Map(), s);
    const u32 su = static_cast<u32>(s);
    // The counts are asserted, not just expected, because the loops below use these lists by
    // index.
    ASSERT_EQ(static_cast<int>(d.nations.size()), ScenarioNationCount(su));
    ASSERT_EQ(static_cast<int>(d.cities.size()), ScenarioCityCount(su));
    ASSERT_EQ(static_cast<int>(d.persons.size()), ScenarioPersonCount(su));
    ASSERT_EQ(static_cast<int>(d.consorts.size()), ScenarioConsortCount(su));
    EXPECT_EQ(GeneratedCityCount(s), ScenarioCityCount(su));
    const int n = static_cast<int>(d.nations.size());

    // Regions as the map has them.
    for (u32 code = 0; code < 56; ++code) {
      // The area table is indexed by the area's own code, so a record out of place fails even when
      // its contents are right.
      const CScenarioAreaRecord& a = d.areas[code];
      EXPECT_EQ(a.code, code);
      EXPECT_EQ(a.landmass, Map().regionLandmass[code]);
      EXPECT_EQ(a.cultureZone, Map().regionCultureZone[code]);
      EXPECT_LE(a.climate, 10);
      ExpectName(a.name, 14, "region");
    }

    // Nations: unique codes and names, kings that are kings, relations alike both ways.
    std::set<u8> codes;
    std::set<std::string> nationNames;
    for (int i = 0; i < n; ++i) {
      const CScenarioNationRecord& r = d.nations[static_cast<std::size_t>(i)];
      EXPECT_TRUE(codes.insert(r.code).second) << int(r.code);
      EXPECT_FALSE(r.code >= 53 && r.code <= 55) << int(r.code);
      EXPECT_TRUE(nationNames.insert(r.name).second) << Cp949ToUtf8(r.name);
      ExpectName(r.name, 18, "nation");
      // king is an index into d.persons, not a person's id, so its range is checked before it is
      // used; the same goes for the king's city.
      ASSERT_LT(r.king, d.persons.size());
      const CScenarioPersonRecord& king = d.persons[r.king];
      EXPECT_EQ(king.Kind(), 4);
      ASSERT_LT(king.city, d.cities.size());
      // owner holds the nation's index in d.nations, not its code.
      EXPECT_EQ(d.cities[king.city].owner, i);
      for (int j = 0; j < n; ++j) {
        const u16 word = r.relations[static_cast<std::size_t>(j)];
        // The relation of i to j and that of j to i are stored separately and must hold the same
        // word.
        EXPECT_EQ(word, d.nations[static_cast<std::size_t>(j)].relations[static_cast<std::size_t>(i)]);
        // The treaty takes bits 4 to 11 and the marriage bit 12. 0x1780 gives treaty 120 with a
        // marriage, which is allowed; 0x0780 gives 120 without one and fails, the limit then being
        // 36.
        const u32 treaty = (word >> 4) & 0xFF;
        const bool married = (word >> 12) & 1;
        EXPECT_LE(treaty, married ? 120u : 36u);
        // Both halves of the table are visited; this counts each pair once.
        if (i < j) {
          treaties += treaty != 0 ? 1 : 0;
          marriages += married ? 1 : 0;
        }
      }
    }
    // Nation codes, one list for each scenario in order. A further scenario needs a further list,
    // as named[su] has no bounds check.
    const std::vector<std::vector<u8>> named = {{28, 19, 1, 10}, {41, 24, 0, 37}, {45, 23, 2, 1}, {48, 50, 10, 1}};
    for (u8 code : named[su]) EXPECT_TRUE(codes.count(code)) << int(code);

    // Cities on the map's sites, where the scenario's layer marks them; mostly owned.
    std::set<std::string> cityNames;
    std::set<u8> items;
    int owned = 0;
    for (std::size_t c = 0; c < d.cities.size(); ++c) {
      const CScenarioCityRecord& r = d.cities[c];
      // City c stands on site c, so each scenario takes its cities from the start of the map's one
      // site list.
      const CMapPoint site = Map().citySites[c];
      EXPECT_EQ(r.x, static_cast<u16>(site.x));
      EXPECT_EQ(r.y, static_cast<u16>(site.y));
      EXPECT_EQ(Map().facility[su][Map().Index(site.x, site.y)], kFacilityCitySite);
      EXPECT_TRUE(cityNames.insert(r.name).second) << Cp949ToUtf8(r.name);
      ExpectName(r.name, 20, "city");
      // 80 marks a city without an owner; any other value must be a nation's index.
      EXPECT_TRUE(r.owner < n || r.owner == 80);
      owned += r.owner < n ? 1 : 0;
      EXPECT_GE(r.scale, 1);
      // The scale is the defence in hundreds, rounded up: 200 gives 2 and 201 gives 3.
      EXPECT_EQ((r.defence + 99) / 100, r.scale);
      EXPECT_LE(r.soldiers, CCity::CapacityOfDefence(r.defence));
      EXPECT_LE(r.gold, 50000);
      EXPECT_LE(r.food, 50000);
      EXPECT_LT(r.style, 7);
      for (u8 t : r.tech) EXPECT_LE(t, 200);
      // 80 is an empty slot. The set lives through all the cities of a scenario, so an item may
      // lie in only one slot among them.
      for (u8 item : r.items) {
        if (item == 80) continue;
        EXPECT_TRUE(item < 80 && items.insert(item).second) << int(item);
      }
      EXPECT_TRUE(r.branches & 1u);
    }
    // At least seven cities in ten are owned, in whole numbers: 50 cities need 35.
    EXPECT_GE(owned * 10, static_cast<int>(d.cities.size()) * 7);
    EXPECT_FALSE(items.empty());
    for (const CScenarioTroopBranchRecord& b : d.troopBranches) {
      EXPECT_NE(b.costUnit, 0);
      EXPECT_LT(b.kind, 8);
      ExpectName(b.name, 12, "branch");
    }
    for (const CScenarioProductRecord& p : d.products) ExpectName(p.name, 10, "product");
    for (const CScenarioCultureItemRecord& i : d.cultureItems) ExpectName(i.name, 22, "item");

    // Persons: ids and names unique, every kind, lords in their nation's other cities, the
    // children with their fathers.
    std::set<u16> ids;
    std::set<std::string> names;
    std::set<u8> kinds;
    int debuts = 0;
    for (std::size_t i = 0; i < d.persons.size(); ++i) {
      const CScenarioPersonRecord& p = d.persons[i];
      EXPECT_LT(p.id, 601);
      EXPECT_TRUE(ids.insert(p.id).second) << p.id;
      EXPECT_TRUE(names.insert(p.name).second) << Cp949ToUtf8(p.name);
      ExpectName(p.name, 16, "person");
      kinds.insert(p.Kind());
      EXPECT_LT(p.region, 56);
      if (p.Kind() == 2 || p.Kind() == kScenarioKindCityLord) {
        ASSERT_LT(p.city, d.cities.size());
        EXPECT_LT(d.cities[p.city].owner, n);
      }
      if (p.Kind() == kScenarioKindCityLord) {  // a lord stands in another city than his king's
        // Goes from the lord's city to its owner, to that nation's king and to the king's city.
        EXPECT_NE(d.persons[d.nations[d.cities[p.city].owner].king].city, p.city);
      }
      if (p.Kind() == 5) {
        // father is an index into d.persons, and the man found there must be of kind 4 or 2.
        ASSERT_LT(p.father, d.persons.size());
        EXPECT_TRUE(d.persons[p.father].Kind() == 4 || d.persons[p.father].Kind() == 2);
      }
      if (p.Kind() == 1) {
        EXPECT_GT(p.debutYear, d.startYear);
      }
      // A debut year of 0 is not counted as a debut.
      debuts += p.debutYear != 0 ? 1 : 0;
      for (u8 a : p.aptitudes) EXPECT_LE(a, 5);
      // Bits 3 to 6 of kind could hold up to 15 but must stay at 8 or below; 0x40 gives just 8.
      EXPECT_LE((p.kind >> 3) & 15u, 8u);
    }
    EXPECT_LE(debuts, 100);
    // Comparing whole sets asks for both: each of these kinds occurs, and no other does.
    EXPECT_EQ(kinds, (std::set<u8>{1, 2, 3, 4, 5, kScenarioKindCityLord}));

    // Consorts of kings, one expecting a son.
    int expecting = 0;
    std::set<u8> consortIds;
    for (const CScenarioConsortRecord& w : d.consorts) {
      ASSERT_LT(w.husband, d.persons.size());
      EXPECT_EQ(d.persons[w.husband].Kind(), 4);
      EXPECT_EQ(w.state & 3, 2);
      EXPECT_TRUE(consortIds.insert(w.id).second);
      ExpectName(w.name, 16, "consort");
      EXPECT_FALSE(names.count(w.name)) << Cp949ToUtf8(w.name);
      // Bits 2 to 4 must not be 0 and bit 5 must be set. 0x26 counts, with 1 in those bits; 0x06
      // lacks bit 5 and does not.
      expecting += ((w.state >> 2) & 7) != 0 && (w.state & 0x20) ? 1 : 0;
    }
    EXPECT_EQ(expecting, 1);

    // The scenario's corrections find what they correct.
    if (s == 0) {
      EXPECT_TRUE(ids.count(4));
      EXPECT_TRUE(consortIds.count(22));
    }
    if (s == 1) {
      EXPECT_TRUE(ids.count(195));
    }
  }
  EXPECT_GT(treaties, 0);
  EXPECT_GT(marriages, 0);
}

namespace {

// Gives the index, since that is what a city's owner is compared with; -1 when no nation has the
// code.
int NationOfCode(const CScenarioData& d, u8 code) {
  for (std::size_t i = 0; i < d.nations.size(); ++i)
    if (d.nations[i].code == code) return static_cast<int>(i);
  return -1;
}
// The pointer leads into d.persons, so it is good only while d lives and the list is not changed;
// null when the id is absent.
const CScenarioPersonRecord* PersonOfId(const CScenarioData& d, u16 id) {
  for (const CScenarioPersonRecord& p : d.persons)
    if (p.id == id) return &p;
  return nullptr;
}
const CScenarioCityRecord* CityOfCode(const CScenarioData& d, u8 code) {
  for (const CScenarioCityRecord& c : d.cities)
    if (c.code == code) return &c;
  return nullptr;
}

}  // namespace

// The story chains' rulers rule their nations, their men serve them, the cities wanted are
// held or not as the history starts, and the consorts are married.
TEST(ScenarioWriter, TheEventsCastStandsInItsRoles) {
  struct King {
    u8 nation;
    u16 id;
  };
  // One row for each scenario, pairing a nation's code with its king's person id. Both may be 0:
  // {28, 0} is person 0 ruling nation 28.
  const std::vector<std::vector<King>> kings = {{{28, 0}, {19, 32}, {1, 142}, {10, 109}, {0, 150}},
                                                {{41, 188}, {24, 196}, {0, 285}, {37, 200}},
                                                {{45, 353}, {23, 347}, {2, 135}, {1, 396}},
                                                {{48, 451}, {50, 299}, {10, 478}, {1, 495}}};
  for (int s = 0; s < kGeneratedScenarios; ++s) {
    SCOPED_TRACE(s);
    const CScenarioData d = GenerateScenario(Map(), s);
    for (const King& k : kings[static_cast<std::size_t>(s)]) {
      const int n = NationOfCode(d, k.nation);
      ASSERT_GE(n, 0) << int(k.nation);
      EXPECT_EQ(d.persons[d.nations[static_cast<std::size_t>(n)].king].id, k.id) << int(k.nation);
    }
    std::set<u8> codes;
    // CityOfCode returns the first match, so a code used twice would make the lookups below
    // ambiguous.
    for (const CScenarioCityRecord& c : d.cities) EXPECT_TRUE(codes.insert(c.code).second) << int(c.code);
    std::set<u8> consortIds;
    for (const CScenarioConsortRecord& w : d.consorts) EXPECT_TRUE(consortIds.insert(w.id).second) << int(w.id);
  }
  const CScenarioData d0 = GenerateScenario(Map(), 0);
  const int n19 = NationOfCode(d0, 19);
  // These are ids. The four men may stand in different cities, provided nation 19 owns each of
  // them.
  for (u16 id : {33, 34, 35, 37}) {
    const CScenarioPersonRecord* p = PersonOfId(d0, id);
    ASSERT_TRUE(p) << id;
    EXPECT_EQ(p->Kind(), 2);
    EXPECT_EQ(d0.cities[p->city].owner, n19) << id;
  }
  for (u8 code : {21, 22, 33}) {
    const CScenarioCityRecord* c = CityOfCode(d0, code);
    ASSERT_TRUE(c) << int(code);
    EXPECT_EQ(c->owner, n19) << int(code);
  }
  const CScenarioCityRecord* c51 = CityOfCode(d0, 51);
  ASSERT_TRUE(c51);
  // Passes when another nation holds the city and also when nobody does, as 80 is no nation's
  // index.
  EXPECT_NE(c51->owner, NationOfCode(d0, 28));
  for (const CScenarioConsortRecord& w : d0.consorts)
    if (w.id == 17) {
      // husband is an index, while 32 is the id that the table above gives to the king of nation
      // 19.
      EXPECT_EQ(d0.persons[w.husband].id, 32);
    }
}
