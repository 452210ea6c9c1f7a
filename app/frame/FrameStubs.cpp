// Stand-ins for the frame's modeless windows (with their issue), its status panes (with the map
// panes) and the middle map's prompt window.
#include "app/frame/MainFrame.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"

namespace {
bool s_promptOpen = false;
}  // namespace

void CTarvas3Frame::OpenUnitWindow() {}
void CTarvas3Frame::CloseUnitWindow() {}
CUnitWindow* CTarvas3Frame::UnitWindow() { return nullptr; }
void CTarvas3Frame::HideInfoWindows() {}
void CTarvas3Frame::ShowInfoWindows() {}
void CTarvas3Frame::RefreshInfoWindows(bool, CNation*, CCity*, CGeneral*, CWife*, const CMapPoint&) {}
void CTarvas3Frame::CloseCityWindow(CCity*) {}
void CTarvas3Frame::CloseInfoWindows(int) {}

void CTarvas3View::EdgeScrollStep() { ++m_nEdgeScrolls; }

void StatusShowDate() {}
void StatusClearMessage() {}
void StatusShowNation(CNation*) {}
void StatusShowMarketRate() {}
bool MiddleMapShown() { return true; }
void SendSmallMapCommand() {}
bool PromptWindowOpen() { return s_promptOpen; }
void OpenPromptWindow(const char*) { s_promptOpen = true; }
void ClosePromptWindow() { s_promptOpen = false; }
