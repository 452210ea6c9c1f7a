// A planned city's settlers, roads, caravans and goods.
#include "ai/domestic_fixture.h"
#include "units/transport/CaravanUnit.h"
#include "units/transport/MigrationUnit.h"
#include "world/map/Road.h"

namespace {

// Tests the orders that move people and goods: settlers, roads, caravans and transports. A test
// places further cities of the home nation, stocks the home city, provides free generals as
// leaders and calls the order method, then checks the units, the stocks and the order counters.
// Helpers that work out a route or an amount, such as PlanCityRoad, GoodsFor and FoodForArmy, are
// also called on their own with tables of cases. Founding a city depends on a random draw, so
// those tests choose their seeds.
class TransportTest : public DomesticTest {
 protected:
  // A seed whose first draw passes the one-in-n test.
  static u32 SeedPassing(u32 n) {
    // The search has already used up the first draw when it returns, so a caller must pass the
    // result to SeedRandom again before the order under test. It starts from 1 each time and
    // therefore finds the same seed for the same n.
    for (u32 s = 1;; ++s) {
      SeedRandom(s);
      if (RandomRaw() % n == 0) return s;
    }
  }
  void MakeFounder() {
    m_city->DefenceField() = 800;
    m_city->ScaleRef() = 8;
    m_city->GoldField() = m_city->FoodRef() = 10000;
  }
  int UsedMigrations() const {
    int n = 0;
    for (u32 i = 0; i < CMigrationUnit::kCount; ++i) n += g_World.MigrationUnit(i)->IsUsed() ? 1 : 0;
    return n;
  }
  // City i of the home nation at the point.
  CCity* OwnCity(u8 i, const CMapPoint& at) {
    CCity* other = MakeCity(i, m_nation, at);
    ClaimTerritory(other);
    return other;
  }
};

TEST_F(TransportTest, ScaleSevenNeverFounds) {
  MakeFounder();
  m_city->ScaleRef() = 7;
  Free(10);
  // Founding passes a one-in-ten draw, so a single refusal would prove nothing. Forty seeds
  // without one that passes would have a chance of only about 1.5 percent.
  for (u32 s = 1; s <= 40; ++s) {
    SeedRandom(s);
    EXPECT_FALSE(m_plan->OrderSettlers());
  }
  EXPECT_EQ(UsedMigrations(), 0);
}

TEST_F(TransportTest, TheFounderLosesHalfItsDefence) {
  MakeFounder();
  Free(10);
  SeedRandom(SeedPassing(10));
  ASSERT_TRUE(m_plan->OrderSettlers());
  // The founder pays with half of everything: defence 800 to 400, gold and food 10000 to 5000
  // each. The gold travels with the settlers.
  EXPECT_EQ(m_city->Defence(), 400);
  EXPECT_EQ(m_city->Gold(), 5000);
  EXPECT_EQ(m_city->Food(), 5000);
  EXPECT_EQ(UsedMigrations(), 1);
  EXPECT_EQ(g_DomesticOrderCounts.settlers, 1u);
  const CMigrationUnit* migration = g_World.MigrationUnit(0);
  EXPECT_EQ(migration->Action(), kUnitActionSettle);
  EXPECT_EQ(migration->Gold(), 5000);
  CMapPoint site;
  migration->TargetPoint(site);
  // The chosen site is also entered in the plan's unitCells, so the list and the unit's target
  // must agree.
  EXPECT_EQ(m_plan->unitCells.GetCount(), 1);
  EXPECT_EQ(m_plan->unitCells.GetAt(0), site);
}

TEST_F(TransportTest, ASiteOutsideTheHomeCultureIsRefusedYetEveryFreeGeneralsUnitIsDissolved) {
  MakeFounder();
  // The home city's cell lies in another culture zone than every site.
  g_World.Area(1)->CodeField() = 1;
  g_World.Area(1)->CultureZoneField() = 3;
  // Only the cell under the city changes its area. The sites around it keep theirs, and so lie in
  // another culture zone.
  At(m_city->Position()).AreaAssign(1);
  m_plan->homeRegion = 1;
  CGeneral* a = Free(10);
  CGeneral* b = Free(11);
  MakeTransport(0, a, 0, 0);
  MakeTransport(1, b, 0, 0);
  // A seed that passes the draw, so that the refusal can only come from the choice of the site.
  SeedRandom(SeedPassing(10));
  EXPECT_FALSE(m_plan->OrderSettlers());
  // The generals' units are dissolved before the site is refused, and they are not restored. The
  // city's defence, in contrast, is paid only when settlers really leave.
  EXPECT_FALSE(g_World.TransportUnit(0)->IsUsed());
  EXPECT_FALSE(g_World.TransportUnit(1)->IsUsed());
  EXPECT_EQ(m_city->Defence(), 800);

  // Nothing but the home region and the dissolved units differs from the refused attempt, since
  // the seed is the same.
  m_plan->homeRegion = 0;
  SeedRandom(SeedPassing(10));
  EXPECT_TRUE(m_plan->OrderSettlers());
}

TEST_F(TransportTest, NoRoadWhileARoadIsBuilt) {
  CCity* other = OwnCity(1, CMapPoint(20, 40));
  m_city->ProductStockField(CProductIndex(3)) = 30;
  (void)other;
  CGeneral* builder = Free(10);
  CWorkUnit* unit = Worker(0, builder);
  SendOut(unit, CMapPoint(22, 26));
  unit->SetStandingOrder();
  // A second free general, so that the refusal is due to the road work under way and not to a lack
  // of builders.
  Free(11);
  unit->SetAction(20);
  EXPECT_FALSE(m_plan->OrderRoads());
  EXPECT_EQ(g_DomesticOrderCounts.roads, 0u);
  // OrderRoads gives this same action to the builders it sends, as the next test checks, so
  // several of them can be at work on planned roads.
  unit->SetAction(CWorkUnit::kActionRemoveRoad);  // the road action of a planned road does not count
  EXPECT_TRUE(m_plan->OrderRoads());
  EXPECT_EQ(g_DomesticOrderCounts.roads, 1u);
}

TEST_F(TransportTest, AnIdenticalRoadIsReused) {
  CCity* other = OwnCity(1, CMapPoint(20, 40));
  m_city->ProductStockField(CProductIndex(3)) = 30;
  const CGeneral* a = Free(10);
  ASSERT_TRUE(m_plan->OrderRoads());
  const CUnit* first = a->Unit();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Action(), CWorkUnit::kActionRemoveRoad);
  EXPECT_EQ(first->TargetKind(), kTargetKindRoad);
  // The target is an index into the road table. It is kept to compare with the second builder's
  // target.
  const u16 road = first->TargetId();
  EXPECT_EQ(g_World.Road(road)->Owner(), g_World.IndexOf(m_nation));

