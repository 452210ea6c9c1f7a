// Stand-ins until the turn engine exists.
#include "turn/EvaluationDlg.h"
#include "turn/NewRulerScene.h"
#include "turn/NewRulerStore.h"
#include "turn/Turn.h"
#include "units/ArmyUnit.h"
#include "world/Queries.h"

CGeneral* KingDies(CGeneral*, CNation*) { return nullptr; }
void SuccessionLoyalty(CGeneral*) {}
void InciteByKinship(CGeneral*, CGeneral*, u32) {}
void SuccessionRevolts(CGeneral*, CGeneral*, CNation*) {}
const char* FormatRulerEpithet(const CNation*, char* buffer) {
  if (!buffer) return "";
  buffer[0] = '\0';
  return buffer;
}


void ComputeNationalPower(CNation*) {}
u8 SelectEpithet(CNation*, bool) { return 103; }
void UpdateEpithet(CNation*, bool) {}

void AddCreatedRulers(CNewRulerStore*) {}
void PlaceCreatedRulerFacilities() {}

void SeasonStepNaturalDeaths() {}
void SeasonStepBirths() {}
void SeasonStepComingOfAge() {}
void SeasonStepDebuts() {}
void SeasonStepPlayerNations() {}
// The armies' half; the work units' season work comes with them.
void SeasonStepWorkAndSupply() {
  CArmyUnitList armies;
  armies.Collect(kArmyQueryInUse | kArmyQuerySentOut);
  for (CArmyUnit* army : armies) army->ConsumeSupplies();
}
void SeasonStepAbilityGrowth() {}
void SeasonStepRebellion() {}
void SeasonStepDefectAlone() {}
void SeasonStepDefectWithArmy() {}
void SeasonStepOfferService() {}
void SeasonStepRecruitSearch() {}
void SeasonStepRecruiterSeeks() {}
void SeasonStepBreakaway() {}
void SeasonStepWandering() {}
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
void SeasonStepNationUpkeep() {}
void SeasonStepCityLinks() {}
void SeasonStepClearActed() {}
void SeasonStepSpecialEvents() {}
void ConsortDeaths() {}
void DaughterDeaths() {}

void CNewRulerStore::Init() {}
void CNewRulerStore::FreeRecords() {}
bool CNewRulerStore::CheckCapitalSite(const CMapPoint&, bool) { return false; }
bool CNewRulerStore::PlaceCapital(const CMapPoint&) { return false; }
void CNewRulerStore::TrackSite(CTarvas3View*, const CMapPoint&) {}
void CNewRulerStore::PrepareSelected() {}
void CNewRulerStore::CommitSelected() {}

CLastYearEvaluationDlg::CLastYearEvaluationDlg(CWnd* parent, CNation* nation) : m_parent(parent), m_nation(nation) {}
INT_PTR CLastYearEvaluationDlg::DoModal() { return 1; }  // IDOK

CNewRulerScene::CNewRulerScene(CNation* nation) : m_nation(nation) {}
CNewRulerScene::~CNewRulerScene() {}
void CNewRulerScene::Run() {}
