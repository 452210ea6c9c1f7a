// The phase machine: transitions, a scripted game with fake services, the end of the game,
// save and load, and the edge-scroll rule of the tick.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/frame/MainFrame.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3View.h"
#include "platform/loop/Clock.h"
#include "platform/files/Files.h"
#include "platform/Platform.h"
#include "tools/datagen/world/MapWriter.h"
#include "tools/datagen/world/ScenarioWriter.h"
#include "turn/newruler/NewRulerStore.h"
#include "world/World.h"

namespace {

// Drives g_World through its phases one Tick at a time, with fakes standing in for the calls in
// g_PhaseServices, and checks the phase words and what the fakes recorded. The fakes and tests
// talk through globals: a test sets the scripted results before a Tick and reads the records after
// it. World and services are global too, so PhaseTest::SetUp rebuilds them for each test. The
// derived fixtures run that set-up first and then add file, title or pane fakes over it.
std::vector<int> g_seasonSteps;
std::vector<u8> g_planned;
std::vector<u8> g_ordersCalls;
std::vector<int> g_ordersScript;  // per call: 0 nothing acted, 1 acted, 2 a battle starts
int g_battleSteps = 0;
int g_aftermaths = 0;
int g_askResult = 0;
bool g_aftermathEndsGame = false;

// The service slots take plain functions without arguments, so the step number is built into the
// template: each N gives a separate function that records its own number.
template <int N>
void FakeSeasonStep() {
  g_seasonSteps.push_back(N);
}

// Puts FakeSeasonStep<N> into slot N for each N of the sequence. SetUp passes 0 to
// kSeasonStepCount - 1, which makes the order of the recorded numbers the order of the slots run.
template <int... N>
void InstallSeasonSteps(std::integer_sequence<int, N...>) {
  ((g_PhaseServices.m_seasonSteps[N] = &FakeSeasonStep<N>), ...);
}

void FakePlanner(CNation* nation) { g_planned.push_back(g_World.IndexOf(nation)); }

// Takes one script entry per call. An empty script answers 0, which ends the nation's orders, so
// tests that set no script pass through phase 4.
int FakeOrders(CNation* nation) {
  g_ordersCalls.push_back(g_World.IndexOf(nation));
  if (g_ordersScript.empty()) return 0;
  const int r = g_ordersScript.front();
  g_ordersScript.erase(g_ordersScript.begin());
  // The war starts inside the service call, while the world is still in phase 4, so the phase has
  // already become 7 when Tick gets the result back.
  if (r == 2) g_World.StartWar();
  return r != 0 ? 1 : 0;
}

// True on the first call and false on the second, so a battle takes two passes. The count is
// cleared only in SetUp: a second battle in one test would end on its first pass.
bool FakeBattleTick() { return ++g_battleSteps < 2; }

void FakeAftermath() {
  ++g_aftermaths;
  if (g_aftermathEndsGame) g_World.EndGame(1);
}

int FakeAsk(u32) { return g_askResult; }

// The king of nation n is person n, so different nations get different kings. Without a king the
// start of turn treats the nation as missing.
CNation* MakeNation(u8 n) {
  CNation* nation = g_World.Nation(n);
  nation->KingIdField() = n;
  nation->SetName("Nation");
  g_World.General(n)->KindAssign(CGeneral::kKindKing);
  return nation;
}

class PhaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReconstructWorld();
    g_World.ResetNations(0);
    g_World.ResetPersons(0);
    // Comes before the fakes are installed, since a later reset would drop them.
    ResetPhaseServices();
    InstallSeasonSteps(std::make_integer_sequence<int, kSeasonStepCount>());
    g_PhaseServices.m_runPlanner = FakePlanner;
    g_PhaseServices.m_runStandingOrders = FakeOrders;
    g_PhaseServices.m_battleTick = FakeBattleTick;
    g_PhaseServices.m_warAftermath = FakeAftermath;
    g_PhaseServices.m_askOkCancel = FakeAsk;
    g_seasonSteps.clear();
    g_planned.clear();
    g_ordersCalls.clear();
    g_ordersScript.clear();
    g_battleSteps = 0;
    g_aftermaths = 0;
    g_askResult = 0;
    g_aftermathEndsGame = false;
    ScriptMainFramePanes(false, nullptr, 0, 0);
  }
  void TearDown() override {
    ResetPhaseServices();
    ScriptMainFramePanes(false, nullptr, 0, 0);
    // EdgeScrollTest points this at a document that is a member of the fixture; the global world
    // outlives it and must not keep the pointer.
    g_World.DocumentField() = nullptr;
  }
  // Writes both words directly. SetPhase would record the old phase as the previous one and
  // refuses some changes, so it cannot set up arbitrary pairs.
  static void SetWords(s32 phase, s32 previous) {
    g_World.PhaseField() = phase;
    g_World.PreviousPhaseField() = previous;
  }
  // Ticks until the phase leaves the given one (at most n passes); the passes taken.
  static int TickWhile(s32 phase, int n = 100) {
    // The limit turns a phase that never ends into a wrong count instead of a hang.
    int passes = 0;
    while (g_World.Phase() == phase && passes < n) {
      g_World.Tick();
      ++passes;
    }
    return passes;
  }
};

