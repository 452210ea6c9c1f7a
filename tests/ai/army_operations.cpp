// A city plan's armies on small worlds: the order rules one by one, the guards next to the
// city, the assault, plunder and the fallback cell; new armies, their branches, soldiers and
// food; the neighbour cells at the map's edges and the expedition.
#include <vector>

#include "ai/OrderKinds.h"
#include "ai/Planner.h"
#include "ai/planner_fixture.h"

namespace {

// Drives a city plan by hand on a small world and reads back the orders its armies receive. SetUp
// makes a home city, an enemy capital and a plan; a test then sets the plan's mode, threatState
// and target, puts armies on the map with Army and calls OrderArmy, FormArmy, ReturnIdleUnits or
// SendExpedition. Tests that loop over cases call TearDown and SetUp themselves to get a new
// world, after which pointers into the old one must not be used. Where chance decides, the test
// seeds the generator, makes the expected draws, and seeds it again before the call.
class ArmyOpsTest : public PlannerTest {
 protected:
  void SetUp() override {
    // The order counts: the base prepares the world, MakeHome provides the city and nation, and
    // the two plans further down are built from those.
    PlannerTest::SetUp();
    MakeHome();
    // The capital is made as city 1, which is how the next line finds it again as the target.
    m_enemy = NationWithCapital(4, 1, CMapPoint(40, 20));
    m_target = g_World.City(1);
    // The nation's plan comes first because the city plan is given a raw pointer to it.
    m_nationPlan = NationPlanOf(m_nation, 0);
    m_plan = CityPlanOf(m_city, m_nationPlan.get());
    // Gold and food are set high so that a refusal in a test comes from the rule under test. Tests
    // about food or soldiers set their own amounts afterwards.
    m_city->GoldField() = 50000;
    m_city->FoodRef() = 5000;
    m_city->UnlockBranch(0);
  }

  // An army of the city led by a new general, soldiers spread over the slots from the first,
  // standing on the map at the point.
  CArmyUnit* Army(u16 soldiers, u16 food, const CMapPoint& at, CCity* home = nullptr) {
    // A default argument cannot name a non-static member, so null stands for the home city.
    home = home ? home : m_city;
    CGeneral* general = MakeGeneral(m_person++, home);
    CArmyUnit* army = MakeArmy(m_army++, general, 0);
    // Slots are filled with 1000 men at a time: 1999 become 1000 and 999, and 3000 fill three
    // slots. Soldiers beyond kSlotCount times 1000 are dropped without notice, so tests must ask
    // for less than that.
    for (u32 i = 0; i < CArmyUnit::kSlotCount && soldiers > 0; ++i) {
      const u16 n = soldiers < 1000 ? soldiers : 1000;
      army->TroopSlot(i).BranchField().Assign(0);
      army->TroopSlot(i).SoldiersField().Assign(n);
      soldiers = static_cast<u16>(soldiers - n);
    }
    army->FoodField() = food;
    SendOut(army, at);
    return army;
  }

  static CMapPoint Near(const CCity* city, u32 direction) { return StepToNeighbour(city->Position(), direction); }
  // All three parts must match. The standing order is tested first, so a unit without one fails
  // whatever its action and target fields hold.
  static bool OrderedTo(const CUnit* unit, u8 action, u8 kind) {
    return unit->HasStandingOrder() && unit->Action() == action && unit->TargetKind() == kind;
  }
  // The kind is checked before the target is read, since the same unit could be aimed at a cell or
  // at another unit.
  static bool OrderedToCity(const CUnit* unit, u8 action, const CCity* city) {
    return OrderedTo(unit, action, kTargetKindCity) && unit->TargetCity() == city;
  }
  static bool OrderedToCell(const CUnit* unit, u8 action, const CMapPoint& cell) {
    CMapPoint p;
    return OrderedTo(unit, action, kTargetKindCell) && unit->TargetPoint(p) == cell;
  }

