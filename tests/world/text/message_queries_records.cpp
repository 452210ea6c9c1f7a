// The message queries that read persons, their families, cities and nations: names, titles
// and relations formatted through messages written by the generator, the nation totals, and
// index operands that never read outside a record.
#include <string>
#include <vector>

#include "world/text/message_fixture.h"

namespace {

using namespace smallworld;

class MessageQueryTest : public MessageFileTest {
 protected:
  void SetUp() override {
    MessageFileTest::SetUp();
    h = BuildRoyalHouses();
  }
  static std::string P(u32 n, CGeneral* a, CGeneral* b = nullptr) {
    CGeneral* persons[CMessageEngine::kSlotCount] = {a, b};
    return g_MessageEngine.Format(n, persons, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  static std::string N(u32 n, CNation* a, CNation* b = nullptr) {
    CNation* nations[CMessageEngine::kSlotCount] = {a, b};
    return g_MessageEngine.Format(n, nullptr, nullptr, nations, nullptr, nullptr, nullptr);
  }
  static std::string C(u32 n, CCity* a) {
    CCity* cities[CMessageEngine::kSlotCount] = {a};
    return g_MessageEngine.Format(n, nullptr, cities, nullptr, nullptr, nullptr, nullptr);
  }
  CRoyalHouses h;
};

TEST_F(MessageQueryTest, NamesOfAPersonAndHisRecords) {
  ASSERT_NO_FATAL_FAILURE(LoadTexts({
      {1, "{= q133 person1} {= q30 person1}, {= q134 person1} 사람, {= q139 person1}의 아들"},
      {2, "{= q135 person1}/{= q140 person1}"},
      {3, "{= q132 person1 0}|{= q132 person1 1}|{= q132 person1 2}|{= q132 person1 3}"},
      {4, "{= q37 person1}/{= q84 person1}/{= q129 person1}/{= q61 person1}{= q62 person1}"},
  }));
  g_World.Area(2)->SetName("서역");
  EXPECT_EQ(P(1, h.s1), "송 태자, 개봉 사람, 국왕의 아들");
  EXPECT_EQ(P(2, h.o), "이슬람/서역");
  EXPECT_EQ(P(2, h.k), "중국/중원");
  // Married consorts counted from 1 (0 and 1 give the first); too few gives the empty text,
  // which the insertion writes as its value 0.
  EXPECT_EQ(P(3, h.l2), "옹주|옹주|군주|0");
  EXPECT_EQ(P(3, h.s1), "0|0|0|0");

  // Nation index (a child through his father), age, years of service, wife and daughter.
  EXPECT_EQ(P(4, h.s2), "0/6/0/00");
  EXPECT_EQ(P(4, h.l), "0/31/11/10");
  MakeDaughter(0, "공주", MakeConsort(9, "왕비", h.k, 500), CDaughter::kStateChild);
  EXPECT_EQ(P(4, h.k), "0/31/0/11");
  EXPECT_EQ(P(4, h.g2), "1/31/11/00");
  EXPECT_EQ(P(4, h.freePerson), "80/31/0/00");
  // An empty slot reads the spare record: no nation, no texts.
  EXPECT_EQ(P(1, nullptr), "0 0, 0 사람, 0의 아들");
  EXPECT_EQ(P(4, nullptr), "80/177/0/00");  // born in year 0: 1201 years, as a byte
}

TEST_F(MessageQueryTest, FatherChainOfADamagedSaveGivesNoNation) {
  ASSERT_NO_FATAL_FAILURE(LoadTexts({{1, "{= q37 person1}"}, {2, "[{= q133 person1}]"}}));
  MakePerson(400, "갑", CGeneral::kKindChild, nullptr, 401);
  MakePerson(401, "을", CGeneral::kKindChild, nullptr, 400);
  EXPECT_EQ(P(1, g_World.General(400)), "80");
  EXPECT_EQ(P(2, g_World.General(400)), "[0]");
}

TEST_F(MessageQueryTest, RelationsNamedInAMessage) {
  // "Person 2 is person 1's ...", one word per relation query that holds.
  ASSERT_NO_FATAL_FAILURE(LoadTexts({
      {1,
       "{if q40 person1 person2}아버지{endif}{if q41 person1 person2}아들{endif}"
       "{if q43 person1 person2}형{endif}{if q44 person1 person2}아우{endif}"
       "{if q46 person1 person2}숙부{endif}{if q47 person1 person2}조카{endif}"
       "{if q127 person1 person2}사위{endif}{if q147 person1 person2}조부{endif}"
       "{if q148 person1 person2}손자{endif}{if q149 person1 person2}외조부{endif}"
       "{if q150 person1 person2}외손{endif}{if q48 person1 person2}고모부{endif}"
       "{if q49 person1 person2}조카사위{endif}{if q50 person1 person2}매부{endif}"
       "{if q51 person1 person2}처남{endif}."},
      {2, "{= q45 person1 person2}{= q42 person1 person2}{= q58 person1 person2}{= q59 person1 person2}"
          "{= q128 person1 person2}{= q130 person1 person2}{= q131 person1 person2}/{= q39 person1 person2}"},
  }));
  CGeneral* grandson = MakePerson(80, "외손", CGeneral::kKindChild, nullptr, 30);
  struct Case {
    CGeneral* a;
    CGeneral* b;
    const char* words;
  };
  const std::vector<Case> cases = {
      {h.s1, h.k, "아버지."},
      {h.k, h.s1, "아들."},
      {h.s1, h.s2, "아우."},
      {h.s2, h.s1, "형."},
      {h.c, h.k, "숙부."},
      {h.k, h.c, "조카."},
      {h.k, h.l, "사위."},
      {h.s1, h.f, "조부."},
      {h.f, h.s1, "손자."},
      {grandson, h.k, "외조부."},
      {h.k, grandson, "외손."},
      {h.s1, h.l2, "고모부매부."},  // married to the prince's aunt and to his sister
      {h.b, h.l, "조카사위."},
      {h.s1, h.l, "매부."},
      {h.l, h.s1, "처남."},
      {h.s1, h.c, "."},  // cousins have no word
      {h.d1, h.d2, "형."},
      {h.d2, h.d1, "아우."},
  };
  for (const Case& c : cases) EXPECT_EQ(P(1, c.a, c.b), c.words) << c.a->Name() << " " << c.b->Name();

  // Brother, father or son, relative, same king, consort's father, any kin, subject.
  EXPECT_EQ(P(2, h.k, h.b), "1011010/0");
  EXPECT_EQ(P(2, h.l, h.k), "0011111/0");
  EXPECT_EQ(P(2, h.s1, h.l), "0001010/0");
  EXPECT_EQ(P(2, h.g2, h.k2), "0001001/0");
  EXPECT_EQ(P(2, h.o, h.k), "0001001/3");
  EXPECT_EQ(P(2, h.g2, h.o), "0000000/3");
  EXPECT_EQ(P(2, nullptr, h.k), "0000000/0");  // the spare record, of origin area 0
}

TEST_F(MessageQueryTest, StandingTowardTheKingChoosesTheTitle) {
  ASSERT_NO_FATAL_FAILURE(LoadTexts({
      {1, "{= q52 person1}{= q53 person1}{= q54 person1}{= q55 person1}{= q56 person1}{= q57 person1}"},
      // Kin of the king who are not royal are "종친".
      {2, "{if q52 person1}왕족 {endif}{if q53 person1 & q52 person1 = 0}종친 {endif}{if q54 person1}부마 {endif}"
          "{= q30 person1}"},
  }));
  struct Case {
    CGeneral* p;
    const char* flags;
  };
  const std::vector<Case> cases = {
      {h.k, "100101"}, {h.s1, "110100"}, {h.b, "010100"}, {h.l, "011100"},
      {h.o, "000010"}, {h.stray, "000001"}, {h.k2, "100101"}, {nullptr, "000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(P(1, c.p), c.flags) << (c.p ? c.p->Name() : "none");
  EXPECT_EQ(P(2, h.s1), "왕족 태자");
  EXPECT_EQ(P(2, h.l), "종친 부마 부마");
  EXPECT_EQ(P(2, h.d1), "형");
}

TEST_F(MessageQueryTest, NationRelationsAndTotals) {
  ASSERT_NO_FATAL_FAILURE(LoadTexts({
      {1, "{= q88 nation1}와 {= q88 nation2}: {switch q90 nation1 nation2 / 6}적대{case}보통{case}우호{return}"},
      {2, "{= q91 nation1 nation2}/{= q97 nation1 nation2}/{= q92 nation1 nation2}/{= q98 nation1 nation2}/"
          "{= q99 nation1 nation2}"},
      {3, "{= q96 nation1}/{= q100 nation1}/{= q101 nation1}/{= q102 nation1}/{= q103 nation1}/{= q104 nation1}/"
          "{= q105 nation1}/{= q106 nation1}"},
      {4, "{if q101 nation1 < 0}장수 없음{endif}"},
  }));
  CNation* goryeo = MakeNation(2, "고려", 90, 0);
  MakePerson(90, "고려왕", CGeneral::kKindKing, nullptr);
  const std::vector<std::pair<u32, const char*>> words = {{0, "적대"}, {5, "적대"}, {6, "보통"}, {15, "우호"}};
  for (auto [friendship, word] : words) {
    h.song->SetFriendship(h.jin, friendship);
    EXPECT_EQ(N(1, h.song, h.jin), std::string("송와 금: ") + word);
  }

  h.song->FormAlliance(h.jin);
  h.song->SetTreatyTurns(h.jin, 50);
  h.song->SetTreatyTurns(goryeo, 5);
  h.song->FormPact(goryeo);
  EXPECT_EQ(N(2, h.song, h.jin), "50/50/1/0/1");
  EXPECT_EQ(N(2, h.song, goryeo), "5/3/0/1/0");
  EXPECT_EQ(N(2, goryeo, h.song), "0/0/0/0/0");

  h.capital->SoldiersField() = 1200;
  h.capital->WoundedField() = 30;
  h.capital->GoldField() = 700;
  h.capital->FoodRef() = 900;
  EXPECT_EQ(N(3, h.song), "0/1/9/1200/30/1230/700/900");
  // A nation without cities counts −1 generals, written unsigned.
  EXPECT_EQ(N(3, goryeo), "80/0/4294967295/0/0/0/0/0");
  EXPECT_EQ(N(3, nullptr), "80/0/0/0/0/0/0/0");
  MakeCity(5, "송도", goryeo, CMapPoint(80, 80));
  EXPECT_EQ(N(4, goryeo), "장수 없음");
  EXPECT_EQ(N(4, h.song), "");
}

TEST_F(MessageQueryTest, CityTitlesAndRegions) {
  ASSERT_NO_FATAL_FAILURE(LoadTexts({
      {1, "{= q107 city1}: {= q112 city1 3}, {= q112 city1 0 - 5}, {= q112 city1 10}"},
      {2, "{= q144 city1}/{= q152 city1}/{= q146 city1}"},
  }));
  EXPECT_EQ(C(1, h.capital), "개봉: 군인의 도시, 곡창의 도시, 0");
  MakeArea(7, "화북", 1);
  g_World.Map().Cell(CMapPoint(10, 10)).AreaAssign(7);
  EXPECT_EQ(C(2, h.capital), "화북/7/송");
  EXPECT_EQ(C(2, g_World.City(40)), "0/56/0");  // a free slot stands on no cell
  EXPECT_EQ(C(2, nullptr), "0/56/0");
}

TEST_F(MessageQueryTest, IndexOperandsPastTheLastEntryReadZero) {
  ASSERT_NO_FATAL_FAILURE(LoadTexts({
      {1, "{= q110 city1 9}/{= q110 city1 10}/{= q110 city1 200}"},
      {2, "{= q116 city1 30}/{= q116 city1 31}/{= q117 city1 30}/{= q117 city1 31}/{= q117 city1 99}"},
      {3, "{= q120 city1 7}/{= q120 city1 8}/{= q120 city1 50}/{= q120 city1 0 - 1}"},
      {4, "{= q111 city1 9}/{= q111 city1 10}"},
      {5, "{= q70 person1 3}/{= q70 person1 4}/{= q70 person1 0 - 2}"},
  }));
  CCity* c = h.capital;
  c->TechLevelField(9) = 77;
  c->ProductStockField(30) = 12;
  c->ProductStateField(30) = 34;
  c->CultureItemSlotField(0) = 5;
  c->CultureItemSlotField(7) = 66;
  c->SetTitle(9, true);
  EXPECT_EQ(C(1, c), "77/0/0");
  EXPECT_EQ(C(2, c), "12/0/34/0/0");
  // Slot 8 does not exist: 0, not an empty slot's 80 nor a byte behind the slots.
  EXPECT_EQ(C(3, c), "66/0/0/5");
  EXPECT_EQ(C(4, c), "1/0");
  h.s1->SetTroopAptitude(3, 5);
  h.s1->SetTroopAptitude(0, 2);
  EXPECT_EQ(P(5, h.s1), "5/0/2");
}

}  // namespace
