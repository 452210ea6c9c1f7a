// The event script and its picture window, headless on the virtual clock: what the player runs
// itself, what it hands to the window, the window's ticks, skips and questions, music, the
// two-choice box and a screenshot of the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Doc.h"
#include "events/EventPictureDlg.h"
#include "events/EventScript.h"
#include "framework/pictures/Canvas8.h"
#include "platform/backend/Headless.h"
#include "platform/loop/Clock.h"
#include "platform/loop/Pump.h"
#include "platform/Platform.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "tests/events/scene_fixture.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/World.h"

namespace {

// What the script did, in order: "effect 3", "music 4", "stop", "message text", "ask text",
// "centre 5,6", "animate 5,6".
std::vector<std::string> g_log;
std::vector<DWORD> g_effectTimes;
bool g_answer = false;
int g_soundingQueries = 0;  // the pending effect sounds while this is above 0
int g_playing = -1;

void Log(const std::string& s) { g_log.push_back(s); }

void PlayEffect(int e) {
  Log("effect " + std::to_string(e));
  g_effectTimes.push_back(GetTickCount());
}
bool Sounding(int) { return g_soundingQueries > 0 && g_soundingQueries-- > 0; }
void PlayMusic(int m) {
  Log("music " + std::to_string(m));
  g_playing = m;
}
void StopMusic() {
  Log("stop");
  g_playing = -1;
}
int Current() { return g_playing; }
void Centre(const CMapPoint& p) { Log("centre " + std::to_string(p.x) + "," + std::to_string(p.y)); }
void Animate(const CMapPoint& p) { Log("animate " + std::to_string(p.x) + "," + std::to_string(p.y)); }
bool Ask(const char* text) {
  Log(std::string("ask ") + text);
  return g_answer;
}
int Show(const char* text, int, int) {
  Log(std::string("message ") + text);
  return 1;
}
bool Face(CGeneral*, u8* d) {
  std::memset(d, 0, 64 * 80);
  for (int y = 8; y < 72; ++y) std::memset(d + y * 64 + 12, y < 24 ? 40 : 200, 40);
  return true;
}
bool WomanFace(CWife*, u8* d) {
  std::memset(d, 0, 64 * 80);
  for (int y = 8; y < 72; ++y) std::memset(d + y * 64 + 12, y < 24 ? 40 : 168, 40);
  return true;
}

class EventScriptTest : public scenetest::SceneDataTest {
 protected:
  void SetUp() override {
    SceneDataTest::SetUp();
    ASSERT_TRUE(PlatformInit(BackendKind::Headless));
    HeadlessRunUntilIdle();
    g_log.clear();
    g_effectTimes.clear();
    g_answer = false;
    g_soundingQueries = 0;
    g_playing = -1;
    g_EventScriptServices = CEventScriptServices{PlayEffect, Sounding, PlayMusic, StopMusic, Current, Centre, Animate};
    g_GameMessageServices.m_askYesNo = Ask;
    g_GameMessageServices.m_showGameMessage = Show;
    g_FaceCellServices = CFaceCellServices{Face, WomanFace};
    m_doc = g_World.DocumentField();
    g_World.DocumentField() = &m_document;
    g_World.SetOption(kOptionMessageSpeed, 0);
  }
  void TearDown() override {
    g_World.DocumentField() = m_doc;
    ResetEventScriptServices();
    ResetGameMessageServices();
    ResetFaceCellServices();
    PlatformShutdown();
    SceneDataTest::TearDown();
  }
  // The log's entries from the first one starting with the prefix.
  static int Find(const std::string& entry) {
    for (std::size_t i = 0; i < g_log.size(); ++i)
      if (g_log[i] == entry) return static_cast<int>(i);
    return -1;
  }

