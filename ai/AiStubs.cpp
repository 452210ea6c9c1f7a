// Stand-ins until the computer player exists.
#include "ai/Planner.h"

void RunPlanner(CNation*) {}
