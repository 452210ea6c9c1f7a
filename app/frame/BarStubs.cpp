// Stand-in for the status bar's battle hover until the battle display exists.
#include "app/frame/Tarvas3Bar.h"

namespace {
void NoHover(CTarvas3Bar&) {}
}  // namespace

CTarvas3BarServices g_Tarvas3BarServices{NoHover};

void ResetTarvas3BarServices() { g_Tarvas3BarServices = CTarvas3BarServices{NoHover}; }
