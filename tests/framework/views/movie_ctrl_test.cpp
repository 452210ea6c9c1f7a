// Movies in a game view and in a movie control: pictures at their times read back from the
// screen, the end notice and a replay, the repeat option, stops by click, a second open, the
// wait, refused files, the control's sizes and class, and a screenshot of a movie in a view
// (into $TARVAS3_SCREENSHOT_DIR, else a temporary folder):
//   TARVAS3_SCREENSHOT_DIR=/tmp/shots build/test/tests/test_framework --gtest_filter='MovieViewTest.Screenshot*'
#include <functional>

#include "game_view_fixture.h"

namespace {

using movie_test::MovieSpec;

// A parent that notes the control's notifications and answers the end notice as told.
class CNotedParent : public CWnd {
 public:
  struct Note {
    WORD code;
    LPARAM lParam;
  };
  std::vector<Note> notes;
  LRESULT endAnswer = 0;
  int Count(WORD code) const {
    int n = 0;
    for (const Note& note : notes) n += note.code == code;
    return n;
  }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) != 7) return CWnd::OnCommand(wParam, lParam);
    notes.push_back(Note{HIWORD(wParam), lParam});
    return HIWORD(wParam) == MVN_ENDED ? endAnswer != 0 : TRUE;
  }
};

class MovieViewTest : public GameViewTest {
 protected:
  void SetUp() override {
    GameViewTest::SetUp();
    MovieSpec spec;
    spec.width = 80;
    spec.height = 60;
    WriteMovie("Op.avi", spec);
  }
  // The colour at a client point of a window.
  static COLORREF Pixel(CWnd* w, int x, int y) { return At(w, x, y); }
  CWnd* MovieWindow(CGameView* view) { return view->GetDlgItem(static_cast<int>(CGameView::kMovieId)); }
  // The centre of the view's client area.
  static CPoint Centre(CWnd* w) {
    RECT r;
    w->GetClientRect(&r);
    return CPoint(r.right / 2, r.bottom / 2);
  }
  void ClickAt(CWnd* w, CPoint p, UINT button = 0x01) {
    w->ClientToScreen(&p);
    HeadlessClick(p.x, p.y, button);
    HeadlessRunUntilIdle();
  }
  std::unique_ptr<CNotedParent> MakeParent() {
    auto parent = std::make_unique<CNotedParent>();
    EXPECT_TRUE(parent->CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    return parent;
  }
};

TEST_F(MovieViewTest, EachPictureShowsInTheViewAtItsTimeAndTheMovieStopsAtItsEnd) {
  CGameView* view = MakeFrame(320, 240);
  ASSERT_TRUE(view->PlayMovie("D:\\op.avi", 0, MVO_WINDOW, nullptr, 1000));
  CWnd* movie = MovieWindow(view);
  ASSERT_NE(movie, nullptr);
  RECT r;
  movie->GetClientRect(&r);
  RECT client;
  view->GetClientRect(&client);
  EXPECT_TRUE(EqualRect(&r, &client));  // the control fills the client area
  HeadlessRunUntilIdle();
  const CPoint centre = Centre(view);
  for (int frame = 0; frame < 4; ++frame) {
    EXPECT_EQ(Pixel(view, centre.x, centre.y), MovieRgb(kMovieColours[frame])) << frame;
    // The video is centred: 80 x 60 in the middle, the rest black.
    EXPECT_EQ(Pixel(view, centre.x - 39, centre.y - 29), MovieRgb(kMovieColours[frame]));
    EXPECT_EQ(Pixel(view, centre.x - 41, centre.y), RGB(0, 0, 0));
    HeadlessAdvanceClock(100);
  }
  // The end: the view lets the movie go and shows its picture again.
  HeadlessRunUntilIdle();
  EXPECT_FALSE(view->IsMoviePlaying());
  EXPECT_EQ(view->GetMovie(), nullptr);
  EXPECT_EQ(MovieWindow(view), nullptr);
  EXPECT_EQ(MovieDeviceCount(), 0);
  EXPECT_EQ(Pixel(view, 0, 0), TableRgb(20));
}

TEST_F(MovieViewTest, FlagTwoPlaysTheMovieAgainAtItsEnd) {
  CGameView* view = MakeFrame(320, 240);
  ASSERT_TRUE(view->PlayMovie("D:\\Op.avi", GVMF_REPLAY, MVO_WINDOW, nullptr, 1000));
  const CPoint centre = Centre(view);
  HeadlessAdvanceClock(450);
  EXPECT_TRUE(view->IsMoviePlaying());
  EXPECT_EQ(Pixel(view, centre.x, centre.y), MovieRgb(kMovieColours[0]));
  HeadlessAdvanceClock(100);
  EXPECT_EQ(Pixel(view, centre.x, centre.y), MovieRgb(kMovieColours[1]));
  HeadlessAdvanceClock(2000);
  EXPECT_TRUE(view->IsMoviePlaying());
  view->StopMovie();
  EXPECT_FALSE(view->IsMoviePlaying());
  EXPECT_EQ(MovieDeviceCount(), 0);
}

TEST_F(MovieViewTest, ClicksStopTheMovieAsTheFlagsSay) {
  struct Case {
    UINT flags;
    bool leftStops;
    bool rightStops;
  } cases[] = {{0, false, false}, {GVMF_STOP_ON_LEFT, true, false}, {GVMF_STOP_ON_RIGHT, false, true},
               {GVMF_REPLAY | GVMF_STOP_ON_LEFT | GVMF_STOP_ON_RIGHT, true, true}};
  CGameView* view = MakeFrame(320, 240);
  for (const Case& c : cases) {
    for (UINT button : {0x01u /* left */, 0x02u /* right */}) {
      SCOPED_TRACE(testing::Message() << "flags " << c.flags << " button " << button);
      ASSERT_TRUE(view->PlayMovie("D:\\Op.avi", c.flags, MVO_WINDOW, nullptr, 1000));
      HeadlessAdvanceClock(50);
      // Beside the video as well as on it: the control tells the view of either.
      ClickAt(view, CPoint(5, 5), button);
      const bool stops = button == 0x01 ? c.leftStops : c.rightStops;
      EXPECT_EQ(view->IsMoviePlaying(), !stops);
      view->StopMovie();
    }
  }
  EXPECT_EQ(MovieDeviceCount(), 0);
}

TEST_F(MovieViewTest, TheRepeatOptionLoopsWithoutAnEndNotice) {
  CGameView* view = MakeFrame(320, 240);
  ASSERT_TRUE(view->PlayMovie("D:\\Op.avi", 0, MVO_WINDOW | MVO_REPEAT, nullptr, 1000));
  HeadlessAdvanceClock(1050);  // a view told of the end would have stopped it
  EXPECT_TRUE(view->IsMoviePlaying());
  const CPoint centre = Centre(view);
  EXPECT_EQ(Pixel(view, centre.x, centre.y), MovieRgb(kMovieColours[2]));
}

TEST_F(MovieViewTest, WaitingForTheMovieEndsWithItOrWithTheProgram) {
  CGameView* view = MakeFrame(320, 240);
  ASSERT_TRUE(view->PlayMovie("D:\\Op.avi", 0, MVO_WINDOW, nullptr, 1000));
  const DWORD start = GetTickCount();
  EXPECT_TRUE(view->WaitForMovie());
  EXPECT_GE(GetTickCount() - start, 400u);
  EXPECT_FALSE(view->IsMoviePlaying());
  // A movie that replays for ever: the wait ends when the program quits, the quit kept.
  ASSERT_TRUE(view->PlayMovie("D:\\Op.avi", GVMF_REPLAY, MVO_WINDOW, nullptr, 1000));
  HeadlessSchedule(1500, [] { PostQuitMessage(0); });
  EXPECT_FALSE(view->WaitForMovie());
  MSG msg;
  EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_TRUE(view->IsMoviePlaying());
}

TEST_F(MovieViewTest, AMovieThatCannotBeOpenedIsSkippedAtOnceWithNothingLeft) {
  std::vector<std::uint8_t> garbage(3000);
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 31 + 7);
  WriteBytes("Bad.avi", garbage);
  CGameView* view = MakeFrame(320, 240);
  for (const char* path : {"D:\\Missing.avi", "D:\\bad.avi", "C:\\Op.avi", "D:\\data\\Op.avi"}) {
    SCOPED_TRACE(path);
    const int tries = MovieFileOpenCount();
    EXPECT_FALSE(view->PlayMovie(path, GVMF_STOP_ON_LEFT, MVO_WINDOW, nullptr, 1000));
    EXPECT_EQ(MovieFileOpenCount() - tries, 1);  // no second try
    EXPECT_FALSE(view->IsMoviePlaying());
    EXPECT_EQ(view->GetMovieFlags(), 0u);
    EXPECT_EQ(MovieWindow(view), nullptr);
    EXPECT_EQ(MovieDeviceCount(), 0);
  }
  EXPECT_TRUE(view->WaitForMovie());  // nothing to wait for
}

