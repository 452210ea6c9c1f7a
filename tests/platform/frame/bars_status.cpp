// The status bar: panes by id, width and style, texts drawn at once, the message pane, update
// handlers of indicator panes, and the frame's menus showing status texts there.
#include "bars_fixture.h"
#include "platform/window/Resource.h"
#include "platform/menus/Menu.h"

namespace {

using StatusBarTest = BarsTest;

TEST_F(StatusBarTest, PanesTakeTheirWidthsAndTheStretchingOneTheRest) {
  CRect bar;
  status.GetClientRect(&bar);
  RECT p0, p1, p2;
  status.GetItemRect(0, &p0);
  status.GetItemRect(1, &p1);
  status.GetItemRect(2, &p2);
  EXPECT_EQ(p0.left, 0);
  EXPECT_EQ(p0.right - p0.left, 96 + 6);  // the text width and room around it
  EXPECT_EQ(p1.left, p0.right + 2);
  EXPECT_EQ(p1.right - p1.left, 200 + 6);
  EXPECT_EQ(p2.left, p1.right + 2);
  EXPECT_EQ(p2.right, bar.Width());
  EXPECT_EQ(status.GetItemID(0), 221u);
  EXPECT_EQ(status.CommandToIndex(221), 0);
  UINT id = 0, style = 0;
  int width = 0;
  status.GetPaneInfo(2, id, style, width);
  EXPECT_EQ(style, SBPS_STRETCH);
  // At the top of the frame with a border line below; no grip.
  EXPECT_TRUE(status.GetBarStyle() & CBRS_BORDER_BOTTOM);
  EXPECT_FALSE(status.GetStyle() & SBARS_SIZEGRIP);
  CRect window;
  status.GetWindowRect(&window);
  EXPECT_EQ(window.Height(), bar.Height() + 2);
  EXPECT_EQ(status.CalcFixedLayout(TRUE, TRUE).cy, window.Height());
}

TEST_F(StatusBarTest, APaneTextIsDrawnAtOnce) {
  RECT p1;
  status.GetItemRect(1, &p1);
  CPoint at(p1.left + 4, p1.top + 3);
  status.ClientToScreen(&at);
  const auto inkIn = [&] {
    const HDC dc = GetDC(nullptr);
    bool ink = false;
    for (int x = at.x; x < at.x + 16; ++x)
      for (int y = at.y; y < at.y + 12; ++y) ink = ink || GetPixel(dc, x, y) == GetSysColor(COLOR_BTNTEXT);
    ReleaseDC(nullptr, dc);
    return ink;
  };
  EXPECT_FALSE(inkIn());
  EXPECT_TRUE(status.SetPaneText(1, "WWWW"));
  EXPECT_TRUE(inkIn());  // without running the queue
  EXPECT_EQ(status.GetPaneText(1), "WWWW");
  EXPECT_FALSE(status.SetPaneText(7, "none"));
  // A disabled pane shows no text; the window's text is the first plain pane's.
  status.SetPaneStyle(1, SBPS_DISABLED);
  HeadlessRunUntilIdle();
  EXPECT_FALSE(inkIn());
  status.SetWindowText("message");
  EXPECT_EQ(status.GetPaneText(1), "message");  // pane 0 has an id, pane 1 is the first plain one
  EXPECT_EQ(status.GetWindowText(), "message");
}

TEST_F(StatusBarTest, AnIndicatorPaneRunsItsUpdateHandler) {
  CStatusBar bar;
  ASSERT_TRUE(bar.Create(&frame));
  const UINT panes[] = {ID_SEPARATOR, ID_VIEW_ROADS, ID_FIND_KING};
  EXPECT_TRUE(bar.SetIndicators(panes, 3));
  EXPECT_FALSE(bar.GetPaneText(1).empty());  // the command's string
  frame.disableRoads = true;
  Idle();
  EXPECT_TRUE(bar.GetPaneStyle(1) & SBPS_DISABLED);
  EXPECT_FALSE(bar.GetPaneStyle(2) & SBPS_DISABLED);  // no handler: left as it is
  const UINT unknown[] = {54321};
  EXPECT_FALSE(bar.SetIndicators(unknown, 1));  // no string for it
}

TEST_F(StatusBarTest, TheMenuSelectionShowsItsStatusTextInTheMessagePane) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
  frame.SetMenu(&menu);
  status.SetPaneInfo(0, ID_SEPARATOR, SBPS_NORMAL, 96);
  status.SetPaneText(0, "date");
  HeadlessRunUntilIdle();
  std::string shown;
  CMenu* file = menu.GetSubMenu(0);
  const std::string fileLabel = file != nullptr ? menu.GetMenuString(0, MF_BYPOSITION) : std::string();
  const std::string loadLabel = file->GetMenuString(ID_GAME_LOAD, MF_BYCOMMAND);
  ASSERT_TRUE(HeadlessMenuOpen(&frame, {fileLabel, loadLabel}, [&] {
    shown = status.GetPaneText(0);
    EndMenu();
  }));
  HeadlessRunUntilIdle();
  std::string expected;
  AfxExtractSubString(expected, FindStringResource(ID_GAME_LOAD), 0);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(status.GetPaneText(0), "date");  // back when the menu closed
  frame.SetMenu(nullptr);
}

}  // namespace
