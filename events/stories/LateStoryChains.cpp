/*
 * Plays story chains 8 to 15, each an opening and a follow-up reached through two tables. An
 * opening shows its scenes and sets the chain's open bit in the world's StoryBits. A follow-up
 * gets a previous owner's code and a city, tests the world, and either returns, closes the chain
 * without a scene, or stages the ending with ability raises and two chronicle lines. Staging goes
 * through CStaging, which holds the music for its scope.
 */
#include "events/stories/LateStoryChains.h"

#include <algorithm>
#include <initializer_list>

#include "app/sound/SoundManager.h"
#include "dialogs/Chronicle.h"
#include "events/EventStaging.h"
#include "events/Events.h"
#include "events/stories/Stories.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

// Counted up in CStaging::Chronicle, so a chain that closes without its scene adds nothing.
CLateStoryCounts g_LateStoryCounts;

namespace {

constexpr int kFollowUpMusic = 16;
constexpr u32 kGeneralsOfNation = kPersonQueryInUse | kPersonQueryKindGeneral;

CGeneral* P(u16 id) { return FindGeneralById(id); }
CNation* NationOf(u32 chain) { return FindNationByCode(StoryChain[chain].nationCode); }
void Open(u32 chain) { g_World.StoryBits() |= StoryOpenBit(chain); }
// Done is set and open cleared in one assignment; the bits of other chains stay as they were.
void Close(u32 chain) { g_World.StoryBits() = (g_World.StoryBits() | StoryDoneBit(chain)) & ~StoryOpenBit(chain); }
void StartMusic(int id) { theSoundManager.PlayMusic(id, TRUE, FALSE); }
void Message(u32 n) { g_StoryServices.m_message(EventText(n)); }
const char* T(u32 n) { return EventText(n); }

// More than a test: when the ruler is missing or belongs to another nation, the chain is closed
// here. Callers just return on false.
bool RulerHolds(u32 chain) {
  const CGeneral* ruler = P(StoryChain[chain].rulerId);
  if (ruler && ruler->Nation() == NationOf(chain)) return true;
  Close(chain);
  return false;
}
bool InNation(const CGeneral* p, const CNation* nation) { return p && nation && p->Nation() == nation; }
// Exists, is in use, is a general and is in the nation.
bool ServesAsGeneral(const CGeneral* p, const CNation* nation) {
  return p && p->IsInUse() && p->IsGeneral() && InNation(p, nation);
}
bool Owned(u8 code, const CNation* nation) {
  const CCity* city = FindCityByCode(code);
  return city && nation && city->OwnerNation() == nation;
}
// Stricter than Owned, which does not ask whether the city is placed.
bool PlacedAndOwned(u8 code, const CNation* nation) {
  const CCity* city = FindCityByCode(code);
  return city && city->IsPlaced() && nation && city->OwnerNation() == nation;
}
bool AllPlacedAndOwned(std::initializer_list<u8> codes, const CNation* nation) {
  for (u8 code : codes)
    if (!PlacedAndOwned(code, nation)) return false;
  return true;
}
// The nation's generals by rank; those passed are skipped.
CGeneral* FirstByRank(const CNation* nation, const CGeneral* skip1 = nullptr, const CGeneral* skip2 = nullptr) {
  if (!nation) return nullptr;
  CGeneralList generals;
  generals.CollectOfNation(nation, kGeneralsOfNation);
  generals.SortByKey(7, false);
  // The first general not skipped wins. The default null skips match nobody, and null comes back
  // when the nation has no one else.
  for (CGeneral* g : generals)
    if (g != skip1 && g != skip2) return g;
  return nullptr;
}

// Messages are used up in the order politics, battle, wits, and a flag that is false takes none.
// With {10487} and only battle set, 10487 goes with the battle raise. A flag that finds no message
// left raises nothing.
void Raise(CGeneral* p, u32 amount, std::initializer_list<u32> messages, bool politics, bool battle, bool wits) {
  auto next = messages.begin();
  if (politics && next != messages.end()) RaisePoliticsWithNotice(p, amount, T(*next++));
  if (battle && next != messages.end()) RaiseBattleWithNotice(p, amount, T(*next++));
  if (wits && next != messages.end()) RaiseWitsWithNotice(p, amount, T(*next++));
}
// Needs three consecutive messages: first 10293 uses 10293, 10294 and 10295.
void Raise3(CGeneral* p, u32 amount, u32 first) { Raise(p, amount, {first, first + 1, first + 2}, true, true, true); }

// The follow-up's staging: music 16 while it plays, the two chronicle lines at its end.
class CStaging {
 public:
  // The current music is read in the initializer list, before the body replaces it. Follow-ups
  // create this object only after their last early return, so a failed condition does not touch
  // the music.
  explicit CStaging(u32 chain) : m_chain(chain), m_music(theSoundManager.CurrentMusic()) { StartMusic(kFollowUpMusic); }
  // The world line carries no nation, the second one the chain's nation. Call it once per staging,
  // because it also counts the follow-up.
  void Chronicle(u32 world, u32 own) {
    g_World.Chronicle().AddEvent(kChronicleWorld, T(world), nullptr);
    g_World.Chronicle().AddEvent(kChronicleNation | kChronicleWar, T(own), NationOf(m_chain));
    ++g_LateStoryCounts.followUps[m_chain];
  }
  // Runs when the follow-up's scope ends, after the raises and chronicle lines. If the remembered
  // id was -1, no other music is started.
  ~CStaging() {
    if (m_music != -1) StartMusic(m_music);
  }

