/*
 * Checks what a city does in a turn: income, feeding, salaries, soldiers and wounded, facilities,
 * products, culture items, technologies and losses at sea. The cases share one city at (20, 20) of
 * nation 0; they write its fields and the global world directly, run one step and compare exact
 * numbers. State carries on from one check to the next inside a test, so many expected values rest
 * on titles, items or stocks set lines earlier. Steps that draw random numbers are predicted from
 * the same generator state, and messages are counted in what the step writes to stderr.
 */
#include <gtest/gtest.h>

#include "world/city/city_fixture.h"

namespace {

// The outcome of Chance(percent) from the generator's present state, which is left as it was.
bool PeekChance(u16 percent) {
  // Putting the state back lets the code under test draw the very number seen here. The forecast
  // holds only while this Chance is the first draw the tested step makes; an extra draw before it
  // would make the two disagree.
  const u32 state = RandomState();
  const bool hit = Chance(percent);
  SetRandomState(state);
  return hit;
}

CMapPoint Neighbour(const CMapPoint& p, u32 direction) {
  CMapPoint q = p;
  StepMapPoint(q, direction);
  return q;
}

}  // namespace

// Derived fixtures and tests may change the city freely, since SetUp builds nation and city anew
// for each test. CityTest::SetUp has to run first, because the records are made in the world it
// prepares.
class CityTurnTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    m_nation = MakeNation(0);
    m_city = MakeCity(0, m_nation, CMapPoint(20, 20));
    OwnCellOnly(m_city);
  }

  // Nation 1, hostile to nation 0, with its city far away and an army on each cell given.
  void SurroundWithArmies(std::initializer_list<CMapPoint> cells) {
    CNation* enemy = MakeNation(1);
    CCity* base = MakeCity(1, enemy, CMapPoint(100, 100));
    u16 i = 0;
    for (const CMapPoint& p : cells) {
      // Generals are numbered from 20 to stay clear of the low numbers the tests give their own
      // persons. The armies take records 0 upwards, so a test calling this must not use those army
      // records for itself.
      CGeneral* g = MakeGeneral(static_cast<u16>(20 + i), base);
      PutOnMap(MakeArmy(i, g, 100), p);
      ++i;
    }
  }
  // Directions 0 to 3 are all the sides a city has here. With one of them free the city no longer
  // counts as surrounded, as the three-army test shows.
  void SurroundCompletely() {
    const CMapPoint at = m_city->Position();
    SurroundWithArmies({Neighbour(at, 0), Neighbour(at, 1), Neighbour(at, 2), Neighbour(at, 3)});
  }

  CNation* m_nation = nullptr;
  CCity* m_city = nullptr;
};

// ---------------------------------------------------------------- income

TEST_F(CityTurnTest, IncomeBySeason) {
  m_city->DefenceField() = 300;
  m_city->ScaleRef() = 3;  // the city's cell gives 20 × 3 gold and the plain's 5 food
  struct Case {
    u8 season;
    u16 gold, food;
  };
  // Gold comes in seasons 1 and 4, food in season 4 alone. Both stocks are zeroed before each call
  // because TurnIncome adds to what is there.
  const Case cases[] = {{0, 0, 0}, {1, 60, 0}, {2, 0, 0}, {3, 0, 0}, {4, 60, 5}, {5, 0, 0}};
  for (const Case& t : cases) {
    g_World.SeasonField() = t.season;
    m_city->GoldField() = 0;
    m_city->FoodRef() = 0;
    m_city->TurnIncome();
    EXPECT_EQ(m_city->Gold(), t.gold) << int(t.season);
    EXPECT_EQ(m_city->Food(), t.food) << int(t.season);
  }

  // The estimate counts both as in season 4 and changes nothing.
  g_World.SeasonField() = 0;
  u32 gold = 0, food = 0;
  m_city->Income(gold, food, true);
  EXPECT_EQ(gold, 60u);
  EXPECT_EQ(food, 5u);
  EXPECT_EQ(m_city->Gold(), 0);

  // The art or crafts title doubles the gold; the amounts stop at 50000.
  m_city->SetTitle(CCity::kTechArt, true);
  g_World.SeasonField() = 4;
  // The doubled gold is 120, and 49900 + 120 = 50020 is cut to 50000. Undoubled it would end at
  // 49960, so this one check covers both the title and the limit. The food, 49999 + 5, is cut the
  // same way.
  m_city->GoldField() = 49900;
  m_city->FoodRef() = 49999;
  m_city->TurnIncome();
  EXPECT_EQ(m_city->Gold(), 50000);
  EXPECT_EQ(m_city->Food(), 50000);
}

TEST_F(CityTurnTest, SummerCropGivesOnlyTheFieldsFood) {
  const CMapPoint fields = AddFacility(m_city, 0, 2, 1);
  m_city->TechLevelField(CCity::kTechAgriculture) = 80;
  const u32 value = Map().CellValueAt(fields);
  // The last argument asks for grain only, which is what the summer crop brings in. The value is
  // taken from the cell itself, so the test does not depend on what AddFacility sets there.
  const u32 expected = m_city->CellFood(fields, 1, value, true);
  // With an expected value of 0 the later comparison would pass even if no crop came in.
  ASSERT_GT(expected, 0u);
  g_World.SeasonField() = 3;

  m_city->TurnIncome();  // the owner lacks the third culture item
  EXPECT_EQ(m_city->Food(), 0);
  m_nation->GiveCultureItem(2);
  EXPECT_TRUE(m_city->HasSummerCrop());
  m_city->TurnIncome();
  EXPECT_EQ(m_city->Food(), expected);
  EXPECT_EQ(m_city->Gold(), 0);

  m_city->FoodRef() = 0;
  m_city->StyleField() = 2;  // a zone without the summer crop
  m_city->TurnIncome();
  EXPECT_EQ(m_city->Food(), 0);
  m_city->StyleField() = 3;
  g_World.SeasonField() = 2;
  // The owner still holds the culture item, yet in season 2 there is no summer crop.
  EXPECT_FALSE(m_city->HasSummerCrop());
}

