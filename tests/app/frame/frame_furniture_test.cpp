// A frame on the framework's main frame laid out like the game's (menu 128, the eleven toolbars
// docked at the rectangles the frame computes and the command bar floating upright without a
// close box, the status bar on top with three panes, a 2 × 2 splitter of panes), driven as the
// player would; with a screenshot of it with a menu open (into $TARVAS3_SCREENSHOT_DIR, else a
// temporary folder):
//   TARVAS3_SCREENSHOT_DIR=/tmp/shots build/test/tests/test_app --gtest_filter='GameFrame*'
#include <algorithm>

#include "app/frame/Tarvas3Bar.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/app_fixture.h"
#include "battle/Battle.h"
#include "framework/app/GameFrame.h"
#include "platform/loop/App.h"
#include "platform/gdi/Dc.h"
#include "platform/window/Screen.h"
#include "platform/frame/Splitter.h"
#include "platform/frame/ToolBar.h"
#include "platform/menus/Menu.h"
#include "res/Resource.h"
#include "world/World.h"

namespace {

class CMapPane : public CWnd {
  DECLARE_DYNCREATE(CMapPane)

 public:
  std::vector<UINT> commands;
  CScrollBar* GetScrollBarCtrl(int nBar) const override { return CSplitterWnd::GetPaneScrollBar(this, nBar); }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (lParam == 0) commands.push_back(LOWORD(wParam));
    return TRUE;
  }
  BOOL OnEraseBkgnd(CDC* pDC) {
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, RGB(40, 72, 120));  // a sea
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CMapPane, CWnd)
BEGIN_MESSAGE_MAP(CMapPane, CWnd)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

struct BarInfo {
  UINT id;
  const char* title;
};
constexpr BarInfo kBars[11] = {{310, "정관"},     {236, "지도표시"}, {241, "지도표시"}, {238, "정보일람"},
                               {237, "부하일람"}, {503, "지도이동"}, {852, "엑센"},     {591, "대기"},
                               {599, "정보"},     {593, "지도표시"}, {597, "명령"}};

class CGameLikeFrame : public CGameFrame {
 public:
  CTarvas3Bar m_wndStatusBar;
  CToolBar m_wndToolBar[11];
  CMenu m_menuMain, m_menuWar;
  CSplitterWnd m_wndSplitter;
  std::vector<UINT> commands;
  bool saveEnabled = false;
  bool musicAuto = true;

  void PostNcDestroy() override {}

