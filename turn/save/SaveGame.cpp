/*
 * Turns the running game into the two files of a save slot and back. One field list,
 * GameStateFields, is walked in three ways: by a writer over the world, by a reader over scratch
 * records to check a file, and by a reader over the world to fill it; CStateView decides whether
 * the fields handed out are the world's or scratch ones. SaveGame builds both files in memory and
 * commits them together. LoadGame reads both, then ReadGameState runs the check, the table resets
 * and the filling pass in that order, because the resets wipe the running game held in g_World.
 */
#include "turn/save/SaveGame.h"

#include <cstdio>
#include <cstring>

#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "platform/loop/Clock.h"
#include "platform/files/Files.h"
#include "turn/Turn.h"
#include "turn/save/SaveArchive.h"
#include "turn/save/SaveRecords.h"
#include "world/Hash.h"
#include "world/Store.h"
#include "world/World.h"

namespace {

// Shown for a bad name, a file that can't be opened and any failed save; kDamaged is for a file
// that was found but whose length, mark or contents were refused.
const char kOpenFailed[] = "세이브 데이터를 여는데 실패했습니다.";
const char kDamaged[] = "세이브 데이터가 손상되었습니다.";

// A road's cells and a wall's points may make a state file this long at most.
constexpr std::size_t kStateFileMaxSize = kStateFileFixedSize + std::size_t(kRoadCount) * 65535 * 6 +
                                          std::size_t(kWallCount) * 65535 * 4;

// What the state field list walks: the world's own fields, or (to check a file before the
// world is touched) one scratch record per table and scratch state words.
class CStateView {
 public:
  // A null world selects the scratch fields for the whole life of the view; the world is borrowed,
  // not owned.
  explicit CStateView(CWorld* world) : m_world(world) {}

  // The accessors return references, so the same call serves a writer, which reads through it, and
  // a reader, which stores through it.
  u16& Year() { return m_world ? m_world->YearField() : m_year; }
  u8& Season() { return m_world ? m_world->SeasonField() : m_season; }
  u16& YearsElapsed() { return m_world ? m_world->YearsElapsedField() : m_yearsElapsed; }
  u8& TurnPosition() { return m_world ? m_world->TurnPositionField() : m_turnPosition; }
  // The world keeps a player's nation as a pointer while the file keeps an index, so this field
  // can't be handed out by reference and has a getter and a setter instead. kNationCount stands
  // for no nation and becomes a null pointer in the setter. Without a world the setter does
  // nothing.
  u8 PlayerNation(u32 i) const { return m_world ? m_world->IndexOf(m_world->PlayerSlot(i)) : u8(kNationCount); }
  void SetPlayerNation(u32 i, u8 nation) {
    if (m_world) m_world->SetPlayerSlot(i, nation < kNationCount ? m_world->Nation(nation) : nullptr);
  }
  // The player nations read and the nations that exist, for the check that each names one.
  void NotePlayerNation(u32 i, u8 nation) { m_playerBytes[i] = nation; }
  // Noted per nation because the scratch view has a single nation record, which the next nation
  // overwrites; asking it later would answer for the last one only.
  void NoteNation(u32 i, bool exists) { m_nationExists[i] = exists; }
  // A player byte equal to kNationCount means no nation and passes; a smaller one needs its nation
  // noted as existing. Meaningful only after all player bytes and all nations were noted.
  bool PlayerNationsExist() const {
    for (u8 nation : m_playerBytes)
      if (nation < kNationCount && !m_nationExists[nation]) return false;  // past it: failed already
    return true;
  }
  u8& MarketRate() { return m_world ? m_world->MarketRateField() : m_marketRate; }
  u32& EventBits(u32 i) { return m_world ? m_world->EventDoneBits()[i] : m_eventBits[i]; }
  u32& StoryBits() { return m_world ? m_world->StoryBits() : m_storyBits; }
  // Without a world the four bookmarks share one scratch pair, so the index i is ignored there.
  u16& Bookmark(u32 i, u32 xy) { return m_world ? m_world->Bookmark(i)[xy] : m_bookmark[xy]; }

