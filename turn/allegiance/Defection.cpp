// Generals who change lord on their own: alone, to a nation they are tied to or out of
// service altogether, and with the army they lead out on the map.
#include "dialogs/Chronicle.h"
#include "turn/allegiance/Allegiance.h"
#include "turn/allegiance/AllegianceSupport.h"
#include "turn/Turn.h"
#include "units/army/ArmyUnit.h"
#include "world/Lists.h"
#include "world/text/Message.h"

using namespace allegiance;

namespace {

constexpr int kReleaseRadius = 3;
constexpr u32 kSoldiersPerFoodShare = 20;

// Clamps while the value is still signed; a negative sum cast straight to u16 would wrap to a huge
// chance.
u16 Percent(s32 v) { return static_cast<u16>(v < 0 ? 0 : v > 100 ? 100 : v); }

// The loyalty tests' second chance: an incited general may still go.
bool IncitedDraw(const CGeneral* general, u16 years) {
  // With an expected loyalty of 55 and 6 years served the chance is 100 - 55 - 6 = 39 percent. An
  // expected loyalty of 100 leaves none, however incited he is.
  return general->IsIncited() && Chance(Percent(100 - static_cast<s32>(ExpectedLoyalty(general)) - years));
}

// The target's side is a side of its own: neither his king nor the nation he left.
bool IsOtherSide(const CGeneral* target, const CGeneral* king, const CNation* former) {
  return target && target != king && target->Nation() && target->Nation() != former;
}

}  // namespace

// ---- defecting alone ----

bool DefectionTest(CGeneral* general) {
  if (!general || !general->IsGeneral()) return false;
  const u16 years = general->YearsOfService();
  // Below two years of service this chance is 0, so neither draw below is reached.
  if (!Chance(YearsOfServiceChance(years))) return false;
  // Expected 40 and actual loyalty 35 give 25 percent; once the two add up to 100 or more the draw
  // cannot succeed. A general without a city has only the incited draw left.
  if (general->City() &&
      Chance(Percent(100 - static_cast<s32>(ExpectedLoyalty(general)) - general->Loyalty())))
    return true;
  return IncitedDraw(general, years);
}

// Tries the ties in a fixed order: a relative who is king, a liege who is king, then a liege who
// is a general. Each finder yields one person, so when that one is refused the search passes to
// the next kind of tie, not to another person of the same kind.
CGeneral* FindDefectionTarget(const CGeneral* general) {
  const CNation* nation = general->Nation();
  const CGeneral* king = general->King();
  const CNation* former = general->FormerNation();
  if (CGeneral* t = FindRelativeKingAbroad(general, nation); IsOtherSide(t, king, former)) return t;
  if (CGeneral* t = FindLiegeKingAbroad(general, nation); IsOtherSide(t, king, former)) return t;
  if (const CGeneral* liege = FindLiegeGeneralAbroad(general, nation)) {
    // The liege is only a general here, so his king is returned as the one to go over to.
    CGeneral* t = liege->King();
    if (t && t != king && liege->Nation() != former) return t;
  }
  return nullptr;
}

// The target only names the nation; the destination is its city nearest to the general. Without
// such a city he stays where he is.
void DefectTo(CGeneral* general, CGeneral* target) {
  CNation* nation = target ? target->Nation() : nullptr;
  CCity* city = nation ? nation->Cities().NearestTo(general->Position(), nullptr) : nullptr;
  if (!city) return;
  // Checked before Defect, while the general still belongs to the nation he is leaving.
  if (ServesPlayer(general))
    if (CGeneral* pupil = general->Pupil()) {
      PlayEffect(kEffectBad);
      ShowText(MessageTextPP(9385, general, pupil));
    }
  general->Defect(city, false);
}

void LeaveService(CGeneral* general) {
  CNation* nation = general->Nation();
  const CGeneral* king = general->King();
  general->SetFormerNation(nation ? nation->Index() : CGeneral::kNoNation);
  // A liege who is the old king or serves him is given up with the service; a liege elsewhere is
  // kept.
  if (const CGeneral* liege = general->Liege(); liege && king && (liege == king || liege->King() == king))
    general->SetLiege(CGeneral::kNoPerson);
  if (ServesPlayer(general))
    if (CGeneral* pupil = general->Pupil()) {
      PlayEffect(kEffectBad);
      ShowText(MessageTextPP(9384, general, pupil));
    }
  // Remembered before Release, since the new cell is drawn around the place where he served.
  const CMapPoint stood = general->Position();
  general->Release(true, true);
  general->SetIncited(false);
  CMapPointList around;
  around.CollectWithin(stood, kReleaseRadius);
  CMapPoint at;
  around.RandomValidPoint(at);
  // When the draw gives no cell on the map, he stays on the cell where he stood.
  general->PositionField() = IsMapPointInMap(at) ? at : stood;
}

