// Names of persons, consorts and daughters, by the culture of their origin area.
#include <cstring>

#include "turn/names/NameTables.h"
#include "turn/names/Namers.h"
#include "turn/Turn.h"
#include "world/city/City.h"
#include "world/person/Daughter.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/text/Text.h"
#include "world/World.h"

namespace {

// Draws random names for men, consorts and daughters until one is free, then stores it. Each
// constructor settles an area, and its loop builds a candidate by that area's rule, cuts it to the
// stored size and looks it up among the names in the world. The try counter is shared state: the
// rules read it to give up the father's name, royal names and whole table names in turn, and past
// kAreaRuleTries the area itself is dropped for the default rule. The order of the draws matters,
// since they share the game's generator.
constexpr u32 kNoArea = CGeneral::kNoArea;
constexpr u16 kSpecialNameTries = 50;
constexpr u16 kFatherNameTries = 10;
constexpr u16 kRoyalSonTries = 15;
constexpr u16 kWomanNameTries = 5;  // the tries that take a whole name of the table
constexpr u16 kAreaRuleTries = 500;  // beyond them the default rule, whatever the area
constexpr u8 kFatherNameFirstByte = 0x88;
constexpr u32 kStrongAbilitySum = 210;
constexpr std::size_t kNameMax = kPersonNameSize - 1;

void Pick(CNameText& name, int table) { name.Append(PersonTable(table).Pick()); }

void Pick(CNameText& name, int first, int second) {
  Pick(name, first);
  Pick(name, second);
}

// The first pair of tables when Random(2) is not 0, else the second.
void PickEitherPair(CNameText& name, int a, int b, int c, int d) {
  if (Random(2) != 0)
    Pick(name, a, b);
  else
    Pick(name, c, d);
}

// Syllables, base + Random(spread) of them, then an entry of the table (none for 0).
void Compose(CNameText& name, u32 base, u16 spread, bool spaced, int table = 0) {
  // Base 2 and spread 2 give 2 or 3 items. When spaced, a blank uses up one of the items.
  ComposeSyllables(name, base + Random(spread), spaced);
  if (table != 0) Pick(name, table);
}

}  // namespace

CGeneral* FindGeneralByName(const char* text) {
  if (!text) return nullptr;
  // Goes through the person records without asking whether they are in use, so an empty text
  // matches a person with an empty name.
  for (int i = 0; i < kPersonCount; ++i)
    if (std::strcmp(g_World.General(i)->Name(), text) == 0) return g_World.General(i);
  return nullptr;
}

CCity* FindCityByName(const char* text) {
  // Unlike the search for persons, the empty text finds nothing here, and cities that are not
  // placed are passed over.
  if (!text || text[0] == '\0') return nullptr;
  for (int i = 0; i < kCityCount; ++i) {
    CCity* city = g_World.City(i);
    if (city->IsPlaced() && std::strcmp(city->Name(), text) == 0) return city;
  }
  return nullptr;
}

// ---- men ----

u32 CGeneralNamer::SpecialFamily(u16 personCode) {
  // The result less 1 is the index into kFamilies in SpecialName, so the two must keep the same
  // order.
  switch (personCode) {
    case 9: case 10: return 1;
    case 17: case 193: return 2;
    case 21: case 196: return 3;
    case 64: case 161: case 162: return 4;
    case 232: return 5;
    default: return 0;
  }
}

CGeneralNamer::CGeneralNamer(CGeneral* person) : m_person(person) {
  if (!person) return;
  u32 area = person->OriginAreaIndex();
  u32 special = 0;
  if (const CGeneral* father = person->Father()) {
    // The father's area replaces the person's own, even when no special family applies.
    area = father->OriginAreaIndex();
    special = SpecialFamily(father->Id());
  }
  CNameText name;
  for (;;) {
    name.Clear();
    // Tries 0 to 49 use the special family, 50 to 500 the area's rule, and from 501 on the default
    // rule.
    if (special != 0 && m_tries < kSpecialNameTries) {
      SpecialName(name, special);
    } else {
      if (m_tries > kAreaRuleTries) area = kNoArea;
      ApplyAreaRule(name, area);
    }
    // Cut before the search, so that the text compared is the text stored; otherwise two long
    // names with the same start could both pass.
    name.CutTo(kNameMax);
    if (!FindGeneralByName(name.Text())) break;
    CountTry(m_tries);
  }
  person->SetName(name.Text());
}

void CGeneralNamer::SpecialName(CNameText& name, u32 special) const {
  static const char* const kFamilies[] = {"완안", "왕", "조", "이", "진"};
  // Families count from 1; the caller's test for 0 keeps the index from going below the array.
  name.Append(kFamilies[special - 1]);
  if (special == 2)
    Pick(name, 43, 44);
  else
    Pick(name, 5, 6);
}

