#include "tools/autoplay/WorldChecks.h"

#include <cstdio>
#include <set>

#include "world/Lists.h"
#include "world/World.h"

namespace {

// printf into the problem text; false, for the checks to return.
template <class... A>
bool Breach(std::string& problem, const char* format, A... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  problem = text;
  return false;
}

// A family link: a person index, none (500) or a dead id (601 and up).
bool IsFamilyLink(u32 link) { return link <= kPersonCount || link > 600; }

// Every index a record holds names a record of its table or none.
bool CheckIndexes(std::string& problem) {
  if (g_World.Season() > 5) return Breach(problem, "season %u", g_World.Season());
  for (u32 i = 0; i < kPersonCount; ++i) {
    const CGeneral* p = g_World.General(i);
    if (!p->IsInUse()) continue;
    if (p->Kind() > CGeneral::kKindChild) return Breach(problem, "person %u: kind %u", i, p->Kind());
    if (p->CityIndex() > kCityCount) return Breach(problem, "person %u: city %u", i, p->CityIndex());
    if (p->CityIndex() < kCityCount && !g_World.City(p->CityIndex())->IsPlaced() &&
        (p->IsGeneral() || p->IsKing()))
      return Breach(problem, "person %u: city %u is not placed", i, p->CityIndex());
    if (p->OriginAreaIndex() > kAreaCount) return Breach(problem, "person %u: origin region %u", i, p->OriginAreaIndex());
    if (p->UnitId() > kUnitIdNone) return Breach(problem, "person %u: unit %u", i, p->UnitId());
    if (p->FormerNationIndex() > kNationCount) return Breach(problem, "person %u: former nation %u", i, p->FormerNationIndex());
    if (!IsFamilyLink(p->FatherIndex()) || !IsFamilyLink(p->GrandfatherIndex()))
      return Breach(problem, "person %u: father %u, grandfather %u", i, p->FatherIndex(), p->GrandfatherIndex());
    if (p->LiegeIndex() > kPersonCount || p->TutorIndex() > kPersonCount)
      return Breach(problem, "person %u: liege %u, tutor %u", i, p->LiegeIndex(), p->TutorIndex());
  }
  for (u32 i = 0; i < kCityCount; ++i) {
    CCity* c = g_World.City(i);
    if (!c->IsPlaced()) continue;
    if (!IsMapPointInMap(c->Position())) return Breach(problem, "city %u: position %d,%d", i, c->Position().x, c->Position().y);
    if (c->OwnerIndex() > kNationCount) return Breach(problem, "city %u: owner %u", i, c->OwnerIndex());
    if (c->DelegationTargetIndex() > kCityCount) return Breach(problem, "city %u: target %u", i, c->DelegationTargetIndex());
    for (u32 s = 0; s < CCity::kCultureSlots; ++s)
      if (c->CultureItemSlot(s) > kCultureItemCount) return Breach(problem, "city %u: item slot %u", i, s);
  }
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* n = g_World.Nation(i);
    if (n->KingId() > kPersonCount) return Breach(problem, "nation %u: king %u", i, n->KingId());
    if (!n->Exists()) continue;
    const CGeneral* king = n->King();
    if (!king || !king->IsKing()) return Breach(problem, "nation %u: its king %u is not a king", i, n->KingId());
    if (n->TargetIndex() > kNationCount || n->PactPartner() > kNationCount)
      return Breach(problem, "nation %u: target %u, pact partner %u", i, n->TargetIndex(), n->PactPartner());
  }
  for (u32 i = 0; i < kWifeCount; ++i) {
    CWife* w = g_World.Wife(i);
    if (!w->IsInUse()) continue;
    if (w->HusbandIndex() > kPersonCount || !IsFamilyLink(w->FatherIndex()))
      return Breach(problem, "consort %u: husband %u, father %u", i, w->HusbandIndex(), w->FatherIndex());
  }
  for (u32 i = 0; i < kDebutCount; ++i) {
    const CDebutEntry* d = g_World.DebutEntry(i);
    if (d->m_person > kPersonCount || d->m_nation > kNationCount)
      return Breach(problem, "debut %u: person %u, nation %u", i, d->m_person, d->m_nation);
  }
  for (int i = 0; i < CTurnOrder::kEntries; ++i)
    if (g_World.TurnOrder().Entry(i) > kNationCount) return Breach(problem, "turn order %d: %u", i, g_World.TurnOrder().Entry(i));
  return true;
}

// The nations' lists of cities, the world's list and the cities' persons agree.
bool CheckLists(std::string& problem) {
  std::set<const CCity*> inPlay(g_World.CityList().begin(), g_World.CityList().end());
  std::set<const CCity*> ofNations;
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* n = g_World.Nation(i);
    if (!n->Exists() && n->Cities().GetCount() != 0) return Breach(problem, "nation %u does not exist but holds cities", i);
    for (const CCity* c : n->Cities()) {
      const u32 ci = g_World.IndexOf(c);
      if (c->OwnerIndex() != i) return Breach(problem, "nation %u lists city %u, owned by %u", i, ci, c->OwnerIndex());
      if (!inPlay.count(c)) return Breach(problem, "nation %u lists city %u, which is not in play", i, ci);
      if (!ofNations.insert(c).second) return Breach(problem, "city %u is listed twice", ci);
    }
  }
  for (const CCity* c : inPlay)
    if (!c->IsUnowned() && !ofNations.count(c))
      return Breach(problem, "city %u is missing from its owner %u's list", g_World.IndexOf(c), c->OwnerIndex());
  std::set<const CGeneral*> standing;
  for (u32 i = 0; i < kCityCount; ++i) {
    CCity* c = g_World.City(i);
    if (!c->IsPlaced() && c->Persons().GetCount() != 0) return Breach(problem, "city %u is not placed but holds persons", i);
    for (const CGeneral* p : c->Persons()) {
      const u32 pi = g_World.IndexOf(p);
      if (!p->IsGeneral() && !p->IsKing()) return Breach(problem, "city %u holds person %u of kind %u", i, pi, p->Kind());
      if (p->CityIndex() != i) return Breach(problem, "city %u holds person %u, whose city is %u", i, pi, p->CityIndex());
      if (!standing.insert(p).second) return Breach(problem, "person %u stands in two lists", pi);
    }
  }
  return true;
}

// The world's list of cities in play holds placed cities, each once.
bool CheckCityList(std::string& problem) {
  std::set<const CCity*> seen;
  for (const CCity* c : g_World.CityList()) {
    const u32 ci = g_World.IndexOf(c);
    if (ci >= kCityCount) return Breach(problem, "a city outside the table is in play");
    if (!c->IsPlaced()) return Breach(problem, "city %u is in play but not placed", ci);
    if (!seen.insert(c).second) return Breach(problem, "city %u is in play twice", ci);
  }
  return true;
}

}  // namespace

const std::vector<CWorldCheck>& WorldChecks() {
  static const std::vector<CWorldCheck> checks = {
      {"indexes in range", CheckIndexes},
      {"nation, city and person lists agree", CheckLists},
      {"cities in play are placed", CheckCityList},
  };
  return checks;
}

bool CheckWorld(std::string& failedCheck, std::string& problem) {
  for (const CWorldCheck& c : WorldChecks()) {
    if (!c.check(problem)) {
      failedCheck = c.name;
      return false;
    }
  }
  return true;
}
