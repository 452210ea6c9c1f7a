// Loops: nested pumps, modal loops, the quit request, the virtual clock, the tick guard.
#include <chrono>

#include "platform/core_fixture.h"

namespace {

constexpr UINT WM_START = WM_USER + 10;

using LoopTest = HeadlessTest;

// Counts its timer ticks by loop depth and opens a nested wait on chosen ticks.
class CNestingWnd : public CWnd {
 public:
  std::vector<int> tickDepths;
  std::vector<DWORD> tickTimes;
  std::vector<std::pair<int, DWORD>> nestAt;  // tick number -> wait to open then

 protected:
  void OnTimer(UINT_PTR) {
    tickDepths.push_back(AfxGetLoopDepth());
    tickTimes.push_back(GetTickCount());
    for (const auto& [tick, ms] : nestAt)
      if (tick == static_cast<int>(tickDepths.size())) PumpWait(ms);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNestingWnd, CWnd)
  ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(LoopTest, TimersKeepFiringInPumpsNestedThreeDeep) {
  CNestingWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  w.nestAt = {{2, 300}, {4, 300}};  // tick 2 (t = 100) waits to 400; inside, tick 4 (t = 200) waits to 500
  w.SetTimer(1, 50);
  const DWORD t0 = GetTickCount();
  const auto real0 = std::chrono::steady_clock::now();
  EXPECT_TRUE(PumpWait(1000));
  EXPECT_EQ(GetTickCount() - t0, 1000u);
  ASSERT_EQ(w.tickTimes.size(), 20u);  // every 50 ms, at every depth
  for (std::size_t i = 0; i < w.tickTimes.size(); ++i) EXPECT_EQ(w.tickTimes[i] - t0, 50 * (i + 1));
  const std::vector<int> expected{1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(w.tickDepths, expected);
  EXPECT_LT(std::chrono::steady_clock::now() - real0, std::chrono::milliseconds(500));
}

TEST_F(LoopTest, ThePumpsTellDispatchedEmptyAndQuit) {
  CLogWnd w;
  ASSERT_TRUE(w.CreatePopup(RECT{0, 0, 10, 10}, WS_POPUP));
  w.PostMessage(WM_USER);
  w.PostMessage(WM_USER);
  w.PostMessage(WM_USER);
  EXPECT_EQ(PumpOneMessage(), PumpResult::Dispatched);
  EXPECT_EQ(w.Count(WM_USER), 1);
  EXPECT_TRUE(PumpPending());
  EXPECT_EQ(w.Count(WM_USER), 3);
  EXPECT_EQ(PumpOneMessage(), PumpResult::Empty);
  PostQuitMessage(2);
  w.PostMessage(WM_USER);
  EXPECT_FALSE(PumpPending());
  EXPECT_EQ(w.Count(WM_USER), 4);
  EXPECT_EQ(PumpOneMessage(), PumpResult::Quit);
  EXPECT_FALSE(AfxPumpMessage());
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 2u);
}

TEST_F(LoopTest, AWaitOfThreeSecondsJumpsTheClockAtOnce) {
  const DWORD t0 = GetTickCount();
  const auto real0 = std::chrono::steady_clock::now();
  EXPECT_TRUE(PumpWait(3000));
  EXPECT_EQ(GetTickCount() - t0, 3000u);
  EXPECT_LT(std::chrono::steady_clock::now() - real0, std::chrono::milliseconds(200));
}

TEST_F(LoopTest, TheLocalTimeIsFixedOnTheVirtualClockAndSettable) {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  EXPECT_EQ(t.wYear, 2000);
  EXPECT_EQ(t.wMonth, 1);
  EXPECT_EQ(t.wDay, 1);
  EXPECT_EQ(t.wHour, 0);
  EXPECT_EQ(t.wMinute, 0);
  EXPECT_TRUE(PumpWait(120000));  // the virtual clock moves, the local time does not
  SYSTEMTIME later{};
  GetLocalTime(&later);
  EXPECT_EQ(later.wMinute, 0);

  const SYSTEMTIME chosen = {1998, 7, 3, 15, 21, 45, 0, 0};
  SetFixedLocalTime(&chosen);
  GetLocalTime(&t);
  EXPECT_EQ(t.wYear, 1998);
  EXPECT_EQ(t.wMonth, 7);
  EXPECT_EQ(t.wDay, 15);
  EXPECT_EQ(t.wHour, 21);
  EXPECT_EQ(t.wMinute, 45);
  SetFixedLocalTime(nullptr);
  GetLocalTime(&t);
  EXPECT_EQ(t.wYear, 2000);
}

TEST(LocalTime, OnTheRealClockItIsTheMachinesTime) {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  EXPECT_GE(t.wYear, 2024);
  EXPECT_TRUE(t.wMonth >= 1 && t.wMonth <= 12);
  EXPECT_TRUE(t.wDay >= 1 && t.wDay <= 31);
  EXPECT_LE(t.wHour, 23);
  EXPECT_LE(t.wMinute, 59);
}

TEST_F(LoopTest, PumpWhileWaitsForAScheduledActionAndEndsWhenDone) {
  bool done = false;
  HeadlessSchedule(700, [&] { done = true; });
  const DWORD t0 = GetTickCount();
  EXPECT_TRUE(PumpWhile([&] { return !done; }));
  EXPECT_EQ(GetTickCount() - t0, 700u);
}

TEST_F(LoopTest, APumpWithNothingEverToComeAsksToQuitInsteadOfHanging) {
  EXPECT_FALSE(PumpWhile([] { return true; }));
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));  // posted again for the loops outside
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(static_cast<int>(msg.wParam), -1);
}

