// The corps on its army's troop slot: initiative, the day's reset, aptitudes, states, losses
// and falls with the battle score, wounded, fire, recovery, leaving the field, small tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/forces/forces_fixture.h"
#include "battle/screen/BattleMessages.h"

namespace {

// The forces fixture with the fall messages loaded and m_city's defence raised to 800; a test that
// measures the wounded of m_enemyCity raises that city's defence itself.
class WarCorpsTest : public ForcesTest {
 protected:
  void SetUp() override {
    ForcesTest::SetUp();
    // Each text is its own number plus its placeholders, so a shown string proves both which
    // message was chosen and who was put into it.
    LoadTexts({{3153, "M3153 {person1} {person2}"}, {3154, "M3154 {person1} {person2}"}, {3155, "M3155 {person1} {string1}"}});
    m_city->DefenceField() = 800;
  }
};

}  // namespace

TEST_F(WarCorpsTest, ACorpsIsBuiltOnItsArmysSlot) {
  CWarCorps fresh;
  EXPECT_EQ(fresh.Flags(), 0u);
  EXPECT_EQ(fresh.BranchIndex(), 24);
  EXPECT_EQ(fresh.Initiative(), 11);
  EXPECT_EQ(fresh.Kind(), kWarObjectCorps);
  EXPECT_EQ(fresh.Soldiers(), 0);

  // A slot is listed as branch, soldiers, morale, strength, and the trailing values may be left
  // out.
  CWarArmy* army = Attackers({{3, 500, 70, 40}, {23, 200}});
  CWarCorps* corps = army->Corps(0);
  EXPECT_EQ(corps->Army(), army);
  EXPECT_EQ(corps->General(), m_leader);
  EXPECT_EQ(corps->ArmyUnit(), g_World.ArmyUnit(0));
  EXPECT_EQ(corps->Soldiers(), 500);
  EXPECT_EQ(corps->Morale(), 70);
  EXPECT_EQ(corps->Strength(), 40);
  EXPECT_EQ(corps->BranchIndex(), 3);
  EXPECT_TRUE(corps->IsOnField());
  // Branch 23 fights as 7 outside a siege.
  EXPECT_EQ(army->Corps(1)->BranchIndex(), 7);

  // Numbers are 0..4: the troop slot is the number.
  CWarCorps high;
  // An army has five slots, so 7 is held at 4. The addresses are compared because the corps works
  // on the army unit's slot itself, not on a copy.
  high.AttachToArmy(army, 7);
  EXPECT_EQ(high.Number(), 4);
  EXPECT_EQ(&high.TroopSlot(), &g_World.ArmyUnit(0)->TroopSlot(4));

  // The siege must be set before the corps is attached: the same slot 1 that gave branch 7 above
  // now keeps its 23.
  SetSiege(true);
  CWarCorps inSiege;
  inSiege.AttachToArmy(army, 1);
  EXPECT_EQ(inSiege.BranchIndex(), 23);

  // The variant is branch × 4 + direction, so a direction above 3 would run into the next branch's
  // variants. Picture 9 ends as direction 3, giving 3 × 4 + 3 = 15.
  corps->SetPicture(9);
  EXPECT_EQ(corps->Flag(CWarCorps::kPictureDirectionMask), 3u);
  EXPECT_EQ(corps->Variant(), 3 * 4 + 3);
  // Aboard, 24 takes the place of the corps' own branch 3 in the variant: 24 × 4 + 1 = 97.
  corps->SetFlag(CWarCorps::kAboardMask, 1);
  corps->SetVariant(1);
  EXPECT_EQ(corps->Variant(), 24 * 4 + 1);
}

