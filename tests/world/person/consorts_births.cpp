// Consorts and daughters: their tests and values, making, passing and taking consorts,
// conception at the record limits, births and what they set in the newborn, and faces.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "world/person/life_fixture.h"

namespace {

// Puts a small world into a known state, calls one consort, daughter or general operation on it,
// and compares the records afterwards. Everything goes through the shared g_World, so a test must
// set cities, levels, links and the year before the call that reads them. Conception marks a
// consort with a counter and one of two child flags; a birth then looks for a free record, fills
// it and clears the pregnancy. Results that depend on chance are checked over a range of seeds, or
// replayed from one seed. Messages are caught from the error stream and counted by number.
class ConsortTest : public PersonLifeTest {
 protected:
  // Every person record in use (general records without a city), from the index on.
  static void FillPersons(u32 from = 0) {
    // Records already in use keep their kind, so kings and generals made earlier in a test survive
    // the filling.
    for (u32 i = from; i < kPersonCount; ++i)
      if (g_World.General(i)->IsFreeSlot()) g_World.General(i)->KindAssign(CGeneral::kKindGeneral);
  }
  // Unlike the filling of persons, this overwrites the state of used records too, so a daughter
  // who was a child becomes grown.
  static void FillDaughters() {
    for (u32 i = 0; i < kDaughterCount; ++i) g_World.Daughter(i)->StateAssign(CDaughter::kStateGrown);
  }
  // The king's consort i, expecting a child.
  CWife* PregnantConsort(u8 i, bool son) {
    // Both flags are written, one as the opposite of the other, so the consort expects exactly one
    // child whatever the record held before.
    CWife* w = MakeConsort(i, m_king);
    w->PregnancyAssign(1);
    w->SetExpectsSon(son);
    w->SetExpectsDaughter(!son);
    return w;
  }
};

TEST_F(ConsortTest, ConceptionAtThePersonAndDaughterLimits) {
  CWife* w = MakeConsort(0, m_king);
  // Conceive is called again on a consort who is already pregnant. It has to put the counter back
  // to 5 and choose the child anew, leaving one flag set, not two. The bounds after the loop ask
  // for 11 to 39 sons in 40 draws, so both outcomes must occur.
  int sons = 0;
  for (u32 seed = 1; seed <= 40; ++seed) {
    SeedRandom(seed);
    w->Conceive();
    EXPECT_EQ(w->PregnancyCounter(), 5);
    EXPECT_NE(w->ExpectsSon(), w->ExpectsDaughter());
    sons += w->ExpectsSon() ? 1 : 0;
  }
  EXPECT_GT(sons, 10);
  EXPECT_LT(sons, 40);

  // 499 persons and a son on the way make 500: only daughters from now on.
  FillPersons();
  // The last record is freed again so that the 500th place is held by an unborn son and not by a
  // person. This shows that a child on the way reserves a record before its birth.
  g_World.General(499)->KindAssign(CGeneral::kKindFreeSlot);
  CWife* expecting = PregnantConsort(1, true);
  ASSERT_EQ(CountPersonsInUse(), kPersonCount);
  for (u32 seed = 1; seed <= 20; ++seed) {
    SeedRandom(seed);
    w->Conceive();
    EXPECT_TRUE(w->ExpectsDaughter());
    EXPECT_FALSE(w->ExpectsSon());
  }
  // 199 daughters and one on the way: the conception ends at once.
  FillDaughters();
  g_World.Daughter(199)->StateAssign(CDaughter::kStateFreeSlot);
  // The unborn child moves from the persons' count to the daughters' count, since the flags decide
  // which table she takes a place in.
  expecting->SetExpectsSon(false);
  expecting->SetExpectsDaughter(true);
  // The last loop left w expecting a daughter, who would reserve a place as well. Without ending
  // that pregnancy the count would be 199 + 2 and not the full table of 200.
  w->EndPregnancy();
  ASSERT_EQ(CountDaughtersInUse(), kDaughterCount);
  w->Conceive();
  EXPECT_FALSE(w->IsPregnant());
  EXPECT_FALSE(w->ExpectsSon() || w->ExpectsDaughter());
}

TEST_F(ConsortTest, ChildAbilityAtLevelZeroAndGifted) {
  CWife* w = MakeConsort(0, m_king);
  w->SkillField().Assign(6);
  // Her skill is the technology and the level is 0: 50, and nothing drawn.
  SeedRandom(99);
  // The father's value of 90 has no effect here. The state still being 99 afterwards proves that
  // this path consumes no random number, which matters for replays from a seed.
  EXPECT_EQ(w->ChildAbility(m_city, 6, 90, false), 50u);
  EXPECT_EQ(RandomState(), 99u);
  std::set<u32> gifted;
  for (u32 seed = 1; seed <= 40; ++seed) {
    SeedRandom(seed);
    gifted.insert(w->ChildAbility(m_city, 6, 90, true));
  }
  // Comparing whole sets demands that 40, 50 and 60 all turn up within the 40 seeds and that no
  // other value does.
  EXPECT_EQ(gifted, (std::set<u32>{40, 50, 60}));
  // Another technology: a third of the father's value and 10 to 40.
  for (u32 seed = 1; seed <= 40; ++seed) {
    SeedRandom(seed);
    // With a father's value of 90 the third is 30, and adding 10, 20, 30 or 40 gives the four
    // accepted results.
    const u32 v = w->ChildAbility(m_city, 2, 90, false);
    EXPECT_TRUE(v == 40 || v == 50 || v == 60 || v == 70) << v;
  }
  // At level 200 the value is capped and a high one loses up to 4.
  m_city->TechLevelField(6) = 200;
  for (u32 seed = 1; seed <= 40; ++seed) {
    SeedRandom(seed);
    const u32 v = w->ChildAbility(m_city, 6, 90, false);
    EXPECT_GE(v, 83u);
    EXPECT_LE(v, 100u);
  }
  // No city counts like level 0: the answer is 50 again although the level in m_city is now 200.
  EXPECT_EQ(w->ChildAbility(nullptr, 6, 90, false), 50u);
}

TEST_F(ConsortTest, ASonsFieldsUnderAFixedSeed) {
  // The grandfather sits at index 3, which leaves record 2 free for the newborn. The king's father
  // link of 3 is what the son's grandfather link is later derived from.
  CGeneral* grandfather = MakeGeneral(3, m_city);
  m_king->FatherField() = 3;
  // The king gets a position of his own because the newborn is expected at the city's position,
  // not at his father's.
  m_king->PositionField() = CMapPoint(51, 51);
  CWife* w = PregnantConsort(0, true);
  w->SkillField().Assign(8);
  m_city->TechLevelField(8) = 180;  // medicine: mortality 0 whatever is drawn
  g_World.SeasonField() = 3;
  // A birth adds one to this counter, so 254 must become 255.
  m_nation->ChildrenAtAccessionField() = 254;

  SeedRandom(4242);
  ASSERT_TRUE(w->GiveBirthToSon());
  CGeneral* son = g_World.General(2);
  // Taken directly after the birth, before anything else changes the world; the checks in between
  // only read. The replay at the end has to reach this same sum.
  const std::uint64_t sum = g_World.Checksum();

  EXPECT_FALSE(w->IsPregnant());
  EXPECT_EQ(m_nation->ChildrenAtAccessionField(), 255);
  EXPECT_TRUE(son->IsChild());
  EXPECT_EQ(son->Id(), CGeneral::kIdMadeInPlay);
  EXPECT_EQ(son->Father(), m_king);
  EXPECT_EQ(son->Grandfather(), grandfather);
  EXPECT_EQ(son->CityIndex(), CGeneral::kNoCity);
  EXPECT_EQ(son->Nation(), m_nation);
  EXPECT_EQ(son->Position(), m_city->Position());
  EXPECT_EQ(son->BirthYear(), 1200);
  EXPECT_EQ(son->BirthSeason(), 3);
  EXPECT_EQ(son->ServiceYear(), 1200);
  EXPECT_EQ(son->Mortality(), 0);
  EXPECT_GE(son->Loyalty(), 80);
  EXPECT_LE(son->Loyalty(), 99);
  EXPECT_EQ(son->Merit(), 0);
  EXPECT_LT(son->TroopType(), 4);
  for (u32 i = 0; i < 4; ++i) EXPECT_EQ(son->Proficiency(i), 1);
  EXPECT_STRNE(son->Name(), "");
  EXPECT_GE(son->Face(), 100);  // area 0's men, 100..143, or the culture's 638..640
  EXPECT_EQ(son->TutorIndex(), CGeneral::kNoPerson);
  EXPECT_FALSE(son->IsSonInLaw() || son->IsIncited() || son->IsSentToRecruit());

  // The same seed gives the same son.
  son->Reset();
  // Everything the first birth changed must be put back before the replay: the record, its face,
  // the pregnancy, the flag and the counter at 254. Anything left over could change the draws or
  // the final checksum.
  son->FaceField() = 0;
  w->PregnancyAssign(1);
  w->SetExpectsSon(true);
  m_nation->ChildrenAtAccessionField() = 254;
  SeedRandom(4242);
  ASSERT_TRUE(w->GiveBirthToSon());
  EXPECT_EQ(g_World.Checksum(), sum);
}

TEST_F(ConsortTest, NoFreeRecordNoBirth) {
  FillPersons();
  CWife* w = PregnantConsort(0, true);
  // A birth that finds no record reports false but still ends the pregnancy, so the consort is not
  // left expecting a child who can never be placed.
  EXPECT_FALSE(w->GiveBirthToSon());
  EXPECT_FALSE(w->IsPregnant());
  EXPECT_FALSE(w->ExpectsSon());

  FillDaughters();
  CWife* v = PregnantConsort(1, false);
  EXPECT_FALSE(v->GiveBirthToDaughter());
  EXPECT_FALSE(v->IsPregnant());
  // Neither failed birth may be counted as a child of the nation.
  EXPECT_EQ(m_nation->ChildrenAtAccessionField(), 0);

  // Without a husband a daughter is not born.
  g_World.ResetDaughters(0);
  v->SetHusband(CWife::kNoPerson);
  // BearDaughter is given the record directly, which leaves out the search for a free one. A
  // failure here therefore comes from the missing husband, and the record must remain free.
  EXPECT_FALSE(v->BearDaughter(g_World.Daughter(0)));
  EXPECT_TRUE(g_World.Daughter(0)->IsFreeSlot());
}

class HistoricalBirthTest : public ConsortTest {
 protected:
  void SetUp() override {
    ConsortTest::SetUp();
    // Static values outlive a test, so both are set again here; otherwise a condition turned to 0
    // by one case would carry over to the next.
    s_condition = 1;
    s_educated = nullptr;
    g_PersonLifeServices.m_birthCondition[0] = [] { return s_condition; };
    // The event makes the son itself, in record 40. An ordinary birth uses record 2, so the tests
    // can tell the two ways apart by looking at which record is filled.
    g_PersonLifeServices.m_birthEvent[0] = [] {
      CGeneral* son = g_World.General(40);
      son->KindAssign(CGeneral::kKindChild);
      son->IdField() = 337;
    };
    g_PersonLifeServices.m_educatePrince = [](CGeneral* son) { s_educated = son; };
    // Scenario, king, nation and mother together set the scene in which the first historical birth
    // applies. The tests change one circumstance at a time from here.
    g_World.SetOption(kOptionScenario, 0);
    m_king->IdField() = 32;
    m_nation->CodeField() = 19;
    MakePlayer(m_nation);
    m_mother = PregnantConsort(0, true);
    m_mother->IdField() = 17;
  }
  static inline s32 s_condition = 1;
  static inline CGeneral* s_educated = nullptr;
  CWife* m_mother = nullptr;
};

TEST_F(HistoricalBirthTest, TheEventBringsTheSonAndHeIsEducated) {
  testing::internal::CaptureStderr();
  EXPECT_TRUE(m_mother->GiveBirthToSon());
  const std::string output = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Shown(output, 2073), 1);
  EXPECT_FALSE(m_mother->IsPregnant());
  // The son handed over for education must be the one made by the event, so he has to be found
  // after the event has run.
  EXPECT_EQ(s_educated, g_World.General(40));
  EXPECT_TRUE(g_World.General(2)->IsFreeSlot());  // no ordinary birth
}

