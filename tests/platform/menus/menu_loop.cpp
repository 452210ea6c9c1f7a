// The menu loop: the bar by mouse and by keys, update handlers before a pop-up shows, the
// selection's notices, context menus and the system menu.
#include <algorithm>

#include "menu_fixture.h"
#include "platform/Codepage.h"
#include "platform/loop/Pump.h"

namespace {

using MenuLoopTest = MenuTest;

bool Has(const std::vector<UINT>& v, UINT x) { return std::find(v.begin(), v.end(), x) != v.end(); }

TEST_F(MenuLoopTest, AClickedItemPostsItsCommandAfterTheLoop) {
  ASSERT_TRUE(HeadlessMenuPick(&frame, {"File", "Open"}));
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame.commands, std::vector<UINT>{kCmdOpen});
  EXPECT_EQ(GetMenuLoopOwner(), nullptr);
  // Two levels down, and a command on the bar itself.
  ASSERT_TRUE(HeadlessMenuPick(&frame, {"View", "More", "Deep"}));
  HeadlessRunUntilIdle();
  ASSERT_TRUE(HeadlessMenuPick(&frame, {"Go"}));
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame.commands, (std::vector<UINT>{kCmdOpen, kCmdDeep, kCmdTop}));
  EXPECT_FALSE(HeadlessMenuPick(&frame, {"Nothing"}));
}

TEST_F(MenuLoopTest, UpdateHandlersGreyAndTickBeforeThePopupShowsAndAHandlerlessItemIsGrey) {
  UINT grey = 0, none = 0, open = 0, tick = 0;
  ASSERT_TRUE(HeadlessMenuOpen(&frame, {"File"}, [&] {
    const HMENU file = GetSubMenu(::GetMenu(frame.m_hWnd), 0);
    grey = GetMenuState(file, kCmdGrey, MF_BYCOMMAND);
    none = GetMenuState(file, kCmdNoHandler, MF_BYCOMMAND);
    open = GetMenuState(file, kCmdOpen, MF_BYCOMMAND);
    HeadlessKeyPress(VK_ESCAPE);
    HeadlessKeyPress(VK_ESCAPE);
  }));
  HeadlessRunUntilIdle();
  EXPECT_EQ(grey & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(none & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(open & MF_GRAYED, 0u);
  EXPECT_TRUE(Has(frame.updates, kCmdGrey));

  // A greyed item clicked does nothing and the menu stays open until Escape.
  ASSERT_TRUE(HeadlessMenuOpen(&frame, {"File", "Grey"}, [&] {
    RECT r;
    ASSERT_TRUE(HeadlessMenuItemRect(1, "Grey", &r));
    HeadlessClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    HeadlessSchedule(0, [] {
      EXPECT_NE(GetMenuLoopOwner(), nullptr);
      HeadlessKeyPress(VK_ESCAPE);
      HeadlessKeyPress(VK_ESCAPE);
    });
  }));
  HeadlessRunUntilIdle();
  EXPECT_TRUE(frame.commands.empty());

  frame.tick = true;
  ASSERT_TRUE(HeadlessMenuOpen(&frame, {"View"}, [&] {
    tick = GetMenuState(GetSubMenu(::GetMenu(frame.m_hWnd), 1), kCmdTick, MF_BYCOMMAND);
    EndMenu();
  }));
  HeadlessRunUntilIdle();
  EXPECT_EQ(tick & MF_CHECKED, MF_CHECKED);
  frame.tick = false;
  ASSERT_TRUE(HeadlessMenuOpen(&frame, {"View"}, [&] {
    tick = GetMenuState(GetSubMenu(::GetMenu(frame.m_hWnd), 1), kCmdTick, MF_BYCOMMAND);
    EndMenu();
  }));
  HeadlessRunUntilIdle();
  EXPECT_EQ(tick & MF_CHECKED, 0u);
}

TEST_F(MenuLoopTest, TheSelectionIsToldAndTheEndOfTheLoopToo) {
  ASSERT_TRUE(HeadlessMenuPick(&frame, {"File", "New"}));
  HeadlessRunUntilIdle();
  ASSERT_GE(frame.selections.size(), 3u);
  EXPECT_EQ(frame.selections.front().first, 0u);  // the bar's pop-up, by position
  EXPECT_TRUE(frame.selections.front().second & MF_POPUP);
  EXPECT_TRUE(std::any_of(frame.selections.begin(), frame.selections.end(),
                          [](const auto& s) { return s.first == kCmdNew && (s.second & MF_HILITE); }));
  EXPECT_EQ(frame.selections.back(), (std::pair<UINT, UINT>{0u, 0xFFFFu}));
}

TEST_F(MenuLoopTest, KeysDriveTheBar) {
  // Alt pressed and let go: the bar's first item; Right, Down opens the pop-up; Enter chooses.
  HeadlessKeyPress(VK_MENU);
  HeadlessKeyPress(VK_RIGHT);  // View
  HeadlessKeyPress(VK_DOWN);   // opens it on Tick
  HeadlessKeyPress(VK_RETURN);
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame.commands, std::vector<UINT>{kCmdTick});

  // Alt with a mnemonic opens that pop-up; a mnemonic inside it chooses.
  HeadlessKeyDown(VK_MENU);
  HeadlessKeyPress('F');
  HeadlessKeyUp(VK_MENU);
  HeadlessKeyPress('O');
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame.commands.back(), kCmdOpen);

  // F10, Left wraps to Help, Down, Enter.
  HeadlessKeyPress(VK_F10);
  HeadlessKeyPress(VK_LEFT);
  HeadlessKeyPress(VK_DOWN);
  HeadlessKeyPress(VK_RETURN);
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame.commands.back(), kCmdSecond);

  // Right on a sub-menu opens it; Left closes it again; Escape twice leaves the bar; arrows
  // skip the separator; a disabled item's Enter does nothing.
  HeadlessKeyPress(VK_MENU);
  HeadlessKeyPress(VK_RIGHT);
  HeadlessKeyPress(VK_DOWN);   // Tick
  HeadlessKeyPress(VK_DOWN);   // More
  HeadlessKeyPress(VK_RIGHT);  // opens it on Deep
  HeadlessKeyPress(VK_LEFT);   // back on More
  HeadlessKeyPress(VK_UP);     // Tick
  HeadlessKeyPress(VK_ESCAPE);
  HeadlessKeyPress(VK_ESCAPE);
  HeadlessRunUntilIdle();
  EXPECT_EQ(GetMenuLoopOwner(), nullptr);
  EXPECT_EQ(frame.commands.size(), 3u);
  HeadlessKeyPress(VK_MENU);
  HeadlessKeyPress(VK_DOWN);  // File on New
  HeadlessKeyPress(VK_DOWN);  // Open
  HeadlessKeyPress(VK_DOWN);  // Grey, past the separator
  HeadlessKeyPress(VK_RETURN);
  HeadlessKeyPress(VK_ESCAPE);
  HeadlessKeyPress(VK_ESCAPE);
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame.commands.size(), 3u);
  // A key of nothing does not start the loop; Alt with another key in between does not either.
  HeadlessKeyDown(VK_MENU);
  HeadlessKeyPress('Q');
  HeadlessKeyUp(VK_MENU);
  HeadlessRunUntilIdle();
  EXPECT_EQ(GetMenuLoopOwner(), nullptr);
}

