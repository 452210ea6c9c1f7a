// Stand-ins until the kinds' own launches exist: the unit is put out under its general with
// the base's launch; nothing is settled with the city.
#include "units/CaravanUnit.h"
#include "units/MigrationUnit.h"
#include "units/TransportUnit.h"
#include "units/WorkUnit.h"

void CTransportUnit::Launch(const CMapPoint& point, CGeneral* general, u32, u32) { CUnit::Launch(point, general); }
void CMigrationUnit::Launch(const CMapPoint& point, CGeneral* general, u32, u32) { CUnit::Launch(point, general); }
void CCaravanUnit::Launch(const CMapPoint& point, CGeneral* general, u32, u32, u32, u32) { CUnit::Launch(point, general); }
void CWorkUnit::Launch(const CMapPoint& point, CGeneral* general) { CUnit::Launch(point, general); }
