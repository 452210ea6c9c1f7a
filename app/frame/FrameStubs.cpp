// Stand-ins for the frame's modeless windows (with their issue), its status panes (with the map
// panes) and the middle map's prompt window.
#include "app/frame/MainFrame.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"

namespace {
bool s_promptOpen = false;

// The city window's stand-in still centres the first pane on the city, as the window does.
void CentreOnCity(CCity* city) {
  if (CTarvas3View* pane = MapSplitterPane(0, 0))
    pane->SendMessage(WM_COMMAND, 144, reinterpret_cast<LPARAM>(city));
}
void NoFacilityWindow(const CMapPoint&) {}
void NoProductWindow(u32) {}
int NoBookmarkPrompt() { return -1; }
bool NoNewCityPrompt() { return false; }
void NoPrompt() {}
CCity* NoCityWindow() { return nullptr; }
void NoCellInfo(const CMapPoint&) {}

constexpr CMapWindowServices kMapWindowStandIns{CTarvas3Frame::OpenCursorTip,  CentreOnCity, NoFacilityWindow,
                                                NoProductWindow, NoBookmarkPrompt, NoNewCityPrompt,
                                                NoPrompt,        NoCityWindow, NoCellInfo};
}  // namespace

CMapWindowServices g_MapWindowServices = kMapWindowStandIns;
void ResetMapWindowServices() { g_MapWindowServices = kMapWindowStandIns; }

void CTarvas3Frame::OpenCityWindow(CCity* city) { g_MapWindowServices.m_openCityWindow(city); }
void CTarvas3Frame::OpenFacilityWindow(const CMapPoint& cell) { g_MapWindowServices.m_openFacilityWindow(cell); }
void CTarvas3Frame::OpenProductWindow(u32 product) { g_MapWindowServices.m_openProductWindow(product); }
bool CTarvas3Frame::IsBookmarkPromptOpen() { return g_MapWindowServices.m_bookmarkPrompt() >= 0; }
u32 CTarvas3Frame::BookmarkPromptNumber() {
  const int n = g_MapWindowServices.m_bookmarkPrompt();
  return n >= 0 ? static_cast<u32>(n) : 0;
}
bool CTarvas3Frame::IsNewCityPromptOpen() { return g_MapWindowServices.m_newCityPromptOpen(); }
void CTarvas3Frame::ClosePromptWindow() { g_MapWindowServices.m_closePromptWindow(); }
CCity* CTarvas3Frame::CityWindowCity() { return g_MapWindowServices.m_cityWindowCity(); }
void CTarvas3Bar::ShowCellInfo(const CMapPoint& cell) { g_MapWindowServices.m_showCellInfo(cell); }

void CTarvas3Frame::OpenUnitWindow() {}
void CTarvas3Frame::CloseUnitWindow() {}
CUnitWindow* CTarvas3Frame::UnitWindow() { return nullptr; }
void CTarvas3Frame::HideInfoWindows() {}
void CTarvas3Frame::ShowInfoWindows() {}
void CTarvas3Frame::RefreshInfoWindows(bool, CNation*, CCity*, CGeneral*, CWife*, const CMapPoint&) {}
void CTarvas3Frame::CloseCityWindow(CCity*) {}
void CTarvas3Frame::CloseInfoWindows(int) {}


void StatusShowDate() {}
void StatusClearMessage() {}
void StatusShowNation(CNation*) {}
void StatusShowMarketRate() {}
bool MiddleMapShown() { return true; }
void SendSmallMapCommand() {}
bool PromptWindowOpen() { return s_promptOpen; }
void OpenPromptWindow(const char*) { s_promptOpen = true; }
void ClosePromptWindow() { s_promptOpen = false; }
