// What the events, scenes and stories give the rest of the game.
#pragma once
#include "platform/WinTypes.h"
#include "world/Lists.h"
#include "world/MapPoint.h"
#include "world/Values.h"

// Run after a city is abandoned.
void AbandonmentEvent(CNation* nation, CCity* city);
// Moves the rectangle, its size kept, inside the bounds: code bits 0-1 horizontally (1 left
// edges, 2 right edges, 3 centred, 0 no move), bits 2-3 vertically (4 top, 8 bottom, 12 centred).
void AlignRectIn(RECT& rect, const RECT& bounds, u32 code);
// The consort's chance in percent of conceiving at the lord's banquet.
u16 BanquetConceptionChance(CGeneral* lord, CWife* consort);
void RunBanquetScene(CGeneral* lord, CWifeList& consorts, CGeneralList& guests);
// The king chooses a tutor for his newborn son.
void EducatePrince(CGeneral* son);
// Each plague may end.
void EndPlagues();
void ForgetKingInStories(CGeneral* person);
void ForgetNationInStories(CNation* nation);
// Picture number of the scene backgrounds unpacked into the destination; false on failure,
// after telling the player when the archive cannot be opened.
bool LoadSceneBackground(u32 picture, u8* destination);
// Shows the current scene in the scene window.
void RunCurrentScene();
// A player nation's victory: chronicle, closing scene and dialogs; false for a computer nation.
bool RunVictorySequence(CNation* nation);
// The two historical sons born in their scenarios.
bool SpecialBirthCondition1();
bool SpecialBirthCondition2();
void SpecialBirthEvent1();
void SpecialBirthEvent2();
// A capital site for the new ruler offered to the player, or (-1, -1).
CMapPoint SuggestCapitalSite();
