/*
 * Checks how a migration unit chooses a site and turns into a city, from judging single cells and
 * listing a region's fixed sites to carrying out a settle order. A test launches the unit from the
 * home city, gives it an order, runs the order and then reads the outcome from the cities, leader
 * and nation. What the player is told goes to stderr as numbered messages, so a call whose
 * messages matter is wrapped in a capture. Unit and city records live in the global world and are
 * picked by number, so a test that reuses a number has to free the record first.
 */
#include <gtest/gtest.h>

#include <string>

#include "units/unit_fixture.h"

namespace {

class MigrationTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    // These are the message numbers that the tests below count in the captured output.
    LoadNumberedMessages({1012, 1052, 1053, 1054, 1153, 1154, 2225, 2226});
    MakePlayer(m_nation);
  }

  // The first cell east of the home city, along its row's neighbours, at that distance.
  static CMapPoint AtDistance(int d) {
    // The scan goes column by column from x = 50, so the match with the smallest x wins. Cells
    // within 12 of (90, 50) are skipped, and (-1, -1) means nothing matched, which the caller has
    // to test for.
    for (s16 x = 50; x < 90; ++x)
      for (s16 y = 40; y <= 60; ++y)
        if (MapDistance(CMapPoint(x, y), CMapPoint(50, 50)) == d && MapDistance(CMapPoint(x, y), CMapPoint(90, 50)) > 12)
          return CMapPoint(x, y);
    return CMapPoint(-1, -1);
  }
  // The home city gets exactly the cargo as its stock before the launch, so paying for it leaves
  // the city at 0. Record 0 is used on each call, so an earlier unit must be disbanded or have
  // founded its city first.
  CMigrationUnit* Settlers(const CMapPoint& at, u16 gold, u16 food) {
    CGeneral* leader = MakeGeneral(10, m_city, 80, 40);
    m_city->GoldField() = gold;
    m_city->FoodRef() = food;
    CMigrationUnit* unit = g_World.MigrationUnit(0);
    unit->Launch(at, leader, gold, food);
    return unit;
  }
};

// ---------------------------------------------------------------- the site

TEST_F(MigrationTest, WhereACityMayBeFounded) {
  const CMapPoint at8 = AtDistance(8);
  const CMapPoint at9 = AtDistance(9);
  ASSERT_TRUE(IsMapPointInMap(at8));
  ASSERT_TRUE(IsMapPointInMap(at9));
  // One verdict, ok, is expected from the static test and from both forms of the unit's check. The
  // first row uses a plain without a product, so distance 8 alone refuses it, while 9 is accepted.
  // A message of 0 means that the output is not examined.
  const struct {
    const char* what;
    CMapPoint p;
    u8 land;
    bool product;
    bool ok;
    u32 message;
  } cases[] = {
      {"a city at distance 8", at8, kLandPlain, false, false, 1052},
      {"plain at 9", at9, kLandPlain, false, true, 0},
      {"desert", at9, kLandDesert, false, true, 0},
      {"forest", at9, kLandForest, false, true, 0},
      {"a plain with a river", at9, 9, false, false, 1053},
      {"a forest with a river", at9, 11, false, false, 1053},
      {"jungle", at9, kLandJungle, false, false, 1053},
      {"marsh", at9, kLandMarsh, false, false, 1053},
      {"coastal sea", at9, kLandCoastalSea, false, false, 1053},
      {"a product source", at9, kLandPlain, true, false, 1054},
      {"mountains: the unit cannot go there", at9, kLandMountains, false, false, 1012},
  };
  CMigrationUnit* unit = Settlers(P(60, 60), 0, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Ten of the eleven rows share the cell at9, so land and product are both set for each row,
    // and nothing from the row before can decide the result.
    At(c.p).LandTypeAssign(c.land);
    At(c.p).ProductAssign(c.product ? 3 : kProductNone);
    EXPECT_EQ(CMigrationUnit::CanSettleAt(c.p), c.ok);
    testing::internal::CaptureStderr();
    EXPECT_EQ(unit->CheckSettleSite(c.p, true), c.ok);
    const std::string told = testing::internal::GetCapturedStderr();
    if (c.message) {
      EXPECT_EQ(Shown(told, c.message), 1);
    }
    // With false the verdict must be the same as with true; this call is outside the capture.
    EXPECT_EQ(unit->CheckSettleSite(c.p, false), c.ok);
    At(c.p).LandTypeAssign(kLandPlain);
    At(c.p).ProductAssign(kProductNone);
  }
  // An x of -1 is off the map, and the land test has to answer false for it.
  EXPECT_FALSE(CMigrationUnit::IsSettleableLand(P(-1, 3)));
}

