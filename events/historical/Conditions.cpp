// The conditions of the historical events: the tests of each in order. A failure that can
// never mend finishes the event (Finish); one that may mend leaves it open (return 0).
#include <cstring>

#include "app/boxes/GameMessages.h"
#include "events/disasters/Disasters.h"
#include "events/historical/HistoricalEvents.h"
#include "turn/Turn.h"
#include "units/army/ArmyUnit.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/text/Message.h"

namespace {

// These short lookups return null when nothing carries the code, so callers test the result before
// use. Codes and ids are fixed labels, not table positions; the loops over g_World.City(i) or
// g_World.General(i) use positions.
CGeneral* P(u16 id) { return FindGeneralById(id); }
CNation* N(u8 code) { return FindNationByCode(code); }
CCity* C(u8 code) { return FindCityByCode(code); }
CWife* W(u8 id) { return FindWifeById(id); }
u32 Scenario() { return g_World.Option(kOptionScenario); }
u32 Year() { return g_World.Year(); }

// Returning 0 lets a condition mark the event and refuse it in one statement. The done mark
// therefore does not prove that a scene played, since a condition that failed for good sets it
// too.
s32 Finish(u32 event) {
  g_World.MarkEventDone(event);
  return 0;
}

// Both sides are checked for null first, so an unowned city never matches a nation that was not
// found. Callers may pass lookups straight in, as event 11 does with C(2).
bool Owns(const CNation* nation, const CCity* city) { return city && nation && city->OwnerNation() == nation; }
bool IsKingOf(const CGeneral* person, const CNation* nation) {
  return person && nation && person->IsKing() && person->Nation() == nation;
}
bool IsGeneralOf(const CGeneral* person, const CNation* nation) {
  return person && nation && person->IsGeneral() && person->Nation() == nation;
}
// Asks the nation who its king is, while IsKingOf asks the person; the two start from opposite
// ends of the link.
bool KingIs(const CNation* nation, const CGeneral* person) { return nation && person && nation->King() == person; }
// The king is not checked for null here: a person without a king would then match a null one.
// Callers rule out a missing king first.
bool ServesKing(const CGeneral* person, const CGeneral* king) { return person && person->King() == king; }
bool HasFreePersonSlot() { return g_World.FreePersonSlot() != nullptr; }

int ConsortsInUse() {
  int n = 0;
  for (u32 i = 0; i < kWifeCount; ++i)
    if (g_World.Wife(i)->IsInUse()) ++n;
  return n;
}

// The area at the city's position; none for an unplaced city.
CArea* AreaOf(const CCity* city) { return city && city->IsPlaced() ? g_World.Map().AreaAt(city->Position()) : nullptr; }
u8 AreaIndexOf(const CCity* city) {
  // kAreaCount stands for no area, so an unplaced city fails comparisons with a real index such as
  // 4 or 11.
  u8 index = kAreaCount;
  if (const CArea* area = AreaOf(city)) area->Index(index);
  return index;
}

// Every placed city that passes the test is the nation's.
template <class Test>
bool OwnsEveryPlacedCity(const CNation* nation, Test test) {
  for (u32 i = 0; i < kCityCount; ++i) {
    const CCity* city = g_World.City(i);
    if (city->IsPlaced() && test(city) && city->OwnerNation() != nation) return false;
  }
  // Also true when no placed city passes the test, so a caller that needs the nation to hold
  // something must check that separately.
  return true;
}

// Steps 2 to 5 of event 8, shared by event 9: true to go on, else the result in `result`.
bool Event8Court(u32 event, s32& result) {
  // Both kinds of failure hand back 0, because Finish returns 0 as well. The difference is only
  // whether the event was marked.
  result = 0;
  CNation* n0 = N(0);
  CNation* n1 = N(1);
  CNation* n2 = N(2);
  if (!n0 || !n1 || !n2) {
    result = Finish(event);
    return false;
  }
  // Treaties, pacts and control by a player can change, so these leave the event open, unlike the
  // missing nations above.
  if (n0->IsPlayer() || n1->IsPlayer() || n0->HasTreatyWith(n1) || n0->InPact()) return false;
  CGeneral* p150 = P(150);
  CGeneral* p142 = P(142);
  CGeneral* p137 = P(137);
  if (!p150 || !p142 || !p137) {
    result = Finish(event);
    return false;
  }
  if (!KingIs(n0, p150) || !KingIs(n1, p142) || p137->Nation() != n2) return false;
  return true;
}

// Step 6 and 7 of event 8 (the year test only for event 8) and step 8.
s32 Event8Household(u32 event, bool yearTest) {
  CGeneral* p151 = P(151);
  CGeneral* p153 = P(153);
  if (!p151 || !p153) return Finish(event);
  // Neither person 150 nor nation 0 is checked here: Event8Court has already proved that both
  // exist and that he is king. It must run first.
  CGeneral* p150 = P(150);
  CNation* n0 = N(0);
  if (yearTest && Year() < 1191) return 0;
  if (p151->Nation() != n0 || p153->Nation() != n0) return 0;
  // Three people without a city would compare equal here, which is why the next line still tests
  // the city for null. The gold must exceed 2000, so exactly 2000 fails.
  if (p151->City() != p150->City() || p153->City() != p150->City()) return 0;
  return p150->City() && p150->City()->Gold() > 2000 ? 1 : 0;
}

// Events 24-27: a player's king staying as lord of the city.
s32 KingInCity(u8 cityCode, u32 event) {
  CCity* city = C(cityCode);
  if (!city || city->IsUnowned() || !city->IsPlayerCity()) return 0;
  CGeneral* king = city->OwnerKing();
  // Owning the city is not enough: the king himself must be its lord. No failure in this function
  // is final, so the event can be tested again later.
  if (!king || king != city->Lord()) return 0;
  const u8 origin = king->OriginCulture();
  const u8 culture = city->OwnerNation()->Culture();
  // Either the king's origin or his nation's culture is enough to rule the event out. For event
  // 25, origin 5 with culture 0 fails, and so does origin 0 with culture 5.
  switch (event) {
    case 24:
      if (origin == 0 || culture == 0) return 0;
      break;
    case 25:
      if ((origin >= 4 && origin <= 6) || (culture >= 4 && culture <= 6)) return 0;
      break;
    case 26:
      if (origin == 4 || culture == 4) return 0;
      break;
    default:
      if (king->OriginAreaIndex() == 18) return 0;
      break;
  }
  const bool other = city->OtherGeneral(nullptr, nullptr) != nullptr;
  if (event != 27) return other ? 1 : 0;
  if (!other) return 0;
  // If nation 26 is not found the lookup gives null, which differs from the nation of a king who
  // has one, so the event may still happen.
  return king->Nation() != N(26) ? 1 : 0;
}

// The companion of events 32 and 35: person 41, else person 364, a general under the king.
CGeneral* Companion(const CGeneral* king) {
  // The order is a preference. Person 364 is tried not only when 41 is missing but also when 41 is
  // no general or serves another king.
  for (u16 id : {u16(41), u16(364)}) {
    CGeneral* p = P(id);
    if (p && p->IsGeneral() && p->King() == king) return p;
  }
  return nullptr;
}

// The first person in table order in use, a general of H's nation, not H nor kin, in H's city.
CGeneral* FindEventCompanion(const CGeneral* h) {
  // ActEvent23 makes the same search again through Counsellor. The two filters must stay alike, or
  // this condition could pass for a scene that then finds nobody and returns unplayed.
  for (u32 i = 0; i < kPersonCount; ++i) {
    CGeneral* p = g_World.General(i);
    if (!p->IsInUse() || !p->IsGeneral() || p == h || p->Nation() != h->Nation()) continue;
    if (p->IsRelative(h) || p->City() != h->City()) continue;
    return p;
  }
  return nullptr;
}

// Events 50 and 51: the son's years, his name free and a person slot.
s32 SonMayBeBorn(u32 first, u32 last, const char* name) {
  // Both end years count. Outside them the result is a plain 0 and the event is not marked.
  if (Year() < first || Year() > last) return 0;
  // This also guards against a second birth: BearNamedSon gives the child this very name, so once
  // he exists the condition stays closed.
  if (FindGeneralByName(name)) return 0;
  return HasFreePersonSlot() ? 1 : 0;
}

}  // namespace

