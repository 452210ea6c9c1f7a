// Names of men by their area, their father and his family; names of consorts and daughters;
// nobody's name taken twice.
#include <set>

#include "turn/names/names_fixture.h"

namespace {

const CNameTable* T(int n) { return &PersonTable(n); }

std::string NameMan(CGeneral* person, u32 seed) {
  SeedRandom(seed);
  CGeneralNamer namer(person);
  return person->Name();
}

}  // namespace

class PersonNamerTest : public NamesTest {};

TEST_F(PersonNamerTest, SonsOfTheSpecialFamilies) {
  CGeneral* wang = Person(0, 12, 17, "왕건");
  CGeneral* wanyan = Person(1, 12, 9, "완안아골타");
  for (u32 seed = 0; seed < 40; ++seed) {
    const std::string a = NameMan(Son(2, wang), seed);
    EXPECT_TRUE(StartsWith(a, "왕") && IsMadeOf(a.substr(2), {T(43), T(44)})) << a;
    const std::string b = NameMan(Son(3, wanyan), seed);
    EXPECT_TRUE(StartsWith(b, "완안") && IsMadeOf(b.substr(4), {T(5), T(6)})) << b;
  }
  const u16 families[][2] = {{9, 1}, {10, 1}, {17, 2}, {193, 2}, {21, 3}, {196, 3}, {64, 4},
                             {161, 4}, {162, 4}, {232, 5}, {0, 0}, {18, 0}, {1000, 0}, {65535, 0}};
  for (const auto& f : families) EXPECT_EQ(CGeneralNamer::SpecialFamily(f[0]), f[1]) << f[0];
}

// The same seed gives the same name; an origin area of 56 without a father gives two or three
// composed items.
TEST_F(PersonNamerTest, DefaultRuleAndTheSameSeed) {
  std::set<std::string> names;
  for (u32 seed = 0; seed < 200; ++seed) {
    const std::string name = NameMan(Person(0, 56), seed);
    EXPECT_TRUE(IsComposed(name, 2, 3)) << name;
    EXPECT_EQ(NameMan(Person(0, 56), seed), name);
    names.insert(name);
  }
  EXPECT_GT(names.size(), 150u);
}

TEST_F(PersonNamerTest, AreaZeroSonsKeepTheFamilyOfWholeCharacters) {
  struct Case {
    const char* father;
    const char* family;
  } cases[] = {
      {"원요리모리", "원"},      // his first character when it is "원"
      {"나카노 요리모리", "나카"},  // else his first two
      {"나A카노", "나A"},         // whole characters, a single byte among them
  };
  for (const Case& c : cases) {
    CGeneral* father = Person(0, 0, 1000, c.father);
    for (u32 seed = 0; seed < 20; ++seed) {
      const std::string name = NameMan(Son(1, father), seed);
      ASSERT_TRUE(StartsWith(name, c.family)) << name;
      EXPECT_TRUE(IsMadeOf(name.substr(std::strlen(c.family)), {T(2), T(3)})) << name;
    }
  }
  // A father's name too short, or not beginning with a double-byte character of 0x88 or more,
  // gives a family of P1.
  for (const char* father : {"원", "AB요리", "\x82\xA1요리"}) {
    CGeneral* f = Person(0, 0, 1000, father);
    const std::string name = NameMan(Son(1, f), 5);
    EXPECT_TRUE(IsMadeOf(name, {T(1), T(2), T(3)})) << father << " " << name;
  }
}