TEST_F(MenuLoopTest, AClickBesideTheMenuClosesIt) {
  ASSERT_TRUE(HeadlessMenuOpen(&frame, {"File"}, [] { HeadlessClick(500, 380); }));
  HeadlessRunUntilIdle();
  EXPECT_EQ(GetMenuLoopOwner(), nullptr);
  EXPECT_TRUE(frame.commands.empty());
  // Moving over the bar while a pop-up is open switches to the other pop-up.
  const POINT view = BarItem("View");
  ASSERT_TRUE(HeadlessMenuOpen(&frame, {"File"}, [&] {
    HeadlessMouseMove(view.x, view.y);
    HeadlessSchedule(0, [] {
      RECT r;
      EXPECT_TRUE(HeadlessMenuItemRect(1, "Tick", &r));
      HeadlessClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    });
  }));
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame.commands, std::vector<UINT>{kCmdTick});
}

class CContextOwner : public CWnd {
 public:
  std::vector<UINT> commands;
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(LOWORD(wParam));
    return TRUE;
  }
};

TEST_F(MenuLoopTest, AContextMenuSendsItsCommandToItsOwner) {
  CContextOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 200, frame.m_hWnd, nullptr));
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 1001, "&Attack");
  menu.AppendMenu(MF_STRING, 1012, "&Info");
  // Centred on the point; the button that opened it let go there chooses nothing.
  HeadlessSchedule(0, [&] {
    RECT r;
    ASSERT_TRUE(HeadlessMenuItemRect(0, "Info", &r));
    EXPECT_EQ((r.left + r.right) / 2, 300);
    HeadlessMouseUp(300, 200);
    HeadlessSchedule(0, [r] { HeadlessClick(r.left + 5, r.top + 5); });
  });
  EXPECT_TRUE(menu.TrackPopupMenu(TPM_CENTERALIGN | TPM_LEFTBUTTON, 300, 200, &owner));
  EXPECT_TRUE(owner.commands.empty());  // posted, not yet taken
  HeadlessRunUntilIdle();
  EXPECT_EQ(owner.commands, std::vector<UINT>{1012});
  // With TPM_RETURNCMD the command is the answer and nothing is posted; Escape answers 0.
  HeadlessSchedule(0, [] { HeadlessKeyPress(VK_DOWN); HeadlessKeyPress(VK_RETURN); });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 300, 200, &owner), 1001);
  HeadlessSchedule(0, [] { HeadlessKeyPress(VK_ESCAPE); });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 300, 200, &owner), 0);
  HeadlessRunUntilIdle();
  EXPECT_EQ(owner.commands.size(), 1u);
  // The right button chooses only when asked for.
  HeadlessSchedule(0, [] {
    RECT r;
    HeadlessMenuItemRect(0, "Attack", &r);
    HeadlessMouseMove(r.left + 5, r.top + 5);
    HeadlessMouseDown(r.left + 5, r.top + 5, VK_RBUTTON);
    HeadlessMouseUp(r.left + 5, r.top + 5, VK_RBUTTON);
    HeadlessSchedule(0, [] { HeadlessKeyPress(VK_ESCAPE); });
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTBUTTON, 300, 200, &owner), 0);
  HeadlessSchedule(0, [] {
    RECT r;
    HeadlessMenuItemRect(0, "Attack", &r);
    HeadlessMouseMove(r.left + 5, r.top + 5);
    HeadlessMouseDown(r.left + 5, r.top + 5, VK_RBUTTON);
    HeadlessMouseUp(r.left + 5, r.top + 5, VK_RBUTTON);
  });
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, 300, 200, &owner), 1001);
}