  const CGeneral* b = Free(11);
  // The first builder's unit does not block this order, and the same pair of cities gives the same
  // route. The second builder must join the existing entry instead of filling another slot.
  ASSERT_TRUE(m_plan->OrderRoads());
  int roads = 0;
  for (u32 i = 0; i < kRoadCount; ++i) roads += g_World.Road(i)->InUse() ? 1 : 0;
  EXPECT_EQ(roads, 1);
  ASSERT_NE(b->Unit(), nullptr);
  EXPECT_EQ(b->Unit()->TargetId(), road);
  (void)other;
}

TEST_F(TransportTest, RoadRoutesAcrossLandmassesAndAreas) {
  // Areas 1 and 2 border each other, 1 and 13 do not; area 40 lies on another landmass.
  for (u8 code : {1, 2, 13, 40}) g_World.Area(code)->CodeField() = code;
  g_World.Area(40)->LandmassField() = 1;
  CCity* other = OwnCity(1, CMapPoint(20, 40));
  struct Case {
    const char* what;
    u8 from, to;
    bool nodes;
    bool road;
  };
  const Case cases[] = {
      {"bordering areas", 1, 2, false, true},
      {"areas apart, no nodes", 1, 13, false, false},
      {"areas apart, nodes in both", 1, 13, true, true},
      {"another landmass, no nodes", 1, 40, false, false},
  };
  for (const Case& c : cases) {
    // Paints the upper half of a 60 by 60 patch with one area and the lower half with the other.
    // The second city at y 40 lies in the lower half, so a route has to cross the border.
    for (s16 y = 0; y < 30; ++y)
      for (s16 x = 0; x < 60; ++x) g_World.Map().CellXY(x, y).AreaAssign(c.from);
    for (s16 y = 30; y < 60; ++y)
      for (s16 x = 0; x < 60; ++x) g_World.Map().CellXY(x, y).AreaAssign(c.to);
    // Nodes outlive a case, so they are moved off the map when a row wants none. Otherwise the
    // last row would still find those of the row before it.
    g_World.SeaRouteNode(0)->Position() = c.nodes ? CMapPoint(21, 22) : CMapPoint(-1, -1);
    g_World.SeaRouteNode(1)->Position() = c.nodes ? CMapPoint(21, 42) : CMapPoint(-1, -1);
    CMapPointList route;
    EXPECT_EQ(m_plan->PlanCityRoad(other, route), c.road) << c.what;
    if (c.road) {
      // A route includes both city cells, the home city first.
      EXPECT_EQ(route.GetAt(0), m_city->Position()) << c.what;
      EXPECT_EQ(route.GetAt(route.GetCount() - 1), other->Position()) << c.what;
    }
  }
}

