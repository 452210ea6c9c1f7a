// The corps and army lists: the day's acting order, the queries by side, position and state,
// the army list's order, its side queries and the battle's music.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/forces/forces_fixture.h"

namespace {

class WarListsTest : public ForcesTest {
 protected:
  static void SetInitiative(CWarCorps* corps, u32 v) { SetFieldU16(corps->WordField(), CWarCorps::kInitiativeMask, v); }
  static std::vector<CWarCorps*> Order(const CWarCorpsList& list) { return {list.begin(), list.end()}; }
};

}  // namespace

TEST_F(WarListsTest, TheDaysOrderByInitiative) {
  // Branch kinds: 0 infantry (class 2), 2 archers (kind 1, class 3), 6 cavalry (kind 2, class 6).
  CWarArmy* attackers = Attackers({{0, 100}, {2, 100}, {6, 100}});
  CWarArmy* defenders = Defenders({{0, 100}, {2, 100}, {0, 100}});
  CWarCorps* a0 = attackers->Corps(0);
  CWarCorps* a1 = attackers->Corps(1);
  CWarCorps* a2 = attackers->Corps(2);
  CWarCorps* d0 = defenders->Corps(0);
  CWarCorps* d1 = defenders->Corps(1);
  CWarCorps* d2 = defenders->Corps(2);

  // Descending initiative.
  SetInitiative(a0, 50);
  SetInitiative(d0, 300);
  SetInitiative(a1, 120);
  CWarCorpsList list;
  for (CWarCorps* c : {a0, d0, a1}) list.AddTail(c);
  u32 state = RandomState();
  list.SortByInitiative();
  EXPECT_EQ(Order(list), (std::vector<CWarCorps*>{d0, a1, a0}));
  EXPECT_EQ(RandomState(), state);

  // Equal: an attacker passes a defender ahead of it.
  for (CWarCorps* c : {a0, a1, a2, d0, d1, d2}) SetInitiative(c, 100);
  list.RemoveAll();
  list.AddTail(d0);
  list.AddTail(a0);
  list.SortByInitiative();
  EXPECT_EQ(Order(list), (std::vector<CWarCorps*>{a0, d0}));
  // An attacker ahead of a defender: the higher class goes first.
  list.RemoveAll();
  list.AddTail(a0);
  list.AddTail(d1);
  list.SortByInitiative();
  EXPECT_EQ(Order(list), (std::vector<CWarCorps*>{d1, a0}));
  list.RemoveAll();
  list.AddTail(a2);
  list.AddTail(d1);
  list.SortByInitiative();
  EXPECT_EQ(Order(list), (std::vector<CWarCorps*>{a2, d1}));
  // Ships go before every branch.
  d2->SetFlag(CWarCorps::kAboardMask, 1);
  list.RemoveAll();
  list.AddTail(a2);
  list.AddTail(d2);
  list.SortByInitiative();
  EXPECT_EQ(Order(list), (std::vector<CWarCorps*>{d2, a2}));
  EXPECT_EQ(RandomState(), state);

  // Equal classes of one side: random order.
  int swapped = 0;
  for (int round = 0; round < 30; ++round) {
    list.RemoveAll();
    list.AddTail(d0);
    list.AddTail(d2);
    d2->SetFlag(CWarCorps::kAboardMask, 0);
    const u16 draw = Ahead({2})[0];
    list.SortByInitiative();
    EXPECT_EQ(Order(list), draw == 0 ? (std::vector<CWarCorps*>{d2, d0}) : (std::vector<CWarCorps*>{d0, d2}));
    swapped += draw == 0;
  }
  EXPECT_GT(swapped, 0);
  EXPECT_LT(swapped, 30);

  // A whole day: each position takes the best of those behind it.
  SetInitiative(a0, 10);
  SetInitiative(a1, 400);
  SetInitiative(a2, 200);
  SetInitiative(d0, 200);
  SetInitiative(d1, 250);
  SetInitiative(d2, 5);
  list.RemoveAll();
  for (CWarCorps* c : {a0, d0, a1, d1, a2, d2}) list.AddTail(c);
  list.SortByInitiative();
  // d0 and a2 tie at 200: the attacker a2 passes d0.
  EXPECT_EQ(Order(list), (std::vector<CWarCorps*>{a1, d1, a2, d0, a0, d2}));
}