TEST_F(MenuLoopTest, TheSystemMenuOpensFromTheCaptionAndFromAltSpace) {
  // Alt+Space: the system menu, whose close item sends SC_CLOSE (here refused by no one: the
  // frame would close, so the move item is taken instead).
  HeadlessKeyDown(VK_MENU);
  HeadlessKeyPress(VK_SPACE);
  HeadlessKeyUp(VK_MENU);
  HeadlessSchedule(0, [] {
    RECT r;
    EXPECT_TRUE(HeadlessMenuItemRect(0, Utf8ToCp949("이동(M)").c_str(), &r));
    HeadlessKeyPress('M');
  });
  HeadlessRunUntilIdle();
  ASSERT_FALSE(frame.sysCommands.empty());
  EXPECT_EQ(frame.sysCommands.back(), SC_MOVE);
  HeadlessKeyPress(VK_ESCAPE);  // ends the move
  HeadlessRunUntilIdle();

  // The restore item is grey while the frame is neither minimised nor maximised.
  UINT restore = 0;
  CRect wr;
  frame.GetWindowRect(&wr);
  HeadlessSchedule(0, [&] {
    restore = GetMenuState(::GetSystemMenu(frame.m_hWnd, FALSE), static_cast<UINT>(SC_RESTORE), MF_BYCOMMAND);
    HeadlessKeyPress(VK_ESCAPE);
  });
  HeadlessMouseMove(wr.left + 60, wr.top + 10);
  HeadlessMouseDown(wr.left + 60, wr.top + 10, VK_RBUTTON);
  HeadlessMouseUp(wr.left + 60, wr.top + 10, VK_RBUTTON);
  HeadlessRunUntilIdle();
  EXPECT_EQ(restore & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(GetMenuLoopOwner(), nullptr);
}

TEST_F(MenuLoopTest, AQuitInsideTheLoopEndsItAndReachesTheLoopsOutside) {
  ASSERT_TRUE(HeadlessMenuOpen(&frame, {"File"}, [] { PostQuitMessage(3); }));
  HeadlessRunUntilIdle();
  EXPECT_EQ(GetMenuLoopOwner(), nullptr);
  MSG msg;
  EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
}

}  // namespace
