// A home city with its plan for the tests of the domestic order kinds, the planner's seed
// source and the negotiation's evaluation put back after each test.
#pragma once
#include "ai/planner_fixture.h"
#include "events/scenes/NegotiationScene.h"
#include "units/work/WorkUnit.h"

class DomesticTest : public PlannerTest {
 protected:
  void SetUp() override {
    PlannerTest::SetUp();
    g_PlannerServices.m_techSeed = [] { return 99u; };
    g_DomesticOrderCounts = {};
    MakeHome();
    ClaimTerritory(m_city);
    m_city->GoldField() = 10000;
    m_city->FoodRef() = 10000;
    m_nationPlan = NationPlanOf(m_nation, 0);
    m_plan = CityPlanOf(m_city, m_nationPlan.get());
    m_plan->lord = m_king;
    m_plan->mode = kPlanModeDevelop;
  }
  void TearDown() override {
    ResetPlannerServices();
    ResetNegotiationEvaluation();
    PlannerTest::TearDown();
  }

  // Person i, a free general of the home city.
  CGeneral* Free(u16 i, u8 politics = 50, u8 battle = 50, u8 wits = 50) {
    CGeneral* p = MakeGeneral(i, m_city, politics, battle, wits);
    p->LoyaltyField().Assign(60);
    return p;
  }

  // Work unit i led by the person, inside the city or sent out to the point.
  CWorkUnit* Worker(u16 i, CGeneral* leader) {
    CWorkUnit* unit = g_World.WorkUnit(i);
    unit->CultureField().Assign(0);
    unit->GeneralField() = g_World.IndexOf(leader);
    unit->PositionField() = m_city->Position();
    u16 id = 0;
    leader->SetUnit(unit->GlobalId(id));
    return unit;
  }

  int UsedWorkUnits() const {
    int n = 0;
    for (u32 i = 0; i < kUnitTableCount; ++i) n += g_World.WorkUnit(i)->IsUsed() ? 1 : 0;
    return n;
  }

  std::unique_ptr<CNationPlan> m_nationPlan;
  std::unique_ptr<CCityPlan> m_plan;
};
