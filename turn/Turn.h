// What the turn engine gives the rest of the game: the season steps, new games, save and
// load, succession, the evaluation points and the name generators.
#pragma once
#include "world/Values.h"

class CNation;
class CCity;
class CGeneral;
class CWife;
class CDaughter;

// ---- name generators: constructing one names the record with a name nobody else holds ----

class CCityNamer {
 public:
  explicit CCityNamer(CCity* city);
  ~CCityNamer();
  CCityNamer(const CCityNamer&) = delete;
  CCityNamer& operator=(const CCityNamer&) = delete;
};

class CGeneralNamer {
 public:
  explicit CGeneralNamer(CGeneral* person);
};

// A female name, for a consort or for a daughter.
class CWomanNamer {
 public:
  explicit CWomanNamer(CWife* consort);
  explicit CWomanNamer(CDaughter* daughter);
};

// ---- evaluation points: each counts in the nation's record of the current year ----

void AddClanScore(CNation* nation);
void AddItemScore(CNation* nation, u32 n);
void AddRecruitScore(CNation* nation, CGeneral* person);

// ---- kings and succession ----

// Every general of the new king's nation changes his loyalty toward him by kinship.
void AdjustLoyaltyToNewKing(CGeneral* newKing);
// The succession of a dead king: the heir made king, or null when the nation falls.
CGeneral* ChooseSuccessor(CGeneral* deadKing, CGeneral* captor);
// A new consort for the heir when a consort slot is free.
void GiveHeirAConsort(CGeneral* heir);
// The general may become incited against the king; the divisor is at least 1.
void InciteByKinship(CGeneral* general, CGeneral* king, u32 divisor);
// At a change of king: the best general of each other city of the nation may rebel.
void SuccessionRevolts(CGeneral* newKing, CGeneral* oldKing, CNation* nation);
// Every general of the nation recomputes his son-in-law mark against the king.
void UpdateSonsInLawForKing(CNation* nation, CGeneral* king);
// The ruler's title text into the buffer, or a static one when none is given; empty when the
// nation has no epithet.
const char* FormatRulerEpithet(const CNation* nation, char* buffer = nullptr);

// ---- counts and finders ----

// Persons in use plus the consorts expecting a son.
int CountPersonsInUse();
// Daughters in use plus the consorts expecting a daughter.
int CountDaughtersInUse();
// The record whose name equals the text exactly; null when none.
CCity* FindCityByName(const char* text);
CWife* FindConsortByName(const char* text);
CDaughter* FindDaughterByName(const char* text);
CGeneral* FindGeneralByName(const char* text);

// ---- games ----

// Resets the world and reads the scenario chosen in the options word; with start set the game
// starts at once, otherwise the world is prepared for founding a new ruler first. False when
// the scenario or the map could not be read.
bool StartNewGame(bool start);
// Both files of the save slot named by the base name; false when one cannot be written.
bool SaveGame(const char* fileName);
// Both files of the save slot read whole into the world; false when one cannot be read.
bool LoadGame(const char* fileName);

// ---- the season steps, called one per pass in this order ----

void SeasonStepAdvanceSeason();
void SeasonStepNewYear();
void SeasonStepSpring();
void SeasonStepCityTitles();
void SeasonStepPersonEvents();
void SeasonStepBirths();
void SeasonStepComingOfAge();
void SeasonStepDebuts();
void SeasonStepPlayerNations();
void SeasonStepWorkAndSupply();
void SeasonStepAbilityGrowth();
void SeasonStepRebellion();
void SeasonStepPersonChecks();
void SeasonStepKind14Persons();
void SeasonStepLordChange();
void SeasonStepCityMoves();
void SeasonStepCityPersons();
void SeasonStepBreakaway();
void SeasonStepRelations();
void SeasonStepWinter();
void SeasonStepDisaster1();
void SeasonStepDisaster2();
void SeasonStepDisaster3();
void SeasonStepDisaster4();
void SeasonStepColdWave();
void SeasonStepAreaEvents();
void SeasonStepEndPlagues();
void SeasonStepPlagueStart();
void SeasonStepSeasonEvents();
void SeasonStepWorldValue();
void SeasonStepTreaties();
void SeasonStepNationRefresh();
void SeasonStepNationUpkeep();
void SeasonStepCityLinks();
void SeasonStepClearActed();
void SeasonStepSpecialEvents();
void SeasonStepFame();
void SeasonStepTurnOrder();

// Consorts and grown daughters who may leave their families.
void SeasonStepConsortsLeave();
void SeasonStepDaughtersLeave();