// Takes area codes, not the indices that AreaIndexOf returns. A null area is outside the group, so
// unplaced cities never count towards it.
bool AreaInGroupA(const CArea* area) {
  if (!area) return false;
  const u8 id = area->Code();
  return (id >= 10 && id <= 13) || (id >= 28 && id <= 30) || id == 32 || id == 36 || (id >= 46 && id <= 55);
}

bool NationNameIsSweden(const CNation* nation) {
  static const char kSweden[] = "스웨덴";
  // Dropping the terminator from the length makes this a prefix test, so a longer name that begins
  // with these characters matches too.
  return nation && std::strncmp(nation->Name(), kSweden, sizeof kSweden - 1) == 0;
}

s32 CondEvent0() {
  if (!g_World.IsStoryBitSet(3)) return 0;
  CNation* n19 = N(19);
  CGeneral* p32 = P(32);
  CCity* c21 = C(21);
  // The year limit is final: from 1207 on the event is closed whatever else holds.
  if (Year() > 1206 || !n19 || !p32 || !c21) return Finish(0);
  if (!Owns(n19, c21) || !n19->IsPlayer() || !KingIs(n19, p32) || p32->IsUnitInCity()) return 0;
  CCity* c22 = C(22);
  CCity* c33 = C(33);
  if (!c22 || !c33) return Finish(0);
  if (!Owns(n19, c22) || !Owns(n19, c33)) return 0;
  if (!n19->BestGeneralInCapital(nullptr) || !HasFreePersonSlot() || ConsortsInUse() >= 197) return 0;
  // Up to 1205 a call that gets this far succeeds one time in four. In 1206 it always succeeds,
  // because in the following year the limit above would close the event.
  if (Random(4) == 0) return 1;
  return Year() == 1206 ? 1 : 0;
}

