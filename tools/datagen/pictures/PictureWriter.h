// The data-set generator's pictures: the title "ZD.bmp" and the closing picture "Tovi.bmp"
// (8-bit, the program's name in large letters), and the strategic map picture "LargeMap.bmp"
// drawn from the generated map.
//
// "LargeMap.bmp" is the 16000 × 3616 picture of the map as the document's tile grid reads it:
// a BMP header of that size with the map palette, then 50 × 16 cell pictures of 320 × 226
// pixels, cell by cell row by row from the top left, each stored bottom row first. Cell (x, y)
// of the map is the diamond inscribed in the 64 × 32 tile at ((2x + y mod 2) × 32, 16y), filled
// with its land type's colour; rivers run from the diamond's middle toward their directions and
// land beside water gets a sand edge.
#pragma once
#include <string>
#include <vector>

#include "tools/datagen/world/MapWriter.h"
#include "world/Values.h"

struct CMapPictureColour {
  u8 r, g, b;
};

// The map palette: 256 colours, the land types' colours from index 16 on (the map sprites
// draw with the same table).
const std::vector<CMapPictureColour>& MapPalette();
// The palette index of a land type 0..63 (a river cell: its terrain's).
u8 MapLandColourIndex(u8 landType);
constexpr u8 kMapRiverIndex = 90;
constexpr u8 kMapCoastIndex = 91;

constexpr int kLargeMapWidth = 16000;
constexpr int kLargeMapHeight = 3616;
constexpr int kLargeMapCellWidth = 320;
constexpr int kLargeMapCellHeight = 226;

// The map picture's pixels, top row first, kLargeMapWidth a row.
std::vector<u8> LargeMapPixels(const CGeneratedMap& map);
// The file image of "LargeMap.bmp" from those pixels.
std::vector<u8> LargeMapImage(const std::vector<u8>& pixels);
// An 8-bit BMP file image of a top-row-first picture with a palette of 256 colours.
std::vector<u8> Bmp8Image(int width, int height, const std::vector<u8>& topDownPixels,
                          const std::vector<CMapPictureColour>& palette);
// The title and the closing picture, 640 × 480.
std::vector<u8> TitlePictureImage();
std::vector<u8> ClosingPictureImage();

// Writes "ZD.bmp", "Tovi.bmp", "LargeMap.bmp", the picture sheets and "MainCG.zd" (SheetWriter.h)
// and the small maps (MiniMapWriter.h) into the folder.
bool WritePictures(const std::string& folder, const CGeneratedMap& map);
