// The preparation of a battle: the fighting power and the battle score, who joins which side,
// the participants' order, and a besieged city's defending army.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/boxes/GameMessages.h"
#include "battle/Battle.h"
#include "battle/war/WarPreparation.h"
#include "dialogs/WarReport.h"
#include "turn/PlayerSlot.h"
#include "units/army/army_fixture.h"
#include "units/command/FormingDialogs.h"
#include "world/city/CultureItem.h"

namespace {

class PreparationTest : public ArmyTest {
 protected:
  void SetUp() override {
    ArmyTest::SetUp();
    LoadNumberedMessages({3041, 3042, 3043, 3045});
    // Static members outlive a single test, so without this clearing the counts and leftover form
    // answers of one test would show up in the next.
    s_dialogs.clear();
    s_lists = 0;
    s_forms = 0;
    s_formAnswers.clear();
    // The side goes into s_dialogs before any unit is taken, so a call with an empty side is
    // recorded too. Side 0 takes from the attackers' list and any other value from the defenders'.
    g_RunJoinWarDialog = [](int side, CUnit*, CUnit*, CUnitList& a, CUnitList& d, CUnitList& result) {
      s_dialogs.push_back(side);
      // The player takes every unit of his side.
      for (CUnit* unit : side == 0 ? a : d) result.AddTail(unit);
      return result.GetCount();
    };
    g_GameMessageServices.m_generalList = [](CGeneralList& list, bool, int) {
      ++s_lists;
      return list.GetAt(0);
    };
    // Takes the next queued answer, or 0 once the queue is empty. Only 0 fills the copy, with 90
    // soldiers of branch 0 and 50 food; an answer such as -1 leaves the copy untouched and so acts
    // as a cancel.
    g_FormingDialogServices.m_army = [](CArmyUnit& copy, CGeneral*, CCity*, bool) {
      ++s_forms;
      const int answer = s_formAnswers.empty() ? 0 : s_formAnswers.front();
      if (!s_formAnswers.empty()) s_formAnswers.erase(s_formAnswers.begin());
      if (answer == 0) {
        copy.TroopSlot(0).BranchField().Assign(0);
        copy.TroopSlot(0).SoldiersField().Assign(90);
        copy.FoodField() = 50;
      }
      return answer;
    };
    m_third = MakeNation(2);
    m_thirdCity = MakeCity(2, m_third, CMapPoint(130, 50));
    g_World.WarReport().Reset();
  }
  void TearDown() override {
    g_RunJoinWarDialog = RunJoinWarDialog;
    ResetGameMessageServices();
    ResetFormingDialogServices();
    ArmyTest::TearDown();
  }

  // An army of the nation's city out on the map at the point: one slot of branch 0.
  CArmyUnit* Army(u16 i, CCity* city, const CMapPoint& at, u16 soldiers, u8 battle = 50) {
    // Army i is led by general 100 + i, so armies 0 to 4 use generals 100 to 104 and never share a
    // leader with each other or with the generals 150 and 200 upwards that tests make themselves.
    CGeneral* leader = MakeGeneral(static_cast<u16>(100 + i), city, 50, battle);
    return FieldArmy(i, leader, at, {{0, soldiers}});
  }
  static std::vector<CUnit*> Units(const CUnitList& list) { return {list.begin(), list.end()}; }

