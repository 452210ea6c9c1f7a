// The tactician's eight tactics: each plays one corps by its kind class (melee, archers,
// class 3, siege engines) and whether it is the commander's, and ends in one plan handed to
// QueueCorpsOrder or in a command an evaluation routine queued itself.
#pragma once

class CWarAIState;
class CWarCorps;

void TacticAllOutAttack(CWarAIState& state, CWarCorps& corps);   // 1
void TacticStormCastle(CWarAIState& state, CWarCorps& corps);    // 2
void TacticSally(CWarAIState& state, CWarCorps& corps);          // 3
void TacticEngage(CWarAIState& state, CWarCorps& corps);         // 4
void TacticSkirmish(CWarAIState& state, CWarCorps& corps);       // 5
void TacticCautiousSiege(CWarAIState& state, CWarCorps& corps);  // 6
void TacticHoldCastle(CWarAIState& state, CWarCorps& corps);     // 7
void TacticWithdraw(CWarAIState& state, CWarCorps& corps);       // 8
