// Stand-ins for the frame's status panes and the view's edge scrolling (with the map panes).
#include "app/frame/MainFrame.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"



void CTarvas3View::EdgeScrollStep() { ++m_nEdgeScrolls; }

void StatusShowDate() {}
void StatusClearMessage() {}
void StatusShowNation(CNation*) {}
void StatusShowMarketRate() {}

