// Buffered images, tile-map grids and tile-map images.
#include "framework/pictures/BufferedDIB.h"

#include <algorithm>
#include <cstring>

#include "platform/window/Wnd.h"

namespace {

constexpr long long kMaxFilePosition = 0x7FFFFFFF;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The range test comes before the cast, so a large 64-bit position cannot be cut down to a wrong
// but valid one.
BOOL SeekTo(CFile* file, long long position) {
  if (position < 0 || position > kMaxFilePosition) return FALSE;
  return file->Seek(static_cast<LONG>(position), CFile::begin) == position ? TRUE : FALSE;
}

// An 8-bit bottom-up image over someone else's memory.
BOOL View8Bit(CDIB* view, int width, int height, BYTE* bits) {
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  header.bmiHeader.biWidth = width;
  header.bmiHeader.biHeight = height;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 8;
  header.bmiHeader.biClrUsed = 1;  // the copies between views use no colours
  return view->AttachBits(&header, bits, FALSE);
}

}  // namespace

// CBufferedDIB

int CBufferedDIB::PictureStride() const { return CDIB::GetStride(); }

// At 4 bits two pixels share a byte, so an odd left edge is rounded down to the byte's start.
// Pixels 1 to 8 (left 1, right 9) touch 5 bytes, though 8 pixels alone would need only 4.
int CBufferedDIB::WindowStrideOf(const RECT& window) const {
  const int bitCount = GetBitCount();
  const int left = bitCount == 4 ? (window.left & ~1) : window.left;
  return StrideOf(window.right - left, bitCount);
}

// Byte distance from the window's left edge to the byte holding x. Each term is divided on its own
// because both edges may fall inside a byte: at 4 bits, x 5 and left 3 give 2 - 1 = 1.
long long CBufferedDIB::ColumnOf(int x, const RECT& window) const {
  const int bitCount = GetBitCount();
  return static_cast<long long>(x) * bitCount / 8 - static_cast<long long>(window.left) * bitCount / 8;
}

// Counts the bytes touched by pixels left up to, but not including, right. The end rounds up and
// the start down: at 4 bits, 1 to 4 gives 2 - 0 = 2.
long long CBufferedDIB::SpanBytes(int left, int right) const {
  const int bitCount = GetBitCount();
  return (static_cast<long long>(right) * bitCount + 7) / 8 - static_cast<long long>(left) * bitCount / 8;
}

