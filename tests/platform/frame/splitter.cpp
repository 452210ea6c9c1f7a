// The dynamic splitter: panes and their ids, shared scroll bars, splitting by the split boxes
// and by the keys, refused splits, rows deleted by drag, the active pane.
#include <gtest/gtest.h>

#include "platform/window/Document.h"
#include "platform/backend/Headless.h"
#include "platform/Platform.h"
#include "platform/frame/Splitter.h"

namespace {

class CTestPane : public CWnd {
  DECLARE_DYNCREATE(CTestPane)

 public:
  int initialUpdates = 0;
  int hscrolls = 0;
  int vscrolls = 0;
  CScrollBar* GetScrollBarCtrl(int nBar) const override { return CSplitterWnd::GetPaneScrollBar(this, nBar); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_INITIALUPDATE) ++initialUpdates;
    if (message == WM_HSCROLL) ++hscrolls;
    if (message == WM_VSCROLL) ++vscrolls;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};
IMPLEMENT_DYNCREATE(CTestPane, CWnd)

class CSplitFrame : public CFrameWnd {
 public:
  void PostNcDestroy() override {}
};

class SplitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PlatformInit(BackendKind::Headless));
    const RECT r{0, 0, 640, 480};
    ASSERT_TRUE(frame.Create(nullptr, "Split", WS_OVERLAPPEDWINDOW | WS_VISIBLE, &r));
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTestPane);
    ASSERT_TRUE(splitter.Create(&frame, 2, 2, CSize(GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)),
                                &context));
    frame.RecalcLayout();
    HeadlessRunUntilIdle();
  }
  void TearDown() override {
    frame.DestroyWindow();
    PlatformShutdown();
  }
  CTestPane* Pane(int row, int col) { return dynamic_cast<CTestPane*>(splitter.GetPane(row, col)); }
  int IdOf(int row, int col) { return splitter.GetPane(row, col) != nullptr ? splitter.GetPane(row, col)->GetDlgCtrlID() : 0; }
  bool HasChild(UINT id) { return splitter.GetDlgItem(static_cast<int>(id)) != nullptr; }
  CPoint ToScreen(CPoint p) {
    splitter.ClientToScreen(&p);
    return p;
  }
  CRect Inside() {
    CRect r;
    splitter.GetClientRect(&r);
    r.right -= GetSystemMetrics(SM_CXVSCROLL);
    r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    return r;
  }

  CSplitFrame frame;
  CSplitterWnd splitter;
};

TEST_F(SplitterTest, TheFirstPaneAndTheSharedBarsHaveTheClassLibrarysIds) {
  CRect client;
  frame.GetClientRect(&client);
  CRect sr;
  splitter.GetClientRect(&sr);
  EXPECT_EQ(sr, client);  // the frame's whole client area
  EXPECT_EQ(splitter.GetRowCount(), 1);
  EXPECT_EQ(IdOf(0, 0), 59648);
  EXPECT_TRUE(HasChild(59904));
  EXPECT_TRUE(HasChild(59920));
  EXPECT_TRUE(HasChild(59936));
  EXPECT_EQ(Pane(0, 0)->initialUpdates, 0);  // made with the frame's context
  CScrollBar* h = Pane(0, 0)->GetScrollBarCtrl(SB_HORZ);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->GetDlgCtrlID(), 59904);
  EXPECT_EQ(Pane(0, 0)->GetScrollBarCtrl(SB_VERT)->GetDlgCtrlID(), 59920);
  // The split boxes sit at the ends of the bars; the panes answer nothing there.
  const CRect inside = Inside();
  EXPECT_EQ(splitter.HitTest(CPoint(inside.right + 4, inside.top + 3)), CSplitterWnd::vSplitterBox);
  EXPECT_EQ(splitter.HitTest(CPoint(inside.left + 3, inside.bottom + 4)), CSplitterWnd::hSplitterBox);
  EXPECT_EQ(splitter.HitTest(inside.CenterPoint()), CSplitterWnd::noHit);
  int row = -1, col = -1;
  EXPECT_TRUE(splitter.IsChildPane(Pane(0, 0), &row, &col));
  EXPECT_EQ(row + col, 0);
  EXPECT_FALSE(splitter.IsChildPane(h, nullptr, nullptr));
}