bool CGeneralNamer::IsRoyalSon() const {
  const CGeneral* father = m_person->Father();
  // The limit lets a king's son fall back to the larger choice of paired tables once the royal
  // names tried were taken.
  return m_tries < kRoyalSonTries && father && father->IsKing();
}

bool CGeneralNamer::IsStrong() const { return m_person->AbilitySum() >= kStrongAbilitySum; }

const char* CGeneralNamer::UsableFatherName(std::size_t minLength) const {
  const CGeneral* father = m_person->Father();
  if (!father || m_tries >= kFatherNameTries) return nullptr;
  const char* name = father->Name();
  const u8 first = static_cast<u8>(name[0]);
  // An empty name fails for any minLength, as its first byte is 0. The pointer is the father's own
  // text, so callers copy from it at once.
  return std::strlen(name) >= minLength && IsLeadByte(first) && first >= kFatherNameFirstByte ? name : nullptr;
}

void CGeneralNamer::ApplyAreaRule(CNameText& name, u32 area) const {
  switch (area) {
    case 0:  // the father's family, or one of the table
      if (const char* father = UsableFatherName(4)) {
        // A name beginning with this character gives its first two bytes, one character; any other
        // gives two characters, 4 bytes when both are double-byte.
        const bool won = std::strncmp(father, "원", 2) == 0;
        name.AppendBytes(father, won ? 2 : CharactersLength(father, 2));
      } else {
        Pick(name, 1);
      }
      Pick(name, 2, 3);
      return;
    case 1: case 2: case 38: case 39:
      if (const char* father = UsableFatherName(1)) {
        const std::size_t length = std::strlen(father);
        // In double-byte names, 8 bytes keep two characters and add an entry of table 5, 6 bytes
        // keep two characters, and 4 bytes keep one. The entry of table 8 or 6 below follows in
        // each case.
        if (length > 4) {
          name.AppendBytes(father, CharactersLength(father, 2));
          if (length > 6) Pick(name, 5);
        } else if (length >= 3) {
          name.AppendBytes(father, CharactersLength(father, 1));
        }
        Pick(name, IsStrong() ? 8 : 6);
      } else if (IsStrong()) {
        Pick(name, 4);
        // The middle part is left out one time in three, which gives shorter names too.
        if (Random(3) != 0) Pick(name, 7);
        Pick(name, 8);
      } else {
        Pick(name, 4, 5);
        if (Chance(40)) Pick(name, 6);
      }
      return;
    case 3: Compose(name, 2, 2, false, 9); return;
    case 4: Compose(name, 2, 2, false, 10); return;
    case 5: case 43: Compose(name, 3, 2, true, 11); return;
    case 6: case 33: Compose(name, 3, 2, false, 12); return;
    case 8:
      // One draw in twenty composes 2 to 4 syllables and an ending instead of joining two table
      // entries.
      if (Random(20) == 0) {
        Compose(name, 2, 3, false, 15);
        return;
      }
      Pick(name, 13, 14);
      return;
    case 9:
      if (Random(2) != 0) {
        Compose(name, 2, 2, false, 16);
        return;
      }
      Pick(name, 13, 14);
      return;
    case 7: case 34: case 45: Pick(name, 13, 14); return;
    case 10: case 46: case 47: case 48: Pick(name, 17, 18); return;
    case 11: case 32: Pick(name, 19, 20); return;
    // A royal son takes a single entry as his whole name; the others get two joined parts. The
    // later cases with IsRoyalSon work alike.
    case 12: case 50: case 51: IsRoyalSon() ? Pick(name, 23) : Pick(name, 21, 22); return;
    case 13: case 54: IsRoyalSon() ? Pick(name, 26) : Pick(name, 24, 25); return;
    case 18: case 40: case 41: case 42: case 44:
      // Two times in three 2 or 3 syllables with an ending, else 3 to 7 syllables without one.
      if (Random(3) != 0)
        Compose(name, 2, 2, false, 27);
      else
        Compose(name, 3, 5, false);
      return;
    case 27: case 35: Compose(name, 2, 3, false, 28); return;
    case 28: case 52: IsRoyalSon() ? Pick(name, 31) : Pick(name, 29, 30); return;
    case 29: case 49: IsRoyalSon() ? Pick(name, 36) : PickEitherPair(name, 32, 33, 34, 35); return;
    case 30: case 53: IsRoyalSon() ? Pick(name, 41) : PickEitherPair(name, 37, 38, 39, 40); return;
    case 31: case 37:
      if (const char* father = UsableFatherName(3))
        name.AppendBytes(father, CharactersLength(father, 1));
      else
        Pick(name, 42);
      Pick(name, 43, 44);
      return;
    case 36: case 55: IsRoyalSon() ? Pick(name, 47) : Pick(name, 45, 46); return;
    // Takes kNoArea and the areas with no case, such as 14 to 17. The retry loop ends up here as
    // well, so this rule must keep offering new names.
    default: Compose(name, 2, 2, true); return;
  }
}

