// The season steps of disasters, area events and plagues, held to three a year together.
#include "events/Events.h"
#include "turn/Turn.h"
#include "turn/season/SeasonSteps.h"
#include "world/World.h"

namespace {

// Strikes count against the year's limit.
void Count(bool struck) {
  if (struck) CountDisaster();
}

// The cities in play that carry the event mark.
void CollectMarked(CCityList& list, u32 mark) {
  for (CCity* city : g_World.CityList())
    if (city->EventMark(mark)) list.AddTail(city);
}

}  // namespace

u8 DisasterCount() { return static_cast<u8>(g_World.DisasterField() & kDisasterCountMask); }

bool DisasterLimitReached() { return DisasterCount() >= kDisastersPerYear; }

// At the limit the field is left alone, so the count cannot run on past it. Below the limit only
// the count bits are replaced: with the plague flag set, a count of 1 becomes 2 and the flag
// stays.
void CountDisaster() {
  const u8 count = DisasterCount();
  if (count >= kDisastersPerYear) return;
  u8& field = g_World.DisasterField();
  field = static_cast<u8>((field & ~kDisasterCountMask) | (count + 1u));
}

bool PlagueFlag() { return (g_World.DisasterField() & kPlagueFlagMask) != 0; }

void SetPlagueFlag() { g_World.DisasterField() = static_cast<u8>(g_World.DisasterField() | kPlagueFlagMask); }

// The limit is tested before the service is called, because the call itself brings the swarm. An
// attempt that returns false uses up nothing of the year's count.
void SeasonStepDisaster1() {
  if (g_World.Season() == 1 && !DisasterLimitReached()) Count(g_SeasonEventServices.m_startSpringSwarm());
}

void SeasonStepDisaster2() {
  if (g_World.Season() != 3 || DisasterLimitReached()) return;
  bool struck = g_SeasonEventServices.m_startStorm();
  // The sea disaster is tried only when no storm struck, so this step adds at most one to the
  // count.
  if (!struck) struck = g_SeasonEventServices.m_trySeaDisaster();
  Count(struck);
}

void SeasonStepDisaster3() {
  if (g_World.Season() == 3 && !DisasterLimitReached()) Count(g_SeasonEventServices.m_startWesternSwarm());
}

void SeasonStepDisaster4() {
  if (g_World.Season() == 3 && !DisasterLimitReached()) Count(g_SeasonEventServices.m_startEasternSwarm());
}

void SeasonStepDisaster5() {
  if (g_World.Season() == 5 && !DisasterLimitReached()) Count(g_SeasonEventServices.m_startColdWave());
}

void SeasonStepAreaEvents() {
  CCityList marked;
  CollectMarked(marked, kCityMarkAreaEvent);
  // Marked cities get their earthquake even when the year's limit is reached, and it is not
  // counted. The random one comes only when no city was marked, and it does obey the limit.
  for (CCity* city : marked) g_SeasonEventServices.m_startEarthquake(city->Position());
  if (marked.IsEmpty() && !DisasterLimitReached()) Count(g_SeasonEventServices.m_randomEarthquake());
}

void SeasonStepPlagueStart() {
  CCityList marked;
  CollectMarked(marked, kCityMarkPlague);
  for (CCity* city : marked) {
    g_SeasonEventServices.m_startPlague(city->Position());
    SetPlagueFlag();
  }
  // A plague from a mark sets the flag without counting, and the flag then bars the random plague.
  // This step never clears the flag, so it also bars later seasons until it is reset elsewhere.
  if (PlagueFlag() || DisasterLimitReached()) return;
  if (g_SeasonEventServices.m_randomPlague()) {
    CountDisaster();
    SetPlagueFlag();
  }
}
