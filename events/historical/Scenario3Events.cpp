// The historical events of the fourth scenario: "건문제" and the usurpation of "영락제", the
// branch unlocked in city 0, the quarrel of nations 48 and 47, the treasures of nation 52 and
// the culture items of cities 60 and 6.
#include <algorithm>

#include "app/boxes/GameMessages.h"
#include "app/map/MapEffect.h"
#include "app/sound/SoundManager.h"
#include "dialogs/Chronicle.h"
#include "dialogs/Dialogs.h"
#include "events/EventStaging.h"
#include "events/Events.h"
#include "events/historical/HistoricalEvents.h"
#include "events/historical/LaterEvents.h"
#include "turn/PlayerSlot.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/city/CultureItem.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

CGeneral* P(u16 id) { return FindGeneralById(id); }
CNation* N(u8 code) { return FindNationByCode(code); }
void Dies(CGeneral* p) {
  if (p) p->Die(nullptr, false);
}
void Count(u32 event) { ++g_LaterEventCounts.story[event]; }
void Temporary(CGeneral& t, const char* name, u16 face) {
  t.SetName(name);
  t.FaceField() = face;
}

constexpr u32 kGeneralsOfNation = kPersonQueryInUse | kPersonQueryKindGeneral;

// Both the nation and the item must exist before anything happens, so no score is given for an
// item that was not handed over.
void GiveItem(CNation* nation, u8 code) {
  CCultureItem* item = FindCultureItemByCode(code);
  if (!nation || !item) return;
  nation->AcquireCultureItem(item, true, true, nullptr);
  AddItemScore(nation, 3);
}

}  // namespace

// He starts as a serving general, listed in z and at full loyalty. The id 509 matters beyond this
// function, since ActEvent42 looks him up by it. With a null z he gets no city, keeps the slot's
// position and joins no list.
void MakeJianwen(CGeneral* j, CCity* z) {
  if (!j) return;
  j->IdField() = 509;
  j->FaceField() = 147;
  j->SetName("건문제");
  j->SetOriginArea(2);
  j->SetCity(z ? g_World.IndexOf(z) : CGeneral::kNoCity);
  if (z) j->PositionField() = z->Position();
  j->SetBirthYear(1383);
  j->SetBirthSeason(0);
  j->ServiceYearField().Assign(g_World.Year());
  j->PoliticsField() = 63;
  j->BattleField() = 51;
  j->WitsField() = 53;
  j->LoyaltyField().Assign(100);
  const u8 aptitudes[4] = {3, 2, 2, 1};
  for (u32 t = 0; t < 4; ++t) j->SetTroopAptitude(t, aptitudes[t]);
  for (u32 k : {2u, 3u, 6u}) j->GainSpecialty(k);
  j->KindAssign(CGeneral::kKindGeneral);
  j->MortalityAssign(5);
  j->PersonalityAssign(1);
  j->SetTroopType(0);
  j->SetActed(false);
  j->SetBuiltIn(true);
  if (z) z->AddGeneral(j, false);
}

// Takes the first general in sort order whose origin area is 0, and a random one of the nation if
// none comes from there. Null means no nation or no generals; ActEvent46 and ActEvent48 then leave
// without marking their events.
CGeneral* PickGeneralOfAreaZero(const CNation* nation) {
  if (!nation) return nullptr;
  CGeneralList generals;
  generals.CollectOfNation(nation, kGeneralsOfNation);
  if (generals.IsEmpty()) return nullptr;
  generals.SortByKey(5, true);
  for (CGeneral* g : generals)
    if (g->OriginAreaIndex() == 0) return g;
  return RandomListItem(generals);
}

void ActEvent40() {
  CNation* n = N(50);
  CCity* z = n ? n->Capital() : nullptr;
  CGeneral* j = g_World.FreePersonSlot();
  // Without a capital or a free slot the event stays unmarked and can be tried again.
  if (!z || !j) return;
  MakeJianwen(j, z);
  {
    CEventMusic music(16);
    EventNotify(z);
    EventMessage(10157);
    EventMessage(10158);
    EventTalk(40, {j, P(425), P(426), z});
    EventMessage(10169);
  }
  g_World.MarkEventDone(40);
  // Event 41 is closed with this one. Person 299 dies after the marking, outside the music block.
  g_World.MarkEventDone(41);
  Count(40);
  Dies(P(299));
}

