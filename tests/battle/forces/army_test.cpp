// The battle army: its corps from the compacted slots, a corps raised during the battle,
// beaten and fighting, withdrawal, leaving the battle with the departure and fate messages,
// the general sent home and taken captive.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/forces/forces_fixture.h"
#include "units/MoveUnit.h"
#include "world/map/CellRules.h"

namespace {

class WarArmyTest : public ForcesTest {
 protected:
  void SetUp() override {
    ForcesTest::SetUp();
    // Each text repeats its own number and its placeholders, so the text of a box shows both which
    // message was chosen and which names were filled in.
    std::vector<std::pair<u32, const char*>> texts = {
        {3062, "M3062 {person1} {person2}"}, {3063, "M3063 {person1} {person2}"}, {3064, "M3064 {person1} {city1}"},
        {3065, "M3065 {person1} {person2} {city1}"}, {3067, "M3067 {person1} {city1}"},
        {3068, "M3068 {person1} {person2} {city1}"}, {3071, "M3071 {person1}"}, {3072, "M3072 {person1}"},
        {3073, "M3073 {person1}"}, {3074, "M3074 {person1}"}, {3076, "M3076 {person1}"}, {3077, "M3077 {person1}"},
        {3078, "M3078 {city1}"}, {3079, "M3079 {person1}"}, {3080, "M3080 {person1}"}, {3081, "M3081 {person1}"}};
    LoadTexts(texts);
    m_enemyCity->SetName("Castle");
  }
  // Escapes fail for a general of 1 in every ability; with 100 a withdrawal always gets away.
  static void Abilities(CGeneral* general, u8 v) {
    general->BattleField() = v;
    general->WitsField() = v;
    general->PoliticsField() = v;
  }
  // The battle is a siege of the enemy's city; the field's palace has the defence.
  void SiegeOfEnemyCity(u16 palaceDefence) {
    SetSiege(true);
    g_World.Battle().Cell() = m_enemyCity->Position();
    std::vector<u8> layout(kWarLayoutSize, 0);
    layout[4 * (7 * kWarFieldSize + 7) + 1] = 1;
    CWarFieldChoice choice;
    choice.palaceDefence = palaceDefence;
    m_field->BuildFromLayout(layout.data(), choice);
  }
  // No armies; the generals' units disbanded.
  void Fresh(std::initializer_list<CGeneral*> generals) {
    m_armies.DeleteAll();
    for (CGeneral* g : generals)
      if (CUnit* unit = g->Unit()) unit->Disband(false, true);
  }
  CMoveUnit* MoveUnitOf(const CGeneral* general) const {
    CUnit* unit = general->Unit();
    // The kind is checked before the cast, so a general still in an army unit gives null and not a
    // wrongly typed pointer.
    return UnitKindOf(unit) == kUnitKindMove ? static_cast<CMoveUnit*>(unit) : nullptr;
  }
};

}  // namespace

TEST_F(WarArmyTest, CorpsAfterCompaction) {
  // The second slot is empty on purpose. Compaction closes the gap, so the branches 1, 2, 3 and 4
  // move to the slots 0 to 3 and the last slot ends up empty.
  CArmyUnit* unit = Unit(0, m_leader, {{1, 100}, {0, 0}, {2, 200}, {3, 300}, {4, 400}});
  // The entry of 9 is out of range and comes out as 4.
  CWarArmy* army = Join(unit, true, false, 9);
  EXPECT_EQ(army->Entry(), 4);
  EXPECT_TRUE(army->IsInBattle());
  EXPECT_TRUE(army->IsAttackerSide());
  EXPECT_FALSE(army->IsSupport());
  ASSERT_EQ(army->CorpsList().GetCount(), 4);
  EXPECT_EQ(Soldiers(unit), (std::vector<u16>{100, 200, 300, 400, 0}));
  // Corps n stands on slot n after the gap is closed, so it has 100 * (n + 1) soldiers: corps 1
  // has the 200 that were in the third slot.
  for (u32 n = 0; n < 4; ++n) {
    CWarCorps* corps = army->CorpsList().GetAt(static_cast<int>(n));
    EXPECT_EQ(corps->Number(), n);
    EXPECT_EQ(army->Corps(n), corps);
    EXPECT_EQ(corps->Soldiers(), 100 * (n + 1));
    EXPECT_EQ(corps->BranchIndex(), n + 1);
    EXPECT_TRUE(corps->IsOnField());
    EXPECT_FALSE(corps->IsHidden());
    EXPECT_FALSE(corps->IsBurning());
  }
  EXPECT_EQ(army->Corps(4), nullptr);
}

