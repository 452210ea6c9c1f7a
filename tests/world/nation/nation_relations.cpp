// The nation record's behaviour: identity and lookup, friendship, treaty counters and their
// limits, alliances, truces and broken treaties, joint pacts, stances by record, and the
// queries over its cities and persons.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "world/text/message_fixture.h"
#include "world/Queries.h"

namespace {

using namespace smallworld;

class NationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReconstructWorld();
    h = BuildRoyalHouses();
    goryeo = MakeNation(2, "고려", 90, 0);  // another culture sphere, no city
    MakePerson(90, "고려왕", CGeneral::kKindKing, nullptr);
    freeSlot = g_World.Nation(5);
  }
  CRoyalHouses h;
  CNation* goryeo = nullptr;
  CNation* freeSlot = nullptr;
};

TEST_F(NationTest, IdentityAndFreeSlot) {
  u8 out = 0;
  EXPECT_EQ(h.jin->Index(out), 1);
  EXPECT_EQ(out, 1);
  EXPECT_EQ(g_World.Nation(kNationCount)->Index(), 80);
  EXPECT_EQ(h.song->King(), h.k);
  EXPECT_EQ(h.song->Capital(), h.capital);
  EXPECT_EQ(goryeo->Capital(), nullptr);  // the king has no city

  ASSERT_FALSE(freeSlot->Exists());
  freeSlot->TargetField() = 1;
  EXPECT_EQ(freeSlot->King(), nullptr);
  EXPECT_EQ(freeSlot->Capital(), nullptr);
  EXPECT_EQ(freeSlot->Target(), nullptr);
  EXPECT_EQ(freeSlot->CityCount(), 0);
  EXPECT_EQ(freeSlot->GeneralCount(), 0);
  EXPECT_EQ(freeSlot->SoldierCount(), 0u);
  EXPECT_FALSE(freeSlot->IsPlayer());

  EXPECT_FALSE(h.song->IsPlayer());
  g_World.AddPlayerNation(h.song);
  EXPECT_TRUE(h.song->IsPlayer());

  h.song->SetTarget(h.jin);
  EXPECT_EQ(h.song->Target(), h.jin);
  EXPECT_EQ(h.song->TargetIndex(), 1);
  h.song->SetTarget(nullptr);
  EXPECT_EQ(h.song->TargetIndex(), 80);
  freeSlot->SetTarget(h.jin);
  EXPECT_EQ(freeSlot->TargetIndex(), 1);  // unchanged
}

TEST_F(NationTest, FindNationByCodeStopsAtTheFirstRecord) {
  EXPECT_EQ(FindNationByCode(1), h.jin);
  // Reset records carry code 255; the first of them is a free slot and hides the rest.
  EXPECT_EQ(FindNationByCode(255), nullptr);
  freeSlot->CodeField() = 7;
  MakeNation(9, "요", 91, 2)->CodeField() = 7;
  EXPECT_EQ(FindNationByCode(7), nullptr);
  freeSlot->KingIdField() = 92;
  EXPECT_EQ(FindNationByCode(7), freeSlot);
}

