/*
 * Steps one shared 32-bit state by a linear congruential rule, so putting back a saved state
 * repeats the same sequence of draws.
 */
#include "world/Values.h"

namespace {
u32 g_randomState = 1;
}

void SeedRandom(u32 seed) { g_randomState = seed; }
u32 RandomState() { return g_randomState; }
void SetRandomState(u32 state) { g_randomState = state; }

u16 RandomRaw() {
  g_randomState = g_randomState * 214013u + 2531011u;
  return static_cast<u16>((g_randomState >> 16) & 0x7FFF);
}

u16 Random(u16 n) { return n == 0 ? 0 : static_cast<u16>(RandomRaw() % n); }

bool Chance(u16 percent) { return Random(100) < percent; }
