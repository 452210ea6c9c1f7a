/*
 * Decides and carries out what happens to captured generals. ProcessCaptives and ReleaseCaptives
 * first split off those with a battle mark, who die, and pass the rest on one by one.
 * HandleCaptive gets a choice from the player's dialog or from ComputerCaptiveChoice, then
 * executes, recruits or releases. These steps share the same small helpers for disbanding his
 * unit, listing him in a city and sending him home, and what is needed about a captive is read
 * before the call that may change or remove him.
 */
#include "battle/war/Captives.h"

#include <string>

#include "battle/war/Aftermath.h"
#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/sound/SoundManager.h"
#include "battle/Battle.h"
#include "dialogs/Chronicle.h"
#include "dialogs/WarReport.h"
#include "events/Events.h"
#include "units/army/ArmyUnit.h"
#include "units/MoveUnit.h"
#include "units/Unit.h"
#include "world/city/City.h"
#include "world/map/CellRules.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr int kBoxSay = 8;
// Class 0 weighs nothing, and RefusalChance gives classes of 6 and above the same zero.
constexpr u16 kRefusalWeights[6] = {0, 12, 10, 8, 5, 3};              // by standing class
constexpr u16 kLoyaltyDeductions[8] = {0, 20, 10, 30, 25, 0, 40, 15};  // by personality
constexpr u16 kStoryPerson = 446;
constexpr u8 kStoryCaptorCode = 48;
constexpr u8 kStoryNationCode = 34;
constexpr u32 kStoryChain = 12;
constexpr u32 kStoryOpenBit = 1u << 24;
constexpr u32 kStoryDoneBit = 1u << 25;
constexpr u8 kReignCaptured = 3;

CNation* OwnerOf(const CCity* city) { return city ? city->OwnerNation() : nullptr; }
CGeneral* KingOf(const CCity* city) { return city ? city->OwnerKing() : nullptr; }
bool IsPlayerCity(const CCity* city) { return city && city->IsPlayerCity(); }
bool IsPlayerNation(const CNation* nation) { return nation && nation->IsPlayer(); }
// A nation that no longer exists yields no king, so callers need only one null test.
CGeneral* KingOf(const CNation* nation) { return nation && nation->Exists() ? nation->King() : nullptr; }

void ShowBox(const char* text) { ShowGameMessage(text, kBoxSay, -1); }

// A king, royal, the king's son-in-law or a general of loyalty 100: his nation minds his fate.
bool IsValued(const CGeneral* p) { return p->IsKing() || p->IsRoyal() || p->IsKingsSonInLaw() || p->Loyalty() == 100; }

// His unit goes: an army's soldiers join the wounded of its home city.
void DisbandUnitOf(CGeneral* p) {
  CUnit* unit = p->Unit();
  if (!unit) return;
  if (UnitKindOf(unit) == kUnitKindArmy) {
    // The soldiers are counted before Disband, while the unit can still be read; without a home
    // city they are credited to nobody.
    if (CCity* home = unit->HomeCity()) home->AddWounded(static_cast<CArmyUnit*>(unit)->SoldierCount());
  }
  unit->Disband(false, true);
}

// He stands in his city's list of generals unless he is there or his unit is one of its units.
void PutIntoCityList(CGeneral* p) {
  CCity* city = p->City();
  if (city && !p->IsInCityGenerals() && !p->IsUnitInCity()) city->AddGeneral(p, false);
}

// A move unit takes him home, acted; without a free record he stays in his city. The unit
// made, or none.
CUnit* SendHome(CGeneral* p) {
  CUnit* unit = CreateMoveUnitFor(p);
  if (!unit) return nullptr;
  p->LeaveCityWithUnit(unit);
  unit->OrderReturnHome();
  // Marked as acted unless the return order already did so.
  if (!unit->HasActed()) unit->MarkActed();
  return unit;
}