TEST_F(WarCorpsTest, InitiativeBySideSupportAndCommander) {
  // Number 0 is the army's commander; soldiers belong to the corps under test, and battle and
  // aptitude to the general who leads both corps.
  struct Case {
    const char* what;
    bool attacker;
    bool support;
    u32 number;
    u16 soldiers;
    u8 battle;
    u8 aptitude;
    u16 initiative;
  };
  // The four terms are the general's battle value, a share that shrinks as the slot fills (110
  // with 1 soldier, 55 with 500, 0 with 1000), a fixed 10, and 20 per aptitude level. Only a main
  // attacker is doubled. The commander's 20 comes off after the doubling, 600 - 20 = 580, but a
  // value of 31 or less gives him 11 flat, so 22 becomes 11 and not 2.
  const Case cases[] = {
      // 1 + 0 + 10 + 0 = 11, not above 31: the commander keeps 11.
      {"a weak commander", false, false, 0, 1000, 1, 0, 11},
      // 100 + 110 + 10 + 80 = 300, doubled.
      {"a main attacker's corps", true, false, 1, 1, 100, 4, 600},
      {"its commander", true, false, 0, 1, 100, 4, 580},
      {"a support attacker", true, true, 1, 1, 100, 4, 300},
      {"a support attacker's commander", true, true, 0, 1, 100, 4, 280},
      {"a defender", false, false, 1, 1, 100, 4, 300},
      // 11 doubled is 22, not above 31.
      {"a weak main attacker's commander", true, false, 0, 1000, 1, 0, 11},
      // 100 + 110 + 10 + 100 = 320, doubled to the cap 640.
      {"at the cap", true, false, 1, 1, 100, 5, 640},
      // 60 + 55 + 10 + 40 = 165.
      {"half a troop", false, false, 1, 500, 60, 2, 165},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_armies.DeleteAll();
    m_leader->BattleField() = c.battle;
    m_leader->SetTroopAptitude(0, c.aptitude);
    // Slot 1 has the case's soldiers in every case; slot 0 gets them only when the commander is
    // the one tested, otherwise a filler of 100.
    CArmyUnit* unit = Unit(0, m_leader, {{0, c.number == 0 ? c.soldiers : u16(100)}, {0, c.soldiers}});
    CWarArmy* army = Join(unit, c.attacker, c.support);
    CWarCorps* corps = army->Corps(c.number);
    EXPECT_EQ(corps->ComputeInitiative(), c.initiative);
    // Joining the battle has already stored the value, so the stored one must agree with a fresh
    // computation.
    EXPECT_EQ(corps->Initiative(), c.initiative);
    // The next case builds unit 0 again, so this one has to give up its slots first.
    unit->Disband(false, true);
  }
}

TEST_F(WarCorpsTest, TheDaysMovementAndAttacks) {
  CTroopBranch* branch = g_World.TroopBranch(0);
  branch->MovementField() = 18;
  branch->AttacksField() = 3;
  CWarCorps* corps = Attackers()->Corps(0);
  // Leftovers of the day before, set by hand so that the reset has something to clear.
  corps->FlagsField() |= CWarCorps::kLeavingMask | CWarCorps::kPendingMask;
  corps->MarksField() = 0xFF;
  corps->StartDay();
  EXPECT_EQ(corps->AttacksLeft(), 2);
  EXPECT_EQ(corps->MovementLeft(), 18);
  EXPECT_EQ(corps->DayMovement(), 18);
  EXPECT_FALSE(corps->IsLeaving());
  EXPECT_FALSE(corps->Has(CWarCorps::kPendingMask));
  // 0xFF becomes 0xF4: the reset drops bits 0, 1 and 3 of the marks and leaves bit 2 and the upper
  // four alone.
  EXPECT_EQ(corps->Marks(), 0xF4);

  // Mobility adds 3, up to 19; a branch's movement counts at most 19.
  m_leader->MobilityRef().Set(1);
  corps->StartDay();
  // 18 + 3 would be 21; the cap is applied after the bonus.
  EXPECT_EQ(corps->MovementLeft(), 19);
  m_leader->MobilityRef().Set(0);
  branch->MovementField() = 25;
  corps->StartDay();
  EXPECT_EQ(corps->MovementLeft(), 19);

  // Aboard ships: 10 whatever the branch and the specialty.
  m_leader->MobilityRef().Set(1);
  // Movement 2 with mobility still on would make 5 ashore, so the 10 can come from neither of
  // them.
  branch->MovementField() = 2;
  corps->SetFlag(CWarCorps::kAboardMask, 1);
  corps->StartDay();
  EXPECT_EQ(corps->MovementLeft(), 10);
  EXPECT_EQ(corps->DayMovement(), 10);

  // Spending.
  EXPECT_FALSE(corps->SpendMovePoints(11));
  // Spending is all or nothing: a cost above what is left is refused and takes no points.
  EXPECT_EQ(corps->MovementLeft(), 10);
  EXPECT_TRUE(corps->SpendMovePoints(4));
  EXPECT_EQ(corps->MovementLeft(), 6);
  EXPECT_TRUE(corps->SpendMovePoints(6));
  EXPECT_EQ(corps->MovementLeft(), 0);
  // The day's allowance stays at 10 while the points left run down to 0.
  EXPECT_EQ(corps->DayMovement(), 10);
  EXPECT_EQ(corps->UseAttack(), 1);
  // UseAttack returns the attacks still left after the call and stops at 0 instead of wrapping
  // round.
  EXPECT_EQ(corps->UseAttack(), 0);
  EXPECT_EQ(corps->UseAttack(), 0);
}