  CNation* m_enemy = nullptr;
  CCity* m_target = nullptr;
  // Declared before m_plan so that it is destroyed after it; the city plan holds a pointer to the
  // nation's plan.
  std::unique_ptr<CNationPlan> m_nationPlan;
  std::unique_ptr<CCityPlan> m_plan;
  // SetUp does not reset these two counters, so numbers keep rising when a test rebuilds its world
  // in a loop. People made by hand in the tests use 60 to 62, below this start, and armies made by
  // hand use 100 or 200, apart from the few that Army numbers there.
  u16 m_person = 100;
  u16 m_army = 0;
};

// Every mode is crossed with four threat states, while the army has 3000 soldiers and a target.
// Food of 199 is thus the one thing that can send it home.
TEST_F(ArmyOpsTest, An199FoodArmyGoesHomeInEveryMode) {
  for (u8 mode = 0; mode < kPlanModeCount; ++mode)
    for (u8 threat : {kThreatAttackedWhileAttacking, kThreatAttacked, kThreatArmiesNear, kThreatFrontier}) {
      m_plan->mode = mode;
      m_plan->threatState = threat;
      m_plan->target = m_target;
      CArmyUnit* army = Army(3000, 199, CMapPoint(30, 20));
      EXPECT_TRUE(m_plan->OrderArmy(army, army->Leader(), kArmiesOperations));
      EXPECT_TRUE(OrderedToCity(army, kUnitActionMove, m_city)) << int(mode) << " " << int(threat);
      // The next round uses the same cell, so this army is taken off the map first.
      army->Disband(false, true);
    }
}

TEST_F(ArmyOpsTest, InDefenceTooFewSoldiersGoHome) {
  m_plan->mode = kPlanModeDefend;
  m_plan->threatState = kThreatAttacked;
  CGeneral* raider = MakeGeneral(60, m_target);
  CArmyUnit* threat = MakeArmy(100, raider, 500);
  SendOut(threat, CMapPoint(24, 20));
  // Standing on the map is not enough for this test: the raider is also put in the plan's own list
  // of threats, from which the third army gets its target.
  m_plan->threats.AddTail(threat);

  // One soldier short of the 2000 that the next army has; food is ample for both, so the
  // difference in orders comes from the soldiers.
  CArmyUnit* weak = Army(1999, 1000, CMapPoint(26, 20));
  EXPECT_TRUE(m_plan->OrderArmy(weak, weak->Leader(), kArmiesOperations));
  EXPECT_TRUE(OrderedToCity(weak, kUnitActionMove, m_city));
  // 2000 soldiers take the first guard cell.
  CArmyUnit* strong = Army(2000, 1000, CMapPoint(26, 22));
  EXPECT_TRUE(m_plan->OrderArmy(strong, strong->Leader(), kArmiesOperations));
  EXPECT_TRUE(OrderedToCell(strong, kUnitActionMove, Near(m_city, 0)));
  // The next army finds one guard out: it attacks the threat.
  CArmyUnit* third = Army(2000, 1000, CMapPoint(26, 24));
  // An order does not move the army. It is set on its guard cell by hand so that the next call
  // finds a guard standing beside the city.
  PutOnMap(strong, Near(m_city, 0));
  EXPECT_TRUE(m_plan->OrderArmy(third, third->Leader(), kArmiesOperations));
  EXPECT_TRUE(OrderedTo(third, kUnitActionAttack, kUnitKindArmy));
  EXPECT_EQ(third->TargetUnit(), threat);
}

// An army coming from outside guards only if no other army is next to the city, while one that
// already stands there tolerates one other. So {true, 1} guards and {true, 2} does not. The others
// take directions 1 and 2 and the army itself 3, which leaves cell 0 free as the expected guard
// cell in all the cases.
TEST_F(ArmyOpsTest, GuardCellsByTheArmiesNextToTheCity) {
  struct Case {
    bool next;
    int others;
    bool guards;
  };
  const Case cases[] = {{false, 0, true}, {false, 1, false}, {true, 1, true}, {true, 2, false}};
  for (const Case& c : cases) {
    // The framework runs SetUp once per test, not once per case. Without the rebuild, armies of
    // the previous case would still be counted as neighbours.
    TearDown();
    SetUp();
    m_plan->mode = kPlanModeAlert;
    m_plan->threatState = kThreatArmiesNear;
    CArmyUnit* army = Army(3000, 1000, c.next ? Near(m_city, 3) : CMapPoint(26, 20));
    for (int i = 0; i < c.others; ++i) Army(3000, 1000, Near(m_city, static_cast<u32>(1 + i)));
    // A false return means that this call gave no order, and the next check confirms that no move
    // to cell 0 was set either.
    EXPECT_EQ(m_plan->OrderArmy(army, army->Leader(), kArmiesOperations), c.guards) << c.next << " " << c.others;
    EXPECT_EQ(OrderedToCell(army, kUnitActionMove, Near(m_city, 0)), c.guards) << c.next << " " << c.others;
  }
  // The cells the city's units take are not given again.
  TearDown();
  SetUp();
  m_plan->threatState = kThreatArmiesNear;
  // Directions 0 to 2 are marked as taken although nobody stands there, so the search has to go by
  // this list and move on to direction 3.
  for (u32 d = 0; d < 3; ++d) m_plan->unitCells.AddCopy(Near(m_city, d));
  CArmyUnit* army = Army(3000, 1000, CMapPoint(26, 20));
  EXPECT_TRUE(m_plan->OrderArmy(army, army->Leader(), kArmiesOperations));
  EXPECT_TRUE(OrderedToCell(army, kUnitActionMove, Near(m_city, 3)));
  m_plan->unitCells.AddCopy(Near(m_city, 3));
  CArmyUnit* late = Army(3000, 1000, CMapPoint(26, 24));
  // With all four directions taken there is no guard cell left, and the army is left without an
  // order.
  EXPECT_FALSE(m_plan->OrderArmy(late, late->Leader(), kArmiesOperations));
}

TEST_F(ArmyOpsTest, TheAssaultNeedsTheBesiegersToBeatTheBar) {
  m_plan->mode = kPlanModeAttack;
  m_plan->threatState = kThreatFrontier;
  m_plan->target = m_target;
  for (u32 seed = 1; seed <= 40; ++seed) {
    TearDown();
    SetUp();
    m_plan->mode = kPlanModeAttack;
    m_plan->threatState = kThreatFrontier;
    m_plan->target = m_target;
    CArmyUnit* a = Army(3000, 1000, Near(m_target, 0));
    Army(2000, 1000, Near(m_target, 1));
    SeedRandom(seed);
    // Works out the result the plan should reach: 3000 + 2000 besiegers against 3500 plus a draw,
    // so they win when the draw is below 1500. This relies on the bar being the first number
    // OrderArmy draws after seeding.
    const bool beaten = 5000 > 3500u + Random(3000);
    // Seeding again rewinds the generator, so that OrderArmy gets the number the test has just
    // drawn.
    SeedRandom(seed);
    // The call succeeds whether or not the assault is ordered, so the checks that follow look at
    // the order and at the plan's counter.
    EXPECT_TRUE(m_plan->OrderArmy(a, a->Leader(), kArmiesOperations));
    EXPECT_EQ(OrderedToCity(a, kUnitActionAttack, m_target), beaten) << seed;
    EXPECT_EQ(m_plan->assaultOrdered, beaten ? 1 : 0) << seed;
  }
}

// The first army uses up the turn's assault. For the second, the plan draws the bar and then one
// number out of 20, and a zero allows another assault. The test repeats these two draws in the
// same order.
TEST_F(ArmyOpsTest, OneAssaultATurnButOneTimeInTwentyAnother) {
  int second = 0;
  for (u32 seed = 1; seed <= 100; ++seed) {
    TearDown();
    SetUp();
    m_plan->mode = kPlanModeAttack;
    m_plan->threatState = kThreatFrontier;
    m_plan->target = m_target;
    CArmyUnit* a = Army(4000, 1000, Near(m_target, 0));
    CArmyUnit* b = Army(4000, 1000, Near(m_target, 1));
    EXPECT_TRUE(m_plan->OrderArmy(a, a->Leader(), kArmiesOperations));  // 8000 beat any bar
    ASSERT_TRUE(OrderedToCity(a, kUnitActionAttack, m_target));
    SeedRandom(seed);
    // The value is not needed, since 8000 besiegers pass any bar; the draw only brings the
    // generator to the number that matters.
    Random(3000);
    const bool reset = Random(20) == 0;
    SeedRandom(seed);
    EXPECT_TRUE(m_plan->OrderArmy(b, b->Leader(), kArmiesOperations));
    EXPECT_EQ(OrderedToCity(b, kUnitActionAttack, m_target), reset) << seed;
    second += reset ? 1 : 0;
  }
  // One in twenty over 100 seeds is about 5. The wide limits catch a chance that never comes or
  // comes far too often, and as the seeds are fixed the count does not vary between runs.
  EXPECT_GT(second, 0);
  EXPECT_LT(second, 15);
}

TEST_F(ArmyOpsTest, AWeakArmyPlundersAStrongTarget) {
  m_plan->mode = kPlanModeAttack;
  m_plan->threatState = kThreatFrontier;
  m_plan->target = m_target;
  // Twice the soldiers of the army below, which makes the target too strong for it.
  m_target->SoldiersField() = 2000;
  CArmyUnit* weak = Army(1000, 1000, CMapPoint(34, 20));
  // Without a facility to plunder it goes home.
  EXPECT_TRUE(m_plan->OrderArmy(weak, weak->Leader(), kArmiesOperations));
  EXPECT_TRUE(OrderedToCity(weak, kUnitActionMove, m_city));
  // Fields come before a workshop a little nearer.
  const CMapPoint workshop = AddFacility(m_target, -1, 0, 9);
  const CMapPoint fields = AddFacility(m_target, 0, 2, 1);
  // The order home from the step above is cleared, so the plunder order checked next can only come
  // from the new call.
  weak->ClearOrder(true);
  EXPECT_TRUE(m_plan->OrderArmy(weak, weak->Leader(), kArmiesOperations));
  EXPECT_TRUE(OrderedToCell(weak, kUnitActionPlunder, fields));
  // The cell is taken now: the next weak army plunders the workshop.
  CArmyUnit* other = Army(1000, 1000, CMapPoint(34, 22));
  EXPECT_TRUE(m_plan->OrderArmy(other, other->Leader(), kArmiesOperations));
  // The first army has been given its order but has not moved, so the fields count as taken before
  // anyone stands on them.
  EXPECT_TRUE(OrderedToCell(other, kUnitActionPlunder, workshop));
}

TEST_F(ArmyOpsTest, AttackingWithoutAFreeCellGoesToTheFallbackCell) {
  m_plan->mode = kPlanModeAttack;
  m_plan->threatState = kThreatFrontier;
  m_plan->target = m_target;
  m_plan->style = 0;  // no plunder of its own cell
  // The target's first neighbour holds one of its transports, the second an army of a third
  // nation: the transport is not attacked while the stranger looks on.
  CGeneral* carrier = MakeGeneral(61, m_target);
  CTransportUnit* transport = MakeTransport(0, carrier, 0, 0);
  SendOut(transport, Near(m_target, 0));
  // The third nation's city is far away at (60, 60), so the onlooker is its only presence near the
  // target.
  CNation* stranger = NationWithCapital(5, 2, CMapPoint(60, 60));
  CGeneral* watcher = MakeGeneral(62, stranger->Capital());
  CArmyUnit* onlooker = MakeArmy(200, watcher, 500);
  SendOut(onlooker, Near(m_target, 1));
  CArmyUnit* army = Army(3000, 1000, CMapPoint(34, 20));
  EXPECT_TRUE(m_plan->OrderArmy(army, army->Leader(), kArmiesOperations));
  // The army is sent to the target's first neighbour cell, direction 0, even though the transport
  // stands there.
  EXPECT_TRUE(OrderedToCell(army, kUnitActionMove, Near(m_target, 0)));
  // Without the onlooker it attacks the transport.
  onlooker->Disband(false, true);
  // The same army is asked again while it still has its move order, so this also shows that
  // OrderArmy replaces an existing order.
  EXPECT_TRUE(m_plan->OrderArmy(army, army->Leader(), kArmiesOperations));
  EXPECT_TRUE(OrderedTo(army, kUnitActionAttack, kUnitKindTransport));
}

// The policy allows attacking and the army is strong and well fed, so the missing target is what
// holds it back. A plan of its own is built with the extra argument instead of using m_plan, and
// the assertion makes sure that the city really has no target before the order is tried.
TEST_F(ArmyOpsTest, AnEntrustedCityWithoutATargetDoesNotAttack) {
  MakePlayer(m_nation);
  m_city->PolicyAssign(CCity::kPolicyActiveAttack);
  auto plan = CityPlanOf(m_city, m_nationPlan.get(), true);
  plan->mode = kPlanModeAttack;
  plan->threatState = kThreatFrontier;
  plan->target = m_city->DelegationTarget();
  ASSERT_EQ(plan->target, nullptr);
  CArmyUnit* army = Army(3000, 1000, CMapPoint(30, 20));
  EXPECT_FALSE(plan->OrderArmy(army, army->Leader(), kArmiesOperations));
  EXPECT_FALSE(army->HasStandingOrder());
}

TEST_F(ArmyOpsTest, IdleUnitsSeeThisTurnsOrders) {
  m_plan->mode = kPlanModeAlert;
  m_plan->threatState = kThreatArmiesNear;
  CArmyUnit* guard = Army(3000, 1000, CMapPoint(26, 20));
  ASSERT_TRUE(m_plan->OrderArmy(guard, guard->Leader(), kArmiesOperations));
  ASSERT_TRUE(OrderedToCell(guard, kUnitActionMove, Near(m_city, 0)));
  // An army next to the city without an order stays.
  CArmyUnit* staying = Army(3000, 1000, Near(m_city, 2));
  // Runs after the orders of the turn and overrules one of them: the guard had just been sent to a
  // guard cell and is now called home. The test therefore depends on this order of calls.
  m_plan->ReturnIdleUnits();
  EXPECT_TRUE(OrderedToCity(guard, kUnitActionMove, m_city));
  EXPECT_FALSE(staying->HasStandingOrder());

  // In defence an army two away is called in unless it attacks a threat.
  TearDown();
  SetUp();
  m_plan->mode = kPlanModeDefend;
  m_plan->threatState = kThreatAttacked;
  CGeneral* raider = MakeGeneral(60, m_target);
  CArmyUnit* threat = MakeArmy(100, raider, 500);
  SendOut(threat, CMapPoint(24, 20));
  m_plan->threats.AddTail(threat);
  CArmyUnit* hunter = Army(3000, 1000, CMapPoint(23, 20));
  // The target is given by number: 100 is the index under which the threatening army was made
  // above.
  hunter->SetOrder(kUnitActionAttack, kUnitKindArmy, 100);
  CArmyUnit* stray = Army(3000, 1000, CMapPoint(22, 20));
  // This army has an order too, but a move to a cell does not count as fighting a threat, so it is
  // expected to be replaced.
  stray->SetOrderTo(kUnitActionMove, kTargetKindCell, CMapPoint(28, 20));
  CArmyUnit* near = Army(3000, 1000, Near(m_city, 1));
  m_plan->ReturnIdleUnits();
  EXPECT_TRUE(OrderedTo(hunter, kUnitActionAttack, kUnitKindArmy));
  EXPECT_TRUE(OrderedToCity(stray, kUnitActionMove, m_city));
  EXPECT_FALSE(near->HasStandingOrder());
}

// ---------------------------------------------------------------- new armies

TEST_F(ArmyOpsTest, ATroopLimitOf600NeedsThreeThousandSoldiers) {
  // The limit of 600 applies to each of the five slots, and 5 × 600 = 3000. With 2999 the last
  // slot could not be filled, and no smaller army is formed in its place. The failing amount is
  // tried first, so the world need not be rebuilt between the rounds.
  m_plan->mode = kPlanModeAlert;
  m_plan->threatState = kThreatArmiesNear;
  for (u16 soldiers : {2999, 3000}) {
    m_city->SoldiersField() = soldiers;
    CGeneral* general = MakeGeneral(m_person++, m_city);
    ASSERT_EQ(general->MaxSoldiers(), 600);
    // FormArmy fills a record it is handed, so the test fetches a free one and can inspect it
    // afterwards.
    CArmyUnit* record = static_cast<CArmyUnit*>(g_World.FreeUnitSlot(kUnitKindArmy));
    const bool formed = m_plan->FormArmy(record, general, kArmiesOperations);
    EXPECT_EQ(formed, soldiers == 3000) << soldiers;
    if (!formed) continue;
    EXPECT_EQ(general->Unit(), record);
    for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i) EXPECT_EQ(record->SlotSoldiers(i), 600);
    EXPECT_EQ(m_city->Soldiers(), 0);
    EXPECT_EQ(record->Food(), 1900);  // 5 × 12 × 32, to hundreds
    // A new army is given its first order within the same call, here to the first guard cell.
    EXPECT_TRUE(OrderedToCell(record, kUnitActionMove, Near(m_city, 0)));
  }
}

