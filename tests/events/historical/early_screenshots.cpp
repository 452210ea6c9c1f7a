// What the player sees of the early events: a court talk scene in the scene window and event
// 0's picture window with a consort's card, headless on the virtual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/frame/Tarvas3Doc.h"
#include "events/EventPictureDlg.h"
#include "events/historical/HistoricalEvents.h"
#include "events/later_events_fixture.h"
#include "events/scenes/DinnerDlg.h"
#include "events/scenes/TalkScene.h"
#include "platform/backend/Headless.h"
#include "platform/Platform.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "tests/events/scene_fixture.h"

namespace {

// SetUp puts these into the script services so that a scene can play without sound, music or map
// movement. NoneMusic answers -1 and Silent false.
void NoSound(int) {}
bool Silent(int) { return false; }
void NoMusic(int) {}
void NoStop() {}
int NoneMusic() { return -1; }
void NoCentre(const CMapPoint&) {}
bool Face(CGeneral*, u8* d) {
  // The buffer holds 64 bytes a row for 80 rows. The block covers columns 12 to 51 of rows 8 to
  // 71, so its first row starts at byte 8 * 64 + 12 = 524. Rows up to 23 get value 40 and the rest
  // 200.
  std::memset(d, 0, 64 * 80);
  for (int y = 8; y < 72; ++y) std::memset(d + y * 64 + 12, y < 24 ? 40 : 200, 40);
  return true;
}
bool WomanFace(CWife*, u8* d) {
  // Same shape as Face but with 168 in the lower part, so a consort's card can be told from a
  // general's in the shot.
  std::memset(d, 0, 64 * 80);
  for (int y = 8; y < 72; ++y) std::memset(d + y * 64 + 12, y < 24 ? 40 : 168, 40);
  return true;
}

class EarlyScreenshots : public LaterEventsTest {
 protected:
  void SetUp() override {
    LaterEventsTest::SetUp();
    std::vector<u32> numbers;
    for (u32 n = 4000; n <= 4060; ++n) numbers.push_back(n);
    m_texts2.clear();
    for (u32 n : numbers) m_texts2.push_back("M" + std::to_string(n) + " 이 말씀을 아뢰옵니다.");
    std::vector<std::pair<u32, const char*>> texts;
    // The pointers are taken only after m_texts2 is complete, because a later push_back could move
    // the strings and leave them dangling. The strings live in a member so that they outlast
    // SetUp.
    for (std::size_t k = 0; k < numbers.size(); ++k) texts.emplace_back(numbers[k], m_texts2[k].c_str());
    LoadTexts(texts);
    setenv("TARVAS3_DATA", scenetest::GeneratedSceneFolder().c_str(), 1);
    ASSERT_TRUE(PlatformInit(BackendKind::Headless));
    HeadlessRunUntilIdle();
    g_EventScriptServices = CEventScriptServices{NoSound, Silent, NoMusic, NoStop, NoneMusic, NoCentre, NoCentre};
    g_World.SetOption(kOptionMessageSpeed, 0);
    g_FaceCellServices = CFaceCellServices{Face, WomanFace};
    // The previous document pointer is kept and put back in TearDown; otherwise the world would go
    // on pointing at m_document after the fixture is destroyed.
    m_doc = g_World.DocumentField();
    g_World.DocumentField() = &m_document;
    // This is a copy, taken before the reset, so that the fixture's message function can be
    // carried over while the other staging services go back to their reset state.
    const auto recorded = g_EventStagingServices;
    ResetEventStagingServices();
    g_EventStagingServices.m_message = recorded.m_message;
    ResetTalkSceneServices();
  }
  void TearDown() override {
    g_World.DocumentField() = m_doc;
    ResetEventScriptServices();
    ResetFaceCellServices();
    PlatformShutdown();
    unsetenv("TARVAS3_DATA");
    LaterEventsTest::TearDown();
  }
  static std::string ShotPath(const char* name) {
    const char* dir = std::getenv("TARVAS3_SCREENSHOT_DIR");
    return dir && *dir ? std::string(dir) + "/" + name : scenetest::TempFolder(name) + ".bmp";
  }
  // Looks every 50 ms until the test holds; then takes the shot.
  static void ShootWhen(UINT dialog, std::function<bool(CDialog*)> ready, const std::string& path, bool& shot,
                        int tries = 600) {
    // One look is scheduled at a time, and a failed one schedules the next with one try less. With
    // 600 tries that is about 30 seconds of virtual time, after which shot simply stays false.
    // shot is captured by reference, so the caller's variable must outlive the wait.
    HeadlessSchedule(50, [=, &shot] {
      CDialog* d = HeadlessFindDialog(dialog);
      if (d && ready(d)) {
        shot = SaveScreenshot(path.c_str(), d->m_hWnd) != FALSE;
        return;
      }
      if (tries > 0) ShootWhen(dialog, ready, path, shot, tries - 1);
    });
  }
  CTarvas3Doc m_document;
  CTarvas3Doc* m_doc = nullptr;
  std::vector<std::string> m_texts2;
};

TEST_F(EarlyScreenshots, ACourtTalkScene) {
  CNation* n = Nation(3, 32, 10);
  n->Capital()->SetStyle(2);
  King(n)->SetName("테무친");
  const char* names[] = {"보오르추", "무칼리", "보로쿨", "칠라운"};
  CGeneral* g[4];
  for (int i = 0; i < 4; ++i) {
    g[i] = Person(static_cast<u16>(33 + i), n->Capital());
    g[i]->SetName(names[i]);
  }
  const std::string path = ShotPath("talk-scene-2.bmp");
  bool shot = false;
  // Once the second line is spoken the court stands.
  ShootWhen(IDD_DINNER, [](CDialog* d) { return static_cast<CDinnerDlg*>(d)->IsSpeechShown() != FALSE; }, path, shot);
  TalkSceneCast cast;
  cast.words[0] = King(n);
  for (int i = 0; i < 4; ++i) cast.words[1 + i] = g[i];
  CEventTalkScene scene(2);
  // The look scheduled above has to fire while Run is still busy with the scene, since the flag is
  // read as soon as it returns.
  scene.Run(&cast);
  EXPECT_TRUE(shot);
  EXPECT_EQ(HeadlessFindDialog(IDD_DINNER), nullptr);
}

TEST_F(EarlyScreenshots, Event0ShowsTheConsortsCard) {
  CNation* n = Nation(3, 32, 10, true);
  King(n)->SetName("테무친");
  Person(33, n->Capital())->SetName("보오르추");
  const std::string path = ShotPath("event-0.bmp");
  bool shot = false;
  // The card and the text are tested before c[-1] and c[-2] are read, so that those two commands
  // have already been passed when the pointer steps back.
  ShootWhen(IDD_EVENT_PICTURE, [](CDialog* d) {
    auto* w = static_cast<CEventPictureDlg*>(d);
    const CEventCommand* c = w->Current();
    // The window is one command ahead: the text shown follows the consort's card.
    return c && w->HasCard(2) && w->HasText() && c[-1].Op() == CEventCommand::kOpText && c[-2].Consort() != nullptr;
  }, path, shot);
  PlayEvent0();
  EXPECT_TRUE(shot);
  EXPECT_TRUE(g_World.IsEventDone(0));
}

}  // namespace
