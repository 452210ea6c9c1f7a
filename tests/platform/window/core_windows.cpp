// Windows: message maps, command routing, command updates, classes, destruction, geometry,
// input delivery, focus and activation.
#include "platform/core_fixture.h"

namespace {

using WindowTest = HeadlessTest;

// In the range from WM_USER up, which is free for private messages.
constexpr UINT WM_PING = WM_USER + 20;

// A base class and a derived one whose tables chain.
class CBaseWnd : public CWnd {
 public:
  // Handlers of both classes append here, so the order of the entries shows which table answered
  // and when.
  std::vector<std::string> calls;

 protected:
  void OnTimer(UINT_PTR id) { calls.push_back("base timer " + std::to_string(id)); }
  void OnShared() { calls.push_back("base 100"); }
  void OnBaseOnly() { calls.push_back("base 101"); }
  DECLARE_MESSAGE_MAP()
};

// 101 is handled only here, so a derived window finds it only by following the chain. 100 is in
// both tables, and there the derived entry must win.
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
  ON_WM_TIMER()
  ON_COMMAND(100, OnShared)
  ON_COMMAND(101, OnBaseOnly)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
 protected:
  // The table picks only the derived handler; the base one runs because it is called here. One
  // WM_TIMER therefore leaves two entries.
  void OnTimer(UINT_PTR id) {
    calls.push_back("derived timer");
    CBaseWnd::OnTimer(id);
  }
  void OnShared() { calls.push_back("derived 100"); }
  void OnRange(UINT id) { calls.push_back("range " + std::to_string(id)); }
  LRESULT OnPing(WPARAM w, LPARAM l) { return static_cast<LRESULT>(w + static_cast<WPARAM>(l)); }
  DECLARE_MESSAGE_MAP()
};

// Both ends of the range belong to it: 203 reaches OnRange, 206 is just outside and finds no
// handler.
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
  ON_WM_TIMER()
  ON_COMMAND(100, OnShared)
  ON_COMMAND_RANGE(200, 205, OnRange)
  ON_MESSAGE(WM_PING, OnPing)
END_MESSAGE_MAP()

TEST_F(WindowTest, MessageMapsChainToTheBaseAndFallBackToTheDefault) {
  CDerivedWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "title", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  w.SendMessage(WM_TIMER, 3);
  w.SendMessage(WM_COMMAND, 100);
  w.SendMessage(WM_COMMAND, 101);
  w.SendMessage(WM_COMMAND, 203);
  EXPECT_EQ(w.SendMessage(WM_COMMAND, 206), 0);  // no handler: not taken
  // unused
  EXPECT_EQ(w.SendMessage(WM_PING, 40, 2), 42);
  EXPECT_EQ(w.calls, (std::vector<std::string>{"derived timer", "base timer 3", "derived 100", "base 101", "range 203"}));
  EXPECT_EQ(w.GetWindowText(), "title");  // WM_GETTEXT went to the default procedure
  w.SetWindowText("new");
  EXPECT_EQ(w.GetWindowTextLength(), 3);
}

// Routing: a control's notification reaches its parent after the control's own look; a frame
// asks its active view first, then itself, then the application.
class CRoutingApp : public CWinApp {
 public:
  std::vector<std::string> calls;
  void OnAppCmd() { calls.push_back("app 302"); }
  void OnAppShared() { calls.push_back("app 300"); }
  DECLARE_MESSAGE_MAP()
};

// 300 is handled by the view, the frame and the application, 301 by the frame alone and 302 by the
// application alone. Where each one ends up shows how far the search went.
BEGIN_MESSAGE_MAP(CRoutingApp, CWinApp)
  ON_COMMAND(302, OnAppCmd)
  ON_COMMAND(300, OnAppShared)
END_MESSAGE_MAP()

