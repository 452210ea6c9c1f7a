/*
 * Draws the title and closing pictures and the large terrain map, and supplies the map palette and
 * the 8-bit bitmap format that the small maps use too. Pixels are handled as palette indices, top
 * row first, and are put in file order only by Bmp8Image or LargeMapImage. MapLandColourIndex and
 * MapPalette belong together: the first gives indices whose colours the second sets. WritePictures
 * makes the folder and then writes the files in turn.
 */
#include "tools/datagen/pictures/PictureWriter.h"

#include "tools/datagen/pictures/MiniMapWriter.h"
#include "tools/datagen/pictures/SpriteWriter.h"

#include <algorithm>
#include <cstring>

#include "platform/files/Files.h"
#include "tools/datagen/pictures/BlockFont.h"
#include "tools/datagen/pictures/SheetWriter.h"
#include "world/map/MapCell.h"
#include "world/map/WorldMap.h"

namespace {

// NamePicture centres this text by its width, so a longer name needs smaller dots to fit in 640
// pixels. Characters the block font lacks leave gaps.
constexpr const char* kProgramName = "TARVAS3";

// Low byte first, as the bitmap format requires; bits above the lowest 16 are dropped.
void Put16(std::vector<u8>& out, u32 v) {
  out.push_back(static_cast<u8>(v));
  out.push_back(static_cast<u8>(v >> 8));
}
void Put32(std::vector<u8>& out, u32 v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The pixels start at 14 + 40 + 256 * 4 = 1078. A palette shorter than 256 is filled up with
// black, and entries beyond 256 are ignored. The caller must append exactly pixelBytes bytes, or
// the sizes written here are wrong.
std::vector<u8> Bmp8Header(int width, int height, u32 pixelBytes, const std::vector<CMapPictureColour>& palette) {
  std::vector<u8> out;
  const u32 offset = 14 + 40 + 1024;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + pixelBytes);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<u32>(width));
  // A positive height tells readers that rows are stored bottom first.
  Put32(out, static_cast<u32>(height));
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 0);
  Put32(out, pixelBytes);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 256);
  Put32(out, 0);
  for (int i = 0; i < 256; ++i) {
    const CMapPictureColour c = i < static_cast<int>(palette.size()) ? palette[static_cast<std::size_t>(i)] : CMapPictureColour{0, 0, 0};
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  return out;
}

// The colours of the land types 0..8 and of the bays.
constexpr CMapPictureColour kLandColours[10] = {
    {24, 48, 120},  {44, 86, 162},  {104, 164, 76}, {214, 192, 124}, {42, 112, 52},
    {22, 88, 44},   {92, 124, 96},  {132, 112, 92}, {62, 112, 190},  {54, 104, 176},
};

// A picture of 640 × 480 with a vertical gradient between two colours in indices 16..143 and
// the program's name centred in indices 200 (letters) and 201 (their shadow).
std::vector<u8> NamePicture(CMapPictureColour top, CMapPictureColour bottom, CMapPictureColour letters,
                            CMapPictureColour shadow, int dot) {
  constexpr int kWidth = 640;
  constexpr int kHeight = 480;
  std::vector<CMapPictureColour> palette(256, CMapPictureColour{0, 0, 0});
  for (int i = 0; i < 128; ++i) {
    // Reaches both end colours exactly, at i = 0 and i = 127. The sum is done in int, so a falling
    // channel works too: from 48 to 64, step 64 gives 48 + 8 = 56.
    auto mix = [i](u8 a, u8 b) { return static_cast<u8>(a + (b - a) * i / 127); };
    palette[static_cast<std::size_t>(16 + i)] = {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)};
  }
  palette[200] = letters;
  palette[201] = shadow;
  std::vector<u8> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  // Dark at the edges, light in the middle: the field around the centred picture takes the
  // colour of its bottom-left pixel.
  for (int y = 0; y < kHeight; ++y) {
    const int fromEdge = std::min(y, kHeight - 1 - y);
    // The index is 16 in the top and bottom rows and rises to 16 + 239 * 127 / 240 = 142 in the
    // two middle ones. Pixel values must stay within the gradient's 16..143.
    std::memset(pixels.data() + static_cast<std::size_t>(y) * kWidth, 16 + fromEdge * 127 / (kHeight / 2), kWidth);
  }
  const int width = BlockTextWidth(kProgramName, dot);
  const int left = (kWidth - width) / 2;
  const int topEdge = (kHeight - 7 * dot) / 2;
  auto plot = [&pixels](u8 index) {
    // The index is captured by value because it is a parameter of the outer lambda and is gone
    // once that returns.
    return [&pixels, index](int x, int y) {
      if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) pixels[static_cast<std::size_t>(y) * kWidth + x] = index;
    };
  };
  // The shadow goes first so that the letters cover it. It is shifted by a third of a dot: 4
  // pixels for dots of 14, 2 for dots of 8.
  DrawBlockText(kProgramName, left + dot / 3, topEdge + dot / 3, dot, plot(201));
  DrawBlockText(kProgramName, left, topEdge, dot, plot(200));
  return Bmp8Image(kWidth, kHeight, pixels, palette);
}