TEST_F(WarListsTest, TheArmyListsOrderWhateverTheParticipantsOrder) {
  CUnit* units[4] = {Unit(0, m_leader, {{0, 100}}), Unit(9, m_enemyLeader, {{0, 100}}),
                     Unit(1, MakeGeneral(11, m_city), {{0, 100}}), Unit(5, MakeGeneral(45, m_enemyCity), {{0, 100}})};
  const bool attacker[4] = {true, false, true, false};
  const bool support[4] = {false, false, true, true};
  std::vector<int> order = {0, 1, 2, 3};
  int permutations = 0;
  do {
    SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2] << order[3]);
    m_armies.DeleteAll();
    for (int i : order) ASSERT_TRUE(m_armies.AddArmy(units[i], 0, attacker[i], support[i]));
    ASSERT_EQ(m_armies.GetCount(), 4);
    EXPECT_EQ(m_armies.GetAt(0)->General(), units[0]->Leader());
    EXPECT_EQ(m_armies.GetAt(1)->General(), units[1]->Leader());
    // The supports in the order they came.
    const int first = std::find(order.begin(), order.end(), 2) < std::find(order.begin(), order.end(), 3) ? 2 : 3;
    EXPECT_EQ(m_armies.GetAt(2)->General(), units[first]->Leader());
    EXPECT_EQ(m_armies.MainArmyOfSide(1), m_armies.GetAt(0));
    EXPECT_EQ(m_armies.MainArmyOfSide(0), m_armies.GetAt(1));
    ++permutations;
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(permutations, 24);

  // No army of a unit that is no army or has no leader.
  EXPECT_FALSE(m_armies.AddArmy(nullptr, 0, true, false));
  EXPECT_FALSE(m_armies.AddArmy(g_World.MoveUnit(3), 0, true, false));
  EXPECT_FALSE(m_armies.AddArmy(g_World.ArmyUnit(40), 0, true, false));
  EXPECT_EQ(m_armies.GetCount(), 4);
}

TEST_F(WarListsTest, MainArmiesOfASidePastItsSupports) {
  CWarArmy* support = Join(Unit(5, MakeGeneral(45, m_enemyCity), {{0, 100}}), false, true, 1);
  EXPECT_EQ(m_armies.MainArmyOfSide(0), nullptr);
  CWarArmy* attackers = Attackers();
  CWarArmy* defenders = Defenders();
  // Put the support army first for its side.
  m_armies.Remove(support);
  m_armies.InsertAt(0, support);
  EXPECT_EQ(m_armies.MainArmyOfSide(0), defenders);
  EXPECT_EQ(m_armies.MainArmyOfSide(1), attackers);
  // A main army that changed sides counts for its new side, after the first one there.
  defenders->SwitchSide();
  EXPECT_EQ(m_armies.MainArmyOfSide(0), nullptr);
  EXPECT_EQ(m_armies.MainArmyOfSide(1), attackers);
  attackers->SwitchSide();
  EXPECT_EQ(m_armies.MainArmyOfSide(0), attackers);
  EXPECT_EQ(m_armies.MainArmyOfSide(1), defenders);
}