TEST_F(WarArmyTest, ARaisedCorpsReplacesTheOldOneEverywhere) {
  CWarArmy* army = Attackers({{0, 300}, {0, 200}, {0, 100}});
  CWarCorps* old = army->Corps(1);
  // Set on the commander and not on corps 1, so that a delegated raised corps can only have taken
  // the bit from him.
  army->Corps(0)->SetFlag(CWarCorps::kDelegatedMask, 1);
  Place(old, CMapPoint(4, 4));
  // Marks the new corps must not inherit (the allocator may hand it the old one's storage).
  old->SetFlag(CWarCorps::kHiddenMask, 1);
  old->SetFlag(CWarCorps::kRoutedMask, 1);
  old->SetFacing(3);
  m_day.AddTail(army->Corps(0));
  m_day.AddTail(old);
  m_day.AddTail(army->Corps(2));
  g_World.Battle().CurrentCorpsField() = old;
  // The day list is corps 0, 1, 2 and the position stands at index 2. Taking out corps 1, which is
  // before it, must move the position to 1, or one corps would be passed over.
  g_World.Battle().DayPositionField() = 2;

  CWarCorps* raised = army->RaiseCorps(1);
  ASSERT_NE(raised, nullptr);
  EXPECT_EQ(army->Corps(1), raised);
  EXPECT_EQ(raised->Number(), 1);
  EXPECT_FALSE(raised->IsHidden());
  EXPECT_FALSE(raised->Flag(CWarCorps::kRoutedMask));
  EXPECT_EQ(raised->Facing(), 0);
  EXPECT_EQ(army->CorpsList().GetCount(), 3);
  // The raised corps is appended, so its place in the list (2) no longer equals its number (1).
  // Look corps up with Corps(n), not by list index.
  EXPECT_EQ(army->CorpsList().GetAt(2), raised);
  // Nothing names the deleted corps any more.
  EXPECT_EQ(m_day.Find(raised), -1);
  EXPECT_EQ(m_day.GetCount(), 2);
  // Checked by number, because the old corps is deleted and its pointer can no longer be used for
  // a search.
  for (int i = 0; i < m_day.GetCount(); ++i) EXPECT_NE(m_day.GetAt(i)->Number(), 1);
  EXPECT_EQ(g_World.Battle().DayPositionField(), 1);
  EXPECT_EQ(g_World.Battle().CurrentCorps(), nullptr);
  EXPECT_EQ(m_field->Cell(CMapPoint(4, 4)).Occupant(), nullptr);
  // Done for the day, on the field, delegated as the commander's corps, on the slot.
  EXPECT_TRUE(raised->IsDone());
  EXPECT_TRUE(raised->IsOnField());
  EXPECT_TRUE(raised->IsDelegated());
  // The 200 soldiers belong to the unit's slot, not to the corps object, so they outlive the
  // exchange.
  EXPECT_EQ(raised->Soldiers(), 200);

  // Numbers stop at 4; the commander's own corps raised keeps his delegated bit.
  EXPECT_EQ(army->RaiseCorps(9)->Number(), 4);
  // Here the corps being replaced is itself the source of the delegated bit, so the bit has to be
  // read before the old commander is deleted. The count stays at 4, since this raise replaces a
  // corps while the one before added number 4.
  CWarCorps* commander = army->RaiseCorps(0);
  EXPECT_EQ(army->Corps(0), commander);
  EXPECT_TRUE(commander->IsDelegated());
  EXPECT_EQ(army->CorpsList().GetCount(), 4);
}

