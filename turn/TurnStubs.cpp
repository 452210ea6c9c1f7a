// Stand-ins until the turn engine exists.
#include "turn/NewRulerStore.h"
#include "turn/Turn.h"

CCityNamer::CCityNamer(CCity*) {}
CCityNamer::~CCityNamer() {}
CGeneralNamer::CGeneralNamer(CGeneral*) {}
CWomanNamer::CWomanNamer(CWife*) {}
CWomanNamer::CWomanNamer(CDaughter*) {}

void AddClanScore(CNation*) {}
void AddItemScore(CNation*, u32) {}
void AddRecruitScore(CNation*, CGeneral*) {}

void AdjustLoyaltyToNewKing(CGeneral*) {}
CGeneral* ChooseSuccessor(CGeneral*, CGeneral*) { return nullptr; }
void GiveHeirAConsort(CGeneral*) {}
void InciteByKinship(CGeneral*, CGeneral*, u32) {}
void SuccessionRevolts(CGeneral*, CGeneral*, CNation*) {}
void UpdateSonsInLawForKing(CNation*, CGeneral*) {}
const char* FormatRulerEpithet(const CNation*, char* buffer) {
  if (!buffer) return "";
  buffer[0] = '\0';
  return buffer;
}

int CountPersonsInUse() { return 0; }
int CountDaughtersInUse() { return 0; }
CCity* FindCityByName(const char*) { return nullptr; }
CWife* FindConsortByName(const char*) { return nullptr; }
CDaughter* FindDaughterByName(const char*) { return nullptr; }
CGeneral* FindGeneralByName(const char*) { return nullptr; }

bool StartNewGame(bool) { return false; }
bool SaveGame(const char*) { return false; }
bool LoadGame(const char*) { return false; }

void SeasonStepAdvanceSeason() {}
void SeasonStepNewYear() {}
void SeasonStepSpring() {}
void SeasonStepCityTitles() {}
void SeasonStepPersonEvents() {}
void SeasonStepBirths() {}
void SeasonStepComingOfAge() {}
void SeasonStepDebuts() {}
void SeasonStepPlayerNations() {}
void SeasonStepWorkAndSupply() {}
void SeasonStepAbilityGrowth() {}
void SeasonStepRebellion() {}
void SeasonStepPersonChecks() {}
void SeasonStepKind14Persons() {}
void SeasonStepLordChange() {}
void SeasonStepCityMoves() {}
void SeasonStepCityPersons() {}
void SeasonStepBreakaway() {}
void SeasonStepRelations() {}
void SeasonStepWinter() {}
void SeasonStepDisaster1() {}
void SeasonStepDisaster2() {}
void SeasonStepDisaster3() {}
void SeasonStepDisaster4() {}
void SeasonStepColdWave() {}
void SeasonStepAreaEvents() {}
void SeasonStepEndPlagues() {}
void SeasonStepPlagueStart() {}
void SeasonStepSeasonEvents() {}
void SeasonStepWorldValue() {}
void SeasonStepTreaties() {}
void SeasonStepNationRefresh() {}
void SeasonStepNationUpkeep() {}
void SeasonStepCityLinks() {}
void SeasonStepClearActed() {}
void SeasonStepSpecialEvents() {}
void SeasonStepFame() {}
void SeasonStepTurnOrder() {}
void SeasonStepConsortsLeave() {}
void SeasonStepDaughtersLeave() {}

void CNewRulerStore::Prepare() {}
void CNewRulerStore::FreeRecords() {}
bool CNewRulerStore::CheckCapitalSite(const CMapPoint&, bool) { return false; }
bool CNewRulerStore::PlaceCapital(const CMapPoint&) { return false; }
void CNewRulerStore::PreviewCapitalSite(const CMapPoint&, CTarvas3View*) {}
void CNewRulerStore::BuildRuler() {}
void CNewRulerStore::CommitRuler() {}
