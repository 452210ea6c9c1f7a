// Stand-in until the work units' progress exists.
#include "units/WorkUnit.h"

void CWorkUnit::DoSeasonWork() {}
