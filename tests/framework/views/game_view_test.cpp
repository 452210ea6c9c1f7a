// The game view: scroll sizes and codes, the strip a scroll repaints, sizes, the scroll-bar
// modes, fitting and limiting its frame; the navigator: double click, a drag kept inside, the
// 20 ms follow; the frame's palette messages.
#include "game_view_fixture.h"
#include "framework/views/DIBPortView.h"
#include "framework/app/GameApp.h"
#include "platform/controls/ScrollBar.h"

namespace {

// The picture of the fixture's frames at an image point.
COLORREF PictureAt(int x, int y) { return TableRgb((x / 8 + y / 8) % 200 + 20); }

SIZE ClientSize(CWnd* w) {
  RECT r;
  w->GetClientRect(&r);
  return SIZE{r.right, r.bottom};
}

SIZE WindowSize(CWnd* w) {
  RECT r;
  w->GetWindowRect(&r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

class GameViewScrollTest : public GameViewTest {
 protected:
  // A view of a 1000 x 800 picture whose client area is the size asked for.
  CGameView* MakeSmallView(int clientWidth, int clientHeight) {
    CGameView* view = MakeFrame(1000, 800);
    frame->SetWindowPos(nullptr, 0, 0, 400, 300, SWP_NOZORDER);
    const SIZE now = ClientSize(view);
    frame->SetWindowPos(nullptr, 0, 0, 400 - (now.cx - clientWidth), 300 - (now.cy - clientHeight), SWP_NOZORDER);
    HeadlessRunUntilIdle();
    EXPECT_EQ(ClientSize(view).cx, clientWidth);
    EXPECT_EQ(ClientSize(view).cy, clientHeight);
    return view;
  }
  static void Scroll(CGameView* view, UINT message, UINT code, UINT pos = 0) {
    view->SendMessage(message, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), 0);
  }
};

TEST_F(GameViewScrollTest, APageIsATenthOfTheTotalAndALineATenthOfThePage) {
  CGameView* view = MakeFrame(0, 0);
  view->SetScrollSizes(MM_TEXT_SCROLL, SIZE{1000, -800});
  EXPECT_EQ(view->GetTotalSize().cy, 800);
  EXPECT_EQ(view->GetPageSize().cx, 100);
  EXPECT_EQ(view->GetPageSize().cy, 80);
  EXPECT_EQ(view->GetLineSize().cx, 10);
  EXPECT_EQ(view->GetLineSize().cy, 8);
  view->SetScrollSizes(MM_TEXT_SCROLL, SIZE{1000, 800}, SIZE{50, 40});
  EXPECT_EQ(view->GetLineSize().cx, 5);
  EXPECT_EQ(view->GetLineSize().cy, 4);
  SIZE size;
  view->GetDefaultSize(&size);  // no picture
  EXPECT_EQ(size.cx, 640);
  EXPECT_EQ(size.cy, 480);
}

TEST_F(GameViewScrollTest, ScrollCodesMoveTheOriginWithinItsLimits) {
  CGameView* view = MakeSmallView(200, 150);
  SIZE limits;
  view->GetScrollLimits(&limits);
  EXPECT_EQ(limits.cx, 800);
  EXPECT_EQ(limits.cy, 650);
  struct Step {
    UINT message;
    UINT code;
    UINT pos;
    LONG x, y;
  } steps[] = {
      {WM_HSCROLL, SB_LINEDOWN, 0, 10, 0},      {WM_HSCROLL, SB_PAGEDOWN, 0, 110, 0},
      {WM_HSCROLL, SB_THUMBTRACK, 500, 500, 0}, {WM_HSCROLL, SB_THUMBPOSITION, 0, 500, 0},
      {WM_HSCROLL, SB_BOTTOM, 0, 800, 0},       {WM_HSCROLL, SB_LINEDOWN, 0, 800, 0},
      {WM_HSCROLL, SB_PAGEUP, 0, 700, 0},       {WM_VSCROLL, SB_BOTTOM, 0, 700, 650},
      {WM_VSCROLL, SB_LINEUP, 0, 700, 642},     {WM_VSCROLL, SB_ENDSCROLL, 0, 700, 642},
      {WM_HSCROLL, SB_TOP, 0, 0, 642},          {WM_HSCROLL, SB_LINEUP, 0, 0, 642},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "code " << s.code);
    Scroll(view, s.message, s.code, s.pos);
    EXPECT_EQ(view->GetViewOrigin().x, s.x);
    EXPECT_EQ(view->GetViewOrigin().y, s.y);
    EXPECT_EQ(view->GetScrollPos(SB_HORZ), s.x);
    EXPECT_EQ(view->GetScrollPos(SB_VERT), s.y);
  }
  HeadlessRunUntilIdle();
  EXPECT_EQ(At(view, 5, 5), PictureAt(5, 647));
  // Only origins within the limits are taken.
  view->ScrollToPoint(801, 10);
  EXPECT_EQ(view->GetViewOrigin().x, 0);
  view->ScrollToPoint(800, 650);
  EXPECT_EQ(view->GetViewOrigin().x, 800);
  EXPECT_EQ(view->GetScrollPos(SB_VERT), 650);
  POINT p;
  view->GetScrollPosition(&p);
  EXPECT_EQ(p.y, 650);
}

TEST_F(GameViewScrollTest, AScrollRepaintsTheUncoveredStripAndTheQueuedRectanglesAtTheirNewPlaces) {
  CGameView* view = MakeSmallView(200, 150);
  RECT update;
  EXPECT_FALSE(GetUpdateRect(view->m_hWnd, &update, FALSE));
  ASSERT_TRUE(view->OnScrollBy(SIZE{30, 0}));
  ASSERT_TRUE(GetUpdateRect(view->m_hWnd, &update, FALSE));
  ExpectRect(update, 170, 0, 200, 150);  // the 30-pixel strip only
  HeadlessRunUntilIdle();
  // A change of the picture queued and not flushed yet is painted where it is now.
  const RECT changed{100, 100, 120, 110};
  view->AddDirtyRect(&changed);
  ASSERT_TRUE(view->OnScrollBy(SIZE{30, 0}));
  EXPECT_TRUE(view->GetDirtyQueue().empty());
  ASSERT_TRUE(GetUpdateRect(view->m_hWnd, &update, FALSE));
  ExpectRect(update, 40, 0, 200, 150);  // the strip and (40, 100, 60, 110)
  HeadlessRunUntilIdle();
  for (POINT p : {POINT{0, 0}, POINT{45, 105}, POINT{120, 70}, POINT{199, 149}})
    EXPECT_EQ(At(view, p.x, p.y), PictureAt(p.x + 60, p.y));
  // Inside a batch the back buffer waits for its end: the scroll leaves its work queued.
  view->BeginUpdate();
  ASSERT_TRUE(view->OnScrollBy(SIZE{0, 20}));
  EXPECT_FALSE(view->GetDirtyQueue().empty());
  view->EndUpdate();
  HeadlessRunUntilIdle();
  for (POINT p : {POINT{0, 0}, POINT{120, 70}, POINT{199, 149}}) EXPECT_EQ(At(view, p.x, p.y), PictureAt(p.x + 60, p.y + 20));
  view->ScrollToPoint(60, 0);
  // Nothing moves beyond the limits; without scrolling it only answers.
  EXPECT_FALSE(view->OnScrollBy(SIZE{0, -5}));
  EXPECT_TRUE(view->OnScrollBy(SIZE{5, 0}, FALSE));
  EXPECT_EQ(view->GetViewOrigin().x, 60);
  EXPECT_TRUE(view->OnScrollBy(SIZE{5000, 5000}));
  EXPECT_EQ(view->GetViewOrigin().x, 800);
  EXPECT_EQ(view->GetViewOrigin().y, 650);
}

TEST_F(GameViewScrollTest, ASizeKeepsTheViewInsideThePictureAndAViewLargerThanItShrinks) {
  CGameView* view = MakeSmallView(200, 150);
  view->ScrollToPoint(800, 650);
  const SIZE before = WindowSize(frame);
  frame->SetWindowPos(nullptr, 0, 0, before.cx + 50, before.cy + 40, SWP_NOZORDER | SWP_NOMOVE);
  EXPECT_EQ(view->GetViewOrigin().x, 750);  // moved back by the overshoot
  EXPECT_EQ(view->GetViewOrigin().y, 610);
  RECT r;
  view->GetVisibleRect(&r);
  ExpectRect(r, 750, 610, 1000, 800);
  RECT computed;
  EXPECT_TRUE(view->ComputeViewRect(SIZE{1200, 100}, &computed));
  ExpectRect(computed, 0, 610, 1000, 710);  // wider than the picture: cut at it
  HeadlessRunUntilIdle();
  EXPECT_EQ(At(view, 0, 0), PictureAt(750, 610));

  // A frame made larger than its picture gives the difference back.
  GameViewTest::TearDown();
  GameViewTest::SetUp();
  CGameView* small = MakeFrame(200, 150);
  const SIZE fitted = WindowSize(frame);
  EXPECT_EQ(ClientSize(small).cx, 200);
  EXPECT_EQ(ClientSize(small).cy, 150);
  frame->SetWindowPos(nullptr, 0, 0, fitted.cx + 100, fitted.cy + 60, SWP_NOZORDER | SWP_NOMOVE);
  HeadlessRunUntilIdle();
  frame->SendMessage(WM_IDLEUPDATECMDUI);  // the layout asked for on the next idle pass
  EXPECT_EQ(ClientSize(small).cx, 200);
  EXPECT_EQ(ClientSize(small).cy, 150);
  EXPECT_EQ(WindowSize(frame).cx, fitted.cx);
  EXPECT_EQ(WindowSize(frame).cy, fitted.cy);
}

TEST_F(GameViewScrollTest, TheModeAllowsEachBar) {
  CGameView* view = MakeSmallView(200, 150);
  const int sbw = GetSystemMetrics(SM_CXVSCROLL), sbh = GetSystemMetrics(SM_CYHSCROLL);
  struct Case {
    UINT mode;
    bool horz, vert;
  } cases[] = {{GVSB_VERT | GVSB_HORZ, true, true}, {GVSB_VERT, false, true}, {GVSB_HORZ, true, false}, {0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    view->SetScrollBarMode(c.mode);
    EXPECT_EQ((view->GetStyle() & WS_HSCROLL) != 0, c.horz);
    EXPECT_EQ((view->GetStyle() & WS_VSCROLL) != 0, c.vert);
    RECT outside{0, 0, 100, 100};
    view->CalcWindowRect(&outside, CWnd::adjustOutside);
    EXPECT_EQ(outside.right - outside.left, 100 + (c.vert ? sbw : 0));
    EXPECT_EQ(outside.bottom - outside.top, 100 + (c.horz ? sbh : 0));
    RECT border{0, 0, 100, 100};
    view->CalcWindowRect(&border);
    EXPECT_EQ(border.right - border.left, 100);  // no frame, no bars
  }
  // While a movie plays the bars are left alone.
  movie_test::MovieSpec spec;
  WriteMovie("Op.avi", spec);
  view->SetScrollBarMode(GVSB_VERT | GVSB_HORZ);
  view->ScrollToPoint(100, 100);
  ASSERT_TRUE(view->PlayMovie("D:\\Op.avi", 0, MVO_WINDOW, nullptr, 1000));
  const POINT during = view->GetViewOrigin();
  Scroll(view, WM_HSCROLL, SB_LINEDOWN);
  EXPECT_EQ(view->GetViewOrigin().x, during.x);
}

TEST_F(GameViewScrollTest, ThePictureFitsTheFrameAndLimitsItsMaximisedSize) {
  CGameView* view = MakeFrame(320, 240, 30, 20);
  EXPECT_EQ(ClientSize(view).cx, 320);
  EXPECT_EQ(ClientSize(view).cy, 240);
  EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
  EXPECT_FALSE(view->IsClientSmallerThanImage());
  SIZE full;
  ASSERT_TRUE(view->GetFullFrameSize(&full));
  EXPECT_EQ(full.cx, WindowSize(frame).cx);
  EXPECT_EQ(full.cy, WindowSize(frame).cy);
  MINMAXINFO mmi{};
  mmi.ptMaxPosition = POINT{-4, -4};
  mmi.ptMaxSize = mmi.ptMaxTrackSize = POINT{808, 608};
  frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  EXPECT_EQ(mmi.ptMaxTrackSize.x, full.cx);
  EXPECT_EQ(mmi.ptMaxTrackSize.y, full.cy);
  EXPECT_EQ(mmi.ptMaxPosition.x, -4);  // far from the screen's width
  frame->ShowWindow(SW_MAXIMIZE);
  EXPECT_EQ(WindowSize(frame).cx, full.cx);  // no larger than the picture needs
  EXPECT_EQ(ClientSize(view).cx, 320);
  frame->ShowWindow(SW_RESTORE);
  frame->ShowWindow(SW_MINIMIZE);
  EXPECT_FALSE(view->GetFullFrameSize(&full));
  frame->ShowWindow(SW_RESTORE);
  frame->SetWindowPos(nullptr, 2000, 2000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_FALSE(view->GetFullFrameSize(&full));  // off the screen

  // A picture larger than the screen: the work area, and the maximised corner at -1.
  GameViewTest::TearDown();
  GameViewTest::SetUp();
  CGameView* large = MakeFrame(1000, 800);
  frame->SetWindowPos(nullptr, 0, 0, 400, 300, SWP_NOZORDER);
  ASSERT_TRUE(large->GetFullFrameSize(&full));
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(full.cx, work.right - work.left);
  EXPECT_EQ(full.cy, work.bottom - work.top);
  mmi.ptMaxPosition = POINT{-4, -4};
  frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  EXPECT_EQ(mmi.ptMaxPosition.x, -1);
  EXPECT_EQ(mmi.ptMaxPosition.y, -1);
  // Maximised, a view that shows less than its picture asks the frame to place itself again.
  frame->ShowWindow(SW_MAXIMIZE);
  EXPECT_TRUE(large->IsClientSmallerThanImage());
  EXPECT_NE(frame->m_nIdleFlags & GVIDLE_PLACEMENT, 0u);
  frame->SetWindowPos(nullptr, 10, 10, 300, 200, SWP_NOZORDER);
  frame->SendMessage(WM_IDLEUPDATECMDUI);
  RECT placed;
  frame->GetWindowRect(&placed);
  EXPECT_EQ(placed.left, 10);
  EXPECT_EQ(placed.top, 10);
  EXPECT_EQ(placed.right - placed.left, full.cx);
  EXPECT_EQ(frame->m_nIdleFlags & GVIDLE_PLACEMENT, 0u);
}

// A parent that sizes its view itself, as a splitter does: the view's client counts as 100 x 80.
class CSizingParent : public CWnd {
 public:
  BOOL answers = TRUE;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_RECALCPARENT && answers) {
      *reinterpret_cast<RECT*>(lParam) = RECT{0, 0, 100, 80};
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(GameViewScrollTest, AParentThatSizesTheViewDecidesItsBars) {
  CSizingParent parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 700, 500, nullptr, nullptr));
  auto* view = new CGameView;  // goes with its window
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 600, 400}, &parent, 1));
  view->SetScrollSizes(MM_TEXT_SCROLL, SIZE{500, 300});
  EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), WS_HSCROLL | WS_VSCROLL);
  parent.answers = FALSE;  // the view's own client area: all of the total shows
  view->UpdateBars();
  EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
  parent.DestroyWindow();
}

