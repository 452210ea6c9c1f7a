// The field type (the layout entry of "WarMap.zd") chosen from the strategic map cell where a
// battle is fought, with what the layout's castle needs: the house level and the defences of
// the palace and the gate.
#pragma once
#include "world/Values.h"

constexpr u8 kWarFieldTypeCount = 183;  // 0..182

struct CWarFieldChoice {
  u8 fieldType = 0;
  // 0 without a facility; 1..3 by a city's defence; 3 for every other facility.
  u8 houseLevel = 0;
  u16 palaceDefence = 0;
  u16 gateDefence = 0;
  // The style of the field's buildings 0..6: the cell's style where a facility stands,
  // else the region's culture zone.
  u8 buildingStyle = 0;
};

// From the cell's facility kind (0..14), land type (0..62), style and the region's culture
// zone (0..6), and the defence of the city on a city site. Values past their tables count
// as none (facility), plain (land type) or 0 (style, culture zone), so the field type always
// lies in 0..182.
CWarFieldChoice ChooseWarField(u32 facilityKind, u32 landType, u32 style, u32 cultureZone, u32 cityDefence);

// The field's land terrain 0..8: the land type with rivers folded onto their terrain
// (2 plain .. 6 marsh) and bays onto coastal sea (1); past 62 plain.
u8 WarLandTerrain(u32 landType);
