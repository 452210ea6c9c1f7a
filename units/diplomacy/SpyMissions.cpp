// The seven missions of the spy: the bribe, the chances, what a success does, and the
// target's counter-move when an attempt fails.
#include <cstdio>

#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Frame.h"
#include "dialogs/Chronicle.h"
#include "turn/PlayerSlot.h"
#include "units/army/ArmyUnit.h"
#include "units/diplomacy/SpyUnit.h"
#include "world/city/CultureItem.h"
#include "world/map/CellRules.h"
#include "world/map/Road.h"
#include "world/Queries.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

// The person no spy can reach.
constexpr u16 kUnassassinableId = 446;
// The cap fits in 16 bits, so the cast in AddScore cannot wrap: 59800 plus 500 gives 60000.
constexpr u32 kScoreCap = 60000;
// The aptitude class used for every troop slot of an army on water, whatever its branch.
constexpr u8 kNavy = 3;
constexpr u32 kWiseWarner = 70;
// Chronicle event kinds.
constexpr u8 kChronicleAssassination = 6;
constexpr u8 kChronicleCultureItem = 10;

void PlayEffect(int id) { theSoundManager.PlayEffect(id, FALSE, 1, 0); }
// A null text becomes an empty one, since a null pointer must not reach "%s".
void Tell(const char* text) { GameMessage("%s", text ? text : ""); }
// Other nations' information is shown in detail.
bool DetailedNews() { return g_World.Option(kOptionBriefInfo) == 0; }

// Accepts a null person and stops at 255.
void AddMerit(CGeneral* person, u32 n) {
  if (person) person->MeritField().Assign(AddCapU32Safe(person->Merit(), n, 255));
}
// Stops at 0 and, unlike AddMerit, needs a person.
void LoseLoyalty(CGeneral* person, u32 n) { person->LoyaltyField().Assign(SubSatU32(person->Loyalty(), n)); }
void AddScore(u16& score, u32 n) { score = static_cast<u16>(AddCapU32Safe(score, n, kScoreCap)); }

// Caps the weight of service: three points a year reach 30 after 10 years, one point a year after
// 30.
u32 Min30(u32 v) { return v < 30 ? v : 30; }
u32 ArtLevel(const CGeneral* person) {
  const CCity* city = person->City();
  return city ? city->TechLevel(CCity::kTechArt) : 0;
}
bool HasArtWorkshop(const CGeneral* person) {
  const CCity* city = person->City();
  return city && city->HasArtWorkshop();
}

// The player sees the person on the map and hears of him.
void TellPlayer(CGeneral* person, const char* text) {
  person->NotifyMapView(false);
  PlayEffect(1);
  Tell(text);
}

// A near miss costs the target loyalty all the same.
void NearMiss(CGeneral* person) { LoseLoyalty(person, person->StatusWeight() / 2u + Random(3)); }

// He leads an army out on the map.
bool LeadsArmyInField(const CGeneral* person) {
  const CUnit* unit = person->Unit();
  return unit && UnitKindOf(unit) == kUnitKindArmy && person->IsUnitInCity();
}

}  // namespace

// ---- common steps ----

bool CSpyUnit::Lacks(const void* target) {
  // True means the mission must stop. The unit is then marked as acted, so the order is used up,
  // and a mission that gets past this line may use both its target and the leader without null
  // checks.
  if (target && Leader()) return false;
  MarkActed();
  return true;
}

void CSpyUnit::Speak(const char* text) {
  CentreView(false);
  if (CGeneral* leader = Leader()) leader->Say(text);
}

// Pays what the unit has, up to kBribe, before the outcome is known, so the money is spent on a
// failure too. The missions measure the bribe against 200: a bribe of 100 halves the spy's side of
// a betrayal.
u16 CSpyUnit::PayBribe() {
  const u16 bribe = Gold() < kBribe ? Gold() : kBribe;
  GoldField() = static_cast<u16>(Gold() - bribe);
  MarkActed();
  return bribe;
}

void CSpyUnit::WarnTargetNation(CGeneral* person, u32 action) {
  // The number selects the plot for message 1069. Actions outside these four leave without a
  // warning.
  u32 plot = 0;
  switch (action) {
    case kUnitActionBetrayal: plot = 1; break;
    case kUnitActionRevolt: plot = 3; break;
    case kUnitActionRumour: plot = 2; break;
    case kUnitActionAssassination: plot = 4; break;
    default: return;
  }
  // Only a person under a player is warned about, and only when another general of his city
  // qualifies as the warner.
  if (!person || !person->IsUnderPlayer()) return;
  const CCity* city = person->City();
  CGeneral* warner = city ? city->WisestOtherGeneral(person, kWiseWarner) : nullptr;
  if (!warner) return;
  person->NotifyMapView(false);
  warner->Say(MessageTextPPPPV(1069, warner, warner->King(), person, Leader(), static_cast<u16>(plot)));
}

