// Changes of a nation as a whole: relations cut, the fall and the end of the game, culture
// items, a general dismissed, a king's abdication and the princess marriages.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/boxes/GameMessages.h"
#include "events/Events.h"
#include "platform/Platform.h"
#include "world/city/city_fixture.h"
#include "world/map/Road.h"
#include "world/person/Wife.h"

namespace {

// Nations 0 to 3 each get one city and one general of the same index, and general n serves as
// nation n's king. Tests can therefore write General(2) for the king of Nation(2).
class NationChangeTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    // The world is global, so records that a test counts from index 0 are emptied first. Chronicle
    // lines are read by position, and a leftover line would shift Line(0) away from the one under
    // test.
    g_World.ResetWives(0);
    g_World.ResetDaughters(0);
    g_World.ResetRoads(0);
    g_World.Chronicle().Clear();
    g_World.ClearPlayerNations();
    ResetSeasonEventServices();
    s_heir = nullptr;
    // Chronicle checks compare text of the form "M9193", and popup checks count a message by its
    // number. A test that looks for a new message needs its number in this list.
    LoadNumberedMessages({203, 3193, 7540, 7541, 7544, 9193, 9197, 9239, 9241, 9323, 9324, 9386, 10684});
    for (u8 n = 0; n < 4; ++n) {
      CNation* nation = MakeNation(n);
      // Codes run from 20 to 23 while record indexes run from 0 to 3, so a check such as
      // NationCode() == 20 cannot pass by mistaking the index for the code.
      nation->CodeField() = static_cast<u8>(20 + n);
      MakeGeneral(n, MakeCity(n, nation, CMapPoint(static_cast<s16>(30 + 30 * n), 60)));
    }
    m_a = g_World.Nation(0);
    m_b = g_World.Nation(1);
    m_city = g_World.City(0);
    g_World.TurnOrder().Clear();
    // Entry n holds nation n, so nation 0 is known to be in the turn order before a test makes it
    // fall.
    for (u8 n = 0; n < 4; ++n) g_World.TurnOrder().SetEntry(n, n);
  }
  void TearDown() override {
    ResetSeasonEventServices();
    g_World.ClearPlayerNations();
    CityTest::TearDown();
  }

  // The n-th chronicle line's text, empty when there is none.
  static std::string Line(u32 i) {
    const CChronicleEvent* e = g_World.Chronicle().Event(i);
    return e && !e->IsFree() ? e->Text() : "";
  }
  // Twelve generals of the city, better than anyone else in every ability.
  static void MakeElite(CCity* city, u16 first) {
    for (u16 i = first; i < first + 12; ++i) MakeGeneral(i, city, 95, 95, 95);
  }

  // Static because the general-list hook in AbdicationTest is a lambda without captures and cannot
  // reach fixture members. SetUp sets it back to null so that one test's choice does not carry
  // over.
  static inline CGeneral* s_heir = nullptr;
  CNation* m_a = nullptr;
  CNation* m_b = nullptr;
  CCity* m_city = nullptr;
};

// ---- relations ----

