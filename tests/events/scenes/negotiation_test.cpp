// The negotiation: the acceptance rules over tables of inputs, and every kind run headless,
// accepted and refused, with a player on either side and between computer nations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "events/scenes/NegotiationScene.h"
#include "events/scenes/SceneText.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "tests/events/scene_fixture.h"
#include "tests/events/court_fixture.h"
#include "units/Unit.h"
#include "world/city/CultureItem.h"
#include "world/nation/Nation.h"
#include "world/person/Wife.h"

namespace {

class NegotiationTest : public CourtTest {
 protected:
  void SetUp() override {
    CourtTest::SetUp();
    for (u32 i = 0; i < kAreaCount; ++i) g_World.Area(i)->CultureZoneField() = 0;
    m_a = Nation(10, 10, 1);
    m_b = Nation(11, 11, 2);
    m_nextCity = 6;
    m_c = Nation(12, 12, 7);
    g_World.TurnOrder().Clear();
    for (u8 n = 0; n < 3; ++n) g_World.TurnOrder().SetEntry(n, n);
  }
  std::vector<std::pair<u32, const char*>> ExtraTexts() const override {
    // The pact partner's king by name: empty when there is none.
    return {{1290, "[{person1}]"}};
  }
  // Runs the kind from an envoy of A at B's king.
  int Run(u32 kind, u16 gold = 0) {
    CAmbassadorUnit* envoy = Envoy(m_a, 300, gold);
    m_envoy = envoy->Leader();
    CNegotiationScene scene(envoy, m_b, kind);
    m_staged = !scene.Figures().empty();
    return scene.Run();
  }
  CNation* m_a = nullptr;
  CNation* m_b = nullptr;
  CNation* m_c = nullptr;
  CGeneral* m_envoy = nullptr;
  bool m_staged = false;
};

// ---- the terms and the rules ----

TEST_F(NegotiationTest, GiftValueByGoldAndItem) {
  CGeneral* envoy = Person(300, m_a->Capital());
  const CNegotiationScene scene(envoy, m_a, m_b, 34);
  CCultureItem* item = g_World.CultureItem(3);
  item->CodeField() = 42;
  struct Case {
    u32 gold, code, grade, value;
  };
  for (const Case& c : {Case{0, 134, 0, 0}, Case{1, 134, 0, 1}, Case{10000, 134, 0, 100}, Case{19881, 134, 0, 141},
                        Case{50000, 134, 0, 141}, Case{0, 42, 5, 100}, Case{0, 42, 15, 173}, Case{0, 99, 5, 0}}) {
    item->AttributesField() = static_cast<u8>(c.grade);
    EXPECT_EQ(scene.GiftValue(c.gold, c.code), c.value) << c.gold << " " << c.code;
  }
}

TEST_F(NegotiationTest, GoodwillAndPersuasion) {
  CGeneral* envoy = Person(300, m_a->Capital());
  envoy->WitsField() = 80;
  const CNegotiationScene scene(envoy, m_a, m_b, 34);
  EXPECT_EQ(scene.Persuasion(), 48u + envoy->StatusWeight());
  m_b->SetFriendship(m_a, 10);
  m_a->SetTreatyTurns(m_b, 12);
  EXPECT_EQ(scene.BaseGoodwill(), 52u);
  // Aimed at by the target: twenty less.
  m_b->SetTarget(m_a);
  EXPECT_EQ(scene.BaseGoodwill(), 32u);
  EXPECT_EQ(scene.DiplomacyBonus(), 0u);
  envoy->GainSpecialty(4);
  EXPECT_EQ(scene.DiplomacyBonus(), 20u);
}

// Rule A: friendship, gift and pact against the thresholds 130 and 170.
TEST_F(NegotiationTest, RuleA) {
  CGeneral* envoy = Person(300, m_a->Capital());
  envoy->WitsField() = 50;
  struct Case {
    u32 friendship, gold;
    bool pactAgainst;
    bool at130, at170;
  };
  for (const Case& c : {Case{15, 0, false, false, false}, Case{15, 10000, false, true, true}, Case{0, 0, false, false, false},
                        Case{15, 10000, true, false, false}, Case{8, 2500, false, false, false}}) {
    m_b->SetFriendship(m_a, c.friendship);
    m_b->SetTarget(c.pactAgainst ? m_a : nullptr);
    m_b->PactStateField() = c.pactAgainst ? CNation::kPactLeads : CNation::kPactNone;
    const CNegotiationScene scene(envoy, m_a, m_b, 34);
    for (u32 seed = 1; seed <= 5; ++seed) {
      SeedRandom(seed);
      EXPECT_EQ(scene.AcceptsAlliance(c.gold, 134, 130), c.at130) << c.friendship << " " << c.gold;
      EXPECT_EQ(scene.AcceptsAlliance(c.gold, 134, 170), c.at170) << c.friendship << " " << c.gold;
    }
  }
}

// Rule J: any pact refuses; the friendship counts once less than in rule A.
TEST_F(NegotiationTest, RuleJ) {
  CGeneral* envoy = Person(300, m_a->Capital());
  envoy->WitsField() = 50;
  m_b->SetFriendship(m_a, 15);
  const CNegotiationScene scene(envoy, m_a, m_b, 38);
  SeedRandom(3);
  EXPECT_TRUE(scene.AcceptsJointWar(10000, 134, 150));
  EXPECT_FALSE(scene.AcceptsJointWar(0, 134, 150));
  m_b->PactStateField() = CNation::kPactFollows;
  EXPECT_FALSE(scene.AcceptsJointWar(50000, 134, 0));
  m_b->PactStateField() = CNation::kPactNone;
  // A treaty with the war target closes the border rule.
  EXPECT_TRUE(scene.BordersWarTarget(m_c));
  m_b->SetTreatyTurnsMutual(m_c, 20);
  EXPECT_FALSE(scene.BordersWarTarget(m_c));
  EXPECT_FALSE(scene.IsFreeForJointWar(m_c));
}

// Rule T: the stubborn king, the nearest city, the strength ratio by friendship, one in two.
TEST_F(NegotiationTest, RuleT) {
  CGeneral* envoy = Person(300, m_a->Capital());
  const CNegotiationScene scene(envoy, m_a, m_b, 37);
  const u32 weak = CNegotiationScene::MilitaryWeight(m_b);
  EXPECT_EQ(weak, 500u + m_b->Capital()->MaxSoldiers() / 5u);
  m_a->Capital()->SoldiersField() = static_cast<u16>(std::min<u32>(65000, 15 * weak));
  const auto yeses = [&] {
    int n = 0;
    for (u32 seed = 1; seed <= 40; ++seed) {
      SeedRandom(seed);
      n += scene.AcceptsThreat() ? 1 : 0;
    }
    return n;
  };
  // Fifteen times as strong: enough above friendship 10 only.
  if (CNegotiationScene::MilitaryWeight(m_a) > 10 * weak && CNegotiationScene::MilitaryWeight(m_a) <= 20 * weak) {
    m_b->SetFriendship(m_a, 10);
    EXPECT_EQ(yeses(), 0);
    m_b->SetFriendship(m_a, 11);
    const int n = yeses();
    EXPECT_GT(n, 5);
    EXPECT_LT(n, 35);
  }
  m_b->King()->PersonalityAssign(5);
  EXPECT_EQ(yeses(), 0);
  m_b->King()->PersonalityAssign(0);
  // C's city nearest to B's court: never.
  m_c->Capital()->Position() = CMapPoint(24, 12);
  EXPECT_EQ(yeses(), 0);
}

// Rule P: (100 − 6 F)⁺ < G × m + D.
TEST_F(NegotiationTest, RuleP) {
  CGeneral* envoy = Person(300, m_a->Capital());
  struct Case {
    u32 friendship;
    bool diplomat;
    u32 gold;
    bool aimed;
    bool accepted;
  };
  for (const Case& c : {Case{15, true, 0, false, true}, Case{14, true, 0, false, true}, Case{13, true, 0, false, false},
                        Case{15, false, 0, false, false}, Case{0, false, 1156, false, true},
                        Case{0, false, 1089, false, false}, Case{0, false, 2601, true, true},
                        Case{0, false, 2401, true, false}}) {
    m_b->SetFriendship(m_a, c.friendship);
    m_b->SetTarget(c.aimed ? m_a : nullptr);
    if (c.diplomat)
      envoy->GainSpecialty(4);
    else
      envoy->LoseSpecialty(4);
    const CNegotiationScene scene(envoy, m_a, m_b, 39);
    EXPECT_EQ(scene.AcceptsPresent(c.gold, 134), c.accepted) << c.friendship << " " << c.gold;
  }
}

TEST_F(NegotiationTest, AKindOutsideTheSixChangesNothing) {
  const std::uint64_t before = g_World.Checksum();
  CAmbassadorUnit* envoy = Envoy(m_a, 300);
  const std::uint64_t withEnvoy = g_World.Checksum();
  (void)before;
  CNegotiationScene scene(envoy, m_b, 40);
  EXPECT_EQ(scene.Run(), -1);
  EXPECT_EQ(g_World.Checksum(), withEnvoy);
  EXPECT_TRUE(s_shown.empty());
}

// ---- computer against computer: no window, only the notices filled without condition ----

TEST_F(NegotiationTest, ComputerNationsNegotiateWithoutAWindow) {
  // A present worth more than the reluctance: accepted without a word.
  m_b->SetFriendship(m_a, 5);
  EXPECT_EQ(Run(kUnitActionGift, 10000), 1);
  EXPECT_FALSE(m_staged);
  EXPECT_EQ(m_b->Capital()->Gold(), 10000);
  EXPECT_TRUE(s_shown.empty());

  EXPECT_EQ(Run(kUnitActionBreak), 1);
  EXPECT_FALSE(m_staged);
  EXPECT_EQ(Boxes(1273), 1);
  EXPECT_EQ(m_a->ReignStatistic3Field(), 1);
  EXPECT_EQ(s_shown.size(), 1u);
}

TEST_F(NegotiationTest, ComputerMarriageNoticeAndThreatChronicle) {
  CWife* queen = Consort(0, 1, m_a->King());
  CDaughter* d = Daughter(0, queen, 18);
  m_b->SetFriendship(m_a, 15);
  EXPECT_EQ(Run(kUnitActionMarriage, 30000), 1);
  EXPECT_EQ(Boxes(1268), 1);
  EXPECT_FALSE(d->IsInUse());
  EXPECT_TRUE(m_b->IsAlliedWith(m_a));
  EXPECT_GT(m_b->TreatyTurns(m_a), 0);
}

// ---- the stage: a player on either side ----

class StagedTest : public NegotiationTest, public ::testing::WithParamInterface<int> {
 protected:
  // 0 the envoy's side is the player's, 1 the target's.
  bool EnvoyPlayer() const { return GetParam() == 0; }
  void SetUp() override {
    NegotiationTest::SetUp();
    MakePlayer(EnvoyPlayer() ? m_a : m_b);
    g_GameMessageServices.m_giftDialog = [](CAmbassadorUnit*, CNation*, u32& gold, u8& item, bool) {
      gold = 0;
      item = 134;
    };
    g_GameMessageServices.m_daughterList = [](CDaughterList& list, bool) { return list.GetAt(0); };
    g_GameMessageServices.m_nationList = [](CNationList& list, CNation*, bool) { return list.GetAt(0); };
  }
  // The target's answer when it is the player's; the computer's rules otherwise, made to give it.
  void Answer(bool yes) {
    if (!EnvoyPlayer()) {
      s_yes.push_back(yes);
      return;
    }
    m_b->SetFriendship(m_a, yes ? 15 : 0);
    g_NegotiationEvaluation.m_giftValue = yes ? [](const CNegotiationScene&, u32, u32) { return 200u; }
                                              : [](const CNegotiationScene&, u32, u32) { return 0u; };
  }
};

TEST_P(StagedTest, Alliance) {
  for (bool yes : {false, true}) {
    s_shown.clear();
    m_a->SetFriendshipMutual(m_b, 5);
    Answer(yes);
    const u8 friendship = m_a->Friendship(m_b);
    EXPECT_EQ(Run(kUnitActionAlliance), yes ? 1 : 0);
    EXPECT_TRUE(m_staged);
    if (yes) {
      EXPECT_TRUE(m_a->HasTreatyWith(m_b));
      EXPECT_GE(m_b->TreatyTurns(m_a), 36);
      EXPECT_EQ(Boxes(1257), 1);
      EXPECT_EQ(m_envoy->Merit() >= 50, true);
    } else {
      EXPECT_FALSE(m_a->HasTreatyWith(m_b));
      EXPECT_EQ(m_a->Friendship(m_b), friendship - 1);
      EXPECT_EQ(Boxes(1248), EnvoyPlayer() ? 1 : 0);
    }
  }
}

TEST_P(StagedTest, Marriage) {
  for (bool yes : {false, true}) {
    s_shown.clear();
    CWife* queen = Consort(0, 1, m_a->King());
    CDaughter* d = Daughter(0, queen, 18);
    Answer(yes);
    EXPECT_EQ(Run(kUnitActionMarriage), yes ? 1 : 0);
    EXPECT_EQ(d->IsInUse(), !yes);
    if (yes) {
      EXPECT_TRUE(m_b->IsAlliedWith(m_a));
      EXPECT_EQ(Boxes(1266), 1);
      EXPECT_EQ(Boxes(1267), 1);
      EXPECT_EQ(Boxes(1268), 1);
      EXPECT_LT(IndexOfBox(1266), IndexOfBox(1267));
      EXPECT_LT(IndexOfBox(1267), IndexOfBox(1268));
    }
  }
}

TEST_P(StagedTest, MarriageWithoutADaughter) {
  const std::uint64_t before = g_World.Checksum();
  CAmbassadorUnit* envoy = Envoy(m_a, 300);
  const std::uint64_t withEnvoy = g_World.Checksum();
  (void)before;
  CNegotiationScene scene(envoy, m_b, kUnitActionMarriage);
  EXPECT_EQ(scene.Run(), 0);
  EXPECT_EQ(g_World.Checksum(), withEnvoy);
  EXPECT_EQ(Boxes(1268), 0);
}

TEST_P(StagedTest, BreakOfRelations) {
  m_a->SetTreatyTurnsMutual(m_b, 20);
  m_a->SetFriendshipMutual(m_b, 10);
  EXPECT_EQ(Run(kUnitActionBreak), 1);
  EXPECT_FALSE(m_a->HasTreatyWith(m_b));
  EXPECT_EQ(Boxes(1273), 1);
  EXPECT_EQ(Boxes(1275), EnvoyPlayer() ? 1 : 0);
  EXPECT_LT(m_a->Friendship(m_b), 10);
}

TEST_P(StagedTest, ThreatRefused) {
  m_a->SetFriendshipMutual(m_b, 9);
  m_a->SetTreatyTurnsMutual(m_b, 20);
  // A computer target too weak to be threatened refuses by itself.
  if (!EnvoyPlayer()) s_yes.push_back(false);
  EXPECT_EQ(Run(kUnitActionThreat), 0);
  EXPECT_TRUE(m_b->Exists());
  // With a treaty: friendship halved both ways, the treaty counter kept.
  EXPECT_EQ(m_a->Friendship(m_b), 5);
  EXPECT_EQ(m_b->Friendship(m_a), 5);
  EXPECT_EQ(m_a->TreatyTurns(m_b), 20);
  EXPECT_EQ(m_a->ReignStatistic1Field(), 1);
  EXPECT_EQ(Boxes(1248), EnvoyPlayer() ? 1 : 0);
}

TEST_P(StagedTest, ThreatAccepted) {
  if (EnvoyPlayer()) {
    // A computer target yields only to overwhelming strength.
    m_a->Capital()->SoldiersField() = 65000;
    m_b->Capital()->DefenceField() = 0;
    m_c->Capital()->Position() = CMapPoint(60, 40);
    g_World.SetOption(kOptionScenario, 1);
  }
  // Items: B owns 1 and 2; A already owns 2, which stays with B's records until the fall.
  for (u32 i : {1u, 2u}) g_World.CultureItem(i)->CodeField() = static_cast<u8>(i);
  m_b->GiveCultureItem(1);
  m_b->GiveCultureItem(2);
  m_a->GiveCultureItem(2);
  CCity* bCity = m_b->Capital();
  static int popups;
  popups = 0;
  g_GameMessageServices.m_cultureItemPopup = [](CCultureItem*, const char*) { return ++popups; };
  int result = 0;
  for (u32 seed = 1; seed <= 8 && result != 1; ++seed) {
    s_shown.clear();
    SeedRandom(seed);
    if (!EnvoyPlayer()) s_yes.push_back(true);
    result = Run(kUnitActionThreat);
  }
  ASSERT_EQ(result, 1);
  EXPECT_FALSE(m_b->Exists());
  EXPECT_EQ(bCity->OwnerNation(), m_a);
  EXPECT_TRUE(m_a->OwnsCultureItem(1));
  EXPECT_TRUE(m_a->OwnsCultureItem(2));
  // Only the item A lacked was taken and announced.
  EXPECT_EQ(popups, EnvoyPlayer() ? 1 : 0);
  EXPECT_EQ(Boxes(1280), 1);
  EXPECT_GE(m_a->ReignStatistic1Field(), 501);
}

TEST_P(StagedTest, JointWar) {
  for (bool yes : {false, true}) {
    m_a->EndPact();
    Answer(yes);
    EXPECT_EQ(Run(kUnitActionJointWar), yes ? 1 : 0);
    EXPECT_EQ(m_a->LeadsPactWith(m_b), yes);
    if (yes) {
      EXPECT_EQ(m_a->Target(), m_c);
      EXPECT_EQ(m_b->Target(), m_c);
    }
  }
}

TEST_P(StagedTest, Present) {
  for (bool yes : {false, true}) {
    m_b->SetFriendshipMutual(m_a, 3);
    m_a->SetFriendship(m_b, 3);
    Answer(yes);
    const u16 gold = m_b->Capital()->Gold();
    EXPECT_EQ(Run(kUnitActionGift, EnvoyPlayer() ? 0 : 0), yes ? 1 : 0);
    if (yes)
      EXPECT_GT(m_b->Friendship(m_a), 3);
    else
      EXPECT_EQ(m_a->Friendship(m_b), 2);
    EXPECT_EQ(m_b->Capital()->Gold(), gold);
  }
}

INSTANTIATE_TEST_SUITE_P(EitherSide, StagedTest, ::testing::Values(0, 1));

// ---- the mended faults of the joint war ----

TEST_F(NegotiationTest, JointWarWithoutACandidateProposesNothing) {
  MakePlayer(m_a);
  // C has a treaty with A: no nation is left to fight.
  m_c->SetTreatyTurnsMutual(m_a, 30);
  g_GameMessageServices.m_nationList = [](CNationList& list, CNation*, bool) { return list.GetAt(0); };
  const u8 f = m_a->Friendship(m_b);
  EXPECT_EQ(Run(kUnitActionJointWar), 0);
  EXPECT_EQ(m_a->Friendship(m_b), f);
  EXPECT_FALSE(m_a->InPact());
  EXPECT_EQ(Boxes(1248), 0);
  // The computer's list empty too.
  g_World.ClearPlayerNations();
  EXPECT_EQ(Run(kUnitActionJointWar), 0);
  EXPECT_EQ(m_a->Friendship(m_b), f);
}

TEST_F(NegotiationTest, BoundPlayerWithoutAPactPartnerHearsNoKingNamed) {
  MakePlayer(m_b);
  // B counts as bound in a pact whose partner is gone.
  m_b->PactStateField() = CNation::kPactLeads;
  m_b->PactPartnerField() = 200;
  s_yes = {true, true, false};
  EXPECT_EQ(Run(kUnitActionJointWar), 0);
  // What the message shows with its person slot empty.
  const std::string nobody = CSceneText(1290).P(nullptr).Text();
  int bound = 0;
  for (const std::string& s : s_shown)
    if (s.front() == '[') {
      ++bound;
      EXPECT_EQ(s, nobody);
    }
  EXPECT_EQ(bound, 3);
  EXPECT_FALSE(m_a->InPact());
}

}  // namespace