TEST_F(HistoricalBirthTest, OtherwiseAnOrdinarySonIsBorn) {
  struct Case {
    const char* name;
    void (*change)();
  };
  // Each case breaks one requirement and leaves the others in place. The event's done mark is bit
  // 50, which lies in the second 32-bit word: index 1, bit 50 - 32 = 18. In the last case record
  // 41 is in use with the id 337 that the event would give its son.
  const Case cases[] = {
      {"the condition fails", [] { s_condition = 0; }},
      {"the event is done", [] { g_World.EventDoneBits()[1] |= 1u << (50 - 32); }},
      {"another scenario", [] { g_World.SetOption(kOptionScenario, 1); }},
      {"the son is already there", [] { g_World.General(41)->IdField() = 337, g_World.General(41)->KindAssign(5); }},
  };
  for (const Case& c : cases) {
    // The framework has already run SetUp once for this test. Running it again for each case gives
    // a fresh world, hooks and pregnancy, so SetUp and TearDown must both bear being repeated.
    SetUp();
    c.change();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(m_mother->GiveBirthToSon()) << c.name;
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(g_World.General(2)->IsChild()) << c.name;
    EXPECT_TRUE(g_World.General(40)->IsFreeSlot()) << c.name;
    // A newborn prince of a player's king is educated too.
    EXPECT_EQ(s_educated, g_World.General(2)) << c.name;
    TearDown();
  }
}

