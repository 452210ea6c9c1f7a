// A new game from the scenario files: the generated files of every scenario, short, long and
// missing files, indexes out of range, the placement of persons, the start year, the options,
// the historical events, the created rulers' mode and the completion of the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "turn/scenario/scenario_fixture.h"
#include "turn/newruler/NewRulerStore.h"
#include "turn/scenario/NewGame.h"
#include "world/Lists.h"
#include "world/map/MapFile.h"
#include "world/Queries.h"

namespace {

// The first person of the kind in the data, skipping the indexes given.
u16 FindPerson(const CScenarioData& d, u8 kind, std::set<u16> skip = {}) {
  // The skip set lets a caller collect several different persons of one kind.
  for (std::size_t i = 0; i < d.persons.size(); ++i)
    if (d.persons[i].Kind() == kind && !skip.count(static_cast<u16>(i))) return static_cast<u16>(i);
  // A function that returns a value cannot use a fatal assertion, so the failure is recorded and
  // the caller goes on with person 0.
  ADD_FAILURE() << "no person of kind " << int(kind);
  return 0;
}

}  // namespace

TEST_F(ScenarioTest, CountsAndFileSizes) {
  struct Case {
    u32 s;
    int nations, cities, persons, consorts;
    std::size_t size;
  };
  // Scenario 4 has no nations, cities, persons or consorts, yet its layout still takes 4746 bytes.
  // It has no file name and no generated data, so the image checks stop at scenario 3.
  const Case cases[] = {{0, 30, 42, 204, 31, 20916}, {1, 27, 41, 149, 27, 17546}, {2, 25, 38, 145, 25, 16859},
                        {3, 29, 37, 126, 29, 16445}, {4, 0, 0, 0, 0, 4746}};
  for (const Case& c : cases) {
    EXPECT_EQ(ScenarioNationCount(c.s), c.nations) << c.s;
    EXPECT_EQ(ScenarioCityCount(c.s), c.cities) << c.s;
    EXPECT_EQ(ScenarioPersonCount(c.s), c.persons) << c.s;
    EXPECT_EQ(ScenarioConsortCount(c.s), c.consorts) << c.s;
    EXPECT_EQ(ScenarioLayout(c.s).size, c.size) << c.s;
    if (c.s < 4) {
      EXPECT_EQ(ScenarioImage(Generated(static_cast<int>(c.s))).size(), c.size) << c.s;
      EXPECT_EQ(GeneratedCityCount(static_cast<int>(c.s)), c.cities) << c.s;
    }
  }
  // File numbers are one higher than scenario indexes: scenario 0 reads SceDat1.zd.
  EXPECT_EQ(ScenarioFileName(0), std::string("SceDat1.zd"));
  EXPECT_EQ(ScenarioFileName(3), std::string("SceDat4.zd"));
  EXPECT_EQ(ScenarioFileName(4), nullptr);
}