// Sets a draw of the spy against a draw of the noticer. With b at 51, an a below 25 means capture
// if the noticer has a city, 25 to 50 means the spy is driven off, and 51 or more goes unnoticed.
// A result of 1 means the unit has been disbanded, so the caller must not go on using it.
int CSpyUnit::Discovered(CGeneral* noticer) {
  CGeneral* leader = Leader();
  if (!noticer || !leader) return 0;
  CCity* city = noticer->City();
  const u16 a = Random(static_cast<u16>(leader->Battle() + leader->Wits()));
  // Every 500 soldiers in the city widen the noticer's range by one, so a garrison of 10000 adds
  // 20.
  const u16 b = Random(static_cast<u16>(noticer->Wits() + (city ? city->Soldiers() / 500u : 0u)));
  // Read now because the record is disbanded before the function ends.
  const bool player = IsPlayerUnit();
  // Without a city there is nobody to hold a prisoner, so even a clear defeat falls through to the
  // milder outcome below.
  if (a < b / 2 && city) {
    if (player) {
      noticer->NotifyMapView(false);
      noticer->Say(MessageTextPPP(1128, noticer, leader, noticer->King()));
      PlayEffect(1);
      Tell(MessageTextPPP(1131, leader, noticer, nullptr));
    }
    if (noticer->IsUnderPlayer()) {
      noticer->NotifyMapView(false);
      PlayEffect(0);
      Tell(MessageTextPPP(LeadsArmyInField(noticer) ? 1133 : 1132, leader, noticer, nullptr));
    }
    // The gold goes to the captor's city before Disband(false, true), which would otherwise drop
    // it.
    CWordMax50000(city->GoldField()).Add(Gold());
    GoldField() = 0;
    noticer->GainMerit(leader, 2);
    noticer->GrowAptitudesAfterBattle(leader, true);
    noticer->LearnBattleSpecialties(leader);
    // The record is freed before the prisoner's fate: it must not stay in use with a leader
    // who is executed, released or recruited.
    Disband(false, true);
    g_SpyServices.m_decidePrisonerFate(city, leader);
    return 1;
  }
  if (a < b) {
    if (player) {
      noticer->Say(MessageTextPPP(1128, noticer, leader, noticer->King()));
      PlayEffect(1);
      leader->Say(MessageTextPPP(1130, leader, noticer, nullptr));
    }
    // The leader is held in a local pointer because he outlives the unit: the record goes first,
    // then he travels on in a move unit.
    Disband(false, true);
    leader->TravelInMoveUnit(true);
    return 1;
  }
  return 0;
}

// ---- chances ----

bool CSpyUnit::IsSusceptible(const CGeneral* person) {
  // Loyalty of 96 or more, or an art workshop in the person's city, protects him completely.
  if (!person || person->Loyalty() >= 96 || HasArtWorkshop(person)) return false;
  // The three values must stay below 110 together. Weight 10, distance 5 and loyalty 94 make 109
  // and pass; loyalty 95 makes 110 and fails.
  return u32(person->StatusWeight()) + person->CultureDistance(person->King()) + person->Loyalty() < 110u;
}

// A royal person or one who is already incited fails here, which sets the chance in Revolt to 0.
bool CSpyUnit::CanBeIncited(const CGeneral* person) {
  return person && !person->IsRoyal() && !person->IsIncited() && IsSusceptible(person) && !HasArtWorkshop(person);
}

// Nobody can be bought back into the nation he last left. Otherwise the spy's side is scaled by
// the bribe and the person's side is taken off, stopping at 0. The result may exceed 100, and
// Betrayal uses only half of it.
u32 CSpyUnit::BetrayalChance(const CGeneral* leader, const CGeneral* person, u32 bribe) {
  if (!leader || !person || person->FormerNation() == leader->Nation()) return 0;
  // Wits 80, weight 5, 4 years of service (12) and loyalty 90 (30) make 127 at a bribe of 200.
  // Against loyalty 60, 4 years, no art and weight 5 (20), which make 84, the chance is 43.
  const u32 a = MulDivU32(leader->Wits() + leader->StatusWeight() + Min30(3u * person->YearsOfService()) +
                              leader->Loyalty() / 3u,
                          bribe, 200);
  const u32 b = person->Loyalty() + Min30(person->YearsOfService()) + ArtLevel(person) / 4u + 4u * person->StatusWeight();
  return SubSatU32(a, b);
}

