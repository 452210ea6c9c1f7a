// The document. Only what the phase machine and the portrait boxes use is declared so far.
#pragma once
#include "world/Values.h"

class CDIB;
class CDaughter;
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
  // Back from the battle display to the strategic map, with a fade when asked.
  void LeaveWarDisplay(bool fade);
  void ShowClosingLogo();

  // New 64 x 80 pictures of faces, each with no reference yet (null when none can be made): a
  // person's from the men's face sheet (none gives face 617), a consort's or a daughter's
  // from the women's, and a face of either sheet by its number.
  CDIB* CreateFaceImage(CGeneral* person);
  CDIB* CreateWomanFaceImage(CWife* consort);
  CDIB* CreateDaughterFaceImage(CDaughter* daughter);
  CDIB* CreateFaceImageOf(u32 face);
  CDIB* CreateWomanFaceImageOf(u32 face);
  // A new 280 x 160 picture of the events sheet for a notice's kind (0 cold wave, 1 drought,
  // 2 plague, 3 city title, 4 fall of a nation).
  CDIB* CreateEventPicture(int kind);

 private:
  int m_displayMode = kDisplayStrategic;
};
