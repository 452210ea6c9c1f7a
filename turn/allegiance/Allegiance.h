// Changes of lord: free persons offering their service, recruiters, free persons founding a
// nation or wandering, the debut of a son beside his father; lords who rebel, generals who
// defect alone or with their armies, and the nations that such changes found. The season
// steps call the decisions declared in turn/Turn.h; this header gives the rules behind them.
#pragma once
#include "world/Values.h"

class CCity;
class CGeneral;
class CGeneralList;
class CNation;

// ---- ties abroad: the first person in table order, not p himself and not of the nation n
// (n may be none), tied to p ----

// A king who is p's relative; none when p's father id is 500.
CGeneral* FindRelativeKingAbroad(const CGeneral* p, const CNation* n);
// A king p is bound to; none when p has no liege.
CGeneral* FindLiegeKingAbroad(const CGeneral* p, const CNation* n);
// A general who is p's relative; none when p's father id is 500.
CGeneral* FindRelativeGeneralAbroad(const CGeneral* p, const CNation* n);
// A general p is bound to; none when p has no liege.
CGeneral* FindLiegeGeneralAbroad(const CGeneral* p, const CNation* n);

// ---- loyalty ----

// The chance of the years-of-service draw that opens every test of a general's loyalty:
// 0, 0, 20, 50 and from 4 years on 100 percent.
u16 YearsOfServiceChance(u32 years);
// The loyalty his standing toward his king lets one expect: 0 the king, 100 royal, 85 kin,
// 70 a son-in-law, 55 of the king's culture, 40 of another; 100 for one without a king.
u8 ExpectedLoyalty(const CGeneral* person);

// ---- service offered on a city (season step 14) ----

// 80, or 20, over culture distance to the owner's king / 2 + 1; 80 when one of the city's
// persons is his relative or his liege.
u16 ServiceOfferChance(const CGeneral* person, const CCity* city);
// A computer owner takes him when he is tied to the city's lord or the king, or his liege
// serves their king; otherwise by chance, better for the king's culture. Never without a lord.
bool ComputerLordAccepts(CGeneral* person, CCity* city, CNation* owner);
// A player owner answers in the recruit dialog; a refusal is spoken by the king and by him.
bool PlayerLordDecides(CGeneral* person, CCity* city, CNation* owner);

// ---- recruiters sent out (step 15) and recruiting specialists (step 16) ----

// Without a free person met, one may be found: a new general of the city, by the recruiter's
// politics and specialty over the city's persons; none once 500 persons are in use.
CGeneral* FindNewTalent(CGeneral* recruiter, CCity* city);
// The chance (0..) that the free person follows the recruiter: by his liege, his relatives
// abroad, the recruiter's standing and culture; 0 toward the nation he left.
u16 RecruitChance(const CGeneral* recruiter, const CGeneral* freePerson);
// The free persons within 2 cells of the recruiter, off city sites, who did not leave his
// nation, in table order; the count.
int FreePersonsNear(const CGeneral* recruiter, CGeneralList& list);
// P² / 100, / 70 or / 50 over 2 for the same culture, else 4: the first branch when the free
// person has a relative king abroad, the second when his liege is in use. Not 0: approached.
u32 RecruiterAppeal(const CGeneral* recruiter, const CGeneral* freePerson);
// The recruiter wins the free person over: a player is asked first; then the person joins
// the recruiter's city.
void RecruiterApproaches(CGeneral* recruiter, CGeneral* freePerson);

// ---- wandering (step 18) ----

// The city a free person makes for: a relative's, his liege's, a title city that suits his
// abilities and culture, or one of the five nearest by draws; none when nothing suits.
CCity* WanderDestination(const CGeneral* person);

// ---- rebellion, defection and independence ----

// Splits the persons of a city: kings and tutors leave, the lord joins first, the others
// follow the leader by WouldFollow, their liege and a draw on their loyalty (for a rebellion
// the liege must be the leader; for a defection he may serve the leader's king).
void SplitCityPersons(const CGeneralList& persons, CGeneralList& join, CGeneralList& leave, const CGeneral* leader,
                      bool rebellion);
// Whether the person would go with the leader at all: not at 90 loyalty or more, not the
// king's family or son-in-law, not of another culture; then by where his liege stands.
bool WouldFollow(const CGeneral* person, const CGeneral* leader);
// A person who does not follow goes to his king's city, or the nearest other city of his
// nation, in a move unit or with his unit; with nowhere to go he becomes a free person on the
// city's cell.
void LeaveRebelCity(CGeneral* person);
// The lord's city goes over to the nation with those who follow him.
void CityDefects(CGeneral* person, CNation* target, bool transfer);
void AnnounceCityDefection(CGeneral* person, CGeneral* targetKing);
void AnnounceIndependence(CGeneral* person);

// The king (or general) of the other side a general without an army would go over to: by
// kinship, by his liege, or his liege general's king; never his own king or the nation he
// left. None without a tie.
CGeneral* FindDefectionTarget(const CGeneral* general);
// He goes over alone to the city of the target's nation nearest to him.
void DefectTo(CGeneral* general, CGeneral* target);
// He leaves service and stands as a free person within 3 cells of where he stood.
void LeaveService(CGeneral* general);
// He and his army out on the map go over to the target's city.
void GoOverWithArmy(CGeneral* general, CGeneral* target);

// ---- new nations ----

// The nation of a rebel who breaks away from king K with his city: as FoundNationFor, with
// friendship 0 toward the old nation and every culture item it owns. None when no record is
// free.
CNation* IndependentNation(CGeneral* rebel, CGeneral* king, CCity* city);
