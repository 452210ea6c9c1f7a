// A small world that uses every table of the save game, a folder of its own for the slots, and
// the helpers the save tests share.
#pragma once
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/loop/Clock.h"
#include "platform/files/Files.h"
#include "turn/Turn.h"
#include "turn/save/SaveGame.h"
#include "world/World.h"

namespace savetest {

// Offsets in the state file (the header included).
constexpr std::size_t kTablesAt = 105;
// Each offset is the one before it plus count times record size, in file order: 105 + 56 * 20 + 31
// * 21 = 1876. A record that changes its size shifts every table behind it, and the layout test
// then reads the wrong bytes.
constexpr std::size_t kCultureItemsAt = kTablesAt + 56 * 20 + 31 * 21;
constexpr std::size_t kPersonsAt = kCultureItemsAt + 80 * 26 + 24 * 18;
constexpr std::size_t kRoadsAt = kPersonsAt + 500 * 57 + 200 * 28 + 200 * 21;
constexpr std::size_t kTableBytesWithoutCells = 918021;

// The fixture's roads have 3 and 2 cells, its walls 2 and 1 points.
constexpr std::size_t kFixtureRoadCells = 5;
constexpr std::size_t kFixtureWallPoints = 3;
// A road is a 3-byte head (owner, then a u16 count) followed by its 6-byte cells, so 100 heads and
// 5 cells take 330 bytes. One more road cell in the fixture moves every offset from here on.
constexpr std::size_t kArmiesAt = kRoadsAt + 100 * 3 + kFixtureRoadCells * 6 + 100 * 8 + 100 * 5;
constexpr std::size_t kCitiesAt = kArmiesAt + 500 * 43 + 500 * 15 + 3 * 500 * 13 + 500 * 11 + 1000 * 26 + 80 * 15;
constexpr std::size_t kCitySize = 9298;
constexpr std::size_t kNationsAt = kCitiesAt + 80 * kCitySize;
constexpr std::size_t kWallsAt = kNationsAt + 80 * 348;
constexpr std::size_t kPlayerSlotsAt = kWallsAt + 50 * 3 + kFixtureWallPoints * 4;
constexpr std::size_t kMapAt = kPlayerSlotsAt + 8 * 2601;
constexpr std::size_t kAfterMapAt = kMapAt + 450000;
// The 5 cells and 3 points add 30 + 12 = 42 bytes to the size of a state file without road cells
// and wall points.
constexpr std::size_t kFixtureStateSize = kStateFileFixedSize + kFixtureRoadCells * 6 + kFixtureWallPoints * 4;

// Low byte first: 1195 (0x04AB) is stored as AB 04. Nothing checks the range here, so at + 1 must
// lie inside the vector.
inline void PutU16(std::vector<u8>& b, std::size_t at, u16 v) {
  b[at] = static_cast<u8>(v);
  b[at + 1] = static_cast<u8>(v >> 8);
}
inline u16 GetU16(const std::vector<u8>& b, std::size_t at) { return static_cast<u16>(b[at] | (b[at + 1] << 8)); }
inline s32 GetS32(const std::vector<u8>& b, std::size_t at) {
  // The top byte is widened to u32 before its shift, since a u8 promotes to int and 0x80 << 24
  // does not fit in one. FF FF FF FF gives -1.
  return static_cast<s32>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<u32>(b[at + 3]) << 24));
}

// The bytes of a file; none when it cannot be read.
inline std::vector<u8> ReadBytes(const std::string& path) {
  std::vector<u8> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    u8 buffer[65536];
    // A read error ends the loop just as the end of the file does, so a file that breaks off comes
    // back as the bytes read so far.
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
  }
  return bytes;
}