TEST_F(ConsortTest, APlayersNewbornIsNamedEvenWithoutTheDialog) {
  MakePlayer(m_nation);
  CWife* w = PregnantConsort(0, true);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(w->GiveBirthToSon());
  std::string output = testing::internal::GetCapturedStderr();
  const CGeneral* son = g_World.General(2);
  EXPECT_STRNE(son->Name(), "");
  EXPECT_EQ(Shown(output, 2073), 1);
  EXPECT_EQ(Shown(output, 231), 1);
  EXPECT_EQ(Shown(output, 239), 1);

  CWife* v = PregnantConsort(1, false);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(v->GiveBirthToDaughter());
  output = testing::internal::GetCapturedStderr();
  const CDaughter* daughter = g_World.Daughter(0);
  EXPECT_STRNE(daughter->Name(), "");
  EXPECT_EQ(daughter->Mother(), v);
  EXPECT_EQ(daughter->Father(), m_king);
  EXPECT_TRUE(daughter->IsChild());
  EXPECT_EQ(daughter->BirthYear(), 1200);
  EXPECT_EQ(Shown(output, 2074), 1);
  // The son and the daughter are counted together, one each, starting from 0.
  EXPECT_EQ(m_nation->ChildrenAtAccessionField(), 2);

  // A computer king's children are named without a word.
  CWife* u = MakeConsort(2, g_World.General(1));
  u->PregnancyAssign(1);
  u->SetExpectsSon(true);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(u->GiveBirthToSon());
  // An empty capture rules out every message on this path, not just the numbers checked above.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ConsortTest, MakingRemarryingAndPassingConsorts) {
  // Level 5 is raised to 90 so that this technology leads in the king's city; the new consort
  // takes the leading one as her skill.
  m_city->TechLevelField(5) = 90;
  m_king->SetOriginArea(3);
  CWife* w = g_World.FreeWifeSlot();
  ASSERT_EQ(w, g_World.Wife(0));
  w->CreateFor(m_king);
  EXPECT_TRUE(w->IsMarried());
  EXPECT_EQ(w->Husband(), m_king);
  EXPECT_EQ(w->OriginAreaIndex(), 3);
  EXPECT_EQ(w->Skill(), 5);
  EXPECT_EQ(w->Id(), CWife::kIdMadeInPlay);
  // The year of the marriage itself counts as the first, so a new consort has been married for 1
  // year and not 0.
  EXPECT_EQ(w->YearsMarried(), 1);
  EXPECT_GE(w->Face(), 76);  // area 3's women, 76..78, or the culture's 168
  EXPECT_STRNE(w->Name(), "");

  CDaughter* d = MakeDaughter(0, w);
  CGeneral* heir = MakeGeneral(5, m_city);
  // A copy of the text is kept, because the record's name is replaced by the remarriage and has to
  // be compared with what it was.
  const std::string oldName = w->Name();
  g_World.YearField() = 1210;
  // Remarrying reuses the same record: origin and skill stay, while husband, marriage year and
  // name change. Her daughter's record is freed.
  w->RemarryTo(heir);
  EXPECT_EQ(w->Husband(), heir);
  EXPECT_EQ(w->OriginAreaIndex(), 3);
  EXPECT_EQ(w->Skill(), 5);
  EXPECT_EQ(w->MarriageYear(), 1210);
  EXPECT_NE(w->Name(), oldName);
  EXPECT_TRUE(d->IsFreeSlot());

  // A king without consorts leaves his heir a new one when the heir has none.
  CGeneral* other = MakeGeneral(6, m_city);
  m_king->PassConsortsTo(other);
  EXPECT_EQ(other->CountWives(), 1);
  m_king->PassConsortsTo(heir);  // the heir has a wife already
  EXPECT_EQ(heir->CountWives(), 1);
  // One is w, now with the heir, and the other is the consort newly made for the second general.
  // The call for the heir, who already had w, added none.
  EXPECT_EQ(g_World.WifeCount(), 2);
  // Released without an heir.
  heir->PassConsortsTo(nullptr);
  EXPECT_TRUE(w->IsFreeSlot());
  // A free slot does not remarry.
  w->RemarryTo(other);
  EXPECT_TRUE(w->IsFreeSlot());
}

