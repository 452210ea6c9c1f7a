// The movie device: paths, refused files, pictures at their times on the virtual clock, the end
// notice, repeats, the sound kept with the picture, the mouse handed to the parent, and a play
// on SDL's dummy drivers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core_fixture.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Mci.h"
#include "platform/audio_test_files.h"
#include "platform/movie_builder.h"

namespace {

using movie_test::MovieSpec;

// The test colours are written 0xRRGGBB while a COLORREF keeps red in its low byte, so the
// channels are taken apart and put together again: 0xFF0000 becomes 0x0000FF.
constexpr COLORREF Rgb(std::uint32_t c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
// Neighbouring pictures differ in colour, so a single pixel read from the screen tells which
// picture is showing.
constexpr std::uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};

// Each test gets a silent sound device, a data folder of its own and a parent window whose log
// collects the notices. The tests write a movie, open it as a child of the parent, move the
// virtual clock and then read pixels and the log.
class MovieDeviceTest : public HeadlessTest {
 protected:
  void SetUp() override {
    // The override is in place before the base set-up and goes only after the base tear-down, so
    // it covers both.
    SetAudioDeviceOverride(std::shared_ptr<CAudioDevice>(CreateSilentAudioDevice()));
    HeadlessTest::SetUp();
    ASSERT_TRUE(parent.CreatePopup(RECT{0, 0, 200, 150}));
    HeadlessRunUntilIdle();
  }
  void TearDown() override {
    // Some tests end with their device still open, and a failed ASSERT can leave one too. They are
    // closed here, while the platform and the parent window still exist.
    mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, 0);
    HeadlessTest::TearDown();
    SetAudioDeviceOverride(nullptr);
  }

  // Returns the path, so it can only use EXPECT: an ASSERT needs a function that returns void. A
  // failed write marks the test as failed but does not stop it.
  std::string Write(const char* name, const MovieSpec& spec = MovieSpec()) {
    const std::string path = (data.Path() / name).string();
    EXPECT_TRUE(movie_test::WriteMovie(path, spec));
    return path;
  }
  // Opens "D:\name" as a child of the parent window; 0 when refused.
  MCIDEVICEID Open(const char* name, MCIERROR* error = nullptr) {
    MCI_DGV_OPEN_PARMS p;
    // The parameters hold only a pointer to the text, so the string has a name and lives until the
    // command has returned.
    const std::string element = std::string("D:\\") + name;
    p.lpstrElementName = element.c_str();
    p.dwStyle = WS_CHILD;
    p.hWndParent = parent.m_hWnd;
    // Each flag says that one field is filled in: the element name, the style and the parent. The
    // command goes to device 0 because there is no id yet; the new one comes back in wDeviceID.
    const MCIERROR e =
        mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_DGV_OPEN_WS | MCI_DGV_OPEN_PARENT, reinterpret_cast<DWORD_PTR>(&p));
    if (error != nullptr) *error = e;
    return e == 0 ? p.wDeviceID : 0;
  }
  HWND VideoWindow(MCIDEVICEID id) {
    MCI_DGV_STATUS_PARMS s;
    s.dwItem = MCI_DGV_STATUS_HWND;
    EXPECT_EQ(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&s)), 0u);
    return reinterpret_cast<HWND>(s.dwReturn);
  }
  // Open passes WS_CHILD without WS_VISIBLE, so the video window starts hidden. Tests that read
  // its pixels from the screen must call this first.
  void Show(MCIDEVICEID id) {
    MCI_DGV_WINDOW_PARMS w;
    w.nCmdShow = SW_SHOW;
    EXPECT_EQ(mciSendCommand(id, MCI_WINDOW, MCI_DGV_WINDOW_STATE, reinterpret_cast<DWORD_PTR>(&w)), 0u);
  }
  // The parent is the callback window, so MM_MCINOTIFY lands in the log that Notices counts. The
  // error is returned unchecked, which lets a test expect a refusal.
  MCIERROR Play(MCIDEVICEID id, DWORD flags = MCI_NOTIFY) {
    MCI_DGV_PLAY_PARMS p;
    p.dwCallback = reinterpret_cast<DWORD_PTR>(parent.m_hWnd);
    return mciSendCommand(id, MCI_PLAY, flags, reinterpret_cast<DWORD_PTR>(&p));
  }
  // Counts over the whole log, so the number grows through a test unless the log is cleared.
  int Notices(WPARAM code) {
    int n = 0;
    for (const Logged& l : parent.log)
      if (l.message == MM_MCINOTIFY && l.wParam == code) ++n;
    return n;
  }
  // The colour at a point of the video window.
  COLORREF At(HWND video, int x, int y) {
    // Pixels are read from the screen and not from the window, so the point is converted first and
    // the window has to be visible.
    POINT p{x, y};
    CWnd::FromHandle(video)->ClientToScreen(&p);
    return GetScreenPixel(p.x, p.y);
  }
  int ChildCount() {
    int n = 0;
    for (CWnd* c = parent.GetWindow(GW_CHILD); c != nullptr; c = c->GetWindow(GW_HWNDNEXT)) ++n;
    return n;
  }

  audio_test::TempDataFolder data;
  CLogWnd parent;
};

