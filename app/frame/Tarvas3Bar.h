// The main frame's status bar: three panes (the date, the names or the cell under the mouse,
// the market prices) over the status-bar control, and its timer.
#pragma once
#include "platform/frame/StatusBar.h"
#include "world/map/MapPoint.h"

class CTarvas3View;

class CTarvas3Bar : public CStatusBar {
  DECLARE_DYNAMIC(CTarvas3Bar)

 public:
  // The status-bar control with the style's high word and CCS_NORESIZE, CCS_NOPARENTALIGN and
  // CCS_NODIVIDER; the style is kept as the bar's; no size grip.
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_STATUS_BAR) override;
  static constexpr UINT kDatePane = 221;
  static constexpr UINT kNamesPane = 222;
  static constexpr UINT kPricesPane = 223;
  static constexpr UINT_PTR kHoverTimer = 406;
  static constexpr UINT kHoverMs = 500;

  // The three panes' texts emptied, each drawn at once.
  void ClearPanes();
  // The three panes with their ids and widths, the date, the names and (unless a new ruler is
  // being placed) the prices; the hover timer starts.
  void ResetPanes();
  // "1200년 새봄": the year and the season.
  void ShowDate();
  // The acting king and nation in a command phase; an empty pane otherwise.
  void ShowNames();
  void ClearNames();
  // The selling and buying prices of the market rate, in tenths.
  void ShowPrices();
  // The text of the map cell under the mouse in the strategic display, and in the battle display.
  void RefreshHover();
  // The cell under the mouse in the main frame's names pane, while the player may look.
  static void ShowCellInfo(const CMapPoint& cell);

  // The battle display's panes: 0 the day (221), 1 the acting corps (223), 2 the cell under the
  // mouse (222, stretching); all empty, the hover timer started again.
  void SetBattlePanes();
  // The hover timer's step in the battle display: while a battle runs (neither idle nor
  // finished), the cell text for the view under the cursor, or an empty pane 2.
  void RefreshWarHover();
  // Pane 2 of the bar := the text of the field cell or object under the view's client point.
  static void FormatCellInfo(CTarvas3Bar& bar, CTarvas3View& view, int x, int y);

  // The pane texts, formatted as the panes show them (buffers of at least kTextSize).
  static constexpr int kTextSize = 160;
  static void FormatDate(char* text);
  static void FormatNames(char* text);
  static void FormatPrices(char* text);
  static void FormatCellInfo(char* text, const CMapPoint& cell);
  static constexpr const char* kBattleDaySample = "9999년 신춘 맑 제 5 턴";
  static constexpr const char* kBattleCorpsSample = "국명국명국명국명국 장군장군장군장 제 5몽골기병부대";

 protected:
  // Any timer of the bar: by the document's display mode the hover of the strategic display
  // (0) or of the battle display (1); then the class library's handling.
  void OnTimer(UINT_PTR nIDEvent);

  DECLARE_MESSAGE_MAP()
};
