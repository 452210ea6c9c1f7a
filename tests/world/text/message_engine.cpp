// The message engine on small files written by the generator: text, codes, parameters,
// expressions, conditions, variants, calls and jumps, the block layout and the length limit.
#include <cstring>
#include <functional>

#include "world/text/message_fixture.h"

namespace {

const char* Show(u32 n) { return g_MessageEngine.Format(n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }

const char* RunNumbers(u32 n, std::initializer_list<u16> values) {
  u16 numbers[CMessageEngine::kSlotCount] = {};
  int i = 0;
  for (u16 v : values) numbers[i++] = v;
  return g_MessageEngine.Format(n, nullptr, nullptr, nullptr, nullptr, numbers, nullptr);
}

using MessageTextTest = MessageFileTest;

TEST_F(MessageTextTest, TextLeadBytesAndLayoutCodes) {
  CMessageFileWriter writer;
  // A lead byte takes the next byte with it even when that byte is a code.
  writer.AddCode(0, {'A', 0xB0, 0x05, 'B', 0xB0, 0x02, 0xC7, 0x0A, 5, 5, 5});
  ASSERT_TRUE(writer.Add(1, "가나다 abc"));
  ASSERT_TRUE(writer.Add(2,
                         "a\nb\tc\x08"
                         "d"));
  // Display codes: 27 'C' and 27 'W' are copied, 27 'H', 'K' and 'k' consumed, any other 27
  // and the codes 0, 3, 4, 6, 7 and 11..26 ignored.
  writer.AddCode(3,
                 {27, 'C', 'x', 27, 'W', 27, 'K', 27, 'k', 27, 'H', 'y', 27, 'z', 0, 3, 4, 6, 7, 11, 26, 'q', 5, 5, 5});
  // A lone 5 and a pair 5 5 not followed by a third are ignored; 5 5 5 alone is the empty text.
  writer.AddCode(4, {5, 'a', 5, 5, 'b', 5, 5, 5});
  writer.AddCode(5, {5, 5, 5});
  Load(writer);

  EXPECT_EQ(std::string(Show(0)), Bytes({'A', 0xB0, 0x05, 'B', 0xB0, 0x02, 0xC7, 0x0A}));
  EXPECT_STREQ(Show(1), "가나다 abc");
  EXPECT_STREQ(Show(2),
               "a\nb\tc\x08"
               "d");
  EXPECT_EQ(std::string(Show(3)), Bytes({27, 'C', 'x', 27, 'W', 'y', 'z', 'q'}));
  EXPECT_STREQ(Show(4), "ab");
  EXPECT_STREQ(Show(5), "");
}

TEST_F(MessageTextTest, EveryParameterKindAndItsLastSlot) {
  ASSERT_NO_FATAL_FAILURE(LoadTexts({
      {10, "{person1}/{city1}/{nation1}/{consort1}/{string1}/{number1}"},
      {11, "{person5}/{city5}/{nation5}/{consort4}/{string5}/{number5}"},
  }));
  g_World.General(3)->SetName("홍길동");
  g_World.General(7)->SetName("을지문덕");
  g_World.City(2)->SetName("개경");
  g_World.City(9)->SetName("서경");
  g_World.Nation(1)->SetName("고려");
  g_World.Nation(4)->SetName("송");
  g_World.Wife(4)->SetName("유화");
  g_World.Wife(5)->SetName("소서노");

  CGeneral* persons[6] = {g_World.General(3), nullptr, nullptr, nullptr, g_World.General(7)};
  CCity* cities[6] = {g_World.City(2), nullptr, nullptr, nullptr, g_World.City(9)};
  CNation* nations[6] = {g_World.Nation(1), nullptr, nullptr, nullptr, g_World.Nation(4)};
  const char* strings[6] = {"비단", nullptr, nullptr, nullptr, "청자"};
  u16 numbers[6] = {65535, 0, 0, 0, 42};
  CWife* consorts[6] = {g_World.Wife(4), nullptr, nullptr, g_World.Wife(5)};
  EXPECT_STREQ(g_MessageEngine.Format(10, persons, cities, nations, strings, numbers, consorts),
               "홍길동/개경/고려/유화/비단/65535");
  EXPECT_STREQ(g_MessageEngine.Format(11, persons, cities, nations, strings, numbers, consorts),
               "을지문덕/서경/송/소서노/청자/42");

  // Empty slots: a name of no record and an empty string are empty texts, so their value 0 is
  // written.
  CGeneral* none[6] = {};
  const char* empty[6] = {};
  CCity* noCity[6] = {};
  CNation* noNation[6] = {};
  CWife* noConsort[6] = {};
  EXPECT_STREQ(g_MessageEngine.Format(10, none, noCity, noNation, empty, numbers, noConsort), "0/0/0/0/0/65535");
}

TEST_F(MessageTextTest, WrappersFillTheSlotsOfTheirLetters) {
  ASSERT_NO_FATAL_FAILURE(LoadTexts({{100,
                                      "{person1},{person2},{person3},{person4}|{city1},{city2}|{nation1},{nation2}|"
                                      "{string1},{string2},{string3}|{number1},{number2},{number5}|{consort1}"}}));
  CGeneral* p[4];
  for (int i = 0; i < 4; ++i) {
    p[i] = g_World.General(10 + i);
    p[i]->SetName(std::string(1, static_cast<char>('a' + i)).c_str());
  }
  CCity* c1 = g_World.City(1);
  CCity* c2 = g_World.City(2);
  c1->SetName("C1");
  c2->SetName("C2");
  CNation* n1 = g_World.Nation(1);
  CNation* n2 = g_World.Nation(2);
  n1->SetName("N1");
  n2->SetName("N2");
  CWife* w = g_World.Wife(0);
  w->SetName("W");

  struct CCase {
    std::function<const char*()> call;
    const char* expected;
  };
  // Slots of the kinds a wrapper does not name keep "_" (and numbers 1) from the reset below;
  // slots of its kinds that it does not fill are empty (an empty name inserts 0).
  const CCase cases[] = {
      {[&] { return MessageTextP(100, p[0]); }, "a,0,0,0|_,_|_,_|_,_,_|1,1,1|_"},
      {[&] { return MessageTextPPPP(100, p[0], p[1], p[2], p[3]); }, "a,b,c,d|_,_|_,_|_,_,_|1,1,1|_"},
      {[&] { return MessageTextPC(100, p[0], c1); }, "a,0,0,0|C1,0|_,_|_,_,_|1,1,1|_"},
      {[&] { return MessageTextPPCN(100, p[0], p[1], c1, n1); }, "a,b,0,0|C1,0|N1,0|_,_,_|1,1,1|_"},
      {[&] { return MessageTextPPSSS(100, p[0], p[1], "x", "y", "z"); }, "a,b,0,0|_,_|_,_|x,y,z|1,1,1|_"},
      {[&] { return MessageTextPPVV(100, p[0], p[1], 7, 8); }, "a,b,0,0|_,_|_,_|_,_,_|7,8,0|_"},
      {[&] { return MessageTextPPPPV(100, p[0], p[1], p[2], p[3], 9); }, "a,b,c,d|_,_|_,_|_,_,_|9,0,0|_"},
      {[&] { return MessageTextWPCN(100, w, p[1], c2, n2); }, "b,0,0,0|C2,0|N2,0|_,_,_|1,1,1|W"},
      {[&] { return MessageTextWPSV(100, w, p[2], "s", 3); }, "c,0,0,0|_,_|_,_|s,0,0|3,0,0|W"},
      {[&] { return MessageTextPWC(100, p[3], w, c1); }, "d,0,0,0|C1,0|_,_|_,_,_|1,1,1|W"},
      {[&] { return MessageTextNNP(100, n2, n1, p[0]); }, "a,0,0,0|_,_|N2,N1|_,_,_|1,1,1|_"},
      {[&] { return MessageTextCC(100, c2, c1); }, "_,_,_,_|C2,C1|_,_|_,_,_|1,1,1|_"},
      {[&] { return MessageTextCSV(100, c1, "t", 5); }, "_,_,_,_|C1,0|_,_|t,0,0|5,0,0|_"},
      {[&] { return MessageTextSV(100, "u", 6); }, "_,_,_,_|_,_|_,_|u,0,0|6,0,0|_"},
      {[&] { return MessageTextVVVVV(100, 1, 2, 3, 4, 5); }, "_,_,_,_|_,_|_,_|_,_,_|1,2,5|_"},
      {[&] { return MessageText(100); }, "_,_,_,_|_,_|_,_|_,_,_|1,1,1|_"},
  };
  g_World.General(20)->SetName("_");
  g_World.City(20)->SetName("_");
  g_World.Nation(20)->SetName("_");
  g_World.Wife(20)->SetName("_");
  CGeneral* resetPersons[6];
  CCity* resetCities[6];
  CNation* resetNations[6];
  const char* resetStrings[6];
  u16 resetNumbers[6];
  CWife* resetConsorts[6];
  for (int i = 0; i < 6; ++i) {
    resetPersons[i] = g_World.General(20);
    resetCities[i] = g_World.City(20);
    resetNations[i] = g_World.Nation(20);
    resetStrings[i] = "_";
    resetNumbers[i] = 1;
    resetConsorts[i] = g_World.Wife(20);
  }
  for (const CCase& c : cases) {
    g_MessageEngine.Format(100, resetPersons, resetCities, resetNations, resetStrings, resetNumbers, resetConsorts);
    EXPECT_STREQ(c.call(), c.expected);
  }
}

TEST_F(MessageTextTest, SlotsNotPassedKeepThePreviousCallsAndStringsAreCopies) {
  ASSERT_NO_FATAL_FAILURE(LoadTexts({{1, "{person1} {string1}"}}));
  g_World.General(0)->SetName("가");
  char buffer[8] = "abc";
  MessageTextPS(1, g_World.General(0), buffer);
  std::strcpy(buffer, "xyz");  // the caller's buffer changes; the slot keeps its own copy
  EXPECT_STREQ(MessageText(1), "가 abc");
  EXPECT_STREQ(MessageTextS(1, "d"), "가 d");
}

TEST_F(MessageTextTest, ArithmeticFromLeftToRightWithoutPrecedence) {
  CMessageFileWriter writer;
  ASSERT_TRUE(writer.Add(1, "{= year + 2 * 3}"));
  writer.AddCode(2, {2, 124, 3, '-', '%', '8', '8', 5, 5, 5});
  ASSERT_TRUE(writer.Add(3, "{= year / 0},{= year % 0},{= year % 100},{= year / 100},{= year * 2 - 1}"));
  writer.AddCode(4, {2, 124, 3, '^', '%', '5', 5, 5, 5});       // another op byte: unchanged
  writer.AddCode(5, {2, 124, 3, '+', '1', '2', 'x', 5, 5, 5});  // a digit literal ends at 'x'
  writer.AddCode(6, {2, 124, 3, '+', '%', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '1', 5, 5, 5});
  writer.AddCode(7, {2, 124, 3, '-', '%', 5, 5, 5});  // '%' without digits is 0
  Load(writer);
  g_World.YearField() = 1188;
  EXPECT_STREQ(Show(1), "3570");
  EXPECT_STREQ(Show(2), "1100");
  EXPECT_STREQ(Show(3), "1188,1188,88,11,2375");
  EXPECT_STREQ(Show(4), "1188");
  EXPECT_STREQ(Show(5), "1200x");
  EXPECT_STREQ(Show(6), "11881");  // ten digits at most: the eleventh is text
  EXPECT_STREQ(Show(7), "1188");
}

TEST_F(MessageTextTest, InsertedTextAgainstNumbers) {
  ASSERT_NO_FATAL_FAILURE(LoadTexts({
      {1, "{= number1}"},
      {2, "{= number1 + number2}"},  // the last operand's text wins
      {3, "{= string1}"},
      {4, "{= number1 + q30 person1}"},  // a text query writes its name over the number's text
      {5, "{= year - 1189}"},            // a negative value is written unsigned
      {6, "{= q30 person1}"},
      {7, "{= string1 + number1 * 0 + string2}"},
  }));
  g_World.YearField() = 1188;
  g_World.General(0)->SetName("왕건");
  const char* strings[6] = {"", "끝"};
  CGeneral* persons[6] = {g_World.General(0)};
  u16 numbers[6] = {7, 8};
  EXPECT_STREQ(RunNumbers(1, {7}), "7");
  EXPECT_STREQ(RunNumbers(2, {7, 8}), "8");
  EXPECT_STREQ(g_MessageEngine.Format(3, nullptr, nullptr, nullptr, strings, nullptr, nullptr), "0");
  EXPECT_STREQ(g_MessageEngine.Format(4, persons, nullptr, nullptr, nullptr, numbers, nullptr), "왕건");
  EXPECT_STREQ(Show(5), "4294967295");
  EXPECT_STREQ(Show(6), "왕건");
  EXPECT_STREQ(Show(7), "끝");
  // A person slot that holds nobody has an empty name, so the value 0 is written.
  CGeneral* nobody[6] = {};
  EXPECT_STREQ(g_MessageEngine.Format(6, nobody, nullptr, nullptr, nullptr, nullptr, nullptr), "0");
}

TEST_F(MessageTextTest, ComparisonsAndConditions) {
  struct CCase {
    const char* condition;
    bool holds;
  };
  const CCase cases[] = {
      {"year = 1188", true},
      {"year != 1188", false},
      {"year < 1189", true},
      {"year > 1189", false},
      {"year <= 1188", true},
      {"year >= 1189", false},
      {"year", true},
      {"year - 1188", false},
      {"year - 1189 < 0", true},
      // from left to right: (1 = 1 | 0 = 1) & 0 = 1 is false, 0 = 1 & 1 = 1 | 1 = 1 true
      {"1 = 1 | 0 = 1 & 0 = 1", false},
      {"0 = 1 & 1 = 1 | 1 = 1", true},
      {"number1 = 3 & number2 = 4", true},
      {"number1 = 4 | number2 = 5", false},
  };
  CMessageFileWriter writer;
  u32 n = 0;
  for (const CCase& c : cases) {
    std::string error;
    ASSERT_TRUE(writer.Add(n++, (std::string("{if ") + c.condition + "}T{endif}F").c_str(), &error)) << error;
  }
  // An unknown comparison gives false, an unknown logic op leaves the value.
  writer.AddCode(50, {1, 'I', '%', '1', 4, '?', '%', '1', 'T', 5, 5, 'F', 5, 5, 5});
  writer.AddCode(51, {1, 'I', '%', '1', 6, '^', '%', '0', 'T', 5, 5, 'F', 5, 5, 5});
  // The exact bytes of a two-branch message.
  writer.AddCode(52, {1, 'I', '%', '1', 4, '=', '%', '2', 'A', 5, 5, 5, 'B', 5, 5, 5});
  writer.AddCode(53, {1, 'I', '%', '2', 4, '=', '%', '2', 'A', 5, 5, 5, 'B', 5, 5, 5});
  ASSERT_TRUE(writer.Add(54, "{if 1 = 1 | q122 50}T{endif}"));
  Load(writer);
  g_World.YearField() = 1188;
  for (u32 i = 0; i < std::size(cases); ++i) {
    EXPECT_STREQ(RunNumbers(i, {3, 4}), cases[i].holds ? "TF" : "F") << cases[i].condition;
  }
  EXPECT_STREQ(Show(50), "F");
  EXPECT_STREQ(Show(51), "TF");
  EXPECT_STREQ(Show(52), "B");
  EXPECT_STREQ(Show(53), "A");
  // Every comparison is evaluated: the chance is drawn although the first already holds.
  SeedRandom(1);
  const u32 before = RandomState();
  EXPECT_STREQ(Show(54), "T");
  EXPECT_NE(RandomState(), before);
}

TEST_F(MessageTextTest, SwitchRunsTheBranchOfItsValue) {
  CMessageFileWriter writer;
  writer.AddCode(1, {1, 'S', '%', '2', 'X', 5, 5, 5, 'Y', 5, 5, 5, 'Z', 5, 5, 5});
  writer.AddCode(2, {1, 'S', '%', '0', 'X', 5, 5, 5, 'Y', 5, 5, 5, 'Z', 5, 5, 5});
  ASSERT_TRUE(writer.Add(3, "<{switch number1}X{case}Y{case}{case}Z"));
  ASSERT_TRUE(writer.Add(4, "{switch year - 2000}neg{case}one"));
  Load(writer);
  g_World.YearField() = 1188;
  EXPECT_STREQ(Show(1), "Z");
  EXPECT_STREQ(Show(2), "X");
  EXPECT_STREQ(RunNumbers(3, {0}), "<X");
  EXPECT_STREQ(RunNumbers(3, {1}), "<Y");
  EXPECT_STREQ(RunNumbers(3, {2}), "<");  // an empty branch
  EXPECT_STREQ(RunNumbers(3, {3}), "<Z");
  EXPECT_STREQ(Show(4), "neg");  // a value below 1 runs the first branch
}

TEST_F(MessageTextTest, CallsAndJumpsAcrossBlocks) {
  ASSERT_NO_FATAL_FAILURE(LoadTexts({
      {5, "a{call 1600}c"},
      {1600, "b"},
      {10, "x{jump 2100}"},
      {2100, "y{call 3000}z"},
      {3000, "w"},
      {11, "1{call 1601}4"},
      {1601, "2{jump 2101}"},  // the jump's message returns to the caller of 1601
      {2101, "3"},
      {12, "a{call 4000}b{call 1999}c"},  // block 4 is missing, 1999 is past block 1's count
      {13, "a{jump 4000}b"},
      {14, "{call 15}{call 15}{call 1602}"},
      {15, "{call 1602}-"},
      {1602, "{call 2102}"},
      {2102, "."},
  }));
  EXPECT_STREQ(Show(5), "abc");
  EXPECT_EQ(g_MessageEngine.CurrentBlock(), 0);
  EXPECT_STREQ(Show(10), "xywz");
  EXPECT_EQ(g_MessageEngine.CurrentBlock(), 2);
  EXPECT_STREQ(Show(11), "1234");
  EXPECT_STREQ(Show(12), "abc");
  EXPECT_STREQ(Show(13), "a");
  EXPECT_STREQ(Show(14), ".-.-.");
}

TEST_F(MessageTextTest, MessageNumberMapsToItsBlockAndEntry) {
  ASSERT_NO_FATAL_FAILURE(LoadTexts({{500, "block 0"}, {1500, "block 1"}, {1000, "first of 1"}, {11999, "last"}}));
  EXPECT_STREQ(Show(1500), "block 1");
  EXPECT_EQ(g_MessageEngine.CurrentBlock(), 1);
  EXPECT_STREQ(Show(500), "block 0");
  EXPECT_EQ(g_MessageEngine.CurrentBlock(), 0);
  EXPECT_STREQ(Show(1000), "first of 1");
  EXPECT_STREQ(Show(11999), "last");
  EXPECT_STREQ(Show(1501), "");   // past block 1's count
  EXPECT_STREQ(Show(1499), "");   // an entry between two messages
  EXPECT_STREQ(Show(2500), "");   // an empty block
  EXPECT_STREQ(Show(12000), "");  // no such number
  EXPECT_GT(g_MessageEngine.DataSize(), CMessageEngine::kBlockOffsets[11]);
}

TEST_F(MessageTextTest, TextIsCutAt254Bytes) {
  const std::string a300(300, 'a');
  const std::string lead = std::string(253, 'a') + "가";
  const std::string insert = std::string(250, 'a') + "{string1}";
  const std::string call = std::string(200, 'a') + "{call 2}";
  const std::string escape = std::string(253, 'a') + "{esc C}";
  ASSERT_NO_FATAL_FAILURE(LoadTexts({{0, a300.c_str()},
                                     {1, lead.c_str()},
                                     {2, std::string(100, 'b').c_str()},
                                     {3, insert.c_str()},
                                     {4, call.c_str()},
                                     {5, escape.c_str()}}));
  EXPECT_EQ(std::string(Show(0)), std::string(254, 'a'));
  const std::string cut = Show(1);
  ASSERT_EQ(cut.size(), 254u);  // the lead byte of the last character is the last byte
  EXPECT_EQ(static_cast<u8>(cut.back()), 0xB0);
  EXPECT_EQ(std::string(MessageTextS(3, "bcdefg")), std::string(250, 'a') + "bcde");
  EXPECT_EQ(std::string(Show(4)), std::string(200, 'a') + std::string(54, 'b'));
  // A display code is written whole or not at all.
  EXPECT_EQ(std::string(Show(5)), std::string(253, 'a'));
}

TEST_F(MessageTextTest, WorldAndRecordQueries) {
  ASSERT_NO_FATAL_FAILURE(LoadTexts({
      {1, "{year} {season} {seasonname}"},
      {2, "{= q151}"},
      {3, "{= q134 person1}/{= q139 person1}/{= q146 city1}/{= q140 person1}"},
      {4, "{= q145 year - 1201}"},
      {6, "{= q145 year - 1200}/{= q145 number1}"},  // a number slot's text wins over the value
      {5, "{= q64 person1 + q68 person1}/{= q110 city1 3}/{= q70 person1 9}"},
  }));
  g_World.YearField() = 1205;
  g_World.SeasonField() = 3;
  g_World.SetOption(kOptionScenario, 2);
  EXPECT_STREQ(Show(1), "1205 3 늦여름");
  for (u8 s = 0; s < 6; ++s) {
    g_World.SeasonField() = s;
    EXPECT_EQ(std::string(Show(1)), "1205 " + std::to_string(s) + " " + kSeasonNames[s]);
  }
  EXPECT_STREQ(Show(2), "3");

  CGeneral* son = g_World.General(5);
  g_World.General(4)->SetName("아버지");
  son->FatherField() = 4;
  son->SetCity(6);
  son->SetOriginArea(2);
  son->SetPolitics(40);
  son->LoyaltyField().Assign(30);
  son->SetTroopAptitude(3, 4);
  g_World.City(6)->SetName("개경");
  g_World.City(6)->OwnerNationField() = 9;
  g_World.City(6)->TechLevelField(3) = 77;
  g_World.Nation(9)->SetName("고려");
  g_World.Area(2)->SetName("한반도");
  CGeneral* persons[6] = {son};
  CCity* cities[6] = {g_World.City(6)};
  EXPECT_STREQ(g_MessageEngine.Format(3, persons, cities, nullptr, nullptr, nullptr, nullptr),
               "개경/아버지/고려/한반도");
  EXPECT_STREQ(Show(4), "4");
  EXPECT_STREQ(RunNumbers(6, {5}), "0/5");
  // The aptitude's type is clamped to 4, which reads 0.
  EXPECT_STREQ(g_MessageEngine.Format(5, persons, cities, nullptr, nullptr, nullptr, nullptr), "70/77/0");
}

}  // namespace