TEST_F(CityTurnTest, CellGoldByKindAndValue) {
  struct Case {
    u32 kind, value, gold;
  };
  // The columns are cell kind, cell value and gold. Gold is a rate times the value, with a value
  // of 0 paying like 1: kind 12 gives 50 × 3 = 150 at value 3 and still 50 at value 0. Kinds 1,
  // 13, 14 and 20 pay nothing even at value 5.
  const Case cases[] = {{0, 0, 20}, {0, 3, 60}, {12, 3, 150}, {12, 0, 50}, {1, 5, 0},
                        {10, 2, 20}, {3, 0, 6}, {13, 5, 0},  {14, 5, 0},  {20, 5, 0}};
  const CMapPoint p = m_city->Position();
  for (const Case& t : cases) EXPECT_EQ(m_city->CellGold(p, t.kind, t.value), t.gold) << t.kind << " " << t.value;

  g_World.Area(0)->PlagueField() = 1;  // the plague halves it
  EXPECT_EQ(m_city->CellGold(p, 12, 3), 75u);
  EXPECT_EQ(m_city->CellGold(p, 9, 1), 3u);
  m_city->SetTitle(8, true);  // unless the city holds the hospital title
  EXPECT_EQ(m_city->CellGold(p, 12, 3), 150u);
}

// Food is base × value × √(technology + 1) / 10, cut to a whole number, after which marks, titles
// and culture items change it. The steps build on each other, so moving one changes the numbers
// expected after it.
TEST_F(CityTurnTest, CellFoodRules) {
  const CMapPoint fields(22, 24);
  const CMapPoint plain(24, 24);
  m_city->TechLevelField(CCity::kTechAgriculture) = 99;  // √100 = 10
  m_city->TechLevelField(CCity::kTechHerding) = 3;       // √4 = 2
  EXPECT_EQ(m_city->CellFood(fields, 1, 2, false), 70u);  // 35 × 2 × 10 / 10
  // A value of 0 yields no food, unlike gold, where it counts as 1.
  EXPECT_EQ(m_city->CellFood(fields, 1, 0, false), 0u);
  EXPECT_EQ(m_city->CellFood(fields, 2, 2, false), 12u);  // 30 × 2 × 2 / 10
  EXPECT_EQ(m_city->CellFood(plain, 14, 0, false), 5u);
  // The village adds nothing of its own: its value of 7 is ignored and the plain's flat 5 remains.
  EXPECT_EQ(m_city->CellFood(plain, 11, 7, false), 5u);  // a village on a plain
  EXPECT_EQ(m_city->CellFood(plain, 2, 2, true), 0u);    // grain only
  EXPECT_EQ(m_city->CellFood(plain, 14, 0, true), 0u);
  At(plain).LandTypeAssign(kLandForest);
  EXPECT_EQ(m_city->CellFood(plain, 14, 0, false), 0u);
  At(plain).LandTypeAssign(kLandTypeFirstRiver);  // a plain with a river is not plain
  EXPECT_EQ(m_city->CellFood(plain, 14, 0, false), 0u);

  // Harvest marks, rounding halves up.
  At(fields).SetPoorHarvestMark(true);
  EXPECT_EQ(m_city->CellFood(fields, 1, 2, false), 35u);
  // With technology 0 the root is 1, so the fields give 35 × 1 × 1 / 10 = 3. Half of that is 1.5,
  // an odd case that shows the rounding: 2 is taken off for a poor harvest and added for a bumper
  // one.
  m_city->TechLevelField(CCity::kTechAgriculture) = 0;
  EXPECT_EQ(m_city->CellFood(fields, 1, 1, false), 1u);  // 3 − round(1.5)
  At(fields).SetPoorHarvestMark(false);
  At(fields).SetBumperHarvestMark(true);
  EXPECT_EQ(m_city->CellFood(fields, 1, 1, false), 5u);  // 3 + round(1.5)
  At(fields).SetBumperHarvestMark(false);
  // Back to a root of 10, so the fields start from 70 again for the titles and items.
  m_city->TechLevelField(CCity::kTechAgriculture) = 99;

  // Titles double, culture items add to the fields.
  m_city->SetTitle(1, true);
  // Title 1 doubles the ranches, 12 to 24, and stays set to the end of the test. Title 0 doubles
  // the fields, 70 to 140, and is cleared again so that the item bonuses are measured from 70.
  EXPECT_EQ(m_city->CellFood(fields, 2, 2, false), 24u);
  m_city->SetTitle(0, true);
  EXPECT_EQ(m_city->CellFood(fields, 1, 2, false), 140u);
  m_city->SetTitle(0, false);
  // The bonus depends on the item's code, not on its record number, so three arbitrary records are
  // given the codes the rule looks for.
  g_World.CultureItem(4)->CodeField() = 0;
  g_World.CultureItem(5)->CodeField() = 1;
  g_World.CultureItem(6)->CodeField() = 80;
  m_nation->GiveCultureItem(4);
  EXPECT_EQ(m_city->CellFood(fields, 1, 2, false), 84u);  // + a fifth
  m_nation->GiveCultureItem(5);
  // The bonuses do not add up. With codes 0 and 1 both held, the result is 70 + 35 = 105 and not
  // 84 + 35 = 119; the larger one replaces the smaller.
  EXPECT_EQ(m_city->CellFood(fields, 1, 2, false), 105u);  // + a half
  m_nation->GiveCultureItem(6);
  EXPECT_EQ(m_city->CellFood(fields, 1, 2, false), 140u);  // + the whole
  EXPECT_EQ(m_city->CellFood(fields, 2, 2, false), 24u);   // not for ranches

  // The class of the cell's own region picks the base.
  At(fields).AreaAssign(1);
  g_World.Area(1)->ClassField() = 2;  // class 1: fields 10
  // 10 × 2 × 10 / 10 = 20, doubled by the item of code 80 that the nation still holds. The city
  // has not moved; the new base comes from the region assigned to the cell.
  EXPECT_EQ(m_city->CellFood(fields, 1, 2, true), 40u);
  g_World.Area(1)->ClassField() = 11;  // class 4: no food
  EXPECT_EQ(m_city->CellFood(fields, 1, 2, true), 0u);
}