TEST_F(WarListsTest, QueriesOfSidesAndStates) {
  CGeneral* helper = MakeGeneral(45, m_enemyCity);
  CWarArmy* attackers = Attackers({{0, 300}, {2, 200}});
  CWarArmy* defenders = Defenders({{0, 400}, {0, 100}});
  CWarArmy* support = Join(Unit(5, helper, {{0, 50}}), false, true, 1);
  CWarCorps* a0 = attackers->Corps(0);
  CWarCorps* a1 = attackers->Corps(1);
  CWarCorps* d0 = defenders->Corps(0);
  CWarCorps* d1 = defenders->Corps(1);
  CWarCorps* s0 = support->Corps(0);
  CWarCorpsList all;
  for (CWarCorps* c : {a0, a1, d0, d1, s0}) all.AddTail(c);
  CWarCorpsList out;

  // Active enemies: every corps that can act without a reference; none for a support's corps.
  d1->SetFlag(CWarCorps::kHiddenMask, 1);
  EXPECT_EQ(all.CollectActiveEnemies(out, nullptr), 4);
  EXPECT_EQ(all.CollectActiveEnemies(out, a0), 2);
  EXPECT_EQ(Order(out), (std::vector<CWarCorps*>{d0, s0}));
  EXPECT_EQ(all.CollectActiveEnemies(out, s0), 0);
  EXPECT_TRUE(all.AnyActiveEnemyOf(d0));
  EXPECT_FALSE(all.AnyActiveEnemyOf(s0));
  d1->SetFlag(CWarCorps::kHiddenMask, 0);

  EXPECT_EQ(all.FindByNumber(1), a1);
  EXPECT_EQ(all.FindByNumber(4), nullptr);
  EXPECT_EQ(all.SoldiersOnField(), 1050);
  d1->SetFlag(CWarCorps::kOnFieldMask, 0);
  EXPECT_EQ(all.SoldiersOnField(), 950);
  d1->SetFlag(CWarCorps::kOnFieldMask, 1);

  // Free allies: in order and not done.
  EXPECT_TRUE(all.AnyFreeAlly(a0));
  a1->SetFlag(CWarCorps::kDoneMask, 1);
  EXPECT_FALSE(all.AnyFreeAlly(a0));
  a1->SetFlag(CWarCorps::kDoneMask, 0);
  a1->SetState(CWarCorps::kConfused);
  EXPECT_FALSE(all.AnyFreeAlly(a0));
  a1->SetState(CWarCorps::kNormal);
  a1->SetFlag(CWarCorps::kDoneMask, 0);
  // Others of the side beside a commander's corps: another corps, or a support's.
  EXPECT_TRUE(all.AnyMainOfSide(a0));
  EXPECT_TRUE(all.AnyMainOfSide(d0));
  CWarCorpsList commanders;
  commanders.AddTail(a0);
  commanders.AddTail(d0);
  EXPECT_FALSE(commanders.AnyMainOfSide(a0));
  EXPECT_FALSE(all.AnyMainOfSide(nullptr));

  // Encouragement: low morale in order, or out of order unless excluded.
  EXPECT_FALSE(all.AnyNeedsEncouragement(30, false));
  SlotOf(d1).MoraleField().Assign(30);
  EXPECT_TRUE(all.AnyNeedsEncouragement(30, false));
  SlotOf(d1).MoraleField().Assign(80);
  s0->SetState(CWarCorps::kRampaging);
  EXPECT_TRUE(all.AnyNeedsEncouragement(0, false));
  EXPECT_FALSE(all.AnyNeedsEncouragement(0, true));
  s0->SetState(CWarCorps::kNormal);

  // The loyalty's lowest; a list of one gives it.
  m_leader->LoyaltyField().Assign(60);
  m_enemyLeader->LoyaltyField().Assign(40);
  helper->LoyaltyField().Assign(70);
  CWarCorpsList one;
  one.AddTail(s0);
  EXPECT_EQ(one.LowestLoyalty(), s0);
  CWarCorpsList none;
  EXPECT_EQ(none.LowestLoyalty(), nullptr);
  // Of equals a later one is taken at Random(2) = 0: a1 may replace a0, then d0 replaces the
  // choice, and d1 may replace d0.
  for (int round = 0; round < 10; ++round) {
    const std::vector<u16> d = Ahead({2, 2});
    EXPECT_EQ(all.LowestLoyalty(), d[1] == 0 ? d1 : d0);
  }

  // Leaving, slots and confusion.
  d1->TakeLosses(0, 100);
  EXPECT_EQ(all.CollectLeaving(out), 1);
  EXPECT_EQ(out.GetAt(0), d1);
  a1->SetState(CWarCorps::kConfused);
  a0->SetState(CWarCorps::kConfused);
  SlotOf(a1).MoraleField().Assign(0);
  all.ClearConfusion();
  EXPECT_FALSE(SlotOf(a0).IsDisrupted());
  EXPECT_TRUE(SlotOf(a1).IsDisrupted());  // not standing
  all.SetDelegated(true);
  for (CWarCorps* c : all) EXPECT_TRUE(c->IsDelegated());
  all.MarkAllLeaving();
  EXPECT_EQ(all.CollectLeaving(out), 5);
  CWarCorpsList supports;
  supports.AddTail(s0);
  static_cast<CWarFieldObject*>(s0)->SetState(1);
  supports.ClearSlots();
  EXPECT_EQ(s0->Soldiers(), 0);
  EXPECT_EQ(static_cast<const CWarFieldObject*>(s0)->State(), 0);
}

