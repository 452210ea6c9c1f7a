/*
 * Verifies pacts, city counters and event-made persons in the world, and prints the running event
 * counts. Three of the checks look only at the current state, but CheckNewcomerBits remembers
 * across calls which newcomer nations were seated. It therefore has to run repeatedly during a
 * game, and ResetLaterEventCounts has to run before the next one.
 */
#include "tools/autoplay/LaterEventChecks.h"

#include <cstdio>
#include <cstring>

#include "events/historical/LaterEvents.h"
#include "events/stories/LateStoryChains.h"
#include "events/stories/SpecialEvents.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

template <class... A>
bool Breach(std::string& problem, const char* format, A... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  problem = text;
  return false;
}

constexpr u32 kCap = 50000;
// Codes 53-55 seated at some check of this game, one bit each.
u32 g_seatedNewcomerCodes = 0;

}  // namespace

bool CheckPactPartners(std::string& problem) {
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* n = g_World.Nation(i);
    if (!n->Exists() || !n->InPact()) continue;
    const u8 partner = n->PactPartner();
    // The range test comes first because the partner is used as an index into the nation table on
    // the same line.
    if (partner >= kNationCount || !g_World.Nation(partner)->Exists())
      return Breach(problem, "nation %u is in a pact with nation %u, which does not exist", i, partner);
  }
  return true;
}

bool CheckCityCounters(std::string& problem) {
  for (u32 i = 0; i < kCityCount; ++i) {
    const CCity* c = g_World.City(i);
    if (!c->IsPlaced()) continue;
    if (c->Soldiers() > c->MaxSoldiers())
      return Breach(problem, "city %u: %u soldiers over its capacity %u", i, c->Soldiers(), c->MaxSoldiers());
    // The limit itself is allowed: 50000 passes, 50001 fails.
    if (c->Gold() > kCap || c->Food() > kCap) return Breach(problem, "city %u: gold %u, food %u", i, c->Gold(), c->Food());
  }
  return true;
}

bool CheckEventPersonsUnique(std::string& problem) {
  // Ids and names are counted separately, so a second copy under another id still shows by its
  // name; a person matching both adds one to each count.
  int byId[2] = {};
  int byName[2] = {};
  for (u32 i = 0; i < kPersonCount; ++i) {
    const CGeneral* p = g_World.General(i);
    if (!p->IsInUse()) continue;
    if (p->Id() == 509) ++byId[0];
    if (p->Id() == 512) ++byId[1];
    if (std::strcmp(p->Name(), "툴루이") == 0) ++byName[0];
    if (std::strcmp(p->Name(), "에드워드 1세") == 0) ++byName[1];
  }
  if (byId[0] > 1 || byId[1] > 1) return Breach(problem, "persons 509 x%d, 512 x%d", byId[0], byId[1]);
  if (byName[0] > 1 || byName[1] > 1) return Breach(problem, "the sons of events 50 x%d and 51 x%d", byName[0], byName[1]);
  return true;
}

bool CheckNewcomerBits(std::string& problem) {
  for (u32 slot = 0; slot < kPlayerCount; ++slot) {
    const CNation* n = g_World.PlayerSlot(slot);
    // Seats are recorded before the done bits are tested, so a nation seated at this very call
    // counts. Bits are not removed here: code 54 sets bit 1 (value 2), which still answers for
    // done bit 64 after the nation has left its slot.
    if (n && n->Code() >= 53 && n->Code() <= 55) g_seatedNewcomerCodes |= 1u << (n->Code() - 53);
  }
  for (u32 k = 0; k < 3; ++k)
    if (g_World.IsEventDone(63 + k) && !(g_seatedNewcomerCodes & (1u << k)))
      return Breach(problem, "done bit %u without a nation of code %u seated", 63 + k, 53 + k);
  return true;
}

void ResetLaterEventCounts() {
  g_LaterEventCounts = CLaterEventCounts{};
  g_SpecialEventCounts = CSpecialEventCounts{};
  g_LateStoryCounts = CLateStoryCounts{};
  // Left over from an earlier game, these bits would let a done bit pass without its nation having
  // been seated.
  g_seatedNewcomerCodes = 0;
}

std::string LaterEventsLine() {
  char text[64];
  std::snprintf(text, sizeof text, "later events: alliances %u (defections %u), court %u, story",
                g_LaterEventCounts.alliances, g_LaterEventCounts.defections, g_LaterEventCounts.court);
  std::string line = text;
  char item[32];
  // Only events that occurred are listed: number 12 counted three times prints as 12x3.
  for (u32 n = 0; n < 54; ++n)
    if (g_LaterEventCounts.story[n]) {
      std::snprintf(item, sizeof item, " %ux%u", n, g_LaterEventCounts.story[n]);
      line += item;
    }
  line += ", special";
  // Zeros are printed too, since only the position tells which kind a number belongs to.
  for (u32 k = 0; k < 9; ++k) {
    std::snprintf(item, sizeof item, " %u", g_SpecialEventCounts.byKind[k]);
    line += item;
  }
  line += ", follow-ups";
  // By position again: the first number belongs to chain 8.
  for (u32 k = 8; k < 16; ++k) {
    std::snprintf(item, sizeof item, " %u", g_LateStoryCounts.followUps[k]);
    line += item;
  }
  line += '\n';
  return line;
}
