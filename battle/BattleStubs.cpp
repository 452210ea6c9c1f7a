// Stand-ins until the tactical battle exists.
#include "battle/Battle.h"
#include "battle/field/WarCell.h"

void CBattle::CleanUp() {}
bool CBattle::Start(CUnitList*, CUnit*, const CMapPoint&) { return false; }
bool CBattle::Tick() { return false; }
void CBattle::End(u32) {}
void CBattle::ShowSoldierCounts(u32) {}
void CBattle::ShowMoveRange(u32) {}
void CBattle::ShowFiringRange(u32) {}

u16 RefusalChance(CCity*, CGeneral*) { return 0; }
void WarAftermath() {}

// Until the corps exist an occupied water cell counts as a free one: (2 + 2) / 2 = 2.
u8 OccupantNavyAptitude(const CWarFieldObject&) { return 2; }