// The captives whose battle mark is set, taken out of the list in their order.
CGeneralList TakeFlagged(CGeneralList& captives) {
  CGeneralList flagged;
  CGeneralList rest;
  for (CGeneral* p : captives) (p->HasBattleMark() ? flagged : rest).AddTail(p);
  captives.RemoveAll();
  for (CGeneral* p : rest) captives.AddTail(p);
  return flagged;
}

}  // namespace

void ProcessCaptives(CCity* captorCity, CGeneralList& captives, bool war, bool last, CCity* occupied) {
  if (captives.IsEmpty()) return;
  for (int i = 0; i < captives.GetCount(); ++i) {
    CGeneral* p = captives.GetAt(i);
    if (!p->IsKing()) continue;
    captives.Items().erase(captives.Items().begin() + i);
    captives.AddTail(p);
    break;
  }
  const CGeneralList flagged = TakeFlagged(captives);
  captives.SortByKey(7, true);
  CWarReport& report = g_World.WarReport();
  // A copy is walked, so a change to the caller's list during the loop cannot upset the iteration.
  const CGeneralList order = captives;
  for (CGeneral* p : order) {
    if (!p->IsInUse()) continue;  // already dealt with
    // Place and name are taken before his fate is decided: recruitment moves him to the captor's
    // city and execution removes him, so neither could be relied on afterwards.
    const bool in = occupied && p->City() == occupied;
    const std::string text = std::string(p->ClassTitle()) + p->Name();
    const int r = HandleCaptive(captorCity, p, war, last, occupied);
    if (r == kCaptiveRecruited && in) report.Recruited().AddTail(p);
    if (r == kCaptiveExecuted && in) report.AddExecuted(text.c_str());
  }
  for (CGeneral* p : flagged)
    if (p->IsInUse()) PutFlaggedCaptiveToDeath(captorCity, p, war, last, occupied);
}

void ReleaseCaptives(CCity* captorCity, CNation* nation, CGeneralList& captives, bool last, CCity* occupied) {
  const CGeneralList flagged = TakeFlagged(captives);
  // A player's nation has every release announced; otherwise only those of captives under the
  // player are.
  const bool human = IsPlayerNation(nation);
  const CGeneralList order = captives;
  for (CGeneral* p : order)
    if (p->IsInUse()) ReleaseCaptive(nation, p, last, occupied, human || p->IsUnderPlayer());
  for (CGeneral* p : flagged)
    if (p->IsInUse()) PutFlaggedCaptiveToDeath(captorCity, p, true, last, occupied);
}

int HandleCaptive(CCity* captorCity, CGeneral* p, bool war, bool last, CCity* occupied) {
  if (!p || !p->IsInUse()) return kCaptiveReleased;
  const bool playerCity = IsPlayerCity(captorCity);
  const bool underPlayer = p->IsUnderPlayer();
  // In war all is announced except when brief information is on and neither captive nor captor
  // city is the player's. Outside war it is the reverse: only the player's own cases are
  // announced.
  const bool announce = war ? !(g_World.Option(kOptionBriefInfo) && !underPlayer && !playerCity)
                            : underPlayer || playerCity;
  if (underPlayer && !playerCity) p->Say(MessageTextPP(3168, p, KingOf(captorCity)));
  if (war) p->MeritField().Assign(0);
  CNation* owner = OwnerOf(captorCity);

  int choice = kChoiceRelease;
  if (playerCity) {
    // The dialog's three values: taken in war, the nation's last city, the occupied city.
    choice = ShowPrisonerDialog(captorCity, p, war ? 1 : 0, last ? 1 : 0, occupied ? g_World.IndexOf(occupied) : kCityCount);
  } else {
    bool retry = false;
    // Runs at most twice: after a refusal retry is set, and ComputerCaptiveChoice then no longer
    // returns kChoiceRecruit.
    for (;;) {
      choice = ComputerCaptiveChoice(captorCity, p, retry);
      if (choice != kChoiceRecruit || AcceptsService(captorCity, p)) break;
      retry = true;
    }
  }
  switch (choice) {
    case kChoiceExecute: ExecuteCaptive(captorCity, p, war, last, announce); return kCaptiveExecuted;
    case kChoiceRecruit:
      if (owner) {
        RecruitCaptive(captorCity, p, occupied, announce);
        return kCaptiveRecruited;
      }
      break;  // nobody to serve: he goes free
    default: break;
  }
  ReleaseCaptive(owner, p, last, occupied, announce);
  return kCaptiveReleased;
}

