// Season step 35: the historical events, the special and visitor events of the players'
// nations, the end of the season's city marks and the sage's advice.
#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "events/Events.h"
#include "turn/Turn.h"
#include "turn/season/SeasonSteps.h"
#include "world/World.h"
#include "world/text/Message.h"

namespace {

// The historical events tried every season, in this order.
constexpr u8 kSeasonEvents[27] = {7,  0,  9,  15, 16, 17, 18, 1,  23, 24, 25, 26, 27, 28,
                                  2,  11, 13, 14, 35, 37, 38, 39, 45, 42, 44, 48, 46};
// Closes the special events of the player-created rulers.
constexpr u32 kCreatedRulerEventsDone = 62;
constexpr u8 kFirstCreatedRulerCode = 53;
constexpr u8 kLastCreatedRulerCode = 55;

void FireIfOpen(u32 n) {
  if (!g_World.IsEventDone(n)) g_SeasonEventRunner.m_fireHistoricalEvent(n);
}

void ForEachPlayerNation(void (*event)(CNation*)) {
  for (u32 i = 0; i < kPlayerCount; ++i)
    if (CNation* nation = g_World.PlayerSlot(i)) event(nation);
}

void ForEachCreatedRulerNation(void (*event)(CNation*)) {
  for (u32 i = 0; i < kPlayerCount; ++i) {
    CNation* nation = g_World.PlayerSlot(i);
    if (nation && nation->Exists() && nation->Code() >= kFirstCreatedRulerCode && nation->Code() <= kLastCreatedRulerCode)
      event(nation);
  }
}

void RunHistoricalEvents() {
  for (u8 n : kSeasonEvents) FireIfOpen(n);
  const u8 season = g_World.Season();
  if (season == 1) FireIfOpen(8);
  if (season == 3) FireIfOpen(12);
  if (season % 2 == 0) {
    FireIfOpen(20);
    FireIfOpen(22);
  } else {
    FireIfOpen(19);
    FireIfOpen(21);
  }
}

void RunSpecialEvents() {
  ForEachPlayerNation(SpecialEventConsorts);
  ForEachPlayerNation(SpecialEventAncientVisitor);
  if (!g_World.IsEventDone(kCreatedRulerEventsDone)) {
    ForEachCreatedRulerNation(SpecialEventFoodGift);
    if (!g_World.IsEventDone(kCreatedRulerEventsDone)) ForEachCreatedRulerNation(SpecialEventGoldGift);
  }
  const u16 elapsed = g_World.YearsElapsedField();
  if (elapsed >= 2 && elapsed <= 5) ForEachCreatedRulerNation(SpecialEventNewcomer);
}

// The piper leaves a protected player city with his warning.
void PiperLeaves(CCity* city) {
  city->NotifyMainWindow(true);
  CGeneral piper;
  MakeEventPersonPiper(&piper);
  theSoundManager.PlayEffect(1, FALSE, 1, 0);
  piper.Say(MessageText(4188));
  GameMessage("%s", MessageText(4189));
}

// The marks of the season end; the piper's protection lapses now and then.
void EndCityMarks() {
  CCityList cities;
  for (CCity* city : g_World.CityList()) cities.AddTail(city);
  for (CCity* city : cities) {
    city->EventMarkRef(kCityMarkPlagueWarning).Set(0);
    city->EventMarkRef(kCityMarkAreaEvent).Set(0);
    city->EventMarkRef(kCityMarkPlague).Set(0);
    if (!city->EventMark(kCityMarkPiper) || !Chance(10)) continue;
    city->EventMarkRef(kCityMarkPiper).Set(0);
    if (city->IsPlayerCity()) PiperLeaves(city);
  }
}

}  // namespace

CSeasonEventRunner g_SeasonEventRunner = {FireHistoricalEvent};

void ResetSeasonEventRunner() { g_SeasonEventRunner = {FireHistoricalEvent}; }

void SeasonStepSpecialEvents() {
  RunHistoricalEvents();
  RunSpecialEvents();
  EndCityMarks();
  if (g_World.PlayerNationCount() > 0) TrySageEvent();
  if (g_World.YearsElapsedField() > 1 || g_World.Season() != 0) ForEachPlayerNation([](CNation* nation) { g_SeasonEventServices.m_runVisitorEvent(nation); });
}
