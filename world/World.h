// The one global game object: every record table of the world in place, the map, the battle,
// the chronicle, the player slots and the state words of the turn-phase machine.
//
// Every table has one spare record after its last real one; its index (the table's count)
// means none, so an accessor given none, or any index past the table, yields that record.
#pragma once
#include <cstdint>

#include "app/map/MapEffect.h"
#include "battle/Battle.h"
#include "dialogs/Chronicle.h"
#include "dialogs/WarReport.h"
#include "turn/PlayerSlot.h"
#include "units/diplomacy/AmbassadorUnit.h"
#include "units/army/ArmyUnit.h"
#include "units/transport/CaravanUnit.h"
#include "units/transport/MigrationUnit.h"
#include "units/MoveUnit.h"
#include "units/diplomacy/SpyUnit.h"
#include "units/transport/TransportUnit.h"
#include "units/command/UnitController.h"
#include "units/work/WorkUnit.h"
#include "world/map/Area.h"
#include "world/city/City.h"
#include "world/city/CultureItem.h"
#include "world/person/Daughter.h"
#include "world/person/General.h"
#include "world/Lists.h"
#include "world/nation/Nation.h"
#include "world/city/Product.h"
#include "world/map/Road.h"
#include "world/map/SeaRouteNode.h"
#include "world/city/TroopBranch.h"
#include "world/map/Wall.h"
#include "world/person/Wife.h"
#include "world/map/WorldMap.h"

class CNewRulerStore;
class CTarvas3Doc;

// Table sizes (the index of each table's spare record); regions, roads and sea-route nodes
// have theirs beside their records.
constexpr int kNationCount = 80;
constexpr int kCityCount = 80;
constexpr int kProductCount = 31;
constexpr int kCultureItemCount = 80;
constexpr int kTroopBranchCount = 24;
constexpr int kDebutCount = 100;
constexpr int kPersonCount = 500;
constexpr int kWifeCount = 200;
constexpr int kDaughterCount = 200;
constexpr int kUnitTableCount = 500;  // each kind but caravans and migrations
constexpr int kCaravanCount = 1000;
constexpr int kMigrationCount = 80;
constexpr int kPlayerCount = 8;

// Bits of the options word.
constexpr u32 kOptionMusic = BitsMask<u32>(1, 4);          // 0 off, 1..7 one region, 8 automatic
constexpr u32 kOptionSoundEffects = BitsMask<u32>(5, 5);
constexpr u32 kOptionMovieMode = BitsMask<u32>(6, 6);
constexpr u32 kOptionMessageSpeed = BitsMask<u32>(7, 8);   // 0 fast, 1 normal, 2 slow
constexpr u32 kOptionBriefInfo = BitsMask<u32>(9, 9);      // other nations' information brief
constexpr u32 kOptionOwnWars = BitsMask<u32>(10, 11);      // 0 watch, 1 ask, 2 do not watch
constexpr u32 kOptionOwnTerritory = BitsMask<u32>(12, 12);
constexpr u32 kOptionOtherTerritories = BitsMask<u32>(13, 13);
constexpr u32 kOptionRoads = BitsMask<u32>(14, 14);
constexpr u32 kOptionTutorialPending = BitsMask<u32>(15, 15);
constexpr u32 kOptionUnits = BitsMask<u32>(16, 16);
constexpr u32 kOptionScenario = BitsMask<u32>(28, 29);

// The options word as constructed.
constexpr u32 kOptionsAtConstruction = (8u << 1) | (1u << 5) | (1u << 6) | (1u << 7) | (1u << 10) |
                                       (1u << 12) | (1u << 13) | (1u << 16);

// The six seasons' names.
extern const char* const kSeasonNames[6];

// One entry of the schedule of persons waiting for their debut.
struct CDebutEntry {
  u16 m_person = 0;
  u16 m_year = 1188;
  u8 m_nation = 0;

  void Reset() {
    m_person = kPersonCount;
    m_year = 1188;
    m_nation = kNationCount;
  }
  void Hash(CWorldHash& h) const {
    h.U16(m_person);
    h.U16(m_year);
    h.U8(m_nation);
  }
};

// The order in which the nations take their turns this season; 80 marks an empty entry.
class CTurnOrder {
 public:
  static constexpr int kEntries = 81;

