/*
 * Turns the field's numeric codes into classes, cell marks and display names. The three terrain
 * lookups share one band table through BandOf, so class, mark and name of a code come from the
 * same row. Ground objects and installations have their own lookups, which return null for codes
 * without a name. All data is constant, and the names returned point to static text that callers
 * must not free.
 */
#include "battle/field/WarTerrain.h"

#include "battle/field/WarCell.h"

namespace {

// Both ends are inclusive, so a single code such as 75 has the same first and last.
struct CTerrainBand {
  u8 first;
  u8 last;
  u8 terrainClass;
  u8 mark;
  const char* name;
};

constexpr char kPlain[] = "평지";
constexpr char kRough[] = "황야";
constexpr char kDesert[] = "사막";
constexpr char kRiver[] = "강";
constexpr char kSea[] = "바다";
constexpr char kLake[] = "호수";
constexpr char kMarsh[] = "습지";
constexpr char kPalace[] = "궁전";
constexpr char kHouse[] = "가옥";
constexpr char kWall[] = "성벽";
constexpr char kGate[] = "성문";
constexpr char kTree[] = "나무";
constexpr char kStone[] = "돌";
constexpr char kPaddy[] = "논";
constexpr char kGrass[] = "풀밭";
constexpr char kPasture[] = "목초지";

constexpr u8 kCastle = CWarCell::kMarkCastle;
constexpr u8 kRoughMark = CWarCell::kMarkRough;
constexpr u8 kWater = CWarCell::kMarkWater;
constexpr u8 kDesertMark = CWarCell::kMarkDesert;

// In code order; together the bands cover 0..250.
constexpr CTerrainBand kBands[] = {
    {0, 24, kWarClassPlain, 0, kPlain},
    {25, 49, kWarClassPlain, kCastle, kPlain},
    {50, 74, kWarClassRough, kRoughMark, kRough},
    {75, 75, kWarClassStone, 0, kStone},
    {76, 87, kWarClassWater, kWater, kRiver},
    {88, 112, kWarClassPlain, 0, kPlain},
    {113, 137, kWarClassPlain, kCastle, kPlain},
    {138, 162, kWarClassRough, kRoughMark, kRough},
    {163, 163, kWarClassStone, 0, kStone},
    {164, 175, kWarClassWater, kWater, kRiver},
    {176, 200, kWarClassDesert, kDesertMark, kDesert},
    {201, 225, kWarClassPlain, kCastle, kPlain},
    {226, 226, kWarClassStone, 0, kStone},
    {227, 239, kWarClassWater, kWater, kRiver},
    {240, 240, kWarClassWater, kWater, kSea},
    {241, 241, kWarClassWater, kWater, kLake},
    {242, 250, kWarClassRough, 0, kMarsh},
};

// Returns the first band that holds the code: 100 passes five rows and stops at 88..112.
const CTerrainBand& BandOf(u32 terrain) {
  for (const CTerrainBand& band : kBands)
    if (terrain >= band.first && terrain <= band.last) return band;
  // The fallback is the first row, so that row has to stay the unmarked plain.
  return kBands[0];
}

}  // namespace

u8 WarTerrainClass(u32 terrain) { return BandOf(terrain).terrainClass; }

u8 WarTerrainMark(u32 terrain) { return BandOf(terrain).mark; }

const char* WarTerrainName(u32 terrain) { return BandOf(terrain).name; }

const char* WarGroundObjectName(u32 ground) {
  // Slot 0 is null so that codes index the table directly; 13 and above fail the size check.
  static const char* const kNames[] = {nullptr, kTree, kTree, kStone, kStone, kStone, kPaddy,
                                       kGrass,  kPasture, kPasture, kHouse, kHouse, kHouse};
  return ground < sizeof kNames / sizeof kNames[0] ? kNames[ground] : nullptr;
}

const char* WarInstallationName(u32 installation) {
  if (installation == 1) return kPalace;
  if (installation >= 2 && installation <= 4) return kHouse;
  if (installation >= 5 && installation <= 12) return kWall;
  if (installation >= 13 && installation <= 16) return kGate;
  return nullptr;
}