int ComputerCaptiveChoice(CCity* captorCity, CGeneral* p, bool retry) {
  // Anyone but a king is first asked to serve; a king is never recruited by a computer captor.
  if (!retry && !p->IsKing()) return kChoiceRecruit;
  const CNation* owner = OwnerOf(captorCity);
  const u32 f = owner ? owner->Friendship(p->Nation()) : 0;
  // How far friendship falls short of 15, held at 0 so that the unsigned subtraction cannot wrap.
  const u32 s = f < 15 ? 15 - f : 0;
  const u32 rounded = (s * s + 4) / 8;  // s² / 8 to the nearest, halves up
  // The first gate to an execution. Friendship 5 gives s = 10, rounded = 104 / 8 = 13 and
  // Chance(36); friendship 15 or more gives Chance(10), and none at all Chance(66).
  if (!Chance(static_cast<u16>((rounded + 5) * 2))) return kChoiceRelease;
  // Two rolls on 120 minus his age must both fail for an execution, so youth protects: age 30
  // rolls twice on 90. For the id kIdMadeInPlay that becomes 22.
  u32 a = p->Age() < 120 ? 120u - p->Age() : 0u;
  if (p->Id() == CGeneral::kIdMadeInPlay) a /= 4;
  const bool first = Chance(static_cast<u16>(a));
  const bool second = Chance(static_cast<u16>(a));
  if (!first && !second) return kChoiceExecute;
  if (!p->IsKing()) return kChoiceRelease;
  const u32 k = p->IsUnderPlayer() ? 10 : 5;
  const CNation* nation = p->Nation();
  const u32 m = nation && nation->CityCount() > 1 ? 3 : 0;
  // A king spared so far faces one more roll. With s = 10, battle 80 and k = 5 it is 100 / 5 + 16
  // * 3 / 2 = 44; for a king under the player, k = 10 gives 10 + 12 = 22. If his nation has one
  // city or none, the battle term drops out.
  const u32 v = s * s / k + (p->Battle() / k) * m / 2;
  return Chance(static_cast<u16>(v)) ? kChoiceExecute : kChoiceRelease;
}

u16 RefusalChance(CCity* captorCity, CGeneral* p) {
  if (!p) return 0;
  const u8 cls = p->StatusClass();
  const u32 k = cls < 6 ? kRefusalWeights[cls] : 0;
  const u32 years = p->YearsOfService();
  const u32 y = years < 110 ? years : 110;
  const u32 q = kLoyaltyDeductions[p->Personality() & 7];
  const u32 loyalty = p->Loyalty() > q ? p->Loyalty() - q : 0;
  // Class 3, 4 years of service, loyalty 90 and personality 2 give 8 * 4 = 32 plus (80 * 8 + 5) /
  // 10 = 64, so 96.
  const u32 ch = k * y + (loyalty * k + 5) / 10;  // the loyalty term to the nearest, halves up
  const CGeneral* king = KingOf(captorCity);
  const CNation* owner = OwnerOf(captorCity);
  u32 chance = ch;
  // Only the first tie that fits counts, closest first. From 96, a father, son or brother of the
  // captor's king gets 0, another relative 9, a man whose liege he is 24; a former subject of the
  // captor nation is doubled to 192.
  if (king && (p->IsFatherOrSon(king) || p->IsBrother(king))) {
    chance = ch / 100;
  } else if (king && p->IsRelative(king)) {
    chance = ch / 10;
  } else if (king && p->Liege() == king) {
    chance = ch / 4;
  } else if (owner && p->FormerNation() == owner) {
    chance = 2 * ch;
  }
  return static_cast<u16>(chance < 0xFFFF ? chance : 0xFFFF);
}

