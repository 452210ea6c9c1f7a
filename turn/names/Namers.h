// The name generators: constructing one names the record with a random name that fits its
// culture and that nobody else holds. Each retries until its candidate is free, counting its
// tries; the count steers its fall-backs. They draw only from the game's generator.
#pragma once
#include "turn/names/NameBlock.h"
#include "world/Values.h"

class CCity;
class CDaughter;
class CGeneral;
class CNation;
class CWife;

// One more try; the count stops at its largest value.
inline void CountTry(u16& tries) {
  if (tries < 0xFFFF) ++tries;
}

// A man's name by his origin area, or by his father's: sons keep their father's family name.
class CGeneralNamer {
 public:
  explicit CGeneralNamer(CGeneral* person);

  // The family of the father's person code: 1 "완안", 2 "왕", 3 "조", 4 "이", 5 "진"; 0 none.
  static u32 SpecialFamily(u16 personCode);

 private:
  void SpecialName(CNameText& name, u32 special) const;
  void ApplyAreaRule(CNameText& name, u32 area) const;
  // The son of a king, during the first 15 tries.
  bool IsRoyalSon() const;
  // Politics, battle and wits come to 210 or more.
  bool IsStrong() const;
  // The father's name when the father exists, tries < 10, and the name has at least
  // minLength bytes and begins with a lead byte of 0x88 or more; else null.
  const char* UsableFatherName(std::size_t minLength) const;

  u16 m_tries = 0;
  CGeneral* m_person;
};

// A female name, for a consort or for a daughter.
class CWomanNamer {
 public:
  explicit CWomanNamer(CWife* consort);
  static CWomanNamer CWomanNamerForDaughter(CDaughter* daughter);
  CWomanNamer(const CWomanNamer&) = delete;
  CWomanNamer& operator=(const CWomanNamer&) = delete;

  // The consort, or the daughter, in use whose name equals the text exactly; null when none.
  static CWife* IsNameOfConsort(const char* text);
  static CDaughter* IsNameOfDaughter(const char* text);

 private:
  explicit CWomanNamer(CDaughter* daughter);
  // Draws until the name is free and writes it into the record.
  void NameWoman(u32 area);
  void ApplyAreaRule(CNameText& name, u32 area) const;
  // "공주" for a daughter; for a consort the other ending when Random(n) is 0, else "공주".
  const char* Title(u16 n, const char* other) const;

  u16 m_tries = 0;
  CWife* m_consort = nullptr;
  CDaughter* m_daughter = nullptr;
};

// A nation's name: a ready-made name of its capital's area (or the capital's own name) and a
// suffix by its king's origin area; a dynasty name for a capital in areas 1 and 2.
class CNationNamer {
 public:
  CNationNamer(CNation* nation, CCity* capital, CGeneral* king);
  ~CNationNamer() = default;
  CNationNamer(const CNationNamer&) = delete;
  CNationNamer& operator=(const CNationNamer&) = delete;

  // The first existing nation whose name equals the text exactly; null when none and always
  // for the empty text.
  static CNation* IsNameInUse(const char* text);

 private:
  void DynastyName(CNameText& name, u32 capitalArea) const;
  void AppendSuffix(CNameText& name, u32 kingArea) const;

  u16 m_tries = 0;
  CNameBlock m_block;
  CNation* m_nation;
  CCity* m_capital;
  CGeneral* m_king;
};

// A city's name: on the first try the name of the historical site it stands on, otherwise a
// ready-made name of its area, or composed syllables where the area has no names.
class CCityNamer {
 public:
  explicit CCityNamer(CCity* city);
  ~CCityNamer() = default;
  CCityNamer(const CCityNamer&) = delete;
  CCityNamer& operator=(const CCityNamer&) = delete;

  // The first placed city whose name equals the text exactly; null when none.
  static CCity* IsNameInUse(const char* text);

 private:
  // The name of the historical site at the city's position into the text; false when the
  // city stands on none.
  bool SiteName(CNameText& name) const;

  u16 m_tries = 0;
  CNameBlock m_block;
  CCity* m_city;
};
