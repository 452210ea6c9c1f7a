// Tile-map pictures (CMapDIB): a grid of square or diamond cells whose images the BMP file
// holds. After reading and after each scroll, every window pixel that a readable cell covers
// (inside its diamond) must be that cell image's pixel, taken straight from the file's bytes.
//
// Input: 8 bytes of grid and moves (columns, rows, cell width, cell height, flags: 1 diamond,
// 2 a cell table follows; then the window's width and height, and a scroll as two signed
// bytes), the cell table when flagged (8 bytes a cell), then the BMP file.
#include <cstring>
#include <vector>

#include "framework/pictures/BufferedDIB.h"
#include "framework/pictures/dib_bmp.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

struct CGrid {
  int columns;
  int rows;
  int cellWidth;
  int cellHeight;
  bool diamond;
  const std::uint8_t* table;  // null: cell i shows image i
};

// The pixel the file gives window pixel (x, y), or -1 where no cell image is drawn.
int ExpectedPixel(const CGrid& grid, const std::uint8_t* file, std::size_t size, DWORD pixelData, int x, int y) {
  const int column = x / grid.cellWidth;
  const int row = y / grid.cellHeight;
  if (column >= grid.columns || row >= grid.rows) return -1;
  const int cx = x % grid.cellWidth;
  const int cy = y % grid.cellHeight;
  if (grid.diamond && !CMapDIB::InDiamond(grid.cellWidth, grid.cellHeight, cx, cy)) return -1;
  const std::size_t cell = static_cast<std::size_t>(row) * grid.columns + column;
  DWORD index = static_cast<DWORD>(cell);
  if (grid.table != nullptr) std::memcpy(&index, grid.table + 8 * cell, 4);
  const long long cellStride = (grid.cellWidth + 3) & ~3;
  const long long cellBytes = cellStride * grid.cellHeight;
  const long long start = pixelData + cellBytes * index;
  if (start + cellBytes > static_cast<long long>(size) || start > 0x7FFFFFFF) return -1;  // a cell that cannot be read
  return file[start + (grid.cellHeight - 1 - cy) * cellStride + cx];
}

void CheckWindow(const CMapDIB& map, const CGrid& grid, const std::uint8_t* file, std::size_t size) {
  RECT w;
  map.GetRect(&w);
  for (int y = w.top; y < w.bottom; ++y) {
    for (int x = w.left; x < w.right; ++x) {
      const int expected = ExpectedPixel(grid, file, size, map.GetPixelDataPosition(), x, y);
      if (expected >= 0) FuzzCheck(PixelOf(map, x, y) == static_cast<DWORD>(expected), "a cell pixel is its image's");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzStartHeadless(40, 24);
  if (size < 8) return 0;
  CGrid grid{1 + data[0] % 32, 1 + data[1] % 32, 1 + data[2] % 48, 1 + data[3] % 48, (data[4] & 1) != 0, nullptr};
  std::size_t at = 8;
  const std::size_t tableBytes = static_cast<std::size_t>(grid.columns) * grid.rows * 8;
  if ((data[4] & 2) != 0 && size >= at + tableBytes) {
    grid.table = data + at;
    at += tableBytes;
  }
  const std::uint8_t* file = data + at;
  const std::size_t fileSize = size - at;

  CMapDIB map;
  FuzzCheck(map.SetGrid(grid.columns, grid.rows, SIZE{grid.cellWidth, grid.cellHeight}, grid.table, grid.diamond) !=
                FALSE,
            "a small grid can be set");
  CMemFile in(file, static_cast<UINT>(fileSize));
  if (!map.Read(&in)) {
    FuzzCheck(map.IsEmpty() && map.GetFile() == nullptr, "a refused tile map leaves the image empty");
    return 0;
  }
  FuzzCheck(map.GetBitCount() == 8, "tile maps are 8-bit pictures");
  CheckWindow(map, grid, file, fileSize);
  const SIZE window{1 + data[5] % map.GetWidth(), 1 + data[6] % map.GetHeight()};
  if (map.SetBufferSize(window)) CheckWindow(map, grid, file, fileSize);
  const int dx = static_cast<std::int8_t>(data[7]);
  const int dy = static_cast<std::int8_t>(data[7] * 37);
  for (const POINT move : {POINT{dx, dy}, POINT{-dx / 2, dy / 3}, POINT{dx / 4, -dy}}) {
    if (map.ScrollBuffer(move.x, move.y)) CheckWindow(map, grid, file, fileSize);
  }
  return 0;
}
