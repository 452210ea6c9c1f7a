// Stand-ins for the status bar's hover texts until the map panes and the battle display exist.
#include "app/frame/Tarvas3Bar.h"

namespace {
void NoHover(CTarvas3Bar&) {}
}  // namespace

CTarvas3BarServices g_Tarvas3BarServices{NoHover, NoHover};

void ResetTarvas3BarServices() { g_Tarvas3BarServices = CTarvas3BarServices{NoHover, NoHover}; }
