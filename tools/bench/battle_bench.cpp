// Hidden battles of two armies of five corps each, and a support army of each side, on the
// generated map: one corps' decision (its range search and the tactician's orders), one battle
// day (from a day start to the next), and a whole battle from its start to the end of the
// write-back, in a field and in a siege. The corps act as the battle's tactician has them act.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/boxes/GameMessages.h"
#include "battle/Battle.h"
#include "battle/ai/Tactics.h"
#include "battle/ai/WarAI.h"
#include "battle/commands/WarOrderQueue.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarCorps.h"
#include "tools/bench/BenchWorld.h"
#include "tools/datagen/battle/WarMapWriter.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/city/TroopBranch.h"
#include "world/map/WorldMap.h"
#include "world/person/General.h"

namespace {

constexpr u8 kBranches[5] = {0, 1, 2, 6, 0};
constexpr u16 kSoldiers[5] = {800, 600, 600, 400, 300};

int QuietMessage(const char*, int, int) { return 1; }

class CBattleBench {
 public:
  CBattleBench() {
    char folder[] = "/tmp/tarvas3-battle-bench-XXXXXX";
    if (mkdtemp(folder)) m_folder = folder;
    setenv("TARVAS3_DATA", m_folder.c_str(), 1);
    WriteWarMap(m_folder);
    SetUpWorld();
  }
  ~CBattleBench() {
    unlink((m_folder + "/WarMap.zd").c_str());
    rmdir(m_folder.c_str());
  }

  void SetUpWorld() {
    bench::SetUpBenchWorld(2);
    bench::BenchWorldOwner() = this;
    g_GameMessageServices.m_showGameMessage = QuietMessage;
    for (u32 b = 0; b < kTroopBranchCount; ++b) {
      CTroopBranch* branch = g_World.TroopBranch(b);
      branch->KindField() = static_cast<u8>(b % 8);
      branch->BaseStrengthField() = 50;
      branch->MovementField() = 8;
      branch->AttacksField() = 1;
    }
    m_own = g_World.City(0);
    m_enemy = g_World.City(1);
    m_leader = General(10, m_own);
    m_enemyLeader = General(11, m_enemy);
    m_ally = General(12, m_own);
    m_enemyAlly = General(13, m_enemy);
  }

  // The two armies out on the map and the battle started: the defender on the cell (the enemy
  // city's for a siege), the attacker beside it.
  void Begin(bool siege) {
    if (bench::BenchWorldOwner() != this) SetUpWorld();
    CBattle& battle = g_World.Battle();
    battle.CleanUp();
    const CMapPoint cell = siege ? m_enemy->Position() : CMapPoint(m_enemy->Position().x, m_enemy->Position().y + 6);
    CMapPoint beside = cell;
    StepMapPoint(beside, 0);
    CMapPoint west = cell;
    StepMapPoint(west, 3);
    CMapPoint east = cell;
    StepMapPoint(east, 1);
    m_attacker = Army(0, m_leader, beside);
    m_defender = Army(1, m_enemyLeader, cell);
    // A support army of each side beside the cell.
    CArmyUnit* ally = Army(2, m_ally, west);
    CArmyUnit* enemyAlly = Army(3, m_enemyAlly, east);
    CUnitList list;
    list.AddTail(m_attacker);
    list.AddTail(ally);
    list.AddTail(enemyAlly);
    list.AddTail(m_defender);
    battle.Start(&list, m_attacker, cell);
  }
  // Ticks until the state; false when the battle ended first.
  static bool TickTo(u8 state) {
    CBattle& battle = g_World.Battle();
    while (battle.State() != state)
      if (!battle.Tick()) return false;
    return true;
  }
  static void RunDay() {
    CBattle& battle = g_World.Battle();
    battle.Tick();  // the day start
    while (battle.State() != kBattleDayStart && battle.State() != kBattleIdle) battle.Tick();
  }
  static void RunToEnd() {
    while (g_World.Battle().Tick()) {
    }
  }