u32 CSpyUnit::RevoltChance(const CGeneral* leader, const CGeneral* person, u32 bribe) {
  if (!leader || !person) return 0;
  // The same service value stands on both sides but only the spy's side is scaled. After 10 years
  // it is 30 against 30 at a bribe of 200, yet 15 against 30 at 100, so long service helps the
  // person when the bribe is small.
  const u32 service = Min30(3u * person->YearsOfService());
  const u32 a = MulDivU32(leader->Wits() + leader->Politics() / 3u + leader->Loyalty() / 3u + leader->StatusWeight() +
                              service,
                          bribe, 200);
  const u32 b = person->Loyalty() + ArtLevel(person) / 4u + service + 4u * person->StatusWeight();
  return SubSatU32(a, b);
}

u32 CSpyUnit::RumourChance(const CGeneral* leader, const CGeneral* person, u32 bribe) {
  if (!leader || !person) return 0;
  const u32 service = Min30(3u * person->YearsOfService());
  const u32 a = MulDivU32(leader->Wits() + leader->StatusWeight() + service, bribe, 200);
  // Loyalty counts only a third here, so a rumour can work on people whom a betrayal cannot reach:
  // loyalty 90 adds just 30.
  const u32 b = person->Loyalty() / 3u + person->StatusWeight() + service;
  return SubSatU32(a, b);
}

u32 CSpyUnit::AssassinationChance(const CGeneral* leader, const CGeneral* person, u32 bribe) {
  if (!leader || !person || person->Id() == kUnassassinableId) return 0;
  // Battle 80 and wits 100 give 10 + 50 = 60 at a bribe of 200.
  const u32 a = MulDivU32(leader->Battle() / 8u + leader->Wits() / 2u, bribe, 200);
  // Wits 35 give 15, battle 28 gives 12 and then 9, and age 40 gives 8, so the defence is 32.
  // Against an attack of 60 that leaves 28, or 14 for a king.
  u32 d = MulDivU16(person->Wits(), 3, 7) + MulDivU16(MulDivU16(person->Battle(), 3, 7), 3, 4) + person->Age() / 5u;
  // City() is used without a null check because the person is among a city's generals at this
  // point.
  if (person->IsInCityGenerals())
    if (const CGeneral* lord = person->City()->Lord()) d += lord->Wits() / 5u;
  const u32 chance = SubSatU32(a, d);
  return person->IsKing() ? chance / 2 : chance;
}

u32 CSpyUnit::CitySabotageChance(const CCity* city, const CGeneral* leader, u32 bribe) {
  // The sawmill is tested before ownership, so it protects even an unowned city.
  if (!city || !leader || city->HasSawmill()) return 0;
  if (city->IsUnowned()) return 100;
  u32 d = 0;
  // The lord defends with half his wits. The king stands in only where there is no lord, and with
  // just a fifth.
  if (const CGeneral* lord = city->Lord())
    d = lord->Wits() / 2u;
  else if (const CGeneral* king = city->OwnerKing())
    d = king->Wits() / 5u;
  // The bribe counts twice, here and in the final scaling. At a bribe of 200, wits 80 give (40 +
  // 80) * 2 / 3 = 80; a lord with wits 60 takes off 30 and architecture 40 takes off 10, which
  // leaves 40.
  const u32 a = MulDivU16(static_cast<u16>(bribe / 5u + leader->Wits()), 2, 3);
  return MulDivU32(SubSatU32(SubSatU32(a, d), city->TechLevel(CCity::kTechArchitecture) / 4u), bribe, 200);
}

u32 CSpyUnit::CellSabotageChance(const CMapPoint& point, const CGeneral* leader, u32 bribe) {
  if (!leader) return 0;
  const CWorldMap& map = g_World.Map();
  // The point is checked against the map before the territory is looked up; a point outside counts
  // as having no city.
  const CCity* city = IsMapPointInMap(point) ? map.TerritoryCityAt(point) : nullptr;
  // Land without a city and the spy's own territory are certain, and this comes before the sawmill
  // test, so a sawmill does not protect a cell from its own nation.
  if (!city || map.TerritoryNationAt(point) == leader->Nation()) return 100;
  if (city->HasSawmill()) return 0;
  u32 d = 0;
  // Land is guarded less closely than the city itself: a fifth of the lord's wits, or a tenth of
  // the king's.
  if (const CGeneral* lord = city->Lord())
    d = lord->Wits() / 5u;
  else if (const CGeneral* king = city->OwnerKing())
    d = king->Wits() / 10u;
  const u32 a = MulDivU16(static_cast<u16>(bribe / 5u + leader->Wits()), 2, 3);
  const u32 left = SubSatU32(SubSatU32(a, d), city->TechLevel(CCity::kTechArchitecture) / 4u);
  return MulDivU16(static_cast<u16>(left), static_cast<u16>(bribe), 200);
}

