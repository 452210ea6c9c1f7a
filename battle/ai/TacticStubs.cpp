// Until the tactics are built every tactic holds: the corps stays and faces the danger.
#include "battle/ai/Tactics.h"
#include "battle/ai/WarAI.h"

// Gives each tactic declared in Tactics.h the same one-line body, which passes the acting corps to
// HoldAndFace without looking at its kind class, its attacks left or whether it is the
// commander's, so the tactic chosen makes no difference here.
void TacticAllOutAttack(CWarAIState& state, CWarCorps& corps) { state.HoldAndFace(corps); }
void TacticStormCastle(CWarAIState& state, CWarCorps& corps) { state.HoldAndFace(corps); }
void TacticSally(CWarAIState& state, CWarCorps& corps) { state.HoldAndFace(corps); }
void TacticEngage(CWarAIState& state, CWarCorps& corps) { state.HoldAndFace(corps); }
void TacticSkirmish(CWarAIState& state, CWarCorps& corps) { state.HoldAndFace(corps); }
void TacticCautiousSiege(CWarAIState& state, CWarCorps& corps) { state.HoldAndFace(corps); }
void TacticHoldCastle(CWarAIState& state, CWarCorps& corps) { state.HoldAndFace(corps); }
void TacticWithdraw(CWarAIState& state, CWarCorps& corps) { state.HoldAndFace(corps); }
