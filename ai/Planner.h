// The computer player's strategist.
#pragma once

class CNation;

// A computer nation's whole turn; for a player nation only its cities entrusted to the
// computer.
void RunPlanner(CNation* nation);
