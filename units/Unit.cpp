/*
 * Implements what the unit kinds share: storing and reading an order, tests on the unit's nation,
 * city and surroundings, reports to the player, and the texts for kinds, actions and targets. An
 * order is an action with a target kind and a 16-bit id, and the kind decides how the id is read:
 * a table index, a packed cell or a global unit id. Nation and city aren't stored in the unit but
 * reached through its general, so many tests start from Leader, HomeCity or Nation and must cope
 * with null. Kind-specific answers come from the virtual Kind, which picks table entries and the
 * casts to the cargo fields.
 */
#include "units/Unit.h"

#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "app/frame/Tarvas3App.h"
#include "units/diplomacy/AmbassadorUnit.h"
#include "units/army/ArmyUnit.h"
#include "units/transport/CaravanUnit.h"
#include "units/transport/MigrationUnit.h"
#include "units/MoveUnit.h"
#include "units/diplomacy/SpyUnit.h"
#include "units/transport/TransportUnit.h"
#include "world/map/CellRules.h"
#include "world/text/Message.h"
#include "world/text/Text.h"
#include "world/World.h"

namespace {

// Entry k belongs to kind 14 + k. The id ranges follow one another without gaps: caravans take
// 3000..3999 and migrations 4000..4079, which makes 4080 the first number free to mean no unit. A
// changed table size therefore moves every later base.
constexpr u16 kKindIdBases[kUnitKindCount] = {0, 500, 1000, 1500, 2000, 2500, 3000, 4000};
constexpr u16 kKindTableSizes[kUnitKindCount] = {500, 500, 500, 500, 500, 500, 1000, 80};

const char* const kKindNames[kUnitKindCount] = {"군대", "수송", "노동", "사신", "간첩", "이동", "대상", "이주"};
const char* const kShipNames[kUnitKindCount] = {"수군",   "수송선", "노동유닛", "사절선",
                                                "밀정선", "배",     "대상",     "이주선"};
const char* const kGroupNames[kUnitKindCount] = {"군대", "수송대", "노동유닛", "사절단",
                                                 "간첩", "이동",   "대상",     "이주단"};

// Indexed by action code, so the order must match the kUnitAction constants. The sixteen road
// pieces, 18..33, share one name, and the empty last entry is code 50.
const char* const kActionNames[kUnitActionNone + 1] = {"공격",           "약탈",           "보급",
                                                       "증축",           "시설(논밭)",     "시설(목장)",
                                                       "시설(무기공장)", "시설(훈련소)",   "시설(제재소)",
                                                       "시설(대학)",     "시설(미술공방)", "시설(병원)",
                                                       "시설(공예소)",   "시설(번화가)",   "시설(마을)",
                                                       "시설(항구)",     "방벽건설",       "방벽철거",
                                                       "가도",           "가도",           "가도",
                                                       "가도",           "가도",           "가도",
                                                       "가도",           "가도",           "가도",
                                                       "가도",           "가도",           "가도",
                                                       "가도",           "가도",           "가도",
                                                       "가도",           "동맹",           "혼인",
                                                       "단교",           "협박",           "공투",
                                                       "증정",           "배반",           "반란",
                                                       "유언",           "분쟁",           "암살",
                                                       "파괴",           "교란",           "정주",
                                                       "교역",           "이동",           ""};

// Taking the array by reference fixes its length at eight, so a table of another size won't
// compile. Kind 17 reads entry 3.
const char* KindTableEntry(const char* const (&table)[kUnitKindCount], u32 kind) {
  return IsUnitKind(kind) ? table[kind - kFirstUnitKind] : "";
}

}  // namespace

u16 UnitKindIdBase(u32 kind) { return IsUnitKind(kind) ? kKindIdBases[kind - kFirstUnitKind] : kUnitIdNone; }
u16 UnitKindTableSize(u32 kind) { return IsUnitKind(kind) ? kKindTableSizes[kind - kFirstUnitKind] : 0; }