// Notes the palette messages that reach it.
class CPaletteView : public CGameView {
  DECLARE_DYNCREATE(CPaletteView)

 public:
  int queries = 0;
  int changes = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_QUERYNEWPALETTE) ++queries;
    if (message == WM_PALETTECHANGED) ++changes;
    return CGameView::WindowProc(message, wParam, lParam);
  }
};

IMPLEMENT_DYNCREATE(CPaletteView, CGameView)

TEST_F(GameViewScrollTest, TheFramePassesPaletteMessagesToTheDocumentsWindows) {
  auto* view = MakeFrame<CPaletteView>(320, 240);
  ASSERT_NE(view, nullptr);
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 500, 400, 50, 50, nullptr, nullptr));
  frame->SendMessage(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(other.m_hWnd));
  EXPECT_EQ(view->changes, 1);
  frame->SendMessage(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(view->m_hWnd));  // its own change
  EXPECT_EQ(view->changes, 1);
  // The palette request stops at a view whose frame is active; otherwise the view is asked.
  frame->SetActiveWindow();
  frame->SendMessage(WM_QUERYNEWPALETTE);
  EXPECT_EQ(view->queries, 0);
  other.SetActiveWindow();
  frame->SendMessage(WM_QUERYNEWPALETTE);
  EXPECT_EQ(view->queries, 1);
  frame->SendMessage(WM_ACTIVATEAPP, TRUE);  // only the framework's application asks
  EXPECT_EQ(view->queries, 1);
  {
    CGameApp app;
    frame->SendMessage(WM_ACTIVATEAPP, TRUE);
    EXPECT_EQ(view->queries, 2);
    frame->SendMessage(WM_ACTIVATEAPP, FALSE);
    EXPECT_EQ(view->queries, 2);
  }
  other.DestroyWindow();
}

