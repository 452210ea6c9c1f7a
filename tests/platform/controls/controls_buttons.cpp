// Buttons of every style, pressed by the mouse and by Space; owner-drawn buttons; pictures;
// a template control taken over by a member object.
#include "platform/controls_fixture.h"

namespace {

using ButtonTest = HeadlessTest;

// One row of the style table: the button is pressed three times and its check state compared after
// each press.
struct StyleCase {
  const char* name;
  DWORD style;
  UINT checks[3];  // the state after one, two and three presses
};

// Only the automatic styles change their own check. The plain check box, 3-state and radio button
// stay at 0 and just notify the parent. The automatic 3-state goes 0, 1, 2 and back to 0, while an
// automatic radio button stays at 1 once pressed.
constexpr StyleCase kStyles[] = {
    {"push", BS_PUSHBUTTON, {0, 0, 0}},
    {"default push", BS_DEFPUSHBUTTON, {0, 0, 0}},
    {"check box", BS_CHECKBOX, {0, 0, 0}},
    {"automatic check box", BS_AUTOCHECKBOX, {1, 0, 1}},
    {"3-state", BS_3STATE, {0, 0, 0}},
    {"automatic 3-state", BS_AUTO3STATE, {1, 2, 0}},
    {"radio button", BS_RADIOBUTTON, {0, 0, 0}},
    {"automatic radio button", BS_AUTORADIOBUTTON, {1, 1, 1}},
    {"push-like check box", BS_AUTOCHECKBOX | BS_PUSHLIKE, {1, 0, 1}},
    {"owner-drawn", BS_OWNERDRAW, {0, 0, 0}},
};

TEST_F(ButtonTest, EveryStyleByMouseAndBySpace) {
  for (const bool bySpace : {false, true}) {
    for (const StyleCase& c : kStyles) {
      SCOPED_TRACE(std::string(c.name) + (bySpace ? " by Space" : " by mouse"));
      // A new host for each style and input method, so the click count starts at zero.
      CControlHost host;
      ASSERT_TRUE(host.Make());
      const HWND b = host.Add("Button", "&Go", c.style | WS_TABSTOP, RECT{20, 20, 120, 44}, 100);
      ASSERT_NE(b, nullptr);
      HeadlessRunUntilIdle();
      for (int press = 0; press < 3; ++press) {
        if (bySpace) {
          SetFocus(b);
          HeadlessKeyDown(VK_SPACE);
          HeadlessRunUntilIdle();
          // Space pushes the button on key down and clicks on key up, so the pushed state can only
          // be read between the two.
          EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);  // held down
          HeadlessKeyUp(VK_SPACE);
        } else {
          ClickAt(CentreOf(b));
        }
        // Moves the clock past the double-click time; otherwise the next mouse press could pair
        // with this one.
        HeadlessAdvanceClock(GetDoubleClickTime() + 1);  // two presses, not a double click
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), static_cast<LRESULT>(c.checks[press])) << "press " << press;
        // The host's count adds up over the presses, and each press must add exactly one, whether
        // or not the check changed.
        EXPECT_EQ(host.Count(100, BN_CLICKED), press + 1);
        EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
      }
      // A mouse click has to bring the focus as well; for Space the test set it itself.
      EXPECT_EQ(GetFocus(), b);
    }
  }
}

TEST_F(ButtonTest, APressDraggedOffTheButtonDoesNotClick) {
  CControlHost host;
  ASSERT_TRUE(host.Make());
  const HWND b = host.Add("Button", "OK", BS_AUTOCHECKBOX, RECT{20, 20, 120, 44}, 100);
  const POINT c = CentreOf(b);
  HeadlessMouseMove(c.x, c.y);
  HeadlessMouseDown(c.x, c.y);
  // The button is 100 wide, so 200 to the right of its centre is well outside.
  HeadlessMouseMove(c.x + 200, c.y);  // the capture keeps the mouse with the button
  HeadlessRunUntilIdle();
  EXPECT_EQ(GetCapture(), b);
  // While the capture lasts, the pushed state follows the pointer: off outside the button, on
  // again when it returns.
  EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  HeadlessMouseMove(c.x, c.y);
  HeadlessRunUntilIdle();
  EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);  // back over it: held again
  HeadlessMouseMove(c.x + 200, c.y);
  // Let go outside, the button gives up the capture without a click, and its check stays as it
  // was.
  HeadlessMouseUp(c.x + 200, c.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(host.Count(100, BN_CLICKED), 0);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(GetCapture(), nullptr);
  // Disabled, it takes no click and no BM_CLICK.
  EnableWindow(b, FALSE);
  ClickAt(c);
  // BM_CLICK is sent straight to the window, so this shows that the button itself refuses it when
  // disabled, not just the mouse routing.
  SendMessage(b, BM_CLICK, 0, 0);
  HeadlessRunUntilIdle();
  EXPECT_EQ(host.Count(100, BN_CLICKED), 0);
}

