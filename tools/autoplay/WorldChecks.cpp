#include "tools/autoplay/WorldChecks.h"
#include "tools/autoplay/LaterEventChecks.h"
#include "tools/autoplay/EarlyEventChecks.h"
#include "platform/backend/Headless.h"
#include "res/Resource.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include <cstring>

#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"
#include "dialogs/Chronicle.h"
#include "events/scenes/NegotiationScene.h"
#include "events/disasters/Disasters.h"
#include "events/stories/Stories.h"
#include "world/map/Area.h"
#include "turn/Turn.h"
#include "units/army/ArmyUnit.h"
#include "turn/season/SeasonSteps.h"
#include "units/Unit.h"
#include "units/army/ArmyUnit.h"
#include "units/diplomacy/AmbassadorUnit.h"
#include "units/transport/CaravanUnit.h"
#include "units/transport/MigrationUnit.h"
#include "units/transport/TransportUnit.h"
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
// The scene window, the event picture window and the two-choice box all close within the
// season that opened them.
bool CheckNoSceneWindows(std::string& problem) {
  for (UINT id : {IDD_DINNER, IDD_EVENT_PICTURE, IDD_CHOICE})
    if (HeadlessFindDialog(id) != nullptr) {
      problem = "the window of template " + std::to_string(id) + " is still open";
      return false;
    }
  return true;
}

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
    if (!king || !king->IsKing())
      return Breach(problem, "nation %u: its king %u is not a king (kind %u)", i, n->KingId(), king ? king->Kind() : 0u);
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
  // The disaster word holds the year's count and the plague flag, nothing above them.
  const u8 disasters = g_World.DisasterField();
  if ((disasters & ~(kDisasterCountMask | kPlagueFlagMask)) != 0)
    return Breach(problem, "disaster word %u has bits past the plague flag", disasters);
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

// A standing order names a target in use: a placed city, a unit in use, a cell on the map.
bool CheckStandingOrderTargets(std::string& problem) {
  for (s32 id = 0; id < kUnitIdNone; ++id) {
    const CUnit* u = g_World.UnitById(id);
    if (!u || !u->IsUsed() || !u->HasStandingOrder()) continue;
    const u32 kind = u->TargetKind();
    if (kind == kTargetKindCity) {
      const CCity* city = u->TargetCity();
      if (!city || !city->IsPlaced()) return Breach(problem, "unit %d: action %u on city %u, not placed", id, u->Action(), u->TargetId());
    } else if (IsUnitKind(kind)) {
      const CUnit* target = u->TargetUnit();
      if (!target || !target->IsUsed())
        return Breach(problem, "unit %d: action %u on unit %u of kind %u, not in use", id, u->Action(), u->TargetId(), kind);
    } else if (kind == kTargetKindCell) {
      CMapPoint cell;
      u->TargetPoint(cell);
      if (!IsMapPointInMap(cell))
        return Breach(problem, "unit %d: action %u on cell %u,%u off the map", id, u->Action(), u->TargetId() >> 8,
                      u->TargetId() & 0xFFu);
    }
  }
  return true;
}

// No store wrapped round: cities hold at most 50000 gold, food and soldiers, armies at most
// 3000 food and 1000 soldiers a slot.
bool CheckStores(std::string& problem) {
  for (const CCity* c : g_World.CityList())
    if (c->Gold() > 50000 || c->Food() > 50000 || c->Soldiers() > 50000)
      return Breach(problem, "city %u: gold %u, food %u, soldiers %u", g_World.IndexOf(c), c->Gold(), c->Food(), c->Soldiers());
  for (u32 i = 0; i < CArmyUnit::kCount; ++i) {
    const CArmyUnit* a = g_World.ArmyUnit(i);
    if (!a->IsUsed()) continue;
    if (a->Food() > CArmyUnit::kMaxFood) return Breach(problem, "army %u: food %u", i, a->Food());
    for (u32 s = 0; s < CArmyUnit::kSlotCount; ++s)
      if (a->SlotSoldiers(CTroopSlotIndex(s)) > CTroopSlot::kMaxSoldiers)
        return Breach(problem, "army %u: slot %u holds %u soldiers", i, s, a->SlotSoldiers(CTroopSlotIndex(s)));
  }
  return true;
}

