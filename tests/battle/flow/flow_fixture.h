// Whole battles for the flow's tests: the forces' two nations and armies, the generated battle
// field pack in the data folder, the battle object owning what its start creates, and the
// player's answers, the tactician's decisions and the animator's frames scripted by the test.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/ai/WarAI.h"
#include "battle/commands/WarOrderQueue.h"
#include "battle/forces/forces_fixture.h"
#include "tools/datagen/battle/WarMapWriter.h"
#include "tools/datagen/battle/WarPackWriter.h"

class FlowTest : public ForcesTest {
 protected:
  void SetUp() override {
    ForcesTest::SetUp();
    // The battle owns what its start creates; the forces' objects stay with the fixture.
    CBattle& battle = g_World.Battle();
    battle.FieldField() = nullptr;
    battle.ArmiesField() = nullptr;
    battle.CorpsField() = nullptr;
    battle.AnimatorField() = nullptr;
    battle.InfoDlgField() = nullptr;
    battle.StateField() = kBattleIdle;
    std::vector<std::pair<u32, const char*>> texts = {
        {3050, "M3050 {person1} {person2}"}, {3051, "M3051"}, {3061, "M3061 {person1}"}, {3075, "M3075"},
        {3156, "M3156 {person1} {string1}"}};
    static const char* const kAdvice[] = {"M3082 {person1}", "M3083 {person1}", "M3084 {person1}", "M3085 {person1}",
                                          "M3086 {person1}", "M3087 {person1}", "M3088 {person1}", "M3089 {person1}",
                                          "M3090 {person1}", "M3091 {person1}", "M3092 {person1}"};
    for (u32 i = 0; i < 11; ++i) texts.push_back({3082 + i, kAdvice[i]});
    LoadTexts(texts);
    ASSERT_TRUE(WriteWarMap(m_folder));
    ASSERT_TRUE(WriteWarPicturePacks(m_folder));
    g_GameMessageServices.m_askYesNo = Answer;
    s_decisions = 0;
    s_frames = 0;
    ResetWarAIServices();
    g_WarAIServices.m_decideCorpsAction = [](CWarAIState* state, CWarCorps* corps) {
      ++s_decisions;
      s_defaultDecide(state, corps);
    };
    g_World.SetOption(kOptionOwnWars, 0);
    // Both cities stand off the battle's cells.
    SetMapCell(kBattleCell, kLandPlain);
  }
  void TearDown() override {
    g_World.Battle().CleanUp();
    g_World.Battle().StateField() = kBattleIdle;
    ResetWarAIServices();
    std::remove((m_folder + "/WarMap.zd").c_str());
    for (const char* pack : {"WLandCG.zd", "WHurdCG.zd", "WInstCG.zd", "WMarkCG.zd", "WCorpsCG.zd"})
      std::remove((m_folder + "/" + pack).c_str());
    ForcesTest::TearDown();
  }

  static void SetMapCell(const CMapPoint& p, u32 land) {
    CMapCell cell;
    cell.LandTypeAssign(land);
    cell.AreaAssign(0);
    g_World.Map().Cell(p) = cell;
  }
  // A player's battle may be shown: kept for the tests that say so.
  static void OpenDisplay() {}

  // The attacker's unit 0 west of the battle cell and the defender's unit 9 on it.
  CArmyUnit* AttackerUnit(std::initializer_list<Troop> troops, u16 food = 1000) {
    return Unit(0, m_leader, troops, food, Step(kBattleCell, 3));
  }
  CArmyUnit* DefenderUnit(std::initializer_list<Troop> troops, u16 food = 1000, const CMapPoint& at = kBattleCell) {
    return Unit(9, m_enemyLeader, troops, food, at);
  }
  // The battle starts with the list; its result.
  static bool Begin(std::initializer_list<CUnit*> units, CUnit* attacker, const CMapPoint& cell) {
    CUnitList list;
    for (CUnit* u : units) list.AddTail(u);
    return g_World.Battle().Start(&list, attacker, cell);
  }
  // A field battle of the two units on the battle cell.
  bool BeginField(std::initializer_list<Troop> attackers, std::initializer_list<Troop> defenders) {
    m_attacker = AttackerUnit(attackers);
    m_defender = DefenderUnit(defenders);
    return Begin({m_attacker, m_defender}, m_attacker, kBattleCell);
  }

  // Ticks until the battle ends (or the bound); the states entered, each once in a row.
  static std::vector<int> RunToEnd(int bound = 200000) {
    std::vector<int> states;
    CBattle& battle = g_World.Battle();
    for (int i = 0; i < bound; ++i) {
      if (states.empty() || states.back() != battle.State()) states.push_back(battle.State());
      if (!battle.Tick()) {
        states.push_back(battle.State());
        return states;
      }
    }
    ADD_FAILURE() << "the battle did not end";
    return states;
  }
  // Ticks until the state is reached; false at the bound.
  static bool TickUntil(int state, int bound = 100000) {
    for (int i = 0; i < bound; ++i) {
      if (g_World.Battle().State() == state) return true;
      if (!g_World.Battle().Tick()) return false;
    }
    return false;
  }
  // Seeds the generator so that its next draw of the range is the value.
  static void SeedForDraw(u16 range, u16 value) {
    for (u32 seed = 1; seed < 1000000; ++seed) {
      SeedRandom(seed);
      if (Ahead({range})[0] == value) return;
    }
    ADD_FAILURE() << "no seed draws " << value;
  }
  static CWarArmy* Main(u32 side) { return g_World.Battle().ArmiesField()->MainArmyOfSide(side); }
  static CWarOrderQueue& Queue() { return *g_World.Battle().Queue(); }

  static inline int s_decisions = 0;
  static inline int s_frames = 0;
  // The flow's own tests have every corps wait for the day, so that a battle runs its days
  // whatever the tactician would do.
  static void WaitForTheDay(CWarAIState*, CWarCorps* corps) {
    CWarOrderQueue* queue = g_World.Battle().Queue();
    if (queue == nullptr || corps == nullptr) return;
    queue->Clear();
    queue->Enqueue(kOrderWait, 0, corps);
    queue->EnqueueStop();
    corps->SetFlag(CWarCorps::kDoneMask, 1);
  }
  static inline void (*s_defaultDecide)(CWarAIState*, CWarCorps*) = WaitForTheDay;

  CArmyUnit* m_attacker = nullptr;
  CArmyUnit* m_defender = nullptr;
};
