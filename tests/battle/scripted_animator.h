// An animator whose sounds and animations the test scripts: by default the sounds go nowhere
// and no event has an animation.
#pragma once
#include "battle/screen/WarScreens.h"

class CScriptedAnimator : public CWarAnimator {
 public:
  void PlayBattleSound(int id, BOOL loop, int voices, int delay) override {
    if (s_play) s_play(id, loop, voices, delay);
  }
  void StopBattleSound(int id, int stopFlag, BOOL close) override {
    if (s_stop) s_stop(id, stopFlag, close);
  }
  void PlayBattleSoundAndWait(int id) override {
    if (s_play) s_play(id, FALSE, 0, 0);
  }
  BOOL BuildActionAnimation(const CWarOrder& order) override { return s_build ? s_build(order) : FALSE; }
  BOOL PlayAnimationStep() override { return s_step ? s_step() : FALSE; }

  static void ResetScript() {
    s_play = nullptr;
    s_stop = nullptr;
    s_build = nullptr;
    s_step = nullptr;
  }
  static inline void (*s_play)(int id, BOOL loop, int voices, int delay) = nullptr;
  static inline void (*s_stop)(int id, int stopFlag, BOOL close) = nullptr;
  static inline BOOL (*s_build)(const CWarOrder& order) = nullptr;
  static inline BOOL (*s_step)() = nullptr;
};