// Every table reset from 0 (as a load does), then a little of everything.
inline void BuildFixtureWorld() {
  ReconstructWorld();
  ResetSavedTables();
  CWorld& w = g_World;

  w.YearField() = 1195;
  w.SeasonField() = 3;
  w.YearsElapsedField() = 7;
  w.TurnPositionField() = 2;
  w.MarketRateField() = 23;
  // Bits 0 and 31 of the first word and bit 16 of the third, so a lost top bit or swapped bytes
  // would show.
  w.EventDoneBits()[0] = 0x80000001u;
  w.EventDoneBits()[2] = 0x00010000u;
  w.StoryBits() = 0x1234u;
  w.Bookmark(1)[0] = 120;
  w.Bookmark(1)[1] = 77;
  w.SetOption(kOptionRoads, 1);
  w.DisasterField() = 5;
  w.NextDeadIdField() = 652;
  w.StepCounterField() = 0;
  w.EndKindField() = 0;
  w.ActingNationByte() = 3;
  // The phase machine saves in phase 9, asked from phase 3.
  w.PreviousPhaseField() = 3;
  w.PhaseField() = 9;

  for (u32 i = 0; i < kAreaCount; ++i) {
    CArea* a = w.Area(i);
    a->CodeField() = static_cast<u8>(i);
    a->SetName(i == 4 ? "고려" : "area");
    a->LandmassField() = static_cast<u8>(i / 10);
    a->CultureZoneField() = static_cast<u8>(i % 7);
    a->ClassField() = static_cast<u8>(i % 11);
  }
  w.Area(9)->PlagueField() = 1;
  w.Product(2)->SetName("비단");
  w.Product(2)->DeclineField(6) = 9;
  w.CultureItem(5)->SetName("청자");
  w.CultureItem(5)->CodeField() = 41;
  w.CultureItem(5)->AttributesField() = 0x35;
  w.TroopBranch(3)->SetName("궁병");
  w.TroopBranch(3)->KindField() = 1;

  // Two nations, three cities, the world's city list out of index order.
  CNation* goryeo = w.Nation(3);
  // Code 12 at index 3, and code 4 at index 0 below: the two numbers differ, so mixing up code and
  // index changes the result. The cities' owners are indexes.
  goryeo->CodeField() = 12;
  goryeo->SetName("고려");
  goryeo->KingIdField() = 7;
  goryeo->CultureField() = 1;
  goryeo->RelationWordField(0) = 0x1234;
  goryeo->SetStance(0, 5);
  goryeo->GiveCultureItem(5);
  goryeo->TargetField() = 0;
  goryeo->EpithetField() = 17;
  goryeo->SetPredecessorName("왕건");
  goryeo->ReignSeasonsField() = 30;
  CNation* jin = w.Nation(0);
  jin->CodeField() = 4;
  jin->SetName("금");
  jin->KingIdField() = 9;
  jin->PactStateField() = 2;
  jin->PactPartnerField() = 3;

  const struct {
    u32 index;
    const char* name;
    u8 owner;
    s16 x, y;
  } cities[] = {{0, "개경", 3, 40, 60}, {1, "서경", 3, 44, 52}, {2, "연경", 0, 90, 70}};
  for (const auto& c : cities) {
    CCity* city = w.City(c.index);
    city->CodeField() = static_cast<u8>(c.index + 1);
    city->SetName(c.name);
    city->OwnerNationField() = c.owner;
    city->Position() = CMapPoint(c.x, c.y);
    city->StyleField() = 1;
    city->GoldField() = static_cast<u16>(1000 + c.index);
    city->ProductStockField(2) = 17;
    city->TechLevelField(9) = 150;
    city->CultureItemSlotField(0) = 5;
    city->SetRoadLinkBit(79);
    city->PolicyTargetField() = 2;
    w.Nation(c.owner)->AddCity(city);
    // The map is given the position assigned above, so this call has to come after it.
    w.Map().PlaceCity(city->Position(), city);
  }
  // The order is 2, 0, 1. A load that rebuilt this list by index would give 0, 1, 2 and fail the
  // round trip.
  w.CityList().AddTail(w.City(2));
  w.CityList().AddTail(w.City(0));
  w.CityList().AddTail(w.City(1));

  // Persons: the lord of city 0 is the king 7, listed before two persons of lower index.
  const struct {
    u32 index;
    const char* name;
    u8 kind;
    u8 city;
  } persons[] = {{7, "왕해", CGeneral::kKindKing, 0}, {2, "강감찬", CGeneral::kKindGeneral, 0},
                 {5, "서희", CGeneral::kKindGeneral, 0}, {9, "아골타", CGeneral::kKindKing, 2},
                 {11, "윤관", CGeneral::kKindGeneral, 80}};
  for (const auto& p : persons) {
    CGeneral* g = w.General(p.index);
    g->IdField() = static_cast<u16>(100 + p.index);
    g->SetName(p.name);
    g->KindAssign(p.kind);
    g->SetCity(p.city);
    g->SetOriginArea(4);
    g->SetBirthYear(1160 + p.index);
    g->SetPolitics(50 + p.index);
    g->SetTroopAptitude(3, 5);
    g->GainSpecialty(10);
    // 80 is one past the last city index and stands for no city, so person 11 joins no list. The
    // order of the rows gives city 0 the list 7, 2, 5.
    if (p.city < 80) w.City(p.city)->AddGeneral(g, false);
  }
  // The person table has 500 records, so 650 is no index into it. The number has to come back as
  // it stands, and so does the wife's 651 below.
  w.General(2)->FatherField() = 650;  // a dead id
  w.General(2)->GrandfatherField() = 7;
  w.General(5)->SetLiege(7);
  w.General(11)->PositionField() = CMapPoint(41, 61);

  CWife* queen = w.Wife(0);
  queen->Clear();
  queen->SetName("신명");
  queen->StateAssign(CWife::kStateMarried);
  queen->SetHusband(7);
  queen->FatherField() = 651;
  queen->PregnancyAssign(3);
  queen->SkillField().Assign(9);
  w.Daughter(4)->SetName("공주");
  w.Daughter(4)->SetMother(0);
  w.Daughter(4)->StateAssign(CDaughter::kStateChild);
  w.DebutEntry(0)->m_person = 11;
  w.DebutEntry(0)->m_year = 1197;
  w.DebutEntry(0)->m_nation = 3;

  // Roads with 3 and 2 cells, one free road between them; walls with 2 and 1 points.
  w.Road(0)->SetOwner(3);
  // The cells must be allocated before Cell() is written to. Road 1 stays free, so the file holds
  // just its 3-byte head, with owner 80.
  w.Road(0)->AllocateCells(3);
  for (u16 i = 0; i < 3; ++i) {
    w.Road(0)->Cell(i)->position = CMapPoint(static_cast<s16>(40 + i), 60);
    w.Road(0)->Cell(i)->directions = static_cast<u8>(1u << i);
  }
  w.Road(2)->SetOwner(0);
  w.Road(2)->AllocateCells(2);
  w.Road(2)->Cell(0)->position = CMapPoint(0, 0);
  w.Road(2)->Cell(1)->position = CMapPoint(248, 224);
  w.Wall(0)->SetOwner(3);
  w.Wall(0)->AddCopy(CMapPoint(45, 53));
  w.Wall(0)->AddCopy(CMapPoint(46, 53));
  w.Wall(3)->SetOwner(0);
  w.Wall(3)->AddCopy(CMapPoint(91, 71));
  w.SeaRouteNode(0)->Position() = CMapPoint(30, 30);
  w.SeaRouteNode(0)->SetLink(0, 1);
  w.SeaRouteNode(1)->Position() = CMapPoint(35, 31);
  w.SeaRouteNode(1)->SetLink(3, 0);

  // A used and a free record of every unit kind (the first free one follows the used one).
  CArmyUnit* army = w.ArmyUnit(0);
  army->CultureField().Assign(1);
  army->GeneralField() = 2;
  army->PositionField() = CMapPoint(42, 60);
  army->SetOrder(0, kTargetKindCity, 2);
  army->FoodField() = 2500;
  for (u32 s : {0u, 2u, 4u}) {  // slots 1 and 3 are gaps
    army->TroopSlot(s).BranchField().Assign(3);
    // The slots get 300, 302 and 304 soldiers, so they can be told apart: the layout test finds
    // 302 two slots of 6 bytes further on.
    army->TroopSlot(s).SoldiersField().Assign(300 + s);
    army->TroopSlot(s).StrengthField().Assign(70);
    army->TroopSlot(s).MoraleField().Assign(90);
  }
  army->TroopSlot(2).FlagRef().Set(1);
  // General 2 moves from the city into army 0. The three steps belong together: the person gets
  // the unit, leaves city 0's list, which becomes 7, 5, and the unit enters the city's unit list.
  w.General(2)->SetUnit(0);
  w.City(0)->RemoveGeneral(w.General(2));
  w.City(0)->AddUnit(army);
  CTransportUnit* transport = w.TransportUnit(0);
  transport->CultureField().Assign(1);
  transport->GeneralField() = 5;
  transport->GoldField() = 400;
  transport->FoodField() = 800;
  transport->SetOrderTo(2, kTargetKindCell, CMapPoint(44, 52));
  CWorkUnit* work = w.WorkUnit(0);
  work->CultureField().Assign(1);
  // General 5 is also named by the transport above and stays in city 0's list. Neither unit is
  // added to a city, so city 0's unit list holds just the army.
  work->GeneralField() = 5;
  work->SetWorkLeft(300);
  // The two flags take bits 10 and 11 of the job word, above the 300 left: 0x0C00 | 0x012C =
  // 0x0D2C.
  work->SetContinueFlag(true);
  work->SetLeaderStyleFlag(true);
  w.EnvoyUnit(0)->CultureField().Assign(0);
  w.EnvoyUnit(0)->GoldField() = 900;
  w.EnvoyUnit(0)->SetOrder(34, kTargetKindGeneral, 9);
  w.SpyUnit(0)->CultureField().Assign(0);
  w.SpyUnit(0)->GoldField() = 150;
  w.MoveUnit(0)->CultureField().Assign(6);
  w.MoveUnit(0)->SetOrder(49, kUnitKindArmy, 0);
  CCaravanUnit* caravan = w.CaravanUnit(0);
  caravan->CultureField().Assign(2);
  caravan->SetOriginCity(1);
  caravan->GoldField() = 50;
  // No product is set although goods 9 has an amount: the special value has to come back as
  // itself, not as a product index.
  caravan->ProductField().Assign(CCaravanUnit::kNoProduct);
  caravan->GoodsField(9) = 120;
  w.City(1)->AddUnit(caravan);
  w.MigrationUnit(0)->CultureField().Assign(4);
  w.MigrationUnit(0)->GoldField() = 5000;
  w.MigrationUnit(0)->FoodField() = 6000;
  w.Map().CellXY(42, 60).UnitAssign(0);
  w.Map().CellXY(42, 61).TerritoryCityAssign(0);

  // Player places 0 and 2 (1 stays empty); the slot of nation 3 with two years.
  w.SetPlayerSlot(0, goryeo);
  w.SetPlayerSlot(2, jin);
  // PlayerSlotOf below is used straight away, so the nation must have been assigned its slot
  // before.
  w.AssignPlayerSlot(goryeo);
  w.AssignPlayerSlot(jin);
  CPlayerSlot* slot = w.PlayerSlotOf(goryeo);
  slot->Year(0)->YearField() = 1194;
  slot->Year(0)->ValueField(1) = 3;
  slot->Year(1)->YearField() = 1195;
  // All four bytes differ and the top bit is set, so a wrong byte order or a cut to 16 bits would
  // show.
  slot->Year(1)->ValueField(12) = 0xDEADBEEFu;

  w.TurnOrder().SetEntry(0, 3);
  // Entry 1 stays unset between two used ones, and the file holds 80 for it.
  w.TurnOrder().SetEntry(2, 0);

  w.Chronicle().StoreEvent(1190, 2, kChronicleWar, "고려와 금의 전쟁", 12);
  w.Chronicle().StoreEvent(1194, 5, kChronicleWorld, "대기근", 255);
  CChronicleReign& reign = w.Chronicle().TakeReignSlot();
  reign.NationCodeField() = 12;
  reign.SetName("왕무");
  reign.SetSummary("한 줄\n두 줄");
  reign.PowerField() = 0x00012345u;
}

