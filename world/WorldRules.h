// Rules that create or change records across several tables at once: a new random general, a
// city founded by settlers, the neighbour of a cell, and the names of the seven culture
// regions. The world's harvest trend is the map's (world/map/CellRules.h).
#pragma once
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CCity;
class CGeneral;
class CMigrationUnit;

// ---- culture regions 0..6 ----
constexpr u32 kCultureRegionCount = 7;
// "일본", "중국", "몽골", "인도", "이슬람", "동유럽", "서유럽"; empty for any other zone. The
// messages, the births and the dialogs read this one table.
const char* CultureRegionName(u32 zone);

// ---- a new general ----
// A new free person of the city in the first free person record: born 20 to 38 years ago,
// abilities, aptitudes, specialties and personality drawn from the city's technologies, and a
// generated name. Null, and nothing changed, when no person record is free.
CGeneral* CreateNewGeneral(CCity* city);
// (Random(3) + 1) × 10 + Random(20) + scholarship / 6 + Random(level / 4), Random(20) more
// below 60 with a university; 100 and more falls to 69..98, 90..99 by 6. Never above 98.
u32 RandomAbility(const CCity* city, u32 level);
// The best of the city's levels in the three technologies.
u32 HighestTechLevel(const CCity* city, u32 a, u32 b, u32 c);
// Random(3) + level / 40, and Random(2) more below 3 with the technology's facility or a
// university; at most 4.
u32 RandomTroopAptitude(const CCity* city, u32 technology);
// How many specialties of one group a new person tries for: 4, 3, 2 or 1 by one draw.
u32 SpecialtyCount();
// One draw: whether the new person of the city gains the specialty that the technology
// teaches, by its level, the city's facility or university (the training ground for battle)
// and his politics (battle).
bool PoliticalSpecialtyChance(const CCity* city, const CGeneral* person, u32 technology);
bool BattleSpecialtyChance(const CCity* city, const CGeneral* person, u32 technology);
// 0..7 by his abilities and age, the first rule that applies.
u32 RandomPersonality(const CGeneral* person);

// ---- a city from settlers ----
// Founds a city in the free city record from the settlers, where the unit stands, for its
// nation: defence from the leader's politics, half the home city's technology, its lesser
// culture items, branches and conscription, the unit's gold and food and soldiers from its
// gold and the leader's battle; named by the player (a player's unit) or the namer; the
// leader its lord with 200 merit more; the unit ends inside it with its cargo spent. False,
// and nothing changed, without a free record, a unit in use, a leader, a home city or a nation.
bool NewCityFromMigration(CCity* city, CMigrationUnit* unit);

// ---- neighbour cells ----
// The four diagonal neighbours in this rule's own numbering (not the map's directions):
// 0 south-west, 1 north-west, 2 south-east, 3 north-east; 0 and 3, 1 and 2 are opposite.
enum class CCornerDirection : u8 { SouthWest = 0, NorthWest = 1, SouthEast = 2, NorthEast = 3 };
// The neighbour in the direction when it lies in 0 ≤ x < 250, 0 ≤ y < 225; else the one in
// the opposite direction, inside or not. A value past 3 is taken modulo 4.
CMapPoint NeighbourCellOrOpposite(const CMapPoint& position, CCornerDirection direction);
