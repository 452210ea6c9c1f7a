// The battle's message and sound functions: boxes of kind 8 with their texts, the sound first
// on the battle channel, nothing at all while the battle is not shown; the corps number text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/forces/forces_fixture.h"
#include "battle/screen/BattleMessages.h"

namespace {

// Calls the battle's message functions with the battle hidden and then shown, and compares what
// reaches the recorders for portraits, boxes and sounds. The loaded texts echo their own number
// and arguments, so a compared string shows both which text was taken and who filled its places.
// The channel test swaps the scripted animator's hooks for recorders of its own, and the last test
// formats corps numbers without a battle.
class BattleMessagesTest : public ForcesTest {
 protected:
  void SetUp() override {
    ForcesTest::SetUp();
    // Text 3100 with the two leaders and "x" comes out as "M3100 Leader Enemy x", so swapped
    // persons would show in the result.
    LoadTexts({{3100, "M3100 {person1} {person2} {string1}"}, {3101, "M3101 {person1} {string1}"},
               {3102, "M3102 {person1}"}, {3103, "M3103 {string1}"}, {3104, "M3104 {person1} {person2}"}});
  }
};

}  // namespace

TEST_F(BattleMessagesTest, BoxesAndSoundsOnlyWhileTheBattleIsShown) {
  struct Case {
    const char* what;
    std::function<void()> call;
    bool portrait;
    std::string text;
    // An empty list means that no sound may be played.
    std::vector<int> sounds;
  };
  CGeneral* a = m_leader;
  CGeneral* b = m_enemyLeader;
  // The talk functions take the speaker first, and he does not fill a place in the text: the first
  // row speaks through b, yet {person1} is a. The lambdas hold a and b by reference, which is
  // valid because they run within this test.
  const Case cases[] = {
      {"talk", [&] { ShowBattleTalk(b, 3100, a, b, "x"); }, true, "M3100 Leader Enemy x", {}},
      {"talk with a sound", [&] { ShowBattleTalkSound(b, 3104, a, b, 37); }, true, "M3104 Leader Enemy", {37}},
      {"talk without a sound", [&] { ShowBattleTalkSound(b, 3104, a, b, -1); }, true, "M3104 Leader Enemy", {}},
      {"talk with a text", [&] { ShowBattleTalkText(a, 3101, b, "y"); }, true, "M3101 Enemy y", {}},
      {"talk of one person", [&] { ShowBattleTalk1Sound(a, 3102, b, 2); }, true, "M3102 Enemy", {2}},
      {"a notice of two persons", [&] { ShowBattleNoticePersons(3104, b, a); }, false, "M3104 Enemy Leader", {}},
      {"a notice with a sound", [&] { ShowBattleNoticeSound(3101, a, "z", 22); }, false, "M3101 Leader z", {22}},
      {"a notice of a person", [&] { ShowBattleNoticePerson(3102, a); }, false, "M3102 Leader", {}},
      {"a notice", [&] { ShowBattleNotice(3103, "w"); }, false, "M3103 w", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool shown : {false, true}) {
      SetShown(shown);
      // The recorders are shared between calls, so a leftover from the row before would be counted
      // against this one.
      s_boxes.clear();
      s_sounds.clear();
      // Portraits runs the call and returns the text spoken with a portrait, closed by a newline;
      // notices leave it empty.
      const std::string portraits = Portraits(c.call);
      if (!shown) {
        EXPECT_EQ(portraits, "");
        EXPECT_TRUE(s_boxes.empty());
        EXPECT_TRUE(s_sounds.empty());
        continue;
      }
      EXPECT_EQ(s_sounds, c.sounds);
      if (c.portrait) {
        EXPECT_EQ(portraits, c.text + "\n");
        EXPECT_TRUE(s_boxes.empty());
      } else {
        EXPECT_EQ(portraits, "");
        // Fatal, because the next lines index the first box.
        ASSERT_EQ(s_boxes.size(), 1u);
        EXPECT_EQ(s_boxes[0].text, c.text);
        EXPECT_EQ(s_boxes[0].kind, 8);
        // Even the notice with sound 22 leaves the box's own effect at -1; its sound arrives
        // through s_sounds.
        EXPECT_EQ(s_boxes[0].effect, -1);
      }
    }
  }
}

TEST_F(BattleMessagesTest, TheBattleChannel) {
  struct Played {
    int id;
    BOOL loop;
    int voices;
    int delay;
  };
  // The hooks are plain function pointers, so the lambdas cannot capture; static vectors are
  // reachable without a capture.
  static std::vector<Played> played;
  static std::vector<std::vector<int>> stopped;
  // Static vectors outlive the test body and would keep their entries if the test were repeated in
  // one process.
  played.clear();
  stopped.clear();
  CScriptedAnimator::s_play = [](int id, BOOL loop, int voices, int delay) {
    played.push_back({id, loop, voices, delay});
  };
  CScriptedAnimator::s_stop = [](int id, int stop, BOOL close) { stopped.push_back({id, stop, close}); };

  // The battle is not shown yet, so neither call may reach the animator.
  PlayBattleEffect(39, true);
  StopBattleEffect(39);
  EXPECT_TRUE(played.empty());
  EXPECT_TRUE(stopped.empty());

  SetShown(true);
  PlayBattleEffect(39, true);
  PlayBattleEffect(2, false);
  // An id of -1 stands for no sound, which is why two entries are expected after three calls.
  PlayBattleEffect(-1, false);
  StopBattleEffect(33);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].id, 39);
  EXPECT_EQ(played[0].loop, TRUE);
  EXPECT_EQ(played[0].voices, 1);
  EXPECT_EQ(played[0].delay, 0);
  EXPECT_EQ(played[1].id, 2);
  EXPECT_EQ(played[1].loop, FALSE);
  EXPECT_EQ(stopped, (std::vector<std::vector<int>>{{33, 0, TRUE}}));

  // A shown battle without its animator yet: silence, not a crash.
  g_World.Battle().AnimatorField() = nullptr;
  PlayBattleEffect(5, false);
  // The talk takes the same silent path for its sound when there is no animator.
  ShowBattleTalkSound(m_leader, 3100, m_leader, m_leader, 5);
  EXPECT_EQ(played.size(), 2u);
}

TEST_F(BattleMessagesTest, CorpsNumbers) {
  CWarCorps corps;
  char buffer[16];
  // The stored number counts from zero and the text from one, with a full-width digit: a fresh
  // corps holds 0 and reads as the first.
  EXPECT_STREQ(FormatCorpsNumber(buffer, sizeof buffer, corps), "제 １부대");
  for (const auto& [number, text] : std::initializer_list<std::pair<u32, const char*>>{
           {1, "제 ２부대"}, {4, "제 ５부대"}, {7, "제 ８부대"}}) {
    corps.SetFlag(CWarCorps::kNumberMask, number);
    EXPECT_STREQ(FormatCorpsNumber(buffer, sizeof buffer, corps), text);
  }
  // A short buffer stays terminated.
  char small[4];
  // The text is longer than four bytes, so it is cut and the last byte must be the terminator.
  FormatCorpsNumber(small, sizeof small, corps);
  EXPECT_EQ(small[3], '\0');
  // A null buffer of size zero is handed back and not written to.
  EXPECT_EQ(FormatCorpsNumber(nullptr, 0, corps), nullptr);
}
