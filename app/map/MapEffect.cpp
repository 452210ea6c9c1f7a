// Stand-ins until the map panes exist.
#include "app/map/MapEffect.h"

void CMapEffect::Play(u32, const CMapPoint&, u32, u32, s32) {}
void CMapEffect::Stop() {}
