// The message queue: send against post, the order of kinds, filters, timers, quit.
#include "platform/core_fixture.h"

namespace {

constexpr UINT WM_A = WM_USER + 1;
constexpr UINT WM_B = WM_USER + 2;
constexpr UINT WM_C = WM_USER + 3;

using MessageTest = HeadlessTest;

TEST_F(MessageTest, SendRunsAtOncePostWaitsForThePump) {
  CLogWnd w;
  ASSERT_TRUE(w.CreatePopup(RECT{0, 0, 10, 10}, WS_POPUP));
  EXPECT_TRUE(PostMessage(w.m_hWnd, WM_A, 1, 0));
  EXPECT_EQ(w.SendMessage(WM_B, 2), 0);
  EXPECT_TRUE(w.PostMessage(WM_C, 3));
  // Nothing has been pumped yet, so only the sent WM_B has reached the window; both posts wait in
  // one queue and later come out in posting order, whether posted by handle or through the object.
  EXPECT_EQ(MessagesOf(w.log, {WM_A, WM_B, WM_C}), (std::vector<UINT>{WM_B}));
  HeadlessRunUntilIdle();
  EXPECT_EQ(MessagesOf(w.log, {WM_A, WM_B, WM_C}), (std::vector<UINT>{WM_B, WM_A, WM_C}));
  EXPECT_EQ(w.Last(WM_C)->wParam, 3u);
}

TEST_F(MessageTest, KindsComeInWindowsOrder) {
  std::vector<Logged> shared;
  CLogWnd w(&shared);
  ASSERT_TRUE(w.CreatePopup(RECT{0, 0, 100, 100}));
  // Takes whatever creating the window queued, so the list below holds only the five messages
  // raised from here on.
  HeadlessRunUntilIdle();
  shared.clear();
  // The sources are raised roughly in reverse of the expected order, timer first and quit last, so
  // arrival order alone could not give the result.
  w.SetTimer(1, 10);
  Sleep(20);  // the timer is due
  w.Invalidate();
  HeadlessMouseMove(5, 5);
  w.PostMessage(WM_A);
  PostQuitMessage(3);
  std::vector<UINT> taken;
  MSG msg;
  // Five messages are expected; the limit of 10 ends the loop if a paint or timer kept coming
  // back.
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && taken.size() < 10) {
    taken.push_back(msg.message);
    // A paint stays pending until the window has handled it, so without the dispatch WM_PAINT
    // would be taken again and again. WM_QUIT belongs to no window.
    if (msg.message != WM_QUIT) DispatchMessage(&msg);
  }
  EXPECT_EQ(taken, (std::vector<UINT>{WM_A, WM_QUIT, WM_MOUSEMOVE, WM_PAINT, WM_TIMER}));
}

TEST_F(MessageTest, PeekFiltersByRangeAndWindowAndCanLeaveTheMessage) {
  CLogWnd a, b;
  ASSERT_TRUE(a.CreatePopup(RECT{0, 0, 10, 10}, WS_POPUP));
  ASSERT_TRUE(b.CreatePopup(RECT{0, 0, 10, 10}, WS_POPUP));
  a.PostMessage(WM_A);
  b.PostMessage(WM_B);
  a.PostMessage(WM_C);
  MSG msg;
  // PM_NOREMOVE leaves WM_C queued, so the same filter finds it once more below; the third peek
  // fails because there was only one.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_C, WM_C, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_C);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_C, WM_C, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_C, WM_C, PM_REMOVE));
  // A range of 0, 0 lets every message number through. The window filter alone skips WM_A, which
  // was posted earlier but to the other window.
  ASSERT_TRUE(PeekMessage(&msg, b.m_hWnd, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_B);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_A);
  EXPECT_EQ(msg.hwnd, a.m_hWnd);
}

