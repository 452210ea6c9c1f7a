// The material names are built from: the fixed tables of name parts, the syllable composer and
// the historical city sites. Every draw goes through the game's generator.
#pragma once
#include <cstddef>

#include "turn/names/NameBlock.h"
#include "world/Values.h"

// A fixed list of name parts. Entries may begin or end with a blank (a word break) and may be
// empty; an entry listed twice is drawn twice as often.
class CNameTable {
 public:
  template <std::size_t N>
  constexpr explicit CNameTable(const char* const (&entries)[N]) : m_count(static_cast<u16>(N)), m_entries(entries) {}

  // A random entry: one draw of Random(count).
  const char* Pick() const { return m_entries[Random(m_count)]; }

  u16 Count() const { return m_count; }
  // Entry i; the empty text past the end.
  const char* Entry(u32 i) const { return i < m_count ? m_entries[i] : ""; }

 private:
  u16 m_count;
  const char* const* m_entries;
};

constexpr int kPersonNameTableCount = 57;
constexpr int kNationNameTableCount = 9;
// P1 .. P57 at 0 .. 56 and N1 .. N9 at 0 .. 8.
extern const CNameTable g_PersonNameTables[kPersonNameTableCount];
extern const CNameTable g_NationNameTables[kNationNameTableCount];

// Pn and Nn by their numbers.
inline const CNameTable& PersonTable(int n) { return g_PersonNameTables[n - 1]; }
inline const CNameTable& NationTable(int n) { return g_NationNameTables[n - 1]; }

// ---- the syllable composer ----

constexpr u32 kSyllableCount = 68;
constexpr u32 kSyllableTailFirst = 45;  // 45 .. 62 end a word: after one only 0 .. 44 follow
// The double-byte syllables, all of lead byte 0xC4.
extern const char* const g_Syllables[kSyllableCount];

constexpr u8 kSyllableBlank = 0xFF;

// The items of one composition, drawn one after the other: each a syllable index or, when
// spaced, sometimes a blank after a syllable, never a blank first nor two in a row. Once a
// syllable of 45 .. 62 was drawn, the draws come from 0 .. 44; 63 .. 67 follow a few others.
class CSyllableDraw {
 public:
  explicit CSyllableDraw(bool spaced) : m_spaced(spaced) {}
  // The next item: a syllable index, or kSyllableBlank.
  u8 Next();

 private:
  bool m_spaced;
  bool m_tail = false;
  u32 m_last = 0;  // the last syllable, 0 after a blank and at the start
};

// Appends n items of one composition to the text.
void ComposeSyllables(CNameText& text, u32 n, bool spaced);

// ---- the fixed city sites of the map, each with the name that belongs to it ----

struct CHistoricalCitySite {
  s16 x;
  s16 y;
  const char* name;
};
constexpr int kHistoricalCitySiteCount = 80;
extern const CHistoricalCitySite HistoricalCitySites[kHistoricalCitySiteCount];
