// The message file writer: readable texts assembled into byte code, the file's block layout,
// and the default message file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "tools/datagen/MessageWriter.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

using Bytes = std::vector<u8>;

// EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
// value; after a failure the caller still compares whatever code was produced.
Bytes Assembled(const char* text) {
  Bytes code;
  std::string error;
  EXPECT_TRUE(AssembleMessage(text, &code, &error)) << text << ": " << error;
  return code;
}

// In the expected bytes 5 5 5 ends a message and is not doubled after a closing {return}. An if
// branch ends with 5 5, a switch case with 5 5 5. A 7 parts bytes that would run together: two
// groups of fives, or a literal and a digit of the text after it.
TEST(MessageWriterAssemble, CodesBecomeTheirBytes) {
  struct CCase {
    const char* text;
    Bytes code;
  };
  // Traced: {if number1 >= 2} becomes 1 'I', the parameter 2 21, the comparison 4 '}' and the
  // literal '%' '2'. Message numbers are stored low byte first: 1600 is 0x0640, so {call 1600}
  // ends in 0x40 0x06.
  const CCase cases[] = {
      {"ab", {'a', 'b', 5, 5, 5}},
      {"", {5, 5, 5}},
      {"{return}", {5, 5, 5}},
      {"a{return}b", {'a', 5, 5, 5, 'b', 5, 5, 5}},
      {"{person2}", {2, 30, 2, 2, 5, 5, 5}},
      {"{city1}{nation3}{consort4}", {2, 107, 2, 6, 2, 88, 2, 13, 2, 136, 2, 29, 5, 5, 5}},
      {"{string1}{number5}", {2, 16, 2, 25, 5, 5, 5}},
      {"{year}{season}", {2, 124, 2, 125, 5, 5, 5}},
      {"{= year - 88}", {2, 124, 3, '-', '%', '8', '8', 5, 5, 5}},
      {"{= q70 person1 2 * number2}", {2, 70, 2, 1, '%', '2', 3, '*', 2, 22, 5, 5, 5}},
      {"{= number1}7", {2, 21, '7', 5, 5, 5}},
      {"{= year + 1}7", {2, 124, 3, '+', '%', '1', 7, '7', 5, 5, 5}},  // the literal is kept apart
      {"{if number1 >= 2}a{endif}b", {1, 'I', 2, 21, 4, '}', '%', '2', 'a', 5, 5, 'b', 5, 5, 5}},
      {"{if 1 != 2 & 3 <= 4 | 5 > 6}x{endif}",
       {1, 'I', '%', '1', 4, '!', '%', '2', 6,   '&', '%', '3', 4, '{', '%', '4',
        6, '|', '%', '5', 4, '>', '%', '6', 'x', 5,   5,   7,   5, 5,   5}},
      {"{if year}{endif}", {1, 'I', 2, 124, 7, 5, 5, 7, 5, 5, 5}},  // an empty branch
      {"{switch number1}X{case}Y", {1, 'S', 2, 21, 'X', 5, 5, 5, 'Y', 5, 5, 5}},
      {"{switch number1}{case}{case}Z", {1, 'S', 2, 21, 5, 5, 5, 7, 5, 5, 5, 'Z', 5, 5, 5}},
      {"{call 1600}{jump 258}", {1, 'C', 0x40, 0x06, 1, 'J', 0x02, 0x01, 5, 5, 5}},
      {"{esc C}{esc W}", {27, 'C', 27, 'W', 5, 5, 5}},
      {"{x 01 49 ff 0}", {1, 0x49, 0xFF, 0, 7, 5, 5, 5}},  // a return never follows a 0 directly
      {"{{a}b", {'{', 'a', '}', 'b', 5, 5, 5}},
      {"가\n\t\x08", {0xB0, 0xA1, 10, 9, 8, 5, 5, 5}},
      {"\x81{", {0x81, '{', 5, 5, 5}},  // a trail byte is never a code
  };
  for (const CCase& c : cases) EXPECT_EQ(Assembled(c.text), c.code) << c.text;
}

