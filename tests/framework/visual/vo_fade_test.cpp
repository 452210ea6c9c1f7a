// Fades of the visual-object window on the virtual clock: steps and levels, drawing held while
// faded out, the waits, windows without a palette, the palette screen's animation, and a
// screenshot of a window half faded (into $TARVAS3_SCREENSHOT_DIR, else a temporary folder):
//   TARVAS3_SCREENSHOT_DIR=/tmp/shots build/test/tests/test_framework --gtest_filter='VOFadeTest.Screenshot*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/loop/Clock.h"
#include "platform/loop/Pump.h"
#include "vo_fixture.h"

namespace {

// Index 85 of the test table is red 255, green 170, blue 85.
constexpr int kRed = 85;

COLORREF Scaled(int index, int level, int steps) {
  const RGBQUAD c = TableColour(index);
  return RGB(c.rgbRed * level / steps, c.rgbGreen * level / steps, c.rgbBlue * level / steps);
}

// Each step of a fade: its level and what the screen shows at client (5, 5) after it.
struct Trace {
  std::vector<int> levels;
  std::vector<COLORREF> shown;
  // One timer interval (10 ms at least) a step; n steps, or all while the fade runs.
  void Run(CVOWindow* w, int n = 1000) {
    for (int i = 0; i < n && w->GetFadeFlags() != 0; ++i) {
      HeadlessAdvanceClock(10);
      levels.push_back(w->GetFadeLevel());
      shown.push_back(At(w, 5, 5));
    }
  }
  void Clear() {
    levels.clear();
    shown.clear();
  }
};

class VOFadeTest : public VOTest {
 protected:
  CVOWindow* MakeRed(UINT id = 400) {
    return MakeWindow(id, RECT{10, 10, 90, 70}, MakePicture(80, 60, [](int, int) { return DWORD{kRed}; }));
  }
};

TEST_F(VOFadeTest, OutAndInOnATrueColourScreenInHalfTheSteps) {
  CVOWindow* w = MakeRed();
  ASSERT_NE(w->GetPalette(), nullptr);
  EXPECT_EQ(At(w, 5, 5), TableRgb(kRed));
  EXPECT_TRUE(w->StartFade(2, 8, 32, FALSE));
  EXPECT_EQ(w->GetFadeSteps(), 16);
  EXPECT_EQ(w->GetFadeLevel(), 16);
  Trace out;
  out.Run(w);
  ASSERT_EQ(out.levels.size(), 16u);
  EXPECT_EQ(out.levels[7], 8);
  EXPECT_EQ(out.shown[7], Scaled(kRed, 8, 16));  // level 8 of 16: every colour at half
  EXPECT_EQ(out.shown.back(), RGB(0, 0, 0));
  EXPECT_TRUE(w->IsFadedOut());
  EXPECT_EQ(w->GetFadeFlags(), 0u);

  // Dark: a second fade out is refused, and drawing is held back.
  EXPECT_FALSE(w->StartFade(2, 8, 32, FALSE));
  EXPECT_TRUE(w->IsFadedOut());
  CVisualObjectList* list = doc->GetVOList(400);
  Batch(w, [&] { list->Add(MakeObject(MakeSprite(10, 10, 200), 20, 20, 1)); });
  w->RedrawAll();
  HeadlessRunUntilIdle();
  EXPECT_EQ(At(w, 25, 25), RGB(0, 0, 0));
  EXPECT_FALSE(w->GetDirtyQueue().empty());
  EXPECT_TRUE(w->IsContentChanged());

  // The fade in draws what was held, from black.
  EXPECT_TRUE(w->StartFade(1, 8, 32, FALSE));
  EXPECT_FALSE(w->IsFadedOut());
  EXPECT_TRUE(w->GetDirtyQueue().empty());
  EXPECT_EQ(At(w, 25, 25), RGB(0, 0, 0));  // drawn at level 0
  Trace in;
  in.Run(w, 8);
  EXPECT_EQ(in.levels.back(), 8);
  EXPECT_EQ(At(w, 5, 5), Scaled(kRed, 8, 16));
  EXPECT_EQ(At(w, 25, 25), Scaled(200, 8, 16));
  in.Run(w);
  EXPECT_EQ(in.levels.size(), 16u);
  EXPECT_EQ(w->GetFadeFlags(), 0u);
  EXPECT_EQ(w->GetFadeLevel(), 0);
  EXPECT_FALSE(w->IsContentChanged());
  EXPECT_EQ(At(w, 5, 5), TableRgb(kRed));
  EXPECT_EQ(At(w, 25, 25), TableRgb(200));
  // Full colours again in the back buffer's table, for the blits that follow.
  w->Invalidate(TRUE);
  HeadlessRunUntilIdle();
  EXPECT_EQ(At(w, 25, 25), TableRgb(200));
}

TEST_F(VOFadeTest, AFadeOfTheSameKindStartsAgain) {
  CVOWindow* w = MakeRed();
  EXPECT_TRUE(w->StartFade(2, 8, 32, FALSE));
  Trace t;
  t.Run(w, 3);
  EXPECT_EQ(w->GetFadeLevel(), 13);
  EXPECT_FALSE(w->StartFade(2, 8, 32, FALSE));
  EXPECT_EQ(w->GetFadeLevel(), 16);
  EXPECT_TRUE(w->StartFade(1, 8, 32, FALSE));  // the other kind takes over
  EXPECT_EQ(w->GetFadeLevel(), 0);
  t.Run(w);
  EXPECT_EQ(At(w, 5, 5), TableRgb(kRed));
  EXPECT_FALSE(w->StartFade(0, 8, 32, FALSE));
  EXPECT_FALSE(w->StartFade(4, 8, 32, FALSE));
}

TEST_F(VOFadeTest, WaitingInModeZeroStepsTheFadeOnTheClock) {
  CVOWindow* w = MakeRed();
  ASSERT_TRUE(w->StartFade(2, 8, 32, FALSE));
  const DWORD start = timeGetTime();
  EXPECT_TRUE(w->WaitForFade(8, 0));
  const DWORD took = timeGetTime() - start;
  EXPECT_TRUE(w->IsFadedOut());
  EXPECT_GE(took, 16u * 9u);  // 16 steps, each more than 8 ms after the last
  EXPECT_LE(took, 16u * 9u + 2u);
  EXPECT_EQ(At(w, 5, 5), RGB(0, 0, 0));
}

TEST_F(VOFadeTest, WaitingInModeOneDispatchesAndGivesBackAQuit) {
  CVOWindow* w = MakeRed();
  ASSERT_TRUE(w->StartFade(2, 8, 32, FALSE));
  const DWORD start = timeGetTime();
  EXPECT_TRUE(w->WaitForFade(8, 1));
  EXPECT_GE(timeGetTime() - start, 16u * 10u);  // the timer's steps
  EXPECT_TRUE(w->IsFadedOut());
  EXPECT_TRUE(w->WaitForFade(8, 1));  // nothing runs: at once

  ASSERT_TRUE(w->StartFade(1, 8, 32, FALSE));
  PostQuitMessage(0);
  EXPECT_FALSE(w->WaitForFade(8, 1));
  MSG msg;
  EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));  // posted again
}

