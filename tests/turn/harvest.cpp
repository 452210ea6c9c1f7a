// The autumn harvest: the year's draw, the cities that draw marks and those whose titles,
// marks or protection decide for them.
#include <gtest/gtest.h>

#include <string>

#include "turn/Turn.h"
#include "world/city/city_fixture.h"

namespace {

class HarvestTest : public CityTest {
 protected:
  enum Year { kGood, kPoor, kOrdinary };

  void SetUp() override {
    CityTest::SetUp();
    LoadNumberedMessages({2038, 2039});
  }
  // A generator state whose first two Random(100) draws make the year.
  static u32 StateForYear(Year year) {
    for (u32 seed = 1;; ++seed) {
      SeedRandom(seed);
      const u16 first = Random(100);
      const u16 second = Random(100);
      const bool fits = year == kGood ? first < 30 : year == kPoor ? first >= 30 && second < 30 : first >= 30 && second >= 30;
      if (fits) {
        SeedRandom(seed);
        return seed;
      }
    }
  }
  static std::string Harvest(Year year) {
    StateForYear(year);
    testing::internal::CaptureStderr();
    AutumnHarvest();
    return testing::internal::GetCapturedStderr();
  }
  // Every cell of the territory carries the mark.
  static bool AllMarked(const CCity* city, bool poor) {
    CMapPointList cells;
    if (city->CollectTerritory(cells, false) == 0) return false;
    for (const CMapPoint& p : cells)
      if ((poor ? Map().HasPoorHarvestMark(p) : Map().HasBumperHarvestMark(p)) == false) return false;
    return true;
  }
  static void ClearMarks() { Map().ClearCellMarks(kCellMarkBumperHarvest | kCellMarkPoorHarvest, nullptr); }
  static void MarkOneCellPoor(CCity* city) {
    CMapPointList cells;
    city->CollectTerritory(cells, false);
    Map().SetPoorHarvestMark(cells.GetAt(0));
  }
};

TEST_F(HarvestTest, TheYearIsDrawnAndTold) {
  MakeCity(0, MakeNation(0), CMapPoint(20, 20));
  const std::string good = Harvest(kGood);
  EXPECT_EQ(Shown(good, 2038), 1);
  EXPECT_EQ(Shown(good, 2039), 0);
  ClearMarks();
  const std::string poor = Harvest(kPoor);
  EXPECT_EQ(Shown(poor, 2038), 0);
  EXPECT_EQ(Shown(poor, 2039), 1);
  ClearMarks();
  EXPECT_EQ(Harvest(kOrdinary), "");
  EXPECT_FALSE(g_World.City(0)->HasBlightedCell() || g_World.City(0)->HasBumperCell());
}

TEST_F(HarvestTest, TitlesMarksAndProtectionDecideForTheirCities) {
  CNation* nation = MakeNation(0);
  CCity* granary = MakeCity(0, nation, CMapPoint(20, 20));
  granary->SetTitle(0, true);
  CCity* herders = MakeCity(1, nation, CMapPoint(50, 20));
  herders->SetTitle(1, true);
  CCity* plain = MakeCity(2, nation, CMapPoint(80, 20));
  CCity* marked = MakeCity(3, nullptr, CMapPoint(20, 60));
  marked->SetTitle(0, true);
  CCity* sheltered = MakeCity(4, nation, CMapPoint(50, 60));
  sheltered->EventMarkRef(1).Set(1);
  CCity* plagued = MakeCity(5, nation, CMapPoint(80, 60));
  for (s16 y = 55; y <= 65; ++y)
    for (s16 x = 75; x <= 85; ++x) At(CMapPoint(x, y)).AreaAssign(5);
  g_World.Area(5)->PlagueField() = 1;
  ASSERT_TRUE(plagued->IsPlagued());
  auto marks = [&] {
    MarkOneCellPoor(marked);
    MarkOneCellPoor(sheltered);
  };

  // A poor year: only the plain cities of the first positions suffer; titles 0 and 1 keep
  // theirs from it, an existing mark spreads over its territory, protection turns it good.
  marks();
  Harvest(kPoor);
  EXPECT_FALSE(granary->HasBlightedCell());
  EXPECT_FALSE(herders->HasBlightedCell());
  EXPECT_TRUE(AllMarked(plain, true));
  EXPECT_TRUE(AllMarked(marked, true));
  EXPECT_FALSE(sheltered->HasBlightedCell());
  EXPECT_TRUE(AllMarked(sheltered, false));
  EXPECT_TRUE(AllMarked(plagued, true));

  // A good year: bumper harvests, but not in a plagued area nor over a poor mark.
  ClearMarks();
  marks();
  Harvest(kGood);
  for (CCity* city : {granary, herders, plain}) EXPECT_TRUE(AllMarked(city, false)) << int(g_World.IndexOf(city));
  EXPECT_FALSE(plagued->HasBumperCell());
  EXPECT_TRUE(AllMarked(marked, true));
  EXPECT_FALSE(marked->HasBumperCell());
  EXPECT_TRUE(AllMarked(sheltered, false));

  // An ordinary year changes only the marked and the protected cities.
  ClearMarks();
  marks();
  Harvest(kOrdinary);
  EXPECT_FALSE(plain->HasBlightedCell() || plain->HasBumperCell());
  EXPECT_TRUE(AllMarked(marked, true));
  EXPECT_TRUE(AllMarked(sheltered, false));
}

TEST_F(HarvestTest, OnlyThePositionsBelowTheLimitDraw) {
  CNation* nation = MakeNation(0);
  for (u8 i = 0; i < 30; ++i)
    MakeCity(i, nation, CMapPoint(static_cast<s16>(10 + 20 * (i % 10)), static_cast<s16>(20 + 40 * (i / 10))));
  // The same draws by the rules: the year, the shuffle, the limit.
  const u32 seed = StateForYear(kGood);
  Random(100);
  CCity* order[30];
  for (u8 i = 0; i < 30; ++i) order[i] = g_World.City(i);
  for (int k = 0; k < 30; ++k) {
    const u16 a = Random(30);
    const u16 b = Random(30);
    std::swap(order[a], order[b]);
  }
  const u16 limit = static_cast<u16>(10 + Random(11));

  SeedRandom(seed);
  testing::internal::CaptureStderr();
  AutumnHarvest();
  testing::internal::GetCapturedStderr();
  int marked = 0;
  for (u16 j = 0; j < 30; ++j) {
    EXPECT_EQ(order[j]->HasBumperCell(), j < limit) << j;
    marked += order[j]->HasBumperCell() ? 1 : 0;
  }
  EXPECT_EQ(marked, limit);
  EXPECT_GE(limit, 10);
  EXPECT_LE(limit, 20);
}

}  // namespace
