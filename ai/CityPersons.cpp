// A planned city deals with persons and other nations: recruiters, envoys with gifts,
// generals moved to cities that lack them, banquets, and spies against its target.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "ai/CityPlan.h"
#include "ai/NationPlan.h"
#include "events/scenes/NegotiationScene.h"
#include "units/MoveUnit.h"
#include "units/diplomacy/AmbassadorUnit.h"
#include "units/diplomacy/SpyUnit.h"
#include "world/World.h"

namespace {

constexpr u16 kEnvoyMinimumGold = 1000;
constexpr u32 kMaxGift = 20000;
constexpr u32 kMaxCargo = 50000;
constexpr u32 kNoItem = 134;
constexpr u32 kGiftThreshold = 160;
constexpr u8 kMovableLoyalty = 86;
constexpr u32 kGuestCost = 100;
constexpr u32 kConsortCost = 500;
constexpr u32 kMaxInvited = 8;

// Kind fills a variable passed to it; the wrapper supplies one so that callers can use the result
// inside an expression. CityIndex and GlobalIdOf do the same for their values.
u8 KindOf(const CUnit* unit) {
  u8 kind = 0;
  return unit->Kind(kind);
}

u8 CityIndex(const CCity* city) {
  u8 index = 0;
  return city->Index(index);
}

u16 GlobalIdOf(const CUnit* unit) {
  u16 id = kUnitIdNone;
  return unit->GlobalId(id);
}

// The person among those who pass, with the specialty and the highest politics when there is
// one, else with the highest politics; the first of equals.
template <class Pass>
CGeneral* BestByPolitics(const CCity* city, u32 specialty, Pass pass) {
  CGeneral* withSpecialty = nullptr;
  CGeneral* any = nullptr;
  for (CGeneral* person : city->Persons()) {
    if (!pass(person)) continue;
    if (person->HasSpecialty(specialty) && (!withSpecialty || person->Politics() > withSpecialty->Politics()))
      withSpecialty = person;
    if (!any || person->Politics() > any->Politics()) any = person;
  }
  // The specialty outweighs any lead in politics: a person with it and politics 40 is chosen
  // before one without it at 90. The result is null when nobody passes.
  return withSpecialty ? withSpecialty : any;
}

constexpr u32 kDiplomacySpecialty = 4;
constexpr u32 kRecruitingSpecialty = 5;

// The spy's skill for the action.
u32 SpySkill(const CGeneral* person, u32 action) {
  const u32 years = person->YearsOfService();
  // Three points a year, full at ten years.
  const u32 service = years * 3 < 30 ? years * 3 : 30;
  const u32 wits = person->Wits();
  switch (action) {
    // Wits 80, 4 years of service and loyalty 90 give 80 + 12 + 30 = 122.
    case kUnitActionBetrayal: return wits + service + person->Loyalty() / 3u;
    case kUnitActionRevolt:
      return wits + person->Politics() / 3u + person->StatusWeight() + service + person->Loyalty() / 3u;
    case kUnitActionRumour: return wits + person->StatusWeight() + service;
    // Neither service nor loyalty counts here: battle 80, age 40 and wits 60 give 10 + 8 + 30 =
    // 48.
    case kUnitActionAssassination: return person->Battle() / 8u + person->Age() / 5u + wits / 2;
    default: return wits;
  }
}

// The disband of a unit a general leads, the city's soldiers clamped after.
void DisbandLed(CGeneral* person, CCity* city) {
  if (CUnit* led = person->Unit()) {
    led->Disband(true, true);
    city->ClampSoldiers();
  }
}

}  // namespace

// The spy's skill, exposed for the tests of the skill table.
u32 PlannerSpySkill(const CGeneral* person, u32 action) { return SpySkill(person, action); }

// ---- recruiting ----

