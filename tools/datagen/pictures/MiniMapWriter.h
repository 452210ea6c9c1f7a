// The data-set generator's small pictures of the whole map, 8-bit in the map palette:
// "SmallMap.bmp" (a pixel for each 64 × 32 pixels of the map picture, 250 × 113), "MidMap.bmp"
// (the terrain at two pixels a cell, cell (x, y) at (4 + 2x + y mod 2, 4 + y), in a 4-pixel
// margin of sea: 508 × 233), "BlankMap.bmp" (land and sea only, the same size), "AreaMap.bmp"
// (each land region in its own colour, the seas transparent: 500 × 225, drawn at (4, 4)) and
// "MaskMap.bmp" (coasts and region borders in dark lines, transparent elsewhere, the same).
#pragma once
#include <string>
#include <vector>

#include "tools/datagen/world/MapWriter.h"
#include "world/Values.h"

constexpr int kSmallMapWidth = 250;
constexpr int kSmallMapHeight = 113;
constexpr int kMidMapWidth = 508;
constexpr int kMidMapHeight = 233;
constexpr int kAreaMapWidth = 500;
constexpr int kAreaMapHeight = 225;
// The palette's region colours start here (one for each region code).
constexpr u8 kMapRegionFirstIndex = 120;
constexpr u8 kMapMaskIndex = 2;
constexpr u8 kMapBlankLandIndex = 16 + 2;

// Top row first.
std::vector<u8> SmallMapPixels(const CGeneratedMap& map);
std::vector<u8> MidMapPixels(const CGeneratedMap& map);
// "MidMap.bmp" whole: its pixels with the map's palette, where the title dialogs also find the
// colours of their texts and checker (184, 223).
std::vector<u8> MidMapImage(const CGeneratedMap& map);
std::vector<u8> BlankMapPixels(const CGeneratedMap& map);
std::vector<u8> AreaMapPixels(const CGeneratedMap& map);
std::vector<u8> MaskMapPixels(const CGeneratedMap& map);

// Writes the five pictures into the folder.
bool WriteMiniMaps(const std::string& folder, const CGeneratedMap& map);