TEST_F(PhaseTest, SetPhaseTable) {
  struct Case {
    s32 phase, previous, value;
    s32 wantPhase, wantPrevious;
  };
  // An ordinary change moves the old phase into the previous word. The out-of-range values 20, 14
  // and -2 give phase -1 but leave the previous word at 2, while an explicit -1 is valid and
  // records 3. From 13 the values 5 and -1 are refused and 0 is accepted.
  const Case cases[] = {
      {3, 2, 4, 4, 3},     {3, 2, 20, -1, 2},  {3, 2, -2, -1, 2}, {3, 2, 14, -1, 2},
      {3, 2, -1, -1, 3},   {13, 6, 5, 13, 6},  {13, 6, -1, 13, 6}, {13, 6, 0, 0, 13},
      {-1, -1, 0, 0, -1},  {0, -1, 13, 13, 0},
  };
  for (const Case& c : cases) {
    SetWords(c.phase, c.previous);
    // The result is the phase before the call, even when the change is refused.
    EXPECT_EQ(g_World.SetPhase(c.value), c.phase) << c.value;
    EXPECT_EQ(g_World.Phase(), c.wantPhase) << c.phase << " <- " << c.value;
    EXPECT_EQ(g_World.PreviousPhase(), c.wantPrevious) << c.phase << " <- " << c.value;
  }
  EXPECT_TRUE(IsValidPhase(-1));
  EXPECT_TRUE(IsValidPhase(13));
  EXPECT_FALSE(IsValidPhase(14));
  EXPECT_FALSE(IsValidPhase(-2));
}

// The two origins keep separate war phases, so the phase itself tells where to return: 5 and 6
// belong to command phase 3, 7 and 8 to orders phase 4.
TEST_F(PhaseTest, WarTransitionsFollowTheCommandOrOrdersPhase) {
  SetWords(3, 2);
  g_World.StartWar();
  EXPECT_EQ(g_World.Phase(), 5);
  SetWords(4, 3);
  g_World.StartWar();
  EXPECT_EQ(g_World.Phase(), 7);
  SetWords(3, 2);
  g_World.SkipWar();
  EXPECT_EQ(g_World.Phase(), 6);
  SetWords(4, 3);
  g_World.SkipWar();
  EXPECT_EQ(g_World.Phase(), 8);
}

TEST_F(PhaseTest, NothingRunsInPhaseMinusOne) {
  SetWords(-1, -1);
  g_World.Tick();
  EXPECT_TRUE(g_seasonSteps.empty());
  EXPECT_EQ(g_World.Phase(), -1);
}