BOOL CBufferedDIB::LoadFromFile(LPCSTR path) {
  if (path == nullptr || path[0] == '\0') return FALSE;
  auto file = std::make_unique<CFile>();
  if (!file->Open(path, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
  return ReadOwnedFile(std::move(file));
}

// The bytes are viewed, not copied, and later window moves read from them again, so the caller
// must keep them alive as long as the picture is in use.
BOOL CBufferedDIB::LoadFromMemory(const void* data, DWORD size) {
  if (data == nullptr) return FALSE;
  return ReadOwnedFile(std::make_unique<CMemFile>(data, size));
}

// The file is taken over only after Read succeeds. On failure it is destroyed on return, and
// m_pOwnedFile still holds the earlier picture's file.
BOOL CBufferedDIB::ReadOwnedFile(std::unique_ptr<CFile> file) {
  if (!Read(file.get())) return FALSE;
  m_pOwnedFile = std::move(file);
  return TRUE;
}

int CBufferedDIB::GetStride() const { return WindowStride(); }

// Size of the window's buffer, not of the whole picture.
DWORD CBufferedDIB::GetImageSize() const {
  return static_cast<DWORD>(WindowStride()) * static_cast<DWORD>(Height(m_rcWindow));
}

void CBufferedDIB::GetRect(RECT* rect) const { *rect = m_rcWindow; }

BOOL CBufferedDIB::Contains(int x, int y) const {
  return x >= m_rcWindow.left && x < m_rcWindow.right && y >= m_rcWindow.top && y < m_rcWindow.bottom;
}

// Coordinates are the picture's, but the address lies in the window's buffer. Rows are stored
// bottom-up: in a window from top 10 to bottom 30, y 10 is row 19 and y 29 is row 0. At 4 bits the
// address is that of the byte shared by two pixels.
BYTE* CBufferedDIB::GetPixelAddress(int x, int y) const {
  if (IsEmpty() || x >= CDIB::GetWidth() || y >= CDIB::GetHeight() || !Contains(x, y)) return nullptr;
  const long long row = Height(m_rcWindow) - (y - m_rcWindow.top) - 1;
  return m_pBits + row * WindowStride() + ColumnOf(x, m_rcWindow);
}

// Offset from the start of the pixel data, with the bottom row first. In an 8-bit picture 100 rows
// high with a stride of 640, (5, 99) is at 5 and (5, 0) at 99 * 640 + 5 = 63365.
LONG CBufferedDIB::FileOffsetOf(int x, int y) const {
  if (x < 0 || y < 0 || x >= CDIB::GetWidth() || y >= CDIB::GetHeight()) return -1;
  const long long offset = static_cast<long long>(CDIB::GetHeight() - 1 - y) * PictureStride() +
                           static_cast<long long>(x) * GetBitCount() / 8;
  return offset > kMaxFilePosition ? -1 : static_cast<LONG>(offset);
}

BYTE* CBufferedDIB::ReadBits(CFile* file, const BITMAPINFO* header, DWORD size) {
  // The file must hold every row, at the stride of the picture's depth.
  const DWORD need = ImageSizeOf(&header->bmiHeader);
  if (need == 0 || need > size) return nullptr;
  // Done in 64 bits, so a position past the end gives a negative remainder instead of a huge one.
  if (static_cast<long long>(file->GetLength()) - file->GetPosition() < need) return nullptr;
  return ReadFirstWindow(file, header);
}

// The file must stand at the start of the pixel data, as its position is stored as m_nPixelData.
// On success the window, file and pixel position stay those of the new picture and the caller gets
// the new buffer; on failure all three are put back.
BYTE* CBufferedDIB::ReadFirstWindow(CFile* file, const BITMAPINFO* header) {
  // The new header stands in for the image's own while the window is read.
  BITMAPINFO* const ownHeader = m_pHeader;
  const DWORD ownHeaderBytes = m_nHeaderBytes;
  const RECT ownWindow = m_rcWindow;
  CFile* const ownFile = m_pFile;
  const DWORD ownPixelData = m_nPixelData;
  m_pHeader = const_cast<BITMAPINFO*>(header);
  m_nHeaderBytes = HeaderBytesOf(&header->bmiHeader);

  // The first window starts at the picture's top left and is at most as large as the screen.
  const int width = std::min<int>(GetSystemMetrics(SM_CXSCREEN), header->bmiHeader.biWidth);
  const int height = std::min<int>(GetSystemMetrics(SM_CYSCREEN), header->bmiHeader.biHeight);
  SetRect(&m_rcWindow, 0, 0, width, height);
  m_nPixelData = file->GetPosition();
  m_pFile = file;
  BYTE* bits = width > 0 && height > 0 ? NewBits(GetImageSize()) : nullptr;
  if (bits != nullptr) {
    std::memset(bits, 0, GetImageSize());
    if (!LoadRect(file, bits, m_rcWindow)) {
      FreeBits(bits);
      bits = nullptr;
    }
  }
  // The own header returns in both cases, since the new one was only lent for the size
  // calculations.
  m_pHeader = ownHeader;
  m_nHeaderBytes = ownHeaderBytes;
  if (bits == nullptr) {
    m_rcWindow = ownWindow;
    m_pFile = ownFile;
    m_nPixelData = ownPixelData;
  } else if (m_pOwnedFile != nullptr && m_pOwnedFile.get() != file) {
    m_pOwnedFile.reset();  // nothing reads the old file any more
  }
  return bits;
}

// Reads the part of `wanted` that lies in both the picture and the window into `bits`, which must
// be laid out for the current m_rcWindow. Nothing to read counts as success; a failed seek or
// short read gives FALSE and may leave some rows already filled.
BOOL CBufferedDIB::LoadRect(CFile* file, BYTE* bits, const RECT& wanted) {
  if (file == nullptr || bits == nullptr || m_pHeader == nullptr) return FALSE;
  const RECT picture{0, 0, CDIB::GetWidth(), CDIB::GetHeight()};
  RECT inside;
  RECT rect;
  if (!IntersectRect(&inside, &picture, &m_rcWindow) || !IntersectRect(&rect, &inside, &wanted)) return TRUE;
  const long long rowBytes = SpanBytes(rect.left, rect.right);
  const long long column = ColumnOf(rect.left, m_rcWindow);
  // File and buffer rows must match byte for byte, without padding. An 8-bit window over a full
  // 640-pixel row with a stride of 640 qualifies; at 638 pixels the span is shorter than the
  // stride and the rows are read one by one.
  if (rowBytes == PictureStride() && column == 0 && WindowStride() == PictureStride()) {
    // Whole file rows: one read.
    BYTE* to = bits + static_cast<long long>(m_rcWindow.bottom - rect.bottom) * rowBytes + column;
    const long long count = rowBytes * Height(rect);
    // The bottom row has the lowest file offset, so the read starts there and runs upwards through
    // the picture.
    if (!SeekTo(file, m_nPixelData + static_cast<long long>(FileOffsetOf(rect.left, rect.bottom - 1)))) return FALSE;
    return file->Read(to, static_cast<UINT>(count)) == count ? TRUE : FALSE;
  }
  const int stride = WindowStride();
  for (int y = rect.bottom - 1; y >= rect.top; --y) {
    BYTE* to = bits + static_cast<long long>(m_rcWindow.bottom - 1 - y) * stride + column;
    if (!SeekTo(file, m_nPixelData + static_cast<long long>(FileOffsetOf(rect.left, y)))) return FALSE;
    if (file->Read(to, static_cast<UINT>(rowBytes)) != rowBytes) return FALSE;
  }
  return TRUE;
}

// Moves the window by (dx, dy) picture pixels, keeping the rows still visible and reading only the
// uncovered strips. A move that would leave the picture is refused as a whole and changes nothing.
BOOL CBufferedDIB::ScrollBuffer(int dx, int dy) {
  if ((dx == 0 && dy == 0) || IsEmpty() || m_pFile == nullptr) return FALSE;
  const RECT old = m_rcWindow;
  // In 64 bits: a far offset must not wrap around into the picture.
  const long long left = static_cast<long long>(old.left) + dx;
  const long long top = static_cast<long long>(old.top) + dy;
  const long long right = static_cast<long long>(old.right) + dx;
  const long long bottom = static_cast<long long>(old.bottom) + dy;
  if (left < 0 || top < 0 || right > CDIB::GetWidth() || bottom > CDIB::GetHeight()) return FALSE;
  const RECT moved{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};
  // A 4-bit window whose rows now span one byte more or fewer is read anew.
  if (WindowStrideOf(moved) != WindowStrideOf(old)) return ReloadWindow(moved);
  m_rcWindow = moved;
  RECT overlap;
  if (!IntersectRect(&overlap, &old, &moved)) return LoadRect(m_pFile, m_pBits, moved);

  // The part that stays moves inside the memory, rows in an order that copies each before it
  // is overwritten. A 4-bit row's first and last bytes may carry a pixel beside the overlap;
  // the strips read next hold the same bytes of the file.
  const int stride = WindowStride();
  const std::size_t rowBytes = static_cast<std::size_t>(SpanBytes(overlap.left, overlap.right));
  const long long fromColumn = ColumnOf(overlap.left, old);
  const long long toColumn = ColumnOf(overlap.left, moved);
  // Moving down by 2 in a 10-row window sends picture row 2 from buffer row 7 to 9, row 3 from 6
  // to 8 and row 4 from 5 to 7. Starting at the top, row 7 has been copied before it is
  // overwritten; moving up needs the opposite order.
  const int first = dy > 0 ? overlap.top : overlap.bottom - 1;
  const int step = dy > 0 ? 1 : -1;
  for (int y = first; y >= overlap.top && y < overlap.bottom; y += step) {
    const BYTE* from = m_pBits + static_cast<long long>(old.bottom - 1 - y) * stride + fromColumn;
    BYTE* to = m_pBits + static_cast<long long>(moved.bottom - 1 - y) * stride + toColumn;
    // memmove, because in a purely sideways move the source and target lie in the same row and
    // overlap.
    std::memmove(to, from, rowBytes);
  }

  // The strips the overlap does not cover.
  BOOL ok = TRUE;
  // For a window 0, 0, 100, 80 moved by (10, 5), the overlap is 10, 5, 100, 80. This strip is then
  // 10, 80, 110, 85 at full width, and the one below is 100, 5, 110, 80, so the corner is read
  // once. Without movement on an axis its strip is empty.
  const RECT across = dy > 0 ? RECT{moved.left, overlap.bottom, moved.right, moved.bottom}
                             : RECT{moved.left, moved.top, moved.right, overlap.top};
  const RECT down = dx > 0 ? RECT{overlap.right, overlap.top, moved.right, overlap.bottom}
                           : RECT{moved.left, overlap.top, overlap.left, overlap.bottom};
  if (!IsRectEmpty(&across) && !LoadRect(m_pFile, m_pBits, across)) ok = FALSE;
  if (!IsRectEmpty(&down) && !LoadRect(m_pFile, m_pBits, down)) ok = FALSE;
  return ok;
}

BOOL CBufferedDIB::SetBufferSize(SIZE size) {
  if (IsEmpty() || m_pFile == nullptr) return FALSE;
  if (size.cx <= 0 || size.cy <= 0 || size.cx > CDIB::GetWidth() || size.cy > CDIB::GetHeight()) return FALSE;
  if (Width(m_rcWindow) == size.cx && Height(m_rcWindow) == size.cy) return TRUE;
  // The top left stays where it is unless the new size would pass the picture's edge. In a picture
  // 640 wide, a window at 500 that grows to 200 pixels moves to 440.
  const int left = std::min<int>(m_rcWindow.left, CDIB::GetWidth() - size.cx);
  const int top = std::min<int>(m_rcWindow.top, CDIB::GetHeight() - size.cy);
  return ReloadWindow(RECT{left, top, left + size.cx, top + size.cy});
}

// The new buffer is allocated before the old one is released, so running out of memory leaves the
// window unchanged. After a failed read, however, the new window and its buffer stay in place.
BOOL CBufferedDIB::ReloadWindow(const RECT& window) {
  const DWORD bytes = static_cast<DWORD>(WindowStrideOf(window)) * static_cast<DWORD>(Height(window));
  BYTE* bits = NewBits(bytes);
  if (bits == nullptr) return FALSE;
  std::memset(bits, 0, bytes);
  if (m_bOwnsBits) FreeBits(m_pBits);
  m_pBits = bits;
  m_bOwnsBits = TRUE;
  m_rcWindow = window;
  return LoadRect(m_pFile, m_pBits, m_rcWindow);
}

// CMapInfo

CMapInfo::CMapInfo(const CMapInfo& other) = default;
CMapInfo& CMapInfo::operator=(const CMapInfo& other) = default;

BOOL CMapInfo::SetGrid(int columns, int rows, SIZE cell, const void* cellTable, BOOL diamond) {
  constexpr long long kMaxCells = 1 << 24;
  if (columns < 1 || rows < 1 || cell.cx < 1 || cell.cy < 1) return FALSE;
  const long long cells = static_cast<long long>(columns) * rows;
  // Cell rows are padded to 4 bytes: a cell of 30 by 20 pixels takes 32 * 20 = 640 bytes.
  const long long cellBytes = static_cast<long long>(cell.cy) * ((cell.cx + 3LL) & ~3LL);
  // All tests come before the first assignment, so a refused grid leaves the previous one intact.
  if (cells > kMaxCells || cellBytes > kMaxFilePosition) return FALSE;
  m_nColumns = columns;
  m_nRows = rows;
  m_nCellWidth = cell.cx;
  m_nCellHeight = cell.cy;
  m_nCellBytes = static_cast<int>(cellBytes);
  m_bDiamond = diamond;
  if (cellTable != nullptr) {
    const BYTE* table = static_cast<const BYTE*>(cellTable);
    // The table is copied, so the caller may free it afterwards. It must hold 8 bytes for each
    // cell, row by row.
    m_cellTable.assign(table, table + cells * 8);
  } else {
    m_cellTable.clear();
  }
  return TRUE;
}

void CMapInfo::GetCellRange(RECT* range, BOOL clip) const {
  if (!clip) {
    SetRect(range, 0, 0, m_nColumns, m_nRows);
  } else if (m_nCellWidth < 1 || m_nCellHeight < 1) {
    SetRectEmpty(range);
  } else {
    // The area's near edges round down and its far edges up, with the far cell excluded. Cells 32
    // wide over an area from 40 to 100 give columns 1 up to 4, that is 1, 2 and 3. The range may
    // reach past the grid; GetCellRect refuses such cells.
    SetRect(range, m_rcArea.left / m_nCellWidth, m_rcArea.top / m_nCellHeight,
            (m_rcArea.right + m_nCellWidth - 1) / m_nCellWidth, (m_rcArea.bottom + m_nCellHeight - 1) / m_nCellHeight);
  }
}

BOOL CMapInfo::GetCellIndex(int column, int row, DWORD* index) const {
  if (column < 0 || column >= m_nColumns || row < 0 || row >= m_nRows) return FALSE;
  // Cells count along the rows: with 10 columns, row 2 and column 3 is cell 23. That number is the
  // index itself without a table; with one, the index is the little-endian value in the first 4 of
  // the cell's 8 bytes, here from byte 184.
  const std::size_t cell = static_cast<std::size_t>(row) * m_nColumns + column;
  if (m_cellTable.empty()) {
    *index = static_cast<DWORD>(cell);
  } else {
    const BYTE* p = m_cellTable.data() + cell * 8;
    *index = static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
             (static_cast<DWORD>(p[3]) << 24);
  }
  return TRUE;
}

BOOL CMapInfo::GetCellRect(int column, int row, RECT* rect) const {
  if (column < 0 || column >= m_nColumns || row < 0 || row >= m_nRows) return FALSE;
  const int left = column * m_nCellWidth;
  const int top = row * m_nCellHeight;
  SetRect(rect, left, top, left + m_nCellWidth, top + m_nCellHeight);
  return TRUE;
}

// CMapDIB

BOOL CMapDIB::SetGrid(int columns, int rows, SIZE cell, const void* cellTable, BOOL diamond) {
  if (!m_grid.SetGrid(columns, rows, cell, cellTable, diamond)) return FALSE;
  // Holds one cell image, rows padded, and is used again for each cell that LoadRect reads.
  m_cellBuffer.assign(static_cast<std::size_t>(m_grid.m_nCellBytes), 0);
  return TRUE;
}

BOOL CMapDIB::SetGridFrom(const MAPGRIDINFO& grid) {
  return SetGrid(grid.nColumns, grid.nRows, SIZE{grid.nCellWidth, grid.nCellHeight}, grid.pCellTable, grid.bDiamond);
}

// Checks that each cell's whole image ends within the file, going by its table index. m_nPixelData
// must already be set, as the offsets count from it.
BOOL CMapDIB::HoldsEveryCell(CFile* file) const {
  if (file == nullptr || m_grid.m_nCellBytes <= 0) return FALSE;
  const long long length = static_cast<long long>(file->GetLength());
  for (int row = 0; row < m_grid.m_nRows; ++row) {
    for (int column = 0; column < m_grid.m_nColumns; ++column) {
      DWORD index = 0;
      if (!m_grid.GetCellIndex(column, row, &index)) return FALSE;
      if (m_nPixelData + m_grid.GetCellOffset(index) + m_grid.m_nCellBytes > length) return FALSE;
    }
  }
  return TRUE;
}

BYTE* CMapDIB::ReadBits(CFile* file, const BITMAPINFO* header, DWORD) {
  // The pixel data are cell images of a byte a pixel; a cell that cannot be read is left out.
  if (header->bmiHeader.biBitCount != 8) return nullptr;
  return ReadFirstWindow(file, header);
}

BOOL CMapDIB::LoadRect(CFile* file, BYTE* bits, const RECT& wanted) {
  if (file == nullptr || bits == nullptr) return FALSE;
  // GetCellRange clips to this area, so it must follow the window before the range is asked for.
  m_grid.m_rcArea = m_rcWindow;
  RECT rect;
  if (!IntersectRect(&rect, &m_rcWindow, &wanted) || m_cellBuffer.empty()) return TRUE;

  const int cellWidth = m_grid.m_nCellWidth;
  const int cellHeight = m_grid.m_nCellHeight;
  const int cellStride = (cellWidth + 3) & ~3;
  const int stride = WindowStride();
  CDIB cell;
  CDIB window;
  // `cell` looks into m_cellBuffer, so each read below changes what it shows without attaching
  // again. The window's view is as wide as the stride, so its rows line up with those of the
  // buffer.
  if (!View8Bit(&cell, cellWidth, cellHeight, m_cellBuffer.data()) ||
      !View8Bit(&window, stride, Height(m_rcWindow), bits)) {
    return FALSE;
  }
  RECT range;
  m_grid.GetCellRange(&range, TRUE);
  for (int row = range.top; row < range.bottom; ++row) {
    for (int column = range.left; column < range.right; ++column) {
      RECT cellRect;
      RECT part;
      DWORD index = 0;
      if (!m_grid.GetCellRect(column, row, &cellRect) || !IntersectRect(&part, &cellRect, &rect)) continue;
      if (!m_grid.GetCellIndex(column, row, &index)) continue;
      // A cell that cannot be reached or fully read is skipped without failing the call; its
      // pixels in `bits` stay as they were.
      if (!SeekTo(file, m_nPixelData + m_grid.GetCellOffset(index))) continue;
      if (file->Read(m_cellBuffer.data(), static_cast<UINT>(m_cellBuffer.size())) != m_cellBuffer.size()) continue;
      if (!m_grid.m_bDiamond) {
        // Both positions are relative: the target to the window's corner, the source to the cell's
        // own.
        cell.Blit(&window, part.left - m_rcWindow.left, part.top - m_rcWindow.top, Width(part), Height(part),
                  part.left - cellRect.left, part.top - cellRect.top, kNoKey);
        continue;
      }
      for (int y = part.top; y < part.bottom; ++y) {
        const int cy = y - cellRect.top;
        // Cell and window rows are both stored bottom-up, so each row number is turned over within
        // its own height.
        const BYTE* from = m_cellBuffer.data() + static_cast<std::size_t>(cellHeight - 1 - cy) * cellStride;
        BYTE* to = bits + static_cast<long long>(m_rcWindow.bottom - 1 - y) * stride;
        for (int x = part.left; x < part.right; ++x) {
          const int cx = x - cellRect.left;
          // Pixels outside the diamond are not written and keep what the buffer already holds.
          if (InDiamond(cellWidth, cellHeight, cx, cy)) to[x - m_rcWindow.left] = from[cx];
        }
      }
    }
  }
  return TRUE;
}

// Tells whether (x, y), counted from the cell's top left, lies in the diamond that fills a cell of
// w by h pixels. A cell of 8 by 4 has rows of 2, 6, 6 and 2 pixels: x 3 to 4, 1 to 6, 1 to 6 and 3
// to 4.
BOOL CMapDIB::InDiamond(int w, int h, int x, int y) {
  if (w < 1 || h < 1) return FALSE;
  const int hw = w / 2;
  const int hh = h / 2;
  int dx = x - hw;
  int dy = y - hh;
  // An even size has no middle pixel, so distances skip 0: for a width of 8 they run from -4 to -1
  // and then 1 to 4, which keeps both halves alike.
  if (h % 2 == 0 && dy >= 0) dy += 1;
  if (w % 2 == 0 && dx >= 0) dx += 1;
  const int ax = dx < 0 ? -dx : dx;
  const int ay = dy < 0 ? -dy : dy;
  // In the upper half of an 8 by 4 cell, y 1 gives ay 1. At x 1, ax is 3 and 1 <= 2 - 12 / 8 = 1
  // holds; at x 0, ax is 4 and the limit drops to 0.
  if (dy < 0) return ay <= hh - (ax * h) / w ? TRUE : FALSE;
  // The lower half measures from the edges inwards. For 8 by 4 at y 2, ay is 1 and the left side
  // 2; x 1 compares it with 2 - 8 / 8 = 1 and is inside, x 0 with 2 - 4 / 8 = 2 and is not.
  return (hh - ay + 1) > hh - ((hw - ax + 1) * h) / w ? TRUE : FALSE;
}
