/*
 * Takes titles, start years and descriptions straight out of the scenario file images, without
 * building a world.
 */
#include "turn/title/ScenarioTexts.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/frame/PhaseDialogs.h"
#include "turn/scenario/ScenarioFile.h"

bool ReadScenarioTexts(u32 scenario, CScenarioTexts& texts) {
  texts = CScenarioTexts{};
  std::vector<u8> image;
  // The layout needs 519 bytes: the year at 0, the title from 2, the 500-byte description from 19.
  if (ReadScenarioImage(scenario, image) != 2 || image.size() < 19 + CScenarioTexts::kDescriptionSize) return false;
  char title[kScenarioTitleBytes + 1];
  std::memcpy(title, image.data() + 2, kScenarioTitleBytes);
  title[kScenarioTitleBytes] = '\0';
  // A stored year of 1188 is shown as 1189.
  std::snprintf(texts.title, sizeof texts.title, "%s %d년", title, ReadU16At(image.data()) + 1);
  std::memcpy(texts.description, image.data() + 19, CScenarioTexts::kDescriptionSize);
  texts.description[CScenarioTexts::kDescriptionSize] = '\0';
  texts.readable = true;
  return true;
}

const char* ScenarioName(u32 scenario) {
  // One static buffer a scenario keeps returned pointers valid; a later call for the same scenario
  // rewrites its buffer.
  static char names[kScenarioCount][kScenarioTitleBytes + 1];
  if (scenario >= kScenarioCount) return "";
  char* name = names[scenario];
  name[0] = '\0';
  std::vector<u8> image;
  if (ReadScenarioImage(scenario, image) != 2) return name;
  std::memcpy(name, image.data() + 2, kScenarioTitleBytes);
  name[kScenarioTitleBytes] = '\0';
  return name;
}
