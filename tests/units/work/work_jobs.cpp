/*
 * Checks work units' jobs against the fixture's small world: how much work a job takes, where it
 * may be done, how it starts, and how orders and training change the unit. The tests share one
 * pattern: a unit is launched under a leader of set ability, the cell, gold or technology is put
 * at a limit, and the call is judged by its result, its messages and the state it leaves. The
 * start calls return 1 when the job begins and -1 when it is refused. Messages are read from
 * captured stderr, so a capture must be opened before the call that reports.
 */
#include <gtest/gtest.h>

#include <string>

#include "units/work/work_fixture.h"

namespace {

class WorkJobsTest : public WorkTest {};

// ---------------------------------------------------------------- the work a job takes

TEST_F(WorkJobsTest, WorkAmountsAndTheirStatusTexts) {
  // One cell serves every row and is rewritten each time, while the unit itself stands at P(60,
  // 60). JobWorkAt therefore has to judge the cell passed to it and not the one under the unit.
  const CMapPoint site = P(54, 54);
  struct Case {
    const char* what;
    u8 action, land, facility;
    Skill skill;
    bool foreign;
    u32 work;
    const char* status;
  };
  // The village row shows the sum for a master: proficiency 10, politics 100, all specialties and
  // architecture 200 leave only the basic 100, so 100 × 80 × 50 / 20000 = 20. The least able
  // leader at architecture 0 sums to 100 + 90 + 99 + 100 + 100 = 489, nearly five times as much.
  const Case cases[] = {
      {"a village on a plain, master", 14, kLandPlain, kFacilityNone, kMaster, false, 20, "작업종료까지 앞으로 1턴"},
      {"an arms factory on a desert, least", 6, kLandDesert, kFacilityNone, kLeast, false, 298,
       "작업종료까지 앞으로 6턴"},
      {"fields over a ranch, least", 4, kLandPlain, 2, kLeast, false, 160, "작업종료까지 앞으로 4턴"},
      {"fields on a marsh, master", 4, kLandMarsh, kFacilityNone, kMaster, false, 17, "작업종료까지 앞으로 1턴"},
      {"a ranch on a forest with a river, least", 5, 11, kFacilityNone, kLeast, false, 168,
       "작업종료까지 앞으로 4턴"},
      {"a ranch over a facility on jungle, least", 5, kLandJungle, 11, kLeast, false, 110,
       "작업종료까지 앞으로 3턴"},
      {"a port on a bay, master", 15, 60, kFacilityNone, kMaster, false, 49, "작업종료까지 앞으로 1턴"},
      {"a wall on jungle, least", 16, kLandJungle, kFacilityNone, kLeast, false, 183, "작업종료까지 앞으로 4턴"},
      {"a wall in another nation's land", 16, kLandPlain, kFacilityNone, kMaster, true, 255,
       "작업종료까지 앞으로 6턴"},
      {"demolition there, without the fifth", 17, kLandPlain, kFacilityWall, kLeast, true, 255,
       "작업종료까지 앞으로 6턴"},
      {"demolition at home, a fifth more", 17, kLandPlain, kFacilityWall, kLeast, false, 116,
       "작업종료까지 앞으로 3턴"},
      {"a road removed", 18, kLandPlain, kFacilityNone, kMaster, false, 244, "작업종료까지 앞으로 5턴"},
      {"a road on a desert, master", 19, kLandDesert, kFacilityNone, kMaster, false, 15, "작업종료까지 앞으로 1턴"},
      {"a road on mountains", 19, kLandMountains, kFacilityNone, kMaster, false, 0, "작업준비중"},
      {"a city extended", 3, kLandPlain, kFacilityNone, kLeast, false, 1000, "작업중"},
  };
  u16 person = 10;
  // Each row takes a new person, 10 to 24, so no leader carries abilities or a unit over from the
  // row before; person 40 below stays clear of that range.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_city->TechLevelField(CCity::kTechArchitecture) = c.skill == kMaster ? 200 : 0;
    // Skill does not count in foreign land: the master's wall and the least able leader's
    // demolition both come to 255.
    Land(site, c.land, c.foreign ? m_enemyCity : m_city, c.facility);
    CWorkUnit* unit = Worker(0, Builder(person++, m_city, c.skill), P(60, 60));
    EXPECT_EQ(unit->JobWorkAt(c.action, site), c.work);
    unit->SetAction(c.action);
    unit->SetWorkLeft(c.work);
    // With no buffer the call only answers whether there is a status to show; the text itself is
    // compared through Status.
    EXPECT_TRUE(unit->WorkStatusText(nullptr, 0));
    // The turns left are the work at 50 a turn, rounded up: 49 gives 1, 110 gives 3, 244 gives 5
    // and 255 gives 6. Work 0 reads as still preparing, and an extension reads as in progress with
    // no count of turns.
    EXPECT_EQ(Status(unit), c.status);
    // Unit 0 is launched again in the next row, so it has to leave the map first.
    unit->Disband(false, true);
  }
  // Between the ends: proficiency 5, politics 50, no specialty, architecture 100.
  m_city->TechLevelField(CCity::kTechArchitecture) = 100;
  CGeneral* middle = Builder(40, m_city, kLeast);
  middle->SetProficiency(0, 5);
  middle->PoliticsField() = 50;
  CWorkUnit* unit = Worker(0, middle, P(60, 60));
  // The 350 is 100 + 50 for proficiency 5, 50 for politics 50, 100 for the missing specialty and
  // 50 for architecture 100. The quotient is 87.5, and the fraction is dropped.
  EXPECT_EQ(unit->WorkAmountFor(4, 100), 87u);  // 350 × 100 × 50 / 20000
  unit->SetAction(49);
  EXPECT_FALSE(unit->WorkStatusText(nullptr, 0));
  EXPECT_EQ(Status(unit), "");
}