s32 CondEvent2() {
  if (!g_World.IsStoryBitSet(3)) return 0;
  CGeneral* p32 = P(32);
  CGeneral* men[4] = {P(33), P(34), P(35), P(37)};
  CNation* n19 = N(19);
  // Anyone missing closes the event for good, while a man who serves elsewhere or is not yet a
  // general only delays it.
  if (!p32 || !men[0] || !men[1] || !men[2] || !men[3] || !n19) return Finish(2);
  if (!KingIs(n19, p32) || p32->IsUnitInCity()) return 0;
  for (CGeneral* p : men)
    if (p->Nation() != n19) return 0;
  for (CGeneral* p : men)
    if (!p->IsGeneral()) return 0;
  if (Year() < 1209 || !n19->IsPlayer()) return 0;
  return Random(4) == 0 ? 1 : 0;
}

s32 CondEvent4() {
  if (!g_World.IsEventDone(2)) return 0;
  CGeneral* p33 = P(33);
  CGeneral* p34 = P(34);
  CGeneral* p32 = P(32);
  CNation* n19 = N(19);
  if (!p33 || !p34 || !p32 || !n19) return Finish(4);
  if (!n19->IsPlayer() || !p33->IsGeneral() || !p34->IsGeneral() || !KingIs(n19, p32)) return 0;
  if (!ServesKing(p33, p32) || !ServesKing(p34, p32)) return 0;
  const CCity* c32 = p32->City();
  const CCity* c33 = p33->City();
  const CCity* c34 = p34->City();
  // Persons 32 and 34 must each be in a city of style 2, though not necessarily the same one, and
  // person 33 in a city of another style.
  if (!c32 || c32->Style() != 2 || !c34 || c34->Style() != 2 || !c33 || c33->Style() == 2) return 0;
  return c32->OtherGeneral(p33, p34) ? 1 : 0;
}

// There is no waiting state: the first call either passes or closes the event. The existence of
// person 196 alone is enough to close it.
s32 CondEvent6() {
  if (P(196)) return Finish(6);
  CGeneral* p199 = P(199);
  if (!p199 || !p199->IsFree()) return Finish(6);
  return 1;
}

s32 CondEvent7() {
  CGeneral* p0 = P(0);
  if (!p0) return Finish(7);
  CNation* n28 = N(28);
  // A missing nation 28 leaves the event open, whereas a missing person 0 or a missing city closes
  // it.
  if (!n28 || n28->IsPlayer() || !KingIs(n28, p0)) return 0;
  CCity* c29 = C(29);
  CCity* c35 = C(35);
  CCity* c51 = C(51);
  if (!c29 || !c35 || !c51) return Finish(7);
  return Owns(n28, c29) && Owns(n28, c35) && Owns(n28, c51) ? 1 : 0;
}

