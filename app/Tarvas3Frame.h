// The main frame window. Only the services the world calls are declared so far.
#pragma once

class CTarvas3Frame {
 public:
  // Dispatches every message waiting in the queue, dropping keyboard and mouse-button input
  // while the frame is busy, and returns 0 once the queue is empty.
  static int PumpPendingMessages();
};
