// Names of new nations and cities, from the ready-made names of the name file.
#include <cstring>

#include "turn/names/NameTables.h"
#include "turn/names/Namers.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/World.h"

namespace {

// Names new nations and cities from the name file's block for the area, or from composed syllables
// where there is none. Each constructor reads its block once and then loops: it builds a
// candidate, cuts it to the stored size, tests it against the names in use and counts a failed
// try. The counter changes the recipe as tries mount up, from a capital's or site's own name to
// block names and at last to composed syllables, so that a used-up block cannot hold the loop for
// good.
constexpr u32 kNoArea = CGeneral::kNoArea;
constexpr u16 kCapitalNameTries = 2;
constexpr std::size_t kCapitalNameShorterThan = 12;
constexpr u16 kNationBlockTries = 500;  // beyond them composed names alone
constexpr u16 kCityTestedTries = 50;    // beyond them syllables are appended
constexpr std::size_t kNationNameMax = CNation::kNameSize - 1;
constexpr std::size_t kCityNameMax = CCity::kNameSize - 1;
constexpr std::size_t kComposedMax = 3 * 2;  // two or three syllables

// A null city, or one without an area, gives kNoArea.
u32 AreaOf(const CCity* city) {
  const CArea* area = city ? city->Area() : nullptr;
  u8 index = kNoArea;
  return area ? area->Index(index) : kNoArea;
}

// Two or three items, each a double-byte syllable or a one-byte blank, so at most 6 bytes;
// kComposedMax depends on this.
void AppendComposed(CNameText& name) { ComposeSyllables(name, 2 + Random(2), true); }

}  // namespace

// ---- nations ----

CNationNamer::CNationNamer(CNation* nation, CCity* capital, CGeneral* king)
    : m_nation(nation), m_capital(capital), m_king(king) {
  if (!nation) return;
  const u32 capitalArea = AreaOf(capital);
  u32 kingArea = king ? king->OriginAreaIndex() : kNoArea;
  if (kingArea > kNoArea) kingArea = kNoArea;
  // Read refuses the offset -1, so an area without a block and a failed read both lead to the
  // names made without one.
  const bool hasBlock = m_block.Read(NationNameBlockOffset(capitalArea), kNationNameRecordSize);
  CNameText name;
  for (;;) {
    name.Clear();
    if (m_tries > kNationBlockTries) {
      AppendSuffix(name, kNoArea);
    } else if (!hasBlock) {
      // These two areas have the offset -1 in the nation table, so their capitals come this way
      // until the tries run past kNationBlockTries.
      if (capitalArea == 1 || capitalArea == 2)
        DynastyName(name, capitalArea);
      else
        AppendSuffix(name, kNoArea);
    } else {
      // Tries 0 and 1 use the capital's name if it has at most 11 bytes. The second try can still
      // differ, because the suffix is drawn anew.
      if (kingArea == 0 && m_tries < kCapitalNameTries && capital &&
          std::strlen(capital->Name()) < kCapitalNameShorterThan)
        name.Append(capital->Name());
      else
        name.Append(m_block.Pick());
      AppendSuffix(name, kingArea);
    }
    // Tested as it will be stored, so that two names cut to one are never both taken.
    name.CutTo(kNationNameMax);
    if (!IsNameInUse(name.Text())) break;
    CountTry(m_tries);
  }
  nation->SetName(name.Text());
}

CNation* CNationNamer::IsNameInUse(const char* text) {
  if (!text || text[0] == '\0') return nullptr;
  for (int i = 0; i < kNationCount; ++i) {
    CNation* nation = g_World.Nation(i);
    if (nation->Exists() && std::strcmp(nation->Name(), text) == 0) return nation;
  }
  return nullptr;
}

void CNationNamer::DynastyName(CNameText& name, u32 capitalArea) const {
  // Area 1 joins entries of tables 6 and 7, area 2 entries of tables 8 and 9.
  const int first = capitalArea == 1 ? 6 : 8;
  name.Append(NationTable(first).Pick());
  name.Append(NationTable(first + 1).Pick());
}

void CNationNamer::AppendSuffix(CNameText& name, u32 kingArea) const {
  // Table 0 stands for no suffix table: kNoArea and areas without a case, such as 14 to 17, get
  // composed syllables and a fixed ending. That makes a full name by itself, so callers may pass
  // an empty text.
  int table = 0;
  switch (kingArea) {
    case 0: table = 1; break;
    case 1: case 2: case 3: case 5: case 6: case 18: case 31:
    case 37: case 38: case 39: case 40: case 41: case 42: case 43: case 44: case 45:
      table = 2;
      break;
    case 4: table = 3; break;
    case 7: case 8: case 9: case 33: case 34: table = 4; break;
    case 10: case 11: case 12: case 13: case 27: case 28: case 29: case 30: case 32: case 35: case 36:
    case 46: case 47: case 48: case 49: case 50: case 51: case 52: case 53: case 54: case 55:
      table = 5;
      break;
    default: break;
  }
  if (table != 0) {
    name.Append(NationTable(table).Pick());
    return;
  }
  AppendComposed(name);
  name.Append("국");
}

// ---- cities ----

CCityNamer::CCityNamer(CCity* city) : m_city(city) {
  if (!city) return;
  const bool hasBlock = m_block.Read(CityNameBlockOffset(AreaOf(city)), kCityNameRecordSize);
  CNameText name;
  for (;;) {
    name.Clear();
    if (hasBlock) {
      // SiteName appends the name itself when it returns true, so no block name is added then. It
      // is asked on try 0 alone; if the site's name is taken, try 1 draws from the block.
      if (m_tries != 0 || !SiteName(name)) name.Append(m_block.Pick());
    } else {
      AppendComposed(name);
    }
    // Tries 0 to 50 test the plain name. From 51 on the added syllables make new names even when
    // each one in the block is taken.
    if (m_tries > kCityTestedTries) {
      // The appended syllables always fit, and the result is tested like any other, so that
      // no two cities share a name.
      name.CutTo(kCityNameMax - kComposedMax);
      AppendComposed(name);
    }
    name.CutTo(kCityNameMax);
    if (!IsNameInUse(name.Text())) break;
    CountTry(m_tries);
  }
  city->SetName(name.Text());
}

CCity* CCityNamer::IsNameInUse(const char* text) {
  if (!text) return nullptr;
  for (int i = 0; i < kCityCount; ++i) {
    CCity* city = g_World.City(i);
    // Cities not placed do not hold their names. Unlike the nations' test, the empty text is
    // compared like any other.
    if (city->IsPlaced() && std::strcmp(city->Name(), text) == 0) return city;
  }
  return nullptr;
}

bool CCityNamer::SiteName(CNameText& name) const {
  const CMapPoint& position = m_city->Position();
  for (const CHistoricalCitySite& site : HistoricalCitySites) {
    // Both coordinates must match exactly; a city one step away gets an ordinary name.
    if (position.x == site.x && position.y == site.y) {
      name.Append(site.name);
      return true;
    }
  }
  return false;
}
