// The succession of a dead king: the heir by kinship, ability or the player's choice, what
// the nation records of the change, its relations begun afresh, the revolts of other cities
// and the generals' loyalty toward the new king.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "turn/turn_life_fixture.h"

namespace {

// Kills a king in a small world and checks what becomes of his nation, its neighbours and its
// generals. Some tests call a single step, such as KinshipHeir, AbilityHeir, SuccessionRevolts or
// SuccessionLoyalty, while others run the whole course through Dies and read the messages it
// captured. Kinship rests on matching father and grandfather numbers, so two persons become
// brothers by sharing the number 650. Draws come from one global generator, so a test that depends
// on chance seeds it just before the call, and anything that draws in between would shift the
// result.
class SuccessionTest : public TurnLifeTest {
 protected:
  void SetUp() override {
    TurnLifeTest::SetUp();
    m_king->SetName("Old King");
    m_king->SetBirthYear(1140);
  }
  // Person i, a general of the city, son of the father, of the age.
  static CGeneral* MakeSon(u16 i, CCity* city, CGeneral* father, u32 age) {
    CGeneral* p = MakeAged(i, city, age);
    p->FatherField() = father->Index();
    // The grandfather is copied from the father's record at this moment, so a test that gives the
    // king a father must do so before it makes his sons.
    p->GrandfatherField() = father->FatherIndex();
    return p;
  }
  // Stands in for the player's choice. The list must hold at least one candidate, because the
  // index is the count less one.
  static CGeneral* NameLast(CGeneral*, CNation*, CGeneralList& candidates) {
    return candidates.GetAt(candidates.GetCount() - 1);
  }
  // Friendship 9 with king 1's nation, 3 with any other.
  static u8 ScriptedFriendship(CGeneral*, CGeneral* other) { return other->Index() == 1 ? 9 : 3; }
  // The messages are read back from stderr. GoogleTest allows one stderr capture at a time, so a
  // test must not call this while its own capture is open.
  static std::string Dies(CGeneral* king, CNation* captor = nullptr) {
    testing::internal::CaptureStderr();
    king->Die(captor, false);
    return testing::internal::GetCapturedStderr();
  }
  // A generator state whose first Random(100) draws pass the tests.
  static u32 StateDrawing100(std::vector<bool (*)(u16)> tests) {
    // Tries seeds from 1 upward and takes one draw per test until a draw fails. The fitting seed
    // is set again before returning, so the caller's next draws are the very ones that were
    // tested. If no seed can satisfy the tests, the loop does not end.
    for (u32 seed = 1;; ++seed) {
      SeedRandom(seed);
      bool all = true;
      for (auto test : tests) all = all && test(Random(100));
      if (all) {
        SeedRandom(seed);
        return seed;
      }
    }
  }
};

TEST_F(SuccessionTest, KinshipHeirByRoyalBloodSonshipAndAge) {
  m_king->FatherField() = 650;
  CGeneral* brother = MakeAged(5, m_city, 70);
  brother->FatherField() = 650;
  EXPECT_EQ(KinshipHeir(m_king), brother);  // the only relative

  // A royal son of 20 (2000 + 30 + 20) over a brother of 70 (100 + 70).
  CGeneral* son = MakeSon(6, m_city, m_king, 20);
  // The son scores 2050 against the brother's 170, so age cannot make up for royal blood here.
  EXPECT_EQ(KinshipHeir(m_king), son);
  // A grandson of the same age is royal too, but no son.
  CGeneral* grandson = MakeAged(7, m_city, 20);
  // The link to the king is the grandfather number alone; 651 as father keeps him from counting as
  // a son. At 20 he scores 2020 and stays behind the son's 2050.
  grandson->GrandfatherField() = m_king->Index();
  grandson->FatherField() = 651;
  EXPECT_EQ(KinshipHeir(m_king), son);
  // An older grandson (2000 + 51) passes a son of 20 (2000 + 30 + 20).
  grandson->SetBirthYear(g_World.Year() + 1 - 51);
  // Age counts the birth year as one, hence the + 1 in the birth year above. He is 51 and scores
  // 2051, one point more than the son.
  EXPECT_EQ(KinshipHeir(m_king), grandson);

  // A general who is no relative never inherits by kinship.
  for (CGeneral* p : {brother, son, grandson}) {
    // He leaves the city's list before his record is cleared, so that the list does not keep a
    // blank person.
    m_city->RemoveGeneral(p);
    p->Reset();
  }
  MakeAged(8, m_city, 40);
  EXPECT_EQ(KinshipHeir(m_king), nullptr);
}

TEST_F(SuccessionTest, OfTwoSonsOfOneAgeTheSmallerAbilitiesAndMeritWin) {
  CGeneral* first = MakeSon(5, m_city, m_king, 25);
  CGeneral* second = MakeSon(6, m_city, m_king, 25);
  // The other two abilities are 50 each, so the sum is 160. With equal blood and age the lower
  // weight inherits: 300 × 160 = 48000 loses to 300 × 140 = 42000.
  first->PoliticsField() = 60;  // 300 × 160 + 0
  second->PoliticsField() = 40;  // 300 × 140
  EXPECT_EQ(KinshipHeir(m_king), second);
  first->PoliticsField() = 40;
  second->PoliticsField() = 60;
  EXPECT_EQ(KinshipHeir(m_king), first);
  // Merit weighs one three-hundredth of an ability point.
  second->PoliticsField() = 40;
  first->MeritField().Assign(1);
  // Both ability sums are 140 again, so the weights are 42001 and 42000, and a single point of
  // merit loses the throne.
  EXPECT_EQ(KinshipHeir(m_king), second);
  // All equal: the later one wins when Random(2) is not 0.
  first->MeritField().Assign(0);
  SeedRandom(StateDrawing(2, 1));
  EXPECT_EQ(KinshipHeir(m_king), second);
  SeedRandom(StateDrawing(2, 0));
  EXPECT_EQ(KinshipHeir(m_king), first);
}

TEST_F(SuccessionTest, AbilityHeirCountsTheKingsCultureFourTimes) {
  EXPECT_EQ(AbilityHeir(m_king), nullptr);  // no general
  g_World.Area(1)->CultureZoneField() = 3;
  CGeneral* foreigner = MakeAged(5, m_city, 50);
  foreigner->SetOriginArea(1);
  foreigner->PoliticsField() = foreigner->BattleField() = foreigner->WitsField() = 90;  // 270
  CGeneral* countryman = MakeAged(6, m_city, 31);
  countryman->PoliticsField() = countryman->BattleField() = 30;
  countryman->WitsField() = 10;  // 70 × 4
  // The countryman's 280 beats the foreigner's 270. Unmultiplied he would have only 70, so the
  // result depends on the shared culture.
  EXPECT_EQ(AbilityHeir(m_king), countryman);
  // Equal scores: the older one, then the later one when Random(2) is not 0.
  foreigner->PoliticsField() = foreigner->BattleField() = 100;
  foreigner->WitsField() = 80;  // 280
  // Both now score 280, and the age of 50 against 31 decides without a draw.
  EXPECT_EQ(AbilityHeir(m_king), foreigner);
  // Equal birth years remove the age tie-break too, which leaves the choice to the one draw of
  // Random(2).
  countryman->SetBirthYear(foreigner->BirthYear());
  SeedRandom(StateDrawing(2, 1));
  EXPECT_EQ(AbilityHeir(m_king), countryman);
  SeedRandom(StateDrawing(2, 0));
  EXPECT_EQ(AbilityHeir(m_king), foreigner);
}

TEST_F(SuccessionTest, ARelativeHeirRecordsHisPredecessor) {
  CGeneral* son = MakeSon(5, m_city, m_king, 30);
  // This state and the nation's fields below start at values other than those expected after the
  // death, so each check proves that the succession really wrote the field.
  son->SetIncited(true);
  son->SetFormerNation(1);
  m_nation->ReignSeasonsField() = 12;
  m_nation->AccessionYearField() = 1150;
  m_nation->WarsFoughtField() = 7;
  const std::string out = Dies(m_king);
  EXPECT_EQ(m_nation->King(), son);
  EXPECT_TRUE(son->IsKing());
  EXPECT_EQ(m_nation->SuccessionRelationField(), 1);  // son
  EXPECT_STREQ(m_nation->PredecessorName(), "Old King");
  EXPECT_EQ(m_nation->ReignSeasons(), 0);
  EXPECT_EQ(m_nation->AccessionYearField(), 1200);
  EXPECT_EQ(m_nation->WarsFoughtField(), 0);
  EXPECT_EQ(son->FormerNationIndex(), CGeneral::kNoNation);
  EXPECT_FALSE(son->IsIncited());
  EXPECT_EQ(Shown(out, 202), 1);
  EXPECT_STREQ(g_World.Chronicle().Event(0)->Text(), "M9196");
}

// With no relative the general inherits by ability. The predecessor's name, the relation and the
// reign seasons keep the values set here, and only the accession year among these fields moves,
// from 1150 to 1200.
TEST_F(SuccessionTest, ANonRelativeHeirLeavesThePredecessorFields) {
  CGeneral* general = MakeAged(5, m_city, 40);
  m_nation->SetPredecessorName("Before");
  m_nation->SuccessionRelationField() = 4;
  m_nation->ReignSeasonsField() = 7;
  m_nation->AccessionYearField() = 1150;
  const std::string out = Dies(m_king);
  EXPECT_EQ(m_nation->King(), general);
  EXPECT_STREQ(m_nation->PredecessorName(), "Before");
  EXPECT_EQ(m_nation->SuccessionRelationField(), 4);
  EXPECT_EQ(m_nation->ReignSeasons(), 7);
  EXPECT_EQ(m_nation->AccessionYearField(), 1200);
  EXPECT_EQ(Shown(out, 202), 1);
  EXPECT_FALSE(g_World.HeirlessFlagField());
  EXPECT_EQ(s_chronicleDialogs, 0);
}

TEST_F(SuccessionTest, TheNewReignBeginsEveryRelationAfreshWithoutATreaty) {
  g_DeathServices.m_initialFriendship = ScriptedFriendship;
  g_DeathServices.m_chronicleDialog = CountChronicleDialog;
  CNation* third = MakeNation(2);
  // The third nation needs a king of its own, because the kinship bonus is measured between the
  // new king and the king of the other nation.
  MakeGeneral(2, MakeCity(2, third, CMapPoint(130, 50)));
  // The third nation's king is the heir's brother.
  g_World.General(2)->FatherField() = m_king->Index();
  CGeneral* son = MakeSon(5, m_city, m_king, 30);
  // The two directions start unequal, at 12 and 14, and both end at 9. This shows that the new
  // value comes from the heir's initial friendship and not from the old figures.
  m_nation->SetFriendship(m_enemy, 12);
  m_enemy->SetFriendship(m_nation, 14);
  m_nation->FormAlliance(m_enemy);
  m_nation->SetTreatyTurnsMutual(m_enemy, 90);
  m_nation->SetTreatyTurnsMutual(third, 20);
  // A treaty between the two other nations serves as the control: it must survive while those with
  // the bereaved nation are wiped.
  m_enemy->SetTreatyTurnsMutual(third, 30);
  m_nation->SetTarget(m_enemy);

  Dies(m_king);

  // An assertion, since the relations below are worked out for this heir and would mean nothing
  // under another king.
  ASSERT_EQ(m_nation->King(), son);
  EXPECT_EQ(m_nation->Target(), nullptr);
  EXPECT_EQ(m_nation->Friendship(m_enemy), 9);
  EXPECT_EQ(m_enemy->Friendship(m_nation), 9);
  EXPECT_EQ(m_nation->Friendship(third), 5);  // 3, and 2 for a king who is his kin
  EXPECT_EQ(third->Friendship(m_nation), 5);
  for (CNation* other : {m_enemy, third}) {
    EXPECT_EQ(m_nation->TreatyTurns(other), 0);
    EXPECT_EQ(other->TreatyTurns(m_nation), 0);
    EXPECT_FALSE(m_nation->IsAlliedWith(other));
    EXPECT_FALSE(other->IsAlliedWith(m_nation));
  }
  EXPECT_EQ(m_enemy->TreatyTurns(third), 30);  // not theirs to lose
}

TEST_F(SuccessionTest, APlayersKingWithoutRelativesLosesTheNationToTheComputer) {
  g_DeathServices.m_heirlessNationScene = CountHeirlessScene;
  g_DeathServices.m_chronicleDialog = CountChronicleDialog;
  MakePlayer(m_nation);
  // He is no relative, so he cannot inherit for the player. Once the nation has passed to the
  // computer he takes the throne by ability.
  CGeneral* general = MakeAged(5, m_city, 40);
  const std::string out = Dies(m_king);
  EXPECT_FALSE(m_nation->IsPlayer());
  EXPECT_EQ(m_nation->King(), general);
  EXPECT_TRUE(g_World.HeirlessFlagField());
  EXPECT_EQ(s_heirlessScenes, 1);
  EXPECT_EQ(s_chronicleDialogs, 1);
  EXPECT_EQ(Shown(out, 193), 1);
  EXPECT_EQ(Shown(out, 202), 1);
  // No player is left: the game ends with kind 1.
  EXPECT_EQ(g_World.EndKindField(), 1);
  EXPECT_EQ(g_World.Phase(), 13);
}

TEST_F(SuccessionTest, AnotherPlayerKeepsTheGameGoing) {
  MakePlayer(m_nation);
  // The second player is the only difference that matters to the ending: the first still loses his
  // nation, but the end kind stays 0.
  MakePlayer(m_enemy);
  MakeAged(5, m_city, 40);
  Dies(m_king);
  EXPECT_FALSE(m_nation->IsPlayer());
  EXPECT_TRUE(m_enemy->IsPlayer());
  EXPECT_EQ(g_World.EndKindField(), 0);
}

TEST_F(SuccessionTest, APlayerNamesTheHeirAmongTheRelatives) {
  g_DeathServices.m_successionScene = NameLast;
  g_DeathServices.m_heirlessNationScene = CountHeirlessScene;
  MakePlayer(m_nation);
  MakeSon(5, m_city, m_king, 40);
  MakeAged(6, m_city, 60);  // no relative: no candidate
  CGeneral* younger = MakeSon(7, m_city, m_king, 20);
  const std::string out = Dies(m_king);
  // By kinship score the son of 40 would win, 2070 against 2050. The younger one on the throne
  // therefore shows that the choice of the scene was followed.
  EXPECT_EQ(m_nation->King(), younger);
  EXPECT_TRUE(m_nation->IsPlayer());
  EXPECT_FALSE(g_World.HeirlessFlagField());
  EXPECT_EQ(s_heirlessScenes, 0);
  EXPECT_EQ(Shown(out, 193), 0);
}

TEST_F(SuccessionTest, ALineThatEndsMakesTheNationFall) {
  m_enemy->SetTreatyTurnsMutual(m_nation, 20);
  // The king has no other general, so neither kinship nor ability yields an heir, and the null
  // result goes with the fall of the nation.
  EXPECT_EQ(KingDies(m_king, nullptr), nullptr);
  EXPECT_FALSE(m_nation->Exists());
  EXPECT_TRUE(m_city->IsUnowned());
  // The treaty of 20 turns is read from the enemy's raw relation word by nation index, to show
  // that the survivor keeps no treaty with a nation that is gone.
  EXPECT_EQ(m_enemy->RelationWord(0) & CNation::kTreatyMask, 0);
  const CChronicleEvent* line = g_World.Chronicle().Event(0);
  EXPECT_STREQ(line->Text(), "M9195");
  EXPECT_EQ(line->Kind(), kChronicleWorld);
  EXPECT_EQ(line->NationCode(), CChronicleEvent::kNoNation);
}

TEST_F(SuccessionTest, AConquerorsVictimFallsWithoutTheWorldsLine) {
  Dies(m_king, m_enemy);
  EXPECT_FALSE(m_nation->Exists());
  // The walk stops at the first free entry, so it relies on the used entries standing together
  // from index 0.
  for (u32 i = 0; !g_World.Chronicle().Event(i)->IsFree(); ++i)
    EXPECT_STRNE(g_World.Chronicle().Event(i)->Text(), "M9195") << i;
}

TEST_F(SuccessionTest, AHeirlessPlayerWithoutGeneralsEndsTheGame) {
  MakeGeneral(2, MakeCity(2, MakeNation(2), CMapPoint(130, 50)));  // not the last nation
  MakePlayer(m_nation);
  Dies(m_king);
  EXPECT_FALSE(m_nation->Exists());
  EXPECT_FALSE(m_nation->IsPlayer());
  EXPECT_TRUE(NoPlayerNationLeft());
  EXPECT_EQ(g_World.EndKindField(), 1);
}

TEST_F(SuccessionTest, StoryHeirsComeFirst) {
  // The story heir depends on several conditions together: the scenario, the nation's code, the
  // king's id, the heir's id and an event bit. The test sets all but the bit first, so that the
  // bit alone turns the choice.
  g_World.SetOption(kOptionScenario, 2);
  m_nation->CodeField() = 45;
  m_king->IdField() = 353;
  CGeneral* son = MakeSon(5, m_city, m_king, 30);
  CGeneral* story = MakeAged(6, m_city, 30);
  story->IdField() = 360;
  // Both are 30 years old, so until the event is done the son wins by blood.
  EXPECT_EQ(KinshipHeir(m_king), son);  // bit 34 clear
  // The event bits lie in words of 32, so bit 34 is bit 2 of the second word, the value 4.
  g_World.EventDoneBits()[1] = 1u << (34 - 32);
  EXPECT_EQ(KinshipHeir(m_king), story);
  MakePlayer(m_nation);  // only for a computer king
  EXPECT_EQ(KinshipHeir(m_king), son);
  // The king must be the computer's again, or the story heirs of the next scenario would be passed
  // over as well.
  g_World.RemovePlayerNation(m_nation);

  // Scenario 3: the second story heir when the first is none (here the dying king himself).
  g_World.SetOption(kOptionScenario, 3);
  m_nation->CodeField() = 50;
  m_king->IdField() = 509;
  story->IdField() = 419;
  // Bits 41 and 43 are bits 9 and 11 of the second word. The assignment replaces the whole word,
  // so bit 34 is cleared with it.
  g_World.EventDoneBits()[1] = (1u << (41 - 32)) | (1u << (43 - 32));
  EXPECT_EQ(KinshipHeir(m_king), story);
  // His accession is told by his story, not by message 202.
  const std::string out = Dies(m_king);
  EXPECT_EQ(m_nation->King(), story);
  EXPECT_EQ(Shown(out, 202), 0);
}

// The successor is the king of a nation of eight cities: the capital (his) and seven others.
class RevoltsTest : public SuccessionTest {
 protected:
  void SetUp() override {
    SuccessionTest::SetUp();
    g_DeathServices.m_rebel = RebelTakesHisCity;
    g_World.Area(2)->CultureZoneField() = 6;
    m_king->FatherField() = 650;
    // The array index is the city number. Entries 0 and 1 stay null; the capital is reached
    // through m_city.
    for (u8 i = 2; i <= 8; ++i) m_cities[i] = MakeCity(i, m_nation, CMapPoint(static_cast<s16>(20 * i), 100));
  }
  // The rebel's city leaves the nation.
  static void RebelTakesHisCity(CGeneral* person, bool announce, bool transfer) {
    RecordRebel(person, announce, transfer);
    CCity* city = person->City();
    // The nation is looked up through the city, so the city must leave its list before the owner
    // field is overwritten. kNationCount lies past the last nation index and marks the city as
    // unowned.
    city->OwnerNation()->RemoveCity(city);
    city->OwnerNationField() = kNationCount;
  }
  // A general of the city, of culture zone 6 (distance 6 from the king), abilities 60.
  CGeneral* Foreigner(u16 i, u8 city) {
    CGeneral* p = MakeGeneral(i, m_cities[city], 60, 60, 60);
    p->SetOriginArea(2);
    return p;
  }
  CCity* m_cities[9] = {};
};

TEST_F(RevoltsTest, TheBestGeneralOfAnotherCityMayRebel) {
  // The persons of cities 2 to 4 are each ruled out before any draw: a brother, a bound man, and a
  // city whose lord is the king's son. City 8 has no general. Only cities 5, 6 and 7 consume a
  // draw, which is why three tests are given below.
  Foreigner(10, 2)->FatherField() = 650;      // the king's brother
  Foreigner(11, 3)->SetLiege(m_king->Index());  // bound to him
  MakeSon(12, m_cities[4], m_king, 20);         // the lord is the king's son
  Foreigner(13, 4);
  MakeGeneral(14, m_cities[5], 70, 70, 70);     // distance 0: Chance(0)
  MakeGeneral(15, m_cities[6], 10, 10, 10);     // a weak lord
  // His abilities sum to 180 against the present lord's 30, so he is the city's candidate and is
  // its lord afterwards.
  CGeneral* rebel6 = Foreigner(16, 6);
  CGeneral* rebel7 = Foreigner(17, 7);
  // Draws: city 5 (any), city 6 and city 7 (below 60).
  StateDrawing100({[](u16) { return true; }, [](u16 v) { return v < 60; }, [](u16 v) { return v < 60; }});
  testing::internal::CaptureStderr();
  SuccessionRevolts(m_king, nullptr, m_nation);
  const std::string out = testing::internal::GetCapturedStderr();
  // The first rebel's city left the list while it was walked; the next city still had its turn.
  EXPECT_EQ(s_rebels, (std::vector<CGeneral*>{rebel6, rebel7}));
  EXPECT_EQ(m_cities[6]->Lord(), rebel6);
  EXPECT_EQ(Shown(out, 194), 2);
}

TEST_F(RevoltsTest, NoRevoltForTheStoryHeirs) {
  Foreigner(16, 6);
  g_World.SetOption(kOptionScenario, 3);
  m_king->IdField() = 299;
  g_World.EventDoneBits()[1] = 1u << (41 - 32);
  // A draw of 0 passes every chance above zero, so the empty list comes from the story's exemption
  // and not from luck.
  SeedRandom(StateDrawing(100, 0));
  SuccessionRevolts(m_king, nullptr, m_nation);
  EXPECT_TRUE(s_rebels.empty());
}

TEST_F(RevoltsTest, AKingsDeathSetsThemOff) {
  // With a single relative there is no tie between heirs to draw for, so the first draw is left
  // for the revolt.
  CGeneral* son = MakeSon(5, m_city, m_king, 30);
  CGeneral* rebel = Foreigner(16, 6);
  // The revolts draw first in the succession.
  SeedRandom(StateDrawing(100, 0));
  Dies(m_king);
  EXPECT_EQ(m_nation->King(), son);
  EXPECT_EQ(s_rebels, std::vector<CGeneral*>{rebel});
}

TEST_F(SuccessionTest, LoyaltyTowardTheNewKingFollowsKinship) {
  enum Kind { kGain, kHeavy, kLight, kOther };
  // The numbers 650 and 660 are repeated as literals in the cases below, because their captureless
  // lambdas cannot see this test's variables.
  m_king->FatherField() = 650;
  m_king->GrandfatherField() = 660;
  m_king->PoliticsField() = 40;
  m_king->WitsField() = 40;
  g_World.Area(3)->CultureZoneField() = 2;
  // He is placed in the enemy's city, so the loyalty pass over the king's own generals takes no
  // draw for him. His father 680 makes men with that father the consort's uncles.
  CGeneral* wifesFather = MakeAged(20, m_enemyCity, 60);
  wifesFather->FatherField() = 680;
  MakeConsort(0, m_king, 0, 20);
  struct Case {
    const char* name;
    void (*make)(CGeneral* g, CGeneral* king);
    bool sonInLaw;
    Kind kind;
  };
  // Elder and younger are measured against the king's birth in 1140, so 1130 is elder and 1180
  // younger. The consort's kin count only while the king is flagged a son-in-law; the same brother
  // without the flag falls under kOther.
  const Case cases[] = {
      {"son", [](CGeneral* g, CGeneral* k) { g->FatherField() = k->Index(); }, false, kGain},
      {"grandson", [](CGeneral* g, CGeneral* k) { g->GrandfatherField() = k->Index(); }, false, kGain},
      {"vassal", [](CGeneral* g, CGeneral* k) { g->SetLiege(k->Index()); }, false, kGain},
      {"elder brother", [](CGeneral* g, CGeneral*) { g->FatherField() = 650; g->SetBirthYear(1130); }, false, kHeavy},
      {"nephew", [](CGeneral* g, CGeneral*) { g->FatherField() = 651; g->GrandfatherField() = 650; }, false, kHeavy},
      {"younger brother", [](CGeneral* g, CGeneral*) { g->FatherField() = 650; g->SetBirthYear(1180); }, false, kLight},
      {"uncle", [](CGeneral* g, CGeneral*) { g->FatherField() = 660; }, false, kLight},
      {"consort's brother", [](CGeneral* g, CGeneral*) { g->FatherField() = 20; }, true, kHeavy},
      {"consort's uncle", [](CGeneral* g, CGeneral*) { g->FatherField() = 680; }, true, kHeavy},
      {"consort's nephew", [](CGeneral* g, CGeneral*) { g->GrandfatherField() = 20; g->FatherField() = 681; }, true, kLight},
      {"consort's brother, no son-in-law", [](CGeneral* g, CGeneral*) { g->FatherField() = 20; }, false, kOther},
      {"foreigner", [](CGeneral* g, CGeneral*) { g->SetOriginArea(3); }, false, kOther},
  };
  for (const Case& c : cases) {
    CGeneral* g = MakeAged(5, m_city, 30);
    g->LoyaltyField().Assign(60);
    g->SetIncited(false);
    c.make(g, m_king);
    m_king->SetSonInLaw(c.sonInLaw);
    SeedRandom(99);
    SuccessionLoyalty(m_king);
    // The state after the call is compared with the state after the replay below, which proves
    // that the same number of draws was taken, not just that the outcome agrees.
    const u32 after = RandomState();

    // The same draws by the rules of the kind.
    SeedRandom(99);
    // Taken only now, because the foreigner's case changes his origin. With d = 2 the kOther loss
    // is Random(30), at most 29 points.
    const u32 d = g->CultureDistance(m_king);
    u32 loyalty = 60;
    u32 divisor = 0;
    switch (c.kind) {
      case kGain: loyalty = std::min<u32>(100, 60 + Random(10)); break;
      // Loyalty is unsigned and must not drop below zero. Random(60) gives at most 59, so the
      // start of 60 suffices; for kOther it suffices while d is at most 5.
      case kHeavy: loyalty -= Random(60); divisor = 3; break;
      case kLight: loyalty -= Random(10); divisor = 6; break;
      case kOther: loyalty -= Random(static_cast<u16>((d + 1) * 10)); divisor = 2; break;
    }
    bool incited = false;
    if (divisor) {
      // The subtraction is done in signed numbers so that a negative result can be raised to 0.
      // With loyalty 50 and d = 0 it is 50 − (10 + 5) = 35, and divided by 3 the odds are 11.
      const int odds = std::max(0, int(100 - loyalty) + int(2 * d) - (40 / 4 + 40 / 8));
      // Called even when the odds are 0, since Chance takes its draw regardless and the generator
      // states are compared.
      incited = Chance(static_cast<u16>(odds / int(divisor)));
    }
    EXPECT_EQ(g->Loyalty(), loyalty) << c.name;
    EXPECT_EQ(g->IsIncited(), incited) << c.name;
    EXPECT_EQ(RandomState(), after) << c.name;
    // Person 5 is used again for the next case, so his kinship, liege and origin must be wiped or
    // they would change its kind.
    m_city->RemoveGeneral(g);
    g->Reset();
  }
}

TEST_F(SuccessionTest, InciteByKinshipOdds) {
  g_World.Area(1)->CultureZoneField() = 3;
  m_king->PoliticsField() = 40;
  m_king->WitsField() = 40;
  CGeneral* g = MakeAged(5, m_city, 30);
  g->SetOriginArea(1);
  struct Case {
    u8 loyalty;
    u32 divisor;
    u16 draw;
    bool incited;
  };
  // (100 − 40 + 2 × 3 − (40 / 4 + 40 / 8)) = 51, divided.
  const Case cases[] = {{40, 3, 16, true}, {40, 3, 17, false}, {40, 0, 50, true}, {40, 1, 51, false}, {100, 1, 0, false}};
  // 51 / 3 = 17, and a draw must lie below the odds: 16 incites, 17 does not. A divisor of 0
  // behaves like 1 and leaves 51, so a draw of 50 incites, while 51 under divisor 1 does not.
  for (const Case& c : cases) {
    g->LoyaltyField().Assign(c.loyalty);
    g->SetIncited(false);
    // 100 / 4 + 100 / 8 is 25 + 12 = 37 in whole numbers. The raised abilities are not put back,
    // so this case has to stay the last of the table.
    if (c.loyalty == 100) m_king->PoliticsField() = m_king->WitsField() = 100;  // (0 + 6 − 37): never
    SeedRandom(StateDrawing(100, c.draw));
    const u32 before = RandomState();
    InciteByKinship(g, m_king, c.divisor);
    EXPECT_EQ(g->IsIncited(), c.incited) << int(c.loyalty) << " / " << c.divisor << " draw " << c.draw;
    EXPECT_NE(RandomState(), before);  // always one draw
  }
}

TEST_F(SuccessionTest, SonsInLawOfTheOldKingLoseTheirStandingAndTroops) {
  CGeneral* heir = MakeAged(5, m_city, 30);
  CGeneral* sonInLaw = MakeAged(6, m_city, 30);
  MakeConsort(0, sonInLaw, 0, m_king->Index());
  // The flag is worked out from the consort's father, who must still be the reigning king here;
  // otherwise the assertion below fails.
  sonInLaw->RefreshSonInLaw();
  ASSERT_TRUE(sonInLaw->IsSonInLaw());
  CArmyUnit* army = MakeArmy(0, sonInLaw, 800);
  // The throne is passed by hand, without a death, so that RefreshSonsInLaw runs without the draws
  // and revolts of a full succession.
  m_nation->KingIdField() = heir->Index();
  heir->BecomeKing();
  RefreshSonsInLaw(m_nation, heir);
  EXPECT_FALSE(sonInLaw->IsSonInLaw());
  // Losing the standing also costs soldiers: the slot falls from 800 to 600.
  EXPECT_EQ(army->SlotSoldiers(0), 600);
}

}  // namespace