class CTestView : public CWnd {
 public:
  // Borrowed from the application object and not checked for null, so it must be set before a
  // command arrives. All three classes write to one list, which keeps their order.
  std::vector<std::string>* calls = nullptr;
  void OnViewCmd() { calls->push_back("view 300"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestView, CWnd)
  ON_COMMAND(300, OnViewCmd)
END_MESSAGE_MAP()

class CRoutingFrame : public CFrameWnd {
 public:
  std::vector<std::string>* calls = nullptr;
  void OnFrameCmd() { calls->push_back("frame 301"); }
  void OnFrameShared() { calls->push_back("frame 300"); }
  void OnButton() { calls->push_back("button 10 clicked"); }
  void OnButtonOther() { calls->push_back("button 10 code 5"); }
  DECLARE_MESSAGE_MAP()
};

// ON_CONTROL takes the notification code first and the control's id second, so this is code 5 from
// control 10. The same control has separate entries for separate codes.
BEGIN_MESSAGE_MAP(CRoutingFrame, CFrameWnd)
  ON_COMMAND(301, OnFrameCmd)
  ON_COMMAND(300, OnFrameShared)
  ON_BN_CLICKED(10, OnButton)
  ON_CONTROL(5, 10, OnButtonOther)
END_MESSAGE_MAP()

class CReflectingCtrl : public CWnd {
 public:
  bool takeIt = false;
  int looked = 0;

 protected:
  // The control's own look at its notification. TRUE ends the routing, so the parent's handler
  // does not run; looked counts the looks whether or not the message is taken.
  BOOL OnChildNotify(UINT message, WPARAM, LPARAM, LRESULT*) override {
    ++looked;
    return message == WM_COMMAND && takeIt;
  }
};

TEST_F(WindowTest, CommandsRouteFromControlsToParentsAndThroughTheFrame) {
  CRoutingApp app;
  std::vector<std::string>& calls = app.calls;
  // On the heap because a frame deletes itself when its window is destroyed; one on the stack
  // would be deleted wrongly.
  auto* frame = new CRoutingFrame;
  frame->calls = &calls;
  ASSERT_TRUE(frame->Create(nullptr, "f", WS_POPUP));
  CTestView view;
  view.calls = &calls;
  ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD, RECT{0, 0, 10, 10}, frame, 1));
  CReflectingCtrl button;
  ASSERT_TRUE(button.Create(nullptr, "", WS_CHILD, RECT{0, 0, 10, 10}, frame, 10));

  frame->SendMessage(WM_COMMAND, 300);  // no active view: the frame's own
  frame->SetActiveView(&view);
  frame->SendMessage(WM_COMMAND, 300);  // the view first
  frame->SendMessage(WM_COMMAND, 301);
  frame->SendMessage(WM_COMMAND, 302);  // on to the application
  // The low word is the control's id, the high word the code. The handle in lParam marks it as a
  // control's notification, which is offered to the button first.
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(10, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd));
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(10, 5), reinterpret_cast<LPARAM>(button.m_hWnd));
  // The third notification is swallowed by the button: it adds no entry to calls but still raises
  // looked to 3.
  button.takeIt = true;
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(10, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd));
  EXPECT_EQ(calls, (std::vector<std::string>{"frame 300", "view 300", "frame 301", "app 302", "button 10 clicked",
                                             "button 10 code 5"}));
  EXPECT_EQ(button.looked, 3);
  // Destroyed ahead of the frame, so that the frame is still alive to be asked for its active
  // view.
  view.DestroyWindow();
  EXPECT_EQ(frame->GetActiveView(), nullptr);  // a destroyed view is no longer the active one
  frame->DestroyWindow();                     // deletes the frame
}

// The command-update objects of a bar, recording what the handlers set.
struct CRecordingCmdUI : CCmdUI {
  // -1 means that no handler has set the state, which sets it apart from a real FALSE or 0.
  int enabled = -1;
  int checked = -1;
  void Enable(BOOL bOn) override {
    CCmdUI::Enable(bOn);
    enabled = bOn;
  }
  void SetCheck(int n) override { checked = n; }
};