TEST_F(SplitterTest, SplitBoxesDraggedIntoThePanesSplitAndTooSmallASplitIsRefused) {
  const CRect inside = Inside();
  // A drag of the row box just a little: the top pane would be below its minimum.
  const CPoint box = ToScreen(CPoint(inside.right + 4, inside.top + 3));
  HeadlessDrag(box.x, box.y, box.x, box.y + 6);
  HeadlessRunUntilIdle();
  EXPECT_EQ(splitter.GetRowCount(), 1);
  // Down to 200: two rows.
  HeadlessDrag(box.x, box.y, box.x, ToScreen(CPoint(0, 200)).y);
  HeadlessRunUntilIdle();
  ASSERT_EQ(splitter.GetRowCount(), 2);
  EXPECT_EQ(IdOf(1, 0), 59664);
  EXPECT_TRUE(HasChild(59921));
  EXPECT_EQ(Pane(1, 0)->initialUpdates, 1);
  CRect top;
  Pane(0, 0)->GetWindowRect(&top);
  splitter.ScreenToClient(&top);
  EXPECT_LE(top.bottom + 2, 200);  // the split bar (after the pane's edge) is where the mouse let go
  EXPECT_GE(top.bottom + 2 + 7, 200);
  EXPECT_EQ(Pane(1, 0)->GetScrollBarCtrl(SB_VERT)->GetDlgCtrlID(), 59921);
  // The row box is gone with the last row it could add; the column box splits the columns.
  EXPECT_NE(splitter.HitTest(CPoint(inside.right + 4, inside.top + 3)), CSplitterWnd::vSplitterBox);
  const CPoint colBox = ToScreen(CPoint(inside.left + 3, inside.bottom + 4));
  HeadlessDrag(colBox.x, colBox.y, ToScreen(CPoint(300, 0)).x, colBox.y);
  HeadlessRunUntilIdle();
  ASSERT_EQ(splitter.GetColumnCount(), 2);
  EXPECT_EQ(IdOf(0, 1), 59649);
  EXPECT_EQ(IdOf(1, 1), 59665);
  EXPECT_TRUE(HasChild(59905));
  // No third row: the splitter holds two at most.
  EXPECT_FALSE(splitter.SplitRow(100));
  // The pane of each column scrolls with its column's bar, and only those.
  CScrollBar* bar = Pane(1, 1)->GetScrollBarCtrl(SB_HORZ);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetDlgCtrlID(), 59905);
  splitter.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(bar->m_hWnd));
  EXPECT_EQ(Pane(0, 1)->hscrolls, 1);
  EXPECT_EQ(Pane(1, 1)->hscrolls, 1);
  EXPECT_EQ(Pane(0, 0)->hscrolls + Pane(1, 0)->hscrolls, 0);
  CScrollBar* vbar = Pane(1, 0)->GetScrollBarCtrl(SB_VERT);
  splitter.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(vbar->m_hWnd));
  EXPECT_EQ(Pane(1, 0)->vscrolls + Pane(1, 1)->vscrolls, 2);
  EXPECT_EQ(Pane(0, 0)->vscrolls + Pane(0, 1)->vscrolls, 0);
}

TEST_F(SplitterTest, TheKeysSplitBothWaysAndMoveASplit) {
  const CRect inside = Inside();
  ASSERT_TRUE(splitter.DoKeyboardSplit());
  for (int i = 0; i < 5; ++i) HeadlessKeyPress(VK_UP);  // 40 up from the middle
  for (int i = 0; i < 3; ++i) HeadlessKeyPress(VK_LEFT);
  HeadlessKeyPress(VK_RETURN);
  HeadlessRunUntilIdle();
  ASSERT_EQ(splitter.GetRowCount(), 2);
  ASSERT_EQ(splitter.GetColumnCount(), 2);
  int cy = 0, cyMin = 0, cx = 0, cxMin = 0;
  splitter.GetRowInfo(0, cy, cyMin);
  splitter.GetColumnInfo(0, cx, cxMin);
  EXPECT_EQ(cy, inside.CenterPoint().y - 40 - 2);
  EXPECT_EQ(cx, inside.CenterPoint().x - 24 - 2);
  // Splitting again moves the split that is there; Escape leaves everything.
  ASSERT_TRUE(splitter.DoKeyboardSplit());
  HeadlessKeyPress(VK_DOWN);
  HeadlessKeyPress(VK_ESCAPE);
  HeadlessRunUntilIdle();
  int cy2 = 0;
  splitter.GetRowInfo(0, cy2, cyMin);
  EXPECT_EQ(cy2, cy);
  ASSERT_TRUE(splitter.DoKeyboardSplit());
  HeadlessKeyPress(VK_DOWN);
  HeadlessKeyPress(VK_RETURN);
  HeadlessRunUntilIdle();
  splitter.GetRowInfo(0, cy2, cyMin);
  EXPECT_EQ(cy2, cy + 8);
}

