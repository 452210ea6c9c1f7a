// The scene base and the scene window, headless on the virtual clock with the generated
// pictures: stage commands, speeches and their time-out, clicks against waits, the night
// caption, talk balloons, hidden ticks, the gauge, the court's figures and seats, and a
// screenshot of a court.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "app/frame/MainFrame.h"
#include "app/frame/Tarvas3Doc.h"
#include "events/EventScript.h"
#include "events/scenes/DinnerDlg.h"
#include "events/scenes/Scene.h"
#include "events/scenes/SceneFigure.h"
#include "framework/pictures/Canvas8.h"
#include "platform/backend/Headless.h"
#include "platform/loop/Clock.h"
#include "platform/loop/Pump.h"
#include "platform/Platform.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "tests/events/scene_fixture.h"
#include "world/city/City.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/World.h"

namespace {

// These stubs replace the event script's services so that scenes run without sound, music or a
// map; NoneMusic answers -1 for no music playing. The fixture passes them by position, so their
// order there must match the fields of CEventScriptServices.
void NoSound(int) {}
bool Silent(int) { return false; }
void NoMusic(int) {}
void NoStop() {}
int NoneMusic() { return -1; }
void NoCentre(const CMapPoint&) {}

// A scene whose play runs the test's script, then closes the window.
class CTestScene : public CScene {
 public:
  // May stay empty; the scene then plays the base part and closes.
  std::function<void(CTestScene&)> script;
  // The base class plays first, so the script finds the stage set up. The exit click is posted and
  // not sent, so the window's loop handles it after Play has returned. Without it a modal run
  // would not come back.
  void Play() override {
    CScene::Play();
    if (script) script(*this);
    if (Window() != nullptr) Window()->PostMessage(WM_COMMAND, MAKEWPARAM(CDinnerDlg::kExitButton, BN_CLICKED), 0);
  }
};

class SceneTest : public scenetest::SceneDataTest {
 protected:
  void SetUp() override {
    SceneDataTest::SetUp();
    // The platform must be up before any window is made; a failed start ends the set-up here.
    ASSERT_TRUE(PlatformInit(BackendKind::Headless));
    HeadlessRunUntilIdle();
    g_EventScriptServices = CEventScriptServices{NoSound, Silent, NoMusic, NoStop, NoneMusic, NoCentre, NoCentre};
    g_World.SetOption(kOptionMessageSpeed, 0);
    // The world's document pointer is global. It is saved and pointed at the fixture's own
    // document, and TearDown must put it back before that document is destroyed.
    m_doc = g_World.DocumentField();
    g_World.DocumentField() = &m_document;
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: document, services, platform, then the base fixture.
    g_World.DocumentField() = m_doc;
    ResetEventScriptServices();
    PlatformShutdown();
    SceneDataTest::TearDown();
  }
  // Runs the scene in its window (with the gauge when asked).
  static void Run(CTestScene& scene, int gauge = 0) {
    CDinnerDlg window(&scene, gauge, "연회", nullptr);
    // Blocks, pumping messages, until the exit click posted by Play is handled. Whatever a test
    // wants to happen meanwhile must be scheduled beforehand or done in the script.
    window.DoModal();
  }
  static void ClickStage(int x, int y) {
    auto* w = static_cast<CDinnerDlg*>(HeadlessFindDialog(IDD_DINNER));
    ASSERT_NE(w, nullptr);
    // The coordinates are relative to the stage, while the headless click takes screen ones, hence
    // the conversion.
    POINT p{x, y};
    w->Stage().ClientToScreen(&p);
    HeadlessClick(p.x, p.y);
  }