TEST_F(CityTurnTest, SurroundedCityEarnsProducesAndGrowsNothing) {
  LoadNumberedMessages({2157});
  // The message is counted below, and it is told for a player's nation.
  MakePlayer(m_nation);
  const CMapPoint source = AddFacility(m_city, 0, 2, 14, 0);
  At(source).ProductAssign(3);
  g_World.Product(3)->BaseValueField() = 10;
  const CMapPoint village = AddFacility(m_city, 0, -2, 11);
  (void)village;
  // Conscription, food and the village are what soldier growth needs. With all three present, an
  // unchanged count of 100 can only come from the siege.
  m_city->ConscriptionRef().Set(1);
  m_city->FoodRef() = 100;
  m_city->SoldiersField() = 100;
  SurroundCompletely();
  EXPECT_FALSE(m_city->HasOpenSide());

  testing::internal::CaptureStderr();
  // Starting from 1 shows that Income writes both amounts even when there is nothing to earn,
  // instead of adding to them or leaving them alone.
  u32 gold = 1, food = 1;
  m_city->Income(gold, food, false);
  m_city->Income(gold, food, true);  // the estimate tells nothing
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(gold, 0u);
  EXPECT_EQ(food, 0u);
  EXPECT_EQ(Shown(told, 2157), 1);

  m_city->ProduceProducts();
  // A siege stops the yield but not the standing of the source: its supply still goes to 40 while
  // the stock stays at 0.
  EXPECT_EQ(m_city->ProductSupply(3), 40);  // still a source
  EXPECT_EQ(m_city->ProductStock(3), 0);
  m_city->TurnSoldiers();
  EXPECT_EQ(m_city->Soldiers(), 100);

  // A treaty with the besiegers opens the sides again.
  m_nation->TreatyTurnsRef(1).Set(5);
  // Each nation keeps its own count of treaty turns with the other, so both are set. The armies do
  // not move; they merely stop counting as hostile.
  g_World.Nation(1)->TreatyTurnsRef(0).Set(5);
  EXPECT_TRUE(m_city->HasOpenSide());
  m_city->ProduceProducts();
  EXPECT_EQ(m_city->ProductStock(3), 10);
  m_city->TurnSoldiers();
  EXPECT_GT(m_city->Soldiers(), 100);
}

TEST_F(CityTurnTest, ThreeArmiesLeaveASideOpen) {
  const CMapPoint at = m_city->Position();
  SurroundWithArmies({Neighbour(at, 0), Neighbour(at, 1), Neighbour(at, 3)});
  EXPECT_TRUE(m_city->HostileArmyAt(Neighbour(at, 0)));
  EXPECT_FALSE(m_city->HostileArmyAt(Neighbour(at, 2)));
  EXPECT_TRUE(m_city->HasOpenSide());
}

// ---------------------------------------------------------------- upkeep

TEST_F(CityTurnTest, FeedingWithFoodShortMakesSoldiersDesert) {
  // Troops eat 6 food for every 100 soldiers, so 1000 need 60. The city has none, which makes the
  // whole 60 the shortage from which the deserters are worked out.
  LoadNumberedMessages({2158});
  MakePlayer(m_nation);
  m_city->DefenceField() = 800;
  m_city->SoldiersField() = 1000;
  EXPECT_EQ(m_city->FeedTroops(true), 60u);  // the estimate changes nothing
  EXPECT_EQ(m_city->Soldiers(), 1000);

  testing::internal::CaptureStderr();
  // The result is the food needed, not the food eaten: it is 60 although the store was empty.
  EXPECT_EQ(m_city->FeedTroops(false), 60u);
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 2158), 1);
  EXPECT_EQ(m_city->Soldiers(), 567);  // 60 × 50 / 9 + 100 = 433 deserters
  EXPECT_EQ(m_city->Food(), 0);

  // The armies inside eat too; enough food, nobody deserts.
  CGeneral* g = MakeGeneral(10, m_city);
  MakeArmy(0, g, 500);
  m_city->SoldiersField() = 1000;
  m_city->FoodRef() = 100;
  // 1000 in the city and 500 in the army make 1500 mouths and 90 food, which leaves 10 of the 100.
  EXPECT_EQ(m_city->FeedTroops(false), 90u);
  EXPECT_EQ(m_city->Soldiers(), 1000);
  EXPECT_EQ(m_city->Food(), 10);

  // Deserters are at most the soldiers there are.
  m_city->SoldiersField() = 100;
  // The army now adds at least 2000 mouths to the 100 in the city, so 126 food or more is missing.
  // That asks for 126 × 50 / 9 + 100 = 800 deserters from a garrison of 100, and the count has to
  // stop at 0.
  g_World.ArmyUnit(0)->TroopSlot(0).SoldiersField().Assign(1000);
  g_World.ArmyUnit(0)->TroopSlot(1).SoldiersField().Assign(1000);
  m_city->FoodRef() = 0;
  m_city->FeedTroops(false);
  EXPECT_EQ(m_city->Soldiers(), 0);
}

