#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "tools/datagen/world/MapWriter.h"
#include "world/map/construction_fixture.h"

namespace {

using maptest::CConstructionTest;

class RoadLinkTest : public CConstructionTest {
 protected:
  void SetUp() override {
    CConstructionTest::SetUp();
    for (u8 n = 0; n < 3; ++n) MakeNation(n);
    MakeTreaty(0, 2);  // nation 1 is hostile to both
  }

  // City c of the owner on the site, in the world's city list, its cell a city site with
  // roads toward every neighbour (as the map places cities).
  static CCity* PlaceCity(u8 c, u8 owner, const CMapPoint& site) {
    CCity* city = MakeCity(c, owner, site);
    At(site).RoadDirectionsAssign(kRoadDirectionsAll);
    g_World.CityList().AddTail(city);
    return city;
  }

  static bool Linked(const CCity* a, const CCity* b) { return a->IsRoadLinked(b) && b->IsRoadLinked(a); }
  static bool Unlinked(const CCity* a, const CCity* b) { return !a->IsRoadLinked(b) && !b->IsRoadLinked(a); }
};

TEST_F(RoadLinkTest, CitiesOfOneNationAreLinkedThroughAnEnemyCity) {
  const std::vector<CMapPoint> road = Walk(CMapPoint(20, 20), {{kDirectionSouthEast, 8}});
  CCity* a = PlaceCity(0, 0, road[0]);
  CCity* enemy = PlaceCity(1, 1, road[4]);
  CCity* b = PlaceCity(2, 0, road[8]);
  BuildRoad(road);
  g_World.City(0)->SetRoadLink(g_World.City(5));  // a stale link goes
  RebuildRoadLinks();
  EXPECT_TRUE(Linked(a, b));
  EXPECT_TRUE(Unlinked(a, enemy));
  EXPECT_TRUE(Unlinked(enemy, b));
  EXPECT_FALSE(a->IsRoadLinked(g_World.City(5)));
  EXPECT_FALSE(a->IsRoadLinked(a));
  EXPECT_TRUE(Map().AreCitiesRoadLinked(a, b));
  EXPECT_TRUE(Map().AreCitiesRoadLinked(a, enemy));
}

TEST_F(RoadLinkTest, OnlyCitiesOfFriendlyOwnersAreLinked) {
  const std::vector<CMapPoint> road = Walk(CMapPoint(20, 20), {{kDirectionSouthEast, 9}});
  CCity* own = PlaceCity(0, 0, road[0]);
  CCity* hostile = PlaceCity(1, 1, road[3]);
  CCity* treaty = PlaceCity(2, 2, road[6]);
  CCity* unowned = PlaceCity(3, CCity::kNoNation, road[9]);
  BuildRoad(road);
  RebuildRoadLinks();
  EXPECT_TRUE(Unlinked(own, hostile));
  EXPECT_TRUE(Linked(own, treaty));
  EXPECT_TRUE(Unlinked(hostile, treaty));
  EXPECT_TRUE(Unlinked(own, unowned));
  EXPECT_TRUE(Unlinked(treaty, unowned));
}

TEST_F(RoadLinkTest, ACityWithoutARoadExitGetsNoLinks) {
  const std::vector<CMapPoint> road = Walk(CMapPoint(20, 20), {{kDirectionSouthEast, 4}});
  CCity* a = PlaceCity(0, 0, road[0]);
  CCity* b = PlaceCity(1, 0, road[4]);
  BuildRoad(road);
  // The road stops one cell short of b: the cell next to b has no road toward it.
  At(road[3]).RoadDirectionsAssign(RoadDirectionBitToward(road[3], road[2]));
  CCity* c = PlaceCity(2, 0, CMapPoint(60, 60));
  RebuildRoadLinks();
  EXPECT_TRUE(Unlinked(a, b));
  EXPECT_TRUE(Unlinked(a, c));
  EXPECT_TRUE(Unlinked(b, c));
  EXPECT_FALSE(Map().AreCitiesRoadLinked(a, b));
}

TEST_F(RoadLinkTest, PortCitiesAreLinkedBySeaWhenEachReachesItsPortByRoad) {
  Fill(kLandOcean);
  const std::vector<CMapPoint> west = Walk(CMapPoint(20, 40), {{kDirectionSouthEast, 3}});
  const std::vector<CMapPoint> east = Walk(CMapPoint(60, 40), {{kDirectionSouthEast, 3}});
  for (const CMapPoint& p : west) At(p).LandTypeAssign(kLandPlain);
  for (const CMapPoint& p : east) At(p).LandTypeAssign(kLandPlain);
  CCity* a = PlaceCity(0, 0, west[0]);
  CCity* b = PlaceCity(1, 0, east[0]);
  PlaceNode(0, west[3], {1}, true);
  PlaceNode(1, east[3], {0}, true);
  // The ports are bays: a port joins the road toward it from every side.
  BuildRoad(west);
  BuildRoad(east);
  RebuildRoadLinks();
  EXPECT_TRUE(Linked(a, b));
  EXPECT_TRUE(Map().AreCitiesRoadLinked(b, a));

  // No port at one end: no link.
  At(east[3]).FacilityKindAssign(kFacilityNone);
  RebuildRoadLinks();
  EXPECT_TRUE(Unlinked(a, b));
  At(east[3]).FacilityKindAssign(kFacilityPort);
  // A city that does not reach its port by road.
  At(west[1]).RoadDirectionsAssign(0);
  RebuildRoadLinks();
  EXPECT_TRUE(Unlinked(a, b));
  BuildRoad(west);

  // A link that runs one way is followed from the earlier city of the list only.
  g_World.SeaRouteNode(1)->SetLink(0, kSeaRouteLinkNone);
  EXPECT_TRUE(Map().AreCitiesRoadLinked(a, b));
  EXPECT_FALSE(Map().AreCitiesRoadLinked(b, a));
  RebuildRoadLinks();
  EXPECT_TRUE(Linked(a, b));
  g_World.CityList().RemoveAll();
  g_World.CityList().AddTail(b);
  g_World.CityList().AddTail(a);
  RebuildRoadLinks();
  EXPECT_TRUE(Unlinked(a, b));
}

TEST_F(RoadLinkTest, EarlierCitiesLinkTheCitiesTheyJoin) {
  // c0 reaches c1 and c2 over one-way sea links; c1 and c2 do not reach each other, yet the
  // shortcut through c0 links them.
  Fill(kLandOcean);
  const CMapPoint sites[3] = {CMapPoint(20, 40), CMapPoint(60, 40), CMapPoint(100, 40)};
  CCity* cities[3];
  for (u8 i = 0; i < 3; ++i) {
    const std::vector<CMapPoint> leg = Walk(sites[i], {{kDirectionSouthEast, 2}});
    for (const CMapPoint& p : leg) At(p).LandTypeAssign(kLandPlain);
    cities[i] = PlaceCity(i, i == 2 ? 2 : 0, sites[i]);
    PlaceNode(i, leg[2], {}, true);
    BuildRoad(leg);
  }
  g_World.SeaRouteNode(0)->SetLink(0, 1);
  g_World.SeaRouteNode(0)->SetLink(1, 2);
  RebuildRoadLinks();
  EXPECT_TRUE(Linked(cities[0], cities[1]));
  EXPECT_TRUE(Linked(cities[0], cities[2]));
  EXPECT_FALSE(Map().AreCitiesRoadLinked(cities[1], cities[2]));
  EXPECT_TRUE(Linked(cities[1], cities[2]));
}

// The rebuild searches once per city; the result must be what a search for every pair gives.
TEST_F(RoadLinkTest, OneSearchPerCityMatchesTheSearchOfEveryPair) {
  const CGeneratedMap generated = GenerateMap(kDefaultMapSeed);
  BuildGeneratedMapInWorld(generated, 0);
  const int count = GeneratedCityCount(0);
  for (u8 n = 0; n < 8; ++n) MakeNation(n);
  MakeTreaty(0, 1);
  MakeTreaty(2, 3);
  std::vector<CCity*> cities;
  for (int c = 0; c < count; ++c) {
    CCity* city = g_World.City(static_cast<u32>(c));
    city->OwnerNationField() = static_cast<u8>(c % 9 == 8 ? CCity::kNoNation : c % 8);
    city->Position() = generated.citySites[static_cast<std::size_t>(c)];
    g_World.CityList().AddTail(city);
    cities.push_back(city);
  }
  // Roads from every city to its two nearest neighbours, one way across the sea where needed.
  CMapPointList route;
  for (CCity* city : cities) {
    std::vector<std::pair<int, CCity*>> near;
    for (CCity* other : cities)
      if (other != city) near.emplace_back(MapDistance(city->Position(), other->Position()), other);
    std::sort(near.begin(), near.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (int k = 0; k < 2; ++k) {
      if (Map().PlanRoadRoute(city->Position(), near[static_cast<std::size_t>(k)].second->Position(), route,
                              g_World.Nation(city->OwnerIndex()), false) == 0)
        continue;
      std::vector<CMapPoint> cells(route.begin(), route.end());
      for (std::size_t i = 0; i + 1 < cells.size(); ++i)
        if (MapDistance(cells[i], cells[i + 1]) == 1) BuildRoad({cells[i], cells[i + 1]});
    }
  }
  RebuildRoadLinks();

  // The specified rebuild: a search for every pair not yet linked, after the shortcut.
  std::vector<std::vector<bool>> expected(cities.size(), std::vector<bool>(cities.size(), false));
  int links = 0;
  for (std::size_t i = 0; i < cities.size(); ++i) {
    const CNation* oi = cities[i]->OwnerNation();
    if (!oi || !Map().HasRoadExit(cities[i]->Position())) continue;
    for (std::size_t m = 0; m < i; ++m) {
      if (!expected[m][i]) continue;
      for (std::size_t j = i + 1; j < cities.size(); ++j) {
        const CNation* oj = cities[j]->OwnerNation();
        if (oj && !oi->IsHostileTo(oj) && expected[m][j]) expected[i][j] = expected[j][i] = true;
      }
    }
    for (std::size_t j = i + 1; j < cities.size(); ++j) {
      const CNation* oj = cities[j]->OwnerNation();
      if (expected[i][j] || !oj || oi->IsHostileTo(oj)) continue;
      if (Map().AreCitiesRoadLinked(cities[i], cities[j])) expected[i][j] = expected[j][i] = true;
    }
  }
  for (std::size_t i = 0; i < cities.size(); ++i)
    for (std::size_t j = 0; j < cities.size(); ++j) {
      EXPECT_EQ(cities[i]->IsRoadLinked(cities[j]), expected[i][j]) << i << " " << j;
      links += expected[i][j];
    }
  EXPECT_GT(links, 20);
}

}  // namespace
