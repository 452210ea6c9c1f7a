// Stand-ins until the dealing of the order kinds and the army operations exist.
#include "ai/CityPlan.h"
#include "units/Unit.h"
#include "world/city/City.h"
#include "world/person/General.h"

void CCityPlan::Act() {}

// Stand-in (drop with the army operations): every unit can leave.
bool CCityPlan::CanLeaveCity(u8) const { return true; }

// Stand-in (drop with the army operations).
void CCityPlan::ReturnUnitToCity(CUnit* unit) {
  if (!unit || !unit->IsUsed()) return;
  // A unit on the city's own cell is still in the city.
  if (unit->IsInHomeCity() || unit->Position() == city->Position()) {
    unit->EnterCity(city);
  } else {
    // Disbanded out on the map: its leader comes back among the city's persons.
    CGeneral* leader = unit->Leader();
    unit->Disband(true, true);
    if (leader && !city->HasGeneral(leader)) {
      leader->PositionField() = city->Position();
      city->AddGeneral(leader, false);
    }
  }
  city->ClampSoldiers();
}
