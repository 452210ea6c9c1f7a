// The toolbars' picture strips, drawn when first asked for (Bitmaps.cpp answers them by id), and
// the writing of BMP bytes both use.
#pragma once
#include <vector>

#include "platform/WinTypes.h"

// Little-endian values into a BMP file's bytes.
inline void PutBmp16(std::vector<BYTE>& v, std::size_t at, WORD x) {
  v[at] = static_cast<BYTE>(x);
  v[at + 1] = static_cast<BYTE>(x >> 8);
}
inline void PutBmp32(std::vector<BYTE>& v, std::size_t at, DWORD x) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<BYTE>(x >> (8 * i));
}

// An 8-bit BMP file (stored bottom-up) of width × height indexes into the palette, rows top first.
struct BmpColour {
  BYTE r, g, b;
};
std::vector<BYTE> Bmp8File(const BmpColour* palette, std::size_t colours, const std::vector<BYTE>& pixels, int width,
                           int height);

// The BMP bytes of the strip of toolbar `id`; empty when there is no such toolbar.
std::vector<BYTE> BuildToolBarStrip(UINT id);
