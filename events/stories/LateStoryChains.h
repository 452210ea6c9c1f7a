// The story chains of scenarios 2 and 3 (chains 8-15).
#pragma once
#include "world/Values.h"

class CCity;

// The opening and follow-up of chain 8..15; nothing for another chain.
void LateStoryOpening(u32 chain);
void LateStoryFollowUp(u32 chain, u8 previousOwnerCode, CCity* city);

// Follow-ups of chains 8-15 that played their scenes, by chain, for the autoplayer.
struct CLateStoryCounts {
  u32 followUps[16] = {};
};
extern CLateStoryCounts g_LateStoryCounts;
