// The main frame window. Only the services the world and the units call are declared so far.
#pragma once
#include "world/map/MapPoint.h"

class CCity;
class CGeneral;
class CNation;
class CUnitWindow;
class CWife;

class CTarvas3Frame {
 public:
  // Dispatches every message waiting in the queue, dropping keyboard and mouse-button input
  // while the frame is busy, and returns 0 once the queue is empty.
  static int PumpPendingMessages();

  // ---- the unit-window slot ----
  // Opens the window of the unit controller's selected unit: the player's dialog of its kind
  // when it is the command phase and the acting human player owns the unit, else the
  // read-only panel. An open window of the right class is refreshed and shown.
  static void OpenUnitWindow();
  // Destroys the window in the slot, its placement saved.
  static void CloseUnitWindow();
  // The window in the slot; null when none is open.
  static CUnitWindow* UnitWindow();

  // ---- the modeless windows together ----
  // Hides or shows every open window but the tooltip.
  static void HideInfoWindows();
  static void ShowInfoWindows();
  // Refreshes the open lists and the record windows: with mapsToo the middle map as well; a
  // record window only when its record is given (or none is given, for whatever it shows).
  static void RefreshInfoWindows(bool mapsToo, CNation* nation = nullptr, CCity* city = nullptr,
                                 CGeneral* person = nullptr, CWife* consort = nullptr,
                                 const CMapPoint& position = CMapPoint());
  // Opens the cursor tip with the text beside the mouse cursor (closing one that shows), and
  // closes it.
  static void ShowTooltip(const char* text);
  static void CloseTooltip();

  // ---- the city window ----
  // Closes the city window unless it shows another city than the one given (none: whichever
  // it shows); the map drops the closed city's mark.
  static void CloseCityWindow(CCity* city);
};
