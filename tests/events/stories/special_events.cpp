/*
 * Checks the special events of a player's nation: when they come, what they cost or give, and how
 * the answers to their questions change the outcome. Several events come by chance, so the tests
 * call them again and again until the event's bit is set, and check random amounts against a
 * range. Scenes and messages end up in s_shown in the order played, while s_scriptAnswers and
 * s_sceneAnswers supply the replies and must be filled before the event runs. Tests that go
 * through several cases call SetUp and TearDown around each one.
 */
#include <gtest/gtest.h>

#include "events/Events.h"
#include "events/later_events_fixture.h"
#include "events/stories/SpecialEvents.h"
#include "turn/Turn.h"
#include "turn/season/SeasonSteps.h"
#include "world/map/Area.h"

namespace {

class SpecialEvents : public LaterEventsTest {
 protected:
  // A player's nation of the code in city 5 with a general of the abilities in the capital.
  CNation* PlayerNation(u8 code = 7) {
    // The king's id follows from the nation's code, for example 77 for nation 7 and 124 for nation
    // 54, which keeps it clear of persons 300 and 301.
    CNation* n = Nation(code, static_cast<u16>(70 + code), 5, true);
    m_general = Person(300, n->Capital());
    // 2000 soldiers lie above the 1000 below which the abandonment event does nothing.
    n->Capital()->SoldiersField() = 2000;
    return n;
  }
  // Counts the used records among all persons, whether or not they belong to a nation. A refused
  // newcomer who left a record behind would show up here but not in a nation's general count.
  static int InUse() {
    int n = 0;
    for (u32 i = 0; i < kPersonCount; ++i) n += g_World.General(i)->IsInUse();
    return n;
  }
  CGeneral* m_general = nullptr;
};

TEST_F(SpecialEvents, TheAbandonmentWarningComesAtEveryFifthCity) {
  CNation* n = PlayerNation();
  for (u8 count : {u8(5), u8(6), u8(10)}) {
    n->CitiesAbandonedField() = count;
    int plays = 0;
    for (int i = 0; i < 60; ++i) {
      s_shown.clear();
      // The soldiers are refilled every round because one play takes 200 to 580 of them. After a
      // few plays the capital would fall below 1000 and the event would stop coming.
      n->Capital()->SoldiersField() = 2000;
      SpecialEventAfterAbandon(n, nullptr);
      plays += Count("scene 0") > 0;
    }
    if (count == 6) {
      EXPECT_EQ(plays, 0);
    } else {
      // The event comes by chance, so the bounds are wide: 6 to 39 plays in 60 rounds pass. An
      // event that comes every time, or hardly at all, fails.
      EXPECT_GT(plays, 5) << int(count);
      EXPECT_LT(plays, 40) << int(count);
    }
  }
}

TEST_F(SpecialEvents, TheAbandonmentCostsLoyaltyAndSoldiers) {
  CNation* n = PlayerNation();
  m_general->LoyaltyField().Assign(10);
  SpecialEventAbandon(n, nullptr);
  EXPECT_EQ(s_shown, (std::vector<std::string>{"scene 0", "msg M10604", "msg M10605"}));
  EXPECT_LT(m_general->Loyalty(), 10);
  // Of 2000 soldiers 200 to 580 are lost, which is 10 to 29 percent.
  EXPECT_GE(n->Capital()->Soldiers(), 1420);
  EXPECT_LE(n->Capital()->Soldiers(), 1800);
  // Below 1000 soldiers in the capital nothing happens.
  s_shown.clear();
  n->Capital()->SoldiersField() = 999;
  SpecialEventAbandon(n, nullptr);
  EXPECT_TRUE(s_shown.empty());
}

TEST_F(SpecialEvents, TheConsortsNeedThree) {
  for (int consorts : {2, 3}) {
    SetUp();
    CNation* n = PlayerNation();
    n->SetReignSeasons(30);
    n->Capital()->GoldField() = 10000;
    for (int i = 0; i < consorts; ++i) Consort(static_cast<u8>(i), static_cast<u8>(40 + i), King(n));
    PlaySpecialEventConsorts(n);
    if (consorts == 2) {
      EXPECT_TRUE(s_shown.empty());
      EXPECT_EQ(n->ReignSeasons(), 30);
    } else {
      ASSERT_EQ(s_shown.size(), 4u);
      EXPECT_EQ(s_shown[0], "scene 1");
      EXPECT_EQ(s_shown[2], "scene 2");
      EXPECT_EQ(s_shown[3], "msg M10627");
      EXPECT_EQ(n->ReignSeasons(), 0);
      // The price is random as well: 1000 to 2900 of the 10000 gold.
      EXPECT_GE(n->Capital()->Gold(), 7100);
      EXPECT_LE(n->Capital()->Gold(), 9000);
    }
    TearDown();
  }
}

TEST_F(SpecialEvents, TheVisitorOfOldComesInYearsDivisibleBySeven) {
  struct Case {
    u16 year;
    u8 kingArea;
    // 255 means that no technology is raised; any other value is the index of the one set to 200.
    u8 maxedTech;
    bool comes;
  };
  // 1204 is 7 * 172, so the year fits; 1205 leaves a remainder of 1. Each of the last three rows
  // spoils one condition of the first.
  const Case cases[] = {
      {1204, 0, 255, true},   // "아사" in region 13
      {1205, 0, 255, false},  // not divisible by 7
      {1204, 13, 255, false}, // the king is of the visitor's sphere
      {1204, 0, 2, false},    // a technology at 200
  };
  for (const Case& k : cases) {
    SetUp();
    g_World.YearField() = k.year;
    g_World.Area(13)->CultureZoneField() = 6;
    CNation* n = PlayerNation();
    PutInArea(n->Capital(), 13, 13);
    King(n)->SetOriginArea(k.kingArea);
    if (k.maxedTech != 255) n->Capital()->TechLevelField(k.maxedTech) = 200;
    // Technology 7 starts at 50 and the visit adds 5 to 9, hence the range 55 to 59 below. The
    // case with a technology at 200 uses index 2, so the two do not collide.
    n->Capital()->TechLevelField(7) = 50;
    // Up to 300 tries make it very unlikely that chance alone keeps the visitor away. In the
    // refused cases all 300 must pass without setting the bit.
    for (int i = 0; i < 300 && !g_World.IsEventDone(60); ++i) PlaySpecialEventAncientVisitor(n);
    EXPECT_EQ(g_World.IsEventDone(60), k.comes) << k.year << " " << int(k.kingArea);
    if (k.comes) {
      EXPECT_GE(n->Capital()->TechLevel(7), 55);
      EXPECT_LE(n->Capital()->TechLevel(7), 59);
      EXPECT_EQ(s_shown[0], "scene 3");
      EXPECT_EQ(s_shown[1], "msg M10640");
    }
    TearDown();
  }
}

TEST_F(SpecialEvents, TheGiftsFillTheCapital) {
  g_World.YearsElapsedField() = 3;
  CNation* n = PlayerNation(54);
  n->Capital()->FoodRef() = 2000;
  n->Capital()->GoldField() = 4000;
  for (int i = 0; i < 100 && !g_World.IsEventDone(kFoodGiftBit); ++i) PlaySpecialEventFoodGift(n);
  // The gift adds 20000 food to the 2000 in store. That also puts the food above the limit of the
  // gold gift, which the next loop relies on.
  EXPECT_EQ(n->Capital()->Food(), 22000);
  for (int i = 0; i < 100 && !g_World.IsEventDone(kGoldGiftBit); ++i) PlaySpecialEventGoldGift(n);
  // Food above 20000: the gold gift does not come.
  EXPECT_FALSE(g_World.IsEventDone(kGoldGiftBit));
  // Exactly 20000 food still lets the gold gift come, so the limit itself is included. The gold
  // then goes from 4000 to 24000.
  n->Capital()->FoodRef() = 20000;
  for (int i = 0; i < 100 && !g_World.IsEventDone(kGoldGiftBit); ++i) PlaySpecialEventGoldGift(n);
  EXPECT_EQ(n->Capital()->Gold(), 24000);
}

TEST_F(SpecialEvents, StrengthCountsANationWithoutCitiesAsNoGenerals) {
  CNation* n = Nation(9, 90, 8);
  n->RemoveCity(n->Capital());
  // The king is left out of the count, so a nation without cities comes to -1. The strength has to
  // treat this as zero generals, since an unsigned product would wrap to a huge number.
  EXPECT_EQ(n->GeneralCount(), -1);
  EXPECT_EQ(NationStrength(n), 0u);
  CNation* m = Nation(10, 91, 9);
  m->Cities().GetAt(0)->SoldiersField() = 1000;
  // One city counts as two, 2 * 200 = 400, and 1000 soldiers add 10, which makes 410. The king
  // adds nothing.
  EXPECT_EQ(NationStrength(m), 200u * 2 + 10);
}

TEST_F(SpecialEvents, ForeignRegionsComeFromThePairedSpheres) {
  g_World.Area(13)->CultureZoneField() = 6;
  g_World.Area(3)->CultureZoneField() = 1;
  g_World.Area(20)->CultureZoneField() = 4;
  for (int i = 0; i < 20; ++i) {
    // The pick is random, so it is drawn 20 times; region 3 of sphere 1 and region 20 of sphere 4
    // are both valid for region 13 of sphere 6.
    const u32 r = PickForeignRegion(13);
    EXPECT_TRUE(r == 3 || r == 20) << r;
  }
  g_World.Area(3)->CultureZoneField() = 0;
  g_World.Area(20)->CultureZoneField() = 0;
  // With both regions out of the paired spheres nothing is left to pick, and 0 is the answer for
  // that.
  EXPECT_EQ(PickForeignRegion(13), 0u);
}

// The newcomer of nation 54: its king with one consort, two generals in the capital.
class Newcomer : public SpecialEvents {
 protected:
  // Style and king's area select the case: 0 and 0 give case A, while with area 3 the styles 5, 1
  // and 0 lead to B, C and D. Persons 300 and 301 make a general count of 2, so 3 means that the
  // newcomer joined.
  CNation* Make(u8 style, u8 kingArea) {
    g_World.YearsElapsedField() = 3;
    CNation* n = PlayerNation(54);
    Person(301, n->Capital());
    Consort(0, 60, King(n));
    n->Capital()->StyleField() = style;
    n->Capital()->GoldField() = 6000;
    King(n)->SetOriginArea(kingArea);
    return n;
  }
  void Play(CNation* n) {
    for (int i = 0; i < 200 && !g_World.IsEventDone(64); ++i) PlaySpecialEventNewcomer(n);
    ASSERT_TRUE(g_World.IsEventDone(64));
  }
};

TEST_F(Newcomer, CaseAAnsweredYesSendsHimAway) {
  CNation* n = Make(0, 0);
  EXPECT_TRUE(NewcomerCaseA(n));
  const int before = InUse();
  // The second answer decides. In case A a 1 sends him away and a 0 keeps him, the reverse of case
  // D, where 1 lets him join.
  s_scriptAnswers = {0, 1};
  Play(n);
  EXPECT_TRUE(Has(11032));
  EXPECT_EQ(InUse(), before);
  EXPECT_EQ(n->GeneralCount(), 2);
}

TEST_F(Newcomer, CaseAAnsweredNoNamesHimAndHeJoins) {
  CNation* n = Make(0, 0);
  s_scriptAnswers = {0, 0};
  Play(n);
  EXPECT_TRUE(Has(11035));
  EXPECT_TRUE(Has(11046));
  EXPECT_EQ(n->GeneralCount(), 3);
  // A new general is added at the end of the capital's list, so the last entry is the newcomer.
  const CGeneral* g = n->Capital()->Persons().GetAt(n->Capital()->Persons().GetCount() - 1);
  EXPECT_EQ(g->Loyalty(), 100);
  EXPECT_EQ(g->Face(), 424);
  EXPECT_FALSE(g->HasActed());
}

TEST_F(Newcomer, CaseBAtEitherQuestion) {
  struct Case {
    std::deque<int> answers;
    int generals;
    bool message11097;
  };
  // A refusal at the first question ends the event, so that row needs one answer only. A refusal
  // at the second brings message 11097, and two acceptances let him join.
  const Case cases[] = {{{0}, 2, false}, {{1, 0}, 2, true}, {{1, 1}, 3, false}};
  for (const Case& k : cases) {
    SetUp();
    CNation* n = Make(5, 3);
    ASSERT_FALSE(NewcomerCaseA(n));
    ASSERT_TRUE(NewcomerCaseB(n));
    s_scriptAnswers = k.answers;
    Play(n);
    EXPECT_EQ(n->GeneralCount(), k.generals);
    EXPECT_EQ(Has(11097), k.message11097);
    EXPECT_EQ(Has(11094), k.generals == 3);
    TearDown();
  }
}

TEST_F(Newcomer, CaseCThroughTheScene) {
  for (int answer : {0, 1}) {
    SetUp();
    CNation* n = Make(1, 3);
    n->SetCulture(2);
    Nation(20, 200, 30)->SetCulture(2);
    ASSERT_TRUE(NewcomerCaseC(n));
    // Case C asks its question inside a scene, so the reply goes into s_sceneAnswers and not into
    // s_scriptAnswers.
    s_sceneAnswers = {answer};
    Play(n);
    EXPECT_EQ(Count("scene 5"), 1);
    EXPECT_EQ(Count("scene 6"), 1);
    EXPECT_EQ(Has(11130), answer == 0);
    EXPECT_EQ(Has(11127), answer == 1);
    EXPECT_EQ(n->GeneralCount(), answer == 1 ? 3 : 2);
    TearDown();
  }
}

TEST_F(Newcomer, CaseDAndTheBitEvenWhenRefused) {
  for (int answer : {0, 1}) {
    SetUp();
    CNation* n = Make(0, 3);
    // Case D is what remains when A, B and C all decline, so the setup is checked by ruling those
    // out.
    ASSERT_FALSE(NewcomerCaseA(n) || NewcomerCaseB(n) || NewcomerCaseC(n));
    s_scriptAnswers = {0, answer};
    Play(n);
    EXPECT_TRUE(g_World.IsEventDone(64));
    EXPECT_EQ(Has(11172), answer == 0);
    EXPECT_EQ(Has(11169), answer == 1);
    EXPECT_EQ(n->GeneralCount(), answer == 1 ? 3 : 2);
    TearDown();
  }
}

}  // namespace

