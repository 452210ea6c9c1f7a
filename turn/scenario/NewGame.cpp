// A new game: the scenario file read whole into the world's tables, the map, and the
// completion of the world.
#include "turn/scenario/NewGame.h"

#include <vector>

#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "turn/newruler/NewRulerStore.h"
#include "turn/Turn.h"
#include "turn/scenario/ScenarioFile.h"
#include "world/Lists.h"
#include "world/World.h"
#include "world/map/MapFile.h"
#include "world/map/Road.h"

namespace {

// The historical events that belong to each scenario.
const u8 kScenario0Events[] = {0, 2, 3, 4, 5, 7, 8, 9, 13, 23, 27, 29, 50};
const u8 kScenario1Events[] = {1, 6, 10, 11, 14, 15, 16, 17, 18};
const u8 kScenario2Events[] = {31, 32, 33, 35, 37, 38, 39};
const u8 kScenario3Events[] = {40, 42, 44, 45, 52};
struct CEventSet {
  const u8* events;
  int count;
};
// The counts are plain sizeof values, which is right only while an event number takes one byte.
// The sets share no number; an event in two sets would be marked done even in a scenario that owns
// it.
const CEventSet kScenarioEvents[kScenarioCount] = {
    {kScenario0Events, static_cast<int>(sizeof kScenario0Events)},
    {kScenario1Events, static_cast<int>(sizeof kScenario1Events)},
    {kScenario2Events, static_cast<int>(sizeof kScenario2Events)},
    {kScenario3Events, static_cast<int>(sizeof kScenario3Events)},
};

// Each "none" is the size of its table, one past the last valid index, so a plain range test also
// rejects it.
constexpr u16 kNoPerson = kPersonCount;
constexpr u8 kNoCity = kCityCount;
constexpr u8 kNoNation = kNationCount;

// The limit is the scenario's own count, not the table's: scenario 3 holds 126 persons, so index
// 130 becomes none.
u16 PersonOfFile(u16 index, u32 scenario) {
  return index < ScenarioPersonCount(scenario) ? index : kNoPerson;
}

// The city a person of the file names, when it is a placed city of the file.
CCity* PlacedCityOfFile(u8 index, u32 scenario) {
  // Reads the city from the world's table, so the scenario's cities must have been read before.
  if (index >= ScenarioCityCount(scenario)) return nullptr;
  CCity* city = g_World.City(index);
  return city->IsPlaced() ? city : nullptr;
}

// One of the file's placed cities, chosen by the generator; null when it has none.
CCity* AnyPlacedCityOfFile(u32 scenario) {
  std::vector<CCity*> placed;
  for (int i = 0; i < ScenarioCityCount(scenario); ++i)
    if (CCity* city = PlacedCityOfFile(static_cast<u8>(i), scenario)) placed.push_back(city);
  // Returns before the draw, so the generator is never asked to choose among 0 cities.
  if (placed.empty()) return nullptr;
  return placed[Random(static_cast<u16>(placed.size()))];
}

// The runtime fields of a nation that the file does not hold.
void ClearNationRuntime(CNation& n) {
  n.PactStateField() = CNation::kPactNone;
  n.PactPartnerField() = kNoNation;
  // The culture items and the city list are filled again by ReadScenarioCities through
  // GiveCultureItem and AddCity. Clearing must therefore come before the cities are read, or the
  // nations would lose what they own.
  n.ClearCultureItems();
  n.TargetField() = kNoNation;
  n.Cities().RemoveAll();
  n.PowerField() = 0;
  n.EpithetField() = CNation::kNoEpithet;
  n.ReignStatistic1Field() = 0;
  n.ReignStatistic2Field() = 0;
  n.ReignStatistic3Field() = 0;
  n.ReignStatistic4Field() = 0;
  n.GeneralsDismissedField() = 0;
  n.ReignStatistic5Field() = 0;
  n.CitiesAbandonedField() = 0;
  n.WarsFoughtField() = 0;
  n.WarsWonField() = 0;
  n.ReignStatistic6Field() = 0;
  n.WarsFoughtUnderKingField() = 0;
  n.WarsWonUnderKingField() = 0;
  n.SuccessionRelationField() = 0;
  n.SetPredecessorName(nullptr);
  n.ChildrenAtAccessionField() = 0;
  n.AccessionYearField() = 0;
  n.SetReignSeasons(0);
}

// The options a new game starts with; the others keep their values.
void SetNewGameOptions() {
  g_World.SetOption(kOptionMusic, 8);
  g_World.SetOption(kOptionSoundEffects, 1);
  g_World.SetOption(kOptionMovieMode, 1);
  g_World.SetOption(kOptionMessageSpeed, 1);
  g_World.SetOption(kOptionBriefInfo, 0);
  g_World.SetOption(kOptionOwnWars, 1);
  g_World.SetOption(kOptionOwnTerritory, 1);
  g_World.SetOption(kOptionOtherTerritories, 1);
  g_World.SetOption(kOptionUnits, 1);
}

void SetNewGameDefaults() {
  SetNewGameOptions();
  // ReadScenarioCities appends to this list, so it is emptied first; otherwise cities of the
  // previous game would stay in it.
  g_World.CityList().RemoveAll();
  g_World.SeasonField() = 5;
  g_World.YearsElapsedField() = 0;
  g_World.MarketRateField() = 15;
  g_World.TurnOrder().Clear();
  g_World.NextDeadIdField() = 601;
  g_World.SetOption(kOptionTutorialPending, 1);
  g_World.DisasterField() = 0;
  for (u32 b = 0; b < 4; ++b) {
    g_World.Bookmark(b)[0] = 0xFFFF;
    g_World.Bookmark(b)[1] = 0xFFFF;
  }
}

// The tables a scenario does not hold start empty.
void ResetUnheldTables() {
  // The argument is the first index to reset. 0 empties the whole table, while the section readers
  // pass their record count to keep what they have just read.
  g_World.ResetRoads(0);
  g_World.ResetWalls(0);
  g_World.ResetDaughters(0);
  g_World.ResetArmyUnits(0);
  g_World.ResetTransportUnits(0);
  g_World.ResetWorkUnits(0);
  g_World.ResetAmbassadorUnits(0);
  g_World.ResetSpyUnits(0);
  g_World.ResetMoveUnits(0);
  g_World.ResetCaravanUnits(0);
  g_World.ResetMigrationUnits(0);
  g_World.Chronicle().Clear();
}

// The created rulers' cities stand on the map, so that the next capital can be placed.
void PlaceStoredCapitals() {
  CNewRulerStore* store = g_World.NewRulerStore();
  for (u32 e = 0; e < CNewRulerStore::kSlotCount; ++e) {
    if (!store->IsSlotUsed(e)) continue;
    CCity* stored = store->Cities().GetAt(static_cast<int>(e));
    // The stored city is copied into a free slot of the world's table, and the city list and the
    // map get that copy, not the store's own object. A slot with no stored city, or a full city
    // table, is passed over.
    CCity* city = g_World.FreeCitySlot();
    if (!stored || !city) continue;
    *city = *stored;
    g_World.CityList().AddTail(city);
    g_World.Map().PlaceCity(city->Position(), city);
  }
}

void ApplyScenarioCorrections(u32 scenario) {
  if (scenario == 1) {
    // The numbers here are ids and codes, not table indices, so each is looked up and its Index()
    // is stored. A person or consort who is not found is left alone. The section readers set every
    // former nation and every consort's father to none, so this has to run after them.
    if (CGeneral* person = FindGeneralById(195)) {
      const CNation* nation = FindNationByCode(37);
      person->SetFormerNation(nation ? nation->Index() : kNoNation);
    }
  } else if (scenario == 0) {
    if (CWife* consort = FindWifeById(22)) {
      const CGeneral* father = FindGeneralById(4);
      if (father) consort->FatherField() = father->Index();
    }
  }
}

}  // namespace