// Loyalty never passes 100.
bool CheckLoyalty(std::string& problem) {
  for (u32 i = 0; i < kPersonCount; ++i) {
    const CGeneral* p = g_World.General(i);
    if (p->IsInUse() && p->Loyalty() > 100) return Breach(problem, "person %u: loyalty %u", i, p->Loyalty());
  }
  return true;
}

// Transports, migrations and envoys carry at most 50000 gold and food, a caravan at most
// 100 goods.
bool CheckCargo(std::string& problem) {
  constexpr u32 kMax = 50000;
  for (u32 i = 0; i < kUnitTableCount; ++i) {
    const CTransportUnit* t = g_World.TransportUnit(i);
    if (t->IsUsed() && (t->Gold() > kMax || t->Food() > kMax))
      return Breach(problem, "transport %u: gold %u, food %u", i, t->Gold(), t->Food());
    const CAmbassadorUnit* e = g_World.EnvoyUnit(i);
    if (e->IsUsed() && e->Gold() > kMax) return Breach(problem, "envoy %u: gold %u", i, e->Gold());
  }
  for (u32 i = 0; i < CMigrationUnit::kCount; ++i) {
    const CMigrationUnit* m = g_World.MigrationUnit(i);
    if (m->IsUsed() && (m->Gold() > kMax || m->Food() > kMax))
      return Breach(problem, "migration %u: gold %u, food %u", i, m->Gold(), m->Food());
  }
  for (u32 i = 0; i < CCaravanUnit::kCount; ++i) {
    const CCaravanUnit* c = g_World.CaravanUnit(i);
    if (c->IsUsed() && (c->Amount() > CCaravanUnit::kMaxAmount || c->Gold() > kMax))
      return Breach(problem, "caravan %u: goods %u, gold %u", i, c->Amount(), c->Gold());
  }
  return true;
}

// ---- the battle's checks after every corps' turn ----

// Every army's corps stand on their army's side, and a general gone over to the other side's
// nation (a betrayal) has taken his army over with him.
bool CheckArmySides(std::string& problem) {
  const CWarArmyList* armies = g_World.Battle().ArmiesField();
  if (armies == nullptr) return true;
  int i = 0;
  for (const CWarArmy* army : *armies) {
    ++i;
    if (!army->IsInBattle()) continue;
    for (const CWarCorps* corps : army->CorpsList())
      if (corps->Army() != army || corps->IsAttackerSide() != army->IsAttackerSide())
        return Breach(problem, "army %d: corps %u is not on its army's side", i, corps->Number());
    const CWarArmy* enemy = armies->MainArmyOfSide(army->IsAttackerSide() ? 0 : 1);
    const CGeneral* general = army->General();
    if (enemy && enemy->IsInBattle() && general && enemy->General() && general->Nation() &&
        general->Nation() == enemy->General()->Nation())
      return Breach(problem, "army %d serves the nation of the other side's main army", i);
  }
  return true;
}

// A corps on fire is done for the day.
bool CheckBurningCorpsDone(std::string& problem) {
  const CWarCorpsList* day = g_World.Battle().CorpsField();
  if (day == nullptr) return true;
  for (const CWarCorps* corps : *day)
    if (corps->IsOnField() && corps->IsBurning() && !corps->IsDone())
      return Breach(problem, "a burning corps %u on (%d, %d) may still act", corps->Number(), corps->Position().x,
                    corps->Position().y);
  return true;
}

// An army that retreated has no corps left on the field.
bool CheckRetreatedOffField(std::string& problem) {
  const CWarArmyList* armies = g_World.Battle().ArmiesField();
  if (armies == nullptr) return true;
  int i = 0;
  for (const CWarArmy* army : *armies) {
    ++i;
    if (!army->HasRetreated()) continue;
    for (const CWarCorps* corps : army->CorpsList())
      if (corps->IsOnField()) return Breach(problem, "army %d retreated, its corps %u is on the field", i, corps->Number());
  }
  return true;
}

