// Event scripts: lists of commands built in code and played by the script player, which runs
// the commands for the main screens itself and hands every run of the others to the event
// picture window.
#pragma once
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CCultureItem;
class CEventPictureDlg;
class CGeneral;
class CWife;

// One command of a script: op, a and b. For the text ops b is a copy of the caller's text that
// the command owns until it is released.
class CEventCommand {
 public:
  static constexpr u32 kOpText = 0;
  static constexpr u32 kOpPause = 1;
  static constexpr u32 kOpCentreMap = 2;
  static constexpr u32 kOpPersonCard1 = 3;
  static constexpr u32 kOpPersonCard2 = 4;
  static constexpr u32 kOpPersonCard3 = 5;
  static constexpr u32 kOpRemoveCard1 = 6;
  static constexpr u32 kOpRemoveCard3 = 8;
  static constexpr u32 kOpPlayEffect = 9;
  static constexpr u32 kOpMusic = 10;
  static constexpr u32 kOpEffectThenMusic = 11;
  static constexpr u32 kOpCultureItem = 12;
  static constexpr u32 kOpJump = 15;
  static constexpr u32 kOpUniversity = 20;
  static constexpr u32 kOpMapAnimation = 22;
  static constexpr u32 kOpNameEntry = 30;
  static constexpr u32 kOpEnd = 31;

  // An end marker.
  CEventCommand() = default;
  ~CEventCommand() { Release(); }
  CEventCommand(const CEventCommand&) = delete;
  CEventCommand& operator=(const CEventCommand&) = delete;

  void SetEnd();
  // A number in b: jumps (op 15).
  void Set(u32 op, u32 b);
  // A person in b: name entries (op 30).
  void Set(u32 op, CGeneral* person);
  // Questions: the op with its text.
  void SetTextOp(u32 op, const char* text);
  // Op 18 with its distance.
  void SetTextOpArg(u32 op, u32 a, const char* text);
  // The game's message box.
  void SetMessage(const char* text) { SetText(0, text); }
  void SetTextPlain(const char* text) { SetMessage(text); }
  // Text beside the cards: centred, at the upper left (pointing to card 1), at the lower right,
  // and 58 pixels higher at the right.
  void SetTextCentre(const char* text) { SetText(1, text); }
  void SetTextUpperLeft(const char* text) { SetText(2, text); }
  void SetTextLowerRight(const char* text) { SetText(3, text); }
  void SetTextLowerRightHigh(const char* text) { SetText(4, text); }
  // Text of the speaker: 0 the text box, 1 and 4 the panels, 2 upper left, 3 lower right.
  void SetTextOf(u32 speaker, const char* text) { SetText(speaker, text); }
  void SetCentreMap(const CMapPoint& point);
  void SetMapAnimation(const CMapPoint& point);
  void SetPersonCard1(CGeneral* person) { SetCard(kOpPersonCard1, person, nullptr); }
  void SetPersonCard2(CGeneral* person) { SetCard(kOpPersonCard2, person, nullptr); }
  void SetPersonCard3(CGeneral* person) { SetCard(kOpPersonCard3, person, nullptr); }
  void SetConsortCard1(CWife* consort) { SetCard(kOpPersonCard1, nullptr, consort); }
  void SetConsortCard2(CWife* consort) { SetCard(kOpPersonCard2, nullptr, consort); }
  void SetConsortCard3(CWife* consort) { SetCard(kOpPersonCard3, nullptr, consort); }
  // The op alone; a and b stay as they were.
  void SetRemoveCard1() { m_op = kOpRemoveCard1; }
  void SetRemoveCard2() { m_op = kOpRemoveCard1 + 1; }
  void SetRemoveCard3() { m_op = kOpRemoveCard3; }
  void SetCultureItem(CCultureItem* item, const char* text);
  void SetPlayEffect(u32 effect);
  void SetMusic(s32 music);
  void SetEffectThenMusic(u32 effect, s32 music);
  // A pause of the ticks.
  void SetPause(u32 ticks);

  bool IsNotEnd() const { return m_op != kOpEnd; }
  // A command the player runs itself: the message box, centring the map, the culture-item
  // popup, the map animation.
  bool IsPlayerOp() const {
    return (m_op == kOpText && m_a == 0) || m_op == kOpCentreMap || m_op == kOpCultureItem || m_op == kOpMapAnimation;
  }
  u32 Op() const { return m_op; }
  u32 A() const { return m_a; }
  u32 B() const { return m_b; }
  const char* Text() const { return m_text; }
  CGeneral* Person() const { return m_person; }
  CWife* Consort() const { return m_consort; }
  CCultureItem* Item() const { return m_item; }
  // Frees the text and makes the command an end marker.
  void Release();

 private:
  void SetText(u32 speaker, const char* text);
  void SetCard(u32 op, CGeneral* person, CWife* consort);
  void CopyText(const char* text);

  u32 m_op = kOpEnd;
  u32 m_a = 0;
  u32 m_b = 0;                    // a number: map row, distance, ticks, music
  char* m_text = nullptr;         // owned copy for the text ops
  CGeneral* m_person = nullptr;   // the record of a card or a name entry
  CWife* m_consort = nullptr;     // the record of a consort's card
  CCultureItem* m_item = nullptr;  // the culture item of op 12
};

// Plays a script of commands ended by an end marker. The result is the last picture window's
// answer.
class CEventScript {
 public:
  static constexpr int kKeepMusic = -1;
  static constexpr int kStopMusic = 18;

  CEventScript() = default;
  // Plays the script; music is a music id to start, -1 to keep the music, 18 to stop it.
  void Play(CEventCommand* commands, int music);
  int Result() const { return m_result; }

  // The pending music after an effect: started (repeat on) once the effect is no longer
  // sounding, both then cleared.
  void StartPendingMusic();
  void SetPending(int effect, int music) {
    m_pendingEffect = effect;
    m_pendingMusic = music;
  }
  int PendingEffect() const { return m_pendingEffect; }
  int PendingMusic() const { return m_pendingMusic; }
  // The command `distance` commands further on; the end marker for a distance past it, of 0 or
  // backward.
  CEventCommand* Skip(CEventCommand* from, s32 distance) const;
  CEventCommand* Current() const { return m_current; }
  CEventPictureDlg* Window() const { return m_window; }

 private:
  void RunPictureWindow();
  void MapAnimation(const CMapPoint& cell);

  CEventCommand* m_current = nullptr;
  CEventPictureDlg* m_window = nullptr;
  int m_result = 0;
  int m_pendingEffect = -1;
  int m_pendingMusic = -1;
  CEventCommand* m_first = nullptr;
  CEventCommand* m_end = nullptr;
};

// What the script does on the main screens, through the sound manager, the main view and the
// map effect by default; tests replace the entries.
struct CEventScriptServices {
  void (*m_playEffect)(int effect);
  bool (*m_effectSounding)(int effect);
  void (*m_playMusic)(int music);
  void (*m_stopMusic)();
  int (*m_currentMusic)();  // -1 when none plays
  void (*m_centreMap)(const CMapPoint& cell);
  // The map effect of kind 1 at the cell with sound effect 5, back when it has ended.
  void (*m_mapAnimation)(const CMapPoint& cell);
};
extern CEventScriptServices g_EventScriptServices;
void ResetEventScriptServices();
