// The frame's layout: bars on their sides in rows, the pane taking the rest, hidden and
// delayed bars, floating frames and the player's drags.
#include "bars_fixture.h"

namespace {

using BarsLayoutTest = BarsTest;

TEST_F(BarsLayoutTest, BarsTakeTheirSidesAndThePaneGetsTheRest) {
  CToolBar a, b, c;
  MakeBar(a, IDR_TB_END_TURN);
  MakeBar(b, IDR_TB_FIND);
  MakeBar(c, IDR_TB_MAP_VIEW);
  CRect client;
  frame.GetClientRect(&client);
  frame.ClientToScreen(&client);
  // Rows as the game asks for them: a and b side by side, c on a second row.
  const int w = 40 + 14, h = 46;
  const CRect ra(client.left, client.top + h / 4, client.left + w, client.top + h / 4 + h);
  const CRect rb(ra.right, ra.top, ra.right + 3 * 40 + 14, ra.bottom);
  const CRect rc(client.left, ra.bottom + h / 8, client.left + 6 * 40 + 14, ra.bottom + h / 8 + h);
  frame.DockControlBar(&a, AFX_IDW_DOCKBAR_TOP, &ra);
  frame.DockControlBar(&b, AFX_IDW_DOCKBAR_TOP, &rb);
  frame.DockControlBar(&c, AFX_IDW_DOCKBAR_TOP, &rc);
  HeadlessRunUntilIdle();

  const CRect sr = ScreenRectOf(status);
  EXPECT_EQ(sr.top, client.top);  // the status bar first, on top
  EXPECT_EQ(sr.Width(), client.Width());
  CDockBar* top = frame.GetDockBar(AFX_IDW_DOCKBAR_TOP);
  ASSERT_NE(top, nullptr);
  const auto rows = top->GetRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<CControlBar*>{&a, &b}));
  EXPECT_EQ(rows[1], std::vector<CControlBar*>{&c});
  const CRect ta = ScreenRectOf(a), tb = ScreenRectOf(b), tc = ScreenRectOf(c);
  EXPECT_EQ(ta.Size(), CSize(w, h));
  EXPECT_EQ(tb.left, ta.right);
  EXPECT_EQ(tb.top, ta.top);
  EXPECT_EQ(ta.top, sr.bottom);
  EXPECT_EQ(tc.top, ta.bottom);
  EXPECT_EQ(tc.Size(), CSize(6 * 40 + 14, h));
  const CRect pr = ScreenRectOf(pane);
  EXPECT_EQ(pr.top, tc.bottom);
  EXPECT_EQ(pr.bottom, client.bottom);
  EXPECT_EQ(pr.Width(), client.Width());

  // A hidden bar takes no room: its row goes and the pane grows.
  frame.ShowControlBar(&c, FALSE, FALSE);
  EXPECT_FALSE(c.IsWindowVisible());
  EXPECT_EQ(ScreenRectOf(pane).top, ta.bottom);
  // Shown with the delay: nothing moves until the idle pass.
  frame.ShowControlBar(&c, TRUE, TRUE);
  EXPECT_FALSE(c.IsWindowVisible());
  EXPECT_TRUE(c.IsVisible());
  EXPECT_EQ(ScreenRectOf(pane).top, ta.bottom);
  Idle();
  EXPECT_TRUE(c.IsWindowVisible());
  EXPECT_EQ(ScreenRectOf(pane).top, tc.bottom);

  // A bigger frame lays itself out again.
  frame.SetWindowPos(nullptr, 0, 0, 790, 590, SWP_NOMOVE | SWP_NOZORDER);
  frame.GetClientRect(&client);
  frame.ClientToScreen(&client);
  EXPECT_EQ(ScreenRectOf(pane).bottom, client.bottom);
  EXPECT_EQ(ScreenRectOf(status).Width(), client.Width());
}

