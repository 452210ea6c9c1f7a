// The tactician's evaluation: keys and their ties, neighbour cells, facings, safe and firing
// cells, commanders, walls, the gate's and the palace's approach, the escape to the border and
// the gate's threat; the empty lists the routines must survive.
#include <gtest/gtest.h>

#include "battle/ai/ai_fixture.h"
#include "battle/forces/WarArmy.h"

namespace {

using EvalTest = AITest;

constexpr u16 kInRange = CWarCell::kSearchInRange;

}  // namespace

TEST_F(EvalTest, KeyPacking) {
  EXPECT_EQ(CPriorityKey(false, 0, 0, false).Value(), 0u);
  EXPECT_EQ(CPriorityKey(true, 0, 0, false).Value(), 1u << 29);
  EXPECT_EQ(CPriorityKey(false, 5000, 0, false).Value(), 4095u << 17);
  EXPECT_EQ(CPriorityKey(false, 3, 65535, true).Value(), (3u << 17) | (65535u << 1) | 1u);
  EXPECT_EQ(CPriorityKey(true, 65535, 65535, true).Value(), CPriorityKey::kWorst);
  CPriorityKey k(false, 1, 1, false);
  k.SetWorst();
  EXPECT_EQ(k.Value(), CPriorityKey::kWorst);
  // The penalty loses to everything without it; then primary, secondary, last.
  EXPECT_LT(CPriorityKey(false, 4095, 65535, true).Value(), CPriorityKey(true, 0, 0, false).Value());
  EXPECT_LT(CPriorityKey(false, 1, 65535, true).Value(), CPriorityKey(false, 2, 0, false).Value());
  EXPECT_LT(CPriorityKey(false, 1, 1, true).Value(), CPriorityKey(false, 1, 2, false).Value());
}

TEST_F(EvalTest, KeepBetterKeyDrawsTiesSoThatTheLastOfThreeWinsHalf) {
  const CPriorityKey equal(false, 7, 9, false);
  int wins[3] = {0, 0, 0};
  constexpr int kSeeds = 4000;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    SeedRandom(static_cast<u32>(seed));
    CPriorityKey best;
    int kept = -1;
    for (int i = 0; i < 3; ++i)
      if (KeepBetterKey(best, equal)) kept = i;
    ASSERT_GE(kept, 0);
    ++wins[kept];
  }
  EXPECT_NEAR(wins[0], kSeeds / 4, kSeeds / 20);
  EXPECT_NEAR(wins[1], kSeeds / 4, kSeeds / 20);
  EXPECT_NEAR(wins[2], kSeeds / 2, kSeeds / 20);
  // Better and worse need no draw.
  CPriorityKey best(false, 5, 5, false);
  const u32 state = RandomState();
  EXPECT_TRUE(KeepBetterKey(best, CPriorityKey(false, 4, 9, false)));
  EXPECT_FALSE(KeepBetterKey(best, CPriorityKey(false, 4, 10, false)));
  EXPECT_EQ(RandomState(), state);
}

TEST_F(EvalTest, FreeNeighbourCellsAtACornerInKeyOrder) {
  CWarCorps* k = One(true, 0, P(0, 0));
  m_field->ComputeMoveRange(*k);
  CWarPointList out;
  // Two neighbours only; the lower danger first.
  Danger(1, 0, 3000);
  Danger(0, 1, 2000);
  EXPECT_EQ(m_ai.FreeNeighbourCells(out, P(0, 0), k, false), 2);
  EXPECT_EQ(Cell(out.GetAt(0)), "0,1");
  EXPECT_EQ(Cell(out.GetAt(1)), "1,0");
  // An edge closed to contact goes last whatever its danger.
  m_field->EdgeRef(P(0, 0), kWarSouth).Clear(CWarEdge::kOpenToContact);
  EXPECT_EQ(m_ai.FreeNeighbourCells(out, P(0, 0), k, true), 2);
  EXPECT_EQ(Cell(out.GetAt(0)), "1,0");
  // Not passable with contact counted.
  EXPECT_EQ(m_ai.FreeNeighbourCells(out, P(0, 0), k, false), 1);
  // Out of range cells do not count.
  m_field->Cell(P(1, 0)).ClearSearchFlags(kInRange);
  EXPECT_EQ(m_ai.FreeNeighbourCells(out, P(0, 0), k, false), 0);
}

