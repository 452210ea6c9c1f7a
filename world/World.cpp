/*
 * Holds the single world object and the work done across its fixed record tables: finding free
 * slots, counting used records, turning unit ids into units, keeping the turn order and hashing
 * the whole state. Lists and pointers link the records in memory, while the turn order, the player
 * slots and the checksum use table indexes, with kNationCount standing for no nation. Player
 * nations are kept twice, as pointers and as player slots, and the methods that add, remove or
 * clear them update both.
 */
#include "world/World.h"

#include <new>
#include <utility>

#include "turn/newruler/NewRulerStore.h"

// In index order: new spring, spring, summer, late summer, autumn, winter.
const char* const kSeasonNames[6] = {"새봄", "봄", "여름", "늦여름", "가을", "겨울"};

namespace {
CWorld s_world;
}

// The reference stays good after ReconstructWorld, because the new object is built in the same
// storage.
CWorld& g_World = s_world;

// The destructor must run first, since it frees the setup store that the constructor allocates
// anew. All state held in the old object is gone afterwards.
void ReconstructWorld() {
  s_world.~CWorld();
  new (&s_world) CWorld();
}

u8 CTroopBranch::GetIndex() const { return g_World.IndexOf(this); }

// ---- turn order ----

void CTurnOrder::Clear() {
  for (u8& e : m_entries) e = kNationCount;
}

CNation* CTurnOrder::NationAt(u8 position) const {
  // A position past the end and an emptied entry both give null, so callers walking the order must
  // expect gaps.
  if (position >= kEntries || m_entries[position] >= kNationCount) return nullptr;
  return g_World.Nation(m_entries[position]);
}

void CTurnOrder::Remove(const CNation* nation) {
  const u8 index = g_World.IndexOf(nation);
  for (u8& e : m_entries) {
    // The entry is emptied, not closed up, so the other nations keep their positions. The test on
    // index keeps an already empty entry from counting as the match.
    if (e == index && index < kNationCount) {
      e = kNationCount;
      break;
    }
  }
  // The nation also stops being the acting one, even if it had no entry in the order.
  if (g_World.ActingNationByte() == index) g_World.ActingNationByte() = kNationCount;
}

// Writes from the front and leaves entries beyond the returned count as they were, so Clear must
// come first when the order may hold older entries.
int CTurnOrder::FillShuffled(const CNationList& nations) {
  int count = 0;
  for (CNation* nation : nations) {
    if (count == kEntries) break;
    m_entries[count++] = g_World.IndexOf(nation);
  }
  // Each round draws twice, even when both positions are equal, so the random generator always
  // advances by 2 × count: 10 draws for 5 nations.
  for (int i = 0; i < count; ++i) {
    const u16 a = Random(static_cast<u16>(count));
    const u16 b = Random(static_cast<u16>(count));
    if (a != b) std::swap(m_entries[a], m_entries[b]);
  }
  return count;
}

// Counts the empty entries before the next nation: with 3 and 4 empty and a nation at 5, position
// 3 gives 2. The result is also 0 for a position outside the table or when no nation follows, so 0
// alone does not prove that the entry is filled.
int CTurnOrder::GapFrom(u32 position) const {
  if (position >= kEntries) return 0;
  for (u32 i = position; i < kEntries; ++i) {
    if (m_entries[i] != kNationCount) return static_cast<int>(i - position);
  }
  return 0;
}

// ---- construction ----

CWorld::CWorld() : m_unitController(&m_map) {
  IndexUnits(m_armyUnits);
  IndexUnits(m_transportUnits);
  IndexUnits(m_workUnits);
  IndexUnits(m_envoyUnits);
  IndexUnits(m_spyUnits);
  IndexUnits(m_moveUnits);
  IndexUnits(m_caravanUnits);
  IndexUnits(m_migrationUnits);
  ClearPlayerNations();
  // The world owns this store until its destructor; ResetSetup resets it in place and relies on it
  // being there.
  m_setup = new CNewRulerStore();
}

CWorld::~CWorld() { delete m_setup; }

// ---- resets ----

