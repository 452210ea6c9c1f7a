// The parts of the battle's screens that the battle's logic reaches: the animator, the
// graphics, the battle's windows (WarWindows.h).
#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "battle/commands/WarOrderQueue.h"
#include "battle/screen/WarGraphics.h"
#include "battle/screen/WarWindows.h"
#include "platform/WinTypes.h"
#include "world/map/MapPoint.h"
#include "battle/field/FieldObject.h"

class CWarCorps;
class CWarFieldObject;

// One animation step: code and parameter on the object (for a frame end its milliseconds),
// with a picture position or a quarter-cell offset.
struct CWarAnimStep {
  std::uintptr_t m_object;
  CMapPoint m_point;
  u8 m_code;
  u8 m_param;
};

// One update request of a frame for the battle map (hint, sub-code, object, value).
struct CWarAnimRequest {
  s32 m_hint;
  s32 m_subCode;
  std::uintptr_t m_object;
  s32 m_value;
};
using CWarAnimRequestList = std::vector<CWarAnimRequest>;

// The action animator: the step lists of the events shown, their display effects, the battle's
// sound channel with its background sound, and the animation clocks.
class CWarAnimator {
 public:
  CWarAnimator();
  virtual ~CWarAnimator();
  CWarAnimator(const CWarAnimator&) = delete;
  CWarAnimator& operator=(const CWarAnimator&) = delete;

  // Plays the effect on the battle channel (the one playing there stops first).
  virtual void PlayBattleSound(int id, BOOL loop, int voices, int delay);
  // Stops the effect; the background sound resumes.
  virtual void StopBattleSound(int id, int stopFlag, BOOL close);
  // Plays the effect on the battle channel and waits until it has ended.
  virtual void PlayBattleSoundAndWait(int id);
  // Starts the background sound (rain, or the field's own) when the channel is free.
  void ResumeBackgroundSound();
  // The event's animation steps appended; TRUE when the event type has an animation.
  virtual BOOL BuildActionAnimation(const CWarOrder& order);
  // One frame; TRUE while steps remain. FALSE off the war display.
  virtual BOOL PlayAnimationStep();
  // Its steps, requests and effects dropped, its sounds and the music stopped.
  void Reset();

  BOOL AppendStep(std::uintptr_t object, u8 code, u8 param, const CMapPoint& point = CMapPoint(0, 0));
  // Before position i (at the head when i is out of range).
  BOOL InsertStepBefore(int i, std::uintptr_t object, u8 code, u8 param, const CMapPoint& point = CMapPoint(0, 0));
  void AddRequest(s32 hint, s32 subCode, std::uintptr_t object, s32 value);
  // The fading effects count down; those at 0 are deleted. TRUE when any fading effect was met.
  BOOL UpdateEffects();

  const std::deque<CWarAnimStep>& Steps() const { return m_steps; }
  CWarEffectList& Effects() { return m_effects; }
  const CWarAnimRequestList& Requests() const { return m_requests; }
  int CurrentSound() const { return m_currentSound; }
  int BackgroundSound() const { return m_backgroundSound; }
  bool BackgroundAllowed() const { return (m_clocks[0] & kBackgroundMay) != 0; }

  // The animation clocks 0..5 (values 0..7): 0 swings 0, 1, 2, 1, 0 ..., 1, 2 and 4 toggle.
  int GetClock(int i) const;
  void SetClock(int i, int value);
  // One step of the clock; for clock 4 a value of 0 or more sets it.
  void AdvanceClock(int i, int value);
  // Clocks 4, 2, 0 and 1 advance.
  void TickClocks();
  // Clock n of the battle's animator; 0 without one.
  static int Clock(int n);

 private:
  void CarryOut(const CWarAnimStep& step);
  void SetBackgroundAllowed(bool on) {
    m_clocks[0] = static_cast<u8>(on ? m_clocks[0] | kBackgroundMay : m_clocks[0] & ~kBackgroundMay);
  }

  static constexpr u8 kClockMask = 0x07;
  static constexpr u8 kSwingBack = 0x40;      // clock 0 counts down
  static constexpr u8 kBackgroundMay = 0x80;  // the background sound may start
  std::deque<CWarAnimStep> m_steps;
  CWarEffectList m_effects;
  CWarAnimRequestList m_requests;
  int m_currentSound = -1;
  int m_backgroundSound = -1;
  u8 m_clocks[6] = {kBackgroundMay, 0, 0, 0, 0, 0};
};

// Integer square root, rounded down.
u32 ISqrt32(u32 x);