// {seasonname} has no byte code of its own. It unfolds into one {if season = s} block for each s
// from 0 to 5, and the 7 after the last block keeps its 5 5 apart from the closing 5 5 5.
TEST(MessageWriterAssemble, SeasonNameIsSixConditions) {
  Bytes expected;
  for (int s = 0; s < 6; ++s) {
    expected.insert(expected.end(), {1, 'I', 2, 125, 4, '=', '%', static_cast<u8>('0' + s)});
    for (const char* p = kSeasonNames[s]; *p != '\0'; ++p) expected.push_back(static_cast<u8>(*p));
    expected.insert(expected.end(), {5, 5});
  }
  expected.insert(expected.end(), {7, 5, 5, 5});
  EXPECT_EQ(Assembled("{seasonname}"), expected);
}

TEST(MessageWriterAssemble, RefusesWhatTheEngineCouldNotRun) {
  // Some numbers are refused for their bytes, since 5 is the return code: 1285 is 0x0505, 1500 is
  // 0x05DC and 261 is 0x0105. For the same reason raw 05 05 may not stand inside a branch or a
  // case. 2147483648 is one above the largest signed 32-bit value. The control byte's string is
  // split so that the b after it is not read as a hex digit.
  const char* bad[] = {
      "{foo}",
      "{person6}",
      "{consort5}",
      "abc{",
      "{endif}",
      "{case}",
      "{if year}a",
      "{if year}{if year}{endif}{endif}",
      "{if year}{return}{endif}",
      "{call 1285}",
      "{call 1500}",
      "{jump 261}",
      "{call 12000}",
      "{call x}",
      "{= 5 + year}",
      "{= year + 99999999999}",
      "{= year + 2147483648}",
      "{= year ^ 2}",
      "{= }",
      "{= q20}",
      "{= q153}",
      "a\x01"
      "b",
      "{esc Q}",
      "{x 1G}",
      "{x 123}",
      "{if year}a{x 05 05}b{endif}",
      "{switch year}a{x 05 05}b{case}c",
  };
  for (const char* text : bad) {
    Bytes code;
    std::string error;
    EXPECT_FALSE(AssembleMessage(text, &code, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  CMessageFileWriter writer;
  std::string error;
  // Message numbers run from 0 to 11999, so 12000 is the first one out of range.
  EXPECT_FALSE(writer.Add(12000, "x", &error));
  EXPECT_FALSE(writer.Add(3, "{foo}", &error));
  EXPECT_NE(error.find("message 3"), std::string::npos) << error;
  // A text that fails to assemble must leave no entry behind.
  EXPECT_FALSE(writer.Has(3));
}

TEST(MessageWriterFile, BlocksAtTheirOffsetsWithSharedEmptyEntries) {
  CMessageFileWriter writer;
  ASSERT_TRUE(writer.Add(0, "a"));
  ASSERT_TRUE(writer.Add(2, "b"));
  ASSERT_TRUE(writer.Add(1001, "c"));
  Bytes file;
  ASSERT_TRUE(writer.Build(&file));
  const u32 b1 = CMessageEngine::kBlockOffsets[1];
  // Message 1001 is entry 1 of block 1. That block takes 13 bytes: a count of 2, two entries, the
  // empty message for the unused 1000, and "c" with its end.
  ASSERT_EQ(file.size(), b1 + 13);
  // Block 0: count 3, entries to "a", the empty message and "b".
  const Bytes block0 = {3, 0, 11, 0, 8, 0, 15, 0, 5, 5, 5, 'a', 5, 5, 5, 'b', 5, 5, 5};
  EXPECT_EQ(Bytes(file.begin(), file.begin() + block0.size()), block0);
  // Blocks start at fixed offsets, so the room left after block 0 is filled with zeros.
  for (std::size_t i = block0.size(); i < b1; ++i) ASSERT_EQ(file[i], 0) << i;
  const Bytes block1 = {2, 0, 6, 0, 9, 0, 5, 5, 5, 'c', 5, 5, 5};
  EXPECT_EQ(Bytes(file.begin() + b1, file.end()), block1);

  // Without gaps there is no empty message; without messages the file is block 0's count.
  CMessageFileWriter one;
  ASSERT_TRUE(one.Add(0, "a"));
  ASSERT_TRUE(one.Build(&file));
  EXPECT_EQ(file, (Bytes{1, 0, 4, 0, 'a', 5, 5, 5}));
  ASSERT_TRUE(CMessageFileWriter().Build(&file));
  EXPECT_EQ(file, (Bytes{0, 0}));
}

TEST(MessageWriterFile, BlocksThatDoNotFitAreRefused) {
  const std::string long250(250, 'x');
  CMessageFileWriter full;
  // Each message takes 250 + 3 bytes; with the count and the entries, 100 of them need 25502
  // bytes, more than there is before block 1.
  for (u32 n = 0; n < 100; ++n) ASSERT_TRUE(full.Add(n, long250.c_str()));
  Bytes file;
  std::string error;
  EXPECT_FALSE(full.Build(&file, &error));
  EXPECT_NE(error.find("block 0"), std::string::npos) << error;

  CMessageFileWriter last;
  // No block follows the last one, so here the limit is the entry size: 300 messages need 76502
  // bytes, beyond what a 16-bit offset can reach.
  for (u32 n = 11000; n < 11300; ++n) ASSERT_TRUE(last.Add(n, long250.c_str()));
  EXPECT_FALSE(last.Build(&file, &error));
  EXPECT_NE(error.find("16-bit"), std::string::npos) << error;
}

class MessageWriterFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    const char* tmp = std::getenv("TMPDIR");
    m_root =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/tarvas3-writer-" + std::to_string(seed()) + std::to_string(seed());
    m_folder = m_root + "/data/set";
    // Init() takes no folder, so the environment is what leads the message engine to this test's
    // file; it is set before the world is rebuilt.
    setenv("TARVAS3_DATA", m_folder.c_str(), 1);
    setenv("XDG_DATA_HOME", (m_root + "/share").c_str(), 1);
    ReconstructWorld();
  }
  void TearDown() override {
    // The engine lets go of its messages before their file is removed; then the folders go from
    // the innermost outwards, as only an empty one can be removed.
    g_MessageEngine.Free();
    std::remove((m_folder + "/Message.zd").c_str());
    std::remove(m_folder.c_str());
    std::remove((m_root + "/data").c_str());
    std::remove(m_root.c_str());
  }
  // A missing file gives no bytes, which no built file equals, as even one without messages has a
  // count.
  Bytes Contents() const {
    Bytes bytes;
    if (std::FILE* f = std::fopen((m_folder + "/Message.zd").c_str(), "rb")) {
      int c;
      while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<u8>(c));
      std::fclose(f);
    }
    return bytes;
  }

  std::string m_root;
  std::string m_folder;
};

