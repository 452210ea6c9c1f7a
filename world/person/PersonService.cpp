// How a person's kind and place change: debuts, entering a service, defection, release, the
// crown taken and laid down, changing city, going out with a unit and getting away from a
// caught unit. Each keeps the person, his city's lists, his unit and his nation's reign in
// step with one another.
#include "app/frame/Tarvas3App.h"
#include "events/Events.h"
#include "turn/Turn.h"
#include "units/army/ArmyUnit.h"
#include "units/MoveUnit.h"
#include "units/UnitServices.h"
#include "world/map/CellRules.h"
#include "world/Queries.h"
#include "world/World.h"

namespace {

constexpr u8 kLoyaltyMax = 100;
constexpr u8 kChildAge = 8;
constexpr u16 kAccessionYearMax = 60000;
constexpr u8 kChildrenMax = 255;

// Map update hints.
constexpr u32 kHintUnitGone = 2;
constexpr u32 kHintCity = 3;
constexpr u32 kHintUnitMoved = 6;
constexpr u32 kTagCity = 13;

// The sum arrives as u32 and is cut to 100 before it is narrowed, so a total above 255 cannot wrap
// to a small loyalty.
u8 CappedLoyalty(u32 v) { return static_cast<u8>(v < kLoyaltyMax ? v : kLoyaltyMax); }

CNation* OwnerOf(const CCity* city) { return city ? city->OwnerNation() : nullptr; }

void TellPanes(u32 hint, const CUnit* unit) {
  if (!unit || IsBattleDisplayShown()) return;
  CTarvas3App::UpdatePanes(hint, UnitKindOf(unit), unit, 0);
}

}  // namespace

// ---- debuts ----

void CGeneral::DebutAtCity(CCity* city) {
  // A person younger than 8 gets only the city's position and the child kind: he has no city link,
  // is not put in the city's list and earns no recruit score. From 8 on he becomes a serving
  // general through MoveToCity.
  if (!city) return;
  if (Age() < kChildAge) {
    m_position = city->Position();
    m_city = kNoCity;
    m_liege = kNoPerson;
    KindAssign(kKindChild);
    return;
  }
  MoveToCity(city);
  ServiceYearField().Assign(g_World.Year());
  AddRecruitScore(OwnerOf(city), this);
  m_merit = 0;
  m_position = city->Position();
  m_liege = kNoPerson;
  KindAssign(kKindGeneral);
}

void CGeneral::DebutAsFreePerson(const CMapPoint& point) {
  m_serviceYear = kNotInService;
  m_merit = 0;
  m_city = kNoCity;
  KindAssign(kKindFree);
  CMapPointList corners;
  corners.CollectCorners(point, 2);
  CMapPoint at;
  corners.RandomValidPoint(at);
  // The random corner is used only when it lies on the map; otherwise he appears on the given
  // point itself.
  m_position = IsMapPointInMap(at) ? at : point;
  m_liege = kNoPerson;
}

// ---- entering a service ----

void CGeneral::EnterNewService(CNation* newNation) {
  // Settles only the terms of service: neither his city nor his kind changes here, so the caller
  // has to see to both. A person who is himself the new nation's king is left alone.
  CGeneral* king = newNation ? newNation->King() : nullptr;
  if (!newNation || king == this) return;
  const u32 d = CultureDistance(king);
  // The base falls by 10 for each step of culture distance and is 0 from distance 7 on, so the
  // unsigned subtraction cannot wrap. Distance 2 gives 50 before the random part, and a return to
  // the former nation adds 10 - 2 = 8. This test must come before m_formerNation is cleared below.
  u32 loyalty = (d < 7 ? 70 - 10 * d : 0) + Random(10);
  if (FormerNation() == newNation) loyalty += d < 10 ? 10 - d : 0;
  // Only a loyalty of 80 or more, taken before the cap, ties him to the king as liege; below that
  // his old liege link stays. Distance 0 on a return reaches 70 + 10 = 80 even without the random
  // part.
  if (loyalty >= 80) SetLiege(king ? king->Index() : kNoPerson);
  LoyaltyField().Assign(CappedLoyalty(loyalty));
  m_formerNation = kNoNation;
  SetIncited(false);
  SetSentToRecruit(false);
  ServiceYearField().Assign(g_World.Year());
  AddRecruitScore(newNation, this);
  SetSonInLaw(false);
  m_merit = 0;
  RefreshSonInLaw();
  ReleasePupil();
}

