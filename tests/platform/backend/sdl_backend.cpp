// The SDL backend on SDL's dummy video driver: a desktop click reaches the right window.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/core_fixture.h"
#include "platform/controls/Edit.h"

namespace {

class SdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override { PlatformShutdown(); }
};

// Pumps until pred holds or a real second has gone by.
void SetWindowTextToEdit(HWND edit, const char* text) { CWnd::FromHandle(edit)->SetWindowText(text); }

template <typename Pred>
bool PumpUntil(Pred pred) {
  for (int i = 0; i < 100 && !pred(); ++i) PumpWait(10);
  return pred();
}

TEST_F(SdlTest, AClickOnTheDesktopWindowArrivesAtTheWindowUnderIt) {
  for (int round = 0; round < 2; ++round) {  // the backend starts and stops again in one process
    SCOPED_TRACE(round);
    ASSERT_TRUE(PlatformInit(BackendKind::Sdl));
    EXPECT_FALSE(PlatformIsHeadless());
    CLogWnd top, child;
    ASSERT_TRUE(top.CreatePopup(RECT{0, 0, 800, 600}));
    top.SetBackgroundColor(RGB(0, 128, 0));
    ASSERT_TRUE(child.CreateChild(&top, RECT{100, 100, 200, 200}, 1));

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = 150;
    e.button.y = 120;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    EXPECT_TRUE(PumpUntil([&] { return child.Count(WM_LBUTTONDOWN) == 1; }));
    ASSERT_NE(child.Last(WM_LBUTTONDOWN), nullptr);
    EXPECT_EQ(child.Last(WM_LBUTTONDOWN)->lParam, MAKELPARAM(50, 20));
    EXPECT_EQ(top.Count(WM_LBUTTONDOWN), 0);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "\xEA\xB0\x80", sizeof text.text.text);  // 가 from the input method
    child.SetFocus();
    ASSERT_EQ(SDL_PushEvent(&text), 1);
    EXPECT_TRUE(PumpUntil([&] { return child.Count(WM_CHAR) == 2; }));
    std::vector<WPARAM> chars;
    for (const Logged& l : child.log) {
      if (l.message == WM_CHAR) chars.push_back(l.wParam);
    }
    EXPECT_EQ(chars, (std::vector<WPARAM>{0xB0u, 0xA1u}));
    EXPECT_EQ(GetScreenPixel(10, 10), RGB(0, 128, 0));  // painted in real time as well

    child.DestroyWindow();
    top.DestroyWindow();
    PlatformShutdown();
  }
}

TEST_F(SdlTest, HeadlessAndSdlTakeTurnsInOneProcess) {
  ASSERT_TRUE(PlatformInit(BackendKind::Headless));
  EXPECT_FALSE(PlatformInit(BackendKind::Sdl));  // one at a time
  const DWORD t0 = GetTickCount();
  PumpWait(2000);
  EXPECT_EQ(GetTickCount() - t0, 2000u);
  PlatformShutdown();
  ASSERT_TRUE(PlatformInit(BackendKind::Sdl));
  const DWORD t1 = GetTickCount();
  PumpWait(30);  // real time now
  EXPECT_GE(GetTickCount() - t1, 30u);
  EXPECT_LT(GetTickCount() - t1, 1000u);
  PlatformShutdown();
  ASSERT_TRUE(PlatformInit(BackendKind::Headless));
  EXPECT_TRUE(PlatformIsHeadless());
}

// The input method's events as the desktop sends them: "한" composed from its letters and
// committed into an edit at its byte limit; text input only while the edit has the focus.
TEST_F(SdlTest, HangulComposedThroughTheInputMethodReachesTheFocusedEdit) {
  ASSERT_TRUE(PlatformInit(BackendKind::Sdl));
  CLogWnd top;
  ASSERT_TRUE(top.CreatePopup(RECT{0, 0, 400, 300}));
  const HWND edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 24,
                                   top.m_hWnd, nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  EXPECT_FALSE(SDL_IsTextInputActive());  // keys over anything but an edit never compose
  SendMessage(edit, EM_LIMITTEXT, 4, 0);
  SetWindowTextToEdit(edit, "ab");
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 2, 2);
  EXPECT_TRUE(SDL_IsTextInputActive());
  const auto push = [](Uint32 type, const char* utf8) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_TEXTEDITING) {
      SDL_strlcpy(e.edit.text, utf8, sizeof e.edit.text);
      e.edit.start = 0;
      e.edit.length = 1;
    } else {
      SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    }
    return SDL_PushEvent(&e) == 1;
  };
  const auto text = [edit] { return CWnd::FromHandle(edit)->GetWindowText(); };
  ASSERT_TRUE(push(SDL_TEXTEDITING, "\xE3\x85\x8E"));  // ㅎ
  ASSERT_TRUE(push(SDL_TEXTEDITING, "\xED\x95\x98"));  // 하
  ASSERT_TRUE(push(SDL_TEXTEDITING, "\xED\x95\x9C"));  // 한
  EXPECT_TRUE(PumpUntil([&] { return text() == "ab\xC7\xD1"; }));
  ASSERT_TRUE(push(SDL_TEXTINPUT, "\xED\x95\x9C\xEA\xB5\xAD"));  // 한국 committed: 국 has no room
  ASSERT_TRUE(push(SDL_TEXTEDITING, ""));
  for (int i = 0; i < 5; ++i) PumpWait(10);
  EXPECT_EQ(text(), "ab\xC7\xD1");
  DWORD a = 0, b = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, 4u);
  EXPECT_EQ(b, 4u);
  top.SetFocus();
  EXPECT_FALSE(SDL_IsTextInputActive());
  top.DestroyWindow();
  PlatformShutdown();
}

}  // namespace
