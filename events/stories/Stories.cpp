/*
 * Runs the four story chains of the chosen scenario, from an opening scene to at most one
 * follow-up with rewards. The state of a chain lives in g_World.StoryBits: an opening sets its
 * open bit, Close trades that for the done bit, and Abandon only clears it. StoryRunOpenings
 * starts the chains of player nations; StoryOnCityTaken later hands captures to the open chain of
 * the new owner, while the fall of the nation or the death of its ruler abandons it. Chains 0 to 7
 * are played here and later ones are passed to the LateStory functions. Scripts and messages go
 * through g_StoryServices.
 */
#include "events/stories/Stories.h"

#include <algorithm>
#include <initializer_list>

#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "dialogs/Chronicle.h"
#include "events/EventScript.h"
#include "events/scenes/TalkScene.h"
#include "events/stories/LateStoryChains.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/text/Message.h"

// Each row holds the nation's code and the ruler's id. The position is the chain number, which
// also selects the story bits and the entries of kOpenings and kFollowUps, and each scenario owns
// four consecutive rows. Rows must therefore keep their place.
const CStoryChain StoryChain[kStoryChainCount] = {
    {28, 0},   {19, 32},  {1, 142},  {10, 109},  // scenario 0
    {41, 188}, {24, 196}, {0, 285},  {37, 200},  // scenario 1
    {45, 353}, {23, 347}, {2, 135},  {1, 396},   // scenario 2
    {48, 451}, {50, 299}, {10, 478}, {1, 495},   // scenario 3
};

