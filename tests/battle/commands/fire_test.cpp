// The fire attack and the flame: the flame's line of cells, what it sets burning and what it
// announces, the turn of the target and the morale both sides win or lose.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/commands/war_command_fixture.h"

namespace {

// Checks which objects a flame passes over and what the two fire orders do to them. FlameCells is
// called directly for the geometry: it fills the queue's object list and turns the attacker. The
// other tests run whole orders, steering success through soldiers, wits and the generator's seed.
// Where morale is checked, Ahead previews the draws before Run, and the expected values are
// computed from them, so the order and the range of the draws are part of what is tested.
class FireTest : public WarCommandTest {
 protected:
  void SetUp() override {
    WarCommandTest::SetUp();
    m_a = Attackers({{0, 500}, {0, 500}, {0, 500}, {0, 500}});
    m_d = Defenders({{0, 500}, {0, 500}, {0, 500}, {0, 500}, {0, 500}});
  }
  // Anything that is not a corps is called the gate, the one other object these fields put in a
  // flame's way.
  std::string Name(const CWarFieldObject* object) const {
    if (object->Kind() != kWarObjectCorps) return "gate";
    const CWarCorps* corps = static_cast<const CWarCorps*>(object);
    return std::string(corps->IsAttackerSide() ? "A" : "D") + std::to_string(corps->Number());
  }

  CWarArmy* m_a = nullptr;
  CWarArmy* m_d = nullptr;
};

}  // namespace