// The navigator: a small picture a tenth of the view's, its frame round what the view shows.
class NavigatorTest : public GameViewScrollTest {
 protected:
  void SetUp() override {
    GameViewScrollTest::SetUp();
    view = MakeSmallView(200, 150);
    small = MakePicture(100, 80, [](int x, int y) { return static_cast<DWORD>((x + y) % 50 + 60); });
    nav = new CDIBPortView;
    ASSERT_TRUE(nav->Create(WS_VISIBLE | WS_GROUP | 0x0005, "", RECT{600, 400, 650, 450}, view, small,
                            doc->GetImage(CGameView::kMainViewId)));
    ASSERT_TRUE(nav->FitWindowToImage());
    view->SetNavigator(nav);
    HeadlessRunUntilIdle();
  }
  void TearDown() override {
    GameViewScrollTest::TearDown();  // the view lets the navigator go
    delete small;
  }
  // A client point of the navigator on the screen.
  static POINT Screen(CWnd* w, int x, int y) {
    POINT p{x, y};
    w->ClientToScreen(&p);
    return p;
  }
  void Down(int x, int y) {
    const POINT p = Screen(nav, x, y);
    HeadlessMouseMove(p.x, p.y);
    HeadlessMouseDown(p.x, p.y);
    HeadlessRunUntilIdle();
  }
  void Move(int x, int y) {
    const POINT p = Screen(nav, x, y);
    HeadlessMouseMove(p.x, p.y);
    HeadlessRunUntilIdle();
  }
  void Up(int x, int y) {
    const POINT p = Screen(nav, x, y);
    HeadlessMouseUp(p.x, p.y);
    HeadlessRunUntilIdle();
  }

