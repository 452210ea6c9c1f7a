// Stand-ins for the frame's status panes and the cell readout (with the map panes).
#include "app/frame/MainFrame.h"
#include "app/frame/Tarvas3Frame.h"

void CTarvas3Bar::ShowCellInfo(const CMapPoint&) {}

void StatusShowDate() {}
void StatusClearMessage() {}
void StatusShowNation(CNation*) {}
void StatusShowMarketRate() {}