  CNation* m_third = nullptr;
  CCity* m_thirdCity = nullptr;
  static inline std::vector<int> s_dialogs;
  static inline int s_lists = 0;
  static inline int s_forms = 0;
  // Queue of answers for the army-forming dialog, used from the front: {-1, 0} cancels the first
  // form and confirms the second.
  static inline std::vector<int> s_formAnswers;
};

// One army is reshaped for each row, so a row must set or undo every condition itself. Divisions
// round down: base 13 gives 101 × 13 × 50 / 100 = 656.5, expected as 656, and the confused
// infantry gets half of 505, expected as 252.
TEST_F(PreparationTest, FightingPowerByBranchLeaderAndField) {
  CGeneral* leader = MakeGeneral(100, m_city, 50, 100);
  CArmyUnit* army = FieldArmy(0, leader, P(60, 60), {});
  struct Case {
    const char* name;
    u8 branch;
    bool volley, siege, sea, item98, confused;
    u32 power;
  };
  // 1000 soldiers under battle 100 with aptitude 0: 101 × base × 50 / 100.
  const Case cases[] = {
      {"infantry", 0, false, false, false, false, false, 505},
      {"archers under a volley leader at sea", 7, true, false, true, false, false, 606},
      {"archers at sea without the item", 7, false, false, true, false, false, 505},
      {"archers at sea with item 98", 7, false, false, true, true, false, 606},
      {"branch 23 in a siege", 23, false, true, false, false, false, 656},
      {"branch 23 under a volley leader in a siege", 23, true, true, false, false, false, 656},
      {"branch 21 in a siege: 15", 21, false, true, false, false, false, 757},
      {"branch 21 at sea with item 98: capped at 15", 21, false, false, true, true, false, 757},
      {"branch 4 at sea", 4, false, false, true, false, false, 555},
      {"confused infantry", 0, false, false, false, false, true, 252},
  };
  // The bonus at sea goes by the item's code, not by its index. Item 5 is given code 98 here, so
  // that handing item 5 to the nation switches the bonus on.
  g_World.CultureItem(5)->CodeField() = 98;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlots(army, {{c.branch, 1000}});
    // Set after SetSlots, which writes the slots anew, and assigned in both cases so that a
    // confused row cannot halve the power of a later one.
    army->TroopSlot(0).FlagsField() = c.confused ? CTroopSlot::kDisruptedMask : 0;
    // Specialty 8 makes a volley leader. Both branches are needed because the same general leads
    // in every row and would otherwise keep it.
    if (c.volley)
      leader->GainSpecialty(8);
    else
      leader->LoseSpecialty(8);
    if (c.item98)
      m_nation->GiveCultureItem(5);
    else
      m_nation->TakeCultureItem(5);
    EXPECT_EQ(UnitBattlePower(army, c.siege, c.sea), c.power);
  }
  // The worked example: 1000 of branch 21 under battle 100 with aptitude 4.
  SetSlots(army, {{21, 1000}});
  // The last row of the table left the slot confused, which would halve the expected power.
  army->TroopSlot(0).FlagsField() = 0;
  leader->LoseSpecialty(8);
  leader->TroopAptitudeField(CTroopBranch::KindClass(kBranchKinds[21])) = 4;
  EXPECT_EQ(UnitBattlePower(army, false, false), 1272u);
  // Two slots add up; an empty slot adds nothing.
  SetSlots(army, {{0, 1000}, {0, 0}, {0, 1000}});
  // The power is worked out and rounded for each slot before adding. Two slots of 1000 give 505 +
  // 505 = 1010, while one slot of 2000 would give 201 × 10 × 50 / 100 = 1005.
  EXPECT_EQ(UnitBattlePower(army, false, false), 2 * 505u);
}

// Checks the score from given powers, so the armies' own strength plays no part. With both edges
// fixed at 3, whatever else appears in a rating comes from the power ratio and the garrison.
TEST_F(PreparationTest, BattleScoreByPowerRatioGarrisonAndEdges) {
  CArmyUnit* a = Army(0, m_city, P(60, 60), 500);
  CArmyUnit* d = Army(1, m_enemyCity, P(61, 61), 500);
  struct Case {
    u32 pa, pd;
    bool garrison;
    u16 attackers, defenders;  // before the edges of 3 each
  };
  // The steps lie at twice and five times the weaker power, both inclusive: 50 against 10 gives 0
  // and 5, 49 against 10 gives 1 and 4, 19 against 10 falls back to 2 and 0. A garrison moves one
  // point from defender to attacker, within limits: 0 and 5 become 1 and 4, 2 and 0 become 3 and
  // 0, and 4 and 1 become 4 and 0.
  const Case cases[] = {
      {10, 60, false, 4, 1}, {10, 25, false, 3, 2}, {10, 10, false, 2, 0}, {50, 10, false, 0, 5},
      {49, 10, false, 1, 4}, {20, 10, false, 1, 4}, {19, 10, false, 2, 0}, {10, 50, false, 4, 1},
      {10, 20, false, 3, 2}, {10, 19, false, 2, 0}, {50, 10, true, 1, 4},  {10, 10, true, 3, 0},
      {10, 60, true, 4, 0},
  };
  // The city shares the defender's position, which is what lets its soldiers count as a garrison.
  CCity* fort = MakeCity(3, m_enemy, d->Position());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pa << " against " << c.pd << (c.garrison ? " by a garrison" : ""));
    // 10000 soldiers in the city are the least that count as a garrison; 9999 do not. Every row
    // without a garrison therefore also tests the lower side of this limit.
    fort->SoldiersField() = c.garrison ? 10000 : 9999;
    g_BattleScore.Init();
    // The last two values, 3 and 4, are expected to arrive unchanged as the two caps. They differ
    // so that a swap would be noticed.
    SetBattleScore(a, d, BattlePowers{c.pa, c.pd, 3, 4});
    // Equal standing and battle ability: (1 + 5) / 2 = 3 either way.
    EXPECT_EQ(g_BattleScore.m_attackerRating, c.attackers + 3);
    EXPECT_EQ(g_BattleScore.m_defenderRating, c.defenders + 3);
    EXPECT_EQ(g_BattleScore.m_attacker, a);
    EXPECT_EQ(g_BattleScore.m_defender, d);
    EXPECT_EQ(g_BattleScore.m_firstCap, 3);
    EXPECT_EQ(g_BattleScore.m_secondCap, 4);
  }
}

