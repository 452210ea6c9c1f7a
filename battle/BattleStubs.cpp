// Stand-ins until the tactical battle exists.
#include "battle/Battle.h"
#include "battle/war/Raids.h"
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

// Until the support units exist: two armies fight alone, a unit without troops is raided, other
// units are not fought.
int PrepareUnitBattle(CArmyUnit* attacker, CUnit* target, CUnitList& participants) {
  participants.RemoveAll();
  if (!attacker || !target) return 0;
  switch (UnitKindOf(target)) {
    case kUnitKindTransport:
    case kUnitKindWork:
    case kUnitKindCaravan:
    case kUnitKindMigration: return RaidNonCombatUnit(attacker, target);
    default: break;
  }
  if (UnitKindOf(target) != kUnitKindArmy) return 0;
  participants.AddTail(attacker);
  participants.AddTail(target);
  return 1;
}

// Until the city's defending army exists: a city without generals has none; otherwise the
// attacker stands alone in the list.
int PrepareCityBattle(CArmyUnit* attacker, CCity* city, CUnitList& participants) {
  participants.RemoveAll();
  if (!attacker || !city || city->GeneralCount() == 0) return 2;
  participants.AddTail(attacker);
  return 1;
}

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