// ---- section readers ----

void ReadScenarioAreas(const u8* section) {
  for (u32 i = 0; i < kAreaCount; ++i) ReadScenarioArea(*g_World.Area(i), section + kScenarioAreaBytes * i);
}

void ReadScenarioNations(const u8* section, u32 scenario) {
  const int n = ScenarioNationCount(scenario);
  // A nation record holds one relation word for each nation of the scenario, so the stride differs
  // from scenario to scenario and must come from the layout.
  const std::size_t bytes = ScenarioLayout(scenario).nationBytes;
  for (int i = 0; i < n; ++i) {
    CNation& nation = *g_World.Nation(static_cast<u32>(i));
    ReadScenarioNation(nation, section + bytes * static_cast<std::size_t>(i), scenario);
    // ReadScenarioNation limits the king only to the size of the person table; this narrows him to
    // the persons of the file. Only the index is stored, so the persons may be read later.
    nation.KingIdField() = PersonOfFile(nation.KingId(), scenario);
    ClearNationRuntime(nation);
  }
  g_World.ResetNations(static_cast<u8>(n));
}

void ReadScenarioCities(const u8* section, u32 scenario) {
  const int k = ScenarioCityCount(scenario);
  const int n = ScenarioNationCount(scenario);
  for (int i = 0; i < k; ++i) {
    CCity& city = *g_World.City(static_cast<u32>(i));
    ReadScenarioCity(city, section + kScenarioCityBytes * static_cast<std::size_t>(i));
    for (u8 p = 0; p < CCity::kProductKinds; ++p) {
      city.ProductStockField(p) = 0;
      city.ProductStateField(p) = 0;
    }
    city.Persons().RemoveAll();
    city.Units().RemoveAll();
    // An owner the file does not hold as a nation is none.
    if (city.OwnerIndex() >= n || !g_World.Nation(city.OwnerIndex())->Exists()) city.OwnerNationField() = kNoNation;
    // Only owned cities join the list of cities in play. An unowned one stays in the table and can
    // still be found by index.
    if (!city.IsUnowned()) {
      CNation* owner = g_World.Nation(city.OwnerIndex());
      g_World.CityList().AddTail(&city);
      owner->AddCity(&city);
      for (u32 s = 0; s < CCity::kCultureSlots; ++s)
        if (city.CultureItemSlot(s) != CCity::kNoCultureItem) owner->GiveCultureItem(city.CultureItemSlot(s));
    }
    city.TitlesField() = static_cast<u16>(city.Titles() & ~BitsMask<u16>(0, 9));
    city.PolicyAssign(CCity::kPolicyDirect);
    // ReadScenarioCity sets no flags, so the bits outside the two masks keep the value the table
    // already had.
    city.FlagsField() = static_cast<u16>((city.Flags() | CCity::kConscriptionMask) & ~CCity::kEventMarksMask);
    city.SetDelegationTargetIndex(kNoCity);
    city.ClearRoadLinks();
  }
  g_World.ResetCities(static_cast<u8>(k));
}

