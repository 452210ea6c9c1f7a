// The parts of the battle's screens that the battle's logic reaches before the screens exist:
// the animator's battle sound channel and the war-situation window of the information window.
// Their operations are stand-ins (battle/BattleStubs.cpp) that go through g_WarScreenServices,
// which tests replace; ResetWarScreenServices puts the defaults back.
#pragma once
#include "platform/WinTypes.h"

// The action animator, as far as its battle sound channel goes.
class CWarAnimator {
 public:
  // Plays the effect on the battle channel (the one playing there stops first).
  void PlayBattleSound(int id, BOOL loop, int voices, int delay);
  // Stops the effect; the background sound resumes.
  void StopBattleSound(int id, int stopFlag, BOOL close);
};

// The war-situation window: both sides' main generals with their soldiers and food.
class CWarSituationDlg {
 public:
  // Fills in the soldiers and the food.
  void Refresh();
};

// The battle information window, as far as its war-situation window goes.
class CWarInfoDlg {
 public:
  bool IsSituationVisible() const;
  CWarSituationDlg& SituationDlg() { return m_situation; }

 private:
  CWarSituationDlg m_situation;
};

struct CWarScreenServices {
  void (*m_playBattleSound)(int id, BOOL loop, int voices, int delay);
  void (*m_stopBattleSound)(int id, int stopFlag, BOOL close);
  bool (*m_isSituationVisible)();
  void (*m_refreshSituation)();
};
extern CWarScreenServices g_WarScreenServices;
void ResetWarScreenServices();
