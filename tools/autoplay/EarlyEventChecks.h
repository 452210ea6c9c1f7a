// The checks of what the first two scenarios' events, the talk scenes and the capital-site
// offer leave in the world, and the counts the autoplayer prints of them.
#pragma once
#include <string>

// Persons 295, 313 and 314, whom events make, are each in use at most once.
bool CheckEarlyEventPersonsUnique(std::string& problem);
// The consorts of event 0 (ids 57, 111 and 112) are married to a person in use.
bool CheckProclamationConsorts(std::string& problem);
// No person or consort of the tables carries both the face and the name of an event-only
// preset: the presets fill only the scenes' own records.
bool CheckNoPresetInTheTables(std::string& problem);

// "encounters: ..." with the capital sites offered and accepted, by site.
std::string EncountersLine();
