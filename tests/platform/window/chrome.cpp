// Window chrome: where a point lies on a frame, the caption's text, the close box, moving by
// the caption and sizing by the frame within the window's limits.
#include "platform/controls_fixture.h"

namespace {

using ChromeTest = HeadlessTest;

// A sizable window that keeps its size between 150 x 100 and 300 x 250.
class CFramed : public CLogWnd {
 protected:
  void OnGetMinMaxInfo(MINMAXINFO* mmi) {
    mmi->ptMinTrackSize = POINT{150, 100};
    mmi->ptMaxTrackSize = POINT{300, 250};
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFramed, CLogWnd)
  ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

constexpr DWORD kSizable = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

LRESULT HitAt(CWnd& w, int x, int y) {
  return w.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void Drag(POINT from, POINT to) {
  HeadlessMouseMove(from.x, from.y);
  HeadlessMouseDown(from.x, from.y);
  HeadlessMouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
  HeadlessMouseMove(to.x, to.y);
  HeadlessMouseUp(to.x, to.y);
  HeadlessRunUntilIdle();
}

RECT RectOf(CWnd& w) {
  RECT r;
  w.GetWindowRect(&r);
  return r;
}

TEST_F(ChromeTest, PointsOnTheFrameNameTheirPart) {
  CFramed w;
  ASSERT_TRUE(w.CreatePopup(RECT{100, 100, 300, 250}, kSizable | WS_VSCROLL));
  struct Case {
    int x, y;
    LRESULT hit;
  };
  const Case cases[] = {
      {150, 110, HTCAPTION},    {300 - 4 - 2 - 8, 100 + 4 + 9, HTCLOSE}, {101, 180, HTLEFT},
      {298, 180, HTRIGHT},      {180, 101, HTTOP},                       {180, 248, HTBOTTOM},
      {101, 101, HTTOPLEFT},    {298, 248, HTBOTTOMRIGHT},               {150, 180, HTCLIENT},
      {300 - 4 - 8, 180, HTVSCROLL}, {50, 50, HTNOWHERE},
  };
  for (const Case& c : cases) EXPECT_EQ(HitAt(w, c.x, c.y), c.hit) << c.x << "," << c.y;
  CLogWnd fixed;
  ASSERT_TRUE(fixed.CreatePopup(RECT{400, 100, 600, 250}, WS_POPUP | WS_VISIBLE | WS_CAPTION));
  EXPECT_EQ(HitAt(fixed, 401, 180), HTBORDER);  // no sizing without a thick frame
  EXPECT_EQ(HitAt(fixed, 600 - 3 - 2 - 8, 100 + 3 + 9), HTCAPTION);  // no close box without a system menu
}

TEST_F(ChromeTest, TheCaptionShowsTheWindowsText) {
  CFramed w;
  ASSERT_TRUE(w.CreatePopup(RECT{0, 0, 300, 100}, kSizable));
  HeadlessRunUntilIdle();
  auto textPixels = [] {
    int n = 0;
    for (int y = 4; y < 4 + 18; ++y)
      for (int x = 8; x < 200; ++x)
        if (GetScreenPixel(x, y) == GetSysColor(COLOR_CAPTIONTEXT)) ++n;
    return n;
  };
  EXPECT_EQ(textPixels(), 0);
  w.SetWindowText("Caption");
  HeadlessRunUntilIdle();
  EXPECT_GT(textPixels(), 40);
}

TEST_F(ChromeTest, TheCloseBoxSendsCloseWhenLetGoOverIt) {
  CFramed w;
  ASSERT_TRUE(w.CreatePopup(RECT{100, 100, 300, 250}, kSizable));
  const POINT box{300 - 4 - 2 - 8, 100 + 4 + 9};
  Drag(box, POINT{box.x - 50, box.y});  // let go elsewhere: nothing
  EXPECT_EQ(w.Count(WM_SYSCOMMAND), 0);
  ASSERT_NE(w.m_hWnd, nullptr);
  HeadlessClick(box.x, box.y);
  HeadlessRunUntilIdle();
  ASSERT_NE(w.Last(WM_SYSCOMMAND), nullptr);
  EXPECT_EQ(w.Last(WM_SYSCOMMAND)->wParam & 0xFFF0, SC_CLOSE);
  EXPECT_EQ(w.m_hWnd, nullptr);  // closed: the default closing destroys it
}

TEST_F(ChromeTest, TheCaptionMovesTheWindowAndEscapeTakesItBack) {
  CFramed w;
  ASSERT_TRUE(w.CreatePopup(RECT{100, 100, 300, 250}, kSizable));
  Drag(POINT{150, 110}, POINT{180, 130});
  RECT r = RectOf(w);
  EXPECT_EQ(r.left, 130);
  EXPECT_EQ(r.top, 120);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_GE(w.Count(WM_MOVE), 1);
  EXPECT_EQ(w.Count(WM_ENTERSIZEMOVE), 1);
  EXPECT_EQ(w.Count(WM_EXITSIZEMOVE), 1);
  EXPECT_EQ(w.Count(WM_LBUTTONDOWN), 0);  // the frame's mouse is not the client's
  // Escape during a move puts it back.
  HeadlessMouseMove(180, 130);
  HeadlessMouseDown(180, 130);
  HeadlessMouseMove(250, 200);
  HeadlessRunUntilIdle();
  EXPECT_EQ(RectOf(w).left, 200);
  HeadlessKeyPress(VK_ESCAPE);
  HeadlessMouseUp(250, 200);
  HeadlessRunUntilIdle();
  r = RectOf(w);
  EXPECT_EQ(r.left, 130);
  EXPECT_EQ(r.top, 120);
}

TEST_F(ChromeTest, TheFrameSizesTheWindowWithinItsLimits) {
  CFramed w;
  ASSERT_TRUE(w.CreatePopup(RECT{100, 100, 300, 250}, kSizable));
  Drag(POINT{298, 248}, POINT{328, 268});  // the bottom-right corner
  RECT r = RectOf(w);
  EXPECT_EQ(r.right - r.left, 230);
  EXPECT_EQ(r.bottom - r.top, 170);
  EXPECT_GE(w.Count(WM_SIZE), 2);
  Drag(POINT{r.right - 2, r.bottom - 2}, POINT{700, 590});  // far out: the largest size
  r = RectOf(w);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 250);
  Drag(POINT{r.left + 1, 200}, POINT{r.left + 280, 200});  // the left edge: the right one stays
  const RECT s = RectOf(w);
  EXPECT_EQ(s.right, r.right);
  EXPECT_EQ(s.right - s.left, 150);  // the smallest width
  // A window without a thick frame is not sized by its border.
  CLogWnd fixed;
  ASSERT_TRUE(fixed.CreatePopup(RECT{400, 300, 600, 450}, WS_POPUP | WS_VISIBLE | WS_CAPTION));
  Drag(POINT{401, 400}, POINT{350, 400});
  EXPECT_EQ(RectOf(fixed).left, 400);
}

}  // namespace