  CGameView* view = nullptr;
  CDIB* small = nullptr;
  CDIBPortView* nav = nullptr;
};

TEST_F(NavigatorTest, ItsWindowAndFrameFollowTheView) {
  EXPECT_EQ(nav->GetControlStyle(), 0x0005u);
  EXPECT_EQ(nav->GetStyle() & (WS_POPUP | WS_BORDER | WS_CLIPCHILDREN | WS_VISIBLE),
            WS_POPUP | WS_BORDER | WS_CLIPCHILDREN | WS_VISIBLE);
  EXPECT_EQ(nav->GetStyle() & (WS_GROUP | 0xFFFF), 0u);
  EXPECT_EQ(ClientSize(nav).cx, 101);
  EXPECT_EQ(ClientSize(nav).cy, 81);
  ExpectRect(nav->GetFrame(), 0, 0, 20, 15);
  view->ScrollToPoint(100, 200);
  ExpectRect(nav->GetFrame(), 10, 20, 30, 35);
  HeadlessRunUntilIdle();
  EXPECT_EQ(At(nav, 10, 20), RGB(255, 255, 255));  // the white outline
  EXPECT_EQ(At(nav, 30, 27), RGB(255, 255, 255));
  EXPECT_EQ(At(nav, 50, 50), TableRgb((50 + 50) % 50 + 60));
  // No palette can be made without a small picture.
  CDIBPortView none;
  EXPECT_FALSE(none.Create(WS_VISIBLE, "", RECT{0, 0, 10, 10}, view, nullptr, nullptr));
}

