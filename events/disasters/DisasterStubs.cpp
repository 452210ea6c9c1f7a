// Stand-ins until the disasters exist.
#include "events/disasters/Disasters.h"

// No animation yet.
void PlayDisasterAnimationAt(const CMapPoint&) {}