// The first unit's edge falls as its leader's battle ability rises above the other's. Against 50,
// a lead of 31 gives 1, 11 to 30 gives 2, 1 to 10 gives 4, a tie or up to 10 behind gives 5, 11 to
// 30 behind gives 6 and 31 behind gives 7. The table sits on both sides of each step, and a tie
// does not count as a lead.
TEST_F(PreparationTest, EdgesByStandingAndBattleAbility) {
  CArmyUnit* a = Army(0, m_city, P(60, 60), 500);
  CArmyUnit* b = Army(1, m_enemyCity, P(61, 61), 500);
  const struct {
    int x, y;
    u32 edge;
  } abilities[] = {{81, 50, 1}, {80, 50, 2}, {61, 50, 2}, {60, 50, 4}, {51, 50, 4}, {50, 50, 5},
                   {40, 50, 5}, {39, 50, 6}, {20, 50, 6}, {19, 50, 7}};
  for (const auto& k : abilities) {
    SCOPED_TRACE(testing::Message() << k.x << " against " << k.y);
    a->Leader()->BattleField() = static_cast<u8>(k.x);
    b->Leader()->BattleField() = static_cast<u8>(k.y);
    EXPECT_EQ(AbilityEdge(a, b), k.edge);
  }
  // A king (rank 3) against an ordinary general (rank 0), and the other way round.
  a->Leader()->BattleField() = 50;
  b->Leader()->BattleField() = 50;
  CGeneral* king = g_World.General(0);
  MakeGeneral(0, m_city, 50, 50);
  CArmyUnit* royal = FieldArmy(2, king, P(62, 62), {{0, 500}});
  EXPECT_EQ(StatusEdge(royal, b), 4u);
  EXPECT_EQ(StatusEdge(b, royal), 0u);
  EXPECT_EQ(StatusEdge(a, b), 1u);
  // The mean of both edges is a whole-number division: (4 + 5) / 2 gives 4.
  EXPECT_EQ(BattleEdge(royal, b), (4u + 5u) / 2);
}

