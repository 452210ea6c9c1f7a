/*
 * Turns the generated map into five small 8-bit pictures and writes them as bitmaps.
 * SmallMapPixels samples the large picture's grid, while the other four walk the cells through
 * ForEachCellPixel at two pixels a cell. Framed adds the sea margin for the two larger ones; the
 * region and mask pictures have no margin and start from 0, the transparent index.
 */
#include "tools/datagen/pictures/MiniMapWriter.h"

#include "platform/files/Files.h"
#include "tools/datagen/pictures/PictureWriter.h"
#include "world/map/MapCell.h"
#include "world/map/MapPoint.h"
#include "world/map/WorldMap.h"

namespace {

// Bays need their own test beside the water types. The blank, region and mask pictures share this
// function, which keeps their coastlines in step.
bool IsWaterLand(u8 land) { return IsWaterLandType(land) || IsBayLandType(land); }

u8 SeaIndex() { return MapLandColourIndex(kLandOcean); }

// Calls put(x, y, px) for the two pixels of every cell (px relative to the map's corner).
template <typename F>
void ForEachCellPixel(F put) {
  // Odd rows are shifted one pixel right and have one cell fewer, so px stays below 2 * kMapWidth.
  // The first and last pixel of an odd row are not visited and keep the caller's fill.
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth - (y % 2); ++x)
      for (int k = 0; k < 2; ++k) put(x, y, 2 * x + (y % 2) + k);
}

// The colour is a plain function pointer, so a lambda passed here cannot capture. Cell (3, 5)
// lands on pixels 11 and 12 of row 9: 4 + 6 + 1, and 4 + 5.
std::vector<u8> Framed(const CGeneratedMap& map, u8 (*colour)(u8 land)) {
  std::vector<u8> pixels(static_cast<std::size_t>(kMidMapWidth) * kMidMapHeight, SeaIndex());
  ForEachCellPixel([&](int x, int y, int px) {
    pixels[static_cast<std::size_t>(4 + y) * kMidMapWidth + 4 + px] = colour(map.land[map.Index(x, y)]);
  });
  return pixels;
}

bool WriteImage(const std::string& folder, const char* name, const std::vector<u8>& image) {
  return WriteFileReplacingAtPath(folder + "/" + name, image.data(), image.size()) != FALSE;
}

bool WriteWhole(const std::string& folder, const char* name, int width, int height, const std::vector<u8>& pixels) {
  return WriteImage(folder, name, Bmp8Image(width, height, pixels, MapPalette()));
}

}  // namespace

std::vector<u8> SmallMapPixels(const CGeneratedMap& map) {
  std::vector<u8> pixels(static_cast<std::size_t>(kSmallMapWidth) * kSmallMapHeight, SeaIndex());
  for (int py = 0; py < kSmallMapHeight; ++py)
    for (int px = 0; px < kSmallMapWidth; ++px) {
      // Samples the middle of the 64 × 32 block: pixel (10, 3) looks at (672, 112). Where no cell
      // lies there, the sea fill stays.
      const CMapPoint cell = MapCellAtPixel(px * 64 + 32, py * 32 + 16);
      if (cell.IsValid()) pixels[static_cast<std::size_t>(py) * kSmallMapWidth + px] = MapLandColourIndex(map.LandAt(cell));
    }
  return pixels;
}

std::vector<u8> MidMapPixels(const CGeneratedMap& map) { return Framed(map, MapLandColourIndex); }

std::vector<u8> MidMapImage(const CGeneratedMap& map) {
  // A copy, because MapPalette returns the one shared table and these two colours belong to this
  // picture alone.
  std::vector<CMapPictureColour> palette = MapPalette();
  palette[184] = {244, 232, 196};
  palette[223] = {72, 40, 24};
  return Bmp8Image(kMidMapWidth, kMidMapHeight, MidMapPixels(map), palette);
}

std::vector<u8> BlankMapPixels(const CGeneratedMap& map) {
  return Framed(map, [](u8 land) { return IsWaterLand(land) ? SeaIndex() : kMapBlankLandIndex; });
}

std::vector<u8> AreaMapPixels(const CGeneratedMap& map) {
  std::vector<u8> pixels(static_cast<std::size_t>(kAreaMapWidth) * kAreaMapHeight, 0);
  ForEachCellPixel([&](int x, int y, int px) {
    const std::size_t i = map.Index(x, y);
    // Water and region codes from kGeneratedRegions up stay transparent; region 5 gets index 125.
    if (!IsWaterLand(map.land[i]) && map.region[i] < kGeneratedRegions)
      pixels[static_cast<std::size_t>(y) * kAreaMapWidth + px] = static_cast<u8>(kMapRegionFirstIndex + map.region[i]);
  });
  return pixels;
}

std::vector<u8> MaskMapPixels(const CGeneratedMap& map) {
  std::vector<u8> pixels(static_cast<std::size_t>(kAreaMapWidth) * kAreaMapHeight, 0);
  // A land cell beside water or beside another region is a border cell.
  const auto differs = [&map](int x, int y, int nx, int ny) {
    const CMapPoint other(static_cast<s16>(nx), static_cast<s16>(ny));
    if (!other.IsValid()) return false;
    const std::size_t a = map.Index(x, y), b = map.Index(nx, ny);
    if (IsWaterLand(map.land[a])) return false;
    return IsWaterLand(map.land[b]) || map.region[a] != map.region[b];
  };
  ForEachCellPixel([&](int x, int y, int px) {
    const int odd = y % 2;
    // The half-cell shift changes which cells touch above and below: for x = 4 they are columns 4
    // and 5 in an odd row, 3 and 4 in an even one.
    const bool border = differs(x, y, x + 1, y) || differs(x, y, x - 1, y) || differs(x, y, x - 1 + odd, y - 1) ||
                        differs(x, y, x + odd, y - 1) || differs(x, y, x - 1 + odd, y + 1) || differs(x, y, x + odd, y + 1);
    if (border) pixels[static_cast<std::size_t>(y) * kAreaMapWidth + px] = kMapMaskIndex;
  });
  return pixels;
}

// Stops at the first failed file. MidMap goes through WriteImage because it brings its own
// palette, where WriteWhole would add the shared one.
bool WriteMiniMaps(const std::string& folder, const CGeneratedMap& map) {
  return WriteWhole(folder, "SmallMap.bmp", kSmallMapWidth, kSmallMapHeight, SmallMapPixels(map)) &&
         WriteImage(folder, "MidMap.bmp", MidMapImage(map)) &&
         WriteWhole(folder, "BlankMap.bmp", kMidMapWidth, kMidMapHeight, BlankMapPixels(map)) &&
         WriteWhole(folder, "AreaMap.bmp", kAreaMapWidth, kAreaMapHeight, AreaMapPixels(map)) &&
         WriteWhole(folder, "MaskMap.bmp", kAreaMapWidth, kAreaMapHeight, MaskMapPixels(map));
}