// One step of the factor is 5 × 32 = 160 food. On alert with 1000 in the city the factor falls
// from 12 to 6, giving 960, which is rounded to 900. With 950 the same 960 is too much and no army
// is formed, though 900 would have fitted: the amount is compared before rounding. In attack the
// lowest factor of 90 gives 14400, so the cap of 3000 decides, and 2999 is one too few.
TEST_F(ArmyOpsTest, FoodByTheMode) {
  struct Case {
    u8 mode;
    u16 cityFood;
    int food;  // -1: no army
  };
  // 600 soldiers a slot: q = 32; factors 12 down to 6, or, attacking a target 40 away, 9
  // days: 180 down to 90, each above the cap of 3000.
  const Case cases[] = {{kPlanModeAlert, 5000, 1900}, {kPlanModeAlert, 1000, 900}, {kPlanModeAlert, 950, -1},
                        {kPlanModeAttack, 5000, 3000}, {kPlanModeAttack, 3000, 3000}, {kPlanModeAttack, 2999, -1}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    m_plan->mode = c.mode;
    m_plan->threatState = kThreatArmiesNear;
    m_plan->target = m_target;
    m_city->SoldiersField() = 3000;
    m_city->FoodRef() = c.cityFood;
    CGeneral* general = MakeGeneral(m_person++, m_city);
    CArmyUnit* record = static_cast<CArmyUnit*>(g_World.FreeUnitSlot(kUnitKindArmy));
    m_plan->FormArmy(record, general, kArmiesOperations);
    // The record tells whether an army was formed; an unused one counts as -1, which keeps it
    // apart from an army without food.
    EXPECT_EQ(record->IsUsed() ? int(record->Food()) : -1, c.food) << int(c.mode) << " " << c.cityFood;
  }
}

