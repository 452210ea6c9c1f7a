// Recruiters: generals sent out to search their city's territory for free persons, and
// recruiting specialists who win over the free persons near their unit.
#include "turn/allegiance/Allegiance.h"
#include "turn/allegiance/AllegianceSupport.h"
#include "turn/Turn.h"
#include "world/Queries.h"
#include "world/WorldRules.h"
#include "world/text/Message.h"

using namespace allegiance;

namespace {

constexpr u8 kRecruitMerit = 23;
constexpr int kSeekRadius = 2;

// Distance 0 gives 7, distance 3 gives 4, and from 7 on the result is 0. The test also keeps the
// unsigned subtraction from wrapping.
u32 Closeness(u32 distance) { return distance < 7 ? 7u - distance : 0u; }

// The base of an ordinary recruit's chance by the recruiter's standing toward his king.
u32 StandingBase(const CGeneral* recruiter) {
  switch (recruiter->StatusClass()) {
    case CGeneral::kStatusKing: return 20;
    case CGeneral::kStatusRoyal: return 15;
    case CGeneral::kStatusKin: return 10;
    case CGeneral::kStatusSonInLaw: return 5;
    default: return 0;
  }
}

// The free person becomes a general of the recruiter's city, bound to its king.
void TakeIntoService(CGeneral* recruiter, CCity* city, CGeneral* person) {
  // Both ways of RecruitSearch, a person met and a person newly created, end here once the draw
  // succeeds. The recruiter gains merit, while the recruit starts from none.
  recruiter->MeritField().Assign(recruiter->Merit() + kRecruitMerit);
  person->ServiceYearField().Assign(g_World.Year());
  AddRecruitScore(city->OwnerNation(), person);
  person->MeritField().Assign(0);
  person->MoveToCity(city);
  person->KindAssign(CGeneral::kKindGeneral);
  person->PositionField() = city->Position();
  CGeneral* king = recruiter->King();
  u32 loyalty = 40u + person->CultureDistance(king) + Random(static_cast<u16>(recruiter->Politics() / 2u)) / 2u;
  // The recruiter's own mission flag is meant here; the recruit's is cleared further down.
  if (recruiter->IsSentToRecruit()) loyalty += 45;
  person->LoyaltyField().Assign(loyalty);
  // This replaces an earlier liege. A recruiter without a king leaves the recruit unbound.
  person->SetLiege(king ? king->Index() : CGeneral::kNoPerson);
  person->SetIncited(false);
  person->SetSentToRecruit(false);
  // Once in service he no longer carries the nation he had shunned as a free person.
  person->SetFormerNation(CGeneral::kNoNation);
  person->SetSonInLaw(false);
  person->RefreshSonInLaw();
  person->SetActed();
}

}  // namespace

// ---- recruiters sent out ----

CGeneral* FindNewTalent(CGeneral* recruiter, CCity* city) {
  // With all person records in use nobody new can be created, so the search ends before the draw.
  if (!recruiter || !city || CountPersonsInUse() >= kPersonCount) return nullptr;
  // A city without persons still divides by one.
  const int persons = city->PersonCount();
  const u32 root = ISqrtU16(static_cast<u16>(persons > 1 ? persons : 1));
  // Crowded cities yield less: with Politics 80 and nine persons the root is 3 and the chance 180
  // / 9 = 20, or 280 / 9 = 31 with the specialty. A single person leaves a divisor of 3.
  const u32 chance =
      (recruiter->Politics() + 100u + (recruiter->HasRecruitingSpecialty() ? 100u : 0u)) / (3u * root);
  if (!Chance(static_cast<u16>(chance))) return nullptr;
  return CreateNewGeneral(city);
}

// The cases run from most to least decisive: a former nation gives 0, a liege or relative already
// serving gives 100, then come a liege elsewhere, a related general elsewhere and the ordinary
// case.
u16 RecruitChance(const CGeneral* recruiter, const CGeneral* freePerson) {
  const CNation* nation = recruiter->Nation();
  if (nation && nation == freePerson->FormerNation()) return 0;

  const CGeneral* liege = freePerson->Liege();
  const bool hasFather = freePerson->FatherIndex() != CGeneral::kNoPerson;
  CGeneralList serving;
  serving.CollectOfNation(nation, kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryKindKing);
  // Kinship counts only when the father is known, whereas the liege is matched directly.
  for (const CGeneral* p : serving)
    if (p == liege || (hasFather && freePerson->IsRelative(p))) return 100;

  const u32 d = recruiter->CultureDistance(freePerson);
  const u32 c7 = Closeness(d);
  const u32 politics = recruiter->Politics();
  const u32 rs = recruiter->HasRecruitingSpecialty() ? 45u : 0u;
  if (liege) {
    // A liege who neither serves nor rules leaves only the closeness of culture, at most 7,
    // whatever the recruiter's politics.
    if (!liege->IsGeneral() && !liege->IsKing()) return static_cast<u16>(c7);
    const u32 d2 = Closeness(liege->CultureDistance(freePerson));
    // The liege's closeness pulls against the recruiter's, so the sum is signed. Politics 80 with
    // the specialty, distance 1 and a liege at distance 2 give 40 + 45 + 42 - 35 = 92; with
    // Politics 20, no specialty and distance 7, a liege at distance 0 gives 10 - 49, held at 0.
    const s32 chance = static_cast<s32>(politics / 2u + rs + 7u * c7) - static_cast<s32>(7u * d2);
    return static_cast<u16>(chance > 0 ? chance : 0);
  }
  // With Politics 80, distance 1 and the specialty this is 16 + 12 + 22 = 50. The specialty's 45
  // is halved with its fraction dropped.
  if (FindRelativeGeneralAbroad(freePerson, nation)) return static_cast<u16>(politics / 5u + 2u * c7 + rs / 2u);
  // A royal recruiter with Politics 80, distance 1 and no specialty reaches 15 + 12 + 40 = 67.
  return static_cast<u16>(StandingBase(recruiter) + 2u * c7 + rs + politics / 2u);
}

