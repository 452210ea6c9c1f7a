// The battle's computer player, as far as the battle's flow calls it: its work record, the
// decision of a corps' action and the assessment of the forces. Stand-ins until it is built
// (battle/BattleStubs.cpp), scripted through g_WarAIServices.
#pragma once
#include "world/Values.h"

class CWarCorps;

// The computer player's work record for one battle.
class CWarAIState {
 public:
  CWarAIState() = default;
  CWarAIState(const CWarAIState&) = delete;
  CWarAIState& operator=(const CWarAIState&) = delete;
};

// The corps' orders for this turn go into the battle's queue, ending with a stop order.
void DecideCorpsAction(CWarAIState* state, CWarCorps* corps);
// The tactic 1..8 that the forces around the corps call for.
u8 AssessForces(CWarAIState* state, CWarCorps* corps, bool forAdvice);

struct CWarAIServices {
  void (*m_decideCorpsAction)(CWarAIState* state, CWarCorps* corps);
  u8 (*m_assessForces)(CWarAIState* state, CWarCorps* corps, bool forAdvice);
};
extern CWarAIServices g_WarAIServices;
void ResetWarAIServices();