bool AcceptsService(CCity* captorCity, CGeneral* p) {
  // Asked first because RefusalChance also returns a value for a city without an owner.
  if (!OwnerOf(captorCity)) return false;
  return !Chance(RefusalChance(captorCity, p));
}

// ---- release ----

void AnnounceRelease(CNation* nation, CGeneral* p, bool announce) {
  const bool human = IsPlayerNation(nation);
  if (human) p->Say(MessageTextPP(3174, p, KingOf(nation)));
  if (announce || human) ShowBox(MessageTextP(3175, p));
}

bool HasHomeBesides(CNation* nation, CCity* city) {
  if (!nation) return false;
  // A single city counts against the nation only if it is the given one; a nation whose one city
  // lies elsewhere still has a home.
  return !(city && nation->CityCount() == 1 && city->OwnerNation() == nation);
}

// Ends in one of two ways: with a home city he returns there and keeps his nation, without one he
// is released from service. His unit is disbanded first in both cases.
void ReleaseCaptive(CNation* nation, CGeneral* p, bool last, CCity* occupied, bool announce) {
  AnnounceRelease(nation, p, announce);
  DisbandUnitOf(p);

  CNation* own = p->Nation();
  CCity* city = p->City();
  CCity* home = nullptr;
  // Without a releasing nation, or when he already stands in one of that nation's cities, his own
  // city is his home. Otherwise a city of his nation is sought, leaving out the occupied one,
  // which is about to change hands.
  if (!nation || (city && city->OwnerNation() == nation)) {
    home = city;
  } else if (own) {
    // The nearest city of his nation, the one he stands in first (the nearest-city search
    // passes over a city at the position itself).
    CCity* here = own->Cities().CityAt(p->Position());
    home = here && here != occupied ? here : own->Cities().NearestTo(p->Position(), occupied);
  }

  if (HasHomeBesides(nation, occupied)) {
    if (CGeneral* king = KingOf(nation)) king->TakeWivesOf(p, p->IsUnderPlayer() || nation->IsPlayer());
  }

  if (home) {
    PutIntoCityList(p);
    // He may still belong to the city being taken, so he is moved to his home before a unit
    // carries him there.
    if (occupied) p->MoveToCity(home);
    SendHome(p);
    if (own && IsValued(p)) own->AddFriendship(nation, 1);
    return;
  }

  const u8 captor = nation ? nation->Index() : CGeneral::kNoNation;
  if (last) {
    if (p->IsKing()) {
      p->SetFormerNation(captor);
      g_World.Chronicle().AddReign(p, kReignCaptured);
      if (own) {
        own->SetPredecessorName(p->Name());
        own->SuccessionRelationField() = 0;
      }
    } else if (Chance(50)) {
      if (p->FormerNationIndex() >= CGeneral::kNoNation) {
        p->SetFormerNation(captor);
      } else if (p->FormerNationIndex() == captor) {
        p->SetFormerNation(CGeneral::kNoNation);
      }
    }
  }
  // Kept in a local because the test after Release still needs to know whether he was a king.
  const bool king = p->IsKing();
  if (king) {
    for (u32 i = 0; i < kPersonCount; ++i) {
      CGeneral* son = g_World.General(i);
      // Sons who serve the same nation take the captor as former nation too, which later doubles
      // their value in RefusalChance if that nation captures them.
      if (son->IsInUse() && son != p && son->Father() == p && own && son->Nation() == own) son->SetFormerNation(captor);
    }
  }
  p->Release(false, true);
  // A king whose nation holds no city any more leaves it without land or king: it falls to the
  // captor (after its last city the aftermath lets it fall).
  if (king && !last && own && own->Exists() && own->CityCount() == 0) own->Fall(nation, nullptr);
}

// ---- execution ----

