// The historical events of the second scenario: the inventions and their fallback, the
// prince's visit, the archer and the governor, the disaster of city 28 and the stranger who
// offers his service.
#include <algorithm>

#include "app/sound/SoundManager.h"
#include "dialogs/Chronicle.h"
#include "dialogs/Dialogs.h"
#include "events/EventStaging.h"
#include "events/Events.h"
#include "events/historical/HistoricalEvents.h"
#include "events/historical/LaterEvents.h"
#include "events/scenes/TalkScene.h"
#include "turn/PlayerSlot.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/city/CultureItem.h"
#include "world/map/CellRules.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/text/Message.h"

namespace {

CGeneral* P(u16 id) { return FindGeneralById(id); }
CCity* C(u8 code) { return FindCityByCode(code); }

// The kinds are combined as bits, so one AddEvent call covers all three.
constexpr u8 kChronicleAll = kChronicleWorld | kChronicleNation | kChronicleCulture;

// The item goes to the nation with its score.
void GiveItem(CNation* nation, u8 code) {
  CCultureItem* item = FindCultureItemByCode(code);
  // With no nation or no such item there is neither a transfer nor a score; Invention still writes
  // its chronicle line and marks the event.
  if (!nation || !item) return;
  nation->AcquireCultureItem(item, true, true, nullptr);
  AddItemScore(nation, 3);
}

// Events 15, 16 and 18: the inventor brings his invention home.
void Invention(u32 event, CGeneral* x, CEventScriptBuilder& script, u8 code, u32 chronicle) {
  // The scene plays first and the item changes hands afterwards. The script must therefore be
  // complete when it is passed in.
  script.Play(TalkSceneMusic(event));
  CNation* nation = x ? x->Nation() : nullptr;
  GiveItem(nation, code);
  g_World.Chronicle().AddEvent(kChronicleAll, MessageText(chronicle), nation);
  g_World.MarkEventDone(event);
}

// Uses four texts in a row: with first = 4231 the inventor speaks 4231 to 4233 and the item is
// shown with 4234. Event 16 continues at 4235.
void InventorScript(CEventScriptBuilder& s, CGeneral* x, u32 first, u8 code) {
  s.MapOf(x).Card(3, x).LRH(first).LRH(first + 1).LRH(first + 2).Effect(0);
  s.CultureItem(FindCultureItemByCode(code), EventText(first + 3));
}

bool Owned(const CCity* city) { return city && city->OwnerNation(); }

}  // namespace

void MakePersonTell(CGeneral* p) {
  if (!p) return;
  p->Reset();
  p->SetName("윌리엄 텔");
  p->IdField() = 314;
  p->FaceField() = 87;
  p->SetOriginArea(28);
  // He belongs to no city, even though he is placed on the cell of city 3.
  p->SetCity(CGeneral::kNoCity);
  if (const CCity* city = C(3))
    p->PositionField() = city->Position();
  else
    RandomMapPoint(p->PositionField());
  p->SetBirthYear(1277);
  p->SetBirthSeason(0);
  p->ServiceYearField().Assign(1500);
  p->PoliticsField() = 7;
  p->BattleField() = 85;
  p->WitsField() = 55;
  p->LoyaltyField().Assign(0);
  p->SetTroopAptitude(1, 5);
  p->GainSpecialty(0);
  p->GainSpecialty(8);
  p->KindAssign(CGeneral::kKindFree);
  p->MortalityAssign(4);
  p->PersonalityAssign(0);
  p->SetTroopType(0);
  p->SetActed(false);
  p->SetBuiltIn(true);
}