TEST_F(ScenarioTest, GeneratedScenariosLoad) {
  for (int s = 0; s < 4; ++s) {
    SCOPED_TRACE(s);
    // Each scenario starts from a fresh world, so nothing placed by the one before can satisfy the
    // checks.
    ReconstructWorld();
    const CScenarioData& d = Generated(s);
    std::string messages;
    ASSERT_TRUE(Play(d, 1, &messages));
    // The message boxes' text goes to stderr, so an empty string means that loading raised no
    // complaint.
    EXPECT_EQ(messages, "");
    EXPECT_EQ(g_World.Year(), GeneratedStartYear(s));
    EXPECT_EQ(g_World.Season(), 5);
    const int n = ScenarioNationCount(static_cast<u32>(s));
    const int k = ScenarioCityCount(static_cast<u32>(s));
    // The file's nations fill the front of the table: with 30 nations, 0 to 29 exist and the rest
    // do not.
    for (int i = 0; i < kNationCount; ++i) EXPECT_EQ(g_World.Nation(i)->Exists(), i < n) << i;
    for (int i = 0; i < kCityCount; ++i) {
      const CCity* city = g_World.City(i);
      ASSERT_EQ(city->IsPlaced(), i < k) << i;
      if (i >= k) continue;
      EXPECT_EQ(city->Position(), Map().citySites[static_cast<std::size_t>(i)]) << i;
      EXPECT_EQ(g_World.Map().Cell(city->Position()).FacilityKindValue(), kFacilityCitySite) << i;
      // Being placed and being in play are different things: an unowned city has a position and a
      // site cell, but it is not in the world's city list.
      const bool inPlay = g_World.CityList().Find(city) >= 0;
      EXPECT_EQ(inPlay, !city->IsUnowned()) << i;
      if (inPlay) {
        EXPECT_EQ(g_World.Map().CitySiteAt(city->Position()), city) << i;
        EXPECT_GE(city->OwnerNation()->Cities().Find(city), 0) << i;
      }
    }
    for (int i = 0; i < n; ++i) {
      CNation* nation = g_World.Nation(i);
      CGeneral* king = nation->King();
      ASSERT_NE(king, nullptr) << i;
      EXPECT_TRUE(king->IsKing()) << i;
      ASSERT_NE(nation->Capital(), nullptr) << i;
      EXPECT_EQ(nation->Capital()->OwnerNation(), nation) << i;
      EXPECT_EQ(nation->Capital()->Lord(), king) << i;
    }
    EXPECT_EQ(g_World.PersonCount(), ScenarioPersonCount(static_cast<u32>(s)));
    EXPECT_EQ(g_World.WifeCount(), ScenarioConsortCount(static_cast<u32>(s)));
    // A nonzero debut year earns a person an entry in the schedule. The entries are packed at the
    // front, and those behind them hold a person index past the table.
    int debuts = 0;
    for (const CScenarioPersonRecord& p : d.persons) debuts += p.debutYear != 0 ? 1 : 0;
    for (int i = 0; i < kDebutCount; ++i)
      EXPECT_EQ(g_World.DebutEntry(static_cast<u32>(i))->m_person < kPersonCount, i < debuts) << i;
  }
}

TEST_F(ScenarioTest, ShortFileIsRefusedAndChangesNothing) {
  const std::vector<u8> image = ScenarioImage(Generated(1));
  // The cuts run from a single lost byte down to an empty file, and each must be refused before
  // the world is touched.
  for (std::size_t size : {image.size() - 1, std::size_t{600}, std::size_t{1}, std::size_t{0}}) {
    SCOPED_TRACE(size);
    WriteBytes(1, std::vector<u8>(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(size)));
    // Start() sets this option too. Setting it before the checksum keeps that write from counting
    // as a change made by the refused game.
    g_World.SetOption(kOptionScenario, 1);
    const std::uint64_t before = g_World.Checksum();
    std::string messages;
    EXPECT_FALSE(Start(1, 1, &messages));
    EXPECT_NE(messages.find("SceDat2.zd"), std::string::npos) << messages;
    EXPECT_EQ(g_World.Checksum(), before);
  }
}

TEST_F(ScenarioTest, MissingFileChangesNothingAndSaysNothing) {
  // The folder is shared by the whole suite, so an earlier test may have left this file behind.
  Remove(2);
  g_World.SetOption(kOptionScenario, 2);
  const std::uint64_t before = g_World.Checksum();
  std::string messages;
  EXPECT_FALSE(Start(2, 1, &messages));
  // Unlike a short file, an absent one fails without a message, so the return value is the only
  // sign.
  EXPECT_EQ(messages, "");
  EXPECT_EQ(g_World.Checksum(), before);
}

