// Moves: the orders of a path, the step with its blocks, bumps and walls, and the ambush.
#include "battle/commands/commands_fixture.h"

namespace {

class MoveTest : public CommandsTest {
 protected:
  static WarOrderArg Cell(s16 x, s16 y) { return PackCell(x, y); }
  // The move of the corps along the cells, then the stop order.
  void QueueSteps(CWarCorps* c, std::initializer_list<CMapPoint> cells) {
    // QueuePath empties the list it is given, so the path is built afresh for each call.
    CMapPointList path;
    for (const CMapPoint& p : cells) path.AddCopy(p);
    Queue().QueuePath(path, 4, c);
    Queue().EnqueueStop();
  }
  // The cast is unchecked: the cell asked about must hold a corps or nothing.
  CWarCorps* OccupantOf(s16 x, s16 y) const {
    return static_cast<CWarCorps*>(m_field->Cell(CMapPoint(x, y)).Occupant());
  }
};

}  // namespace

TEST_F(MoveTest, QueuePathOnAnLShapedPath) {
  CWarCorps* c = A(0);
  MoveTo(c, CMapPoint(5, 5));
  c->SetFacing(kWarNorth);
  CMapPointList path;
  path.AddCopy(CMapPoint(6, 5));
  path.AddCopy(CMapPoint(7, 5));
  path.AddCopy(CMapPoint(7, 6));
  Queue().QueuePath(path, kWarWest, c);
  EXPECT_TRUE(path.IsEmpty());
  // Each entry is an order type and its argument; 1.3 and 1.4 are the events around the move. The
  // corps faces north, so it turns east (18:1) before the first step and south (18:2) only where
  // the path bends. The last turn, to the west (18:3), is the closing direction passed in.
  EXPECT_EQ(Orders(), "1.3:-1 18:1 1:6,5 1:7,5 18:2 1:7,6 18:3 1.4:-1");
  // A rampaging corps reveals the hidden enemies beside it once the move is done.
  Queue().Clear();
  c->SetState(CWarCorps::kRampaging);
  path.AddCopy(CMapPoint(6, 5));
  Queue().QueuePath(path, 4, c);
  EXPECT_EQ(Orders(), "1.3:-1 18:1 1:6,5 1.4:-1 48:0");
  // An empty path only turns; toward a point the last cell's direction is taken.
  Queue().Clear();
  c->SetState(CWarCorps::kNormal);
  Queue().QueuePath(path, kWarSouth, c);
  // Queuing does not turn the corps, so it still faces north here. North to south is a half turn,
  // made as two quarter turns by way of the west.
  EXPECT_EQ(Orders(), "18:3 18:2");
  Queue().Clear();
  path.AddCopy(CMapPoint(5, 4));
  Queue().QueueMoveToward(path, CMapPoint(5, 0), c);
  EXPECT_EQ(Orders(), "1.3:-1 1:5,4 1.4:-1");
  Queue().Clear();
  path.AddCopy(CMapPoint(5, 4));
  Queue().QueueMoveToward(path, CMapPoint(5, 4), c);
  // The point is the last cell itself and gives no direction of its own, so the result is the same
  // as for a point farther north.
  EXPECT_EQ(Orders(), "1.3:-1 1:5,4 1.4:-1");
}

