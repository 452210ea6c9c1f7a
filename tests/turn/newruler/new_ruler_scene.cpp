// A created ruler's first new year: his queen made in a free consort record, none (and no
// scene, no chronicle line) when the table is full or when he already has a consort; the
// court talk played headless in the scene window on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/frame/Tarvas3Doc.h"
#include "dialogs/Chronicle.h"
#include "events/EventScript.h"
#include "events/scenes/DinnerDlg.h"
#include "events/scenes/SceneFigure.h"
#include "platform/Platform.h"
#include "platform/backend/Headless.h"
#include "platform/dialog/Dialog.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "tools/datagen/world/NameFileWriter.h"
#include "tools/datagen/SceneWriter.h"
#include "turn/newruler/NewRulerScene.h"
#include "turn/PlayerSlot.h"
#include "turn/Turn.h"
#include "turn/season/SeasonSteps.h"
#include "world/city/city_fixture.h"
#include "world/person/Wife.h"

namespace {

using Lines = std::vector<NewRulerLine>;

// The queen talk's variants as the player hears them, without and with a general at court.
const Lines kVariants[8] = {
    {{'K', 9035}, {'K', 9036}, {'+', 0}, {'K', 9037}, {'Q', 9038}, {'B', 0}, {'K', 9039}},
    {{'K', 9040}, {'K', 9041}, {'+', 0}, {'K', 9042}, {'Q', 9043}, {'K', 9044}, {'Q', 9045}, {'B', 0}},
    {{'K', 9046}, {'K', 9047}, {'+', 0}, {'Q', 9048}, {'K', 9049}, {'Q', 9051}, {'Q', 9052}, {'K', 9053}, {'B', 0}},
    {{'K', 9055}, {'K', 9056}, {'+', 0}, {'K', 9058}, {'B', 0}, {'Q', 9060}},
    {{'G', 9062}, {'K', 9063}, {'G', 9064}, {'K', 9065}, {'K', 9066}, {'G', 9067}, {'G', 9068}, {'K', 9069},
     {'K', 9070}, {'G', 9071}, {'+', 0}, {'Q', 9072}, {'B', 0}, {'G', 9073}, {'K', 9074}, {'G', 9075}},
    {{'G', 9076}, {'G', 9077}, {'G', 9078}, {'G', 9079}, {'K', 9080}, {'G', 9081}, {'K', 9082}, {'K', 9083},
     {'G', 9084}, {'+', 0}, {'Q', 9085}, {'B', 0}, {'K', 9086}, {'G', 9087}, {'K', 9088}},
    {{'K', 9089}, {'G', 9090}, {'K', 9091}, {'K', 9093}, {'G', 9095}, {'G', 9096}, {'K', 9097}, {'+', 0},
     {'G', 9098}, {'K', 9099}, {'Q', 9100}, {'B', 0}, {'K', 9101}, {'K', 9102}, {'K', 9103}, {'G', 9105},
     {'Q', 9106}, {'K', 9107}},
    {{'G', 9108}, {'G', 9109}, {'K', 9110}, {'G', 9111}, {'G', 9112}, {'K', 9114}, {'+', 0}, {'Q', 9115},
     {'K', 9116}, {'B', 0}, {'Q', 9117}, {'G', 9118}},
};

// Prepares one player nation with a king in his first year and replaces the music and effects by
// recorders. The recorders are lambdas without captures, so what they note is kept in static
// members.
class NewRulerSceneTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    std::string error;
    ASSERT_TRUE(CNameFileWriter().Write(m_folder.c_str(), &error)) << error;
    ASSERT_TRUE(WriteSceneFiles(m_folder));
    ASSERT_TRUE(PlatformInit(BackendKind::Headless));
    HeadlessRunUntilIdle();
    // The world points at the fixture's own document during a test; the former pointer is kept,
    // because m_document dies with the fixture.
    m_doc = g_World.DocumentField();
    g_World.DocumentField() = &m_document;
    std::vector<u32> numbers{9237};
    // 9013 to 9118 cover the lines of both talks, and 9237 is the chronicle's line about the
    // queen.
    for (u32 n = 9013; n <= 9118; ++n) numbers.push_back(n);
    LoadNumbers(numbers);
    g_World.SetOption(kOptionMessageSpeed, 0);
    // Static members outlive a test, so the notes of the one before must be wiped here.
    s_music.clear();
    s_effects.clear();
    s_stops = 0;
    s_playing = -1;
    // The recorders act like a small player: starting a track makes it the current one, stopping
    // sets -1, and the scene can ask which is playing. That is enough to test whether the earlier
    // music comes back.
    g_EventScriptServices = CEventScriptServices{
        [](int e) { s_effects.push_back(e); },
        [](int) { return false; },
        [](int m) {
          s_music.push_back(m);
          s_playing = m;
        },
        [] {
          ++s_stops;
          s_playing = -1;
        },
        [] { return s_playing; },
        [](const CMapPoint&) {},
        [](const CMapPoint&) {}};
    g_World.ResetWives(0);
    m_nation = MakeNation(0);
    // The same code by which new_ruler_path.cpp finds the nation of the started ruler.
    m_nation->CodeField() = 53;
    m_city = MakeCity(0, m_nation, CMapPoint(40, 40));
    m_city->StyleField() = 2;
    m_king = MakeGeneral(0, m_city);
    // An uncommon enough value to recognise again in the queen, who must take over the king's
    // area.
    m_king->OriginAreaField() = 3;
    m_king->SetName("Kingu");
    g_World.YearField() = 1271;
    // Zero years elapsed is what makes the next new year his first.
    g_World.YearsElapsedField() = 0;
    g_World.SeasonField() = 0;
    MakePlayer(m_nation);
    // Must follow MakePlayer, which gives the nation its slot; the clan's score is read from the
    // year opened here.
    g_World.PlayerSlotOf(m_nation)->OpenYear();
  }
  void TearDown() override {
    g_World.DocumentField() = m_doc;
    ResetEventScriptServices();
    PlatformShutdown();
    for (const char* f : {"NewName.zd", "SmBack.zd", "SmChara.zd", "SmKomono.zd"}) std::remove((m_folder + "/" + f).c_str());
    CityTest::TearDown();
  }
  // Gives each number the text "M" and the number, for example "M9237", so a test can recognise a
  // message without its real wording.
  void LoadNumbers(const std::vector<u32>& numbers) {
    std::vector<std::pair<u32, const char*>> texts;
    m_numbered.clear();
    // The reserve is essential: texts keeps c_str() pointers into these strings, and a short
    // string stores its characters inside the object, so a growing vector would move them and
    // leave the earlier pointers dangling. The vector is a member so that the strings also outlast
    // this call.
    m_numbered.reserve(numbers.size());
    for (u32 n : numbers) {
      m_numbered.push_back("M" + std::to_string(n));
      texts.emplace_back(n, m_numbered.back().c_str());
    }
    LoadTexts(texts);
  }
  // n generals in the city, their ability sums falling with the index, from person first on.
  static void Generals(CCity* city, int n, u16 first = 10) {
    for (int i = 0; i < n; ++i) {
      // The first general gets 90 for each ability, the ninth 10. More than ten would break the
      // falling order, since 90 - 100 wraps round to 246 in a u8.
      const u8 a = static_cast<u8>(90 - 10 * i);
      MakeGeneral(static_cast<u16>(first + i), city, a, a, a);
    }
  }
  // Nation k (1..) with its king in its own city and n generals.
  static CNation* Court(u8 k, int n) {
    // The index k serves nation, city and king alike, so courts with different k do not share
    // records.
    CNation* nation = MakeNation(k);
    CCity* city = MakeCity(k, nation, CMapPoint(static_cast<s16>(20 + 12 * k), 60));
    city->StyleField() = 2;
    MakeGeneral(k, city);
    // Twenty person records are set aside for each court: nation 1 uses them from 120, nation 2
    // from 140. A larger n would run into the next court's generals.
    Generals(city, n, static_cast<u16>(100 + 20 * k));
    return nation;
  }
  static int Consorts() {
    int n = 0;
    for (u32 i = 0; i < kWifeCount; ++i) n += g_World.Wife(i)->IsInUse() ? 1 : 0;
    return n;
  }
  static int ChronicleLines(const char* text) {
    int n = 0;
    for (u32 i = 0; i < CChronicle::kEventCount; ++i) {
      const CChronicleEvent* e = g_World.Chronicle().Event(i);
      // Free entries are passed over before their text is compared, and a line counts only if it
      // is of kind 3.
      if (!e->IsFree() && std::strcmp(e->Text(), text) == 0 && e->Kind() == 3) ++n;
    }
    return n;
  }
  // Value 12 of the open year is where the scene's point for the clan arrives.
  u32 ClanScore() const { return g_World.PlayerSlotOf(m_nation)->CurrentYear()->Value(12); }

  static inline std::vector<int> s_music;
  static inline std::vector<int> s_effects;
  static inline int s_stops = 0;
  static inline int s_playing = -1;
  CTarvas3Doc m_document;
  CTarvas3Doc* m_doc = nullptr;
  std::vector<std::string> m_numbered;
  CNation* m_nation = nullptr;
  CCity* m_city = nullptr;
  CGeneral* m_king = nullptr;
};