TEST_F(CityTurnTest, UpkeepRunsInAutumnOnly) {
  m_city->SoldiersField() = 1000;
  m_city->FoodRef() = 500;
  for (u8 season = 0; season < 6; ++season) {
    if (season == 4) continue;
    g_World.SeasonField() = season;
    m_city->TurnUpkeep();
    EXPECT_EQ(m_city->Food(), 500) << int(season);
  }
  g_World.SeasonField() = 4;
  m_city->TurnUpkeep();
  // The same 60 food for 1000 soldiers as FeedTroops gives, taken once.
  EXPECT_EQ(m_city->Food(), 440);
}

// Adds a king and one general whose pay can be worked out by hand. The general's class, years of
// service, ability and merit all enter the sums in the tests, so changing any of them here shifts
// every expected loyalty.
class SalaryTest : public CityTurnTest {
 protected:
  void SetUp() override {
    CityTurnTest::SetUp();
    g_World.Area(1)->CultureZoneField() = 1;
    m_king = MakeGeneral(0, m_city);
    // He draws no pay, but his merit has to start above 0 to show that paying salaries clears it
    // as well.
    m_king->MeritField().Assign(30);
    m_general = MakeGeneral(10, m_city, 50, 50, 50);  // ability sum 150
    m_general->SetOriginArea(1);                     // another culture than the king's: class 5
    // The first year counts too, so a start two years back makes three years.
    m_general->ServiceYearField().Assign(g_World.Year() - 2);  // 3 years
    m_general->MeritField().Assign(10);
    m_general->LoyaltyField().Assign(50);
    m_city->GoldField() = 1000;
  }
  CGeneral* m_king = nullptr;
  CGeneral* m_general = nullptr;
};

TEST_F(SalaryTest, PayAndExpectedSalaryMoveLoyalty) {
  ASSERT_EQ(m_general->StatusClass(), 5);
  // 105 for ability and class plus 20 for merit. Merit is spent by the payment, so a second call
  // without setting it again would pay 105.
  EXPECT_EQ(m_city->PaySalaries(false), 125u);  // 150 × 7 / 10 + 2 × 10; the king is not paid
  EXPECT_EQ(m_city->Gold(), 875);
  // 54 / 40 is cut to 1, so loyalty falls from 50 to 49.
  EXPECT_EQ(m_general->Loyalty(), 49);  // expected 150 × 15 / 10 − 6 = 219: (219 − 125 − 40) / 40
  EXPECT_EQ(m_general->Merit(), 0);
  EXPECT_EQ(m_king->Merit(), 0);
}

TEST_F(SalaryTest, LoyaltyCasesByArtTitleAndStanding) {
  struct Case {
    const char* name;
    u8 art;
    bool artTitle;
    bool incited;
    u8 merit;
    u8 loyalty;
  };
  // Pay within 40 of what is expected leaves loyalty alone; beyond that it moves one point for
  // each full 40. Expected is 219, or half as much again for an incited general. Merit sets the
  // pay: 62 gives 105 + 124 = 229, too little above 219 to count. With the art title, the general
  // neither loses the point nor gains from the art level.
  const Case cases[] = {
      {"underpaid", 0, false, false, 10, 49},
      {"underpaid with art", 100, false, false, 10, 54},    // + art / 20
      {"art title keeps loyalty", 100, true, false, 10, 50},
      {"incited expects more", 0, false, true, 10, 46},     // 328: (328 − 125 − 40) / 40 = 4
      {"well paid", 0, false, false, 100, 51},              // 305: (305 − 219 − 40) / 40 = 1
      {"well paid with art", 100, false, false, 100, 61},   // + art / 10
      {"just short of a point", 0, false, false, 62, 50},   // 229: (229 − 219 − 40) < 0
  };
  for (const Case& t : cases) {
    // Every input is set again for each case, because PaySalaries takes the gold, clears the merit
    // and moves the loyalty.
    m_city->GoldField() = 1000;
    m_general->LoyaltyField().Assign(50);
    m_city->TechLevelField(CCity::kTechArt) = t.art;
    m_city->SetTitle(CCity::kTechArt, t.artTitle);
    m_general->SetIncited(t.incited);
    m_general->MeritField().Assign(t.merit);
    m_city->PaySalaries(false);
    EXPECT_EQ(m_general->Loyalty(), t.loyalty) << t.name;
  }
}

