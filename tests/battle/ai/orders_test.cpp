// The tactician's orders: what QueueCorpsOrder queues for a plan, the commands chosen for a
// target, and the rampaging corps' run.
#include <gtest/gtest.h>

#include "battle/ai/ai_fixture.h"
#include "battle/forces/WarArmy.h"

namespace {

// Reads the order queue in two ways. An order is a string that starts with its number: "0" is the
// stop, "1:x,y" a move, "18:d" a turn, and a command may carry a target, "#" for a corps or "@"
// for a cell. One helper keeps the commands and the stop, the other the cells walked, so a test
// can check the plan and the path separately.
class OrdersTest : public AITest {
 protected:
  // The orders without those of a move along the path (its moves and turns).
  std::vector<std::string> WithoutMoves() const {
    std::vector<std::string> v;
    // rfind from position 0 is a test for a prefix. The colon matters: without it "13:#0" and "16"
    // would be taken for moves.
    for (const std::string& s : Orders())
      if (s.rfind("1:", 0) != 0 && s != "1" && s.rfind("18:", 0) != 0) v.push_back(s);
    return v;
  }
  // The cells of the queued moves, in order.
  std::vector<std::string> MovedCells() const {
    std::vector<std::string> v;
    // A move to 65535,65535 names no cell of the field and is left out of the path. substr(2) cuts
    // off the "1:".
    for (const std::string& s : Orders())
      if (s.rfind("1:", 0) == 0 && s != "1:65535,65535") v.push_back(s.substr(2));
    return v;
  }
};

}  // namespace

