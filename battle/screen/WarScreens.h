// The parts of the battle's screens that the battle's logic reaches: the animator, the
// graphics, the battle's windows (WarWindows.h). The animator's sounds and steps and the
// battle's pane texts are stand-ins (battle/BattleStubs.cpp) that go through
// g_WarScreenServices, which tests replace; ResetWarScreenServices puts the defaults back.
#pragma once
#include "battle/commands/WarOrderQueue.h"
#include "battle/screen/WarGraphics.h"
#include "battle/screen/WarWindows.h"
#include "platform/WinTypes.h"

class CWarCorps;
class CWarFieldObject;

// The action animator.
class CWarAnimator {
 public:
  // Plays the effect on the battle channel (the one playing there stops first).
  void PlayBattleSound(int id, BOOL loop, int voices, int delay);
  // Stops the effect; the background sound resumes.
  void StopBattleSound(int id, int stopFlag, BOOL close);
  // Plays the effect on the battle channel and waits until it has ended.
  void PlayBattleSoundAndWait(int id);
  // The event's animation steps; TRUE when it has any.
  BOOL BuildActionAnimation(const CWarOrder& order);
  // One frame; TRUE while frames remain.
  BOOL PlayAnimationStep();
  // Its steps dropped, its sounds and the music stopped.
  void Reset();
  // The animation clocks 0..5 (values 0..7): 0 swings 0, 1, 2, 1, 0 ..., 1, 2 and 4 toggle.
  CWarAnimator();
  int GetClock(int i) const;
  void SetClock(int i, int value);
  // One step of the clock; for clock 4 a value of 0 or more sets it.
  void AdvanceClock(int i, int value);
  // Clocks 4, 2, 0 and 1 advance.
  void TickClocks();
  // Clock n of the battle's animator; 0 without one.
  static int Clock(int n);

 private:
  static constexpr u8 kClockMask = 0x07;
  static constexpr u8 kSwingBack = 0x40;      // clock 0 counts down
  static constexpr u8 kBackgroundMay = 0x80;  // the background sound may start
  u8 m_clocks[6] = {kBackgroundMay, 0, 0, 0, 0, 0};
};

struct CWarScreenServices {
  void (*m_playBattleSound)(int id, BOOL loop, int voices, int delay);
  void (*m_stopBattleSound)(int id, int stopFlag, BOOL close);
  BOOL (*m_buildActionAnimation)(const CWarOrder& order);
  BOOL (*m_playAnimationStep)();
  // A pane of the battle's status bar (0 the day, 1 the acting corps, 2 the cell) gets the text.
  void (*m_setPaneText)(int pane, const char* text);
};
extern CWarScreenServices g_WarScreenServices;
void ResetWarScreenServices();