// The random draw is foreseen instead of fixed: the same seed shows which number WillJoin will
// get, and the unit joins when it is below the percentage. A row with -1 must refuse before any
// number is drawn.
TEST_F(PreparationTest, WhoJoinsAnotherNationsBattle) {
  CArmyUnit* leader = Army(0, m_city, P(60, 60), 1000);
  CArmyUnit* joiner = Army(1, m_thirdCity, P(61, 61), 2000);
  struct Case {
    const char* name;
    u16 soldiers, leaderSoldiers;
    u8 friendship;
    int percent;  // -1: no draw
  };
  const Case cases[] = {
      {"friendship 0", 2000, 1000, 0, 0},
      {"fewer than 1000 soldiers", 999, 1000, 15, -1},
      {"friendship 15, twice the leader's soldiers", 2000, 1000, 15, 100},
      {"a smaller joiner", 1500, 3000, 5, 15},
      {"a leader without soldiers counts as one", 2000, 0, 15, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlots(joiner, {{0, c.soldiers}});
    SetSlots(leader, {{0, c.leaderSoldiers}});
    m_third->SetFriendship(m_nation, c.friendship);
    SeedRandom(777);
    // WillJoin runs next without a new seed, so the forecast holds only because NextDraws leaves
    // the generator where it found it.
    const u16 draw = NextDraws(1, 100)[0];
    const bool expected = c.percent > 0 && draw < c.percent;
    EXPECT_EQ(WillJoin(joiner, leader), expected);
    // Seeded again so that, after a refusal without a draw, the next number must still be the
    // first one of this seed. Had WillJoin drawn, the generator would have moved on.
    SeedRandom(777);
    if (c.percent < 0) {
      WillJoin(joiner, leader);
      EXPECT_EQ(NextDraws(1, 100)[0], draw) << "no draw";
    }
  }
  // The leader's own nation and a player's unit always join.
  CArmyUnit* own = Army(2, m_city, P(62, 62), 10);
  // Ten soldiers are far below the 1000 that a foreign computer unit needs, so only the shared
  // nation can explain the consent. The player's unit below is cut to ten for the same reason.
  EXPECT_TRUE(WillJoin(own, leader));
  MakePlayer(m_third);
  SetSlots(joiner, {{0, 10}});
  EXPECT_TRUE(WillJoin(joiner, leader));
}

// The attacker's nation is a player's, so a dialog would be possible, but with no supporter beside
// the target there is nothing to choose. The battle is still counted for both nations, and each
// cap is 1 with one unit on each side.
TEST_F(PreparationTest, NoNeighbourGivesTheTwoUnitsAndNoDialog) {
  const CMapPoint at = P(100, 100);
  CArmyUnit* target = Army(1, m_enemyCity, at, 1000);
  CArmyUnit* attacker = Army(0, m_city, Step(at, 3), 1000);
  MakePlayer(m_nation);
  CUnitList participants;
  EXPECT_EQ(PrepareUnitBattle(attacker, target, participants), 1);
  EXPECT_EQ(Units(participants), (std::vector<CUnit*>{attacker, target}));
  EXPECT_TRUE(s_dialogs.empty());
  EXPECT_EQ(m_nation->WarsFoughtField(), 1);
  EXPECT_EQ(m_enemy->WarsFoughtField(), 1);
  EXPECT_EQ(g_BattleScore.m_attacker, attacker);
  EXPECT_EQ(g_BattleScore.m_firstCap, 1);
  EXPECT_EQ(g_BattleScore.m_secondCap, 1);
}

// Supporters are the units around the target. In the list each side's supporters come in the order
// of their direction from the target, followed by the unit that leads the side, and all attackers
// stand before the defenders.
TEST_F(PreparationTest, SupportUnitsTakeSidesInDirectionOrderAndFriendshipsFollow) {
  const CMapPoint at = P(100, 100);
  CArmyUnit* target = Army(1, m_enemyCity, at, 1000);
  CArmyUnit* attacker = Army(0, m_city, Step(at, 3), 1000);
  CArmyUnit* ownSupport = Army(2, m_city, Step(at, 2), 500);      // the attacker's nation
  CArmyUnit* targetSupport = Army(3, m_enemyCity, Step(at, 1), 500);  // the target's nation
  CArmyUnit* thirdSupport = Army(4, m_thirdCity, Step(at, 0), 2000);  // a pact with the attacker
  m_third->FormPact(m_nation);
  m_nation->SetTarget(m_enemy);
  // The third nation's unit counts for the attacker only through this pact, so the test stops here
  // if the pact did not come about.
  ASSERT_TRUE(m_third->LeadsPactWith(m_nation));
  for (u8 f : {u8(15), u8(0)}) {
    SCOPED_TRACE(testing::Message() << "friendship " << int(f));
    m_third->SetFriendship(m_nation, f);
    // The battle itself changes these friendships, so each round puts them back to 5. An ally that
    // joins lifts the attacker's to 6 and lowers the target nation's to 4; one that refuses lowers
    // the attacker's to 4 and leaves the target nation's at 5.
    m_nation->SetFriendship(m_third, 5);
    m_enemy->SetFriendship(m_third, 5);
    CUnitList participants;
    ASSERT_EQ(PrepareUnitBattle(attacker, target, participants), 1);
    if (f == 15) {
      EXPECT_EQ(Units(participants), (std::vector<CUnit*>{thirdSupport, ownSupport, attacker, targetSupport, target}));
      EXPECT_EQ(m_nation->Friendship(m_third), 6);
      EXPECT_EQ(m_enemy->Friendship(m_third), 4);
    } else {
      EXPECT_EQ(Units(participants), (std::vector<CUnit*>{ownSupport, attacker, targetSupport, target}));
      EXPECT_EQ(m_nation->Friendship(m_third), 4);
      EXPECT_EQ(m_enemy->Friendship(m_third), 5);
    }
  }
  // A third nation's unit on the target's side that stays out changes nothing.
  m_third->EndPact();
  // Now the pact lies on the target's side. With friendship 0 the unit refuses for certain, and
  // unlike a refusal to the attacker this costs no friendship.
  m_enemy->FormPact(m_third);
  m_enemy->SetTarget(m_nation);
  m_third->SetFriendship(m_enemy, 0);
  m_nation->SetFriendship(m_third, 5);
  m_enemy->SetFriendship(m_third, 5);
  CUnitList participants;
  ASSERT_EQ(CollectParticipants(attacker, target, participants), 1);
  EXPECT_EQ(Units(participants), (std::vector<CUnit*>{ownSupport, attacker, targetSupport, target}));
  EXPECT_EQ(m_nation->Friendship(m_third), 5);
  EXPECT_EQ(m_enemy->Friendship(m_third), 5);
  EXPECT_TRUE(s_dialogs.empty());
}

// All three neighbours belong to the attacker's nation and would join without a question, so only
// their condition keeps them out: no food, the sole slot disrupted, or a transport instead of an
// army.
TEST_F(PreparationTest, NeighboursThatCannotFightStayOut) {
  const CMapPoint at = P(100, 100);
  CArmyUnit* target = Army(1, m_enemyCity, at, 1000);
  CArmyUnit* attacker = Army(0, m_city, Step(at, 3), 1000);
  CArmyUnit* hungry = Army(2, m_city, Step(at, 0), 500);
  hungry->FoodField() = 0;
  CArmyUnit* confused = Army(3, m_city, Step(at, 1), 500);
  confused->TroopSlot(0).FlagsField() = CTroopSlot::kDisruptedMask;
  LaunchTransport(0, MakeGeneral(150, m_city), Step(at, 2));
  CUnitList participants;
  CollectParticipants(attacker, target, participants);
  EXPECT_EQ(Units(participants), (std::vector<CUnit*>{attacker, target}));
}

// The two halves swap who is human. A player's nation picks its supporters in the dialog while its
// computer ally decides through WillJoin; a player's ally of a computer attacker is told first and
// then picks.
TEST_F(PreparationTest, APlayersSideChoosesInTheDialogAndAComputerAllyIsAsked) {
  const CMapPoint at = P(100, 100);
  CArmyUnit* target = Army(1, m_enemyCity, at, 1000);
  CArmyUnit* attacker = Army(0, m_city, Step(at, 3), 1000);
  CArmyUnit* ownSupport = Army(2, m_city, Step(at, 2), 500);
  CArmyUnit* ally = Army(3, m_thirdCity, Step(at, 0), 500);  // too small to agree
  m_third->FormPact(m_nation);
  m_nation->SetTarget(m_enemy);
  MakePlayer(m_nation);
  testing::internal::CaptureStderr();
  CUnitList participants;
  CollectParticipants(attacker, target, participants);
  const std::string said = testing::internal::GetCapturedStderr();
  // One dialog for side 0, the attackers, and none for the computer's target.
  EXPECT_EQ(s_dialogs, std::vector<int>{0});
  EXPECT_EQ(Units(participants), (std::vector<CUnit*>{ownSupport, attacker, target}));
  EXPECT_EQ(Shown(said, 3043), 1) << said;  // the ally refuses
  EXPECT_EQ(Shown(said, 3041), 0);
  (void)ally;

  // A computer attacker with a player's allied unit beside the target: 3041, then the dialog.
  s_dialogs.clear();
  // The first nation must stop being a player's, otherwise the second dialog could be its own and
  // not the ally's.
  g_World.RemovePlayerNation(m_nation);
  MakePlayer(m_third);
  testing::internal::CaptureStderr();
  CollectParticipants(attacker, target, participants);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Shown(told, 3041), 1) << told;
  EXPECT_EQ(s_dialogs, std::vector<int>{0});
  // The list still held the three units of the first run. Exactly four now means that
  // CollectParticipants starts the list afresh instead of adding to it.
  EXPECT_EQ(Units(participants), (std::vector<CUnit*>{ally, ownSupport, attacker, target}));
}