  CTurnOrder() { Clear(); }
  void Clear();
  CNation* NationAt(u8 position) const;
  void Remove(const CNation* nation);
  int FillShuffled(const CNationList& nations);
  int GapFrom(u32 position) const;

  u8 Entry(int i) const { return m_entries[i]; }
  void SetEntry(int i, u8 nation) { m_entries[i] = nation; }
  void Hash(CWorldHash& h) const { h.Array(m_entries); }

 private:
  u8 m_entries[kEntries];
};

class CWorld {
 public:
  CWorld();
  ~CWorld();
  CWorld(const CWorld&) = delete;
  CWorld& operator=(const CWorld&) = delete;

  // ---- record accessors ----
  CArea* Area(u32 i) { return &m_areas[Clamp(i, kAreaCount)]; }
  CNation* Nation(u32 i) { return &m_nations[Clamp(i, kNationCount)]; }
  CCity* City(u32 i) { return &m_cities[Clamp(i, kCityCount)]; }
  CProduct* Product(u32 i) { return &m_products[Clamp(i, kProductCount)]; }
  CCultureItem* CultureItem(u32 i) { return &m_cultureItems[Clamp(i, kCultureItemCount)]; }
  CTroopBranch* TroopBranch(u32 i) { return &m_troopBranches[Clamp(i, kTroopBranchCount)]; }
  CRoad* Road(u32 i) { return &m_roads[Clamp(i, kRoadCount)]; }
  CWall* Wall(u32 i) { return &m_walls[Clamp(i, kWallCount)]; }
  CSeaRouteNode* SeaRouteNode(u32 i) { return &m_seaRouteNodes[Clamp(i, kSeaRouteNodeCount)]; }
  CDebutEntry* DebutEntry(u32 i) { return &m_debuts[Clamp(i, kDebutCount)]; }
  CGeneral* General(u32 i) { return &m_persons[Clamp(i, kPersonCount)]; }
  CWife* Wife(u32 i) { return &m_wives[Clamp(i, kWifeCount)]; }
  CDaughter* Daughter(u32 i) { return &m_daughters[Clamp(i, kDaughterCount)]; }
  CArmyUnit* ArmyUnit(u32 i) { return &m_armyUnits[Clamp(i, kUnitTableCount)]; }
  CTransportUnit* TransportUnit(u32 i) { return &m_transportUnits[Clamp(i, kUnitTableCount)]; }
  CWorkUnit* WorkUnit(u32 i) { return &m_workUnits[Clamp(i, kUnitTableCount)]; }
  CAmbassadorUnit* EnvoyUnit(u32 i) { return &m_envoyUnits[Clamp(i, kUnitTableCount)]; }
  CSpyUnit* SpyUnit(u32 i) { return &m_spyUnits[Clamp(i, kUnitTableCount)]; }
  CMoveUnit* MoveUnit(u32 i) { return &m_moveUnits[Clamp(i, kUnitTableCount)]; }
  CCaravanUnit* CaravanUnit(u32 i) { return &m_caravanUnits[Clamp(i, kCaravanCount)]; }
  CMigrationUnit* MigrationUnit(u32 i) { return &m_migrationUnits[Clamp(i, kMigrationCount)]; }
  CWorldMap& Map() { return m_map; }
  CMapEffect& MapEffect() { return m_mapEffect; }
  CUnitController& UnitController() { return m_unitController; }
  CBattle& Battle() { return m_battle; }
  CChronicle& Chronicle() { return m_chronicle; }
  CWarReport& WarReport() { return m_warReport; }
  CNewRulerStore* NewRulerStore() { return m_setup; }
  CCityList& CityList() { return m_cityList; }
  CTurnOrder& TurnOrder() { return m_turnOrder; }
  // Player-nation pointer i (0..7); null when empty.
  CNation* PlayerSlot(u32 i) const { return i < kPlayerCount ? m_playerNations[i] : nullptr; }
  // Sets player-nation pointer i (0..7) as it stands, the player slots left alone (the save
  // game's reader); nothing for another i.
  void SetPlayerSlot(u32 i, CNation* nation) {
    if (i < kPlayerCount) m_playerNations[i] = nation;
  }
  CPlayerSlot* PlayerSlotRecord(u32 i) { return i < kPlayerCount ? &m_playerSlots[i] : nullptr; }