const char* UnitKindName(u32 kind) { return KindTableEntry(kKindNames, kind); }
const char* UnitShipName(u32 kind) { return KindTableEntry(kShipNames, kind); }
const char* UnitGroupName(u32 kind) { return KindTableEntry(kGroupNames, kind); }
// Codes above 50 are brought down to 50, the empty entry, so the lookup stays inside the table.
const char* UnitActionName(u32 action) { return kActionNames[action < kUnitActionNone ? action : kUnitActionNone]; }

// The index passed in is the kind's table size, which marks the record as outside its table until
// SetIndex gives it a place. The base can't look the size up here, since Kind is pure virtual and
// the derived part doesn't exist yet.
CUnit::CUnit(u16 index) : m_index(index) {}

// The cell travels in the id: x = 12, y = 34 is stored as 12 * 256 + 34 = 3106.
void CUnit::SetOrderTo(u32 action, u32 targetKind, const CMapPoint& point) {
  StoreOrder(action, targetKind, PackedTargetPoint(point));
}

void CUnit::SetOrder(u32 action, u32 targetKind, u16 id) { StoreOrder(action, targetKind, id); }

// The base's clearing on purpose: a work unit keeps its continue flag for a new work order.
void CUnit::StoreOrder(u32 action, u32 targetKind, u16 id) {
  CUnit::ClearOrder(true);
  // Must come after the clearing, which also drops the standing-order bit. The acted bit is left
  // alone, so a new order doesn't give a unit a second turn.
  SetStandingOrder();
  SetAction(action);
  // Kinds above 26 are stored as 26, none, so HasTarget is then false whatever the id says.
  m_targetKind = static_cast<u8>(targetKind < kTargetKindNone ? targetKind : kTargetKindNone);
  m_targetId = id;
}

// Touches only this record: the general's own fields, the map and the city's unit list keep what
// they hold. The index stays too, since it is the record's place in the table.
void CUnit::Reset() {
  m_culture = kUnitCultureFree;
  m_general = kUnitLeaderNone;
  m_position = CMapPoint();
  SetAction(kUnitActionNone);
  ClearStandingOrder();
  ClearActedBit();
  m_targetKind = kTargetKindNone;
  m_targetId = kTargetIdNone;
}

// The nation of the leader's city; none for a free record.
CNation* CUnit::Nation() const {
  // A free record answers null before its general number is looked at; a city without an owner has
  // no nation to give either.
  const CCity* city = IsUsed() ? HomeCity() : nullptr;
  return city && !city->IsUnowned() ? g_World.Nation(city->OwnerIndex()) : nullptr;
}

// The leader's city.
CCity* CUnit::HomeCity() const {
  return m_general < kUnitLeaderNone ? g_World.General(m_general)->City() : nullptr;
}

// Without withAction only the target goes, and the action and the standing-order bit survive. The
// acted bit is kept in both cases.
void CUnit::ClearOrder(bool withAction) {
  m_targetKind = kTargetKindNone;
  m_targetId = kTargetIdNone;
  if (withAction) {
    SetAction(kUnitActionNone);
    ClearStandingOrder();
  }
}

CGeneral* CUnit::Leader() const { return m_general < kUnitLeaderNone ? g_World.General(m_general) : nullptr; }

void CUnit::CentreView(bool force) const {
  CTarvas3App::SendCommandToMainView(force ? 246 : 146, reinterpret_cast<LPARAM>(this));
}

// Only the order changes: a work unit keeps its work left and its continue flag.
void CUnit::OrderReturnHome() { StoreOrder(kUnitActionMove, kTargetKindCity, g_World.IndexOf(HomeCity())); }

// The mark is held twice, in the order byte and in the general, and both must be set together; a
// unit without a leader gets only its own.
void CUnit::MarkActed() {
  SetActedBit();
  if (CGeneral* leader = Leader()) leader->SetActed();
}

void CUnit::AddLeaderMerit(u32 n) {
  // The sum stops at 255 instead of wrapping: merit 250 plus 10 gives 255.
  if (CGeneral* leader = Leader()) leader->MeritField().Assign(AddCapU32Safe(leader->Merit(), n, 255));
}

