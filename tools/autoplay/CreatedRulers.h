// The autoplayer's created rulers: k slots of the new-ruler store filled as a player would
// (a valid site, the slot prepared and committed) before the new game, and the checks of
// what the new game made of them.
#pragma once
#include <string>

// Fills slots 0..k-1 of the world's store for the scenario chosen in the options: each on a
// site drawn from the generator that the capital rules accept. False, with the problem, when
// no site is found.
bool FillCreatedRulers(int k, std::string& problem);
// After the new game: the created nations coded from 53 in slot order, their capitals of code
// 255 placed and owned, each king at the head of his capital, every son under 8 a child
// outside its persons, no scenario nation overwritten. The counts in the summary.
bool CheckCreatedRulers(int k, std::string& summary, std::string& problem);