  // Table index of a record from its address; the table's count when it is not one of them.
  u8 IndexOf(const CArea* p) const { return static_cast<u8>(IndexIn(p, m_areas)); }
  u8 IndexOf(const CNation* p) const { return static_cast<u8>(IndexIn(p, m_nations)); }
  u8 IndexOf(const CCity* p) const { return static_cast<u8>(IndexIn(p, m_cities)); }
  u8 IndexOf(const CProduct* p) const { return static_cast<u8>(IndexIn(p, m_products)); }
  u8 IndexOf(const CCultureItem* p) const { return static_cast<u8>(IndexIn(p, m_cultureItems)); }
  u8 IndexOf(const CTroopBranch* p) const { return static_cast<u8>(IndexIn(p, m_troopBranches)); }
  u8 IndexOf(const CRoad* p) const { return static_cast<u8>(IndexIn(p, m_roads)); }
  u8 IndexOf(const CWall* p) const { return static_cast<u8>(IndexIn(p, m_walls)); }
  u8 IndexOf(const CSeaRouteNode* p) const { return static_cast<u8>(IndexIn(p, m_seaRouteNodes)); }
  u16 IndexOf(const CGeneral* p) const { return static_cast<u16>(IndexIn(p, m_persons)); }
  u8 IndexOf(const CWife* p) const { return static_cast<u8>(IndexIn(p, m_wives)); }
  u8 IndexOf(const CDaughter* p) const { return static_cast<u8>(IndexIn(p, m_daughters)); }

  // ---- state words ----
  u16& YearField() { return m_year; }
  u16 Year() const { return m_year; }
  u8& SeasonField() { return m_season; }
  u8 Season() const { return m_season; }
  u16& YearsElapsedField() { return m_yearsElapsed; }
  u16 StartYear() const { return static_cast<u16>(m_year - m_yearsElapsed); }
  u8& TurnPositionField() { return m_turnPosition; }
  u8& MarketRateField() { return m_marketRate; }
  u32& OptionsWord() { return m_options; }
  u32 Options() const { return m_options; }
  u32 Option(u32 mask) const { return GetFieldU32(m_options, mask); }
  void SetOption(u32 mask, u32 value) { SetFieldU32(m_options, mask, value); }
  CFieldRef32 OptionRef(u32 mask) { return CFieldRef32(m_options, mask); }
  u32 MusicOption() const { return Option(kOptionMusic); }
  void SetOptionBit12(bool on) { SetOption(kOptionOwnTerritory, on ? 1 : 0); }
  void SetOptionBit13(bool on) { SetOption(kOptionOtherTerritories, on ? 1 : 0); }
  void SetOptionBit16(bool on) { SetOption(kOptionUnits, on ? 1 : 0); }
  u8& DisasterField() { return m_disasters; }
  CTarvas3Doc*& DocumentField() { return m_document; }
  s32& PhaseField() { return m_phase; }
  s32 Phase() const { return m_phase; }
  s32& PreviousPhaseField() { return m_previousPhase; }
  s32 PreviousPhase() const { return m_previousPhase; }
  u16& NextDeadIdField() { return m_nextDeadId; }
  u8& StepCounterField() { return m_stepCounter; }
  u8& EndKindField() { return m_endKind; }
  u8& ActingNationByte() { return m_actingNation; }
  u32* EventDoneBits() { return m_eventDone; }
  void ClearEventDoneBits() { m_eventDone[0] = m_eventDone[1] = m_eventDone[2] = 0; }
  // Bit k of the 96 done bits; false for k past them.
  bool IsEventDone(u32 k) const { return k < 96 && (m_eventDone[k / 32] >> (k % 32) & 1u) != 0; }
  // Set or clear bit k; nothing for k past the 96 bits.
  void MarkEventDone(u32 k) {
    if (k < 96) m_eventDone[k / 32] |= 1u << (k % 32);
  }
  void ClearEventDone(u32 k) {
    if (k < 96) m_eventDone[k / 32] &= ~(1u << (k % 32));
  }
  u32& StoryBits() { return m_storyBits; }
  bool IsStoryBitSet(u32 k) const { return k < 32 && (m_storyBits >> k & 1u) != 0; }
  // A player's king died without a named heir; set by the succession and cleared when the
  // next one begins. Not part of the saved state.
  bool& HeirlessFlagField() { return m_heirless; }
  u16* Bookmark(u32 i) { return m_bookmarks[i < 4 ? i : 3]; }
  u8& WarMusicField() { return m_warMusic; }