TEST_F(MoveTest, TheStepAsATable) {
  struct Case {
    const char* what;
    int ahead;  // what stands on (6, 5): 0 nothing, 1 a visible enemy, 2 a friend, 3 a hidden enemy
    bool rampaging = false;
    int attacks = 2;
    int beyond = 0;  // on (7, 5): 0 nothing, 1 a visible enemy
    CMapPoint end{7, 5};  // where the mover ends
    // An empty string also means that the row is run to its end. Otherwise the queue is compared
    // after a single pass, before the orders put in by that pass can run.
    const char* left = "";  // the queue after the passes
  };
  const Case cases[] = {
      {"a clear path", 0},
      {"a visible enemy ahead stops the move", 1, false, 2, 0, {5, 5}},
      {"a friend's cell is passed through", 2},
      {"cut short on a friend's cell: back to the last cell held", 2, false, 2, 1, {5, 5}},
      {"a rampaging corps charges what stands there", 2, true, 2, 0, {5, 5}, "4:A1 0:0"},
      {"a rampaging corps without attacks reveals", 2, true, 0, 0, {5, 5}, "48:0 1.4:-1 0:0"},
      {"a hidden enemy on the cell strikes, the mover stays", 3, false, 2, 0, {5, 5}, "23:A0 0:0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CWarCorps* m = A(0);
    MoveTo(m, CMapPoint(5, 5));
    m->SetFacing(kWarEast);
    m->SetFlag(CWarCorps::kMovementLeftMask, 10);
    m->SetFlag(CWarCorps::kAttacksLeftMask, static_cast<u32>(c.attacks));
    m->SetState(c.rampaging ? CWarCorps::kRampaging : CWarCorps::kNormal);
    // Only the friend's rows use A1; the rows with an enemy ahead, visible or hidden, use D0.
    CWarCorps* ahead = c.ahead == 2 ? A(1) : D(0);
    D(0)->SetFlag(CWarCorps::kHiddenMask, c.ahead == 3 ? 1 : 0);
    if (c.ahead != 0) MoveTo(ahead, CMapPoint(6, 5));
    if (c.beyond == 1) MoveTo(D(1), CMapPoint(7, 5));
    Queue().Clear();
    // Two steps are queued so that a block on the first cell also shows whether the second step is
    // dropped. In the row with an enemy beyond, the mover passes over A1 on (6, 5), finds D1 on
    // (7, 5) and ends on (5, 5), the last cell it held itself.
    Queue().Enqueue(kOrderMove, Cell(6, 5), m);
    Queue().Enqueue(kOrderMove, Cell(7, 5), m);
    Queue().EnqueueStop();
    Queue().Step();
    if (std::string(c.left).empty()) {
      while (Queue().Step()) {
      }
    }
    EXPECT_EQ(m->Position(), c.end);
    EXPECT_EQ(OccupantOf(c.end.x, c.end.y), m) << "the mover holds its cell alone";
    if (c.ahead != 0) {
      // A mover passing through must not write itself into the friend's cell, or the friend would
      // stand on a cell that no longer names it.
      EXPECT_EQ(OccupantOf(6, 5), ahead) << "the cell ahead keeps its occupant";
    }
    EXPECT_EQ(Orders(), c.left);
    if (c.ahead == 3) {
      EXPECT_FALSE(D(0)->IsHidden());
    }
    // Back to the starting lines.
    Queue().Clear();
    m->SetState(CWarCorps::kNormal);
    MoveTo(m, CMapPoint(0, 13));
    MoveTo(A(1), CMapPoint(1, 13));
    MoveTo(D(0), CMapPoint(0, 14));
    MoveTo(D(1), CMapPoint(1, 14));
    // The three cells are emptied directly so that no occupant of this row blocks the mover in the
    // next.
    m_field->Cell(CMapPoint(5, 5)).OccupantField() = nullptr;
    m_field->Cell(CMapPoint(6, 5)).OccupantField() = nullptr;
    m_field->Cell(CMapPoint(7, 5)).OccupantField() = nullptr;
  }
}

TEST_F(MoveTest, TheWallCrossingChance) {
  struct Case {
    u32 movement;
    u8 aptitude;
    bool item;
    bool hidden;
    u16 chance;
  };
  // The item halves the chance and rounds down, 180 to 90 and 9 to 4. A hidden enemy on the far
  // cell brings it to 0 whatever the movement and aptitude.
  const Case cases[] = {
      {1, 0, false, false, 0},    {19, 4, false, false, 180}, {19, 4, true, false, 90},
      {19, 4, false, true, 0},    {3, 1, false, false, 9},    {3, 1, true, false, 4},
  };
  CWarCorps* c = A(0);
  MoveTo(c, CMapPoint(5, 5));
  MoveTo(D(0), CMapPoint(6, 5));
  // The item is given to and taken from the enemy leader's nation, so that nation is set as the
  // battle's side nation for the comparison. It is cleared at the end because g_World outlives the
  // test.
  g_World.Battle().SideNationField() = m_enemyLeader->Nation();
  for (const Case& k : cases) {
    c->SetFlag(CWarCorps::kMovementLeftMask, k.movement);
    m_leader->SetTroopAptitude(0, k.aptitude);
    // The remainder keeps the index inside the item table; the code 34 is then written to
    // whichever entry that gives.
    const u32 item = 34 % kCultureItemCount;
    g_World.CultureItem(item)->CodeField() = 34;
    if (k.item) m_enemyLeader->Nation()->GiveCultureItem(item);
    else m_enemyLeader->Nation()->TakeCultureItem(item);
    D(0)->SetFlag(CWarCorps::kHiddenMask, k.hidden ? 1 : 0);
    EXPECT_EQ(CWarOrderQueue::WallCrossingChance(c, CMapPoint(6, 5)), k.chance)
        << k.movement << " points, aptitude " << int(k.aptitude);
  }
  g_World.Battle().SideNationField() = nullptr;
}

TEST_F(MoveTest, AFailedCrossingRevealsTheHiddenEnemyAndTellsThePlayer) {
  CWarCorps* c = A(0);
  m_leader->GainSpecialty(10);
  MoveTo(c, CMapPoint(5, 5));
  c->SetFacing(kWarEast);
  m_field->EdgeRef(CMapPoint(5, 5), kWarEast).Set(CWarEdge::kWall);
  MoveTo(D(0), CMapPoint(6, 5));
  // A hidden enemy behind the wall makes the chance 0, as in the table above, so the crossing
  // fails whatever is drawn.
  Hide(D(0));
  Queue().Enqueue(kOrderMove, Cell(6, 5), c);
  Queue().Enqueue(kOrderMove, Cell(7, 5), c);
  Queue().EnqueueStop();
  const u32 before = RandomState();
  EXPECT_TRUE(Queue().Step());
  EXPECT_EQ(DrawsBetween(before, RandomState()), 1) << "the roll is made at chance 0";
  EXPECT_EQ(c->Position(), CMapPoint(5, 5));
  // A failed crossing takes the remaining movement and ends the corps' turn. The second step is
  // dropped too, which leaves the stop order at the front.
  EXPECT_EQ(c->MovementLeft(), 0);
  EXPECT_TRUE(c->IsDone());
  EXPECT_FALSE(D(0)->IsHidden());
  EXPECT_EQ(Queue().Phase(), 2);
  EXPECT_EQ(Orders().substr(0, 3), "0:0");
  // The order stays in phase 2 for one more pass, which is where a notice would appear. Display is
  // switched on just for that pass, to show that a corps of no player's nation gets none.
  SetShown(true);
  s_boxes.clear();
  EXPECT_TRUE(Queue().Step());
  EXPECT_EQ(Queue().Phase(), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{}) << "not a player's unit";
  EXPECT_FALSE(Queue().Step());
  EXPECT_TRUE(Queue().IsEmpty());
}

TEST_F(MoveTest, ThreeHiddenNeighboursStrikeInInitiativeOrder) {
  CWarCorps* m = A(0);
  // 1000 men against three corps of 50 keep the mover on its feet, so that each of the ambushers
  // gets to strike.
  SlotOf(m).SoldiersField().Assign(1000);
  MoveTo(m, CMapPoint(5, 6));
  m->SetFacing(kWarEast);
  // North, east and south of (6, 6); east and south are equal and below north.
  MoveTo(D(0), CMapPoint(7, 6));
  MoveTo(D(1), CMapPoint(6, 7));
  MoveTo(D(2), CMapPoint(6, 5));
  for (u32 i = 0; i < 3; ++i) {
    Hide(D(i));
    SlotOf(D(i)).SoldiersField().Assign(50);
  }
  SetInitiative(D(0), 20);
  SetInitiative(D(1), 20);
  SetInitiative(D(2), 30);
  CWarCorpsList found;
  // The mover is put on (6, 6) just to ask for the list and then taken back for the real move.
  // Collecting must leave the ambushers hidden, since the step has to find them again.
  MoveTo(m, CMapPoint(6, 6));
  EXPECT_TRUE(Queue().CollectAmbushers(m, found));
  ASSERT_EQ(found.GetCount(), 3);
  // D2 comes first with 30. D0 and D1 are level at 20, and the eastern neighbour goes before the
  // southern one.
  EXPECT_EQ(found.GetAt(0), D(2));
  EXPECT_EQ(found.GetAt(1), D(0));
  EXPECT_EQ(found.GetAt(2), D(1));
  MoveTo(m, CMapPoint(5, 6));

  SetShown(true);
  QueueSteps(m, {CMapPoint(6, 6), CMapPoint(7, 7)});
  Queue().Step();  // the start event
  Queue().Step();  // the step
  // Each engagement has the ambusher as its acting corps and the mover as its argument. The step
  // to (7, 7) is gone from the queue.
  EXPECT_EQ(Orders(), "23:A0 23:A0 23:A0 0:0");
  EXPECT_EQ(Queue().GetAt(0)->m_corps, D(2));
  EXPECT_EQ(Queue().GetAt(1)->m_corps, D(0));
  EXPECT_EQ(Queue().GetAt(2)->m_corps, D(1));
  const std::string shown = Portraits([&] { Run(); });
  EXPECT_EQ(Count(shown, "M3094"), 1);
  EXPECT_EQ(Count(shown, "M3095"), 3);
  for (u32 i = 0; i < 3; ++i) EXPECT_FALSE(D(i)->IsHidden());
  EXPECT_TRUE(m->IsDone());
  EXPECT_LT(m->Soldiers(), 1000);
}

TEST_F(MoveTest, AMoveOntoWaterOnlyRevealsTheAmbushers) {
  CWarCorps* m = A(0);
  MoveTo(m, CMapPoint(5, 6));
  m_field->Cell(CMapPoint(6, 6)).SetFromLayout(0, 0, 0, CWarCell::kMarkWater);
  MoveTo(D(0), CMapPoint(7, 6));
  MoveTo(D(1), CMapPoint(6, 7));
  Hide(D(0));
  Hide(D(1));
  QueueSteps(m, {CMapPoint(6, 6)});
  Run();
  EXPECT_EQ(m->Position(), CMapPoint(6, 6));
  EXPECT_TRUE(m->IsAboard());
  EXPECT_FALSE(D(0)->IsHidden());
  EXPECT_FALSE(D(1)->IsHidden());
  EXPECT_EQ(m->Soldiers(), 500) << "no engagement";
}

TEST_F(MoveTest, AHiddenCorpsShowsItselfBesideAVisibleEnemy) {
  CWarCorps* m = A(0);
  MoveTo(m, CMapPoint(5, 6));
  Hide(m);
  MoveTo(D(0), CMapPoint(7, 6));
  // The threat marks are rebuilt for the mover once D0 stands in place, since they depend on where
  // the enemies are. The castle case below resets them without marking again, so there the cell
  // alone makes the corps show itself.
  m_field->ResetSearch();
  m_field->MarkThreats(m);
  QueueSteps(m, {CMapPoint(6, 6)});
  Run();
  EXPECT_EQ(m->Position(), CMapPoint(6, 6));
  EXPECT_FALSE(m->IsHidden());
  // Into the castle.
  MoveTo(D(0), CMapPoint(0, 14));
  m_field->ResetSearch();
  m_field->Cell(CMapPoint(6, 5)).SetFromLayout(0, 0, 0, CWarCell::kMarkCastle);
  Hide(m);
  QueueSteps(m, {CMapPoint(6, 5)});
  Run();
  EXPECT_EQ(m->Position(), CMapPoint(6, 5));
  EXPECT_FALSE(m->IsHidden());
}

TEST_F(MoveTest, AnOrderOfNoCorpsOrOfACorpsOffTheFieldChangesNothing) {
  CWarCorps* m = A(0);
  MoveTo(m, CMapPoint(5, 6));
  m->SetFlag(CWarCorps::kOnFieldMask, 0);
  const u32 state = RandomState();
  // The cast gives both elements one type, which the braced list needs. Each corps is tried as the
  // mover and as the target of an engagement; either order must end in one pass at phase 0 without
  // a draw.
  for (CWarCorps* c : {m, static_cast<CWarCorps*>(nullptr)}) {
    Queue().Enqueue(kOrderMove, Cell(6, 6), c);
    Queue().Enqueue(kOrderEngagement, reinterpret_cast<WarOrderArg>(c), D(0));
    EXPECT_TRUE(Queue().Step());
    EXPECT_EQ(Queue().Phase(), 0);
    EXPECT_TRUE(Queue().Step());
    EXPECT_EQ(Queue().Phase(), 0);
  }
  EXPECT_EQ(m->Position(), CMapPoint(5, 6));
  EXPECT_EQ(RandomState(), state);
}

TEST_F(MoveTest, APlayersFailedCrossingShowsTheNotice) {
  CWarCorps* c = A(0);
  m_leader->GainSpecialty(10);
  MoveTo(c, CMapPoint(5, 5));
  m_field->EdgeRef(CMapPoint(5, 5), kWarEast).Set(CWarEdge::kWall);
  // One point of movement and aptitude 0 give a chance of 0 in the table above, so the crossing
  // fails on any roll.
  c->SetFlag(CWarCorps::kMovementLeftMask, 1);
  m_leader->SetTroopAptitude(0, 0);
  // The notice is for a player's corps alone, so the leader's nation takes a player slot. The slot
  // is emptied at the end because g_World outlives the test.
  g_World.SetPlayerSlot(0, m_leader->Nation());
  SetShown(true);
  QueueSteps(c, {CMapPoint(6, 5), CMapPoint(7, 5)});
  s_boxes.clear();
  s_sounds.clear();
  Run();
  EXPECT_EQ(c->Position(), CMapPoint(5, 5));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"3096/-1"});
  EXPECT_EQ(s_sounds, std::vector<int>{1});
  g_World.SetPlayerSlot(0, nullptr);
}