TEST_F(WarCorpsTest, AptitudesHalvedByOriginCulture) {
  // Branch 1 is made kind 4 and branch 2 kind 5, the two kinds whose aptitudes depend on the
  // origin's culture. The general's aptitudes are 1, 3, 5 and 4 for types 0 to 3.
  g_World.TroopBranch(1)->KindField() = 4;
  g_World.TroopBranch(2)->KindField() = 5;
  m_leader->SetTroopAptitude(0, 1);
  m_leader->SetTroopAptitude(1, 3);
  m_leader->SetTroopAptitude(2, 5);
  m_leader->SetTroopAptitude(3, 4);
  CWarArmy* army = Attackers({{1, 100}, {2, 100}, {0, 100}});
  CWarCorps* kind4 = army->Corps(0);
  CWarCorps* kind5 = army->Corps(1);
  CWarCorps* infantry = army->Corps(2);
  struct Case {
    u8 culture;
    u8 kind4Own;    // Aptitude(4): cavalry
    u8 kind4Archers;
    u8 kind5Own;
  };
  // Culture 3 spares kind 4 and culture 4 spares kind 5; otherwise the value is halved and rounded
  // down, 5 to 2 and 3 to 1. Culture 0 halves both.
  for (const Case& c : {Case{3, 5, 3, 2}, Case{4, 2, 1, 5}, Case{0, 2, 1, 2}}) {
    SCOPED_TRACE(int(c.culture));
    OfCulture(m_leader, 5, c.culture);
    EXPECT_EQ(kind4->Aptitude(4), c.kind4Own);
    EXPECT_EQ(kind4->Aptitude(1), c.kind4Archers);
    EXPECT_EQ(kind5->Aptitude(4), c.kind5Own);
    // Argument 4 asks for the corps' own type, here type 0 with aptitude 1. A branch of another
    // kind is not halved under any of the three cultures.
    EXPECT_EQ(infantry->Aptitude(4), 1);
    EXPECT_EQ(infantry->Aptitude(3), 4);
  }
  // Aboard ships the branch's type is the navy and nothing is halved.
  kind4->SetFlag(CWarCorps::kAboardMask, 1);
  // The last culture set was 0, which halved this corps ashore. Aboard, its own type is 3, with
  // the full 4, and type 2 gives the full 5.
  EXPECT_EQ(kind4->Aptitude(4), 4);
  EXPECT_EQ(kind4->Aptitude(2), 5);
}