  // Without a world every index gives the same record. A check may therefore rely on a record's
  // contents only until the next one is read into it, and a field list must replace what the
  // record held before, as RoadFields and WallFields do with their lists.
  CArea& Area(u32 i) { return m_world ? *m_world->Area(i) : m_area; }
  CProduct& Product(u32 i) { return m_world ? *m_world->Product(i) : m_product; }
  CCultureItem& CultureItem(u32 i) { return m_world ? *m_world->CultureItem(i) : m_cultureItem; }
  CTroopBranch& TroopBranch(u32 i) { return m_world ? *m_world->TroopBranch(i) : m_troopBranch; }
  CGeneral& Person(u32 i) { return m_world ? *m_world->General(i) : m_person; }
  CWife& Wife(u32 i) { return m_world ? *m_world->Wife(i) : m_wife; }
  CDaughter& Daughter(u32 i) { return m_world ? *m_world->Daughter(i) : m_daughter; }
  CRoad& Road(u32 i) { return m_world ? *m_world->Road(i) : m_road; }
  CSeaRouteNode& SeaRouteNode(u32 i) { return m_world ? *m_world->SeaRouteNode(i) : m_seaRouteNode; }
  CDebutEntry& Debut(u32 i) { return m_world ? *m_world->DebutEntry(i) : m_debut; }
  CArmyUnit& Army(u32 i) { return m_world ? *m_world->ArmyUnit(i) : m_army; }
  CTransportUnit& Transport(u32 i) { return m_world ? *m_world->TransportUnit(i) : m_transport; }
  CWorkUnit& Work(u32 i) { return m_world ? *m_world->WorkUnit(i) : m_work; }
  CAmbassadorUnit& Envoy(u32 i) { return m_world ? *m_world->EnvoyUnit(i) : m_envoy; }
  CSpyUnit& Spy(u32 i) { return m_world ? *m_world->SpyUnit(i) : m_spy; }
  CMoveUnit& Move(u32 i) { return m_world ? *m_world->MoveUnit(i) : m_move; }
  CCaravanUnit& Caravan(u32 i) { return m_world ? *m_world->CaravanUnit(i) : m_caravan; }
  CMigrationUnit& Migration(u32 i) { return m_world ? *m_world->MigrationUnit(i) : m_migration; }
  CCity& City(u32 i) { return m_world ? *m_world->City(i) : m_city; }
  CNation& Nation(u32 i) { return m_world ? *m_world->Nation(i) : m_nation; }
  CWall& Wall(u32 i) { return m_world ? *m_world->Wall(i) : m_wall; }
  CPlayerSlot& PlayerSlot(u32 i) { return m_world ? *m_world->PlayerSlotRecord(i) : m_playerSlot; }
  CMapCell& Cell(u32 i) { return m_world ? m_world->Map().Cells()[i] : m_cell; }

  u32& Options() { return m_world ? m_world->OptionsWord() : m_options; }
  u8& Disasters() { return m_world ? m_world->DisasterField() : m_disasters; }
  s32& Phase() { return m_world ? m_world->PhaseField() : m_phase; }
  s32& PreviousPhase() { return m_world ? m_world->PreviousPhaseField() : m_previousPhase; }
  // Turn order entries are reached by value through the world's turn order, so they follow the
  // getter and setter pattern of the player nations.
  u8 TurnOrderEntry(u32 i) const { return m_world ? m_world->TurnOrder().Entry(static_cast<int>(i)) : u8(kNationCount); }
  void SetTurnOrderEntry(u32 i, u8 nation) {
    if (m_world) m_world->TurnOrder().SetEntry(static_cast<int>(i), nation);
  }
  u16& NextDeadId() { return m_world ? m_world->NextDeadIdField() : m_nextDeadId; }
  u8& StepCounter() { return m_world ? m_world->StepCounterField() : m_stepCounter; }
  u8& EndKind() { return m_world ? m_world->EndKindField() : m_endKind; }
  u8& ActingNation() { return m_world ? m_world->ActingNationByte() : m_actingNation; }
  CCityList& CityList() { return m_world ? m_world->CityList() : m_cityList; }

