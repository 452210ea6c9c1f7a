/*
 * Follows the disasters that move over the map, the three swarms and the storm, from their start
 * cells through the walk to the harm done to cities, farms and fleets. Whole walks are judged by
 * g_DisasterTally, whose lastWalkSteps holds the step count of the latest walk; single hits are
 * called directly on a prepared city, cell or army. PiperTest adds a king with two children and
 * hooks that supply the player's answer and record the talk scenes, so that a swarm on a farm can
 * be driven down either branch.
 */
#include <gtest/gtest.h>

#include <vector>

#include "events/EventScript.h"
#include "events/disasters/disaster_fixture.h"
#include "events/scenes/TalkScene.h"
#include "units/army/ArmyUnit.h"
#include "world/person/Daughter.h"

namespace {

class WanderingTest : public DisasterTest {
 protected:
  void SetUp() override {
    DisasterTest::SetUp();
    m_nation = Nation(1, 1, 1, true);
    m_capital = m_nation->Capital();
    m_capital->SoldiersField() = 1000;
    m_capital->DefenceField() = 200;
    m_capital->FoodRef() = 10000;
  }
  CNation* m_nation = nullptr;
  CCity* m_capital = nullptr;
};

TEST_F(WanderingTest, ASpringSwarmEndsOnSeaOrMountainsAtItsFirstStep) {
  for (u8 land : {kLandOcean, kLandMountains}) {
    const CMapPoint start(100, 100);
    PaintLand(start, 3, land);
    // The start is set to plain after the painting, which covered it too. Every neighbour is then
    // sea or mountain, so the first step ends the walk in whatever direction it goes.
    At(start).LandTypeAssign(kLandPlain);
    StartCapture();
    RunSpringSwarm(start);
    EndCapture();
    EXPECT_EQ(g_DisasterTally.lastWalkSteps, 1u) << int(land);
  }
}

TEST_F(WanderingTest, AStormWalksOnOverTheSea) {
  const CMapPoint start(100, 100);
  PaintLand(start, 30, kLandOcean);
  SeedRandom(3);
  StartCapture();
  RunStorm(start, 4);
  EndCapture();
  EXPECT_GT(g_DisasterTally.lastWalkSteps, 1u);
}

// All four neighbours are blocked, so the walk can end only by losing strength on turns that go
// nowhere. The step count read at the end is that of the western swarm, the later of the two.
TEST_F(WanderingTest, AWalledInSwarmLosesStrengthWithoutMoving) {
  const CMapPoint start(100, 100);
  for (u8 d = 0; d < 4; ++d) {
    CMapPoint p = start;
    StepMapPoint(p, d);
    Map().PlaceFacility(p, 13, 1, 0);
  }
  StartCapture();
  RunEasternSwarm(start);
  RunWesternSwarm(start);
  EndCapture();
  EXPECT_EQ(g_DisasterTally.lastWalkSteps, 0u);
  EXPECT_EQ(g_DisasterTally.easternSwarms, 1u);
}

TEST_F(WanderingTest, AWalkThatUsedEveryCityEndsWithoutHeadingForNone) {
  // One city only: once it has served, the walk keeps turning at random until it ends.
  const CMapPoint start(60, 60);
  for (u32 seed = 1; seed <= 5; ++seed) {
    SeedRandom(seed);
    StartCapture();
    RunSpringSwarm(start);
    RunWesternSwarm(start);
    EndCapture();
  }
  // With no city left to head for, the walk must still run and return. It is the sixth spring
  // swarm, after the five seeded ones.
  g_World.CityList().RemoveAll();
  StartCapture();
  RunSpringSwarm(start);
  EndCapture();
  EXPECT_GE(g_DisasterTally.springSwarms, 6u);
}

TEST_F(WanderingTest, AStormCellIsNeverSweptTwice) {
  CGeneral* leader = Person(5, m_capital);
  CArmyUnit* army = MakeArmy(0, leader, 1000);
  const CMapPoint sea(60, 60);
  PaintLand(sea, 1, kLandOcean);
  PutOnMap(army, sea);
  StormSweep(sea, 0, true);
  EXPECT_EQ(army->SlotSoldiers(0), 1);
  EXPECT_TRUE(At(sea).HasDisasterHitMark());
  // The first sweep left one man. Only with the slot refilled can the test tell a skipped cell
  // from a second strike, which would leave one man again.
  army->TroopSlot(0).SoldiersField().Assign(1000);
  StormSweep(sea, 1, true);
  PlayDisasterAnimationAt(sea);
  EXPECT_EQ(army->SlotSoldiers(0), 1000);
}

// The rows fit a loss of (200 - navigation) × (7 - aptitude) / 15 + 1 percent in whole numbers.
// For 0 and 0 that is 1400 / 15 = 93, plus 1 = 94 %, so 60 of 1000 remain and half of the 940
// lost, 470, are wounded.
TEST_F(WanderingTest, StormLossGrowsWithPoorNavigationAndAptitude) {
  CGeneral* leader = Person(5, m_capital);
  CArmyUnit* army = MakeArmy(0, leader, 1000);
  army->TroopSlot(1).BranchField().Assign(4);
  army->TroopSlot(1).SoldiersField().Assign(500);
  struct Case {
    u8 navigation;
    u8 aptitude;
    u16 kept;
  } cases[] = {
      {0, 0, 60},      // 94 % lost
      {200, 0, 990},   // 1 % lost
      {100, 5, 860},   // (100 × 2 / 15 = 13) + 1 = 14 % lost
      {0, 7, 990},     // aptitude 7 and more: 1 %
  };
  for (const Case& c : cases) {
    army->TroopSlot(0).SoldiersField().Assign(1000);
    m_capital->TechLevelField(CCity::kTechNavigation) = c.navigation;
    leader->TroopAptitudeField(3) = c.aptitude;
    m_capital->WoundedField() = 0;
    StormHitsFleet(army, false);
    EXPECT_EQ(army->SlotSoldiers(0), c.kept) << int(c.navigation) << " " << int(c.aptitude);
    EXPECT_EQ(army->SlotSoldiers(1), 500);
    EXPECT_EQ(m_capital->Wounded(), (1000 - c.kept) / 2);
  }
}

TEST_F(WanderingTest, AHarbourShieldsFromTheStormButNotFromTheFlaggedStrike) {
  CGeneral* leader = Person(5, m_capital);
  CArmyUnit* army = MakeArmy(0, leader, 1000);
  army->TroopSlot(1).BranchField().Assign(4);
  army->TroopSlot(1).SoldiersField().Assign(500);
  m_capital->SetTitle(4, true);
  StormHitsFleet(army, false);
  EXPECT_EQ(army->SlotSoldiers(0), 1000);
  // The flag overrides both protections, the harbour title and branch 4, and cuts each slot to one
  // man.
  StormHitsFleet(army, true);
  EXPECT_EQ(army->SlotSoldiers(0), 1);
  EXPECT_EQ(army->SlotSoldiers(1), 1);
}

TEST_F(WanderingTest, SawmillAndFieldsRules) {
  m_capital->SetTitle(5, true);
  for (int i = 0; i < 20; ++i) SwarmHitsCity(m_capital);
  EXPECT_EQ(m_capital->Defence(), 200);
  EXPECT_EQ(m_capital->Food(), 10000);
  EXPECT_FALSE(At(m_capital->Position()).HasPoorHarvestMark());
  m_capital->SetTitle(5, false);
  // Title 0 guards the fields: the same farm cell refuses the mark while the city holds the title
  // and takes it once the title is gone.
  m_capital->SetTitle(0, true);
  const CMapPoint farm = AddFacility(m_capital, 1, 0, 1);
  MarkPoorHarvest(farm);
  EXPECT_FALSE(At(farm).HasPoorHarvestMark());
  m_capital->SetTitle(0, false);
  MarkPoorHarvest(farm);
  EXPECT_TRUE(At(farm).HasPoorHarvestMark());
  MarkPoorHarvest(CMapPoint(-3, 400));  // off the map: nothing
}

TEST_F(WanderingTest, ASwarmCutsFoodByArchitecture) {
  m_capital->TechLevelField(CCity::kTechArchitecture) = 100;
  SeedRandom(1);
  // A hit does not have to touch the food, so hits repeat until one does. Stopping there matters,
  // since a further cut would take the food below the expected 5000; the limit of 40 keeps the
  // loop finite.
  for (int i = 0; i < 40 && m_capital->Food() == 10000; ++i) SwarmHitsCity(m_capital);
  EXPECT_EQ(m_capital->Food(), 5000);
}

// ---- the piper ----

class PiperTest : public WanderingTest {
 protected:
  // Sets up a city the piper will visit: the year and the gold both lie above the limits tested in
  // the last piper test. The son is tied to the king through his father index, the daughter
  // through consort 0 as her mother.
  void SetUp() override {
    WanderingTest::SetUp();
    LoadNumberedMessages({4185, 4186, 4187});
    g_World.YearField() = 1290;
    m_capital->StyleField() = 6;
    m_capital->GoldField() = 12000;
    m_adviser = Person(2, m_capital);
    m_farm = AddFacility(m_capital, 1, 0, 1);
    m_son = Person(3, m_capital);
    m_son->KindAssign(CGeneral::kKindChild);
    m_son->FatherField() = King(m_nation)->Index();
    CDaughter* d = g_World.Daughter(0);
    d->Reset();
    d->StateAssign(2);
    Consort(0, 1, King(m_nation));
    d->SetMother(0);
    d->SetName("D");
    // Statics keep their values between tests, so the answer and the recorded scenes start afresh
    // here.
    s_answer = 0;
    s_scenes.clear();
    g_DisasterServices.m_playScript = [](CEventCommand*, int) { return s_answer; };
    g_TalkSceneServices.m_run = [](u32 scene, const TalkSceneCast&) { s_scenes.push_back(scene); };
  }
  void TearDown() override {
    ResetTalkSceneServices();
    WanderingTest::TearDown();
  }
  static inline int s_answer = 0;
  static inline std::vector<u32> s_scenes;
  CGeneral* m_adviser = nullptr;
  CGeneral* m_son = nullptr;
  CMapPoint m_farm;
};

TEST_F(PiperTest, RefusingCostsTheKingEveryChild) {
  StartCapture();
  // A result of 1 ends the swarm's walk at this cell, while 0 lets it go on.
  EXPECT_EQ(SwarmHitsCell(m_farm, true), 1);
  const std::string out = EndCapture();
  EXPECT_TRUE(g_World.IsEventDone(10));
  EXPECT_EQ(s_scenes, std::vector<u32>{10});
  EXPECT_FALSE(m_son->IsInUse());
  EXPECT_FALSE(g_World.Daughter(0)->IsInUse());
  EXPECT_EQ(Shown(out, 4185), 1);
  EXPECT_EQ(Shown(out, 4186), 1);
  EXPECT_EQ(Shown(out, 4187), 2);
  EXPECT_EQ(m_capital->Gold(), 12000);
  // Once a game: the next swarm strikes as any other.
  EXPECT_EQ(SwarmHitsCell(m_farm, true), 0);
  EXPECT_EQ(g_DisasterTally.piperScenes, 1u);
}

TEST_F(PiperTest, PayingProtectsTheCityFromTheSwarm) {
  s_answer = 1;
  EXPECT_EQ(SwarmHitsCell(m_farm, true), 1);
  // The price is 10000, taken from 12000. In return the city gets event mark 0, which also bars
  // its cells as western start cells.
  EXPECT_EQ(m_capital->Gold(), 2000);
  EXPECT_TRUE(m_capital->EventMark(0));
  EXPECT_TRUE(m_son->IsInUse());
  EXPECT_TRUE(s_scenes.empty());
  // The protected city's cells end the western swarm; the eastern swarm strikes them.
  EXPECT_EQ(SwarmHitsCell(m_capital->Position(), true), 1);
  EXPECT_EQ(SwarmHitsCell(m_capital->Position(), false), 0);
}

TEST_F(PiperTest, NoPiperBefore1284OrInAPoorCity) {
  g_World.YearField() = 1283;
  EXPECT_EQ(SwarmHitsCell(m_farm, true), 0);
  // The year is put back so that the gold alone decides the second refusal.
  g_World.YearField() = 1290;
  m_capital->GoldField() = 9999;
  EXPECT_EQ(SwarmHitsCell(m_farm, true), 0);
  EXPECT_FALSE(g_World.IsEventDone(10));
}

}  // namespace