TEST_F(ScenarioTest, UnreadableMapFilesKeepTheGameThatWasThere) {
  // A game of scenario 0 is running; scenario 2's new game meets each unreadable map file.
  const std::vector<u8> fix = MapFixImage(Map());
  const std::vector<u8> var = MapVarImage(Map(), 2);
  // A file that cannot be opened and one that opens but is too short give different messages. Zero
  // bytes counts as too short, not as unopenable.
  const struct {
    const char* file;
    std::size_t size;  // the bytes left; none: the file is missing
    const char* message;
  } cases[] = {
      {"MapFix.zd", std::string::npos, "マップ固定デ―タファイルが開けません！"},
      {"MapFix.zd", 0, "マップ固定デ―タファイルが讀みこめません！"},
      {"MapFix.zd", kMapFixFileSize - 1, "マップ固定デ―タファイルが讀みこめません！"},
      {"MapVar3.zd", std::string::npos, "マップ可變デ―タファイルが開けません！"},
      {"MapVar3.zd", kMapVarFileSize / 2, "マップ可變デ―タファイルが讀みこめません！"},
  };
  Write(Generated(0));
  Write(Generated(2));
  ASSERT_TRUE(Start(0));
  const std::uint64_t running = g_World.Checksum();
  // Kept so that the map can be asked later whether this point still leads to city 0 of the
  // running game.
  const CMapPoint site = g_World.City(0)->Position();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.size));
    // The variable map files are numbered one above the scenario, so the image made for scenario 2
    // belongs in MapVar3.zd.
    const std::vector<u8>& whole = std::string(c.file) == "MapFix.zd" ? fix : var;
    if (c.size == std::string::npos) {
      std::remove((s_folder + "/" + c.file).c_str());
    } else {
      WriteMapFileImage(s_folder, c.file, std::vector<u8>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.size)));
    }
    std::string messages;
    EXPECT_FALSE(Start(2, 1, &messages));
    EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
    // The failed Start() left the option at 2. It goes back to 0, the running game's value, or the
    // checksums would differ for that reason alone.
    g_World.SetOption(kOptionScenario, 0);
    EXPECT_EQ(g_World.Checksum(), running);
    // Checks the map's link from a cell to its city directly, besides the checksum.
    EXPECT_EQ(g_World.Map().CitySiteAt(site), g_World.City(0));
    // The whole file returns before the next case, so each case fails through its own file only.
    WriteMapFileImage(s_folder, c.file, whole);
  }
  // With both files whole again the same start succeeds, which ties the failures above to the
  // files.
  EXPECT_TRUE(Start(2));
}

TEST_F(ScenarioTest, LongerFileReadsAsTheExactOne) {
  std::vector<u8> image = ScenarioImage(Generated(3));
  WriteBytes(3, image);
  // Both starts use the same seed, so random draws cannot make the two checksums differ.
  SeedRandom(5);
  ASSERT_TRUE(Start(3));
  const std::uint64_t exact = g_World.Checksum();
  // The extra bytes are nonzero, so reading them as data would be likely to show in the checksum.
  image.insert(image.end(), 300, 0xEE);
  WriteBytes(3, image);
  // The first start began from a fresh world, so the second must as well for the checksums to be
  // comparable.
  ReconstructWorld();
  SeedRandom(5);
  ASSERT_TRUE(Start(3));
  EXPECT_EQ(g_World.Checksum(), exact);
}