TEST_F(MovieViewTest, ASecondOpenClosesTheFirst) {
  MovieSpec spec;
  spec.pixel = [](int, int, int) { return 0x808080u; };
  WriteMovie("Ed.avi", spec);
  auto parent = MakeParent();
  CMovieCtrl movie;
  ASSERT_TRUE(movie.Create(WS_CHILD | WS_VISIBLE | MVCS_NOTIFY, RECT{0, 0, 200, 150}, parent.get(), 7));
  ASSERT_TRUE(movie.Open("D:\\Op.avi"));
  const MCIDEVICEID first = movie.GetDeviceId();
  EXPECT_EQ(MovieDeviceCount(), 1);
  ASSERT_TRUE(movie.Open("D:\\Ed.avi"));
  EXPECT_NE(movie.GetDeviceId(), first);
  EXPECT_EQ(MovieDeviceCount(), 1);
  HeadlessRunUntilIdle();
  EXPECT_EQ(At(&movie, 100, 75), RGB(128, 128, 128));
  EXPECT_FALSE(movie.Play() == FALSE);
  EXPECT_TRUE(movie.Close());
  EXPECT_EQ(MovieDeviceCount(), 0);
  EXPECT_FALSE(movie.Play());
  EXPECT_TRUE(movie.Close());
}

