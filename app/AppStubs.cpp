// Stand-ins until the application exists.
#include "app/Tarvas3App.h"
#include "app/Tarvas3Frame.h"

// Hints are dropped here, so world code links and runs without any window.
void CTarvas3App::UpdatePanes(u32, u32, const void*, u32) {}
LRESULT CTarvas3App::SendCommandToMainView(WPARAM, LPARAM) { return 0; }

int CTarvas3Frame::PumpPendingMessages() { return 0; }
