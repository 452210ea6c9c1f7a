// What the disasters give the other events.
#pragma once
#include "world/map/MapPoint.h"

// The disaster's animation on the main map at the position.
void PlayDisasterAnimationAt(const CMapPoint& position);
