// Armies for the tests: troop branches of known kinds and prices, armies put out on the map
// with their slots, and the battle's preparation and start answered by the test.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "app/sound/SoundManager.h"
#include "units/army/ArmyUnit.h"
#include "units/unit_fixture.h"

class ArmyTest : public UnitTest {
 protected:
  // The troop kind of each branch 0..23 in these tests.
  static constexpr u8 kBranchKinds[24] = {0, 0, 1, 0, 0, 0, 2, 1, 6, 7, 2, 2, 2, 3, 1, 2, 0, 2, 5, 3, 6, 7, 6, 4};

  void SetUp() override {
    UnitTest::SetUp();
    // 30 troops of every branch cost 30 gold in a city without weapons and tactics: one gold
    // a soldier.
    for (u32 b = 0; b < kTroopBranchCount; ++b) {
      CTroopBranch* branch = g_World.TroopBranch(b);
      branch->CostUnitField() = 30;
      branch->BaseStrengthField() = 50;
      branch->KindField() = kBranchKinds[b];
    }
    s_prepared = 1;
    s_started = true;
    s_prepareCalls = 0;
    s_startCalls = 0;
    s_startCell = CMapPoint();
    s_listCount = 0;
    s_target = nullptr;
    s_city = nullptr;
    ResetArmyBattleServices();
    g_ArmyBattleServices.m_prepareUnitBattle = [](CArmyUnit* attacker, CUnit* target, CUnitList& list) {
      ++s_prepareCalls;
      s_target = target;
      list.RemoveAll();
      if (s_prepared == 1) {
        list.AddTail(attacker);
        list.AddTail(target);
      }
      return s_prepared;
    };
    g_ArmyBattleServices.m_prepareCityBattle = [](CArmyUnit* attacker, CCity* city, CUnitList& list) {
      ++s_prepareCalls;
      s_city = city;
      list.RemoveAll();
      if (s_prepared == 1) list.AddTail(attacker);
      return s_prepared;
    };
    g_ArmyBattleServices.m_startBattle = [](CUnitList* list, CUnit*, const CMapPoint& cell) {
      ++s_startCalls;
      s_startCell = cell;
      s_listCount = list ? list->GetCount() : -1;
      return s_started;
    };
  }
  void TearDown() override {
    ResetArmyBattleServices();
    UnitTest::TearDown();
  }

  struct Slot {
    u8 branch;
    u16 soldiers;
  };

  // Army i of the leader, its slots filled in order (morale 80), out on the map at the point.
  static CArmyUnit* FieldArmy(u16 i, CGeneral* leader, const CMapPoint& at, std::initializer_list<Slot> slots,
                              u16 food = 1000) {
    CArmyUnit* army = g_World.ArmyUnit(i);
    SetSlots(army, slots);
    army->FoodField() = food;
    army->CUnit::Launch(at, leader);
    return army;
  }
  static void SetSlots(CArmyUnit* army, std::initializer_list<Slot> slots) {
    for (u32 k = 0; k < CArmyUnit::kSlotCount; ++k) army->TroopSlot(k).Clear();
    u32 k = 0;
    for (const Slot& s : slots) {
      CTroopSlot& slot = army->TroopSlot(k++);
      slot.BranchField().Assign(s.branch);
      slot.SoldiersField().Assign(s.soldiers);
      slot.MoraleField().Assign(80);
    }
  }
  // The soldiers of the five slots.
  static std::vector<u16> Soldiers(const CArmyUnit* army) {
    std::vector<u16> v;
    for (u32 k = 0; k < CArmyUnit::kSlotCount; ++k) v.push_back(army->SlotSoldiers(k));
    return v;
  }
  // The next n draws of the generator, which stays where it was.
  static std::vector<u16> NextDraws(u32 n, u16 range) {
    const u32 state = RandomState();
    std::vector<u16> draws;
    for (u32 k = 0; k < n; ++k) draws.push_back(Random(range));
    SetRandomState(state);
    return draws;
  }
  // The person's origin region gets the culture zone.
  static void OfCulture(CGeneral* person, u8 area, u8 culture) {
    g_World.Area(area)->CultureZoneField() = culture;
    person->SetOriginArea(area);
  }

  static inline int s_prepared = 1;
  static inline bool s_started = true;
  static inline int s_prepareCalls = 0;
  static inline int s_startCalls = 0;
  static inline CMapPoint s_startCell;
  static inline int s_listCount = 0;
  static inline CUnit* s_target = nullptr;  // what the preparation was asked about
  static inline CCity* s_city = nullptr;
};
