// The capital sites offered to a player's new ruler: an advisor comes forward, then six storied
// places are proposed one after another, each with its figures of old.
#include <iterator>

#include "events/EventStaging.h"
#include "events/Events.h"
#include "turn/newruler/NewRulerStore.h"
#include "world/World.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

namespace {

// One question text serves all six sites; the scenes differ in the number given to Ask, from 24 to
// 29, which decides how far a yes and a no skip.
constexpr u32 kSiteQuestion = 9151;

// The order is fixed: entry i belongs to kEncounters[i] and to slot i of both tallies, and each
// scene names its own entry by index for its map animation.
const CMapPoint kSites[6] = {CMapPoint(78, 75),   CMapPoint(98, 200), CMapPoint(172, 147),
                             CMapPoint(214, 72),  CMapPoint(157, 48), CMapPoint(238, 186)};

// Without a store no site may be taken, so a null store gives false before the check is reached.
bool DefaultCheckSite(const CMapPoint& site) {
  CNewRulerStore* store = g_World.NewRulerStore();
  return store && store->CheckCapitalSite(site, false);
}
bool DefaultHasStore() { return g_World.NewRulerStore() != nullptr; }

constexpr CEncounterServices kDefaultEncounterServices = {DefaultHasStore, DefaultCheckSite};

void Figure(CGeneral& person, const char* name, u16 face) {
  person.SetName(name);
  person.FaceField() = face;
}
void Figure(CWife& consort, const char* name, u8 face) {
  consort.SetName(name);
  consort.FaceField() = face;
}

// The script's result is 1 when the question was answered yes.
bool Accepted(CEventScriptBuilder& s) { return s.Play(CEventScript::kKeepMusic) == 1; }

}  // namespace

CEncounterServices g_EncounterServices = kDefaultEncounterServices;
CEncounterTally g_EncounterTally;

void ResetEncounterServices() { g_EncounterServices = kDefaultEncounterServices; }

// The order counts from 1: 1 gives (78, 75), 6 gives (238, 186), while 0 and 7 give (-1, -1).
CMapPoint EncounterSite(u32 order) { return order >= 1 && order <= 6 ? kSites[order - 1] : CMapPoint(-1, -1); }

bool EncounterAdvisor() {
  CGeneral advisor;
  Figure(advisor, "야율초재", 57);
  CEventScriptBuilder s;
  s.Card(3, &advisor);
  for (u32 m = 9124; m <= 9130; ++m) s.LRH(m);
  // Question 23 goes 1 command on for yes and 3 for no: yes plays 9133 and meets the end, no lands
  // on 9132. A command put in between would shift the no branch.
  s.Ask(23, EventText(9131)).LRH(9133).End().LRH(9132);
  return Accepted(s);
}

bool EncounterSite1() {
  CGeneral richard, john;
  Figure(richard, "리처드 1세", 0);
  Figure(john, "존", 76);
  CEventScriptBuilder s;
  s.Card(2, &john).LR(9134).Effect(53).LR(9135).Card(1, &richard).UL(9136).LR(9137).UL(9138).UL(9139).LR(9140);
  s.UL(9141).LR(9142).MapAnimation(CMapPoint(10, 221)).Card(2, &john).Card(1, &richard).LR(9143).UL(9144);
  s.LR(9145).MapAnimation(kSites[0]).Card(2, &john).Card(1, &richard).UL(9146).LR(9147).UL(9148).UL(9149);
  // Question 24 goes 2 on for yes, so 9152 is heard after a no and stepped over after a yes.
  s.UL(9150).Ask(24, EventText(kSiteQuestion)).UL(9152);
  return Accepted(s);
}

bool EncounterSite2() {
  CGeneral gessler, tell;
  Figure(gessler, "총독 게슬러", 610);
  Figure(tell, "윌리엄 텔", 87);
  CEventScriptBuilder s;
  s.Card(1, &gessler).Effect(53).UL(9153).MapAnimation(kSites[1]).Card(1, &gessler).UL(9154).UL(9155).UL(9156);
  // Question 25 goes 8 on for yes, past the seven commands from effect 37 to effect 21; a no plays
  // them. Adding or dropping one here means changing the 8 in the picture window's question table
  // too.
  s.UL(9157).Ask(25, EventText(kSiteQuestion)).Effect(37).UL(9158).Card(2, &tell).LR(9159).Effect(20).UL(9160);
  s.Effect(21);
  return Accepted(s);
}

bool EncounterSite3() {
  CGeneral marco;
  Figure(marco, "마르코 폴로", 90);
  CEventScriptBuilder s;
  s.Card(3, &marco).LRH(9161).LRH(9162).MapAnimation(kSites[2]).Card(3, &marco).LRH(9163).LRH(9164).LRH(9165);
  s.LRH(9166).Ask(27, EventText(kSiteQuestion)).LRH(9167);
  return Accepted(s);
}

bool EncounterSite4() {
  CGeneral merchant;
  Figure(merchant, "상인", 615);
  CEventScriptBuilder s;
  s.Card(3, &merchant).LRH(9168).MapAnimation(kSites[3]).Card(3, &merchant).LRH(9169).LRH(9170).LRH(9171);
  s.LRH(9172).Ask(26, EventText(kSiteQuestion)).LRH(9173);
  return Accepted(s);
}

bool EncounterSite5() {
  CWife lady;
  Figure(lady, "라찌", 23);
  CEventScriptBuilder s;
  s.ConsortCard(3, &lady).Effect(49).LRH(9174).LRH(9175).LRH(9176).MapAnimation(kSites[4]).ConsortCard(3, &lady);
  s.LRH(9177).LRH(9178).LRH(9179).LRH(9180).Ask(28, EventText(kSiteQuestion)).LRH(9181);
  return Accepted(s);
}

bool EncounterSite6() {
  CWife yesui, yesugen;
  Figure(yesui, "예스이", 160);
  Figure(yesugen, "예스겐", 173);
  CEventScriptBuilder s;
  s.ConsortCard(1, &yesui).Effect(50).UL(9182).Effect(50).ConsortCard(2, &yesugen).LR(9183).UL(9184);
  s.MapAnimation(kSites[5]).ConsortCard(1, &yesui).ConsortCard(2, &yesugen).LR(9185).UL(9186).LR(9187).UL(9188);
  // Two lines follow the question, so 29 goes 3 on for yes where the one-line scenes go 2.
  s.UL(9189).LR(9190).Ask(29, EventText(kSiteQuestion)).LR(9191).UL(9192);
  return Accepted(s);
}

// Gives (-1, -1) when there is no store, when the offer or the advisor is turned down, and when no
// site is both allowed and accepted.
CMapPoint ChooseCapitalByEncounter() {
  const CMapPoint none(-1, -1);
  if (!g_EncounterServices.m_hasStore()) return none;
  EventMessage(9122);
  if (!g_EventStagingServices.m_askYesNo(EventText(9123))) return none;
  if (!EncounterAdvisor()) return none;
  static bool (*const kEncounters[6])() = {EncounterSite1, EncounterSite2, EncounterSite3,
                                           EncounterSite4, EncounterSite5, EncounterSite6};
  for (u32 i = 0; i < std::size(kSites); ++i) {
    // A site the ruler may not take is passed over without its scene.
    if (!g_EncounterServices.m_checkSite(kSites[i])) continue;
    // Counted before the scene plays, so a refused site still counts as offered; a site that fails
    // the check counts in neither tally.
    ++g_EncounterTally.offered[i];
    if (kEncounters[i]()) {
      ++g_EncounterTally.accepted[i];
      return kSites[i];
    }
  }
  return none;
}
