/*
 * Scans the world's person and consort tables for states that the early events must not leave
 * behind, each check stopping at the first breach and describing it in the caller's string. The
 * checks share no state of their own, so none depends on another having run. EncountersLine only
 * formats the global encounter tally.
 */
#include "tools/autoplay/EarlyEventChecks.h"

#include <cstdio>
#include <cstring>

#include "events/Events.h"
#include "world/World.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

namespace {

// Always returns false, so a check can store its text, cut at 255 characters, and fail in one
// statement.
template <class... A>
bool Breach(std::string& problem, const char* format, A... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  problem = text;
  return false;
}

// The presets' faces and names, as a scene's own record gets them.
struct CPreset {
  void (*make)(CGeneral*);
};
constexpr CPreset kPresets[] = {
    {MakeEventPersonEnvoy},    {MakeEventPersonPeasant},      {MakeEventPersonMerchant}, {MakeEventPersonMinstrel},
    {MakeEventPersonBlindMonk}, {MakeEventPersonPrince},       {MakeEventPersonGovernor}, {MakeEventPersonPiper},
    {MakeEventPersonFortuneTeller}, {MakeEventPersonSoldier}, {MakeEventPersonPope},     {MakeEventPersonPriest},
    {MakeEventPersonEnvoy2},   {MakeEventPersonDoge},         {MakeEventPersonSage},
};

}  // namespace

bool CheckEarlyEventPersonsUnique(std::string& problem) {
  for (u16 id : {u16(295), u16(313), u16(314)}) {
    int n = 0;
    for (u32 i = 0; i < kPersonCount; ++i) {
      const CGeneral* p = g_World.General(i);
      n += p->IsInUse() && p->Id() == id;
    }
    if (n > 1) return Breach(problem, "person %u is in use %d times", id, n);
  }
  return true;
}

bool CheckProclamationConsorts(std::string& problem) {
  for (u32 i = 0; i < kWifeCount; ++i) {
    CWife* w = g_World.Wife(i);
    if (!w->IsInUse() || !w->IsBuiltIn()) continue;
    const u8 id = w->Id();
    if (id != 57 && id != 111 && id != 112) continue;
    const CGeneral* husband = w->Husband();
    // An unmarried consort passes. A married one needs a husband who is also in use, since a
    // non-null pointer may still lead to a free record.
    if (w->IsMarried() && (!husband || !husband->IsInUse()))
      return Breach(problem, "consort %u (id %u) is married to person %u, who is not in use", i, id, w->HusbandIndex());
  }
  return true;
}

bool CheckNoPresetInTheTables(std::string& problem) {
  for (const CPreset& preset : kPresets) {
    CGeneral model;
    // Each preset is built in a local record, just to obtain the face and name to compare with.
    preset.make(&model);
    for (u32 i = 0; i < kPersonCount; ++i) {
      const CGeneral* p = g_World.General(i);
      // Both must match; a person who shares only the face or only the name is accepted.
      if (p->IsInUse() && p->Face() == model.Face() && std::strcmp(p->Name(), model.Name()) == 0)
        return Breach(problem, "person %u carries the face %u and name of an event-only figure", i, model.Face());
    }
  }
  CWife lady;
  MakeEventConsortLady(&lady);
  for (u32 i = 0; i < kWifeCount; ++i) {
    const CWife* w = g_World.Wife(i);
    if (w->IsInUse() && w->Face() == lady.Face() && std::strcmp(w->Name(), lady.Name()) == 0)
      return Breach(problem, "consort %u carries the face and name of the event-only lady", i);
  }
  return true;
}

std::string EncountersLine() {
  std::string line = "encounters:";
  for (u32 i = 0; i < 6; ++i) {
    char text[32];
    // Sites are numbered from 1 and the accepted count comes first: 2 accepted of 5 offered at
    // index 0 prints as 1:2/5.
    std::snprintf(text, sizeof text, " %u:%u/%u", i + 1, g_EncounterTally.accepted[i], g_EncounterTally.offered[i]);
    line += text;
  }
  return line + "\n";
}
