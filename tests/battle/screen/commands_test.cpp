// The player's commands in a battle: what the menu offers for an object, the tests of the
// commands without a target, the orders a command queues and when it queues none, the
// completion of the target commands, the facing quadrants and the corps list's fields.
#include <gtest/gtest.h>

#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "battle/forces/forces_fixture.h"
#include "battle/screen/WarWindows.h"
#include "units/command/FormingDialogs.h"

namespace {

// Armies builds two small forces in contact, and the tests then set the battle's sub-state, marks
// and flags by hand before they ask the menu's tests or send a command to m_infoDlg. An accepted
// command shows in the order queue, in the battle's sub-state or in the flags of the acting corps,
// and the tests read these back. The battle belongs to g_World and outlives the fixture, so tests
// that loop over commands clear the queue and restore kSubStateAwaitCommand first. The
// reinforcement tests build their own armies, since there a defender acts.
class WarCommandsTest : public ForcesTest {
 protected:
  void SetUp() override {
    ForcesTest::SetUp();
    g_World.AddPlayerNation(m_nation);
    SetShown(true);
    SetWeather(0);
    g_World.Battle().SubStateField() = kSubStateAwaitCommand;
    g_World.Battle().StateField() = kBattleOrdersRun;
  }
  // The nation leaves the player list before the base fixture is torn down. The siege is switched
  // off here too, since a test may end with it on and g_World would carry it into the next one.
  void TearDown() override {
    g_World.RemovePlayerNation(m_nation);
    SetShown(false);
    SetSiege(false);
    ForcesTest::TearDown();
  }
  // The player's attackers (branch of the acting corps) and the enemy's defenders, the acting
  // corps on (5, 5) and the enemy's commander on (6, 5), in contact.
  void Armies(u8 branch, std::initializer_list<Troop> enemy = {{0, 500}}) {
    m_a = Attackers({{branch, 500}, {0, 400}});
    m_d = Defenders(enemy);
    for (CWarCorps* c : m_a->CorpsList()) m_day.AddTail(c);
    for (CWarCorps* c : m_d->CorpsList()) m_day.AddTail(c);
    for (CWarCorps* c : m_day) c->StartDay();
    // Set after StartDay, so the acting corps has exactly one attack left whatever the start of
    // the day gave it.
    A()->SetFlag(CWarCorps::kAttacksLeftMask, 1);
    Place(A(), P(5, 5));
    Place(T(), P(6, 5));
    g_World.Battle().CurrentCorpsField() = A();
  }
  CWarCorps* A() const { return m_a->Corps(0); }
  CWarCorps* T() const { return m_d->Corps(0); }
  static u32 Bit(u32 n) { return WarCommandBit(n); }
  BOOL Command(u32 n, LPARAM p = 0) { return m_infoDlg.OnCommand(kWarCommandBase + n, p); }
  CWarOrderQueue& Queue() { return m_infoDlg.Queue(); }
  // The queue's last order before the stop order.
  const CWarOrder* LastOrder() {
    // With two turns, an attack and the stop order in the queue n is 4 and GetAt(2), the attack,
    // is returned. Null means fewer than two orders or a queue that does not end in the stop
    // order, so a check against null also proves that the stop order is there.
    const int n = Queue().GetCount();
    if (n < 2 || Queue().GetAt(n - 1)->m_type != kOrderStop) return nullptr;
    return Queue().GetAt(n - 2);
  }