bool CCityPlan::RecruitFreePerson() {
  // Both halves of the first test must hold to refuse: a city of 8 generals with 3 idle still
  // recruits, and so does one of 7 with 5 idle.
  if ((generals > 7 && idleGenerals >= 4) || canPaySalaries == 0 || !city->HasActiveGeneral()) return false;
  // An idle lord takes the task whatever his politics; the others are compared only when he is not
  // idle.
  CGeneral* recruiter = IsIdlePerson(lord) ? lord : BestByPolitics(city, kRecruitingSpecialty, IsIdlePerson);
  if (!recruiter) return false;
  city->AssignRecruiter(recruiter);
  ++g_DomesticOrderCounts.recruiters;
  return true;
}

// ---- envoys ----

bool CCityPlan::SendEnvoy() {
  // Tries the six kinds of mission in random order for a pair that names this city, picks an
  // envoy, settles the gift and launches the unit. True means the general counts as used, which
  // RunOrders then takes off the slot.
  if (!plan || !CanLeaveCity(kUnitKindEnvoy) || city->Gold() < kEnvoyMinimumGold) return false;
  std::pair<CCityList*, u8> lists[6] = {
      {&plan->allianceList, kUnitActionAlliance}, {&plan->breakList, kUnitActionBreak},
      {&plan->marriageList, kUnitActionMarriage}, {&plan->threatList, kUnitActionThreat},
      {&plan->jointWarList, kUnitActionJointWar}, {&plan->giftList, kUnitActionGift},
  };
  // Without this mixing an earlier list would always win over a later one whenever both hold a
  // pair for this city.
  for (int i = 0; i < 6; ++i) std::swap(lists[i], lists[RandomRaw() % 6]);

  u8 action = 0;
  CCity* capital = nullptr;
  for (auto& [list, listAction] : lists) {
    CCity* other = nullptr;
    // The lists are flat pairs, the sending city at an even place and the other city right after
    // it, so both entries are erased together. The pair is gone from here on, even if no envoy
    // sets out.
    for (int j = 0; j + 1 < list->GetCount(); j += 2)
      if (list->GetAt(j) == city) {
        other = list->GetAt(j + 1);
        list->Items().erase(list->Items().begin() + j, list->Items().begin() + j + 2);
        break;
      }
    if (!other) continue;
    const CGeneral* king = other->OwnerKing();
    bool underway = false;
    for (const CUnit* unit : city->Units()) {
      // An envoy already on the same mission to the same king makes this pair pointless; it is
      // dropped and the next list gets its turn.
      if (KindOf(unit) != kUnitKindEnvoy || !IsUsablePerson(unit->Leader()) || !unit->HasStandingOrder()) continue;
      if (unit->Action() == listAction && unit->TargetKind() == kTargetKindGeneral && king &&
          unit->TargetId() == king->Index())
        underway = true;
    }
    if (underway) continue;
    action = listAction;
    capital = other;
    break;
  }
  if (!capital) return false;

  // An idle envoy goes home first; the pair is lost.
  for (CUnit* unit : city->Units()) {
    const CGeneral* leader = unit->Leader();
    if (KindOf(unit) != kUnitKindEnvoy || !IsUsablePerson(leader) || leader->HasActed() || unit->HasStandingOrder())
      continue;
    // Returning true here spends this turn's general on the homecoming, and no new envoy is
    // chosen.
    unit->EnterCityAndSetOrder(kUnitActionMove, kTargetKindCity, CityIndex(city));
    return true;
  }

  CGeneral* envoy =
      BestByPolitics(city, kDiplomacySpecialty, [this](const CGeneral* person) { return IsFreeGeneral(person); });
  if (!envoy) return false;
  DisbandLed(envoy, city);
  CUnit* record = g_World.FreeUnitSlot(kUnitKindEnvoy);
  if (!record) return false;

  CNation* own = city->OwnerNation();
  CNation* receiver = capital->OwnerNation();
  u32 gift = 0;
  // Breaking relations and threats go without gold, so the gift stays zero for them and the zero
  // test below must not reach them.
  if (action != kUnitActionBreak && action != kUnitActionThreat) {
    const CNegotiationScene scene(envoy, own, receiver, action);
    const auto accepts = [&](u32 gold) {
      switch (action) {
        case kUnitActionAlliance:
        case kUnitActionMarriage: return scene.AcceptsAlliance(gold, kNoItem, kGiftThreshold);
        // Gold plays no part in this answer, so the search below either accepts each sum it tries
        // or none.
        case kUnitActionJointWar: return scene.BordersWarTarget(own ? own->Target() : nullptr);
        default: {
          const u32 friendship = receiver ? receiver->Friendship(own) : 0;
          // Friendship 10 leaves a reluctance of 40. With a factor of 3 and no bonus, a gift value
          // of 17 gives 40, which is not enough, and 18 gives 43, which is. A receiver whose
          // target is our own nation weighs the gift by 2 instead of 3.
          const u32 reluctance = 6 * friendship < 100 ? 100 - 6 * friendship : 0;
          const u32 k = receiver && receiver->Target() == own ? 2 : 3;
          return reluctance < k * scene.GiftValue(gold, kNoItem) * 80 / 100 + scene.DiplomacyBonus();
        }
      }
    };
    // A halving search for a small gift that is accepted. With 10000 gold the bounds are 1000 and
    // 5000; if all is accepted the tries are 3000, 2000, 1500, 1250 and 1125, and rounding makes
    // the gift 1100. A refusal before the first success raises the lower bound, one after it ends
    // the search with the last accepted sum.
    const u32 g = city->Gold();
    u32 lo = std::min<u32>(g / 5, 1000);
    u32 hi = std::min<u32>(g / 2, kMaxGift);
    for (int test = 0; test < 5; ++test) {
      const u32 mid = (lo + hi) / 2;
      if (accepts(mid)) {
        gift = mid;
        hi = mid;
      } else if (gift != 0) {
        break;
      } else {
        lo = mid;
      }
    }
    // One time in four the gift is a flat 1000, even when no sum was accepted. The gold test at
    // the top makes sure the city has that much.
    if (RandomRaw() % 4 == 0) gift = 1000;
    if (gift == 0) return false;
    gift = std::min(gift, kMaxCargo) / 100 * 100;
  }

  CAmbassadorUnit* unit = static_cast<CAmbassadorUnit*>(record);
  // The checks that follow are asked of the unit itself, so it is launched first; on refusal it
  // has to be handed back through ReturnUnitToCity.
  unit->Launch(city->Position(), envoy, gift);
  CGeneral* king = capital->OwnerKing();
  // Alliances and threats need nothing beyond a king. This test also guards the use of his index
  // in the order.
  bool allowed = king != nullptr;
  if (allowed) {
    switch (action) {
      case kUnitActionMarriage: allowed = unit->CanProposeMarriage(king); break;
      case kUnitActionBreak: allowed = unit->CanBreakRelations(king); break;
      case kUnitActionJointWar: allowed = unit->CanProposeJointWar(king); break;
      case kUnitActionGift: allowed = unit->CanGiveGift(king); break;
      default: break;
    }
  }
  if (allowed && unit->EnterCityAndSetOrder(action, kTargetKindGeneral, king->Index()) == 1) {
    // The tally is indexed by distance from kUnitActionAlliance, so the envoy actions must not be
    // numbered below it.
    ++g_DomesticOrderCounts.envoys[action - kUnitActionAlliance];
    if (gift != 0) ++g_DomesticOrderCounts.gifts;
    return true;
  }
  ReturnUnitToCity(unit);
  return false;
}

