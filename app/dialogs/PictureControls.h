// The picture controls of the game's dialogs: a button whose picture is a cell of a sheet of
// four looks (normal, pressed, focused, disabled), a static that shows an image (at its corner,
// or aligned over what the screen shows under it), and a value bar shaded in blue.
#pragma once
#include "platform/controls/Button.h"
#include "platform/controls/ProgressCtrl.h"
#include "platform/controls/Static.h"

class CDIB;
class CPalette;
class CPhasedSprite;

class CDIBButton : public CButton {
  DECLARE_DYNAMIC(CDIBButton)

 public:
  CDIBButton() = default;
  ~CDIBButton() override;

  // The image (its reference passes to the button; the one before is released).
  void SetImage(CPhasedSprite* pImage);
  CPhasedSprite* GetImage() const { return m_pImage; }

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  // The cell by the item's state: column 1 pressed, else 2 focused, else 3 disabled, else 0;
  // the row is left as it is. FALSE draws nothing.
  virtual BOOL GetPhase(const DRAWITEMSTRUCT* pItem, int* pRow, int* pColumn);

 protected:
  CPhasedSprite* m_pImage = nullptr;
};

class CDIBStatic : public CStatic {
  DECLARE_DYNAMIC(CDIBStatic)

 public:
  static constexpr int kModeOverScreen = 1;

  CDIBStatic() = default;
  ~CDIBStatic() override;

  // Releases the image held before and keeps this one (its reference passes to the control),
  // the palette (not owned) and the alignment (bits 0-1: 1 left, 2 right, 3 centred; bits 2-3:
  // 4 top, 8 bottom, 12 centred); redraws the control's place in its parent. TRUE with an image.
  BOOL SetImage(CDIB* pImage, CPalette* pPalette, int nAlign);
  CPalette* GetPalette() const { return m_pPalette; }
  CDIB* GetImage() const { return m_pImage; }
  void SetMode(int nMode) { m_nMode = nMode; }
  int GetMode() const { return m_nMode; }
  void RedrawInParent();

  // The rectangle moved inside the bounds by the alignment code.
  static void AlignRectIn(RECT* pRect, const RECT& bounds, int nAlign);

 protected:
  void OnPaint();

  CDIB* m_pImage = nullptr;
  int m_nMode = 2;
  int m_nAlign = 5;
  CPalette* m_pPalette = nullptr;

  DECLARE_MESSAGE_MAP()
};

class CGaugeCtrl : public CProgressCtrl {
  DECLARE_DYNAMIC(CGaugeCtrl)

 public:
  CGaugeCtrl() = default;
  ~CGaugeCtrl() override = default;

  void SetRange(int nMinimum, int nMaximum) {
    m_nMinimum = nMinimum;
    m_nMaximum = nMaximum;
  }
  // Clamped to the range; the gauge is drawn anew.
  void SetPos(int nValue);
  int GetPos() const { return m_nValue; }
  int GetMinimum() const { return m_nMinimum; }
  int GetMaximum() const { return m_nMaximum; }
  // The blue of row y of a gauge h pixels high.
  static BYTE ShadeOfRow(int y, int h);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void OnPaint();

  int m_nMinimum = 0;
  int m_nMaximum = 100;
  int m_nValue = 0;

  DECLARE_MESSAGE_MAP()
};
