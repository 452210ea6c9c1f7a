/*
 * Plays caravan trade between a home city and a market: what a sale pays, what technology it
 * carries, how launching and disbanding settle the city's stores, and how a standing trade order
 * runs from season to season. The fixture adds the market and fixed product values to the common
 * unit setup. Caravan puts a loaded caravan beside the market for tests that call Trade directly,
 * while TraderAtHome leaves an empty one in its linked home city for tests that run ExecuteOrder.
 * Both use caravan record 0, so a test that asks for a second caravan disbands the first. Messages
 * are checked by capturing the error stream and counting their numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "units/unit_fixture.h"
#include "world/city/Product.h"
#include "world/map/Road.h"

namespace {

constexpr u8 kGoods = 7;

class CaravanTest : public UnitTest {
 protected:
  // The common setup must run first, because the nation and the home city used here come from it.
  // Fixed product values keep the expected profits computable by hand: 10 for the traded product
  // and 1 for the others.
  void SetUp() override {
    UnitTest::SetUp();
    LoadNumberedMessages({1055, 1147, 1149, 1150, 1152, 2233, 2234, 2235, 2236});
    MakePlayer(m_nation);
    for (u32 p = 0; p < kProductCount; ++p) g_World.Product(p)->BaseValueField() = 1;
    g_World.Product(kGoods)->BaseValueField() = 10;
    m_market = MakeCity(2, m_nation, P(56, 50));
  }

  // A road on the map from the home city to the market, and the links it makes.
  void LinkByRoad() {
    CMapPointList route;
    // A failed assertion leaves only this helper, not the test that called it. It also guards the
    // loop, which reads element 1 on its first pass and so needs at least two points.
    ASSERT_GT(Map().PlanRoadRoute(m_city->Position(), m_market->Position(), route, m_nation, false), 1);
    for (int i = 0; i < route.GetCount(); ++i) {
      const CMapPoint& p = route.GetAt(i);
      // An end of the route has one neighbour, which then stands in for both previous and next, so
      // the road there points only back along the route. Inner points get the directions to both
      // sides.
      const CMapPoint& previous = route.GetAt(i > 0 ? i - 1 : i + 1);
      const CMapPoint& next = route.GetAt(i + 1 < route.GetCount() ? i + 1 : i - 1);
      Map().AddRoadDirections(p, RoadDirectionBitsToward(previous, p, next));
    }
    // Links are derived from the drawn road, so they are rebuilt after the last direction is
    // added.
    RebuildRoadLinks();
    ASSERT_TRUE(m_city->IsRoadLinked(m_market));
  }
  // A caravan of the home city led by person 10 out on the map beside the market.
  CCaravanUnit* Caravan(u8 amount, bool leader = true) {
    CCaravanUnit* caravan = g_World.CaravanUnit(0);
    CGeneral* person = leader ? MakeGeneral(10, m_city) : nullptr;
    if (person) person->SetActed(false);
    // The stock is set to just what the caravan will load, because launching takes its goods out
    // of the home city.
    m_city->ProductStockField(kGoods) = amount;
    caravan->Launch(Step(m_market->Position(), kDirectionSouthWest), person, 0, 0, kGoods, amount);
    return caravan;
  }

  // A caravan of the road-linked home city inside it, entrusted with trade with the market.
  CCaravanUnit* TraderAtHome(CGeneral* leader) {
    LinkByRoad();
    CCaravanUnit* caravan = g_World.CaravanUnit(0);
    InsideCity(caravan, leader);
    // City 0 is the home city. Nothing is loaded here: the caravan picks its goods when the order
    // is executed.
    caravan->SetOriginCity(0);
    caravan->SetOrder(kUnitActionTrade, kTargetKindCity, g_World.IndexOf(m_market));
    return caravan;
  }

  CCity* m_market = nullptr;
};

// ---------------------------------------------------------------- the profit of a trade

TEST_F(CaravanTest, ProfitTable) {
  // The profits fit (41 - supply / 2) × amount × value × value / 50, rounded down. For value 3,
  // amount 50 and supply 10 that is 36 × 50 × 9 / 50 = 324. The commerce specialty acts like 50 in
  // place of 41, giving 10000 instead of 8200, and the workshop doubles the result. Merit fits one
  // point plus one per full 2000 of profit, so 8200 earns 5, but no profit earns none.
  const struct {
    const char* what;
    u8 value, amount, supply;
    bool commerce, workshop;
    u16 profit;
    u8 supplyAfter, merit;
  } cases[] = {
      {"plain", 10, 100, 0, false, false, 8200, 39, 5},
      {"commerce specialist", 10, 100, 0, true, false, 10000, 39, 6},
      {"crafts workshop at home", 10, 100, 0, false, true, 16400, 39, 9},
      {"both", 10, 100, 0, true, true, 20000, 39, 11},
      {"a producing market still pays half", 10, 100, 40, false, false, 4200, 40, 3},
      {"a cheaper product rises slower", 3, 50, 10, false, false, 324, 16, 1},
      {"a rise stops below 40", 3, 100, 38, false, false, 396, 39, 1},
      {"too little for any gold", 1, 1, 0, false, false, 0, 0, 0},
      {"a value of 11 or more rises by the amount", 12, 5, 0, false, false, 590, 5, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_World.Product(kGoods)->BaseValueField() = c.value;
    // Below value 11 the rise in supply fits amount / (11 - value): 50 / 8 adds 6 and takes 10 to
    // 16. Sales stop at 39, while a market already at 40 stays there.
    m_market->ProductStateField(kGoods) = c.supply;
    m_city->SetTitle(9, c.workshop);
    CCaravanUnit* caravan = Caravan(c.amount);
    CGeneral* leader = caravan->Leader();
    // Merit is compared as a total, so it has to start from zero in each row.
    leader->MeritField().Assign(0);
    if (c.commerce) leader->GainSpecialty(1); else leader->LoseSpecialty(1);
    EXPECT_EQ(caravan->Trade(m_market, false), 1);
    EXPECT_EQ(caravan->Gold(), c.profit);
    EXPECT_EQ(caravan->Amount(), 0);
    EXPECT_EQ(m_market->ProductSupply(kGoods), c.supplyAfter);
    EXPECT_EQ(leader->Merit(), c.merit);
    EXPECT_TRUE(caravan->HasActed());
    // Frees record 0 and takes the caravan off the map, so that the next row can launch it again
    // from the same place.
    caravan->Disband(false, true);
  }
}

TEST_F(CaravanTest, GoldStopsAt50000) {
  CCaravanUnit* caravan = Caravan(100);
  // Starting from 45000, an unsupplied market's 8200 would make 53200, so the cap cuts the sum and
  // not just the profit.
  caravan->GoldField() = 45000;
  caravan->Trade(m_market, false);
  EXPECT_EQ(caravan->Gold(), 50000);
  caravan->Disband(false, true);
  // A value byte of 255 from the scenario: 41 × 100 × 255 × 255 / 50 does not wrap.
  g_World.Product(kGoods)->BaseValueField() = 255;
  caravan = Caravan(100);
  caravan->Trade(m_market, true);
  EXPECT_EQ(caravan->Gold(), 50000);
  // Merit follows the full profit, not the gold that fits. 50000 alone would give about 26 points,
  // but even at the lowest price factor the sale is worth 21 × 100 × 65025 / 50 = 2731050, which
  // drives merit to its cap of 255.
  EXPECT_EQ(caravan->Leader()->Merit(), 255);
}

TEST_F(CaravanTest, NoProductOrNoAmountGivesNothing) {
  for (const u8 product : {u8(31), kGoods}) {
    SCOPED_TRACE(int(product));
    CCaravanUnit* caravan = Caravan(0);
    // Fields are written after the launch to build two half-empty loads: goods without a product,
    // and a product without goods. The trade still returns 1 and uses up the load, but leaves the
    // market's supply and the leader's merit alone.
    caravan->ProductField().Assign(product);
    caravan->AmountField().Assign(product == 31 ? 50 : 0);
    const u8 supply = m_market->ProductSupply(kGoods);
    EXPECT_EQ(caravan->Trade(m_market, false), 1);
    EXPECT_EQ(caravan->Gold(), 0);
    EXPECT_EQ(caravan->Amount(), 0);
    EXPECT_EQ(m_market->ProductSupply(kGoods), supply);
    EXPECT_EQ(caravan->Leader()->Merit(), 0);
    caravan->Disband(false, true);
  }
}

// ---------------------------------------------------------------- technology

TEST_F(CaravanTest, TechnologyComesWithAProfitOf300) {
  g_World.Product(kGoods)->BaseValueField() = 5;
  // The two rows sit on either side of the threshold with value 5: (41 - 15) × 23 × 25 / 50 = 299
  // and (41 - 16) × 24 × 25 / 50 = 300.
  const struct {
    u8 amount, supply;
    u16 profit;
    bool learns;
  } cases[] = {{23, 30, 299, false}, {24, 32, 300, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profit);
    m_market->TechLevelField(CCity::kTechArchitecture) = 30;
    m_market->TechLevelField(CCity::kTechArt) = 90;
    // Must be set before the launch, which copies the city's levels into the caravan. The
    // assertion below confirms the copy, since without it no learning could happen.
    m_city->TechLevelField(CCity::kTechArchitecture) = 60;
    m_market->ProductStateField(kGoods) = c.supply;
    CCaravanUnit* caravan = Caravan(c.amount);
    ASSERT_EQ(caravan->Goods(CCity::kTechArchitecture), 60);
    testing::internal::CaptureStderr();
    caravan->Trade(m_market, true);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(caravan->Gold(), c.profit);
    // The gap is 60 - 30, the largest one, so the market gains 2 levels. Below the threshold
    // neither side learns.
    EXPECT_EQ(m_market->TechLevel(CCity::kTechArchitecture), c.learns ? 32 : 30);
    // The caravan takes the market's levels home.
    EXPECT_EQ(caravan->Goods(CCity::kTechArt), c.learns ? 90 : 0);
    EXPECT_EQ(Shown(told, 1150), 1);
    EXPECT_EQ(Shown(told, 1147), c.learns ? 1 : 0);
    caravan->Disband(false, true);
  }
}

TEST_F(CaravanTest, LearningRaisesTheLargestGapByTwoAndTheOthersByOne) {
  CGeneral* leader = MakeGeneral(10, m_city);
  // Entries left out of the arrays are zero on both sides, so those technologies have no gap and
  // must stay put. In the first row two gaps of 5 tie, and the earlier one wins: index 1 rises by
  // 2, index 4 by 1. With the culture specialty all the gaps shown gain 2. The cap row shows 199 +
  // 2 held at 200.
  const struct {
    const char* what;
    bool culture;
    u8 learner[10], carried[10], after[10];
  } cases[] = {
      {"gaps 2, 5, 3, 0, 5", false, {10, 10, 10, 10, 10}, {12, 15, 13, 10, 15}, {11, 12, 11, 10, 11}},
      {"with the culture specialty", true, {10, 10, 10, 10, 10}, {12, 15, 13, 10, 15}, {12, 12, 12, 10, 12}},
      {"a gap of 2 alone is never the best", false, {10, 50}, {12, 40}, {11, 50}},
      {"a gap of 2 alone, culture", true, {10, 50}, {12, 40}, {12, 50}},
      {"capped at 200", false, {199, 199}, {200, 230}, {200, 200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.culture) leader->GainSpecialty(3); else leader->LoseSpecialty(3);
    for (u8 t = 0; t < 10; ++t) m_market->TechLevelField(t) = c.learner[t];
    CCaravanUnit::LearnTechnology(m_market, c.carried, leader);
    for (u8 t = 0; t < 10; ++t) EXPECT_EQ(m_market->TechLevel(t), c.after[t]) << int(t);
  }
}

// ---------------------------------------------------------------- launch and tests

TEST_F(CaravanTest, LaunchingSettlesGoldAndGoods) {
  CGeneral* leader = MakeGeneral(10, m_city);
  m_city->GoldField() = 1000;
  m_city->ProductStockField(kGoods) = 150;
  m_city->ProductStockField(3) = 10;
  m_city->TechLevelField(CCity::kTechCrafts) = 70;
  CCaravanUnit* caravan = g_World.CaravanUnit(0);
  // Asks for 120 but a caravan holds 100, and only what was loaded leaves the stock: 150 - 100 =
  // 50. The gold is paid by the city too, 1000 - 400 = 600.
  caravan->Launch(P(51, 51), leader, 0, 400, kGoods, 120);
  EXPECT_EQ(caravan->HomeCity(), m_city);
  EXPECT_EQ(caravan->Nation(), m_nation);
  EXPECT_EQ(caravan->Gold(), 400);
  EXPECT_EQ(caravan->Amount(), 100);
  EXPECT_EQ(m_city->Gold(), 600);
  EXPECT_EQ(m_city->ProductStock(kGoods), 50);
  EXPECT_EQ(caravan->Goods(CCity::kTechCrafts), 70);
  // Re-formed with another product: the old load goes back first.
  caravan->GoIntoCity(m_city);
  // The old 400 gold is returned before the new 100 is taken, 600 + 400 - 100 = 900, so forming a
  // caravan anew neither loses nor creates gold.
  caravan->Launch(P(51, 51), leader, 0, 100, 3, 10);
  EXPECT_EQ(m_city->ProductStock(kGoods), 150);
  EXPECT_EQ(m_city->ProductStock(3), 0);
  EXPECT_EQ(caravan->Product(), 3);
  EXPECT_EQ(m_city->Gold(), 900);
  // With true as its first argument, disbanding hands the load and the gold back to the home city:
  // 900 + 100 = 1000.
  caravan->Disband(true, true);
  EXPECT_EQ(m_city->ProductStock(3), 10);
  EXPECT_EQ(m_city->Gold(), 1000);
  EXPECT_FALSE(caravan->IsUsed());
  EXPECT_EQ(caravan->OriginCity(), CCaravanUnit::kNoCity);

  // Without a leader the caravan takes the city's style and joins its units.
  m_city->StyleField() = 4;
  caravan->Launch(P(51, 51), nullptr, 0, 0, 31, 0);
  EXPECT_TRUE(caravan->IsUsed());
  EXPECT_EQ(caravan->Culture(), 4);
  EXPECT_EQ(caravan->Leader(), nullptr);
  EXPECT_EQ(m_city->Units().Find(caravan), 0);
  EXPECT_EQ(Map().UnitAt(P(51, 51)), caravan);
  // An origin out of range launches nothing.
  CCaravanUnit* other = g_World.CaravanUnit(1);
  other->Launch(P(52, 52), nullptr, 80, 0, 31, 0);
  EXPECT_FALSE(other->IsUsed());
}

TEST_F(CaravanTest, TradeCitiesNeedARoadAndPeace) {
  CCaravanUnit* caravan = Caravan(10);
  EXPECT_FALSE(caravan->CanTradeWith(m_market));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(caravan->CheckTradeCity(m_market, true));
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 1055), 1);
  // Links are set directly, without a road on the map, so the link alone is tested. The enemy city
  // is linked as well, which leaves the missing treaty as its only obstacle.
  m_city->SetRoadLink(m_market);
  m_city->SetRoadLink(m_enemyCity);
  EXPECT_TRUE(caravan->CanTradeWith(m_market));
  EXPECT_TRUE(caravan->CheckTradeCity(m_market, false));
  EXPECT_EQ(caravan->FindNeighbourTradeCity(), m_market);
  EXPECT_FALSE(caravan->CanTradeWith(m_enemyCity));  // no treaty
  m_nation->SetTreatyTurnsMutual(m_enemy, 30);
  EXPECT_TRUE(caravan->CheckTradeCity(m_enemyCity, false));
  // An empty caravan has no trade partner even where road and peace allow it, so the search for a
  // neighbour comes back null.
  caravan->AmountField().Assign(0);
  EXPECT_FALSE(caravan->CanTradeWith(m_market));
  EXPECT_EQ(caravan->FindNeighbourTradeCity(), nullptr);
}

TEST_F(CaravanTest, LoadingNeverTakesWhatTheMarketProduces) {
  CGeneral* leader = MakeGeneral(10, m_city);
  CCaravanUnit* caravan = TraderAtHome(leader);
  m_city->ProductStockField(3) = 80;
  m_market->ProductStateField(3) = 40;  // produced there
  caravan->ExecuteOrder();
  EXPECT_EQ(caravan->Amount(), 0);
  EXPECT_EQ(caravan->Action(), kUnitActionTrade);  // it waits with its order
  EXPECT_TRUE(caravan->HasActed());
  EXPECT_EQ(m_city->ProductStock(3), 80);
  // A product the market lacks is chosen before it.
  m_city->ProductStockField(kGoods) = 30;
  // 39 is the highest supply that sales can reach and 40 marks a producing market, so this product
  // may still be loaded although the market is nearly full.
  m_market->ProductStateField(kGoods) = 39;
  // Executing the order marked the caravan as acted. Clearing the mark stands for the start of a
  // new season.
  caravan->ClearActedBit();
  caravan->ExecuteOrder();
  EXPECT_EQ(caravan->Product(), kGoods);
  EXPECT_EQ(m_city->ProductStock(kGoods), 0);
  EXPECT_FALSE(caravan->IsInHomeCity());
  // Along the road it reaches the market and sells in the same season: (41 - 19) × 30 × 100 / 50.
  EXPECT_EQ(caravan->Gold(), 1320);
  EXPECT_EQ(caravan->Amount(), 0);
  leader->SetUnit(kUnitIdNone);
}

TEST_F(CaravanTest, ABrokenRouteEndsTheOrder) {
  const struct {
    const char* what;
    bool leader, hostile;
    u32 message;
  } cases[] = {
      {"no road, with a leader", true, false, 2235},
      {"no road, without", false, false, 2236},
      {"hostile, with a leader", true, true, 2233},
      {"hostile, without", false, true, 2234},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CCaravanUnit* caravan = Caravan(10, c.leader);
    CCity* target = m_market;
    if (c.hostile) {
      target = m_enemyCity;
      // The link gets the order past the road check, so that hostility is what ends it. It stays
      // in place for later rows, which is why the rows without a road come first and aim at the
      // other city.
      m_city->SetRoadLink(m_enemyCity);
    }
    caravan->SetOrder(kUnitActionTrade, kTargetKindCity, g_World.IndexOf(target));
    testing::internal::CaptureStderr();
    caravan->ExecuteOrder();
    // The reason picks the pair of messages and the leader picks one of the two. In all four cases
    // the order is dropped and the season is spent.
    EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), c.message), 1);
    EXPECT_EQ(caravan->Action(), kUnitActionNone);
    EXPECT_TRUE(caravan->HasActed());
    caravan->Disband(false, true);
  }
  // A caravan whose home is out of range (a damaged record) ends its order.
  CCaravanUnit* caravan = Caravan(10);
  // The raw field skips the clamp in SetOriginCity, which would have stored 80. The record must
  // then yield a null home city instead of reading past the city table.
  caravan->OriginCityField() = 200;
  caravan->SetOrder(kUnitActionTrade, kTargetKindCity, g_World.IndexOf(m_market));
  caravan->ExecuteOrder();
  EXPECT_EQ(caravan->Action(), kUnitActionNone);
  EXPECT_EQ(caravan->HomeCity(), nullptr);
}

TEST_F(CaravanTest, WithoutALeaderTheGameMessageBoxTells) {
  m_market->TechLevelField(CCity::kTechMedicine) = 80;
  CCaravanUnit* caravan = Caravan(100, false);
  testing::internal::CaptureStderr();
  // The same sale with a leader reports through message 1150, so its absence is checked along with
  // the two messages used here.
  caravan->Trade(m_market, true);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Shown(told, 1152), 1);
  EXPECT_EQ(Shown(told, 1149), 1);
  EXPECT_EQ(Shown(told, 1150), 0);
}

// ---------------------------------------------------------------- a whole cycle

TEST_F(CaravanTest, AWholeTradeCycle) {
  CGeneral* leader = MakeGeneral(10, m_city);
  CCaravanUnit* caravan = TraderAtHome(leader);
  // More than one load, so the cycle has goods left for a second trip: 100 go first and 50 remain.
  m_city->ProductStockField(kGoods) = 150;
  m_city->TechLevelField(CCity::kTechArchitecture) = 60;
  m_city->TechLevelField(CCity::kTechScholarship) = 20;
  m_city->GoldField() = 0;
  m_market->TechLevelField(CCity::kTechArchitecture) = 30;
  m_market->TechLevelField(CCity::kTechScholarship) = 80;
  m_market->ProductStateField(kGoods) = 10;

  // Both the caravan and its leader carry an acted mark, and both are cleared before the order
  // runs again.
  const auto season = [&] {
    caravan->ClearActedBit();
    leader->SetActed(false);
    caravan->ExecuteOrder();
    EXPECT_TRUE(caravan->HasActed());
  };
  int seasons = 0;
  // The travel time depends on the road, so the loop waits for the gold to appear instead of
  // counting on a fixed number of seasons. The limit ends it if the sale never comes, and the
  // assertion after it then fails.
  while (caravan->Gold() == 0 && seasons < 6) {
    season();
    ++seasons;
  }
  ASSERT_EQ(caravan->Gold(), 7200);  // (41 - 5) × 100 × 10 × 10 / 50
  EXPECT_EQ(m_city->ProductStock(kGoods), 50);
  EXPECT_EQ(m_market->TechLevel(CCity::kTechArchitecture), 32);
  EXPECT_EQ(m_market->ProductSupply(kGoods), 39);
  EXPECT_EQ(caravan->Goods(CCity::kTechScholarship), 80);
  // Gold back at zero is the sign of arrival, because the caravan hands it to the city on coming
  // home. The season count carries on from the first loop, so 12 bounds the whole round trip.
  while (caravan->Gold() != 0 && seasons < 12) {
    season();
    ++seasons;
  }
  EXPECT_TRUE(caravan->IsInHomeCity());
  EXPECT_EQ(m_city->Gold(), 7200);
  // The levels taken from the market teach the home city in turn: 80 against 20 is its largest
  // gap, so scholarship rises by 2.
  EXPECT_EQ(m_city->TechLevel(CCity::kTechScholarship), 22);
  EXPECT_EQ(caravan->Action(), kUnitActionTrade);  // the order stays
  EXPECT_TRUE(caravan->HasStandingOrder());
  // The next season it loads the rest and sells it: (41 - 19) × 50 × 100 / 50.
  season();
  EXPECT_EQ(m_city->ProductStock(kGoods), 0);
  EXPECT_FALSE(caravan->IsInHomeCity());
  EXPECT_EQ(caravan->Gold(), 2200);
  leader->SetUnit(kUnitIdNone);
}

}  // namespace
