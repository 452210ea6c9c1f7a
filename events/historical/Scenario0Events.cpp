// The historical events of the first scenario: the proclamation of person 32 and his
// consorts, his court, the test of person 33's loyalty, the new name of nation 28, two
// meetings and a turn of nation 19 against nation 27.
#include <algorithm>

#include "app/sound/SoundManager.h"
#include "dialogs/Chronicle.h"
#include "events/EventStaging.h"
#include "events/Events.h"
#include "events/historical/HistoricalEvents.h"
#include "events/historical/LaterEvents.h"
#include "events/scenes/TalkScene.h"
#include "turn/PlayerSlot.h"
#include "turn/Turn.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/text/Message.h"

namespace {

CGeneral* P(u16 id) { return FindGeneralById(id); }
CNation* N(u8 code) { return FindNationByCode(code); }

// The year is held within 1188 to 1500 before it is narrowed to u16: 1180 is stored as 1188, 1250
// stays 1250.
u16 MarriageYear() { return static_cast<u16>(std::clamp<u32>(g_World.Year(), 1188, 1500)); }

// A consort of the proclamation, married to the given husband.
void MakeEventConsort(CWife* w, const char* name, u8 id, u8 face, u8 skill, const CGeneral* husband) {
  if (!w) return;
  // Cleared first, since the lines below set only some of the fields and a reused slot must not
  // keep old values.
  w->Clear();
  w->SetName(name);
  w->IdField() = id;
  w->FaceField() = face;
  w->SetOriginArea(4);
  // The husband is the record the person was found in, not the index of his id.
  w->SetHusband(husband ? husband->Index() : kPersonCount);
  // kPersonCount stands for "no person" here, as it does above for a missing husband.
  w->FatherField() = kPersonCount;
  w->SkillField().Assign(skill);
  w->StateAssign(CWife::kStateMarried);
  w->SetBuiltIn(true);
}

void Chronicle(u8 kind, u32 message, const CNation* nation) {
  g_World.Chronicle().AddEvent(kind, MessageText(message), nation);
}

}  // namespace

void MakeConsortKhulan(CWife* w, const CGeneral* husband) { MakeEventConsort(w, "크란", 57, 54, 5, husband); }
void MakeConsortYesui(CWife* w, const CGeneral* husband) { MakeEventConsort(w, "예스이", 111, 160, 6, husband); }
void MakeConsortYesugen(CWife* w, const CGeneral* husband) { MakeEventConsort(w, "예스겐", 112, 173, 9, husband); }

// Fills the record only. PlayEvent0 adds him to the city's list after the player accepts, so a
// refusal can still withdraw him.
void MakePersonNayaa(CGeneral* p, const CGeneral* king) {
  if (!p) return;
  p->Reset();
  p->SetName("나야아");
  p->IdField() = 313;
  p->FaceField() = 217;
  p->SetOriginArea(4);
  // Without a king or a city for the king, both city and position stay as Reset left them.
  if (const CCity* city = king ? king->City() : nullptr) {
    p->SetCity(g_World.IndexOf(city));
    p->PositionField() = city->Position();
  }
  p->SetBirthYear(1166);
  p->SetBirthSeason(0);
  p->ServiceYearField().Assign(g_World.Year());
  p->PoliticsField() = 65;
  p->BattleField() = 54;
  p->WitsField() = 74;
  p->LoyaltyField().Assign(95);
  p->SetTroopAptitude(0, 2);
  p->SetTroopAptitude(1, 2);
  p->SetTroopAptitude(2, 3);
  p->GainSpecialty(2);
  p->KindAssign(CGeneral::kKindGeneral);
  p->MortalityAssign(4);
  p->PersonalityAssign(1);
  p->SetTroopType(0);
  p->SetActed(false);
  p->SetBuiltIn(true);
}

