/*
 * Turns a strategic map cell into a layout number by one of two routes: open ground and walls go
 * by land type and culture zone, other facilities start from a base per kind and add style and
 * terrain offsets. Inputs are brought into range first, because the offset arithmetic relies on
 * it. Only a city site gets palace and gate defences. The land terrain is folded by a separate
 * function that shares the land type check.
 */
#include "battle/field/WarFieldType.h"

#include "world/map/MapCell.h"

namespace {

constexpr u32 kStyleLast = 6;

u32 CheckedLandType(u32 landType) { return landType <= kLandTypeLastBay ? landType : kLandPlain; }

}  // namespace

u8 WarLandTerrain(u32 landType) {
  const u32 t = CheckedLandType(landType);
  // River types repeat the five terrains in order, so the one seven past the first gives 7 % 5 =
  // 2, two above plain.
  if (IsRiverLandType(t)) return static_cast<u8>(kLandPlain + (t - kLandTypeFirstRiver) % 5);
  if (IsBayLandType(t)) return kLandCoastalSea;
  return static_cast<u8>(t);
}

CWarFieldChoice ChooseWarField(u32 facilityKind, u32 landType, u32 style, u32 cultureZone, u32 cityDefence) {
  const u32 kind = facilityKind < kFacilityNone ? facilityKind : kFacilityNone;
  const u32 land = CheckedLandType(landType);
  const u32 cellStyle = style <= kStyleLast ? style : 0;
  const u32 zone = cultureZone <= kStyleLast ? cultureZone : 0;
  CWarFieldChoice choice;

  if (kind == kFacilityWall || kind == kFacilityNone) {
    u32 type = 0;
    if (land <= kLandCoastalSea) type = land;
    else if (land == kLandPlain) type = 2 + zone;
    else if (land == kLandDesert) type = 9;
    else if (land == kLandForest) type = 10 + zone;
    else if (land == kLandJungle) type = 17;
    else if (land == kLandMarsh) type = 18;
    else if (land == kLandMountains) type = 63;
    else if (land == kLandLake) type = 19;
    else if (IsRiverLandType(land)) type = land + 11;
    else type = 70;  // a bay
    choice.fieldType = static_cast<u8>(type);
    choice.buildingStyle = static_cast<u8>(zone);
    return choice;
  }

  choice.buildingStyle = static_cast<u8>(cellStyle);
  choice.houseLevel = 3;
  u32 base = 141;
  switch (kind) {
    case kFacilityCitySite: base = 71; break;
    case 1: base = 92; break;
    case 2: base = 120; break;
    case 6:
    case 8:
    case 10: base = 162; break;
    case kFacilityPort: base = 70; break;
    default: break;
  }
  // Each style takes a block of four types for kind 1 and three otherwise, so the bases must stay
  // that far apart. The highest result is 162 + 6 × 3 + 2 = 182, the last layout.
  u32 type = base;
  if (kind == 1) {
    type += cellStyle * 4 + (land == kLandDesert ? 2 : land == kLandForest ? 1 : land == kLandMarsh ? 3 : 0);
  } else if (kind != kFacilityPort) {
    type += cellStyle * 3 + (land == kLandDesert ? 2 : land == kLandForest ? 1 : 0);
  }
  choice.fieldType = static_cast<u8>(type);

  if (kind == kFacilityCitySite) {
    const u32 d = cityDefence;
    choice.houseLevel = d < 200 ? 1 : d < 400 ? 2 : 3;
    // The two shares add up to the city's defence from 1 upward: 300 gives the palace 201 and the
    // gate 99.
    const u32 palace = d * 2 / 3 + 1;
    // At defence 0 the palace's share exceeds the whole: the gate starts at 0, destroyed.
    const u32 gate = d > palace ? d - palace : 0;
    choice.palaceDefence = static_cast<u16>(palace < 0xFFFF ? palace : 0xFFFF);
    choice.gateDefence = static_cast<u16>(gate < 0xFFFF ? gate : 0xFFFF);
  }
  return choice;
}
