// The corps' combat values: command strength, step cost, missile range, shock and the tripled
// strike; with them the attack on an installation and the terrain factor of a water cell a
// corps holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/field/WarTerrain.h"
#include "battle/forces/forces_fixture.h"

namespace {

class CorpsCombatTest : public ForcesTest {
 protected:
  void SetUp() override {
    ForcesTest::SetUp();
    LoadTexts({{3128, "M3128 {person1} {person2}"}, {3149, "M3149 {person1}"}});
    g_World.SeasonField() = 1;
  }
  // The nation comes to own a culture item of the code.
  static void Own(CNation* nation, u8 code) {
    // The remainder keeps the index inside the item table whatever the code is. The item is
    // recognised by the code stored in it, not by its index, and two codes with the same remainder
    // would share one item.
    const u32 item = code % kCultureItemCount;
    g_World.CultureItem(item)->CodeField() = code;
    nation->GiveCultureItem(item);
  }
  // The attackers' commander on (7, 7) facing north: 990 soldiers of strength and morale 100
  // under a general of battle 80 and no aptitude. Its normal attack is 200.
  CWarCorps* Standard(u8 branch = 0) {
    m_leader->BattleField() = 80;
    CWarCorps* corps = Attackers({{branch, 990, 100, 100}})->Corps(0);
    Place(corps, CMapPoint(7, 7));
    return corps;
  }
};

}  // namespace

