// Stand-ins until the events, scenes and stories exist.
#include "events/Events.h"
#include "events/stories/SpecialEvents.h"
#include "world/Lists.h"

#include "world/person/General.h"

namespace {

bool NothingStrikes() { return false; }
void NothingAt(const CMapPoint&) {}
void NothingFor(CNation*) {}

const CEventStandIns kDefaultStandIns = {
    NothingStrikes, NothingStrikes, NothingStrikes, NothingStrikes, NothingStrikes, NothingStrikes,
    NothingAt,      NothingStrikes, NothingAt,      NothingStrikes,
    // the special events themselves
    PlaySpecialEventConsorts, PlaySpecialEventAncientVisitor, PlaySpecialEventFoodGift, PlaySpecialEventGoldGift,
    PlaySpecialEventNewcomer,
    NothingFor,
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
void MakeEventPersonPiper(CGeneral* person) {
  if (!person) return;
  person->FaceField() = 609;
  person->SetName("피리부는 자");
}

void AlignRectInRect(RECT&, const RECT&, u32) {}
void EndPlagues() {}
// No visitor yet: nobody is cured.
bool HealerVisit(CGeneral*) { return false; }

CMapPoint ChooseCapitalByEncounter() { return CMapPoint(); }
