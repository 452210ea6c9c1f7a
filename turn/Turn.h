// What the turn engine gives the rest of the game: the season steps, new games, save and
// load, succession, the evaluation points and the name generators.
#pragma once
#include "turn/names/Namers.h"
#include "turn/PlayerSlot.h"  // the evaluation points
#include "world/Values.h"

class CNation;
class CCity;
class CGeneral;
class CWife;
class CDaughter;
class CNewRulerStore;

// ---- name generators: CGeneralNamer, CWomanNamer, CNationNamer, CCityNamer (turn/names/Namers.h) ----

// ---- deaths of age (Deaths.cpp), kings and succession (Succession.cpp) ----

// Generals, free persons and kings may die of age; a story event or a healer may keep one
// alive this season.
void NaturalDeaths();
// The death of age told: every player hears of a king's; a player of his own persons'.
void AnnounceNaturalDeath(CGeneral* person);
// Run by the natural deaths: a consort of a husband with two or more may die after her stay
// years, a grown daughter of 10 or more after her stay age.
void ConsortDeaths();
void DaughterDeaths();

// The death of a king: the heir chosen and made king, or null when the line ends and the
// nation falls. The conqueror is the nation that had him killed, null for a natural death.
CGeneral* KingDies(CGeneral* king, CNation* conqueror);
// The heir of a computer king by kinship, else by ability; a player names one of the
// relatives, or without any loses the nation to the computer (the heirless flag set).
CGeneral* ChooseSuccessor(CGeneral* king);
// The story heirs of their scenarios first, then the king's relatives among his nation's
// generals by royal blood, sonship and age; null when he has none.
CGeneral* KinshipHeir(CGeneral* king);
// The nation's general with the largest ability sum, four times for one of the king's
// origin culture; null when the nation has no general.
CGeneral* AbilityHeir(CGeneral* king);
// The successor becomes his nation's king: no target, every relation begun afresh and no
// treaty left. The nation.
CNation* CrownSuccessor(CGeneral* successor, CGeneral* oldKing);
// At a change of king: the best general of each other city of the nation may rebel.
void SuccessionRevolts(CGeneral* successor, CGeneral* oldKing, CNation* nation);
// Every general of the new king's nation changes his loyalty toward him by kinship.
void SuccessionLoyalty(CGeneral* successor);
// The general may become incited against the king; the divisor is at least 1.
void InciteByKinship(CGeneral* general, CGeneral* king, u32 divisor);
// Every general of the nation recomputes his son-in-law state toward the new king; an army
// he leads is cut to his command limit.
void RefreshSonsInLaw(CNation* nation, CGeneral* successor);

// The friendship 0..15 with which the nations of two kings begin: 5 when a has no nation
// (turn/allegiance/NewNations.cpp).
u8 InitialFriendship(CGeneral* a, CGeneral* b);

// ---- the autumn harvest (Harvest.cpp) ----

// A good, poor or ordinary year; cities drawn in a shuffled order get bumper or poor harvest
// marks on their territories, then the report.
void AutumnHarvest();

// ---- counts and finders (RecordCounts.cpp) ----

// Persons in use plus the consorts expecting a son: no person is made once it reaches 500.
int CountPersonsInUse();
// Daughters in use plus the consorts expecting a daughter: none is made once it reaches 200.
int CountDaughtersInUse();
// The first of the 500 person records whose name equals the text exactly; null when none.
CGeneral* FindGeneralByName(const char* text);
// The first placed city whose name equals the text exactly; null when none and always for
// the empty text.
CCity* FindCityByName(const char* text);

// ---- national power and ruler epithets (NationalPower.cpp) ----

// The nation's national power, recomputed and stored.
void ComputeNationalPower(CNation* nation);
// The epithet the nation's reign earns (0..102), 103 for none; final opens the epilogue's.
u8 SelectEpithet(CNation* nation, bool final);
// Stores a new epithet when the old one may give way, and tells a player.
void UpdateEpithet(CNation* nation, bool final);
// Entry i (0..102) of the epithet table: its text, whether the ruler's title word follows
// it, and its announcement (message 9388 + its message group); null for 103 (none) and above.
struct CEpithet {
  const char* text;
  bool titleWord;
  u16 message;
};
const CEpithet* EpithetEntry(u32 epithet);
// The title word of a ruler by his nation's culture sphere: "장군", "황제", "칸", "왕",
// "술탄", "왕", "왕"; "왕" for any other value.
const char* RulerTitleWord(u32 culture);
// The ruler's title text into the buffer (at least kRulerEpithetSize bytes), or a static one
// when none is given; empty when the nation has no epithet.
constexpr int kRulerEpithetSize = 32;
const char* FormatRulerEpithet(const CNation* nation, char* buffer = nullptr);

