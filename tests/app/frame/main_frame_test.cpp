// The main frame made by the document template as the start makes it, without data: the
// toolbars' docking by their settings, the pumps, the minimum delays on the virtual clock, the
// fades, the size limits; the document's full-window displays with a picture missing.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/frame/MainFrame.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "platform/dialog/Dialog.h"
#include "platform/frame/ControlBar.h"
#include "platform/loop/App.h"
#include "platform/loop/Clock.h"
#include "tools/datagen/pictures/SheetWriter.h"
#include "platform/window/Input.h"
#include "res/Resource.h"
#include "platform/window/Screen.h"
#include "world/World.h"

namespace {

// Runs the frame, its document and its panes through docking, message pumping, delays, fades, size
// limits, display changes and help commands on the headless clock and queue. Tests call OpenFrame
// themselves, because settings must be written before the frame reads them and one test wants no
// frame at all. CloseFrame can run twice, so TearDown may follow a test that closed its own frame.
// Modal boxes are answered by callbacks scheduled before the call that opens them. In kKeys the
// position is the toolbar's index, so TBP belongs to toolbar 6.
constexpr const char* kKeys[7] = {"TB1", "TB2", "TB3", "TB4", "TB5", "TB6", "TBP"};

class MainFrameTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // A data folder with only the document's picture sheets in it: no picture for a display
    // can be loaded.
    ASSERT_TRUE(WriteSheets(m_root));
    // Set before any app exists, so the frame and document made later by OpenFrame find this
    // folder.
    setenv("TARVAS3_DATA", m_root.c_str(), 1);
    setenv("XDG_DATA_HOME", m_root.c_str(), 1);
  }
  void TearDown() override {
    CloseFrame();
    m_app.reset();
    for (int s = 0; s < 5; ++s) std::remove((m_root + "/" + kGeneratedSheets[s].name).c_str());
    std::remove((m_root + "/MainCG.zd").c_str());
    unsetenv("TARVAS3_DATA");
    AppTest::TearDown();
  }
  // Returns void because the ASSERT macros leave the function with a plain return.
  void OpenFrame() {
    m_app = std::make_unique<CTarvas3App>();
    m_app->AddDocTemplates();
    POSITION pos = m_app->GetFirstDocTemplatePosition();
    ASSERT_NE(pos, nullptr);
    CDocTemplate* docTemplate = m_app->GetNextDocTemplate(pos);
    // The cast gives null both when the open fails and when the document is of another class, so
    // one check covers both.
    m_doc = dynamic_cast<CTarvas3Doc*>(docTemplate->OpenDocumentFile(nullptr));
    ASSERT_NE(m_doc, nullptr);
    m_frame = CTarvas3Frame::Main();
    ASSERT_NE(m_frame, nullptr);
    HeadlessRunUntilIdle();
  }
  // Clearing m_frame is what lets a second call pass over the destruction. The run until idle lets
  // the messages left by the closing frame be handled before the app is reset.
  void CloseFrame() {
    if (m_frame != nullptr && CTarvas3Frame::Main() == m_frame) m_frame->DestroyWindow();
    m_frame = nullptr;
    HeadlessRunUntilIdle();
  }
  // Turns the top dock bar's rows into toolbar indexes by comparing addresses. A hidden bar can
  // still have its place in a row, so only visible ones are listed, and a row left without any is
  // dropped. The address is compared before IsVisible is asked, so an entry that matches no
  // toolbar is not touched.
  std::vector<std::vector<int>> VisibleTopRows() {
    std::vector<std::vector<int>> rows;
    for (const auto& row : m_frame->GetDockBar(AFX_IDW_DOCKBAR_TOP)->GetRows()) {
      std::vector<int> indexes;
      for (CControlBar* bar : row)
        for (int i = 0; i < CTarvas3Frame::kToolbarCount; ++i)
          if (bar == &m_frame->GetToolbar(i) && bar->IsVisible()) indexes.push_back(i);
      if (!indexes.empty()) rows.push_back(indexes);
    }
    return rows;
  }

  std::unique_ptr<CTarvas3App> m_app;
  CTarvas3Doc* m_doc = nullptr;
  CTarvas3Frame* m_frame = nullptr;
};

