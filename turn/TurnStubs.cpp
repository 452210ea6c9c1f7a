// Stand-ins until the turn engine exists.
#include "turn/EvaluationDlg.h"
#include "turn/NewRulerScene.h"
#include "turn/NewRulerStore.h"
#include "turn/Turn.h"

void AddCreatedRulers(CNewRulerStore*) {}
void PlaceCreatedRulerFacilities() {}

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
