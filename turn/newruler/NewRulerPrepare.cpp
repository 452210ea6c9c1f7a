// The new ruler's slot in the editor's phase: the king drawn, the generals' flags and
// abilities, the commit, and the name tests against the three slots.
#include <cstring>

#include "turn/newruler/NewRulerStore.h"
#include "turn/names/Namers.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

// Indexed by scenario; scenario 1 starts in 1271.
constexpr u16 kStartYears[4] = {1189, 1271, 1229, 1370};
constexpr u32 kKingAgeMin = 16;
constexpr u32 kKingAgeMax = 80;
constexpr u32 kTalentMask = CNewRulerStore::kTalentTypeMask;

// Takes a signed value so that a negative one becomes 1 and does not wrap to a huge number: -3
// gives 1, 130 gives 100.
u32 ClampAbility(s32 v) { return static_cast<u32>(v < 1 ? 1 : v > 100 ? 100 : v); }

// Null matches nothing, not even another null, but two empty names are the same.
bool SameName(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

}  // namespace

u16 CNewRulerStore::ScenarioStartYear(s32 scenario) {
  // A scenario out of range falls back to the first, 1189.
  return kStartYears[scenario >= 0 && scenario < 4 ? scenario : 0];
}

void CNewRulerStore::SetSlotType(u32 type) {
  if (m_selected >= 0) m_type[m_selected] = static_cast<u8>(type <= kTypeBeginner ? type : kTypeBeginner);
}

bool CNewRulerStore::HasGeneral(u32 j) const {
  // The bit marks absence, so flags of zero mean the general is there.
  return m_selected >= 0 && j < kGeneralCount && (m_generalFlags[m_selected][j] & kGeneralEmptyMask) == 0;
}

void CNewRulerStore::SetGeneralPresent(u32 j, bool present) {
  if (m_selected < 0 || j >= kGeneralCount) return;
  u32& flags = m_generalFlags[m_selected][j];
  flags = present ? flags & ~kGeneralEmptyMask : flags | kGeneralEmptyMask;
}

bool CNewRulerStore::IsPrince(u32 j) const {
  return m_selected >= 0 && j < kGeneralCount && (m_generalFlags[m_selected][j] & kGeneralPrinceMask) != 0;
}

void CNewRulerStore::SetPrince(u32 j, bool on) {
  if (m_selected < 0 || j >= kGeneralCount) return;
  u32& flags = m_generalFlags[m_selected][j];
  flags = on ? flags | kGeneralPrinceMask : flags & ~kGeneralPrinceMask;
}

u32 CNewRulerStore::TalentType(u32 j) const {
  if (m_selected < 0 || j >= kGeneralCount) return 0;
  // The type lies above the two lowest bits; SetTalentType shifts it up by the same 2, so type 1
  // is stored as 4.
  return (m_generalFlags[m_selected][j] & kTalentMask) >> 2;
}

void CNewRulerStore::SetTalentType(u32 j, u32 type) {
  if (m_selected < 0 || j >= kGeneralCount) return;
  u32& flags = m_generalFlags[m_selected][j];
  // The old type is cleared first, and masking the new one keeps too large a value out of the
  // neighbouring flags.
  flags = (flags & ~kTalentMask) | ((type << 2) & kTalentMask);
}

void CNewRulerStore::SetGeneralPolitics(u32 j, u32 value) {
  if (CGeneral* general = SelectedGeneral(j)) general->SetPolitics(value);
}
void CNewRulerStore::SetGeneralBattle(u32 j, u32 value) {
  if (CGeneral* general = SelectedGeneral(j)) general->SetBattle(value);
}
void CNewRulerStore::SetGeneralWits(u32 j, u32 value) {
  if (CGeneral* general = SelectedGeneral(j)) general->SetWits(value);
}

// The age is kept as a birth year counted from the scenario's start: 30 in 1271 gives 1241, and 90
// is first cut to 80, giving 1191.
void CNewRulerStore::SetKingAge(u32 age) {
  CGeneral* king = SelectedKing();
  if (king == nullptr) return;
  const u32 clamped = age < kKingAgeMin ? kKingAgeMin : age > kKingAgeMax ? kKingAgeMax : age;
  u32 year = static_cast<u32>(ScenarioStartYear(m_scenario)) - clamped;
  if (year == 0) year = 1100;
  if (year == 0xFFFF) year = 1500;
  king->SetBirthYear(year);
}