// Offers one consort together with a new general; if the player declines, two other consorts come
// instead. Both endings mark event 0 done, while the early returns leave it open for another try.
void PlayEvent0() {
  CGeneral* k = P(32);
  if (!k) return;
  CNation* kn = k->Nation();
  CGeneral* g = kn ? kn->BestGeneralInCapital(nullptr) : nullptr;
  // Both free slots are found before either is filled, so a shortage of one leaves no half-made
  // record behind.
  CWife* w1 = g_World.FreeWifeSlot();
  CGeneral* p = g_World.FreePersonSlot();
  if (!w1 || !p) return;
  MakeConsortKhulan(w1, k);
  MakePersonNayaa(p, k);
  CEventMusic music(TalkSceneMusic(0));
  CEventScriptBuilder s;
  s.MapOf(k).Box(4000).Box(4001).Card(1, k).Card(2, g).LR(4002, {{g, k}}).UL(4003).Ctr(4004).UL(4005, {{k}});
  s.ConsortCard(2, w1).LR(4006).UL(4007).Card(2, p).LR(4008).UL(4009).ConsortCard(2, w1).LR(4010).UL(4011);
  s.LR(4012).UL(4013).LR(4014).Ask(13, EventText(4015)).UL(4016, {{k}}).Box(4017).Effect(0).Box(4018).Effect(0);
  s.Box(4019).End().UL(4020).Box(4021);
  // A non-zero result means the offer was accepted. Only now does the general enter the city's
  // list and do the scores and the marriage year count.
  if (s.Play(CEventScript::kKeepMusic) != 0) {
    if (CCity* city = p->City()) city->AddGeneral(p, false);
    AddRecruitScore(kn, p);
    AddClanScore(kn);
    w1->MarriageYearField().Assign(MarriageYear());
    g_World.MarkEventDone(0);
    return;
  }
  // Declined: the first offer leaves no trace.
  w1->Clear();
  WithdrawOfferedPerson(p);
  // The search comes after w1 was cleared, so that the slot of the declined consort can serve
  // again.
  CWife* w2 = g_World.FreeWifeSlot();
  if (!w2) return;
  // The second consort is filled in before the next search, which could otherwise hand back the
  // same record.
  MakeConsortYesui(w2, k);
  CWife* w3 = g_World.FreeWifeSlot();
  if (!w3) return;
  MakeConsortYesugen(w3, k);
  // The second scene changes the tune, and its script is told to keep the music; Restore below
  // ends it.
  music.Play(16);
  CEventScriptBuilder t;
  t.MapOf(k).Card(1, k).Card(2, g).LR(4022, {{g, k}}).UL(4023).LR(4024).UL(4025).Ctr(4026).ConsortCard(2, w2);
  t.LR(4027).ConsortCard(2, w3).LR(4028).UL(4029).Effect(0).Box(4030);
  t.Play(CEventScript::kKeepMusic);
  w2->MarriageYearField().Assign(MarriageYear());
  w3->MarriageYearField().Assign(MarriageYear());
  // Scored twice, once for each of the two consorts.
  AddClanScore(kn);
  AddClanScore(kn);
  music.Restore();
  g_World.MarkEventDone(0);
}

void PlayEvent2() {
  CGeneral* p32 = P(32);
  CGeneral* p35 = P(35);
  if (const CCity* city = p32 ? p32->City() : nullptr) city->NotifyMainWindow(true);
  EventMessage(4031);
  EventTalk(2, {p32, P(33), P(34), p35, P(37)});
  EventMessage(4052);
  // The effect and message 4053 appear only when there is loyalty to gain; at 100 already, the
  // scene goes straight to the chronicle.
  if (p35 && p35->Loyalty() < 100) {
    EventEffect(0);
    EventMessage(4053);
    p35->LoyaltyField().Assign(100);
  }
  g_World.MarkEventDone(2);
  Chronicle(kChronicleWorld, 9201, nullptr);
  // The world line is written in any case; the nation's own line is added only when person 35
  // serves the player.
  if (p35 && p35->IsUnderPlayer()) Chronicle(kChronicleNation, 9201, p35->Nation());
}

void PlayEvent4() {
  CGeneral* a = P(33);
  CGeneral* b = P(34);
  CGeneral* k = P(32);
  CCity* home = k ? k->City() : nullptr;
  // Person 33 and the city of person 32 are required, and without them the event stays open.
  // Person 34 and the other general are not tested here.
  if (!a || !home) return;
  CGeneral* o = home->OtherGeneral(a, b);
  // These two exist only for the scene. The script holds their addresses, so they must outlive
  // Play.
  CGeneral merchant, envoy;
  MakeEventPersonMerchant(&merchant);
  MakeEventPersonEnvoy(&envoy);
  home->NotifyMainWindow(true);
  EventMessage(4057);
  EventMessage(4058);
  const u32 loyalty = a->Loyalty();
  // Read once before the scene and used for both the script and the outcome, so that the ending
  // shown matches what happens. 80 counts as loyal, 79 does not.
  const bool loyal = loyalty >= 80;
  CEventScriptBuilder s;
  s.Card(1, k).UL(4059, {{k}}).Card(2, o).LR(4060, {{o, k, a}}).UL(4061).Ctr(4062).UL(4063).Card(2, &merchant);
  s.LR(4064).UL(4065).Ctr(4066).Card(2, b).LR(4067).Ask(14, EventText(4068)).UL(4069).Drop(2).Ctr(4070);
  // The jump is counted in builder calls: 1 leads to the next one, UL(4078), and 10 leads past the
  // following End to UL(4084). Adding or removing a call in between means changing the 10.
  s.Card(2, &envoy).LR(4071).UL(4072).Drop(2).Ctr(4073).Ctr(4074).Ctr(4075).Ctr(4076).End().Jump(loyal ? 1 : 10);
  s.UL(4078).Drop(2).Ctr(4079).Card(2, a).LR(4080).UL(4081).LR(4082).Box(4083).End();
  s.UL(4084).Drop(2).Ctr(4085).Drop(1).Card(3, a).LRH(4086);
  const int answer = s.Play(TalkSceneMusic(0));
  // Answer 1 kills him whatever his loyalty; with another answer the loyalty decides between
  // reward and revolt.
  if (answer == 1) {
    AnnounceNaturalDeath(a);
    a->Die(nullptr, false);
  } else if (loyal) {
    // Lowered by one but held at 0, because an unsigned value would wrap around: 4 becomes 3, 0
    // stays 0.
    a->MortalityAssign(a->Mortality() > 0 ? a->Mortality() - 1u : 0u);
    a->LoyaltyField().Assign(100);
  } else {
    CCity* city = a->City();
    // He is made lord of his city, unless he already is, before the revolt starts.
    if (city && city->Lord() != a) city->MakeLord(a);
    Rebel(a, true, true);
  }
  g_World.MarkEventDone(4);
}