TEST_F(TransportTest, WhereTheNationMayLayRoad) {
  CNation* other = NationWithCapital(4, 1, CMapPoint(40, 20));
  MakeCity(2, nullptr, CMapPoint(60, 20));
  const CMapPoint bay(21, 22);
  const CMapPoint foreignBay(60, 60);
  At(bay).LandTypeAssign(kLandTypeFirstBay);
  // A bay and its node refer to each other: the cell holds the node's number, the node the cell's
  // position. Both sides must be set.
  At(bay).SeaRouteNodeAssign(5);
  g_World.SeaRouteNode(5)->Position() = bay;
  At(foreignBay).LandTypeAssign(kLandTypeFirstBay);
  At(foreignBay).SeaRouteNodeAssign(6);
  g_World.SeaRouteNode(6)->Position() = foreignBay;
  At(CMapPoint(30, 30)).LandTypeAssign(kLandMountains);
  // The rows about the bay rest on it lying in the home territory, so this is checked first.
  ASSERT_EQ(Map().TerritoryNationAt(bay), m_nation);
  struct Case {
    const char* what;
    CMapPoint p;
    bool ok;
  };
  const Case cases[] = {
      {"off the map", CMapPoint(-1, 5), false},
      {"mountains", CMapPoint(30, 30), false},
      {"plain", CMapPoint(25, 40), true},
      {"the own city", m_city->Position(), true},
      {"another nation's city", CMapPoint(40, 20), false},
      {"an unowned city", CMapPoint(60, 20), true},
      {"a node in the own territory without a port", bay, false},
      {"a node outside the territory", foreignBay, false},
      {"a bay without a node", CMapPoint(19, 22), true},
  };
  At(CMapPoint(19, 22)).LandTypeAssign(kLandTypeFirstBay);
  // Number 100 marks a cell without a node. The table above holds only points, so the map may
  // still be changed here before the loop asks about them.
  At(CMapPoint(19, 22)).SeaRouteNodeAssign(100);
  for (const Case& c : cases) EXPECT_EQ(Map().CanBuildRoadAt(c.p, m_nation), c.ok) << c.what;
  Map().PlaceFacility(bay, 12, 1, 0);
  EXPECT_TRUE(Map().CanBuildRoadAt(bay, m_nation)) << "a node with a port in the own territory";
  // The port opens the bay only to the nation whose territory it lies in.
  EXPECT_FALSE(Map().CanBuildRoadAt(bay, other));
}

TEST_F(TransportTest, NoRoadLongerThanAHundredCells) {
  CCity* near = OwnCity(1, CMapPoint(20, 110));
  CCity* far = OwnCity(2, CMapPoint(20, 130));
  CMapPointList route;
  ASSERT_TRUE(m_plan->PlanCityRoad(near, route));
  EXPECT_LE(route.GetCount(), 100);
  // The list still holds the route to the nearer city. A failed search must empty it, so a caller
  // never finds an old route there.
  EXPECT_FALSE(m_plan->PlanCityRoad(far, route));
  EXPECT_EQ(route.GetCount(), 0);
}

TEST_F(TransportTest, OneCaravanACity) {
  CCity* other = OwnCity(1, CMapPoint(20, 40));
  // The link is set in both directions, as each city keeps its own.
  m_city->SetRoadLink(other);
  other->SetRoadLink(m_city);
  m_city->ProductStockField(CProductIndex(5)) = 200;
  m_city->ProductStockField(CProductIndex(6)) = 10;
  other->SetProductSupply(CProductIndex(5), 15);
  Free(10);
  // Two free generals, so that the refusal of the second caravan is not for want of a leader.
  Free(11);
  ASSERT_TRUE(m_plan->OrderCaravans());
  const CCaravanUnit* caravan = g_World.CaravanUnit(0);
  EXPECT_EQ(caravan->Product(), 5);
  // The 15 in supply and the 25 sent make 40. The 200 in stock would have allowed far more, so the
  // receiver's want sets the amount.
  EXPECT_EQ(caravan->Amount(), 25);  // what the other city lacks
  EXPECT_LE(caravan->Amount(), CCaravanUnit::kMaxAmount);
  EXPECT_EQ(caravan->Action(), kUnitActionTrade);
  EXPECT_EQ(caravan->TargetCity(), other);
  EXPECT_FALSE(m_plan->OrderCaravans());
  EXPECT_EQ(g_DomesticOrderCounts.caravans, 1u);
}

