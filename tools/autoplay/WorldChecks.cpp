#include "tools/autoplay/WorldChecks.h"

#include <cstdio>
#include <set>

#include <cstring>

#include "battle/Battle.h"
#include "dialogs/Chronicle.h"
#include "events/stories/Stories.h"
#include "turn/Turn.h"
#include "units/army/ArmyUnit.h"
#include "turn/season/SeasonSteps.h"
#include "units/Unit.h"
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

// No person is made past the tables: persons and the sons on the way at most 500, daughters
// and the daughters on the way at most 200.
bool CheckRecordCounts(std::string& problem) {
  if (CountPersonsInUse() > kPersonCount) return Breach(problem, "%d persons with the sons on the way", CountPersonsInUse());
  if (CountDaughtersInUse() > kDaughterCount)
    return Breach(problem, "%d daughters with the daughters on the way", CountDaughtersInUse());
  return true;
}

// Every general and king stands in exactly one place: among his city's persons, or leading a
// unit his city has sent out; free persons, children and persons waiting for their debut in
// none.
bool CheckPersonPlaces(std::string& problem) {
  int places[kPersonCount] = {};
  int ownPlaces[kPersonCount] = {};
  for (u32 i = 0; i < kCityCount; ++i) {
    CCity* c = g_World.City(i);
    for (const CGeneral* p : c->Persons()) {
      const u32 pi = g_World.IndexOf(p);
      if (pi >= kPersonCount) return Breach(problem, "city %u holds a person outside the table", i);
      ++places[pi];
      if (p->CityIndex() == i) ++ownPlaces[pi];
    }
    for (const CUnit* u : c->Units()) {
      if (!u->IsUsed()) continue;
      const CGeneral* leader = u->Leader();
      const u32 pi = leader ? g_World.IndexOf(leader) : kPersonCount;
      if (pi >= kPersonCount) continue;
      ++places[pi];
      if (leader->CityIndex() == i) ++ownPlaces[pi];
    }
  }
  for (u32 i = 0; i < kPersonCount; ++i) {
    const CGeneral* p = g_World.General(i);
    const bool serving = p->IsGeneral() || p->IsKing();
    if (serving && (places[i] != 1 || ownPlaces[i] != 1))
      return Breach(problem, "person %u of kind %u stands in %d places, %d of his city %u", i, p->Kind(), places[i],
                    ownPlaces[i], p->CityIndex());
    if (!serving && places[i] != 0) return Breach(problem, "person %u of kind %u stands in %d places", i, p->Kind(), places[i]);
  }
  return true;
}

bool CheckFreePersonsOnTheMap(std::string& problem) {
  for (u32 i = 0; i < kPersonCount; ++i) {
    const CGeneral* p = g_World.General(i);
    if (p->IsFree() && !IsMapPointInMap(p->Position()))
      return Breach(problem, "free person %u stands at %d,%d", i, p->Position().x, p->Position().y);
  }
  return true;
}

bool CheckChildrenUnderAge(std::string& problem) {
  for (u32 i = 0; i < kPersonCount; ++i) {
    const CGeneral* p = g_World.General(i);
    if (p->IsChild() && p->Age() >= 8) return Breach(problem, "child %u is %u years old", i, p->Age());
  }
  return true;
}

bool CheckMarketAndDisasters(std::string& problem) {
  const u8 rate = g_World.MarketRateField();
  if (rate < kMarketRateLow || rate > kMarketRateHigh) return Breach(problem, "market rate %u", rate);
  if (DisasterCount() > kDisastersPerYear) return Breach(problem, "%u disasters this year", DisasterCount());
  return true;
}

bool CheckDelegationTargets(std::string& problem) {
  for (const CCity* c : g_World.CityList())
    if (c->IsDelegated() && !DelegationTargetHolds(c))
      return Breach(problem, "city %u of policy %u aims at city %u", g_World.IndexOf(c), c->Policy(), c->DelegationTargetIndex());
  return true;
}

// A link of the family (father, grandfather, a consort's father) names a person in use, none
// (500) or a dead id (601 and up); a liege or tutor names a person in use or none.
bool FamilyLinkLives(u32 link) { return link == kPersonCount || link > 600 || (link < kPersonCount && g_World.General(link)->IsInUse()); }
bool LinkLives(u32 link) { return link == kPersonCount || (link < kPersonCount && g_World.General(link)->IsInUse()); }