namespace {

constexpr u16 kChain12PersonId = 446;
constexpr int kFollowUpMusic = 16;
constexpr int kEffectReward = 0;
constexpr u32 kGeneralsOfNation = kPersonQueryInUse | kPersonQueryKindGeneral;

void PlayScript(CEventCommand* commands, int music) {
  CEventScript player;
  player.Play(commands, music);
}
// The text is passed as an argument, not as the format, so a percent sign in it is shown as it is.
void ShowMessage(const char* text) { GameMessage("%s", text); }

constexpr CStoryServices kDefaultServices = {PlayScript, ShowMessage};

// The mask limits the result to 0 to 3, so 4 * 3 + 3 = 15 is the highest chain computed from it
// and stays within StoryChain.
u32 Scenario() { return g_World.Option(kOptionScenario) & 3u; }
CGeneral* P(u16 id) { return FindGeneralById(id); }
CNation* NationOf(u32 chain) { return FindNationByCode(StoryChain[chain].nationCode); }
bool IsOpen(u32 chain) { return (g_World.StoryBits() & StoryOpenBit(chain)) != 0; }
void Open(u32 chain) { g_World.StoryBits() |= StoryOpenBit(chain); }
// Leaves the done bit alone, so an abandoned chain is no longer open but does not count as
// finished.
void Abandon(u32 chain) { g_World.StoryBits() &= ~StoryOpenBit(chain); }
// Sets done and clears open in one write. It does not require the chain to be open, which
// StoryExecutionHook relies on.
void Close(u32 chain) { g_World.StoryBits() = (g_World.StoryBits() | StoryDoneBit(chain)) & ~StoryOpenBit(chain); }

void Effect(int id) { theSoundManager.PlayEffect(id, FALSE, 1, 0); }
void Message(const char* text) { g_StoryServices.m_message(text); }
// A missing person or one without a city is passed over silently.
void Notify(const CGeneral* person) {
  if (const CCity* city = person ? person->City() : nullptr) city->NotifyMainWindow(true);
}
// Caps at 100, so 97 + 5 gives 100. A value already above 100 would be lowered to it, which is why
// RaiseWithNotice tests for that first.
void RaiseBy(u8& ability, u32 amount) { ability = static_cast<u8>(std::min<u32>(ability + amount, 100)); }
void Raise3(CGeneral* p, u32 amount) {
  if (!p) return;
  RaiseBy(p->PoliticsField(), amount);
  RaiseBy(p->BattleField(), amount);
  RaiseBy(p->WitsField(), amount);
}
void RaiseLoyalty(CGeneral* p, u32 amount) { p->LoyaltyField().Assign(std::min<u32>(p->Loyalty() + amount, 100)); }

bool InNation(const CGeneral* p, const CNation* nation) { return p && nation && p->Nation() == nation; }
// A null nation must give false; otherwise it would match a city that has no owner.
bool Owned(u8 code, const CNation* nation) {
  const CCity* city = FindCityByCode(code);
  return city && nation && city->OwnerNation() == nation;
}
bool AllOwned(std::initializer_list<u8> codes, const CNation* nation) {
  for (u8 code : codes)
    if (!Owned(code, nation)) return false;
  return true;
}
// The null test comes first, so a null city cannot match a code for which no city is found.
bool IsTaken(u8 code, const CCity* city) { return city && FindCityByCode(code) == city; }
const CArea* RegionOf(const CCity* city) {
  return city && city->IsPlaced() ? g_World.Map().AreaAt(city->Position()) : nullptr;
}
u8 RegionIndexOf(const CCity* city) {
  u8 index = kAreaCount;
  if (const CArea* area = RegionOf(city)) area->Index(index);
  return index;
}
// Every placed city of the regions of the indices is the nation's.
bool OwnsRegions(std::initializer_list<u8> indices, const CNation* nation) {
  // Unplaced cities are skipped, and a region without a placed city counts as owned, since nothing
  // there contradicts it.
  for (u32 i = 0; i < kCityCount; ++i) {
    const CCity* city = g_World.City(i);
    if (!city->IsPlaced()) continue;
    const u8 index = RegionIndexOf(city);
    if (std::find(indices.begin(), indices.end(), index) != indices.end() && city->OwnerNation() != nation)
      return false;
  }
  return true;
}
// Tells whether the nation has generals of the kinship range 1 to 5 besides the skipped ones. The
// callers use the person stored in first only after a true result.
bool HasKin(CNation* nation, const CGeneral* skip1, const CGeneral* skip2, CGeneral** first = nullptr) {
  CGeneralList kin;
  nation->CollectGeneralsByKinship(kin, 1, 5, skip1, skip2, nullptr, nullptr);
  if (first) *first = kin.GetAt(0);
  return !kin.IsEmpty();
}
// Loyalty is capped at 100 for each general, so those near the top gain less than the amount.
void AllGeneralsGainLoyalty(const CNation* nation, u32 amount) {
  CGeneralList generals;
  generals.CollectOfNation(nation, kGeneralsOfNation);
  for (CGeneral* p : generals) RaiseLoyalty(p, amount);
}

// A script of the Part's items: cards of missing records are left out, and so are the lines
// of a card slot that holds no record.
class CStoryScript {
 public:
  // Centres the map on the person's city; without one no command is added and the script goes on.
  CStoryScript& Map(const CGeneral* person) {
    if (const CCity* city = person ? person->City() : nullptr) Next().SetCentreMap(city->Position());
    return *this;
  }
  CStoryScript& Box(u32 first, u32 last = 0) { return Lines(0, first, last); }
  CStoryScript& Panel1(u32 n) { return Lines(1, n, 0); }
  CStoryScript& UL(u32 first, u32 last = 0) { return m_card1 ? Lines(2, first, last) : *this; }
  CStoryScript& LR(u32 first, u32 last = 0) { return m_card2 ? Lines(3, first, last) : *this; }
  CStoryScript& BoxText(const char* text) { return Text(0, text); }
  CStoryScript& LRText(const char* text) { return m_card2 ? Text(3, text) : *this; }
  // The flag is updated even for null, which silences the UL lines that follow until another Card1
  // call. Cards therefore have to come before their lines.
  CStoryScript& Card1(CGeneral* person) {
    m_card1 = person != nullptr;
    if (person) Next().SetPersonCard1(person);
    return *this;
  }
  CStoryScript& Card2(CGeneral* person) {
    m_card2 = person != nullptr;
    if (person) Next().SetPersonCard2(person);
    return *this;
  }
  CStoryScript& Sound(u32 effect) {
    Next().SetPlayEffect(effect);
    return *this;
  }
  // The end mark always has room, because m_count never passes 63. The script is told to keep the
  // music that the caller has started.
  void Play() {
    m_commands[m_count].SetEnd();
    g_StoryServices.m_playScript(m_commands, CEventScript::kKeepMusic);
  }

