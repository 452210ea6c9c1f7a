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

// The live table starts as a full copy of the constant defaults, so a test can swap one entry and
// leave the others real. The defaults are listed by position, so their order must follow the
// fields of the struct.
CEventStandIns g_EventStandIns = kDefaultStandIns;

// Assigning the whole table undoes every swapped entry at once, whichever ones were touched.
void ResetEventStandIns() { g_EventStandIns = kDefaultStandIns; }

// The entry is looked up at call time, so a swap takes effect on the next call. It is called
// without a null check.
void SpecialEventConsorts(CNation* nation) { g_EventStandIns.m_specialEventConsorts(nation); }
void SpecialEventAncientVisitor(CNation* nation) { g_EventStandIns.m_specialEventAncientVisitor(nation); }
void SpecialEventFoodGift(CNation* nation) { g_EventStandIns.m_specialEventFoodGift(nation); }
void SpecialEventGoldGift(CNation* nation) { g_EventStandIns.m_specialEventGoldGift(nation); }
void SpecialEventNewcomer(CNation* nation) { g_EventStandIns.m_specialEventNewcomer(nation); }
