// The data-set generator's battle picture packs: "WLandCG.zd" (251 land tiles of 96 × 48, each
// a diamond in its terrain's colour on a key colour, top row first), "WHurdCG.zd" (21 obstacle
// pictures of 96 × 80: trees, stones and fields by season, top row first), "WInstCG.zd"
// (palace, houses, walls and the gate's states for each of the 8 styles, 16 an entry),
// "WMarkCG.zd" (marks 0..95 with the frames the battle reads: banners by side, digits, arrows
// by direction, flames, rain, snow) and "WCorpsCG.zd" (26 graphics × 7 poses, every branch its
// own figure, one row of frames per facing). The sprite entries carry the 6-byte header
// (width, height of a frame, 4 bytes unused) and their frames bottom row first.
//
// Every frame of a sprite entry has its own colour at its centre pixel (WarPackFrameColour),
// so that a reader can tell which frame it was given.
#pragma once
#include <string>
#include <vector>

#include "world/Values.h"

constexpr int kWarLandEntries = 251;
constexpr int kWarHurdEntries = 21;
constexpr int kWarInstStyles = 8;
constexpr int kWarMarkEntries = 96;
constexpr int kWarCorpsEntries = 26 * 7;
constexpr u8 kWarTileKeyColour = 255;

// The centre colour of frame f of entry n of a sprite pack (never 0).
u8 WarPackFrameColour(int entry, int frame);
// The colour of the land tile of terrain t.
u8 WarLandColour(int terrain);

// A sprite entry of frames of width × height, each frame drawn by its figure (kind 0 a block,
// 1 a banner, 2 a digit shape, 3 an arrow, 4 a figure) in its own colour.
std::vector<u8> WarSpriteEntry(int entry, int width, int height, int frames, int kind);

std::vector<std::vector<u8>> WarLandEntries();
std::vector<std::vector<u8>> WarHurdEntries();
std::vector<std::vector<u8>> WarInstEntries();
std::vector<std::vector<u8>> WarMarkEntries();
std::vector<std::vector<u8>> WarCorpsEntries();

// Writes the five picture packs into the folder.
bool WriteWarPicturePacks(const std::string& folder);