// ---------------------------------------------------------------- where a job may be done

TEST_F(WorkJobsTest, ValidationMessages) {
  // The unit stays at P(60, 60) while orders for other cells are tested, so validation does not
  // ask it to be at the site.
  CWorkUnit* unit = Worker(0, Builder(10, m_city, kLeast), P(60, 60));
  const CMapPoint site = P(54, 54);
  struct Case {
    const char* what;
    u8 action, land, facility, product, sphere;
    CCity* territory;
    bool ok;
    u32 message;
  };
  const Case cases[] = {
      {"fields on a plain", 4, kLandPlain, kFacilityNone, kProductNone, 2, m_city, true, 0},
      {"another nation's land", 4, kLandPlain, kFacilityNone, kProductNone, 2, m_enemyCity, false, 1047},
      {"nobody's land", 4, kLandPlain, kFacilityNone, kProductNone, 2, nullptr, false, 1047},
      {"the same facility", 5, kLandPlain, 2, kProductNone, 2, m_city, false, 1046},
      {"another facility is built over", 5, kLandPlain, 9, kProductNone, 2, m_city, true, 0},
      {"a product on an empty cell", 4, kLandPlain, kFacilityNone, 3, 2, m_city, false, 1045},
      {"marsh fields in Japan", 4, kLandMarsh, kFacilityNone, kProductNone, 0, m_city, true, 0},
      {"marsh fields in China", 4, kLandMarsh, kFacilityNone, kProductNone, 1, m_city, true, 0},
      {"marsh fields in India", 4, kLandMarsh, kFacilityNone, kProductNone, 3, m_city, true, 0},
      {"marsh fields in Mongolia", 4, kLandMarsh, kFacilityNone, kProductNone, 2, m_city, false, 1041},
      {"marsh fields in Europe", 4, kLandMarsh, kFacilityNone, kProductNone, 6, m_city, false, 1041},
      {"a village beside a river", 14, 9, kFacilityNone, kProductNone, 2, m_city, false, 1042},
      {"a port off the bay", 15, kLandPlain, kFacilityNone, kProductNone, 2, m_city, false, 1042},
      {"a port on a bay", 15, 61, kFacilityNone, kProductNone, 2, m_city, true, 0},
      {"a road anywhere", 25, kLandMountains, kFacilityNone, kProductNone, 2, nullptr, true, 0},
      {"no work action", 49, kLandMountains, kFacilityNone, kProductNone, 2, nullptr, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Land(site, c.land, c.territory, c.facility);
    // Land does not touch the product, so it is written for each row; otherwise the 3 of one row
    // would still refuse the rows after it.
    At(site).ProductAssign(c.product);
    // Only this value differs between the five marsh rows: 0, 1 and 3 allow fields there, 2 and 6
    // refuse them.
    g_World.Area(0)->CultureZoneField() = c.sphere;
    testing::internal::CaptureStderr();
    EXPECT_EQ(unit->ValidateWorkOrder(c.action, site, true), c.ok);
    const std::string told = testing::internal::GetCapturedStderr();
    // Rows with message 0 check only the result, not that the output is empty.
    if (c.message) {
      EXPECT_EQ(Shown(told, c.message), 1);
    }
    // The last argument turns reporting on or off and must not change the verdict.
    EXPECT_EQ(unit->ValidateWorkOrder(c.action, site, false), c.ok);
  }
  At(site).ProductAssign(kProductNone);
  // A city site, and a technology not yet known.
  Land(site, kLandPlain, m_city);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(unit->ValidateWorkOrder(4, m_city->Position(), true));
  // The fixture sets each technology to 20, so one level less is enough to refuse job 6.
  m_city->TechLevelField(CCity::kTechWeapons) = 19;
  EXPECT_FALSE(unit->ValidateWorkOrder(6, site, true));
  std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Shown(told, 1042), 1);
  EXPECT_EQ(Shown(told, 1040), 1);

  // Extension: the city must be the nation's and not complete, with land beside it.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(unit->ValidateWorkOrder(3, m_enemyCity->Position(), true));
  // Defence 800 counts as complete and 799 does not, so the pair pins the limit from both sides.
  m_city->DefenceField() = 800;
  EXPECT_FALSE(unit->ValidateWorkOrder(3, m_city->Position(), true));
  m_city->DefenceField() = 799;
  EXPECT_TRUE(unit->ValidateWorkOrder(3, m_city->Position(), true));
  EXPECT_FALSE(unit->ValidateWorkOrder(3, site, true));  // no city there: no message
  // Even directions become mountains and odd ones lakes. Defence is still 799 and the city is the
  // nation's own, so only the lack of usable land beside it can refuse the next call.
  for (u8 d = 0; d < kDirectionCount; ++d) At(Step(m_city->Position(), d)).LandTypeAssign(d % 2 ? kLandLake : kLandMountains);
  EXPECT_FALSE(unit->ValidateWorkOrder(3, m_city->Position(), true));
  told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Shown(told, 1048), 1);
  EXPECT_EQ(Shown(told, 1051), 1);
  // The capture covers all the extension calls above, so none of them may fall back on the refusal
  // that facility jobs give for a wrong place.
  EXPECT_EQ(told.find("M1042"), std::string::npos);
}

