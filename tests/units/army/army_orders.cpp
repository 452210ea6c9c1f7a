/*
 * Checks how an army in the field carries out its order: marching, attacking a unit or a city,
 * plundering a cell, and giving the order up when its target no longer fits. The tests put an army
 * on the map, give it an order and run that order directly or through the nation's standing
 * orders. The battle services of the fixture answer in place of a real battle, and their static
 * counters tell whether a battle was prepared and started, and against whom. Message boxes are
 * read from the captured stderr, where they are found by number. An army that has acted needs its
 * acted bit cleared before it stands for a new season, and loops over cases put phase, armies and
 * leaders back by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "units/army/army_fixture.h"

namespace {

// Adds a third nation with a city of its own to the two nations of the base fixture, so that a
// test can have a friend and an enemy at once. The leaders on both sides are made in their cities
// and go out with FieldArmy.
class ArmyOrdersTest : public ArmyTest {
 protected:
  void SetUp() override {
    ArmyTest::SetUp();
    // Each listed message reads as its own number, so a test can count a message without knowing
    // its wording.
    LoadNumberedMessages({1013, 1014, 1015, 1016, 1017, 1018, 1019, 1057, 1059, 1060, 1061, 1063, 2172, 2173,
                          2174, 2175, 2176, 2177, 2179, 2180, 2181, 2182, 2183, 2184, 2185, 3038, 3039, 3046,
                          3047, 3048, 3049, 3054, 3055, 3056, 3057, 3058, 3059, 3060});
    m_third = MakeNation(2);
    m_thirdCity = MakeCity(2, m_third, P(50, 120));
    // The three values are politics, battle and wits, as the sums in the plunder tests show.
    m_leader = MakeGeneral(10, m_city, 50, 60, 40);
    m_enemyLeader = MakeGeneral(40, m_enemyCity, 50, 50, 50);
    // The tests start in phase 4. From there a battle leads to phase 7 and a battle that is
    // skipped leads to phase 8, so a phase still at 4 means that no war began.
    g_World.SetPhase(4);
  }
  static u16 Id(const CUnit* unit) {
    u16 id = kUnitIdNone;
    return unit->GlobalId(id);
  }
  // Ten turns of treaty on both sides make the two nations friendly, which rules out attack and
  // plunder between them.
  static void Treaty(CNation* a, CNation* b) { a->SetTreatyTurnsMutual(b, 10); }
  // An enemy army of the enemy's leader next to the point, in the direction.
  CArmyUnit* EnemyArmyBeside(const CMapPoint& at, u32 direction, u16 soldiers = 500, u16 food = 1000) {
    // The army is always record 9 under the same leader, so a test can have one such army at a
    // time. A loop has to disband it and put the leader back in his city before asking again.
    return FieldArmy(9, m_enemyLeader, Step(at, direction), {{0, soldiers}}, food);
  }
  // Runs the order once; what the message boxes showed.
  std::string Execute(CUnit* unit, int* result = nullptr) {
    // Googletest allows one stderr capture at a time, so this must not be called while a test has
    // its own capture open.
    testing::internal::CaptureStderr();
    const int r = unit->ExecuteOrder();
    if (result) *result = r;
    return testing::internal::GetCapturedStderr();
  }

  CNation* m_third = nullptr;
  CCity* m_thirdCity = nullptr;
  CGeneral* m_leader = nullptr;
  CGeneral* m_enemyLeader = nullptr;
};

const CMapPoint kField(70, 60);

// ---------------------------------------------------------------- the order

TEST_F(ArmyOrdersTest, OrdersWithoutAnArmyTargetDoNothing) {
  // The order is cleared and then marked as standing, so there is a standing order without a
  // target. Running it returns 0 and still uses up the army's turn.
  CArmyUnit* army = FieldArmy(0, m_leader, kField, {{0, 500}});
  army->ClearOrder(true);
  army->SetStandingOrder();
  EXPECT_EQ(army->ExecuteOrder(), 0);
  EXPECT_TRUE(army->HasActed());

  struct Case {
    u8 action;
    u8 targetKind;
  };
  // An attack on a cell or an envoy, a plunder of a city, a supply order.
  for (const Case& c : {Case{0, kTargetKindCell}, Case{0, kUnitKindEnvoy}, Case{1, kTargetKindCity}, Case{2, 13}}) {
    SCOPED_TRACE(testing::Message() << int(c.action) << " on " << int(c.targetKind));
    // Target id 1 stays the same in each case, so the outcome depends on the pair of action and
    // target kind. The army must neither move nor ask for a battle.
    army->SetOrder(c.action, c.targetKind, 1);
    army->ClearActedBit();
    EXPECT_EQ(army->ExecuteOrder(), 0);
    EXPECT_EQ(army->Position(), kField);
    EXPECT_EQ(s_prepareCalls, 0);
  }
}

// A damaged order (a city id past the table, a cell off the map) ends instead of marching.
TEST_F(ArmyOrdersTest, ADamagedTargetEndsTheOrder) {
  CArmyUnit* army = FieldArmy(0, m_leader, kField, {{0, 500}});
  // City id 200 has the right target kind but names no city. The order must be dropped rather than
  // looked up, and the army counts as having acted.
  army->SetOrder(0, kTargetKindCity, 200);
  EXPECT_EQ(army->ExecuteOrder(), 0);
  EXPECT_FALSE(army->HasStandingOrder());
  EXPECT_TRUE(army->HasActed());
  army->ClearActedBit();
  // The cell is packed into 16 bits with 250 in the high byte and 10 in the low one, which makes
  // 64010.
  army->SetOrder(1, kTargetKindCell, static_cast<u16>((250u << 8) | 10u));
  EXPECT_EQ(army->ExecuteOrder(), 0);
  EXPECT_FALSE(army->HasStandingOrder());
  EXPECT_TRUE(army->HasActed());
  EXPECT_EQ(army->Position(), kField);
}

// Both kinds of target are covered, with one army beside an enemy army and another beside an enemy
// city. Being held back costs them the turn but not the order, so they attack as soon as the flag
// is gone.
TEST_F(ArmyOrdersTest, ADisruptedArmyNextToItsTargetDoesNotAttack) {
  CArmyUnit* army = FieldArmy(0, m_leader, kField, {{0, 500}, {2, 300}});
  CArmyUnit* enemy = EnemyArmyBeside(kField, kDirectionNorthEast);
  const CMapPoint besideCity = Step(m_enemyCity->Position(), kDirectionSouthWest);
  CArmyUnit* besieger = FieldArmy(1, MakeGeneral(11, m_city), besideCity, {{0, 500}, {2, 300}});
  army->SetOrder(0, kUnitKindArmy, Id(enemy));
  besieger->SetOrder(0, kTargetKindCity, g_World.IndexOf(m_enemyCity));
  for (CArmyUnit* a : {army, besieger}) {
    // One flagged slot of the two is enough to hold the whole army back.
    a->TroopSlot(1).FlagRef().Set(1);
    EXPECT_EQ(a->ExecuteOrder(), 0);
    EXPECT_TRUE(a->HasActed());
    EXPECT_TRUE(a->HasStandingOrder());
  }
  EXPECT_EQ(army->Position(), kField);
  EXPECT_EQ(besieger->Position(), besideCity);
  EXPECT_EQ(s_prepareCalls, 0);
  EXPECT_EQ(g_World.Phase(), 4);

  // Rested, they attack.
  army->TroopSlot(1).FlagRef().Set(0);
  army->ClearActedBit();
  EXPECT_EQ(army->ExecuteOrder(), 1);
  EXPECT_EQ(s_target, enemy);
  EXPECT_EQ(s_startCell, enemy->Position());
  EXPECT_EQ(g_World.Phase(), 7);
  // The first attack moved the world to phase 7, so phase 4 is put back before the second army
  // attacks.
  g_World.SetPhase(4);
  besieger->TroopSlot(1).FlagRef().Set(0);
  besieger->ClearActedBit();
  EXPECT_EQ(besieger->ExecuteOrder(), 1);
  EXPECT_EQ(s_city, m_enemyCity);
  EXPECT_EQ(s_startCell, m_enemyCity->Position());
}

TEST_F(ArmyOrdersTest, AMarchOnACityWalksAndStartsTheSiegeFromStandingOrders) {
  CArmyUnit* army = FieldArmy(0, m_leader, P(82, 50), {{0, 500}});
  army->SetOrder(0, kTargetKindCity, g_World.IndexOf(m_enemyCity));
  int result = 0;
  int seasons = 0;
  // Each pass is one season. The limit of 20 ends the loop if the army never arrives, and the
  // check of the result then fails.
  for (; seasons < 20 && result == 0; ++seasons) {
    army->ClearActedBit();
    // The result stays 0 while the army is marching and becomes 1 when the siege begins, which
    // ends the loop.
    result = g_World.Nation(0)->RunStandingOrders();
  }
  EXPECT_EQ(result, 1);
  // The counter includes the pass that began the siege, so 2 or more means that at least one pass
  // was spent marching.
  EXPECT_GE(seasons, 2);  // 18 points a season: six plain steps
  // The siege begins from the cell next to the city, and the army does not step onto the city
  // itself.
  EXPECT_EQ(MapDistance(army->Position(), m_enemyCity->Position()), 1);
  EXPECT_EQ(s_city, m_enemyCity);
  EXPECT_EQ(g_World.Phase(), 7);
  EXPECT_TRUE(army->HasActed());
}

// Food decides what an army may attack. With none left, enemy armies and owned cities are ruled
// out, while a transport and an unowned city remain. One unit of food is enough to lift the limit.
TEST_F(ArmyOrdersTest, WithoutFoodAnArmyAttacksOnlyUnownedCitiesAndNonArmyUnits) {
  CArmyUnit* army = FieldArmy(0, m_leader, kField, {{0, 500}});
  CArmyUnit* enemy = EnemyArmyBeside(kField, kDirectionNorthEast);
  CTransportUnit* transport = LaunchTransport(0, MakeGeneral(41, m_enemyCity), Step(kField, kDirectionSouthWest));
  CMoveUnit* mover = LaunchMove(0, MakeGeneral(42, m_enemyCity), Step(kField, kDirectionSouthEast));
  CCity* unowned = MakeCity(5, nullptr, P(20, 20));
  struct Case {
    u16 food;
    bool army;
    bool transport;
    bool ownedCity;
    bool unownedCity;
  };
  for (const Case& c : {Case{0, false, true, false, true}, Case{1, true, true, true, true}}) {
    SCOPED_TRACE(c.food);
    army->FoodField() = c.food;
    EXPECT_EQ(army->IsAttackableUnit(enemy), c.army);
    EXPECT_EQ(army->IsAttackableUnit(transport), c.transport);
    // A moving unit is no target with or without food, so it is missing from the neighbours
    // counted below although it stands beside the army.
    EXPECT_FALSE(army->IsAttackableUnit(mover));
    EXPECT_EQ(army->IsAttackableCity(m_enemyCity), c.ownedCity);
    EXPECT_EQ(army->IsAttackableCity(unowned), c.unownedCity);
    EXPECT_FALSE(army->IsAttackableCity(m_city));
    CUnitList around;
    // With food the enemy army and the transport are found, which makes two. Without food the
    // transport is left alone, and it is then first in the list.
    EXPECT_EQ(army->CollectAttackableNeighbours(around), c.army ? 2 : 1);
    EXPECT_EQ(around.GetAt(0), c.army ? static_cast<CUnit*>(enemy) : transport);  // north-east first
  }
  // A city site beside the army.
  CArmyUnit* besieger = FieldArmy(1, MakeGeneral(11, m_city), Step(m_enemyCity->Position(), kDirectionSouthWest),
                                  {{0, 500}}, 0);
  // This army was put out with food 0, so the owned city beside it does not count until it gets
  // some.
  EXPECT_EQ(besieger->AttackableNeighbourCity(), nullptr);
  besieger->FoodField() = 10;
  EXPECT_EQ(besieger->AttackableNeighbourCity(), m_enemyCity);
  besieger->MoveTo(Step(unowned->Position(), kDirectionNorthWest));
  besieger->FoodField() = 0;
  EXPECT_EQ(besieger->AttackableNeighbourCity(), unowned);
  // On the march without food, the transport is the one attacked.
  army->FoodField() = 0;
  army->SetOrderTo(49, kTargetKindCell, kField);
  s_prepared = 0;  // a raid is settled by the preparation
  // The 0 means that no battle began. That the transport was chosen shows in the target handed to
  // the preparation.
  EXPECT_EQ(army->AttackNeighbour(), 0);
  EXPECT_EQ(s_target, transport);
  EXPECT_TRUE(army->HasActed());
  // Not a friendly unit, nor one inside its city.
  Treaty(m_nation, m_enemy);
  EXPECT_FALSE(army->IsAttackableUnit(transport));
  EXPECT_FALSE(army->IsAttackableUnit(army));
}

// With several candidates, one that the army does not want to attack is dropped and another is
// tried. Friendship decides here: 5 towards the first one's nation is too high, and 0 towards the
// second one's is low enough.
TEST_F(ArmyOrdersTest, TheFirstOfTwoCandidatesDroppedTheSecondIsTaken) {
  CArmyUnit* army = FieldArmy(0, m_leader, kField, {{0, 500}});
  army->SetOrderTo(49, kTargetKindCell, P(30, 30));
  CArmyUnit* first = EnemyArmyBeside(kField, kDirectionNorthEast);
  CTransportUnit* second = LaunchTransport(0, MakeGeneral(60, m_thirdCity), Step(kField, kDirectionSouthEast));
  m_nation->SetFriendship(m_enemy, 5);
  m_nation->SetFriendship(m_third, 0);
  EXPECT_FALSE(army->WantsToAttack(first));
  EXPECT_TRUE(army->WantsToAttack(second));
  CUnitList candidates;
  candidates.AddTail(first);
  candidates.AddTail(second);
  // The pick draws from the random generator, so eight seeds are tried. Whichever candidate is
  // drawn first, the wanted one has to come out.
  for (u32 seed = 1; seed <= 8; ++seed) {
    SeedRandom(seed);
    EXPECT_EQ(army->PickAttackTarget(candidates), second);
  }
  // A single candidate is taken as it is; none wanted gives none.
  CUnitList single;
  single.AddTail(first);
  // The same unit that was dropped above is accepted when it is alone, so a list of one skips the
  // question of whether the army wants it.
  EXPECT_EQ(army->PickAttackTarget(single), first);
  // A friendship of 3 is already too high, so now neither candidate is wanted and the pick has to
  // end with null instead of drawing on.
  m_nation->SetFriendship(m_third, 3);
  EXPECT_EQ(army->PickAttackTarget(candidates), nullptr);
  EXPECT_EQ(army->PickAttackTarget(CUnitList()), nullptr);
}

// An army wants to attack a unit when its order aims at that unit's nation, when a pact is aimed
// at that nation, or when friendship is low enough. The cases take the first two reasons one by
// one.
TEST_F(ArmyOrdersTest, WhatTheComputerWantsToAttack) {
  CArmyUnit* army = FieldArmy(0, m_leader, kField, {{0, 500}});
  CArmyUnit* enemy = EnemyArmyBeside(kField, kDirectionNorthEast);
  const CMapPoint enemyLand = AddFacility(m_enemyCity, 2, 2, 1);
  // A friendship of 7 is too high to cause an attack by itself, so each true in the table comes
  // from the order's target or from the pact.
  m_nation->SetFriendship(m_enemy, 7);
  struct Case {
    const char* what;
    u8 targetKind;
    u16 targetId;
    bool pact;
    bool wants;
  };
  // City 1 is the enemy's and city 2 the third nation's. The pact row has to stay last, because
  // its pact lasts until the loop is over.
  const Case cases[] = {
      {"no target", kTargetKindNone, kTargetIdNone, false, false},
      {"a unit of that nation", kUnitKindArmy, Id(enemy), false, true},
      {"a city of that nation", kTargetKindCity, 1, false, true},
      {"a city of another", kTargetKindCity, 2, false, false},
      {"its land", kTargetKindCell, PackedTargetPoint(enemyLand), false, true},
      {"other land", kTargetKindCell, PackedTargetPoint(P(30, 30)), false, false},
      {"the pact's target", kTargetKindNone, kTargetIdNone, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    army->SetOrder(0, c.targetKind, c.targetId);
    if (c.pact) {
      m_nation->FormPact(m_third);
      m_nation->SetTarget(m_enemy);
    }
    EXPECT_EQ(army->WantsToAttack(enemy), c.wants);
  }
  m_nation->EndPact();
  army->SetOrder(0, kTargetKindNone, kTargetIdNone);
  // With no target in the order and the pact ended, a friendship of 0 is reason enough.
  m_nation->SetFriendship(m_enemy, 0);
  EXPECT_TRUE(army->WantsToAttack(enemy));
  // The treaty outweighs even a friendship of 0.
  Treaty(m_nation, m_enemy);
  EXPECT_FALSE(army->WantsToAttack(enemy));
}

// An order against a target that may no longer be attacked is not dropped but turned into a move.
// The army goes to its home city, or into the target city if that now belongs to its own nation.
TEST_F(ArmyOrdersTest, ATargetThatIsNoLongerHostileTurnsTheOrderHome) {
  MakePlayer(m_nation);
  CArmyUnit* army = FieldArmy(0, m_leader, P(60, 50), {{0, 500}});
  CArmyUnit* enemy = FieldArmy(9, m_enemyLeader, P(80, 50), {{0, 500}});
  struct Case {
    const char* what;
    u8 targetKind;
    u32 message;
    CCity* target;  // after the order turned
  };
  const Case cases[] = {
      {"a unit at peace", kUnitKindArmy, 2179, m_city},
      {"a city at peace", kTargetKindCity, 2181, m_city},
  };
  Treaty(m_nation, m_enemy);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    army->SetOrder(0, c.targetKind, c.targetKind == kTargetKindCity ? 1 : Id(enemy));
    // The distance home is taken before the order runs, because the army is expected to start back
    // in the same turn.
    const int before = MapDistance(army->Position(), m_city->Position());
    const std::string told = Execute(army);
    EXPECT_EQ(Shown(told, c.message), 1);
    EXPECT_EQ(army->Action(), kUnitActionMove);
    EXPECT_EQ(army->TargetCity(), c.target);
    EXPECT_TRUE(army->HasStandingOrder());
    EXPECT_LT(MapDistance(army->Position(), m_city->Position()), before);  // on the way home
    army->ClearActedBit();
    // The army goes back to its starting point so that the next case has the same way home.
    army->MoveTo(P(60, 50));
  }
  // A city that became the army's nation's: the army marches in.
  m_enemyCity->OwnerNationField() = 0;
  army->SetOrder(0, kTargetKindCity, 1);
  // The same action is left as in the peace cases, but with the former target as the goal and with
  // a message of its own.
  EXPECT_EQ(Shown(Execute(army), 2180), 1);
  EXPECT_EQ(army->Action(), kUnitActionMove);
  EXPECT_EQ(army->TargetCity(), m_enemyCity);
  // A unit that went into its city, or whose record is free.
  m_enemyCity->OwnerNationField() = 1;
  // The treaty is lifted and the city given back, so that being inside the city is the one reason
  // left for the enemy army to be no target.
  m_nation->SetTreatyTurnsMutual(m_enemy, 0);
  army->ClearActedBit();
  army->MoveTo(P(60, 50));
  army->SetOrder(0, kUnitKindArmy, Id(enemy));
  enemy->GoIntoCity(m_enemyCity);
  EXPECT_EQ(Shown(Execute(army), 2179), 1);
  EXPECT_EQ(army->TargetCity(), m_city);
}

// ---------------------------------------------------------------- the checks of the command pages

TEST_F(ArmyOrdersTest, TheChecksOfAnAttackOrderAndTheirMessages) {
  // One capture spans every check below, so each message must turn up once in the whole text and
  // not once per call.
  CArmyUnit* army = FieldArmy(0, m_leader, kField, {{0, 500}});
  CArmyUnit* enemy = EnemyArmyBeside(kField, kDirectionNorthEast);
  CArmyUnit* own = FieldArmy(2, MakeGeneral(11, m_city), Step(kField, kDirectionSouthEast), {{0, 500}});
  CMoveUnit* mover = LaunchMove(0, MakeGeneral(41, m_enemyCity), Step(kField, kDirectionSouthWest));
  CCity* unowned = MakeCity(5, nullptr, P(20, 20));
  testing::internal::CaptureStderr();
  EXPECT_TRUE(army->CanAttackCity(unowned, true));
  EXPECT_TRUE(army->CanAttackCity(m_enemyCity, true));
  EXPECT_FALSE(army->CanAttackCity(m_city, true));
  EXPECT_TRUE(army->CanAttackUnit(enemy, true));
  EXPECT_FALSE(army->CanAttackUnit(own, true));
  EXPECT_FALSE(army->CanAttackUnit(mover, true));  // no message
  Treaty(m_nation, m_enemy);
  EXPECT_FALSE(army->CanAttackCity(m_enemyCity, true));
  EXPECT_FALSE(army->CanAttackUnit(enemy, true));
  // The same refusal asked for without messages. If it spoke all the same, one of the counts below
  // would be 2.
  EXPECT_FALSE(army->CanAttackUnit(enemy, false));
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Shown(told, 1013), 1);
  EXPECT_EQ(Shown(told, 1014), 1);
  EXPECT_EQ(Shown(told, 1015), 1);
  EXPECT_EQ(Shown(told, 1016), 1);
}

// Plunder needs a facility that belongs to an enemy or to no city. Walls, cities and anything of
// the army's own nation or of a friend are refused, and empty land gets a different message
// depending on whose it is.
TEST_F(ArmyOrdersTest, TheChecksOfAPlunderOrder) {
  CArmyUnit* army = FieldArmy(0, m_leader, kField, {{0, 500}});
  const CMapPoint ownFarm = AddFacility(m_city, 2, 2, 1);
  const CMapPoint ownEmpty = AddFacility(m_city, 3, 2, kFacilityNone);
  const CMapPoint enemyFarm = AddFacility(m_enemyCity, 2, 2, 1);
  const CMapPoint enemyWall = AddFacility(m_enemyCity, 2, 4, kFacilityWall);
  const CMapPoint thirdFarm = AddFacility(m_thirdCity, 2, 2, 1);
  const CMapPoint thirdEmpty = AddFacility(m_thirdCity, 3, 2, kFacilityNone);
  const CMapPoint wildPort = P(30, 30);
  // The port is placed straight on the map, outside the land of any city, so there is no owner to
  // be at peace with.
  Map().PlaceFacility(wildPort, kFacilityPort, 1, 0);
  Treaty(m_nation, m_third);
  struct Case {
    const char* what;
    CMapPoint cell;
    bool attack;
    bool plunder;
    u32 message;
  };
  const Case cases[] = {
      {"an enemy's farm", enemyFarm, true, true, 0},
      {"a port of no city", wildPort, true, true, 0},
      {"an enemy's wall", enemyWall, false, false, 1017},
      {"the enemy's city", m_enemyCity->Position(), false, false, 1017},
      {"an own farm", ownFarm, false, false, 1017},
      {"own empty land", ownEmpty, false, false, 1018},
      {"a friend's farm", thirdFarm, false, false, 1017},
      {"a friend's empty land", thirdEmpty, false, false, 1019},
      {"off the map", P(-3, 500), false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both checks agree in every row. The plunder check also takes a flag for telling the player
    // why it refused.
    EXPECT_EQ(army->CanAttackCell(c.cell), c.attack);
    testing::internal::CaptureStderr();
    EXPECT_EQ(army->CanPlunderCell(c.cell, true), c.plunder);
    const std::string told = testing::internal::GetCapturedStderr();
    // Message 0 means silence: the length of the captured text is then compared with 0. Otherwise
    // the numbered message has to appear once.
    EXPECT_EQ(c.message != 0 ? Shown(told, c.message) : int(told.size()), c.message != 0 ? 1 : 0);
  }
}

// ---------------------------------------------------------------- plunder

TEST_F(ArmyOrdersTest, PlunderAgainstATrainingGroundAlwaysSucceeds) {
  MakeGeneral(41, m_enemyCity, 50, 50, 100);  // a lord of wits 100: defence 25 for attack 1
  // The enemy's leader makes room so that the person with wits 100 becomes the lord who defends
  // the city's land.
  m_enemyCity->RemoveGeneral(m_enemyLeader);
  m_enemyCity->AddGeneral(g_World.General(41), true);
  // With battle 0 and wits 0 this leader is as weak a raider as can be made, so the raid is
  // expected to fail unless the title decides it.
  CGeneral* weak = MakeGeneral(11, m_city, 50, 0, 0);
  for (const bool trainingGround : {false, true}) {
    SCOPED_TRACE(trainingGround);
    const CMapPoint farm = AddFacility(m_enemyCity, 2, 2, 1);
    // Bit 3 of the titles, value 8, marks the training ground. The first pass runs without it and
    // the second with it.
    m_enemyCity->TitlesField() = trainingGround ? 1u << 3 : 0;
    CArmyUnit* army = FieldArmy(0, weak, farm, {{0, 100}}, 0);
    // A raid that is beaten off returns 0 and leaves the farm standing, while one that succeeds
    // returns 1 and removes it. The army has acted either way.
    EXPECT_EQ(army->Plunder(farm), trainingGround ? 1 : 0);
    EXPECT_EQ(Map().HasFacilityAt(farm), !trainingGround);
    EXPECT_TRUE(army->HasActed());
    // Army record 0 and its leader are needed again in the next pass.
    army->Disband(false, true);
  }
}

TEST_F(ArmyOrdersTest, APlunderedFacilityFeedsTheArmyAndRaisesItsSpirits) {
  CGeneral* leader = MakeGeneral(11, m_city, 50, 1, 50);  // battle 1: Random(1) is 0
  const CMapPoint farm = P(30, 30);
  Map().PlaceFacility(farm, 1, 1, 0);
  CArmyUnit* army = FieldArmy(0, leader, farm, {{0, 500}, {2, 300}}, 100);
  // This slot starts at 98 and the other at 80. A gain of 5 takes the second to 85, while the
  // first has to stop at 100.
  army->TroopSlot(1).MoraleField().Assign(98);
  leader->MeritField().Assign(250);
  // No city: no resistance roll, only the draw of the food.
  const u32 state = RandomState();
  // One draw is made to note the state it leaves, and the old state is put back. If the generator
  // ends in the noted state after the plunder, exactly one number was drawn.
  Random(1);
  const u32 oneDraw = RandomState();
  SetRandomState(state);
  EXPECT_EQ(army->Plunder(farm), 1);
  EXPECT_EQ(RandomState(), oneDraw);
  // As Random(1) can only give 0, the gain has no chance part here and is exactly 375.
  EXPECT_EQ(army->Food(), 100 + 375);
  EXPECT_FALSE(Map().HasFacilityAt(farm));
  // The merit was 250 and ends at its limit of 255.
  EXPECT_EQ(leader->Merit(), 255);
  EXPECT_EQ(army->SlotMorale(0), 85);
  EXPECT_EQ(army->SlotMorale(1), 100);
  EXPECT_TRUE(army->HasActed());
  // Nothing left to take.
  EXPECT_EQ(army->Plunder(farm), -1);
  // The food stops at 3000.
  Map().PlaceFacility(farm, 1, 1, 0);
  // 2900 and the gain of 375 would make 3275, so the limit cuts the food to 3000.
  army->FoodField() = 2900;
  EXPECT_EQ(army->Plunder(farm), 1);
  EXPECT_EQ(army->Food(), 3000);
}

// The loss falls on the nation's own persons, in the city as well as at the head of the army. It
// depends on whether the cell has an owner, on friendship towards that owner and on each person's
// own politics and battle.
TEST_F(ArmyOrdersTest, PlunderCostsTheNationsLoyalty) {
  CGeneral* hawk = MakeGeneral(11, m_city, 80, 20, 50);
  CGeneral* dove = MakeGeneral(12, m_city, 20, 80, 50);
  CGeneral* steppe = MakeGeneral(13, m_city, 80, 20, 50);
  OfCulture(steppe, 30, 2);  // origin culture 2 loses none
  for (CGeneral* p : {hawk, dove, steppe, m_leader}) p->LoyaltyField().Assign(50);
  CArmyUnit* army = FieldArmy(0, m_leader, kField, {{0, 500}});
  struct Case {
    const char* what;
    bool victim;
    u8 friendship;
    u8 hawk, dove, leader;  // loyalty lost
  };
  // At friendship 4 the base comes to 0, so the person with politics 80 loses 1 and the others
  // nothing. Without a victim he loses 8 − 2 = 6, while 2 − 8 and 5 − 6 fall below zero and count
  // as no loss.
  const Case cases[] = {
      // base (11 − 5) / 2 = 3, one more for politics 70 and up
      {"with a victim", true, 11, 4, 3, 3},
      {"a victim at low friendship", true, 4, 1, 0, 0},
      // politics / 10 − battle / 10
      {"without a victim", false, 11, 6, 0, 0},
  };
  const CMapPoint enemyFarm = AddFacility(m_enemyCity, 2, 2, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (CGeneral* p : {hawk, dove, steppe, m_leader}) p->LoyaltyField().Assign(50);
    m_nation->SetFriendship(m_enemy, c.friendship);
    m_enemy->SetFriendship(m_nation, 6);
    // The cell at (30, 30) belongs to no city, so it stands for plunder without a victim.
    army->PlunderLoyaltyLoss(c.victim ? enemyFarm : P(30, 30));
    EXPECT_EQ(50 - hawk->Loyalty(), c.hawk);
    EXPECT_EQ(50 - dove->Loyalty(), c.dove);
    EXPECT_EQ(50 - m_leader->Loyalty(), c.leader);
    // This person has the same values as the first one, so the culture alone spares him.
    EXPECT_EQ(steppe->Loyalty(), 50);
    // The victim's friendship towards the raiders drops from 6 to 5. Without a victim it stays at
    // 6.
    EXPECT_EQ(m_enemy->Friendship(m_nation), c.victim ? 5 : 6);
  }
}

// Unlike an attack order, a plunder order that has lost its point is not turned homeward. It is
// cleared altogether, and the army loses its turn.
TEST_F(ArmyOrdersTest, AMarchToPlunderEndsWhereNothingMayBeTaken) {
  MakePlayer(m_nation);
  const CMapPoint ownFarm = AddFacility(m_city, 2, 2, 1);
  const CMapPoint friendFarm = AddFacility(m_thirdCity, 2, 2, 1);
  Treaty(m_nation, m_third);
  const CMapPoint bare = P(30, 30);
  struct Case {
    const char* what;
    CMapPoint cell;
    CMapPoint from;
    u32 message;
  };
  // The enemy's city is approached from two steps away, so the army can reach it within the one
  // order run for each case.
  const Case cases[] = {
      {"nothing there", bare, kField, 2185},
      {"a friend's city", m_thirdCity->Position(), kField, 2183},
      {"a friend's farm", friendFarm, kField, 2184},
      {"an own farm", ownFarm, kField, 2184},
      {"the enemy's city, reached", m_enemyCity->Position(), Step(Step(m_enemyCity->Position(), 2), 2), 2182},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CArmyUnit* army = FieldArmy(0, m_leader, c.from, {{0, 500}});
    army->SetOrderTo(1, kTargetKindCell, c.cell);
    const std::string told = Execute(army);
    EXPECT_EQ(Shown(told, c.message), 1);
    EXPECT_FALSE(army->HasStandingOrder());
    EXPECT_EQ(army->Action(), kUnitActionNone);
    EXPECT_TRUE(army->HasActed());
    army->Disband(false, true);
    // The leader is put back into his city so that the next case can send him out again.
    m_city->AddGeneral(m_leader, false);
  }
  // On the cell: disrupted troops wait; rested they plunder, and the order stays.
  const CMapPoint enemyFarm = AddFacility(m_enemyCity, 2, 2, 1);
  CArmyUnit* army = FieldArmy(0, m_leader, enemyFarm, {{0, 500}});
  army->SetOrderTo(1, kTargetKindCell, enemyFarm);
  army->TroopSlot(0).FlagRef().Set(1);
  EXPECT_EQ(army->ExecuteOrder(), 0);
  EXPECT_TRUE(Map().HasFacilityAt(enemyFarm));
  // The wait uses up the turn, so the acted bit has to be cleared before the order can run again.
  EXPECT_TRUE(army->HasActed());
  army->TroopSlot(0).FlagRef().Set(0);
  army->ClearActedBit();
  m_enemyCity->TitlesField() = 1u << 3;  // it always falls
  testing::internal::CaptureStderr();
  EXPECT_EQ(army->ExecuteOrder(), 0);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(Map().HasFacilityAt(enemyFarm));
  // A successful plunder does not end the order by itself. The next run finds the cell empty and
  // ends it there.
  EXPECT_TRUE(army->HasStandingOrder());
  EXPECT_EQ(Shown(told, 1057), 1);
  EXPECT_EQ(Shown(told, 1059), 1);
  // The next season ends the order: the facility is gone.
  army->ClearActedBit();
  EXPECT_EQ(Shown(Execute(army), 2185), 1);
  EXPECT_FALSE(army->HasStandingOrder());
}

// ---------------------------------------------------------------- the start of a war

TEST_F(ArmyOrdersTest, AWarStartsInTheBattlePhaseOrGoesStraightToItsAftermath) {
  struct Case {
    s32 phase;
    int prepared;
    bool city;
    s32 after;
  };
  // When a battle is to be fought, phase 4 leads to 7 and phase 3 to 5. When the preparation
  // answers 2 there is nothing to fight, and the phase is one higher: 8 or 6.
  const Case cases[] = {
      {4, 1, false, 7}, {4, 1, true, 7}, {4, 2, false, 8}, {4, 2, true, 8},
      {3, 1, false, 5}, {3, 1, true, 5}, {3, 2, false, 6}, {3, 2, true, 6},
  };
  // Track 6 is playing when the war starts, and the world has to remember it. The field is set to
  // 0 before each case, so a 6 left from the case before cannot pass.
  theSoundManager.StartMusic(6, TRUE, FALSE);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "phase " << c.phase << " result " << c.prepared << (c.city ? " city" : " unit"));
    g_World.SetPhase(c.phase);
    g_World.WarMusicField() = 0;
    s_prepared = c.prepared;
    CArmyUnit* army = FieldArmy(0, m_leader, Step(m_enemyCity->Position(), kDirectionSouthWest), {{0, 500}});
    CArmyUnit* enemy = EnemyArmyBeside(army->Position(), kDirectionSouthWest);
    testing::internal::CaptureStderr();
    const int started = c.city ? army->AttackCity(m_enemyCity) : army->AttackUnit(enemy);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(g_World.Phase(), c.after);
    // The phase in which the war broke out is kept beside the new one.
    EXPECT_EQ(g_World.PreviousPhase(), c.phase);
    EXPECT_EQ(g_World.WarMusicField(), 6);
    EXPECT_TRUE(army->HasActed());
    // The rows switch between unit and city, so a cell left from the row before would not match.
    // The start is therefore called even when the preparation answers 2.
    EXPECT_EQ(s_startCell, c.city ? m_enemyCity->Position() : enemy->Position());
    // Both armies are disbanded and both leaders go back to their cities, because the next case
    // uses the same records and persons.
    army->Disband(false, true);
    enemy->Disband(false, true);
    m_city->AddGeneral(m_leader, false);
    m_enemyCity->AddGeneral(m_enemyLeader, false);
  }
}

// An attack can come to nothing in the preparation or in the start of the battle. In both cases it
// returns 0 and leaves phase and music alone, but the army has used its turn.
TEST_F(ArmyOrdersTest, NoBattleLeavesThePhaseAndTheArmyActed) {
  theSoundManager.StartMusic(6, TRUE, FALSE);
  CArmyUnit* army = FieldArmy(0, m_leader, kField, {{0, 500}});
  CArmyUnit* enemy = EnemyArmyBeside(kField, kDirectionNorthEast);
  struct Case {
    const char* what;
    int prepared;
    bool started;
  };
  // The preparation finds no battle; the battle cannot be set up.
  for (const Case& c : {Case{"no battle", 0, true}, Case{"no start", 1, false}}) {
    SCOPED_TRACE(c.what);
    s_prepared = c.prepared;
    s_started = c.started;
    for (const bool city : {false, true}) {
      army->ClearActedBit();
      testing::internal::CaptureStderr();
      EXPECT_EQ(city ? army->AttackCity(m_enemyCity) : army->AttackUnit(enemy), 0);
      testing::internal::GetCapturedStderr();
      EXPECT_EQ(g_World.Phase(), 4);
      EXPECT_EQ(g_World.WarMusicField(), 0);
      EXPECT_TRUE(army->HasActed());
    }
  }
  // The two calls come from the second case, one for the unit and one for the city. In the first
  // case the preparation already answered 0, so the start was not reached.
  EXPECT_EQ(s_startCalls, 2);
  // A unit battle prepared with an empty list is no battle either.
  g_ArmyBattleServices.m_prepareUnitBattle = [](CArmyUnit*, CUnit*, CUnitList& list) {
    // This service answers 1, as for a battle to be fought, but leaves nobody in the list. The
    // attack has to notice this and return 0 without calling the start.
    list.RemoveAll();
    return 1;
  };
  s_started = true;
  EXPECT_EQ(army->AttackUnit(enemy), 0);
  EXPECT_EQ(s_startCalls, 2);
}

TEST_F(ArmyOrdersTest, AnUndefendedCityIsToldWhyAndItsAttackerSpeaks) {
  MakePlayer(m_nation);
  // With the answer 2 the city is taken without a fight, and the player is told the reason.
  s_prepared = 2;
  struct Case {
    const char* what;
    u16 food;
    u16 soldiers;
    bool lord;
    u32 why;
    u32 words;
  };
  // The rows show the order of the reasons. The first city lacks food, soldiers and lord alike,
  // yet only the food is named. Soldiers come next, then the lord, and 3049 is left for a city
  // that has all three.
  const Case cases[] = {
      {"no food", 0, 0, false, 3047, 3057},
      {"no soldiers", 100, 0, false, 3048, 3056},
      {"no lord", 100, 100, false, 3046, 3056},
      {"otherwise", 100, 100, true, 3049, 3056},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_World.SetPhase(4);
    m_enemyCity->FoodRef() = c.food;
    m_enemyCity->SoldiersField() = c.soldiers;
    if (!c.lord) m_enemyCity->RemoveGeneral(m_enemyLeader);
    CArmyUnit* army = FieldArmy(0, m_leader, Step(m_enemyCity->Position(), kDirectionSouthWest), {{0, 500}});
    testing::internal::CaptureStderr();
    EXPECT_EQ(army->AttackCity(m_enemyCity), 1);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Shown(told, 3039), 0);
    EXPECT_EQ(Shown(told, 3038), 1);  // an owned computer city
    // Each of the four reasons is looked for, so a second reason shown beside the right one fails
    // the test too.
    for (u32 n : {3046u, 3047u, 3048u, 3049u}) EXPECT_EQ(Shown(told, n), n == c.why ? 1 : 0) << n;
    EXPECT_EQ(Shown(told, c.words), 1);
    EXPECT_EQ(g_World.Phase(), 8);
    EXPECT_EQ(s_listCount, 0);
    army->Disband(false, true);
    m_city->AddGeneral(m_leader, false);
    // The lord goes back only if this case removed him, so the next case starts with a lord again.
    if (!c.lord) m_enemyCity->AddGeneral(m_enemyLeader, false);
  }
}

// The attacked nation's friendship drops by one whoever attacks. The attacker's own target changes
// only for a player who is in no pact.
TEST_F(ArmyOrdersTest, AnAttackOnACityStrainsRelationsAndSetsThePlayersTarget) {
  MakePlayer(m_nation);
  struct Case {
    const char* what;
    bool player;
    bool pact;
    bool targetSet;
  };
  const Case cases[] = {
      {"a player", true, false, true},
      {"a player in a pact", true, true, false},
      {"the computer", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_World.SetPhase(4);
    // The target is cleared first, so one set by an earlier case cannot be taken for the result of
    // this attack.
    m_nation->SetTarget(nullptr);
    if (c.pact) m_nation->FormPact(m_third);
    // The nation was made a player before the loop, so the computer's case takes that away here
    // and gives it back at the end.
    if (!c.player) g_World.RemovePlayerNation(m_nation);
    m_enemy->SetFriendship(m_nation, 8);
    CArmyUnit* army = FieldArmy(0, m_leader, Step(m_enemyCity->Position(), kDirectionSouthWest), {{0, 500}});
    testing::internal::CaptureStderr();
    army->AttackCity(m_enemyCity);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(m_enemy->Friendship(m_nation), 7);
    EXPECT_EQ(m_nation->Target() == m_enemy, c.targetSet);
    army->Disband(false, true);
    m_city->AddGeneral(m_leader, false);
    m_nation->EndPact();
    if (!c.player) MakePlayer(m_nation);
  }
}

// Which announcement appears depends on who is a player: 3058 for an attacking player, 3059 for an
// attacked one and 3060 when neither is. The brief option silences only the last.
TEST_F(ArmyOrdersTest, TwoArmiesMeetingAreAnnouncedByWhoIsAPlayers) {
  struct Case {
    const char* what;
    bool attackerPlayer;
    bool defenderPlayer;
    bool brief;
    u32 message;  // 0: none
    bool words;
  };
  // The leaders' words, 3054 and 3055, are spoken when a player is attacked, even with brief
  // information on. When the player attacks they need the detailed setting, and between two
  // computers they are left out.
  const Case cases[] = {
      {"the player attacks", true, false, true, 3058, false},
      {"the player attacks, in detail", true, false, false, 3058, true},
      {"the player is attacked", false, true, false, 3059, true},
      {"two computers, in detail", false, false, false, 3060, false},
      {"two computers, briefly", false, false, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_World.SetPhase(4);
    if (c.attackerPlayer) MakePlayer(m_nation);
    if (c.defenderPlayer) MakePlayer(m_enemy);
    g_World.SetOption(kOptionBriefInfo, c.brief ? 1 : 0);
    m_enemy->SetFriendship(m_nation, 8);
    CArmyUnit* army = FieldArmy(0, m_leader, kField, {{0, 500}});
    CArmyUnit* enemy = EnemyArmyBeside(kField, kDirectionNorthEast);
    testing::internal::CaptureStderr();
    EXPECT_EQ(army->AttackUnit(enemy), 1);
    const std::string told = testing::internal::GetCapturedStderr();
    for (u32 n : {3058u, 3059u, 3060u}) EXPECT_EQ(Shown(told, n), n == c.message ? 1 : 0) << n;
    EXPECT_EQ(Shown(told, 3054), c.words ? 1 : 0);
    EXPECT_EQ(Shown(told, 3055), c.words ? 1 : 0);
    // Attacking an army strains relations as attacking a city does: the friendship falls from 8 to
    // 7.
    EXPECT_EQ(m_enemy->Friendship(m_nation), 7);
    // The attacker and its target both reach the start of the battle.
    EXPECT_EQ(s_listCount, 2);
    army->Disband(false, true);
    enemy->Disband(false, true);
    m_city->AddGeneral(m_leader, false);
    m_enemyCity->AddGeneral(m_enemyLeader, false);
    // Both nations lose their player status whatever the case gave them, so the next case starts
    // with two computer nations.
    g_World.RemovePlayerNation(m_nation);
    g_World.RemovePlayerNation(m_enemy);
  }
}

}  // namespace
