/*
 * Plays single orders and end checks of a battle's day instead of letting the day run by itself. A
 * battle is started and ticked to its first day and its day order is built; then one order goes
 * alone through the battle's queue, or the check is called directly. The tests read the food, the
 * corps, the battle's state and its outcome afterwards. The battle object is shared by the whole
 * world, so a test that loops over cases cleans it up before it starts the next battle.
 */
#include "battle/flow/flow_fixture.h"

namespace {

class DailyOrdersTest : public FlowTest {
 protected:
  void ReadyField(std::initializer_list<Troop> attackers, std::initializer_list<Troop> defenders) {
    ASSERT_TRUE(BeginField(attackers, defenders));
    ASSERT_TRUE(TickUntil(kBattleDayStart));
    // TickUntil returns as soon as the day start state is reached, before that state has had a
    // tick, so the day order is built by hand here.
    g_World.Battle().BuildDayOrder();
  }
  // The order runs its phases to the end; the passes it took.
  static int RunOrder(u32 type, WarOrderArg argument) {
    CWarOrderQueue& q = Queue();
    // Anything still waiting in the queue would be stepped as well and would add to the count.
    q.Clear();
    q.Enqueue(type, argument, nullptr);
    int passes = 0;
    while (q.Step()) ++passes;
    // The last step, the one returning false, is not counted: three passes mean four calls.
    return passes;
  }
  // The pointers travel as plain numbers and are read from the battle at the call, so fetch them
  // after ReadyField and do not keep them over a CleanUp.
  static WarOrderArg DayOrder() { return reinterpret_cast<WarOrderArg>(g_World.Battle().CorpsField()); }
  static WarOrderArg Armies() { return reinterpret_cast<WarOrderArg>(g_World.Battle().ArmiesField()); }
};

TEST_F(DailyOrdersTest, AnArmyEatsOneFoodAday_ForEverySixtySoldiersOnTheField) {
  struct Case {
    u16 soldiers;
    u16 food;
    u16 left;
  };
  // The division by sixty drops the rest: 59 soldiers eat 0, 60 and 119 eat 1, and 600 eat 10,
  // which leaves 90 of 100.
  for (const Case& c : std::vector<Case>{{59, 100, 100}, {60, 100, 99}, {119, 100, 99}, {600, 100, 90}}) {
    SCOPED_TRACE(c.soldiers);
    g_World.Battle().CleanUp();
    ReadyField({{0, c.soldiers}}, {{0, 500}});
    // Set after the start, over the 1000 the unit was made with, so that the order works from
    // exactly this amount.
    m_attacker->FoodField() = c.food;
    EXPECT_EQ(RunOrder(kOrderFood, Armies()), 2);
    EXPECT_EQ(m_attacker->Food(), c.left);
    EXPECT_EQ(g_World.Battle().State(), kBattleDayStart);
  }
}

TEST_F(DailyOrdersTest, AnArmyOutOfFoodWithdrawsWithEmptySlots) {
  // The hook's lambda captures nothing, so it can only count in a static; that outlives the test
  // and is set back to 0 for a repeated run.
  static int hooked = 0;
  hooked = 0;
  g_BattleHooks.m_outOfFood = [](CWarArmy*) { ++hooked; };
  ReadyField({{0, 500}, {0, 200}}, {{0, 500}});
  // The two slots hold 700 soldiers, who need 700 / 60 = 11 food. With 5 in store the army cannot
  // eat, and its food must end at 0 without wrapping below it.
  m_attacker->FoodField() = 5;
  const std::string said = Portraits([&] { RunOrder(kOrderFood, Armies()); });
  // The hooks are global, so an empty one replaces the counter before other tests run.
  g_BattleHooks.m_outOfFood = [](CWarArmy*) {};
  CBattle& battle = g_World.Battle();
  EXPECT_EQ(hooked, 1);
  EXPECT_EQ(m_attacker->Food(), 0);
  EXPECT_EQ(m_attacker->SoldierCount(), 0);
  EXPECT_FALSE(Main(kSideAttackers)->Corps(0)->IsOnField());
  EXPECT_FALSE(Main(kSideAttackers)->Corps(1)->IsOnField());
  EXPECT_EQ(said.find("M3061"), std::string::npos) << "a hidden battle says nothing";
  // The attackers are out: the defenders won.
  EXPECT_EQ(battle.State(), kBattleFinish);
  EXPECT_EQ(battle.Outcome(), kOutcomeDefendersWon);
}

TEST_F(DailyOrdersTest, TheOpeningOrdersTakeThreePassesEach) {
  ReadyField({{0, 500}}, {{0, 500}});
  EXPECT_EQ(RunOrder(kOrderDayStart, DayOrder()), 3);
  EXPECT_EQ(RunOrder(kOrderDayStatus, DayOrder()), 3);
}

TEST_F(DailyOrdersTest, RainPutsOutEveryFire) {
  ReadyField({{0, 500}}, {{0, 500}});
  CWarCorps* burning = Main(kSideDefenders)->Corps(0);
  burning->SetMark(CWarFieldObject::kMarkBurning, true);
  g_World.Battle().SetWeather(2);
  // Taken after the setup, which may draw numbers itself, so that the comparison covers the order
  // alone.
  const u32 state = RandomState();
  RunOrder(kOrderDayStart, DayOrder());
  EXPECT_FALSE(burning->IsBurning());
  EXPECT_EQ(SlotOf(burning).Soldiers(), 500);
  EXPECT_EQ(RandomState(), state) << "a wet day rolls nothing for the fire";
}

TEST_F(DailyOrdersTest, ABurntPalaceEndsTheSiege) {
  const CMapPoint city = m_enemyCity->Position();
  // ReadyField only makes field battles, so its steps are repeated here with the defender standing
  // on the city's cell.
  m_attacker = Unit(0, m_leader, {{0, 900}}, 1000, Step(city, 3));
  m_defender = Unit(9, m_enemyLeader, {{0, 200}}, 1000, city);
  ASSERT_TRUE(Begin({m_attacker, m_defender}, m_attacker, city));
  ASSERT_TRUE(TickUntil(kBattleDayStart));
  CBattle& battle = g_World.Battle();
  battle.BuildDayOrder();
  CWarInstallation* palace = battle.FieldField()->Palace();
  ASSERT_NE(palace, nullptr);
  // A defence of 0 stands for the burnt palace; no fire has to be played. The day start order then
  // puts the defenders out, though their 200 soldiers are untouched.
  palace->SetDefence(0);
  RunOrder(kOrderDayStart, DayOrder());
  EXPECT_FALSE(Main(kSideDefenders)->IsInBattle());
  EXPECT_EQ(battle.State(), kBattleFinish);
  EXPECT_EQ(battle.Outcome(), kOutcomeAttackersWon);
}

TEST_F(DailyOrdersTest, TheEndCheckWithoutArgumentsByTheMainArmies) {
  struct Case {
    bool attackerBeaten;
    bool defenderBeaten;
    u8 state;
    u8 outcome;
  };
  const std::vector<Case> cases = {
      {false, false, kBattleDayStart, kOutcomeNoWinner},
      {false, true, kBattleFinish, kOutcomeAttackersWon},
      {true, false, kBattleFinish, kOutcomeDefendersWon},
      {true, true, kBattleFinish, kOutcomeNoWinner},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.attackerBeaten << c.defenderBeaten);
    g_World.Battle().CleanUp();
    ReadyField({{0, 500}}, {{0, 500}});
    // The two sides are beaten in different ways, one by morale 0 and the other by soldiers 0, so
    // that both count as a defeat.
    if (c.attackerBeaten) SlotOf(Main(kSideAttackers)->Corps(0)).MoraleField().Assign(0);
    if (c.defenderBeaten) SlotOf(Main(kSideDefenders)->Corps(0)).SoldiersField().Assign(0);
    CBattle& battle = g_World.Battle();
    // Without armies the check looks at the main army of both sides. If both are beaten the battle
    // finishes with no winner.
    battle.CheckBattleEnd(nullptr, nullptr, nullptr);
    EXPECT_EQ(battle.State(), c.state);
    EXPECT_EQ(battle.Outcome(), c.outcome);
    // Only a decided battle has a loser to look for; the draw says nothing here about who left.
    if (c.state == kBattleFinish && c.outcome != kOutcomeNoWinner) {
      EXPECT_FALSE(Main(c.outcome == kOutcomeAttackersWon ? kSideDefenders : kSideAttackers)->IsInBattle());
    }
  }
}

