// Toolbar buttons: commands, states on the screen, update handlers, tips after the hover delay
// and fly-by texts in the status bar.
#include "bars_fixture.h"
#include "platform/Codepage.h"
#include "platform/window/Resource.h"

namespace {

using ToolBarTest = BarsTest;

// The tip part of a command's string.
std::string TipOf(UINT id) {
  std::string tip;
  AfxExtractSubString(tip, FindStringResource(id), 1);
  return tip;
}

TEST_F(ToolBarTest, AResourceGivesTheButtonsTheirPlacesAndPictures) {
  CToolBar bar;
  MakeBar(bar, IDR_TB_WAR_COMMANDS);
  EXPECT_EQ(bar.GetCount(), 11);
  EXPECT_EQ(bar.GetItemID(1), ID_SEPARATOR);
  EXPECT_EQ(bar.GetButtonStyle(1) & TBBS_SEPARATOR, TBBS_SEPARATOR);
  EXPECT_EQ(bar.CommandToIndex(ID_WAR_GATE), 10);
  UINT id = 0, style = 0;
  int image = 0;
  bar.GetButtonInfo(10, id, style, image);
  EXPECT_EQ(image, 7);  // the eighth picture: separators have none
  RECT first, sep, second;
  bar.GetItemRect(0, &first);
  bar.GetItemRect(1, &sep);
  bar.GetItemRect(2, &second);
  EXPECT_EQ(first.right - first.left, 40);
  EXPECT_EQ(first.bottom - first.top, 38);
  EXPECT_EQ(sep.right - sep.left, 8);
  EXPECT_EQ(second.left, sep.right);
  EXPECT_EQ(bar.HitTest(CPoint((sep.left + sep.right) / 2, sep.top + 5)), -1);
  EXPECT_FALSE(bar.LoadToolBar(12345));
}

TEST_F(ToolBarTest, ButtonsSendTheirCommandsAndShowTheirStates) {
  CToolBar bar;
  MakeBar(bar, IDR_TB_MAP_VIEW);
  frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
  HeadlessRunUntilIdle();
  const int roads = bar.CommandToIndex(ID_VIEW_ROADS);
  RECT r;
  bar.GetItemRect(roads, &r);
  CPoint corner(r.left, r.top);
  bar.ClientToScreen(&corner);
  const COLORREF face = GetSysColor(COLOR_3DFACE);
  EXPECT_EQ(ScreenPixel(corner.x, corner.y), face);  // flat while the mouse is away

  // Hot under the mouse: raised.
  const POINT c = ButtonCentre(bar, ID_VIEW_ROADS);
  HeadlessMouseMove(c.x, c.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(bar.GetHotItem(), roads);
  EXPECT_EQ(ScreenPixel(corner.x, corner.y), GetSysColor(COLOR_3DHILIGHT));
  // Pressed while held: sunken; let go over it: the command.
  HeadlessMouseDown(c.x, c.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(ScreenPixel(corner.x, corner.y), GetSysColor(COLOR_3DSHADOW));
  EXPECT_TRUE(frame.commands.empty());
  HeadlessMouseUp(c.x, c.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame.commands, std::vector<UINT>{ID_VIEW_ROADS});
  // Let go beside it: nothing.
  HeadlessMouseDown(c.x, c.y);
  HeadlessMouseMove(c.x, c.y + 60);
  HeadlessMouseUp(c.x, c.y + 60);
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame.commands.size(), 1u);
  // The mouse gone from the bar: flat again after the bar looked.
  HeadlessAdvanceClock(200);
  EXPECT_EQ(bar.GetHotItem(), -1);

  // Update handlers on the idle pass: greyed (a click does nothing), ticked; a button without
  // any handler is greyed too.
  frame.disableRoads = true;
  frame.tickUnits = true;
  Idle();
  EXPECT_TRUE(bar.GetButtonStyle(roads) & TBBS_DISABLED);
  const int units = bar.CommandToIndex(ID_VIEW_UNITS);
  EXPECT_TRUE(bar.GetButtonStyle(units) & TBBS_CHECKED);
  EXPECT_TRUE(bar.GetButtonStyle(bar.CommandToIndex(ID_VIEW_SMALL_MAP)) & TBBS_DISABLED);
  HeadlessClick(c.x, c.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(frame.commands.size(), 1u);
  bar.GetItemRect(units, &r);
  CPoint unitsCorner(r.left, r.top);
  bar.ClientToScreen(&unitsCorner);
  EXPECT_EQ(ScreenPixel(unitsCorner.x, unitsCorner.y), GetSysColor(COLOR_3DSHADOW));  // checked: sunken
  frame.disableRoads = false;
  frame.tickUnits = false;
  Idle();
  EXPECT_FALSE(bar.GetButtonStyle(roads) & TBBS_DISABLED);
  EXPECT_FALSE(bar.GetButtonStyle(units) & TBBS_CHECKED);
}

TEST_F(ToolBarTest, ATipShowsAfterTheHoverDelayAndGoesOnAClick) {
  CToolBar bar;
  MakeBar(bar, IDR_TB_FIND);
  frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
  HeadlessRunUntilIdle();
  CToolTipCtrl* tips = bar.GetToolTips();
  ASSERT_NE(tips, nullptr);
  const POINT king = ButtonCentre(bar, ID_FIND_KING);
  HeadlessMouseMove(king.x, king.y);
  HeadlessAdvanceClock(400);
  EXPECT_FALSE(tips->IsWindowVisible());
  HeadlessAdvanceClock(150);
  ASSERT_TRUE(tips->IsWindowVisible());
  EXPECT_EQ(tips->GetShownText(), TipOf(ID_FIND_KING));
  CRect tr;
  tips->GetWindowRect(&tr);
  EXPECT_GT(tr.top, king.y);  // below the cursor
  // To the next button: its tip follows after the short delay.
  const POINT capital = ButtonCentre(bar, ID_FIND_CAPITAL);
  HeadlessMouseMove(capital.x, capital.y);
  HeadlessAdvanceClock(150);
  EXPECT_EQ(tips->GetShownText(), TipOf(ID_FIND_CAPITAL));
  // A click hides it, and it stays away while the mouse stays.
  HeadlessClick(capital.x, capital.y);
  HeadlessAdvanceClock(1000);
  EXPECT_FALSE(tips->IsWindowVisible());
  // Leaving the bar hides a tip.
  HeadlessMouseMove(king.x, king.y);
  HeadlessAdvanceClock(600);
  EXPECT_TRUE(tips->IsWindowVisible());
  HeadlessMouseMove(400, 400);
  HeadlessAdvanceClock(200);
  EXPECT_FALSE(tips->IsWindowVisible());
}

TEST_F(ToolBarTest, FlyByTextShowsInTheMessagePaneAndGoesBack) {
  CToolBar bar;
  MakeBar(bar, IDR_TB_FIND);
  frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
  status.SetPaneInfo(0, ID_SEPARATOR, SBPS_NORMAL, 96);
  status.SetPaneText(0, "date");
  HeadlessRunUntilIdle();
  const POINT king = ButtonCentre(bar, ID_FIND_KING);
  HeadlessMouseMove(king.x, king.y);
  HeadlessRunUntilIdle();
  std::string expected;
  AfxExtractSubString(expected, FindStringResource(ID_FIND_KING), 0);
  EXPECT_EQ(status.GetPaneText(0), expected);
  HeadlessMouseMove(400, 400);
  HeadlessAdvanceClock(200);
  EXPECT_EQ(status.GetPaneText(0), "date");
}

class CTipOwner : public CWnd {
 public:
  int asked = 0;
  std::string answer = "asked";

 protected:
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override {
    auto* t = reinterpret_cast<TOOLTIPTEXT*>(lParam);
    if (t->hdr.code != TTN_NEEDTEXT) return FALSE;
    ++asked;
    t->lpszText = const_cast<LPSTR>(answer.c_str());
    return TRUE;
  }
};

TEST_F(ToolBarTest, ATipControlServesWindowsAndRectanglesAndWatchesItsOwnTools) {
  CTipOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 100, 200, 300, 200, pane.m_hWnd, nullptr));
  CToolTipCtrl tips;
  ASSERT_TRUE(tips.Create(&owner));
  // A rectangle with its text, watched by the control itself; the window itself asks its owner.
  TOOLINFO info;
  info.uFlags = TTF_SUBCLASS;
  info.hwnd = owner.m_hWnd;
  info.uId = 7;
  info.rect = RECT{0, 0, 50, 50};
  info.lpszText = const_cast<LPSTR>("square");
  ASSERT_TRUE(tips.AddTool(info));
  TOOLINFO whole;
  whole.uFlags = TTF_SUBCLASS | TTF_IDISHWND;
  whole.hwnd = owner.m_hWnd;
  whole.uId = reinterpret_cast<UINT_PTR>(owner.m_hWnd);
  whole.lpszText = LPSTR_TEXTCALLBACK;
  ASSERT_TRUE(tips.AddTool(whole));
  EXPECT_EQ(tips.GetToolCount(), 2);
  CPoint in(10, 10), out(200, 100);
  owner.ClientToScreen(&in);
  owner.ClientToScreen(&out);
  HeadlessMouseMove(in.x, in.y);
  HeadlessAdvanceClock(600);
  EXPECT_EQ(tips.GetShownText(), "square");
  EXPECT_EQ(owner.asked, 0);
  HeadlessMouseMove(out.x, out.y);
  HeadlessAdvanceClock(200);
  EXPECT_EQ(tips.GetShownText(), "asked");
  EXPECT_EQ(owner.asked, 1);
  // Inactive: no tips; an empty answer: no tip either.
  tips.Pop();
  tips.Activate(FALSE);
  HeadlessMouseMove(in.x, in.y);
  HeadlessAdvanceClock(600);
  EXPECT_FALSE(tips.IsWindowVisible());
  tips.Activate(TRUE);
  owner.answer.clear();
  HeadlessMouseMove(out.x + 1, out.y);
  HeadlessAdvanceClock(600);
  EXPECT_FALSE(tips.IsWindowVisible());
  // The delays follow one setting; a tool goes.
  tips.SetDelayTime(1000);
  EXPECT_EQ(tips.GetDelayTime(TTDT_INITIAL), 1000);
  EXPECT_EQ(tips.GetDelayTime(TTDT_AUTOPOP), 10000);
  tips.DelTool(&owner, 7);
  EXPECT_EQ(tips.GetToolCount(), 1);
}

}  // namespace
