/*
 * Exercises the helpers behind the road and wall dialogs: which road shapes a cell offers, the
 * texts and sort order of the construction lists, and the question asked before work is stopped.
 * Row texts and comparisons are derived from world state, so each test first lays courses, builds
 * part of them on the map and aims work units at the records. The question goes through
 * g_GameMessageServices, where a test installs a canned answer that also logs the text in s_asked.
 * That log and the services outlive a single test, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/boxes/GameMessages.h"
#include "world/map/RoadDialogs.h"
#include "world/map/construction_fixture.h"

namespace {

using maptest::CConstructionTest;

// The shapes offered on a cell with the roads: the bits of every enabled button, in button order.
std::vector<int> EnabledShapes(u8 roads) {
  std::vector<int> bits;
  for (const CRoadShapeButton& button : kRoadShapeButtons)
    if (IsRoadShapeEnabled(button.bits, roads)) bits.push_back(button.bits);
  return bits;
}

// A shape is enabled when it keeps every road bit of the cell and adds at least one. With roads 5
// (bits 1 and 4), 7, 13 and 15 qualify, while 5 itself adds nothing and 3 would drop bit 4. Shape
// 0 is the exception: it is offered as soon as the cell has a road, and not on an empty cell.
TEST(RoadShapeDialog, ShapesOnlyAddToTheRoadsOfTheCell) {
  struct Case {
    u8 roads;
    std::vector<int> enabled;
  };
  const Case cases[] = {
      {0, {5, 10, 3, 6, 12, 9, 11, 7, 14, 13, 15}},
      {1, {5, 3, 9, 11, 7, 13, 15, 0}},
      {5, {7, 13, 15, 0}},
      {11, {15, 0}},
      {15, {0}},
  };
  for (const Case& c : cases) EXPECT_EQ(EnabledShapes(c.roads), c.enabled) << int(c.roads);
  // The buttons' ids and bitmaps run in opposite directions.
  for (int i = 0; i < kRoadShapeButtonCount; ++i) {
    EXPECT_EQ(kRoadShapeButtons[i].id, 1741 + i);
    EXPECT_EQ(kRoadShapeButtons[i].bitmap, 306 - i);
  }
}

class ConstructionListTest : public CConstructionTest {
 protected:
  // s_asked is static and keeps its entries between tests, so it is cleared here; otherwise the
  // size checks would count questions from an earlier test.
  void SetUp() override {
    CConstructionTest::SetUp();
    MakeSide(0);
    ResetGameMessageServices();
    s_asked.clear();
  }
  void TearDown() override { ResetGameMessageServices(); }

  // Static, so it can be installed as m_askYesNo without a fixture object; for the same reason the
  // log it writes to is static.
  static bool AnswerYes(const char* text) {
    s_asked.push_back(text);
    return true;
  }
  static bool AnswerNo(const char* text) {
    s_asked.push_back(text);
    return false;
  }

  static inline std::vector<std::string> s_asked;
};

// An end of the course that lies on a city takes the city's name, and an end without one takes the
// name of its region.
TEST_F(ConstructionListTest, RowsNameTheEndsByCityOrRegion) {
  // Four steps give five cells, course[0] to course[4], because the starting point is included.
  const std::vector<CMapPoint> course = Walk(CMapPoint(20, 20), {{kDirectionSouthEast, 4}});
  MakeCity(5, 0, course[0])->SetName("개성");
  At(course[4]).AreaAssign(7);
  At(course[3]).AreaAssign(7);
  g_World.Area(7)->SetName("요동");
  CRoad* road = MakeRoad(1, 0, course);
  // Joins only the first two cells. course[0] then has all the roads it needs, but course[1] still
  // lacks the one toward course[2], so the built column shows 1.
  BuildRoad({course[0], course[1]});
  MakeWorker(0, 100, 0, 20, kTargetKindRoad, 1);
  MakeWorker(1, 101, 0, 20, kTargetKindRoad, 1);
  // Generals 100 and 101 both work on road 1; passing 101 leaves that general out, hence a count
  // of 1.
  const CRoadRow row = MakeRoadRow(*road, g_World.General(101));
  EXPECT_EQ(row.record, road);
  EXPECT_STREQ(row.text[kConstructionSection], "개성 → 요동");
  EXPECT_STREQ(row.text[kConstructionCells], "  5");
  EXPECT_STREQ(row.text[kConstructionBuilt], "  1");
  EXPECT_STREQ(row.text[kConstructionGenerals], "  1");

  CWall* wall = g_World.Wall(2);
  // Both wall cells lie in region 7 and carry no city, so the section names the same region twice.
  EXPECT_EQ(wall->SetPath(g_World.Nation(0), ListOf({course[4], course[3]})), 1);
  At(course[3]).FacilityKindAssign(kFacilityWall);
  // With nullptr nobody is excluded. The count is still 0, because both work units are aimed at a
  // road and not at this wall.
  const CWallRow wallRow = MakeWallRow(*wall, nullptr);
  EXPECT_STREQ(wallRow.text[kConstructionSection], "요동 → 요동");
  EXPECT_STREQ(wallRow.text[kConstructionCells], "  2");
  EXPECT_STREQ(wallRow.text[kConstructionBuilt], "  1");
  EXPECT_STREQ(wallRow.text[kConstructionGenerals], "  0");

  EXPECT_EQ(kConstructionColumns[kConstructionSection].share + kConstructionColumns[kConstructionCells].share +
                kConstructionColumns[kConstructionBuilt].share + kConstructionColumns[kConstructionGenerals].share,
            kConstructionWidthShares);
}

// The result is the plain difference of the two counts, not just a sign. The longer road has 6
// cells, 0 built and 1 general; the shorter has 3 cells, 1 built and 2 generals. With the
// direction bit set the cells column gives 6 - 3 = 3, and without it -3.
TEST_F(ConstructionListTest, RowsCompareByTheColumnsCounts) {
  CRoad* longer = MakeRoad(0, 0, Walk(CMapPoint(20, 20), {{kDirectionSouthEast, 5}}));
  CRoad* shorter = MakeRoad(1, 0, Walk(CMapPoint(40, 20), {{kDirectionSouthEast, 2}}));
  BuildRoad(Walk(CMapPoint(40, 20), {{kDirectionSouthEast, 1}}));  // shorter: one cell built
  MakeWorker(0, 100, 0, 20, kTargetKindRoad, 1);
  MakeWorker(1, 101, 0, 20, kTargetKindRoad, 1);
  MakeWorker(2, 102, 0, 20, kTargetKindRoad, 0);
  CWall* big = g_World.Wall(0);
  CWall* small = g_World.Wall(1);
  EXPECT_EQ(big->SetPath(g_World.Nation(0), ListOf(Walk(CMapPoint(60, 20), {{kDirectionSouthEast, 3}}))), 1);
  EXPECT_EQ(small->SetPath(g_World.Nation(0), ListOf({CMapPoint(80, 20)})), 1);
  struct Case {
    u32 column;
    bool directionBit;
    int road;  // longer against shorter
    int wall;  // big against small
  };
  // The section column compares equal in both directions, so it does not order the rows. The walls
  // have 4 cells against 1 and differ in nothing else.
  const Case cases[] = {
      {kConstructionSection, false, 0, 0}, {kConstructionSection, true, 0, 0},
      {kConstructionCells, true, 3, 3},    {kConstructionCells, false, -3, -3},
      {kConstructionBuilt, true, -1, 0},   {kConstructionBuilt, false, 1, 0},
      {kConstructionGenerals, true, -1, 0}, {kConstructionGenerals, false, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareRoadRows(*longer, *shorter, c.column, c.directionBit, nullptr), c.road) << c.column << c.directionBit;
    EXPECT_EQ(CompareWallRows(*big, *small, c.column, c.directionBit, nullptr), c.wall) << c.column << c.directionBit;
  }
  // The excluded person's own unit is not counted.
  EXPECT_EQ(CompareRoadRows(*longer, *shorter, kConstructionGenerals, true, g_World.General(100)), 0);
}

TEST_F(ConstructionListTest, StoppingAsksWithTheWorkerCount) {
  CRoad* road = MakeRoad(1, 0, Walk(CMapPoint(20, 20), {{kDirectionSouthEast, 3}}));
  CWorkUnit* worker = MakeWorker(0, 100, 0, 20, kTargetKindRoad, 1);
  MakeWorker(1, 101, 0, 21, kTargetKindRoad, 1);

  g_GameMessageServices.m_askYesNo = AnswerNo;
  // A refusal must leave everything as it was: the record stays in use and the worker keeps its
  // target.
  EXPECT_FALSE(StopRoadConstruction(road));
  EXPECT_TRUE(road->InUse());
  EXPECT_EQ(worker->TargetId(), 1);
  ASSERT_EQ(s_asked.size(), 1u);
  EXPECT_EQ(s_asked[0], "선택된\n가도의 건설을 중단하고\n장군 2명의 위임을\n취소합니다.\n괜찮습니까?");

  g_GameMessageServices.m_askYesNo = AnswerYes;
  EXPECT_TRUE(StopRoadConstruction(road));
  EXPECT_FALSE(road->InUse());
  // Stopping the road also ends the orders of the units working on it.
  EXPECT_EQ(worker->Action(), kUnitActionNone);
  // A null road is turned down before any question is asked, so the log stays at two entries.
  EXPECT_FALSE(StopRoadConstruction(nullptr));
  EXPECT_EQ(s_asked.size(), 2u);

  // A wall that nobody works on is still asked about, with 0 generals.
  CWall* wall = g_World.Wall(4);
  // One cell is enough for a wall course.
  EXPECT_EQ(wall->SetPath(g_World.Nation(0), ListOf({CMapPoint(50, 50)})), 1);
  EXPECT_TRUE(StopWallConstruction(wall));
  EXPECT_FALSE(wall->InUse());
  ASSERT_EQ(s_asked.size(), 3u);
  EXPECT_EQ(s_asked[2], "선택된\n방벽의 건설을 중단하고\n장군 0명의 위임을\n취소합니다.\n괜찮습니까?");

  // Without a fake the stand-in answers no.
  ResetGameMessageServices();
  CWall* other = g_World.Wall(5);
  EXPECT_EQ(other->SetPath(g_World.Nation(0), ListOf({CMapPoint(52, 50)})), 1);
  EXPECT_FALSE(StopWallConstruction(other));
  EXPECT_TRUE(other->InUse());
}

}  // namespace
