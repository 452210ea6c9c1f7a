// The war's result on the strategic map: the counters, the siege fanfare, the occupied city,
// the captives' fate, the chronicle, a fallen nation and the events that follow. WarAftermath
// itself is declared with the battle (battle/Battle.h).
#pragma once
#include "world/Values.h"

class CCity;
class CNation;
class CUnit;
class CWarReport;

// The fanfare and the message of a siege: the city fell (the winner's home is not the city)
// or held. Nothing without a city.
void ReportSiegeResult(CUnit* winner, CCity* winnerCity, CCity* city, CNation* loser);
// The loser falls to the winner when it has no city left.
void CheckNationFallen(CNation* winner, CNation* loser, CCity* occupied);

// How the aftermath writes the war report's chronicle lines: the report's own writers by
// default; tests replace them to see what was written.
struct CWarReportWriters {
  void (*m_writeAttackNotice)(CWarReport& report);
  void (*m_writeForNation)(CWarReport& report, CCity* winnerCity, bool last, CNation* nation);
};
extern CWarReportWriters g_WarReportWriters;
void ResetWarReportWriters();

// The events and story chains the aftermath sets off: the real ones by default; tests replace
// them to see what was set off.
struct CAftermathEvents {
  void (*m_fireHistoricalEvent)(u32 n);
  void (*m_storyOnCityTaken)(u8 previousOwnerCode, CCity* city);
  void (*m_storyFollowUp)(u32 chain, u8 previousOwnerCode, CCity* city);
  s32 (*m_condEvent32)();
  void (*m_actEvent32)();
};
extern CAftermathEvents g_AftermathEvents;
void ResetAftermathEvents();