s32 CondEvent8() {
  // The roll comes first, so nine calls in ten end here without looking at the world, and the
  // checks that may finish the event run only on the tenth.
  if (Random(10) != 0) return 0;
  s32 result = 0;
  if (!Event8Court(8, result)) return result;
  return Event8Household(8, true);
}

s32 CondEvent9() {
  if (!g_World.IsEventDone(8)) return 0;
  s32 result = 0;
  if (!Event8Court(9, result)) return result;
  CWife* w0 = W(0);
  if (!w0) return Finish(9);
  // Event 8 may have been marked by a failure, so the marriage itself is tested as well. The
  // household tests are then shared with event 8, without its 1191 limit.
  if (w0->Husband() != P(150)) return 0;
  return Event8Household(9, false);
}

s32 CondEvent11() {
  if (Year() < 1307 || !HasFreePersonSlot()) return 0;
  CNation* n2 = N(2);
  return n2 && Owns(n2, C(2)) && Owns(n2, C(3)) ? 1 : 0;
}

// Unlike the other conditions this one carries out its event itself: it plays the scene, turns a
// fleet back and ends in Finish. It therefore returns 0 even on success, and calling it is not
// free of side effects.
s32 CondEvent12() {
  CNation* target = N(Scenario() == 0 ? 28 : 41);
  if (!target) return Finish(12);
  CCity* c29 = C(29);
  CCity* c35 = C(35);
  if (!Owns(target, c29) || !Owns(target, c35)) return 0;
  CArmyUnitList fleets;
  bool anyNation = false;
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* nation = g_World.Nation(i);
    // Only nations run by the computer, outside any pact and already aiming at the target can lose
    // a fleet.
    if (!nation->Exists() || nation->IsPlayer() || nation->InPact() || nation->Target() != target) continue;
    if (nation->Culture() == 0) continue;
    anyNation = true;
    CArmyUnitList armies;
    armies.Collect(kArmyQueryInUse | kArmyQuerySentOut | kArmyQueryOnWater, nation);
    for (CArmyUnit* army : armies) {
      const CArea* area = g_World.Map().AreaAt(army->Position());
      if (area && area->Code() == 26) fleets.AddTail(army);
    }
  }
  // The list must hold something before the draw below, which uses its count as the range: three
  // fleets give an index from 0 to 2.
  if (!anyNation || fleets.IsEmpty()) return 0;
  CArmyUnit* army = fleets.GetAt(Random(static_cast<u16>(fleets.GetCount())));
  army->CentreView(true);
  CGeneral* leader = army->Leader();
  if (leader) leader->Say(MessageText(4214));
  GameMessage("%s", MessageTextP(4215, leader));
  PlayDisasterAnimationAt(army->Position());
  army->OrderReturnHome();
  if (CGeneral* king = target->King()) {
    king->Say(MessageText(4216));
    king->Say(MessageTextP(4217, leader));
  }
  // The attacker is reached through the fleet's leader, so a fleet without one goes home but its
  // nation keeps its target.
  if (CNation* nation = leader ? leader->Nation() : nullptr) nation->SetTarget(nullptr);
  return Finish(12);
}

s32 CondEvent13() {
  CNation* n19 = N(19);
  CNation* n27 = N(27);
  if (!n19 || !n27) return Finish(13);
  if (n19->IsPlayer() || n19->CityCount() < 4 || n19->Target() == n27 || n19->HasTreatyWith(n27) || n19->InPact())
    return 0;
  if (!Owns(n19, C(25))) return 0;
  return Chance(30) ? 1 : 0;
}

s32 CondEvent14() {
  CNation* n37 = N(37);
  CGeneral* p195 = P(195);
  CCity* c28 = C(28);
  if (!n37 || !p195 || !c28) return Finish(14);
  if (!Owns(n37, c28) || c28->Defence() <= 100 || !p195->IsFree()) return 0;
  // The person stores a nation's table index, not its code, so the nation found by code 37 is
  // converted before comparing.
  if (p195->FormerNationIndex() != g_World.IndexOf(n37)) return 0;
  return Chance(10) ? 1 : 0;
}