void CWorld::ResetNations(u8 n) { ResetFrom(m_nations, n); }
void CWorld::ResetCities(u8 n) { ResetFrom(m_cities, n); }
void CWorld::ResetRoads(u8 n) { ResetFrom(m_roads, n); }
void CWorld::ResetWalls(u8 n) { ResetFrom(m_walls, n); }
void CWorld::ResetDebuts(u16 n) { ResetFrom(m_debuts, n); }
void CWorld::ResetPersons(u16 n) { ResetFrom(m_persons, n); }
void CWorld::ResetWives(u8 n) { ResetFrom(m_wives, n); }
void CWorld::ResetDaughters(u8 n) { ResetFrom(m_daughters, n); }
void CWorld::ResetArmyUnits(u16 n) { ResetFrom(m_armyUnits, n); }
void CWorld::ResetTransportUnits(u16 n) { ResetFrom(m_transportUnits, n); }
void CWorld::ResetWorkUnits(u16 n) { ResetFrom(m_workUnits, n); }
void CWorld::ResetAmbassadorUnits(u16 n) { ResetFrom(m_envoyUnits, n); }
void CWorld::ResetSpyUnits(u16 n) { ResetFrom(m_spyUnits, n); }
void CWorld::ResetMoveUnits(u16 n) { ResetFrom(m_moveUnits, n); }
void CWorld::ResetCaravanUnits(u16 n) { ResetFrom(m_caravanUnits, n); }
void CWorld::ResetMigrationUnits(u16 n) { ResetFrom(m_migrationUnits, n); }
void CWorld::ResetPlayerSlots(u32 n) { ResetFrom(m_playerSlots, n); }
void CWorld::ResetSetup() { m_setup->Reset(); }

// ---- finders and counts ----

namespace {
// Searches only the first count records, so a table may hold more than the search can return. The
// lowest free index wins.
template <class T, std::size_t N, class Pred>
T* FirstOf(T (&table)[N], int count, Pred free) {
  for (int i = 0; i < count; ++i) {
    if (free(table[i])) return &table[i];
  }
  return nullptr;
}

template <class T, std::size_t N, class Pred>
int CountOf(const T (&table)[N], int count, Pred used) {
  int n = 0;
  for (int i = 0; i < count; ++i) n += used(table[i]) ? 1 : 0;
  return n;
}

template <class T, std::size_t N>
CUnit* FreeUnitIn(T (&table)[N]) {
  // The last element of a unit table is left out, so it is never handed out as a free unit.
  return FirstOf(table, static_cast<int>(N - 1), [](const T& u) { return !u.IsUsed(); });
}

// A city slot is free only when both coordinates are 0xFFFF. The casts make a signed -1 compare
// equal to that value.
bool IsFreeCity(const CCity& c) {
  const CMapPoint p = c.Position();
  return static_cast<u16>(p.x) == 0xFFFF && static_cast<u16>(p.y) == 0xFFFF;
}
}  // namespace

CNation* CWorld::FreeNationSlot() {
  return FirstOf(m_nations, kNationCount, [](const CNation& n) { return !n.Exists(); });
}
CCity* CWorld::FreeCitySlot() { return FirstOf(m_cities, kCityCount, IsFreeCity); }
CRoad* CWorld::FreeRoadSlot() {
  return FirstOf(m_roads, kRoadCount, [](const CRoad& r) { return !r.InUse(); });
}
CWall* CWorld::FreeWallSlot() {
  return FirstOf(m_walls, kWallCount, [](const CWall& w) { return !w.InUse(); });
}
CGeneral* CWorld::FreePersonSlot() {
  return FirstOf(m_persons, kPersonCount, [](const CGeneral& g) { return g.IsFreeSlot(); });
}
CWife* CWorld::FreeWifeSlot() {
  return FirstOf(m_wives, kWifeCount, [](const CWife& w) { return w.IsFreeSlot(); });
}
CDaughter* CWorld::FreeDaughterSlot() {
  return FirstOf(m_daughters, kDaughterCount, [](const CDaughter& d) { return d.IsFreeSlot(); });
}

// Null means either that the table of this kind is full or that the kind is not a unit kind.
CUnit* CWorld::FreeUnitSlot(u32 kind) {
  switch (kind) {
    case kUnitKindArmy: return FreeUnitIn(m_armyUnits);
    case kUnitKindTransport: return FreeUnitIn(m_transportUnits);
    case kUnitKindWork: return FreeUnitIn(m_workUnits);
    case kUnitKindEnvoy: return FreeUnitIn(m_envoyUnits);
    case kUnitKindSpy: return FreeUnitIn(m_spyUnits);
    case kUnitKindMove: return FreeUnitIn(m_moveUnits);
    case kUnitKindCaravan: return FreeUnitIn(m_caravanUnits);
    case kUnitKindMigration: return FreeUnitIn(m_migrationUnits);
    default: return nullptr;
  }
}

