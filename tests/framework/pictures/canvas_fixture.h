// Helpers of the canvas tests: a canvas as text, and the frame masks built from their rows'
// set columns.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/pictures/Canvas8.h"
#include "platform/gdi/Font.h"

// One character a pixel, rows ended by '\n': 0 '.', 1..9 their digit, 184 'f', 223 'o',
// 137 's', anything else '?'.
inline char PixelChar(u8 v) {
  if (v == 0) return '.';
  if (v <= 9) return static_cast<char>('0' + v);
  if (v == 184) return 'f';
  if (v == 223) return 'o';
  if (v == 137) return 's';
  return '?';
}

inline std::string Picture(const CCanvas8& c) {
  std::string s;
  for (int y = 0; y < c.m_nHeight; ++y) {
    for (int x = 0; x < c.m_nWidth; ++x) s += PixelChar(*c.PixelAddress(static_cast<s16>(x), static_cast<s16>(y)));
    s += '\n';
  }
  return s;
}

inline u8 At(const CCanvas8& c, int x, int y) { return *c.PixelAddress(static_cast<s16>(x), static_cast<s16>(y)); }

// A shape of w × h pixels.
struct Shape {
  int w = 0, h = 0;
  std::vector<std::vector<bool>> on;
  Shape(int width, int height) : w(width), h(height), on(height, std::vector<bool>(width, false)) {}
  // Sets columns first..last of the row.
  void Run(int row, int first, int last) {
    for (int c = first; c <= last; ++c) on[row][c] = true;
  }
  Shape Mirrored() const {
    Shape s(w, h);
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) s.on[r][c] = on[r][w - 1 - c];
    return s;
  }
  Shape Upside() const {
    Shape s(w, h);
    for (int r = 0; r < h; ++r) s.on[r] = on[h - 1 - r];
    return s;
  }
};

// The shapes as their rows' set columns say.
inline std::pair<Shape, Shape> TopLeftCorner() {
  Shape fill(16, 16), outline(16, 16);
  const int starts[4] = {4, 2, 1, 1};
  for (int r = 0; r < 16; ++r) fill.Run(r, r < 4 ? starts[r] : 0, 15);
  outline.Run(0, 4, 15);
  outline.Run(1, 2, 3);
  outline.Run(2, 1, 1);
  outline.Run(3, 1, 1);
  for (int r = 4; r < 16; ++r) outline.Run(r, 0, 0);
  return {fill, outline};
}

inline std::pair<Shape, Shape> LeftPointer() {
  Shape fill(32, 16), outline(32, 16);
  const int starts[16] = {16, 16, 16, 16, 14, 14, 10, 6, 1, 7, 14, 15, 16, 16, 16, 16};
  for (int r = 0; r < 16; ++r) fill.Run(r, starts[r], 31);
  const std::vector<std::vector<std::pair<int, int>>> runs = {
      {{15, 15}}, {{15, 15}}, {{15, 15}}, {{13, 15}}, {{13, 13}}, {{10, 13}}, {{5, 9}},   {{0, 5}},
      {{0, 0}},   {{0, 6}},   {{6, 13}},  {{14, 14}}, {{14, 15}}, {{15, 15}}, {{15, 15}}, {{15, 15}}};
  for (int r = 0; r < 16; ++r)
    for (auto [a, b] : runs[r]) outline.Run(r, a, b);
  return {fill, outline};
}