void ReadScenarioProducts(const u8* section) {
  for (u32 i = 0; i < kProductCount; ++i) ReadScenarioProduct(*g_World.Product(i), section + kScenarioProductBytes * i);
}

void ReadScenarioCultureItems(const u8* section) {
  for (u32 i = 0; i < kCultureItemCount; ++i)
    ReadScenarioCultureItem(*g_World.CultureItem(i), section + kScenarioCultureItemBytes * i);
}

void ReadScenarioTroopBranches(const u8* section) {
  for (u32 i = 0; i < kTroopBranchCount; ++i)
    ReadScenarioTroopBranch(*g_World.TroopBranch(i), section + kScenarioTroopBranchBytes * i);
}

void ReadScenarioPersons(const u8* section, u32 scenario) {
  const int count = ScenarioPersonCount(scenario);
  const int nations = ScenarioNationCount(scenario);
  u32 entry = 0;
  u16 debuts = 0;
  for (int i = 0; i < count; ++i) {
    // Each person record is followed directly by its debut record, so the stride is the sum of
    // both sizes.
    const u8* record = section + (kScenarioPersonBytes + kScenarioDebutBytes) * static_cast<std::size_t>(i);
    CGeneral& p = *g_World.General(static_cast<u32>(i));
    ReadScenarioPerson(p, record);
    // The debut is read into the next open entry, which is kept only when its year is not 0. With
    // years 0, 1190 and 0, the second person overwrites entry 0 and the third leaves its data in
    // entry 1, which ResetDebuts(1) then clears.
    CDebutEntry& debut = *g_World.DebutEntry(entry);
    ReadScenarioDebut(debut, record + kScenarioPersonBytes);
    if (debut.m_nation >= nations) debut.m_nation = kNoNation;

    p.UnitField() = CGeneral::kNoUnit;
    // ReadScenarioPerson has filled the liege from the record; a new game starts with none for
    // everybody.
    p.LiegeField() = kNoPerson;
    p.FormerNationField() = kNoNation;
    p.SetEventMark(false);
    p.FatherField() = PersonOfFile(p.FatherIndex(), scenario);
    p.GrandfatherField() = PersonOfFile(p.GrandfatherIndex(), scenario);

    // The kind is taken from the record because the file has a city lord kind, which is stored in
    // the table as a general.
    u8 kind = ScenarioPersonKind(record);
    CCity* city = PlacedCityOfFile(p.CityIndex(), scenario);
    // A king is left out of this test: without a placed city he stays a king and only loses his
    // city.
    if (!city && (kind == CGeneral::kKindGeneral || kind == kScenarioKindCityLord)) {
      // A general whose city the file lacks serves nobody: he starts as a free person.
      p.KindAssign(CGeneral::kKindFree);
      kind = CGeneral::kKindFree;
    }
    if (kind == CGeneral::kKindGeneral || kind == CGeneral::kKindKing || kind == kScenarioKindCityLord) {
      if (kind == kScenarioKindCityLord) p.KindAssign(CGeneral::kKindGeneral);
      if (city) {
        const CGeneral* lord = city->Lord();
        // The flag asks for the place at the head of the city. A king or city lord gets it unless
        // a king already holds it, so a king read after a city lord takes over, while a city lord
        // read after the king does not.
        city->AddGeneral(&p, kind != CGeneral::kKindGeneral && !(lord && lord->IsKing()));
        p.PositionField() = city->Position();
      } else {
        p.SetCity(kNoCity);  // not placed
      }
    } else if (kind == CGeneral::kKindFree) {
      // A free person stands near his city, or near one of the file's cities when his is not
      // in the file; with no city at all the record is dropped.
      if (!city) city = AnyPlacedCityOfFile(scenario);
      if (city) {
        // The cell starts off the map, so if no valid point within 2 of the city is found, the
        // test below falls back to the city's own position.
        CMapPoint cell(-1, -1);
        CMapPointList near;
        near.CollectWithin(city->Position(), 2);
        near.RandomValidPoint(cell);
        p.PositionField() = IsMapPointInMap(cell) ? cell : city->Position();
      } else {
        p.KindAssign(CGeneral::kKindFreeSlot);
        p.PositionField() = CMapPoint(-1, -1);
      }
      // The city only served to choose a position; a free person belongs to none.
      p.SetCity(kNoCity);
    } else if (kind > CGeneral::kKindChild) {
      p.KindAssign(CGeneral::kKindFreeSlot);  // no kind of the game
    }

    if (debut.m_year != 0) {
      debut.m_person = static_cast<u16>(i);
      ++entry;
      if (debuts < kDebutCount) ++debuts;
    }
  }
  // The rest of the table is reset only after the loop, from the first index the file does not
  // fill.
  g_World.ResetPersons(static_cast<u16>(count));
  g_World.ResetDebuts(debuts);
}