TEST_F(VOFadeTest, AWindowWithoutPaletteIsShownWithoutFading) {
  BmpFile f;
  f.width = 40;
  f.height = 30;
  f.bits = 24;
  f.colours = 0;
  f.pixel = [](int, int) { return 0x336699u; };
  const Bytes b = f.Build();
  auto* picture = new CDIB;
  ASSERT_TRUE(picture->LoadFromMemory(b.data(), static_cast<DWORD>(b.size())));
  CVOWindow* w = MakeWindow(410, RECT{100, 10, 140, 40}, picture);
  EXPECT_EQ(w->GetPalette(), nullptr);
  w->BeginUpdate();
  doc->GetVOList(410)->Add(MakeObject(MakeSprite(5, 5, 200), 2, 2, 1));
  EXPECT_FALSE(w->StartFade(1, 8, 32, FALSE));  // flushed
  EXPECT_FALSE(w->IsBatchOpen());
  EXPECT_EQ(At(w, 3, 3), TableRgb(200));
  EXPECT_EQ(w->GetFadeFlags(), 0u);
  EXPECT_FALSE(w->StartFade(2, 8, 32, FALSE));
  EXPECT_FALSE(w->IsFadedOut());
  EXPECT_TRUE(w->WaitForFade(8, 0));
}

TEST_F(VOFadeTest, AWindowThatGoesMidFadeEndsItsFadeAndItsWait) {
  CVOWindow* w = MakeRed();
  ASSERT_TRUE(w->StartFade(2, 8, 32, FALSE));
  HeadlessAdvanceClock(20);
  w->DestroyWindow();  // deleted with it
  HeadlessAdvanceClock(200);
  EXPECT_EQ(doc->GetWindow(400), nullptr);

  CVOWindow* other = MakeRed(401);
  ASSERT_TRUE(other->StartFade(2, 8, 32, FALSE));
  HeadlessSchedule(35, [other] { other->DestroyWindow(); });
  EXPECT_TRUE(other->WaitForFade(8, 1));  // ends with the window
  EXPECT_EQ(doc->GetWindow(401), nullptr);
}