s32 CondEvent15() {
  CGeneral* p = P(282);
  if (!p) return Finish(15);
  if ((!p->IsKing() && !p->IsGeneral()) || !p->IsUnderPlayer()) return 0;
  const CNation* nation = p->Nation();
  // Needs item 104 already owned and item 102 still lacking, so gaining 102 shuts the event out.
  if (!nation || !nation->OwnsCultureItemByCode(104) || nation->OwnsCultureItemByCode(102)) return 0;
  return Chance(30) ? 1 : 0;
}

s32 CondEvent16() {
  CGeneral* p = P(267);
  if (!p) return Finish(16);
  if ((!p->IsKing() && !p->IsGeneral()) || !p->IsUnderPlayer()) return 0;
  const CNation* nation = p->Nation();
  if (!nation || nation->OwnsCultureItemByCode(103) || Year() < 1280) return 0;
  return Chance(20) ? 1 : 0;
}

s32 CondEvent17() {
  // The window is 1304 to 1321 with both ends included: 1303 waits, 1322 closes the event.
  if (Year() < 1304) return 0;
  if (Year() > 1321) return Finish(17);
  CCity* c6 = C(6);
  CCity* c41 = C(41);
  CCity* c3 = C(3);
  if (!c6 || !c41 || !c3) return Finish(17);
  // City 3 sets the owner, and cities 6 and 41 must then belong to that same player nation.
  CNation* owner = c3->OwnerNation();
  if (!owner || !owner->IsPlayer() || !Owns(owner, c6) || !Owns(owner, c41)) return 0;
  if (owner->OwnsCultureItemByCode(105) || !HasFreePersonSlot()) return 0;
  return 1;
}

s32 CondEvent18() {
  CGeneral* p = P(229);
  if (!p) return Finish(18);
  if (!p->IsGeneral() || !p->IsUnderPlayer()) return 0;
  const CNation* nation = p->Nation();
  if (!nation || nation->OwnsCultureItemByCode(106)) return 0;
  return Chance(20) ? 1 : 0;
}

s32 CondEvent23() {
  CWife* w = W(23);
  if (!w) return Finish(23);
  if (w->IsPregnant()) return 0;
  CGeneral* h = w->Husband();
  if (!h || !h->IsInUse() || !h->IsKing() || !h->IsUnderPlayer()) return 0;
  const CNation* nation = h->Nation();
  if (!nation->OwnsCultureItemByCode(29) && !nation->OwnsCultureItemByCode(28)) return 0;
  // The companion found is not kept; only his existence matters here, as the scene needs a second
  // speaker.
  if (!FindEventCompanion(h)) return 0;
  CWifeList consorts;
  // One consort is not enough: the husband of wife 23 must have at least two.
  return consorts.Collect(kWifeQueryInUse | kWifeQueryMarried, nullptr, h) >= 2 ? 1 : 0;
}

// The city codes of events 24 to 27 are repeated in kRewards, which the actions use. Change both
// together, or the reward goes to the king of another city than the one tested.
s32 CondEvent24() { return KingInCity(35, 24); }
s32 CondEvent25() { return KingInCity(1, 25); }
s32 CondEvent26() { return KingInCity(15, 26); }
s32 CondEvent27() { return KingInCity(32, 27); }

s32 CondEvent29() {
  int existing = 0;
  for (u8 code : {u8(19), u8(20), u8(21)})
    if (N(code)) ++existing;
  // The event waits for a single survivor among nations 19, 20 and 21. With none left it can never
  // happen; with two or three it stays open.
  if (existing == 0) return Finish(29);
  if (existing > 1) return 0;
  CCity* c21 = C(21);
  if (!c21) return Finish(29);
  CNation* owner = c21->OwnerNation();
  if (!owner || !owner->Exists() || !owner->IsPlayer()) return 0;
  // Nation 19 does not qualify even as the sole survivor; only 20 or 21 does, and it must hold
  // city 21 and every placed city of area index 4.
  if (owner == N(19) || (owner != N(20) && owner != N(21))) return 0;
  if (!OwnsEveryPlacedCity(owner, [](const CCity* city) { return AreaIndexOf(city) == 4; })) return 0;
  return owner->GeneralCount() >= 2 ? 1 : 0;
}