 private:
  static constexpr int kCapacity = 64;
  // Up to 63 commands are stored. Further ones overwrite the last slot, which Play then replaces
  // with the end mark, so a script that is too long loses its tail instead of leaving the array.
  CEventCommand& Next() { return m_commands[m_count < kCapacity - 1 ? m_count++ : m_count]; }
  CStoryScript& Text(u32 speaker, const char* text) {
    Next().SetTextOf(speaker, text);
    return *this;
  }
  // The range is inclusive, and a last of 0 means a single line: 4257 to 4259 gives three texts,
  // 4265 with 0 gives one.
  CStoryScript& Lines(u32 speaker, u32 first, u32 last) {
    for (u32 n = first; n <= std::max(first, last); ++n) Text(speaker, MessageText(n));
    return *this;
  }
  CEventCommand m_commands[kCapacity];
  int m_count = 0;
  bool m_card1 = false;
  bool m_card2 = false;
};

// The words have no types, so their order must match what the scene expects. A missing person is
// passed as null and keeps its place; words beyond kWordCount are dropped.
void Talk(u32 scene, std::initializer_list<const void*> words) {
  TalkSceneCast cast;
  int i = 0;
  for (const void* word : words)
    if (i < TalkSceneCast::kWordCount) cast.words[i++] = word;
  CEventTalkScene(scene).Run(&cast);
}

void StartMusic(int id) { theSoundManager.PlayMusic(id, TRUE, FALSE); }

// ---- the follow-ups' common frame ----

// False, after closing the chain, when the ruler has left the chain's nation.
bool RulerHolds(u32 chain) {
  // Because this test can close the chain, the follow-ups put it after the test of the captured
  // city. The short circuit then keeps an unrelated capture from ending the story.
  const CGeneral* ruler = P(StoryChain[chain].rulerId);
  if (ruler && ruler->Nation() == NationOf(chain)) return true;
  Close(chain);
  return false;
}

// The staging between the remembered music and its return, then the two chronicle lines.
class CStaging {
 public:
  // The current music is remembered before the new piece starts. Follow-ups create this object
  // only after their last condition, so an early return leaves the music as it was.
  CStaging() : m_music(theSoundManager.CurrentMusic()) { StartMusic(kFollowUpMusic); }
  void Chronicle(CNation* nation, const char* world, u32 own) {
    g_World.Chronicle().AddEvent(kChronicleWorld, world, nullptr);
    g_World.Chronicle().AddEvent(kChronicleNation | kChronicleWar, MessageText(own), nation);
  }
  void ChronicleOfCity(CNation* nation, u32 world, u32 own, CCity* city) {
    g_World.Chronicle().AddEvent(kChronicleWorld, MessageTextC(world, city), nullptr);
    g_World.Chronicle().AddEvent(kChronicleNation | kChronicleWar, MessageTextC(own, city), nation);
  }
  // Runs at the end of the follow-up, after rewards and chronicle. The value -1 means there is no
  // piece to bring back.
  ~CStaging() {
    if (m_music != -1) theSoundManager.PlayMusic(m_music, TRUE, FALSE);
  }