TEST_F(ConsortTest, TakingAnotherMansConsorts) {
  CGeneral* grandfather = MakeGeneral(7, m_city);
  // The links form a line of descent: 7 is the father of 6, 6 of 5 (the taker) and 5 of 9.
  // Consorts whose father is 5, 6 or 9 are thus the taker's daughter, sister and granddaughter.
  CGeneral* father = MakeGeneral(6, m_city);
  father->FatherField() = 7;
  CGeneral* taker = MakeGeneral(5, m_city);
  taker->FatherField() = 6;
  taker->GrandfatherField() = 7;
  CGeneral* sonOfTaker = MakeGeneral(9, m_city);
  sonOfTaker->FatherField() = 5;
  CGeneral* other = MakeGeneral(8, m_enemyCity);
  CWife* plain = MakeConsort(0, other);
  plain->PregnancyAssign(2);
  CDaughter* hers = MakeDaughter(0, plain);
  MakeConsort(1, other, 0, 5);  // his daughter
  MakeConsort(2, other, 0, 6);  // his sister
  MakeConsort(3, other, 0, 9);  // his granddaughter
  CWife* fathers = MakeConsort(4, father);
  CWife* grandfathers = MakeConsort(5, grandfather);
  g_World.YearField() = 1205;

  testing::internal::CaptureStderr();
  // The result is the number of consorts taken. Of the four belonging to the other man, three are
  // barred as the taker's kin, so 1 is left.
  EXPECT_EQ(taker->TakeWivesOf(other, true), 1);
  EXPECT_EQ(Shown(testing::internal::GetCapturedStderr(), 3180), 1);
  EXPECT_EQ(plain->Husband(), taker);
  EXPECT_FALSE(plain->IsPregnant());
  EXPECT_EQ(plain->MarriageYear(), 1205);
  EXPECT_TRUE(hers->IsFreeSlot());
  for (u8 i : {1, 2, 3}) EXPECT_EQ(g_World.Wife(i)->Husband(), other) << int(i);
  // These two are barred by whose consorts they are, not by their own descent: a man does not take
  // those of his father or grandfather.
  EXPECT_EQ(taker->TakeWivesOf(father, false), 0);
  EXPECT_EQ(taker->TakeWivesOf(grandfather, false), 0);
  EXPECT_EQ(fathers->Husband(), father);
  EXPECT_EQ(grandfathers->Husband(), grandfather);

  // A king's consorts taken: his reign's seasons start again.
  CGeneral* king = g_World.General(1);
  MakeConsort(6, king);
  m_enemy->SetReignSeasons(12);
  EXPECT_EQ(taker->TakeWivesOf(king, false), 1);
  EXPECT_EQ(m_enemy->ReignSeasons(), 0);
  // Not when he carries the battle mark, nor out of his city's lists.
  MakeConsort(7, other);
  // Consort 7 was added because those still with the other man are the taker's kin and could not
  // be taken anyway. With her there, a result of 0 must come from the battle mark.
  taker->SetBattleMark(true);
  EXPECT_EQ(taker->TakeWivesOf(other, false), 0);
  // The mark is cleared first, so that the second refusal can only come from his absence from the
  // city's lists.
  taker->SetBattleMark(false);
  m_city->RemoveGeneral(taker);
  EXPECT_EQ(taker->TakeWivesOf(other, false), 0);
}

