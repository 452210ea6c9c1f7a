// Lines of fire at corps, the gate and the palace, and the firing range overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/field/search_fixture.h"
#include "world/city/TroopBranch.h"

namespace {

// Checks which shots a corps may take at other corps, the gate and the palace, and which cells the
// firing range overlay marks. The tables of cases build a field from text rows, place corps on it
// and then ask the field about a shot. Setup has an order: old corps are cleared, the field is
// built, and walls, flags and corps are added to the result. A shooting call also marks the target
// and the shooter's cell, so several tests compare those marks with the returned value.
struct CWallAt {
  CMapPoint cell;
  u8 direction;
};

class LineOfFireTest : public FieldSearchTest {
 protected:
  void SetUp() override {
    FieldSearchTest::SetUp();
    // Branch 23 keeps its own rules in a siege only.
    SetSiege(true);
  }
  // Gives a clean start to a test that runs several cases. The current corps is reset along with
  // the armies, since it could otherwise still point at a corps of the previous case. In rows, the
  // index of the string is y and the index of the character is x.
  void Fresh(std::initializer_list<const char*> rows = {}) {
    m_day.RemoveAll();
    m_armies.DeleteAll();
    g_World.Battle().CurrentCorpsField() = nullptr;
    Build(rows);
  }
};

}  // namespace