TEST_F(NavigatorTest, ADoubleClickCentresTheFrameAndScrollsTheView) {
  const POINT p = Screen(nav, 50, 40);
  HeadlessDoubleClick(p.x, p.y);
  HeadlessRunUntilIdle();
  ExpectRect(nav->GetFrame(), 40, 33, 60, 48);
  EXPECT_EQ(view->GetViewOrigin().x, 400);
  EXPECT_EQ(view->GetViewOrigin().y, 330);
  // Outside the client area: nothing.
  nav->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(500, 500));
  ExpectRect(nav->GetFrame(), 40, 33, 60, 48);
}

TEST_F(NavigatorTest, ADraggedFrameFollowsEveryTwentyMillisecondsAndStaysInside) {
  Down(30, 30);  // outside the frame: no drag
  EXPECT_FALSE(nav->IsDragging());
  Up(30, 30);
  Down(10, 7);
  EXPECT_TRUE(nav->IsDragging());
  EXPECT_EQ(CWnd::GetCapture(), nav);
  Move(60, 40);  // the first move follows at once
  ExpectRect(nav->GetFrame(), 50, 33, 70, 48);
  EXPECT_EQ(view->GetViewOrigin().x, 500);
  Move(70, 50);  // within the 20 ms: the frame waits
  ExpectRect(nav->GetFrame(), 50, 33, 70, 48);
  HeadlessAdvanceClock(20);
  Move(90, 70);
  ExpectRect(nav->GetFrame(), 80, 63, 100, 78);
  EXPECT_EQ(view->GetViewOrigin().x, 800);
  EXPECT_EQ(view->GetViewOrigin().y, 630);
  HeadlessAdvanceClock(20);
  Move(100, 80);  // past the edge: kept inside the client area
  RECT client;
  nav->GetClientRect(&client);
  EXPECT_EQ(nav->GetFrame().right, client.right);
  EXPECT_EQ(nav->GetFrame().bottom, client.bottom);
  SIZE limits;
  view->GetScrollLimits(&limits);
  EXPECT_LE(view->GetViewOrigin().x, limits.cx);  // the view never leaves its limits
  EXPECT_LE(view->GetViewOrigin().y, limits.cy);
  Up(100, 80);
  EXPECT_FALSE(nav->IsDragging());
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  HeadlessAdvanceClock(20);
  const RECT kept = nav->GetFrame();
  Move(20, 20);
  ExpectRect(nav->GetFrame(), kept.left, kept.top, kept.right, kept.bottom);
}

}  // namespace
