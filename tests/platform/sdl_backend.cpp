// The SDL backend on SDL's dummy video driver: a desktop click reaches the right window.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core_fixture.h"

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

}  // namespace
