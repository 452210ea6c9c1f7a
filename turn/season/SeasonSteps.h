// What the season steps share beyond their declarations in turn/Turn.h.
#pragma once
#include "world/Values.h"

class CCity;
class CCityList;

// The city that wins title i (0..9) this year, or null. The list is sorted in place, descending
// by technology i with a stable sort, so it carries the order of the previous title's sort;
// the leaders tied at the top are ordered by their TitleTieScore, and the first of them wins
// when its level is at least 100.
CCity* SelectTitleCity(CCityList& list, u32 title);
// 0 for an unowned city; -1 for the holder of title i; otherwise scale × 1000, 100 more for
// the least advanced city of the world, and 80 − the city's index.
s32 TitleTieScore(const CCity* city, u32 title);
// The level a city needs in a technology to take its title.
constexpr u8 kTitleLevel = 100;

// ---- the year's disasters: the world's disaster word holds their count in bits 0-1 and the
// plague flag, set by the first plague of the game, in bit 2 ----
constexpr u8 kDisasterCountMask = 0x03;
constexpr u8 kPlagueFlagMask = 0x04;
constexpr u8 kDisastersPerYear = 3;
u8 DisasterCount();
// Three have struck this year (or it is the first year of the game).
bool DisasterLimitReached();
// One more this year, at most three.
void CountDisaster();
bool PlagueFlag();
void SetPlagueFlag();

// The event marks of a city's flag word (CCity::EventMark): 0 the piper's protection,
// 1 warned of the plague, 2 an area event and 3 a plague due this season.
constexpr u32 kCityMarkPiper = 0;
constexpr u32 kCityMarkPlagueWarning = 1;
constexpr u32 kCityMarkAreaEvent = 2;
constexpr u32 kCityMarkPlague = 3;

// The market rate stays within these.
constexpr u8 kMarketRateLow = 10;
constexpr u8 kMarketRateHigh = 20;
// The rate that follows r under the harvest trend (0 normal, 1 bumper, 2 poor), from the
// draws of the generator, within 10..20.
u8 NextMarketRate(u8 rate, int trend);

// An entrusted city's target still fits its policy: an attack target is a placed city that
// is unowned or whose owner is hostile to the city's owner, a transport target a placed city
// of the same owner; the domestic policy, and direct rule, keep any.
bool DelegationTargetHolds(const CCity* city);

// What step 35 calls to try a historical event: the events' runner by default; tests replace it.
struct CSeasonEventRunner {
  void (*m_fireHistoricalEvent)(u32 n);
};
extern CSeasonEventRunner g_SeasonEventRunner;
void ResetSeasonEventRunner();

// ---- the persons the steps 7 and 11 to 18 hand over ----
class CGeneral;

// What those steps call with each person they collected; the defaults are the turn's own rules
// (turn/Turn.h). Tests replace entries to see who is handed over, and in what order.
struct CPersonDecisions {
  void (*m_debutWithFather)(CGeneral* person, CGeneral* father);
  bool (*m_rebellionTest)(CGeneral* lord);
  void (*m_rebel)(CGeneral* person, bool announce, bool transfer);
  bool (*m_defectionTest)(CGeneral* general);
  void (*m_defectAlone)(CGeneral* general);
  bool (*m_armyDefectionTest)(CGeneral* general);
  void (*m_armyDefects)(CGeneral* general);
  void (*m_offerServiceAtCity)(CGeneral* person, CCity* city);
  void (*m_recruitSearch)(CGeneral* recruiter, CCity* city, CGeneral* freePerson);
  void (*m_recruiterSeeks)(CGeneral* recruiter);
  void (*m_foundNationOnEmptyCity)(CGeneral* person);
  void (*m_wanderStep)(CGeneral* person);
};
extern CPersonDecisions g_PersonDecisions;
// Puts the turn's own rules back.
void ResetPersonDecisions();