// ---- moving generals ----

void CCityPlan::MoveGenerals(u8* count) {
  // The empty test also protects the remainder by the list's length below.
  if (generalHelp.IsEmpty() || !CanLeaveCity(kUnitKindMove)) return;
  while (*count > 0) {
    // The position is a member and outlives the call, so it may lie past the end of a list that
    // has since become shorter. Keeping it lets successive calls go on to the next needy city
    // instead of serving the first one again.
    if (generalHelpPosition >= generalHelp.GetCount()) generalHelpPosition = 0;
    CCity* needy = generalHelp.GetAt(generalHelpPosition);
    generalHelpPosition = (generalHelpPosition + 1) % generalHelp.GetCount();

    CGeneral* mover = nullptr;
    u32 lowest = 0;
    for (CGeneral* person : city->Persons()) {
      if (!IsFreeGeneral(person) || person->Loyalty() >= kMovableLoyalty) continue;
      // The person with the lowest sum goes, so a high status bonus holds someone back even at low
      // loyalty. At loyalty 86 or more a person stays.
      const u32 value = person->Loyalty() + StatusBonus(person);
      if (!mover || value < lowest) {
        mover = person;
        lowest = value;
      }
    }
    if (!mover) return;
    DisbandLed(mover, city);
    CUnit* record = g_World.FreeUnitSlot(kUnitKindMove);
    if (!record) return;
    CMoveUnit* unit = static_cast<CMoveUnit*>(record);
    unit->Launch(city->Position(), mover);
    // A refusal ends the whole call, not just this move; the count then keeps the generals not
    // sent, and RunOrders passes them on.
    if (!unit->IsOwnCity(needy, false) ||
        unit->EnterCityAndSetOrder(kUnitActionMove, kTargetKindCity, CityIndex(needy)) != 1) {
      ReturnUnitToCity(unit);
      return;
    }
    ++g_DomesticOrderCounts.generalsMoved;
    *count = static_cast<u8>(*count - 1);
  }
}