TEST_F(PersonNamerTest, AreaOneSonsByTheLengthOfTheFathersName) {
  struct Case {
    const char* father;
    const char* kept;
    bool middle;  // a new middle character of P5
  } cases[] = {
      {"유영홍", "유영", false},
      {"사마영홍", "사마", true},
      {"유A영홍", "유A", true},  // 7 bytes: two whole characters
      {"유영", "유", false},
      {"유A", "유", false},
      {"유", "", false},
  };
  for (const Case& c : cases) {
    CGeneral* father = Person(0, 1, 1000, c.father);
    for (bool strong : {false, true}) {
      CGeneral* son = Son(1, father);
      son->SetPolitics(strong ? 100 : 50);
      son->SetBattle(strong ? 60 : 50);
      son->SetWits(strong ? 50 : 50);
      for (u32 seed = 0; seed < 10; ++seed) {
        const std::string name = NameMan(son, seed);
        ASSERT_TRUE(StartsWith(name, c.kept)) << c.father << " " << name;
        std::vector<const CNameTable*> rest;
        if (c.middle) rest.push_back(T(5));
        rest.push_back(strong ? T(8) : T(6));
        EXPECT_TRUE(IsMadeOf(name.substr(std::strlen(c.kept)), rest)) << c.father << " " << name;
      }
    }
  }
  // Without a father: P4 + P5 (+ P6), or, strong, P4 (+ P7) + P8.
  for (u32 seed = 0; seed < 30; ++seed) {
    const std::string weak = NameMan(Person(1, 2), seed);
    EXPECT_TRUE(IsMadeOf(weak, {T(4), T(5)}) || IsMadeOf(weak, {T(4), T(5), T(6)})) << weak;
    CGeneral* strong = Person(1, 38);
    strong->SetPolitics(70);
    strong->SetBattle(70);
    strong->SetWits(70);
    const std::string s = NameMan(strong, seed);
    EXPECT_TRUE(IsMadeOf(s, {T(4), T(8)}) || IsMadeOf(s, {T(4), T(7), T(8)})) << s;
  }
}

TEST_F(PersonNamerTest, RoyalSons) {
  struct Case {
    u32 area;
    int royal;
    std::vector<const CNameTable*> plain;
  } cases[] = {
      {12, 23, {T(21), T(22)}}, {54, 26, {T(24), T(25)}}, {28, 31, {T(29), T(30)}},
      {49, 36, {T(32), T(33)}}, {30, 41, {T(37), T(38)}}, {55, 47, {T(45), T(46)}},
  };
  for (const Case& c : cases) {
    CGeneral* king = Person(0, c.area);
    king->KindAssign(CGeneral::kKindKing);
    CGeneral* general = Person(1, c.area);
    for (u32 seed = 0; seed < 10; ++seed) {
      const std::string prince = NameMan(Son(2, king), seed);
      EXPECT_TRUE(IsMadeOf(prince, {T(c.royal)})) << c.area << " " << prince;
      const std::string son = NameMan(Son(3, general), seed);
      EXPECT_FALSE(IsMadeOf(son, {T(c.royal)})) << c.area << " " << son;
      if (c.area != 49 && c.area != 30) {
        EXPECT_TRUE(IsMadeOf(son, c.plain)) << c.area << " " << son;
      }
    }
  }
}

// A sample of the other rules: the parts each area's names are made of.
TEST_F(PersonNamerTest, AreaRules) {
  for (u32 seed = 0; seed < 30; ++seed) {
    const std::string m7 = NameMan(Person(0, 45), seed);
    EXPECT_TRUE(IsMadeOf(m7, {T(13), T(14)})) << m7;
    const std::string m10 = NameMan(Person(0, 47), seed);
    EXPECT_TRUE(IsMadeOf(m10, {T(17), T(18)})) << m10;
    const std::string m11 = NameMan(Person(0, 32), seed);
    EXPECT_TRUE(IsMadeOf(m11, {T(19), T(20)})) << m11;
    const std::string m19 = NameMan(Person(0, 37), seed);
    EXPECT_TRUE(IsMadeOf(m19, {T(42), T(43), T(44)})) << m19;
    const std::string m5 = NameMan(Person(0, 43), seed);
    EXPECT_TRUE(IsComposedThen(m5, *T(11), 3, 4)) << m5;
    // Area 3: syllables and an ending of P9, which may be empty.
    const std::string m3 = NameMan(Person(0, 3), seed);
    EXPECT_TRUE(IsComposedThen(m3, *T(9), 2, 3)) << m3;
    const std::string m14 = NameMan(Person(0, 18), seed);
    EXPECT_TRUE(IsComposedThen(m14, *T(27), 2, 3) || IsComposed(m14, 3, 7)) << m14;
  }
  // Area 31: a son keeps his father's first character.
  CGeneral* father = Person(0, 31, 1000, "박혁거세");
  const std::string son = NameMan(Son(1, father), 3);
  EXPECT_TRUE(StartsWith(son, "박") && IsMadeOf(son.substr(2), {T(43), T(44)})) << son;
}