CUnit* CWorld::UnitById(s32 id) {
  // Rejects negative ids and everything from kUnitIdNone up before the id is treated as unsigned.
  if (id < 0 || id >= kUnitIdNone) return nullptr;
  const u32 v = static_cast<u32>(id);
  // The ranges must be tested from the highest start down, since an id passes every lower test
  // too. Id 2503 fails at 4000 and 3000, passes at 2500 and gives move unit 3.
  if (v >= 4000) return MigrationUnit(v - 4000);
  if (v >= 3000) return CaravanUnit(v - 3000);
  if (v >= 2500) return MoveUnit(v - 2500);
  if (v >= 2000) return SpyUnit(v - 2000);
  if (v >= 1500) return EnvoyUnit(v - 1500);
  if (v >= 1000) return WorkUnit(v - 1000);
  if (v >= 500) return TransportUnit(v - 500);
  return ArmyUnit(v);
}

CDebutEntry* CWorld::DebutOf(const CGeneral* person) {
  if (!person) return nullptr;
  const u16 index = IndexOf(person);
  // Entries refer to their person by index, so the table is searched for it; null if he has no
  // entry.
  return FirstOf(m_debuts, kDebutCount, [index](const CDebutEntry& e) { return e.m_person == index; });
}

int CWorld::NationCount() const {
  return CountOf(m_nations, kNationCount, [](const CNation& n) { return n.Exists(); });
}
int CWorld::CityCount() const {
  // Uses the same test as FreeCitySlot, so a city counts exactly when its slot cannot be given
  // out.
  return CountOf(m_cities, kCityCount, [](const CCity& c) { return !IsFreeCity(c); });
}
int CWorld::PersonCount() const {
  return CountOf(m_persons, kPersonCount, [](const CGeneral& g) { return g.IsInUse(); });
}
int CWorld::WifeCount() const {
  return CountOf(m_wives, kWifeCount, [](const CWife& w) { return w.IsInUse(); });
}
int CWorld::DaughterCount() const {
  return CountOf(m_daughters, kDaughterCount, [](const CDaughter& d) { return d.IsInUse(); });
}

// ---- player nations and player slots ----

bool CWorld::AddPlayerNation(CNation* nation) {
  for (CNation*& slot : m_playerNations) {
    if (!slot) {
      slot = nation;
      // The nation gets a player slot only once it has found a place among the pointers; with that
      // list full, nothing changes.
      AssignPlayerSlot(nation);
      return true;
    }
  }
  return false;
}

bool CWorld::RemovePlayerNation(CNation* nation) {
  // The slot is released before the search, so this happens even when the nation is not among the
  // pointers.
  ReleasePlayerSlot(nation);
  for (CNation*& slot : m_playerNations) {
    if (slot == nation) {
      slot = nullptr;
      return true;
    }
  }
  return false;
}

int CWorld::PlayerNationCount() const {
  int n = 0;
  for (const CNation* slot : m_playerNations) n += slot ? 1 : 0;
  return n;
}

void CWorld::ClearPlayerNations() {
  ResetPlayerSlots(0);
  for (CNation*& slot : m_playerNations) slot = nullptr;
}

bool CWorld::AssignPlayerSlot(const CNation* nation) {
  for (CPlayerSlot& slot : m_playerSlots) {
    // kNationCount in a slot marks it as unused; the first such slot is taken.
    if (slot.NationIndex() == kNationCount) {
      slot.SetNationIndex(IndexOf(nation));
      return true;
    }
  }
  return false;
}

void CWorld::ReleasePlayerSlot(const CNation* nation) {
  if (CPlayerSlot* slot = PlayerSlotOf(nation)) slot->Reset();
}

void CWorld::ResetPlayerSlot(u32 i) {
  if (i < kPlayerCount) m_playerSlots[i].Reset();
}

CPlayerSlot* CWorld::PlayerSlotOf(const CNation* nation) {
  const u8 index = IndexOf(nation);
  // Without this test, an index of kNationCount would match the first unused slot and return it as
  // the nation's own.
  if (index >= kNationCount) return nullptr;
  for (CPlayerSlot& slot : m_playerSlots) {
    if (slot.NationIndex() == index) return &slot;
  }
  return nullptr;
}