TEST_F(SalaryTest, ShortGoldPaysWhatThereIsAndTellsOnce) {
  LoadNumberedMessages({2159});
  MakePlayer(m_nation);
  CGeneral* second = MakeGeneral(11, m_city, 50, 50, 50);
  second->MeritField().Assign(20);  // paid first: 145
  // Less than the first salary of 145, so nothing is left for the second general.
  m_city->GoldField() = 100;

  const u32 total = m_city->PaySalaries(true);  // the estimate asks the same and changes nothing
  EXPECT_EQ(total, 270u);
  EXPECT_EQ(m_city->Gold(), 100);
  EXPECT_EQ(second->Merit(), 20);
  EXPECT_EQ(m_king->Merit(), 30);

  testing::internal::CaptureStderr();
  // The sum asked for, 145 + 125, is returned even though only 100 was there to pay. Both generals
  // lose their merit, paid in full or not, and the shortage is told once for the city rather than
  // once for each general.
  EXPECT_EQ(m_city->PaySalaries(false), 270u);
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 2159), 1);
  EXPECT_EQ(m_city->Gold(), 0);
  EXPECT_EQ(second->Merit(), 0);
  EXPECT_EQ(m_general->Merit(), 0);
}

// ---------------------------------------------------------------- soldiers and wounded

TEST_F(CityTurnTest, SoldierGrowthByVillagesUpToTheCapacity) {
  AddFacility(m_city, 0, 2, 11);
  AddFacility(m_city, 0, -2, 11);
  m_city->FoodRef() = 10;
  EXPECT_EQ(m_city->SoldierGrowth(), 0u);  // no conscription
  m_city->ConscriptionRef().Set(1);
  // The root is cut to a whole number: √2 counts as 1, so a village gives 100. Two villages make
  // the 200 of the next line.
  EXPECT_EQ(m_city->GrowthPerVillage(), 100u);  // √(1 + 1) × 100 × 10 / 10
  EXPECT_EQ(m_city->SoldierGrowth(), 200u);

  // Room for 50 while 200 would come, so the growth has to be cut. Once full, SoldierGrowth itself
  // reports 0.
  m_city->SoldiersField() = static_cast<u16>(m_city->MaxSoldiers() - 50);
  m_city->TurnSoldiers();
  EXPECT_EQ(m_city->Soldiers(), m_city->MaxSoldiers());  // growth stops at the capacity
  EXPECT_EQ(m_city->SoldierGrowth(), 0u);

  // Emptied so that there is room again and the missing food is the one thing that stops growth.
  m_city->SoldiersField() = 0;
  m_city->FoodRef() = 0;
  m_city->TurnSoldiers();
  EXPECT_EQ(m_city->Soldiers(), 0);  // no food, no recruits

  m_city->SetTitle(3, true);
  EXPECT_EQ(m_city->GrowthPerVillage(), 200u);
  m_city->SetTitle(3, false);
  g_World.Area(2)->CultureZoneField() = 3;
  MakeGeneral(10, m_city)->SetOriginArea(2);  // a lord three zones away
  // Three zones between lord and city take three tenths off: 1 × 100 × 7 / 10. The lord stays for
  // the following checks, so the larger scale gives 2 × 70 = 140.
  EXPECT_EQ(m_city->GrowthPerVillage(), 70u);
  m_city->ScaleRef() = 3;
  EXPECT_EQ(m_city->GrowthPerVillage(), 140u);  // √4 = 2
  g_World.Area(0)->PlagueField() = 1;
  EXPECT_EQ(m_city->GrowthPerVillage(), 0u);
  EXPECT_EQ(m_city->SoldierGrowth(), 0u);
}

TEST_F(CityTurnTest, WoundedReturnByMedicineOrHospital) {
  struct Case {
    bool hospital;
    u8 medicine;
    u16 soldiers, wounded, soldiersAfter, woundedAfter;
  };
  // This city holds 23000 soldiers. Without the hospital, (wounded / 2 + 100) × medicine / 100
  // return, cut to the room left and to the wounded there are: 1000 wounded at medicine 200 would
  // be 1200, but from 22900 only 100 fit. In every row soldiers and wounded together keep their
  // sum.
  const Case cases[] = {
      {false, 50, 0, 1000, 300, 700},          // (500 + 100) × 50 / 100
      {false, 0, 0, 1000, 0, 1000},
      {false, 200, 22900, 1000, 23000, 900},   // at most the room left
      {false, 200, 0, 20, 20, 0},              // at most the wounded
      {true, 0, 0, 1000, 1000, 0},             // the hospital returns all that fits
      {true, 0, 0, 30000, 23000, 7000},
      {true, 0, 23000, 500, 23000, 500},       // full: nothing
  };
  for (const Case& t : cases) {
    m_city->SetTitle(8, t.hospital);
    m_city->TechLevelField(CCity::kTechMedicine) = t.medicine;
    m_city->SoldiersField() = t.soldiers;
    m_city->WoundedField() = t.wounded;
    m_city->TurnWounded();
    EXPECT_EQ(m_city->Soldiers(), t.soldiersAfter) << t.hospital << " " << int(t.medicine) << " " << t.wounded;
    EXPECT_EQ(m_city->Wounded(), t.woundedAfter) << t.hospital << " " << int(t.medicine) << " " << t.wounded;
  }
}

// ---------------------------------------------------------------- facilities

