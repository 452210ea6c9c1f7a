// The war's result on the strategic map: the counters, the siege fanfare, the occupied city,
// the captives' fate, the chronicle, a fallen nation and the events that follow. WarAftermath
// itself is declared with the battle (battle/Battle.h).
#pragma once

class CCity;
class CNation;
class CUnit;

// The fanfare and the message of a siege: the city fell (the winner's home is not the city)
// or held. Nothing without a city.
void ReportSiegeResult(CUnit* winner, CCity* winnerCity, CCity* city, CNation* loser);
// The loser falls to the winner when it has no city left.
void CheckNationFallen(CNation* winner, CNation* loser, CCity* occupied);