TEST_F(PhaseTest, ScriptedSeasonOfTwoNations) {
  CNation* computer = MakeNation(3);
  CNation* human = MakeNation(5);
  g_World.AddPlayerNation(human);
  g_World.TurnOrder().Clear();
  g_World.TurnOrder().SetEntry(0, 3);
  g_World.TurnOrder().SetEntry(1, 5);
  SetWords(-1, -1);
  g_World.BeginSeason();

  // The season: the 38 steps one per pass, in order.
  EXPECT_EQ(TickWhile(1), kSeasonStepCount);
  // Must stop the test on failure, because the loop below indexes the vector up to this size.
  ASSERT_EQ(g_seasonSteps.size(), static_cast<size_t>(kSeasonStepCount));
  for (int i = 0; i < kSeasonStepCount; ++i) EXPECT_EQ(g_seasonSteps[i], i);
  // Phase 2 counts its start steps with the same counter, so the season has to leave it at zero.
  EXPECT_EQ(g_World.StepCounterField(), 0);
  EXPECT_EQ(g_World.Phase(), 2);

  // The computer nation: nine start steps, planning, two rounds of orders that act, one that
  // does not.
  EXPECT_EQ(TickWhile(2), 9);
  EXPECT_EQ(g_World.Phase(), 3);
  g_ordersScript = {1, 1, 0};
  g_World.Tick();
  EXPECT_EQ(g_planned, std::vector<u8>{3});
  EXPECT_EQ(g_World.Phase(), 4);
  // The two entries of 1 keep the nation in phase 4 for another pass each; the 0 ends its turn and
  // moves the position from 0 to 1.
  EXPECT_EQ(TickWhile(4), 3);
  EXPECT_EQ(g_ordersCalls, (std::vector<u8>{3, 3, 3}));
  EXPECT_EQ(g_World.Phase(), 2);
  EXPECT_EQ(g_World.TurnPositionField(), 1);
  (void)computer;

  // The human nation waits in its command phase until the end-turn command.
  EXPECT_EQ(TickWhile(2), 9);
  for (int i = 0; i < 5; ++i) g_World.Tick();
  EXPECT_EQ(g_World.Phase(), 3);
  EXPECT_EQ(g_World.ActingNationByte(), 5);
  // Still the one call for nation 3: the planner does not run for a player nation.
  EXPECT_EQ(g_planned.size(), 1u);
  g_World.EndCommandPhase();
  EXPECT_EQ(g_World.Phase(), 4);
  EXPECT_EQ(g_World.ActingNationByte(), kNationCount);

  // A battle from its standing orders: 7, then 8, then its orders again.
  g_ordersScript = {2, 0};
  g_World.Tick();
  EXPECT_EQ(g_World.Phase(), 7);
  EXPECT_EQ(TickWhile(7), 2);
  EXPECT_EQ(g_World.Phase(), 8);
  g_World.Tick();
  EXPECT_EQ(g_aftermaths, 1);
  EXPECT_EQ(g_World.Phase(), 4);
  // The position has not moved, since the battle only interrupted this nation's orders. The next
  // pass asks nation 5 again, takes the 0 and ends its turn.
  EXPECT_EQ(g_World.TurnPositionField(), 1);
  g_World.Tick();
  EXPECT_EQ(g_ordersCalls, (std::vector<u8>{3, 3, 3, 5, 5}));
  EXPECT_EQ(g_World.Phase(), 2);

  // The empty entry after the last nation leads to the next season.
  std::vector<s32> phases;
  while (g_World.Phase() != 1 && phases.size() < 10) {
    g_World.Tick();
    phases.push_back(g_World.Phase());
  }
  // Position 2 is empty: the start of turn is skipped in one pass, the command phase does not
  // wait, and the orders phase finds no further entry and opens the season.
  EXPECT_EQ(phases, (std::vector<s32>{3, 4, 1}));
  EXPECT_EQ(g_World.TurnPositionField(), 0);
}

TEST_F(PhaseTest, StartOfTurnSkipsAMissingNationAndAStrayCounter) {
  g_World.TurnOrder().Clear();
  g_World.TurnOrder().SetEntry(0, 6);  // nation 6 has no king
  SetWords(2, 1);
  g_World.StepCounterField() = 4;
  g_World.Tick();
  EXPECT_EQ(g_World.Phase(), 3);
  EXPECT_EQ(g_World.StepCounterField(), 0);

  MakeNation(6);
  SetWords(2, 1);
  // The nine start steps are 0 to 8, so 9 lies just past them. Unlike the missing nation above,
  // this pass changes neither the phase nor the counter.
  g_World.StepCounterField() = 9;
  g_World.Tick();
  EXPECT_EQ(g_World.Phase(), 2);
  EXPECT_EQ(g_World.StepCounterField(), 9);
}

