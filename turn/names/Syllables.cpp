// The syllable composer: names for cultures without name tables, and the composed parts of
// the others.
#include "turn/names/NameTables.h"

namespace {

constexpr u32 kFirstDraw = 63;       // syllables 0 .. 62 while no tail syllable was drawn
constexpr u32 kAfterSeventeen = 63;  // 63 .. 65 may follow syllable 17
constexpr u32 kAfterNineteen = 66;
constexpr u32 kAfterTwenty = 67;

}  // namespace

u8 CSyllableDraw::Next() {
  if (m_last == 17 && Chance(m_spaced ? 10 : 2)) {
    m_last = kAfterSeventeen + Random(3);
  } else if (m_spaced && m_last == 19 && Chance(15)) {
    m_last = kAfterNineteen;
  } else if (m_spaced && m_last == 20 && Chance(15)) {
    m_last = kAfterTwenty;
  } else {
    u32 i;
    do {
      i = Random(static_cast<u16>(m_tail ? kSyllableTailFirst : kFirstDraw));
    } while (i == m_last);
    if (i >= kSyllableTailFirst) m_tail = true;
    if (m_spaced && m_last != 0 && Chance(40)) {
      m_last = 0;
      return kSyllableBlank;
    }
    m_last = i;
  }
  return static_cast<u8>(m_last);
}

void ComposeSyllables(CNameText& text, u32 n, bool spaced) {
  CSyllableDraw draw(spaced);
  for (u32 item = 0; item < n; ++item) {
    const u8 i = draw.Next();
    text.Append(i == kSyllableBlank ? " " : g_Syllables[i]);
  }
}
