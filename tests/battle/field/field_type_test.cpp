// The field type chosen from the battle cell, the castle's values, and the land terrain.
#include <gtest/gtest.h>

#include <set>

#include "battle/field/WarFieldType.h"
#include "battle/field/WarTerrain.h"
#include "world/map/MapCell.h"

// Without a facility a plain gives type 2 + zone (zone 4: 6) and a forest 10 + zone (zone 6: 16),
// while the river forms run on from land 9 at type 20, so land 58 gives 20 + 49 = 69. With a
// facility the style takes the zone's place. A city site has three types for each style, in the
// order plain, forest, desert: style 6 on a forest is 71 + 6 * 3 + 1 = 90. Facility 1 has four,
// since marsh counts there: style 6 on a marsh is 92 + 6 * 4 + 3 = 119.
TEST(WarFieldType, TableOverFacilitiesLandTypesStylesAndZones) {
  struct Case {
    u32 facility;
    u32 land;
    u32 style;
    u32 zone;
    u8 type;
    u8 houseLevel;
    // Taken from the culture zone when there is no facility, so the first row expects 4 from zone
    // 4 and ignores style 5; on a facility it is the style.
    u8 buildingStyle;
  };
  const Case cases[] = {
      {kFacilityNone, kLandPlain, 5, 4, 6, 0, 4},  // a plain in culture zone 4
      {kFacilityNone, kLandMountains, 0, 2, 63, 0, 2},
      {kFacilityNone, 52, 0, 0, 63, 0, 0},  // the jungle river form that shares the mountains' layout
      {kFacilityNone, 59, 0, 0, 70, 0, 0},  // a bay
      {kFacilityNone, 62, 0, 0, 70, 0, 0},
      {kFacilityNone, kLandOcean, 0, 6, 0, 0, 6},
      {kFacilityNone, kLandCoastalSea, 0, 0, 1, 0, 0},
      {kFacilityNone, kLandDesert, 0, 3, 9, 0, 3},
      {kFacilityNone, kLandForest, 0, 6, 16, 0, 6},
      {kFacilityNone, kLandJungle, 0, 0, 17, 0, 0},
      {kFacilityNone, kLandMarsh, 0, 0, 18, 0, 0},
      {kFacilityNone, kLandLake, 0, 0, 19, 0, 0},
      {kFacilityNone, 9, 0, 0, 20, 0, 0},
      {kFacilityNone, 58, 0, 0, 69, 0, 0},
      {kFacilityWall, kLandForest, 0, 1, 11, 0, 1},  // a rampart counts as no facility
      {kFacilityCitySite, kLandPlain, 0, 5, 71, 1, 0},
      {kFacilityCitySite, kLandForest, 6, 0, 90, 1, 6},
      {kFacilityCitySite, kLandDesert, 6, 0, 91, 1, 6},
      {kFacilityCitySite, 10, 2, 0, 77, 1, 2},  // a desert with a river is not desert here
      {1, kLandPlain, 0, 0, 92, 3, 0},
      {1, kLandForest, 1, 0, 97, 3, 1},
      {1, kLandDesert, 2, 0, 102, 3, 2},
      {1, kLandMarsh, 6, 0, 119, 3, 6},
      {2, kLandMarsh, 0, 0, 120, 3, 0},  // marsh counts only for the fields
      {2, kLandDesert, 6, 0, 140, 3, 6},
      {3, kLandPlain, 0, 0, 141, 3, 0},
      {11, kLandForest, 6, 0, 160, 3, 6},
      {6, kLandPlain, 0, 0, 162, 3, 0},
      {10, kLandDesert, 6, 0, 182, 3, 6},
      {kFacilityPort, kLandDesert, 5, 3, 70, 3, 5},
      // Values past their tables.
      {15, kLandPlain, 0, 1, 3, 0, 1},      // facility past none: none
      {kFacilityNone, 63, 0, 1, 3, 0, 1},   // land type past the bays: plain
      {kFacilityNone, 200, 0, 1, 3, 0, 1},
      {kFacilityNone, kLandPlain, 0, 7, 2, 0, 0},   // culture zone past 6: 0
      {kFacilityNone, kLandForest, 0, 255, 10, 0, 0},
      {kFacilityCitySite, kLandPlain, 7, 0, 71, 1, 0},  // style 7 (none): 0
      {8, kLandDesert, 200, 0, 164, 3, 0},
  };
  for (const Case& c : cases) {
    // The defence is 0, which is why the city site rows expect house level 1.
    const CWarFieldChoice choice = ChooseWarField(c.facility, c.land, c.style, c.zone, 0);
    EXPECT_EQ(choice.fieldType, c.type) << c.facility << " " << c.land << " " << c.style << " " << c.zone;
    EXPECT_EQ(choice.houseLevel, c.houseLevel) << c.facility << " " << c.land;
    EXPECT_EQ(choice.buildingStyle, c.buildingStyle) << c.facility << " " << c.land;
  }
}