TEST_F(MessageTest, MessagesToADestroyedWindowGoNowhere) {
  auto* w = new CLogWnd;
  ASSERT_TRUE(w->CreatePopup(RECT{0, 0, 10, 10}, WS_POPUP));
  const HWND h = w->m_hWnd;
  // Queued while the handle is still good. The post after the delete is refused and adds nothing,
  // so the final drain counts exactly 1.
  PostMessage(h, WM_A, 0, 0);
  delete w;  // destroys the window
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(SendMessage(h, WM_A, 0, 0), 0);
  EXPECT_FALSE(PostMessage(h, WM_A, 0, 0));
  EXPECT_EQ(HeadlessRunUntilIdle(), 1);  // the message left behind is taken and dropped
  EXPECT_EQ(CWnd::FromHandle(h), nullptr);
}

TEST_F(MessageTest, ADueTimerYieldsOneMessageHoweverLateItIsTaken) {
  CLogWnd w;
  ASSERT_TRUE(w.CreatePopup(RECT{0, 0, 10, 10}, WS_POPUP));
  EXPECT_EQ(w.SetTimer(7, 100), 7u);
  // Ten periods of 100 ms go by without a pump, since Sleep moves the clock but dispatches
  // nothing; one WM_TIMER stands for them all.
  Sleep(1000);
  HeadlessRunUntilIdle();
  ASSERT_EQ(w.Count(WM_TIMER), 1);
  EXPECT_EQ(w.Last(WM_TIMER)->wParam, 7u);
  HeadlessAdvanceClock(99);
  EXPECT_EQ(w.Count(WM_TIMER), 1);
  HeadlessAdvanceClock(1);
  EXPECT_EQ(w.Count(WM_TIMER), 2);
  // HeadlessAdvanceClock dispatches as it goes, unlike Sleep: the 250 ms cross two periods and
  // deliver both ticks, taking the count from 2 to 4.
  HeadlessAdvanceClock(250);
  EXPECT_EQ(w.Count(WM_TIMER), 4);
}

TEST_F(MessageTest, KilledOrDestroyedTimersStopEvenWhenDue) {
  CLogWnd w;
  ASSERT_TRUE(w.CreatePopup(RECT{0, 0, 10, 10}, WS_POPUP));
  w.SetTimer(1, 50);
  w.SetTimer(2, 50);
  // Both timers are now due but neither message has been taken, so killing timer 1 must also drop
  // its waiting tick.
  Sleep(60);
  EXPECT_TRUE(w.KillTimer(1));
  EXPECT_FALSE(w.KillTimer(1));
  HeadlessRunUntilIdle();
  ASSERT_EQ(w.Count(WM_TIMER), 1);
  EXPECT_EQ(w.Last(WM_TIMER)->wParam, 2u);
  w.DestroyWindow();
  HeadlessAdvanceClock(500);
  EXPECT_EQ(w.Count(WM_TIMER), 1);
}

TEST_F(MessageTest, SettingATimerAgainRestartsItAndShortIntervalsAreRaised) {
  CLogWnd w;
  ASSERT_TRUE(w.CreatePopup(RECT{0, 0, 10, 10}, WS_POPUP));
  w.SetTimer(1, 100);
  HeadlessAdvanceClock(80);
  // The same id replaces the timer instead of adding one: set again at 80, it is due at 180. At
  // 160 nothing has come, though the first setting would have fired at 100.
  w.SetTimer(1, 100);
  HeadlessAdvanceClock(80);
  EXPECT_EQ(w.Count(WM_TIMER), 0);
  HeadlessAdvanceClock(20);
  EXPECT_EQ(w.Count(WM_TIMER), 1);
  // An interval of 1 is raised to 10 ms, so 9 ms bring nothing and the tenth brings the tick.
  // Timer 1 is not due again in that time and does not disturb the count.
  w.SetTimer(2, 1);
  HeadlessAdvanceClock(9);
  EXPECT_EQ(w.Count(WM_TIMER), 1);
  HeadlessAdvanceClock(1);
  EXPECT_EQ(w.Count(WM_TIMER), 2);
}

