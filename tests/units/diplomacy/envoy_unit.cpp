/*
 * Checks envoys, and the launch and map-mark rules they share with spies, against a small world of
 * two nations, without opening a real negotiation. Launching and disbanding are tried first, then
 * the tests that say what may be proposed to a person, and last whole orders run through
 * ExecuteOrder. The negotiation service is replaced by a recorder, so a test learns from
 * s_negotiations whether an action got through and with which number, and reads refusals as
 * numbered messages on stderr. Cases in a table share one world, so each loop restores the state
 * its cases change before the next one runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "units/diplomacy/diplomacy_fixture.h"
#include "world/person/Daughter.h"
#include "world/person/Wife.h"

namespace {

// Adds the two pieces of world that the proposals need beyond the two kings: a marriageable
// daughter and a third nation.
class EnvoyTest : public DiplomacyTest {
 protected:
  // A grown daughter of the king by his consort 0.
  void GiveKingADaughter() {
    // The daughter is tied to the king only through her mother: her mother field names wife record
    // 0, whose husband field names the king. The consort's own father is set to kPersonCount, an
    // index past the last person, so she is related to nobody.
    CWife* queen = g_World.Wife(0);
    queen->HusbandField() = m_king->Index();
    queen->FatherField() = kPersonCount;
    queen->StateAssign(CWife::kStateMarried);
    CDaughter* daughter = g_World.Daughter(0);
    daughter->MotherField() = 0;
    daughter->StateAssign(CDaughter::kStateGrown);
  }
  // A third nation with its king in a city of its own.
  CNation* ThirdNation() {
    // Takes slot 2 for the nation, the city and the king alike, so a test that calls this must
    // keep those slots free. The new nation starts without a treaty or pact set here, which the
    // joint war cases rely on.
    CNation* third = MakeNation(2);
    MakeGeneral(2, MakeCity(2, third, P(50, 90)));
    return third;
  }
};

// ---------------------------------------------------------------- the record and the map

TEST_F(EnvoyTest, LaunchSettlesTheGoldWithTheCityAndDisbandReturnsItOnlyWhenAsked) {
  // The city starts with 1000 and pays 300, leaving 700; disbanding with the first flag set puts
  // the 300 back.
  CGeneral* leader = MakeGeneral(10, m_city);
  CAmbassadorUnit* envoy = g_World.EnvoyUnit(0);
  m_city->GoldField() = 1000;
  envoy->Launch(P(52, 50), leader, 300);
  EXPECT_EQ(envoy->Gold(), 300);
  EXPECT_EQ(m_city->Gold(), 700);
  EXPECT_EQ(leader->Position(), P(52, 50));
  // The leader's unit field holds a number shared by all unit kinds, not the index in the envoy
  // table: envoy record 0 is 1500.
  EXPECT_EQ(leader->UnitId(), 1500);
  EXPECT_TRUE(Map().HasEnvoyUnit(P(52, 50)));
  EXPECT_EQ(Map().UnitAt(P(52, 50)), nullptr);  // no map-object field
  envoy->Disband(true, true);
  EXPECT_EQ(m_city->Gold(), 1000);
  EXPECT_FALSE(envoy->IsUsed());
  EXPECT_FALSE(Map().HasEnvoyUnit(P(52, 50)));

  // More than the city has leaves it at 0; the fund is capped at 50000 and lost without the flag.
  m_city->GoldField() = 100;
  // The spy asks for 60000 and carries 50000, although the city held only 100; the city's gold
  // stops at 0 and does not wrap below it.
  CSpyUnit* spy = g_World.SpyUnit(0);
  spy->Launch(P(52, 50), MakeGeneral(11, m_city), 60000);
  EXPECT_EQ(spy->Gold(), 50000);
  EXPECT_EQ(m_city->Gold(), 0);
  EXPECT_TRUE(Map().HasSpyUnit(P(52, 50)));
  EXPECT_FALSE(Map().HasEnvoyUnit(P(52, 50)));
  spy->Disband(false, true);
  EXPECT_EQ(m_city->Gold(), 0);
  EXPECT_FALSE(Map().HasSpyUnit(P(52, 50)));

  // A record that still carries gold gives the difference back.
  m_city->GoldField() = 49900;
  // The record carries 500 and the new launch asks for 200, so 300 goes back to the city. 49900 +
  // 300 would be 50200, which the cap cuts to 50000.
  envoy->GoldField() = 500;
  envoy->Launch(P(52, 50), MakeGeneral(12, m_city), 200);
  EXPECT_EQ(envoy->Gold(), 200);
  EXPECT_EQ(m_city->Gold(), 50000);
}

TEST_F(EnvoyTest, AMarkStaysWhileAnotherUnitOfItsKindStandsOnTheCell) {
  struct Case {
    const char* what;
    // Both units of a kind start on p. The launch goes through a function and the map query
    // through a member pointer, so envoys and spies run the same steps.
    std::function<CUnit*(u16 index, u16 person)> launch;
    bool (CWorldMap::*has)(const CMapPoint&) const;
  };
  const CMapPoint p = P(52, 50);
  const CMapPoint q = P(52, 52);
  const Case cases[] = {
      {"envoys", [&](u16 i, u16 person) { return LaunchEnvoy(i, person, m_city, p); }, &CWorldMap::HasEnvoyUnit},
      {"spies", [&](u16 i, u16 person) { return LaunchSpy(i, person, m_city, p); }, &CWorldMap::HasSpyUnit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CUnit* first = c.launch(0, 10);
    CUnit* second = c.launch(1, 11);
    // The mark belongs to the cell and not to one unit: p stays marked because the second unit
    // still stands there, and loses its mark only when that one is removed too.
    first->MoveTo(q);
    EXPECT_TRUE((Map().*c.has)(p));
    EXPECT_TRUE((Map().*c.has)(q));
    EXPECT_EQ(first->Leader()->Position(), q);
    second->RemoveFromMap();
    EXPECT_FALSE((Map().*c.has)(p));
    first->Disband(false, true);
    second->Disband(false, true);
    EXPECT_FALSE((Map().*c.has)(q));
  }
}

TEST_F(EnvoyTest, AStagedEnvoyOutsideTheTablesNegotiatesAndLeavesTheMapAlone) {
  CGeneral* leader = MakeGeneral(10, m_city);
  // This envoy is a local object and not a record of g_World, so it has no global id and setting
  // its position leaves no mark on the map. It can still negotiate, since its nation is known and
  // the king is passed in directly.
  CAmbassadorUnit staged;
  staged.CultureField().Assign(0);
  staged.GeneralField() = leader->Index();
  staged.SetPosition(P(60, 60));
  u16 id = 0;
  EXPECT_EQ(staged.GlobalId(id), kUnitIdNone);
  EXPECT_FALSE(Map().HasEnvoyUnit(P(60, 60)));
  EXPECT_EQ(staged.Nation(), m_nation);
  EXPECT_TRUE(staged.CanApproachKing(m_enemyKing));
  EXPECT_EQ(staged.ProposeAlliance(m_enemyKing), 1);
  ASSERT_EQ(s_negotiations.size(), 1u);
  EXPECT_EQ(s_negotiations[0].envoy, &staged);
  EXPECT_EQ(s_negotiations[0].nation, m_enemy);
  EXPECT_EQ(s_negotiations[0].action, 34u);
  staged.RemoveFromMap();
  EXPECT_EQ(leader->UnitId(), kUnitIdNone);  // the person's own unit field was never touched
}

// ---------------------------------------------------------------- what may be proposed

TEST_F(EnvoyTest, ProposalTests) {
  // The envoy is launched once and shared by the cases; only its gold and the world around it
  // change.
  CAmbassadorUnit* envoy = LaunchEnvoy(0, 10, m_city, P(60, 60));
  using Test = bool (CAmbassadorUnit::*)(const CGeneral*) const;
  struct Case {
    const char* what;
    std::function<void()> setUp;
    Test test;
    CGeneral* person;
    bool expected;
  };
  CCultureItem* item = g_World.CultureItem(3);
  CGeneral* general = MakeGeneral(40, m_enemyCity);
  // The set-up functions capture by reference and run only inside the loop, after the reset, so
  // nothing here changes the world while the table is built. The cases for the own king and for a
  // general use CanThreaten because it asks for nothing but a foreign king, so no other rule can
  // cause the refusal.
  const Case cases[] = {
      {"alliance at treaty counter 35", [&] { m_nation->SetTreatyTurns(m_enemy, 35); },
       &CAmbassadorUnit::CanProposeAlliance, m_enemyKing, true},
      {"alliance at treaty counter 36", [&] { m_nation->SetTreatyTurns(m_enemy, 36); },
       &CAmbassadorUnit::CanProposeAlliance, m_enemyKing, false},
      {"alliance with the nation the pact fights", [&] { m_nation->PactStateField() = CNation::kPactLeads, m_nation->SetTarget(m_enemy); },
       &CAmbassadorUnit::CanProposeAlliance, m_enemyKing, false},
      {"no proposal to the own king", [] {}, &CAmbassadorUnit::CanThreaten, m_king, false},
      {"no proposal to a general", [] {}, &CAmbassadorUnit::CanThreaten, general, false},
      {"a threat needs only a foreign king", [] {}, &CAmbassadorUnit::CanThreaten, m_enemyKing, true},
      {"marriage with a daughter who may marry him", [&] { GiveKingADaughter(); },
       &CAmbassadorUnit::CanProposeMarriage, m_enemyKing, true},
      {"marriage without a daughter", [] {}, &CAmbassadorUnit::CanProposeMarriage, m_enemyKing, false},
      {"marriage with 200 consorts in use",
       [&] {
         GiveKingADaughter();
         // Wife 0 is already married to the king, so the loop starts at 1 and fills the rest of
         // the table. The daughter is still there, so the full table is the only difference from
         // the case that passes.
         for (u32 i = 1; i < kWifeCount; ++i) g_World.Wife(i)->StateAssign(CWife::kStateMarried);
       },
       &CAmbassadorUnit::CanProposeMarriage, m_enemyKing, false},
      {"break relations without a treaty", [] {}, &CAmbassadorUnit::CanBreakRelations, m_enemyKing, false},
      {"break relations under a treaty", [&] { m_nation->SetTreatyTurnsMutual(m_enemy, 10); },
       &CAmbassadorUnit::CanBreakRelations, m_enemyKing, true},
      {"joint war: a third nation at war with both",
       [&] {
         m_nation->SetTreatyTurnsMutual(m_enemy, 10);
         ThirdNation();
       },
       &CAmbassadorUnit::CanProposeJointWar, m_enemyKing, true},
      {"joint war: every other nation has a treaty with one side",
       [&] {
         m_nation->SetTreatyTurnsMutual(m_enemy, 10);
         // The third nation has a treaty with the enemy alone, and that is enough to rule it out
         // as the target of a joint war.
         ThirdNation()->SetTreatyTurnsMutual(m_enemy, 5);
       },
       &CAmbassadorUnit::CanProposeJointWar, m_enemyKing, false},
      {"joint war while leading a pact",
       [&] {
         m_nation->SetTreatyTurnsMutual(m_enemy, 10);
         // The treaty and the third nation are as in the case that passes; only the pact led by
         // the envoy's nation makes the proposal fail.
         m_nation->FormPact(ThirdNation());
       },
       &CAmbassadorUnit::CanProposeJointWar, m_enemyKing, false},
      {"a gift of nothing", [] {}, &CAmbassadorUnit::CanGiveGift, m_enemyKing, false},
      {"a gift with no gold of an item the target lacks",
       [&] {
         item->CodeField() = 5;
         m_nation->GiveCultureItem(3);
       },
       &CAmbassadorUnit::CanGiveGift, m_enemyKing, true},
      {"a gift with no gold of an item both own",
       [&] {
         item->CodeField() = 5;
         m_nation->GiveCultureItem(3);
         m_enemy->GiveCultureItem(3);
       },
       &CAmbassadorUnit::CanGiveGift, m_enemyKing, false},
      {"a gift of gold", [&] { envoy->GoldField() = 10; }, &CAmbassadorUnit::CanGiveGift, m_enemyKing, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts back everything a case may have changed. The pact state and target are also cleared by
    // hand because one case writes them directly instead of forming a pact, and without the reset
    // of wives and daughters the case without a daughter would inherit one from the case before
    // it.
    m_nation->SetTreatyTurnsMutual(m_enemy, 0);
    m_nation->EndPact();
    m_nation->PactStateField() = CNation::kPactNone;
    m_nation->SetTarget(nullptr);
    g_World.ResetWives(0);
    g_World.ResetDaughters(0);
    g_World.ResetNations(2);
    m_nation->ClearCultureItems();
    m_enemy->ClearCultureItems();
    item->CodeField() = 255;
    envoy->GoldField() = 0;
    c.setUp();
    EXPECT_EQ((envoy->*c.test)(c.person), c.expected);
  }
}

TEST_F(EnvoyTest, ChecksShowTheirMessagesOnlyWhenAsked) {
  CAmbassadorUnit* envoy = LaunchEnvoy(0, 10, m_city, P(60, 60));
  CNation* third = ThirdNation();
  struct Case {
    const char* what;
    std::function<void()> setUp;
    // The flag says whether a failed check may show its message; the result must be the same
    // either way.
    std::function<bool(bool show)> check;
    u32 message;  // 0 when the check passes
  };
  const Case cases[] = {
      {"treaty missing", [] {}, [&](bool s) { return envoy->CheckTreaty(m_enemyKing, s); }, 1039},
      {"treaty", [&] { m_enemy->SetTreatyTurnsMutual(m_nation, 3); },
       [&](bool s) { return envoy->CheckTreaty(m_enemyKing, s); }, 0},
      {"the own king's father", [&] { m_enemyKing->FatherField() = 5, m_king->FatherField() = 1; },
       [&](bool s) { return envoy->CheckNotRelative(m_enemyKing, s); }, 1037},
      {"no relative", [] {}, [&](bool s) { return envoy->CheckNotRelative(m_enemyKing, s); }, 0},
      {"joint war without treaty", [] {}, [&](bool s) { return envoy->CheckJointWarPact(m_enemyKing, s); }, 1289},
      {"joint war with the target as partner",
       [&] {
         m_enemy->SetTreatyTurnsMutual(m_nation, 3);
         m_nation->FormPact(m_enemy);
       },
       [&](bool s) { return envoy->CheckJointWarPact(m_enemyKing, s); }, 1291},
      {"joint war with another partner",
       [&] {
         m_enemy->SetTreatyTurnsMutual(m_nation, 3);
         // Here the third nation forms the pact and the envoy's nation is the one taken in, so
         // being the partner blocks a joint war just as leading does.
         third->FormPact(m_nation);
       },
       [&](bool s) { return envoy->CheckJointWarPact(m_enemyKing, s); }, 1292},
      {"joint war without partner", [&] { m_enemy->SetTreatyTurnsMutual(m_nation, 3); },
       [&](bool s) { return envoy->CheckJointWarPact(m_enemyKing, s); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_enemy->SetTreatyTurnsMutual(m_nation, 0);
    m_nation->EndPact();
    third->EndPact();
    m_nation->PactStateField() = CNation::kPactNone;
    // kPersonCount stands for no father. The relative case sets the own king's father to 1, which
    // is the enemy king's person index.
    m_king->FatherField() = kPersonCount;
    m_enemyKing->FatherField() = kPersonCount;
    c.setUp();
    testing::internal::CaptureStderr();
    // Both calls run inside one capture, so finding the message exactly once shows that the silent
    // call printed nothing.
    EXPECT_EQ(c.check(false), c.message == 0);
    EXPECT_EQ(c.check(true), c.message == 0);
    const std::string told = testing::internal::GetCapturedStderr();
    if (c.message != 0) {
      EXPECT_EQ(Shown(told, c.message), 1);
    }
  }
  EXPECT_TRUE(envoy->IsForeignPerson(m_enemyKing));
  EXPECT_FALSE(envoy->IsForeignPerson(m_king));
}

TEST_F(EnvoyTest, ADirectActionThatMayNotBeProposedLeavesTheEnvoyAsItWas) {
  CAmbassadorUnit* envoy = LaunchEnvoy(0, 10, m_city, P(60, 60));
  // No treaty exists to break, so the call returns -1 and the envoy may still act; the threat that
  // follows goes through and uses up its action.
  EXPECT_EQ(envoy->BreakRelations(m_enemyKing), -1);
  EXPECT_FALSE(envoy->HasActed());
  EXPECT_TRUE(s_negotiations.empty());
  EXPECT_EQ(envoy->Threaten(m_enemyKing), 1);
  EXPECT_TRUE(envoy->HasActed());
  ASSERT_EQ(s_negotiations.size(), 1u);
  EXPECT_EQ(s_negotiations[0].action, 37u);
  // 33 lies just below the actions 34 to 39 used by the season tests. Running it returns 0 and the
  // count of negotiations stays at 1.
  envoy->SetOrder(33, kTargetKindGeneral, 1);
  EXPECT_EQ(envoy->RunDiplomaticAction(m_enemyKing), 0);
  EXPECT_EQ(s_negotiations.size(), 1u);
}

// ---------------------------------------------------------------- the envoy's season

class EnvoySeasonTest : public EnvoyTest {
 protected:
  // The player's nation comes from the base set-up, so that has to run first.
  void SetUp() override {
    EnvoyTest::SetUp();
    MakePlayer(m_nation);
  }
  // Each call reuses envoy record 0 and person 10, so a test must disband the previous envoy
  // before calling again. The launch carries no gold, which leaves a gift order with nothing to
  // give unless the nation has an item. The order names the king by person index, so he may lose
  // his rank after it was given.
  CAmbassadorUnit* EnvoyWithOrder(u32 action, const CMapPoint& at) {
    CAmbassadorUnit* envoy = LaunchEnvoy(0, 10, m_city, at);
    envoy->SetOrder(action, kTargetKindGeneral, m_enemyKing->Index());
    return envoy;
  }
  // A move order alone could lead elsewhere, so the target city and the standing order are checked
  // as well.
  bool IsOrderedHome(const CUnit* unit) const {
    return unit->Action() == kUnitActionMove && unit->TargetCity() == m_city && unit->HasStandingOrder();
  }
};

TEST_F(EnvoySeasonTest, TwoCellsFromTheKingsCityItWaitsAtOneItNegotiatesOnce) {
  const CMapPoint city = m_enemyCity->Position();
  // Mountains on every neighbour of the city keep the envoy from closing the last step this
  // season, whichever way it would go.
  for (u8 d = 0; d < kDirectionCount; ++d) At(Near(city, d)).LandTypeAssign(kLandMountains);
  const CMapPoint two = Near(Near(city, kDirectionNorthWest), kDirectionNorthWest);
  ASSERT_EQ(MapDistance(two, city), 2);
  CAmbassadorUnit* envoy = EnvoyWithOrder(kUnitActionAlliance, two);
  EXPECT_EQ(envoy->ExecuteOrder(), 0);
  EXPECT_EQ(envoy->Position(), two);
  // Waiting still uses up the season, but the alliance order is kept, so the envoy can go on with
  // it later.
  EXPECT_TRUE(envoy->HasActed());
  EXPECT_EQ(envoy->Action(), kUnitActionAlliance);
  EXPECT_TRUE(s_negotiations.empty());

  // Frees record 0 for the second half, where the envoy starts next to the city on plain land.
  envoy->Disband(false, true);
  for (u8 d = 0; d < kDirectionCount; ++d) At(Near(city, d)).LandTypeAssign(kLandPlain);
  const CMapPoint one = Near(city, kDirectionSouthWest);
  envoy = EnvoyWithOrder(kUnitActionAlliance, one);
  EXPECT_EQ(envoy->ExecuteOrder(), 0);
  EXPECT_EQ(envoy->Position(), one);  // it never enters the king's city
  ASSERT_EQ(s_negotiations.size(), 1u);
  EXPECT_EQ(s_negotiations[0].envoy, envoy);
  EXPECT_EQ(s_negotiations[0].nation, m_enemy);
  EXPECT_EQ(s_negotiations[0].action, 34u);
  EXPECT_TRUE(envoy->HasActed());
  // After the negotiation the order is replaced by the move home, but the envoy has not left its
  // cell yet; that differs from a refusal, after which it starts walking in the same call.
  EXPECT_TRUE(IsOrderedHome(envoy));
}

TEST_F(EnvoySeasonTest, AKingWhoIsNoLongerKingSendsTheEnvoyHomeWithTheActionsMessage) {
  // The messages do not follow the order of the actions: 38 has 2215 while 39 has 2213.
  const struct {
    u32 action;
    u32 message;
  } cases[] = {{34, 2206}, {35, 2208}, {36, 2210}, {37, 2212}, {38, 2215}, {39, 2213}};
  const CMapPoint start = P(70, 50);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    CAmbassadorUnit* envoy = EnvoyWithOrder(c.action, start);
    // The rank changes after the order was given, so it is ExecuteOrder that must notice it, while
    // the envoy is still far from the city.
    m_enemyKing->KindAssign(CGeneral::kKindGeneral);  // he stepped down
    testing::internal::CaptureStderr();
    EXPECT_EQ(envoy->ExecuteOrder(), 0);
    EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), c.message), 1);
    EXPECT_TRUE(IsOrderedHome(envoy));
    // Being nearer to home than the start shows that the walk back began within the same call.
    EXPECT_LT(MapDistance(envoy->Position(), m_city->Position()), MapDistance(start, m_city->Position()));
    EXPECT_TRUE(s_negotiations.empty());
    envoy->Disband(false, true);
    // The next case needs a king as its target again.
    m_enemyKing->KindAssign(CGeneral::kKindKing);
  }
}

TEST_F(EnvoySeasonTest, AllianceAndMarriageToThePactsTargetAreRefusedOnTheWay) {
  // The pact is written directly, with the envoy's nation as follower. ProposalTests covers the
  // leading side, so both roles bar an alliance with the target.
  m_nation->PactStateField() = CNation::kPactFollows;
  m_nation->SetTarget(m_enemy);
  // With a daughter at hand, the marriage can fail only because of the pact; otherwise the lack of
  // one could stop it as well.
  GiveKingADaughter();
  const struct {
    u32 action;
    u32 message;
  } cases[] = {{34, 2237}, {35, 2238}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    CAmbassadorUnit* envoy = EnvoyWithOrder(c.action, Near(m_enemyCity->Position()));
    testing::internal::CaptureStderr();
    envoy->ExecuteOrder();
    EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), c.message), 1);
    EXPECT_TRUE(IsOrderedHome(envoy));
    EXPECT_TRUE(s_negotiations.empty());
    envoy->Disband(false, true);
  }
  // A threat to the same king is not the pact's concern.
  EnvoyWithOrder(kUnitActionThreat, Near(m_enemyCity->Position()))->ExecuteOrder();
  // Each refusal above left the list empty, so this single entry is the threat.
  EXPECT_EQ(s_negotiations.size(), 1u);
}

TEST_F(EnvoySeasonTest, ChecksOnArrivalRefuseWithoutANegotiation) {
  CNation* third = ThirdNation();
  struct Case {
    const char* what;
    u32 action;
    std::function<void()> setUp;
    u32 message;  // 0: none shown
  };
  const Case cases[] = {
      {"alliance at counter 36", 34, [&] { m_nation->SetTreatyTurnsMutual(m_enemy, 36); }, 2207},
      {"marriage without a daughter", 35, [] {}, 0},
      {"break relations without a treaty", 36, [] {}, 2211},
      {"joint war without a treaty", 38, [] {}, 2216},
      {"joint war with a pact partner",
       38,
       [&] {
         m_nation->SetTreatyTurnsMutual(m_enemy, 10);
         m_nation->FormPact(third);
       },
       2217},
      {"a gift of nothing", 39, [] {}, 2214},
  };
  // Next to the king's city the envoy needs no step to negotiate, so the checks made on arrival
  // decide each case.
  const CMapPoint at = Near(m_enemyCity->Position());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the treaty and the pact are changed by these cases, so only they are reset; the third
    // nation stays for the whole test.
    m_nation->SetTreatyTurnsMutual(m_enemy, 0);
    m_nation->EndPact();
    c.setUp();
    CAmbassadorUnit* envoy = EnvoyWithOrder(c.action, at);
    // gtest allows one stderr capture at a time, so each case must fetch its output before the
    // next one starts.
    testing::internal::CaptureStderr();
    envoy->ExecuteOrder();
    const std::string told = testing::internal::GetCapturedStderr();
    if (c.message) {
      EXPECT_EQ(Shown(told, c.message), 1);
    }
    EXPECT_TRUE(s_negotiations.empty());
    EXPECT_TRUE(IsOrderedHome(envoy));
    EXPECT_NE(envoy->Position(), at);  // it had not moved: the walk home starts at once
    envoy->Disband(false, true);
  }
}

TEST_F(EnvoySeasonTest, AnOrderWithoutTargetOnlyMarksTheEnvoyActed) {
  CAmbassadorUnit* envoy = EnvoyWithOrder(kUnitActionAlliance, P(70, 50));
  // Removes the order that the helper has just set, leaving a launched envoy with nothing to do;
  // it must neither move nor fail.
  envoy->ClearOrder(false);
  EXPECT_EQ(envoy->ExecuteOrder(), 0);
  EXPECT_TRUE(envoy->HasActed());
  EXPECT_EQ(envoy->Position(), P(70, 50));
}

}  // namespace
