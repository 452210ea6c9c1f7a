// Stand-ins for the historical events' actions until their scenes exist.
#include "events/historical/HistoricalEvents.h"

namespace {

void NothingPlays(u32) {}

}  // namespace

CHistoricalActionStandIns g_HistoricalActionStandIns = {NothingPlays};

void ResetHistoricalActionStandIns() { g_HistoricalActionStandIns = {NothingPlays}; }

// Defines the action of event n, which only passes n on. Events 3, 5, 10 and 12 get none, since
// their table rows use DoNothing.
#define TARVAS3_ACTION_STAND_IN(n) \
  void ActEvent##n() { g_HistoricalActionStandIns.m_play(n); }
TARVAS3_ACTION_STAND_IN(0)
TARVAS3_ACTION_STAND_IN(1)
TARVAS3_ACTION_STAND_IN(2)
TARVAS3_ACTION_STAND_IN(4)
TARVAS3_ACTION_STAND_IN(6)
TARVAS3_ACTION_STAND_IN(7)
TARVAS3_ACTION_STAND_IN(8)
TARVAS3_ACTION_STAND_IN(9)
TARVAS3_ACTION_STAND_IN(11)
TARVAS3_ACTION_STAND_IN(13)
TARVAS3_ACTION_STAND_IN(14)
TARVAS3_ACTION_STAND_IN(15)
TARVAS3_ACTION_STAND_IN(16)
TARVAS3_ACTION_STAND_IN(17)
TARVAS3_ACTION_STAND_IN(18)
#undef TARVAS3_ACTION_STAND_IN
