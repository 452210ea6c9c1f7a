// The middle map window and the small overview map beside the main map.
//
// Stand-ins until the map panes are built (MapWindowStubs.cpp): the least window of the caption
// (app/dialogs/StandInDlg.h); the small map notes the panes attached to it.
#pragma once
#include <vector>

#include "app/dialogs/StandInDlg.h"

class CTarvas3View;

class CMiddleMapDlg : public CStandInDlg {
 public:
  explicit CMiddleMapDlg(CWnd* parent = nullptr);
  // Rebuilds the page it shows.
  void Refresh() { CountRefresh(); }
};

class CSmallMapWnd : public CStandInDlg {
 public:
  CSmallMapWnd();
  BOOL Create(CWnd* parent) { return CreateStandIn(parent); }
  // Shows the pane's visible rectangle.
  void AttachView(CTarvas3View* view) { m_views.push_back(view); }
  const std::vector<CTarvas3View*>& AttachedViews() const { return m_views; }

 private:
  std::vector<CTarvas3View*> m_views;
};
