/*
 * Tests how a spy chooses its targets and carries out its standing order. The Can methods answer
 * silently whether a target is allowed, and the Check methods give the same kind of answer with an
 * optional message. ExecuteOrder is then run for whole turns: it tests that the target still
 * holds, walks closer if needed, pays for an attempt when in reach, and afterwards keeps the
 * order, drops it or sends the spy home. The tests read which way it went from the spy's gold,
 * position, action and acted bit. Spies are launched into the same record, so one has to be
 * disbanded before the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "units/army/ArmyUnit.h"
#include "units/diplomacy/diplomacy_fixture.h"

namespace {

// Unlike the mission tests, this fixture launches no spy in advance; each test places its own
// where the rule under test needs it.
class SpyTest : public DiplomacyTest {
 protected:
  // Always uses spy record 0 and leader 10, so a test that wants a second spy must disband the
  // first. The default gold pays for exactly one attempt at 200.
  CSpyUnit* SpyWithOrder(u32 action, u32 targetKind, u16 id, const CMapPoint& at, u32 gold = 200) {
    CSpyUnit* spy = LaunchSpy(0, 10, m_city, at, gold);
    spy->SetOrder(action, targetKind, id);
    return spy;
  }
  // A cell is given as a point and not as an id, hence SetOrderTo. A packed point passed to
  // SpyWithOrder serves the same purpose in the table of failing orders.
  CSpyUnit* SpyWithCellOrder(const CMapPoint& cell, const CMapPoint& at, u32 gold = 200) {
    CSpyUnit* spy = LaunchSpy(0, 10, m_city, at, gold);
    spy->SetOrderTo(kUnitActionSabotage, kTargetKindCell, cell);
    return spy;
  }
  // All three parts matter: the move action, the own city as its goal, and a standing order,
  // without which the spy would not be walking on by itself.
  bool IsOrderedHome(const CUnit* unit) const {
    return unit->Action() == kUnitActionMove && unit->TargetCity() == m_city && unit->HasStandingOrder();
  }
  // An army of a new general of the city out on the map at the point.
  CArmyUnit* ArmyOut(u16 index, u16 person, CCity* city, const CMapPoint& at) {
    // Creates a new general on every call, so each army in a test needs its own person number as
    // well as its own unit index.
    return FieldArmy(index, MakeGeneral(person, city), at, {{0, 500}});
  }
};

// ---------------------------------------------------------------- target tests and checks

TEST_F(SpyTest, TargetTests) {
  CSpyUnit* spy = LaunchSpy(0, 10, m_city, P(70, 50));
  CGeneral* enemyGeneral = MakeGeneral(40, m_enemyCity);
  CGeneral* ownGeneral = MakeGeneral(41, m_city);
  // He belongs to the hostile nation like enemyGeneral, so what rules him out later can only be
  // that he is away with a unit.
  CGeneral* envoyLeader = LaunchEnvoy(0, 42, m_enemyCity, P(80, 50))->Leader();
  CNation* friendly = MakeNation(2);
  CCity* friendlyCity = MakeCity(2, friendly, P(50, 90));
  CGeneral* friendlyGeneral = MakeGeneral(43, friendlyCity);
  m_nation->SetTreatyTurnsMutual(friendly, 10);
  CGeneral* free = g_World.General(44);
  free->KindAssign(CGeneral::kKindFree);

  EXPECT_TRUE(spy->CanWinOver(enemyGeneral));
  EXPECT_TRUE(spy->CanIncite(enemyGeneral));
  EXPECT_FALSE(spy->CanWinOver(ownGeneral));
  EXPECT_FALSE(spy->CanWinOver(m_enemyKing));
  EXPECT_FALSE(spy->CanWinOver(friendlyGeneral));  // under a treaty
  EXPECT_FALSE(spy->CanWinOver(envoyLeader));      // out with his envoy
  EXPECT_FALSE(spy->CanWinOver(free));
  EXPECT_FALSE(spy->CanWinOver(nullptr));
  // A king cannot be won over but can be killed, so the two tests have to differ on him.
  EXPECT_TRUE(spy->CanAssassinate(m_enemyKing));
  EXPECT_TRUE(spy->CanAssassinate(enemyGeneral));
  EXPECT_FALSE(spy->CanAssassinate(m_king));
  EXPECT_TRUE(spy->CanStirDispute(m_enemyKing));  // three nations exist
  EXPECT_FALSE(spy->CanStirDispute(enemyGeneral));
  // Leaves just the spy's nation and the king's, with no third to set him against. It comes after
  // the checks on the friendly nation, which need that nation and its treaty to exist.
  g_World.ResetNations(2);
  EXPECT_FALSE(spy->CanStirDispute(m_enemyKing));

  // Cities: hostile or unowned, not at defence 1.
  EXPECT_TRUE(spy->CanSabotageCity(m_enemyCity));
  EXPECT_FALSE(spy->CanSabotageCity(m_city));
  CCity* unowned = MakeCity(3, nullptr, P(70, 70));
  EXPECT_TRUE(spy->CanSabotageCity(unowned));
  // Defence 1 is the floor that sabotage can reach, so there is nothing left to damage.
  unowned->DefenceField() = 1;
  EXPECT_FALSE(spy->CanSabotageCity(unowned));

  // Cells: a facility in no nation's territory or in a hostile one; a wall anywhere.
  const CMapPoint enemyFarm = AddFacility(m_enemyCity, 1, 2, 1);
  const CMapPoint ownFarm = AddFacility(m_city, 1, 2, 1);
  const CMapPoint ownWall = AddFacility(m_city, 0, 4, kFacilityWall);
  const CMapPoint wild = P(120, 120);
  EXPECT_TRUE(spy->CanSabotageCellAt(enemyFarm));
  EXPECT_FALSE(spy->CanSabotageCellAt(ownFarm));
  EXPECT_TRUE(spy->CanSabotageCellAt(ownWall));
  EXPECT_FALSE(spy->CanSabotageCellAt(wild));
  // The same cell is refused before and accepted after this, which shows that the facility makes
  // the difference and the lack of an owner does not hinder.
  Map().PlaceFacility(wild, 2, 1, 0);
  EXPECT_TRUE(spy->CanSabotageCellAt(wild));
  // A point off the map has to be refused before any cell is looked up.
  EXPECT_FALSE(spy->CanSabotageCellAt(P(-1, -1)));

  // Armies: hostile and out of their city.
  CArmyUnit* enemyArmy = ArmyOut(0, 45, m_enemyCity, Near(spy->Position(), kDirectionSouthEast));
  CArmyUnit* ownArmy = ArmyOut(1, 46, m_city, Near(spy->Position(), kDirectionNorthEast));
  // MakeArmy leaves the army in its city, while FieldArmy, behind the two armies above, puts it
  // out on the map.
  CArmyUnit* inside = MakeArmy(2, MakeGeneral(47, m_enemyCity), 300);
  EXPECT_TRUE(spy->CanDisrupt(enemyArmy));
  EXPECT_FALSE(spy->CanDisrupt(ownArmy));
  EXPECT_FALSE(spy->CanDisrupt(inside));
  // The test takes any unit, so it has to turn away one that is not an army; the spy itself serves
  // as the example.
  EXPECT_FALSE(spy->CanDisrupt(spy));
  CUnitList armies;
  // Both armies stand next to the spy, so it is the nation and not the distance that keeps the own
  // army out of the list.
  EXPECT_EQ(spy->CollectArmiesToDisrupt(armies), 1);
  EXPECT_EQ(armies.GetAt(0), enemyArmy);

  // Here: a neighbour city that may be sabotaged, or the own cell.
  EXPECT_FALSE(spy->CanSabotageHere());
  // From beside the city the target is the neighbour. On the farm further down no city is
  // adjacent, and the answer comes from the facility on the spy's own cell.
  spy->MoveTo(Near(m_enemyCity->Position(), kDirectionSouthWest));
  EXPECT_EQ(spy->FindNeighbourCityToSabotage(), m_enemyCity);
  EXPECT_TRUE(spy->CanSabotageHere());
  spy->MoveTo(enemyFarm);
  EXPECT_EQ(spy->FindNeighbourCityToSabotage(), nullptr);
  EXPECT_TRUE(spy->CanSabotageHere());
}

TEST_F(SpyTest, ChecksShowTheirMessagesOnlyWhenAsked) {
  CSpyUnit* spy = LaunchSpy(0, 10, m_city, P(70, 50));
  CNation* friendly = MakeNation(2);
  CCity* friendlyCity = MakeCity(2, friendly, P(50, 90));
  m_nation->SetTreatyTurnsMutual(friendly, 10);
  CGeneral* friendlyKing = MakeGeneral(2, friendlyCity);
  CGeneral* friendlyGeneral = MakeGeneral(43, friendlyCity);
  CGeneral* enemyGeneral = MakeGeneral(40, m_enemyCity);
  CGeneral* ownGeneral = MakeGeneral(41, m_city);
  CGeneral* child = MakeGeneral(44, m_enemyCity);
  child->KindAssign(CGeneral::kKindChild);
  const CMapPoint farm = AddFacility(m_enemyCity, 1, 2, 1);
  const CMapPoint ownFarm = AddFacility(m_city, 1, 2, 1);
  const CMapPoint friendlyFarm = AddFacility(friendlyCity, 1, 2, 1);
  CArmyUnit* enemyArmy = ArmyOut(0, 45, m_enemyCity, P(80, 50));
  CArmyUnit* ownArmy = ArmyOut(1, 46, m_city, P(60, 50));
  CArmyUnit* friendlyArmy = ArmyOut(2, 47, friendlyCity, P(60, 90));
  struct Case {
    const char* what;
    std::function<bool(bool show)> check;
    u32 message;  // 0: passes or refuses without a message
    bool passes;
  };
  // Several rows fix which reason wins when two apply. The own king is refused as an own person
  // (1022) and not as a king (1026). A king under a treaty gets 1028 from the king check but 1023
  // from the ruler check. A child and a city site are refused without a word, even when messages
  // are asked for.
  const Case cases[] = {
      {"general: hostile", [&](bool s) { return spy->CheckGeneralTarget(enemyGeneral, s); }, 0, true},
      {"general: own", [&](bool s) { return spy->CheckGeneralTarget(ownGeneral, s); }, 1022, false},
      {"general: treaty", [&](bool s) { return spy->CheckGeneralTarget2(friendlyGeneral, s); }, 1023, false},
      {"general: a foreign king", [&](bool s) { return spy->CheckGeneralTarget(m_enemyKing, s); }, 1026, false},
      {"general: the own king", [&](bool s) { return spy->CheckGeneralTarget(m_king, s); }, 1022, false},
      {"general: a child", [&](bool s) { return spy->CheckGeneralTarget(child, s); }, 0, false},
      {"king: hostile", [&](bool s) { return spy->CheckKingTarget(m_enemyKing, s); }, 0, true},
      {"king: treaty", [&](bool s) { return spy->CheckKingTarget(friendlyKing, s); }, 1028, false},
      {"king: own", [&](bool s) { return spy->CheckKingTarget(m_king, s); }, 1022, false},
      {"king: a general", [&](bool s) { return spy->CheckKingTarget(enemyGeneral, s); }, 1029, false},
      {"ruler: hostile general", [&](bool s) { return spy->CheckRulerTarget(enemyGeneral, s); }, 0, true},
      {"ruler: own king", [&](bool s) { return spy->CheckRulerTarget(m_king, s); }, 1022, false},
      {"ruler: treaty king", [&](bool s) { return spy->CheckRulerTarget(friendlyKing, s); }, 1023, false},
      {"ruler: a child", [&](bool s) { return spy->CheckRulerTarget(child, s); }, 0, false},
      {"cell: hostile facility", [&](bool s) { return spy->CheckCellTarget(farm, s); }, 0, true},
      {"cell: nothing there", [&](bool s) { return spy->CheckCellTarget(P(120, 120), s); }, 1030, false},
      {"cell: own territory", [&](bool s) { return spy->CheckCellTarget(ownFarm, s); }, 1031, false},
      {"cell: treaty territory", [&](bool s) { return spy->CheckCellTarget(friendlyFarm, s); }, 1032, false},
      {"cell: a city site", [&](bool s) { return spy->CheckCellTarget(m_enemyCity->Position(), s); }, 0, false},
      {"city: hostile", [&](bool s) { return spy->CheckCityTarget(m_enemyCity, s); }, 0, true},
      {"city: treaty", [&](bool s) { return spy->CheckCityTarget(friendlyCity, s); }, 1030, false},
      {"army: hostile", [&](bool s) { return spy->CheckArmyTarget(enemyArmy, s); }, 0, true},
      {"army: own", [&](bool s) { return spy->CheckArmyTarget(ownArmy, s); }, 1034, false},
      {"army: treaty", [&](bool s) { return spy->CheckArmyTarget(friendlyArmy, s); }, 1035, false},
      {"army: not an army", [&](bool s) { return spy->CheckArmyTarget(spy, s); }, 1036, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every check runs twice, first silent and then with messages. Both runs must give the same
    // answer, because showing the reason may not change the decision.
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.check(false), c.passes);
    const std::string quiet = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.check(true), c.passes);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(quiet.empty());
    if (c.message != 0) {
      EXPECT_EQ(Shown(told, c.message), 1);
    } else {
      EXPECT_TRUE(told.empty());
    }
  }
}

// ---------------------------------------------------------------- the standing order

class SpyOrderTest : public SpyTest {
 protected:
  // The base set-up must create the nation before it can be handed to a player. Having a player is
  // also what makes the dispute test below ask for a nation instead of letting the spy choose.
  void SetUp() override {
    SpyTest::SetUp();
    MakePlayer(m_nation);
  }
};

TEST_F(SpyOrderTest, TwoCellsFromAKingItWaitsOneCellAwayItAttempts) {
  const CMapPoint city = m_enemyCity->Position();
  // Mountains on all the cells around the city keep the spy from closing the distance, so it stays
  // two cells away.
  for (u8 d = 0; d < kDirectionCount; ++d) At(Near(city, d)).LandTypeAssign(kLandMountains);
  const CMapPoint two = Near(Near(city));
  CSpyUnit* spy = SpyWithOrder(kUnitActionAssassination, kTargetKindGeneral, 1, two, 1000);
  // Waiting spends the turn but neither gold nor the order, so the spy can try again next turn.
  EXPECT_EQ(spy->ExecuteOrder(), 0);
  EXPECT_EQ(spy->Position(), two);
  EXPECT_EQ(spy->Gold(), 1000);
  EXPECT_TRUE(spy->HasActed());
  EXPECT_EQ(spy->Action(), kUnitActionAssassination);

  // Frees record 0 and the leader for the second launch. The cell south-west of the city must
  // become plain again because the new spy is placed on it.
  spy->Disband(false, true);
  At(Near(city, kDirectionSouthWest)).LandTypeAssign(kLandPlain);
  spy = SpyWithOrder(kUnitActionAssassination, kTargetKindGeneral, 1, Near(city, kDirectionSouthWest), 1000);
  m_enemyKing->WitsField() = 1;  // he never notices the spy
  // The chance of the killing itself is left open, so the news is captured only to keep it out of
  // the test's output. What must hold either way is that the bribe was paid and the turn used.
  testing::internal::CaptureStderr();
  spy->ExecuteOrder();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(spy->Gold(), 800);
  EXPECT_TRUE(spy->HasActed());
}

TEST_F(SpyOrderTest, OnAFacilityCellItSabotagesOneCellAwayItWalksOn) {
  const CMapPoint farm = P(120, 120);  // in no territory: it always falls
  Map().PlaceFacility(farm, 1, 1, 0);
  const CMapPoint beside = Near(farm, kDirectionNorthEast);
  At(farm).LandTypeAssign(kLandMountains);  // it cannot step onto the cell
  CSpyUnit* spy = SpyWithCellOrder(farm, beside, 1000);
  // A person or a city can be attempted from the next cell, but a facility only from its own cell.
  // Being adjacent is therefore not enough, and nothing is spent.
  spy->ExecuteOrder();
  EXPECT_EQ(spy->Position(), beside);
  EXPECT_EQ(spy->Gold(), 1000);
  EXPECT_TRUE(spy->HasActed());
  EXPECT_EQ(spy->Action(), kUnitActionSabotage);

  spy->Disband(false, true);
  At(farm).LandTypeAssign(kLandPlain);
  spy = SpyWithCellOrder(farm, beside, 1000);
  testing::internal::CaptureStderr();
  spy->ExecuteOrder();
  testing::internal::GetCapturedStderr();
  // Stepping onto the cell and the attempt happen in the same call: the position is the farm and
  // 200 gold are already gone.
  EXPECT_EQ(spy->Position(), farm);
  EXPECT_EQ(spy->Gold(), 800);
  EXPECT_FALSE(Map().HasFacilityAt(farm));
  EXPECT_TRUE(IsOrderedHome(spy));  // nothing left on the cell
}

TEST_F(SpyOrderTest, ACellOrderOnAnEnemyCitysSiteBecomesACityOrder) {
  // Next to the city, so that once the order has turned into a city order the spy is in reach and
  // needs no further turn.
  const CMapPoint beside = Near(m_enemyCity->Position(), kDirectionSouthWest);
  m_enemyKing->WitsField() = 1;  // the lord never notices the spy
  CSpyUnit* spy = SpyWithCellOrder(m_enemyCity->Position(), beside, 1000);
  testing::internal::CaptureStderr();
  spy->ExecuteOrder();
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 2198), 1);
  // The order is rewritten in the spy's record, so later turns go on with the city as target and
  // the message comes only this once.
  EXPECT_EQ(spy->TargetKind(), kTargetKindCity);
  EXPECT_EQ(spy->TargetCity(), m_enemyCity);
  EXPECT_EQ(spy->Gold(), 800);  // and it attempted at once
  EXPECT_EQ(spy->Position(), beside);
}

TEST_F(SpyOrderTest, SabotageOfACityAtDefence1EndsBeforeAnyAttempt) {
  // Already at the floor before the spy acts, which gives message 2202 and costs nothing. Reaching
  // the floor through an attempt gives 2204 instead, as a later test shows.
  m_enemyCity->DefenceField() = 1;
  CSpyUnit* spy = SpyWithOrder(kUnitActionSabotage, kTargetKindCity, 1, Near(m_enemyCity->Position()), 1000);
  testing::internal::CaptureStderr();
  spy->ExecuteOrder();
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 2202), 1);
  EXPECT_EQ(spy->Gold(), 1000);
  EXPECT_TRUE(IsOrderedHome(spy));
}

TEST_F(SpyOrderTest, TargetsThatNoLongerHoldEndTheOrder) {
  CNation* friendly = MakeNation(2);
  CCity* friendlyCity = MakeCity(2, friendly, P(50, 90));
  m_nation->SetTreatyTurnsMutual(friendly, 10);
  const CMapPoint friendlyFarm = AddFacility(friendlyCity, 1, 2, 1);
  const CMapPoint wall = AddFacility(m_enemyCity, 1, 2, kFacilityWall);
  g_World.General(450)->KindAssign(CGeneral::kKindFreeSlot);
  // kDropped means that the order is cleared and the spy stays where it is; kHome means that it is
  // replaced by a walk to its own city, which begins in the same call.
  enum Outcome { kDropped, kHome };
  struct Case {
    const char* what;
    u32 action;
    u32 kind;
    u16 id;
    u32 message;  // 0: none
    Outcome outcome;
  };
  // Among the sabotage orders on a city or cell only the city under a treaty sends the spy home;
  // the others are dropped. Person 10 is the spy's own leader, which makes him an own general
  // without creating another. City 2 is the friendly city made above, and the cells travel in the
  // same 16-bit id as the persons and units, packed.
  const Case cases[] = {
      {"a person past the table", 40, kTargetKindGeneral, 600, 2190, kHome},
      {"a free person slot", 41, kTargetKindGeneral, 450, 2191, kHome},
      {"an own general", 42, kTargetKindGeneral, 10, 2192, kHome},
      {"a dispute with a general", 43, kTargetKindGeneral, 10, 2194, kHome},
      {"no person at all", 44, kTargetKindGeneral, 65534, 2196, kHome},
      {"an army id that names no army", 46, kUnitKindArmy, 4079, 2205, kHome},
      {"a unit of another kind", 46, kUnitKindArmy, 2000, 2205, kHome},
      {"a city past the table", 45, kTargetKindCity, 200, 0, kDropped},
      {"a city under a treaty", 45, kTargetKindCity, 2, 2203, kHome},
      {"a cell off the map", 45, kTargetKindCell, PackMapPoint(P(255, 250)), 0, kDropped},
      {"a person for a sabotage", 45, kTargetKindGeneral, 1, 0, kDropped},
      {"a cell without facility", 45, kTargetKindCell, PackMapPoint(P(120, 120)), 2200, kDropped},
      {"a wall", 45, kTargetKindCell, PackMapPoint(wall), 0, kDropped},
      {"a friendly territory", 45, kTargetKindCell, PackMapPoint(friendlyFarm), 2201, kDropped},
      {"the own city's site", 45, kTargetKindCell, PackMapPoint(m_city->Position()), 2197, kDropped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Placed well away from both cities, so that a walk home shows as a changed position and a
    // dropped order as an unchanged one.
    CSpyUnit* spy = SpyWithOrder(c.action, c.kind, c.id, P(70, 50), 1000);
    testing::internal::CaptureStderr();
    EXPECT_EQ(spy->ExecuteOrder(), 0);
    const std::string told = testing::internal::GetCapturedStderr();
    if (c.message != 0) {
      EXPECT_EQ(Shown(told, c.message), 1);
    }
    // The target is tested before any payment, so the full fund remains, yet the turn counts as
    // used.
    EXPECT_EQ(spy->Gold(), 1000);
    EXPECT_TRUE(spy->HasActed());
    if (c.outcome == kHome) {
      EXPECT_TRUE(IsOrderedHome(spy));
      EXPECT_NE(spy->Position(), P(70, 50));  // the walk home started at once
    } else {
      EXPECT_FALSE(spy->HasStandingOrder());
      EXPECT_EQ(spy->Position(), P(70, 50));
    }
    // The next row launches into the same record with the same leader.
    spy->Disband(false, true);
  }
}

TEST_F(SpyOrderTest, AnEmptyFundOrASuccessSendsTheSpyHome) {
  CCity* unowned = MakeCity(3, nullptr, P(70, 70), 500);
  const CMapPoint beside = Near(unowned->Position());
  // An unowned city falls every time: with 400 gold the spy goes on after spending 200.
  CSpyUnit* spy = SpyWithOrder(kUnitActionSabotage, kTargetKindCity, 3, beside, 400);
  // This capture runs on through all three parts and is read only once at the end, so the single
  // 2204 expected there also proves that the first two parts did not show it.
  testing::internal::CaptureStderr();
  spy->ExecuteOrder();
  EXPECT_EQ(spy->Gold(), 200);
  EXPECT_EQ(spy->Action(), kUnitActionSabotage);
  EXPECT_LT(unowned->Defence(), 500);
  spy->Disband(false, true);
  // With 150 left the attempt spends 150 and the spy heads home.
  spy = SpyWithOrder(kUnitActionSabotage, kTargetKindCity, 3, beside, 150);
  spy->ExecuteOrder();
  // An attempt takes what is left when less than 200 remains, so the fund ends at 0 and never
  // below.
  EXPECT_EQ(spy->Gold(), 0);
  EXPECT_TRUE(IsOrderedHome(spy));
  spy->Disband(false, true);
  // A city brought down to defence 1 ends the order with 2204.
  unowned->DefenceField() = 2;
  spy = SpyWithOrder(kUnitActionSabotage, kTargetKindCity, 3, beside, 1000);
  spy->ExecuteOrder();
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 2204), 1);
  // The defence stops at 1 and is not driven down to 0.
  EXPECT_EQ(unowned->Defence(), 1);
  EXPECT_TRUE(IsOrderedHome(spy));
}

TEST_F(SpyOrderTest, ASuccessfulRumourGoesOnWhileItsChanceHoldsAgainstADrawOf10) {
  CGeneral* target = MakeGeneral(40, m_enemyCity);
  CSpyUnit* spy = SpyWithOrder(kUnitActionRumour, kTargetKindGeneral, 40, Near(m_enemyCity->Position()), 1000);
  CGeneral* leader = spy->Leader();
  // The wits, the 20 years of service and the loyalty of 27 are chosen together to give a chance
  // of exactly 3, small enough to be compared with a draw of 0 to 9.
  leader->WitsField() = 12;
  target->ServiceYearField().Assign(g_World.Year() - 20);
  target->LoyaltyField().Assign(27);
  ASSERT_EQ(CSpyUnit::RumourChance(leader, target, 200), 3u);
  struct Case {
    u16 draw;  // of Random(10) after the success
    bool goesOn;
  };
  // The second draw is held against the chance after the success, which has risen from 3 to 4. A
  // draw of 4 therefore goes on and 5 ends the order; measured against the old chance, 4 would
  // already have ended it.
  for (const Case c : {Case{4, true}, Case{5, false}, Case{0, true}}) {
    SCOPED_TRACE(c.draw);
    // The same spy serves all three cases, so whatever an order changes is put back: the target's
    // loyalty, the order, the gold and the acted bit.
    target->LoyaltyField().Assign(27);
    spy->SetOrder(kUnitActionRumour, kTargetKindGeneral, 40);
    spy->GoldField() = 1000;
    spy->ClearActedBit();
    // The first draw makes the rumour succeed at chance 3, and the second is the one that decides
    // whether the spy goes on.
    DrawsWillBe([&] { return Random(100) < 3 && Random(10) == c.draw; });
    testing::internal::CaptureStderr();
    spy->ExecuteOrder();
    testing::internal::GetCapturedStderr();
    // If the rumour had failed, the action checked below would say nothing about the second draw,
    // so the case stops here.
    ASSERT_EQ(target->Loyalty(), 26);  // it worked: the loyalty fell by 1
    ASSERT_EQ(CSpyUnit::RumourChance(leader, target, 200), 4u);  // and the chance rose with it
    EXPECT_EQ(spy->Action(), c.goesOn ? kUnitActionRumour : kUnitActionMove);
  }
}

TEST_F(SpyOrderTest, ADisputeNeedsThreeNationsAndANationToSetAgainst) {
  // Already in reach of the king, so the number of nations is the only thing that can keep the
  // attempt from happening.
  const CMapPoint beside = Near(m_enemyCity->Position());
  CSpyUnit* spy = SpyWithOrder(kUnitActionDispute, kTargetKindGeneral, 1, beside, 1000);
  // With two nations the dispute ends before any attempt (the validity check passes a king).
  testing::internal::CaptureStderr();
  spy->ExecuteOrder();
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 2195), 1);
  EXPECT_EQ(spy->Gold(), 1000);
  EXPECT_TRUE(IsOrderedHome(spy));
  spy->Disband(false, true);
  // A third nation, but the player chooses none: the bribe is paid and the spy goes home.
  MakeNation(2);
  MakeCity(2, g_World.Nation(2), P(50, 90));
  spy = SpyWithOrder(kUnitActionDispute, kTargetKindGeneral, 1, beside, 1000);
  testing::internal::CaptureStderr();
  spy->ExecuteOrder();
  testing::internal::GetCapturedStderr();
  // Has to stop the test when it fails, since the next lines read the first entry.
  ASSERT_EQ(s_nationChoices.size(), 1u);
  EXPECT_EQ(s_nationChoices[0].second, 1);  // every nation but the two
  EXPECT_EQ(s_nationChoices[0].first, "Nation와 적대시킬 나라를 고르세요.");
  // The bribe is spent before the player is asked, so declining does not bring it back.
  EXPECT_EQ(spy->Gold(), 800);
  EXPECT_TRUE(IsOrderedHome(spy));
  EXPECT_TRUE(spy->HasActed());
}

}  // namespace