 protected:
  // The main frame's creation, step by step, with the strategic group of toolbars shown.
  int OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CGameFrame::OnCreate(lpCreateStruct) == -1) return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_STATUS_BAR)) return -1;
    const UINT panes[] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};
    if (!m_wndStatusBar.SetIndicators(panes, 3)) return -1;
    m_wndStatusBar.ClearPanes();
    EnableDocking(CBRS_ALIGN_ANY);
    CRect R;
    GetClientRect(&R);
    ClientToScreen(&R);
    CRect D(R.left, R.top, R.left, R.top);
    for (int i = 0; i < 11; ++i) {
      CToolBar& bar = m_wndToolBar[i];
      if (!bar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) || !bar.LoadToolBar(kBars[i].id)) return -1;
      bar.SetBarStyle(bar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
      bar.SetWindowText(kBars[i].title);
      bar.SetSizes(SIZE{40, 38}, SIZE{32, 32});
      int buttons = 0;
      for (int k = 0; k < bar.GetCount(); ++k) buttons += bar.GetItemID(k) != ID_SEPARATOR ? 1 : 0;
      const int w = buttons * 40 + 14, h = 38 + 8;
      if (i == 10) {
        bar.EnableDocking(0);
        FloatControlBar(&bar, CPoint(R.left, D.bottom), CBRS_ALIGN_LEFT);
        bar.GetParentFrame()->ModifyStyle(WS_SYSMENU, 0, SWP_FRAMECHANGED);
        continue;
      }
      bar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT | CBRS_ALIGN_BOTTOM);
      if (i == 0 || i == 7)
        D = CRect(R.left, R.top + h / 4, R.left + w, R.top + h / 4 + h);
      else if (D.right + w < R.right)
        D = CRect(D.right, D.top, D.right + w, D.top + h);
      else
        D = CRect(R.left, D.bottom + h / 8, R.left + w, D.bottom + h / 8 + h);
      DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP, &D);
    }
    for (int i = 7; i < 10; ++i) ShowControlBar(&m_wndToolBar[i], FALSE, FALSE);  // the war group
    if (!m_menuMain.LoadMenu(IDR_MAINFRAME) || !m_menuWar.LoadMenu(IDR_WAR_MENU)) return -1;
    SetMenu(&m_menuMain);
    LoadAccelTable(IDR_MAINFRAME_ACCEL);
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CMapPane);
    if (!m_wndSplitter.Create(this, 2, 2, CSize(GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)), &context))
      return -1;
    return 0;
  }
  void OnCommandId(UINT id) { commands.push_back(id); }
  void OnUpdateSave(CCmdUI* pCmdUI) { pCmdUI->Enable(saveEnabled); }
  void OnUpdateMusicAuto(CCmdUI* pCmdUI) { pCmdUI->SetCheck(musicAuto ? 1 : 0); }
  void OnUpdateAlways(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGameLikeFrame, CGameFrame)
  ON_WM_CREATE()
  ON_COMMAND_RANGE(ID_FILE_NEW, ID_FILE_OPEN, OnCommandId)
  ON_COMMAND_RANGE(ID_GAME_NEW, ID_GAME_NEW, OnCommandId)
  ON_COMMAND_RANGE(ID_GAME_SAVE, ID_GAME_SAVE, OnCommandId)
  ON_COMMAND_RANGE(ID_APP_EXIT, ID_APP_EXIT, OnCommandId)
  ON_COMMAND_RANGE(ID_MUSIC_AUTO, ID_MUSIC_AUTO, OnCommandId)
  ON_COMMAND_RANGE(ID_FIND_KING, ID_FIND_CAPITAL, OnCommandId)
  ON_COMMAND_RANGE(ID_END_TURN, ID_END_TURN, OnCommandId)
  ON_UPDATE_COMMAND_UI(ID_GAME_SAVE, OnUpdateSave)
  ON_UPDATE_COMMAND_UI(ID_MUSIC_AUTO, OnUpdateMusicAuto)
  ON_UPDATE_COMMAND_UI_RANGE(ID_FIND_KING, ID_FIND_CAPITAL, OnUpdateAlways)
END_MESSAGE_MAP()

class GameFrameTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(frame.Create(nullptr, "tarvas3", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    app.m_pMainWnd = &frame;
    HeadlessRunUntilIdle();
    Idle();
  }
  void TearDown() override {
    app.m_pMainWnd = nullptr;
    frame.DestroyWindow();
    AppTest::TearDown();
  }
  void Idle() {
    app.OnIdle(0);
    HeadlessRunUntilIdle();
  }
  static CRect ScreenRectOf(const CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    return r;
  }
  static POINT Centre(const CRect& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  POINT ButtonCentre(int bar, UINT id) {
    RECT r;
    frame.m_wndToolBar[bar].GetItemRect(frame.m_wndToolBar[bar].CommandToIndex(id), &r);
    CPoint c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    frame.m_wndToolBar[bar].ClientToScreen(&c);
    return c;
  }
  CMapPane* Pane(int row, int col) { return dynamic_cast<CMapPane*>(frame.m_wndSplitter.GetPane(row, col)); }

  CWinApp app;
  CGameLikeFrame frame;
};

TEST_F(GameFrameTest, TheFrameIsLaidOutAsTheGamesIs) {
  CRect client;
  frame.GetClientRect(&client);
  frame.ClientToScreen(&client);
  const CRect status = ScreenRectOf(frame.m_wndStatusBar);
  EXPECT_EQ(status.top, client.top);
  EXPECT_EQ(status.Width(), client.Width());
  EXPECT_EQ(frame.m_wndStatusBar.GetCount(), 3);
  // The strategic toolbars in two rows: 0 to 3 on the first, 4 to 6 on the second (the war
  // group, hidden, shares the first row).
  auto rows = frame.GetDockBar(AFX_IDW_DOCKBAR_TOP)->GetRows();
  for (auto& row : rows) row.erase(std::remove_if(row.begin(), row.end(), [](CControlBar* b) { return !b->IsVisible(); }), row.end());
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<CControlBar*>{&frame.m_wndToolBar[0], &frame.m_wndToolBar[1], &frame.m_wndToolBar[2],
                                                 &frame.m_wndToolBar[3]}));
  EXPECT_EQ(rows[1], (std::vector<CControlBar*>{&frame.m_wndToolBar[4], &frame.m_wndToolBar[5], &frame.m_wndToolBar[6]}));
  const CRect tb0 = ScreenRectOf(frame.m_wndToolBar[0]);
  EXPECT_EQ(tb0.top, status.bottom);
  EXPECT_EQ(tb0.Size(), CSize(54, 46));
  EXPECT_EQ(ScreenRectOf(frame.m_wndToolBar[4]).top, tb0.bottom);
  for (int i = 7; i < 10; ++i) EXPECT_FALSE(frame.m_wndToolBar[i].IsWindowVisible());
  // The command bar floats upright, captioned, without a close box.
  CToolBar& commands = frame.m_wndToolBar[10];
  ASSERT_TRUE(commands.IsFloating());
  CFrameWnd* floating = commands.GetParentFrame();
  EXPECT_EQ(floating->GetWindowText(), "명령");
  EXPECT_FALSE(floating->GetStyle() & WS_SYSMENU);
  EXPECT_GT(ScreenRectOf(commands).Height(), ScreenRectOf(commands).Width());
  // The splitter takes the rest; its first pane and bars have their ids.
  const CRect split = ScreenRectOf(frame.m_wndSplitter);
  EXPECT_EQ(split.top, ScreenRectOf(frame.m_wndToolBar[4]).bottom);
  EXPECT_EQ(split.bottom, client.bottom);
  EXPECT_EQ(frame.m_wndSplitter.GetDlgCtrlID(), 59648);
  EXPECT_EQ(Pane(0, 0)->GetDlgCtrlID(), 59648);
  EXPECT_EQ(Pane(0, 0)->GetScrollBarCtrl(SB_VERT)->GetDlgCtrlID(), 59920);
}

TEST_F(GameFrameTest, MenusKeysAndUpdateHandlers) {
  // By mouse: 파일 / 신규.
  ASSERT_TRUE(HeadlessMenuPick(&frame, {"파일(&F)", "신규(&N)"}));
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame.commands, std::vector<UINT>{ID_GAME_NEW});
  // By keys: Alt+E, B, A: 환경 / ＢＧＭ / 자동.
  HeadlessKeyDown(VK_MENU);
  HeadlessKeyPress('E');
  HeadlessKeyUp(VK_MENU);
  HeadlessKeyPress('B');
  HeadlessKeyPress('A');
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame.commands.back(), ID_MUSIC_AUTO);
  // Greyed by its handler, ticked by its handler, greyed for want of any handler.
  UINT save = 0, automatic = 0, best10 = 0;
  ASSERT_TRUE(HeadlessMenuOpen(&frame, {"환경(&E)", "ＢＧＭ(&B)"}, [&] {
    CMenu* bar = frame.GetMenu();
    save = bar->GetMenuState(ID_GAME_SAVE, MF_BYCOMMAND);
    automatic = bar->GetMenuState(ID_MUSIC_AUTO, MF_BYCOMMAND);
    EndMenu();
  }));
  HeadlessRunUntilIdle();
  ASSERT_TRUE(HeadlessMenuOpen(&frame, {"정보(&I)"}, [&] {
    best10 = frame.GetMenu()->GetMenuState(ID_CULTURE_BEST10, MF_BYCOMMAND);
    save = frame.GetMenu()->GetMenuState(ID_GAME_SAVE, MF_BYCOMMAND);
    EndMenu();
  }));
  HeadlessRunUntilIdle();
  EXPECT_EQ(automatic & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(best10 & MF_GRAYED, MF_GRAYED);
  ASSERT_TRUE(HeadlessMenuOpen(&frame, {"파일(&F)"}, [&] {
    save = frame.GetMenu()->GetMenuState(ID_GAME_SAVE, MF_BYCOMMAND);
    EndMenu();
  }));
  HeadlessRunUntilIdle();
  EXPECT_EQ(save & MF_GRAYED, MF_GRAYED);
  // A command on the bar itself, and the accelerator of the template's table.
  ASSERT_TRUE(HeadlessMenuPick(&frame, {"관망(&A)"}));
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame.commands.back(), ID_END_TURN);
  frame.SetFocus();
  HeadlessKeyDown(VK_CONTROL);
  HeadlessKeyPress('N');
  HeadlessKeyUp(VK_CONTROL);
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame.commands.back(), ID_FILE_NEW);
  // The war display's menu in its place.
  frame.SetMenu(&frame.m_menuWar);
  ASSERT_TRUE(HeadlessMenuPick(&frame, {"파일(&F)", "종료(&X)"}));
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame.commands.back(), ID_APP_EXIT);
  frame.SetMenu(&frame.m_menuMain);
}

