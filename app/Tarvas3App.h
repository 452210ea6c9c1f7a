// The application object. Only the services the world calls are declared so far.
#pragma once
#include "world/Values.h"

class CTarvas3App {
 public:
  // Gives an update hint (hint, tag, record, flags) to every pane of the main frame's map
  // splitter.
  static void UpdatePanes(u32 hint, u32 tag, const void* record, u32 flags);
};