void ReadScenarioConsorts(const u8* section, u32 scenario) {
  const int count = ScenarioConsortCount(scenario);
  for (int i = 0; i < count; ++i) {
    CWife& w = *g_World.Wife(static_cast<u32>(i));
    ReadScenarioConsort(w, section + kScenarioConsortBytes * static_cast<std::size_t>(i));
    w.HusbandField() = PersonOfFile(w.HusbandIndex(), scenario);
    // Takes the game's current year, so the start year must be set before the consorts are read.
    w.MarriageYearField().Assign(g_World.Year());
    // The file gives no father; ApplyScenarioCorrections later fills in one in scenario 0.
    w.FatherField() = kNoPerson;
  }
  g_World.ResetWives(static_cast<u8>(count));
}

bool IsScenarioOwnEvent(u32 scenario, u32 event) {
  // Keeps the index inside the table of sets. An event listed in no set, such as 12, belongs to no
  // scenario, and MarkOtherScenariosEventsDone never marks it.
  if (scenario >= kScenarioCount) return false;
  const CEventSet& set = kScenarioEvents[scenario];
  for (int i = 0; i < set.count; ++i)
    if (set.events[i] == event) return true;
  return false;
}

// Adds marks without clearing old ones, so the done bits must be cleared before. Starting scenario
// 3 marks the 13, 9 and 7 events of the others, 29 in all.
void MarkOtherScenariosEventsDone(u32 scenario) {
  for (u32 s = 0; s < kScenarioCount; ++s) {
    if (s == scenario) continue;
    const CEventSet& set = kScenarioEvents[s];
    for (int i = 0; i < set.count; ++i) g_World.MarkEventDone(set.events[i]);
  }
}