namespace {

// One cell is changed step by step, so each check relies on the settings left by those before it.
TEST_F(WanderingTest, TheStartCellsOfTheSwarmsAndTheStorm) {
  // The capital stands at (10, 10); a cell 6 steps from it in its area suits the spring swarm.
  PaintArea(m_capital->Position(), 12, 1);
  const CMapPoint six(10, 16);
  ASSERT_EQ(MapDistance(six, m_capital->Position()), 6);
  EXPECT_TRUE(IsSpringSwarmCell(six));
  EXPECT_FALSE(IsSpringSwarmCell(CMapPoint(10, 13)));  // 3 steps: too near
  At(six).LandTypeAssign(kLandMountains);
  EXPECT_FALSE(IsSpringSwarmCell(six));
  At(six).LandTypeAssign(kLandDesert);
  EXPECT_TRUE(IsSpringSwarmCell(six));
  At(six).AreaAssign(2);  // not the city's area
  EXPECT_FALSE(IsSpringSwarmCell(six));
  At(six).AreaAssign(kAreaCount);
  EXPECT_FALSE(IsSpringSwarmCell(six));
  // The western swarm: culture zone 5 or 6, the city unprotected.
  At(six).AreaAssign(1);
  g_World.Area(1)->CultureZoneField() = 5;
  EXPECT_TRUE(IsWesternSwarmCell(six));
  m_capital->EventMarkRef(0).Set(1);
  EXPECT_FALSE(IsWesternSwarmCell(six));
  g_World.Area(1)->CultureZoneField() = 4;
  // Event mark 0 is still set here: it keeps out the western swarm but not the eastern one.
  EXPECT_TRUE(IsEasternSwarmCell(six));
  // The rows fit areas 14 to 16 with y from 101 to 150, while area 17 also qualifies outside that
  // band, at y = 5.
  struct Case {
    u8 area;
    s16 y;
    bool storm;
  } cases[] = {{17, 5, true}, {14, 100, false}, {14, 101, true}, {16, 150, true}, {15, 151, false}, {3, 120, false},
               {kAreaCount, 120, false}};
  for (const Case& c : cases) {
    const CMapPoint p(200, c.y);
    At(p).AreaAssign(c.area);
    EXPECT_EQ(IsStormCell(p), c.storm) << int(c.area) << " " << c.y;
  }
}

}  // namespace
