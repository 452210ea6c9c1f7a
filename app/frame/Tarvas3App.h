// The application object. So far: the services the world calls and the settings.
#pragma once
#include "platform/Geometry.h"
#include "platform/WinTypes.h"
#include "world/Values.h"

class CTarvas3App {
 public:
  // Settings, in the section "Settings" of the program's profile.
  static int GetSettingInt(LPCSTR key, int defaultValue);
  static BOOL WriteSettingInt(LPCSTR key, int value);
  // A window's placement under a short name: "%sPOS" is x × 65536 + y (each cut to 16 bits,
  // read back signed), "%sSZ" width × 65536 + height (read back unsigned), "%sPG" the page.
  // A missing value reads (-1, -1) (the page 0); a null name writes nothing and reads those.
  static void WritePlacementPos(LPCSTR name, POINT point);
  static CPoint GetPlacementPos(LPCSTR name);
  static void WritePlacementSize(LPCSTR name, SIZE size);
  static CSize GetPlacementSize(LPCSTR name);
  static void WritePlacementPage(LPCSTR name, int page);
  static int GetPlacementPage(LPCSTR name);
  // A list's profile: "%s%dW" (name, column) without a sub-index (-1), "%s%d-%dW" (name, sub,
  // column) with one; "SM" for the sort marks the same way; "%sSD" or "%s%dSD" for the sort
  // direction. Defaults -1, 0 and -1; a null name writes nothing.
  static void WriteColumnWidthSetting(LPCSTR name, int sub, int column, int width);
  static int GetColumnWidthSetting(LPCSTR name, int sub, int column);
  static void WriteSortMarkSetting(LPCSTR name, int sub, int column, int value);
  static int GetSortMarkSetting(LPCSTR name, int sub, int column);
  static void WriteSortDirSetting(LPCSTR name, int sub, int value);
  static int GetSortDirSetting(LPCSTR name, int sub);

  // Gives an update hint (hint, tag, record, flags) to every pane of the main frame's map
  // splitter.
  static void UpdatePanes(u32 hint, u32 tag, const void* record, u32 flags);
  // Sends WM_COMMAND with these values to the first pane of the main frame's map splitter
  // (the game's own view commands, such as centring the map on a record); its answer.
  static LRESULT SendCommandToMainView(WPARAM wParam, LPARAM lParam);
  // The help file's topic of the context id.
  static void ShowHelpContext(DWORD contextId);
};
