// Rules that create or change records across several tables at once.
#pragma once

class CCity;
class CMigrationUnit;

// Founds a city in the free city record from the settlers: at the unit's position, for its
// nation, with its gold and food and half its home city's technology; the unit's leader
// becomes the city's lord and the unit is disbanded inside it, its cargo spent. False, and
// nothing changed, without a record, a unit in use, a home city or a nation.
bool NewCityFromMigration(CCity* city, CMigrationUnit* unit);