TEST_F(MoveTest, AnUnseenEngagementTakesOnePhaseAPassAndItsDraws) {
  CWarCorps* m = A(0);
  MoveTo(m, CMapPoint(6, 6));
  MoveTo(D(0), CMapPoint(6, 5));
  Hide(D(0));
  Hide(m);
  // A burning mover is not shocked: the blow draws the morale exchange alone.
  m->SetMark(CWarFieldObject::kMarkBurning, true);
  const u8 facing = D(0)->Facing();
  Queue().Enqueue(kOrderEngagement, reinterpret_cast<WarOrderArg>(m), D(0));
  Queue().EnqueueStop();
  std::vector<int> draws;
  std::vector<int> phases;
  for (int i = 0; i < 5; ++i) {
    const u32 before = RandomState();
    EXPECT_TRUE(Queue().Step());
    draws.push_back(DrawsBetween(before, RandomState()));
    phases.push_back(Queue().Phase());
  }
  // The blow falls in the third pass, with one draw for each side's morale; the other four passes
  // only move the phase on.
  EXPECT_EQ(draws, (std::vector<int>{0, 0, 2, 0, 0}));
  EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 4, 0}));
  EXPECT_FALSE(D(0)->IsHidden());
  EXPECT_FALSE(m->IsHidden());
  EXPECT_EQ(D(0)->Facing(), facing) << "unseen, the ambusher does not turn";
  // The mover is turned to face its ambusher even when nothing is shown.
  EXPECT_EQ(m->Facing(), OppositeWarDirection(facing));
  EXPECT_TRUE(m->IsDone());
  EXPECT_LT(m->Soldiers(), 500);
  EXPECT_FALSE(Queue().Step());
}