TEST_F(ArmyOpsTest, ScenarioPerson2TakesHisOwnBranches) {
  m_plan->mode = kPlanModeAlert;
  m_plan->threatState = kThreatArmiesNear;
  m_city->SoldiersField() = 6000;
  m_city->UnlockBranch(3);
  m_city->UnlockBranch(6);
  CGeneral* person2 = MakeGeneral(m_person++, m_city);
  // The number that matters to the rule is this field and not the index under which the general
  // was made, so it is set separately.
  person2->IdField() = 2;
  person2->SetTroopAptitude(0, 4);
  CArmyUnit* record = static_cast<CArmyUnit*>(g_World.FreeUnitSlot(kUnitKindArmy));
  ASSERT_TRUE(m_plan->FormArmy(record, person2, kArmiesOperations));
  // Branch 6 is unlocked as well, and the other general below picks it with the same aptitude, so
  // branch 3 here comes from the person.
  for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i) EXPECT_EQ(record->TroopSlot(i).BranchIndex(), 3);

  // Another infantry general takes branch 6; with neither 0 nor 3 to raise person 2 has no
  // second attempt.
  CGeneral* other = MakeGeneral(m_person++, m_city);
  other->SetTroopAptitude(0, 4);
  CArmyUnit* second = static_cast<CArmyUnit*>(g_World.FreeUnitSlot(kUnitKindArmy));
  m_city->SoldiersField() = 3000;
  ASSERT_TRUE(m_plan->FormArmy(second, other, kArmiesOperations));
  EXPECT_EQ(second->TroopSlot(0).BranchIndex(), 6);

  m_city->SoldiersField() = 6000;
  // The field is a bit set, so this leaves branch 6 alone and takes away both branches person 2
  // could use. Soldiers were refilled just before, so a lack of them cannot explain the refusal.
  m_city->BranchesField() = 1u << 6;
  // Frees the record and the general, both of which the next attempt uses again.
  record->Disband(true, true);
  EXPECT_FALSE(m_plan->FormArmy(record, person2, kArmiesOperations));
}

