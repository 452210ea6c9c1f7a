/*
 * Runs the plague and the earthquake against one prepared city, then the earthquake against a
 * fleet, and reads back what changed. The fixtures stack: the disaster base, then a nation whose
 * capital lies in area 5, then an army on an ocean cell led by a person of that capital. Tests
 * that check notices bracket the call with StartCapture and EndCapture and count message numbers
 * in the captured text with Shown. City, area and army are changed in place, so a loop whose call
 * alters them sets the values again on each pass.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/boxes/GameMessages.h"
#include "events/disasters/disaster_fixture.h"
#include "units/army/ArmyUnit.h"
#include "units/MoveUnit.h"

namespace {

class PlagueTest : public DisasterTest {
 protected:
  void SetUp() override {
    DisasterTest::SetUp();
    LoadNumberedMessages({2146, 2147, 2148, 2149, 2150, 2151, 2152, 2153, 2154});
    m_nation = Nation(1, 1, 1, true);
    m_capital = m_nation->Capital();
    PaintArea(m_capital->Position(), 3, 5);
    Person(2, m_capital);  // the adviser
    m_capital->SoldiersField() = 1000;
    m_capital->DefenceField() = 200;
  }
  CNation* m_nation = nullptr;
  CCity* m_capital = nullptr;
};

// Event mark 1 on the city stops the plague before it begins: the area flag and the tally both
// stay at 0.
TEST_F(PlagueTest, AWarnedCityKeepsThePlagueOutOfItsArea) {
  m_capital->EventMarkRef(1).Set(1);
  StartCapture();
  StartPlague(m_capital->Position());
  const std::string out = EndCapture();
  EXPECT_EQ(g_World.Area(5)->Plague(), 0);
  EXPECT_EQ(m_capital->Soldiers(), 1000);
  EXPECT_EQ(m_capital->Defence(), 200);
  EXPECT_EQ(Shown(out, 2149), 0);
  EXPECT_EQ(g_DisasterTally.plagues, 0u);
}

// With m = medicine / 3, the rows fit 30 + m percent of the soldiers and 34 + m percent of the
// defence kept, m counting as at least 10. For 99, m is 33: 1000 × 63 / 100 = 630 and 200 × 67 /
// 100 = 134.
TEST_F(PlagueTest, SoldiersAndDefenceKeptByMedicine) {
  struct Case {
    u8 medicine;
    u16 soldiers;
    u16 defence;
  } cases[] = {
      {0, 400, 88},    // 40 % and 44 %
      {30, 400, 88},   // m = 10: still the floors
      {99, 630, 134},  // m = 33: 63 % and 67 %
  };
  for (const Case& c : cases) {
    m_capital->SoldiersField() = 1000;
    m_capital->DefenceField() = 200;
    m_capital->TechLevelField(CCity::kTechMedicine) = c.medicine;
    PlagueHitsCity(m_capital);
    EXPECT_EQ(m_capital->Soldiers(), c.soldiers) << int(c.medicine);
    EXPECT_EQ(m_capital->Defence(), c.defence) << int(c.medicine);
  }
}

// Title 8 spares the city but not its area, which still carries the plague afterwards.
TEST_F(PlagueTest, AHospitalCityIsSparedAndItsOwnerHearsWhichCity) {
  m_capital->SetTitle(8, true);
  StartCapture();
  StartPlague(m_capital->Position());
  const std::string out = EndCapture();
  EXPECT_EQ(g_World.Area(5)->Plague(), 1);
  EXPECT_EQ(m_capital->Soldiers(), 1000);
  EXPECT_EQ(m_capital->Defence(), 200);
  EXPECT_EQ(Shown(out, 2149), 1);
  EXPECT_EQ(Shown(out, 2153), 1);
  EXPECT_EQ(Shown(out, 2154), 1);
  EXPECT_EQ(Shown(out, 2151), 0);
}

TEST_F(PlagueTest, WithoutHospitalTheAdviserAndTheKingSpeak) {
  StartCapture();
  StartPlague(m_capital->Position());
  const std::string out = EndCapture();
  EXPECT_EQ(Shown(out, 2151), 1);
  EXPECT_EQ(Shown(out, 2152), 1);
  EXPECT_EQ(m_capital->Soldiers(), 400);
  EXPECT_EQ(g_DisasterTally.plagues, 1u);
}

TEST_F(PlagueTest, PlaguesEndWithFortyInAHundred) {
  int ended = 0;
  for (int i = 0; i < 200; ++i) {
    // An ended plague stays at 0, so it must be started again on each pass or it would be counted
    // repeatedly. At 40 %, 200 passes end about 80, in the middle of the bounds below.
    g_World.Area(5)->PlagueField() = 1;
    testing::internal::CaptureStderr();
    EndPlagues();
    testing::internal::GetCapturedStderr();
    EXPECT_LE(g_World.Area(5)->Plague(), 1);
    ended += g_World.Area(5)->Plague() == 0;
  }
  EXPECT_GT(ended, 55);
  EXPECT_LT(ended, 105);
}

TEST_F(PlagueTest, APositionOfNoAreaHasNoNameAndNoPlague) {
  const CMapPoint p(200, 200);
  At(p).AreaAssign(kAreaCount);
  EXPECT_STREQ(AreaNameAt(p), "");
  EXPECT_STREQ(AreaNameAt(CMapPoint(-1, -1)), "");
  StartPlague(p);
  EXPECT_EQ(g_World.Area(kAreaCount)->Plague(), 0);
  EXPECT_EQ(g_DisasterTally.plagues, 0u);
}

// ---- the earthquake ----

using QuakeTest = PlagueTest;

TEST_F(QuakeTest, AQuakeOnACitySiteIsAlwaysOfStrengthZeroWithoutADraw) {
  for (u32 seed = 1; seed < 20; ++seed) {
    SeedRandom(seed);
    EXPECT_EQ(EarthquakeStrength(m_capital->Position()), 0);
    // A draw inside EarthquakeStrength would have moved the generator on, and this number would
    // then differ from the first one drawn after reseeding.
    const u16 next = Random(1000);
    SeedRandom(seed);
    EXPECT_EQ(Random(1000), next);
  }
}

// The reach is 4 + 2 × strength, so 4, 6 and 8: the level there is 0, and one step further it is
// -1. Levels need not fall by one per step: strength 2 goes from 4 at distance 3 to 0 at distance
// 8.
TEST_F(QuakeTest, DamageLevelsByStrengthAndDistance) {
  struct Case {
    u32 strength;
    int distance;
    int level;
  } cases[] = {{0, 0, 4}, {0, 4, 0}, {0, 5, -1}, {1, 1, 5}, {1, 6, 0}, {1, 7, -1}, {2, 3, 4}, {2, 8, 0}, {2, 9, -1}};
  for (const Case& c : cases) EXPECT_EQ(QuakeDamageLevel(c.strength, c.distance), c.level) << c.strength << " " << c.distance;
}

TEST_F(QuakeTest, ASawmillCityLosesNoDefence) {
  m_capital->SetTitle(5, true);
  QuakeHitsCity(m_capital, 5);
  EXPECT_EQ(m_capital->Defence(), 200);
  m_capital->SetTitle(5, false);
  QuakeHitsCity(m_capital, 0);
  EXPECT_GE(m_capital->Defence(), 200 - 29);
  EXPECT_LE(m_capital->Defence(), 200 - 20);
  EXPECT_GE(m_capital->Defence(), 1);
}

TEST_F(QuakeTest, TheNoticesComeBeforeTheDamage) {
  // The lambda below captures nothing, so what it reads and records has to be static; the list is
  // cleared because statics outlive a run of the test.
  static CCity* s_city;
  static std::vector<u16> s_defenceHeard;
  s_city = m_capital;
  s_defenceHeard.clear();
  g_GameMessageServices.m_portraitMessage = [](CGeneral*, CWife*, CDaughter*, const char*, int, int) {
    s_defenceHeard.push_back(s_city->Defence());
    return 1;
  };
  StartCapture();
  StartEarthquake(m_capital->Position());
  EndCapture();
  // The hook is removed before the ASSERT, which leaves the test at once when it fails.
  ResetGameMessageServices();
  ASSERT_EQ(s_defenceHeard.size(), 2u);  // the adviser and the king
  EXPECT_EQ(s_defenceHeard[0], 200);
  EXPECT_EQ(s_defenceHeard[1], 200);
  EXPECT_LE(m_capital->Defence(), 200 - 150);
  EXPECT_EQ(g_DisasterTally.earthquakes, 1u);
}

class FleetTest : public PlagueTest {
 protected:
  void SetUp() override {
    PlagueTest::SetUp();
    m_sea = CMapPoint(60, 60);
    PaintLand(m_sea, 1, kLandOcean);
    m_leader = Person(3, m_capital);
    m_army = MakeArmy(0, m_leader, 500);
    m_army->TroopSlot(1).BranchField().Assign(4);
    m_army->TroopSlot(1).SoldiersField().Assign(300);
    PutOnMap(m_army, m_sea);
  }
  CMapPoint m_sea;
  CGeneral* m_leader = nullptr;
  CArmyUnit* m_army = nullptr;
};

TEST_F(FleetTest, ALevelOneQuakeNeverTouchesFleets) {
  for (u32 seed = 1; seed < 10; ++seed) {
    SeedRandom(seed);
    QuakeHitsSea(m_sea, 1);
    EXPECT_EQ(m_army->SlotSoldiers(0), 500);
  }
}

TEST_F(FleetTest, AStrongQuakeSinksAllButTheBranchFourSlotsAndWoundsHalf) {
  m_capital->WoundedField() = 0;
  StartCapture();
  QuakeHitsSea(m_sea, 4);
  EndCapture();
  // Slot 0 loses its 500 men, half of whom become the 250 wounded in the leader's city. The 300 of
  // branch 4 remain and move up into slot 0.
  EXPECT_EQ(m_army->SoldierCount(), 300);
  EXPECT_EQ(m_army->SlotBranch(0), g_World.TroopBranch(4));
  EXPECT_EQ(m_capital->Wounded(), 250);
}

TEST_F(FleetTest, AFleetLeftWithoutSoldiersIsDisbandedAndItsLeaderSentHome) {
  // Without the branch 4 slot nobody survives the quake, which is what disbands the army.
  m_army->TroopSlot(1).Clear();
  StartCapture();
  QuakeHitsSea(m_sea, 5);
  EndCapture();
  EXPECT_FALSE(m_army->IsUsed());
  ASSERT_NE(m_leader->Unit(), nullptr);
  u8 kind = 0;
  EXPECT_EQ(m_leader->Unit()->Kind(kind), kUnitKindMove);
}

TEST_F(FleetTest, AHarbourKeepsTheFleetSafe) {
  m_capital->SetTitle(4, true);
  QuakeHitsSea(m_sea, 5);
  EXPECT_EQ(m_army->SlotSoldiers(0), 500);
}

}  // namespace