// A dialog that ends itself from its timer.
class CTimedDlg : public CDialog {
 public:
  using CDialog::CDialog;
  int ticks = 0;
  BOOL frameEnabledInside = TRUE;

 protected:
  BOOL OnInitDialog() override {
    SetTimer(1, 100);
    return TRUE;
  }
  void OnTimer(UINT_PTR) {
    frameEnabledInside = AfxGetMainWnd()->IsWindowEnabled();
    if (++ticks == 3) EndDialog(42);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTimedDlg, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(LoopTest, AModalLoopEndsFromATimerAndGivesTheOwnerBack) {
  SetDialogBuilder(BuildPlainDialog);
  CWinApp app;
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "frame", WS_POPUP | WS_VISIBLE));
  app.m_pMainWnd = frame;
  CLogWnd child;
  ASSERT_TRUE(child.CreateChild(frame, RECT{0, 0, 100, 100}, 5));
  HeadlessSchedule(50, [] { HeadlessClick(20, 20); });  // the frame is disabled: dropped
  CTimedDlg dlg(77, frame);
  const DWORD t0 = GetTickCount();
  EXPECT_EQ(dlg.DoModal(), 42);
  EXPECT_EQ(GetTickCount() - t0, 300u);
  EXPECT_EQ(dlg.ticks, 3);
  EXPECT_FALSE(dlg.frameEnabledInside);
  EXPECT_TRUE(frame->IsWindowEnabled());
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::GetActiveWindow(), frame);
  EXPECT_EQ(child.Count(WM_LBUTTONDOWN), 0);
  HeadlessClick(20, 20);
  HeadlessRunUntilIdle();
  EXPECT_EQ(child.Count(WM_LBUTTONDOWN), 1);
}

TEST_F(LoopTest, EndDialogDuringInitSkipsTheLoop) {
  SetDialogBuilder(BuildPlainDialog);
  struct CQuickDlg : CDialog {
    BOOL OnInitDialog() override {
      EndDialog(9);
      return TRUE;
    }
  } dlg;
  const DWORD t0 = GetTickCount();
  EXPECT_EQ(dlg.DoModal(), 9);
  EXPECT_EQ(GetTickCount(), t0);
}

// An application whose posted start message opens an inner wait; the quit comes inside it.
class CQuitApp : public CWinApp {
 public:
  BOOL innerPumpSawQuit = FALSE;
  int innerDepth = 0;
  BOOL OnIdle(LONG lCount) override {
    CWinApp::OnIdle(lCount);
    return FALSE;
  }
};

class CStarterWnd : public CWnd {
 public:
  CQuitApp* app = nullptr;
  bool modal = false;

