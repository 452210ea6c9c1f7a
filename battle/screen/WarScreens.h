// The parts of the battle's screens that the battle's logic reaches before the screens exist:
// the animator, the graphics, the information window with its order queue, the facing dialog,
// the toolbar and the view. Their operations are stand-ins (battle/BattleStubs.cpp) that go
// through g_WarScreenServices, which tests replace; ResetWarScreenServices puts the defaults
// back.
#pragma once
#include "battle/commands/WarOrderQueue.h"
#include "battle/screen/WarGraphics.h"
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

// The war-situation window: both sides' main generals with their soldiers and food.
class CWarSituationDlg {
 public:
  // Fills in the soldiers and the food.
  void Refresh();
};

// The battle information window. The object exists for every battle and owns the order
// queue; its window is created only when the battle is shown.
class CWarInfoDlg {
 public:
  static constexpr u32 kTemplate = 311;

  bool IsSituationVisible() const;
  CWarSituationDlg& SituationDlg() { return m_situation; }
  CWarOrderQueue& Queue() { return m_queue; }

  // The window from the template, without a parent.
  void Create(u32 templateId);
  bool HasWindow() const { return m_hasWindow; }
  // The child windows and the window itself.
  void DestroyWindows();
  // The window shows the object.
  void ShowObject(CWarFieldObject* object);
  // The window, its gate panel and its corps-list window are hidden.
  void HideWindows();

 private:
  CWarSituationDlg m_situation;
  CWarOrderQueue m_queue;
  bool m_hasWindow = false;
};

// The facing dialog: the direction the corps faces after its move; 4 when cancelled.
class CWarDirectionDlg {
 public:
  static u8 ChooseDirection(CWarCorps* corps);
};

// The battle command toolbar shown or hidden.
void ShowBattleCommandBar(bool show);
// The battle view scrolls so that the object is in sight.
void ScrollBattleViewTo(const CWarFieldObject* object, int mode);

struct CWarScreenServices {
  void (*m_playBattleSound)(int id, BOOL loop, int voices, int delay);
  void (*m_stopBattleSound)(int id, int stopFlag, BOOL close);
  bool (*m_isSituationVisible)();
  void (*m_refreshSituation)();
  // Whether a battle may be shown at all: false until the battle display and its windows
  // can take the player's commands.
  bool (*m_canShowBattle)();
  BOOL (*m_buildActionAnimation)(const CWarOrder& order);
  BOOL (*m_playAnimationStep)();
  u8 (*m_chooseDirection)(CWarCorps* corps);
  // A pane of the battle's status bar (0 the day, 1 the acting corps, 2 the cell) gets the text.
  void (*m_setPaneText)(int pane, const char* text);
};
extern CWarScreenServices g_WarScreenServices;
void ResetWarScreenServices();