TEST_F(MovieDeviceTest, APathNamesAFileOfTheDataFolderOnTheDiscDriveOnly) {
  Write("op.AVI");
  const std::string found = (data.Path() / "op.AVI").string();
  // Accepted are drive D, either slash, any case and a bare file name in the root. A folder, "..",
  // "." and a path without drive or root are refused. Ed.avi is well formed but no such file was
  // written.
  struct Case {
    const char* path;
    bool accepted;
  } cases[] = {
      {"D:\\Op.avi", true},      {"d:\\OP.AVI", true},      {"D:/op.avi", true},       {"C:\\Op.avi", false},
      {"D:\\music\\Op.avi", false}, {"D:\\..\\Op.avi", false}, {"D:\\.", false},       {"Op.avi", false},
      {"D:Op.avi", false},       {"D:\\", false},           {"D:\\Ed.avi", false},     {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The answer carries the spelling on disk: "d:\\OP.AVI" has to give the path ending in
    // "op.AVI". A refused path gives an empty string.
    EXPECT_EQ(MovieFileForPath(c.path), c.accepted ? found : std::string());
  }
  EXPECT_EQ(MovieFileForPath(nullptr), "");
  MCIERROR error = 0;
  // Open puts "D:\\" in front, so the device sees a path that climbs out of the root. It reports
  // this just like a missing file.
  EXPECT_EQ(Open("..\\op.AVI", &error), 0u);
  EXPECT_EQ(error, MCIERR_FILE_NOT_FOUND);
}

TEST_F(MovieDeviceTest, TheDeviceOpensByTypeAloneAndClosesAgain) {
  MCI_DGV_OPEN_PARMS p;
  p.lpstrDeviceType = "AVIVideo";
  ASSERT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE, reinterpret_cast<DWORD_PTR>(&p)), 0u);
  EXPECT_EQ(MovieDeviceCount(), 1);
  // Opened by type alone, the device has no movie, so there is nothing it could play.
  EXPECT_EQ(mciSendCommand(p.wDeviceID, MCI_PLAY, 0, 0), MCIERR_UNSUPPORTED_FUNCTION);
  EXPECT_EQ(mciSendCommand(p.wDeviceID, MCI_CLOSE, 0, 0), 0u);
  EXPECT_EQ(MovieDeviceCount(), 0);
  // The id is dead after the first close; a second close must report that.
  EXPECT_EQ(mciSendCommand(p.wDeviceID, MCI_CLOSE, 0, 0), MCIERR_INVALID_DEVICE_ID);
  p.lpstrDeviceType = "cdaudio";
  EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE, reinterpret_cast<DWORD_PTR>(&p)), MCIERR_INVALID_DEVICE_NAME);
}

