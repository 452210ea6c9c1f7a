// A frame with its furniture for the bar tests: a status bar at the top with three plain
// panes, dock bars on every side, toolbars of the game's resources, and a plain pane window
// (AFX_IDW_PANE_FIRST) for the rest.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/App.h"
#include "platform/gdi/Dc.h"
#include "platform/backend/Headless.h"
#include "platform/window/Look.h"
#include "platform/Platform.h"
#include "platform/frame/StatusBar.h"
#include "platform/frame/ToolBar.h"
#include "res/Resource.h"

class CBarFrame : public CFrameWnd {
 public:
  std::vector<UINT> commands;
  bool disableRoads = false;  // the update handler of ID_VIEW_ROADS greys it
  bool tickUnits = false;     // the update handler of ID_VIEW_UNITS ticks it

  void PostNcDestroy() override {}  // the test owns it

 protected:
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
    const bool known = nID == ID_VIEW_ROADS || nID == ID_VIEW_UNITS || nID == ID_FIND_KING || nID == ID_END_TURN ||
                       nID == ID_WAR_ACTING_CORPS;
    if (!known) return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (nCode == CN_UPDATE_COMMAND_UI) {
      auto* ui = static_cast<CCmdUI*>(pExtra);
      if (nID == ID_VIEW_ROADS) ui->Enable(!disableRoads);
      if (nID == ID_VIEW_UNITS) ui->SetCheck(tickUnits ? 1 : 0);
      return nID == ID_VIEW_ROADS || nID == ID_VIEW_UNITS;
    }
    if (nCode != CN_COMMAND) return FALSE;
    if (pHandlerInfo != nullptr) return TRUE;
    commands.push_back(nID);
    return TRUE;
  }
};

class BarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PlatformInit(BackendKind::Headless));
    const RECT r{0, 0, 800, 560};
    ASSERT_TRUE(frame.Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, &r));
    app.m_pMainWnd = &frame;
    ASSERT_TRUE(status.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    const UINT panes[] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};
    ASSERT_TRUE(status.SetIndicators(panes, 3));
    status.SetPaneInfo(0, 221, SBPS_NORMAL, 96);
    status.SetPaneInfo(1, ID_SEPARATOR, SBPS_NORMAL, 200);
    status.SetPaneInfo(2, ID_SEPARATOR, SBPS_STRETCH, 0);
    frame.EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(pane.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame.m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST))));
    frame.RecalcLayout();
    HeadlessRunUntilIdle();
  }
  void TearDown() override {
    app.m_pMainWnd = nullptr;
    frame.DestroyWindow();
    PlatformShutdown();
  }

  // A toolbar of the game's resources with tips and fly-by, 40 x 38 buttons.
  void MakeBar(CToolBar& bar, UINT id, DWORD dock = CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT | CBRS_ALIGN_BOTTOM) {
    ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC));
    ASSERT_TRUE(bar.LoadToolBar(id));
    bar.SetSizes(SIZE{40, 38}, SIZE{32, 32});
    bar.EnableDocking(dock);
  }
  // The idle pass of the application's loop (update handlers, delayed shows and layouts).
  void Idle() {
    app.OnIdle(0);
    HeadlessRunUntilIdle();
  }
  static CRect ScreenRectOf(const CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    return r;
  }
  // The centre of a toolbar button on the screen.
  static POINT ButtonCentre(CToolBar& bar, UINT id) {
    RECT r;
    bar.GetItemRect(bar.CommandToIndex(id), &r);
    CPoint c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    bar.ClientToScreen(&c);
    return c;
  }
  static COLORREF ScreenPixel(int x, int y) {
    const HDC dc = GetDC(nullptr);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(nullptr, dc);
    return c;
  }

  CWinApp app;
  CBarFrame frame;
  CStatusBar status;
  CWnd pane;
};
