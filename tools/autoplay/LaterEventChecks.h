// The checks of what the alliances, the later historical events and the special events leave
// in the world, and the counts the autoplayer prints of them.
#pragma once
#include <string>

// A nation in a pact has a partner that exists.
bool CheckPactPartners(std::string& problem);
// A placed city's soldiers within its capacity; its gold and food at most 50000.
bool CheckCityCounters(std::string& problem);
// Persons 509 and 512 and the sons born by events 50 and 51 are each in use at most once.
bool CheckEventPersonsUnique(std::string& problem);
// Done bits 63-65 only once a nation of code 53-55 has been seated.
bool CheckNewcomerBits(std::string& problem);

// Resets the counts at a new game.
void ResetLaterEventCounts();
// "later events: ..." with the alliances, court and reward events, story events by number,
// special events by kind and the follow-ups of chains 8-15.
std::string LaterEventsLine();