// Chooses the third nation for a spy that no player commands. One city is sought near the king's
// city and one near the spy's home, and the owner of the one with more soldiers is taken.
CNation* CSpyUnit::ChooseDisputeNation(const CGeneral* king) const {
  const CCity* theirs = king ? king->City() : nullptr;
  const CCity* home = HomeCity();
  if (!theirs || !home) return nullptr;
  const CCityList& cities = g_World.CityList();
  CCity* nearTheirs = cities.NearestForeign(theirs, Nation(), king->Nation());
  CCity* nearHome = cities.NearestForeign(home, Nation(), king->Nation());
  if (!nearTheirs || !nearHome) return nullptr;
  if (nearTheirs == nearHome) return nearTheirs->OwnerNation();
  // With equal soldiers the city near the spy's home wins.
  return nearTheirs->Soldiers() > nearHome->Soldiers() ? nearTheirs->OwnerNation() : nearHome->OwnerNation();
}

// Only a capital can be robbed. The item with the smallest amount is taken and the earlier slot
// wins a tie, so amounts of 3, 1 and 1 give the second slot.
CCultureItem* CSpyUnit::PickCultureItemToSteal(const CCity* city) const {
  if (!city || !city->IsCapital()) return nullptr;
  const CNation* own = Nation();
  CCultureItem* best = nullptr;
  for (u32 i = 0; i < CCity::kCultureSlots; ++i) {
    const u8 index = city->CultureItemSlot(i);
    // An index outside the item table marks a slot with nothing to take, and it must be skipped
    // before the index is used for a lookup.
    if (index >= kCultureItemCount || (own && own->OwnsCultureItem(index))) continue;
    CCultureItem* item = g_World.CultureItem(index);
    if (!best || item->Amount() < best->Amount()) best = item;
  }
  return best;
}

// ---- the missions ----

int CSpyUnit::Betrayal(CGeneral* person) {
  // One draw decides between three outcomes. With a chance of 60, a draw below 30 wins the person
  // over, 30 to 49 is a near miss that costs him loyalty, and 50 or more leads to the
  // counter-move.
  if (Lacks(person)) return 0;
  CGeneral* leader = Leader();
  const u16 bribe = PayBribe();
  const bool player = IsPlayerUnit();
  if (!player) {
    WarnTargetNation(person, kUnitActionBetrayal);
  } else {
    Speak(MessageTextPPP(1073, leader, person, person->King()));
  }
  // A person who is not susceptible cannot be won, but a draw below 20 still counts as a near
  // miss.
  const u32 chance = IsSusceptible(person) ? BetrayalChance(leader, person, bribe) : 0;
  const u16 r = Random(100);
  if (r < chance / 2) {
    // Taken before the change of service, after which the person's king and player would be the
    // new ones.
    CGeneral* formerKing = person->King();
    const bool underPlayer = person->IsUnderPlayer();
    if (player) person->AnnounceWithEffect0(MessageTextPPP(1076, person, leader, nullptr), true);
    if ((!player && underPlayer) || DetailedNews()) {
      if (!player && underPlayer) {
        person->NotifyMapView(false);
        PlayEffect(1);
      }
      Tell(MessageTextPPP(1077, person, leader, nullptr));
    }
    if (player && !leader->IsKing())
      if (CGeneral* king = leader->King()) king->Say(MessageTextPPP(1078, king, leader, person));
    if ((player || underPlayer) && person->IsGeneral() && formerKing)
      formerKing->Say(MessageTextPPP(1080, formerKing, person, leader));

    // Must come before EnterNewService, which changes the nation read here. BetrayalChance later
    // uses this record to refuse a return to the same nation.
    person->SetFormerNation(g_World.IndexOf(person->Nation()));
    // A unit still in the city is disbanded before the person moves; one out in the field goes
    // over with him.
    if (CUnit* unit = person->Unit(); unit && person->IsInCityGenerals()) unit->Disband(true, true);
    person->MoveToCity(HomeCity());
    person->EnterNewService(Nation());
    CUnit* unit = person->Unit();
    // A unit that went over drops its old order and heads for its new home. A person without a
    // unit is sent on in a move unit, so the pointer is read again after that.
    if (unit) {
      unit->OnNationChanged();
      unit->ClearOrder(true);
      unit->OrderReturnHome();
    } else {
      person->TravelInMoveUnit(true);
      unit = person->Unit();
    }
    // Keeps the unit from acting again in the step in which it changed sides.
    if (unit && !unit->HasActed()) unit->MarkActed();
    // A success earns a quarter of the abilities and a near miss a tenth: a sum of 280 gives 70 or
    // 28.
    AddMerit(leader, person->AbilitySum() / 2u / 2u);
    return 1;
  }
  if (r < chance / 2 + 20) {
    if (player) {
      person->AnnounceWithEffect1(MessageTextPPP(1075, person, leader, leader->King()), true);
      person->Say(MessageTextPPP(1081, person, leader, person->King()));
      leader->Say(MessageTextPPP(1082, leader, person, nullptr));
    }
    NearMiss(person);
    AddMerit(leader, person->AbilitySum() / 2u / 5u);
    return 0;
  }
  if (player) person->AnnounceWithEffect1(MessageTextPPP(1075, person, leader, leader->King()), true);
  return AfterFailure(person);
}