TEST_F(SplitterTest, ARowDraggedToTheEdgeGoesAndTheRestIsNumberedAgain) {
  ASSERT_TRUE(splitter.SplitRow(200));
  ASSERT_TRUE(splitter.SplitColumn(300));
  CTestPane* lowerLeft = Pane(1, 0);
  CTestPane* lowerRight = Pane(1, 1);
  CScrollBar* lowerBar = lowerLeft->GetScrollBarCtrl(SB_VERT);
  splitter.SetActivePane(0, 1);
  int row = -1, col = -1;
  EXPECT_EQ(splitter.GetActivePane(&row, &col), Pane(0, 1));
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 1);
  // The bar between the rows, taken away from the columns' bar, dragged to the top.
  int cy = 0, cyMin = 0;
  splitter.GetRowInfo(0, cy, cyMin);
  const CRect inside = Inside();
  const CPoint bar = ToScreen(CPoint(inside.left + 40, inside.top + cy + 3));
  EXPECT_EQ(splitter.HitTest(CPoint(inside.left + 40, inside.top + cy + 3)), CSplitterWnd::vSplitterBar1);
  HeadlessDrag(bar.x, bar.y, bar.x, ToScreen(CPoint(0, inside.top)).y);
  HeadlessRunUntilIdle();
  ASSERT_EQ(splitter.GetRowCount(), 1);
  EXPECT_EQ(Pane(0, 0), lowerLeft);
  EXPECT_EQ(Pane(0, 1), lowerRight);
  EXPECT_EQ(lowerLeft->GetDlgCtrlID(), 59648);
  EXPECT_EQ(lowerRight->GetDlgCtrlID(), 59649);
  EXPECT_EQ(lowerBar->GetDlgCtrlID(), 59920);
  EXPECT_FALSE(HasChild(59921));
  EXPECT_TRUE(HasChild(59904));
  EXPECT_TRUE(HasChild(59905));
  // The active pane was in the row that went: the one below it took over.
  EXPECT_EQ(splitter.GetActivePane(&row, &col), lowerRight);
  // A column deleted: the right one's panes and bar take the first place.
  splitter.DeleteColumn(0);
  EXPECT_EQ(splitter.GetColumnCount(), 1);
  EXPECT_EQ(lowerRight->GetDlgCtrlID(), 59648);
  EXPECT_TRUE(HasChild(59904));
  EXPECT_FALSE(HasChild(59905));
  CRect pane;
  lowerRight->GetWindowRect(&pane);
  splitter.ScreenToClient(&pane);
  EXPECT_EQ(pane.right, inside.right - 2);  // the one pane fills the splitter again
}

class CCountedView : public CView {
  DECLARE_DYNCREATE(CCountedView)

 public:
  int initialUpdates = 0;
  void OnInitialUpdate() override { ++initialUpdates; }
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CCountedView, CView)

TEST_F(SplitterTest, ViewsMadeByASplitAreToldAndShareTheBars) {
  CSplitterWnd views;
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(CCountedView);
  ASSERT_TRUE(views.Create(&frame, 2, 2, CSize(16, 16), &context, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | SPLS_DYNAMIC_SPLIT,
                           AFX_IDW_PANE_FIRST + 1));
  views.SetWindowPos(nullptr, 0, 0, 400, 300, SWP_NOZORDER);
  ASSERT_TRUE(views.SplitColumn(200));
  auto* first = dynamic_cast<CCountedView*>(views.GetPane(0, 0));
  auto* second = dynamic_cast<CCountedView*>(views.GetPane(0, 1));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->initialUpdates, 0);
  EXPECT_EQ(second->initialUpdates, 1);
  ASSERT_NE(second->GetScrollBarCtrl(SB_HORZ), nullptr);
  EXPECT_EQ(second->GetScrollBarCtrl(SB_HORZ)->GetDlgCtrlID(), 59905);
  views.DeleteColumn(1);  // the view goes with its window
  EXPECT_EQ(views.GetColumnCount(), 1);
}

}  // namespace
