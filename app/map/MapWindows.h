// The middle map window and the small overview map beside the main map.
#pragma once
#include "app/map/MiddleMapDlg.h"
#include "app/map/SmallMapWnd.h"