void CUnit::ClearOrderAndMarkActed(bool withAction) {
  ClearOrder(withAction);
  MarkActed();
}

// ---- the order's target ----

void CUnit::SetTargetCity(const CCity* city) {
  // Unlike SetOrder, the target setters change neither the action nor the standing-order bit, so a
  // running order can be pointed elsewhere.
  m_targetKind = kTargetKindCity;
  m_targetId = g_World.IndexOf(city);
}

void CUnit::SetTargetPoint(const CMapPoint& point) {
  m_targetKind = kTargetKindCell;
  m_targetId = PackedTargetPoint(point);
}

void CUnit::SetTargetRoad(const CRoad* road) {
  m_targetKind = kTargetKindRoad;
  m_targetId = g_World.IndexOf(road);
}

void CUnit::SetTargetWall(const CWall* wall) {
  m_targetKind = kTargetKindWall;
  m_targetId = g_World.IndexOf(wall);
}

// The kind is tested before the id because the same number is valid in several tables: id 5 may be
// a person, a city, a road or a wall. The range test then keeps 65535, the id for none, away from
// the table. The road, city and wall getters work the same way.
CGeneral* CUnit::TargetGeneral() const {
  return m_targetKind == kTargetKindGeneral && m_targetId < kPersonCount ? g_World.General(m_targetId) : nullptr;
}

CMapPoint& CUnit::TargetPoint(CMapPoint& out) const {
  // Set first, so that a wrong kind or a cell off the map leaves the point (-1, -1) in the output.
  out = CMapPoint();
  if (m_targetKind != kTargetKindCell) return out;
  const CMapPoint p = UnpackMapPoint(m_targetId);
  if (IsMapPointInMap(p)) out = p;
  return out;
}

CRoad* CUnit::TargetRoad() const {
  return m_targetKind == kTargetKindRoad && m_targetId < kRoadCount ? g_World.Road(m_targetId) : nullptr;
}

CCity* CUnit::TargetCity() const {
  return m_targetKind == kTargetKindCity && m_targetId < kCityCount ? g_World.City(m_targetId) : nullptr;
}

CUnit* CUnit::TargetUnit() const {
  if (!IsUnitKind(m_targetKind)) return nullptr;
  CUnit* unit = g_World.UnitById(m_targetId);
  // The id alone finds a record of any kind, so the kind is compared as well: target kind 17 with
  // id 2000, which lies in the spies' range, gives null.
  return unit && UnitKindOf(unit) == m_targetKind ? unit : nullptr;
}

CWall* CUnit::TargetWall() const {
  return m_targetKind == kTargetKindWall && m_targetId < kWallCount ? g_World.Wall(m_targetId) : nullptr;
}

// ---- neighbour cells ----

CMapPoint CUnit::NeighbourCell(u32 direction) const {
  // Steps a copy; the unit itself doesn't move.
  CMapPoint p = m_position;
  StepMapPoint(p, direction);
  return p;
}

CCity* CUnit::NeighbourCity(u32 direction) const { return g_World.Map().CitySiteAt(NeighbourCell(direction)); }

CUnit* CUnit::NeighbourUnit(u32 direction) const {
  const CMapPoint p = NeighbourCell(direction);
  return IsMapPointInMap(p) ? g_World.Map().UnitAt(p) : nullptr;
}

// ---- predicates ----

bool CUnit::IsPlayerUnit() const {
  const CNation* nation = Nation();
  return nation && nation->IsPlayer();
}

// The map test comes first because a unit that isn't placed has a position off the map, for which
// there is no land to look up.
bool CUnit::IsOnWater() const { return IsMapPointInMap(m_position) && (IsSeaAt(m_position) || IsLakeAt(m_position)); }

bool CUnit::CanSail() const {
  const CCity* home = HomeCity();
  return home && home->TechLevel(CCity::kTechNavigation) >= kNavigationToSail;
}