// Nothing points at a person who has died.
bool CheckNoLinkToTheDead(std::string& problem) {
  for (u32 i = 0; i < kPersonCount; ++i) {
    const CGeneral* p = g_World.General(i);
    if (!p->IsInUse()) continue;
    if (!FamilyLinkLives(p->FatherIndex()) || !FamilyLinkLives(p->GrandfatherIndex()))
      return Breach(problem, "person %u: father %u, grandfather %u", i, p->FatherIndex(), p->GrandfatherIndex());
    if (!LinkLives(p->LiegeIndex()) || !LinkLives(p->TutorIndex()))
      return Breach(problem, "person %u: liege %u, tutor %u", i, p->LiegeIndex(), p->TutorIndex());
  }
  for (u32 i = 0; i < kWifeCount; ++i) {
    const CWife* w = g_World.Wife(i);
    if (!w->IsInUse()) continue;
    if (!FamilyLinkLives(w->FatherIndex())) return Breach(problem, "consort %u: father %u", i, w->FatherIndex());
    if (w->HusbandIndex() >= kPersonCount || !g_World.General(w->HusbandIndex())->IsInUse())
      return Breach(problem, "consort %u: husband %u", i, w->HusbandIndex());
  }
  for (u32 i = 0; i < kDaughterCount; ++i) {
    const CDaughter* d = g_World.Daughter(i);
    if (d->IsInUse() && (d->MotherIndex() >= kWifeCount || !g_World.Wife(d->MotherIndex())->IsInUse()))
      return Breach(problem, "daughter %u: mother %u", i, d->MotherIndex());
  }
  return true;
}

// Each existing nation has one king, in one of its cities; a nation without a king owns no
// city and has no treaty.
bool CheckKings(std::string& problem) {
  int kings[kNationCount] = {};
  for (u32 i = 0; i < kPersonCount; ++i) {
    const CGeneral* p = g_World.General(i);
    if (!p->IsKing()) continue;
    const CNation* n = p->Nation();
    if (!n || !n->Exists()) return Breach(problem, "king %u has no nation", i);
    if (n->King() != p) return Breach(problem, "king %u of nation %u, whose king is %u", i, g_World.IndexOf(n), n->KingId());
    ++kings[g_World.IndexOf(n)];
  }
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* n = g_World.Nation(i);
    if (n->Exists()) {
      if (kings[i] != 1) return Breach(problem, "nation %u has %d kings", i, kings[i]);
      if (n->Cities().Find(n->King()->City()) < 0)
        return Breach(problem, "nation %u: king %u stands in city %u, not one of its own", i, n->KingId(), n->King()->CityIndex());
      continue;
    }
    for (u32 c = 0; c < kCityCount; ++c)
      if (g_World.City(c)->IsPlaced() && g_World.City(c)->OwnerIndex() == i)
        return Breach(problem, "nation %u has no king but owns city %u", i, c);
    for (u32 j = 0; j < kNationCount; ++j)
      if ((n->RelationWord(j) & CNation::kTreatyMask) != 0 || (g_World.Nation(j)->RelationWord(i) & CNation::kTreatyMask) != 0)
        return Breach(problem, "nation %u has no king but a treaty with nation %u", i, j);
  }
  return true;
}

// National power stays within its range.
bool CheckPower(std::string& problem) {
  for (u32 i = 0; i < kNationCount; ++i)
    if (g_World.Nation(i)->Power() > 60000) return Breach(problem, "nation %u: power %u", i, g_World.Nation(i)->Power());
  return true;
}

// Free persons stand in no city: none is theirs.
bool CheckFreePersonsCityless(std::string& problem) {
  for (u32 i = 0; i < kPersonCount; ++i) {
    const CGeneral* p = g_World.General(i);
    if (p->IsFree() && p->CityIndex() != CGeneral::kNoCity) return Breach(problem, "free person %u has city %u", i, p->CityIndex());
  }
  return true;
}

