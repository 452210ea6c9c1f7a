// Stand-ins until the events, scenes and stories exist.
#include "events/Events.h"
#include "events/SuccessionScene.h"
#include "events/stories/SpecialEvents.h"
#include "world/Lists.h"

#include "world/person/General.h"

namespace {

bool NothingStrikes() { return false; }
void NothingAt(const CMapPoint&) {}
void NothingFor(CNation*) {}
// The judgement's one lasting effect: the son has no tutor any more.
void EndTutoring(CGeneral* son) {
  if (son) son->SetTutor(CGeneral::kNoPerson);
}
CGeneral* NoHeir(CGeneral*, CNation*) { return nullptr; }

const CEventStandIns kDefaultStandIns = {
    NothingStrikes, NothingStrikes, NothingStrikes, NothingStrikes, NothingStrikes, NothingStrikes,
    NothingAt,      NothingStrikes, NothingAt,      NothingStrikes,
    // the special events themselves
    PlaySpecialEventConsorts, PlaySpecialEventAncientVisitor, PlaySpecialEventFoodGift, PlaySpecialEventGoldGift,
    PlaySpecialEventNewcomer,
    NothingFor,     EndTutoring,    NoHeir,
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
void SpecialEventConsorts(CNation* nation) { g_EventStandIns.m_specialEventConsorts(nation); }
void SpecialEventAncientVisitor(CNation* nation) { g_EventStandIns.m_specialEventAncientVisitor(nation); }
void SpecialEventFoodGift(CNation* nation) { g_EventStandIns.m_specialEventFoodGift(nation); }
void SpecialEventGoldGift(CNation* nation) { g_EventStandIns.m_specialEventGoldGift(nation); }
void SpecialEventNewcomer(CNation* nation) { g_EventStandIns.m_specialEventNewcomer(nation); }
void RunVisitorEvent(CNation* nation) { g_EventStandIns.m_runVisitorEvent(nation); }
void FinishEducation(CGeneral* son) { g_EventStandIns.m_finishEducation(son); }
void MakeEventPersonPiper(CGeneral* person) {
  if (!person) return;
  person->FaceField() = 609;
  person->SetName("피리부는 자");
}

void AlignRectInRect(RECT&, const RECT&, u32) {}
u16 ConceptionChance(CGeneral*, CWife*) { return 0; }
void RunBanquet(CGeneral*, CWifeList&, CGeneralList&) {}
void EducatePrince(CGeneral*) {}
void EndPlagues() {}
bool CelebrateVictory(CNation*) { return false; }
// No visitor yet: nobody is cured.
bool HealerVisit(CGeneral*) { return false; }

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
