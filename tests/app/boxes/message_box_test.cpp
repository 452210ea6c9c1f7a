// The game's message box through the headless helpers: sizes, reading times on the virtual
// clock, keys and presses by kind.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/boxes/MessageBoxDlg.h"
#include "app/boxes/boxes_fixture.h"
#include "app/sound/SoundManager.h"
#include "platform/audio/Audio.h"
#include "res/Resource.h"

namespace {

using MessageBoxTest = BoxesTest;

// Runs the box over the frame and answers its result; `inside` runs once it shows.
int RunBox(const char* text, int kind, std::function<void(CDialog*)> inside, int effect = -1) {
  // Drives real message boxes and measures them on the virtual clock, from their size and reading
  // time to the result of each key, button and press. The callback is scheduled before DoModal,
  // which blocks until the box ends, so whatever it does happens inside the modal loop. Without a
  // callback the box has to close by itself, which suits only the informing kinds. The later tests
  // add a silent audio device and empty effect files to check how a playing sound keeps a box
  // open.
  CMessageBoxDlg box(text, kind, effect, AfxGetMainWnd());
  if (inside) BoxesTest::WhenShown(IDD_MESSAGE_BOX, inside);
  return static_cast<int>(box.DoModal());
}

TEST_F(MessageBoxTest, WithoutButtonsTheBoxIsItsLongestLineAndTheMargins) {
  CRect window, client;
  RunBox("abcd\nabcdefgh", 8, [&](CDialog* dlg) {
    dlg->GetWindowRect(&window);
    dlg->GetClientRect(&client);
    EXPECT_EQ(dlg->GetDlgItem(IDC_MESSAGE_BUTTON1), nullptr);
    dlg->EndDialog(IDOK);
  });
  // The longer line counts: 8 characters of 8 pixels make 64, with a margin of 10 and the dialog
  // frame on each side. The height is two lines of 16 and the two margins, 52.
  EXPECT_EQ(window.Width(), 64 + 2 * (GetSystemMetrics(SM_CXDLGFRAME) + 10));
  EXPECT_EQ(client.Height(), 2 * 16 + 20);
}

TEST_F(MessageBoxTest, TwoButtonsMakeTheBoxAtLeastAsWideAsTheirRow) {
  CRect window, yes, no;
  RunBox("ab", 4, [&](CDialog* dlg) {
    dlg->GetWindowRect(&window);
    dlg->GetDlgItem(IDC_MESSAGE_BUTTON1)->GetWindowRect(&yes);
    dlg->GetDlgItem(IDC_MESSAGE_BUTTON2)->GetWindowRect(&no);
    char text[16];
    dlg->GetDlgItemText(IDC_MESSAGE_BUTTON2, text, sizeof text);
    EXPECT_STREQ(text, "아니오");
    dlg->EndDialog(IDOK);
  });
  // Button sizes follow the dialog base units. With units of 8 by 16 a button is 96 by 24, and the
  // row with its gap and margins needs 2 * 96 + 10 + 20 = 222, far more than the text \"ab\".
  const int unitsX = LOWORD(GetDialogBaseUnits()), unitsY = HIWORD(GetDialogBaseUnits());
  EXPECT_EQ(yes.Width(), unitsX * 12);
  EXPECT_EQ(yes.Height(), unitsY * 3 / 2);
  EXPECT_EQ(no.left - yes.right, 10);
  EXPECT_GE(window.Width(), 2 * yes.Width() + 10 + 20);
  // From the top: caption and frame, the margin of 10, one text line of 16 and a gap of 10 before
  // the buttons.
  EXPECT_EQ(yes.top - window.top, GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYDLGFRAME) + 10 + 16 + 10);
}

struct ReadingCase {
  int speed;
  int kind;
  DWORD ms;
};

TEST_F(MessageBoxTest, InformingBoxesCloseAfterTheReadingTimeOfTheirSpeed) {
  const std::string text(40, 'a');
  // For these 40 characters the speeds 0, 1 and 2 give 100, 150 and 200 ms a character. The kind
  // does not change the time: 0 and 8 agree at speed 1, 6 and 8 at speed 2.
  const ReadingCase cases[] = {{0, 8, 4000}, {1, 8, 6000}, {2, 8, 8000}, {1, 0, 6000}, {2, 6, 8000}};
  for (const ReadingCase& c : cases) {
    g_World.SetOption(kOptionMessageSpeed, static_cast<u32>(c.speed));
    const DWORD start = GetTickCount();
    // No callback is passed, so IDOK can come only from the box's own timer.
    EXPECT_EQ(RunBox(text.c_str(), c.kind, nullptr), IDOK);
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, c.ms) << "speed " << c.speed << " kind " << c.kind;
    EXPECT_LT(elapsed, c.ms + 100) << "speed " << c.speed << " kind " << c.kind;
  }
  // A tick is 100 ms: 60 ticks are the 6000 ms measured above at speed 1.
  EXPECT_EQ(CMessageBoxDlg::ReadingTicks(40, 1), 60);
}