bool WriteWhole(const std::string& folder, const char* name, const std::vector<u8>& image) {
  return WriteFileReplacingAtPath(folder + "/" + name, image.data(), image.size()) != FALSE;
}

}  // namespace

// Built on the first call and kept for the whole run, so the reference stays valid; callers that
// need other colours change a copy. Indices 0..15 are greys and 16..25 the land colours, and the
// rest are the river, coast and sprite colours with the hue wheel around them.
const std::vector<CMapPictureColour>& MapPalette() {
  static const std::vector<CMapPictureColour> palette = [] {
    std::vector<CMapPictureColour> p(256, CMapPictureColour{0, 0, 0});
    for (int i = 0; i < 16; ++i) p[static_cast<std::size_t>(i)] = {static_cast<u8>(i * 17), static_cast<u8>(i * 17), static_cast<u8>(i * 17)};
    for (int i = 0; i < 10; ++i) p[static_cast<std::size_t>(16 + i)] = kLandColours[i];
    p[kMapRiverIndex] = {70, 130, 210};
    p[kMapCoastIndex] = {206, 188, 132};
    // The map sprites' colours.
    constexpr CMapPictureColour kSpriteColours[kSpriteColourCount] = {
        {20, 20, 20},  {250, 250, 250}, {220, 40, 40},  {130, 20, 20},  {250, 220, 60},  {200, 160, 60},
        {140, 90, 40}, {80, 50, 20},    {60, 180, 60},  {20, 100, 30},  {50, 90, 220},   {150, 60, 190},
        {240, 140, 30}, {60, 200, 210}, {150, 150, 150}, {240, 150, 190}};
    for (int i = 0; i < kSpriteColourCount; ++i) p[static_cast<std::size_t>(kSpriteFirstColour + i)] = kSpriteColours[i];
    // The rest a wheel of hues in three brightnesses: the regions' and the nations' colours.
    for (int i = 26; i < 256; ++i) {
      // These places were filled above, and the wheel would overwrite them.
      if ((i >= kMapRiverIndex && i <= kMapCoastIndex) || (i >= kSpriteFirstColour && i < kSpriteFirstColour + kSpriteColourCount))
        continue;
      // Steps of 37 degrees set neighbouring indices far apart in hue, with levels 130, 190 and
      // 250 in turn. Index 28 has hue 74 and level 250: f is 58, lo 62 and down 207, and sector 1
      // gives {207, 250, 62}.
      const int hue = (i - 26) * 37 % 360, level = 130 + 60 * ((i - 26) % 3);
      const int f = hue % 60 * level / 60;
      const u8 hi = static_cast<u8>(level), lo = static_cast<u8>(level / 4), up = static_cast<u8>(lo + f * 3 / 4), down = static_cast<u8>(hi - f * 3 / 4);
      const CMapPictureColour wheel[6] = {{hi, up, lo}, {down, hi, lo}, {lo, hi, up}, {lo, down, hi}, {up, lo, hi}, {hi, lo, down}};
      p[static_cast<std::size_t>(i)] = wheel[hue / 60];
    }
    return p;
  }();
  return palette;
}