// One set of stored settings, 0 for off, and the rows of toolbar indexes expected from it, top row
// first.
struct DockingCase {
  std::vector<int> settings;  // TB1 .. TBP
  std::vector<std::vector<int>> rows;
};

class MainFrameDockingTest : public MainFrameTest, public ::testing::WithParamInterface<DockingCase> {};

TEST_P(MainFrameDockingTest, TheStrategicToolbarsDockInRowsOnTheClientAndASettingOfNoneStaysHidden) {
  const DockingCase& c = GetParam();
  // Written before OpenFrame, since the frame takes the toolbar settings from here.
  for (int i = 0; i < 7; ++i) CTarvas3App::WriteSettingInt(kKeys[i], c.settings[static_cast<std::size_t>(i)]);
  OpenFrame();
  // Making the frame shows no toolbar; they appear only when their group is asked for.
  for (int i = 0; i < CTarvas3Frame::kToolbarCount; ++i) EXPECT_FALSE(m_frame->GetToolbar(i).IsVisible()) << i;
  m_frame->ShowStrategicToolbars(FALSE);
  m_frame->RecalcLayout();
  HeadlessRunUntilIdle();
  EXPECT_EQ(VisibleTopRows(), c.rows);
  CRect client, status;
  m_frame->GetClientRect(&client);
  // GetClientRect answers in client coordinates and GetWindowRect in screen coordinates, so the
  // client area is converted before the two tops are compared. Equal tops mean that the status bar
  // sits at the upper edge of the client area.
  m_frame->ClientToScreen(&client);
  m_frame->GetStatusBar().GetWindowRect(&status);
  EXPECT_EQ(status.top, client.top);
  // Toolbars the settings left off: the player shows one, yet the setting written is the one
  // recorded when the group was hidden.
  for (int i = 0; i < 7; ++i) {
    if (c.settings[static_cast<std::size_t>(i)] == 0) {
      // Only the toolbars set to 0 are toggled, so each of them becomes visible. Had closing
      // stored the current visibility, these would read 1 below.
      EXPECT_TRUE(m_frame->ToggleToolbar(i));
    }
  }
  CloseFrame();
  // The default of -1 makes a missing key fail, where a default of 0 would look like a toolbar
  // switched off.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(CTarvas3App::GetSettingInt(kKeys[i], -1), c.settings[static_cast<std::size_t>(i)]) << i;
}

// A toolbar has no fixed row: 4 opens the second row when all seven show, but moves up to the
// first when 1 is off. Nor is a row a fixed count of four, as the last case breaks before 5 with
// only three bars above.
INSTANTIATE_TEST_SUITE_P(
    Settings, MainFrameDockingTest,
    ::testing::Values(DockingCase{{1, 1, 1, 1, 1, 1, 1}, {{0, 1, 2, 3}, {4, 5, 6}}},
                      DockingCase{{1, 0, 1, 1, 1, 1, 1}, {{0, 2, 3, 4}, {5, 6}}},
                      DockingCase{{0, 1, 1, 1, 0, 1, 0}, {{1, 2, 3}, {5}}}));

// Toolbars 7 to 9 come and go with the war group. The command bar floats and stays hidden while
// the group is shown, and the last loop includes it to check that hiding the group leaves it
// hidden too.
TEST_F(MainFrameTest, TheWarGroupShowsAsRecordedAndNeverTheCommandBar) {
  OpenFrame();
  m_frame->ShowWarToolbars(FALSE);
  for (int i = 7; i <= 9; ++i) EXPECT_TRUE(m_frame->GetToolbar(i).IsVisible()) << i;
  EXPECT_FALSE(m_frame->GetToolbar(CTarvas3Frame::kCommandBar).IsVisible());
  EXPECT_TRUE(m_frame->GetToolbar(CTarvas3Frame::kCommandBar).IsFloating());
  m_frame->HideWarToolbars(FALSE);
  for (int i = 7; i < CTarvas3Frame::kToolbarCount; ++i) EXPECT_FALSE(m_frame->GetToolbar(i).IsVisible()) << i;
}