 private:
  static CGeneral* General(u16 i, CCity* city) {
    CGeneral* p = g_World.General(i);
    p->KindAssign(CGeneral::kKindGeneral);
    p->PoliticsField() = 50;
    p->BattleField() = 60;
    p->WitsField() = 50;
    p->SetCity(g_World.IndexOf(city));
    if (!city->HasGeneral(p)) city->AddGeneral(p, false);
    return p;
  }
  static CArmyUnit* Army(u16 i, CGeneral* leader, const CMapPoint& at) {
    CArmyUnit* army = g_World.ArmyUnit(i);
    if (army->IsUsed()) army->Disband(false, false);
    for (u32 k = 0; k < CArmyUnit::kSlotCount; ++k) {
      CTroopSlot& slot = army->TroopSlot(k);
      slot.Clear();
      slot.BranchField().Assign(kBranches[k]);
      slot.SoldiersField().Assign(kSoldiers[k]);
      slot.MoraleField().Assign(80);
      slot.StrengthField().Assign(50);
    }
    army->FoodField() = 3000;
    army->CUnit::Launch(at, leader);
    return army;
  }

  std::string m_folder;
  CCity* m_own = nullptr;
  CCity* m_enemy = nullptr;
  CGeneral* m_leader = nullptr;
  CGeneral* m_enemyLeader = nullptr;
  CGeneral* m_ally = nullptr;
  CGeneral* m_enemyAlly = nullptr;
  CArmyUnit* m_attacker = nullptr;
  CArmyUnit* m_defender = nullptr;
};

CBattleBench& Bench() {
  static CBattleBench bench;
  return bench;
}

// Counts the tactician's decisions.
int g_decisions = 0;
void CountedDecision(CWarAIState* state, CWarCorps* corps) {
  ++g_decisions;
  ResetWarAIServices();
  DecideCorpsAction(state, corps);
  g_WarAIServices.m_decideCorpsAction = CountedDecision;
}

// One corps' turn as the battle gives it: its range search, then the decision; the corps of the
// first day's order in turn, each with a fresh work record so that none repeats itself.
void BM_CorpsDecision(benchmark::State& state) {
  const bool siege = state.range(0) != 0;
  CBattleBench& b = Bench();
  b.Begin(siege);
  CBattleBench::TickTo(kBattleCorpsTurn);
  CBattle& battle = g_World.Battle();
  std::vector<CWarCorps*> corps(battle.CorpsField()->begin(), battle.CorpsField()->end());
  std::size_t i = 0;
  for (auto _ : state) {
    CWarCorps* c = corps[i++ % corps.size()];
    const u32 flags = c->Flags();
    CWarAIState ai;
    battle.SetCurrentCorps(c);
    battle.PrepareCorpsTurn();
    DecideCorpsAction(&ai, c);
    state.PauseTiming();
    battle.Queue()->Clear();
    c->FlagsField() = flags;
    state.ResumeTiming();
  }
  state.counters["corps"] = static_cast<double>(corps.size());
  state.SetLabel(siege ? "siege" : "field");
}
BENCHMARK(BM_CorpsDecision)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One corps' turn under a given tactic (1, 4, 5 and 8 in a field battle, 2, 3, 6 and 7 in a
// siege): its range search, the danger map and the tactic's orders.
void BM_TacticDecision(benchmark::State& state) {
  static void (*const kTactics[9])(CWarAIState&, CWarCorps&) = {
      nullptr,      TacticAllOutAttack,  TacticStormCastle, TacticSally,   TacticEngage,
      TacticSkirmish, TacticCautiousSiege, TacticHoldCastle, TacticWithdraw};
  const int tactic = static_cast<int>(state.range(0));
  const bool siege = tactic == 2 || tactic == 3 || tactic == 6 || tactic == 7;
  CBattleBench& b = Bench();
  b.Begin(siege);
  CBattleBench::TickTo(kBattleCorpsTurn);
  CBattle& battle = g_World.Battle();
  std::vector<CWarCorps*> corps(battle.CorpsField()->begin(), battle.CorpsField()->end());
  std::size_t i = 0;
  for (auto _ : state) {
    CWarCorps* c = corps[i++ % corps.size()];
    const u32 flags = c->Flags();
    CWarAIState ai;
    battle.SetCurrentCorps(c);
    battle.PrepareCorpsTurn();
    ai.AssessForces(*c, false);
    kTactics[tactic](ai, *c);
    state.PauseTiming();
    battle.Queue()->Clear();
    c->FlagsField() = flags;
    state.ResumeTiming();
  }
  state.SetLabel(siege ? "siege" : "field");
}
BENCHMARK(BM_TacticDecision)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BattleDay(benchmark::State& state) {
  const bool siege = state.range(0) != 0;
  CBattleBench& b = Bench();
  b.Begin(siege);
  CBattleBench::TickTo(kBattleDayStart);
  for (auto _ : state) {
    if (g_World.Battle().DayCounter() >= 9 || g_World.Battle().State() != kBattleDayStart) {
      state.PauseTiming();
      b.Begin(siege);
      CBattleBench::TickTo(kBattleDayStart);
      state.ResumeTiming();
    }
    CBattleBench::RunDay();
  }
  g_decisions = 0;
  g_WarAIServices.m_decideCorpsAction = CountedDecision;
  b.Begin(siege);
  CBattleBench::TickTo(kBattleDayStart);
  CBattleBench::RunDay();
  ResetWarAIServices();
  state.counters["decisions"] = g_decisions;
  state.SetLabel(siege ? "siege" : "field");
}
BENCHMARK(BM_BattleDay)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WholeBattle(benchmark::State& state) {
  const bool siege = state.range(0) != 0;
  CBattleBench& b = Bench();
  for (auto _ : state) {
    state.PauseTiming();
    b.Begin(siege);
    state.ResumeTiming();
    CBattleBench::RunToEnd();
  }
  state.counters["days"] = g_World.Battle().DayCounter();
  state.counters["outcome"] = g_World.Battle().Outcome();
  state.SetLabel(siege ? "siege" : "field");
}
BENCHMARK(BM_WholeBattle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Each corps' turn one order drawn from the generator: a blow at an enemy beside it, or a move
// to a cell of its range along the found path.
void MoveOrStrike(CWarAIState*, CWarCorps* corps) {
  CBattle& b = g_World.Battle();
  CWarOrderQueue* q = b.Queue();
  CWarField* field = b.FieldField();
  if (q == nullptr || field == nullptr || corps == nullptr) return;
  q->Clear();
  corps->SetFlag(CWarCorps::kDoneMask, 1);
  if (corps->IsStanding()) {
    CWarCorpsList beside;
    b.CorpsField()->CollectAdjacent(beside, corps, false);
    if (!beside.IsEmpty() && corps->AttacksLeft() > 0) {
      q->Enqueue(Random(2) ? kOrderNormalAttack : kOrderAllOutAttack, reinterpret_cast<WarOrderArg>(beside.GetAt(0)),
                 corps);
    } else {
      field->ResetSearch();
      field->ComputeMoveRange(*corps);
      const int n = field->RangeList().GetCount();
      if (n > 0) {
        const CMapPoint target = field->RangeList().GetAt(Random(static_cast<u16>(n)));
        if (field->BuildPath(*corps, target) > 0) q->QueuePath(field->RangeList(), 4, corps);
      }
    }
  }
  q->EnqueueStop();
}

// A whole battle in which the corps move and strike.
void BM_WholeBattleWithOrders(benchmark::State& state) {
  const bool siege = state.range(0) != 0;
  CBattleBench& b = Bench();
  g_WarAIServices.m_decideCorpsAction = MoveOrStrike;
  SeedRandom(5);
  for (auto _ : state) {
    state.PauseTiming();
    b.Begin(siege);
    state.ResumeTiming();
    CBattleBench::RunToEnd();
  }
  ResetWarAIServices();
  state.counters["days"] = g_World.Battle().DayCounter();
  state.SetLabel(siege ? "siege" : "field");
}
BENCHMARK(BM_WholeBattleWithOrders)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
