// Pictures larger than the screen: a buffered image holds a window of the picture, read from
// its still-open BMP file on demand; a tile-map image composes that window from a grid of
// equal cell images stored in the file, square or diamond-shaped.
#pragma once
#include <memory>
#include <vector>

#include "framework/pictures/DIB.h"

class CBufferedDIB : public CDIB {
 public:
  CBufferedDIB() = default;

  // The image opens and keeps its own file, which it reads while it scrolls; memory bytes must
  // stay alive as long as the image. A file given to Read stays its owner's (the document's).
  BOOL LoadFromFile(LPCSTR path) override;
  BOOL LoadFromMemory(const void* data, DWORD size) override;

  BYTE* GetPixelAddress(int x, int y) const override;  // picture coordinates; null outside the window
  void GetRect(RECT* rect) const override;             // the loaded window
  BOOL ScrollBuffer(int dx, int dy) override;
  BOOL SetBufferSize(SIZE size) override;
  DWORD GetImageSize() const override;
  BYTE* ReadBits(CFile* file, const BITMAPINFO* header, DWORD size) override;
  int GetStride() const override;  // of the window's width

  // Offset of picture pixel (x, y) from the pixel data, -1 outside the picture.
  LONG FileOffsetOf(int x, int y) const;
  BOOL Contains(int x, int y) const;
  // Reads a rectangle of the picture, inside the loaded window, into the window memory.
  virtual BOOL LoadRect(CFile* file, BYTE* bits, const RECT& rect);

  CFile* GetFile() const { return m_pFile; }
  DWORD GetPixelDataPosition() const { return m_nPixelData; }

 protected:
  // The first window, at most the screen's size, read from the pixel data at the file's position.
  BYTE* ReadFirstWindow(CFile* file, const BITMAPINFO* header);
  int PictureStride() const;
  // The memory of a window holds its rows bottom-up; a 4-bit window keeps the file's pairs of
  // pixels in its bytes, so from an odd left edge its rows start with the pixel before it.
  int WindowStride() const { return WindowStrideOf(m_rcWindow); }
  int WindowStrideOf(const RECT& window) const;
  // Byte of picture column x in a row of the window's memory.
  long long ColumnOf(int x, const RECT& window) const;
  // Bytes of a row that hold columns left to right - 1.
  long long SpanBytes(int left, int right) const;
  // Reads the whole window anew into new memory; false when there is no memory for it (nothing
  // changed) or a read failed.
  BOOL ReloadWindow(const RECT& window);

  RECT m_rcWindow{};
  CFile* m_pFile = nullptr;  // the document's, or m_pOwnedFile
  DWORD m_nPixelData = 0;

 private:
  BOOL ReadOwnedFile(std::unique_ptr<CFile> file);

  std::unique_ptr<CFile> m_pOwnedFile;
};

// The grid of a tile map as the document describes it.
struct MAPGRIDINFO {
  LONG nColumns = 0;
  LONG nRows = 0;
  LONG nCellWidth = 0;
  LONG nCellHeight = 0;
  BOOL bDiamond = FALSE;
  const void* pCellTable = nullptr;  // 8 bytes a cell, row by row; null: cell i shows image i
};

class CMapInfo {
 public:
  CMapInfo() = default;
  CMapInfo(const CMapInfo& other);
  CMapInfo& operator=(const CMapInfo& other);

  // The table, columns x rows records of 8 bytes, is copied. False for an empty or
  // oversized grid, which leaves the grid as it was.
  BOOL SetGrid(int columns, int rows, SIZE cell, const void* cellTable, BOOL diamond);
  void GetCellRange(RECT* range, BOOL clip) const;  // right and bottom exclusive
  BOOL GetCellIndex(int column, int row, DWORD* index) const;
  BOOL GetCellRect(int column, int row, RECT* rect) const;
  long long GetCellOffset(DWORD index) const { return static_cast<long long>(m_nCellBytes) * index; }

  int m_nColumns = 0;
  int m_nRows = 0;
  int m_nCellWidth = 0;
  int m_nCellHeight = 0;
  int m_nCellBytes = 0;
  std::vector<BYTE> m_cellTable;  // empty: no table
  BOOL m_bDiamond = FALSE;
  RECT m_rcArea{};
};

class CMapDIB : public CBufferedDIB {
 public:
  CMapDIB() = default;

  BOOL SetGrid(int columns, int rows, SIZE cell, const void* cellTable, BOOL diamond);
  BOOL SetGridFrom(const MAPGRIDINFO& grid);
  BYTE* ReadBits(CFile* file, const BITMAPINFO* header, DWORD size) override;
  BOOL LoadRect(CFile* file, BYTE* bits, const RECT& rect) override;

  const CMapInfo& GetGrid() const { return m_grid; }
  // Whether the file read holds the image of every cell of the grid.
  BOOL HoldsEveryCell(CFile* file) const;

  // Whether cell pixel (x, y) lies inside the diamond of a w x h tile.
  static BOOL InDiamond(int w, int h, int x, int y);

 private:
  CMapInfo m_grid;
  std::vector<BYTE> m_cellBuffer;
};