// Every owned city record is in play and in its owner's list, so that a nation's list is
// exactly the cities it owns.
bool CheckOwnedCities(std::string& problem) {
  for (u32 i = 0; i < kCityCount; ++i) {
    CCity* c = g_World.City(i);
    if (c->IsUnowned()) continue;
    if (c->OwnerIndex() >= kNationCount) return Breach(problem, "city %u: owner %u", i, c->OwnerIndex());
    if (g_World.CityList().Find(c) < 0) return Breach(problem, "city %u is owned by %u but not in play", i, c->OwnerIndex());
    if (g_World.Nation(c->OwnerIndex())->Cities().Find(c) < 0)
      return Breach(problem, "city %u is owned by %u, which does not list it", i, c->OwnerIndex());
  }
  return true;
}

// No nation keeps an alliance with a nation that does not exist (the kings' check sees to
// the treaties).
bool CheckAlliancesWithTheLiving(std::string& problem) {
  for (u32 i = 0; i < kNationCount; ++i) {
    const CNation* n = g_World.Nation(i);
    if (!n->Exists()) continue;
    for (u32 j = 0; j < kNationCount; ++j)
      if (!g_World.Nation(j)->Exists() && (n->RelationWord(j) & CNation::kAllianceMask) != 0)
        return Breach(problem, "nation %u keeps an alliance with the missing nation %u", i, j);
  }
  return true;
}

// A city's units sent out are its nation's and are led, when led at all, by its own generals
// or king.
bool CheckUnitsSentOut(std::string& problem) {
  for (const CCity* c : g_World.CityList()) {
    const u32 ci = g_World.IndexOf(c);
    for (const CUnit* u : c->Units()) {
      if (!u->IsUsed()) return Breach(problem, "city %u lists a free unit record", ci);
      if (u->Nation() != c->OwnerNation())
        return Breach(problem, "a unit sent out by city %u serves nation %u, not the city's", ci,
                      u->Nation() ? g_World.IndexOf(u->Nation()) : kNationCount);
      const CGeneral* leader = u->Leader();
      if (leader && (!(leader->IsGeneral() || leader->IsKing()) || leader->Nation() != c->OwnerNation()))
        return Breach(problem, "a unit sent out by city %u is led by person %u of kind %u, city %u", ci,
                      g_World.IndexOf(leader), leader->Kind(), leader->CityIndex());
    }
  }
  return true;
}

// Outside the battle phases the battle object is idle and owns nothing.
bool CheckBattleIdle(std::string& problem) {
  const s32 phase = g_World.Phase();
  if (phase == 5 || phase == 7) return true;
  CBattle& b = g_World.Battle();
  if (b.State() != kBattleIdle) return Breach(problem, "phase %d: the battle is in state %u", phase, b.State());
  if (b.ArmiesField() || b.CorpsField() || b.FieldField() || b.InfoDlgField() || b.AIStateField() ||
      b.AnimatorField() || b.GraphicsField() || b.CurrentCorps())
    return Breach(problem, "phase %d: the idle battle still owns its objects", phase);
  return true;
}

// Morale never passes 100.
bool CheckMorale(std::string& problem) {
  for (u32 i = 0; i < kUnitTableCount; ++i) {
    CArmyUnit* army = g_World.ArmyUnit(i);
    if (!army->IsUsed()) continue;
    for (u32 k = 0; k < CArmyUnit::kSlotCount; ++k)
      if (army->TroopSlot(k).Morale() > 100)
        return Breach(problem, "army %u: slot %u has morale %u", i, k, army->TroopSlot(k).Morale());
  }
  return true;
}

bool RunChecks(int step, std::string& failedCheck, std::string& problem) {
  for (const CWorldCheck& c : WorldChecks()) {
    if (c.afterStep != step) continue;
    if (!c.check(problem)) {
      failedCheck = c.name;
      return false;
    }
  }
  return true;
}

// Done bits 66 to 95 belong to no event.
bool CheckUnusedDoneBits(std::string& problem) {
  for (u32 k = 66; k < 96; ++k)
    if (g_World.IsEventDone(k)) return Breach(problem, "done bit %u is set", k);
  return true;
}