 private:
  CWorld* m_world;
  u16 m_year = 0;
  u8 m_season = 0;
  u16 m_yearsElapsed = 0;
  u8 m_turnPosition = 0;
  // Filled in both modes, since the cross-check of players against nations is part of the field
  // list and runs on every walk.
  u8 m_playerBytes[kPlayerCount] = {};
  bool m_nationExists[kNationCount] = {};
  u8 m_marketRate = 0;
  u32 m_eventBits[3] = {};
  u32 m_storyBits = 0;
  u16 m_bookmark[2] = {};
  CArea m_area;
  CProduct m_product;
  CCultureItem m_cultureItem;
  CTroopBranch m_troopBranch;
  CGeneral m_person;
  CWife m_wife;
  CDaughter m_daughter;
  CRoad m_road;
  CSeaRouteNode m_seaRouteNode;
  CDebutEntry m_debut;
  CArmyUnit m_army;
  CTransportUnit m_transport;
  CWorkUnit m_work;
  CAmbassadorUnit m_envoy;
  CSpyUnit m_spy;
  CMoveUnit m_move;
  CCaravanUnit m_caravan;
  CMigrationUnit m_migration;
  CCity m_city;
  CNation m_nation;
  CWall m_wall;
  CPlayerSlot m_playerSlot;
  CMapCell m_cell;
  u32 m_options = 0;
  u8 m_disasters = 0;
  s32 m_phase = 0;
  s32 m_previousPhase = 0;
  u16 m_nextDeadId = 0;
  u8 m_stepCounter = 0;
  u8 m_endKind = 0;
  u8 m_actingNation = 0;
  CCityList m_cityList;
};

// Walks count records in index order. The record function picks the world's record or the scratch
// one, the fields function is the record's layout; nothing about the count goes into the file, so
// changing a table's count changes the layout.
template <class A, class R, class F>
void Table(A& a, u32 count, R record, F fields) {
  for (u32 i = 0; i < count; ++i) fields(a, record(i));
}

// Sections 2 to 19 of the state file.
template <class A>
void GameStateFields(A& a, CStateView& w) {
  // The order of the calls from here to the end is the file's layout. Moving, adding or dropping
  // one shifts every later field and makes existing saves unreadable.
  a.U16(w.Year());
  // Both bounds belong to the range, as the last valid entry given as the upper bound for the turn
  // position shows.
  a.Range(w.Season(), 0, 5);
  a.U16(w.YearsElapsed());
  a.Range(w.TurnPosition(), 0, CTurnOrder::kEntries - 1);
  for (u32 i = 0; i < kPlayerCount; ++i) {
    // A local copy goes through the archive: a writer stores the index taken from the world, a
    // reader overwrites the copy, and the setter then puts it back. The nation records themselves
    // are filled further down in the same walk, so the pointer set here leads to a record that is
    // still empty.
    u8 nation = w.PlayerNation(i);
    a.Index(nation, kNationCount);
    w.NotePlayerNation(i, nation);
    if constexpr (A::kReading) w.SetPlayerNation(i, nation);
  }
  a.U8(w.MarketRate());
  for (u32 i = 0; i < 3; ++i) a.U32(w.EventBits(i));
  a.U32(w.StoryBits());
  for (u32 i = 0; i < 4; ++i) {
    a.U16(w.Bookmark(i, 0));
    a.U16(w.Bookmark(i, 1));
  }

  // The 22 tables, each without its spare record.
  Table(a, kAreaCount, [&](u32 i) -> CArea& { return w.Area(i); }, AreaFields<A>);
  Table(a, kProductCount, [&](u32 i) -> CProduct& { return w.Product(i); }, ProductFields<A>);
  Table(a, kCultureItemCount, [&](u32 i) -> CCultureItem& { return w.CultureItem(i); }, CultureItemFields<A>);
  Table(a, kTroopBranchCount, [&](u32 i) -> CTroopBranch& { return w.TroopBranch(i); }, TroopBranchFields<A>);
  Table(a, kPersonCount, [&](u32 i) -> CGeneral& { return w.Person(i); }, PersonFields<A>);
  Table(a, kWifeCount, [&](u32 i) -> CWife& { return w.Wife(i); }, WifeFields<A>);
  Table(a, kDaughterCount, [&](u32 i) -> CDaughter& { return w.Daughter(i); }, DaughterFields<A>);
  Table(a, kRoadCount, [&](u32 i) -> CRoad& { return w.Road(i); }, RoadFields<A>);
  Table(a, kSeaRouteNodeCount, [&](u32 i) -> CSeaRouteNode& { return w.SeaRouteNode(i); }, SeaRouteNodeFields<A>);
  Table(a, kDebutCount, [&](u32 i) -> CDebutEntry& { return w.Debut(i); }, DebutFields<A>);
  Table(a, kUnitTableCount, [&](u32 i) -> CArmyUnit& { return w.Army(i); }, ArmyUnitFields<A>);
  Table(a, kUnitTableCount, [&](u32 i) -> CTransportUnit& { return w.Transport(i); },
        CargoUnitFields<A, CTransportUnit>);
  Table(a, kUnitTableCount, [&](u32 i) -> CWorkUnit& { return w.Work(i); }, WorkUnitFields<A>);
  Table(a, kUnitTableCount, [&](u32 i) -> CAmbassadorUnit& { return w.Envoy(i); }, GoldUnitFields<A, CAmbassadorUnit>);
  Table(a, kUnitTableCount, [&](u32 i) -> CSpyUnit& { return w.Spy(i); }, GoldUnitFields<A, CSpyUnit>);
  // A move unit has nothing beyond the common unit fields, so its record is the 11 bytes of the
  // base.
  Table(a, kUnitTableCount, [&](u32 i) -> CMoveUnit& { return w.Move(i); }, [](A& ar, CMoveUnit& u) {
    UnitBaseFields(ar, u);
  });
  Table(a, kCaravanCount, [&](u32 i) -> CCaravanUnit& { return w.Caravan(i); }, CaravanUnitFields<A>);
  Table(a, kMigrationCount, [&](u32 i) -> CMigrationUnit& { return w.Migration(i); },
        CargoUnitFields<A, CMigrationUnit>);
  Table(a, kCityCount, [&](u32 i) -> CCity& { return w.City(i); }, CityFields<A>);
  // Written out instead of using Table because the existence of each nation must be noted right
  // after its fields are through.
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation& nation = w.Nation(i);
    NationFields(a, nation);
    w.NoteNation(i, nation.Exists());
  }
  // A player's nation must be one of the file's nations.
  a.Require(w.PlayerNationsExist());
  Table(a, kWallCount, [&](u32 i) -> CWall& { return w.Wall(i); }, WallFields<A>);
  Table(a, kPlayerCount, [&](u32 i) -> CPlayerSlot& { return w.PlayerSlot(i); }, PlayerSlotFields<A>);

