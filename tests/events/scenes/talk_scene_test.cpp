// The talk scenes' scripts on a recording stage: which lines are spoken by whom, the cues, the
// music rules, the staging and the offer of scene 38; one scene in the real window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sound/SoundManager.h"
#include "events/EventScript.h"
#include "events/events_fixture.h"
#include "events/scenes/SceneFigure.h"
#include "events/scenes/TalkScene.h"

namespace {

// Every line and cue, in order: "<message> <speaker>" with the speaker's cast word or role,
// "cue <kind> <value>", "recruit".
class RecordingTalkScene : public CEventTalkScene {
 public:
  // The answer is what Recruit returns, so a test chooses beforehand whether the offer is
  // accepted.
  RecordingTalkScene(u32 scene, const TalkSceneCast& cast, int answer = 0) : CEventTalkScene(scene), m_answer(answer) {
    SetCast(&cast);
    m_castCopy = cast;
  }
  std::vector<std::string> lines;
  std::vector<u32> messages;
  // -1 means no line has been spoken yet; the first Say replaces both counts.
  int consortFigures = -1;
  int personFigures = -1;

 protected:
  void Say(u32 panel, const void* speaker, u32 message, const char*, u32 columns) override {
    // Counted once, at the first line, when the script has set its stage; figures changed later do
    // not alter the numbers.
    if (consortFigures < 0) {
      consortFigures = CountConsortFigures();
      personFigures = CountPersonFigures();
    }
    // Stays when the speaker is null or holds no role, which lets a test find lines that nobody
    // could have spoken.
    std::string who = "?";
    // The first matching role wins, so a person cast twice is recorded under the lower number.
    // Roles below 9 are written as cast words, "#2", the others as "r" and the number. A null
    // speaker must be ruled out first, or it would match an empty role.
    for (u32 r = 0; r < kRoleCount; ++r)
      if (speaker && RoleRecord(r) == speaker) {
        who = r < 9 ? "#" + std::to_string(r) : "r" + std::to_string(r);
        break;
      }
    if (panel == kTalkNarration) who = "N";
    // The width is written only when it differs from the usual one, so ordinary lines read like
    // "4141 #2".
    lines.push_back(std::to_string(message) + " " + who + (columns != kColumns ? " /" + std::to_string(columns) : ""));
    messages.push_back(message);
  }
  void Cue(u32 cue, u32 value) override { lines.push_back("cue " + std::to_string(cue) + " " + std::to_string(value)); }
  int Recruit(CGeneral*, CGeneral*) override {
    lines.push_back("recruit");
    return m_answer;
  }

 private:
  int m_answer;
  TalkSceneCast m_castCopy;
};

bool Spoke(const std::vector<u32>& messages, u32 m) {
  for (u32 x : messages)
    if (x == m) return true;
  return false;
}

class TalkScenes : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    // Music 5 plays before each test so that a scene giving back the earlier music can be told
    // from one that stops it or leaves its own.
    theSoundManager.PlayMusic(5, TRUE, FALSE);
  }
  void TearDown() override {
    theSoundManager.PlayMusic(-1, TRUE, FALSE);
    EventsTest::TearDown();
  }
  // A nation with its king and n further generals in its capital.
  CNation* Court(u8 code, int generals) {
    CNation* n = Nation(code, static_cast<u16>(900 + code), code);
    // Ten numbers are set apart for each nation: code 3 uses 730 to 739 and code 4 starts at 740.
    // More than ten generals would run into the next nation's.
    for (int i = 0; i < generals; ++i) Person(static_cast<u16>(700 + code * 10 + i), n->Capital());
    return n;
  }
  static TalkSceneCast Cast(std::initializer_list<const void*> words) {
    // The position in the list is the cast word: the first entry becomes word 0, recorded as "#0".
    // Words not given keep the default of TalkSceneCast.
    TalkSceneCast cast;
    int i = 0;
    for (const void* w : words) cast.words[i++] = w;
    return cast;
  }
};

