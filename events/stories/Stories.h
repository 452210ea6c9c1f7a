// The scenarios' story chains: for each of four historical nations of a scenario an opening,
// played at the first new year when a player commands the nation, and a follow-up, played when
// the nation takes the city its ruler wanted. The world's story word holds per chain k an open
// bit (2k) and a done bit (2k + 1).
#pragma once
#include "world/Values.h"

class CCity;
class CEventCommand;
class CGeneral;
class CNation;

constexpr u32 kStoryChainCount = 16;  // 4 × scenario + slot

struct CStoryChain {
  u8 nationCode;
  u16 rulerId;
};
extern const CStoryChain StoryChain[kStoryChainCount];

constexpr u32 StoryOpenBit(u32 chain) { return 1u << (2 * chain); }
constexpr u32 StoryDoneBit(u32 chain) { return 1u << (2 * chain + 1); }

// The openings of the scenario's chains whose nations a player commands, in slot order.
void StoryRunOpenings();
// Opening and follow-up of chain k (0..15).
void StoryOpening(u32 chain);
void StoryFollowUp(u32 chain, u8 previousOwnerCode, CCity* city);
// After a city changed hands (its owner read now): the follow-up of the first open chain of the
// scenario whose nation owns it; at most one runs.
void StoryOnCityTaken(u8 previousOwnerCode, CCity* city);
// A fallen nation, or a king who leaves, abandons the open chain that follows it or him.
void StoryOnNationFall(CNation* nation);
void StoryOnRulerDeath(CGeneral* person);
// The execution of a captured person after a battle, before he dies: true when the execution
// must run StoryFollowUp(12, 34, nullptr) after his death (the executing city's owner is nation
// 48 and he is the king of nation 34); otherwise, for the id 446 and a die argument of 0, chain
// 12 is closed now.
bool StoryExecutionHook(CGeneral* person, const CCity* executingCity, u32 dieArgument);

// The ability rises by the amount (at most 100) with a notice, when it is at most 100.
void RaisePoliticsWithNotice(CGeneral* person, u32 amount, const char* text);
void RaiseBattleWithNotice(CGeneral* person, u32 amount, const char* text);
void RaiseWitsWithNotice(CGeneral* person, u32 amount, const char* text);

// What the chains show through: the script player, the game message box. The defaults are
// the scenes' and the application's; tests replace entries to record what was shown.
struct CStoryServices {
  void (*m_playScript)(CEventCommand* commands, int music);
  void (*m_message)(const char* text);
};
extern CStoryServices g_StoryServices;
void ResetStoryServices();
