// The story-event scene headless on the virtual clock with the generated pictures: a kind above
// 6, kind 6's answers, kind 4's awaited effect with the effects off, kinds 1 and 2 with fewer
// consorts than speakers, and what the player sees of kind 3 at night.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/frame/Tarvas3Doc.h"
#include "app/sound/SoundManager.h"
#include "events/EventScript.h"
#include "events/EventStaging.h"
#include "events/scenes/DinnerDlg.h"
#include "events/scenes/StoryEventScene.h"
#include "events/stories/SpecialEvents.h"
#include "platform/backend/Headless.h"
#include "platform/loop/Clock.h"
#include "platform/Platform.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "tests/events/scene_fixture.h"
#include "tools/datagen/MessageWriter.h"
#include "world/text/Message.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

namespace {

void NoSound(int) {}
bool Silent(int) { return false; }
void NoMusic(int) {}
void NoStop() {}
int NoneMusic() { return -1; }
void NoCentre(const CMapPoint&) {}

class StoryEventSceneTest : public scenetest::SceneDataTest {
 protected:
  void SetUp() override {
    SceneDataTest::SetUp();
    ASSERT_TRUE(PlatformInit(BackendKind::Headless));
    HeadlessRunUntilIdle();
    g_EventScriptServices = CEventScriptServices{NoSound, Silent, NoMusic, NoStop, NoneMusic, NoCentre, NoCentre};
    g_World.SetOption(kOptionMessageSpeed, 0);
    m_doc = g_World.DocumentField();
    g_World.DocumentField() = &m_document;
    s_asked = 0;
    g_EventStagingServices.m_askYesNo = [](const char*) {
      ++s_asked;
      return s_answer;
    };
    m_king.SetName("홍길동");
    m_king.KindAssign(CGeneral::kKindKing);
    m_hall.SetStyle(2);
  }
  void TearDown() override {
    ResetEventStagingServices();
    theSoundManager.SetEffectsOn(TRUE);
    g_World.DocumentField() = m_doc;
    ResetEventScriptServices();
    PlatformShutdown();
    SceneDataTest::TearDown();
  }
  // Runs the kind and gives the virtual ticks it took.
  static DWORD RunKind(u32 kind, StoryEventArgs& args) {
    const DWORD start = GetTickCount();
    CStoryEventScene scene(kind);
    scene.Run(&args);
    EXPECT_EQ(HeadlessFindDialog(IDD_DINNER), nullptr);
    return GetTickCount() - start;
  }

  static inline int s_asked = 0;
  static inline bool s_answer = false;
  CTarvas3Doc m_document;
  CTarvas3Doc* m_doc = nullptr;
  CGeneral m_king;
  CCity m_hall;
};

TEST_F(StoryEventSceneTest, AKindAbove6ClosesAtOnce) {
  StoryEventArgs args;
  args.Set(0, &m_king);
  args.Set(1, &m_hall);
  const DWORD kind7 = RunKind(7, args);
  const DWORD kind4 = RunKind(4, args);
  EXPECT_LT(kind7, 1000u);
  EXPECT_GT(kind4, kind7);
}

TEST_F(StoryEventSceneTest, Kind6AnsweredNoLeavesWord3) {
  CGeneral best, newcomer;
  best.SetName("을지문덕");
  StoryEventArgs args;
  args.Set(0, &m_king);
  args.Set(1, &best);
  args.Set(2, &newcomer);
  s_answer = false;
  RunKind(6, args);
  EXPECT_EQ(s_asked, 1);
  EXPECT_EQ(args.words[3], 0u);
  s_answer = true;
  StoryEventArgs yes = args;
  RunKind(6, yes);
  EXPECT_EQ(yes.words[3], 1u);
}

TEST_F(StoryEventSceneTest, Kind4WithTheEffectsOffDoesNotWait) {
  theSoundManager.SetEffectsOn(FALSE);
  StoryEventArgs args;
  args.Set(0, &m_king);
  args.Set(1, &m_hall);
  RunKind(4, args);
  EXPECT_FALSE(theSoundManager.IsEffectPlaying(52));
}

TEST_F(StoryEventSceneTest, Kinds1And2SkipTheLinesOfMissingConsorts) {
  // A king of the world's table with two consorts: the third speaker's lines are left out.
  g_World.ResetWives(0);
  CGeneral* king = g_World.General(0);
  king->KindAssign(CGeneral::kKindKing);
  for (u8 i = 0; i < 2; ++i) {
    CWife* w = g_World.Wife(i);
    w->Clear();
    w->SetHusband(0);
    w->StateAssign(CWife::kStateMarried);
    w->SetName("연화");
  }
  StoryEventArgs args;
  args.Set(0, king);
  args.Set(1, &m_hall);
  const DWORD two = RunKind(1, args);
  g_World.Wife(1)->Clear();
  const DWORD one = RunKind(1, args);
  EXPECT_GT(two, one);  // fewer speakers, fewer lines
  RunKind(2, args);
  g_World.ResetWives(0);
  king->KindAssign(CGeneral::kKindFreeSlot);
}

// Kind 3 at night: the visitor of old speaks in the king's night hall.
TEST_F(StoryEventSceneTest, Kind3AtNightScreenshot) {
  CGeneral king;
  king.SetName("알렉산드르");
  king.KindAssign(CGeneral::kKindKing);
  StoryEventArgs args;
  args.Set(0, &king);
  args.Set(1, &m_hall);
  args.Set(2, &AncientVisitorTable[6]);
  // The generated messages, so that the panels say which message they show.
  ASSERT_TRUE(WriteDefaultMessageFile(scenetest::GeneratedSceneFolder().c_str()));
  ASSERT_TRUE(g_MessageEngine.Load());
  bool shot = false;
  HeadlessSchedule(900, [&] {
    auto* w = static_cast<CDinnerDlg*>(HeadlessFindDialog(IDD_DINNER));
    ASSERT_NE(w, nullptr);
    const char* dir = std::getenv("TARVAS3_SCREENSHOT_DIR");
    const std::string path =
        dir && *dir ? std::string(dir) + "/story-kind3-night.bmp" : scenetest::TempFolder("kind3") + ".bmp";
    shot = SaveScreenshot(path.c_str(), w->m_hWnd) != FALSE;
  });
  RunKind(3, args);
  g_MessageEngine.Free();
  EXPECT_TRUE(shot);
}

}  // namespace
