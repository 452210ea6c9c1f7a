// The message engine on damaged and hostile data: every read checked against the file's
// length, bounded steps, unknown codes and a missing file.
#include <string>

#include "world/text/message_fixture.h"

namespace {

const char* kFault = "그럼..";

const char* Show(u32 n) { return g_MessageEngine.Format(n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }

// A file of block 0 alone whose entries point at the given messages.
std::vector<u8> BlockZero(const std::vector<std::vector<u8>>& messages) {
  std::vector<u8> file(2 + 2 * messages.size());
  file[0] = static_cast<u8>(messages.size());
  for (std::size_t i = 0; i < messages.size(); ++i) {
    file[2 + 2 * i] = static_cast<u8>(file.size());
    file[3 + 2 * i] = static_cast<u8>(file.size() >> 8);
    file.insert(file.end(), messages[i].begin(), messages[i].end());
  }
  return file;
}

using MessageFaultTest = MessageFileTest;

TEST_F(MessageFaultTest, BlocksAndEntriesBeyondTheEndAreEmpty) {
  // Only block 0: every other block lies beyond the end.
  ASSERT_NO_FATAL_FAILURE(LoadBytes(BlockZero({{'a', 5, 5, 5}})));
  EXPECT_STREQ(Show(0), "a");
  EXPECT_STREQ(Show(3000), "");
  EXPECT_STREQ(Show(11000), "");

  // A count that promises more entries than the file holds, an entry pointing past the end.
  ASSERT_NO_FATAL_FAILURE(LoadBytes({9, 0, 0x40, 0x00, 6, 0, 'b', 5, 5, 5}));
  EXPECT_STREQ(Show(0), "");  // its message would begin beyond the end
  EXPECT_STREQ(Show(1), "b");
  EXPECT_STREQ(Show(3), "");  // the entry's bytes 5 5 give an offset beyond the end
  EXPECT_STREQ(Show(5), "");  // the entry itself lies beyond the end

  // The count itself cut short, and a file of nothing.
  ASSERT_NO_FATAL_FAILURE(LoadBytes({1}));
  EXPECT_STREQ(Show(0), "");
  ASSERT_NO_FATAL_FAILURE(LoadBytes({}));
  EXPECT_STREQ(Show(0), "");
}

TEST_F(MessageFaultTest, ReadsPastTheEndEndTheMessageWithTheFaultText) {
  struct CCase {
    const char* what;
    std::vector<u8> code;
  };
  const CCase cases[] = {
      {"text without a return", {'a', 'b'}},
      {"a lead byte without its trail", {'a', 0xB0}},
      {"an insertion at the end", {'a', 2}},
      {"an operand cut short", {2, 124, 3, '+'}},
      {"a literal at the end", {2, 124, 3, '+', '%', '1'}},
      {"a comparison cut short", {1, 'I', '%', '1', 4}},
      {"a call's target cut short", {1, 'C', 0x10}},
      {"a skip that finds no branch end", {1, 'I', '%', '0', 'A', 5, 'B'}},
      {"a switch past its branches", {1, 'S', '%', '9', 'X', 5, 5, 5, 'Y', 5, 5, 5}},
      {"a return cut short", {'a', 5, 5}},
  };
  // Each case is the last message of its own file, so that nothing follows it.
  for (const CCase& c : cases) {
    ASSERT_NO_FATAL_FAILURE(LoadBytes(BlockZero({c.code})));
    EXPECT_STREQ(Show(0), kFault) << c.what;
  }
}

TEST_F(MessageFaultTest, EndlessMessagesAreBounded) {
  ASSERT_NO_FATAL_FAILURE(LoadTexts({
      {7, "{jump 7}"},  // a jump loop that writes nothing
      {8, "{if year = 1188}{jump 1600}{endif}x"},
      {1600, "{jump 8}"},  // a loop across blocks
      {9, "y{jump 9}"},    // a loop that writes ends at the limit
      {20, "a{call 21}"},  // a call cycle
      {21, "b{call 20}"},
      {22, "{call 22}"},
      {30, "fine"},
  }));
  g_World.YearField() = 1188;
  EXPECT_STREQ(Show(7), kFault);
  EXPECT_STREQ(Show(8), kFault);
  EXPECT_STREQ(Show(20), kFault);
  EXPECT_STREQ(Show(22), kFault);
  EXPECT_EQ(std::string(Show(9)), std::string(254, 'y'));
  // The engine is sound again for the next message.
  EXPECT_STREQ(Show(30), "fine");
  g_World.YearField() = 1189;
  EXPECT_STREQ(Show(8), "x");
}

TEST_F(MessageFaultTest, BytesASkipPassesCountAgainstTheBound) {
  // A false branch whose end lies past the bound: the scan alone exceeds it.
  std::vector<u8> far{1, 'I', '%', '0'};
  far.insert(far.end(), CMessageEngine::kStepLimit + 16, 'a');
  far.insert(far.end(), {'x', 5, 5, 'B', 5, 5, 5});
  // A false branch over a long text and a jump back to the start: each pass rescans the text.
  std::vector<u8> loop{1, 'I', '%', '0'};
  loop.insert(loop.end(), 20000, 'a');
  loop.insert(loop.end(), {'x', 5, 5, 1, 'J', 0, 0});
  // The long one last: entries are 16-bit offsets.
  ASSERT_NO_FATAL_FAILURE(LoadBytes(BlockZero({loop, {'o', 'k', 5, 5, 5}, far})));
  EXPECT_STREQ(Show(0), kFault);
  EXPECT_STREQ(Show(1), "ok");
  EXPECT_STREQ(Show(2), kFault);
}

TEST_F(MessageFaultTest, DeeplyNestedQueryOperandsAreBounded) {
  // A query whose number operand is the same query again, thousands of times.
  std::vector<u8> code;
  for (int i = 0; i < 5000; ++i) code.insert(code.end(), {2, 70, 2, 1});
  code.insert(code.end(), {'%', '1', 5, 5, 5});
  ASSERT_NO_FATAL_FAILURE(LoadBytes(BlockZero({code, {'o', 'k', 5, 5, 5}})));
  EXPECT_STREQ(Show(0), kFault);
  EXPECT_STREQ(Show(1), "ok");
}

TEST_F(MessageFaultTest, UnknownCodesAreReportedAndReadAsZero) {
  CMessageFileWriter writer;
  writer.AddCode(0, {'<', 2, 200, '>', 5, 5, 5});     // a sub-code beyond the queries
  writer.AddCode(1, {'<', 2, 87, '>', 5, 5, 5});      // a query code that is not defined
  writer.AddCode(2, {2, 124, 3, '+', 'x', 5, 5, 5});  // an operand that is neither 2 nor a literal
  ASSERT_NO_FATAL_FAILURE(Load(writer));
  g_World.YearField() = 1188;
  testing::internal::CaptureStderr();
  EXPECT_STREQ(Show(0), "<0>");
  EXPECT_STREQ(Show(1), "<0>");
  EXPECT_STREQ(Show(2), "1188");
  const std::string boxes = testing::internal::GetCapturedStderr();
  EXPECT_NE(boxes.find("Unknown instruction in message data ! CODE:c8(h)"), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("CODE:57(h)"), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("CODE:78(h)"), std::string::npos) << boxes;
}

TEST_F(MessageFaultTest, WithoutTheFileEveryMessageIsEmpty) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(g_MessageEngine.Init());
  const std::string boxes = testing::internal::GetCapturedStderr();
  EXPECT_NE(boxes.find("メッセ―ジファイルがありません"), std::string::npos);
  EXPECT_FALSE(g_MessageEngine.HasData());
  EXPECT_STREQ(Show(0), "");
  EXPECT_STREQ(MessageTextP(9238, g_World.General(0)), "");
}

}  // namespace
