// Stand-ins until the tactical battle exists.
#include "battle/Battle.h"

void CBattle::CleanUp() {}
bool CBattle::Start(CUnitList*, CUnit*, const CMapPoint&) { return false; }
bool CBattle::Tick() { return false; }
void CBattle::End(u32) {}
void CBattle::SetShowSoldiers(u32) {}
void CBattle::SetShowMoveRange(u32) {}
void CBattle::SetShowFireRange(u32) {}

u16 PrisonerRefusalChance(CCity*, CGeneral*) { return 0; }
void WarAftermath() {}
