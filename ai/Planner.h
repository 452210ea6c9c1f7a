// The computer player's strategist.
#pragma once
#include "world/Values.h"

class CNation;

// A computer nation's whole turn; for a player nation only its cities entrusted to the
// computer.
void RunPlanner(CNation* nation);

// What the planners did since the tally was last cleared: the generals dealt to each order
// kind and the army operations' results. Not part of the world; the autoplayer prints it.
struct CPlannerTally {
  u32 dealt[15] = {};
  u32 armiesFormed = 0;
  u32 attackCityOrders = 0;
  u32 attackUnitOrders = 0;
  u32 plunderOrders = 0;
  u32 moveOrders = 0;
  u32 guardOrders = 0;
  u32 assaults = 0;
  u32 expeditions = 0;
};
extern CPlannerTally g_PlannerTally;
