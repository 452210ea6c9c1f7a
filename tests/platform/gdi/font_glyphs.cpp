// The program's font: measuring code page 949 text and the glyphs it is drawn with.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/Codepage.h"
#include "platform/gdi/Font.h"

namespace {

// A glyph's rows as unifont.hex writes them (GNU Unifont 15).
const char kHexHan[] = "000008087F081C082208220E22081C080008000808000800080008000FF80000";  // U+D55C
const char kHexA[] = "0000000018242442427E424242420000";                                  // U+0041
const char kHexMiddleDot[] = "00000000000000001818000000000000";                          // U+00B7

bool HexPixel(const char* hex, int width, int col, int row) {
  const int digit = row * (width / 4) + col / 4;
  const char c = hex[digit];
  const int v = c <= '9' ? c - '0' : c - 'A' + 10;
  return (v & (8 >> (col % 4))) != 0;
}

std::vector<bool> PixelsOf(const FontGlyph& g) {
  std::vector<bool> p;
  for (int r = 0; r < kFontHeight; ++r)
    for (int c = 0; c < g.width; ++c) p.push_back(g.Pixel(c, r));
  return p;
}

int CountPixels(const FontGlyph& g) {
  int n = 0;
  for (bool b : PixelsOf(g)) n += b;
  return n;
}

TEST(FontTest, WidthCountsEightPixelsAByteAndSixteenADoubleByteCharacter) {
  struct Case {
    std::string text;
    int width;
    int characters;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"abc", 24, 3},
      {"\xC7\xD1\xB1\xDB", 32, 2},           // 한글
      {"a\xC7\xD1" "b", 32, 3},              // a한b
      {"\x8C\x63 1", 32, 3},                 // 똠 1: a trail byte from the extended range
      {"ab\xC7", 24, 3},                     // a lead byte alone at the end
      {"\xC7 ", 16, 2},                      // a lead byte before a byte that cannot follow it
      {"\xC7\x7F", 16, 2},
      {"\xC9\xA1", 16, 1},                   // a code without a character is still one character
      {"\x80\xFF", 16, 2},                   // bytes that lead nothing
      {std::string("a\0b", 3), 24, 3},
  };
  for (const Case& c : cases) {
    const int len = static_cast<int>(c.text.size());
    EXPECT_EQ(FontTextWidth(c.text.data(), len), c.width) << c.text;
    int characters = 0;
    int width = 0;
    for (int pos = 0; pos < len; ++characters) {
      const FontGlyph g = FontGlyphAt(c.text.data() + pos, len - pos);
      ASSERT_EQ(g.bytes, FontCharBytes(c.text.data() + pos, len - pos));
      ASSERT_EQ(g.width, g.bytes * kFontByteWidth) << c.text;
      pos += g.bytes;
      width += g.width;
    }
    EXPECT_EQ(characters, c.characters) << c.text;
    EXPECT_EQ(width, c.width) << c.text;
  }
  EXPECT_EQ(FontTextWidth(nullptr, 0), 0);
  EXPECT_EQ(FontTextWidth(nullptr, 5), 0);  // a null text measures nothing (and the loop ends)
  EXPECT_EQ(FontTextWidth("abc", -1), 0);
  EXPECT_EQ(FontCharBytes("\xC7\xD1", 1), 1);  // the length cuts the character off
  EXPECT_EQ(FontGlyphAt("abc", 0).width, 0);
}

TEST(FontTest, GlyphsAreUnifontsOwn) {
  const FontGlyph han = FontGlyphAt("\xC7\xD1", 2);
  ASSERT_EQ(han.width, 16);
  const FontGlyph a = FontGlyphAt("A", 1);
  ASSERT_EQ(a.width, 8);
  // Unifont's middle dot is narrow: as a double-byte character it sits in the middle of the cell.
  const FontGlyph dot = FontGlyphAt("\xA1\xA4", 2);
  ASSERT_EQ(dot.width, 16);
  for (int r = 0; r < kFontHeight; ++r) {
    for (int c = 0; c < 16; ++c) {
      EXPECT_EQ(han.Pixel(c, r), HexPixel(kHexHan, 16, c, r)) << c << "," << r;
      EXPECT_EQ(dot.Pixel(c, r), c >= 4 && c < 12 && HexPixel(kHexMiddleDot, 8, c - 4, r)) << c << "," << r;
    }
    for (int c = 0; c < 8; ++c) EXPECT_EQ(a.Pixel(c, r), HexPixel(kHexA, 8, c, r)) << c << "," << r;
  }
}

