// The document. Only what the phase machine uses is declared so far.
#pragma once
#include "platform/WinTypes.h"

class CTarvas3Doc {
 public:
  // Display modes.
  static constexpr int kDisplayStrategic = 0;
  static constexpr int kDisplayBattle = 1;
  static constexpr int kDisplayMovie = 3;
  static constexpr int kDisplayClosingLogo = 4;

  int DisplayMode() const { return m_displayMode; }
  void SetDisplayMode(int mode) { m_displayMode = mode; }
  // The title screen's picture.
  void PrepareTitleScreen();
  // Into the battle display; FALSE when it shows already.
  BOOL EnterWarDisplay();
  // Back from the battle display to the strategic map, with a fade when asked.
  void LeaveWarDisplay(bool fade);
  void ShowClosingLogo();

 private:
  int m_displayMode = kDisplayStrategic;
};