bool CUnit::IsInHomeCity() const {
  const CCity* home = IsUsed() ? HomeCity() : nullptr;
  // The city lists the units it has sent out, so not being found there means the unit is at home.
  return home && home->Units().Find(this) < 0;
}

bool CUnit::IsShownToPlayer(bool allKinds) const {
  // With no human player there is nobody to hide a unit from.
  if (g_World.PlayerNationCount() == 0) return true;
  switch (UnitKindOf(this)) {
    case kUnitKindArmy:
    case kUnitKindTransport:
    case kUnitKindWork:
    case kUnitKindCaravan:
    case kUnitKindMigration:
      // With allKinds set, these kinds too must pass the nation test below.
      if (!allKinds) return true;
      break;
    default:
      break;
  }
  const CNation* nation = Nation();
  if (!nation || !nation->IsPlayer()) return false;
  const u8 acting = g_World.ActingNationByte();
  // A player's unit is shown while its own nation acts or while no nation does. During another
  // nation's turn it is shown only if that nation is the computer's, so one human player doesn't
  // see another's hidden units.
  if (acting >= kNationCount || acting == g_World.IndexOf(nation)) return true;
  return !g_World.Nation(acting)->IsPlayer();
}

bool CUnit::IsPlayerCommanded(bool centre) const {
  if (!IsPlayerUnit()) return false;
  const CCity* home = HomeCity();
  if (!home || home->IsDelegated()) return false;
  // The view moves only once both tests have passed, so asking about a foreign or entrusted unit
  // never scrolls the map.
  if (centre) CentreView(false);
  return true;
}

bool CUnit::CanEnterCell(const CMapPoint& point, bool show) const {
  // These refusals stay silent even with show; message 1012 is kept for the land itself. The map
  // test must precede the lookups of the cell.
  if (!IsMapPointInMap(point) || g_World.Map().IsCitySite(point)) return false;
  const u8 land = g_World.Map().LandTypeAt(point);
  if (land == kLandMountains || (land == kLandOcean && !CanSail())) {
    if (show) GameMessage("%s", MessageText(1012));
    return false;
  }
  return true;
}

bool CUnit::CanTargetUnit(const CUnit* other, bool show) const {
  // A unit inside its home city isn't on the map and can't be a target. This is tested before the
  // comparison with itself, so a unit at home gets false without message 1191.
  if (!other || !other->IsUsed() || other->IsInHomeCity()) return false;
  if (other == this) {
    if (show) GameMessage("%s", MessageText(1191));
    return false;
  }
  if (other->Nation() == Nation()) return true;
  return !other->IsEnvoySpyOrMove();
}

bool CUnit::IsOwnCity(const CCity* city, bool show) const {
  const CNation* nation = Nation();
  // The unit's nation must exist before the comparison; otherwise a unit without a nation would
  // match a city without an owner.
  if (city && nation && city->OwnerNation() == nation) return true;
  if (show) GameMessage("%s", MessageText(1012));
  return false;
}

// ---- reports ----

void CUnit::Report(const char* text, bool onlyIfPlayerCommanded, bool sound, int effect) {
  // Comes before any effect, so a unit the computer commands neither scrolls the view nor plays a
  // sound. It asks without centring because the next line moves the view anyway.
  if (onlyIfPlayerCommanded && !IsPlayerCommanded(false)) return;
  CentreView(false);
  if (sound) theSoundManager.PlayEffect(effect, FALSE, 1, 0);
  if (CGeneral* leader = Leader())
    leader->Say(text);
  else
    GameMessage("%s", text ? text : "");
}

void CUnit::ReportWithEffect1(const char* text, bool onlyIfPlayerCommanded, bool sound) {
  Report(text, onlyIfPlayerCommanded, sound, 1);
}

void CUnit::ReportWithEffect0(const char* text, bool onlyIfPlayerCommanded, bool sound) {
  Report(text, onlyIfPlayerCommanded, sound, 0);
}

// ---- target texts ----