TEST_F(CityTurnTest, FacilityDevelopmentThresholds) {
  struct Case {
    const char* name;
    u8 kind, level, tech;
    int chance;  // -1: nothing is drawn
  };
  // The chances follow technology / 2 − 10 at level 1, from 50 on, and technology / 2 − 40 at
  // level 2, from 100 on: 200 gives 90 and 180 gives 50. Levels 0 and 3 do not develop at any
  // technology.
  const Case cases[] = {
      {"level 1, t 49", 1, 1, 49, -1},  {"level 1, t 50", 1, 1, 50, 15}, {"level 1, t 200", 1, 1, 200, 90},
      {"level 0", 1, 0, 200, -1},       {"level 3", 1, 3, 200, -1},      {"level 2, t 99", 1, 2, 99, -1},
      {"level 2, t 100", 1, 2, 100, 10}, {"level 2, t 180", 1, 2, 180, 50}, {"port", 12, 1, 70, 25},
      {"downtown by the average", 10, 1, 60, 20},
  };
  for (const Case& t : cases) {
    for (u32 seed = 1; seed <= 40; ++seed) {
      // Laid again for every seed, because the run before may have raised its level.
      const CMapPoint p = AddFacility(m_city, 0, 2, t.kind, t.level);
      // Null for a kind without a technology of its own. Such a facility goes by the average, so
      // every technology is set to the same value to make the average equal t.tech.
      u8* tech = m_city->TechForCellKind(t.kind);
      if (tech)
        *tech = t.tech;
      else
        for (u32 i = 0; i < CCity::kTechCount; ++i) m_city->TechLevelField(i) = t.tech;
      SetRandomState(seed * 7919u);
      const u32 before = RandomState();
      // This must come after seeding and before TurnFacilities, which then draws from the same
      // state.
      const bool rises = t.chance >= 0 && PeekChance(static_cast<u16>(t.chance));
      m_city->TurnFacilities();
      EXPECT_EQ(Map().FacilityLevelAt(p), t.level + (rises ? 1 : 0)) << t.name << " seed " << seed;
      if (t.chance < 0) {
        // An unmoved generator proves that no draw was made, which a level that stayed the same
        // would not.
        EXPECT_EQ(RandomState(), before) << t.name;
      }
      if (tech) {
        EXPECT_EQ(*tech, t.tech + (rises && t.level == 2 ? 1 : 0)) << t.name;  // only level 2 teaches
      }
    }
  }
}

// ---------------------------------------------------------------- products

TEST_F(CityTurnTest, SuppliesFallInSpringAndFollowTheSources) {
  m_city->TechLevelField(CCity::kTechArt) = 50;
  m_city->TechLevelField(CCity::kTechAgriculture) = 200;
  g_World.Product(17)->DeclineField(0) = 5;
  g_World.Product(3)->DeclineField(0) = 5;
  g_World.Product(3)->DeclineField(1) = 50;
  m_city->SetProductSupply(17, 30);
  m_city->SetProductSupply(0, 10);
  m_city->SetProductSupply(10, 10);
  m_city->SetProductSupply(3, 3);
  m_city->SetProductSupply(5, 40);
  g_World.SeasonField() = 0;
  m_city->TurnProducts();
  // 30 − 5 − 1, the scale being 1 here. Art 50 costs product 0 another 5 points, while agriculture
  // 200 cancels the 20 that product 10 would lose.
  EXPECT_EQ(m_city->ProductSupply(17), 24);  // − 5 − the scale
  EXPECT_EQ(m_city->ProductSupply(0), 5);    // − art / 10
  EXPECT_EQ(m_city->ProductSupply(10), 10);  // 20 − agriculture / 10 = 0
  EXPECT_EQ(m_city->ProductSupply(3), 0);    // never below 0
  EXPECT_EQ(m_city->ProductSupply(5), 40);   // a source does not decline

  At(AddFacility(m_city, 0, 2, 14, 0)).ProductAssign(4);
  m_city->SetProductSupply(6, 20);
  g_World.SeasonField() = 1;
  m_city->TurnProducts();
  EXPECT_EQ(m_city->ProductSupply(4), 40);
  // A supply of 40 marks a source. Product 5 has no cell yielding it, so it drops to 39 and from
  // then on is an ordinary supply. Product 6 at 20 keeps its level, since outside season 0 such
  // supplies do not decline.
  EXPECT_EQ(m_city->ProductSupply(5), 39);  // no source any more
  EXPECT_EQ(m_city->ProductSupply(6), 20);
}

