/*
 * Tries one historical event by its number and routes the early events' actions to their scenes.
 * FireHistoricalEvent checks the done bit in g_World, then the condition in the table row, and
 * only then calls the row's action. The actions of the first two scenarios come back through
 * PlayHistoricalAction, which hands the number to the entry in g_HistoricalActionServices or,
 * without one, to the switch that picks the scene. The done bits are the shared state: a scene, a
 * condition or FireHistoricalEventOnce has to set them, otherwise the same event can run again on
 * a later try.
 */
#include "events/historical/HistoricalEvents.h"

#include "world/World.h"

s32 HistoricalConditionNever() { return 0; }
s32 HistoricalConditionAlways() { return 1; }
s32 HistoricalConditionNewSpring() { return g_World.Season() == 0 ? 1 : 0; }

// The row index is the event number, so the disabled rows must stay in place: removing row 3 would
// make event 4 run the pair of event 6.
const CHistoricalEvent HistoricalEventTable[kHistoricalEventCount] = {
    {CondEvent0, ActEvent0},  // 0
    {HistoricalConditionNewSpring, ActEvent1},  // 1
    {CondEvent2, ActEvent2},  // 2
    {HistoricalConditionNever, DoNothing},  // 3
    {CondEvent4, ActEvent4},  // 4
    {HistoricalConditionNever, DoNothing},  // 5
    {CondEvent6, ActEvent6},  // 6
    {CondEvent7, ActEvent7},  // 7
    {CondEvent8, ActEvent8},  // 8
    {CondEvent9, ActEvent9},  // 9
    {HistoricalConditionNever, DoNothing},  // 10
    {CondEvent11, ActEvent11},  // 11
    {CondEvent12, DoNothing},  // 12
    {CondEvent13, ActEvent13},  // 13
    {CondEvent14, ActEvent14},  // 14
    {CondEvent15, ActEvent15},  // 15
    {CondEvent16, ActEvent16},  // 16
    {CondEvent17, ActEvent17},  // 17
    {CondEvent18, ActEvent18},  // 18
    {HistoricalConditionAlways, ActEvent19},  // 19
    {HistoricalConditionAlways, ActEvent20},  // 20
    {HistoricalConditionAlways, ActEvent21},  // 21
    {HistoricalConditionAlways, ActEvent22},  // 22
    {CondEvent23, ActEvent23},  // 23
    {CondEvent24, ActEvent24},  // 24
    {CondEvent25, ActEvent25},  // 25
    {CondEvent26, ActEvent26},  // 26
    {CondEvent27, ActEvent27},  // 27
    {HistoricalConditionAlways, ActEvent28},  // 28
    {CondEvent29, ActEvent29},  // 29
    {CondEvent30, ActEvent30},  // 30
    {CondEvent31, ActEvent31},  // 31
    {CondEvent32, ActEvent32},  // 32
    {CondEvent33, ActEvent33},  // 33
    {HistoricalConditionNever, DoNothing},  // 34
    {CondEvent35, ActEvent35},  // 35
    {HistoricalConditionNever, DoNothing},  // 36
    {HistoricalConditionAlways, ActEvent37},  // 37
    {CondEvent38, ActEvent38},  // 38
    {CondEvent39, ActEvent39},  // 39
    {CondEvent40, ActEvent40},  // 40
    {HistoricalConditionNever, DoNothing},  // 41
    {CondEvent42, ActEvent42},  // 42
    {HistoricalConditionNever, DoNothing},  // 43
    {CondEvent44, ActEvent44},  // 44
    {CondEvent45, ActEvent45},  // 45
    {CondEvent46, ActEvent46},  // 46
    {HistoricalConditionNever, DoNothing},  // 47
    {CondEvent48, ActEvent48},  // 48
    {CondEvent49, ActEvent49},  // 49
    {CondEvent50, ActEvent50},  // 50
    {CondEvent51, ActEvent51},  // 51
    {HistoricalConditionNewSpring, ActEvent52},  // 52
    {HistoricalConditionNever, DoNothing},  // 53
};

void FireHistoricalEvent(u32 n) {
  const u32 e = n & 255u;
  // For n below 54 both remainders leave the number unchanged, so bit and row agree; for larger n
  // they keep the index in range.
  if (g_World.IsEventDone(e % 66u)) return;
  const CHistoricalEvent& event = HistoricalEventTable[e % kHistoricalEventCount];
  if (!event.m_condition || event.m_condition() == 0) return;
  if (event.m_action) event.m_action();
}

void FireHistoricalEventOnce(u32 n) {
  // Fired before the bit is set, because a set bit would make this call return at once.
  FireHistoricalEvent(n);
  g_World.MarkEventDone((n & 255u) % 66u);
}

CHistoricalActionServices g_HistoricalActionServices = {nullptr};

void ResetHistoricalActionServices() { g_HistoricalActionServices = {nullptr}; }

void PlayHistoricalAction(u32 n) {
  // An installed entry replaces the scene completely. If it wants the scene as well it must call
  // PlayHistoricalActionItself; calling this function again would recurse without end.
  if (g_HistoricalActionServices.m_play) {
    g_HistoricalActionServices.m_play(n);
    return;
  }
  PlayHistoricalActionItself(n);
}

void PlayHistoricalActionItself(u32 n) {
  // Numbers without a case, such as 3, 5, 10, 12 and those above 18, do nothing.
  switch (n) {
    case 0: PlayEvent0(); break;
    case 1: PlayEvent1(); break;
    case 2: PlayEvent2(); break;
    case 4: PlayEvent4(); break;
    case 6: PlayEvent6(); break;
    case 7: PlayEvent7(); break;
    case 8: PlayEvent8(); break;
    case 9: PlayEvent9(); break;
    case 11: PlayEvent11(); break;
    case 13: PlayEvent13(); break;
    case 14: PlayEvent14(); break;
    case 15: PlayEvent15(); break;
    case 16: PlayEvent16(); break;
    case 17: PlayEvent17(); break;
    case 18: PlayEvent18(); break;
    default: break;
  }
}
