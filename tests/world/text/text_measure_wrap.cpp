// Measuring lines and wrapping texts counted in bytes, double-byte characters kept whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "world/text/Text.h"

namespace {

// Two bytes that may not begin a line.
const std::string kNoStart = "\x81\x41";

std::string Wrap(const std::string& source, u32 width, std::size_t capacity = 256, bool* whole = nullptr) {
  std::string out(capacity + 8, '#');
  const bool fit = WrapText(source.c_str(), out.data(), capacity, width);
  if (whole) *whole = fit;
  // Nothing is written past the capacity.
  for (std::size_t i = capacity; i < out.size(); ++i) EXPECT_EQ(out[i], '#') << "byte " << i;
  return std::string(out.c_str());
}

TEST(TextMeasure, LinesAndLongestLine) {
  EXPECT_EQ(CountLines(""), 1u);
  EXPECT_EQ(LongestLineLength(""), 0u);
  EXPECT_EQ(CountLines("ab\ncd\n"), 3u);
  EXPECT_EQ(LongestLineLength("ab\ncde"), 3u);
  EXPECT_EQ(LongestLineLength("가나\nabc"), 4u);
  EXPECT_EQ(CountLines("가\n나\n다"), 3u);
  // A lead byte takes the byte after it, even a line end, and one before the terminator
  // stands alone.
  EXPECT_EQ(CountLines("\xB0\n"), 1u);
  EXPECT_EQ(LongestLineLength("\xB0\nab"), 4u);
  EXPECT_EQ(LongestLineLength("ab\xB0"), 3u);
  EXPECT_EQ(CountLines("ab\xB0"), 1u);
}

TEST(TextMeasure, CharactersThatMayNotBeginALine) {
  struct CCase {
    const char* bytes;
    bool result;
  };
  const CCase cases[] = {
      {"\x81\x41", true}, {"\x81\x42", true},  {"\x82\x9F", true},  {"\x83\x87", true},
      {"\x83\x40", true}, {"\x81\x40", false}, {"\x83\x88", false}, {"\xB0\xA1", false},
      {"A", false},       {"\x81", false},     {"", false},
  };
  for (const CCase& c : cases) EXPECT_EQ(IsNoLineStartChar(c.bytes), c.result) << c.bytes;
}

TEST(TextWrap, BreaksAtTheWidth) {
  EXPECT_EQ(Wrap("abcdef", 4), "abcd\nef");
  EXPECT_EQ(Wrap("", 4), "");
  EXPECT_EQ(Wrap("abcd", 4), "abcd");                // no break before the end
  EXPECT_EQ(Wrap("abcd\nef", 4), "abcd\nef");        // nor before a line end
  EXPECT_EQ(Wrap("ab\nabcdef", 4), "ab\nabcd\nef");  // a line end starts the count again
  EXPECT_EQ(Wrap("abcdefgh", 1), "ab\ncd\nef\ngh");  // widths below 2 are 2
}

TEST(TextWrap, DoubleByteCharactersAtTheEdge) {
  // One that would start at column width - 1 moves to the next line.
  EXPECT_EQ(Wrap("abc가", 4), "abc\n가");
  EXPECT_EQ(Wrap("가나다라", 4), "가나\n다라");
  EXPECT_EQ(Wrap("a가나다", 4), "a가\n나다");
  // One that may not begin a line stays: the line holds width + 1 bytes.
  EXPECT_EQ(Wrap("abc" + kNoStart + "d", 4), "abc" + kNoStart + "\nd");
  // Nor does the line break before it when it follows a full line.
  EXPECT_EQ(Wrap("abcd" + kNoStart + "e", 4), "abcd" + kNoStart + "\ne");
  EXPECT_EQ(Wrap("가나" + kNoStart + kNoStart + "다", 4), "가나" + kNoStart + kNoStart + "\n다");
  // Every line of a long text stays within the width.
  const std::string text = "동해 물과 백두산이 마르고 닳도록 하느님이 보우하사 우리나라 만세";
  const std::string wrapped = Wrap(text, 10);
  EXPECT_LE(LongestLineLength(wrapped.c_str()), 10u);
  std::string joined;
  for (char c : wrapped) {
    if (c != '\n') joined.push_back(c);
  }
  EXPECT_EQ(joined, text);
}

TEST(TextWrap, NeverWritesPastTheCapacity) {
  bool whole = true;
  EXPECT_EQ(Wrap("abcdefgh", 10, 5, &whole), "abcd");
  EXPECT_FALSE(whole);
  // A double-byte character that does not fit is left out whole.
  EXPECT_EQ(Wrap("ab가", 10, 4, &whole), "ab");
  EXPECT_FALSE(whole);
  // The inserted line ends take room too.
  EXPECT_EQ(Wrap("abcdef", 4, 6, &whole), "abcd\n");
  EXPECT_FALSE(whole);
  EXPECT_EQ(Wrap("abcdef", 4, 8, &whole), "abcd\nef");
  EXPECT_TRUE(whole);
  EXPECT_EQ(Wrap("abc", 4, 1, &whole), "");
  EXPECT_FALSE(whole);
  char fixed[6];
  EXPECT_FALSE(WrapText("가나다라", fixed, 4));  // the array's own size is the capacity
  EXPECT_STREQ(fixed, "가나\n");
}

}  // namespace
