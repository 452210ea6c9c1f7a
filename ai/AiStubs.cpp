// Stand-ins until the dealing of the order kinds and the banquets exist.
#include "ai/CityPlan.h"

void CCityPlan::Act() {}

void ArrangeConsorts(CCityPlan&) {}