TEST_F(WarCorpsTest, StatesAndTheirTests) {
  SetShown(true);
  CWarCorps* corps = Attackers()->Corps(0);
  EXPECT_EQ(corps->State(), CWarCorps::kNormal);
  EXPECT_TRUE(corps->CanAct(kActAtAll));

  // Confusion is kept in the troop slot as its disrupted mark, rampage in a flag of the corps;
  // State() reads both back as one value. Confusing a corps also marks it done.
  corps->SetState(CWarCorps::kConfused);
  EXPECT_EQ(corps->State(), CWarCorps::kConfused);
  EXPECT_TRUE(SlotOf(corps).IsDisrupted());
  EXPECT_TRUE(corps->IsDone());
  EXPECT_FALSE(corps->CanAct(CWarCorps::kActNormal));
  // CanAct tests only the conditions whose bits are passed, so a confused corps passes when
  // kActNormal is not among them.
  EXPECT_TRUE(corps->CanAct(CWarCorps::kActNotBurning | CWarCorps::kActNotHidden));

  corps->SetState(CWarCorps::kRampaging);
  EXPECT_EQ(corps->State(), CWarCorps::kRampaging);
  EXPECT_TRUE(corps->Has(CWarCorps::kRampageMask));

  // Normal again: the done mark stays.
  corps->SetState(CWarCorps::kNormal);
  EXPECT_EQ(corps->State(), CWarCorps::kNormal);
  EXPECT_FALSE(SlotOf(corps).IsDisrupted());
  EXPECT_FALSE(corps->Has(CWarCorps::kRampageMask));
  EXPECT_TRUE(corps->IsDone());
  // A state number that is none of the known ones leaves the corps normal.
  corps->SetState(3);
  EXPECT_EQ(corps->State(), CWarCorps::kNormal);

  corps->SetMark(CWarFieldObject::kMarkBurning, true);
  EXPECT_FALSE(corps->CanAct(CWarCorps::kActNotBurning));
  EXPECT_TRUE(corps->CanAct(CWarCorps::kActNormal));
  corps->SetMark(CWarFieldObject::kMarkBurning, false);
  corps->SetFlag(CWarCorps::kHiddenMask, 1);
  EXPECT_FALSE(corps->CanAct(kActAtAll));
  EXPECT_TRUE(corps->CanAct(CWarCorps::kActNotBurning | CWarCorps::kActNormal));
  EXPECT_TRUE(corps->CanAct(0x1u | 0x8u));  // other bits select nothing

  // Confusion costs 3..5 morale.
  const u16 loss = static_cast<u16>(3 + Ahead({3})[0]);
  corps->Confuse();
  EXPECT_EQ(corps->Morale(), 80 - loss);
  EXPECT_EQ(corps->State(), CWarCorps::kConfused);
}

TEST_F(WarCorpsTest, ANegativeMoraleChangeRaisesMoraleAndNeverRouts) {
  m_enemyCity->DefenceField() = 800;
  CWarArmy* army = Defenders({{0, 500, 80}, {0, 300, 95}});
  CWarCorps* corps = army->Corps(1);
  // The first argument is the morale lost, so -10 raises it: 95 + 10 is held at 100.
  EXPECT_EQ(corps->TakeLosses(-10, 100), 0);
  EXPECT_EQ(corps->Morale(), 100);
  EXPECT_EQ(corps->Soldiers(), 200);
  // The slot shows it; the wounded come from the new morale: (100 + 50) × 100 / 190.
  EXPECT_EQ(g_World.ArmyUnit(9)->SlotSoldiers(1), 200);
  EXPECT_EQ(g_World.ArmyUnit(9)->SlotMorale(1), 100);
  EXPECT_EQ(m_enemyCity->Wounded(), 150 * 100 / 190);
  // A rise far beyond the range must also stop at 100; neither a wrapped value nor a false rout
  // may come of it.
  corps->TakeLosses(-200, 0);
  EXPECT_EQ(corps->Morale(), 100);
  EXPECT_FALSE(corps->IsLeaving());
  EXPECT_FALSE(corps->IsRouted());
  EXPECT_EQ(g_BattleScore.m_secondTally, 0);
}

