// Sprites and phased sprites.
#include "framework/pictures/Sprite.h"

// CSprite

void CSprite::OnChanged() {
  DWORD value = 0;
  // A key that is already set, whether by a caller or from an earlier image, is kept when the
  // picture changes.
  if (m_nColorKey == kKeyUnknown && CDIB::GetPixelValue(0, 0, &value)) m_nColorKey = static_cast<LONG>(value);
}

BOOL CSprite::CopyFrom(CDIB* source) {
  if (!CDIB::CopyFrom(source)) return FALSE;
  // Only a sprite carries a key and a hit test mode. After a plain image this sprite's own
  // settings are left as they are.
  if (const auto* sprite = dynamic_cast<const CSprite*>(source)) {
    m_nColorKey = sprite->m_nColorKey;
    m_bPixelHitTest = sprite->m_bPixelHitTest;
  }
  return TRUE;
}

void CSprite::Blit(CDIB* destination, int dx, int dy, int width, int height, int sx, int sy, LONG key) {
  // A key passed by the caller wins over the sprite's own. At 8 bits a pixel or fewer, only the
  // low byte is passed on.
  if (key == kNoKey && m_nColorKey != kNoKey) key = GetBitCount() <= 8 ? (m_nColorKey & 0xFF) : m_nColorKey;
  CDIB::Blit(destination, dx, dy, width, height, sx, sy, key);
}

BOOL CSprite::HitTest(int x, int y) const {
  RECT rect;
  // GetRect is virtual, so a phased sprite is tested against its cell. PtInRect leaves out the
  // right and bottom edges: a width of 32 accepts x from 0 to 31.
  GetRect(&rect);
  if (!PtInRect(&rect, POINT{x, y})) return FALSE;
  if (!m_bPixelHitTest || m_nColorKey == kNoKey) return TRUE;
  DWORD value = 0;
  if (!GetPixelValue(x, y, &value)) return FALSE;
  return value != static_cast<DWORD>(m_nColorKey) ? TRUE : FALSE;
}

// CPhasedSprite

void CPhasedSprite::OnChanged() {
  CSprite::OnChanged();
  // The sheet's size is asked from CDIB, because this class's GetHeight and GetWidth return the
  // very fields being computed. A sheet of 128 by 96 with 4 columns and 3 rows gives cells of 32
  // by 32.
  m_nCellHeight = CDIB::GetHeight() / m_nRows;
  m_nCellWidth = CDIB::GetWidth() / m_nColumns;
}

BOOL CPhasedSprite::CopyFrom(CDIB* source) {
  if (!CSprite::CopyFrom(source)) return FALSE;
  if (const auto* phased = dynamic_cast<const CPhasedSprite*>(source)) {
    m_nRows = phased->m_nRows;
    m_nColumns = phased->m_nColumns;
    m_nRow = phased->m_nRow;
    m_nColumn = phased->m_nColumn;
    m_nCellHeight = phased->m_nCellHeight;
    m_nCellWidth = phased->m_nCellWidth;
  }
  return TRUE;
}

BYTE* CPhasedSprite::GetPixelAddress(int x, int y) const {
  // In cells of 32 by 32, point (5, 3) at column 2, row 1 is sheet pixel (69, 35).
  return CDIB::GetPixelAddress(m_nCellWidth * m_nColumn + x, m_nCellHeight * m_nRow + y);
}

void CPhasedSprite::Draw(CDC* dc, int x, int y) {
  CDIB cell;
  // The copy is a plain CDIB, so its Draw is the base one and does not come back here.
  if (cell.CopyFrom(this)) cell.Draw(dc, x, y);
}

void CPhasedSprite::GetRect(RECT* rect) const { SetRect(rect, 0, 0, m_nCellWidth, m_nCellHeight); }

// Phases count along the rows: with 4 columns, row 1 and column 2 are phase 6.
int CPhasedSprite::GetPhase() const { return m_nRow * m_nColumns + m_nColumn; }

int CPhasedSprite::SetPhase(int phase) {
  if (phase == -1) {
    phase = GetPhase() + 1;
    if (phase >= m_nRows * m_nColumns) phase = 0;
  }
  // The reverse of GetPhase: phase 6 with 4 columns gives row 1 and column 2. SetRow refuses a
  // phase past the last row.
  if (!SetRow(phase / m_nColumns)) return -1;
  if (m_nColumns == 1) return phase;
  if (!SetColumn(phase % m_nColumns)) return -1;
  return phase;
}

BOOL CPhasedSprite::SetRowCount(int rows) {
  // Refuses a count that would leave cells without height. Otherwise the division truncates: 100
  // lines in 3 rows give cells of 33, and the last line belongs to none.
  if (rows < 1 || CDIB::GetHeight() / rows < 1) return FALSE;
  m_nRows = rows;
  m_nRow = 0;
  m_nCellHeight = CDIB::GetHeight() / rows;
  return TRUE;
}

BOOL CPhasedSprite::SetColumnCount(int columns) {
  if (columns < 1 || CDIB::GetWidth() / columns < 1) return FALSE;
  m_nColumns = columns;
  // Back to the first column, since the current one may not exist under the new count.
  m_nColumn = 0;
  m_nCellWidth = CDIB::GetWidth() / columns;
  return TRUE;
}

BOOL CPhasedSprite::SetRow(int row) {
  // A refused row leaves the current one in place.
  if (row < 0 || row >= m_nRows) return FALSE;
  m_nRow = row;
  return TRUE;
}

BOOL CPhasedSprite::SetColumn(int column) {
  if (column < 0 || column >= m_nColumns) return FALSE;
  m_nColumn = column;
  return TRUE;
}
