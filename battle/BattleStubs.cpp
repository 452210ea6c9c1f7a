// Stand-ins until the tactical battle exists.
#include "battle/Battle.h"
#include "battle/war/WarPreparation.h"
#include "app/sound/SoundManager.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"
#include "battle/screen/WarScreens.h"
#include "units/army/ArmyUnit.h"
#include "world/city/City.h"
#include "world/map/CellRules.h"
#include "world/World.h"

void CBattle::CleanUp() {}
bool CBattle::Start(CUnitList*, CUnit*, const CMapPoint&) { return true; }
bool CBattle::Tick() { return false; }
void CBattle::End(u32) {}
void CBattle::ShowSoldierCounts(u32) {}
void CBattle::ShowMoveRange(u32) {}
void CBattle::ShowFiringRange(u32) {}

// Until the raids exist: nothing is raided, no battle.
int RaidNonCombatUnit(CArmyUnit*, CUnit*) { return 0; }

u16 RefusalChance(CCity*, CGeneral*) { return 0; }

// Until the captives' fate exists every captive is released: without his unit he walks home
// in a move unit, or goes straight back into his city when none can be made.
int HandleCaptive(CCity*, CGeneral* captive, bool, bool, CCity*) {
  if (!captive) return 2;
  if (CUnit* unit = captive->Unit()) unit->Disband(false, true);
  CCity* home = captive->City();
  if (!home) return 2;
  if (!home->HasGeneral(captive)) home->AddGeneral(captive, false);
  captive->TravelInMoveUnit(true);
  if (CUnit* unit = captive->Unit(); unit && !unit->HasActed()) unit->MarkActed();
  return 2;
}

void WarAftermath() {}

// The least form of the day's flow: the corps leaves the day order.
void CBattle::RemoveFromDayOrder(CWarCorps* corps) {
  if (corps == nullptr) return;
  corps->SetFlag(CWarCorps::kDoneMask, 1);
  if (m_corps == nullptr) return;
  const int i = m_corps->Find(corps);
  if (i < 0) return;
  m_corps->Remove(corps);
  if (m_dayPosition > i) --m_dayPosition;
  if (m_dayPosition >= m_corps->GetCount()) m_dayPosition = kNoPosition;
}

// ---- the screens, until they exist ----

namespace {

void PlaySound(int id, BOOL loop, int voices, int delay) { theSoundManager.PlayEffect(id, loop, voices, delay); }
void StopSound(int id, int stopFlag, BOOL close) { theSoundManager.StopEffect(id, stopFlag, close); }
bool NoSituationWindow() { return false; }
void Nothing() {}

constexpr CWarScreenServices kDefaultScreenServices = {PlaySound, StopSound, NoSituationWindow, Nothing};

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