// A road action is 18 plus its direction bits: 19 asks for bit 1, 21 for bits 1 and 2, 22 for bit
// 4. Building is refused when the bits asked for are all there already, and 18 itself removes a
// road.
TEST_F(WorkJobsTest, RoadBitsAlreadyThere) {
  CWorkUnit* unit = Worker(0, Builder(10, m_city, kLeast), P(60, 60));
  const CMapPoint site = P(54, 54);
  Map().AddRoadDirections(site, 3);  // north-east and south-east
  EXPECT_FALSE(unit->CanWorkAt(site, 19, false));  // bit 1 there
  EXPECT_FALSE(unit->CanWorkAt(site, 21, false));  // bits 1 and 2 there
  EXPECT_TRUE(unit->CanWorkAt(site, 22, false));   // bit 4 not
  EXPECT_TRUE(unit->CanWorkAt(site, 18, false));   // a road to remove
  EXPECT_FALSE(unit->CanWorkAt(P(55, 55), 18, false));
  // The same cell is rewritten for each land, and it has no road, so the land alone refuses. The
  // cast on 59 keeps the braced list to one element type, which the loop needs.
  for (const u8 land : {kLandOcean, kLandCoastalSea, kLandMountains, kLandLake, u8(59)}) {
    At(P(55, 55)).LandTypeAssign(land);
    EXPECT_FALSE(unit->CanWorkAt(P(55, 55), 22, false)) << int(land);
  }
  EXPECT_FALSE(unit->CanWorkAt(P(-1, 5), 22, false));
  EXPECT_FALSE(unit->CanWorkAt(site, 16, false));  // walls are tested by their start
  EXPECT_EQ(CWorkUnit::RoadActionOf(4), 22);
  // With four directions the valid bits are 1 to 15; 0 and 16 fall just outside on either side and
  // give 50, which is no road action.
  EXPECT_EQ(CWorkUnit::RoadActionOf(0), 50);
  EXPECT_EQ(CWorkUnit::RoadActionOf(16), 50);
}