// From the empty entry 0 the orders phase jumps over the gap straight to entry 5. After nation 7
// the position goes to 6 and that empty entry still passes through phases 2, 3 and 4 before the
// season starts. Only nation 7 is asked for orders.
TEST_F(PhaseTest, LoneNationAtEntryFiveThenNextSeason) {
  MakeNation(7);
  g_World.TurnOrder().Clear();
  g_World.TurnOrder().SetEntry(5, 7);
  SetWords(4, 3);
  g_World.TurnPositionField() = 0;
  g_World.Tick();
  EXPECT_EQ(g_World.Phase(), 2);
  EXPECT_EQ(g_World.TurnPositionField(), 5);
  TickWhile(2);
  TickWhile(3);
  g_World.Tick();
  EXPECT_EQ(g_ordersCalls, std::vector<u8>{7});
  EXPECT_EQ(g_World.TurnPositionField(), 6);
  EXPECT_EQ(g_World.Phase(), 2);
  TickWhile(2);
  TickWhile(3);
  g_World.Tick();
  EXPECT_EQ(g_World.Phase(), 1);
  EXPECT_EQ(g_World.TurnPositionField(), 0);
}

TEST_F(PhaseTest, EndOfGameKindOneDuringAnAftermathAndGoingOn) {
  // Ended by hand while the aftermath of a war from the command phase runs.
  SetWords(6, 5);
  g_World.EndGame(1);
  EXPECT_EQ(g_World.Phase(), 13);
  // The word holds 3 and not the interrupted 6, so going on returns to the command phase and does
  // not run the aftermath a second time.
  EXPECT_EQ(g_World.PreviousPhase(), 3);
  g_askResult = 1;
  g_World.Tick();
  EXPECT_EQ(g_World.Phase(), 3);
  EXPECT_EQ(g_World.EndKindField(), 0);

  // Ended by the aftermath itself of a war from the standing orders.
  SetWords(8, 7);
  g_aftermathEndsGame = true;
  g_World.Tick();
  EXPECT_EQ(g_World.Phase(), 13);
  EXPECT_EQ(g_World.PreviousPhase(), 4);
  // The end of the game cannot be replaced by a war; the pending question is still asked on the
  // next pass.
  g_World.SetPhase(5);
  EXPECT_EQ(g_World.Phase(), 13);
  g_World.Tick();
  EXPECT_EQ(g_World.Phase(), 4);
  EXPECT_EQ(g_aftermaths, 1);
}

TEST_F(PhaseTest, EndOfGameKindsReturnToTheTitleWithNoGameRunning) {
  for (u8 kind : {u8(1), u8(2), u8(3), u8(4)}) {
    SetWords(4, 3);
    g_askResult = 0;  // kind 1: the player does not go on
    g_World.EndGame(kind);
    EXPECT_EQ(g_World.EndKindField(), kind);
    g_World.Tick();
    EXPECT_EQ(g_World.Phase(), 0) << int(kind);
    // With -1 here the title has no game to go back to, in contrast to a failed load, which keeps
    // the interrupted phase.
    EXPECT_EQ(g_World.PreviousPhase(), -1) << int(kind);
  }
}

// LastNation gives a nation only when exactly one exists: null with none, nation 2 alone, null
// again once nation 4 joins it.
TEST_F(PhaseTest, EndOfGameChecks) {
  EXPECT_TRUE(NoPlayerNationLeft());
  EXPECT_EQ(LastNation(), nullptr);
  CNation* a = MakeNation(2);
  EXPECT_EQ(LastNation(), a);
  g_World.AddPlayerNation(a);
  EXPECT_FALSE(NoPlayerNationLeft());
  MakeNation(4);
  EXPECT_EQ(LastNation(), nullptr);
  EXPECT_TRUE(NoGeneralOrCityLeft());  // persons, but no owned city
}

// ---- save and load ----

bool g_saveResult = false;
int g_saves = 0;
bool g_loadResult = false;
int g_loadedNation = 80;
int g_loadedAfterGap = 80;  // the nation after a gap at the loaded position

// Phases 9 and 10 share this dialog slot, so the same fake serves saving and loading. A result of
// 1 means that a name was written, 0 that the player cancelled.
int FakeSlotChosen(bool, char* name) {
  name[0] = 's';
  name[1] = '\0';
  return 1;
}
int FakeSlotCancelled(bool, char*) { return 0; }
bool FakeSave(const char*) {
  ++g_saves;
  return g_saveResult;
}
// A failure returns before touching the world. A success places the game at position 2 with entry
// 3 empty, so a nation at entry 4 can be reached only by looking past the gap.
bool FakeLoad(const char*) {
  if (!g_loadResult) return false;
  g_World.PhaseField() = 4;
  g_World.PreviousPhaseField() = 3;
  g_World.TurnPositionField() = 2;
  g_World.TurnOrder().Clear();
  g_World.TurnOrder().SetEntry(2, static_cast<u8>(g_loadedNation));
  g_World.TurnOrder().SetEntry(4, static_cast<u8>(g_loadedAfterGap));
  return true;
}