// A name held by any of the 500 records, a free slot included, is taken; when every name of
// area 7 is taken the namer ends with the default rule.
TEST_F(PersonNamerTest, TakenNamesAndTheFallBack) {
  const std::string first = NameMan(Person(0, 7), 11);
  g_World.General(0)->SetName("");
  g_World.General(499)->SetName(first.c_str());
  ASSERT_TRUE(g_World.General(499)->IsFreeSlot());
  EXPECT_EQ(FindGeneralByName(first.c_str()), g_World.General(499));
  const std::string second = NameMan(Person(0, 7), 11);
  EXPECT_NE(second, first);
  EXPECT_TRUE(IsMadeOf(second, {T(13), T(14)}));

  std::set<std::string> all;
  for (u32 a = 0; a < T(13)->Count(); ++a)
    for (u32 b = 0; b < T(14)->Count(); ++b) all.insert(std::string(T(13)->Entry(a)) + T(14)->Entry(b));
  ASSERT_LT(all.size(), 499u);
  u32 i = 1;
  for (const std::string& name : all) g_World.General(i++)->SetName(name.c_str());
  const std::string fallBack = NameMan(Person(0, 7), 11);
  EXPECT_TRUE(IsComposed(fallBack, 2, 3)) << fallBack;
  EXPECT_EQ(FindGeneralByName(fallBack.c_str()), g_World.General(0));
  EXPECT_EQ(FindGeneralByName("없는 이름"), nullptr);
  EXPECT_EQ(FindGeneralByName(nullptr), nullptr);
}

// ---- women ----

class WomanNamerTest : public NamesTest {};

TEST_F(WomanNamerTest, AreaZeroConsortsAndDaughters) {
  int madams = 0;
  const int runs = 1000;
  for (int r = 0; r < runs; ++r) {
    CWife* consort = Consort(0, 0);
    SeedRandom(static_cast<u32>(r));
    CWomanNamer namer(consort);
    const std::string name = consort->Name();
    ASSERT_TRUE(IsMadeOf(name.substr(0, name.size() - 4), {T(48)})) << name;
    ASSERT_TRUE(EndsWith(name, "부인") || EndsWith(name, "공주")) << name;
    madams += EndsWith(name, "부인");
  }
  EXPECT_NEAR(madams, runs / 5, 50);
  Consort(0, 0, "");
  for (u32 r = 0; r < 200; ++r) {
    CDaughter* daughter = DaughterOf(0, 0);
    SeedRandom(r);
    CWomanNamer::CWomanNamerForDaughter(daughter);
    const std::string name = daughter->Name();
    ASSERT_TRUE(EndsWith(name, "공주") && IsMadeOf(name.substr(0, name.size() - 4), {T(48)})) << name;
  }
}