TEST_F(WarArmyTest, BeatenFightingAndSides) {
  CWarArmy* attackers = Attackers({{0, 300}, {0, 200}});
  CWarArmy* defenders = Defenders();
  EXPECT_TRUE(attackers->IsFighting());
  EXPECT_TRUE(attackers->IsHostileTo(defenders->Corps(0)));
  EXPECT_FALSE(attackers->IsHostileTo(attackers->Corps(1)));
  // No corps at all counts as hostile, so a caller that needs a real enemy has to test for null
  // itself.
  EXPECT_TRUE(attackers->IsHostileTo(nullptr));

  // Another corps' fall does not beat it; the commander's does, off the field, without morale
  // or without soldiers.
  attackers->Corps(1)->TakeLosses(0, 200);
  EXPECT_TRUE(attackers->IsFighting());
  CWarCorps* commander = attackers->Corps(0);
  // Each of the three causes is set and then undone before the next, so each is shown to be enough
  // on its own.
  commander->SetFlag(CWarCorps::kOnFieldMask, 0);
  EXPECT_TRUE(attackers->IsBeaten());
  commander->SetFlag(CWarCorps::kOnFieldMask, 1);
  SlotOf(commander).MoraleField().Assign(0);
  EXPECT_TRUE(attackers->IsBeaten());
  SlotOf(commander).MoraleField().Assign(50);
  EXPECT_FALSE(attackers->IsBeaten());
  SlotOf(commander).SoldiersField().Assign(0);
  EXPECT_TRUE(attackers->IsBeaten());
  EXPECT_FALSE(attackers->IsFighting());

  // Out of the battle: neither.
  defenders->FlagsField() &= static_cast<u16>(~CWarArmy::kInBattleMask);
  SlotOf(defenders->Corps(0)).SoldiersField().Assign(0);
  EXPECT_FALSE(defenders->IsBeaten());
  EXPECT_FALSE(defenders->IsFighting());

  // Hostility follows the army's side and not its nation: after the switch the former enemy's
  // corps is no longer hostile.
  defenders->SwitchSide();
  EXPECT_TRUE(defenders->IsAttackerSide());
  EXPECT_FALSE(attackers->IsHostileTo(defenders->Corps(0)));
}

TEST_F(WarArmyTest, AMainArmyTakesItsSideAlongWhileTheEnemyFights) {
  CGeneral* helper = MakeGeneral(11, m_city);
  CWarArmy* attackers = Attackers({{0, 300}, {0, 200}});
  CWarArmy* support = Join(Unit(1, helper, {{0, 100}}), true, true, 0);
  CWarArmy* defenders = Defenders();

  // A support army withdraws alone.
  support->Withdraw();
  EXPECT_TRUE(support->Corps(0)->IsLeaving());
  EXPECT_FALSE(attackers->Corps(0)->IsLeaving());
  // The mark is cleared again, so that a later mark on the support army can only come from the
  // main army's withdrawal.
  support->Corps(0)->SetFlag(CWarCorps::kLeavingMask, 0);

  // The enemy's main army no longer fights: the main army goes alone.
  SlotOf(defenders->Corps(0)).SoldiersField().Assign(0);
  attackers->Withdraw();
  EXPECT_TRUE(attackers->Corps(0)->IsLeaving());
  EXPECT_TRUE(attackers->Corps(1)->IsLeaving());
  EXPECT_FALSE(support->Corps(0)->IsLeaving());

  // While it fights, the side goes along; corps off the field are not marked.
  SlotOf(defenders->Corps(0)).SoldiersField().Assign(100);
  attackers->Corps(1)->SetFlag(CWarCorps::kLeavingMask, 0);
  attackers->Corps(1)->SetFlag(CWarCorps::kOnFieldMask, 0);
  attackers->Withdraw();
  EXPECT_TRUE(support->Corps(0)->IsLeaving());
  EXPECT_FALSE(attackers->Corps(1)->IsLeaving());
  EXPECT_FALSE(defenders->Corps(0)->IsLeaving());

  // Two main armies of one side (a damaged list) do not take each other along for ever.
  CWarArmy* second = Join(Unit(2, MakeGeneral(12, m_city), {{0, 100}}), true, false, 0);
  second->Withdraw();
  EXPECT_TRUE(second->Corps(0)->IsLeaving());
}