TEST_F(ScenarioTest, IndexesOutOfRangeBecomeNone) {
  CScenarioData d = Generated(0);
  const int n = static_cast<int>(d.nations.size());
  const int k = static_cast<int>(d.cities.size());
  const int p = static_cast<int>(d.persons.size());
  // Cities: owners past the table and past the file's nations, an item index past the table,
  // a position off the map.
  d.cities[20].owner = 90;
  // Scenario 0 has 30 nations, so this is owner 32, an index that none of the file's nations
  // fills.
  d.cities[21].owner = static_cast<u8>(n + 2);
  d.cities[22].items[0] = 120;
  d.cities[23].x = 300;
  // Persons: cities past the table, past the file's cities and off the map; links past the
  // table and past the file's persons; a region past the table.
  const u16 g1 = FindPerson(d, 2);
  // The skip sets make g1, g2 and g3 three different records, so each can carry its own bad city.
  const u16 g2 = FindPerson(d, 2, {g1});
  const u16 g3 = FindPerson(d, 2, {g1, g2});
  const u16 lord = FindPerson(d, kScenarioKindCityLord);
  const u16 free = FindPerson(d, 3);
  const u16 waiting = FindPerson(d, 1);
  d.persons[g1].city = 99;
  d.persons[g2].city = static_cast<u8>(k + 1);
  // City 23 is in the file, but its x of 300 above keeps it from being placed, so its persons lose
  // their city as well.
  d.persons[g3].city = 23;
  d.persons[g1].father = 700;
  d.persons[g1].grandfather = static_cast<u16>(p + 5);
  d.persons[g2].region = 200;
  d.persons[lord].city = 23;
  d.persons[free].city = 23;
  d.persons[waiting].debutNation = 99;
  // A nation whose king is past the table; a consort whose husband is.
  const u16 lostKing = d.nations[5].king;
  d.nations[5].king = 600;
  d.consorts[3].husband = 900;
  ASSERT_TRUE(Play(d));

  EXPECT_TRUE(g_World.City(20)->IsUnowned());
  EXPECT_TRUE(g_World.City(21)->IsUnowned());
  EXPECT_LT(g_World.CityList().Find(g_World.City(20)), 0);
  EXPECT_LT(g_World.CityList().Find(g_World.City(21)), 0);
  // Each kind of index has its own value for none: 80 here for items, cities and nations, 500 for
  // persons and 56 for regions.
  EXPECT_EQ(g_World.City(22)->CultureItemSlot(0), 80);
  EXPECT_FALSE(g_World.City(23)->IsPlaced());
  EXPECT_LT(g_World.CityList().Find(g_World.City(23)), 0);
  for (u16 i : {g1, g2, g3, lord, free}) {
    const CGeneral* person = g_World.General(i);
    // Both directions are checked: the person names no city, and no city lists the person.
    EXPECT_EQ(person->CityIndex(), 80) << i;
    for (int c = 0; c < kCityCount; ++c) EXPECT_FALSE(g_World.City(c)->HasGeneral(person)) << i;
  }
  // Generals and free persons whose city is not in the file start as free persons on the map.
  for (u16 i : {g1, g2, g3, lord, free}) {
    EXPECT_TRUE(g_World.General(i)->IsFree()) << i;
    EXPECT_TRUE(IsMapPointInMap(g_World.General(i)->Position())) << i;
  }
  EXPECT_EQ(g_World.General(g1)->FatherIndex(), 500);
  EXPECT_EQ(g_World.General(g1)->GrandfatherIndex(), 500);
  EXPECT_EQ(g_World.General(g2)->OriginAreaIndex(), 56);
  EXPECT_EQ(g_World.DebutOf(g_World.General(waiting))->m_nation, 80);
  // A nation whose king cannot be found does not come into being, and no city in play may still
  // name it as owner.
  EXPECT_FALSE(g_World.Nation(5)->Exists());
  for (const CCity* city : g_World.CityList()) EXPECT_NE(city->OwnerIndex(), 5);
  EXPECT_TRUE(g_World.General(lostKing)->IsKing());  // the record stays as the file has it
  EXPECT_EQ(g_World.Wife(3)->HusbandIndex(), 500);
}

