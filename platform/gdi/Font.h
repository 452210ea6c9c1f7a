// The program's font: GNU Unifont's glyphs for everything code page 949 can name, carried in
// the program (the table is generated at build time). A single byte is 8 × 16 pixels, a
// double-byte character (a lead byte 0x81..0xFE and a trail byte 0x41..0x5A, 0x61..0x7A or
// 0x81..0xFE) 16 × 16. A lead byte without a trail byte after it is a single byte; codes
// without a character show as a box, control codes as blank space.
#pragma once
#include <cstdint>
#include <string>

#include "platform/WinTypes.h"

constexpr int kFontHeight = 16;      // pixels a line
constexpr int kFontByteWidth = 8;    // pixels a single byte
constexpr int kFontWideWidth = 16;   // pixels a double-byte character

struct FontGlyph {
  const std::uint8_t* rows = nullptr;  // 16 rows of width / 8 bytes, the leftmost pixel in the top bit
  int width = 0;                       // 8 or 16; 0 for no text
  int bytes = 0;                       // bytes of text the character takes: 1 or 2; 0 for no text

  bool Pixel(int col, int row) const {
    return rows[row * (width / 8) + col / 8] & (0x80 >> (col % 8));
  }
};

// The character at the start of the text (len bytes long).
FontGlyph FontGlyphAt(const char* cp949, int len);
// Bytes of the character at the start of the text: 2 for a double-byte character, 1 otherwise,
// 0 for no text.
int FontCharBytes(const char* cp949, int len);
// Pixels the text takes across; 0 for no text (null or len <= 0).
int FontTextWidth(const char* cp949, int len);

// Calls plot(x, y) for every pixel of the text's glyphs inside clip, the text's top-left corner
// at (x, y). Characters wholly outside clip are passed over.
template <class Plot>
void FontForEachPixel(int x, int y, const char* cp949, int len, const RECT& clip, Plot plot) {
  if (cp949 == nullptr || clip.left >= clip.right || clip.top >= clip.bottom) return;
  const long long top = y;
  if (top >= clip.bottom || top + kFontHeight <= clip.top) return;
  const int row0 = top < clip.top ? static_cast<int>(clip.top - top) : 0;
  const int row1 = top + kFontHeight > clip.bottom ? static_cast<int>(clip.bottom - top) : kFontHeight;
  long long pen = x;
  for (int pos = 0; pos < len && pen < clip.right;) {
    const FontGlyph g = FontGlyphAt(cp949 + pos, len - pos);
    if (pen + g.width > clip.left) {
      const int col0 = pen < clip.left ? static_cast<int>(clip.left - pen) : 0;
      const int col1 = pen + g.width > clip.right ? static_cast<int>(clip.right - pen) : g.width;
      for (int r = row0; r < row1; ++r)
        for (int c = col0; c < col1; ++c)
          if (g.Pixel(c, r)) plot(static_cast<int>(pen + c), static_cast<int>(top + r));
    }
    pen += g.width;
    pos += g.bytes > 0 ? g.bytes : 1;
  }
}

// Draws the text's glyphs in one colour onto pixels of 32 bits (0x00RRGGBB) or 8 bits (an index),
// leaving the background as it is; only the part inside both clip and the surface is touched.
// stride is the step in pixels from one row to the next (negative for pictures kept bottom-up,
// pixels then pointing at the top row).
void FontDrawText(std::uint32_t* pixels, int stride, int width, int height, int x, int y, const char* cp949,
                  int len, std::uint32_t colour, const RECT& clip);
void FontDrawText(std::uint8_t* pixels, int stride, int width, int height, int x, int y, const char* cp949,
                  int len, std::uint8_t colourIndex, const RECT& clip);