class PhaseFileTest : public PhaseTest {
 protected:
  void SetUp() override {
    PhaseTest::SetUp();
    g_PhaseServices.m_saveSlotDialog = FakeSlotChosen;
    g_PhaseServices.m_saveGame = FakeSave;
    g_PhaseServices.m_loadGame = FakeLoad;
    g_saves = 0;
  }
  // Runs one Tick from the given words and returns what it printed to stderr, where the messages
  // appear. Tests that ignore the text use it too, which keeps messages out of the test output.
  static std::string StderrOf(s32 phase, s32 previous) {
    SetWords(phase, previous);
    testing::internal::CaptureStderr();
    g_World.Tick();
    return testing::internal::GetCapturedStderr();
  }
};

TEST_F(PhaseFileTest, SavedTextOnlyWhenTheSaveSucceeded) {
  g_saveResult = false;
  EXPECT_EQ(StderrOf(9, 3).find("저장했습니다."), std::string::npos);
  EXPECT_EQ(g_World.Phase(), 3);
  g_saveResult = true;
  EXPECT_NE(StderrOf(9, 4).find("저장했습니다."), std::string::npos);
  EXPECT_EQ(g_World.Phase(), 4);
  g_PhaseServices.m_saveSlotDialog = FakeSlotCancelled;
  StderrOf(9, 3);
  // The failed and the successful save make two calls; the cancelled dialog adds none.
  EXPECT_EQ(g_saves, 2);
  EXPECT_EQ(g_World.Phase(), 3);
}

TEST_F(PhaseFileTest, LoadOutcomes) {
  // Cancelled: back to the interrupted phase.
  g_PhaseServices.m_saveSlotDialog = FakeSlotCancelled;
  StderrOf(10, 3);
  EXPECT_EQ(g_World.Phase(), 3);
  g_PhaseServices.m_saveSlotDialog = FakeSlotChosen;

  // Failed: the world as it was, the title, and going back resumes the interrupted game.
  g_loadResult = false;
  // Differs from the position 2 that FakeLoad writes, so the check below would notice a partly
  // loaded world.
  g_World.TurnPositionField() = 1;
  EXPECT_EQ(StderrOf(10, 3).find("불러왔습니다."), std::string::npos);
  EXPECT_EQ(g_World.Phase(), 0);
  EXPECT_EQ(g_World.PreviousPhase(), 3);
  EXPECT_EQ(g_World.TurnPositionField(), 1);

  // Loaded, but nobody stands at the loaded position: the title with no game running.
  g_loadResult = true;
  g_loadedNation = 80;
  StderrOf(10, 3);
  EXPECT_EQ(g_World.Phase(), 0);
  EXPECT_EQ(g_World.PreviousPhase(), -1);

  // Loaded with a gap at the position, a nation fallen since the order was drawn: the next in
  // the order plays on.
  MakeNation(11);
  g_loadedAfterGap = 11;
  EXPECT_NE(StderrOf(10, 3).find("불러왔습니다."), std::string::npos);
  EXPECT_EQ(g_World.Phase(), 4);
  // Put back by hand because SetUp does not do it; other tests using FakeLoad would otherwise find
  // nation 11 in the order.
  g_loadedAfterGap = 80;

  // Loaded: the saved phase words hold.
  MakeNation(9);
  g_loadedNation = 9;
  EXPECT_NE(StderrOf(10, 3).find("불러왔습니다."), std::string::npos);
  EXPECT_EQ(g_World.Phase(), 4);
  EXPECT_EQ(g_World.PreviousPhase(), 3);
}

// ---- the edge-scroll rule ----