// ---- women ----

CWomanNamer::CWomanNamer(CWife* consort) : m_consort(consort) {
  if (!consort) return;
  NameWoman(consort->OriginAreaIndex());
}

CWomanNamer::CWomanNamer(CDaughter* daughter) : m_daughter(daughter) {
  if (!daughter) return;
  const u8 mother = daughter->MotherIndex();
  // The index is tested before the consort is fetched; a daughter whose mother's index is out of
  // range is named by the default rule.
  NameWoman(mother < kWifeCount ? g_World.Wife(mother)->OriginAreaIndex() : kNoArea);
}

// Copying is deleted, so the object must be built in place in the caller, as C++17 guarantees. The
// daughter has her name by the time this returns.
CWomanNamer CWomanNamer::CWomanNamerForDaughter(CDaughter* daughter) { return CWomanNamer(daughter); }

CWife* CWomanNamer::IsNameOfConsort(const char* text) {
  if (!text) return nullptr;
  for (int i = 0; i < kWifeCount; ++i) {
    CWife* consort = g_World.Wife(i);
    // Records not in use are skipped, so a name left in one does not block a new woman.
    if (consort->IsInUse() && std::strcmp(consort->Name(), text) == 0) return consort;
  }
  return nullptr;
}

CDaughter* CWomanNamer::IsNameOfDaughter(const char* text) {
  if (!text) return nullptr;
  for (int i = 0; i < kDaughterCount; ++i) {
    CDaughter* daughter = g_World.Daughter(i);
    if (daughter->IsInUse() && std::strcmp(daughter->Name(), text) == 0) return daughter;
  }
  return nullptr;
}

void CWomanNamer::NameWoman(u32 area) {
  if (area > kNoArea) area = kNoArea;
  CNameText name;
  for (;;) {
    name.Clear();
    if (m_tries > kAreaRuleTries) area = kNoArea;
    ApplyAreaRule(name, area);
    name.CutTo(kNameMax);
    // Both kinds are searched whichever is being named, so a daughter and a consort do not get the
    // same name. Men's names are not looked at.
    if (!IsNameOfDaughter(name.Text()) && !IsNameOfConsort(name.Text())) break;
    CountTry(m_tries);
  }
  if (m_consort) m_consort->SetName(name.Text());
  if (m_daughter) m_daughter->SetName(name.Text());
}

const char* CWomanNamer::Title(u16 n, const char* other) const {
  // A daughter's title costs no draw, while a consort's costs one: with n = 5 the other ending
  // comes one time in five.
  if (m_daughter) return "공주";
  return Random(n) == 0 ? other : "공주";
}

void CWomanNamer::ApplyAreaRule(CNameText& name, u32 area) const {
  switch (area) {
    case 0:
      Pick(name, 48);
      name.Append(Title(5, "부인"));
      return;
    case 1: case 2: case 31: case 37: case 38: case 39:
      Pick(name, 49, 50);
      name.Append(Title(2, "왕비"));
      return;
    case 3: case 4: Compose(name, 1, 2, false, 51); return;
    case 5: case 18: case 40: case 41: case 42: case 43: case 44: Compose(name, 1, 3, true, 52); return;
    case 6: case 7: case 8: case 9: case 33: case 34: case 45: Compose(name, 1, 3, false, 53); return;
    case 10: case 11: case 27: case 32: case 35: case 46: case 47: case 48:
      // Tries 0 to 4 take a whole name of the table. Later tries compose 1 or 2 syllables and an
      // ending, since the table may have no free name left.
      if (m_tries < kWomanNameTries)
        Pick(name, 57);
      else
        Compose(name, 1, 2, false, 55);
      return;
    case 12: case 13: case 28: case 29: case 30: case 36:
    case 49: case 50: case 51: case 52: case 53: case 54: case 55:
      if (m_tries < kWomanNameTries)
        Pick(name, 56);
      else
        Compose(name, 1, 3, false, 54);
      return;
    default:
      // Two to four items with blanks; the ending is fixed here, for consorts too, and does not go
      // through Title.
      Compose(name, 2, 3, true);
      name.Append("공주");
      return;
  }
}