// ---------------------------------------------------------------- starting a job

TEST_F(WorkJobsTest, AFacilityJobRefusedAt99GoldTakesNone) {
  const CMapPoint site = Land(P(54, 54), kLandPlain, m_city);
  CWorkUnit* unit = Worker(0, Builder(10, m_city, kLeast), site);
  m_city->GoldField() = 99;
  testing::internal::CaptureStderr();
  // The price is tested before anything is written: besides the gold, the work, the action and the
  // acted mark must all stay as they were.
  EXPECT_EQ(unit->StartFacilityJob(site, 14, true), -1);
  std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Shown(told, 1134), 1);
  EXPECT_EQ(m_city->Gold(), 99);
  EXPECT_EQ(unit->WorkLeft(), 0);
  EXPECT_EQ(unit->Action(), kUnitActionNone);
  EXPECT_FALSE(unit->HasActed());

  // Exactly the price is enough and leaves the city at 0.
  m_city->GoldField() = 100;
  testing::internal::CaptureStderr();
  EXPECT_EQ(unit->StartFacilityJob(site, 14, true), 1);
  told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Shown(told, 1138), 1);
  EXPECT_EQ(m_city->Gold(), 0);
  EXPECT_EQ(unit->Action(), 14);
  // The terms add up to 479, and 479 × 80 × 50 / 20000 is 95.8, cut to 95. Architecture 20 adds 90
  // here, where level 100 would add 50.
  EXPECT_EQ(unit->WorkLeft(), 95);  // (100 + 90 + 99 + 100 + 90) × 80 × 50 / 20000, architecture 20
  CMapPoint target;
  EXPECT_EQ(unit->TargetPoint(target), site);
  EXPECT_TRUE(unit->HasActed());
  // A job on a cell it may not be done on takes nothing either.
  m_city->GoldField() = 500;
  // The gold is ample at 500, so the refusals come from the city's cell and from 49 not being a
  // facility job.
  EXPECT_EQ(unit->StartFacilityJob(m_city->Position(), 14, true), -1);
  EXPECT_EQ(unit->StartFacilityJob(site, 49, true), -1);
  EXPECT_EQ(m_city->Gold(), 500);
}

TEST_F(WorkJobsTest, ExtendingNeedsAnOwnCityBesideTheUnit) {
  CWorkUnit* unit = Worker(0, Builder(10, m_city, kLeast), P(60, 60));
  // Nowhere near a city: refused, nothing changed.
  EXPECT_EQ(unit->StartExtendCity(P(60, 60), true), -1);
  EXPECT_EQ(unit->Action(), kUnitActionNone);
  EXPECT_EQ(unit->WorkLeft(), 0);
  EXPECT_EQ(unit->TargetKind(), kTargetKindNone);
  EXPECT_FALSE(unit->HasActed());
  // Beside another nation's city, or a complete own city: refused too.
  unit->MoveTo(Step(m_enemyCity->Position(), kDirectionSouthWest));
  EXPECT_EQ(unit->StartExtendCity(unit->Position(), false), -1);
  unit->MoveTo(Step(m_city->Position(), kDirectionSouthWest));
  m_city->DefenceField() = 800;
  EXPECT_EQ(unit->StartExtendCity(unit->Position(), false), -1);
  At(unit->Position()).LandTypeAssign(kLandLake);
  // Below 800 again, so the lake under the unit is the only reason left to refuse.
  m_city->DefenceField() = 700;
  EXPECT_EQ(unit->StartExtendCity(unit->Position(), false), -1);  // not from the water
  At(unit->Position()).LandTypeAssign(kLandPlain);
  EXPECT_FALSE(unit->HasActed());
  const u16 gold = m_city->Gold();
  testing::internal::CaptureStderr();
  // The start goes by the cell the unit stands on: the point passed is P(0, 0), yet the city
  // beside the unit becomes the target.
  EXPECT_EQ(unit->StartExtendCity(P(0, 0), true), 1);
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 1140), 1);
  EXPECT_EQ(unit->Action(), 3);
  EXPECT_EQ(unit->WorkLeft(), 1000);
  EXPECT_EQ(unit->TargetCity(), m_city);
  EXPECT_EQ(m_city->Gold(), gold);  // paid season by season
  EXPECT_TRUE(unit->CanWorkAt(m_city->Position(), 3, true));
  EXPECT_FALSE(unit->CanWorkAt(m_enemyCity->Position(), 3, true));
}

