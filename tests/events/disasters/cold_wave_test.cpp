/*
 * Runs the cold wave on a small world and checks its losses, cell marks and notices. The fixture
 * makes area 8 cold and paints it around the capital, so a sweep of that area strikes the city and
 * the cells near it. ColdWaveSweep changes the world, ColdWaveNotices only has its messages
 * counted here, and RunColdWave is checked for both. Messages are caught from the error stream
 * between StartCapture and EndCapture.
 */
#include <gtest/gtest.h>

#include "events/disasters/disaster_fixture.h"

namespace {

class ColdWaveTest : public DisasterTest {
 protected:
  void SetUp() override {
    DisasterTest::SetUp();
    LoadNumberedMessages({2030, 2031, 2032, 2033, 2034, 2035, 2036, 2037});
    m_nation = Nation(1, 1, 1, true);
    m_capital = m_nation->Capital();
    Person(2, m_capital);
    // The base fixture gave the areas class 0, which would leave nothing for the cold to strike.
    g_World.Area(8)->ClassField() = 9;
    PaintArea(m_capital->Position(), 3, 8);
  }
  CNation* m_nation = nullptr;
  CCity* m_capital = nullptr;
};

// The share kept is 50 percent plus a fifth of the architecture level: 100 keeps 70 percent, 200
// keeps 90. The floor shows in the rows with architecture, where 500 stays 500; at level 0 there
// is none, and 1001 drops to 501.
TEST_F(ColdWaveTest, GarrisonsShrinkByArchitecture) {
  struct Case {
    u16 soldiers;
    u8 architecture;
    u16 kept;
  } cases[] = {
      {1001, 0, 501},    // half, rounded
      {10000, 200, 9000},
      {1500, 200, 1500},  // never fewer than min(soldiers, 2000)
      {3000, 200, 2700},
      {500, 100, 500},
      {10000, 100, 7000},
  };
  for (const Case& c : cases) {
    // Set anew for each row, as the sweep before has already reduced the garrison.
    m_capital->SoldiersField() = c.soldiers;
    m_capital->TechLevelField(CCity::kTechArchitecture) = c.architecture;
    ColdWaveSweep(g_World.Area(8));
    EXPECT_EQ(m_capital->Soldiers(), c.kept) << c.soldiers << " " << int(c.architecture);
  }
}

TEST_F(ColdWaveTest, SawmillAndFieldsHoldersAreSparedButTheCellsFreeze) {
  const CMapPoint farm = AddFacility(m_capital, 1, 0, 1);
  m_capital->SoldiersField() = 1000;
  // Title 5 is the sawmill and title 0 the fields. Either one saves the soldiers, but only the
  // fields keep the farm from a poor harvest.
  m_capital->SetTitle(5, true);
  ColdWaveSweep(g_World.Area(8));
  EXPECT_EQ(m_capital->Soldiers(), 1000);
  EXPECT_TRUE(At(farm).HasPoorHarvestMark());
  // Removed by hand so that a mark found after the second sweep could come from that sweep alone.
  At(farm).SetPoorHarvestMark(false);
  m_capital->SetTitle(5, false);
  m_capital->SetTitle(0, true);
  ColdWaveSweep(g_World.Area(8));
  EXPECT_EQ(m_capital->Soldiers(), 1000);
  EXPECT_FALSE(At(farm).HasPoorHarvestMark());
  EXPECT_TRUE(At(farm).HasColdWaveMark());
  // The area was painted 3 cells out from the capital: the cell at 3 freezes, the one at 5 does
  // not.
  EXPECT_TRUE(At(CMapPoint(m_capital->Position().x, m_capital->Position().y + 3)).HasColdWaveMark());
  EXPECT_FALSE(At(CMapPoint(m_capital->Position().x, m_capital->Position().y + 5)).HasColdWaveMark());
}

// 2034 counts the cities that bring a notice; 2035 stands for the sawmill, 2036 for the fields and
// 2037 for the ranch. Cities are taken in order, so fields then ranch gives two, ranch then fields
// one.
TEST_F(ColdWaveTest, NoticesByTheFacilitiesTheNationHolds) {
  CCity* second = City(2, m_nation);
  PaintArea(second->Position(), 0, 8);
  struct Case {
    u16 capitalTitles;
    u16 secondTitles;
    int shown2034, said2035, said2036, said2037;
  } cases[] = {
      {0, 0, 0, 0, 0, 0},
      {(1 << 5) | (1 << 0), 0, 1, 1, 1, 0},  // one city with the sawmill and the fields
      {(1 << 0) | (1 << 1), 0, 1, 0, 0, 1},  // fields and ranch: a ranch city only
      {1 << 0, 1 << 1, 2, 0, 1, 1},          // a fields city before a ranch city
      {1 << 1, 1 << 0, 1, 0, 0, 1},          // the ranch first: the fields no longer count
  };
  for (const Case& c : cases) {
    m_capital->TitlesField() = c.capitalTitles;
    second->TitlesField() = c.secondTitles;
    // A fresh capture for each row keeps the counts from adding up.
    StartCapture();
    ColdWaveNotices(g_World.Area(8));
    const std::string out = EndCapture();
    EXPECT_EQ(Shown(out, 2032), 1);
    EXPECT_EQ(Shown(out, 2033), 1);
    EXPECT_EQ(Shown(out, 2034), c.shown2034) << c.capitalTitles << " " << c.secondTitles;
    EXPECT_EQ(Shown(out, 2035), c.said2035) << c.capitalTitles;
    EXPECT_EQ(Shown(out, 2036), c.said2036) << c.capitalTitles;
    EXPECT_EQ(Shown(out, 2037), c.said2037) << c.capitalTitles;
  }
}

TEST_F(ColdWaveTest, ComputerNationsHearNothingButAreStruck) {
  // With the slot empty no player owns the nation: the general messages still appear, its own
  // notices do not, and the garrison is halved all the same.
  g_World.SetPlayerSlot(0, nullptr);
  m_capital->SoldiersField() = 1000;
  StartCapture();
  RunColdWave(m_capital->Position());
  const std::string out = EndCapture();
  EXPECT_EQ(Shown(out, 2030), 1);
  EXPECT_EQ(Shown(out, 2031), 1);
  EXPECT_EQ(Shown(out, 2032), 0);
  EXPECT_EQ(m_capital->Soldiers(), 500);
  EXPECT_EQ(g_DisasterTally.coldWaves, 1u);
}

TEST_F(ColdWaveTest, OnlyColdAreasThatAreNotExcluded) {
  EXPECT_TRUE(IsColdWaveCell(m_capital->Position()));
  g_World.Area(8)->ClassField() = 7;
  EXPECT_FALSE(IsColdWaveCell(m_capital->Position()));
  g_World.Area(8)->ClassField() = 10;
  g_World.Area(8)->CodeField() = 20;
  EXPECT_FALSE(IsColdWaveCell(m_capital->Position()));
  // kAreaCount is one past the last area, so the cell must be refused before its area is looked
  // up.
  At(CMapPoint(150, 150)).AreaAssign(kAreaCount);
  EXPECT_FALSE(IsColdWaveCell(CMapPoint(150, 150)));
  EXPECT_FALSE(IsColdWaveCell(CMapPoint(-1, 0)));
  // Has no expectation of its own: a cell off the map must be ignored without touching map memory.
  MarkColdCell(CMapPoint(-1, 0));
}

}  // namespace