TEST_F(TransportTest, SeasonsUntil) {
  // The row is the present season, the column s. A later season gives s - season, any other gives
  // s - season + 5: from season 2 to s = 4 it is 2, to s = 1 it is 4. The present season itself
  // counts as a full round of 5, and only s = 0 in season 5 gives 0.
  const u8 expected[6][6] = {
      // s = 0..5, seasons 0..5 by row
      {5, 1, 2, 3, 4, 5}, {4, 5, 1, 2, 3, 4}, {3, 4, 5, 1, 2, 3},
      {2, 3, 4, 5, 1, 2}, {1, 2, 3, 4, 5, 1}, {0, 1, 2, 3, 4, 5},
  };
  for (u8 season = 0; season < 6; ++season)
    for (u32 s = 0; s < 6; ++s) {
      g_World.SeasonField() = season;
      EXPECT_EQ(CCityPlan::SeasonsUntil(s), expected[season][s]) << "season " << +season << ", s " << s;
    }
}

TEST_F(TransportTest, GoodsForACity) {
  CCity* other = OwnCity(1, CMapPoint(20, 40));
  struct Case {
    const char* what;
    u8 season;
    bool policy3;
    u16 food, gold;
    u32 sentFood, sentGold;
  };
  // The other city holds 2000 of each. From 10000 half the difference is 4000; from 3500 it is
  // 750, below the least load of 1000, so nothing goes. Policy 3 follows another rule: it needs
  // more than 4000 and sends 2000 from 4001, where half the difference would be 1000.
  const Case cases[] = {
      {"spring: half the difference", 1, false, 10000, 10000, 4000, 4000},
      {"summer: gold only", 2, false, 10000, 10000, 0, 4000},
      {"late summer: gold only", 3, false, 10000, 10000, 0, 4000},
      {"below 1000 nothing", 0, false, 3500, 3500, 0, 0},
      {"policy 3 at 4000", 0, true, 4000, 4000, 0, 0},
      {"policy 3 at 4001", 0, true, 4001, 4001, 2000, 2000},
  };
  other->FoodRef() = other->GoldField() = 2000;
  for (const Case& c : cases) {
    g_World.SeasonField() = c.season;
    // The policy counts for an entrusted city, so flag and policy are set together.
    m_plan->entrusted = c.policy3 ? 1 : 0;
    m_city->PolicyAssign(c.policy3 ? CCity::kPolicyTransport : CCity::kPolicyDirect);
    m_city->FoodRef() = c.food;
    m_city->GoldField() = c.gold;
    // Starting at 1 shows that GoodsFor writes a zero itself when nothing is to be sent.
    u32 gold = 1, food = 1;
    m_plan->GoodsFor(other, gold, food);
    EXPECT_EQ(food, c.sentFood) << c.what;
    EXPECT_EQ(gold, c.sentGold) << c.what;
  }
}

TEST_F(TransportTest, FoodForAnArmy) {
  CArmyUnit* army = MakeArmy(0, Free(10), 1000);
  struct Case {
    u8 season;
    u16 soldiers, food;
    u32 carried;
  };
  // The army eats 54 a step, and k runs down from 24 to 12 until the amount fits. For 1000 food 19
  // * 54 = 1026 is too much and 18 * 54 = 972 fits. In the last row 1500 - 540 leaves 960, so k =
  // 17 gives 918.
  const Case cases[] = {
      {0, 0, 2000, 1296},    // k = 24
      {0, 0, 1000, 972},     // k = 18, the first below the city's food
      {0, 0, 100, 648},      // none fits: k = 12
      {3, 10000, 1500, 918},  // 540 kept for one season of the city's troops: k = 17
  };
  for (const Case& c : cases) {
    g_World.SeasonField() = c.season;
    m_city->SoldiersField() = c.soldiers;
    m_city->FoodRef() = c.food;
    u32 food = 0;
    // True even in the row with 100 food, where 648 is the answer: the amount may exceed what the
    // city has, so success does not mean that the stock covers it.
    EXPECT_TRUE(m_plan->FoodForArmy(army, food));
    EXPECT_EQ(food, c.carried) << c.food;
  }
  army->TroopSlot(0).SoldiersField().Assign(0);
  u32 food = 1;
  EXPECT_FALSE(m_plan->FoodForArmy(army, food));
}