void CGeneral::JoinAsGeneral(CCity* city) {
  if (!city) return;
  MoveToCity(city);
  KindAssign(kKindGeneral);
  ServiceYearField().Assign(g_World.Year());
  AddRecruitScore(OwnerOf(city), this);
  m_merit = 0;
  // Collected after MoveToCity, so the list is that of the new city and may hold him too, hence
  // the p != this test. His liege or a relative found there lifts his loyalty to at least 80. The
  // old liege link is used here, before it may be replaced below.
  CGeneralList serving;
  serving.CollectInCity(city, kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryKindKing);
  const CGeneral* liege = Liege();
  bool tied = false;
  for (const CGeneral* p : serving)
    if (p != this && (p == liege || IsRelative(p))) tied = true;
  if (tied)
    LoyaltyField().Assign(80u + Random(20));
  else if (IsOtherCultureThanKing())
    LoyaltyField().Assign(60u + Random(10));
  else
    LoyaltyField().Assign(CappedLoyalty(60u + Random(30)));
  // A liege who serves the same king is kept; otherwise the king takes his place, or nobody when
  // there is no king.
  if (!liege || !ServesSameKing(liege)) {
    const CGeneral* king = King();
    SetLiege(king ? king->Index() : kNoPerson);
  }
  SetIncited(false);
  SetSentToRecruit(false);
  SetSonInLaw(false);
  RefreshSonInLaw();
  ReleasePupil();
  SetActed();
}

void CGeneral::JoinRecruiter(CGeneral* recruiter) {
  CCity* city = recruiter ? recruiter->City() : nullptr;
  if (!city) return;
  // Where he stands is noted before MoveToCity changes his membership; the comparison below
  // decides whether he still has to travel.
  const CCity* standing = CityStandingIn();
  ServiceYearField().Assign(g_World.Year());
  AddRecruitScore(OwnerOf(city), this);
  m_merit = 0;
  MoveToCity(city);
  KindAssign(kKindGeneral);
  if (standing != city) TravelInMoveUnit(true);
  // Half the recruiter's politics bounds the draw, and the draw is halved again: politics 80
  // passes 40 to Random, and a draw of 20 adds 10. A recruiter sent out for the purpose adds 45,
  // so the sum needs the cap.
  const u32 r = recruiter->Politics() / 2u;
  u32 loyalty = 40u + CultureDistance(King()) + Random(static_cast<u16>(r)) / 2u;
  if (recruiter->IsSentToRecruit()) loyalty += 45;
  LoyaltyField().Assign(CappedLoyalty(loyalty));
  SetIncited(false);
  SetSentToRecruit(false);
  SetSonInLaw(false);
  RefreshSonInLaw();
  ReleasePupil();
  // The move unit made above may carry him by now; then the unit is marked as having acted,
  // otherwise he is.
  if (CUnit* unit = Unit())
    unit->MarkActed();
  else
    SetActed();
}

void CGeneral::Defect(CCity* city, bool keepUnitThere) {
  if (!city) return;
  // Must be read before MoveToCity puts him under another owner; it becomes his former nation,
  // which EnterNewService rewards on a return.
  CNation* oldNation = Nation();
  MoveToCity(city);
  if (CUnit* unit = Unit(); unit && unit->IsInHomeCity()) {
    CMapPoint cell;
    FindPlacementCell(cell, m_position, unit, 1);
    // A result equal to his own position is taken as no cell found, and the unit is disbanded.
    // Otherwise it steps out of the city onto the cell, and orders aimed at it are cleared once
    // its nation has changed.
    if (cell == m_position) {
      unit->Disband(true, true);
    } else {
      unit->LeaveHomeCity();
      unit->MoveTo(cell);
      TellPanes(kHintUnitMoved, unit);
      unit->OnNationChanged();
      ClearOrdersAimedAt(unit);
    }
  }
  // Asked afresh, since the unit may just have been disbanded; a person without one sets out in a
  // move unit, not yet ordered home.
  if (!Unit()) TravelInMoveUnit(false);
  if (!keepUnitThere)
    if (CUnit* unit = Unit()) unit->OrderReturnHome();
  // The less loyal he was, the more loyal he becomes: 90 gives 40, while 20 gives 110, which is
  // capped to 100. Another culture than the king's takes off 30 before the cap, so that 110 ends
  // at 80 and the 40 at 10. m_loyalty must still hold the old value here.
  u32 loyalty = m_loyalty < 130 ? 130u - m_loyalty : 0u;
  if (IsOtherCultureThanKing()) loyalty = loyalty > 30 ? loyalty - 30 : 0;
  LoyaltyField().Assign(CappedLoyalty(loyalty));
  SetFormerNation(oldNation ? oldNation->Index() : kNoNation);
  SetIncited(false);
  ServiceYearField().Assign(g_World.Year());
  AddRecruitScore(city->OwnerNation(), this);
  SetSentToRecruit(false);
  SetSonInLaw(false);
  m_merit = 0;
  RefreshSonInLaw();
  ReleasePupil();
}

