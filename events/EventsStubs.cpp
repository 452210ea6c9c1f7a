// Stand-ins until the events, scenes and stories exist.
#include "events/Events.h"
#include "events/SuccessionScene.h"
#include "world/Lists.h"

#include "world/person/General.h"

namespace {

bool NothingStrikes() { return false; }
void NothingAt(const CMapPoint&) {}
void NothingFor(CNation*) {}
void NoEvent(u32) {}
// The judgement's one lasting effect: the son has no tutor any more.
void EndTutoring(CGeneral* son) {
  if (son) son->SetTutor(CGeneral::kNoPerson);
}
CGeneral* NoHeir(CGeneral*, CNation*) { return nullptr; }
void NoStoryOnCityTaken(u8, CCity*) {}
void NoStoryFollowUp(u32, u8, CCity*) {}
s32 NotReady() { return 0; }
void NoAction() {}

const CEventStandIns kDefaultStandIns = {
    NothingStrikes, NothingStrikes, NothingStrikes, NothingStrikes, NothingStrikes, NothingStrikes,
    NothingAt,      NothingStrikes, NothingAt,      NothingStrikes, NoEvent,        NothingFor,
    NothingFor,     NothingFor,     NothingFor,     NothingFor,     NothingFor,     EndTutoring,
    NoHeir,         NoStoryOnCityTaken, NoStoryFollowUp, NotReady, NoAction,
};

}  // namespace

CEventStandIns g_EventStandIns = kDefaultStandIns;

void ResetEventStandIns() { g_EventStandIns = kDefaultStandIns; }

bool StartSpringSwarm() { return g_EventStandIns.m_startSpringSwarm(); }
bool StartStorm() { return g_EventStandIns.m_startStorm(); }
bool StartWesternSwarm() { return g_EventStandIns.m_startWesternSwarm(); }
bool StartEasternSwarm() { return g_EventStandIns.m_startEasternSwarm(); }
bool TrySeaDisaster() { return g_EventStandIns.m_trySeaDisaster(); }
bool StartColdWave() { return g_EventStandIns.m_startColdWave(); }
void StartEarthquake(const CMapPoint& position) { g_EventStandIns.m_startEarthquake(position); }
bool RandomEarthquake() { return g_EventStandIns.m_randomEarthquake(); }
void StartPlague(const CMapPoint& position) { g_EventStandIns.m_startPlague(position); }
bool RandomPlague() { return g_EventStandIns.m_randomPlague(); }
void FireHistoricalEvent(u32 n) { g_EventStandIns.m_fireHistoricalEvent(n); }
void SpecialEventConsorts(CNation* nation) { g_EventStandIns.m_specialEventConsorts(nation); }
void SpecialEventAncientVisitor(CNation* nation) { g_EventStandIns.m_specialEventAncientVisitor(nation); }
void SpecialEventFoodGift(CNation* nation) { g_EventStandIns.m_specialEventFoodGift(nation); }
void SpecialEventGoldGift(CNation* nation) { g_EventStandIns.m_specialEventGoldGift(nation); }
void SpecialEventNewcomer(CNation* nation) { g_EventStandIns.m_specialEventNewcomer(nation); }
void RunVisitorEvent(CNation* nation) { g_EventStandIns.m_runVisitorEvent(nation); }
void FinishEducation(CGeneral* son) { g_EventStandIns.m_finishEducation(son); }
void StoryOnCityTaken(u8 previousOwnerCode, CCity* city) { g_EventStandIns.m_storyOnCityTaken(previousOwnerCode, city); }
void StoryFollowUp(u32 chain, u8 previousOwnerCode, CCity* city) {
  g_EventStandIns.m_storyFollowUp(chain, previousOwnerCode, city);
}
s32 CondEvent32() { return g_EventStandIns.m_condEvent32(); }
void ActEvent32() { g_EventStandIns.m_actEvent32(); }
void MakeEventPersonPiper(CGeneral* person) {
  if (!person) return;
  person->FaceField() = 609;
  person->SetName("피리부는 자");
}

void SpecialEventAfterAbandon(CNation*, CCity*) {}
void AlignRectInRect(RECT&, const RECT&, u32) {}
u16 ConceptionChance(CGeneral*, CWife*) { return 0; }
void RunBanquet(CGeneral*, CWifeList&, CGeneralList&) {}
void EducatePrince(CGeneral*) {}
void EndPlagues() {}
void StoryOnRulerDeath(CGeneral*) {}
void StoryOpening(u32) {}
void StoryOnNationFall(CNation*) {}
bool CelebrateVictory(CNation*) { return false; }
s32 CondEvent50() { return 0; }
s32 CondEvent51() { return 0; }
void ActEvent50() {}
void ActEvent51() {}
s32 CondEvent4() { return 0; }
s32 CondEvent31() { return 0; }
s32 CondEvent33() { return 0; }
s32 CondEvent40() { return 0; }
void ActEvent4() {}
void ActEvent31() {}
void ActEvent33() {}
void ActEvent40() {}
// No visitor yet: nobody is cured.
bool HealerVisit(CGeneral*) { return false; }
void HeirlessNationScene(CNation*) {}

// Without the scene the first candidate is named.
CSuccessionScene::CSuccessionScene(CGeneral* oldKing, CNation* nation, CGeneralList& candidates)
    : m_oldKing(oldKing), m_nation(nation), m_candidates(candidates) {}
CSuccessionScene::~CSuccessionScene() {}
CGeneral* CSuccessionScene::Run() {
  m_successor = m_candidates.IsEmpty() ? nullptr : m_candidates.GetAt(0);
  return m_successor;
}
CMapPoint ChooseCapitalByEncounter() { return CMapPoint(); }

CAbdicationScene::CAbdicationScene(CGeneral* oldKing, CNation* nation) : m_oldKing(oldKing), m_nation(nation) {}
void CAbdicationScene::Run() { m_heir = g_EventStandIns.m_abdicationHeir(m_oldKing, m_nation); }
