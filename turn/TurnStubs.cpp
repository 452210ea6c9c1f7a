// Stand-ins until the turn engine exists.
#include "turn/NewRulerStore.h"
#include "turn/Turn.h"

void AddClanScore(CNation*) {}
void AddItemScore(CNation*, u32) {}
void AddRecruitScore(CNation*, CGeneral*) {}

CGeneral* KingDies(CGeneral*, CNation*) { return nullptr; }
void SuccessionLoyalty(CGeneral*) {}
void GiveHeirAConsort(CGeneral*) {}
void InciteByKinship(CGeneral*, CGeneral*, u32) {}
void SuccessionRevolts(CGeneral*, CGeneral*, CNation*) {}
void RefreshSonsInLaw(CNation*, CGeneral*) {}
const char* FormatRulerEpithet(const CNation*, char* buffer) {
  if (!buffer) return "";
  buffer[0] = '\0';
  return buffer;
}

int CountPersonsInUse() { return 0; }
int CountDaughtersInUse() { return 0; }

bool NewGameFromScenario(int) { return false; }
bool SaveGame(const char*) { return false; }
bool LoadGame(const char*) { return false; }

void SeasonStepAdvanceSeason() {}
void SeasonStepNewYear() {}
void SeasonStepSpring() {}
void SeasonStepCityTitles() {}
void SeasonStepNaturalDeaths() {}
void SeasonStepBirths() {}
void SeasonStepComingOfAge() {}
void SeasonStepDebuts() {}
void SeasonStepPlayerNations() {}
void SeasonStepWorkAndSupply() {}
void SeasonStepAbilityGrowth() {}
void SeasonStepRebellion() {}
void SeasonStepDefectAlone() {}
void SeasonStepDefectWithArmy() {}
void SeasonStepOfferService() {}
void SeasonStepRecruitSearch() {}
void SeasonStepRecruiterSeeks() {}
void SeasonStepBreakaway() {}
void SeasonStepWandering() {}
void SeasonStepWinter() {}
void SeasonStepDisaster1() {}
void SeasonStepDisaster2() {}
void SeasonStepDisaster3() {}
void SeasonStepDisaster4() {}
void SeasonStepDisaster5() {}
void SeasonStepAreaEvents() {}
void SeasonStepPlagueStart() {}
void SeasonStepAutumnHarvest() {}
void SeasonStepMarketRate() {}
void SeasonStepTreaties() {}
void SeasonStepNationRefresh() {}
void SeasonStepNationUpkeep() {}
void SeasonStepCityLinks() {}
void SeasonStepClearActed() {}
void SeasonStepSpecialEvents() {}
void SeasonStepNationalPower() {}
void SeasonStepTurnOrder() {}
void ConsortDeaths() {}
void DaughterDeaths() {}

void CNewRulerStore::Init() {}
void CNewRulerStore::FreeRecords() {}
bool CNewRulerStore::CheckCapitalSite(const CMapPoint&, bool) { return false; }
bool CNewRulerStore::PlaceCapital(const CMapPoint&) { return false; }
void CNewRulerStore::TrackSite(CTarvas3View*, const CMapPoint&) {}
void CNewRulerStore::PrepareSelected() {}
void CNewRulerStore::CommitSelected() {}
