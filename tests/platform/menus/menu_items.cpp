// Menus as data: items by command and by position, states, texts, sub-menus, templates, and
// the menu bar in a window's frame.
#include "menu_fixture.h"

namespace {

using MenuItemsTest = MenuTest;

TEST_F(MenuItemsTest, ItemsAreFoundByCommandInSubMenusAndByPosition) {
  CMenu* bar = frame.GetMenu();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetMenuItemCount(), 4);
  EXPECT_EQ(bar->GetMenuItemID(0), static_cast<UINT>(-1));  // a pop-up
  EXPECT_EQ(bar->GetMenuItemID(2), kCmdTop);
  CMenu* file = bar->GetSubMenu(0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetMenuItemID(2), 0u);  // the separator
  EXPECT_EQ(bar->GetSubMenu(2), nullptr);
  EXPECT_EQ(bar->GetMenuString(kCmdDeep, MF_BYCOMMAND), "&Deep");  // two levels down
  EXPECT_EQ(bar->GetMenuString(0, MF_BYPOSITION), "&File");
  EXPECT_EQ((bar->GetMenuState(1, MF_BYPOSITION) >> 8) & 0xFF, 2u);  // a pop-up's count

  // Enabling and ticking answer the state before; an item that does not exist answers -1.
  EXPECT_EQ(bar->EnableMenuItem(kCmdOpen, MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(bar->EnableMenuItem(kCmdOpen, MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(bar->CheckMenuItem(kCmdDeep, MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(bar->GetMenuState(kCmdDeep, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(bar->EnableMenuItem(999, MF_GRAYED), static_cast<UINT>(-1));
  EXPECT_EQ(bar->GetMenuState(999, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(bar->GetMenuState(9, MF_BYPOSITION), static_cast<UINT>(-1));

  // Insert before a command (in its own pop-up), modify, remove and delete.
  EXPECT_TRUE(bar->InsertMenu(kCmdOpen, MF_BYCOMMAND | MF_STRING, 200, "&Inserted"));
  EXPECT_EQ(file->GetMenuItemID(1), 200u);
  EXPECT_TRUE(file->ModifyMenu(200, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 201, "&Changed"));
  EXPECT_EQ(file->GetMenuItemID(1), 201u);
  EXPECT_EQ(file->GetMenuState(1, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
  EXPECT_TRUE(file->RemoveMenu(201, MF_BYCOMMAND));
  EXPECT_EQ(file->GetMenuItemID(1), kCmdOpen);
  EXPECT_FALSE(file->DeleteMenu(201, MF_BYCOMMAND));
  CMenu* view = bar->GetSubMenu(1);
  const HMENU more = ::GetSubMenu(view->m_hMenu, 1);
  EXPECT_TRUE(view->RemoveMenu(1, MF_BYPOSITION));  // removing keeps the sub-menu
  EXPECT_TRUE(IsMenu(more));
  EXPECT_TRUE(view->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(more), "&More"));
  EXPECT_TRUE(view->DeleteMenu(1, MF_BYPOSITION));  // deleting destroys it
  EXPECT_FALSE(IsMenu(more));
  EXPECT_FALSE(view->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(more), "&Gone"));  // no such menu

  // Radio ticks over a range.
  EXPECT_TRUE(file->CheckMenuRadioItem(kCmdNew, kCmdGrey, kCmdOpen, MF_BYCOMMAND));
  EXPECT_EQ(file->GetMenuState(kCmdNew, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(file->GetMenuState(kCmdOpen, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
}

TEST_F(MenuItemsTest, TextsAreCutWholeAndAWrapperLivesWithItsMenu) {
  const HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 1, "\xB0\xA1\xB0\xA1");  // two double-byte characters
  char buf[4];
  EXPECT_EQ(GetMenuString(popup, 0, buf, sizeof buf, MF_BYPOSITION), 2);  // the second would not fit
  EXPECT_STREQ(buf, "\xB0\xA1");
  EXPECT_EQ(GetMenuString(popup, 7, buf, sizeof buf, MF_BYPOSITION), 0);
  EXPECT_STREQ(buf, "");
  CMenu* wrapper = CMenu::FromHandle(popup);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(CMenu::FromHandle(popup), wrapper);
  EXPECT_FALSE(wrapper->DestroyMenu());  // a wrapper does not own its menu
  EXPECT_TRUE(IsMenu(popup));
  {
    CMenu owner;
    EXPECT_TRUE(owner.Attach(popup));
    EXPECT_EQ(CMenu::FromHandle(popup), &owner);
  }  // its end destroys the menu
  EXPECT_FALSE(IsMenu(popup));
  EXPECT_EQ(CMenu::FromHandle(popup), nullptr);
  CMenu late;
  ASSERT_TRUE(late.CreatePopupMenu());
  EXPECT_TRUE(::DestroyMenu(late.m_hMenu));
  EXPECT_EQ(late.m_hMenu, nullptr);  // told when its menu went
}

TEST_F(MenuItemsTest, TemplatesNestAndDamagedOnesAreRefused) {
  const MenuTemplateItem good[] = {
      {MF_POPUP, 0, "&A"}, {0, 1, "&One"}, {MF_POPUP | MF_END, 0, "&Sub"}, {MF_END, 2, "&Two"},
      {MF_END, 3, "&Top"},
  };
  const HMENU bar = LoadMenuIndirect(MenuTemplate{1, good, 5});
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(GetMenuItemID(bar, 1), 3u);
  const HMENU a = GetSubMenu(bar, 0);
  EXPECT_EQ(GetMenuItemCount(a), 2);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(a, 1), 0), 2u);
  DestroyMenu(bar);
  EXPECT_FALSE(IsMenu(a));  // sub-menus go with their menu

  const MenuTemplateItem unclosed[] = {{MF_POPUP, 0, "&A"}, {0, 1, "&One"}};
  EXPECT_EQ(LoadMenuIndirect(MenuTemplate{1, unclosed, 2}), nullptr);
  const MenuTemplateItem trailing[] = {{MF_END, 1, "&One"}, {0, 2, "&Two"}};
  EXPECT_EQ(LoadMenuIndirect(MenuTemplate{1, trailing, 2}), nullptr);
  EXPECT_EQ(LoadMenuIndirect(MenuTemplate{1, good, 0}), nullptr);
}

TEST_F(MenuItemsTest, TheBarTakesItsRowsFromTheClientAreaAndShowsItsItems) {
  CRect withBar;
  frame.GetClientRect(&withBar);
  CRect window;
  frame.GetWindowRect(&window);
  RECT expected{0, 0, withBar.Width(), withBar.Height()};
  AdjustWindowRectEx(&expected, frame.GetStyle(), TRUE, frame.GetExStyle());
  EXPECT_EQ(expected.right - expected.left, window.Width());
  EXPECT_EQ(expected.bottom - expected.top, window.Height());  // one row

  const HMENU bar = ::GetMenu(frame.m_hWnd);
  ::SetMenu(frame.m_hWnd, nullptr);
  CRect without;
  frame.GetClientRect(&without);
  EXPECT_EQ(without.Height(), withBar.Height() + GetSystemMetrics(SM_CYMENU));
  ::SetMenu(frame.m_hWnd, bar);

  // The point over a bar item is on the menu; a narrow window wraps its bar into two rows.
  const POINT file = BarItem("File");
  EXPECT_EQ(frame.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(file.x, file.y)), HTMENU);
  frame.SetWindowPos(nullptr, 0, 0, 110, 300, SWP_NOMOVE | SWP_NOZORDER);
  CRect narrow;
  frame.GetClientRect(&narrow);
  RECT go, help;
  ASSERT_TRUE(HeadlessMenuBarItemRect(&frame, "&Go", &go));
  ASSERT_TRUE(HeadlessMenuBarItemRect(&frame, "Help", &help));
  EXPECT_GT(help.top, go.top - 1);
  RECT r{0, 0, narrow.Width(), narrow.Height()};
  AdjustWindowRectEx(&r, frame.GetStyle(), FALSE, frame.GetExStyle());
  EXPECT_GE(300 - (r.bottom - r.top), 2 * GetSystemMetrics(SM_CYMENU));

  // Adding an item lays the frame out again.
  frame.SetWindowPos(nullptr, 0, 0, 600, 300, SWP_NOMOVE | SWP_NOZORDER);
  CRect before;
  frame.GetClientRect(&before);
  for (int i = 0; i < 12; ++i) AppendMenu(bar, MF_STRING, 300 + i, "&Longer item");
  CRect after;
  frame.GetClientRect(&after);
  EXPECT_LT(after.Height(), before.Height());
}

TEST_F(MenuItemsTest, TheSystemMenuIsTheWindowsOwnCopy) {
  CMenu* sys = frame.GetSystemMenu(FALSE);
  ASSERT_NE(sys, nullptr);
  EXPECT_EQ(sys->GetMenuItemCount(), 7);
  EXPECT_EQ(sys->GetMenuItemID(0), static_cast<UINT>(SC_RESTORE));
  EXPECT_EQ(sys->GetMenuItemID(6), static_cast<UINT>(SC_CLOSE));
  EXPECT_EQ(frame.GetSystemMenu(FALSE), sys);
  EXPECT_TRUE(sys->DeleteMenu(static_cast<UINT>(SC_SIZE), MF_BYCOMMAND));
  EXPECT_EQ(sys->GetMenuItemCount(), 6);
  EXPECT_EQ(frame.GetSystemMenu(TRUE), nullptr);  // back to the standard one
  EXPECT_EQ(frame.GetSystemMenu(FALSE)->GetMenuItemCount(), 7);
}

}  // namespace
