// A frame with a menu bar of its own for the menu tests: commands it handles and logs, update
// handlers that grey and tick, and one item with no handler at all.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/FrameWnd.h"
#include "platform/backend/Headless.h"
#include "platform/Platform.h"
#include "platform/menus/Menu.h"

constexpr UINT kCmdNew = 100;
constexpr UINT kCmdOpen = 101;
constexpr UINT kCmdGrey = 102;     // handled, greyed by its update handler
constexpr UINT kCmdNoHandler = 103;
constexpr UINT kCmdTick = 104;     // ticked by its update handler
constexpr UINT kCmdDeep = 105;     // in a sub-menu
constexpr UINT kCmdTop = 106;      // a command on the bar itself
constexpr UINT kCmdSecond = 107;

// &File: &New, &Open, separator, &Grey, &None; &View: &Tick, &More > &Deep; &Go (a command);
// &Help: &Second.
inline HMENU MakeTestMenu() {
  const HMENU bar = CreateMenu();
  const HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, kCmdNew, "&New\tCtrl+N");
  AppendMenu(file, MF_STRING, kCmdOpen, "&Open");
  AppendMenu(file, MF_SEPARATOR, 0, nullptr);
  AppendMenu(file, MF_STRING, kCmdGrey, "&Grey");
  AppendMenu(file, MF_STRING, kCmdNoHandler, "&None");
  const HMENU view = CreatePopupMenu();
  AppendMenu(view, MF_STRING, kCmdTick, "&Tick");
  const HMENU more = CreatePopupMenu();
  AppendMenu(more, MF_STRING, kCmdDeep, "&Deep");
  AppendMenu(view, MF_POPUP, reinterpret_cast<UINT_PTR>(more), "&More");
  const HMENU help = CreatePopupMenu();
  AppendMenu(help, MF_STRING, kCmdSecond, "&Second");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
  AppendMenu(bar, MF_STRING, kCmdTop, "&Go");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
  return bar;
}

class CMenuFrame : public CFrameWnd {
 public:
  std::vector<UINT> commands;
  std::vector<WPARAM> sysCommands;
  std::vector<UINT> updates;
  std::vector<std::pair<UINT, UINT>> selections;  // WM_MENUSELECT: item and flags
  int initPopups = 0;
  bool tick = true;

  void PostNcDestroy() override {}  // the test owns it

 protected:
  void OnNew() { commands.push_back(kCmdNew); }
  void OnOpen() { commands.push_back(kCmdOpen); }
  void OnGrey() { commands.push_back(kCmdGrey); }
  void OnTick() { commands.push_back(kCmdTick); }
  void OnDeep() { commands.push_back(kCmdDeep); }
  void OnTop() { commands.push_back(kCmdTop); }
  void OnSecond() { commands.push_back(kCmdSecond); }
  void OnUpdateGrey(CCmdUI* pCmdUI) {
    updates.push_back(kCmdGrey);
    pCmdUI->Enable(FALSE);
  }
  void OnUpdateTick(CCmdUI* pCmdUI) {
    updates.push_back(kCmdTick);
    pCmdUI->SetCheck(tick ? 1 : 0);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SYSCOMMAND) sysCommands.push_back(wParam & 0xFFF0);
    if (message == WM_INITMENUPOPUP) ++initPopups;
    if (message == WM_MENUSELECT) selections.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }

  DECLARE_MESSAGE_MAP()
};

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PlatformInit(BackendKind::Headless));
    const RECT r{20, 20, 620, 420};
    ASSERT_TRUE(frame.Create(nullptr, "Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, &r));
    ASSERT_TRUE(::SetMenu(frame.m_hWnd, MakeTestMenu()));
    HeadlessRunUntilIdle();
  }
  void TearDown() override {
    frame.DestroyWindow();
    PlatformShutdown();
  }
  // The centre of a bar item on the screen.
  POINT BarItem(const char* label) {
    RECT r{};
    EXPECT_TRUE(HeadlessMenuBarItemRect(&frame, label, &r)) << label;
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  CMenuFrame frame;
};