TEST_F(MessageBoxTest, AWaitingBoxDoesNotCloseByItself) {
  bool stillOpen = false;
  RunBox("a", 7, [&](CDialog* dlg) {
    // A minute of virtual time is far beyond any reading time used here. Comparing the pointer
    // makes sure that it is still the same box.
    HeadlessSchedule(60000, [&stillOpen, dlg] {
      stillOpen = HeadlessFindDialog(IDD_MESSAGE_BOX) == dlg;
      dlg->EndDialog(IDOK);
    });
  });
  EXPECT_TRUE(stillOpen);
}

struct KeyCase {
  int kind;
  int enter;
  int escape;
};

// Enter gives the first button's result. Escape gives Cancel where it can, but kind 2 answers
// Ignore (5) and kind 4 answers No (7), as neither has a Cancel button. Kinds 6 to 8 answer like
// kind 0.
TEST_F(MessageBoxTest, EnterAndEscapeGiveTheKindsResults) {
  const KeyCase cases[] = {{0, 1, 2}, {1, 1, 2}, {2, 3, 5}, {3, 6, 2}, {4, 6, 7},
                           {5, 4, 2}, {6, 1, 2}, {7, 1, 2}, {8, 1, 2}};
  for (const KeyCase& c : cases) {
    EXPECT_EQ(RunBox("question", c.kind, [](CDialog*) { HeadlessKeyPress(VK_RETURN); }), c.enter) << c.kind;
    EXPECT_EQ(RunBox("question", c.kind, [](CDialog*) { HeadlessKeyPress(VK_ESCAPE); }), c.escape) << c.kind;
  }
}

// The result depends on the kind and the place together: Retry is the second button of kind 2 but
// the first of kind 5.
TEST_F(MessageBoxTest, ButtonsGiveTheResultsOfTheirPlaces) {
  EXPECT_EQ(RunBox("q", 2, [](CDialog* dlg) { HeadlessClickControl(dlg, IDC_MESSAGE_BUTTON2); }), IDRETRY);
  EXPECT_EQ(RunBox("q", 3, [](CDialog* dlg) { HeadlessClickControl(dlg, IDC_MESSAGE_BUTTON3); }), IDCANCEL);
  EXPECT_EQ(RunBox("q", 5, [](CDialog* dlg) { HeadlessClickControl(dlg, IDC_MESSAGE_BUTTON1); }), IDRETRY);
}

TEST_F(MessageBoxTest, AnUnknownKindIsKindEight) {
  CMessageBoxDlg box("text", 42, -1);
  EXPECT_EQ(box.Kind(), 8);
  bool captured = false, noSystemMenu = false;
  char title[32] = {};
  // A negative kind falls back to 8 just as 42 does. The box must then behave like kind 8 too: it
  // captures the mouse, carries that kind's title and ends on a press.
  const int result = RunBox("text", -7, [&](CDialog* dlg) {
    captured = CWnd::GetCapture() == dlg;
    noSystemMenu = (dlg->GetStyle() & WS_SYSMENU) == 0;
    dlg->GetWindowText(title, sizeof title);
    HeadlessClick(5, 5);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(captured);
  EXPECT_TRUE(noSystemMenu);
  EXPECT_STREQ(title, "정보");
}

TEST_F(MessageBoxTest, APressOutsideEndsKindEightAndNeverReachesTheMap) {
  // The frame fills the whole screen, so the press at (700, 500) lies over it and would be counted
  // if it got through. The counter is cleared only after the move has settled.
  m_frame.MoveWindow(0, 0, 800, 600, TRUE);
  HeadlessRunUntilIdle();
  m_frame.m_nPresses = 0;
  const DWORD start = GetTickCount();
  // Through the launcher, which drains what the press left behind.
  WhenShown(IDD_MESSAGE_BOX, [](CDialog*) { HeadlessClick(700, 500); });
  EXPECT_EQ(GameMessage("a long enough text to read for a while"), IDOK);
  // Well under the reading time of such a text, so it was the press and not the timer that ended
  // the box.
  EXPECT_LT(GetTickCount() - start, 1000u);
  // Delivers whatever is still queued before the count is read; a press left behind would show up
  // only now.
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame.m_nPresses, 0);
  // A right press ends it as well; other kinds ignore presses.
  EXPECT_EQ(RunBox("a", 8, [](CDialog*) { HeadlessClick(700, 500, VK_RBUTTON); }), IDOK);
  // The Cancel click comes 100 ms after the press and still finds the box, so the press did not
  // end kind 1.
  EXPECT_EQ(RunBox("a", 1, [](CDialog* dlg) {
              HeadlessClick(700, 500);
              HeadlessSchedule(100, [dlg] { HeadlessClickControl(dlg, IDC_MESSAGE_BUTTON2); });
            }),
            IDCANCEL);
}

TEST_F(MessageBoxTest, TitlesOfTheKindsAreKorean) {
  EXPECT_STREQ(CMessageBoxDlg::KindTitle(2), "오류");
  EXPECT_STREQ(CMessageBoxDlg::KindTitle(5), "오류");
  // Places count from 0 here, while the button controls start at 1: place 0 is
  // IDC_MESSAGE_BUTTON1.
  EXPECT_STREQ(CMessageBoxDlg::ButtonText(2, 0), "실패");
  EXPECT_STREQ(CMessageBoxDlg::ButtonText(2, 1), "재시도");
  EXPECT_STREQ(CMessageBoxDlg::ButtonText(2, 2), "무시");
  EXPECT_STREQ(CMessageBoxDlg::ButtonText(5, 0), "재시도");
  EXPECT_STREQ(CMessageBoxDlg::KindTitle(1), "확인");
}

}  // namespace