TEST_F(WarListsTest, StrongerSidesAndBetrayal) {
  CGeneral* helper = MakeGeneral(45, m_enemyCity);
  CWarArmy* attackers = Attackers({{0, 900}, {0, 100}});
  CWarArmy* defenders = Defenders();
  CWarArmy* support = Join(Unit(5, helper, {{0, 50}}), false, true, 1);
  CWarCorpsList all;
  for (CWarArmy* a : {attackers, defenders, support})
    for (CWarCorps* c : a->CorpsList()) all.AddTail(c);
  // 900 soldiers against 100 of the same strength and morale: stronger than the rest.
  EXPECT_TRUE(all.IsStrongerSide(attackers->Corps(0)));
  EXPECT_FALSE(all.IsStrongerSide(attackers->Corps(1)));
  EXPECT_TRUE(all.IsStrongerSide(defenders->Corps(0)));
  EXPECT_FALSE(all.IsStrongerSide(nullptr));

  CWarCorpsList out;
  CWarCorps* inducer = attackers->Corps(0);
  // The computer picks only incited generals; a player's own choice takes every target.
  EXPECT_EQ(all.CollectBetrayalTargets(out, inducer), 0);
  // The support's commander corps is a commander's: it is never a target corps.
  CWarCorps extra;
  extra.AttachToArmy(support, 1);
  support->ArmyUnit()->TroopSlot(1).SoldiersField().Assign(30);
  support->ArmyUnit()->TroopSlot(1).MoraleField().Assign(50);
  all.AddTail(&extra);
  EXPECT_EQ(all.CollectBetrayalTargets(out, inducer), 0);
  helper->SetIncited(true);
  EXPECT_EQ(all.CollectBetrayalTargets(out, inducer), 1);
  EXPECT_EQ(out.GetAt(0), &extra);
  helper->SetIncited(false);
  MakePlayer(m_nation);
  EXPECT_EQ(all.CollectBetrayalTargets(out, inducer), 1);
  inducer->SetFlag(CWarCorps::kDelegatedMask, 1);
  EXPECT_EQ(all.CollectBetrayalTargets(out, inducer), 0);
  EXPECT_EQ(all.CollectBetrayalTargets(out, support->Corps(0)), 0);
  all.Remove(&extra);

  EXPECT_TRUE(m_armies.AnyBetrayalCandidate(inducer));
  EXPECT_FALSE(m_armies.AnyBetrayalCandidate(support->Corps(0)));
  EXPECT_FALSE(m_armies.AnyBetrayalCandidate(defenders->Corps(0)));
}