TEST_F(MovieDeviceTest, MissingCutGarbageAndOversizedFilesAreRefusedWithNothingLeft) {
  const std::string good = Write("good.avi");
  std::vector<char> bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Makes sure that the cut at 300 bytes below loses more than half of the file.
  ASSERT_GT(bytes.size(), 600u);
  audio_test::WriteBytes(data.Path() / "cut.avi", std::vector<char>(bytes.begin(), bytes.begin() + 300));
  std::vector<char> garbage(4000);
  // A fixed pattern (11, 48, 85 and so on) instead of random bytes, so a failure can be repeated.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 37 + 11);
  audio_test::WriteBytes(data.Path() / "garbage.avi", garbage);
  std::vector<char> header = bytes;  // the file's own header, every picture gone
  header.resize(header.size() / 8);
  audio_test::WriteBytes(data.Path() / "header.avi", header);
  MovieSpec wide;
  // Unlike the cut files this one is written whole; it is its size that gets it refused.
  wide.width = 4097;
  wide.height = 2;
  wide.frames = 1;
  wide.soundRate = 0;
  Write("wide.avi", wide);
  audio_test::WriteBytes(data.Path() / "empty.avi", {});

  struct Case {
    const char* name;
    MCIERROR error;
  } cases[] = {{"missing.avi", MCIERR_FILE_NOT_FOUND}, {"cut.avi", MCIERR_INVALID_FILE},
               {"garbage.avi", MCIERR_INVALID_FILE},   {"header.avi", MCIERR_INVALID_FILE},
               {"wide.avi", MCIERR_INVALID_FILE},      {"empty.avi", MCIERR_INVALID_FILE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MCIERROR error = 0;
    EXPECT_EQ(Open(c.name, &error), 0u);
    EXPECT_EQ(error, c.error);
    // A refused open must leave neither a device nor a video window behind, whatever the stage at
    // which it failed.
    EXPECT_EQ(MovieDeviceCount(), 0);
    EXPECT_EQ(ChildCount(), 0);
  }
  // The good one opens: a hidden video window of the video's size.
  const MCIDEVICEID id = Open("good.avi");
  ASSERT_NE(id, 0u);
  const HWND video = VideoWindow(id);
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(ChildCount(), 1);
  EXPECT_FALSE(IsWindowVisible(video));
  RECT r;
  CWnd::FromHandle(video)->GetClientRect(&r);
  EXPECT_EQ(r.right, 32);
  EXPECT_EQ(r.bottom, 24);
  MCI_DGV_RECT_PARMS where;
  EXPECT_EQ(mciSendCommand(id, MCI_WHERE, MCI_DGV_WHERE_SOURCE, reinterpret_cast<DWORD_PTR>(&where)), 0u);
  EXPECT_EQ(where.rc.right, 32);  // left, top, width, height
  EXPECT_EQ(where.rc.bottom, 24);
  EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
  EXPECT_EQ(ChildCount(), 0);
}

TEST_F(MovieDeviceTest, EachPictureShowsAtItsTimeAndTheEndIsNoticedOnce) {
  MovieSpec spec;
  // The top row is white in every picture: the picture stands the right way up.
  spec.pixel = [](int frame, int, int y) { return y == 0 ? 0xFFFFFFu : kColours[frame % 4]; };
  Write("op.avi", spec);
  const MCIDEVICEID id = Open("op.avi");
  ASSERT_NE(id, 0u);
  const HWND video = VideoWindow(id);
  Show(id);
  HeadlessRunUntilIdle();
  EXPECT_EQ(At(video, 16, 12), Rgb(kColours[0]));  // the first picture shows before the play
  ASSERT_EQ(Play(id), 0u);
  // The second round shows that a seek and a new play start everything afresh, the notice
  // included.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (int frame = 0; frame < 4; ++frame) {
      // Each picture lasts 100 ms. In the first round the reads fall at 0 and 98, 100 and 198, 200
      // and 298, 300 and 398 ms, so each picture is checked at its start and shortly before its
      // end.
      if (frame > 0) HeadlessAdvanceClock(1);  // to the picture's time
      EXPECT_EQ(At(video, 16, 12), Rgb(kColours[frame])) << frame;
      EXPECT_EQ(At(video, 16, 0), RGB(255, 255, 255));
      HeadlessAdvanceClock(98);  // just before the next one
      EXPECT_EQ(At(video, 16, 12), Rgb(kColours[frame])) << frame;
      if (frame < 3) HeadlessAdvanceClock(1);
    }
    // At 398 ms the last picture still has time left, so only the notices of earlier rounds may be
    // there.
    EXPECT_EQ(Notices(MCI_NOTIFY_SUCCESSFUL), round);
    HeadlessAdvanceClock(2);  // 400 ms: the last picture's time is over
    EXPECT_EQ(Notices(MCI_NOTIFY_SUCCESSFUL), round + 1);
    ASSERT_NE(parent.Last(MM_MCINOTIFY), nullptr);
    EXPECT_EQ(parent.Last(MM_MCINOTIFY)->lParam, static_cast<LPARAM>(id));
    // A long wait after the end shows that the notice is not sent again.
    HeadlessAdvanceClock(1000);
    EXPECT_EQ(Notices(MCI_NOTIFY_SUCCESSFUL), round + 1);
    EXPECT_EQ(At(video, 16, 12), Rgb(kColours[3]));  // the last picture stays
    // Played again from the start.
    MCI_SEEK_PARMS seek;
    // The seek alone has to bring back the first picture, before any play.
    ASSERT_EQ(mciSendCommand(id, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&seek)), 0u);
    HeadlessRunUntilIdle();
    EXPECT_EQ(At(video, 16, 12), Rgb(kColours[0]));
    ASSERT_EQ(Play(id), 0u);
    HeadlessRunUntilIdle();
    // Shifts the second round by 1 ms: its last read falls at 399 ms and its end check at 401,
    // still on either side of 400.
    HeadlessAdvanceClock(1);
  }
}

