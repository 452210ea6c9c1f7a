// Scroll bars: the codes a bar sends from its arrows, page areas and thumb, repeating while
// held; values and their limits; a window's own bars; a bar standing in for a window's.
#include "platform/controls_fixture.h"

namespace {

using ScrollTest = HeadlessTest;

SCROLLINFO Info(int min, int max, int page, int pos) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = min;
  si.nMax = max;
  si.nPage = static_cast<UINT>(page);
  si.nPos = pos;
  return si;
}

class ScrollFixture : public ScrollTest {
 protected:
  void SetUp() override {
    ScrollTest::SetUp();
    ASSERT_TRUE(host.Make());
    bar = host.Add("ScrollBar", "", SBS_VERT | WS_TABSTOP, RECT{10, 10, 30, 210}, 60);  // arrows 20, track 160
    ASSERT_NE(bar, nullptr);
    const SCROLLINFO si = Info(0, 100, 10, 0);
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    HeadlessRunUntilIdle();
    top = ScreenRectOf(bar);
  }
  CControlHost host;
  HWND bar = nullptr;
  RECT top;
};

TEST_F(ScrollFixture, ArrowsAndPageAreasSendTheirCodesAndRepeatWhileHeld) {
  HeadlessClick(top.left + 10, top.top + 5);  // the up arrow
  HeadlessRunUntilIdle();
  EXPECT_EQ(host.ScrollCodes(), (std::vector<UINT>{SB_LINEUP, SB_ENDSCROLL}));
  ASSERT_FALSE(host.scrolls.empty());
  EXPECT_EQ(host.scrolls[0].message, static_cast<UINT>(WM_VSCROLL));
  EXPECT_EQ(host.scrolls[0].bar, bar);
  host.scrolls.clear();
  // Held on the down arrow: once at once, again after 300 ms, then every 50 ms.
  HeadlessMouseMove(top.left + 10, top.bottom - 5);
  HeadlessMouseDown(top.left + 10, top.bottom - 5);
  HeadlessAdvanceClock(400);
  HeadlessMouseUp(top.left + 10, top.bottom - 5);
  HeadlessRunUntilIdle();
  EXPECT_EQ(host.ScrollCodes(), (std::vector<UINT>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
  host.scrolls.clear();
  // Moved off the arrow while held, it stops repeating.
  HeadlessMouseMove(top.left + 10, top.bottom - 5);
  HeadlessMouseDown(top.left + 10, top.bottom - 5);
  HeadlessMouseMove(top.left + 60, top.bottom - 5);
  HeadlessAdvanceClock(400);
  HeadlessMouseUp(top.left + 60, top.bottom - 5);
  HeadlessRunUntilIdle();
  EXPECT_EQ(host.ScrollCodes(), (std::vector<UINT>{SB_LINEDOWN, SB_ENDSCROLL}));
  host.scrolls.clear();
  // The track under the thumb (at the top) is the page down area.
  HeadlessClick(top.left + 10, top.top + 120);
  HeadlessRunUntilIdle();
  EXPECT_EQ(host.ScrollCodes(), (std::vector<UINT>{SB_PAGEDOWN, SB_ENDSCROLL}));
  // The bar does not move itself: the owner sets the position.
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
}

TEST_F(ScrollFixture, TheThumbIsDraggedAndSentWhereItWasLetGo) {
  const int x = top.left + 10;
  const int thumbY = top.top + 20 + 7;  // the thumb is 15 pixels at the track's top
  HeadlessMouseMove(x, thumbY);
  HeadlessMouseDown(x, thumbY);
  HeadlessMouseMove(x, thumbY + 50);
  HeadlessRunUntilIdle();
  SCROLLINFO si;
  si.fMask = SIF_TRACKPOS | SIF_POS;
  GetScrollInfo(bar, SB_CTL, &si);
  EXPECT_EQ(si.nPos, 0);
  EXPECT_EQ(si.nTrackPos, (50 * 91 + 72) / 145);  // 145 pixels of travel for positions 0..91
  HeadlessMouseMove(x, thumbY + 500);  // far below: the last position
  HeadlessMouseUp(x, thumbY + 500);
  HeadlessRunUntilIdle();
  ASSERT_GE(host.scrolls.size(), 4u);
  EXPECT_EQ(host.scrolls.front().code, SB_THUMBTRACK);
  const ScrollNotice& position = host.scrolls[host.scrolls.size() - 2];
  EXPECT_EQ(position.code, SB_THUMBPOSITION);
  EXPECT_EQ(position.pos, 91);
  EXPECT_EQ(host.scrolls.back().code, SB_ENDSCROLL);
}

TEST_F(ScrollFixture, ValuesAreKeptInsideTheRange) {
  SCROLLINFO si = Info(0, 100, 10, 500);
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &si, TRUE), 91);  // max - (page - 1)
  EXPECT_EQ(CWnd::FromHandle(bar)->GetScrollPos(SB_CTL), 91);
  EXPECT_EQ(static_cast<CScrollBar*>(CWnd::FromHandle(bar))->GetScrollLimit(), 91);
  si = Info(10, 20, 50, -5);  // a page larger than the range shrinks to it
  SetScrollInfo(bar, SB_CTL, &si, TRUE);
  si.fMask = SIF_ALL;
  GetScrollInfo(bar, SB_CTL, &si);
  EXPECT_EQ(si.nPage, 11u);
  EXPECT_EQ(si.nPos, 10);
  EXPECT_EQ(SendMessage(bar, SBM_SETRANGE, 0, 5), 10);  // answers the old position
  EXPECT_EQ(SendMessage(bar, SBM_SETPOS, 9, TRUE), 0);  // the page (cut to 6) now covers the range
  EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), 0);
  si = Info(0, 5, 0, 0);
  SetScrollInfo(bar, SB_CTL, &si, TRUE);
  EXPECT_EQ(SendMessage(bar, SBM_SETPOS, 9, TRUE), 0);
  EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), 5);
  // Keys on a focused bar.
  SetFocus(bar);
  host.scrolls.clear();
  HeadlessKeyPress(VK_DOWN);
  HeadlessKeyPress(VK_HOME);
  HeadlessRunUntilIdle();
  EXPECT_EQ(host.ScrollCodes(), (std::vector<UINT>{SB_LINEDOWN, SB_ENDSCROLL, SB_TOP, SB_ENDSCROLL}));
}