// Fills the record only; PlayEvent17 adds him to the city's list if he is taken into service. With
// no city given, city and position stay as Reset left them.
void MakePersonDante(CGeneral* p, const CCity* city) {
  if (!p) return;
  p->Reset();
  p->SetName("단테");
  p->IdField() = 295;
  p->FaceField() = 89;
  p->SetOriginArea(29);
  if (city) {
    p->SetCity(g_World.IndexOf(city));
    p->PositionField() = city->Position();
  }
  p->SetBirthYear(1265);
  p->SetBirthSeason(0);
  p->ServiceYearField().Assign(g_World.Year());
  p->PoliticsField() = 76;
  p->BattleField() = 44;
  p->WitsField() = 67;
  p->LoyaltyField().Assign(95);
  p->SetTroopAptitude(0, 2);
  p->SetTroopAptitude(1, 1);
  p->SetTroopAptitude(2, 2);
  p->GainSpecialty(3);
  p->GainSpecialty(4);
  p->KindAssign(CGeneral::kKindGeneral);
  p->MortalityAssign(4);
  p->PersonalityAssign(1);
  p->SetTroopType(0);
  p->SetActed(false);
  p->SetBuiltIn(true);
}

// The fallback for inventions that no nation owns yet. It sets no done bit, so event 1 can be
// tried again in a later spring, and one call may award several items.
void PlayEvent1() {
  struct Try {
    u8 item;
    u16 inventor;  // 0: the year decides
    u8 city;
  };
  // Items 102, 103 and 106 have the inventors of events 15, 16 and 18; item 105 has none and waits
  // for the year.
  static constexpr Try kTries[] = {{102, 282, 1}, {103, 267, 6}, {105, 0, 6}, {106, 229, 47}};
  for (const Try& t : kTries) {
    if (AnyNationOwnsCultureItem(t.item)) continue;
    // While the inventor can still be found, his item is left to his own event. Item 105 is held
    // back until 1322: in 1321 it is skipped, in 1322 it may be awarded.
    if (t.inventor != 0 ? P(t.inventor) != nullptr : g_World.Year() < 1322) continue;
    CCity* city = C(t.city);
    // The ownership test comes first, so no chance is rolled for a city without a nation.
    if (!Owned(city) || !Chance(30)) continue;
    AwardCultureItemToCity(t.item, city);
  }
}

void PlayEvent6() {
  CGeneral* p = P(199);
  CCity* c = C(27);
  if (!c) return;
  // The prince exists only for this scene and must live until Play returns, since the script
  // points to him.
  CGeneral prince;
  MakeEventPersonPrince(&prince);
  CEventScriptBuilder s;
  s.MapCity(c).Box(4106).Box(4107).Card(2, p).Card(1, &prince).LR(4108).LR(4109).UL(4110).Ctr(4111).LR(4112);
  s.Ctr(4113).LR(4114).Box(4115).Box(4116).Box(4117);
  s.Play(TalkSceneMusic(6));
  // He dies after the scene because the script still shows his card. If he is already gone, the
  // event is finished all the same.
  if (p) p->Die(nullptr, false);
  g_World.MarkEventDone(6);
}

void PlayEvent11() {
  CCity* c = C(3);
  if (!c) return;
  // City and free slot are both secured before anything is written, so a failure here changes
  // nothing and leaves the event open.
  CGeneral* t = g_World.FreePersonSlot();
  if (!t) return;
  MakePersonTell(t);
  CGeneral governor, peasant;
  MakeEventPersonGovernor(&governor);
  MakeEventPersonPeasant(&peasant);
  CEventMusic music(TalkSceneMusic(11));
  CEventScriptBuilder s;
  s.MapCity(c).Box(4190).Box(4191).Card(1, &governor).Effect(53).UL(4192).Card(2, t).Ctr(4193).UL(4194).LR(4195);
  s.UL(4196).Ctr(4197).UL(4198).Ctr(4199);
  s.Play(CEventScript::kKeepMusic);
  EventTalk(11, {t, &governor, &peasant});
  EventMessage(4213);
  // The owner of city 3 is recorded as his former nation; if the city has no owner, the field
  // stays as MakePersonTell left it.
  if (const CNation* owner = c->OwnerNation()) t->SetFormerNation(g_World.IndexOf(owner));
  g_World.MarkEventDone(11);
  music.Restore();
}