TEST_F(GameFrameTest, AContextMenuCommandReachesThePaneThatOwnsIt) {
  CMapPane* pane = Pane(0, 0);
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 1002, "통상 공격");
  menu.AppendMenu(MF_STRING, 1012, "정보");
  const POINT at = Centre(ScreenRectOf(*pane));
  HeadlessSchedule(0, [] {
    RECT r;
    ASSERT_TRUE(HeadlessMenuItemRect(0, "정보", &r));
    HeadlessClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  });
  EXPECT_TRUE(menu.TrackPopupMenu(TPM_CENTERALIGN | TPM_LEFTBUTTON, at.x, at.y, pane));
  HeadlessRunUntilIdle();
  EXPECT_EQ(pane->commands, std::vector<UINT>{1012});
  EXPECT_TRUE(frame.commands.empty());
}

TEST_F(GameFrameTest, ToolbarStatesTipsAndFlyByTextInTheFirstPane) {
  frame.m_wndStatusBar.SetPaneText(0, "1200년 새봄");
  const int find = 1;
  const POINT king = ButtonCentre(find, ID_FIND_KING);
  // Hovering: the status text in pane 0, the tip after the delay.
  HeadlessMouseMove(king.x, king.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame.m_wndStatusBar.GetPaneText(0), "국왕이 있는 곳으로 지도를 옮깁니다");
  HeadlessAdvanceClock(600);
  CToolTipCtrl* tips = frame.m_wndToolBar[find].GetToolTips();
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(tips->GetShownText(), "국왕");
  ASSERT_TRUE(HeadlessPressToolBarButton(&frame.m_wndToolBar[find], ID_FIND_KING));
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame.commands, std::vector<UINT>{ID_FIND_KING});
  EXPECT_FALSE(HeadlessPressToolBarButton(&frame.m_wndToolBar[find], ID_WAR_GATE));
  // A button whose command has no handler is greyed on the idle pass and does nothing.
  Idle();
  const int idle = frame.m_wndToolBar[find].CommandToIndex(ID_FIND_IDLE_UNIT);
  EXPECT_TRUE(frame.m_wndToolBar[find].GetButtonStyle(idle) & TBBS_DISABLED);
  EXPECT_TRUE(HeadlessPressToolBarButton(&frame.m_wndToolBar[find], ID_FIND_IDLE_UNIT));
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame.commands.size(), 1u);
  // Away from the bar: pane 0 shows its own text again.
  HeadlessMouseMove(400, 500);
  HeadlessAdvanceClock(300);
  EXPECT_EQ(frame.m_wndStatusBar.GetPaneText(0), "1200년 새봄");
  EXPECT_FALSE(tips->IsWindowVisible());
}

