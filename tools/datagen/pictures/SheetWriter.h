// The data-set generator's picture sheets and "MainCG.zd".
//
// Each sheet is an 8-bit BMP in the map palette, a grid of equal cells numbered row by row from
// the top left: "MenXen.bmp" (20 × 34 faces of 64 × 80), "WomenXek.bmp" (14 × 26 faces; the
// daughters' faces of culture zone z at cell 161 + z of the lower half), "Products.bmp" (8 × 4
// cells of 80 × 80), "ItemsXen.bmp" (10 × 14 cells of 80 × 80) and "Events.bmp" (2 × 3 pictures
// of 280 × 160). Every cell is a plain picture with its number printed on it, so a test or a
// screenshot sees which cell was read.
//
// "MainCG.zd" holds the sprite block (991,044 bytes, the map sprites of SpriteWriter.h) and the 56 small pictures
// back to back, each stored bottom row first, framed and numbered.
#pragma once
#include <string>
#include <vector>

#include "world/Values.h"

struct CSheetSpec {
  const char* name;
  int width, height;          // the whole picture
  int cellWidth, cellHeight;  // one cell
};

// Men's faces, women's faces, products, culture items, events.
extern const CSheetSpec kGeneratedSheets[5];

constexpr u32 kSpriteBlockBytes = 991044;
constexpr u32 kSmallPictureBlockBytes = 64768;
constexpr int kSmallPictureCount = 56;

// Size and offset in the small-picture block of picture n (0..55).
struct CSmallPictureSpec {
  int width, height;
  u32 offset;
};
CSmallPictureSpec GeneratedSmallPicture(int n);

// The top-row-first pixels of sheet s (0..4), and its BMP file image.
std::vector<u8> SheetPixels(int sheet);
std::vector<u8> SheetImage(int sheet);
// The colour a cell of the sheet is filled with: its background index (so tests can tell
// cells apart by the first pixel).
u8 SheetCellBackground(int sheet, int cell);
// The file image of "MainCG.zd".
std::vector<u8> MainPictureData();

// Writes the five sheets and "MainCG.zd" into the folder.
bool WriteSheets(const std::string& folder);
