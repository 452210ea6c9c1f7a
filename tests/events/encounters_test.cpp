// The capital sites offered to a new ruler: a site the ruler may not take is passed over, the
// first yes ends the offer, and every no leaves the player to place it by hand.
#include <gtest/gtest.h>

#include "events/Events.h"
#include "events/later_events_fixture.h"

namespace {

class Encounters : public LaterEventsTest {
 protected:
  void SetUp() override {
    LaterEventsTest::SetUp();
    ResetEncounterServices();
    g_EncounterTally = CEncounterTally();
    s_refused = 0;
    g_EncounterServices.m_hasStore = [] { return true; };
    g_EncounterServices.m_checkSite = [](const CMapPoint& site) {
      for (u32 order = 1; order <= 6; ++order)
        if (EncounterSite(order) == site) return (s_refused & (1u << order)) == 0;
      return false;
    };
    std::vector<u32> numbers;
    for (u32 n = 9122; n <= 9192; ++n) numbers.push_back(n);
    m_numbers.clear();
    for (u32 n : numbers) m_numbers.push_back("M" + std::to_string(n));
    std::vector<std::pair<u32, const char*>> texts;
    for (std::size_t k = 0; k < numbers.size(); ++k) texts.emplace_back(numbers[k], m_numbers[k].c_str());
    LoadTexts(texts);
  }
  void TearDown() override {
    ResetEncounterServices();
    LaterEventsTest::TearDown();
  }
  static inline u32 s_refused = 0;  // bit k: site k lies too near a city
  std::vector<std::string> m_numbers;
};

TEST_F(Encounters, Site1AcceptedAloneReturnsItsPoint) {
  s_yesNo = {true};
  s_scriptAnswers = {1, 1};  // the advisor, then site 1
  EXPECT_EQ(ChooseCapitalByEncounter(), CMapPoint(78, 75));
  EXPECT_EQ(Count("script:"), 2);
  EXPECT_TRUE(Has(9134));
  EXPECT_FALSE(Has(9153));
  EXPECT_EQ(g_EncounterTally.accepted[0], 1u);
}

TEST_F(Encounters, ASiteNearACityIsSkippedWithoutItsScene) {
  s_refused = 1u << 1;
  s_yesNo = {true};
  s_scriptAnswers = {1, 1};  // the advisor, then site 2
  EXPECT_EQ(ChooseCapitalByEncounter(), CMapPoint(98, 200));
  EXPECT_FALSE(Has(9134));
  EXPECT_TRUE(Has(9153));
  EXPECT_EQ(g_EncounterTally.offered[0], 0u);
}

TEST_F(Encounters, AllDeclinedLeavesTheManualPlacement) {
  s_yesNo = {true};
  s_scriptAnswers = {1, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ChooseCapitalByEncounter(), CMapPoint(-1, -1));
  EXPECT_EQ(Count("script:"), 7);
  for (u32 i = 0; i < 6; ++i) EXPECT_EQ(g_EncounterTally.offered[i], 1u) << i;
}

TEST_F(Encounters, TheOfferEndsEarly) {
  struct Case {
    bool store;
    bool yes;
    int advisor;
    int scripts;
  };
  const Case cases[] = {{false, true, 1, 0}, {true, false, 1, 0}, {true, true, 0, 1}};
  for (const Case& c : cases) {
    SetUp();
    if (!c.store) g_EncounterServices.m_hasStore = [] { return false; };
    s_yesNo = {c.yes};
    s_scriptAnswers = {c.advisor, 1};
    EXPECT_EQ(ChooseCapitalByEncounter(), CMapPoint(-1, -1));
    EXPECT_EQ(Count("script:"), c.scripts);
    TearDown();
  }
}

}  // namespace