// Runs one plan per row from the same position and checks three results: the orders, the cells
// walked and the done flag. The done flag simply follows the last argument, whatever was queued.
TEST_F(OrdersTest, QueueCorpsOrderTable) {
  using V = std::vector<std::string>;
  // One plan and what it must queue. A move, a face or a target that is false here is passed as
  // null or 0.
  struct Case {
    const char* what;
    bool move;       // to (7, 4)
    bool face;       // toward (9, 7)
    u32 command;
    bool withTarget;
    bool done;
    V orders;        // without the move's own orders
    V path;
  };
  // A command that needs a target is dropped without one, but the rest of the plan stands: the
  // attack without a target still turns the corps. The path leaves out the start, so (7, 7) to (7,
  // 4) gives three cells.
  const Case cases[] = {
      {"nothing: only the stop", false, false, 0, false, false, {"0"}, {}},
      {"a turn to face, then the stop", false, true, 0, false, false, {"18:1", "0"}, {}},
      {"an attack on the target", false, true, 2, true, false, {"18:1", "2:#0", "0"}, {}},
      {"encouragement ahead of the move", true, false, 16, false, true, {"16", "0"}, {"7,6", "7,5", "7,4"}},
      {"confusion ahead of the move", true, true, 13, true, false, {"13:#0", "0"}, {"7,6", "7,5", "7,4"}},
      {"an attack follows the move", true, true, 2, true, false, {"2:#0", "0"}, {"7,6", "7,5", "7,4"}},
      {"an attack without a target: only the stop", false, true, 2, false, false, {"18:1", "0"}, {}},
      {"betrayal without a target is dropped", false, false, 15, false, false, {"0"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    CWarCorps* k = One(true, 0, P(7, 7), 10);
    CWarCorps* e = One(false, 0, P(9, 9));
    // Facing north first, so that looking at (9, 7), due east, takes exactly the one turn "18:1".
    k->SetFacing(kWarNorth);
    // The path of a move is laid through the corps' range, so the range must be computed before
    // the order is queued.
    m_field->ComputeMoveRange(*k);
    const CMapPoint target = P(7, 4);
    const CMapPoint face = P(9, 7);
    m_ai.QueueCorpsOrder(*k, c.move ? &target : nullptr, c.face ? &face : nullptr, c.command,
                         c.withTarget ? ObjectArg(e) : 0, c.done);
    // With a move the turns are stripped too, because they mix with those of the path. The turn to
    // face is therefore compared in the rows without a move.
    EXPECT_EQ(c.move ? WithoutMoves() : Orders(), c.orders);
    if (c.move) {
      EXPECT_EQ(MovedCells(), c.path);
    }
    EXPECT_EQ(k->IsDone(), c.done);
    // The stop closes the corps' orders.
    ASSERT_GT(Queue().GetCount(), 0);
    EXPECT_EQ(Queue().GetAt(Queue().GetCount() - 1)->m_corps, k);
  }
}

// A move can be given and still mean none: kOffField and the corps' own cell both leave the corps
// where it stands, and the queue still gets its stop.
TEST_F(OrdersTest, AMoveOffTheFieldOrOntoItsOwnCellIsNoMove) {
  CWarCorps* k = One(true, 0, P(7, 7), 10);
  m_field->ComputeMoveRange(*k);
  const CMapPoint off = CWarAIState::kOffField;
  const CMapPoint own = P(7, 7);
  m_ai.QueueCorpsOrder(*k, &off, nullptr, 0, 0, false);
  EXPECT_EQ(Orders(), std::vector<std::string>{"0"});
  Queue().Clear();
  m_ai.QueueCorpsOrder(*k, &own, &off, 0, 0, false);
  // Facing (15, 15) from (7, 7): the diagonal south-east, one turn from north... two.
  for (const std::string& s : Orders()) EXPECT_TRUE(s == "0" || s.rfind("18:", 0) == 0) << s;
}

// The friend's cell is put in range by hand so that a path can end on it. TrimPathEnd then
// shortens (7, 6), (7, 5) to (7, 6) and returns 1, the number of cells left.
TEST_F(OrdersTest, PathEndsBeforeACellItCannotEnter) {
  std::vector<CWarCorps*> a = Side(true, {{0, P(7, 7)}, {0, P(7, 5)}}, 10);
  CWarCorps* k = a[0];
  m_field->ComputeMoveRange(*k);
  // A friend on the path's end: the end is dropped.
  m_field->Cell(P(7, 5)).SetSearch(CWarCell::kSearchInRange);
  m_field->DistanceMapFrom(*k, true);
  EXPECT_EQ(m_ai.TrimPathEnd(*k, P(7, 5)), 1);
  ASSERT_EQ(m_field->RangeList().GetCount(), 1);
  EXPECT_EQ(Cell(m_field->RangeList().GetAt(0)), "7,6");
}

TEST_F(OrdersTest, AttackCommandFor) {
  SetSiege(true);
  Build({"...............", "......ccc......", "......cPc......"});
  struct Case {
    const char* what;
    u8 branch;
    bool burning;
    bool commander;
    bool allOut;
    bool installation;
    u8 command;
  };
  // The first row sets everything that could lead to another command, a charging branch, a
  // commander and the all-out flag, and the palace still gets the normal attack.
  const Case cases[] = {
      {"the palace is attacked", 13, false, true, true, true, 2},
      {"cavalry charges", 13, false, false, false, false, 4},
      {"never a charge at a burning corps", 13, true, false, false, false, 2},
      {"branch 5 assassinates a commander", 5, false, true, false, false, 11},
      {"branch 5 attacks another corps", 5, false, false, false, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the corps are replaced, because the castle built above must stay. The day's list is
    // emptied before the armies are deleted, so it never points at deleted corps.
    m_day.RemoveAll();
    m_armies.DeleteAll();
    CWarCorps* k = One(true, c.branch, P(7, 7));
    std::vector<CWarCorps*> e = Side(false, {{0, P(1, 1)}, {0, P(3, 3)}});
    // The first corps of a side is its commander's.
    CWarCorps* target = c.commander ? e[0] : e[1];
    target->SetMark(CWarFieldObject::kMarkBurning, c.burning);
    // The cast gives both arms of the choice a common pointer type.
    const CWarFieldObject* t = c.installation ? static_cast<CWarFieldObject*>(m_field->Palace()) : target;
    EXPECT_EQ(CWarAIState::AttackCommandFor(*k, t, c.allOut), c.command);
  }
}

// At the gate the fire command depends on the specialty, the weather and whether the gate burns;
// at the palace a random draw comes on top.
TEST_F(OrdersTest, InstallationFireCommandAtThePalaceHalfTheTime) {
  SetSiege(true);
  Build({"...............", "......ccc......", "......cPc......", "......ccc......", "......cGc......"});
  m_leader->GainSpecialty(9);
  CWarCorps* k = One(true, 7, P(7, 9));
  EXPECT_EQ(CWarAIState::InstallationFireCommand(*k, *m_field->Gate()), kOrderFireArrows);
  int fire = 0;
  // Fixed seeds make the count the same on every run. An even draw over 400 seeds has a standard
  // deviation of 10, so the margin of 40 is four deviations wide.
  for (u32 seed = 1; seed <= 400; ++seed) {
    SeedRandom(seed);
    fire += CWarAIState::InstallationFireCommand(*k, *m_field->Palace()) == kOrderFireArrows;
  }
  EXPECT_NEAR(fire, 200, 40);
  SetWeather(2);
  EXPECT_EQ(CWarAIState::InstallationFireCommand(*k, *m_field->Gate()), kOrderNormalAttack);
  // The weather is put back first, so that the burning alone explains the next normal attack.
  SetWeather(0);
  m_field->Gate()->SetMark(CWarFieldObject::kMarkBurning, true);
  EXPECT_EQ(CWarAIState::InstallationFireCommand(*k, *m_field->Gate()), kOrderNormalAttack);
  EXPECT_EQ(CWarAIState::ArcheryCommand(*k), kOrderFireArrows);
  // Without the specialty the same corps falls back to plain archery.
  m_leader->LoseSpecialty(9);
  EXPECT_EQ(CWarAIState::ArcheryCommand(*k), kOrderArchery);
}

// With no movement and no marked target the rampage comes down to its message and a stop, and the
// corps is done. Otherwise it would be asked again with nothing changed.
TEST_F(OrdersTest, RampagingCorpsWithNothingToHitAndNoRoomIsDone) {
  SetShown(true);
  LoadTexts({{3093, "M3093 {string1}"}});
  CWarCorps* k = One(true, 0, P(7, 7), 0);
  k->SetFlag(CWarCorps::kRampageMask, 1);
  m_field->ComputeRampageRange(*k);
  m_ai.MoveUncontrolledCorps(*k);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"3093/-1"});
  EXPECT_TRUE(k->IsDone());
  EXPECT_EQ(Orders(), std::vector<std::string>{"0"});
  SetShown(false);
}

TEST_F(OrdersTest, RampagingCorpsChargesAMarkedCorps) {
  CWarCorps* k = One(true, 0, P(7, 7), 10);
  CWarCorps* e = One(false, 0, P(7, 4));
  k->SetFlag(CWarCorps::kRampageMask, 1);
  m_field->ComputeRampageRange(*k);
  // Marked by hand after the range is computed; the mark is what makes this corps a target of the
  // run.
  e->SetMark(CWarFieldObject::kMarkContactTarget, true);
  m_ai.MoveUncontrolledCorps(*k);
  const std::vector<std::string> orders = WithoutMoves();
  EXPECT_EQ(orders, (std::vector<std::string>{"4:#0", "0"}));
  // A charge leaves the corps not done, unlike the run without a target above.
  EXPECT_FALSE(k->IsDone());
  // The run ends beside the target.
  const std::vector<std::string> cells = MovedCells();
  ASSERT_FALSE(cells.empty());
  const std::string beside = cells.back();
  // stoi stops at the comma and so reads x; y is read from the part after it.
  const CMapPoint last = P(std::stoi(beside), std::stoi(beside.substr(beside.find(',') + 1)));
  EXPECT_EQ(WarCellDistance(last, e->Position()), 1);
}

TEST_F(OrdersTest, CommanderOrdersEncourageLowMorale) {
  std::vector<CWarCorps*> a = Side(true, {{0, P(7, 7)}, {0, P(6, 7)}});
  One(false, 0, P(1, 1));
  EXPECT_FALSE(m_ai.CommanderOrders(*a[0]));
  EXPECT_TRUE(Orders().empty());
  // The low morale is the other corps', not the commander's own. With normal morale the same
  // position gave false and an empty queue.
  SlotOf(a[1]).MoraleField().Assign(20);
  EXPECT_TRUE(m_ai.CommanderOrders(*a[0]));
  EXPECT_EQ(Orders(), (std::vector<std::string>{"16", "0"}));
}