// A timer procedure is a plain function with no room for a context pointer, so its calls are
// collected in a global that the test clears first.
std::vector<UINT_PTR> g_procCalls;
void RecordTimerProc(HWND, UINT message, UINT_PTR id, DWORD) {
  if (message == WM_TIMER) g_procCalls.push_back(id);
}

TEST_F(MessageTest, ATimerProcedureIsCalledInsteadOfTheWindow) {
  g_procCalls.clear();
  CLogWnd w;
  ASSERT_TRUE(w.CreatePopup(RECT{0, 0, 10, 10}, WS_POPUP));
  // Without a window the id passed in is not used; SetTimer returns a new one, which is what the
  // procedure receives and what KillTimer needs.
  const UINT_PTR a = SetTimer(nullptr, 0, 30, RecordTimerProc);
  const UINT_PTR b = SetTimer(nullptr, 0, 30, RecordTimerProc);
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  w.SetTimer(5, 30, RecordTimerProc);
  HeadlessAdvanceClock(30);
  // All three fall due at the same moment and run in the order they were set.
  EXPECT_EQ(g_procCalls, (std::vector<UINT_PTR>{a, b, 5}));
  EXPECT_EQ(w.Count(WM_TIMER), 0);
  EXPECT_TRUE(KillTimer(nullptr, a));
}

TEST_F(MessageTest, QuitComesAfterPostedMessagesAndOnlyOnce) {
  CLogWnd w;
  ASSERT_TRUE(w.CreatePopup(RECT{0, 0, 10, 10}, WS_POPUP));
  // Quit is a single pending request, not a queue entry: the second call replaces code 4 with 5,
  // and WM_A still comes first although it was posted later.
  PostQuitMessage(4);
  PostQuitMessage(5);
  w.PostMessage(WM_A);
  MSG msg;
  ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, WM_A);
  EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), FALSE);
  EXPECT_EQ(msg.wParam, 5u);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageTest, TranslateMakesLettersOnlyWhileNoEditTakesTextInput) {
  CLogWnd w;
  ASSERT_TRUE(w.CreatePopup(RECT{0, 0, 100, 40}));
  MSG enter{w.m_hWnd, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
  MSG letter{w.m_hWnd, WM_KEYDOWN, 'A', 1, 0, {}};
  MSG digit{w.m_hWnd, WM_KEYDOWN, '7', 1, 0, {}};
  MSG arrow{w.m_hWnd, WM_KEYDOWN, VK_LEFT, 1, 0, {}};
  // The key messages are built by hand and never queued; TranslateMessage posts a WM_CHAR for each
  // that has a character, seen only after the pump. Key 'A' gives 'a' as no shift is down.
  EXPECT_TRUE(TranslateMessage(&enter));
  EXPECT_TRUE(TranslateMessage(&letter));
  EXPECT_TRUE(TranslateMessage(&digit));
  EXPECT_FALSE(TranslateMessage(&arrow));
  HeadlessRunUntilIdle();
  std::vector<WPARAM> chars;
  for (const Logged& l : w.log)
    if (l.message == WM_CHAR) chars.push_back(l.wParam);
  EXPECT_EQ(chars, (std::vector<WPARAM>{'\r', 'a', '7'}));
  // While an edit has the focus the characters come from the desktop's text input.
  const HWND edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, w.m_hWnd, nullptr, nullptr);
  SetFocus(edit);
  EXPECT_FALSE(TranslateMessage(&letter));
  EXPECT_TRUE(TranslateMessage(&enter));
}

TEST_F(MessageTest, AnEmptyPollMovesTheVirtualClockByOneMillisecond) {
  const DWORD t0 = GetTickCount();
  MSG msg;
  // On a virtual clock, a loop that polls until some time has passed would otherwise spin forever.
  // Five empty polls make 5 ms, and the sleep then adds exactly 3000.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(GetTickCount() - t0, 5u);
  Sleep(3000);
  EXPECT_EQ(GetTickCount() - t0, 3005u);
  EXPECT_EQ(timeGetTime(), GetTickCount());
}

}  // namespace