TEST_F(MigrationTest, TheFixedSitesOfARegionNearestFirst) {
  // Indexes 0 to 79 give a site; 80 is the first one past the end and gives (-1, -1).
  EXPECT_EQ(CMigrationUnit::CitySite(0), P(227, 13));
  EXPECT_EQ(CMigrationUnit::CitySite(79), P(73, 219));
  EXPECT_EQ(CMigrationUnit::CitySite(80), P(-1, -1));
  // Region 3 holds four sites; (48, 48) lies near the home city and (62, 50) is a city.
  for (const CMapPoint& p : {P(48, 48), P(35, 50), P(62, 50), P(75, 53), P(107, 70)}) At(p).AreaAssign(3);
  // The city has no owner, yet it still takes its site out of the results.
  MakeCity(2, nullptr, P(62, 50));
  CMapPointList sites;
  EXPECT_EQ(CMigrationUnit::CollectCitySites(sites, P(100, 70), g_World.Area(3)), 3);
  ASSERT_EQ(sites.GetCount(), 3);
  EXPECT_EQ(sites.GetAt(0), P(107, 70));
  EXPECT_EQ(sites.GetAt(1), P(75, 53));
  EXPECT_EQ(sites.GetAt(2), P(35, 50));
  // The list still holds the earlier result. (35, 50) came last as seen from (100, 70) and must
  // now come first, as the order depends on the starting point.
  EXPECT_EQ(CMigrationUnit::CollectCitySites(sites, P(30, 50), g_World.Area(3)), 3);
  EXPECT_EQ(sites.GetAt(0), P(35, 50));
  // Any region: every other site too, and never one near a city.
  const int all = CMigrationUnit::CollectCitySites(sites, P(100, 70), nullptr);
  EXPECT_GT(all, 70);
  EXPECT_LT(all, 80);
  for (const CMapPoint& p : sites) {
    // More than 8 is the same limit as in the founding check, where 8 is refused and 9 accepted.
    EXPECT_GT(MapDistance(p, m_city->Position()), 8);
    EXPECT_NE(p, P(62, 50));
  }
  EXPECT_EQ(sites.GetAt(0), P(107, 70));
}

// ---------------------------------------------------------------- founding

TEST_F(MigrationTest, OneStepFromItsSiteItWalksOnAndFoundsTheCity) {
  const CMapPoint site = P(60, 60);
  const CMapPoint from = Step(site, kDirectionNorthWest);
  // The new city gets half of these levels: 10 becomes 5 and 100 becomes 50. Herding at 30 would
  // give 15, which is below 20, so it shows the raise.
  m_city->TechLevelField(CCity::kTechAgriculture) = 10;
  m_city->TechLevelField(CCity::kTechHerding) = 30;
  m_city->TechLevelField(CCity::kTechArchitecture) = 100;
  m_city->SoldiersField() = 5000;
  m_city->StyleField() = 3;
  CMigrationUnit* unit = Settlers(from, 3000, 2000);
  // The leader is fetched before the order runs, because founding the city frees the unit record.
  CGeneral* leader = unit->Leader();
  unit->SetOrderTo(kUnitActionSettle, kTargetKindCell, site);
  testing::internal::CaptureStderr();
  EXPECT_EQ(unit->ExecuteOrder(), 0);
  const std::string told = testing::internal::GetCapturedStderr();
  CCity* city = Map().CitySiteAt(site);
  ASSERT_NE(city, nullptr);
  EXPECT_EQ(city, g_World.City(2));  // the first free record
  EXPECT_EQ(city->OwnerNation(), m_nation);
  EXPECT_EQ(city->Gold(), 3000);
  EXPECT_EQ(city->Food(), 2000);
  EXPECT_EQ(city->Defence(), 50);  // politics 80 / 2 + architecture 100 / 10
  EXPECT_EQ(city->TechLevel(CCity::kTechAgriculture), 5);
  EXPECT_EQ(city->TechLevel(CCity::kTechHerding), 20);  // the higher one raised to 20
  EXPECT_EQ(city->TechLevel(CCity::kTechArchitecture), 50);
  EXPECT_EQ(city->Style(), 3);
  EXPECT_GT(city->Soldiers(), 0);
  EXPECT_EQ(city->Lord(), leader);
  EXPECT_EQ(leader->City(), city);
  EXPECT_EQ(leader->Merit(), 200);
  // A founded city has to be entered in two lists, its nation's and the world's; Find gives a
  // position, so 0 or more means present.
  EXPECT_GE(m_nation->Cities().Find(city), 0);
  EXPECT_GE(g_World.CityList().Find(city), 0);
  EXPECT_FALSE(unit->IsUsed());
  EXPECT_EQ(leader->UnitId(), kUnitIdNone);
  EXPECT_EQ(m_city->Gold(), 0);  // the cargo went with the settlers
  EXPECT_EQ(m_nation->ReignStatistic5Field(), 1);
  EXPECT_EQ(Shown(told, 1153), 1);
  EXPECT_EQ(Shown(told, 1154), 0);  // no announcement in a standing order
}

