// Stand-ins until the events, scenes and stories exist.
#include "events/Events.h"

void AbandonmentEvent(CNation*, CCity*) {}
void AlignRectIn(RECT&, const RECT&, u32) {}
u16 BanquetConceptionChance(CGeneral*, CWife*) { return 0; }
void RunBanquetScene(CGeneral*, CWifeList&, CGeneralList&) {}
void EducatePrince(CGeneral*) {}
void EndPlagues() {}
void ForgetKingInStories(CGeneral*) {}
void ForgetNationInStories(CNation*) {}
bool LoadSceneBackground(u32, u8*) { return false; }
void RunCurrentScene() {}
bool RunVictorySequence(CNation*) { return false; }
bool SpecialBirthCondition1() { return false; }
bool SpecialBirthCondition2() { return false; }
void SpecialBirthEvent1() {}
void SpecialBirthEvent2() {}
CMapPoint SuggestCapitalSite() { return CMapPoint(); }