TEST_F(ArmyOpsTest, TypeAdjustments) {
  struct Case {
    u32 inf, arch, cav;
    bool archers, cavalry;  // available
    u8 main, second;
  };
  const Case cases[] = {
      {3, 1, 1, true, true, 0, 2},   // infantry, cavalry second (later wins the tie)
      {4, 1, 1, true, true, 0, 0},   // far ahead: infantry alone
      {1, 1, 3, true, true, 2, 1},   // cavalry and archers
      {2, 1, 3, true, true, 2, 2},   // cavalry with infantry second: cavalry alone
      {1, 0, 3, true, false, 0, 0},  // no cavalry: infantry
      {1, 3, 2, true, true, 2, 1},   // archers lead no army: cavalry first
      {2, 3, 1, true, true, 0, 1},   // nor with infantry second
      {0, 4, 0, true, true, 1, 1},   // far ahead: archers alone
      {0, 3, 4, true, false, 0, 1},  // cavalry missing, archers twice: infantry leads them
      {0, 3, 4, false, false, 0, 1}, // neither: infantry leads, the archers' list falls to entry 0
  };
  // Types are numbered 0 infantry, 1 archers and 2 cavalry, in the arrays as in the results. For
  // {3, 1, 1} infantry leads, and archers and cavalry tie at 1 for second place, which goes to the
  // later type, 2. Infantry is marked available in all cases, so there is always a type to fall
  // back on.
  for (const Case& c : cases) {
    const u32 aptitude[3] = {c.inf, c.arch, c.cav};
    const bool available[3] = {true, c.archers, c.cavalry};
    // 9 is not a type, so a result the function forgot to write would fail the checks.
    u8 mainType = 9, secondType = 9;
    ChooseArmyTypes(aptitude, available, mainType, secondType);
    EXPECT_EQ(mainType, c.main) << c.inf << c.arch << c.cav << c.archers << c.cavalry;
    EXPECT_EQ(secondType, c.second) << c.inf << c.arch << c.cav << c.archers << c.cavalry;
  }
}

