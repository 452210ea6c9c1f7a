// The steps that several tactics share (a tactic calls the shared step, never a copy).
#pragma once
#include "battle/ai/TacticPlans.h"

// The commander's strike beside its destination: betrayal first, a weaker adjacent target with
// an all-out attack or a normal one, else Support.
void CommanderMeleeFromSafety(CTacticContext& c, const CMapPoint& destination);
// The commander's missiles: betrayal first, a reachable marked target from its safest cell,
// else Support there.
void CommanderMissileFromSafety(CTacticContext& c);
// The marked target of mode 1 on the highest danger shot from its shooting position; false
// when nothing can be shot.
bool ShootAtMostEndangered(CTacticContext& c);
// A charge (or AttackCommandFor) at a marked corps of mode 3 with room beside it; false when
// there is none.
bool ChargeWithRoom(CTacticContext& c, bool alwaysCharge);
// The safest cell not beside a visible enemy, else beside a marked corps of mode 2.
void MoveSafeOrBeside(CTacticContext& c);