TEST_F(MovieDeviceTest, ADamagedPictureIsDroppedAndACutMovieEndsAsAtItsEnd) {
  MovieSpec spec;
  spec.frames = 6;
  spec.soundRate = 0;
  std::vector<char> bytes;
  {
    std::ifstream in(Write("whole.avi", spec), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // One picture's chunk says it is 10 bytes long: that picture cannot be decoded.
  std::vector<char> damaged = bytes;
  int chunks = 0;
  // In an AVI file "00dc" marks a compressed picture of stream 0. The scan counts every place
  // where these bytes occur, so the third match need not be the third picture; the colours
  // expected below have the second one, green, missing.
  for (std::size_t i = 0; i + 8 < damaged.size(); ++i)
    if (std::equal(damaged.begin() + static_cast<std::ptrdiff_t>(i), damaged.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                   "00dc") &&
        ++chunks == 3) {
      // The chunk's size follows its four-byte id, low byte first. Setting the two low bytes gives
      // 10 as long as the size was below 65536.
      damaged[i + 4] = 10;
      damaged[i + 5] = 0;
    }
  ASSERT_GE(chunks, 3);
  audio_test::WriteBytes(data.Path() / "damaged.avi", damaged);
  const MCIDEVICEID id = Open("damaged.avi");
  ASSERT_NE(id, 0u);
  const HWND video = VideoWindow(id);
  Show(id);
  ASSERT_EQ(Play(id), 0u);
  std::vector<COLORREF> shown;
  // Reads at 50, 150 and so on to 550 ms, the middle of each of the six pictures.
  for (int t = 50; t < 600; t += 100) {
    HeadlessAdvanceClock(t == 50 ? 50 : 100);
    shown.push_back(At(video, 16, 12));
  }
  // The lost picture's time keeps the one before; the rest come at their times.
  EXPECT_EQ(shown, (std::vector<COLORREF>{Rgb(0xFF0000), Rgb(0xFF0000), Rgb(0x0000FF), Rgb(0xFFFF00), Rgb(0x00FFFF),
                                          Rgb(0xFF00FF)}));
  // Now at 650 ms, past the 600 ms of the six pictures.
  HeadlessAdvanceClock(100);
  EXPECT_EQ(Notices(MCI_NOTIFY_SUCCESSFUL), 1);
  mciSendCommand(id, MCI_CLOSE, 0, 0);

  // Cut after its fourth picture: it plays what it holds and ends with the notice.
  std::vector<char> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * 6 / 10));
  audio_test::WriteBytes(data.Path() / "cut.avi", cut);
  const MCIDEVICEID cutId = Open("cut.avi");
  ASSERT_NE(cutId, 0u);
  // The first movie's notice is still in the log and would make the count below 2.
  parent.log.clear();
  ASSERT_EQ(Play(cutId), 0u);
  // Longer than the whole movie's 600 ms, so the end has come even if the missing pictures' time
  // is waited out.
  HeadlessAdvanceClock(700);
  EXPECT_EQ(Notices(MCI_NOTIFY_SUCCESSFUL), 1);
  mciSendCommand(cutId, MCI_CLOSE, 0, 0);
}

