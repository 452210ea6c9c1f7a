// Stand-ins until the application exists.
#include "app/Tarvas3App.h"

void CTarvas3App::UpdatePanes(u32, u32, const void*, u32) {}
