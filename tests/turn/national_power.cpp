// National power and ruler epithets: the power formula, the epithet table and the order of
// its conditions, the rule by which an epithet gives way, the title text and the yearly step.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "turn/turn_life_fixture.h"

namespace {

class EpithetTest : public TurnLifeTest {
 protected:
  void SetUp() override {
    TurnLifeTest::SetUp();
    m_king->SetBirthYear(1160);
    m_nation->AccessionYearField() = 1190;  // a reign of 10 years
    m_nation->WarsFoughtField() = 1;        // so that "겁쟁이 " does not hold
    MakeConsort(0, m_king);                 // nor "알몸의 왕"
  }
  u8 Select(bool final = false) { return SelectEpithet(m_nation, final); }
  std::string Update(bool final = false) {
    testing::internal::CaptureStderr();
    UpdateEpithet(m_nation, final);
    return testing::internal::GetCapturedStderr();
  }
};

TEST_F(EpithetTest, NationalPowerOfAnEmptyNation) {
  // No city, no culture item: 25 + 100 + 100 + 0.
  CNation* empty = g_World.Nation(5);
  empty->KingIdField() = 7;
  ComputeNationalPower(empty);
  EXPECT_EQ(empty->Power(), 225);
  // No city in play at all: the share of the world's cities would divide by 0.
  g_World.CityList().RemoveAll();
  empty->PowerField() = 0;
  ComputeNationalPower(empty);
  EXPECT_EQ(empty->Power(), 225);
}

TEST_F(EpithetTest, NationalPowerByHand) {
  // Two of the world's eight cities: 2 × 100 / 8 × 20 = 500.
  CCity* second = MakeCity(2, m_nation, CMapPoint(20, 100), 200);
  for (u8 i = 3; i < 8; ++i) MakeCity(i, nullptr, CMapPoint(static_cast<s16>(20 * i), 140));
  m_city->DefenceField() = 400;  // scales 4 and 2: (4 + 2) × 50 / 2 = 150
  m_city->TechLevelField(7) = 50;  // best technologies 7 and 3: 10, at least 100
  second->TechLevelField(3) = 20;
  m_city->SetTitle(0, true);  // three titles: 3 × 60 / 10 = 18
  m_city->SetTitle(5, true);
  second->SetTitle(9, true);
  for (u32 i = 0; i < 20; ++i) m_nation->GiveCultureItem(i);  // 20 × 60 / 80 = 15
  ComputeNationalPower(m_nation);
  EXPECT_EQ(m_nation->Power(), 500 + 100 + 150 + 33);

  // All the world's cities, the largest scales, 80 items: 2000 + 100 + 400 + (60 + 18).
  g_World.CityList().Remove(m_enemyCity);
  for (u8 i = 3; i < 8; ++i) {
    g_World.CityList().Remove(g_World.City(i));
    g_World.City(i)->Reset();
  }
  m_city->DefenceField() = 800;
  second->DefenceField() = 800;
  for (u32 i = 0; i < 80; ++i) m_nation->GiveCultureItem(i);
  ComputeNationalPower(m_nation);
  EXPECT_EQ(m_nation->Power(), 2000 + 100 + 400 + 78);
}

TEST_F(EpithetTest, TheTableAsTranscribed) {
  struct Row {
    u32 index;
    const char* text;
    bool titleWord;
    u16 message;
  };
  const Row rows[] = {{0, "황혼의 왕", false, 9481}, {3, "암흑의 ", true, 9391},  {17, "사자심왕", false, 9405},
                      {43, "네바강의 지배자", false, 9431}, {44, "문화의 ", true, 9434}, {58, "탐미의", true, 9440},
                      {61, "항해왕", false, 9446}, {73, "항해왕", false, 9446}, {85, "우호", true, 9464},
                      {95, "화난 말의 ", true, 9460}, {102, "얼간이 ", true, 9480}};
  for (const Row& r : rows) {
    const CEpithet* e = EpithetEntry(r.index);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->text, r.text) << r.index;
    EXPECT_EQ(e->titleWord, r.titleWord) << r.index;
    EXPECT_EQ(e->message, r.message) << r.index;
  }
  EXPECT_EQ(EpithetEntry(103), nullptr);
  // Entries 61 to 70 share the texts and messages of 73 to 82, in another order.
  for (u32 i = 61; i <= 70; ++i) {
    bool found = false;
    for (u32 j = 73; j <= 82; ++j)
      found |= std::strcmp(EpithetEntry(i)->text, EpithetEntry(j)->text) == 0 && EpithetEntry(i)->message == EpithetEntry(j)->message;
    EXPECT_TRUE(found) << i;
  }
  // Every title fits its buffer.
  for (u32 i = 0; i < 103; ++i) {
    m_nation->EpithetField() = static_cast<u8>(i);
    m_nation->CultureField() = 4;
    EXPECT_LT(std::strlen(FormatRulerEpithet(m_nation)), static_cast<std::size_t>(kRulerEpithetSize)) << i;
  }
}