int CSpyUnit::Revolt(CGeneral* person) {
  if (Lacks(person)) return 0;
  CGeneral* leader = Leader();
  const u16 bribe = PayBribe();
  const bool player = IsPlayerUnit();
  WarnTargetNation(person, kUnitActionRevolt);
  if (player) {
    Speak(MessageTextPPP(1084, leader, person, nullptr));
  }
  const u32 chance = CanBeIncited(person) ? RevoltChance(leader, person, bribe) : 0;
  const u16 r = Random(100);
  // A draw of 0 succeeds even at chance 0.
  if (r <= chance) {
    if (player) {
      person->AnnounceWithEffect0(MessageTextPPP(1086, person, leader, nullptr), true);
    } else if (person->IsUnderPlayer()) {
      TellPlayer(person, MessageTextP(1087, person));
    }
    // The person stays in his nation and only carries the mark, which also makes CanBeIncited
    // refuse him from now on.
    person->SetIncited(true);
    AddMerit(leader, person->AbilitySum() / 2u / 3u);
    return 1;
  }
  if (r <= chance + 20) {
    if (player) {
      person->AnnounceWithEffect1(MessageTextPPP(1088, person, leader, person->King()), true);
      leader->Say(MessageTextPPP(1082, leader, person, nullptr));
    }
    NearMiss(person);
    AddMerit(leader, person->AbilitySum() / 2u / 6u);
    return 0;
  }
  if (player) person->AnnounceWithEffect1(MessageTextPPP(1085, person, leader, nullptr), true);
  return AfterFailure(person);
}

int CSpyUnit::Rumour(CGeneral* person) {
  if (Lacks(person)) return 0;
  CGeneral* leader = Leader();
  const u16 bribe = PayBribe();
  const bool player = IsPlayerUnit();
  WarnTargetNation(person, kUnitActionRumour);
  if (player) {
    Speak(MessageTextPPP(1090, leader, person, nullptr));
  }
  const u32 chance = RumourChance(leader, person, bribe);
  const u16 r = Random(100);
  if (r < chance) {
    // The loss grows with low loyalty, distance from his king's culture and the leader's wits.
    // Loyalty 50 gives 10, distance 8 and wits 80 give 8 each, so the doubt is 26.
    const u32 doubt = SubSatU32(20, person->Loyalty() / 5u) + person->CultureDistance(person->King()) + leader->Wits() / 10u;
    const u32 service = person->YearsOfService() / 2u;
    // Service counts half a year each, up to 10. With 12 years (6) and weight 5, a doubt of 26
    // leaves a loss of 15 and a merit of 25.
    const u32 d = SubSatU32(doubt, (service < 10 ? service : 10) + person->StatusWeight());
    // A winning draw is not enough: when nothing is left to lose, the mission goes on as a
    // failure.
    if (d > 0) {
      LoseLoyalty(person, d);
      AddMerit(leader, d + 10);
      if (player) {
        person->AnnounceWithEffect0(MessageTextPPP(1092, person, leader, person->King()), true);
      } else if (person->IsUnderPlayer()) {
        TellPlayer(person, MessageTextP(1087, person));
      }
      return 1;
    }
  }
  if (player) person->AnnounceWithEffect1(MessageTextPPP(1091, person, leader, nullptr), true);
  return AfterFailure(person);
}

