// Stand-in for the middle map window until it exists.
#include "app/map/MapWindows.h"

CMiddleMapDlg::CMiddleMapDlg(CWnd* parent) : CStandInDlg("MM", 279, "중지도", parent) {}