  // ---- resets: each record from n up to and including the spare record ----
  void ResetNations(u8 n);
  void ResetCities(u8 n);
  void ResetRoads(u8 n);
  void ResetWalls(u8 n);
  void ResetDebuts(u16 n);
  void ResetPersons(u16 n);
  void ResetWives(u8 n);
  void ResetDaughters(u8 n);
  void ResetArmyUnits(u16 n);
  void ResetTransportUnits(u16 n);
  void ResetWorkUnits(u16 n);
  void ResetAmbassadorUnits(u16 n);
  void ResetSpyUnits(u16 n);
  void ResetMoveUnits(u16 n);
  void ResetCaravanUnits(u16 n);
  void ResetMigrationUnits(u16 n);
  void ResetPlayerSlots(u32 n);
  void ResetSetup();

  // ---- finders and counts ----
  CNation* FreeNationSlot();
  CCity* FreeCitySlot();
  CRoad* FreeRoadSlot();
  CWall* FreeWallSlot();
  CGeneral* FreePersonSlot();
  CWife* FreeWifeSlot();
  CDaughter* FreeDaughterSlot();
  CUnit* FreeUnitSlot(u32 kind);
  CUnit* UnitById(s32 id);
  CDebutEntry* DebutOf(const CGeneral* person);
  int NationCount() const;
  int CityCount() const;
  int PersonCount() const;
  int WifeCount() const;
  int DaughterCount() const;

  // ---- player nations and player slots ----
  bool AddPlayerNation(CNation* nation);
  bool RemovePlayerNation(CNation* nation);
  int PlayerNationCount() const;
  void ClearPlayerNations();
  bool AssignPlayerSlot(const CNation* nation);
  void ReleasePlayerSlot(const CNation* nation);
  void ResetPlayerSlot(u32 i);
  CPlayerSlot* PlayerSlotOf(const CNation* nation);

  // Every table, field by field, in a fixed order.
  std::uint64_t Checksum() const;

  // ---- the phase machine (Phase.cpp) ----
  // One small step of the current phase; called once per idle pass.
  // One idle step; false when it ran none (no phase, a nested loop, a player's command phase
  // waiting for his end-turn command), so that the idle loop may rest.
  bool Tick();
  // An invalid value stops the machine (-1, previous kept); in phase 13 only 0 is taken.
  // Returns the phase that was current.
  s32 SetPhase(s32 phase);
  void StartWar();
  void SkipWar();
  void BeginSeason();
  void EndCommandPhase();
  void EndGame(u8 kind);
  bool OfferTutorial();
  void PhaseTitle();
  void PhaseSeason();
  void PhaseNationStart();
  void PhaseCommand();
  void PhaseOrders();
  void PhaseBattle();
  void PhaseBattleOutside();
  void PhaseWarAftermath();
  void PhaseSave();
  void PhaseLoad();
  void PhaseRulerPlace();
  void PhaseRulerDialog();
  void PhaseEnd();

 private:
  static constexpr u32 Clamp(u32 i, u32 none) { return i < none ? i : none; }
  template <class T, std::size_t N>
  static int IndexIn(const T* p, const T (&table)[N]) {
    if (p < table || p >= table + N) return static_cast<int>(N - 1);
    return static_cast<int>(p - table);
  }
  template <class T, std::size_t N>
  static void ResetFrom(T (&table)[N], u32 n) {
    for (u32 i = n; i < N; ++i) table[i].Reset();
  }
  template <class T, std::size_t N>
  static void IndexUnits(T (&table)[N]) {
    for (std::size_t i = 0; i < N; ++i) table[i].SetIndex(static_cast<u16>(i));
  }
  void HashLists(CWorldHash& h) const;