void ActEvent42() {
  // This is the person MakeJianwen created; if he is not found, the city below is null and the map
  // effect is skipped.
  CGeneral* e = P(509);
  CGeneral* a = P(419);
  CGeneral* b = P(422);
  CGeneral* p426 = P(426);
  // Read before e dies, since the notice and the map effect need his city.
  CCity* y = e ? e->City() : nullptr;
  {
    EventNotify(a ? a->City() : nullptr);
    CEventMusic music(17);
    CEventScriptBuilder s;
    s.Box(10170).Box(10171).Card(1, a).Card(2, b).LR(10172).UL(10173).LR(10174).UL(10175).LR(10176).UL(10177);
    s.LR(10178).Box(10179).Box(10180).MapOf(e).Card(3, e).LRH(10181).Drop(3).Card(1, a).Card(2, b).LR(10182);
    s.UL(10183).Ctr(10184).Box(10185).Play();
    EventNotify(y);
    // The music is held while effect 7 sounds and resumes once the wait for it returns, just
    // before the second script.
    theSoundManager.PauseMusic();
    EventEffect(7);
    if (y) g_World.MapEffect().Play(CMapEffect::kOccupation, y->Position(), CMapEffect::kPlayOnceAndWait, 1, -1);
    theSoundManager.WaitEffect(7, 0);
    theSoundManager.ResumeMusic();
    CEventScriptBuilder t;
    t.Card(1, a).Card(2, b).LR(10186).UL(10187).LR(10188).UL(10189).Ctr(10190).Card(2, p426).UL(10191).LR(10192);
    t.Ctr(10193).UL(10194).UL(10195).Card(2, b).LR(10196).UL(10197).Box(10198).Box(10199).Play();
  }
  // Both events are marked before the deaths, and each death message is shown before the death it
  // precedes.
  g_World.MarkEventDone(42);
  g_World.MarkEventDone(43);
  EventMessage(10202);
  Dies(p426);
  EventMessage(10201);
  Dies(P(425));
  Dies(e);
  Count(42);
  // Tested after the three deaths, so what counts is a's standing at that point. If he is king in
  // his own right he takes a new name and the id 512, after which a lookup of 419 no longer finds
  // him; code that needs him later must use the new id.
  if (a && a->IsInUse() && a->IsKing()) {
    EventMessage(10203);
    a->SetName("영락제");
    a->IdField() = 512;
    if (b) {
      b->LoyaltyField().Assign(100);
      b->SetIncited(false);
    }
    g_World.Chronicle().AddEvent(kChronicleWorld, EventText(9206), nullptr);
  }
}

void ActEvent44() {
  CNation* n = N(0);
  CCity* y = FindCityByCode(0);
  CGeneral* a = P(501);
  CGeneral* b = P(502);
  CGeneral* o = y ? y->OtherGeneral(a, b) : nullptr;
  // Without city 0 the event ends here unmarked. The third speaker above may be null when the city
  // has nobody else.
  if (!y) return;
  EventNotify(y);
  EventMessage(10204);
  EventTalk(44, {a, b, o, y});
  EventEffect(0);
  EventMessage(10230);
  y->UnlockBranch(13);
  g_World.MarkEventDone(44);
  g_World.Chronicle().AddEvent(kChronicleWorld, EventText(9207), nullptr);
  // The world entry is written in every case, the nation's own entry just when a player holds
  // nation 0.
  if (n && n->IsPlayer()) g_World.Chronicle().AddEvent(kChronicleNation, EventText(9289), n);
  Count(44);
}

void ActEvent45() {
  CNation* n48 = N(48);
  CNation* n47 = N(47);
  CGeneral* a = P(451);
  CGeneral* b = P(457);
  CGeneral* s47 = n47 ? n47->StrongestGeneral(b, nullptr) : nullptr;
  CGeneral t, u;
  // The two speakers are locals of the whole function, because the script holds their addresses
  // until Play at the end.
  Temporary(t, "타하르텐", 329);
  Temporary(u, "장군", 323);
  CEventScriptBuilder s;
  s.Map(CMapPoint(68, 102)).Box(10231).Box(10232).Card(1, &t).Card(2, &u).UL(10233).LR(10234).UL(10235).LR(10236);
  s.UL(10237).Box(10238).Box(10239).MapOf(b).Card(1, b).Card(2, s47).LR(10240).UL(10241).LR(10242).LR(10243);
  s.LR(10244).LR(10245).Ctr(10246).UL(10247).UL(10248).MapOf(a).Box(10249).Box(10250).Card(3, a).LRH(10251);
  s.LRH(10252).Box(10253).Play(17);
  g_World.MarkEventDone(45);
  // The mutual friendship drops to 0 after the scene, and only when both nations exist; the event
  // is marked done either way.
  if (n48 && n47) n48->SetFriendshipMutual(n47, 0);
  Count(45);
}