TEST_F(NationChangeTest, DetachingLeavesNoTieTowardTheNation) {
  // Two rounds cover both roles in a pact: A leads D in the first and follows D in the second.
  // They share the same records, so the second round sets up every tie again.
  for (int variant = 0; variant < 2; ++variant) {
    for (u8 n = 1; n < 4; ++n) {
      CNation* other = g_World.Nation(n);
      other->SetFriendshipMutual(m_a, 10);
      // The treaty is set before the alliance in this loop, so 30 has to stay within the limit of
      // 36 that holds between nations without an alliance; a larger value would be stored as 0.
      other->SetTreatyTurnsMutual(m_a, 30);
      other->FormAlliance(m_a);
      other->SetStanceToward(m_a, 5);
      m_a->SetStanceToward(other, 4);
    }
    CNation* c = g_World.Nation(2);
    CNation* d = g_World.Nation(3);
    // This comes after the loop because forming an alliance drops a target set on the new ally. It
    // also comes before FormPact, since a follower takes its leader's target: C ends up aiming at
    // A as well.
    m_b->SetTarget(m_a);
    m_b->FormPact(c);  // C follows B against A
    if (variant == 0)
      m_a->FormPact(d);  // A leads D
    else
      d->FormPact(m_a);  // D leads A

    m_a->DetachRelations();

    for (u8 n = 1; n < 4; ++n) {
      const CNation* other = g_World.Nation(n);
      EXPECT_EQ(other->Friendship(m_a), 0) << n;
      EXPECT_EQ(m_a->Friendship(other), 0) << n;
      EXPECT_EQ(other->TreatyTurns(m_a), 0) << n;
      EXPECT_EQ(m_a->TreatyTurns(other), 0) << n;
      EXPECT_FALSE(other->IsAlliedWith(m_a)) << n;
      EXPECT_FALSE(m_a->IsAlliedWith(other)) << n;
      EXPECT_EQ(other->StanceToward(m_a), 0) << n;
      EXPECT_NE(other->Target(), m_a) << n;
      EXPECT_FALSE(other->LeadsPactWith(m_a)) << n;
      EXPECT_FALSE(m_a->LeadsPactWith(other)) << n;
      EXPECT_NE(other->PactLeader(), m_a) << n;
      EXPECT_NE(other->PactFollower(), m_a) << n;
    }
    // A was no member of this pact, just its target. Losing that target must dissolve the pact
    // between B and C too.
    EXPECT_FALSE(m_b->InPact());
    EXPECT_FALSE(c->InPact());
    EXPECT_EQ(m_a->StanceToward(m_b), 4);  // its own stances go with its reset
    // EndPact does nothing when a follower calls it, so both nations call it, whichever of them
    // led in this round.
    m_a->EndPact();
    d->EndPact();
  }
}

// ---- the fall ----

TEST_F(NationChangeTest, AComputerNationFallsToAPlayer) {
  MakePlayer(m_b);
  // A holds items 3 and 4, and B already holds 4. The fall must hand over 3 and merely take 4 away
  // from A.
  m_a->GiveCultureItem(3);
  m_a->GiveCultureItem(4);
  m_b->GiveCultureItem(4);
  g_World.CultureItem(3)->TechnologyField() = CCity::kTechArt;
  g_World.CultureItem(3)->AttributesField() = 5;
  g_World.City(1)->TechLevelField(CCity::kTechArt) = 40;
  CCity* second = MakeCity(5, m_a, CMapPoint(30, 90));
  // A free general who remembers nation 0 as his former nation. The fall must clear that
  // reference, or it would go on pointing at a nation that no longer exists.
  CGeneral* exile = g_World.General(7);
  exile->KindAssign(CGeneral::kKindFree);
  exile->SetFormerNation(0);
  CRoad* road = g_World.Road(0);
  road->SetOwner(0);
  CRoad* other = g_World.Road(1);
  other->SetOwner(1);

  // Popups are written to stderr in these tests, so the output is captured around the call and
  // Shown counts a message number in it.
  testing::internal::CaptureStderr();
  m_a->Fall(m_b, nullptr);
  const std::string out = testing::internal::GetCapturedStderr();

  EXPECT_FALSE(m_a->Exists());
  EXPECT_TRUE(m_city->IsUnowned());
  EXPECT_TRUE(second->IsUnowned());
  EXPECT_TRUE(m_a->Cities().IsEmpty());
  EXPECT_EQ(exile->FormerNationIndex(), CGeneral::kNoNation);
  EXPECT_FALSE(road->InUse());
  EXPECT_TRUE(other->InUse());
  // The item the player lacked passes with its popup; the one he owns stays with nobody.
  EXPECT_TRUE(m_b->OwnsCultureItem(3));
  EXPECT_TRUE(m_b->OwnsCultureItem(4));
  EXPECT_FALSE(m_a->OwnsCultureItem(3) || m_a->OwnsCultureItem(4));
  EXPECT_EQ(Shown(out, 3193), 1);
  // Item 3 carries 5 points of art, and its new owner's city had 40: 40 + 5 = 45.
  EXPECT_EQ(g_World.City(1)->TechLevel(CCity::kTechArt), 45);
  EXPECT_EQ(Shown(out, 203), 1);
  EXPECT_EQ(Line(0), "M9193");
  EXPECT_EQ(g_World.Chronicle().Event(0)->NationCode(), CChronicleEvent::kNoNation);
  EXPECT_EQ(Line(1), "");  // no line of its own for a computer nation
  // Nation 0 sat in entry 0 before the fall. The whole order is searched, so the check also fails
  // if the entry was merely moved.
  for (int i = 0; i < CTurnOrder::kEntries; ++i) EXPECT_NE(g_World.TurnOrder().Entry(i), 0);
  EXPECT_NE(g_World.Phase(), 13);
}