namespace {

// Appends the text to the buffer after its first used bytes, whole characters only, and
// terminates it; returns the bytes used.
std::size_t AppendWhole(char* buffer, std::size_t capacity, std::size_t used, const char* text) {
  // Nothing is written for a null text, not even a terminator, so the buffer must already be
  // terminated; UnitTargetText sees to that.
  if (!text) return used;
  for (std::size_t i = 0; text[i] != '\0';) {
    // A lead byte and the byte after it form one character and are copied together or not at all.
    // A lead byte at the very end of the text counts as one byte, which keeps the loop from
    // running past the terminator.
    const std::size_t length = IsLeadByte(static_cast<u8>(text[i])) && text[i + 1] != '\0' ? 2 : 1;
    // One byte is kept for the terminator. With capacity 8 and 5 bytes used, a two-byte character
    // still fits (7 < 8); with 6 used it doesn't, and the text ends there.
    if (used + length >= capacity) break;
    for (std::size_t k = 0; k < length; ++k) buffer[used++] = text[i++];
  }
  buffer[used] = '\0';
  return used;
}

// The name of the city whose site is the point, else the name of its region.
const char* PlaceName(const CMapPoint& p) {
  // The empty name for a point off the map also guards the two lookups below.
  if (!IsMapPointInMap(p)) return "";
  if (const CCity* city = g_World.Map().CitySiteAt(p)) return city->Name();
  return g_World.Map().AreaAt(p)->Name();
}

// Each piece starts at the count the one before returned, so a text that was cut short is still
// followed at the right place.
std::size_t AppendJoined(char* buffer, std::size_t capacity, const char* from, const char* to) {
  std::size_t used = AppendWhole(buffer, capacity, 0, from);
  used = AppendWhole(buffer, capacity, used, " → ");
  return AppendWhole(buffer, capacity, used, to);
}

}  // namespace

const char* UnitTargetText(u32 targetKind, u16 id, char* buffer, std::size_t capacity) {
  // Callers who want only the category word may pass no buffer. The one spare byte then takes the
  // terminator, and every append stops at its first character because 0 + 1 >= 1.
  char spare[1];
  if (!buffer || capacity == 0) {
    buffer = spare;
    capacity = 1;
  }
  buffer[0] = '\0';
  // In each branch the word depends on the kind alone; an id that names no record leaves the
  // buffer empty but still returns the word.
  if (targetKind == kTargetKindGeneral) {
    if (id < kPersonCount) AppendWhole(buffer, capacity, 0, g_World.General(id)->Name());
    return "상대";
  }
  if (targetKind == kTargetKindCell) {
    const CMapPoint p = UnpackMapPoint(id);
    if (IsMapPointInMap(p)) AppendWhole(buffer, capacity, 0, g_World.Map().AreaAt(p)->Name());
    return "장소";
  }
  if (targetKind == kTargetKindRoad) {
    const CRoad* road = id < kRoadCount ? g_World.Road(id) : nullptr;
    // A road is named by its two ends, its first and last cells. The count is tested first, since
    // an empty road has no last cell.
    if (road && road->CellCount() > 0)
      AppendJoined(buffer, capacity, PlaceName(road->Cell(0)->position),
                   PlaceName(road->Cell(road->CellCount() - 1u)->position));
    return "행정";
  }
  if (targetKind == kTargetKindCity) {
    if (id < kCityCount) AppendWhole(buffer, capacity, 0, g_World.City(id)->Name());
    return "도시";
  }
  if (IsUnitKind(targetKind)) {
    const CUnit* unit = g_World.UnitById(id);
    // The record found by id must be of the target's kind, as in TargetUnit, or a unit of another
    // kind would be named.
    if (unit && UnitKindOf(unit) == targetKind) {
      std::size_t used = AppendWhole(buffer, capacity, 0, unit->KindName());
      if (const CGeneral* leader = unit->Leader()) {
        used = AppendWhole(buffer, capacity, used, " ");
        AppendWhole(buffer, capacity, used, leader->Name());
      }
    }
    return "유닛";
  }
  if (targetKind == kTargetKindWall) {
    const CWall* wall = id < kWallCount ? g_World.Wall(id) : nullptr;
    if (wall && wall->Count() > 0) {
      // Walls use the region names alone, where a road's end on a city site gives the city's name.
      const auto regionName = [](const CMapPoint& p) { return IsMapPointInMap(p) ? g_World.Map().AreaAt(p)->Name() : ""; };
      AppendJoined(buffer, capacity, regionName(wall->GetAt(0)), regionName(wall->GetAt(wall->Count() - 1)));
    }
    return "행정";
  }
  // Reached for kind 26, none, and for every kind not handled above; the buffer stays empty.
  return "목표";
}