TEST_F(ConsortTest, StayYearsAgesAndLookups) {
  CWife* w = MakeConsort(0, m_king);
  w->SkillField().Assign(7);
  m_city->TechLevelField(8) = 100;
  EXPECT_EQ(w->StayYears(), 10 + 15);
  // With the husband out of the city's list and without a city index, the 15 years owed to the
  // city fall away and the base of 10 remains.
  m_city->RemoveGeneral(m_king);
  m_king->SetCity(CGeneral::kNoCity);
  EXPECT_EQ(w->StayYears(), 10);
  CDaughter* d = MakeDaughter(0, w, CDaughter::kStateGrown, 1190);
  // The birth year counts as the first year of age: 1200 - 1190 + 1 = 11. Born in 1201, a year
  // ahead of the world's date, she comes out at 0.
  EXPECT_EQ(d->Age(), 11);
  EXPECT_EQ(d->StayAge(), 30);
  m_king->MoveToCity(m_city);
  m_city->TechLevelField(6) = 150;  // scholarship leads: 15
  EXPECT_EQ(d->StayAge(), 15 + 15);
  d->BirthYearField() = 1201;
  EXPECT_EQ(d->Age(), 0);
  EXPECT_TRUE(w->HasDaughter());
  EXPECT_EQ(d->Index(), 0);
  // A daughter outside the world's table has no index; the table's size is returned to say so, and
  // it must not be used to access a record.
  CDaughter outside;
  EXPECT_EQ(outside.Index(), kDaughterCount);

  // The first record with the id answers, and only when it is in use.
  g_World.Wife(3)->IdField() = 40;
  // Record 3 is free but still carries the id 40, so the search stops there and gives null
  // although record 4, in use, has the same id. Once record 3 holds 255 the search reaches record
  // 4.
  CWife* second = MakeConsort(4, m_king);
  second->IdField() = 40;
  EXPECT_EQ(FindWifeById(40), nullptr);
  g_World.Wife(3)->IdField() = 255;
  EXPECT_EQ(FindWifeById(40), second);
  // The stand-in box answers a question with its second button.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(second->Ask("?"));
  testing::internal::GetCapturedStderr();
}

