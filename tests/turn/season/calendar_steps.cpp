// The calendar's season steps on small worlds: the season and the new year, the end of the
// year count, the re-armed events, the map's marks, the turn order, the territories and the
// city titles.
#include <gtest/gtest.h>

#include "turn/Turn.h"
#include "turn/season/SeasonSteps.h"
#include "world/city/city_fixture.h"

namespace {

class CalendarTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    LoadNumberedMessages({2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009, 2010, 9237, 9248});
    g_World.YearsElapsedField() = 3;
  }

  // Runs the title step with the message boxes' text in the output.
  static std::string Titles() {
    testing::internal::CaptureStderr();
    SeasonStepCityTitles();
    return testing::internal::GetCapturedStderr();
  }
  static CCity* TitleHolder(u32 title) {
    for (u32 i = 0; i < kCityCount; ++i)
      if (g_World.City(i)->IsPlaced() && g_World.City(i)->HasFacility(title)) return g_World.City(i);
    return nullptr;
  }
};

}  // namespace

TEST_F(CalendarTest, AdvanceSeason) {
  struct Case {
    u8 season, disasters, next, disastersAfter;
  };
  // The count (bits 0-1) is cleared when a year opens; the plague flag (bit 2) stays.
  const Case cases[] = {{5, 7, 0, 4}, {0, 3, 1, 3}, {4, 2, 5, 2}, {9, 3, 0, 0}};
  CNation* a = MakeNation(0);
  for (const Case& c : cases) {
    g_World.SeasonField() = c.season;
    g_World.DisasterField() = c.disasters;
    a->SetReignSeasons(29);
    g_World.Nation(1)->ReignSeasonsField() = 5;  // no nation: untouched
    SeasonStepAdvanceSeason();
    EXPECT_EQ(g_World.Season(), c.next) << int(c.season);
    EXPECT_EQ(g_World.DisasterField(), c.disastersAfter) << int(c.season);
    EXPECT_EQ(a->ReignSeasons(), 30);
    EXPECT_EQ(g_World.Nation(1)->ReignSeasons(), 5);
    SeasonStepAdvanceSeason();
    EXPECT_EQ(a->ReignSeasons(), 30);
  }
}

TEST_F(CalendarTest, NewYearOnlyInSeasonZero) {
  g_World.SeasonField() = 2;
  SeasonStepNewYear();
  EXPECT_EQ(g_World.Year(), 1200);
  g_World.SeasonField() = 0;
  SeasonStepNewYear();
  EXPECT_EQ(g_World.Year(), 1201);
  EXPECT_EQ(g_World.YearsElapsedField(), 4);
  EXPECT_EQ(g_World.DisasterField() & 3, 0);  // only the first year is spared
}

TEST_F(CalendarTest, TheLastYearEndsTheGameAndStopsTheStep) {
  CNation* nation = MakeNation(0);
  nation->CodeField() = 28;
  g_World.SetOption(kOptionScenario, 0);
  g_World.EventDoneBits()[0] = 1u << 12;
  g_World.PhaseField() = 1;
  g_World.YearField() = 65534;
  SeasonStepNewYear();
  EXPECT_EQ(g_World.Year(), 65535);
  EXPECT_EQ(g_World.Phase(), 13);
  EXPECT_EQ(g_World.EndKindField(), 4);
  EXPECT_EQ(g_World.EventDoneBits()[0], 1u << 12);  // 65535 is a fifth year, but the step stopped

  // A fifth year re-arms event 12 of scenario 0 while its nation 28 exists.
  g_World.PhaseField() = 1;
  g_World.YearField() = 1194;
  SeasonStepNewYear();
  EXPECT_EQ(g_World.EventDoneBits()[0], 0u);
}

TEST_F(CalendarTest, MarksClearedInSpringAndWinter) {
  const CMapPoint p(40, 40);
  const u32 all = kCellMarkBumperHarvest | kCellMarkPoorHarvest | kCellMarkColdWave | kCellMarkDisasterHit;
  auto marks = [&] { return At(p).SecondWord() & all; };
  auto mark = [&] { At(p).SetWords(At(p).FirstWord(), At(p).SecondWord() | all); };
  mark();
  g_World.SeasonField() = 0;
  SeasonStepSpring();
  SeasonStepWinter();
  EXPECT_EQ(marks(), all);
  g_World.SeasonField() = 1;
  SeasonStepSpring();
  EXPECT_EQ(marks(), all & ~kCellMarkColdWave);
  mark();
  g_World.SeasonField() = 5;
  SeasonStepWinter();
  EXPECT_EQ(marks(), kCellMarkColdWave);
}

TEST_F(CalendarTest, TurnOrderOfOneNation) {
  MakeNation(5);
  g_World.TurnPositionField() = 4;
  g_World.ActingNationByte() = 5;
  g_World.TurnOrder().SetEntry(7, 3);
  SeasonStepTurnOrder();
  EXPECT_EQ(g_World.TurnPositionField(), 0);
  EXPECT_EQ(g_World.ActingNationByte(), 80);
  EXPECT_EQ(g_World.TurnOrder().Entry(0), 5);
  for (int i = 1; i < CTurnOrder::kEntries; ++i) EXPECT_EQ(g_World.TurnOrder().Entry(i), 80) << i;
}