// River types come in runs of five, one for each ground from kLandPlain on, so the remainder gives
// the ground under the river. LargeMapPixels takes the river's form from the quotient of the same
// number. A type outside the known ranges gives index 0.
u8 MapLandColourIndex(u8 landType) {
  if (landType <= kLandLake) return static_cast<u8>(16 + landType);
  if (landType >= kLandTypeFirstRiver && landType <= kLandTypeLastRiver)
    return static_cast<u8>(16 + kLandPlain + (landType - kLandTypeFirstRiver) % 5);
  if (IsBayLandType(landType)) return 16 + 9;
  return 0;
}

// Starts from open ocean and paints the cells row by row: first the diamond, then sand on the
// sides facing water, then the river. Within a cell this order matters, since the diamond would
// cover the other two.
std::vector<u8> LargeMapPixels(const CGeneratedMap& map) {
  std::vector<u8> pixels(static_cast<std::size_t>(kLargeMapWidth) * kLargeMapHeight, 16 + kLandOcean);
  // Answers null outside the picture, so each write tests the pointer and tiles at the edge are
  // clipped.
  auto at = [&pixels](int x, int y) -> u8* {
    if (x < 0 || x >= kLargeMapWidth || y < 0 || y >= kLargeMapHeight) return nullptr;
    return &pixels[static_cast<std::size_t>(y) * kLargeMapWidth + x];
  };
  auto landAt = [&map](int x, int y, u8* out) {
    if (x < 0 || x >= kMapWidth || y < 0 || y >= kMapHeight) return false;
    *out = map.land[map.Index(x, y)];
    return true;
  };
  // The half-width of the diamond's row r (0..31) of a 64 × 32 tile.
  auto halfWidth = [](int r) { return r < 16 ? 2 * r + 2 : 2 * (31 - r) + 2; };
  for (int y = 0; y < kMapHeight; ++y) {
    for (int x = 0; x < kMapWidth; ++x) {
      const int left = (2 * x + (y & 1)) * 32;
      const int top = 16 * y;
      // Odd rows sit half a tile to the right, so their last tile can pass the right edge. Such a
      // tile is left out whole, not cut.
      if (left + 64 > kLargeMapWidth) continue;
      const u8 land = map.land[map.Index(x, y)];
      const u8 colour = MapLandColourIndex(land);
      const bool ground = !IsWaterLandType(land) && !IsBayLandType(land);
      for (int r = 0; r < 32; ++r) {
        const int hw = halfWidth(r);
        for (int c = 32 - hw; c < 32 + hw; ++c)
          if (u8* p = at(left + c, top + r)) *p = colour;
      }
      if (ground) {
        // A sand edge on each side that faces water: 0 north-east, 1 south-east, 2 south-west,
        // 3 north-west.
        for (u32 d = 0; d < 4; ++d) {
          // The step to a neighbour depends on the row's parity. A neighbour off the map counts as
          // no water, so the map's rim gets no sand.
          const CMapStep& step = kMapDirectionTable[y & 1][d];
          u8 next = 0;
          if (!landAt(x + step.dx, y + step.dy, &next) || !(IsWaterLandType(next) || IsBayLandType(next))) continue;
          for (int r = 0; r < 32; ++r) {
            const bool upper = r < 16;
            // The two north sides bound the upper 16 rows and the two south sides the lower 16.
            if (upper != (d == 0 || d == 3)) continue;
            const int hw = halfWidth(r);
            const bool east = d == 0 || d == 1;
            for (int k = 0; k < 2; ++k) {
              // The two outermost pixels of the row on that side: in row 4 the half-width is 10,
              // which gives columns 41 and 40 in the east, 22 and 23 in the west.
              const int c = east ? 32 + hw - 1 - k : 32 - hw + k;
              if (u8* p = at(left + c, top + r)) *p = kMapCoastIndex;
            }
          }
        }
      }
      if (land >= kLandTypeFirstRiver && land <= kLandTypeLastRiver) {
        // One bit for each side, numbered as for the sand: 1 north-east, 2 south-east, 4
        // south-west, 8 north-west. The first six forms join two sides and the last four reach
        // one. The eighth river type has form 7 / 5 = 1, which is 0x5, north-east to south-west.
        static const u32 kForms[10] = {0x3, 0x5, 0x9, 0x6, 0xA, 0xC, 0x1, 0x2, 0x4, 0x8};
        const u32 dirs = kForms[(land - kLandTypeFirstRiver) / 5];
        static const int kDx[4] = {1, 1, -1, -1};
        static const int kDy[4] = {-1, 1, 1, -1};
        for (u32 d = 0; d < 4; ++d) {
          if (!(dirs & (1u << d))) continue;
          // From the middle to the middle of that side: 16 across, 8 up or down.
          for (int t = 0; t <= 16; ++t) {
            const int cx = left + 32 + kDx[d] * t;
            const int cy = top + 16 + kDy[d] * t / 2;
            for (int w = -1; w <= 1; ++w)
              if (u8* p = at(cx + w, cy)) *p = kMapRiverIndex;
          }
        }
      }
    }
  }
  return pixels;
}