TEST_F(BarsLayoutTest, BarsDockOnEverySide) {
  CToolBar top, left, right, bottom;
  MakeBar(top, IDR_TB_END_TURN, CBRS_ALIGN_ANY);
  MakeBar(left, IDR_TB_FIND, CBRS_ALIGN_ANY);
  MakeBar(right, IDR_TB_SUBORDINATES, CBRS_ALIGN_ANY);
  MakeBar(bottom, IDR_TB_EXTRA, CBRS_ALIGN_ANY);
  frame.DockControlBar(&top, AFX_IDW_DOCKBAR_TOP);
  frame.DockControlBar(&left, AFX_IDW_DOCKBAR_LEFT);
  frame.DockControlBar(&right, AFX_IDW_DOCKBAR_RIGHT);
  frame.DockControlBar(&bottom, AFX_IDW_DOCKBAR_BOTTOM);
  HeadlessRunUntilIdle();
  CRect client;
  frame.GetClientRect(&client);
  frame.ClientToScreen(&client);
  const CRect t = ScreenRectOf(top), l = ScreenRectOf(left), r = ScreenRectOf(right), b = ScreenRectOf(bottom);
  const CRect p = ScreenRectOf(pane);
  // Upright at the sides: one button wide, its buttons one under the other.
  EXPECT_EQ(l.Width(), 40 + 8);
  EXPECT_EQ(l.Height(), 3 * 38 + 14);
  EXPECT_EQ(r.Width(), 40 + 8);
  EXPECT_TRUE(left.GetBarStyle() & CBRS_ALIGN_LEFT);
  RECT first, second;
  left.GetItemRect(0, &first);
  left.GetItemRect(1, &second);
  EXPECT_EQ(second.top, first.bottom);
  EXPECT_EQ(second.left, first.left);
  EXPECT_EQ(b.bottom, client.bottom);
  EXPECT_EQ(l.left, client.left);
  EXPECT_EQ(r.right, client.right);
  EXPECT_EQ(l.top, t.bottom);  // the top and bottom sides come first
  EXPECT_EQ(p.left, l.right);
  EXPECT_EQ(p.right, r.left);
  EXPECT_EQ(p.top, t.bottom);
  EXPECT_EQ(p.bottom, b.top);
  // A frame made bigger keeps every bar on its side.
  frame.SetWindowPos(nullptr, 0, 0, 780, 580, SWP_NOMOVE | SWP_NOZORDER);
  frame.GetClientRect(&client);
  frame.ClientToScreen(&client);
  EXPECT_EQ(ScreenRectOf(right).right, client.right);
  EXPECT_EQ(ScreenRectOf(bottom).bottom, client.bottom);
}

TEST_F(BarsLayoutTest, ABarFloatsUprightInAFrameOfItsOwnThatCanLoseItsCloseBox) {
  CToolBar war;
  MakeBar(war, IDR_TB_WAR_COMMANDS, 0);  // it may dock nowhere
  war.SetWindowText("Commands");
  frame.FloatControlBar(&war, CPoint(100, 120), CBRS_ALIGN_LEFT);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(war.IsFloating());
  CFrameWnd* mini = war.GetParentFrame();
  ASSERT_NE(mini, nullptr);
  EXPECT_NE(mini, &frame);
  EXPECT_EQ(mini->GetWindowText(), "Commands");
  EXPECT_EQ(mini->GetParent(), &frame);  // owned by the frame
  const CRect mr = ScreenRectOf(*mini);
  EXPECT_EQ(mr.TopLeft(), CPoint(100, 120));
  // Upright: eight buttons and three separators one under the other, no gripper.
  const CRect br = ScreenRectOf(war);
  EXPECT_EQ(br.Width(), 40 + 8);
  EXPECT_EQ(br.Height(), 8 * 38 + 3 * 8 + 8);
  EXPECT_TRUE(mr.PtInRect(br.TopLeft()) && mr.PtInRect(CPoint(br.right - 1, br.bottom - 1)));

  // The close box hides the bar with its frame; showing the bar shows both again.
  const CPoint closeBox(mr.right - 6, mr.top + 10);
  EXPECT_EQ(mini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(closeBox.x, closeBox.y)), HTCLOSE);
  HeadlessClick(closeBox.x, closeBox.y);
  HeadlessRunUntilIdle();
  EXPECT_FALSE(war.IsWindowVisible());
  EXPECT_FALSE(mini->IsWindowVisible());
  frame.ShowControlBar(&war, TRUE, FALSE);
  EXPECT_TRUE(mini->IsWindowVisible());
  EXPECT_TRUE(war.IsWindowVisible());
  // Without its system menu the frame has no close box.
  mini->ModifyStyle(WS_SYSMENU, 0, SWP_FRAMECHANGED);
  EXPECT_EQ(mini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(closeBox.x, closeBox.y)), HTCAPTION);
  // Hiding with the delay hides the frame at once and the bar on the idle pass.
  frame.ShowControlBar(&war, FALSE, TRUE);
  EXPECT_FALSE(mini->IsWindowVisible());
  Idle();
  EXPECT_FALSE(war.IsWindowVisible());
}