// No chain both open and done, none open of another scenario, an open chain's nation exists.
bool CheckStoryChains(std::string& problem) {
  const u32 scenario = g_World.Option(kOptionScenario);
  const u32 bits = g_World.StoryBits();
  for (u32 k = 0; k < kStoryChainCount; ++k) {
    const bool open = (bits & StoryOpenBit(k)) != 0;
    if (open && (bits & StoryDoneBit(k))) return Breach(problem, "chain %u is open and done", k);
    if (!open) continue;
    if (k / 4 != scenario) return Breach(problem, "chain %u of scenario %u is open in scenario %u", k, k / 4, scenario);
    if (!FindNationByCode(StoryChain[k].nationCode)) return Breach(problem, "chain %u is open without its nation", k);
  }
  return true;
}

// Each table used from the front, every text ending inside its field.
bool CheckChronicle(std::string& problem) {
  const CChronicle& c = g_World.Chronicle();
  bool free = false;
  for (u32 i = 0; i < CChronicle::kEventCount; ++i) {
    const CChronicleEvent* e = c.Event(i);
    if (free && !e->IsFree()) return Breach(problem, "event record %u is used after a free one", i);
    free = free || e->IsFree();
    if (!std::memchr(e->Text(), 0, CChronicleEvent::kTextSize)) return Breach(problem, "event record %u: text", i);
  }
  free = false;
  for (u32 i = 0; i < CChronicle::kReignCount; ++i) {
    const CChronicleReign* r = c.Reign(i);
    if (free && !r->IsFree()) return Breach(problem, "reign record %u is used after a free one", i);
    free = free || r->IsFree();
    if (!std::memchr(r->Name(), 0, CChronicleReign::kNameSize) ||
        !std::memchr(r->Epithet(), 0, CChronicleReign::kEpithetSize) ||
        !std::memchr(r->Predecessor(), 0, CChronicleReign::kPredecessorSize) ||
        !std::memchr(r->Summary(), 0, CChronicleReign::kSummarySize))
      return Breach(problem, "reign record %u: a text", i);
  }
  return true;
}

}  // namespace

const std::vector<CWorldCheck>& WorldChecks() {
  static const std::vector<CWorldCheck> checks = {
      {"indexes in range", CheckIndexes},
      {"nation, city and person lists agree", CheckLists},
      {"cities in play are placed", CheckCityList},
      {"persons and daughters within their tables", CheckRecordCounts},
      {"generals and kings stand in one place", CheckPersonPlaces},
      {"free persons stand on the map", CheckFreePersonsOnTheMap},
      {"market rate and disasters in range", CheckMarketAndDisasters},
      {"no child of eight after coming of age", CheckChildrenUnderAge, 6},
      {"entrusted cities aim where their policy lets them", CheckDelegationTargets, 33},
      {"nothing points at the dead", CheckNoLinkToTheDead},
      {"one king for each nation", CheckKings},
      {"national power in range", CheckPower},
      {"free persons have no city", CheckFreePersonsCityless},
      {"nations list exactly the cities they own", CheckOwnedCities},
      {"no alliance with a missing nation", CheckAlliancesWithTheLiving},
      {"units sent out serve their city's nation", CheckUnitsSentOut},
      {"the battle is idle outside the battle phases", CheckBattleIdle},
      {"no troop slot above 100 morale", CheckMorale},
      {"done bits 66-95 stay clear", CheckUnusedDoneBits},
      {"story chains open only of the scenario, with their nations", CheckStoryChains},
      {"chronicle tables used from the front, texts inside their fields", CheckChronicle},
  };
  return checks;
}

const std::vector<CWorldCheck>& BattleChecks() {
  static const std::vector<CWorldCheck> checks = {
      {"no troop slot above 100 morale", CheckMorale},
  };
  return checks;
}

bool CheckBattle(std::string& failedCheck, std::string& problem) {
  for (const CWorldCheck& c : BattleChecks())
    if (!c.check(problem)) {
      failedCheck = c.name;
      return false;
    }
  return true;
}

bool CheckWorld(std::string& failedCheck, std::string& problem) { return RunChecks(kAfterSeason, failedCheck, problem); }

bool CheckWorldAfterStep(int step, std::string& failedCheck, std::string& problem) {
  return RunChecks(step, failedCheck, problem);
}