void PlayEvent7() {
  CNation* n = N(28);
  EventMessage(4118);
  EventMessage(4119);
  if (n) n->SetName("가마쿠라 막부");
  g_World.MarkEventDone(7);
  // Chain 0 open without its follow-up: the follow-up would rename the nation again.
  u32& bits = g_World.StoryBits();
  // Only bit 0 is cleared, and only while bit 1 is unset: a value of 5 becomes 4, while 3 and 7
  // stay as they are.
  if (g_World.Option(kOptionScenario) == 0 && (bits & 1u) && !(bits & 2u)) bits &= ~1u;
  Chronicle(kChronicleWorld, 9202, nullptr);
}

// A talk between persons 151 and 142 with no effect on the world except the done bit.
void PlayEvent8() {
  CGeneral* a = P(151);
  CGeneral* b = P(142);
  CEventScriptBuilder s;
  s.MapOf(a).Box(4120).Card(1, a).Card(2, b).UL(4121).LR(4122).UL(4123).LR(4124).UL(4125).LR(4126).LR(4127);
  s.UL(4128).UL(4129).LR(4130).Box(4131);
  s.Play(TalkSceneMusic(8));
  g_World.MarkEventDone(8);
}

void PlayEvent9() {
  // The music is held here and the script plays with kKeepMusic, so that one tune can run on into
  // the talk that follows.
  CEventMusic music(TalkSceneMusic(9));
  CGeneral* p150 = P(150);
  CEventScriptBuilder s;
  s.Map(CMapPoint(46, 56)).Box(4132).Box(4133).Box(4134).Card(1, p150).Card(2, P(137)).UL(4135).LR(4136);
  s.UL(4137).LR(4138).UL(4139).MapOf(p150).Box(4140);
  s.Play(CEventScript::kKeepMusic);
  EventTalk(9, {p150, FindWifeById(0), P(151), P(153)});
  theSoundManager.StopMusic(0);
  EventMessage(4157);
  EventMessage(4158);
  CNation* n0 = N(0);
  CNation* n2 = N(2);
  CCity* from = n0 ? n0->Capital() : nullptr;
  CCity* to = n2 ? n2->Capital() : nullptr;
  if (from) {
    // A quarter, rounded down, changes hands: 1003 gold gives 250 and leaves 753. The receiver is
    // capped at 50000, so 49900 plus 250 ends at 50000 and the rest is lost. The sum is made in
    // u32 to keep it from overflowing u16 before the cap applies.
    const u16 g = static_cast<u16>(from->Gold() / 4);
    from->GoldField() = static_cast<u16>(from->Gold() - g);
    if (to) to->GoldField() = static_cast<u16>(std::min<u32>(50000, static_cast<u32>(to->Gold()) + g));
  }
  if (n0) n0->SetTarget(N(1));
  g_World.MarkEventDone(9);
  music.Restore();
}

void PlayEvent13() {
  CNation* n19 = N(19);
  CNation* n27 = N(27);
  CGeneral* k1 = n19 ? n19->King() : nullptr;
  CGeneral* k2 = n27 ? n27->King() : nullptr;
  CEventScriptBuilder s;
  s.MapOf(k1).Box(4218).Box(4219).Card(1, k1).UL(4220).Card(2, k2).LR(4221).LR(4222).UL(4223).UL(4224).Box(4225);
  s.Play(TalkSceneMusic(13));
  // The lasting result of the scene: nation 19 now targets nation 27. The event is finished even
  // if nation 19 is gone.
  if (n19) n19->SetTarget(n27);
  g_World.MarkEventDone(13);
}

// These go through PlayHistoricalAction and not straight to the scenes, so that an installed entry
// can catch them.
void ActEvent0() { PlayHistoricalAction(0); }
void ActEvent2() { PlayHistoricalAction(2); }
void ActEvent4() { PlayHistoricalAction(4); }
void ActEvent7() { PlayHistoricalAction(7); }
void ActEvent8() { PlayHistoricalAction(8); }
void ActEvent9() { PlayHistoricalAction(9); }
void ActEvent13() { PlayHistoricalAction(13); }