TEST_F(CityTurnTest, ProductionOfTheSources) {
  CProduct* grain = g_World.Product(3);
  grain->BaseValueField() = 10;
  grain->TechnologyField() = CCity::kTechAgriculture;
  m_city->TechLevelField(CCity::kTechAgriculture) = 40;  // × (40 + 40) / 40
  At(AddFacility(m_city, 0, 2, 14, 0)).ProductAssign(3);
  At(AddFacility(m_city, 0, -2, 14, 0)).ProductAssign(3);
  CProduct* rare = g_World.Product(8);
  rare->BaseValueField() = 18;
  const CMapPoint rareCell = AddFacility(m_city, 1, 1, 14, 0);
  At(rareCell).ProductAssign(8);
  m_city->SetProductSupply(9, 40);
  m_city->AddProductStock(3, 150);

  m_city->ProduceProducts();
  // 10 × 80 / 40 = 20 for each cell, so 150 + 40 = 190. The next round would reach 230 and is cut
  // to the limit of 200.
  EXPECT_EQ(m_city->ProductStock(3), 190);  // two cells of 20
  EXPECT_EQ(m_city->ProductSupply(3), 40);
  EXPECT_EQ(m_city->ProductStock(8), 36);
  EXPECT_EQ(m_city->ProductSupply(9), 39);  // no source
  m_city->ProduceProducts();
  EXPECT_EQ(m_city->ProductStock(3), 200);

  g_World.CultureItem(10)->CodeField() = 114;
  m_nation->GiveCultureItem(10);
  // Taking more than there is empties the stock, so the next check shows the yield of one round:
  // 36 doubled to 72.
  m_city->TakeProductStock(8, 200);
  m_city->ProduceProducts();
  EXPECT_EQ(m_city->ProductStock(8), 72);  // the rare yields doubled

  SurroundWithArmies({rareCell});  // an army on the cell stops it
  m_city->TakeProductStock(8, 200);
  m_city->ProduceProducts();
  // One hostile army on the source is enough to stop its yield, although the city itself has open
  // sides. The supply stays at 40.
  EXPECT_EQ(m_city->ProductStock(8), 0);
  EXPECT_EQ(m_city->ProductSupply(8), 40);
}

// ---------------------------------------------------------------- culture items

TEST_F(CityTurnTest, CapitalTechnologiesBringCultureItems) {
  LoadNumberedMessages({2161, 235});
  MakePlayer(m_nation);
  CCity* other = MakeCity(2, m_nation, CMapPoint(40, 20));
  MakeGeneral(0, m_city);  // the king: this is the capital
  g_World.CultureItem(5)->CodeField() = 0;
  CCultureItem* plough = g_World.CultureItem(6);
  plough->CodeField() = 1;
  plough->TechnologyField() = CCity::kTechAgriculture;
  plough->AttributesField() = 0x23;  // amount 3
  g_World.CultureItem(7)->CodeField() = 38;
  // Owned beforehand, so it is not told again: the two messages counted below belong to items 6
  // and 7.
  m_nation->GiveCultureItem(5);
  m_city->TechLevelField(CCity::kTechAgriculture) = 50;
  // 18 + 3 = 21 passes 20 and is announced, whereas the capital's 50 to 53 passes no such level.
  // This shows that an item's gain reaches the nation's other cities too.
  other->TechLevelField(CCity::kTechAgriculture) = 18;
  m_city->TechLevelField(CCity::kTechCrafts) = 80;

  testing::internal::CaptureStderr();
  m_city->TurnCultureItems();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(m_nation->OwnsCultureItem(6));
  EXPECT_TRUE(m_nation->OwnsCultureItem(7));  // crafts 80
  EXPECT_EQ(m_city->TechLevel(CCity::kTechAgriculture), 53);  // the item's technology rises
  EXPECT_EQ(other->TechLevel(CCity::kTechAgriculture), 21);
  EXPECT_EQ(Shown(told, 2161), 2);
  EXPECT_EQ(Shown(told, 235), 1);  // the other city passed level 20
}

TEST_F(CityTurnTest, CultureItemRowsByScenarioAndRequirement) {
  // A row whose item does not exist ends the step: weapons 80 asks for code 11.
  g_World.CultureItem(7)->CodeField() = 38;
  m_city->TechLevelField(CCity::kTechWeapons) = 80;
  // Crafts 80 alone would bring code 38, as in the test before. It does not come here because the
  // weapons row fails first and the rows after it are not tried.
  m_city->TechLevelField(CCity::kTechCrafts) = 80;
  m_city->TurnCultureItems();
  EXPECT_FALSE(m_nation->OwnsCultureItem(7));

  // The scenario and the alternative requirement.
  g_World.CultureItem(3)->CodeField() = 11;
  g_World.CultureItem(8)->CodeField() = 64;
  g_World.CultureItem(9)->CodeField() = 74;
  m_nation->GiveCultureItem(9);
  m_city->TechLevelField(CCity::kTechMedicine) = 90;
  g_World.SetOption(kOptionScenario, 1);
  m_city->TurnCultureItems();
  EXPECT_TRUE(m_nation->OwnsCultureItem(3));
  EXPECT_TRUE(m_nation->OwnsCultureItem(7));
  EXPECT_FALSE(m_nation->OwnsCultureItem(8));  // not in scenario 1
  // The scenario is all that changes between the two calls, so it alone decides about item 8.
  g_World.SetOption(kOptionScenario, 2);
  m_city->TurnCultureItems();
  EXPECT_TRUE(m_nation->OwnsCultureItem(8));
}

// ---------------------------------------------------------------- technologies and the sea

TEST_F(CityTurnTest, RaiseTechAnnouncesForAPlayerCityOnly) {
  LoadNumberedMessages({235});
  m_city->TechLevelField(4) = 18;
  testing::internal::CaptureStderr();
  // The result tells whether a level was passed, independently of any message: 18 + 5 = 23 passes
  // 20 and gives 1 even when nothing is shown.
  EXPECT_EQ(m_city->RaiseTech(4, 5, true, true), 1);  // not a player's city: silent
  MakePlayer(m_nation);
  m_city->TechLevelField(4) = 18;
  EXPECT_EQ(m_city->RaiseTech(4, 5, false, false), 1);  // not asked to announce
  m_city->TechLevelField(4) = 18;
  EXPECT_EQ(m_city->RaiseTech(4, 5, true, false), 1);
  // 23 + 5 = 28 passes no level, so the result is 0 and no message follows even though one was
  // asked for.
  EXPECT_EQ(m_city->RaiseTech(4, 5, true, false), 0);
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 235), 1);
  EXPECT_EQ(m_city->TechLevel(4), 28);
}

