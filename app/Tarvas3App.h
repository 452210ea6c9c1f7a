// The application object. Only the services the world calls are declared so far.
#pragma once
#include "platform/WinTypes.h"
#include "world/Values.h"

class CTarvas3App {
 public:
  // Gives an update hint (hint, tag, record, flags) to every pane of the main frame's map
  // splitter.
  static void UpdatePanes(u32 hint, u32 tag, const void* record, u32 flags);
  // Sends WM_COMMAND with these values to the first pane of the main frame's map splitter
  // (the game's own view commands, such as centring the map on a record); its answer.
  static LRESULT SendCommandToMainView(WPARAM wParam, LPARAM lParam);
};
