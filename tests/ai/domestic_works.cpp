// A planned city's works: the technology chosen, the cap by the generals dealt to works, and
// the sites its work units are sent to.
#include "ai/domestic_fixture.h"
#include "world/map/CellRules.h"

namespace {

using WorksTest = DomesticTest;

bool Holds(const CMapPointList& cells, const CMapPoint& p) {
  for (const CMapPoint& q : cells)
    if (q == p) return true;
  return false;
}

CMapPoint OrderCell(const CUnit* unit) {
  CMapPoint p;
  return unit->TargetPoint(p);
}

TEST_F(WorksTest, TechnologyChoice) {
  struct Case {
    const char* what;
    std::vector<u8> facilities;
    std::vector<u8> levels20;
    // Technology indices run from 0 to 9, so a choice of 10 stands for none.
    u8 choice;
  };
  const Case cases[] = {
      {"university and hospital: the hospital", {6, 8}, {}, 8},
      {"a facility wins over the levels", {3}, {9}, 3},
      {"levels below 20 and no facility: none", {}, {}, 10},
      {"one level of 20: that one", {}, {7}, 7},
      {"navigation has no facility", {}, {4}, 10},
  };
  for (const Case& c : cases) {
    // The same city serves each case, so titles and levels are cleared first. Otherwise the
    // hospital title of the first case would still be set in the second, which expects 3.
    m_city->TitlesField() = 0;
    // 19 is one short of the 20 that counts, so just the technologies listed in levels20 reach it.
    for (u32 t = 0; t < 10; ++t) m_city->TechLevelField(CTechIndex(t)) = 19;
    for (u8 t : c.facilities) m_city->SetTitle(t, true);
    for (u8 t : c.levels20) m_city->TechLevelField(CTechIndex(t)) = 20;
    m_plan->militaryOrders = 0;  // no work is started
    u8 count = 1;
    m_plan->OrderTechWorks(&count);
    EXPECT_EQ(m_plan->techChoice, c.choice) << c.what;
  }
}

TEST_F(WorksTest, TechnologyWorksReseedFromThePlannersSource) {
  m_city->SetTitle(8, true);
  SeedRandom(5);
  u8 count = 0;
  m_plan->OrderTechWorks(&count);
  EXPECT_EQ(RandomState(), 5u) << "no generals, no reseed";
  count = 1;
  m_plan->OrderTechWorks(&count);
  // The state is exactly 99 although it was 5 before the call, so the reseed replaces the old
  // state and no draw follows it inside the call.
  EXPECT_EQ(RandomState(), 99u);

  // By default the seed is the generator's own next draw: the same seed, the same game.
  ResetPlannerServices();
  SeedRandom(5);
  // The expected value is drawn first and the generator is then set back to 5, so the planner's
  // own draw starts from the same state and must give the same number.
  const u32 next = RandomRaw();
  SeedRandom(5);
  m_plan->OrderTechWorks(&count);
  EXPECT_EQ(RandomState(), next);
}

TEST_F(WorksTest, WorksMatchingTheGeneralsDealtStartNothing) {
  CGeneral* busy = Free(10);
  CWorkUnit* village = Worker(0, busy);
  SendOut(village, CMapPoint(21, 21));
  village->SetAction(CWorkUnit::kActionVillage);
  village->SetStandingOrder();
  Free(11);

  // The village work already out uses up a value of 1, so the call leaves n at 2 and takes no
  // second unit.
  m_plan->militaryOrders = 1;
  u8 n = 2;
  m_plan->OrderWorks(&n, 2);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(UsedWorkUnits(), 1);

  // With 3 there is room again. n falls from 2 to 0 while the units in use rise only from 1 to 2,
  // so the drop in n is not the number of works started.
  m_plan->militaryOrders = 3;
  m_plan->OrderWorks(&n, 2);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(UsedWorkUnits(), 2);
  EXPECT_EQ(g_DomesticOrderCounts.works[2], 1u);

  // A group that already has its workers takes nothing more.
  n = 1;
  m_plan->OrderWorks(&n, 2);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(UsedWorkUnits(), 2);
}

TEST_F(WorksTest, TheFirstPassTakesCellsNearTheUnitAwayFromTheCity) {
  // A territory wide enough that cells two away pass the first pass's distance rule.
  m_city->DefenceField() = 800;
  m_city->ScaleRef() = m_city->ScaleFromDefense();
  ClaimTerritory(m_city);
  // The plan has to be made after the scale is raised and the territory claimed, because the
  // radius and cells used below must be those of the wider territory.
  m_plan = CityPlanOf(m_city, m_nationPlan.get());
  m_plan->lord = m_king;
  ASSERT_GE(m_plan->radius, 4);
  CGeneral* worker = Free(10);
  CMapPoint first;
  for (u32 seed : {1u, 2u, 3u, 4u, 5u}) {
    CWorkUnit* unit = Worker(0, worker);
    // PlaceWork adds the chosen site to unitCells, as checked below. The list is emptied before
    // each run so that the site of one seed can't influence the next.
    m_plan->unitCells.RemoveAll();
    SeedRandom(seed);
    m_plan->PlaceWork(unit, 13);
    ASSERT_TRUE(unit->HasStandingOrder()) << seed;
    EXPECT_EQ(unit->Action(), CWorkUnit::kActionVillage);
    const CMapPoint site = OrderCell(unit);
    const int d = MapDistance(site, m_city->Position());
    // The two bounds pin d to exactly 2. One distance serves both rules because the unit stands in
    // the city, so its distance to the site is also the city's.
    EXPECT_GE(d, 2) << "never next to the city";
    EXPECT_LE(d, 2) << "within two of the unit, which stands in the city";
    EXPECT_TRUE(Holds(m_plan->unitCells, site));
    if (seed == 1) first = site;
    unit->Reset();
  }
  // The same draws give the same site.
  CWorkUnit* unit = Worker(0, worker);
  // A repeat needs the same start as the run with seed 1: a fresh unit in the city, an empty
  // unitCells and the same seed.
  m_plan->unitCells.RemoveAll();
  SeedRandom(1);
  m_plan->PlaceWork(unit, 13);
  EXPECT_EQ(OrderCell(unit), first);
}

TEST_F(WorksTest, TheFallbackIsTheFirstCellThatPassedTheTests) {
  // Rivers everywhere but one cell at the territory's edge, which both passes skip as too far.
  CMapPoint edge(-1, -1);
  for (const CMapPoint& p : m_plan->territory) {
    if (p == m_city->Position()) continue;
    // A negative x means no cell has been kept yet. Only the first cell found at the full radius
    // stays as it was; later ones at that distance become river like the rest.
    if (edge.x < 0 && MapDistance(p, m_city->Position()) == m_plan->radius) {
      edge = p;
      continue;
    }
    At(p).LandTypeAssign(kLandTypeFirstRiver);
  }
  ASSERT_GE(edge.x, 0);
  CWorkUnit* unit = Worker(0, Free(10));
  // No seed is set in this test: with a single cell able to take the work, the site can't depend
  // on the draws.
  m_plan->PlaceWork(unit, 12);
  ASSERT_TRUE(unit->HasStandingOrder());
  EXPECT_EQ(unit->Action(), CWorkUnit::kActionDowntown);
  EXPECT_EQ(OrderCell(unit), edge);
}

TEST_F(WorksTest, FailuresByWhereTheUnitStood) {
  struct Case {
    const char* what;
    bool onMap;
    bool noSite;  // else the extension is refused
    bool disbanded;
    bool sentHome;
  };
  const Case cases[] = {
      {"refused, on the map: disbanded", true, false, true, false},
      {"refused, in the city: kept", false, false, false, false},
      {"no site, on the map: disbanded", true, true, true, false},
      {"no site, in the city: sent home", false, true, false, true},
  };
  for (const Case& c : cases) {
    m_city->DefenceField() = c.noSite ? 100 : 800;  // walls at their height refuse an extension
    CGeneral* leader = Free(10);
    CWorkUnit* unit = Worker(0, leader);
    if (c.onMap) SendOut(unit, CMapPoint(24, 24));
    if (c.noSite)
      for (const CMapPoint& p : m_plan->territory) At(p).LandTypeAssign(kLandTypeFirstRiver);
    // Work 11 is the extension, refused at a defence of 800. Work 13 is the village, which needs a
    // cell and finds only rivers.
    m_plan->PlaceWork(unit, c.noSite ? 13 : 11);
    EXPECT_EQ(!unit->IsUsed(), c.disbanded) << c.what;
    // The leader stays the city's: in it, with his unit, or walking home in a move unit.
    const CUnit* led = leader->Unit();
    EXPECT_TRUE(m_city->HasGeneral(leader) || m_city->Units().Find(unit) >= 0 ||
                (UnitKindOf(led) == kUnitKindMove && m_city->Units().Find(led) >= 0))
        << c.what << ": the leader stays the city's";
    // A disbanded unit has no order left to check. Of the units that survive, the refused one
    // stays without an order and the one lacking a site gets a move order.
    if (!c.disbanded) {
      EXPECT_EQ(unit->HasStandingOrder(), c.sentHome) << c.what;
      if (c.sentHome) {
        EXPECT_EQ(unit->Action(), kUnitActionMove) << c.what;
      }
    }
    // The rivers are turned back to plain so that the next case starts from open land.
    for (const CMapPoint& p : m_plan->territory)
      if (p != m_city->Position()) At(p).LandTypeAssign(kLandPlain);
    // The next case takes general 10 and work unit 0 again, so a surviving unit is disbanded first
    // and its leader then leaves the city.
    if (unit->IsUsed()) unit->Disband(false, true);
    m_city->RemoveGeneral(leader);
  }
}

TEST_F(WorksTest, ThePortGoesWhereABayLacksOne) {
  CMapPoint bay(-1, -1);
  for (const CMapPoint& p : m_plan->territory)
    if (MapDistance(p, m_city->Position()) == 2) {
      bay = p;
      break;
    }
  // One cell at distance 2 is made a bay by hand, which gives the port a known site to be compared
  // with at the end.
  At(bay).LandTypeAssign(kLandTypeFirstBay);
  m_city->TechLevelField(CTechIndex(4)) = 20;  // navigation
  Free(10);
  Free(11);
  m_plan->militaryOrders = 3;
  u8 count = 2;
  m_plan->OrderPortWorks(&count);
  EXPECT_EQ(g_DomesticOrderCounts.works[4], 1u);
  const CUnit* port = nullptr;
  // OrderPortWorks doesn't hand back the unit it used, so the whole table is searched for a used
  // unit with the port action. The count of 1 checked above means there is one port order to find.
  for (u32 i = 0; i < kUnitTableCount; ++i)
    if (g_World.WorkUnit(i)->IsUsed() && g_World.WorkUnit(i)->Action() == CWorkUnit::kActionPort) port = g_World.WorkUnit(i);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(OrderCell(port), bay);
}

}  // namespace
