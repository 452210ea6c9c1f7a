// The texts of the scenario files that the title shows: each file's title with its year and
// its description, read before any game exists.
#pragma once
#include <cstddef>

#include "world/Values.h"

struct CScenarioTexts {
  static constexpr std::size_t kTitleSize = 26;
  static constexpr std::size_t kDescriptionSize = 500;
  bool readable = false;
  char title[kTitleSize] = "";                 // the file's title and " %d년", the start year + 1
  char description[kDescriptionSize + 1] = "";  // always terminated
};

// Reads scenario 0..3's title and description; an unreadable (or short) file leaves both empty
// and answers false.
bool ReadScenarioTexts(u32 scenario, CScenarioTexts& texts);
