// Sprites: images with a transparent colour and a hit test on their pixels; phased sprites,
// sheets of equal cells of which one, the phase, is shown.
#pragma once
#include "framework/pictures/DIB.h"

class CSprite : public CDIB {
 public:
  // Colour key not known yet: it is taken from pixel (0, 0) when the image next changes.
  static constexpr LONG kKeyUnknown = 0x7FFFFFFF;

  CSprite() = default;

  void OnChanged() override;
  BOOL CopyFrom(CDIB* source) override;
  void Blit(CDIB* destination, int dx, int dy, int width, int height, int sx, int sy, LONG key) override;

  // Coordinates relative to the sprite's (or the current cell's) top-left corner.
  virtual BOOL HitTest(int x, int y) const;

  LONG m_nColorKey = kKeyUnknown;  // -1: nothing is transparent
  BOOL m_bPixelHitTest = TRUE;
};

class CPhasedSprite : public CSprite {
 public:
  CPhasedSprite() = default;

  void OnChanged() override;
  BOOL CopyFrom(CDIB* source) override;
  BYTE* GetPixelAddress(int x, int y) const override;  // relative to the current cell
  void Draw(CDC* dc, int x, int y) override;
  int GetWidth() const override { return m_nCellWidth; }
  int GetHeight() const override { return m_nCellHeight; }
  void GetRect(RECT* rect) const override;
  int GetPhase() const override;
  int SetPhase(int phase) override;  // -1: the next phase, wrapping; -1 answers a bad phase
  int GetPhaseCount() const override { return m_nRows * m_nColumns; }

  BOOL SetRowCount(int rows);
  BOOL SetColumnCount(int columns);
  BOOL SetRow(int row);
  BOOL SetColumn(int column);

  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nColumns; }
  int GetRow() const { return m_nRow; }
  int GetColumn() const { return m_nColumn; }

 private:
  int m_nRows = 1;
  int m_nColumns = 1;
  int m_nRow = 0;
  int m_nColumn = 0;
  int m_nCellHeight = 0;
  int m_nCellWidth = 0;
};
