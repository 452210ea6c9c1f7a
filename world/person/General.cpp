/*
 * Creates, clears and hashes a person record and turns the indices it stores into the cities,
 * units, nations and persons of g_World. Nothing is cached: links are resolved again at each call,
 * and the value for none is tested before the lookup. Nation climbs from a child to his father
 * until a city is found, and King builds on it, so a change of city or kind shows in both at once.
 * The ranking part gathers the generals in a local list, sorts it by ability and looks for the
 * person's place.
 */
#include "world/person/General.h"

#include <cstdio>
#include <cstring>

#include "world/Queries.h"
#include "world/World.h"

namespace {

const char* const kSpecialtyNames[CGeneral::kSpecialtyCount] = {
    "농업", "상업", "건설", "문화", "외교", "등용", "기동", "돌격", "연사", "화공", "공성", "복병",
};

const char* const kAptitudeLetters[CGeneral::kAptitudeMax + 1] = {"Ｅ", "Ｄ", "Ｃ", "Ｂ", "Ａ", "Ｓ"};

}  // namespace

void StorePersonName(char* field, const char* text) {
  // Clears the whole field first, which gives both the empty name for a null text and the
  // terminator after a copied one. The text must therefore not point into the field itself.
  std::memset(field, 0, kPersonNameSize);
  if (!text) return;
  std::size_t n = 0;
  while (text[n] != '\0') {
    // A lead byte right before the terminator counts as a single byte, so the walk cannot step
    // over the end of the text.
    const bool lead = static_cast<u8>(text[n]) >= 0x81 && text[n + 1] != '\0';
    const std::size_t width = lead ? 2 : 1;
    // After 15 single bytes a double-byte character would need 17, above the 16 allowed, so the
    // name ends at 15 bytes and is not cut in the middle of a character.
    if (n + width > kPersonNameSize - 1) break;
    n += width;
  }
  std::memcpy(field, text, n);
}

const char* CGeneral::SpecialtyName(u32 n) { return n < kSpecialtyCount ? kSpecialtyNames[n] : ""; }

const char* CGeneral::TroopAptitudeLetter(u32 aptitude) {
  return aptitude <= kAptitudeMax ? kAptitudeLetters[aptitude] : "";
}

// The city, unit and liege start as 0, which is a valid index and not the value for none; Reset
// writes the proper ones. Kind 0 marks the record as a free slot, so City() gives none all the
// same.
CGeneral::CGeneral()
    : m_id(0),
      m_face(0),
      m_name{},
      m_originArea(0),
      m_city(0),
      m_unit(0),
      m_position(0, 0),
      m_grandfather(kNoPerson),
      m_father(kNoPerson),
      m_liege(0),
      m_formerNation(0),
      m_birth(0),
      m_serviceYear(1188),
      m_politics(1),
      m_battle(1),
      m_wits(1),
      m_loyalty(0),
      m_merit(0),
      m_troopAptitudes{},
      m_talents(0),
      m_proficiency(0),
      m_state(0),
      m_tutor(kNoPerson) {}

void CGeneral::Reset() {
  m_id = kIdMadeInPlay;
  SetName(nullptr);
  m_city = kNoCity;
  m_unit = kNoUnit;
  m_grandfather = kNoPerson;
  m_father = kNoPerson;
  m_liege = kNoPerson;
  m_tutor = kNoPerson;
  m_formerNation = kNoNation;
  m_serviceYear = kNotInService;
  m_politics = 1;
  m_battle = 1;
  m_wits = 1;
  m_loyalty = 0;
  m_merit = 0;
  for (u8& a : m_troopAptitudes) a = 0;
  // The four calls cover all 16 bits of the word, which ends as 0x1111.
  for (u32 i = 0; i < kProficiencyCount; ++i) SetProficiency(i, 1);
  // Bit 15 lies outside the mask and keeps its value.
  m_talents = static_cast<u16>(m_talents & ~kTalentBitsMask);
  // Overwrites the whole word, so the kind becomes 0, a free slot, and the acted, incited and
  // son-in-law flags go with it.
  m_state = kBuiltInMask;
}

u8 CGeneral::BestAbility() const {
  u8 best = m_politics;
  if (m_battle > best) best = m_battle;
  if (m_wits > best) best = m_wits;
  return best;
}

u8& CGeneral::TroopAptitudeField(u32 type) {
  if (type < kTroopTypeCount) return m_troopAptitudes[type];
  // Set to 0 at each call, so what was written through an earlier reference cannot be read back.
  m_noTroopAptitude = 0;
  return m_noTroopAptitude;
}

