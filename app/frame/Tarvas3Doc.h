// The document. Only what the phase machine uses is declared so far.
#pragma once
#include "platform/WinTypes.h"
#include "world/Values.h"

class CGeneral;
class CWife;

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
  // The 64 × 80 face of the person (face 617 without one) from the men's face sheet, of the
  // consort from the women's face sheet, top row first into 5,120 bytes; false when it could
  // not be read.
  bool ReadFaceCell(CGeneral* person, u8* destination);
  bool ReadWomanFaceCell(CWife* consort, u8* destination);

 private:
  int m_displayMode = kDisplayStrategic;
};

// Stand-ins for the face sheets until the document reads them (DocStubs.cpp); tests may
// replace the entries.
struct CFaceCellServices {
  bool (*m_readFaceCell)(CGeneral* person, u8* destination);
  bool (*m_readWomanFaceCell)(CWife* consort, u8* destination);
};
extern CFaceCellServices g_FaceCellServices;
// Puts the stand-ins back.
void ResetFaceCellServices();