TEST(FontTest, EveryHangulSyllableHasAGlyphOfItsOwn) {
  std::string utf8;
  for (char32_t u = 0xAC00; u <= 0xD7A3; ++u) {
    utf8 += static_cast<char>(0xE0 | (u >> 12));
    utf8 += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (u & 0x3F));
  }
  const std::string cp949 = Utf8ToCp949(utf8);
  ASSERT_EQ(cp949.size(), 2u * 11172);
  const auto rowsOf = [](const FontGlyph& g) { return std::string(reinterpret_cast<const char*>(g.rows), 32); };
  const std::string box = rowsOf(FontGlyphAt("\xC9\xA1", 2));
  std::set<std::string> seen;
  for (std::size_t i = 0; i < cp949.size(); i += 2) {
    const FontGlyph g = FontGlyphAt(cp949.data() + i, 2);
    ASSERT_EQ(g.bytes, 2);
    ASSERT_NE(rowsOf(g), box) << i / 2;
    seen.insert(rowsOf(g));
  }
  EXPECT_EQ(seen.size(), 11172u);
}

TEST(FontTest, CodesWithoutACharacterShowABoxAndControlCodesNothing) {
  const FontGlyph wideBox = FontGlyphAt("\xC9\xA1", 2);  // user-defined area
  EXPECT_GT(CountPixels(wideBox), 0);
  EXPECT_EQ(PixelsOf(FontGlyphAt("\xFE\xFE", 2)), PixelsOf(wideBox));
  EXPECT_EQ(PixelsOf(FontGlyphAt("\xC7\x41", 2)), PixelsOf(wideBox));  // a trail byte this lead does not take

  const FontGlyph narrowBox = FontGlyphAt("\xC7", 1);
  ASSERT_EQ(narrowBox.width, 8);
  EXPECT_GT(CountPixels(narrowBox), 0);
  EXPECT_EQ(PixelsOf(FontGlyphAt("\x80", 1)), PixelsOf(narrowBox));
  EXPECT_EQ(PixelsOf(FontGlyphAt("\xC7 ", 2)), PixelsOf(narrowBox));

  for (const char* control : {"\x01", "\t", "\n", "\x7F", " "}) {
    const FontGlyph g = FontGlyphAt(control, 1);
    EXPECT_EQ(g.width, 8);
    EXPECT_EQ(CountPixels(g), 0) << static_cast<int>(control[0]);
  }
}

TEST(FontTest, Cp949BecomesUtf8AndBrokenCodesBecomeReplacementCharacters) {
  struct Case {
    std::string cp949;
    std::string utf8;
  };
  const Case cases[] = {
      {"", ""},
      {"abc 12", "abc 12"},
      {"\xC7\xD1\xB1\xDB", "\xED\x95\x9C\xEA\xB8\x80"},  // 한글
      {"\x8C\x63", "\xEB\x98\xA0"},                      // 똠
      {"a\xC9\xA1" "b", "a\xEF\xBF\xBD" "b"},            // no character: one replacement
      {"ab\xC7", "ab\xEF\xBF\xBD"},                      // a lead byte alone at the end
      {"\xC7 x", "\xEF\xBF\xBD x"},
      {"\x80\xB0\xA1", "\xEF\xBF\xBD\xEA\xB0\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp949ToUtf8(c.cp949), c.utf8) << c.cp949;
  std::string longText;
  for (int i = 0; i < 500; ++i) longText += "\xC7\xD1" "a";
  EXPECT_EQ(Utf8ToCp949(Cp949ToUtf8(longText)), longText);
}

}  // namespace
