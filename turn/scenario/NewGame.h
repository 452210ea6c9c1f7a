// A new game from a scenario file (NewGameFromScenario, declared in turn/Turn.h): the section
// readers that fill the world's tables from the file's image, the scenario's map and its
// historical events.
#pragma once
#include "world/Values.h"

// The section readers: each reads its records, in table order from index 0, from the start
// of its section in the file's image, then resets the rest of its table. An index that names
// no record of the file (a nation, city or person past the scenario's counts) becomes none.
void ReadScenarioAreas(const u8* section);
void ReadScenarioNations(const u8* section, u32 scenario);
// Owned cities join the world's list of cities in play and their owner's list; their culture
// items go to the owner.
void ReadScenarioCities(const u8* section, u32 scenario);
void ReadScenarioProducts(const u8* section);
void ReadScenarioCultureItems(const u8* section);
void ReadScenarioTroopBranches(const u8* section);
// Places every person (the city lords and kings at the head of their city's persons, free
// persons near their city) and fills the debut schedule.
void ReadScenarioPersons(const u8* section, u32 scenario);
void ReadScenarioConsorts(const u8* section, u32 scenario);

// Historical event n (0..95) belongs to scenario s (0..3): it runs only there.
bool IsScenarioOwnEvent(u32 scenario, u32 event);
// Marks the events of the three other scenarios as done.
void MarkOtherScenariosEventsDone(u32 scenario);
