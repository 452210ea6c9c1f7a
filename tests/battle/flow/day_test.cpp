/*
 * Drives a battle through its days: the weather roll, the order of the corps, their turns and, in
 * a shown battle, the player's commands. Tests either let Tick run the state machine or, once the
 * first day start is reached, set the state, current corps or day position by hand and call a
 * single step. The count s_decisions tells whether a turn went to the computer. The battle and the
 * player nations live in the global g_World, so tests that make a player remove the nation again.
 */
#include "battle/flow/flow_fixture.h"

namespace {

class BattleDayTest : public FlowTest {
 protected:
  // A field battle through its set-up, at the first day start.
  void ReadyField(std::initializer_list<Troop> attackers, std::initializer_list<Troop> defenders) {
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but its
    // body goes on.
    ASSERT_TRUE(BeginField(attackers, defenders));
    ASSERT_TRUE(TickUntil(kBattleDayStart));
  }
};

TEST_F(BattleDayTest, TheColdWaveMarkMakesEveryDaySnowy) {
  ReadyField({{0, 500}}, {{0, 500}});
  g_World.Map().Cell(kBattleCell).SetColdWaveMark(true);
  CBattle& battle = g_World.Battle();
  // The draw is not fixed here, so the mark has to win on each of the three days whatever is
  // drawn.
  for (int day = 0; day < 3; ++day) {
    battle.RollWeather();
    EXPECT_EQ(battle.Weather(), 3);
  }
}

TEST_F(BattleDayTest, InSceneryClassThreeInSpringRainIsFollowedByAClearDay) {
  const u8* row = CBattle::WeatherRow(3, 1, 2);
  // Each draw from 0 to 99 gives weather 0, which makes the random roll below predictable.
  for (s32 r = 0; r < 100; ++r) EXPECT_EQ(CBattle::NextWeather(row, r), 0) << r;
  g_World.Area(0)->ClassField() = 3;
  g_World.SeasonField() = 1;
  ReadyField({{0, 500}}, {{0, 500}});
  CBattle& battle = g_World.Battle();
  battle.SetWeather(2);
  battle.RollWeather();
  EXPECT_EQ(battle.Weather(), 0);
}

TEST_F(BattleDayTest, TheDrawIsTakenAgainstTheRowUntilItReachesZero) {
  struct Case {
    u32 sceneryClass, season, weather;
    s32 r;
    u8 next;
  };
  // In the first row the draws 0 to 64 give weather 0, 65 to 91 give 1 and 92 to 99 give 2, shares
  // of 65, 27 and 8. For class 8 the share of weather 0 is a single draw, and draw 1 already gives
  // 3: weathers with no share are passed over. Class 99 with season 9 must still find a row, and
  // answers 64 as the first one does.
  const std::vector<Case> cases = {
      {0, 0, 0, 0, 0},  {0, 0, 0, 64, 0},  {0, 0, 0, 65, 1},  {0, 0, 0, 91, 1}, {0, 0, 0, 92, 2}, {0, 0, 0, 99, 2},
      {8, 0, 2, 0, 0},  {8, 0, 2, 1, 3},   {7, 0, 3, 91, 1}, {7, 0, 3, 92, 2}, {7, 0, 3, 93, 3}, {3, 1, 1, 99, 1},
      {99, 9, 0, 64, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CBattle::NextWeather(CBattle::WeatherRow(c.sceneryClass, c.season, c.weather), c.r), c.next)
        << c.sceneryClass << " " << c.season << " " << c.weather << " r " << c.r;
}

TEST_F(BattleDayTest, TheTenthDayIsPlayedInFullAndTheNextDayStartEndsWithoutAWinner) {
  ASSERT_TRUE(BeginField({{0, 500}}, {{0, 500}}));
  CBattle& battle = g_World.Battle();
  std::vector<int> dayStarts;
  int corpsTurnsOnDayTen = 0;
  // The bound keeps a battle that does not finish from hanging the test.
  for (int i = 0; i < 100000 && battle.State() != kBattleFinish; ++i) {
    // The counter is read before the tick that handles the day start, so the first day shows 0
    // here and its corps act under 1. The tenth day starts at 9 and is played under 10; the start
    // that finds 10 ends the battle.
    if (battle.State() == kBattleDayStart) dayStarts.push_back(battle.DayCounter());
    if (battle.State() == kBattleCorpsTurn && battle.DayCounter() == 10) ++corpsTurnsOnDayTen;
    ASSERT_TRUE(battle.Tick());
  }
  EXPECT_EQ(dayStarts, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // One turn for each side's single corps.
  EXPECT_EQ(corpsTurnsOnDayTen, 2);
  EXPECT_EQ(battle.Outcome(), kOutcomeNoWinner);
  // The tick that finds the battle finished returns false and leaves it idle.
  EXPECT_FALSE(battle.Tick());
  EXPECT_EQ(battle.State(), kBattleIdle);
}

TEST_F(BattleDayTest, ACorpsWithoutMoraleIsLeftOutOfTheDayOrder) {
  ReadyField({{0, 500}, {0, 300}}, {{0, 500}});
  CBattle& battle = g_World.Battle();
  CWarCorps* tired = Main(kSideAttackers)->Corps(1);
  // Set before the order is built, since the morale is looked at there: of three corps two are
  // listed.
  SlotOf(tired).MoraleField().Assign(0);
  battle.BuildDayOrder();
  EXPECT_LT(battle.CorpsField()->Find(tired), 0);
  EXPECT_EQ(battle.CorpsField()->GetCount(), 2);
  EXPECT_EQ(battle.DayPositionField(), 0);
}

TEST_F(BattleDayTest, AConfusedCorpsLosesItsTurnAndARampagingOneGoesToTheComputer) {
  OpenDisplay();
  MakePlayer(m_nation);
  ReadyField({{0, 500}, {0, 300}}, {{0, 500}});
  CBattle& battle = g_World.Battle();
  ASSERT_TRUE(battle.IsShown());
  CWarCorps* corps = Main(kSideAttackers)->Corps(1);
  // Were the corps delegated, the computer would decide for it anyway and the count below would
  // prove nothing.
  ASSERT_FALSE(corps->IsDelegated());
  SlotOf(corps).FlagRef().Set(1);
  battle.CurrentCorpsField() = corps;
  battle.StateField() = kBattleCorpsTurn;
  battle.CorpsActs();
  EXPECT_EQ(battle.State(), kBattleNextCorps);
  EXPECT_EQ(s_decisions, 0);

  corps->SetFlag(CWarCorps::kRampageMask, 1);
  // The first call moved the battle on to the next corps, so the turn is put back before the
  // second.
  battle.StateField() = kBattleCorpsTurn;
  battle.CorpsActs();
  EXPECT_EQ(s_decisions, 1);
  EXPECT_EQ(battle.SubState(), kSubStateOrdersSet);
  EXPECT_EQ(battle.State(), kBattleOrdersRun);
  g_World.RemovePlayerNation(m_nation);
}

TEST_F(BattleDayTest, ThePlayersCommanderIsAdvisedFoodFirst) {
  struct Case {
    const char* name;
    u16 food;
    u8 morale;
    bool confused;
    u32 id;
  };
  // 600 soldiers on day 1: a need of 10 × 9 = 90 food.
  const std::vector<Case> cases = {
      {"too little food", 89, 80, false, 3082},
      {"a corps without control", 1000, 80, true, 3092},
      {"low morale", 1000, 20, false, 3083},
      {"the tactic", 1000, 80, false, 3087},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the one global battle, so the last one is cleared away before the next
    // begins.
    g_World.Battle().CleanUp();
    OpenDisplay();
    MakePlayer(m_nation);
    ASSERT_TRUE(BeginField({{0, 300}, {0, 300, c.morale}}, {{0, 500}}));
    ASSERT_TRUE(TickUntil(kBattleDayStart));
    CBattle& battle = g_World.Battle();
    ASSERT_TRUE(battle.IsShown());
    battle.SetDayCounter(1);
    // Set once the day start is reached, so that the advice sees exactly this amount; 89 is one
    // short of the need of 90.
    m_attacker->FoodField() = c.food;
    CWarCorps* commander = Main(kSideAttackers)->Corps(0);
    // Together with the slot's flag this makes the second corps rampage, while the commander who
    // gets the advice stays in control.
    if (c.confused) Main(kSideAttackers)->Corps(1)->SetFlag(CWarCorps::kRampageMask, 1);
    SlotOf(Main(kSideAttackers)->Corps(1)).FlagRef().Set(c.confused ? 1 : 0);
    battle.BuildDayOrder();
    battle.CurrentCorpsField() = commander;
    battle.StateField() = kBattleCorpsTurn;
    const std::string said = Portraits([&] { battle.CorpsActs(); });
    // The message is searched for within all that was said, so other text around it does no harm.
    EXPECT_NE(said.find("M" + std::to_string(c.id)), std::string::npos) << said;
    EXPECT_EQ(battle.State(), kBattleOrdersRun);
    // Advice does not use up the turn: the battle goes on to wait for the command, and the
    // computer decides nothing.
    EXPECT_EQ(battle.SubState(), kSubStateAwaitCommand);
    EXPECT_EQ(s_decisions, 0);
    g_World.RemovePlayerNation(m_nation);
  }
}

TEST_F(BattleDayTest, WaitingEndsTheCorpsTurn) {
  ReadyField({{0, 500}}, {{0, 500}});
  CBattle& battle = g_World.Battle();
  CWarCorps* corps = Main(kSideAttackers)->Corps(0);
  battle.CurrentCorpsField() = corps;
  battle.CorpsWaits();
  // Done for the day, so the battle can pass to the next corps without any order being run.
  EXPECT_TRUE(corps->IsDone());
  EXPECT_EQ(battle.State(), kBattleNextCorps);
  EXPECT_EQ(battle.SubState(), kSubStateOrdersSet);
}

TEST_F(BattleDayTest, ReinforcementWithoutAFreeCastleCellChangesNothing) {
  ReadyField({{0, 500}}, {{0, 500}});
  CBattle& battle = g_World.Battle();
  // A field without castle cells.
  std::vector<u8> layout(kWarLayoutSize, 0);
  battle.FieldField()->BuildFromLayout(layout.data(), CWarFieldChoice{});
  battle.StateField() = kBattleOrdersRun;
  battle.SubStateField() = kSubStateAwaitCommand;
  // With no cell to choose, the choice must not open: in kSubStateChoosingTarget nothing runs, and
  // the battle would wait for a target that does not exist.
  battle.BeginTargetChoice(21);
  EXPECT_EQ(battle.SubState(), kSubStateAwaitCommand);
  EXPECT_EQ(battle.State(), kBattleOrdersRun);
}

TEST_F(BattleDayTest, RemovingTheNextCorpsMovesTheDayPositionPastIt) {
  ReadyField({{0, 500}, {0, 400}, {0, 300}}, {{0, 500}});
  CBattle& battle = g_World.Battle();
  battle.BuildDayOrder();
  CWarCorpsList& day = *battle.CorpsField();
  ASSERT_EQ(day.GetCount(), 4);
  battle.DayPositionField() = 1;
  CWarCorps* next = day.GetAt(1);
  CWarCorps* after = day.GetAt(2);
  // The corps after the removed one moves up to index 1, so the position can stay as it is.
  battle.RemoveFromDayOrder(next);
  EXPECT_TRUE(next->IsDone());
  EXPECT_EQ(day.GetAt(battle.DayPositionField()), after);
  // This corps lies before the position, which has to go down from 1 to 0 to keep naming the same
  // corps.
  battle.RemoveFromDayOrder(day.GetAt(0));
  EXPECT_EQ(day.GetAt(battle.DayPositionField()), after);
  battle.DayPositionField() = 1;
  // Two corps are left and the position is on the last; nothing follows it, so there is no
  // position to give.
  battle.RemoveFromDayOrder(day.GetAt(1));
  EXPECT_EQ(battle.DayPositionField(), CBattle::kNoPosition);
}

}  // namespace

namespace {

// Starts each test where the player's command is awaited, and takes the player's nation out of the
// world after it, even when an assertion has ended the test early.
class PlayersTurnTest : public BattleDayTest {
 protected:
  // A shown battle at the turn of the player's commander.
  CWarCorps* PlayersTurn() {
    OpenDisplay();
    MakePlayer(m_nation);
    ReadyField({{0, 500}, {0, 300}}, {{0, 500}});
    CBattle& battle = g_World.Battle();
    EXPECT_TRUE(battle.IsShown());
    battle.BuildDayOrder();
    CWarCorps* commander = Main(kSideAttackers)->Corps(0);
    battle.CurrentCorpsField() = commander;
    battle.StateField() = kBattleCorpsTurnAgain;
    battle.CorpsActs();
    return commander;
  }
  void TearDown() override {
    g_World.RemovePlayerNation(m_nation);
    BattleDayTest::TearDown();
  }
};

TEST_F(PlayersTurnTest, AShownBattleWaitsForThePlayersCommand) {
  PlayersTurn();
  CBattle& battle = g_World.Battle();
  // Ticks alone must not end the wait or hand the corps to the computer.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(battle.Tick());
  EXPECT_EQ(battle.State(), kBattleOrdersRun);
  EXPECT_EQ(battle.SubState(), kSubStateAwaitCommand);
  EXPECT_EQ(s_decisions, 0);
}

TEST_F(PlayersTurnTest, ConfusionMarksTheActiveEnemies) {
  PlayersTurn();
  CBattle& battle = g_World.Battle();
  battle.BeginTargetChoice(13);
  EXPECT_EQ(battle.SubState(), kSubStateChoosingTarget);
  EXPECT_EQ(battle.State(), kBattleOrdersRun);
  // The contact mark serves here as the sign of a cell to choose: the enemy corps carries it, the
  // corps of the player's own side does not.
  EXPECT_TRUE(Main(kSideDefenders)->Corps(0)->HasMark(CWarFieldObject::kMarkContactTarget));
  EXPECT_FALSE(Main(kSideAttackers)->Corps(1)->HasMark(CWarFieldObject::kMarkContactTarget));
  // While the player chooses, nothing runs.
  ASSERT_TRUE(battle.Tick());
  EXPECT_EQ(battle.SubState(), kSubStateChoosingTarget);
}

TEST_F(PlayersTurnTest, AMoveIsQueuedOnlyWithAFacing) {
  PlayersTurn();
  CBattle& battle = g_World.Battle();
  battle.OrderMoveTo(P(7, 7));
  EXPECT_EQ(battle.SubState(), kSubStateAwaitCommand) << "the facing dialog was cancelled";
  EXPECT_TRUE(Queue().IsEmpty());
  // The player faces south.
  struct CSouth : CWarDirectionDlg {
    u8 Run(CWarCorps*, const CMapPoint&) override { return 2; }
  };
  // Hands out the dialog that answers at once with direction 2, so the order gets a facing without
  // anyone choosing it.
  struct CFacingInfo : CWarInfoDlg {
    CWarDirectionDlg& DirectionDlg() override { return m_south; }
    CSouth m_south;
  };
  // The field holds a plain pointer, so the old dialog has to be deleted before it is overwritten.
  delete battle.InfoDlgField();
  battle.InfoDlgField() = new CFacingInfo;
  battle.OrderMoveTo(P(7, 7));
  EXPECT_EQ(battle.SubState(), kSubStateOrdersSet);
  // The move's orders, then the stop order.
  ASSERT_GE(Queue().GetCount(), 1);
  EXPECT_EQ(Queue().GetAt(Queue().GetCount() - 1)->m_type, kOrderStop);
  // The orders run out: the corps acts again.
  EXPECT_TRUE(TickUntil(kBattleCorpsTurnAgain, 1000));
}

}  // namespace
