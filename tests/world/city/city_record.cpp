/*
 * Checks the rules of the city record: how defence, soldiers, goods, technologies, titles, persons
 * and territory are limited, counted and looked up. The plain tests build a bare CCity, set its
 * state through the writable field accessors, then compare what the ordinary methods report. The
 * CityTest cases need the world, because their answers depend on other records: nations, kings,
 * armies, map cells or further cities. Writing a field directly skips the limits that the Add and
 * Set methods apply, so tests use it to reach states and edges quickly. Within one test the steps
 * build on each other, so moving a line can change later expectations.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "world/city/city_fixture.h"

// ---------------------------------------------------------------- defence, scale, capacity

TEST(CityDefence, CapacityAndScaleAtKeyDefences) {
  // Each row is a defence with the capacity and scale it must give. The capacities fit 8000 + 1500
  // * floor(sqrt(defence)): 99 has root 9 and gives 21500, 100 has root 10 and gives 23000. Rows
  // therefore sit on both sides of a square or of a hundred.
  struct Case {
    u16 defence;
    u16 capacity;
    u8 scale;
  };
  const Case cases[] = {
      {1, 9500, 1},    {3, 9500, 1},    {4, 11000, 1},   {99, 21500, 1},  {100, 23000, 1},
      {101, 23000, 2}, {200, 29000, 2}, {201, 29000, 3}, {400, 38000, 4}, {401, 38000, 5},
      {700, 47000, 7}, {701, 47000, 8}, {783, 48500, 8}, {784, 50000, 8}, {800, 50000, 8},
  };
  for (const Case& t : cases) {
    CCity city;
    city.DefenceField() = t.defence;
    EXPECT_EQ(city.MaxSoldiers(), t.capacity) << t.defence;
    // The static form must agree with the member, so a capacity can be worked out for a defence
    // without a city.
    EXPECT_EQ(CCity::CapacityOfDefence(t.defence), t.capacity) << t.defence;
    EXPECT_EQ(city.ScaleFromDefense(), t.scale) << t.defence;
  }
}

// Covers the values between the key rows: capacity may stay level or rise with defence but may not
// fall, and the scale is defence divided by 100, rounded up.
TEST(CityDefence, CapacityAndScaleOverTheWholeRange) {
  u16 lastCapacity = 0;
  for (u16 d = 1; d <= 800; ++d) {
    CCity city;
    city.DefenceField() = d;
    const u16 capacity = city.MaxSoldiers();
    EXPECT_GE(capacity, lastCapacity) << d;
    EXPECT_LE(capacity, 50000) << d;
    // 784 is 28 * 28, so the capacity first reaches 50000 there (8000 + 1500 * 28) and stays there
    // up to 800.
    EXPECT_EQ(capacity == 50000, d >= 784) << d;
    lastCapacity = capacity;
    EXPECT_EQ(city.ScaleFromDefense(), (d + 99) / 100) << d;
  }
}

// A new city starts at defence 1, so adding 99 lands exactly on 100, the last value of scale 1,
// and one more point opens scale 2. Scale() is read here without any separate update, so
// AddDefense has to leave it matching the new defence.
TEST(CityDefence, AddDefenseStopsAt800AndTheScaleFollows) {
  CCity city;
  city.AddDefense(99);
  EXPECT_EQ(city.Defence(), 100);
  EXPECT_EQ(city.Scale(), 1);
  city.AddDefense(1);
  EXPECT_EQ(city.Scale(), 2);
  city.AddDefense(0xFFFFFFFFu);  // no wrap
  EXPECT_EQ(city.Defence(), 800);
  EXPECT_EQ(city.Scale(), 8);
  // The displayed value is on a smaller range than the stored one: the full 800 shows as 160.
  EXPECT_EQ(city.DefenceDisplay(), 160);
}

// ---------------------------------------------------------------- soldiers and wounded

TEST(CitySoldiers, AddingStopsAtTheCapacity) {
  CCity city;  // defence 1: capacity 9500
  // AddSoldiers returns the resulting total and not the number added, which is why the full city
  // below still answers 9500.
  EXPECT_EQ(city.AddSoldiers(9000), 9000);
  EXPECT_EQ(city.AddSoldiers(0xFFFFFFFFu), 9500);
  EXPECT_EQ(city.AddSoldiers(10), 9500);  // full: the capacity, nothing changes
  // Wounded have the same limit but are counted apart from the soldiers: the city is already full
  // of soldiers and still takes 9500 wounded.
  EXPECT_EQ(city.AddWounded(20000), 9500);

  city.DefenceField() = 400;  // capacity 38000
  // The direct write goes past the capacity of 38000; ClampSoldiers is what brings the count back
  // after such a write.
  city.SoldiersField() = 40000;
  city.ClampSoldiers();
  EXPECT_EQ(city.Soldiers(), 38000);
}

// The number moved is the smallest of the request, the wounded present and the room left. With
// 9000 soldiers, 2000 wounded and a request for 2000, the room is 500, so the result is 9500
// soldiers and 1500 wounded. Whatever leaves one count must arrive in the other.
TEST(CitySoldiers, ReturnWoundedMovesOnlyWhatThereIsAndWhatFits) {
  struct Case {
    u16 soldiers, wounded;
    u32 n;
    u16 soldiersAfter, woundedAfter;
  };
  const Case cases[] = {
      {1000, 300, 200, 1200, 100},   // an ordinary return
      {1000, 300, 5000, 1300, 0},    // more than the wounded: no soldiers from nothing
      {9000, 2000, 2000, 9500, 1500},  // more than the room left
      {9500, 2000, 100, 9500, 2000},   // full: nothing moves
      {9400, 50, 1000, 9450, 0},       // both limits
  };
  for (const Case& t : cases) {
    CCity city;  // capacity 9500
    city.SoldiersField() = t.soldiers;
    city.WoundedField() = t.wounded;
    city.ReturnWounded(t.n);
    EXPECT_EQ(city.Soldiers(), t.soldiersAfter) << t.soldiers << " " << t.wounded << " " << t.n;
    EXPECT_EQ(city.Wounded(), t.woundedAfter) << t.soldiers << " " << t.wounded << " " << t.n;
  }
}

// ---------------------------------------------------------------- prices and products

TEST(CityProducts, PriceLabelsBySupply) {
  // The label goes up as the supply goes down, in bands of ten: 0 to 9 is the dearest, 30 to 39 is
  // low, and 40 alone has the cheapest label. Rows take both ends of each band.
  struct Case {
    u8 supply;
    const char* label;
  };
  const Case cases[] = {{0, "최고"},  {9, "최고"},  {10, "높음"}, {19, "높음"}, {20, "보통"},
                        {29, "보통"}, {30, "낮음"}, {39, "낮음"}, {40, "최저"}};
  for (const Case& t : cases) {
    EXPECT_STREQ(SupplyPriceLabel(t.supply), t.label) << int(t.supply);
    CCity city;
    city.SetProductSupply(7, t.supply);
    // The city's own label must match the free function for the supply just stored.
    EXPECT_STREQ(city.PriceLabel(7), t.label) << int(t.supply);
  }
}

TEST(CityProducts, StockAndSupplyLimits) {
  CCity city;
  city.AddProductStock(3, 150);
  // The largest u32 on top of 150 would wrap in a plain 32-bit sum; the stock must stop at 200
  // instead.
  city.AddProductStock(3, 0xFFFFFFFFu);
  EXPECT_EQ(city.ProductStock(3), 200);
  // Taking more than is there empties the stock and must not wrap below zero.
  city.TakeProductStock(3, 250);
  EXPECT_EQ(city.ProductStock(3), 0);
  city.SetProductSupply(3, 99);
  EXPECT_EQ(city.ProductSupply(3), 40);
  city.AddProductStock(4, 9);
  city.AddProductStock(30, 1);
  // Product 3 is back at 0 and no longer counts, which leaves products 4 and 30 with 9 + 1 = 10
  // units. Index 30 is the last one that holds stock.
  EXPECT_EQ(city.StockedProductCount(), 2);
  EXPECT_EQ(city.TotalStock(), 10u);
  EXPECT_TRUE(city.HasAnyStock());
}

// Products can be named by index or by their world record, and both ways must reach the same slot.
// The second half covers the choice of a product to fetch from another city: among those the other
// city stocks, the one with the lowest supply here.
TEST_F(CityTest, ProductsByRecordAndTheNeededProduct) {
  CCity* here = MakeCity(0, nullptr, CMapPoint(20, 20));
  CCity* other = MakeCity(1, nullptr, CMapPoint(40, 20));
  here->AddProductStock(*g_World.Product(6), 12);
  EXPECT_EQ(here->ProductStock(6), 12);
  EXPECT_EQ(here->ProductStock(*g_World.Product(6)), 12);
  here->SetProductSupply(*g_World.Product(6), 50);
  EXPECT_EQ(here->ProductSupply(6), 40);
  // The spare product record is the index none: reads 0, writes nothing.
  here->AddProductStock(*g_World.Product(31), 5);
  EXPECT_EQ(here->ProductStock(*g_World.Product(31)), 0);
  EXPECT_EQ(here->TotalStock(), 12u);

  EXPECT_EQ(here->MostNeededProductFrom(other), CCity::kNoProduct);  // the other has nothing
  // Putting all supplies at the maximum first means that only the products lowered below can win
  // the comparison.
  for (u8 p = 0; p < CCity::kProductKinds; ++p) here->SetProductSupply(p, 40);
  other->AddProductStock(2, 1);
  other->AddProductStock(9, 1);
  other->AddProductStock(12, 1);
  here->SetProductSupply(2, 10);
  here->SetProductSupply(9, 10);
  here->SetProductSupply(12, 30);
  here->SetProductSupply(20, 0);  // lowest, but the other holds none
  EXPECT_EQ(here->MostNeededProductFrom(other), 9);  // equal supplies: the later product
  // Now 9 against 10 is a strict difference, so the tie rule no longer applies and product 2 wins.
  here->SetProductSupply(2, 9);
  EXPECT_EQ(here->MostNeededProductFrom(other), 2);
}

// ---------------------------------------------------------------- indexes one past the end

TEST(CityIndexes, OnePastTheEndReadsZeroAndKeepsNothing) {
  // The arrays are filled first so that a stray write into a neighbouring slot would show up in
  // the totals or in the last valid slot.
  CCity city;
  for (u32 i = 0; i < CCity::kTechCount; ++i) city.TechLevelField(i) = 10;
  for (u32 i = 0; i < CCity::kCultureSlots; ++i) city.CultureItemSlotField(i) = 3;

  // The writable accessor must accept an index one past the end, yet the value may not survive:
  // the next read gives 0 and the total stays at 10 * 10 = 100.
  city.TechLevelField(10) = 99;
  EXPECT_EQ(city.TechLevelField(10), 0);
  EXPECT_EQ(city.TechLevel(10), 0);
  EXPECT_EQ(city.TechTotal(), 100u);
  EXPECT_EQ(city.RaiseTech(10, 50), 0);
  EXPECT_EQ(city.TechTotal(), 100u);

  city.ProductStockField(31) = 7;
  city.ProductStateField(31) = 7;
  EXPECT_EQ(city.ProductStock(31), 0);
  EXPECT_EQ(city.ProductSupply(31), 0);
  EXPECT_EQ(city.ProductStockField(31), 0);
  city.AddProductStock(31, 50);
  EXPECT_EQ(city.TotalStock(), 0u);

  city.CultureItemSlotField(8) = 5;
  EXPECT_EQ(city.CultureItemSlot(8), 0);
  EXPECT_EQ(city.CultureItemSlotField(8), 0);
  EXPECT_FALSE(city.HasCultureItem(5));
  // The last real slot still holds its 3, so the write to slot 8 did not reach it.
  EXPECT_EQ(city.CultureItemSlot(7), 3);
}

// ---------------------------------------------------------------- technologies and titles

TEST(CityTechnologies, LeadsAndCellKinds) {
  CCity city;
  CCity other;
  EXPECT_EQ(city.LeadingTech(), 0);  // all 0
  city.TechLevelField(3) = 40;
  city.TechLevelField(7) = 40;
  EXPECT_EQ(city.LeadingTech(), 3);  // the first of equals
  // The lead is the margin over the other city, not the level itself. Both margins are 40 at first
  // and the earlier technology wins; once the other has 30 in technology 3 that margin drops to 10
  // and technology 7 takes over.
  EXPECT_EQ(city.TechLeadOver(&other), 3);
  other.TechLevelField(3) = 30;
  EXPECT_EQ(city.TechLeadOver(&other), 7);
  other.TechLevelField(7) = 40;
  other.TechLevelField(3) = 40;
  // Equal levels are not a lead, so the answer is kNoTech even though both cities stand at 40.
  EXPECT_EQ(city.TechLeadOver(&other), CCity::kNoTech);
  for (u32 i = 0; i < CCity::kTechCount; ++i) city.TechLevelField(i) = 255;
  // Levels written directly as 255 still average to 200, the same ceiling that RaiseTech stops at.
  EXPECT_EQ(city.TechAverage(), 200);

  // Indexed by cell kind; 10 marks a kind without a technology, for which TechForCellKind must
  // return null. A caller has to test the pointer before using it.
  const u8 kinds[15] = {10, 0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 10, 4, 10, 10};
  for (u32 kind = 0; kind < 15; ++kind) {
    EXPECT_EQ(CCity::TechOfCellKind(kind), kinds[kind]) << kind;
    EXPECT_EQ(city.TechForCellKind(kind) != nullptr, kinds[kind] < 10) << kind;
  }
  // The pointer refers to the city's own level, not to a copy, so writing through it changes the
  // city.
  EXPECT_EQ(city.TechForCellKind(12), &city.TechLevelField(CCity::kTechNavigation));
}

// The result is 1 only when the level was below 20 before and is at least 20 after: 19 + 1 reports
// it, 20 + 5 does not. The level stops at 200, and a capped raise such as 0 + 500 still reports
// the crossing.
TEST(CityTechnologies, RaiseTechReportsTheFirstCrossingOf20) {
  struct Case {
    u8 from;
    u32 n;
    int result;
    u8 to;
  };
  const Case cases[] = {{18, 5, 1, 23}, {20, 5, 0, 25}, {5, 3, 0, 8}, {19, 1, 1, 20}, {195, 10, 0, 200}, {0, 500, 1, 200}};
  for (const Case& t : cases) {
    CCity city;
    city.TechLevelField(2) = t.from;
    EXPECT_EQ(city.RaiseTech(2, t.n), t.result) << int(t.from) << "+" << t.n;
    EXPECT_EQ(city.TechLevel(2), t.to) << int(t.from) << "+" << t.n;
  }
}

TEST_F(CityTest, TitlesAndTheirHolders) {
  CNation* n = MakeNation(1);
  CCity* unowned = MakeCity(0, nullptr, CMapPoint(10, 10));
  CCity* a = MakeCity(1, n, CMapPoint(30, 10));
  CCity* b = MakeCity(2, n, CMapPoint(50, 10));
  EXPECT_FALSE(a->HasFacility(10));
  // Titles run from 0 to 9, so setting title 10 must leave the city without any.
  a->SetTitle(10, true);
  EXPECT_FALSE(a->HasAnyTitle());
  // This city comes first in the table and holds the same title, so a search that ignored
  // ownership would return it instead of b.
  unowned->SetTitle(4, true);
  b->SetTitle(4, true);
  b->SetTitle(9, true);
  EXPECT_EQ(FindCityWithFacility(4), b);  // the unowned holder is skipped
  EXPECT_EQ(FindCityWithFacility(2), nullptr);
  EXPECT_EQ(b->FacilityCount(), 2);
  EXPECT_TRUE(b->HasPort());
  EXPECT_TRUE(b->HasCraftsWorkshop());
  b->SetTitle(4, false);
  EXPECT_FALSE(b->HasFacility(4));
}

// ---------------------------------------------------------------- look-ups

TEST_F(CityTest, OwnerKingCapitalAndNames) {
  CNation* n = MakeNation(3);
  CCity* capital = MakeCity(4, n, CMapPoint(20, 20));
  CCity* other = MakeCity(5, n, CMapPoint(40, 20));
  CCity* free = MakeCity(6, nullptr, CMapPoint(60, 20));
  CGeneral* king = MakeGeneral(3, capital);
  capital->SetName("Kyoto");
  n->SetName("Yamato");

  u8 index = 0;
  // Index gives its answer twice, as the return value and through the reference argument, and the
  // two must agree.
  EXPECT_EQ(other->Index(index), 5);
  EXPECT_EQ(index, 5);
  // Record 80 is the spare city; its index also stands for no city, as the cleared delegation
  // target below shows.
  EXPECT_EQ(g_World.City(80)->Index(index), 80);
  EXPECT_EQ(capital->OwnerNation(), n);
  EXPECT_EQ(capital->OwnerKing(), king);
  EXPECT_TRUE(capital->IsCapital());
  EXPECT_FALSE(other->IsCapital());
  EXPECT_EQ(free->OwnerNation(), nullptr);
  EXPECT_FALSE(capital->IsPlayerCity());
  // Whether a city is the player's depends on its nation, so the same city changes its answer
  // without being touched.
  MakePlayer(n);
  EXPECT_TRUE(capital->IsPlayerCity());
  EXPECT_TRUE(other->HasOtherCities());
  EXPECT_FALSE(free->HasOtherCities());

  char buffer[CCity::kFullNameSize];
  EXPECT_STREQ(capital->FormatFullName(buffer), "Yamato Kyoto");
  // Without an owner there is no nation name in front, and the text is just the city's own name.
  EXPECT_STREQ(free->FormatFullName(buffer), "City");

  EXPECT_EQ(FindCityByCode(6), other);  // codes are index + 1 here
  EXPECT_TRUE(CityCodeExists(7));
  EXPECT_FALSE(CityCodeExists(9));  // record 8 is not placed

  other->SetDelegationTarget(free);
  EXPECT_EQ(other->DelegationTarget(), free);
  EXPECT_EQ(other->DelegationTargetIndex(), 6);
  other->SetDelegationTarget(nullptr);
  EXPECT_EQ(other->DelegationTarget(), nullptr);
  EXPECT_EQ(other->DelegationTargetIndex(), 80);
}

// NearestCity takes a nation to restrict the search to and a city to leave out; null switches off
// either condition. The asking city is never its own answer, so with nation n and c excluded
// nothing remains and the result is null.
TEST_F(CityTest, NearestCityAndTheLeastAdvancedCity) {
  CNation* n = MakeNation(1);
  CCity* a = MakeCity(0, n, CMapPoint(20, 20));
  CCity* b = MakeCity(1, nullptr, CMapPoint(23, 20));
  CCity* c = MakeCity(2, n, CMapPoint(30, 20));
  EXPECT_EQ(a->NearestCity(nullptr, nullptr), b);
  EXPECT_EQ(a->NearestCity(nullptr, b), c);
  EXPECT_EQ(a->NearestCity(n, nullptr), c);
  EXPECT_EQ(a->NearestCity(n, c), nullptr);

  // The city that comes first when the placed cities are sorted ascending by their totals.
  a->TechLevelField(0) = 30;
  b->TechLevelField(1) = 10;
  c->TechLevelField(2) = 10;
  EXPECT_TRUE(b->IsTopTechCity());  // equal to c, earlier in the table
  EXPECT_FALSE(c->IsTopTechCity());
  EXPECT_FALSE(a->IsTopTechCity());
  b->TechLevelField(1) = 11;
  EXPECT_TRUE(c->IsTopTechCity());
}

// ---------------------------------------------------------------- persons

TEST_F(CityTest, RankKeysAndTheSortOfTheGenerals) {
  // The rank key adds years of service, the three abilities and six times the loyalty, with 20
  // extra loyalty for sharing the king's culture. The plain general reaches 3 + 150 + 420 = 573
  // and the foreigner 1 + 270 + 300 = 571, so the bonus and the service outweigh much better
  // abilities. A child of the king gets 5500 on top, and the king has a fixed 30000.
  CNation* n = MakeNation(0);
  CCity* city = MakeCity(0, n, CMapPoint(20, 20));
  g_World.Area(1)->CultureZoneField() = 1;
  CGeneral* plain = MakeGeneral(10, city, 50, 50, 50);  // same culture as the king
  plain->LoyaltyField().Assign(50);
  CGeneral* foreigner = MakeGeneral(11, city, 90, 90, 90);
  foreigner->SetOriginArea(1);
  foreigner->LoyaltyField().Assign(50);
  CGeneral* son = MakeGeneral(12, city, 10, 10, 10);
  son->FatherField() = 0;
  // The king is added last, so finding him first after SortGenerals proves that the list was
  // really reordered.
  CGeneral* king = MakeGeneral(0, city);
  plain->ServiceYearField().Assign(g_World.Year() - 2);  // 3 years of service

  EXPECT_EQ(CCity::GeneralRankKey(king), 30000u);
  EXPECT_EQ(CCity::GeneralRankKey(plain), 3u + 150u + 6u * 70u);
  EXPECT_EQ(CCity::GeneralRankKey(foreigner), 1u + 270u + 6u * 50u);
  EXPECT_EQ(CCity::GeneralRankKey(son), 5500u + 1u + 30u + 6u * 20u);

  city->SortGenerals();
  ASSERT_EQ(city->GeneralCount(), 4);
  EXPECT_EQ(city->Lord(), king);
  EXPECT_EQ(city->Persons().GetAt(1), son);
  EXPECT_EQ(city->Persons().GetAt(2), plain);
  EXPECT_EQ(city->Persons().GetAt(3), foreigner);

  // MakeLord puts the general at the front and keeps the others in order behind him, so the king
  // is lord again once the foreigner is removed.
  city->MakeLord(foreigner);
  EXPECT_EQ(city->Lord(), foreigner);
  EXPECT_TRUE(city->RemoveGeneral(foreigner));
  // The second removal finds nobody and reports false.
  EXPECT_FALSE(city->RemoveGeneral(foreigner));
  EXPECT_EQ(city->Lord(), king);
}

TEST_F(CityTest, BestGeneralsByTheirKeys) {
  CNation* n = MakeNation(0);
  CCity* city = MakeCity(0, n, CMapPoint(20, 20));
  constexpr u32 kGenerals = kPersonQueryInUse | kPersonQueryKindGeneral;
  CGeneral* a = MakeGeneral(10, city, 0, 0, 0);
  // Age counts the birth year as one, so a birth next year gives age 0 and a birth 29 years ago
  // gives 30. With all abilities 0 as well, these two generals have nothing to score with.
  a->SetBirthYear(g_World.Year() + 1);  // age 0
  CGeneral* b = MakeGeneral(11, city, 0, 0, 0);
  b->SetBirthYear(g_World.Year() + 1);
  EXPECT_EQ(city->BestGeneralByPolitics(kGenerals, 0), nullptr);  // key 0 never wins

  CGeneral* c = MakeGeneral(12, city, 60, 20, 70);
  CGeneral* d = MakeGeneral(13, city, 60, 90, 10);
  c->SetBirthYear(g_World.Year() - 29);  // 30
  d->SetBirthYear(g_World.Year() - 29);
  EXPECT_EQ(city->BestGeneralByPolitics(kGenerals, 0), c);  // equal keys: the first
  EXPECT_EQ(city->BestGeneralByBattle(kGenerals, 0), d);
  EXPECT_EQ(city->BestGeneralByWits(kGenerals, 0), c);
  EXPECT_EQ(city->BestGeneralByAbilities(kGenerals, 0), d);
  d->SetBirthYear(g_World.Year() - 39);  // older: the age decides
  EXPECT_EQ(city->BestGeneralByPolitics(kGenerals, 0), d);
  // The second argument is a minimum age: both generals have an ability of 60, but their ages are
  // 30 and 40, so 41 rules them out.
  EXPECT_EQ(city->BestGeneralByPolitics(kGenerals, 41), nullptr);

  EXPECT_EQ(city->WisestOtherGeneral(c, 0), d);
  EXPECT_EQ(city->WisestOtherGeneral(nullptr, 0), c);
  // Here the number is a minimum of wits instead, and the best general present has 70.
  EXPECT_EQ(city->WisestOtherGeneral(nullptr, 71), nullptr);
  // The first argument is left out, and so is the second when it is given. The better general c is
  // preferred to a and b, who joined earlier; with c and d both out, a wins the tie.
  EXPECT_EQ(city->OtherGeneral(d, nullptr), c);
  EXPECT_EQ(city->OtherGeneral(d, c), a);
}

TEST_F(CityTest, PersonCountsAndWhoMayMove) {
  CNation* n = MakeNation(0);
  CCity* capital = MakeCity(0, n, CMapPoint(20, 20));
  CCity* other = MakeCity(1, n, CMapPoint(40, 20));
  CGeneral* king = MakeGeneral(0, capital);
  EXPECT_FALSE(capital->CanMoveGenerals());  // one person
  CGeneral* g = MakeGeneral(10, capital);
  EXPECT_FALSE(capital->CanMoveGenerals());  // the king is among them
  MakeGeneral(11, other);
  MakeGeneral(12, other);
  // Two persons and no king are enough; in the capital the same head count was refused.
  EXPECT_TRUE(other->CanMoveGenerals());  // the king lives elsewhere
  EXPECT_TRUE(capital->HasServingGeneral());

  // A unit sent out: its leader leaves the generals and counts as a person of the city.
  CArmyUnit* army = MakeArmy(0, g, 300);
  // Sending a unit out takes two steps, removing the leader from the generals and adding the unit.
  // Doing only one would lose him from PersonCount or count him twice.
  capital->RemoveGeneral(g);
  capital->AddUnit(army);
  EXPECT_EQ(capital->GeneralCount(), 1);
  EXPECT_EQ(capital->LedUnitCount(), 1);
  EXPECT_EQ(capital->PersonCount(), 2);
  EXPECT_TRUE(capital->HasUnitOf(g));
  EXPECT_FALSE(capital->HasUnitOf(king));
  EXPECT_EQ(capital->UnitCount(), 1);
  // Soldiers are counted by where their leader is: the 300 belong to the field army while he is
  // out, and the generals at home have none.
  EXPECT_EQ(capital->FieldArmySoldiers(), 300u);
  EXPECT_EQ(capital->GeneralsArmySoldiers(), 0u);

  EXPECT_TRUE(capital->HasActiveGeneral());
  king->SetActed();
  // The leader in the field has not acted, but he does not count; only generals in the city do,
  // and the king was the last one.
  EXPECT_FALSE(capital->HasActiveGeneral());
  capital->FoodRef() = 10;
  capital->GoldField() = 10;
  // A trade needs a general who can still act, even when both food and gold are there.
  EXPECT_FALSE(capital->CanTradeFoodForGold());
  king->SetActed(false);
  EXPECT_TRUE(capital->CanTradeFoodForGold());
  EXPECT_TRUE(capital->CanTradeGoldForFood());
  capital->GoldField() = 50000;
  // Gold is already full at 50000, so selling food for more gold is refused.
  EXPECT_FALSE(capital->CanTradeFoodForGold());
}

// ---------------------------------------------------------------- territory and road links

TEST_F(CityTest, TerritoryCellsAndMarks) {
  CNation* n = MakeNation(0);
  CCity* city = MakeCity(0, n, CMapPoint(20, 20));  // scale 1: radius 3
  EXPECT_EQ(city->TerritoryRadius(), 3);
  // The radius is the scale plus 2: scale 1 gives 3 and scale 8 gives 10.
  EXPECT_EQ(city->TerritoryRadius(8), 10);
  EXPECT_EQ(g_World.City(1)->TerritoryRadius(), 2);  // unowned
  // The cells must be claimed before they are collected, since CollectTerritory goes by ownership
  // on the map and not just by distance.
  city->ClaimTerritory();
  CMapPointList cells;
  const int all = city->CollectTerritory(cells, false);
  EXPECT_GT(all, 20);
  const CMapPoint village = AddFacility(city, 0, 2, 11);
  AddFacility(city, 1, 1, 11);
  AddFacility(city, 0, -2, 12);
  const CMapPoint far(40, 40);
  Map().PlaceFacility(far, 11, 1, 0);  // not in the territory
  // With true only cells that carry a facility are collected: the two of kind 11 and the one of
  // kind 12. The one at the far point is left out.
  EXPECT_EQ(city->CollectTerritory(cells, true), 3);
  EXPECT_EQ(city->VillageCount(true), 2);
  EXPECT_EQ(city->PortCount(false), 1);

  g_World.Area(0)->PlagueField() = 1;
  EXPECT_TRUE(city->IsPlagued());
  // The true argument leaves out villages stopped by the plague, while false counts them
  // regardless.
  EXPECT_EQ(city->VillageCount(true), 0);
  EXPECT_EQ(city->VillageCount(false), 2);
  city->SetTitle(8, true);  // the hospital keeps the plague out of the count
  EXPECT_EQ(city->VillageCount(true), 2);

  EXPECT_FALSE(city->HasBlightedCell());
  city->MarkPoorHarvest();
  EXPECT_TRUE(At(village).HasPoorHarvestMark());
  EXPECT_TRUE(city->HasBlightedCell());
  ClearPoorHarvest(city);
  EXPECT_FALSE(city->HasBlightedCell());
  city->MarkBumperHarvest();
  EXPECT_TRUE(city->HasBumperCell());
  EXPECT_FALSE(At(far).HasBumperHarvestMark());

  city->RecomputeTerritory();
  // After RecomputeTerritory the city holds no cells, although it had just been able to mark
  // harvests on them.
  EXPECT_EQ(city->CollectTerritory(cells, false), 0);
}

TEST_F(CityTest, RoadLinksAndUnlockedBranches) {
  CNation* n = MakeNation(0);
  CNation* m = MakeNation(1);
  CCity* a = MakeCity(0, n, CMapPoint(20, 20));
  CCity* b = MakeCity(1, n, CMapPoint(40, 20));
  CCity* c = MakeCity(2, m, CMapPoint(60, 20));
  EXPECT_FALSE(a->HasRoadToFriend());
  a->SetRoadLink(c);
  EXPECT_TRUE(a->IsRoadLinked(c));
  EXPECT_FALSE(a->HasRoadToFriend());  // no treaty: hostile
  // The treaty is entered on both sides, each nation holding the turns under the other's index.
  n->TreatyTurnsRef(1).Set(10);
  m->TreatyTurnsRef(0).Set(10);
  EXPECT_TRUE(a->HasRoadToFriend());

  c->UnlockBranch(6);
  b->UnlockBranch(7);
  // The treaty makes the road friendly but does not share branches; for that the linked city must
  // have the same owner.
  EXPECT_FALSE(a->HasBranchUnlocked(6));  // linked, but of another owner
  EXPECT_FALSE(a->HasBranchUnlocked(7));  // same owner, not linked
  a->SetRoadLink(b);
  EXPECT_TRUE(a->HasBranchUnlocked(7));
  a->UnlockBranch(9);
  EXPECT_FALSE(b->HasBranchUnlocked(9));  // the link is a's, not b's
}

TEST_F(CityTest, PersonsWithinReachOfTheCity) {
  CNation* n = MakeNation(0);
  CCity* city = MakeCity(0, n, CMapPoint(20, 20));
  const CMapPoint lake(20, 22);
  // The land type must be set before ClaimTerritory, because the claim passes over lake cells and
  // would otherwise take this one.
  At(lake).LandTypeAssign(kLandLake);  // never claimed: nobody's cell
  city->ClaimTerritory();
  ASSERT_FALSE(city->IsInTerritory(lake));
  ASSERT_TRUE(city->IsInTerritory(CMapPoint(21, 21)));

  CGeneral* lord = MakeGeneral(10, city);
  CGeneral* inside = MakeGeneral(11, city);
  CGeneral* onLake = MakeGeneral(12, city);
  onLake->PositionField() = lake;
  CGeneral* away = MakeGeneral(13, city);
  CArmyUnit* army = MakeArmy(0, away, 100);
  city->RemoveGeneral(away);
  city->AddUnit(army);
  away->PositionField() = CMapPoint(40, 40);
  CGeneral* outOfReach = MakeGeneral(14, city);
  outOfReach->PositionField() = CMapPoint(20, 28);
  EXPECT_EQ(city->Lord(), lord);

  CGeneralList list;
  // The lord is not listed, and neither are the leader who is away with his unit nor the general
  // eight cells off. The one on the lake is, so reach is wider than owned territory.
  EXPECT_EQ(city->PersonsInReach(list, kPersonQueryInUse | kPersonQueryKindGeneral), 2);
  EXPECT_EQ(list.GetAt(0), inside);
  EXPECT_EQ(list.GetAt(1), onLake);
  inside->SetActed();
  // Guests must also be able to act still, so the general who has just acted drops out.
  EXPECT_EQ(city->GuestsInReach(list), 1);
  EXPECT_EQ(list.GetAt(0), onLake);

  // Free persons standing in the territory who did not leave this owner.
  CGeneral* wanderer = g_World.General(20);
  wanderer->KindAssign(CGeneral::kKindFree);
  wanderer->PositionField() = CMapPoint(21, 21);
  CGeneral* deserter = g_World.General(21);
  deserter->KindAssign(CGeneral::kKindFree);
  deserter->PositionField() = CMapPoint(20, 21);
  // This person stands near the city but left nation 0, the present owner, and is therefore not
  // offered to it.
  deserter->SetFormerNation(0);
  CGeneral* stranger = g_World.General(22);
  stranger->KindAssign(CGeneral::kKindFree);
  stranger->PositionField() = CMapPoint(60, 60);
  EXPECT_EQ(city->FreePersonsInTerritory(list), 1);
  EXPECT_EQ(list.GetAt(0), wanderer);

  CUnitList units;
  EXPECT_EQ(city->ListInsideUnits(units), 0);  // the army is out
  CGeneral* captain = MakeGeneral(15, city);
  // The unit's leader stays among the generals, so it counts as inside; its acted bit then keeps
  // it out of the active list only.
  MakeArmy(1, captain, 50)->SetActedBit();
  EXPECT_EQ(city->ListInsideUnits(units), 1);
  EXPECT_EQ(city->ListActiveInsideUnits(units), 0);
  EXPECT_EQ(city->UnitCount(), 2);
  EXPECT_EQ(city->GeneralsArmySoldiers(), 50u);
  // Total troops take in the garrison, the 100 men in the field and the 50 inside.
  EXPECT_EQ(city->TotalTroops(), city->Soldiers() + 150u);
}