TEST_F(NewRulerSceneTest, TheQueensFields) {
  SeedRandom(3);
  // The constructor alone makes and marries the queen; Run is not called in this test.
  CNewRulerScene scene(m_nation);
  CWife* queen = scene.Queen();
  ASSERT_NE(queen, nullptr);
  EXPECT_EQ(scene.King(), m_king);
  EXPECT_EQ(queen->IdField(), 255);
  EXPECT_EQ(queen->OriginAreaField(), 3);
  EXPECT_EQ(queen->HusbandField(), m_king->Index());
  EXPECT_EQ(queen->FatherField(), 500);
  // Skill and name are drawn at random, so only their bounds are checked, while the other fields
  // have fixed values.
  EXPECT_LT(queen->SkillField().Get(), 10);
  EXPECT_TRUE(queen->IsMarried());
  EXPECT_EQ(queen->MarriageYearField().Get(), 1271);
  EXPECT_GT(std::strlen(queen->Name()), 0u);
  EXPECT_EQ(m_king->CountWives(), 1);
}

// The court talk by the number of generals, then the queen talk: the variants without a
// general at court when he has none, with one otherwise; the queen enters once and bows once.
TEST_F(NewRulerSceneTest, TheCourtTalkByTheGeneralsAndTheQueenTalkByTheCourt) {
  struct Case {
    int generals;
    Lines court;
  };
  // The passage shared by all courts that have a general; only what comes before it and the two
  // lines after it differ.
  const Lines topTalk = {{'K', 9021}, {'G', 9022}, {'G', 9023}, {'K', 9024}};
  auto join = [](Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The round of answers, 9018 and then one 9019 for each general at court, needs more than one
  // general. A single general gets 9028 to 9030 instead, and the king's closing line is then 9026
  // rather than 9025.
  const Case cases[] = {
      {0, {{'N', 9013}, {'K', 9014}, {'K', 9017}, {'K', 9031}, {'K', 9032}, {'K', 9033}}},
      {1, join(join({{'N', 9013}, {'K', 9014}, {'G', 9015}, {'K', 9016}, {'K', 9028}, {'G', 9029}, {'K', 9030}}, topTalk),
               {{'K', 9026}, {'G', 9027}})},
      {3, join(join({{'N', 9013}, {'K', 9014}, {'G', 9015}, {'K', 9016}, {'G', 9018}, {'G', 9019}, {'G', 9019},
                     {'G', 9019}, {'K', 9020}},
                    topTalk),
               {{'K', 9025}, {'G', 9027}})},
      // Only the seven at court answer.
      {9, join(join({{'N', 9013}, {'K', 9014}, {'G', 9015}, {'K', 9016}, {'G', 9018}, {'G', 9019}, {'G', 9019},
                     {'G', 9019}, {'G', 9019}, {'G', 9019}, {'G', 9019}, {'G', 9019}, {'K', 9020}},
                    topTalk),
               {{'K', 9025}, {'G', 9027}})},
  };
  u8 k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.generals);
    // A new nation for each case, because a king married in an earlier case would get no queen.
    CNewRulerScene scene(Court(++k, c.generals));
    scene.Run();
    const Lines& played = scene.Played();
    // Guards the iterators and the index below, which would run past the end if the scene broke
    // off early.
    ASSERT_GE(played.size(), c.court.size() + 1);
    EXPECT_EQ(Lines(played.begin(), played.begin() + static_cast<long>(c.court.size())), c.court);
    EXPECT_EQ(played[c.court.size()], (NewRulerLine{'N', 9034}));
    const int v = scene.Variant();
    ASSERT_GE(v, 0);
    // The variant is drawn by the scene, so the test checks only the half it comes from: 0 to 3
    // have no line for a general, 4 to 7 do.
    EXPECT_EQ(v >= 4, c.generals > 0);
    EXPECT_EQ(Lines(played.begin() + static_cast<long>(c.court.size()) + 1, played.end()), kVariants[v]);
  }
}

