// Stand-ins until the tactical battle exists.
#include "battle/Battle.h"
#include "app/frame/Tarvas3Doc.h"
#include "battle/war/Raids.h"
#include "battle/war/WarPreparation.h"
#include "app/sound/SoundManager.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"
#include "battle/screen/WarScreens.h"
#include "units/army/ArmyUnit.h"
#include "world/city/City.h"
#include "world/map/CellRules.h"
#include "world/World.h"

// ---- the screens, until they exist ----

namespace {

void PlaySound(int id, BOOL loop, int voices, int delay) { theSoundManager.PlayEffect(id, loop, voices, delay); }
void StopSound(int id, int stopFlag, BOOL close) { theSoundManager.StopEffect(id, stopFlag, close); }
BOOL NoAnimation(const CWarOrder&) { return FALSE; }
BOOL NoFrames() { return FALSE; }
void NoPane(int, const char*) {}

constexpr CWarScreenServices kDefaultScreenServices = {PlaySound, StopSound, NoAnimation, NoFrames, NoPane};

}  // namespace

CWarScreenServices g_WarScreenServices = kDefaultScreenServices;

void ResetWarScreenServices() { g_WarScreenServices = kDefaultScreenServices; }

void CWarAnimator::PlayBattleSound(int id, BOOL loop, int voices, int delay) {
  g_WarScreenServices.m_playBattleSound(id, loop, voices, delay);
}

void CWarAnimator::StopBattleSound(int id, int stopFlag, BOOL close) {
  g_WarScreenServices.m_stopBattleSound(id, stopFlag, close);
}

// The sound plays; nothing is waited for until the animator exists.
void CWarAnimator::PlayBattleSoundAndWait(int id) { g_WarScreenServices.m_playBattleSound(id, FALSE, 0, 0); }

BOOL CWarAnimator::BuildActionAnimation(const CWarOrder& order) { return g_WarScreenServices.m_buildActionAnimation(order); }

BOOL CWarAnimator::PlayAnimationStep() { return g_WarScreenServices.m_playAnimationStep(); }

void CWarAnimator::Reset() {}
