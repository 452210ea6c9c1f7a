// A war in the autoplayer: two armies of different nations meet during the standing orders
// and fight a hidden battle to its end, the world's and the battle's checks holding.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tools/autoplay/Autoplay.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

// A war is forced into the autoplayer by swapping its standing-orders service, and whole runs are
// compared as text. After season 1 the service pointer is saved here and replaced by StartOneWar,
// which builds armies, orders one attack and otherwise passes the call on to the saved function.
// The state is kept in file-level variables because the service is a plain function pointer and
// cannot carry any. The battles run needs no such hook: it asks for a number of battles through
// the options. In both cases two runs with one seed must give the same output.
int (*s_standingOrders)(CNation*) = nullptr;
// Set once an attack has begun, so that a single war is forced in each run.
bool s_started = false;

// A general of the nation inside one of its cities, without a unit; null when none.
CGeneral* FreeGeneral(CNation* nation, CCity** home) {
  // The first match in list order is taken, with no random choice, so equal worlds give the same
  // general. The home city is written only on success.
  for (CCity* city : nation->Cities())
    for (CGeneral* g : city->Persons())
      if (g->IsGeneral() && g->Unit() == nullptr) {
        *home = city;
        return g;
      }
  return nullptr;
}

CArmyUnit* NewArmy(CGeneral* leader, const CMapPoint& at) {
  for (u32 i = 0; i < kUnitTableCount; ++i) {
    CArmyUnit* army = g_World.ArmyUnit(i);
    if (army->IsUsed()) continue;
    // All slots are cleared first, so that troops left from an earlier use of the record do not
    // join the three filled below.
    for (u32 k = 0; k < CArmyUnit::kSlotCount; ++k) army->TroopSlot(k).Clear();
    for (u32 k = 0; k < 3; ++k) {
      CTroopSlot& slot = army->TroopSlot(k);
      // The slot number doubles as the branch, giving branches 0, 1 and 2 with the same soldiers,
      // morale and strength.
      slot.BranchField().Assign(k);
      slot.SoldiersField().Assign(300);
      slot.MoraleField().Assign(70);
      slot.StrengthField().Assign(50);
    }
    army->FoodField() = 1000;
    // The qualified name calls CUnit's own Launch without virtual dispatch. It comes after the
    // troops and food are set, so the army is stocked when it is placed.
    army->CUnit::Launch(at, leader);
    return army;
  }
  return nullptr;
}

bool IsOpen(const CMapPoint& p) {
  // The bounds test must stay first: the others index the map with the point and are skipped when
  // it lies outside.
  return IsMapPointInMap(p) && !g_World.Map().Cell(p).IsWater() && g_World.Map().UnitAt(p) == nullptr &&
         !g_World.Map().IsCitySite(p);
}

// The nation's army attacks another nation's army beside it; true when the war began.
bool StartWarOf(CNation* nation) {
  CCity* home = nullptr;
  CGeneral* leader = FreeGeneral(nation, &home);
  if (!leader) return false;
  for (u32 n = 0; n < kNationCount; ++n) {
    CNation* other = g_World.Nation(n);
    CCity* otherHome = nullptr;
    // The nation itself and nations that do not exist yield no enemy, and FreeGeneral is not
    // called for them.
    CGeneral* enemy = other == nation || !other->Exists() ? nullptr : FreeGeneral(other, &otherHome);
    if (!enemy) continue;
    for (u32 d = 0; d < 4; ++d) {
      CMapPoint a = home->Position();
      StepMapPoint(a, d);
      // The second point lies one step further in the same direction, so the armies stand next to
      // each other, in line with the city.
      CMapPoint b = a;
      StepMapPoint(b, d);
      if (!IsOpen(a) || !IsOpen(b)) continue;
      CArmyUnit* attacker = NewArmy(leader, a);
      CArmyUnit* defender = NewArmy(enemy, b);
      // The first open pair decides the result; if the attack does not begin, no further direction
      // or nation is tried.
      return attacker && defender && attacker->AttackUnit(defender) == 1;
    }
  }
  return false;
}

// The nation's army attacks a city of another nation that has generals inside.
bool StartSiegeOf(CNation* nation) {
  CCity* home = nullptr;
  CGeneral* leader = FreeGeneral(nation, &home);
  if (!leader) return false;
  for (CCity* city : g_World.CityList()) {
    // A city without generals is passed over, so the siege meets a city with someone inside.
    if (city->OwnerNation() == nation || city->GeneralCount() == 0) continue;
    for (u32 d = 0; d < 4; ++d) {
      CMapPoint a = city->Position();
      StepMapPoint(a, d);
      if (!IsOpen(a)) continue;
      CArmyUnit* attacker = NewArmy(leader, a);
      return attacker && attacker->AttackCity(city) == 1;
    }
  }
  return false;
}