TEST_F(WarListsTest, AdjacentAndMarkedCorps) {
  CWarArmy* attackers = Attackers({{0, 300}});
  CWarArmy* defenders = Defenders({{0, 100}, {2, 100}, {0, 100}, {0, 100}, {0, 100}});
  CWarArmy* allies = Join(Unit(1, MakeGeneral(11, m_city), {{0, 100}}), true, true, 0);
  CWarCorps* k = attackers->Corps(0);
  Place(k, CMapPoint(7, 7));
  Place(defenders->Corps(0), CMapPoint(7, 6));  // north
  Place(defenders->Corps(1), CMapPoint(8, 7));  // east: archers
  Place(defenders->Corps(2), CMapPoint(6, 7));  // west, across a wall
  Place(defenders->Corps(3), CMapPoint(6, 6));  // diagonal
  Place(allies->Corps(0), CMapPoint(7, 8));     // south: the same side
  m_field->EdgeRef(CMapPoint(7, 7), kWarWest).Clear(CWarEdge::kOpenToContact);
  CWarCorpsList all;
  for (CWarArmy* a : {attackers, defenders, allies})
    for (CWarCorps* c : a->CorpsList()) all.AddTail(c);
  CWarCorpsList out;
  EXPECT_EQ(all.CollectAdjacent(out, k, false), 2);
  EXPECT_EQ(Order(out), (std::vector<CWarCorps*>{defenders->Corps(0), defenders->Corps(1)}));
  EXPECT_EQ(all.CollectAdjacent(out, k, true), 1);
  EXPECT_EQ(out.GetAt(0), defenders->Corps(0));
  // Only corps of the list.
  all.Remove(defenders->Corps(0));
  EXPECT_EQ(all.CollectAdjacent(out, k, true), 0);
  all.AddTail(defenders->Corps(0));

  defenders->Corps(0)->SetMark(CWarFieldObject::kMarkContactTarget, true);
  defenders->Corps(1)->SetMark(CWarFieldObject::kMarkContactTarget | CWarFieldObject::kMarkRangedTarget, true);
  defenders->Corps(1)->SetFlag(CWarCorps::kAboardMask, 1);
  defenders->Corps(2)->SetMark(CWarFieldObject::kMarkMeleeTarget, true);
  defenders->Corps(3)->SetMark(CWarFieldObject::kMarkMeleeTarget | CWarFieldObject::kMarkContactTarget, true);
  defenders->Corps(3)->SetMark(CWarFieldObject::kMarkBurning, true);
  EXPECT_EQ(all.CollectMarked(out, 0), 3);
  EXPECT_EQ(all.CollectMarked(out, 1), 1);
  EXPECT_EQ(all.CollectMarked(out, 2), 2);
  EXPECT_EQ(all.CollectMarked(out, 3), 1);
  EXPECT_EQ(out.GetAt(0), defenders->Corps(0));
  EXPECT_EQ(all.CollectMarked(out, 4), 0);

  // From the searched cell (5, 7): the melee targets one step away across a passable edge;
  // (6, 6) is two steps away.
  const CMapPoint p(5, 7);
  EXPECT_EQ(all.CollectMarkedBeside(out, p), 0);
  m_field->Cell(p).SearchFlagsField() = 0x200;
  EXPECT_EQ(all.CollectMarkedBeside(out, p), 1);
  EXPECT_EQ(out.GetAt(0), defenders->Corps(2));
  m_field->EdgeRef(p, kWarEast).Clear(CWarEdge::kPassable);
  EXPECT_EQ(all.CollectMarkedBeside(out, p), 0);
}

TEST_F(WarListsTest, LeavingTogetherAndMovingToTheHead) {
  CWarArmy* attackers = Attackers({{0, 300}, {0, 200}});
  CWarArmy* defenders = Defenders();
  CWarCorps* a0 = attackers->Corps(0);
  CWarCorps* a1 = attackers->Corps(1);
  CWarCorps* d0 = defenders->Corps(0);
  for (CWarCorps* c : {a0, a1, d0}) m_day.AddTail(c);

  m_day.MoveToHead(d0);
  EXPECT_EQ(Order(m_day), (std::vector<CWarCorps*>{d0, a0, a1}));
  CWarCorps stranger;
  m_day.MoveToHead(&stranger);
  EXPECT_EQ(m_day.GetCount(), 3);
  EXPECT_FALSE(m_day.RemoveCorps(&stranger, false));
  EXPECT_TRUE(m_day.RemoveCorps(a1, false));
  EXPECT_EQ(m_day.GetCount(), 2);
  m_day.AddTail(a1);

  // Every corps of the day order leaves, which takes each out of that very list.
  CWarCorpsList copy;
  for (CWarCorps* c : m_day) copy.AddTail(c);
  m_day.AllLeaveField();
  EXPECT_EQ(m_day.GetCount(), 0);
  for (CWarCorps* c : copy) EXPECT_FALSE(c->IsOnField());

  // The armies' own side queries.
  CWarArmyList beaten;
  EXPECT_EQ(m_armies.CollectBeaten(beaten), 2);
}

