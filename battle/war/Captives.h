// The fate of the generals taken in a battle or caught in a raid: released and sent home, put
// to death, or taken into the captor's service. HandleCaptive and RefusalChance are declared
// with the battle (battle/Battle.h).
#pragma once

class CCity;
class CGeneral;
class CGeneralList;
class CNation;

// Results of HandleCaptive.
constexpr int kCaptiveRecruited = 0;
constexpr int kCaptiveExecuted = 1;
constexpr int kCaptiveReleased = 2;

// Choices of ComputerCaptiveChoice.
constexpr int kChoiceRelease = 0;
constexpr int kChoiceExecute = 1;
constexpr int kChoiceRecruit = 2;

// The winner's captives one by one, the best ranked first and a king last; the fates of the
// persons of the occupied city go into the war report. Captives who fell to an assassin die.
void ProcessCaptives(CCity* captorCity, CGeneralList& captives, bool war, bool last, CCity* occupied);
// Every captive of the list is released by the nation (none allowed); those who fell to an
// assassin die instead, held by the city (none allowed).
void ReleaseCaptives(CCity* captorCity, CNation* nation, CGeneralList& captives, bool last, CCity* occupied);
// What a computer captor does with the captive: kChoiceRecruit, kChoiceExecute or
// kChoiceRelease. After a refusal (retry) he never tries to recruit again.
int ComputerCaptiveChoice(CCity* captorCity, CGeneral* captive, bool retry);
// The captive agrees to serve the city's owner; never without an owner.
bool AcceptsService(CCity* captorCity, CGeneral* captive);

// The captive goes home, or becomes a free person when his nation has no city left for him.
void ReleaseCaptive(CNation* nation, CGeneral* captive, bool last, CCity* occupied, bool announce);
void AnnounceRelease(CNation* nation, CGeneral* captive, bool announce);
// The nation holds a city other than the given one (false without a nation).
bool HasHomeBesides(CNation* nation, CCity* city);

void ExecuteCaptive(CCity* captorCity, CGeneral* captive, bool war, bool last, bool announce);
void AnnounceExecution(CCity* captorCity, CGeneral* captive, bool announce);
// A captive who fell to an assassin dies without a word; his consorts pass to the captor's
// king while the captor keeps a city besides the occupied one.
void PutFlaggedCaptiveToDeath(CCity* captorCity, CGeneral* captive, bool war, bool last, CCity* occupied);

// The captive serves the city's owner from the city (occupied: he stays there for the move
// into the taken city).
void RecruitCaptive(CCity* captorCity, CGeneral* captive, CCity* occupied, bool announce);
void AnnounceRecruitment(CCity* captorCity, CGeneral* captive, bool announce);