class CBarWnd : public CWnd {
 public:
  CRecordingCmdUI items[3];
  int updates = 0;

 protected:
  // wParam says whether an item without any handler is to be disabled; it is passed on to
  // DoUpdate. The items get the ids 400, 401 and 402, one for each case the test compares.
  LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    ++updates;
    for (UINT i = 0; i < 3; ++i) {
      items[i].m_nID = 400 + i;
      // The target is the frame, found upwards through the bar's parents, since the handlers are
      // in its table and not in the bar's.
      items[i].DoUpdate(GetParentFrame(), static_cast<BOOL>(wParam));
    }
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarWnd, CWnd)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

class CUpdateFrame : public CFrameWnd {
 public:
  BOOL checkIt = TRUE;
  void OnUpdate400(CCmdUI* pCmdUI) {
    pCmdUI->Enable(FALSE);
    pCmdUI->SetCheck(checkIt);
  }
  // Does nothing: that the table has an entry for 401 is enough to enable its item.
  void OnCmd401() {}
  DECLARE_MESSAGE_MAP()
};

// 402 is left out on purpose of both kinds of entry, so its item ends up disabled.
BEGIN_MESSAGE_MAP(CUpdateFrame, CFrameWnd)
  ON_UPDATE_COMMAND_UI(400, OnUpdate400)
  ON_COMMAND(401, OnCmd401)
END_MESSAGE_MAP()

TEST_F(WindowTest, CommandUpdateHandlersRunOnIdle) {
  CWinApp app;
  auto* frame = new CUpdateFrame;
  ASSERT_TRUE(frame->Create(nullptr, "f", WS_POPUP | WS_VISIBLE));
  // Idle work starts from the application's main window, so the frame has to be known here before
  // OnIdle is called.
  app.m_pMainWnd = frame;
  CWnd dock;
  ASSERT_TRUE(dock.Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 20}, frame, 1));
  // One level deeper than a direct child, so the update message has to travel down the whole tree
  // to reach it.
  CBarWnd bar;  // a grandchild of the frame
  ASSERT_TRUE(bar.Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 20}, &dock, 2));
  EXPECT_TRUE(app.OnIdle(0));  // asks for one more pass
  EXPECT_EQ(bar.updates, 1);
  EXPECT_EQ(bar.items[0].enabled, FALSE);  // its update handler
  EXPECT_EQ(bar.items[0].checked, 1);
  EXPECT_EQ(bar.items[1].enabled, TRUE);   // a command handler and no update handler
  EXPECT_EQ(bar.items[2].enabled, FALSE);  // neither
  // The updates belong to pass 0. Pass 1 sends none, so the count stays at 1.
  EXPECT_FALSE(app.OnIdle(1));
  EXPECT_EQ(bar.updates, 1);
  // The change shows only after another pass 0, because items are asked again then and not when
  // the state changes.
  frame->checkIt = FALSE;
  app.OnIdle(0);
  EXPECT_EQ(bar.items[0].checked, 0);
  frame->DestroyWindow();
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  // Destroying the main window both clears m_pMainWnd and leaves a quit message in the queue.
  // PM_REMOVE takes it out again.
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));  // the main window's end asks to quit
  EXPECT_EQ(msg.message, WM_QUIT);
}

// A control class made by name, counting its living objects.
int g_liveCtrls = 0;
// The count rises and falls with the objects, so it shows both that the class's factory ran and
// that the window's end deleted the result.
class CCountedCtrl : public CLogWnd {
 public:
  CCountedCtrl() { ++g_liveCtrls; }
  ~CCountedCtrl() override { --g_liveCtrls; }
};

