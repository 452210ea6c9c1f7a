// The movement range: its start, enemies' cells, move-ending steps, the order of equal
// distances, the targets a computer's corps marks, wall breaching, the view of another corps
// and the paths built from a range.
#include <gtest/gtest.h>

#include "battle/field/search_fixture.h"

namespace {

constexpr u16 kInRange = CWarCell::kSearchInRange;
constexpr u16 kEnding = CWarCell::kSearchMoveEnding;

using MoveRangeTest = FieldSearchTest;

}  // namespace

// With no movement the range is still not empty: the start is in it at distance 0, while its
// neighbour keeps kUnreached.
TEST_F(MoveRangeTest, NoMovementReachesOnlyItsOwnCell) {
  CWarCorps* corps = One(true, 0, P(7, 7), 0);
  m_field->ComputeMoveRange(*corps);
  // Read before BuildPath, which writes its path into the same list and leaves it empty for a path
  // to the start.
  EXPECT_EQ(RangeList(), std::vector<std::string>{"7,7"});
  EXPECT_EQ(CellsWith(kInRange), std::vector<std::string>{"7,7"});
  EXPECT_EQ(Dist(7, 7), 0);
  EXPECT_EQ(Dist(8, 7), CWarField::kUnreached);
  EXPECT_EQ(m_field->BuildPath(*corps, P(7, 7)), 0);
  EXPECT_TRUE(m_field->RangeList().IsEmpty());
}

TEST_F(MoveRangeTest, VisibleEnemyBlocksAndHiddenEnemyEntersTheRange) {
  CWarCorps* corps = One(true, 0, P(7, 7));
  std::vector<CWarCorps*> enemies = Side(false, {{0, P(8, 7)}, {0, P(6, 7)}});
  // Set before the search, because it decides how the cell is treated: the enemy without the flag
  // blocks its cell, the one with it does not.
  enemies[1]->SetFlag(CWarCorps::kHiddenMask, 1);
  m_field->ComputeMoveRange(*corps);
  // 127 stands for a step that cannot be made, so (8, 7) gets no distance.
  EXPECT_EQ(m_field->MoveStepCost(*corps, P(7, 7), kWarEast), 127);
  EXPECT_FALSE(Has(8, 7, kInRange));
  EXPECT_EQ(Dist(8, 7), CWarField::kUnreached);
  // Beside the visible enemy every step costs 3 more: 2 + 3.
  EXPECT_TRUE(Has(6, 7, kInRange));
  // (6, 7) is two cells from the visible enemy, so the extra 3 comes from the cell being left, (7,
  // 7).
  EXPECT_EQ(Dist(6, 7), 5);
  // The computer's corps may strike the visible enemy in contact.
  EXPECT_TRUE(enemies[0]->HasMark(CWarFieldObject::kMarkMeleeTarget));
  EXPECT_TRUE(enemies[0]->HasMark(CWarFieldObject::kMarkContactTarget));
  // Its cell is in range, yet the hidden enemy gets no mark; a mark would give its place away.
  EXPECT_FALSE(enemies[1]->HasMark(CWarFieldObject::kMarkMeleeTarget));
}

TEST_F(MoveRangeTest, MoveEndingStepReachesTheAllowance) {
  // Embarking costs -4: from (7, 7) at distance 6 with allowance 10, 6 + 4 <= 10.
  struct Case {
    const char* what;
    u32 left;
    u16 water;  // the distance of (8, 7)
  };
  const Case cases[] = {
      {"4 is less than 5 movement left", 5, 10},
      {"4 is not less than 4 movement left", 4, CWarField::kUnreached},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The day list holds pointers to corps of the armies, so it is emptied before the armies are
    // deleted.
    m_day.RemoveAll();
    m_armies.DeleteAll();
    Build({"........~~~~~~~", "........~~~~~~~", "........~~~~~~~", "........~~~~~~~", "........~~~~~~~",
           "........~~~~~~~", "........~~~~~~~", "........~~~~~~~", "........~~~~~~~", "........~~~~~~~",
           "........~~~~~~~", "........~~~~~~~", "........~~~~~~~", "........~~~~~~~", "........~~~~~~~"});
    CWarCorps* corps = One(true, 0, P(4, 7));
    // The search spreads by the day's allowance of 10, which is why (7, 7) is at 6 even with 4 or
    // 5 left; the movement left decides only the move-ending step.
    SetMovement(corps, 10, c.left);
    m_field->ComputeMoveRange(*corps);
    EXPECT_EQ(Dist(7, 7), 6);
    EXPECT_FALSE(Has(7, 7, kEnding));
    EXPECT_EQ(Dist(8, 7), c.water);
    const bool reached = c.water != CWarField::kUnreached;
    EXPECT_EQ(Has(8, 7, kInRange), reached);
    EXPECT_EQ(Has(8, 7, kEnding), reached);
    // Not expanded further; from (7, 6) at 8 the allowance is passed.
    EXPECT_EQ(Dist(9, 7), CWarField::kUnreached);
    EXPECT_EQ(Dist(8, 6), CWarField::kUnreached);
  }
}