TEST_F(WarArmyTest, LeavingTheBattleTellsTheDepartureAndTheFate) {
  // One way of leaving the battle. The arrange step runs once both armies stand and may change who
  // leaves; boxes lists the messages in order, the departure before the fate. The value after the
  // slash is 22 for departures and captures in a shown battle, but stays -1 for an escape.
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool withdrawing;
    std::vector<std::string> boxes;
    bool taken;
  };
  // The table below is built before any army exists. Its lambdas hold these variables by
  // reference, so each case works on the armies made for its own round.
  CWarArmy* defenders = nullptr;
  CWarArmy* attackers = nullptr;
  CWarArmy* leaving = nullptr;
  CWarArmy* victor = nullptr;
  const auto leaveDefenders = [&] {
    leaving = defenders;
    victor = attackers;
  };
  const auto leaveAttackers = [&] {
    leaving = attackers;
    victor = defenders;
  };
  // Acts on whoever is leaving when it is called, so a case about the attackers has to call
  // leaveAttackers first.
  const auto strong = [&] { Abilities(leaving->General(), 100); };
  CGeneral* helper = MakeGeneral(45, m_enemyCity);
  // Some rules outrank the abilities: with 100 in each of them a marked general is still taken
  // (3079), and so is the main defender of a siege (3068), while his support army gets away
  // (3067). An army out of food and a support army have no departure message, only the fate. Brief
  // information drops both messages unless a player's nation takes part, here on the victor's
  // side.
  const Case cases[] = {
      {"beaten in the field", [] {}, false, {"3076/-1", "3063/-1"}, true},
      {"shown", [] { SetShown(true); }, false, {"3076/22", "3063/22"}, true},
      {"getting away", strong, true, {"3074/-1", "3062/-1"}, false},
      {"getting away, shown", [&] { strong(); SetShown(true); }, true, {"3074/22", "3062/-1"}, false},
      {"wiped out", [&] { SlotOf(leaving->Corps(0)).Clear(); }, false, {"3072/-1", "3063/-1"}, true},
      {"a king wiped out", [&] { SlotOf(leaving->Corps(0)).Clear(); leaving->General()->KindAssign(CGeneral::kKindKing); },
       false, {"3071/-1", "3063/-1"}, true},
      {"a player's wiped out", [&] { SlotOf(leaving->Corps(0)).Clear(); MakePlayer(m_enemy); }, false,
       {"3073/-1", "3063/-1"}, true},
      {"a player's beaten", [&] { MakePlayer(m_enemy); }, false, {"3077/-1", "3063/-1"}, true},
      {"out of food", [&] { leaving->ArmyUnit()->FoodField() = 0; }, false, {"3063/-1"}, true},
      {"marked", [&] { strong(); leaving->General()->SetBattleMark(true); }, true, {"3074/-1", "3079/-1"}, true},
      {"a player's marked", [&] { MakePlayer(m_enemy); leaving->General()->SetBattleMark(true); SetShown(true); },
       false, {"3077/22", "3080/22"}, true},
      {"the holder of a siege", [&] { strong(); SiegeOfEnemyCity(300); }, true, {"3074/-1", "3068/-1"}, true},
      {"the palace fallen", [&] { SiegeOfEnemyCity(0); SetShown(true); }, false, {"3078/22", "3068/22"}, true},
      {"a besieger getting away", [&] { leaveAttackers(); strong(); SiegeOfEnemyCity(300); }, true,
       {"3074/-1", "3064/-1"}, false},
      {"a besieger taken", [&] { leaveAttackers(); SiegeOfEnemyCity(300); SetShown(true); }, false,
       {"3076/22", "3065/22"}, true},
      {"a defender's support in a siege", [&] {
         // The helper gets his abilities directly, because at this point the leaving army is still
         // the main one and the shared lambda would change the wrong general.
         SiegeOfEnemyCity(300);
         Abilities(helper, 100);
         leaving = Join(Unit(5, helper, {{0, 100}}), false, true, 1);
         SetShown(true);
       }, true, {"3067/-1"}, false},
      {"a support army", [&] { leaving = Join(Unit(5, helper, {{0, 100}}), false, true, 1); },
       false, {"3063/-1"}, true},
      {"brief information", [] { g_World.SetOption(kOptionBriefInfo, 1); }, false, {}, true},
      {"brief information with a player's army", [&] { g_World.SetOption(kOptionBriefInfo, 1); MakePlayer(m_nation); },
       false, {"3076/-1", "3063/-1"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes what earlier cases may have left: units, players, the option, the siege, the king's
    // rank and the battle mark. These live in the world or in the fixture and would otherwise
    // change the messages of later cases.
    Fresh({m_leader, m_enemyLeader, helper});
    g_World.RemovePlayerNation(m_nation);
    g_World.RemovePlayerNation(m_enemy);
    g_World.SetOption(kOptionBriefInfo, 0);
    SetShown(false);
    SetSiege(false);
    g_World.Battle().Cell() = kBattleCell;
    m_enemyLeader->KindAssign(CGeneral::kKindGeneral);
    m_enemyLeader->SetBattleMark(false);
    Abilities(m_leader, 1);
    Abilities(m_enemyLeader, 1);
    Abilities(helper, 1);
    attackers = Attackers();
    defenders = Defenders();
    leaveDefenders();
    c.arrange();
    // Cleared after the arrangement, so that only boxes from leaving the battle are compared.
    s_boxes.clear();
    // Fetched beforehand, since leaving the battle may part the general from his army.
    CGeneral* general = leaving->General();
    const bool taken = leaving->LeaveBattle(victor, c.withdrawing);
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_FALSE(leaving->IsInBattle());
    EXPECT_EQ(victor->Captives().Find(general) >= 0, c.taken);
    for (const CShownBox& b : s_boxes) EXPECT_EQ(b.kind, 8);
  }
}

TEST_F(WarArmyTest, TheTextsNameTheGeneralTheVictorAndTheCity) {
  Abilities(m_enemyLeader, 1);
  CWarArmy* attackers = Attackers();
  CWarArmy* defenders = Defenders();
  defenders->LeaveBattle(attackers, false);
  ASSERT_EQ(s_boxes.size(), 2u);
  EXPECT_EQ(s_boxes[0].text, "M3076 Enemy");
  // The first name is the general who leaves, the second the victor's. The siege text further down
  // adds the name of the besieged city.
  EXPECT_EQ(s_boxes[1].text, "M3063 Enemy Leader");

  s_boxes.clear();
  Fresh({m_leader, m_enemyLeader});
  SiegeOfEnemyCity(300);
  attackers = Attackers();
  defenders = Defenders();
  defenders->LeaveBattle(attackers, true);
  ASSERT_EQ(s_boxes.size(), 2u);
  EXPECT_EQ(s_boxes[1].text, "M3068 Enemy Leader Castle");
}

TEST_F(WarArmyTest, AnArmyOutOfTheBattleLeavesNothing) {
  Abilities(m_enemyLeader, 1);
  CWarArmy* attackers = Attackers();
  CWarArmy* defenders = Defenders();
  EXPECT_TRUE(defenders->LeaveBattle(attackers, false));
  s_boxes.clear();
  // The first call took the army out of the battle, so a second one changes nothing: no box, and
  // still one captive.
  EXPECT_FALSE(defenders->LeaveBattle(attackers, false));
  EXPECT_TRUE(s_boxes.empty());
  EXPECT_EQ(attackers->Captives().GetCount(), 1);
}

TEST_F(WarArmyTest, TheVictorIsTheOtherSidesMainArmyUnlessTheGivenOneFights) {
  CGeneral* helper = MakeGeneral(45, m_enemyCity);
  CGeneral* ally = MakeGeneral(11, m_city);
  Abilities(m_enemyLeader, 1);
  Abilities(helper, 1);
  CWarArmy* defenders = Defenders();
  CWarArmy* support = Join(Unit(5, helper, {{0, 100}}), false, true, 1);
  CWarArmy* attackers = Attackers();
  CWarArmy* attackerSupport = Join(Unit(1, ally, {{0, 100}}), true, true, 2);

  // A victor of the same side: the other side's main army takes him.
  EXPECT_TRUE(defenders->LeaveBattle(support, false));
  // Find gives the index in the list or -1, so 0 means that he is the first captive, not that he
  // was not found.
  EXPECT_EQ(attackers->Captives().Find(m_enemyLeader), 0);
  EXPECT_EQ(support->Captives().GetCount(), 0);

  // A support army of the other side that fights takes him itself.
  EXPECT_TRUE(support->LeaveBattle(attackerSupport, false));
  EXPECT_EQ(attackerSupport->Captives().Find(helper), 0);
}

TEST_F(WarArmyTest, NoVictorFightingSendsTheGeneralHome) {
  CWarArmy* attackers = Attackers();
  CWarArmy* defenders = Defenders();
  // The other side's main army is beaten: home in a move unit; the battle mark makes him the
  // beaten victor's captive all the same.
  SlotOf(attackers->Corps(0)).SoldiersField().Assign(0);
  m_enemyLeader->SetBattleMark(true);
  // False means that no fighting victor took him. The marked general still ends up in two places,
  // in a move unit on the way home and in the beaten army's captive list, so the return value
  // alone does not tell whether he is listed.
  EXPECT_FALSE(defenders->LeaveBattle(attackers, false));
  EXPECT_TRUE(s_boxes.empty());
  EXPECT_FALSE(g_World.ArmyUnit(9)->IsUsed());
  CMoveUnit* mover = MoveUnitOf(m_enemyLeader);
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(mover->Action(), kUnitActionMove);
  EXPECT_TRUE(mover->HasStandingOrder());
  EXPECT_EQ(mover->TargetCity(), m_enemyCity);
  EXPECT_EQ(attackers->Captives().Find(m_enemyLeader), 0);

  // No main army at all on the other side: nobody takes the marked general; he goes home.
  m_armies.Remove(attackers);
  delete attackers;
  g_World.ArmyUnit(0)->Disband(false, true);
  m_leader->SetBattleMark(true);
  CWarArmy* lone = Attackers();
  m_armies.Remove(defenders);
  delete defenders;
  EXPECT_FALSE(lone->LeaveBattle(nullptr, false));
  EXPECT_NE(MoveUnitOf(m_leader), nullptr);
  EXPECT_FALSE(g_World.ArmyUnit(0)->IsUsed());
}

TEST_F(WarArmyTest, SendingTheGeneralHome) {
  // No free move record: straight into his city.
  for (u32 i = 0; i < kUnitTableCount; ++i) g_World.MoveUnit(i)->CultureField().Assign(0);
  CWarArmy* attackers = Attackers();
  attackers->SendGeneralHome();
  EXPECT_FALSE(g_World.ArmyUnit(0)->IsUsed());
  EXPECT_EQ(m_leader->Unit(), nullptr);
  EXPECT_TRUE(m_city->HasGeneral(m_leader));
  EXPECT_EQ(m_leader->Position(), m_city->Position());

  // The main defender of a siege goes into his city, among its generals in rank order.
  for (u32 i = 0; i < kUnitTableCount; ++i) g_World.MoveUnit(i)->Reset();
  SiegeOfEnemyCity(300);
  CWarArmy* defenders = Defenders();
  defenders->SendGeneralHome();
  EXPECT_EQ(m_enemyLeader->Unit(), nullptr);
  EXPECT_TRUE(m_enemyCity->HasGeneral(m_enemyLeader));
  EXPECT_EQ(m_enemyLeader->Position(), m_enemyCity->Position());
}

TEST_F(WarArmyTest, BetrayalCandidates) {
  CGeneral* helper = MakeGeneral(45, m_enemyCity);
  CWarArmy* attackers = Attackers();
  CWarArmy* defenders = Defenders();
  CWarArmy* support = Join(Unit(5, helper, {{0, 100}}), false, true, 1);
  // The later checks need a helper of at least this class; otherwise a false answer could come
  // from his standing and not from the reason under test.
  ASSERT_GE(helper->StatusClass(), 2);
  EXPECT_TRUE(support->IsBetrayalCandidate(attackers->Corps(0)));
  EXPECT_FALSE(support->IsBetrayalCandidate(defenders->Corps(0)));
  // Null needs its own test, as the hostility check above answers yes for it.
  EXPECT_FALSE(support->IsBetrayalCandidate(nullptr));
  // A main army is no candidate, even against the same hostile corps that its support army
  // accepts.
  EXPECT_FALSE(defenders->IsBetrayalCandidate(attackers->Corps(0)));
  support->Corps(0)->SetFlag(CWarCorps::kHiddenMask, 1);
  EXPECT_FALSE(support->IsBetrayalCandidate(attackers->Corps(0)));
}