 private:
  int m_music;
};

// ---- scenario 0 ----

void Opening0() {
  CGeneral* p0 = P(0);
  CGeneral* p4 = P(4);
  CGeneral* p7 = P(7);
  StartMusic(1);
  CStoryScript s;
  s.Map(p0).Box(4257, 4259).Card1(p0).Card2(p4).UL(4260).LR(4261).Card2(p7).LR(4262).Card2(p4).LR(4263).UL(4264);
  s.Box(4265).Play();
  // From here on StoryOnCityTaken passes this nation's captures to FollowUp0; the other openings
  // end in the same way.
  Open(0);
}

void FollowUp0(u8, CCity* city) {
  if (!IsTaken(51, city) || !RulerHolds(0)) return;
  // Closed before the remaining conditions are tested: taking city 51 without holding 29 and 35,
  // or without the needed kin, ends the chain with no scene or reward. Most follow-ups here use
  // this order.
  Close(0);
  CNation* nation = NationOf(0);
  if (!AllOwned({29, 35}, nation) || !HasKin(nation, P(315), P(316))) return;
  CGeneral* p0 = P(0);
  CStaging staging;
  Notify(p0);
  Message(MessageText(4266));
  Talk(67, {p0});
  Message(MessageText(4281));
  Effect(kEffectReward);
  Message(MessageText(4282));
  Raise3(p0, 5);
  nation->SetName("가마쿠라 막부");
  g_World.MarkEventDone(7);
  staging.Chronicle(nation, MessageText(9208), 9290);
}

void Opening1() {
  CGeneral* p32 = P(32);
  CGeneral* p37 = P(37);
  CWife* w17 = FindWifeById(17);
  CGeneral* others[6];
  const u16 ids[6] = {38, 39, 40, 41, 42, 44};
  // Persons who are not found stay null and still fill their place in the cast of the scene.
  for (int i = 0; i < 6; ++i) others[i] = P(ids[i]);
  StartMusic(3);
  Notify(p32);
  for (u32 n : {4283u, 4284u, 4285u}) Message(MessageText(n));
  Talk(68, {p32, p37, w17, others[0], others[1], others[2], others[3], others[4], others[5]});
  Message(MessageText(4295));
  Open(1);
}

// No particular city is awaited, so each capture by the nation is tested. The chain stays open
// until the region is complete, but closes at once if the ruler has left.
void FollowUp1(u8, CCity*) {
  if (!RulerHolds(1)) return;
  CNation* nation = NationOf(1);
  if (!OwnsRegions({4}, nation)) return;
  Close(1);
  const u16 ids[8] = {37, 53, 40, 47, 41, 44, 43, 42};
  CGeneral* listed[8];
  int remaining = 0;
  for (int i = 0; i < 8; ++i) {
    CGeneral* p = P(ids[i]);
    // Those who are gone become null but keep their position, so the rest stay in the right slots
    // of scene 69. At least four of the eight must still serve the nation.
    listed[i] = InNation(p, nation) ? p : nullptr;
    if (listed[i]) ++remaining;
  }
  if (remaining < 4) return;
  CGeneral* p32 = P(32);
  CStaging staging;
  Notify(p32);
  Message(MessageText(4296));
  Message(MessageText(4297));
  Talk(69, {p32, listed[0], listed[1], listed[2], listed[3], listed[4], listed[5], listed[6], listed[7]});
  Message(MessageText(4320));
  Message(MessageText(4321));
  Effect(kEffectReward);
  Message(MessageText(4322));
  AllGeneralsGainLoyalty(nation, 20);
  staging.Chronicle(nation, MessageText(9209), 9291);
}

void Opening2() {
  CGeneral* p142 = P(142);
  CGeneral* p146 = P(146);
  StartMusic(8);
  CStoryScript s;
  s.Map(p142).Box(4323, 4324).Card1(p142).Card2(p146).LR(4325).UL(4326).LR(4327).Panel1(4328).UL(4329).LR(4330);
  s.UL(4331).LR(4332).UL(4333).Play();
  Open(2);
}

void FollowUp2(u8 previous, CCity* city) {
  if (!IsTaken(0, city) || !RulerHolds(2)) return;
  Close(2);
  CNation* nation = NationOf(2);
  // City 0 must have been taken from nation 0 itself; winning it from another owner closes the
  // chain without the scene.
  if (previous != 0 || !Owned(1, nation) || !HasKin(nation, P(150), nullptr)) return;
  CGeneral* p142 = P(142);
  CStaging staging;
  Notify(p142);
  Message(MessageText(4334));
  Talk(71, {p142});
  Message(MessageText(4341));
  Effect(kEffectReward);
  Message(MessageText(4342));
  RaiseBy(p142->BattleField(), 5);
  staging.Chronicle(nation, MessageText(9210), 9292);
}

void Opening3() {
  CGeneral* p109 = P(109);
  CGeneral* p111 = P(111);
  CGeneral* p167 = P(167);
  StartMusic(7);
  CStoryScript s;
  s.Map(p109).Box(4343, 4347).Card1(p109).Card2(p111).UL(4348).LR(4349).Card2(p167).LR(4350).UL(4351);
  s.Card2(p111).LR(4352).UL(4353).UL(4354).LR(4355).Card2(p167).LR(4356).Card2(p111).LR(4357).Card2(p167);
  s.LR(4358).UL(4359).UL(4360).UL(4361).LR(4362).Box(4363).Play();
  Open(3);
}

void FollowUp3(u8, CCity* city) {
  if (!IsTaken(6, city) || !RulerHolds(3)) return;
  Close(3);
  CNation* nation = NationOf(3);
  CGeneral* p111 = P(111);
  CGeneral* p167 = P(167);
  if (!Owned(10, nation) || !InNation(p111, nation) || !InNation(p167, nation)) return;
  CGeneral* p109 = P(109);
  CStaging staging;
  Notify(p109);
  Message(MessageText(4364));
  Message(MessageText(4365));
  Talk(73, {p109, p111, p167});
  Message(MessageText(4376));
  // The sound and message appear only if loyalty can still rise, while the ability reward below is
  // given in either case.
  if (p167->Loyalty() < 100) {
    Effect(kEffectReward);
    Message(MessageText(4377));
    p167->LoyaltyField().Assign(100);
  }
  Effect(kEffectReward);
  Message(MessageText(4378));
  Raise3(p167, 5);
  staging.Chronicle(nation, MessageText(9211), 9293);
}

// ---- scenario 1 ----

void Opening4() {
  CGeneral* p188 = P(188);
  CGeneral* p170 = P(170);
  StartMusic(1);
  CStoryScript s;
  s.Map(p188).Box(4379, 4380).Card1(p188).Card2(p170);
  // Odd numbers go to card 1 and even ones to card 2, so 4381 opens with the ruler and the two
  // alternate up to 4393.
  for (u32 n = 4381; n <= 4393; ++n) n % 2 ? s.UL(n) : s.LR(n);
  s.Box(4394).Play();
  Open(4);
}

// Accepts area codes 1 to 12, 18 and 27 to 36. These are codes, not the indices that OwnsRegions
// takes. A null or unplaced city has no region and fails.
bool InRegionCodes(const CCity* city) {
  const CArea* region = RegionOf(city);
  if (!region) return false;
  const u8 code = region->Code();
  return (code >= 1 && code <= 12) || code == 18 || (code >= 27 && code <= 36);
}

// The first capture inside the listed regions decides the chain. If cities 29, 35 and 51 are not
// held by then, or no kin is found, it closes without a scene.
void FollowUp4(u8, CCity* city) {
  if (!InRegionCodes(city) || !RulerHolds(4)) return;
  Close(4);
  CNation* nation = NationOf(4);
  // Filled by HasKin with the first kin found, who then speaks from card 2.
  CGeneral* g = nullptr;
  if (!AllOwned({29, 35, 51}, nation) || !HasKin(nation, nullptr, nullptr, &g)) return;
  CGeneral* p188 = P(188);
  CStaging staging;
  CStoryScript s;
  s.Map(p188).BoxText(MessageTextC(4395, city)).Card1(p188).Card2(g).LRText(MessageTextPP(4396, g, p188));
  s.UL(4397).LR(4398).UL(4399).LR(4400).UL(4401).BoxText(MessageTextS(4402, city->Name())).Sound(0).Box(4403);
  s.Play();
  AllGeneralsGainLoyalty(nation, 20);
  staging.ChronicleOfCity(nation, 9212, 9294, city);
}

void Opening5() {
  CGeneral* p196 = P(196);
  CGeneral* p26 = P(26);
  CGeneral* p197 = P(197);
  CGeneral* p199 = P(199);
  CGeneral* p198 = P(198);
  CWife* w48 = FindWifeById(48);
  StartMusic(2);
  Notify(p196);
  Message(MessageText(4404));
  Talk(76, {p196, p26, p197, p199, p198, w48});
  Open(5);
}

// City 47 must come from nation 37, with cities 26, 27 and 50 already held and person 197 still in
// the nation.
void FollowUp5(u8 previous, CCity* city) {
  if (!IsTaken(47, city) || !RulerHolds(5)) return;
  Close(5);
  CNation* nation = NationOf(5);
  CGeneral* p197 = P(197);
  if (!AllOwned({26, 27, 50}, nation) || previous != 37 || !InNation(p197, nation)) return;
  CGeneral* p196 = P(196);
  CGeneral* p199 = P(199);
  CGeneral* p198 = P(198);
  // These two are optional: once set to null they are absent from the scene, and the blocks below
  // skip their reward and its message.
  if (!InNation(p199, nation)) p199 = nullptr;
  if (!InNation(p198, nation)) p198 = nullptr;
  CStaging staging;
  Notify(p196);
  Message(MessageText(4431));
  Talk(77, {p196, p197, p199, p198});
  Message(MessageText(4441));
  Effect(kEffectReward);
  Message(MessageText(4442));
  RaiseBy(p196->PoliticsField(), 5);
  Raise3(p197, 5);
  if (p199) {
    RaiseBy(p199->PoliticsField(), 5);
    Effect(kEffectReward);
    Message(MessageText(4443));
  }
  if (p198) {
    RaiseBy(p198->BattleField(), 5);
    Effect(kEffectReward);
    Message(MessageText(4444));
  }
  staging.Chronicle(nation, MessageText(9214), 9296);
}

void Opening6() {
  CGeneral* p287 = P(287);
  CGeneral* p285 = P(285);
  StartMusic(8);
  CStoryScript s;
  s.Map(p285).Box(4467, 4469).Card1(p285).Card2(p287).UL(4470).LR(4471).Panel1(4472).UL(4473).LR(4474).Play();
  Open(6);
}

void FollowUp6(u8 previous, CCity* city) {
  if (!IsTaken(1, city) || !RulerHolds(6)) return;
  Close(6);
  CNation* nation = NationOf(6);
  CGeneral* p287 = P(287);
  // Besides belonging to the nation, the person must still be a general, because the script and
  // the battle reward both depend on him.
  if (!Owned(0, nation) || previous != 1 || !p287 || !p287->IsGeneral() || !InNation(p287, nation)) return;
  CGeneral* p285 = P(285);
  CStaging staging;
  CStoryScript s;
  s.Map(p285).Box(4475).Card1(p285).Card2(p287).UL(4476).LR(4477).UL(4478).Box(4479).Sound(0).Box(4480).Play();
  RaiseBy(p287->BattleField(), 5);
  staging.Chronicle(nation, MessageText(9215), 9297);
}

void Opening7() {
  CGeneral* p200 = P(200);
  CGeneral* p201 = P(201);
  StartMusic(3);
  CStoryScript s;
  s.Map(p200).Box(4445, 4447).Card1(p200).Card2(p201).UL(4448).LR(4449).UL(4450).LR(4451).UL(4452).UL(4453);
  s.LR(4454).UL(4455).Box(4456).Play();
  Open(7);
}

void FollowUp7(u8, CCity* city) {
  const CArea* region = RegionOf(city);
  if (!region || (region->Code() != 1 && region->Code() != 2) || !RulerHolds(7)) return;
  CNation* nation = NationOf(7);
  // Tested before Close, so the chain stays open through several captures until both regions are
  // complete. Only then are the five cities and person 201 checked, and a failure there is final.
  if (!OwnsRegions({1, 2}, nation)) return;
  Close(7);
  CGeneral* p201 = P(201);
  if (!AllOwned({47, 48, 24, 37, 46}, nation) || !p201 || !p201->IsGeneral() || !InNation(p201, nation)) return;
  CGeneral* p200 = P(200);
  CStaging staging;
  CStoryScript s;
  s.Map(p200).Box(4457).Card1(p200).Card2(p201).LR(4458).UL(4459).LR(4460).UL(4461).LR(4462).UL(4463).Box(4464);
  s.Sound(0).Box(4465).Sound(0).Box(4466).Play();
  Raise3(p200, 3);
  RaiseBy(p201->BattleField(), 5);
  staging.Chronicle(nation, MessageText(9213), 9295);
}

using COpening = void (*)();
using CFollowUp = void (*)(u8 previousOwnerCode, CCity* city);
// Chains 8..15 live in LateStoryChains.cpp.
constexpr COpening kOpenings[kStoryChainCount] = {Opening0, Opening1, Opening2, Opening3,
                                                  Opening4, Opening5, Opening6, Opening7};
// Entries 8 to 15 are not listed and so are null; that is how the two dispatchers recognise a late
// chain.
constexpr CFollowUp kFollowUps[kStoryChainCount] = {FollowUp0, FollowUp1, FollowUp2, FollowUp3,
                                                    FollowUp4, FollowUp5, FollowUp6, FollowUp7};

}  // namespace