TEST_F(ArmyOpsTest, TheSpecialListIsDrawnOnlyWhenInUse) {
  // Branch 23 needs the item of code 12.
  CCultureItem* item = g_World.CultureItem(20);
  item->CodeField() = 12;
  m_nation->GiveCultureItem(g_World.IndexOf(item));
  // Guards the setup: if the city could not raise branch 23, the special list would be out of play
  // and the cases without a draw would prove nothing.
  ASSERT_TRUE(m_city->CanRaiseBranch(23, false));
  m_city->SoldiersField() = 100;  // no army can be formed: only the list draws are made
  struct Case {
    u8 threat;
    u8 aptitude;
    int draws;  // at least
  };
  // The list is drawn from only in the last case, with a frontier threat and aptitude 3. An army
  // near, an attack, or aptitude 4 each leave it out.
  const Case cases[] = {{kThreatArmiesNear, 1, 0}, {kThreatAttacked, 1, 0}, {kThreatFrontier, 4, 0}, {kThreatFrontier, 3, 1}};
  for (const Case& c : cases) {
    m_plan->threatState = c.threat;
    CGeneral* general = MakeGeneral(m_person++, m_city);
    general->SetTroopAptitude(0, c.aptitude);
    SeedRandom(5);
    const u32 before = RandomState();
    EXPECT_FALSE(m_plan->FormArmy(g_World.ArmyUnit(300), general, kArmiesOperations));
    // Comparing the generator's state before and after shows whether any number was drawn, without
    // having to know how many or which.
    EXPECT_EQ(RandomState() != before, c.draws > 0) << int(c.threat) << " " << int(c.aptitude);
  }
}