TEST_F(GameFrameTest, TheSplitterSplitsByKeysAndByBoxAndLosesARowByDrag) {
  CSplitterWnd& s = frame.m_wndSplitter;
  CRect inside;
  s.GetClientRect(&inside);
  inside.right -= GetSystemMetrics(SM_CXVSCROLL);
  inside.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  CPoint box(inside.right + 4, inside.top + 3);
  s.ClientToScreen(&box);
  // A split too near the top is refused.
  HeadlessDrag(box.x, box.y, box.x, box.y + 8);
  HeadlessRunUntilIdle();
  EXPECT_EQ(s.GetRowCount(), 1);
  // The keys split both ways at once, in the middle.
  ASSERT_TRUE(s.DoKeyboardSplit());
  HeadlessKeyPress(VK_RETURN);
  HeadlessRunUntilIdle();
  ASSERT_EQ(s.GetRowCount(), 2);
  ASSERT_EQ(s.GetColumnCount(), 2);
  const int ids[2][2] = {{59648, 59649}, {59664, 59665}};
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col) {
      EXPECT_EQ(Pane(row, col)->GetDlgCtrlID(), ids[row][col]);
      EXPECT_EQ(Pane(row, col)->GetScrollBarCtrl(SB_HORZ)->GetDlgCtrlID(), 59904 + col);
      EXPECT_EQ(Pane(row, col)->GetScrollBarCtrl(SB_VERT)->GetDlgCtrlID(), 59920 + row);
    }
  EXPECT_NE(s.GetDlgItem(59936), nullptr);
  // The row split dragged to the top: row 0 goes, row 1 takes its ids and bar.
  CMapPane* lower = Pane(1, 1);
  int cy = 0, cyMin = 0;
  s.GetRowInfo(0, cy, cyMin);
  CPoint bar(inside.left + 120, inside.top + cy + 3);  // beside the floating command bar
  s.ClientToScreen(&bar);
  CPoint edge(inside.left + 120, inside.top);
  s.ClientToScreen(&edge);
  HeadlessDrag(bar.x, bar.y, edge.x, edge.y);
  HeadlessRunUntilIdle();
  ASSERT_EQ(s.GetRowCount(), 1);
  EXPECT_EQ(lower->GetDlgCtrlID(), 59649);
  EXPECT_EQ(Pane(0, 1), lower);
  EXPECT_EQ(lower->GetScrollBarCtrl(SB_VERT)->GetDlgCtrlID(), 59920);
  EXPECT_EQ(s.GetDlgItem(59921), nullptr);
  // The split box splits the rows again, where it is let go.
  HeadlessDrag(box.x, box.y, box.x, box.y + 150);
  HeadlessRunUntilIdle();
  ASSERT_EQ(s.GetRowCount(), 2);
  EXPECT_EQ(Pane(1, 0)->GetDlgCtrlID(), 59664);
  EXPECT_EQ(Pane(1, 1)->GetScrollBarCtrl(SB_VERT)->GetDlgCtrlID(), 59921);
}

TEST_F(GameFrameTest, TheStatusBarIsTheGamesAndItsTimerFollowsTheDisplay) {
  CTarvas3Bar& bar = frame.m_wndStatusBar;
  EXPECT_EQ(bar.GetBarStyle(), static_cast<DWORD>(CBRS_TOP));
  const DWORD style = bar.GetStyle();
  EXPECT_EQ(style & 0x4C, 0x4Cu);
  EXPECT_FALSE(style & SBARS_SIZEGRIP);
  bar.SetPaneText(1, "names");
  bar.ClearPanes();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bar.GetPaneText(i), "");
  // The timer: the strategic hover in display mode 0 (outside a command phase nothing), the
  // battle's in mode 1 while a battle runs (the cursor on no map view: the cell pane emptied),
  // nothing else.
  CTarvas3Doc* const before = g_World.DocumentField();
  CTarvas3Doc doc;
  g_World.DocumentField() = &doc;
  const struct {
    int mode;
    u8 battle;
    const char* expected;
  } kCases[] = {
      {CTarvas3Doc::kDisplayStrategic, kBattleOrdersRun, "kept"},
      {CTarvas3Doc::kDisplayBattle, kBattleIdle, "kept"},
      {CTarvas3Doc::kDisplayBattle, kBattleFinish, "kept"},
      {CTarvas3Doc::kDisplayBattle, kBattleOrdersRun, ""},
      {CTarvas3Doc::kDisplayClosingLogo, kBattleOrdersRun, "kept"},
  };
  bar.SetTimer(406, 500);
  for (const auto& c : kCases) {
    bar.SetPaneText(2, "kept");
    doc.SetDisplayMode(c.mode);
    g_World.Battle().StateField() = c.battle;
    HeadlessAdvanceClock(500);
    EXPECT_EQ(bar.GetPaneText(2), c.expected) << c.mode << " " << static_cast<int>(c.battle);
  }
  bar.KillTimer(406);
  g_World.Battle().StateField() = kBattleIdle;
  g_World.DocumentField() = before;
}