TEST_F(NationTest, Friendship) {
  h.song->SetFriendship(h.jin, 9);
  EXPECT_EQ(h.song->Friendship(h.jin), 9);
  EXPECT_EQ(h.jin->Friendship(h.song), 0);  // each nation keeps its own word
  h.song->SetFriendship(h.jin, 0x10003);  // read as 16 bits: 3
  EXPECT_EQ(h.song->Friendship(h.jin), 3);
  h.song->SetFriendship(h.jin, 40);
  EXPECT_EQ(h.song->Friendship(h.jin), 15);
  h.song->ReduceFriendship(h.jin, 20);
  EXPECT_EQ(h.song->Friendship(h.jin), 0);
  h.song->AddFriendship(h.jin, 0xFFFFFFFFu);
  EXPECT_EQ(h.song->Friendship(h.jin), 15);
  // The other bits of the word are untouched.
  EXPECT_EQ(h.song->RelationWord(1), 15);

  h.song->SetFriendshipMutual(h.jin, 6);
  h.song->AddFriendshipMutual(h.jin, 4);
  h.jin->ReduceFriendshipMutual(h.song, 3);
  EXPECT_EQ(h.song->Friendship(h.jin), 7);
  EXPECT_EQ(h.jin->Friendship(h.song), 7);
  // The mutual forms need the other to exist; nothing at all from a nation that does not.
  h.song->SetFriendshipMutual(freeSlot, 5);
  EXPECT_EQ(h.song->Friendship(freeSlot), 0);
  h.song->SetFriendship(freeSlot, 5);
  EXPECT_EQ(h.song->Friendship(freeSlot), 5);
  freeSlot->SetFriendship(h.song, 5);
  EXPECT_EQ(freeSlot->RelationWord(0), 0);
  h.song->SetFriendship(nullptr, 5);
  EXPECT_EQ(h.song->Friendship(nullptr), 0);
}

TEST_F(NationTest, TreatyTurnsLimitedByAlliance) {
  struct Case {
    const char* name;
    bool allied;
    s32 set;
    u8 stored;
  };
  const std::vector<Case> sets = {
      {"36 between non-allies", false, 36, 36},  {"50 above the limit 36", false, 50, 0},
      {"below 0", false, -1, 0},                 {"50 between allies", true, 50, 50},
      {"120 between allies", true, 120, 120},    {"121 above the limit 120", true, 121, 0},
  };
  for (const Case& c : sets) {
    h.song->EndAllianceWith(h.jin);
    if (c.allied) h.song->FormAlliance(h.jin);
    EXPECT_EQ(h.song->TreatyLimit(h.jin), c.allied ? 120 : 36) << c.name;
    h.song->SetTreatyTurns(h.jin, 7);
    h.song->SetTreatyTurns(h.jin, c.set);
    EXPECT_EQ(h.song->TreatyTurns(h.jin), c.stored) << c.name;
  }
  struct AddCase {
    const char* name;
    bool allied;
    s32 counter;
    u32 add;
    u8 result;
  };
  const std::vector<AddCase> adds = {
      {"20 + 36 between non-allies", false, 20, 36, 36},
      {"20 + 36 between allies", true, 20, 36, 56},
      {"100 + 36 between allies", true, 100, 36, 120},
      {"0 + 5", false, 0, 5, 5},
  };
  for (const AddCase& c : adds) {
    h.song->EndAllianceWith(h.jin);
    if (c.allied) h.song->FormAlliance(h.jin);
    h.song->SetTreatyTurns(h.jin, c.counter);
    h.song->AddTreatyTurns(h.jin, c.add);
    EXPECT_EQ(h.song->TreatyTurns(h.jin), c.result) << c.name;
  }
  // A counter of 80 left from an alliance that has since ended falls to 36 at the next gain.
  h.song->FormAlliance(h.jin);
  h.song->SetTreatyTurns(h.jin, 80);
  h.song->EndAllianceWith(h.jin);
  EXPECT_EQ(h.song->TreatyTurns(h.jin), 80);
  h.song->AddTreatyTurns(h.jin, 1);
  EXPECT_EQ(h.song->TreatyTurns(h.jin), 36);

  h.song->ReduceTreatyTurnsMutual(h.jin, 50);
  EXPECT_EQ(h.song->TreatyTurns(h.jin), 0);
  // Both must exist to set or add.
  h.song->SetTreatyTurns(freeSlot, 10);
  h.song->AddTreatyTurns(freeSlot, 10);
  EXPECT_EQ(h.song->TreatyTurns(freeSlot), 0);
  EXPECT_EQ(h.song->TreatyLimit(freeSlot), 0);
  h.song->SetTreatyTurnsMutual(h.jin, 30);
  EXPECT_EQ(h.jin->TreatyTurns(h.song), 30);
  h.song->AddTreatyTurnsMutual(h.jin, 10);
  EXPECT_EQ(h.jin->TreatyTurns(h.song), 36);
  EXPECT_EQ(h.song->TreatyTurns(h.jin), 36);
  // The counter never spills into friendship or the alliance bit.
  h.song->SetFriendship(h.jin, 15);
  EXPECT_EQ(h.song->RelationWord(1), 15 | (36 << 4));
}