TEST_F(WorkJobsTest, WallAndRoadStarts) {
  const CMapPoint site = Land(P(54, 54), kLandPlain, m_city);
  CWorkUnit* unit = Worker(0, Builder(10, m_city, kLeast), site);
  // A wall costs 200 and a road 50; each is tried one short of its price and then with the exact
  // sum.
  m_city->GoldField() = 199;
  testing::internal::CaptureStderr();
  EXPECT_EQ(unit->StartWallJob(site, true, true), -1);
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 1137), 1);
  EXPECT_EQ(m_city->Gold(), 199);
  m_city->GoldField() = 200;
  testing::internal::CaptureStderr();
  EXPECT_EQ(unit->StartWallJob(site, true, true), 1);
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 9003), 1);
  EXPECT_EQ(unit->Action(), 16);
  CMapPoint target;
  EXPECT_EQ(unit->TargetPoint(target), site);
  // A wall standing there is demolished; a product keeps a wall from being built.
  At(site).FacilityKindAssign(kFacilityWall);
  m_city->GoldField() = 200;
  testing::internal::CaptureStderr();
  EXPECT_EQ(unit->StartWallJob(site, true, false), 1);
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 9005), 1);
  EXPECT_EQ(unit->Action(), 17);
  // With the wall gone and the gold back at 200, the product is the only thing that can refuse the
  // next start.
  At(site).FacilityKindAssign(kFacilityNone);
  At(site).ProductAssign(4);
  m_city->GoldField() = 200;
  EXPECT_EQ(unit->StartWallJob(site, false, false), -1);
  EXPECT_EQ(m_city->Gold(), 200);
  At(site).ProductAssign(kProductNone);

  m_city->GoldField() = 49;
  testing::internal::CaptureStderr();
  EXPECT_EQ(unit->StartRoadJob(site, 20, true, true), -1);
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 1136), 1);
  m_city->GoldField() = 50;
  testing::internal::CaptureStderr();
  EXPECT_EQ(unit->StartRoadJob(site, 20, true, true), 1);
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 1142), 1);
  EXPECT_EQ(m_city->Gold(), 0);
  EXPECT_EQ(unit->Action(), 20);
  EXPECT_EQ(unit->StartRoadJob(site, 18, false, false), -1);  // no road to remove yet
  // Bit 2 is put on the map by hand, since starting job 20 lays no road until its work is done.
  Map().AddRoadDirections(site, 2);
  m_city->GoldField() = 50;
  testing::internal::CaptureStderr();
  EXPECT_EQ(unit->StartRoadJob(site, 18, true, false), 1);
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 1144), 1);
  // Removal takes a fixed 244: the least able leader gets the same figure as the master in the
  // table of work amounts.
  EXPECT_EQ(unit->WorkLeft(), 244);
}

