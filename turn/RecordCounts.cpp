// The counts that limit new persons and daughters: the records in use and the children on
// the way.
#include "turn/Turn.h"
#include "world/World.h"

namespace {

int ConsortsExpecting(bool son) {
  int n = 0;
  for (u32 i = 0; i < kWifeCount; ++i) {
    const CWife* consort = g_World.Wife(i);
    if (consort->IsInUse() && (son ? consort->ExpectsSon() : consort->ExpectsDaughter())) ++n;
  }
  return n;
}

}  // namespace

int CountPersonsInUse() { return g_World.PersonCount() + ConsortsExpecting(true); }

int CountDaughtersInUse() { return g_World.DaughterCount() + ConsortsExpecting(false); }
