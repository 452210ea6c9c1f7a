// Small worlds for the unit tests: two nations with a city each on a plain map, persons in
// the cities, units launched or put on the map, and the controller's questions answered by
// the test.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "units/command/UnitController.h"
#include "units/UnitServices.h"
#include "units/command/UnitWindow.h"
#include "world/city/city_fixture.h"

// A unit whose movement points the test sets.
class CPointsTransport : public CTransportUnit {
 public:
  u32 MovePoints() const override { return m_points; }
  u32 m_points = 20;
};

// The frame's unit window as the tests see it: what was offered and checked, and what it takes.
class CFakeUnitWindow : public CUnitWindow {
 public:
  void Refresh(bool) override { ++m_refreshes; }
  bool OnTargetCity(CCity* city) override {
    m_offered.push_back("city");
    return city && city == m_takeCity;
  }
  bool OnTargetUnit(CUnit* unit) override {
    m_offered.push_back("unit");
    return unit && unit == m_takeUnit;
  }
  bool OnTargetCell(const CMapPoint& cell) override {
    m_offered.push_back("cell");
    return cell == m_takeCell;
  }
  bool CheckTargetCity(CCity* city, bool) override { return city && city == m_takeCity; }
  bool CheckTargetUnit(CUnit* unit, bool) override { return unit && unit == m_takeUnit; }
  bool CheckTargetCell(const CMapPoint& cell, bool) override { return cell == m_takeCell; }
  void DropLoneOrderRoad() override { ++m_roadsDropped; }
  CRoad* NewRoad() const override { return m_newRoad; }

  CCity* m_takeCity = nullptr;
  CUnit* m_takeUnit = nullptr;
  CMapPoint m_takeCell;
  CRoad* m_newRoad = nullptr;
  std::vector<std::string> m_offered;
  int m_refreshes = 0;
  int m_roadsDropped = 0;
};

class UnitTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    s_answers.clear();
    s_questions.clear();
    s_windowOpens = 0;
    s_windowCloses = 0;
    s_window = nullptr;
    ResetUnitControllerServices();
    g_UnitControllerServices.m_askYesNo = Answer;
    g_UnitControllerServices.m_askOkCancel = Answer;
    g_UnitControllerServices.m_openUnitWindow = [] { ++s_windowOpens; };
    g_UnitControllerServices.m_closeUnitWindow = [] { ++s_windowCloses; };
    g_UnitControllerServices.m_unitWindow = []() -> CUnitWindow* { return s_window; };
    m_nation = MakeNation(0);
    m_city = MakeCity(0, m_nation, CMapPoint(50, 50));
    m_enemy = MakeNation(1);
    m_enemyCity = MakeCity(1, m_enemy, CMapPoint(90, 50));
  }
  void TearDown() override {
    ResetUnitControllerServices();
    CityTest::TearDown();
  }

  // The next questions are answered with these, in order; an unexpected one says no.
  static void Answers(std::initializer_list<bool> answers) { s_answers.assign(answers.begin(), answers.end()); }
  static bool Answer(const char* text) {
    s_questions.emplace_back(text);
    if (s_answers.empty()) return false;
    const bool a = s_answers.front();
    s_answers.erase(s_answers.begin());
    return a;
  }

  // A move unit launched by the person at the point (out of his city, on the map).
  static CMoveUnit* LaunchMove(u16 index, CGeneral* leader, const CMapPoint& at) {
    CMoveUnit* unit = g_World.MoveUnit(index);
    unit->Launch(at, leader);
    return unit;
  }
  // A transport of the record table launched by the person at the point.
  static CTransportUnit* LaunchTransport(u16 index, CGeneral* leader, const CMapPoint& at) {
    CTransportUnit* unit = g_World.TransportUnit(index);
    unit->Launch(at, leader, 0, 0);
    return unit;
  }
  // The unit stands inside the person's city: in use, led by him, at the city's cell.
  static void InsideCity(CUnit* unit, CGeneral* leader) {
    unit->CultureField().Assign(0);
    unit->GeneralField() = g_World.IndexOf(leader);
    unit->PositionField() = leader->City()->Position();
    u16 id = kUnitIdNone;
    leader->SetUnit(unit->GlobalId(id));
  }

  static CMapPoint P(int x, int y) { return CMapPoint(static_cast<s16>(x), static_cast<s16>(y)); }
  static CMapPoint Step(CMapPoint p, u32 direction) {
    StepMapPoint(p, direction);
    return p;
  }

  CNation* m_nation = nullptr;
  CCity* m_city = nullptr;
  CNation* m_enemy = nullptr;
  CCity* m_enemyCity = nullptr;

  static inline std::vector<bool> s_answers;
  static inline std::vector<std::string> s_questions;
  static inline int s_windowOpens = 0;
  static inline int s_windowCloses = 0;
  static inline CUnitWindow* s_window = nullptr;
};
