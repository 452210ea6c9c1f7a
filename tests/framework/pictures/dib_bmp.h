// BMP files made in memory for the image tests, and small helpers over images.
#pragma once
#include <functional>
#include <vector>

#include "framework/pictures/DIB.h"

using Bytes = std::vector<BYTE>;

inline void Put16(Bytes& b, std::size_t at, WORD v) {
  b[at] = static_cast<BYTE>(v);
  b[at + 1] = static_cast<BYTE>(v >> 8);
}
inline void Put32(Bytes& b, std::size_t at, DWORD v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
}
inline DWORD Get32(const Bytes& b, std::size_t at) {
  return static_cast<DWORD>(b[at]) | (static_cast<DWORD>(b[at + 1]) << 8) | (static_cast<DWORD>(b[at + 2]) << 16) |
         (static_cast<DWORD>(b[at + 3]) << 24);
}

inline int StrideFor(int width, int bits) { return ((width * bits + 7) / 8 + 3) & ~3; }

// Colour i of the test tables.
inline RGBQUAD TableColour(int i) {
  return RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 3), 0};
}

// Writes a pixel value, as colour keys see it, into a row.
inline void PutPixel(BYTE* row, int x, int bits, DWORD value) {
  switch (bits) {
    case 4: {
      BYTE& b = row[x / 2];
      b = (x & 1) ? static_cast<BYTE>((b & 0xF0) | (value & 0x0F)) : static_cast<BYTE>((b & 0x0F) | (value << 4));
      break;
    }
    case 8: row[x] = static_cast<BYTE>(value); break;
    case 16:
      row[2 * x] = static_cast<BYTE>(value);
      row[2 * x + 1] = static_cast<BYTE>(value >> 8);
      break;
    case 24:
      row[3 * x] = static_cast<BYTE>(value >> 16);
      row[3 * x + 1] = static_cast<BYTE>(value >> 8);
      row[3 * x + 2] = static_cast<BYTE>(value);
      break;
    default: break;
  }
}

// A BMP file: header, colour table, rows bottom-up at the stride of the depth.
struct BmpFile {
  int width = 5;
  int height = 3;
  int bits = 8;
  int colours = 256;  // table entries written
  DWORD clrUsed = 0;
  std::function<DWORD(int, int)> pixel = [](int x, int y) { return static_cast<DWORD>(x + 10 * y); };

  Bytes Build() const {
    const DWORD offset = 54 + 4 * static_cast<DWORD>(colours);
    const int stride = StrideFor(width, bits);
    Bytes b(offset + static_cast<std::size_t>(stride) * height, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<DWORD>(b.size()));
    Put32(b, 10, offset);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<DWORD>(width));
    Put32(b, 22, static_cast<DWORD>(height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<WORD>(bits));
    Put32(b, 34, static_cast<DWORD>(stride * height));
    Put32(b, 46, clrUsed);
    for (int i = 0; i < colours; ++i) {
      const RGBQUAD c = TableColour(i);
      b[54 + 4 * i] = c.rgbBlue;
      b[55 + 4 * i] = c.rgbGreen;
      b[56 + 4 * i] = c.rgbRed;
    }
    for (int y = 0; y < height; ++y) {
      BYTE* row = b.data() + offset + static_cast<std::size_t>(stride) * (height - 1 - y);
      for (int x = 0; x < width; ++x) PutPixel(row, x, bits, pixel(x, y));
    }
    return b;
  }
};

// A tile-map file: the BMP header of columns x rows cells of w x h pixels (8 bits, a colour
// table of zeros), then `images` cell images; pixel (x, y) of image i is cell(i, x, y).
inline Bytes TileMapBmp(int columns, int rows, int w, int h, int images, const std::function<DWORD(int, int, int)>& cell) {
  const int cellStride = (w + 3) & ~3;
  const std::size_t cellBytes = static_cast<std::size_t>(cellStride) * h;
  Bytes b(54 + 1024 + static_cast<std::size_t>(images) * cellBytes, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<DWORD>(b.size()));
  Put32(b, 10, 54 + 1024);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<DWORD>(columns * w));
  Put32(b, 22, static_cast<DWORD>(rows * h));
  Put16(b, 26, 1);
  Put16(b, 28, 8);
  for (int i = 0; i < images; ++i) {
    BYTE* image = b.data() + 54 + 1024 + static_cast<std::size_t>(i) * cellBytes;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image[static_cast<std::size_t>(h - 1 - y) * cellStride + x] = static_cast<BYTE>(cell(i, x, y));
  }
  return b;
}

inline DWORD PixelOf(const CDIB& image, int x, int y) {
  DWORD v = 0xDEADBEEF;
  image.GetPixelValue(x, y, &v);
  return v;
}

// A blank owned image of the depth, every pixel `fill`, bottom-up; 4- and 8-bit images get
// the test table.
inline bool MakeImage(CDIB* image, int width, int height, int bits, DWORD fill = 0) {
  BmpFile f;
  f.width = width;
  f.height = height;
  f.bits = bits;
  f.colours = bits <= 8 ? (1 << bits) : 0;
  f.pixel = [fill](int, int) { return fill; };
  const Bytes b = f.Build();
  return image->LoadFromMemory(b.data(), static_cast<DWORD>(b.size())) != FALSE;
}