TEST_F(MovieViewTest, NotificationsTellWhetherThePointIsOnTheVideoAndTheEndMayReplay) {
  auto parent = MakeParent();
  CMovieCtrl movie;
  ASSERT_TRUE(movie.Create(WS_CHILD | WS_VISIBLE | MVCS_NOTIFY, RECT{0, 0, 200, 150}, parent.get(), 7));
  ASSERT_TRUE(movie.Open("D:\\Op.avi"));
  HeadlessRunUntilIdle();
  // The video, 80 x 60, is centred in the control.
  RECT video;
  CWnd::FromHandle(movie.GetVideoWindow())->GetWindowRect(&video);
  EXPECT_EQ(video.left, 60);
  EXPECT_EQ(video.top, 45);
  HeadlessClick(100, 75);
  HeadlessClick(5, 5);
  HeadlessClick(100, 75, 0x02);
  HeadlessDoubleClick(100, 75);
  HeadlessRunUntilIdle();
  ASSERT_GE(parent->notes.size(), 4u);
  std::vector<CNotedParent::Note> downs;
  for (const auto& n : parent->notes)
    if (n.code == MVN_LBUTTONDOWN || n.code == MVN_RBUTTONDOWN || n.code == MVN_LBUTTONDBLCLK) downs.push_back(n);
  ASSERT_GE(downs.size(), 4u);
  EXPECT_EQ(downs[0].code, MVN_LBUTTONDOWN);
  EXPECT_EQ(downs[0].lParam, 1);
  EXPECT_EQ(downs[1].code, MVN_LBUTTONDOWN);
  EXPECT_EQ(downs[1].lParam, 0);
  EXPECT_EQ(downs[2].code, MVN_RBUTTONDOWN);
  EXPECT_EQ(downs[2].lParam, 1);
  EXPECT_EQ(parent->Count(MVN_LBUTTONDBLCLK), 1);
  EXPECT_GT(parent->Count(MVN_LBUTTONUP), 0);
  EXPECT_GT(parent->Count(MVN_MOUSEMOVE), 0);
  // Not played yet (no autoplay style): played, it ends once, then again when the parent asks.
  EXPECT_EQ(parent->Count(MVN_ENDED), 0);
  ASSERT_TRUE(movie.Play());
  HeadlessAdvanceClock(450);
  EXPECT_EQ(parent->Count(MVN_ENDED), 1);
  parent->endAnswer = 1;
  ASSERT_TRUE(movie.Play());
  HeadlessAdvanceClock(450);
  EXPECT_EQ(parent->Count(MVN_ENDED), 2);
  EXPECT_EQ(At(&movie, 100, 75), MovieRgb(kMovieColours[0]));  // the second pass has begun
  HeadlessAdvanceClock(400);
  EXPECT_EQ(parent->Count(MVN_ENDED), 3);
  EXPECT_EQ(parent->notes.back().lParam, 0);
}