void CGeneral::Release(bool disbandFlag, bool remove) {
  if (!IsInUse()) return;
  // The crown, the unit and the city's list are dealt with first, because they are found through
  // his kind and city, which are wiped further down.
  if (IsKing()) Abdicate();
  if (CUnit* unit = Unit()) unit->Disband(disbandFlag, remove);
  if (remove)
    if (CCity* city = City()) city->RemoveGeneral(this);
  m_loyalty = kLoyaltyMax;
  m_serviceYear = kNotInService;
  m_merit = 0;
  m_city = kNoCity;
  KindAssign(kKindFree);
  SetSentToRecruit(false);
  SetSonInLaw(false);
  SetActed(false);
  ReleasePupil();
}

// ---- the crown ----

void CGeneral::BecomeKing() {
  if (!IsInUse()) return;
  KindAssign(kKindKing);
  m_loyalty = kLoyaltyMax;
  ServiceYearField().Assign(g_World.Year());
  m_merit = 0;
  const u16 me = Index();
  // His children still awaiting their debut die here, before the sons and daughters are counted
  // for the nation's record.
  for (u32 i = 0; i < kPersonCount; ++i) {
    CGeneral* p = g_World.General(i);
    if (p != this && p->IsAwaitingDebut() && p->m_father == me) p->Die(nullptr, false);
  }
  CCity* city = City();
  if (city) {
    city->SortGenerals();
    city->ClearDelegation();
  }
  ReleasePupil();
  if (CNation* nation = Nation()) {
    nation->PowerField() = 0;
    nation->EpithetField() = CNation::kNoEpithet;
    nation->ClearReignStatistics();
    const int children = CountSons(false) + CountDaughters(false);
    // The field is one byte, so the count is held at 255; 300 would otherwise be stored as 44.
    nation->ChildrenAtAccessionField() = static_cast<u8>(children < kChildrenMax ? children : kChildrenMax);
    const u16 year = g_World.Year();
    nation->AccessionYearField() = year < kAccessionYearMax ? year : kAccessionYearMax;
  }
  if (city) CTarvas3App::UpdatePanes(kHintCity, kTagCity, city, 0);
}

// Ends what hangs on his reign but names no successor. The consorts keep their records and their
// husband link and lose only a pregnancy; his daughters' records are freed, and his child sons
// lose their tutor. He is left a plain general with full loyalty, which Release then turns into a
// free person.
void CGeneral::Abdicate() {
  StoryOnRulerDeath(this);
  const u16 me = Index();
  for (u32 i = 0; i < kWifeCount; ++i) {
    CWife* consort = g_World.Wife(i);
    if (consort->IsInUse() && consort->HusbandIndex() == me) consort->EndPregnancy();
  }
  for (u32 i = 0; i < kDaughterCount; ++i) {
    CDaughter* daughter = g_World.Daughter(i);
    if (daughter->IsInUse() && daughter->Father() == this) daughter->Clear();
  }
  for (u32 i = 0; i < kPersonCount; ++i) {
    CGeneral* p = g_World.General(i);
    if (p->IsChild() && p->m_father == me) p->m_tutor = kNoPerson;
  }
  KindAssign(kKindGeneral);
  m_loyalty = kLoyaltyMax;
  ServiceYearField().Assign(g_World.Year());
  m_merit = 0;
  RefreshSonInLaw();
  ReleasePupil();
}

// ---- place ----

void CGeneral::MoveToCity(CCity* city) {
  CCity* present = City();
  if (!present) {
    if (!city) return;
    m_city = g_World.IndexOf(city);
    city->AddGeneral(this, false);
    return;
  }
  CUnit* unit = Unit();
  if (unit && present->Units().Find(unit) >= 0) {
    unit->TransferToCity(city, true);
    SetCity(city ? g_World.IndexOf(city) : kNoCity);
  } else if (present->HasGeneral(this)) {
    present->RemoveGeneral(this);
    if (city) {
      city->AddGeneral(this, false);
      if (unit) unit->TransferToCity(city, false);
    }
    SetCity(city ? g_World.IndexOf(city) : kNoCity);
  }
  if (city && IsKing()) {
    city->ClearDelegation();
    CTarvas3App::UpdatePanes(kHintCity, kTagCity, city, 0);
  }
}

