// Stand-ins until the tactical battle exists.
#include "battle/Battle.h"
#include "app/frame/Tarvas3Doc.h"
#include "battle/war/Raids.h"
#include "battle/war/WarPreparation.h"
#include "app/sound/SoundManager.h"
#include "battle/ai/WarAI.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"
#include "battle/screen/WarScreens.h"
#include "units/army/ArmyUnit.h"
#include "world/city/City.h"
#include "world/map/CellRules.h"
#include "world/World.h"

// ---- the war commands, until they are built: each takes one pass and changes nothing ----

void CWarOrderQueue::DoMove(WarOrderArg, CWarCorps*) {}
void CWarOrderQueue::DoAttack(WarOrderArg, CWarCorps*) {}
void CWarOrderQueue::DoAllOutAttack(WarOrderArg, CWarCorps*) {}
void CWarOrderQueue::DoCharge(WarOrderArg, CWarCorps*) {}
void CWarOrderQueue::DoFireAttack(WarOrderArg, CWarCorps*) {}
void CWarOrderQueue::DoArchery(WarOrderArg, CWarCorps*) {}
void CWarOrderQueue::DoFireArrows(WarOrderArg, CWarCorps*) {}
void CWarOrderQueue::DoStones(WarOrderArg, CWarCorps*) {}
void CWarOrderQueue::DoCannon(WarOrderArg, CWarCorps*) {}
void CWarOrderQueue::DoFlame(WarOrderArg, CWarCorps*) {}
void CWarOrderQueue::DoAssassination(WarOrderArg, CWarCorps*) {}
void CWarOrderQueue::DoConfusion(WarOrderArg, CWarCorps*) {}
void CWarOrderQueue::DoAmbush(WarOrderArg, CWarCorps*) {}
void CWarOrderQueue::DoBetrayal(WarOrderArg, CWarCorps*) {}
void CWarOrderQueue::DoEncouragement(WarOrderArg, CWarCorps*) {}
void CWarOrderQueue::DoGate(WarOrderArg, CWarCorps*) {}
void CWarOrderQueue::DoRetreat(WarOrderArg, CWarCorps*) {}
void CWarOrderQueue::DoEngagement(WarOrderArg, CWarCorps*) {}
// No corps hides yet.
bool CWarOrderQueue::CollectAmbushers(const CWarCorps*, CWarCorpsList& out) const {
  out.RemoveAll();
  return false;
}
void CWarOrderQueue::QueuePath(const CMapPointList&, u32, CWarCorps*) {}

// ---- the battle's computer player, until it exists ----

namespace {

// The corps waits: done for the day.
void WaitForTheDay(CWarAIState*, CWarCorps* corps) {
  CWarOrderQueue* queue = g_World.Battle().Queue();
  if (queue == nullptr || corps == nullptr) return;
  queue->Clear();
  queue->Enqueue(kOrderWait, 0, corps);
  queue->EnqueueStop();
  corps->SetFlag(CWarCorps::kDoneMask, 1);
}
u8 AssessAsFieldAttack(CWarAIState*, CWarCorps*, bool) { return 4; }

constexpr CWarAIServices kDefaultAIServices = {WaitForTheDay, AssessAsFieldAttack};

}  // namespace

CWarAIServices g_WarAIServices = kDefaultAIServices;
void ResetWarAIServices() { g_WarAIServices = kDefaultAIServices; }

void DecideCorpsAction(CWarAIState* state, CWarCorps* corps) { g_WarAIServices.m_decideCorpsAction(state, corps); }
u8 AssessForces(CWarAIState* state, CWarCorps* corps, bool forAdvice) {
  return g_WarAIServices.m_assessForces(state, corps, forAdvice);
}

// ---- the screens, until they exist ----

namespace {

void PlaySound(int id, BOOL loop, int voices, int delay) { theSoundManager.PlayEffect(id, loop, voices, delay); }
void StopSound(int id, int stopFlag, BOOL close) { theSoundManager.StopEffect(id, stopFlag, close); }
bool NoSituationWindow() { return false; }
void Nothing() {}
// The seam: no battle is shown until the battle display can take the player's commands.
bool NeverShown() { return false; }
BOOL NoAnimation(const CWarOrder&) { return FALSE; }
BOOL NoFrames() { return FALSE; }
u8 Cancelled(CWarCorps*) { return 4; }
void NoPane(int, const char*) {}

constexpr CWarScreenServices kDefaultScreenServices = {PlaySound, StopSound,  NoSituationWindow, Nothing, NeverShown,
                                                       NoAnimation, NoFrames, Cancelled,         NoPane};

}  // namespace

CWarScreenServices g_WarScreenServices = kDefaultScreenServices;

void ResetWarScreenServices() { g_WarScreenServices = kDefaultScreenServices; }

void CWarAnimator::PlayBattleSound(int id, BOOL loop, int voices, int delay) {
  g_WarScreenServices.m_playBattleSound(id, loop, voices, delay);
}

void CWarAnimator::StopBattleSound(int id, int stopFlag, BOOL close) {
  g_WarScreenServices.m_stopBattleSound(id, stopFlag, close);
}

bool CWarInfoDlg::IsSituationVisible() const { return g_WarScreenServices.m_isSituationVisible(); }

void CWarSituationDlg::Refresh() { g_WarScreenServices.m_refreshSituation(); }

BOOL CWarAnimator::BuildActionAnimation(const CWarOrder& order) { return g_WarScreenServices.m_buildActionAnimation(order); }

BOOL CWarAnimator::PlayAnimationStep() { return g_WarScreenServices.m_playAnimationStep(); }

void CWarAnimator::Reset() {}


void CWarInfoDlg::Create(u32) { m_hasWindow = true; }

void CWarInfoDlg::DestroyWindows() { m_hasWindow = false; }

void CWarInfoDlg::ShowObject(CWarFieldObject*) {}

void CWarInfoDlg::HideWindows() {}

u8 CWarDirectionDlg::ChooseDirection(CWarCorps* corps) { return g_WarScreenServices.m_chooseDirection(corps); }

void ShowBattleCommandBar(bool) {}

void ScrollBattleViewTo(const CWarFieldObject*, int) {}