// ---- checksum ----

namespace {
template <class T, std::size_t N>
void HashTable(CWorldHash& h, const T (&table)[N]) {
  // Covers the whole array, unused records and any last element included, unlike the finders and
  // counts.
  for (const T& record : table) record.Hash(h);
}

u16 UnitIdOf(const CUnit* unit) {
  u16 id = kUnitIdNone;
  return unit ? unit->GlobalId(id) : kUnitIdNone;
}
}  // namespace

// Feeds in the lists and links of the battle and the war report as indexes and ids, since
// addresses differ between runs.
void CWorld::HashLists(CWorldHash& h) const {
  const auto persons = [&](const CGeneralList& list) {
    // The count goes in first so that neighbouring lists stay distinct: 1, 2 followed by an empty
    // list differs from 1 followed by 2.
    h.U16(static_cast<u16>(list.GetCount()));
    for (const CGeneral* g : list) h.U16(IndexOf(g));
  };
  persons(m_battle.AttackersCaptives());
  persons(m_battle.DefendersCaptives());
  persons(m_battle.Released());
  h.U16(UnitIdOf(m_battle.AttackingUnit()));
  h.U16(UnitIdOf(m_battle.DefendingUnit()));
  h.U8(IndexOf(m_battle.AttackerCity()));
  h.U8(IndexOf(m_battle.DefenderCity()));
  h.U8(IndexOf(m_battle.SideNation()));
  persons(m_warReport.Recruited());
}

// The order of the calls is part of the result. Moving, adding or dropping one changes the
// checksum of an unchanged world, so sums made before and after such an edit cannot be compared.
std::uint64_t CWorld::Checksum() const {
  CWorldHash h;
  h.U16(m_year);
  h.U8(m_season);
  h.U16(m_yearsElapsed);
  h.U8(m_turnPosition);
  // An empty place is fed in as kNationCount, so the position of each player nation counts, not
  // just which nations play.
  for (const CNation* n : m_playerNations) h.U8(n ? IndexOf(n) : kNationCount);
  h.U8(m_marketRate);
  HashTable(h, m_areas);
  for (const CNation& n : m_nations) {
    n.Hash(h);
    h.U16(static_cast<u16>(n.Cities().GetCount()));
    // Members go in by list order, so two worlds with the same cities listed differently are fed
    // in differently.
    for (const CCity* c : n.Cities()) h.U8(IndexOf(c));
  }
  for (const CCity& c : m_cities) {
    c.Hash(h);
    h.U16(static_cast<u16>(c.Persons().GetCount()));
    for (const CGeneral* g : c.Persons()) h.U16(IndexOf(g));
    h.U16(static_cast<u16>(c.Units().GetCount()));
    for (const CUnit* u : c.Units()) h.U16(UnitIdOf(u));
  }
  HashTable(h, m_products);
  HashTable(h, m_cultureItems);
  HashTable(h, m_troopBranches);
  HashTable(h, m_roads);
  HashTable(h, m_walls);
  HashTable(h, m_seaRouteNodes);
  HashTable(h, m_debuts);
  HashTable(h, m_persons);
  HashTable(h, m_wives);
  HashTable(h, m_daughters);
  HashTable(h, m_armyUnits);
  HashTable(h, m_transportUnits);
  HashTable(h, m_workUnits);
  HashTable(h, m_envoyUnits);
  HashTable(h, m_spyUnits);
  HashTable(h, m_moveUnits);
  HashTable(h, m_caravanUnits);
  HashTable(h, m_migrationUnits);
  m_map.Hash(h);
  m_battle.Hash(h);
  h.U32(m_options);
  h.U8(m_disasters);
  h.S32(m_phase);
  h.S32(m_previousPhase);
  m_turnOrder.Hash(h);
  h.U16(m_nextDeadId);
  h.U8(m_stepCounter);
  h.U8(m_endKind);
  h.U8(m_actingNation);
  h.U16(static_cast<u16>(m_cityList.GetCount()));
  for (const CCity* c : m_cityList) h.U8(IndexOf(c));
  h.Array(m_eventDone);
  h.U32(m_storyBits);
  for (const auto& b : m_bookmarks) h.Array(b);
  h.U8(m_warMusic);
  m_chronicle.Hash(h);
  m_warReport.Hash(h);
  HashTable(h, m_playerSlots);
  HashLists(h);
  return h.Result();
}