void CGeneral::LeaveCityWithUnit(CUnit* unit) {
  SetSentToRecruit(false);
  if (CCity* city = City()) {
    // Asked before the removal, while he is still in the list; the city is sorted again only when
    // it loses its lord.
    const bool wasLord = city->Lord() == this;
    city->RemoveGeneral(this);
    // The unit may already belong to the city; the search keeps it from being listed twice.
    if (unit && city->Units().Find(unit) < 0) city->AddUnit(unit);
    if (wasLord) city->SortGenerals();
  }
  if (!unit) return;
  if (HasActed()) unit->SetActedBit();
  m_position = unit->Position();
}

void CGeneral::TravelInMoveUnit(bool orderHome) {
  if (CMoveUnit* mover = CreateMoveUnitFor(this)) {
    if (orderHome) mover->OrderReturnHome();
    LeaveCityWithUnit(mover);
    return;
  }
  // Without a move unit he does not travel but is placed in his city at once, and the test keeps
  // him from being listed there twice.
  CCity* city = City();
  if (!city) return;
  if (!city->HasGeneral(this)) {
    city->AddGeneral(this, false);
    city->SortGenerals();
  }
  m_position = city->Position();
}

// ---- a caught unit ----

bool CGeneral::TryEscape(const CUnit* enemyUnit, bool withdrawing, bool alone) {
  CUnit* unit = Unit();
  u8 kind = 0;
  UnitKind(kind);
  // The kind of unit outweighs withdrawing: carriers, workers, caravans and migrants use mode 2 in
  // either case.
  const u32 mode = kind == kUnitKindTransport || kind == kUnitKindWork || kind == kUnitKindCaravan ||
                           kind == kUnitKindMigration
                       ? 2u
                       : withdrawing ? 1u : 0u;

  const CNation* enemy = enemyUnit ? enemyUnit->Nation() : nullptr;
  u16 pressure = 0;
  for (u32 direction = 0; direction < kDirectionCount; ++direction) {
    CMapPoint next = m_position;
    StepMapPoint(next, direction);
    const CUnit* other = IsMapPointInMap(next) ? g_World.Map().UnitAt(next) : nullptr;
    if (other && UnitKindOf(other) == kUnitKindArmy && enemy && other->Nation() == enemy) pressure += 10;
  }
  const CCity* holder = IsMapPointInMap(m_position) ? g_World.Map().TerritoryCityAt(m_position) : nullptr;
  // Land adds 20 when nobody holds it, 10 when his own nation does and 30 otherwise. Two
  // neighbouring enemy armies on foreign land make 10 + 10 + 30 = 50.
  if (!holder)
    pressure += 20;
  else if (Nation() && holder->OwnerNation() == Nation())
    pressure += 10;
  else
    pressure += 30;

  u16 score = 0;
  // With wits 80 and battle 60, a lone person in mode 0 scores 800 + 600 = 1400; at pressure 30
  // Chance gets 46. Not alone, he scores 1000 and Chance gets 33.
  if (mode == 0)
    score = static_cast<u16>((alone ? 10 : 5) * m_wits + 10 * m_battle);
  else if (mode == 1)
    score = static_cast<u16>(2 * (5 * m_battle + m_politics + 4 * m_wits));
  else
    score = IsKing() ? u16(10000) : static_cast<u16>(15 * m_battle + 8 * m_wits + 7 * m_politics);

  if (!Chance(static_cast<u16>(score / (pressure > 0 ? pressure : 1)))) {
    TellPanes(kHintUnitGone, unit);
    return false;
  }
  if (kind == kUnitKindArmy) {
    CArmyUnit* army = static_cast<CArmyUnit*>(unit);
    // A lone army sheds its slots without morale and, if soldiers remain, escapes whole with him
    // still in it. Only an emptied one goes on to be disbanded.
    if (mode == 0 && alone) {
      for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i)
        if (army->TroopSlot(i).Morale() == 0) army->TroopSlot(i).Clear();
      army->CompactSlots();
      if (army->SoldierCount() > 0) return true;
    }
    // Half the soldiers return to his city as wounded; they must be counted before the unit is
    // disbanded below.
    if (CCity* city = City()) city->AddWounded(army->SoldierCount() / 2u);
  }
  if (unit) unit->Disband(false, true);
  TravelInMoveUnit(true);
  return true;
}