TEST_F(CalendarTest, TerritoriesRedrawn) {
  CNation* nation = MakeNation(0);
  CCity* city = MakeCity(0, nation, CMapPoint(60, 60), 250);
  city->ReleaseTerritory(20);
  SeasonStepNationRefresh();
  CMapPointList cells;
  EXPECT_EQ(city->CollectTerritory(cells, false), CMapPointList().CollectWithin(city->Position(), city->TerritoryRadius()));
  EXPECT_EQ(g_World.Map().CitySiteAt(city->Position()), city);
}

// ---- city titles ----

TEST_F(CalendarTest, TwoCitiesAtTheTopTakeTheTitleInTurn) {
  CNation* nation = MakeNation(0);
  MakePlayer(nation);
  CCity* a = MakeCity(0, nation, CMapPoint(30, 30));
  CCity* b = MakeCity(1, nation, CMapPoint(60, 30));
  a->TechLevelField(3) = 200;
  b->TechLevelField(3) = 200;
  // The least advanced city (the first of equal totals) has 100 more: a wins the first year.
  CCity* expected[] = {a, b, a, b};
  int announced = 0;
  for (CCity* winner : expected) {
    const std::string output = Titles();
    EXPECT_EQ(TitleHolder(3), winner);
    EXPECT_FALSE(TitleHolder(0) || TitleHolder(9));  // nobody leads the others
    announced += Shown(output, 2004);
    EXPECT_EQ(Shown(output, 2000), 1);
  }
  EXPECT_EQ(announced, 4);
}

TEST_F(CalendarTest, TitleNeedsLevelHundred) {
  CNation* nation = MakeNation(0);
  CCity* a = MakeCity(0, nation, CMapPoint(30, 30));
  CCity* b = MakeCity(1, nation, CMapPoint(60, 30));
  a->TechLevelField(6) = 99;
  EXPECT_EQ(Shown(Titles(), 2007), 0);
  EXPECT_EQ(TitleHolder(6), nullptr);
  // A holder keeps the title when the leader stays below 100.
  b->SetTitle(6, true);
  b->TechLevelField(6) = 20;
  EXPECT_EQ(Shown(Titles(), 2007), 0);
  EXPECT_EQ(TitleHolder(6), b);
  // A holder that still wins keeps it without an announcement.
  b->TechLevelField(6) = 150;
  EXPECT_EQ(Shown(Titles(), 2007), 0);
  EXPECT_EQ(TitleHolder(6), b);
}

TEST_F(CalendarTest, UnownedLeadersAndTheCarriedOrder) {
  CNation* nation = MakeNation(0);
  MakePlayer(nation);
  CCity* a = MakeCity(0, nullptr, CMapPoint(30, 30));
  CCity* b = MakeCity(1, nullptr, CMapPoint(60, 30));
  CCity* c = MakeCity(2, nation, CMapPoint(90, 30));
  // Technology 0: b leads, so the list stands b, a, c for the next title.
  a->TechLevelField(0) = 110;
  b->TechLevelField(0) = 120;
  // Technology 1: the unowned a and b tie (score 0 each): the carried order gives it to b.
  a->TechLevelField(1) = 150;
  b->TechLevelField(1) = 150;
  c->TechLevelField(1) = 140;
  const std::string output = Titles();
  EXPECT_EQ(TitleHolder(0), b);
  EXPECT_EQ(TitleHolder(1), b);
  EXPECT_EQ(Shown(output, 2002), 1);

  // Without the carried order, a comes first.
  b->SetTitle(1, false);
  CCityList list;
  list.AddTail(a);
  list.AddTail(b);
  EXPECT_EQ(SelectTitleCity(list, 1), a);
}

TEST_F(CalendarTest, TieScores) {
  CNation* nation = MakeNation(0);
  CCity* a = MakeCity(3, nation, CMapPoint(30, 30), 350);  // scale 4
  CCity* b = MakeCity(4, nullptr, CMapPoint(60, 30));
  a->TechLevelField(2) = 10;  // b is the least advanced
  EXPECT_EQ(TitleTieScore(a, 2), 4000 + 80 - 3);
  EXPECT_EQ(TitleTieScore(b, 2), 0);
  a->SetTitle(2, true);
  EXPECT_EQ(TitleTieScore(a, 2), -1);
  EXPECT_EQ(TitleTieScore(a, 5), 4000 + 80 - 3);
}

TEST_F(CalendarTest, TitlesStayInTheFirstYears) {
  CNation* nation = MakeNation(0);
  CCity* a = MakeCity(0, nation, CMapPoint(30, 30));
  a->TechLevelField(4) = 180;
  g_World.YearsElapsedField() = 1;
  Titles();
  EXPECT_EQ(TitleHolder(4), nullptr);
  g_World.YearsElapsedField() = 2;
  g_World.SeasonField() = 1;
  Titles();
  EXPECT_EQ(TitleHolder(4), nullptr);
  g_World.SeasonField() = 0;
  Titles();
  EXPECT_EQ(TitleHolder(4), a);
}
