// Event scripts: lists of commands built in code and played by the script player, which runs
// the commands for the main screens itself and hands the rest to the event picture window.
#pragma once
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CGeneral;

// One command of a script: op, a and b. For the text ops b is a copy of the caller's text that
// the command owns until it is released.
class CEventCommand {
 public:
  static constexpr u32 kOpText = 0;
  static constexpr u32 kOpCentreMap = 2;
  static constexpr u32 kOpPersonCard1 = 3;
  static constexpr u32 kOpPersonCard2 = 4;
  static constexpr u32 kOpPlayEffect = 9;
  static constexpr u32 kOpEnd = 31;

  // An end marker.
  CEventCommand() = default;
  ~CEventCommand() { Release(); }
  CEventCommand(const CEventCommand&) = delete;
  CEventCommand& operator=(const CEventCommand&) = delete;

  void SetEnd();
  // Text beside the cards: centred, at the upper left (pointing to card 1), at the lower right.
  void SetTextCentre(const char* text) { SetText(1, text); }
  void SetTextUpperLeft(const char* text) { SetText(2, text); }
  void SetTextLowerRight(const char* text) { SetText(3, text); }
  // Text of the speaker: 0 the text box, 1 and 4 the panels, 2 upper left, 3 lower right.
  void SetTextOf(u32 speaker, const char* text) { SetText(speaker, text); }
  void SetCentreMap(const CMapPoint& point);
  void SetPersonCard1(CGeneral* person);
  void SetPersonCard2(CGeneral* person);
  void SetPlayEffect(u32 effect);

  bool IsNotEnd() const { return m_op != kOpEnd; }
  u32 Op() const { return m_op; }
  u32 A() const { return m_a; }
  const char* Text() const { return m_text; }
  const CGeneral* Person() const { return m_person; }
  // Frees the text and makes the command an end marker.
  void Release();

 private:
  void SetText(u32 speaker, const char* text);

  u32 m_op = kOpEnd;
  u32 m_a = 0;
  u32 m_b = 0;                  // a map row
  char* m_text = nullptr;       // owned copy for the text ops
  CGeneral* m_person = nullptr;  // the record of a card
};

// Plays a script of commands ended by an end marker. The result is the last yes/no answer.
class CEventScript {
 public:
  static constexpr int kKeepMusic = -1;

  CEventScript() = default;
  // Plays the script; music is a music id to start, -1 to keep the music, 18 to stop it.
  void Play(CEventCommand* commands, int music);
  int Result() const { return m_result; }

 private:
  CEventCommand* m_current = nullptr;
  int m_result = 0;
  int m_pendingEffect = -1;
  int m_pendingMusic = -1;
};