void AnnounceExecution(CCity* captorCity, CGeneral* p, bool announce) {
  const bool playerCity = IsPlayerCity(captorCity);
  CGeneral* king = KingOf(captorCity);
  // He speaks while still alive and in his nation, so ExecuteCaptive must announce before it calls
  // Die.
  if (playerCity) p->Say(MessageTextPP(p->IsRoyal() && p->IsFather(p->King()) ? 3176 : 3178, p, king));
  if (announce || playerCity) {
    theSoundManager.PlayEffect(3, FALSE, 1, 0);
    ShowBox(MessageTextPP(3179, p, king));
  }
}

void ExecuteCaptive(CCity* captorCity, CGeneral* p, bool war, bool last, bool announce) {
  AnnounceExecution(captorCity, p, announce);
  CNation* owner = OwnerOf(captorCity);
  if (owner) {
    u8& executions = owner->ReignStatistic4Field();
    if (executions < 255) ++executions;
  }
  if (CGeneral* king = KingOf(captorCity)) king->TakeWivesOf(p, IsPlayerCity(captorCity));
  CNation* own = p->Nation();
  // Costs three points of friendship with the captor's nation, where releasing a valued man to his
  // home earns one.
  if (own && IsValued(p)) own->ReduceFriendship(owner, 3);

  bool followUp = false;
  if (p->Id() == kStoryPerson && !last) {
    // The story continues only if person 446 dies as king of nation 34 in the hands of nation 48.
    // Any other execution of him, short of his nation's last city, sets the done bit and clears
    // the open one.
    if (p->IsInUse() && p->IsKing() && owner && owner->Code() == kStoryCaptorCode && own &&
        own->Code() == kStoryNationCode) {
      followUp = true;
    } else {
      g_World.StoryBits() = (g_World.StoryBits() | kStoryDoneBit) & ~kStoryOpenBit;
    }
  }
  // The captor's nation is passed as the cause only in war. The follow-up was decided beforehand,
  // since his rank and nation are needed for it, but starts only after his death.
  p->Die(war ? owner : nullptr, last);
  if (followUp) g_AftermathEvents.m_storyFollowUp(kStoryChain, kStoryNationCode, nullptr);
}

// Unlike ExecuteCaptive this adds nothing to the captor's execution count and leaves friendship
// between the nations as it was.
void PutFlaggedCaptiveToDeath(CCity* captorCity, CGeneral* p, bool war, bool last, CCity* occupied) {
  CNation* owner = OwnerOf(captorCity);
  if (HasHomeBesides(owner, occupied)) {
    if (CGeneral* king = KingOf(captorCity)) king->TakeWivesOf(p, IsPlayerCity(captorCity));
  }
  p->Die(war ? owner : nullptr, last);
}

// ---- recruitment ----

void AnnounceRecruitment(CCity* captorCity, CGeneral* p, bool announce) {
  const bool playerCity = IsPlayerCity(captorCity);
  CGeneral* king = KingOf(captorCity);
  if (playerCity) p->Say(MessageTextPP(3182, p, king));
  if (announce || playerCity) ShowBox(MessageTextPP(3183, p, king));
}

// Expects a city with an owner; HandleCaptive checks that before calling. He is moved before
// entering service, so the later trip home leads to the captor's city.
void RecruitCaptive(CCity* captorCity, CGeneral* p, CCity* occupied, bool announce) {
  AnnounceRecruitment(captorCity, p, announce);
  DisbandUnitOf(p);
  PutIntoCityList(p);
  p->MoveToCity(captorCity);
  p->EnterNewService(OwnerOf(captorCity));
  // After a conquest he gets no travelling unit: he waits, already acted, in the captor's city
  // until WarAftermath moves him into the taken one.
  if (occupied) {
    p->SetActed(true);
    return;
  }
  // The panes are updated only if a unit was made; without one he is simply in the captor's city
  // already.
  if (CUnit* unit = SendHome(p)) CTarvas3App::UpdatePanes(3, 19, unit, 0);
}