TEST_F(EpithetTest, TheLastConditionThatHoldsWins) {
  EXPECT_EQ(Select(), 103);
  // Titles 4, 2 and 3 for ten years hold at 55, 59, 73, 77 and 78.
  m_city->SetTitle(4, true);
  m_city->SetTitle(2, true);
  m_city->SetTitle(3, true);
  EXPECT_EQ(Select(), 78);
  // Each single title gives its entry of 73 to 82, never one of 61 to 70.
  const u8 byTitle[10] = {81, 82, 78, 77, 73, 74, 80, 75, 79, 76};
  for (u32 t = 0; t < 10; ++t) {
    m_city->TitlesField() = static_cast<u16>(1u << t);
    EXPECT_EQ(Select(), byTitle[t]) << t;
  }
  m_city->TitlesField() = 0;

  // No battle in ten years: "겁쟁이 " (101) even over a king's politics of 80 (97).
  m_nation->WarsFoughtField() = 0;
  m_king->PoliticsField() = 90;
  EXPECT_EQ(Select(), 101);
  m_nation->WarsFoughtField() = 1;
  EXPECT_EQ(Select(), 97);
  // Twenty years without an epithet: 102 over 101.
  m_nation->WarsFoughtField() = 0;
  m_nation->AccessionYearField() = 1180;
  EXPECT_EQ(Select(), 102);
  m_nation->EpithetField() = 97;
  EXPECT_EQ(Select(), 101);
}

TEST_F(EpithetTest, ConditionsOfTheirOwn) {
  struct Case {
    const char* name;
    void (*make)(CNation* n, CGeneral* k);
    bool final;
    u8 expected;
  };
  const Case cases[] = {
      {"a historical king", [](CNation*, CGeneral* k) { k->IdField() = 150; }, false, 17},
      {"his second id", [](CNation*, CGeneral* k) { k->IdField() = 396; }, false, 16},
      {"a young king", [](CNation*, CGeneral* k) { k->SetBirthYear(1190); }, false, 54},
      {"an old king of three cities",
       [](CNation*, CGeneral* k) {
         k->SetBirthYear(1120);
         MakeCity(2, k->Nation(), CMapPoint(20, 100));
         MakeCity(3, k->Nation(), CMapPoint(60, 100));
       },
       false, 53},
      {"assassinations", [](CNation* n, CGeneral*) { n->ReignStatistic2Field() = 2000; }, false, 24},
      {"the dark one",
       [](CNation* n, CGeneral*) {
         n->ReignStatistic1Field() = 1000;
         n->ReignStatistic2Field() = 1000;
         n->ReignStatistic3Field() = 5;
         n->ReignStatistic4Field() = 200;
       },
       false, 28},  // 3, but 24, 25 fail and 27, 28 hold later
      {"unbeaten",
       [](CNation* n, CGeneral*) {
         n->WarsFoughtField() = 30;
         n->WarsWonField() = 30;
         n->WarsFoughtUnderKingField() = 1;
       },
       false, 33},
      {"draws", [](CNation* n, CGeneral*) {
         n->WarsFoughtField() = 20;
         n->WarsFoughtUnderKingField() = 1;
         n->ReignStatistic6Field() = 16;
       }, false, 34},
      {"culture", [](CNation* n, CGeneral*) { for (u32 i = 0; i < 40; ++i) n->GiveCultureItem(i); }, false, 44},
      {"settlers", [](CNation* n, CGeneral*) { n->ReignStatistic5Field() = 10; n->CitiesAbandonedField() = 10; }, false, 47},
      {"children", [](CNation* n, CGeneral*) { n->ChildrenAtAccessionField() = 100; }, false, 32},
      {"the end of a small nation", [](CNation*, CGeneral*) {}, true, 23},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    c.make(m_nation, m_king);
    EXPECT_EQ(Select(c.final), c.expected) << c.name;
  }
}

TEST_F(EpithetTest, TheEpilogueOpensItsOwnEpithets) {
  // Fifty cities: "대륙왕" (23) no longer holds at the end.
  for (u8 i = 2; i <= 50; ++i)
    MakeCity(i, m_nation, CMapPoint(static_cast<s16>(10 + 20 * (i % 12)), static_cast<s16>(80 + 30 * (i / 12))));
  m_nation->AccessionYearField() = 1200;
  g_World.YearsElapsedField() = 10;
  EXPECT_EQ(Select(false), 103);
  EXPECT_EQ(Select(true), 0);  // a reign of at most a year
  g_World.YearsElapsedField() = 0;
  EXPECT_EQ(Select(true), 22);  // a reign since the game's first year
}

