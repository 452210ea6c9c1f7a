/*
 * Runs the season step over work units that have a job in hand and checks what it leaves behind:
 * the map cell, the city's defence and gold, the unit's order, its leader's merit and the messages
 * shown. A test gives a unit an order and usually just enough work for one season, calls Season,
 * then reads the shared world through the map and the units. A finished or dropped job clears the
 * unit's target, and the action goes with it unless the continue flag is set. Roads and walls with
 * a record are freed once their last cell is built, while single cells end the order at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "turn/Turn.h"
#include "units/work/work_fixture.h"
#include "world/map/Road.h"
#include "world/map/Wall.h"

namespace {

class WorkSeasonTest : public WorkTest {
 protected:
  // A work unit beside the city, extending it.
  CWorkUnit* Extender(u16 i, u16 person, Skill skill, u32 direction) {
    // EXPECT is used here because gtest's ASSERT macros need a function returning void. A refused
    // start therefore fails the test but still hands back the unit.
    CWorkUnit* unit = Worker(i, Builder(person, m_city, skill), Step(m_city->Position(), direction));
    EXPECT_EQ(unit->StartExtendCity(unit->Position(), false), 1);
    return unit;
  }
  // A job in hand on the unit's own cell, with work left.
  static void JobHere(CWorkUnit* unit, u8 action, u16 work) {
    unit->SetOrderTo(action, kTargetKindCell, unit->Position());
    unit->SetWorkLeft(work);
  }
  // The season step's work.
  static std::string Season() {
    // The message boxes write to stderr, so the capture turns a season's messages into text that
    // Shown can count. Only one capture may be open at a time, so Season must not be called inside
    // another.
    testing::internal::CaptureStderr();
    SeasonStepWorkAndSupply();
    return testing::internal::GetCapturedStderr();
  }
};

// ---------------------------------------------------------------- extension

TEST_F(WorkSeasonTest, ExtensionAtBothEndsOfTheRate) {
  const struct {
    const char* what;
    Skill skill;
    u16 defence;
    u8 architecture;
    // The gain is the whole-number result of the formula beside each case. For the first, 40 / 42
    // is 0, plus 1, so 760 becomes 761. For the second, 700 / 4 is 175, plus 100, so 100 becomes
    // 375.
    u16 defenceAfter;
    // The price follows the scale before the work: the master ends the season at scale 4 but pays
    // only 20, while the city already at scale 8 pays 160.
    u16 cost;
    u8 scaleAfter;
  } cases[] = {
      // rate 26: (800 - 760) / (45 - 3) + (0 + 2) / 2
      {"the least able at 760", kLeast, 760, 0, 761, 160, 8},
      // rate 330: 700 / (45 - 41) + (198 + 2) / 2
      {"a master at 100", kMaster, 100, 198, 375, 20, 4},
  };
  // Each case takes a new leader, so no unit link or merit carries over from the case before.
  u16 person = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_city->DefenceField() = c.defence;
    // Writing the defence field directly leaves the stored scale as it was, so it is worked out
    // again here. Otherwise the price would be taken from a stale scale.
    m_city->ScaleRef() = m_city->ScaleFromDefense();
    m_city->TechLevelField(CCity::kTechArchitecture) = c.architecture;
    m_city->GoldField() = 1000;
    CWorkUnit* unit = Extender(0, person++, c.skill, kDirectionSouthWest);
    EXPECT_EQ(unit->ExtensionRate(), c.skill == kMaster ? 330u : 26u);
    CGeneral* leader = unit->Leader();
    const u8 merit = leader->Merit();
    Season();
    EXPECT_EQ(m_city->Defence(), c.defenceAfter);
    EXPECT_EQ(m_city->Gold(), 1000 - c.cost);
    EXPECT_EQ(m_city->Scale(), c.scaleAfter);
    // The merit for a season of extension is the same 20 whether the defence rose by 1 or by 275.
    EXPECT_EQ(leader->Merit(), merit + 20);
    EXPECT_EQ(unit->WorkLeft(), 1000);  // extension is counted in defence
    // The next case uses work unit 0 again, so this one has to give it up first.
    unit->Disband(false, true);
  }
}

TEST_F(WorkSeasonTest, ExtensionShortOfGoldWaits) {
  m_city->DefenceField() = 760;
  m_city->ScaleRef() = 8;
  // One gold short of the 160 that a season costs at scale 8, so the test sits right on the limit.
  m_city->GoldField() = 159;
  CWorkUnit* unit = Extender(0, 10, kLeast, kDirectionSouthWest);
  // Without a standing order the job counts as the player's own command, and only then is the lack
  // of gold reported.
  unit->ClearStandingOrder();
  std::string told = Season();
  EXPECT_EQ(Shown(told, 1135), 1);  // a player's own command
  // A season that can't be paid in full does nothing at all: no part of the gold is taken and the
  // defence doesn't move.
  EXPECT_EQ(m_city->Defence(), 760);
  EXPECT_EQ(m_city->Gold(), 159);
  EXPECT_EQ(unit->WorkLeft(), 1000);
  unit->SetStandingOrder();
  told = Season();
  EXPECT_EQ(Shown(told, 1135), 0);  // entrusted: not reported
  // Another nation's city beside it: nothing done.
  m_city->GoldField() = 1000;
  // There is gold enough now, so the unit's place beside a foreign city is the only thing that can
  // hold the work back.
  unit->MoveTo(Step(m_enemyCity->Position(), kDirectionSouthWest));
  Season();
  EXPECT_EQ(m_city->Defence(), 760);
  EXPECT_EQ(unit->WorkLeft(), 1000);
}

TEST_F(WorkSeasonTest, TwoUnitsExtendingOneCityBothEndAt800) {
  m_city->DefenceField() = 790;
  m_city->ScaleRef() = 8;
  CWorkUnit* first = Extender(0, 10, kLeast, kDirectionSouthWest);
  CWorkUnit* second = Extender(1, 11, kLeast, kDirectionNorthWest);
  // With this flag the end of the job takes away the target but leaves the action, which is what
  // separates the two units below.
  second->SetContinueFlag(true);
  const std::string told = Season();
  EXPECT_EQ(m_city->Defence(), 800);
  EXPECT_EQ(Shown(told, 2168), 1);
  for (CWorkUnit* unit : {first, second}) {
    // Reaching 800 ends the job for both units, including the one that added nothing, and the
    // message appears once.
    EXPECT_EQ(unit->WorkLeft(), 0);
    EXPECT_EQ(unit->TargetKind(), kTargetKindNone);
  }
  EXPECT_EQ(first->Action(), kUnitActionNone);
  EXPECT_EQ(second->Action(), 3);  // it goes on to another city
  // 160 is the price of one season at scale 8. The unit that finds the city already at 800 isn't
  // charged.
  EXPECT_EQ(m_city->Gold(), 10000 - 160);  // one season paid once
}

// ---------------------------------------------------------------- facilities

TEST_F(WorkSeasonTest, AFacilityBuiltOverAnother) {
  const CMapPoint site = Land(P(54, 54), kLandPlain, m_city, 2);  // a ranch
  // Level 2 is chosen so that the level 1 checked at the end can only belong to the new facility.
  At(site).FacilityLevelAssign(2);
  m_city->StyleField() = 5;
  m_city->TechLevelField(CCity::kTechAgriculture) = 30;
  m_city->TechLevelField(CCity::kTechHerding) = 30;
  CWorkUnit* unit = Worker(0, Builder(10, m_city, kLeast), site);
  // This leader does 50 work a season, so 60 takes two: 10 is left after the first, and the second
  // finishes it.
  JobHere(unit, 4, 60);
  CWorkUnit* rival = Worker(1, Builder(11, m_city, kLeast), P(60, 60));
  // The rival has the same action and target cell as the builder, so finishing the job must also
  // release it, though it stands elsewhere.
  rival->SetOrderTo(4, kTargetKindCell, site);
  rival->SetContinueFlag(true);
  CWorkUnit* other = Worker(2, Builder(12, m_city, kLeast), P(61, 61));
  other->SetOrderTo(14, kTargetKindCell, site);  // another job on the cell stays

  EXPECT_EQ(Season(), "");
  EXPECT_EQ(unit->WorkLeft(), 10);
  // The old ranch stays on the cell until the work is done, so an unfinished job costs the city
  // nothing.
  EXPECT_EQ(Map().FacilityKindAt(site), 2);
  const std::string told = Season();
  EXPECT_EQ(Map().FacilityKindAt(site), 1);  // fields
  EXPECT_EQ(Map().FacilityLevelAt(site), 1);
  u8 style = 0;
  Map().StyleAt(site, style);
  EXPECT_EQ(style, 5);
  // The technology levels follow the facilities: the new fields add one to agriculture, 30 to 31,
  // and the lost ranch takes one from herding, 30 to 29.
  EXPECT_EQ(m_city->TechLevel(CCity::kTechAgriculture), 31);
  EXPECT_EQ(m_city->TechLevel(CCity::kTechHerding), 29);  // the ranch went
  EXPECT_EQ(Shown(told, 2169), 1);
  EXPECT_EQ(unit->Action(), kUnitActionNone);
  EXPECT_EQ(unit->Leader()->Merit(), 50);
  EXPECT_EQ(rival->TargetKind(), kTargetKindNone);
  EXPECT_EQ(rival->Action(), 4);  // its continue flag keeps the job
  EXPECT_EQ(other->Action(), 14);
  EXPECT_NE(other->TargetKind(), kTargetKindNone);
}

TEST_F(WorkSeasonTest, FacilitiesTakeTheLeadersStyleOnRequest) {
  const CMapPoint site = Land(P(54, 54), kLandForest, m_city);
  // Only the area is given 6, so finding that style on the cell shows that it didn't come from the
  // city.
  g_World.Area(0)->CultureZoneField() = 6;
  CWorkUnit* unit = Worker(0, Builder(10, m_city, kLeast), site);
  JobHere(unit, 13, 50);
  unit->SetLeaderStyleFlag(true);
  Season();
  u8 style = 0;
  Map().StyleAt(site, style);
  EXPECT_EQ(style, 6);
  EXPECT_EQ(Map().FacilityKindAt(site), 10);
  // A site whose territory is lost drops its job without a word.
  const CMapPoint lost = Land(P(56, 56), kLandPlain, m_enemyCity);
  unit->MoveTo(lost);
  // At 50 a season, 200 would still leave 150. The 0 found afterwards therefore means the job was
  // dropped, not finished.
  JobHere(unit, 14, 200);
  unit->SetContinueFlag(true);
  EXPECT_EQ(Season(), "");
  EXPECT_EQ(unit->WorkLeft(), 0);
  EXPECT_EQ(unit->Action(), 14);
  EXPECT_FALSE(Map().HasFacilityAt(lost));
}

TEST_F(WorkSeasonTest, OnlyJobsInHandOfUnitsOnTheMapAdvance) {
  const CMapPoint site = Land(P(54, 54), kLandPlain, m_city);
  CWorkUnit* inside = g_World.WorkUnit(0);
  CGeneral* leader = Builder(10, m_city, kLeast);
  InsideCity(inside, leader);
  inside->SetOrderTo(14, kTargetKindCell, site);
  inside->SetWorkLeft(100);
  CWorkUnit* idle = Worker(1, Builder(11, m_city, kLeast), site);
  // A move order isn't a job, so the work left under it is stale. The step clears both the work
  // and the order.
  idle->SetOrder(kUnitActionMove, kTargetKindCity, 0);
  idle->SetWorkLeft(100);  // work left under a move order
  CWorkUnit* noTarget = Worker(2, Builder(12, m_city, kLeast), P(55, 55));
  // An action without a target isn't a job in hand either, but this unit is passed over and keeps
  // its 100.
  noTarget->SetAction(14);
  noTarget->SetWorkLeft(100);
  Season();
  EXPECT_EQ(inside->WorkLeft(), 100);
  EXPECT_EQ(idle->WorkLeft(), 0);
  EXPECT_EQ(idle->Action(), kUnitActionNone);
  EXPECT_EQ(noTarget->WorkLeft(), 100);
  leader->SetUnit(kUnitIdNone);
}

// ---------------------------------------------------------------- roads

class WorkRoadTest : public WorkSeasonTest {
 protected:
  // Road 0 of the nation over three cells of a row going south-east; its first and last
  // cells already built.
  CRoad* ThreeCellRoad(u8 index, const CMapPoint& from) {
    CMapPointList route;
    CMapPoint p = from;
    for (int i = 0; i < 3; ++i) {
      route.AddCopy(p);
      // The steps alternate, south-east and then north-east. The step after the third cell moves p
      // past the route and isn't stored.
      StepMapPoint(p, i % 2 == 0 ? kDirectionSouthEast : kDirectionNorthEast);
    }
    CRoad* road = g_World.Road(index);
    road->SetOwner(g_World.IndexOf(m_nation));
    EXPECT_EQ(road->SetPath(route), 1);
    // With cells 0 and 2 built, the middle cell is the only one missing, so finishing it completes
    // the road.
    for (u32 i : {0u, 2u}) Map().AddRoadDirections(road->Cell(i)->position, road->Cell(i)->directions);
    return road;
  }
};

TEST_F(WorkRoadTest, TheLastCellOfARoadClearsItAndEveryWorkersTarget) {
  CRoad* road = ThreeCellRoad(0, P(60, 60));
  CRoad* next = ThreeCellRoad(1, P(70, 70));
  const CRoadCell* middle = road->Cell(1);
  // The position and bits are copied because middle points into the road record, which the season
  // frees when the road is complete.
  const CMapPoint cell = middle->position;
  const u8 bits = middle->directions;
  CWorkUnit* builder = Worker(0, Builder(10, m_city, kLeast), cell);
  builder->SetOrder(CWorkUnit::RoadActionOf(bits), kTargetKindRoad, 0);
  builder->SetWorkLeft(50);
  builder->SetContinueFlag(true);
  CWorkUnit* helper = Worker(1, Builder(11, m_city, kLeast), P(40, 40));
  // The helper is far away and has no work of its own. It is here to show that a finished road
  // releases every unit aimed at it, not just its builder.
  helper->SetOrder(CWorkUnit::RoadActionOf(1), kTargetKindRoad, 0);

  const std::string told = Season();
  EXPECT_EQ(Map().RoadDirectionsAt(cell) & bits, bits);
  EXPECT_EQ(Shown(told, 2170), 1);
  EXPECT_FALSE(road->InUse());
  EXPECT_TRUE(next->InUse());
  EXPECT_EQ(builder->TargetKind(), kTargetKindNone);
  EXPECT_EQ(helper->TargetKind(), kTargetKindNone);
  EXPECT_TRUE(IsRoadAction(builder->Action()));  // kept by the continue flag
  EXPECT_EQ(helper->Action(), kUnitActionNone);
  EXPECT_EQ(builder->Leader()->Merit(), 10);

  // Next turn the continue-mode worker takes the nation's first road under construction.
  builder->ClearActedBit();
  // The acted bit is cleared by hand to stand for a new turn. The order then has an action but no
  // target, so the unit must look for a road itself.
  builder->ExecuteOrder();
  EXPECT_EQ(builder->TargetRoad(), next);
  EXPECT_EQ(builder->Action(), CWorkUnit::RoadActionOf(next->Cell(1)->directions));
  EXPECT_TRUE(builder->HasActed());
}

TEST_F(WorkRoadTest, ACellOfARoadKeepsTheOrderForTheNext) {
  CRoad* road = ThreeCellRoad(0, P(60, 60));
  Map().AddRoadDirections(road->Cell(2)->position, 0);  // the last cell not built yet
  const CRoadCell* middle = road->Cell(1);
  CWorkUnit* builder = Worker(0, Builder(10, m_city, kLeast), middle->position);
  builder->SetOrder(CWorkUnit::RoadActionOf(middle->directions), kTargetKindRoad, 0);
  builder->SetWorkLeft(50);
  const std::string told = Season();
  EXPECT_EQ(Shown(told, 2170), 0);
  EXPECT_TRUE(road->InUse());
  // The target stays even without the continue flag, because the road still has a cell to build.
  // No work left with a road target means walking on to that cell.
  EXPECT_EQ(builder->TargetRoad(), road);
  EXPECT_EQ(builder->WorkLeft(), 0);
  // Its next pass walks to the last cell and starts it there.
  builder->ClearActedBit();
  builder->ExecuteOrder();
  EXPECT_EQ(builder->Position(), road->Cell(2)->position);
  EXPECT_EQ(builder->Action(), CWorkUnit::RoadActionOf(road->Cell(2)->directions));
  EXPECT_GT(builder->WorkLeft(), 0);
}

TEST_F(WorkRoadTest, SingleCellsFromTheCommandPage) {
  const CMapPoint cell = P(54, 54);
  CWorkUnit* builder = Worker(0, Builder(10, m_city, kLeast), cell);
  ASSERT_EQ(builder->StartRoadJob(cell, 19 + 4, false, true), 1);  // bits 5
  // The job's real amount of work is cut to one season's worth, so a single step finishes it.
  builder->SetWorkLeft(50);
  std::string told = Season();
  EXPECT_EQ(Map().RoadDirectionsAt(cell), 5);
  EXPECT_EQ(Shown(told, 2169), 1);
  EXPECT_EQ(builder->Action(), kUnitActionNone);
  // 10 shares no bit with the 5 built above, so the demolition is tried on a pattern other than
  // the one this unit laid.
  Map().AddRoadDirections(cell, 10);
  ASSERT_EQ(builder->StartRoadJob(cell, 18, false, true), 1);
  builder->SetWorkLeft(50);
  told = Season();
  EXPECT_EQ(Map().RoadDirectionsAt(cell), 0);  // every bit, whatever it had
  EXPECT_EQ(Shown(told, 2171), 1);
  EXPECT_EQ(builder->Action(), kUnitActionNone);
  // A job finished on a bay (the unit moved there) leaves its sea-route node alone.
  const CMapPoint bay = P(56, 56);
  At(bay).LandTypeAssign(60);
  At(bay).SeaRouteNodeAssign(5);
  builder->MoveTo(bay);
  for (const u8 action : {u8(18), u8(33)}) {
    JobHere(builder, action, 50);
    Season();
    // The cast makes a failure print the action as a number, since a u8 would come out as a
    // character.
    EXPECT_EQ(At(bay).SeaRouteNodeValue(), 5) << int(action);
  }
}

// ---------------------------------------------------------------- walls

TEST_F(WorkSeasonTest, WallsSingleAndOfARecord) {
  m_city->StyleField() = 2;
  const CMapPoint cell = Land(P(54, 54), kLandPlain, m_city);
  CWorkUnit* builder = Worker(0, Builder(10, m_city, kLeast), cell);
  ASSERT_EQ(builder->StartWallJob(cell, false, true), 1);
  builder->SetWorkLeft(50);
  std::string told = Season();
  EXPECT_EQ(Map().FacilityKindAt(cell), kFacilityWall);
  u8 style = 0;
  Map().StyleAt(cell, style);
  EXPECT_EQ(style, 2);
  EXPECT_EQ(Shown(told, 2169), 1);
  EXPECT_EQ(builder->Action(), kUnitActionNone);
  EXPECT_EQ(builder->Leader()->Merit(), 50);

  // The same call builds on a free cell and demolishes where a wall already stands. The caller
  // doesn't choose between them.
  ASSERT_EQ(builder->StartWallJob(cell, false, true), 1);  // demolition now
  builder->SetWorkLeft(50);
  told = Season();
  EXPECT_FALSE(Map().HasFacilityAt(cell));
  EXPECT_EQ(Shown(told, 9000), 1);

  // A wall of two cells: the first keeps the order, the last clears the record.
  CWall* wall = g_World.Wall(0);
  CMapPointList route;
  route.AddCopy(cell);
  route.AddCopy(Step(cell, kDirectionSouthEast));
  ASSERT_EQ(wall->SetPath(m_nation, route), 1);
  // The index also serves as the expected result: at 0 the wall isn't complete, so message 9001
  // appears 0 times and the target stays. At 1 it appears once, and the record and target are
  // cleared.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // The unit is moved and given its order again by hand, so each pass tests only the season step
    // and not the walk between cells.
    builder->MoveTo(route.GetAt(i));
    builder->SetOrder(16, kTargetKindWall, 0);
    builder->SetWorkLeft(50);
    told = Season();
    EXPECT_EQ(Map().FacilityKindAt(route.GetAt(i)), kFacilityWall);
    EXPECT_EQ(Shown(told, 9001), i);
    EXPECT_EQ(wall->InUse(), i == 0);
    EXPECT_EQ(builder->TargetKind(), i == 0 ? kTargetKindWall : kTargetKindNone);
  }
}

}  // namespace
