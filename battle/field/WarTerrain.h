// The field's terrain codes and the names of its terrains and objects.
//
// Terrain codes 0..250 come in three tile sets. Each code has a terrain class, which is the
// cell's base movement cost (2 plain, 3 rough ground and marsh, 20 stone) or marks it as
// desert (254) or water (255), and may carry a cell mark of its band.
#pragma once
#include "world/Values.h"

constexpr u8 kWarTerrainLast = 250;
constexpr u8 kWarTerrainSea = 240;
constexpr u8 kWarTerrainLake = 241;
constexpr u8 kWarTerrainMarshFirst = 242;

constexpr u8 kWarClassPlain = 2;
constexpr u8 kWarClassRough = 3;
constexpr u8 kWarClassStone = 20;
constexpr u8 kWarClassDesert = 254;
constexpr u8 kWarClassWater = 255;

// The class of a terrain code; a code above 250 reads as plain.
u8 WarTerrainClass(u32 terrain);
// The cell mark of the code's band (CWarCell::kMark...), 0 for none.
u8 WarTerrainMark(u32 terrain);

// The names shown for a cell: by terrain code (above 250: "평지"), by ground object code 1..12
// and by installation code 1..16; null for 0 and for codes past the tables.
const char* WarTerrainName(u32 terrain);
const char* WarGroundObjectName(u32 ground);
const char* WarInstallationName(u32 installation);