TEST_F(MessageWriterFolder, WritesTheFileIntoANewFolder) {
  CMessageFileWriter writer;
  ASSERT_TRUE(writer.Add(7, "seven"));
  std::string error;
  ASSERT_TRUE(writer.Write(m_folder.c_str(), &error)) << error;
  Bytes built;
  ASSERT_TRUE(writer.Build(&built));
  EXPECT_EQ(Contents(), built);
}

TEST(MessageWriterDefault, TableOfTheMessagesTheGameShows) {
  // One letter stands for each parameter, in order. An empty string means a listed message without
  // parameters, nullptr a number that the table does not list.
  EXPECT_STREQ(MessageParameterKinds(9238), "PN");
  EXPECT_STREQ(MessageParameterKinds(2161), "CSV");
  EXPECT_STREQ(MessageParameterKinds(9200), "CN");
  EXPECT_STREQ(MessageParameterKinds(1057), "PCS");
  EXPECT_STREQ(MessageParameterKinds(3060), "PPSSS");
  EXPECT_STREQ(MessageParameterKinds(9349), "VVVVV");
  EXPECT_STREQ(MessageParameterKinds(4000), "");
  EXPECT_STREQ(MessageParameterKinds(8199), "");  // the quiz bank
  EXPECT_STREQ(MessageParameterKinds(8898), "");
  EXPECT_EQ(MessageParameterKinds(3), nullptr);

  EXPECT_EQ(DefaultMessageText(2161, "CSV"), "[2161] C1={city1} S1={string1} V1={number1}");
  // Each kind is numbered on its own, so the W after two Ps is W1.
  EXPECT_EQ(DefaultMessageText(5, "PPW"), "[5] P1={person1} P2={person2} W1={consort1}");
  // The fifth W is dropped, because there is no {consort5} code to write for it.
  EXPECT_EQ(DefaultMessageText(6, "WWWWW"), "[6] W1={consort1} W2={consort2} W3={consort3} W4={consort4}");
  EXPECT_EQ(DefaultMessageText(7, nullptr), "[7]");

  CMessageFileWriter writer;
  std::string error;
  ASSERT_TRUE(AddDefaultMessages(writer, &error)) << error;
  // The defaults must cover every message number, with or without known parameters, and still fit
  // their blocks.
  EXPECT_EQ(writer.MessageCount(), CMessageEngine::kMessageNumberCount);
  Bytes file;
  EXPECT_TRUE(writer.Build(&file, &error)) << error;
}

