/*
 * Runs the actions of scenario events in small worlds and checks what they leave behind: loyalty,
 * gold, tech levels, persons who appear or die, chronicle lines and done bits. No real window is
 * needed, because the fixture records what is shown and Has searches those records for a message
 * number. s_scriptAnswers supplies the replies to questions in order, and s_talkEffect is called
 * during a talk scene, so a test can look at or change the world in the middle of an event. Some
 * actions also finish a related event, which the tests check together with their own.
 */
#include <gtest/gtest.h>

#include "dialogs/Chronicle.h"
#include "events/historical/HistoricalEvents.h"
#include "events/historical/LaterEvents.h"
#include "events/later_events_fixture.h"
#include "units/work/WorkUnit.h"
#include "world/city/CultureItem.h"
#include "world/map/Area.h"
#include "world/map/WorldMap.h"

namespace {

// ---- the third scenario ----

class Scenario2Events : public LaterEventsTest {
 protected:
  void SetUp() override {
    LaterEventsTest::SetUp();
    SetScenario(2);
  }
  // Nation 45 under person 353 with 355, 359, 360 and 356, consort 75.
  void MakeCourt() {
    m_n45 = Nation(45, 353, 40);
    CCity* capital = m_n45->Capital();
    for (u16 id : {u16(355), u16(359), u16(360), u16(356), u16(357), u16(41)}) Person(id, capital);
    Consort(0, 75, King(m_n45));
  }
  CNation* m_n45 = nullptr;
};

TEST_F(Scenario2Events, Event31ShowsTheSonsLineAndEndsWithTheDeath) {
  for (bool withSon : {true, false}) {
    // Every round starts from a fresh world, because the action removes person 355 and sets the
    // done bit.
    SetUp();
    MakeCourt();
    CGeneral* a = FindGeneralById(355);
    if (withSon) {
      CGeneral* son = Person(380, m_n45->Capital());
      // The father is stored as the index of person 355, not as his id. This link alone decides
      // between messages 10012 and 10013.
      son->FatherField() = a->Index();
    }
    ActEvent31();
    EXPECT_EQ(Has(10012), withSon);
    EXPECT_EQ(Has(10013), !withSon);
    EXPECT_EQ(FindGeneralById(355), nullptr);
    EXPECT_TRUE(g_World.IsEventDone(31));
    TearDown();
  }
}

TEST_F(Scenario2Events, Event32InTheCityOfArea11) {
  MakeCourt();
  CCity* conquered = City(70, m_n45);
  PutInArea(conquered, 11, 30);
  CGeneral* p360 = FindGeneralById(360);
  // Starting from only 3, the expected 0 shows that the loyalty ends at zero and does not wrap
  // round to a large value.
  p360->LoyaltyField().Assign(3);
  ActEvent32();
  EXPECT_EQ(p360->Loyalty(), 0);
  EXPECT_TRUE(g_World.IsEventDone(32));
  // The talk scene is the third thing shown. Six of its nine cast words are filled and the last
  // three are empty.
  EXPECT_EQ(s_shown[2], "talk 32 x x x x x x - - -");
}

TEST_F(Scenario2Events, Event32WithoutACityOfArea11EndsForGood) {
  MakeCourt();
  ActEvent32();
  EXPECT_TRUE(g_World.IsEventDone(32));
  EXPECT_TRUE(s_shown.empty());
}

TEST_F(Scenario2Events, Event33TestsEachManOnHisOwn) {
  MakeCourt();
  CNation* other = Nation(9, 90, 41);
  CGeneral* p359 = FindGeneralById(359);
  // Moving a person takes three steps: out of the old city's list, into the new one's, and the
  // person's own city index. If one were left out, the lists and the person would disagree about
  // where he is.
  m_n45->Capital()->RemoveGeneral(p359);
  other->Capital()->AddGeneral(p359, false);
  p359->SetCity(g_World.IndexOf(other->Capital()));
  p359->LoyaltyField().Assign(50);
  CGeneral* p356 = FindGeneralById(356);
  p356->LoyaltyField().Assign(50);
  ActEvent33();
  EXPECT_EQ(FindGeneralById(353), nullptr);
  // Both men start at 50. Person 359 now serves another nation and keeps his loyalty, while 356 is
  // still at court and loses 5.
  EXPECT_EQ(p359->Loyalty(), 50);
  EXPECT_FALSE(Has(10061));
  EXPECT_EQ(p356->Loyalty(), 45);
  EXPECT_TRUE(Has(10062));
  // Event 33 also finishes event 34, which is the bit that event 35 waits for.
  EXPECT_TRUE(g_World.IsEventDone(33) && g_World.IsEventDone(34));
}

// City 1 of a player's nation whose king's city lies in an area of culture zone 6, with person
// 398 in it.
class UniversityEvent : public Scenario2Events {
 protected:
  void SetUp() override {
    Scenario2Events::SetUp();
    g_World.YearField() = 1230;
    m_nation = Nation(11, 111, 1, true);
    m_city = m_nation->Capital();
    PutInArea(m_city, 13, 13);
    g_World.Area(13)->CultureZoneField() = 6;
    m_p398 = Person(398, m_city);
    m_p398->LoyaltyField().Assign(80);
    m_city->TechLevelField(6) = 20;
    m_city->ClaimTerritory();
    m_city->GoldField() = 10000;
  }
  CNation* m_nation = nullptr;
  CCity* m_city = nullptr;
  CGeneral* m_p398 = nullptr;
};

TEST_F(UniversityEvent, GoldOnTheBoundary) {
  // One coin below the price of 10000 nothing is shown and the event stays open, so it can be
  // tried again. With exactly 10000 it goes through and leaves the city with 0.
  m_city->GoldField() = 9999;
  ActEvent37();
  EXPECT_FALSE(g_World.IsEventDone(37));
  EXPECT_TRUE(s_shown.empty());
  m_city->GoldField() = 10000;
  // The first answer accepts the plan and the second chooses the name: 0 for the king's, 1 for the
  // Sorbonne.
  s_scriptAnswers = {1, 0};
  ActEvent37();
  EXPECT_TRUE(g_World.IsEventDone(37));
  EXPECT_EQ(m_city->Gold(), 0);
}

TEST_F(UniversityEvent, AnsweredNoChangesNothing) {
  // The site is looked up before the action so that the same cell can be checked afterwards. A
  // refusal still finishes the event but must leave that cell, the gold and the tech level alone.
  const CMapPoint site = FindUniversitySite(m_city);
  s_scriptAnswers = {0};
  ActEvent37();
  EXPECT_TRUE(g_World.IsEventDone(37));
  EXPECT_EQ(m_city->Gold(), 10000);
  EXPECT_EQ(m_city->TechLevel(6), 20);
  EXPECT_EQ(g_World.Map().FacilityKindAt(site), kFacilityNone);
}

TEST_F(UniversityEvent, TheKingsNameCostsLoyalty) {
  const CMapPoint site = FindUniversitySite(m_city);
  // A negative x means that no site was found, and the map must not be read at such a point.
  ASSERT_GE(site.x, 0);
  s_scriptAnswers = {1, 0};
  ActEvent37();
  EXPECT_EQ(g_World.Map().FacilityKindAt(site), 6);
  EXPECT_EQ(m_city->TechLevel(6), 40);
  // The king's name takes 20 from person 398, from 80 to 60, while the tech level rises from 20 to
  // 40 in the same run.
  EXPECT_EQ(m_p398->Loyalty(), 60);
  EXPECT_STREQ(g_World.Chronicle().Event(0)->Text(), "M9287");
}

TEST_F(UniversityEvent, TheSorbonneWithFullLoyalty) {
  // At 100 there is nothing left to gain, so the loyalty stays put and message 10109 is left out.
  m_p398->LoyaltyField().Assign(100);
  s_scriptAnswers = {1, 1};
  ActEvent37();
  EXPECT_FALSE(Has(10109));
  EXPECT_STREQ(g_World.Chronicle().Event(0)->Text(), "M9288");
  EXPECT_EQ(m_p398->Loyalty(), 100);
}

TEST_F(UniversityEvent, TheSiteSkipsACellAWorkUnitBuildsOn) {
  const CMapPoint nearest = FindUniversitySite(m_city);
  ASSERT_GE(nearest.x, 0);
  CWorkUnit* work = g_World.WorkUnit(0);
  work->CultureField().Assign(0);
  // The unit is filled in by hand as a builder: action 5 is a building order, and the target is a
  // cell given by its packed point. The list is collected only after this, so that it includes the
  // unit.
  work->SetAction(5);
  work->TargetKindField() = kTargetKindCell;
  work->TargetIdRef() = PackMapPoint(nearest);
  CWorkUnitList working;
  working.Collect(kWorkQueryInUse);
  EXPECT_TRUE(IsCellBeingBuilt(working, nearest));
  const CMapPoint next = FindUniversitySite(m_city);
  EXPECT_FALSE(next == nearest);
  // The search gives the nearest free cell, so the one it falls back on cannot lie closer to the
  // city than the one it skipped.
  EXPECT_GE(MapDistance(m_city->Position(), next), MapDistance(m_city->Position(), nearest));
  work->SetAction(16);  // not a building order
  // The unit still points at the cell, but its order no longer builds, so the cell is free again.
  EXPECT_TRUE(FindUniversitySite(m_city) == nearest);
}

TEST_F(Scenario2Events, Event38OffersJalalToACandidateWithTwoPersons) {
  m_n45 = Nation(45, 353, 40);
  // This nation is created before the real candidate, so a choice that ignored the number of
  // persons could fall on it.
  CNation* lone = Nation(12, 120, 41, true);  // a capital with one person: no candidate
  CNation* m = Nation(13, 130, 42, true);
  PutInArea(lone->Capital(), 1, 1);
  PutInArea(m->Capital(), 2, 2);
  Person(310, m->Capital());
  ActEvent38();
  CGeneral* j = FindGeneralById(510);
  ASSERT_NE(j, nullptr);
  EXPECT_STREQ(j->Name(), "자랄");
  EXPECT_EQ(j->City(), m->Capital());
  EXPECT_TRUE(j->IsGeneral());
  EXPECT_TRUE(m->Capital()->HasGeneral(j));
  EXPECT_TRUE(Has(10129));
  EXPECT_TRUE(g_World.IsEventDone(38));
}

TEST_F(Scenario2Events, Event38RefusedLeavesNoTrace) {
  m_n45 = Nation(45, 353, 40);
  CNation* m = Nation(13, 130, 42, true);
  PutInArea(m->Capital(), 2, 2);
  Person(310, m->Capital());
  // The scene's refusal withdraws the offer.
  s_talkEffect = [](u32, const TalkSceneCast& cast) {
    // Word 1 of the cast is the offered person. The words are untyped const pointers, hence the
    // two casts before he can be withdrawn.
    WithdrawOfferedPerson(static_cast<CGeneral*>(const_cast<void*>(cast.words[1])));
  };
  ActEvent38();
  EXPECT_EQ(FindGeneralById(510), nullptr);
  EXPECT_TRUE(Has(10132));
  EXPECT_STREQ(g_World.Chronicle().Event(0)->Text(), "");  // no death's line
  EXPECT_TRUE(g_World.IsEventDone(38));
}

// ---- the fourth scenario ----

class Scenario3Events : public LaterEventsTest {
 protected:
  void SetUp() override {
    LaterEventsTest::SetUp();
    SetScenario(3);
    g_World.YearField() = 1400;
  }
};

TEST_F(Scenario3Events, Event40MakesJianwenAndEndsWithTheDeath) {
  CNation* n50 = Nation(50, 299, 8);
  // These checks run while the scene is on and prove that the new person already stands among the
  // city's generals with full loyalty before the action ends.
  s_talkEffect = [](u32, const TalkSceneCast& cast) {
    const auto* j = static_cast<const CGeneral*>(cast.words[0]);
    EXPECT_EQ(j->Loyalty(), 100);
    EXPECT_TRUE(j->IsInCityGenerals());
  };
  ActEvent40();
  CGeneral* j = FindGeneralById(509);
  ASSERT_NE(j, nullptr);
  EXPECT_STREQ(j->Name(), "건문제");
  EXPECT_EQ(j->City(), n50->Capital());
  EXPECT_EQ(FindGeneralById(299), nullptr);
  // Finishing event 41 here matters for event 42, whose condition stays closed until that bit is
  // set.
  EXPECT_TRUE(g_World.IsEventDone(40) && g_World.IsEventDone(41));
}

// Person 419 is only a general here, so he keeps his name and id. Person 509 still disappears and
// events 42 and 43 are both finished.
TEST_F(Scenario3Events, Event42WithoutTheKingRenamesNobody) {
  CNation* n = Nation(50, 300, 8);
  CGeneral* a = Person(419, n->Capital());
  Person(422, n->Capital());
  Person(509, n->Capital());
  ActEvent42();
  EXPECT_STRNE(a->Name(), "영락제");
  EXPECT_EQ(a->Id(), 419);
  EXPECT_FALSE(Has(10203));
  EXPECT_EQ(FindGeneralById(509), nullptr);
  EXPECT_TRUE(g_World.IsEventDone(42) && g_World.IsEventDone(43));
}

TEST_F(Scenario3Events, Event42CrownsTheKingKeepingHisFields) {
  CNation* n = Nation(51, 419, 8);
  CGeneral* a = King(n);
  CGeneral* b = Person(422, n->Capital());
  b->LoyaltyField().Assign(30);
  Person(509, n->Capital());
  // The value is read beforehand because the crowning rewrites the same record: a stays valid
  // while its id goes from 419 to 512 and its name changes.
  const u8 politics = a->Politics();
  ActEvent42();
  EXPECT_STREQ(a->Name(), "영락제");
  EXPECT_EQ(a->Id(), 512);
  EXPECT_EQ(a->Politics(), politics);
  EXPECT_EQ(b->Loyalty(), 100);
  EXPECT_STREQ(g_World.Chronicle().Event(0)->Text(), "M9206");
}

TEST_F(Scenario3Events, Event46BothAnswers) {
  for (int answer : {0, 1}) {
    SetUp();
    CNation* n = Nation(52, 403, 8, true);
    Person(320, n->Capital());
    n->Capital()->GoldField() = 6000;
    s_scriptAnswers = {answer};
    ActEvent46();
    EXPECT_TRUE(g_World.IsEventDone(46));
    // Either answer finishes event 46, but only a yes costs the 6000 gold and sets bit 47, which
    // event 48 needs.
    EXPECT_EQ(g_World.IsEventDone(47), answer == 1);
    EXPECT_EQ(n->Capital()->Gold(), answer == 1 ? 0 : 6000);
    TearDown();
  }
}

TEST_F(Scenario3Events, Event48RaisesArchitectureToTheCap) {
  for (u8 level : {u8(195), u8(20)}) {
    SetUp();
    g_World.CultureItem(0)->CodeField() = 128;
    CNation* n = Nation(52, 403, 60, true);
    Person(320, n->Capital());
    n->Capital()->TechLevelField(5) = level;
    ActEvent48();
    // From 20 the level rises by 12 to 32. The same rise from 195 would give 207, so the limit of
    // 200 applies.
    EXPECT_EQ(n->Capital()->TechLevel(5), level == 195 ? 200 : 32);
    EXPECT_TRUE(n->OwnsCultureItemByCode(128));
    EXPECT_TRUE(g_World.IsEventDone(48));
    TearDown();
  }
}

// The king alone is not enough. Both actions return without setting their bits, so the events can
// still play once a general arrives.
TEST_F(Scenario3Events, Event46And48WaitWithoutAGeneral) {
  Nation(52, 403, 60, true);
  ActEvent46();
  ActEvent48();
  EXPECT_FALSE(g_World.IsEventDone(46));
  EXPECT_FALSE(g_World.IsEventDone(48));
}

TEST_F(Scenario3Events, Event52WithOneItemOwnedAwardsOnlyTheOther) {
  g_World.CultureItem(0)->CodeField() = 128;
  g_World.CultureItem(1)->CodeField() = 130;
  CNation* owner = Nation(3, 30, 70);
  // The argument is the item's slot, not its code, so this hands out the item with code 128.
  owner->GiveCultureItem(0);
  CNation* n60 = Nation(4, 40, 60);
  CNation* n6 = Nation(5, 50, 6);
  // One call need not award the item, so the action is repeated up to 40 times and stops as soon
  // as nation 5, whose capital is city 6, owns code 130.
  for (int i = 0; i < 40 && !n6->OwnsCultureItemByCode(130); ++i) ActEvent52();
  EXPECT_TRUE(n6->OwnsCultureItemByCode(130));
  // City 60's nation goes without, because item 128 already has an owner and is not taken from
  // him.
  EXPECT_FALSE(n60->OwnsCultureItemByCode(128));
  EXPECT_FALSE(g_World.IsEventDone(52));
}

TEST_F(Scenario3Events, PickGeneralOfAreaZeroPrefersArea0ThenAnyone) {
  CNation* n = Nation(52, 403, 60);
  CGeneral* strong = Person(320, n->Capital());
  strong->SetOriginArea(4);
  strong->PoliticsField() = 90;
  CGeneral* weak = Person(321, n->Capital());
  weak->SetOriginArea(0);
  // Origin in area 0 outweighs ability: the weak general is chosen although the other has a
  // politics value of 90.
  EXPECT_EQ(PickGeneralOfAreaZero(n), weak);
  weak->SetOriginArea(5);
  const CGeneral* any = PickGeneralOfAreaZero(n);
  // With nobody from area 0 left, either general is a valid result, so the test does not fix which
  // one comes back.
  EXPECT_TRUE(any == weak || any == strong);
}

}  // namespace
