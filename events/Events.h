// What the events, scenes and stories give the rest of the game.
#pragma once
#include "events/historical/HistoricalEvents.h"
#include "events/stories/Stories.h"
#include "platform/WinTypes.h"
#include "world/Lists.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

// Run after a city is abandoned and the nation's abandon count raised.
void SpecialEventAfterAbandon(CNation* nation, CCity* city);
// Moves the rectangle, its size kept, inside the frame: flags bits 0-1 horizontally (1 left
// edges, 2 right edges, 3 centred, 0 no move), bits 2-3 vertically (4 top, 8 bottom, 12 centred).
void AlignRectInRect(RECT& rect, const RECT& frame, u32 flags);
// The consort's chance in percent of conceiving on the host's banquet night.
u16 ConceptionChance(CGeneral* host, CWife* consort);
void RunBanquet(CGeneral* host, CWifeList& consorts, CGeneralList& guests);
// The king chooses a tutor for his newborn son.
void EducatePrince(CGeneral* son);
// Each plague may end.
void EndPlagues();
// Entry of the scene backgrounds unpacked into the buffer; false on failure, after telling
// the player when the archive cannot be opened.
bool LoadSceneBackground(u32 entry, u8* buffer);
// Shows the current scene in the scene window.
void RunCurrentScene();
// A player nation's victory: chronicle, closing scene and dialogs; false for a computer nation.
bool CelebrateVictory(CNation* nation);
// A visitor offers a cure to a great general of a player about to die; true when it was
// bought and he lives on.
bool HealerVisit(CGeneral* person);
// A capital site for the new ruler offered to the player, or (-1, -1).
CMapPoint ChooseCapitalByEncounter();
// The advisor's offer and the six sites' scenes: true when the player said yes.
bool EncounterAdvisor();
bool EncounterSite1();
bool EncounterSite2();
bool EncounterSite3();
bool EncounterSite4();
bool EncounterSite5();
bool EncounterSite6();
// Site 1..6 in the order offered; (-1, -1) for any other number.
CMapPoint EncounterSite(u32 order);
// What the offer asks of the new-ruler setup: by default the world's store; tests put fakes.
struct CEncounterServices {
  bool (*m_hasStore)();
  bool (*m_checkSite)(const CMapPoint& site);  // the ruler may take it, asked without a prompt
};
extern CEncounterServices g_EncounterServices;
void ResetEncounterServices();
// The sites offered and accepted, by site, for the autoplayer.
struct CEncounterTally {
  u32 offered[6] = {};
  u32 accepted[6] = {};
};
extern CEncounterTally g_EncounterTally;

// ---- disasters: each true when it struck ----
// The spring locusts (season 1).
bool StartSpringSwarm();
// Late summer: the storm, the western and the eastern swarms; the sea's draw when the storm
// did not come, which never strikes.
bool StartStorm();
bool StartWesternSwarm();
bool StartEasternSwarm();
bool TrySeaDisaster();
// The winter's cold wave.
bool StartColdWave();
// The earthquake at the position; a random one on a coast.
void StartEarthquake(const CMapPoint& position);
bool RandomEarthquake();
// The plague in the area of the position, unless a city there is warned; a random one.
void StartPlague(const CMapPoint& position);
bool RandomPlague();

// ---- special and visitor events ----
// The one-time special events of a player's nation.
void SpecialEventConsorts(CNation* nation);
void SpecialEventAncientVisitor(CNation* nation);
// Those of a player-created ruler's nation.
void SpecialEventFoodGift(CNation* nation);
void SpecialEventGoldGift(CNation* nation);
void SpecialEventNewcomer(CNation* nation);
// One visit attempt at a player's nation.
void RunVisitorEvent(CNation* nation);
// The tutor's teaching of a player king's son who has come of age is judged.
void FinishEducation(CGeneral* son);

// ---- the entries the season steps call (SeasonEventServices.cpp): the disasters, the special
// events and the visitors; tests replace entries ----
struct CSeasonEventServices {
  bool (*m_startSpringSwarm)();
  bool (*m_startStorm)();
  bool (*m_startWesternSwarm)();
  bool (*m_startEasternSwarm)();
  bool (*m_trySeaDisaster)();
  bool (*m_startColdWave)();
  void (*m_startEarthquake)(const CMapPoint& position);
  bool (*m_randomEarthquake)();
  void (*m_startPlague)(const CMapPoint& position);
  bool (*m_randomPlague)();
  void (*m_specialEventConsorts)(CNation* nation);
  void (*m_specialEventAncientVisitor)(CNation* nation);
  void (*m_specialEventFoodGift)(CNation* nation);
  void (*m_specialEventGoldGift)(CNation* nation);
  void (*m_specialEventNewcomer)(CNation* nation);
  void (*m_runVisitorEvent)(CNation* nation);
};
extern CSeasonEventServices g_SeasonEventServices;
// Puts the defaults back.
void ResetSeasonEventServices();

// ---- the event-only persons and the events' shared operations (SharedEvents.cpp): a preset
// writes the face and the name of a record of the caller's, never one of the world's tables ----
void MakeEventPersonEnvoy(CGeneral* person);
void MakeEventPersonPeasant(CGeneral* person);
void MakeEventPersonMerchant(CGeneral* person);
void MakeEventPersonMinstrel(CGeneral* person);
void MakeEventPersonBlindMonk(CGeneral* person);
void MakeEventPersonPrince(CGeneral* person);
void MakeEventPersonGovernor(CGeneral* person);
void MakeEventPersonPiper(CGeneral* person);
void MakeEventPersonFortuneTeller(CGeneral* person);
void MakeEventPersonSoldier(CGeneral* person);
void MakeEventPersonPope(CGeneral* person);
void MakeEventPersonPriest(CGeneral* person);
void MakeEventPersonEnvoy2(CGeneral* person);
void MakeEventPersonDoge(CGeneral* person);
void MakeEventPersonSage(CGeneral* person);
void MakeEventConsortLady(CWife* consort);
// Some existing nation owns the culture item of the code.
bool AnyNationOwnsCultureItem(u8 code);
// The city's owner acquires the item of the code, with the popup for a player's city.
void AwardCultureItemToCity(u8 code, CCity* city);
// The weight that ranks the members of an alliance; a nation without cities counts no generals.
u32 NationPowerScore(const CNation* nation);