  CWarArmy* m_a = nullptr;
  CWarArmy* m_d = nullptr;
};

TEST_F(WarCommandsTest, NothingIsOfferedForNoObjectOrWhileTheCorpsIsCommanded) {
  Armies(0);
  EXPECT_EQ(AvailableCommands(nullptr), 0u);
  T()->SetMark(CWarFieldObject::kMarkContactTarget, true);
  EXPECT_NE(AvailableCommands(T()), 0u);
  for (u8 sub : {kSubStateOrdersSet, kSubStateChoosingTarget}) {
    g_World.Battle().SubStateField() = sub;
    EXPECT_EQ(AvailableCommands(T()), 0u) << int(sub);
  }
}

TEST_F(WarCommandsTest, TheCommandsOnAnEnemyInContactFollowBranchWeatherAndShips) {
  struct Case {
    const char* name;
    u8 branch;
    u32 weather;
    bool aboard;
    // The bits of present must all be set and those of absent all clear; a bit in neither goes
    // unchecked. For melee in clear weather 2, 5 and 12 are demanded and 6 and 11 forbidden, while
    // 4 is left open.
    u32 present, absent;
  } const cases[] = {
      {"melee, clear", 0, 0, false, Bit(2) | Bit(5) | Bit(12), Bit(6) | Bit(11)},
      {"melee, rain", 0, 2, false, Bit(2), Bit(5)},
      {"melee, snow", 0, 3, false, Bit(2), Bit(5)},
      {"melee aboard ships", 0, 0, true, Bit(2), Bit(5) | Bit(4)},
      {"the assassins' branch on a commander", 5, 0, false, Bit(11), 0},
      {"archers, no specialty", 2, 0, false, Bit(2), Bit(5) | Bit(11) | Bit(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The day order is emptied before the armies are deleted, so it keeps no corps of the previous
    // case.
    m_day.RemoveAll();
    m_armies.DeleteAll();
    Armies(c.branch);
    SetWeather(c.weather);
    A()->SetFlag(CWarCorps::kAboardMask, c.aboard ? 1 : 0);
    T()->SetMark(CWarFieldObject::kMarkContactTarget, true);
    const u32 mask = AvailableCommands(T());
    EXPECT_EQ(mask & c.present, c.present) << std::hex << mask;
    EXPECT_EQ(mask & c.absent, 0u) << std::hex << mask;
  }
}

TEST_F(WarCommandsTest, AnAllOutAttackNeedsAMeleeCorpsAndAFriendBeyondTheEnemyAcrossAnOpenEdge) {
  for (u8 branch : {u8{0}, u8{2}}) {
    SCOPED_TRACE(int(branch));
    m_day.RemoveAll();
    m_armies.DeleteAll();
    Armies(branch);
    // The second corps of the player stands east of the enemy.
    CWarCorps* friendCorps = m_a->Corps(1);
    Place(friendCorps, P(7, 5));
    T()->SetMark(CWarFieldObject::kMarkContactTarget, true);
    EXPECT_EQ((AvailableCommands(T()) & Bit(3)) != 0, branch == 0);
    if (branch != 0) continue;
    // The three stand in a row: acting corps (5, 5), enemy (6, 5), friend (7, 5). Closing the
    // enemy's edge toward the friend withdraws the command although nobody has moved.
    m_field->EdgeRef(P(6, 5), 1).Clear(CWarEdge::kOpenToContact);
    EXPECT_EQ(AvailableCommands(T()) & Bit(3), 0u) << "the edge is closed";
  }
}

TEST_F(WarCommandsTest, ADestroyedGateOffersOnlyInformation) {
  Armies(0);
  SetSiege(true);
  CWarInstallation gate(*m_field);
  gate.SetVariant(13);  // a gate code
  // With no defence left the mask must equal bit 12 exactly, although the gate carries the contact
  // mark; a defence of 100 brings the attack, bit 2, back.
  gate.SetDefence(0);
  gate.SetMark(CWarFieldObject::kMarkContactTarget, true);
  EXPECT_EQ(AvailableCommands(&gate), Bit(12));
  gate.SetDefence(100);
  EXPECT_NE(AvailableCommands(&gate) & Bit(2), 0u);
}

TEST_F(WarCommandsTest, TheActingCorpsItselfIsOfferedInformationTurnAndWaitAndItsOwnCommands) {
  Armies(0);
  // The bits this corps may show. Those of kOwnCorpsCommands and bit 13 are required below, the
  // other numbers are merely allowed, and a bit outside this set fails the test.
  const u32 own = kOwnCorpsCommands | Bit(13) | Bit(14) | Bit(15) | Bit(16) | Bit(17) | Bit(20) | Bit(21);
  const u32 mask = AvailableCommands(A());
  EXPECT_EQ(mask & kOwnCorpsCommands, kOwnCorpsCommands);
  EXPECT_EQ(mask & ~own, 0u) << std::hex << mask;
  // The confusion: an active enemy in the day order.
  EXPECT_NE(mask & Bit(13), 0u);
}

TEST_F(WarCommandsTest, TheTestsOfTheCommandsWithoutATarget) {
  Armies(0);
  CBattle& battle = g_World.Battle();
  // Waiting: only while the battle waits in state 6 with sub-state 0.
  EXPECT_TRUE(CanCommandWait(A()));
  battle.SubStateField() = kSubStateOrdersSet;
  EXPECT_FALSE(CanCommandWait(A()));
  battle.SubStateField() = kSubStateAwaitCommand;
  EXPECT_FALSE(CanCommandWait(nullptr));

  // Retreat: from the border only; in a siege never the defenders' main army.
  EXPECT_FALSE(CanCommandRetreat(A()));
  // Column 0 is on the border, where (5, 5) was not; the enemy's commander goes to column 14 on
  // the far side. Both stay there for the siege checks, so it is the siege that changes the answer
  // for T.
  Place(A(), P(0, 5));
  EXPECT_TRUE(CanCommandRetreat(A()));
  Place(T(), P(14, 3));
  EXPECT_TRUE(CanCommandRetreat(T()));
  SetSiege(true);
  EXPECT_FALSE(CanCommandRetreat(T())) << "the defenders' main army holds the castle";
  EXPECT_TRUE(CanCommandRetreat(A()));
  EXPECT_FALSE(CanCommandRetreat(m_a->Corps(1))) << "not the commander's corps";
  SetSiege(false);

  // Ambush: a hidden corps keeps it without attacks left.
  CWarCorps* second = m_a->Corps(1);
  // No attacks left but hidden: the hidden flag is what still allows the ambush, until the fire
  // mark set below refuses it.
  second->SetFlag(CWarCorps::kAttacksLeftMask, 0);
  second->SetFlag(CWarCorps::kHiddenMask, 1);
  EXPECT_TRUE(CanCommandAmbush(second));
  second->SetMark(CWarFieldObject::kMarkBurning, true);
  EXPECT_FALSE(CanCommandAmbush(second));

  // The gate only in a siege for the defenders.
  EXPECT_FALSE(CanCommandGate(T()));
}

TEST_F(WarCommandsTest, AnAttackTurnsTheCorpsAndQueuesTheCommandWithTheStopOrder) {
  Armies(0);
  m_infoDlg.SelectedField() = T();
  // Facing away from the enemy on (6, 5) forces turns into the queue before the attack.
  A()->SetFacing(kWarWest);
  A()->SetFlag(CWarCorps::kHiddenMask, 1);
  EXPECT_TRUE(Command(kWarAttack));
  const CWarOrder* order = LastOrder();
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->m_type, static_cast<u32>(kWarAttack));
  EXPECT_EQ(order->m_argument, reinterpret_cast<WarOrderArg>(T()));
  EXPECT_EQ(order->m_corps, A());
  EXPECT_GT(Queue().GetCount(), 2) << "the turns toward the east come first";
  EXPECT_EQ(g_World.Battle().SubState(), kSubStateOrdersSet);
  EXPECT_FALSE(A()->IsHidden()) << "an attack from ambush reveals the corps";
}

TEST_F(WarCommandsTest, AnAllOutAttackLeavesTheAmbushToTheOrder) {
  Armies(0);
  m_infoDlg.SelectedField() = T();
  A()->SetFacing(kWarEast);
  A()->SetFlag(CWarCorps::kHiddenMask, 1);
  Command(kWarAllOut);
  ASSERT_NE(LastOrder(), nullptr);
  EXPECT_EQ(LastOrder()->m_type, static_cast<u32>(kWarAllOut));
  EXPECT_TRUE(A()->IsHidden());
}

TEST_F(WarCommandsTest, ACommandQueuesNothingWithoutItsTargetOrOutOfTurn) {
  Armies(0);
  CBattle& battle = g_World.Battle();
  const char* const cases[] = {"no selected object", "the target left the field", "the corps was commanded already",
                               "the corps is the computer's"};
  // Each round first restores a state in which the attack would be accepted and then breaks one
  // condition, so an empty queue can be put down to that condition alone.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i]);
    Queue().Clear();
    battle.SubStateField() = kSubStateAwaitCommand;
    T()->SetFlag(CWarCorps::kOnFieldMask, 1);
    A()->SetFlag(CWarCorps::kDelegatedMask, 0);
    m_infoDlg.SelectedField() = i == 0 ? nullptr : T();
    if (i == 1) T()->SetFlag(CWarCorps::kOnFieldMask, 0);
    if (i == 2) battle.SubStateField() = kSubStateOrdersSet;
    if (i == 3) A()->SetFlag(CWarCorps::kDelegatedMask, 1);
    // Read after the conditions are set, because round 2 changes the sub-state itself; the command
    // must leave it as it found it.
    const u8 before = battle.SubState();
    // TRUE here means that the command was handled, not that an order was queued.
    EXPECT_TRUE(Command(kWarAttack));
    EXPECT_TRUE(Queue().IsEmpty());
    EXPECT_EQ(battle.SubState(), before);
  }
  // Without a current corps every command is swallowed.
  battle.CurrentCorpsField() = nullptr;
  EXPECT_TRUE(Command(kWarAmbush));
  EXPECT_TRUE(Queue().IsEmpty());
}

TEST_F(WarCommandsTest, TheCommandsWithoutATargetQueueTheirOrder) {
  Armies(0);
  // The command number is also the type of the queued order. These two need no turns, so the queue
  // holds exactly the order, with argument 0, and the stop order.
  for (u32 n : {u32{kWarAmbush}, u32{kWarEncourage}}) {
    SCOPED_TRACE(n);
    Queue().Clear();
    g_World.Battle().SubStateField() = kSubStateAwaitCommand;
    Command(n);
    ASSERT_EQ(Queue().GetCount(), 2);
    EXPECT_EQ(Queue().GetAt(0)->m_type, n);
    EXPECT_EQ(Queue().GetAt(0)->m_argument, 0);
    EXPECT_EQ(Queue().GetAt(1)->m_type, static_cast<u32>(kOrderStop));
    EXPECT_EQ(g_World.Battle().SubState(), kSubStateOrdersSet);
  }
}

TEST_F(WarCommandsTest, ARetreatIsQueuedOnlyWhenThePlayerSaysYes) {
  Armies(0);
  static int s_answer = 0;
  g_GameMessageServices.m_showGameMessage = [](const char*, int kind, int) {
    EXPECT_EQ(kind, 1);
    return s_answer;
  };
  // 2 is the refusal and 1, further down, the consent to a question of kind 1.
  s_answer = 2;
  Command(kWarRetreat);
  EXPECT_TRUE(Queue().IsEmpty());
  EXPECT_EQ(g_World.Battle().SubState(), kSubStateAwaitCommand) << "the corps still awaits a command";
  s_answer = 1;
  Command(kWarRetreat);
  ASSERT_NE(LastOrder(), nullptr);
  EXPECT_EQ(LastOrder()->m_type, static_cast<u32>(kWarRetreat));
}

TEST_F(WarCommandsTest, WaitingEndsTheCorpsTurn) {
  Armies(0);
  Command(kWarWait);
  EXPECT_TRUE(A()->IsDone());
  EXPECT_EQ(g_World.Battle().SubState(), kSubStateOrdersSet);
  EXPECT_EQ(g_World.Battle().State(), kBattleNextCorps);
}

TEST_F(WarCommandsTest, ATargetCommandCompletesOnlyOnAMarkedTarget) {
  Armies(0);
  CBattle& battle = g_World.Battle();
  battle.SubStateField() = kSubStateChoosingTarget;
  m_infoDlg.SelectedField() = T();
  // IssueCommand is the second half of a target command, run once a target is selected. Refused
  // for the missing mark, it leaves the battle choosing, so the same call succeeds as soon as the
  // mark is set.
  IssueCommand(A(), kWarConfusion);
  EXPECT_TRUE(Queue().IsEmpty()) << "the target has no mark";
  T()->SetMark(CWarFieldObject::kMarkContactTarget, true);
  IssueCommand(A(), kWarConfusion);
  ASSERT_NE(LastOrder(), nullptr);
  EXPECT_EQ(LastOrder()->m_type, static_cast<u32>(kWarConfusion));
  EXPECT_EQ(battle.SubState(), kSubStateOrdersSet);
  // The prompt's button cancels: the corps acts again.
  Queue().Clear();
  battle.SubStateField() = kSubStateChoosingTarget;
  Command(kWarConfusion, 1);
  EXPECT_EQ(battle.SubState(), kSubStateAwaitCommand);
  EXPECT_EQ(battle.State(), kBattleCorpsTurnAgain);
  EXPECT_TRUE(Queue().IsEmpty());
}

TEST_F(WarCommandsTest, AReinforcementWithEveryCorpsStandingRaisesNothing) {
  m_a = Attackers({{0, 500}});
  m_d = Defenders({{0, 500}, {0, 300}, {0, 300}, {0, 300}, {0, 300}});
  for (CWarCorps* c : m_d->CorpsList()) m_day.AddTail(c);
  // The five corps fill the cells (3, 8) to (7, 8) and all have soldiers, so there is no missing
  // number to raise. The command gives up: the chosen cell is dropped and the corps may act again.
  for (u32 i = 0; i < 5; ++i) Place(m_d->Corps(i), P(static_cast<s16>(3 + i), 8));
  g_World.Battle().CurrentCorpsField() = m_d->Corps(0);
  g_World.Battle().SubStateField() = kSubStateChoosingTarget;
  m_infoDlg.ChosenCells().AddCopy(P(7, 7));
  const int before = m_day.GetCount();
  IssueCommand(m_d->Corps(0), kWarReinforce);
  EXPECT_EQ(m_day.GetCount(), before);
  EXPECT_EQ(g_World.Battle().SubState(), kSubStateAwaitCommand);
  EXPECT_TRUE(m_infoDlg.ChosenCells().IsEmpty());
}

TEST_F(WarCommandsTest, AReinforcementRaisesTheLowestMissingCorpsOnTheChosenCell) {
  m_a = Attackers({{0, 500}});
  m_d = Defenders({{0, 500}, {0, 100}, {0, 300}});
  // Corps 1 has lost its soldiers.
  CWarCorps* missing = m_d->Corps(1);
  ASSERT_NE(missing, nullptr);
  SlotOf(missing).SoldiersField().Assign(0);
  ASSERT_FALSE(missing->IsStanding());
  for (CWarCorps* c : m_d->CorpsList())
    if (c->Soldiers() > 0) m_day.AddTail(c);
  CWarCorps* a = m_d->Corps(0);
  CWarCorps* third = m_d->Corps(2);
  ASSERT_NE(third, nullptr);
  Place(a, P(7, 7));
  Place(third, P(8, 7));
  a->SetFlag(CWarCorps::kAttacksLeftMask, 1);
  // A recognisable state on a bystander: it must come through both the declined and the confirmed
  // forming unchanged.
  third->SetState(1);
  CBattle& battle = g_World.Battle();
  battle.CurrentCorpsField() = a;
  static int s_answer = -1;
  static int s_forms = 0;
  s_forms = 0;
  // Stands in for the forming dialog. The copy gets its 200 soldiers and morale 70 in both rounds,
  // so the returned answer alone, -1 or 1, decides whether corps 1 is raised.
  g_FormingDialogServices.m_corps = [](u32, CTroopSlot& copy, CGeneral*, CCity*) {
    ++s_forms;
    copy.SoldiersField().Assign(200);
    copy.MoraleField().Assign(70);
    return s_answer;
  };
  // Declined: nothing is raised and the army stays out.
  battle.SubStateField() = kSubStateChoosingTarget;
  m_infoDlg.ChosenCells().AddCopy(P(9, 9));
  const int before = m_day.GetCount();
  IssueCommand(a, kWarReinforce);
  EXPECT_EQ(s_forms, 1);
  EXPECT_EQ(m_d->Corps(1), missing);
  EXPECT_EQ(m_day.GetCount(), before);
  EXPECT_EQ(a->AttacksLeft(), 1);
  EXPECT_EQ(third->State(), 1) << "the remembered state is set again";
  // Confirmed: corps 1 stands on the chosen cell, the corps acts again.
  s_answer = 1;
  m_infoDlg.ChosenCells().RemoveAll();
  m_infoDlg.ChosenCells().AddCopy(P(9, 9));
  battle.SubStateField() = kSubStateChoosingTarget;
  IssueCommand(a, kWarReinforce);
  // Fetched again by number, since the raised corps need not be the object that missing points to.
  // Corps 2 is read the same way below.
  CWarCorps* raised = m_d->Corps(1);
  ASSERT_NE(raised, nullptr);
  EXPECT_TRUE(raised->IsStanding());
  EXPECT_EQ(raised->Soldiers(), 200);
  EXPECT_EQ(raised->Position(), P(9, 9));
  EXPECT_EQ(m_day.GetCount(), before + 1);
  EXPECT_EQ(battle.SubState(), kSubStateAwaitCommand);
  EXPECT_EQ(battle.State(), kBattleCorpsTurnAgain);
  EXPECT_EQ(a->AttacksLeft(), 0);
  EXPECT_EQ(m_d->Corps(2)->State(), 1);
  EXPECT_EQ(Queue().GetCount(), 0);
  ResetFormingDialogServices();
}

// The centre is (96, 80), and a pointer exactly on it counts to the right and lower side: (96, 80)
// gives east, while (95, 79), one pixel up and left, gives west. Upper right is north, lower left
// south.
TEST(WarFacingQuadrants, ThePointerTurnsTheCorpsByTheQuadrantRoundTheCentre) {
  struct Case {
    int x, y;
    u8 direction;
  } const cases[] = {
      {10, 10, kWarWest}, {10, 100, kWarSouth}, {150, 10, kWarNorth}, {150, 100, kWarEast},
      {96, 10, kWarNorth}, {10, 80, kWarSouth}, {96, 80, kWarEast}, {95, 79, kWarWest},
  };
  for (const Case& c : cases) EXPECT_EQ(CWarDirectionDlg::QuadrantDirection(c.x, c.y), c.direction) << c.x << "," << c.y;
}

TEST(WarCommandTexts, TheMenuTextsByCommand) {
  EXPECT_STREQ(WarCommandText(0), "");
  EXPECT_STREQ(WarCommandText(1), "");
  EXPECT_STREQ(WarCommandText(2), "통상 공격");
  EXPECT_STREQ(WarCommandText(12), "정보");
  EXPECT_STREQ(WarCommandText(19), "대기");
  EXPECT_STREQ(WarCommandText(21), "재편성");
  EXPECT_STREQ(WarCommandText(22), "");
}

TEST_F(WarCommandsTest, TheCorpsListsFieldsAndSortKeys) {
  Armies(0);
  // The names differ in case on purpose: byte by byte "ABD" would come before "abc", since A is 65
  // and a is 97, but folded to lower case abd follows abc, as the name comparison below expects.
  m_enemyLeader->SetName("abc");
  m_leader->SetName("ABD");
  char text[32];
  CWarCorpsListCtrl::FieldText(3, A(), text, sizeof text);
  EXPECT_STREQ(text, "１");
  CWarCorpsListCtrl::FieldText(3, m_a->Corps(1), text, sizeof text);
  EXPECT_STREQ(text, "２");
  CWarCorpsListCtrl::FieldText(5, A(), text, sizeof text);
  EXPECT_STREQ(text, "500");
  // Each corps reads the troop slot of its own number.
  CWarCorpsListCtrl::FieldText(5, m_a->Corps(1), text, sizeof text);
  EXPECT_STREQ(text, "400");
  // The names compare with A..Z as a..z.
  EXPECT_GT(CWarCorpsListCtrl::CompareKeys(A(), T(), 1), 0);
  // The defenders' side sorts before the attackers'.
  EXPECT_GT(CWarCorpsListCtrl::CompareKeys(A(), T(), 0), 0);
  EXPECT_LT(CWarCorpsListCtrl::CompareKeys(m_a->Corps(1), A(), 5), 0);
  // A king's loyalty shows "―" but sorts by his byte.
  CWarCorpsListCtrl::FieldText(17, A(), text, sizeof text);
  if (m_leader->StatusClass() == 0) {
    EXPECT_STREQ(text, "―");
  }
  for (int field = 22; field <= 27; ++field) {
    CWarCorpsListCtrl::FieldText(field, A(), text, sizeof text);
    EXPECT_TRUE(std::string(text) == "○" || std::string(text) == "×") << field;
  }
}

}  // namespace