 protected:
  LRESULT OnStart(WPARAM, LPARAM) {
    HeadlessSchedule(100, [] { PostQuitMessage(7); });
    if (modal) {
      CDialog dlg(5, this);
      app->innerPumpSawQuit = dlg.DoModal() == -1;
    } else {
      app->innerDepth = AfxGetLoopDepth() + 1;
      app->innerPumpSawQuit = !PumpWait(1000);
    }
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStarterWnd, CWnd)
  ON_MESSAGE(WM_START, OnStart)
END_MESSAGE_MAP()

TEST_F(LoopTest, TheOuterLoopSeesAQuitThatAnInnerPumpTook) {
  SetDialogBuilder(BuildPlainDialog);
  for (bool modal : {false, true}) {
    SCOPED_TRACE(modal ? "modal loop" : "timed wait");
    CQuitApp app;
    CStarterWnd w;
    w.app = &app;
    w.modal = modal;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    w.PostMessage(WM_START);
    const DWORD t0 = GetTickCount();
    EXPECT_EQ(app.Run(), 7);
    EXPECT_TRUE(app.innerPumpSawQuit);
    EXPECT_LT(GetTickCount() - t0, 200u);  // the inner wait did not run out its time
    if (!modal) {
      EXPECT_EQ(app.innerDepth, 2);
    }
    EXPECT_EQ(AfxGetLoopDepth(), 0);
  }
}

// The game's tick: guarded, counted, and on its first pass it waits in a nested pump, inside
// which someone asks the application for idle time again.
class CTickApp : public CWinApp {
 public:
  int ticks = 0;
  int refusedInTick = 0;
  int refusedNested = 0;
  BOOL OnIdle(LONG lCount) override {
    CWinApp::OnIdle(lCount);
    CTickGuard guard;
    if (!guard) {
      ++(CTickGuard::InTick() ? refusedInTick : refusedNested);
      return TRUE;
    }
    ++ticks;
    if (ticks == 1) {
      HeadlessSchedule(10, [this] { OnIdle(0); });  // from inside the tick's own wait
      PumpWait(50);
    }
    if (ticks == 5) PostQuitMessage(0);
    return TRUE;
  }
};

class CIdleAskerWnd : public CWnd {
 protected:
  LRESULT OnStart(WPARAM, LPARAM) {  // a handler (not a tick) that waits; idle is asked for inside
    HeadlessSchedule(10, [] { AfxGetApp()->OnIdle(0); });
    PumpWait(50);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleAskerWnd, CWnd)
  ON_MESSAGE(WM_START, OnStart)
END_MESSAGE_MAP()

TEST_F(LoopTest, TheTickNeverRunsFromANestedPump) {
  CTickApp app;
  CIdleAskerWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  w.PostMessage(WM_START);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.ticks, 5);
  EXPECT_EQ(app.refusedInTick, 1);
  EXPECT_EQ(app.refusedNested, 1);
}

TEST_F(LoopTest, RunCallsOnIdleWithAGrowingCountThatRestartsAfterAMessage) {
  struct CCountApp : CWinApp {
    std::vector<LONG> counts;
    CWnd* target = nullptr;
    BOOL OnIdle(LONG lCount) override {
      counts.push_back(lCount);
      if (counts.size() == 3) target->PostMessage(WM_USER);
      if (counts.size() == 6) PostQuitMessage(0);
      return TRUE;
    }
  } app;
  CLogWnd w;
  ASSERT_TRUE(w.CreatePopup(RECT{0, 0, 10, 10}, WS_POPUP));
  HeadlessRunUntilIdle();
  app.target = &w;
  app.Run();
  EXPECT_EQ(app.counts, (std::vector<LONG>{0, 1, 2, 0, 1, 2}));
  EXPECT_EQ(w.Count(WM_USER), 1);
}

TEST_F(LoopTest, AnIdlePassWithNothingToDoRestsUntilTheNextFrameInputOrTimer) {
  struct CRestApp : CWinApp {
    bool rest = true;
    int passes = 0;
    BOOL OnIdle(LONG) override {
      ++passes;
      if (rest) AfxIdleRest();
      return TRUE;
    }
  };
  const auto passesIn = [](bool rest, DWORD ms) {
    CRestApp app;
    app.rest = rest;
    HeadlessSchedule(ms, [] { PostQuitMessage(0); });
    app.Run();
    return app.passes;
  };
  // A second of resting passes is one a frame; a second of working passes is many more.
  const int resting = passesIn(true, 1000);
  EXPECT_GE(resting, 1000 / static_cast<int>(kIdleRestMs + 2));  // each empty poll lets 1 ms pass
  EXPECT_LE(resting, 1000 / static_cast<int>(kIdleRestMs) + 2);
  EXPECT_GE(passesIn(false, 1000), 900);

  // A timer wakes a resting loop at once: the pass after it comes when the timer fired.
  CLogWnd w;
  ASSERT_TRUE(w.CreatePopup(RECT{0, 0, 10, 10}, WS_POPUP));
  HeadlessRunUntilIdle();
  struct CTimerApp : CWinApp {
    std::vector<DWORD> times;
    BOOL OnIdle(LONG lCount) override {
      if (lCount == 0) times.push_back(GetTickCount());
      AfxIdleRest();
      return TRUE;
    }
  } app;
  const DWORD start = GetTickCount();
  w.SetTimer(1, 10);
  HeadlessSchedule(30, [] { PostQuitMessage(0); });
  app.Run();
  ASSERT_GE(app.times.size(), 3u);
  // The first pass after the timer's first message comes before the rest would have ended.
  EXPECT_GE(app.times[1] - start, 10u);
  EXPECT_LT(app.times[1] - app.times[0], kIdleRestMs);
}

}  // namespace
