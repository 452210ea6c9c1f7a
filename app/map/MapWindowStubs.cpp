// Stand-ins for the middle map window and the small map until the map panes exist.
#include "app/map/MapWindows.h"

CMiddleMapDlg::CMiddleMapDlg(CWnd* parent) : CStandInDlg("MM", 279, "중지도", parent) {}
CSmallMapWnd::CSmallMapWnd() : CStandInDlg(nullptr, 0, "소지도", nullptr) {}