  CTarvas3Doc m_document;
  CTarvas3Doc* m_doc = nullptr;
};

// Every question, and the jump, against yes and no: the first marker played after it says
// where the window went on. Command 0 opens the window (a pause of one tick), command 1 asks,
// commands 2..19 play effect 2..19, then the end.
TEST_F(EventScriptTest, EveryOpAndItsSkip) {
  struct Case {
    u32 op;
    u32 a;
    int yes, no;  // the marker reached (20: the end)
  };
  const Case cases[] = {
      {13, 0, 2, 9},  {14, 0, 2, 14}, {16, 0, 2, 4},  {17, 0, 2, 8},  {18, 5, 6, 2}, {18, 40, 20, 2},
      {19, 0, 2, 5},  {21, 0, 2, 5},  {23, 0, 2, 4},  {24, 0, 3, 2},  {25, 0, 9, 2}, {26, 0, 3, 2},
      {27, 0, 3, 2},  {28, 0, 3, 2},  {29, 0, 4, 2},  {15, 0, 0, 0},
  };
  for (const Case& c : cases) {
    for (bool answer : {true, false}) {
      SCOPED_TRACE("op " + std::to_string(c.op) + (answer ? " yes" : " no"));
      CEventCommand script[21];
      script[0].SetPause(1);
      if (c.op == 15)
        script[1].Set(15, 6u);  // the jump: to marker 7 whatever the answer
      else
        script[1].SetTextOpArg(c.op, c.a, "Q");
      for (u32 i = 2; i < 20; ++i) script[i].SetPlayEffect(i);
      g_log.clear();
      g_answer = answer;
      CEventScript player;
      player.Play(script, CEventScript::kKeepMusic);
      const int expected = c.op == 15 ? 7 : answer ? c.yes : c.no;
      const std::string first = expected == 20 ? "" : "effect " + std::to_string(expected);
      std::string after;
      for (const std::string& s : g_log)
        if (s.rfind("effect", 0) == 0) {
          after = s;
          break;
        }
      EXPECT_EQ(after, first);
      if (c.op != 15) {
        EXPECT_EQ(Find("ask Q"), 0);
        EXPECT_EQ(player.Result(), answer ? 1 : 0);
      }
    }
  }
}

TEST_F(EventScriptTest, OneMessageNeverOpensTheWindow) {
  CEventCommand script[2];
  script[0].SetMessage("hello");
  bool opened = false;
  HeadlessSchedule(0, [&] { opened = HeadlessFindDialog(IDD_EVENT_PICTURE) != nullptr; });
  CEventScript player;
  player.Play(script, CEventScript::kKeepMusic);
  HeadlessRunUntilIdle();
  EXPECT_FALSE(opened);
  EXPECT_EQ(player.Result(), 0);
  EXPECT_EQ(g_log, std::vector<std::string>{"message hello"});
}

// The player's own commands, around a window run: centring, the map animation, a message, the
// music kept or stopped and given back.
TEST_F(EventScriptTest, PlayerCommandsAndTheMusicArgument) {
  g_playing = 3;
  CEventCommand script[6];
  script[0].SetCentreMap(CMapPoint(5, 6));
  script[1].SetMapAnimation(CMapPoint(7, 8));
  script[2].SetMusic(9);
  script[3].SetMusic(-1);
  script[4].SetMessage("m");
  CEventScript player;
  player.Play(script, CEventScript::kStopMusic);
  const std::vector<std::string> expected = {"stop",   "centre 5,6", "centre 7,8", "animate 7,8", "centre 7,8",
                                             "music 9", "message m",  "music 3"};
  EXPECT_EQ(g_log, expected);
  // Only an end marker: the music still starts and comes back.
  g_log.clear();
  g_playing = -1;
  CEventCommand end[1];
  player.Play(end, 4);
  EXPECT_EQ(g_log, std::vector<std::string>{"music 4"});
}

// Op 11's music waits for its effect even across the window's close: the window plays the
// effect, closes at the message, and the player starts the music before the next command.
TEST_F(EventScriptTest, PendingMusicAcrossTheWindowsClose) {
  CEventCommand script[5];
  script[0].SetPause(1);
  script[1].SetEffectThenMusic(7, 4);
  script[2].SetMessage("m");
  script[3].SetPlayEffect(9);
  g_soundingQueries = 2;  // sounding at the window's last tick and at the message
  CEventScript player;
  player.Play(script, CEventScript::kKeepMusic);
  const std::vector<std::string> expected = {"effect 7", "message m", "music 4", "effect 9"};
  EXPECT_EQ(g_log, expected);
  EXPECT_EQ(player.PendingEffect(), -1);
}

// A text and then a pause of 3: the text stays its 9 ticks (fast), the pause starts in the
// tick it goes, and the marker after the pause is played three ticks later; a click takes the
// text away at once.
TEST_F(EventScriptTest, TickOrderOfTextAndPause) {
  for (bool click : {false, true}) {
    SCOPED_TRACE(click ? "clicked" : "timed out");
    CEventCommand script[4];
    script[0].SetTextCentre("a");
    script[1].SetPause(3);
    script[2].SetPlayEffect(1);
    g_effectTimes.clear();
    const DWORD start = GetTickCount();
    if (click)
      HeadlessSchedule(3 * 660 + 100, [] {
        CDialog* w = HeadlessFindDialog(IDD_EVENT_PICTURE);
        ASSERT_NE(w, nullptr);
        auto* dlg = static_cast<CEventPictureDlg*>(w);
        EXPECT_TRUE(dlg->HasText());
        RECT r;
        dlg->Stage().GetWindowRect(&r);
        HeadlessClick(r.left + 5, r.top + 5);
      });
    CEventScript player;
    player.Play(script, CEventScript::kKeepMusic);
    ASSERT_EQ(g_effectTimes.size(), 1u);
    const DWORD ticks = (g_effectTimes[0] - start) / 660;
    // Clicked in tick 3: the pause starts in the click's step and runs three ticks more.
    EXPECT_EQ(ticks, click ? 6u : 13u);
  }
}

TEST_F(EventScriptTest, MessageSpeedSetsTheTextCountdown) {
  for (u32 speed : {0u, 1u, 2u}) {
    g_World.SetOption(kOptionMessageSpeed, speed);
    CEventCommand script[3];
    script[0].SetTextUpperLeft("a");
    script[1].SetPlayEffect(1);
    g_effectTimes.clear();
    const DWORD start = GetTickCount();
    CEventScript player;
    player.Play(script, CEventScript::kKeepMusic);
    ASSERT_EQ(g_effectTimes.size(), 1u);
    EXPECT_EQ((g_effectTimes[0] - start) / 660, 1 + 18 * (speed + 1) / 2) << speed;
  }
}

// Damaged scripts end: a skip past the end marker, a jump of none, speakers nobody knows, a
// window command at the player's own position.
TEST_F(EventScriptTest, DamagedScriptsEnd) {
  CEventCommand script[6];
  script[0].SetTextOp(13, "first");  // a window command first: the window opens for it
  script[1].Set(15, 0u);             // a jump of none: the end
  script[2].SetPlayEffect(2);
  g_answer = true;
  CEventScript player;
  player.Play(script, CEventScript::kKeepMusic);
  EXPECT_EQ(g_log, std::vector<std::string>{"ask first"});
  EXPECT_EQ(player.Result(), 1);

  CEventCommand odd[5];
  odd[0].SetTextCentre("x");
  odd[0].SetTextOpArg(0, 9, "nobody");  // a speaker outside 0-4 at the player's position
  odd[1].SetPlayEffect(1);
  odd[2].SetPause(1);
  odd[3].Set(15, 1000u);  // past the end marker
  g_log.clear();
  player.Play(odd, CEventScript::kKeepMusic);
  EXPECT_EQ(g_log, std::vector<std::string>{"effect 1"});
}

// A second card in an occupied slot closes the old one (its closing wipe) before the new one
// opens; the cards stand at their places.
TEST_F(EventScriptTest, CardsAndWipes) {
  CGeneral a, b;
  a.SetName("홍길동");
  b.SetName("을지문덕");
  CWife w;
  w.SetName("연화");
  CEventCommand script[6];
  script[0].SetPersonCard1(&a);
  script[1].SetConsortCard2(&w);
  script[2].SetPersonCard1(&b);
  script[3].SetRemoveCard2();
  script[4].SetPlayEffect(1);
  std::vector<int> flushes;
  std::vector<bool> slots;
  for (int t = 1; t <= 5; ++t)
    HeadlessSchedule(static_cast<DWORD>(t * 660 + 10), [&] {
      auto* dlg = static_cast<CEventPictureDlg*>(HeadlessFindDialog(IDD_EVENT_PICTURE));
      if (dlg == nullptr) return;
      flushes.push_back(dlg->Flushes());
      slots.push_back(dlg->HasCard(1));
      slots.push_back(dlg->HasCard(2));
    });
  CEventScript player;
  player.Play(script, CEventScript::kKeepMusic);
  ASSERT_EQ(flushes.size(), 5u);
  CCanvas8* card = nullptr;
  CCanvas8::BuildPersonCard(&card, &a, 1, 0);
  const int h = card->m_nHeight;
  delete card;
  // The opening wipe of a card of height h takes h / 2 + 1 flushes, the closing one h / 2.
  EXPECT_EQ(flushes[0], h / 2 + 1);
  EXPECT_EQ(flushes[2] - flushes[1], h / 2 + (h / 2 + 1));
  const std::vector<bool> expected = {true, false, true, true, true, true, true, false, true, false};
  EXPECT_EQ(slots, expected);
  const POINT p1 = CEventPictureDlg::CardPosition(1, 64, 98);
  const POINT p2 = CEventPictureDlg::CardPosition(2, 80, 98);
  const POINT p3 = CEventPictureDlg::CardPosition(3, 80, 98);
  EXPECT_EQ(p1.x, 8);
  EXPECT_EQ(p1.y, 2);
  EXPECT_EQ(p2.x, 316);
  EXPECT_EQ(p2.y, 172);
  EXPECT_EQ(p3.y, 116);
  const POINT t2 = CEventPictureDlg::TextPosition(2, 100, 48);
  EXPECT_EQ(t2.y, (80 - 48) / 2 + 18);
  EXPECT_EQ(CEventPictureDlg::TextPosition(2, 100, 96).y, 18);
  EXPECT_EQ(CEventPictureDlg::TextPosition(3, 100, 48).y, 252 - 16 - 48);
  EXPECT_EQ(CEventPictureDlg::TextPosition(4, 100, 48).y, 252 - 16 - 48 - 58);
  EXPECT_EQ(CEventPictureDlg::TextPosition(3, 400, 100).x, 0);
}

// The two-choice box: prompt, buttons and window laid out from the texts; the second button
// gives 1. The university's name goes through it.
TEST_F(EventScriptTest, ChoiceBoxLayoutAndUniversity) {
  CChoiceDlg box("대학의 이름을\n결정하세요", "서울대학", "소르본 대학", nullptr);
  RECT prompt{}, first{}, second{}, client{};
  HeadlessSchedule(10, [&] {
    CDialog* d = HeadlessFindDialog(IDD_CHOICE);
    ASSERT_NE(d, nullptr);
    d->GetDlgItem(IDC_NAME_PROMPT)->GetWindowRect(&prompt);
    d->GetDlgItem(IDC_MESSAGE_BUTTON1)->GetWindowRect(&first);
    d->GetDlgItem(IDC_MESSAGE_BUTTON2)->GetWindowRect(&second);
    d->ScreenToClient(&prompt);
    d->ScreenToClient(&first);
    d->ScreenToClient(&second);
    d->GetClientRect(&client);
    const std::string shot = scenetest::TempFolder("choice") + ".bmp";
    const char* dir = std::getenv("TARVAS3_SCREENSHOT_DIR");
    SaveScreenshot(dir && *dir ? (std::string(dir) + "/choice_box.bmp").c_str() : shot.c_str(), d->m_hWnd);
    EXPECT_TRUE(HeadlessClickControl(d, IDC_MESSAGE_BUTTON2));
  });
  EXPECT_EQ(box.DoModal(), 1);
  // L = 13 bytes, N = 2 lines; W = max(8 * 8 + 16, 8 * 11 + 16, 8 * 13) = 104.
  EXPECT_EQ(prompt.left, 10);
  EXPECT_EQ(prompt.top, 10);
  EXPECT_EQ(prompt.right - prompt.left, 104);
  EXPECT_EQ(prompt.bottom - prompt.top, 32);
  EXPECT_EQ(first.top, 52);
  EXPECT_EQ(second.top, 94);
  EXPECT_EQ(first.right - first.left, 104);
  EXPECT_EQ(second.bottom - second.top, 32);
  EXPECT_EQ(client.right, 124);
  EXPECT_EQ(client.bottom, 32 + 20 + 84);

  CEventCommand script[8];
  script[0].SetPause(1);
  script[1].SetTextOp(20, "서울");
  for (u32 i = 2; i < 7; ++i) script[i].SetPlayEffect(i);
  HeadlessSchedule(2 * 660 + 10, [] {
    CDialog* d = HeadlessFindDialog(IDD_CHOICE);
    ASSERT_NE(d, nullptr);
    char text[64] = {};
    d->GetDlgItemText(IDC_MESSAGE_BUTTON1, text, sizeof text);
    EXPECT_STREQ(text, "서울대학");
    EXPECT_TRUE(HeadlessClickControl(d, IDC_MESSAGE_BUTTON2));
  });
  CEventScript player;
  player.Play(script, CEventScript::kKeepMusic);
  EXPECT_EQ(player.Result(), 1);
  ASSERT_FALSE(g_log.empty());
  EXPECT_EQ(g_log[0], "effect 5");
}

// The window with two cards and a pointer text, as the player sees it.
TEST_F(EventScriptTest, PictureWindowScreenshot) {
  CGeneral a;
  a.SetName("홍길동");
  CWife w;
  w.SetName("연화 부인");
  CEventCommand script[5];
  script[0].SetPersonCard1(&a);
  script[1].SetConsortCard2(&w);
  script[2].SetTextUpperLeft("전하, 먼 길을 오셨습니다.\n부디 쉬어 가소서.");
  script[3].SetPause(2);
  bool shot = false;
  HeadlessSchedule(3 * 660 + 100, [&] {
    auto* dlg = static_cast<CEventPictureDlg*>(HeadlessFindDialog(IDD_EVENT_PICTURE));
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->HasCard(1));
    EXPECT_TRUE(dlg->HasCard(2));
    EXPECT_TRUE(dlg->HasText());
    RECT r;
    dlg->GetClientRect(&r);
    EXPECT_EQ(r.right, CEventPictureDlg::kStageWidth);
    EXPECT_EQ(r.bottom, CEventPictureDlg::kStageHeight);
    const char* dir = std::getenv("TARVAS3_SCREENSHOT_DIR");
    const std::string path =
        dir && *dir ? std::string(dir) + "/event_picture.bmp" : scenetest::TempFolder("event") + ".bmp";
    shot = SaveScreenshot(path.c_str(), dlg->m_hWnd) != FALSE;
  });
  CEventScript player;
  player.Play(script, CEventScript::kKeepMusic);
  EXPECT_TRUE(shot);
}

// The quit request during the window ends the script and every loop in it.
TEST_F(EventScriptTest, QuittingEndsTheScript) {
  CEventCommand script[4];
  script[0].SetTextCentre("a");
  script[1].SetPlayEffect(1);
  script[2].SetMessage("after");
  HeadlessSchedule(660 + 10, [] { AfxPostQuitMessage(0); });
  CEventScript player;
  player.Play(script, CEventScript::kKeepMusic);
  EXPECT_TRUE(g_log.empty());
  // The request is posted again for the loops outside.
  MSG msg;
  EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