// ---- the new game ----

bool NewGameFromScenario(int withCreatedRulers) {
  const u32 scenario = g_World.Option(kOptionScenario);
  std::vector<u8> image;
  // Everything that can fail is read into local buffers before the world is touched, so a false
  // return leaves the running game whole. A file that does not open fails without a message here;
  // a short one is reported.
  switch (ReadScenarioImage(scenario, image)) {
    case 0: return false;
    case 1:
      GameMessageBox("%s: 시나리오 파일이 짧아 읽을 수 없습니다.", ScenarioFileName(scenario));
      return false;
    default: break;
  }
  // Unreadable map files leave the world as it was, as an unreadable scenario does.
  CMapImages map;
  if (!ReadMapImages(scenario, map)) return false;
  const CScenarioLayout layout = ScenarioLayout(scenario);
  const u8* file = image.data();

  g_World.ResetNations(0);
  g_World.ResetCities(0);
  g_World.ResetPersons(0);
  SetNewGameDefaults();
  // The file begins with the start year. ReadScenarioConsorts uses it for the marriage years, so
  // it is set ahead of the sections.
  CYearField(g_World.YearField()).Assign(ReadU16At(file));
  g_World.EndKindField() = 0;

  ReadScenarioAreas(file + kScenarioAreasOffset);
  // Nations come before cities, whose owners are checked against them, and cities before persons,
  // who are placed in them or near them.
  ReadScenarioNations(file + layout.nations, scenario);
  ReadScenarioCities(file + layout.cities, scenario);
  ReadScenarioProducts(file + layout.products);
  ReadScenarioCultureItems(file + layout.cultureItems);
  ReadScenarioTroopBranches(file + layout.troopBranches);
  ReadScenarioPersons(file + layout.persons, scenario);
  ReadScenarioConsorts(file + layout.consorts, scenario);
  ResetUnheldTables();
  LoadMapImages(map);

  g_World.ClearEventDoneBits();
  g_World.StoryBits() = 0;

  // With 0 the function stops once the tables and the map are filled and the stored capitals stand
  // on it. The cultures, road links, event marks and accession data below are left undone.
  if (withCreatedRulers == 0) {
    PlaceStoredCapitals();
    return true;
  }

  AddCreatedRulers(g_World.NewRulerStore());
  theSoundManager.SetMusicOn(g_World.MusicOption() != 0 ? TRUE : FALSE);
  theSoundManager.SetEffectsOn(g_World.Option(kOptionSoundEffects) != 0 ? TRUE : FALSE);
  // Runs after AddCreatedRulers so that the nations it adds get a culture too. A nation without a
  // king gets culture 0.
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* nation = g_World.Nation(i);
    if (!nation->Exists()) continue;
    const CGeneral* king = nation->King();
    nation->SetCulture(king ? king->OriginCulture() : 0);
  }
  SeasonStepNationRefresh();
  PlaceCreatedRulerFacilities();
  for (CCity* city : g_World.CityList()) {
    for (u8 p = 0; p < CCity::kProductKinds; ++p) city->SetProductSupply(p, CCity::kSourceSupply);
    city->RefreshProductSources();
  }
  RebuildRoadLinks();
  // Has to follow ClearEventDoneBits, which would wipe these marks.
  MarkOtherScenariosEventsDone(scenario);
  ApplyScenarioCorrections(scenario);
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* nation = g_World.Nation(i);
    if (!nation->Exists()) continue;
    nation->AccessionYearField() = g_World.Year() < 60000 ? g_World.Year() : u16(60000);
    const CGeneral* king = nation->King();
    const int children = king ? king->CountSons(false) + king->CountDaughters(false) : 0;
    // Limited to 255 because the field is one byte: 256 children would otherwise be stored as 0.
    nation->ChildrenAtAccessionField() = static_cast<u8>(children < 255 ? children : 255);
  }
  return true;
}