// A city that can field nobody is settled without a battle: the result is 2 instead of 1, the list
// is emptied and the report names no defender. It still counts as a war for both nations, and for
// the king as well because he leads the attack.
TEST_F(PreparationTest, ACityWithoutADefenderMeetsNoBattle) {
  CGeneral* king = g_World.General(0);
  MakeGeneral(0, m_city);
  CArmyUnit* attacker = FieldArmy(0, king, P(89, 50), {{0, 1000}});
  struct Case {
    const char* name;
    bool general;
    u16 gold;
  };
  // The order matters: the general made for the second row stays in the city, so the row without
  // generals has to come first.
  const Case cases[] = {{"no generals", false, 5000}, {"no gold for a soldier", true, 0}};
  u16 fought = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_enemyCity->GoldField() = c.gold;
    if (c.general && m_enemyCity->GeneralCount() == 0) MakeGeneral(200, m_enemyCity);
    CUnitList participants;
    participants.AddTail(attacker);
    EXPECT_EQ(PrepareCityBattle(attacker, m_enemyCity, participants), 2);
    EXPECT_TRUE(participants.IsEmpty());
    EXPECT_EQ(g_World.WarReport().Odds(), CWarReport::kAttackerFarStronger);
    EXPECT_EQ(g_World.WarReport().AttackingGeneral(), king);
    EXPECT_EQ(g_World.WarReport().DefendingGeneral(), nullptr);
    ++fought;
    EXPECT_EQ(m_nation->WarsFoughtField(), fought);
    EXPECT_EQ(m_enemy->WarsFoughtField(), fought);
    EXPECT_EQ(m_nation->WarsFoughtUnderKingField(), fought);
    // Otherwise the odds and the attacking general of this row could satisfy the checks of the
    // next.
    g_World.WarReport().Reset();
  }
}