// A window that notes the messages it is given.
class CNotingWnd : public CWnd {
 public:
  std::vector<UINT> seen;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Keeps WM_NULL and the range from the first keyboard message up to 0x20E, so the messages of
    // creating the window do not disturb the comparison. The message is still passed on to the
    // base class.
    if (message == WM_NULL || (message >= WM_KEYFIRST && message <= 0x20E)) seen.push_back(message);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The message posted and the one the window should receive in its place; the two are equal where
// the pump lets it through.
struct PumpCase {
  UINT message;
  UINT dispatched;
};

class MainFramePumpTest : public MainFrameTest, public ::testing::WithParamInterface<PumpCase> {};

TEST_P(MainFramePumpTest, PressesAndButtonsGoAsNothingWhileMovesAndReleasesPass) {
  OpenFrame();
  CNotingWnd target;
  // A popup without a parent: the pump has to filter messages for a window outside the frame as
  // well.
  ASSERT_TRUE(target.CreateEx(0, nullptr, "target", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // Starts from a known state, so the last check can tell that the pump put the busy flag back.
  m_frame->SetBusy(FALSE);
  ::PostMessage(target.m_hWnd, GetParam().message, 0, 0);
  EXPECT_EQ(CTarvas3Frame::PumpPendingMessages(), 0);
  // The whole list is compared: a swallowed message still arrives, once, as WM_NULL, and a
  // swallowed WM_KEYDOWN brings no WM_CHAR after it.
  EXPECT_EQ(target.seen, std::vector<UINT>{GetParam().dispatched});
  EXPECT_FALSE(m_frame->IsBusy());  // the flag it found
  target.DestroyWindow();
}

// The release of the left button is swallowed together with the presses; of the releases tested,
// only WM_KEYUP passes.
INSTANTIATE_TEST_SUITE_P(Messages, MainFramePumpTest,
                         ::testing::Values(PumpCase{WM_LBUTTONDOWN, WM_NULL}, PumpCase{WM_LBUTTONUP, WM_NULL},
                                           PumpCase{WM_LBUTTONDBLCLK, WM_NULL}, PumpCase{WM_RBUTTONDOWN, WM_NULL},
                                           PumpCase{WM_RBUTTONDBLCLK, WM_NULL}, PumpCase{WM_KEYDOWN, WM_NULL},
                                           PumpCase{WM_SYSKEYDOWN, WM_NULL}, PumpCase{WM_MOUSEWHEEL, WM_NULL},
                                           PumpCase{WM_MOUSEMOVE, WM_MOUSEMOVE}, PumpCase{WM_KEYUP, WM_KEYUP},
                                           PumpCase{WM_CHAR, WM_CHAR}, PumpCase{0x207, 0x207}));

// All values are in milliseconds: how long ago the mark was set, the pending delay asked for, the
// minimum passed to the wait, and the time it should take.
struct DelayCase {
  DWORD markAgo;  // 0: no mark
  DWORD pending;
  DWORD ms;
  DWORD waited;
};

class MainFrameDelayTest : public MainFrameTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(MainFrameDelayTest, TheMinimumDelayWaitsTheRestOnTheClock) {
  OpenFrame();
  const DelayCase& c = GetParam();
  // Moves the clock far enough that now minus markAgo, at most 5000, neither wraps below zero nor
  // gives 0, which means no mark.
  HeadlessAdvanceClock(10000);
  if (c.markAgo != 0) m_frame->m_dwDelayMark = GetTickCount() - c.markAgo;
  if (c.pending != 0) m_frame->SetMinimumDelay(c.pending);
  const DWORD before = GetTickCount();
  m_frame->WaitMinimumDelay(c.ms);
  // The wait ends on the first look at the clock past its end.
  EXPECT_GE(GetTickCount() - before, c.waited);
  // Allows up to 2 ms beyond the expected wait, but nothing at all where no wait is due.
  EXPECT_LE(GetTickCount() - before, c.waited + (c.waited != 0 ? 2 : 0));
  // Mark and pending delay are both used up, even when there was nothing to wait for, so the next
  // wait does not count them again.
  EXPECT_EQ(m_frame->GetPendingDelay(), 0u);
  EXPECT_EQ(m_frame->m_dwDelayMark, 0u);
  EXPECT_FALSE(m_frame->IsBusy());
}

// A mark 1000 ago with a minimum of 3000 leaves 2000; one 5000 ago leaves nothing. Without mark or
// pending delay the 3000 is not waited at all. A pending delay counts from the call, and the
// larger rest wins: in the last case 3000 - 2500 = 500 beats the pending 400.
INSTANTIATE_TEST_SUITE_P(Marks, MainFrameDelayTest,
                         ::testing::Values(DelayCase{1000, 0, 3000, 2000}, DelayCase{5000, 0, 3000, 0},
                                           DelayCase{0, 0, 3000, 0}, DelayCase{0, 700, 700, 700},
                                           DelayCase{2500, 400, 3000, 500}));

// The call returns the delay now in force, so a smaller request neither shortens nor adds to an
// earlier one.
TEST_F(MainFrameTest, TheLargerPendingDelayHolds) {
  OpenFrame();
  EXPECT_EQ(m_frame->SetMinimumDelay(2000), 2000u);
  EXPECT_EQ(m_frame->SetMinimumDelay(500), 2000u);
}

TEST_F(MainFrameTest, AFadeIsRefusedWithTwoPanesAndAFadeOutKeepsTheFrameBusyUntilTheFadeIn) {
  OpenFrame();
  CLargeMapWnd& splitter = m_frame->GetSplitter();
  CRect inside;
  splitter.GetClientRect(&inside);
  ASSERT_TRUE(splitter.SplitColumn(inside.Width() / 2));
  ASSERT_EQ(splitter.GetColumnCount(), 2);
  // The refusal comes without side effects: the frame is not left busy and the toolbars stay
  // enabled, so the caller has nothing to undo.
  EXPECT_FALSE(m_frame->FadeOut(54, 12, 1));
  EXPECT_FALSE(m_frame->IsBusy());
  for (int i = 0; i < CTarvas3Frame::kToolbarCount; ++i) EXPECT_TRUE(m_frame->GetToolbar(i).IsWindowEnabled()) << i;
  // Brings the splitter back to one pane and also forbids splitting again, so a second pane cannot
  // appear during the fade.
  splitter.LockSinglePane();
  EXPECT_EQ(splitter.GetColumnCount(), 1);
  EXPECT_FALSE(splitter.DoKeyboardSplit());
  // A successful fade-out returns with the frame still busy and its toolbars disabled. Only the
  // matching FadeIn releases them, so whoever fades out has to fade in again.
  EXPECT_TRUE(m_frame->FadeOut(54, 12, 1));
  EXPECT_TRUE(m_frame->IsBusy());
  for (int i = 0; i < CTarvas3Frame::kToolbarCount; ++i) EXPECT_FALSE(m_frame->GetToolbar(i).IsWindowEnabled()) << i;
  // Busy, the frame does not close.
  m_frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(CTarvas3Frame::Main(), m_frame);
  EXPECT_TRUE(m_frame->FadeIn(1, 1, 1));
  EXPECT_FALSE(m_frame->IsBusy());
  for (int i = 0; i < CTarvas3Frame::kToolbarCount; ++i) EXPECT_TRUE(m_frame->GetToolbar(i).IsWindowEnabled()) << i;
}

TEST_F(MainFrameTest, SizeLimitsKeepTheMapPaneAtLeast480By360AndWithinTheWorkArea) {
  OpenFrame();
  m_doc->SetDisplayMode(CTarvas3Doc::kDisplayStrategic);
  MINMAXINFO mmi{};
  m_frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  RECT work;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  // Adjusting an empty rectangle leaves just the frame's borders: right minus left is what they
  // add to the width, bottom minus top what they add to the height.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, m_frame->GetStyle(), FALSE, m_frame->GetExStyle());
  CRect status;
  m_frame->GetStatusBar().GetWindowRect(&status);
  const int v = GetSystemMetrics(SM_CXVSCROLL), s = GetSystemMetrics(SM_CYHSCROLL), m = GetSystemMetrics(SM_CYMENU);
  // The width is the 480 of the pane, the vertical scroll bar, 4 pixels and the borders. The
  // height below starts from 360 and adds the status bar, three menu heights, the horizontal
  // scroll bar, the same 4 and the borders.
  EXPECT_EQ(mmi.ptMinTrackSize.x, 480 + v + 4 + (frame.right - frame.left));
  EXPECT_EQ(mmi.ptMinTrackSize.y, 360 + status.Height() + 3 * m + s + 4 + (frame.bottom - frame.top));
  EXPECT_EQ(mmi.ptMaxPosition.x, work.left);
  EXPECT_EQ(mmi.ptMaxPosition.y, work.top);
  // The movie display holds the size it began with.
  m_doc->SetDisplayMode(CTarvas3Doc::kDisplayStrategic);
  // Recorded before the display changes, because the limits answered during the movie come from
  // this size.
  m_frame->RecordMovieFrameSize();
  m_doc->SetDisplayMode(CTarvas3Doc::kDisplayMovie);
  CRect outer;
  m_frame->GetWindowRect(&outer);
  m_frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  // With the maximum size and both track sizes equal to the present window, the user cannot drag
  // the frame to any other size.
  for (const POINT& p : {mmi.ptMaxSize, mmi.ptMinTrackSize, mmi.ptMaxTrackSize}) {
    EXPECT_EQ(p.x, outer.Width());
    EXPECT_EQ(p.y, outer.Height());
  }
}

// The message box that names a file, answered.
struct NamedFile {
  std::string text;
  // Call this before the step that opens the box, since that step does not return until the box is
  // closed. The callback reads the text and ends the dialog. It holds this object's address, so
  // the object must still exist when the callback runs. When no box is up, text keeps its old
  // value.
  void Expect() {
    HeadlessSchedule(50, [this] {
      if (CDialog* box = HeadlessFindDialog(kMessageBoxTemplateId)) {
        if (CWnd* item = box->GetDlgItem(0xFFFF)) text = item->GetWindowText();
        box->EndDialog(IDOK);
      }
    });
  }
};

TEST_F(MainFrameTest, AMissingTitleOrLogoIsNamedAndTheFrameTakesInputAgain) {
  OpenFrame();
  NamedFile named;
  named.Expect();
  // The call fails for want of the picture, yet the display mode has already changed to the title.
  EXPECT_FALSE(m_doc->ShowTitleScreen(false));
  EXPECT_EQ(named.text, "ZD.bmpがオ―プン出來ません");
  EXPECT_EQ(m_doc->DisplayMode(), CTarvas3Doc::kDisplayTitle);
  EXPECT_FALSE(m_frame->IsBusy());
  EXPECT_TRUE(m_frame->GetToolbar(0).IsWindowEnabled());
  EXPECT_FALSE(m_doc->ShowTitleScreen(false));  // already there: nothing
  named.Expect();
  // Here and for the war display the same rule holds: a missing picture is named, the call returns
  // false, and the busy flag is released so that the frame can be used again.
  EXPECT_FALSE(m_doc->ShowClosingLogo());
  EXPECT_EQ(named.text, "Tovi.bmpがオ―プン出來ません");
  EXPECT_FALSE(m_frame->IsBusy());
  named.Expect();
  EXPECT_FALSE(m_doc->LeaveWarDisplay(true));
  EXPECT_EQ(named.text, "LargeMap.bmpがオ―プン出來ません");
  EXPECT_FALSE(m_frame->IsBusy());
}

TEST_F(MainFrameTest, TheDocumentAnswersItsHooks) {
  OpenFrame();
  EXPECT_EQ(m_doc->DisplayMode(), CTarvas3Doc::kDisplayNone);
  EXPECT_EQ(m_doc->GetMainView(), m_frame->GetSplitter().GetPaneSafe(0, 0));
  MAPGRIDINFO grid;
  // The map is recognised by the name after the last backslash, with case respected: the same name
  // in lower case fails, and so does a folder called LargeMap.bmp with another file in it.
  EXPECT_TRUE(m_doc->GetMapInfo(&grid, "D:\\Game\\LargeMap.bmp", 0));
  // 50 columns of 320 and 16 rows of 226 make a map of 16000 by 3616.
  EXPECT_EQ(grid.nColumns, 50);
  EXPECT_EQ(grid.nRows, 16);
  EXPECT_EQ(grid.nCellWidth, 320);
  EXPECT_EQ(grid.nCellHeight, 226);
  EXPECT_FALSE(grid.bDiamond);
  EXPECT_TRUE(m_doc->GetMapInfo(&grid, "LargeMap.bmp", 0));
  EXPECT_FALSE(m_doc->GetMapInfo(&grid, "D:\\Game\\largemap.bmp", 0));
  EXPECT_FALSE(m_doc->GetMapInfo(&grid, "D:\\LargeMap.bmp\\ZD.bmp", 0));
  // A pane's registration stays; another window's goes.
  auto* pane = new CVOWindow;  // each deletes itself with its window
  auto* other = new CVOWindow;
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), m_frame, 1));
  ASSERT_TRUE(other->Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), m_frame, 2));
  m_doc->RegisterWindow(pane, 59650);
  m_doc->RegisterWindow(other, 1272);
  // RemoveWindow is called alike for both ids, but the pane's id 59650 stays registered while 1272
  // is dropped.
  m_doc->RemoveWindow(59650);
  m_doc->RemoveWindow(1272);
  EXPECT_EQ(m_doc->GetWindow(59650), pane);
  EXPECT_EQ(m_doc->GetWindow(1272), nullptr);
  pane->DestroyWindow();
  other->DestroyWindow();
}