TEST_F(ScenarioTest, PlacementOfPersonsAndTheDebutSchedule) {
  CScenarioData d = Generated(0);
  // Persons 0..9 stand in for the nations' kings; the records behind them are cleared.
  const CScenarioPersonRecord king = d.persons[d.nations[0].king];
  // Every test person is a copy of a real king's record with only kind and city changed, so the
  // other fields hold plausible values.
  auto person = [&](u8 kind, u8 city) {
    CScenarioPersonRecord r = king;
    r.SetKind(kind);
    r.city = city;
    return r;
  };
  std::vector<CScenarioPersonRecord> persons = {
      person(kScenarioKindCityLord, 5), person(2, 5), person(4, 5), person(kScenarioKindCityLord, 5),
      person(4, 6),  person(kScenarioKindCityLord, 6), person(3, 7), person(1, 80), person(1, 80), person(1, 80),
  };
  // Persons 7 to 9 are all of kind 1 and differ in their debut data: 7 has neither year nor nation
  // set here, 8 has both, and 9 has a nation but year 0.
  persons[7].debutYear = 0;
  persons[8].debutYear = 1190;
  persons[8].debutNation = 2;
  persons[9].debutYear = 0;
  persons[9].debutNation = 5;
  for (std::size_t i = 0; i < persons.size(); ++i) persons[i].name = "P" + std::to_string(i);
  d.persons = persons;
  // All nations get person 4 as king, since their old king indexes would point past the ten
  // records left.
  for (CScenarioNationRecord& nation : d.nations) nation.king = 4;
  ASSERT_TRUE(Play(d));

  auto ids = [](const CCity* city) {
    std::vector<u16> v;
    for (const CGeneral* p : city->Persons()) v.push_back(g_World.IndexOf(p));
    return v;
  };
  // Person 2, of kind 4, heads the list although he is third in the file. The others keep file
  // order, so the second city lord, person 3, stays last.
  EXPECT_EQ(ids(g_World.City(5)), (std::vector<u16>{2, 0, 1, 3}));
  EXPECT_EQ(ids(g_World.City(6)), (std::vector<u16>{4, 5}));
  // City lords and persons of kind 2 both end up as plain generals in the world.
  for (u16 i : {0, 1, 3, 5}) EXPECT_EQ(g_World.General(i)->Kind(), CGeneral::kKindGeneral) << i;
  for (u16 i : {0, 1, 2, 3}) EXPECT_EQ(g_World.General(i)->Position(), g_World.City(5)->Position()) << i;

  const CGeneral* wanderer = g_World.General(6);
  // For a free person the file's city only says where he starts: he belongs to no city and stands
  // at most 2 from city 7.
  EXPECT_EQ(wanderer->CityIndex(), 80);
  EXPECT_LE(MapDistance(wanderer->Position(), g_World.City(7)->Position()), 2);
  EXPECT_TRUE(IsMapPointInMap(wanderer->Position()));

  // The year decides: only person 8 gets an entry. Person 9 gets none despite his nation, so the
  // next entry keeps its empty values of 500, 1188 and 80.
  const CDebutEntry* first = g_World.DebutEntry(0);
  EXPECT_EQ(first->m_person, 8);
  EXPECT_EQ(first->m_year, 1190);
  EXPECT_EQ(first->m_nation, 2);
  const CDebutEntry* next = g_World.DebutEntry(1);
  EXPECT_EQ(next->m_person, 500);
  EXPECT_EQ(next->m_year, 1188);
  EXPECT_EQ(next->m_nation, 80);
  EXPECT_EQ(g_World.DebutOf(g_World.General(7)), nullptr);
  // The file holds more records than the ten given, and those behind them must load as unused.
  EXPECT_FALSE(g_World.General(10)->IsInUse());
}

TEST_F(ScenarioTest, StartYearThroughTheYearRule) {
  // Only the two ends of the range are replaced, 0 by 1188 and 65535 by 1500. Even the year 1 is
  // taken as it stands.
  const std::pair<u16, u16> cases[] = {{0, 1188}, {65535, 1500}, {1300, 1300}, {1, 1}};
  for (const auto& [file, year] : cases) {
    CScenarioData d = Generated(2);
    d.startYear = file;
    ReconstructWorld();
    ASSERT_TRUE(Play(d));
    EXPECT_EQ(g_World.Year(), year) << file;
    // The marriage year must follow the corrected start year, not the raw value from the file.
    EXPECT_EQ(g_World.Wife(0)->MarriageYear(), year) << file;
  }
}