TEST_F(MoveRangeTest, EqualDistancesAreExpandedInQueueOrder) {
  // The start queues north, east, south, west; each diagonal cell keeps the way of the one of
  // its two neighbours queued first.
  CWarCorps* corps = One(true, 0, P(7, 7));
  m_field->ComputeMoveRange(*corps);
  // Two steps of 2 either way. The second neighbour offers the same 4, and an equal distance does
  // not replace the way already kept.
  EXPECT_EQ(Dist(8, 6), 4);
  // CameFrom points back at the cell the step was made from: west of (8, 6) is (7, 6).
  EXPECT_EQ(CameFrom(8, 6), kWarWest);   // from (7, 6), not (8, 7)
  EXPECT_EQ(CameFrom(8, 8), kWarNorth);  // from (8, 7), not (7, 8)
  EXPECT_EQ(CameFrom(6, 8), kWarEast);   // from (7, 8), not (6, 7)
  EXPECT_EQ(CameFrom(6, 6), kWarEast);   // from (7, 6), not (6, 7)
}

// BuildPath follows the ways back from the target and lists the cells from the first step to the
// target, without the start; it returns their number. The search results stay, so several paths
// can be built from one range.
TEST_F(MoveRangeTest, BuildPathAlongTheRange) {
  CWarCorps* corps = One(true, 0, P(7, 7), 6);
  m_field->ComputeMoveRange(*corps);
  EXPECT_EQ(m_field->BuildPath(*corps, P(7, 4)), 3);
  EXPECT_EQ(RangeList(), (std::vector<std::string>{"7,6", "7,5", "7,4"}));
  EXPECT_EQ(m_field->BuildPath(*corps, P(8, 6)), 2);
  EXPECT_EQ(RangeList(), (std::vector<std::string>{"7,6", "8,6"}));
  EXPECT_EQ(m_field->BuildPath(*corps, P(7, 7)), 0);
  EXPECT_TRUE(m_field->RangeList().IsEmpty());
}

TEST_F(MoveRangeTest, BuildPathStopsAtUnreachedCellsAndDamagedWays) {
  CWarCorps* corps = One(true, 0, P(7, 7), 4);
  m_field->ComputeMoveRange(*corps);
  // (7, 4) carries a way back but lies beyond the allowance.
  EXPECT_EQ(CameFrom(7, 4), kWarSouth);
  // A way back is no proof of reach: at three steps of 2 the cell passes the allowance of 4, so
  // BuildPath refuses it instead of returning 3.
  EXPECT_EQ(m_field->BuildPath(*corps, P(7, 4)), 0);
  EXPECT_TRUE(m_field->RangeList().IsEmpty());
  // Two reached cells pointing at each other would be followed for ever.
  m_field->Distances()[WarCellIndex(P(2, 2))] = 3;
  m_field->Distances()[WarCellIndex(P(3, 2))] = 3;
  m_field->Cell(P(2, 2)).SetCameFrom(kWarEast);
  m_field->Cell(P(3, 2)).SetCameFrom(kWarWest);
  // The ways back lead from (2, 2) to (3, 2) and back again without meeting the start; the walk
  // has to end and leave no partial path in the list.
  EXPECT_EQ(m_field->BuildPath(*corps, P(2, 2)), 0);
  EXPECT_TRUE(m_field->RangeList().IsEmpty());
}