// ---- banquets ----

void CCityPlan::ArrangeConsorts() {
  // Builds a guest list of idle persons in reach and, when the host is the king, of his consorts,
  // then hands both lists to the city. Money and places are shared between the two groups.
  CNation* owner = city->OwnerNation();
  CGeneral* host = city->Lord();
  if (!owner || !host || !IsIdlePerson(host)) return;
  // A running tally for choosing guests; it is not written back to the city here.
  u32 money = city->Gold();
  if (money < kGuestCost) return;

  CGeneralList reach;
  if (city->GuestsInReach(reach) == 0) return;
  u32 loyaltySum = 0;
  u32 idleCount = 0;
  std::vector<CGeneral*> candidates;
  for (CGeneral* guest : reach) {
    if (!IsIdlePerson(guest)) continue;
    // Fully loyal persons count towards the average that later decides the order of the rounds,
    // but they are not candidates.
    loyaltySum += guest->Loyalty();
    ++idleCount;
    if (guest->Loyalty() != 100) candidates.push_back(guest);
  }
  // Consorts alone never make a banquet.
  if (candidates.empty()) return;

  std::vector<CWife*> consorts;
  if (host == owner->King())
    for (u32 i = 0; i < kWifeCount; ++i) {
      CWife* consort = g_World.Wife(i);
      if (consort->IsInUse() && consort->Husband() == host && !consort->IsPregnant()) consorts.push_back(consort);
    }

  CGeneralList guests;
  CWifeList invitedConsorts;
  u32 invited = 0;
  const auto guestRound = [&] {
    // Each pass invites up to two, the most loyal candidate and then lowestGuest. Loyalties 80, 60
    // and 95 bring in 95 and 60 first, and 80 on the next pass.
    while (money >= kGuestCost && invited < kMaxInvited) {
      CGeneral* highest = nullptr;
      CGeneral* lowestGuest = nullptr;
      u32 high = 0;
      for (CGeneral* c : candidates) {
        if (c->Loyalty() > high) {
          highest = c;
          high = c->Loyalty();
        } else if (!lowestGuest || c->Loyalty() < lowestGuest->Loyalty()) {
          lowestGuest = c;
        }
      }
      // No highest is found when the candidates run out or those left have loyalty 0; without this
      // exit the loop would not end.
      if (!highest) return;
      guests.AddTail(highest);
      money -= kGuestCost;
      ++invited;
      candidates.erase(std::find(candidates.begin(), candidates.end(), highest));
      if (money >= kGuestCost && invited < kMaxInvited && lowestGuest) {
        guests.AddTail(lowestGuest);
        money -= kGuestCost;
        ++invited;
        candidates.erase(std::find(candidates.begin(), candidates.end(), lowestGuest));
      }
    }
  };
  const auto consortRound = [&] {
    const int own = host->OriginCulture();
    // The first remaining consort counts, so that the round ends when every one is invited.
    while (money >= kConsortCost && invited < kMaxInvited && !consorts.empty()) {
      auto pick = consorts.begin();
      // The consort whose culture lies furthest from the host's goes first: with his at 10, one at
      // 40 is picked before one at 12. On equal distance the earlier one stays.
      int most = std::abs((*pick)->OriginCulture() - own);
      for (auto it = consorts.begin() + 1; it != consorts.end(); ++it) {
        const int difference = std::abs((*it)->OriginCulture() - own);
        if (difference > most) {
          pick = it;
          most = difference;
        }
      }
      invitedConsorts.AddTail(*pick);
      money -= kConsortCost;
      ++invited;
      consorts.erase(pick);
    }
  };
  // Whoever goes first gets first call on the money and the eight places. Loyalties 80 and 60
  // average 70, so consorts lead: from 2600 gold five of them take 2500 and the last 100 pays for
  // one guest. Below 70 the guests lead. The idle count is tested first to avoid dividing by zero.
  if (idleCount > 0 && loyaltySum / idleCount >= 70) {
    consortRound();
    guestRound();
  } else {
    guestRound();
    consortRound();
  }
  if (invited == 0) return;
  city->HoldComputerBanquet(invitedConsorts, guests);
  ++g_DomesticOrderCounts.banquets;
}

