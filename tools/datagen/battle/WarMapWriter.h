// The data-set generator's battle pack "WarMap.zd": the container of 184 entries, 0..182 the
// field layouts (one per field type, 900 bytes each: terrain, installation, ground object and
// marks of the 225 cells, row by row) and 183 the 1632 × 816 field picture, 8 bits a pixel,
// bottom row first.
//
// Each layout fits its field type: open sea, coastal sea, the land types by culture zone,
// lakes, the river forms, mountains, a bay; city sites with a castle (walls round castle
// cells, a gate in the south wall, a palace with free neighbours, houses of every level) and
// the facilities with their ground pictures and obstacles. Every layout has at least five
// free cells in each entry zone (1 the north rows, 2 the east columns, 4 the south rows, 8 the
// west columns) and in the middle (zone 15), a castle at least five castle cells (zone 15
// with the castle mark), and water marks on its water cells.
#pragma once
#include <string>
#include <vector>

#include "world/Values.h"

constexpr u32 kDefaultWarMapSeed = 1231;
constexpr int kWarMapLayouts = 183;
constexpr int kWarMapEntries = 184;

// The 900 bytes of the layout for a field type 0..182.
std::vector<u8> GenerateWarLayout(u32 seed, int fieldType);
// The field picture's bytes.
std::vector<u8> WarFieldPictureImage();
// A battle pack of the entries: the count, count + 1 offsets, the entries' bytes.
std::vector<u8> BattlePackImage(const std::vector<std::vector<u8>>& entries);
// The entries of "WarMap.zd", layouts then the picture.
std::vector<std::vector<u8>> WarMapEntries(u32 seed = kDefaultWarMapSeed);

// Writes a pack of the entries into the folder under the name (the folder made when missing).
bool WriteBattlePack(const std::string& folder, const char* name, const std::vector<std::vector<u8>>& entries);
// Writes "WarMap.zd" into the folder.
bool WriteWarMap(const std::string& folder, u32 seed = kDefaultWarMapSeed);