namespace {

// It stands at namespace scope because the lambdas below capture nothing and can reach it only
// there.
std::vector<std::string> g_gifts;

// Season step 35 tries the food gift before the gold gift, and neither once the gold gift has
// come.
TEST_F(SpecialEvents, TheGiftsOrderInTheSeasonStep) {
  g_World.YearsElapsedField() = 3;
  PlayerNation(53);
  g_gifts.clear();
  g_SeasonEventServices.m_specialEventFoodGift = [](CNation*) { g_gifts.push_back("food"); };
  g_SeasonEventServices.m_specialEventGoldGift = [](CNation*) { g_gifts.push_back("gold"); };
  g_SeasonEventServices.m_specialEventNewcomer = [](CNation*) { g_gifts.push_back("newcomer"); };
  SeasonStepSpecialEvents();
  EXPECT_EQ(g_gifts, (std::vector<std::string>{"food", "gold", "newcomer"}));
  g_gifts.clear();
  // The replaced services only note their call and set no bit, so the gold gift is marked as done
  // by hand. Both gifts then drop out while the newcomer is still tried.
  g_World.MarkEventDone(kGoldGiftBit);
  SeasonStepSpecialEvents();
  EXPECT_EQ(g_gifts, (std::vector<std::string>{"newcomer"}));
  // The services are global; without the reset the recording lambdas would stay in place for later
  // tests.
  ResetSeasonEventServices();
}

}  // namespace
