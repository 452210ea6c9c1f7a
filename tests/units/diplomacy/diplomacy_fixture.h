// Envoys and spies between the two nations of the unit fixture: their kings in their cities,
// the negotiation, the captive's fate and the nation choice answered by the test, and the
// generator set up for the draws a step will make.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/Battle.h"
#include "units/diplomacy/AmbassadorUnit.h"
#include "units/diplomacy/SpyUnit.h"
#include "units/army/army_fixture.h"

struct CNegotiation {
  CAmbassadorUnit* envoy;
  CNation* nation;
  u32 action;
};

struct CCaptive {
  CCity* holder;
  CGeneral* prisoner;
};

class DiplomacyTest : public ArmyTest {
 protected:
  void SetUp() override {
    ArmyTest::SetUp();
    LoadNumberedMessages({1022, 1023, 1026, 1028, 1029, 1030, 1031, 1032, 1034, 1035, 1036, 1037, 1039, 1069,
                          1073, 1075, 1076, 1077, 1078, 1080, 1081, 1082, 1084, 1085, 1086, 1087, 1088, 1090,
                          1091, 1092, 1094, 1095, 1096, 1097, 1100, 1101, 1102, 1103, 1106, 1107, 1109, 1110,
                          1111, 1112, 1114, 1115, 1116, 1118, 1119, 1120, 1121, 1122, 1123, 1124, 1125, 1126,
                          1127, 1128, 1130, 1131, 1132, 1133, 1289, 1291, 1292, 2190, 2191, 2192, 2194, 2195,
                          2196, 2197, 2198, 2200, 2201, 2202, 2203, 2204, 2205, 2206, 2207, 2208, 2210, 2211,
                          2212, 2213, 2214, 2215, 2216, 2217, 2237, 2238});
    s_negotiations.clear();
    s_captives.clear();
    s_chosenNation = nullptr;
    s_nationChoices.clear();
    ResetEnvoyServices();
    ResetSpyServices();
    g_EnvoyServices.m_negotiate = [](CAmbassadorUnit* envoy, CNation* nation, u32 action) {
      s_negotiations.push_back({envoy, nation, action});
      return 1;
    };
    g_SpyServices.m_decidePrisonerFate = [](CCity* holder, CGeneral* prisoner) {
      s_captives.push_back({holder, prisoner});
      return 1;
    };
    g_SpyServices.m_chooseNation = [](CNationList& list, const char* prompt, CNation*) {
      s_nationChoices.push_back({prompt, list.GetCount()});
      return s_chosenNation;
    };
    m_king = MakeGeneral(0, m_city, 60, 60, 60);
    m_enemyKing = MakeGeneral(1, m_enemyCity, 60, 60, 60);
  }
  void TearDown() override {
    ResetEnvoyServices();
    ResetSpyServices();
    ArmyTest::TearDown();
  }

  // An envoy (spy) of the table led by a new general of the city, launched with the gold at the
  // point.
  CAmbassadorUnit* LaunchEnvoy(u16 index, u16 person, CCity* city, const CMapPoint& at, u32 gold = 0) {
    CAmbassadorUnit* envoy = g_World.EnvoyUnit(index);
    city->GoldField() = 50000;
    envoy->Launch(at, MakeGeneral(person, city), gold);
    return envoy;
  }
  CSpyUnit* LaunchSpy(u16 index, u16 person, CCity* city, const CMapPoint& at, u32 gold = 200) {
    CSpyUnit* spy = g_World.SpyUnit(index);
    city->GoldField() = 50000;
    spy->Launch(at, MakeGeneral(person, city), gold);
    return spy;
  }

  // Sets the generator to the first state from which the draws pass the test; the state is
  // left there.
  static void DrawsWillBe(const std::function<bool()>& draws) {
    for (u32 state = 1; state < 10000000; ++state) {
      SetRandomState(state);
      if (draws()) {
        SetRandomState(state);
        return;
      }
    }
    FAIL() << "no state gives those draws";
  }
  // The next Random(n) gives the value.
  static void NextDrawIs(u16 n, u16 value) {
    DrawsWillBe([=] { return Random(n) == value; });
  }

  // The neighbour of the point in the direction.
  static CMapPoint Near(const CMapPoint& p, u32 direction = kDirectionNorthWest) { return Step(p, direction); }

  CGeneral* m_king = nullptr;
  CGeneral* m_enemyKing = nullptr;

  static inline std::vector<CNegotiation> s_negotiations;
  static inline std::vector<CCaptive> s_captives;
  static inline CNation* s_chosenNation = nullptr;
  static inline std::vector<std::pair<std::string, int>> s_nationChoices;
};
