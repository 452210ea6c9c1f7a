// The planner's tables: attack thresholds, planning styles, ratings, the order-kind levels
// and the weight of a person's standing.
#include <vector>

#include "ai/OrderKinds.h"
#include "ai/planner_fixture.h"

namespace {

// Checks the planner's fixed figures by setting up one nation with a king and a city, changing a
// single input and reading back what the city plan or the free functions return. Threshold and
// style come out while a plan is being set up, so those tests build a new city plan for each case.
// Ratings are worked out from the plan's current fields, so one plan serves for every value. The
// level lookups need no world and run as plain tests.
class PlanTablesTest : public PlannerTest {
 protected:
  void SetUp() override {
    PlannerTest::SetUp();
    MakeHome();
  }

  u32 ThresholdOf(u32 playerCities, bool entrusted = false) {
    auto plan = NationPlanOf(m_nation, playerCities);
    // The city plan is a temporary that dies at the end of this statement, before the nation plan
    // it was set up with, and the threshold leaves as a plain number.
    return CityPlanOf(m_city, plan.get(), entrusted)->threshold;
  }

};

TEST_F(PlanTablesTest, ThresholdByPersonalityInTheFirstYear) {
  const u32 expected[8] = {270, 230, 190, 270, 190, 230, 190, 230};
  for (u8 personality = 0; personality < 8; ++personality) {
    m_nation->King()->PersonalityAssign(personality);
    EXPECT_EQ(ThresholdOf(0), expected[personality]) << int(personality);
  }
  // A nation whose king is gone plans as personality 1.
  m_nation->KingIdField() = CNation::kNoKing;
  EXPECT_EQ(ThresholdOf(0), 230u);
}

TEST_F(PlanTablesTest, ThresholdByYearsElapsed) {
  m_nation->King()->PersonalityAssign(0);
  struct Case {
    u16 elapsed;  // 1 in the first year
    u32 threshold;
  };
  // The expected values fit a percentage of 135 that falls with the years, fractions dropped: 200%
  // gives 270, 160% gives 216 and 50% gives 67 from 67.5. From 12 on it stays at 40%, which is 54.
  const Case cases[] = {{1, 270}, {2, 216}, {6, 135}, {11, 67}, {12, 54}, {14, 54}, {15, 54}, {41, 54}};
  for (const Case& c : cases) {
    g_World.YearsElapsedField() = c.elapsed;
    EXPECT_EQ(ThresholdOf(0), c.threshold) << c.elapsed;
  }
}

TEST_F(PlanTablesTest, ThresholdByThePlayersCities) {
  m_nation->King()->PersonalityAssign(0);
  g_World.YearsElapsedField() = 6;  // the year factor is 100
  struct Case {
    u32 cities;
    u32 threshold;
  };
  // Both sides of each step are tried, at 3/4, 20/21 and 40/41 cities. The results match 95%, 90%
  // and 85% of 135 rounded down, as 128.25 becomes 128.
  const Case cases[] = {{0, 135}, {3, 135}, {4, 128}, {20, 128}, {21, 121}, {40, 121}, {41, 114}, {80, 114}};
  for (const Case& c : cases) EXPECT_EQ(ThresholdOf(c.cities), c.threshold) << c.cities;
}

TEST_F(PlanTablesTest, EntrustedThresholdByPolicy) {
  // Indexed by policy. The loop starts at 1, so entry 0 is never read.
  const u32 expected[5] = {80, 10, 80, 80, 80};
  for (u8 policy = 1; policy <= 4; ++policy) {
    m_city->PolicyAssign(policy);
    EXPECT_EQ(ThresholdOf(50, true), expected[policy]) << int(policy);
  }
}

TEST_F(PlanTablesTest, StyleByNationCode) {
  const std::vector<u8> style1 = {0, 2, 4, 6, 9, 13, 14, 16, 21, 32, 35, 36, 37, 41, 42, 51, 52};
  const std::vector<u8> style2 = {1, 12, 19, 28, 45, 47, 48, 50, 53, 54, 55};
  auto plan = NationPlanOf(m_nation, 0);
  // Every value a byte can hold is tried, so codes in neither list are shown to give style 0.
  for (u32 code = 0; code < 256; ++code) {
    m_nation->CodeField() = static_cast<u8>(code);
    u8 expected = 0;
    for (u8 c : style1) expected = c == code ? 1 : expected;
    for (u8 c : style2) expected = c == code ? 2 : expected;
    EXPECT_EQ(CityPlanOf(m_city, plan.get())->style, expected) << code;
  }
  // A player's city plans in style 2 whatever its nation's code.
  m_nation->CodeField() = 0;
  MakePlayer(m_nation);
  m_city->PolicyAssign(CCity::kPolicyDomestic);
  // Code 0 is in the style 1 list, so a result of 2 can't come from the code.
  EXPECT_EQ(CityPlanOf(m_city, plan.get(), true)->style, 2);
}

TEST_F(PlanTablesTest, RatingsAtTheirBounds) {
  auto plan = NationPlanOf(m_nation, 0);
  auto cityPlan = CityPlanOf(m_city, plan.get());
  struct Case {
    u32 value;
    u8 strength, wealth;
  };
  // Strength reaches 2 at 12000 but wealth already at 8000, so 8000 to 11999 rates 1 and 2. Both
  // reach 3 only above 20000.
  const Case cases[] = {{0, 1, 1},     {7999, 1, 1},  {8000, 1, 2},  {11999, 1, 2},
                        {12000, 2, 2}, {20000, 2, 2}, {20001, 3, 3}, {50000, 3, 3}};
  for (const Case& c : cases) {
    cityPlan->strength = cityPlan->foodWealth = cityPlan->goldWealth = c.value;
    EXPECT_EQ(cityPlan->StrengthRating(), c.strength) << c.value;
    EXPECT_EQ(cityPlan->FoodRating(), c.wealth) << c.value;
    EXPECT_EQ(cityPlan->GoldRating(), c.wealth) << c.value;
  }
  const std::pair<u16, u8> defences[] = {{1, 1}, {500, 1}, {501, 2}, {699, 2}, {700, 3}, {800, 3}};
  for (const auto& [defence, rating] : defences) {
    cityPlan->defence = defence;
    EXPECT_EQ(cityPlan->DefenceRating(), rating) << defence;
  }
}

// The kinds of each level for a style and a mode, in kind order.
std::vector<std::vector<u8>> LevelRows(u8 style, u8 mode) {
  // All levels get a row even when empty, so expected tables must spell out the trailing empty
  // ones.
  std::vector<std::vector<u8>> rows(kPlanLevelCount);
  for (u8 kind = 0; kind < kOrderKindCount; ++kind) {
    const u8 level = OrderKindLevel(style, kind, mode);
    // An unused kind has no row to go to and must be skipped before indexing.
    if (level != kLevelUnused) rows[level].push_back(kind);
  }
  return rows;
}

TEST(OrderKindLevels, RowsOfAStyleAndMode) {
  using Rows = std::vector<std::vector<u8>>;
  // A warring style-1 city: armies alone most urgent, then works and envoys.
  EXPECT_EQ(LevelRows(1, 0), (Rows{{0}, {1, 2, 9}, {5, 10, 11, 12, 14}, {}, {}}));
  EXPECT_EQ(LevelRows(0, 0), (Rows{{}, {0, 4, 6, 9}, {1, 2, 5, 14}, {10, 11, 12}, {}}));
  EXPECT_EQ(LevelRows(2, 4), (Rows{{10, 11, 12}, {6, 7, 9}, {}, {}, {}}));
  EXPECT_EQ(LevelRows(0, 1), (Rows{{9, 13}, {0}, {3}, {10, 11, 12}, {}}));
  EXPECT_EQ(LevelRows(2, 2), (Rows{{6, 10, 11, 12}, {0, 1, 2, 3, 8, 9}, {4, 5, 13, 14}, {7}, {}}));
  EXPECT_EQ(LevelRows(1, 3), (Rows{{10, 11, 12}, {1, 2, 4, 5, 8, 9}, {3, 6, 7}, {}, {}}));
}

TEST(OrderKindLevels, OutOfRangeIsUnused) {
  EXPECT_EQ(OrderKindLevel(3, 0, 0), kLevelUnused);
  // Kinds run from 0 to 14, so 15 is the first one outside.
  EXPECT_EQ(OrderKindLevel(0, 15, 0), kLevelUnused);
  EXPECT_EQ(OrderKindLevel(0, 0, 5), kLevelUnused);  // a mode not yet chosen
  EXPECT_EQ(OrderKindLevel(0, 10, 4), 0);
  EXPECT_EQ(OrderKindLevel(2, 7, 2), 3);
}

TEST_F(PlanTablesTest, StatusBonusAndUsablePersons) {
  CGeneral* king = m_nation->King();
  CGeneral* son = MakeGeneral(10, m_city);
  son->FatherField() = king->Index();
  CGeneral* sameCulture = MakeGeneral(11, m_city);
  g_World.Area(1)->CultureZoneField() = 4;
  CGeneral* stranger = MakeGeneral(12, m_city);
  stranger->SetOriginArea(1);
  CGeneral* free = MakeGeneral(13, m_city);
  free->KindAssign(CGeneral::kKindFree);
  EXPECT_EQ(StatusBonus(king), 40u);
  EXPECT_EQ(StatusBonus(son), 40u);
  // No origin is set for this person, who keeps the one MakeGeneral gave; only the stranger is
  // moved to area 1, whose culture zone was changed above.
  EXPECT_EQ(StatusBonus(sameCulture), 10u);
  EXPECT_EQ(StatusBonus(stranger), 0u);
  // He has the same default origin as the person who earns 10, so being free is what takes the
  // bonus away.
  EXPECT_EQ(StatusBonus(free), 0u);
  EXPECT_EQ(StatusBonus(nullptr), 0u);

  EXPECT_TRUE(IsUsablePerson(king));
  EXPECT_TRUE(IsUsablePerson(son));
  EXPECT_FALSE(IsUsablePerson(free));
  // Idle: usable, not acted, and no standing order on his unit.
  EXPECT_TRUE(IsIdlePerson(son));
  CArmyUnit* army = MakeArmy(1, son, 100);
  army->SetOrder(0, kTargetKindCity, 5);
  EXPECT_FALSE(IsIdlePerson(son));
  // The order is cleared before the acted mark is set, so each refusal below and above has a
  // single cause.
  army->ClearStandingOrder();
  EXPECT_TRUE(IsIdlePerson(son));
  son->SetActed();
  EXPECT_FALSE(IsIdlePerson(son));
  EXPECT_FALSE(IsIdlePerson(free));
}

}  // namespace