s32 CondEvent30() {
  CCity* first = nullptr;
  // Takes the first of the four cities that exists, so the owner is that of city 0 unless it is
  // missing, then of city 1, and so on.
  for (u8 code : {u8(0), u8(1), u8(2), u8(3)})
    if ((first = C(code)) != nullptr) break;
  CNation* owner = first ? first->OwnerNation() : nullptr;
  if (!owner || !owner->IsPlayer()) return 0;
  if (!OwnsEveryPlacedCity(owner, [](const CCity* city) { return AreaInGroupA(AreaOf(city)); })) return 0;
  const u8 code = owner->Code();
  // Codes 0 to 10 and 29 pass: 10 is accepted, 11 is refused, 29 is accepted.
  if (code > 10 && code != 29) return 0;
  return owner->GeneralCount() >= 2 ? 1 : 0;
}

s32 CondEvent31() {
  if (Scenario() != 2) return 0;
  CGeneral* p355 = P(355);
  CGeneral* p353 = P(353);
  CWife* w75 = W(75);
  CNation* n45 = N(45);
  if (!p355 || !p353 || !w75 || !n45 || !p355->IsGeneral() || !p353->IsKing() || !KingIs(n45, p353) ||
      !ServesKing(p355, p353) || w75->Husband() != p353)
    return Finish(31);
  return 1;
}

s32 CondEvent32() {
  if (g_World.IsEventDone(32)) return 0;
  if (Scenario() != 2) return 0;
  CGeneral* p359 = P(359);
  CGeneral* p360 = P(360);
  CGeneral* p353 = P(353);
  CGeneral* p356 = P(356);
  CNation* n45 = N(45);
  if (!p359 || !p360 || !p353 || !p356 || !n45 || n45->IsPlayer()) return Finish(32);
  CGeneral* x = Companion(p353);
  if (!x) return Finish(32);
  for (CGeneral* p : {p359, p360, p356, x})
    if (!p->IsGeneral()) return Finish(32);
  if (!p353->IsKing() || !KingIs(n45, p353)) return Finish(32);
  for (CGeneral* p : {p359, p360, p356, x})
    if (!ServesKing(p, p353)) return Finish(32);
  int inArea = 0;
  for (const CCity* city : n45->Cities())
    if (AreaIndexOf(city) == 11) ++inArea;
  // Two cities in area index 11 close the event; none or one lets it through.
  return inArea > 1 ? Finish(32) : 1;
}

s32 CondEvent33() {
  if (Scenario() != 2) return 0;
  CGeneral* p353 = P(353);
  CWife* w75 = W(75);
  CGeneral* men[4] = {P(359), P(360), P(356), P(357)};
  CNation* n45 = N(45);
  if (!p353 || !w75 || !men[0] || !men[1] || !men[2] || !men[3] || !n45 || n45->IsPlayer()) return Finish(33);
  for (CGeneral* p : men)
    if (!p->IsGeneral()) return Finish(33);
  if (!p353->IsKing() || !KingIs(n45, p353) || w75->Husband() != p353) return Finish(33);
  for (CGeneral* p : men)
    if (!ServesKing(p, p353)) return Finish(33);
  return 1;
}

s32 CondEvent35() {
  if (Scenario() != 2 || !g_World.IsEventDone(34)) return 0;
  CGeneral* p360 = P(360);
  CGeneral* p359 = P(359);
  CGeneral* p356 = P(356);
  CNation* n45 = N(45);
  if (!p360 || !p359 || !p356 || !n45 || n45->IsPlayer()) return Finish(35);
  // The companion must now serve person 360, who was himself a general under person 353 in event
  // 32 and must be king of nation 45 here.
  CGeneral* x = Companion(p360);
  if (!x) return Finish(35);
  if (!p360->IsKing() || !p359->IsGeneral() || !p356->IsGeneral() || !x->IsGeneral() || !KingIs(n45, p360))
    return Finish(35);
  for (CGeneral* p : {p359, p356, x})
    if (!ServesKing(p, p360)) return Finish(35);
  // Sharing a city with person 359 is final. The roll after it is the only test past this point,
  // and losing it merely postpones the event.
  if (p360->City() == p359->City()) return Finish(35);
  return Chance(5) ? 1 : 0;
}