TEST_F(BarsLayoutTest, ABarDraggedOffFloatsAndDraggedBackDocks) {
  CToolBar a, b;
  MakeBar(a, IDR_TB_FIND);
  MakeBar(b, IDR_TB_END_TURN);
  frame.DockControlBar(&a, AFX_IDW_DOCKBAR_TOP);
  frame.DockControlBar(&b, AFX_IDW_DOCKBAR_TOP);
  HeadlessRunUntilIdle();
  const CRect before = ScreenRectOf(a);
  // By the gripper into the middle of the frame: it floats there.
  const CPoint grip(before.left + 6, before.top + 20);
  HeadlessDrag(grip.x, grip.y, 400, 300);
  HeadlessRunUntilIdle();
  ASSERT_TRUE(a.IsFloating());
  CFrameWnd* mini = a.GetParentFrame();
  ASSERT_NE(mini, &frame);
  const CRect floating = ScreenRectOf(*mini);
  EXPECT_LE(std::abs(floating.left - (400 - 6)), 8);
  EXPECT_EQ(frame.GetDockBar(AFX_IDW_DOCKBAR_TOP)->GetDockedCount(), 1);
  EXPECT_EQ(ScreenRectOf(b).left, before.right);  // b keeps its place in the row

  // Its frame's caption dragged onto the right side docks it there, upright.
  CRect client;
  frame.GetClientRect(&client);
  frame.ClientToScreen(&client);
  const CPoint caption(floating.left + 20, floating.top + 8);
  HeadlessDrag(caption.x, caption.y, client.right - 4, 300);
  HeadlessRunUntilIdle();
  EXPECT_FALSE(a.IsFloating());
  EXPECT_EQ(a.GetDockBar(), frame.GetDockBar(AFX_IDW_DOCKBAR_RIGHT));
  EXPECT_TRUE(a.GetBarStyle() & CBRS_ALIGN_RIGHT);
  EXPECT_EQ(ScreenRectOf(a).right, client.right);
  EXPECT_EQ(ScreenRectOf(pane).right, ScreenRectOf(a).left);

  // The left side is not allowed: let go there, the bar floats.
  const CRect docked = ScreenRectOf(a);
  HeadlessDrag(docked.left + 20, docked.top + 4, client.left + 3, 300);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(a.IsFloating());
  // Back to the top, after b.
  const CRect f2 = ScreenRectOf(*a.GetParentFrame());
  const CRect rb = ScreenRectOf(b);
  HeadlessDrag(f2.left + 20, f2.top + 8, rb.right + 30, rb.top + 10);
  HeadlessRunUntilIdle();
  EXPECT_FALSE(a.IsFloating());
  const auto rows = frame.GetDockBar(AFX_IDW_DOCKBAR_TOP)->GetRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (std::vector<CControlBar*>{&b, &a}));

  // Escape takes a drag back.
  const CRect again = ScreenRectOf(a);
  HeadlessMouseMove(again.left + 6, again.top + 20);
  HeadlessMouseDown(again.left + 6, again.top + 20);
  HeadlessMouseMove(400, 400);
  HeadlessKeyPress(VK_ESCAPE);
  HeadlessMouseUp(400, 400);
  HeadlessRunUntilIdle();
  EXPECT_FALSE(a.IsFloating());
  EXPECT_EQ(ScreenRectOf(a), again);
}

}  // namespace