TEST_F(TalkScenes, MusicRulesByScene) {
  struct Case {
    u32 scene;
    int during;  // the music right after the script's first line
    int after;
  };
  // Scene 9 starts 17, switches to 16 and keeps it; scene 2 gives back the music before it;
  // scene 67 never touches the music; scene 33 has none of its own.
  // (The recording stage keeps scene 9's switch to 16 as a cue.)
  const Case cases[] = {{9, 17, 17}, {2, 17, 5}, {67, 5, 5}, {33, 5, 5}, {53, 0, 5}, {60, 5, 5}};
  CNation* n = Court(3, 4);
  CGeneral* king = King(n);
  CWife* w = Consort(0, 9, king);
  for (const Case& c : cases) {
    // Started again for each case because scene 9 leaves its own music playing.
    theSoundManager.PlayMusic(5, TRUE, FALSE);
    TalkSceneCast cast = Cast({king, w, king, king});
    RecordingTalkScene scene(c.scene, cast);
    scene.Play();
    EXPECT_EQ(theSoundManager.CurrentMusic(), c.after) << c.scene;
    // This asks the table which music belongs to the scene, not what is sounding. -1 stands for
    // none, since 0 is a music number of its own, as scene 53 shows.
    EXPECT_EQ(TalkSceneMusic(c.scene), c.scene == 67 || c.scene == 60 ? -1 : c.scene == 33 ? -1 : c.during)
        << c.scene;
  }
  EXPECT_EQ(TalkSceneMusic(1), -1);
  EXPECT_EQ(TalkSceneMusic(19), 13);
  EXPECT_EQ(TalkSceneMusic(54), -1);
}

TEST_F(TalkScenes, Scene9SpeaksItsLinesAndStartsMusic16) {
  CNation* n = Court(3, 2);
  CGeneral* a = Person(150, n->Capital());
  CGeneral* c = Person(153, n->Capital());
  CWife* w = Consort(0, 0, King(n));
  // The order gives the numbers in the expected lines: #0 and #3 are the two generals, #1 the
  // consort and #2 the king.
  TalkSceneCast cast = Cast({a, w, King(n), c});
  RecordingTalkScene scene(9, cast);
  scene.Play();
  const std::vector<std::string> want = {"4141 #2", "4142 #3", "4143 #3", "4144 #2", "4145 #2", "4146 #1", "cue 1 53",
                                         "4147 #2", "4148 #2", "cue 6 16", "4149 #0", "4150 #1", "4151 #3", "4152 #2",
                                         "4153 #0", "4154 #2", "4155 #0", "4156 #0"};
  // One more than the list for the hall cue that comes first. It must be an ASSERT, because the
  // range taken below would otherwise run past the end of the lines.
  ASSERT_GE(scene.lines.size(), want.size() + 1);
  EXPECT_EQ(scene.lines[0], "cue 11 " + std::to_string(n->Capital()->Style()));  // the hall
  // Compares from the second line and only over the length of the list, so cues after the last
  // speech are allowed.
  EXPECT_EQ(std::vector<std::string>(scene.lines.begin() + 1, scene.lines.begin() + 1 + want.size()), want);
  EXPECT_EQ(scene.consortFigures, 1);
  EXPECT_EQ(scene.personFigures, 1);
}

TEST_F(TalkScenes, Scene67WithAndWithoutHisConsort) {
  for (bool married : {true, false}) {
    // Each round needs a fresh world, or the first round's marriage and persons would carry over
    // into the second.
    SetUp();
    CNation* n = Court(3, 10);
    CGeneral* host = King(n);
    CWife* w = Consort(0, 22, host);
    // The consort is given to the king of another nation, so she still exists but no longer
    // belongs to the host.
    if (!married) w->SetHusband(King(Court(4, 0))->Index());
    TalkSceneCast cast = Cast({host});
    RecordingTalkScene scene(67, cast);
    scene.Play();
    for (u32 m = 4272; m <= 4279; ++m) EXPECT_EQ(Spoke(scene.messages, m), married) << m;
    EXPECT_TRUE(Spoke(scene.messages, 4280));
    EXPECT_EQ(scene.consortFigures, married ? 1 : 0);
    // Eight figures either way: without the consort, one more general takes a place.
    EXPECT_EQ(scene.personFigures, married ? 7 : 8);
    TearDown();
  }
}

