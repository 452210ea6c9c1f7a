// The generator's map sprites: the pixels of every entry of the game's sprite table, drawn in
// the map palette (colour 0 transparent); "MainCG.zd" begins with them (SheetWriter.h).
#pragma once
#include <string>
#include <vector>

#include "world/Values.h"

// Palette indexes the sprites draw with (set in the map palette).
constexpr u8 kSpriteFirstColour = 100;
constexpr int kSpriteColourCount = 16;

// The sprite block: 991,044 bytes, each entry's pixels where the table says.
std::vector<u8> MapSpritePixels();