TEST_F(ConsortTest, MarryingADaughter) {
  CWife* mother = MakeConsort(0, m_king, 4);
  CDaughter* d = MakeDaughter(0, mother, CDaughter::kStateGrown);
  d->SetName("공주");
  m_city->TechLevelField(2) = 120;
  CGeneral* suitor = MakeGeneral(5, m_city);

  // Every consort record but the mother's is taken. MarryTo must then fail before it touches the
  // daughter, who keeps her state and name.
  for (u32 i = 1; i < kWifeCount; ++i) g_World.Wife(i)->StateAssign(CWife::kStateMarried);
  EXPECT_EQ(d->MarryTo(suitor), nullptr);
  EXPECT_TRUE(d->IsGrown());
  EXPECT_STREQ(d->Name(), "공주");

  // Frees the records from index 1 on and keeps the mother at 0, as the daughter's origin and
  // family are reached through her.
  g_World.ResetWives(1);
  CWife* consort = d->MarryTo(suitor);
  ASSERT_EQ(consort, g_World.Wife(1));
  EXPECT_STREQ(consort->Name(), "공주");
  EXPECT_EQ(consort->Husband(), suitor);
  EXPECT_EQ(consort->Father(), m_king);
  EXPECT_EQ(consort->OriginAreaIndex(), 4);
  EXPECT_EQ(consort->Skill(), 2);
  EXPECT_TRUE(consort->IsMarried());
  EXPECT_GE(consort->Face(), 79);  // area 4's women, 79..86, or the culture's 168
  // She moves from one table to the other; her old record is freed so that she does not exist
  // twice.
  EXPECT_TRUE(d->IsFreeSlot());
}