TEST_F(CorpsCombatTest, CommandPowerAcrossCommands) {
  // One corps under one command. The defaults are those of the standard corps, so a case names
  // only what it changes. The corps faces north on (7, 7), which makes (7, 6) head-on, (8, 7) the
  // flank and (7, 8) behind.
  struct Case {
    const char* what;
    u32 command;
    u8 branch = 0;
    u16 soldiers = 990;
    u8 strength = 100;
    u8 morale = 100;
    u8 aptitude = 0;  // every troop type
    int attackerX = -1;  // the other corps on (x, y); none for -1
    int attackerY = -1;
    u8 state = 0;  // 1 confused, 3 burning
    bool aboard = false;
    bool wet = false;
    u8 item = 0;  // owned by the general's nation
    u16 generalId = 0;
    u8 cellMark = 0;
    u16 power = 0;
  };
  // The values fit a base of 400 and a divisor per command. For the normal attack the divisor is
  // 2, with 1 more from the flank and 2 more from behind: 400 / 3 = 133, 400 / 4 = 100. Confusion
  // adds 1 and burning 2, but only against another corps. Soldiers count as n / 10 + 1, so 990
  // give 100 and none give 1. Archery at a target counts 90 soldiers whatever the corps has: a
  // tenth of 400 is 40, and 40 / 3 = 13.
  const Case cases[] = {
      {.what = "the normal attack", .command = 2, .power = 200},
      {.what = "no soldiers: the soldier term is 1", .command = 2, .soldiers = 0, .power = 2},
      {.what = "half morale", .command = 2, .morale = 50, .power = 150},
      {.what = "an aptitude of 5", .command = 2, .aptitude = 5, .power = 400},
      {.what = "the normal attack keeps the strength", .command = 2, .strength = 30, .power = 60},
      {.what = "the all-out attack triples it", .command = 3, .strength = 30, .power = 180},
      {.what = "a charge", .command = 4, .strength = 30, .power = 180},
      {.what = "command 1 counts as 3", .command = 1, .strength = 30, .power = 180},
      {.what = "command 12 counts as 3", .command = 12, .strength = 30, .power = 180},
      {.what = "head-on", .command = 2, .attackerX = 7, .attackerY = 6, .power = 200},
      {.what = "from the flank", .command = 2, .attackerX = 8, .attackerY = 7, .power = 133},
      {.what = "from behind", .command = 2, .attackerX = 7, .attackerY = 8, .power = 100},
      {.what = "confused, head-on", .command = 2, .attackerX = 7, .attackerY = 6, .state = 1, .power = 133},
      {.what = "burning, head-on", .command = 2, .attackerX = 7, .attackerY = 6, .state = 3, .power = 100},
      {.what = "burning alone: no disorder term", .command = 2, .state = 3, .power = 200},
      {.what = "archery alone", .command = 6, .power = 133},
      {.what = "archery at a target: 90 soldiers", .command = 6, .attackerX = 7, .attackerY = 8, .power = 13},
      {.what = "a weak corps shoots as hard", .command = 6, .soldiers = 10, .attackerX = 7, .attackerY = 8, .power = 13},
      {.what = "a weak corps alone", .command = 6, .soldiers = 10, .power = 2},
      {.what = "archers alone triple the strength", .command = 6, .branch = 2, .strength = 20, .power = 80},
      {.what = "burning archers at a target", .command = 6, .attackerX = 7, .attackerY = 6, .state = 3, .power = 8},
      {.what = "fire arrows with item 91", .command = 7, .item = 91, .power = 266},
      {.what = "archery without item 91's help", .command = 6, .item = 91, .power = 133},
      {.what = "catapults", .command = 8, .strength = 5, .power = 120},
      {.what = "catapults with item 87", .command = 8, .strength = 5, .item = 87, .power = 240},
      {.what = "cannons", .command = 9, .strength = 5, .power = 100},
      {.what = "cannons with item 88", .command = 9, .strength = 5, .item = 88, .power = 200},
      {.what = "assassination", .command = 11, .power = 800},
      {.what = "assassination ignores the aptitude", .command = 11, .aptitude = 5, .power = 800},
      {.what = "assassination ignores the factor", .command = 11, .branch = 2, .generalId = 289, .power = 800},
      {.what = "assassination head-on", .command = 11, .attackerX = 7, .attackerY = 6, .power = 800},
      {.what = "assassination in the rain", .command = 11, .attackerX = 7, .attackerY = 6, .wet = true, .power = 266},
      {.what = "assassination from behind", .command = 11, .attackerX = 7, .attackerY = 8, .power = 266},
      {.what = "branch 2 under general 289", .command = 2, .branch = 2, .generalId = 289, .power = 400},
      {.what = "branch 5 under general 532", .command = 2, .branch = 5, .generalId = 532, .power = 400},
      {.what = "branch 3 under general 2", .command = 2, .branch = 3, .generalId = 2, .power = 400},
      {.what = "branch 13 under general 502", .command = 2, .branch = 13, .generalId = 502, .power = 300},
      {.what = "branch 13 under another", .command = 2, .branch = 13, .generalId = 2, .power = 200},
      {.what = "branch 4 aboard ships", .command = 2, .branch = 4, .aboard = true, .power = 400},
      {.what = "branch 18 on desert", .command = 2, .branch = 18, .cellMark = CWarCell::kMarkDesert, .power = 400},
      {.what = "branch 18 off desert", .command = 2, .branch = 18, .power = 200},
      {.what = "aboard with item 98", .command = 2, .aboard = true, .item = 98, .power = 400},
      {.what = "cavalry aboard lose a third", .command = 2, .branch = 6, .aboard = true, .power = 133},
      {.what = "cavalry aboard in an all-out attack", .command = 3, .branch = 6, .aboard = true, .power = 200},
      {.what = "the special rule is not for archery", .command = 6, .branch = 2, .strength = 20, .generalId = 289, .power = 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_armies.DeleteAll();
    m_day.RemoveAll();
    // A new field drops the cell marks of the case before. The temporary vector lives until the
    // end of this statement, so its data stays valid during the call.
    m_field->BuildFromLayout(std::vector<u8>(kWarLayoutSize, 0).data(), CWarFieldChoice{});
    // An item given in an earlier case stays with the nation; blanking the codes is what takes its
    // effect away.
    for (u32 i = 0; i < kCultureItemCount; ++i) g_World.CultureItem(i)->CodeField() = 255;
    SetWeather(c.wet ? 2 : 0);
    for (u32 t = 0; t < 4; ++t) m_leader->SetTroopAptitude(t, c.aptitude);
    m_leader->IdField() = c.generalId;
    if (c.item) Own(m_nation, c.item);
    CWarCorps* corps = Standard(c.branch);
    // Set after the corps has joined: a slot without soldiers would be compacted away and the case
    // with 0 soldiers would have no corps.
    SlotOf(corps).SoldiersField().Assign(c.soldiers);
    SlotOf(corps).StrengthField().Assign(c.strength);
    SlotOf(corps).MoraleField().Assign(c.morale);
    m_field->Cell(corps->Position()).MarksField() |= c.cellMark;
    if (c.state == 1) corps->SetState(CWarCorps::kConfused);
    // Confusion is a state while burning is a mark on the field object, so the two are set in
    // different ways.
    if (c.state == 3) corps->SetMark(CWarFieldObject::kMarkBurning, true);
    if (c.aboard) corps->SetFlag(CWarCorps::kAboardMask, 1);
    // A bare corps with no army is enough here, as only its position is used. In cases without
    // another corps it gets (-1, -1) and null is passed in its place.
    CWarCorps other;
    other.PlaceAt(CMapPoint(static_cast<s16>(c.attackerX), static_cast<s16>(c.attackerY)));
    EXPECT_EQ(corps->CommandPower(c.command, c.attackerX >= 0 ? &other : nullptr), c.power);
    // Frees army unit 0 for the next case, which raises the standard corps in it again.
    g_World.ArmyUnit(0)->Disband(false, true);
  }
}

TEST_F(CorpsCombatTest, TheStrengthOnAMapCellAndTheCeiling) {
  CWarCorps* corps = Standard(4);
  // Command 0 divides by 1: 400, doubled for branch 4 on water.
  EXPECT_EQ(corps->MapCellPower(kField), 400);
  EXPECT_EQ(corps->CommandPower(0), 400);
  CMapCell water;
  water.LandTypeAssign(kLandOcean);
  g_World.Map().Cell(CMapPoint(20, 20)) = water;
  EXPECT_EQ(corps->MapCellPower(CMapPoint(20, 20)), 800);
  // A position off the map is accepted and gives the plain 400, without the doubling for water.
  EXPECT_EQ(corps->MapCellPower(CMapPoint(-5, 900)), 400);

  // The ceiling: 1010 before the factor, 2020 after it.
  std::vector<u8> layout(kWarLayoutSize, 0);
  layout[4 * (7 * kWarFieldSize + 7) + 1] = CWarCell::kInstallationGate;
  m_field->BuildFromLayout(layout.data(), CWarFieldChoice{});
  m_leader->BattleField() = 100;
  for (u32 t = 0; t < 4; ++t) m_leader->SetTroopAptitude(t, 5);
  SlotOf(corps).SoldiersField().Assign(1000);
  EXPECT_EQ(corps->CommandPower(kWarCommandNormalAttack), 1010);
  // Branch 4 aboard doubles the value after it was limited, 1010 * 2 = 2020, so results above 1010
  // are valid.
  corps->SetFlag(CWarCorps::kAboardMask, 1);
  EXPECT_EQ(corps->CommandPower(kWarCommandNormalAttack), 2020);
}

TEST_F(CorpsCombatTest, StepCosts) {
  // One step of one corps, by default from (7, 7) to its eastern neighbour at a base cost of 2. A
  // cost of 0 means that the step cannot be made, and a negative one that it is possible but ends
  // the move.
  struct Case {
    const char* what;
    u8 branch = 0;
    CMapPoint from{7, 7};
    CMapPoint to{8, 7};
    u8 fromMark = 0;
    u8 toMark = 0;
    s8 toCost = 2;
    bool wall = false;
    bool breach = false;  // the siege specialty
    bool hidden = false;
    u16 fromSearch = 0;
    bool siege = false;
    bool attacker = true;
    bool closedGateNorth = false;
    s8 cost = 0;
  };
  // Extras add to the base cost: being hidden 1, a visible enemy beside the start cell 3, a closed
  // gate to the north 3, so 2 + 3 = 5. The gate counts only for an attacker in a siege. With no
  // navy aptitude a step on water costs (10 - 0) / 2 = 5.
  const Case cases[] = {
      {.what = "plain", .cost = 2},
      {.what = "rough ground for infantry", .toMark = CWarCell::kMarkRough, .toCost = 3, .cost = 2},
      {.what = "rough ground for cavalry", .branch = 6, .toMark = CWarCell::kMarkRough, .toCost = 3, .cost = 3},
      {.what = "desert", .toMark = CWarCell::kMarkDesert, .toCost = 3, .cost = 3},
      {.what = "desert for kind 5", .branch = 18, .toMark = CWarCell::kMarkDesert, .toCost = 3, .cost = 2},
      {.what = "embarking ends the move", .toMark = CWarCell::kMarkWater, .toCost = 0, .cost = -4},
      {.what = "landing ends the move", .fromMark = CWarCell::kMarkWater, .cost = -4},
      {.what = "on water: (10 - navy) / 2", .fromMark = CWarCell::kMarkWater, .toMark = CWarCell::kMarkWater, .toCost = 0, .cost = 5},
      {.what = "a wall without breaching", .wall = true, .cost = 0},
      {.what = "a wall breached ends the move", .wall = true, .breach = true, .cost = -6},
      {.what = "cavalry cannot breach", .branch = 6, .wall = true, .breach = true, .cost = 0},
      {.what = "hidden", .hidden = true, .cost = 3},
      {.what = "hidden into the castle", .toMark = CWarCell::kMarkCastle, .hidden = true, .cost = 2},
      {.what = "beside a visible enemy", .fromSearch = 0x8000, .cost = 5},
      {.what = "a closed gate north of an attacker", .siege = true, .closedGateNorth = true, .cost = 5},
      {.what = "a closed gate north of a defender", .siege = true, .attacker = false, .closedGateNorth = true, .cost = 2},
      {.what = "no gate extra outside a siege", .closedGateNorth = true, .cost = 2},
      {.what = "cavalry into the castle", .branch = 6, .toMark = CWarCell::kMarkCastle, .siege = true, .cost = 4},
      {.what = "infantry into the castle", .toMark = CWarCell::kMarkCastle, .siege = true, .cost = 2},
      {.what = "a blocked cell", .toCost = 19, .cost = 19},
      {.what = "not a neighbour", .to = CMapPoint(9, 7), .cost = 0},
      {.what = "the same cell", .to = CMapPoint(7, 7), .cost = 0},
      {.what = "off the field", .from = CMapPoint(14, 7), .to = CMapPoint(15, 7), .cost = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_armies.DeleteAll();
    m_field->BuildFromLayout(std::vector<u8>(kWarLayoutSize, 0).data(), CWarFieldChoice{});
    SetSiege(c.siege);
    // Set in both directions, because the leader is the same for each case and would keep the
    // specialty.
    m_leader->SiegeRef().Set(c.breach ? 1 : 0);
    CWarArmy* army = c.attacker ? Attackers({{c.branch, 500}}) : Defenders({{c.branch, 500}});
    CWarCorps* corps = army->Corps(0);
    corps->SetFlag(CWarCorps::kDayMovementMask, 6);
    corps->SetFlag(CWarCorps::kHiddenMask, c.hidden ? 1 : 0);
    // A case may name a cell outside the field, here (15, 7); it has no record to write to, and
    // the step itself must answer 0.
    if (IsInsideWarField(c.from)) {
      m_field->Cell(c.from).MarksField() = c.fromMark;
      m_field->Cell(c.from).SearchFlagsField() = c.fromSearch;
    }
    if (IsInsideWarField(c.to)) {
      m_field->Cell(c.to).MarksField() = c.toMark;
      m_field->Cell(c.to).BaseCostField() = c.toCost;
    }
    // The default step goes east from (7, 7), so the wall belongs on the east edge of the start
    // cell.
    if (c.wall) m_field->EdgeRef(c.from, kWarEast).Set(CWarEdge::kWall);
    if (c.closedGateNorth) {
      CWarEdge& north = m_field->EdgeRef(c.from, kWarNorth);
      // A closed gate is a gate edge without the passable bit, so both have to be written.
      north.Set(CWarEdge::kGateEdge);
      north.Clear(CWarEdge::kPassable);
    }
    EXPECT_EQ(corps->StepCost(c.to, c.from), c.cost);
    army->ArmyUnit()->Disband(false, true);
  }
}

TEST_F(CorpsCombatTest, MissileRanges) {
  CWarInstallation* gate = m_field->Installations().AddTail(new CWarInstallation(*m_field));
  gate->PlaceAt(CMapPoint(7, 3));
  gate->SetVariant(15);
  // This installation is given no defence, which makes it the fallen palace checked below.
  CWarInstallation* fallen = m_field->Installations().AddTail(new CWarInstallation(*m_field));
  fallen->SetVariant(1);
  struct Case {
    u8 branch;
    bool fireAttack;
    bool wet;
    bool aboard;
    u8 againstNone, againstCorps, againstGate, againstBurningGate;
  };
  // Branches 7 to 9, 14, 17 and 23 reach an installation only with the fire-attack specialty and
  // in dry weather, and not once it burns, except for branch 23. Branches 20 to 22 need no
  // specialty. Wet weather stops 21 and 22 but not 20, and 20 and 21 cannot shoot from aboard.
  const Case cases[] = {
      {7, false, false, false, 2, 2, 0, 0}, {14, true, false, false, 2, 2, 2, 0}, {17, true, true, false, 2, 2, 0, 0},
      {8, false, false, false, 3, 3, 0, 0}, {9, true, false, false, 3, 3, 3, 0},  {23, false, false, false, 3, 3, 0, 0},
      {23, true, false, false, 3, 3, 3, 3}, {23, true, true, false, 3, 3, 0, 0},  {20, false, true, false, 5, 5, 5, 5},
      {20, false, false, true, 0, 0, 0, 0}, {21, false, false, false, 5, 5, 5, 5}, {21, false, true, false, 0, 0, 0, 0},
      {21, false, false, true, 0, 0, 0, 0}, {22, false, false, false, 3, 3, 3, 0}, {22, false, true, false, 0, 0, 0, 0},
      {0, true, false, false, 0, 0, 0, 0},  {12, true, false, false, 0, 0, 0, 0},
  };
  SetSiege(true);
  CWarCorps* target = Defenders()->Corps(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "branch " << int(c.branch) << (c.fireAttack ? " fire" : "")
                                    << (c.wet ? " wet" : "") << (c.aboard ? " aboard" : ""));
    g_World.ArmyUnit(0)->Disband(false, true);
    // Only the attacker's army is replaced; the defenders' army has to stay, because the target
    // belongs to it. The loop stops right after the removal, since the iterator must not be used
    // any further.
    for (auto it = m_armies.begin(); it != m_armies.end(); ++it)
      if ((*it)->IsAttackerSide()) {
        CWarArmy* a = *it;
        m_armies.Remove(a);
        delete a;
        break;
      }
    m_leader->FireAttackRef().Set(c.fireAttack ? 1 : 0);
    SetWeather(c.wet ? 3 : 1);
    CWarCorps* corps = Attackers({{c.branch, 300}})->Corps(0);
    corps->SetFlag(CWarCorps::kAboardMask, c.aboard ? 1 : 0);
    // The round before left the gate burning, so it is set standing and unburnt again.
    gate->SetDefence(100);
    gate->SetBurning(false);
    EXPECT_EQ(corps->MissileRange(nullptr), c.againstNone);
    EXPECT_EQ(corps->MissileRange(target), c.againstCorps);
    EXPECT_EQ(corps->MissileRange(gate), c.againstGate);
    gate->SetBurning(true);
    EXPECT_EQ(corps->MissileRange(gate), c.againstBurningGate);
    // Nothing at a fallen palace; nothing while hidden.
    EXPECT_EQ(corps->MissileRange(fallen), 0);
    corps->SetFlag(CWarCorps::kHiddenMask, 1);
    EXPECT_EQ(corps->MissileRange(nullptr), 0);
    EXPECT_EQ(corps->MissileRange(target), 0);
  }
  // A defender never shoots at an installation.
  m_enemyLeader->FireAttackRef().Set(1);
  SlotOf(target).BranchField().Assign(20);
  CWarCorps shooter;
  // The shooter uses slot 0 of the defenders' army, whose branch has just become 20. That branch
  // reaches a gate at 5 when it attacks, so the 0 comes from the side alone.
  shooter.AttachToArmy(target->Army(), 0);
  gate->SetBurning(false);
  EXPECT_EQ(shooter.MissileRange(nullptr), 5);
  EXPECT_EQ(shooter.MissileRange(gate), 0);
}

TEST_F(CorpsCombatTest, ShockChances) {
  CWarCorps* corps = Defenders({{0, 500, 50}})->Corps(0);
  Place(corps, CMapPoint(7, 7));
  CWarCorps attacker;
  // 100 × 5 / (50 + 50) = 5; half as much again from the flank, three times from behind.
  EXPECT_EQ(corps->ShockChance(100, 5, nullptr), 5);
  attacker.PlaceAt(CMapPoint(7, 6));
  EXPECT_EQ(corps->ShockChance(100, 5, &attacker), 5);
  attacker.PlaceAt(CMapPoint(6, 7));
  // The flank adds a half and the division cuts: 5 * 3 / 2 = 7, not 7.5.
  EXPECT_EQ(corps->ShockChance(100, 5, &attacker), 7);
  attacker.PlaceAt(CMapPoint(7, 8));
  EXPECT_EQ(corps->ShockChance(100, 5, &attacker), 15);
  // 70000 * 15 = 1050000 needs 32 bits before the division. The result of 10500 is not limited to
  // 100; as a chance it simply means certain.
  EXPECT_EQ(corps->ShockChance(70000, 15, nullptr), static_cast<u16>(70000u * 15 / 100));
}

TEST_F(CorpsCombatTest, ShockRollsAndTheirResolution) {
  SetShown(true);
  CWarCorps* attacker = Attackers()->Corps(0);
  // A defender's cavalry corps (branch 6, kind 2) may also rampage.
  CWarCorps* target = Defenders({{6, 600, 50}})->Corps(0);
  Place(attacker, CMapPoint(7, 6));
  Place(target, CMapPoint(7, 7));

  // Nothing without a standing attacker, or for a target not in order.
  const u32 state = RandomState();
  EXPECT_FALSE(target->ShockRoll(2, 5000, nullptr));
  target->SetMark(CWarFieldObject::kMarkBurning, true);
  EXPECT_FALSE(target->ShockRoll(2, 5000, attacker));
  target->SetMark(CWarFieldObject::kMarkBurning, false);
  target->SetState(CWarCorps::kConfused);
  EXPECT_FALSE(target->ShockRoll(2, 5000, attacker));
  target->SetState(CWarCorps::kNormal);
  EXPECT_EQ(RandomState(), state);

  struct Case {
    u32 command;
    u16 lost;
  };
  int confusions = 0;
  int rampages = 0;
  for (int round = 0; round < 40; ++round) {
    // The losses keep the chances between luck and certainty: 400 * 5 / 100 = 20 for command 2 and
    // 300 * 10 / 100 = 30 for command 3. Over 40 rounds both results can then turn up.
    for (const Case& c : {Case{2, 400}, Case{3, 300}, Case{23, 300}, Case{4, 200}, Case{9, 150}}) {
      SCOPED_TRACE(testing::Message() << "round " << round << " command " << c.command);
      // Clears what the last roll left, so that the marks checked below come from this one.
      target->FlagsField() &= ~(CWarCorps::kPendingMask | CWarCorps::kRampageMask);
      const u32 base = c.command == 2 ? 5 : c.command == 3 || c.command == 23 ? 10 : 15;
      const u16 first = target->ShockChance(c.lost, base, attacker);
      // Command 9 has its own base for the rampage: 150 * 20 / 100 = 30, against 150 * 15 / 100 =
      // 22 for the confusion.
      const u16 second = c.command == 9 ? target->ShockChance(c.lost, 20, attacker) : first;
      // Tells what the next two draws of 100 will be. It has to stand directly before the roll,
      // because a draw taken in between would shift the values.
      const std::vector<u16> d = Ahead({100, 100});
      const bool shocked = target->ShockRoll(c.command, c.lost, attacker);
      const bool confusion = d[0] < first;
      // The second draw is made only when the first did not confuse, so at most one of the two
      // results comes from a roll.
      const bool rampage = !confusion && d[1] < second;
      EXPECT_EQ(shocked, confusion || rampage);
      EXPECT_EQ(target->Has(CWarCorps::kPendingMask), confusion || rampage);
      EXPECT_EQ(target->Has(CWarCorps::kRampageMask), rampage);
      // The roll only leaves a mark; the state changes later, when AfterHit resolves it.
      EXPECT_EQ(target->State(), CWarCorps::kNormal);
      confusions += confusion;
      rampages += rampage;
    }
  }
  // Without these two checks the loop would also pass if no roll ever succeeded.
  EXPECT_GT(confusions, 0);
  EXPECT_GT(rampages, 0);

  // Infantry does not rampage: one roll only.
  CWarCorps* foot = Join(Unit(5, MakeGeneral(45, m_enemyCity), {{0, 600, 50}}), false, true, 1)->Corps(0);
  for (int round = 0; round < 30; ++round) {
    const std::vector<u16> d = Ahead({100, 100});
    foot->FlagsField() &= ~CWarCorps::kPendingMask;
    EXPECT_EQ(foot->ShockRoll(2, 400, attacker), d[0] < foot->ShockChance(400, 5, attacker));
    EXPECT_FALSE(foot->Has(CWarCorps::kRampageMask));
  }

  // The resolution: a rampage, told with sound 37 first.
  target->FlagsField() |= CWarCorps::kPendingMask | CWarCorps::kRampageMask;
  s_sounds.clear();
  std::string shown = Portraits([&] { target->AfterHit(attacker); });
  EXPECT_EQ(target->State(), CWarCorps::kRampaging);
  EXPECT_FALSE(target->Has(CWarCorps::kPendingMask));
  EXPECT_EQ(shown, "M3149 Enemy\n");
  EXPECT_EQ(s_sounds, std::vector<int>{37});
  // A confusion, with the attacker's general.
  target->SetState(CWarCorps::kNormal);
  target->FlagsField() = (target->Flags() | CWarCorps::kPendingMask) & ~CWarCorps::kRampageMask;
  shown = Portraits([&] { target->AfterHit(attacker); });
  EXPECT_EQ(target->State(), CWarCorps::kConfused);
  EXPECT_EQ(shown, "M3128 Enemy Leader\n");
  // A burning target: the mark goes without effect.
  target->SetState(CWarCorps::kNormal);
  target->FlagsField() |= CWarCorps::kPendingMask;
  target->SetMark(CWarFieldObject::kMarkBurning, true);
  EXPECT_EQ(Portraits([&] { target->AfterHit(attacker); }), "");
  EXPECT_EQ(target->State(), CWarCorps::kNormal);
  EXPECT_FALSE(target->Has(CWarCorps::kPendingMask));
  target->SetMark(CWarFieldObject::kMarkBurning, false);

  // The army has left the fight: the pending mark stays for later.
  target->FlagsField() |= CWarCorps::kPendingMask;
  target->Army()->FlagsField() &= static_cast<u16>(~CWarArmy::kInBattleMask);
  target->AfterHit(attacker);
  // Outside the battle AfterHit returns without touching the mark, unlike the burning case above,
  // which uses it up.
  EXPECT_TRUE(target->Has(CWarCorps::kPendingMask));
  EXPECT_EQ(target->State(), CWarCorps::kNormal);
}

TEST_F(CorpsCombatTest, TheTripledStrike) {
  m_leader->BattleField() = 80;
  m_leader->SetTroopAptitude(0, 4);
  CWarCorps* corps = Attackers({{0, 500}, {2, 300}})->Corps(0);
  CWarCorps* archers = corps->Army()->Corps(1);
  // Without item 90: never, and the mark is cleared without a draw.
  corps->FlagsField() |= CWarCorps::kPendingMask;
  const u32 state = RandomState();
  EXPECT_FALSE(corps->CounterReadyRoll());
  EXPECT_FALSE(corps->Has(CWarCorps::kPendingMask));
  EXPECT_EQ(RandomState(), state);

  Own(m_nation, 90);
  // The archers serve the same general and nation, so only their branch keeps them from the
  // strike.
  EXPECT_FALSE(archers->CounterReadyRoll());  // branch 2 has none
  int strikes = 0;
  for (int round = 0; round < 40; ++round) {
    // 80 / (4 − 4 / 2) = 40.
    const std::vector<u16> d = Ahead({100});
    // The roll succeeds when the draw is below 40, so 39 strikes and 40 does not.
    EXPECT_EQ(corps->CounterReadyRoll(), d[0] < 40);
    EXPECT_EQ(corps->Has(CWarCorps::kPendingMask), d[0] < 40);
    strikes += d[0] < 40;
  }
  EXPECT_GT(strikes, 0);
  // An aptitude of 8 from a file: the divisor counts as 1.
  m_leader->TroopAptitudeField(0) = 8;
  for (int round = 0; round < 10; ++round) {
    const std::vector<u16> d = Ahead({100});
    EXPECT_EQ(corps->CounterReadyRoll(), d[0] < 80);
  }
}

TEST_F(CorpsCombatTest, AttacksOnTheGate) {
  struct Case {
    const char* what;
    u8 branch = 0;
    CMapPoint at{7, 7};
    bool siege = false;
    bool fortified = false;
    u16 defence = 400;
    u16 left = 0;
  };
  // The losses fit these steps: above 100, the damage becomes 100 plus a tenth of the value, so
  // 160 gives 116 and 800 gives 180. The siege specialty adds a half first, 240 giving 124.
  // Distance 2 leaves nine tenths, 116 * 9 / 10 = 104. A fortified castle leaves two thirds, 77,
  // and the kinds 2, 3 and 5 a fifth, 23.
  const Case cases[] = {
      // 200 × 4 / 5 = 160, above 100: 116; at distance 1 it stays.
      {.what = "at distance 1", .left = 400 - 116},
      {.what = "at distance 2", .at = CMapPoint(7, 8), .left = 400 - 104},
      {.what = "with the siege specialty", .siege = true, .left = 400 - 124},
      {.what = "siege engines of kind 7", .branch = 9, .left = 400 - 20},
      {.what = "cavalry of kind 2", .branch = 6, .left = 400 - 23},
      {.what = "kind 3", .branch = 13, .left = 400 - 23},
      {.what = "kind 5", .branch = 18, .left = 400 - 23},
      {.what = "a fortified castle", .fortified = true, .left = 400 - 77},
      // 800 / 1 = 800 → 180.
      {.what = "a weak gate", .defence = 50, .left = 0},
      {.what = "from beyond 11 cells", .at = CMapPoint(0, 0), .left = 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_armies.DeleteAll();
    m_field->BuildFromLayout(std::vector<u8>(kWarLayoutSize, 0).data(), CWarFieldChoice{});
    CWarInstallation* gate = m_field->Installations().AddTail(new CWarInstallation(*m_field));
    gate->PlaceAt(CMapPoint(7, 6));
    gate->SetVariant(15);
    gate->SetDefence(c.defence);
    for (u32 i = 0; i < kCultureItemCount; ++i) g_World.CultureItem(i)->CodeField() = 255;
    // The fortification item is looked for with the battle's side nation, so that has to be the
    // enemy who owns it.
    g_World.Battle().SideNationField() = m_enemy;
    if (c.fortified) Own(m_enemy, CWarInstallation::kFortificationItemCode);
    m_leader->SiegeRef().Set(c.siege ? 1 : 0);
    CWarCorps* corps = Standard(c.branch);
    Place(corps, c.at);
    // The expected losses start from an attack of 200. If a branch changed that value, the case
    // would stop here and not report a misleading loss.
    ASSERT_EQ(corps->CommandPower(kWarCommandNormalAttack), 200);
    // The return value is the defence left, and it stops at 0: 50 less 180 does not wrap.
    EXPECT_EQ(gate->TakeAttack(*corps, kWarCommandNormalAttack), c.left);
    EXPECT_EQ(gate->Defence(), c.left);
    g_World.ArmyUnit(0)->Disband(false, true);
  }
}

TEST_F(CorpsCombatTest, AWaterCellHeldByShipsTakesTheNavyAptitude) {
  std::vector<u8> layout(kWarLayoutSize, 0);
  layout[4 * (7 * kWarFieldSize + 7)] = kWarTerrainSea;
  m_field->BuildFromLayout(layout.data(), CWarFieldChoice{});
  // A reference to the live cell, so the checks below see the occupant and the aptitude change
  // without fetching it again.
  const CWarCell& cell = m_field->Cell(CMapPoint(7, 7));
  ASSERT_TRUE(cell.IsWater());
  EXPECT_EQ(cell.EffectClass(0), 2);
  CWarCorps* corps = Attackers()->Corps(0);
  corps->SetFlag(CWarCorps::kAboardMask, 1);
  Place(corps, CMapPoint(7, 7));
  // The class is aptitude / 2 + 1 in whole numbers: 1 gives 1, 3 gives 2 and 5 gives 3. This holds
  // for the arguments 0 and 2, while 1 keeps the 2 of the empty cell.
  for (const auto& [aptitude, effect] : std::initializer_list<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}}) {
    SCOPED_TRACE(aptitude);
    m_leader->SetTroopAptitude(3, static_cast<u32>(aptitude));
    EXPECT_EQ(cell.EffectClass(0), effect);
    EXPECT_EQ(cell.EffectClass(2), effect);
    EXPECT_EQ(cell.EffectClass(1), 2);
  }
  // Another object on the cell counts as none.
  CWarObstacle stone;
  // The navy aptitude is still 5 from the last round and would give 3, so the 2 shows that the
  // stone is not taken for ships.
  m_field->Cell(CMapPoint(7, 7)).OccupantField() = &stone;
  EXPECT_EQ(cell.EffectClass(2), 2);
  // The stone is a local object, and the field must not keep a pointer to it after the test ends.
  m_field->Cell(CMapPoint(7, 7)).OccupantField() = nullptr;
}