// Three computer nations remain, so the end comes from the count of player nations dropping to 0.
// That case is end kind 1.
TEST_F(NationChangeTest, TheLastPlayerNationsFallEndsTheGame) {
  MakePlayer(m_a);
  testing::internal::CaptureStderr();
  m_a->Fall(nullptr, nullptr);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_World.Phase(), 13);
  EXPECT_EQ(g_World.EndKindField(), 1);
  EXPECT_EQ(g_World.PlayerNationCount(), 0);
  EXPECT_EQ(Line(0), "M9239");  // its own line; no conqueror, no world line
  EXPECT_EQ(g_World.Chronicle().Event(0)->NationCode(), 20);
}

// B is the player. After nations 2 and 3 fall, A and B remain and the game goes on; A's fall
// leaves B alone, which ends it with kind 2 instead of 1.
TEST_F(NationChangeTest, AFallThatLeavesOneNationEndsTheGame) {
  MakePlayer(m_b);
  testing::internal::CaptureStderr();
  g_World.Nation(2)->Fall(m_b, nullptr);
  g_World.Nation(3)->Fall(m_b, nullptr);
  EXPECT_NE(g_World.Phase(), 13);
  m_a->Fall(m_b, nullptr);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_World.Phase(), 13);
  EXPECT_EQ(g_World.EndKindField(), 2);
}

// ---- culture items ----

TEST_F(NationChangeTest, ACultureItemRaisesEveryCityButTheSparedOne) {
  // The item gives 6 points of crafts. Four cities show the cases: one starts at 0, one at 16, one
  // already holds the item in a slot, and one is passed as the spared city.
  CCultureItem* item = g_World.CultureItem(8);
  item->TechnologyField() = CCity::kTechCrafts;
  item->AttributesField() = 6;
  CCity* second = MakeCity(5, m_a, CMapPoint(30, 90));
  CCity* holder = MakeCity(6, m_a, CMapPoint(30, 120));
  holder->CultureItemSlotField(2) = 8;
  CCity* spared = MakeCity(7, m_a, CMapPoint(30, 150));
  second->TechLevelField(CCity::kTechCrafts) = 16;

  // 16 to 22 crosses level 20, announced or not.
  EXPECT_TRUE(m_a->AcquireCultureItem(item, false, true, spared));
  EXPECT_TRUE(m_a->OwnsCultureItem(8));
  EXPECT_EQ(second->TechLevel(CCity::kTechCrafts), 22);
  EXPECT_EQ(m_city->TechLevel(CCity::kTechCrafts), 6);
  // The holder keeps 0 because item 8 already sits in its slot 2, so the gain is not given there a
  // second time.
  EXPECT_EQ(holder->TechLevel(CCity::kTechCrafts), 0);
  EXPECT_EQ(spared->TechLevel(CCity::kTechCrafts), 0);
  // Owned already: nothing.
  EXPECT_FALSE(m_a->AcquireCultureItem(item, true, false, nullptr));
  // A second gain would have made it 28.
  EXPECT_EQ(second->TechLevel(CCity::kTechCrafts), 22);

  m_a->TakeCultureItem(8);
  EXPECT_FALSE(m_a->OwnsCultureItem(8));
  m_a->TakeCultureItem(200);  // no such item: nothing
}