// Adds the mother's family and more of the father's kin to the common royal houses, so that both
// sides of the daughter's descent can be tested.
class DaughterMarriageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReconstructWorld();
    h = smallworld::BuildRoyalHouses();
    using smallworld::MakePerson;
    // The mother's line runs through records: her father is 80, and his father link names 81. The
    // uncle's link of 700 lies beyond the 500 records; brothers are recognised by equal links even
    // when the link names nobody.
    CGeneral* x = MakePerson(80, "외조부", CGeneral::kKindGeneral, h.capital, 81);
    MakePerson(81, "외증조", CGeneral::kKindGeneral, h.capital);
    grandson = MakePerson(24, "왕손", CGeneral::kKindGeneral, h.capital, 20, 10);
    uncle = MakePerson(25, "숙부", CGeneral::kKindGeneral, h.capital, 700);
    mother = smallworld::MakeConsort(5, "왕비", h.k, x->Index());
    daughter = smallworld::MakeDaughter(0, "옹주", mother, CDaughter::kStateGrown);
  }
  smallworld::CRoyalHouses h;
  CGeneral* grandson = nullptr;
  CGeneral* uncle = nullptr;
  CWife* mother = nullptr;
  CDaughter* daughter = nullptr;
};

TEST_F(DaughterMarriageTest, MayMarryNoneOfHerFathersKin) {
  struct Case {
    const char* name;
    const CGeneral* suitor;
    bool may;
  };
  const Case cases[] = {
      {"her father's father", h.f, false},
      {"her brother", h.s1, false},
      {"her younger brother", h.s2, false},
      {"her father's brother", h.b, false},
      {"her father's nephew", h.c, false},
      {"her father's son-in-law", h.l, false},
      {"her father's uncle", uncle, false},
      {"her father's grandson", grandson, false},
      {"her mother's father", g_World.General(80), false},
      {"her mother's grandfather", g_World.General(81), false},
      {"her father himself", h.k, false},
      {"a stranger", h.o, true},
      {"a general of another nation", h.g2, true},
      {"none", nullptr, false},
  };
  // A refusal covers blood kin on both sides and the father's son-in-law. No suitor at all is also
  // a refusal, so the question may be asked with null.
  for (const Case& c : cases) EXPECT_EQ(daughter->MayMarry(c.suitor), c.may) << c.name;
}

TEST_F(ConsortTest, PersonsConsortsAndDaughtersSpeak) {
  CWife* w = MakeConsort(0, m_king);
  CDaughter* d = MakeDaughter(0, w);
  testing::internal::CaptureStderr();
  m_king->AnnounceWithEffect1(MessageText(2073), true);
  m_king->AnnounceWithEffect0(MessageText(2074), false);
  w->Say(MessageText(231));
  d->Say(MessageText(239));
  const std::string output = testing::internal::GetCapturedStderr();
  // Four different numbers are used, one for each way of speaking, so a missing or doubled message
  // can be traced to its call.
  for (u32 n : {2073u, 2074u, 231u, 239u}) EXPECT_EQ(Shown(output, n), 1) << n;
}

