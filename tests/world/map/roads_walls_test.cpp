/*
 * Exercises the road and wall construction records against the world map. SetPath turns a list of
 * points into a planned course, and for roads it derives the direction bits of each cell from its
 * neighbours. Progress is read from the map: a cell counts as built once the map carries the roads
 * or the wall it needs, so the tests change map cells to move a record forward. Finished records
 * are freed for reuse, and clearing a record also ends the work orders aimed at it. Work units
 * refer to a record by target kind and number, which is why roads and walls with equal numbers
 * must be kept apart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "world/map/construction_fixture.h"

namespace {

using maptest::CConstructionTest;

class RoadWallTest : public CConstructionTest {
 protected:
  void SetUp() override {
    CConstructionTest::SetUp();
    MakeSide(0);
    MakeSide(1);
  }
};

// The bits are 1 north-east, 2 south-east, 4 south-west and 8 north-west. An end cell has only the
// bit toward its single neighbour; a cell in between has two.
TEST_F(RoadWallTest, ATwoCellRoadHasTheDirectionsTowardEachOther) {
  const std::vector<CMapPoint> course = Walk(CMapPoint(10, 10), {{kDirectionNorthEast, 1}});
  CRoad* road = g_World.Road(5);
  EXPECT_EQ(road->SetPath(ListOf(course)), 1);
  ASSERT_EQ(road->CellCount(), 2);
  EXPECT_EQ(road->Cell(0)->position, course[0]);
  EXPECT_EQ(road->Cell(0)->directions, 1);  // north-east
  EXPECT_EQ(road->Cell(1)->directions, 4);  // south-west
  // An index past the last cell yields null.
  EXPECT_EQ(road->Cell(2), nullptr);

  // The cells between the ends take the bits toward both neighbours.
  const std::vector<CMapPoint> bent = Walk(CMapPoint(10, 10), {{kDirectionSouthEast, 1}, {kDirectionSouthWest, 1}});
  // SetPath on a record that already has a course replaces its cells. The middle cell looks back
  // north-west (8) and on south-west (4).
  EXPECT_EQ(road->SetPath(ListOf(bent)), 1);
  EXPECT_EQ(road->Cell(0)->directions, 2);
  EXPECT_EQ(road->Cell(1)->directions, 8 | 4);
  EXPECT_EQ(road->Cell(2)->directions, 1);
  EXPECT_EQ(RoadDirectionBitsToward(bent[0], bent[1], bent[2]), 8 | 4);

  u8 index = 0;
  EXPECT_EQ(road->Index(index), 5);
  EXPECT_EQ(index, 5);
  // Index both returns the number and stores it in its argument. The slot at kRoadCount, one past
  // the last usable number, reports kRoadCount itself.
  EXPECT_EQ(g_World.Road(kRoadCount)->Index(index), kRoadCount);
  // Setting a road's path does not give it an owner; that is a separate step, unlike walls, whose
  // SetPath takes the nation.
  EXPECT_EQ(road->OwnerNation(), nullptr);
  road->SetOwner(1);
  EXPECT_EQ(road->OwnerNation(), g_World.Nation(1));
}

TEST_F(RoadWallTest, BuiltCellsAndAnAlreadyBuiltRoute) {
  const std::vector<CMapPoint> course = Walk(CMapPoint(20, 20), {{kDirectionSouthEast, 3}});
  CRoad* road = MakeRoad(2, 0, course);
  EXPECT_EQ(road->BuiltCellCount(), 0);
  EXPECT_FALSE(road->IsComplete());
  BuildRoad({course[0], course[1]});
  EXPECT_EQ(road->BuiltCellCount(), 1);  // the second cell still lacks its south-east road
  EXPECT_TRUE(road->IsCellBuilt(0));
  EXPECT_FALSE(road->IsCellBuilt(1));
  // An index outside the course is reported as not built.
  EXPECT_FALSE(road->IsCellBuilt(9));
  // A cell with more roads than the road asks for is built.
  At(course[1]).RoadDirectionsAssign(15);
  EXPECT_EQ(road->BuiltCellCount(), 2);
  // A bay counts as built whatever its bits.
  At(course[2]).LandTypeAssign(kLandTypeFirstBay + 1);
  EXPECT_TRUE(IsRoadCellBuilt(road->Cell(2)));
  EXPECT_FALSE(IsRoadCellBuilt(nullptr));
  EXPECT_EQ(road->BuiltCellCount(), 3);

  // A route whose every cell is built frees the record.
  BuildRoad(course);
  CRoad* again = g_World.Road(3);
  // The owner is set first to show that SetPath gives up the record even when it had been claimed.
  again->SetOwner(0);
  EXPECT_EQ(again->SetPath(ListOf(course)), 0);
  EXPECT_FALSE(again->InUse());
  EXPECT_EQ(again->CellCount(), 0);
  // A road without cells counts as complete, so completeness alone does not tell a finished road
  // from a free record; InUse does.
  EXPECT_TRUE(again->IsComplete());
}

TEST_F(RoadWallTest, ARouteOfFewerThanTwoCellsIsRefused) {
  CRoad* road = MakeRoad(4, 0, Walk(CMapPoint(20, 20), {{kDirectionSouthEast, 3}}));
  for (const std::vector<CMapPoint>& route : {std::vector<CMapPoint>{}, std::vector<CMapPoint>{CMapPoint(30, 30)}}) {
    // Each refusal frees the record, so it is claimed again before the next route. The first pass
    // also shows that the four cells from MakeRoad are dropped rather than kept.
    road->SetOwner(0);
    EXPECT_EQ(road->SetPath(ListOf(route)), 0) << route.size();
    EXPECT_FALSE(road->InUse());
    EXPECT_EQ(road->CellCount(), 0);
  }
}

// FindCell needs both the position and the exact direction bits, while FindCellAt looks at the
// position alone. On a miss both return null and set the index to the cell count, here 4, so the
// index may be used only after a hit.
TEST_F(RoadWallTest, FindingCells) {
  const std::vector<CMapPoint> course = Walk(CMapPoint(20, 20), {{kDirectionSouthEast, 3}});
  CRoad* road = MakeRoad(0, 0, course);
  u16 index = 99;
  // course[1] runs on south-east (2) and back north-west (8), so its bits are 10; asking for 2
  // alone does not match.
  EXPECT_EQ(road->FindCell(course[1], 10, &index), road->Cell(1));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(road->FindCell(course[1], 2, &index), nullptr);
  EXPECT_EQ(index, 4);
  EXPECT_EQ(road->FindCellAt(course[3], &index), road->Cell(3));
  EXPECT_EQ(index, 3);
  EXPECT_EQ(road->FindCellAt(CMapPoint(0, 0), &index), nullptr);
  EXPECT_EQ(index, 4);
}

// CompleteCell returns 1 only if the given cell with the given bits belongs to the road and the
// whole road is built. It then frees finished roads of other owners as well, while a road with
// work left stays.
TEST_F(RoadWallTest, CompletingACellClearsTheRoadAndEveryOtherCompleteOne) {
  const std::vector<CMapPoint> course = Walk(CMapPoint(20, 20), {{kDirectionSouthEast, 2}});
  CRoad* road = MakeRoad(0, 0, course);
  CRoad* other = MakeRoad(1, 1, Walk(CMapPoint(40, 40), {{kDirectionNorthEast, 1}}));
  CRoad* unfinished = MakeRoad(2, 1, Walk(CMapPoint(60, 60), {{kDirectionNorthEast, 1}}));
  BuildRoad({course[0], course[1]});
  BuildRoad(Walk(CMapPoint(40, 40), {{kDirectionNorthEast, 1}}));
  // The last cell has only the bit back north-west, 8. At this point the map joins just the first
  // two cells.
  EXPECT_EQ(road->CompleteCell(course[2], 8), 0);  // not complete yet
  BuildRoad(course);
  EXPECT_EQ(road->CompleteCell(course[2], 2), 0);  // no such cell
  EXPECT_EQ(road->CompleteCell(course[2], 8), 1);
  EXPECT_FALSE(road->InUse());
  EXPECT_FALSE(other->InUse());
  EXPECT_TRUE(unfinished->InUse());
}

TEST_F(RoadWallTest, RemovingCompletedRoadsAtAPoint) {
  const std::vector<CMapPoint> first = Walk(CMapPoint(20, 20), {{kDirectionSouthEast, 2}});
  const std::vector<CMapPoint> second = Walk(CMapPoint(40, 20), {{kDirectionSouthEast, 2}});
  CRoad* a = MakeRoad(0, 0, first);
  CRoad* b = MakeRoad(1, 0, second);
  BuildRoad(first);
  BuildRoad(second);
  // The point is a middle cell, so a road is found by any cell on its course. The other road is
  // just as complete but does not pass here and stays until the general removal.
  RemoveCompletedRoadsAt(first[1]);
  EXPECT_FALSE(a->InUse());
  EXPECT_TRUE(b->InUse());
  RemoveCompletedRoads();
  EXPECT_FALSE(b->InUse());
}

// The search returns another record with the same owner and the same cells. When there is none it
// returns its argument, so callers must compare the result with what they passed in rather than
// test for null.
TEST_F(RoadWallTest, DuplicateRoadsAndWalls) {
  const std::vector<CMapPoint> course = Walk(CMapPoint(20, 20), {{kDirectionSouthEast, 3}});
  CRoad* road = MakeRoad(0, 0, course);
  EXPECT_EQ(FindDuplicateRoad(road), road);
  CRoad* other = MakeRoad(6, 1, course);
  EXPECT_EQ(FindDuplicateRoad(road), road);  // another owner
  other->SetOwner(0);
  EXPECT_EQ(FindDuplicateRoad(road), other);
  EXPECT_TRUE(road->SameAs(*other));
  // The same cells laid the other way round carry the same bits.
  std::vector<CMapPoint> reversed(course.rbegin(), course.rend());
  // The course has the bits 2, 10, 10, 8. Laid backwards, each position still gets the same bits,
  // so the order of the cells does not matter.
  EXPECT_EQ(other->SetPath(ListOf(reversed)), 1);
  EXPECT_EQ(FindDuplicateRoad(road), other);
  // A longer course is another road.
  EXPECT_EQ(other->SetPath(ListOf(Walk(CMapPoint(20, 20), {{kDirectionSouthEast, 4}}))), 1);
  EXPECT_EQ(FindDuplicateRoad(road), road);
  EXPECT_EQ(FindDuplicateRoad(nullptr), nullptr);

  CWall* wall = g_World.Wall(0);
  CWall* twin = g_World.Wall(9);
  EXPECT_EQ(wall->SetPath(g_World.Nation(0), ListOf(course)), 1);
  EXPECT_EQ(FindDuplicateWall(wall), wall);
  // Wall cells carry no direction bits; the same set of points in a shuffled order is still a
  // duplicate.
  EXPECT_EQ(twin->SetPath(g_World.Nation(0), ListOf({course[2], course[0], course[3], course[1]})), 1);
  EXPECT_EQ(FindDuplicateWall(wall), twin);
  EXPECT_EQ(FindDuplicateWall(twin), wall);
  EXPECT_EQ(twin->SetPath(g_World.Nation(1), ListOf(course)), 1);
  EXPECT_EQ(FindDuplicateWall(wall), wall);
}

TEST_F(RoadWallTest, RoadBetweenTwoCities) {
  CCity* a = MakeCity(10, 0, CMapPoint(20, 20));
  CCity* b = MakeCity(11, 0, CMapPoint(20, 24));
  const std::vector<CMapPoint> course = Walk(CMapPoint(20, 20), {{kDirectionSouthEast, 2}, {kDirectionSouthWest, 2}});
  // Two steps south-east and two south-west end in the starting column four rows down, exactly on
  // the second city. The rest of the test depends on this, so it stops here if the geometry
  // differs.
  ASSERT_EQ(course.back(), CMapPoint(20, 24));
  MakeRoad(3, 1, course);
  // Road 3 joins the two cities but belongs to nation 1, so nation 0 has no road between them yet.
  EXPECT_EQ(FindRoadBetween(g_World.Nation(0), a, b), nullptr);
  // Laid from b to a, yet found with the cities given in either order.
  CRoad* road = MakeRoad(8, 0, std::vector<CMapPoint>(course.rbegin(), course.rend()));
  EXPECT_EQ(FindRoadBetween(g_World.Nation(0), a, b), road);
  EXPECT_EQ(FindRoadBetween(g_World.Nation(0), b, a), road);
  EXPECT_EQ(FindRoadBetween(g_World.Nation(0), a, g_World.City(12)), nullptr);
}

// Only generals 100 and 101 count at first. The others each fail one condition: nation, target
// number, target kind or standing order.
TEST_F(RoadWallTest, WorkerCountsSkipTheExcludedPersonAndOtherNations) {
  CRoad* road = MakeRoad(3, 0, Walk(CMapPoint(20, 20), {{kDirectionSouthEast, 3}}));
  MakeWorker(0, 100, 0, 19, kTargetKindRoad, 3);
  MakeWorker(1, 101, 0, 20, kTargetKindRoad, 3);
  MakeWorker(2, 102, 1, 20, kTargetKindRoad, 3);  // another nation's general
  MakeWorker(3, 103, 0, 20, kTargetKindRoad, 4);  // another road
  MakeWorker(4, 104, 0, 16, kTargetKindWall, 3);  // a wall of the same index
  CWorkUnit* idle = MakeWorker(5, 105, 0, 20, kTargetKindRoad, 3);
  idle->ClearStandingOrder();
  EXPECT_EQ(road->WorkerCount(nullptr), 2);
  EXPECT_EQ(road->WorkerCount(g_World.General(100)), 1);
  // A unit whose general's slot is free no longer counts, although its order still points at the
  // road.
  g_World.General(101)->KindAssign(CGeneral::kKindFreeSlot);
  EXPECT_EQ(road->WorkerCount(nullptr), 1);
  // With no owner there is no nation to match the workers against, so the count is 0 even though
  // general 100 still has the order.
  road->SetOwner(kRoadOwnerFree);
  EXPECT_EQ(road->WorkerCount(nullptr), 0);

  CWall* wall = g_World.Wall(3);
  EXPECT_EQ(wall->SetPath(g_World.Nation(0), ListOf({CMapPoint(50, 50)})), 1);
  // General 104, skipped for road 3, is the one counted for wall 3.
  EXPECT_EQ(wall->WorkerCount(nullptr), 1);
  EXPECT_EQ(wall->WorkerCount(g_World.General(104)), 0);
}

// Clearing a road touches a unit only if its target kind, its target number and its action all fit
// road work. A plain unit loses action, standing order and target; one with the continue flag
// loses only the target.
TEST_F(RoadWallTest, ClearingEndsTheWorkOrdersAimedAtTheRecord) {
  CRoad* road = MakeRoad(3, 0, Walk(CMapPoint(20, 20), {{kDirectionSouthEast, 3}}));
  CWorkUnit* plain = MakeWorker(0, 100, 0, 21, kTargetKindRoad, 3);
  CWorkUnit* continuing = MakeWorker(1, 101, 0, 18, kTargetKindRoad, 3);
  continuing->SetContinueFlag(true);
  CWorkUnit* otherRoad = MakeWorker(2, 102, 0, 21, kTargetKindRoad, 4);
  CWorkUnit* facility = MakeWorker(3, 103, 0, 4, kTargetKindRoad, 3);  // not a road piece
  CWorkUnit* wallJob = MakeWorker(4, 104, 0, 16, kTargetKindWall, 3);
  road->Clear();
  EXPECT_FALSE(road->InUse());
  EXPECT_EQ(road->CellCount(), 0);
  EXPECT_EQ(plain->Action(), kUnitActionNone);
  EXPECT_FALSE(plain->HasStandingOrder());
  EXPECT_EQ(plain->TargetKind(), kTargetKindNone);
  EXPECT_EQ(continuing->Action(), 18);  // the action kept with the continue flag
  EXPECT_TRUE(continuing->HasStandingOrder());
  EXPECT_EQ(continuing->TargetKind(), kTargetKindNone);
  EXPECT_EQ(continuing->TargetId(), kTargetIdNone);
  EXPECT_EQ(otherRoad->TargetId(), 4);
  // Same kind and number as the cleared road, but action 4 is not road work, so the target stays.
  EXPECT_EQ(facility->TargetKind(), kTargetKindRoad);
  EXPECT_EQ(wallJob->TargetKind(), kTargetKindWall);

  CWall* wall = g_World.Wall(3);
  EXPECT_EQ(wall->SetPath(g_World.Nation(0), ListOf({CMapPoint(50, 50)})), 1);
  // Wall 3 now has one unit with action 16 and one with action 17, and clearing the wall has to
  // end both.
  CWorkUnit* demolish = MakeWorker(5, 105, 0, 17, kTargetKindWall, 3);
  wall->Clear();
  EXPECT_FALSE(wall->InUse());
  EXPECT_EQ(wall->Count(), 0);
  EXPECT_EQ(wallJob->Action(), kUnitActionNone);
  EXPECT_EQ(demolish->Action(), kUnitActionNone);
  EXPECT_EQ(facility->TargetKind(), kTargetKindRoad);
}

TEST_F(RoadWallTest, WallsAreBuiltWhereAWallMayStand) {
  const std::vector<CMapPoint> line = Walk(CMapPoint(20, 20), {{kDirectionSouthEast, 3}});
  CWall* wall = g_World.Wall(7);
  EXPECT_EQ(wall->SetPath(g_World.Nation(1), ListOf(line)), 1);
  EXPECT_EQ(wall->Owner(), 1);
  EXPECT_EQ(wall->OwnerNation(), g_World.Nation(1));
  u8 index = 0;
  EXPECT_EQ(wall->Index(index), 7);
  // As with roads, the slot one past the last usable wall reports kWallCount.
  EXPECT_EQ(g_World.Wall(kWallCount)->Index(index), kWallCount);
  EXPECT_EQ(wall->Count(), 4);
  EXPECT_TRUE(wall->Contains(line[2]));
  EXPECT_EQ(wall->BuiltCount(), 0);
  At(line[0]).FacilityKindAssign(kFacilityWall);
  At(line[1]).FacilityKindAssign(kFacilityWall);
  At(line[1]).ProductAssign(2);  // a product cell cannot carry a wall, so its wall is not built
  EXPECT_EQ(wall->BuiltCount(), 1);
  EXPECT_TRUE(IsWallCellBuilt(line[0]));
  EXPECT_FALSE(IsWallCellBuilt(line[1]));
  // Taking the product away is enough to make this wall count again; the facility was never
  // removed from the cell.
  At(line[1]).ProductAssign(kProductNone);
  At(line[2]).FacilityKindAssign(kFacilityWall);
  At(line[3]).FacilityKindAssign(kFacilityWall);
  EXPECT_TRUE(wall->IsComplete());
  RemoveCompletedWalls();
  EXPECT_FALSE(wall->InUse());
  EXPECT_EQ(wall->Count(), 0);

  // A course whose every cell carries a wall leaves the record free.
  EXPECT_EQ(wall->SetPath(g_World.Nation(1), ListOf(line)), 0);
  EXPECT_FALSE(wall->InUse());
  EXPECT_EQ(wall->Count(), 0);
  // An empty course is refused in the same way and leaves the record free.
  EXPECT_EQ(wall->SetPath(g_World.Nation(1), CMapPointList()), 0);
  EXPECT_FALSE(wall->InUse());
}

}  // namespace
