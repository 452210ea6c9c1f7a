// Painting onto the screen surface: backgrounds, overlapping windows, immediate fills, frames.
#include "platform/core_fixture.h"

namespace {

using ScreenTest = HeadlessTest;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

struct PixelCase {
  int x, y;
  COLORREF color;
};

// The point is printed with a mismatch, because the failing line would be this one for all the
// cases.
void ExpectPixels(std::initializer_list<PixelCase> cases) {
  for (const PixelCase& c : cases) EXPECT_EQ(GetScreenPixel(c.x, c.y), c.color) << "at " << c.x << ", " << c.y;
}

// The pop-up made later lies on top, so (150, 150), which both cover, is blue. (350, 350) is under
// no window and stays black.
TEST_F(ScreenTest, WindowsPaintTheirBackgroundsWhereTheyShow) {
  CLogWnd a, b, child;
  ASSERT_TRUE(a.CreatePopup(RECT{0, 0, 200, 200}));
  a.SetBackgroundColor(kRed);
  ASSERT_TRUE(child.CreateChild(&a, RECT{10, 10, 50, 50}, 1));
  child.SetBackgroundColor(kGreen);
  ASSERT_TRUE(b.CreatePopup(RECT{100, 100, 300, 300}));
  b.SetBackgroundColor(kBlue);
  HeadlessRunUntilIdle();
  ExpectPixels({{5, 5, kRed}, {20, 20, kGreen}, {150, 150, kBlue}, {250, 250, kBlue}, {350, 350, kBlack}});
  EXPECT_EQ(GetScreenPixel(-1, 0), CLR_NONE);
  EXPECT_EQ(GetScreenPixel(GetScreenWidth(), 0), CLR_NONE);

  // (150, 150) falls back to the red window below, while (250, 250) was covered by b alone and
  // turns black.
  b.ShowWindow(SW_HIDE);  // what it covered paints again
  HeadlessRunUntilIdle();
  ExpectPixels({{150, 150, kRed}, {250, 250, kBlack}, {20, 20, kGreen}});

  // The child now covers 100 to 119 each way, so the parent has to repaint its old place at (20,
  // 20).
  child.MoveWindow(100, 100, 20, 20);
  HeadlessRunUntilIdle();
  ExpectPixels({{20, 20, kRed}, {105, 105, kGreen}});
}

TEST_F(ScreenTest, AFillDrawsAtOnceOnlyWhereTheWindowShows) {
  CLogWnd a, b;
  ASSERT_TRUE(a.CreatePopup(RECT{0, 0, 200, 200}));
  ASSERT_TRUE(b.CreatePopup(RECT{100, 100, 300, 300}));
  b.SetBackgroundColor(kBlue);
  HeadlessRunUntilIdle();
  // A null rectangle fills the whole client area. No messages are pumped before the pixels are
  // read, so the fill itself must have drawn them.
  a.FillSolidRect(nullptr, kGreen);
  ExpectPixels({{50, 50, kGreen}, {150, 150, kBlue}});
  const RECT part{0, 0, 10, 10};
  a.FillSolidRect(&part, kRed);
  ExpectPixels({{5, 5, kRed}, {15, 15, kGreen}});
  const DWORD* bits = GetScreenBits();
  // Rows follow each other from the top, so pixel (5, 5) is at 5 * width + 5. Red sits in the high
  // byte here, unlike in a COLORREF, where it is 0x000000FF.
  EXPECT_EQ(bits[5 * GetScreenWidth() + 5], 0x00FF0000u);  // 0x00RRGGBB
}

TEST_F(ScreenTest, InvalidAreasGatherIntoOnePaintThatComesWhenNothingElseWaits) {
  CLogWnd w;
  ASSERT_TRUE(w.CreatePopup(RECT{0, 0, 100, 100}));
  HeadlessRunUntilIdle();
  const int before = w.Count(WM_PAINT);
  const RECT r1{0, 0, 10, 10}, r2{50, 50, 60, 60};
  w.InvalidateRect(&r1);
  // FALSE asks for no erasing, but the first area did ask, so the joint paint still erases once.
  w.InvalidateRect(&r2, FALSE);
  HeadlessRunUntilIdle();
  EXPECT_EQ(w.Count(WM_PAINT), before + 1);
  EXPECT_EQ(w.Count(WM_ERASEBKGND), 2);  // once at creation, once now
  w.Invalidate();
  w.UpdateWindow();  // paints now
  EXPECT_EQ(w.Count(WM_PAINT), before + 2);
  // Zero messages handled: UpdateWindow left no second paint waiting.
  EXPECT_EQ(HeadlessRunUntilIdle(), 0);
  HeadlessClick(50, 50);  // a click on the active window repaints nothing
  HeadlessRunUntilIdle();
  EXPECT_EQ(w.Count(WM_PAINT), before + 2);
}

// The points go inwards from the top-left corner, one pixel for each line of the edge, then to the
// dark outer line at the bottom right, the caption and the client area.
TEST_F(ScreenTest, TheFrameAndCaptionArePaintedAroundTheClientArea) {
  CLogWnd w;
  ASSERT_TRUE(w.CreatePopup(RECT{0, 0, 200, 100}, WS_POPUP | WS_VISIBLE | WS_CAPTION));
  w.SetBackgroundColor(kRed);
  w.Invalidate();
  HeadlessRunUntilIdle();
  // The raised 3-D edge's light outer line, its highlight inside, the face, the caption band.
  ExpectPixels({{0, 0, RGB(223, 223, 223)}, {1, 1, RGB(255, 255, 255)}, {2, 2, RGB(192, 192, 192)},
                {199, 99, RGB(0, 0, 0)}, {100, 10, RGB(0, 0, 128)}, {100, 60, kRed}});
}

}  // namespace