TEST_F(NationTest, TreatyTurnsLeftBySphere) {
  struct Case {
    CNation* other;
    u8 counter;
    u8 divisor;
    u8 left;
  };
  const std::vector<Case> cases = {
      {h.jin, 5, 1, 5}, {goryeo, 5, 2, 3}, {goryeo, 36, 2, 18}, {goryeo, 0, 2, 0}, {h.jin, 0, 1, 0},
  };
  for (const Case& c : cases) {
    h.song->SetTreatyTurns(c.other, c.counter);
    EXPECT_EQ(h.song->TreatyDivisor(c.other), c.divisor);
    EXPECT_EQ(h.song->TreatyTurnsLeft(c.other), c.left) << int(c.counter);
  }
  EXPECT_TRUE(h.song->SameGroup(h.jin));
  EXPECT_FALSE(h.song->SameGroup(goryeo));
  EXPECT_EQ(h.song->TreatyDivisor(freeSlot), 0);
  EXPECT_EQ(h.song->TreatyTurnsLeft(freeSlot), 0);
}

TEST_F(NationTest, TreatiesHostilityTrucesAndBreaks) {
  EXPECT_TRUE(h.song->IsHostileTo(h.jin));
  EXPECT_FALSE(h.song->IsHostileTo(h.song));
  EXPECT_FALSE(h.song->IsHostileTo(nullptr));
  EXPECT_TRUE(h.song->IsHostileTo(freeSlot));

  h.song->SetTarget(h.jin);
  h.jin->SetTarget(h.song);
  h.song->SetTreatyTurns(h.jin, 10);
  EXPECT_EQ(h.song->MakeTruce(h.jin), 1);
  EXPECT_EQ(h.song->TargetIndex(), 80);
  EXPECT_EQ(h.jin->TargetIndex(), 80);
  EXPECT_EQ(h.song->TreatyTurns(h.jin), 36);  // 10 + 36, at the limit
  EXPECT_EQ(h.jin->TreatyTurns(h.song), 36);
  EXPECT_TRUE(h.song->HasTreatyWith(h.jin));
  EXPECT_FALSE(h.song->IsHostileTo(h.jin));
  EXPECT_EQ(h.song->MakeTruce(freeSlot), 0);

  // A broken treaty leaves both hostile, even while the alliance bits stay.
  h.song->FormAlliance(h.jin);
  EXPECT_TRUE(h.song->IsAlliedWith(h.jin));
  EXPECT_TRUE(h.jin->IsAlliedWith(h.song));
  EXPECT_EQ(h.song->BreakTreaty(h.jin), 1);
  EXPECT_TRUE(h.song->IsAlliedWith(h.jin));
  EXPECT_TRUE(h.song->IsHostileTo(h.jin));
  EXPECT_TRUE(h.jin->IsHostileTo(h.song));
  EXPECT_EQ(h.song->BreakTreaty(nullptr), 0);

  EXPECT_EQ(h.song->EndAllianceWith(h.jin), 1);
  EXPECT_FALSE(h.song->IsAlliedWith(h.jin));
  EXPECT_FALSE(h.jin->IsAlliedWith(h.song));
  EXPECT_EQ(h.song->EndAllianceWith(h.song), 0);
  EXPECT_EQ(h.song->EndAllianceWith(freeSlot), 0);
}

TEST_F(NationTest, AllianceDropsTargetsBothWays) {
  h.song->SetTarget(h.jin);
  h.jin->SetTarget(goryeo);
  h.song->FormAlliance(h.jin);
  EXPECT_EQ(h.song->TargetIndex(), 80);
  EXPECT_EQ(h.jin->TargetIndex(), 2);  // its target was another nation
  EXPECT_EQ(h.song->RelationWord(1), 1u << 12);
  EXPECT_FALSE(h.song->IsAlliedWith(h.song));
  h.song->FormAlliance(freeSlot);
  EXPECT_EQ(h.song->RelationWord(5), 0);
}

