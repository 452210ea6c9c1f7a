// Stand-ins until the events, scenes and stories exist.
#include "events/Events.h"
#include "events/SuccessionScene.h"
#include "events/disasters/Disasters.h"
#include "world/Lists.h"

#include "world/person/General.h"

namespace {

void NothingFor(CNation*) {}
// The judgement's one lasting effect: the son has no tutor any more.
void EndTutoring(CGeneral* son) {
  if (son) son->SetTutor(CGeneral::kNoPerson);
}
CGeneral* NoHeir(CGeneral*, CNation*) { return nullptr; }

// The disasters and the visitors are the real events; the rest stand in until theirs exist.
const CEventStandIns kDefaultStandIns = {
    StartSpringSwarm, StartStorm,     StartWesternSwarm, StartEasternSwarm, TrySeaDisaster,  StartColdWave,
    StartEarthquake,  RandomEarthquake, StartPlague,     RandomPlague,      NothingFor,      NothingFor,
    NothingFor,       NothingFor,     NothingFor,        RunVisitorEvent,   EndTutoring,     NoHeir,
};

}  // namespace

CEventStandIns g_EventStandIns = kDefaultStandIns;

void ResetEventStandIns() { g_EventStandIns = kDefaultStandIns; }

void SpecialEventConsorts(CNation* nation) { g_EventStandIns.m_specialEventConsorts(nation); }
void SpecialEventAncientVisitor(CNation* nation) { g_EventStandIns.m_specialEventAncientVisitor(nation); }
void SpecialEventFoodGift(CNation* nation) { g_EventStandIns.m_specialEventFoodGift(nation); }
void SpecialEventGoldGift(CNation* nation) { g_EventStandIns.m_specialEventGoldGift(nation); }
void SpecialEventNewcomer(CNation* nation) { g_EventStandIns.m_specialEventNewcomer(nation); }
void FinishEducation(CGeneral* son) { g_EventStandIns.m_finishEducation(son); }
void MakeEventPersonPiper(CGeneral* person) {
  if (!person) return;
  person->FaceField() = 609;
  person->SetName("피리부는 자");
}
void MakeEventPersonMerchant(CGeneral* person) {
  if (!person) return;
  person->FaceField() = 615;
  person->SetName("상인");
}
void MakeEventPersonMinstrel(CGeneral* person) {
  if (!person) return;
  person->FaceField() = 613;
  person->SetName("음유 시인");
}
void MakeEventPersonBlindMonk(CGeneral* person) {
  if (!person) return;
  person->FaceField() = 614;
  person->SetName("맹인 승려");
}

void SpecialEventAfterAbandon(CNation*, CCity*) {}
void AlignRectInRect(RECT&, const RECT&, u32) {}
u16 ConceptionChance(CGeneral*, CWife*) { return 0; }
void RunBanquet(CGeneral*, CWifeList&, CGeneralList&) {}
void EducatePrince(CGeneral*) {}
bool CelebrateVictory(CNation*) { return false; }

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