// The best general is the one with the highest battle ability, and the first of equals wins.
// General 203, whose army stands inside the city, has the lowest ability, so he cannot be chosen
// and his army is sent home.
TEST_F(PreparationTest, AComputerCityFieldsItsBestGeneralWithWhatItCanPay) {
  CGeneral* first = MakeGeneral(200, m_enemyCity, 50, 80);
  CGeneral* equal = MakeGeneral(201, m_enemyCity, 50, 80);
  MakeGeneral(202, m_enemyCity, 50, 30);
  CGeneral* inside = MakeGeneral(203, m_enemyCity, 50, 10);
  CArmyUnit* home = MakeArmy(9, inside, 400);
  InsideCity(home, inside);
  m_enemyCity->SoldiersField() = 3000;
  m_enemyCity->GoldField() = 50000;
  m_enemyCity->BranchesField() = 1;  // branch 0 only
  m_enemyCity->FoodRef() = 100;
  EXPECT_EQ(BestDefenceGeneral(m_enemyCity), first);
  CArmyUnit* defender = RaiseCityDefender(m_enemyCity);
  ASSERT_NE(defender, nullptr);
  EXPECT_EQ(defender->Leader(), first);
  EXPECT_NE(defender->Leader(), equal);
  EXPECT_FALSE(home->IsUsed()) << "the army inside went home";
  EXPECT_EQ(defender->SoldierCount(), 3000);  // five slots of 600
  // 3000 in the city + 400 from the army sent home - 3000 with the defender = 400.
  EXPECT_EQ(m_enemyCity->Soldiers(), 400);     // the army inside brought its soldiers home
  EXPECT_EQ(defender->Food(), 100);
  EXPECT_EQ(m_enemyCity->Food(), 0);
  EXPECT_EQ(defender->Position(), m_enemyCity->Position());
  EXPECT_EQ(first->Unit(), defender);
  EXPECT_FALSE(m_enemyCity->HasGeneral(first));
}

