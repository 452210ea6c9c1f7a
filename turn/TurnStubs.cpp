// Stand-ins until the turn engine exists.
#include "turn/EvaluationDlg.h"
#include "turn/NewRulerScene.h"
#include "turn/NewRulerStore.h"
#include "turn/Turn.h"


namespace {

bool NoScene() { return false; }

const CTurnStandIns kDefaultTurnStandIns = {NoScene};

}  // namespace

CTurnStandIns g_TurnStandIns = kDefaultTurnStandIns;

void ResetTurnStandIns() { g_TurnStandIns = kDefaultTurnStandIns; }

bool TrySageEvent() { return g_TurnStandIns.m_trySageEvent(); }

CLastYearEvaluationDlg::CLastYearEvaluationDlg(CWnd* parent, CNation* nation) : m_parent(parent), m_nation(nation) {}
INT_PTR CLastYearEvaluationDlg::DoModal() { return 1; }  // IDOK

// The court talk that presents the queen.
void CNewRulerScene::Run() {}