// ---- dismissal ----

TEST_F(NationChangeTest, DismissingAGeneral) {
  MakePlayer(m_a);
  // Generals 20 to 31 fill the top ten places of each ability, which pushes general 10 with his
  // abilities of 10 out of the ranking.
  MakeElite(m_city, 20);
  CGeneral* ordinary = MakeGeneral(10, m_city, 10, 10, 10);
  ordinary->SetLiege(20);
  CGeneral* pupil = g_World.General(11);
  pupil->KindAssign(CGeneral::kKindChild);
  pupil->SetTutor(10);
  // A guard for the checks below: class 4 is the one that gets no chronicle line, so the test
  // would prove nothing if the general had ranked.
  ASSERT_EQ(ordinary->AbilityClass(), 4);

  testing::internal::CaptureStderr();
  m_a->DismissGeneral(ordinary);
  const std::string out = testing::internal::GetCapturedStderr();

  EXPECT_EQ(Shown(out, 7544), 1);
  EXPECT_EQ(Shown(out, 9386), 1);
  EXPECT_EQ(Line(0), "");  // an ordinary general: no chronicle line
  EXPECT_TRUE(ordinary->IsFree());
  EXPECT_FALSE(m_city->HasGeneral(ordinary));
  EXPECT_EQ(ordinary->LiegeIndex(), CGeneral::kNoPerson);
  EXPECT_EQ(ordinary->FormerNation(), m_a);
  EXPECT_EQ(m_a->GeneralsDismissedField(), 1);

  // One of the best: a line in the nation's chronicle.
  testing::internal::CaptureStderr();
  // General 20 is one of the elite. No line was written for the ordinary general, so this one
  // takes index 0.
  m_a->DismissGeneral(g_World.General(20));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Line(0), "M9324");
  EXPECT_EQ(g_World.Chronicle().Event(0)->Kind(), 2);

  // The counter stops at 255. One more dismissal must not wrap it round to 0.
  m_a->GeneralsDismissedField() = 255;
  testing::internal::CaptureStderr();
  m_a->DismissGeneral(g_World.General(21));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(m_a->GeneralsDismissedField(), 255);
}

TEST_F(NationChangeTest, AComputerNationsGeneralLeavesWithoutASpeech) {
  CGeneral* general = MakeGeneral(10, m_city);
  general->SetLiege(2);  // a liege of another king stays
  testing::internal::CaptureStderr();
  m_a->DismissGeneral(general);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Shown(out, 7544), 0);
  // A general made the same way ranks among the best in PrincessTest, so the missing line is due
  // to the nation being run by the computer, not to his abilities.
  EXPECT_EQ(Line(0), "");
  EXPECT_EQ(general->LiegeIndex(), 2);
  EXPECT_TRUE(general->IsFree());
}

// ---- abdication ----

class AbdicationTest : public NationChangeTest {
 protected:
  void SetUp() override {
    NationChangeTest::SetUp();
    m_king = g_World.General(0);
    m_king->SetName("Old");
    m_heir = MakeGeneral(10, m_city);
    // Father 0 makes him the king's son. The former nation and the incited flag below are set so
    // that the accession can be seen to clear them.
    m_heir->FatherField() = 0;
    m_heir->SetName("Young");
    m_heir->SetFormerNation(2);
    m_heir->SetIncited(true);
    // The scene plays headless; the player names the heir in the general list.
    ASSERT_TRUE(PlatformInit(BackendKind::Headless));
    g_World.SetOption(kOptionMessageSpeed, 0);
    // The hook names the heir only if Abdicate offered him in its list. Otherwise it returns null,
    // which counts as the player choosing nobody, so a test cannot force an unlisted heir.
    g_GameMessageServices.m_generalList = [](CGeneralList& list, bool, int) {
      return list.Find(s_heir) >= 0 ? s_heir : nullptr;
    };
  }
  // The hook is global and would answer for later tests if it stayed. It is removed while the
  // platform still runs, and the base fixture is taken down last, in reverse of SetUp.
  void TearDown() override {
    ResetGameMessageServices();
    PlatformShutdown();
    NationChangeTest::TearDown();
  }
  CGeneral* m_king = nullptr;
  CGeneral* m_heir = nullptr;
};