// Stores the picture cell by cell instead of in full-width rows: the cells run left to right from
// the top, each with its own rows bottom first. The header still gives the full size, so a reader
// has to know this order. The cell size must divide the picture exactly for the byte count to
// hold, and `pixels` must cover the full picture.
std::vector<u8> LargeMapImage(const std::vector<u8>& pixels) {
  constexpr int kColumns = kLargeMapWidth / kLargeMapCellWidth;
  constexpr int kRows = kLargeMapHeight / kLargeMapCellHeight;
  const u32 bytes = static_cast<u32>(kLargeMapWidth) * kLargeMapHeight;
  std::vector<u8> out = Bmp8Header(kLargeMapWidth, kLargeMapHeight, bytes, MapPalette());
  out.reserve(out.size() + bytes);
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column)
      for (int y = kLargeMapCellHeight - 1; y >= 0; --y) {
        const std::size_t from = static_cast<std::size_t>(row * kLargeMapCellHeight + y) * kLargeMapWidth +
                                 static_cast<std::size_t>(column) * kLargeMapCellWidth;
        out.insert(out.end(), pixels.begin() + static_cast<std::ptrdiff_t>(from),
                   pixels.begin() + static_cast<std::ptrdiff_t>(from + kLargeMapCellWidth));
      }
  return out;
}

std::vector<u8> Bmp8Image(int width, int height, const std::vector<u8>& topDownPixels,
                          const std::vector<CMapPictureColour>& palette) {
  // Bitmap rows are padded to a multiple of 4 bytes: a width of 250 gives 252, with two zero bytes
  // after each row, and 508 needs none.
  const int stride = (width + 3) & ~3;
  std::vector<u8> out = Bmp8Header(width, height, static_cast<u32>(stride * height), palette);
  for (int y = height - 1; y >= 0; --y) {
    const auto row = topDownPixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
    out.insert(out.end(), row, row + width);
    out.insert(out.end(), static_cast<std::size_t>(stride - width), 0);
  }
  return out;
}

std::vector<u8> TitlePictureImage() {
  return NamePicture({8, 12, 48}, {72, 24, 64}, {236, 196, 92}, {24, 8, 16}, 14);
}

std::vector<u8> ClosingPictureImage() { return NamePicture({0, 0, 0}, {16, 24, 40}, {200, 208, 224}, {40, 48, 64}, 8); }

// The folder is made first because the writers below put their files straight into it. Its result
// is not looked at here; the writes decide the answer, and the first that fails ends the chain.
bool WritePictures(const std::string& folder, const CGeneratedMap& map) {
  MakeFolders(folder);
  return WriteWhole(folder, "ZD.bmp", TitlePictureImage()) && WriteWhole(folder, "Tovi.bmp", ClosingPictureImage()) &&
         WriteWhole(folder, "LargeMap.bmp", LargeMapImage(LargeMapPixels(map))) && WriteSheets(folder) &&
         WriteMiniMaps(folder, map);
}