TEST_F(TalkScenes, Scene83ByCast) {
  CNation* n = Court(3, 8);
  CGeneral* host = King(n);
  CGeneralList g;
  g.CollectInCity(n->Capital(), kPersonQueryInUse | kPersonQueryKindGeneral);
  // Filled so that the index equals the cast word: the host is 0 and the generals 1 to 8. A case
  // can then name the words it fills.
  CGeneral* p[9] = {host};
  for (int i = 1; i <= 8; ++i) p[i] = g.GetAt(i - 1);
  struct Case {
    std::initializer_list<int> present;
    std::vector<u32> spoken;
  };
  const Case cases[] = {
      {{8}, {10273, 10296, 10297, 10298}},
      {{1}, {10273, 10274, 10275, 10276, 10277, 10278, 10288}},
      {{2, 4}, {10273, 10279, 10280, 10281, 10282, 10288, 10289, 10290, 10291}},
      {{1, 2, 3, 5, 6, 7},
       {10273, 10274, 10275, 10276, 10277, 10278, 10279, 10280, 10281, 10282, 10283, 10284, 10285, 10286, 10287,
        10288}},
  };
  for (const Case& c : cases) {
    TalkSceneCast cast = Cast({host});
    for (int k : c.present) cast.words[k] = p[k];
    RecordingTalkScene scene(83, cast);
    scene.Play();
    // The whole list is compared, so order counts and an extra line fails too. Word 2, for
    // example, brings 10279 to 10282 in both cases that have it, and word 4 adds 10289 to 10291.
    EXPECT_EQ(scene.messages, c.spoken);
  }
}

TEST_F(TalkScenes, Scene30NamesTheFirstGreatNation) {
  CNation* own = Court(3, 3);
  CCity* city = own->Capital();
  TalkSceneCast cast = Cast({city});
  {
    // With no other nation of any size the scene speaks 7790; once there is one, it speaks 7789 in
    // its place.
    RecordingTalkScene scene(30, cast);
    scene.Play();
    EXPECT_TRUE(Spoke(scene.messages, 7790));
    EXPECT_FALSE(Spoke(scene.messages, 7789));
  }
  CNation* great = Court(5, 0);
  CNation* greater = Court(6, 0);
  // Both rivals get the same number of cities, so size does not decide between them. The number
  // ranges keep clear of each other and of the capitals.
  for (int i = 0; i < 11; ++i) {
    City(static_cast<u8>(20 + i), great);
    City(static_cast<u8>(40 + i), greater);
  }
  for (int i = 0; i < 11; ++i) City(static_cast<u8>(60 + i), own);  // the own nation never counts
  RecordingTalkScene scene(30, cast);
  scene.Play();
  EXPECT_TRUE(Spoke(scene.messages, 7789));
  EXPECT_FALSE(Spoke(scene.messages, 7790));
  // On equal size the nation with the lower code, 5, is named and not 6.
  EXPECT_EQ(scene.RoleRecord(CEventTalkScene::kOtherNation), great);
}