void CNewRulerStore::RandomizeKing() {
  CGeneral* king = SelectedKing();
  if (king == nullptr) return;
  s32 values[3];
  for (s32& v : values) {
    // Adding two draws makes middling values likelier than extreme ones.
    v = 42 + Random(20) + Random(20);
    if (Random(2) == 0) v += Random(10);
  }
  const s32 sum = values[0] + values[1] + values[2];
  if (sum > 247) {
    // The division drops the remainder, so sums up to 251 give d = 0 and stay as drawn. A sum of
    // 261 gives d = 4, and each ability loses its own Random(4); the new sum may still be above
    // 247.
    const s32 d = sum - 249 > 0 ? (sum - 249) / 3 : 0;
    if (d > 0)
      for (s32& v : values) v -= Random(static_cast<u16>(d));
  }
  king->SetPolitics(ClampAbility(values[0]));
  king->SetBattle(ClampAbility(values[1]));
  king->SetWits(ClampAbility(values[2]));
  // The id follows the slot, so each slot's king has his own.
  king->IdField() = static_cast<u16>(kCreatedRulerId + static_cast<u32>(m_selected));
  for (u32 t = 0; t < CGeneral::kTroopTypeCount; ++t) king->SetTroopAptitude(t, Random(6));
  for (u32 n = 0; n < CGeneral::kSpecialtyCount; ++n) {
    // The losing branch matters on a repeated draw: it clears what an earlier one gave.
    if (Random(10) == 0)
      king->GainSpecialty(n);
    else
      king->LoseSpecialty(n);
  }
}

// Nothing is changed unless all three records exist and the city stands on the map. The order
// counts: the area gives the city's style, the style gives the nation's culture, and the king's
// origin is set before the generals copy it.
void CNewRulerStore::PrepareSelected() {
  CCity* city = SelectedCity();
  CNation* nation = SelectedNation();
  CGeneral* king = SelectedKing();
  if (city == nullptr || nation == nullptr || king == nullptr || !IsMapPointInMap(city->Position())) return;
  const CArea* area = g_World.Map().AreaAt(city->Position());
  // Stays kNoArea where the point belongs to no area; the city then takes style 7.
  u8 areaIndex = CGeneral::kNoArea;
  if (area != nullptr) area->Index(areaIndex);
  city->SetStyle(area != nullptr ? area->CultureZone() : 7u);
  king->SetOriginArea(areaIndex);
  nation->SetCulture(city->Style());
  SetKingAge(20u + Random(45));
  king->FaceField() = king->PickFace();
  RandomizeKing();
  king->FatherField() = CGeneral::kNoPerson;
  king->GrandfatherField() = CGeneral::kNoPerson;
  for (u32 j = 0; j < kGeneralCount; ++j) {
    // The reset comes first, so it cannot undo the origin set on the next line.
    ResetGeneral(static_cast<u32>(m_selected), j);
    if (CGeneral* general = SelectedGeneral(j)) general->OriginAreaField() = king->OriginAreaIndex();
  }
  m_type[m_selected] = kTypeStandard;
  // Building each namer names its record. They come last, when style, culture and origin are
  // already set, and the city goes before the nation, whose namer takes the city as well.
  CCityNamer cityNamer(city);
  CNationNamer nationNamer(nation, city, king);
  CGeneralNamer kingNamer(king);
}

// The defence is set here and not in PrepareSelected, so that the type chosen meanwhile counts:
// 600 for a beginner, otherwise 300.
void CNewRulerStore::CommitSelected() {
  if (m_selected < 0) return;
  m_used[m_selected] = 1;
  if (CCity* city = SelectedCity()) {
    city->DefenceField() = m_type[m_selected] == kTypeBeginner ? 600 : 300;
    // Derived from the defence, so it must follow the line above.
    city->ScaleRef() = city->ScaleFromDefense();
  }
}

// The selected slot is tested like the others, so a name its own record carries is not free.
bool CNewRulerStore::IsNationNameFree(const char* text) const {
  for (u32 e = 0; e < kSlotCount; ++e)
    if (const CNation* nation = Nation(e); nation != nullptr && SameName(nation->Name(), text)) return false;
  return true;
}

bool CNewRulerStore::IsCityNameFree(const char* text) const {
  for (u32 e = 0; e < kSlotCount; ++e)
    if (const CCity* city = City(e); city != nullptr && SameName(city->Name(), text)) return false;
  return true;
}

// Kings and generals share one set of names: a general may not take the name of a king in another
// slot.
bool CNewRulerStore::IsPersonNameFree(const char* text) const {
  for (u32 e = 0; e < kSlotCount; ++e) {
    if (const CGeneral* king = King(e); king != nullptr && SameName(king->Name(), text)) return false;
    for (u32 j = 0; j < kGeneralCount; ++j)
      if (const CGeneral* general = General(e, j); general != nullptr && SameName(general->Name(), text)) return false;
  }
  return true;
}