int CSpyUnit::Dispute(CGeneral* king) {
  // The nation stands for the king in the check that follows, so a null king and a king without a
  // nation both end the mission before king is used.
  CNation* theirs = king ? king->Nation() : nullptr;
  if (Lacks(theirs)) return 0;
  CGeneral* leader = Leader();
  const u16 bribe = PayBribe();
  const bool player = IsPlayerUnit();
  const bool shown = player || king->IsUnderPlayer();
  CNation* own = Nation();
  CNation* third = nullptr;
  if (player) {
    CentreView(false);
    CNationList existing;
    existing.Collect(kNationQueryExists);
    CNationList candidates;
    for (CNation* nation : existing)
      if (nation != theirs && nation != own) candidates.AddTail(nation);
    Tell(MessageText(1094));
    char prompt[96];
    // The prompt asks in Korean which nation to set against the named one. snprintf cuts an
    // overlong name to the buffer and still ends the text.
    std::snprintf(prompt, sizeof prompt, "%s와 적대시킬 나라를 고르세요.", theirs->Name());
    third = g_SpyServices.m_chooseNation(candidates, prompt, theirs);
  } else {
    third = ChooseDisputeNation(king);
  }
  // Without a third nation there is no attempt to judge, and -1 tells this apart from the 0 of a
  // failed one.
  if (!third) return -1;
  if (shown) {
    Speak(MessageTextPPP(1095, leader, king, third->King()));
  }
  // Wits 80 give 96, and a treaty raises that to 116. A king with wits 60 and friendship 10 toward
  // the third nation takes off 80, which leaves 36 at a bribe of 200. Friendship counts double, so
  // good friends are hard to part.
  const u32 persuasion = MulDivU16(leader->Wits(), 6, 5) + (theirs->HasTreatyWith(own) ? 20u : 0u);
  const u32 chance = SubSatU32(persuasion, king->Wits() + 2u * theirs->Friendship(third));
  if (Random(100) < MulDivU32(chance, bribe, 200)) {
    if (shown) king->AnnounceWithEffect0(MessageTextPPP(1096, king, leader, third->King()), true);
    theirs->SetTarget(third);
    AddMerit(leader, king->Wits() / 2u);
    return 1;
  }
  if (shown) king->AnnounceWithEffect1(MessageTextPPP(1097, king, leader, third->King()), true);
  return AfterFailure(king);
}

int CSpyUnit::Assassination(CGeneral* person) {
  if (Lacks(person)) return 0;
  CGeneral* leader = Leader();
  const u16 bribe = PayBribe();
  const u32 chance = AssassinationChance(leader, person, bribe);
  const u16 r = Random(100);
  const bool player = IsPlayerUnit();
  WarnTargetNation(person, kUnitActionAssassination);
  if (player) {
    CentreView(false);
    PlayEffect(3);
    leader->Say(MessageTextPPP(1100, leader, person, nullptr));
  }
  CNation* own = leader->Nation();
  // The attempt itself adds 1 and a success adds 500 more, or 1000 for a king, so a killed king
  // brings 1001 in all.
  if (own) AddScore(own->ReignStatistic2Field(), 1);
  if (r < chance) {
    if (player) {
      PlayEffect(21);
      person->AnnounceWithEffect0(MessageTextPPP(1101, person, leader, nullptr), true);
    }
    // Read while the person is still alive, because the news, the score and the speeches below
    // depend on it.
    const bool king = person->IsKing();
    const bool underPlayer = person->IsUnderPlayer();
    if ((!player && underPlayer) || DetailedNews() || king) {
      if (!player && underPlayer) person->NotifyMapView(false);
      Tell(MessageTextPPP(1102, person, leader, nullptr));
    }
    CGeneral* theirKing = person->King();
    if (player && leader->IsGeneral())
      if (CGeneral* ownKing = leader->King()) ownKing->Say(MessageTextPPP(1103, theirKing, leader, person));
    if (!king && (player || underPlayer) && theirKing) theirKing->Say(MessageTextPPP(1106, theirKing, person, leader));
    if (own) AddScore(own->ReignStatistic2Field(), king ? 1000 : 500);
    AddMerit(leader, person->AbilitySum() / 6u);
    if (leader->IsUnderPlayer())
      g_World.Chronicle().AddEvent(kChronicleAssassination, MessageTextPN(9256, person, person->Nation()), own);
    // Comes after all the messages and the chronicle entry, which still need the person, his king
    // and his nation. The windows are refreshed afterwards so that they show the world without
    // him.
    person->Die(nullptr, false);
    CTarvas3Frame::RefreshInfoWindows(true);
    return 1;
  }
  if (player) person->AnnounceWithEffect1(MessageTextPPP(1107, person, leader, nullptr), true);
  return AfterFailure(person);
}