TEST_F(ScenarioTest, EventsOfTheOtherScenariosAreDone) {
  for (int s = 0; s < 4; ++s) {
    ReconstructWorld();
    g_World.EventDoneBits()[2] = 0xFFFFFFFF;  // a previous game's bits go
    ASSERT_TRUE(Play(Generated(s)));
    const u32* done = g_World.EventDoneBits();
    for (u32 e = 0; e < 96; ++e) {
      bool other = false;
      // An event counts as done when one of the other three scenarios has it as its own, even if
      // scenario s has it too. Its bit is e % 32 of word e / 32, so event 40 is bit 8 of word 1.
      for (u32 t = 0; t < 4; ++t) other = other || (t != static_cast<u32>(s) && IsScenarioOwnEvent(t, e));
      EXPECT_EQ(((done[e / 32] >> (e % 32)) & 1u) != 0, other) << s << " " << e;
    }
    EXPECT_EQ(g_World.StoryBits(), 0u);
  }
  // Scenario 2, as its table says.
  std::set<u32> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 23, 27, 29, 40, 42, 44, 45, 50, 52};
  ReconstructWorld();
  ASSERT_TRUE(Play(Generated(2)));
  // All 96 bits are compared, so an extra event fails as surely as a lacking one.
  for (u32 e = 0; e < 96; ++e)
    EXPECT_EQ(((g_World.EventDoneBits()[e / 32] >> (e % 32)) & 1u) != 0, expected.count(e) != 0) << e;
}

TEST_F(ScenarioTest, NewGameDefaults) {
  const u32 listed = kOptionMusic | kOptionSoundEffects | kOptionMovieMode | kOptionMessageSpeed | kOptionBriefInfo |
                     kOptionOwnWars | kOptionOwnTerritory | kOptionOtherTerritories | kOptionUnits |
                     kOptionTutorialPending;
  // The first term stores the value 8 in a field that begins at bit 1. Listed options without a
  // term here must come out as zero.
  const u32 defaults = (8u << 1) | (1u << 5) | (1u << 6) | (1u << 7) | (1u << 10) | (1u << 12) | (1u << 13) |
                       (1u << 15) | (1u << 16);
  // Starting from all bits clear, all set and a mix shows that listed options are forced either
  // way and that the other bits survive either way.
  for (u32 before : {0u, 0xFFFFFFFFu, 0x0F0F0F0Fu}) {
    SCOPED_TRACE(before);
    ReconstructWorld();
    g_World.OptionsWord() = before;
    // These values stand for the remains of an earlier game; each differs from what a new game
    // must set.
    g_World.DisasterField() = 7;
    g_World.MarketRateField() = 3;
    g_World.NextDeadIdField() = 700;
    g_World.EndKindField() = 2;
    g_World.TurnOrder().SetEntry(3, 4);
    g_World.Bookmark(2)[0] = 10;
    ASSERT_TRUE(Play(Generated(1)));
    const u32 options = g_World.Options();
    // The scenario bits are left out because Start() writes them itself; they are checked
    // separately below.
    EXPECT_EQ(options & ~listed & ~kOptionScenario, before & ~listed & ~kOptionScenario);
    EXPECT_EQ(options & listed, defaults);
    EXPECT_EQ(g_World.Option(kOptionScenario), 1u);
    EXPECT_EQ(g_World.Season(), 5);
    EXPECT_EQ(g_World.YearsElapsedField(), 0);
    EXPECT_EQ(g_World.MarketRateField(), 15);
    EXPECT_EQ(g_World.NextDeadIdField(), 601);
    EXPECT_EQ(g_World.DisasterField(), 0);
    EXPECT_EQ(g_World.EndKindField(), 0);
    for (int i = 0; i < CTurnOrder::kEntries; ++i) EXPECT_EQ(g_World.TurnOrder().Entry(i), 80) << i;
    for (u32 b = 0; b < 4; ++b) {
      EXPECT_EQ(g_World.Bookmark(b)[0], 0xFFFF);
      EXPECT_EQ(g_World.Bookmark(b)[1], 0xFFFF);
    }
  }
}