void CGeneral::SetTroopAptitude(u32 type, u32 v) {
  if (type < kTroopTypeCount) m_troopAptitudes[type] = static_cast<u8>(v < kAptitudeMax ? v : kAptitudeMax);
}

void CGeneral::Hash(CWorldHash& h) const {
  h.U16(m_id);
  h.U16(m_face);
  // Hashes the field's full 17 bytes, those behind the terminator too; equal names hash alike
  // because StorePersonName fills the rest with zeros.
  h.Bytes(m_name, kPersonNameSize);
  h.U8(m_originArea);
  h.U8(m_city);
  h.U16(m_unit);
  h.Point(m_position);
  h.U16(m_grandfather);
  h.U16(m_father);
  h.U16(m_liege);
  h.U8(m_formerNation);
  h.U16(m_birth);
  h.U16(m_serviceYear);
  h.U8(m_politics);
  h.U8(m_battle);
  h.U8(m_wits);
  h.U8(m_loyalty);
  h.U8(m_merit);
  h.Array(m_troopAptitudes);
  h.U16(m_talents);
  h.U16(m_proficiency);
  h.U16(m_state);
  // m_noTroopAptitude is left out, being a scratch byte and no part of the record.
  h.U16(m_tutor);
}

// ---- the record's place and its links ----

namespace {

CNation* OwnerOf(const CCity* city) {
  return city && !city->IsUnowned() ? g_World.Nation(city->OwnerIndex()) : nullptr;
}

// Walks of the father chain stop after this many steps: a chain from a damaged save that
// loops ends there with none.
constexpr int kFatherChainLimit = kPersonCount;

}  // namespace

CGeneral* CGeneral::LinkedPerson(u16 link) { return link < kNoPerson ? g_World.General(link) : nullptr; }

u16 CGeneral::Index() const { return g_World.IndexOf(this); }

u16& CGeneral::Index(u16& out) const { return out = Index(); }

CGeneral* FindGeneralById(u16 id) {
  for (u32 i = 0; i < kPersonCount; ++i) {
    CGeneral* p = g_World.General(i);
    if (p->Id() == id) return p->IsInUse() ? p : nullptr;
  }
  return nullptr;
}

CCity* CGeneral::City() const {
  if (!IsInUse() || m_city >= kNoCity) return nullptr;
  return g_World.City(m_city);
}

// A child without a city at step 0 passes the question to his father; if the father has a city,
// step 1 answers with its owner. The first city found decides: when it is unowned the answer is
// none, and the climb does not go on.
CNation* CGeneral::Nation() const {
  const CGeneral* person = this;
  for (int step = 0; step <= kFatherChainLimit; ++step) {
    if (!person || !person->IsInUse()) return nullptr;
    if (const CCity* city = person->City()) return OwnerOf(city);
    if (!person->IsChild()) return nullptr;
    person = person->Father();
  }
  return nullptr;
}

CGeneral* CGeneral::King() const {
  // Tested before the nation, so a king without a city still answers with himself.
  if (IsKing()) return const_cast<CGeneral*>(this);
  const CNation* nation = Nation();
  return nation ? nation->King() : nullptr;
}

// Looks at his own city alone, so a child without one is not under the player even when Nation()
// finds the player's nation through the father.
bool CGeneral::IsUnderPlayer() const {
  const CNation* owner = OwnerOf(City());
  return owner && owner->IsPlayer();
}

CUnit* CGeneral::Unit() const { return m_unit < kNoUnit ? g_World.UnitById(m_unit) : nullptr; }

u8& CGeneral::UnitKind(u8& out) const {
  const CUnit* unit = Unit();
  if (!unit) return out = kTargetKindNone;
  return unit->Kind(out);
}

void CGeneral::SetPositionWithUnit(const CMapPoint& point) {
  m_position = point;
  if (CUnit* unit = Unit()) unit->PositionField() = point;
}

bool CGeneral::IsAtOneOf(const CMapPointList& points) const {
  for (const CMapPoint& p : points)
    if (p == m_position) return true;
  return false;
}

CArea* CGeneral::OriginArea() const { return g_World.Area(m_originArea); }

u8 CGeneral::OriginCulture() const { return OriginArea()->CultureZone(); }

u8& CGeneral::OriginCulture(u8& out) const { return out = OriginCulture(); }