TEST_F(ButtonTest, AutomaticRadioButtonsUncheckTheirGroupOnly) {
  CControlHost host;
  ASSERT_TRUE(host.Make());
  // WS_GROUP starts a group that runs up to the next control with the same style: A and B belong
  // together, and C begins another.
  const HWND a = host.Add("Button", "A", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, RECT{10, 10, 90, 30}, 1);
  const HWND b = host.Add("Button", "B", BS_AUTORADIOBUTTON, RECT{10, 40, 90, 60}, 2);
  const HWND c = host.Add("Button", "C", BS_AUTORADIOBUTTON | WS_GROUP, RECT{10, 70, 90, 90}, 3);  // the next group
  SendMessage(a, BM_SETCHECK, BST_CHECKED, 0);
  // A and C now both start checked, so the click on B shows which of them it clears.
  SendMessage(c, BM_SETCHECK, BST_CHECKED, 0);
  ClickAt(CentreOf(b));
  HeadlessRunUntilIdle();
  EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), BST_CHECKED);
  // The checked radio button is its group's tab stop.
  EXPECT_FALSE(CWnd::FromHandle(a)->GetStyle() & WS_TABSTOP);
  // B was made without WS_TABSTOP and A with it, so the click moved the tab stop together with the
  // check.
  EXPECT_TRUE(CWnd::FromHandle(b)->GetStyle() & WS_TABSTOP);
  // A radio button's double click is a notice of its own.
  const POINT p = CentreOf(b);
  HeadlessDoubleClick(p.x, p.y);
  HeadlessRunUntilIdle();
  // Counted under its own notice code, apart from BN_CLICKED.
  EXPECT_EQ(host.Count(2, BN_DOUBLECLICKED), 1);
}

// An owner-drawn button whose object draws it, taken over from a window made by class name.
class CDrawnButton : public CButton {
 public:
  // Copies of each request, since the pointer given to DrawItem is not kept. The fields can be
  // compared later, but the hDC in a copy is not for drawing any more.
  std::vector<DRAWITEMSTRUCT> draws;
  // Every message in order of arrival, noted before the button handles it.
  std::vector<UINT> seen;

  void DrawItem(LPDRAWITEMSTRUCT d) override {
    draws.push_back(*d);
    // Two different colours for pressed and released, so that a single screen pixel tells which
    // state was drawn last.
    FillRect(d->hDC, &d->rcItem, GetSysColorBrush((d->itemState & ODS_SELECTED) ? COLOR_3DSHADOW : COLOR_WINDOW));
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    seen.push_back(message);
    // The message must go on to CButton, or the window would no longer press, notify or ask to be
    // drawn.
    return CButton::WindowProc(message, wParam, lParam);
  }
};