TEST_F(AbdicationTest, NothingForAComputerNationOrWithoutAnHeir) {
  s_heir = m_heir;
  // Comparing checksums of the world catches a stray change in records that the test does not
  // name.
  const std::uint64_t before = g_World.Checksum();
  m_a->Abdicate();
  EXPECT_EQ(g_World.Checksum(), before);

  MakePlayer(m_a);
  s_heir = nullptr;
  // A new baseline, because making A a player may itself alter the world between the two halves.
  const std::uint64_t player = g_World.Checksum();
  m_a->Abdicate();
  EXPECT_EQ(g_World.Checksum(), player);
}

TEST_F(AbdicationTest, TheHeirTakesTheThrone) {
  MakePlayer(m_a);
  s_heir = m_heir;
  // The king of C is the heir's brother.
  g_World.General(2)->FatherField() = 0;
  CNation* c = g_World.Nation(2);
  // Friendship starts at 3 and must reach 5 in both directions, a gain of 2 for the kinship. B's
  // king is no kin of the heir, so B stays at 0.
  c->SetFriendshipMutual(m_a, 3);
  m_a->ReignSeasonsField() = 12;

  testing::internal::CaptureStderr();
  m_a->Abdicate();
  const std::string out = testing::internal::GetCapturedStderr();

  EXPECT_EQ(m_a->KingId(), 10);
  EXPECT_TRUE(m_heir->IsKing());
  EXPECT_TRUE(m_king->IsGeneral());
  EXPECT_STREQ(m_a->PredecessorName(), "Old");
  // The relation has to be worked out while the old king still reigns. Once crowned, the heir
  // would be measured against himself, which gives 0.
  EXPECT_EQ(m_a->SuccessionRelationField(), 1);  // a son
  EXPECT_EQ(m_a->ReignSeasons(), 0);
  EXPECT_EQ(m_a->AccessionYearField(), 1200);
  EXPECT_EQ(m_heir->FormerNationIndex(), CGeneral::kNoNation);
  EXPECT_FALSE(m_heir->IsIncited());
  EXPECT_EQ(c->Friendship(m_a), 5);
  EXPECT_EQ(m_a->Friendship(c), 5);
  EXPECT_EQ(m_b->Friendship(m_a), 0);
  // The nation's own line, kind 2, is written before the line of kind 1, so the indexes below
  // depend on that order.
  EXPECT_EQ(Line(0), "M9241");
  EXPECT_EQ(g_World.Chronicle().Event(0)->Kind(), 2);
  EXPECT_EQ(Line(1), "M9197");
  EXPECT_EQ(g_World.Chronicle().Event(1)->Kind(), 1);
  EXPECT_EQ(Shown(out, 10684), 1);
  EXPECT_EQ(m_city->Lord(), m_heir);
}

// ---- princesses ----