TEST_F(EvalTest, FacingCell) {
  struct Case {
    const char* what;
    bool enemy;
    bool marked;
    const char* facing;
  };
  const Case cases[] = {
      {"toward the most dangerous cell", false, false, "7,6"},
      {"an adjacent marked enemy", true, true, "8,7"},
      {"an unmarked enemy counts for nothing", true, false, "7,6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    CWarCorps* k = One(true, 0, P(7, 7));
    if (c.enemy) {
      CWarCorps* e = One(false, 0, P(8, 7));
      e->SetMark(CWarFieldObject::kMarkMeleeTarget, c.marked);
    }
    Danger(7, 2, 4000);  // north
    EXPECT_EQ(Cell(m_ai.FacingCell(*k, P(7, 7))), c.facing);
  }
  // The edges' weights outweigh the +15: three closed edges and one open one.
  Fresh();
  CWarCorps* k = One(true, 0, P(7, 7));
  Danger(7, 2, 4000);
  for (u8 d : {kWarNorth, kWarWest, kWarSouth}) m_field->EdgeRef(P(7, 7), d).Clear(CWarEdge::kOpenToSight);
  // North 15 - 10, east 10 + 10, west 10 - 10, south -10.
  EXPECT_EQ(Cell(m_ai.FacingCell(*k, P(7, 7))), "8,7");
}

TEST_F(EvalTest, SafestCellInRangeLowersBehindFriendsAndNeedsStrictlyLower) {
  std::vector<CWarCorps*> side = Side(true, {{0, P(7, 7)}, {0, P(3, 3)}});
  CWarCorps* k = side[0];
  side[1]->SetFacing(kWarNorth);
  // Behind the friend (facing north) the map falls: (3, 4) is its ring 1 behind it.
  const CMapPoint behind = m_ai.SafestCellInRange(Points({P(3, 5), P(3, 4), P(9, 9)}), *k);
  EXPECT_EQ(Cell(behind), "3,4");
  EXPECT_LT(m_ai.Danger(P(3, 4)), CWarAIState::kBaseDanger);
  // Equal to the corps' own cell: it stays.
  Fresh();
  k = One(true, 0, P(7, 7));
  EXPECT_EQ(Cell(m_ai.SafestCellInRange(Points({P(1, 1), P(2, 2)}), *k)), "7,7");
}

TEST_F(EvalTest, ShootingPositionPrefersACellAwayFromEnemies) {
  struct Case {
    const char* what;
    bool awayExists;
    bool result;
  };
  const Case cases[] = {{"a cell away from enemies", true, true}, {"only cells beside enemies", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    CWarCorps* archer = One(true, 7, P(7, 9), 6);
    std::vector<CWarCorps*> enemies = Side(false, {{0, P(7, 5)}, {0, P(9, 7)}});
    m_field->ComputeMoveRange(*archer);
    CWarPointList points = RangePoints(*m_field);
    if (!c.awayExists) {
      CWarPointList beside;
      for (const CMapPoint& p : points)
        if (m_field->Cell(p).HasSearch(CWarCell::kSearchBesideVisible)) beside.AddTailCopy(p);
      points = beside;
    }
    CMapPoint out;
    EXPECT_EQ(m_ai.ShootingPosition(points, *archer, enemies[0], out), c.result);
    ASSERT_TRUE(IsInsideWarField(out));
    EXPECT_TRUE(m_field->Cell(out).HasSearch(CWarCell::kSearchFiringPosition));
    EXPECT_LE(WarCellDistance(out, enemies[0]->Position()), 2);
  }
  // No cell at all: off the field.
  Fresh();
  CWarCorps* archer = One(true, 7, P(0, 14), 0);
  CWarCorps* far = One(false, 0, P(14, 0));
  m_field->ComputeMoveRange(*archer);
  CMapPoint out;
  EXPECT_FALSE(m_ai.ShootingPosition(RangePoints(*m_field), *archer, far, out));
  EXPECT_EQ(Cell(out), "15,15");
}

TEST_F(EvalTest, EnemyCommanderCorps) {
  std::vector<CWarCorps*> d = Side(false, {{0, P(1, 1)}, {0, P(2, 1)}, {0, P(3, 1)}});
  EXPECT_EQ(CWarAIState::EnemyCommanderCorps(kSideDefenders, nullptr), d[0]);
  d[0]->SetFlag(CWarCorps::kHiddenMask, 1);
  EXPECT_EQ(CWarAIState::EnemyCommanderCorps(kSideDefenders, nullptr), d[1]);
  for (CWarCorps* c : d) c->SetFlag(CWarCorps::kHiddenMask, 1);
  EXPECT_EQ(CWarAIState::EnemyCommanderCorps(kSideDefenders, nullptr), d[0]);
  EXPECT_EQ(CWarAIState::EnemyCommanderCorps(kSideDefenders, d[2]), d[0]);
  EXPECT_EQ(CWarAIState::EnemyCommanderCorps(kSideAttackers, nullptr), nullptr);
}

TEST_F(EvalTest, WallBreachDirectionOnlyBeforeTheCorpsMoves) {
  // An archer (kind 1) of a general with the siege specialty may breach; its danger counts.
  m_leader->GainSpecialty(10);
  m_leader->TroopAptitudeField(0) = 5;
  CWarCorps* k = One(true, 2, P(7, 7));
  Wall(P(7, 7), kWarEast);
  ASSERT_TRUE(k->CanBreachWall());
  EXPECT_EQ(m_ai.WallBreachDirection(*k, P(7, 7)), kWarEast);
  Danger(8, 7, 2051);
  EXPECT_EQ(m_ai.WallBreachDirection(*k, P(7, 7)), 4);
  Danger(8, 7, 2050);
  SetMovement(k, 10, 9);
  EXPECT_EQ(m_ai.WallBreachDirection(*k, P(7, 7)), 4);
}

TEST_F(EvalTest, GateAndPalaceApproach) {
  SetSiege(true);
  Build({"...............", "......ccc......", "......cPc......", "......ccc......", "......cGc......"});
  CWarInstallation* gate = m_field->Gate();
  CWarInstallation* palace = m_field->Palace();
  ASSERT_NE(gate, nullptr);
  ASSERT_NE(palace, nullptr);
  CWarCorps* k = One(true, 0, P(7, 10), 10);
  m_field->ComputeMoveRange(*k);
  const CWarPointList points = RangePoints(*m_field);
  struct Case {
    const char* what;
    bool palace;
    bool strict;
  };
  for (const Case& c : {Case{"gate", false, false}, Case{"gate strict", false, true}, Case{"palace", true, false},
                        Case{"palace strict", true, true}}) {
    SCOPED_TRACE(c.what);
    CMapPoint out;
    const bool adjacent = m_ai.GateApproachCell(c.palace ? *palace : *gate, points, *k, out, c.strict);
    const CWarInstallation& aim = c.palace ? *palace : *gate;
    EXPECT_EQ(adjacent, aim.IsAdjacentTo(out));
    // Every choice is a point of the list.
    bool listed = false;
    for (const CMapPoint& p : points) listed = listed || p == out;
    EXPECT_TRUE(listed);
  }
  // Points by the aim cell are kept apart and serve when no other point qualifies: of them a
  // neighbour of the aim cell replaces the aim cell, never the other way round.
  CMapPoint out;
  EXPECT_TRUE(m_ai.GateApproachCell(*gate, Points({P(7, 5)}), *k, out, false));
  EXPECT_EQ(Cell(out), "7,5");
  EXPECT_FALSE(m_ai.GateApproachCell(*gate, Points({P(7, 6), P(7, 5)}), *k, out, false));
  EXPECT_EQ(Cell(out), "7,6");
  EXPECT_FALSE(m_ai.GateApproachCell(*gate, Points({P(7, 5), P(7, 9)}), *k, out, false));
  EXPECT_EQ(Cell(out), "7,9");
  // An empty list: the corps' own cell and false.
  EXPECT_FALSE(m_ai.GateApproachCell(*gate, CWarPointList(), *k, out, true));
  EXPECT_EQ(Cell(out), "7,10");
}

TEST_F(EvalTest, EscapePathTakesTheCheapestBorderInScanOrder) {
  CWarCorps* k = One(false, 0, P(7, 7), 4);
  m_field->ComputeMoveRange(*k);
  // (0, 7) and (14, 7) both at 14: the west column is scanned first and the lower of a pair
  // wins only when strictly lower; the way back enters the range at (5, 7).
  EXPECT_EQ(Cell(m_ai.EscapePath(*k)), "5,7");
  Fresh();
  k = One(false, 0, P(11, 7), 2);
  m_field->ComputeMoveRange(*k);
  // The east border is nearer; the way back from (14, 7) enters the range at (12, 7).
  EXPECT_EQ(Cell(m_ai.EscapePath(*k)), "12,7");
}

TEST_F(EvalTest, MarkGateThreatAddsOnlyInsideTheField) {
  SetSiege(true);
  Build({"...........cGc."});
  CWarInstallation* gate = m_field->Gate();
  ASSERT_NE(gate, nullptr);
  m_ai.MarkGateThreat(*gate);
  const CMapPoint g = gate->Position();
  const auto at = [&](int dx, int dy) {
    return static_cast<int>(m_ai.Danger(P(g.x + dx, g.y + dy))) - CWarAIState::kBaseDanger;
  };
  EXPECT_EQ(at(0, 1), 30);
  EXPECT_EQ(at(0, 2), 15);
  EXPECT_EQ(at(1, 1), 7);
  EXPECT_EQ(at(0, 4), 5);
  EXPECT_EQ(at(0, 0), 5);
  EXPECT_EQ(at(2, 1), 5);
  EXPECT_EQ(at(0, 5), 3);
  EXPECT_EQ(at(2, 0), 3);
  // Nothing north of row 0 and east of column 14 folds back onto the field.
  int total = 0;
  for (int i = 0; i < kWarCellCount; ++i) total += m_ai.Danger(WarCellPoint(i)) - CWarAIState::kBaseDanger;
  // Offsets off the field: (0,-1), (-1,-1), (1,-1) of ring 4 and (3, 1) beyond x 14.
  EXPECT_EQ(total, 30 + 15 + 3 * 7 + 8 * 5 + (14 - 4) * 3);
}

TEST_F(EvalTest, EmptyListsGiveNoTarget) {
  CWarCorps* k = One(true, 0, P(7, 7), 0);
  m_field->ComputeMoveRange(*k);
  CWarCorpsList none;
  CMapPoint out(3, 3);
  EXPECT_EQ(m_ai.CellBesideCorps(none, k, out, false), nullptr);
  EXPECT_EQ(Cell(out), "3,3");
  EXPECT_FALSE(m_ai.MostDangerousOtherCell(CWarPointList(), *k, out));
  EXPECT_EQ(Cell(out), "7,7");
  EXPECT_FALSE(CWarAIState::NearestOfList(CWarPointList(), P(1, 1), k, out));
  EXPECT_EQ(Cell(out), "7,7");
  // A target with no free neighbour in range: none, the list unchanged.
  CWarCorps* e = One(false, 0, P(7, 2));
  CWarCorpsList list;
  list.AddTail(e);
  bool engaged = true;
  EXPECT_EQ(m_ai.ChooseMeleeTarget(list, *k, out, engaged), nullptr);
  EXPECT_FALSE(engaged);
  EXPECT_EQ(list.GetAt(0), e);
  EXPECT_EQ(m_ai.CellBesideCorps(list, k, out, false), nullptr);
}

TEST_F(EvalTest, ChooseMeleeTargetTakesTheSaferTargetToTheHead) {
  CWarCorps* k = One(true, 0, P(7, 7), 10);
  std::vector<CWarCorps*> e = Side(false, {{0, P(7, 4)}, {0, P(10, 7)}});
  m_field->ComputeMoveRange(*k);
  m_ai.SetDanger(e[0]->Position(), 3000);
  m_ai.SetDanger(e[1]->Position(), 2500);
  CWarCorpsList list;
  list.AddTail(e[0]);
  list.AddTail(e[1]);
  CMapPoint out;
  bool engaged = true;
  EXPECT_EQ(m_ai.ChooseMeleeTarget(list, *k, out, engaged), e[1]);
  EXPECT_FALSE(engaged);
  EXPECT_EQ(list.GetAt(0), e[1]);
  EXPECT_EQ(WarCellDistance(out, e[1]->Position()), 1);
}