// Compares the complete list in order, so an extra object, a missing one or one left from the
// previous row fails. The attacker itself closes the list in every row.
TEST_F(FireTest, TheFlamesCellsAsTable) {
  struct Put {
    char side;
    u32 number;
    CMapPoint at;
    bool hidden = false;
    bool burning = false;
  };
  struct Case {
    const char* what;
    CMapPoint from;
    std::vector<Put> puts;
    bool atGate;  // else D0
    std::vector<std::string> cells;
    u8 facing;
    // A negative x means a row without a gate, which is played on the plain field.
    CMapPoint gate = {-1, -1};
    u16 gateDefence = 100;
    bool gateBurning = false;
    bool siege = false;
  };
  // In the first row the flame runs from x = 2 to x = 7. It takes A1 at 3, skips the hidden D2 at
  // 4, takes D1 at 5, skips the burning D3 at 6 and ends with the target D0 at 7. D4 at 8 lies
  // beyond the target and stays out.
  const std::vector<Case> cases = {
      {"a row: friends and foes in walk order, the hidden and the burning left out",
       {2, 7},
       {{'A', 1, {3, 7}}, {'D', 2, {4, 7}, true}, {'D', 1, {5, 7}}, {'D', 3, {6, 7}, false, true}, {'D', 0, {7, 7}},
        {'D', 4, {8, 7}}},
       false,
       {"A1", "D1", "D0", "A0"},
       kWarEast},
      {"a column across the edge of the standing gate",
       {7, 3},
       {{'D', 1, {7, 4}}, {'A', 1, {7, 6}}, {'D', 0, {7, 7}}},
       false,
       {"D1", "gate", "A1", "D0", "A0"},
       kWarSouth,
       {7, 5}},
      {"a burning gate is not taken",
       {7, 3},
       {{'D', 1, {7, 4}}, {'A', 1, {7, 6}}, {'D', 0, {7, 7}}},
       false,
       {"D1", "A1", "D0", "A0"},
       kWarSouth,
       {7, 5},
       100,
       true},
      {"a destroyed gate is not taken",
       {7, 3},
       {{'D', 1, {7, 4}}, {'A', 1, {7, 6}}, {'D', 0, {7, 7}}},
       false,
       {"D1", "A1", "D0", "A0"},
       kWarSouth,
       {7, 5},
       0},
      {"a diagonal: the target's cell only",
       {5, 5},
       {{'D', 1, {6, 6}}, {'D', 2, {6, 5}}, {'D', 0, {7, 7}}},
       false,
       {"D0", "A0"},
       kWarSouth},
      {"a knight's move along x: major, minor, major",
       {5, 5},
       {{'D', 1, {6, 5}}, {'D', 2, {6, 6}}, {'D', 3, {5, 6}}, {'D', 0, {7, 6}}},
       false,
       {"D1", "D2", "D0", "A0"},
       kWarEast},
      {"a knight's move along y",
       {5, 5},
       {{'D', 1, {5, 6}}, {'D', 2, {6, 6}}, {'D', 3, {6, 5}}, {'D', 0, {6, 7}}},
       false,
       {"D1", "D2", "D0", "A0"},
       kWarSouth},
      {"the own cell: the gate just north of the attacker",
       {7, 6},
       {},
       true,
       {"gate", "A0"},
       kWarNorth,
       {7, 5},
       100,
       false,
       true},
      {"the siege's gate beside the target cell",
       {4, 6},
       {{'D', 0, {7, 6}}},
       false,
       {"D0", "gate", "A0"},
       kWarEast,
       {7, 5},
       100,
       false,
       true},
      {"no siege: the gate beside stays out",
       {4, 6},
       {{'D', 0, {7, 6}}},
       false,
       {"D0", "A0"},
       kWarEast,
       {7, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.gate.x >= 0)
      GateField(c.gate, c.gateDefence);
    else
      PlainField();
    SetSiege(c.siege);
    CWarInstallation* gate = m_field->Gate();
    if (gate && c.gateBurning) gate->SetBurning(true);
    // The same corps serve every row, so their marks are cleared and they are moved to a corner
    // that no row's line touches. Otherwise a corps from an earlier row could turn up in this one.
    for (CWarArmy* army : {m_a, m_d})
      for (CWarCorps* corps : army->CorpsList()) {
        corps->SetFlag(CWarCorps::kHiddenMask, 0);
        corps->SetMark(CWarFieldObject::kMarkBurning, false);
        corps->PlaceAt({14, 14});
      }
    CWarCorps* attacker = At(m_a, 0, c.from);
    for (const Put& put : c.puts) {
      CWarCorps* corps = At(put.side == 'A' ? m_a : m_d, put.number, put.at);
      corps->SetFlag(CWarCorps::kHiddenMask, put.hidden ? 1 : 0);
      corps->SetMark(CWarFieldObject::kMarkBurning, put.burning);
    }
    CWarFieldObject* target = c.atGate ? static_cast<CWarFieldObject*>(gate) : m_d->Corps(0);
    // Stops the test if a row aims at the gate but its field has none.
    ASSERT_NE(target, nullptr);
    Queue().FlameCells(target, attacker);
    std::vector<std::string> cells;
    for (const CWarFieldObject* object : Queue().ObjectList()) cells.push_back(Name(object));
    EXPECT_EQ(cells, c.cells);
    EXPECT_EQ(attacker->Facing(), c.facing);
  }
  // The siege setting is put back because the last row is not the only one that changes it.
  SetSiege(false);
}

// Ten soldiers and wits of 1 against 100 make the ignition fail. The attacker still pays with its
// attacks and its morale, and the run goes past the announcements.
TEST_F(FireTest, NothingIgnitesTheAttackerPaysAndNothingIsAnnounced) {
  SetShown(true);
  CWarCorps* c = At(m_a, 0, {2, 7});
  CWarCorps* t = At(m_d, 0, {3, 7});
  SlotOf(c).SoldiersField().Assign(10);
  Wits(c, 1);
  Wits(t, 100);
  // The ignition roll, the target's morale, the attacker's loss.
  const std::vector<u16> draws = Ahead({100, 3, 3});
  int passes = 0;
  const std::string portraits = Portraits([&] { passes = Run(kOrderFlame, t, c); });
  EXPECT_EQ(passes, 6) << "phase 3, the announcements, is skipped";
  // The draws run from 0 to 2, so the target gains 0 to 2 and the attacker loses 3 to 5. Draws of
  // 1 and 2 give 81 and 75.
  EXPECT_EQ(SlotOf(t).Morale(), 80 + 2 - draws[1]);
  EXPECT_EQ(SlotOf(c).Morale(), 80 - (3 + draws[2]));
  EXPECT_FALSE(t->IsBurning());
  EXPECT_EQ(Count(portraits, 3108), 1);
  EXPECT_EQ(Count(portraits, 3107), 0);
  EXPECT_TRUE(std::find(s_sounds.begin(), s_sounds.end(), 33) == s_sounds.end());
  EXPECT_EQ(c->AttacksLeft(), 0);
  SetShown(false);
}

// Three corps burn but two messages appear: one for the friendly corps and one for the two
// defenders together. Both armies' message marks must be clear afterwards. The attacker is in the
// object list too, yet must not catch fire.
TEST_F(FireTest, OneAnnouncementPerArmyOnFire) {
  SetShown(true);
  CWarCorps* c = At(m_a, 0, {2, 7});
  CWarCorps* friendly = At(m_a, 1, {3, 7});
  CWarCorps* first = At(m_d, 1, {4, 7});
  CWarCorps* second = At(m_d, 0, {5, 7});
  SlotOf(c).SoldiersField().Assign(1000);
  Wits(c, 100);
  // Out of order every corps in the line is sure to catch fire.
  for (CWarCorps* corps : {friendly, first, second}) SlotOf(corps).FlagRef().Set(1);
  m_leader->WitsField() = 100;
  m_enemyLeader->WitsField() = 1;
  const std::string portraits = Portraits([&] { Run(kOrderFlame, second, c); });
  for (CWarCorps* corps : {friendly, first, second}) {
    EXPECT_TRUE(corps->IsBurning());
    EXPECT_TRUE(corps->IsDone());
  }
  EXPECT_FALSE(c->IsBurning());
  EXPECT_EQ(Count(portraits, 3107), 2) << "one for each army";
  EXPECT_FALSE(m_a->HasMessageMark());
  EXPECT_FALSE(m_d->HasMessageMark());
  EXPECT_EQ(Count(portraits, 3108), 0);
  SetShown(false);
}

// The target starts facing north with the attacker to its west. In order, it turns west to meet
// the attack; confused or already burning, it keeps its facing. The weak attacker keeps a new fire
// from entering the picture.
TEST_F(FireTest, AFireAttackTurnsOnlyAnOrderlyCorps) {
  struct Case {
    const char* what;
    bool confused;
    bool burning;
    u8 facing;
  };
  const Case cases[] = {{"in order", false, false, kWarWest},
                        {"confused", true, false, kWarNorth},
                        {"burning", false, true, kWarNorth}};
  CWarCorps* c = At(m_a, 0, {4, 7});
  CWarCorps* t = At(m_d, 0, {5, 7});
  SlotOf(c).SoldiersField().Assign(10);
  Wits(c, 1);
  Wits(t, 100);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Facing, confusion and burning are all set anew for each case, since the previous run may
    // have changed them.
    c->SetFacing(kWarEast);
    t->SetFacing(kWarNorth);
    SlotOf(t).FlagRef().Set(k.confused ? 1 : 0);
    t->SetMark(CWarFieldObject::kMarkBurning, k.burning);
    Run(kOrderFireAttack, t, c);
    EXPECT_EQ(t->Facing(), k.facing);
  }
}

