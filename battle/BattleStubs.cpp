// Stand-ins until the tactical battle exists.
#include "battle/Battle.h"

void CBattle::CleanUp() {}
bool CBattle::Start(CUnitList*, CUnit*, const CMapPoint&) { return false; }
bool CBattle::Tick() { return false; }
void CBattle::End(u32) {}
void CBattle::ShowSoldierCounts(u32) {}
void CBattle::ShowMoveRange(u32) {}
void CBattle::ShowFiringRange(u32) {}

u16 RefusalChance(CCity*, CGeneral*) { return 0; }
void WarAftermath() {}