bool s_siege = false;

int StartOneWar(CNation* nation) {
  // Each nation's turn may try until one attack begins. That nation gets 1 in place of its usual
  // orders, and later calls go straight to the saved function.
  if (!s_started && nation->Exists()) {
    s_started = s_siege ? StartSiegeOf(nation) : StartWarOf(nation);
    if (s_started) return 1;
  }
  return s_standingOrders(nation);
}

TEST(AutoplayBattle, AWarIsFoughtToItsEndWithoutBreakingACheck) {
  for (bool siege : {false, true}) {
    SCOPED_TRACE(siege ? "siege" : "field");
    s_siege = siege;
    std::string outputs[2];
    for (std::string& output : outputs) {
      CAutoplayOptions options;
      options.scenario = 1;
      options.seed = 3;
      options.seasons = 4;
      CBattleSummary battles;
      options.battles = &battles;
      // Left set from the previous run, this would stop the second war and still satisfy the check
      // of s_started below.
      s_started = false;
      options.afterSeason = [](int season) {
        // The swap happens after one season only. A second swap would save StartOneWar as the
        // function to pass calls on to, and it would then call itself without end.
        if (season != 1) return;
        s_standingOrders = g_PhaseServices.m_runStandingOrders;
        g_PhaseServices.m_runStandingOrders = StartOneWar;
      };
      std::string error;
      ASSERT_EQ(RunAutoplay(options, output, error), 0) << error << output;
      // The service must be back in place before the next run saves it, for the same reason.
      ResetPhaseServices();
      EXPECT_TRUE(s_started);
      EXPECT_EQ(battles.Fought(), 1u) << battles.Line();
      EXPECT_EQ(siege ? battles.sieges : battles.field, 1u);
      EXPECT_FALSE(battles.unended);
      EXPECT_GE(battles.days, 1u);
      EXPECT_EQ(battles.outcomes[0] + battles.outcomes[1] + battles.outcomes[2], 1u);
      std::printf("%s", battles.Line().c_str());
    }
    EXPECT_EQ(outputs[0], outputs[1]);
  }
}

// The battles run: each battle's line, the ends counted in the summary and into the battles'
// record, the commands the tactician used; the same seed the same lines.
TEST(AutoplayBattle, TheBattlesRunFightsItsBattlesToTheirEndTheSameWayTwice) {
  std::string outputs[2];
  for (std::string& output : outputs) {
    CAutoplayOptions options;
    options.scenario = 0;
    options.seed = 9;
    options.battleCount = 4;
    options.tickBound = 200000;
    CBattleSummary battles;
    options.battles = &battles;
    std::string error;
    ASSERT_EQ(RunAutoplay(options, output, error), 0) << error << output;
    EXPECT_EQ(battles.Fought(), 4u) << battles.Line();
    EXPECT_EQ(battles.outcomes[0] + battles.outcomes[1] + battles.outcomes[2], 4u);
    EXPECT_FALSE(battles.unended);
    char summary[200];
    // The text ends at "taken " because the number after it is not compared. The arguments show
    // the order of outcomes: 1 for attackers, 0 for defenders, 2 for no winner.
    std::snprintf(summary, sizeof summary,
                  "battles 4: attackers won %u, defenders won %u, no winner after day 10 %u; sieges %u, taken ",
                  battles.outcomes[1], battles.outcomes[0], battles.outcomes[2], battles.sieges);
    EXPECT_NE(output.find(summary), std::string::npos) << output;
    for (int n = 1; n <= 4; ++n) EXPECT_NE(output.find(", battle " + std::to_string(n) + ": "), std::string::npos);
    EXPECT_NE(output.find("commands used: "), std::string::npos) << output;
    // No season was played.
    EXPECT_EQ(output.find("orders works"), std::string::npos);
  }
  EXPECT_EQ(outputs[0], outputs[1]);
}

TEST(AutoplayBattle, ABattleOverItsTickBoundFails) {
  CAutoplayOptions options;
  options.battleCount = 1;
  // Five ticks are too few for a battle, so the run has to give up with an error that names the
  // attack and the bound.
  options.tickBound = 5;
  std::string output, error;
  EXPECT_EQ(RunAutoplay(options, output, error), 1);
  EXPECT_NE(error.find("attack 1 did not end within 5 ticks"), std::string::npos) << error;
}

}  // namespace