TEST_F(MainFrameTest, TheMovieDisplayTakesCloseFromTheSystemMenuAndTheTitleGivesItBack) {
  OpenFrame();
  CMenu* system = m_frame->GetSystemMenu(FALSE);
  ASSERT_NE(system, nullptr);
  // Counted before the movie display alters the menu, as the measure for both the removal and the
  // return.
  const int items = system->GetMenuItemCount();
  EXPECT_TRUE(m_doc->ShowMovieScreen(false));
  EXPECT_FALSE(m_doc->ShowMovieScreen(false));
  EXPECT_EQ(m_doc->DisplayMode(), CTarvas3Doc::kDisplayMovie);
  // The menu is fetched again after each change of display, so the checks do not rest on an
  // earlier pointer.
  system = m_frame->GetSystemMenu(FALSE);
  // GetMenuState answers 0xFFFFFFFF for an item that does not exist, so the three commands are
  // gone and not just greyed.
  for (UINT command : {SC_CLOSE, SC_MAXIMIZE, SC_MINIMIZE}) EXPECT_EQ(system->GetMenuState(command, MF_BYCOMMAND), 0xFFFFFFFFu);
  // Four items fewer: the three commands above and one more.
  EXPECT_EQ(system->GetMenuItemCount(), items - 4);
  NamedFile named;
  // The title picture is missing in this data folder, so its box has to be answered for the call
  // to return.
  named.Expect();
  m_doc->ShowTitleScreen(true);
  system = m_frame->GetSystemMenu(FALSE);
  EXPECT_EQ(system->GetMenuItemCount(), items);
  // Close is the last item again, and the count shows that nothing was doubled on the way back.
  EXPECT_EQ(system->GetMenuItemID(items - 1), static_cast<UINT>(SC_CLOSE));
  EXPECT_EQ(system->GetMenuString(items - 1, MF_BYPOSITION), "창닫기(&C)\tAlt+F4");
  // The closing logo greys Close.
  named.Expect();
  m_doc->ShowClosingLogo();
  // The item is still there, or the answer would have been 0xFFFFFFFF; masking with MF_GRAYED
  // ignores its other state bits.
  EXPECT_TRUE(m_frame->GetSystemMenu(FALSE)->GetMenuState(SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(MainFrameTest, AStartWithoutTheMessageFileEnds) {
  CTarvas3App app;
  // Set beforehand, so the later check shows that the failed start did not move the world on to
  // another phase.
  g_World.SetPhase(-1);
  EXPECT_FALSE(app.OnStart());
  EXPECT_EQ(g_World.Phase(), -1);
  // Leaving has to work after a failed start too, when no frame was ever made.
  app.OnExit();
}

TEST_F(MainFrameTest, TheWorldSeesTheFramesPanes) {
  OpenFrame();
  EXPECT_TRUE(MainFrameExists());
  EXPECT_EQ(MapSplitterRows(), 1);
  EXPECT_EQ(MapSplitterColumns(), 1);
  EXPECT_EQ(MapSplitterPane(0, 0), m_frame->GetSplitter().GetPaneSafe(0, 0));
  // A column beyond the splitter's last gives null, so callers can probe for a second pane.
  EXPECT_EQ(MapSplitterPane(0, 1), nullptr);
  EXPECT_EQ(MapSplitterPane(0, 0)->GetWindowId(), CTarvas3View::kFirstWindowId);
  CloseFrame();
  EXPECT_FALSE(MainFrameExists());
  // After the frame has gone the answers are false and null, not a pointer to the destroyed pane.
  EXPECT_EQ(MapSplitterPane(0, 0), nullptr);
}

}  // namespace

// No help viewer comes with the program: each help command names its file in a box; the
// closing picture takes none. The about box closes with 확인.
TEST_F(MainFrameTest, HelpCommandsNameTheirFileAndTheAboutBoxCloses) {
  OpenFrame();
  m_doc->SetDisplayMode(CTarvas3Doc::kDisplayStrategic);
  std::string caption;
  const std::string shot = ScreenshotPath("about_box.bmp");
  // The about box is modal, so its visitor is scheduled before the command. Capturing caption and
  // shot by reference holds because both live until the end of the test.
  HeadlessSchedule(50, [&caption, &shot] {
    if (CDialog* about = HeadlessFindDialog(IDD_ABOUT)) {
      caption = about->GetWindowText();
      EXPECT_TRUE(SaveScreenshot(shot.c_str()));
      HeadlessClickControl(about, IDOK);
    }
  });
  m_frame->SendMessage(WM_COMMAND, ID_APP_ABOUT);
  EXPECT_EQ(caption, "버전 정보");
  EXPECT_EQ(HeadlessFindDialog(IDD_ABOUT), nullptr);
  struct Case {
    int mode;
    UINT id;
    const char* text;  // nullptr: nothing shown
  };
  const std::string help = "도움말 파일 \"ZDW95.hlp\"을(를) 표시할 수 없습니다.";
  const Case cases[] = {
      {CTarvas3Doc::kDisplayStrategic, ID_HELP_CONTEXT, help.c_str()},
      {CTarvas3Doc::kDisplayBattle, ID_HELP_CONTEXT, help.c_str()},
      {CTarvas3Doc::kDisplayTitle, ID_HELP_CONTEXT, nullptr},  // the context help knows maps and battles
      {CTarvas3Doc::kDisplayTitle, ID_HELP_CONTENTS, help.c_str()},
      {CTarvas3Doc::kDisplayStrategic, ID_HELP_ON_HELP, help.c_str()},
      {CTarvas3Doc::kDisplayStrategic, ID_HELP_GUIDANCE, "도움말 파일 \"ZDW95T.hlp\"을(를) 표시할 수 없습니다."},
      {CTarvas3Doc::kDisplayClosingLogo, ID_HELP_CONTENTS, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", command " << c.id);
    // The mode is set directly and not through the Show functions, which would look for pictures
    // and put up boxes of their own.
    m_doc->SetDisplayMode(c.mode);
    NamedFile named;
    named.Expect();
    m_frame->SendMessage(WM_COMMAND, c.id);
    HeadlessRunUntilIdle();
    // Goes past the 50 ms of the scheduled callback. Where no box is expected, the callback would
    // otherwise still be waiting when named, whose address it holds, goes out of scope.
    HeadlessAdvanceClock(100);
    // A null text expects the empty string, which is what named still holds when the callback
    // found no box.
    EXPECT_EQ(named.text, c.text != nullptr ? c.text : "");
    EXPECT_EQ(HeadlessFindDialog(kMessageBoxTemplateId), nullptr);
  }
}