// The player picks a general from the list and then fills in the form; cancelling the form leads
// back to the list. The form always sends 90 soldiers out, so the odds depend only on the
// attacker's number, which is set to exactly five times the power, just above it and far below.
TEST_F(PreparationTest, APlayersCityFormsItsDefenderAndTheOddsAreStrict) {
  MakePlayer(m_enemy);
  ASSERT_FALSE(m_enemyCity->IsDelegated());
  CGeneral* general = MakeGeneral(200, m_enemyCity, 50, 100);
  m_enemyCity->SoldiersField() = 500;
  m_enemyCity->GoldField() = 5000;
  m_enemyCity->FoodRef() = 500;
  CGeneral* leader = MakeGeneral(100, m_city, 50, 100);
  CArmyUnit* attacker = FieldArmy(0, leader, P(89, 50), {{0, 490}});
  // Cancelled once: the list again, then the form confirmed sends 90 soldiers out.
  s_formAnswers = {-1, 0};
  CUnitList participants;
  EXPECT_EQ(PrepareCityBattle(attacker, m_enemyCity, participants), 1);
  EXPECT_EQ(s_lists, 2);
  EXPECT_EQ(s_forms, 2);
  CUnit* defender = general->Unit();
  ASSERT_NE(defender, nullptr);
  EXPECT_EQ(Units(participants), (std::vector<CUnit*>{attacker, defender}));
  EXPECT_EQ(g_World.WarReport().DefendingGeneral(), general);
  // 490 + 10 against 90 + 10 soldiers of one branch under equal leaders: exactly five times.
  EXPECT_EQ(UnitBattlePower(attacker, true, false), 5 * UnitBattlePower(defender, true, false));
  // Five times exactly is not enough for either verdict, so the odds stay 0. With 500 soldiers it
  // is 510 against 100, or 5.1 times; with one soldier it is 11 against 100, and the defender is
  // far stronger.
  EXPECT_EQ(g_World.WarReport().Odds(), 0);

  // The defender goes back into the city for the next attack.
  const auto home = [&] {
    // The old verdict has to go, or the next check could pass on it. The general must then lead no
    // unit and be listed in the city, since the list in the dialog offers the city's generals.
    g_World.WarReport().Reset();
    while (CUnit* unit = general->Unit()) unit->Disband(true, true);
    if (!m_enemyCity->HasGeneral(general)) m_enemyCity->AddGeneral(general, false);
  };
  // 500 soldiers are more than five times as strong.
  home();
  SetSlots(attacker, {{0, 500}});
  s_formAnswers = {0};
  EXPECT_EQ(PrepareCityBattle(attacker, m_enemyCity, participants), 1);
  EXPECT_EQ(g_World.WarReport().Odds(), CWarReport::kAttackerFarStronger);
  // And the other way round.
  home();
  SetSlots(attacker, {{0, 1}});
  s_formAnswers = {0};
  EXPECT_EQ(PrepareCityBattle(attacker, m_enemyCity, participants), 1);
  EXPECT_EQ(g_World.WarReport().Odds(), CWarReport::kDefenderFarStronger);
}

// The result 0 means that no battle follows: nobody is listed and the war counters stay as they
// were.
TEST_F(PreparationTest, NonCombatTargetsAreNotFought) {
  CArmyUnit* attacker = Army(0, m_city, P(60, 60), 1000);
  CGeneral* envoyLeader = MakeGeneral(150, m_enemyCity);
  CUnit* move = LaunchMove(0, envoyLeader, P(61, 61));
  CUnitList participants;
  EXPECT_EQ(PrepareUnitBattle(attacker, move, participants), 0);
  EXPECT_TRUE(participants.IsEmpty());
  EXPECT_EQ(m_nation->WarsFoughtField(), 0);
}

}  // namespace

namespace {

TEST_F(PreparationTest, WithoutAMainFrameAPlayersCityFieldsItsDefenderAsTheComputerDoes) {
  // Nobody can answer the army-forming dialog headless: the loop would never end.
  ResetFormingDialogServices();
  MakePlayer(m_enemy);
  CGeneral* general = MakeGeneral(200, m_enemyCity, 50, 90);
  m_enemyCity->SoldiersField() = 600;
  m_enemyCity->GoldField() = 5000;
  m_enemyCity->FoodRef() = 500;
  m_enemyCity->BranchesField() = 1;
  CArmyUnit* attacker = Army(0, m_city, P(89, 50), 1000);
  CUnitList participants;
  EXPECT_EQ(PrepareCityBattle(attacker, m_enemyCity, participants), 1);
  EXPECT_EQ(s_lists, 0);
  ASSERT_NE(general->Unit(), nullptr);
  EXPECT_EQ(static_cast<CArmyUnit*>(general->Unit())->SoldierCount(), 600);
}

}  // namespace