TEST_F(WindowTest, WindowsCreatedByClassNameMakeAndDeleteTheirObjects) {
  // The count is global and outlives a test, so it starts from a known value.
  g_liveCtrls = 0;
  // The last member is the factory that CreateWindowEx uses to make the C++ object. The cast gives
  // the lambda the return type CWnd*.
  EXPECT_TRUE(RegisterWindowClass(WNDCLASSINFO{"TestCtrl", CS_DBLCLKS, RGB(1, 2, 3), [] {
                                                 return static_cast<CWnd*>(new CCountedCtrl);
                                               }}));
  EXPECT_FALSE(RegisterWindowClass(WNDCLASSINFO{"testctrl", 0, CLR_NONE, nullptr}));  // names ignore case
  ASSERT_NE(FindWindowClass("TESTCTRL"), nullptr);
  CLogWnd parent;
  ASSERT_TRUE(parent.CreatePopup(RECT{0, 0, 100, 100}));
  // For a child window the menu argument carries the control's id, here 55, by which GetDlgItem
  // finds it below.
  const HWND h = CreateWindowEx(0, "TestCtrl", "x", WS_CHILD | WS_VISIBLE, 1, 2, 30, 40, parent.m_hWnd,
                                reinterpret_cast<HMENU>(UINT_PTR{55}), nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(g_liveCtrls, 1);
  CWnd* ctrl = parent.GetDlgItem(55);
  ASSERT_NE(dynamic_cast<CCountedCtrl*>(ctrl), nullptr);
  EXPECT_EQ(ctrl->GetBackgroundColor(), RGB(1, 2, 3));
  EXPECT_EQ(ctrl->GetWindowText(), "x");
  // An unknown class and a child without a parent both give a null handle, and the count after
  // them shows that no object was left behind.
  EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_CHILD, 0, 0, 1, 1, parent.m_hWnd, nullptr, nullptr), nullptr);
  EXPECT_EQ(CreateWindowEx(0, "TestCtrl", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr), nullptr);  // no parent
  EXPECT_EQ(g_liveCtrls, 1);
  const HWND second = CreateWindowEx(0, "TestCtrl", "", WS_CHILD, 0, 0, 1, 1, parent.m_hWnd, nullptr, nullptr);
  ASSERT_NE(second, nullptr);
  // Posted, so the close is handled from the message loop. The object is deleted while its own
  // window procedure is still on the stack, so that procedure must not touch it afterwards.
  PostMessage(second, WM_CLOSE, 0, 0);  // closes itself inside its own window procedure
  HeadlessRunUntilIdle();
  EXPECT_EQ(g_liveCtrls, 1);
  EXPECT_FALSE(IsWindow(second));
  // The first control is deleted along with its parent; nobody here holds it or deletes it.
  parent.DestroyWindow();
  EXPECT_EQ(g_liveCtrls, 0);
  EXPECT_FALSE(IsWindow(h));
}

// A window whose WM_CREATE fails.
class CRefusingWnd : public CWnd {
 protected:
  // -1 from WM_CREATE refuses the window: creation reports failure and the object is left without
  // a handle.
  int OnCreate(LPCREATESTRUCT) { return -1; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRefusingWnd, CWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(WindowTest, DestructionOrderAndAFailedCreation) {
  // The three windows share one log, so the order between windows can be read and not just the
  // order within each.
  std::vector<Logged> log;
  CLogWnd parent(&log), child(&log), grandchild(&log);
  ASSERT_TRUE(parent.CreatePopup(RECT{0, 0, 100, 100}));
  ASSERT_TRUE(child.CreateChild(&parent, RECT{0, 0, 50, 50}, 1));
  ASSERT_TRUE(grandchild.CreateChild(&child, RECT{0, 0, 10, 10}, 2));
  // Kept now, because the members are null once the windows are gone and the log names windows by
  // handle.
  const HWND hp = parent.m_hWnd, hc = child.m_hWnd, hg = grandchild.m_hWnd;
  log.clear();
  EXPECT_TRUE(parent.DestroyWindow());
  std::vector<std::pair<HWND, UINT>> order;
  for (const Logged& l : log)
    if (l.message == WM_DESTROY || l.message == WM_NCDESTROY) order.emplace_back(l.hwnd, l.message);
  // WM_DESTROY goes down from parent to grandchild, while the children still exist. WM_NCDESTROY
  // comes back up, so a parent gets its last message after its children have had theirs.
  EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{hp, WM_DESTROY}, {hc, WM_DESTROY}, {hg, WM_DESTROY},
                                                       {hg, WM_NCDESTROY}, {hc, WM_NCDESTROY}, {hp, WM_NCDESTROY}}));
  EXPECT_EQ(parent.m_hWnd, nullptr);
  EXPECT_EQ(grandchild.m_hWnd, nullptr);
  // A second call finds no window and reports FALSE.
  EXPECT_FALSE(parent.DestroyWindow());

  CRefusingWnd refusing;
  EXPECT_FALSE(refusing.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
  EXPECT_EQ(refusing.m_hWnd, nullptr);
}