TEST_F(WarCorpsTest, LossesFallsAndTheScore) {
  m_enemyCity->DefenceField() = 800;
  SetShown(true);
  s_situationVisible = true;
  CWarArmy* defenders = Defenders({{0, 500, 80}, {0, 300, 60}});
  CWarArmy* attackers = Attackers({{0, 400, 80}, {0, 300, 10}});

  // Soldiers lost: the wounded of (morale + 50) × lost / 190 reach the general's city.
  CWarCorps* hit = defenders->Corps(1);
  hit->TakeLosses(20, 100);
  EXPECT_EQ(hit->Soldiers(), 200);
  EXPECT_EQ(hit->Morale(), 40);
  // Morale falls first and the wounded follow from what is left: 90 × 100 / 190 = 47, where the
  // old 60 would have given 57.
  EXPECT_EQ(m_enemyCity->Wounded(), 90 * 100 / 190);
  EXPECT_EQ(s_refreshes, 2);  // once for the morale, once for the soldiers

  // Annihilated: soldiers at 0. The wounded come from the 200 really lost.
  const u16 wounded = m_enemyCity->Wounded();
  hit->TakeLosses(0, 600);
  EXPECT_EQ(hit->Soldiers(), 0);
  EXPECT_FALSE(SlotOf(hit).HasSoldiers());
  EXPECT_TRUE(hit->IsLeaving());
  EXPECT_FALSE(hit->IsRouted());
  // The cast reaches the field object's own State(), which tells how the corps fell; the corps'
  // State() tells normal, confused or rampaging.
  EXPECT_EQ(static_cast<const CWarFieldObject*>(hit)->State(), CWarCorps::kStateAnnihilated);
  EXPECT_EQ(m_enemyCity->Wounded() - wounded, 90 * 200 / 190);
  // The second tally counts the defenders' fallen corps, the first the attackers'.
  EXPECT_EQ(g_BattleScore.m_secondTally, 1);
  EXPECT_EQ(g_BattleScore.m_firstTally, 0);
  // Not counted again.
  hit->TakeLosses(5, 10);
  EXPECT_EQ(g_BattleScore.m_secondTally, 1);
  // This was corps 1; only the commander's fall marks the army.
  EXPECT_FALSE(defenders->HasMessageMark());

  // Routed: morale at 0 empties the slot; the fall is counted once, not again for the
  // soldiers of the same call.
  CWarCorps* routed = attackers->Corps(1);
  s_boxes.clear();
  // Morale 10 - 15 stops at 0, and the rout empties all 300 soldiers although only 50 were to be
  // lost.
  routed->TakeLosses(15, 50);
  EXPECT_EQ(routed->Morale(), 0);
  EXPECT_EQ(routed->Soldiers(), 0);
  EXPECT_TRUE(routed->IsLeaving());
  EXPECT_TRUE(routed->IsRouted());
  EXPECT_EQ(static_cast<const CWarFieldObject*>(routed)->State(), 0);
  EXPECT_EQ(g_BattleScore.m_firstTally, 1);
  // 3155 with the general and the corps' number, on every call while the routed mark is set.
  ASSERT_EQ(s_boxes.size(), 1u);
  // The text counts corps from one, so number 1 is shown as the second, in a full-width digit.
  EXPECT_EQ(s_boxes[0].text, "M3155 Leader 제 ２부대");
  EXPECT_EQ(s_boxes[0].kind, 8);
  EXPECT_EQ(s_boxes[0].effect, -1);
  routed->TakeLosses(0, 0);
  EXPECT_EQ(s_boxes.size(), 2u);
  EXPECT_EQ(g_BattleScore.m_firstTally, 1);

  // The commander's fall marks its army for the announcement; a hidden battle shows nothing.
  SetShown(false);
  attackers->Corps(0)->TakeLosses(0, 400);
  EXPECT_TRUE(attackers->HasMessageMark());
  EXPECT_EQ(g_BattleScore.m_firstTally, 2);
  EXPECT_EQ(s_boxes.size(), 2u);
  // The strategic army has lost them.
  EXPECT_EQ(g_World.ArmyUnit(0)->SoldierCount(), 0);
  // Only the defenders' untouched commander is left, with his 500.
  EXPECT_EQ(g_World.ArmyUnit(9)->SoldierCount(), 500);
}