void PlayEvent14() {
  CCity* c = C(28);
  if (!c) return;
  CGeneral* p = P(195);
  CEventMusic music(TalkSceneMusic(14));
  c->NotifyMainWindow(true);
  if (p) p->Say(EventText(4226));
  EventEffect(19);
  EventMessage(4227);
  // Effect 33 is started before message 4228 and stopped after it, so that it accompanies this
  // message alone.
  theSoundManager.PlayEffect(33, TRUE, 1, 0);
  EventMessage(4228);
  theSoundManager.StopEffect(33, 0, TRUE);
  music.Restore();
  // The damage is applied once the messages are through, defence first and then the soldiers.
  c->ReduceDefense(100, true);
  c->ClampSoldiers();
  g_World.MarkEventDone(14);
}

void PlayEvent15() {
  CGeneral* x = P(282);
  CEventScriptBuilder s;
  // The item code is given twice, here for the picture and below for the transfer; the two must
  // match.
  InventorScript(s, x, 4231, 102);
  Invention(15, x, s, 102, 9224);
}

void PlayEvent16() {
  CGeneral* x = P(267);
  CEventScriptBuilder s;
  InventorScript(s, x, 4235, 103);
  Invention(16, x, s, 103, 9225);
}

void PlayEvent17() {
  static constexpr u8 kCities[] = {3, 6, 41};
  // One of the cities 3, 6 and 41 is drawn, with Random(3) as the index. If the drawn city is not
  // found, the event stays open and no other is tried.
  CCity* c = C(kCities[Random(3)]);
  if (!c) return;
  CGeneral* k = c->OwnerKing();
  CNation* kn = k ? k->Nation() : nullptr;
  CGeneral* p = g_World.FreePersonSlot();
  if (!p) return;
  // The record has to be complete before the question is asked, because the script shows his card.
  MakePersonDante(p, c);
  CEventScriptBuilder s;
  s.MapCity(c).Box(4239, {{}, nullptr, kn}).Card(1, k).Card(2, p).LR(4240).LR(4241, {{k}}).LR(4242);
  s.Ask(17, "이 자를\n등용합니까?").UL(4243).LR(4244, {{k}}).LR(4245).Effect(0);
  s.CultureItem(FindCultureItemByCode(105), EventText(4246)).End().UL(4247).LR(4248);
  if (s.Play(TalkSceneMusic(17)) == 0) {
    // Refused: he leaves as if he had never come.
    WithdrawOfferedPerson(p);
  } else {
    c->AddGeneral(p, false);
    AddRecruitScore(kn, p);
    GiveItem(kn, 105);
    g_World.Chronicle().AddEvent(kChronicleAll, MessageText(9226), kn);
  }
  // Set after either answer, so the offer is made only once.
  g_World.MarkEventDone(17);
}

void PlayEvent18() {
  CGeneral* x = P(229);
  CGeneral* k = x ? x->King() : nullptr;
  CNation* kn = k ? k->Nation() : nullptr;
  CEventScriptBuilder s;
  // Unlike events 15 and 16 this scene is set at the king's place and has its own dialogue, so it
  // does not use InventorScript; the ending through Invention is the same.
  s.MapOf(k).Box(4249, {{k}, nullptr, kn}).Card(1, k).Card(2, x).LR(4250, {{k}}).UL(4251);
  s.LR(4252, {{k}, nullptr, kn}).LR(4253).UL(4254).UL(4255).Effect(0);
  s.CultureItem(FindCultureItemByCode(106), EventText(4256));
  Invention(18, x, s, 106, 9227);
}

// Item and person numbers play no part here: each action passes on only its event number, which
// must have a case in PlayHistoricalActionItself.
void ActEvent1() { PlayHistoricalAction(1); }
void ActEvent6() { PlayHistoricalAction(6); }
void ActEvent11() { PlayHistoricalAction(11); }
void ActEvent14() { PlayHistoricalAction(14); }
void ActEvent15() { PlayHistoricalAction(15); }
void ActEvent16() { PlayHistoricalAction(16); }
void ActEvent17() { PlayHistoricalAction(17); }
void ActEvent18() { PlayHistoricalAction(18); }
