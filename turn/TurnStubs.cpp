// Stand-ins until the turn engine exists.
#include "turn/EvaluationDlg.h"
#include "turn/NewRulerScene.h"
#include "turn/NewRulerStore.h"
#include "turn/Turn.h"

// Until the rebellion's rules exist, every nation begins a new reign on the middle friendship.
u8 InitialFriendship(CGeneral*, CGeneral*) { return 5; }

void AddCreatedRulers(CNewRulerStore*) {}
void PlaceCreatedRulerFacilities() {}

namespace {

bool No(CGeneral*) { return false; }
void Nothing(CGeneral*) {}
void NoRebellion(CGeneral*, bool, bool) {}
void NoService(CGeneral*, CCity*) {}
void NoSearch(CGeneral*, CCity*, CGeneral*) {}
void NoDebut(CGeneral*, CGeneral*) {}
bool NoScene() { return false; }

const CTurnStandIns kDefaultTurnStandIns = {
    No, NoRebellion, No, Nothing, No, Nothing, NoService, NoSearch, Nothing, Nothing, Nothing, NoDebut, NoScene,
};

}  // namespace

CTurnStandIns g_TurnStandIns = kDefaultTurnStandIns;

void ResetTurnStandIns() { g_TurnStandIns = kDefaultTurnStandIns; }

bool RebellionTest(CGeneral* lord) { return g_TurnStandIns.m_rebellionTest(lord); }
void Rebel(CGeneral* person, bool announce, bool transfer) { g_TurnStandIns.m_rebel(person, announce, transfer); }
bool DefectionTest(CGeneral* general) { return g_TurnStandIns.m_defectionTest(general); }
void DefectAlone(CGeneral* general) { g_TurnStandIns.m_defectAlone(general); }
bool ArmyDefectionTest(CGeneral* general) { return g_TurnStandIns.m_armyDefectionTest(general); }
void ArmyDefects(CGeneral* general) { g_TurnStandIns.m_armyDefects(general); }
void OfferServiceAtCity(CGeneral* person, CCity* city) { g_TurnStandIns.m_offerServiceAtCity(person, city); }
void RecruitSearch(CGeneral* recruiter, CCity* city, CGeneral* freePerson) {
  g_TurnStandIns.m_recruitSearch(recruiter, city, freePerson);
}
void RecruiterSeeks(CGeneral* recruiter) { g_TurnStandIns.m_recruiterSeeks(recruiter); }
void FoundNationOnEmptyCity(CGeneral* person) { g_TurnStandIns.m_foundNationOnEmptyCity(person); }
void WanderStep(CGeneral* person) { g_TurnStandIns.m_wanderStep(person); }
void DebutWithFather(CGeneral* person, CGeneral* father) { g_TurnStandIns.m_debutWithFather(person, father); }
bool TrySageEvent() { return g_TurnStandIns.m_trySageEvent(); }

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