// On a screen reporting 8 bits the fade animates the palette's entries 10 to 245 and blits
// only while the picture is new.
TEST_F(VOFadeTest, PaletteScreensAnimateTheEntriesTheyMayChange) {
  HeadlessSetScreenDepth(8);
  CVOWindow* w =
      MakeWindow(420, RECT{10, 10, 90, 70}, MakePicture(80, 60, [](int x, int) { return DWORD(x < 40 ? kRed : 246); }));
  CFadePalette* palette = w->GetPalette();
  ASSERT_NE(palette, nullptr);
  auto entry = [palette](int i) {
    PALETTEENTRY e{};
    palette->GetPaletteEntries(static_cast<UINT>(i), 1, &e);
    return e;
  };
  auto rgb = [](const PALETTEENTRY& e) { return RGB(e.peRed, e.peGreen, e.peBlue); };
  const COLORREF static5 = rgb(entry(5)), last246 = rgb(entry(246));
  // The picture is new: the first two steps of the fade in blit, from level 3 on only the
  // palette changes.
  ASSERT_TRUE(w->StartFade(1, 8, 32, TRUE));
  EXPECT_EQ(w->GetFadeSteps(), 32);  // not halved
  EXPECT_EQ(entry(kRed).peFlags, PC_RESERVED);
  EXPECT_EQ(entry(245).peFlags, PC_RESERVED);
  EXPECT_EQ(entry(246).peFlags, PC_NOCOLLAPSE);
  EXPECT_EQ(entry(5).peFlags, 0);
  Trace t;
  t.Run(w, 1);
  EXPECT_EQ(entry(kRed).peRed, 7);  // 255 x 1 / 32
  EXPECT_EQ(t.shown[0], Scaled(kRed, 1, 32));
  t.Run(w, 1);
  EXPECT_EQ(t.shown[1], Scaled(kRed, 2, 32));
  EXPECT_FALSE(w->IsContentChanged());
  t.Run(w, 1);
  EXPECT_EQ(entry(kRed).peRed, 255 * 3 / 32);
  EXPECT_EQ(t.shown[2], Scaled(kRed, 2, 32));  // nothing blitted
  // Entry 246 and the static colours keep theirs.
  EXPECT_EQ(rgb(entry(246)), last246);
  EXPECT_EQ(rgb(entry(5)), static5);
  t.Run(w);
  EXPECT_EQ(t.levels.size(), 32u);
  EXPECT_EQ(entry(kRed).peRed, 255);
  EXPECT_EQ(entry(kRed).peFlags, PC_NOCOLLAPSE);  // restored

  // Out and in again: the fade in from dark skips the preparation; every step is the palette's.
  ASSERT_TRUE(w->StartFade(2, 8, 32, TRUE));
  t.Run(w);
  EXPECT_TRUE(w->IsFadedOut());
  EXPECT_EQ(entry(kRed).peRed, 0);
  ASSERT_TRUE(w->StartFade(1, 8, 32, TRUE));
  t.Run(w, 1);
  EXPECT_EQ(entry(kRed).peRed, 7);
  t.Run(w);
  EXPECT_EQ(entry(kRed).peRed, 255);
  HeadlessSetScreenDepth(32);
}

std::string ShotPath(const char* name) {
  const char* dir = std::getenv("TARVAS3_SCREENSHOT_DIR");
  if (dir != nullptr && dir[0] != '\0') return std::string(dir) + "/" + name;
  return std::string(::testing::TempDir()) + name;
}

// Two windows of one picture side by side: the left at full colour, the right half way
// through its fade in.
TEST_F(VOFadeTest, ScreenshotOfAWindowHalfFaded) {
  auto picture = [](int x, int y) {
    const int band = y / 30;
    return static_cast<DWORD>((x * 255 / 179 + band * 40) % 256);
  };
  CDIB* left = MakePicture(180, 150, picture);
  CDIB* right = MakePicture(180, 150, picture);
  CVOWindow* full = MakeWindow(430, RECT{10, 10, 190, 160}, left);
  CVOWindow* half = MakeWindow(431, RECT{210, 10, 390, 160}, right);
  for (CVOWindow* w : {full, half}) {
    CVisualObjectList* list = doc->GetVOList(w->GetWindowId());
    Batch(w, [&] {
      list->Add(MakeObject(MakeSprite(40, 40, 85, [](int x, int y) { return (x - 20) * (x - 20) + (y - 20) * (y - 20) > 400; }),
                           30, 40, 1));
      list->Add(MakeObject(MakeSprite(50, 30, 200, [](int x, int y) { return (x + y) % 10 == 0; }), 100, 90, 2));
    });
  }
  ASSERT_TRUE(half->StartFade(2, 8, 32, FALSE));
  ASSERT_TRUE(half->WaitForFade(8, 1));
  ASSERT_TRUE(half->StartFade(1, 8, 32, FALSE));
  for (int i = 0; i < 8; ++i) HeadlessAdvanceClock(10);
  ASSERT_EQ(half->GetFadeLevel(), 8);
  EXPECT_EQ(At(full, 50, 60), TableRgb(85));
  EXPECT_EQ(At(half, 50, 60), Scaled(85, 8, 16));
  const std::string path = ShotPath("vo_window_half_faded.bmp");
  EXPECT_TRUE(SaveScreenshot(path.c_str(), m_parent->m_hWnd));
  if (std::getenv("TARVAS3_SCREENSHOT_DIR") == nullptr) std::remove(path.c_str());
}

}  // namespace