TEST_F(TalkScenes, MissingGuestsLoseTheirLines) {
  // A king alone: scene 29's two guests and scene 71's first are missing.
  CNation* n = Court(3, 0);
  TalkSceneCast cast = Cast({n->Capital()});
  RecordingTalkScene s29(29, cast);
  s29.Play();
  // The numbers left out, 7771 to 7773 and 7776, need the missing guests; the rest keep their
  // order.
  EXPECT_EQ(s29.messages, (std::vector<u32>{7770, 7774, 7775, 7777}));
  TalkSceneCast host = Cast({King(n)});
  RecordingTalkScene s71(71, host);
  s71.Play();
  EXPECT_EQ(s71.messages, (std::vector<u32>{4336, 4338, 4340}));
}

TEST_F(TalkScenes, Scene38RefusedAndAccepted) {
  for (int answer : {0, 1}) {
    SetUp();
    CNation* n = Court(3, 1);
    CGeneral* offered = Person(490, n->Capital());
    // Taken out of the city so that he is in use but stationed nowhere when the offer is made.
    n->Capital()->RemoveGeneral(offered);
    CGeneral* best = n->Capital()->Persons().GetAt(1);
    TalkSceneCast cast = Cast({King(n), offered, best});
    RecordingTalkScene scene(38, cast, answer);
    scene.Play();
    EXPECT_EQ(Spoke(scene.messages, 10127), answer != 0);
    EXPECT_EQ(Spoke(scene.messages, 10130), answer == 0);
    EXPECT_FALSE(Spoke(scene.messages, 10129));
    // The answer decides about the person himself: refused, his record is no longer in use after
    // the scene.
    EXPECT_EQ(offered->IsInUse(), answer != 0);
    EXPECT_EQ(scene.personFigures, 1);
    TearDown();
  }
}

TEST_F(TalkScenes, Scene44FillsTheHallWithTemporaryGenerals) {
  CNation* n = Court(3, 1);
  CGeneral* host = King(n);
  for (u8 i = 0; i < 4; ++i) Consort(i, static_cast<u8>(30 + i), host);
  CGeneral* one = Person(502, n->Capital());
  CGeneral* two = n->Capital()->Persons().GetAt(1);
  TalkSceneCast cast = Cast({host, one, two, n->Capital()});
  RecordingTalkScene scene(44, cast);
  scene.Play();
  // The host has four consorts, but the stage shows three.
  EXPECT_EQ(scene.consortFigures, 3);
  EXPECT_EQ(scene.personFigures, 5);  // two guests and the temporary general three times
  bool inset = false;
  // The cue may stand anywhere among the lines; the OR keeps a hit once it is found.
  for (const std::string& l : scene.lines) inset |= l == "cue 9 " + std::to_string(n->Capital()->Style());
  EXPECT_TRUE(inset);
  EXPECT_TRUE(Spoke(scene.messages, 10221));  // the temporary consort speaks
}

TEST_F(TalkScenes, EveryScriptEndsAndNumbersWithoutOneRunNothing) {
  const u32 scenes[] = {2, 9, 10, 11, 24, 25, 26, 27, 28, 29, 30, 32, 33, 38, 39,
                        40, 44, 48, 67, 68, 69, 71, 73, 76, 77, 82, 83, 90, 97};
  // Pins the size of the list, so an entry dropped from it by mistake is noticed.
  EXPECT_EQ(std::size(scenes), 29u);
  for (u32 s : scenes) EXPECT_GT(TalkScriptLength(s), 0u) << s;
  // Numbers between, before and after the scripts must answer 0, up to 255.
  for (u32 s : {0u, 1u, 12u, 66u, 98u, 255u}) EXPECT_EQ(TalkScriptLength(s), 0u) << s;
  // Cast words of null everywhere: every script runs through without a speaker.
  for (u32 s : scenes) {
    TalkSceneCast nobody;
    RecordingTalkScene scene(s, nobody);
    scene.Play();
    // With nobody cast, a line that needs a speaker must be left out. Had one been spoken anyway,
    // the recorder would have written "?" for its speaker.
    for (const std::string& l : scene.lines) EXPECT_EQ(l.find('?'), std::string::npos) << s << ' ' << l;
  }
}

}  // namespace