s32 CondEvent38() {
  if (Scenario() != 2) return 0;
  CNation* n45 = N(45);
  if (!n45) return Finish(38);
  // Before 1230 the event waits, in 1230 and 1231 half the calls go on, and from 1232 it is
  // closed. At least one player must hold a nation other than 45.
  if (Year() == 1230 || Year() == 1231) {
    if (Random(2) != 0 || !HasFreePersonSlot()) return 0;
    for (u32 i = 0; i < kPlayerCount; ++i) {
      const CNation* slot = g_World.PlayerSlot(i);
      if (slot && slot != n45) return 1;
    }
    return 0;
  }
  return Year() >= 1232 ? Finish(38) : 0;
}

s32 CondEvent39() {
  if (Scenario() != 2) return 0;
  CNation* n29 = N(29);
  CCity* c39 = FindCityByCode(39);
  CGeneral* p119 = P(119);
  if (!n29 || !c39 || !p119) return Finish(39);
  if (Year() >= 1240 && Year() <= 1245) {
    if (n29->IsPlayer() || !c39->IsPlaced() || !Owns(n29, c39) || !IsGeneralOf(p119, n29)) return 0;
    if (!Chance(30) || n29->CityCount() > 2 || !n29->StrongestGeneral(n29->King(), p119)) return 0;
    // The name scan comes last, so an existing Sweden closes the event only on a call that has
    // passed the roll and the other tests.
    for (u32 i = 0; i < kNationCount; ++i) {
      const CNation* nation = g_World.Nation(i);
      if (nation->Exists() && NationNameIsSweden(nation)) return Finish(39);
    }
    return 1;
  }
  return Year() >= 1246 ? Finish(39) : 0;
}

s32 CondEvent40() {
  if (Scenario() != 3) return 0;
  CNation* n50 = N(50);
  if (!n50) return 0;
  if (n50->IsPlayer()) return Finish(40);
  if (Year() >= 1391 && Year() <= 1420) return 0;
  CGeneral* p299 = P(299);
  CGeneral* men[4] = {P(419), P(422), P(425), P(426)};
  if (!p299 || !men[0] || !men[1] || !men[2] || !men[3]) return Finish(40);
  for (CGeneral* p : men)
    if (!p->IsGeneral()) return Finish(40);
  if (!p299->IsKing() || p299->Nation() != n50) return Finish(40);
  for (CGeneral* p : men)
    if (p->Nation() != n50) return Finish(40);
  // The roll is made once: losing it, or having no free person slot, closes the event instead of
  // leaving it for another turn.
  if (!HasFreePersonSlot() || !Chance(20)) return Finish(40);
  return 1;
}

s32 CondEvent42() {
  if (Scenario() != 3 || !g_World.IsEventDone(41)) return 0;
  CNation* n50 = N(50);
  if (!n50) return Finish(42);
  if (n50->IsPlayer()) return 0;
  CGeneral* p509 = P(509);
  CGeneral* men[4] = {P(419), P(422), P(425), P(426)};
  if (!p509 || !men[0] || !men[1] || !men[2] || !men[3] || !p509->IsKing()) return Finish(42);
  for (CGeneral* p : men)
    if (!p->IsGeneral()) return Finish(42);
  if (p509->Nation() != n50) return 0;
  for (CGeneral* p : men)
    if (p->Nation() != n50) return 0;
  // The king must be in a different city from person 419, the first of the four.
  if (p509->City() == men[0]->City()) return 0;
  return Chance(20) ? 1 : 0;
}