TEST_F(NationTest, BreakingATreatyEndsAPactEitherWay) {
  h.jin->SetTarget(goryeo);
  h.jin->FormPact(h.song);
  EXPECT_TRUE(h.jin->LeadsPactWith(h.song));
  EXPECT_EQ(h.song->TargetIndex(), 2);  // the follower takes the leader's target
  h.song->BreakTreaty(h.jin);          // the follower breaks with its leader
  EXPECT_FALSE(h.jin->InPact());
  EXPECT_FALSE(h.song->InPact());

  h.song->FormPact(h.jin);
  h.song->BreakTreaty(h.jin);  // the leader breaks with its follower
  EXPECT_FALSE(h.song->InPact());
  EXPECT_FALSE(h.jin->InPact());
}

TEST_F(NationTest, JointPacts) {
  CNation* liao = MakeNation(3, "요", 93, 2);
  h.song->SetTarget(goryeo);
  h.song->FormPact(h.jin);
  EXPECT_EQ(h.song->PactState(), CNation::kPactLeads);
  EXPECT_EQ(h.song->PactFollower(), h.jin);
  EXPECT_EQ(h.song->PactLeader(), nullptr);
  EXPECT_EQ(h.jin->PactState(), CNation::kPactFollows);
  EXPECT_EQ(h.jin->PactLeader(), h.song);
  EXPECT_EQ(h.jin->Target(), goryeo);
  EXPECT_FALSE(h.jin->LeadsPactWith(h.song));

  // A second follower releases the first before the new pact is set.
  h.song->FormPact(liao);
  EXPECT_EQ(h.jin->PactState(), 0);
  EXPECT_EQ(h.jin->PactPartner(), 80);
  EXPECT_EQ(h.jin->TargetIndex(), 80);
  EXPECT_TRUE(h.song->LeadsPactWith(liao));
  EXPECT_EQ(liao->Target(), goryeo);

  // A follower ending a pact changes nothing.
  liao->EndPact();
  EXPECT_TRUE(h.song->LeadsPactWith(liao));
  h.song->EndPact();
  EXPECT_FALSE(h.song->InPact());
  EXPECT_FALSE(liao->InPact());
  EXPECT_EQ(h.song->PactPartner(), 80);

  // A state without a partner names nobody.
  h.song->PactStateField() = CNation::kPactLeads;
  EXPECT_EQ(h.song->PactFollower(), nullptr);
}

TEST_F(NationTest, StancesByRecord) {
  h.song->SetStanceToward(h.jin, 7);
  EXPECT_EQ(h.song->StanceToward(h.jin), 6);  // a stored 7 reads as 6
  EXPECT_EQ(h.song->Stance(1), 6);
  h.song->SetStanceToward(goryeo, 3);
  h.song->ClearStanceToward(h.jin);
  EXPECT_EQ(h.song->StanceToward(h.jin), 0);
  EXPECT_EQ(h.song->StanceToward(goryeo), 3);
  EXPECT_EQ(h.song->StanceToward(nullptr), 0);
  h.song->SetStanceToward(nullptr, 5);
  h.song->SetStanceToward(g_World.Nation(kNationCount), 5);
  for (u32 i = 0; i < CNation::kStanceBytes; ++i) EXPECT_EQ(h.song->StanceByteField(i), i < 2 ? 0x04 : 0) << i;
}