// A standing gate's edge: burning with the gate, never passable while it is shut.
bool CheckGateEdge(std::string& problem) {
  const CWarField* field = g_World.Battle().FieldField();
  const CWarInstallation* gate = field ? field->Gate() : nullptr;
  if (gate == nullptr || gate->State() == CWarInstallation::kGateDestroyed) return true;
  const CWarEdge* edge = field->EdgeAt(gate->Position(), kWarSouth);
  if (edge == nullptr) return true;
  if (edge->Has(CWarEdge::kBurning) != gate->IsBurning())
    return Breach(problem, "the gate %s burning, its edge %s", gate->IsBurning() ? "is" : "is not",
                  edge->Has(CWarEdge::kBurning) ? "is" : "is not");
  if (!gate->IsGateOpen() && edge->Has(CWarEdge::kPassable)) return Breach(problem, "the shut gate's edge is passable");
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

// ---- the court: relations, threats ----

// Friendship 0..15 both ways, every treaty counter within its limit, threat counters at most
// 60000.
bool CheckRelations(std::string& problem) {
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* a = g_World.Nation(i);
    if (!a->Exists()) continue;
    if (a->ReignStatistic1Field() > 60000) return Breach(problem, "nation %u: threat counter %u", i, a->ReignStatistic1Field());
    for (u32 j = 0; j < kNationCount; ++j) {
      CNation* b = g_World.Nation(j);
      if (i == j || !b->Exists()) continue;
      if (a->Friendship(b) > 15 || b->Friendship(a) > 15) return Breach(problem, "nations %u, %u: friendship", i, j);
      if (a->TreatyTurns(b) > a->TreatyLimit(b))
        return Breach(problem, "nations %u, %u: treaty counter %u above %u", i, j, a->TreatyTurns(b), a->TreatyLimit(b));
    }
  }
  return true;
}

// A nation that gave itself up to a threat is gone, its cities passed to the threatener.
bool CheckThreatSubmissions(std::string& problem) {
  std::vector<CThreatSubmission> seen;
  seen.swap(g_NegotiationTally.submissions);
  for (const CThreatSubmission& s : seen) {
    const CNation* n = g_World.Nation(s.target);
    if (n->Exists() && n->KingId() == s.king) return Breach(problem, "nation %u submitted and stands", s.target);
    if (!s.citiesPassed) return Breach(problem, "nation %u submitted to %u, a city not passed", s.target, s.threatener);
  }
  return true;
}

// ---- the disasters ----

// The piper came at most once; plague flags 0 or 1; at most three of the limited disasters a
// year (the marked earthquakes and plagues are not limited).
bool CheckDisasters(std::string& problem) {
  if (g_DisasterTally.piperScenes > 1) return Breach(problem, "the piper came %u times", g_DisasterTally.piperScenes);
  for (u32 i = 0; i < kAreaCount; ++i)
    if (g_World.Area(i)->Plague() > 1) return Breach(problem, "area %u: plague flag %u", i, g_World.Area(i)->Plague());
  static u16 s_year = 0;
  static u32 s_atYearStart = 0;
  const CDisasterTally& d = g_DisasterTally;
  const u32 limited = d.springSwarms + d.storms + d.westernSwarms + d.easternSwarms + d.coldWaves;
  // None strikes in the new spring, the first season of a year.
  if (s_year != g_World.Year() || limited < s_atYearStart) {
    s_year = g_World.Year();
    s_atYearStart = limited;
  }
  if (limited - s_atYearStart > kDisastersPerYear) return Breach(problem, "%u disasters in %u", limited - s_atYearStart, s_year);
  return true;
}

