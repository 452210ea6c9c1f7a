/*
 * Checks the answers a region record gives about itself: which regions it borders, which code
 * groups it falls in, and how its raw class, culture zone and landmass fields are read. The
 * fixture gives each record a code equal to its index, so a test can use one number for both, and
 * most expectations rest on that. Region ownership comes from the map instead: cells are assigned
 * to a region, cities are placed on them, and the region is then asked who holds it. Off-range
 * codes, null pointers and records outside the world are tried beside the normal cases.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "world/map/path_fixture.h"

namespace {

using maptest::CMapTest;

class AreaTest : public CMapTest {
 protected:
  // Region records 0..55 carry the codes 0..55.
  void SetUp() override {
    // The base set-up runs first, so that the codes written below are not lost to whatever it
    // prepares.
    CMapTest::SetUp();
    for (u8 i = 0; i < kAreaCount; ++i) g_World.Area(i)->CodeField() = i;
  }
  static CArea* Code(u8 code) { return g_World.Area(code); }
};

// The border table, written out once more from the regions' own list.
const std::map<int, std::set<int>> kBorders = {
    {0, {0}},
    {1, {1, 2, 3, 4, 31, 33, 35}},
    {2, {1, 2, 3, 18}},
    {3, {1, 2, 3, 5, 6, 18, 33}},
    {4, {1, 4, 27, 33, 35}},
    {5, {3, 5, 6, 18, 34}},
    {6, {3, 5, 6, 27, 32, 33, 34}},
    {7, {7, 8, 11, 34}},
    {8, {7, 8, 9}},
    {9, {8, 9}},
    {10, {10, 11, 28, 29}},
    {11, {7, 10, 11, 28, 32, 34, 36}},
    {12, {12, 28, 29, 30}},
    {13, {13}},
    {18, {2, 3, 5, 18}},
    {27, {4, 6, 27, 32, 33, 35}},
    {28, {10, 11, 12, 28, 29}},
    {29, {10, 12, 28, 29}},
    {30, {12, 30}},
    {31, {1, 31}},
    {32, {6, 11, 27, 32}},
    {33, {1, 3, 4, 6, 27, 33}},
    {34, {5, 6, 7, 11, 34}},
    {35, {1, 4, 27, 35}},
    {36, {11, 36}},
};

TEST_F(AreaTest, AdjacencyFollowsTheBorderTable) {
  for (int a = 0; a < kAreaCount; ++a) {
    // A code below 37 without a row keeps an empty set, so codes 14 to 17 and 19 to 26 do not even
    // border themselves. From 37 up a region borders itself alone.
    std::set<int> expected;
    if (auto it = kBorders.find(a); it != kBorders.end()) expected = it->second;
    if (a >= 37) expected = {a};
    for (int b = 0; b < kAreaCount; ++b) {
      EXPECT_EQ(Code(a)->IsAdjacent(Code(b)), expected.count(b) == 1) << a << " " << b;
      // Symmetry is checked on its own, so a one-sided entry shows up even if the table above had
      // the same slip.
      EXPECT_EQ(Code(a)->IsAdjacent(Code(b)), Code(b)->IsAdjacent(Code(a))) << a << " " << b;
    }
  }
  EXPECT_TRUE(Code(1)->IsAdjacent(Code(2)));
  EXPECT_TRUE(Code(2)->IsAdjacent(Code(1)));
  EXPECT_FALSE(Code(14)->IsAdjacent(Code(14)));
  EXPECT_FALSE(Code(26)->IsAdjacent(Code(26)));
  EXPECT_TRUE(Code(55)->IsAdjacent(Code(55)));
  EXPECT_FALSE(Code(1)->IsAdjacent(nullptr));
  // Code 56 is one past the last region, so it has no borders, not even with itself.
  CArea odd;
  odd.CodeField() = 56;
  EXPECT_FALSE(odd.IsAdjacent(&odd));
  EXPECT_FALSE(Code(1)->IsAdjacent(&odd));
  // The tests go by the code, not by the record.
  g_World.Area(40)->CodeField() = 2;
  // Record 40 would border only itself under its own code; with code 2 it takes over the border
  // between 2 and 18.
  EXPECT_TRUE(g_World.Area(40)->IsAdjacent(Code(18)));
}

TEST_F(AreaTest, GroupsByCode) {
  auto in = [](int code, std::initializer_list<std::pair<int, int>> ranges) {
    for (const auto& [lo, hi] : ranges)
      if (code >= lo && code <= hi) return true;
    return false;
  };
  // The loop runs past the last code, 55, to show that 56 to 63 belong to no group.
  for (int c = 0; c < 64; ++c) {
    CArea area;
    area.CodeField() = static_cast<u8>(c);
    SCOPED_TRACE(c);
    EXPECT_EQ(area.IsEventExcluded(), in(c, {{14, 17}, {19, 26}}));
    EXPECT_EQ(area.IsInGroup1(), in(c, {{1, 12}, {18, 18}, {27, 36}}));
    EXPECT_EQ(area.IsInGroup2(), in(c, {{10, 13}, {28, 30}, {32, 32}, {36, 36}, {46, 55}}));
    EXPECT_EQ(area.IsInGroup3(), in(c, {{1, 2}}));
    EXPECT_EQ(area.IsInGroup4(), in(c, {{37, 37}, {39, 48}, {50, 53}, {55, 55}}));
  }
}

TEST_F(AreaTest, IndexClassPictureSetAndLandmass) {
  // The value 99 matches no expected result, so the check on out proves that Index writes it.
  u8 out = 99;
  EXPECT_EQ(g_World.Area(17)->Index(out), 17);
  EXPECT_EQ(out, 17);
  EXPECT_EQ(g_World.Area(kAreaCount)->Index(out), kAreaCount);
  // A record that is not one of the world's regions has no index and reports kAreaCount.
  CArea loose;
  EXPECT_EQ(loose.Index(out), kAreaCount);

  // The pairs sit on the edges of the class steps: 1 and 2, 3 and 4, 7 and 8, 10 and 11. Raw
  // values from 11 up stay in class 4.
  const std::vector<std::pair<u8, u8>> classes = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {7, 2},
                                                  {8, 3}, {10, 3}, {11, 4}, {255, 4}};
  for (const auto& [raw, expected] : classes) {
    loose.ClassField() = raw;
    EXPECT_EQ(loose.Class(), expected) << int(raw);
  }
  for (u8 zone = 0; zone < 8; ++zone) {
    loose.CultureZoneField() = zone;
    const u8 expected = (zone == 2 || zone == 4 || zone == 5 || zone == 6) ? 1 : 0;
    EXPECT_EQ(loose.UsesAltPictureSet(out), expected) << int(zone);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(loose.UsesAltPictureSet2(out), expected);
  }
  Code(3)->LandmassField() = 2;
  Code(4)->LandmassField() = 2;
  Code(5)->LandmassField() = 3;
  EXPECT_TRUE(Code(3)->SameLandmass(Code(4)));
  EXPECT_FALSE(Code(3)->SameLandmass(Code(5)));
  EXPECT_FALSE(Code(3)->SameLandmass(nullptr));
}

TEST_F(AreaTest, OwnersOfTheRegionsCities) {
  // Region 6 holds cities 2 (nation 4), 5 (unowned) and 9 (nation 4); region 7 holds
  // cities 3 (nation 4) and 4 (nation 1). City 8 of nation 1 is not placed.
  for (s16 x = 20; x < 30; ++x) At(x, 10).AreaAssign(6);
  // Cities are tied to a region through the cell they stand on, so the cells need their region
  // before the owners are asked for.
  for (s16 x = 20; x < 30; ++x) At(x, 12).AreaAssign(7);
  MakeCity(2, 4, CMapPoint(21, 10));
  MakeCity(5, 80, CMapPoint(23, 10));
  MakeCity(9, 4, CMapPoint(25, 10));
  MakeCity(3, 4, CMapPoint(21, 12));
  MakeCity(4, 1, CMapPoint(23, 12));
  MakeCity(8, 1);
  u8 out = 0;
  EXPECT_EQ(Code(6)->SoleOwnerNation(out), 4);
  EXPECT_EQ(out, 4);
  // Two nations share region 7, and the answer is then kNationCount, the same as for a region
  // without cities. In region 6 the unowned city 5 does not spoil nation 4's sole ownership.
  EXPECT_EQ(Code(7)->SoleOwnerNation(out), kNationCount);
  EXPECT_EQ(Code(8)->SoleOwnerNation(out), kNationCount);  // no city
  EXPECT_TRUE(Code(6)->HasCityOf(g_World.Nation(4)));
  EXPECT_FALSE(Code(6)->HasCityOf(g_World.Nation(1)));
  EXPECT_TRUE(Code(7)->HasCityOf(g_World.Nation(1)));
  EXPECT_FALSE(Code(55)->HasCityOf(g_World.Nation(1)));  // the unplaced city stands nowhere
  EXPECT_FALSE(Code(6)->HasCityOf(nullptr));
  EXPECT_FALSE(Code(6)->HasCityOf(g_World.Nation(kNationCount)));
}

TEST_F(AreaTest, ZoneDistanceToThePersonsOrigin) {
  Code(10)->CultureZoneField() = 1;
  Code(20)->CultureZoneField() = 6;
  CGeneral* person = MakeGeneral(7, 0);
  person->SetOriginArea(20);
  EXPECT_EQ(Code(10)->ZoneDistance(person), 5);
  EXPECT_EQ(Code(20)->ZoneDistance(person), 0);
  person->SetOriginArea(10);
  // The distance is the absolute difference of the two zones: 1 against 6 gives 5 from either
  // side.
  EXPECT_EQ(Code(20)->ZoneDistance(person), 5);
}

}  // namespace