// Kind is virtual, so this works only on a finished object. An index past the table is stored as
// the table's size: for a migration unit, 80 and 200 both give 80.
void CUnit::SetIndex(u16 index) {
  u8 kind = 0;
  const u16 count = UnitKindTableSize(Kind(kind));
  m_index = index < count ? index : count;
}

u16 CUnit::GlobalId(u16& out) const {
  u8 kind = 0;
  Kind(kind);
  // Asks the virtual Index instead of reading the member, so a kind that overrides it is
  // respected. Caravan 5 gets 3000 + 5 = 3005; index 1000 would give 4000, the first migration
  // unit, and yields 4080 instead.
  const u16 index = Index();
  // The spare record of a table would otherwise take the first id of the next kind.
  out = index < UnitKindTableSize(kind) ? static_cast<u16>(UnitKindIdBase(kind) + index) : kUnitIdNone;
  return out;
}

bool CUnit::IsEnvoySpyOrMove() const {
  u8 kind = 0;
  return IsEnvoySpyOrMoveKind(Kind(kind));
}

const char* CUnit::KindName() const {
  u8 kind = 0;
  return UnitKindName(Kind(kind));
}

const char* CUnit::ShipName() const {
  u8 kind = 0;
  return UnitShipName(Kind(kind));
}

const char* CUnit::GroupName() const {
  u8 kind = 0;
  return UnitGroupName(Kind(kind));
}

// Returns the address of the member, so the caller can change the cargo without knowing the kind.
// Each cast relies on a class returning its own kind code from Kind. Armies, work units and move
// units give null, which callers must test.
u16* CUnit::GoldCargoField() {
  u8 kind = 0;
  switch (Kind(kind)) {
    case kUnitKindTransport:
      return &static_cast<CTransportUnit*>(this)->GoldField();
    case kUnitKindEnvoy:
      return &static_cast<CAmbassadorUnit*>(this)->GoldField();
    case kUnitKindSpy:
      return &static_cast<CSpyUnit*>(this)->GoldField();
    case kUnitKindCaravan:
      return &static_cast<CCaravanUnit*>(this)->GoldField();
    case kUnitKindMigration:
      return &static_cast<CMigrationUnit*>(this)->GoldField();
    default:
      return nullptr;
  }
}

// Food differs from gold: armies carry it, while envoys, spies and caravans don't and give null
// here.
u16* CUnit::FoodCargoField() {
  u8 kind = 0;
  switch (Kind(kind)) {
    case kUnitKindArmy:
      return &static_cast<CArmyUnit*>(this)->FoodField();
    case kUnitKindTransport:
      return &static_cast<CTransportUnit*>(this)->FoodField();
    case kUnitKindMigration:
      return &static_cast<CMigrationUnit*>(this)->FoodField();
    default:
      return nullptr;
  }
}

// The order byte goes in whole, so the standing-order and acted bits count as well as the action.
// The index is left out because it is the record's place, not its content. The calls follow the
// record's order; swapping two of them would change the hash of an unchanged world.
void CUnit::Hash(CWorldHash& h) const {
  h.U8(m_culture);
  h.U16(m_general);
  h.Point(m_position);
  h.U8(m_order);
  h.U8(m_targetKind);
  h.U16(m_targetId);
}