  // The cell's index is passed along because the checks on a cell depend on whether its place lies
  // on the map.
  for (u32 i = 0; i < static_cast<u32>(kMapCellCount); ++i) MapCellFields(a, w.Cell(i), i);

  a.U32(w.Options());
  a.U8(w.Disasters());
  // The previous phase is written first and read back into the current phase: a loaded game
  // resumes in the phase from which the save was asked for, the save phase its previous one.
  s32& first = A::kReading ? w.Phase() : w.PreviousPhase();
  // With phase 7 and previous phase 3 the file holds 3, then 7; reading makes 3 the phase and 7
  // the previous phase.
  s32& second = A::kReading ? w.PreviousPhase() : w.Phase();
  a.RangeS32(first, -1, 13);
  a.RangeS32(second, -1, 13);
  // As with the player nations, the entry passes through a local copy and is stored only when
  // reading.
  for (u32 i = 0; i < static_cast<u32>(CTurnOrder::kEntries); ++i) {
    u8 nation = w.TurnOrderEntry(i);
    a.Index(nation, kNationCount);
    if constexpr (A::kReading) w.SetTurnOrderEntry(i, nation);
  }
  // Four overlapping two-byte pieces of the world's words: the end-of-game kind and the acting
  // nation are written twice each, and the later copy is the one that stays when read.
  a.U16(w.NextDeadId());
  a.Range(w.StepCounter(), 0, kSeasonStepCount - 1);
  a.U8(w.EndKind());
  a.U8(w.EndKind());
  a.Index(w.ActingNation(), kNationCount);
  a.Index(w.ActingNation(), kNationCount);
  // Fills up the eight bytes of the four pieces: two for the dead id, one for the step, two for
  // the end kind, two for the acting nation and this one.
  a.Reserved(1);
  a.CityList(w.CityList());
}

