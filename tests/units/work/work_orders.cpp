#include <gtest/gtest.h>

#include <string>

#include "units/work/work_fixture.h"
#include "world/map/Road.h"
#include "world/map/Wall.h"

namespace {

class WorkOrdersTest : public WorkTest {
 protected:
  // An entrusted work unit with the job and the continue flag, no work in hand.
  CWorkUnit* Entrusted(u16 i, u16 person, const CMapPoint& at, u8 action, bool continueMode) {
    CWorkUnit* unit = Worker(i, Builder(person, m_city, kLeast), at);
    unit->SetOrder(action, kTargetKindNone, kTargetIdNone);
    unit->SetContinueFlag(continueMode);
    return unit;
  }
  static std::string Pass(CWorkUnit* unit) {
    unit->ClearActedBit();
    unit->Leader()->SetActed(false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(unit->ExecuteOrder(), 0);
    return testing::internal::GetCapturedStderr();
  }
};

// ---------------------------------------------------------------- extension

TEST_F(WorkOrdersTest, AContinueModeExtenderPicksTheNearestCityFewerThanFourAimAt) {
  m_city->DefenceField() = 800;
  CCity* near = MakeCity(2, m_nation, P(60, 50));
  CCity* far = MakeCity(3, m_nation, P(70, 50));
  MakeCity(4, m_enemy, P(56, 50));  // nearer, but another nation's
  CWorkUnit* unit = Entrusted(0, 10, Step(m_city->Position(), kDirectionSouthWest), 3, true);
  unit->SetTargetCity(m_city);  // complete: dropped by the recheck
  for (u16 k = 0; k < 4; ++k) {
    CWorkUnit* other = Worker(static_cast<u16>(1 + k), Builder(static_cast<u16>(20 + k), m_city, kLeast), P(40, 40 + 2 * k));
    other->SetOrder(3, kTargetKindCity, g_World.IndexOf(near));
  }
  Pass(unit);
  EXPECT_EQ(unit->TargetCity(), far);
  EXPECT_TRUE(unit->HasActed());
  // With three others aiming at it the nearer city is taken.
  g_World.WorkUnit(4)->ClearOrder(true);
  unit->ClearOrder(false);
  Pass(unit);
  EXPECT_EQ(unit->TargetCity(), near);
  // No city left below 800: reported, and the order and the continue flag end.
  near->DefenceField() = 800;
  far->DefenceField() = 800;
  unit->ClearOrder(false);
  const std::string told = Pass(unit);
  EXPECT_EQ(Shown(told, 2223), 1);
  EXPECT_EQ(unit->Action(), kUnitActionNone);
  EXPECT_FALSE(unit->HasContinueFlag());
  EXPECT_FALSE(unit->HasStandingOrder());
  EXPECT_TRUE(unit->HasActed());
}

TEST_F(WorkOrdersTest, AnExtenderBesideItsCityStaysPut) {
  const CMapPoint beside = Step(m_city->Position(), kDirectionSouthEast);
  CWorkUnit* unit = Entrusted(0, 10, beside, 3, false);
  unit->SetTargetCity(m_city);
  EXPECT_EQ(unit->WorkSite(), beside);  // its own cell scores 100, a free one 50
  Pass(unit);
  EXPECT_EQ(unit->Position(), beside);
  EXPECT_EQ(unit->WorkLeft(), 1000);
  EXPECT_TRUE(unit->HasActed());
  // The scores of the four neighbours: mountains 0, water 1, another extender 2, a stranger
  // 10, free 50; the best wins, the first of equals.
  const CMapPoint ne = Step(m_city->Position(), kDirectionNorthEast);
  const CMapPoint sw = Step(m_city->Position(), kDirectionSouthWest);
  const CMapPoint nw = Step(m_city->Position(), kDirectionNorthWest);
  CWorkUnit* walker = Entrusted(1, 11, P(60, 60), 3, false);
  walker->SetTargetCity(m_city);
  At(ne).LandTypeAssign(kLandMountains);
  At(sw).LandTypeAssign(kLandLake);
  At(nw).LandTypeAssign(kLandMountains);
  EXPECT_EQ(walker->WorkSite(), beside);  // the extender there scores 2, the lake 1
  At(sw).LandTypeAssign(kLandPlain);
  EXPECT_EQ(walker->WorkSite(), sw);
  PutOnMap(MakeArmy(5, MakeGeneral(30, m_enemyCity), 100), sw);
  EXPECT_EQ(walker->WorkSite(), sw);  // a stranger, 10, still beats the extender
  At(ne).LandTypeAssign(kLandPlain);
  EXPECT_EQ(walker->WorkSite(), ne);
  for (const CMapPoint& p : {ne, sw, nw, beside}) At(p).LandTypeAssign(kLandMountains);
  EXPECT_FALSE(IsMapPointInMap(walker->WorkSite()));
  // No site: the order ends.
  Pass(walker);
  EXPECT_EQ(walker->Action(), kUnitActionNone);
}

// ---------------------------------------------------------------- facility sites

TEST_F(WorkOrdersTest, PickFacilitySiteShunsSharedTargetsAndPrefersValue) {
  const CMapPoint from = P(50, 60);
  const CMapPoint a = P(51, 63);
  const CMapPoint b = P(52, 56);
  ASSERT_EQ(MapDistance(from, a), 3);
  ASSERT_EQ(MapDistance(from, b), 4);
  Land(a, kLandPlain, m_city);
  Land(b, kLandPlain, m_city);
  // Fields of level 2 beside b (themselves no candidates): its value 12 against a's 10.
  for (const u32 d : {kDirectionNorthEast, kDirectionNorthWest}) {
    Land(Step(b, d), kLandPlain, m_city, 1);
    At(Step(b, d)).FacilityLevelAssign(2);
  }
  ASSERT_EQ(Map().FacilityValue(1, 1, a.x, a.y), 10);
  ASSERT_EQ(Map().FacilityValue(1, 1, b.x, b.y), 12);
  CWorkUnit* unit = Entrusted(0, 10, from, 4, true);
  CMapPoint target;
  EXPECT_TRUE(unit->PickFacilitySite());
  EXPECT_EQ(unit->TargetPoint(target), b);  // 4 + 2 × 38 before 3 + 2 × 40
  // Another unit of the nation sent to b: 500 more.
  CWorkUnit* other = Entrusted(1, 11, P(70, 70), 4, false);
  other->SetTargetPoint(b);
  EXPECT_TRUE(unit->PickFacilitySite());
  EXPECT_EQ(unit->TargetPoint(target), a);
  // A unit standing on a costs 100: still less than the shared cell.
  PutOnMap(MakeArmy(5, MakeGeneral(30, m_city), 100), a);
  EXPECT_TRUE(unit->PickFacilitySite());
  EXPECT_EQ(unit->TargetPoint(target), a);
  // Another job is no competition, nor a unit inside its city.
  other->SetAction(14);
  EXPECT_TRUE(unit->PickFacilitySite());
  EXPECT_EQ(unit->TargetPoint(target), b);
  // Without the technology there is nothing to pick.
  m_city->TechLevelField(CCity::kTechAgriculture) = 19;
  EXPECT_FALSE(unit->PickFacilitySite());
  EXPECT_EQ(unit->TargetKind(), kTargetKindNone);
  EXPECT_EQ(unit->Action(), 4);
}

TEST_F(WorkOrdersTest, ARecheckDropsAFacilityTargetOthersHold) {
  const CMapPoint site = Land(P(54, 54), kLandPlain, m_city);
  CWorkUnit* unit = Entrusted(0, 10, P(60, 60), 14, true);
  unit->SetTargetPoint(site);
  unit->RecheckTarget();
  EXPECT_EQ(unit->TargetKind(), kTargetKindCell);
  CWorkUnit* other = Entrusted(1, 11, site, 13, false);
  other->SetTargetPoint(site);  // the same target, whatever its job
  unit->RecheckTarget();
  EXPECT_EQ(unit->TargetKind(), kTargetKindNone);
  EXPECT_EQ(unit->Action(), 14);
  other->ClearOrder(false);
  other->SetWorkLeft(10);  // a unit with work in hand stands there
  unit->SetTargetPoint(site);
  unit->RecheckTarget();
  EXPECT_EQ(unit->TargetKind(), kTargetKindNone);
  other->SetWorkLeft(0);
  At(site).TerritoryCityAssign(g_World.IndexOf(m_enemyCity));
  unit->SetTargetPoint(site);
  unit->RecheckTarget();
  EXPECT_EQ(unit->TargetKind(), kTargetKindNone);
  // Without the continue flag nothing is rechecked.
  unit->SetContinueFlag(false);
  unit->SetTargetPoint(site);
  unit->RecheckTarget();
  EXPECT_EQ(unit->TargetKind(), kTargetKindCell);
}

// ---------------------------------------------------------------- checks of the target

TEST_F(WorkOrdersTest, CheckTargetReportsWhatWentWrong) {
  CWorkUnit* unit = Entrusted(0, 10, P(60, 60), 4, false);
  const CMapPoint site = Land(P(54, 54), kLandPlain, m_city);
  const struct {
    const char* what;
    u8 action;
    u8 kind;
    u16 id;
    int result;
    u32 message;
  } cases[] = {
      {"a good cell", 4, kTargetKindCell, PackMapPoint(site), 0, 0},
      {"nobody's land", 4, kTargetKindCell, PackMapPoint(P(80, 80)), 1, 2220},
      {"another nation's city", 4, kTargetKindCell, PackMapPoint(m_enemyCity->Position()), 1, 2219},
      {"an own city", 4, kTargetKindCell, PackMapPoint(m_city->Position()), 2, 0},
      {"a city to extend lost", 3, kTargetKindCity, 1, 1, 2222},
      {"a city to extend out of range", 3, kTargetKindCity, 300, 1, 2222},
      {"a wall record gone", 16, kTargetKindWall, 0, 1, 9002},
      {"a road record gone", 20, kTargetKindRoad, 0, 1, 2224},
      {"a move", 49, kTargetKindCity, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    unit->SetOrder(c.action, c.kind, c.id);
    testing::internal::CaptureStderr();
    EXPECT_EQ(unit->CheckTarget(), c.result);
    const std::string told = testing::internal::GetCapturedStderr();
    if (c.message) {
      EXPECT_EQ(Shown(told, c.message), 1);
    }
  }
  At(site).ProductAssign(2);
  unit->SetOrder(4, kTargetKindCell, PackMapPoint(site));
  testing::internal::CaptureStderr();
  EXPECT_EQ(unit->CheckTarget(), 1);
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 2221), 1);
}

TEST_F(WorkOrdersTest, AFacilityAimedAtAnOwnCityEndsBesideIt) {
  CWorkUnit* unit = Entrusted(0, 10, Step(Step(m_city->Position(), kDirectionSouthEast), kDirectionSouthEast), 4, false);
  unit->SetTargetPoint(m_city->Position());
  const std::string told = Pass(unit);
  EXPECT_LE(MapDistance(unit->Position(), m_city->Position()), 1);
  EXPECT_EQ(Shown(told, 2218), 1);
  EXPECT_EQ(unit->Action(), kUnitActionNone);
  // In continue mode it keeps the job to pick sites around the city.
  unit->SetOrder(4, kTargetKindCell, PackMapPoint(m_city->Position()));
  unit->SetContinueFlag(true);
  EXPECT_EQ(Shown(Pass(unit), 2218), 0);
  EXPECT_EQ(unit->Action(), 4);
  EXPECT_EQ(unit->TargetKind(), kTargetKindNone);
}

// ---------------------------------------------------------------- the whole pass

TEST_F(WorkOrdersTest, AnEntrustedFacilityJobWalksAndStarts) {
  const CMapPoint site = Land(P(56, 56), kLandPlain, m_city);
  CWorkUnit* unit = Entrusted(0, 10, P(54, 54), 14, false);
  unit->SetTargetPoint(site);
  const u16 gold = m_city->Gold();
  Pass(unit);
  EXPECT_EQ(unit->Position(), site);
  EXPECT_EQ(unit->Action(), 14);
  EXPECT_GT(unit->WorkLeft(), 0);
  EXPECT_EQ(m_city->Gold(), gold - 100);
  // While the work counts down the unit only waits.
  const u16 work = unit->WorkLeft();
  Pass(unit);
  EXPECT_EQ(unit->WorkLeft(), work);
  EXPECT_TRUE(unit->HasActed());
  // Short of gold at the site: it waits, marked acted.
  unit->ClearOrder(false);
  unit->SetTargetPoint(site);
  m_city->GoldField() = 99;
  Pass(unit);
  EXPECT_EQ(unit->WorkLeft(), 0);
  EXPECT_TRUE(unit->HasActed());
  EXPECT_EQ(unit->TargetKind(), kTargetKindCell);
}

TEST_F(WorkOrdersTest, PassesWithoutATarget) {
  // Entrusted without the continue flag: it waits, acted.
  CWorkUnit* unit = Entrusted(0, 10, P(60, 60), 14, false);
  Pass(unit);
  EXPECT_TRUE(unit->HasActed());
  EXPECT_EQ(unit->Action(), 14);
  // A move order walks; a move without a target ends.
  unit->SetOrder(kUnitActionMove, kTargetKindCity, 0);
  Pass(unit);
  EXPECT_LT(MapDistance(unit->Position(), m_city->Position()), MapDistance(P(60, 60), m_city->Position()));
  unit->ClearOrder(false);
  unit->ClearStandingOrder();
  unit->SetAction(kUnitActionMove);
  Pass(unit);
  EXPECT_EQ(unit->Action(), kUnitActionNone);
  // Walls and roads in continue mode take the nation's first record.
  CWall* wall = g_World.Wall(3);
  CMapPointList points;
  points.AddCopy(P(60, 64));
  points.AddCopy(P(60, 65));
  ASSERT_EQ(wall->SetPath(m_nation, points), 1);
  CWorkUnit* mason = Entrusted(1, 11, P(60, 62), 16, true);
  EXPECT_TRUE(mason->PickNextTarget());
  EXPECT_EQ(mason->TargetWall(), wall);
  EXPECT_EQ(mason->WorkSite(), P(60, 64));
  CWorkUnit* roadman = Entrusted(2, 12, P(60, 62), 20, true);
  EXPECT_FALSE(roadman->PickNextTarget());  // no road of the nation
}

TEST_F(WorkOrdersTest, TheNextWallCellAvoidsOccupiedCells) {
  CWall* wall = g_World.Wall(0);
  CMapPointList points;
  for (const CMapPoint& p : {P(60, 60), P(60, 61), P(61, 62), P(61, 63)}) points.AddCopy(p);
  ASSERT_EQ(wall->SetPath(m_nation, points), 1);
  CWorkUnit* mason = Entrusted(0, 10, P(59, 59), 16, false);
  mason->SetTargetWall(wall);
  EXPECT_EQ(mason->NextWallCell(), P(60, 60));
  // An own army on the nearest cell: 30 + 150 more.
  PutOnMap(MakeArmy(5, MakeGeneral(30, m_city), 100), P(60, 60));
  EXPECT_EQ(mason->NextWallCell(), P(60, 61));
  // The next one built: skipped.
  Map().PlaceFacility(P(60, 61), kFacilityWall, 0, 0);
  EXPECT_EQ(mason->NextWallCell(), P(61, 62));
  // A foreign unit costs 30 + 20.
  PutOnMap(MakeArmy(6, MakeGeneral(31, m_enemyCity), 100), P(61, 62));
  EXPECT_EQ(mason->NextWallCell(), P(61, 63));
}

}  // namespace