inline std::pair<Shape, Shape> DownPointer() {
  Shape fill(16, 32), outline(16, 32);
  for (int r = 0; r < 15; ++r) fill.Run(r, 0, 15);
  const std::vector<std::pair<int, int>> fills = {{4, 12}, {4, 11}, {5, 11}, {5, 10}, {5, 10}, {6, 9},
                                                  {6, 8},  {6, 8},  {6, 8},  {6, 7},  {6, 7},  {6, 7},
                                                  {6, 6},  {6, 6},  {6, 6},  {6, 6}};
  for (int i = 0; i < 16; ++i) fill.Run(15 + i, fills[i].first, fills[i].second);
  const std::vector<std::vector<std::pair<int, int>>> runs = {
      {{0, 3}, {13, 15}}, {{3, 3}, {12, 13}}, {{4, 4}, {12, 12}}, {{4, 4}, {11, 11}}, {{4, 4}, {11, 11}},
      {{4, 5}, {10, 10}}, {{5, 5}, {9, 9}},   {{5, 5}, {9, 9}},   {{5, 5}, {9, 9}},   {{5, 5}, {8, 8}},
      {{5, 5}, {8, 8}},   {{5, 5}, {8, 8}},   {{5, 5}, {7, 8}},   {{5, 5}, {7, 7}},   {{5, 5}, {7, 7}},
      {{5, 5}, {7, 7}},   {{5, 7}}};
  for (int i = 0; i < 17; ++i)
    for (auto [a, b] : runs[i]) outline.Run(15 + i, a, b);
  return {fill, outline};
}

// An expected picture painted the way the frames are: fills in 184, outlines over them in 223.
struct Expected {
  int w, h;
  std::vector<u8> px;
  Expected(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * height, 0) {}
  void Put(int x, int y, u8 v) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<std::size_t>(y) * w + x] = v;
  }
  void Paint(int x, int y, const Shape& s, u8 v) {
    for (int r = 0; r < s.h; ++r)
      for (int c = 0; c < s.w; ++c)
        if (s.on[r][c]) Put(x + c, y + r, v);
  }
  void Paint(int x, int y, const std::pair<Shape, Shape>& shape) {
    Paint(x, y, shape.first, 184);
    Paint(x, y, shape.second, 223);
  }
  // A middle tile: all 184 with the named edges in 223.
  void Middle(int x, int y, bool top, bool bottom, bool left, bool right) {
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c) {
        const bool edge = (top && r == 0) || (bottom && r == 15) || (left && c == 0) || (right && c == 15);
        Put(x + c, y + r, edge ? 223 : 184);
      }
  }
};

// Compares every pixel, naming the first that differs.
inline void ExpectPixels(const CCanvas8& c, const Expected& e) {
  ASSERT_EQ(c.m_nWidth, e.w);
  ASSERT_EQ(c.m_nHeight, e.h);
  for (int y = 0; y < e.h; ++y)
    for (int x = 0; x < e.w; ++x)
      ASSERT_EQ(At(c, x, y), e.px[static_cast<std::size_t>(y) * e.w + x]) << "at " << x << "," << y;
}

// The font's own pixels of a character, emboldened: a pixel is set when it or its right
// neighbour (inside the glyph) is set.
inline void PaintBoldGlyph(Expected& e, int x, int y, const char* ch, int len, u8 colour) {
  const FontGlyph g = FontGlyphAt(ch, len);
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < g.width; ++c)
      if (g.Pixel(c, r) || (c + 1 < g.width && g.Pixel(c + 1, r))) e.Put(x + c, y + r, colour);
}

// The frame of 16-pixel tiles as the masks paint it, at (x, y), columns × rows tiles.
inline void PaintFrame(Expected& e, int x, int y, int columns, int rows) {
  const auto tl = TopLeftCorner();
  const std::pair<Shape, Shape> tr{tl.first.Mirrored(), tl.second.Mirrored()};
  const std::pair<Shape, Shape> bl{tl.first.Upside(), tl.second.Upside()};
  const std::pair<Shape, Shape> br{tl.first.Mirrored().Upside(), tl.second.Mirrored().Upside()};
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const int x0 = x + 16 * c, y0 = y + 16 * r;
      if (c == 0 && r == 0) e.Paint(x0, y0, tl);
      else if (c == 0 && r == rows - 1) e.Paint(x0, y0, bl);
      else if (c == columns - 1 && r == 0) e.Paint(x0, y0, tr);
      else if (c == columns - 1 && r == rows - 1) e.Paint(x0, y0, br);
      else e.Middle(x0, y0, r == 0, r == rows - 1, c == 0, c == columns - 1);
    }
}