TEST_F(WarCorpsTest, FireBurnsOnOrGoesOut) {
  m_leader->WitsField() = 30;
  CWarArmy* army = Attackers({{0, 400, 60}, {0, 300, 60}});
  CWarCorps* corps = army->Corps(1);
  // 5 × ((0 + 1) × 30 / 6 + 60 / 4) / 10 = 10; the commander's 7 × 20 / 10.
  EXPECT_EQ(corps->ExtinguishChance(), 10);
  EXPECT_EQ(army->Corps(0)->ExtinguishChance(), 14);

  corps->SetMark(CWarFieldObject::kMarkBurning, true);
  const u32 state = RandomState();
  corps->FireDayCheck(true);
  EXPECT_FALSE(corps->IsBurning());
  EXPECT_EQ(RandomState(), state);  // rain puts it out without a draw

  for (int day = 0; day < 12; ++day) {
    SCOPED_TRACE(day);
    corps->SetMark(CWarFieldObject::kMarkBurning, true);
    const u16 soldiers = corps->Soldiers();
    const u8 morale = corps->Morale();
    if (soldiers == 0) break;
    const u16 n = static_cast<u16>((120 - morale) * soldiers / 400);
    // The draws in order: whether the fire goes out, the extra soldiers lost, the extra morale
    // lost. The last two count only if the fire burns on.
    const std::vector<u16> d = Ahead({100, n, 6});
    const u16 wounded = m_city->Wounded();
    const u16 chance = corps->ExtinguishChance();
    corps->FireDayCheck(false);
    if (d[0] < chance) {
      EXPECT_FALSE(corps->IsBurning());
      EXPECT_EQ(corps->Soldiers(), soldiers);
      continue;
    }
    // With 300 soldiers at morale 60, n is 60 × 300 / 400 = 45 and the loss 46 to 90.
    const u16 lost = static_cast<u16>(n + d[1] + 1);
    const u16 moraleLost = static_cast<u16>(5 + d[2]);
    EXPECT_TRUE(corps->IsBurning());
    const u8 moraleLeft = morale > moraleLost ? u8(morale - moraleLost) : u8(0);
    // A slot left without morale is emptied.
    EXPECT_EQ(corps->Soldiers(), moraleLeft == 0 || soldiers <= lost ? 0 : soldiers - lost);
    EXPECT_EQ(corps->Morale(), corps->Soldiers() ? moraleLeft : 0);
    // The burn's wounded twice: from the losses and once more.
    const u16 reallyLost = soldiers < lost ? soldiers : lost;
    // The first share counts only soldiers who were there, the second the full burn. With 50 lost
    // of 300 and morale down to 53: 103 × 50 / 190 + 50 = 77.
    EXPECT_EQ(m_city->Wounded() - wounded, (moraleLeft + 50) * reallyLost / 190 + lost);
  }
}

TEST_F(WarCorpsTest, RecoveryOfAnUncontrolledCorps) {
  m_leader->WitsField() = 100;
  m_leader->SetTroopAptitude(0, 5);
  CWarArmy* army = Attackers({{0, 400, 80}, {0, 300, 80}});
  CWarCorps* commander = army->Corps(0);
  CWarCorps* corps = army->Corps(1);

  // Normal: only the done mark is cleared, without a draw.
  corps->SetFlag(CWarCorps::kDoneMask, 1);
  u32 state = RandomState();
  corps->RecoverRoll();
  EXPECT_FALSE(corps->IsDone());
  EXPECT_EQ(RandomState(), state);
  // Burning: nothing.
  corps->SetState(CWarCorps::kConfused);
  corps->SetMark(CWarFieldObject::kMarkBurning, true);
  corps->RecoverRoll();
  EXPECT_TRUE(corps->IsDone());
  EXPECT_EQ(corps->State(), CWarCorps::kConfused);
  EXPECT_EQ(RandomState(), state);
  corps->SetMark(CWarFieldObject::kMarkBurning, false);

  // 3 × (2 × (100 / (7 − 5)) + 80 / 5) / 10 = 34; the commander's 7 × 116 / 10 = 81.
  for (int day = 0; day < 20; ++day) {
    SCOPED_TRACE(day);
    for (CWarCorps* c : {corps, commander}) {
      c->SetState(day % 3 == 0 ? CWarCorps::kRampaging : CWarCorps::kConfused);
      // The 100 stands for 2 × (100 / (7 - 5)), fixed by the wits and aptitude set above, so only
      // morale varies the chance.
      const u16 p = static_cast<u16>((c->IsCommander() ? 7 : 3) * (100 + c->Morale() / 5) / 10);
      const u8 morale = c->Morale();
      const std::vector<u16> d = Ahead({100, 4});
      c->RecoverRoll();
      if (d[0] < p) {
        EXPECT_EQ(c->State(), CWarCorps::kNormal);
        EXPECT_FALSE(c->IsDone());
        EXPECT_EQ(c->Morale(), morale);
      } else {
        EXPECT_EQ(c->Morale(), morale - 2 - d[1]);
        // After a failed roll a confused corps stays done, while a rampaging one is free to move.
        EXPECT_EQ(c->IsDone(), c->State() == CWarCorps::kConfused);
      }
      // Morale goes back to 80 so that repeated failures neither shift the chance nor wear the
      // corps down to 0.
      SlotOf(c).MoraleField().Assign(80);
    }
  }

  // An aptitude of 7 from a file: the divisor counts as 1, 7 × (200 + 16) / 10 ≥ 100.
  m_leader->TroopAptitudeField(0) = 7;
  commander->SetState(CWarCorps::kConfused);
  commander->RecoverRoll();
  EXPECT_EQ(commander->State(), CWarCorps::kNormal);
}

