// The toolbars' picture strips, drawn when first asked for (Bitmaps.cpp answers them by id).
#pragma once
#include <vector>

#include "platform/WinTypes.h"

// The BMP bytes of the strip of toolbar `id`; empty when there is no such toolbar.
std::vector<BYTE> BuildToolBarStrip(UINT id);