// Cold marks last from the winter to the clearing at spring's second step; storm marks from
// late summer to the winter's clearing, unless the historical storm struck this year.
bool CheckDisasterMarks(std::string& problem) {
  static u16 s_stormYear = 0;
  static bool s_stormSeen = false;
  if (g_World.IsEventDone(12) && !s_stormSeen) s_stormYear = g_World.Year();
  s_stormSeen = g_World.IsEventDone(12);
  const u8 season = g_World.Season();
  const bool coldAllowed = season == 5 || season == 0;
  // The historical storm may strike in any season; its marks last to the next winter.
  const bool stormAllowed = season == 3 || season == 4 || s_stormYear == g_World.Year() ||
                            (s_stormYear != 0 && s_stormYear + 1 == g_World.Year());
  for (s16 y = 0; y < kMapHeight; ++y)
    for (s16 x = 0; x < kMapWidth - (y % 2); ++x) {
      const CMapCell& cell = g_World.Map().CellXY(x, y);
      if (!coldAllowed && cell.HasColdWaveMark()) return Breach(problem, "cold mark at (%d, %d) in season %u", x, y, season);
      if (!stormAllowed && cell.HasDisasterHitMark())
        return Breach(problem, "storm mark at (%d, %d) in season %u", x, y, season);
    }
  return true;
}

// After a strike every city in play keeps its soldiers within its capacity and a defence of 1.
bool CheckCitiesAfterStrikes(std::string& problem) {
  for (const CCity* c : g_World.CityList()) {
    if (c->Defence() < 1) return Breach(problem, "city %u: defence 0", g_World.IndexOf(c));
    if (c->Soldiers() > c->MaxSoldiers())
      return Breach(problem, "city %u: %u soldiers over %u", g_World.IndexOf(c), c->Soldiers(), c->MaxSoldiers());
  }
  return true;
}

}  // namespace

const std::vector<CWorldCheck>& WorldChecks() {
  static const std::vector<CWorldCheck> checks = {
      {"indexes in range", CheckIndexes},
      {"no scene window left open", CheckNoSceneWindows},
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
      {"standing orders name targets in use", CheckStandingOrderTargets},
      {"no store beyond its cap", CheckStores},
      {"no loyalty above 100", CheckLoyalty},
      {"cargo within its limits", CheckCargo},
      {"done bits 66-95 stay clear", CheckUnusedDoneBits},
      {"story chains open only of the scenario, with their nations", CheckStoryChains},
      {"chronicle tables used from the front, texts inside their fields", CheckChronicle},
      // the alliances, the later events and the special events
      {"pact partners both exist", CheckPactPartners},
      {"city soldiers within capacity, gold and food at most 50000", CheckCityCounters},
      {"persons 509 and 512 and the sons of events 50 and 51 at most once", CheckEventPersonsUnique},
      // the first two scenarios' events and the talk scenes
      {"persons 295, 313 and 314 at most once", CheckEarlyEventPersonsUnique},
      {"event 0's consorts married to a person in use", CheckProclamationConsorts},
      {"no person or consort carries an event-only figure's face and name", CheckNoPresetInTheTables},
      {"done bits 63-65 only with a nation of code 53-55 seated", CheckNewcomerBits},
      {"friendship, treaty and threat counters within their limits", CheckRelations},
      {"a nation that submitted to a threat is gone, its cities the threatener's", CheckThreatSubmissions},
      {"the piper once, plague flags 0 or 1, three disasters a year", CheckDisasters},
      {"cold and storm marks only in their seasons", CheckDisasterMarks},
      {"soldiers within capacity and defence 1 after the spring swarm", CheckCitiesAfterStrikes, 20},
      {"soldiers within capacity and defence 1 after the storm", CheckCitiesAfterStrikes, 21},
      {"soldiers within capacity and defence 1 after the western swarm", CheckCitiesAfterStrikes, 22},
      {"soldiers within capacity and defence 1 after the eastern swarm", CheckCitiesAfterStrikes, 23},
      {"soldiers within capacity and defence 1 after the cold wave", CheckCitiesAfterStrikes, 24},
      {"soldiers within capacity and defence 1 after the earthquakes", CheckCitiesAfterStrikes, 25},
      {"soldiers within capacity and defence 1 after the plagues", CheckCitiesAfterStrikes, 27},
  };
  return checks;
}

