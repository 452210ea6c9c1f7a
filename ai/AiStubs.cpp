// Stand-ins until the dealing of the order kinds and the army operations exist.
#include "ai/CityPlan.h"
#include "units/Unit.h"
#include "world/city/City.h"

void CCityPlan::Act() {}

// Stand-in (drop with the army operations): every unit can leave.
bool CCityPlan::CanLeaveCity(u8) const { return true; }

// Stand-in (drop with the army operations).
void CCityPlan::ReturnUnitToCity(CUnit* unit) {
  if (!unit || !unit->IsUsed()) return;
  if (unit->IsInHomeCity())
    unit->EnterCity(city);
  else
    unit->Disband(true, true);
  city->ClampSoldiers();
}