TEST_F(MessageWriterFolder, DefaultFileSaysNumbersAndParameters) {
  std::string error;
  ASSERT_TRUE(WriteDefaultMessageFile(m_folder.c_str(), &error)) << error;
  // The file has to be written before Init() loads it.
  ASSERT_TRUE(g_MessageEngine.Init());
  g_World.General(0)->SetName("테무친");
  g_World.Nation(0)->SetName("몽골");
  g_World.City(3)->SetName("카라코룸");
  EXPECT_STREQ(MessageTextPN(9238, g_World.General(0), g_World.Nation(0)), "[9238] P1=테무친 N1=몽골");
  EXPECT_STREQ(MessageTextCSV(2161, g_World.City(3), "청자", 3), "[2161] C1=카라코룸 S1=청자 V1=3");
  // The pregnancy and the growth texts of a generated game name whom they are about.
  g_World.Wife(0)->SetName("보르테");
  EXPECT_STREQ(MessageTextWP(2072, g_World.Wife(0), g_World.General(0)), "[2072] W1=보르테 P1=테무친");
  EXPECT_STREQ(MessageTextPSV(2080, g_World.General(0), "정치", 61), "[2080] P1=테무친 S1=정치 V1=61");
  EXPECT_STREQ(MessageTextPSV(2082, g_World.General(0), "무력", 62), "[2082] P1=테무친 S1=무력 V1=62");
  for (u32 n : {2081u, 2083u, 2084u, 2085u, 2086u, 2087u}) {
    std::string expected = "[";
    expected += std::to_string(n);
    expected += "] P1=테무친 S1=기마";
    // The std::string on one side makes this compare the texts and not the pointers.
    EXPECT_EQ(MessageTextPS(n, g_World.General(0), "기마"), expected);
  }
  EXPECT_STREQ(MessageText(0), "[0]");
  // The quiz bank reads as questions with their answers.
  EXPECT_STREQ(MessageText(8199 + 4 * 17), "문제 17");
  EXPECT_STREQ(MessageText(8200 + 4 * 17), "정답 17");
  EXPECT_STREQ(MessageText(8201 + 4 * 17), "오답 17-1");
  EXPECT_STREQ(MessageText(8202 + 4 * 17), "오답 17-2");
  // The bank runs in fours from 8199: question, right answer, two wrong ones. 8500 is 8199 + 4 *
  // 75 + 1, the right answer of question 75.
  EXPECT_STREQ(MessageText(8500), "정답 75");
  EXPECT_STREQ(MessageText(11999), "[11999]");
}

}  // namespace