class EdgeScrollTest : public PhaseTest {
 protected:
  void SetUp() override {
    PhaseTest::SetUp();
    ASSERT_TRUE(PlatformInit(BackendKind::Headless));
    m_ptrs[0] = &m_panes[0];
    m_ptrs[1] = &m_panes[1];
    ScriptMainFramePanes(true, m_ptrs, 1, 2);
    g_World.DocumentField() = &m_doc;
    // In the season phase every pass that is not held runs one step, so g_seasonSteps shows
    // whether scrolling kept the game waiting.
    SetWords(1, 0);
  }
  void TearDown() override {
    // Detaches the panes and the document first, while the platform is still up and the fixture's
    // members still exist.
    PhaseTest::TearDown();
    PlatformShutdown();
  }
  CTarvas3Doc m_doc;
  CTarvas3View m_panes[2];
  CTarvas3View* m_ptrs[2] = {};
};

// The wait must be longer than 250 ms: after exactly 250 the count is still 1, and one more
// millisecond allows the second scroll. This needs a clock that advances by just the time slept.
// Passes inside the wait hold the season as well.
TEST_F(EdgeScrollTest, BattleDisplayScrollsAtMostEvery250ms) {
  m_doc.SetDisplayMode(CTarvas3Doc::kDisplayBattle);
  m_panes[1].m_bEdgeScroll = TRUE;
  g_World.Tick();
  EXPECT_EQ(m_panes[1].EdgeScrollCount(), 1);
  g_World.Tick();
  Sleep(250);
  g_World.Tick();
  EXPECT_EQ(m_panes[1].EdgeScrollCount(), 1);
  Sleep(1);
  g_World.Tick();
  EXPECT_EQ(m_panes[1].EdgeScrollCount(), 2);
  EXPECT_TRUE(g_seasonSteps.empty());

  m_panes[1].m_bEdgeScroll = FALSE;
  g_World.Tick();
  // A pass that finds the flag off clears the time of the last scroll and goes on to a season step
  // in the same pass.
  EXPECT_EQ(m_panes[1].m_dwLastEdgeScroll, 0u);
  EXPECT_EQ(g_seasonSteps.size(), 1u);
}

TEST_F(EdgeScrollTest, TheTickSaysWhetherItRanAStepSoThatTheIdleLoopMayRest) {
  m_doc.SetDisplayMode(CTarvas3Doc::kDisplayBattle);
  m_panes[1].m_bEdgeScroll = TRUE;
  EXPECT_TRUE(g_World.Tick());   // a scroll
  EXPECT_FALSE(g_World.Tick());  // within 250 ms: nothing
  m_panes[1].m_bEdgeScroll = FALSE;
  EXPECT_TRUE(g_World.Tick());  // a season step
  g_World.SetPhase(-1);
  EXPECT_FALSE(g_World.Tick());
}

TEST_F(EdgeScrollTest, StrategicDisplayScrollsEveryPassAndHoldsTheGame) {
  m_doc.SetDisplayMode(CTarvas3Doc::kDisplayStrategic);
  // Any nonzero value would do: it shows that this display clears the time instead of waiting on
  // it.
  m_panes[0].m_dwLastEdgeScroll = 5;
  m_panes[0].m_bEdgeScroll = TRUE;
  for (int i = 0; i < 3; ++i) g_World.Tick();
  EXPECT_EQ(m_panes[0].EdgeScrollCount(), 3);
  EXPECT_EQ(m_panes[0].m_dwLastEdgeScroll, 0u);
  EXPECT_TRUE(g_seasonSteps.empty());
  m_panes[0].m_bEdgeScroll = FALSE;
  g_World.Tick();
  EXPECT_EQ(g_seasonSteps.size(), 1u);
}

// ---- the title and the new ruler ----

int g_titleResult = 0;
const char* g_titleFile = "";
int g_rulerResult = 0;

int FakeTitle(char* name) {
  std::snprintf(name, 260, "%s", g_titleFile);
  return g_titleResult;
}
int FakeRulerDialog() { return g_rulerResult; }

