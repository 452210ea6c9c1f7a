// Stand-ins until the events, scenes and stories exist.
#include "events/Events.h"

void SpecialEventAfterAbandon(CNation*, CCity*) {}
void AlignRectInRect(RECT&, const RECT&, u32) {}
u16 ConceptionChance(CGeneral*, CWife*) { return 0; }
void RunBanquet(CGeneral*, CWifeList&, CGeneralList&) {}
void EducatePrince(CGeneral*) {}
void EndPlagues() {}
void StoryOnRulerDeath(CGeneral*) {}
void StoryOpening(u32) {}
void StoryOnNationFall(CNation*) {}
bool LoadSceneBackground(u32, u8*) { return false; }
void RunCurrentScene() {}
bool CelebrateVictory(CNation*) { return false; }
s32 CondEvent50() { return 0; }
s32 CondEvent51() { return 0; }
void ActEvent50() {}
void ActEvent51() {}
CMapPoint ChooseCapitalByEncounter() { return CMapPoint(); }
