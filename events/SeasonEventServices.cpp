// The events the season steps call, through a table tests can script.
#include "events/Events.h"
#include "events/disasters/Disasters.h"
#include "events/stories/SpecialEvents.h"
#include "events/stories/Visitors.h"
#include "world/Lists.h"

#include "world/person/General.h"

namespace {


// The real events by default; tests replace entries.
const CSeasonEventServices kDefaultSeasonEventServices = {
    StartSpringSwarm, StartStorm,     StartWesternSwarm, StartEasternSwarm, TrySeaDisaster,  StartColdWave,
    StartEarthquake,  RandomEarthquake, StartPlague,     RandomPlague,
    // the special events themselves
    PlaySpecialEventConsorts, PlaySpecialEventAncientVisitor, PlaySpecialEventFoodGift, PlaySpecialEventGoldGift,
    PlaySpecialEventNewcomer, RunVisitorEvent,
};

}  // namespace

// Callers go through this mutable copy while the defaults stay constant, which is what makes a
// later reset possible. The initialiser matches functions to fields by position, so a new field
// needs its function at the same place in the list.
CSeasonEventServices g_SeasonEventServices = kDefaultSeasonEventServices;

// Restores all the entries together, so a test need not remember which ones it replaced.
void ResetSeasonEventServices() { g_SeasonEventServices = kDefaultSeasonEventServices; }

// This wrapper and the four below only forward the nation, unchecked; handling a null nation is
// left to the function in the table.
void SpecialEventConsorts(CNation* nation) { g_SeasonEventServices.m_specialEventConsorts(nation); }
void SpecialEventAncientVisitor(CNation* nation) { g_SeasonEventServices.m_specialEventAncientVisitor(nation); }
void SpecialEventFoodGift(CNation* nation) { g_SeasonEventServices.m_specialEventFoodGift(nation); }
void SpecialEventGoldGift(CNation* nation) { g_SeasonEventServices.m_specialEventGoldGift(nation); }
void SpecialEventNewcomer(CNation* nation) { g_SeasonEventServices.m_specialEventNewcomer(nation); }