TEST_F(WindowTest, OwnedWindowsGoWithTheirOwnerAndStayAboveIt) {
  CLogWnd owner, owned, other;
  ASSERT_TRUE(owner.CreatePopup(RECT{0, 0, 100, 100}));
  ASSERT_TRUE(owned.CreatePopup(RECT{50, 50, 150, 150}, WS_POPUP | WS_VISIBLE, &owner));
  ASSERT_TRUE(other.CreatePopup(RECT{0, 0, 200, 200}));
  EXPECT_EQ(owned.GetParent(), &owner);  // the owner of a pop-up
  // other was made last and lies on top until now. Raising the owner must lift its owned window as
  // well: (60, 60) lies in all three and finds owned, (10, 10) lies in owner and other and finds
  // owner.
  owner.BringWindowToTop();
  EXPECT_EQ(CWnd::FromHandle(WindowFromPoint(POINT{60, 60})), &owned);
  EXPECT_EQ(CWnd::FromHandle(WindowFromPoint(POINT{10, 10})), &owner);
  EXPECT_EQ(CWnd::FromHandle(WindowFromPoint(POINT{180, 180})), &other);
  // The owned window goes too, though it is a pop-up and not a child; other, without an owner,
  // stays.
  owner.DestroyWindow();
  EXPECT_EQ(owned.m_hWnd, nullptr);
  EXPECT_NE(other.m_hWnd, nullptr);
}

TEST_F(WindowTest, GeometryOfFramesChildrenAndTheScreen) {
  CLogWnd frame, child;
  ASSERT_TRUE(frame.CreatePopup(RECT{100, 50, 500, 350}, WS_POPUP | WS_VISIBLE | WS_CAPTION));
  CRect client;
  frame.GetClientRect(&client);
  const int border = GetSystemMetrics(SM_CXDLGFRAME);
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  // The window is 500 - 100 = 400 wide and 350 - 50 = 300 high. The border is taken off on both
  // sides, the caption only from the height.
  EXPECT_EQ(client, CRect(0, 0, 400 - 2 * border, 300 - 2 * border - caption));
  ASSERT_TRUE(child.CreateChild(&frame, RECT{10, 20, 60, 80}, 3));
  CRect wr;
  child.GetWindowRect(&wr);
  // A child's place counts from the parent's client corner, so the screen position adds the
  // parent's corner, its border and, downwards, its caption.
  EXPECT_EQ(wr, CRect(100 + border + 10, 50 + border + caption + 20, 100 + border + 60, 50 + border + caption + 80));
  CPoint p(5, 5);
  child.ClientToScreen(&p);
  EXPECT_EQ(p, CPoint(wr.left + 5, wr.top + 5));
  frame.ScreenToClient(&p);
  // The child sits at (10, 20) in the frame's client area, so its point (5, 5) is (15, 25) there.
  EXPECT_EQ(p, CPoint(15, 25));
  EXPECT_EQ(child.GetDlgCtrlID(), 3);
  EXPECT_EQ(frame.GetDlgItem(3), &child);
  EXPECT_EQ(child.GetParent(), &frame);
  EXPECT_EQ(child.GetTopLevelParent(), &frame);
  child.MoveWindow(0, 0, 20, 30);
  EXPECT_EQ(child.Last(WM_SIZE)->lParam, MAKELPARAM(20, 30));
  child.GetClientRect(&client);
  EXPECT_EQ(client, CRect(0, 0, 20, 30));
}