  CTarvas3Doc m_document;
  CTarvas3Doc* m_doc = nullptr;
};

TEST_F(SceneTest, SpeechTimesOutAtEachMessageSpeed) {
  CGeneral person;
  person.SetName("홍길동");
  for (u32 speed : {0u, 1u, 2u}) {
    g_World.SetOption(kOptionMessageSpeed, speed);
    DWORD elapsed = 0;
    CTestScene scene;
    scene.script = [&](CTestScene& s) {
      // Time is read from the virtual clock, so the speech's time-out takes no real waiting and
      // the bounds can be tight.
      const DWORD start = GetTickCount();
      s.PersonSaysTopLeft(&person, "오늘은 날씨가 좋구나", 30);
      elapsed = GetTickCount() - start;
      EXPECT_TRUE(s.Resumed());
      EXPECT_EQ(s.Speech().canvas, nullptr);
    };
    Run(scene);
    // Multiplying before halving keeps the integer arithmetic exact: speeds 0, 1 and 2 give 9, 18
    // and 27 ticks of 660 ms. The speech can start between two ticks, so its first tick may be
    // shorter; at speed 0 the time must be above 5,280 and at most 5,940 ms.
    const DWORD ticks = 18 * (speed + 1) / 2;
    EXPECT_GT(elapsed, (ticks - 1) * 660) << speed;
    EXPECT_LE(elapsed, ticks * 660) << speed;
  }
}

// A click with a balloon up closes it and leaves a running wait alone; without a balloon it
// ends the wait.
TEST_F(SceneTest, ClicksAgainstWaits) {
  DWORD waited = 0, spoken = 0;
  CTestScene scene;
  scene.script = [&](CTestScene& s) {
    // Scheduled before the wait because Wait does not return until it ends. The click at the third
    // tick cuts a wait of 20 ticks, 13,200 ms, to under 3,300 ms.
    HeadlessSchedule(3 * 660, [] { ClickStage(320, 20); });
    DWORD start = GetTickCount();
    s.Wait(20);
    waited = GetTickCount() - start;
    HeadlessSchedule(2 * 660, [] { ClickStage(10, 10); });
    start = GetTickCount();
    s.Narrate("그해 겨울", 30);
    spoken = GetTickCount() - start;
    // The balloon's click goes to the speech, not to a wait.
    s.Speech().canvas = new CCanvas8(16, 16);
    // The balloon is set by hand, so no speech loop is running. The click is taken, returning 1,
    // and clears the balloon; EndTickWait then answers 0 because there is no wait to end.
    EXPECT_EQ(s.OnClick(kStageSpeech, nullptr), 1);
    EXPECT_EQ(s.Speech().canvas, nullptr);
    EXPECT_EQ(s.EndTickWait(), 0);
  };
  Run(scene);
  EXPECT_LT(waited, 5u * 660);
  EXPECT_LT(spoken, 4u * 660);
  CTestScene quiet;
  quiet.Wait(0);  // returns at once
  EXPECT_EQ(quiet.WaitTicks(), 0u);
}

TEST_F(SceneTest, StageOps) {
  CGeneral person;
  person.SetName("갑");
  CTestScene scene;
  auto* figure = new CPersonFigure(&person, 9);
  scene.AddFigure(figure);
  scene.script = [&](CTestScene& s) {
    CDinnerDlg* w = s.Window();
    // The figure was added to the scene before the window ran, so opening the window has already
    // put it on the stage once.
    const int attached = w->Objects().GetCount();
    EXPECT_EQ(attached, 1);
    EXPECT_TRUE(figure->Shown());
    // Adding does not look for duplicates: two more adds give the same figure three objects.
    EXPECT_EQ(w->StageCommand(StageCommand{kStageAdd, kStageFigure, figure, 0}), 1);
    EXPECT_EQ(w->StageCommand(StageCommand{kStageAdd, kStageFigure, figure, 0}), 1);
    EXPECT_EQ(w->Objects().GetCount(), 3);
    // One remove takes off all three objects of the figure. With none left, a second remove and an
    // update both answer 0, and the update does not add the figure back.
    EXPECT_EQ(w->StageCommand(StageCommand{kStageRemove, kStageFigure, figure, 0}), 1);
    EXPECT_EQ(w->Objects().GetCount(), 0);
    EXPECT_EQ(w->StageCommand(StageCommand{kStageRemove, kStageFigure, figure, 0}), 0);
    EXPECT_EQ(w->StageCommand(StageCommand{kStageUpdate, kStageFigure, figure, 0}), 0);
    EXPECT_EQ(w->Objects().GetCount(), 0);
    // Clearing an empty stage still counts as done, while an unknown command such as 9 answers 0.
    EXPECT_EQ(w->StageCommand(StageCommand{kStageClear, 0, nullptr, 0}), 1);
    EXPECT_EQ(w->StageCommand(StageCommand{9, 0, figure, 0}), 0);
    // A batch whose size is no whole number of entries is refused.
    CStageBatch bad{StageBatchBytes(1) - 3, {StageCommand{kStageAdd, kStageFigure, figure, 0}}};
    // The stated size is three bytes short of one entry, so the whole batch is refused and its
    // figure does not reach the stage.
    EXPECT_EQ(w->StageCommand(StageCommand{kStageBatch, 0, &bad, 0}), 0);
    EXPECT_EQ(w->Objects().GetCount(), 0);
    // The figure stands at its point plus its picture's anchor.
    w->StageCommand(StageCommand{kStageAdd, kStageFigure, figure, 0});
    auto* o = static_cast<CVisualObject*>(w->Objects().GetHead());
    const u32 id = figure->SpriteId();
    // Position 9 stands at (251, 171); the anchor is added because the stored picture is trimmed
    // and begins inside its frame.
    EXPECT_EQ(o->GetX(), 251 + CSceneSprites::AnchorX(id));
    EXPECT_EQ(o->GetY(), 171 + CSceneSprites::AnchorY(id));
    EXPECT_EQ(o->GetZ(), 10);
    // Clearing this way also takes the shown mark off the figure and drops its picture from the
    // cache, so the id had to be noted before.
    s.ClearStage(1);
    EXPECT_EQ(w->Objects().GetCount(), 0);
    EXPECT_FALSE(figure->Shown());
    EXPECT_FALSE(w->Sprites().IsLoaded(id));
  };
  Run(scene);
}

TEST_F(SceneTest, NightCaptionNeverSplitsACharacter) {
  // "  그날 밤...": two spaces, two characters, a space, one character, three dots.
  const u32 expected[] = {2, 4, 6, 7, 10, 12, 12, 1, 2};
  // Spaces and dots take one byte and the other characters two, 12 bytes in all. Counts of 3, 5 or
  // 8 would halve a character, so step 3 shows 7 bytes and step 4 jumps to 10. Step 7 starts over
  // with 1.
  for (u32 step = 0; step < 9; ++step) EXPECT_EQ(NightCaptionBytes(step), expected[step]) << step;
  for (u32 step = 0; step < 30; ++step) {
    const u32 n = NightCaptionBytes(step);
    // Walks the text by whole characters, a byte from 0x80 up starting a two-byte one. If n fell
    // inside a character, i would step over it and end at n + 1.
    u32 i = 0;
    while (i < n) i += static_cast<u8>(kNightCaptionText[i]) >= 0x80 ? 2 : 1;
    EXPECT_EQ(i, n) << step;
  }
}

// A speech first takes every talk balloon off the stage.
TEST_F(SceneTest, SpeechHidesTheTalkBalloons) {
  CGeneral person;
  person.SetName("갑");
  CTestScene scene;
  CWifeList consorts;
  CGeneralList guests;
  guests.AddTail(&person);
  scene.AddCourtFigures(nullptr, consorts, guests);
  scene.script = [&](CTestScene& s) {
    CSceneTalk* talk = s.FindTalk(s.FirstPersonFigure());
    // Inside the lambda a failed ASSERT leaves the script alone; Play goes on to post the exit
    // click, so the window still closes.
    ASSERT_NE(talk, nullptr);
    s.FirstPersonFigure()->TalkCounter() = 9;
    s.ShowTalk(talk);
    EXPECT_NE(talk->canvas, nullptr);
    EXPECT_EQ(s.CountTalkingFigures(), 1);
    // Looks at the stage one tick into the speech, which blocks the script below: the talk balloon
    // is gone and the speech is up. The click then ends the speech without its time-out.
    HeadlessSchedule(660, [&] {
      EXPECT_EQ(talk->canvas, nullptr);
      EXPECT_TRUE(s.Window()->IsSpeechShown());
      ClickStage(5, 5);
    });
    s.PersonSaysBottomRight(&person, "건배", 30);
    EXPECT_EQ(s.CountTalkingFigures(), 0);
    EXPECT_FALSE(s.Window()->IsSpeechShown());
  };
  Run(scene);
}

// Ticks while the window is hidden neither play nor step.
TEST_F(SceneTest, HiddenWindowTicks) {
  struct Counts {
    int play = 0, step = 0;
  } counts;
  // A window can be driven by plain callbacks instead of a scene. They capture nothing and get the
  // counts through the context pointer.
  CDinnerDlg::CClient client{&counts, [](void*, CDinnerDlg*) {}, [](void* c) { ++static_cast<Counts*>(c)->play; },
                             [](void* c) { ++static_cast<Counts*>(c)->step; }, [](void*) { return 1; },
                             [](void*, int, void*) { return 0; }};
  CDinnerDlg window(client, 0, "", nullptr);
  // Hidden before the first tick at 660 ms, so none is seen by a visible window until it is shown
  // again at 3,300 ms.
  HeadlessSchedule(10, [&] { window.ShowWindow(SW_HIDE); });
  HeadlessSchedule(5 * 660, [&] {
    EXPECT_EQ(counts.play, 0);
    window.ShowWindow(SW_SHOW);
  });
  // Ticks 6, 7 and 8 fall between showing the window and this check, which the extra 10 ms puts
  // after the eighth. The first plays and the other two step.
  HeadlessSchedule(8 * 660 + 10, [&] {
    EXPECT_EQ(counts.play, 1);
    EXPECT_EQ(counts.step, 2);
    EXPECT_FALSE(window.GetDlgItem(CDinnerDlg::kExitButton)->IsWindowVisible());
    // The exit button is not visible, but the posted command closes the window all the same.
    window.PostMessage(WM_COMMAND, MAKEWPARAM(CDinnerDlg::kExitButton, BN_CLICKED), 0);
  });
  EXPECT_EQ(window.DoModal(), 0);
}

TEST_F(SceneTest, GaugeFillRectangles) {
  CGaugeDescriptor d;
  CSceneGauge gauge(234, d, 100, -1);
  // The rectangle covers the part that is not filled: its right edge stays at 416 and its left
  // edge moves by 4 pixels a level. Level 50 gives 16 + 50 * 4 = 216, and 100 leaves it empty.
  // Levels outside 0 to 100 are clamped, so -5 acts as 0 and 130 as 100.
  const struct {
    int level;
    LONG left, right;
  } cases[] = {{100, 416, 416}, {50, 216, 416}, {0, 16, 416}, {-5, 16, 416}, {130, 416, 416}, {1, 20, 416}};
  for (const auto& c : cases) {
    gauge.SetLevel(c.level, false);
    const RECT r = gauge.FillRect();
    EXPECT_EQ(r.left, c.left) << c.level;
    EXPECT_EQ(r.right, c.right) << c.level;
    EXPECT_EQ(r.top, 8);
    EXPECT_EQ(r.bottom, 24);
  }
}

TEST_F(SceneTest, CourtPositionsAndSeats) {
  CWife w[8];
  CGeneral g[8];
  CWifeList three;
  for (int i = 0; i < 3; ++i) three.AddTail(&w[i]);
  CGeneralList eight;
  for (CGeneral& p : g) eight.AddTail(&p);
  CTestScene scene;
  // The result is the number of figures added, 3 consorts and 8 guests, with a talk for each. A
  // court this full gets no dancers.
  EXPECT_EQ(scene.AddCourtFigures(nullptr, three, eight), 11);
  std::vector<int> guests;
  for (CSceneFigure* f : scene.Figures())
    if (f->FigureType() == CSceneFigure::kPerson) guests.push_back(f->Position());
  EXPECT_EQ(guests, (std::vector<int>{12, 13, 14, 15, 16, 17, 18, 19}));
  EXPECT_EQ(scene.CountConsortFigures(), 3);
  // Guests are person figures; a general figure exists only when a test adds one, as the
  // screenshot test does for the host.
  EXPECT_EQ(scene.FirstGeneralFigure(), nullptr);
  EXPECT_EQ(scene.Talks().size(), scene.Figures().size());
  EXPECT_EQ(scene.CountOfKind(CSceneFigure::kDancers), 0);

  CWifeList all;
  for (CWife& c : w) all.AddTail(&c);
  // With eight consorts the guests move back to position 17 and beyond, instead of starting at 12
  // as with three.
  CTestScene full;
  full.AddCourtFigures(nullptr, all, eight);
  for (CSceneFigure* f : full.Figures())
    if (f->FigureType() == CSceneFigure::kPerson) {
      EXPECT_GE(f->Position(), 17);
      f->TalkCounter() = 8;
      EXPECT_EQ(f->StepTalk(1), CSceneFigure::kNoTalk);  // the second row never talks
    }

  CWifeList one;
  one.AddTail(&w[0]);
  CGeneralList none;
  CTestScene small;
  small.AddCourtFigures(nullptr, one, none);
  // A court of one consort and no guests leaves room for entertainers: two dancer figures and two
  // musician figures.
  EXPECT_EQ(small.CountOfKind(CSceneFigure::kDancers), 2);
  EXPECT_EQ(small.CountOfKind(CSceneFigure::kMusicians), 2);

  CCity hall;
  hall.SetStyle(5);
  small.AddSeats(&hall, 1);
  ASSERT_EQ(small.Seats().size(), 4u);
  EXPECT_EQ(small.Seats()[3]->Index(), 3);
  // A count of 0 adds nothing and keeps the seats already there.
  small.AddSeats(&hall, 0);
  EXPECT_EQ(small.Seats().size(), 4u);
  CCity narrow;
  narrow.SetStyle(2);
  CTestScene tables;
  tables.AddSeats(&narrow, 3);
  ASSERT_EQ(tables.Seats().size(), 3u);
  // The hall's style chooses the kind of seat: style 5 gave four with indices up to 3, style 2
  // gives three beginning at index 4.
  EXPECT_EQ(tables.Seats()[0]->Index(), 4);
  EXPECT_EQ(tables.Seats()[2]->X(), 287);
  EXPECT_EQ(tables.Seats()[2]->Z(), 19);
  EXPECT_EQ(CSceneFigure::PositionX(40), 373);
}

TEST(SceneFigures, PicturesPosesAndTalk) {
  CDancersFigure dancers(3, 28);
  // A new figure must go through this fixed run of poses despite the method's name. Poses 7 to 14
  // map to pictures 148 to 155, so pose 12 is 153.
  const u8 sequence[18] = {12, 11, 12, 7, 8, 11, 12, 13, 14, 11, 12, 7, 8, 9, 10, 13, 14, 11};
  for (u8 pose : sequence) {
    EXPECT_EQ(dancers.RandomPose(), 1);
    EXPECT_EQ(dancers.Pose(), pose);
    EXPECT_EQ(dancers.SpriteId(), 148u + (pose - 7u));
  }
  CMusiciansFigure band(5, 26);
  EXPECT_EQ(band.SpriteId(), 130u);
  band.RandomPose();
  EXPECT_EQ(band.SpriteId(), 131u);
  EXPECT_STREQ(band.Name(), "음악대");
  // Eight idle ticks at most before a talk, seven ticks of talk.
  CPersonFigure guest(nullptr, 9);
  guest.TalkCounter() = 9;
  int ticks = 0;
  while (guest.StepTalk(0) != CSceneFigure::kStopTalking) ++ticks;
  // The call that answers kStopTalking is not counted, so six here means seven calls in all.
  EXPECT_EQ(ticks, 6);
  EXPECT_EQ(guest.Name(), nullptr);
  EXPECT_EQ(guest.TalkLine(), nullptr);
  // A consort in winter says one of her ordinary lines. She has no husband, so no earlier
  // test's person 0 lends her his city.
  CWife consort;
  consort.HusbandField() = CWife::kNoPerson;
  CConsortFigure figure(&consort, 1);
  // The world is shared by the tests, so the season is put back afterwards.
  const u8 season = g_World.Season();
  g_World.SeasonField() = 5;
  // The line is drawn at random, so 40 draws make it likely that a wrong one turns up. The
  // trailing spaces belong to the lines and must match.
  for (int i = 0; i < 40; ++i) {
    const std::string line = figure.TalkLine();
    EXPECT_TRUE(line == "호호호  " || line == "오늘 밤을 기대하고 있었습니다" || line == "귀한 요리와 좋은 술이군요 " ||
                line == "어쩐지 조금 어지럽습니다  ")
        << line;
  }
  g_World.SeasonField() = season;
  // Without her husband's city she takes the general rule.
  EXPECT_EQ(figure.SpriteId(), 27u + 6u * consort.OriginCulture());
}

// A court with its seats, figures, a speech balloon and the gauge, as the player sees it.
TEST_F(SceneTest, CourtScreenshot) {
  CGeneral host, guest;
  host.SetName("홍길동");
  guest.SetName("을지문덕");
  CWife consort;
  consort.SetName("연화");
  CWifeList consorts;
  consorts.AddTail(&consort);
  CGeneralList guests;
  guests.AddTail(&guest);
  CTestScene scene;
  scene.AddFigure(new CGeneralFigure(&host));
  scene.AddCourtFigures(nullptr, consorts, guests);
  CCity hall;
  hall.SetStyle(1);
  scene.AddSeats(&hall, 2);
  bool shot = false;
  scene.script = [&](CTestScene& s) {
    s.Window()->SetBackground(1);
    s.Window()->SetGauge(60);
    // Fires one tick into the speech, while its balloon is on the stage, and clicks it away after
    // the picture is taken.
    HeadlessSchedule(660, [&] {
      auto* w = static_cast<CDinnerDlg*>(HeadlessFindDialog(IDD_DINNER));
      ASSERT_NE(w, nullptr);
      ASSERT_NE(w->Gauge(), nullptr);
      EXPECT_EQ(w->Gauge()->Level(), 60);
      const char* dir = std::getenv("TARVAS3_SCREENSHOT_DIR");
      const std::string path = dir && *dir ? std::string(dir) + "/court.bmp" : scenetest::TempFolder("court") + ".bmp";
      // Checked after the run, so the test also fails if the callback never fired.
      shot = SaveScreenshot(path.c_str(), w->m_hWnd) != FALSE;
      ClickStage(5, 5);
    });
    s.PersonSaysTopLeft(&host, "오늘은 마음껏 즐겨보자. 모두 잔을 들라!", 30);
  };
  Run(scene, 1);
  EXPECT_TRUE(shot);
}

}  // namespace

namespace {

TEST(SceneHall, CityHallBackground) {
  CCity city;
  city.SetStyle(4);
  EXPECT_EQ(CityHallBackground(&city), 4);
  // No city gives the character code of '!', 33, as the background number.
  EXPECT_EQ(CityHallBackground(nullptr), '!');
}

// Quitting while a speech waits ends the wait and the scene; the request stays for the loops
// outside.
TEST_F(SceneTest, QuittingEndsTheScene) {
  CGeneral person;
  // Set as the script's last step but the checks: it proves that both the speech and the 50-tick
  // wait returned and did not hang on the quit request.
  bool after = false;
  CTestScene scene;
  scene.script = [&](CTestScene& s) {
    HeadlessSchedule(660, [] { AfxPostQuitMessage(0); });
    s.PersonSaysCentre(&person, "말", 30);
    s.Wait(50);
    after = true;
    EXPECT_TRUE(s.Resumed());
    EXPECT_EQ(s.Speech().canvas, nullptr);
  };
  Run(scene);
  EXPECT_TRUE(after);
  MSG msg;
  // Finding the message shows that the scene's loops passed it on; removing it keeps it from
  // ending the loops of later tests.
  EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