  u16 m_year = 1188;
  u8 m_season = 0;
  u16 m_yearsElapsed = 0;
  u8 m_turnPosition = 0;
  CNation* m_playerNations[kPlayerCount] = {};
  u8 m_marketRate = 1;
  CArea m_areas[kAreaCount + 1];
  CNation m_nations[kNationCount + 1];
  CCity m_cities[kCityCount + 1];
  CProduct m_products[kProductCount + 1];
  CCultureItem m_cultureItems[kCultureItemCount + 1];
  CTroopBranch m_troopBranches[kTroopBranchCount + 1];
  CRoad m_roads[kRoadCount + 1];
  CWall m_walls[kWallCount + 1];
  CSeaRouteNode m_seaRouteNodes[kSeaRouteNodeCount + 1];
  CDebutEntry m_debuts[kDebutCount + 1];
  CGeneral m_persons[kPersonCount + 1];
  CWife m_wives[kWifeCount + 1];
  CDaughter m_daughters[kDaughterCount + 1];
  CArmyUnit m_armyUnits[kUnitTableCount + 1];
  CTransportUnit m_transportUnits[kUnitTableCount + 1];
  CWorkUnit m_workUnits[kUnitTableCount + 1];
  CAmbassadorUnit m_envoyUnits[kUnitTableCount + 1];
  CSpyUnit m_spyUnits[kUnitTableCount + 1];
  CMoveUnit m_moveUnits[kUnitTableCount + 1];
  CCaravanUnit m_caravanUnits[kCaravanCount + 1];
  CMigrationUnit m_migrationUnits[kMigrationCount + 1];
  CWorldMap m_map;
  CMapEffect m_mapEffect;
  CUnitController m_unitController;
  CBattle m_battle;
  u32 m_options = kOptionsAtConstruction;
  u8 m_disasters = 0;
  CTarvas3Doc* m_document = nullptr;
  s32 m_phase = -1;
  s32 m_previousPhase = -1;
  CTurnOrder m_turnOrder;
  u16 m_nextDeadId = 601;
  u8 m_stepCounter = 0;
  u8 m_endKind = 0;
  u8 m_actingNation = kNationCount;
  CCityList m_cityList;
  u32 m_eventDone[3] = {};
  u32 m_storyBits = 0;
  bool m_heirless = false;
  u16 m_bookmarks[4][2] = {};
  u8 m_warMusic = 0;
  CChronicle m_chronicle;
  CWarReport m_warReport;
  CNewRulerStore* m_setup = nullptr;
  CPlayerSlot m_playerSlots[kPlayerCount];
};

// The world of the running program.
extern CWorld& g_World;

// ---- the phase machine's free operations and services (Phase.cpp) ----

constexpr int kSeasonStepCount = 38;

// What the phases call outside the world model. The defaults are the turn engine's season
// steps, save and load, the planner, the battle and the dialogs; tests may replace entries.
struct CPhaseServices {
  void (*m_seasonSteps[kSeasonStepCount])();
  void (*m_runPlanner)(CNation* nation);
  int (*m_runStandingOrders)(CNation* nation);  // 1 while a unit acted
  bool (*m_battleTick)();                       // true while the battle goes on
  void (*m_warAftermath)();
  int (*m_titleLoop)(char* fileName);  // 0 back, 1 start, 2 + n a new ruler in slot n
  int (*m_saveSlotDialog)(bool load, char* fileName);  // non-zero: a slot was chosen
  bool (*m_saveGame)(const char* baseName);
  bool (*m_loadGame)(const char* baseName);  // false leaves the world as it was
  int (*m_askOkCancel)(u32 message);         // non-zero: OK
  int (*m_newRulerDialog)();                 // 1: OK
};
extern CPhaseServices g_PhaseServices;
// Puts the default services back.
void ResetPhaseServices();

bool IsValidPhase(s32 value);
bool NoPlayerNationLeft();
CNation* LastNation();
bool NoGeneralOrCityLeft();
bool PlayMovie(const char* fileName, bool a, bool b, bool display);
void StopMovie();
int PlayRegionMusic(u8 region);
int RunSaveSlotDialog(bool load, char* fileName);

// Destroys the world and constructs it anew in place (tests and tools start from a fresh world).
void ReconstructWorld();