namespace {

// ---- the battle's checks ----

// Every corps of the battle's armies, with its army's index; none while the battle is being
// set up or has finished.
template <class F>
bool EachBattleCorps(F&& f) {
  CBattle& b = g_World.Battle();
  if (b.ArmiesField() == nullptr || b.State() == kBattleIdle || b.State() == kBattleSetUp ||
      b.State() == kBattleFinish)
    return true;
  u32 a = 0;
  for (CWarArmy* army : *b.ArmiesField()) {
    for (CWarCorps* corps : army->CorpsList())
      if (!f(a, *corps)) return false;
    ++a;
  }
  return true;
}

// A corps on the field stands alone on its cell and the cell names it.
bool CheckCorpsOnTheirCells(std::string& problem) {
  CWarField* field = g_World.Battle().FieldField();
  if (field == nullptr) return true;
  return EachBattleCorps([&](u32 a, const CWarCorps& c) {
    if (!c.IsOnField()) return true;
    const CMapPoint& p = c.Position();
    if (!IsInsideWarField(p)) return Breach(problem, "army %u corps %u stands off the field", a, c.Number());
    if (field->Cell(p).Occupant() != &c)
      return Breach(problem, "army %u corps %u: its cell (%d, %d) names another", a, c.Number(), p.x, p.y);
    return true;
  });
}

// A corps off the field is in no cell and not in the day order.
bool CheckCorpsOffTheField(std::string& problem) {
  CBattle& b = g_World.Battle();
  CWarField* field = b.FieldField();
  return EachBattleCorps([&](u32 a, const CWarCorps& c) {
    if (c.IsOnField()) return true;
    if (b.CorpsField() && b.CorpsField()->Find(&c) >= 0)
      return Breach(problem, "army %u corps %u is off the field but in the day order", a, c.Number());
    if (field)
      for (int i = 0; i < kWarCellCount; ++i)
        if (field->Cell(i).Occupant() == &c)
          return Breach(problem, "army %u corps %u is off the field but holds cell %d", a, c.Number(), i);
    return true;
  });
}

// Soldiers, morale, movement and attacks within their bounds.
bool CheckCorpsValues(std::string& problem) {
  return EachBattleCorps([&](u32 a, const CWarCorps& c) {
    if (c.Soldiers() > 1000) return Breach(problem, "army %u corps %u: %u soldiers", a, c.Number(), c.Soldiers());
    if (c.Morale() > 100) return Breach(problem, "army %u corps %u: morale %u", a, c.Number(), c.Morale());
    if (c.MovementLeft() > CWarCorps::kMaxMovement)
      return Breach(problem, "army %u corps %u: %u movement left", a, c.Number(), c.MovementLeft());
    if (c.AttacksLeft() > 2) return Breach(problem, "army %u corps %u: %u attacks", a, c.Number(), c.AttacksLeft());
    return true;
  });
}

// The gate's and the palace's defence within bounds.
bool CheckInstallationDefence(std::string& problem) {
  CWarField* field = g_World.Battle().FieldField();
  if (field == nullptr) return true;
  for (const CWarInstallation* i : field->Installations())
    if (i->Defence() > CWarInstallation::kMaxDefence)
      return Breach(problem, "installation %u has defence %u", i->Code(), i->Defence());
  return true;
}

}  // namespace

const std::vector<CWorldCheck>& BattleChecks() {
  static const std::vector<CWorldCheck> checks = {
      {"no troop slot above 100 morale", CheckMorale},
      {"a corps on the field alone on its cell", CheckCorpsOnTheirCells},
      {"a corps off the field in no cell and not in the day order", CheckCorpsOffTheField},
      {"a corps' soldiers, morale, movement and attacks within bounds", CheckCorpsValues},
      {"the installations' defence within bounds", CheckInstallationDefence},
      {"every army's corps on its side, a betrayed army on its new side", CheckArmySides},
      {"a burning corps is done for the day", CheckBurningCorpsDone},
      {"a retreated army's corps are off the field", CheckRetreatedOffField},
      {"the gate's open and burning states match its edge", CheckGateEdge},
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
