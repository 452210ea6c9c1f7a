/*
 * Drives the random visitor event of a nation's capital with fixed seeds and checks who comes,
 * what is offered and what an answer costs. A recording function stands in for the script player:
 * it notes each text a visitor says and returns the answer the test has chosen, 0 to refuse or 1
 * to accept. Results are read from the global tally, the capital's gold and stock, and the person
 * and consort slots. Tests that need a particular offer walk through seeds until the tally shows
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/Chronicle.h"
#include "events/EventScript.h"
#include "events/Events.h"
#include "events/events_fixture.h"
#include "events/stories/Visitors.h"
#include "turn/Turn.h"
#include "world/city/Product.h"
#include "world/map/Area.h"

namespace {

class VisitorTest : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    ResetVisitorServices();
    // The tally is global and adds up over a whole run, so it starts from zero here; the tests
    // below expect exact counts such as 1.
    g_VisitorTally = CVisitorTally();
    for (u32 i = 0; i < kAreaCount; ++i) {
      g_World.Area(i)->CodeField() = static_cast<u8>(i);
      g_World.Area(i)->CultureZoneField() = 0;
    }
    for (u32 i = 0; i < 31; ++i) g_World.Product(i)->BaseValueField() = 5;
    m_nation = Nation(1, 1, 1, true);
    m_capital = m_nation->Capital();
    m_capital->GoldField() = 20000;
    s_answer = 0;
    s_texts.clear();
    // The lambda captures nothing, so it reaches the answer and the text log through static
    // members. Those outlive a single test, which is why both are reset just above.
    g_VisitorServices.m_playScript = [](CEventCommand* commands, int) {
      for (CEventCommand* c = commands; c->IsNotEnd(); ++c)
        if (c->Text()) s_texts.push_back(c->Text());
      return s_answer;
    };
  }
  void TearDown() override {
    ResetVisitorServices();
    EventsTest::TearDown();
  }
  // Compares whole texts, so a message that merely contains the wanted one does not count.
  static bool Said(const std::string& text) {
    for (const std::string& t : s_texts)
      if (t == text) return true;
    return false;
  }
  static inline int s_answer = 0;
  static inline std::vector<std::string> s_texts;
  CNation* m_nation = nullptr;
  CCity* m_capital = nullptr;
};

TEST_F(VisitorTest, AKingAwayWithAUnitGetsNoVisitor) {
  Person(2, m_capital);
  CGeneral* king = King(m_nation);
  // The king still belongs to the nation but is no longer among the capital's persons. The answer
  // stays 0, so any offer made would show up in the refused counters, index 0 of each of the four
  // kinds.
  m_capital->Persons().Remove(king);
  for (u32 seed = 1; seed < 60; ++seed) {
    SeedRandom(seed);
    RunVisitorEvent(m_nation);
  }
  EXPECT_EQ(g_VisitorTally.offers[0][0] + g_VisitorTally.offers[1][0] + g_VisitorTally.offers[2][0] +
                g_VisitorTally.offers[3][0],
            0u);
}

TEST_F(VisitorTest, TheOffersInTheirOrder) {
  // Only the king: no general; a consort while the king has fewer than two.
  EXPECT_FALSE(WantsVisitorGeneral(m_nation));
  EXPECT_EQ(ChooseVisitorOffer(m_nation), kVisitorOfferConsort);
  Person(2, m_capital);
  // A second person makes a general welcome. The king still has no consort, so this also shows
  // that the general is considered before the consort.
  EXPECT_EQ(ChooseVisitorOffer(m_nation), kVisitorOfferGeneral);
}

TEST_F(VisitorTest, TwoConsortsAndSevenCitiesWantNoMore) {
  Consort(0, 1, King(m_nation));
  EXPECT_TRUE(WantsVisitorConsort(m_nation));
  Consort(1, 2, King(m_nation));
  // Six more cities beside the capital make seven. Halved in whole numbers that is 3, not enough
  // for a king with two consorts; the eighth city raises it to 4.
  for (u8 code = 2; code <= 7; ++code) City(code, m_nation);
  EXPECT_EQ(m_nation->CityCount(), 7);
  EXPECT_FALSE(WantsVisitorConsort(m_nation));
  City(8, m_nation);
  EXPECT_TRUE(WantsVisitorConsort(m_nation));  // 8 / 2 = 4
}

TEST_F(VisitorTest, TheChanceByTheScenariosYears) {
  SetScenario(3);
  struct Case {
    u16 year;
    u16 n;
    u16 below;
  } cases[] = {{1374, 40, 3}, {1375, 20, 1}, {1379, 20, 1}, {1380, 40, 1}};
  for (const Case& c : cases) {
    g_World.YearField() = c.year;
    for (u32 seed = 1; seed < 30; ++seed) {
      SeedRandom(seed);
      // Drawing from the same seed first gives the expected result, so VisitorChance must use the
      // same range and limit for that year. The rows sit on the borders: 3 in 40 up to 1374, 1 in
      // 20 from 1375 to 1379, 1 in 40 from 1380.
      const bool expected = Random(c.n) < c.below;
      SeedRandom(seed);
      EXPECT_EQ(VisitorChance(), expected) << c.year << " " << seed;
    }
  }
}

TEST_F(VisitorTest, TheFirstFullStockWins) {
  m_capital->ProductStockField(0) = 200;
  m_capital->ProductStockField(4) = 200;
  // Between equal stocks the lower index wins: 0 before 4 here, and 4 before 6 below, where both
  // beat the 160 of product 0.
  EXPECT_EQ(LargestSurplusProduct(m_capital), 0);
  m_capital->ProductStockField(0) = 160;
  m_capital->ProductStockField(4) = 170;
  m_capital->ProductStockField(6) = 170;
  EXPECT_EQ(LargestSurplusProduct(m_capital), 4);
  m_capital->ProductStockField(4) = 150;
  m_capital->ProductStockField(6) = 150;
  m_capital->ProductStockField(0) = 150;
  // A stock of 150 is no surplus. The answer is then 31, one past the last product index, so
  // callers must check it before using it as an index.
  EXPECT_EQ(LargestSurplusProduct(m_capital), 31);
}

TEST_F(VisitorTest, APoorCitySellsDearerButNeverPast50000) {
  g_World.Product(3)->BaseValueField() = 10;
  m_capital->ProductStockField(3) = 180;
  m_capital->GoldField() = 5000;
  const u16 amount = SurplusSaleAmount(m_capital, 3);
  EXPECT_EQ(amount, 90);
  SeedRandom(4);
  // Reseeding lets the test foresee the factor that the sale will draw.
  const u32 factor = 1u + Random(3);
  SeedRandom(4);
  SellSurplus(m_capital, 3, 10);
  // At 5000 gold, ten units of value 10 bring 100 times ten times the factor. At 6000, further
  // down, the same sale brings the plain 100.
  EXPECT_EQ(m_capital->Gold(), 5000 + factor * 100 * 10);
  EXPECT_EQ(m_capital->ProductStock(3), 170);
  m_capital->GoldField() = 49990;
  SellSurplus(m_capital, 3, 50);
  // Even the plain price of 50 units, 500, would take 49990 past the limit, so the gold stops at
  // 50000.
  EXPECT_EQ(m_capital->Gold(), 50000);
  m_capital->GoldField() = 6000;
  SellSurplus(m_capital, 3, 10);
  EXPECT_EQ(m_capital->Gold(), 6000 + 100);
}

TEST_F(VisitorTest, SixProductCellsNearbyLeaveNoSite) {
  for (s16 i = 0; i < 5; ++i) At(CMapPoint(static_cast<s16>(m_capital->Position().x + 1), static_cast<s16>(m_capital->Position().y + i))).ProductAssign(2);
  AddFacility(m_capital, 0, 2, 14);
  At(CMapPoint(m_capital->Position().x, static_cast<s16>(m_capital->Position().y + 1))).TerritoryCityAssign(g_World.IndexOf(m_capital));
  // Five product cells near the city still leave a site; the sixth, added on the west side, makes
  // the search return a point outside the map.
  EXPECT_TRUE(IsMapPointInMap(FindProductSite(m_capital)));
  At(CMapPoint(static_cast<s16>(m_capital->Position().x - 1), m_capital->Position().y)).ProductAssign(2);
  EXPECT_FALSE(IsMapPointInMap(FindProductSite(m_capital)));
}

TEST_F(VisitorTest, ARefusedGeneralLeavesNoTrace) {
  Person(2, m_capital);
  CChronicleEventList lines;
  const int chronicle = g_World.Chronicle().CollectNationEvents(lines, m_nation);
  const int before = CountPersonsInUse();
  // Not each seed brings a visitor, so seeds are tried until the first refused general; the
  // assertion after the loop catches a search that ran out.
  for (u32 seed = 1; g_VisitorTally.offers[0][0] == 0 && seed < 400; ++seed) {
    SeedRandom(seed);
    RunVisitorEvent(m_nation);
  }
  ASSERT_EQ(g_VisitorTally.offers[0][0], 1u);
  EXPECT_EQ(CountPersonsInUse(), before);
  EXPECT_EQ(g_World.Chronicle().CollectNationEvents(lines, m_nation), chronicle);
  EXPECT_EQ(m_capital->Gold(), 20000);
}

TEST_F(VisitorTest, AnAcceptedGeneralJoinsForHisPrice) {
  Person(2, m_capital);
  s_answer = 1;
  const int before = CountPersonsInUse();
  for (u32 seed = 1; g_VisitorTally.offers[0][1] == 0 && seed < 400; ++seed) {
    SeedRandom(seed);
    RunVisitorEvent(m_nation);
  }
  ASSERT_EQ(g_VisitorTally.offers[0][1], 1u);
  EXPECT_EQ(CountPersonsInUse(), before + 1);
  EXPECT_LT(m_capital->Gold(), 20000);
  // The price lies between 1 and 5000 gold.
  EXPECT_GE(m_capital->Gold(), 15000);
}

TEST_F(VisitorTest, ARefusedConsortIsEmptied) {
  // With the king alone in the city no general is wanted, so the consort is the offer to expect.
  for (u32 seed = 1; g_VisitorTally.offers[1][0] == 0 && seed < 400; ++seed) {
    SeedRandom(seed);
    RunVisitorEvent(m_nation);
  }
  ASSERT_EQ(g_VisitorTally.offers[1][0], 1u);
  for (u32 i = 0; i < kWifeCount; ++i) EXPECT_FALSE(g_World.Wife(i)->IsInUse());
}

TEST_F(VisitorTest, TheCurePriceBounds) {
  CGeneral* patient = Person(2, m_capital);
  patient->MortalityAssign(6);
  m_capital->GoldField() = 1;
  // A capital with a single gold piece gets no healer at all: the visit fails before a word is
  // said.
  EXPECT_FALSE(HealerVisit(patient));
  EXPECT_TRUE(s_texts.empty());
  struct Case {
    u16 gold;
    bool extra;
  } cases[] = {{33334, true}, {33333, false}};
  LoadNumberedMessages({4533, 4536, 4537});
  for (const Case& c : cases) {
    s_texts.clear();
    m_capital->GoldField() = c.gold;
    EXPECT_FALSE(HealerVisit(patient));
    EXPECT_EQ(Said("M4533"), c.extra) << c.gold;
    EXPECT_EQ(Said("M4536"), c.extra) << c.gold;
    EXPECT_TRUE(Said("M4537"));
    EXPECT_EQ(m_capital->Gold(), c.gold);
  }
  s_answer = 1;
  m_capital->GoldField() = 10000;
  EXPECT_TRUE(HealerVisit(patient));
  // The cure lowers the mortality of 6 by 2 or 3, leaving 3 or 4.
  EXPECT_GE(patient->Mortality(), 6 - 3);
  EXPECT_LE(patient->Mortality(), 6 - 2);
  EXPECT_TRUE(patient->HasEventMark());
  EXPECT_EQ(m_capital->Gold(), 1000);
  EXPECT_EQ(g_VisitorTally.cures, 1u);
}

TEST_F(VisitorTest, TheVisitorsByTheCapitalsStyle) {
  struct Case {
    u8 style;
    u8 culture;
    u8 group;
  } cases[] = {{0, 0, 2}, {5, 0, 1}, {6, 3, 1}, {1, 0, 2}, {1, 2, 0}, {3, 0, 0}, {7, 0, 0}};
  for (const Case& c : cases) {
    m_capital->StyleField() = c.style;
    m_nation->CultureField() = c.culture;
    EXPECT_EQ(VisitorGroup(m_nation), c.group) << int(c.style) << " " << int(c.culture);
  }
}

}  // namespace
