// The court scenes headless on the virtual clock: a small world of nations, cities and persons
// (events_fixture.h), the generated scene pictures beside messages that name their number, and
// the boxes and list choices answered by the test. What the boxes showed is recorded in order.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Doc.h"
#include "events/EventScript.h"
#include "events/scenes/NegotiationScene.h"
#include "events/scenes/Quiz.h"
#include "platform/backend/Headless.h"
#include "platform/dialog/Dialog.h"
#include "platform/Platform.h"
#include "tests/events/events_fixture.h"
#include "tools/datagen/SceneWriter.h"
#include "units/diplomacy/AmbassadorUnit.h"
#include "world/person/Daughter.h"

class CourtTest : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    ASSERT_TRUE(WriteSceneFiles(m_folder));
    ASSERT_TRUE(PlatformInit(BackendKind::Headless));
    HeadlessRunUntilIdle();
    g_World.ResetDaughters(0);
    g_World.SetOption(kOptionMessageSpeed, 0);
    g_World.SetOption(kOptionSoundEffects, 1);
    s_shown.clear();
    s_effects.clear();
    s_yes.clear();
    s_defaultYes = false;
    g_EventScriptServices = CEventScriptServices{Effect, Silent, NoMusic, NoStop, NoneMusic, NoCentre, NoCentre};
    g_GameMessageServices.m_showGameMessage = Box;
    g_GameMessageServices.m_portraitMessage = Portrait;
    g_GameMessageServices.m_askYesNo = Answer;
    ResetNegotiationEvaluation();
    ResetQuizServices();
    g_QuizServices.m_answer = [](CWife*, const char*, bool, bool) { return 0; };
    m_doc = g_World.DocumentField();
    g_World.DocumentField() = &m_document;
    std::vector<std::pair<u32, const char*>> texts;
    m_numbered.clear();
    m_numbered.reserve(12000);
    for (u32 n : Numbers()) {
      m_numbered.push_back("M" + std::to_string(n));
      texts.emplace_back(n, m_numbered.back().c_str());
    }
    for (const auto& [n, t] : ExtraTexts()) texts.emplace_back(n, t);
    LoadTexts(texts);
  }
  void TearDown() override {
    g_World.DocumentField() = m_doc;
    ResetGameMessageServices();
    ResetEventScriptServices();
    ResetNegotiationEvaluation();
    ResetQuizServices();
    PlatformShutdown();
    for (const char* f : {"SmBack.zd", "SmChara.zd", "SmKomono.zd"}) std::remove((m_folder + "/" + f).c_str());
    EventsTest::TearDown();
  }
  // The messages the scenes use; each says "M<n>".
  virtual std::vector<u32> Numbers() const {
    std::vector<u32> n;
    for (u32 i : {196u, 197u, 199u, 200u, 201u, 203u, 235u, 3193u, 4054u, 4055u, 4056u}) n.push_back(i);
    for (u32 i = 1237; i <= 1297; ++i) n.push_back(i);
    for (u32 i = 4088; i <= 4105; ++i) n.push_back(i);
    for (u32 i = 5331; i <= 5340; ++i) n.push_back(i);
    for (u32 i = 7550; i <= 7609; ++i) n.push_back(i);
    for (u32 i = 8196; i <= 8199 + 4 * 175 + 8; ++i) n.push_back(i);
    for (u32 i = 9190; i <= 9390; ++i) n.push_back(i);
    for (u32 i = 10679; i <= 10684; ++i) n.push_back(i);
    return n;
  }
  // Texts with slots, replacing numbered ones.
  virtual std::vector<std::pair<u32, const char*>> ExtraTexts() const { return {}; }

  static void Effect(int id) { s_effects.push_back(id); }
  static bool Silent(int) { return false; }
  static void NoMusic(int) {}
  static void NoStop() {}
  static int NoneMusic() { return -1; }
  static void NoCentre(const CMapPoint&) {}
  static int Box(const char* text, int kind, int) {
    s_shown.emplace_back(text);
    return GameMessageEscapeAnswer(kind);
  }
  static int Portrait(CGeneral*, CWife*, CDaughter*, const char* text, int kind, int) {
    s_shown.emplace_back(text);
    // The portrait question: its answer from the queue.
    if (kind == 1 || kind == 4) return Answer(text) ? IDOK : IDCANCEL;
    return IDOK;
  }
  static bool Answer(const char*) {
    if (s_yes.empty()) return s_defaultYes;
    const bool a = s_yes.front();
    s_yes.pop_front();
    return a;
  }
  // How often "M<n>" was shown in a box.
  static int Boxes(u32 n) {
    const std::string m = "M" + std::to_string(n);
    int count = 0;
    for (const std::string& s : s_shown) count += s == m ? 1 : 0;
    return count;
  }
  static int IndexOfBox(u32 n) {
    const std::string m = "M" + std::to_string(n);
    for (std::size_t i = 0; i < s_shown.size(); ++i)
      if (s_shown[i] == m) return static_cast<int>(i);
    return -1;
  }

  // An envoy unit of the nation's capital led by a new general of the id, carrying the gold.
  CAmbassadorUnit* Envoy(CNation* nation, u16 id, u16 gold = 0, u8 wits = 50) {
    CGeneral* p = Person(id, nation->Capital());
    p->WitsField() = wits;
    CAmbassadorUnit* unit = g_World.EnvoyUnit(m_nextEnvoy++);
    unit->CultureField().Assign(0);
    unit->GeneralField() = g_World.IndexOf(p);
    unit->GoldField() = gold;
    u16 global = 0;
    p->SetUnit(unit->GlobalId(global));
    return unit;
  }
  // A grown daughter of the consort.
  static CDaughter* Daughter(u8 i, CWife* mother, u16 age) {
    CDaughter* d = g_World.Daughter(i);
    d->Clear();
    d->SetName("Princess");
    d->SetMother(mother->Index());
    d->StateAssign(1);
    d->BirthYearField() = static_cast<u16>(g_World.Year() - age + 1);
    return d;
  }

  static inline std::vector<std::string> s_shown;
  static inline std::vector<int> s_effects;
  static inline std::deque<bool> s_yes;
  static inline bool s_defaultYes = false;
  CTarvas3Doc m_document;
  CTarvas3Doc* m_doc = nullptr;
  std::vector<std::string> m_numbered;
  u32 m_nextEnvoy = 0;
};
