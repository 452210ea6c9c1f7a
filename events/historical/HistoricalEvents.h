// The 54 historical events: each a condition that says whether the world is ready for it and an
// action that plays it. The done bits of the world remember the finished ones; the runner tries
// one event by number and never sets a bit itself.
#pragma once
#include "world/Values.h"

class CArea;
class CNation;

constexpr u32 kHistoricalEventCount = 54;

struct CHistoricalEvent {
  s32 (*m_condition)();  // non-zero: ready
  void (*m_action)();
};
// The conditions and actions by event number.
extern const CHistoricalEvent HistoricalEventTable[kHistoricalEventCount];

// Event n & 255, once: nothing when its done bit is set or its condition gives 0.
void FireHistoricalEvent(u32 n);
// The event's single chance: tried as above, then finished whatever happened (event 6 after
// its war).
void FireHistoricalEventOnce(u32 n);

// ---- the shared bodies ----
// The shared empty operation: the action of the disabled events and of event 12.
void DoNothing();
s32 HistoricalConditionNever();
s32 HistoricalConditionAlways();  // the action makes its own tests
s32 HistoricalConditionNewSpring();

// ---- the conditions; each may finish its event when it can never happen any more ----
s32 CondEvent0();
s32 CondEvent2();
s32 CondEvent4();
s32 CondEvent6();
s32 CondEvent7();
s32 CondEvent8();
s32 CondEvent9();
s32 CondEvent11();
// Event 12 plays whole inside its condition, which always gives 0.
s32 CondEvent12();
s32 CondEvent13();
s32 CondEvent14();
s32 CondEvent15();
s32 CondEvent16();
s32 CondEvent17();
s32 CondEvent18();
s32 CondEvent23();
s32 CondEvent24();
s32 CondEvent25();
s32 CondEvent26();
s32 CondEvent27();
s32 CondEvent29();
s32 CondEvent30();
s32 CondEvent31();
s32 CondEvent32();
s32 CondEvent33();
s32 CondEvent35();
s32 CondEvent38();
s32 CondEvent39();
s32 CondEvent40();
s32 CondEvent42();
s32 CondEvent44();
s32 CondEvent45();
s32 CondEvent46();
s32 CondEvent48();
s32 CondEvent49();
s32 CondEvent50();
s32 CondEvent51();

// The areas of group A: ids 10-13, 28-30, 32, 36 and 46-55.
bool AreaInGroupA(const CArea* area);
// The nation's name begins with "스웨덴".
bool NationNameIsSweden(const CNation* nation);

// ---- the actions ----
void ActEvent0();
void ActEvent1();
void ActEvent2();
void ActEvent4();
void ActEvent6();
void ActEvent7();
void ActEvent8();
void ActEvent9();
void ActEvent11();
void ActEvent13();
void ActEvent14();
void ActEvent15();
void ActEvent16();
void ActEvent17();
void ActEvent18();
void ActEvent19();
void ActEvent20();
void ActEvent21();
void ActEvent22();
void ActEvent23();
void ActEvent24();
void ActEvent25();
void ActEvent26();
void ActEvent27();
void ActEvent28();
void ActEvent29();
void ActEvent30();
void ActEvent31();
void ActEvent32();
void ActEvent33();
void ActEvent35();
void ActEvent37();
void ActEvent38();
void ActEvent39();
void ActEvent40();
void ActEvent42();
void ActEvent44();
void ActEvent45();
void ActEvent46();
void ActEvent48();
void ActEvent49();
void ActEvent50();
void ActEvent51();
void ActEvent52();

// ---- the actions of the first two scenarios' events (0-18) go through this entry: null
// plays them; tests and tools put an entry here to record them instead ----
struct CHistoricalActionServices {
  void (*m_play)(u32 event);
};
extern CHistoricalActionServices g_HistoricalActionServices;
void ResetHistoricalActionServices();
// Event n's action through the entry above.
void PlayHistoricalAction(u32 n);
// The action itself, whatever the entry holds.
void PlayHistoricalActionItself(u32 n);
void PlayEvent0();
void PlayEvent1();
void PlayEvent2();
void PlayEvent4();
void PlayEvent6();
void PlayEvent7();
void PlayEvent8();
void PlayEvent9();
void PlayEvent11();
void PlayEvent13();
void PlayEvent14();
void PlayEvent15();
void PlayEvent16();
void PlayEvent17();
void PlayEvent18();

// ---- the event-only records of events 0, 11 and 17 ----
class CCity;
class CGeneral;
class CWife;
// The consorts of the proclamation, married to the husband.
void MakeConsortKhulan(CWife* consort, const CGeneral* husband);
void MakeConsortYesui(CWife* consort, const CGeneral* husband);
void MakeConsortYesugen(CWife* consort, const CGeneral* husband);
// "나야아", a general of the king's city who is not yet in its person list.
void MakePersonNayaa(CGeneral* person, const CGeneral* king);
// "윌리엄 텔", a free person at city 3 (or a random cell).
void MakePersonTell(CGeneral* person);
// "단테", a general naming the city who is not yet in its person list.
void MakePersonDante(CGeneral* person, const CCity* city);