s32 CondEvent44() {
  if (Scenario() != 3) return 0;
  const u16 elapsed = g_World.YearsElapsedField();
  if (elapsed < 2 && g_World.Season() == 0) return 0;
  CNation* n0 = N(0);
  CCity* c0 = C(0);
  CGeneral* p501 = P(501);
  CGeneral* p502 = P(502);
  if (!n0 || !c0 || !p501 || !p502) return Finish(44);
  if (!IsKingOf(p501, n0) || !IsGeneralOf(p502, n0) || !Owns(n0, c0)) return 0;
  for (CGeneral* p : {p501, p502})
    if (p->City() != c0 || g_World.Map().TerritoryCityAt(p->PositionField()) != c0) return 0;
  // The chance grows with the years: 0 or 1 elapsed gives 10, 3 gives 30 and 10 gives 100.
  const u16 p = static_cast<u16>(elapsed <= 1 ? 10 : 10u * elapsed);
  if (!Chance(p)) return 0;
  return c0->OtherGeneral(p501, p502) ? 1 : 0;
}

s32 CondEvent45() {
  if (Scenario() != 3) return 0;
  CNation* n48 = N(48);
  CNation* n47 = N(47);
  CCity* c16 = C(16);
  CCity* c34 = C(34);
  CCity* c56 = C(56);
  if (!n48 || !n47 || !c16 || !c34 || !c56 || n48->IsPlayer() || n47->IsPlayer()) return Finish(45);
  CGeneral* p451 = P(451);
  CGeneral* p457 = P(457);
  if (!p451 || !p457) return Finish(45);
  if (!IsKingOf(p451, n48) || !IsKingOf(p457, n47) || !Owns(n48, c16) || !Owns(n48, c34) || !Owns(n47, c56)) return 0;
  // A treaty, an alliance or a lost roll only delays the event, whereas either nation being a
  // player's closed it above.
  if (n48->HasTreatyWith(n47) || n48->IsAlliedWith(n47) || !Chance(20)) return 0;
  return n47->StrongestGeneral(p457, nullptr) ? 1 : 0;
}

s32 CondEvent46() {
  if (Scenario() != 3) return 0;
  CNation* n52 = N(52);
  CCity* c29 = C(29);
  CCity* c35 = C(35);
  CCity* c60 = C(60);
  CGeneral* p403 = P(403);
  if (!n52 || !n52->IsPlayer() || !c29 || !c35 || !c60 || !p403 || !p403->IsInUse()) return Finish(46);
  if (!Owns(n52, c29) || !Owns(n52, c35) || !Owns(n52, c60) || !IsKingOf(p403, n52)) return 0;
  // Exactly 10000 gold and exactly 5 cities are enough.
  if (!p403->City() || p403->City()->Gold() < 10000 || n52->CityCount() < 5) return 0;
  return n52->GeneralCount() >= 2 ? 1 : 0;
}

s32 CondEvent48() {
  if (!g_World.IsEventDone(46) || !g_World.IsEventDone(47)) return 0;
  CNation* n52 = N(52);
  CCity* c60 = C(60);
  CGeneral* p403 = P(403);
  if (!n52 || !n52->IsPlayer() || !c60 || !p403) return Finish(48);
  if (!c60->IsPlaced()) return 0;
  if (!p403->IsKing() && p403->Nation() != n52) return Finish(48);
  // The roll applies only up to 1389; from 1390 the event no longer depends on luck.
  if (Year() < 1390 && !Chance(30)) return 0;
  return n52->GeneralCount() >= 2 ? 1 : 0;
}

s32 CondEvent49() {
  if (Scenario() != 3) return 0;
  CGeneral* p482 = P(482);
  if (!p482 || !p482->IsInUse()) return Finish(49);
  if (!p482->IsGeneral() || !p482->IsUnderPlayer()) return 0;
  CGeneral* king = p482->King();
  CNation* nation = p482->Nation();
  if (!king || !nation || nation->OwnsCultureItemByCode(130)) return 0;
  if (!AreaInGroupA(AreaOf(p482->City())) || !AreaInGroupA(AreaOf(king->City()))) return 0;
  // Both men must already be in group A areas; this looks for one plagued city of the king's
  // there, which need not be where either of them stays.
  for (const CCity* city : king->Nation()->Cities())
    if (AreaInGroupA(AreaOf(city)) && city->IsPlagued()) return 1;
  return 0;
}

// Each name must be spelled exactly as in the kSons row of the same event, since the search for it
// is what stops a repeat.
s32 CondEvent50() { return SonMayBeBorn(1189, 1194, "툴루이"); }
s32 CondEvent51() { return SonMayBeBorn(1238, 1240, "에드워드 1세"); }
