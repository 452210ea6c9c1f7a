// Stand-ins until the turn engine exists.
#include "turn/NewRulerScene.h"
#include "turn/NewRulerStore.h"
#include "turn/Turn.h"

void AddCreatedRulers(CNewRulerStore*) {}
void PlaceCreatedRulerFacilities() {}

void CNewRulerStore::PrepareSelected() {}
void CNewRulerStore::CommitSelected() {}

CNewRulerScene::CNewRulerScene(CNation* nation) : m_nation(nation) {}
CNewRulerScene::~CNewRulerScene() {}
void CNewRulerScene::Run() {}