// ---- games ----

// Reads the scenario chosen in the options word into a fresh world: with 1 the complete game
// about to be played, with 0 the scenario with the created rulers' cities on the map. False
// when the scenario file cannot be opened, or is shorter than its sections (after a message
// naming it), or a map file cannot be read whole (after the map's message); nothing has
// changed then.
bool NewGameFromScenario(int withCreatedRulers);
// The created rulers of the store's used slots become nations with their capital, king and
// generals; after the territories, their capitals get their first facilities.
void AddCreatedRulers(CNewRulerStore* store);
void PlaceCreatedRulerFacilities();
// Both files of the save slot of the base name ("User3.zd": "User3.zdp" and "User3.zdc"),
// written whole or not at all; false, with the error box, when they could not be written (the
// previous save is then as it was). turn/save/SaveGame.h has the format.
bool SaveGame(const char* baseName);
// The slot of the base name read into the world: false, with a message, when the state file
// cannot be opened or is damaged, and the world is untouched then. A missing or damaged
// chronicle still loads the state, with the chronicle cleared and a message.
bool LoadGame(const char* baseName);

// ---- the season steps 0 to 37, called one per pass in this order ----

void SeasonStepAdvanceSeason();
void SeasonStepNewYear();
void SeasonStepSpring();
void SeasonStepCityTitles();
void SeasonStepNaturalDeaths();
void SeasonStepBirths();
void SeasonStepComingOfAge();
void SeasonStepDebuts();
void SeasonStepPlayerNations();
void SeasonStepWorkAndSupply();
void SeasonStepAbilityGrowth();
void SeasonStepRebellion();
void SeasonStepDefectAlone();
void SeasonStepDefectWithArmy();
void SeasonStepOfferService();
void SeasonStepRecruitSearch();
void SeasonStepRecruiterSeeks();
void SeasonStepBreakaway();
void SeasonStepWandering();
void SeasonStepWinter();
void SeasonStepDisaster1();
void SeasonStepDisaster2();
void SeasonStepDisaster3();
void SeasonStepDisaster4();
void SeasonStepDisaster5();
void SeasonStepAreaEvents();
// step 26 is EndPlagues of the events
void SeasonStepPlagueStart();
void SeasonStepAutumnHarvest();
void SeasonStepMarketRate();
void SeasonStepTreaties();
void SeasonStepNationRefresh();
void SeasonStepNationUpkeep();
void SeasonStepCityLinks();
void SeasonStepClearActed();
void SeasonStepSpecialEvents();
void SeasonStepNationalPower();
void SeasonStepTurnOrder();

// ---- what the season steps decide about persons (turn/allegiance/) ----

// A city lord of a city other than his king's rebels: by the years he has served, his loyalty
// against what his standing lets one expect, and the incitement he bears.
bool RebellionTest(CGeneral* lord);
// He takes his city to a king he is tied to abroad, or without one breaks away as a new
// nation; announced with announce, the city passing with its road links rebuilt with transfer.
void Rebel(CGeneral* person, bool announce, bool transfer);
// The lord breaks away with his city as the king of a new nation, with those who follow him;
// nothing when no nation record is free.
void Independence(CGeneral* person, bool transfer);
// A general who leads no army goes over to another nation alone, or leaves service.
bool DefectionTest(CGeneral* general);
void DefectAlone(CGeneral* general);
// A general whose army is out on the map goes over with it.
bool ArmyDefectionTest(CGeneral* general);
void ArmyDefects(CGeneral* general);
// A free person standing on an owned city offers it his service.
void OfferServiceAtCity(CGeneral* person, CCity* city);
// A general sent to recruit searches the city's territory; the free person is the one he
// meets there, or none.
void RecruitSearch(CGeneral* recruiter, CCity* city, CGeneral* freePerson);
// A recruiting specialist out on the map seeks free persons near him.
void RecruiterSeeks(CGeneral* recruiter);
// A free person may found a nation on an empty city.
void FoundNationOnEmptyCity(CGeneral* person);
// A free person wanders toward a city.
void WanderStep(CGeneral* person);
// A scheduled person whose father exists debuts beside him: in his city, or beside a free
// father when he is of age (a child of a free father does not live to appear).
void DebutWithFather(CGeneral* person, CGeneral* father);
// A new nation for the person, who is to be its king on the city: a free nation record reset,
// its relations begun afresh, the city's culture items its own, a name of its own. None when
// every nation record is in use; the city and the crown are the caller's.
CNation* FoundNationFor(CGeneral* person, CCity* city);
// The sage's advice at a player's court; true when a scene played.
bool TrySageEvent();

