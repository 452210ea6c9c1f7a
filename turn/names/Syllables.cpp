// The syllable composer: names for cultures without name tables, and the composed parts of
// the others.
#include "turn/names/NameTables.h"

namespace {

constexpr u32 kFirstDraw = 63;       // syllables 0 .. 62 while no tail syllable was drawn
constexpr u32 kAfterSeventeen = 63;  // 63 .. 65 may follow syllable 17
constexpr u32 kAfterNineteen = 66;
constexpr u32 kAfterTwenty = 67;

}  // namespace

void ComposeSyllables(CNameText& text, u32 n, bool spaced) {
  u32 last = 0;
  bool tail = false;
  for (u32 item = 0; item < n; ++item) {
    if (last == 17 && Chance(spaced ? 10 : 2)) {
      last = kAfterSeventeen + Random(3);
      text.Append(g_Syllables[last]);
      continue;
    }
    if (spaced && last == 19 && Chance(15)) {
      last = kAfterNineteen;
      text.Append(g_Syllables[last]);
      continue;
    }
    if (spaced && last == 20 && Chance(15)) {
      last = kAfterTwenty;
      text.Append(g_Syllables[last]);
      continue;
    }
    u32 i;
    do {
      i = Random(static_cast<u16>(tail ? kSyllableTailFirst : kFirstDraw));
    } while (i == last);
    if (i >= kSyllableTailFirst) tail = true;
    if (spaced && last != 0 && Chance(40)) {
      text.Append(" ");
      last = 0;
    } else {
      text.Append(g_Syllables[i]);
      last = i;
    }
  }
}