CStoryServices g_StoryServices = kDefaultServices;

// Restores both functions together, undoing any replacement made through g_StoryServices.
void ResetStoryServices() { g_StoryServices = kDefaultServices; }

// Numbers of 16 and above also take the second branch, and the short circuit keeps them from
// indexing the table.
void StoryOpening(u32 chain) {
  if (chain < kStoryChainCount && kOpenings[chain]) kOpenings[chain]();
  else LateStoryOpening(chain);
}

void StoryFollowUp(u32 chain, u8 previousOwnerCode, CCity* city) {
  if (chain < kStoryChainCount && kFollowUps[chain]) kFollowUps[chain](previousOwnerCode, city);
  else LateStoryFollowUp(chain, previousOwnerCode, city);
}

// Plays openings for player nations only. Scenario 2, for example, covers chains 8 to 11.
void StoryRunOpenings() {
  const u32 first = 4 * Scenario();
  for (u32 chain = first; chain < first + 4; ++chain) {
    const CNation* nation = NationOf(chain);
    if (nation && nation->IsPlayer()) StoryOpening(chain);
  }
}

// Must be called after the city has changed hands, since the current owner is compared with the
// chain's nation; the former owner comes in as a code. No two chains of a scenario share a nation,
// so stopping at the first match misses nothing.
void StoryOnCityTaken(u8 previousOwnerCode, CCity* city) {
  if (!city) return;
  const u32 first = 4 * Scenario();
  for (u32 chain = first; chain < first + 4; ++chain) {
    const CNation* nation = NationOf(chain);
    if (IsOpen(chain) && nation && city->OwnerNation() == nation) {
      StoryFollowUp(chain, previousOwnerCode, city);
      return;
    }
  }
}