TEST_F(WindowTest, HitTestingFollowsZOrderVisibilityAndEnabledState) {
  CLogWnd top, first, second;
  ASSERT_TRUE(top.CreatePopup(RECT{0, 0, 200, 200}));
  ASSERT_TRUE(first.CreateChild(&top, RECT{0, 0, 100, 100}, 1));
  ASSERT_TRUE(second.CreateChild(&top, RECT{50, 50, 150, 150}, 2));
  // Inside both children, which overlap from 50 to 100 each way, so only the order and the state
  // of the windows decide who is found.
  const POINT both{75, 75};
  EXPECT_EQ(CWnd::FromHandle(WindowFromPoint(both)), &first);  // the child made first is on top
  first.ShowWindow(SW_HIDE);
  EXPECT_EQ(CWnd::FromHandle(WindowFromPoint(both)), &second);
  // A disabled child is passed over and the point falls through to its parent, not to nothing.
  second.EnableWindow(FALSE);
  EXPECT_EQ(CWnd::FromHandle(WindowFromPoint(both)), &top);
  second.EnableWindow(TRUE);
  first.ShowWindow(SW_SHOWNA);
  // The window named first is the one to be placed behind. The two flags keep position and size,
  // so the zeros are ignored.
  first.SetWindowPos(&second, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // below the second
  EXPECT_EQ(CWnd::FromHandle(WindowFromPoint(both)), &second);
  EXPECT_EQ(CWnd::FromHandle(WindowFromPoint(POINT{300, 300})), CWnd::FromHandle(GetDesktopWindow()));
}

TEST_F(WindowTest, MouseInputReachesTheWindowUnderItInClientCoordinates) {
  CLogWnd top, child;
  ASSERT_TRUE(top.CreatePopup(RECT{100, 100, 300, 300}));
  ASSERT_TRUE(child.CreateChild(&top, RECT{20, 30, 120, 130}, 1));
  // The child's client corner is at (100 + 20, 100 + 30) on the screen, so this click arrives as
  // (30, 30). The next misses the child and reaches the parent as (10, 10).
  HeadlessClick(150, 160);
  HeadlessClick(110, 110);
  HeadlessRunUntilIdle();
  ASSERT_EQ(child.Count(WM_LBUTTONDOWN), 1);
  EXPECT_EQ(child.Last(WM_LBUTTONDOWN)->lParam, MAKELPARAM(30, 30));
  EXPECT_EQ(child.Last(WM_LBUTTONDOWN)->wParam, MK_LBUTTON);
  // wParam holds the buttons still down after the event, so it is 0 once the only one has been let
  // go.
  EXPECT_EQ(child.Last(WM_LBUTTONUP)->wParam, 0u);
  EXPECT_EQ(child.Count(WM_MOUSEACTIVATE), 1);
  EXPECT_EQ(top.Count(WM_LBUTTONDOWN), 1);
  EXPECT_EQ(top.Last(WM_LBUTTONDOWN)->lParam, MAKELPARAM(10, 10));

  // With the capture, even a point outside goes to the capturing window.
  child.SetCapture();
  HeadlessClick(5, 5, VK_RBUTTON);
  HeadlessRunUntilIdle();
  ASSERT_EQ(child.Count(WM_RBUTTONDOWN), 1);
  // 5 - 120 = -115 and 5 - 130 = -125. Points left of or above the window are negative, and each
  // is packed as the low 16 bits of its value.
  EXPECT_EQ(child.Last(WM_RBUTTONDOWN)->lParam, MAKELPARAM(static_cast<WORD>(-115), static_cast<WORD>(-125)));
  ReleaseCapture();
  EXPECT_EQ(child.Count(WM_CAPTURECHANGED), 1);
}

TEST_F(WindowTest, DoubleClicksNeedTheClassStyleAndComeInTime) {
  // Registered without CS_DBLCLKS, the one difference that matters between the two windows.
  EXPECT_TRUE(RegisterWindowClass(WNDCLASSINFO{"NoDbl", 0, CLR_NONE, nullptr}));
  CLogWnd dbl, plain;
  ASSERT_TRUE(dbl.CreatePopup(RECT{0, 0, 100, 100}));  // the default class has double clicks
  ASSERT_TRUE(plain.CreateEx(0, "NoDbl", "", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, nullptr, nullptr));
  HeadlessDoubleClick(10, 10);
  HeadlessDoubleClick(210, 10);
  HeadlessRunUntilIdle();
  EXPECT_EQ(MessagesOf(dbl.log, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
  // Without the style the second press arrives as another plain button-down, so no press is lost.
  EXPECT_EQ(plain.Count(WM_LBUTTONDOWN), 2);
  EXPECT_EQ(plain.Count(WM_LBUTTONDBLCLK), 0);
  HeadlessClick(10, 10);
  // One millisecond past the limit, so the second click starts afresh; the count of double clicks
  // stays at 1.
  HeadlessAdvanceClock(GetDoubleClickTime() + 1);
  HeadlessClick(10, 10);
  HeadlessRunUntilIdle();
  EXPECT_EQ(dbl.Count(WM_LBUTTONDBLCLK), 1);
}

TEST_F(WindowTest, KeysGoToTheFocusAndFocusFollowsActivationAndEnabling) {
  CLogWnd a, b, edit;
  ASSERT_TRUE(a.CreatePopup(RECT{0, 0, 100, 100}));
  EXPECT_EQ(CWnd::GetActiveWindow(), &a);
  EXPECT_EQ(CWnd::GetFocus(), &a);
  ASSERT_TRUE(edit.CreateChild(&a, RECT{0, 0, 50, 20}, 1));
  edit.SetFocus();
  EXPECT_EQ(a.Last(WM_KILLFOCUS)->wParam, reinterpret_cast<WPARAM>(edit.m_hWnd));
  EXPECT_EQ(edit.Count(WM_SETFOCUS), 1);
  // Gives WM_KEYDOWN, WM_CHAR and WM_KEYUP in that order. The typed text that follows has no key
  // messages, just one WM_CHAR for each of its two bytes, the last being 0xA1.
  HeadlessKeyPress('Q');  // no edit takes text input: the key makes its character
  HeadlessTypeText("\xB0\xA1");
  HeadlessRunUntilIdle();
  EXPECT_EQ(MessagesOf(edit.log, {WM_KEYDOWN, WM_KEYUP, WM_CHAR}),
            (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_CHAR, WM_CHAR}));
  EXPECT_EQ(edit.Last(WM_CHAR)->wParam, 0xA1u);
  EXPECT_EQ(a.Count(WM_KEYDOWN), 0);

  ASSERT_TRUE(b.CreatePopup(RECT{200, 0, 300, 100}));  // shown: it becomes active and takes the focus
  EXPECT_EQ(CWnd::GetActiveWindow(), &b);
  EXPECT_EQ(CWnd::GetFocus(), &b);
  EXPECT_EQ(LOWORD(a.Last(WM_ACTIVATE)->wParam), WA_INACTIVE);
  // The point lies in edit, a child of a, so the child gets the click while its top-level window
  // becomes the active one.
  HeadlessClick(10, 10);  // a click activates the window again
  HeadlessRunUntilIdle();
  EXPECT_EQ(edit.Count(WM_LBUTTONDOWN), 1);
  EXPECT_EQ(CWnd::GetActiveWindow(), &a);
  EXPECT_EQ(LOWORD(a.Last(WM_ACTIVATE)->wParam), WA_CLICKACTIVE);
  edit.SetFocus();
  // The focus is in a child, yet disabling the top-level window takes it away as well.
  a.EnableWindow(FALSE);
  EXPECT_EQ(CWnd::GetFocus(), nullptr);
  HeadlessClick(10, 10);  // a disabled window takes no clicks
  HeadlessKeyPress('Q');
  HeadlessRunUntilIdle();
  EXPECT_EQ(edit.Count(WM_LBUTTONDOWN), 1);
  // Still the one from the first Q: with no focus the second key press reaches nobody here.
  EXPECT_EQ(edit.Count(WM_KEYDOWN), 1);
  // b is made active first, so that its end forces a search for a successor. The only candidate,
  // a, is disabled and must not be chosen.
  b.SetActiveWindow();
  b.DestroyWindow();
  EXPECT_EQ(CWnd::GetActiveWindow(), nullptr);  // the only other window is disabled
}

TEST_F(WindowTest, MinimisingAndRestoring) {
  CLogWnd w;
  ASSERT_TRUE(w.CreatePopup(RECT{10, 10, 110, 110}));
  w.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_TRUE(w.IsIconic());
  EXPECT_FALSE(w.IsWindowVisible());
  EXPECT_EQ(w.Last(WM_SIZE)->wParam, SIZE_MINIMIZED);
  w.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
  EXPECT_FALSE(w.IsIconic());
  EXPECT_TRUE(w.IsWindowVisible());
  EXPECT_EQ(w.Last(WM_SIZE)->wParam, SIZE_RESTORED);
  w.ShowWindow(SW_MAXIMIZE);
  EXPECT_TRUE(w.IsZoomed());
  CRect r;
  w.GetWindowRect(&r);
  // A maximised window reaches beyond the screen by the width of a sizing frame on each side.
  EXPECT_EQ(r.Width(), GetScreenWidth() + 2 * GetSystemMetrics(SM_CXFRAME));
  w.ShowWindow(SW_RESTORE);
  w.GetWindowRect(&r);
  // The normal rectangle has to survive both the minimising and the maximising to come back
  // unchanged.
  EXPECT_EQ(r, CRect(10, 10, 110, 110));
}

TEST_F(WindowTest, TheDesktopWindowFollowsTheMainWindowAndComesToTheFront) {
  CWinApp app;
  CLogWnd main, other;
  ASSERT_TRUE(main.CreatePopup(RECT{0, 0, 200, 200}));
  ASSERT_TRUE(other.CreatePopup(RECT{10, 10, 60, 60}));
  // Ties the desktop's window to main; minimising any other window must not touch it.
  app.m_pMainWnd = &main;
  // Another window minimised leaves the desktop window alone.
  other.ShowWindow(SW_MINIMIZE);
  EXPECT_FALSE(HeadlessDesktopWindowMinimized());
  main.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_TRUE(HeadlessDesktopWindowMinimized());
  // A second start's call: the main window restored, then brought forward with the desktop's.
  main.ShowWindow(SW_RESTORE);
  EXPECT_FALSE(HeadlessDesktopWindowMinimized());
  // Restoring alone does not bring the desktop window forward. Only SetForegroundWindow raises the
  // count, and by one.
  EXPECT_EQ(HeadlessDesktopWindowBroughtToFront(), 0);
  main.SetForegroundWindow();
  EXPECT_EQ(HeadlessDesktopWindowBroughtToFront(), 1);
  EXPECT_EQ(CWnd::GetActiveWindow(), &main);
  // Both windows are destroyed at the end of the scope, before app. With the pointer cleared,
  // main's end is no longer that of the application's main window, which would ask to quit.
  app.m_pMainWnd = nullptr;
}

}  // namespace