TEST_F(MoveRangeTest, ArcherMarksFiringPositionsOnlyForTheComputer) {
  struct Case {
    const char* what;
    bool player;
    bool delegated;
    bool marked;
  };
  const Case cases[] = {
      {"the computer's corps", false, false, true},
      {"a player's corps", true, false, false},
      {"a player's corps delegated", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_day.RemoveAll();
    m_armies.DeleteAll();
    g_World.SetPlayerSlot(0, c.player ? m_leader->Nation() : nullptr);
    CWarCorps* archer = One(true, 7, P(7, 7), 4);
    archer->SetFlag(CWarCorps::kDelegatedMask, c.delegated ? 1 : 0);
    // The archer can go two cells and shoot two, so (7, 5) is the one cell of its range with the
    // enemy within reach; from (7, 6) it is three cells away.
    CWarCorps* enemy = One(false, 0, P(7, 3));
    m_field->ComputeMoveRange(*archer);
    EXPECT_EQ(enemy->HasMark(CWarFieldObject::kMarkRangedTarget), c.marked);
    EXPECT_EQ(CellsWith(CWarCell::kSearchFiringPosition),
              c.marked ? std::vector<std::string>{"7,5"} : std::vector<std::string>{});
  }
  // The last case leaves the nation in the slot, and g_World outlives this test.
  g_World.SetPlayerSlot(0, nullptr);
}

TEST_F(MoveRangeTest, WallBreachingReachesTheCellBeyond) {
  SetSiege(true);
  m_leader->SiegeRef().Set(1);
  CWarCorps* corps = One(true, 0, P(7, 10), 6);
  // The wall spans the whole width of the field, so (7, 9) cannot be reached by walking round it.
  for (int x = 0; x < kWarFieldSize; ++x) Wall(P(x, 10), kWarNorth);
  m_field->ComputeMoveRange(*corps);
  EXPECT_TRUE(Has(7, 9, kInRange) && Has(7, 9, kEnding));
  // An open step would give 2; breaching raises the distance to the whole allowance, 6, and so
  // ends the move.
  EXPECT_EQ(Dist(7, 9), 6);
  EXPECT_EQ(CameFrom(7, 9), kWarSouth);
  EXPECT_EQ(RangeList().back(), "7,9");
  // Having moved, it cannot.
  SetMovement(corps, 6, 4);
  m_field->ComputeMoveRange(*corps);
  EXPECT_FALSE(Has(7, 9, kInRange));
  m_leader->SiegeRef().Set(0);
  // The full movement is given back, so this refusal comes from the leader's siege value alone.
  SetMovement(corps, 6, 6);
  m_field->ComputeMoveRange(*corps);
  EXPECT_FALSE(Has(7, 9, kInRange));
}

TEST_F(MoveRangeTest, ViewRangeOfAnotherCorps) {
  g_World.TroopBranch(7)->AttacksField() = 1;
  CWarCorps* viewer = One(true, 0, P(1, 1));
  CWarCorps* corps = One(false, 7, P(7, 7));
  SetMovement(corps, 10, 6);
  // With no attack left, the firing range expected further down can only come from a full day's
  // attacks.
  corps->SetFlag(CWarCorps::kAttacksLeftMask, 0);
  corps->SetFlag(CWarCorps::kHiddenMask, 1);
  // This flag has to survive the clearing of search results, which removes the range flags.
  m_field->Cell(P(0, 0)).SetSearch(CWarCell::kSearchKept);
  m_field->ComputeViewRange(*corps, viewer);
  EXPECT_TRUE(CellsWith(kInRange).empty());
  EXPECT_TRUE(CellsWith(CWarCell::kSearchInFiringRange).empty());
  EXPECT_EQ(CellsWith(CWarCell::kSearchKept), std::vector<std::string>{"0,0"});
  // Whatever values the view is computed with, the corps itself must keep its own: 10 for the day,
  // 6 left and no attack.
  EXPECT_EQ(corps->DayMovement(), 10);
  EXPECT_EQ(corps->MovementLeft(), 6);
  EXPECT_EQ(corps->AttacksLeft(), 0);

  // Seen by its own side: the movement left is the allowance and a day's attacks give the
  // firing range.
  corps->SetFlag(CWarCorps::kHiddenMask, 0);
  // The limit is now the 6 left, not the day's 10: (7, 4) at three steps of 2 is in, (7, 3) at 8
  // is out.
  m_field->ComputeViewRange(*corps, viewer);
  EXPECT_EQ(Dist(7, 4), 6);
  EXPECT_TRUE(Has(7, 4, kInRange));
  EXPECT_EQ(Dist(7, 3), CWarField::kUnreached);
  EXPECT_TRUE(Has(7, 5, CWarCell::kSearchInFiringRange));
  // Four cells at one step from (7, 7) and eight at two steps.
  EXPECT_EQ(CellsWith(CWarCell::kSearchInFiringRange).size(), 12u);
  EXPECT_EQ(corps->DayMovement(), 10);
  EXPECT_EQ(corps->MovementLeft(), 6);
  EXPECT_EQ(corps->AttacksLeft(), 0);
}

TEST_F(MoveRangeTest, RampagingCorpsKeepsToItsSideOfTheWall) {
  // The castle cells fill columns 0 to 6 of rows 4 to 7, so the corps at (3, 5) is inside and (3,
  // 3) is outside.
  Build({"", "", "", "", "ccccccc", "ccccccc", "ccccccc", "ccccccc"});
  CWarCorps* corps = One(true, 0, P(3, 5), 10);
  CWarCorps* other = One(false, 0, P(3, 3));  // outside the castle
  // Rampaging takes both the slot's flag and the corps' own bit; the flag alone is confusion,
  // which costs the corps its turn.
  SlotOf(corps).FlagRef().Set(1);
  corps->SetFlag(CWarCorps::kRampageMask, 1);
  ASSERT_EQ(corps->State(), CWarCorps::kRampaging);
  m_field->ComputeRampageRange(*corps);
  EXPECT_TRUE(Has(3, 4, kInRange));
  EXPECT_FALSE(Has(3, 2, kInRange));
  EXPECT_FALSE(Has(2, 3, kInRange));
  // The cell next to it is in range, beside it and threatened: it may be struck.
  EXPECT_TRUE(other->HasMark(CWarFieldObject::kMarkContactTarget));
}

TEST_F(MoveRangeTest, SiegeAttackerMarksTheGateFromItsRange) {
  Build({"", "", "", "", "", "", "", "", "", ".......G"});
  SetSiege(true);
  // The gate stands at (7, 9). Allowance 4 is two steps of 2, so (7, 12) is the nearest the corps
  // can come.
  CWarCorps* corps = One(true, 22, P(7, 14), 4);
  m_field->ComputeMoveRange(*corps);
  ASSERT_NE(m_field->Gate(), nullptr);
  EXPECT_TRUE(m_field->Gate()->HasMark(CWarFieldObject::kMarkRangedTarget));
  // Range 3 to the cell before the gate, (7, 10): from (7, 12) and (7, 13), not from (7, 14)
  // or (6, 13).
  EXPECT_EQ(CellsWith(CWarCell::kSearchFiringPosition), (std::vector<std::string>{"7,12", "7,13"}));
}

TEST_F(MoveRangeTest, FiringRangeOverlayOnlyWhenShown) {
  CWarCorps* corps = One(true, 7, P(7, 7), 2);
  m_field->ComputeMoveRange(*corps);
  EXPECT_TRUE(CellsWith(CWarCell::kSearchInFiringRange).empty());
  // Only the shown state changes between the two searches, so the twelve cells within two steps
  // come from it alone.
  SetShown(true);
  m_field->ComputeMoveRange(*corps);
  EXPECT_EQ(CellsWith(CWarCell::kSearchInFiringRange).size(), 12u);
  SetShown(false);
}

TEST_F(MoveRangeTest, AdjacentTargets) {
  // This puts the palace at (7, 6) and the gate at (3, 9), facing the corps at (3, 10) to its
  // south.
  Build({"", "", "", "", "", "", ".......P", "", "", "...G"});
  SetSiege(true);
  std::vector<CWarCorps*> own = Side(true, {{0, P(3, 10)}, {0, P(8, 6)}, {0, P(12, 12)}});
  std::vector<CWarCorps*> enemies = Side(false, {{0, P(12, 11)}, {0, P(11, 12)}, {0, P(13, 12)}});
  enemies[1]->SetFlag(CWarCorps::kHiddenMask, 1);
  // The third enemy is visible and next to the corps; closing this edge to contact is all that
  // keeps it from being marked.
  m_field->EdgeRef(P(12, 12), kWarEast).Clear(CWarEdge::kOpenToContact);
  m_field->MarkAdjacentTargets(P(3, 10), *own[0]);
  EXPECT_TRUE(m_field->Gate()->HasMark(CWarFieldObject::kMarkContactTarget));
  // Checked between the calls, since the next one marks the palace.
  EXPECT_FALSE(m_field->Palace()->HasMark(CWarFieldObject::kMarkContactTarget));
  m_field->MarkAdjacentTargets(P(8, 6), *own[1]);
  EXPECT_TRUE(m_field->Palace()->HasMark(CWarFieldObject::kMarkContactTarget));
  m_field->MarkAdjacentTargets(P(12, 12), *own[2]);
  EXPECT_TRUE(enemies[0]->HasMark(CWarFieldObject::kMarkContactTarget));
  EXPECT_FALSE(enemies[1]->HasMark(CWarFieldObject::kMarkContactTarget));  // hidden
  EXPECT_FALSE(enemies[2]->HasMark(CWarFieldObject::kMarkContactTarget));  // across no contact
}