TEST_F(TransportTest, GoodsGoToTheNearestNeedyCity) {
  CCity* far = OwnCity(1, CMapPoint(20, 60));
  CCity* near = OwnCity(2, CMapPoint(20, 40));
  far->FoodRef() = near->FoodRef() = 0;
  far->GoldField() = near->GoldField() = 0;
  // The farther city comes first in the list, so the nearer one can win only by its distance.
  m_plan->goodsHelp.AddTail(far);
  m_plan->goodsHelp.AddTail(near);
  // In this season food may be sent as well; in seasons 2 and 3 GoodsFor holds it back.
  g_World.SeasonField() = 0;
  Free(10);
  u8 count = 2;
  m_plan->OrderGoodsTransport(&count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(g_DomesticOrderCounts.transportsToCities, 1u);
  const CTransportUnit* transport = g_World.TransportUnit(0);
  ASSERT_TRUE(transport->IsUsed());
  EXPECT_EQ(transport->TargetCity(), near);
  // Half the difference to a city with nothing: 10000 / 2 for food and gold alike.
  EXPECT_EQ(transport->Food(), 5000);
  EXPECT_EQ(transport->Gold(), 5000);

  // A city that needs help itself sends none.
  m_plan->goodsHelp.AddTail(m_city);
  // A new carrier is at hand, so the unchanged counter comes from the home city standing in its
  // own list of cities in need.
  Free(11);
  count = 1;
  m_plan->OrderGoodsTransport(&count);
  EXPECT_EQ(g_DomesticOrderCounts.transportsToCities, 1u);
}

TEST_F(TransportTest, SupplyForTheArmiesShortOfFood) {
  g_World.SeasonField() = 0;
  CGeneral* general = Free(10);
  CArmyUnit* army = MakeArmy(0, general, 1000);
  SendOut(army, CMapPoint(26, 26));
  m_plan->unsupplied.AddTail(army);
  CGeneral* carrier = Free(11);
  // Enough for the longest supply of 24 steps, so the stock does not shorten the load.
  m_city->FoodRef() = 3000;
  u8 count = 2;
  m_plan->OrderGoodsTransport(&count);
  EXPECT_EQ(count, 1);
  ASSERT_NE(carrier->Unit(), nullptr);
  const CTransportUnit* transport = static_cast<const CTransportUnit*>(carrier->Unit());
  EXPECT_EQ(transport->Action(), kUnitActionSupply);
  EXPECT_EQ(transport->TargetUnit(), army);
  // FoodForArmy works out 24 * 54 = 1296, and the transport takes it rounded down to full
  // hundreds.
  EXPECT_EQ(transport->Food(), 1200);  // 24 days of 1000 soldiers, in hundreds
  EXPECT_EQ(transport->Gold(), 0);
  EXPECT_EQ(g_DomesticOrderCounts.transportsToArmies, 1u);
}

TEST_F(TransportTest, AnIdleTransportWithFoodTakesTheFirstArmyShortOfFood) {
  CGeneral* general = Free(10);
  CArmyUnit* army = MakeArmy(0, general, 1000);
  SendOut(army, CMapPoint(26, 26));
  // MakeTransport takes gold before food, so this one carries 800 food and no gold.
  CTransportUnit* loaded = MakeTransport(0, Free(11), 0, 800);
  SendOut(loaded, CMapPoint(24, 24));
  CTransportUnit* empty = MakeTransport(1, Free(12), 0, 0);
  SendOut(empty, CMapPoint(24, 26));
  m_plan->unsupplied.AddTail(army);
  u8 count = 3;
  m_plan->OrderGoodsTransport(&count);
  EXPECT_EQ(loaded->Action(), kUnitActionSupply);
  EXPECT_EQ(loaded->TargetUnit(), army);
  // The army leaves the list once a transport is assigned to it, so a second one is not sent to
  // the same army.
  EXPECT_TRUE(m_plan->unsupplied.IsEmpty());
  EXPECT_EQ(empty->Action(), kUnitActionMove) << "an empty one goes home";
  EXPECT_EQ(empty->TargetCity(), m_city);
}

}  // namespace