int CSpyUnit::SabotageCity(CCity* city) {
  if (Lacks(city)) return 0;
  CGeneral* leader = Leader();
  const u16 bribe = PayBribe();
  const u32 chance = CitySabotageChance(city, leader, bribe);
  // The stronger of the two abilities sets the damage, so a clever leader does as much harm as a
  // strong one.
  const u32 might = leader->Battle() > leader->Wits() ? leader->Battle() : leader->Wits();
  const bool player = IsPlayerUnit();
  if (player) {
    Speak(MessageTextPC(1115, leader, city));
    PlayEffect(34);
    theSoundManager.WaitEffect(34, 0);
  }
  if (!Chance(static_cast<u16>(chance))) {
    if (player) ReportWithEffect1(MessageTextPC(1121, leader, city), false, true);
    // The lord answers for the city; without one a failure has no counter-move.
    CGeneral* lord = city->Lord();
    return lord ? AfterFailure(lord) : 0;
  }
  // A leader with battle 90 passes 18 to Chance. The draw is made for an unowned city too, which
  // then takes the lighter path below in any case.
  const bool heavy = Chance(leader->Battle() / 5u);
  // A scale of 0 is raised to 1, since the lighter path divides by twice the scale.
  const u32 scale = city->Scale() > 0 ? city->Scale() : 1;
  if (heavy && !city->IsUnowned()) {
    // With might 80 and scale 3 the factor is 20, so a defence of 1000 loses 200. At least 1 is
    // taken even when the result rounds to nothing.
    const u16 damage = MulDivU16(city->Defence(), static_cast<u16>(might / (scale + 1)), 100);
    city->ReduceDefense(damage > 0 ? damage : 1, true);
    city->ClampSoldiers();
    CNation* own = Nation();
    // The theft is an extra on top of the damage: without a suitable item the heavy success stands
    // and earns the same 50 merit.
    if (CCultureItem* item = PickCultureItemToSteal(city)) {
      if (player) {
        ReportWithEffect0(MessageTextPCS(1116, leader, city, item->Name()), false, true);
      } else if (city->IsPlayerCity()) {
        city->NotifyMainWindow(true);
        PlayEffect(1);
        Tell(MessageTextCS(1118, city, item->Name()));
      }
      // Written before the item changes hands, as the entry names the nation that loses it.
      if (player && !city->IsUnowned())
        g_World.Chronicle().AddEvent(kChronicleCultureItem, MessageTextNS(9257, city->OwnerNation(), item->Name()), own);
      own->AcquireCultureItem(item, player, false, nullptr);
      AddItemScore(own, 1);
      CTarvas3Frame::RefreshInfoWindows(true);
    } else if (player) {
      ReportWithEffect0(MessageTextPC(1119, leader, city), false, true);
    } else if (city->IsPlayerCity()) {
      city->NotifyMainWindow(true);
      PlayEffect(1);
      Tell(MessageTextC(1120, city));
    }
    AddMerit(leader, 50);
    return 1;
  }
  if (player)
    ReportWithEffect0(city->IsUnowned() ? MessageTextP(1114, leader) : MessageTextPC(1119, leader, city), false, true);
  // The lighter damage divides by twice the scale: might 80 at scale 3 gives 13 where the heavy
  // path gives 20. At scale 1 the two are equal.
  const u16 damage = MulDivU16(city->Defence(), static_cast<u16>(might / (2 * scale)), 100);
  city->ReduceDefense(damage > 0 ? damage : 1, true);
  city->ClampSoldiers();
  AddMerit(leader, 30);
  return 1;
}