// The queen enters the hall with the clan's point and bows with effect 49; the music of the
// scene is 14, and the music before it plays again after it, or none plays.
TEST_F(NewRulerSceneTest, TheQueenEntersBowsAndTheMusicIsRestored) {
  struct Case {
    int before;
    int stops;
    int last;
  };
  // With nothing playing before, the scene has to stop its own music, and 14 stays the last track
  // started. With track 7 before, 7 is started again and no stop is recorded.
  for (const Case& c : {Case{-1, 1, 14}, Case{7, 0, 7}}) {
    SCOPED_TRACE(c.before);
    // Both passes use the same king, so his marriage and the clan's point from the first pass have
    // to be undone, or the second would have no queen and a wrong score.
    g_World.ResetWives(0);
    g_World.PlayerSlotOf(m_nation)->CurrentYear()->ValueField(12) = 0;
    s_music.clear();
    s_effects.clear();
    s_stops = 0;
    s_playing = c.before;
    // Added in the first pass only; the general stays in the city for the second.
    if (c.before < 0) Generals(m_city, 1);
    CNewRulerScene scene(m_nation);
    scene.Run();
    ASSERT_FALSE(s_music.empty());
    EXPECT_EQ(s_music.front(), 14);
    EXPECT_EQ(s_music.back(), c.last);
    EXPECT_EQ(s_stops, c.stops);
    EXPECT_EQ(ClanScore(), 1u);
    EXPECT_EQ(std::count(s_effects.begin(), s_effects.end(), 49), 1);
    CSceneFigure* her = scene.FirstConsortFigure();
    ASSERT_NE(her, nullptr);
    EXPECT_EQ(static_cast<CConsortFigure*>(her)->Consort(), scene.Queen());
    EXPECT_EQ(her->Pose(), 2);
    EXPECT_EQ(scene.CountConsortFigures(), 1);
    EXPECT_EQ(scene.CountPersonFigures(), 1);
  }
}