TEST_F(WarListsTest, WithdrawingByArmyList) {
  CWarArmy* attackers = Attackers();
  CWarArmy* ally = Join(Unit(1, MakeGeneral(11, m_city), {{0, 100}}), true, true, 0);
  CWarArmy* defenders = Defenders();
  // The main army withdraws, and takes the side along while the enemy fights.
  m_armies.WithdrawSide(*ally);
  EXPECT_TRUE(attackers->Corps(0)->IsLeaving());
  EXPECT_TRUE(ally->Corps(0)->IsLeaving());
  EXPECT_FALSE(defenders->Corps(0)->IsLeaving());
  attackers->Corps(0)->SetFlag(CWarCorps::kLeavingMask, 0);
  ally->Corps(0)->SetFlag(CWarCorps::kLeavingMask, 0);
  // The side of the main army itself: the others go, the main army stays.
  m_armies.WithdrawSide(*attackers);
  EXPECT_TRUE(ally->Corps(0)->IsLeaving());
  EXPECT_FALSE(attackers->Corps(0)->IsLeaving());
  // Only the first main army of the side in battle.
  m_armies.WithdrawMainOfSide(0);
  EXPECT_TRUE(defenders->Corps(0)->IsLeaving());
  EXPECT_FALSE(attackers->Corps(0)->IsLeaving());
  attackers->FlagsField() &= static_cast<u16>(~CWarArmy::kInBattleMask);
  m_armies.WithdrawMainOfSide(1);
  EXPECT_FALSE(attackers->Corps(0)->IsLeaving());
}

TEST_F(WarListsTest, PlayerSidesAndTheMusic) {
  CWarFieldChoice plain;
  plain.fieldType = 2;
  m_field->BuildFromLayout(std::vector<u8>(kWarLayoutSize, 0).data(), plain);
  CWarArmy* attackers = Attackers();
  Defenders();
  Join(Unit(5, MakeGeneral(45, m_enemyCity), {{0, 50}}), false, true, 1);
  (void)attackers;
  EXPECT_FALSE(m_armies.AnyPlayerArmy());
  EXPECT_EQ(m_armies.PlayerSides(), 255);
  EXPECT_EQ(ChooseBattleMusic(), 10);
  MakePlayer(m_enemy);
  EXPECT_TRUE(m_armies.AnyPlayerArmy());
  EXPECT_EQ(m_armies.PlayerSides(), 0);
  EXPECT_EQ(ChooseBattleMusic(), 10);
  MakePlayer(m_nation);
  EXPECT_EQ(m_armies.PlayerSides(), 2);
  EXPECT_EQ(ChooseBattleMusic(), 9);
  g_World.RemovePlayerNation(m_enemy);
  EXPECT_EQ(m_armies.PlayerSides(), 1);
  EXPECT_EQ(ChooseBattleMusic(), 9);

  // Open water and coasts, lakes and bays: 12 whoever fights.
  for (u8 type : {0, 1, 19, 70}) {
    CWarFieldChoice choice;
    choice.fieldType = type;
    m_field->BuildFromLayout(std::vector<u8>(kWarLayoutSize, 0).data(), choice);
    EXPECT_EQ(ChooseBattleMusic(), 12) << int(type);
  }
  CWarFieldChoice choice;
  choice.fieldType = 2;
  m_field->BuildFromLayout(std::vector<u8>(kWarLayoutSize, 0).data(), choice);
  EXPECT_EQ(ChooseBattleMusic(), 9);
  // A siege: 11.
  SetSiege(true);
  EXPECT_EQ(ChooseBattleMusic(), 11);
}