// The expected result is checked three ways: the return value, the target's ranged mark and the
// firing position mark on the shooter's cell. A refused shot must therefore leave both marks
// unset.
TEST_F(LineOfFireTest, ShotsAtCorps) {
  enum Friend : u8 { kNoFriend, kFriend, kHiddenFriend, kHiddenFriendActing };
  struct Case {
    const char* what;
    u8 branch;
    CMapPoint from;
    CMapPoint target;
    bool result;
    std::vector<CWallAt> walls = {};
    std::vector<const char*> rows = {};
    bool aboard = false;
    bool fromWater = false;
    Friend friendOn = kNoFriend;  // on (7, 6)
  };
  // Distance counts steps along rows and columns: (7, 7) to (8, 6) is 2, the reach of branch 7,
  // and (7, 7) to (9, 6) is 3, the reach of branch 23. On the way to (9, 6) the first path runs
  // over (8, 7), where a tree stops the shot; on (9, 7) a tree lets it pass and a house does not.
  const Case cases[] = {
      {"an archer at range", 7, {7, 7}, {7, 5}, true},
      {"out of range", 7, {7, 7}, {7, 4}, false},
      {"infantry shoots nothing", 0, {7, 7}, {7, 6}, false},
      {"aboard ships on land", 7, {7, 7}, {7, 5}, false, {}, {}, true},
      {"not aboard on water", 7, {7, 7}, {7, 5}, false, {}, {}, false, true},
      {"aboard ships on water", 7, {7, 7}, {7, 5}, true, {}, {}, true, true},
      {"a siege engine behind a wall at range 5", 20, {7, 12}, {7, 7}, true, {{{7, 9}, kWarSouth}, {{7, 8}, kWarSouth}}},
      {"a siege engine at range 6", 20, {7, 13}, {7, 7}, false},
      {"branch 22 beside its own wall", 22, {7, 8}, {7, 10}, false, {{{7, 8}, kWarSouth}}},
      {"branch 23 beside its own wall", 23, {7, 8}, {7, 10}, true, {{{7, 8}, kWarSouth}}},
      {"a wall of the shooter's side, shooting south", 7, {7, 7}, {7, 9}, true, {{{7, 8}, kWarSouth}}},
      {"a wall of the far side, shooting north", 7, {7, 10}, {7, 8}, false, {{{7, 8}, kWarSouth}}},
      {"the same edge recorded from the south cell, shooting south", 7, {7, 7}, {7, 9}, false, {{{7, 9}, kWarNorth}}},
      {"the same edge recorded from the south cell, shooting north", 7, {7, 10}, {7, 8}, true, {{{7, 9}, kWarNorth}}},
      {"a tree in a straight line", 7, {7, 7}, {7, 5}, false, {}, {"", "", "", "", "", "", ".......T"}},
      {"a tree on an exact diagonal", 7, {7, 7}, {8, 6}, true, {}, {"", "", "", "", "", "", ".......T"}},
      {"a house on an exact diagonal", 7, {7, 7}, {8, 6}, false, {}, {"", "", "", "", "", "", ".......H"}},
      {"a friend in the way of branch 22", 22, {7, 7}, {7, 4}, false, {}, {}, false, false, kFriend},
      {"a friend in the way of an archer", 7, {7, 7}, {7, 5}, true, {}, {}, false, false, kFriend},
      {"a hidden friend in the way of branch 22", 22, {7, 7}, {7, 4}, true, {}, {}, false, false, kHiddenFriend},
      {"a hidden friend of the acting side", 22, {7, 7}, {7, 4}, false, {}, {}, false, false, kHiddenFriendActing},
      {"another line: clear", 23, {7, 7}, {9, 6}, true},
      {"another line: a tree on the first path", 23, {7, 7}, {9, 6}, false, {}, {"", "", "", "", "", "", "", "........T"}},
      {"another line: a tree on the second path", 23, {7, 7}, {9, 6}, true, {}, {"", "", "", "", "", "", "", ".........T"}},
      {"another line: a house on the second path", 23, {7, 7}, {9, 6}, false, {}, {"", "", "", "", "", "", "", ".........H"}},
      {"another line: a house on the third path", 23, {7, 7}, {9, 6}, false, {}, {"", "", "", "", "", "", ".......H"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_day.RemoveAll();
    m_armies.DeleteAll();
    g_World.Battle().CurrentCorpsField() = nullptr;
    // Four bytes describe a cell, row by row, with byte 1 the installation code and byte 2 the
    // ground code. A tree on (7, 6) lands at 4 * (6 * 15 + 7) + 2 = 390, a house there at 389.
    std::vector<u8> layout(kWarLayoutSize, 0);
    int y = 0;
    for (const char* row : c.rows) {
      for (int x = 0; row[x] != 0; ++x) {
        if (row[x] == 'T') layout[static_cast<std::size_t>(4 * (y * 15 + x) + 2)] = 1;
        if (row[x] == 'H') layout[static_cast<std::size_t>(4 * (y * 15 + x) + 1)] = 2;
      }
      ++y;
    }
    m_field->BuildFromLayout(layout.data(), CWarFieldChoice{});
    for (const CWallAt& w : c.walls) Wall(w.cell, w.direction);
    std::vector<CWarCorps*> own =
        c.friendOn == kNoFriend ? Side(true, {{c.branch, c.from}}) : Side(true, {{c.branch, c.from}, {0, P(7, 6)}});
    // The shooter comes first in both forms of the list; own[1] exists only when the case has a
    // friend.
    CWarCorps* shooter = own[0];
    shooter->SetFlag(CWarCorps::kAboardMask, c.aboard ? 1 : 0);
    if (c.fromWater) m_field->Cell(c.from).MarksField() |= CWarCell::kMarkWater;
    // Relies on the order of the enum, where both hidden kinds follow kFriend. A hidden friend
    // does not stop the shot unless its side is the acting one, which the current corps tells.
    if (c.friendOn >= kHiddenFriend) own[1]->SetFlag(CWarCorps::kHiddenMask, 1);
    if (c.friendOn == kHiddenFriendActing) g_World.Battle().CurrentCorpsField() = shooter;
    CWarCorps* target = One(false, 0, c.target);
    m_field->ResetSearch();
    EXPECT_EQ(m_field->CanShootAt(target, c.from, *shooter), c.result);
    EXPECT_EQ(target->HasMark(CWarFieldObject::kMarkRangedTarget), c.result);
    EXPECT_EQ(m_field->Cell(c.from).HasSearch(CWarCell::kSearchFiringPosition), c.result);
  }
  g_World.Battle().CurrentCorpsField() = nullptr;
}

// The first step alone decides here: houses on (7, 7) and (8, 6) lie on the diagonal and do not
// matter. PassesLine applies no reach of its own; the cells are 4 + 4 = 8 steps apart, and
// CanShootAt refuses branch 20 already at 6.
TEST_F(LineOfFireTest, ExactDiagonalAtDistanceFourLooksOnlyAtTheFirstDiagonalNeighbour) {
  // From (5, 9) toward (9, 5): the paths north then east and east then north to (6, 8).
  struct Case {
    CMapPoint house;
    bool clear;
  };
  for (const Case& c : {Case{{7, 7}, true}, Case{{8, 6}, true}, Case{{5, 8}, false}, Case{{6, 9}, false},
                        Case{{6, 8}, false}}) {
    SCOPED_TRACE(testing::Message() << c.house.x << "," << c.house.y);
    Fresh();
    m_field->Cell(c.house).InstallationCodeField() = 2;
    CWarCorps* shooter = One(true, 20, P(5, 9));
    EXPECT_EQ(m_field->PassesLine(P(5, 9), P(9, 5), *shooter, nullptr), c.clear);
  }
}

// Kind 6 may shoot at a burning gate or palace, kinds 1, 3 and 7 may not. From (7, 11) the palace
// on (7, 6) is 5 steps away, still within the reach of branch 20, so a refusal comes from the fire
// and not from the distance.
TEST_F(LineOfFireTest, BurningGateAndPalaceAgainstBranchKinds) {
  struct Case {
    u8 kind;
    bool burning;
    bool result;
  };
  const Case cases[] = {{1, true, false}, {3, true, false}, {7, true, false}, {6, true, true},
                        {1, false, true}, {3, false, true}, {7, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << (c.burning ? " burning" : ""));
    Fresh({"", "", "", "", "", "", ".......P", "", "", ".......G"});
    g_World.TroopBranch(20)->KindField() = c.kind;
    CWarCorps* shooter = One(true, 20, P(7, 11));
    CWarInstallation* gate = m_field->Gate();
    CWarInstallation* palace = m_field->Palace();
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(palace, nullptr);
    gate->SetBurning(c.burning);
    palace->SetBurning(c.burning);
    EXPECT_EQ(m_field->CanShootAt(gate, P(7, 11), *shooter), c.result);
    EXPECT_EQ(m_field->CanShootAt(palace, P(7, 11), *shooter), c.result);
    EXPECT_EQ(gate->HasMark(CWarFieldObject::kMarkRangedTarget), c.result);
    EXPECT_EQ(palace->HasMark(CWarFieldObject::kMarkRangedTarget), c.result);
  }
  // The branch table belongs to g_World, so the kind set by the last case would carry over to
  // tests that run later.
  g_World.TroopBranch(20)->KindField() = 6;
}

TEST_F(LineOfFireTest, PalaceCellIsExemptFromTheCellRules) {
  // The palace on (7, 6): the edges round it are closed to sight, its cell is blocked.
  struct Case {
    const char* what;
    u8 branch;
    CMapPoint from;
    bool result;
  };
  // From both (8, 8) and (7, 9) the palace is 3 steps away, so the path decides and not the reach.
  // The straight shot crosses the palace's south edge, which stops branch 22 but not branch 23
  // with fire attack set.
  const Case cases[] = {
      {"another line ending in the palace's cell", 22, {8, 8}, true},
      {"straight across an edge closed to sight", 22, {7, 9}, false},
      {"fire archers over it", 23, {7, 9}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh({"", "", "", "", "", "", ".......P"});
    m_leader->FireAttackRef().Set(1);
    CWarCorps* shooter = One(true, c.branch, c.from);
    EXPECT_EQ(m_field->CanShootPalace(*m_field->Palace(), c.from, *shooter), c.result);
    EXPECT_EQ(m_field->Palace()->HasMark(CWarFieldObject::kMarkRangedTarget), c.result);
  }
  // A defender never shoots at it.
  Fresh({"", "", "", "", "", "", ".......P"});
  // An attacker of the same branch on the same cell succeeds in the first case, so the side makes
  // the difference.
  CWarCorps* defender = One(false, 22, P(8, 8));
  EXPECT_FALSE(m_field->CanShootPalace(*m_field->Palace(), P(8, 8), *defender));
}

TEST_F(LineOfFireTest, GateAimCellAndItsRow) {
  // The gate on (7, 9); shots from the south aim at (7, 10).
  struct Case {
    const char* what;
    u8 branch;
    CMapPoint from;
    bool result;
    bool friendOnAim = false;
  };
  // Reach counts to the aim cell, not to the gate. From (7, 13) it is 3 to (7, 10) although the
  // gate is 4 away, and from (7, 14) it is 4 and fails. Branch 7 on (8, 11) is likewise 2 from the
  // aim and 3 from the gate. From inside, (7, 6) is measured to the gate's own cell, again 3.
  const Case cases[] = {
      {"from the south in its column", 22, {7, 12}, true},
      {"range 3 counts to the aim cell", 22, {7, 13}, true},
      {"one farther", 22, {7, 14}, false},
      {"on the aim cell", 22, {7, 10}, true},
      {"beside the aim", 22, {8, 10}, true},
      {"two along the row", 22, {9, 10}, false},
      {"two along the row, fire archers", 23, {9, 10}, true},
      {"three along the row, fire archers", 23, {10, 10}, true},
      {"a diagonal to the aim", 22, {8, 11}, true},
      {"a diagonal with a friend on the aim", 22, {8, 11}, false, true},
      {"a friend on the aim does not stop an archer", 7, {8, 11}, true, true},
      {"from inside the castle the gate's own cell", 22, {7, 7}, true},
      {"from inside at range 3", 22, {7, 6}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh({"", "", "", "", "", "", "", "", "", ".......G"});
    CWarInstallation* gate = m_field->Gate();
    ASSERT_NE(gate, nullptr);
    std::vector<CWarCorps*> own =
        c.friendOnAim ? Side(true, {{c.branch, c.from}, {0, P(7, 10)}}) : Side(true, {{c.branch, c.from}});
    m_leader->FireAttackRef().Set(1);
    EXPECT_EQ(m_field->CanShootGate(*gate, c.from, *own[0]), c.result);
    EXPECT_EQ(m_field->Cell(c.from).HasSearch(CWarCell::kSearchFiringPosition), c.result);
  }
}

TEST_F(LineOfFireTest, FiringRangeOnOpenGround) {
  Fresh();
  CWarCorps* corps = One(true, 22, P(7, 7));
  m_field->ShowFiringRange(*corps, P(7, 7));
  // Reach 3 gives a diamond without its centre: 4 + 8 + 12 = 24 cells. The strings are built in
  // cell order, so the comparison also fixes the order in which CellsWith reports.
  std::vector<std::string> expected;
  for (int i = 0; i < kWarCellCount; ++i) {
    const int d = WarCellDistance(WarCellPoint(i), P(7, 7));
    if (d >= 1 && d <= 3) expected.push_back(std::to_string(i % 15) + "," + std::to_string(i / 15));
  }
  EXPECT_EQ(expected.size(), 24u);
  EXPECT_EQ(CellsWith(CWarCell::kSearchInFiringRange), expected);
  // Without attacks left nothing is marked.
  m_field->ResetSearch();
  corps->SetFlag(CWarCorps::kAttacksLeftMask, 0);
  m_field->ShowFiringRange(*corps, P(7, 7));
  EXPECT_TRUE(CellsWith(CWarCell::kSearchInFiringRange).empty());
}

TEST_F(LineOfFireTest, FiringRangeBesideAWall) {
  // The wall east of (7, 7), recorded from it: branch 22 cannot shoot across it, branch 8 can.
  struct Case {
    u8 branch;
    std::vector<std::string> unmarked;
  };
  // The nine cells are the part of the diamond with x above 7. Even (8, 5) is lost, although a
  // path going north first would reach it without crossing the wall. Branch 22 keeps 24 - 9 = 15
  // cells.
  const Case cases[] = {
      {22, {"8,5", "8,6", "9,6", "8,7", "9,7", "10,7", "8,8", "9,8", "8,9"}},
      {8, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.branch));
    Fresh();
    Wall(P(7, 7), kWarEast);
    CWarCorps* corps = One(true, c.branch, P(7, 7));
    m_field->ShowFiringRange(*corps, P(7, 7));
    std::vector<std::string> expected;
    for (int i = 0; i < kWarCellCount; ++i) {
      const std::string cell = std::to_string(i % 15) + "," + std::to_string(i / 15);
      const int d = WarCellDistance(WarCellPoint(i), P(7, 7));
      if (d >= 1 && d <= 3 && std::find(c.unmarked.begin(), c.unmarked.end(), cell) == c.unmarked.end())
        expected.push_back(cell);
    }
    EXPECT_EQ(CellsWith(CWarCell::kSearchInFiringRange), expected);
  }
}

// One quarter of the diamond remains: 3, 3, 2 and 1 cells in rows 0 to 3. Positions with a
// negative x or y must not wrap round into another row.
TEST_F(LineOfFireTest, FiringRangeInACornerStaysOnTheField) {
  Fresh();
  CWarCorps* corps = One(true, 23, P(0, 0));
  m_field->ShowFiringRange(*corps, P(0, 0));
  EXPECT_EQ(CellsWith(CWarCell::kSearchInFiringRange),
            (std::vector<std::string>{"1,0", "2,0", "3,0", "0,1", "1,1", "2,1", "0,2", "1,2", "0,3"}));
}

TEST_F(LineOfFireTest, FiringRangeOfASiegeEngine) {
  Fresh({"", "", "", "", "", ".....P", "", "......T"});
  // The friend on (7, 8) stands between the engine and the enemy on (7, 9). It takes its own cell
  // out of the overlay but does not stop the line to the cell behind it.
  std::vector<CWarCorps*> own = Side(true, {{20, P(7, 7)}, {0, P(7, 8)}});
  One(false, 0, P(7, 9));
  m_field->ShowFiringRange(*own[0], P(7, 7));
  EXPECT_TRUE(Has(5, 5, CWarCell::kSearchInFiringRange));   // the palace
  EXPECT_TRUE(Has(7, 9, CWarCell::kSearchInFiringRange));   // an enemy
  EXPECT_FALSE(Has(7, 8, CWarCell::kSearchInFiringRange));  // a friend
  EXPECT_FALSE(Has(6, 7, CWarCell::kSearchInFiringRange));  // a tree
  EXPECT_FALSE(Has(7, 7, CWarCell::kSearchInFiringRange));  // itself
  EXPECT_TRUE(Has(7, 2, CWarCell::kSearchInFiringRange));
  EXPECT_FALSE(Has(7, 1, CWarCell::kSearchInFiringRange));
  // The 61 cells within 5 but itself, the friend and the tree.
  EXPECT_EQ(CellsWith(CWarCell::kSearchInFiringRange).size(), 58u);
}

TEST_F(LineOfFireTest, NothingIsAimedOrMarkedOffTheField) {
  // A gate on the last row: a shooter on the field never moves the aim off it; a position off
  // the field shoots at nothing and marks nothing.
  Fresh({"", "", "", "", "", "", "", "", "", "", "", "", "", "", ".......G"});
  ASSERT_NE(m_field->Gate(), nullptr);
  m_leader->FireAttackRef().Set(1);
  CWarCorps* corps = One(true, 23, P(7, 12));
  // (7, 12) lies north of the gate and (8, 14) in its own row, so neither shot takes the southern
  // aim cell, which would be (7, 15) and off the field.
  EXPECT_TRUE(m_field->CanShootGate(*m_field->Gate(), P(7, 12), *corps));
  EXPECT_TRUE(m_field->CanShootGate(*m_field->Gate(), P(8, 14), *corps));
  // The two shots above succeeded and leave marks; clearing them lets the last check speak for the
  // calls from (7, 15) alone.
  m_field->ResetSearch();
  EXPECT_FALSE(m_field->CanShootGate(*m_field->Gate(), P(7, 15), *corps));
  EXPECT_FALSE(m_field->CanShootAt(m_field->Gate(), P(7, 15), *corps));
  m_field->ShowFiringRange(*corps, P(7, 15));
  EXPECT_TRUE(CellsWith(CWarCell::kSearchInFiringRange | CWarCell::kSearchFiringPosition).empty());
}