TEST_F(MigrationTest, ACityFoundedUnderAStandingOrderJoinsTheListBeingWalked) {
  // The nation's city list grows while its cities' standing orders run.
  const CMapPoint site = P(60, 60);
  CMigrationUnit* unit = Settlers(Step(site, kDirectionNorthWest), 0, 0);
  unit->SetOrderTo(kUnitActionSettle, kTargetKindCell, site);
  unit->SetStandingOrder();
  MakeCity(3, m_nation, P(20, 80));  // walked after the founding city
  // Dropping the spare capacity makes it likely that adding the new city moves the list's storage.
  // A loop that held an iterator or reference into the list across the founding would then be left
  // dangling.
  m_nation->Cities().Items().shrink_to_fit();
  // Counted after both cities were made, so the one extra city can only be the founded one.
  const int before = m_nation->Cities().GetCount();
  testing::internal::CaptureStderr();
  m_nation->RunStandingOrders();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(m_nation->Cities().GetCount(), before + 1);
  EXPECT_FALSE(unit->IsUsed());
}

TEST_F(MigrationTest, ACityComeTooNearEndsTheOrder) {
  const struct {
    const char* what;
    CNation* owner;
    u32 message;
  } cases[] = {
      {"friendly", m_nation, 2225},
      {"hostile", m_enemy, 2226},
  };
  const CMapPoint site = P(70, 70);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CMigrationUnit* unit = Settlers(P(62, 62), 0, 0);
    MakeCity(2, c.owner, P(72, 72));
    unit->SetOrderTo(kUnitActionSettle, kTargetKindCell, site);
    testing::internal::CaptureStderr();
    unit->ExecuteOrder();
    EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), c.message), 1);
    EXPECT_EQ(unit->Action(), kUnitActionNone);
    // The order ends before a step is taken: the unit is still at (62, 62), not partway to the
    // site.
    EXPECT_EQ(unit->Position(), P(62, 62));
    // The next row reuses unit record 0 and city record 2. The city leaves both lists before its
    // record is reset, or they would keep an entry for an emptied record.
    unit->Disband(false, true);
    g_World.CityList().Remove(g_World.City(2));
    c.owner->RemoveCity(g_World.City(2));
    g_World.City(2)->Reset();
  }
  // An unowned city lets it walk on, but at the site it may not settle.
  CMigrationUnit* unit = Settlers(Step(site, kDirectionNorthWest), 0, 0);
  MakeCity(3, nullptr, P(72, 72));
  unit->SetOrderTo(kUnitActionSettle, kTargetKindCell, site);
  unit->ExecuteOrder();
  EXPECT_EQ(unit->Position(), site);
  EXPECT_EQ(unit->Action(), kUnitActionNone);
  EXPECT_TRUE(unit->HasActed());
  EXPECT_EQ(Map().CitySiteAt(site), nullptr);
}

TEST_F(MigrationTest, WithoutAFreeCityRecordItWaits) {
  // Giving a record a position is enough to make it count as taken. (200, 200) is far from the
  // site, so nearness cannot be the reason for the refusal.
  for (u32 i = 2; i < kCityCount; ++i) g_World.City(i)->Position() = P(200, 200);
  const CMapPoint site = P(60, 60);
  CMigrationUnit* unit = Settlers(site, 100, 100);
  // Failure is -1 and leaves the unit in use, whereas a founding returns 1.
  EXPECT_EQ(unit->Settle(true), -1);
  EXPECT_TRUE(unit->IsUsed());
  unit->SetOrderTo(kUnitActionSettle, kTargetKindCell, site);
  unit->ExecuteOrder();
  EXPECT_TRUE(unit->HasActed());
  EXPECT_EQ(unit->Action(), kUnitActionSettle);  // it tries again next season
  EXPECT_EQ(Map().CitySiteAt(site), nullptr);
}

TEST_F(MigrationTest, SettlingWithTheAnnouncement) {
  CMigrationUnit* unit = Settlers(P(60, 60), 0, 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(unit->Settle(true), 1);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Shown(told, 1154), 1);
  EXPECT_EQ(Shown(told, 1153), 1);
  // A disbanded migration gives its loads back to its home city.
  CMigrationUnit* other = g_World.MigrationUnit(1);
  CGeneral* leader = MakeGeneral(11, m_city);
  m_city->GoldField() = 500;
  other->Launch(P(40, 40), leader, 500, 0);
  EXPECT_EQ(m_city->Gold(), 0);
  // The first flag asks for the loads back: the city goes from 500 to 0 at launch and returns to
  // 500 here.
  other->Disband(true, true);
  EXPECT_EQ(m_city->Gold(), 500);
}

TEST(MigrationIndexTest, ARecordsPlaceInTheTableAndNoneFor80) {
  // 80 is the answer for anything that is not one of the records 0 to 79, so the spare record,
  // null and an object outside the table cannot be told apart by it.
  EXPECT_EQ(CMigrationUnit::IndexOf(g_World.MigrationUnit(0)), 0);
  EXPECT_EQ(CMigrationUnit::IndexOf(g_World.MigrationUnit(79)), 79);
  EXPECT_EQ(CMigrationUnit::IndexOf(g_World.MigrationUnit(80)), 80);  // the spare record
  EXPECT_EQ(CMigrationUnit::IndexOf(nullptr), 80);
  const CMigrationUnit elsewhere;
  EXPECT_EQ(CMigrationUnit::IndexOf(&elsewhere), 80);
}

}  // namespace