TEST_F(MovieViewTest, TheSpeedOptionSetsTheDevicesSpeedAndBackwardsPlaysForwards) {
  auto parent = MakeParent();
  CMovieCtrl movie;
  ASSERT_TRUE(movie.Create(WS_CHILD | WS_VISIBLE | MVCS_NOTIFY, RECT{0, 0, 200, 150}, parent.get(), 7));
  movie.SetOptions(MVO_WINDOW | MVO_SPEED | MVO_REVERSE, nullptr, 2000);
  ASSERT_TRUE(movie.Open("D:\\Op.avi"));
  ASSERT_TRUE(movie.Play());
  HeadlessAdvanceClock(60);
  EXPECT_EQ(At(&movie, 100, 75), MovieRgb(kMovieColours[1]));  // 120 ms of the movie
  HeadlessAdvanceClock(150);
  EXPECT_EQ(parent->Count(MVN_ENDED), 1);  // 400 ms in 200
}

TEST_F(MovieViewTest, AControlWithoutNotifyTakesTheVideosSizeAndStretchingFillsTheControl) {
  auto parent = MakeParent();
  CMovieCtrl sized;
  ASSERT_TRUE(sized.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 20, 300, 250}, parent.get(), 8));
  ASSERT_TRUE(sized.Open("D:\\Op.avi"));
  RECT r;
  sized.GetWindowRect(&r);
  parent->ScreenToClient(&r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right - r.left, 80 + 2 * GetSystemMetrics(SM_CXBORDER));
  EXPECT_EQ(r.bottom - r.top, 60 + 2 * GetSystemMetrics(SM_CYBORDER));
  sized.FitWindowToVideo(2 | 4);  // already that size: nothing moves
  sized.GetWindowRect(&r);
  parent->ScreenToClient(&r);
  EXPECT_EQ(r.left, 10);
  sized.DestroyWindow();

  CMovieCtrl stretched;
  ASSERT_TRUE(stretched.Create(WS_CHILD | WS_VISIBLE | MVCS_NOTIFY, RECT{0, 0, 160, 120}, parent.get(), 9));
  EXPECT_EQ(stretched.SetOptions(MVO_WINDOW | MVO_STRETCH, nullptr, 1000), MVO_WINDOW);
  ASSERT_TRUE(stretched.Open("D:\\Op.avi"));
  HeadlessRunUntilIdle();
  for (POINT p : {POINT{1, 1}, POINT{158, 118}, POINT{80, 60}}) EXPECT_EQ(At(&stretched, p.x, p.y), MovieRgb(kMovieColours[0]));
  stretched.MoveWindow(0, 0, 200, 100);
  HeadlessRunUntilIdle();
  EXPECT_EQ(At(&stretched, 198, 98), MovieRgb(kMovieColours[0]));
  RECT dest;
  stretched.GetVideoRect(&dest);
  EXPECT_EQ(dest.right, 200);
  EXPECT_EQ(dest.bottom, 100);
}