// Only an open chain is affected; one that is already done keeps its mark.
void StoryOnNationFall(CNation* nation) {
  if (!nation) return;
  const u32 first = 4 * Scenario();
  for (u32 chain = first; chain < first + 4; ++chain) {
    if (IsOpen(chain) && nation->Code() == StoryChain[chain].nationCode) {
      Abandon(chain);
      return;
    }
  }
}

void StoryOnRulerDeath(CGeneral* person) {
  // The person must still be king at the time of the call; a ruler who has already lost that rank
  // no longer ends the chain here.
  if (!person || !person->IsKing()) return;
  const u32 first = 4 * Scenario();
  for (u32 chain = first; chain < first + 4; ++chain) {
    if (IsOpen(chain) && person->Id() == StoryChain[chain].rulerId) {
      Abandon(chain);
      return;
    }
  }
}

// Returns true only when nation 48, the nation of chain 12, executes this person while he is king
// of nation 34. For another person or a nonzero dieArgument it returns false and changes nothing.
bool StoryExecutionHook(CGeneral* person, const CCity* executingCity, u32 dieArgument) {
  if (!person || person->Id() != kChain12PersonId || dieArgument != 0) return false;
  const CNation* executor = executingCity ? executingCity->OwnerNation() : nullptr;
  const CNation* his = person->Nation();
  if (person->IsInUse() && person->IsKing() && executor && executor->Code() == 48 && his && his->Code() == 34)
    return true;
  // Reached when the right person dies under other circumstances: chain 12 is marked done, whether
  // or not it was open.
  Close(12);
  return false;
}

namespace {

void RaiseWithNotice(u8& ability, u32 amount, const char* text) {
  // Leaves values above 100 untouched and unannounced, because RaiseBy would cut them down to 100.
  if (ability > 100) return;
  Effect(kEffectReward);
  Message(text);
  RaiseBy(ability, amount);
}

}  // namespace

// A missing person gets neither sound nor message, so callers can pass the result of a lookup
// directly.
void RaisePoliticsWithNotice(CGeneral* person, u32 amount, const char* text) {
  if (person) RaiseWithNotice(person->PoliticsField(), amount, text);
}
void RaiseBattleWithNotice(CGeneral* person, u32 amount, const char* text) {
  if (person) RaiseWithNotice(person->BattleField(), amount, text);
}
void RaiseWitsWithNotice(CGeneral* person, u32 amount, const char* text) {
  if (person) RaiseWithNotice(person->WitsField(), amount, text);
}