TEST_F(ScenarioTest, FlagZeroPlacesTheStoredCapitalsAndStops) {
  // The store keeps pointers to these cities, and static storage keeps them valid even if a fatal
  // assertion leaves the test early.
  static CCity stored[2];
  CNewRulerStore* store = g_World.NewRulerStore();
  store->Cities().AddTail(&stored[0]);
  store->Cities().AddTail(&stored[1]);
  // Only the second slot is marked as used, so just stored[1] may be placed, and stored[0] must be
  // passed over.
  store->UsedField(1) = 1;
  stored[1].Reset();
  stored[1].SetName("신도시");
  stored[1].Position() = CMapPoint(20, 30);
  const int k = ScenarioCityCount(0);

  ASSERT_TRUE(Play(Generated(0), 0));
  // The file's cities take indexes 0 to 41, so the stored capital lands in the first index behind
  // them, 42.
  const CCity* placed = g_World.City(static_cast<u32>(k));
  EXPECT_STREQ(placed->Name(), "신도시");
  EXPECT_EQ(placed->Position(), CMapPoint(20, 30));
  // The stored capital joins the play like an owned city: it stands at the tail of the city list
  // and its map cell leads to it.
  EXPECT_EQ(g_World.CityList().GetAt(g_World.CityList().GetCount() - 1), placed);
  EXPECT_EQ(g_World.Map().CitySiteAt(CMapPoint(20, 30)), placed);
  EXPECT_FALSE(g_World.City(static_cast<u32>(k + 1))->IsPlaced());
  // Nothing of the completion ran.
  for (int w = 0; w < 3; ++w) EXPECT_EQ(g_World.EventDoneBits()[w], 0u);
  for (int i = 0; i < ScenarioNationCount(0); ++i) {
    // With flag 1 the accession year would be the game's year, so 0 shows that the step was left
    // out.
    EXPECT_EQ(g_World.Nation(i)->AccessionYearField(), 0) << i;
    EXPECT_EQ(g_World.Nation(i)->ChildrenAtAccessionField(), 0) << i;
  }
  for (u8 p = 0; p < CCity::kProductKinds; ++p) EXPECT_EQ(g_World.City(0)->ProductSupply(p), 0) << int(p);
  // The list must let go of the test's own cities before the store is used again.
  store->Cities().RemoveAll();
  store->UsedField(1) = 0;
}

TEST_F(ScenarioTest, CompletionOfTheWorld) {
  ASSERT_TRUE(Play(Generated(0)));
  const CGeneral* four = FindGeneralById(4);
  ASSERT_NE(four, nullptr);
  ASSERT_NE(FindWifeById(22), nullptr);
  // The father link holds an index into the person table, not an id, so the general is looked up
  // by id first and his index compared.
  EXPECT_EQ(FindWifeById(22)->FatherIndex(), four->Index());
  // Only particular consorts are given a father; consort 0 keeps 500, which means none.
  EXPECT_EQ(g_World.Wife(0)->FatherIndex(), 500);
  for (int i = 0; i < ScenarioNationCount(0); ++i) {
    CNation* nation = g_World.Nation(i);
    const CGeneral* king = nation->King();
    EXPECT_EQ(nation->Culture(), king->OriginCulture()) << i;
    EXPECT_EQ(nation->AccessionYearField(), g_World.Year()) << i;
    // The count taken at accession must match the king's sons and daughters at the start of the
    // game.
    EXPECT_EQ(nation->ChildrenAtAccessionField(), king->CountSons(false) + king->CountDaughters(false)) << i;
    EXPECT_EQ(nation->Epithet(), CNation::kNoEpithet) << i;
  }
  // Territories claimed; supply 40 where the territory bears the product, else 39.
  for (CCity* city : g_World.CityList()) {
    EXPECT_EQ(g_World.Map().Cell(city->Position()).TerritoryCityValue(), g_World.IndexOf(city));
    CMapPointList cells;
    city->CollectTerritory(cells, false);
    for (u8 p = 0; p < CCity::kProductKinds; ++p) {
      // One territory cell with the product is enough for 40; further cells add nothing.
      bool source = false;
      for (const CMapPoint& c : cells) source = source || g_World.Map().ProductAt(c) == g_World.Product(p);
      EXPECT_EQ(city->ProductSupply(p), source ? 40 : 39) << g_World.IndexOf(city) << " " << int(p);
    }
  }

  // This link concerns a person and a nation of scenario 1, so a second world is built for it.
  ReconstructWorld();
  ASSERT_TRUE(Play(Generated(1)));
  CGeneral* person = FindGeneralById(195);
  ASSERT_NE(person, nullptr);
  ASSERT_NE(FindNationByCode(37), nullptr);
  EXPECT_EQ(person->FormerNation(), FindNationByCode(37));
}