// A data folder with the generated map and scenario files, for the new ruler's map.
class PhaseTitleTest : public PhaseFileTest {
 protected:
  // The files are generated once for the whole suite. Two random numbers in the folder name keep
  // test runs at the same time apart.
  static void SetUpTestSuite() {
    std::random_device seed;
    const char* tmp = std::getenv("TMPDIR");
    s_data = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarvas3-title-" + std::to_string(seed()) + std::to_string(seed());
    ASSERT_TRUE(MakeFolders(s_data));
    const CGeneratedMap map = GenerateMap(kDefaultMapSeed);
    ASSERT_TRUE(WriteMapFiles(s_data, map));
    ASSERT_TRUE(WriteScenarioFiles(s_data, map));
  }
  static void TearDownTestSuite() {
    // The files go first because a folder can be removed only when empty, so kDataFiles has to
    // name everything the writers create.
    for (const char* name : kDataFiles) std::remove((s_data + "/" + name).c_str());
    std::remove(s_data.c_str());
  }
  void SetUp() override {
    PhaseFileTest::SetUp();
    setenv("TARVAS3_DATA", s_data.c_str(), 1);
    g_PhaseServices.m_titleLoop = FakeTitle;
    g_PhaseServices.m_newRulerDialog = FakeRulerDialog;
    g_titleFile = "";
  }
  void TearDown() override {
    unsetenv("TARVAS3_DATA");
    PhaseFileTest::TearDown();
  }

  static constexpr const char* kDataFiles[] = {"MapFix.zd",  "MapVar1.zd", "MapVar2.zd", "MapVar3.zd", "MapVar4.zd",
                                               "SceDat1.zd", "SceDat2.zd", "SceDat3.zd", "SceDat4.zd"};
  static inline std::string s_data;
};

TEST_F(PhaseTitleTest, BackReturnsToTheInterruptedGame) {
  g_titleResult = 0;
  StderrOf(0, 4);
  EXPECT_EQ(g_World.Phase(), 4);
  StderrOf(0, -1);  // no game: the program is asked to close, the phase stays
  EXPECT_EQ(g_World.Phase(), 0);
}

TEST_F(PhaseTitleTest, StartingALoadedGameOrFailingToLoadIt) {
  g_titleResult = 1;
  g_titleFile = "slot";
  g_loadResult = false;
  StderrOf(0, -1);
  EXPECT_EQ(g_World.Phase(), 0);
  MakeNation(9);
  g_loadedNation = 9;
  g_loadResult = true;
  EXPECT_NE(StderrOf(0, 3).find("불러왔습니다."), std::string::npos);
  EXPECT_EQ(g_World.Phase(), 4);
  EXPECT_EQ(g_World.PreviousPhase(), 3);
}

TEST_F(PhaseTitleTest, NewRulerPlacingAndItsDialog) {
  g_titleResult = 3;  // a new ruler in slot 1
  StderrOf(0, -1);
  EXPECT_EQ(g_World.Phase(), 11);
  EXPECT_EQ(g_World.PreviousPhase(), 0);
  EXPECT_EQ(g_World.NewRulerStore()->Selected(), 1);

  g_rulerResult = 0;
  StderrOf(12, 11);
  EXPECT_EQ(g_World.Phase(), 11);
  // Leaving the dialog with 0 returns to placing and drops the selected slot; 1 finishes the ruler
  // and goes to the title with no game running.
  EXPECT_EQ(g_World.NewRulerStore()->Selected(), -1);
  g_rulerResult = 1;
  StderrOf(12, 11);
  EXPECT_EQ(g_World.Phase(), 0);
  EXPECT_EQ(g_World.PreviousPhase(), -1);
}

TEST_F(PhaseTitleTest, ANewRulerOnUnreadableMapFilesStaysOnTheTitle) {
  const std::string fix = s_data + "/MapFix.zd";
  const std::string kept = fix + ".kept";
  ASSERT_EQ(std::rename(fix.c_str(), kept.c_str()), 0);
  g_titleResult = 3;
  SetWords(0, -1);
  // Taken after the phase words are set, so the comparison covers the Tick alone. StderrOf would
  // set the words and tick in one call, leaving no room for this.
  const std::uint64_t before = g_World.Checksum();
  testing::internal::CaptureStderr();
  g_World.Tick();
  const std::string said = testing::internal::GetCapturedStderr();
  // Put back before the checks, because later tests and the clean-up expect the file under its
  // usual name.
  std::rename(kept.c_str(), fix.c_str());
  EXPECT_NE(said.find("マップ固定デ―タファイルが開けません！"), std::string::npos) << said;
  EXPECT_EQ(g_World.Phase(), 0);
  EXPECT_EQ(g_World.NewRulerStore()->Selected(), -1);
  EXPECT_EQ(g_World.Checksum(), before);
}

}  // namespace