void FillHeader(CSaveHeader& header, const char* baseName) {
  // Must come first: it sets the valid mark and zeroes the time and the names, so a stamp made
  // before it would be lost and a name not set below stays empty.
  header.Clear();
  StoreName(header.NameField(), CSaveHeader::kNameSize, baseName);
  header.StampTime();
  const u8 acting = g_World.ActingNationByte();
  // With no acting nation both the king's and the nation's names stay empty, and a nation without
  // a king leaves just the king's name empty.
  if (acting != kNationCount) {
    CNation* nation = g_World.Nation(acting);
    if (const CGeneral* king = nation->King()) StoreName(header.KingField(), CSaveHeader::kKingSize, king->Name());
    StoreName(header.NationField(), CSaveHeader::kNationSize, nation->Name());
  }
  header.PlayersField() = static_cast<u8>(g_World.PlayerNationCount());
}

// Writes the bytes into a replacing file; false when the write fell short.
bool WriteAllBytes(HANDLE file, const std::vector<u8>& bytes) {
  // A write can report success and still store fewer bytes, so the count is compared as well.
  DWORD written = 0;
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

// Kept apart so that LoadGame can choose its message: kMissing when the file could not be opened,
// kUnreadable when it was opened but refused.
enum class CReadResult { kRead, kMissing, kUnreadable };

// The whole file of that name (the user's folder first, then the data); unreadable when it
// is longer than maxSize bytes or a read falls short.
CReadResult ReadWholeFile(const char* name, std::size_t maxSize, std::vector<u8>& out) {
  HANDLE file = CreateFile(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return CReadResult::kMissing;
  // The high half of the size catches files of 4 GB and more, whose low half alone could look
  // small enough.
  DWORD high = 0;
  const DWORD size = GetFileSize(file, &high);
  CReadResult result = CReadResult::kUnreadable;
  if (size != INVALID_FILE_SIZE && high == 0 && size <= maxSize) {
    // The size was limited before this, so a huge file can't force a huge allocation. An empty
    // file is within the limit and may come back as read, which is why the caller tests the length
    // it needs.
    out.resize(size);
    DWORD read = 0;
    if (ReadFile(file, out.data(), size, &read, nullptr) && read == size) result = CReadResult::kRead;
  }
  CloseHandle(file);
  return result;
}

bool MakeFileNames(const char* baseName, char* state, char* chronicle) {
  // Two characters are needed beyond the base name, the suffix letter and the terminator. The
  // names go into buffers of MAX_PATH characters: "User3.zd" gives "User3.zdp" and "User3.zdc". A
  // null or empty base name is refused, and the buffers are then left unset.
  if (!baseName || baseName[0] == '\0' || std::strlen(baseName) + 2 > MAX_PATH) return false;
  std::snprintf(state, MAX_PATH, "%sp", baseName);
  std::snprintf(chronicle, MAX_PATH, "%sc", baseName);
  return true;
}

}  // namespace

// ---- header ----

int CompareSaveTimes(const CSaveTime& a, const CSaveTime& b) {
  // The fields are 8 and 16 bits wide and are subtracted as int, so an earlier time gives a true
  // negative number: year 2001 against 2003 gives -2. Only the sign carries meaning across fields.
  if (a.year != b.year) return a.year - b.year;
  if (a.month != b.month) return a.month - b.month;
  if (a.day != b.day) return a.day - b.day;
  if (a.hour != b.hour) return a.hour - b.hour;
  return a.minute - b.minute;
}

void CSaveHeader::Clear() {
  // Clears the extra last byte too, which is what ends a name that fills its whole field.
  std::memset(m_name, 0, sizeof m_name);
  m_mark = kValidMark;
  m_time = CSaveTime();
  std::memset(m_king, 0, sizeof m_king);
  std::memset(m_nation, 0, sizeof m_nation);
  m_players = 0;
}

void CSaveHeader::StampTime() {
  // Seconds are dropped, so two saves within one minute compare as equal. The narrowing casts lose
  // nothing, as months, days, hours and minutes fit in a byte.
  SYSTEMTIME now{};
  GetLocalTime(&now);
  m_time.year = now.wYear;
  m_time.month = static_cast<u8>(now.wMonth);
  m_time.day = static_cast<u8>(now.wDay);
  m_time.hour = static_cast<u8>(now.wHour);
  m_time.minute = static_cast<u8>(now.wMinute);
}

int CSaveHeader::SlotNumber() const {
  // For "User12.zd" the dot is at index 6; stepping back over '2' and '1' stops at 'r', so first
  // is 4 and the result is 12.
  int dot = -1;
  for (int i = 0; i < static_cast<int>(kSaveBaseNameMax) && m_name[i] != '\0'; ++i)
    if (m_name[i] == '.') dot = i;
  // Covers a name without a dot (-1) and one that begins with it (0), where no digit can come
  // before. A slot really numbered 0 gives the same result.
  if (dot <= 0) return 0;
  int first = dot;
  while (first > 0 && dot - first < 5 && m_name[first - 1] >= '0' && m_name[first - 1] <= '9') --first;
  // At most five digits were taken, so the number stays at or below 99999 and can't overflow.
  int number = 0;
  for (int i = first; i < dot; ++i) number = number * 10 + (m_name[i] - '0');
  return number;
}

// ---- state ----

void WriteGameState(std::vector<u8>& out) {
  // Appends to what out already holds; SaveGame relies on this to put the header in front,
  // SavedStateChecksum to put state and chronicle in one buffer.
  CSaveWriter writer(out, g_World);
  CStateView view(&g_World);
  GameStateFields(writer, view);
}

bool CheckGameState(const u8* data, std::size_t size, std::size_t* failedAt) {
  // Neither the reader nor the view gets a world here, so the walk changes nothing but scratch
  // records.
  CSaveReader reader(data, size, nullptr);
  CStateView scratch(nullptr);
  GameStateFields(reader, scratch);
  std::size_t at = 0;
  bool ok = true;
  if (reader.Failed()) {
    at = reader.FailedAt();
    ok = false;
  } else if (!reader.AtEnd()) {
    // A longer file is no file of this layout either.
    at = reader.Position();
    ok = false;
  }
  // The offset counts from the data given, not from the start of the file: LoadGame passes the
  // bytes after the 58-byte header, so place 0 is byte 58 of the file. It is 0 on success too, so
  // the return value must be tested first.
  if (failedAt) *failedAt = at;
  return ok;
}

void ResetSavedTables() {
  // Nothing here can be undone, so a load calls it only after the whole state passed the check.
  CWorld& w = g_World;
  w.ResetWalls(0);
  w.ResetRoads(0);
  w.ResetDebuts(0);
  w.ResetWives(0);
  w.ResetDaughters(0);
  w.ResetArmyUnits(0);
  w.ResetTransportUnits(0);
  w.ResetWorkUnits(0);
  w.ResetAmbassadorUnits(0);
  w.ResetSpyUnits(0);
  w.ResetMoveUnits(0);
  w.ResetCaravanUnits(0);
  w.ResetMigrationUnits(0);
  w.ResetPlayerSlots(0);
  w.ResetPersons(0);
  w.ResetCities(0);
  w.ResetNations(0);
}

bool ReadGameState(const u8* data, std::size_t size) {
  // The bytes are walked twice, first into scratch records and then into the world. The second
  // walk sees the same bytes under the same rules, which is why its outcome is not tested again.
  if (!CheckGameState(data, size)) return false;
  ResetSavedTables();
  CWorld& w = g_World;
  // The turn order is not one of the tables reset above and is cleared separately before its
  // entries are set.
  w.TurnOrder().Clear();
  CSaveReader reader(data, size, &w);
  CStateView view(&w);
  GameStateFields(reader, view);
  // The sound manager keeps its own switches, so they are set once the walk has put the saved
  // options word into the world; any earlier they would follow the old game's options.
  theSoundManager.SetMusicOn(w.Option(kOptionMusic) != 0 ? TRUE : FALSE);
  theSoundManager.SetEffectsOn(w.Option(kOptionSoundEffects) != 0 ? TRUE : FALSE);
  return true;
}

void WriteChronicle(std::vector<u8>& out) {
  CSaveWriter writer(out, g_World);
  ChronicleFields(writer, g_World.Chronicle());
}

std::uint64_t SavedStateChecksum() {
  std::vector<u8> bytes;
  // The reserve covers a state without road cells and wall points; the buffer grows past it when
  // there are some.
  bytes.reserve(kStateFileFixedSize + kChronicleFileSize);
  // The header is left out because it holds the time of the save, which would make equal games
  // differ.
  WriteGameState(bytes);
  WriteChronicle(bytes);
  CWorldHash h;
  h.Bytes(bytes.data(), bytes.size());
  return h.Result();
}

// ---- the slot's two files ----

bool SaveGame(const char* baseName) {
  char stateName[MAX_PATH];
  char chronicleName[MAX_PATH];
  if (!MakeFileNames(baseName, stateName, chronicleName)) {
    GameMessageBox("%s", kOpenFailed);
    return false;
  }
  // Both files are built in memory before either is opened, so no replacing file is begun until
  // there is something complete to write.
  std::vector<u8> state;
  state.reserve(kStateFileFixedSize);
  CSaveHeader header;
  FillHeader(header, baseName);
  CSaveWriter headerWriter(state, g_World);
  header.Fields(headerWriter);
  WriteGameState(state);
  std::vector<u8> chronicle;
  chronicle.reserve(kChronicleFileSize);
  WriteChronicle(chronicle);

  HANDLE stateFile = BeginReplaceFile(stateName);
  // The second file is not begun when the first failed, so testing the chronicle's handle below
  // covers both failures, and there is at most the state file to cancel.
  HANDLE chronicleFile = stateFile == INVALID_HANDLE_VALUE ? INVALID_HANDLE_VALUE : BeginReplaceFile(chronicleName);
  if (chronicleFile == INVALID_HANDLE_VALUE) {
    if (stateFile != INVALID_HANDLE_VALUE) CancelReplaceFile(stateFile);
    GameMessageBox("%s", kOpenFailed);
    return false;
  }
  // Both files are renamed only when both were written whole; otherwise the previous save stays.
  const bool written = WriteAllBytes(stateFile, state) && WriteAllBytes(chronicleFile, chronicle);
  if (!written) {
    // Both are cancelled even when just one write failed, since a new state beside an old
    // chronicle would mix two games.
    CancelReplaceFile(stateFile);
    CancelReplaceFile(chronicleFile);
    GameMessageBox("%s", kOpenFailed);
    return false;
  }
  // Both handles go into one call so that the pair is replaced as a unit.
  if (!CommitReplaceFiles(stateFile, chronicleFile)) {
    GameMessageBox("%s", kOpenFailed);
    return false;
  }
  return true;
}

bool LoadGame(const char* baseName) {
  char stateName[MAX_PATH];
  char chronicleName[MAX_PATH];
  std::vector<u8> state;
  const CReadResult stateRead =
      MakeFileNames(baseName, stateName, chronicleName) ? ReadWholeFile(stateName, kStateFileMaxSize, state)
                                                        : CReadResult::kMissing;
  // A base name that could not be made into file names counts as missing. Returning here also
  // matters for the next read, as the chronicle's name is unset in that case.
  if (stateRead == CReadResult::kMissing) {
    GameMessageBox("%s", kOpenFailed);
    return false;
  }
  std::vector<u8> chronicle;
  const CReadResult chronicleRead = ReadWholeFile(chronicleName, kChronicleFileSize, chronicle);
  // The limit given to the read catches a longer file, the length test a shorter one.
  const bool chronicleOk = chronicleRead == CReadResult::kRead && chronicle.size() == kChronicleFileSize;

  // The header is not read further: the slot list judges it.
  const bool marked = stateRead == CReadResult::kRead && state.size() >= kSaveHeaderSize &&
                      state[CSaveHeader::kNameSize] == CSaveHeader::kValidMark;
  // The mark test comes first because it also proves that the state holds at least a full header;
  // without that the subtraction would wrap around to a huge size. An unreadable state file ends
  // up here too, since it is not marked.
  if (!marked || !ReadGameState(state.data() + kSaveHeaderSize, state.size() - kSaveHeaderSize)) {
    GameMessageBox("%s", kDamaged);
    return false;
  }
  // Reached only with the new state in the world, so a problem with the chronicle is reported but
  // does not make the load fail.
  CChronicle& store = g_World.Chronicle();
  if (chronicleOk) {
    CSaveReader reader(chronicle.data(), chronicle.size(), &g_World);
    ChronicleFields(reader, store);
    store.TerminateTexts();
  } else {
    // The state stands loaded; no chronicle of another game stays beside it.
    store.Clear();
    GameMessageBox("%s", chronicleRead == CReadResult::kMissing ? kOpenFailed : kDamaged);
  }
  return true;
}