TEST_F(EpithetTest, ALonelyKingAndHisKin) {
  // Ten years alone: no wife, no kin among his generals.
  EXPECT_EQ(Select(), 103);
  g_World.Wife(0)->Clear();
  EXPECT_EQ(Select(), 52);
  CGeneral* son = MakeGeneral(5, m_city);
  son->FatherField() = m_king->Index();
  EXPECT_EQ(Select(), 103);
  son->FatherField() = CGeneral::kNoPerson;
  EXPECT_EQ(Select(), 52);
  MakeConsort(0, m_king);
  EXPECT_EQ(Select(), 103);
}

TEST_F(EpithetTest, ALastingEpithetGivesWayOnlyToOneNotFarBehind) {
  // 17 ("사자심왕", group 17) lasts: kept against none and against 44, more than 26 later.
  m_nation->EpithetField() = 17;
  Update();
  EXPECT_EQ(m_nation->Epithet(), 17);
  for (u32 i = 0; i < 40; ++i) m_nation->GiveCultureItem(i);
  ASSERT_EQ(Select(), 44);
  Update();
  EXPECT_EQ(m_nation->Epithet(), 17);
  // 43 is 26 later: it takes over.
  m_nation->ClearCultureItems();
  MakePlayer(m_nation);
  g_World.SetOption(kOptionScenario, 2);
  g_World.EventDoneBits()[1] = 1u << (53 - 32);
  m_king->IdField() = 119;
  ASSERT_EQ(Select(), 43);
  const std::string out = Update();
  EXPECT_EQ(m_nation->Epithet(), 43);
  EXPECT_EQ(Shown(out, 9431), 1);
  const CChronicleEvent* line = g_World.Chronicle().Event(0);
  EXPECT_STREQ(line->Text(), "M9249");
  EXPECT_EQ(line->Kind(), kChronicleNation | kChronicleCulture);
  // The same again tells nothing.
  EXPECT_EQ(Update(), "");
}

TEST_F(EpithetTest, AnEpithetOfTheLaterGroupsGivesWayToAnyOrNone) {
  struct Case {
    u8 old;
    bool replaced;
  };
  // Groups 30, 31, 33, 34 and from 44 on give way; 26 ("문예부흥의 ") and 17 last.
  const Case cases[] = {{30, true}, {31, true}, {32, false}, {33, true}, {34, true}, {26, false},
                        {44, true}, {55, true}, {73, true},  {102, true}, {0, true},  {103, true}};
  for (const Case& c : cases) {
    m_nation->EpithetField() = c.old;
    Update();
    EXPECT_EQ(m_nation->Epithet(), c.replaced ? 103 : c.old) << int(c.old);
  }
  // A computer nation is not told.
  m_nation->EpithetField() = 103;
  m_king->PoliticsField() = 80;
  EXPECT_EQ(Update(), "");
  EXPECT_EQ(m_nation->Epithet(), 97);
  EXPECT_TRUE(g_World.Chronicle().Event(0)->IsFree());
}

TEST_F(EpithetTest, TitleTexts) {
  struct Case {
    u8 epithet;
    u8 culture;
    const char* text;
  };
  const Case cases[] = {
      {17, 0, "사자심왕"},     {3, 0, "암흑의 장군"},   {3, 1, "암흑의 황제"}, {44, 2, "문화의 칸"},
      {44, 3, "문화의 왕"},    {97, 4, "현명한 술탄"},  {99, 5, "굳센 왕"},    {101, 6, "겁쟁이 왕"},
      {58, 2, "탐미의칸"},     {85, 4, "우호술탄"},     {101, 7, "겁쟁이 왕"}, {101, 200, "겁쟁이 왕"},
      {103, 1, ""},            {250, 1, ""},
  };
  for (const Case& c : cases) {
    m_nation->EpithetField() = c.epithet;
    m_nation->CultureField() = c.culture;
    char buffer[kRulerEpithetSize] = "junk";
    EXPECT_EQ(FormatRulerEpithet(m_nation, buffer), buffer);
    EXPECT_STREQ(buffer, c.text) << int(c.epithet) << "/" << int(c.culture);
    EXPECT_STREQ(FormatRulerEpithet(m_nation), c.text);
  }
  EXPECT_STREQ(FormatRulerEpithet(nullptr), "");
}

TEST_F(EpithetTest, TheYearlyStep) {
  m_king->PoliticsField() = 80;
  g_World.SeasonField() = 0;
  g_World.YearsElapsedField() = 6;
  m_nation->AccessionYearField() = 1197;  // three years: power only
  SeasonStepNationalPower();
  EXPECT_GT(m_nation->Power(), 0);
  EXPECT_EQ(m_nation->Epithet(), 103);
  m_nation->AccessionYearField() = 1196;
  SeasonStepNationalPower();
  EXPECT_EQ(m_nation->Epithet(), 97);
}

}  // namespace