TEST_F(MovieDeviceTest, ARepeatingPlayLoopsWithoutANoticeUntilItIsStopped) {
  Write("op.avi");
  const MCIDEVICEID id = Open("op.avi");
  ASSERT_NE(id, 0u);
  const HWND video = VideoWindow(id);
  Show(id);
  ASSERT_EQ(Play(id, MCI_NOTIFY | MCI_DGV_PLAY_REPEAT), 0u);
  // One pass takes 400 ms, so 850 ms is 50 ms into the third pass. Another 200 ms make 250 ms into
  // it, which is the third picture.
  HeadlessAdvanceClock(850);  // the third pass, its first picture
  EXPECT_EQ(At(video, 16, 12), Rgb(kColours[0]));
  HeadlessAdvanceClock(200);
  EXPECT_EQ(At(video, 16, 12), Rgb(kColours[2]));
  EXPECT_EQ(parent.Count(MM_MCINOTIFY), 0);
  // A play that replaces it takes over the notice; a stop aborts that one.
  ASSERT_EQ(Play(id), 0u);
  HeadlessRunUntilIdle();
  EXPECT_EQ(Notices(MCI_NOTIFY_SUPERSEDED), 1);
  MCI_GENERIC_PARMS stop;
  EXPECT_EQ(mciSendCommand(id, MCI_STOP, 0, reinterpret_cast<DWORD_PTR>(&stop)), 0u);
  // The wait would bring out a late notice of success from the stopped play.
  HeadlessAdvanceClock(1000);
  EXPECT_EQ(Notices(MCI_NOTIFY_ABORTED), 1);
  EXPECT_EQ(Notices(MCI_NOTIFY_SUCCESSFUL), 0);
}

TEST_F(MovieDeviceTest, TheSoundStaysWithinAFrameOfThePictureToTheEnd) {
  MovieSpec spec;
  spec.frames = 30;
  spec.fps = 15;
  Write("tone.avi", spec);
  const MCIDEVICEID id = Open("tone.avi");
  ASSERT_NE(id, 0u);
  Show(id);
  ASSERT_EQ(Play(id), 0u);
  // Whole-number division gives 66 ms, slightly stricter than the true 66.7.
  const LONG frameMs = 1000 / 15;
  LONG lastSound = -1;
  // 30 pictures at 15 a second last 2000 ms, which is 40 steps of 50 ms; the limit ends the loop
  // even if no notice comes.
  for (int step = 0; step < 40 && Notices(MCI_NOTIFY_SUCCESSFUL) == 0; ++step) {
    LONG picture = -1, sound = -1;
    ASSERT_TRUE(MovieDeviceTimes(id, &picture, &sound));
    // A negative time means that no sound position was given, so there is nothing to compare.
    if (sound >= 0) {
      EXPECT_LE(std::abs(picture - sound), frameMs) << "at " << step * 50 << " ms";
      EXPECT_GE(sound, lastSound);
      lastSound = sound;
    }
    HeadlessAdvanceClock(50);
  }
  // Also catches a sound that never started: lastSound would still be -1 and the checks inside the
  // loop would all have been skipped.
  EXPECT_GT(lastSound, 1800);  // it sounded almost to the end
  EXPECT_EQ(Notices(MCI_NOTIFY_SUCCESSFUL), 1);
}

TEST_F(MovieDeviceTest, TheVideoWindowHandsItsMouseToItsParentAndDrawsToItsDestination) {
  Write("op.avi");
  const MCIDEVICEID id = Open("op.avi");
  ASSERT_NE(id, 0u);
  const HWND video = VideoWindow(id);
  SetWindowPos(video, nullptr, 50, 40, 64, 48, SWP_NOZORDER);
  MCI_DGV_RECT_PARMS put;
  put.rc = RECT{0, 0, 64, 48};  // stretched over the window
  EXPECT_EQ(mciSendCommand(id, MCI_PUT, MCI_DGV_RECT | MCI_DGV_PUT_DESTINATION, reinterpret_cast<DWORD_PTR>(&put)), 0u);
  Show(id);
  HeadlessRunUntilIdle();
  // The video is 32 by 24, so this point has the picture's colour only if it was stretched.
  EXPECT_EQ(At(video, 60, 44), Rgb(kColours[0]));
  HeadlessClick(60, 50);
  HeadlessRunUntilIdle();
  const Logged* down = parent.Last(WM_LBUTTONDOWN);
  ASSERT_NE(down, nullptr);
  // In the video window, which stands at (50, 40), the click is at (10, 10). The parent must get
  // it in its own coordinates, (60, 50).
  EXPECT_EQ(down->lParam, MAKELPARAM(60, 50));
  EXPECT_NE(parent.Last(WM_LBUTTONUP), nullptr);
  // The parent going takes the video window with it; the device stays until it is closed.
  parent.DestroyWindow();
  EXPECT_EQ(MovieDeviceCount(), 1);
  EXPECT_EQ(Play(id), MCIERR_NO_WINDOW);
  EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
}

