/*
 * Pins down the order, counts and random draws of the world's pointer lists and map position
 * lists. Cities, persons and consorts are records of the global world, reset before each test; the
 * lists refer to them, and results are compared as record indexes. Sorting goes through numeric
 * keys and keeps the order of equal elements, and the nearest-city searches let the earlier entry
 * win a tie. Random picks are tested from a set generator state, which also shows whether a draw
 * was made. Some collectors empty their list first while others append, so the calls to
 * DeleteListItems between the checks matter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "world/Lists.h"
#include "world/World.h"

namespace {

// One step of the game's generator from a known state.
constexpr u32 NextState(u32 state) { return state * 214013u + 2531011u; }

class ListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReconstructWorld();
    w.ResetNations(0);
    w.ResetCities(0);
    w.ResetPersons(0);
    w.ResetWives(0);
    w.Map().Cells().fill(CMapCell());
    // Ages, years of service and years of marriage below are counted up to this year.
    w.YearField() = 1200;
  }

  // Leaving out the owner makes the city unowned. The record is only filled in, not added to the
  // world's city list, so a test that needs it there must add it.
  CCity* City(u32 i, s16 x, s16 y, u32 owner = kNationCount) {
    CCity* c = w.City(i);
    c->Position() = CMapPoint(x, y);
    c->OwnerNationField() = static_cast<u8>(owner);
    return c;
  }

  // One template serves city, general and consort lists, as IndexOf accepts a pointer to each of
  // these records.
  template <class List>
  static std::vector<int> Indexes(const List& list) {
    std::vector<int> out;
    for (const auto* p : list) out.push_back(g_World.IndexOf(p));
    return out;
  }
  static std::vector<CMapPoint> Points(const CMapPointList& list) { return {list.begin(), list.end()}; }

  CWorld& w = g_World;
};

// ---- the list itself ----

TEST_F(ListsTest, PositionsFindAndRemovalOfTheFirstMatch) {
  CCityList list;
  CCity* a = w.City(1);
  CCity* b = w.City(2);
  list.AddTail(a);
  list.AddTail(b);
  list.AddTail(a);
  // The same pointer may stand in a list more than once, so finding and removing have to settle
  // which one they mean.
  list.InsertAt(0, b);   // b a b a
  list.InsertAt(99, b);  // past the end appends
  EXPECT_EQ(Indexes(list), (std::vector<int>{2, 1, 2, 1, 2}));
  EXPECT_EQ(list.GetAt(-1), nullptr);
  // 5 is the count, one past the last position; like a negative position it gives null.
  EXPECT_EQ(list.GetAt(5), nullptr);
  EXPECT_EQ(list.Find(a), 1);
  // Only the a at position 1 goes; the later one moves from 3 to 2. An absent item leaves the list
  // alone and returns false.
  EXPECT_TRUE(RemoveListItem(list, a));
  EXPECT_EQ(Indexes(list), (std::vector<int>{2, 2, 1, 2}));
  EXPECT_FALSE(RemoveListItem(list, w.City(3)));
  EXPECT_EQ(list.Find(w.City(3)), -1);
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
}

// ---- the exchange sort ----

TEST_F(ListsTest, SortIsStableAscendingAndDescending) {
  struct Case {
    std::vector<u32> keys;
    bool descending;
    std::vector<int> order;  // positions of the original list
  };
  // City i stands at position i, so the expected indexes are the old positions. Descending is not
  // ascending reversed: for {2, 1, 2, 1, 0, 2} the three 2s still come out as 0, 2, 5. As signed
  // numbers 0xFFFFFFFF would be -1 and sort below 0.
  const Case cases[] = {
      {{3, 1, 3}, false, {1, 0, 2}},
      {{3, 1, 3}, true, {0, 2, 1}},
      {{0xFFFFFFFFu, 5, 0}, false, {2, 1, 0}},   // keys compare unsigned
      {{0xFFFFFFFFu, 5, 0x80000000u}, true, {0, 2, 1}},
      {{2, 1, 2, 1, 0, 2}, false, {4, 1, 3, 0, 2, 5}},
      {{2, 1, 2, 1, 0, 2}, true, {0, 2, 5, 1, 3, 4}},
      {{7, 7, 7, 7}, true, {0, 1, 2, 3}},
      {{1, 2, 3, 4}, true, {3, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    CCityList list;
    for (std::size_t i = 0; i < c.keys.size(); ++i) list.AddTail(w.City(static_cast<u32>(i)));
    int calls = 0;
    SortPtrListByKey(
        list,
        [&](const CCity* city, u32 argument) {
          ++calls;
          EXPECT_EQ(argument, 42u);
          return c.keys[w.IndexOf(city)];
        },
        42, c.descending);
    EXPECT_EQ(Indexes(list), c.order) << c.keys.size() << " " << c.descending;
    // The keys are fetched once before the sorting; asking again in each comparison would give a
    // higher count for the longer lists.
    EXPECT_EQ(calls, static_cast<int>(c.keys.size()));  // one key per element
  }
}

TEST_F(ListsTest, SortOfShortListsAsksNoKey) {
  CGeneralList list;
  int calls = 0;
  const auto key = [&](const CGeneral*) { return ++calls; };
  // With no element or just one there is nothing to compare, so the key function must not run.
  SortPtrListByItemKey(list, key, false);
  list.AddTail(w.General(4));
  SortPtrListByItemKey(list, key, true);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(list.GetAt(0), w.General(4));

  list.AddTail(w.General(2));
  SortPtrListByItemKey(list, [](const CGeneral* p) { return g_World.IndexOf(p); }, false);
  EXPECT_EQ(Indexes(list), (std::vector<int>{2, 4}));
}

TEST_F(ListsTest, CityKeys) {
  CCity* c = w.City(0);
  c->DefenceField() = 321;
  for (u8 t = 0; t < 10; ++t) c->TechLevelField(t) = static_cast<u8>(10 + t);
  c->GoldField() = 1000;
  c->FoodRef() = 2000;
  c->SoldiersField() = 3000;
  c->WoundedField() = 40;
  // Keys 0 to 14 read single fields, with the ten tech levels at 1 to 10. Key 15 is the sum of the
  // levels, 10 + 11 + ... + 19 = 145, and keys beyond that give 0.
  const u32 expected[] = {321, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 1000, 2000, 3000, 40, 145, 0};
  for (u32 key = 0; key <= 16; ++key) EXPECT_EQ(CCityList::KeyOf(c, key), expected[key]) << key;
  EXPECT_EQ(CCityList::KeyOf(c, 255), 0u);

  CCityList list;
  for (u32 i : {0u, 1u, 2u}) list.AddTail(w.City(i));
  w.City(1)->GoldField() = 5000;
  w.City(2)->GoldField() = 1000;  // ties with city 0
  list.SortByKey(11, true);
  EXPECT_EQ(Indexes(list), (std::vector<int>{1, 0, 2}));
  // Cities 0 and 2 tie at 1000 and keep their order in both directions.
  list.SortByKey(11, false);
  EXPECT_EQ(Indexes(list), (std::vector<int>{0, 2, 1}));
}

TEST_F(ListsTest, PersonKeysAndRankValue) {
  w.ResetNations(0);
  CNation* nation = w.Nation(0);
  // Status is measured against this king: the persons stand in city 0, which nation 0 owns.
  nation->KingIdField() = 1;
  City(0, 10, 10, 0);
  w.Area(3)->CultureZoneField() = 3;
  w.Area(4)->CultureZoneField() = 4;

  const auto person = [&](u32 i, u8 kind, u16 birth, u16 service, u8 area) {
    CGeneral* p = w.General(i);
    p->KindAssign(kind);
    p->SetCity(0);
    p->SetBirthYear(birth);
    p->ServiceYearField().Assign(service);
    p->SetOriginArea(area);
    return p;
  };
  CGeneral* king = person(1, CGeneral::kKindKing, 1160, 1180, 3);
  CGeneral* son = person(2, CGeneral::kKindGeneral, 1180, 1195, 3);
  son->FatherField() = 1;
  CGeneral* sameCulture = person(3, CGeneral::kKindGeneral, 1170, 1190, 3);
  CGeneral* otherCulture = person(4, CGeneral::kKindGeneral, 1170, 1199, 4);
  CGeneral* free = person(5, CGeneral::kKindFree, 1170, 1500, 3);
  // Moves him out of city 0, where the helper has put him.
  free->SetCity(80);
  king->FatherField() = 620;  // a dead father's id still links his sons
  CGeneral* brother = person(6, CGeneral::kKindGeneral, 1165, 1195, 4);
  brother->FatherField() = 620;
  CGeneral* sonInLaw = person(7, CGeneral::kKindGeneral, 1170, 1198, 4);
  sonInLaw->SetSonInLaw(true);

  struct Case {
    const CGeneral* p;
    u32 statusClass;
    u32 rank;
  };
  // The rank is (class + 1) × 500 minus the years, with both end years counted. Service since 1190
  // gives 1200 - 1190 + 1 = 11, so class 4 has 2500 - 11. The son is counted from his birth in
  // 1180, which gives 21 and not the 6 of his service. The step of 500 keeps the classes apart as
  // long as the years stay below it, and the king is fixed at 0.
  const Case cases[] = {
      {king, 0, 0},
      {son, 1, 1000 - 21},            // royal: by age
      {sameCulture, 4, 2500 - 11},    // by years of service
      {otherCulture, 5, 3000 - 2},
      {brother, 2, 1500 - 6},         // kin
      {sonInLaw, 3, 2000 - 3},
      {free, 255, 256 * 500 - 0},     // no class: no service counts
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CGeneralList::KeyOf(c.p, 6), c.statusClass) << w.IndexOf(c.p);
    EXPECT_EQ(CGeneralList::KeyOf(c.p, 7), c.rank) << w.IndexOf(c.p);
  }

  son->SetPolitics(50);
  son->SetBattle(60);
  son->SetWits(70);
  son->LoyaltyField().Assign(80);
  son->MeritField().Assign(90);
  // Key 5 is the sum of politics, battle and wits: 50 + 60 + 70 = 180.
  const u32 keys[] = {50, 60, 70, 80, 90, 180};
  for (u32 key = 0; key < 6; ++key) EXPECT_EQ(CGeneralList::KeyOf(son, key), keys[key]) << key;
  EXPECT_EQ(CGeneralList::KeyOf(son, 8), 0u);

  // Rank order: the king first, then the royal family, then by service.
  CGeneralList list;
  for (CGeneral* p : {free, otherCulture, sameCulture, sonInLaw, son, brother, king}) list.AddTail(p);
  // The smallest value comes first, so within a class more years put a person ahead. The free one,
  // with 128000, ends up last.
  list.SortByKey(7, false);
  EXPECT_EQ(Indexes(list), (std::vector<int>{1, 2, 6, 7, 3, 4, 5}));
  list.SortByKey(6, true);
  EXPECT_EQ(Indexes(list), (std::vector<int>{5, 4, 3, 7, 6, 2, 1}));
}

TEST_F(ListsTest, ConsortKeys) {
  w.Area(1)->CultureZoneField() = 1;
  w.Area(5)->CultureZoneField() = 5;
  CGeneral* husband = w.General(10);
  husband->KindAssign(CGeneral::kKindGeneral);
  husband->SetOriginArea(1);

  const auto consort = [&](u32 i, u16 husbandIndex, u16 married, u8 area) {
    CWife* c = w.Wife(i);
    c->StateAssign(CWife::kStateMarried);
    c->SetHusband(husbandIndex);
    c->MarriageYearField().Assign(married);
    c->SetOriginArea(area);
    return c;
  };
  CWife* near = consort(3, 10, 1195, 1);      // 6 years, same culture
  CWife* far = consort(4, 10, 1196, 5);       // 5 years, 4 apart
  CWife* widow = consort(5, 11, 1190, 1);     // husband not in use: years only
  CWife* single = consort(6, 500, 1190, 1);   // no husband link: 0
  CWife* ahead = consort(7, 10, 1201, 1);     // marriage year ahead
  // The key fits years × 10 + 9 - culture distance, with both end years counted: 6 × 10 + 9 = 69,
  // and 5 × 10 + 9 - 4 = 55. Without a husband in use the culture part falls away, leaving 11 × 10
  // = 110. A marriage year of 1201 counts as 0 years, so just the 9 remains.
  EXPECT_EQ(CWifeList::KeyOf(near, 1), 69u);
  EXPECT_EQ(CWifeList::KeyOf(far, 1), 55u);
  EXPECT_EQ(CWifeList::KeyOf(widow, 1), 110u);
  EXPECT_EQ(CWifeList::KeyOf(single, 1), 0u);
  EXPECT_EQ(CWifeList::KeyOf(ahead, 1), 9u);
  EXPECT_EQ(CWifeList::KeyOf(far, 0), 4u);
  EXPECT_EQ(CWifeList::KeyOf(far, 2), 0u);

  CWifeList list;
  for (CWife* c : {single, far, near, widow}) list.AddTail(c);
  list.SortByKey(1, true);
  EXPECT_EQ(Indexes(list), (std::vector<int>{5, 3, 4, 6}));
  // Key 0 puts the consorts back into record order.
  list.SortByKey(0, false);
  EXPECT_EQ(Indexes(list), (std::vector<int>{3, 4, 5, 6}));
}

// ---- picks ----

TEST_F(ListsTest, RandomListItemDrawsOnceFromTheCount) {
  CCityList list;
  SetRandomState(1234);
  EXPECT_EQ(RandomListItem(list), nullptr);
  EXPECT_EQ(RandomState(), 1234u);  // no draw for an empty list

  for (u32 i = 10; i < 15; ++i) list.AddTail(w.City(i));
  EXPECT_EQ(RandomListItem(list), w.City(13));  // Random(5) from 1234 is 3
  // Exactly one step of the generator: a second draw would shift later random results.
  EXPECT_EQ(RandomState(), NextState(1234));
}

TEST_F(ListsTest, RandomPickSkipsTheNationsCities) {
  CCityList list;
  list.AddTail(City(0, 1, 1, 2));
  list.AddTail(City(1, 2, 2, 5));
  list.AddTail(City(2, 3, 3));  // unowned
  list.AddTail(City(3, 4, 4, 2));
  list.AddTail(City(4, 5, 5, 7));
  list.AddTail(City(5, 6, 6, 3));

  SetRandomState(42);  // Random(4) from 42 is 3
  EXPECT_EQ(list.RandomPick(w.Nation(2)), w.City(5));  // candidates 1, 2, 4, 5
  SetRandomState(1234);  // Random(6) from 1234 is 0
  // With no nation to skip, the unowned city counts as well. Were it left out, five candidates
  // would remain, and 4068 % 5 = 3 would pick city 4.
  EXPECT_EQ(list.RandomPick(nullptr), w.City(0));

  CCityList own;
  own.AddTail(w.City(0));
  own.AddTail(w.City(3));
  SetRandomState(1234);
  // Both cities belong to the nation, so no candidate is left and the generator stays untouched.
  EXPECT_EQ(own.RandomPick(w.Nation(2)), nullptr);
  EXPECT_EQ(RandomState(), 1234u);
}

// ---- nearest cities ----

TEST_F(ListsTest, NearestToTiesAndSkips) {
  const CMapPoint at(20, 20);
  CCityList list;
  // Five columns along a row make a distance of 10, so one column counts 2.
  list.AddTail(City(0, 25, 20));  // distance 10
  list.AddTail(City(1, 22, 20));  // 4
  list.AddTail(City(2, 18, 20));  // 4, later
  list.AddTail(City(3, 20, 20));  // on the position
  // City 3 at distance 0 is passed over, and of the two at distance 4 the earlier in the list
  // wins. Skipping that one brings up the other.
  EXPECT_EQ(list.NearestTo(at, nullptr), w.City(1));
  EXPECT_EQ(list.NearestTo(at, w.City(1)), w.City(2));

  CCityList exclusion;
  exclusion.AddTail(w.City(1));
  exclusion.AddTail(w.City(2));
  EXPECT_EQ(list.NearestToExcept(at, exclusion), w.City(0));

  CCityList onIt;
  onIt.AddTail(City(4, 20, 20));
  onIt.AddTail(w.City(3));
  // Cities that stand on the position itself do not count, so a list with only such cities has no
  // nearest one.
  EXPECT_EQ(onIt.NearestTo(at, nullptr), nullptr);
  EXPECT_EQ(onIt.NearestToExcept(at, CCityList()), nullptr);
  EXPECT_EQ(CCityList().NearestTo(at, nullptr), nullptr);
}

TEST_F(ListsTest, NearestForeignAndCityAt) {
  CCity* home = City(0, 30, 30, 1);
  CCityList list;
  list.AddTail(home);
  list.AddTail(City(1, 31, 30, 1));  // nation a
  list.AddTail(City(2, 32, 30));     // unowned
  list.AddTail(City(3, 33, 30, 2));  // nation b
  list.AddTail(City(4, 36, 30, 4));  // distance 12
  list.AddTail(City(5, 24, 30, 5));  // distance 12, later
  // Cities of both given nations and unowned ones are skipped, though they are closer. Cities 4
  // and 5 tie at 12, and the earlier wins.
  EXPECT_EQ(list.NearestForeign(home, w.Nation(1), w.Nation(2)), w.City(4));
  EXPECT_EQ(list.NearestForeign(home, w.Nation(1), nullptr), w.City(3));
  // Without nations to skip, home itself is still left out, or its distance of 0 would win.
  EXPECT_EQ(list.NearestForeign(home, nullptr, nullptr), w.City(1));

  CCityList one;
  one.AddTail(w.City(4));
  // City 4 would qualify by owner and distance; the length of the list alone rules it out.
  EXPECT_EQ(one.NearestForeign(home, nullptr, nullptr), nullptr);  // fewer than two

  EXPECT_EQ(list.CityAt(CMapPoint(33, 30)), w.City(3));
  EXPECT_EQ(list.CityAt(CMapPoint(34, 30)), nullptr);
  CCityList unplaced;
  unplaced.AddTail(w.City(9));  // reset: at (-1, -1), not placed
  EXPECT_EQ(unplaced.CityAt(CMapPoint(-1, -1)), nullptr);
}

TEST_F(ListsTest, CollectByDistanceKeepsTheWorldOrderOnTies) {
  const CMapPoint at(50, 50);
  const struct {
    u32 city;
    s16 x;
  } placed[] = {{7, 54}, {3, 46}, {5, 51}, {1, 49}, {9, 50}};  // distances 8, 8, 2, 2, 0
  for (const auto& c : placed) w.CityList().AddTail(City(c.city, c.x, 50));
  CCityList list;
  list.AddTail(w.City(20));  // emptied first
  // Unlike NearestTo, this keeps the city on the position itself, at distance 0.
  EXPECT_EQ(list.CollectByDistance(at), 5);
  EXPECT_EQ(Indexes(list), (std::vector<int>{9, 5, 1, 7, 3}));

  // The world's own list may be sorted in place.
  EXPECT_EQ(w.CityList().CollectByDistance(at), 5);
  EXPECT_EQ(Indexes(w.CityList()), (std::vector<int>{9, 5, 1, 7, 3}));
}

// ---- map positions ----

TEST_F(ListsTest, CollectWithinCountsAndOrder) {
  CMapPointList list;
  // Rows are staggered: the neighbours of (10, 10) at distance 1 lie in rows 9 and 11, at columns
  // 9 and 10. Ring n has 4n cells, so the counts are 1 + 4 = 5 and 1 + 4 + 8 = 13. The order runs
  // column by column.
  EXPECT_EQ(list.CollectWithin(CMapPoint(10, 10), 1), 5);
  EXPECT_EQ(Points(list), (std::vector<CMapPoint>{{9, 9}, {9, 11}, {10, 9}, {10, 10}, {10, 11}}));
  DeleteListItems(list);
  EXPECT_EQ(list.CollectWithin(CMapPoint(10, 11), 2), 13);
  DeleteListItems(list);

  // Corners and edges keep only the cells on the map.
  EXPECT_EQ(list.CollectWithin(CMapPoint(0, 0), 1), 2);
  EXPECT_EQ(Points(list), (std::vector<CMapPoint>{{0, 0}, {0, 1}}));
  DeleteListItems(list);
  // Even rows reach column 249 but odd rows only 248, so (249, 223) is off the map and (248, 223)
  // is the one neighbour left.
  EXPECT_EQ(list.CollectWithin(CMapPoint(249, 224), 1), 2);  // the last cell of the map
  EXPECT_EQ(Points(list), (std::vector<CMapPoint>{{248, 223}, {249, 224}}));

  // n = 0 appends the centre, on the map or not; nothing is emptied.
  EXPECT_EQ(list.CollectWithin(CMapPoint(-1, -1), 0), 3);
  EXPECT_EQ(list.GetAt(2), CMapPoint(-1, -1));
}

TEST_F(ListsTest, CollectCornersAndRing) {
  CMapPointList list;
  EXPECT_EQ(list.CollectCorners(CMapPoint(10, 10), 2), 4);
  EXPECT_EQ(Points(list), (std::vector<CMapPoint>{{9, 8}, {9, 12}, {11, 8}, {11, 12}}));
  DeleteListItems(list);
  // From an odd row the diagonal neighbours lie at columns x and x + 1, from an even row at x - 1
  // and x.
  EXPECT_EQ(list.CollectCorners(CMapPoint(10, 11), 1), 4);  // odd row
  EXPECT_EQ(Points(list), (std::vector<CMapPoint>{{10, 10}, {10, 12}, {11, 10}, {11, 12}}));
  DeleteListItems(list);
  EXPECT_EQ(list.CollectCorners(CMapPoint(0, 0), 1), 1);
  EXPECT_EQ(list.GetAt(0), CMapPoint(0, 1));
  DeleteListItems(list);
  EXPECT_EQ(list.CollectCorners(CMapPoint(5, 5), 0), 1);
  // At this distance no corner is on the map; the 1 is the point left by the call before.
  EXPECT_EQ(list.CollectCorners(CMapPoint(5, 5), 100000), 1);

  EXPECT_EQ(CollectMapRing(list, CMapPoint(10, 10), 1), 4);  // emptied first
  // The counts alone would not show that the right cells were taken, so each distance is checked
  // too.
  for (const CMapPoint& p : list) EXPECT_EQ(MapDistance(p, CMapPoint(10, 10)), 1);
  EXPECT_EQ(CollectMapRing(list, CMapPoint(10, 10), 2), 8);
  for (const CMapPoint& p : list) EXPECT_EQ(MapDistance(p, CMapPoint(10, 10)), 2);
  EXPECT_EQ(CollectMapRing(list, CMapPoint(0, 0), 1), 1);
}

TEST_F(ListsTest, CollectAreaAndTerritoryRowByRow) {
  CWorldMap& map = w.Map();
  // Entered out of order on purpose: the result must follow rows, then columns, unlike
  // CollectWithin.
  for (CMapPoint p : {CMapPoint(5, 3), CMapPoint(2, 7), CMapPoint(7, 3), CMapPoint(248, 1)}) map.Cell(p).AreaAssign(9);
  map.CellXY(4, 4).AreaAssign(8);
  CMapPointList list;
  list.AddCopy(CMapPoint(1, 1));
  EXPECT_EQ(list.CollectArea(w.Area(9)), 4);
  EXPECT_EQ(Points(list), (std::vector<CMapPoint>{{248, 1}, {5, 3}, {7, 3}, {2, 7}}));
  EXPECT_EQ(list.CollectArea(nullptr), 0);

  City(3, 0, 0, 6);
  City(4, 0, 0, 2);
  map.CellXY(9, 2).TerritoryCityAssign(3);
  map.CellXY(1, 2).TerritoryCityAssign(4);
  map.CellXY(3, 1).TerritoryCityAssign(3);
  // A cell names a city and the city names its owner, so nation 6 gets the two cells of city 3.
  // Where the cities themselves stand plays no part.
  EXPECT_EQ(list.CollectTerritory(w.Nation(6)), 2);
  EXPECT_EQ(Points(list), (std::vector<CMapPoint>{{3, 1}, {9, 2}}));
  EXPECT_EQ(list.CollectTerritory(nullptr), 0);
}

TEST_F(ListsTest, SortByDistanceAndRandomValidPoint) {
  CMapPointList list;
  for (CMapPoint p : {CMapPoint(14, 10), CMapPoint(11, 10), CMapPoint(6, 10), CMapPoint(9, 10)}) list.AddCopy(p);
  list.SortByDistance(CMapPoint(10, 10), false);  // distances 8, 2, 8, 2
  EXPECT_EQ(Points(list), (std::vector<CMapPoint>{{11, 10}, {9, 10}, {14, 10}, {6, 10}}));
  // The ties keep their order in this direction too: (14, 10) stays before (6, 10).
  list.SortByDistance(CMapPoint(10, 10), true);
  EXPECT_EQ(Points(list), (std::vector<CMapPoint>{{14, 10}, {6, 10}, {11, 10}, {9, 10}}));

  CMapPointList mixed;
  // (249, 1) looks like a map position but lies in an odd row, which ends at column 248, so three
  // candidates remain.
  for (CMapPoint p : {CMapPoint(-1, -1), CMapPoint(3, 3), CMapPoint(249, 1), CMapPoint(4, 4), CMapPoint(5, 5)})
    mixed.AddCopy(p);
  CMapPoint out(7, 7);
  SetRandomState(99);  // Random(3) from 99 is 1: the second of the three on the map
  EXPECT_EQ(mixed.RandomValidPoint(out), CMapPoint(4, 4));
  EXPECT_EQ(out, CMapPoint(4, 4));

  CMapPointList offMap;
  offMap.AddCopy(CMapPoint(-1, -1));
  offMap.AddCopy(CMapPoint(249, 3));
  offMap.AddCopy(CMapPoint(0, 225));
  SetRandomState(99);
  // With no valid candidate the result is (-1, -1), nothing is drawn, and the list keeps its three
  // points.
  EXPECT_EQ(offMap.RandomValidPoint(out), CMapPoint(-1, -1));
  EXPECT_EQ(RandomState(), 99u);
  EXPECT_EQ(offMap.GetCount(), 3);
}

}  // namespace