namespace {

// A device whose sounds load from any file and play in silence; the sound manager's clock says
// how long an effect sounds.
class QuietDevice final : public CAudioDevice {
 public:
  // Hands out a new number from 1 upwards for each load, without looking at the file.
  int LoadSound(const std::string&) override { return ++m_next; }
  void FreeSound(int) override {}
  bool PlaySound(int, bool) override { return true; }
  void StopSound(int) override { ++m_stops; }
  // Says that nothing is playing, so a box that stays open for its sound cannot be relying on the
  // device.
  bool IsSoundPlaying(int) override { return false; }
  bool PlayMusic(const std::string&, bool) override { return true; }
  bool QueueMusic(const std::string&, bool) override { return true; }
  void StopMusic() override {}
  bool PauseMusic() override { return false; }
  bool ResumeMusic() override { return false; }
  bool IsMusicPlaying() override { return false; }
  int m_next = 0;
  int m_stops = 0;
};

class SoundingBoxTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    for (int n = 0; n < CSoundManager::kEffectCount; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "/Se%02d.wav", n);
      m_files.push_back(m_folder + name);
      // The temporary stream creates an empty file and closes it at the end of the statement.
      std::ofstream(m_files.back(), std::ios::binary);
    }
    m_device = std::make_shared<QuietDevice>();
    // Set before Init, so that the manager loads its effects through this device. The fixture
    // keeps its own reference to read m_stops later.
    SetAudioDeviceOverride(m_device);
    ASSERT_TRUE(theSoundManager.Init(TRUE, FALSE));
    g_World.SetOption(kOptionMessageSpeed, 0);
  }
  void TearDown() override {
    // Terminate comes before the override is lifted, while the device that loaded the effects is
    // still in place.
    theSoundManager.Terminate();
    SetAudioDeviceOverride(nullptr);
    for (const std::string& f : m_files) std::remove(f.c_str());
    BoxesTest::TearDown();
  }
  std::shared_ptr<QuietDevice> m_device;
  std::vector<std::string> m_files;
};

TEST_F(SoundingBoxTest, AKindSixBoxOutlivesItsReadingTimeWhileItsSoundPlays) {
  constexpr int kLongEffect = 6;  // 9552 ms, the text's reading time 2.1 s
  // If the effect were shorter than the reading time, the checks below would hold without any
  // waiting for the sound.
  ASSERT_GT(CSoundManager::EffectLength(kLongEffect), 2100u);
  DWORD start = GetTickCount();
  EXPECT_EQ(ShowGameMessage("ab", 6, kLongEffect), IDOK);
  const DWORD sixth = GetTickCount() - start;
  EXPECT_GE(sixth, CSoundManager::EffectLength(kLongEffect));
  // The box closes within 200 ms of the effect's end: for 9552 ms, before 9752.
  EXPECT_LT(sixth, CSoundManager::EffectLength(kLongEffect) + 200);
  EXPECT_GT(m_device->m_stops, 0);  // the effect stops with the box
  // Kind 0 does not wait for its sound.
  start = GetTickCount();
  EXPECT_EQ(ShowGameMessage("ab", 0, kLongEffect), IDOK);
  // The same text and effect with kind 0 end after the 2.1 s reading time, with 100 ms to spare
  // for the timer.
  EXPECT_LT(GetTickCount() - start, 2200u);
}

}  // namespace