// A window with its own vertical bar.
class CScrolledWnd : public CControlHost {
 public:
  CScrollBar* pStandIn = nullptr;
  CScrollBar* GetScrollBarCtrl(int nBar) const override { return nBar == SB_VERT ? pStandIn : nullptr; }
};

TEST_F(ScrollTest, AWindowsOwnBarsSendToItAndGoWhenNothingScrolls) {
  CScrolledWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 150, nullptr, nullptr));
  RECT client;
  w.GetClientRect(&client);
  EXPECT_EQ(client.right, 200 - 16);
  w.SetScrollRange(SB_VERT, 0, 50);
  HeadlessClick(200 - 8, 150 - 5);  // its down arrow
  HeadlessRunUntilIdle();
  ASSERT_EQ(w.ScrollCodes(), (std::vector<UINT>{SB_LINEDOWN, SB_ENDSCROLL}));
  EXPECT_EQ(w.scrolls[0].bar, nullptr);
  EXPECT_EQ(w.scrolls[0].message, static_cast<UINT>(WM_VSCROLL));
  // The thumb of a window's bar drags too.
  w.scrolls.clear();
  HeadlessMouseMove(200 - 8, 16 + 8);
  HeadlessMouseDown(200 - 8, 16 + 8);
  HeadlessMouseMove(200 - 8, 150);
  HeadlessMouseUp(200 - 8, 150);
  HeadlessRunUntilIdle();
  ASSERT_GE(w.scrolls.size(), 3u);
  EXPECT_EQ(w.scrolls[w.scrolls.size() - 2].code, SB_THUMBPOSITION);
  EXPECT_EQ(w.scrolls[w.scrolls.size() - 2].pos, 50);
  EXPECT_EQ(w.GetScrollLimit(SB_VERT), 50);
  // Nothing to scroll: the bar goes, and the client area takes its room.
  SCROLLINFO si = Info(0, 10, 20, 0);
  w.SetScrollInfo(SB_VERT, &si);
  EXPECT_FALSE(w.GetStyle() & WS_VSCROLL);
  w.GetClientRect(&client);
  EXPECT_EQ(client.right, 200);
  si.fMask |= SIF_DISABLENOSCROLL;  // asked to stay: shown, disabled
  w.SetScrollInfo(SB_VERT, &si);
  EXPECT_TRUE(w.GetStyle() & WS_VSCROLL);
  w.ShowScrollBar(SB_HORZ, TRUE);
  w.GetClientRect(&client);
  EXPECT_EQ(client.bottom, 150 - 16);
  // A scroll-bar control that stands in for the window's own bar takes its values.
  CScrollBar standIn;
  ASSERT_TRUE(standIn.Create(SBS_VERT | WS_CHILD | WS_VISIBLE, RECT{0, 0, 16, 100}, &w, 70));
  w.pStandIn = &standIn;
  si = Info(0, 30, 0, 12);
  w.SetScrollInfo(SB_VERT, &si);
  EXPECT_EQ(standIn.GetScrollPos(), 12);
  EXPECT_EQ(w.GetScrollPos(SB_VERT), 12);
  EXPECT_EQ(::GetScrollPos(w.m_hWnd, SB_VERT), 0);  // the window's own is untouched
}

TEST_F(ScrollTest, ASizeBoxSizesTheWindowItIsIn) {
  CControlHost w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE | WS_THICKFRAME, 0, 0, 300, 200, nullptr, nullptr));
  const HWND grip = w.Add("ScrollBar", "", SBS_SIZEBOX, RECT{270, 170, 286, 186}, 1);
  const POINT c = CentreOf(grip);
  HeadlessMouseMove(c.x, c.y);
  HeadlessMouseDown(c.x, c.y);
  HeadlessMouseMove(c.x + 40, c.y + 30);
  HeadlessMouseUp(c.x + 40, c.y + 30);
  HeadlessRunUntilIdle();
  RECT r;
  w.GetWindowRect(&r);
  EXPECT_EQ(r.right - r.left, 340);
  EXPECT_EQ(r.bottom - r.top, 230);
}

}  // namespace