// The loops run one step past the styles, zones and land types that have their own types, so the
// fallbacks are swept too. Together the two checks catch both kinds of table error: a type past
// the end, and a type that no input reaches any more.
TEST(WarFieldType, EveryInputGivesExactlyTheTypes0To182) {
  std::set<int> seen;
  for (u32 facility = 0; facility <= 15; ++facility)
    for (u32 land = 0; land <= 63; ++land)
      for (u32 style = 0; style <= 7; ++style)
        for (u32 zone = 0; zone <= 7; ++zone) {
          const u8 type = ChooseWarField(facility, land, style, zone, 300).fieldType;
          // An assertion, not an expectation, so that a broken table stops at the first bad input
          // instead of reporting up to 65536 of them.
          ASSERT_LT(type, kWarFieldTypeCount) << facility << " " << land << " " << style << " " << zone;
          seen.insert(type);
        }
  EXPECT_EQ(seen.size(), 183u);
}

// The palace gets two thirds of the city's defence, rounded down, plus 1, and the gate gets the
// rest: 150 gives 100 + 1 = 101 and 49. The house level rises at 200 and at 400, so 199 and 399
// pin the last values below each step.
TEST(WarFieldType, CityDefenceGivesTheHouseLevelAndTheCastleDefences) {
  struct Case {
    u32 defence;
    u8 level;
    u16 palace;
    u16 gate;
  };
  const Case cases[] = {
      {150, 1, 101, 49}, {400, 3, 267, 133}, {199, 1, 133, 66}, {200, 2, 134, 66},
      {399, 2, 267, 132}, {800, 3, 534, 266},
      {0, 1, 1, 0},  // the palace's share is 1: the gate is clamped at 0 and starts destroyed
      {1, 1, 1, 0},
  };
  for (const Case& c : cases) {
    const CWarFieldChoice choice = ChooseWarField(kFacilityCitySite, kLandPlain, 0, 0, c.defence);
    EXPECT_EQ(choice.houseLevel, c.level) << c.defence;
    EXPECT_EQ(choice.palaceDefence, c.palace) << c.defence;
    EXPECT_EQ(choice.gateDefence, c.gate) << c.defence;
  }
  // A facility other than a city site has no castle, so even a defence of 400 must leave both
  // shares at 0.
  const CWarFieldChoice fields = ChooseWarField(1, kLandPlain, 0, 0, 400);
  EXPECT_EQ(fields.palaceDefence, 0);
  EXPECT_EQ(fields.gateDefence, 0);
}

// River forms repeat the five terrains 2 to 6 from land 9 on: land 58 gives 2 + (58 - 9) % 5 = 6.
// The bays 59 to 62 become 1, and 63, past the last land type, falls back to 2.
TEST(WarFieldType, LandTerrainFoldsRiversAndBays) {
  const struct {
    u32 land;
    u8 terrain;
  } cases[] = {{0, 0}, {8, 8}, {7, 7}, {9, 2}, {10, 3}, {13, 6}, {14, 2}, {58, 6}, {59, 1}, {62, 1}, {63, 2}};
  for (const auto& c : cases) EXPECT_EQ(WarLandTerrain(c.land), c.terrain) << c.land;
}

// The rows sit on the edges of the code bands, where an off-by-one shows. The first band pattern
// comes again 88 codes later: 25 and 113, 75 and 163, 87 and 175 answer alike. Mark 0x04 changes
// neither class nor name, and 251 falls back to plain ground.
TEST(WarTerrain, BandsClassesMarksAndNames) {
  const struct {
    u32 code;
    u8 terrainClass;
    u8 mark;
    const char* name;
  } cases[] = {
      {0, 2, 0, "평지"},     {24, 2, 0, "평지"},      {25, 2, 0x04, "평지"},   {49, 2, 0x04, "평지"},
      {50, 3, 0x08, "황야"}, {75, 20, 0, "돌"},       {76, 255, 0x02, "강"},   {87, 255, 0x02, "강"},
      {88, 2, 0, "평지"},    {113, 2, 0x04, "평지"},  {162, 3, 0x08, "황야"},  {163, 20, 0, "돌"},
      {175, 255, 0x02, "강"}, {176, 254, 0x01, "사막"}, {200, 254, 0x01, "사막"}, {201, 2, 0x04, "평지"},
      {226, 20, 0, "돌"},    {239, 255, 0x02, "강"},  {240, 255, 0x02, "바다"}, {241, 255, 0x02, "호수"},
      {242, 3, 0, "습지"},   {250, 3, 0, "습지"},     {251, 2, 0, "평지"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WarTerrainClass(c.code), c.terrainClass) << c.code;
    EXPECT_EQ(WarTerrainMark(c.code), c.mark) << c.code;
    EXPECT_STREQ(WarTerrainName(c.code), c.name) << c.code;
  }
  const char* const grounds[] = {nullptr, "나무", "나무", "돌", "돌", "돌", "논", "풀밭", "목초지", "목초지", "가옥", "가옥", "가옥", nullptr};
  // EXPECT_STREQ takes two null pointers as equal and a null as different from an empty string, so
  // codes 0 and 13 must give null itself.
  for (u32 g = 0; g < 14; ++g) EXPECT_STREQ(WarGroundObjectName(g), grounds[g]) << g;
  const char* const installations[] = {nullptr, "궁전", "가옥", "가옥", "가옥", "성벽", "성벽", "성벽", "성벽",
                                       "성벽",  "성벽", "성벽", "성벽", "성문", "성문", "성문", "성문", nullptr};
  for (u32 i = 0; i < 18; ++i) EXPECT_STREQ(WarInstallationName(i), installations[i]) << i;
}
