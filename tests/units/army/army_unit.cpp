/*
 * Checks how an army record keeps its troops, food and leader in step with the home city. Most
 * tests build an army straight on the map with FieldArmy, while the forming tests go through
 * Launch and GoIntoCity so that the city's gold, food and soldiers are settled as well. Supply
 * tests then run ConsumeSupplies, which feeds the troops, starves them when food is short and lets
 * disrupted slots recover. Many tests walk a table of cases over one army record, so a pass must
 * either free the record or knowingly start from what the previous pass left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "turn/Turn.h"
#include "units/army/army_fixture.h"

namespace {

// Gives the city stocks large enough that the caps and floors do not interfere unless a test sets
// a tighter value itself.
class ArmyUnitTest : public ArmyTest {
 protected:
  void SetUp() override {
    ArmyTest::SetUp();
    // The supply tests count these three messages with Shown, so their texts have to be loaded
    // before an army reports anything.
    LoadNumberedMessages({2076, 2077, 2079});
    m_city->GoldField() = 10000;
    m_city->FoodRef() = 10000;
    m_city->SoldiersField() = 5000;
  }
  // Sets only the branch and the soldiers. Morale and strength are left for Launch to work out,
  // which the forming tests then check.
  static CTroopSlot NewSlot(u8 branch, u16 soldiers) {
    CTroopSlot slot;
    slot.BranchField().Assign(branch);
    slot.SoldiersField().Assign(soldiers);
    return slot;
  }
};

using V = std::vector<u16>;

// ---------------------------------------------------------------- slots and counts

TEST_F(ArmyUnitTest, SlotChangesClearWhatTheyEmpty) {
  CArmyUnit* army = FieldArmy(0, MakeGeneral(10, m_city), P(70, 70), {{0, 300}, {2, 200}});
  EXPECT_EQ(army->LoseSlotSoldiers(0, 100), 200);
  EXPECT_EQ(army->LoseSlotSoldiers(1, 500), 0);
  EXPECT_EQ(army->TroopSlot(1).BranchIndex(), CTroopSlot::kNoBranch);  // cleared
  // Morale 3 lowered by 5 reaches 0, and a slot at morale 0 loses its remaining 200 soldiers and
  // its branch.
  army->TroopSlot(0).MoraleField().Assign(3);
  EXPECT_EQ(army->LowerSlotMorale(0, 5), 0);  // its troops are lost
  EXPECT_FALSE(army->TroopSlot(0).HasSoldiers());
  EXPECT_EQ(army->TroopSlot(0).BranchIndex(), CTroopSlot::kNoBranch);

  SetSlots(army, {{0, 300}, {2, 200}});
  // Lowering by 30 leaves 50, so the slot started at 80. Raising stops at 100, which is why slot 0
  // does not move again when all slots are raised by 5 below.
  EXPECT_EQ(army->LowerSlotMorale(1, 30), 50);
  EXPECT_EQ(army->RaiseSlotMorale(0, 30), 100);
  army->RaiseAllMorale(5);
  EXPECT_EQ(army->SlotMorale(0), 100);
  EXPECT_EQ(army->SlotMorale(1), 55);
  EXPECT_EQ(army->SlotMorale(2), 0);  // no soldiers: untouched
  // An index past the slots changes none of them.
  EXPECT_EQ(army->LoseSlotSoldiers(5, 100), 0);
  EXPECT_EQ(Soldiers(army), (V{300, 200, 0, 0, 0}));
}

// The branch 3 slot without soldiers sits between filled ones, so each query shows whether it
// skips the gap or stops there.
TEST_F(ArmyUnitTest, CountsLookOnlyAtSlotsWithSoldiers) {
  CArmyUnit* army = FieldArmy(0, MakeGeneral(10, m_city), P(70, 70), {{0, 100}, {2, 300}, {3, 0}, {4, 200}});
  army->TroopSlot(0).MoraleField().Assign(60);
  army->TroopSlot(1).MoraleField().Assign(80);
  army->TroopSlot(3).MoraleField().Assign(10);
  // All five slots get strength 40, yet the total is 120 because only the three slots with
  // soldiers are added up.
  for (u32 k = 0; k < 5; ++k) army->TroopSlot(k).StrengthField().Assign(40);
  EXPECT_EQ(army->SoldierCount(), 600);
  EXPECT_EQ(army->FilledSlotCount(), 3u);
  EXPECT_EQ(army->TotalStrength(), 120u);
  EXPECT_EQ(army->SmallestSlot(), 100);
  // The mean is weighted by soldiers: (100 × 60 + 300 × 80) / 400 = 75, where a plain mean of 60
  // and 80 would give 70. The 200 soldiers at morale 10 behind the gap do not pull it down.
  EXPECT_EQ(army->AverageMorale(), 75);  // slots 0 and 1 only: the gap ends the fold
  // Food need is a fixed 20 plus one for each full 22 soldiers, with the division rounded down:
  // 600 / 22 = 27, so 47.
  EXPECT_EQ(army->FoodNeed(), 600u / 22 + 20);

  army->SortSlotsBySoldiers();
  // Sorting puts the largest slot first and moves the slots without soldiers to the end, closing
  // the gap.
  EXPECT_EQ(Soldiers(army), (V{300, 200, 100, 0, 0}));
  SetSlots(army, {{0, 0}, {1, 50}, {2, 0}, {3, 50}, {4, 70}});
  army->SortSlotsBySoldiers();
  EXPECT_EQ(Soldiers(army), (V{70, 50, 50, 0, 0}));
  EXPECT_EQ(army->TroopSlot(1).BranchIndex(), 1);  // equal slots keep their order
  EXPECT_EQ(army->TroopSlot(2).BranchIndex(), 3);

  SetSlots(army, {});
  // With no soldiers at all the smallest slot reads as 1000, not 0, so a caller comparing against
  // it must not take it for a real count. The average morale is 0, with no division by an empty
  // total.
  EXPECT_EQ(army->SmallestSlot(), 1000);
  EXPECT_EQ(army->AverageMorale(), 0);
  EXPECT_EQ(ArmyFoodNeed(0), 20u);
  EXPECT_EQ(ArmyFoodNeed(1000), 65u);
}

TEST_F(ArmyUnitTest, BranchAndKindQueries) {
  // Branches 11 and 12 are both of kind 2, so the kind queries hold while the branch queries
  // differ. Slot 2 has no soldiers and must not disturb either.
  CArmyUnit* army = FieldArmy(0, MakeGeneral(10, m_city), P(70, 70), {{11, 100}, {12, 100}, {0, 0}, {12, 100}});
  EXPECT_TRUE(army->FirstSlotIsBranch(11));
  EXPECT_TRUE(army->FirstSlotIsKind(2));
  EXPECT_TRUE(army->IsAllOfKind(2));  // the slot without soldiers does not count
  EXPECT_FALSE(army->IsAllOfBranch(12));
  // Only the slots after the first are compared, and the one without soldiers is passed over: slot
  // 0 is branch 11, the filled rest are 12.
  EXPECT_TRUE(army->RestAreOfBranch(12));
  EXPECT_EQ(army->CountSlotsOfBranch(12), 2u);
  EXPECT_EQ(army->CountSlotsOfBranch(0), 0u);
  EXPECT_EQ(army->CountSlotsOfKind(2), 3u);
  // The 9 is a marker that matches no expected result, so a query that handed the variable back
  // untouched would fail.
  u8 kind = 9;
  EXPECT_EQ(army->SlotBranchKind(kind, 2), 0);  // no soldiers
  EXPECT_EQ(army->SlotBranchKind(kind, 0), 2);
  EXPECT_EQ(army->SlotBranch(0), g_World.TroopBranch(11));
  EXPECT_EQ(army->SlotBranch(2), nullptr);

  SetSlots(army, {{1, 100}});
  EXPECT_FALSE(army->RestAreOfBranch(1));  // needs more than one slot
  SetSlots(army, {});
  // With no filled slot nothing contradicts the question, so the "all of" queries answer true for
  // whatever branch or kind is asked. A caller that needs real troops has to check for soldiers
  // separately.
  EXPECT_TRUE(army->IsAllOfBranch(3));
  EXPECT_TRUE(army->IsAllOfKind(3));
  EXPECT_FALSE(army->FirstSlotIsBranch(24));
  EXPECT_FALSE(army->HasDisruptedTroops());
  SetSlots(army, {{1, 100}});
  army->TroopSlot(0).FlagRef().Set(1);
  EXPECT_TRUE(army->HasDisruptedTroops());
  // Reset frees the record. Soldiers and the flag are then written back by hand, so only the
  // record being free can explain the false answer.
  army->Reset();
  army->TroopSlot(0).SoldiersField().Assign(100);
  army->TroopSlot(0).FlagRef().Set(1);
  EXPECT_FALSE(army->HasDisruptedTroops());  // a free record has none
}

// A slot of branch 24 or above from a damaged save is an empty branch everywhere.
TEST_F(ArmyUnitTest, ASlotWithoutABranchRecordIsAnEmptyBranch) {
  // Slot 0 has soldiers but no branch record behind its number; slot 1 is an ordinary slot for
  // comparison.
  CArmyUnit* army = FieldArmy(0, MakeGeneral(10, m_city), P(70, 70), {{24, 300}, {0, 100}});
  const CTroopSlot& slot = army->TroopSlot(0);
  ASSERT_TRUE(slot.HasSoldiers());
  u8 kind = 0;
  EXPECT_EQ(slot.Branch(), nullptr);
  // 8 is one past the real kinds 0 to 7, so it cannot be mistaken for one of them.
  EXPECT_EQ(slot.BranchKind(kind), 8);
  EXPECT_EQ(slot.Cost(m_city, true), 0u);
  EXPECT_EQ(slot.MovePoints(), 0u);
  EXPECT_EQ(slot.StrengthFor(g_World.General(10), m_city), 0);
  EXPECT_EQ(army->SlotAptitude(0), 0);
  // The branchless slot has 0 move points itself but is left out of the army's minimum. If it were
  // counted, the army could not move at all.
  EXPECT_EQ(army->MovePoints(), 18u);  // the other slot's
  // The branchless slot still counts as filled, and its kind 8 differs from 0, so the army is not
  // all of one kind.
  EXPECT_FALSE(army->IsAllOfKind(0));
}

TEST_F(ArmyUnitTest, MovementByTroopKind) {
  // Indexed by troop kind; neighbouring kinds share a speed in pairs.
  const u32 expected[8] = {18, 18, 30, 30, 25, 25, 15, 15};
  CArmyUnit* army = FieldArmy(0, MakeGeneral(10, m_city), P(70, 70), {});
  EXPECT_EQ(army->MovePoints(), CArmyUnit::kNoMovePoints);
  for (u8 kind = 0; kind < 8; ++kind) {
    SCOPED_TRACE(kind);
    // Branch 23 is given each kind in turn, so one slot can cover the whole table without needing
    // a real branch of every kind.
    g_World.TroopBranch(23)->KindField() = kind;
    SetSlots(army, {{23, 100}});
    EXPECT_EQ(army->TroopSlot(0).MovePoints(), expected[kind]);
    army->TroopSlot(0).FlagRef().Set(1);
    // A disrupted slot moves at half speed, rounded down: 25 becomes 12 and 15 becomes 7.
    EXPECT_EQ(army->TroopSlot(0).MovePoints(), expected[kind] / 2);
  }
  // The slowest slot with soldiers; an empty slot of a slow branch does not count.
  SetSlots(army, {{6, 100}, {0, 100}, {8, 0}});
  EXPECT_EQ(army->MovePoints(), 18u);
  army->TroopSlot(1).FlagRef().Set(1);
  // The halving is applied before the slowest slot is chosen: slot 1 drops from 18 to 9 and now
  // holds the whole army back.
  EXPECT_EQ(army->MovePoints(), 9u);
}

TEST_F(ArmyUnitTest, TheLeadersAptitudeForEachKind) {
  CGeneral* leader = MakeGeneral(10, m_city);
  // The four values differ, so an expected result shows which aptitude was picked. The 4 stored
  // last is not the answer in any of the cases below.
  leader->SetTroopAptitude(0, 1);
  leader->SetTroopAptitude(1, 2);
  leader->SetTroopAptitude(2, 5);
  leader->SetTroopAptitude(3, 4);
  CArmyUnit* army = FieldArmy(0, leader, P(70, 70), {});
  struct Case {
    u8 kind;
    u8 culture;
    u8 aptitude;
  };
  // Kinds 4 and 5 depend on the leader's culture: kind 4 gives 5 under culture 3 but 2 under
  // culture 4, and kind 5 the other way round. The remaining kinds are tried with culture 1 only.
  const Case cases[] = {{0, 1, 1}, {1, 1, 2}, {2, 1, 5}, {3, 1, 5}, {4, 3, 5}, {4, 4, 2},
                        {5, 4, 5}, {5, 3, 2}, {6, 1, 2}, {7, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " culture " << int(c.culture));
    OfCulture(leader, 20, c.culture);
    g_World.TroopBranch(23)->KindField() = c.kind;
    SetSlots(army, {{23, 100}});
    EXPECT_EQ(army->SlotAptitude(0), c.aptitude);
  }
  EXPECT_EQ(army->SlotAptitude(1), 0);  // empty
}

// ---------------------------------------------------------------- forming and disbanding

TEST_F(ArmyUnitTest, ReFormingChargesAndRefundsOnlyTheDifference) {
  CGeneral* leader = MakeGeneral(10, m_city);
  CArmyUnit* army = g_World.ArmyUnit(0);
  const CTroopSlot first[5] = {NewSlot(0, 300), NewSlot(2, 200), {}, {}, {}};
  army->Launch(P(51, 52), leader, 1000, first, false);
  // Without the surcharge these branches cost one gold per soldier, so 300 + 200 soldiers take 500
  // gold and 500 of the city's soldiers.
  EXPECT_EQ(m_city->Gold(), 10000 - 500);
  EXPECT_EQ(m_city->Food(), 10000 - 1000);
  EXPECT_EQ(m_city->Soldiers(), 5000 - 500);
  EXPECT_EQ(army->Position(), P(51, 52));
  EXPECT_FALSE(army->IsInHomeCity());
  EXPECT_FALSE(m_city->HasGeneral(leader));
  EXPECT_EQ(army->SlotMorale(0), CTroopSlot::MoraleFor(leader, m_city));

  struct Case {
    const char* what;
    CTroopSlot slots[5];
    bool surcharge;
    int gold;      // the city's change
    int soldiers;  // the city's change
    V after;
  };
  // The cases run in order and each starts from the slots the one before it left. "A changed
  // branch" finds 100 soldiers of branch 2 in slot 1, refunds them and pays for 150 of branch 3.
  // With the surcharge, 60 more soldiers cost 90 gold, half as much again. Inserting or reordering
  // a case changes the numbers of those after it.
  const Case cases[] = {
      {"same branches, more", {NewSlot(0, 400), NewSlot(2, 200)}, false, -100, -100, {400, 200, 0, 0, 0}},
      {"same branches, fewer", {NewSlot(0, 400), NewSlot(2, 150)}, false, +50, +50, {400, 150, 0, 0, 0}},
      {"more and fewer at once", {NewSlot(0, 500), NewSlot(2, 100)}, false, -50, -50, {500, 100, 0, 0, 0}},
      {"a changed branch", {NewSlot(0, 500), NewSlot(3, 150)}, false, +100 - 150, -50, {500, 150, 0, 0, 0}},
      {"with the surcharge", {NewSlot(0, 560), NewSlot(3, 150)}, true, -90, -60, {560, 150, 0, 0, 0}},
      {"a slot dropped", {NewSlot(0, 560)}, false, +150, +150, {560, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    army->GoIntoCity(m_city);
    // Spoils slot 0 before each launch. In some cases its soldiers and branch stay the same, which
    // shows that an unchanged slot is also made fresh.
    army->TroopSlot(0).FlagRef().Set(1);
    army->TroopSlot(0).MoraleField().Assign(7);
    const int gold = m_city->Gold();
    const int soldiers = m_city->Soldiers();
    // Asks for exactly the food the army already carries, so food stays out of the settlement.
    army->Launch(P(51, 52), leader, army->Food(), c.slots, c.surcharge);
    EXPECT_EQ(m_city->Gold() - gold, c.gold);
    EXPECT_EQ(m_city->Soldiers() - soldiers, c.soldiers);
    EXPECT_EQ(Soldiers(army), c.after);
    // Every kept slot is raised again.
    EXPECT_FALSE(army->TroopSlot(0).IsDisrupted());
    EXPECT_EQ(army->SlotMorale(0), CTroopSlot::MoraleFor(leader, m_city));
  }
  EXPECT_EQ(army->TroopSlot(1).BranchIndex(), CTroopSlot::kNoBranch);
}

TEST_F(ArmyUnitTest, FormingSettlesFoodAndSoldiersWithinTheCaps) {
  CGeneral* leader = MakeGeneral(10, m_city);
  CArmyUnit* army = g_World.ArmyUnit(0);
  const CTroopSlot slots[5] = {NewSlot(0, 100)};
  // The army carries at most 3000: the city gives no more than that.
  army->Launch(P(51, 52), leader, 4000, slots, false);
  EXPECT_EQ(army->Food(), 3000);
  EXPECT_EQ(m_city->Food(), 10000 - 3000);
  // Food given back stops at the city's cap.
  army->GoIntoCity(m_city);
  m_city->FoodRef() = 49500;
  // The army still holds 3000 and keeps 1000, so 2000 go back. 49500 + 2000 would be 51500, and
  // the city stops at 50000.
  army->Launch(P(51, 52), leader, 1000, slots, false);
  EXPECT_EQ(army->Food(), 1000);
  EXPECT_EQ(m_city->Food(), 50000);
  // The city's gold and soldiers never go below 0, and soldiers back stop at its capacity.
  army->GoIntoCity(m_city);
  // Going from 100 to 300 soldiers takes 200 gold and 200 soldiers, far more than the city has.
  // Both stocks stop at 0 instead of going negative.
  m_city->GoldField() = 20;
  m_city->SoldiersField() = 30;
  const CTroopSlot more[5] = {NewSlot(0, 300)};
  army->Launch(P(51, 52), leader, 1000, more, false);
  EXPECT_EQ(m_city->Gold(), 0);
  EXPECT_EQ(m_city->Soldiers(), 0);
  army->GoIntoCity(m_city);
  // Shrinking from 300 to 100 returns 200 soldiers, but there is room for only 10.
  m_city->SoldiersField() = m_city->MaxSoldiers() - 10;
  army->Launch(P(51, 52), leader, 1000, slots, false);
  EXPECT_EQ(m_city->Soldiers(), m_city->MaxSoldiers());
}

TEST_F(ArmyUnitTest, ABranchBoundToAnotherCultureHasEightTenthsOfItsStrength) {
  CGeneral* leader = MakeGeneral(10, m_city);
  // 47 × 0.8 = 37.6 has a fraction, so the test tells rounding to the nearest apart from cutting
  // off, which would give 37.
  g_World.TroopBranch(6)->BaseStrengthField() = 47;
  const CTroopSlot slots[5] = {NewSlot(6, 100), NewSlot(0, 100)};
  CArmyUnit* army = g_World.ArmyUnit(0);
  OfCulture(leader, 20, 3);
  army->Launch(P(51, 52), leader, 0, slots, false);
  EXPECT_EQ(army->TroopSlot(0).Strength(), 38);  // 37.6 rounded
  EXPECT_EQ(army->TroopSlot(1).Strength(), 50);
  army->GoIntoCity(m_city);
  OfCulture(leader, 20, 5);
  // The slots are the same as in the first launch and only the leader's culture has changed, so
  // strength is worked out anew even for troops that were kept.
  army->Launch(P(51, 52), leader, 0, slots, false);
  EXPECT_EQ(army->TroopSlot(0).Strength(), 47);
}

TEST_F(ArmyUnitTest, DisbandingGivesBackTroopsFoodAndInsideTheCityTheirGold) {
  struct Case {
    const char* what;
    bool inside;
    bool returnTroops;
    int gold;
    int soldiers;
    int food;
  };
  // The army has 300 + 100 soldiers and 700 food. Gold comes back only inside the city, at one per
  // soldier. Without the troops nothing returns, not even the food.
  const Case cases[] = {
      {"inside the city", true, true, 400, 400, 700},
      {"out on the map", false, true, 0, 400, 700},
      {"without the troops", true, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGeneral* leader = MakeGeneral(10, m_city);
    CArmyUnit* army = FieldArmy(0, leader, P(70, 70), {{0, 300}, {2, 100}}, 700);
    if (c.inside) army->GoIntoCity(m_city);
    // Read after GoIntoCity, so the differences below belong to Disband alone.
    const int gold = m_city->Gold();
    const int soldiers = m_city->Soldiers();
    const int food = m_city->Food();
    army->Disband(c.returnTroops, true);
    EXPECT_EQ(m_city->Gold() - gold, c.gold);
    EXPECT_EQ(m_city->Soldiers() - soldiers, c.soldiers);
    EXPECT_EQ(m_city->Food() - food, c.food);
    EXPECT_FALSE(army->IsUsed());
    EXPECT_EQ(army->SoldierCount(), 0);
    EXPECT_EQ(army->Food(), 0);
    EXPECT_EQ(leader->Unit(), nullptr);
    // Takes the leader off the city's list, since the next pass makes the same general there
    // again.
    m_city->RemoveGeneral(leader);
  }
}

TEST_F(ArmyUnitTest, ANewOwnerCutsTheArmyToTheLeadersLimitAndEndsItsOrder) {
  CGeneral* leader = MakeGeneral(10, m_city);
  CArmyUnit* army = FieldArmy(0, leader, P(70, 70), {{0, 900}, {2, 500}});
  army->SetOrder(0, kTargetKindCity, 1);
  const int soldiers = m_city->Soldiers();
  army->OnNationChanged();
  // The leader may have 600 soldiers in a slot: 900 is cut to 600 and the 300 over go to the city,
  // while the slot of 500 stays as it is.
  EXPECT_EQ(Soldiers(army), (V{600, 500, 0, 0, 0}));
  EXPECT_EQ(m_city->Soldiers() - soldiers, 300);
  EXPECT_EQ(army->TargetKind(), kTargetKindNone);
  EXPECT_FALSE(army->HasStandingOrder());
}

// ---------------------------------------------------------------- supplies

TEST_F(ArmyUnitTest, SuppliesInTheField) {
  // The tests that count messages all make this nation the player's before they capture output.
  MakePlayer(m_nation);
  struct Case {
    const char* what;
    std::initializer_list<Slot> slots;
    u16 food;
    V after;
    u16 foodAfter;
    bool hungry;
  };
  // Food need is soldiers / 22 + 20, and each missing unit of food costs 5 soldiers, shared over
  // the filled slots. In the second case the larger slot ends up in slot 0, ahead of the emptied
  // one. The last two cases need 45 + 20 = 65 and show that running down to exactly 0 food is not
  // hunger.
  const Case cases[] = {
      // need 129: 5 × 99 = 495 soldiers lost, 165 from each slot
      {"three equal slots", {{0, 800}, {0, 800}, {0, 800}}, 30, {635, 635, 635, 0, 0}, 0, true},
      // need 43: 5 × 20 = 100; the smaller slot gives its 10, the other the remaining 80
      {"two unequal slots", {{0, 10}, {2, 500}}, 23, {410, 0, 0, 0, 0}, 0, true},
      // need 20: 5 × 2 = 10 over three slots: 3 each, the rest of the share lost
      {"a share that does not divide", {{0, 5}, {0, 5}, {0, 5}}, 18, {2, 2, 2, 0, 0}, 0, true},
      {"enough food", {{0, 1000}}, 100, {1000, 0, 0, 0, 0}, 35, false},
      {"exactly enough", {{0, 1000}}, 65, {1000, 0, 0, 0, 0}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CArmyUnit* army = FieldArmy(0, MakeGeneral(10, m_city), P(70, 70), c.slots, c.food);
    // Messages reach stderr on this platform. GoogleTest allows one stderr capture at a time, so
    // each start must be matched by a read before the next pass.
    testing::internal::CaptureStderr();
    army->ConsumeSupplies();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Soldiers(army), c.after);
    EXPECT_EQ(army->Food(), c.foodAfter);
    EXPECT_EQ(Shown(told, 2076), c.hungry ? 1 : 0);
    // A slot left without soldiers must lose its branch too, or later branch queries could see a
    // leftover.
    if (c.after[1] == 0) {
      EXPECT_EQ(army->TroopSlot(1).BranchIndex(), CTroopSlot::kNoBranch);
    }
    // Frees record 0 for the next case without handing troops or food to the city.
    army->Disband(false, true);
  }
}

TEST_F(ArmyUnitTest, ArmiesInsideTheirCityOrWithoutSoldiersUseNoSupplies) {
  CGeneral* leader = MakeGeneral(10, m_city);
  CArmyUnit* inside = FieldArmy(0, leader, P(70, 70), {{0, 500}}, 0);
  inside->GoIntoCity(m_city);
  // ArmyFoodNeed(0) is 20, so an army without soldiers keeps its 50 food only because it is
  // skipped altogether.
  CArmyUnit* empty = FieldArmy(1, MakeGeneral(11, m_city), P(72, 70), {}, 50);
  CArmyUnit* out = FieldArmy(2, MakeGeneral(12, m_city), P(74, 70), {{0, 440}}, 50);
  SeasonStepWorkAndSupply();
  EXPECT_EQ(inside->SoldierCount(), 500);
  EXPECT_EQ(inside->Food(), 0);
  EXPECT_EQ(empty->Food(), 50);
  // 440 / 22 + 20 = 40, the proof that the season step did feed an army in the same run.
  EXPECT_EQ(out->Food(), 50 - 40);
}

TEST_F(ArmyUnitTest, StarvingToTheLastSoldierSendsTheLeaderHome) {
  MakePlayer(m_nation);
  CGeneral* leader = MakeGeneral(10, m_city);
  CArmyUnit* army = FieldArmy(0, leader, P(70, 70), {{0, 60}, {2, 40}}, 0);
  const int soldiers = m_city->Soldiers();
  testing::internal::CaptureStderr();
  army->ConsumeSupplies();  // need 24: 120 lost of 100
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(army->IsUsed());
  EXPECT_EQ(m_city->Units().Find(army), -1);
  // 70 of the army's 100 soldiers turn up in the city, although the army itself is wiped out.
  EXPECT_EQ(m_city->Soldiers() - soldiers, 70);
  EXPECT_EQ(Shown(told, 2076), 1);
  EXPECT_EQ(Shown(told, 2077), 1);
  u8 kind = 0;
  // Asserted rather than expected, because the lines below use the leader's new unit. It starts at
  // most one cell from where the army stood, heads for the city under a standing order and is
  // listed among the city's units; he joins its generals only after that journey.
  ASSERT_EQ(leader->UnitKind(kind), kUnitKindMove);
  CUnit* mover = leader->Unit();
  EXPECT_LE(MapDistance(mover->Position(), P(70, 70)), 1);
  EXPECT_EQ(mover->Action(), kUnitActionMove);
  EXPECT_EQ(mover->TargetCity(), m_city);
  EXPECT_TRUE(mover->HasStandingOrder());
  EXPECT_GE(m_city->Units().Find(mover), 0);
  EXPECT_FALSE(m_city->HasGeneral(leader));
}

// Without a free move-unit record the leader goes straight back among his city's generals.
TEST_F(ArmyUnitTest, StarvingWithoutAFreeMoveUnitPutsTheLeaderBackInHisCity) {
  // Writing culture 0 makes a record count as taken, so this fills the whole table and leaves no
  // move unit for the leader.
  for (u32 i = 0; i < kUnitTableCount; ++i) g_World.MoveUnit(i)->CultureField().Assign(0);
  CGeneral* leader = MakeGeneral(10, m_city);
  CArmyUnit* army = FieldArmy(0, leader, P(70, 70), {{0, 100}}, 0);
  const int soldiers = m_city->Soldiers();
  army->ConsumeSupplies();
  EXPECT_FALSE(army->IsUsed());
  EXPECT_EQ(leader->Unit(), nullptr);
  EXPECT_TRUE(m_city->HasGeneral(leader));
  EXPECT_EQ(leader->Position(), m_city->Position());
  EXPECT_EQ(m_city->Soldiers() - soldiers, 70);
}

TEST_F(ArmyUnitTest, DisruptedTroopsRecoverByWitsAptitudeAndMorale) {
  MakePlayer(m_nation);
  struct Case {
    const char* what;
    u8 wits;
    u8 aptitude;
    u8 morale;
    u16 chances[3];  // slots 0, 1, 2
  };
  // The base is 60 + 2 × (wits / divisor) + morale / 5, with divisor 2 at aptitude 5 and 4 at
  // aptitude 3. Slot 0 gets 70 percent of it and the others 50, rounded down: 104 gives 72 and 52.
  const Case cases[] = {
      // 60 + 2 × (100 / 2) + 20 = 180: 126 for slot 0, 90 for the others
      {"the best", 100, 5, 100, {126, 90, 90}},
      // 60 + 0 + 0: 42 and 30
      {"the worst", 0, 0, 0, {42, 30, 30}},
      // 60 + 2 × (70 / 4) + 10 = 104: 72 and 52
      {"middling", 70, 3, 50, {72, 52, 52}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (u32 seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
      SCOPED_TRACE(seed);
      SeedRandom(seed);
      CGeneral* leader = MakeGeneral(10, m_city, 50, 50, c.wits);
      leader->SetTroopAptitude(0, c.aptitude);
      // 900 soldiers need 60 food, so 1000 rules out hunger and the slots change only by
      // recovering.
      CArmyUnit* army = FieldArmy(0, leader, P(70, 70), {{0, 300}, {0, 300}, {0, 300}}, 1000);
      for (u32 k = 0; k < 3; ++k) {
        army->TroopSlot(k).FlagRef().Set(1);
        army->TroopSlot(k).MoraleField().Assign(c.morale);
      }
      // Looks ahead at the next three draws. Nothing that uses the random generator may come
      // between this line and ConsumeSupplies, which takes one draw per slot in slot order.
      const std::vector<u16> draws = NextDraws(3, 100);
      testing::internal::CaptureStderr();
      army->ConsumeSupplies();
      const std::string told = testing::internal::GetCapturedStderr();
      bool all = true;
      for (u32 k = 0; k < 3; ++k) {
        const bool recovers = draws[k] < c.chances[k];
        EXPECT_EQ(army->TroopSlot(k).IsDisrupted(), !recovers) << "slot " << k;
        all = all && recovers;
      }
      // The message is shown once and only when all three slots have recovered, not once for each
      // slot.
      EXPECT_EQ(Shown(told, 2079), all ? 1 : 0);
      army->Disband(false, true);
    }
  }
}

// ---------------------------------------------------------------- names of formations

TEST_F(ArmyUnitTest, FormationNamesTakeTheFirstRuleThatHolds) {
  CGeneral* king = g_World.General(0);
  MakeGeneral(0, m_city);  // the king stands in the city
  CGeneral* prince = MakeGeneral(11, m_city);
  // Father 0 refers to general 0, the king, which makes this general a prince for the naming
  // rules.
  prince->FatherField() = 0;
  CGeneral* general = MakeGeneral(12, m_city);
  const CMapPoint sea = P(100, 100);
  At(sea).LandTypeAssign(kLandOcean);
  enum Who { kGeneral, kKing, kPrince };
  struct Case {
    Who who;
    u8 culture;
    u8 area;  // the origin region
    bool atSea;
    std::initializer_list<Slot> slots;
    const char* name;
  };
  // Sea comes before troops: the king's three slots of branch 12 are still named a navy there. The
  // order of slots matters as well, since 13, 10, 15 and 10, 13, 15 get different names. Some
  // names need more than one slot: a single slot of branch 1 or 11 falls through to "군", the name
  // used when no other rule fits, also for an army without troops.
  const Case cases[] = {
      {kGeneral, 6, 36, true, {{4, 100}}, "바이킹"},
      {kGeneral, 6, 36, true, {{0, 100}}, "해군"},
      {kKing, 2, 20, true, {{12, 100}, {12, 100}, {12, 100}}, "해군"},
      {kGeneral, 2, 20, false, {{17, 100}, {17, 100}, {17, 100}}, "기마군단"},
      {kGeneral, 1, 20, false, {{17, 100}, {17, 100}, {17, 100}}, "기병단"},
      {kGeneral, 0, 20, false, {{16, 100}, {16, 100}, {16, 100}}, "무사단"},
      {kGeneral, 0, 20, false, {{3, 100}, {3, 100}, {3, 100}}, "승병단"},
      {kKing, 1, 20, false, {{5, 100}, {5, 100}, {5, 100}}, "암살병단"},
      {kKing, 1, 20, false, {{12, 100}, {10, 100}, {13, 100}}, "근위기사단"},
      {kPrince, 1, 20, false, {{12, 100}, {10, 100}, {13, 100}}, "근위기사단"},
      {kGeneral, 1, 20, false, {{12, 100}, {10, 100}, {13, 100}}, "기사단"},
      {kGeneral, 6, 20, false, {{12, 100}, {6, 100}}, "십자기사단"},
      {kKing, 1, 20, false, {{11, 100}, {10, 100}}, "근위중장기병단"},
      {kGeneral, 1, 20, false, {{11, 100}, {10, 100}}, "중장기병단"},
      {kGeneral, 1, 20, false, {{11, 100}}, "군"},
      {kKing, 1, 20, false, {{19, 100}, {19, 100}, {19, 100}}, "근위상병단"},
      {kGeneral, 1, 20, false, {{19, 100}, {19, 100}, {19, 100}}, "상병단"},
      {kKing, 1, 20, false, {{1, 100}, {1, 100}}, "근위중장병단"},
      {kGeneral, 1, 20, false, {{1, 100}, {1, 100}}, "중장병단"},
      {kGeneral, 1, 20, false, {{1, 100}}, "군"},
      {kKing, 1, 20, false, {{10, 100}, {13, 100}, {15, 100}}, "근위기병단"},
      {kGeneral, 1, 20, false, {{10, 100}, {13, 100}, {15, 100}}, "기병단"},
      {kGeneral, 1, 20, false, {{13, 100}, {10, 100}, {15, 100}}, "가터기사단"},
      {kKing, 1, 20, false, {{2, 100}, {7, 100}, {14, 100}}, "근위궁병단"},
      {kGeneral, 1, 20, false, {{2, 100}, {7, 100}, {14, 100}}, "궁병단"},
      {kKing, 1, 20, false, {{0, 100}, {2, 100}, {8, 100}}, "근위병단"},
      {kGeneral, 1, 20, false, {{0, 100}, {2, 100}, {8, 100}}, "군"},
      {kGeneral, 6, 20, false, {{6, 100}}, "십자군"},
      {kGeneral, 5, 20, false, {{6, 100}}, "군"},
      {kGeneral, 1, 20, false, {}, "군"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGeneral* leader = c.who == kKing ? king : c.who == kPrince ? prince : general;
    OfCulture(leader, c.area, c.culture);
    CArmyUnit* army = FieldArmy(0, leader, c.atSea ? sea : P(70, 70), c.slots);
    EXPECT_STREQ(army->FormationName(), c.name);
    army->Disband(false, true);
    // The general is not made anew in each pass, so he is put back in the city for the next army
    // to take.
    m_city->AddGeneral(leader, false);
  }
  // The point stands in for the army's position.
  CArmyUnit* army = FieldArmy(0, general, P(70, 70), {{0, 100}});
  // The army stands on land and still gets the navy name, so the given point decides and not the
  // army's own position.
  EXPECT_STREQ(army->FormationName(sea), "해군");
  EXPECT_STREQ(army->FormationName(P(71, 70)), "군");
  EXPECT_STREQ(army->FormationName(P(-5, 900)), "군");  // off the map: no sea
}

}  // namespace