int CSpyUnit::SabotageCell(const CMapPoint& point) {
  // The point's address serves only as a yes or no for Lacks: a point outside the map becomes null
  // and ends the mission before the map is read.
  if (Lacks(IsMapPointInMap(point) ? &point : nullptr)) return 0;
  CGeneral* leader = Leader();
  CWorldMap& map = g_World.Map();
  const u16 bribe = PayBribe();
  const u32 chance = CellSabotageChance(point, leader, bribe);
  CCity* city = map.TerritoryCityAt(point);
  // Kind and name are taken before the facility is destroyed, because the messages and the port
  // test still need them.
  const u8 kind = map.FacilityKindAt(point);
  const char* facility = FacilityKindName(kind) ? FacilityKindName(kind) : "";
  const bool player = IsPlayerUnit();
  if (player) {
    Speak(city ? MessageTextPCS(1122, leader, city, facility) : MessageTextPS(1126, leader, facility));
  }
  if (Chance(static_cast<u16>(city ? chance : 100))) {
    if (player) {
      ReportWithEffect0(city ? MessageTextPCS(1123, leader, city, facility) : MessageTextPS(1127, leader, facility),
                        false, true);
    } else if (city && city->IsPlayerCity()) {
      TellPlayer(leader, MessageTextCS(1124, city, facility));
    }
    map.DestroyFacility(point);
    // Losing a port calls for new road links; the other kinds leave them as they are.
    if (kind == kFacilityPort) RebuildRoadLinks();
    AddMerit(leader, 15);
    return 1;
  }
  if (player && city) ReportWithEffect1(MessageTextPCS(1125, leader, city, facility), false, true);
  // As in a city, only a lord can make the counter-move, so a failure on land without one ends
  // here.
  CGeneral* lord = city ? city->Lord() : nullptr;
  return lord ? AfterFailure(lord) : 0;
}

int CSpyUnit::Disruption(CArmyUnit* army) {
  CGeneral* general = army ? army->Leader() : nullptr;
  // An army without a leader counts as no target, since the general's wits and aptitudes form its
  // defence.
  if (Lacks(general)) return 0;
  CGeneral* leader = Leader();
  const u16 bribe = PayBribe();
  const bool player = IsPlayerUnit();
  if (player) {
    Speak(MessageTextPPP(1109, leader, general, nullptr));
  }
  // The same attack value meets every slot: a bribe of 150 gives 25, wits 75 make it 100, and four
  // fifths of that is 80.
  const u32 a = MulDivU16(static_cast<u16>(bribe / 6u + leader->Wits()), 4, 5);
  const bool onWater = army->IsOnWater();
  u32 sumA = 0;
  u32 sumD = 0;
  u32 aptitudes = 0;
  u32 soldiers = 0;
  bool disrupted = false;
  for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i) {
    CTroopSlot& slot = army->TroopSlot(i);
    // Empty and already disrupted slots are passed over and add nothing to the sums that decide
    // about a counter-move.
    if (!slot.HasSoldiers() || slot.IsDisrupted()) continue;
    const u8 type = onWater ? kNavy : g_World.TroopBranch(slot.BranchIndex())->KindClass();
    const u32 aptitude = general->TroopAptitude(type);
    // Small slots are harder to disrupt: 300 soldiers add 7, 1000 or more add nothing. Aptitude 3,
    // wits 44 and 300 soldiers make 60, so an attack of 80 at a bribe of 150 leaves a chance of
    // 15.
    const u32 d = 3u * aptitude + general->Wits() + SubSatU32(10, slot.Soldiers() / 100u);
    // Summed before the draw, so the totals cover each slot that was tried and not just the ones
    // that fell.
    sumA += a;
    sumD += d;
    if (!Chance(static_cast<u16>(MulDivU32(SubSatU32(a, d), bribe, 200)))) continue;
    slot.FlagsField() = static_cast<u8>(slot.Flags() | CTroopSlot::kDisruptedMask);
    // A morale of 9 or less is left alone; above that it falls by 3 plus a draw.
    if (slot.Morale() > 9) slot.MoraleField().Assign(SubSatU32(slot.Morale(), Random(5) + 3u));
    aptitudes += aptitude;
    soldiers += slot.Soldiers();
    disrupted = true;
  }
  // One disrupted slot is enough for the whole mission to succeed.
  if (disrupted) {
    CTarvas3App::UpdatePanes(3, kUnitKindArmy, army, 0);
    if (player) {
      general->AnnounceWithEffect0(MessageTextPPP(1110, general, leader, nullptr), true);
    } else if (army->IsPlayerUnit()) {
      army->CentreView(false);
      PlayEffect(37);
      Tell(MessageTextP(1111, general));
    }
    // Slots with aptitudes 3 and 2 and 2000 soldiers together give 5 * 2000 / 1000 = 10, and a
    // general with wits 44 adds 8.
    AddMerit(leader, MulDivU16(static_cast<u16>(aptitudes), static_cast<u16>(soldiers), 1000) + general->Wits() / 5u);
    return 1;
  }
  if (player) general->AnnounceWithEffect1(MessageTextPPP(1112, general, leader, nullptr), true);
  // The army strikes back only if its slots together were stronger than the attack. With no slot
  // to try both sums are 0 and nothing follows.
  return sumD > sumA ? AfterFailure(general) : 0;
}
