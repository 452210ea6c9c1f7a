// A pane of the main frame's map splitter. Only the edge-scroll state that the world's tick
// reads and the update hints are declared so far.
#pragma once
#include "platform/WinTypes.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CTarvas3View {
 public:
  // Set while the player holds the mouse button at the pane's edge with an edge cursor.
  BOOL m_bEdgeScroll = FALSE;
  // The tick count of the last edge scroll; 0 when none is recorded.
  DWORD m_dwLastEdgeScroll = 0;

  // Scrolls the map one step toward the held edge.
  void EdgeScrollStep();
  int EdgeScrollCount() const { return m_nEdgeScrolls; }

  // Scrolls the view so that the cell stands in its middle; unless forced, nothing when the
  // cell shows already. A stand-in (ViewStubs.cpp) until the map views exist.
  void CentreOn(const CMapPoint& cell, BOOL force);

  // An update hint (hint, object kind or tag, object, flags) for this pane alone.
  LRESULT OnUpdateHint(u32 hint, u32 a, const void* b, u32 c);

 private:
  int m_nEdgeScrolls = 0;
};
