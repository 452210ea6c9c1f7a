// What the wars of an autoplayed game did, counted by watching the war's aftermath and the
// attacks on units, and the world's rules checked right after every aftermath.
#pragma once
#include <string>

#include "world/Values.h"

struct CWarTally {
  u32 citiesTaken = 0;       // cities that passed to another nation in an aftermath
  u32 nationsConquered = 0;  // nations that fell in an aftermath
  u32 nationsDiedOut = 0;    // nations that ended anywhere else
  u32 released = 0;          // captives of the battles' lists who went free or home
  u32 executed = 0;          // ... who died
  u32 recruited = 0;         // ... who now serve another nation
  u32 raidsCaught = 0;
  u32 raidsEscaped = 0;
};

// Zeroes the tally and routes the aftermath and the attacks on units through the counters.
void InstallWarTally();
// The counts so far.
const CWarTally& WarTally();
// The nations in existence: a fall outside an aftermath counts as dying out.
void CountNationsAfterTick();
// The first rule an aftermath broke, empty while none did.
const std::string& WarCheckProblem();
// The tally as the closing line of a game.
std::string WarTallyLine();