 private:
  u32 m_chain;
  int m_music;
};

// ---- scenario 2 ----

void Opening8() {
  // The script plays first, then talk 82 with its cast, then two messages; the chain opens only
  // after all of them.
  CGeneral* p353 = P(353);
  CGeneral* p355 = P(355);
  CGeneral* p12 = P(12);
  StartMusic(3);
  CEventScriptBuilder s;
  s.MapOf(p353).Boxes(10256, 10260).Card(1, p355).Card(2, p12).LR(10261).UL(10262).LR(10263).UL(10264);
  s.Box(10265).PlayAsStory();
  EventTalk(82, {p353, p355});
  Message(10270);
  Message(10271);
  Open(8);
}

void FollowUp8(u8 previous, CCity*) {
  if (!RulerHolds(8)) return;
  // Waits for the call in which nation 23 is gone and was itself the previous owner. While it
  // still stands, or when another nation was the previous owner, the chain stays open.
  if (FindNationByCode(23) || previous != 23) return;
  Close(8);
  CNation* nation = NationOf(8);
  // 354 and 355 are skipped because they already have places in the cast of talk 83. The chain is
  // closed by now, so having no third general ends it without a scene.
  CGeneral* newcomer = FirstByRank(nation, P(354), P(355));
  if (!newcomer) return;
  CGeneral* p353 = P(353);
  CStaging staging(8);
  Message(10272);
  EventTalk(83, {p353, P(354), P(355), P(360), P(12), P(356), P(357), P(358), newcomer});
  Message(10292);
  Raise3(p353, 5, 10293);
  staging.Chronicle(9216, 9298);
}

void Opening9() {
  CGeneral* p347 = P(347);
  CGeneral* p348 = P(348);
  CGeneral* p349 = P(349);
  CGeneral* p327 = P(327);
  // A temporary person for one card. The script gets its address, so it must live until
  // PlayAsStory has returned.
  CGeneral soldier;
  MakeEventPersonSoldier(&soldier);
  StartMusic(2);
  CEventScriptBuilder s;
  s.MapOf(p347).Box(10299).Card(1, p347).Card(2, p348).UL(10300).LR(10301).Card(2, p349).LR(10302).Card(2, p348);
  s.LR(10303).Card(2, p349).LR(10304).UL(10305).Card(2, &soldier).LR(10306).Card(2, p349).LR(10307).Card(2, p327);
  s.LR(10308).Card(2, p348).LR(10309).UL(10310).Card(2, p327).LR(10311).Box(10312).PlayAsStory();
  Open(9);
}

void FollowUp9(u8 previous, CCity* city) {
  CGeneral* p327 = P(327);
  // Returns before RulerHolds, so a missing 327 leaves the chain as it is, whatever has become of
  // the ruler.
  if (!p327) return;
  if (!RulerHolds(9)) return;
  CNation* nation = NationOf(9);
  if (!p327->IsGeneral() || !InNation(p327, nation)) return;
  // Without a record for city 36 the condition below could not be met, so the chain is closed
  // instead of waiting.
  if (!FindCityByCode(36)) {
    Close(9);
    return;
  }
  // Both must hold in the same call: the nation owns city 36 and the previous owner was 45.
  // Otherwise the chain stays open.
  if (!Owned(36, nation) || previous != 45) return;
  Close(9);
  CGeneral* p347 = P(347);
  CStaging staging(9);
  CEventScriptBuilder s;
  s.MapOf(p347).Box(10313, {{}, city}).Card(1, p347).Card(2, p327).UL(10314).LR(10315).UL(10316).LR(10317);
  s.LR(10318).UL(10319).UL(10320).LR(10321).UL(10322).Box(10323).PlayAsStory();
  Raise3(p347, 3, 10324);
  Raise3(p327, 3, 10327);
  staging.Chronicle(9217, 9299);
}

void Opening10() {
  CGeneral* p135 = P(135);
  CGeneral* p394 = P(394);
  // The pope and the priest exist only for script a, which is given a map point of its own; script
  // b takes its place from 135.
  CGeneral pope;
  CGeneral priest;
  MakeEventPersonPope(&pope);
  MakeEventPersonPriest(&priest);
  StartMusic(8);
  CEventScriptBuilder a;
  a.Map(CMapPoint(33, 86)).Boxes(10330, 10332).Card(1, &pope).Card(2, &priest).UL(10333).LR(10334).UL(10335);
  a.UL(10336).LR(10337).PlayAsStory();
  CEventScriptBuilder b;
  b.MapOf(p135).Box(10338).Card(1, p135).Card(2, p394).UL(10339).LR(10340).UL(10341).LR(10342).UL(10343);
  b.LR(10344).UL(10345).LR(10346).LR(10347).UL(10348).Box(10349).PlayAsStory();
  Open(10);
}

void FollowUp10(u8 previous, CCity* city) {
  if (!RulerHolds(10)) return;
  // Any of these four previous owners settles the chain. It closes even if the nation does not own
  // city 2, and then no scene follows.
  if (previous != 30 && previous != 31 && previous != 12 && previous != 13) return;
  Close(10);
  CNation* nation = NationOf(10);
  if (!Owned(2, nation)) return;
  CGeneral* p394 = P(394);
  // 394 takes the part if he still serves the nation as a general; otherwise the first general by
  // rank stands in.
  CGeneral* t = ServesAsGeneral(p394, nation) ? p394 : FirstByRank(nation);
  if (!t) return;
  CGeneral* p135 = P(135);
  CStaging staging(10);
  // The partner is chosen at run time, so the lines that need him are given him and the ruler as
  // their persons.
  const CEventText tp{{t, p135}};
  CEventScriptBuilder s;
  s.MapOf(p135).Box(10350, {{}, city}).Card(1, p135).Card(2, t).LR(10351, tp).UL(10352).LR(10353).UL(10354);
  s.LR(10355, tp).LR(10356, tp).LR(10357).UL(10358).LR(10359).UL(10360).Box(10361).PlayAsStory();
  Raise(p135, 5, {10362, 10363}, true, true, false);
  staging.Chronicle(9218, 9300);
}

void Opening11() {
  CGeneral* p396 = P(396);
  CGeneral* p397 = P(397);
  CWife* w59 = FindWifeById(59);
  // Appears in scripts a and c, so she is declared for the whole function.
  CWife lady;
  MakeEventConsortLady(&lady);
  StartMusic(8);
  CEventScriptBuilder a;
  a.MapOf(p396).Boxes(10364, 10365).ConsortCard(1, &lady).Card(2, p397).LR(10366).UL(10367).LR(10368).UL(10369);
  a.LR(10370).UL(10371).LR(10372).UL(10373).Box(10374).PlayAsStory();
  StartMusic(16);
  CEventScriptBuilder b;
  b.Box(10375).Card(1, p396).Card(2, p397).LR(10376).ConsortCard(2, w59).LR(10377).UL(10378).Box(10379);
  b.Box(10380).PlayAsStory();
  StartMusic(17);
  CEventScriptBuilder c;
  c.Boxes(10381, 10382).ConsortCard(1, &lady).ConsortCard(2, w59).UL(10383).Ctr(10384).Card(1, p396).LR(10385);
  c.UL(10386).LR(10387).UL(10388).Box(10389).PlayAsStory();
  // Music 8 returns after the scenes with 16 and 17, and is what the opening leaves playing.
  StartMusic(8);
  Open(11);
}

// The previous owner is ignored; cities, marriage and the nation's generals decide.
void FollowUp11(u8, CCity* city) {
  CWife* w59 = FindWifeById(59);
  if (!RulerHolds(11)) return;
  if (!FindCityByCode(1) || !w59) {
    Close(11);
    return;
  }
  // Closed before the remaining tests, so the first call that gets this far settles the chain even
  // when one of them then fails.
  Close(11);
  CNation* nation = NationOf(11);
  CGeneral* p396 = P(396);
  const CCity* c1 = FindCityByCode(1);
  // Only a placed city under another owner stops the scene; a city that is not placed passes.
  if (c1->IsPlaced() && c1->OwnerNation() != nation) return;
  // Likewise a consort not in use passes, while one in use must be the wife of 396.
  if (w59->IsInUse() && w59->Husband() != p396) return;
  CGeneral* t = FirstByRank(nation);
  if (!t) return;
  CGeneral envoy;
  MakeEventPersonEnvoy2(&envoy);
  CStaging staging(11);
  CEventScriptBuilder s;
  s.MapCity(city).Box(10390, {{}, city}).Card(1, p396).Card(2, t).LR(10391, {{t, p396}}).UL(10392).UL(10393);
  s.Music(17).Card(2, &envoy).LR(10394).UL(10395).Drop(2).Card(1, p396).UL(10396).ConsortCard(2, w59).LR(10397);
  s.UL(10398).LR(10399).UL(10400).LR(10401).Box(10402).PlayAsStory();
  Raise3(p396, 5, 10403);
  staging.Chronicle(9219, 9301);
}

// ---- scenario 3 ----

// The opening's changes to the world; a change whose record is missing is left out.
void Chain12WorldChanges() {
  // Person 443 starts afresh as a general: loyalty 65, merit 0, and service counted from the
  // current year.
  const u16 year = g_World.Year();
  if (CGeneral* p443 = P(443)) {
    p443->KindAssign(CGeneral::kKindGeneral);
    p443->LoyaltyField().Assign(65);
    p443->ServiceYearField().Assign(year);
    p443->MeritField().Assign(0);
  }
  CWife* consort = FindWifeById(100);
  // The record is emptied before it is filled again below. It stays empty if 446 is missing.
  if (consort) consort->Clear();
  CGeneral* p446 = P(446);
  CNation* n34 = FindNationByCode(34);
  // The throne needs both 446 and nation 34; the marriage below needs only 446 and the consort's
  // record.
  if (p446 && n34) {
    SetPersonIndex(n34->KingIdField(), p446->Index());
    p446->KindAssign(CGeneral::kKindKing);
    p446->LoyaltyField().Assign(100);
    p446->ServiceYearField().Assign(year);
    p446->MeritField().Assign(0);
    // His kind has just changed to king, so the order of his city's generals is made anew.
    if (CCity* city = p446->City()) city->SortGenerals();
  }
  if (consort && p446) {
    consort->SetName("아리오나");
    consort->StateAssign(CWife::kStateMarried);
    consort->SetHusband(p446->Index());
    consort->FatherField() = CWife::kNoPerson;
    consort->SetOriginArea(4);
    consort->SkillField().Assign(3);
    consort->EndPregnancy();
    consort->SetBuiltIn(true);
    // The year is held within 1188 to 1500: 1180 becomes 1188, while 1210 stays.
    consort->MarriageYearField().Assign(std::clamp<u16>(year, 1188, 1500));
    consort->IdField() = 255;
    consort->FaceField() = 81;
  }
}

void Opening12() {
  CGeneral* p451 = P(451);
  CGeneral* p453 = P(453);
  CGeneral* p446 = P(446);
  StartMusic(6);
  CEventScriptBuilder a;
  a.MapOf(p451).Boxes(10406, 10407).Card(1, p451).Card(2, p453).LR(10408).UL(10409).PlayAsStory();
  StartMusic(17);
  EventTalk(90, {p451, p453, p446});
  CEventScriptBuilder b;
  b.MapOf(p451).Box(10420).Card(1, p451).Card(2, p453).LR(10421).UL(10422).LR(10423).UL(10424).Box(10425);
  b.Card(1, p451).Card(2, p453).LR(10426).UL(10427).Box(10428).Card(3, p446).LRH(10429).PlayAsStory();
  StartMusic(6);
  CEventScriptBuilder c;
  c.MapOf(p451).Card(1, p451).Card(2, p453).LR(10430).UL(10431).LR(10432).UL(10433).UL(10434).Box(10435);
  c.PlayAsStory();
  // Comes after the last script, so the scenes above still run with 446 and the consort as they
  // were before the change.
  Chain12WorldChanges();
  Open(12);
}

void FollowUp12(u8 previous, CCity* city) {
  if (!RulerHolds(12)) return;
  if (!FindCityByCode(16) || !FindCityByCode(34)) {
    Close(12);
    return;
  }
  CNation* nation = NationOf(12);
  // Both cities must be held at the same time. Until then the chain stays open, and a later call
  // tests again.
  if (!PlacedAndOwned(16, nation) || !PlacedAndOwned(34, nation)) return;
  CGeneral* t = FirstByRank(nation);
  if (!t) return;
  CGeneral* p451 = P(451);
  const CEventText tp{{t, p451}};
  // The code 34 is looked up twice with different meanings: above as a city, here as a nation.
  const bool n34Stands = FindNationByCode(34) != nullptr;
  // A call without a city has its own ending, played while nation 34 still stands. If that nation
  // is already gone, the chain closes without a scene.
  if (!city) {
    if (!n34Stands) {
      Close(12);
      return;
    }
    CStaging staging(12);
    CEventScriptBuilder s;
    s.MapOf(p451).Box(10446).Card(1, p451).Card(2, t).LR(10447, tp).UL(10448).LR(10439, tp).UL(10449).Box(10442);
    s.PlayAsStory();
    Raise3(p451, 5, 10443);
    staging.Chronicle(9220, 9302);
    return;
  }
  if (n34Stands) return;
  Close(12);
  if (previous != 34) return;
  CStaging staging(12);
  CEventScriptBuilder s;
  s.MapOf(p451).Box(10436).Card(1, p451).Card(2, t).LR(10437, tp).UL(10438).LR(10439, tp).UL(10440).LR(10441);
  s.Box(10442).PlayAsStory();
  Raise3(p451, 5, 10443);
  staging.Chronicle(9220, 9302);
}

void Opening13() {
  CGeneral* p299 = P(299);
  CGeneral* p418 = P(418);
  StartMusic(2);
  CEventScriptBuilder s;
  s.MapOf(p299).Boxes(10450, 10455).Card(1, p299).Card(2, p418).UL(10456).LR(10457).UL(10458).LR(10459);
  s.UL(10460).LR(10461).UL(10462).LR(10463).LR(10464).LR(10465).UL(10466).UL(10467).UL(10468).Box(10469);
  s.PlayAsStory();
  Open(13);
}

void FollowUp13(u8 previous, CCity*) {
  if (!RulerHolds(13)) return;
  // While nation 37 stands nothing is settled. Once it is gone the chain closes, and the tests
  // below decide only whether the scene is shown.
  if (FindNationByCode(37)) return;
  Close(13);
  CNation* nation = NationOf(13);
  CGeneral* p418 = P(418);
  // 37 is the previous owner's nation code first and a city code in the list; all four cities must
  // be placed and owned.
  if (previous != 37 || !ServesAsGeneral(p418, nation) || !AllPlacedAndOwned({57, 58, 48, 37}, nation)) return;
  CGeneral* p299 = P(299);
  CStaging staging(13);
  CEventScriptBuilder s;
  s.MapOf(p299).Box(10470).Card(1, p299).Card(2, p418).UL(10471).LR(10472).UL(10473).LR(10474).UL(10475);
  // The ending depends on whether nation 48 still exists. Each branch adds its own closing box,
  // and the one script is played after either.
  if (FindNationByCode(48)) s.LR(10476).UL(10477).LR(10478).UL(10479).LR(10480).Box(10481);
  else s.LR(10482).Box(10483);
  s.PlayAsStory();
  Raise3(p299, 5, 10484);
  Raise(p418, 5, {10487}, false, true, false);
  staging.Chronicle(9221, 9303);
}

void Opening14() {
  CGeneral* p478 = P(478);
  CGeneral* p479 = P(479);
  CGeneral* p480 = P(480);
  CGeneral pope;
  CGeneral doge;
  MakeEventPersonPope(&pope);
  MakeEventPersonDoge(&doge);
  StartMusic(7);
  CEventScriptBuilder a;
  a.MapOf(p478).Boxes(10488, 10490).Card(1, p478).Card(2, &pope).UL(10491).LR(10492).UL(10493).LR(10494);
  a.UL(10495).Box(10496).Box(10497).PlayAsStory();
  StartMusic(17);
  CEventScriptBuilder b;
  // The map moves to city 6 before the closing box, so the order of these calls matters.
  b.MapOf(p478).Card(1, p478).Card(2, &doge).LR(10498).LR(10499).UL(10500).LR(10501).MapCity(FindCityByCode(6));
  b.Box(10502).PlayAsStory();
  CEventScriptBuilder c;
  c.MapOf(p478).Card(1, p479).Card(2, p480).UL(10503).LR(10504).UL(10505).Box(10506).Card(1, p478).Card(2, p479);
  c.UL(10507).LR(10508).UL(10509).Box(10510).PlayAsStory();
  Open(14);
  // Scripts b and c both ran under music 17; the opening's first music comes back at the end.
  StartMusic(7);
}

void FollowUp14(u8 previous, CCity* city) {
  if (!RulerHolds(14)) return;
  CCity* c56 = FindCityByCode(56);
  if (!c56) {
    Close(14);
    return;
  }
  // Only a call about city 56 counts. Calls for other cities, or with none, leave the chain open.
  if (city != c56) return;
  Close(14);
  CNation* nation = NationOf(14);
  CGeneral* p479 = P(479);
  // The chain is already closed here: if city 56 came from anyone but 47, the story ends without a
  // scene.
  if (previous != 47 || !ServesAsGeneral(p479, nation) || !PlacedAndOwned(10, nation)) return;
  CGeneral* p478 = P(478);
  CStaging staging(14);
  CEventScriptBuilder s;
  s.MapOf(p478).Box(10511).Card(1, p478).Card(2, p479).LR(10512).UL(10513).LR(10514).UL(10515).LR(10516);
  s.UL(10517).LR(10518).UL(10519).Box(10520).PlayAsStory();
  Raise3(p478, 5, 10521);
  Raise3(p479, 5, 10524);
  staging.Chronicle(9222, 9304);
}

void Opening15() {
  CGeneral* p495 = P(495);
  CGeneral* p496 = P(496);
  CGeneral* p497 = P(497);
  StartMusic(8);
  CEventScriptBuilder s;
  s.MapOf(p495).Boxes(10527, 10531).Card(1, p495).Card(2, p497).UL(10532).LR(10533).Ctr(10534).UL(10535);
  s.LR(10536).Card(2, p496).UL(10537).LR(10538).Ctr(10539).UL(10540).Box(10541).PlayAsStory();
  Open(15);
}

void FollowUp15(u8 previous, CCity*) {
  if (!RulerHolds(15)) return;
  // Code 0 is an ordinary nation code here, not a sign for none. The chain waits until that nation
  // is gone.
  if (FindNationByCode(0)) return;
  Close(15);
  CNation* nation = NationOf(15);
  CGeneral* p496 = P(496);
  CGeneral* p497 = P(497);
  if (previous != 0 || !PlacedAndOwned(1, nation) || !ServesAsGeneral(p496, nation) || !ServesAsGeneral(p497, nation))
    return;
  CGeneral* p495 = P(495);
  CStaging staging(15);
  // Done before the first message, and only if 495 exists and has a city.
  if (const CCity* home = p495 ? p495->City() : nullptr) home->NotifyMainWindow(false);
  Message(10542);
  EventTalk(97, {p495, p496, p497});
  Message(10550);
  Raise3(p495, 5, 10551);
  // The two helpers gain in different fields, 497 in politics and 496 in battle, with one message
  // each.
  Raise(p497, 5, {10554}, true, false, false);
  Raise(p496, 5, {10555}, false, true, false);
  staging.Chronicle(9223, 9305);
}

using COpening = void (*)();
using CFollowUp = void (*)(u8, CCity*);
// Both tables are indexed by chain - 8, so their order must follow the chain numbers.
constexpr COpening kOpenings[8] = {Opening8, Opening9, Opening10, Opening11, Opening12, Opening13, Opening14, Opening15};
constexpr CFollowUp kFollowUps[8] = {FollowUp8,  FollowUp9,  FollowUp10, FollowUp11,
                                     FollowUp12, FollowUp13, FollowUp14, FollowUp15};

}  // namespace

// Chain 12 gives index 4, Opening12; numbers outside the range are ignored. The tables have eight
// entries, so kStoryChainCount may not go above 16 unless they grow too.
void LateStoryOpening(u32 chain) {
  if (chain >= 8 && chain < kStoryChainCount) kOpenings[chain - 8]();
}

// The open bit is not tested here or in the follow-ups. The city may be null, which FollowUp12
// treats as a case of its own.
void LateStoryFollowUp(u32 chain, u8 previousOwnerCode, CCity* city) {
  if (chain >= 8 && chain < kStoryChainCount) kFollowUps[chain - 8](previousOwnerCode, city);
}
