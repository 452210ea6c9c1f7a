// The planner's turn for every nation of the generated scenarios, their cities' stores filled
// as after some years of play: armies formed and orders given, the soldiers the plans take out all back in the cities or in the armies formed from
// them, and one seed one world.
#include <cstdint>

#include "ai/Planner.h"
#include "turn/scenario/scenario_fixture.h"
#include "units/army/ArmyUnit.h"

namespace {

class PlannerScenarioTest : public ScenarioTest {
 protected:
  // The soldiers of the placed cities and of the armies.
  static u32 Soldiers() {
    u32 n = 0;
    for (const CCity* city : g_World.CityList()) n += city->Soldiers();
    for (u32 i = 0; i < CArmyUnit::kCount; ++i)
      if (g_World.ArmyUnit(i)->IsUsed()) n += g_World.ArmyUnit(i)->SoldierCount();
    return n;
  }
  static void FillStores() {
    for (CCity* city : g_World.CityList()) {
      city->SoldiersField() = 20000;
      city->GoldField() = 30000;
      city->FoodRef() = 30000;
      city->ClampSoldiers();
    }
  }
  // Two turns of every nation, the acted marks cleared between them.
  static void PlanTwice() {
    for (int turn = 0; turn < 2; ++turn) {
      for (u32 i = 0; i < kNationCount; ++i)
        if (g_World.Nation(i)->Exists()) RunPlanner(g_World.Nation(i));
      for (u32 i = 0; i < kPersonCount; ++i) g_World.General(i)->SetActed(false);
      for (s32 id = 0; id < kUnitIdNone; ++id)
        if (CUnit* unit = g_World.UnitById(id)) unit->ClearActedBit();
    }
  }
};

TEST_F(PlannerScenarioTest, EveryNationPlansEveryScenario) {
  u32 formed = 0, orders = 0;
  for (int s = 0; s < 4; ++s) {
    ReconstructWorld();
    SeedRandom(30);
    ASSERT_TRUE(Play(Generated(s))) << s;
    FillStores();
    g_PlannerTally = CPlannerTally();
    SeedRandom(31);
    const u32 before = Soldiers();
    PlanTwice();
    const CPlannerTally t = g_PlannerTally;
    formed += t.armiesFormed;
    orders += t.attackCityOrders + t.attackUnitOrders + t.plunderOrders + t.moveOrders + t.guardOrders;
    // Soldiers leave the cities only for the armies (a city over its cap loses the rest).
    EXPECT_LE(Soldiers(), before) << s;
    EXPECT_GE(Soldiers() + 1000, before) << s;
    const std::uint64_t checksum = g_World.Checksum();
    const u32 state = RandomState();

    ReconstructWorld();
    SeedRandom(30);
    ASSERT_TRUE(Start(s));
    FillStores();
    SeedRandom(31);
    PlanTwice();
    EXPECT_EQ(g_World.Checksum(), checksum) << s;
    EXPECT_EQ(RandomState(), state) << s;
    std::printf("scenario %d: armies formed %u; attack city %u, unit %u, plunder %u, move %u, guard %u\n", s,
                t.armiesFormed, t.attackCityOrders, t.attackUnitOrders, t.plunderOrders, t.moveOrders, t.guardOrders);
  }
  EXPECT_GT(formed, 0u);
  EXPECT_GT(orders, 0u);
}

}  // namespace