TEST_F(DailyOrdersTest, TheEndCheckOfTwoArmies) {
  struct Case {
    bool xBeaten;
    bool yBeaten;
    bool xIn;
    bool yIn;
  };
  // X the attackers, Y the defenders; a beaten one leaves, and a side whose main army left is out.
  const std::vector<Case> cases = {
      {false, false, true, true},
      {true, false, false, true},
      {false, true, true, false},
      {true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.xBeaten << c.yBeaten);
    g_World.Battle().CleanUp();
    ReadyField({{0, 500}}, {{0, 500}});
    CWarArmy* x = Main(kSideAttackers);
    CWarArmy* y = Main(kSideDefenders);
    if (c.xBeaten) SlotOf(x->Corps(0)).MoraleField().Assign(0);
    if (c.yBeaten) SlotOf(y->Corps(0)).MoraleField().Assign(0);
    g_World.Battle().CheckBattleEnd(x, y, nullptr);
    EXPECT_EQ(x->IsInBattle(), c.xIn);
    EXPECT_EQ(y->IsInBattle(), c.yIn);
    // Each side has just its main army here, so one army leaving is enough to finish the battle.
    EXPECT_EQ(g_World.Battle().State(), c.xIn && c.yIn ? kBattleDayStart : kBattleFinish);
  }
}