TEST_F(FireTest, AFireAttackMovesMoraleBothWays) {
  CWarCorps* c = At(m_a, 0, {4, 7});
  CWarCorps* t = At(m_d, 0, {5, 7});
  // Success: the target burns, is done for the day and loses 2 to 4, the attacker gains 0 to 5.
  SlotOf(c).SoldiersField().Assign(1000);
  SlotOf(c).MoraleField().Assign(80);
  Wits(c, 100);
  Wits(t, 1);
  // Makes the next draw out of 100 a 0, so the ignition succeeds. It must come before Ahead, which
  // previews from the seeded state.
  SeedForDraw(100, 0);
  std::vector<u16> draws = Ahead({100, 3, 6});
  Run(kOrderFireAttack, t, c);
  EXPECT_TRUE(t->IsBurning());
  EXPECT_TRUE(t->IsDone());
  // Draws of 1 and 4 would leave the target at 77 and the attacker at 81.
  EXPECT_EQ(SlotOf(t).Morale(), 80 - (draws[1] + 2));
  EXPECT_EQ(SlotOf(c).Morale(), 80 + 5 - draws[2]);

  // Failure: the target gains 0 to 2, the attacker loses 3 to 5.
  t->SetMark(CWarFieldObject::kMarkBurning, false);
  SlotOf(t).MoraleField().Assign(80);
  SlotOf(c).MoraleField().Assign(80);
  SlotOf(c).SoldiersField().Assign(10);
  Wits(c, 1);
  Wits(t, 100);
  // The third draw is now out of 3 instead of 6, because failure costs the attacker morale by a
  // different range. No roll is forced here; the failure rests on the soldiers and wits set above.
  draws = Ahead({100, 3, 3});
  Run(kOrderFireAttack, t, c);
  EXPECT_FALSE(t->IsBurning());
  EXPECT_EQ(SlotOf(t).Morale(), 80 + 2 - draws[1]);
  EXPECT_EQ(SlotOf(c).Morale(), 80 - (3 + draws[2]));
}

// The attacker stands directly south of the gate. The fire must show in two places, on the gate
// itself and on the southern edge of its cell.
TEST_F(FireTest, AFireAttackSetsTheGateBurning) {
  GateField({7, 5}, 100);
  CWarCorps* c = At(m_a, 0, {7, 6});
  SlotOf(c).SoldiersField().Assign(1000);
  Wits(c, 100);
  CWarInstallation* gate = m_field->Gate();
  SeedForDraw(100, 0);
  Run(kOrderFireAttack, gate, c);
  EXPECT_TRUE(gate->IsBurning());
  EXPECT_TRUE(m_field->EdgeAt(gate->Position(), kWarSouth)->Has(CWarEdge::kBurning));
  EXPECT_EQ(c->AttacksLeft(), 0);
}

// Each defective order ends after one pass at phase 0. The generator state and the attacker's
// whole flag word are compared, so a stray roll or a changed flag is noticed.
TEST_F(FireTest, AnOrderWithoutItsCorpsOrTargetChangesNothing) {
  CWarCorps* c = At(m_a, 0, {4, 7});
  CWarCorps* t = At(m_d, 0, {5, 7});
  CWarCorps* away = m_d->Corps(1);
  away->SetFlag(CWarCorps::kOnFieldMask, 0);
  const u32 state = RandomState();
  const u32 flags = c->Flags();
  for (u32 type : {kOrderFireAttack, kOrderFlame}) {
    EXPECT_EQ(Run(type, nullptr, c), 1);
    EXPECT_EQ(Run(type, t, nullptr), 1);
    EXPECT_EQ(Run(type, away, c), 1);
    EXPECT_EQ(Queue().Phase(), 0);
  }
  EXPECT_EQ(RandomState(), state);
  EXPECT_EQ(c->Flags(), flags);
}