// The job word holds the work left together with the continue and leader style flags, so a change
// of order must clear one part and spare another. A work order or ClearOrder(false) drops the work
// and keeps the continue flag; a move order or ClearOrder(true) drops that flag too.
TEST_F(WorkJobsTest, TheJobWordAcrossOrders) {
  CGeneral* leader = Builder(10, m_city, kLeast);
  CWorkUnit* unit = g_World.WorkUnit(0);
  // A leftover value is planted so that the launch has something to clear; a reused unit must not
  // inherit an old job.
  unit->JobWordField() = 0x0FFF;
  unit->Launch(P(60, 60), leader);
  EXPECT_EQ(unit->JobWord(), 0);
  unit->SetContinueFlag(true);
  unit->SetLeaderStyleFlag(true);
  unit->SetWorkLeft(300);
  unit->SetOrder(19, kTargetKindRoad, 0);  // a work order keeps the flag, drops the job
  EXPECT_TRUE(unit->HasContinueFlag());
  EXPECT_EQ(unit->WorkLeft(), 0);
  unit->SetWorkLeft(300);
  unit->SetOrder(kUnitActionMove, kTargetKindCity, 0);
  EXPECT_FALSE(unit->HasContinueFlag());
  EXPECT_TRUE(unit->HasLeaderStyleFlag());
  // The move order took the flag away, so it is set again to show that ClearOrder(false) spares
  // it.
  unit->SetContinueFlag(true);
  unit->SetWorkLeft(300);
  unit->ClearOrder(false);
  EXPECT_TRUE(unit->HasContinueFlag());
  EXPECT_EQ(unit->WorkLeft(), 0);
  unit->ClearOrder(true);
  EXPECT_FALSE(unit->HasContinueFlag());
  unit->SetWorkLeft(300);
  unit->OnNationChanged();
  EXPECT_EQ(unit->WorkLeft(), 0);
}

TEST_F(WorkJobsTest, SkillsByGroup) {
  CGeneral* leader = Builder(10, m_city, kLeast);
  CWorkUnit* unit = Worker(0, leader, P(60, 60));
  const struct {
    u8 action, group;
  } cases[] = {{3, 2}, {4, 0}, {5, 0}, {6, 1}, {7, 2}, {8, 2}, {9, 3}, {10, 3}, {11, 3}, {12, 1},
               {13, 1}, {14, 0}, {15, 1}, {16, 2}, {17, 2}, {18, 2}, {33, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.action));
    EXPECT_EQ(CWorkUnit::SkillGroupOf(c.action), c.group);
    const u8 before = leader->Proficiency(c.group);
    unit->TrainJobSkill(c.action, 1);
    EXPECT_EQ(leader->Proficiency(c.group), before + 1);
    // Back to 1, because several rows train the same group and would otherwise climb to 10, where
    // proficiency starts over.
    leader->SetProficiency(c.group, 1);
  }
  EXPECT_EQ(CWorkUnit::SkillGroupOf(49), CWorkUnit::kSkillNone);
  // Reaching 10 without the specialty gives it and starts again at 1.
  leader->SetProficiency(2, 9);
  // 9 + 1 reaches 10, so the leader gains the specialty and proficiency 2 falls back to 1 instead
  // of staying at 10.
  unit->TrainJobSkill(3, 1);
  EXPECT_TRUE(leader->HasConstructionSpecialty());
  EXPECT_EQ(leader->Proficiency(2), 1);
  EXPECT_EQ(unit->ExtensionRate(), 25u + 20u + 1u + 5u);
}

}  // namespace

// OrderReturnHome ends in a move order to the home city, but unlike SetOrder with a move it keeps
// the 300 work and the continue flag. Building it on a plain SetOrder would lose both.
TEST_F(WorkJobsTest, SentHomeAWorkUnitKeepsItsWorkAndContinueFlag) {
  CGeneral* leader = Builder(10, m_city, kLeast);
  CWorkUnit* unit = g_World.WorkUnit(0);
  unit->Launch(P(60, 60), leader);
  unit->SetOrder(19, kTargetKindRoad, 0);
  unit->SetContinueFlag(true);
  unit->SetWorkLeft(300);
  unit->OrderReturnHome();
  EXPECT_EQ(unit->Action(), kUnitActionMove);
  EXPECT_EQ(unit->TargetKind(), kTargetKindCity);
  EXPECT_EQ(unit->TargetId(), g_World.IndexOf(m_city));
  EXPECT_TRUE(unit->HasContinueFlag());
  EXPECT_EQ(unit->WorkLeft(), 300);
}