// ---------------------------------------------------------------- cells and the expedition

TEST_F(ArmyOpsTest, NeighbourCellsAtTheEdges) {
  struct Case {
    CMapPoint cell;
    u32 direction;
    CMapPoint expected;
  };
  // Rows are staggered, so the step in x depends on the row: from (10, 10) direction 0 goes to (9,
  // 11), but from the odd row at (10, 11) to (10, 12). At an edge the step can turn round:
  // direction 0 from (0, 10) gives (0, 9), going up instead of down. In a corner the result may
  // still lie outside, as (0, -1) does, so callers have to test it.
  const Case cases[] = {
      {{10, 10}, 0, {9, 11}},   {{10, 10}, 1, {9, 9}},     {{10, 10}, 2, {10, 11}},  {{10, 10}, 3, {10, 9}},
      {{10, 11}, 0, {10, 12}},  {{10, 11}, 1, {10, 10}},   {{10, 11}, 2, {11, 12}},  {{10, 11}, 3, {11, 10}},
      {{0, 10}, 0, {0, 9}},     {{0, 10}, 1, {0, 11}},     {{10, 224}, 0, {10, 223}}, {{10, 224}, 2, {9, 223}},
      {{249, 10}, 2, {248, 9}}, {{249, 10}, 3, {248, 11}},  {{0, 0}, 1, {0, 1}},       {{0, 0}, 0, {0, -1}},
      {{249, 0}, 1, {249, 1}},  {{249, 0}, 2, {248, -1}},   {{249, 0}, 3, {248, 1}},   {{0, 224}, 0, {0, 223}},
  };
  for (const Case& c : cases) {
    const CMapPoint p = StepToNeighbour(c.cell, c.direction);
    EXPECT_EQ(p, c.expected) << c.cell.x << "," << c.cell.y << " " << c.direction;
  }
  EXPECT_FALSE(IsMapPointInMap(StepToNeighbour(CMapPoint(0, 0), 0)));
  // The step leads to (249, 1), which counts as outside although x = 249 is valid in row 0.
  // Checking x and y against fixed limits would therefore miss it.
  EXPECT_FALSE(IsMapPointInMap(StepToNeighbour(CMapPoint(249, 0), 1)));
}