// A frame of the scene with the queen at court, as the player sees it.
TEST_F(NewRulerSceneTest, TheQueenAtCourtScreenshot) {
  Generals(m_city, 3);
  g_World.General(10)->SetName("Sangun");
  CNewRulerScene scene(m_nation);
  bool shot = false;
  std::function<void()> look;
  // Schedules itself again every tick until the bow is among the lines played, then takes the
  // picture once. It holds the scene and itself by reference, so both are declared outside it and
  // live through Run.
  look = [&] {
    const Lines& played = scene.Played();
    const bool bowed = std::find(played.begin(), played.end(), NewRulerLine{NewRulerLine::kBow, 0}) != played.end();
    if (!bowed) {
      HeadlessSchedule(CDinnerDlg::kTickMs, look);
      return;
    }
    CDialog* w = HeadlessFindDialog(IDD_DINNER);
    ASSERT_NE(w, nullptr);
    const char* dir = std::getenv("TARVAS3_SCREENSHOT_DIR");
    // Without the screenshot folder in the environment the picture goes to the test's folder and
    // is removed again below, leaving only the check that it could be saved.
    const std::string path = dir && *dir ? std::string(dir) + "/new_ruler_scene.bmp" : m_folder + "/new_ruler_scene.bmp";
    shot = SaveScreenshot(path.c_str(), w->m_hWnd) != FALSE;
    if (!dir || !*dir) std::remove(path.c_str());
  };
  // Has to be queued first, since Run plays the whole scene before it returns.
  HeadlessSchedule(CDinnerDlg::kTickMs, look);
  scene.Run();
  EXPECT_TRUE(shot);
}

// Takes the season step itself through three first years: an unmarried king, a married one, and a
// full consort table. The chronicle count stays at 1 after the first, which shows that the later
// steps add no line.
TEST_F(NewRulerSceneTest, TheFirstNewYearGivesAQueenOnlyWhereOneCanBeMade) {
  SeasonStepNewYear();
  EXPECT_EQ(g_World.YearsElapsedField(), 1);
  EXPECT_EQ(m_king->CountWives(), 1);
  EXPECT_EQ(ChronicleLines("M9237"), 1);
  EXPECT_EQ(s_music.front(), 14);
  // The next first year finds him married: no second queen.
  g_World.YearsElapsedField() = 0;
  // The elapsed years were set back to 0, so only his marriage can keep the scene away this time.
  SeasonStepNewYear();
  EXPECT_EQ(m_king->CountWives(), 1);
  EXPECT_EQ(ChronicleLines("M9237"), 1);
  // A full consort table: no queen, no scene, no line, and the step goes on.
  g_World.ResetWives(0);
  // Every record is taken by a wife of person 400, so none is free and the king, at index 0, still
  // counts as unmarried.
  for (u32 i = 0; i < kWifeCount; ++i) {
    CWife* w = g_World.Wife(i);
    w->Clear();
    w->StateAssign(1);
    w->SetHusband(400);
  }
  g_World.YearsElapsedField() = 0;
  s_music.clear();
  SeasonStepNewYear();
  EXPECT_EQ(m_king->CountWives(), 0);
  // No record was released or taken over to make room for a queen.
  EXPECT_EQ(Consorts(), kWifeCount);
  EXPECT_EQ(ChronicleLines("M9237"), 1);
  CNewRulerScene scene(m_nation);
  EXPECT_EQ(scene.Queen(), nullptr);
  // Run has to cope with a scene that has no queen: it returns without starting any music.
  scene.Run();
  EXPECT_TRUE(s_music.empty());
}

}  // namespace
