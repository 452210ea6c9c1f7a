// Stand-ins until the turn engine exists.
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

CNewRulerScene::CNewRulerScene(CNation* nation) : m_nation(nation) {}
CNewRulerScene::~CNewRulerScene() {}
void CNewRulerScene::Run() {}