TEST_F(ButtonTest, AnOwnerDrawnButtonIsDrawnByItsObjectWithTheItemStates) {
  CControlHost host;
  ASSERT_TRUE(host.Make());
  const HWND h = host.Add("Button", "", BS_OWNERDRAW | WS_TABSTOP, RECT{20, 20, 80, 50}, 7);
  SendMessage(h, BM_SETCHECK, BST_CHECKED, 0);  // no state for an owner-drawn button
  CDrawnButton button;
  ASSERT_TRUE(button.SubclassDlgItem(7, &host));
  // Taking the window over puts this object in the handle map, so a lookup by handle finds it.
  EXPECT_EQ(CWnd::FromHandle(h), &button);
  HeadlessRunUntilIdle();
  ASSERT_FALSE(button.draws.empty());
  EXPECT_EQ(button.draws.back().itemAction, ODA_DRAWENTIRE);
  // Nothing selected, focused or checked: the BM_SETCHECK sent before left no trace.
  EXPECT_EQ(button.draws.back().itemState, 0u);
  EXPECT_EQ(button.draws.back().CtlType, ODT_BUTTON);
  EXPECT_EQ(button.draws.back().CtlID, 7u);
  EXPECT_EQ(button.draws.back().hwndItem, h);

  const POINT c = CentreOf(h);
  HeadlessMouseMove(c.x, c.y);
  HeadlessMouseDown(c.x, c.y);
  HeadlessRunUntilIdle();
  bool selected = false, focused = false;
  // One press causes several requests, so the whole list is searched instead of only the last. The
  // select request must already carry the focus state, which means the focus arrives before the
  // push is drawn.
  for (const DRAWITEMSTRUCT& d : button.draws) {
    if (d.itemAction == ODA_SELECT && (d.itemState & ODS_SELECTED) && (d.itemState & ODS_FOCUS)) selected = true;
    if (d.itemAction == ODA_FOCUS && (d.itemState & ODS_FOCUS)) focused = true;
  }
  EXPECT_TRUE(selected);
  EXPECT_TRUE(focused);
  EXPECT_EQ(GetScreenPixel(c.x, c.y), GetSysColor(COLOR_3DSHADOW));  // drawn pressed at once
  HeadlessMouseUp(c.x, c.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(host.Count(7, BN_CLICKED), 1);
  // The release has been drawn too, with the colour of the unpressed state.
  EXPECT_EQ(GetScreenPixel(c.x, c.y), GetSysColor(COLOR_WINDOW));
  // The object saw the messages first; what it passed on reached the button.
  EXPECT_NE(std::find(button.seen.begin(), button.seen.end(), static_cast<UINT>(WM_LBUTTONDOWN)), button.seen.end());
  // Emptied so that whatever is found below was drawn after the button was disabled.
  button.draws.clear();
  EnableWindow(h, FALSE);
  // Paints at once, without a run of the message loop.
  UpdateWindow(h);
  ASSERT_FALSE(button.draws.empty());
  EXPECT_TRUE(button.draws.back().itemState & ODS_DISABLED);
  // Given back, the window keeps working with a plain object.
  EXPECT_EQ(button.UnsubclassWindow(), h);
  EXPECT_NE(CWnd::FromHandle(h), nullptr);
  // After the release the handle still has an object, but no longer this one, which is about to go
  // out of scope.
  EXPECT_NE(CWnd::FromHandle(h), &button);
}

// A parent that draws its owner-drawn buttons itself gets the request instead of the button.
class CDrawingHost : public CControlHost {
 public:
  int drawn = 0;

 protected:
  // Counts the request and does not call the base handler, so it ends at the parent. The test
  // below relies on that when it expects no draws in the button.
  void OnDrawItem(int, LPDRAWITEMSTRUCT) { ++drawn; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDrawingHost, CControlHost)
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

TEST_F(ButtonTest, AParentThatDrawsItsButtonsGetsTheRequest) {
  CDrawingHost host;
  ASSERT_TRUE(host.Make());
  host.Add("Button", "", BS_OWNERDRAW, RECT{20, 20, 80, 50}, 7);
  CDrawnButton button;
  ASSERT_TRUE(button.SubclassDlgItem(7, &host));
  HeadlessRunUntilIdle();
  EXPECT_GT(host.drawn, 0);
  // Even though the button's object overrides DrawItem, the parent's handler comes first.
  EXPECT_TRUE(button.draws.empty());
}

TEST_F(ButtonTest, ASubclassedControlKeepsItsState) {
  CControlHost host;
  ASSERT_TRUE(host.Make());
  host.Add("Button", "Box", BS_AUTOCHECKBOX, RECT{20, 20, 120, 40}, 9);
  // Checked before any CButton object is attached, so the member can only learn the state from the
  // window.
  host.CheckDlgButton(9, BST_CHECKED);
  CButton member;
  ASSERT_TRUE(member.SubclassDlgItem(9, &host));
  EXPECT_EQ(member.GetCheck(), BST_CHECKED);
  // An object holds one window at a time, so a second attach fails and leaves the first in place.
  EXPECT_FALSE(member.SubclassDlgItem(9, &host));  // it has a window already
  ClickAt(CentreOf(member.m_hWnd));
  HeadlessRunUntilIdle();
  // The automatic toggle from checked to unchecked shows that the control's own handling still
  // runs behind the member.
  EXPECT_EQ(member.GetCheck(), BST_UNCHECKED);
  EXPECT_TRUE(member.IsKindOf(RUNTIME_CLASS(CButton)));
}

TEST_F(ButtonTest, PicturesAndTextsWithLineBreaks) {
  CControlHost host;
  ASSERT_TRUE(host.Make());
  const HWND pic = host.Add("Button", "", BS_PUSHBUTTON | BS_BITMAP, RECT{20, 20, 80, 60}, 1);
  // Made without pixel data; the check of the centre pixel further down counts on such a bitmap
  // being black.
  const HBITMAP first = CreateBitmap(16, 16, 1, 32, nullptr);
  const HBITMAP second = CreateBitmap(16, 16, 1, 32, nullptr);
  EXPECT_EQ(SendMessage(pic, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(first)), 0);
  // BM_SETIMAGE hands back the picture it replaces, here the first one. The button does not delete
  // it, so both bitmaps remain the test's to free.
  EXPECT_EQ(SendMessage(pic, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(second)),
            reinterpret_cast<LRESULT>(first));
  EXPECT_EQ(SendMessage(pic, BM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(second));
  HeadlessRunUntilIdle();
  const POINT c = CentreOf(pic);
  EXPECT_EQ(GetScreenPixel(c.x, c.y), RGB(0, 0, 0));  // the black picture, centred
  // "\n" breaks the text into two lines, one above the other.
  const HWND two = host.Add("Button", "ab\ncd", BS_PUSHBUTTON, RECT{100, 20, 200, 70}, 2);
  HeadlessRunUntilIdle();
  const RECT r = ScreenRectOf(two);
  // Black pixels are counted separately for the upper and lower half of the button, and text must
  // show up in both.
  int upper = 0, lower = 0;
  // The margin of 3 pixels keeps the button's edge out of the count.
  for (LONG y = r.top + 3; y < r.bottom - 3; ++y)
    for (LONG x = r.left + 3; x < r.right - 3; ++x)
      if (GetScreenPixel(x, y) == RGB(0, 0, 0)) ++(y < (r.top + r.bottom) / 2 ? upper : lower);
  EXPECT_GT(upper, 10);
  EXPECT_GT(lower, 10);
  // The window goes first, so that the button never refers to a deleted bitmap.
  DestroyWindow(pic);
  DeleteObject(first);
  DeleteObject(second);
}

TEST_F(ButtonTest, SettingTheStyleChangesOnlyTheType) {
  CControlHost host;
  ASSERT_TRUE(host.Make());
  // The style a button is made with, the one BM_SETSTYLE asks for, and the low word expected
  // afterwards. In the last case BS_LEFT is asked for and dropped, while BS_MULTILINE stays.
  struct Case {
    DWORD before;
    WPARAM asked;
    DWORD after;
  };
  const Case cases[] = {
      {BS_PUSHBUTTON | BS_BITMAP, BS_DEFPUSHBUTTON, BS_DEFPUSHBUTTON | BS_BITMAP},
      {BS_DEFPUSHBUTTON | BS_BITMAP | BS_NOTIFY, BS_PUSHBUTTON, BS_PUSHBUTTON | BS_BITMAP | BS_NOTIFY},
      {BS_PUSHBUTTON | BS_MULTILINE, BS_DEFPUSHBUTTON | BS_LEFT, BS_DEFPUSHBUTTON | BS_MULTILINE},
  };
  UINT id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    const HWND b = host.Add("Button", "", c.before, RECT{20, 20, 80, 60}, id++);
    SendMessage(b, BM_SETSTYLE, c.asked, TRUE);
    const DWORD style = CWnd::FromHandle(b)->GetStyle();
    // Button styles live in the low 16 bits and window styles such as WS_CHILD above them, so the
    // two halves are checked apart.
    EXPECT_EQ(style & 0xFFFF, c.after);
    EXPECT_NE(style & WS_CHILD, 0u);
    // Each case uses the same rectangle, so the old button makes room for the next.
    DestroyWindow(b);
  }
}

TEST_F(ButtonTest, AGroupBoxLetsTheMouseThroughAndDoesNotHideWhatItHolds) {
  CControlHost host;
  ASSERT_TRUE(host.Make());
  host.Add("Button", "Group", BS_GROUPBOX, RECT{10, 10, 200, 120}, 1);  // made first: on top
  // Lies wholly inside the group box's rectangle, so both windows cover the point clicked below.
  const HWND inner = host.Add("Button", "In", BS_AUTOCHECKBOX, RECT{30, 40, 120, 60}, 2);
  HeadlessRunUntilIdle();
  ClickAt(CentreOf(inner));
  HeadlessRunUntilIdle();
  // Had the box on top taken the click, this would still be unchecked.
  EXPECT_EQ(SendMessage(inner, BM_GETCHECK, 0, 0), BST_CHECKED);
  // The check box is drawn: its white box shows inside the group.
  const RECT r = ScreenRectOf(inner);
  // Six pixels in from the left and three above the middle falls inside the check square. Its
  // window colour would be missing if the group box had painted over it.
  EXPECT_EQ(GetScreenPixel(r.left + 6, (r.top + r.bottom) / 2 - 3), GetSysColor(COLOR_WINDOW));
}

}  // namespace