TEST_F(ArmyOpsTest, ACellOffTheMapIsNeverAGuardCell) {
  // A city in the corner has one neighbour cell on the map.
  CCity* corner = MakeCity(5, m_nation, CMapPoint(249, 0));
  auto plan = CityPlanOf(corner, m_nationPlan.get());
  plan->threatState = kThreatArmiesNear;
  const CCityPlan::CGuardSurvey open = plan->FindGuardCell(nullptr);
  ASSERT_TRUE(open.hasCell);
  EXPECT_TRUE(IsMapPointInMap(open.cell));
  // Marks each neighbour that lies on the map as taken, which leaves the search nothing but cells
  // outside.
  for (u32 d = 0; d < 4; ++d)
    if (IsMapPointInMap(StepToNeighbour(corner->Position(), d))) plan->unitCells.AddCopy(StepToNeighbour(corner->Position(), d));
  EXPECT_FALSE(plan->FindGuardCell(nullptr).hasCell);
  // Cells claimed by units do not shut the city in. Ground that cannot be crossed does, which the
  // next step shows by turning the same cells into mountains.
  EXPECT_TRUE(plan->CanLeaveCity(kUnitKindArmy));
  for (const CMapPoint& p : plan->unitCells) At(p).LandTypeAssign(kLandMountains);
  EXPECT_FALSE(plan->CanLeaveCity(kUnitKindArmy));
}

TEST_F(ArmyOpsTest, AnExpeditionWithin49OnceATurn) {
  // Tries both sides of the limit: 49 is within reach, 50 is not. The assertion on the distance
  // below makes sure the chosen coordinates really give these values.
  for (s16 d : {49, 50}) {
    TearDown();
    SetUp();
    CCity* free = MakeCity(6, nullptr, CMapPoint(20, static_cast<s16>(20 + d)));
    ASSERT_EQ(MapDistance(free->Position(), m_city->Position()), d);
    m_plan->threatState = kThreatFrontier;
    CArmyUnit* army = Army(3000, 1000, CMapPoint(24, 20));
    // The tally is global and is not assumed to start at zero, so the test compares differences.
    const u32 before = g_PlannerTally.expeditions;
    m_plan->SendExpedition();
    EXPECT_EQ(m_plan->expeditionTarget, d == 49 ? free : nullptr);
    // 255 is what the field holds when no expedition was sent.
    EXPECT_EQ(m_plan->expedition, d == 49 ? 1u : 255u);
    EXPECT_EQ(OrderedToCity(army, kUnitActionAttack, free), d == 49);
    // The second call in the same turn must change nothing: the tally checked next still shows one
    // expedition, or none at distance 50.
    m_plan->SendExpedition();
    EXPECT_EQ(g_PlannerTally.expeditions - before, d == 49 ? 1u : 0u);
  }
}

}  // namespace