TEST_F(MovieViewTest, TheClassMakesControlsThatKeepTheirStyleBitsAndGoWithTheirWindow) {
  auto parent = MakeParent();
  const HWND h = CreateWindowEx(0, CMovieCtrl::kClassName, "", WS_CHILD | WS_VISIBLE | MVCS_NOTIFY | MVCS_AUTOPLAY, 0, 0,
                                200, 150, parent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(7)), nullptr);
  ASSERT_NE(h, nullptr);
  auto* movie = dynamic_cast<CMovieCtrl*>(CWnd::FromHandle(h));
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->GetControlStyle(), MVCS_NOTIFY | MVCS_AUTOPLAY);
  EXPECT_EQ(movie->GetStyle() & 0xFFFF, 0u);
  ASSERT_TRUE(movie->Open("D:\\Op.avi"));  // plays at once
  HeadlessAdvanceClock(450);
  EXPECT_EQ(parent->Count(MVN_ENDED), 1);
  EXPECT_TRUE(CMovieCtrl::RegisterClass());  // registered already: the same class
  DestroyWindow(h);  // the object goes with it, and the movie is closed
  EXPECT_EQ(MovieDeviceCount(), 0);
}

std::string ShotPath(const char* name) {
  const char* dir = std::getenv("TARVAS3_SCREENSHOT_DIR");
  if (dir != nullptr && dir[0] != '\0') return std::string(dir) + "/" + name;
  return std::string(::testing::TempDir()) + name;
}

// A movie of a sunrise over striped hills, its third picture, in a game view of its frame.
TEST_F(MovieViewTest, ScreenshotOfAMovieInAGameView) {
  MovieSpec spec;
  spec.width = 240;
  spec.height = 160;
  spec.frames = 6;
  spec.pixel = [](int frame, int x, int y) -> std::uint32_t {
    const int sunY = 120 - frame * 15;
    const int dx = x - 170, dy = y - sunY;
    if (dx * dx + dy * dy < 400) return 0xFFD040;  // the sun
    const int hill = 110 + static_cast<int>(20 * ((x % 80) < 40 ? (x % 40) : 40 - (x % 40)) / 40);
    if (y > hill) return ((y / 6) % 2) ? 0x2E7D32 : 0x388E3C;  // striped hills
    const int sky = 40 + frame * 25 + y / 4;
    return static_cast<std::uint32_t>((sky << 16) | ((sky / 2 + 40) << 8) | 0xA0);
  };
  WriteMovie("Sunrise.avi", spec);
  CGameView* view = MakeFrame(320, 240, 40, 40);
  ASSERT_TRUE(view->PlayMovie("D:\\sunrise.AVI", GVMF_STOP_ON_LEFT, MVO_WINDOW, nullptr, 1000));
  HeadlessAdvanceClock(200);
  const CPoint centre = Centre(view);
  EXPECT_EQ(Pixel(view, centre.x - 120, centre.y + 79), MovieRgb(spec.pixel(2, 0, 159)));
  EXPECT_EQ(Pixel(view, centre.x + 50, centre.y - 80 + 90), MovieRgb(0xFFD040));  // the sun of the third picture
  const std::string path = ShotPath("movie_in_game_view.bmp");
  ASSERT_TRUE(SaveScreenshot(path.c_str(), frame->m_hWnd));
  std::printf("screenshot: %s\n", path.c_str());
}

}  // namespace
