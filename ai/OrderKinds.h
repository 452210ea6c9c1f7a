// The order kinds among which a city plan deals out its generals, and the priority level of
// each kind by the nation's planning style and the city's mode.
#pragma once
#include "world/Values.h"

// The order kinds.
constexpr u8 kOrderArmies = 0;           // army operations
constexpr u8 kOrderWorksGroup2 = 1;      // facility works of the second group
constexpr u8 kOrderWorksGroup1 = 2;      // facility works of the first group
constexpr u8 kOrderExtendCity = 3;
constexpr u8 kOrderPortWorks = 4;        // ports and land works
constexpr u8 kOrderTechWorks = 5;        // the technology facility
constexpr u8 kOrderRecruit = 6;
constexpr u8 kOrderSettlers = 7;         // founding a city
constexpr u8 kOrderRoadsOrCaravans = 8;
constexpr u8 kOrderEnvoys = 9;
constexpr u8 kOrderGoodsTransport = 10;
constexpr u8 kOrderMoveGenerals = 11;
constexpr u8 kOrderHelpArmies = 12;      // armies for other cities
constexpr u8 kOrderConsorts = 13;
constexpr u8 kOrderSpies = 14;
constexpr u8 kOrderKindCount = 15;

constexpr u8 kPlanStyleCount = 3;
constexpr u8 kPlanModeCount = 5;
constexpr u8 kPlanLevelCount = 5;
constexpr u8 kLevelUnused = 255;

// The level 0..4 (0 most urgent) of the kind for a city of the style in the mode; 255 when
// the kind is not used, and for a style, kind or mode out of range.
u8 OrderKindLevel(u32 style, u32 kind, u32 mode);
