// Small worlds for the planner's tests: the city tests' plain map, nations and cities, with
// kings inside their cities, armies and transports sent out, and city plans set up on them.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "ai/CityPlan.h"
#include "ai/NationPlan.h"
#include "ai/OrderTable.h"
#include "world/city/city_fixture.h"

class PlannerTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    g_World.YearsElapsedField() = 1;  // the first year
    g_World.MarketRateField() = 10;
    g_World.ResetRoads(0);
    g_World.ResetWives(0);
    g_World.ResetDaughters(0);
    for (u32 i = 0; i < kTroopBranchCount; ++i) g_World.TroopBranch(i)->CostUnitField() = 30;
    ResetOrderRoutines();
  }
  void TearDown() override {
    ResetOrderRoutines();
    CityTest::TearDown();
  }

  // The planning nation of most tests: nation 3 (style 0) with its king in city 0 at (20, 20).
  void MakeHome() {
    m_nation = NationWithCapital(3, 0, CMapPoint(20, 20));
    m_city = g_World.City(0);
    m_king = m_nation->King();
  }

  // Nation n (code n) with its king, person n, standing in a new city i at the point.
  static CNation* NationWithCapital(u8 n, u8 i, const CMapPoint& at, u16 defence = 100) {
    CNation* nation = MakeNation(n);
    nation->CodeField() = n;
    CCity* capital = MakeCity(i, nation, at, defence);
    MakeGeneral(n, capital);
    return nation;
  }

  // The city's territory as the territory rules claim it on the plain map.
  static void ClaimTerritory(CCity* city) { city->ClaimTerritory(); }

  // The army leaves its leader's city and stands on the map at the point.
  static void SendOut(CUnit* unit, const CMapPoint& at) {
    CGeneral* leader = unit->Leader();
    CCity* home = leader->City();
    home->RemoveGeneral(leader);
    home->AddUnit(unit);
    leader->PositionField() = at;
    PutOnMap(unit, at);
  }

  // Transport i led by the person, carrying gold and food.
  static CTransportUnit* MakeTransport(u16 i, CGeneral* leader, u16 gold, u16 food) {
    CTransportUnit* transport = g_World.TransportUnit(i);
    transport->CultureField().Assign(0);
    transport->GeneralField() = g_World.IndexOf(leader);
    transport->GoldField() = gold;
    transport->FoodField() = food;
    u16 id = 0;
    leader->SetUnit(transport->GlobalId(id));
    return transport;
  }

  // A nation plan for the nation without its city plans, counting the players' cities given.
  std::unique_ptr<CNationPlan> NationPlanOf(CNation* nation, u32 playerCities) {
    auto plan = std::make_unique<CNationPlan>();
    plan->nation = nation;
    plan->playerCityCount = playerCities;
    return plan;
  }

  // A city plan of the city, set up as the nation plan sets it up.
  static std::unique_ptr<CCityPlan> CityPlanOf(CCity* city, CNationPlan* plan, bool entrusted = false) {
    auto cityPlan = std::make_unique<CCityPlan>();
    cityPlan->Init(city, plan, entrusted);
    cityPlan->InitStyle();
    return cityPlan;
  }

  CNation* m_nation = nullptr;
  CCity* m_city = nullptr;
  CGeneral* m_king = nullptr;
};