TEST_F(DailyOrdersTest, InstallationHitChanceAsSeededTable) {
  struct Case {
    u16 soldiers;
    u8 wits;
    u16 defence;
    bool gate;
    u32 command;
    bool siege;
    u16 p;
  };
  // p = ((s + 10) / 10 + w) / (defence / 100 + k), doubled with the siege specialty but for 5.
  const std::vector<Case> cases = {
      {490, 50, 300, true, 5, false, 100 / 6},  {490, 50, 300, false, 5, false, 100 / 7},
      {490, 50, 300, true, 2, false, 100 / 5},  {490, 50, 300, false, 2, false, 100 / 6},
      {490, 50, 300, true, 2, true, 2 * 20},    {490, 50, 300, true, 5, true, 100 / 6},
      {90, 10, 0, false, 7, false, 20 / 4},
  };
  ReadyField({{0, 500}}, {{0, 500}});
  CWarCorps* corps = Main(kSideAttackers)->Corps(0);
  CWarField& field = *g_World.Battle().FieldField();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.soldiers << " " << c.command << " gate " << c.gate);
    SlotOf(corps).SoldiersField().Assign(c.soldiers);
    m_leader->WitsField() = c.wits;
    // The same general serves all rows, so a specialty gained in an earlier one has to be cleared.
    m_leader->TalentsField() = 0;
    if (c.siege) m_leader->GainSpecialty(10);
    CWarInstallation inst(field);
    inst.SetVariant(c.gate ? 15 : 1);
    inst.SetDefence(c.defence);
    // The two draws pin the chance from both sides: with p = 16 a draw of 15 hits and a draw of 16
    // misses. Each seed is set directly before its call, because any draw in between would use up
    // the chosen value.
    SeedForDraw(100, static_cast<u16>(c.p - 1));
    EXPECT_TRUE(CBattle::InstallationHitChance(corps, &inst, c.command));
    SeedForDraw(100, c.p);
    EXPECT_FALSE(CBattle::InstallationHitChance(corps, &inst, c.command));
  }
}

}  // namespace
