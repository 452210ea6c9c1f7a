// The middle map window and the small overview map beside the main map.
//
// Stand-in until the middle map is built (MapWindowStubs.cpp): the least window of the caption
// (app/dialogs/StandInDlg.h).
#pragma once
#include "app/dialogs/StandInDlg.h"
#include "app/map/SmallMapWnd.h"

class CMiddleMapDlg : public CStandInDlg {
 public:
  explicit CMiddleMapDlg(CWnd* parent = nullptr);
  // Rebuilds the page it shows.
  void Refresh() { CountRefresh(); }
};