// Taken as int so that the difference cannot wrap below zero: cultures 1 and 4 give 3 either way
// round. A null other gives 0, the same as an equal culture.
u8 CGeneral::CultureDistance(const CGeneral* other) const {
  if (!other) return 0;
  const int a = OriginCulture();
  const int b = other->OriginCulture();
  return static_cast<u8>(a > b ? a - b : b - a);
}

CNation* CGeneral::FormerNation() const {
  return m_formerNation < kNoNation ? g_World.Nation(m_formerNation) : nullptr;
}

CGeneral* CGeneral::Pupil() const {
  const u16 me = Index();
  // Index 500 is also the tutor link of a child without a tutor, so the spare record would
  // otherwise find a pupil.
  if (me >= kNoPerson) return nullptr;
  for (u32 i = 0; i < kPersonCount; ++i) {
    CGeneral* p = g_World.General(i);
    if (p->IsChild() && p->TutorIndex() == me) return p;
  }
  return nullptr;
}

bool CGeneral::IsInCityGenerals() const {
  const CCity* city = City();
  return city && city->HasGeneral(this);
}

bool CGeneral::IsUnitInCity() const {
  const CCity* city = City();
  const CUnit* unit = Unit();
  return city && unit && city->Units().Find(unit) >= 0;
}

bool CGeneral::IsCityLord() const {
  const CCity* city = City();
  return city && city->Lord() == this;
}

bool CGeneral::IsInCityTerritory(const CCity* city) const {
  if (!city) return false;
  // A cell that belongs to some city is decided by that alone, even when it lies within this
  // city's radius.
  if (const CCity* holder = g_World.Map().TerritoryCityAt(m_position)) return holder == city;
  return MapDistance(m_position, city->Position()) <= city->TerritoryRadius();
}

bool CGeneral::IsCommandingUnitInCity() const {
  if (!IsGeneral() && !IsKing()) return false;
  const CUnit* unit = Unit();
  return unit && unit->IsEnvoySpyOrMove() && IsUnitInCity();
}

CCity* CGeneral::CityStandingIn() const {
  if (!IsFree() || g_World.CityList().IsEmpty()) return nullptr;
  return g_World.CityList().CityAt(m_position);
}

u8 CGeneral::Age() const {
  const u16 year = g_World.Year();
  const u16 birth = BirthYear();
  // The birth year counts as 1: born in 1170, he is 19 in 1188. The test for a later birth keeps
  // the unsigned difference from wrapping.
  return birth > year ? u8(0) : static_cast<u8>(year - birth + 1);
}

u16 CGeneral::YearsOfService() const {
  const u16 year = g_World.Year();
  // Also covers a person not in service, whose year is 1500, as long as the current year is
  // earlier. Service from 1190 gives 10 years in 1199.
  if (Kind() != kKindGeneral || m_serviceYear > year) return 0;
  return static_cast<u16>(year - m_serviceYear + 1);
}

char* CGeneral::FormatNameWithNation(char* buffer, std::size_t size) const {
  if (!buffer || size == 0) return buffer;
  const CNation* nation = Nation();
  if (nation) {
    std::snprintf(buffer, size, "%s %s", nation->Name(), m_name);
  } else {
    std::snprintf(buffer, size, "%s", m_name);
  }
  return buffer;
}

// ---- ranking ----

bool CGeneral::IsAmongFirst(const CGeneralList& list, int n) const {
  const int at = list.Find(this);
  // Tests the lower bound too, because a person not in the list gives a negative place, which
  // would pass as below n.
  return at >= 0 && at < n;
}

namespace {

constexpr int kTopCount = 10;

// The generals in use in index order, and the person at the end when he is not one of them.
void CollectRankedGenerals(CGeneralList& list, const CGeneral* person) {
  list.Collect(kPersonQueryInUse | kPersonQueryKindGeneral);
  if (list.Find(person) < 0) list.AddTail(const_cast<CGeneral*>(person));
}

}  // namespace

bool CGeneral::IsTopTenIn(u32 ability) const {
  CGeneralList list;
  CollectRankedGenerals(list, this);
  list.SortByKey(ability, true);
  return IsAmongFirst(list, kTopCount);
}

// Collects once and sorts the same list again for each ability, so a later sort starts from the
// order the earlier one left. It stops at the first ability that puts him among the ten.
bool CGeneral::IsTopTenInAny() const {
  CGeneralList list;
  CollectRankedGenerals(list, this);
  for (u32 ability = 0; ability < 3; ++ability) {
    list.SortByKey(ability, true);
    if (IsAmongFirst(list, kTopCount)) return true;
  }
  return false;
}