TEST_F(GameFrameTest, ScreenshotWithAMenuOpen) {
  // The panes as the strategic display sets them: the date, the names, the prices.
  frame.m_wndStatusBar.SetPaneInfo(0, 221, SBPS_NORMAL, 12 * 8);
  frame.m_wndStatusBar.SetPaneInfo(1, 222, SBPS_NORMAL, 66 * 8);
  frame.m_wndStatusBar.SetPaneInfo(2, 223, SBPS_STRETCH, 0);
  frame.m_wndStatusBar.SetPaneText(0, "1200년 새봄");
  frame.m_wndStatusBar.SetPaneText(1, "을지문덕          고구려");
  frame.m_wndStatusBar.SetPaneText(2, "매각: 0.7 구입: 1.5");
  frame.saveEnabled = false;
  frame.musicAuto = true;
  Idle();
  std::string path = ScreenshotPath("game_frame_menu.bmp");
  bool saved = false;
  ASSERT_TRUE(HeadlessMenuOpen(&frame, {"환경(&E)", "ＢＧＭ(&B)"}, [&] {
    saved = SaveScreenshot(path.c_str()) != FALSE;
    EndMenu();
  }));
  HeadlessRunUntilIdle();
  EXPECT_TRUE(saved);
}

// The framework's frame made from a resource id, as the game's main frame is from 128: the
// id's menu on the window from its creation and its accelerator table; a frame that puts its
// own menu on in OnCreate keeps it; an id without a menu or a table gives none.
class CLoadedFrame : public CGameFrame {
 public:
  std::vector<UINT> commands;
  CMenu m_menuWar;
  bool chooseWarMenu = false;

 protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CGameFrame::OnCreate(lpCreateStruct) == -1) return -1;
    if (chooseWarMenu && (!m_menuWar.LoadMenu(IDR_WAR_MENU) || !SetMenu(&m_menuWar))) return -1;
    return 0;
  }
  void OnCommandId(UINT id) { commands.push_back(id); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLoadedFrame, CGameFrame)
  ON_WM_CREATE()
  ON_COMMAND_RANGE(ID_FILE_NEW, ID_FILE_OPEN, OnCommandId)
END_MESSAGE_MAP()

class LoadFrameTest : public AppTest {
 protected:
  CWinApp app;
};

TEST_F(LoadFrameTest, AFrameGetsTheMenuAndAcceleratorsOfItsId) {
  auto* frame = new CLoadedFrame;  // deletes itself with its window
  ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
  app.m_pMainWnd = frame;
  frame->ShowWindow(SW_SHOW);
  HeadlessRunUntilIdle();
  ASSERT_NE(frame->GetMenu(), nullptr);
  EXPECT_EQ(frame->GetMenu()->GetMenuString(0, MF_BYPOSITION), "파일(&F)");
  EXPECT_NE(frame->GetDefaultAccelerator(), nullptr);
  frame->SetFocus();
  HeadlessKeyDown(VK_CONTROL);
  HeadlessKeyPress('O');
  HeadlessKeyUp(VK_CONTROL);
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame->commands, std::vector<UINT>{ID_FILE_OPEN});
  app.m_pMainWnd = nullptr;
  frame->DestroyWindow();

  frame = new CLoadedFrame;
  frame->chooseWarMenu = true;
  ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
  EXPECT_EQ(frame->GetMenu()->m_hMenu, frame->m_menuWar.m_hMenu);
  frame->DestroyWindow();

  frame = new CLoadedFrame;
  ASSERT_TRUE(frame->LoadFrame(1, WS_OVERLAPPEDWINDOW));
  EXPECT_EQ(frame->GetMenu(), nullptr);
  EXPECT_EQ(frame->GetDefaultAccelerator(), nullptr);
  frame->DestroyWindow();
}

}  // namespace
