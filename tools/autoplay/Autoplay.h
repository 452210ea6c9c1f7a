// The headless autoplayer: a scenario played by the computer alone for a number of seasons,
// one line per season (year, season, the world's checksum), the world's rules checked after
// every season. The same seed gives the same lines.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "world/Values.h"

// The battles of a run: fought by kind, their days, their outcomes, the armies that ran out of
// food, and whether one was still going when the run stopped.
struct CBattleSummary {
  u32 field = 0;
  u32 sieges = 0;
  u32 days = 0;
  u32 outcomes[3] = {0, 0, 0};  // defenders won, attackers won, no winner
  u32 outOfFood = 0;
  bool unended = false;

  u32 Fought() const { return field + sieges; }
  // "battles: field F, siege S, days D, outcomes O0/O1/O2, out of food N[, one unended]".
  std::string Line() const;
};

struct CAutoplayOptions {
  u32 scenario = 0;  // 0..3
  u32 seed = 1;
  int seasons = 6;
  // The data folder; empty: the generated data set is written into a temporary folder first.
  std::string data;
  // After this season (1 = the first), the game is saved through phase 9 and loaded through
  // phase 10; 0: never.
  int saveAt = 0;
  // The same after every k-th season (k, 2k, ...); 0: never.
  int saveEvery = 0;
  // The wars' tally (tools/autoplay/WarTally.h) as a last line after the game.
  bool tally = false;
  // The ticks a season may take.
  u32 tickBound = 500000;
  // What the game must have shown at the end (--expect): nothing; wars (an army formed, an
  // attack ordered, a war started); battles (wars, and a battle fought and ended, and a city
  // taken by war).
  enum EExpect { kExpectNothing, kExpectWars, kExpectBattles };
  EExpect expect = kExpectNothing;
  // Called after every season (1 = the first), before the world is checked; tests use it.
  std::function<void(int season)> afterSeason;
  // Nations (by code) seated in player slots at the new game: their cities entrusted to the
  // computer, their turns ended at once, their questions answered by the answerer. At the end
  // the historical events played and the chains opened and closed are printed.
  std::vector<u8> players;
  // When given, the battles of the run are counted into it.
  CBattleSummary* battles = nullptr;
  // --battles N: instead of seasons, N battles between the armies of hostile neighbours, each
  // launched from its city and sent at the neighbour's army or city (PlayBattles).
  int battleCount = 0;
  // --shown: the battles in the program's frame, shown and watched (every corps the
  // computer's), their animations played; the pictures checked after every order.
  bool shown = false;
  // --battle-save FILE: the new game with a player's army beside a hostile army, ordered to
  // attack it, saved under FILE (FILEp and FILEc, the first slot "User1.zd"); nothing is played.
  std::string battleSave;
  // --created-rulers k: k slots of the new-ruler store filled before the new game, which then
  // adds them as nations; their start is checked and counted in the output.
  int createdRulers = 0;
  // When given, the historical events fired in the run (the event bits set after the start).
  u32* eventsFired = nullptr;
};

// What the computer's wars came to, counted by the autoplayer.
struct CWarCounts {
  u32 warsStarted = 0;   // attacks that reached the battle's preparation
  u32 battlesFought = 0;  // the battle phases entered
  u32 battlesEnded = 0;   // the battle phases left for the aftermath
  u32 citiesTaken = 0;    // cities whose owner changed in a war
};

// Plays; the season lines, then what the planners did and the wars, go to output, what went wrong to error. 0 when every
// season ended and every check held (or the game ended), 1 otherwise.
int RunAutoplay(const CAutoplayOptions& options, std::string& output, std::string& error);

// The battles run, called by RunAutoplay on the new game: one line an attack (for a battle
// its number, kind, nations and end; the checksum of what a save holds after the aftermath),
// then the battles by end, the sieges taken, the mean days and the commands the tactician
// used. 0 when every battle was fought to its end and every check held.
int PlayBattles(const CAutoplayOptions& options, std::string& output, std::string& error);
// --battle-save: the army, its target and its order; the save written. 0 when written.
int WriteBattleSave(const CAutoplayOptions& options, std::string& output, std::string& error);

// Reads the command line (without the program's name); false with the reason in error.
bool ParseAutoplayArguments(int argc, const char* const* argv, CAutoplayOptions& options, std::string& error);