TEST_F(WarCorpsTest, LeavingTheField) {
  SetShown(true);
  CWarArmy* attackers = Attackers({{0, 400}, {0, 300}, {0, 200}});
  CWarArmy* defenders = Defenders();
  g_World.Battle().AttackingUnitField() = g_World.ArmyUnit(0);
  g_World.Battle().DefendingUnitField() = g_World.ArmyUnit(9);
  CWarCorps* commander = attackers->Corps(0);
  CWarCorps* second = attackers->Corps(1);
  Place(commander, CMapPoint(3, 4));
  Place(second, CMapPoint(3, 5));
  Place(defenders->Corps(0), CMapPoint(9, 9));
  for (CWarCorps* c : {second, commander, defenders->Corps(0), attackers->Corps(2)}) m_day.AddTail(c);
  // The day order is second, commander, defender, third, so position 2 is the defender. Removing
  // the corps at index 0 must pull the position back to 1, or the defender would lose his turn.
  g_World.Battle().DayPositionField() = 2;

  // Another corps: out of its cell and the day order, done; its army stays.
  std::string shown = Portraits([&] { second->LeaveField(); });
  EXPECT_EQ(shown, "");
  EXPECT_FALSE(second->IsOnField());
  EXPECT_TRUE(second->IsDone());
  EXPECT_EQ(m_field->Cell(CMapPoint(3, 5)).Occupant(), nullptr);
  EXPECT_EQ(m_day.Find(second), -1);
  EXPECT_EQ(g_World.Battle().DayPositionField(), 1);
  EXPECT_FALSE(commander->IsLeaving());
  // Not on the field: nothing.
  second->SetFlag(CWarCorps::kDoneMask, 0);
  second->LeaveField();
  EXPECT_FALSE(second->IsDone());

  // The fallen commander is announced (routed: 3154) and his army withdraws.
  commander->TakeLosses(100, 0);
  EXPECT_TRUE(attackers->HasMessageMark());
  shown = Portraits([&] { commander->LeaveField(); });
  EXPECT_EQ(shown, "M3154 Leader Enemy\n");
  EXPECT_TRUE(attackers->Corps(2)->IsLeaving());
  EXPECT_FALSE(defenders->Corps(0)->IsLeaving());
  EXPECT_EQ(m_field->Cell(CMapPoint(3, 4)).Occupant(), nullptr);
  // The third corps is marked as leaving but keeps its place in the day order, beside the
  // defender.
  EXPECT_EQ(m_day.GetCount(), 2);

  // A commander with the battle mark falls silently; so does a support army's.
  CWarCorps* enemy = defenders->Corps(0);
  // The army's mark is set by hand, as no losses were taken here; the silence then comes from the
  // leader's battle mark.
  defenders->SetMessageMark(true);
  m_enemyLeader->SetBattleMark(true);
  EXPECT_EQ(Portraits([&] { enemy->LeaveField(); }), "");
  EXPECT_FALSE(enemy->IsOnField());
}