TEST_F(NationTest, TotalsOverCitiesAndArmies) {
  // Song: the king and nine generals in its capital.
  EXPECT_EQ(h.song->GeneralCount(), 9);
  EXPECT_EQ(h.jin->GeneralCount(), 1);
  CNation* empty = MakeNation(4, "빈나라", 94, 1);
  CCity* bare = MakeCity(4, "빈성", empty, CMapPoint(70, 70));
  EXPECT_EQ(empty->GeneralCount(), -1);
  EXPECT_EQ(empty->CityCount(), 1);
  EXPECT_FALSE(empty->HasUnits());

  // An army sent out of the capital, led by a general.
  CArmyUnit* army = g_World.ArmyUnit(7);
  army->CultureField().Assign(1);
  army->GeneralField() = 22;
  army->TroopSlot(0).SoldiersField().Assign(300);
  army->TroopSlot(3).SoldiersField().Assign(200);
  h.capital->AddUnit(army);
  h.capital->SoldiersField() = 1000;
  h.capital->WoundedField() = 50;
  h.capital->GoldField() = 40000;
  h.capital->FoodRef() = 30000;
  CCity* second = MakeCity(3, "낙양", h.song, CMapPoint(14, 10));
  second->SoldiersField() = 500;
  second->WoundedField() = 5;
  second->GoldField() = 40000;
  second->FoodRef() = 1;
  EXPECT_EQ(h.song->GeneralCount(), 10);  // the army's leader counts once more
  EXPECT_EQ(h.song->SoldierCount(), 2000u);
  EXPECT_EQ(h.song->WoundedCount(), 55u);
  EXPECT_EQ(h.song->TroopCount(), 2055u);
  EXPECT_EQ(h.song->GoldTotal(), 80000u);  // beyond 16 bits
  EXPECT_EQ(h.song->FoodTotal(), 30001u);
  EXPECT_TRUE(h.song->HasUnits());

  // A unit inside its home city counts as the city's units too.
  CWorkUnit* work = g_World.WorkUnit(1);
  work->CultureField().Assign(1);
  work->GeneralField() = 94;
  MakePerson(94, "빈왕", CGeneral::kKindKing, bare);
  EXPECT_TRUE(empty->HasUnits());

  // Regions of its cities, each once.
  g_World.Map().Cell(CMapPoint(10, 10)).AreaAssign(3);
  g_World.Map().Cell(CMapPoint(14, 10)).AreaAssign(3);
  CTypedPtrList<CArea> areas;
  EXPECT_EQ(h.song->CollectAreas(areas), 1);
  EXPECT_EQ(areas.GetAt(0), g_World.Area(3));
  g_World.Map().Cell(CMapPoint(14, 10)).AreaAssign(4);
  EXPECT_EQ(h.song->CollectAreas(areas), 2);
}

TEST_F(NationTest, PersonsOfTheNation) {
  for (auto [p, politics, battle, wits] : std::vector<std::tuple<CGeneral*, u32, u32, u32>>{
           {h.f, 50, 50, 50}, {h.b, 80, 20, 50}, {h.s1, 30, 90, 40}, {h.c, 60, 60, 30}, {h.o, 90, 10, 10}}) {
    p->SetPolitics(politics);
    p->SetBattle(battle);
    p->SetWits(wits);
  }
  EXPECT_EQ(h.song->BestGeneralInCapital(nullptr), h.s1);  // 160
  EXPECT_EQ(h.song->BestGeneralInCapital(h.s1), h.f);      // 150, the first of three equals
  EXPECT_EQ(h.song->StrongestGeneral(nullptr, nullptr), h.s1);
  EXPECT_EQ(h.song->StrongestGeneral(h.s1, h.f), h.b);
  EXPECT_EQ(freeSlot->StrongestGeneral(nullptr, nullptr), nullptr);

  // Politics × 100 + age: o (90) wins; aged at least 25 only, o is too young.
  EXPECT_EQ(h.song->BestPersonByPolitics(kPersonQueryInUse | kPersonQueryKindGeneral, 0), h.o);
  h.o->SetBirthYear(1180);
  EXPECT_EQ(h.song->BestPersonByPolitics(kPersonQueryInUse | kPersonQueryKindGeneral, 25), h.b);
  EXPECT_EQ(h.song->BestPersonByBattle(kPersonQueryInUse, 0), h.s1);
  EXPECT_EQ(h.song->BestPersonByBattle(kPersonQueryInUse, 25), h.c);  // s1 is 21

  EXPECT_TRUE(h.song->IsOwnGeneral(h.s1));
  EXPECT_FALSE(h.song->IsOwnGeneral(h.k));
  EXPECT_FALSE(h.song->IsOwnGeneral(h.s2));  // a child
  EXPECT_FALSE(h.song->IsOwnGeneral(h.g2));

  CGeneralList sons;
  EXPECT_EQ(h.song->CollectKingsSons(sons), 1);
  EXPECT_EQ(sons.GetAt(0), h.s1);
  EXPECT_TRUE(h.song->HasSonGeneral());
  EXPECT_FALSE(h.jin->HasSonGeneral());

  // Only the strongest can stand among the ten best of an ability; every general here does.
  EXPECT_TRUE(h.song->HasRankedGeneral());
  for (u32 i = 0; i < 30; ++i) {
    CGeneral* rival = MakePerson(200 + i, "", CGeneral::kKindGeneral, h.jinCapital);
    rival->SetPolitics(100);
    rival->SetBattle(100);
    rival->SetWits(100);
  }
  EXPECT_FALSE(h.song->HasRankedGeneral());
  EXPECT_TRUE(h.jin->HasRankedGeneral());
}

