// The main frame's status bar: three panes (the date, the names or the cell under the mouse,
// the market prices) over the status-bar control, and its timer.
#pragma once
#include "platform/frame/StatusBar.h"
#include "world/map/MapPoint.h"

class CTarvas3Bar;

// The hover refreshes the bar's timer runs, until the map panes and the battle display exist:
// tests script them; ResetTarvas3BarServices puts back the ones that do nothing.
struct CTarvas3BarServices {
  void (*m_refreshHover)(CTarvas3Bar& bar);     // the strategic display
  void (*m_refreshWarHover)(CTarvas3Bar& bar);  // the battle display
};
extern CTarvas3BarServices g_Tarvas3BarServices;
void ResetTarvas3BarServices();

class CTarvas3Bar : public CStatusBar {
  DECLARE_DYNAMIC(CTarvas3Bar)

 public:
  // The status-bar control with the style's high word and CCS_NORESIZE, CCS_NOPARENTALIGN and
  // CCS_NODIVIDER; the style is kept as the bar's; no size grip.
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_STATUS_BAR) override;
  // The three panes' texts emptied, each drawn at once.
  void ClearPanes();
  // The text of the map cell under the mouse in the strategic display, and in the battle display.
  void RefreshHover();
  // The cell under the mouse in the status panes.
  static void ShowCellInfo(const CMapPoint& cell);
  void RefreshWarHover();

 protected:
  // Any timer of the bar: by the document's display mode the hover of the strategic display
  // (0) or of the battle display (1); then the class library's handling.
  void OnTimer(UINT_PTR nIDEvent);

  DECLARE_MESSAGE_MAP()
};
