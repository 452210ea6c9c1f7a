/*
 * Fills the new-ruler store for an automated game and, once that game exists, verifies what became
 * of the slots. FillCreatedRulers must run first: besides committing the slots it records the
 * scenario's nations in a file-level list, which CheckCreatedRulers compares with the world. The
 * check then pairs each used slot with the next nation code and follows nation to capital to king
 * to the persons in that city. Both stop at the first problem and describe it in the caller's
 * string.
 */
#include "tools/autoplay/CreatedRulers.h"

#include <cstdio>
#include <vector>

#include "turn/newruler/NewRulerStore.h"
#include "turn/Turn.h"
#include "world/Lists.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

constexpr int kSiteTries = 20000;
constexpr u8 kFirstCreatedCode = 53;
constexpr u8 kCreatedCityCode = 255;

// The scenario's nations as they were before the created rulers came: index and name.
std::vector<std::pair<u32, std::string>> g_scenarioNations;

template <class... A>
bool Breach(std::string& problem, const char* format, A... args) {
  char text[200];
  std::snprintf(text, sizeof text, format, args...);
  problem = text;
  return false;
}

}  // namespace

bool FillCreatedRulers(int k, std::string& problem) {
  CNewRulerStore* store = g_World.NewRulerStore();
  g_scenarioNations.clear();
  if (store == nullptr || k <= 0) return true;
  store->Reset();
  store->Init();
  store->ScenarioField() = static_cast<s32>(g_World.Option(kOptionScenario));
  const s32 phase = g_World.Phase();
  for (int e = 0; e < k && e < CNewRulerStore::kSlotCount; ++e) {
    // The scenario with the slots committed so far on the map, so that the rules see them.
    if (!NewGameFromScenario(0)) return Breach(problem, "the scenario could not be read for slot %d", e);
    // Taken on the first load only, when no slot has been committed since the reset; later loads
    // also hold created nations, which must not pass for the scenario's own.
    if (e == 0)
      for (u32 i = 0; i < kNationCount; ++i)
        if (const CNation* nation = g_World.Nation(i); nation->Exists()) g_scenarioNations.emplace_back(i, nation->Name());
    store->Select(static_cast<u32>(e));
    bool placed = false;
    // Random points are tried until PlaceCapital accepts one; the bound ends the search when the
    // map has no room left.
    for (int t = 0; t < kSiteTries && !placed; ++t) {
      const CMapPoint site(static_cast<s16>(Random(kMapWidth)), static_cast<s16>(Random(kMapHeight)));
      placed = store->PlaceCapital(site);
    }
    if (!placed) return Breach(problem, "no site for slot %d", e);
    store->PrepareSelected();
    store->SetSlotType(e == 2 ? CNewRulerStore::kTypeBeginner : static_cast<u32>(e));
    // Two generals, the first the king's son.
    store->SetGeneralPresent(0, true);
    store->SetPrince(0, true);
    store->SetTalentType(0, static_cast<u32>(e));
    store->SetGeneralPresent(1, true);
    store->SetTalentType(1, 5);
    for (u32 j = 0; j < 2; ++j) {
      CGeneral* general = store->SelectedGeneral(j);
      char name[24];
      // The number steps by three per slot, so names do not repeat between slots: slot 0 gives 1
      // and 2, slot 1 gives 4 and 5.
      std::snprintf(name, sizeof name, "신장수%d", e * 3 + static_cast<int>(j) + 1);
      general->SetName(name);
      general->SetPolitics(40 + Random(40));
      general->SetBattle(40 + Random(40));
      general->SetWits(40 + Random(40));
      general->FaceField() = general->PickFace();
    }
    store->CommitSelected();
    store->ClearSelection();
  }
  g_World.SetPhase(phase);
  return true;
}

bool CheckCreatedRulers(int k, std::string& summary, std::string& problem) {
  CNewRulerStore* store = g_World.NewRulerStore();
  if (store == nullptr || k <= 0) return true;
  for (const auto& [index, name] : g_scenarioNations) {
    const CNation* nation = g_World.Nation(index);
    if (!nation->Exists() || name != nation->Name())
      return Breach(problem, "scenario nation %u (%s) overwritten", index, name.c_str());
  }
  // Advances only for used slots: with slots 0 and 2 used, slot 2 is expected at code 54.
  u8 code = kFirstCreatedCode;
  int nations = 0, capitals = 0, generals = 0, children = 0;
  for (u32 e = 0; e < CNewRulerStore::kSlotCount; ++e) {
    if (!store->IsSlotUsed(e)) continue;
    const CNation* nation = FindNationByCode(code);
    if (nation == nullptr) return Breach(problem, "no nation of code %u for slot %u", code, e);
    if (std::string(nation->Name()) != store->Nation(e)->Name())
      return Breach(problem, "nation of code %u is not slot %u's", code, e);
    ++code;
    ++nations;
    // The capital must be first in the nation's list, and the map must lead from its position back
    // to the same city.
    const CCity* capital = nation->Cities().GetAt(0);
    if (capital == nullptr || capital->Code() != kCreatedCityCode || !capital->IsPlaced() ||
        capital->OwnerNation() != nation || g_World.Map().CitySiteAt(capital->Position()) != capital)
      return Breach(problem, "slot %u's capital is not placed and owned", e);
    ++capitals;
    const CGeneral* king = nation->King();
    if (king == nullptr || !king->IsKing() || capital->Lord() != king)
      return Breach(problem, "slot %u's king does not head his capital", e);
    // Everyone in use in the capital except the king counts as a general, so the children are part
    // of that total too.
    for (u32 i = 0; i < kPersonCount; ++i) {
      const CGeneral* p = g_World.General(i);
      if (!p->IsInUse() || p == king || p->City() != capital) continue;
      ++generals;
      if (p->Father() == king && p->Age() < 8) {
        ++children;
        if (!p->IsChild() || capital->HasGeneral(p))
          return Breach(problem, "slot %u's son %u under 8 is not a child outside the city", e, i);
      }
    }
  }
  // Catches slots left unused, which the loop above passes over silently.
  if (nations != k) return Breach(problem, "%d created nations for %d slots", nations, k);
  char text[160];
  std::snprintf(text, sizeof text, "created rulers: nations %d, capitals %d, generals %d, children %d\n", nations,
                capitals, generals, children);
  summary += text;
  return true;
}