class FaceTest : public PersonLifeTest {
 protected:
  void SetUp() override {
    PersonLifeTest::SetUp();
    // Area and culture both supply candidates. With a culture that has none, area 3 offers just
    // its own faces and area 14 offers nothing, which makes the expected picks exact.
    g_World.Area(3)->CultureZoneField() = 3;  // a culture without faces of its own
    g_World.Area(14)->CultureZoneField() = 3;
  }
};

TEST_F(FaceTest, PickFaceTakesTheLeastUsedFace) {
  // Area 3: the men's faces 194..203. Those used among the first 250 persons are avoided.
  for (u16 i = 0; i < 9; ++i) {
    // Persons 10 to 18 take the faces 194 to 202, one each, leaving 203 as the one face without a
    // counted user. The pick is then the same for all ten seeds.
    CGeneral* p = MakeGeneral(static_cast<u16>(10 + i), m_city);
    p->FaceField() = static_cast<u16>(194 + i);
  }
  CGeneral* late = MakeGeneral(300, m_city);
  late->FaceField() = 203;  // beyond the first 250: not counted
  CGeneral* newcomer = MakeGeneral(20, m_city);
  newcomer->SetOriginArea(3);
  for (u32 seed = 1; seed <= 10; ++seed) {
    SeedRandom(seed);
    EXPECT_EQ(newcomer->PickFace(), 203);
  }
  // Women of area 3: faces 76..78 among the first 100 consorts.
  MakeConsort(0, m_king, 3)->FaceField() = 76;
  MakeConsort(1, m_king, 3)->FaceField() = 78;
  MakeConsort(150, m_king, 3)->FaceField() = 77;  // beyond the first 100
  CWife* bride = MakeConsort(2, m_king, 3);
  for (u32 seed = 1; seed <= 10; ++seed) {
    SeedRandom(seed);
    // Faces 76 and 78 have one counted user each and 77 has none, as record 150 is not looked at.
    EXPECT_EQ(bride->PickFace(), 77);
  }
}

TEST_F(FaceTest, WithoutCandidatesTheFaceIsZero) {
  CGeneral* p = MakeGeneral(20, m_city);
  CWife* w = MakeConsort(0, m_king);
  for (u8 area : {14, 56, 200}) {
    p->SetOriginArea(area);
    w->OriginAreaField() = area;
    SeedRandom(5);
    EXPECT_EQ(p->PickFace(), 0) << int(area);
    EXPECT_EQ(w->PickFace(), 0) << int(area);
    // With nothing to choose from, no random number may be drawn, so the state is still the seed.
    EXPECT_EQ(RandomState(), 5u) << int(area);
  }
  std::vector<u16> list;
  EXPECT_EQ(FaceCandidatesOfArea(56, list), 0);
  EXPECT_TRUE(list.empty());
}

TEST_F(FaceTest, CandidatesOfAnAreaAndOfACulture) {
  g_World.Area(1)->CultureZoneField() = 1;
  std::vector<u16> list;
  // The area's own 25 faces come first and the culture's 10 follow, which puts the culture's first
  // face at position 25.
  EXPECT_EQ(FaceCandidatesOfArea(1, list), 25 + 10);
  EXPECT_EQ(list.front(), 144);
  EXPECT_EQ(list[25], 649);
  // Culture 1 holds areas 1 and, here, 32 (the faces 400..419) and 38 (169.., shared with 39).
  for (u32 area = 0; area < kAreaCount; ++area) g_World.Area(area)->CultureZoneField() = 0;
  for (u32 area : {1u, 32u, 38u, 39u}) g_World.Area(area)->CultureZoneField() = 1;
  list.clear();
  // Areas 1, 32 and 38 bring 25, 20 and 25 faces and the culture itself 10, 80 in all. Area 39
  // shares the faces of 38 and adds none; the set below confirms that no face is listed twice,
  // which would make it likelier to be picked.
  EXPECT_EQ(FaceCandidatesOfCulture(list, 1), 25 + 10 + 20 + 25);
  EXPECT_EQ(std::set<u16>(list.begin(), list.end()).size(), list.size());
}

}  // namespace