// The question here decides what follows. An answer of 1 costs the king's city gold and marks
// event 47 done; any other answer leaves 47 unmarked. Event 46 itself is marked in both cases.
void ActEvent46() {
  CNation* n = N(52);
  CGeneral* k = P(403);
  CGeneral* e = PickGeneralOfAreaZero(n);
  if (!e) return;
  CCity* y = k ? k->City() : nullptr;
  EventNotify(y);
  CEventScriptBuilder s;
  s.Box(10556).Card(1, k).Card(2, e).UL(10557).LR(10558, {{e, k}}).LR(10559).UL(10560).LR(10561).UL(10562);
  s.LR(10563).Ask(21, EventText(10564, {{}, y})).UL(10565).LR(10566).End().UL(10567).LR(10568);
  if (s.Play(16) == 1) {
    g_World.MarkEventDone(47);
    // The payment stops at zero: 25000 leaves 15000, while 4000 leaves 0 instead of wrapping.
    if (y) y->GoldField() = static_cast<u16>(y->Gold() > 10000 ? y->Gold() - 10000 : 0);
  }
  g_World.MarkEventDone(46);
  Count(46);
}

void ActEvent48() {
  CNation* n = N(52);
  CCity* y = FindCityByCode(60);
  CGeneral* k = P(403);
  CGeneral* e = PickGeneralOfAreaZero(n);
  if (!e) return;
  EventNotify(y);
  EventTalk(48, {k, e});
  EventEffect(0);
  EventMessage(10573);
  if (y) y->RaiseTech(CCity::kTechArchitecture, 12, false, false);
  // The popup needs the item record, but the handover below does its own lookup, so a missing item
  // skips both while the chronicle entry is still written.
  if (CCultureItem* item = FindCultureItemByCode(128)) ShowCultureItemPopup(item, EventText(10574));
  GiveItem(n, 128);
  g_World.Chronicle().AddEvent(kChronicleWorld | kChronicleNation | kChronicleCulture, EventText(9228), n);
  g_World.MarkEventDone(48);
  Count(48);
}

// A missing person 482 leaves the king and nation null. GiveItem then does nothing and the
// nation's entry is skipped, but the event is still marked and counted.
void ActEvent49() {
  CGeneral* p = P(482);
  CGeneral* k = p ? p->King() : nullptr;
  CNation* m = p ? p->Nation() : nullptr;
  EventNotify(k ? k->City() : nullptr);
  const CEventText pk{{p, k}};
  CEventScriptBuilder s;
  s.Card(1, k).Card(2, p).UL(10575, {{k}}).UL(10576, {{k}}).LR(10577, pk).UL(10578, {{k}}).LR(10579, pk);
  s.UL(10580, {{k}}).LR(10581, pk).UL(10582, {{k}}).LR(10583).LR(10584).LR(10585).UL(10586, {{k}}).LR(10587);
  s.Effect(0);
  // The item picture joins the script only if the record exists, and it has to be added before
  // Play runs the script.
  if (CCultureItem* item = FindCultureItemByCode(130)) s.CultureItem(item, EventText(10588));
  s.Play(16);
  GiveItem(m, 130);
  g_World.Chronicle().AddEvent(kChronicleWorld, EventText(9229), nullptr);
  if (m && m->IsPlayer()) g_World.Chronicle().AddEvent(kChronicleNation | kChronicleCulture, EventText(9229), m);
  g_World.MarkEventDone(49);
  Count(49);
}

// Two independent awards, neither marked as an event. What stops a repeat is the ownership test:
// once a nation holds the item, that branch stays shut.
void ActEvent52() {
  CCity* c60 = FindCityByCode(60);
  // The chance is rolled last, so a random number is drawn only when the rest holds. The year test
  // passes from 1391 on.
  if (!AnyNationOwnsCultureItem(128) && g_World.Year() > 1390 && c60 && c60->OwnerNation() && Chance(30))
    AwardCultureItemToCity(128, c60);
  CCity* c6 = FindCityByCode(6);
  // Item 130 can come this way only while person 482 is not found; with him in the world,
  // ActEvent49 is the way to it.
  if (!AnyNationOwnsCultureItem(130) && !P(482) && c6 && c6->OwnerNation() && Chance(30))
    AwardCultureItemToCity(130, c6);
}