// Speeches and the chronicle entry come before the change itself, because they name the old king,
// nation and title. When both sides are players, both blocks of speeches run.
void DefectAlone(CGeneral* general) {
  if (!general || !general->IsGeneral() || !general->Nation()) return;
  CGeneral* king = general->King();
  CNation* old = general->Nation();
  CGeneral* target = FindDefectionTarget(general);
  const char* title = general->ClassTitle();
  if (target) {
    CNation* side = target->Nation();
    const bool targetPlayer = side->IsPlayer();
    const bool kingPlayer = old->IsPlayer();
    if (targetPlayer) {
      general->NotifyMapView(false);
      PlayEffect(kEffectGood);
      general->Say(MessageTextPPP(2104, general, target, king));
      target->Say(MessageTextPPP(2105, target, general, king));
    }
    if (kingPlayer) {
      PlayEffect(kEffectBad);
      if (CGeneral* best = old->BestGeneralInCapital(general))
        best->Say(MessageTextPPPP(2106, best, king, general, target));
      else
        ShowText(MessageTextPPP(2108, general, king, target));
      Say(king, MessageTextPPP(2107, king, general, target));
    }
    if (!targetPlayer && !kingPlayer && FullInformation()) ShowText(MessageTextPPP(2108, general, king, target));
    if (old->IsPlayer())
      g_World.Chronicle().AddEvent(kChronicleChangeOfLord, MessageTextPNS(9246, general, side, title), old);
    DefectTo(general, target);
    return;
  }
  // Without a target he leaves service; only a player's nation is told.
  if (old->IsPlayer()) {
    general->NotifyMapView(false);
    PlayEffect(kEffectBad);
    general->Say(MessageTextPP(2109, general, king));
    Say(king, MessageTextPP(2110, king, general));
    g_World.Chronicle().AddEvent(kChronicleChangeOfLord, MessageTextPS(9245, general, title), old);
  }
  LeaveService(general);
}

// ---- going over with an army ----

bool ArmyDefectionTest(CGeneral* general) {
  if (!general || !general->IsGeneral()) return false;
  u8 kind = 0;
  // The cast to CArmyUnit below relies on this check.
  if (general->UnitKind(kind) != kUnitKindArmy) return false;
  const u16 years = general->YearsOfService();
  if (!Chance(YearsOfServiceChance(years))) return false;
  if (general->City()) {
    const CArmyUnit* army = static_cast<const CArmyUnit*>(general->Unit());
    // Under 20 soldiers this is 0, so the division below uses at least 1.
    const u32 shares = army->SoldierCount() / kSoldiersPerFoodShare;
    const s32 supply = 100 * static_cast<s32>(army->Food() / (shares > 1 ? shares : 1u));
    const s32 loyalty = general->Loyalty();
    const s32 margin = supply - loyalty * loyalty;
    // For example, 1000 soldiers make 50 shares; 2000 food is 40 a share, so supply is 4000.
    // Loyalty 60 squared is 3600, the margin 400 and the chance 40 percent. A negative margin
    // counts as 0.
    if (Chance(Percent((margin > 0 ? margin : 0) / 10))) return true;
  }
  return IncitedDraw(general, years);
}

// Unlike DefectTo, this makes for the target's own city and joins whoever owns it. Without a city
// or an owner it returns before anything has changed.
void GoOverWithArmy(CGeneral* general, CGeneral* target) {
  CCity* city = target ? target->City() : nullptr;
  CNation* side = city ? city->OwnerNation() : nullptr;
  if (!side) return;
  CNation* old = general->Nation();
  const CGeneral* oldKing = general->King();
  // Kept from before the move, because the pupil's message further down concerns the player he
  // leaves.
  const bool told = ServesPlayer(general);
  if (const CGeneral* liege = general->Liege(); liege && oldKing && (liege == oldKing || liege->King() == oldKing))
    general->SetLiege(CGeneral::kNoPerson);
  general->ServiceYearField().Assign(g_World.Year());
  AddRecruitScore(side, general);
  general->SetIncited(false);
  general->SetFormerNation(old ? old->Index() : CGeneral::kNoNation);
  general->MoveToCity(city);
  // Loyalty is turned around: 40 toward the old king becomes 90, or 60 when the culture differs
  // from the king's. The comparisons keep the unsigned subtractions from wrapping, so 130 or more
  // becomes 0. The culture is compared after the move.
  u32 loyalty = general->Loyalty() < 130 ? 130u - general->Loyalty() : 0u;
  if (general->IsOtherCultureThanKing()) loyalty = loyalty > 30 ? loyalty - 30 : 0;
  general->LoyaltyField().Assign(loyalty);
  if (CUnit* unit = general->Unit()) unit->OnNationChanged();
  general->RefreshSonInLaw();
  // The message needs the pupil, so it precedes ReleasePupil, which runs for every general who
  // goes over.
  if (told)
    if (CGeneral* pupil = general->Pupil()) {
      PlayEffect(kEffectBad);
      ShowText(MessageTextPP(9385, general, pupil));
    }
  general->ReleasePupil();
}

void ArmyDefects(CGeneral* general) {
  if (!general || !general->IsGeneral() || general->IsInCityGenerals()) return;
  CGeneral* target = FindDefectionTarget(general);
  // Without a target he stays in service with his army, whereas DefectAlone would let him leave.
  if (!target) return;
  CNation* old = general->Nation();
  CNation* side = target->Nation();
  CGeneral* king = general->King();
  const bool kingPlayer = old && old->IsPlayer();
  const bool targetPlayer = side && side->IsPlayer();
  if (kingPlayer) {
    general->NotifyMapView(false);
    CGeneral* best = old->BestGeneralInCapital(general);
    Say(best, MessageTextPPPP(2112, best, king, general, target));
    Say(king, MessageTextPPP(2113, king, general, target));
  }
  if (targetPlayer) {
    general->NotifyMapView(false);
    if (CGeneral* best = side->BestGeneralInCapital(nullptr))
      best->Say(MessageTextPPPP(2114, best, target, general, king));
    else
      ShowText(MessageTextPPP(2117, general, king, target));
    general->Say(MessageTextPPP(2115, general, target, king));
    target->Say(MessageTextPPP(2116, target, general, king));
  }
  if (!kingPlayer && !targetPlayer && FullInformation()) ShowText(MessageTextPPP(2117, general, king, target));
  // Last, because the speeches above still need him under his old king.
  GoOverWithArmy(general, target);
}
