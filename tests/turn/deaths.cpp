// Deaths of age: the age a person's mortality and his city's medicine allow, the story events
// and the healer that may keep him alive, the announcements, and the consorts and grown
// daughters who die after their stay.
#include <gtest/gtest.h>

#include "turn/turn_life_fixture.h"

namespace {

class DeathsTest : public TurnLifeTest {
 protected:
  // A generator state whose draws of Random(100) are first any value, then the value.
  static u32 StateDrawingSecond(u16 value) {
    for (u32 seed = 1;; ++seed) {
      SeedRandom(seed);
      Random(100);
      if (Random(100) == value) return seed;
    }
  }
  static std::string Deaths() {
    testing::internal::CaptureStderr();
    NaturalDeaths();
    return testing::internal::GetCapturedStderr();
  }
  // Takes the person out of the world again when he lived.
  void Remove(CGeneral* p) {
    if (!p->IsInUse()) return;
    m_city->RemoveGeneral(p);
    p->Reset();
  }
};

TEST_F(DeathsTest, MortalityAndMedicineSetTheAgeOfDeath) {
  struct Case {
    u8 kind;
    u8 mortality;
    int medicine;  // -1: he has no city
    u32 age;
    int draw;      // the death draw's value, -1 when none must be drawn
    bool dies;
  };
  constexpr u8 kGeneral = CGeneral::kKindGeneral;
  constexpr u8 kFree = CGeneral::kKindFree;
  const Case cases[] = {
      {kGeneral, 0, 0, 85, -1, false},    // 80 + (0 + 50) / 10: no draw at the threshold
      {kGeneral, 0, 0, 105, 99, true},    // 20 years beyond: certain
      {kFree, 0, -1, 80, -1, false},      // no city, no medicine term
      {kFree, 0, -1, 81, 4, true},        // 5 %
      {kFree, 0, -1, 81, 5, false},
      {kGeneral, 3, 150, 76, -1, false},  // 8 × 7 + 20
      {kGeneral, 10, 150, 20, -1, false}, // mortality 10 or more: the medicine term alone
      {kGeneral, 10, 150, 21, 4, true},
      {kGeneral, 15, 150, 24, 19, true},  // 20 %
      {kGeneral, 15, 150, 24, 20, false},
      {CGeneral::kKindChild, 15, -1, 90, -1, false},
      {CGeneral::kKindAwaitingDebut, 15, -1, 90, -1, false},
  };
  int k = 0;
  for (const Case& c : cases) {
    m_city->TechLevelField(CCity::kTechMedicine) = static_cast<u8>(c.medicine < 0 ? 0 : c.medicine);
    CGeneral* p = MakeAged(5, m_city, c.age);
    if (c.medicine < 0) {
      m_city->RemoveGeneral(p);
      p->SetCity(kCityCount);
    }
    p->KindAssign(c.kind);
    p->MortalityRef().Set(c.mortality);
    SeedRandom(c.draw < 0 ? 1 : StateDrawing(100, static_cast<u16>(c.draw)));
    const u32 before = RandomState();
    Deaths();
    EXPECT_EQ(p->IsFreeSlot(), c.dies) << "case " << k;
    if (c.draw < 0) {
      EXPECT_EQ(RandomState(), before) << "case " << k;
    }
    Remove(p);
    ++k;
  }
}

TEST_F(DeathsTest, AStoryEventKeepsItsPersonAlive) {
  g_DeathServices.m_storyCondition[0] = Ready;
  g_DeathServices.m_storyEvent[0] = RunStory;
  g_DeathServices.m_storyCondition[1] = Ready;
  g_DeathServices.m_storyEvent[1] = RunStory;
  struct Case {
    u16 id;
    u32 scenario;
    bool doneBit4;
    bool lives;
  };
  const Case cases[] = {
      {33, 0, false, true},   // event 4
      {33, 1, false, true},   // any scenario while its bit is clear
      {33, 0, true, false},   // the event is done
      {355, 2, false, true},  // event 31, scenario 2 only
      {355, 0, false, false},
      {34, 0, false, false},
  };
  for (const Case& c : cases) {
    CGeneral* p = MakeAged(5, m_city, 110);
    p->IdField() = c.id;
    g_World.SetOption(kOptionScenario, c.scenario);
    g_World.ClearEventDoneBits();
    if (c.doneBit4) g_World.EventDoneBits()[0] = 1u << 4;
    s_storyRuns = 0;
    Deaths();
    EXPECT_EQ(p->IsInUse(), c.lives) << c.id << " in scenario " << c.scenario;
    EXPECT_EQ(s_storyRuns, c.lives ? 1 : 0) << c.id;
    Remove(p);
  }

  // The stand-in conditions are never ready: he dies.
  ResetDeathServices();
  CGeneral* p = MakeAged(5, m_city, 110);
  p->IdField() = 33;
  g_World.SetOption(kOptionScenario, 0);
  g_World.ClearEventDoneBits();
  Deaths();
  EXPECT_TRUE(p->IsFreeSlot());
}

TEST_F(DeathsTest, TheHealerComesToAGreatGeneralOfAPlayer) {
  MakePlayer(m_nation);
  struct Case {
    const char* name;
    u8 politics, battle, wits, mortality;
    bool player, healed, cured;
    u16 healerDraw;
    int visits;
  };
  const Case cases[] = {
      {"great politics", 85, 10, 10, 2, true, false, true, 29, 1},
      {"not cured", 85, 10, 10, 2, true, false, false, 29, 1},
      {"the 30 % draw fails", 85, 10, 10, 2, true, false, true, 30, 0},
      {"sum 240", 80, 80, 80, 2, true, false, true, 0, 1},
      {"sum 239", 84, 84, 71, 2, true, false, true, 0, 0},
      {"great wits", 1, 1, 90, 2, true, false, true, 0, 1},
      {"mortality 1", 85, 85, 85, 1, true, false, true, 0, 0},
      {"healed before", 85, 85, 85, 2, true, true, true, 0, 0},
      {"a computer's general", 85, 85, 85, 2, false, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    if (!c.player) g_World.RemovePlayerNation(m_nation);
    CGeneral* p = MakeAged(5, m_city, 100);
    p->PoliticsField() = c.politics;
    p->BattleField() = c.battle;
    p->WitsField() = c.wits;
    p->MortalityRef().Set(c.mortality);
    p->SetEventMark(c.healed);
    g_DeathServices.m_healerVisit = c.cured ? Cure : NoCure;
    s_healerVisits = 0;
    SeedRandom(StateDrawingSecond(c.healerDraw));
    Deaths();
    EXPECT_EQ(s_healerVisits, c.visits) << c.name;
    EXPECT_EQ(p->IsInUse(), c.visits == 1 && c.cured) << c.name;
    Remove(p);
    if (!c.player) MakePlayer(m_nation);
  }
  // A free person is no general of the player's.
  CGeneral* p = MakeAged(5, m_city, 100);
  m_city->RemoveGeneral(p);
  p->SetCity(kCityCount);
  p->KindAssign(CGeneral::kKindFree);
  p->PoliticsField() = 90;
  p->MortalityRef().Set(2);
  g_DeathServices.m_healerVisit = Cure;
  s_healerVisits = 0;
  Deaths();
  EXPECT_EQ(s_healerVisits, 0);
  EXPECT_TRUE(p->IsFreeSlot());
}

TEST_F(DeathsTest, AnnouncementsByWhoDied) {
  CGeneral* general = MakeGeneral(5, m_city);
  CGeneral* prince = MakeGeneral(6, m_city);
  prince->FatherField() = m_king->Index();
  auto announce = [](CGeneral* p) {
    testing::internal::CaptureStderr();
    AnnounceNaturalDeath(p);
    return testing::internal::GetCapturedStderr();
  };
  // A computer nation: only its king's death is told, to every player.
  EXPECT_EQ(announce(general), "");
  std::string out = announce(m_king);
  EXPECT_EQ(Shown(out, 2061), 1);
  EXPECT_EQ(Shown(out, 2062), 0);
  // A player's persons: a general, and a royal one of whom the king speaks.
  MakePlayer(m_nation);
  out = announce(general);
  EXPECT_EQ(Shown(out, 2062), 1);
  EXPECT_EQ(Shown(out, 2064), 0);
  out = announce(prince);
  EXPECT_EQ(Shown(out, 2062), 1);
  EXPECT_EQ(Shown(out, 2064), 1);
  out = announce(m_king);
  EXPECT_EQ(Shown(out, 2061), 1);
  EXPECT_EQ(Shown(out, 2062), 0);
}

TEST_F(DeathsTest, AKingsDeathOfAgeIsToldAndHisSonReigns) {
  CGeneral* son = MakeGeneral(5, m_city);
  son->FatherField() = m_king->Index();
  m_king->SetBirthYear(1090);  // 26 years beyond his 85: certain
  const std::string out = Deaths();
  EXPECT_TRUE(m_king->IsFreeSlot());
  EXPECT_EQ(m_nation->King(), son);
  EXPECT_EQ(Shown(out, 2061), 1);
  EXPECT_EQ(Shown(out, 202), 1);
}

// Consorts married 101 years, well past their stay.
class ConsortDeathsTest : public DeathsTest {
 protected:
  CWife* Old(u8 i, CGeneral* husband, u16 father = CWife::kNoPerson) {
    CWife* w = MakeConsort(i, husband, 0, father);
    w->MarriageYearField().Assign(1100);
    return w;
  }
  static std::string Run() {
    testing::internal::CaptureStderr();
    ConsortDeaths();
    return testing::internal::GetCapturedStderr();
  }
};

TEST_F(ConsortDeathsTest, ASoleWifeAndAMotherOrAnExpectingOneStay) {
  CWife* mother = Old(0, m_king);
  MakeDaughter(0, mother);
  CWife* expecting = Old(1, m_king);
  expecting->PregnancyAssign(2);
  CWife* third = Old(2, m_king);
  CWife* fourth = Old(3, m_king);
  CGeneral* other = g_World.General(1);
  CWife* sole = Old(4, other);
  Run();
  EXPECT_TRUE(third->IsFreeSlot());
  EXPECT_TRUE(fourth->IsFreeSlot());  // the king still has three consorts when her turn comes
  EXPECT_TRUE(mother->IsMarried());
  EXPECT_TRUE(expecting->IsMarried());
  EXPECT_TRUE(sole->IsMarried());

  // Two left, one of them the last that can die: she goes, and then the other is his only one.
  expecting->PregnancyAssign(0);
  Run();
  EXPECT_TRUE(mother->IsMarried());
  EXPECT_TRUE(expecting->IsFreeSlot());
  mother->ReleaseDaughters();
  Run();
  EXPECT_TRUE(mother->IsMarried());
}

TEST_F(ConsortDeathsTest, TheStayYearsComeFirst) {
  // Stay years of skill 0: 40, and (0 + 50) / 10 for the husband's city.
  CWife* first = MakeConsort(0, m_king);
  CWife* second = MakeConsort(1, m_king);
  first->MarriageYearField().Assign(g_World.Year() + 1 - 45);  // 45 years married: 0 %
  second->MarriageYearField().Assign(g_World.Year() + 1 - 46);  // 5 %
  SeedRandom(StateDrawingSecond(4));
  Run();
  EXPECT_TRUE(first->IsMarried());
  EXPECT_TRUE(second->IsFreeSlot());
}

TEST_F(ConsortDeathsTest, APlayerHearsOfHisHouseholds) {
  MakePlayer(m_nation);
  // The king's consort.
  Old(0, m_king);
  Old(1, m_king);
  std::string out = Run();
  EXPECT_EQ(Shown(out, 2065), 1);
  EXPECT_EQ(Shown(out, 2066), 1);
  EXPECT_EQ(Shown(out, 2069), 0);

  // A son-in-law's consort who is the king's daughter: he is no son-in-law afterwards.
  CGeneral* sonInLaw = MakeGeneral(5, m_city);
  CWife* princess = Old(5, sonInLaw, m_king->Index());
  CWife* second = Old(6, sonInLaw);
  sonInLaw->RefreshSonInLaw();
  ASSERT_TRUE(sonInLaw->IsKingsSonInLaw());
  out = Run();
  EXPECT_TRUE(princess->IsFreeSlot());
  EXPECT_TRUE(second->IsMarried());
  EXPECT_EQ(Shown(out, 2067), 1);
  EXPECT_EQ(Shown(out, 2068), 1);
  EXPECT_FALSE(sonInLaw->IsSonInLaw());

  // Another general's consort.
  CGeneral* general = MakeGeneral(7, m_city);
  Old(7, general);
  Old(8, general);
  out = Run();
  EXPECT_EQ(Shown(out, 2069), 1);
  EXPECT_EQ(Shown(out, 2065) + Shown(out, 2067), 0);

  // A computer nation's households die in silence.
  g_World.RemovePlayerNation(m_nation);
  Old(9, general);
  EXPECT_EQ(Run(), "");
  EXPECT_TRUE(g_World.Wife(8)->IsFreeSlot());
}

TEST_F(DeathsTest, GrownDaughtersDieAfterTheirStayAge) {
  MakePlayer(m_nation);
  CWife* mother = MakeConsort(0, m_king);
  // Stay age: 30 for the city's leading technology 0, and (0 + 50) / 10.
  const u16 year = g_World.Year();
  CDaughter* young = MakeDaughter(0, mother, CDaughter::kStateGrown, static_cast<u16>(year + 1 - 9));
  CDaughter* child = MakeDaughter(1, mother, CDaughter::kStateChild, 1100);
  CDaughter* atLimit = MakeDaughter(2, mother, CDaughter::kStateGrown, static_cast<u16>(year + 1 - 35));
  CDaughter* old = MakeDaughter(3, mother, CDaughter::kStateGrown, static_cast<u16>(year + 1 - 55));
  testing::internal::CaptureStderr();
  DaughterDeaths();
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(young->IsGrown());
  EXPECT_TRUE(child->IsChild());
  EXPECT_TRUE(atLimit->IsGrown());  // 5 × 0 %
  EXPECT_TRUE(old->IsFreeSlot());
  EXPECT_EQ(Shown(out, 2070), 1);
  EXPECT_EQ(Shown(out, 2071), 1);
}

}  // namespace