// A folder of its own for the saves, and the local time fixed.
class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    const char* tmp = std::getenv("TMPDIR");
    // Two random numbers in the name keep test runs side by side out of each other's folders.
    m_root = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarvas3-save-" + std::to_string(seed()) + std::to_string(seed());
    m_data = m_root + "/data";
    m_user = m_root + "/share/tarvas3";
    ASSERT_TRUE(MakeFolders(m_data));
    ASSERT_TRUE(MakeFolders(m_user));
    setenv("TARVAS3_DATA", m_data.c_str(), 1);
    // m_user must stay this folder plus "/tarvas3", or the tests would look for the saves in the
    // wrong place.
    setenv("XDG_DATA_HOME", (m_root + "/share").c_str(), 1);
    // The fields are year, month, day of the week, day, hour, minute, second and millisecond: 15
    // July 1998, 21:45. The header and column tests expect these numbers.
    const SYSTEMTIME time = {1998, 7, 3, 15, 21, 45, 0, 0};
    SetFixedLocalTime(&time);
    ResetPhaseServices();
  }
  void TearDown() override {
    SetFixedLocalTime(nullptr);
    for (const std::string& folder : {m_user, m_data}) {
      // remove() deletes a folder only when it is empty, so the files go first, then the folders
      // from the inside out: tarvas3 before share, share before the root.
      for (const std::string& name : FilesIn(folder)) std::remove((folder + "/" + name).c_str());
      std::remove(folder.c_str());
    }
    std::remove((m_root + "/share").c_str());
    std::remove(m_root.c_str());
  }

  static std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
      while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      closedir(dir);
    }
    // readdir promises no order; sorted names can be compared with a literal list.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> UserFiles() const { return FilesIn(m_user); }

  static void WriteBytes(const std::string& path, const std::vector<u8>& bytes) {
    // ASSERT_TRUE returns from this helper only: the calling test is marked as failed but runs on.
    ASSERT_TRUE(WriteFileReplacingAtPath(path, bytes.data(), bytes.size()));
  }
  std::vector<u8> UserFile(const char* name) const { return ReadBytes(m_user + "/" + name); }
  void PutUserFile(const char* name, const std::vector<u8>& bytes) const { WriteBytes(m_user + "/" + name, bytes); }

  // Saves or loads with the messages of the standard error stream kept.
  static bool Save(const char* baseName, std::string* messages = nullptr) {
    // GoogleTest allows one capture of stderr at a time, so the result is held back until the
    // capture has ended, for a failed save too.
    testing::internal::CaptureStderr();
    const bool saved = SaveGame(baseName);
    const std::string text = testing::internal::GetCapturedStderr();
    if (messages) *messages = text;
    return saved;
  }
  static bool Load(const char* baseName, std::string* messages = nullptr) {
    testing::internal::CaptureStderr();
    const bool loaded = LoadGame(baseName);
    const std::string text = testing::internal::GetCapturedStderr();
    if (messages) *messages = text;
    return loaded;
  }

  std::string m_root;
  std::string m_data;
  std::string m_user;
};

}  // namespace savetest