TEST_F(CityTurnTest, NavigationGrowsInSummerByPorts) {
  AddFacility(m_city, 0, 2, 12);
  AddFacility(m_city, 0, -2, 12);
  m_city->TechLevelField(CCity::kTechNavigation) = 50;
  for (u32 seed = 1; seed <= 30; ++seed) {
    for (u8 season = 0; season < 6; ++season) {
      g_World.SeasonField() = season;
      m_city->TechLevelField(CCity::kTechNavigation) = 50;
      SetRandomState(seed * 104729u);
      const u32 before = RandomState();
      const bool summer = season == 2 || season == 3;
      // At level 50 the two ports share a single draw at 40 per cent, so the technology rises by 1
      // at most. Outside seasons 2 and 3 the generator is not touched.
      const bool grows = summer && PeekChance(40);
      m_city->NavigationGrowth();
      EXPECT_EQ(m_city->TechLevel(CCity::kTechNavigation), grows ? 51 : 50) << int(season) << " " << seed;
      if (!summer) {
        EXPECT_EQ(RandomState(), before);
      }
    }
  }
  g_World.SeasonField() = 2;
  // 200 is the top level, where no draw is made even in summer.
  m_city->TechLevelField(CCity::kTechNavigation) = 200;
  const u32 before = RandomState();
  m_city->NavigationGrowth();
  EXPECT_EQ(RandomState(), before);
}

TEST_F(CityTurnTest, SeaHazardOfAPlayerCity) {
  LoadNumberedMessages({2162, 2163});
  MakePlayer(m_nation);
  CGeneral* leader = MakeGeneral(10, m_city);
  CArmyUnit* army = MakeArmy(0, leader, 300);
  // He travels with the army, so he leaves the city's generals while the army joins the city's
  // units. The last part of the test relies on this to see him return.
  m_city->RemoveGeneral(leader);
  m_city->AddUnit(army);
  const CMapPoint sea(30, 30);
  At(sea).LandTypeAssign(kLandCoastalSea);
  At(sea).AreaAssign(14);  // a rough region: 30 % in season 3 on the coastal sea
  PutOnMap(army, sea);
  g_World.SeasonField() = 3;

  // Navigation 100 keeps every unit safe: nothing is drawn.
  m_city->TechLevelField(CCity::kTechNavigation) = 100;
  u32 before = RandomState();
  m_city->SeaHazardPlayer();
  EXPECT_EQ(RandomState(), before);

  // A leader from region 36 is never lost; an army with ships neither.
  m_city->TechLevelField(CCity::kTechNavigation) = 0;
  leader->SetOriginArea(36);
  before = RandomState();
  m_city->SeaHazardPlayer();
  EXPECT_EQ(RandomState(), before);
  leader->SetOriginArea(0);
  army->TroopSlot(1).BranchField().Assign(4);
  army->TroopSlot(1).SoldiersField().Assign(10);
  m_city->SeaHazardPlayer();
  EXPECT_EQ(RandomState(), before);
  // Without ships and with an ordinary leader the army is at risk again, as the strike below
  // needs.
  army->TroopSlot(1).Clear();

  // Find a draw that strikes: the leader speaks, the loss is told, the army is gone and a
  // move unit carries him home.
  u32 seed = 1;
  // The search repeats the draws of SeaHazardPlayer in their order, one Random and then the 30 per
  // cent chance. If that step draws differently, the seed found here no longer strikes.
  for (;; ++seed) {
    SetRandomState(seed);
    Random(1);
    if (Chance(30)) break;
  }
  // The search has used up the draws, so the generator is set back to the same seed.
  SetRandomState(seed);
  testing::internal::CaptureStderr();
  m_city->SeaHazardPlayer();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Shown(told, 2162), 1);
  EXPECT_EQ(Shown(told, 2163), 1);
  EXPECT_FALSE(army->IsUsed());
  const CUnit* mover = leader->Unit();
  ASSERT_NE(mover, nullptr);
  // The first free record is taken. Until the move unit arrives the leader counts among the city's
  // units, not its generals.
  EXPECT_EQ(mover, g_World.MoveUnit(0));
  EXPECT_EQ(mover->TargetCity(), m_city);
  EXPECT_TRUE(mover->HasStandingOrder());
  EXPECT_GE(m_city->Units().Find(mover), 0);
  EXPECT_FALSE(m_city->HasGeneral(leader));

  // With every move-unit record in use he is back among the city's generals at once.
  g_World.ResetMoveUnits(0);
  // The city still lists the move unit whose record has just been reset, so the list is emptied
  // before the second army joins.
  m_city->Units().RemoveAll();
  // Assigning a culture marks a record as used, which leaves none free for the leader's way home.
  for (u32 i = 0; i < kUnitTableCount; ++i) g_World.MoveUnit(i)->CultureField().Assign(0);
  CArmyUnit* second = MakeArmy(1, leader, 300);
  m_city->AddUnit(second);
  PutOnMap(second, sea);
  SetRandomState(seed);
  testing::internal::CaptureStderr();
  m_city->SeaHazardPlayer();
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(second->IsUsed());
  EXPECT_TRUE(m_city->HasGeneral(leader));
}
