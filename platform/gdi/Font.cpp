// Glyph lookup, measuring and drawing with the generated font table.
#include "platform/gdi/Font.h"

#include "platform/gdi/FontTable.h"

namespace {

// Lead bytes of code page 949's double-byte characters.
bool IsLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// The trail byte's column of the table, or -1.
int TrailIndex(unsigned char b) {
  // Packs the three trail ranges without gaps: columns 0 to 25, 26 to 51 and 52 to 177. The byte
  // 0xA1 gives 52 + 32 = 84.
  if (b >= 0x41 && b <= 0x5A) return b - 0x41;
  if (b >= 0x61 && b <= 0x7A) return 26 + b - 0x61;
  if (b >= 0x81 && b <= 0xFE) return 52 + b - 0x81;
  return -1;
}

template <class Pixel>
void DrawOnto(Pixel* pixels, int stride, int width, int height, int x, int y, const char* cp949, int len,
              Pixel colour, const RECT& clip) {
  if (pixels == nullptr || width <= 0 || height <= 0 || stride == 0) return;
  // The stride may be negative for rows stored bottom-up, but its size must cover a row. Widening
  // first keeps the negation from overflowing at the smallest int.
  if (stride > 0 ? stride < width : -static_cast<long long>(stride) < width) return;
  // Cut to the surface, since the pixel writes below do no bounds check of their own.
  RECT r = clip;
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  if (r.right > width) r.right = width;
  if (r.bottom > height) r.bottom = height;
  FontForEachPixel(x, y, cp949, len, r, [&](int px, int py) {
    // Widened before multiplying, so a large surface does not overflow int; a negative stride
    // steps back from pixels.
    pixels[static_cast<std::ptrdiff_t>(py) * stride + px] = colour;
  });
}

}  // namespace

int FontCharBytes(const char* cp949, int len) {
  if (cp949 == nullptr || len <= 0) return 0;
  const auto lead = static_cast<unsigned char>(cp949[0]);
  // A lead byte with no valid trail byte, or cut off at the end of the text, counts as a single
  // byte. 0 is returned only for null or empty text.
  return len >= 2 && IsLead(lead) && TrailIndex(static_cast<unsigned char>(cp949[1])) >= 0 ? 2 : 1;
}

FontGlyph FontGlyphAt(const char* cp949, int len) {
  FontGlyph g;
  g.bytes = FontCharBytes(cp949, len);
  if (g.bytes == 0) return g;
  const auto lead = static_cast<unsigned char>(cp949[0]);
  if (g.bytes == 1) {
    g.width = kFontByteWidth;
    // Indexed by the whole byte value, so a stray lead byte gets a glyph from this table as well.
    g.rows = font_table::kNarrow[lead];
    return g;
  }
  const int glyph = font_table::kWideIndex[lead - font_table::kLeadFirst]
                                          [TrailIndex(static_cast<unsigned char>(cp949[1]))];
  g.width = kFontWideWidth;
  // An index past the end of the table falls back to glyph 0.
  g.rows = font_table::kWide[glyph < font_table::kWideCount ? glyph : 0];
  return g;
}

int FontTextWidth(const char* cp949, int len) {
  if (cp949 == nullptr) return 0;
  long long width = 0;
  for (int pos = 0; pos < len;) {
    const int bytes = FontCharBytes(cp949 + pos, len - pos);
    width += bytes == 2 ? kFontWideWidth : kFontByteWidth;
    pos += bytes > 0 ? bytes : 1;  // every step moves on
  }
  // Summed in 64 bits and capped, so very long text does not wrap to a negative width.
  return width > INT32_MAX ? INT32_MAX : static_cast<int>(width);
}

void FontDrawText(std::uint32_t* pixels, int stride, int width, int height, int x, int y, const char* cp949,
                  int len, std::uint32_t colour, const RECT& clip) {
  DrawOnto(pixels, stride, width, height, x, y, cp949, len, colour, clip);
}

// The same drawing for surfaces of one byte per pixel, where the value written is a colour index.
void FontDrawText(std::uint8_t* pixels, int stride, int width, int height, int x, int y, const char* cp949,
                  int len, std::uint8_t colourIndex, const RECT& clip) {
  DrawOnto(pixels, stride, width, height, x, y, cp949, len, colourIndex, clip);
}