TEST_F(WomanNamerTest, AreaRulesAndTheirFirstTries) {
  for (u32 seed = 0; seed < 30; ++seed) {
    CWife* korean = Consort(0, 31);
    SeedRandom(seed);
    CWomanNamer a(korean);
    const std::string k = korean->Name();
    EXPECT_TRUE((EndsWith(k, "왕비") || EndsWith(k, "공주")) && IsMadeOf(k.substr(0, k.size() - 4), {T(49), T(50)}))
        << k;
    CWife* western = Consort(1, 13);
    SeedRandom(seed);
    CWomanNamer b(western);
    EXPECT_TRUE(IsMadeOf(western->Name(), {T(56)})) << western->Name();
    // A daughter takes her mother's area; without a mother, the default rule.
    CDaughter* d = DaughterOf(0, 1);
    SeedRandom(seed);
    CWomanNamer::CWomanNamerForDaughter(d);
    EXPECT_TRUE(IsMadeOf(d->Name(), {T(56)})) << d->Name();
    CDaughter* orphan = DaughterOf(1, 200);
    SeedRandom(seed);
    CWomanNamer::CWomanNamerForDaughter(orphan);
    const std::string o = orphan->Name();
    EXPECT_TRUE(EndsWith(o, "공주") && IsComposed(o.substr(0, o.size() - 4), 2, 4)) << o;
  }
  // When all of P56 is taken, the sixth try composes syllables and an ending of P54.
  for (u32 i = 0; i < T(56)->Count(); ++i) DaughterOf(10 + i, 1, T(56)->Entry(i));
  CWife* consort = Consort(2, 36);
  SeedRandom(4);
  CWomanNamer namer(consort);
  EXPECT_TRUE(IsComposedThen(consort->Name(), *T(54), 1, 3)) << consort->Name();
}

// Only consorts and daughters in use hold their names.
TEST_F(WomanNamerTest, NamesOfWomenNoLongerInUseAreFree) {
  CWife* consort = Consort(0, 13);
  SeedRandom(9);
  CWomanNamer first(consort);
  const std::string name = consort->Name();
  consort->SetName("");
  CWife* old = Consort(5, 13, name.c_str());
  EXPECT_EQ(CWomanNamer::IsNameOfConsort(name.c_str()), old);
  SeedRandom(9);
  CWomanNamer taken(consort);
  EXPECT_NE(consort->Name(), name);

  old->StateAssign(CWife::kStateFreeSlot);
  EXPECT_EQ(CWomanNamer::IsNameOfConsort(name.c_str()), nullptr);
  consort->SetName("");
  SeedRandom(9);
  CWomanNamer free(consort);
  EXPECT_EQ(consort->Name(), name);

  CDaughter* daughter = DaughterOf(3, 0, name.c_str());
  EXPECT_EQ(CWomanNamer::IsNameOfDaughter(name.c_str()), daughter);
  daughter->StateAssign(0);
  EXPECT_EQ(CWomanNamer::IsNameOfDaughter(name.c_str()), nullptr);
}

// One seed gives one name: the draws come in the order of the rules.
TEST_F(PersonNamerTest, DrawsInTheOrderOfTheRules) {
  CGeneral* wang = Person(0, 12, 17);
  for (u32 seed = 0; seed < 20; ++seed) {
    std::string e;
    const std::string son = NameMan(Son(1, wang), seed);
    SeedRandom(seed);
    e = "왕";
    e += T(43)->Entry(Random(8));
    e += T(44)->Entry(Random(8));
    EXPECT_EQ(son, e);

    const std::string m7 = NameMan(Person(1, 7), seed);
    SeedRandom(seed);
    e = T(13)->Entry(Random(8));
    e += T(14)->Entry(Random(50));
    EXPECT_EQ(m7, e);

    CGeneral* strong = Person(1, 2);
    strong->SetPolitics(100);
    strong->SetBattle(100);
    strong->SetWits(10);
    const std::string m2 = NameMan(strong, seed);
    SeedRandom(seed);
    e = T(4)->Entry(Random(11));
    if (Random(3) != 0) e += T(7)->Entry(Random(7));
    e += T(8)->Entry(Random(7));
    EXPECT_EQ(m2, e);

    CWife* consort = Consort(0, 0);
    SeedRandom(seed);
    CWomanNamer namer(consort);
    SeedRandom(seed);
    e = T(48)->Entry(Random(87));
    e += Random(5) == 0 ? "부인" : "공주";
    EXPECT_EQ(consort->Name(), e);
  }
}
