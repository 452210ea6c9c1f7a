// Stand-ins until the events, scenes and stories exist.
#include "events/Events.h"
#include "events/disasters/Disasters.h"
#include "events/stories/SpecialEvents.h"
#include "events/stories/Visitors.h"
#include "world/Lists.h"

#include "world/person/General.h"

namespace {


// The real events by default; tests replace entries.
const CEventStandIns kDefaultStandIns = {
    StartSpringSwarm, StartStorm,     StartWesternSwarm, StartEasternSwarm, TrySeaDisaster,  StartColdWave,
    StartEarthquake,  RandomEarthquake, StartPlague,     RandomPlague,
    // the special events themselves
    PlaySpecialEventConsorts, PlaySpecialEventAncientVisitor, PlaySpecialEventFoodGift, PlaySpecialEventGoldGift,
    PlaySpecialEventNewcomer, RunVisitorEvent,
};

}  // namespace

CEventStandIns g_EventStandIns = kDefaultStandIns;

void ResetEventStandIns() { g_EventStandIns = kDefaultStandIns; }

void SpecialEventConsorts(CNation* nation) { g_EventStandIns.m_specialEventConsorts(nation); }
void SpecialEventAncientVisitor(CNation* nation) { g_EventStandIns.m_specialEventAncientVisitor(nation); }
void SpecialEventFoodGift(CNation* nation) { g_EventStandIns.m_specialEventFoodGift(nation); }
void SpecialEventGoldGift(CNation* nation) { g_EventStandIns.m_specialEventGoldGift(nation); }
void SpecialEventNewcomer(CNation* nation) { g_EventStandIns.m_specialEventNewcomer(nation); }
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

void AlignRectInRect(RECT&, const RECT&, u32) {}

CMapPoint ChooseCapitalByEncounter() { return CMapPoint(); }