class PrincessTest : public NationChangeTest {
 protected:
  void SetUp() override {
    NationChangeTest::SetUp();
    // Areas 0 to 6 get culture zones 0 to 6 and the rest get zone 0. A person's origin area from 0
    // to 6 thus equals his zone.
    for (u32 i = 0; i < kAreaCount; ++i) g_World.Area(i)->CultureZoneField() = static_cast<u8>(i < 7 ? i : 0);
    m_king = g_World.General(0);
    m_consort = g_World.Wife(0);
    m_consort->Clear();
    m_consort->SetHusband(0);
    m_consort->StateAssign(CWife::kStateMarried);
    m_consort->SetOriginArea(0);
    m_daughter = g_World.Daughter(0);
    m_daughter->Clear();
    // The daughter's mother is wife record 0, the king's consort set up above, which links her to
    // the king of nation 0.
    m_daughter->SetMother(0);
    m_daughter->StateAssign(CDaughter::kStateGrown);
    m_daughter->BirthYearField() = 1180;
    m_daughter->SetName("Princess");
    m_suitor = MakeGeneral(10, m_city);
    m_suitor->LoyaltyField().Assign(40);
  }
  CGeneral* m_king = nullptr;
  CWife* m_consort = nullptr;
  CDaughter* m_daughter = nullptr;
  CGeneral* m_suitor = nullptr;
};

TEST_F(PrincessTest, MarriageLoyaltyByCultureDistance) {
  struct Case {
    u8 area;
    u8 loyalty;
    u8 expected;
  };
  // The same zone adds 30, so 40 becomes 70. Zone 4 adds 58, so 40 becomes 98, while 60 + 58 = 118
  // is held at 100.
  const Case cases[] = {{0, 40, 70}, {4, 40, 98}, {4, 60, 100}};
  for (const Case& c : cases) {
    // The previous marriage used up the daughter's record and marked the suitor as a son-in-law,
    // so both are restored before the next case.
    m_daughter->StateAssign(CDaughter::kStateGrown);
    m_daughter->SetMother(0);
    m_suitor->SetOriginArea(c.area);
    m_suitor->LoyaltyField().Assign(c.loyalty);
    m_suitor->SetSonInLaw(false);
    m_suitor->SetIncited(true);
    ASSERT_TRUE(m_a->CanMarryPrincess(m_suitor));
    m_a->MarryPrincess(m_suitor, m_daughter);
    EXPECT_EQ(m_suitor->Loyalty(), c.expected) << int(c.area);
    EXPECT_TRUE(m_suitor->IsSonInLaw());
    EXPECT_FALSE(m_suitor->IsIncited());
    EXPECT_TRUE(m_daughter->IsFreeSlot());
    // The marriage put the princess into a consort record. Clearing from 1 removes her and keeps
    // record 0, the king's consort and the next case's mother.
    for (u32 i = 1; i < kWifeCount; ++i) g_World.Wife(i)->Clear();
  }
}

TEST_F(PrincessTest, APlayersMarriageIsToldAndWritten) {
  MakePlayer(m_a);
  testing::internal::CaptureStderr();
  m_a->MarryPrincess(m_suitor, m_daughter);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Shown(out, 7540), 1);
  EXPECT_EQ(Shown(out, 7541), 1);
  ASSERT_NE(m_suitor->AbilityClass(), 4);  // among the best of a small world
  EXPECT_EQ(Line(0), "M9323");
  // Record 0 belongs to the king's consort, so the princess moves into 1, the first free one, and
  // takes her name along.
  const CWife* wife = g_World.Wife(1);
  EXPECT_EQ(wife->HusbandIndex(), 10);
  EXPECT_STREQ(wife->Name(), "Princess");
}

TEST_F(PrincessTest, WithEveryConsortRecordInUseNothingHappens) {
  // Record 0 is in use already, so the loop starts at 1 and leaves no free record for a new
  // consort.
  for (u32 i = 1; i < kWifeCount; ++i) {
    g_World.Wife(i)->SetHusband(2);
    g_World.Wife(i)->StateAssign(CWife::kStateMarried);
  }
  EXPECT_FALSE(m_a->CanMarryOffPrincess());
  const std::uint64_t before = g_World.Checksum();
  m_a->MarryPrincess(m_suitor, m_daughter);
  EXPECT_EQ(g_World.Checksum(), before);

  // A single free record, even far down the table, is enough to allow a marriage again.
  g_World.Wife(199)->Clear();
  EXPECT_TRUE(m_a->CanMarryOffPrincess());
}

}  // namespace