TEST_F(MovieDeviceTest, FullScreenCoversTheScreenWhileItPlays) {
  Write("op.avi");
  const MCIDEVICEID id = Open("op.avi");
  ASSERT_NE(id, 0u);
  Show(id);
  ASSERT_EQ(Play(id, MCI_NOTIFY | MCI_MCIAVI_PLAY_FULLSCREEN), 0u);
  HeadlessRunUntilIdle();
  // Both points lie outside the 200 by 150 parent, so only a picture over the whole screen can
  // colour them.
  EXPECT_EQ(GetScreenPixel(400, 300), Rgb(kColours[0]));
  EXPECT_EQ(GetScreenPixel(799, 599), Rgb(kColours[0]));
  HeadlessAdvanceClock(450);
  EXPECT_EQ(Notices(MCI_NOTIFY_SUCCESSFUL), 1);
  EXPECT_NE(GetScreenPixel(400, 300), Rgb(kColours[3]));  // the full screen is gone
}

// SDL's dummy drivers: real time, the mixer's stream.
TEST(MovieDeviceSdl, AMoviePlaysToItsEndOnTheDummyDrivers) {
  // Set before PlatformInit, because SDL reads them when it starts its video and sound. The last
  // argument overwrites a value already in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  audio_test::TempDataFolder data;
  MovieSpec spec;
  spec.frames = 3;
  ASSERT_TRUE(movie_test::WriteMovie((data.Path() / "Op.avi").string(), spec));
  ASSERT_TRUE(PlatformInit(BackendKind::Sdl));
  CLogWnd parent;
  ASSERT_TRUE(parent.CreatePopup(RECT{0, 0, 200, 150}));
  MCI_DGV_OPEN_PARMS p;
  p.lpstrElementName = "D:\\op.avi";
  p.dwStyle = WS_CHILD | WS_VISIBLE;
  p.hWndParent = parent.m_hWnd;
  ASSERT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_DGV_OPEN_WS | MCI_DGV_OPEN_PARENT,
                           reinterpret_cast<DWORD_PTR>(&p)),
            0u);
  MCI_DGV_PLAY_PARMS play;
  play.dwCallback = reinterpret_cast<DWORD_PTR>(parent.m_hWnd);
  ASSERT_EQ(mciSendCommand(p.wDeviceID, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play)), 0u);
  const DWORD start = GetTickCount();
  LONG heard = -1;
  // The limit turns a lost notice into a failed check instead of an endless wait. The unsigned
  // difference stays right when the tick count wraps round.
  while (parent.Count(MM_MCINOTIFY) == 0 && GetTickCount() - start < 5000) {
    PumpWait(10);
    LONG picture = -1, sound = -1;
    // The highest time is kept, since a single reading may fall before the sound has started.
    if (MovieDeviceTimes(p.wDeviceID, &picture, &sound)) heard = std::max(heard, sound);
  }
  EXPECT_EQ(parent.Count(MM_MCINOTIFY), 1);
  EXPECT_GT(heard, 100);  // the mixer took the sound
  // 10 ms less than the movie's 300, because the start is taken only after the play command has
  // returned and ticks are coarse.
  EXPECT_GE(GetTickCount() - start, 290u);  // three pictures of 100 ms
  EXPECT_EQ(mciSendCommand(p.wDeviceID, MCI_CLOSE, 0, 0), 0u);
  PlatformShutdown();
}

}  // namespace