TEST_F(NationTest, GeneralsByKinship) {
  for (CGeneral* p : {h.f, h.s1}) p->ServiceYearField().Assign(1199);
  h.f->SetBirthYear(1140);  // the oldest royal comes first
  CGeneralList list;
  EXPECT_EQ(h.song->CollectGeneralsByKinship(list, 1, 10, nullptr, nullptr, nullptr, nullptr), 2);
  EXPECT_EQ(list.GetAt(0), h.f);
  EXPECT_EQ(list.GetAt(1), h.s1);
  // Kin come next, then the son-in-law; the four given persons are skipped; n stops early.
  EXPECT_EQ(h.song->CollectGeneralsByKinship(list, 3, 3, h.f, nullptr, nullptr, h.c), 3);
  EXPECT_EQ(list.GetAt(0), h.s1);
  EXPECT_EQ(list.GetAt(1), h.b);
  EXPECT_EQ(list.GetAt(2), h.l);
  EXPECT_EQ(h.song->CollectGeneralsByKinship(list, 5, 0, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(freeSlot->CollectGeneralsByKinship(list, 5, 5, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(NationTest, SuccessionRelationToThePresentKing) {
  CGeneral* grandson = MakePerson(81, "왕손", CGeneral::kKindChild, nullptr, 20, 10);
  struct Case {
    const char* name;
    const CGeneral* p;
    u8 relation;
  };
  const std::vector<Case> cases = {
      {"the king", h.k, 0},   {"son", h.s1, 1},     {"grandson", grandson, 3}, {"father", h.f, 2},
      {"brother", h.b, 6},    {"nephew", h.c, 6},   {"son-in-law", h.l, 6},    {"stranger", h.o, 0},
      {"none", nullptr, 0},
  };
  // The son-in-law is the king's kin (the king is his father-in-law), which is tested first.
  for (const Case& c : cases) EXPECT_EQ(h.song->SuccessionRelation(c.p), c.relation) << c.name;
  h.k->GrandfatherField() = 12;  // as if the brother were his grandfather
  EXPECT_EQ(h.song->SuccessionRelation(h.b), 4);
  EXPECT_EQ(freeSlot->SuccessionRelation(h.s1), 0);
}

TEST_F(NationTest, CultureItemsByRecord) {
  h.song->GiveCultureItem(12);
  EXPECT_TRUE(h.song->OwnsCultureItemRecord(g_World.CultureItem(12)));
  EXPECT_FALSE(h.song->OwnsCultureItemRecord(g_World.CultureItem(13)));
  EXPECT_FALSE(h.song->OwnsCultureItemRecord(g_World.CultureItem(kCultureItemCount)));
  EXPECT_FALSE(h.song->OwnsCultureItemRecord(nullptr));
  EXPECT_FALSE(h.song->LacksCultureItemOf(nullptr));
}

}  // namespace