void RecruitSearch(CGeneral* recruiter, CCity* city, CGeneral* freePerson) {
  if (!recruiter || !city || city->IsUnowned()) return;
  // A free person met earlier in the step may have taken service since.
  if (freePerson && !freePerson->IsFree()) freePerson = nullptr;
  // This remembers whether the person was made during this call. If he is then turned down or
  // refuses, he is removed again, while a free person met on the way lives on.
  CGeneral* created = nullptr;
  if (!freePerson) freePerson = created = FindNewTalent(recruiter, city);

  CGeneral* king = recruiter->King();
  if (recruiter->IsUnderPlayer()) {
    city->NotifyMainWindow(false);
    if (!freePerson) {
      recruiter->Say(MessageTextPP(1206, recruiter, king));
      return;
    }
    recruiter->Say(MessageTextPPP(1203, recruiter, king, freePerson));
    // The player can decline before any chance is drawn, in which case the free person is never
    // asked.
    if (ShowRecruitDialog(freePerson, recruiter, false) == 0) {
      if (created) created->Die(nullptr, false);
      return;
    }
  }
  if (!freePerson) return;

  const bool playerCity = city->IsPlayerCity();
  const u16 chance = RecruitChance(recruiter, freePerson);
  if (playerCity) recruiter->Say(MessageTextPPP(1209, recruiter, freePerson, king));
  if (Chance(chance)) {
    if (playerCity) {
      freePerson->Say(MessageTextPPP(1211, freePerson, recruiter, king));
      recruiter->Say(MessageTextPPP(1215, recruiter, freePerson, king));
      PlayEffect(kEffectGood);
      ShowText(MessageTextPPP(1220, recruiter, freePerson, king));
    }
    // The scenes above run while he is still a free person; his record changes only now.
    TakeIntoService(recruiter, city, freePerson);
    return;
  }
  if (recruiter->IsUnderPlayer()) {
    freePerson->Say(MessageTextPPP(1213, freePerson, recruiter, king));
    recruiter->Say(MessageTextPPP(1217, recruiter, freePerson, king));
    PlayEffect(kEffectBad);
    ShowText(MessageTextPP(1221, recruiter, freePerson));
  }
  if (created) created->Die(nullptr, false);
}

// ---- recruiting specialists out on the map ----

int FreePersonsNear(const CGeneral* recruiter, CGeneralList& list) {
  list.RemoveAll();
  const CNation* nation = recruiter->Nation();
  for (u32 i = 0; i < kPersonCount; ++i) {
    CGeneral* p = g_World.General(i);
    // The radius is inclusive, so a distance of 2 still counts.
    if (!p->IsFree() || MapDistance(p->Position(), recruiter->Position()) > kSeekRadius) continue;
    // Persons standing on a city site are left out, as are those who once left the recruiter's
    // nation. A recruiter without a nation excludes nobody on the second ground.
    if ((nation && p->FormerNation() == nation) || g_World.Map().IsCitySite(p->Position())) continue;
    list.AddTail(p);
  }
  return list.GetCount();
}

// RecruiterSeeks asks only whether this is zero, so the divisions set a least Politics. An untied
// person of the same culture needs 10, since 100 / 50 / 2 = 1. One with a related king abroad and
// another culture needs 20, since 400 / 100 / 4 = 1.
u32 RecruiterAppeal(const CGeneral* recruiter, const CGeneral* freePerson) {
  const u32 square = static_cast<u32>(recruiter->Politics()) * recruiter->Politics();
  const u32 k = recruiter->IsSameCulture(freePerson) ? 2u : 4u;
  if (FindRelativeKingAbroad(freePerson, recruiter->Nation())) return square / 100u / k;
  const CGeneral* liege = freePerson->Liege();
  if (liege && liege->IsInUse()) return square / 70u / k;
  return square / 50u / k;
}

void RecruiterApproaches(CGeneral* recruiter, CGeneral* freePerson) {
  if (recruiter->IsUnderPlayer()) {
    CGeneral* king = recruiter->King();
    // A king who recruits in person leaves the speaker null, so he does not comment on his own
    // deed.
    CGeneral* speaker = king != recruiter ? king : nullptr;
    recruiter->NotifyMapView(false);
    recruiter->Say(MessageTextPPP(2126, recruiter, king, freePerson));
    if (ShowRecruitDialog(freePerson, recruiter, false) == 0) {
      Say(speaker, MessageTextPPP(2127, king, recruiter, freePerson));
      return;
    }
    Say(speaker, MessageTextPPP(2128, king, recruiter, freePerson));
    recruiter->Say(MessageTextPP(2129, recruiter, freePerson));
    PlayEffect(kEffectGood);
    freePerson->Say(MessageTextPP(2131, freePerson, recruiter));
    recruiter->Say(MessageTextPP(2132, recruiter, freePerson));
  }
  // Computer recruiters come straight here: no dialog and no chance stand between the approach and
  // the joining.
  freePerson->JoinRecruiter(recruiter);
}

void RecruiterSeeks(CGeneral* recruiter) {
  if (!recruiter || !recruiter->City() || !recruiter->HasRecruitingSpecialty()) return;
  CGeneralList near;
  FreePersonsNear(recruiter, near);
  for (CGeneral* freePerson : near)
    if (RecruiterAppeal(recruiter, freePerson) != 0) {
      RecruiterApproaches(recruiter, freePerson);
      // At most one person is approached in a call, the first in record order with any appeal. The
      // search ends even if the player declines him.
      return;
    }
}