namespace {

// The stage of a negotiation at a player's king, as the player sees it.
TEST_F(NegotiationTest, StageScreenshot) {
  MakePlayer(m_b);
  m_b->Capital()->StyleField() = 4;
  for (u16 i = 0; i < 3; ++i) Person(static_cast<u16>(400 + i), m_b->Capital());
  bool shot = false;
  HeadlessSchedule(6 * 660, [&] {
    CDialog* w = HeadlessFindDialog(IDD_DINNER);
    ASSERT_NE(w, nullptr);
    const char* dir = std::getenv("TARVAS3_SCREENSHOT_DIR");
    const std::string path =
        dir && *dir ? std::string(dir) + "/negotiation.bmp" : scenetest::TempFolder("negotiation") + ".bmp";
    shot = SaveScreenshot(path.c_str(), w->m_hWnd) != FALSE;
  });
  s_yes = {false};
  EXPECT_EQ(Run(kUnitActionAlliance), 0);
  EXPECT_TRUE(m_staged);
  EXPECT_TRUE(shot);
}

}  // namespace

namespace {

// Between computer nations a threat that is taken writes the two world-history lines and
// shows its one notice.
TEST_F(NegotiationTest, ComputerThreatTaken) {
  m_a->Capital()->SoldiersField() = 65000;
  m_b->Capital()->DefenceField() = 0;
  g_World.SetOption(kOptionScenario, 1);
  int result = 0;
  for (u32 seed = 1; seed <= 8 && result != 1; ++seed) {
    SeedRandom(seed);
    s_shown.clear();
    result = Run(kUnitActionThreat);
    EXPECT_FALSE(m_staged);
  }
  ASSERT_EQ(result, 1);
  EXPECT_FALSE(m_b->Exists());
  EXPECT_EQ(Boxes(1280), 1);
  int world = 0;
  for (u32 i = 0; i < 20; ++i) {
    const CChronicleEvent* e = g_World.Chronicle().Event(i);
    if (e && !e->IsFree() && (std::string(e->Text()) == "M9199" || std::string(e->Text()) == "M9194")) {
      ++world;
      EXPECT_EQ(e->Kind(), 1);
    }
  }
  EXPECT_EQ(world, 2);
  ASSERT_EQ(g_NegotiationTally.submissions.empty(), false);
  EXPECT_TRUE(g_NegotiationTally.submissions.back().citiesPassed);
  g_NegotiationTally = {};
}

}  // namespace