// ---- spies ----

void CCityPlan::OrderSpies(u8* count) {
  // The mode is also the row index into kActions, so this limit has to stay in step with the
  // table's three rows.
  if (!target || mode > kPlanModeAlert || !CanLeaveCity(kUnitKindSpy)) return;
  u32 spies = 0;
  for (const CUnit* unit : city->Units())
    if (KindOf(unit) == kUnitKindSpy && IsUsablePerson(unit->Leader())) ++spies;
  // Spies the city already has count against the share: with 3 asked and 1 present, 2 are sent.
  // When there are enough, the count becomes zero and nothing is passed on to other kinds.
  if (spies >= *count) {
    *count = 0;
    return;
  }
  *count = static_cast<u8>(*count - spies);

  targetGenerals.RemoveAll();
  for (CGeneral* person : target->Persons()) targetGenerals.AddTail(person);
  // Low loyalty and low ability come first, loyalty weighing three times: 60 with abilities of 200
  // makes 380, so 90 with 100, making 370, goes before it. The stable sort keeps equals in roster
  // order.
  std::stable_sort(targetGenerals.Items().begin(), targetGenerals.Items().end(),
                   [](const CGeneral* a, const CGeneral* b) {
                     return 3u * a->Loyalty() + a->AbilitySum() < 3u * b->Loyalty() + b->AbilitySum();
                   });
  targetGeneralPosition = 0;
  const int targets = targetGenerals.GetCount();
  // Also keeps nextPerson from taking a remainder by zero.
  if (targets == 0) return;

  // One row per mode. An action that appears twice in a row is drawn twice as often as one that
  // appears once.
  static constexpr u8 kActions[3][5] = {
      {40, 40, 42, 44, 45},
      {40, 40, 44, 46, 46},
      {40, 42, 42, 41, 43},
  };
  const auto nextPerson = [this, targets]() {
    CGeneral* person = targetGenerals.GetAt(targetGeneralPosition % targets);
    targetGeneralPosition = (targetGeneralPosition + 1) % targets;
    return person;
  };
  // At most one new spy per person in the target city.
  const u32 n = std::min<u32>(*count, static_cast<u32>(targets));
  for (u32 i = 0; i < n; ++i) {
    u8 action = kActions[mode][Random(5)];
    // Drawing from four leaves out the last entry of the row when the target is a player's city.
    if (mode == kPlanModeAlert && target->IsPlayerCity()) action = kActions[mode][Random(4)];

    CGeneral* spy = nullptr;
    u32 best = 0;
    for (CGeneral* person : city->Persons()) {
      if (!IsFreeGeneral(person)) continue;
      const u32 skill = SpySkill(person, action);
      // The skill depends on the action drawn, so the choice of spy is made afresh for each one.
      // The first of equals is kept.
      if (!spy || skill > best) {
        spy = person;
        best = skill;
      }
    }
    if (!spy) return;
    CUnit* record = nullptr;
    if (CUnit* led = spy->Unit()) {
      const bool wasSpy = KindOf(led) == kUnitKindSpy;
      led->Disband(true, true);
      city->ClampSoldiers();
      // A general who already led a spy unit gets that same record back, so no free slot is needed
      // for him.
      if (wasSpy) record = led;
    }
    if (!record) record = g_World.FreeUnitSlot(kUnitKindSpy);
    // The gold is looked at again for each spy, so the round stops once the city cannot cover
    // another bribe.
    if (!record || city->Gold() < CSpyUnit::kBribe) return;
    CSpyUnit* unit = static_cast<CSpyUnit*>(record);

    bool ordered = false;
    switch (action) {
      case kUnitActionDisruption: {
        if (threats.IsEmpty()) return;
        // Works like generalHelpPosition: successive disruptions take successive threats, and a
        // position past the end of the list starts over.
        if (threatPosition >= threats.GetCount()) threatPosition = 0;
        CUnit* threat = threats.GetAt(threatPosition);
        threatPosition = (threatPosition + 1) % threats.GetCount();
        unit->Launch(city->Position(), spy, CSpyUnit::kBribe);
        ordered = unit->CanDisrupt(threat) &&
                  unit->EnterCityAndSetOrder(action, KindOf(threat), GlobalIdOf(threat)) == 1;
        break;
      }
      case kUnitActionSabotage:
        unit->Launch(city->Position(), spy, CSpyUnit::kBribe);
        ordered = unit->CanSabotageCity(target) &&
                  unit->EnterCityAndSetOrder(action, kTargetKindCity, CityIndex(target)) == 1;
        break;
      case kUnitActionDispute: {
        CGeneral* king = target->OwnerKing();
        unit->Launch(city->Position(), spy, CSpyUnit::kBribe);
        ordered = king && unit->CanStirDispute(king) &&
                  unit->EnterCityAndSetOrder(action, kTargetKindGeneral, king->Index()) == 1;
        break;
      }
      default: {
        CGeneral* person = nextPerson();
        // A king is a target for assassination alone here. If he is the one person in the city the
        // action changes to that; otherwise the next in the sorted list takes his place, who is
        // someone else because there are at least two.
        if (action != kUnitActionAssassination && person && person->IsKing()) {
          if (targets == 1)
            action = kUnitActionAssassination;
          else
            person = nextPerson();
        }
        unit->Launch(city->Position(), spy, CSpyUnit::kBribe);
        bool allowed = false;
        switch (action) {
          case kUnitActionBetrayal: allowed = unit->CanWinOver(person); break;
          case kUnitActionRevolt:
          case kUnitActionRumour: allowed = unit->CanIncite(person); break;
          default: allowed = unit->CanAssassinate(person); break;
        }
        ordered = allowed && unit->EnterCityAndSetOrder(action, kTargetKindGeneral, person->Index()) == 1;
        break;
      }
    }
    // The first refusal ends the call. The unit goes back to the city, and the count still holds
    // this general and those after him.
    if (!ordered) {
      ReturnUnitToCity(unit);
      return;
    }
    // The action may have been switched to assassination above, and the tally follows the one
    // really ordered.
    ++g_DomesticOrderCounts.spies[action - kUnitActionBetrayal];
    *count = static_cast<u8>(*count - 1);
  }
}
