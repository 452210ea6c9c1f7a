// The map sprites: the compiled-in table of the 499 pictures of the strategic map's objects
// and the block of their 8-bit pixels (colour 0 transparent) that "MainCG.zd" begins with.
#pragma once
#include "world/Values.h"

struct CMapSpriteEntry {
  s16 m_x;       // offset from the cell's tile
  s16 m_y;
  s16 m_width;
  s16 m_height;
  u32 m_offset;  // of the pixels in the sprite block, rows top-down
};

constexpr u32 kMapSpriteCount = 499;
constexpr u32 kMapSpriteBlockSize = 991044;

// The entry of a picture number; null for a number outside the table.
const CMapSpriteEntry* MapSpriteEntry(u32 picture);
// The entry's pixels lie inside a block of the size.
bool MapSpriteFits(const CMapSpriteEntry& entry, u32 blockSize);
